#include "metronome/metronome_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "metronome/click_sound.h"
#include "metronome/click_track.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

constexpr int kMeter1 = 0;
constexpr int kMeter3 = 2;
constexpr int kMeter4 = 3;
constexpr int kMeter3Plus2 = 4;
constexpr int kMeter6 = 6;

class MetronomeEngineTest : public ::testing::Test {
  protected:
    ~MetronomeEngineTest() override {
        engine_.Stop();
        notices_.RunPending();
    }

    void Set(int tempo, int meter) {
        options_.tempo = tempo;
        options_.meter = meter;
    }
    // Plays `buffers` whole buffers, running each completion notice as the UI loop would.
    void Play(int buffers) {
        for (int b = 0; b < buffers; ++b) {
            ASSERT_TRUE(devices_.LastOutput()->CompleteNext());
            notices_.RunPending();
        }
    }
    std::vector<std::int16_t> Played() const { return devices_.LastOutput()->PlayedSamples(); }
    std::vector<std::int16_t> LoopCopy() const {
        return {engine_.Loop().begin(), engine_.Loop().end()};
    }

    test::RecordedMessages messages_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    MetronomeOptions options_;
    MetronomeEngine engine_{devices_, messages_, options_};
};

// Whether `stream` from `from` on is `loop` played round and round, starting at loop sample
// `loopStart`; the index of the first differing sample otherwise.
std::optional<std::size_t> FirstDifference(const std::vector<std::int16_t>& stream,
                                           std::size_t from, const std::vector<std::int16_t>& loop,
                                           std::size_t loopStart, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (stream.at(from + i) != loop[(loopStart + i) % loop.size()]) {
            return from + i;
        }
    }
    return std::nullopt;
}

TEST_F(MetronomeEngineTest, LaysOutWholeBarsWithTheClickAtEachBeatsAccent) {
    const struct {
        int tempo, meter;
        int storedTempo, storedMeter;
        int samplesPerBeat, length;
        std::vector<double> accents;  // of the first bar
    } cases[] = {
        {120, kMeter4, 120, kMeter4, 22050, 529200, {1.0, 0.1, 0.3, 0.1}},          // six bars
        {100, kMeter3, 100, kMeter3, 26460, 476280, {1.0, 0.1, 0.1}},               // six bars
        {300, kMeter1, 300, kMeter1, 8820, 529200, {1.0}},                          // sixty bars
        {30, kMeter6, 30, kMeter6, 88200, 529200, {1.0, 0.1, 0.1, 0.3, 0.1, 0.1}},  // one bar
        {97, kMeter1, 97, kMeter1, 27278, 19 * 27278, {1.0}},
        {60, kMeter3Plus2, 60, kMeter3Plus2, 44100, 441000, {1.0, 0.1, 0.1, 0.3, 0.1}},
        {20, kMeter1, 30, kMeter1, 88200, 529200, {1.0}},
        {400, kMeter1, 300, kMeter1, 8820, 529200, {1.0}},
        // A meter outside the table would read past it; it is brought to the nearest row.
        {120, -1, 120, kMeter1, 22050, 529200, {1.0}},
        {120, 9, 120, kMeter6, 22050, 529200, {1.0, 0.1, 0.1, 0.3, 0.1, 0.1}},
    };
    engine_.Init(notices_.Executor());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tempo << " bpm, meter " << c.meter);
        Set(c.tempo, c.meter);
        engine_.Rebuild();
        EXPECT_EQ(options_.tempo, c.storedTempo);
        EXPECT_EQ(options_.meter, c.storedMeter);
        const auto loop = engine_.Loop();
        ASSERT_EQ(static_cast<int>(loop.size()), c.length);
        const int beats = c.length / c.samplesPerBeat;
        ASSERT_EQ(beats % static_cast<int>(c.accents.size()), 0) << "whole bars only";
        for (int b = 0; b < beats; ++b) {
            const double accent = c.accents[b % c.accents.size()];
            const int start = b * c.samplesPerBeat;
            for (int j = 0; j < c.samplesPerBeat; ++j) {
                const int want = j < kClickSamples ? int(kClickSound[j] * accent) : 0;
                ASSERT_EQ(loop[start + j], want) << "beat " << b << ", sample " << j;
            }
        }
    }
}

// The volume scales the click's level and nothing else: at full volume the loop is the one
// above, sample for sample; a volume out of range is brought into it.
TEST_F(MetronomeEngineTest, TheVolumeScalesTheClickItself) {
    const struct {
        int volume, stored;
    } cases[] = {{100, 100}, {40, 40}, {1, 1}, {0, 0}, {150, 100}, {-5, 0}};
    engine_.Init(notices_.Executor());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " %");
        Set(120, kMeter4);
        options_.volumePercent = c.volume;
        engine_.Rebuild();
        EXPECT_EQ(options_.volumePercent, c.stored);
        const auto loop = engine_.Loop();
        const double accents[] = {1.0, 0.1, 0.3, 0.1};
        for (int b = 0; b < 4; ++b) {
            for (int j = 0; j < kClickSamples; ++j) {
                const int want = int(kClickSound[j] * (accents[b] * (c.stored / 100.0)));
                ASSERT_EQ(loop[b * 22050 + j], want) << "beat " << b << ", sample " << j;
            }
        }
    }
}

