#pragma once
// The history file's tables, one list of statements per schema version: statements[v] bring
// a file of version v to v + 1. A file made by any earlier release is brought forward step by
// step; a step never rewrites what an earlier one made, so the steps stay as they shipped.

#include <span>
#include <string_view>

namespace tonvara {

// "Tonv": marks a file as this program's, so another program's SQLite file is not taken for it.
inline constexpr int kHistoryApplicationId = 0x546F6E76;

// The version this program writes.
int CurrentHistoryVersion();
// The step (from this version to the next) after whose statements the figures are converted to
// equal temperament (history_equal_conversion.h).
inline constexpr int kEqualTemperamentStep = 4;
// The statements that bring version `from` to `from + 1`.
std::span<const std::string_view> HistoryMigration(int from);

}  // namespace tonvara
