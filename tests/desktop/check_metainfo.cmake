# appstreamcli validate on the AppStream metainfo (fails on errors and warnings), and its newest
# release must be the version being built.
#   cmake -DMETAINFO=file.metainfo.xml -DVERSION=x.y.z -P check_metainfo.cmake
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
find_tool(appstreamcli appstreamcli)
if(NOT appstreamcli)
    return()
endif()

execute_process(COMMAND ${appstreamcli} validate --no-net ${METAINFO}
    OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate --no-net ${METAINFO} (status ${status}):\n${report}")
endif()

file(READ ${METAINFO} metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the newest release in ${METAINFO} is '${CMAKE_MATCH_1}', "
                        "the program's version ${VERSION}: add a <release> for it")
endif()
