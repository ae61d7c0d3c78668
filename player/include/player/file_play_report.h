#pragma once
// What the playback thread tells the player window, and the channel it tells it through.
// Plain C++.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "player/damaged_stretches.h"

namespace tonvara {

struct FilePlayReport {
    enum class Kind {
        kLoadFailed,       // a reader refused the file; message says why (one report per reader)
        kLoaded,           // a file has been loaded; length is its clip's length
        kOpened,           // an open request has been handled, loaded or not
        kPosition,         // the playing position: 0 at the end of playback, else a query's answer
        kDamaged,          // the loaded clip passes over damage in the file; damage says where
        kLoopStartMarked,  // the playing position when A was asked for
        kLoopEndMarked,    // the playing position when B was asked for
    };
    Kind kind = Kind::kOpened;
    std::uint64_t position = 0;  // bytes into the clip
    std::uint64_t length = 0;    // the clip's length in bytes
    std::string message;
    DamageReport damage = {};
};

// The window hands one of these with every open request, and closes it before it goes away:
// a closed channel drops every report, so none reaches a window that no longer exists.
class PlayerReportChannel {
  public:
    // `deliver` posts the report to the window's thread; it must not wait for the window.
    using Deliver = std::function<void(FilePlayReport)>;
    explicit PlayerReportChannel(Deliver deliver) : deliver_(std::move(deliver)) {}

    // Playback thread.
    void Report(FilePlayReport report) {
        std::lock_guard lock(mutex_);
        if (deliver_) {
            deliver_(std::move(report));
        }
    }
    // Window's thread. Once it returns, no report is delivered any more.
    void Close() {
        std::lock_guard lock(mutex_);
        deliver_ = nullptr;
    }

  private:
    std::mutex mutex_;
    Deliver deliver_;
};

}  // namespace tonvara
