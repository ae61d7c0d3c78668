/*
 * Runs RunAnalyzeMode on audio files that the tests generate themselves and checks the exit
 * status, the tab-separated table on one stream and the message on the other. A test builds
 * samples with known pitches, writes them as WAV or MP3 into the temporary directory, runs the
 * mode and compares the parsed rows with what was put in. The expected numbers follow from 44100
 * samples a second and windows of 8192 samples, about 0.186 s each. The cases cover both analysis
 * modes, the hop, a named drone, damaged MP3 data, intonation profiles and refused input.
 */
#include "headless/analyze_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "music/note_table.h"
#include "music/pitch_class.h"
#include "tests/analysis/played_notes.h"
#include "tests/support/mp3_fixture.h"
#include "tests/support/room_signals.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

// One row of the table, in the order of its first six columns. A row without a pitch has note -1
// and the name "-".
struct Row {
    int block;
    double time, f0;
    int note;
    std::string name;
    double cents;
};

// Returns the rows and hands the first line back through `header`. Only the first six fields are
// read, so the two vibrato columns of a precision table are ignored. A row that does not parse is
// reported as a failure but still added, so the row count stays that of the table. Empty text
// gives an empty header and no rows.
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
    // The sample count is cut to a whole number: 0.18 s at 44100 gives 7938 samples, just under a
    // block, and 0.19 s gives about 8379, just over one. The last argument of Format is the size
    // of one frame in bytes, two per channel. A second call with the same name replaces the first
    // file.
    const std::vector<std::int16_t> samples = test::Interleaved(
        test::SineSamples(hz, static_cast<std::size_t>(rate * seconds), 10000, rate), channels);
    const auto bytes = test::WavBytes()
                           .RiffHeader()
                           .Format(1, channels, rate, 16, static_cast<std::uint16_t>(2 * channels))
                           .Data(test::Pcm16(samples))
                           .Done();
    return test::WriteFile(testing::TempDir() + "analyze_" + name + ".wav", bytes);
}

// `rate` and `channels` describe the file, `hz` the tone in it and `a4` the reference passed to
// the analysis. `name` goes into both the test's name and the file's, so it must be unique and
// made of letters, digits or underscores.
struct ToneCase {
    std::string name;
    std::uint32_t rate;
    std::uint16_t channels;
    double hz, a4;
};

class AnalyzeTone : public testing::TestWithParam<ToneCase> {};

// The row count and times are the same for every file rate, so the blocks are counted at 44100
// samples a second whatever the file holds: 48000 and 22050 Hz files must also give five rows,
// 8192 / 44100 s apart. Only the number and time of the first block are checked, not its pitch.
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
    std::vector<std::int16_t> samples = test::SineSamples(440.0, 7 * 8192, 10000);
    // The cuts fall on multiples of 8192, so no block mixes tone and silence: blocks 0 and 1 are
    // silent, 2 to 4 hold the tone, 5 and 6 are silent again.
    std::fill(samples.begin(), samples.begin() + 2 * 8192, 0);
    std::fill(samples.begin() + 5 * 8192, samples.end(), 0);
    const std::string path = test::WriteFile(
        testing::TempDir() + "analyze_silence_tone.wav",
        test::WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(test::Pcm16(samples)).Done());

    std::ostringstream out, err;
    ASSERT_EQ(RunAnalyzeMode(path, 440.0, AnalysisMode::Precision, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);  // the header
    for (int block = 0; std::getline(lines, line); ++block) {
        // Drops the block number and time by cutting after the second tab, which leaves the text
        // from f0_hz on. In the tone the next six characters after the frequency must be the note
        // and name with their tabs. In silence the whole remainder must match, down to the zeros
        // in the vibrato columns.
        const std::string pitch = line.substr(line.find('\t', line.find('\t') + 1) + 1);
        if (block >= 2 && block < 5)
            EXPECT_EQ(pitch.substr(pitch.find('\t') + 1, 6), "48\tA4\t") << line;
        else
            EXPECT_EQ(pitch, "0.000\t-1\t-\t0.000\t0.000\t0.000") << line;
    }
}

