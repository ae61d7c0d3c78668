#pragma once
// Headless analysis of a WAV or MP3 file: the file brought to the analysis format and analysed
// block by block (AnalyseBlocks), one TSV line per block on stdout. Needs no display and no sound
// server.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_mode.h"
#include "analysis/analysis_sizes.h"
#include "headless/hop_walk.h"
#include "music/intonation_profile.h"
#include "music/key.h"
#include "player/analysis_sample_stream.h"

namespace tonvara {

// What the cents column measures against: the intonation profile given by name ("equal",
// "pythagorean", "just") or as a Scala file (".scl"), in a key. An empty profile is equal
// temperament, the classic table.
struct AnalyzeIntonation {
    std::string profile;
    MusicKey key;
};

// The profile the player named (equal when empty), or none after one line on `err`.
std::optional<IntonationProfile> ChosenProfile(const std::string& name, std::ostream& err);

// What an analysis of a file starts from: its samples and the profile measured against.
struct AnalyzeInput {
    std::unique_ptr<AnalysisSampleStream> sound;
    IntonationProfile profile;
};

// The file's sound piece by piece (headless/hop_walk.h).
PullSamples PullFrom(AnalysisSampleStream& sound);
// Says on `err` why the sound ended before the file did, and what the reader passed over; false
// for the first.
bool TellHowTheSoundEnded(const std::string& path, const AnalysisSampleStream& sound,
                          std::ostream& err);

// The fundamental of the drone heard in the file on `droneNote` (a note index), as the window's
// drone sounds it under the profile in the key; 0 without one.
double HeardDroneHz(std::optional<int> droneNote, double a4, const IntonationProfile& profile,
                    MusicKey key);

// Checks A4, resolves the profile and opens the file; none after one line on `err` when any of
// these fails.
std::optional<AnalyzeInput> PrepareAnalyzeInput(const std::string& path, double a4,
                                                const std::string& profileName, std::ostream& err);

// Prints "block\ttime\tf0_hz\tnote\tname\tcents" and one line per block to `out`; a file that
// cannot be read gets one line on `err`. Returns the process exit status (0 or 1).
// a4: reference frequency in Hz, kLowestFreqOfA4..kHighestFreqOfA4; mode: how the pitch is read.
// Under a profile the cents column is the deviation from the note's reference in that profile,
// every other column as without one. The precision analysis prints the vibrato's two columns too,
// and one line per window of 8192 samples starting every `hop` samples (each line's time is its
// window's start). droneNote: the note index of the program's drone heard in the file, taken
// out before the pitch is read, as in the window.
int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::ostream& out,
                   std::ostream& err, std::size_t hop = kBlockSamples,
                   const AnalyzeIntonation& intonation = {},
                   std::optional<int> droneNote = std::nullopt);
// The same on stdout and stderr.
int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode,
                   std::size_t hop = kBlockSamples, const AnalyzeIntonation& intonation = {},
                   std::optional<int> droneNote = std::nullopt);

}  // namespace tonvara
