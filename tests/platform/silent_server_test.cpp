// A sound server that accepts the connection but never answers: opening gives up in bounded
// time with a clear error instead of hanging the program's start.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/mic_volume.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// A listening unix socket that nobody ever reads, named by PULSE_SERVER while it lives.
class SilentServer {
  public:
    // Listening without ever calling accept is enough: the kernel completes a client's connect
    // from the backlog, and the client then waits for an answer that never comes.
    SilentServer() : path_(testing::TempDir() + "tonvara-silent-" + std::to_string(getpid())) {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        // bind fails on a path that already exists, so a socket file left there goes first.
        unlink(path_.c_str());
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 8);
        const char* old = std::getenv("PULSE_SERVER");
        // Copied before setenv, which may invalidate the pointer getenv returned. hadServer_ keeps
        // a variable that was unset apart from one that was set but empty.
        saved_ = old ? old : "";
        hadServer_ = old != nullptr;
        setenv("PULSE_SERVER", ("unix:" + path_).c_str(), 1);
    }
    ~SilentServer() {
        if (hadServer_) {
            setenv("PULSE_SERVER", saved_.c_str(), 1);
        } else {
            unsetenv("PULSE_SERVER");
        }
        close(fd_);
        unlink(path_.c_str());
    }

  private:
    std::string path_, saved_;
    bool hadServer_ = false;
    int fd_ = -1;
};

TEST(SilentServer, OpeningGivesUpAfterTheConnectTimeout) {
    test::RecordedMessages messages;
    // Has to exist before the devices are used, since its constructor points PULSE_SERVER at the
    // silent socket.
    SilentServer server;
    NoticeQueue loop;
    auto input = PulseAudioDevices(messages).CreateInput();
    const auto before = std::chrono::steady_clock::now();
    const AudioStatus status = input->Open(kAnalysisFormat, loop.Executor(), {});
    const auto took = std::chrono::steady_clock::now() - before;

    EXPECT_EQ(status.code, DeviceError::Timeout);
    EXPECT_EQ(FormatDeviceError(status),
              "Error = 0x00000009, : The sound server did not answer in time.");
    EXPECT_FALSE(input->IsOpen());
    // The lower bound shows that the open really waited for the server and did not fail at once,
    // for instance on a refused connection.
    EXPECT_GE(took, kServerConnectTimeout - 100ms);
    EXPECT_LT(took, kServerConnectTimeout + 2s);

    const std::unique_ptr<CaptureMixer> mixer = PulseAudioDevices(messages).CreateMixer();
    CaptureMixer& mic = *mixer;
    // The silent server is still in place here, so the mixer too must report failure rather than a
    // level.
    EXPECT_FALSE(mic.ReadRecordingLevel());
}

}  // namespace
}  // namespace tonvara
