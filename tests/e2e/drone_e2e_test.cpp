// Runs against the private sound server of scripts/with-pulse: the drone is started, held and
// stopped on the real device and recorded from the sink's monitor by parec. Its start and its
// end have no step steeper than the tone's own, and it sounds at the volume set.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "audio/drone_player.h"
#include "audio/tone_synth.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/monitor_recorder.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/tone_measure.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// Index i is compared with i - 1, so the step into the first sample of the range counts too;
// starting at 1 or later keeps the read inside the vector.
int LargestStep(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}

// The drone's notices run on this thread, so a plain sleep would leave them waiting. The clock is
// looked at between notices, so the time can be overrun slightly.
void RunFor(NoticeQueue& loop, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
        loop.RunOne(20ms);
}

TEST(DroneOnTheServer, StartsAndEndsWithoutAClickAtTheLevelSet) {
    test::RecordedMessages messages;
    char pattern[] = "/tmp/tonvara-drone-e2e-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    test::MonitorRecorder recorder(dir / "monitor.raw");
    ASSERT_TRUE(recorder.Started());
    // Lets the recording get under way first, so the onset is in it.
    std::this_thread::sleep_for(500ms);

    constexpr double kVolume = 0.4;
    NoticeQueue loop;
    PulseAudioDevices devices(messages);
    DronePlayer drone(devices, messages, loop.Executor());
    drone.SetVolume(kVolume);
    drone.SetFrequency(NoteTable().NoteFrequency(41));
    drone.Start();
    ASSERT_TRUE(drone.IsPlaying());
    RunFor(loop, 2500ms);
    drone.Stop();
    // The fade-out still has to sound after Stop, so the loop is kept running before the drone is
    // expected to be silent.
    RunFor(loop, 1500ms);
    EXPECT_FALSE(drone.IsPlaying());
    std::this_thread::sleep_for(300ms);
    recorder.Stop();

    const std::vector<std::int16_t> s = test::ReadRawSamples(dir / "monitor.raw");
    std::filesystem::remove_all(dir);
    const auto isSound = [](std::int16_t v) { return v != 0; };
    const auto first = std::find_if(s.begin(), s.end(), isSound);
    ASSERT_NE(first, s.end()) << "nothing recorded";
    // The base of the reverse iterator lies one past the last nonzero sample, so the end is
    // exclusive: in 0 0 5 7 0 the sound runs from 2 to 4.
    const auto last = std::find_if(s.rbegin(), s.rend(), isSound).base();
    const auto onset = static_cast<std::size_t>(first - s.begin());
    const auto end = static_cast<std::size_t>(last - s.begin());
    ASSERT_GT(end - onset, 2u * 44100u) << "the drone was not held";

    // The steady part: from the end of the fade-in to a block before the fade-out.
    const std::size_t steadyFrom = onset + kDroneFadeSamples + 2205;
    const std::size_t steadyTo = end - kDroneFadeSamples - kBlockSamples;
    const int toneStep = LargestStep(s, steadyFrom, steadyTo);
    // Starts at the onset itself, so the jump from silence to the first sample is measured. The
    // end range likewise runs up to 100 samples past the sound to take in the final drop to zero.
    const int startStep = LargestStep(s, onset, steadyFrom);
    const int endStep = LargestStep(s, steadyTo, std::min(end + 100, s.size()));
    double sum = 0.0;
    for (std::size_t i = steadyFrom; i < steadyTo; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    const double rms = std::sqrt(sum / static_cast<double>(steadyTo - steadyFrom));
    // Sines of different frequencies add by power, each giving half its squared amplitude. Here
    // the squares sum to 0.42, half is 0.21, the root about 0.458, and volume 0.4 makes it about
    // 0.183 of the peak.
    const double expectedRms = kVolume * kTonePeak * std::sqrt((0.16 + 0.25 + 0.01) / 2.0);
    std::cout << "steps: start " << startStep << ", tone " << toneStep << ", end " << endStep
              << "; rms " << rms << " of " << expectedRms << "\n";
    EXPECT_LE(startStep, toneStep + 2);
    EXPECT_LE(endStep, toneStep + 2);
    EXPECT_NEAR(rms, expectedRms, 0.02 * expectedRms);
    // And it is the note asked for.
    const std::vector<std::int16_t> steady(s.begin() + steadyFrom, s.begin() + steadyTo);
    std::vector<double> f0 = test::BlockFundamentals(steady);
    ASSERT_FALSE(f0.empty());
    // Sorted for the median, so a few misread blocks do not decide the pitch.
    std::sort(f0.begin(), f0.end());
    EXPECT_NEAR(CentsBetween(f0[f0.size() / 2], 293.665), 0.0, 2.0);
    EXPECT_TRUE(messages.errors.empty());
}

}  // namespace
}  // namespace tonvara
