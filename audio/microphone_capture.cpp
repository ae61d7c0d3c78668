#include "audio/microphone_capture.h"

#include <utility>

namespace tonvara {

MicrophoneCapture::MicrophoneCapture(AudioDeviceFactory& devices, MessageSink& messages,
                                     NoticeExecutor post, CaptureFragmentHandler onFragment)
    : devices_(devices),
      messages_(messages),
      onFragment_(std::move(onFragment)),
      post_(std::move(post)) {
    for (int i = 0; i < kCaptureFragments; ++i) {
        deviceBuffers_[i].data = reinterpret_cast<std::uint8_t*>(fragments_[i].data());
        deviceBuffers_[i].length = sizeof fragments_[i];
    }
}

MicrophoneCapture::~MicrophoneCapture() {
    CloseCapture();
}

void MicrophoneCapture::Init(std::function<void()> afterRequeue) {
    afterRequeue_ = std::move(afterRequeue);
    for (auto& fragment : fragments_) {
        fragment.fill(0);
    }
}

AudioStatus MicrophoneCapture::OpenCapture() {
    return Open(true);
}

AudioStatus MicrophoneCapture::Open(bool reportRefusal) {
    if (open_) {
        return AudioStatus::Ok();
    }
    AudioStatus status = OpenDevice(sourceName_);
    // A microphone unplugged since it was chosen, or a stored name the server refuses: the
    // player still wants to be heard.
    onDefaultInstead_ =
        (status.code == DeviceError::NoDevice || status.code == DeviceError::Invalid) &&
        !sourceName_.empty();
    if (onDefaultInstead_) {
        status = OpenDevice({});
    }
    if (!status.ok()) {
        device_.reset();
        if (reportRefusal) {
            messages_.Error(FormatDeviceError(status));
        }
        // No server yet: capture starts by itself once one appears, as after a restart.
        if (status.code == DeviceError::NoServer) {
            awaitingServer_ = true;
        }
        return status;
    }
    for (auto& buffer : deviceBuffers_) {
        device_->AddBuffer(buffer);
    }
    nextFragment_ = 0;
    bytesHanded_ = 0;
    device_->Start();
    open_ = true;
    if (onOpened_) {
        onOpened_(onDefaultInstead_ ? std::string() : sourceName_);
    }
    return status;
}

AudioStatus MicrophoneCapture::OpenDevice(const std::string& sourceName) {
    device_ = devices_.CreateSourceInput(sourceName);
    // Without a loop to run them on, notices are dropped and capture stops after one round.
    NoticeExecutor post = post_ ? post_ : [](std::function<void()>) {};
    return device_->Open(kAnalysisFormat, std::move(post), [this](AudioBuffer&) {
        RequeueCaptureFragments();
        if (afterRequeue_) {
            afterRequeue_();
        }
    });
}

AudioStatus MicrophoneCapture::ReopenCapture(std::string sourceName) {
    CloseCapture();
    sourceName_ = std::move(sourceName);
    return OpenCapture();
}

void MicrophoneCapture::RequeueCaptureFragments() {
    // Every filled fragment is taken whatever the notice was for: one notice may find several
    // done, and the next then finds none.
    while (open_ && deviceBuffers_[nextFragment_].IsDone()) {
        const int i = std::exchange(nextFragment_, (nextFragment_ + 1) % kCaptureFragments);
        const AudioInput* device = device_.get();
        bytesHanded_ += deviceBuffers_[i].bytesRecorded;
        onFragment_(fragments_[i], deviceBuffers_[i].followsGap);
        // A handler that closed or reopened capture has queued what the open needs.
        if (!open_ || device_.get() != device)
            return;
        device_->AddBuffer(deviceBuffers_[i]);
    }
}

std::uint64_t MicrophoneCapture::SamplesOnTheirWay() const {
    if (!open_) {
        return 0;
    }
    const std::uint64_t captured = device_->BytesCaptured();
    return captured > bytesHanded_ ? (captured - bytesHanded_) / sizeof(std::int16_t) : 0;
}

void MicrophoneCapture::CloseCapture() {
    awaitingServer_ = false;
    CloseDevice();
}

bool MicrophoneCapture::KeepConnected() {
    if (Lost()) {
        // The loss itself has been reported once already, by the device.
        CloseDevice();
        awaitingServer_ = true;
    }
    if (awaitingServer_ && Open(false).ok()) {
        awaitingServer_ = false;
    }
    return awaitingServer_;
}

void MicrophoneCapture::CloseDevice() {
    if (!open_) {
        return;
    }
    open_ = false;
    device_->Reset();
    device_->Close();
    // The device object stays until the next open: notices of the reset may still be on their
    // way, and they need nothing from it.
}

}  // namespace tonvara
