#include "analysis/predominant_pitch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/windowed_partial.h"

namespace tonvara {
namespace {

constexpr double kBinsPerHz = static_cast<double>(kTransformSize) / kSampleRate;
constexpr double kLowestHz = 40.0;      // below a double bass's E1
constexpr double kHighestHz = 8000.0;   // of the partials weighed
constexpr double kPartialShare = 0.01;  // of the strongest: 40 dB down
constexpr double kLeastPartial = 4.0;   // windowed magnitude, sample units
constexpr int kMostDivisor = 8;
constexpr double kMatch = 1.0234;     // 40 cents: a harmonic's partial lies this near its place
constexpr double kSameNote = 1.0146;  // 25 cents: two candidates are one
constexpr double kSemitone = 1.0595;  // the band of a harmonic, spread by a vibrato
constexpr double kSmooth = 1.5;       // a harmonic counts up to this times its stronger neighbour
constexpr double kLoneFundamental = 0.5;  // of a fundamental above its neighbour: a sine's share
constexpr double kGoesOn = 1.5;           // the note read before counts this much more
constexpr double kOwnHarmonics = 0.4;     // of the leader's strength: a note below it is heard
constexpr double kNewLeaderShare = 0.75;  // of all heard, a new note's harmonics hold
constexpr double kGoingOnShare = 0.5;     // a note that goes on
constexpr double kSlideStep = 1.1892;     // three semitones: as far as a slide moves in a pass

constexpr int kFirstBin = static_cast<int>(kLowestHz * kBinsPerHz);
// A partial's lobe in the sine window: two bins either side of its top, whose squares sum to
// about this many times the square of its top.
constexpr int kLobeBins = 2;
const double kLobeEnergy = 2.5;

bool Near(double a, double b, double ratio) {
    return a < b * ratio && b < a * ratio;
}

}  // namespace

PredominantPitch::PredominantPitch()
    : windowed_(static_cast<std::size_t>(kHighestHz * kBinsPerHz) + 2),
      energyBelow_(windowed_.size() + 1) {
    partials_.reserve(kMostPartials);
    // The divisions of the seeds, the note read before and two notes below the leader.
    candidates_.reserve(kSeeds * kMostDivisor + 3);
}

void PredominantPitch::FindPartials(TransformBins bins) {
    partials_.clear();
    const int first = static_cast<int>(kLowestHz * kBinsPerHz);
    const int last = static_cast<int>(windowed_.size()) - 2;
    double strongest = 0.0;
    WindowedMagnitudes(bins, first - 1, std::span(windowed_).subspan(first - 1, last - first + 3));
    for (int k = first - 1; k <= last + 1; ++k)
        strongest = std::max(strongest, windowed_[k]);
    double energy = 0.0;
    energyBelow_[first] = 0.0;
    for (int k = first; k <= last; ++k) {
        energy += windowed_[k] * windowed_[k];
        energyBelow_[k + 1] = energy;
    }
    heardEnergy_ = energy;
    const double least = std::max(kLeastPartial, kPartialShare * strongest);
    for (int k = first; k <= last && partials_.size() < kMostPartials; ++k) {
        const double here = windowed_[k];
        if (here < least || here <= windowed_[k - 1] || here < windowed_[k + 1])
            continue;
        // The log of the main lobe is close to a parabola near its top.
        const double a = std::log(std::max(windowed_[k - 1], 1e-9)), b = std::log(here),
                     c = std::log(std::max(windowed_[k + 1], 1e-9));
        const double curvature = a - 2.0 * b + c;
        const double offset = curvature < 0.0 ? 0.5 * (a - c) / curvature : 0.0;
        partials_.push_back({(k + offset) / kBinsPerHz, std::exp(b - 0.25 * (a - c) * offset)});
    }
}

double PredominantPitch::BandMagnitude(double hz) const {
    // A vibrato spreads a partial over neighbouring bins and lowers its top, never its energy.
    const int last = static_cast<int>(windowed_.size()) - 2;
    const int from = std::max(kFirstBin, std::min(static_cast<int>(hz / kMatch * kBinsPerHz),
                                                  static_cast<int>(hz * kBinsPerHz) - kLobeBins));
    const int to = std::min(last, std::max(static_cast<int>(hz * kMatch * kBinsPerHz),
                                           static_cast<int>(hz * kBinsPerHz) + kLobeBins));
    if (to < from)
        return 0.0;
    return std::sqrt((energyBelow_[to + 1] - energyBelow_[from]) / kLobeEnergy);
}

int PredominantPitch::AddCandidate(double hz) {
    if (hz < kLowestHz)
        return -1;
    for (int i = 0; i < static_cast<int>(candidates_.size()); ++i)
        if (Near(candidates_[i].hz, hz, kSameNote))
            return i;
    Candidate candidate{.hz = hz,
                        .harmonics = std::min(kHarmonics, static_cast<int>(kHighestHz / hz))};
    // One more than counted: the last counted one's upper neighbour.
    for (int h = 1; h <= candidate.harmonics + 1; ++h)
        candidate.magnitude[h - 1] = BandMagnitude(h * hz);
    // Each harmonic counts no more than its neighbours allow: one source's spectrum is smooth.
    const auto& a = candidate.magnitude;
    for (int h = 1; h <= candidate.harmonics; ++h) {
        const double allowed = h == 1 ? std::max(kSmooth * a[1], kLoneFundamental * a[0])
                                      : kSmooth * std::max(a[h - 2], a[h]);
        candidate.strength += std::min(a[h - 1], allowed);
    }
    candidates_.push_back(candidate);
    return static_cast<int>(candidates_.size()) - 1;
}

int PredominantPitch::NoteBelow(int leader) {
    const int below = AddCandidate(candidates_[leader].hz / 2.0);
    if (below < 0)
        return -1;
    const Candidate& c = candidates_[below];
    double odd = 0.0;
    for (int h = 1; h <= c.harmonics; h += 2)
        odd += c.magnitude[h - 1];
    return odd >= kOwnHarmonics * candidates_[leader].strength ? below : -1;
}

double PredominantPitch::Centre(const Candidate& lead, TransformBins bins) const {
    // The top of the leader's strongest harmonic, over the sine window's lobe: a candidate is
    // where a partial was, or the note read before, and a slide has moved on from either.
    int strongest = 1;
    for (int h = 2; h <= lead.harmonics; ++h)
        if (lead.magnitude[h - 1] > lead.magnitude[strongest - 1])
            strongest = h;
    const double bin = strongest * lead.hz * kBinsPerHz;
    const auto top = MeasurePartial(bins, static_cast<int>(std::lround(bin)),
                                    static_cast<int>(bin * (kMatch - 1.0)) + 1);
    return top ? top->bin / kBinsPerHz / strongest : lead.hz;
}

double PredominantPitch::ShareOfHeard(double leaderHz, double previousHz) const {
    // The bands of both notes' harmonics, merged so that no bin counts twice.
    const int first = static_cast<int>(kLowestHz * kBinsPerHz);
    const int last = static_cast<int>(windowed_.size()) - 2;
    std::array<std::pair<int, int>, 2 * kHarmonics> bands{};
    int count = 0;
    for (const double hz : {leaderHz, previousHz}) {
        for (int h = 1; hz > 0.0 && h <= kHarmonics && h * hz < kHighestHz; ++h)
            bands[count++] = {std::max(first, static_cast<int>(h * hz / kSemitone * kBinsPerHz)),
                              std::min(last, static_cast<int>(h * hz * kSemitone * kBinsPerHz))};
    }
    std::sort(bands.begin(), bands.begin() + count);
    double own = 0.0;
    int from = first;
    for (int b = 0; b < count; ++b) {
        for (int k = std::max(from, bands[b].first); k <= bands[b].second; ++k)
            own += windowed_[k] * windowed_[k];
        from = std::max(from, bands[b].second + 1);
    }
    return heardEnergy_ > 0.0 ? own / heardEnergy_ : 0.0;
}

std::optional<double> PredominantPitch::Choose(TransformBins bins, double floorHz,
                                               double previousHz) {
    FindPartials(bins);
    if (partials_.empty())
        return std::nullopt;

    // The strongest partials, strongest first.
    std::array<int, kSeeds> seeds{};
    int seedCount = 0;
    for (int i = 0; i < static_cast<int>(partials_.size()); ++i) {
        const double magnitude = partials_[i].magnitude;
        int at = 0;
        if (seedCount < kSeeds)
            at = seedCount++;
        else if (magnitude > partials_[seeds[kSeeds - 1]].magnitude)
            at = kSeeds - 1;
        else
            continue;
        for (; at > 0 && partials_[seeds[at - 1]].magnitude < magnitude; --at)
            seeds[at] = seeds[at - 1];
        seeds[at] = i;
    }
    candidates_.clear();
    if (previousHz > 0.0)
        AddCandidate(previousHz);
    for (int s = 0; s < seedCount; ++s)
        for (int d = 1; d <= kMostDivisor; ++d)
            AddCandidate(partials_[seeds[s]].hz / d);
    if (candidates_.empty())
        return std::nullopt;

    // The strongest candidate, the note read before counting more; and the strongest new one.
    int leader = 0, newcomer = -1;
    double best = 0.0;
    for (int i = 0; i < static_cast<int>(candidates_.size()); ++i) {
        const Candidate& c = candidates_[i];
        const bool goesOn = previousHz > 0.0 && Near(c.hz, previousHz, kSameNote);
        if ((goesOn ? kGoesOn * c.strength : c.strength) > best) {
            best = goesOn ? kGoesOn * c.strength : c.strength;
            leader = i;
        }
        if (!goesOn && (newcomer < 0 || c.strength > candidates_[newcomer].strength))
            newcomer = i;
    }
    if (const std::optional<double> hz = Leads(leader, bins, floorHz, previousHz))
        return hz;
    // The note before fading under a stronger new one, both in one window.
    if (newcomer >= 0 && newcomer != leader &&
        candidates_[newcomer].strength > candidates_[leader].strength)
        return Leads(newcomer, bins, floorHz, previousHz);
    return std::nullopt;
}

std::optional<double> PredominantPitch::Leads(int leader, TransformBins bins, double floorHz,
                                              double previousHz) {
    // The leader may be only the even harmonics of a note an octave below whose odd ones are
    // weak, as a room leaves some of them: when those are heard too, that note is the note.
    if (const int below = NoteBelow(leader); below >= 0)
        leader = below;
    const Candidate& lead = candidates_[leader];
    if (!(lead.strength > 0.0) || lead.hz < floorHz)
        return std::nullopt;
    // A note that goes on, or slides on from the one before, needs less; a new one following the
    // note before in one window counts the two together.
    const bool same = previousHz > 0.0 && Near(lead.hz, previousHz, kSemitone);
    const bool slides = previousHz > 0.0 && Near(lead.hz, previousHz, kSlideStep);
    const double share = ShareOfHeard(lead.hz, same ? 0.0 : previousHz);
    if (share < (slides ? kGoingOnShare : kNewLeaderShare))
        return std::nullopt;
    return Centre(lead, bins);
}

}  // namespace tonvara
