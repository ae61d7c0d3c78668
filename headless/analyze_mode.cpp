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
#include "music/scala_scale.h"
#include "player/audio_file_loader.h"

namespace tonvara {

namespace {

bool EndsWithScl(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return end == ".scl";
}

}  // namespace

std::optional<IntonationProfile> ChosenProfile(const std::string& name, std::ostream& err) {
    if (name.empty()) {
        return IntonationProfile();
    }
    if (auto named = IntonationProfile::Named(name)) {
        return named;
    }
    if (!EndsWithScl(name)) {
        err << "tonvara: unknown profile " << name
            << "; the profiles are equal, pythagorean, just and Scala files (.scl)\n";
        return std::nullopt;
    }
    std::string error;
    auto scale = ReadScalaProfile(name, error);
    if (!scale) {
        err << "tonvara: " << name << ": " << error << "\n";
    }
    return scale;
}

std::optional<AnalyzeInput> PrepareAnalyzeInput(const std::string& path, double a4,
                                                const std::string& profileName, std::ostream& err) {
    if (!std::isfinite(a4) || a4 < kLowestFreqOfA4 || a4 > kHighestFreqOfA4) {
        err << "tonvara: the reference A4 must lie between 435 and 445 Hz.\n";
        return std::nullopt;
    }
    std::optional<IntonationProfile> profile = ChosenProfile(profileName, err);
    if (!profile) {
        return std::nullopt;
    }
    std::string error;
    std::string note;
    auto samples = ReadAudioFileAsAnalysisSamples(path, error, note);
    if (!samples) {
        err << "tonvara: " << path << ": " << error << "\n";
        return std::nullopt;
    }
    if (!note.empty())
        err << "tonvara: " << path << ": " << note << "\n";
    return AnalyzeInput{std::move(*samples), std::move(*profile)};
}

PullSamples PullFrom(std::span<const std::int16_t> samples) {
    return [samples](std::span<std::int16_t> out) mutable {
        const std::size_t n = std::min(out.size(), samples.size());
        std::copy_n(samples.begin(), n, out.begin());
        samples = samples.subspan(n);
        return n;
    };
}

int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::ostream& out,
                   std::ostream& err, std::size_t hop, const AnalyzeIntonation& intonation) {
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
    BlockAnalysis analysis({.freqOfA4 = a4, .mode = mode});
    // Each line goes out as soon as its window is analysed: a reading every sample of an hour
    // is tens of gigabytes, and a reader of the table sees it grow.
    const std::size_t lines =
        AnalyseEveryHop(PullFrom(input->samples), precision ? hop : kBlockSamples, analysis,
                        [&](std::size_t line, std::uint64_t firstSample, PitchReading reading) {
                            if (reading.hasPitch && !input->profile.IsEqual()) {
                                reading.deviationCents = reference.FromEqualDeviation(
                                    reading.deviationCents, reading.noteIndex);
                            }
                            if (precision)
                                WritePrecisionTsvLine(out, line, firstSample, reading);
                            else
                                WriteTsvLine(out, line, reading);
                        });
    // An empty table alone would look like a file in which nothing was heard.
    if (lines == 0)
        err << "tonvara: " << path << ": shorter than one analysis block (0.186 s)\n";
    out.flush();
    return out ? 0 : 1;
}

int RunAnalyzeMode(const std::string& path, double a4, AnalysisMode mode, std::size_t hop,
                   const AnalyzeIntonation& intonation) {
    return RunAnalyzeMode(path, a4, mode, std::cout, std::cerr, hop, intonation);
}

}  // namespace tonvara
