// The headless mode through the program itself: no display, no sound server, and paths that
// look like the language switches are still paths.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace {

// No display and no sound server may be needed; stderr is left out.
tonvara::test::CommandRun RunProgram(const std::string& arguments) {
    // The arguments are pasted into a shell command line, which is why callers put paths in single
    // quotes.
    return tonvara::test::RunWithoutDisplayOrServer(TONVARA_BINARY, arguments + " 2>/dev/null");
}

std::string ToneFile(const std::string& dir, int blocks = 3) {
    std::filesystem::create_directories(dir);
    const std::vector<std::int16_t> samples =
        tonvara::test::SineSamples(440.0, blocks * 8192, 10000);
    return tonvara::test::WriteFile(dir + "/tone.wav", tonvara::test::WavBytes()
                                                           .RiffHeader()
                                                           .Format(1, 1, 44100, 16, 2)
                                                           .Data(tonvara::test::Pcm16(samples))
                                                           .Done());
}

TEST(AnalyzeCommand, PrintsTheTableForAFileUnderSwitchLikeFolders) {
    const std::string path = ToneFile(testing::TempDir() + "analyze_cli/c/m");
    const tonvara::test::CommandRun run = RunProgram("--analyze '" + path + "'");
    EXPECT_EQ(run.status, 0);
    // The whole output is compared as text, so column order, tabs and digits are fixed too. Each
    // block starts 8192 / 44100 = 0.185760 s after the one before it.
    EXPECT_EQ(run.out,
              "block\ttime\tf0_hz\tnote\tname\tcents\n"
              "0\t0.000000\t439.985\t48\tA4\t-0.060\n"
              "1\t0.185760\t439.985\t48\tA4\t-0.060\n"
              "2\t0.371519\t439.985\t48\tA4\t-0.060\n");
}

TEST(AnalyzeCommand, PrecisionReadsTheSameToneWithinACent) {
    const std::string path = ToneFile(testing::TempDir() + "analyze_cli");
    const tonvara::test::CommandRun run = RunProgram("--analyze '" + path + "' --precision");
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    int blocks = 0;
    for (; std::getline(lines, line); ++blocks) {
        std::istringstream fields(line);
        int block = 0, note = 0;
        double time = 0.0, hz = 0.0, cents = 0.0;
        std::string name;
        // Tabs count as whitespace here, and a line cut short before the name leaves it empty, so
        // the A4 check fails.
        fields >> block >> time >> hz >> note >> name >> cents;
        EXPECT_EQ(name, "A4") << line;
        EXPECT_LT(std::abs(cents), 1.0) << line;
    }
    EXPECT_EQ(blocks, 3);
}

// Every reading was once held until the end: at one line per sample an 11.6 s file printed
// nothing for over a minute, and an hour would have needed tens of gigabytes.
TEST(AnalyzeCommand, EveryHopIsPrintedAsItIsAnalysed) {
    // Half a minute at a hop of one sample: over a million windows, minutes of work, of which
    // the first lines must come out long before the end.
    const std::string path = ToneFile(testing::TempDir() + "analyze_cli_hop", 160);
    const tonvara::test::EarlyRun run = tonvara::test::RunUntilLines(
        "env -u DISPLAY -u WAYLAND_DISPLAY " TONVARA_BINARY " --analyze '" + path +
            "' --precision --hop 1",
        std::chrono::seconds(60), 4);
    EXPECT_TRUE(run.stoppedEarly) << "status " << run.status << ", timed out " << run.timedOut;
    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "block\ttime\tf0_hz\tnote\tname\tcents\tvib_rate_hz\tvib_width_cents");
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 11), "0\t0.000000\t") << line;
    std::getline(lines, line);
    EXPECT_EQ(line.substr(0, 11), "1\t0.000023\t") << line;
}

TEST(AnalyzeCommand, CorruptFileFailsWithStatusOne) {
    // Four bytes are enough to look like a WAV file at first, yet hold no format and no samples.
    const std::string path =
        tonvara::test::WriteFile(testing::TempDir() + "analyze_cli_corrupt.wav",
                                 tonvara::test::WavBytes().Raw("RIFF").Done());
    const tonvara::test::CommandRun run = RunProgram("--analyze '" + path + "'");
    EXPECT_EQ(run.status, 1);
    // Not even the header line may be printed for a file that cannot be read.
    EXPECT_EQ(run.out, "");
}

}  // namespace
