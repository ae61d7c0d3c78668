/*
 * Reads a partwise MusicXML score from bytes in one forward pass and reduces it to a single line
 * of bars, each note placed as a degree, octave and alteration under its bar's key. Each read
 * method consumes one element up to its end tag, and faults travel back as false with the place
 * and message kept in one field. Divisions, key, time, tempo and ending carry over from bar to
 * bar, so elements must be handled in document order. The staff and voice of the first notes kept
 * are followed; what is left out or simplified is counted by kind and reported as sentences beside
 * the score.
 */
#include "score/musicxml_reader.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "music/degree.h"
#include "music/note_table.h"
#include "music/pitch_class.h"

namespace tonvara {

namespace {

constexpr int kLetterCount = 7;
// Semitones above C of the natural letters C D E F G A B.
constexpr int kLetterSteps[kLetterCount] = {0, 2, 4, 5, 7, 9, 11};
// A note longer than this many whole bars of 4/4 is a damaged file, not music.
constexpr long long kLongestNoteTicks = 64LL * 4 * kTicksPerQuarter;

// Gives the letter's place counted from C, so "A" gives 5. The whole text has to be one capital
// letter: "a" or "A#" gives -1, which ReadNote refuses for a pitched note.
int LetterIndex(QStringView step) {
    static constexpr char kLetters[] = "CDEFGAB";
    for (int i = 0; i < kLetterCount; ++i) {
        if (step == QLatin1Char(kLetters[i])) {
            return i;
        }
    }
    return -1;
}

// The key (pitch class of "1") and the letter of its tonic for a count of fifths.
struct KeyOfFifths {
    // PlaceWrittenPitch needs both: the key alone cannot tell C sharp from D flat, and the letter
    // decides which degree a written note is.
    MusicKey key;
    int tonicLetter = 0;
};

// A fifth is 7 semitones and 4 letters. Two sharps give 14 semitones, the pitch class of D, and
// letter 8 % 7 = 1, also D. One flat gives letter -4, whose remainder is negative in C++, so 7 is
// added before the second remainder: 3, which is F.
KeyOfFifths FromFifths(int fifths) {
    return {MusicKey::OfTonic(fifths * 7),
            ((fifths * 4) % kLetterCount + kLetterCount) % kLetterCount};
}

// Where a written pitch stands under a key: its degree from the letters, the octave of the tonic
// it counts from, and the sharps or flats that bring the degree to the sounding note.
void PlaceWrittenPitch(const KeyOfFifths& key, int letter, int note, ScoreNote& out) {
    // The letters alone choose the degree, so an accidental never moves a note to its neighbour.
    // In G (tonic letter 4) an F gives (3 - 4 + 7) % 7 + 1 = 7; F natural then sounds a semitone
    // under that degree and gets alteration -1.
    out.degree = (letter - key.tonicLetter + kLetterCount) % kLetterCount + 1;
    const int octaveZero = NoteOfDegree(key.key, out.degree, 0);
    // Rounding to the nearest octave, not down, keeps a flattened note in its own octave: one
    // semitone under the degree is -1 / 12, which rounds to 0. This holds while the alteration
    // stays under six semitones, as the limit on <alter> in ReadNote ensures.
    out.octave = static_cast<int>(std::lround((note - octaveZero) / 12.0));
    out.alteration = note - NoteOfDegree(key.key, out.degree, out.octave);
}

// The length a <type> with its dots states, or none for a type numbered notation has no
// shape for (a 64th, a breve).
std::optional<int> TypedTicks(QStringView type, int dots) {
    static constexpr std::pair<std::u16string_view, int> kTypes[] = {
        {u"whole", 4 * kTicksPerQuarter}, {u"half", 2 * kTicksPerQuarter},
        {u"quarter", kTicksPerQuarter},   {u"eighth", kTicksPerQuarter / 2},
        {u"16th", kTicksPerQuarter / 4},  {u"32nd", kTicksPerQuarter / 8},
    };
    for (const auto& [name, ticks] : kTypes) {
        if (type == QStringView(name.data(), static_cast<qsizetype>(name.size()))) {
            // Each dot adds half of what was added before: a half note with two dots is 2 + 1 +
            // 1/2 quarters. Dots past the second add nothing.
            int total = ticks;
            for (int i = 0, added = ticks; i < dots && i < 2; ++i) {
                added /= 2;
                total += added;
            }
            return total;
        }
    }
    return std::nullopt;
}

// The passes an ending's number names: "1", "2", "1, 2" or "1 2"; none when it names none
// from 1 to kMostEndingPasses.
constexpr int kMostEndingPasses = 16;

std::vector<int> EndingPasses(QStringView number) {
    std::vector<int> passes;
    for (const QStringView part :
         number.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int pass = part.toInt(&ok);
        // One bad entry voids the whole list, so "1, x" names no pass and is not taken for a plain
        // first ending.
        if (!ok || pass < 1 || pass > kMostEndingPasses) {
            return {};
        }
        passes.push_back(pass);
    }
    // The result is in rising order without repeats, whatever the file's order: "2, 1, 2" becomes
    // 1, 2. std::unique drops only neighbours, so the sort has to come first.
    std::sort(passes.begin(), passes.end());
    passes.erase(std::unique(passes.begin(), passes.end()), passes.end());
    return passes;
}

// The order here is the order of the sentences in the result, since the kinds are the keys of a
// sorted map. A new kind also needs its sentence in SkippedSentence.
enum class Skipped {
    ChordNotes,
    GraceNotes,
    OtherVoices,
    OtherStaves,
    OtherParts,
    Unpitched,
    Transposition,
    MicroTones,
    Jumps,
};

const char* SkippedSentence(Skipped kind) {
    switch (kind) {
        case Skipped::ChordNotes:
            return "chords: only the first note of each chord is read";
        case Skipped::GraceNotes:
            return "grace notes are not read";
        case Skipped::OtherVoices:
            return "only the first voice is read";
        case Skipped::OtherStaves:
            return "only the first staff is read";
        case Skipped::OtherParts:
            return "only the first part is read";
        case Skipped::Unpitched:
            return "unpitched (percussion) notes are read as rests";
        case Skipped::Transposition:
            return "a transposing part is read as written, not as it sounds";
        case Skipped::MicroTones:
            return "quarter-tone sharps and flats are read as the nearest semitone";
        case Skipped::Jumps:
            return "jumps (D.C., D.S., To Coda) are not taken: the piece is played through as "
                   "written";
    }
    return "";
}

// One reader serves one document: its fields are not reset at the start of Read, and Read moves
// the score out at the end.
class MusicXmlReader {
  public:
    ScoreReadResult Read(std::string_view bytes);

