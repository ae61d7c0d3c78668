#include "audio/two_block_player.h"

#include <utility>

namespace tonvara {

TwoBlockPlayer::TwoBlockPlayer(AudioDeviceFactory& devices, MessageSink& messages,
                               NoticeExecutor post, Refill refill)
    : devices_(devices), messages_(messages), post_(std::move(post)), refill_(std::move(refill)) {
    for (int i = 0; i < 2; ++i) {
        deviceBuffers_[i].data = reinterpret_cast<std::uint8_t*>(blocks_[i].data());
        deviceBuffers_[i].length = sizeof(blocks_[i]);
    }
}

void TwoBlockPlayer::Play() {
    if (playing_ || !OpenDevice(true))
        return;
    playing_ = true;
    StartStreaming();
}

void TwoBlockPlayer::KeepConnected() {
    if (!playing_ || (device_->IsOpen() && !device_->Lost()))
        return;
    // The loss itself has been reported once already, by the device.
    device_->Close();
    if (OpenDevice(false))
        StartStreaming();
}

bool TwoBlockPlayer::OpenDevice(bool reportRefusal) {
    auto device = devices_.CreateOutput();
    // Which buffer came back does not matter: the first played one is refilled, as a notice may
    // arrive after its buffer has been queued again.
    const AudioStatus status =
        device->Open(kAnalysisFormat, post_, [this](AudioBuffer&) { OnPlayed(); });
    if (!status.ok()) {
        const bool away = status.code == DeviceError::NoServer;
        if (reportRefusal && !(away && serverAway_))
            messages_.Error(FormatDeviceError(status));
        serverAway_ = away;
        return false;
    }
    serverAway_ = false;
    device_ = std::move(device);
    return true;
}

void TwoBlockPlayer::StartStreaming() {
    // An empty or one-block recording has already stopped the player here.
    if (!Fill(0) || !Fill(1))
        return;
    // Write errors are not acted on: a broken stream simply stops sending notices.
    device_->Write(deviceBuffers_[0]);
    device_->Write(deviceBuffers_[1]);
}

void TwoBlockPlayer::Stop() {
    if (!playing_)
        return;
    playing_ = false;
    device_->Reset();
    device_->Close();
}

bool TwoBlockPlayer::Fill(int i) {
    if (refill_(i, blocks_[i]))
        return true;
    // Stopping resets the device, which also discards the other block, still queued.
    Stop();
    return false;
}

void TwoBlockPlayer::OnPlayed() {
    if (!playing_)
        return;
    for (int i = 0; i < 2; ++i) {
        if (deviceBuffers_[i].IsDone()) {
            if (Fill(i))
                device_->Write(deviceBuffers_[i]);
            return;
        }
    }
}

}  // namespace tonvara
