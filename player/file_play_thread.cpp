/*
 * Runs a FilePlayback on a thread of its own and turns each request into a closure on that
 * thread's queue, so the caller goes on at once. Start makes a Run and Quit posts its end; the
 * ended Run stays in run_ until the next Start or the destructor joins its thread. Requests
 * outside that span are dropped.
 */
#include "player/file_play_thread.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/notice_queue.h"

namespace tonvara {

// One start's thread. Requests and the device's notices share the queue, so they are handled
// in the order they were made. Members are destroyed in reverse order: the thread is joined
// before the playback goes, and the queue outlives the notices the playback's end posts.
struct FilePlayThread::Run {
    // The thread starts here and uses the other members at once, so it has to stay the last one
    // declared.
    Run(AudioDeviceFactory& devices, FilePlayerFeed& feed, FilePlaybackState& state)
        : playback(devices, feed, state, queue.Executor()), thread([this] { Loop(); }) {}
    ~Run() { thread.join(); }

    void Loop() {
        // ended is set by a closure run inside this loop, so it needs no lock. Quit has to be
        // posted before the Run is destroyed, or the join never returns.
        while (!ended) {
            queue.RunOne(std::chrono::hours(1));
        }
    }

    NoticeQueue queue;
    FilePlayback playback;
    bool ended = false;  // playback thread only
    std::thread thread;
};

FilePlayThread::FilePlayThread(AudioDeviceFactory& devices, FilePlayerFeed& feed)
    : devices_(devices), feed_(feed) {}

FilePlayThread::~FilePlayThread() {
    Quit();
}

void FilePlayThread::Start() {
    Quit();
    // Joins the old thread before the new one begins, since both write state_.
    run_.reset();
    run_ = std::make_unique<Run>(devices_, feed_, state_);
    quitPosted_ = false;
}

void FilePlayThread::Quit() {
    if (!IsRunning()) {
        return;
    }
    Run* run = run_.get();
    // run stays valid for the closure: destroying the Run first joins the thread, which goes on
    // until this closure has set ended.
    run->queue.Post([run] {
        run->playback.End();
        run->ended = true;
    });
    quitPosted_ = true;
}

void FilePlayThread::Open(std::string path, std::shared_ptr<PlayerReportChannel> reports) {
    // mutable lets the closure pass its reports on by move.
    Post([path = std::move(path), reports = std::move(reports)](FilePlayback& playback) mutable {
        playback.Open(path, std::move(reports));
    });
}

void FilePlayThread::Play(std::uint64_t position) {
    Post([position](FilePlayback& playback) { playback.Play(position); });
}

void FilePlayThread::Pause() {
    Post([](FilePlayback& playback) { playback.Pause(); });
}

void FilePlayThread::Resume() {
    Post([](FilePlayback& playback) { playback.Resume(); });
}

void FilePlayThread::Stop(bool forSeek) {
    Post([forSeek](FilePlayback& playback) { playback.Stop(forSeek); });
}

void FilePlayThread::Query() {
    Post([](FilePlayback& playback) { playback.Query(); });
}

void FilePlayThread::CutSnippet() {
    Post([](FilePlayback& playback) { playback.CutSnippet(); });
}

void FilePlayThread::SetTempo(TempoSetting setting) {
    Post([setting](FilePlayback& playback) { playback.SetTempo(setting); });
}

void FilePlayThread::SetLoop(const LoopSpan& loop) {
    Post([loop](FilePlayback& playback) { playback.SetLoop(loop); });
}

void FilePlayThread::MarkLoop(LoopEnd end) {
    Post([end](FilePlayback& playback) { playback.MarkLoop(end); });
}

void FilePlayThread::KeepConnected() {
    Post([](FilePlayback& playback) { playback.KeepConnected(); });
}

// Nothing is queued after Quit, so no request can follow End. The playback reference holds as long
// as the thread does, because both belong to the Run.
void FilePlayThread::Post(std::function<void(FilePlayback&)> request) {
    if (!IsRunning()) {
        return;
    }
    FilePlayback& playback = run_->playback;
    run_->queue.Post([request = std::move(request), &playback] { request(playback); });
}

}  // namespace tonvara
