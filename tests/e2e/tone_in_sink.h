#pragma once
// Test helper: plays a sine into the default sink on a thread of its own until destroyed, so
// the default source of the private test server hears it.

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>

#include "platform/audio_device.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"

namespace tonvara {

class ToneInSink {
  public:
    // Returns once the sink has been opened (or refused); after 10 s at most, not Opened().
    explicit ToneInSink(double hz) : hz_(hz), thread_([this] { Run(); }) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!attempted_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ToneInSink() {
        stop_ = true;
        thread_.join();
    }
    // False if the sink could not be opened.
    bool Opened() const { return opened_.load(); }

  private:
    void Fill(int i) { tone_.Fill(blocks_[i], hz_); }
    void Run() {
        test::RecordedMessages messages;
        NoticeQueue loop;
        std::array<AudioBuffer, 2> headers;
        auto output = PulseAudioDevices(messages).CreateOutput();
        const AudioStatus status =
            output->Open(kAnalysisFormat, loop.Executor(), [&](AudioBuffer& done) {
                Fill(&done == &headers[0] ? 0 : 1);
                output->Write(done);
            });
        opened_ = status.ok();
        if (status.ok()) {
            for (int i = 0; i < 2; ++i) {
                headers[i].data = reinterpret_cast<std::uint8_t*>(blocks_[i].data());
                headers[i].length = sizeof blocks_[i];
                Fill(i);
                output->Write(headers[i]);
            }
        }
        attempted_ = true;
        if (!status.ok()) {
            return;
        }
        while (!stop_) {
            loop.RunOne(std::chrono::milliseconds(20));
        }
        output->Close();
        loop.RunPending();  // notices of the reset; writes to the closed device are refused
    }

    double hz_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::atomic<bool> attempted_{false};
    std::array<std::array<std::int16_t, 8192>, 2> blocks_{};
    test::ToneStream tone_{test::Harmonics({12000.0})};
    std::thread thread_;
};

}  // namespace tonvara
