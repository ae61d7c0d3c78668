// How soon the precision analysis reads a new note, and how still it holds one: generated steps
// from one note to the next (A3 to E6; bowed, bright and weak-fundamental spectra; steady or with
// vibrato, loud or soft, clean or under noise) and bowed steps rendered by fluidsynth, analysed
// as the microphone is read (a window of 8192 samples every 1024). Prints, per set:
//   - settle: the time from the step to the first reading within 5 cents of the new note (with
//     vibrato, its centre) that every later one keeps to; its median, 90th percentile and worst
//     in ms, a reading being ready when its window ends;
//   - wrong: the readings before that which lie more than 5 cents from both the old note and the
//     new one, and blank: those without a pitch;
//   - astray: the readings whose window holds both notes, in cents from the nearer of them (its
//     mean, each counted up to 100, and its 90th percentile): what the needle shows while the
//     note changes;
//   - on held notes: the spread of the readings (their standard deviation and range, cents),
//     and with vibrato the error of the centre the reading gives (rms and worst, cents).
// Each set is measured on the readings and again on what the meter shows of them (a note's
// first two readings as they are, then the mean of the last two, or the vibrato's centre).
// A program run by hand: `--no-render` leaves out the bowed set, `--print` lists every step,
// `--quick` measures a few steps only.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "tests/analysis/bowed_renders.h"
#include "tests/support/midi_render.h"
#include "tests/support/room_signals.h"
#include "tests/support/test_signals.h"

namespace {

using namespace tonvara;

constexpr std::size_t kHop = 1024;
constexpr double kWithinCents = 5.0;

double MidiHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

// A played sound and the pitch it holds at every sample (0 where none is known).
struct Take {
    std::vector<std::int16_t> samples;
    std::vector<double> hz;
    std::size_t onset = 0;  // where the new note begins (0 for a held note)
    std::size_t end = 0;    // where the (last) note ends
    bool vibrato = false;
    double centreHz = 0.0;     // of a vibrato: the (last) note's centre
    double oldCentreHz = 0.0;  // and the first's
};

struct Voice {
    const char* name;
    std::vector<double> partials;
};

struct Playing {
    const char* name;
    double strongest;  // sample units
    double snrDb;      // 200: no noise
    double vibratoHz, vibratoCents;
};

// `notes` (Hz, seconds) one after the other without a gap, as a finger change plays them.
Take Play(const std::vector<std::pair<double, double>>& notes, const Voice& voice,
          const Playing& playing, unsigned seed) {
    Take take;
    double seconds = 0.0;
    for (const auto& note : notes)
        seconds += note.second;
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    take.hz.resize(count);
    std::mt19937 random(seed);
    const double phase = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    std::size_t at = 0;
    for (const auto& [hz, length] : notes) {
        const auto end = std::min(count, at + static_cast<std::size_t>(length * kSampleRate));
        for (std::size_t i = at; i < end; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double cents = playing.vibratoCents *
                                 std::sin(2.0 * std::numbers::pi * (playing.vibratoHz * t + phase));
            take.hz[i] = hz * std::exp2(cents / 1200.0);
        }
        if (at == 0 && notes.size() > 1)
            take.onset = end;
        at = end;
    }
    double loudest = 0.0;
    for (double p : voice.partials)
        loudest = std::max(loudest, p);
    std::vector<test::Partial> partials;
    for (std::size_t h = 0; h < voice.partials.size(); ++h)
        partials.push_back(
            {static_cast<int>(h + 1), playing.strongest * voice.partials[h] / loudest, 0.0});
    const std::vector<double>& hzAt = take.hz;
    take.samples = test::MovingTone(
        [&](double t) {
            return hzAt[std::min(hzAt.size() - 1, static_cast<std::size_t>(t * kSampleRate))];
        },
        [](double) { return 0.0; }, count, partials);
    if (playing.snrDb < 100.0) {
        std::vector<double> signal = test::ToDoubles(take.samples);
        const double rms = test::Rms(signal) * std::pow(10.0, -playing.snrDb / 20.0);
        std::normal_distribution<double> noise(0.0, rms);
        for (double& v : signal)
            v += noise(random);
        take.samples = test::Quantise(signal);
    }
    take.end = count;
    take.vibrato = playing.vibratoCents > 0.0;
    if (take.vibrato) {
        take.centreHz = test::VibratoCentreHz(notes.back().first, playing.vibratoCents);
        take.oldCentreHz = test::VibratoCentreHz(notes.front().first, playing.vibratoCents);
    }
    return take;
}

// The mean pitch over samples [from, to) of the take; 0 when none is known there.
double MeanHz(const Take& take, std::size_t from, std::size_t to) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from; i < to && i < take.hz.size(); ++i) {
        if (take.hz[i] > 0.0) {
            sum += take.hz[i];
            ++n;
        }
    }
    return n ? sum / static_cast<double>(n) : 0.0;
}

