/*
 * Wraps items into lines with a single routine, Arrange, that either measures or places.
 * heightForWidth runs it without placing and setGeometry runs it with placing, so the height
 * promised for a width matches the layout later made at that width. The entries own their layout
 * items, and their order is the order on screen.
 */
#include "ui/common/flow_layout.h"

#include <QWidget>
#include <algorithm>

namespace tonvara {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), horizontalSpacing_(horizontalSpacing), verticalSpacing_(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt removes the entry before its item is deleted. Deleting a QWidgetItem leaves the
    // widget itself to its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::AddLineWidget(QWidget* widget) {
    // Gives the widget the layout's parent; QLayout::addWidget does this for ordinary items before
    // it calls addItem.
    addChildWidget(widget);
    entries_.push_back({new QWidgetItem(widget), true});
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    entries_.push_back({item, false});
}

int FlowLayout::count() const {
    return static_cast<int>(entries_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[index].item : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    return entries_.takeAt(index).item;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    // The largest single minimum, not a sum, because items can wrap until each has its own line.
    QSize least;
    for (const Entry& entry : entries_) {
        if (!entry.item->isEmpty())
            least = least.expandedTo(entry.item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    int width = 0;
    for (const Entry& entry : entries_) {
        if (!entry.item->isEmpty())
            width += entry.item->sizeHint().width() + horizontalSpacing_;
    }
    const QMargins m = contentsMargins();
    // The loop added one spacing too many: three items of 50 with spacing 6 give 168, less 6 is
    // 162. With no items the maximum keeps the width from going negative.
    width = std::max(0, width - horizontalSpacing_) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.left();
    int y = area.top();
    int lineHeight = 0;
    const auto newLine = [&] {
        // Does nothing at the start of a line, so consecutive line items leave no blank line
        // between them.
        if (x > area.left()) {
            y += lineHeight + verticalSpacing_;
            x = area.left();
            lineHeight = 0;
        }
    };
    for (const Entry& entry : entries_) {
        QLayoutItem* item = entry.item;
        if (item->isEmpty())
            continue;
        if (entry.ownLine) {
            newLine();
            const int height = item->hasHeightForWidth() ? item->heightForWidth(area.width())
                                                         : item->sizeHint().height();
            if (place)
                item->setGeometry(QRect(area.left(), y, area.width(), height));
            y += height + verticalSpacing_;
            continue;
        }
        const QSize hint = item->sizeHint();
        const int width = std::min(hint.width(), std::max(area.width(), 1));
        // The first item of a line is placed without this test. In an area of 100 with spacing 6,
        // widths 60 and 30 end at 96; a following 20 would start at 102 and wraps.
        if (x > area.left() && x + width > area.left() + area.width())
            newLine();
        if (place)
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        x += width + horizontalSpacing_;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // The spacing after the last line belongs to no line.
    const int bottom = x > area.left() ? y + lineHeight : y - verticalSpacing_;
    const QMargins m = contentsMargins();
    // Measured from rect.top(), so the top margin is already included. With nothing to lay out,
    // bottom can lie above the top, hence the maximum.
    return std::max(0, bottom - rect.top()) + m.bottom();
}

}  // namespace tonvara
