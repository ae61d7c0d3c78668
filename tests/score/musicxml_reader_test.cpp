// MusicXML as MuseScore 3 exports it (the fixtures in musescore/, made by make_fixtures.sh):
// bundled pieces read to the same notes as the pieces themselves, uncompressed and as .mxl; a
// file with what is read past (chords, grace notes, a second voice and part) read to its first
// voice with one note a kind; and damaged or foreign files refused with one message.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "player/byte_source.h"
#include "score/jianpu_text.h"
#include "score/musicxml_reader.h"
#include "score/performance.h"
#include "score/score_file.h"

namespace tonvara {
namespace {

// Both macros must expand to a folder path. The tests add the "/" before a file name themselves.
const std::string kFixtures = TONVARA_SCORE_FIXTURES;
const std::string kPieces = TONVARA_PIECES;

// Reads in binary mode so that the bytes of a compressed .mxl come through unchanged. A file that
// cannot be opened gives an empty string and no failure here.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The score as it sounds and is drawn: where the text wrote it is not part of it.
Score WithoutPlaces(Score score) {
    // The score is taken by value, so clearing the places leaves the caller's own score as it was
    // read.
    for (Bar& bar : score.bars) {
        for (ScoreNote& note : bar.notes) {
            note.line = 0;
            note.column = 0;
        }
    }
    return score;
}

// The parameter is a piece's name without folder or suffix, from which the test builds the paths
// of the text and of both exports.
class MuseScoreTwin : public testing::TestWithParam<const char*> {};

TEST_P(MuseScoreTwin, ReadsToTheSameNotesAsTheText) {
    const std::string piece = GetParam();
    const ScoreReadResult text = ReadScoreFile(kPieces + "/" + piece + ".jianpu");
    ASSERT_TRUE(text.score) << text.fault.Text();
    Score expected = WithoutPlaces(*text.score);
    // Cleared so that the expected score holds only what both formats can carry. The comparison
    // below goes bar by bar and then by title.
    expected.strings.reset();  // MusicXML has no string mode
    for (const char* suffix : {".musicxml", ".mxl"}) {
        const ScoreReadResult xml = ReadScoreFile(kFixtures + "/" + piece + suffix);
        ASSERT_TRUE(xml.score) << suffix << ": " << xml.fault.Text();
        // gtest evaluates the streamed message only when the check fails, that is when notes has
        // an entry, so front() is not called on an empty vector.
        EXPECT_TRUE(xml.notes.empty()) << suffix << ": " << xml.notes.front();
        // An assertion rather than an expectation, because the loop below indexes both bar lists
        // by the same counter.
        ASSERT_EQ(xml.score->bars.size(), expected.bars.size()) << suffix;
        for (std::size_t i = 0; i < expected.bars.size(); ++i) {
            // Whole bars are compared, so a field added to a bar's or note's equality is tested
            // here for both formats at once.
            EXPECT_EQ(xml.score->bars[i], expected.bars[i]) << piece << suffix << " bar " << i + 1;
        }
        EXPECT_EQ(xml.score->title, expected.title) << suffix;
    }
}

// A name added here needs a .jianpu file among the pieces and both a .musicxml and an .mxl file
// among the fixtures.
INSTANTIATE_TEST_SUITE_P(BundledPieces, MuseScoreTwin,
                         testing::Values("jasmine-flower", "ode-to-joy", "thirds-Bb-37",
                                         "scale-A-41"));

TEST(MusicXml, FirstVoiceOfTheFirstPartWithWhatWasReadPastSaid) {
    const ScoreReadResult result = ReadScoreFile(kFixtures + "/features.musicxml");
    ASSERT_TRUE(result.score) << result.fault.Text();
    const Score& score = *result.score;
    EXPECT_EQ(score.title, "Features");
    ASSERT_EQ(score.bars.size(), 5u);
    // The pickup: 5 below "1 = G", one quarter of 3/4.
    EXPECT_EQ(score.bars[0].time, (TimeSignature{3, 4}));
    EXPECT_EQ(score.bars[0].key, MusicKey(7));
    EXPECT_EQ(score.bars[0].quarterBpm, 66.0);
    ASSERT_EQ(score.bars[0].notes.size(), 1u);
    EXPECT_EQ(score.bars[0].notes[0].degree, 5);
    // The 5 of G is D. The octave without dots runs up from G4, so the D4 below it gets one dot
    // down, while the D5 in the triplet further on gets none.
    EXPECT_EQ(score.bars[0].notes[0].OctaveDots(), -1);
    // G with B as a chord, a grace note, A, C#; the second voice under them left out.
    const Bar& chords = score.bars[1];
    EXPECT_TRUE(chords.repeatStart);
    // Three notes remain once the chord's B, the grace note and the second voice are left out.
    ASSERT_EQ(chords.notes.size(), 3u);
    EXPECT_EQ(chords.notes[0].degree, 1);
    EXPECT_EQ(chords.notes[1].degree, 2);
    EXPECT_EQ(chords.notes[2].degree, 4);
    // C natural is the 4 of G, so C# is written as 4 with a sharp.
    EXPECT_EQ(chords.notes[2].alteration, 1);
    // Two quarters have passed before the C#. This would come out larger if the chord's second
    // note, the grace note or the other voice moved the time on.
    EXPECT_EQ(chords.notes[2].startTick, 2 * kTicksPerQuarter);
    // A triplet keeps the eighth's shape and its own length; the half note is tied on.
    const Bar& triplet = score.bars[2];
    EXPECT_TRUE(triplet.repeatEnd);
    ASSERT_EQ(triplet.notes.size(), 4u);
    // A triplet eighth lasts 2/3 of a plain one: 1/2 × 2/3 = 1/3 of a quarter. Three of them and
    // the half note make 1 + 2 = 3 quarters, the full bar.
    EXPECT_EQ(triplet.notes[0].ticks, kTicksPerQuarter / 3);
    EXPECT_EQ(triplet.notes[0].shape.underlines, 1);
    EXPECT_EQ(triplet.notes[0].degree, 5);  // D5 is 5 of the octave from G4
    EXPECT_EQ(triplet.notes[0].OctaveDots(), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(triplet.notes[k].tuplet, 3) << k;  // drawn with its "3"
        // Only the last note closes the group, which tells this triplet from another one right
        // after it.
        EXPECT_EQ(triplet.notes[k].endsTuplet, k == 2) << k;
    }
    EXPECT_EQ(triplet.notes[3].tuplet, 0);
    EXPECT_TRUE(triplet.notes[3].tiedToNext);
    EXPECT_EQ(triplet.notes[3].shape.dashes, 1);
    // Under "1 = D" from here: G is 4, F# is 3, Bb below is b6.
    const Bar& changed = score.bars[3];
    EXPECT_EQ(changed.key, kKeyD);
    EXPECT_EQ(changed.quarterBpm, 90.0);
    EXPECT_EQ(changed.notes[0].degree, 4);
    EXPECT_EQ(changed.notes[1].degree, 3);
    EXPECT_EQ(changed.notes[1].shape, (NoteShape{0, 1, 0}));
    EXPECT_EQ(changed.notes[2].degree, 6);
    // B is the 6 of D, so B flat is 6 with a flat. It lies below D4, the key's undotted 1, hence
    // the dot down.
    EXPECT_EQ(changed.notes[2].alteration, -1);
    EXPECT_EQ(changed.notes[2].OctaveDots(), -1);
    // A whole-bar rest of 3/4 is three quarter rests.
    ASSERT_EQ(score.bars[4].notes.size(), 3u);
    // The rest is split into quarters because numbered notation holds a rest by more 0s, not by
    // dashes.
    EXPECT_TRUE(score.bars[4].notes[2].rest);
    EXPECT_TRUE(score.bars[4].finalLine);
    const std::vector<std::string> said = {
        "chords: only the first note of each chord is read", "grace notes are not read",
        "only the first voice is read", "only the first part is read"};
    // The vectors are compared whole, so each message must come once and in this order, however
    // often its cause occurs in the file.
    EXPECT_EQ(result.notes, said);
}

TEST(MusicXml, FirstAndSecondEndingsArePlayedEachInItsPass) {
    // |: 1 2 | [1. 3 4 | 5 - :| [2. ♩=100 6 5 | 1' - ||, as MuseScore exports it.
    const ScoreReadResult result = ReadScoreFile(kFixtures + "/endings.musicxml");
    ASSERT_TRUE(result.score) << result.fault.Text();
    EXPECT_TRUE(result.notes.empty()) << result.notes.front();
    const Score& score = *result.score;
    ASSERT_EQ(score.bars.size(), 5u);
    // One list per bar: the passes in which the bar is played. An empty list means the bar belongs
    // to no ending.
    const std::vector<std::vector<int>> endings = {{}, {1}, {1}, {2}, {}};
    for (std::size_t b = 0; b < endings.size(); ++b) {
        EXPECT_EQ(score.bars[b].endingPasses, endings[b]) << "bar " << b + 1;
    }
    const Performance performance = Perform(score);
    std::vector<int> bars, degrees;
    for (const PerformedBar& bar : performance.bars) {
        bars.push_back(bar.bar);
    }
    for (const PerformedNote& note : performance.notes) {
        degrees.push_back(note.degree);
    }
    // Bar indexes from 0. The first pass plays 0, 1, 2 and goes back at the repeat. The second
    // plays 0 again, skips the first ending's bars 1 and 2, and goes on with 3 and 4.
    EXPECT_EQ(bars, (std::vector<int>{0, 1, 2, 0, 3, 4}));
    // Bars 2 and 4 give one degree each because their notes are half notes: "5 -" and "1' -" are
    // single notes held by a dash.
    EXPECT_EQ(degrees, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 6, 5, 1}));
    // Four bars of two beats at ♩=80, the second ending and the last bar at ♩=100.
    EXPECT_DOUBLE_EQ(performance.seconds, 4 * 2 * 60.0 / 80 + 2 * 2 * 60.0 / 100);
}

