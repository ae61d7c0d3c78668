#pragma once
// The player's playback thread: a thread with its own request queue, running FilePlayback.
// The player window starts it when it opens, posts requests to it and never waits for it,
// and posts the end when it closes; the object itself lives with its owner and may be started
// again for the next window.
//
// Requests are made on the owner's thread (the UI thread) and handled one at a time, in order,
// on the playback thread. State() may be read from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analysis/file_player_feed.h"
#include "platform/audio_device.h"
#include "player/file_play_control.h"
#include "player/file_play_report.h"
#include "player/file_playback.h"

namespace tonvara {

class FilePlayThread final : public FilePlayControl {
  public:
    FilePlayThread(AudioDeviceFactory& devices, FilePlayerFeed& feed);
    // Ends a running thread and waits for it.
    ~FilePlayThread() override;
    FilePlayThread(const FilePlayThread&) = delete;
    FilePlayThread& operator=(const FilePlayThread&) = delete;

    // A thread of an earlier start is ended first, and waited for.
    void Start() override;
    void Quit() override;
    bool IsRunning() const override { return run_ != nullptr && !quitPosted_; }

    void Open(std::string path, std::shared_ptr<PlayerReportChannel> reports) override;
    void Play(std::uint64_t position) override;
    void Pause() override;
    void Resume() override;
    void Stop(bool forSeek) override;
    void Query() override;
    void SetTempo(TempoSetting setting) override;
    void SetLoop(const LoopSpan& loop) override;
    void MarkLoop(LoopEnd end) override;

    const FilePlaybackState& State() const override { return state_; }

    // Owner's thread: the analysis snippet is cut anew at the playing position, so the analysis
    // follows a playing file as often as it reads the microphone.
    void CutSnippet();

    // Owner's thread, about once a second: the playback thread checks its stream for a lost
    // server and plays on once the server is back (FilePlayback::KeepConnected).
    void KeepConnected();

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
