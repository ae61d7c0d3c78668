#include "analysis/precision_estimator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "analysis/pitch_estimator.h"
#include "music/note_table.h"

namespace tonvara {
namespace {

constexpr double kBinsPerHz = static_cast<double>(kTransformSize) / kSampleRate;
constexpr double kGlideReachHz = 40.0;  // how far the partial's top may lie from its bin
constexpr double kLowestVibratoHz = 2.0, kHighestVibratoHz = 12.0;  // of a player's vibrato
constexpr double kCycleLengthSlack = 0.15;  // share of a cycle by which one may differ
constexpr double kCyclesAgreeCents = 2.0;   // between the centres of the last two cycles
// Half a semitone below the lowest note read: a note further down is no note.
const double kBelowLowestNote = std::exp2(-50.0 / 1200.0);
static_assert(kTrackFrames == static_cast<int>(kPitchFrames));

}  // namespace

double PrecisionEstimator::EstimateFundamental(const NoteTable& notes, const PassSpectrum& pass,
                                               PitchReading& reading) {
    reading.vibratoRateHz = 0.0;
    reading.vibratoWidthCents = 0.0;
    reading.hasVibratoCentre = false;
    reading.vibratoCentreCents = 0.0;
    reading.deviationCents = 0.0;
    reading.frameHz.fill(0.0);
    const int first = static_cast<int>(notes.NoteFrequency(24) * kBinsPerHz);
    const int last = static_cast<int>(notes.NoteFrequency(87) * kBinsPerHz);
    const SpectrumPeak peak = PitchEstimator::PeakSearch(pass.magnitude, first, last);
    const auto partial =
        MeasurePartial(pass.bins, peak.bin, static_cast<int>(kGlideReachHz * kBinsPerHz));
    if (!partial || !voicing_.HearsNote(pass.bins, peak.bin, partial->magnitude)) {
        Forget(reading);
        return 0.0;
    }

    const std::optional<double> led =
        predominant_.Choose(pass.bins, notes.NoteFrequency(24) * kBelowLowestNote, previousHz_);
    if (!led) {
        Forget(reading);
        return 0.0;
    }
    const double noteHz = *led;
    const BlockPitch pitch = track_.Follow(pass.samples, noteHz);
    // A metronome's click rings for a few tens of milliseconds at a pitch of its own, and no
    // note that lasts so little is played to be tuned: a sound that comes out of silence is
    // read once it has lasted a little (one pass later for a note beginning at the window's
    // end). The end of a note that was being read is read as ever.
    if (!pitch.lasting && previousHz_ <= 0.0) {
        Forget(reading);
        return 0.0;
    }
    const double hz = noteHz * std::exp2(pitch.meanCents / 1200.0);
    KeepFrames(noteHz, reading);
    const int note = ClampNoteIndex(notes.FrequencyToNoteIndex(hz));
    // A block holds less than a cycle of a slow vibrato, so it may miss one of its extremes or
    // its turning points: an earlier pass of the same vibrato note fills in. Less than a
    // cycle of a slow, narrow vibrato may also lie close to a line and pass for a glide: the
    // note's vibrato is held over one such window, or over as many as half a block holds.
    const bool sameVibratoNote = previous_.vibrato && previousNote_ == note;
    const bool bridged =
        !pitch.vibrato && sameVibratoNote &&
        (!bridging_ || pass.startSeconds - lastVibratoSeconds_ <= kBlockSeconds / 2.0 + 1e-6);
    const bool goesOn = (pitch.vibrato || bridged) && sameVibratoNote;
    // The extremes in cents from the note, to meet those of the previous pass.
    const double fromNote = CentsBetween(noteHz, notes.NoteFrequency(note));
    BlockPitch heard = pitch;
    heard.highestCents += fromNote;
    heard.lowestCents += fromNote;
    if (!goesOn) {
        turns_.Forget();
        centre_.Forget();
        earlierCount_ = 0;
        hasCentre_ = false;
    }
    if (pitch.vibrato) {
        turns_.Add(pass.startSeconds, std::span(pitch.turns).first(pitch.turnCount));
        reading.vibratoWidthCents = pitch.widthCents;
        reading.vibratoRateHz = pitch.rateHz;
        if (goesOn && earlierCount_ > 0) {
            const Earlier& met = EarlierPass(pass.startSeconds);
            reading.vibratoWidthCents =
                std::max(pitch.widthCents, (std::max(heard.highestCents, met.highestCents) -
                                            std::min(heard.lowestCents, met.lowestCents)) /
                                               2.0);
            if (met.rateHz > 0.0)
                reading.vibratoRateHz =
                    pitch.rateHz > 0.0 ? 0.5 * (pitch.rateHz + met.rateHz) : met.rateHz;
        }
        lastVibratoSeconds_ = pass.startSeconds;
    } else if (bridged) {
        reading.vibratoWidthCents = shownWidthCents_;
        reading.vibratoRateHz = shownRateHz_;
    }
    if (pitch.vibrato || bridged) {
        centre_.Add(pass.startSeconds, track_.KeptSeconds(), track_.KeptCents(), fromNote);
        // Once the note has shown two turning points, their spacing is the better measure.
        if (const double rate = turns_.RateHz();
            rate >= kLowestVibratoHz && rate <= kHighestVibratoHz)
            reading.vibratoRateHz = rate;
        MeasureCentre(reading);
        // Windows closer together than half a block see the jitter of a bow's swing more
        // often: a centre withheld for cycles that disagree in one of them is the one just
        // measured, for the rest of that half block.
        if (reading.hasVibratoCentre) {
            hasCentre_ = true;
            centreCents_ = reading.vibratoCentreCents;
            centreSeconds_ = pass.startSeconds;
        } else if (hasCentre_ && pass.startSeconds - centreSeconds_ < kBlockSeconds / 2.0 - 1e-6) {
            reading.hasVibratoCentre = true;
            reading.vibratoCentreCents = centreCents_;
        }
        shownWidthCents_ = reading.vibratoWidthCents;
        shownRateHz_ = reading.vibratoRateHz;
    }
    bridging_ = bridged;
    // A bridged window's own frames have no extremes to meet: the last vibrato window's stay.
    if (!bridged) {
        previous_ = heard;
        if (pitch.vibrato) {
            if (earlierCount_ == kEarlierKept) {
                std::shift_left(earlier_.begin(), earlier_.end(), 1);
                --earlierCount_;
            }
            earlier_[earlierCount_++] = {pass.startSeconds, pitch.rateHz, heard.highestCents,
                                         heard.lowestCents};
        } else {
            earlierCount_ = 0;
        }
    }
    previousNote_ = note;
    reading.deviationCents = CentsBetween(hz, notes.NoteFrequency(note));
    previousHz_ = hz;
    return hz;
}

void PrecisionEstimator::KeepFrames(double noteHz, PitchReading& reading) const {
    const std::span<const double> seconds = track_.KeptSeconds(), cents = track_.KeptCents();
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const double fromStart = seconds[i] * kSampleRate + kBlockSamples / 2.0;
        const long m = std::lround((fromStart - kPitchFrameCentre) / kPitchFrameHop);
        if (m >= 0 && m < static_cast<long>(kPitchFrames))
            reading.frameHz[static_cast<std::size_t>(m)] = noteHz * std::exp2(cents[i] / 1200.0);
    }
}

