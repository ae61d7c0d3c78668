// A completed buffer's notice is made without touching the heap: on the sound server's thread a
// buffer completes every few milliseconds. This binary counts every allocation.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/virtual_audio_device.h"
#include "tests/support/allocation_counter.h"

namespace tonvara {
namespace {

TEST(BufferNotice, CompletingABufferAllocatesNothingOfItsOwn) {
    // An executor that takes the notices into room reserved beforehand, so every allocation
    // counted below is the device's.
    std::vector<std::function<void()>> posted;
    posted.reserve(8);
    VirtualAudioDevices devices;
    auto device = devices.CreateInput();
    VirtualAudioInput* input = devices.LastInput();
    std::vector<AudioBuffer*> filled;
    filled.reserve(8);
    ASSERT_TRUE(
        input
            ->Open(
                kAnalysisFormat,
                [&posted](std::function<void()> task) { posted.push_back(std::move(task)); },
                [&filled](AudioBuffer& buffer) { filled.push_back(&buffer); })
            .ok());
    std::vector<std::int16_t> a(256), b(256), heard(512, 3);
    AudioBuffer first{reinterpret_cast<std::uint8_t*>(a.data()), 512};
    AudioBuffer second{reinterpret_cast<std::uint8_t*>(b.data()), 512};
    input->AddBuffer(first);
    input->AddBuffer(second);
    input->Start();

    const long before = test::allocations.load();
    ASSERT_EQ(input->Inject(heard.data(), heard.size()), heard.size());
    EXPECT_EQ(test::allocations.load() - before, 0);

    ASSERT_EQ(posted.size(), 2u);
    for (auto& notice : posted)
        notice();
    EXPECT_EQ(filled, (std::vector<AudioBuffer*>{&first, &second}));
    input->Close();
}

}  // namespace
}  // namespace tonvara
