// How long a new note takes from the sound server to the pass that first reads it within 5 cents
// and keeps reading it so: the private server plays steps between two notes into its sink from
// its sample cache, capture hears them through the default source, and each step is timed from
// the moment capture hands over the step's first sample, by the sink's own clock, to the
// delivery of that pass on the UI loop. Both analyses; the figures are printed, and the bounds
// are the README's: a new note on the meter within a quarter second.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <vector>

#include "analysis/analysis_pass.h"
#include "audio/audio_engine.h"
#include "audio/capture_recorder.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "setup/player_setup.h"
#include "tests/e2e/sample_in_sink.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kStepSeconds = 0.5;
constexpr int kSteps = 20;
constexpr double kLowHz = 293.665;   // D4
constexpr double kHighHz = 329.628;  // E4

// Every captured block, in the order intake numbers its samples.
class CaptureTap final : public CaptureRecorder {
  public:
    bool RecordingOn() const override { return true; }
    void AppendCaptureBlock(std::span<const std::int16_t, kBlockSamples> block) override {
        samples.insert(samples.end(), block.begin(), block.end());
    }
    std::vector<std::int16_t> samples;
};

// One reading as the UI loop got it: the last sample its window heard, and when it arrived.
struct Heard {
    std::uint64_t windowEnd = 0;
    double seconds = 0.0;  // on the test's clock
    PitchReading reading;
};

struct Figures {
    double median = 0.0;
    double worst = 0.0;
    int timed = 0;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Capture's clock against the test's: the arrival of a window's last sample, less its place in
// the sound, is least when nothing held the pass up. The least of each two seconds, fitted by a
// line, so the few hundred ppm by which the server's clock runs off ours do not add up.
struct ClockLine {
    double offset = 0.0;
    double drift = 0.0;  // seconds of offset per second of sound
    double At(double soundSeconds) const { return offset + drift * soundSeconds; }
};

ClockLine FitArrivals(const std::vector<Heard>& heard) {
    std::vector<std::pair<double, double>> lows;  // sound seconds, least offset
    for (const Heard& h : heard) {
        const double sound = static_cast<double>(h.windowEnd) / kSampleRate;
        const double offset = h.seconds - sound;
        const auto slot = static_cast<std::size_t>(sound / 2.0);
        if (lows.size() <= slot)
            lows.resize(slot + 1, {0.0, 1e300});
        if (offset < lows[slot].second)
            lows[slot] = {sound, offset};
    }
    std::erase_if(lows, [](const auto& low) { return low.second > 1e299; });
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : lows) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = static_cast<double>(lows.size());
    const double slope = n > 1 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0.0;
    return {(sy - slope * sx) / n, slope};
}

// Silence played into the sink at a low latency keeps its monitor in step with the sink's clock:
// idle, the monitor hands its sound over late and in bursts.
class SilenceInSink {
  public:
    SilenceInSink() {
        pacat_.setStandardInputFile(QStringLiteral("/dev/zero"));
        pacat_.start(QStringLiteral("pacat"),
                     {QStringLiteral("--latency-msec=20"), QStringLiteral("--format=s16le"),
                      QStringLiteral("--rate=44100"), QStringLiteral("--channels=1")});
    }
    ~SilenceInSink() {
        pacat_.kill();
        pacat_.waitForFinished(5000);
    }
    bool Started() { return pacat_.waitForStarted(5000); }

  private:
    QProcess pacat_;
};

