#pragma once
// Room for a window's title. A window manager draws the title in its own bar, beside its
// buttons, and shortens a title that does not fit ("Custo… nation"); a small dialog is made at
// least as wide as its title needs there.

class QWidget;

namespace tonvara {

// The width a title bar needs for the window's title, its icon and its buttons, in the window's
// pixels.
int TitleBarWidth(const QWidget& window);
// Makes the window's least width at least that. Call after setting the title.
void KeepTitleInView(QWidget& window);

}  // namespace tonvara
