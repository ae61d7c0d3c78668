#include "player/mp3_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/mp3_header.h"
#include "tests/support/mp3_fixture.h"

namespace tonvara {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string TempPath(const std::string& name) {
    return testing::TempDir() + "mp3_decoder_" + name;
}

Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An ID3v2 tag whose size bytes are 00 00 02 01: 257 bytes after its 10-byte header.
Bytes Id3Tag() {
    Bytes tag = {'I', 'D', '3', 3, 0, 0, 0x00, 0x00, 0x02, 0x01};
    tag.resize(10 + 257, 0);
    return tag;
}

// The encoder tag in the first frame; its frame count follows the flags.
const std::string kInfo = "Info";

std::vector<std::int16_t> Samples(const PcmClip& clip) {
    std::vector<std::int16_t> samples(clip.data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(clip.data[2 * i] | clip.data[2 * i + 1] << 8);
    }
    return samples;
}

TEST(Mp3AudioStart, SkipsOneId3TagByItsSevenBitSize) {
    EXPECT_EQ(Mp3AudioStart(Id3Tag()), 267u);
    EXPECT_EQ(Mp3AudioStart(Bytes{0xFF, 0xFB, 0x90, 0xC4}), 0u);
}

struct HeaderCase {
    const char* name;
    Bytes bytes;
    bool accepted;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t avgBytes = 0;
    std::uint16_t blockSize = 0;
    std::uint32_t flags = 0;
};

class FrameHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(FrameHeader, GivesTheFormatOrRefuses) {
    const HeaderCase& c = GetParam();
    const std::optional<Mp3FormatRecord> record = ReadMp3FrameHeader(c.bytes);
    ASSERT_EQ(record.has_value(), c.accepted);
    if (!record) {
        return;
    }
    EXPECT_EQ(record->channels, c.channels);
    EXPECT_EQ(record->samplesPerSec, c.rate);
    EXPECT_EQ(record->avgBytesPerSec, c.avgBytes);
    EXPECT_EQ(record->blockSize, c.blockSize);
    EXPECT_EQ(record->flags, c.flags);
    EXPECT_EQ(record->formatTag, 0x55);
    EXPECT_EQ(record->blockAlign, 1);
    EXPECT_EQ(record->extraSize, 12);
    EXPECT_EQ(record->codecDelay, 1393);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, FrameHeader,
    testing::Values(
        // MPEG-1 Layer III, 128 kbit/s, 44100 Hz.
        HeaderCase{"Mono128k", {0xFF, 0xFB, 0x90, 0xC4}, true, 1, 44100, 16000, 417, 2},
        HeaderCase{"JointStereoPadded", {0xFF, 0xFB, 0x92, 0x44}, true, 2, 44100, 16000, 418, 1},
        // The protection bit is ignored.
        HeaderCase{"Protected", {0xFF, 0xFA, 0x90, 0x04}, true, 2, 44100, 16000, 417, 2},
        // MPEG-2, 80 kbit/s, 22050 Hz: the block size is counted with 1152 samples a frame.
        HeaderCase{"Mpeg2", {0xFF, 0xF3, 0x90, 0xC4}, true, 1, 22050, 10000, 522, 2},
        // Free format: accepted with no bit rate.
        HeaderCase{"FreeFormat", {0xFF, 0xFB, 0x00, 0x00}, true, 2, 44100, 0, 0, 2},
        HeaderCase{"ReservedRate", {0xFF, 0xFB, 0x9C, 0x00}, false},
        HeaderCase{"Mpeg25", {0xFF, 0xE3, 0x90, 0xC4}, false},
        HeaderCase{"ReservedVersion", {0xFF, 0xEB, 0x90, 0xC4}, false},
        HeaderCase{"LayerII", {0xFF, 0xFD, 0x90, 0xC4}, false},
        HeaderCase{"LayerI", {0xFF, 0xFF, 0x90, 0xC4}, false},
        HeaderCase{"NoSync", {0xFF, 0xDB, 0x90, 0xC4}, false},
        HeaderCase{"ThreeBytes", {0xFF, 0xFB, 0x90}, false}),
    [](const auto& info) { return info.param.name; });

class Mp3File : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        tone_ = test::SineFrames(440, 44100, 1, 3 * 44100);
        path_ = test::EncodeMp3(TempPath("tone.mp3"), tone_, 44100, 1);
    }
    void SetUp() override { ASSERT_FALSE(path_.empty()) << "lame failed"; }

    static std::vector<std::int16_t> tone_;
    static std::string path_;
};
std::vector<std::int16_t> Mp3File::tone_;
std::string Mp3File::path_;

