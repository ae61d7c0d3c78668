#pragma once
// One practice session: the steady notes heard under one degree reference (A4, key and
// intonation profile), one tuning and from one source, each attributed to its degree and octave
// with its deviation from the degree's equal-tempered pitch (practice/profile_view.h shows it in
// any profile), and the figures of every degree, also from equal temperament. Its times count
// from the first reading it heard. Fed with the precision analysis's passes
// (other readings only end a note), whose notes the note model finds (notes/note_tracker.h):
// every note of kind Note counts, once, so a note played twice counts twice. A change of any of
// them starts a new session.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_pass.h"
#include "analysis/pitch_reading.h"
#include "music/degree_reference.h"
#include "music/degree_slot.h"
#include "music/note_table.h"
#include "notes/note_tracker.h"
#include "practice/degree_statistics.h"

namespace tonvara {

enum class PracticeSource : int { Microphone = 0, File = 1, Training = 2 };

// "microphone", "file", "training": how the history and the exports name a source.
std::string_view SourceName(PracticeSource source);

// What a session is heard under, the one description of it the recorder, the history and the
// exports share.
struct SessionSetup {
    // A4, "1 =" and the profile: where each degree was meant to sound as it was played; the
    // figures are kept from equal temperament under its A4 and key.
    DegreeReference reference{};
    int tuning = 0;  // the open strings' offset, as music/open_strings.h counts it
    PracticeSource source = PracticeSource::Microphone;
    // The name of the file the player played along with (the microphone heard while a file
    // played); empty for none.
    std::string playedAlong{};

    friend bool operator==(const SessionSetup&, const SessionSetup&) = default;
};

struct NoteEvent {
    DegreeSlot slot;
    int note = 0;               // note index, as in music/note_table.h
    double startSeconds = 0.0;  // its onset, from the session's start
    double seconds = 0.0;       // how long it was held
    double equalCents = 0.0;    // its centre's deviation from its equal-tempered pitch
    double vibratoWidthCents = 0.0;
    PracticeSource source = PracticeSource::Microphone;
};

// A session's degrees with their octaves together, by step above the tonic (0..11).
std::map<int, DegreeStatistics> DegreesByStep(
    const std::map<DegreeSlot, DegreeStatistics>& degrees);

class PracticeSession {
  public:
    using NoteListener = std::function<void(const NoteEvent&)>;

    explicit PracticeSession(const SessionSetup& setup);
    PracticeSession(const PracticeSession&) = delete;
    PracticeSession& operator=(const PracticeSession&) = delete;

    // Told of every steady note as it ends, after the figures took it in.
    void SetNoteListener(NoteListener listener) { listener_ = std::move(listener); }

    // The reading of the window starting at `seconds` of the session's audio.
    void Hear(double seconds, const PitchReading& reading);
    // A pass off the bus: the precision readings it carries, whichever analysis the display
    // shows, each at the audio time where its window starts; one that heard the program's own
    // sound counts as one that heard nothing.
    void Hear(const AnalysisPass& pass);
    // Ends the note still held, if it counts.
    void Finish();
    // A note found in the same sound by another tracker (a take's notes): counted as if it had
    // been heard here, when it is a steady one; `measuredHz` as the tracker told it.
    void Count(const PlayedNote& note, std::span<const double> measuredHz);

    const SessionSetup& Setup() const { return setup_; }
    // Every degree heard, low to high.
    const std::map<DegreeSlot, DegreeStatistics>& Degrees() const { return degrees_; }
    const std::vector<NoteEvent>& Notes() const { return notes_; }

  private:
    SessionSetup setup_;
    NoteTable table_;
    NoteTracker tracker_;
    std::map<DegreeSlot, DegreeStatistics> degrees_;
    std::vector<NoteEvent> notes_;
    std::vector<double> cents_;
    NoteListener listener_;
    // The sound's time of the session's first reading, where its times count from.
    std::optional<double> startedAt_;
};

}  // namespace tonvara
