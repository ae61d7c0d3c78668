// --analyze --report on generated recordings whose every note's deviation is known: the
// figures per degree, steady notes only, and the refusals.
#include "headless/practice_report.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "music/note_table.h"
#include "tests/analysis/played_notes.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

constexpr MusicKey kKeyG{7};
constexpr int kD4 = 41;

// A note to record: its index, its deviation from equal temperament, and optionally a steady glide
// in place of the vibrato.
struct Played {
    int note;
    double cents;
    double glideCentsPerSecond = 0.0;
    double seconds = 2.0;
};

// The figures of one degree in one octave, in the order of the report's columns after the degree.
struct Row {
    int octave = 0;
    int count = 0;
    double seconds = 0.0, mean = 0.0, sd = 0.0;
};

// Each note after a short rest, bowed, with a vibrato of 20 cents either side.
std::string Recording(const std::string& name, const std::vector<Played>& notes, double a4) {
    std::vector<std::int16_t> samples;
    // Each note takes the next seed, so the notes differ from one another, yet the same list gives
    // the same samples on every run.
    unsigned seed = 7;
    for (const Played& p : notes) {
        // A gliding note gets no vibrato, so its pitch moves in one direction only. The deviation
        // is applied to the note's place at the given `a4`, so expected cents stay the same when
        // the reference changes.
        const test::PlayedNote note{
            .hz = ShiftByCents(EqualTemperedFrequency(a4, p.note), p.cents),
            .partials = {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15, 0.1, 0.07},
            .vibratoHz = p.glideCentsPerSecond == 0.0 ? 5.5 : 0.0,
            .vibratoCents = p.glideCentsPerSecond == 0.0 ? 20.0 : 0.0,
            .glideCentsPerSecond = p.glideCentsPerSecond,
            .snrDb = 40.0,
            .seconds = p.seconds};
        const test::Recording take = test::Play(note, 0.3, 0.0, 3.0, ++seed);
        samples.insert(samples.end(), take.samples.begin(), take.samples.end());
    }
    // Half a second of silence follows the last note, so it does not end with the file.
    samples.resize(samples.size() + 44100 / 2, 0);
    const auto bytes =
        test::WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(test::Pcm16(samples)).Done();
    return test::WriteFile(testing::TempDir() + "report_" + name + ".wav", bytes);
}

// Returns the report's rows keyed by degree and octave, such as "b7/5". Two rows with the same key
// would merge into one, which shows only in the number of rows.
std::map<std::string, Row> Report(const std::string& path, MusicKey key, double a4) {
    std::ostringstream out, err;
    EXPECT_EQ(RunReportMode(path, key, a4, out, err), 0);
    EXPECT_EQ(err.str(), "");
    std::istringstream in(out.str());
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "degree\toctave\tcount\tseconds\tmean_cents\tsd_cents");
    std::map<std::string, Row> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string degree;
        Row r;
        fields >> degree >> r.octave >> r.count >> r.seconds >> r.mean >> r.sd;
        EXPECT_TRUE(fields) << line;
        rows[degree + "/" + std::to_string(r.octave)] = r;
    }
    return rows;
}

