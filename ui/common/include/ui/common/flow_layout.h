#pragma once
// A layout that sets its items side by side, each at the width it asks for, and goes on to the
// next line where the next would not fit: a row of controls that wraps instead of running past
// the window's edge, however long its texts are in the window's language. Items in a line keep
// their top edges; a line item (AddLineWidget) takes a line of its own across the whole width, at
// the height it needs there. Its height follows its width (heightForWidth). UI thread only.

#include <QLayout>
#include <QList>

namespace tonvara {

class FlowLayout : public QLayout {
  public:
    // spacing: between items in a line and between lines, in pixels.
    FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    // `widget` on a line of its own, as wide as the layout.
    void AddLineWidget(QWidget* widget);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    // As wide as all items in one line.
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    struct Entry {
        QLayoutItem* item;
        bool ownLine;
    };
    // Lays the items out in `rect` (placing them when `place`); the height used.
    int Arrange(const QRect& rect, bool place) const;

    QList<Entry> entries_;
    int horizontalSpacing_;
    int verticalSpacing_;
};

}  // namespace tonvara