double At(std::vector<double> v, double share) {
    if (v.empty())
        return 0.0;
    std::ranges::sort(v);
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5)];
}

struct Tally {
    std::vector<double> settleMs;
    int steps = 0, unsettled = 0, wrong = 0, afterStep = 0, blank = 0;
    std::vector<double> astray;           // per window holding both notes
    std::vector<double> spreads, ranges;  // per held note, cents
    std::vector<double> centreErrors;     // per vibrato centre given, cents

    void Print(const char* name) const {
        std::printf("%-24s", name);
        if (steps > 0) {
            double capped = 0.0;
            for (double a : astray)
                capped += std::min(a, 100.0);
            std::printf(
                " settle %3.0f %3.0f %3.0f ms, unsettled %d, wrong %3d of %3d, blank %d, astray "
                "%4.1f %4.1f c",
                At(settleMs, 0.5), At(settleMs, 0.9), At(settleMs, 1.0), unsettled, wrong,
                afterStep, blank,
                astray.empty() ? 0.0 : capped / static_cast<double>(astray.size()),
                At(astray, 0.9));
        }
        if (!spreads.empty())
            std::printf(" | held sd %.3f %.3f, range %.2f c", At(spreads, 0.5), At(spreads, 1.0),
                        At(ranges, 1.0));
        if (!centreErrors.empty()) {
            double squares = 0.0;
            for (double e : centreErrors)
                squares += e * e;
            std::printf(" | centre rms %.3f worst %.3f c",
                        std::sqrt(squares / static_cast<double>(centreErrors.size())),
                        At(centreErrors, 1.0));
        }
        std::printf("\n");
    }
};

// Each reading's pitch in Hz, 0 for none.
std::vector<double> ReadHz(const std::vector<PitchReading>& readings) {
    std::vector<double> hz;
    for (const PitchReading& r : readings)
        hz.push_back(r.hasPitch ? r.Current() : 0.0);
    return hz;
}

double CentreHz(const PitchReading& r) {
    return r.Current() * std::exp2((r.vibratoCentreCents - r.deviationCents) / 1200.0);
}

// The pitch the meter shows after each reading.
std::vector<double> ShownHz(const std::vector<PitchReading>& readings) {
    std::vector<double> hz;
    int ofNote = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const PitchReading& r = readings[i];
        const bool same = i > 0 && r.hasPitch && readings[i - 1].hasPitch &&
                          readings[i - 1].noteIndex == r.noteIndex;
        const bool settled = same && ofNote >= 2;
        ofNote = same ? ofNote + 1 : 1;
        if (!r.hasPitch)
            hz.push_back(0.0);
        else if (settled && r.hasVibratoCentre)
            hz.push_back(CentreHz(r));
        else if (settled)
            hz.push_back(std::sqrt(r.Current() * readings[i - 1].Current()));
        else
            hz.push_back(r.Current());
    }
    return hz;
}

// What was heard of a step from the old note to the new: how soon the new one is read and
// stays, and what lies between.
void AddStep(Tally& tally, const Take& take, const std::vector<double>& heard, bool print) {
    ++tally.steps;
    const std::size_t onset = take.onset;
    double settled = -1.0, worstAstray = 0.0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const std::size_t start = i * kHop, end = start + kBlockSamples;
        if (end <= onset || end > take.end)
            continue;
        const double hz = heard[i];
        // With vibrato, a note is its centre (a window holds about a cycle of it); else what
        // the window holds of it.
        const double newHz =
            take.vibrato ? take.centreHz : MeanHz(take, std::max(start, onset), end);
        const double oldHz = take.vibrato    ? take.oldCentreHz
                             : start < onset ? MeanHz(take, start, onset)
                                             : 0.0;
        const double fromNew = hz > 0.0 && newHz > 0.0 ? CentsBetween(hz, newHz) : 1e9;
        const double fromOld = hz > 0.0 && oldHz > 0.0 ? CentsBetween(hz, oldHz) : 1e9;
        const bool within = std::abs(fromNew) <= kWithinCents;
        const double ms = 1000.0 * static_cast<double>(end - onset) / kSampleRate;
        if (end <= onset + kBlockSamples && hz > 0.0) {
            tally.astray.push_back(std::min(std::abs(fromNew), std::abs(fromOld)));
            worstAstray = std::max(worstAstray, tally.astray.back());
        }
        if (!within)
            settled = -1.0;
        else if (settled < 0.0)
            settled = ms;
        if (settled >= 0.0)
            continue;
        ++tally.afterStep;
        if (hz <= 0.0) {
            ++tally.blank;
        } else if (!within && std::abs(fromOld) > kWithinCents) {
            ++tally.wrong;
            if (print)
                std::printf(
                    "    wrong at %+.0f ms: %+.1f c from the new note, %+.1f from the old\n", ms,
                    fromNew, fromOld);
        }
    }
    if (print)
        std::printf("    settled after %.0f ms, astray up to %.1f c\n", settled, worstAstray);
    if (settled < 0.0)
        ++tally.unsettled;
    else
        tally.settleMs.push_back(settled);
}

