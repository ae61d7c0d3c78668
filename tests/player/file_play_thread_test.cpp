// The playback thread itself: requests posted from the test's thread are handled in order on
// the thread, whose reports the test waits for. The virtual device is touched by the test only
// while the thread idles after a report.
#include "player/file_play_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/virtual_audio_device.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

class ReportWaiter {
  public:
    std::shared_ptr<PlayerReportChannel> channel =
        std::make_shared<PlayerReportChannel>([this](FilePlayReport report) {
            std::lock_guard lock(mutex_);
            reports_.push_back(std::move(report));
            arrived_.notify_all();
        });

    // Waits for the next report of `kind`, dropping those before it; nothing after `timeout`.
    std::optional<FilePlayReport> Next(FilePlayReport::Kind kind,
                                       std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!arrived_.wait_for(lock, timeout, [this] { return !reports_.empty(); })) {
                return std::nullopt;
            }
            FilePlayReport report = std::move(reports_.front());
            reports_.erase(reports_.begin());
            if (report.kind == kind) {
                return report;
            }
        }
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<FilePlayReport> reports_;
};

std::string ClipFile() {
    std::vector<std::uint8_t> data(4000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i);
    }
    return test::WriteFile(
        testing::TempDir() + "file_play_thread.wav",
        test::WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(data).Done());
}

class PlayThreadTest : public testing::Test {
  protected:
    VirtualAudioDevices devices;
    FilePlayerFeed feed;
    ReportWaiter waiter;
    FilePlayThread thread{devices, feed};
};

TEST_F(PlayThreadTest, HandlesRequestsInOrderAndReportsBack) {
    thread.Start();
    thread.Open(ClipFile(), waiter.channel);
    const auto loaded = waiter.Next(FilePlayReport::Kind::kLoaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->length, 4000u);
    ASSERT_TRUE(waiter.Next(FilePlayReport::Kind::kOpened));
    EXPECT_TRUE(thread.State().HasFile());

    thread.Play(1000);
    thread.Pause();
    thread.Query();
    const auto position = waiter.Next(FilePlayReport::Kind::kPosition);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->position, 1000u);
    EXPECT_TRUE(thread.State().playing);
    EXPECT_TRUE(thread.State().paused);
    EXPECT_TRUE(feed.active);
    EXPECT_TRUE(devices.LastOutput()->IsPaused());

    thread.Stop(false);
    const auto end = waiter.Next(FilePlayReport::Kind::kPosition);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->position, 0u);
    EXPECT_FALSE(thread.State().playing);
}

// The practice requests go the same way: a tempo and a loop set before playing, A marked where
// the file plays.
TEST_F(PlayThreadTest, PracticeRequestsAreHandledInOrderToo) {
    thread.Start();
    thread.Open(ClipFile(), waiter.channel);
    ASSERT_TRUE(waiter.Next(FilePlayReport::Kind::kOpened));
    thread.SetTempo({75, -2});
    thread.SetLoop({true, 100, 1500, 2, 0});
    thread.Play(400);
    thread.Pause();
    thread.MarkLoop(LoopEnd::kStart);
    const auto marked = waiter.Next(FilePlayReport::Kind::kLoopStartMarked);
    ASSERT_TRUE(marked);
    // Nothing played yet: the start, within the time stretch's own swing (30 ms).
    EXPECT_NEAR(double(marked->position), 400.0, 0.03 * 44100 * 2);
    EXPECT_TRUE(thread.State().paused);
    thread.Stop(false);
    ASSERT_TRUE(waiter.Next(FilePlayReport::Kind::kPosition));
}

TEST_F(PlayThreadTest, QuitEndsPlaybackAndANewStartHasNothingLoaded) {
    thread.Start();
    thread.Open(ClipFile(), waiter.channel);
    thread.Play(0);
    thread.Query();
    ASSERT_TRUE(waiter.Next(FilePlayReport::Kind::kPosition));
    ASSERT_TRUE(feed.active);

    thread.Quit();
    EXPECT_FALSE(thread.IsRunning());
    thread.Play(0);  // after the end: ignored
    thread.Start();  // waits for the ended thread
    EXPECT_FALSE(feed.active);
    EXPECT_FALSE(thread.State().HasFile());
    EXPECT_FALSE(thread.State().playing);
    EXPECT_TRUE(thread.IsRunning());
}

TEST_F(PlayThreadTest, AClosedChannelHearsNothing) {
    thread.Start();
    waiter.channel->Close();
    thread.Open(ClipFile(), waiter.channel);
    thread.Query();
    thread.Quit();
    thread.Start();  // waits until every request before the end has been handled
    EXPECT_FALSE(waiter.Next(FilePlayReport::Kind::kOpened, 0ms));
}

}  // namespace
}  // namespace tonvara
