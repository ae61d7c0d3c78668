// The headless modes read MP3 through the player's decoder: the program itself, with no
// display and no sound server.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/support/mp3_fixture.h"
#include "tests/support/run_command.h"

namespace tonvara {
namespace {

// stderr joins stdout when the arguments end in 2>&1.
test::CommandRun RunProgram(const std::string& arguments) {
    return test::RunWithoutDisplayOrServer(TONVARA_BINARY, arguments);
}

struct Row {
    int note = -1;
    double cents = 0;
};

// The note and cents columns of every line after the header.
std::vector<Row> Rows(const std::string& table) {
    std::vector<Row> rows;
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string block, time, f0, name;
        Row row;
        fields >> block >> time >> f0 >> row.note >> name >> row.cents;
        rows.push_back(row);
    }
    return rows;
}

std::string Mp3Tone(const std::string& name, double hz) {
    return test::EncodeMp3(testing::TempDir() + name, test::SineFrames(hz, 44100, 1, 8 * 8192),
                           44100, 1, 128);
}

TEST(AudioFileCommands, AnalyzeReadsA4FromA128kMp3InEveryBlockAfterTheFirst) {
    const std::string path = Mp3Tone("cli_a4.mp3", 440);
    ASSERT_FALSE(path.empty()) << "lame failed";
    const test::CommandRun run = RunProgram("--analyze '" + path + "'");
    EXPECT_EQ(run.status, 0);
    const std::vector<Row> rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 8u) << run.out;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].note, 48) << run.out;
        EXPECT_LT(std::abs(rows[i].cents), 1.0) << run.out;
    }
}

TEST(AudioFileCommands, ListenHearsAnMp3InputFile) {
    const std::string path = Mp3Tone("cli_d4.mp3", 293.665);
    ASSERT_FALSE(path.empty()) << "lame failed";
    const test::CommandRun run = RunProgram("--listen 1 --input-file '" + path + "'");
    EXPECT_EQ(run.status, 0);
    const std::vector<Row> rows = Rows(run.out);
    ASSERT_GE(rows.size(), 3u) << run.out;
    for (const Row& row : rows) {
        EXPECT_EQ(row.note, 41) << run.out;
    }
}

TEST(AudioFileCommands, AnUndecodableMp3IsOneLineAndStatusOne) {
    const std::string path =
        test::WriteFile(testing::TempDir() + "cli_bad.mp3", {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0});
    for (const char* mode : {"--analyze '", "--listen 1 --input-file '"}) {
        const test::CommandRun run = RunProgram(mode + path + "' 2>&1");
        EXPECT_EQ(run.status, 1) << mode;
        EXPECT_EQ(run.out, "tonvara: " + path + ": Can not read format of mp3.\n") << mode;
    }
}

}  // namespace
}  // namespace tonvara
