/*
 * Lists the sound server's real inputs and reads or sets their volumes, turning the server's
 * asynchronous requests into blocking calls. Each call gets a ready connection from Server, takes
 * its lock, starts a request and waits in Finish, while a callback copies the reply into a query
 * struct on the caller's stack and signals the waiter. The connection is kept between calls and
 * replaced once it is no longer ready.
 */
#include "platform/mic_volume.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include "platform/pulse_audio_device.h"
#include "platform/pulse_connection.h"

namespace tonvara {
namespace {

// Runs one server request to its end, lock held. False if the request could not be made or
// the server did not finish it in time.
bool Finish(PulseConnection& server, pa_operation* operation) {
    if (!operation) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kServerConnectTimeout;
    const bool done = server.WaitUntil(
        [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
        deadline);
    // The callback's userdata is a struct on the caller's stack, so a request that timed out must
    // be cancelled before the caller returns; otherwise a late reply would write to dead memory.
    if (!done) {
        pa_operation_cancel(operation);
    }
    pa_operation_unref(operation);
    return done;
}

struct SourceQuery {
    PulseConnection* server;
    std::function<void(const pa_source_info&)> each;
    bool found = false;
};

// The server library calls this once per source with eol 0, then a last time with eol nonzero and
// no info. An unknown index gives just that last call, so found stays false.
void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    if (eol == 0 && info) {
        query->found = true;
        query->each(*info);
    }
    query->server->Signal();
}

struct ServerQuery {
    PulseConnection* server;
    std::string defaultSource;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* userdata) {
    auto* query = static_cast<ServerQuery*>(userdata);
    if (info && info->default_source_name) {
        query->defaultSource = info->default_source_name;
    }
    query->server->Signal();
}

void OnSuccess(pa_context*, int success, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    query->found = success != 0;
    query->server->Signal();
}

}  // namespace

// Adding half the divisor rounds to nearest: 43690 becomes 43691, which ServerVolumeToLevel turns
// back into 43690. The 64-bit product keeps large levels from wrapping before the cap.
std::uint32_t LevelToServerVolume(std::uint32_t level) {
    const std::uint64_t volume =
        (static_cast<std::uint64_t>(level) * PA_VOLUME_NORM + kFullRecordingLevel / 2) /
        kFullRecordingLevel;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(volume, PA_VOLUME_MAX));
}

// Not capped: a source amplified to twice PA_VOLUME_NORM reads as 131070, above full scale.
std::uint32_t ServerVolumeToLevel(std::uint32_t volume) {
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(volume) * kFullRecordingLevel + PA_VOLUME_NORM / 2) /
        PA_VOLUME_NORM);
}

MicVolume::MicVolume() = default;
MicVolume::~MicVolume() = default;

// May block for up to kServerConnectTimeout while connecting. After a failure server_ is empty, so
// the next call tries afresh.
PulseConnection* MicVolume::Server() {
    if (server_ && pa_context_get_state(server_->Context()) == PA_CONTEXT_READY) {
        return server_.get();
    }
    server_ = std::make_unique<PulseConnection>();
    if (!server_->Connect("Tonvara recording level", kServerConnectTimeout, {}).ok()) {
        server_.reset();
    }
    return server_.get();
}

bool MicVolume::EnumerateCaptureMixers() {
    PulseConnection* server = Server();
    if (!server) {
        return true;
    }
    PulseConnection::Lock lock(*server);
    SourceQuery query{server, [this](const pa_source_info& info) {
                          // Monitors only echo what an output plays; they are no recording input.
                          if (info.monitor_of_sink != PA_INVALID_INDEX) {
                              return;
                          }
                          // The three lists grow together, so one index means the same source in
                          // each. A second enumeration appends the sources again.
                          names_.emplace_back(info.description ? info.description : info.name);
                          ids_.push_back(info.index);
                          sourceNames_.emplace_back(info.name);
                      }};
    Finish(*server, pa_context_get_source_info_list(server->Context(), &OnSourceInfo, &query));
    return true;
}

std::string MicVolume::DefaultSourceName() {
    PulseConnection* server = Server();
    if (!server) {
        return {};
    }
    PulseConnection::Lock lock(*server);
    ServerQuery query{server, {}};
    Finish(*server, pa_context_get_server_info(server->Context(), &OnServerInfo, &query));
    return query.defaultSource;
}

// Level and maximum are reset before anything can fail, so callers that give up leave 0 and full
// scale behind. The lock is released on return.
bool MicVolume::QuerySource(std::uint32_t device, std::function<void(const pa_source_info&)> each) {
    level_ = 0;
    maximum_ = kFullRecordingLevel;
    PulseConnection* server = Server();
    if (!server) {
        return false;
    }
    PulseConnection::Lock lock(*server);
    SourceQuery query{server, std::move(each)};
    // A finished request is not enough: one for a source that is gone also finishes, but without
    // calling `each`.
    return Finish(*server, pa_context_get_source_info_by_index(server->Context(), device,
                                                               &OnSourceInfo, &query)) &&
           query.found;
}

bool MicVolume::ReadRecordingLevel() {
    std::uint32_t volume = 0;
    if (!QuerySource(current_, [&volume](const pa_source_info& info) {
            volume = pa_cvolume_max(&info.volume);
        })) {
        return false;
    }
    level_ = ServerVolumeToLevel(volume);
    return true;
}

bool MicVolume::SetRecordingLevel(std::uint32_t value, std::uint32_t device) {
    std::uint8_t channels = 0;
    // The volume written must have as many channels as the source, so the count is asked for
    // first. This also shows whether the device exists.
    if (!QuerySource(device,
                     [&channels](const pa_source_info& i) { channels = i.channel_map.channels; })) {
        return false;
    }
    PulseConnection::Lock lock(*server_);
    pa_cvolume volume;
    pa_cvolume_set(&volume, channels, LevelToServerVolume(value));
    SourceQuery set{server_.get(), {}};
    // A refused write is not reported, like any other failure of the write itself.
    Finish(*server_, pa_context_set_source_volume_by_index(server_->Context(), device, &volume,
                                                           &OnSuccess, &set));
    return true;
}

}  // namespace tonvara
