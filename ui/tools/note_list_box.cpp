/*
 * Paints a list of notes, each row showing a degree digit with octave dots in its left half and a
 * result text in its right half. Rebuild makes one item per note of the scale and stores the
 * note's code under Qt::UserRole. The results are kept apart from the items, in results_, indexed
 * by row. The delegate fetches both through CodeAt and ResultText on every paint, so a changed
 * result shows only once the row is painted again.
 */
#include "ui/tools/note_list_box.h"

#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tonvara {
namespace {

const QColor kOddRowGrey(224, 224, 224);
constexpr int kDotSize = 2;

class NoteRowDelegate final : public QStyledItemDelegate {
  public:
    explicit NoteRowDelegate(NoteListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), NoteListBox::kItemHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect item = option.rect;
        const int left = item.left();
        const int right = item.left() + item.width();  // exclusive, as the halves are counted
        const int top = item.top();
        const int bottom = item.top() + item.height();
        // The right half takes the spare pixel of an odd width: from 0 to 101 the middle is 50,
        // giving halves of 50 and 51.
        const int middle = (left + right) / 2;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group =
            option.state.testFlag(QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;

        // The painter is shared with the other rows, so the pen and font set below must not leak
        // out of this one.
        painter->save();
        QColor textColour;
        QColor dotColour;
        if (selected) {
            painter->fillRect(item, option.palette.color(group, QPalette::Highlight));
            textColour = option.palette.color(group, QPalette::HighlightedText);
            dotColour = Qt::white;
        } else {
            const bool odd = index.row() % 2 == 1;
            painter->fillRect(item,
                              odd ? kOddRowGrey : option.palette.color(group, QPalette::Base));
            textColour = option.palette.color(group, QPalette::Text);
            dotColour = Qt::black;
        }

        // The code packs two values: the units are the digit and the tens choose the octave dots.
        // So 5 is a 5 with a dot below, 15 a plain 5, 25 a 5 with one dot above and 35 with two.
        const int code = list_.CodeAt(index.row());
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        painter->setPen(textColour);
        painter->setFont(option.font);
        painter->drawText(QRect(left, top, middle - left, item.height()), flags,
                          QString::number(code % 10));

        // Octave dots, centred in the left half: one below for the low octave, one or two above
        // for the higher ones.
        const int dotX = (left + middle) / 2 - 1;
        // y is the dot's upper edge. As bottom is exclusive, a dot at bottom - 5 leaves three
        // pixel rows free under it.
        auto dot = [&](int y) { painter->fillRect(dotX, y, kDotSize, kDotSize, dotColour); };
        switch (code / 10) {
            case 0:
                dot(bottom - 5);
                break;
            case 2:
                dot(top + 5);
                break;
            case 3:
                dot(top + 3);
                // The first dot fills rows 3 and 4, so starting at 6 leaves one clear row between
                // the two.
                dot(top + 6);
                break;
            default:
                break;
        }

        painter->drawText(QRect(middle, top, right - middle, item.height()), flags,
                          list_.ResultText(index.row()));

        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            // Copies the rectangle, state and palette into the focus option, which would otherwise
            // have no area to draw in.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor =
                option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            const QWidget* widget = option.widget;
            QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }

  private:
    NoteListBox& list_;
};

}  // namespace

NoteListBox::NoteListBox(QWidget* parent) : QListWidget(parent) {
    // The view does not take ownership of a delegate; this one is freed as a child of the list, so
    // its reference to the list stays valid.
    setItemDelegate(new NoteRowDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results_.fill(QStringLiteral("-"));
}

void NoteListBox::Rebuild(MusicKey key, ScaleKind kind, int openStringOffset) {
    clear();
    for (int note : ScaleTargets(kind, key, openStringOffset)) {
        const int code = DegreeCode(key, note);
        auto* row = new QListWidgetItem(QString::number(code), this);
        row->setData(Qt::UserRole, code);
    }
    // Results go by row number, so old ones would now stand beside different notes.
    results_.fill(QStringLiteral("-"));
}

void NoteListBox::ResetResults() {
    results_.fill(QStringLiteral("-"));
    // Results are not item data, so the model signals no change and the repaint must be asked for.
    viewport()->update();
}

// Positions out of range are ignored. The text is only stored; no repaint is requested here.
void NoteListBox::SetResultText(int position, const QString& text) {
    if (position >= 0 && position < static_cast<int>(results_.size())) {
        results_[position] = text;
    }
}

QString NoteListBox::ResultText(int position) const {
    if (position < 0 || position >= static_cast<int>(results_.size())) {
        return {};
    }
    return results_[position];
}

int NoteListBox::CodeAt(int row) const {
    const QListWidgetItem* entry = item(row);
    // A row without an item gives code 0.
    return entry != nullptr ? entry->data(Qt::UserRole).toInt() : 0;
}

}  // namespace tonvara
