#pragma once
// The frequency box under the hovered note line, "%.2f HZ" at y 264..280. UI thread only.

#include <QImage>

namespace tonvara {

// Draws the box for hoverNote (0..87) into surface; nothing for -1.
void DrawHoverBox(QImage& surface, int hoverNote);

}  // namespace tonvara
