#include "headless/analyze_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

struct Row {
    int block;
    double time, f0;
    int note;
    std::string name;
    double cents;
};

std::vector<Row> ParseTable(const std::string& text, std::string& header) {
    std::istringstream in(text);
    std::getline(in, header);
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Row r;
        fields >> r.block >> r.time >> r.f0 >> r.note >> r.name >> r.cents;
        EXPECT_TRUE(fields) << line;
        rows.push_back(r);
    }
    return rows;
}

// A sine of `hz` for `seconds`, written at `rate` with `channels` identical channels.
std::string ToneFile(const std::string& name, double hz, std::uint32_t rate, std::uint16_t channels,
                     double seconds) {
    const double twoPi = 8.0 * std::atan(1.0);
    std::vector<std::int16_t> samples;
    for (int i = 0; i < static_cast<int>(rate * seconds); ++i) {
        const auto v =
            static_cast<std::int16_t>(std::lround(10000 * std::sin(twoPi * hz * i / rate)));
        samples.insert(samples.end(), channels, v);
    }
    const auto bytes = test::WavBytes()
                           .RiffHeader()
                           .Format(1, channels, rate, 16, static_cast<std::uint16_t>(2 * channels))
                           .Data(test::Pcm16(samples))
                           .Done();
    return test::WriteFile(testing::TempDir() + "analyze_" + name + ".wav", bytes);
}

struct ToneCase {
    std::string name;
    std::uint32_t rate;
    std::uint16_t channels;
    double hz, a4;
};

class AnalyzeTone : public testing::TestWithParam<ToneCase> {};

TEST_P(AnalyzeTone, EveryBlockAfterTheFirstReadsA4) {
    const ToneCase& c = GetParam();
    std::ostringstream out, err;
    ASSERT_EQ(RunAnalyzeMode(ToneFile(c.name, c.hz, c.rate, c.channels, 1.0), c.a4,
                             AnalysisMode::Classic, out, err),
              0);
    EXPECT_EQ(err.str(), "");
    std::string header;
    const std::vector<Row> rows = ParseTable(out.str(), header);
    EXPECT_EQ(header, "block\ttime\tf0_hz\tnote\tname\tcents");
    ASSERT_EQ(rows.size(), 5u);  // 44100 samples hold five whole blocks
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].block, static_cast<int>(i));
        EXPECT_NEAR(rows[i].time, i * 8192 / 44100.0, 1e-6);
        if (i == 0)
            continue;
        EXPECT_EQ(rows[i].note, 48);
        EXPECT_EQ(rows[i].name, "A4");
        EXPECT_LT(std::abs(rows[i].cents), 1.0);
        EXPECT_NEAR(rows[i].f0, c.hz, 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AnalyzeTone,
                         testing::Values(ToneCase{"Mono44100", 44100, 1, 440.0, 440.0},
                                         ToneCase{"Stereo48000", 48000, 2, 440.0, 440.0},
                                         ToneCase{"Mono22050At442", 22050, 1, 442.0, 442.0}),
                         [](const auto& info) { return info.param.name; });

