#pragma once
// The player's playback thread: a thread with its own request queue, running FilePlayback.
// The player window starts it when it opens, posts requests to it and never waits for it,
// and posts the end when it closes; the object itself lives with its owner and may be started
// again for the next window.
//
// Requests are made on the owner's thread (the UI thread) and handled one at a time, in order,
// on the playback thread. State() may be read from any thread.

#include <cstdint>
#include <memory>
#include <string>

#include "analysis/file_player_feed.h"
#include "platform/audio_device.h"
#include "player/file_play_report.h"
#include "player/file_playback.h"

namespace tonvara {

class CFilePlayThread {
  public:
    CFilePlayThread(AudioDeviceFactory& devices, FilePlayerFeed& feed);
    // Ends a running thread and waits for it.
    ~CFilePlayThread();
    CFilePlayThread(const CFilePlayThread&) = delete;
    CFilePlayThread& operator=(const CFilePlayThread&) = delete;

    // Starts a thread with nothing loaded. A thread of an earlier start is ended first, and
    // waited for.
    void Start();
    // Posts the end: the thread stops playing, frees the clip and ends. Does not wait.
    void Quit();
    // True between Start and Quit.
    bool IsRunning() const { return run_ != nullptr && !quitPosted_; }

    // Requests; ignored when not running. See FilePlayback for what each does.
    void Open(std::string path, std::shared_ptr<PlayerReportChannel> reports);
    void Play(std::uint64_t position);
    void Pause();
    void Resume();
    void Stop(bool forSeek);
    void Query();

    const FilePlaybackState& State() const { return state_; }

  private:
    struct Run;
    void Post(std::function<void(FilePlayback&)> request);

    AudioDeviceFactory& devices_;
    FilePlayerFeed& feed_;
    FilePlaybackState state_;
    std::unique_ptr<Run> run_;
    bool quitPosted_ = false;
};

}  // namespace tonvara
