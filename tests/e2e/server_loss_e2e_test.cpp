// A sound server that goes away while capture and playback run: the program goes on, says so
// once, and keeps what it had recorded. Starts and kills a daemon of its own, so the shared one
// of scripts/with-pulse is left alone.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "platform/message_sink.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// A daemon on its own socket with a null sink whose monitor is the default source.
class DoomedServer {
  public:
    DoomedServer() {
        char pattern[] = "/tmp/tonvara-doomed.XXXXXX";
        dir_ = mkdtemp(pattern);
        const std::string env =
            "XDG_RUNTIME_DIR=" + dir_ + " PULSE_RUNTIME_PATH=" + dir_ + "/pulse ";
        server_ = "unix:" + dir_ + "/native";
        std::system((env +
                     "pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit "
                     "--use-pid-file=yes --log-target=file:" +
                     dir_ +
                     "/log "
                     "-L 'module-native-protocol-unix auth-anonymous=1 socket=" +
                     dir_ +
                     "/native' -L 'module-null-sink sink_name=s2' "
                     "-L 'module-remap-source master=s2.monitor source_name=m2' 2>/dev/null")
                        .c_str());
        std::system(("for i in $(seq 100); do pactl -s " + server_ +
                     " info >/dev/null 2>&1 && break; sleep 0.05; done; pactl -s " + server_ +
                     " set-default-source m2")
                        .c_str());
        std::ifstream pidFile(dir_ + "/pulse/pid");
        pidFile >> pid_;
    }
    ~DoomedServer() {
        Kill();
        std::system(("rm -rf " + dir_).c_str());
    }
    void Kill() {
        if (!pid_.empty()) {
            std::system(("kill -9 " + pid_).c_str());
            pid_.clear();
        }
    }
    const std::string& Address() const { return server_; }
    bool Started() const { return !pid_.empty(); }

  private:
    std::string dir_, server_, pid_;
};

TEST(ServerLoss, CaptureAndPlaybackStopQuietlyAfterOneReportAndTheRecordingIsKept) {
    DoomedServer server;
    ASSERT_TRUE(server.Started());
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", server.Address().c_str(), 1);

    test::RecordedMessages messages;
    InstallMessageSink(&messages);
    NoticeQueue loop;
    PulseAudioDevices devices;
    AudioEngine engine(devices, loop.Executor());
    engine.Start("no memory");
    ASSERT_TRUE(engine.Capture().IsOpen());
    const RecordingStore& store = engine.Store();

    std::array<std::int16_t, 8192> tone{};
    std::array<AudioBuffer, 2> played;
    auto output = PulseAudioDevices().CreateOutput();
    ASSERT_TRUE(output->Open(kAnalysisFormat, loop.Executor(), {}).ok());
    for (auto& header : played) {
        header.data = reinterpret_cast<std::uint8_t*>(tone.data());
        header.length = sizeof tone;
        output->Write(header);
    }

    // Let some blocks arrive (an idle null sink's monitor may start late).
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (store.Count() < 2 && std::chrono::steady_clock::now() < until) {
        loop.RunOne(20ms);
    }
    ASSERT_GE(store.Count(), 2);
    server.Kill();
    for (int i = 0; i < 25; ++i) {
        loop.RunOne(20ms);
    }
    const int kept = store.Count();

    EXPECT_EQ(messages.errors,
              (std::vector<std::string>{"Error = 0x0000000d, : The connection to the sound server "
                                        "was lost."}));
    EXPECT_GE(kept, 2);
    EXPECT_EQ(output->Write(played[0]).code, kAudioErrorServerLost);
    engine.Stop();
    output->Close();
    loop.RunPending();
    EXPECT_TRUE(played[0].IsDone());
    EXPECT_TRUE(played[1].IsDone());
    EXPECT_EQ(store.Count(), kept);
    EXPECT_EQ(messages.errors.size(), 1u);

    InstallMessageSink(nullptr);
    setenv("PULSE_SERVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace tonvara
