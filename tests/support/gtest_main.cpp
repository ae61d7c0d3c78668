// The main of every GoogleTest program but those that need one of their own.
#include <gmock/gmock.h>

#include "tests/support/skip_aware_run.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    return tonvara::test::RunAllTestsReportingSkips();
}
