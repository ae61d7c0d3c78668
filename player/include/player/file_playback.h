#pragma once
// The player's playback: what the playback thread does with each request. It loads a file
// (player/audio_file_loader.h), plays its clip on the default output in the clip's own format,
// reports to the player window, and cuts the 8192-sample analysis snippet at the playing
// position into the file player's feed, which intake analyses instead of the microphone while
// the feed is active.
//
// The sound goes to the device in six queued chunks of 50 ms, each refilled as it comes back
// (player/playback_render.h): at the file's own tempo they hold the clip's bytes unchanged; at
// another tempo or transposition, SoundTouch's sound, and a change while playing is heard once
// the chunks queued before it have played. The position reported is in the file's own time; the
// snippet is cut from the sound given to the device, so the tuner reads what is heard (the
// transposed pitch of a transposed file).
//
// Every call, the device's completion notice included, runs on one thread (the playback
// thread; a test's thread in tests). The state in FilePlaybackState may be read from any.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/file_player_feed.h"
#include "platform/audio_device.h"
#include "player/audio_file_loader.h"
#include "player/file_play_report.h"
#include "player/loop_span.h"
#include "player/pcm_clip.h"
#include "player/playback_render.h"
#include "player/tempo_setting.h"

namespace tonvara {

// What the window reads while the thread runs, without a lock.
struct FilePlaybackState {
    std::atomic<LoadedKind> kind{LoadedKind::kNone};
    std::atomic<bool> playing{false};  // the device is open and the clip written; also paused
    std::atomic<bool> paused{false};
    std::atomic<std::uint32_t> samplesPerSec{0};
    std::atomic<std::uint16_t> blockAlign{0};

    bool HasFile() const { return kind.load() != LoadedKind::kNone; }
};

class FilePlayback {
  public:
    // `post` is where device notices go: the loop of the thread that makes every call here.
    FilePlayback(AudioDeviceFactory& devices, FilePlayerFeed& feed, FilePlaybackState& state,
                 NoticeExecutor post);
    ~FilePlayback();
    FilePlayback(const FilePlayback&) = delete;
    FilePlayback& operator=(const FilePlayback&) = delete;

    // Stops, drops the clip and loads `path`; reports to `reports` from now on. Never plays.
    void Open(const std::string& path, std::shared_ptr<PlayerReportChannel> reports);
    // Plays from byte `position` (down to a frame and 4-byte boundary); nothing while playing
    // or paused. A device that refuses the clip's format leaves it stopped, silently.
    void Play(std::uint64_t position);
    void Pause();
    void Resume();
    // Stops; a stop for a seek swallows the report the returning buffer would make.
    void Stop(bool forSeek);
    // Reports the playing position and cuts the snippet there.
    void Query();
    // Cuts the snippet at the playing position, without a report.
    void CutSnippet();
    // The tempo and transposition from now on, also for the next play; while playing, heard
    // after what is queued already, crossfaded.
    void SetTempo(TempoSetting setting);
    // The A–B loop (player/clip_tape.h), in frames of the clip loaded, from the sound made next
    // on; opening a file forgets it.
    void SetLoop(const LoopSpan& loop);
    // Reports the playing position now (a loop-start or loop-end mark), for the window to set
    // A or B where it was asked.
    void MarkLoop(LoopEnd end);
    // Called about once a second. A stream whose server went away is dropped without a report
    // (the window keeps its position, the tuner goes back to the microphone), and each call
    // tries to play on from where it was, paused if it was paused, until the server takes it.
    void KeepConnected();
    bool AwaitingServer() const { return awaitingServer_; }
    // The thread's end: stops and frees the clip.
    void End();

  private:
    // Six chunks of 50 ms: the sound given runs at least 250 ms ahead of the sound heard, more
    // than the snippet's 186 ms from the playing position.
    static constexpr std::size_t kChunks = 6;

    // The device's notice for chunk `index` of stream `stream`: refills it, or once every
    // chunk is back, ends the playing as the clip's end (or a stop) does.
    void OnChunkDone(std::uint64_t stream, std::size_t index);
    // Every chunk of the stream has come back, played out or reset.
    void OnBufferDone();
    void PlayFrom(std::uint64_t position, int passesDone);
    void StopPlaying();
    // Opens an output and writes the first chunks from startOffset_; false if the device refuses.
    bool StartOutput(int passesDone);
    // Renders chunk `index` and queues it; false when there is nothing more to play.
    bool QueueChunk(std::size_t index);
    void Report(FilePlayReport report);
    std::uint64_t PlayingPosition() const;
    void PublishClipFormat();

    AudioDeviceFactory& devices_;
    FilePlayerFeed& feed_;
    FilePlaybackState& state_;
    NoticeExecutor post_;
    std::shared_ptr<PlayerReportChannel> reports_;
    PcmClip clip_;
    std::unique_ptr<AudioOutput> output_;
    std::optional<PlaybackRender> render_;  // for the clip loaded
    TempoSetting tempo_;
    LoopSpan loop_;
    std::array<AudioBuffer, kChunks> chunks_;
    std::array<std::vector<std::uint8_t>, kChunks> chunkBytes_;
    std::size_t queued_ = 0;         // chunks of the current stream not back yet
    std::uint64_t startOffset_ = 0;  // where in the clip the current playing began
    bool stopRequested_ = false;
    // Each opened stream's number: a notice from a stream dropped since is not ours any more.
    std::uint64_t stream_ = 0;
    bool awaitingServer_ = false;
    std::uint64_t resumeAt_ = 0;  // while awaiting the server: where to play on
    int resumePasses_ = 0;        // and how many passes of the loop were heard
    bool resumePaused_ = false;
};

}  // namespace tonvara
