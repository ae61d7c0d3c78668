#include "platform/looped_capture_input.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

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
        return AudioStatus::Error(kAudioErrorFailed, "already open");
    }
    if (!(format == kAnalysisFormat)) {
        return AudioStatus::Error(kAudioErrorBadFormat);
    }
    if (!samples_ || samples_->empty()) {
        return AudioStatus::Error(kAudioErrorNoDevice, "the input file holds no samples");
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
        return AudioStatus::Error(kAudioErrorNotOpen);
    }
    std::lock_guard lock(mutex_);
    completion_.Queue(buffer);
    return queue_.Push(&buffer) ? AudioStatus::Ok() : AudioStatus::Error(kAudioErrorQueueFull);
}

void LoopedCaptureInput::Start() {
    if (!IsOpen()) {
        return;
    }
    std::lock_guard lock(mutex_);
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
    Reset();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    clock_.join();
}

void LoopedCaptureInput::Run() {
    std::unique_lock lock(mutex_);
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
        Deliver(static_cast<std::size_t>(due - delivered_));
        delivered_ = due;
    }
}

void LoopedCaptureInput::Deliver(std::size_t count) {
    const std::vector<std::int16_t>& samples = *samples_;
    while (count > 0 && !queue_.Empty()) {
        AudioBuffer& buffer = *queue_.At(0);
        const std::size_t room = (buffer.length - buffer.bytesRecorded) / sizeof(std::int16_t);
        const std::size_t n = std::min({count, room, samples.size() - position_});
        std::memcpy(buffer.data + buffer.bytesRecorded, samples.data() + position_,
                    n * sizeof(std::int16_t));
        buffer.bytesRecorded += n * sizeof(std::int16_t);
        position_ = (position_ + n) % samples.size();
        count -= n;
        if (buffer.length - buffer.bytesRecorded < sizeof(std::int16_t)) {
            queue_.Pop();
            completion_.Complete(buffer);
        }
    }
    // With no buffer queued the samples pass unheard, as they would from a microphone.
    position_ = (position_ + count) % samples.size();
}

}  // namespace tonvara
