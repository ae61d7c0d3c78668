#pragma once
// What every tool window does with Enter and Escape, so that they all answer the keys alike:
// both go to the focused control like any other key and are never taken as dialog keys, so
// neither closes the window nor presses a button a player did not aim at (Space still presses
// the focused button, the close box still closes).

#include <QDialog>

class QKeyEvent;

namespace tonvara {

class ToolDialog : public QDialog {
  public:
    using QDialog::QDialog;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tonvara
