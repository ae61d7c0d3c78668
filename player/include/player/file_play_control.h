#pragma once
// What the player window asks of the playback thread: start and end it, post requests to it,
// and read its state. FilePlayThread is the one the program uses; window tests put a
// recorder in its place. Calls are made on the window's thread and never wait for the
// playback thread (Start excepted, see FilePlayThread).

#include <cstdint>
#include <memory>
#include <string>

#include "player/file_play_report.h"
#include "player/file_playback.h"
#include "player/loop_span.h"
#include "player/tempo_setting.h"

namespace tonvara {

class FilePlayControl {
  public:
    virtual ~FilePlayControl() = default;

    // A thread with nothing loaded.
    virtual void Start() = 0;
    // Posts the end: the thread stops playing, frees the clip and ends.
    virtual void Quit() = 0;
    // True between Start and Quit.
    virtual bool IsRunning() const = 0;

    // Requests, handled in order; see FilePlayback for what each does. Ignored when not
    // running.
    virtual void Open(std::string path, std::shared_ptr<PlayerReportChannel> reports) = 0;
    virtual void Play(std::uint64_t position) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop(bool forSeek) = 0;
    virtual void Query() = 0;
    virtual void SetTempo(TempoSetting setting) = 0;
    virtual void SetLoop(const LoopSpan& loop) = 0;
    virtual void MarkLoop(LoopEnd end) = 0;

    virtual const FilePlaybackState& State() const = 0;
};

}  // namespace tonvara
