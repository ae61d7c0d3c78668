#pragma once
// The score view: a score in numbered notation (ui/pieces/score_paint.h) as wide as the view, as
// tall as the score needs (it lives in a scroll area, which it keeps on the note being played),
// with what a run says over it. Bars A–B to loop are chosen with the mouse (a click a bar, a
// shift-click the other end) or the keyboard (Left and Right move to a bar, Shift with them
// stretches the choice, Escape takes the whole piece); the screen reader hears the bar and the
// note being played with its cents. UI thread.

#include <QWidget>
#include <functional>

#include "app/texts/ui_language.h"
#include "score/score.h"
#include "ui/pieces/score_layout.h"
#include "ui/pieces/score_paint.h"

namespace tonvara {

class ScoreView : public QWidget {
  public:
    // Bars first..last (indices) chosen to loop; -1, -1 for the whole piece.
    using LoopListener = std::function<void(int first, int last)>;
    // Where the note being played now stands, for the scroll area to keep it in view.
    using PlaceListener = std::function<void(const QRect& place)>;

    ScoreView(UiLanguage language, QWidget* parent);

    // The score drawn; it must outlive the view or be replaced first. Clears the marks.
    void SetScore(const Score* score);
    const Score* Shown() const { return score_; }
    void SetMarks(const ScoreMarks& marks);
    const ScoreMarks& Marks() const { return marks_; }
    void SetLoopListener(LoopListener listener) { loop_ = std::move(listener); }
    void SetPlaceListener(PlaceListener listener) { place_ = std::move(listener); }

    // The view drawn into an image of `width` logical pixels at `pixelRatio`.
    QImage Render(int width, qreal pixelRatio) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void LayOut();
    void ChooseBar(int bar, bool stretch);
    void Describe();

    UiLanguage language_;
    const Score* score_ = nullptr;
    ScoreLayout layout_;
    ScoreMarks marks_;
    int anchorBar_ = -1;  // where a stretched choice started
    LoopListener loop_;
    PlaceListener place_;
};

// The size of the digits on screen, in logical pixels.
inline constexpr double kScoreDigitPixels = 22.0;

}  // namespace tonvara
