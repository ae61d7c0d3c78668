// The practice playback's tempo and transposition through the playback path, on the virtual
// device: the pitch of what the device plays, its length, the position shown in the file's own
// time, a change while playing, and what the tuner reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/block_analysis.h"
#include "tests/player/playback_fixture.h"
#include "tests/support/test_signals.h"
#include "tests/support/tone_measure.h"

namespace tonvara {
namespace {

using test::Cents;

constexpr double kD4 = 293.665;

// D4 with a little of its octave: one rising zero crossing per period.
std::vector<std::int16_t> ToneFrames(int rate, int channels, double seconds) {
    const std::vector<test::Partial> partials = {{1, 9000, 0.0}, {2, 1500, 0.4}};
    return test::Interleaved(
        test::Tone(kD4, static_cast<std::size_t>(seconds * rate), partials, rate),
        static_cast<std::size_t>(channels));
}

class TempoPlaybackTest : public test::PlaybackFixture {
  protected:
    void Load(const std::string& name, int rate, int channels, double seconds) {
        PlaybackFixture::Load("tempo_" + name, ToneFrames(rate, channels, seconds), rate, channels);
    }
};

struct TempoCase {
    const char* name;
    int percent;
    int semitones;
    int rate;
    int channels;
};

class TempoPitch : public TempoPlaybackTest, public testing::WithParamInterface<TempoCase> {};

// A steady tone comes out at its pitch moved by the transposition, within a cent, and lasts as
// long as the tempo says; the position shown is the file's own time.
TEST_P(TempoPitch, TheToneKeepsItsPitchAndTheFileItsTime) {
    const TempoCase& c = GetParam();
    Load(c.name, c.rate, c.channels, 4.0);
    playback.SetTempo({c.percent, c.semitones});
    playback.Play(0);
    const std::vector<std::int16_t> out = PlayFor(2.0);
    ASSERT_GE(out.size(), static_cast<std::size_t>(2 * c.rate));
    const double expected = kD4 * std::exp2(c.semitones / 12.0);
    // The first 0.2 s hold the stretch's start; the rest is its steady state.
    const std::vector<std::int16_t> steady(out.begin() + c.rate / 5, out.end());
    EXPECT_NEAR(Cents(test::MedianPeriodHz(steady, c.rate), expected), 0.0, 1.0);

    // Two seconds heard are 2 s times the tempo of the file, within the stretch's own swing.
    const double shown = static_cast<double>(ReportedFrame()) / c.rate;
    EXPECT_NEAR(shown, 2.0 * c.percent / 100.0, 0.03);
    // The tuner reads what sounds.
    const std::vector<std::int16_t> snippet(feed.block.begin(), feed.block.end());
    EXPECT_NEAR(Cents(AnalyseBlocks(snippet).front().Current(), expected), 0.0, 5.0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TempoPitch,
    testing::Values(TempoCase{"Half", 50, 0, 44100, 1}, TempoCase{"ThreeQuarters", 75, 0, 44100, 1},
                    TempoCase{"OneAndAHalf", 150, 0, 44100, 1},
                    TempoCase{"HalfStereo48k", 50, 0, 48000, 2},
                    TempoCase{"UpOne", 100, 1, 44100, 1}, TempoCase{"DownOne", 100, -1, 44100, 1},
                    TempoCase{"UpSix", 100, 6, 44100, 1}, TempoCase{"DownSix", 100, -6, 44100, 1},
                    TempoCase{"SlowDownThree", 75, -3, 44100, 1},
                    TempoCase{"FastUpFiveStereo", 150, 5, 48000, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(TempoPlaybackTest, TheFilesOwnTempoPlaysItsSamplesUnchanged) {
    const std::vector<std::int16_t> tone = ToneFrames(44100, 1, 0.5);
    PlaybackFixture::Load("tempo_original", tone, 44100, 1);
    playback.SetTempo({75, 2});
    playback.SetTempo({100, 0});
    playback.Play(0);
    EXPECT_EQ(PlayFor(1.0), tone);
}

// Tempo and transposition changed while playing: no gap (no 5 ms without the tone's level)
// and no click (no step between samples beyond the higher tone's own largest).
TEST_F(TempoPlaybackTest, AChangeWhilePlayingIsHeardWithoutAGapOrAClick) {
    Load("change", 44100, 1, 6.0);
    playback.Play(0);
    PlayFor(0.5);
    playback.SetTempo({75, 0});
    PlayFor(1.0);
    playback.SetTempo({75, 4});
    PlayFor(1.5);
    playback.SetTempo({60, -2});
    PlayFor(2.0);
    playback.SetTempo({100, 0});
    const std::vector<std::int16_t> out = PlayFor(3.0);

    int largestStep = 0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
    }
    const double ownLargest = 2 * M_PI * kD4 * std::exp2(4 / 12.0) / 44100 * (9000 + 2 * 1500);
    EXPECT_LE(largestStep, ownLargest * 1.05);

    const std::size_t window = 441;
    double quietest = 1e9;
    for (std::size_t i = 0; i + window <= out.size(); i += window / 2) {
        double sum = 0;
        for (std::size_t k = i; k < i + window; ++k) {
            sum += double(out[k]) * out[k];
        }
        quietest = std::min(quietest, std::sqrt(sum / window));
    }
    EXPECT_GT(quietest, 0.6 * 9000 / std::sqrt(2.0));
    EXPECT_TRUE(state.playing);
}

}  // namespace
}  // namespace tonvara
