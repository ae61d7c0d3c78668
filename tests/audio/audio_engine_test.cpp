// The engine as the program builds it, on virtual devices: start-up, the road of a captured block
// to the reading, the pass listeners and the store, what intake analyses while the recording
// player sounds, and the teardown.
#include "audio/audio_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/block_analysis.h"
#include "audio/record_time.h"
#include "audio_test_support.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "practice/practice_session.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;
using test::AppendMarked;
using test::MarkedBlock;

// D4 with its octave, `blocks` blocks long.
std::vector<std::int16_t> D4WithOctave(std::size_t blocks) {
    return test::Tone(293.665, blocks * kBlockSamples, test::Harmonics({6000, 3000}));
}

class AudioEngineTest : public ::testing::Test {
  protected:
    ~AudioEngineTest() override {
        engine_.Stop();
        notices_.RunPending();
    }

    // Feeds blocks through the microphone, each analysed before the next comes (the worker's own
    // count paces them, never a listener), with the UI loop running in between. Returns how many
    // passes the worker ran.
    std::uint64_t Stream(const std::vector<std::int16_t>& blocks) {
        const std::uint64_t before = engine_.Analyzer().PassCount();
        for (std::size_t at = 0; at + kBlockSamples <= blocks.size(); at += kBlockSamples) {
            const std::uint64_t passes = engine_.Analyzer().PassCount();
            devices_.LastInput()->Inject(blocks.data() + at, kBlockSamples);
            notices_.RunPending();
            const auto until = std::chrono::steady_clock::now() + 2s;
            while (engine_.Analyzer().PassCount() == passes &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            EXPECT_GT(engine_.Analyzer().PassCount(), passes) << "no pass within 2 s";
        }
        notices_.RunPending();
        return engine_.Analyzer().PassCount() - before;
    }

    // The first sample the classic analysis receives after intake takes a microphone block of
    // 7s.
    double AnalysedAfterIntake() {
        engine_.Intake().IntakeBlock(std::span<const std::int16_t, kBlockSamples>(microphone_));
        auto block = std::make_unique<std::array<double, kBlockSamples>>();
        auto window = std::make_unique<std::array<double, kBlockSamples>>();
        engine_.Analyzer().Handoff().Take(*block, *window);
        return (*block)[0];
    }

    test::RecordedMessages messages_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    PlayerSetup setup_;
    AudioEngine engine_{devices_, messages_, notices_.Executor(), setup_};
    std::vector<std::int16_t> microphone_ = MarkedBlock(7);
};

TEST_F(AudioEngineTest, StartBringsItAllUpOnceAndACapturedToneReachesReadingAndStore) {
    engine_.Start("no memory");
    engine_.Start("no memory");
    EXPECT_EQ(engine_.Store().Capacity(), RecordTimeRingBlocks(1));
    EXPECT_TRUE(engine_.Analyzer().IsRunning());
    ASSERT_EQ(devices_.Inputs().size(), 1u);
    ASSERT_TRUE(devices_.LastInput()->IsStarted());

    std::vector<int> heard;
    const PassSubscription listener = engine_.Analyzer().Passes().Subscribe(
        [&](const AnalysisPass& pass) { heard.push_back(pass.reading.noteIndex); });

    // D4 with its octave: three blocks through the microphone, each heard by the listener.
    EXPECT_EQ(Stream(D4WithOctave(3)), 3u);
    EXPECT_EQ(heard, (std::vector<int>{41, 41, 41}));
    EXPECT_EQ(engine_.Analyzer().ReadPitchReading().noteIndex, 41);
    EXPECT_EQ(engine_.Store().Count(), 3);
}

// The classic display's passes are those of the classic analysis alone, to the last bit, while
// the precision analysis runs beside it; the passes carry its readings, and the practice model
// keeps the played note from them.
TEST_F(AudioEngineTest, TheClassicAnalysisShowsAsAloneAndItsPassesCarryPracticeReadings) {
    engine_.Start("no memory");
    const std::vector<std::int16_t> audio = D4WithOctave(10);
    std::vector<PitchReading> shown;
    std::size_t precisionReadings = 0;
    PracticeSession practice({.reference = {kDefaultFreqOfA4, kKeyD}});
    const PassSubscription listener =
        engine_.Analyzer().Passes().Subscribe([&](const AnalysisPass& pass) {
            shown.push_back(pass.reading);
            precisionReadings += pass.precisionReadings.size();
            for (const PrecisionReading& heard : pass.precisionReadings)
                EXPECT_EQ(heard.reading.mode, AnalysisMode::Precision);
            practice.Hear(pass);
        });
    EXPECT_EQ(Stream(audio), 10u);
    practice.Finish();

    const std::vector<PitchReading> alone = AnalyseBlocks(audio);
    ASSERT_EQ(shown.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(shown[i].mode, AnalysisMode::Classic);
        EXPECT_EQ(shown[i].history, alone[i].history) << i;
        EXPECT_EQ(shown[i].deviationCents, alone[i].deviationCents) << i;
        EXPECT_EQ(shown[i].noteIndex, alone[i].noteIndex) << i;
    }
    EXPECT_GE(precisionReadings, alone.size());
    ASSERT_EQ(practice.Notes().size(), 1u);
    EXPECT_EQ(practice.Notes()[0].note, 41);
    EXPECT_NEAR(practice.Notes()[0].equalCents, 0.0, 1.0);
}

// Readings on the bus per second of sound the microphone hands on, fragment by fragment: the
// precision analysis one per fragment (43 a second), the classic one one per block, as ever.
TEST_F(AudioEngineTest, PrecisionReadsFortyTimesASecondAndClassicOncePerBlock) {
    engine_.Start("no memory");
    const std::vector<std::int16_t> audio = D4WithOctave(11);
    for (const auto& [mode, atLeast, atMost] : {std::tuple(AnalysisMode::Precision, 40.0, 44.0),
                                                std::tuple(AnalysisMode::Classic, 5.0, 5.5)}) {
        engine_.Analyzer().SetAnalysisMode(mode);
        std::vector<std::uint64_t> starts;  // of the windows read in this mode
        const PassSubscription listener =
            engine_.Analyzer().Passes().Subscribe([&](const AnalysisPass& pass) {
                if (pass.reading.mode == mode)
                    starts.push_back(pass.firstSample);
            });
        for (std::size_t at = 0; at < audio.size(); at += kFragmentSamples) {
            const std::uint64_t passes = engine_.Analyzer().PassCount();
            devices_.LastInput()->Inject(audio.data() + at, kFragmentSamples);
            notices_.RunPending();
            // Each window analysed before the next comes, as a worker keeping up does.
            const std::size_t heard = at + kFragmentSamples;
            const bool due = mode == AnalysisMode::Precision ? heard >= kBlockSamples
                                                             : heard % kBlockSamples == 0;
            const auto until = std::chrono::steady_clock::now() + 2s;
            while (due && engine_.Analyzer().PassCount() == passes &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(100us);
            EXPECT_TRUE(!due || engine_.Analyzer().PassCount() > passes)
                << "no pass within 2 s of the fragment at " << at;
        }
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (engine_.Analyzer().Passes().LatestNumber() != engine_.Analyzer().PassCount() &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms);
        notices_.RunPending();
        ASSERT_GE(starts.size(), 2u);
        // Over the sound from the first window read to the last.
        const double perSecond = static_cast<double>(starts.size() - 1) * kSampleRate /
                                 static_cast<double>(starts.back() - starts.front());
        std::printf("%s: %.1f readings a second\n",
                    mode == AnalysisMode::Precision ? "precision" : "classic", perSecond);
        EXPECT_GE(perSecond, atLeast);
        EXPECT_LE(perSecond, atMost);
    }
}

// Two more listeners beside whatever the windows would be, one of them slow: both hear every
// pass once, in order, each placed one block after the one before, and over the same audio the
// worker runs as many passes as without them.
TEST_F(AudioEngineTest, TwoMoreListenersHearEveryPassOnceInOrderWhileOneIsSlow) {
    engine_.Start("no memory");
    const std::vector<std::int16_t> audio = D4WithOctave(8);
    const std::uint64_t alone = Stream(audio);

    std::vector<std::uint64_t> quick, slow, slowStarts;
    const PassSubscription quickListener = engine_.Analyzer().Passes().Subscribe(
        [&](const AnalysisPass& pass) { quick.push_back(pass.number); });
    const PassSubscription slowListener =
        engine_.Analyzer().Passes().Subscribe([&](const AnalysisPass& pass) {
            std::this_thread::sleep_for(40ms);  // longer than the worker's pass
            slow.push_back(pass.number);
            slowStarts.push_back(pass.firstSample);
        });
    const std::uint64_t listened = Stream(audio);

    EXPECT_EQ(alone, 8u);
    EXPECT_EQ(listened, alone);
    std::vector<std::uint64_t> expected(8), starts(8);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expected[i] = alone + 1 + i;
        starts[i] = (alone + i) * kBlockSamples;
    }
    EXPECT_EQ(quick, expected);
    EXPECT_EQ(slow, expected);
    EXPECT_EQ(slowStarts, starts);
}

TEST_F(AudioEngineTest, RefusedMicrophoneIsShownOnceAndTheRestRuns) {
    devices_.FailNextOpen(DeviceDirection::kInput, DeviceError::NoDevice);
    engine_.Start("no memory");
    EXPECT_EQ(messages_.errors.size(), 1u);
    EXPECT_FALSE(engine_.Capture().IsOpen());
    EXPECT_TRUE(engine_.Analyzer().IsRunning());
    EXPECT_TRUE(engine_.Store().HasBuffer());
}

TEST_F(AudioEngineTest, PlaybackIsAnalysedWhileTheMicrophoneKeepsRecording) {
    engine_.Store().AllocateStore(16);
    for (int b = 0; b < 4; ++b)
        AppendMarked(engine_.Store(), 100 + b);
    engine_.Player().SetContent(PlayerContent::Recording);
    engine_.Player().StartPlayer();
    EXPECT_EQ(AnalysedAfterIntake(), 101.0);  // block 1 was filled last
    devices_.LastOutput()->CompleteNext();
    notices_.RunPending();
    EXPECT_EQ(AnalysedAfterIntake(), 102.0);
    EXPECT_EQ(engine_.Store().Count(), 6);
}

TEST_F(AudioEngineTest, ATonesOrAClosedPlayerLeavesTheAnalysisOnTheMicrophone) {
    EXPECT_EQ(AnalysedAfterIntake(), 7.0);
    engine_.Player().SetContent(PlayerContent::InnerStringTone);
    engine_.Player().StartPlayer();
    EXPECT_EQ(AnalysedAfterIntake(), 7.0);
}

TEST_F(AudioEngineTest, NothingIsStoredWhileRecordingIsOff) {
    engine_.Store().AllocateStore(16);
    engine_.Store().SetRecordingOn(false);
    AnalysedAfterIntake();
    EXPECT_EQ(engine_.Store().Count(), 0);
    engine_.Store().SetRecordingOn(true);
    AnalysedAfterIntake();
    EXPECT_EQ(engine_.Store().Count(), 1);
}

TEST_F(AudioEngineTest, SelectedInputOpensAtStartAndAChangedOneReopensKeepingTheRecording) {
    devices_.AddCaptureSource("USB Clip-on", kFullRecordingLevel, "usb-clip");
    engine_.SelectInput("usb-clip");
    EXPECT_TRUE(devices_.Inputs().empty()) << "nothing opens before the start";
    engine_.Start("no memory");
    ASSERT_EQ(devices_.LastInput()->SourceName(), "usb-clip");
    devices_.LastInput()->Inject(microphone_.data(), microphone_.size());
    notices_.RunPending();
    ASSERT_EQ(engine_.Store().Count(), 1);

    engine_.SelectInput("usb-clip");
    EXPECT_EQ(devices_.Inputs().size(), 1u) << "the same choice reopens nothing";
    engine_.SelectInput("");
    EXPECT_EQ(engine_.Options().inputDevice, "");
    ASSERT_EQ(devices_.Inputs().size(), 1u) << "the old input is gone";
    VirtualAudioInput* mic = devices_.LastInput();
    EXPECT_EQ(mic->SourceName(), "");
    EXPECT_TRUE(mic->IsStarted());
    mic->Inject(microphone_.data(), microphone_.size());
    notices_.RunPending();
    EXPECT_EQ(engine_.Store().Count(), 2) << "the recording goes on where it was";
}

// The server goes away under capture, a tone, the open-string player and the metronome, and
// comes back: no
// reading is left from before, each try while it is away is quiet, and the first try after its
// return has everything running again on new devices.
TEST_F(AudioEngineTest, AfterTheServersReturnCaptureAndPlaybackRunAgainWithoutReports) {
    engine_.Start("no memory");
    engine_.Player().SetContent(PlayerContent::OuterStringTone);
    engine_.Player().StartPlayer();
    engine_.Tones().PlayTone();
    engine_.Metronome().Init(notices_.Executor());
    engine_.Metronome().Start();
    devices_.LastInput()->Inject(microphone_.data(), microphone_.size());
    notices_.RunPending();
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (engine_.Analyzer().PassCount() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(engine_.Analyzer().PassCount(), 1u);
    EXPECT_FALSE(engine_.KeepConnected());

    devices_.SetServerAway(true);
    EXPECT_TRUE(engine_.KeepConnected());
    EXPECT_TRUE(engine_.KeepConnected());
    const PitchReading cleared = engine_.Analyzer().ReadPitchReading();
    EXPECT_FALSE(cleared.hasPitch);
    EXPECT_EQ(cleared.Current(), 0.0);
    std::array<double, kSpectrumBins> spectrum;
    spectrum.fill(1.0);
    engine_.Analyzer().ReadSpectrum(spectrum);
    EXPECT_EQ(*std::max_element(spectrum.begin(), spectrum.end()), 0.0);
    EXPECT_FALSE(engine_.Capture().IsOpen());
    for (const VirtualAudioInput* input : devices_.Inputs())
        EXPECT_FALSE(input->IsOpen());
    EXPECT_TRUE(engine_.Player().IsOpen());
    EXPECT_TRUE(engine_.Tones().IsPlaying());
    EXPECT_TRUE(engine_.Metronome().IsPlaying());

    devices_.SetServerAway(false);
    EXPECT_FALSE(engine_.KeepConnected());
    EXPECT_TRUE(engine_.Capture().IsOpen());
    EXPECT_TRUE(devices_.LastInput()->IsStarted());
    int streaming = 0;
    for (VirtualAudioOutput* output : devices_.Outputs())
        streaming += output->IsOpen() && !output->Lost() && output->QueuedBuffers() == 2;
    EXPECT_EQ(streaming, 3);
    EXPECT_TRUE(messages_.errors.empty());
}

TEST_F(AudioEngineTest, StopClosesCaptureAndPlayersAndEndsTheWorkerOnce) {
    engine_.Start("no memory");
    engine_.Player().SetContent(PlayerContent::OuterStringTone);
    engine_.Player().StartPlayer();
    engine_.Tones().PlayTone();
    VirtualAudioInput* mic = devices_.LastInput();

    engine_.Stop();
    engine_.Stop();
    EXPECT_EQ(mic->CloseCount(), 1);
    EXPECT_FALSE(engine_.Player().IsOpen());
    EXPECT_FALSE(engine_.Tones().IsPlaying());
    EXPECT_FALSE(engine_.Analyzer().IsRunning());
    for (VirtualAudioOutput* output : devices_.Outputs())
        EXPECT_FALSE(output->IsOpen());
    // The notices of the resets arrive afterwards and find everything stopped.
    notices_.RunPending();
    EXPECT_EQ(engine_.Store().Count(), 0);
    EXPECT_TRUE(messages_.errors.empty());
}

}  // namespace
}  // namespace tonvara
