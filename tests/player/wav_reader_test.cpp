#include "player/wav_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "player/analysis_snippet.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

using test::WavBytes;

std::string TempPath(const std::string& name) {
    return testing::TempDir() + "wav_reader_" + name;
}

// A refused conversion is recorded as a failure and yields an empty vector, so the caller's
// comparison still runs without touching a missing value.
std::vector<std::int16_t> Analysed(const PcmClip& clip) {
    std::string error;
    const auto samples = ToAnalysisSamples(clip, error);
    EXPECT_TRUE(samples) << error;
    return samples.value_or(std::vector<std::int16_t>{});
}

ClipReadResult ReadBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return ReadWav(test::WriteFile(TempPath(name), bytes));
}

// Mono 16-bit at 44100 Hz passes through the analysis conversion unchanged, so the input itself is
// the expected output, both extremes included.
TEST(WavReader, ReadsMono16BitAsItStands) {
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    const ClipReadResult r = ReadBytes(
        "mono16",
        WavBytes().RiffHeader().Format(1, 1, 44100, 16, 2).Data(test::Pcm16(samples)).Done());
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->format.channels, 1);
    EXPECT_EQ(r.clip->format.samplesPerSec, 44100u);
    EXPECT_EQ(Analysed(*r.clip), samples);
}

// The LIST chunk states 3 bytes but takes 4, as RIFF pads odd chunks to an even length. A reader
// that stepped by the stated size would look for the next chunk one byte early and miss the
// format.
TEST(WavReader, SkipsUnknownChunksAndPadding) {
    const ClipReadResult r = ReadBytes("chunks", WavBytes()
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
    EXPECT_EQ(Analysed(*r.clip), (std::vector<std::int16_t>{7, 8}));
}

// The name serves both as the temp file's name and as the test's suffix, so it must be unique and
// made of letters and digits, as GoogleTest demands.
struct BadFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    const char* error;
};

class WavReaderRefuses : public testing::TestWithParam<BadFile> {};

TEST_P(WavReaderRefuses, WithAClearMessage) {
    const ClipReadResult r = ReadBytes(GetParam().name, GetParam().bytes);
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
        // What is still refused is named, after the words the player always had for it.
        BadFile{"Adpcm", WavBytes().RiffHeader().Format(2, 1, 44100, 4, 256).Data(kTone).Done(),
                "Is not PCM format (Microsoft ADPCM)"},
        BadFile{"HalfFloat", WavBytes().RiffHeader().Format(3, 1, 44100, 16, 2).Data(kTone).Done(),
                "Is not PCM format (16-bit floating point)"},
        BadFile{"WideInteger",
                WavBytes().RiffHeader().Format(1, 1, 44100, 64, 8).Data(kTone).Done(),
                "Is not PCM format (64-bit integer samples)"},
        BadFile{"ExtensibleWithoutSubformat",
                WavBytes().RiffHeader().Format(0xFFFE, 1, 44100, 16, 2).Data(kTone).Done(),
                "Is not PCM format (WAVE_FORMAT_EXTENSIBLE without its subformat)"},
        BadFile{"ExtensibleOfAnotherFamily",
                WavBytes().RiffHeader().Extensible(1, 44100, 16, 2, 1, 0x12).Data(kTone).Done(),
                "Is not PCM format (WAVE_FORMAT_EXTENSIBLE of an unknown subformat)"},
        BadFile{"ExtensibleMuLaw",
                WavBytes().RiffHeader().Extensible(1, 44100, 8, 1, 7).Data(kTone).Done(),
                "Is not PCM format (mu-law)"},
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
        BadFile{"ZeroBlockAlign",
                WavBytes().RiffHeader().Format(1, 1, 44100, 16, 0).Data(kTone).Done(),
                kWavBadFormat},
        BadFile{"ZeroRate", WavBytes().RiffHeader().Format(1, 1, 0, 16, 2).Data(kTone).Done(),
                kWavBadFormat},
        BadFile{"FrameTooSmallForStereo",
                WavBytes().RiffHeader().Format(1, 2, 44100, 16, 2).Data(kTone).Done(),
                kWavBadFormat},
        // A rate of a few Hz once made the analysis conversion ask for gigabytes.
        BadFile{"RateOf32Hz", WavBytes().RiffHeader().Format(1, 1, 32, 16, 2).Data(kTone).Done(),
                kWavBadRate},
        BadFile{"RateJustBelow8000",
                WavBytes().RiffHeader().Format(1, 1, 7999, 16, 2).Data(kTone).Done(), kWavBadRate},
        BadFile{"RateJustAbove192000",
                WavBytes().RiffHeader().Format(1, 1, 192001, 16, 2).Data(kTone).Done(),
                kWavBadRate},
        // Nothing follows the chunk header: the record reads as zeros, not past the file.
        BadFile{"EmptyFormatChunkAtTheEnd", WavBytes().RiffHeader().Raw("fmt ").U32(0).Done(),
                "Is not PCM format (format tag 0)"},
        BadFile{"ChunkBeforeDataLongerThanTheFile",
                WavBytes()
                    .RiffHeader()
                    .Format(1, 1, 44100, 16, 2)
                    .Raw("LIST")
                    .U32(0xFFFFFFF0)
                    .Data(kTone)
                    .Done(),
                kWavTruncated}),
    [](const auto& info) { return info.param.name; });

