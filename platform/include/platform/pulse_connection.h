#pragma once
// One connection to the sound server with its own server thread (a libpulse threaded main
// loop). Each device owns one, so devices never wait on each other. Internal to the platform
// library.

#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>

#include "platform/audio_device.h"

namespace tonvara {

class PulseConnection {
  public:
    PulseConnection() = default;
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects to the server named by the environment, never spawning one, and gives up after
    // `timeout`. `onLost` runs on the server thread, lock held, if the connection breaks later.
    // Owner's thread.
    AudioStatus Connect(const char* clientName, std::chrono::milliseconds timeout,
                        std::function<void()> onLost);

    pa_context* Context() const { return context_; }
    pa_threaded_mainloop* Loop() const { return loop_; }

    // Waits, lock held, until `ready` returns true or the deadline passes. Callbacks that change
    // what `ready` looks at must call Signal(). False on timeout.
    bool WaitUntil(const std::function<bool()>& ready,
                   std::chrono::steady_clock::time_point deadline);
    void Signal() { pa_threaded_mainloop_signal(loop_, 0); }

    // The server's text for the context's last error.
    std::string LastErrorText() const;

    // Holds the server thread's lock; recursive, so callbacks may use it too.
    class Lock {
      public:
        explicit Lock(const PulseConnection& c) : loop_(c.loop_) {
            pa_threaded_mainloop_lock(loop_);
        }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* loop_;
    };

  private:
    static void OnContextState(pa_context* context, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool wasReady_ = false;
    std::function<void()> onLost_;
};

}  // namespace tonvara
