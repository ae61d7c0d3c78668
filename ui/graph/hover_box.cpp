/*
 * Paints the hovered note's frequency straight onto the given image, and leaves the image
 * untouched when the note index is negative.
 */
#include "ui/graph/hover_box.h"

#include <QPainter>

#include "music/note_table.h"
#include "ui/common/graph_text.h"
#include "ui/graph/graph_geometry.h"

namespace tonvara {

void DrawHoverBox(QImage& surface, const NoteTable& notes, int hoverNote) {
    if (hoverNote < 0) {
        return;
    }
    const int x = NoteLineX(hoverNote);
    QPainter painter(&surface);
    painter.setFont(GraphFont(12, 700));
    // The box is centred on the note line and ends just above the baseline at y = 280: note 10 has
    // x = 350, so it spans 310 to 389, rows 264 to 279.
    DrawOpaqueText(painter, QRect(x - 40, 264, 80, 16), Qt::AlignCenter,
                   QString::asprintf("%.2f HZ", notes.NoteFrequency(ClampNoteIndex(hoverNote))),
                   QColor(0, 128, 128), QColor(238, 238, 238));
}

}  // namespace tonvara
