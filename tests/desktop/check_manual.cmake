# The manual page formats without a single groff warning, and it and `tonvara --help` list the
# same switches and options.
#   cmake -DMANUAL=tonvara.1 -DPROGRAM=path/to/tonvara -P check_manual.cmake
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
find_tool(man man)
if(NOT man)
    return()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=100
                        ${man} --warnings -l ${MANUAL}
    OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings -l ${MANUAL} (status ${status}):\n${warnings}")
endif()

# The names in one piece of text: "-h", "[--a4", "/m".
function(options_in text out_var)
    string(REGEX MATCHALL "(^|[ \"[])(--?[a-z][a-z0-9-]*|/[a-z])" found "${text}")
    list(TRANSFORM found REPLACE "^[ \"[]" "")
    set(${out_var} ${${out_var}} ${found} PARENT_SCOPE)
endfunction()

# --help: the first column of each line that starts with a switch or an option, so that a
# description naming another option counts for nothing.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed with status ${status}")
endif()
string(REPLACE "\n" ";" help_lines "${help}")
set(in_help)
foreach(line IN LISTS help_lines)
    if(line MATCHES "^  ([-/][^ ]*( [^ ]+)*)")
        options_in("${CMAKE_MATCH_1}" in_help)
    endif()
endforeach()

# The manual page: the tag of each entry of SWITCHES and OPTIONS.
file(STRINGS ${MANUAL} page_lines)
set(in_manual)
set(section)
set(tag_next FALSE)
foreach(line IN LISTS page_lines)
    if(line MATCHES "^\\.SH (.*)")
        set(section ${CMAKE_MATCH_1})
    elseif(line STREQUAL ".TP")
        set(tag_next TRUE)
    elseif(tag_next)
        set(tag_next FALSE)
        if(section MATCHES "^(SWITCHES|OPTIONS)$")
            string(REPLACE "\\-" "-" line "${line}")
            string(REGEX REPLACE "^\\.[A-Z]+ " " " line "${line}")
            options_in("${line}" in_manual)
        endif()
    endif()
endforeach()

list(SORT in_help)
list(REMOVE_DUPLICATES in_help)
list(SORT in_manual)
list(REMOVE_DUPLICATES in_manual)
if(NOT in_help STREQUAL in_manual)
    set(only_help ${in_help})
    list(REMOVE_ITEM only_help ${in_manual})
    set(only_manual ${in_manual})
    list(REMOVE_ITEM only_manual ${in_help})
    message(FATAL_ERROR "--help and ${MANUAL} list different options\n"
                        "only in --help: ${only_help}\nonly in the manual: ${only_manual}")
endif()
list(LENGTH in_help count)
message("${count} options and switches in both: ${in_help}")
