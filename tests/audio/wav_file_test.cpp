/*
 * Checks how samples become a WAV file, first through the writer alone and then through the saving
 * of a recording store. The writer tests compare header bytes, names, permissions and a round trip
 * through the file player's reader. The saving tests fill a small store with marked blocks, save
 * it to a scratch folder and read the markers back to see which blocks were written and in what
 * order. They also check what the user is told, and what stays on disk, when saving is cancelled
 * or fails.
 */
#include "audio/wav_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/recording_player.h"
#include "audio/recording_store.h"
#include "audio/save_recording.h"
#include "audio_test_support.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "player/analysis_snippet.h"
#include "player/wav_reader.h"
#include "tests/support/hostile_files.h"

namespace tonvara {
namespace {

using test::AppendMarked;
using test::RecordedMessages;
using test::ScratchDir;

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers check
// sizes or contents.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the next line of a test runs.
    std::ofstream(path, std::ios::binary) << text;
}

// Reads four bytes, lowest first: 0x26 0x40 0 0 gives 0x4026 = 16422. The caller must make sure
// that at + 3 is inside the vector. The top byte is made unsigned before its shift, as a value
// from 0x80 up would not fit a signed int.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Marker of each 8192-sample block in the data chunk of a saved file.
std::vector<int> BlockMarkers(const std::vector<std::uint8_t>& file) {
    std::vector<int> markers;
    // Skips the header, then takes the first sample of each block. The two bytes are joined low
    // byte first and cast to 16 bits, so negative markers keep their sign.
    for (std::size_t at = kWavHeaderBytes; at < file.size(); at += kStoreBlockBytes) {
        markers.push_back(static_cast<std::int16_t>(file[at] | file[at + 1] << 8));
    }
    return markers;
}

TEST(WriteWavFile, OneBlockGivesTheExact46ByteHeaderAndTheSamples) {
    ScratchDir dir;
    std::vector<std::int16_t> samples(kBlockSamples);
    // A ramp from -28000 to 8191 * 7 - 28000 = 29337: it stays in the 16-bit range, and no two
    // samples are equal, so a shifted or swapped sample shows.
    for (std::size_t i = 0; i < kBlockSamples; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i) * 7 - 28000);
    const auto path = dir.path() / "one.wav";

    ASSERT_EQ(WriteWavFile(path, samples), WavWriteResult::Ok);

    const auto file = ReadBytes(path);
    // 46 header bytes and 8192 samples of 2 bytes. The RIFF size leaves out its own first 8 bytes,
    // hence 16430 - 8 = 16422 below.
    ASSERT_EQ(file.size(), 16430u);
    const std::vector<std::uint8_t> header = {
        'R',  'I',  'F', 'F', 0x26, 0x40, 0x00, 0x00,  // RIFF, 16422
        'W',  'A',  'V', 'E', 'f',  'm',  't',  ' ',   //
        18,   0,    0,   0,                            // format chunk size
        1,    0,    1,   0,                            // PCM, mono
        0x44, 0xAC, 0,   0,                            // 44100 Hz
        0x88, 0x58, 1,   0,                            // 88200 bytes/s
        2,    0,    16,  0,   0,    0,                 // align 2, 16 bits, no extra bytes
        'd',  'a',  't', 'a', 0x00, 0x40, 0x00, 0x00,  // data, 16384
    };
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 46), header);
    EXPECT_EQ(Le32(file, 4), 16422u);
    EXPECT_EQ(Le32(file, 42), 16384u);
    EXPECT_EQ(std::memcmp(file.data() + 46, samples.data(), 16384), 0);
}