  private:
    // Keeps the message with the parser's current line and column, so it has to be called before
    // reading on. It returns false so that a bool method can fail in one statement.
    bool Fail(const QString& message);
    void Skip(Skipped kind) { ++skipped_[kind]; }
    void ReadTitleFromCredit();
    bool ReadPart();
    bool ReadMeasure();
    bool ReadAttributes(Bar& bar);
    // A <sound>: its tempo, and whether it asks for a jump.
    void ReadSound(Bar& bar);
    void ReadBarline(Bar& bar);
    // Position is the tick in the bar where the followed voice's next note starts. ReadNote and
    // ReadMove advance it only through the notes and rests they add.
    bool ReadNote(Bar& bar, int& position);
    bool ReadMove(Bar& bar, int& position, bool forward);
    // Turns a length in the file's divisions into ticks; ok comes back false for a length that
    // cannot be used.
    int TicksOf(const QString& duration, bool& ok) const;
    int ReadInt(bool& ok);
    void StartBar(Bar& bar);
    void AddRest(Bar& bar, int& position, int ticks, std::optional<NoteShape> shape);
    // Marks the notes from `first` on as members of the tuplet the note read belongs to (none
    // when `actual` is 0), opening one where it starts and closing it where it is full.
    void MarkTuplet(Bar& bar, std::size_t first, int actual, int normal, QStringView normalType,
                    int normalDots, int ticks, bool starts, bool stops);

