#pragma once
// How every tool window opens: at most one at a time, kept in its opener's slot; asking again
// only brings the open one forward. UI thread only.

#include <QPointer>

namespace tonvara {

// Makes the window with make() when slot holds none, then shows, raises and activates it.
template <typename Window, typename Make>
Window* ShowToolWindow(QPointer<Window>& slot, Make make) {
    if (slot.isNull()) {
        slot = make();
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

}  // namespace tonvara