// The readings of a held note from `from` seconds on: their spread about the truth, or with
// vibrato the error of the centre they give.
void AddHeld(Tally& tally, const Take& take, const std::vector<PitchReading>& readings,
             double from) {
    std::vector<double> errors;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const std::size_t start = i * kHop, end = start + kBlockSamples;
        if (static_cast<double>(start) < from * kSampleRate)
            continue;
        const PitchReading& r = readings[i];
        if (take.vibrato) {
            if (r.hasPitch && r.hasVibratoCentre)
                tally.centreErrors.push_back(std::abs(CentsBetween(CentreHz(r), take.centreHz)));
            continue;
        }
        errors.push_back(r.hasPitch ? CentsBetween(r.Current(), MeanHz(take, start, end)) : 1e3);
    }
    if (errors.empty())
        return;
    double mean = 0.0;
    for (double e : errors)
        mean += e;
    mean /= static_cast<double>(errors.size());
    double squares = 0.0;
    for (double e : errors)
        squares += (e - mean) * (e - mean);
    tally.spreads.push_back(std::sqrt(squares / static_cast<double>(errors.size())));
    const auto [lo, hi] = std::ranges::minmax(errors);
    tally.ranges.push_back(hi - lo);
}

std::vector<PitchReading> Analyse(const Take& take) {
    return BlockAnalysis({.mode = AnalysisMode::Precision}).AnalyseHops(take.samples, kHop);
}

// ---- Bowed steps: two notes of a General MIDI string, the second begun as the first ends ----

struct BowedStep {
    int program, from, to;
};

std::optional<std::vector<Take>> BowedTakes(const std::vector<BowedStep>& steps,
                                            const std::string& soundFont,
                                            const std::string& workDir) {
    constexpr double kLead = 0.2, kFirst = 1.0, kSecond = 1.0, kTake = 2.6;
    test::MidiTrack track;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double start = static_cast<double>(i) * kTake;
        track.Program(start, 0, steps[i].program);
        track.Note(start + kLead, start + kLead + kFirst, 0, steps[i].from, 100);
        track.Note(start + kLead + kFirst, start + kLead + kFirst + kSecond, 0, steps[i].to, 100);
    }
    const auto mono = test::RenderMidi(track, static_cast<double>(steps.size()) * kTake, soundFont,
                                       workDir, "steps");
    if (!mono)
        return std::nullopt;
    std::vector<Take> takes;
    test::FundamentalTracker tracker;
    const auto takeSamples = static_cast<std::size_t>(kTake * kSampleRate);
    for (std::size_t i = 0; i < steps.size() && (i + 1) * takeSamples <= mono->size(); ++i) {
        std::vector<double> signal(
            mono->begin() + static_cast<std::ptrdiff_t>(i * takeSamples),
            mono->begin() + static_cast<std::ptrdiff_t>((i + 1) * takeSamples));
        double loudest = 0.0;
        for (double v : signal)
            loudest = std::max(loudest, std::abs(v));
        for (double& v : signal)
            v *= loudest > 0.0 ? 11000.0 / loudest : 0.0;
        Take take;
        take.samples = test::Quantise(signal);
        take.onset = static_cast<std::size_t>((kLead + kFirst) * kSampleRate);
        take.end = static_cast<std::size_t>((kLead + kFirst + kSecond) * kSampleRate);
        take.hz.assign(signal.size(), 0.0);
        // The truth every 128 samples, held between: the old note from its attack's end until
        // the onset, the new one from 60 ms after it. In between the old note's release and the
        // new one's attack sound together, and the tracker reads neither.
        constexpr std::size_t kEvery = 128, kFrame = 2048;
        auto track = [&](std::size_t from, std::size_t to, int note) {
            for (std::size_t c = from; c + kEvery <= to; c += kEvery) {
                const double hz = tracker.Fundamental(signal, c - kFrame / 2, MidiHz(note));
                std::fill_n(take.hz.begin() + static_cast<std::ptrdiff_t>(c), kEvery, hz);
            }
        };
        track(static_cast<std::size_t>((kLead + 0.15) * kSampleRate), take.onset, steps[i].from);
        track(take.onset + static_cast<std::size_t>(0.06 * kSampleRate), take.end, steps[i].to);
        takes.push_back(std::move(take));
    }
    return takes;
}

}  // namespace

