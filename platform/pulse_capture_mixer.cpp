/*
 * Lists the capture sources of a PulseAudio server and reads and sets their volume by turning the
 * library's asynchronous requests into blocking calls. A public method gets a live connection from
 * Server, takes its lock, puts a SourceQuery on its stack and starts a request. Finish then waits
 * while callbacks on the server thread fill in the query and signal. The lock has to be held from
 * the request until Finish returns, and the query has to live as long.
 */
#include "platform/pulse_capture_mixer.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/pulse_audio_device.h"
#include "platform/pulse_connection.h"

namespace tonvara {
namespace {

// Runs one server request to its end, lock held. False if the request could not be made or
// the server did not finish it in time.
bool Finish(PulseConnection& server, pa_operation* operation) {
    // Null means the request was never sent, so there is nothing to wait for or release.
    if (!operation) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kServerConnectTimeout;
    // A state other than running ends the wait, also when a broken connection cancelled the
    // operation. True alone therefore does not prove that an answer came; the query's found flag
    // tells that.
    const bool done = server.WaitUntil(
        [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
        deadline);
    if (!done) {
        // The callback writes through a pointer to the caller's stack, so a late reply must not
        // arrive once this function has returned.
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

// Runs on the server thread. A source comes with eol 0; the end of the list or an error comes with
// a nonzero eol and no data, so an unknown id leaves found false.
void OnSourceInfo(pa_context*, const pa_source_info* info, int eol, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    if (eol == 0 && info) {
        query->found = true;
        query->each(*info);
    }
    query->server->Signal();
}

void OnSuccess(pa_context*, int success, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    query->found = success != 0;
    query->server->Signal();
}

}  // namespace

std::uint32_t LevelToServerVolume(std::uint32_t level) {
    // The product needs 64 bits, and adding half the divisor rounds to nearest. With full level
    // 65535, level 32768 gives 32769 here, and ServerVolumeToLevel turns 32769 back into 32768.
    const std::uint64_t volume =
        (static_cast<std::uint64_t>(level) * PA_VOLUME_NORM + kFullRecordingLevel / 2) /
        kFullRecordingLevel;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(volume, PA_VOLUME_MAX));
}

std::uint32_t ServerVolumeToLevel(std::uint32_t volume) {
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(volume) * kFullRecordingLevel + PA_VOLUME_NORM / 2) /
        PA_VOLUME_NORM);
}

// Both are defined here because the header merely declares PulseConnection, and unique_ptr needs
// the complete type to delete it.
PulseCaptureMixer::PulseCaptureMixer() = default;
PulseCaptureMixer::~PulseCaptureMixer() = default;

PulseConnection* PulseCaptureMixer::Server() {
    // A failed context never becomes ready again, so a connection in another state is replaced by
    // a new one instead of being reused.
    if (server_ && pa_context_get_state(server_->Context()) == PA_CONTEXT_READY) {
        return server_.get();
    }
    server_ = std::make_unique<PulseConnection>();
    if (!server_->Connect("Tonvara recording level", kServerConnectTimeout, {}).ok()) {
        server_.reset();
    }
    return server_.get();
}

std::vector<CaptureSource> PulseCaptureMixer::Sources() {
    std::vector<CaptureSource> sources;
    PulseConnection* server = Server();
    if (!server) {
        return sources;
    }
    PulseConnection::Lock lock(*server);
    SourceQuery query{
        server, [&sources](const pa_source_info& info) {
            // A monitor source plays back what an output is playing; it is no recording device and
            // stays off the list.
            if (info.monitor_of_sink != PA_INVALID_INDEX) {
                return;
            }
            sources.push_back({info.name ? info.name : "",
                               info.description ? info.description : info.name, info.index});
        }};
    Finish(*server, pa_context_get_source_info_list(server->Context(), &OnSourceInfo, &query));
    return sources;
}

std::optional<std::uint32_t> PulseCaptureMixer::Volume(std::uint32_t id) {
    PulseConnection* server = Server();
    if (!server) {
        return std::nullopt;
    }
    PulseConnection::Lock lock(*server);
    std::uint32_t volume = 0;
    // Channels may differ in volume; the loudest one stands for the source.
    SourceQuery query{
        server, [&volume](const pa_source_info& info) { volume = pa_cvolume_max(&info.volume); }};
    if (!Finish(*server, pa_context_get_source_info_by_index(server->Context(), id, &OnSourceInfo,
                                                             &query)) ||
        !query.found) {
        return std::nullopt;
    }
    return ServerVolumeToLevel(volume);
}

bool PulseCaptureMixer::SetVolume(std::uint32_t id, std::uint32_t level) {
    PulseConnection* server = Server();
    if (!server) {
        return false;
    }
    PulseConnection::Lock lock(*server);
    // The server wants a volume per channel, so a first query learns the channel count and the
    // level is then applied to all channels alike, which evens out any balance between them.
    std::uint8_t channels = 0;
    SourceQuery info{server,
                     [&channels](const pa_source_info& i) { channels = i.channel_map.channels; }};
    if (!Finish(*server,
                pa_context_get_source_info_by_index(server->Context(), id, &OnSourceInfo, &info)) ||
        !info.found) {
        return false;
    }
    pa_cvolume volume;
    pa_cvolume_set(&volume, channels, LevelToServerVolume(level));
    // OnSuccess does not call the function in the query, so it can stay empty.
    SourceQuery set{server, {}};
    Finish(*server,
           pa_context_set_source_volume_by_index(server->Context(), id, &volume, &OnSuccess, &set));
    return true;
}

}  // namespace tonvara
