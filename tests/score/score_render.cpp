#include "tests/score/score_render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tests/support/fluid_render.h"

namespace tonvara::test {

namespace {

constexpr double kTicksPerSecond = 960.0;  // 480 a quarter at the default 120 a minute
constexpr double kBowGapSeconds = 0.1;
constexpr double kPeak = 11000.0;  // a strong bowing level, a third of full scale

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
            notes.push_back({note.onset, note.seconds, note.note,
                             k < static_cast<int>(detuneCents.size()) ? detuneCents[k] : 0.0});
        }
    }
    for (const AddedNote& extra : added) {
        const PerformedNote& before = performance.notes[std::max(0, extra.after)];
        const double onset = extra.after < 0 ? 0.0 : before.onset + before.seconds / 2;
        notes.push_back({onset, before.seconds / 2, extra.note, 0.0});
    }
    std::sort(notes.begin(), notes.end(),
              [](const Sounding& a, const Sounding& b) { return a.onset < b.onset; });

    // Events in time order: each note's bend and start on its channel, and its end.
    std::multimap<unsigned, std::vector<unsigned char>> events;
    auto at = [&](double seconds) {
        return static_cast<unsigned>(std::lround((leadSeconds + seconds) * kTicksPerSecond));
    };
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Sounding& n = notes[i];
        const auto channel = static_cast<unsigned char>(i % 2);
        const long bend = std::clamp(8192L + std::lround(n.cents / 200.0 * 8192.0), 0L, 16383L);
        const auto key = static_cast<unsigned char>(n.note + 21);  // A0 is MIDI 21
        const unsigned start = at(n.onset);
        events.insert(
            {start > 0 ? start - 1 : 0,
             {static_cast<unsigned char>(0xe0 | channel), static_cast<unsigned char>(bend & 0x7f),
              static_cast<unsigned char>(bend >> 7)}});
        events.insert({start, {static_cast<unsigned char>(0x90 | channel), key, 100}});
        events.insert({at(n.onset + std::max(0.05, n.seconds - kBowGapSeconds)),
                       {static_cast<unsigned char>(0x80 | channel), key, 0}});
    }
    MidiTrack track;
    for (unsigned char channel = 0; channel < 2; ++channel) {
        track.Event(0, {static_cast<unsigned char>(0xb0 | channel), 91, 0});
        track.Event(0, {static_cast<unsigned char>(0xb0 | channel), 93, 0});
        track.Event(
            0, {static_cast<unsigned char>(0xc0 | channel), static_cast<unsigned char>(program)});
    }
    unsigned now = 0;
    for (const auto& [tick, bytes] : events) {
        track.Event(tick - now, bytes);
        now = tick;
    }
    // A second of silence for the last note's release.
    track.Rest(static_cast<unsigned>(kTicksPerSecond));
    const std::optional<std::vector<double>> mono =
        RenderMidi(track.File(static_cast<unsigned>(kTicksPerSecond / 2)), *font, workDir);
    if (!mono || mono->empty()) {
        return std::nullopt;
    }
    double loudest = 0.0;
    for (const double v : *mono) {
        loudest = std::max(loudest, std::abs(v));
    }
    ScoreTake take;
    take.leadSeconds = leadSeconds;
    const double gain = loudest > 0.0 ? kPeak / loudest : 0.0;
    for (const double v : *mono) {
        take.samples.push_back(static_cast<std::int16_t>(std::lround(v * gain)));
    }
    return take;
}

}  // namespace tonvara::test
