# The manual page formats without a single groff warning, and documents every option and
# switch that `tonvara --help` lists.
#   cmake -DMANUAL=tonvara.1 -DPROGRAM=path/to/tonvara -P check_manual.cmake
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
find_tool(man man)
if(NOT man)
    return()
endif()

# No hyphenation and no justification, so that every option appears in one piece.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=100
                        ${man} --warnings --nh --nj -l ${MANUAL}
    OUTPUT_VARIABLE page ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings -l ${MANUAL} (status ${status}):\n${warnings}")
endif()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed with status ${status}")
endif()
string(REGEX MATCHALL "(--[a-z0-9-]+|\n  /[a-z])" listed "${help}")
list(TRANSFORM listed STRIP)
list(REMOVE_DUPLICATES listed)
set(missing)
foreach(option IN LISTS listed)
    # A whole word: "/m" must not pass as part of a path.
    if(NOT page MATCHES "[ \n(]${option}[ ,.:)\n]")
        list(APPEND missing ${option})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${MANUAL} does not document: ${missing}")
endif()
list(LENGTH listed count)
message("${count} options and switches documented")
