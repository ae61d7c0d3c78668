// Runs against the private sound server of scripts/with-pulse: the inner open-string tone is
// played to the default sink through the real device, recorded from the sink's monitor by
// parec, and the recording is analysed by the tuner's own block-by-block analysis.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_options.h"
#include "audio/recording_player.h"
#include "audio/recording_store.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/monitor_recorder.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/tone_measure.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// Fundamentals of the blocks where a pitch was found, in order.
std::vector<double> AnalysedFundamentals(const std::vector<std::int16_t>& samples) {
    std::vector<double> found;
    for (double f0 : test::BlockFundamentals(samples)) {
        if (f0 > 0.0)
            found.push_back(f0);
    }
    return found;
}

TEST(OpenStringToneOnTheServer, SoundsD4) {
    test::RecordedMessages messages;
    char pattern[] = "/tmp/tonvara-tone-e2e-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);

    test::MonitorRecorder recorder(dir / "monitor.raw");
    ASSERT_TRUE(recorder.Started());
    std::this_thread::sleep_for(500ms);

    NoticeQueue loop;
    AudioOptions options;
    const PlayerSetup setup;
    RecordingStore store(options, 0);
    PulseAudioDevices devices(messages);
    RecordingPlayer player(devices, messages, store, setup, loop.Executor());
    player.SetEnvelope(0.0);
    player.SetContent(PlayerContent::InnerStringTone);
    player.StartPlayer();
    ASSERT_TRUE(player.IsOpen());
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end)
        loop.RunOne(50ms);
    player.StopPlayer();
    loop.RunPending();
    std::this_thread::sleep_for(300ms);
    recorder.Stop();

    auto f0 = AnalysedFundamentals(test::ReadRawSamples(dir / "monitor.raw"));
    std::filesystem::remove_all(dir);

    // Three seconds hold about 16 blocks; leave out the rise and the blocks cut by the stop.
    ASSERT_GE(f0.size(), 8u);
    std::vector<double> steady(f0.begin() + 2, f0.end() - 2);
    std::sort(steady.begin(), steady.end());
    const double median = steady[steady.size() / 2];
    std::cout << "median of " << steady.size() << " steady blocks: " << median << " Hz\n";
    EXPECT_NEAR(CentsBetween(median, 293.665), 0.0, 2.0) << median << " Hz";
    EXPECT_EQ(NoteTable().FrequencyToNoteIndex(median), 41);
}

}  // namespace
}  // namespace tonvara
