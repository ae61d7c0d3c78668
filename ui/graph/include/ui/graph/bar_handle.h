#pragma once
// The control bar's handle: a small tab at the top edge of the scale graph, in the strip the
// pointer opens the bar from, that shows there is a bar and opens it from the keyboard (Tab to
// it, then Space or Enter). The pointer passes through it to the graph, so the bar drops down
// as it always has when the pointer touches the strip. With the focus it shows the dotted
// focus rectangle. UI thread only.

#include <QAbstractButton>

namespace tonvara {

class BarHandle : public QAbstractButton {
    Q_OBJECT
  public:
    explicit BarHandle(QWidget* parent);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tonvara
