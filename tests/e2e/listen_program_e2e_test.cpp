// The program's own terminal tuner, `tonvara --listen`, against the private sound server of
// scripts/with-pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>

#include "tests/e2e/tone_in_sink.h"
#include "tests/support/run_command.h"

namespace tonvara {
namespace {

// Counts matches, which equals lines as long as the text occurs once per line. Callers put tabs
// around it so that only whole fields match.
int LinesNaming(const std::string& table, const std::string& noteAndName) {
    int count = 0;
    for (std::size_t at = table.find(noteAndName); at != std::string::npos;
         at = table.find(noteAndName, at + 1)) {
        ++count;
    }
    return count;
}

// The header counts as a line, so 13 lines are 12 rows.
int Lines(const std::string& table) {
    return static_cast<int>(std::count(table.begin(), table.end(), '\n'));
}

const std::string kProgram = TONVARA_PROGRAM;
const std::string kHeader = "block\ttime\tf0_hz\tnote\tname\tcents\n";

TEST(ListenProgram, NamesTheNoteOfAToneHeardThroughTheDefaultSource) {
    ToneInSink tone(440.0);
    ASSERT_TRUE(tone.Opened());
    const test::CommandRun run = test::RunCommand(kProgram + " --listen 3");
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 tests only the very start of the output.
    ASSERT_EQ(run.out.rfind(kHeader, 0), 0u) << run.out;
    EXPECT_GE(Lines(run.out), 13) << run.out;
    // The allowance of six is the header and up to five rows: of 17 lines, 11 must name A4.
    EXPECT_GE(LinesNaming(run.out, "\t48\tA4\t"), Lines(run.out) - 6) << run.out;
}

TEST(ListenProgram, EndsCleanlyOnAnInterrupt) {
    // A shell without job control starts a background command with SIGINT ignored, so the program
    // has to install its own handler, or the wait would never end.
    const test::CommandRun run =
        test::RunCommand("(" + kProgram +
                         " --listen & pid=$!; sleep 1.5; kill -INT $pid; wait $pid; "
                         "echo \"exit=$?\")");
    EXPECT_EQ(run.out.rfind(kHeader, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("exit=0\n"), std::string::npos) << run.out;
}

TEST(ListenProgram, HearsAnInputFileInsteadOfTheMicrophone) {
    // A D4 sine of one second as a 16-bit mono WAV; no server is needed to hear it.
    const std::string path = testing::TempDir() + "tonvara_listen_d4.wav";
    {
        // The inner block closes the stream, so the whole file is written before the program reads
        // it.
        std::ofstream wav(path, std::ios::binary);
        const std::uint32_t samples = 44100, bytes = samples * 2;
        const auto put32 = [&](std::uint32_t v) {
            wav.write(reinterpret_cast<const char*>(&v), 4);
        };
        const auto put16 = [&](std::uint16_t v) {
            wav.write(reinterpret_cast<const char*>(&v), 2);
        };
        wav.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 of header less 8, plus 88200 of data,
        // is 88236.
        put32(36 + bytes);
        wav.write("WAVEfmt ", 8);
        put32(16);
        put16(1);
        put16(1);
        put32(44100);
        put32(88200);
        put16(2);
        put16(16);
        wav.write("data", 4);
        put32(bytes);
        for (std::uint32_t i = 0; i < samples; ++i) {
            // Goes through the signed type first, since converting a negative double straight to
            // unsigned is undefined; -10000 becomes 55536 with the same bits.
            put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
                10000 * std::sin(2 * std::numbers::pi * 293.665 * i / 44100))));
        }
    }
    const test::CommandRun run = test::RunCommand("PULSE_SERVER=unix:/nonexistent " + kProgram +
                                                  " --listen 2 --input-file " + path);
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(Lines(run.out), 9) << run.out;
    // At least six rows must name D4, more than one second of blocks holds, so the file has to go
    // on sounding past its end.
    EXPECT_GE(LinesNaming(run.out, "\t41\tD4\t"), Lines(run.out) - 3) << run.out;
}

TEST(ListenProgram, UnreachableServerPrintsTheDeviceErrorAndFails) {
    // The error goes to the error stream, which is joined to the output searched below.
    const test::CommandRun run =
        test::RunCommand("PULSE_SERVER=unix:/nonexistent " + kProgram + " --listen 3 2>&1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Error = 0x00000006, : The sound server cannot be reached."),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace tonvara
