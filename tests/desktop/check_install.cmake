# Installs the build into an empty staging folder (DESTDIR, prefix /usr) and compares what
# arrived with the expected list, file by file; the staged program must run.
#   cmake -DBUILD_DIR=build -DSTAGING=dir -DEXPECTED=installed_files.txt -P check_install.cmake
file(REMOVE_RECURSE ${STAGING})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGING}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed with status ${status}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${STAGING} ${STAGING}/*)
file(STRINGS ${EXPECTED} expected REGEX "^[^#]")
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
if(missing OR unexpected)
    list(JOIN missing "\n  " missing)
    list(JOIN unexpected "\n  " unexpected)
    message(FATAL_ERROR "install listing differs from ${EXPECTED}\n"
                        "missing:\n  ${missing}\nunexpected:\n  ${unexpected}")
endif()

execute_process(COMMAND ${STAGING}/usr/bin/tonvara --version
    OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version MATCHES "^Tonvara [0-9]")
    message(FATAL_ERROR "the staged program does not run: status ${status}, '${version}'")
endif()

# The staged program finds its window program where it was installed: without a display, the
# window program itself answers.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM ${STAGING}/usr/bin/tonvara
    ERROR_VARIABLE window_error RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT window_error MATCHES "no display available")
    message(FATAL_ERROR "the staged program does not reach its window program: "
                        "status ${status}, '${window_error}'")
endif()
