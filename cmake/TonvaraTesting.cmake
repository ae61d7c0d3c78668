# One helper both builds and registers a test, so no test program is built and forgotten, and
# every test is registered by one of these (none by add_test alone).
#
#   tonvara_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS l...] [ENV K=V...] [OWN_MAIN])
#       OWN_MAIN: the program has a main of its own (which ends through
#       tests/support/skip_aware_run.h), instead of the common one
#   tonvara_add_qtest(NAME SOURCES a.cpp LIBS lib... [LABELS ...] [ENV ...])  -- runs offscreen
#   tonvara_add_script_test(NAME COMMAND cmd args... [LABELS ...] [TIMEOUT s])
#   tonvara_add_cmake_check(NAME SCRIPT file.cmake [ARGS -DK=V...])  -- label "desktop"
#   tonvara_add_benchmark_smoke(NAME [ARGS a...] [TIMEOUT s])  -- a short run of a benchmark or
#       an evaluation program, label "bench" (ARGS by default: Google Benchmark's shortest run)
#   Label "e2e" marks tests that need the private sound server started by scripts/test (or an
#   X server of their own); only they may rely on it.
#   Label "threads" marks tests of code that runs threads of its own (analysis worker, capture,
#   playback); the target threaded_tests builds them all, for the ThreadSanitizer run.
#
# A skip is never counted as a pass: a GoogleTest program or a script that skipped something
# exits with 77 (tests/support/skip_aware_run.h), which ctest lists as "Skipped" at the end of
# the run. QtTest's exit code cannot tell a skip from a pass, so a QtTest case does not skip:
# a QSKIP fails its program.
set(TONVARA_SKIPPED_EXIT_CODE 77)
if(TONVARA_BUILD_TESTS)
    find_package(GTest REQUIRED)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_custom_target(threaded_tests)
    add_library(tonvara_gtest_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/gtest_main.cpp)
    target_include_directories(tonvara_gtest_main PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(tonvara_gtest_main PUBLIC GTest::gtest GTest::gmock)
endif()

# End-to-end tests share the private server's one sink: run side by side, one test's tone would
# be heard by another's capture, so they take turns.
function(tonvara_lock_test_sink name labels)
    if("e2e" IN_LIST labels)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK tsink)
    endif()
endfunction()

# Each GoogleTest program keeps the files it names under TempDir() in a folder of its own, one
# per build folder and test, so that two runs at once (two build folders, two worktrees on one
# machine) never write over each other's files. Short, under /tmp, as a unix socket's path must
# be; the program makes it when it starts (tests/support/skip_aware_run.h).
string(MD5 TONVARA_BUILD_HASH "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${TONVARA_BUILD_HASH}" 0 8 TONVARA_BUILD_HASH)
function(tonvara_test_temp_dir name out)
    set(${out} "TEST_TMPDIR=/tmp/tonvara-tests-${TONVARA_BUILD_HASH}/${name}/" PARENT_SCOPE)
endfunction()

function(tonvara_gather_threaded_test name labels)
    if("threads" IN_LIST labels)
        add_dependencies(threaded_tests ${name})
    endif()
endfunction()

function(tonvara_add_gtest name)
    cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_OWN_MAIN)
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE ${T_LIBS} tonvara_gtest_main)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    tonvara_test_temp_dir(${name} temp)
    set_tests_properties(${name} PROPERTIES LABELS "unit;${T_LABELS}" TIMEOUT 300
                                            ENVIRONMENT "${temp};${T_ENV}"
                                            SKIP_RETURN_CODE ${TONVARA_SKIPPED_EXIT_CODE})
    tonvara_lock_test_sink(${name} "${T_LABELS}")
    tonvara_gather_threaded_test(${name} "${T_LABELS}")
endfunction()

function(tonvara_add_qtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "qt;${T_LABELS}" TIMEOUT 300
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}"
                         FAIL_REGULAR_EXPRESSION "(^|\n)SKIP   : ")
    tonvara_lock_test_sink(${name} "${T_LABELS}")
    tonvara_gather_threaded_test(${name} "${T_LABELS}")
endfunction()

function(tonvara_add_script_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_test(NAME ${name} COMMAND ${T_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
                                            SKIP_RETURN_CODE ${TONVARA_SKIPPED_EXIT_CODE})
    tonvara_lock_test_sink(${name} "${T_LABELS}")
endfunction()

# A check run by `cmake -P`, which cannot choose its exit code: a missing tool is said on a line
# starting "SKIPPED:" (tests/desktop/find_tool.cmake), and the script ends there.
function(tonvara_add_cmake_check name)
    cmake_parse_arguments(T "" "SCRIPT" "ARGS" ${ARGN})
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${T_ARGS} -P ${T_SCRIPT})
    set_tests_properties(${name} PROPERTIES LABELS desktop SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()

# Only makes sure the program still runs; its figures are not judged.
function(tonvara_add_benchmark_smoke name)
    cmake_parse_arguments(B "" "TIMEOUT" "ARGS" ${ARGN})
    if(NOT B_ARGS)
        set(B_ARGS --benchmark_min_time=0.001)
    endif()
    if(NOT B_TIMEOUT)
        set(B_TIMEOUT 60)
    endif()
    add_test(NAME ${name}_smoke COMMAND ${name} ${B_ARGS})
    set_tests_properties(${name}_smoke PROPERTIES LABELS bench TIMEOUT ${B_TIMEOUT})
endfunction()
