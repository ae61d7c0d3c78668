// The plain-text numbered notation: a whole piece with every element, one table of single
// notes read to their degree, octave and length, and one table of faults, each named at its
// line and column.
#include <gtest/gtest.h>

#include <string>

#include "music/key.h"
#include "score/jianpu_text.h"

namespace tonvara {
namespace {

// Expected lengths are written as fractions of this, down to kQuarter / 8 for "5___". They are
// integer divisions, so they are exact only while the tick count divides evenly.
constexpr int kQuarter = kTicksPerQuarter;

// For text that is expected to parse. A fault is reported with its message but does not stop the
// test, since gtest's ASSERT macros cannot be used in a function that returns a value. The caller
// then gets an empty Score, so the bar count has to be checked before a bar is indexed.
Score Read(const std::string& text) {
    ScoreReadResult result = ParseJianpuText(text);
    EXPECT_TRUE(result.score) << result.fault.Text();
    return result.score.value_or(Score{});
}

TEST(JianpuText, AWholePieceWithEveryElement) {
    const std::string text =
        "\xef\xbb\xbf% Jasmine, the opening\r\n"
        "title: 茉莉花 (Jasmine)\r\n"
        "1 = D 2/4 ♩=60 15弦\r\n"
        "|: 3 3_5_ | 6_1'_ 1'_6_ | 5 5_.6__ :|\r\n"
        "\r\n"
        "3/4 q=90\n"
        "| #4, b7,_ 0_ 2'' | 1 - - ~ | 1 0 0 ||\n";
    const Score score = Read(text);
    EXPECT_EQ(score.title, "茉莉花 (Jasmine)");
    ASSERT_TRUE(score.strings);
    EXPECT_EQ(*score.strings, StringMode::OneFive);
    // Three bars come from each passage. The indexes below go up to 5, so a wrong count ends the
    // test here.
    ASSERT_EQ(score.bars.size(), 6u);
    EXPECT_EQ(score.Key(), kKeyD);
    // The score's own time and tempo are those it opens with. The change to 3/4 and 90 is held by
    // the bar it starts at, index 3.
    EXPECT_EQ(score.Time(), (TimeSignature{2, 4}));
    EXPECT_EQ(score.QuarterBpm(), 60.0);
    EXPECT_TRUE(score.bars[0].repeatStart);
    EXPECT_TRUE(score.bars[2].repeatEnd);
    EXPECT_TRUE(score.bars[5].finalLine);
    EXPECT_EQ(score.bars[3].time, (TimeSignature{3, 4}));
    EXPECT_EQ(score.bars[3].quarterBpm, 90.0);

    // 6_1'_ written together: two eighths, the second an octave up.
    const ScoreNote& high = score.bars[1].notes[1];
    EXPECT_EQ(high.degree, 1);
    EXPECT_EQ(high.OctaveDots(), 1);
    EXPECT_EQ(high.ticks, kQuarter / 2);
    // startTick counts from the start of the bar, not of the piece: only the 6_ comes before this
    // note.
    EXPECT_EQ(high.startTick, kQuarter / 2);
    EXPECT_EQ(high.line, 4);
    // In "|: 3 3_5_ | 6_1'_" the digit 1 is the 15th character, counting from 1.
    EXPECT_EQ(high.column, 15);
    // Note numbers are semitones above A0 = 0, so A4 is 48 and D5, five higher, is 53.
    EXPECT_EQ(high.Note(), 53);  // D5

    // 5_. then 6__: a dotted eighth and a sixteenth.
    EXPECT_EQ(score.bars[2].notes[1].shape, (NoteShape{1, 1, 0}));
    // The underline halves the quarter and the dot adds half of that: 1/2 + 1/4 = 3/4. With the
    // plain 5 before it and 6__ after it, the bar holds 1 + 3/4 + 1/4 = 2 quarters.
    EXPECT_EQ(score.bars[2].notes[1].ticks, 3 * kQuarter / 4);
    EXPECT_EQ(score.bars[2].notes[2].ticks, kQuarter / 4);

    const Bar& chromatic = score.bars[3];
    EXPECT_EQ(chromatic.notes[0].alteration, 1);
    EXPECT_EQ(chromatic.notes[0].OctaveDots(), -1);
    // In steps: 4 in D is G4 = 46, the sharp makes it 47, and the comma takes off 12, which gives
    // 35.
    EXPECT_EQ(chromatic.notes[0].Note(), 35);  // #4 below 1 = D4 is G#3
    EXPECT_EQ(chromatic.notes[1].alteration, -1);
    EXPECT_TRUE(chromatic.notes[2].rest);
    EXPECT_EQ(chromatic.notes[3].OctaveDots(), 2);

    // 1 - - ~ | 1 : a dotted half tied over the bar line.
    EXPECT_EQ(score.bars[4].notes[0].shape.dashes, 2);
    // One quarter for the digit and one for each dash.
    EXPECT_EQ(score.bars[4].notes[0].ticks, 3 * kQuarter);
    EXPECT_TRUE(score.bars[4].notes[0].tiedToNext);
    // The tie is recorded on the note it leaves, not on the one it reaches.
    EXPECT_FALSE(score.bars[5].notes[0].tiedToNext);
}

TEST(JianpuText, EachNoteReadsToItsPitchAndLength) {
    struct Case {
        const char* written;
        int degree, alteration, dots, ticks;
        bool rest;
    };
    // Each dot adds half of what was added before it, so "5.." is 1 + 1/2 + 1/4 = 7/4 of a
    // quarter.
    const Case cases[] = {
        {"5", 5, 0, 0, kQuarter, false},
        {"5'", 5, 0, 1, kQuarter, false},
        {"5’", 5, 0, 1, kQuarter, false},
        {"5,,", 5, 0, -2, kQuarter, false},
        {"♯4", 4, 1, 0, kQuarter, false},
        {"##4", 4, 2, 0, kQuarter, false},
        {"♭7", 7, -1, 0, kQuarter, false},
        {"5_", 5, 0, 0, kQuarter / 2, false},
        {"5__", 5, 0, 0, kQuarter / 4, false},
        {"5___", 5, 0, 0, kQuarter / 8, false},
        {"5.", 5, 0, 0, 3 * kQuarter / 2, false},
        {"5..", 5, 0, 0, 7 * kQuarter / 4, false},
        {"5_.", 5, 0, 0, 3 * kQuarter / 4, false},
        {"5'_.", 5, 0, 1, 3 * kQuarter / 4, false},
        {"5._'", 5, 0, 1, 3 * kQuarter / 4, false},  // marks in any order
        {"5 -", 5, 0, 0, 2 * kQuarter, false},
        {"5-", 5, 0, 0, 2 * kQuarter, false},
        {"5 - - -", 5, 0, 0, 4 * kQuarter, false},
        {"0", 0, 0, 0, kQuarter, true},
        {"0_", 0, 0, 0, kQuarter / 2, true},
    };
    for (const Case& c : cases) {
        // The header sets a key other than the default C, so the key check below shows that it
        // reached the note itself.
        const Score score = Read(std::string("1=G\n") + c.written);
        ASSERT_EQ(score.bars.size(), 1u) << c.written;
        const ScoreNote& note = score.bars[0].notes.at(0);
        EXPECT_EQ(note.rest, c.rest) << c.written;
        EXPECT_EQ(note.degree, c.degree) << c.written;
        EXPECT_EQ(note.alteration, c.alteration) << c.written;
        EXPECT_EQ(note.OctaveDots(), c.dots) << c.written;
        EXPECT_EQ(note.ticks, c.ticks) << c.written;
        // Shape and length are stored separately and must agree for plain notes like these. A
        // tuplet note is different: it keeps its written shape but has another length.
        EXPECT_EQ(note.ticks, ShapeTicks(note.shape)) << c.written;
        EXPECT_EQ(note.key, MusicKey(7)) << c.written;
    }
}

TEST(JianpuText, HeaderFieldsInEveryWritingAndTheirDefaults) {
    const Score plain = Read("1 2 3 4");
    EXPECT_EQ(plain.Key(), kKeyC);
    EXPECT_EQ(plain.Time(), (TimeSignature{4, 4}));
    EXPECT_EQ(plain.QuarterBpm(), kDefaultQuarterBpm);
    // Without its field the string mode stays absent, while key, time and tempo fall back to
    // defaults.
    EXPECT_FALSE(plain.strings);
    // The accidental may stand before or after the letter. MusicKey counts semitones up from C, so
    // B flat is 10 and F sharp is 6.
    EXPECT_EQ(Read("1=bB\n1").Key(), MusicKey(10));
    EXPECT_EQ(Read("1=F#\n1").Key(), MusicKey(6));
    EXPECT_EQ(Read("1=♭E\n1").Key(), MusicKey(3));
    EXPECT_EQ(Read("1 =A\n1").Key(), MusicKey(9));
    EXPECT_EQ(Read("6/8\n1_ 2_ 3_ 4_ 5_ 6_").Time(), (TimeSignature{6, 8}));
    EXPECT_EQ(Read("Q=120.5\n1").QuarterBpm(), 120.5);
    EXPECT_EQ(*Read("strings=52\n1").strings, StringMode::FiveTwo);
    // A pickup bar and a short last bar complete each other.
    const Score pickup = Read("3/4\n5 | 1 2 3 | 4 5");
    // The outer bars hold 1 and 2 quarters, together one bar of 3/4, so neither counts as a short
    // bar.
    EXPECT_EQ(pickup.bars.size(), 3u);
    EXPECT_EQ(pickup.bars[0].FilledTicks(), kQuarter);
    // A bar may run on over a line end.
    EXPECT_EQ(Read("1 2\n3 4 |").bars.size(), 1u);
    // A short bar beside a repeat sign.
    EXPECT_EQ(Read("1 2 3 4 | 5 6 :| 7 - |").bars.size(), 3u);
}

TEST(JianpuText, EachFaultIsNamedAtItsLineAndColumn) {
    struct Case {
        const char* text;
        int line, column;
        const char* says;
    };
    // The place named depends on the fault. A stray sign is named where it stands, a note with too
    // many marks where the note begins. A short bar is named at the bar line that closes it,
    // column 15 in "1 2 3 4 | 5 6 | 1 2 3 4". A tie between two pitches is named at the second
    // note, with the tie's own place in the message.
    const Case cases[] = {
        {"1 2 x 4", 1, 5, "\"x\" has no meaning in a bar"},
        {"1 2 8 4", 1, 5, "\"8\" is no degree"},
        {"1 # 4", 1, 3, "a sharp or flat must stand right before a degree"},
        {"1 #b4", 1, 4, "sharps or flats, not both"},
        {"1 ###4", 1, 3, "at most two sharps"},
        {"#0", 1, 1, "a rest (0) takes no sharp"},
        {"0'", 1, 1, "a rest (0) takes no octave marks"},
        {"5',", 1, 1, "both up (') and down (,)"},
        {"5''''", 1, 1, "more than three octave marks"},
        {"5____", 1, 1, "more than three underlines"},
        {"5...", 1, 1, "more than two dots"},
        {"1=A\n7'''", 2, 1, "beyond A0 to C8"},
        {"1 2 3 4 5", 1, 9, "runs past the end of bar 1"},
        {"1 2 3 - -", 1, 9, "this dash runs past the end of bar 1"},
        {"1 2 | - 3", 1, 7, "a dash at the start of a bar holds nothing"},
        {"1_ -", 1, 4, "a dash holds a plain quarter note"},
        {"0 -", 1, 3, "a rest is held by more 0s"},
        {"1 2 3 4 | 5 6 | 1 2 3 4", 1, 15, "bar 2 lasts 2 quarters of its 4/4"},
        {"1 - - ~ | 2", 1, 11, "the tie at line 1, column 7 must join two notes of the same pitch"},
        {"1 2 3 4~", 1, 8, "the tie has no note after it"},
        {"0~", 1, 2, "a rest cannot be tied"},
        {"~ 1", 1, 1, "a tie must follow the note"},
        {"1 2 : 3", 1, 5, "a repeat sign is written :| or |:"},
        {"|: 1 2 3 4 |: 5", 1, 12, "the repeat opened at line 1, column 1 is not closed"},
        {"1=H\n1", 1, 1, "\"1=H\" is no key"},
        {"2/4 1=D 5/3", 1, 9, "\"5/3\" is no time signature"},
        {"♩=500", 1, 1, "\"♩=500\" is no tempo"},
        {"18弦", 1, 1, "\"18弦\" is no string mode"},
        {"1=D strings=13", 1, 5, "\"strings=13\" is no string mode"},  // not a fifth apart
        {"1=D speed=3", 1, 5, "\"speed=3\" is not a header field"},
        {"1 2\n3/4\n1 2 3", 2, 1, "change only at a bar line"},
        {"% nothing but a comment\n\n", 1, 1, "the score has no notes"},
        {"1 2\n3 \xff 4", 2, 3, "not UTF-8"},
        {"1 2 3 \xe6\xb5 4", 1, 7, "not UTF-8"},
        {"1 2 　x", 1, 6, "\"x\" has no meaning"},  // columns count characters, not bytes
    };
    for (const Case& c : cases) {
        const ScoreReadResult result = ParseJianpuText(c.text);
        ASSERT_FALSE(result.score) << c.text;
        EXPECT_EQ(result.fault.line, c.line) << c.text << ": " << result.fault.Text();
        EXPECT_EQ(result.fault.column, c.column) << c.text << ": " << result.fault.Text();
        // Only a fragment has to occur in the message, so the wording around it can change without
        // touching the table.
        EXPECT_NE(result.fault.message.find(c.says), std::string::npos)
            << c.text << ": " << result.fault.Text();
    }
}

}  // namespace
}  // namespace tonvara
