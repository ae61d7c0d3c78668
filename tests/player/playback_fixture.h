#pragma once
// The playback thread's work run by hand on the test's thread with a virtual output, for the
// practice playback's tests: a generated 16-bit WAV loaded, chunks played and refilled as the
// device hands them back, the reports kept.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "player/file_playback.h"
#include "tests/support/mp3_fixture.h"

namespace tonvara::test {

inline double Cents(double hz, double reference) {
    return 1200.0 * std::log2(hz / reference);
}

// The first channel of interleaved frames.
inline std::vector<std::int16_t> FirstChannel(const std::vector<std::int16_t>& frames,
                                              int channels) {
    std::vector<std::int16_t> channel;
    for (std::size_t i = 0; i < frames.size(); i += static_cast<std::size_t>(channels)) {
        channel.push_back(frames[i]);
    }
    return channel;
}

// A folder of this test program's own: other checkouts may run the same tests at the same time,
// writing files of the same names.
inline const std::string& OwnTempDir() {
    static const std::string dir = [] {
        std::string pattern = testing::TempDir() + "tonvara-playback-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        return made != nullptr ? std::string(made) + "/" : testing::TempDir();
    }();
    return dir;
}

class PlaybackFixture : public testing::Test {
  protected:
    // Loads `frames` (interleaved) as a 16-bit WAV.
    void Load(const std::string& name, const std::vector<std::int16_t>& frames, int rate,
              int channels) {
        rate_ = rate;
        channels_ = channels;
        playback.Open(
            WriteWav16(testing::TempDir() + "practice_" + name + ".wav", frames, rate, channels),
            channel);
        ASSERT_TRUE(state.HasFile());
        reports.clear();
    }
    // Plays chunk after chunk, each refilled as it comes back, until the device has played
    // `seconds` since the play began or the sound ends; returns the first channel of all it
    // played.
    std::vector<std::int16_t> PlayFor(double seconds) {
        const auto bytes = static_cast<std::size_t>(seconds * rate_) * 2 * channels_;
        VirtualAudioOutput* output = devices.LastOutput();
        while (output != nullptr && output->Played().size() < bytes) {
            const std::size_t step = std::min<std::size_t>(1024, bytes - output->Played().size());
            const std::size_t played = output->Play(step);
            played_ = output->PlayedSamples();
            if (played == 0) {
                break;
            }
            notices.RunPending();
            output = devices.LastOutput();
        }
        return FirstChannel(played_, channels_);
    }
    // The position the playback reports now, in frames.
    std::uint64_t ReportedFrame() {
        reports.clear();
        playback.Query();
        return reports.empty() ? 0 : reports.back().position / (2 * channels_);
    }
    std::uint64_t Frame(double seconds) const {
        return static_cast<std::uint64_t>(std::llround(seconds * rate_));
    }

    int rate_ = 44100;
    int channels_ = 1;
    VirtualAudioDevices devices;
    FilePlayerFeed feed;
    FilePlaybackState state;
    NoticeQueue notices;
    std::vector<FilePlayReport> reports;
    std::shared_ptr<PlayerReportChannel> channel =
        std::make_shared<PlayerReportChannel>([this](FilePlayReport r) { reports.push_back(r); });
    FilePlayback playback{devices, feed, state, notices.Executor()};

  private:
    std::vector<std::int16_t> played_;
};

}  // namespace tonvara::test