// Streaming writers cannot go back to fill in the data chunk's size: they leave 0, 0xFFFFFFFF
// or a guess. Such files, and files cut short, were refused as truncated.
TEST(WavReader, ADataSizeTheFileDoesNotHoldIsReadToItsEnd) {
    const struct {
        const char* name;
        std::uint32_t stated;
        bool noted;
    } cases[] = {{"zero", 0, false},
                 {"all ones", 0xFFFFFFFF, false},
                 {"a guess", 0x7FFFF000, true},
                 {"one byte more", 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight bytes of sound and half a frame.
        std::vector<std::uint8_t> sound = kTone;
        sound.push_back(0x11);
        const ClipReadResult r = ReadBytes("open_ended", WavBytes()
                                                             .RiffHeader()
                                                             .Format(1, 1, 44100, 16, 2)
                                                             .Raw("data")
                                                             .U32(c.stated)
                                                             .Bytes(sound)
                                                             .Done());
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(Analysed(*r.clip), (std::vector<std::int16_t>{1, 2, 3, 4}));
        EXPECT_EQ(r.note.empty(), !c.noted) << r.note;
    }
}

// The WAV files recorders and editors write beyond 16 bits or two channels were refused ("Is
// not PCM format"): WAVE_FORMAT_EXTENSIBLE, floating point, 32-bit integers. Each here is
// written by sox at test time and must read as the 16-bit file of the same sound does.
TEST(WavReader, ReadsWhatSoxWrites) {
    const std::string reference = TempPath("sox_reference.wav");
    // No dither, so every width holds the same sound to within its last bit. Written through
    // a pipe, the header cannot be filled in afterwards and keeps a guessed data size.
    const auto sox = [](const std::string& options, const std::string& path, bool piped = false) {
        const std::string sound = " synth 0.3 sine 440 vol 0.5 2>/dev/null";
        const std::string command =
            "sox -D -n -r 48000 " + options +
            (piped ? " -t wav -" + sound + " | cat > '" + path + "'" : " '" + path + "'" + sound);
        return std::system(command.c_str()) == 0;
    };
    ASSERT_TRUE(sox("-c 1 -b 16", reference)) << "sox failed";
    const ClipReadResult plain = ReadWav(reference);
    ASSERT_TRUE(plain.clip) << plain.error;
    const std::vector<std::int16_t> expected = Analysed(*plain.clip);

    const struct {
        const char* name;
        std::string options;
        std::uint16_t channels;  // of the clip
        std::uint16_t bits;
        int tolerance;  // in 16-bit steps
        bool piped = false;
    } cases[] = {
        {"24-bit stereo (extensible)", "-c 2 -b 24", 2, 24, 1},
        {"32-bit integer (extensible)", "-c 1 -e signed-integer -b 32", 1, 32, 1},
        {"32-bit float", "-c 1 -e floating-point -b 32", 1, 32, 1},
        {"64-bit float", "-c 1 -e floating-point -b 64", 1, 32, 1},
        {"six channels (extensible)", "-c 6 -b 16", 1, 16, 1},
        {"four channels of float", "-c 4 -e floating-point -b 32", 1, 32, 1},
        {"8-bit", "-c 1 -b 8", 1, 8, 256},
        {"streamed through a pipe", "-c 2 -b 24", 2, 24, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TempPath("sox_variant.wav");
        ASSERT_TRUE(sox(c.options, path, c.piped)) << "sox failed";
        const ClipReadResult r = ReadWav(path);
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.clip->format.channels, c.channels);
        EXPECT_EQ(r.clip->format.bitsPerSample, c.bits);
        EXPECT_EQ(r.clip->format.samplesPerSec, 48000u);
        const std::vector<std::int16_t> samples = Analysed(*r.clip);
        ASSERT_EQ(samples.size(), expected.size());
        int worst = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(samples[i] - expected[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

// More than two channels are mixed to one, as stereo is for the analysis; floating point is
// held inside full scale and a value that is no number is silence.
TEST(WavReader, MixesChannelsAndBringsFloatsToIntegers) {
    const ClipReadResult three = ReadBytes("three", WavBytes()
                                                        .RiffHeader()
                                                        .Extensible(3, 44100, 16, 6, 1)
                                                        .Data(test::Pcm16({30, 60, 90, -3, -3, -6}))
                                                        .Done());
    ASSERT_TRUE(three.clip) << three.error;
    EXPECT_EQ(three.clip->format.channels, 1);
    EXPECT_EQ(Analysed(*three.clip), (std::vector<std::int16_t>{60, -4}));

    std::vector<std::uint8_t> floats;
    for (const float value : {0.5F, -1.5F, std::nanf("")}) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &value, 4);
        floats.insert(floats.end(), bytes, bytes + 4);
    }
    const ClipReadResult single =
        ReadBytes("floats", WavBytes().RiffHeader().Format(3, 1, 44100, 32, 4).Data(floats).Done());
    ASSERT_TRUE(single.clip) << single.error;
    EXPECT_EQ(single.clip->format.bitsPerSample, 32);
    EXPECT_EQ(Analysed(*single.clip), (std::vector<std::int16_t>{16384, -32768, 0}));
}

// With 7999 and 192001 refused above, this fixes both limits as inclusive.
TEST(WavReader, AcceptsTheRatesAtBothEndsOfTheRange) {
    for (const std::uint32_t rate : {kLowestWavRate, kHighestWavRate}) {
        const ClipReadResult r = ReadBytes(
            "edge_rate", WavBytes().RiffHeader().Format(1, 1, rate, 16, 2).Data(kTone).Done());
        EXPECT_TRUE(r.clip) << rate << ": " << r.error;
    }
}

// A folder and a device can both be opened for reading on Linux, so the file type has to be
// checked apart from whether opening works.
TEST(WavReader, AMissingFileCannotBeOpenedAndAFolderIsNoFile) {
    EXPECT_EQ(ReadWav(TempPath("does_not_exist")).error, kWavCannotOpen);
    EXPECT_EQ(ReadWav(testing::TempDir()).error, kNotRegularFile);
    EXPECT_EQ(ReadWav("/dev/null").error, kNotRegularFile);
}

// This path counts as a regular file, so it gets past the type check and fails only at the read.
TEST(WavReader, ReportsAReadErrorInsteadOfEndingTheProgram) {
    // Offset 0 of the process's own memory is never mapped: reading it fails with EIO, as a
    // failing disk would.
    EXPECT_EQ(ReadWav("/proc/self/mem").error, kWavReadFailed);
}

TEST(WavReader, AnswersAHugeFileFromItsHeaderAlone) {
    // 2 GB of nothing, sparse on disk: only its first 12 bytes may be read.
    const std::string path = TempPath("huge_sparse");
    test::WriteFile(path, {});
    // Extending the empty file leaves a hole that reads as zeros, so the RIFF mark is absent.
    ASSERT_EQ(truncate(path.c_str(), 2'000'000'000), 0);
    EXPECT_EQ(ReadWav(path).error, kWavNotWave);
    unlink(path.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The peak never falls during the life of a process. Loading the file whole would lift it to
    // about 1,950,000 KiB, far over the bound of 262,144.
    EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "peak resident size in KiB";
}

// A data chunk of 2 GB (over three hours of 44100 Hz stereo) in a sparse file: the limit is
// weighed against the stated length before a byte of sound is read.
TEST(WavReader, RefusesSoundPastTheLimitFromItsStatedLength) {
    const std::string path = TempPath("three_hours");
    const std::uint32_t stated = 2'000'000'000;
    const std::vector<std::uint8_t> header =
        WavBytes().RiffHeader().Format(1, 2, 44100, 16, 4).Raw("data").U32(stated).Done();
    test::WriteFile(path, header);
    // The file is made as long as its header claims; otherwise it would be truncated sound, and
    // not the limit, that is reported.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(header.size() + stated)), 0);
    EXPECT_EQ(ReadWav(path, kAnalysisClipLimit).error, kAnalysisTooLong);
    // Zero seconds sets no time limit, so the byte limit answers: 2,000,000,000 is over
    // 1,000,000,000.
    EXPECT_EQ(ReadWav(path, ClipLimit{1'000'000'000, 0}).error, kClipTooLarge);
    unlink(path.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "peak resident size in KiB";
}

// The frame size follows from channels and bits, such as 2 * 16 / 8 = 4. The byte rate stays 0, so
// the conversion must not rely on it.
PcmClip Clip(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
             std::vector<std::uint8_t> data) {
    PcmClip clip;
    clip.format = {1, channels, rate, 0, static_cast<std::uint16_t>(channels * bits / 8), bits, 0};
    clip.data = std::move(data);
    return clip;
}

// Eight-bit samples are unsigned around 128: 255 gives (255 - 128) * 256 = 32512, and 0 gives
// -32768.
TEST(AnalysisSnippet, EightBitValuesAreCentredAndScaled) {
    EXPECT_EQ(Analysed(Clip(1, 44100, 8, {128, 0, 255})),
              (std::vector<std::int16_t>{0, -32768, 32512}));
}

// Analysis runs at 44100 Hz, so each 22050 Hz frame appears twice. The second mean is -150.5; a
// right shift would round it down to -151.
TEST(AnalysisSnippet, StereoAtHalfRateAveragesEachFrameTwice) {
    // Frames (L, R): (100, 201), (-100, -201): means 150 and -150, toward zero.
    const PcmClip clip = Clip(2, 22050, 16, test::Pcm16({100, 201, -100, -201}));
    EXPECT_EQ(Analysed(clip), (std::vector<std::int16_t>{150, 150, -150, -150}));
}

TEST(AnalysisSnippet, StartsOnAFrameAndRefreshesOnlyUpToTheEnd) {
    const PcmClip clip = Clip(1, 44100, 16, test::Pcm16({1, 2, 3, 4, 5}));
    // The -9 marks slots that must stay untouched. Byte 7 / 2 gives frame 3, counted from 0, which
    // holds the value 4; only two frames remain, so the caller has to go by the returned count.
    std::vector<std::int16_t> out(4, -9);
    // Byte 7 lies inside frame 3: the snippet starts there; frame 5 does not exist.
    EXPECT_EQ(CutAnalysisSnippet(clip, 7, out), 2u);
    EXPECT_EQ(out, (std::vector<std::int16_t>{4, 5, -9, -9}));
}

// Samples of 24 and 32 bits keep their top 16 bits; they were once analysed as silence.
TEST(AnalysisSnippet, WideSamplesKeepTheirTopSixteenBits) {
    // Bytes are little-endian: 56 34 12 is 0x123456, cut to 0x1234. The low bits are dropped, not
    // rounded, or the 32-bit -1 below would become 0.
    EXPECT_EQ(Analysed(Clip(1, 44100, 24, {0x56, 0x34, 0x12, 0x00, 0x00, 0x80})),
              (std::vector<std::int16_t>{0x1234, -32768}));
    EXPECT_EQ(Analysed(Clip(1, 44100, 32, {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF})),
              (std::vector<std::int16_t>{0x1234, -1}));
}

TEST(AnalysisSnippet, ConversionRefusesWidthsItCannotRead) {
    PcmClip clip = Clip(1, 44100, 16, test::Pcm16({1, 2}));
    // Set after the clip is built, so the frame size stays at 2 bytes and the width alone is at
    // fault.
    clip.format.bitsPerSample = 12;  // in 2-byte containers
    std::string error;
    EXPECT_FALSE(ToAnalysisSamples(clip, error));
    EXPECT_EQ(error, kAnalysisBadWidth);
}

// An hour at this rate is 28,800,000 bytes, but at 44100 Hz in 16 bits it would grow to about 317
// MB, so length is limited by time and not by input size.
TEST(AnalysisSnippet, ConversionRefusesMoreThanAnHour) {
    // One hour and a frame of 8-bit mono at 8000 Hz.
    const PcmClip clip = Clip(1, 8000, 8, std::vector<std::uint8_t>(8000u * 3600u + 2, 128));
    std::string error;
    EXPECT_FALSE(ToAnalysisSamples(clip, error));
    EXPECT_EQ(error, kAnalysisTooLong);
}

// Five bytes hold two whole 2-byte frames; the fifth byte must not turn into a sample.
TEST(AnalysisSnippet, IgnoresAPartialLastFrame) {
    std::vector<std::uint8_t> data = test::Pcm16({5, 6});
    data.push_back(0x7F);  // half a sample
    EXPECT_EQ(Analysed(Clip(1, 44100, 16, data)), (std::vector<std::int16_t>{5, 6}));
}

}  // namespace
}  // namespace tonvara
