// --analyze --notes on a generated recording whose notes are known, and --report computed from
// the same notes: a repeated note counts twice.
#include "headless/notes_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "headless/practice_report.h"
#include "music/note_table.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

constexpr MusicKey kKeyD{2};
// Index of D4 in the note table, where A4 is 48. The other notes are given as semitones above it.
constexpr int kD4 = 41;

// The frequency `cents` away from a note's equal-tempered place at A4 = 440 Hz: D4 with 4 cents is
// 293.66 * 2^(4/1200), about 294.34 Hz.
double Hz(int note, double cents) {
    return EqualTemperedFrequency(440.0, note) * std::exp2(cents / 1200.0);
}

// One line of the notes table, with the fields in the order of its columns.
struct NoteLine {
    double onset = 0.0, end = 0.0;
    std::string degree;
    int octave = 0;
    double cents = 0.0, sd = 0.0, vibratoHz = 0.0, vibratoCents = 0.0;
    std::string kind;
};

// Writes a melody of seven notes and returns its path. The repeated D4s and #F4s are parted only
// by short dips in level, so splitting them cannot rely on a change of pitch. The last note lasts
// 0.15 s, to be listed as short. Each test passes its own name and so gets its own file.
std::string Take(const std::string& name) {
    using test::MelodyNote;
    const test::MelodyTake take = test::PlayMelody(
        {{.hz = Hz(kD4, 4), .seconds = 0.8},
         {.hz = Hz(kD4, 4), .seconds = 0.7, .gapSeconds = 0.12, .dipDb = 24},
         {.hz = Hz(kD4, 4), .seconds = 0.9, .gapSeconds = 0.25, .dipDb = 18},
         {.hz = Hz(kD4 + 2, -9), .seconds = 0.7},
         {.hz = Hz(kD4 + 4, 12), .seconds = 1.2, .vibratoHz = 5.5, .vibratoCents = 30},
         {.hz = Hz(kD4 + 4, 12), .seconds = 0.8, .gapSeconds = 0.1, .dipDb = 20},
         {.hz = Hz(kD4 + 7, 0), .seconds = 0.15, .gapSeconds = 0.3}},
        {1.0, 0.6, 0.4, 0.25, 0.1}, 9000.0);
    const auto bytes = test::WavBytes()
                           .RiffHeader()
                           .Format(1, 1, 44100, 16, 2)
                           .Data(test::Pcm16(take.samples))
                           .Done();
    return test::WriteFile(testing::TempDir() + "notes_" + name + ".wav", bytes);
}

// Runs the notes mode under 1 = D and returns its lines, after checking the status, the silent
// error stream and the exact header. A line that does not parse is a failure but is still
// returned, so the count stays true.
std::vector<NoteLine> Notes(const std::string& path) {
    std::ostringstream out, err;
    EXPECT_EQ(RunNotesMode(path, kKeyD, 440.0, out, err), 0);
    EXPECT_EQ(err.str(), "");
    std::istringstream in(out.str());
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header,
              "onset\tend\tdegree\toctave\tcents\tsd_cents\tvibrato_hz\tvibrato_cents\tkind");
    std::vector<NoteLine> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        NoteLine n;
        fields >> n.onset >> n.end >> n.degree >> n.octave >> n.cents >> n.sd >> n.vibratoHz >>
            n.vibratoCents >> n.kind;
        EXPECT_TRUE(fields) << line;
        lines.push_back(n);
    }
    return lines;
}

TEST(NotesMode, EveryNoteWithItsDegreeCentsVibratoAndKind) {
    const std::vector<NoteLine> notes = Notes(Take("known"));
    ASSERT_EQ(notes.size(), 7u);
    const std::vector<std::string> degrees = {"1", "1", "1", "2", "3", "3", "5"};
    const std::vector<double> cents = {4, 4, 4, -9, 12, 12, 0};
    // The first note starts at 0.3 s, and each later onset adds the length of the note before and
    // its own gap: 0.3 + 0.8 + 0.12 = 1.22, then 1.22 + 0.7 + 0.25 = 2.17.
    const std::vector<double> onsets = {0.3, 1.22, 2.17, 3.07, 3.77, 5.07, 6.17};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].degree, degrees[i]);
        EXPECT_EQ(notes[i].octave, 4);
        EXPECT_NEAR(notes[i].onset, onsets[i], 0.05);
        EXPECT_GT(notes[i].end, notes[i].onset);
        EXPECT_EQ(notes[i].kind, i == 6 ? "short" : "note");
        // The short note's cents are left unchecked; only its degree, octave, times and kind have
        // to be right.
        if (i < 6) {
            EXPECT_NEAR(notes[i].cents, cents[i], 1.0);
        }
    }
    EXPECT_NEAR(notes[4].vibratoHz, 5.5, 0.3);
    EXPECT_NEAR(notes[4].vibratoCents, 30.0, 4.0);
    // A note played without vibrato must give exactly zero, not a small measured value.
    EXPECT_EQ(notes[0].vibratoHz, 0.0);
}

// Recounts each row of the report from the lines of the notes mode for the same file. Lines of
// kind "short" are left out, so the expected counts are three for degree 1, one for 2 and two for
// 3.
TEST(NotesMode, TheReportCountsTheSameNotes) {
    const std::string path = Take("agree");
    const std::vector<NoteLine> notes = Notes(path);
    std::ostringstream out, err;
    ASSERT_EQ(RunReportMode(path, kKeyD, 440.0, out, err), 0);
    std::istringstream in(out.str());
    std::string line;
    std::getline(in, line);
    int rows = 0;
    for (std::string degree; in >> degree;) {
        int octave = 0, count = 0;
        double seconds = 0.0, mean = 0.0, sd = 0.0;
        in >> octave >> count >> seconds >> mean >> sd;
        ++rows;
        std::vector<double> cents;
        for (const NoteLine& n : notes) {
            if (n.kind == "note" && n.degree == degree && n.octave == octave)
                cents.push_back(n.cents);
        }
        SCOPED_TRACE(degree);
        ASSERT_EQ(count, static_cast<int>(cents.size()));
        // The mean must lie between the lowest and highest cents of its notes, which holds however
        // the report weights them. The 0.01 allows for rounding in the printed values.
        EXPECT_GE(mean, *std::ranges::min_element(cents) - 0.01);
        EXPECT_LE(mean, *std::ranges::max_element(cents) + 0.01);
    }
    // 1, 2 and 3; the short 5 is no steady note.
    EXPECT_EQ(rows, 3);
}

TEST(NotesMode, RefusesWhatItCannotRead) {
    std::ostringstream out, err;
    EXPECT_EQ(RunNotesMode(testing::TempDir() + "no_such.wav", kKeyD, 440.0, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("no_such.wav"), std::string::npos);
    std::ostringstream out2, err2;
    // The range message is all that is printed, with no word about x.wav, so the reference is
    // checked before the file is opened.
    EXPECT_EQ(RunNotesMode("x.wav", kKeyD, 430.0, out2, err2), 1);
    EXPECT_EQ(err2.str(), "tonvara: the reference A4 must lie between 435 and 445 Hz.\n");
}

}  // namespace
}  // namespace tonvara