TEST_F(Mp3File, DecodesToTheSoundItWasMadeFrom) {
    const ClipReadResult r = DecodeMp3(path_);
    ASSERT_TRUE(r.clip) << r.error;
    const PcmFormat& f = r.clip->format;
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplesPerSec, 44100u);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(f.blockAlign, 2);
    EXPECT_EQ(f.avgBytesPerSec, 88200u);
    // The encoder's delay and padding are removed: the same length, and no other alignment
    // matches the source better.
    const std::vector<std::int16_t> decoded = Samples(*r.clip);
    ASSERT_EQ(decoded.size(), tone_.size());
    const auto rmsError = [&](int lag) {
        double sum = 0;
        const std::size_t from = 4096;
        const std::size_t to = decoded.size() - 4096;
        for (std::size_t i = from; i < to; ++i) {
            sum += std::pow(decoded[i + lag] - tone_[i], 2);
        }
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    const double aligned = rmsError(0);
    EXPECT_LT(aligned, 1000.0);  // coding noise against an amplitude of 10000
    for (int lag = -50; lag <= 50; ++lag) {
        if (lag != 0) {
            EXPECT_GT(rmsError(lag), aligned) << "lag " << lag;
        }
    }
}

TEST_F(Mp3File, BehindAnId3TagDecodesTheSame) {
    Bytes tagged = Id3Tag();
    const Bytes plain = FileBytes(path_);
    tagged.insert(tagged.end(), plain.begin(), plain.end());
    const ClipReadResult withTag = DecodeMp3(tagged);
    ASSERT_TRUE(withTag.clip) << withTag.error;
    EXPECT_EQ(withTag.clip->data, DecodeMp3(plain).clip->data);
}

TEST_F(Mp3File, TheFormatComesFromTheFramesThemselves) {
    // A 16 kHz stereo header that opens no decodable frame, before the 44100 Hz mono stream
    // whose encoder tag claims two billion frames. Converting to the header's format made the
    // decoder step through every claimed frame, for the better part of a minute.
    Bytes damaged = {0xFF, 0xF3, 0x99, 0x49};
    Bytes stream = FileBytes(path_);
    const auto tag = std::search(stream.begin(), stream.end(), kInfo.begin(), kInfo.end());
    ASSERT_NE(tag, stream.end());
    std::fill(tag + 8, tag + 12, 0xFF);
    tag[8] = 0x7F;
    damaged.insert(damaged.end(), stream.begin(), stream.end());

    const ClipReadResult r = DecodeMp3(damaged);
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->format.samplesPerSec, 44100u);
    EXPECT_EQ(r.clip->format.channels, 1);
}

TEST_F(Mp3File, SoundOfAnotherFormatEndsTheClip) {
    const std::vector<std::int16_t> low = test::SineFrames(440, 22050, 1, 22050);
    const std::string lowPath = test::EncodeMp3(TempPath("low.mp3"), low, 22050, 1, 64);
    ASSERT_FALSE(lowPath.empty()) << "lame failed";
    Bytes joined = FileBytes(path_);
    const Bytes second = FileBytes(lowPath);
    joined.insert(joined.end(), second.begin(), second.end());

    const ClipReadResult r = DecodeMp3(joined);
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->format.samplesPerSec, 44100u);
    EXPECT_LE(r.clip->data.size(), (tone_.size() + 2 * 1152) * 2);
    // Said, not dropped in silence.
    EXPECT_EQ(r.note, "The file changes to sound of another format at 3.00 s, which was not read.");
}

TEST_F(Mp3File, RefusesWhatDoesNotStartWithAFrameHeader) {
    const Bytes plain = FileBytes(path_);
    Bytes junkAfterTag = Id3Tag();
    junkAfterTag.push_back(0);  // no search for the sync word that follows
    junkAfterTag.insert(junkAfterTag.end(), plain.begin(), plain.end());
    EXPECT_EQ(DecodeMp3(junkAfterTag).error, kMp3BadFormat);

    Bytes tagPastTheEnd = Id3Tag();
    tagPastTheEnd[6] = 0x7F;
    EXPECT_EQ(DecodeMp3(tagPastTheEnd).error, kMp3BadFormat);

    EXPECT_EQ(DecodeMp3(Bytes{}).error, kMp3BadFormat);
}

