/*
 * Shows a score in a widget and lets the user pick a bar or a range of bars by mouse or keyboard.
 * The layout for the current width is kept in layout_, which painting, hit-testing and place_
 * share, so it is redone whenever the score or the size changes. Clicks and keys meet in
 * ChooseBar, which updates marks_, repaints, renews the accessible description and reports the
 * range through loop_. SetMarks takes marks from outside and reports the current bar's rectangle
 * through place_.
 */
#include "ui/pieces/score_view.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/common/ui_text.h"

namespace tonvara {

namespace {

// Each arg() call fills the lowest-numbered placeholder left, so the values go in by the numbers
// in the text: "%1 of %2" with 3 and 24 becomes "3 of 24".
QString Format(TextId id, UiLanguage language, std::initializer_list<QString> values) {
    QString text = UiText(id, language);
    for (const QString& value : values) {
        text = text.arg(value);
    }
    return text;
}

}  // namespace

ScoreView::ScoreView(UiLanguage language, QWidget* parent) : QWidget(parent), language_(language) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(UiText(TextId::PiecesScore, language));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes Qt's layouts ask heightForWidth, because the height a score takes follows from its
    // width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

// The pointer is kept and read again on later paints, resizes and keys, so the score must stay
// valid until another call replaces it; null empties the view. Marks and anchor are bar indices
// into the old score, so they are dropped before Describe reads them.
void ScoreView::SetScore(const Score* score) {
    score_ = score;
    marks_ = {};
    anchorBar_ = -1;
    LayOut();
    Describe();
}

void ScoreView::SetMarks(const ScoreMarks& marks) {
    const bool moved =
        marks.currentBar != marks_.currentBar || marks.currentNote != marks_.currentNote;
    // The cursor belongs to this view, so the incoming one is ignored. The loop range in `marks`
    // does replace the one chosen here.
    const int cursor = marks_.cursorBar;
    marks_ = marks;
    marks_.cursorBar = cursor;
    update();
    if (moved) {
        Describe();
    }
    // Repeating the same position does not call place_ again, and an index of -1 or past the
    // layout's bars is passed over.
    if (moved && place_ && score_ && marks_.currentBar >= 0 &&
        marks_.currentBar < static_cast<int>(layout_.bars.size())) {
        place_(layout_.bars[marks_.currentBar].box.toAlignedRect());
    }
}

void ScoreView::LayOut() {
    layout_ = score_ ? LayOutScore(*score_, width(), kScoreDigitPixels) : ScoreLayout{};
    updateGeometry();
    update();
}

// Laid out afresh because Qt may ask about widths other than the current one, which layout_ cannot
// answer.
int ScoreView::heightForWidth(int width) const {
    return score_
               ? static_cast<int>(std::ceil(LayOutScore(*score_, width, kScoreDigitPixels).height))
               : 0;
}

QSize ScoreView::sizeHint() const {
    return {720, std::max(200, heightForWidth(720))};
}

void ScoreView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void ScoreView::paintEvent(QPaintEvent* event) {
    if (!score_) {
        return;
    }
    QPainter painter(this);
    // What is exposed (in the scroll area, the part that shows) is all that is drawn.
    painter.setClipRect(event->rect());
    // Works on a copy, so the cursor is hidden without focus but comes back at the same bar.
    ScoreMarks shown = marks_;
    if (!hasFocus()) {
        shown.cursorBar = -1;
    }
    PaintScore(painter, layout_, *score_, shown);
}

QImage ScoreView::Render(int width, qreal pixelRatio) const {
    const ScoreLayout layout = score_ ? LayOutScore(*score_, width, kScoreDigitPixels) : layout_;
    // The image is sized in device pixels while layout and painter use logical ones: width 800 at
    // ratio 2 gives 1600 pixels across. The ratio must be set before the painter opens for the two
    // to agree.
    QImage image(QSize(width, static_cast<int>(std::ceil(layout.height))) * pixelRatio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    if (score_) {
        QPainter painter(&image);
        ScoreMarks shown = marks_;
        shown.cursorBar = -1;
        PaintScore(painter, layout, *score_, shown);
    }
    return image;
}

void ScoreView::mousePressEvent(QMouseEvent* event) {
    const int bar = BarAt(layout_, event->position());
    if (bar >= 0) {
        ChooseBar(bar, event->modifiers() & Qt::ShiftModifier);
    }
    QWidget::mousePressEvent(event);
}

void ScoreView::keyPressEvent(QKeyEvent* event) {
    if (!score_ || score_->bars.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = static_cast<int>(score_->bars.size()) - 1;
    const int cursor = marks_.cursorBar < 0 ? 0 : marks_.cursorBar;
    const bool stretch = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
        case Qt::Key_Left:
            // Without a cursor either arrow lands on bar 0; after that each press moves one bar
            // and stops at the ends.
            ChooseBar(std::max(0, marks_.cursorBar < 0 ? 0 : cursor - 1), stretch);
            return;
        case Qt::Key_Right:
            ChooseBar(std::min(last, marks_.cursorBar < 0 ? 0 : cursor + 1), stretch);
            return;
        case Qt::Key_Home:
            ChooseBar(0, stretch);
            return;
        case Qt::Key_End:
            ChooseBar(last, stretch);
            return;
        case Qt::Key_Escape:
            // Escape is used up only while there is a loop; otherwise it goes on to QWidget, so an
            // enclosing dialog can still act on it. Dropping the anchor makes the next Shift
            // choice start a new range, while the cursor stays.
            if (marks_.loopFirst >= 0) {
                marks_.loopFirst = marks_.loopLast = -1;
                anchorBar_ = -1;
                update();
                Describe();
                if (loop_) {
                    loop_(-1, -1);
                }
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

// The anchor is the fixed end of the range and moves only on a choice without Shift, or when there
// is none. Choosing 5, then 2 with Shift, gives 2 to 5; then 8 with Shift gives 5 to 8.
void ScoreView::ChooseBar(int bar, bool stretch) {
    if (!stretch || anchorBar_ < 0) {
        anchorBar_ = bar;
    }
    marks_.cursorBar = bar;
    marks_.loopFirst = std::min(anchorBar_, bar);
    marks_.loopLast = std::max(anchorBar_, bar);
    update();
    Describe();
    if (loop_) {
        loop_(marks_.loopFirst, marks_.loopLast);
    }
}

void ScoreView::Describe() {
    if (!score_) {
        setAccessibleDescription({});
        return;
    }
    QStringList said{QString::fromStdString(score_->title), ScoreHeading(*score_)};
    const int bars = static_cast<int>(score_->bars.size());
    if (marks_.loopFirst >= 0) {
        said << Format(TextId::PiecesLoopBars, language_,
                       {QString::number(score_->bars[marks_.loopFirst].number),
                        QString::number(score_->bars[marks_.loopLast].number)});
    }
    // The first figure is the number the score gives the bar, not its index; the second is the
    // count of bars.
    if (marks_.currentBar >= 0 && marks_.currentBar < bars) {
        said << Format(
            TextId::PiecesBarOf, language_,
            {QString::number(score_->bars[marks_.currentBar].number), QString::number(bars)});
    }
    setAccessibleDescription(said.join(QStringLiteral(", ")));
}

}  // namespace tonvara
