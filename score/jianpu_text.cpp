/*
 * Turns numbered-notation text into a Score, or into the first fault met with its line and column.
 * The text is split into lines, what follows a % is dropped, and each remaining line is read whole
 * as header or as music. Header fields set the key, time and tempo that the next bar copies when
 * its first note opens it; notes, dashes and ties then build up that bar until a bar line moves it
 * into the score. Ties, repeats and short bars can only be settled by what comes later, so the
 * reader carries them from line to line as pending state.
 */
#include "score/jianpu_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "music/key.h"
#include "music/note_table.h"
#include "utf8_lines.h"

namespace tonvara {

namespace {

constexpr char32_t kQuarterNoteSign = U'\u2669';  // ♩
constexpr char32_t kStringSign = U'\u5f26';       // 弦
constexpr char32_t kSharpSign = U'\u266f';        // ♯
constexpr char32_t kFlatSign = U'\u266d';         // ♭
constexpr char32_t kRightQuote = U'\u2019';       // ’, what an editor may make of '
// These limits hold per note. Three underlines give 480 >> 3 = 60 ticks, and two dots on that give
// 105, so the shortest shapes still come to whole ticks.
constexpr int kMostUnderlines = 3;
constexpr int kMostDots = 2;
constexpr int kMostOctaveMarks = 3;
constexpr int kMostBeats = 32;

bool IsBlank(char32_t c) {
    // U+3000 is the ideographic space, as wide as a Chinese character; it separates notes and
    // fields as a plain space does.
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

bool IsSharp(char32_t c) {
    return c == U'#' || c == kSharpSign;
}

bool IsFlat(char32_t c) {
    return c == U'b' || c == kFlatSign;
}

// The range is half open and counts characters of the line. Faults quote the source text, so the
// player sees the signs as typed and not the ASCII form used for matching.
std::string Quote(const TextLine& line, std::size_t begin, std::size_t end) {
    return "\"" + line.Utf8(begin, end) + "\"";
}

// A number of ticks in the beats of a time signature: "3 quarters", "4.5 eighths".
std::string Length(int ticks, const TimeSignature& time) {
    // Measured in the time's own beats: 1080 ticks in 6/8 are 1080 / 240 = "4.5 eighths", while
    // 480 ticks in 4/4 are "1 quarter".
    const double beats = static_cast<double>(ticks) / time.BeatTicks();
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.3g", beats);
    const bool one = beats == 1.0;
    const char* unit = time.beatUnit == 2    ? (one ? "half" : "halves")
                       : time.beatUnit == 8  ? (one ? "eighth" : "eighths")
                       : time.beatUnit == 16 ? (one ? "sixteenth" : "sixteenths")
                                             : (one ? "quarter" : "quarters");
    return std::string(figure) + " " + unit;
}

std::string TimeText(const TimeSignature& time) {
    return std::to_string(time.beats) + "/" + std::to_string(time.beatUnit);
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer must be checked too: "72x" would otherwise pass as 72.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Reads one text and is then spent: Read moves the score out and nothing resets the fields. A
// method that returns false has left the reason in fault_, and its callers pass the false straight
// up to Read, so changes made before a fault are not undone.
class JianpuReader {
  public:
    ScoreReadResult Read(std::string_view text);

  private:
    struct Place {
        int line = 0;
        int column = 0;
    };
    // A bar that ended short, to be judged once it is known whether another follows.
    struct ShortBar {
        // `pending` marks that the last closed bar was short; `allowed` that its place excuses it.
        // A repeat sign read after the bar can still set `allowed`, which is why the fault is not
        // raised when the bar closes. The other members keep what its message needs.
        bool pending = false;
        bool allowed = false;
        Place place;
        int number = 0;
        int ticks = 0;
        TimeSignature time;
    };

    bool Fail(Place place, std::string message);
    bool ReadHeaderLine(const TextLine& line, std::size_t end);
    bool ReadHeaderField(const TextLine& line, std::size_t begin, std::size_t end);
    bool ReadMusicLine(const TextLine& line, std::size_t end);
    bool ReadNote(const TextLine& line, std::size_t& i, std::size_t end);
    bool ReadDash(Place place);
    bool ReadTie(Place place);
    bool ReadBarLine(const TextLine& line, std::size_t& i, std::size_t end);
    bool AddNote(ScoreNote note, Place place);
    bool CloseBar(Place place, bool repeatEnd, bool finalLine);
    bool JudgeShortBar();
    Place At(const TextLine& line, std::size_t i) const {
        return {line.number, line.chars[i].column};
    }

    Score score_;
    Bar bar_;  // the bar being written; open once it holds a note
    bool barOpen_ = false;
    // Key, time and tempo as the header lines last left them. A bar copies them when it opens, so
    // a change applies from the next bar on.
    MusicKey key_;
    TimeSignature time_;
    double bpm_ = kDefaultQuarterBpm;
    // Set by |: and handed to the next bar that opens, because the sign is read before that bar
    // exists.
    bool repeatStartNext_ = false;
    // True between |: and its :|, with the place kept so that a second |: can name the one still
    // open.
    bool repeatOpen_ = false;
    Place repeatOpenedAt_;
    // Set by ~ until the next note is read. It outlives bar lines and line ends, so a note can be
    // tied into the following bar.
    bool tiePending_ = false;
    Place tiedAt_;
    ShortBar short_;
    Place lastPlace_{1, 1};
    ScoreFault fault_;
};

// Returns false so that a check can record its fault and leave in one statement.
bool JianpuReader::Fail(Place place, std::string message) {
    fault_ = {place.line, place.column, std::move(message)};
    return false;
}

ScoreReadResult JianpuReader::Read(std::string_view text) {
    std::vector<TextLine> lines;
    if (!SplitUtf8Lines(text, lines, fault_)) {
        return {std::nullopt, fault_, {}};
    }
    for (const TextLine& line : lines) {
        std::size_t end = 0;
        bool header = false;
        // A bar uses none of =, / or 弦, so one of them anywhere before the % makes the whole line
        // a header. Stopping at the % keeps signs inside a comment from deciding this.
        while (end < line.chars.size() && line.chars[end].code != U'%') {
            const char32_t c = line.chars[end].code;
            header = header || c == U'=' || c == U'/' || c == kStringSign;
            ++end;
        }
        std::size_t first = 0;
        while (first < end && IsBlank(line.chars[first].code)) {
            ++first;
        }
        if (first == end) {
            continue;
        }
        lastPlace_ = At(line, end - 1);
        const bool ok = line.StartsWith(first, "title:") || header ? ReadHeaderLine(line, end)
                                                                   : ReadMusicLine(line, end);
        if (!ok) {
            return {std::nullopt, fault_, {}};
        }
    }
    if (tiePending_) {
        Fail(tiedAt_, "the tie has no note after it to join");
        return {std::nullopt, fault_, {}};
    }
    // The last bar needs no bar line. Closing it may leave a short bar pending, but JudgeShortBar
    // runs only when another bar opens, so the last bar may be short.
    if (barOpen_ && !CloseBar(lastPlace_, false, false)) {
        return {std::nullopt, fault_, {}};
    }
    if (score_.bars.empty()) {
        Fail(lastPlace_, "the score has no notes");
        return {std::nullopt, fault_, {}};
    }
    return {std::move(score_), {}, {}};
}

bool JianpuReader::ReadHeaderLine(const TextLine& line, std::size_t end) {
    std::size_t i = 0;
    // Needs no bound: Read passes on only lines with a character other than a blank before `end`.
    while (IsBlank(line.chars[i].code)) {
        ++i;
    }
    // A bar copied its key, time and tempo when it opened, so a change in the middle of it would
    // not reach its notes. The title is held to the same rule.
    if (barOpen_) {
        return Fail(At(line, i),
                    "the key, time and tempo change only at a bar line: end the bar above with |");
    }
    // Tested before the fields, so a title may itself hold = or /. Blanks at both ends are
    // trimmed, those inside are kept.
    if (line.StartsWith(i, "title:")) {
        std::size_t begin = i + 6;
        while (begin < end && IsBlank(line.chars[begin].code)) {
            ++begin;
        }
        std::size_t last = end;
        while (last > begin && IsBlank(line.chars[last - 1].code)) {
            --last;
        }
        score_.title = line.Utf8(begin, last);
        return true;
    }
    // Fields are split at blanks, but "1 = D" is one field.
    while (i < end) {
        while (i < end && IsBlank(line.chars[i].code)) {
            ++i;
        }
        if (i == end) {
            break;
        }
        const std::size_t begin = i;
        // Each pass takes a run of non-blanks and joins the next run when an = stands on either
        // side of the gap. In "1 = D 4/4" the runs "1", "=" and "D" become one field; between "D"
        // and "4/4" there is no =, so the field ends there.
        while (true) {
            while (i < end && !IsBlank(line.chars[i].code)) {
                ++i;
            }
            std::size_t next = i;
            while (next < end && IsBlank(line.chars[next].code)) {
                ++next;
            }
            const bool glued =
                next < end && (line.chars[i - 1].code == U'=' || line.chars[next].code == U'=');
            if (!glued) {
                break;
            }
            i = next;
        }
        if (!ReadHeaderField(line, begin, i)) {
            return false;
        }
    }
    return true;
}

bool JianpuReader::ReadHeaderField(const TextLine& line, std::size_t begin, std::size_t end) {
    // The field without its blanks, in ASCII where the player may have typed a sign.
    std::string field;
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = line.chars[i].code;
        if (IsBlank(c)) {
            continue;
        }
        if (c == kSharpSign) {
            field += '#';
        } else if (c == kFlatSign) {
            field += 'b';
        } else if (c == kQuarterNoteSign) {
            field += 'q';
        } else if (c == kStringSign) {
            // Read has already cut the line at the first %, so a % in the field can only have come
            // from 弦.
            field += '%';  // no other field can hold it
        } else if (c < 0x80) {
            field += static_cast<char>(c);
        } else {
            // Keeps one character for each one typed, so a foreign sign cannot vanish and leave a
            // field that happens to match.
            field += '?';
        }
    }
    const Place place = At(line, begin);
    const std::string quoted = Quote(line, begin, end);
    const std::size_t equals = field.find('=');
    // Without an = the name is the whole field and the value is empty. The tests below therefore
    // check `equals` as well, or a lone "1" would be taken for a key.
    const std::string name = field.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : field.substr(equals + 1);
    if (equals != std::string::npos && name == "1") {
        const std::optional<MusicKey> key = KeyFromName(value);
        if (!key) {
            return Fail(place, quoted + " is no key: write 1=D, 1=G, 1=bB, 1=F# and so on");
        }
        key_ = *key;
        return true;
    }
    if (equals != std::string::npos && (name == "q" || name == "Q")) {
        double bpm = 0.0;
        // Written as a negated range so that NaN, which from_chars accepts as a number, is refused
        // too: each comparison with it is false.
        if (!ParseNumber(value, bpm) || !(bpm >= kLowestScoreBpm && bpm <= kHighestScoreBpm)) {
            return Fail(place, quoted + " is no tempo: quarters a minute from 20 to 400, as ♩=72");
        }
        bpm_ = bpm;
        return true;
    }
    const bool stringsField = equals != std::string::npos && name == "strings";
    // Both spellings come down to two digits, inner string first: "15弦" has become "15%" and gives
    // "15", as does "strings=15".
    if (stringsField || (field.size() == 3 && field.back() == '%')) {
        const std::string digits = stringsField ? value : field.substr(0, 2);
        // The open strings lie a fifth apart: the six modes are the pairs that stay in the scale.
        for (StringMode mode : kStringModes) {
            if (digits.size() == 2 && digits[0] - '0' == InnerStringDegree(mode) &&
                digits[1] - '0' == OuterStringDegree(mode)) {
                score_.strings = mode;
                return true;
            }
        }
        return Fail(place, quoted +
                               " is no string mode: the degrees of the two open strings, as 15弦 "
                               "or strings=15 (15, 52, 63, 26, 37 or 41)");
    }
    const std::size_t slash = field.find('/');
    if (equals == std::string::npos && slash != std::string::npos) {
        TimeSignature time;
        const bool numbers = ParseNumber(std::string_view(field).substr(0, slash), time.beats) &&
                             ParseNumber(std::string_view(field).substr(slash + 1), time.beatUnit);
        // BarTicks and BeatTicks divide by the beat unit, so a zero or odd value must be stopped
        // here. The four allowed units all divide the 1920 ticks of a whole note evenly.
        const bool unitOk =
            time.beatUnit == 2 || time.beatUnit == 4 || time.beatUnit == 8 || time.beatUnit == 16;
        if (!numbers || !unitOk || time.beats < 1 || time.beats > kMostBeats) {
            return Fail(place, quoted +
                                   " is no time signature: 1 to 32 beats of 2, 4, 8 or 16, "
                                   "as 4/4 or 6/8");
        }
        time_ = time;
        return true;
    }
    return Fail(place, quoted +
                           " is not a header field: a key (1=D), a time (4/4), a tempo (♩=72) "
                           "or a string mode (15弦)");
}

bool JianpuReader::ReadMusicLine(const TextLine& line, std::size_t end) {
    std::size_t i = 0;
    while (i < end) {
        const char32_t c = line.chars[i].code;
        if (IsBlank(c)) {
            ++i;
        } else if (c == U'|' || c == U':') {
            if (!ReadBarLine(line, i, end)) {
                return false;
            }
        } else if (c == U'-') {
            if (!ReadDash(At(line, i))) {
                return false;
            }
            ++i;
        } else if (c == U'~') {
            if (!ReadTie(At(line, i))) {
                return false;
            }
            // 8 and 9 are let through as well, so that ReadNote can answer them with a fault about
            // degrees.
            ++i;
        } else if ((c >= U'0' && c <= U'9') || IsSharp(c) || IsFlat(c)) {
            if (!ReadNote(line, i, end)) {
                return false;
            }
        } else {
            return Fail(At(line, i), Quote(line, i, i + 1) +
                                         " has no meaning in a bar: notes are 1-7 (0 a rest) "
                                         "with # b ' , _ . - ~, and bars end with |");
        }
    }
    return true;
}

// Starts at a sign or digit and leaves `i` on the first character that is not part of the note.
// Signs come before the digit; octave marks, underlines, dots and a tie may follow it in mixed
// order, as they are only counted: 5'_ and 5_' are the same note.
bool JianpuReader::ReadNote(const TextLine& line, std::size_t& i, std::size_t end) {
    const Place place = At(line, i);
    const std::size_t begin = i;
    ScoreNote note;
    while (i < end && (IsSharp(line.chars[i].code) || IsFlat(line.chars[i].code))) {
        note.alteration += IsSharp(line.chars[i].code) ? 1 : -1;
        // Each sign is compared with the one before it: ## counts to +2, while #b is refused at
        // the b instead of cancelling out to 0.
        if (i > begin && IsSharp(line.chars[i].code) != IsSharp(line.chars[i - 1].code)) {
            return Fail(At(line, i), "a note takes sharps or flats, not both");
        }
        ++i;
    }
    if (i == end || line.chars[i].code < U'0' || line.chars[i].code > U'9') {
        return Fail(place, "a sharp or flat must stand right before a degree, as #4 or b7");
    }
    if (note.alteration < -2 || note.alteration > 2) {
        return Fail(place, "a note takes at most two sharps or flats");
    }
    const int digit = static_cast<int>(line.chars[i].code - U'0');
    if (digit > 7) {
        return Fail(At(line, i), Quote(line, i, i + 1) +
                                     " is no degree: degrees run from 1 to 7, and 0 is a rest");
    }
    ++i;
    note.rest = digit == 0;
    note.degree = digit;
    // Needed already here, because the range check below works out the note's pitch from its key.
    note.key = key_;
    note.line = place.line;
    note.column = place.column;
    int up = 0;
    int down = 0;
    bool tied = false;
    Place tiePlace;
    for (; i < end; ++i) {
        const char32_t c = line.chars[i].code;
        if (c == U'\'' || c == kRightQuote) {
            ++up;
        } else if (c == U',') {
            ++down;
        } else if (c == U'_') {
            ++note.shape.underlines;
        } else if (c == U'.') {
            ++note.shape.dots;
        } else if (c == U'~') {
            tied = true;
            tiePlace = At(line, i);
        } else {
            break;
        }
    }
    const std::string written = Quote(line, begin, i);
    if (note.rest && note.alteration != 0) {
        return Fail(place, "a rest (0) takes no sharp or flat");
    }
    if (note.rest && (up > 0 || down > 0)) {
        return Fail(place, written + ": a rest (0) takes no octave marks");
    }
    if (up > 0 && down > 0) {
        return Fail(place, written + " is marked both up (') and down (,) an octave");
    }
    if (up > kMostOctaveMarks || down > kMostOctaveMarks) {
        return Fail(place, written + " has more than three octave marks");
    }
    // Must come before ShapeTicks, which shifts by the number of underlines.
    if (note.shape.underlines > kMostUnderlines) {
        return Fail(place, written + " has more than three underlines (a thirty-second)");
    }
    if (note.shape.dots > kMostDots) {
        return Fail(place, written + " has more than two dots");
    }
    // Marks count from the middle octave 4: 5' is in octave 5 and 5,, in octave 2.
    note.octave = kMiddleScoreOctave + up - down;
    if (!note.rest && (note.Note() < kFirstNamedNote || note.Note() > kLastNamedNote)) {
        return Fail(place, written + " lies beyond A0 to C8");
    }
    note.ticks = ShapeTicks(note.shape);
    if (!AddNote(note, place)) {
        return false;
    }
    // The tie is recorded only once the note is in the bar: ReadTie marks the bar's last note, and
    // AddNote would otherwise take the note itself for the one the tie leads to.
    return !tied || ReadTie(tiePlace);
}

// Appends a note to the open bar, opening one first if need be. Bars open only here, so an open or
// stored bar holds at least one note, and the calls to notes.back() elsewhere rely on that.
bool JianpuReader::AddNote(ScoreNote note, Place place) {
    if (tiePending_) {
        // When the tie crosses a bar line, the note it left from is already in the score as the
        // last note of the last bar.
        const ScoreNote& tied = barOpen_ ? bar_.notes.back() : score_.bars.back().notes.back();
        if (note.rest || note.degree != tied.degree || note.alteration != tied.alteration ||
            note.octave != tied.octave) {
            return Fail(place, "the tie at line " + std::to_string(tiedAt_.line) + ", column " +
                                   std::to_string(tiedAt_.column) +
                                   " must join two notes of the same pitch");
        }
        tiePending_ = false;
    }
    if (!barOpen_) {
        // That another bar starts proves the one before it was not the last, so its shortness can
        // now be judged, before the new bar replaces it.
        if (!JudgeShortBar()) {
            return false;
        }
        bar_ = Bar{};
        bar_.number = static_cast<int>(score_.bars.size()) + 1;
        bar_.time = time_;
        bar_.key = key_;
        bar_.quarterBpm = bpm_;
        bar_.repeatStart = repeatStartNext_;
        repeatStartNext_ = false;
        barOpen_ = true;
    }
    note.key = bar_.key;
    note.startTick = bar_.FilledTicks();
    // Filling the bar exactly is fine. In 3/4 a bar holds 1440 ticks: three quarters fill it, and
    // a fourth would end at 1440 + 480 = 1920 and is refused.
    if (note.startTick + note.ticks > bar_.time.BarTicks()) {
        return Fail(place, "this note runs past the end of bar " + std::to_string(bar_.number) +
                               " (" + TimeText(bar_.time) + " holds " +
                               Length(bar_.time.BarTicks(), bar_.time) +
                               "): a bar line is missing or a note is too long");
    }
    bar_.notes.push_back(note);
    return true;
}

// Lengthens the bar's last note in place and adds no note. In 4/4, "5 - - -" grows one note from
// 480 to 1920 ticks; one more dash would pass the bar's end.
bool JianpuReader::ReadDash(Place place) {
    if (!barOpen_) {
        return Fail(place,
                    "a dash at the start of a bar holds nothing: tie the note over the bar line "
                    "with ~");
    }
    ScoreNote& note = bar_.notes.back();
    if (note.rest) {
        return Fail(place, "a rest is held by more 0s (0 0), not by a dash");
    }
    if (note.shape.underlines > 0 || note.shape.dots > 0) {
        return Fail(place,
                    "a dash holds a plain quarter note one more quarter; an underlined or "
                    "dotted note takes none");
    }
    if (tiePending_) {
        return Fail(place, "a dash after a tie: write the held note before the ~");
    }
    if (note.startTick + note.ticks + kTicksPerQuarter > bar_.time.BarTicks()) {
        return Fail(place, "this dash runs past the end of bar " + std::to_string(bar_.number) +
                               " (" + TimeText(bar_.time) + " holds " +
                               Length(bar_.time.BarTicks(), bar_.time) + ")");
    }
    // Shape and ticks must grow together: the score is drawn from the one and timed from the
    // other.
    ++note.shape.dashes;
    note.ticks += kTicksPerQuarter;
    return true;
}

// Marks the last note and leaves the check of the pitches to AddNote, when the next note comes.
bool JianpuReader::ReadTie(Place place) {
    if (!barOpen_) {
        return Fail(place, "a tie must follow the note it holds over, as 5~ | 5");
    }
    ScoreNote& note = bar_.notes.back();
    if (note.rest) {
        return Fail(place, "a rest cannot be tied");
    }
    note.tiedToNext = true;
    tiePending_ = true;
    tiedAt_ = place;
    return true;
}

// Takes one sign from |, ||, |:, :| and :|:, and moves `i` past it. The bar before the sign is
// closed first; only then is a repeat start noted for the bar to come. In ":||:" two signs are
// read, the second finding no open bar.
bool JianpuReader::ReadBarLine(const TextLine& line, std::size_t& i, std::size_t end) {
    const Place place = At(line, i);
    auto next = [&](char32_t c) { return i < end && line.chars[i].code == c; };
    bool repeatEnd = false;
    bool repeatStart = false;
    bool finalLine = false;
    if (next(U':')) {
        ++i;
        if (!next(U'|')) {
            return Fail(place, "a repeat sign is written :| or |:");
        }
        repeatEnd = true;
        ++i;
        if (next(U':')) {
            repeatStart = true;
            ++i;
        }
    } else {
        ++i;
        if (next(U':')) {
            repeatStart = true;
            ++i;
        } else if (next(U'|')) {
            finalLine = true;
            ++i;
        }
    }
    // Cleared before the start is looked at, so that :|: can close one repeat and open the next. A
    // :| with no |: before it is accepted.
    if (repeatEnd) {
        repeatOpen_ = false;
    }
    if (!CloseBar(place, repeatEnd, finalLine)) {
        return false;
    }
    if (repeatStart) {
        if (repeatOpen_) {
            return Fail(place, "the repeat opened at line " + std::to_string(repeatOpenedAt_.line) +
                                   ", column " + std::to_string(repeatOpenedAt_.column) +
                                   " is not closed with :| before this one");
        }
        repeatOpen_ = true;
        repeatOpenedAt_ = place;
        // Set after CloseBar, which has just recorded the bar before the sign: a short bar is
        // excused when a |: follows it.
        short_.allowed = true;
        repeatStartNext_ = true;
    }
    return true;
}

bool JianpuReader::CloseBar(Place place, bool repeatEnd, bool finalLine) {
    if (!barOpen_) {
        // A sign on an empty bar belongs to the bar before it ("… 5 - |" then ":|").
        if (!score_.bars.empty()) {
            // Only ever adds a mark, so a plain | after a :| does not take the repeat away.
            score_.bars.back().repeatEnd = score_.bars.back().repeatEnd || repeatEnd;
            score_.bars.back().finalLine = score_.bars.back().finalLine || finalLine;
            // The bar may have been closed as short by a plain |; the :| now found after it
            // excuses it after all.
            short_.allowed = short_.allowed || repeatEnd;
        }
        return true;
    }
    bar_.repeatEnd = repeatEnd;
    bar_.finalLine = finalLine;
    const int filled = bar_.FilledTicks();
    short_ = {};
    if (filled < bar_.time.BarTicks()) {
        // Filled in the order of ShortBar's members, and before the push below: an empty score
        // here means this is the first bar, and bar_ has yet to be moved from.
        short_ = {true,   score_.bars.empty() || bar_.repeatStart || repeatEnd,
                  place,  bar_.number,
                  filled, bar_.time};
    }
    score_.bars.push_back(std::move(bar_));
    barOpen_ = false;
    return true;
}

// Runs as a new bar opens, when the signs between the two bars have been read and had their chance
// to excuse the short one. It clears the record either way, unless it faults.
bool JianpuReader::JudgeShortBar() {
    if (!short_.pending || short_.allowed) {
        short_ = {};
        return true;
    }
    return Fail(short_.place, "bar " + std::to_string(short_.number) + " lasts " +
                                  Length(short_.ticks, short_.time) + " of its " +
                                  TimeText(short_.time) +
                                  ": only the first bar, the last and a bar beside a repeat sign "
                                  "may be short");
}

}  // namespace

ScoreReadResult ParseJianpuText(std::string_view text) {
    // A new reader for each text, as its state carries over from line to line and is not reset.
    return JianpuReader().Read(text);
}

}  // namespace tonvara