// Damage in the middle once made the decoder give up after 1 KB, and random bytes, which pass
// for frames of other formats, ended the sound there: the rest of the file was dropped without
// a word.
TEST_F(Mp3File, DamageAnywhereIsPassedOverAndTold) {
    const Bytes plain = FileBytes(path_);
    const std::size_t middle = plain.size() / 2;
    const std::size_t firstFrame = 417;  // lame's tag frame, then the first sound
    const struct {
        const char* name;
        Bytes damaged;
        double soundSeconds;  // at least this much sound is kept
        const char* note;     // a regular expression
    } cases[] = {
        {"random bytes in the middle",
         test::Overwritten(plain, middle, test::RandomBytes(2048, 12345)), 2.8,
         "Damaged data was skipped: 0\\.1[3-9] s at 1\\.4[0-9] s\\."},
        {"zeros in the middle", test::Overwritten(plain, middle, Bytes(2048, 0)), 2.8,
         "Damaged data was skipped: 0\\.1[3-9] s at 1\\.4[0-9] s\\."},
        {"random bytes before the sound settles",
         test::Overwritten(plain, 2 * firstFrame, test::RandomBytes(2048, 777)), 2.8,
         "Damaged data was skipped: 0\\.1[3-9] s at 0\\.0[0-9] s\\."},
        {"random bytes to the end",
         test::Overwritten(plain, middle, test::RandomBytes(plain.size() - middle, 99)), 1.4,
         "Damaged data was skipped: .*1\\.[45][0-9] s at 1\\.4[0-9] s\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipReadResult r = DecodeMp3(c.damaged);
        ASSERT_TRUE(r.clip) << r.error;
        EXPECT_EQ(r.clip->format.samplesPerSec, 44100u);
        EXPECT_GE(static_cast<double>(r.clip->data.size()), c.soundSeconds * 44100 * 2);
        EXPECT_THAT(r.note, testing::MatchesRegex(c.note));
        EXPECT_EQ(r.note, DamageNote(r.damage));
    }
    EXPECT_EQ(DecodeMp3(plain).note, "");
}

// Decoding stops where the sound passes the limit, with the limit named, instead of
// decoding the whole file first and blaming memory.
TEST_F(Mp3File, StopsAtTheLimitAndNamesIt) {
    EXPECT_EQ(DecodeMp3(path_, ClipLimit{kMaxClipBytes, 2}).error, kAnalysisTooLong);
    EXPECT_EQ(DecodeMp3(path_, ClipLimit{44100, 0}).error, kClipTooLarge);
    EXPECT_TRUE(DecodeMp3(path_, ClipLimit{kMaxClipBytes, 3}).clip);
}

TEST(Mp3Decoder, Mpeg2StereoKeepsItsRateAndChannels) {
    const std::string path = test::EncodeMp3(TempPath("mpeg2.mp3"),
                                             test::SineFrames(294, 22050, 2, 22050), 22050, 2, 64);
    ASSERT_FALSE(path.empty()) << "lame failed";
    ASSERT_EQ(FileBytes(path)[1] >> 3 & 3, 2) << "not an MPEG-2 stream";
    const ClipReadResult r = DecodeMp3(path);
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->format.channels, 2);
    EXPECT_EQ(r.clip->format.samplesPerSec, 22050u);
    EXPECT_EQ(r.clip->format.blockAlign, 4);
    EXPECT_EQ(r.clip->data.size(), 22050u * 4);
}

TEST(Mp3Decoder, AHeaderWithNoSoundBehindItCannotBeConverted) {
    Bytes lonely = {0xFF, 0xFB, 0x90, 0xC4};
    lonely.resize(100, 0);
    EXPECT_EQ(DecodeMp3(lonely).error, kMp3NotConverted);
}

TEST(Mp3Decoder, FileErrorsHaveTheirOwnMessages) {
    EXPECT_EQ(DecodeMp3(TempPath("missing.mp3")).error, kMp3CannotOpen);
    EXPECT_EQ(DecodeMp3(testing::TempDir()).error, kNotRegularFile);
    // Offset 0 of the process's own memory is never mapped: reading fails with EIO.
    EXPECT_EQ(DecodeMp3(std::string("/proc/self/mem")).error, kMp3ReadFailed);
}

}  // namespace
}  // namespace tonvara
