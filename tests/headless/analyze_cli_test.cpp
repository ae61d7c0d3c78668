// The headless mode through the program itself: no display, no sound server, and paths that
// look like the language switches are still paths.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/wav_bytes.h"

namespace {

struct ProgramRun {
    int status;
    std::string out;
};

ProgramRun RunProgram(const std::string& arguments) {
    // No display and no sound server may be needed.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY PULSE_SERVER=unix:/nonexistent " +
        std::string(TONVARA_BINARY) + " " + arguments + " 2>/dev/null";
    ProgramRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.out += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ToneFile(const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::int16_t> samples;
    const double twoPi = 8.0 * std::atan(1.0);
    for (int i = 0; i < 3 * 8192; ++i) {
        samples.push_back(
            static_cast<std::int16_t>(std::lround(10000 * std::sin(twoPi * 440.0 * i / 44100))));
    }
    return tonvara::test::WriteFile(dir + "/tone.wav", tonvara::test::WavBytes()
                                                           .RiffHeader()
                                                           .Format(1, 1, 44100, 16, 2)
                                                           .Data(tonvara::test::Pcm16(samples))
                                                           .Done());
}

TEST(AnalyzeCommand, PrintsTheTableForAFileUnderSwitchLikeFolders) {
    const std::string path = ToneFile(testing::TempDir() + "analyze_cli/c/m");
    const ProgramRun run = RunProgram("--analyze '" + path + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "block\ttime\tf0_hz\tnote\tname\tcents\n"
              "0\t0.000000\t439.985\t48\tA4\t-0.060\n"
              "1\t0.185760\t439.985\t48\tA4\t-0.060\n"
              "2\t0.371519\t439.985\t48\tA4\t-0.060\n");
}

TEST(AnalyzeCommand, CorruptFileFailsWithStatusOne) {
    const std::string path =
        tonvara::test::WriteFile(testing::TempDir() + "analyze_cli_corrupt.wav",
                                 tonvara::test::WavBytes().Raw("RIFF").Done());
    const ProgramRun run = RunProgram("--analyze '" + path + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}

}  // namespace
