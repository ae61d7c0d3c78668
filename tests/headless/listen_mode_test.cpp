// The terminal tuner on a fixed recording instead of a microphone (the --input-file source): it
// names the recording's note without any sound server.
#include "headless/listen_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pulse_audio_device.h"

namespace tonvara {
namespace {

TEST(ListenMode, NamesTheNoteOfARecordingHeardInsteadOfTheMicrophone) {
    std::vector<std::int16_t> d4(44100);
    for (std::size_t i = 0; i < d4.size(); ++i) {
        d4[i] = static_cast<std::int16_t>(
            10000 * std::sin(2 * std::numbers::pi * 293.665 * static_cast<double>(i) / 44100));
    }
    PulseAudioDevices devices(d4);
    std::ostringstream out, err;
    ASSERT_EQ(RunListenMode(devices, 1.6, out, err), 0) << err.str();

    std::istringstream table(out.str());
    std::string line;
    std::getline(table, line);
    int rows = 0, onD4 = 0;
    while (std::getline(table, line)) {
        ++rows;
        onD4 += line.find("\t41\tD4\t") != std::string::npos ? 1 : 0;
    }
    EXPECT_GE(rows, 7) << out.str();
    EXPECT_GE(onD4, rows - 2) << out.str();
}

}  // namespace
}  // namespace tonvara
