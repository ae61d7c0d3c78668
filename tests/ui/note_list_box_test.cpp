// The note list of scale training as drawn: 28-pixel rows, colours by position and selection,
// the degree digit with its octave dots, the result beside it, and rebuilds.
#include <QTest>

#include "training/scale_model.h"
#include "ui/tools/note_list_box.h"

using namespace tonvara;

namespace {

// Used for its low first row: in this key the list starts at code 5, where key C starts at 12.
constexpr MusicKey kKeyG{7};
const QColor kOddRowGrey(224, 224, 224);

}  // namespace

// Each test rebuilds the list for a key and scale, then either reads its items or grabs the drawn
// rows and checks single pixels at places worked out from the row rectangles.
class NoteListBoxTest : public QObject {
    Q_OBJECT

    NoteListBox* list_ = nullptr;

    // The rows' area, in the rows' own coordinates, once the view has laid out its rows.
    QImage Picture() const {
        // Lets pending layout and paint events run first. Grabbing just the viewport leaves out
        // the frame, so image coordinates match those Row() returns.
        QCoreApplication::processEvents();
        return list_->grab(list_->viewport()->geometry()).toImage();
    }
    QRect Row(int row) const { return list_->visualItemRect(list_->item(row)); }
    // A corner of the row's right half, clear of any text.
    static QColor Background(const QImage& image, const QRect& row) {
        return image.pixelColor(row.right() - 2, row.top() + 1);
    }
    // The left edge of a dot, one pixel left of the centre of the row's left half. For a row at 0
    // that is 100 wide, the middle is 50 and the result 24.
    static int DotX(const QRect& row) {
        const int middle = (row.left() + row.left() + row.width()) / 2;
        return (row.left() + middle) / 2 - 1;
    }
    // An inactive window may use other palette colours, and the test window need not get the
    // focus, so the expected colours come from the group that applies.
    QPalette::ColorGroup Group() const {
        return list_->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    }

  private slots:
    void init() {
        list_ = new NoteListBox;
        // Room for 15 rows of 28 pixels, 420 in all, plus the frame, so that row 14 is inside the
        // grabbed picture without scrolling.
        list_->resize(160, 15 * NoteListBox::kItemHeight + 2 * list_->frameWidth());
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_));
    }
    void cleanup() { delete list_; }

    void rowsHoldTheCodesOfTheScale() {
        list_->Rebuild(kKeyC, ScaleKind::SevenNotes);
        QCOMPARE(list_->count(), 15);
        QCOMPARE(list_->CodeAt(0), 12);
        QCOMPARE(list_->item(14)->text(), QString("32"));
        // A rebuild leaves no row current and none selected.
        QCOMPARE(list_->currentRow(), -1);
        QCOMPARE(list_->selectedItems().size(), 0);
        for (int row = 0; row < list_->count(); ++row) {
            QCOMPARE(Row(row).height(), NoteListBox::kItemHeight);
        }
    }

    void rowsAlternateAndTheSelectionIsHighlighted() {
        list_->Rebuild(kKeyC, ScaleKind::SevenNotes);
        list_->setCurrentRow(3);
        const QImage image = Picture();
        const QColor window = list_->palette().color(Group(), QPalette::Base);
        const QColor highlight = list_->palette().color(Group(), QPalette::Highlight);
        QCOMPARE(Background(image, Row(0)), window);
        QCOMPARE(Background(image, Row(1)), kOddRowGrey);
        QCOMPARE(Background(image, Row(2)), window);
        QCOMPARE(Background(image, Row(3)), highlight);
        QCOMPARE(Background(image, Row(4)), window);
        // Moving the selection must redraw both rows: row 4 takes the highlight and row 3 goes
        // back to the grey of an odd row.
        list_->setCurrentRow(4);
        QCOMPARE(Background(Picture(), Row(4)), highlight);
        QCOMPARE(Background(Picture(), Row(3)), kOddRowGrey);
    }

    void octaveDotsFollowTheBand() {
        // Key C: row 1 is 13 (no dot), row 14 is 32 (two dots above).
        list_->Rebuild(kKeyC, ScaleKind::SevenNotes);
        QImage image = Picture();
        const QRect high = Row(14);
        const int x = DotX(high);
        // Each dot is two pixels square, so its opposite corners are checked: offsets 3 to 4 and 6
        // to 7 from the top of the row. Offset 5 is the gap between the dots.
        for (int y : {high.top() + 3, high.top() + 6}) {
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::black));
            QCOMPARE(image.pixelColor(x + 1, y + 1), QColor(Qt::black));
        }
        QVERIFY(image.pixelColor(x, high.top() + 5) != QColor(Qt::black));
        const QRect middle = Row(1);
        // These are the places of the upper dots, the gap, and the lower dot. bottom() is top +
        // height - 1, so bottom() - 4 is the same pixel row as the height - 5 used for key G
        // below.
        for (int y : {middle.top() + 3, middle.top() + 5, middle.top() + 6, middle.bottom() - 4}) {
            QCOMPARE(image.pixelColor(DotX(middle), y), kOddRowGrey);
        }
        // Selected, the dots turn white.
        list_->setCurrentRow(14);
        image = Picture();
        QCOMPARE(image.pixelColor(x, high.top() + 3), QColor(Qt::white));

        // Key G: row 0 is a low 5, one dot below.
        list_->Rebuild(MusicKey(kKeyG), ScaleKind::SevenNotes);
        QCOMPARE(list_->CodeAt(0), 5);
        image = Picture();
        const QRect low = Row(0);
        QCOMPARE(image.pixelColor(DotX(low), low.top() + low.height() - 5), QColor(Qt::black));
        QVERIFY(image.pixelColor(DotX(low), low.top() + 3) != QColor(Qt::black));
    }

    void resultsShowInTheRightHalfUntilTheNextRebuild() {
        list_->Rebuild(kKeyC, ScaleKind::SevenNotes);
        const QRect row = Row(2);
        // Starts one pixel past the centre, so the degree digit on the left adds nothing to the
        // count.
        const QRect rightHalf(row.center().x() + 1, row.top(), row.width() / 2 - 1, row.height());
        // Counts the dark pixels in the right half of the row, a measure of how much text is drawn
        // there without depending on the font.
        auto inkIn = [&](const QImage& image) {
            int ink = 0;
            for (int y = rightHalf.top(); y <= rightHalf.bottom(); ++y) {
                for (int x = rightHalf.left(); x <= rightHalf.right(); ++x) {
                    ink += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
                }
            }
            return ink;
        };
        // The baseline is the lone dash a row shows while it has no result.
        const int dash = inkIn(Picture());
        QVERIFY(dash > 0);
        list_->SetResultText(2, QStringLiteral("-10 (cent)"));
        list_->viewport()->update();
        // Ten characters against one must give clearly more ink; a factor of three leaves room for
        // differences between fonts.
        QVERIFY(inkIn(Picture()) > 3 * dash);

        list_->Rebuild(kKeyC, ScaleKind::FiveNotes);
        QCOMPARE(list_->count(), 11);
        // Row 2 had a result before the rebuild, so the loop shows that results do not carry over
        // to the new rows.
        for (int i = 0; i < list_->count(); ++i) {
            QCOMPARE(list_->ResultText(i), QString("-"));
        }
    }
};

QTEST_MAIN(NoteListBoxTest)
#include "note_list_box_test.moc"
