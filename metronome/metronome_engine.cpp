#include "metronome/metronome_engine.h"

#include <algorithm>
#include <new>
#include <utility>

#include "metronome/click_sound.h"
#include "metronome/meter_table.h"

namespace tonvara {

MetronomeEngine::MetronomeEngine(AudioDeviceFactory& devices, MessageSink& messages,
                                 MetronomeOptions& options)
    : devices_(devices), messages_(messages), options_(options) {
    for (int k = 0; k < 2; ++k) {
        deviceBuffers_[k].data = reinterpret_cast<std::uint8_t*>(buffers_[k].data());
        deviceBuffers_[k].length = sizeof(buffers_[k]);
    }
}

MetronomeEngine::~MetronomeEngine() {
    Stop();
}

void MetronomeEngine::Init(NoticeExecutor post) {
    post_ = std::move(post);
    if (!loop_) {
        // Without the memory there is no loop: Rebuild and Start then do nothing.
        loop_.reset(new (std::nothrow) std::int16_t[kLoopCapacity]);
    }
    Rebuild();
}

void MetronomeEngine::Rebuild() {
    if (!loop_) {
        return;
    }
    const LoopShape shape = LoopShapeFor(options_.tempo, options_.meter);
    options_.tempo = shape.tempo;
    options_.meter = shape.meter;
    const MeterRow& meter = kMeterTable[shape.meter];
    options_.volumePercent = std::clamp(options_.volumePercent, 0, kFullMetronomeVolume);
    // At full volume the gain is exactly 1, so the loop is the click as it always sounded.
    const double gain = options_.volumePercent / static_cast<double>(kFullMetronomeVolume);

    std::int16_t* beat = loop_.get();
    for (int bar = 0; bar < shape.bars; ++bar) {
        for (int i = 0; i < shape.beatsPerBar; ++i, beat += shape.samplesPerBeat) {
            const double accent = meter.accents[i] * gain;
            for (int j = 0; j < kClickSamples; ++j) {
                // A scaled click sample is truncated toward zero.
                beat[j] = static_cast<std::int16_t>(kClickSound[j] * accent);
            }
            std::fill(beat + kClickSamples, beat + shape.samplesPerBeat, std::int16_t{0});
        }
    }
    loopLength_ = shape.length;
    // Any position inside the loop can go on: a buffer that reaches the end wraps to the start.
    // Only a loop that shrank under the position starts over.
    if (readPosition_ >= loopLength_) {
        readPosition_ = 0;
    }
}

void MetronomeEngine::Start() {
    if (playing_ || !loop_) {
        return;
    }
    track_.reset();
    readPosition_ = 0;
    if (!OpenDevice(true)) {
        return;
    }
    playing_ = true;
    StartStreaming();
}

void MetronomeEngine::StartTrack(ClickTrack track) {
    if (!loop_) {
        return;
    }
    Stop();
    track_ = std::move(track);
    trackPosition_ = 0;
    if (!OpenDevice(true)) {
        track_.reset();
        return;
    }
    playing_ = true;
    StartStreaming();
}

std::int64_t MetronomeEngine::TrackPositionHeard() const {
    if (!PlaysTrack() || !device_->IsOpen()) {
        return -1;
    }
    const auto heard = static_cast<std::int64_t>(device_->BytesPlayed() / sizeof(std::int16_t));
    return heard > 0 ? trackDeviceStart_ + heard : -1;
}

void MetronomeEngine::KeepConnected() {
    if (!playing_ || (device_->IsOpen() && !device_->Lost())) {
        return;
    }
    // The loss itself has been reported once already, by the device.
    device_->Close();
    if (OpenDevice(false)) {
        StartStreaming();
    }
}

bool MetronomeEngine::OpenDevice(bool reportRefusal) {
    auto device = devices_.CreateOutput();
    NoticeExecutor post = post_ ? post_ : [](std::function<void()>) {};
    const AudioStatus status =
        device->Open(kAnalysisFormat, std::move(post),
                     [this, alive = std::weak_ptr<bool>(alive_)](AudioBuffer&) {
                         // Which buffer came back does not matter: the first done one is
                         // refilled, as a notice may arrive after its buffer was queued again.
                         if (alive.lock()) {
                             OnBufferDone();
                         }
                     });
    if (!status.ok()) {
        if (reportRefusal) {
            messages_.Error(FormatDeviceError(status));
        }
        return false;
    }
    device_ = std::move(device);
    return true;
}

void MetronomeEngine::StartStreaming() {
    // A reopened output goes on with the track where the last one's buffers ended.
    trackDeviceStart_ = trackPosition_;
    for (int k = 0; k < 2; ++k) {
        FillBuffer(k);
    }
    for (int k = 0; k < 2; ++k) {
        device_->Write(deviceBuffers_[k]);
    }
}

void MetronomeEngine::Stop() {
    if (!playing_) {
        return;
    }
    device_->Reset();
    device_->Close();
    playing_ = false;
    track_.reset();
}

void MetronomeEngine::OnBufferDone() {
    if (!playing_) {
        return;
    }
    for (int k = 0; k < 2; ++k) {
        if (deviceBuffers_[k].IsDone()) {
            FillBuffer(k);
            // A write refused by a broken stream is not acted on: the notices simply stop.
            device_->Write(deviceBuffers_[k]);
            return;
        }
    }
}

std::span<const std::int16_t> MetronomeEngine::Loop() const {
    if (!loop_) {
        return {};
    }
    return {loop_.get(), static_cast<std::size_t>(loopLength_)};
}

void MetronomeEngine::FillBuffer(int k) {
    if (track_) {
        track_->Render(trackPosition_, buffers_[k],
                       std::clamp(options_.volumePercent, 0, kFullMetronomeVolume) /
                           static_cast<double>(kFullMetronomeVolume));
        trackPosition_ += kMetronomeBufferSamples;
        return;
    }
    std::int16_t* out = buffers_[k].data();
    const std::int16_t* loop = loop_.get();
    const int tail = loopLength_ - readPosition_;
    if (tail > kMetronomeBufferSamples) {
        std::copy_n(loop + readPosition_, kMetronomeBufferSamples, out);
        readPosition_ += kMetronomeBufferSamples;
        return;
    }
    // The loop's end, then its start: the loop repeats without a seam.
    std::copy_n(loop + readPosition_, tail, out);
    std::copy_n(loop, kMetronomeBufferSamples - tail, out + tail);
    readPosition_ = kMetronomeBufferSamples - tail;
}

}  // namespace tonvara
