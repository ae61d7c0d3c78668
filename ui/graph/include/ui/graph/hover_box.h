#pragma once
// The frequency box under the hovered note line, "%.2f HZ" at y 264..280. UI thread only.

#include <QImage>

#include "music/note_table.h"

namespace tonvara {

// Draws the box for hoverNote (0..87), its frequency from notes, into surface; nothing for -1.
void DrawHoverBox(QImage& surface, const NoteTable& notes, int hoverNote);

}  // namespace tonvara
