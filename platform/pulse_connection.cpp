/*
 * Holds one connection to the sound server and the library thread that runs it. Connect builds the
 * loop and context, starts the thread, then takes the lock and blocks in WaitUntil while
 * OnContextState, called on that thread, signals state changes. Once the context has been ready, a
 * final state counts as a loss and goes to onLost_. Whatever a failed Connect leaves behind is
 * released by the destructor.
 */
#include "platform/pulse_connection.h"

#include <utility>

namespace tonvara {
namespace {

bool IsFinal(pa_context_state_t state) {
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

void WakeAtDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

PulseConnection::~PulseConnection() {
    if (!loop_) {
        return;
    }
    {
        // The state callback is detached first, so our own disconnect is not taken for a loss. The
        // block gives up the lock before pa_threaded_mainloop_stop, which waits for the server
        // thread and would deadlock with the lock still held.
        Lock lock(*this);
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

AudioStatus PulseConnection::Connect(const char* clientName, std::chrono::milliseconds timeout,
                                     std::function<void()> onLost) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    onLost_ = std::move(onLost);
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) {
        return AudioStatus::Error(DeviceError::Failed, "no memory for the server thread");
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), clientName);
    if (!context_) {
        return AudioStatus::Error(DeviceError::Failed, "no memory for the connection");
    }
    pa_context_set_state_callback(context_, &PulseConnection::OnContextState, this);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        return AudioStatus::Error(DeviceError::Failed, "the server thread did not start");
    }

    Lock lock(*this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return AudioStatus::Error(DeviceError::NoServer, LastErrorText());
    }
    // Final states end the wait too, so a refused connection returns NoServer at once instead of
    // using up the timeout.
    const bool settled = WaitUntil(
        [this] {
            const auto state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || IsFinal(state);
        },
        deadline);
    if (!settled) {
        return AudioStatus::Error(DeviceError::Timeout);
    }
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
        return AudioStatus::Error(DeviceError::NoServer, LastErrorText());
    }
    wasReady_ = true;
    return AudioStatus::Ok();
}

// Call with the lock held: pa_threaded_mainloop_wait gives it up while sleeping, which lets the
// server thread change what ready() looks at. A wake-up proves nothing by itself, so ready() is
// asked again after each one. A deadline already past still gets one look.
bool PulseConnection::WaitUntil(const std::function<bool()>& ready,
                                std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return ready();
    }
    // A timer on the server thread wakes the wait at the deadline, since the loop's wait has
    // no timeout of its own.
    pa_time_event* alarm = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(left.count()), &WakeAtDeadline, loop_);
    bool ok = ready();
    while (!ok && std::chrono::steady_clock::now() < deadline) {
        pa_threaded_mainloop_wait(loop_);
        ok = ready();
    }
    if (alarm) {
        pa_threaded_mainloop_get_api(loop_)->time_free(alarm);
    }
    return ok;
}

std::string PulseConnection::LastErrorText() const {
    return pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_UNKNOWN);
}

void PulseConnection::OnContextState(pa_context* context, void* self) {
    auto* connection = static_cast<PulseConnection*>(self);
    // wasReady_ is still false during Connect, so a failure there is only Connect's result.
    // Clearing it before the call keeps a second final state from being reported.
    if (connection->wasReady_ && IsFinal(pa_context_get_state(context)) && connection->onLost_) {
        connection->wasReady_ = false;
        connection->onLost_();
    }
    connection->Signal();
}

}  // namespace tonvara