TEST(PracticeReport, EveryDegreesMeanAndCountFromAKnownRecording) {
    // Under 1 = D, with a glide between two notes that must not count, a chromatic degree and
    // one an octave up; the last two notes at another A4.
    for (const double a4 : {440.0, 442.0}) {
        // The fourth entry is the glide, 130 cents a second for 1.5 s, so 195 cents in all. The
        // reference is part of the file name, which gives each pass its own recording.
        const std::string path = Recording("known" + std::to_string(int(a4)),
                                           {{kD4, 0.0},
                                            {kD4 + 2, 10.0},
                                            {kD4 + 4, -15.0},
                                            {kD4 + 4, -100.0, 130.0, 1.5},
                                            {kD4 + 7, 5.0},
                                            {kD4 + 9, -8.0},
                                            {kD4 + 10, 6.0},
                                            {kD4 + 12, -4.0},
                                            {kD4 + 2, 12.0}},
                                           a4);
        const std::map<std::string, Row> rows = Report(path, kKeyD, a4);
        // Nine notes are played and eight count, in seven rows. E4 comes twice, at 10 and 12
        // cents, so its mean is 11. The b7 is C5, ten semitones above D4: its octave is that of
        // the note's own name, not one counted from the tonic.
        const std::map<std::string, std::pair<int, double>> expected = {
            {"1/4", {1, 0.0}},  {"2/4", {2, 11.0}}, {"3/4", {1, -15.0}}, {"5/4", {1, 5.0}},
            {"6/4", {1, -8.0}}, {"b7/5", {1, 6.0}}, {"1/5", {1, -4.0}}};
        // The number of rows must match as well, since a row too many, as from the glide, would
        // not be noticed by looking up the expected ones.
        ASSERT_EQ(rows.size(), expected.size()) << a4;
        for (const auto& [degree, want] : expected) {
            ASSERT_TRUE(rows.contains(degree)) << degree;
            const Row& row = rows.at(degree);
            EXPECT_EQ(row.count, want.first) << degree << " at " << a4;
            EXPECT_NEAR(row.mean, want.second, 1.0) << degree << " at " << a4;
            EXPECT_NEAR(row.seconds, 2.0 * want.first, 0.35) << degree << " at " << a4;
            // The vibrato swings 20 cents either side, which alone would give a deviation of about
            // 14 cents. A limit of 5 therefore requires that the swing is not counted as spread.
            EXPECT_LT(row.sd, 5.0) << degree << " at " << a4;
        }
    }
}

TEST(PracticeReport, TheKeyNamesTheDegrees) {
    const std::string path = Recording("key", {{kD4, 3.0}, {kD4 + 3, -6.0}}, 440.0);
    const std::map<std::string, Row> rows = Report(path, kKeyG, 440.0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows.at("5/4").mean, 3.0, 1.0);    // D4 is 5 under 1 = G
    EXPECT_NEAR(rows.at("b7/4").mean, -6.0, 1.0);  // F4 under 1 = G
}

TEST(PracticeReport, DeviationsFromAProfilesReferences) {
    // Under just intonation E4 (9/8 above D) sits 3.91 cents above its equal-tempered place and
    // F#4 (5/4) 13.69 cents below it.
    const std::string path = Recording("just", {{kD4 + 2, 10.0}, {kD4 + 4, -15.0}}, 440.0);
    std::ostringstream out, err;
    ASSERT_EQ(RunReportMode(path, kKeyD, 440.0, out, err, "just"), 0) << err.str();
    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);
    std::map<std::string, double> means;
    // Reads six words per row. The last, the standard deviation, goes into `line` only to be
    // passed over.
    for (std::string degree, octave, count, seconds, mean;
         in >> degree >> octave >> count >> seconds >> mean >> line;)
        means[degree] = std::stod(mean);
    // Recorded 10 cents above equal temperament, E4 is 6.09 above its just place, and #F4 at -15
    // is 1.31 below its own. A missing degree would read as 0.0 from the map, which is outside
    // both tolerances.
    EXPECT_NEAR(means["2"], 10.0 - 3.91, 1.0);
    EXPECT_NEAR(means["3"], -15.0 + 13.69, 1.0);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunReportMode(path, kKeyD, 440.0, out2, err2, "meantone"), 1);
    EXPECT_NE(err2.str().find("unknown profile meantone"), std::string::npos);
}

TEST(PracticeReport, RefusesWhatItCannotRead) {
    std::ostringstream out, err;
    EXPECT_EQ(RunReportMode(testing::TempDir() + "no_such.wav", kKeyD, 440.0, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("no_such.wav"), std::string::npos);
    std::ostringstream out2, err2;
    // The file name does not matter here: the reference is refused first, and its message stands
    // alone on the error stream.
    EXPECT_EQ(RunReportMode("x.wav", kKeyD, 450.0, out2, err2), 1);
    EXPECT_EQ(err2.str(), "tonvara: the reference A4 must lie between 435 and 445 Hz.\n");
}

}  // namespace
}  // namespace tonvara
