#pragma once
// The keyboard focus on a button that paints itself: a dotted rectangle 3 pixels inside its
// edge, as the control panel's picture buttons have always shown it, black dots on white so that
// it shows on a dark face too.

class QPainter;
class QRect;

namespace tonvara {

// Draws the focus rectangle inside `item`, the button's whole rectangle.
void DrawFocusFrame(QPainter& painter, const QRect& item);

}  // namespace tonvara
