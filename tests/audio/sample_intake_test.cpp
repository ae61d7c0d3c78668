#include "audio/sample_intake.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "analysis/spectrum_analyzer.h"
#include "music/pitch_reference.h"
#include "platform/notice_queue.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using Samples = std::array<std::int16_t, kBlockSamples>;

Samples Filled(std::int16_t value) {
    Samples s;
    s.fill(value);
    return s;
}

class RecorderSpy : public CaptureRecorder {
  public:
    bool RecordingOn() const override { return on; }
    void AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) override {
        appended.push_back(block[0]);
    }
    bool on = false;
    std::vector<std::int16_t> appended;  // first sample of each block stored
};

class PlaybackStub : public RecordingPlaybackState {
  public:
    bool IsOpen() const override { return open; }
    bool IsPlayingRecording() const override { return recording; }
    int LastFilledBlock() const override { return last; }
    std::span<const std::int16_t, kBlockSamples> PlaybackBlock(int index) const override {
        return blocks[index];
    }
    bool open = false, recording = false;
    int last = 0;
    std::array<Samples, 2> blocks{Filled(21), Filled(22)};
};

struct IntakeFixture : testing::Test {
    IntakeFixture() : selection(feed, &playback), intake(handoff, selection) {
        intake.SetRecorder(&recorder);
        feed.block = Filled(31);
    }
    // What the worker would take next for each analysis: the window's first sample and where it
    // starts, or nothing.
    struct Taken {
        std::optional<std::pair<double, std::uint64_t>> classic, precision;
        bool operator==(const Taken&) const = default;
    };
    Taken TakeWindows() {
        Taken taken;
        if (!handoff.WaitForWindow(std::chrono::milliseconds(0)))
            return taken;
        auto block = std::make_unique<std::array<double, kBlockSamples>>();
        auto window = std::make_unique<std::array<double, kBlockSamples>>();
        const TakenWindows starts = handoff.Take(*block, *window);
        if (starts.classic)
            taken.classic = std::pair((*block)[0], *starts.classic);
        if (starts.precision)
            taken.precision = std::pair((*window)[0], *starts.precision);
        return taken;
    }
    // The first sample of the block the classic analysis would take next.
    std::optional<double> Analysed() {
        const Taken taken = TakeWindows();
        return taken.classic ? std::optional(taken.classic->first) : std::nullopt;
    }
    AnalysisHandoff handoff;
    FilePlayerFeed feed;
    std::array<Samples, 2> capture{Filled(11), Filled(12)};
    RecorderSpy recorder;
    PlaybackStub playback;
    SourceSelection selection;
    SampleIntake intake;
};

struct SourceCase {
    std::string name;
    bool fileActive, playerOpen, playingRecording, recording;
    double analysed;
    std::vector<std::int16_t> stored;
};

class IntakeSources : public IntakeFixture, public testing::WithParamInterface<SourceCase> {};