    QXmlStreamReader xml_;
    Score score_;
    ScoreFault fault_;
    // However often a kind is met, it gives one sentence in the result.
    std::map<Skipped, int> skipped_;
    std::string workTitle_, movementTitle_, creditTitle_;
    // Divisions of a quarter that <duration> counts in; 0 until the file states them, and no
    // length can be worked out before that.
    int divisions_ = 0;
    // This key, with the time and tempo below, is the latest one read. It can run ahead of the
    // current bar when a change comes after the bar's first note.
    KeyOfFifths key_;
    TimeSignature time_;
    double bpm_ = kDefaultQuarterBpm;
    QString voice_;  // the first voice met; empty until then
    // Staff named by the first note that names one; empty as long as none has.
    QString staff_;
    KeyOfFifths barKey_;  // the key of the bar being read
    // The tuplet whose notes are being read: its number, and the ticks it has left.
    struct OpenTuplet {
        int number = 0;
        int ticksLeft = 0;
    };
    std::optional<OpenTuplet> tuplet_;
    // The passes of the first or second ending the bars being read are in; empty outside one.
    std::vector<int> ending_;
};

bool MusicXmlReader::Fail(const QString& message) {
    fault_ = {static_cast<int>(xml_.lineNumber()), static_cast<int>(xml_.columnNumber()),
              message.toStdString()};
    return false;
}

ScoreReadResult MusicXmlReader::Read(std::string_view bytes) {
    // The parser reads the caller's bytes without a copy, so they have to stay alive and unchanged
    // until Read returns.
    xml_.addData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!xml_.readNextStartElement()) {
        Fail(xml_.hasError() ? "not XML: " + xml_.errorString() : "the file holds no XML");
        return {std::nullopt, fault_, {}};
    }
    if (xml_.name() == u"score-timewise") {
        Fail("a timewise MusicXML score is not read; export it partwise (as MuseScore does)");
        return {std::nullopt, fault_, {}};
    }
    if (xml_.name() != u"score-partwise") {
        Fail("not a MusicXML score: it starts with <" + xml_.name().toString() + ">");
        return {std::nullopt, fault_, {}};
    }
    bool partRead = false;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"work") {
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"work-title") {
                    workTitle_ = xml_.readElementText().trimmed().toStdString();
                } else {
                    xml_.skipCurrentElement();
                }
            }
        } else if (name == u"movement-title") {
            movementTitle_ = xml_.readElementText().trimmed().toStdString();
        } else if (name == u"credit") {
            ReadTitleFromCredit();
        } else if (name == u"part" && !partRead) {
            // The fault is already filled in by whichever method failed, so it is passed on as it
            // stands.
            if (!ReadPart()) {
                return {std::nullopt, fault_, {}};
            }
            partRead = true;
        } else {
            // Parts after the first are noted and then skipped like other unread elements.
            // Skipping is what moves the parser to the next sibling; without it the loop would
            // step into the element's children.
            if (name == u"part") {
                Skip(Skipped::OtherParts);
            }
            xml_.skipCurrentElement();
        }
    }
    // readNextStartElement returns false both at an end tag and on broken XML, so only this check
    // tells a finished score from a cut-off one.
    if (xml_.hasError()) {
        Fail("the XML is damaged: " + xml_.errorString());
        return {std::nullopt, fault_, {}};
    }
    if (score_.bars.empty()) {
        // The whole document was read without trouble here, so no line or column can be pointed at
        // and both are 0.
        fault_ = {0, 0, "the MusicXML score has no bars"};
        return {std::nullopt, fault_, {}};
    }
    // The work title wins over the movement title, and a title found in the page credits is the
    // last resort. It has to be set before the score is moved into the result.
    score_.title = !workTitle_.empty()       ? workTitle_
                   : !movementTitle_.empty() ? movementTitle_
                                             : creditTitle_;
    ScoreReadResult result{std::move(score_), {}, {}};
    for (const auto& [kind, count] : skipped_) {
        result.notes.push_back(SkippedSentence(kind));
    }
    return result;
}