// One bar of 4/4 in C with divisions 12, its notes given as (type, duration, time
// modification or "", tuplet mark or "").
std::string OneBar(std::initializer_list<std::array<const char*, 4>> notes) {
    std::string bar =
        "<score-partwise><part id=\"P1\"><measure><attributes><divisions>12</divisions>"
        "<time><beats>4</beats><beat-type>4</beat-type></time></attributes>";
    for (const auto& [type, duration, modification, mark] : notes) {
        // The std::string at the front makes each + a string concatenation; two plain character
        // pointers cannot be added. The modification goes in as it is, so it must be complete XML
        // or empty.
        bar += std::string("<note><pitch><step>C</step><octave>4</octave></pitch><duration>") +
               duration + "</duration><type>" + type + "</type>" + modification;
        if (*mark != '\0') {
            bar += std::string("<notations><tuplet type=\"") + mark + "\"/></notations>";
        }
        bar += "</note>";
    }
    return bar + "</measure></part></score-partwise>";
}

TEST(MusicXml, TupletsAreGroupedAsTheyAreDrawn) {
    const char* triplet =
        "<time-modification><actual-notes>3</actual-notes>"
        "<normal-notes>2</normal-notes></time-modification>";
    const char* quarterTriplet =
        "<time-modification><actual-notes>3</actual-notes>"
        "<normal-notes>2</normal-notes><normal-type>quarter</normal-type>"
        "</time-modification>";
    // Two notes in the time of three: an eighth of 6 units becomes 6 × 3/2 = 9, and the pair fills
    // 18, a dotted quarter.
    const char* duplet =
        "<time-modification><actual-notes>2</actual-notes>"
        "<normal-notes>3</normal-notes></time-modification>";
    struct Case {
        const char* what;
        std::string xml;
        std::vector<int> tuplets;  // each note's number
        std::vector<bool> ends;    // each note's end of its group
        std::vector<int> underlines;
    };
    // Without marks a group closes when its notes fill it, for eighth triplets at 3 × 4 = 12
    // units. It is the length that counts, not the number of notes: the marked quarter and eighth,
    // 8 + 4 = 12, are a whole group of two. Quarter triplets close at 3 × 8 = 24, a half note.
    const Case cases[] = {
        {"two triplets side by side, unmarked: each full group closes",
         OneBar({{"eighth", "4", triplet, ""},
                 {"eighth", "4", triplet, ""},
                 {"eighth", "4", triplet, ""},
                 {"eighth", "4", triplet, ""},
                 {"eighth", "4", triplet, ""},
                 {"eighth", "4", triplet, ""},
                 {"half", "24", "", ""}}),
         {3, 3, 3, 3, 3, 3, 0},
         {false, false, true, false, false, true, false},
         {1, 1, 1, 1, 1, 1, 0}},
        {"a quarter and an eighth of a triplet, marked",
         OneBar({{"quarter", "8", triplet, "start"},
                 {"eighth", "4", triplet, "stop"},
                 {"quarter", "12", "", ""},
                 {"half", "24", "", ""}}),
         {3, 3, 0, 0},
         {false, true, false, false},
         {0, 1, 0, 0}},
        {"quarter triplets over a half, their normal type given",
         OneBar({{"quarter", "8", quarterTriplet, ""},
                 {"quarter", "8", quarterTriplet, ""},
                 {"quarter", "8", quarterTriplet, ""},
                 {"half", "24", "", ""}}),
         {3, 3, 3, 0},
         {false, false, true, false},
         {0, 0, 0, 0}},
        {"a duplet keeps its eighths' shape, not the dotted eighth its length has",
         OneBar({{"eighth", "9", duplet, ""},
                 {"eighth", "9", duplet, ""},
                 {"eighth", "6", "", ""},
                 {"half", "24", "", ""}}),
         {2, 2, 0, 0},
         {false, true, false, false},
         {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        const ScoreReadResult result = ParseScoreBytes(c.xml);
        ASSERT_TRUE(result.score) << c.what << ": " << result.fault.Text();
        // A reference into result, which lives until the end of this pass of the loop, so nothing
        // is copied.
        const std::vector<ScoreNote>& notes = result.score->bars.at(0).notes;
        ASSERT_EQ(notes.size(), c.tuplets.size()) << c.what;
        for (std::size_t k = 0; k < notes.size(); ++k) {
            EXPECT_EQ(notes[k].tuplet, c.tuplets[k]) << c.what << ", note " << k + 1;
            EXPECT_EQ(notes[k].endsTuplet, c.ends[k]) << c.what << ", note " << k + 1;
            EXPECT_EQ(notes[k].shape.underlines, c.underlines[k]) << c.what << ", note " << k + 1;
            // The duplet is the telling case: 9 of 12 units is 3/4 of a quarter, the length of a
            // dotted eighth, so a shape worked out from length alone would have a dot.
            EXPECT_EQ(notes[k].shape.dots, 0) << c.what << ", note " << k + 1;
        }
    }
}

TEST(MusicXml, AJumpIsSaidAndThePieceReadAsWritten) {
    // A D.C. al Fine as MuseScore writes it: the Fine and the jump each a <sound> of a direction.
    std::string xml = OneBar({{"whole", "48", "", ""}});
    // The text ends with </measure> because it takes the place of that tag below, which puts the
    // direction inside the bar after its note.
    const std::string jump =
        "<direction><direction-type><words>D.C. al Fine</words></direction-type>"
        "<sound dacapo=\"yes\"/></direction></measure>";
    xml.replace(xml.find("</measure>"), std::string("</measure>").size(), jump);
    const ScoreReadResult result = ParseScoreBytes(xml);
    ASSERT_TRUE(result.score) << result.fault.Text();
    EXPECT_EQ(result.score->bars.at(0).notes.size(), 1u);
    EXPECT_EQ(result.notes, std::vector<std::string>{"jumps (D.C., D.S., To Coda) are not taken: "
                                                     "the piece is played through as written"});
    // The same bar without the direction gives no message, so the one above comes from the jump.
    EXPECT_TRUE(ParseScoreBytes(OneBar({{"whole", "48", "", ""}})).notes.empty());
}

TEST(MusicXml, DamagedAndForeignFilesAreRefusedWithOneMessage) {
    const std::string good = Bytes(kFixtures + "/ode-to-joy.musicxml");
    const std::string mxl = Bytes(kFixtures + "/ode-to-joy.mxl");
    struct Case {
        std::string bytes;
        const char* says;
    };
    // The small documents written out here have one defect each, so the message can be tied to it.
    // The shortened .mxl loses the zip directory's end record, which stands at the end of the
    // archive. The last entry has only the signature a zip file opens with.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "the XML is damaged"},
        {"<score-timewise/>", "timewise"},
        {"<html><body/></html>", "not a MusicXML score"},
        {"<score-partwise></score-partwise>", "has no bars"},
        {"<score-partwise><part><measure><note><pitch><step>C</step><octave>4</octave></pitch>"
         "<duration>1</duration></note></measure></part></score-partwise>",
         "before <divisions>"},
        {"<score-partwise><part><measure><attributes><divisions>1</divisions></attributes>"
         "<note><pitch><step>H</step><octave>4</octave></pitch><duration>1</duration></note>"
         "</measure></part></score-partwise>",
         "no pitch that can be read"},
        {"<score-partwise><part><measure><attributes><divisions>1</divisions></attributes>"
         "<note><pitch><step>C</step><octave>4</octave></pitch><duration>x</duration></note>"
         "</measure></part></score-partwise>",
         "no <duration>"},
        {mxl.substr(0, mxl.size() - 40), "not a compressed MusicXML file"},
        {"PK\x03\x04 and nothing else", "not a compressed MusicXML file"},
    };
    for (const Case& c : cases) {
        const ScoreReadResult result = ParseScoreBytes(c.bytes);
        ASSERT_FALSE(result.score) << c.says;
        EXPECT_NE(result.fault.message.find(c.says), std::string::npos) << result.fault.Text();
    }
}

TEST(ScoreFile, PipesFoldersAndMissingFilesAreRefusedUnread) {
    // /dev/zero never comes to an end, so reading it to the end would hang the test. It has to be
    // turned away by its file type.
    EXPECT_EQ(ReadScoreFile("/dev/zero").fault.message, kNotRegularFile);
    EXPECT_EQ(ReadScoreFile(kFixtures).fault.message, kNotRegularFile);
    EXPECT_EQ(ReadScoreFile(kFixtures + "/missing.musicxml").fault.message,
              "The score file cannot be opened.");
    // A file larger than a score can be is refused before a byte is read.
    char path[] = "/tmp/score_file_test_XXXXXX";
    // mkstemp writes the chosen name over the X's, so path must be a writable array and not a
    // pointer to a literal. It also creates and opens the file.
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    // Sets the size to 17 MiB without writing any data. This has to stay above the reader's size
    // limit for the check below to hold.
    ASSERT_EQ(::ftruncate(fd, 17 * 1024 * 1024), 0);
    ::close(fd);
    EXPECT_NE(ReadScoreFile(path).fault.message.find("too large"), std::string::npos);
    std::remove(path);
}

}  // namespace
}  // namespace tonvara