TEST(AnalyzeMode, TheDroneNamedIsTakenOutOfTheFile) {
    // The drone on D4 from the start; from 1 s on a bowed-like D4 8 cents sharp, 6 dB below it.
    const double d4 = NoteTable().NoteFrequency(41);
    const test::Recording note = test::Play({.hz = ShiftByCents(d4, 8.0),
                                             .partials = {0.55, 1.0, 0.75, 0.5, 0.4},
                                             .strongest = 4000.0,
                                             .seconds = 2.0},
                                            1.0, 0.2, 1.0, 8);
    std::vector<double> mix = test::ToDoubles(note.samples);
    const std::vector<double> drone = test::DroneSound(d4, mix.size(), 10000.0);
    // The note's level is measured over the two seconds from sample 44100, where it sounds. Taking
    // the silence before it into the average would lower that level and shift the 6 dB between
    // note and drone.
    test::MixAt(mix, drone, test::Rms(drone), 6.0, test::Rms(std::span(mix).subspan(44100, 88200)));
    const std::string path = test::WriteFile(testing::TempDir() + "analyze_drone.wav",
                                             test::WavBytes()
                                                 .RiffHeader()
                                                 .Format(1, 1, 44100, 16, 2)
                                                 .Data(test::Pcm16(test::Quantise(mix)))
                                                 .Done());
    // Its blocks wholly in the note, with and without the drone named.
    auto noteCents = [&](std::optional<int> droneNote) {
        std::ostringstream out, err;
        // The hop is one whole block, so a row's number can be used as an index into note.blockHz
        // below.
        EXPECT_EQ(RunAnalyzeMode(path, 440.0, AnalysisMode::Precision, out, err, kBlockSamples, {},
                                 droneNote),
                  0);
        std::string header;
        std::vector<double> cents;
        // A block counts only where the recording lists a pitch for it. A row that names another
        // note is stored as 100 cents, far from the expected 8, so a wrong note cannot pass for a
        // good reading.
        for (const Row& row : ParseTable(out.str(), header))
            if (note.blockHz[row.block] > 0.0)
                cents.push_back(row.note == 41 ? row.cents : 100.0);
        return cents;
    };
    for (const double cents : noteCents(NoteIndexOf(2, 4)))
        EXPECT_NEAR(cents, 8.0, 1.0);
    // The same file without the drone named must go wrong by more than 2 cents in at least one
    // block. Otherwise the mix would be too easy and the check above would prove nothing about the
    // drone's removal.
    const std::vector<double> unheard = noteCents(std::nullopt);
    EXPECT_TRUE(std::ranges::any_of(unheard, [](double c) { return std::abs(c - 8.0) > 2.0; }));
}

TEST(AnalyzeMode, PrecisionLinesComeEveryHopWithTheVibratoColumns) {
    // One second: silence, then A4 from sample 22050 on.
    std::vector<std::int16_t> samples = test::SineSamples(440.0, 44100, 10000);
    std::fill(samples.begin(), samples.begin() + 22050, 0);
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
        // The vibrato values start at -1 because a column missing from the end of the line leaves
        // its variable untouched. Starting at 0 would let a table without these columns pass the
        // checks for zero below.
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
    // Only whole windows get a line: 35908 / 2205 is 16 in whole numbers, plus the window at 0
    // makes 17.
    EXPECT_EQ(count, (44100 - 8192) / 2205 + 1);
}