void MusicXmlReader::ReadTitleFromCredit() {
    bool title = false;
    std::string words;
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"credit-type") {
            title = xml_.readElementText().trimmed() == u"title";
        } else if (xml_.name() == u"credit-words" && words.empty()) {
            // The first words that are not blank are kept; later ones in the same credit are
            // skipped. Whether they are a title is settled after the loop, so the type may stand
            // before or after them.
            words = xml_.readElementText().trimmed().toStdString();
        } else {
            xml_.skipCurrentElement();
        }
    }
    // The first title credit with words wins; one without words leaves the field empty for a later
    // credit.
    if (title && creditTitle_.empty()) {
        creditTitle_ = words;
    }
}

bool MusicXmlReader::ReadPart() {
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"measure") {
            if (!ReadMeasure()) {
                return false;
            }
        } else {
            xml_.skipCurrentElement();
        }
    }
    return !xml_.hasError() || Fail("the XML is damaged: " + xml_.errorString());
}

void MusicXmlReader::StartBar(Bar& bar) {
    // Bars are numbered by their place in the score, from 1; the number written in the file is not
    // used.
    bar.number = static_cast<int>(score_.bars.size()) + 1;
    bar.key = key_.key;
    bar.time = time_;
    bar.quarterBpm = bpm_;
    // A bar in the middle of an ending has no mark of its own, so it takes the passes from the
    // ending still open.
    bar.endingPasses = ending_;
    barKey_ = key_;
}

bool MusicXmlReader::ReadMeasure() {
    Bar bar;
    StartBar(bar);
    // A tuplet left open by the bar before must not claim notes of this one.
    tuplet_.reset();
    int position = 0;
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        bool ok = true;
        if (name == u"attributes") {
            ok = ReadAttributes(bar);
        } else if (name == u"note") {
            ok = ReadNote(bar, position);
        } else if (name == u"backup" || name == u"forward") {
            ok = ReadMove(bar, position, name == u"forward");
        } else if (name == u"direction") {
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"sound") {
                    ReadSound(bar);
                } else if (xml_.name() == u"direction-type") {
                    while (xml_.readNextStartElement()) {
                        xml_.skipCurrentElement();
                    }
                } else {
                    xml_.skipCurrentElement();
                }
            }
        } else if (name == u"sound") {
            ReadSound(bar);
        } else if (name == u"barline") {
            ReadBarline(bar);
        } else {
            xml_.skipCurrentElement();
        }
        if (!ok) {
            return false;
        }
    }
    if (xml_.hasError()) {
        return Fail("the XML is damaged: " + xml_.errorString());
    }
    // The bar joins the score only once it is read to its end, so a bar that fails is never added.
    // The number StartBar gave it matches its place, as nothing else is added meanwhile.
    score_.bars.push_back(std::move(bar));
    return true;
}

int MusicXmlReader::ReadInt(bool& ok) {
    return xml_.readElementText().trimmed().toInt(&ok);
}

