#include "ui/tool_dialog.h"

#include <QKeyEvent>

namespace tonvara {

void ToolDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject(), which hides the window without its close handling.
    if (event->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tonvara
