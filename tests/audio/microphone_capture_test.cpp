/*
 * Follows captured sound from a virtual input to the handler given to MicrophoneCapture, and
 * checks what opening, closing, refusals and a change of source do to it. After OpenCapture,
 * injected sound fills a queued fragment and leaves a notice in the loop; running that notice
 * calls the handler and gives the fragment back to the device. Nothing is handed on until the loop
 * runs, so the moment a test calls RunPending decides whether fragments are taken singly, pile up
 * or find no room. Refusals are staged on the devices before an open, and what is reported to the
 * user is read back from the message sink.
 */
#include "audio/microphone_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_sink.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

// The whole fragment holds one value, so its first sample is enough to tell which one arrived.
std::vector<std::int16_t> FragmentOf(std::int16_t value) {
    return std::vector<std::int16_t>(kFragmentSamples, value);
}

// Capture on a virtual microphone, its handler keeping the first sample of every fragment it is
// handed, in order.
class MicrophoneCaptureTest : public ::testing::Test {
  protected:
    MicrophoneCaptureTest()
        : capture(
              devices, messages, loop.Executor(),
              [this](std::span<const std::int16_t, kFragmentSamples> fragment, bool followsGap) {
                  handed.push_back(fragment.front());
                  afterGap.push_back(followsGap);
              }) {
        capture.Init();
    }
    // Closing hands the queued fragments back with notices, so the loop is run afterwards, while
    // capture and the vectors its handler writes to still exist.
    ~MicrophoneCaptureTest() override {
        capture.CloseCapture();
        loop.RunPending();
    }

    // Needs an open input. It only fills a fragment; the handler sees it at the next run of the
    // loop.
    void Hear(std::int16_t value) {
        const auto fragment = FragmentOf(value);
        devices.LastInput()->Inject(fragment.data(), fragment.size());
    }

    // The devices, sink and loop come before capture, which is built from them and must be
    // destroyed first.
    VirtualAudioDevices devices;
    test::RecordedMessages messages;
    NoticeQueue loop;
    MicrophoneCapture capture;
    std::vector<std::int16_t> handed;  // first sample of each fragment handed on
    std::vector<bool> afterGap;        // whether each followed lost sound
};

TEST_F(MicrophoneCaptureTest, OpensTheDefaultSourceInTheAnalysisFormatWithEveryFragmentQueued) {
    ASSERT_TRUE(capture.OpenCapture().ok());
    EXPECT_TRUE(capture.OpenCapture().ok());
    ASSERT_EQ(devices.Inputs().size(), 1u) << "a second open does nothing";
    VirtualAudioInput* mic = devices.LastInput();
    EXPECT_EQ(mic->Format(), kAnalysisFormat);
    EXPECT_EQ(mic->QueuedBuffers(), std::size_t(kCaptureFragments));
    EXPECT_TRUE(mic->IsStarted());
}