bool MusicXmlReader::ReadAttributes(Bar& bar) {
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        bool ok = true;
        if (name == u"divisions") {
            divisions_ = ReadInt(ok);
            // A positive value is needed because TicksOf divides by it, and the upper bound keeps
            // the products there small.
            if (!ok || divisions_ <= 0 || divisions_ > 100000) {
                return Fail("<divisions> must be a whole number from 1 to 100000");
            }
        } else if (name == u"key") {
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"fifths") {
                    const int fifths = ReadInt(ok);
                    if (!ok || fifths < -7 || fifths > 7) {
                        return Fail("<fifths> must be a whole number from -7 to 7");
                    }
                    key_ = FromFifths(fifths);
                } else {
                    xml_.skipCurrentElement();
                }
            }
        } else if (name == u"time") {
            TimeSignature time;
            bool complete = true;
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"beats") {
                    time.beats = ReadInt(complete);
                } else if (xml_.name() == u"beat-type") {
                    time.beatUnit = ReadInt(complete);
                } else {
                    xml_.skipCurrentElement();
                }
                // ReadInt overwrites complete on each call, so a failure is gathered here;
                // otherwise a good <beat-type> would hide a bad <beats>. With "3+2" over 8 the
                // first fails, ok stays false and the old time remains, without failing the read.
                ok = ok && complete;
            }
            const bool unitOk = time.beatUnit == 2 || time.beatUnit == 4 || time.beatUnit == 8 ||
                                time.beatUnit == 16;
            // A compound time such as "3+2" or a free time keeps the time in force.
            if (ok && unitOk && time.beats >= 1 && time.beats <= 32) {
                time_ = time;
            }
        } else if (name == u"transpose") {
            Skip(Skipped::Transposition);
            xml_.skipCurrentElement();
        } else {
            xml_.skipCurrentElement();
        }
    }
    // What changes before the bar's first note is the bar's own; later, it waits for the next.
    if (bar.notes.empty()) {
        // StartBar has already copied the old values, so they are replaced here. After the first
        // note the bar keeps its old key together with barKey_, and so its notes' degrees and
        // their stated key agree.
        bar.key = key_.key;
        bar.time = time_;
        barKey_ = key_;
    }
    return true;
}

void MusicXmlReader::ReadSound(Bar& bar) {
    const QXmlStreamAttributes attributes = xml_.attributes();
    if (attributes.hasAttribute(QLatin1String("dacapo")) ||
        attributes.hasAttribute(QLatin1String("dalsegno")) ||
        attributes.hasAttribute(QLatin1String("tocoda"))) {
        Skip(Skipped::Jumps);
    }
    // A missing or unreadable tempo leaves ok false, and one out of range is ignored too; in both
    // cases the tempo in force goes on.
    const QStringView tempo = attributes.value(QLatin1String("tempo"));
    bool ok = false;
    const double bpm = tempo.toDouble(&ok);
    if (ok && bpm >= kLowestScoreBpm && bpm <= kHighestScoreBpm) {
        // The new tempo is kept for the following bars even when this bar already has notes; the
        // bar's own tempo changes only if it has none yet.
        bpm_ = bpm;
        if (bar.notes.empty()) {
            bar.quarterBpm = bpm;
        }
    }
    xml_.skipCurrentElement();
}

void MusicXmlReader::ReadBarline(Bar& bar) {
    // Taken before the children are read, since the attributes belong to the element the parser
    // stands on. A barline without a location counts as a right one.
    const bool right = xml_.attributes().value(QLatin1String("location")) != u"left";
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"repeat") {
            const QStringView direction = xml_.attributes().value(QLatin1String("direction"));
            if (direction == u"forward") {
                bar.repeatStart = true;
            } else if (direction == u"backward") {
                bar.repeatEnd = true;
            }
            xml_.skipCurrentElement();
        } else if (name == u"bar-style") {
            const QString style = xml_.readElementText().trimmed();
            if (right && (style == u"light-heavy" || style == u"light-light")) {
                bar.finalLine = true;
            }
        } else if (name == u"ending") {
            // An ending starts at its first bar's left line and stops (or, left open, is
            // discontinued) at its last bar's right one.
            const QStringView type = xml_.attributes().value(QLatin1String("type"));
            const std::vector<int> passes =
                EndingPasses(xml_.attributes().value(QLatin1String("number")));
            if (type == u"start" && !passes.empty()) {
                // Set in both places: the field serves the following bars, while this bar was
                // started before the ending was known. With a start in bar 5 and a stop in bar 6,
                // bars 5 and 6 get the passes and bar 7 gets none.
                ending_ = passes;
                bar.endingPasses = passes;
            } else if (type == u"stop" || type == u"discontinue") {
                // A bar already inside an ending keeps the passes from its start; the number on
                // the stop is used only when no start gave any.
                if (bar.endingPasses.empty()) {
                    bar.endingPasses = passes;
                }
                ending_.clear();
            }
            xml_.skipCurrentElement();
        } else {
            xml_.skipCurrentElement();
        }
    }
}

