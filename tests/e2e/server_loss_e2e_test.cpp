// A sound server that goes away while capture and playback run: the program goes on, says so
// once, and keeps what it had recorded. Starts and kills a daemon of its own, so the shared one
// of scripts/with-pulse is left alone.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "headless/listen_mode.h"
#include "platform/message_sink.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/private_server.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// Both tests start a private server, point PULSE_SERVER at it before creating the devices, and
// kill it in mid-stream. The first drives an AudioEngine and a separate output, whose notices go
// through a NoticeQueue that the test pumps by hand, so state is checked only after pumping. The
// second lets RunListenMode block the test's thread while another thread does the killing.
TEST(ServerLoss, CaptureAndPlaybackStopQuietlyAfterOneReportAndTheRecordingIsKept) {
    test::PrivateServer server;
    ASSERT_TRUE(server.Running());
    // Copied into a string because setenv may invalidate what getenv returned; an unset variable
    // becomes empty text, as a null pointer cannot initialise a std::string.
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", server.Address().c_str(), 1);

    test::RecordedMessages messages;
    NoticeQueue loop;
    PulseAudioDevices devices(messages);
    const PlayerSetup setup;
    AudioEngine engine(devices, messages, loop.Executor(), setup);
    engine.Start("no memory");
    ASSERT_TRUE(engine.Capture().IsOpen());
    const RecordingStore& store = engine.Store();

    std::array<std::int16_t, 8192> tone{};
    // Declared before the output, so these buffers outlive it.
    std::array<AudioBuffer, 2> played;
    auto output = devices.CreateOutput();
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
    // Up to 25 turns of 20 ms, about half a second, for the loss to be noticed and reported.
    for (int i = 0; i < 25; ++i) {
        loop.RunOne(20ms);
    }
    // Counted after the pumping, so blocks still queued at the kill are included and the later
    // comparison isolates what stopping does.
    const int kept = store.Count();

    EXPECT_EQ(messages.errors,
              (std::vector<std::string>{"Error = 0x0000000d, : The connection to the sound server "
                                        "was lost."}));
    EXPECT_GE(kept, 2);
    EXPECT_EQ(output->Write(played[0]).code, DeviceError::ServerLost);
    engine.Stop();
    output->Close();
    // Runs whatever Stop and Close queued, so that a late block or a second message would show in
    // the checks below.
    loop.RunPending();
    EXPECT_TRUE(played[0].IsDone());
    EXPECT_TRUE(played[1].IsDone());
    EXPECT_EQ(store.Count(), kept);
    EXPECT_EQ(messages.errors.size(), 1u);

    setenv("PULSE_SERVER", saved.c_str(), 1);
}

TEST(ServerLoss, ListenEndsWithItsOneLineAndStatus1) {
    test::PrivateServer server;
    ASSERT_TRUE(server.Running());
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", server.Address().c_str(), 1);

    std::ostringstream out, err;
    StreamMessageSink errors(err);
    PulseAudioDevices devices(errors);
    std::thread killer([&server] {
        std::this_thread::sleep_for(1500ms);
        server.Kill();
    });
    const auto started = std::chrono::steady_clock::now();
    const int status = RunListenMode(devices, "", 30.0, out, err);
    const auto took = std::chrono::steady_clock::now() - started;
    // Joined before the server leaves scope, since the thread uses it by reference, and a joinable
    // std::thread would terminate the program when destroyed.
    killer.join();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(),
              "tonvara: Error = 0x0000000d, : The connection to the sound server was lost.\n");
    // Well short of the 30 seconds asked for, so the loss must have ended the run.
    EXPECT_LT(took, 5s);
    EXPECT_EQ(out.str().substr(0, 5), "block");
    setenv("PULSE_SERVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace tonvara
