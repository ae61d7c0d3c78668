// The headless modes read MP3 through the player's decoder: the program itself, with no
// display and no sound server.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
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

// The same with the program's peak resident size, killed after `deadline`.
// A path of this process's own: other programs running this suite at the same moment (another
// checkout's, say) use the same temporary folder.
std::string Scratch(const std::string& name) {
    return testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

test::MeasuredRun RunProgramMeasured(const std::string& arguments, int deadlineSeconds = 60) {
    return test::RunMeasured(std::string("env -u DISPLAY -u WAYLAND_DISPLAY "
                                         "PULSE_SERVER=unix:/nonexistent ") +
                                 TONVARA_BINARY + " " + arguments,
                             std::chrono::seconds(deadlineSeconds));
}

constexpr long kMiB = 1024;  // in KiB, as peak sizes are measured
#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer's shadow memory and quarantine come on top of what the program holds.
constexpr long kSanitizerKiB = 32 * kMiB;
#else
constexpr long kSanitizerKiB = 0;
#endif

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
    return test::EncodeMp3(Scratch(name), test::SineFrames(hz, 44100, 1, 8 * 8192), 44100, 1, 128);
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
        test::WriteFile(Scratch("cli_bad.mp3"), {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0});
    for (const char* mode : {"--analyze '", "--listen 1 --input-file '"}) {
        const test::CommandRun run = RunProgram(mode + path + "' 2>&1");
        EXPECT_EQ(run.status, 1) << mode;
        EXPECT_EQ(run.out, "tonvara: " + path + ": Can not read format of mp3.\n") << mode;
    }
}

}  // namespace
}  // namespace tonvara

namespace tonvara {
namespace {

// Ten seconds of a 16 kHz mono tone with no encoder tag, so copies placed end to end make one
// longer stream.
std::vector<char> TenSecondsOfMp3(const std::string& name) {
    const std::string path =
        test::EncodeMp3(Scratch(name), test::SineFrames(440, 16000, 1, 160000), 16000, 1, 32, "-t");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pipe with no writer held every mode in open() for good.
TEST(AudioFileCommands, APipeIsRefusedAtOnce) {
    for (const char* name : {"cli_pipe.mp3", "cli_pipe.wav"}) {
        const std::string path = Scratch(name);
        unlink(path.c_str());
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        for (const char* mode : {"--analyze '", "--listen 1 --input-file '"}) {
            const test::MeasuredRun run = RunProgramMeasured(mode + path + "' 2>&1", 20);
            EXPECT_FALSE(run.timedOut) << mode << path;
            EXPECT_EQ(run.status, 1) << mode << path;
            EXPECT_EQ(run.out, "tonvara: " + path +
                                   ": Not a regular file: pipes, devices and folders are not "
                                   "read.\n")
                << mode;
        }
        unlink(path.c_str());
    }
}

// Three hours of MP3: the analysis goes as far as the hour it takes, the file read and analysed
// as it goes, and the message names the limit. It once decoded all of it into a vector growing
// by doubling, then blamed memory; then it held the hour's sound whole.
TEST(AudioFileCommands, AnMp3LongerThanAnHourStopsAtTheHour) {
    const std::vector<char> piece = TenSecondsOfMp3("cli_piece.mp3");
    ASSERT_FALSE(piece.empty()) << "lame failed";
    const std::string path = Scratch("cli_three_hours.mp3");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 3 * 360; ++i)
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    const test::MeasuredRun run = RunProgramMeasured("--analyze '" + path + "' 2>&1");
    unlink(path.c_str());
    EXPECT_EQ(run.status, 1);
    const std::string told = "tonvara: " + path +
                             ": The recording is longer than one hour, the most the analysis "
                             "takes.\n";
    ASSERT_GE(run.out.size(), told.size());
    EXPECT_EQ(run.out.substr(run.out.size() - told.size()), told);
    // The hour's blocks, then the message.
    EXPECT_EQ(Rows(run.out.substr(0, run.out.size() - told.size())).size(), 3600u * 44100 / 8192);
    // A piece of the file and of the sound at a time, whatever the length.
    EXPECT_LE(run.peakKiB, 50 * kMiB + kSanitizerKiB) << "peak resident size in KiB";
}

// Ten seconds of sound followed by zeros up to 2 GiB, sparse on disk: the file is decoded as
// it is read, never held whole.
TEST(AudioFileCommands, ASparseTwoGigabyteMp3IsReadInBoundedMemory) {
    const std::vector<char> piece = TenSecondsOfMp3("cli_sparse_piece.mp3");
    ASSERT_FALSE(piece.empty()) << "lame failed";
    const std::string path = Scratch("cli_sparse.mp3");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    ASSERT_EQ(truncate(path.c_str(), 2147483647), 0);
    const test::MeasuredRun run = RunProgramMeasured("--analyze '" + path + "'", 120);
    unlink(path.c_str());
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(Rows(run.out).size(), 10u * 44100 / 8192);
    // At most twice the ten seconds of 44.1 kHz 16-bit sound kept, plus 50 MB.
    const long keptKiB = 10L * 44100 * 2 / 1024;
    EXPECT_LE(run.peakKiB, 2 * keptKiB + 50 * kMiB + kSanitizerKiB) << "peak resident size in KiB";
}

// Two kilobytes of junk in the middle once ended the analysis there, silently.
TEST(AudioFileCommands, JunkInTheMiddleIsToldAndTheAnalysisGoesToTheEnd) {
    const std::vector<char> piece = TenSecondsOfMp3("cli_junk_piece.mp3");
    ASSERT_FALSE(piece.empty()) << "lame failed";
    std::vector<char> damaged(piece.begin(), piece.begin() + piece.size() / 2);
    damaged.insert(damaged.end(), 2048, '\x55');
    damaged.insert(damaged.end(), piece.begin() + piece.size() / 2, piece.end());
    const std::string path = test::WriteFile(
        Scratch("cli_junk.mp3"), std::vector<std::uint8_t>(damaged.begin(), damaged.end()));
    const test::CommandRun table = RunProgram("--analyze '" + path + "'");
    EXPECT_EQ(table.status, 0);
    EXPECT_GE(Rows(table.out).size(), 10u * 44100 / 8192 - 1);
    const test::CommandRun told = RunProgram("--analyze '" + path + "' 2>&1 >/dev/null");
    EXPECT_NE(told.out.find("tonvara: " + path + ": Damaged data was skipped: 0."),
              std::string::npos)
        << told.out;
}

}  // namespace
}  // namespace tonvara
