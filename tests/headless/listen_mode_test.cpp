// The terminal tuner on a fixed recording instead of a microphone (the --input-file source): it
// names the recording's note without any sound server.
#include "headless/listen_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/pulse_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

// The note and its cents against the reference asked for: D4 of A4 = 440 Hz is in tune there,
// and 7.85 cents flat of the D4 of A4 = 442 Hz.
TEST(ListenMode, NamesTheNoteOfARecordingHeardInsteadOfTheMicrophone) {
    test::RecordedMessages messages;
    const std::vector<std::int16_t> d4 = test::SineSamples(293.665, 44100, 10000);
    for (const auto& [a4, cents] : {std::pair{440.0, 0.0}, std::pair{442.0, -7.85}}) {
        PulseAudioDevices devices(messages, {}, d4);
        std::ostringstream out, err;
        ASSERT_EQ(RunListenMode(devices, "", 1.6, out, err, {.freqOfA4 = a4}), 0) << err.str();

        std::istringstream table(out.str());
        std::string line;
        std::getline(table, line);
        int rows = 0;
        std::vector<double> onD4;
        while (std::getline(table, line)) {
            ++rows;
            if (line.find("\t41\tD4\t") != std::string::npos)
                onD4.push_back(std::stod(line.substr(line.rfind('\t') + 1)));
        }
        EXPECT_GE(rows, 7) << out.str();
        ASSERT_GE(static_cast<int>(onD4.size()), rows - 2) << out.str();
        std::sort(onD4.begin(), onD4.end());
        EXPECT_NEAR(onD4[onD4.size() / 2], cents, 1.0) << a4 << " Hz\n" << out.str();
    }
}

// The precision analysis prints every pass: a line per captured fragment once a window is
// whole, each timed at its window's start, as often as the window reads.
TEST(ListenMode, PrecisionPrintsALineForEveryFragment) {
    test::RecordedMessages messages;
    const std::vector<std::int16_t> d4 = test::SineSamples(293.665, 44100, 10000);
    PulseAudioDevices devices(messages, {}, d4);
    std::ostringstream out, err;
    ASSERT_EQ(RunListenMode(devices, "", 1.6, out, err, {.mode = AnalysisMode::Precision}), 0)
        << err.str();
    std::istringstream table(out.str());
    std::string line;
    std::getline(table, line);
    std::vector<double> times;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        int number = 0;
        double time = 0.0;
        fields >> number >> time;
        EXPECT_EQ(number, static_cast<int>(times.size()));
        EXPECT_NE(line.find("\t41\tD4\t"), std::string::npos) << line;
        times.push_back(time);
    }
    ASSERT_GE(times.size(), 40u) << out.str();
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 1024.0 / 44100.0, 1e-5) << i;
}

TEST(ListenMode, ADurationBeyondTheClocksRangeNeverEnds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    EXPECT_EQ(ListenDeadline(now, 2.5), now + std::chrono::milliseconds(2500));
    EXPECT_EQ(ListenDeadline(now, std::nullopt), Clock::time_point::max());
    for (const double seconds : {1e10, 1e300})
        EXPECT_EQ(ListenDeadline(now, seconds), Clock::time_point::max()) << seconds;
}

}  // namespace
}  // namespace tonvara