TEST_P(IntakeSources, AnalysisFollowsTheSourceAndTheStoreTheMicrophone) {
    const SourceCase& c = GetParam();
    feed.active = c.fileActive;
    playback.open = c.playerOpen;
    playback.recording = c.playingRecording;
    playback.last = 1;
    recorder.on = c.recording;
    intake.IntakeBlock(capture[1]);
    EXPECT_EQ(Analysed(), c.analysed);
    EXPECT_EQ(recorder.appended, c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, IntakeSources,
    testing::Values(SourceCase{"Microphone", false, false, false, false, 12, {}},
                    SourceCase{"MicrophoneRecorded", false, false, false, true, 12, {12}},
                    SourceCase{"FileWhileRecording", true, true, true, true, 31, {12}},
                    SourceCase{"PlaybackWhileRecording", false, true, true, true, 22, {12}},
                    SourceCase{"OpenStringTone", false, true, false, false, 12, {}},
                    SourceCase{"PlayerClosed", false, false, true, false, 12, {}}),
    [](const auto& info) { return info.param.name; });

// While the file plays, "me" reads the microphone instead, and "both" the microphone too, with
// the file's windows handed to the recording's analysis as often as when it is heard alone.
TEST_F(IntakeFixture, MeAndBothReadTheMicrophoneAndBothTheFileAlongside) {
    AnalysisHandoff alongside;
    intake.SetAlongside(&alongside);
    feed.active = true;
    const int perBlock = static_cast<int>(kFragmentsPerBlock);
    for (ListenTo listenTo : {ListenTo::Me, ListenTo::Both}) {
        selection.SetListenTo(listenTo);
        std::vector<int> fileWindows;
        for (std::int16_t n = 1; n <= 2 * perBlock; ++n) {
            std::array<std::int16_t, kFragmentSamples> fragment;
            fragment.fill(n);
            intake.IntakeFragment(fragment);
            const Taken main = TakeWindows();
            if (main.precision) {
                EXPECT_NE(main.precision->first, 31.0) << "the microphone's, not the file's";
            }
            if (alongside.WaitForWindow(std::chrono::milliseconds(0))) {
                auto block = std::make_unique<std::array<double, kBlockSamples>>();
                auto window = std::make_unique<std::array<double, kBlockSamples>>();
                const TakenWindows file = alongside.Take(*block, *window);
                EXPECT_EQ(file.precisionSource, AudioSource::File);
                EXPECT_EQ((*window)[0], 31.0);
                fileWindows.push_back(n);
            }
        }
        // "Me" came first, so the microphone's window is whole from the first fragment of
        // "both" on.
        std::vector<int> expected;
        if (listenTo == ListenTo::Both) {
            for (int n = 1; n <= 2 * perBlock; ++n)
                expected.push_back(n);
        }
        EXPECT_EQ(fileWindows, expected);
    }
}

TEST_F(IntakeFixture, FullScaleSampleArrivesUnscaled) {
    capture[0][0] = -32768;
    intake.IntakeBlock(capture[0]);
    EXPECT_EQ(Analysed(), -32768.0);
}

TEST_F(IntakeFixture, TwoBlocksBeforeTheWorkerWakesLeaveOneWakeUpForTheNewer) {
    intake.IntakeBlock(capture[0]);
    intake.IntakeBlock(capture[1]);
    EXPECT_EQ(Analysed(), 12.0);
    EXPECT_EQ(Analysed(), std::nullopt);
}

TEST_F(IntakeFixture, PlaybackIsFollowedBlockByBlock) {
    playback.open = playback.recording = true;
    for (int last : {0, 1, 0}) {
        playback.last = last;
        intake.IntakeBlock(capture[0]);
        EXPECT_EQ(Analysed(), 21.0 + last);
    }
}

// Fragments 1, 2, 3, ... of an eighth of a block each, every sample of a fragment its number,
// over two blocks and a half: what each one makes intake hand to each analysis (the window's
// first sample and where it starts), and what it stores. The classic analysis reads blocks; the
// precision one every window where it shows something new, whichever the display shows.
struct FragmentCase {
    std::string name;
    bool fileActive, playingRecording;
    double source;  // the first sample of every window, 0 for the microphone's own
    bool precisionEveryFragment;
};

class IntakeFragments : public IntakeFixture, public testing::WithParamInterface<FragmentCase> {};
using Taken = IntakeFixture::Taken;

TEST_P(IntakeFragments, WholeBlocksAreStoredAndOverlappingWindowsReadOnlyWhereTheyHelp) {
    const FragmentCase& c = GetParam();
    feed.active = c.fileActive;
    playback.open = playback.recording = c.playingRecording;
    recorder.on = true;
    const int fragments = static_cast<int>(5 * kFragmentsPerBlock / 2);
    const int perBlock = static_cast<int>(kFragmentsPerBlock);
    std::vector<Taken> taken, expected;
    for (std::int16_t n = 1; n <= fragments; ++n) {
        std::array<std::int16_t, kFragmentSamples> fragment;
        fragment.fill(n);
        intake.IntakeFragment(fragment);
        taken.push_back(TakeWindows());
        // The window of the fragment and the seven before it.
        const auto window = std::pair(c.source != 0.0 ? c.source : n - perBlock + 1.0,
                                      std::uint64_t(n - perBlock) * kFragmentSamples);
        Taken due;
        if (n % perBlock == 0)
            due.classic = due.precision = window;
        else if (n > perBlock && c.precisionEveryFragment)
            due.precision = window;
        expected.push_back(due);
    }
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(recorder.appended, (std::vector<std::int16_t>{1, std::int16_t(perBlock + 1)}));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, IntakeFragments,
    testing::Values(FragmentCase{"TheMicrophoneIsReadAfterEveryFragmentOnceTheFirstWindowIsWhole",
                                 false, false, 0.0, true},
                    FragmentCase{"ThePlayingFileAsOften", true, false, 31.0, true},
                    FragmentCase{"ARecordingPlayedBackOncePerBlock", false, true, 21.0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(IntakeFixture, PrecisionReadsNoWindowAcrossLostSoundButTheStoreKeepsEveryBlock) {
    recorder.on = true;
    const int perBlock = static_cast<int>(kFragmentsPerBlock);
    std::array<std::int16_t, kFragmentSamples> fragment;
    std::vector<int> classic, precision;
    // Three blocks of fragments, sound lost before the tenth.
    const int gapBefore = perBlock + 2;
    for (std::int16_t n = 1; n <= 3 * perBlock; ++n) {
        fragment.fill(n);
        intake.IntakeFragment(fragment, n == gapBefore);
        const Taken taken = TakeWindows();
        if (taken.classic)
            classic.push_back(n);
        if (taken.precision)
            precision.push_back(n);
    }
    EXPECT_EQ(classic, (std::vector<int>{perBlock, 2 * perBlock, 3 * perBlock}));
    // Read again once a whole window has come since the gap.
    std::vector<int> unbroken;
    for (int n = perBlock; n < gapBefore; ++n)
        unbroken.push_back(n);
    for (int n = gapBefore + perBlock - 1; n <= 3 * perBlock; ++n)
        unbroken.push_back(n);
    EXPECT_EQ(precision, unbroken);
    EXPECT_EQ(recorder.appended, (std::vector<std::int16_t>{1, std::int16_t(perBlock + 1),
                                                            std::int16_t(2 * perBlock + 1)}));
}

// While the program sounds a tone, and for the 0.3 s its sound may still reach the microphone
// after, every microphone window handed on says it holds the program's own sound; a window
// starting after that does not, nor does a file's, whatever sounds.
TEST_F(IntakeFixture, WindowsThatMayHearTheProgramsToneSaySo) {
    bool sounding = false;
    intake.SetOwnSound([&sounding] { return sounding; });
    const std::array<std::int16_t, kFragmentSamples> fragment{};
    auto own = [&] {
        auto block = std::make_unique<std::array<double, kBlockSamples>>();
        auto window = std::make_unique<std::array<double, kBlockSamples>>();
        handoff.WaitForWindow(std::chrono::milliseconds(0));
        const TakenWindows taken = handoff.Take(*block, *window);
        EXPECT_TRUE(taken.precision.has_value());
        return taken.precisionOwnSound;
    };
    for (std::size_t f = 0; f < kFragmentsPerBlock; ++f)
        intake.IntakeFragment(fragment);
    EXPECT_FALSE(own());
    sounding = true;
    intake.IntakeFragment(fragment);
    EXPECT_TRUE(own());
    sounding = false;
    // The tone stopped at the end of fragment 9; windows starting before 0.3 s after it hear
    // it: 8192 + 13230 samples of sound after its stop, some 21 fragments.
    int ownAfterStop = 0;
    for (int f = 0; f < 30; ++f) {
        intake.IntakeFragment(fragment);
        ownAfterStop += own();
    }
    EXPECT_EQ(ownAfterStop,
              static_cast<int>((kBlockSamples + kOwnSoundTailSamples - 1) / kFragmentSamples));
    sounding = true;
    feed.active = true;
    intake.IntakeFragment(fragment);
    EXPECT_FALSE(own()) << "a file is heard as it was made";
}

// The microphone's level, for the level dialog's meter: the highest sample of the last quarter
// of a second, whatever the analysis hears.
TEST_F(IntakeFixture, TheMicrophonesRecentPeakIsItsLastQuarterSecond) {
    EXPECT_EQ(intake.RecentPeak(), 0.0);
    feed.active = true;
    std::array<std::int16_t, kFragmentSamples> fragment{};
    fragment[100] = -16384;
    intake.IntakeFragment(fragment);
    EXPECT_EQ(intake.RecentPeak(), 0.5);
    fragment.fill(0);
    for (int i = 0; i < 9; ++i)
        intake.IntakeFragment(fragment);
    EXPECT_EQ(intake.RecentPeak(), 0.5);
    intake.IntakeFragment(fragment);
    EXPECT_EQ(intake.RecentPeak(), 0.0);
    fragment[0] = -32768;
    intake.IntakeFragment(fragment);
    EXPECT_EQ(intake.RecentPeak(), 1.0);
}

// A file holding B4 at 0 cents with a 5.5 Hz vibrato, played for a second and a half and then
// paused, its window standing still: the precision analysis goes on showing the reading of where
// it stands, settled (its centre and rate), not one its sameness confuses; and nothing of the
// paused file reaches the practice model, whichever analysis the display shows.
TEST(PausedFile, ShowsTheSettledReadingOfWhereItStands) {
    constexpr double kB4 = 493.883;
    const auto partials = test::Harmonics({6000, 3000, 1500});
    const std::vector<std::int16_t> file =
        test::MovingTone([](double) { return kB4; },
                         [](double t) { return 20.0 * std::sin(2.0 * std::numbers::pi * 5.5 * t); },
                         44100 * 3, partials);
    for (const AnalysisMode mode : {AnalysisMode::Precision, AnalysisMode::Classic}) {
        SCOPED_TRACE(mode == AnalysisMode::Precision ? "precision" : "classic");
        const PitchReference reference;
        NoticeQueue listeners;
        SpectrumAnalyzer analyzer(reference, listeners.Executor());
        analyzer.SetAnalysisMode(mode);
        FilePlayerFeed feed;
        SourceSelection selection(feed);
        SampleIntake intake(analyzer.Handoff(), selection);
        // Where the last window heard while playing starts; readings of later ones are the
        // paused file's.
        std::uint64_t lastPlayed = 0;
        std::size_t pausedReadings = 0;
        std::vector<PitchReading> shown;
        PassSubscription passes = analyzer.Passes().Subscribe([&](const AnalysisPass& pass) {
            for (const PrecisionReading& heard : pass.precisionReadings)
                pausedReadings += lastPlayed > 0 && heard.firstSample > lastPlayed;
            shown.push_back(pass.reading);
        });
        feed.active = true;
        const std::array<std::int16_t, kFragmentSamples> microphone{};
        std::size_t at = 0;
        auto fragment = [&] {
            {
                std::lock_guard lock(feed.blockMutex);
                std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), kBlockSamples,
                            feed.block.begin());
            }
            intake.IntakeFragment(microphone);
            while (analyzer.RunPendingPass()) {
            }
            listeners.RunPending();
        };
        for (; at < 44100 * 3 / 2; at += kFragmentSamples)
            fragment();
        const PitchReading atPause = analyzer.ReadPitchReading();
        lastPlayed = at - kBlockSamples;
        feed.paused = true;
        shown.clear();
        for (int i = 0; i < 43; ++i)  // a second; the window stands where the file stopped
            fragment();
        EXPECT_EQ(pausedReadings, 0u) << "a paused file plays nothing new";
        ASSERT_FALSE(shown.empty()) << "the tuner goes on showing the file";
        for (const PitchReading& reading : shown) {
            EXPECT_EQ(reading.mode, mode);
            EXPECT_EQ(reading.noteIndex, 50);  // B4
            if (mode != AnalysisMode::Precision)
                continue;
            EXPECT_NEAR(reading.vibratoRateHz, 5.5, 0.3);
            ASSERT_TRUE(reading.hasVibratoCentre);
            EXPECT_NEAR(reading.vibratoCentreCents, 0.0, 1.0);
            EXPECT_EQ(reading.vibratoCentreCents, atPause.vibratoCentreCents);
        }
    }
}

}  // namespace
}  // namespace tonvara
