// The classic analysis's table is fixed to the byte: whatever is rebuilt around its pass, the
// same sound must print the same lines. The sound is made here (tones, a vibrato, a glide,
// silence and quiet noise, the paths of the classic estimator and its floor); its table's hash
// is the one the classic analysis has always printed for it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "headless/analyze_mode.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

// An erhu-like note of `seconds` whose fundamental at time t is hz(t).
template <typename Pitch>
void AppendNote(std::vector<std::int16_t>& samples, double seconds, Pitch hz) {
    const std::vector<std::int16_t> note = test::MovingTone(
        hz, [](double) { return 0.0; }, static_cast<std::size_t>(seconds * kSampleRate),
        test::Harmonics({3000, 9000, 4000, 2000, 1000}));
    samples.insert(samples.end(), note.begin(), note.end());
}

// Quiet noise from a fixed linear congruential sequence, the same on every machine.
void AppendNoise(std::vector<std::int16_t>& samples, double seconds, int amplitude) {
    std::uint32_t state = 12345;
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    for (std::size_t j = 0; j < count; ++j) {
        state = state * 1664525u + 1013904223u;
        samples.push_back(static_cast<std::int16_t>(static_cast<int>(state >> 16) % amplitude));
    }
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(ClassicOutput, TheTableOfAKnownSoundIsTheOneItAlwaysWas) {
    std::vector<std::int16_t> samples;
    AppendNoise(samples, 1.0, 300);
    AppendNote(samples, 1.5, [](double) { return 293.66; });
    samples.insert(samples.end(), kSampleRate / 2, 0);
    AppendNote(samples, 2.0, [](double t) {
        return 440.0 * std::exp2(30.0 * std::sin(2.0 * std::numbers::pi * 6.0 * t) / 1200.0);
    });
    AppendNote(samples, 2.0, [](double t) { return 196.0 * std::exp2(t); });
    AppendNoise(samples, 0.5, 2000);
    const std::string path = test::WriteFile(testing::TempDir() + "classic_output.wav",
                                             test::WavBytes()
                                                 .RiffHeader()
                                                 .Format(1, 1, kSampleRate, 16, 2)
                                                 .Data(test::Pcm16(samples))
                                                 .Done());

    struct Run {
        double a4;
        AnalyzeIntonation intonation;
        std::uint64_t hash;
    };
    for (const Run& run :
         {Run{440.0, {}, 852511747754009982ull}, Run{442.0, {}, 8902857742448171758ull},
          Run{440.0, {"just", MusicKey(2)}, 7487798727243350524ull}}) {
        std::ostringstream out, err;
        ASSERT_EQ(RunAnalyzeMode(path, run.a4, AnalysisMode::Classic, out, err, kBlockSamples,
                                 run.intonation),
                  0);
        EXPECT_EQ(Fnv1a(out.str()), run.hash) << run.a4 << " " << run.intonation.profile << "\n"
                                              << out.str();
    }
}

}  // namespace
}  // namespace tonvara
