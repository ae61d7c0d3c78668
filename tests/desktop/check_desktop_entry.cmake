# desktop-file-validate on the menu entry: no errors and no warnings. The one hint it gives is
# meant: the entry has two main categories so that it is listed under both Sound & Video and
# Education.
#   cmake -DENTRY=tonvara.desktop -P check_desktop_entry.cmake
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
find_tool(validate desktop-file-validate)
if(NOT validate)
    return()
endif()

execute_process(COMMAND ${validate} ${ENTRY}
    OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
string(REGEX REPLACE "[^\n]*hint: [^\n]*contains more than one main category[^\n]*\n?" ""
       unexpected "${report}")
if(NOT status EQUAL 0 OR NOT unexpected STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${ENTRY} (status ${status}):\n${report}")
endif()