int MusicXmlReader::TicksOf(const QString& duration, bool& ok) const {
    const long long units = duration.trimmed().toLongLong(&ok);
    // The limit is tested before the multiplication below, so the result fits the longest note, 64
    // * 4 = 256 quarters. Zero is allowed; empty text, fractions and negative lengths are not.
    if (!ok || divisions_ <= 0 || units < 0 || units > kLongestNoteTicks * divisions_) {
        ok = false;
        return 0;
    }
    // Adding half the divisor rounds to the nearest tick instead of down. Thirds of a quarter may
    // therefore not add up exactly, which MarkTuplet allows for.
    return static_cast<int>((units * kTicksPerQuarter + divisions_ / 2) / divisions_);
}

bool MusicXmlReader::ReadMove(Bar& bar, int& position, bool forward) {
    QString duration;
    QString voice;
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"duration") {
            duration = xml_.readElementText();
        } else if (xml_.name() == u"voice") {
            voice = xml_.readElementText().trimmed();
        } else {
            xml_.skipCurrentElement();
        }
    }
    bool ok = false;
    // The length is checked for a <backup> too, though it moves nothing: position counts the
    // followed voice's notes and rests, not the file's cursor.
    const int ticks = TicksOf(duration, ok);
    if (!ok) {
        return Fail("a <backup> or <forward> has no length that can be read");
    }
    // Only the followed voice's own time counts; a forward in it is a silence.
    if (forward && (voice.isEmpty() || voice == voice_) && !voice_.isEmpty() && ticks > 0) {
        AddRest(bar, position, ticks, ShapeForTicks(ticks));
    }
    return true;
}

void MusicXmlReader::AddRest(Bar& bar, int& position, int ticks, std::optional<NoteShape> shape) {
    // Numbered notation writes a silence of whole beats as one 0 a quarter.
    const bool quarters = ticks > kTicksPerQuarter && ticks % kTicksPerQuarter == 0;
    // Three quarters of silence become three rests, each starting a quarter after the last. One
    // and a half quarters do not divide evenly and stay one rest with the shape passed in.
    const int pieces = quarters ? ticks / kTicksPerQuarter : 1;
    for (int i = 0; i < pieces; ++i) {
        ScoreNote rest;
        rest.rest = true;
        rest.key = bar.key;
        rest.ticks = quarters ? kTicksPerQuarter : ticks;
        rest.shape = quarters ? NoteShape{} : shape.value_or(NoteShape{});
        rest.startTick = position;
        // Position moves with each piece, so the pieces lie end to end and together last exactly
        // the ticks asked for.
        position += rest.ticks;
        bar.notes.push_back(rest);
    }
}

