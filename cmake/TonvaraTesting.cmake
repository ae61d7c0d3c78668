# One helper both builds and registers a test, so no test program is built and forgotten.
#
#   tonvara_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib... [LABELS l...] [ENV K=V...])
#   tonvara_add_qtest(NAME SOURCES a.cpp LIBS lib... [LABELS ...])   -- runs offscreen
#   Label "e2e" marks tests that need the private sound server started by scripts/test.
#   Label "threads" marks tests of code that runs threads of its own (analysis worker, capture,
#   playback); the target threaded_tests builds them all, for the ThreadSanitizer run.
if(TONVARA_BUILD_TESTS)
    find_package(GTest REQUIRED)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    add_custom_target(threaded_tests)
endif()

# End-to-end tests share the private server's one sink: run side by side, one test's tone would
# be heard by another's capture, so they take turns.
function(tonvara_lock_test_sink name labels)
    if("e2e" IN_LIST labels)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK tsink)
    endif()
endfunction()

function(tonvara_gather_threaded_test name labels)
    if("threads" IN_LIST labels)
        add_dependencies(threaded_tests ${name})
    endif()
endfunction()

function(tonvara_add_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "unit;${T_LABELS}" TIMEOUT 300
                                            ENVIRONMENT "${T_ENV}")
    tonvara_lock_test_sink(${name} "${T_LABELS}")
    tonvara_gather_threaded_test(${name} "${T_LABELS}")
endfunction()

function(tonvara_add_qtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "qt;${T_LABELS}" TIMEOUT 300
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENV}")
    tonvara_lock_test_sink(${name} "${T_LABELS}")
    tonvara_gather_threaded_test(${name} "${T_LABELS}")
endfunction()