const PrecisionEstimator::Earlier& PrecisionEstimator::EarlierPass(double startSeconds) const {
    for (int i = earlierCount_ - 1; i > 0; --i) {
        if (earlier_[i].startSeconds <= startSeconds - kBlockSeconds / 2.0 + 1e-6)
            return earlier_[i];
    }
    return earlier_[0];
}

void PrecisionEstimator::Forget(PitchReading& reading) {
    reading.hasPitch = false;
    previousHz_ = 0.0;
    previous_ = {};
    earlierCount_ = 0;
    hasCentre_ = false;
    bridging_ = false;
    turns_.Forget();
    centre_.Forget();
}

void PrecisionEstimator::MeasureCentre(PitchReading& reading) const {
    // The last cycle from top to top and the one from bottom to bottom: each turning point is
    // placed to a few milliseconds, and two cycles half a cycle apart halve what that costs.
    // A real bow's swing is irregular: a turning point missed or found in the jitter makes a
    // "cycle" of the wrong length, and the two cycles then disagree; the centre is given only
    // when both last about as long as the rate says and agree.
    const double rate = turns_.RateHz();
    if (rate < kLowestVibratoHz || rate > kHighestVibratoHz)
        return;
    std::array<double, 2> centres{};
    for (const bool top : {true, false}) {
        double from = 0.0, to = 0.0;
        if (!turns_.LastCycle(top, from, to) ||
            std::abs((to - from) * rate - 1.0) > kCycleLengthSlack)
            return;
        const std::optional<double> centre = centre_.MeanCents(from, to);
        if (!centre)
            return;
        centres[top ? 0 : 1] = *centre;
    }
    if (std::abs(centres[0] - centres[1]) > kCyclesAgreeCents)
        return;
    reading.hasVibratoCentre = true;
    reading.vibratoCentreCents = 0.5 * (centres[0] + centres[1]);
}

}  // namespace tonvara