bool MusicXmlReader::ReadNote(Bar& bar, int& position) {
    bool chord = false, grace = false, rest = false, unpitched = false, tieStart = false;
    bool havePitch = false, tupletStart = false, tupletStop = false;
    int letter = -1, octave = 4, dots = 0, actualNotes = 0, normalNotes = 0, normalDots = 0;
    double alter = 0.0;
    QString duration, voice, staff, type, normalType;
    // The children are only gathered here and judged after the loop, because the decisions below
    // need several of them together.
    while (xml_.readNextStartElement()) {
        const QStringView name = xml_.name();
        if (name == u"chord") {
            chord = true;
            xml_.skipCurrentElement();
        } else if (name == u"grace" || name == u"cue") {
            grace = true;
            xml_.skipCurrentElement();
        } else if (name == u"rest") {
            rest = true;
            xml_.skipCurrentElement();
        } else if (name == u"unpitched") {
            unpitched = true;
            xml_.skipCurrentElement();
        } else if (name == u"pitch") {
            havePitch = true;
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"step") {
                    letter = LetterIndex(xml_.readElementText().trimmed());
                } else if (xml_.name() == u"alter") {
                    alter = xml_.readElementText().trimmed().toDouble();
                } else if (xml_.name() == u"octave") {
                    octave = xml_.readElementText().trimmed().toInt();
                } else {
                    xml_.skipCurrentElement();
                }
            }
        } else if (name == u"duration") {
            duration = xml_.readElementText();
        } else if (name == u"voice") {
            voice = xml_.readElementText().trimmed();
        } else if (name == u"staff") {
            staff = xml_.readElementText().trimmed();
        } else if (name == u"type") {
            type = xml_.readElementText().trimmed();
        } else if (name == u"dot") {
            ++dots;
            xml_.skipCurrentElement();
        } else if (name == u"time-modification") {
            while (xml_.readNextStartElement()) {
                if (xml_.name() == u"actual-notes") {
                    actualNotes = xml_.readElementText().trimmed().toInt();
                } else if (xml_.name() == u"normal-notes") {
                    normalNotes = xml_.readElementText().trimmed().toInt();
                } else if (xml_.name() == u"normal-type") {
                    normalType = xml_.readElementText().trimmed();
                } else {
                    // Adds 1 for a <normal-dot> and 0 for other elements.
                    normalDots += xml_.name() == u"normal-dot";
                    xml_.skipCurrentElement();
                }
            }
        } else if (name == u"tie") {
            // A tie may be given as <tie>, as <tied> under <notations>, or both; either one is
            // enough.
            tieStart = tieStart || xml_.attributes().value(QLatin1String("type")) == u"start";
            xml_.skipCurrentElement();
        } else if (name == u"notations") {
            while (xml_.readNextStartElement()) {
                const QStringView kind = xml_.attributes().value(QLatin1String("type"));
                if (xml_.name() == u"tied") {
                    tieStart = tieStart || kind == u"start";
                } else if (xml_.name() == u"tuplet") {
                    tupletStart = tupletStart || kind == u"start";
                    tupletStop = tupletStop || kind == u"stop";
                }
                xml_.skipCurrentElement();
            }
        } else {
            xml_.skipCurrentElement();
        }
    }
    if (xml_.hasError()) {
        return Fail("the XML is damaged: " + xml_.errorString());
    }
    // This comes before the length is looked at because a grace note carries no duration and would
    // fail there. Like the other early returns below, it adds no note and leaves position alone.
    if (grace) {
        Skip(Skipped::GraceNotes);
        return true;
    }
    // The staff is settled before the voice, so the voice followed is one met on the followed
    // staff.
    if (staff_.isEmpty()) {
        staff_ = staff;
    }
    if (staff != staff_) {
        Skip(Skipped::OtherStaves);
        return true;
    }
    if (voice_.isEmpty()) {
        voice_ = voice.isEmpty() ? QStringLiteral("1") : voice;
    }
    // A note that names no voice counts as part of the followed one.
    if (!voice.isEmpty() && voice != voice_) {
        Skip(Skipped::OtherVoices);
        return true;
    }
    // Further chord notes sound with the one before, so counting their length would push the rest
    // of the bar late. The test follows those for staff and voice, so only chords in the followed
    // line are reported.
    if (chord) {
        Skip(Skipped::ChordNotes);
        return true;
    }
    // Only a note that will be kept gets this far, so skipped notes ahead of <divisions> do no
    // harm.
    if (divisions_ <= 0) {
        return Fail("a note comes before <divisions>, so its length cannot be read");
    }
    bool ok = false;
    const int ticks = TicksOf(duration, ok);
    if (!ok) {
        return Fail("a note has no <duration> that can be read");
    }
    // A length of zero, or one that rounds to zero, is dropped, so each note in a bar lasts at
    // least one tick.
    if (ticks == 0) {
        return true;
    }
    // A note is drawn as its length where a shape has it; a tuplet's keeps its type's shape.
    const bool inTuplet = actualNotes > 1 && normalNotes > 0 && actualNotes != normalNotes &&
                          actualNotes <= 99 && normalNotes <= 99;
    const std::optional<int> typed = TypedTicks(type, dots);
    // An eighth in a triplet lasts a third of a quarter but has to look like an eighth, so its
    // type is tried first. Outside a tuplet the real length goes first and the type only helps
    // when no shape has that length.
    std::optional<NoteShape> shape = inTuplet && typed ? ShapeForTicks(*typed) : std::nullopt;
    if (!shape) {
        shape = ShapeForTicks(ticks);
    }
    if (!shape && typed) {
        shape = ShapeForTicks(*typed);
    }
    // AddRest may add several pieces, so the index of the first new note is kept for MarkTuplet to
    // mark them all.
    const std::size_t firstNew = bar.notes.size();
    if (unpitched) {
        Skip(Skipped::Unpitched);
        // The rest takes the same length, so the notes after it keep their place in the bar.
        rest = true;
    }
    if (rest) {
        AddRest(bar, position, ticks, shape);
        MarkTuplet(bar, firstNew, inTuplet ? actualNotes : 0, normalNotes,
                   normalType.isEmpty() ? type : normalType, normalDots, ticks, tupletStart,
                   tupletStop);
        return true;
    }
    if (!havePitch || letter < 0 || octave < 0 || octave > 9 || !std::isfinite(alter) ||
        std::abs(alter) > 2.5) {
        return Fail("a note has no pitch that can be read (<step>, <alter>, <octave>)");
    }
    if (alter != std::round(alter)) {
        Skip(Skipped::MicroTones);
    }
    // The alteration is added after the octave is fixed: B sharp in octave 4 sounds a semitone
    // above B4, as C5. Halves round away from zero, so 0.5 gives 1 and -0.5 gives -1.
    const int sounding =
        NoteIndexOf(kLetterSteps[letter], octave) + static_cast<int>(std::lround(alter));
    if (sounding < kFirstNamedNote || sounding > kLastNamedNote) {
        return Fail("a note lies beyond A0 to C8");
    }
    ScoreNote note;
    note.key = bar.key;
    // Uses the bar's key, not the latest one read, to match the key stored in the note just above.
    PlaceWrittenPitch(barKey_, letter, sounding, note);
    note.shape = shape.value_or(NoteShape{});
    note.ticks = ticks;
    note.startTick = position;
    note.tiedToNext = tieStart;
    position += ticks;
    bar.notes.push_back(note);
    MarkTuplet(bar, firstNew, inTuplet ? actualNotes : 0, normalNotes,
               normalType.isEmpty() ? type : normalType, normalDots, ticks, tupletStart,
               tupletStop);
    return true;
}

