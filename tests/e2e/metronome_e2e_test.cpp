// Runs against the private sound server of scripts/with-pulse: the metronome plays into the
// sink through the real device while parec records the sink's monitor. The recording is checked
// with an onset detector of its own: beat spacing, accents, a tempo change and the samples
// themselves.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "metronome/click_sound.h"
#include "metronome/metronome_engine.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/monitor_recorder.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

constexpr double kRate = 44100.0;
constexpr int kOneMs = 44;

// The server's output, counting what the owner queued.
class CountingOutput final : public AudioOutput {
  public:
    explicit CountingOutput(std::unique_ptr<AudioOutput> device) : device_(std::move(device)) {}
    AudioStatus Open(const DeviceFormat& format, NoticeExecutor post,
                     BufferNotice onPlayed) override {
        return device_->Open(format, std::move(post), std::move(onPlayed));
    }
    bool IsOpen() const override { return device_->IsOpen(); }
    AudioStatus Write(AudioBuffer& buffer) override {
        written_ += buffer.length / 2;
        return device_->Write(buffer);
    }
    AudioStatus Pause() override { return device_->Pause(); }
    AudioStatus Restart() override { return device_->Restart(); }
    void Reset() override { device_->Reset(); }
    void Close() override { device_->Close(); }
    std::uint64_t BytesPlayed() const override { return device_->BytesPlayed(); }

    // Samples queued since the open.
    std::uint64_t Written() const { return written_; }

  private:
    std::unique_ptr<AudioOutput> device_;
    std::uint64_t written_ = 0;
};

class CountingDevices final : public AudioDeviceFactory {
  public:
    explicit CountingDevices(MessageSink& messages) : server_(messages) {}
    std::unique_ptr<AudioInput> CreateSourceInput(const std::string& sourceName) override {
        return server_.CreateSourceInput(sourceName);
    }
    std::unique_ptr<AudioOutput> CreateOutput() override {
        auto output = std::make_unique<CountingOutput>(server_.CreateOutput());
        last = output.get();
        return output;
    }
    std::unique_ptr<CaptureMixer> CreateMixer() override { return server_.CreateMixer(); }
    CountingOutput* last = nullptr;

  private:
    PulseAudioDevices server_;
};

struct Onset {
    std::size_t at;  // first sample at a quarter of the click's peak or more
    int peak;
};

// Clicks are scaled copies of one sound, so the sample where each first reaches a quarter of its
// own peak sits at the same place in every click, loud or soft.
std::vector<Onset> FindOnsets(const Samples& x, std::size_t from, std::size_t to) {
    constexpr int kTrigger = 1000;      // above silence, below the softest click's 3276
    constexpr std::size_t kGap = 4410;  // clicks are at least 200 ms apart
    std::vector<Onset> onsets;
    to = std::min(to, x.size());
    for (std::size_t i = from; i < to; ++i) {
        if (std::abs(int{x[i]}) < kTrigger) {
            continue;
        }
        const std::size_t begin = i > std::size_t(kClickSamples) ? i - kClickSamples : 0;
        const std::size_t end = std::min(x.size(), i + kClickSamples);
        int peak = 0;
        for (std::size_t j = i; j < end; ++j) {
            peak = std::max(peak, std::abs(int{x[j]}));
        }
        std::size_t at = begin;
        while (std::abs(int{x[at]}) * 4 < peak) {
            ++at;
        }
        onsets.push_back({at, peak});
        i += kGap;
    }
    return onsets;
}

// Runs the device notices as they come for `span`.
void RunFor(NoticeQueue& loop, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        loop.RunOne(20ms);
    }
}