TEST(WriteWavFile, NamesUpToTheFolderLimitAreWritten) {
    ScratchDir dir;
    const std::vector<std::int16_t> samples(16, 5);
    for (const std::size_t length : {247u, 248u, 255u}) {
        // The four characters of ".wav" count towards the length, so the whole name has exactly
        // `length` bytes; 255 is the usual limit for one name on Linux.
        const auto path = dir.path() / (std::string(length - 4, 'n') + ".wav");
        EXPECT_EQ(WriteWavFile(path, samples), WavWriteResult::Ok) << length;
        EXPECT_EQ(ReadBytes(path).size(), kWavHeaderBytes + 32) << length;
    }
    // Exactly the three files: a helper file left beside them would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST(WriteWavFile, ANewFileFollowsTheUmaskAReplacedOneKeepsItsPermissions) {
    ScratchDir dir;
    const std::vector<std::int16_t> samples(16, 5);
    // The umask belongs to the whole process, so it is changed only around the writes. With 027 a
    // new file asked for as 0666 comes out as 0640.
    const mode_t saved = ::umask(027);
    const auto fresh = dir.path() / "fresh.wav";
    const auto replaced = dir.path() / "replaced.wav";
    WriteBytes(replaced, "older");
    // 0604 lets others read, which a umask of 027 would take away, so this mode can only survive
    // if the writer carries it over.
    std::filesystem::permissions(replaced, static_cast<std::filesystem::perms>(0604));

    EXPECT_EQ(WriteWavFile(fresh, samples), WavWriteResult::Ok);
    EXPECT_EQ(WriteWavFile(replaced, samples), WavWriteResult::Ok);
    // Restores the umask before any ASSERT can leave the test early, and returns the value in
    // force until now, which shows whether the writer left it alone.
    const mode_t during = ::umask(saved);

    EXPECT_EQ(during, 027u);
    struct stat info;
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    // The mask drops the file type bits and keeps only the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat(replaced.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

TEST(WriteWavFile, WhatIsWrittenReadsBackAsItWas) {
    // The full 16-bit range and a length that is no whole block, written by the writer and read
    // by the file player's reader: format, samples and the analysis form all come back.
    ScratchDir dir;
    std::vector<std::int16_t> samples(kBlockSamples + 3);
    // Spreads the values over the 16-bit range: sample 1 is 4099 - 32768 = -28669, and sample 16
    // has wrapped round to 48 - 32768 = -32720. The factor is odd, so no value repeats within this
    // length.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i * 4099) % 65536 - 32768);
    // Puts both extremes at the very ends, where a dropped or clipped sample would be noticed.
    samples.front() = -32768;
    samples.back() = 32767;
    const auto path = (dir.path() / "round.wav").string();
    ASSERT_EQ(WriteWavFile(path, samples), WavWriteResult::Ok);

    const ClipReadResult read = ReadWav(path);
    ASSERT_TRUE(read.clip) << read.error;
    const PcmFormat& format = read.clip->format;
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSec, 44100u);
    EXPECT_EQ(format.avgBytesPerSec, 88200u);
    EXPECT_EQ(format.blockAlign, 2);
    EXPECT_EQ(format.bitsPerSample, 16);
    // Must hold before the comparison below, which reads this many bytes from both buffers.
    ASSERT_EQ(read.clip->data.size(), samples.size() * 2);
    EXPECT_EQ(std::memcmp(read.clip->data.data(), samples.data(), read.clip->data.size()), 0);
    std::string error;
    EXPECT_EQ(ToAnalysisSamples(*read.clip, error), samples) << error;
}

class SaveRecordingTest : public ::testing::Test {
  protected:
    SaveRecordingTest()
        : store_(options_), player_(devices_, messages_, store_, setup_, notices_.Executor()) {
        options_.recRepeating = 1;
        // Room for three blocks only, so a test can wrap the store with five.
        store_.AllocateStore(3);
    }
    // Runs notices left by a playback that was stopped while the player still exists.
    ~SaveRecordingTest() override { notices_.RunPending(); }

    // Saves to `target`, counting how often the user was asked.
    void Save(const std::optional<std::string>& target) {
        // The callback stands for the file dialog: it counts each question and answers with
        // `target`, where an empty optional means the user cancelled.
        SaveRecording(
            store_, player_,
            [&] {
                ++asked_;
                return target;
            },
            texts_, messages_);
    }

    AudioOptions options_;
    PlayerSetup setup_;
    RecordedMessages messages_;
    ScratchDir dir_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    RecordingStore store_;
    RecordingPlayer player_;
    SaveRecordingTexts texts_{"No data recored.", "Cannot create", "Write failed"};
    int asked_ = 0;
};

TEST_F(SaveRecordingTest, AWrappedStoreIsWrittenOldestFirstAndCanBeSavedAgain) {
    // Five blocks in a store of three: 3 and 4 take the places of 0 and 1, so the oldest left is 2
    // and does not sit in the first slot.
    for (int b = 0; b < 5; ++b)
        AppendMarked(store_, b);
    const auto first = dir_.path() / "first.wav";
    const auto second = dir_.path() / "second.wav";

    Save(first.string());
    Save(second.string());

    EXPECT_FALSE(store_.RecordingOn());
    EXPECT_EQ(BlockMarkers(ReadBytes(first)), (std::vector<int>{2, 3, 4}));
    // Three blocks of 16384 bytes and the 38 header bytes that follow the size field: 49190.
    EXPECT_EQ(Le32(ReadBytes(first), 4), 3 * 16384u + 38);
    // Equal files show that the first save neither used up the blocks nor moved the point where
    // reading starts.
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
    EXPECT_EQ(store_.Count(), 3);
    EXPECT_TRUE(messages_.warnings.empty());
}