int main(int argc, char** argv) {
    bool render = true, print = false, quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-render") == 0)
            render = false;
        else if (std::strcmp(argv[i], "--print") == 0)
            print = true;
        else if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
    }
    const std::vector<Voice> voices = {
        {"bowed", {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15}},
        {"bright", {1.0, 0.5, 0.33, 0.25, 0.2, 0.17}},
        {"weak fundamental", {0.06, 1.0, 0.8, 0.55, 0.4, 0.3, 0.2}},
    };
    const Playing playings[] = {
        {"steady loud", 8000.0, 200.0, 0.0, 0.0},  {"steady soft", 300.0, 200.0, 0.0, 0.0},
        {"steady noisy", 8000.0, 20.0, 0.0, 0.0},  {"vibrato loud", 8000.0, 200.0, 5.5, 25.0},
        {"vibrato soft", 300.0, 200.0, 6.0, 20.0}, {"vibrato noisy", 8000.0, 20.0, 5.0, 30.0},
    };
    const int intervals[] = {2, -2, 1, -1, 4, -3, 7, -5};
    const int noteStep = quick ? 15 : 3;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    unsigned seed = 1;
    Tally all, allShown;
    for (const Playing& playing : playings) {
        Tally tally, shown;
        for (const Voice& voice : voices) {
            for (int note = 57; note <= 88; note += noteStep) {  // A3 to E6
                const int interval = intervals[(note + seed) % std::size(intervals)];
                const double detune = (unit(random) - 0.5) * 40.0;
                const double fromHz = MidiHz(note + detune / 100.0);
                const double toHz = MidiHz(note + interval + detune / 100.0);
                // The step falls anywhere between two windows' starts.
                const double first = 1.0 + unit(random) * kHop / kSampleRate;
                const Take step = Play({{fromHz, first}, {toHz, 0.9}}, voice, playing, seed++);
                const std::vector<PitchReading> readings = Analyse(step);
                if (print)
                    std::printf("  %s %s note %d %+d\n", playing.name, voice.name, note, interval);
                for (Tally* t : {&tally, &all})
                    AddStep(*t, step, ReadHz(readings), print && t == &tally);
                for (Tally* t : {&shown, &allShown})
                    AddStep(*t, step, ShownHz(readings), false);
                const Take held = Play({{fromHz, 2.5}}, voice, playing, seed++);
                const std::vector<PitchReading> heldReadings = Analyse(held);
                for (Tally* t : {&tally, &all})
                    AddHeld(*t, held, heldReadings, 0.3);
            }
        }
        tally.Print(playing.name);
        shown.Print("  as the meter shows it");
    }
    all.Print("all generated");
    allShown.Print("  as the meter shows it");

    // The end-to-end test's steps, offline: D4 and E4 of six harmonics falling as 1/h.
    Tally e2e;
    const Voice falling{"falling", {1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6}};
    for (int k = 0; k < (quick ? 4 : 40); ++k) {
        const double first = 1.0 + unit(random) * kHop / kSampleRate;
        const double d4 = 293.665, e4 = 329.628;
        const bool up = k % 2 == 0;
        const Take step = Play({{up ? d4 : e4, first}, {up ? e4 : d4, 0.5}}, falling,
                               {"", 5000.0, 200.0, 0.0, 0.0}, seed++);
        if (print)
            std::printf("  D4-E4 %s\n", up ? "up" : "down");
        AddStep(e2e, step, ReadHz(Analyse(step)), print);
    }
    e2e.Print("D4-E4 (end to end's)");

    if (!render)
        return 0;
    const auto soundFont = test::GeneralMidiSoundFont();
    if (!soundFont) {
        std::printf("bowed steps: no fluidsynth or sound font\n");
        return 0;
    }
    std::vector<BowedStep> steps;
    for (int program : {40, 41, 42, 110})  // violin, viola, cello, fiddle
        for (int note = 57; note <= 84; note += noteStep)
            steps.push_back({program, note, note + intervals[(note + program) % 8]});
    char pattern[] = "/tmp/tonvara-steps-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const auto takes = BowedTakes(steps, *soundFont, pattern);
    std::filesystem::remove_all(pattern);
    if (!takes) {
        std::printf("bowed steps: fluidsynth failed\n");
        return 1;
    }
    Tally bowed, bowedShown;
    for (std::size_t i = 0; i < takes->size(); ++i) {
        if (print)
            std::printf("  bowed program %d %d -> %d\n", steps[i].program, steps[i].from,
                        steps[i].to);
        const std::vector<PitchReading> readings = Analyse((*takes)[i]);
        AddStep(bowed, (*takes)[i], ReadHz(readings), print);
        AddStep(bowedShown, (*takes)[i], ShownHz(readings), false);
    }
    bowed.Print("bowed steps");
    bowedShown.Print("  as the meter shows it");
    return 0;
}