// 2 KB of random bytes in the middle of a 10-second MP3 once ended the table there, with
// status 0 and no word, in every one of 13 seeds: the bytes pass for frames of other formats.
TEST(AnalyzeMode, RandomDamageInAnMp3IsPassedOverToTheEndAndTold) {
    const std::vector<std::int16_t> tone = test::SineFrames(440, 44100, 1, 10 * 44100);
    const std::string clean =
        test::EncodeMp3(testing::TempDir() + "analyze_damage_clean.mp3", tone, 44100, 1);
    ASSERT_FALSE(clean.empty()) << "lame failed";
    std::ifstream in(clean, std::ios::binary);
    // Stream buffer iterators copy the bytes as they are. Formatted reading would skip those that
    // look like white space and shift everything after them.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::ostringstream whole, wholeErr;
    ASSERT_EQ(RunAnalyzeMode(clean, 440.0, AnalysisMode::Classic, whole, wholeErr), 0);
    std::string header;
    // The undamaged file sets the measure: 441000 samples hold 53 whole blocks, and the rest of a
    // block is not printed.
    const std::size_t blocks = ParseTable(whole.str(), header).size();
    ASSERT_EQ(blocks, 53u);

    for (std::uint32_t seed = 1; seed <= 13; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The random bytes replace as many of the original ones from the middle on, so the file
        // keeps its length and intact frames follow the damage.
        const std::string path = test::WriteFile(
            testing::TempDir() + "analyze_damage.mp3",
            test::Overwritten(bytes, bytes.size() / 2, test::RandomBytes(2048, seed)));
        std::ostringstream out, err;
        // Damage that can be skipped is no failure: the status stays 0, and the loss is told only
        // on the error stream.
        ASSERT_EQ(RunAnalyzeMode(path, 440.0, AnalysisMode::Classic, out, err), 0);
        // At most one row may be missing. Even 0.199 s, the longest skip the pattern below admits,
        // is some 8776 samples and leaves 52.8 blocks of the tone's 441000 samples, so 52 rows.
        const std::vector<Row> rows = ParseTable(out.str(), header);
        // A few frames are lost with the damage; the table runs on to the end.
        EXPECT_GE(rows.size(), blocks - 1);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().name, "A4");
        // Where the damage lies and about how long it is: 2 KB at 128 kbit/s is 0.13 s, and the
        // frames it cuts into are lost with it.
        EXPECT_THAT(err.str(), testing::MatchesRegex("tonvara: " + path +
                                                     ": Damaged data was skipped: 0\\.1[3-9] s "
                                                     "at 4\\.9[0-9] s\\.\n"));
    }
}

// Too little sound is not an error: the status is 0 and there are no rows, but a message explains
// why. The tone of 0.19 s tests the other side of the limit, where one block fits and nothing is
// said.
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

// The table with its cents column cut off, and that column alone.
void SplitCents(const std::string& table, std::string& rest, std::vector<double>& cents) {
    // Cents must be the last column, as in the classic table. `rest` must be empty on entry, since
    // its length tells the header from the rows.
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.rfind('\t');
        rest += line.substr(0, tab) + "\n";
        // After the header, `rest` is shorter than the full line plus its newline, because the
        // last column was cut off. From the first row on it also holds the header's 27 characters,
        // more than a row loses with its cents. Without this test std::stod would throw on the
        // word "cents".
        if (rest.size() > line.size() + 1) {  // not the header
            cents.push_back(std::stod(line.substr(tab + 1)));
        }
    }
}

