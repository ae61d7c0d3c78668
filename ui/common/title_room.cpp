#include "ui/common/title_room.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace tonvara {
namespace {

// Title bars set their text in bold, a little larger than a dialog's own text in some themes;
// beside it an icon and three buttons, each about as wide as two lines of text are high.
constexpr double kTitleFontGrowth = 1.15;
constexpr int kTitleBarItems = 4;

}  // namespace

int TitleBarWidth(const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int text = metrics.horizontalAdvance(window.windowTitle());
    return static_cast<int>(text * kTitleFontGrowth) + kTitleBarItems * 2 * metrics.height();
}

void KeepTitleInView(QWidget& window) {
    window.setMinimumWidth(std::max(window.minimumWidth(), TitleBarWidth(window)));
}

}  // namespace tonvara