TEST_F(MetronomeEngineTest, PlaysTheLoopRoundAndRoundWithoutASeam) {
    for (int meter : {kMeter4, kMeter3}) {
        Set(meter == kMeter4 ? 120 : 100, meter);
        engine_.Init(notices_.Executor());
        engine_.Start();
        const auto loop = LoopCopy();
        // Two and a half loops: both wraps fall inside a buffer, as no loop length here is a
        // whole number of buffers.
        const int buffers = static_cast<int>(loop.size() * 5 / 2 / kMetronomeBufferSamples);
        Play(buffers);
        const auto played = Played();
        ASSERT_EQ(played.size(), std::size_t(buffers) * kMetronomeBufferSamples);
        EXPECT_EQ(FirstDifference(played, 0, loop, 0, played.size()), std::nullopt);
        EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 2u);
        engine_.Stop();
    }
}

TEST_F(MetronomeEngineTest, AChangeIsHeardFromTheFirstBufferFilledAfterTheRebuild) {
    Set(120, kMeter4);
    engine_.Init(notices_.Executor());
    engine_.Start();
    Play(1);  // buffers 0..2 are filled from the 120 loop
    const auto before = LoopCopy();
    Set(90, kMeter3Plus2);
    engine_.Rebuild();
    const auto after = LoopCopy();
    ASSERT_EQ(after.size(), 441000u);
    Play(4);
    const auto played = Played();
    const std::size_t b = kMetronomeBufferSamples;
    EXPECT_EQ(FirstDifference(played, 0, before, 0, 3 * b), std::nullopt);
    // The read position went on where it was, now in the new loop.
    EXPECT_EQ(FirstDifference(played, 3 * b, after, 3 * b, 2 * b), std::nullopt);
}

TEST_F(MetronomeEngineTest, OnlyALoopShrunkUnderTheReadPositionStartsOver) {
    constexpr int b = kMetronomeBufferSamples;
    Set(120, kMeter4);
    engine_.Init(notices_.Executor());
    engine_.Start();
    // 32 buffers filled: the read position, 524288, is within a buffer of the 529200-sample
    // loop's end.
    Play(30);
    ASSERT_EQ(engine_.ReadPosition(), 32 * b);

    // Same tempo, another meter of the same loop length: the position stays, and the next
    // buffer wraps with the beat grid unbroken.
    Set(120, kMeter6);
    engine_.Rebuild();
    EXPECT_EQ(engine_.ReadPosition(), 32 * b);
    const auto sameLength = LoopCopy();
    Play(3);
    EXPECT_EQ(FirstDifference(Played(), 32 * b, sameLength, 32 * b, b), std::nullopt);

    // 100 bpm in "3" loops over 476280 samples, less than the read position by now.
    Play(27);
    ASSERT_GT(engine_.ReadPosition(), 476280);
    const std::size_t nextFill = Played().size() + 2 * b;
    Set(100, kMeter3);
    engine_.Rebuild();
    EXPECT_EQ(engine_.ReadPosition(), 0);
    const auto shorter = LoopCopy();
    Play(3);
    EXPECT_EQ(FirstDifference(Played(), nextFill, shorter, 0, b), std::nullopt);
}

TEST_F(MetronomeEngineTest, StopThenStartBeginsAgainOnTheFirstBeat) {
    Set(120, kMeter4);
    engine_.Init(notices_.Executor());
    engine_.Start();
    Play(3);
    engine_.Stop();
    EXPECT_FALSE(engine_.IsPlaying());
    VirtualAudioOutput* first = devices_.LastOutput();
    EXPECT_EQ(first->ResetCount(), 1);
    EXPECT_FALSE(first->IsOpen());

    engine_.Start();
    // The notices of the stop arrive late and find nothing to refill.
    notices_.RunPending();
    ASSERT_EQ(devices_.Outputs().size(), 1u) << "the stopped device is released on a new start";
    EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 2u);
    Play(2);
    const auto played = Played();
    EXPECT_EQ(FirstDifference(played, 0, LoopCopy(), 0, played.size()), std::nullopt);
}

TEST_F(MetronomeEngineTest, AnUnavailableDeviceIsReportedAndLeavesTheEngineStopped) {
    Set(120, kMeter4);
    engine_.Init(notices_.Executor());
    devices_.FailNextOpen(DeviceDirection::kOutput, DeviceError::NoServer);
    engine_.Start();
    EXPECT_FALSE(engine_.IsPlaying());
    ASSERT_EQ(messages_.errors.size(), 1u);
    EXPECT_EQ(messages_.errors[0], "Error = 0x00000006, : The sound server cannot be reached.");
    engine_.Stop();  // nothing to stop
    notices_.RunPending();
    EXPECT_EQ(messages_.errors.size(), 1u);

    // Start tries again.
    engine_.Start();
    EXPECT_TRUE(engine_.IsPlaying());
    EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 2u);
}