// Index of the first sample where x[offset + i] differs from the loop played round from
// `loopStart`, for i in [from, to); -1 if none does.
long FirstDifference(const Samples& x, std::size_t offset, const Samples& loop,
                     std::size_t loopStart, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (x.at(offset + i) != loop[(loopStart + i - from) % loop.size()]) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

TEST(MetronomeOnTheServer, KeepsTimeAcrossTheLoopsEndAndFollowsATempoChange) {
    char pattern[] = "/tmp/tonvara-metronome-e2e-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    test::RecordedMessages messages;
    CountingDevices devices(messages);
    NoticeQueue loop;
    MetronomeOptions options{120, 3};
    MetronomeEngine engine(devices, messages, options);
    engine.Init(loop.Executor());
    const Samples loop120(engine.Loop().begin(), engine.Loop().end());

    test::MonitorRecorder recorder(dir / "monitor.raw");
    ASSERT_TRUE(recorder.Started());
    std::this_thread::sleep_for(500ms);
    engine.Start();
    ASSERT_TRUE(engine.IsPlaying()) << (messages.errors.empty() ? "" : messages.errors[0]);
    // Past the 12-second loop's end, so its wrap is heard before the change.
    RunFor(loop, 12300ms);
    const std::size_t heardAtChange = devices.last->BytesPlayed() / 2;
    const std::size_t newLoopFrom = devices.last->Written();
    options.tempo = 90;
    engine.Rebuild();
    const std::size_t newLoopStart = engine.ReadPosition();
    const Samples loop90(engine.Loop().begin(), engine.Loop().end());
    RunFor(loop, 2200ms);
    // Less a margin for the server's estimate of what reached the sink.
    const std::size_t heardAtStop = devices.last->BytesPlayed() / 2 - 4410;
    engine.Stop();
    loop.RunPending();
    std::this_thread::sleep_for(300ms);
    recorder.Stop();

    const Samples recorded = test::ReadRawSamples(dir / "monitor.raw");
    std::filesystem::remove_all(dir);
    ASSERT_GT(recorded.size(), std::size_t(15 * kRate));

    // The two are aligned on the second beat, the first soft click, and compared from the first
    // sample on.
    const auto isSoft = [](const Onset& o) { return o.peak < 5000; };
    const auto loopBeats = FindOnsets(loop120, 0, loop120.size());
    const auto heard = FindOnsets(recorded, 0, recorded.size());
    ASSERT_GE(loopBeats.size(), 2u);
    ASSERT_TRUE(isSoft(loopBeats[1]));
    const auto secondBeat = std::find_if(heard.begin(), heard.end(), isSoft);
    ASSERT_NE(secondBeat, heard.end());
    ASSERT_GE(secondBeat->at, loopBeats[1].at);
    const std::size_t offset = secondBeat->at - loopBeats[1].at;
    ASSERT_LE(offset + heardAtStop, recorded.size());
    std::cout << "stream starts at recorded sample " << offset << "; tempo change queued at "
              << newLoopFrom << ", " << (newLoopFrom - heardAtChange) * 1000 / kRate
              << " ms after the change\n";

    // Sample for sample the loop, round its end, then the rebuilt loop from where the read
    // position was: no gap and no click at any buffer boundary.
    EXPECT_EQ(FirstDifference(recorded, offset, loop120, 0, 0, newLoopFrom), -1);
    EXPECT_EQ(FirstDifference(recorded, offset, loop90, newLoopStart, newLoopFrom, heardAtStop),
              -1);

    // Beats 500.0 ms apart to the millisecond, from the second to the last before the change,
    // with no drift across the loop's wrap at 12 seconds, accented 1.0 / 0.1 / 0.3 / 0.1 (the
    // loudest click peaks at full scale).
    const auto beats = FindOnsets(recorded, offset + 20000, offset + newLoopFrom);
    ASSERT_GE(beats.size(), 25u);
    const double accents[] = {1.0, 0.1, 0.3, 0.1};
    for (std::size_t k = 0; k < beats.size(); ++k) {
        const std::size_t beat = k + 1;
        const long drift = long(beats[k].at) - long(beats[0].at) - long(k * 22050);
        EXPECT_LE(std::abs(drift), kOneMs) << "beat " << beat;
        EXPECT_NEAR(beats[k].peak / 32768.0, accents[beat % 4], 0.005) << "beat " << beat;
    }

    // The change is under way within a second, and from then on the beats are 666.7 ms apart.
    EXPECT_LT(double(newLoopFrom - heardAtChange) / kRate, 1.0);
    auto after = FindOnsets(recorded, offset + newLoopFrom, offset + heardAtStop);
    // A click cut by the change reaches its quarter peak at once (a whole one only after about
    // 80 samples) and does not count.
    std::erase_if(after, [&](const Onset& o) { return o.at < offset + newLoopFrom + 64; });
    ASSERT_GE(after.size(), 2u);
    for (std::size_t k = 1; k < after.size(); ++k) {
        EXPECT_NEAR(double(after[k].at - after[k - 1].at), 29400.0, kOneMs) << "beat " << k;
    }
}

// Where each click starts: the first sample that is not silence after at least 100 ms of it.
// The sink is silent between clicks to the last bit, so a whole click starts at its own first
// sample and a cut one at the first sample left of it.
std::vector<std::size_t> ClickStarts(const Samples& x) {
    constexpr std::size_t kQuiet = 4410;
    std::vector<std::size_t> starts;
    std::size_t silent = kQuiet;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == 0) {
            ++silent;
            continue;
        }
        if (silent >= kQuiet) {
            starts.push_back(i);
        }
        silent = 0;
    }
    return starts;
}

