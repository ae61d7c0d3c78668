#include "audio/sample_intake.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    IntakeFixture()
        : selection(feed, &playback), intake(handoff, selection, [this] { return mode; }) {
        intake.SetRecorder(&recorder);
        feed.PlayerAnalysisBlock = Filled(31);
    }
    // The first sample the worker would take next, or nothing when no block is pending.
    std::optional<double> Analysed() {
        if (!handoff.WaitForBlock(std::chrono::milliseconds(0)))
            return std::nullopt;
        auto window = std::make_unique<std::array<double, kBlockSamples>>();
        handoff.Take(*window);
        return (*window)[0];
    }
    AnalysisMode mode = AnalysisMode::Classic;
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
    feed.FilePlayerActive = c.fileActive;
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

// Fragments 1, 2, 3, ... of half a block each, every sample of a fragment its number: what each
// one makes intake hand to the analysis (the window's first sample and where it starts), and
// what it stores.
struct FragmentCase {
    std::string name;
    AnalysisMode mode;
    bool fileActive, playingRecording;
    // For each of five fragments: the window's first sample and start, or nothing.
    std::vector<std::optional<std::pair<double, std::uint64_t>>> analysed;
};

class IntakeFragments : public IntakeFixture, public testing::WithParamInterface<FragmentCase> {};

TEST_P(IntakeFragments, WholeBlocksAreStoredAndOverlappingWindowsReadOnlyWhereTheyHelp) {
    const FragmentCase& c = GetParam();
    mode = c.mode;
    feed.FilePlayerActive = c.fileActive;
    playback.open = playback.recording = c.playingRecording;
    recorder.on = true;
    std::vector<std::optional<std::pair<double, std::uint64_t>>> analysed;
    for (std::int16_t n = 1; n <= 5; ++n) {
        std::array<std::int16_t, kFragmentSamples> fragment;
        fragment.fill(n);
        intake.IntakeFragment(fragment);
        if (!handoff.WaitForBlock(std::chrono::milliseconds(0))) {
            analysed.emplace_back();
            continue;
        }
        auto window = std::make_unique<std::array<double, kBlockSamples>>();
        const std::uint64_t start = handoff.Take(*window);
        analysed.emplace_back(std::pair((*window)[0], start));
    }
    EXPECT_EQ(analysed, c.analysed);
    EXPECT_EQ(recorder.appended, (std::vector<std::int16_t>{1, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, IntakeFragments,
    testing::Values(FragmentCase{"ClassicReadsBlocks",
                                 AnalysisMode::Classic,
                                 false,
                                 false,
                                 {std::nullopt, std::pair(1.0, 0u), std::nullopt,
                                  std::pair(3.0, 8192u), std::nullopt}},
                    FragmentCase{"PrecisionReadsEveryWindowOnceTheFirstIsWhole",
                                 AnalysisMode::Precision,
                                 false,
                                 false,
                                 {std::nullopt, std::pair(1.0, 0u), std::pair(2.0, 4096u),
                                  std::pair(3.0, 8192u), std::pair(4.0, 12288u)}},
                    FragmentCase{"PrecisionReadsThePlayingFileAsOften",
                                 AnalysisMode::Precision,
                                 true,
                                 false,
                                 {std::nullopt, std::pair(31.0, 0u), std::pair(31.0, 4096u),
                                  std::pair(31.0, 8192u), std::pair(31.0, 12288u)}},
                    FragmentCase{"PrecisionReadsARecordingPlayedBackOncePerBlock",
                                 AnalysisMode::Precision,
                                 false,
                                 true,
                                 {std::nullopt, std::pair(21.0, 0u), std::nullopt,
                                  std::pair(21.0, 8192u), std::nullopt}}),
    [](const auto& info) { return info.param.name; });

TEST_F(IntakeFixture, PrecisionReadsNoWindowAcrossLostSoundButTheStoreKeepsEveryBlock) {
    mode = AnalysisMode::Precision;
    recorder.on = true;
    std::array<std::int16_t, kFragmentSamples> fragment;
    std::vector<bool> analysed;
    // Fragments 1 to 6, sound lost before the third.
    for (std::int16_t n = 1; n <= 6; ++n) {
        fragment.fill(n);
        intake.IntakeFragment(fragment, n == 3);
        analysed.push_back(Analysed().has_value());
    }
    EXPECT_EQ(analysed, (std::vector<bool>{false, true, false, true, true, true}));
    EXPECT_EQ(recorder.appended, (std::vector<std::int16_t>{1, 3, 5}));
}

}  // namespace
}  // namespace tonvara
