#pragma once
// Runs the GoogleTest cases of a test program. A run in which a case skipped (and none failed)
// ends with kSkippedExitCode, which the test helpers give ctest as the skip code: ctest then
// lists the program among the tests that did not run instead of counting it as passed.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace tonvara::test {

inline constexpr int kSkippedExitCode = 77;

inline int RunAllTestsReportingSkips() {
    // The folder of this program's own temporary files, which ctest names (TEST_TMPDIR).
    std::error_code ignored;
    std::filesystem::create_directories(testing::TempDir(), ignored);
    const int failed = RUN_ALL_TESTS();
    if (failed == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return kSkippedExitCode;
    return failed;
}

}  // namespace tonvara::test