TEST(AnalyzeMode, AProfileChangesOnlyTheCentsColumn) {
    // An equal-tempered #F4 at A4 = 442: a just major third over D is 13.69 cents lower, a
    // Pythagorean one 7.82 cents higher; under "1 = #F" it is "1" itself and moves nowhere.
    const double a4 = 442.0;
    // Three semitones below A4, so about 371.67 Hz at this reference.
    const std::string path = ToneFile("fsharp", a4 * std::pow(2.0, -3.0 / 12.0), 44100, 1, 1.0);
    std::ostringstream classic, classicErr;
    ASSERT_EQ(RunAnalyzeMode(path, a4, AnalysisMode::Classic, classic, classicErr), 0);
    std::string classicRest;
    std::vector<double> classicCents;
    SplitCents(classic.str(), classicRest, classicCents);
    ASSERT_EQ(classicCents.size(), 5u);

    // The shift is the note's equal-tempered distance from the tonic less the profile's. Over C,
    // #F is 600 cents in equal temperament and 590.224 as 45/32, so the column rises by 9.776.
    // Over A, it is 900 against 905.865 as 27/16, so it falls by 5.865. The two spellings of
    // Pythagorean show that case does not matter.
    const struct {
        std::string profile;
        MusicKey key;
        double shift;  // cents the column moves by
    } cases[] = {{"equal", MusicKey(2), 0.0},          {"just", MusicKey(2), 13.686},
                 {"Pythagorean", MusicKey(2), -7.820}, {"just", MusicKey(6), 0.0},
                 {"just", MusicKey(0), 9.776},         {"pythagorean", MusicKey(9), -5.865}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile + " in key " + std::to_string(c.key.Tonic()));
        std::ostringstream out, err;
        ASSERT_EQ(RunAnalyzeMode(path, a4, AnalysisMode::Classic, out, err, 8192,
                                 {.profile = c.profile, .key = c.key}),
                  0);
        EXPECT_EQ(err.str(), "");
        std::string rest;
        std::vector<double> cents;
        SplitCents(out.str(), rest, cents);
        EXPECT_EQ(rest, classicRest);
        ASSERT_EQ(cents.size(), classicCents.size());
        // Rounding explains the tolerance: each of the two printed values can be off by 0.0005,
        // and so can the shift in the table above.
        for (std::size_t i = 0; i < cents.size(); ++i) {
            EXPECT_NEAR(cents[i], classicCents[i] + c.shift, 0.0015) << i;  // printed to 0.001
        }
        // Without a shift the output must match byte for byte, which also covers how the cents are
        // printed.
        if (c.shift == 0.0) {
            EXPECT_EQ(out.str(), classic.str());
        }
    }
}

TEST(AnalyzeMode, AProfileThatCannotBeReadFailsWithOneLineAndNoTable) {
    // The tone is valid and holds one whole block, so only the profile can cause the failure.
    const std::string tone = ToneFile("profile_ok", 440.0, 44100, 1, 0.2);
    const std::string broken = testing::TempDir() + "analyze_broken.scl";
    test::WriteFile(broken, std::vector<std::uint8_t>{'!', '\n', 'x', '\n', '7', '\n', '9', '/',
                                                      '8', '\n', 'r', 'e', '\n'});
    const struct {
        std::string profile;
        std::string message;
    } cases[] = {
        {"meantone",
         "tonvara: unknown profile meantone; the profiles are equal, pythagorean, "
         "just and Scala files (.scl)\n"},
        {broken, "tonvara: " + broken +
                     ": line 5: \"re\" is neither a ratio (3/2) nor cents "
                     "with a decimal point (701.955)\n"},
        {testing::TempDir() + "absent.scl", "tonvara: " + testing::TempDir() +
                                                "absent.scl: cannot be opened: No such file or "
                                                "directory\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunAnalyzeMode(tone, 440.0, AnalysisMode::Classic, out, err, 8192,
                                 {.profile = c.profile, .key = kKeyD}),
                  1);
        // Not even the header may appear, so the profile has to be read before anything is
        // printed.
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), c.message);
    }
}

TEST(AnalyzeMode, BadInputFailsWithOneLineAndNoTable) {
    const std::string corrupt = test::WriteFile(testing::TempDir() + "analyze_corrupt.wav",
                                                test::WavBytes().Raw("RIFF").U32(99).Done());
    // This file is readable, so its case fails only because of the reference of 500 Hz.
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
        // This must stop the test on an empty message: find would return npos, and size() - 1
        // would wrap round to the same value, so the next check would pass.
        ASSERT_FALSE(message.empty());
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    }
}

}  // namespace
}  // namespace tonvara