TEST_F(MicrophoneCaptureTest, FragmentsReachIntakeOnceEachInTheOrderCapturedAndAreRequeued) {
    ASSERT_TRUE(capture.OpenCapture().ok());
    for (std::int16_t value = 1; value <= 6; ++value) {
        Hear(value);
        // Running the loop after each fragment puts it back in the queue before the next is heard,
        // so no gap can arise.
        loop.RunPending();
    }
    EXPECT_EQ(handed, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(afterGap, std::vector<bool>(6, false));
    EXPECT_EQ(devices.LastInput()->QueuedBuffers(), std::size_t(kCaptureFragments));
}

// With four fragments, say, values 1 to 5 are heard and 5 is lost; 6 and 7 come after the requeue.
// The handler gets 1, 2, 3, 4, 6, 7, and only index 4, the value 6, is marked as following a gap.
TEST_F(MicrophoneCaptureTest, AFragmentAfterSoundNoFragmentCouldTakeSaysSo) {
    ASSERT_TRUE(capture.OpenCapture().ok());
    // One fragment more than is queued before the notices run: the last finds nothing queued.
    const auto queued = static_cast<std::int16_t>(kCaptureFragments);
    std::vector<std::int16_t> expected;
    for (std::int16_t value = 1; value <= queued + 1; ++value)
        Hear(value);
    loop.RunPending();
    Hear(queued + 2);
    // A second fragment after the loss shows that the mark is dropped once it has been reported.
    Hear(queued + 3);
    loop.RunPending();
    for (std::int16_t value = 1; value <= queued; ++value)
        expected.push_back(value);
    expected.push_back(queued + 2);
    expected.push_back(queued + 3);
    EXPECT_EQ(handed, expected);
    std::vector<bool> gaps(expected.size(), false);
    gaps[queued] = true;
    EXPECT_EQ(afterGap, gaps);
}

TEST_F(MicrophoneCaptureTest, OneNoticeTakesEveryFilledFragmentOldestFirstAndTheNextFindsNone) {
    ASSERT_TRUE(capture.OpenCapture().ok());
    // Uses up the first slot, so the next round starts in the second and wraps. Taking fragments
    // in slot order would then hand on the newest first.
    Hear(1);
    loop.RunPending();
    // Every fragment filled at once, the last of them in the first slot again.
    std::vector<std::int16_t> expected{1, -32768};
    Hear(-32768);
    for (int i = 1; i < kCaptureFragments; ++i) {
        Hear(static_cast<std::int16_t>(i + 1));
        expected.push_back(static_cast<std::int16_t>(i + 1));
    }
    for (int i = 0; i < kCaptureFragments; ++i)
        EXPECT_TRUE(capture.IsFragmentDone(i));
    // One notice is waiting per filled fragment, but the first to run empties them all, so the
    // rest must not hand anything on twice.
    ASSERT_EQ(loop.Pending(), std::size_t(kCaptureFragments));

    ASSERT_TRUE(loop.RunOne(std::chrono::milliseconds(0)));
    EXPECT_EQ(handed, expected);
    for (int i = 0; i < kCaptureFragments; ++i)
        EXPECT_FALSE(capture.IsFragmentDone(i));
    EXPECT_EQ(devices.LastInput()->QueuedBuffers(), std::size_t(kCaptureFragments));

    loop.RunPending();
    EXPECT_EQ(handed.size(), expected.size());
}

TEST_F(MicrophoneCaptureTest, CloseResetsAndClosesTheDeviceOnceAndItsReturnedFragmentsAreNotTaken) {
    ASSERT_TRUE(capture.OpenCapture().ok());
    Hear(3);
    loop.RunPending();
    VirtualAudioInput* mic = devices.LastInput();

    capture.CloseCapture();
    capture.CloseCapture();
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_EQ(mic->ResetCount(), 1);
    EXPECT_EQ(mic->CloseCount(), 1);
    // The returned fragments are marked done just like filled ones, so the mark alone does not
    // mean there is sound to take: the handler must still have seen only 3.
    for (int i = 0; i < kCaptureFragments; ++i)
        EXPECT_TRUE(capture.IsFragmentDone(i));
    EXPECT_EQ(loop.RunPending(), std::size_t(kCaptureFragments))
        << "the reset hands back every fragment with a notice";
    EXPECT_EQ(handed, (std::vector<std::int16_t>{3}));
}

TEST_F(MicrophoneCaptureTest, RefusedOpenShowsTheDeviceErrorAndLeavesCaptureClosed) {
    devices.FailNextOpen(DeviceDirection::kInput, DeviceError::NoDevice);
    EXPECT_EQ(capture.OpenCapture().code, DeviceError::NoDevice);
    EXPECT_FALSE(capture.IsOpen());
    EXPECT_EQ(messages.errors, (std::vector<std::string>{
                                   "Error = 0x00000002, : The sound server has no default audio "
                                   "device."}));
    // With no device open, requeuing and closing must both pass without handing on a fragment.
    capture.RequeueCaptureFragments();
    capture.CloseCapture();
    EXPECT_TRUE(handed.empty());
}

// Started before the server, capture once stayed off for good.
TEST_F(MicrophoneCaptureTest, StartedWithoutAServerCaptureOpensOnceTheServerAppears) {
    devices.SetServerAway(true);
    EXPECT_EQ(capture.OpenCapture().code, DeviceError::NoServer);
    EXPECT_EQ(messages.errors.size(), 1u);
    EXPECT_TRUE(capture.AwaitingServer());
    // True means the wait goes on; once the server is back the same call opens capture and returns
    // false, so a caller can repeat it until then.
    EXPECT_TRUE(capture.KeepConnected());
    EXPECT_FALSE(capture.IsOpen());

    devices.SetServerAway(false);
    EXPECT_FALSE(capture.KeepConnected());
    EXPECT_TRUE(capture.IsOpen());
    EXPECT_EQ(messages.errors.size(), 1u) << "the wait itself is not reported";
}

TEST_F(MicrophoneCaptureTest, NamedSourceOpensAndAVanishedOneGivesWayToTheDefaultWithoutAWord) {
    devices.AddCaptureSource("USB Clip-on", kFullRecordingLevel, "usb-clip");
    capture.SetSourceName("usb-clip");
    ASSERT_TRUE(capture.OpenCapture().ok());
    EXPECT_EQ(devices.LastInput()->SourceName(), "usb-clip");
    capture.CloseCapture();

    capture.SetSourceName("unplugged");
    ASSERT_TRUE(capture.OpenCapture().ok());
    EXPECT_EQ(devices.LastInput()->SourceName(), "");
    EXPECT_EQ(capture.SourceName(), "unplugged") << "the choice is kept for the next run";
    EXPECT_TRUE(messages.errors.empty());

    // A stored name the server refuses as invalid (a newline in it, say) once left capture off
    // with a format box at every start.
    capture.CloseCapture();
    capture.SetSourceName("bad\nname");
    // The staged failure meets the first attempt, with the stored name; the second attempt, on the
    // default source, goes through within the same OpenCapture.
    devices.FailNextOpen(DeviceDirection::kInput, DeviceError::Invalid);
    ASSERT_TRUE(capture.OpenCapture().ok());
    EXPECT_EQ(devices.LastInput()->SourceName(), "");
    EXPECT_TRUE(messages.errors.empty());

    // Any other refusal of a named source is the player's business.
    capture.CloseCapture();
    capture.SetSourceName("usb-clip");
    devices.FailNextOpen(DeviceDirection::kInput, DeviceError::NoServer);
    EXPECT_EQ(capture.OpenCapture().code, DeviceError::NoServer);
    EXPECT_EQ(messages.errors.size(), 1u);
}

TEST_F(MicrophoneCaptureTest, ReopeningOnAnotherSourceStartsAfreshWithEveryFragmentQueued) {
    devices.AddCaptureSource("USB Clip-on", kFullRecordingLevel, "usb-clip");
    ASSERT_TRUE(capture.OpenCapture().ok());
    // Used only before the reopen, since the old input is then gone from the devices.
    VirtualAudioInput* first = devices.LastInput();
    Hear(1);
    loop.RunPending();
    // Half a fragment heard by the old source when it is closed must not reach intake.
    const auto half = FragmentOf(9);
    first->Inject(half.data(), half.size() / 2);

    ASSERT_TRUE(capture.ReopenCapture("usb-clip").ok());
    // The old input is closed and handed back to the factory, never reused.
    EXPECT_EQ(devices.Inputs().size(), 1u);
    EXPECT_EQ(devices.LastInput()->SourceName(), "usb-clip");
    EXPECT_EQ(devices.LastInput()->QueuedBuffers(), std::size_t(kCaptureFragments));
    Hear(2);
    Hear(3);
    // The loop has not run since the reopen, so notices left by the old input are handled together
    // with those for 2 and 3. A 9 among the values would mean the old half fragment had got
    // through.
    loop.RunPending();
    EXPECT_EQ(handed, (std::vector<std::int16_t>{1, 2, 3}));
}

}  // namespace
}  // namespace tonvara