TEST_F(SaveRecordingTest, SavingDuringPlaybackStopsItFirst) {
    for (int b = 0; b < 3; ++b)
        AppendMarked(store_, b);
    player_.SetContent(PlayerContent::Recording);
    player_.StartPlayer();
    // Without an open player the checks below would pass without showing that saving stops it.
    ASSERT_TRUE(player_.IsOpen());

    Save((dir_.path() / "during.wav").string());

    EXPECT_FALSE(player_.IsOpen());
    EXPECT_FALSE(devices_.LastOutput()->IsOpen());
    // All three blocks are there although the playback had already begun to read them: saving
    // starts from the oldest block, not from where playback stood.
    EXPECT_EQ(BlockMarkers(ReadBytes(dir_.path() / "during.wav")), (std::vector<int>{0, 1, 2}));
}

TEST_F(SaveRecordingTest, AnEmptyStoreWarnsWithoutAskingForAFile) {
    Save((dir_.path() / "never.wav").string());
    // The store is checked before the question, so the user does not pick a file for nothing.
    EXPECT_EQ(asked_, 0);
    EXPECT_EQ(messages_.warnings, std::vector<std::string>{"No data recored."});
    EXPECT_FALSE(store_.RecordingOn());
}

TEST_F(SaveRecordingTest, CancellingWritesNothingAndSaysNothing) {
    AppendMarked(store_, 1);
    Save(std::nullopt);
    EXPECT_EQ(asked_, 1);
    EXPECT_TRUE(messages_.warnings.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(SaveRecordingTest, AFolderThatCannotTakeTheFileIsReported) {
    AppendMarked(store_, 1);
    // The folder "missing" is never created, so the file cannot be made. The block stays in the
    // store, ready for another try.
    const auto target = dir_.path() / "missing" / "take.wav";
    Save(target.string());
    EXPECT_EQ(messages_.warnings, std::vector<std::string>{"Cannot create\n" + target.string()});
    EXPECT_EQ(store_.Count(), 1);
}

// A pipe named as the file would hold the save until something read it; a folder cannot be
// written over.
TEST_F(SaveRecordingTest, APipeOrAFolderNamedAsTheFileIsRefusedAtOnce) {
    AppendMarked(store_, 1);
    const auto pipePath = dir_.path() / "take.wav";
    const test::UnreadPipe pipe(pipePath.string(), std::chrono::seconds(10));
    ASSERT_TRUE(pipe.Made());
    Save(pipePath.string());
    EXPECT_FALSE(pipe.Waited());
    // The pipe was not replaced by an ordinary file of the same name.
    EXPECT_TRUE(pipe.StillAPipe());
    const auto folder = dir_.path() / "folder.wav";
    std::filesystem::create_directory(folder);
    Save(folder.string());
    // One warning for each attempt, in order, and both with the text for a file that cannot be
    // created rather than for a failed write.
    EXPECT_EQ(messages_.warnings, (std::vector<std::string>{"Cannot create\n" + pipePath.string(),
                                                            "Cannot create\n" + folder.string()}));
}

TEST_F(SaveRecordingTest, AWriteFailingPartWayKeepsTheExistingFileAndLeavesNoLitter) {
    for (int b = 0; b < 3; ++b)
        AppendMarked(store_, b);
    const auto target = dir_.path() / "keep.wav";
    WriteBytes(target, "an earlier recording");
    {
        // The whole file needs 46 + 3 * 16384 = 49198 bytes, so a limit of 20000 is met in the
        // second block, after writing has begun. The braces lift the limit before the files are
        // read and saved again.
        const test::FullDisk full(20000);
        Save(target.string());
    }
    EXPECT_EQ(messages_.warnings, std::vector<std::string>{"Write failed\n" + target.string()});
    const auto kept = ReadBytes(target);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "an earlier recording");
    // The one entry is the earlier file itself; an unfinished copy beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1);
    // Nothing was lost: the next save, with room again, writes the whole recording.
    Save(target.string());
    EXPECT_EQ(BlockMarkers(ReadBytes(target)), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace tonvara
