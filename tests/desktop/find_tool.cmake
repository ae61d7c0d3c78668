# Shared by the checks of the desktop files. find_tool(VAR program) sets VAR to the program's
# path, or to "" after printing the message that marks the check as skipped. The programs come
# with `scripts/deps --test`, so a check skips only on a machine set up some other way.
function(find_tool var program)
    find_program(found_${var} ${program})
    if(found_${var})
        set(${var} ${found_${var}} PARENT_SCOPE)
    else()
        message("SKIPPED: ${program} is not installed (scripts/deps --test installs it)")
        set(${var} "" PARENT_SCOPE)
    endif()
endfunction()
