#pragma once
// The note model: the notes of a performance, found in the precision analysis's passes one pass
// after the other (live, or over a whole file), each with its onset and end, its degree and
// octave under "1 =" in the key's intonation profile, its centre pitch and deviation, its spread,
// its vibrato and its slides (see notes/played_note.h; the rule of what makes a note is in
// notes/note_rules.h). Works at any hop of the windows; 2048 samples or finer tells the onsets
// within a few hundredths of a second.
//
// A note is told to the started listener as soon as it is known to have started: once its pitch
// has settled (about 0.1 s into its steady part, which a window of 0.19 s has heard 0.1 s later
// still), with its onset and the pitch heard so far; and to the ended
// listener once it has ended, with its figures final. Short notes and glides, which never settle
// as a note does, are told both at once when they end. Plain C++; allocates only as the notes and
// a note's readings grow.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/analysis_pass.h"
#include "analysis/pitch_reading.h"
#include "music/degree_reference.h"
#include "music/note_table.h"
#include "notes/level_track.h"
#include "notes/pitch_contour.h"
#include "notes/played_note.h"

namespace tonvara {

// What the notes are measured under.
struct NoteSetup {
    // A4, "1 =" and the intonation profile: each note's degree and its deviation from there.
    DegreeReference reference{};
    // Keep the whole pitch contour (a take's review) rather than only its last seconds.
    bool keepContour = false;
};

class NoteTracker {
  public:
    using StartedListener = std::function<void(const PlayedNote&)>;
    // `measuredHz`: the pitches a steady note is measured by, valid during the call: its
    // readings, its slides and its first and last kEdgeGuardSeconds left out, moved alike so
    // that their mean is the note's centre.
    using EndedListener =
        std::function<void(const PlayedNote&, std::span<const double> measuredHz)>;

    explicit NoteTracker(const NoteSetup& setup);
    NoteTracker(const NoteTracker&) = delete;
    NoteTracker& operator=(const NoteTracker&) = delete;

    void SetListeners(StartedListener started, EndedListener ended);

    // The reading of the window of 8192 samples starting at `windowStartSeconds` of the sound;
    // windows come in order, never earlier than the last. A reading of another analysis than the
    // precision one is heard as silence.
    void Hear(double windowStartSeconds, const PitchReading& reading);
    // A pass off the bus: the precision readings it carries, whichever analysis the display
    // shows, each of the window starting at its first sample.
    void Hear(const AnalysisPass& pass);
    // The end of the sound: the note still sounding ends.
    void Finish();

    const NoteSetup& Setup() const { return setup_; }
    const DegreeReference& Reference() const { return setup_.reference; }
    // Every note started so far, in order; the last may still sound.
    const std::vector<PlayedNote>& Notes() const { return notes_; }
    // The sound's pitch moment by moment.
    const PitchContour& Contour() const { return contour_; }

  private:
    struct Heard {
        double seconds;  // the middle of its window
        double hz;
        double cents;  // from A4
        double vibratoRateHz;
        double vibratoWidthCents;
        int region;    // -1 until it joins one
        bool strayed;  // in a region's span but left out of its figures
    };
    struct Region {
        std::size_t first = 0, last = 0;  // readings, both included
        double sum = 0.0;                 // of the cents of those it counts
        int count = 0;
        double swingSum = 0.0;  // of their windows' lean off a vibrato's centre
        bool settled = false;
        double Mean() const { return sum / count; }
        // How far a reading may lie from the mean and still hold the pitch.
        double Tolerance(double readingSwing) const;
    };

    void HearVoiced(const Heard& reading);
    void Join(std::size_t reading, std::size_t region);
    void OpenRegion(std::size_t reading);
    void CheckSettled(std::size_t region);
    // Whether the settled region takes up the note sounding again.
    bool Rejoins(std::size_t region);
    void OpenStretch(double onsetSeconds, NoteStart start);
    void CloseStretch(double endSeconds);
    // Readings heard after `seconds`, taken back out of the stretch.
    std::vector<Heard> TakeBackAfter(double seconds);
    void StartNote(std::size_t coreRegion);
    // Ends the note sounding at `endSeconds`; the readings after its core make its slide out
    // when `slidesOut` (the sound ends), or lead to the next note.
    void EndNote(double endSeconds, bool slidesOut);
    // The readings from `from` to `to` (both included) that no note holds: a short note or a
    // glide of their own, from `onsetSeconds` to `endSeconds`.
    void KeepLoose(std::size_t from, std::size_t to, double onsetSeconds, double endSeconds,
                   NoteStart start);
    void Measure(PlayedNote& note, bool final);
    double CoreMeanCents() const;
    void Stray(std::size_t from, std::size_t to);
    // Where the pitch moved from `fromCents` to `toCents` over the readings [a, b]: its onset and
    // the slide's length (0 for a finger change).
    struct Move {
        double onsetSeconds;
        double seconds;
        bool uncertain = false;  // whether it was a slide could not be told
    };
    Move MoveBetween(std::size_t a, std::size_t b, double fromCents, double toCents) const;
    // The same from the contour, where its frames follow the move; none where they do not.
    std::optional<Move> ContourMove(double nearSeconds, double fromCents, double toCents) const;
    void SetPlace(PlayedNote& note, double centreCents) const;

    NoteSetup setup_;
    NoteTable table_;
    LevelTrack levels_;
    PitchContour contour_;
    StartedListener started_;
    EndedListener ended_;
    std::vector<PlayedNote> notes_;

    // The stretch of sound going on (from its onset to the next silence or re-articulation).
    bool inStretch_ = false;
    double stretchOnset_ = 0.0;
    NoteStart stretchStart_ = NoteStart::Sound;
    std::vector<Heard> heard_;
    std::vector<Region> regions_;
    // The note sounding: its place in notes_ and its core's regions.
    std::optional<std::size_t> current_;
    std::size_t coreFirst_ = 0, coreLast_ = 0;
    double lastWindowStart_ = -1.0;
    bool soundTold_ = false;        // whether the readings tell the sound's level
    std::vector<double> measured_;  // handed to the ended listener
};

}  // namespace tonvara
