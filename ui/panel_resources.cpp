/*
 * Loads the panel's images and cursor from Qt resources, registered on first use.
 */
#include "ui/panel_resources.h"

#include <QPixmap>
#include <cmath>

// Stays at global scope: Q_INIT_RESOURCE cannot be used inside a namespace.
static void InitPanelQrc() {
    Q_INIT_RESOURCE(panel);
}

namespace tonvara {

void InitPanelResources() {
    static const bool done = (InitPanelQrc(), true);
    (void)done;
}

QImage LoadPanelImage(const char* path) {
    InitPanelResources();
    return QImage(QString::fromLatin1(path));
}

QCursor HelpCursor() {
    InitPanelResources();
    return QCursor(QPixmap(QString::fromLatin1(panel_images::kHelpCursor)), 1, 1);
}

// Rounds to nearest: 22 gives 20, 12 gives 11.
int PixelSizeForCellHeight(int cellHeight) {
    return static_cast<int>(std::lround(cellHeight / 1.117));
}

}  // namespace tonvara
