// The terminal tuner against the private sound server of scripts/with-pulse: a tone played into
// the default sink reaches intake through the default source and the analysis names its note.
#include "headless/listen_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pulse_audio_device.h"
#include "tests/e2e/tone_in_sink.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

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

// The default source, the test server's source by name, the sink's monitor (captured, though
// no list of capture sources names it: it was once said to give way to the default), and a
// name no source has, which is said, its escape codes escaped, and gives way to the default
// source.
constexpr const char* kUnplugged = "un\x1b[2Jplugged";

class ListenMode : public ::testing::TestWithParam<const char*> {};

TEST_P(ListenMode, NamesTheNoteOfAToneHeardThroughTheSource) {
    const std::string source = GetParam();
    ToneInSink tone(440.0);
    test::RecordedMessages messages;
    PulseAudioDevices devices(messages);
    std::ostringstream out, err;
    ASSERT_TRUE(tone.Opened());
    ASSERT_EQ(RunListenMode(devices, source, 3.0, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), source == kUnplugged ? "No capture source is named \"un\\x1b[2Jplugged\"; "
                                                "listening to the default source.\n"
                                              : "");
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

INSTANTIATE_TEST_SUITE_P(Sources, ListenMode,
                         ::testing::Values("", "vmic", "tsink.monitor", kUnplugged));

TEST(ListenModeWithoutServer, PrintsTheDeviceErrorAndFails) {
    test::RecordedMessages messages;
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/socket", 1);
    PulseAudioDevices devices(messages);
    std::ostringstream out, err;
    const int status = RunListenMode(devices, "", 3.0, out, err);
    setenv("PULSE_SERVER", saved.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("Error = 0x00000006, : The sound server cannot be reached."),
              std::string::npos)
        << err.str();
}

}  // namespace
}  // namespace tonvara
