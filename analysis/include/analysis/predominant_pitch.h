#pragma once
// Whose pitch a pass reads when more than one source sounds: the player's, not the
// accompaniment's, and no pitch at all rather than a wrong one. The rule:
//
//  1. The partials are the peaks of the sine-windowed spectrum (WindowedMagnitude) from 40 Hz
//     to 8 kHz, down to 40 dB below the strongest.
//  2. Each of the 8 strongest partials divided by 1 to 8 is a candidate fundamental, and so is
//     the note read in the pass before.
//  3. A candidate's strength is the sum of its first ten harmonics (below 8 kHz), each what is
//     heard within 40 cents of its place (the energy there, as of one partial, so that a
//     vibrato's spread loses nothing), and each counted no higher than one and a half times the
//     stronger of its two neighbours, the fundamental than its one neighbour or half its own:
//     the spectrum of one source is smooth. A fundamental an octave or two below the player's
//     note, whose other harmonics are only an accompaniment's chord tones, so cannot take the
//     player's partials for its own.
//  4. The strongest candidate leads, the note read before counting half as much again, so a
//     note that goes on is not lost to a chord that changes under it (when that note fails (5),
//     a stronger new candidate, the next note, may lead). Where the candidate an octave below
//     the leader has odd harmonics of its own, as strong together as 40 % of the leader, it is
//     the note: the leader was its even harmonics alone, its fundamental and odd harmonics weak,
//     as low bowed notes and rooms leave them.
//  5. The leader must hold 75 % of the energy heard within a semitone of its harmonics (50 %
//     for the note that goes on or slides on, up to three semitones, from the one before; a new
//     note and the one before it, whose end the window still holds, 75 % together): otherwise no
//     source leads (a chord on its own, two notes as loud), and there is no reading.
//  6. A leader whose fundamental lies below the analysis's floor is no reading, never its
//     octave or twelfth above.
//  7. The note is where the top of its strongest harmonic lies, as a fundamental: a candidate
//     is where a partial or the note before was, and a slide moves on from either.
//
// Allocates only when built; runs on the analysis worker.

#include <array>
#include <optional>
#include <vector>

#include "analysis/pass_stages.h"

namespace tonvara {

class PredominantPitch {
  public:
    PredominantPitch();

    // The fundamental in Hz of the source that leads in the pass, when one does and it lies at
    // or above floorHz; previousHz: the fundamental read in the pass before, 0 for none.
    std::optional<double> Choose(TransformBins bins, double floorHz, double previousHz);

  private:
    static constexpr int kMostPartials = 256;
    static constexpr int kSeeds = 8;
    static constexpr int kHarmonics = 10;
    struct Partial {
        double hz;
        double magnitude;
    };
    struct Candidate {
        double hz = 0.0;
        int harmonics = 0;  // counted, those below 8 kHz
        // What is heard at each harmonic, one more than counted.
        std::array<double, kHarmonics + 1> magnitude{};
        double strength = 0.0;
    };

    void FindPartials(TransformBins bins);
    // The magnitude of what is heard within 40 cents of hz (and two bins), as of one partial.
    double BandMagnitude(double hz) const;
    // The candidate at hz, added and weighed unless it is there already; -1 below 40 Hz.
    int AddCandidate(double hz);
    // The candidate an octave below the leader when its odd harmonics are heard, else -1.
    int NoteBelow(int leader);
    // The leader's fundamental (or the note an octave below it), when it is above the floor
    // and holds its share of what is heard.
    std::optional<double> Leads(int leader, TransformBins bins, double floorHz, double previousHz);
    // Where the leader's strongest harmonic tops, as a fundamental.
    double Centre(const Candidate& lead, TransformBins bins) const;
    // The share of the energy heard that lies within a semitone of the harmonics of the leader
    // and of the note before (0 Hz: none).
    double ShareOfHeard(double leaderHz, double previousHz) const;

    std::vector<double> windowed_;     // the windowed magnitudes up to 8 kHz
    double heardEnergy_ = 0.0;         // their sum of squares from 40 Hz
    std::vector<double> energyBelow_;  // the sum of squares of those below each bin
    std::vector<Partial> partials_;    // in order of frequency
    std::vector<Candidate> candidates_;
};

}  // namespace tonvara
