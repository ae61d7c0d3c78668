// Runs against the private sound server of scripts/with-pulse: whatever is played into the
// default sink is what the default source captures.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "platform/notice_queue.h"
#include "platform/pulse_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

// At 44100 samples a second a block lasts 8192 / 44100 = 0.186 s and takes 16384 bytes.
constexpr std::size_t kBlock = 8192;

// The buffer points into the block's own samples, so a block must stay where it was built: a
// copy's buffer would still point at the samples of the original.
struct Block {
    Block() {
        buffer.data = reinterpret_cast<std::uint8_t*>(samples.data());
        // The length is in bytes, 16384, not in samples.
        buffer.length = sizeof samples;
    }
    std::array<std::int16_t, kBlock> samples{};
    AudioBuffer buffer;
};

void FillSine(Block& block, double hz, test::ToneStream& tone) {
    tone.Fill(block.samples, hz);
}

// Frequency from the rising zero crossings of a clean sine.
double ZeroCrossingHz(const std::vector<std::int16_t>& s) {
    // The first rising crossing sets only `first`; each later one moves `last` and adds one to
    // `count`, which is thus the number of whole periods between the two. Crossings at 100, 200
    // and 300 give 2 periods in 200 samples, 441 Hz.
    int first = -1, last = -1, count = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            (first < 0 ? first : last) = static_cast<int>(i);
            count += first >= 0 && last >= 0 ? 1 : 0;
        }
    }
    // With fewer than two crossings `last` stays -1, and the result is 0 instead of a division by
    // a zero or negative span.
    return last > first ? 44100.0 * count / (last - first) : 0;
}

TEST(ServerDevices, ToneWrittenToTheSinkIsCapturedFromTheDefaultSource) {
    test::RecordedMessages messages;
    NoticeQueue loop;
    // Declared before the devices, the blocks are destroyed after them, also when a failed ASSERT
    // leaves the test early.
    std::array<Block, 2> out, in;
    std::vector<int> played;
    std::vector<std::int16_t> captured;
    test::ToneStream phase(test::Harmonics({12000.0}));

    auto output = PulseAudioDevices(messages).CreateOutput();
    auto input = PulseAudioDevices(messages).CreateInput();
    bool capturing = true;
    ASSERT_TRUE(input
                    ->Open(kAnalysisFormat, loop.Executor(),
                           [&](AudioBuffer& b) {
                               // `bytesRecorded` counts bytes, and a sample has two.
                               const auto* s = reinterpret_cast<const std::int16_t*>(b.data);
                               captured.insert(captured.end(), s, s + b.bytesRecorded / 2);
                               if (capturing) {
                                   // The buffer goes back to the input for the next stretch of
                                   // sound; without this, capture would end after the two blocks.
                                   input->AddBuffer(b);
                               }
                           })
                    .ok());
    AudioStatus opened = output->Open(kAnalysisFormat, loop.Executor(), [&](AudioBuffer& b) {
        // The notice brings only the AudioBuffer, so its address tells which block came back.
        const int index = &b == &out[0].buffer ? 0 : 1;
        played.push_back(index);
        FillSine(out[index], 440, phase);
        if (capturing) {
            output->Write(b);
        }
    });
    ASSERT_TRUE(opened.ok()) << opened.text;
    // Both blocks are queued up front, so that one can play while the other is refilled.
    for (auto& block : out) {
        FillSine(block, 440, phase);
        ASSERT_TRUE(output->Write(block.buffer).ok());
    }
    // The input has its buffers before it starts, so the first sound captured has somewhere to go.
    for (auto& block : in) {
        ASSERT_TRUE(input->AddBuffer(block.buffer).ok());
    }
    input->Start();

    const auto until = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < until) {
        loop.RunOne(50ms);
    }
    // Cleared before the closes, so that buffers coming back in the last RunPending are not handed
    // to a closed device.
    capturing = false;
    // Read while the output is still open.
    const std::uint64_t position = output->BytesPlayed();
    input->Close();
    output->Close();
    loop.RunPending();

    // About 16 blocks of 185.8 ms in 3 s; the output alternates its two buffers.
    EXPECT_GE(played.size(), 12u);
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << "buffers come back in the order written";
    }
    // 12 blocks are 196608 bytes, or 2.2 s of the 3 s run, which leaves room for a slow start.
    EXPECT_GE(position, 12u * sizeof out[0].samples);
    // An ASSERT, since the tail below reaches a whole block back from the end.
    ASSERT_GE(captured.size(), 12 * kBlock);
    // Only the end is measured, when the stream has settled. It holds about 81 periods, so
    // crossings placed to a whole sample shift the result by far less than 1 Hz.
    const std::vector<std::int16_t> tail(captured.end() - kBlock, captured.end() - 2);
    EXPECT_NEAR(ZeroCrossingHz(tail), 440.0, 1.0);
}

