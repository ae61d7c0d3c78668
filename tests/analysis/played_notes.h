#pragma once
// Generated recordings of erhu and zhonghu playing, for measuring the pitch analysis: a note
// with a chosen harmonic spectrum, detuning, vibrato, glide, level and noise, placed between
// stretches of silence or noise, and the pitch each analysis block should read.

#include <cstdint>
#include <vector>

#include "analysis/analysis_sizes.h"

namespace tonvara::test {

struct PlayedNote {
    double hz = 440.0;                 // pitch at the note's start (vibrato centre)
    std::vector<double> partials;      // relative amplitude of harmonic h at [h - 1]
    double strongest = 8000.0;         // amplitude of the strongest partial, sample units
    double vibratoHz = 0.0;            // rate
    double vibratoCents = 0.0;         // width either side of the centre
    double vibratoGrowth = 0.0;        // cents per second the width grows by
    double vibratoBend = 0.0;          // share of a second harmonic: a vibrato that is no sine
    double glideCentsPerSecond = 0.0;  // steady slide of the whole note
    double tremolo = 0.0;              // loudness swing in step with the vibrato, share of it
    double swell = 0.0;                // the bow's slow loudness swing (0.7 Hz), share of it
    double snrDb = 200.0;              // white noise against the note's power (200: none)
    double seconds = 3.0;
};

struct Recording {
    std::vector<std::int16_t> samples;
    // Per whole block of 8192 samples: the pitch it should read (the time-weighted mean of the
    // fundamental over the block), 0 where nothing is played, -1 where the block
    // straddles the note's start or end and may read either.
    std::vector<double> blockHz;
};

// `leadSeconds` of the background before the note and `tailSeconds` after it. The background
// is white noise of rms `backgroundRms` (0: digital silence); it goes on under the note too.
Recording Play(const PlayedNote& note, double leadSeconds, double tailSeconds, double backgroundRms,
               unsigned seed);

// Background only: no note at all.
Recording Background(double seconds, double backgroundRms, unsigned seed);

}  // namespace tonvara::test
