/*
 * Turns a performance into a MIDI track, has it rendered and scales the sound to 16-bit samples.
 * Kept and added notes are gathered in one list, put in order of onset, then written with the lead
 * time added. A failed or empty render gives no take.
 */
#include "tests/score/score_render.h"

#include <algorithm>
#include <cmath>

#include "tests/support/midi_render.h"

namespace tonvara::test {

namespace {

constexpr int kMidiOfA0 = 21;  // note index 0
constexpr double kBowGapSeconds = 0.1;
constexpr double kPeak = 11000.0;  // a strong bowing level, a third of full scale

// Times are in seconds before the lead is added; the pitch is still a note index, not a MIDI
// number.
struct Sounding {
    double onset;
    double seconds;
    int note;
    double cents;
};

}  // namespace

std::optional<ScoreTake> RenderScoreTake(const Performance& performance,
                                         const std::vector<double>& detuneCents,
                                         const std::set<int>& dropped,
                                         const std::vector<AddedNote>& added,
                                         const std::string& workDir, int program,
                                         double leadSeconds) {
    const std::optional<std::string> font = GeneralMidiSoundFont();
    if (!font) {
        return std::nullopt;
    }
    std::vector<Sounding> notes;
    for (int k = 0; k < static_cast<int>(performance.notes.size()); ++k) {
        const PerformedNote& note = performance.notes[k];
        if (!dropped.contains(k)) {
            // k counts dropped notes too, so leaving one out does not shift the detunes of the
            // rest; notes past the end of the list get none.
            notes.push_back({note.onset, note.seconds, note.note,
                             k < static_cast<int>(detuneCents.size()) ? detuneCents[k] : 0.0});
        }
    }
    for (const AddedNote& extra : added) {
        const PerformedNote& before = performance.notes[std::max(0, extra.after)];
        // After a note at 2.0 s lasting 0.8 s, the added one starts at 2.4 s and is given 0.4 s.
        const double onset = extra.after < 0 ? 0.0 : before.onset + before.seconds / 2;
        notes.push_back({onset, before.seconds / 2, extra.note, 0.0});
    }
    // Added notes were appended last, and the channels alternate by position, so the list must be
    // in time order first.
    std::sort(notes.begin(), notes.end(),
              [](const Sounding& a, const Sounding& b) { return a.onset < b.onset; });

    // Consecutive notes on channels 0 and 1 in turn, each bent just before it starts.
    MidiTrack track;
    for (int channel = 0; channel < 2; ++channel) {
        track.Program(0.0, channel, program);
    }
    double end = 0.0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Sounding& n = notes[i];
        const int channel = static_cast<int>(i % 2);
        const double onset = leadSeconds + n.onset;
        // A 0.45 s note sounds for 0.35 s; one of 0.12 s would be left 0.02 s and gets 0.05 s
        // instead.
        const double off = onset + std::max(0.05, n.seconds - kBowGapSeconds);
        track.Bend(std::max(0.0, onset - 0.002), channel, n.cents);
        track.Note(onset, off, channel, n.note + kMidiOfA0, 100);
        end = std::max(end, off);
    }
    // A second for the last note's release.
    const std::optional<std::vector<double>> mono =
        RenderMidi(track, end + 1.0, *font, workDir, "score-take");
    if (!mono || mono->empty()) {
        return std::nullopt;
    }
    double loudest = 0.0;
    for (const double v : *mono) {
        loudest = std::max(loudest, std::abs(v));
    }
    ScoreTake take;
    take.leadSeconds = leadSeconds;
    // One gain for the whole take keeps the notes' relative loudness and the peak within 16 bits;
    // a silent render stays silent instead of dividing by zero.
    const double gain = loudest > 0.0 ? kPeak / loudest : 0.0;
    for (const double v : *mono) {
        take.samples.push_back(static_cast<std::int16_t>(std::lround(v * gain)));
    }
    return take;
}

}  // namespace tonvara::test