TEST(MetronomeOnTheServer, FirstClickAfterStartIsWhole) {
    char pattern[] = "/tmp/tonvara-metronome-e2e-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    test::RecordedMessages messages;
    PulseAudioDevices devices(messages);
    NoticeQueue loop;
    // Every beat of the one-beat meter at full strength: all clicks are the same samples.
    MetronomeOptions options{120, 0};
    MetronomeEngine engine(devices, messages, options);
    engine.Init(loop.Executor());

    // A few starts in a row: whether the head is lost depends on where the sink is in its
    // cycle when the stream joins it.
    test::MonitorRecorder recorder(dir / "monitor.raw");
    ASSERT_TRUE(recorder.Started());
    std::this_thread::sleep_for(500ms);
    constexpr int kStarts = 4;
    for (int k = 0; k < kStarts; ++k) {
        engine.Start();
        ASSERT_TRUE(engine.IsPlaying()) << (messages.errors.empty() ? "" : messages.errors[0]);
        RunFor(loop, 1200ms);
        engine.Stop();
        loop.RunPending();
        std::this_thread::sleep_for(400ms);
    }
    // An idle monitor delivers late: the last clicks may still be on their way.
    std::this_thread::sleep_for(1500ms);
    recorder.Stop();
    const Samples recorded = test::ReadRawSamples(dir / "monitor.raw");
    std::filesystem::remove_all(dir);

    // Each start plays three clicks, 500 ms apart: the first is compared with the second.
    const auto starts = ClickStarts(recorded);
    ASSERT_EQ(starts.size(), std::size_t(3 * kStarts));
    for (int k = 0; k < kStarts; ++k) {
        const std::size_t first = starts[3 * k];
        const std::size_t later = starts[3 * k + 1];
        ASSERT_LE(later + kClickSamples, recorded.size());
        int worst = 0;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < std::size_t(kClickSamples); ++i) {
            const int d = std::abs(int{recorded[first + i]} - int{recorded[later + i]});
            if (d > worst) {
                worst = d;
                worstAt = i;
            }
        }
        EXPECT_LE(worst, 1) << "start " << k << ": the first click begins " << recorded[first]
                            << ", ..., and differs by " << worst << " at sample " << worstAt;
        EXPECT_EQ(recorded[first], kClickSound[0]) << "start " << k;
    }
}

}  // namespace
}  // namespace tonvara