TEST_F(MetronomeEngineTest, StartDoesNothingWhilePlayingOrBeforeThereIsALoop) {
    engine_.Start();
    engine_.Rebuild();
    EXPECT_FALSE(engine_.IsPlaying());
    EXPECT_TRUE(engine_.Loop().empty());
    EXPECT_TRUE(devices_.Outputs().empty());

    engine_.Init(notices_.Executor());
    engine_.Start();
    engine_.Start();
    EXPECT_EQ(devices_.Outputs().size(), 1u);
    EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 2u);
}

TEST(MetronomeEngineLifetime, NoticesOutlivingTheEngineAreDropped) {
    test::RecordedMessages messages;
    VirtualAudioDevices devices;
    NoticeQueue notices;
    MetronomeOptions options;
    {
        MetronomeEngine engine(devices, messages, options);
        engine.Init(notices.Executor());
        engine.Start();
        devices.LastOutput()->CompleteNext();
    }  // stops: the buffer still queued comes back with its notice
    EXPECT_EQ(notices.RunPending(), 2u);
}

TEST_F(MetronomeEngineTest, AClickTrackPlaysEachClickAtItsSampleAndAccentOnce) {
    // Clicks across buffer boundaries, at the piece's own uneven spacing; then silence.
    const std::vector<PlannedClick> planned = {
        {0, 1.0}, {15000, 0.1}, {16384 - 100, 0.3}, {40000, 1.0}, {70001, 0.1}};
    options_.volumePercent = 50;
    engine_.Init(notices_.Executor());
    engine_.StartTrack(ClickTrack(planned));
    ASSERT_TRUE(engine_.PlaysTrack());
    EXPECT_EQ(engine_.TrackPositionHeard(), -1);  // nothing heard yet
    Play(6);
    EXPECT_EQ(engine_.TrackPositionHeard(), 6 * kMetronomeBufferSamples);
    const std::vector<std::int16_t> played = Played();
    std::vector<std::int16_t> expected(played.size(), 0);
    for (const PlannedClick& click : planned) {
        for (int j = 0; j < kClickSamples; ++j) {
            expected[click.sample + j] =
                static_cast<std::int16_t>(kClickSound[j] * (click.accent * 0.5));
        }
    }
    EXPECT_EQ(FirstDifference(played, 0, expected, 0, played.size()), std::nullopt);
    // The loop is the metronome's again at the next start, its tempo untouched.
    engine_.Stop();
    EXPECT_FALSE(engine_.PlaysTrack());
    Set(120, kMeter4);
    engine_.Start();
    Play(2);
    const auto loop = LoopCopy();
    EXPECT_EQ(FirstDifference(devices_.LastOutput()->PlayedSamples(), 0, loop, 0,
                              2 * kMetronomeBufferSamples),
              std::nullopt);
}

TEST(ClickTrack, ItsRepeatedPartGoesRoundWithoutEndClicksAfterItUnheard) {
    // A count-in of two clicks, then a part of three clicks 30000 samples long repeated, the
    // last ringing on over the part's end; a click planned after the part is not heard.
    const ClickTrack track(
        {{0, 1.0}, {10000, 0.1}, {21000, 1.0}, {29000, 0.1}, {49500, 0.3}, {60000, 1.0}}, 20000,
        30000);
    std::vector<std::int16_t> whole(200000);
    // In uneven pieces, as buffers would ask for it.
    for (std::size_t at = 0; at < whole.size(); at += 7777) {
        const std::size_t n = std::min<std::size_t>(7777, whole.size() - at);
        track.Render(static_cast<std::int64_t>(at), std::span(whole).subspan(at, n), 1.0);
    }
    std::vector<std::int16_t> expected(whole.size(), 0);
    std::vector<std::pair<int, double>> clicks = {{0, 1.0}, {10000, 0.1}};
    for (int round = 0; 20000 + round * 30000 < 200000; ++round) {
        for (const auto& [at, accent] : {std::pair{21000, 1.0}, {29000, 0.1}, {49500, 0.3}}) {
            clicks.push_back({at + round * 30000, accent});
        }
    }
    for (const auto& [at, accent] : clicks) {
        for (int j = 0; j < kClickSamples && at + j < 200000; ++j) {
            expected[at + j] = static_cast<std::int16_t>(kClickSound[j] * accent);
        }
    }
    EXPECT_EQ(FirstDifference(whole, 0, expected, 0, whole.size()), std::nullopt);
}

}  // namespace
}  // namespace tonvara
