/*
 * Checks the virtual audio devices, which stand in for sound hardware: a test feeds samples to an
 * input or plays an output by hand while the code under test uses the ordinary device interface.
 * Completing a buffer takes two steps: its done flag is set at once, while its notice waits in a
 * NoticeQueue until the test runs the loop. The tests therefore look at flags first, then drain
 * the queue and compare the order of notices. The later tests cover injected open failures,
 * capture sources and their levels as seen through mixers, and the text of device errors.
 */
#include "platform/virtual_audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/notice_queue.h"

namespace tonvara {
namespace {

// Two owner buffers of `samples` 16-bit samples each, and a log of the notices in arrival order.
struct Owner {
    // The buffers point into the vectors' storage, so the blocks must not be resized afterwards.
    // Lengths are in bytes: 4 samples give 8.
    explicit Owner(std::size_t samples) {
        for (std::size_t i = 0; i < buffers.size(); ++i) {
            blocks[i].assign(samples, 0);
            buffers[i].data = reinterpret_cast<std::uint8_t*>(blocks[i].data());
            buffers[i].length = samples * sizeof(std::int16_t);
        }
    }
    // The handler holds a pointer to this Owner, so the Owner has to stay in place until the loop
    // has run the last notice.
    BufferNotice Notice() {
        return [this](AudioBuffer& b) { notices.push_back(&b == &buffers[0] ? 0 : 1); };
    }
    std::array<std::vector<std::int16_t>, 2> blocks;
    std::array<AudioBuffer, 2> buffers;
    std::vector<int> notices;
};

// Consecutive values make a lost, repeated or misplaced sample visible: Ramp(100, 4) is 100, 101,
// 102, 103.
std::vector<std::int16_t> Ramp(int from, int count) {
    std::vector<std::int16_t> v(count);
    for (int i = 0; i < count; ++i) {
        v[i] = static_cast<std::int16_t>(from + i);
    }
    return v;
}

TEST(VirtualAudioInput, FillsBuffersInQueueOrderAndNotifiesEachOnceOnTheOwnersLoop) {
    VirtualAudioDevices devices;
    NoticeQueue loop;
    Owner owner(4);
    auto input = devices.CreateInput();
    ASSERT_TRUE(input->Open(kAnalysisFormat, loop.Executor(), owner.Notice()).ok());
    input->AddBuffer(owner.buffers[0]);
    input->AddBuffer(owner.buffers[1]);

    auto* mic = devices.LastInput();
    // The refused samples are not kept for later either: the first block below begins with 100,
    // not 0.
    EXPECT_EQ(mic->Inject(Ramp(0, 3).data(), 3), 0u) << "nothing is captured before Start";
    input->Start();
    const auto signal = Ramp(100, 10);
    // Two buffers of 4 samples take 100 to 107; 108 and 109 find no buffer.
    EXPECT_EQ(mic->Inject(signal.data(), 10), 8u)
        << "two samples beyond the queued buffers are lost";

    // Done flags are set at completion; notices wait for the owner's loop.
    EXPECT_TRUE(owner.buffers[0].IsDone());
    EXPECT_TRUE(owner.buffers[1].IsDone());
    EXPECT_TRUE(owner.notices.empty());
    EXPECT_EQ(loop.RunPending(), 2u);
    EXPECT_EQ(owner.notices, (std::vector<int>{0, 1}));
    EXPECT_EQ(owner.blocks[0], Ramp(100, 4));
    EXPECT_EQ(owner.blocks[1], Ramp(104, 4));
    EXPECT_EQ(owner.buffers[1].bytesRecorded, 8u);

    // Requeuing clears the flag and fills again.
    input->AddBuffer(owner.buffers[0]);
    EXPECT_FALSE(owner.buffers[0].IsDone());
    EXPECT_EQ(owner.buffers[0].bytesRecorded, 0u);
}

TEST(VirtualAudioInput, ResetReturnsEveryQueuedBufferWithItsNoticeEvenAfterClose) {
    VirtualAudioDevices devices;
    NoticeQueue loop;
    Owner owner(4);
    auto input = devices.CreateInput();
    input->Open(kAnalysisFormat, loop.Executor(), owner.Notice());
    input->AddBuffer(owner.buffers[0]);
    input->AddBuffer(owner.buffers[1]);
    input->Start();
    const auto partial = Ramp(1, 2);
    // Two samples fill half of the first buffer, so the reset below meets one partly filled buffer
    // and one empty one.
    devices.LastInput()->Inject(partial.data(), 2);

    input->Reset();
    input->Close();
    input.reset();  // the notices must not need the device
    EXPECT_TRUE(owner.buffers[0].IsDone());
    EXPECT_TRUE(owner.buffers[1].IsDone());
    // The partial buffer keeps what it got, 2 samples of 2 bytes, and the untouched one reports 0.
    // Both are still handed back, in queue order.
    EXPECT_EQ(owner.buffers[0].bytesRecorded, 4u);
    EXPECT_EQ(owner.buffers[1].bytesRecorded, 0u);
    loop.RunPending();
    EXPECT_EQ(owner.notices, (std::vector<int>{0, 1}));
}

TEST(VirtualAudioOutput, PlaysInOrderCompletesWhenPlayedAndCountsBytesSinceReset) {
    VirtualAudioDevices devices;
    NoticeQueue loop;
    Owner owner(4);
    const auto first = Ramp(0, 4), second = Ramp(4, 4);
    std::copy(first.begin(), first.end(), owner.blocks[0].begin());
    std::copy(second.begin(), second.end(), owner.blocks[1].begin());
    auto output = devices.CreateOutput();
    ASSERT_TRUE(output->Open(kAnalysisFormat, loop.Executor(), owner.Notice()).ok());
    output->Write(owner.buffers[0]);
    output->Write(owner.buffers[1]);
    auto* speaker = devices.LastOutput();

    // Play counts bytes: 6 bytes are 3 of the first buffer's 4 samples, so that buffer is not
    // finished yet.
    EXPECT_EQ(speaker->Play(6), 6u);
    EXPECT_EQ(output->BytesPlayed(), 6u);
    EXPECT_FALSE(owner.buffers[0].IsDone()) << "done only once played to its end";
    output->Pause();
    // While paused, neither way of advancing the output makes progress, and the position is kept
    // for Restart.
    EXPECT_EQ(speaker->Play(100), 0u);
    EXPECT_FALSE(speaker->CompleteNext());
    output->Restart();
    // Plays the last 2 bytes of the first buffer and stops at its end, leaving the second one
    // queued.
    EXPECT_TRUE(speaker->CompleteNext());
    EXPECT_TRUE(owner.buffers[0].IsDone());
    EXPECT_FALSE(owner.buffers[1].IsDone());
    EXPECT_EQ(speaker->PlayedSamples(), Ramp(0, 4));

    output->Reset();
    EXPECT_EQ(output->BytesPlayed(), 0u);
    // Reset completes a buffer that was never played, so an owner waiting for its buffers gets
    // them all back. Done does not mean heard.
    EXPECT_TRUE(owner.buffers[1].IsDone());
    loop.RunPending();
    EXPECT_EQ(owner.notices, (std::vector<int>{0, 1}));
    EXPECT_EQ(speaker->PlayedSamples(), Ramp(0, 4)) << "the reset buffer was never heard";
}

TEST(VirtualAudioDevices, InjectedOpenFailuresAreConsumedOneOpenAtATime) {
    VirtualAudioDevices devices;
    // The failure is armed for one direction. The input's successful open in between must not use
    // it up.
    devices.FailNextOpen(DeviceDirection::kOutput, DeviceError::BadFormat);
    NoticeQueue loop;
    auto output = devices.CreateOutput();
    auto input = devices.CreateInput();
    EXPECT_TRUE(input->Open(kAnalysisFormat, loop.Executor(), {}).ok()) << "other direction";

    const AudioStatus failed = output->Open(kAnalysisFormat, loop.Executor(), {});
    EXPECT_EQ(failed.code, DeviceError::BadFormat);
    EXPECT_FALSE(output->IsOpen());
    AudioBuffer buffer;
    // After a failed open the device stays closed, and Write says so by its status instead of
    // taking the buffer.
    EXPECT_EQ(output->Write(buffer).code, DeviceError::NotOpen);
    // The injected failure was spent on the first attempt, so the same object now opens.
    EXPECT_TRUE(output->Open(kAnalysisFormat, loop.Executor(), {}).ok());
}

TEST(VirtualAudioDevices, ALevelIsSetOnTheSourceNamedOnly) {
    VirtualAudioDevices devices;
    const std::uint32_t builtIn = devices.AddCaptureSource("Built-in", 65535, "alsa_input.pci");
    const std::uint32_t usb = devices.AddCaptureSource("USB", 1000, "alsa_input.usb");
    const std::unique_ptr<CaptureMixer> mixer = devices.CreateMixer();
    // The source added first is the default one.
    EXPECT_EQ(mixer->DefaultSourceName(), "alsa_input.pci");
    EXPECT_TRUE(mixer->SetLevelOfSource("alsa_input.usb", 20000));
    EXPECT_EQ(mixer->DeviceNames(), (std::vector<std::string>{"Built-in", "USB"}));
    EXPECT_EQ(devices.CaptureSourceLevel(builtIn), 65535u);
    EXPECT_EQ(devices.CaptureSourceLevel(usb), 20000u);
    // An unknown name and an empty one are both refused rather than falling back to the default
    // source. Neither reaches the log of writes, which still holds one entry.
    EXPECT_FALSE(mixer->SetLevelOfSource("alsa_input.gone", 100));
    EXPECT_FALSE(mixer->SetLevelOfSource("", 100));
    EXPECT_EQ(devices.CaptureLevelWrites().size(), 1u);

    // Reading follows the current device; one the mixer cannot reach reads 0 of 65535.
    mixer->SetCurrentDevice(usb);
    EXPECT_TRUE(mixer->ReadRecordingLevel());
    EXPECT_EQ(mixer->Level(), 20000u);
    // Relies on 7 being an id that neither AddCaptureSource call returned.
    mixer->SetCurrentDevice(7);
    EXPECT_FALSE(mixer->ReadRecordingLevel());
    EXPECT_EQ(mixer->Level(), 0u);
    EXPECT_EQ(mixer->Maximum(), kFullRecordingLevel);
    EXPECT_FALSE(mixer->SetRecordingLevel(100, 7));
}

TEST(VirtualAudioDevices, InputsOpenPresentSourcesByNameAndMixersSeeChangesMadeElsewhere) {
    VirtualAudioDevices devices;
    NoticeQueue loop;
    const std::uint32_t builtIn =
        devices.AddCaptureSource("Built-in Audio", 65535, "alsa_input.pci");
    const std::uint32_t clipOn = devices.AddCaptureSource("USB Clip-on", 65535, "alsa_input.usb");

    auto named = devices.CreateSourceInput("alsa_input.usb");
    EXPECT_TRUE(named->Open(kAnalysisFormat, loop.Executor(), {}).ok());
    EXPECT_EQ(devices.LastInput()->SourceName(), "alsa_input.usb");
    // Creating an input for an absent source succeeds; the name is only found missing when it is
    // opened.
    auto missing = devices.CreateSourceInput("gone");
    EXPECT_EQ(missing->Open(kAnalysisFormat, loop.Executor(), {}).code, DeviceError::NoDevice);
    EXPECT_TRUE(devices.CreateInput()->Open(kAnalysisFormat, loop.Executor(), {}).ok());

    auto mixer = devices.CreateMixer();
    mixer->EnumerateCaptureMixers();
    EXPECT_EQ(mixer->SourceNames(), (std::vector<std::string>{"alsa_input.pci", "alsa_input.usb"}));
    // Changes the level behind the mixer's back. Such a change is not logged as a write, so the
    // list checked at the end holds only the mixer's own.
    devices.SetCaptureSourceLevel(builtIn, 1000);
    mixer->SetCurrentDevice(builtIn);
    EXPECT_TRUE(mixer->ReadRecordingLevel());
    EXPECT_EQ(mixer->Level(), 1000u) << "a change made elsewhere";
    // The id passed here decides the source, even though the current device is still builtIn.
    EXPECT_TRUE(mixer->SetRecordingLevel(20000, clipOn));

    // Removal takes effect for objects made before it as well: the existing mixer can no longer
    // set this source, and that failed attempt is not logged.
    devices.RemoveCaptureSource(clipOn);
    EXPECT_EQ(devices.CreateSourceInput("alsa_input.usb")
                  ->Open(kAnalysisFormat, loop.Executor(), {})
                  .code,
              DeviceError::NoDevice);
    EXPECT_FALSE(mixer->SetRecordingLevel(5, clipOn));
    auto later = devices.CreateMixer();
    later->EnumerateCaptureMixers();
    EXPECT_EQ(later->DeviceNames(), (std::vector<std::string>{"Built-in Audio"}));
    EXPECT_EQ(devices.CaptureLevelWrites(),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{clipOn, 20000}}));
}

TEST(AudioStatus, FormatsTheDeviceErrorBoxText) {
    // The code is printed as eight hexadecimal digits. A detail, when given, follows the sentence
    // in parentheses; without one there are no empty parentheses.
    EXPECT_EQ(FormatDeviceError(AudioStatus::Error(DeviceError::BadFormat)),
              "Error = 0x00000020, : The sound server does not accept this audio format.");
    EXPECT_EQ(FormatDeviceError(AudioStatus::Error(DeviceError::NoServer, "Connection refused")),
              "Error = 0x00000006, : The sound server cannot be reached. (Connection refused)");
}

}  // namespace
}  // namespace tonvara
