// The A–B loop through the playback path, on the virtual device: where the loop's passes begin
// and end in what the device plays, the seam (no gap, no step beyond the file's own), its count
// and pause, the loop kept over a tempo change and over a server restart, a loop switched on
// past B, and A and B marked where they were asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "tests/player/playback_fixture.h"
#include "tests/support/test_signals.h"
#include "tests/support/tone_measure.h"

namespace tonvara {
namespace {

constexpr int kRate = 44100;
constexpr double kD4 = 293.665;

// A glide up from 200 Hz by 60 Hz a second: every stretch of it is found at one place only.
std::vector<std::int16_t> Glide(double seconds) {
    return test::MovingTone([](double t) { return 200 + 60 * t; }, [](double) { return 0.0; },
                            static_cast<std::size_t>(seconds * kRate), test::Harmonics({9000}));
}
// D4 with its octave and twelfth, as a bow gives them.
std::vector<std::int16_t> Bowed(double seconds, std::size_t channels = 1) {
    const std::vector<test::Partial> bow = {{1, 8000, 0.0}, {2, 3000, 1.1}, {3, 1500, 2.3}};
    return test::Interleaved(test::Tone(kD4, static_cast<std::size_t>(seconds * kRate), bow),
                             channels);
}

// Where in `file` the `length` samples of `heard` from `at` come from: the offset with the best
// normalised correlation among `from` ... `to`.
std::size_t Source(const std::vector<std::int16_t>& heard, std::size_t at,
                   const std::vector<std::int16_t>& file, std::size_t from, std::size_t to,
                   std::size_t length = 441) {
    double best = -2;
    std::size_t where = from;
    for (std::size_t k = from; k <= to && k + length <= file.size(); ++k) {
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < length; ++i) {
            ab += double(heard[at + i]) * file[k + i];
            aa += double(heard[at + i]) * heard[at + i];
            bb += double(file[k + i]) * file[k + i];
        }
        const double c = ab / std::sqrt(aa * bb + 1e-9);
        if (c > best) {
            best = c;
            where = k;
        }
    }
    return where;
}

int LargestStep(std::span<const std::int16_t> samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

double Rms(std::span<const std::int16_t> samples) {
    double sum = 0;
    for (std::int16_t s : samples) {
        sum += double(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

class LoopPlaybackTest : public test::PlaybackFixture {
  protected:
    LoopSpan Loop(double a, double b, int repeats = 0, int pauseMs = 0) {
        return {true, Frame(a), Frame(b), repeats, pauseMs};
    }
};

// Played from the start with the loop A = 1.2 s, B = 2.5 s: the file as it is up to B, then the
// section again and again, each pass beginning within 5 ms of A (where the seam agrees best) and
// ending at B; the seams are 10 ms long.
TEST_F(LoopPlaybackTest, EveryPassRunsFromAToB) {
    const std::vector<std::int16_t> file = Glide(4.0);
    Load("boundaries", file, kRate, 1);
    const LoopSpan loop = Loop(1.2 + 37.0 / kRate, 2.5 - 13.0 / kRate);
    playback.SetLoop(loop);
    playback.Play(0);
    const std::vector<std::int16_t> out = PlayFor(7.0);

    ASSERT_TRUE(std::equal(file.begin(), file.begin() + loop.b, out.begin()))
        << "up to B, the file unchanged";
    const std::size_t seam = kRate / 100;
    std::size_t passStart = loop.b;  // in the output
    for (int pass = 0; pass < 3; ++pass) {
        // Just after the seam the sound is the file's from A' + 10 ms.
        const std::size_t after = passStart + seam;
        const std::size_t from = Source(out, after, file, loop.a, loop.a + 2 * seam);
        const double offByMs = (double(from) - seam - double(loop.a)) * 1000.0 / kRate;
        EXPECT_LE(std::abs(offByMs), 5.0) << "pass " << pass;
        // The pass plays on unchanged to B, where the next seam begins.
        const std::size_t length = loop.b - (from - seam);
        EXPECT_TRUE(std::equal(file.begin() + from, file.begin() + loop.b, out.begin() + after))
            << "pass " << pass;
        passStart += length;
    }
}

struct SeamCase {
    const char* name;
    double a;
    double b;
};

class Seam : public LoopPlaybackTest, public testing::WithParamInterface<SeamCase> {};

// Wherever A and B fall in a bowed tone's period, the seam has no gap and no step larger than the
// file's own largest between A and B.
TEST_P(Seam, HasNoGapAndNoStepBeyondTheFilesOwn) {
    const SeamCase& c = GetParam();
    const std::vector<std::int16_t> file = Bowed(3.0);
    Load(std::string("seam_") + c.name, file, kRate, 1);
    const LoopSpan loop = Loop(c.a, c.b);
    playback.SetLoop(loop);
    playback.Play(Frame(c.b - 0.3) * 2);
    const std::vector<std::int16_t> out = PlayFor(2.0);

    const int own = LargestStep(std::span(file).subspan(loop.a, loop.b - loop.a));
    EXPECT_LE(LargestStep(out), own);
    const double level = Rms(std::span(file).subspan(loop.a, loop.b - loop.a));
    for (std::size_t i = 0; i + 220 <= out.size(); i += 110) {
        ASSERT_GT(Rms(std::span(out).subspan(i, 220)), 0.8 * level) << "at sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, Seam,
                         testing::Values(SeamCase{"Rounded", 0.5, 1.0},
                                         SeamCase{"OddPhases", 0.5 + 17.0 / kRate,
                                                  1.0 + 101.0 / kRate},
                                         SeamCase{"Short", 0.8 + 5.0 / kRate, 0.87}),
                         [](const auto& info) { return info.param.name; });

// Two passes with a pause of 0.3 s between them, then on past B to the end: the sound fades out
// after B, the pause is silent, A fades in.
TEST_F(LoopPlaybackTest, ACountOfPassesWithAPauseThenPlaysOn) {
    const std::vector<std::int16_t> file = Glide(3.0);
    Load("count", file, kRate, 1);
    const LoopSpan loop = Loop(1.0, 2.0, 2, 300);
    playback.SetLoop(loop);
    playback.Play(Frame(0.5) * 2);
    const std::vector<std::int16_t> out = PlayFor(10.0);

    const std::size_t seam = kRate / 100;
    const std::size_t pause = Frame(0.3);
    const std::size_t firstPass = loop.b - Frame(0.5);
    const std::size_t secondPass = loop.b - loop.a;
    ASSERT_EQ(out.size(), firstPass + seam + pause + secondPass + (file.size() - loop.b));
    EXPECT_TRUE(std::equal(file.begin() + Frame(0.5), file.begin() + loop.b, out.begin()));
    EXPECT_EQ(LargestStep(std::span(out).subspan(firstPass + seam, pause)), 0) << "silent";
    EXPECT_EQ(Rms(std::span(out).subspan(firstPass + seam, pause)), 0.0);
    EXPECT_TRUE(std::equal(file.begin() + loop.a + seam, file.end(),
                           out.begin() + firstPass + seam + pause + seam))
        << "A after its fade-in, then past B to the end";
    EXPECT_FALSE(state.playing);
}

// At 75 % the passes keep their place in the file: every position shown after the loop began lies
// between A and B, and the sound stays at its pitch; a change of tempo in the middle leaves the
// loop as it was.
TEST_F(LoopPlaybackTest, TheLoopSurvivesATempoChange) {
    const std::vector<std::int16_t> file = Bowed(4.0);
    Load("tempo", file, kRate, 1);
    const LoopSpan loop = Loop(1.0, 1.6);
    playback.SetLoop(loop);
    playback.SetTempo({75, 0});
    playback.Play(Frame(0.8) * 2);
    std::uint64_t lowest = file.size();
    std::uint64_t highest = 0;
    int wraps = 0;
    std::uint64_t last = 0;
    for (int step = 1; step <= 60; ++step) {
        PlayFor(0.1 * step);
        if (step == 30) {
            playback.SetTempo({50, 0});
        }
        const std::uint64_t at = ReportedFrame();
        if (step > 6) {
            lowest = std::min(lowest, at);
            highest = std::max(highest, at);
            wraps += at < last;
        }
        last = at;
    }
    const double tolerance = 0.03 * kRate;  // the stretch's own swing about its average
    EXPECT_GE(double(lowest), double(loop.a) - tolerance);
    EXPECT_LE(double(highest), double(loop.b) + tolerance);
    EXPECT_GE(wraps, 5) << "0.6 s of file is 0.8 s at 75 % and 1.2 s at 50 %";
    const std::vector<std::int16_t> out = PlayFor(6.0);
    EXPECT_NEAR(test::Cents(test::MedianPeriodHz(out, kRate), kD4), 0.0, 1.0);
}

// The server goes away in the second of three passes and comes back: the file plays on in the
// loop where it was, and after the third pass it goes on past B.
TEST_F(LoopPlaybackTest, AServerRestartDuringALoopResumesIt) {
    const std::vector<std::int16_t> file = Glide(3.0);
    Load("restart", file, kRate, 1);
    const LoopSpan loop = Loop(1.0, 1.5, 3);
    playback.SetLoop(loop);
    playback.Play(Frame(0.9) * 2);
    PlayFor(0.8);  // 0.6 s in the first pass, 0.2 s in the second
    const std::uint64_t before = ReportedFrame();
    EXPECT_NEAR(double(before), double(Frame(1.2)), 0.005 * kRate) << "A moves by 5 ms at most";
    devices.SetServerAway(true);
    playback.KeepConnected();
    EXPECT_FALSE(feed.active);
    devices.SetServerAway(false);
    playback.KeepConnected();
    ASSERT_TRUE(state.playing);
    EXPECT_EQ(ReportedFrame(), before);

    const std::vector<std::int16_t> out = PlayFor(10.0);
    // The rest of the second pass, the third, then past B.
    const std::size_t seam = kRate / 100;
    const std::size_t rest = loop.b - before;
    EXPECT_TRUE(std::equal(file.begin() + before, file.begin() + loop.b, out.begin()));
    const std::size_t third = Source(out, rest + seam, file, loop.a, loop.a + 2 * seam) - seam;
    const std::size_t afterThird = rest + (loop.b - third);
    ASSERT_EQ(out.size(), afterThird + seam + (file.size() - loop.b - seam));
    EXPECT_TRUE(
        std::equal(file.begin() + loop.b + seam, file.end(), out.begin() + afterThird + seam));
}

// Switched on while the sound is already past B, the loop goes back to A as soon as the queued
// sound has played, through a seam.
TEST_F(LoopPlaybackTest, ALoopSwitchedOnPastItsEndGoesBackToA) {
    const std::vector<std::int16_t> file = Bowed(4.0);
    Load("late", file, kRate, 1);
    playback.Play(0);
    PlayFor(2.0);
    playback.SetLoop(Loop(0.5, 1.0));
    std::vector<std::uint64_t> shown;
    for (int step = 1; step <= 10; ++step) {
        PlayFor(2.0 + 0.1 * step);
        shown.push_back(ReportedFrame());
    }
    EXPECT_GT(shown.front(), Frame(2.0)) << "what was queued plays first";
    EXPECT_LE(shown.back(), Frame(1.0));
    EXPECT_GE(shown.back(), Frame(0.5));
    const std::vector<std::int16_t> out = PlayFor(3.5);
    EXPECT_LE(LargestStep(out), LargestStep(file));
}

// A and B asked for while playing are marked where the device is playing then.
TEST_F(LoopPlaybackTest, MarksArePlacedWhereTheyWereAskedFor) {
    Load("marks", Bowed(3.0, 2), kRate, 2);
    playback.SetTempo({75, 0});
    playback.Play(Frame(0.5) * 4);
    PlayFor(1.0);
    const std::uint64_t heard = ReportedFrame();
    playback.MarkLoop(LoopEnd::kStart);
    ASSERT_EQ(reports.back().kind, FilePlayReport::Kind::kLoopStartMarked);
    EXPECT_EQ(reports.back().position, heard * 4);
    EXPECT_NEAR(double(heard), double(Frame(0.5 + 0.75)), 0.03 * kRate);
    playback.MarkLoop(LoopEnd::kEnd);
    EXPECT_EQ(reports.back().kind, FilePlayReport::Kind::kLoopEndMarked);
}

}  // namespace
}  // namespace tonvara
