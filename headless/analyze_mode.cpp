/*
 * Turns a sound file into a table of pitch readings, one line per analysed window, and an exit
 * status. The input is prepared first: the reference A4 is checked, the profile resolved and the
 * file opened, and a failure there ends the run before the table header is written. The samples
 * are then pulled through AnalyseEveryHop, which hands each reading to a listener that adjusts the
 * cents and writes the line. How the stream ended can be asked only after that walk, and it
 * decides the exit status together with the state of the output stream.
 */
#include "headless/analyze_mode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <optional>

#include "analysis/block_analysis.h"
#include "headless/analysis_tsv.h"
#include "headless/hop_walk.h"
#include "music/degree_reference.h"
#include "music/drone_note.h"
#include "music/scala_scale.h"
#include "platform/terminal_text.h"
#include "player/audio_file_loader.h"

namespace tonvara {

namespace {

bool EndsWithScl(const std::string& name) {
    // The size is unsigned, so subtracting 4 from a shorter name would wrap round to a huge offset
    // and substr would throw.
    if (name.size() < 4) {
        return false;
    }
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) {
        // tolower is undefined for negative values, which bytes above 127 become where char is
        // signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return end == ".scl";
}

}  // namespace

// Built-in names are tried before the suffix, so only a name that Named does not know can reach
// the Scala reader.
std::optional<IntonationProfile> ChosenProfile(const std::string& name, std::ostream& err) {
    if (name.empty()) {
        return IntonationProfile();
    }
    if (auto named = IntonationProfile::Named(name)) {
        return named;
    }
    if (!EndsWithScl(name)) {
        err << "tonvara: unknown profile " << ForTerminal(name)
            << "; the profiles are equal, pythagorean, just and Scala files (.scl)\n";
        return std::nullopt;
    }
    std::string error;
    auto scale = ReadScalaProfile(name, error);
    if (!scale) {
        err << "tonvara: " << ForTerminal(name) << ": " << error << "\n";
    }
    return scale;
}

std::optional<AnalyzeInput> PrepareAnalyzeInput(const std::string& path, double a4,
                                                const std::string& profileName, std::ostream& err) {
    // NaN compares false with both bounds and would pass the range test alone, hence isfinite.
    if (!std::isfinite(a4) || a4 < kLowestFreqOfA4 || a4 > kHighestFreqOfA4) {
        err << "tonvara: the reference A4 must lie between 435 and 445 Hz.\n";
        return std::nullopt;
    }
    std::optional<IntonationProfile> profile = ChosenProfile(profileName, err);
    if (!profile) {
        return std::nullopt;
    }
    std::string error;
    std::unique_ptr<AnalysisSampleStream> sound = AnalysisSampleStream::Open(path, error);
    if (!sound) {
        err << "tonvara: " << ForTerminal(path) << ": " << error << "\n";
        return std::nullopt;
    }
    return AnalyzeInput{std::move(sound), std::move(*profile)};
}

// The returned function holds a reference, so the stream must outlive it.
PullSamples PullFrom(AnalysisSampleStream& sound) {
    return [&sound](std::span<std::int16_t> out) { return sound.Read(out); };
}

// Call it once the walk is over: AnalyseEveryHop stops at a pull of 0 samples whatever the cause,
// and Failure() tells a broken read from the end. A note alone is printed but still gives true.
bool TellHowTheSoundEnded(const std::string& path, const AnalysisSampleStream& sound,
                          std::ostream& err) {
    const std::string note = sound.Note();
    if (!note.empty())
        err << "tonvara: " << ForTerminal(path) << ": " << note << "\n";
    if (!sound.Failure().empty())
        err << "tonvara: " << ForTerminal(path) << ": " << sound.Failure() << "\n";
    return sound.Failure().empty();
}

double HeardDroneHz(std::optional<int> droneNote, double a4, const IntonationProfile& profile,
                    MusicKey key) {
    return droneNote ? DroneFrequencyOfNote({a4, key, profile}, *droneNote) : 0.0;
}

int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::ostream& out,
                   std::ostream& err, std::size_t hop, const AnalyzeIntonation& intonation,
                   std::optional<int> droneNote) {
    const std::optional<AnalyzeInput> input =
        PrepareAnalyzeInput(path, a4, intonation.profile, err);
    if (!input) {
        return 1;
    }
    const bool precision = mode == AnalysisMode::Precision;
    if (precision)
        WritePrecisionTsvHeader(out);
    else
        WriteTsvHeader(out);
    const DegreeReference reference(a4, intonation.key, input->profile);
    BlockAnalysis analysis(
        {.freqOfA4 = a4,
         .mode = mode,
         .droneHz = HeardDroneHz(droneNote, a4, input->profile, intonation.key)});
    // Each line goes out as soon as its window is analysed: a reading every sample of an hour
    // is tens of gigabytes, and a reader of the table sees it grow.
    const std::size_t lines =
        AnalyseEveryHop(PullFrom(*input->sound), precision ? hop : kBlockSamples, analysis,
                        [&](std::size_t line, std::uint64_t firstSample, PitchReading reading) {
                            // Readings arrive as deviations from equal temperament. Those without
                            // a pitch keep their values, as there is no note to measure from.
                            if (reading.hasPitch && !input->profile.IsEqual()) {
                                reading.deviationCents = reference.FromEqualDeviation(
                                    reading.deviationCents, reading.noteIndex);
                            }
                            if (precision)
                                WritePrecisionTsvLine(out, line, firstSample, reading);
                            else
                                WriteTsvLine(out, line, reading);
                        });
    // A table cut short by a failure, or empty, would look like a file in which nothing more
    // was heard.
    if (!TellHowTheSoundEnded(path, *input->sound, err))
        return 1;
    // A file this short is reported, but the status stays 0 if the header was written.
    if (lines == 0)
        err << "tonvara: " << ForTerminal(path) << ": shorter than one analysis block (0.186 s)\n";
    // Flushing before the test lets a write error still held in the buffer, such as a full disk,
    // reach the exit status.
    out.flush();
    return out ? 0 : 1;
}

int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::size_t hop,
                   const AnalyzeIntonation& intonation, std::optional<int> droneNote) {
    return RunAnalyzeMode(path, a4, mode, std::cout, std::cerr, hop, intonation, droneNote);
}

}  // namespace tonvara
