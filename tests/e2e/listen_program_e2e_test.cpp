// The program's own terminal tuner, `tonvara --listen`, against the private sound server of
// scripts/with-pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/tone_in_sink.h"
#include "tests/support/run_command.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

struct TableLine {
    int note = -1;
    std::string name;
    double cents = 0.0;
};

// The lines of `--listen`'s table after its header.
std::vector<TableLine> TableLines(const std::string& table) {
    std::vector<TableLine> lines;
    std::istringstream in(table);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string block, time, hz;
        TableLine parsed;
        if (fields >> block >> time >> hz >> parsed.note >> parsed.name >> parsed.cents)
            lines.push_back(parsed);
        else
            lines.push_back({-1, line, 0.0});
    }
    return lines;
}

// Every line but the first (whose block may begin before the sound reached the source) names
// the note, and its cents lie within the 3 cents a note is shown within of `cents`.
void ExpectEveryLineReads(const std::string& table, int note, const std::string& name,
                          double cents) {
    const std::vector<TableLine> lines = TableLines(table);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].note, note) << "line " << i << "\n" << table;
        EXPECT_EQ(lines[i].name, name) << "line " << i << "\n" << table;
        EXPECT_NEAR(lines[i].cents, cents, 3.0) << "line " << i << "\n" << table;
    }
}

const std::string kProgram = TONVARA_PROGRAM;
const std::string kHeader = "block\ttime\tf0_hz\tnote\tname\tcents\n";

TEST(ListenProgram, NamesTheNoteOfAToneHeardThroughTheDefaultSource) {
    // A4 12 cents sharp, in both ways of reading the pitch.
    ToneInSink tone(440.0 * std::exp2(12.0 / 1200.0));
    ASSERT_TRUE(tone.Opened());
    for (const std::string mode : {"", " --precision"}) {
        const test::CommandRun run = test::RunCommand(kProgram + " --listen 2" + mode);
        EXPECT_EQ(run.status, 0);
        // The precision analysis adds the vibrato's columns.
        ASSERT_EQ(run.out.rfind(kHeader.substr(0, kHeader.size() - 1), 0), 0u) << run.out;
        // A line for each block of 2 s.
        EXPECT_GE(TableLines(run.out).size(), 9u) << run.out;
        ExpectEveryLineReads(run.out, 48, "A4", 12.0);
    }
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
    // A D4 sine of six blocks as a 16-bit mono WAV, looped; no server is needed to hear it.
    const std::string path =
        test::WriteFile(testing::TempDir() + "tonvara_listen_d4.wav",
                        test::WavBytes()
                            .RiffHeader()
                            .Format(1, 1, 44100, 16, 2)
                            .Data(test::Pcm16(test::SineSamples(293.665, 6 * kBlockSamples, 10000)))
                            .Done());
    const test::CommandRun run = test::RunCommand("PULSE_SERVER=unix:/nonexistent " + kProgram +
                                                  " --listen 2 --input-file " + path);
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(TableLines(run.out).size(), 9u) << run.out;
    ExpectEveryLineReads(run.out, 41, "D4", 0.0);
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
