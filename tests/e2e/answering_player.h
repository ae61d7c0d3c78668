#pragma once
// Test helper for the private sound server: a player who listens to one sink's monitor and
// answers every note heard there by playing the same note into another sink, off by a chosen
// number of cents, holding it until the next note is heard. Two threads of plain libpulse-simple
// streams, so the program's own device layer (and its choice of default devices) is left alone.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "analysis/window_analysis.h"
#include "music/note_table.h"
#include "tests/support/test_signals.h"

namespace tonvara::test {

class AnsweringPlayer {
  public:
    // Listens on `monitor` (a source) and plays into `sink`. Silence until a note is heard; the
    // n-th note heard is answered `offsetsCents[n]` off (in tune past the end of the list).
    AnsweringPlayer(std::string monitor, std::string sink, std::vector<double> offsetsCents = {})
        : monitor_(std::move(monitor)), sink_(std::move(sink)), offsets_(std::move(offsetsCents)) {
        player_ = std::thread([this] { Play(); });
        listener_ = std::thread([this] { Listen(); });
    }
    ~AnsweringPlayer() {
        stop_ = true;
        player_.join();
        listener_.join();
    }

    // The notes heard, in order, each once per time it began.
    std::vector<int> Heard() const {
        std::vector<int> heard;
        for (int i = 0; i < heardCount_.load(); ++i) {
            heard.push_back(heard_[i]);
        }
        return heard;
    }
    // Empty while both streams work; else what failed.
    std::string Error() const {
        const std::lock_guard lock(errorMutex_);
        return error_;
    }

  private:
    static constexpr pa_sample_spec kFormat{PA_SAMPLE_S16LE, 44100, 1};
    static constexpr std::size_t kChunk = 441;  // 10 ms
    static constexpr std::size_t kHop = 2048;   // one look at the monitor every 46 ms
    // Below this RMS the monitor is taken as silent.
    static constexpr double kSoundingRms = 1000.0;

    static pa_simple* Open(pa_stream_direction_t direction, const std::string& device,
                           std::uint32_t bufferBytes, int& error) {
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        attr.tlength =
            direction == PA_STREAM_PLAYBACK ? bufferBytes : static_cast<std::uint32_t>(-1);
        attr.fragsize =
            direction == PA_STREAM_RECORD ? bufferBytes : static_cast<std::uint32_t>(-1);
        return pa_simple_new(nullptr, "tonvara-test", direction, device.c_str(), "answering player",
                             &kFormat, nullptr, &attr, &error);
    }

    void Fail(const std::string& what, int error) {
        const std::lock_guard lock(errorMutex_);
        error_ = what + ": " + pa_strerror(error);
    }

    void Play() {
        int error = 0;
        pa_simple* stream = Open(PA_STREAM_PLAYBACK, sink_, 50 * 441 * 2 / 10, error);
        if (stream == nullptr) {
            Fail("play into " + sink_, error);
            return;
        }
        std::array<std::int16_t, kChunk> chunk{};
        ToneStream tone(Harmonics({12000.0}));
        while (!stop_) {
            tone.Fill(chunk, answerHz_.load());
            if (pa_simple_write(stream, chunk.data(), sizeof chunk, &error) < 0) {
                Fail("write to " + sink_, error);
                break;
            }
        }
        pa_simple_free(stream);
    }

    void Listen() {
        int error = 0;
        pa_simple* stream = Open(PA_STREAM_RECORD, monitor_, kHop * 2, error);
        if (stream == nullptr) {
            Fail("listen to " + monitor_, error);
            return;
        }
        const NoteTable notes;  // A4 = 440 Hz
        auto analysis = std::make_unique<WindowAnalysis>(AnalysisMode::Classic);
        std::vector<double> window(kBlockSamples, 0.0);
        std::array<std::int16_t, kHop> hop{};
        int candidate = -1;
        int current = -1;
        while (!stop_) {
            if (pa_simple_read(stream, hop.data(), sizeof hop, &error) < 0) {
                Fail("read from " + monitor_, error);
                break;
            }
            window.erase(window.begin(), window.begin() + kHop);
            double energy = 0.0;
            for (std::int16_t s : hop) {
                window.push_back(s);
            }
            for (double s : window) {
                energy += s * s;
            }
            if (std::sqrt(energy / kBlockSamples) < kSoundingRms) {
                candidate = -1;
                current = -1;  // the same note sounded again counts as a new one
                continue;
            }
            const int note =
                analysis
                    ->Analyse(std::span<const double, kBlockSamples>(window.data(), kBlockSamples),
                              0, notes)
                    .reading.noteIndex;
            // A note counts once two looks in a row agree, so the tone's onset is not taken.
            if (note == candidate && note != current && heardCount_ < kMaxHeard) {
                current = note;
                const int n = heardCount_;
                heard_[n] = note;
                ++heardCount_;
                const double offset = n < static_cast<int>(offsets_.size()) ? offsets_[n] : 0.0;
                answerHz_ = ShiftByCents(NoteTable().NoteFrequency(ClampNoteIndex(note)), offset);
            }
            candidate = note;
        }
        pa_simple_free(stream);
    }

    static constexpr int kMaxHeard = 64;
    std::string monitor_;
    std::string sink_;
    std::vector<double> offsets_;
    std::atomic<bool> stop_{false};
    std::atomic<double> answerHz_{0.0};
    std::array<int, kMaxHeard> heard_{};
    std::atomic<int> heardCount_{0};
    mutable std::mutex errorMutex_;
    std::string error_;
    std::thread player_;
    std::thread listener_;
};

}  // namespace tonvara::test
