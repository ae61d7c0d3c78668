// A and B as the window keeps them: the order kept, B switching the loop on, the loop only
// when both are set.
#include "player/loop_marks.h"

#include <gtest/gtest.h>

namespace tonvara {
namespace {

// The marks are applied in order to a fresh LoopMarks and only the final span is compared, so
// states in between go unchecked.
struct MarkCase {
    const char* name;
    std::vector<std::pair<LoopEnd, std::uint64_t>> marks;
    // Fields in order: on, A, B, repeats, pause in ms. An unset mark reads as 0, like B in AOnly.
    LoopSpan span;
};

class Marks : public testing::TestWithParam<MarkCase> {};

TEST_P(Marks, KeepAInFrontOfB) {
    LoopMarks marks;
    for (const auto& [end, frame] : GetParam().marks) {
        marks.Mark(end, frame);
    }
    EXPECT_EQ(marks.Span(), GetParam().span);
}

constexpr LoopEnd A = LoopEnd::kStart;
constexpr LoopEnd B = LoopEnd::kEnd;

// In AAfterBSwaps, A at 700 falls past B at 300, so 300 becomes A, 700 becomes B and the first A,
// 100, is gone.
INSTANTIATE_TEST_SUITE_P(
    Orders, Marks,
    testing::Values(
        MarkCase{"AOnly", {{A, 100}}, {false, 100, 0, 0, 0}},
        MarkCase{"AThenB", {{A, 100}, {B, 900}}, {true, 100, 900, 0, 0}},
        MarkCase{"BAloneLoopsFromTheStart", {{B, 900}}, {true, 0, 900, 0, 0}},
        MarkCase{"BBeforeASwaps", {{A, 500}, {B, 200}}, {true, 200, 500, 0, 0}},
        MarkCase{"AAfterBSwaps", {{A, 100}, {B, 300}, {A, 700}}, {true, 300, 700, 0, 0}},
        MarkCase{"AMovedWithinKeepsB", {{A, 100}, {B, 300}, {A, 200}}, {true, 200, 300, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(LoopMarksTest, TheLoopIsOnOnlyWithBothMarksAndForgottenWithThem) {
    LoopMarks marks;
    marks.SetOn(true);
    marks.SetRepeats(4);
    marks.SetPauseMs(500);
    EXPECT_FALSE(marks.On()) << "nothing to loop";
    marks.Mark(LoopEnd::kStart, 10);
    marks.Mark(LoopEnd::kEnd, 20);
    // Marking B switched the loop on; switching it off must leave both marks, the count and the
    // pause in place.
    marks.SetOn(false);
    EXPECT_EQ(marks.Span(), (LoopSpan{false, 10, 20, 4, 500}));
    marks.SetOn(true);
    EXPECT_TRUE(marks.Span().Active());
    // Cleared while the loop is on, so the inactive span comes from Clear itself.
    marks.Clear();
    EXPECT_FALSE(marks.A());
    EXPECT_FALSE(marks.Span().Active());
}

}  // namespace
}  // namespace tonvara
