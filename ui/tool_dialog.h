#pragma once
// What every tool window does with Enter and Escape, so that they all answer the keys alike:
// Escape closes the window as its close box does (its own close handling runs); Enter presses
// the window's default button where it has one, and otherwise does nothing. A window without a
// default action turns off its buttons' autoDefault, so that Enter never presses a button only
// because it has the focus (Space still does).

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
