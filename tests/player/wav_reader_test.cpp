#include "player/wav_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

using test::WavBytes;

std::string TempPath(const std::string& name) {
    return testing::TempDir() + "wav_reader_" + name;
}

WavReadResult ReadBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return ReadWav(test::WriteFile(TempPath(name), bytes));
}

TEST(WavReader, ReadsMono16BitAsItStands) {
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    const WavReadResult r = ReadBytes(
        "mono16",
        WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(test::Pcm16(samples)).Done());
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->format.channels, 1);
    EXPECT_EQ(r.clip->format.samplesPerSec, 44100u);
    EXPECT_EQ(ToAnalysisSamples(*r.clip), samples);
}

TEST(WavReader, SkipsUnknownChunksAndPadding) {
    const WavReadResult r = ReadBytes("chunks", WavBytes()
                                                    .RiffHeader()
                                                    .Raw("LIST")
                                                    .U32(3)
                                                    .Raw("abc")
                                                    .Bytes({0})  // odd size, padded
                                                    .Format(1, 1, 44100, 16, 2)
                                                    .Raw("fact")
                                                    .U32(4)
                                                    .U32(2)
                                                    .Data(test::Pcm16({7, 8}))
                                                    .Done());
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(ToAnalysisSamples(*r.clip), (std::vector<std::int16_t>{7, 8}));
}

struct BadFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    const char* error;
};

class WavReaderRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(WavReaderRefuses, WithAClearMessage) {
    const WavReadResult r = ReadBytes(GetParam().name, GetParam().bytes);
    EXPECT_FALSE(r.clip);
    EXPECT_EQ(r.error, GetParam().error);
}

const std::vector<std::uint8_t> kTone = test::Pcm16({1, 2, 3, 4});

INSTANTIATE_TEST_SUITE_P(
    BadFiles, WavReaderRefuses,
    testing::Values(
        BadFile{"Empty", {}, kWavNotWave},
        BadFile{"NotRiff", WavBytes().Raw("RIFX").U32(4).Raw("WAVE").Done(), kWavNotWave},
        BadFile{"NotWave", WavBytes().Raw("RIFF").U32(4).Raw("AVI ").Done(), kWavNotWave},
        BadFile{"Float", WavBytes().RiffHeader().Format(3, 1, 44100, 32, 4).Data(kTone).Done(),
                kWavNotPcm},
        BadFile{"NoFormat", WavBytes().RiffHeader().Data(kTone).Done(), kWavNoFormat},
        BadFile{"DataBeforeFormat",
                WavBytes().RiffHeader().Data(kTone).Format(1, 1, 44100, 16, 2).Done(), kWavNoData},
        BadFile{"HeaderCutInFormat",
                [] {
                    auto b = WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Done();
                    b.resize(30);
                    return b;
                }(),
                kWavTruncated},
        BadFile{"DataCut",
                [] {
                    auto b = WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(kTone).Done();
                    b.pop_back();
                    return b;
                }(),
                kWavTruncated},
        BadFile{"ZeroBlockAlign",
                WavBytes().RiffHeader().Format(1, 1, 44100, 16, 0).Data(kTone).Done(),
                kWavBadFormat},
        BadFile{"ZeroRate", WavBytes().RiffHeader().Format(1, 1, 0, 16, 2).Data(kTone).Done(),
                kWavBadFormat},
        BadFile{"FrameTooSmallForStereo",
                WavBytes().RiffHeader().Format(1, 2, 44100, 16, 2).Data(kTone).Done(),
                kWavBadFormat}),
    [](const auto& info) { return info.param.name; });

TEST(WavReader, MissingFileOrDirectoryCannotBeOpened) {
    EXPECT_EQ(ReadWav(TempPath("does_not_exist")).error, kWavCannotOpen);
    EXPECT_EQ(ReadWav(testing::TempDir()).error, kWavCannotOpen);
}

PcmClip Clip(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
             std::vector<std::uint8_t> data) {
    PcmClip clip;
    clip.format = {1, channels, rate, 0, static_cast<std::uint16_t>(channels * bits / 8), bits, 0};
    clip.data = std::move(data);
    return clip;
}

TEST(AnalysisSnippet, EightBitValuesAreCentredAndScaled) {
    EXPECT_EQ(ToAnalysisSamples(Clip(1, 44100, 8, {128, 0, 255})),
              (std::vector<std::int16_t>{0, -32768, 32512}));
}

TEST(AnalysisSnippet, StereoAtHalfRateAveragesEachFrameTwice) {
    // Frames (L, R): (100, 201), (-100, -201): means 150 and -150, toward zero.
    const PcmClip clip = Clip(2, 22050, 16, test::Pcm16({100, 201, -100, -201}));
    EXPECT_EQ(ToAnalysisSamples(clip), (std::vector<std::int16_t>{150, 150, -150, -150}));
}

TEST(AnalysisSnippet, StartsOnAFrameAndRefreshesOnlyUpToTheEnd) {
    const PcmClip clip = Clip(1, 44100, 16, test::Pcm16({1, 2, 3, 4, 5}));
    std::vector<std::int16_t> out(4, -9);
    // Byte 7 lies inside frame 3: the snippet starts there; frame 5 does not exist.
    EXPECT_EQ(CutAnalysisSnippet(clip, 7, out), 2u);
    EXPECT_EQ(out, (std::vector<std::int16_t>{4, 5, -9, -9}));
}

TEST(AnalysisSnippet, IgnoresAPartialLastFrame) {
    std::vector<std::uint8_t> data = test::Pcm16({5, 6});
    data.push_back(0x7F);  // half a sample
    EXPECT_EQ(ToAnalysisSamples(Clip(1, 44100, 16, data)), (std::vector<std::int16_t>{5, 6}));
}

}  // namespace
}  // namespace tonvara
