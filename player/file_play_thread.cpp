#include "player/file_play_thread.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/notice_queue.h"

namespace tonvara {

// One start's thread. Requests and the device's notices share the queue, so they are handled
// in the order they were made. Members are destroyed in reverse order: the thread is joined
// before the playback goes, and the queue outlives the notices the playback's end posts.
struct CFilePlayThread::Run {
    Run(AudioDeviceFactory& devices, FilePlayerFeed& feed, FilePlaybackState& state)
        : playback(devices, feed, state, queue.Executor()), thread([this] { Loop(); }) {}
    ~Run() { thread.join(); }

    void Loop() {
        while (!ended) {
            queue.RunOne(std::chrono::hours(1));
        }
    }

    NoticeQueue queue;
    FilePlayback playback;
    bool ended = false;  // playback thread only
    std::thread thread;
};

CFilePlayThread::CFilePlayThread(AudioDeviceFactory& devices, FilePlayerFeed& feed)
    : devices_(devices), feed_(feed) {}

CFilePlayThread::~CFilePlayThread() {
    Quit();
}

void CFilePlayThread::Start() {
    Quit();
    run_.reset();
    run_ = std::make_unique<Run>(devices_, feed_, state_);
    quitPosted_ = false;
}

void CFilePlayThread::Quit() {
    if (!IsRunning()) {
        return;
    }
    Run* run = run_.get();
    run->queue.Post([run] {
        run->playback.End();
        run->ended = true;
    });
    quitPosted_ = true;
}

void CFilePlayThread::Open(std::string path, std::shared_ptr<PlayerReportChannel> reports) {
    Post([path = std::move(path), reports = std::move(reports)](FilePlayback& playback) mutable {
        playback.Open(path, std::move(reports));
    });
}

void CFilePlayThread::Play(std::uint64_t position) {
    Post([position](FilePlayback& playback) { playback.Play(position); });
}

void CFilePlayThread::Pause() {
    Post([](FilePlayback& playback) { playback.Pause(); });
}

void CFilePlayThread::Resume() {
    Post([](FilePlayback& playback) { playback.Resume(); });
}

void CFilePlayThread::Stop(bool forSeek) {
    Post([forSeek](FilePlayback& playback) { playback.Stop(forSeek); });
}

void CFilePlayThread::Query() {
    Post([](FilePlayback& playback) { playback.Query(); });
}

void CFilePlayThread::Post(std::function<void(FilePlayback&)> request) {
    if (!IsRunning()) {
        return;
    }
    FilePlayback& playback = run_->playback;
    run_->queue.Post([request = std::move(request), &playback] { request(playback); });
}

}  // namespace tonvara
