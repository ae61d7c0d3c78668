/*
 * Maps a record time index to its length in seconds, its ring size in blocks and its menu-style
 * label. An index outside the table is clamped to the nearest end, so callers may pass a stored
 * setting unchecked.
 */
#include "audio/record_time.h"

#include <algorithm>
#include <array>

#include "analysis/analysis_sizes.h"

namespace tonvara {
namespace {

constexpr std::array<int, kRecordTimeCount> kSeconds = {30,  60,  120, 180, 240, 300,  360,
                                                        420, 480, 540, 600, 900, 1200, 1800};

}  // namespace

int ClampRecordTimeIndex(int index) {
    return std::clamp(index, 0, kRecordTimeCount - 1);
}

int RecordTimeSeconds(int index) {
    return kSeconds[ClampRecordTimeIndex(index)];
}

int RecordTimeRingBlocks(int index) {
    // One second is added before the division rounds down, so the ring still covers the full time:
    // index 0 gives 31 * 44100 / 8192 = 166 blocks, about 30.8 s.
    return (RecordTimeSeconds(index) + 1) * kSampleRate / static_cast<int>(kBlockSamples);
}

std::string RecordTimeLabel(int index, LabelScript script) {
    const int clamped = ClampRecordTimeIndex(index);
    const int seconds = RecordTimeSeconds(clamped);
    // Only the first entry is counted in seconds; every other one is a whole number of minutes.
    const int number = clamped == 0 ? seconds : seconds / 60;
    const char* suffix;
    if (script == LabelScript::Cjk) {
        suffix = clamped == 0 ? " 秒" : " 分";
    } else {
        // Index 1 is 60 / 60 = 1, the one singular; index 11 gives "15 Minutes".
        suffix = clamped == 0 ? " Seconds" : clamped == 1 ? " Minute" : " Minutes";
    }
    return std::to_string(number) + suffix;
}

}  // namespace tonvara
