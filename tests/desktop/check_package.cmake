# Packs the build with cpack, as scripts/package does, and checks the package the way Debian
# does: lintian at every level, pedantic included, says nothing (but what the overrides in
# desktop/lintian-overrides justify), and hardening-check finds every protection in the programs
# it installs. The package's version is the one its changelog names.
#
# The build of the test suite is packed rather than a second build: its install rules, and so
# its files, are the package's (install_listing_check holds them to the list), and it is built
# with the same hardening flags as a release build; only its optimisation differs.
#   cmake -DBUILD_DIR=build -DWORK=dir -DCPACK=cpack -DCXX=c++ -DCHANGELOG=changelog.Debian
#         -P check_package.cmake
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
find_tool(lintian lintian)
find_tool(hardening_check hardening-check)
find_tool(dpkg_deb dpkg-deb)
if(NOT lintian OR NOT hardening_check OR NOT dpkg_deb)
    return()
endif()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
file(GLOB package ${WORK}/tonvara_*.deb)
if(NOT status EQUAL 0 OR NOT package)
    message(FATAL_ERROR "cpack failed with status ${status}:\n${output}")
endif()

execute_process(COMMAND ${dpkg_deb} --field ${package} Version
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
file(STRINGS ${CHANGELOG} newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^tonvara \\(${version}\\) ")
    message(FATAL_ERROR "the package is version ${version}, but the newest entry of "
                        "${CHANGELOG} is '${newest}': add an entry for it")
endif()

# SoundTouch is LGPL: the package depends on Debian's shared library rather than carrying it.
execute_process(COMMAND ${dpkg_deb} --field ${package} Depends
    OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT depends MATCHES "(^|, )libsoundtouch1( |,|$)")
    message(FATAL_ERROR "the package's Depends does not name libsoundtouch1: ${depends}")
endif()

execute_process(COMMAND ${lintian} -EviIL +pedantic ${package}
    OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REGEX MATCHALL "(^|\n)[EWIPX]: [^\n]*" tags "${report}")
if(NOT status EQUAL 0 OR tags)
    message(FATAL_ERROR "lintian -EviIL +pedantic ${package} (status ${status}):\n"
                        "${report}\n${errors}")
endif()
message("lintian: no tags")

# Control flow protection is marked in a program only when every object linked into it is
# marked, the C library's start files too, and Debian 12's are not: where the compiler cannot
# mark even an empty program, the program is not asked for it.
set(probe ${WORK}/cf-probe)
file(WRITE ${probe}.cpp "int main() { return 0; }\n")
execute_process(COMMAND ${CXX} -O2 -fcf-protection ${probe}.cpp -o ${probe}
    OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${hardening_check} ${probe} OUTPUT_VARIABLE probe_report)
set(skip)
if(NOT probe_report MATCHES "Control flow integrity: yes")
    set(skip --nocfprotection)
    message("hardening-check: control flow protection not asked for; the C library's start "
            "files on this system do not have it")
endif()

file(MAKE_DIRECTORY ${WORK}/root)
execute_process(COMMAND ${dpkg_deb} -x ${package} ${WORK}/root RESULT_VARIABLE status)
foreach(program usr/bin/tonvara usr/libexec/tonvara/tonvara-window)
    execute_process(COMMAND ${hardening_check} ${skip} ${WORK}/root/${program}
        OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "hardening-check ${skip} ${program} (status ${status}):\n${report}")
    endif()
    message("${report}")
endforeach()
