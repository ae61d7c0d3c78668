#include "note_renders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "music/note_table.h"
#include "tests/analysis/bowed_renders.h"
#include "tests/support/midi_render.h"

namespace tonvara::test {
namespace {

constexpr int kD4 = 41, kG3 = 34;
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

double Uniform(std::mt19937& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

bool Chance(std::mt19937& random, double p) {
    return Uniform(random, 0.0, 1.0) < p;
}

// A note of D major within about an octave and a half above `lowest`.
int ScaleNote(std::mt19937& random, int lowest) {
    const int step = std::uniform_int_distribution<int>(0, 11)(random);
    return lowest + 12 * (step / 7) + kMajor[step % 7];
}

}  // namespace

GeneratedMelody RandomMelody(std::mt19937& random) {
    const int lowest = Chance(random, 0.5) ? kD4 : kG3;
    const int count = std::uniform_int_distribution<int>(12, 20)(random);
    std::vector<MelodyNote> melody;
    int previous = ScaleNote(random, lowest);
    for (int n = 0; n < count; ++n) {
        MelodyNote note;
        int index = ScaleNote(random, lowest);
        const double kind = Uniform(random, 0.0, 1.0);
        if (n > 0 && kind < 0.3) {
            index = previous;  // the same note again after a bow change
            note.gapSeconds = Uniform(random, 0.08, 0.3);
            note.dipDb = Uniform(random, 15.0, 30.0);
        } else if (n > 0 && kind < 0.55) {
            note.gapSeconds = Uniform(random, 0.08, 0.3);
            note.dipDb = Uniform(random, 15.0, 30.0);
        } else if (n > 0 && kind < 0.8) {
            // A finger change: the bow goes on.
        } else if (n > 0 && kind < 0.9) {
            const int semitones = std::uniform_int_distribution<int>(1, 5)(random);
            index = previous + (Chance(random, 0.5) ? semitones : -semitones);
            note.slideSeconds = Uniform(random, 0.1, 0.3);
        } else if (n > 0) {
            note.gapSeconds = Uniform(random, 0.3, 0.8);
        }
        if (index == previous && note.gapSeconds <= 0.0 && n > 0)
            index = previous + 2;
        const double detune = Uniform(random, -15.0, 15.0);
        note.hz = index == previous && n > 0
                      ? melody.back().hz
                      : EqualTemperedFrequency(440.0, index) * std::exp2(detune / 1200.0);
        note.seconds = Uniform(random, 0.4, 1.2) + note.slideSeconds;
        if (note.slideSeconds > 0.0)
            note.slideFromHz = melody.back().hz;
        if (Chance(random, 0.4)) {
            note.vibratoHz = Uniform(random, 4.0, 7.0);
            note.vibratoCents = Uniform(random, 10.0, 50.0);
            note.seconds = std::max(note.seconds, note.slideSeconds + 0.6);
        }
        note.level = Uniform(random, 0.6, 1.0);
        melody.push_back(note);
        previous = index;
    }
    const double amplitude = Uniform(random, 3000.0, 12000.0);
    const double noise =
        Chance(random, 0.2) ? amplitude * std::pow(10.0, -Uniform(random, 30.0, 45.0) / 20.0) : 0.0;
    const double h2 = Uniform(random, 0.3, 1.0), h3 = Uniform(random, 0.2, 0.8),
                 h4 = Uniform(random, 0.1, 0.6), h5 = Uniform(random, 0.05, 0.4);
    return {PlayMelody(melody, {1.0, h2, h3, h4, h5, 0.1}, amplitude, 0.3, 0.3, noise,
                       static_cast<unsigned>(random()))};
}

}  // namespace tonvara::test

// ---- Rendered melodies ----

namespace tonvara::test {
namespace {

constexpr int kChannel = 0;
constexpr int kBendRange = 12;      // semitones: a phrase is bent from one held key
constexpr double kBendStep = 0.01;  // seconds between bend messages
constexpr double kRenderLead = 0.4, kRenderTail = 0.8;
constexpr int kMidiOfNoteIndex = 21;              // MIDI 69 is A4, note index 48
constexpr double kDriftingCentsPerSecond = 30.0;  // the steady notes' limit

// A note of the tune and how it is played.
struct Planned {
    int note = 0;  // note index, 48 = A4
    double detuneCents = 0.0;
    double seconds = 0.7;
    enum class Start { Bow, Legato, Slide, Repeat, Rest } start = Start::Bow;
    double gapSeconds = 0.0;  // before it: a bow change's or a rest's
    double dipDb = 0.0;       // a bow change's, held on one bow
    bool reattack = false;    // the bow change is a new note-on after the dip
    double slideSeconds = 0.0;
    double vibratoHz = 0.0, vibratoCents = 0.0;
};

std::vector<Planned> PlanTune(std::mt19937& random) {
    const int lowest = Chance(random, 0.5) ? kD4 : kG3;
    const int count = std::uniform_int_distribution<int>(10, 16)(random);
    std::vector<Planned> tune;
    int bowedOn = 0;  // the note the bow's key was struck on: a legato phrase bends from it
    for (int n = 0; n < count; ++n) {
        Planned p;
        p.note = ScaleNote(random, lowest);
        p.detuneCents = Uniform(random, -15.0, 15.0);
        p.seconds = Uniform(random, 0.5, 1.2);
        const double kind = Uniform(random, 0.0, 1.0);
        if (n > 0) {
            const Planned& before = tune.back();
            if (kind < 0.3) {
                p.start = Planned::Start::Repeat;
                p.note = before.note;
                p.detuneCents = before.detuneCents;
                p.gapSeconds = Uniform(random, 0.08, 0.3);
                p.dipDb = Uniform(random, 15.0, 30.0);
                p.reattack = Chance(random, 0.5);
            } else if (kind < 0.55) {
                p.start = Planned::Start::Bow;
                p.gapSeconds = Uniform(random, 0.08, 0.3);
                p.dipDb = Uniform(random, 15.0, 30.0);
                p.reattack = true;
            } else if (kind < 0.8) {
                p.start = Planned::Start::Legato;
            } else if (kind < 0.9) {
                p.start = Planned::Start::Slide;
                const int semitones = std::uniform_int_distribution<int>(1, 5)(random);
                p.note = before.note + (Chance(random, 0.5) ? semitones : -semitones);
                p.slideSeconds = Uniform(random, 0.1, 0.3);
                p.seconds += p.slideSeconds;
            } else {
                p.start = Planned::Start::Rest;
                p.gapSeconds = Uniform(random, 0.3, 0.8);
            }
            if (p.start == Planned::Start::Legato && p.note == before.note)
                p.note += 2;
            // A finger change or a slide stays within the bend's reach of the bowed key; the
            // synthesiser would sound a new key's attack over the old one's release.
            const bool bent = p.start == Planned::Start::Legato || p.start == Planned::Start::Slide;
            if (bent && std::abs(p.note - bowedOn) > kBendRange - 1)
                p.note = bowedOn + (p.note > bowedOn ? 1 : -1) *
                                       std::uniform_int_distribution<int>(2, 7)(random);
            // A finger change or a slide goes to another note.
            if (bent && p.note == before.note)
                p.note += p.note >= bowedOn ? -2 : 2;
            if (!bent && !(p.start == Planned::Start::Repeat && !p.reattack))
                bowedOn = p.note;
        } else {
            bowedOn = p.note;
        }
        if (Chance(random, 0.4)) {
            p.vibratoHz = Uniform(random, 4.0, 7.0);
            p.vibratoCents = Uniform(random, 10.0, 50.0);
            p.seconds = std::max(p.seconds, p.slideSeconds + 0.6);
        }
        tune.push_back(p);
    }
    return tune;
}

// Where each note of the tune begins and ends, the key it is bent from, and the pitch it is
// bent to at any time, in cents from that key.
struct Schedule {
    std::vector<double> onsets, ends;
    std::vector<int> keys;
    double seconds = 0.0;
};

double PlannedCents(const std::vector<Planned>& tune, const Schedule& s, std::size_t n, double t) {
    const Planned& p = tune[n];
    const double target = 100.0 * (p.note - s.keys[n]) + p.detuneCents;
    const double since = t - s.onsets[n];
    if (p.slideSeconds > 0.0 && since < p.slideSeconds) {
        const Planned& before = tune[n - 1];
        const double from = 100.0 * (before.note - s.keys[n]) + before.detuneCents;
        return from + (target - from) * std::max(0.0, since) / p.slideSeconds;
    }
    if (p.vibratoHz > 0.0)
        return target + p.vibratoCents * std::sin(2.0 * std::numbers::pi * p.vibratoHz *
                                                  (since - p.slideSeconds));
    return target;
}

MidiTrack TrackOf(const std::vector<Planned>& tune, Schedule& s, std::mt19937& random) {
    MidiTrack track;
    track.Program(0.0, kChannel,
                  std::array{40, 41, 110}[std::uniform_int_distribution<int>(0, 2)(random)]);
    track.BendRange(0.0, kChannel, kBendRange);
    track.Control(0.0, kChannel, 7, 110);
    track.Control(0.0, kChannel, 11, 127);
    double t = kRenderLead;
    int key = 0;
    double keyOn = 0.0;
    const int velocity = std::uniform_int_distribution<int>(85, 115)(random);
    for (std::size_t n = 0; n < tune.size(); ++n) {
        const Planned& p = tune[n];
        const bool bends = n > 0 &&
                           (p.start == Planned::Start::Legato || p.start == Planned::Start::Slide ||
                            (p.start == Planned::Start::Repeat && !p.reattack)) &&
                           std::abs(p.note - key) <= kBendRange - 1 &&
                           (p.start != Planned::Start::Slide ||
                            std::abs(tune[n - 1].note - key) <= kBendRange - 1);
        if (p.gapSeconds > 0.0) {
            // The bow changes (the expression dips) or the note ends for a rest.
            const double dip = std::pow(10.0, -p.dipDb / 40.0);
            if (p.start == Planned::Start::Rest) {
                track.Note(keyOn, t, kChannel, key + kMidiOfNoteIndex, velocity);
                key = -1;
            } else {
                for (double d = 0.0; d <= 0.02 + 1e-9; d += 0.005)
                    track.Control(
                        t + d, kChannel, 11,
                        static_cast<int>(std::lround(127.0 * (1.0 - (1.0 - dip) * d / 0.02))));
                track.Control(t + p.gapSeconds - 0.005, kChannel, 11, 127);
                if (p.reattack || !bends) {
                    track.Note(keyOn, t + p.gapSeconds - 0.005, kChannel, key + kMidiOfNoteIndex,
                               velocity);
                    key = -1;
                }
            }
            t += p.gapSeconds;
        } else if (n > 0 && !bends) {
            // Too far from the held key for a bend: a new bow, without a gap.
            track.Note(keyOn, t, kChannel, key + kMidiOfNoteIndex, velocity);
            key = -1;
        }
        if (key < 0 || n == 0) {
            key = p.note;
            keyOn = t;
        }
        s.onsets.push_back(t);
        s.keys.push_back(key);
        t += p.seconds;
        s.ends.push_back(t);
    }
    track.Note(keyOn, t, kChannel, key + kMidiOfNoteIndex, velocity);
    s.seconds = t + kRenderTail;
    // The bend through the whole tune: each note's pitch from its key, and through each gap the
    // pitch the last note ended on.
    std::size_t n = 0;
    for (double b = 0.0; b < t; b += kBendStep) {
        while (n + 1 < tune.size() && b >= s.onsets[n + 1])
            ++n;
        const double at = std::min(b, s.ends[n]);
        const bool inGap = b < s.onsets[n];
        track.Bend(b, kChannel,
                   inGap && n > 0 ? PlannedCents(tune, s, n - 1, s.ends[n - 1]) -
                                        100.0 * (s.keys[n] - s.keys[n - 1])
                                  : PlannedCents(tune, s, n, at),
                   100.0 * kBendRange);
    }
    return track;
}

}  // namespace

std::optional<std::vector<RenderedMelody>> RenderMelodies(int count, std::mt19937& random,
                                                          const std::string& workDir,
                                                          const std::string& soundFont) {
    const std::optional<std::string> font =
        soundFont.empty() ? GeneralMidiSoundFont() : std::optional(soundFont);
    if (!font || !std::filesystem::exists(*font))
        return std::nullopt;
    std::filesystem::create_directories(workDir);
    std::vector<RenderedMelody> melodies;
    FundamentalTracker tracker;
    for (int m = 0; m < count; ++m) {
        const std::vector<Planned> tune = PlanTune(random);
        Schedule schedule;
        const MidiTrack track = TrackOf(tune, schedule, random);
        const auto rendered =
            RenderMidi(track, schedule.seconds, *font, workDir, "melody-" + std::to_string(m));
        if (!rendered)
            return std::nullopt;
        std::vector<double> signal = *rendered;
        double loudest = 0.0;
        for (const double v : signal)
            loudest = std::max(loudest, std::abs(v));
        const double gain = loudest > 0.0 ? 11000.0 / loudest : 0.0;
        for (double& v : signal)
            v *= gain;
        RenderedMelody melody;
        melody.samples.resize(signal.size());
        std::ranges::transform(signal, melody.samples.begin(), [](double v) {
            return static_cast<std::int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
        });
        for (std::size_t n = 0; n < tune.size(); ++n) {
            const Planned& p = tune[n];
            // The held pitch as the render has it: the frames' mean frequency over whole cycles
            // of the vibrato asked for, its slide and edges left aside, each frame searched about
            // the pitch the bend asked for then.
            const double from = schedule.onsets[n] + p.slideSeconds + 0.12;
            double to = schedule.ends[n] - 0.12;
            if (p.vibratoHz > 0.0)
                to = from + std::floor((to - from) * p.vibratoHz) / p.vibratoHz;
            double sum = 0.0;
            int frames = 0;
            std::vector<double> times, cents;
            for (double c = from; c < to; c += 128.0 / kSampleRate) {
                const double anchor = EqualTemperedFrequency(440.0, schedule.keys[n]) *
                                      std::exp2(PlannedCents(tune, schedule, n, c) / 1200.0);
                const auto centre = static_cast<std::size_t>(c * kSampleRate);
                if (centre < 1024 || centre + 1024 >= signal.size())
                    continue;
                const double hz = tracker.Fundamental(signal, centre - 1024, anchor);
                if (hz > 0.0) {
                    sum += hz;
                    ++frames;
                    times.push_back(c);
                    cents.push_back(CentsBetween(hz, 440.0));
                }
            }
            // How the pitch moved over the note: the slope of its means over a whole cycle of
            // the vibrato asked for (a fifth of a second without), about each frame whose cycle
            // lies inside the note, so that no part of a swing weighs more than another.
            double drift = 0.0;
            const double half = p.vibratoHz > 0.0 ? 0.5 / p.vibratoHz : 0.1;
            std::vector<double> smoothTimes, smooth;
            for (std::size_t i = 0; i < cents.size(); ++i) {
                if (times[i] - half < from || times[i] + half > to)
                    continue;
                double total = 0.0;
                int inside = 0;
                for (std::size_t j = 0; j < cents.size(); ++j) {
                    if (std::abs(times[j] - times[i]) <= half) {
                        total += cents[j];
                        ++inside;
                    }
                }
                smoothTimes.push_back(times[i]);
                smooth.push_back(total / inside);
            }
            if (smooth.size() > 20) {
                double mt = 0.0, mc = 0.0;
                for (std::size_t i = 0; i < smooth.size(); ++i) {
                    mt += smoothTimes[i];
                    mc += smooth[i];
                }
                mt /= static_cast<double>(smooth.size());
                mc /= static_cast<double>(smooth.size());
                double tt = 0.0, tc = 0.0;
                for (std::size_t i = 0; i < smooth.size(); ++i) {
                    tt += (smoothTimes[i] - mt) * (smoothTimes[i] - mt);
                    tc += (smoothTimes[i] - mt) * (smooth[i] - mc);
                }
                drift = tt > 0.0 ? tc / tt : 0.0;
            }
            const double held = frames > 0 ? sum / frames
                                           : EqualTemperedFrequency(440.0, p.note) *
                                                 std::exp2(p.detuneCents / 1200.0);
            const bool repeat = p.start == Planned::Start::Repeat;
            const bool legato =
                p.start == Planned::Start::Legato || p.start == Planned::Start::Slide;
            melody.notes.push_back({schedule.onsets[n], schedule.ends[n], held, p.slideSeconds,
                                    p.vibratoHz, p.vibratoCents, repeat, legato,
                                    std::abs(drift) > kDriftingCentsPerSecond});
        }
        melodies.push_back(std::move(melody));
    }
    return melodies;
}

}  // namespace tonvara::test