void MusicXmlReader::MarkTuplet(Bar& bar, std::size_t first, int actual, int normal,
                                QStringView normalType, int normalDots, int ticks, bool starts,
                                bool stops) {
    if (actual == 0) {
        // A note outside any tuplet ends a group that was still open, even one that is not full.
        tuplet_.reset();
        return;
    }
    if (starts || !tuplet_) {
        // The group lasts `normal` notes of its normal type; without a type, `actual` notes
        // as long as its first.
        const std::optional<int> normalTicks = TypedTicks(normalType, normalDots);
        // For a triplet of eighths this is 2 * 1/2 = 1 quarter, used up by three eighths or by a
        // quarter and an eighth. Without a type, three notes like the first, 3 * 1/3, give the
        // same quarter.
        tuplet_ = OpenTuplet{actual, normalTicks ? normal * *normalTicks : actual * ticks};
    }
    // Counting time and not notes lets a group mix lengths. Once it is full it is closed below, so
    // the next tuplet note opens a new group even when the file marks no start.
    tuplet_->ticksLeft -= ticks;
    // Each note's length is rounded to a tick: a group may come up short by a tick or two.
    const bool ends = stops || tuplet_->ticksLeft <= 2;
    for (std::size_t k = first; k < bar.notes.size(); ++k) {
        bar.notes[k].tuplet = tuplet_->number;
    }
    if (ends && first < bar.notes.size()) {
        // When a rest was split into pieces, only the last piece closes the group.
        bar.notes.back().endsTuplet = true;
    }
    if (ends) {
        tuplet_.reset();
    }
}

}  // namespace

// Each call makes its own reader, so nothing carries over from one score to the next.
ScoreReadResult ParseMusicXml(std::string_view bytes) {
    return MusicXmlReader().Read(bytes);
}

}  // namespace tonvara