Figures Measure(AnalysisMode mode) {
    SilenceInSink keepAwake;
    EXPECT_TRUE(keepAwake.Started());
    test::RecordedMessages messages;
    NoticeQueue loop;
    PulseAudioDevices devices(messages);
    PlayerSetup setup({.mode = mode});
    AudioEngine engine(devices, messages, loop.Executor(), setup);
    CaptureTap tap;
    engine.Intake().SetRecorder(&tap);
    const Clock::time_point start = Clock::now();
    std::vector<Heard> heard;
    const PassSubscription passes =
        engine.Analyzer().Passes().Subscribe([&](const AnalysisPass& p) {
            const double now = SecondsSince(start);
            if (mode == AnalysisMode::Precision) {
                for (const PrecisionReading& r : p.precisionReadings)
                    heard.push_back({r.firstSample + kBlockSamples, now, r.reading});
            } else {
                heard.push_back({p.firstSample + kBlockSamples, now, p.reading});
            }
        });
    engine.Start("no memory");
    auto pumpFor = [&loop](double seconds) {
        const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(seconds));
        while (Clock::now() < until)
            loop.RunOne(std::chrono::milliseconds(5));
    };
    // The idle sink's monitor is late at first.
    pumpFor(3.0);
    std::vector<test::PlayedNote> notes;
    for (int k = 0; k <= kSteps; ++k)
        notes.push_back({k % 2 == 0 ? kLowHz : kHighHz, kStepSeconds});
    const test::SampleInSink sound(notes);
    EXPECT_TRUE(sound.Play());
    pumpFor(sound.Seconds() + 1.0);
    engine.Stop();
    loop.RunPending();

    // The first sound sample: the notes start in sine phase, so the second one stands out.
    std::size_t first = 0;
    while (first < tap.samples.size() && std::abs(tap.samples[first]) < 200)
        ++first;
    EXPECT_LT(first, tap.samples.size()) << "nothing was heard";
    const std::uint64_t soundStart = first > 0 ? first - 1 : 0;
    const auto stepSamples = static_cast<std::uint64_t>(kStepSeconds * kSampleRate);
    const ClockLine clock = FitArrivals(heard);

    std::vector<double> latencies;
    for (int k = 1; k <= kSteps; ++k) {
        const std::uint64_t onset = soundStart + static_cast<std::uint64_t>(k) * stepSamples;
        const double target = k % 2 == 0 ? kLowHz : kHighHz;
        const double onsetSeconds = static_cast<double>(onset) / kSampleRate;
        const double handedOver = clock.At(onsetSeconds) + onsetSeconds;
        // The first reading of the new note within 5 cents that every later one of the step
        // keeps to.
        // NaN until a reading within 5 cents begins a run that lasts.
        double settled = std::numeric_limits<double>::quiet_NaN();
        for (const Heard& h : heard) {
            if (h.windowEnd <= onset || h.windowEnd > onset + stepSamples)
                continue;
            const bool within =
                h.reading.hasPitch && std::abs(CentsBetween(h.reading.Current(), target)) <= 5.0;
            if (!within)
                settled = std::numeric_limits<double>::quiet_NaN();
            else if (std::isnan(settled))
                settled = h.seconds - handedOver;
        }
        if (!std::isnan(settled))
            latencies.push_back(settled);
    }
    Figures figures;
    figures.timed = static_cast<int>(latencies.size());
    if (!latencies.empty()) {
        std::ranges::sort(latencies);
        figures.median = latencies[latencies.size() / 2];
        figures.worst = latencies.back();
    }
    std::printf("%s: %d of %d steps timed, median %.0f ms, worst %.0f ms (drift %+.0f ppm)\n",
                mode == AnalysisMode::Precision ? "precision" : "classic", figures.timed, kSteps,
                1000 * figures.median, 1000 * figures.worst, 1e6 * clock.drift);
    return figures;
}

TEST(BowToNeedle, ANewNoteIsReadWithinAQuarterSecond) {
    for (AnalysisMode mode : {AnalysisMode::Precision, AnalysisMode::Classic}) {
        SCOPED_TRACE(mode == AnalysisMode::Precision ? "precision" : "classic");
        const Figures figures = Measure(mode);
        // A step may be lost to a machine too loaded to feed the sink; most are timed.
        EXPECT_GE(figures.timed, kSteps * 3 / 4);
        EXPECT_LE(figures.median, 0.25);
    }
}

}  // namespace
}  // namespace tonvara