// The file player writes a whole clip as one buffer and learns of its end from the notice.
TEST(ServerDevices, ALoneBufferComesBackOncePlayedAndNotWhilePaused) {
    test::RecordedMessages messages;
    NoticeQueue loop;
    std::vector<std::int16_t> clip(22050, 1000);  // 0.5 s
    AudioBuffer buffer{reinterpret_cast<std::uint8_t*>(clip.data()), clip.size() * 2};
    int notices = 0;
    auto output = PulseAudioDevices(messages).CreateOutput();
    ASSERT_TRUE(
        output->Open(kAnalysisFormat, loop.Executor(), [&](AudioBuffer&) { ++notices; }).ok());
    // Runs the loop instead of sleeping, so a notice that came too early would be counted.
    const auto wait = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
            loop.RunOne(10ms);
        }
    };
    ASSERT_TRUE(output->Write(buffer).ok());
    // 200 ms into a 500 ms clip, so the pause falls inside it.
    wait(200ms);
    ASSERT_TRUE(output->Pause().ok());
    const std::uint64_t atPause = output->BytesPlayed();
    EXPECT_GT(atPause, 0u);
    // Longer than the 300 ms left of the clip: had the pause not held, the notice would have come
    // by now.
    wait(600ms);
    EXPECT_EQ(notices, 0);
    EXPECT_LT(output->BytesPlayed(), buffer.length);
    ASSERT_TRUE(output->Restart().ok());
    wait(1000ms);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(buffer.IsDone());
    EXPECT_EQ(output->BytesPlayed(), buffer.length);

    output->Reset();
    EXPECT_EQ(output->BytesPlayed(), 0u);
    output->Close();
}

TEST(ServerDevices, UnreachableServerFailsTheOpenQuicklyWithAReadableText) {
    test::RecordedMessages messages;
    // Kept as a string of its own, since setenv may invalidate what getenv returned.
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/socket", 1);
    NoticeQueue loop;
    auto input = PulseAudioDevices(messages).CreateInput();
    auto output = PulseAudioDevices(messages).CreateOutput();
    const auto before = std::chrono::steady_clock::now();
    const AudioStatus in = input->Open(kAnalysisFormat, loop.Executor(), {});
    const AudioStatus out = output->Open(kAnalysisFormat, loop.Executor(), {});
    const auto took = std::chrono::steady_clock::now() - before;
    // Put back before the checks, so the tests that follow reach the server again.
    setenv("PULSE_SERVER", saved.c_str(), 1);

    EXPECT_EQ(in.code, DeviceError::NoServer);
    EXPECT_EQ(out.code, DeviceError::NoServer);
    EXPECT_FALSE(input->IsOpen());
    EXPECT_FALSE(output->IsOpen());
    // The limit covers both opens together.
    EXPECT_LT(took, 2s);
    // `rfind` from position 0 gives 0 only when the text begins with this; what follows is left
    // open.
    EXPECT_EQ(
        FormatDeviceError(in).rfind("Error = 0x00000006, : The sound server cannot be reached.", 0),
        0u)
        << FormatDeviceError(in);
}

TEST(ServerDevices, FormatTheServerCannotPlayIsRefused) {
    test::RecordedMessages messages;
    NoticeQueue loop;
    auto output = PulseAudioDevices(messages).CreateOutput();
    // The refusal must name the format and leave the output closed.
    EXPECT_EQ(output->Open(DeviceFormat{1, 44100, 12}, loop.Executor(), {}).code,
              DeviceError::BadFormat);
    EXPECT_FALSE(output->IsOpen());
}

// The server calls such names invalid; that was once reported as a format it does not accept.
TEST(ServerDevices, ASourceNameTheServerCannotTakeIsInvalidNotAFormatQuestion) {
    test::RecordedMessages messages;
    NoticeQueue loop;
    // A line break, a control character and excessive length, each tried on a fresh input.
    for (const std::string& name :
         {std::string("vmic\nother"), std::string("\x1b[31mred"), std::string(300, 'x')}) {
        auto input = PulseAudioDevices(messages).CreateSourceInput(name);
        const AudioStatus status = input->Open(kAnalysisFormat, loop.Executor(), {});
        EXPECT_EQ(status.code, DeviceError::Invalid) << FormatDeviceError(status);
        EXPECT_FALSE(input->IsOpen());
    }
}

}  // namespace
}  // namespace tonvara
