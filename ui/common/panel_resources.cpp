/*
 * Registers the panel's compiled-in resources on first use and loads pictures from them; each
 * loader calls InitPanelResources itself, so callers need no set order.
 */
#include "ui/common/panel_resources.h"

#include <QPixmap>
#include <cmath>

#include "res/sharp_picture.h"

// Stays outside the namespace because Q_INIT_RESOURCE declares a function and cannot be used
// within one.
static void InitPanelQrc() {
    Q_INIT_RESOURCE(panel);
}

namespace tonvara {

void InitPanelResources() {
    static const bool done = (InitPanelQrc(), true);
    (void)done;
}

QImage LoadPanelImage(const char* path, qreal ratio) {
    InitPanelResources();
    return SharpImage(QString::fromLatin1(path), ratio);
}

QPixmap PanelPixmap(const char* path, qreal ratio) {
    InitPanelResources();
    return SharpPixmap(QString::fromLatin1(path), ratio);
}

QCursor HelpCursor() {
    InitPanelResources();
    return QCursor(QPixmap(QString::fromLatin1(panel_images::kHelpCursor)), 1, 1);
}

int PixelSizeForCellHeight(int cellHeight) {
    // A cell height of 19 gives 19 / 1.117 = 17.01, so 17 pixels.
    return static_cast<int>(std::lround(cellHeight / 1.117));
}

}  // namespace tonvara
