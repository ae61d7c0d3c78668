#include "platform/mic_volume.h"

#include <utility>

#include "platform/audio_device.h"

namespace tonvara {

CMicVolume::CMicVolume() : CMicVolume(AudioDevices().CreateMixer()) {}

CMicVolume::CMicVolume(std::unique_ptr<CaptureMixer> mixer) : mixer_(std::move(mixer)) {}

CMicVolume::~CMicVolume() = default;

bool CMicVolume::EnumerateCaptureMixers() {
    for (CaptureSource& source : mixer_->Sources()) {
        names_.push_back(std::move(source.description));
        ids_.push_back(source.id);
    }
    return true;
}

bool CMicVolume::ReadRecordingLevel() {
    level_ = 0;
    maximum_ = kFullRecordingLevel;
    const std::optional<std::uint32_t> volume = mixer_->Volume(current_);
    if (!volume) {
        return false;
    }
    level_ = *volume;
    return true;
}

bool CMicVolume::SetRecordingLevel(std::uint32_t value, std::uint32_t device) {
    level_ = 0;
    maximum_ = kFullRecordingLevel;
    return mixer_->SetVolume(device, value);
}

void CMicVolume::ApplyStartupLevel() {
    EnumerateCaptureMixers();
    for (const std::uint32_t id : ids_) {
        SetRecordingLevel(kStartupRecordingLevel, id);
    }
}

}  // namespace tonvara
