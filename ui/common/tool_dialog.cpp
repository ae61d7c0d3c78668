#include "ui/common/tool_dialog.h"

#include <QKeyEvent>

namespace tonvara {

void ToolDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject() on Escape (hiding the window behind its close handling's back) and
    // press the default button on Enter; a tool window stays open and does neither.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            QWidget::keyPressEvent(event);
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace tonvara
