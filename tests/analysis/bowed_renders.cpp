/*
 * Renders bowed notes as one long track, cuts the sound into takes of equal length and works out
 * for each block of a take the pitch it should read. Each take is scaled to a common peak before
 * its blocks are sorted into silent, uncertain and steady ones. Steady blocks get the mean of many
 * short frames, each measured by a harmonic sum around the pitch asked for. The tracker reads the
 * scaled signal before it is rounded to 16 bits.
 */
#include "bowed_renders.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "analysis/analysis_sizes.h"
#include "analysis/block_transform.h"
#include "tests/support/midi_render.h"

namespace tonvara::test {
namespace {

constexpr double kAttackSeconds = 0.15;
constexpr double kSilentBelow = 30.0;  // sample units: no note heard
constexpr int kTrackerFrame = 2048;
constexpr int kTrackerHop = 128;
constexpr int kTrackerHarmonics = 6;
constexpr double kSearchCents = 60.0, kSearchStepCents = 0.25;

// Per note its program and a pitch bend for its detune in its lead, then the note held, one
// take after the other.
MidiTrack Takes(const std::vector<BowedNote>& notes) {
    MidiTrack track;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const BowedNote& note = notes[i];
        // The second note's take starts at 3.75 s, so it sounds from 4.0 to 6.5 s and leaves 1 s
        // for its release before the next take.
        const double start = static_cast<double>(i) * kBowedTakeSeconds;
        track.Program(start, 0, note.program);
        track.Bend(start, 0, note.detuneCents);
        track.Note(start + kBowedLeadSeconds, start + kBowedLeadSeconds + kBowedHeldSeconds, 0,
                   note.midiNote, 100);
    }
    return track;
}

BowedRender Truth(const BowedNote& note, const std::vector<double>& signal) {
    BowedRender render;
    render.samples.resize(signal.size());
    std::ranges::transform(signal, render.samples.begin(), [](double v) {
        return static_cast<std::int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
    });

    // MIDI note 69 is A4 at 440 Hz; note 55 without detune gives 440 * 2^(-14/12), about 196 Hz.
    const double anchorHz =
        440.0 * std::exp2((note.midiNote - 69) / 12.0 + note.detuneCents / 1200.0);
    FundamentalTracker tracker;
    auto at = [](double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); };
    const std::size_t noteOn = at(kBowedLeadSeconds),
                      settled = at(kBowedLeadSeconds + kAttackSeconds);
    const std::size_t noteOff = at(kBowedLeadSeconds + kBowedHeldSeconds);
    for (std::size_t start = 0; start + kBlockSamples <= signal.size(); start += kBlockSamples) {
        const std::size_t end = start + kBlockSamples;
        if (end <= noteOn) {
            // The previous take's release may still ring here, brought up by this take's gain.
            double loudest = 0.0;
            for (std::size_t i = start; i < end; ++i)
                loudest = std::max(loudest, std::abs(signal[i]));
            // The threshold applies after the take's gain, so it is relative to a peak of 11000,
            // not to the level of the raw render.
            render.blockHz.push_back(loudest < kSilentBelow ? 0.0 : -1.0);
            continue;
        }
        // A block counts only if it lies wholly between the end of the attack and the note's end;
        // one that straddles either edge is left undecided.
        if (start < settled || end > noteOff) {
            render.blockHz.push_back(-1.0);
            continue;
        }
        // Frames centred every 128 samples across the block: their plain mean is the
        // time-weighted one.
        double sum = 0.0;
        int frames = 0;
        // With blocks of 8192 samples this makes 64 frames, centred from 64 to 8128. The outer
        // frames reach 960 samples beyond the block on both sides, which the lead and attack
        // before a steady block and the release after it leave room for.
        for (std::size_t centre = start + kTrackerHop / 2; centre < end; centre += kTrackerHop) {
            const double hz = tracker.Fundamental(signal, centre - kTrackerFrame / 2, anchorHz);
            if (hz > 0.0) {
                sum += hz;
                ++frames;
            }
        }
        // Silent frames are left out of the mean rather than counted as 0 Hz, which would drag it
        // down.
        render.blockHz.push_back(frames ? sum / frames : -1.0);
    }
    return render;
}

}  // namespace

// Working buffers reused from call to call, so one tracker must not serve two calls at once.
struct FundamentalTracker::Arrays {
    std::array<double, kTrackerFrame> window{};
    std::unique_ptr<BlockTransform> transform = std::make_unique<BlockTransform>();
    std::array<double, kBlockSamples> block{};
    std::array<double, kSpectrumBins> power{};
};

