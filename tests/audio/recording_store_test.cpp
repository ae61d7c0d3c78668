/*
 * Checks the ring of sample blocks that holds a recording: how it fills, wraps, plays back, is put
 * in order and behaves without memory. Blocks carry a marker value, so the order in which they
 * come back shows which ones survived. Appending moves the write position, while reading moves a
 * separate playback cursor. The store consults the shared options when a block arrives, so loop
 * mode decides whether a full ring overwrites its oldest block or ends the recording.
 */
#include "audio/recording_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/record_time.h"
#include "audio_test_support.h"

namespace tonvara {
namespace {

using test::AppendMarked;
using test::RecordedMessages;

// Marker of each block ReadNextBlock hands out, until it runs dry.
std::vector<int> PlayBack(RecordingStore& store) {
    std::vector<int> markers;
    std::vector<std::int16_t> block(kBlockSamples, -1);
    // Each read advances the store's playback cursor, so a second pass over the same blocks needs
    // RewindPlayback() first.
    while (store.ReadNextBlock(StoreBlock(block.data(), kBlockSamples))) {
        markers.push_back(block.front());
    }
    return markers;
}

// Both ends are included, and a last value below the first gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

class RecordingStoreTest : public ::testing::Test {
  protected:
    AudioOptions options_;
    RecordedMessages messages_;
};

// Putting 200 blocks into 166 places overwrites the oldest 34. The ring then begins at block 34,
// and because it is full, the read and write positions coincide.
TEST_F(RecordingStoreTest, LoopModeKeepsTheNewestBlocksAndLinearisesOldestFirst) {
    options_.recTimeIndex = 0;
    options_.recRepeating = 1;
    RecordingStore store(options_);
    ASSERT_TRUE(store.ResizeStoreForRecordTime("no memory", messages_));
    ASSERT_EQ(store.Capacity(), 166);

    for (int b = 0; b < 200; ++b)
        AppendMarked(store, b);

    EXPECT_TRUE(store.RecordingOn());
    EXPECT_EQ(store.Count(), 166);
    EXPECT_EQ(store.ReadPosition(), 34);
    EXPECT_EQ(store.WritePosition(), 34);
    EXPECT_EQ(PlayBack(store), Range(34, 199));

    // Block 34 moves to the front of the buffer. The write position becomes 0 rather than 166,
    // since in a full ring the next place wraps round to the start.
    ASSERT_TRUE(store.LineariseStore());
    EXPECT_EQ(store.ReadPosition(), 0);
    EXPECT_EQ(store.WritePosition(), 0);
    const auto samples = store.LinearSamples();
    ASSERT_EQ(samples.size(), 166u * kBlockSamples);
    // Looking at the first and the last sample of each block also catches blocks shifted by part
    // of their length.
    for (int k = 0; k < 166; ++k) {
        ASSERT_EQ(samples[k * kBlockSamples], 34 + k) << "block " << k;
        ASSERT_EQ(samples[(k + 1) * kBlockSamples - 1], 34 + k) << "block " << k;
    }
    // The playback cursor is not touched by putting the ring in order.
    EXPECT_EQ(store.PlaybackCursor(), 166);
    store.RewindPlayback();
    EXPECT_EQ(PlayBack(store), Range(34, 199));
}

// The ring holds exactly 166 blocks without complaint. It is the 167th that switches recording
// off, calls the listener once with false and is itself dropped.
TEST_F(RecordingStoreTest, WithoutLoopTheBlockFindingTheRingFullStopsRecordingUnstored) {
    options_.recTimeIndex = 0;
    options_.recRepeating = 0;
    RecordingStore store(options_);
    std::vector<bool> switches;
    store.SetRecordingListener([&](bool on) { switches.push_back(on); });
    ASSERT_TRUE(store.ResizeStoreForRecordTime("no memory", messages_));

    for (int b = 0; b < 166; ++b)
        AppendMarked(store, b);
    EXPECT_TRUE(store.RecordingOn());
    EXPECT_TRUE(switches.empty());

    AppendMarked(store, 166);
    EXPECT_FALSE(store.RecordingOn());
    EXPECT_EQ(switches, std::vector<bool>{false});
    EXPECT_EQ(store.Count(), 166);
    EXPECT_EQ(PlayBack(store), Range(0, 165));
}

// With 3 of 4 places used, the write position stays at the free place 3, and LinearSamples()
// covers the filled blocks only, not the whole buffer.
TEST_F(RecordingStoreTest, LinearisingAStoreThatNeverWrappedMovesNothing) {
    RecordingStore store(options_);
    ASSERT_TRUE(store.AllocateStore(4));
    for (int b = 0; b < 3; ++b)
        AppendMarked(store, 10 + b);
    ASSERT_TRUE(store.LineariseStore());
    EXPECT_EQ(store.WritePosition(), 3);
    const auto samples = store.LinearSamples();
    ASSERT_EQ(samples.size(), 3u * kBlockSamples);
    EXPECT_EQ(samples[2 * kBlockSamples], 12);
}

// Five blocks in three places leave 2, 3 and 4. After one read the rewind goes back to 2, the
// oldest kept block, not to the first place in the buffer.
TEST_F(RecordingStoreTest, ResetEmptiesAndRewindReplaysFromTheOldestBlock) {
    options_.recRepeating = 1;
    RecordingStore store(options_);
    ASSERT_TRUE(store.AllocateStore(3));
    for (int b = 0; b < 5; ++b)
        AppendMarked(store, b);

    std::vector<std::int16_t> block(kBlockSamples);
    ASSERT_TRUE(store.ReadNextBlock(StoreBlock(block.data(), kBlockSamples)));
    EXPECT_EQ(block.front(), 2);
    store.RewindPlayback();
    EXPECT_EQ(PlayBack(store), Range(2, 4));

    store.ResetStore();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.PlaybackCursor(), 0);
    EXPECT_TRUE(PlayBack(store).empty());
    EXPECT_FALSE(store.LineariseStore());
    AppendMarked(store, 7);
    EXPECT_EQ(PlayBack(store), std::vector<int>{7});
}

// Indexes below 0 act as 0 and those above 13 as 13. The sizes run slightly over the labelled
// time: 166 * 8192 / 44100 is about 30.8 seconds for the 30-second entry.
TEST_F(RecordingStoreTest, RecordTimeIndexIsClampedToTheTable) {
    const struct {
        int index;
        int blocks;
    } cases[] = {{-3, 166}, {0, 166}, {1, 328}, {10, 3235}, {11, 4850}, {13, 9695}, {20, 9695}};
    for (const auto& c : cases) {
        options_.recTimeIndex = c.index;
        // A store that may not allocate anything still records the requested size.
        RecordingStore store(options_, 0);
        store.ResizeStoreForRecordTime("no memory", messages_);
        EXPECT_EQ(store.Capacity(), c.blocks) << "index " << c.index;
    }
}

// The second constructor argument caps the allocation, and 1024 is far too little for 328 blocks.
// In loop mode an append to the bufferless store is dropped and recording stays on.
TEST_F(RecordingStoreTest, OutOfMemoryWarnsAndLeavesAnInertStore) {
    options_.recTimeIndex = 1;
    options_.recRepeating = 1;
    RecordingStore store(options_, 1024);
    EXPECT_FALSE(store.ResizeStoreForRecordTime("No enough memory", messages_));
    EXPECT_EQ(messages_.warnings, std::vector<std::string>{"No enough memory"});
    EXPECT_FALSE(store.HasBuffer());

    AppendMarked(store, 1);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(store.RecordingOn());
    EXPECT_TRUE(PlayBack(store).empty());
    EXPECT_FALSE(store.LineariseStore());
    EXPECT_TRUE(store.LinearSamples().empty());

    // The same store sees the changed option at its next append: without loop mode, a block that
    // has no place to go ends the recording.
    options_.recRepeating = 0;
    AppendMarked(store, 2);
    EXPECT_FALSE(store.RecordingOn());
}

// The last two cases are out of range and clamp like the store sizes: -1 reads as index 0, and 99
// as index 13.
TEST(RecordTimeLabel, ReadsInEachScript) {
    const struct {
        int index;
        LabelScript script;
        const char* label;
    } cases[] = {
        {0, LabelScript::English, "30 Seconds"}, {1, LabelScript::English, "1 Minute"},
        {2, LabelScript::English, "2 Minutes"},  {13, LabelScript::English, "30 Minutes"},
        {0, LabelScript::Cjk, "30 秒"},          {1, LabelScript::Cjk, "1 分"},
        {11, LabelScript::Cjk, "15 分"},         {-1, LabelScript::English, "30 Seconds"},
        {99, LabelScript::Cjk, "30 分"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordTimeLabel(c.index, c.script), c.label) << "index " << c.index;
    }
}

}  // namespace
}  // namespace tonvara