TEST(AnalyzeMode, PrecisionPrintsNoNoteForSilence) {
    // Two blocks of silence, three of A4, two of silence.
    std::vector<std::int16_t> samples(7 * 8192, 0);
    const double twoPi = 8.0 * std::atan(1.0);
    for (int i = 2 * 8192; i < 5 * 8192; ++i)
        samples[i] =
            static_cast<std::int16_t>(std::lround(10000 * std::sin(twoPi * 440.0 * i / 44100)));
    const std::string path = test::WriteFile(
        testing::TempDir() + "analyze_silence_tone.wav",
        test::WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(test::Pcm16(samples)).Done());

    std::ostringstream out, err;
    ASSERT_EQ(RunAnalyzeMode(path, 440.0, AnalysisMode::Precision, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);  // the header
    for (int block = 0; std::getline(lines, line); ++block) {
        const std::string pitch = line.substr(line.find('\t', line.find('\t') + 1) + 1);
        if (block >= 2 && block < 5)
            EXPECT_EQ(pitch.substr(pitch.find('\t') + 1, 6), "48\tA4\t") << line;
        else
            EXPECT_EQ(pitch, "0.000\t-1\t-\t0.000\t0.000\t0.000") << line;
    }
}

TEST(AnalyzeMode, PrecisionLinesComeEveryHopWithTheVibratoColumns) {
    // One second: silence, then A4 from sample 22050 on.
    std::vector<std::int16_t> samples(44100, 0);
    const double twoPi = 8.0 * std::atan(1.0);
    for (int i = 22050; i < 44100; ++i)
        samples[i] =
            static_cast<std::int16_t>(std::lround(10000 * std::sin(twoPi * 440.0 * i / 44100)));
    const std::string path = test::WriteFile(
        testing::TempDir() + "analyze_hop.wav",
        test::WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(test::Pcm16(samples)).Done());

    std::ostringstream out, err;
    ASSERT_EQ(RunAnalyzeMode(path, 440.0, AnalysisMode::Precision, out, err, 2205), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "block\ttime\tf0_hz\tnote\tname\tcents\tvib_rate_hz\tvib_width_cents");
    int count = 0;
    for (; std::getline(lines, line); ++count) {
        std::istringstream fields(line);
        int block = 0, note = 0;
        double time = 0.0, hz = 0.0, cents = 0.0, rate = -1.0, width = -1.0;
        std::string name;
        fields >> block >> time >> hz >> note >> name >> cents >> rate >> width;
        EXPECT_EQ(block, count);
        EXPECT_NEAR(time, count * 0.05, 1e-6);  // the start of the line's window
        EXPECT_EQ(rate, 0.0) << line;
        EXPECT_EQ(width, 0.0) << line;
        // A window wholly in the tone reads it; one that ends in silence reads nothing.
        if (count * 2205 >= 22050) {
            EXPECT_EQ(name, "A4") << line;
        }
        if (count * 2205 + 8192 <= 22050) {
            EXPECT_EQ(name, "-") << line;
        }
    }
    EXPECT_EQ(count, (44100 - 8192) / 2205 + 1);
}

TEST(AnalyzeMode, AFileShorterThanOneBlockSaysSo) {
    for (const double seconds : {0.0, 0.18}) {
        const std::string path = ToneFile("short", 440.0, 44100, 1, seconds);
        std::ostringstream out, err;
        EXPECT_EQ(RunAnalyzeMode(path, 440.0, AnalysisMode::Classic, out, err), 0);
        std::string header;
        EXPECT_TRUE(ParseTable(out.str(), header).empty());
        EXPECT_EQ(err.str(), "tonvara: " + path + ": shorter than one analysis block (0.186 s)\n");
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunAnalyzeMode(ToneFile("one", 440.0, 44100, 1, 0.19), 440.0, AnalysisMode::Classic,
                             out, err),
              0);
    EXPECT_EQ(err.str(), "");
}

TEST(AnalyzeMode, BadInputFailsWithOneLineAndNoTable) {
    const std::string corrupt = test::WriteFile(testing::TempDir() + "analyze_corrupt.wav",
                                                test::WavBytes().Raw("RIFF").U32(99).Done());
    const std::string tone = ToneFile("ok", 440.0, 44100, 1, 0.2);
    struct Case {
        std::string path;
        double a4;
    };
    for (const Case& c : {Case{corrupt, 440.0}, Case{testing::TempDir() + "absent.wav", 440.0},
                          Case{tone, 500.0}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunAnalyzeMode(c.path, c.a4, AnalysisMode::Classic, out, err), 1) << c.path;
        EXPECT_EQ(out.str(), "");
        const std::string message = err.str();
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    }
}

}  // namespace
}  // namespace tonvara
