#pragma once
// The take review's picture as a widget: it paints what the window says is in view, and hands
// the player's clicks, wheel and keys back to the window. Sharp at any pixel density: it is
// drawn, never scaled. UI thread.

#include <QWidget>
#include <functional>

#include "ui/review/review_paint.h"

namespace tonvara {

class ReviewCanvas final : public QWidget {
  public:
    struct Actions {
        std::function<ReviewPicture()> picture;
        std::function<void(QPointF at)> click;                     // a click, in the widget
        std::function<void(double steps, double atSeconds)> zoom;  // in (+) or out (-)
        std::function<void(double views)> scroll;                  // by this share of the view
        std::function<void(int by)> choose;  // the next (+1) or previous (-1) note
        std::function<void()> play;          // from the note chosen
    };

    ReviewCanvas(Actions actions, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Actions actions_;
};

}  // namespace tonvara
