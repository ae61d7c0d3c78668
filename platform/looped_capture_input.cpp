/*
 * Feeds a fixed recording to the capture side as a microphone would, in real time and looped. Open
 * starts a thread that works out from the steady clock how many samples are due and copies them
 * into the queued buffers, which go back through the completion. The owner's calls and that thread
 * share the queue, the position and the flags under one mutex.
 */
#include "platform/looped_capture_input.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/capture_filler.h"

namespace tonvara {
namespace {

constexpr auto kStep = std::chrono::milliseconds(20);

}  // namespace

LoopedCaptureInput::LoopedCaptureInput(std::shared_ptr<const std::vector<std::int16_t>> samples)
    : samples_(std::move(samples)) {}

LoopedCaptureInput::~LoopedCaptureInput() {
    Close();
}

AudioStatus LoopedCaptureInput::Open(const DeviceFormat& format, NoticeExecutor post,
                                     BufferNotice onFilled) {
    if (IsOpen()) {
        return AudioStatus::Error(DeviceError::Failed, "already open");
    }
    if (!(format == kAnalysisFormat)) {
        return AudioStatus::Error(DeviceError::BadFormat);
    }
    // Deliver takes remainders by the sample count, so an empty recording must never reach the
    // thread.
    if (!samples_ || samples_->empty()) {
        return AudioStatus::Error(DeviceError::NoDevice, "the input file holds no samples");
    }
    {
        std::lock_guard lock(mutex_);
        completion_ = BufferCompletion(std::move(post), std::move(onFilled));
        position_ = 0;
        started_ = false;
        stopping_ = false;
    }
    clock_ = std::thread([this] { Run(); });
    return AudioStatus::Ok();
}

AudioStatus LoopedCaptureInput::AddBuffer(AudioBuffer& buffer) {
    if (!IsOpen()) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    std::lock_guard lock(mutex_);
    completion_.Queue(buffer);
    return queue_.Push(&buffer) ? AudioStatus::Ok() : AudioStatus::Error(DeviceError::QueueFull);
}

void LoopedCaptureInput::Start() {
    if (!IsOpen()) {
        return;
    }
    std::lock_guard lock(mutex_);
    // A repeated Start keeps the running clock. The start time and the delivered count are set
    // together, since the count is measured from that time.
    if (!started_) {
        started_ = true;
        delivered_ = 0;
        startedAt_ = std::chrono::steady_clock::now();
    }
}

void LoopedCaptureInput::Reset() {
    if (!IsOpen()) {
        return;
    }
    std::lock_guard lock(mutex_);
    started_ = false;
    while (!queue_.Empty()) {
        completion_.Complete(*queue_.Pop());
    }
}

void LoopedCaptureInput::Close() {
    if (!IsOpen()) {
        return;
    }
    // Clears started_ too, so the thread delivers nothing more before it ends.
    Reset();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined with the mutex released: Run must take it again to see stopping_ and return.
    clock_.join();
}

void LoopedCaptureInput::Run() {
    std::unique_lock lock(mutex_);
    // The wait gives up the mutex, letting the owner's calls in between steps.
    while (!wake_.wait_for(lock, kStep, [this] { return stopping_; })) {
        if (!started_) {
            continue;
        }
        // Count due samples from the start time, not per wake-up, so late wake-ups do not
        // slow the recording down.
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - startedAt_);
        const auto due = static_cast<std::uint64_t>(elapsed.count()) *
                         kAnalysisFormat.samplesPerSecond / 1000000;
        // At 44100 Hz, a wake-up at 20 ms delivers 882 samples; if the next comes at 50 ms, 2205
        // are due and 1323 follow.
        Deliver(static_cast<std::size_t>(due - delivered_));
        delivered_ = due;
    }
}

void LoopedCaptureInput::Deliver(std::size_t count) {
    const std::vector<std::int16_t>& samples = *samples_;
    constexpr std::size_t kSampleBytes = sizeof(std::int16_t);
    while (count > 0 && !queue_.Empty()) {
        // Up to the end of the recording at a time; the loop goes on from its start.
        const std::size_t n = std::min(count, samples.size() - position_);
        const std::size_t taken =
            FillCaptureBuffers(queue_, completion_,
                               reinterpret_cast<const std::uint8_t*>(samples.data() + position_),
                               n * kSampleBytes, kSampleBytes) /
            kSampleBytes;
        position_ = (position_ + taken) % samples.size();
        count -= taken;
    }
    // With no buffer queued the samples pass unheard, as they would from a microphone.
    if (count > 0)
        queue_.soundLost = true;
    // The position moves on regardless, keeping the recording in step with the clock.
    position_ = (position_ + count) % samples.size();
}

}  // namespace tonvara