FundamentalTracker::FundamentalTracker() : arrays_(std::make_unique<Arrays>()) {
    // The half-sample shift makes the window symmetric: samples n and 2047 - n get the same
    // weight.
    for (int n = 0; n < kTrackerFrame; ++n)
        arrays_->window[n] =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (n + 0.5) / kTrackerFrame);
}

// Defaulted here, where `Arrays` is complete, because the unique_ptr needs its full type to delete
// it.
FundamentalTracker::~FundamentalTracker() = default;

double FundamentalTracker::Fundamental(const std::vector<double>& signal, std::size_t start,
                                       double anchorHz) {
    Arrays& a = *arrays_;
    // The frame fills only the first 2048 samples of the block; the rest must be zero to act as
    // padding. `signal` must hold 2048 samples from `start` on.
    a.block.fill(0.0);
    for (int n = 0; n < kTrackerFrame; ++n)
        a.block[n] = a.window[n] * signal[start + n];
    const TransformBins bins = a.transform->Forward(a.block);
    for (std::size_t k = 0; k < kSpectrumBins; ++k)
        a.power[k] = std::norm(bins[k]);
    // Step 0 is 60 cents below the anchor, step 240 the anchor itself and step 480 is 60 cents
    // above.
    auto candidateHz = [&](int step) {
        return anchorHz * std::exp2((-kSearchCents + step * kSearchStepCents) / 1200.0);
    };
    auto harmonicSum = [&](double hz) {
        double sum = 0.0;
        for (int h = 1; h <= kTrackerHarmonics; ++h) {
            const double bin = h * hz * kTransformSize / kSampleRate;
            const auto k = static_cast<std::size_t>(bin);
            // Higher harmonics lie still further up, so the sum can end here; the check also keeps
            // `k + 1` inside the array.
            if (k + 1 >= kSpectrumBins)
                break;
            const double frac = bin - k;
            // Power between two bins is interpolated linearly: at bin 10.25 it is 0.75 of bin 10
            // plus 0.25 of bin 11.
            sum += (1.0 - frac) * a.power[k] + frac * a.power[k + 1];
        }
        return sum;
    };
    constexpr int kSteps = static_cast<int>(2 * kSearchCents / kSearchStepCents);
    std::array<double, kSteps + 1> sums{};
    for (int s = 0; s <= kSteps; ++s)
        sums[s] = harmonicSum(candidateHz(s));
    const int best = static_cast<int>(std::ranges::max_element(sums) - sums.begin());
    // No candidate found any power, so the frame is silent.
    if (sums[best] <= 0.0)
        return 0.0;
    double offset = 0.0;
    // A parabola through the best sum and its neighbours places the peak between steps. Sums of 2,
    // 5 and 4 give a curvature of -4 and an offset of 0.25 steps, or 0.0625 cents upwards. A
    // maximum at either end of the search lacks a neighbour and stays on its step.
    if (best > 0 && best < kSteps) {
        const double x = sums[best - 1], y = sums[best], z = sums[best + 1];
        const double curvature = x - 2.0 * y + z;
        if (curvature < 0.0)
            offset = 0.5 * (x - z) / curvature;
    }
    return anchorHz * std::exp2((-kSearchCents + (best + offset) * kSearchStepCents) / 1200.0);
}

std::optional<std::string> BowedSoundFont() {
    return GeneralMidiSoundFont();
}

std::optional<std::vector<BowedRender>> RenderBowed(const std::vector<BowedNote>& notes,
                                                    const std::string& soundFont,
                                                    const std::string& workDir) {
    const auto rendered =
        RenderMidi(Takes(notes), static_cast<double>(notes.size()) * kBowedTakeSeconds, soundFont,
                   workDir, "notes");
    if (!rendered)
        return std::nullopt;
    const std::vector<double>& mono = *rendered;
    const auto take = static_cast<std::size_t>(kBowedTakeSeconds * kSampleRate);
    // A render too short for all the takes is refused as a whole, since the cuts below would run
    // past its end.
    if (mono.size() < take * notes.size())
        return std::nullopt;

    std::vector<BowedRender> renders;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        std::vector<double> signal(mono.begin() + i * take, mono.begin() + (i + 1) * take);
        double loudest = 0.0;
        for (double v : signal)
            loudest = std::max(loudest, std::abs(v));
        // Brought to a strong bowing level: the loudest sample at a third of full scale.
        const double gain = loudest > 0.0 ? 11000.0 / loudest : 0.0;
        for (double& v : signal)
            v *= gain;
        renders.push_back(Truth(notes[i], signal));
    }
    return renders;
}

}  // namespace tonvara::test
