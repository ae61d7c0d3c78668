#pragma once
// The record-time choices of loop recording: how many seconds the store keeps, how many
// capture blocks that makes, and the labels the parameter dialog lists.

#include <string>

namespace tonvara {

inline constexpr int kRecordTimeCount = 14;

// Any index is accepted; out-of-range values take the nearest entry (0..13).
int ClampRecordTimeIndex(int index);

// Seconds kept by entry index (clamped): 30, 60, 120, ... 1800.
int RecordTimeSeconds(int index);

// Ring size in capture blocks of 8192 samples for entry index (clamped):
// (seconds + 1) * 44100 / 8192, e.g. 166 for 30 s, 9695 for 30 min.
int RecordTimeRingBlocks(int index);

// Chinese and Japanese share the number + " 秒"/" 分" form; English spells the unit out.
enum class LabelScript { Cjk, English };

// Label for entry index (clamped), UTF-8: "30 Seconds", "1 Minute", "15 分", ...
std::string RecordTimeLabel(int index, LabelScript script);

}  // namespace tonvara
