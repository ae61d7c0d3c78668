// The terminal tuner against the private sound server of scripts/with-pulse: a tone played into
// the default sink reaches intake through the default source and the analysis names its note.
#include "audio/listen_mode.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// Plays a sine into the default sink on a thread of its own until destroyed.
class ToneInSink {
  public:
    explicit ToneInSink(double hz) : hz_(hz), thread_([this] { Run(); }) {}
    ~ToneInSink() {
        stop_ = true;
        thread_.join();
    }

  private:
    void Fill(int i) {
        for (auto& s : blocks_[i]) {
            s = static_cast<std::int16_t>(
                12000 * std::sin(2 * std::numbers::pi * hz_ * static_cast<double>(n_++) / 44100));
        }
    }
    void Run() {
        NoticeQueue loop;
        std::array<AudioBuffer, 2> headers;
        auto output = ServerAudioDevices().CreateOutput();
        const AudioStatus opened =
            output->Open(kAnalysisFormat, loop.Executor(), [&](AudioBuffer& done) {
                const int i = &done == &headers[0] ? 0 : 1;
                Fill(i);
                output->Write(done);
            });
        ASSERT_TRUE(opened.ok()) << opened.text;
        for (int i = 0; i < 2; ++i) {
            headers[i].data = reinterpret_cast<std::uint8_t*>(blocks_[i].data());
            headers[i].length = sizeof blocks_[i];
            Fill(i);
            output->Write(headers[i]);
        }
        while (!stop_) {
            loop.RunOne(20ms);
        }
        output->Close();
        loop.RunPending();  // notices of the reset; writes to the closed device are refused
    }

    double hz_;
    std::atomic<bool> stop_{false};
    std::array<std::array<std::int16_t, 8192>, 2> blocks_{};
    std::int64_t n_ = 0;
    std::thread thread_;
};

struct Row {
    int note = 0;
    std::string name;
    double cents = 0;
};

std::vector<Row> Rows(const std::string& table) {
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "block\ttime\tf0_hz\tnote\tname\tcents");
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string block, time, f0;
        Row row;
        fields >> block >> time >> f0 >> row.note >> row.name >> row.cents;
        rows.push_back(row);
    }
    return rows;
}

TEST(ListenMode, NamesTheNoteOfAToneHeardThroughTheDefaultSource) {
    ToneInSink tone(440.0);
    std::ostringstream out, err;
    ASSERT_EQ(RunListenMode(3.0, out, err), 0) << err.str();
    const auto rows = Rows(out.str());
    // 3 s hold about 16 blocks of 185.8 ms.
    ASSERT_GE(rows.size(), 12u) << out.str();
    int onA4 = 0;
    for (std::size_t i = 3; i < rows.size(); ++i) {
        if (rows[i].note == 48 && rows[i].name == "A4" && std::abs(rows[i].cents) < 5) {
            ++onA4;
        }
    }
    EXPECT_GE(onA4, static_cast<int>(rows.size()) - 5) << out.str();
}

TEST(ListenMode, UnreachableServerPrintsTheDeviceErrorAndFails) {
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/socket", 1);
    std::ostringstream out, err;
    const int status = RunListenMode(3.0, out, err);
    setenv("PULSE_SERVER", saved.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("Error = 0x00000006, : The sound server cannot be reached."),
              std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace tonvara
