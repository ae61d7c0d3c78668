// Capture from a fixed recording (the --input-file source): real-time pacing and looping.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/support/recorded_messages.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

TEST(LoopedCapture, DeliversTheSamplesInRealTimeStartingOverAtTheEnd) {
    test::RecordedMessages messages;
    std::vector<std::int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) {
        ramp[i] = static_cast<std::int16_t>(i);
    }
    auto input = PulseAudioDevices(messages, {}, ramp).CreateInput();
    // A refused format leaves the input usable: the same object is opened again below with the
    // format it takes.
    EXPECT_EQ(input->Open(DeviceFormat{1, 22050, 16}, {}, {}).code, DeviceError::BadFormat);

    NoticeQueue loop;
    // Each block is longer than the 1000-sample ramp, so the recording starts over several times
    // within one block.
    std::vector<std::int16_t> a(8192), b(8192);
    AudioBuffer first{reinterpret_cast<std::uint8_t*>(a.data()), sizeof(std::int16_t) * a.size()};
    AudioBuffer second{reinterpret_cast<std::uint8_t*>(b.data()), sizeof(std::int16_t) * b.size()};
    std::vector<AudioBuffer*> done;
    ASSERT_TRUE(
        input->Open(kAnalysisFormat, loop.Executor(), [&](AudioBuffer& x) { done.push_back(&x); })
            .ok());
    input->AddBuffer(first);
    input->AddBuffer(second);
    const auto start = std::chrono::steady_clock::now();
    input->Start();
    // The handler runs only inside RunOne, so this loop both waits for the blocks and delivers
    // them. The 2 s limit ends the test if a block never comes.
    while (done.size() < 2 && std::chrono::steady_clock::now() - start < 2s) {
        loop.RunOne(20ms);
    }
    // Taken before Close so that shutting down does not count towards the pacing.
    const auto took = std::chrono::steady_clock::now() - start;
    input->Close();

    ASSERT_EQ(done, (std::vector<AudioBuffer*>{&first, &second}));
    // Two blocks of 185.8 ms each, not delivered at once.
    EXPECT_GE(took, 330ms);
    for (std::size_t i = 0; i < 8192; ++i) {
        ASSERT_EQ(a[i], static_cast<std::int16_t>(i % 1000)) << i;
        // The second block goes on where the first stopped: 8192 % 1000 is 192, so b[0] is 192 and
        // not 0.
        ASSERT_EQ(b[i], static_cast<std::int16_t>((8192 + i) % 1000)) << i;
    }
}

}  // namespace
}  // namespace tonvara
