// The drone on virtual devices: a fade in and out with no step steeper than the tone itself, the
// level as set, a volume change followed without a step, and a played note mixed with it at
// equal loudness read in every block by the engine's analysis.
#include "audio/drone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "audio_test_support.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// RMS of the drone's tone at full volume: 28000 times that of 0.4, 0.5 and 0.1 partials.
const double kFullRms = kTonePeak * std::sqrt((0.16 + 0.25 + 0.01) / 2.0);

int LargestStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < s.size(); ++i)
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}

double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

class DronePlayerTest : public ::testing::Test {
  protected:
    ~DronePlayerTest() override {
        drone_.StopNow();
        notices_.RunPending();
    }
    // Plays queued blocks until `blocks` have been played or the stream has closed.
    void Play(int blocks) {
        for (int b = 0; b < blocks && drone_.IsPlaying() && devices_.LastOutput()->CompleteNext();
             ++b)
            notices_.RunPending();
    }

    test::RecordedMessages messages_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    DronePlayer drone_{devices_, messages_, notices_.Executor()};
};

TEST_F(DronePlayerTest, FadesInAndOutWithoutAStepAndSoundsAtItsVolume) {
    for (const double volume : {0.5, 0.2, 1.0}) {
        SCOPED_TRACE(volume);
        drone_.SetVolume(volume);
        drone_.SetFrequency(293.6648);
        drone_.Start();
        Play(6);
        drone_.Stop();
        EXPECT_TRUE(drone_.IsPlaying());  // the fade-out is still to be heard
        Play(10);
        EXPECT_FALSE(drone_.IsPlaying());
        const std::vector<std::int16_t> s = devices_.LastOutput()->PlayedSamples();
        ASSERT_GE(s.size(), 8 * kBlockSamples);

        const std::size_t steadyFrom = 2 * kBlockSamples, steadyTo = 6 * kBlockSamples;
        const int toneStep = LargestStep(s, steadyFrom, steadyTo);
        EXPECT_EQ(s.front(), 0);
        EXPECT_LE(LargestStep(s, 0, steadyFrom), toneStep + 1);
        EXPECT_LE(LargestStep(s, steadyTo, s.size()), toneStep + 1);
        EXPECT_NEAR(Rms(s, steadyFrom, steadyTo), volume * kFullRms, 0.005 * volume * kFullRms);
        // The fade-out is played to its end before the stream closes.
        EXPECT_TRUE(std::all_of(s.end() - 100, s.end(), [](auto v) { return v == 0; }));
    }
}

TEST_F(DronePlayerTest, FollowsAVolumeChangeWithoutAStep) {
    drone_.SetVolume(0.2);
    drone_.Start();
    Play(3);
    drone_.SetVolume(0.9);  // heard from the next refilled block, two blocks on
    Play(5);
    const std::vector<std::int16_t> s = devices_.LastOutput()->PlayedSamples();
    const int toneStep = LargestStep(s, 6 * kBlockSamples, 8 * kBlockSamples);
    EXPECT_LE(LargestStep(s, 3 * kBlockSamples, 6 * kBlockSamples), toneStep + 1);
    EXPECT_NEAR(Rms(s, 6 * kBlockSamples, 8 * kBlockSamples), 0.9 * kFullRms, 0.005 * kFullRms);
}

TEST_F(DronePlayerTest, StartedAgainWhileFadingOutItRisesWithoutANewStream) {
    drone_.Start();
    Play(3);
    drone_.Stop();
    drone_.Start();
    Play(6);
    EXPECT_TRUE(drone_.IsPlaying());
    EXPECT_EQ(devices_.Outputs().size(), 1u);
    const std::vector<std::int16_t> s = devices_.LastOutput()->PlayedSamples();
    EXPECT_NEAR(Rms(s, 7 * kBlockSamples, 9 * kBlockSamples), 0.5 * kFullRms, 0.005 * kFullRms);
}

// The engine sounds the drone on D4 while the microphone hears it mixed with a played #F4 of the
// same loudness: every block reads #F4 within a cent. The drone alone reads as D4.
TEST(DroneInTheEngine, APlayedNoteIsReadOverTheDrone) {
    test::RecordedMessages messages;
    VirtualAudioDevices devices;
    NoticeQueue notices;
    const PlayerSetup setup;
    AudioEngine engine(devices, messages, notices.Executor(), setup);
    engine.Start("no memory");
    const double d4 = setup.Reference().Table().NoteFrequency(41);
    const double fSharp4 = ShiftByCents(setup.Reference().Table().NoteFrequency(45), 6.0);
    engine.SoundDrone(d4);
    VirtualAudioOutput* out = devices.LastOutput();
    constexpr int kBlocks = 10;
    for (int b = 0; b < kBlocks + 2 && out->CompleteNext(); ++b)
        notices.RunPending();
    const std::vector<std::int16_t> drone = out->PlayedSamples();
    ASSERT_GE(drone.size(), (kBlocks + 2) * kBlockSamples);
    // After the fade-in, as the microphone would hear it.
    const std::size_t from = 2 * kBlockSamples;
    const double droneRms = Rms(drone, from, from + kBlocks * kBlockSamples);

    std::vector<int> notes;
    std::vector<double> hz;
    const PassSubscription listener =
        engine.Analyzer().Passes().Subscribe([&](const AnalysisPass& pass) {
            notes.push_back(pass.reading.noteIndex);
            hz.push_back(pass.reading.Current());
        });
    auto stream = [&](double playedLevel) {
        // Partials 1.0, 0.6, 0.4 and 0.25 in phases 0 to 3, scaled to an RMS of playedLevel.
        const double partialsRms = std::sqrt((1.0 + 0.36 + 0.16 + 0.0625) / 2.0);
        const double scale = playedLevel / partialsRms;
        const std::vector<test::Partial> played = {
            {1, scale, 0.0}, {2, 0.6 * scale, 1.0}, {3, 0.4 * scale, 2.0}, {4, 0.25 * scale, 3.0}};
        for (int b = 0; b < kBlocks; ++b) {
            std::vector<std::int16_t> mic(kBlockSamples);
            for (std::size_t i = 0; i < kBlockSamples; ++i) {
                const double t = static_cast<double>(b * kBlockSamples + i) / kSampleRate;
                mic[i] = test::ToSample(drone[from + b * kBlockSamples + i] +
                                        test::PartialsAt(played, fSharp4 * t));
            }
            const std::uint64_t passes = engine.Analyzer().PassCount();
            devices.LastInput()->Inject(mic.data(), kBlockSamples);
            notices.RunPending();
            const auto until = std::chrono::steady_clock::now() + 2s;
            while (engine.Analyzer().PassCount() == passes &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            EXPECT_GT(engine.Analyzer().PassCount(), passes) << "no pass within 2 s of block " << b;
        }
        notices.RunPending();
    };
    stream(droneRms);
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(kBlocks));
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(notes[b], 45) << "block " << b;
        EXPECT_NEAR(CentsBetween(hz[b], fSharp4), 0.0, 1.0) << "block " << b;
    }
    notes.clear();
    hz.clear();
    stream(0.0);
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(kBlocks));
    for (int b = 0; b < kBlocks; ++b) {
        EXPECT_EQ(notes[b], 41) << "block " << b;
        EXPECT_NEAR(CentsBetween(hz[b], d4), 0.0, 1.0) << "block " << b;
    }
    engine.Stop();
    notices.RunPending();
}

}  // namespace
}  // namespace tonvara
