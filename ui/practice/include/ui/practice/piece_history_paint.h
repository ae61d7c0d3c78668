#pragma once
// The practice window's picture of a piece: its runs over the weeks (each run's mean deviation
// as a point on its day, the notes it missed as a bar under it) and its weakest bars over
// those runs (a bar each, as long as its mean deviation, its missed notes beside it).

#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/texts/ui_language.h"
#include "history/history_records.h"

namespace tonvara {

// How many of the weakest bars the picture lists.
inline constexpr std::size_t kWeakestBarsShown = 6;

// `runs` oldest first; days firstDay..lastDay (Julian day numbers); `dayOf` a run's day.
void PaintPieceHistory(QPainter& painter, const QRectF& area,
                       const std::vector<StoredPieceRun>& runs, std::int64_t firstDay,
                       std::int64_t lastDay, const std::function<std::int64_t(std::int64_t)>& dayOf,
                       UiLanguage language);

}  // namespace tonvara
