// The fingerboard as drawn on a 377-pixel-high picture: nut and strings, semitone lines, the
// key's degree markers, every letter while the mouse is held, and the hand cursor.
#include <QTest>

#include "music/open_strings.h"
#include "training/fingerboard.h"
#include "ui/tools/fingerboard_view.h"

using namespace tonvara;

namespace {

constexpr int kWidth = 75;  // inner string at x = 18, outer at x = 55
constexpr int kHeight = 377;
const QColor kMarkerFill(128, 255, 255);
const QColor kBoard(192, 192, 160);

// Whether the marker box of a position holds any of the marker's fill colour.
bool HasMarker(const QImage& image, FingerString string, int position) {
    const FingerboardGeometry g = FingerboardGeometryFor(0, kHeight);
    const int x = (kWidth * static_cast<int>(string)) / 2 + kWidth / 4;
    const int y = g.Y(position);
    for (int py = y - g.ry; py < y + g.ry; ++py) {
        for (int px = x - g.rx; px < x + g.rx; ++px) {
            if (image.pixelColor(px, py) == kMarkerFill) {
                return true;
            }
        }
    }
    return false;
}

// Positions with a marker, per string, as drawn.
std::vector<std::pair<FingerString, int>> DrawnMarkers(const QImage& image) {
    std::vector<std::pair<FingerString, int>> found;
    for (int n = 0; n < kFingerboardPositions; ++n) {
        for (FingerString string : {FingerString::Inner, FingerString::Outer}) {
            if (HasMarker(image, string, n)) {
                found.emplace_back(string, n);
            }
        }
    }
    return found;
}

std::vector<std::pair<FingerString, int>> Planned(MusicKey key, bool pressed) {
    std::vector<std::pair<FingerString, int>> planned;
    for (const FingerMarker& m : FingerboardMarkers(MusicKey(key), pressed)) {
        planned.emplace_back(m.string, m.position);
    }
    return planned;
}

}  // namespace

class ViolinStringsTest : public QObject {
    Q_OBJECT

    FingerboardView* strings_ = nullptr;
    QImage Picture() const { return strings_->grab().toImage(); }

  private slots:
    void init() {
        strings_ = new FingerboardView;
        strings_->resize(kWidth, kHeight);
        strings_->show();
        QVERIFY(QTest::qWaitForWindowExposed(strings_));
    }
    void cleanup() { delete strings_; }

    void nutStringsAndSemitoneLines() {
        strings_->SetKey(MusicKey(7));  // "G"
        const QImage image = Picture();
        // Between the strings, clear of every marker.
        const int between = kWidth / 2;
        QCOMPARE(image.pixelColor(between, 20), QColor(Qt::white));
        QCOMPARE(image.pixelColor(between, 21), QColor(Qt::black));
        QCOMPARE(image.pixelColor(between, 22), kBoard);
        // Each string: white on the left, black on the right, down to the last row.
        for (int y : {35, kHeight - 1}) {
            for (int string : {kWidth / 4, kWidth / 2 + kWidth / 4}) {
                QCOMPARE(image.pixelColor(string - 1, y), QColor(Qt::white));
                QCOMPARE(image.pixelColor(string + 1, y), QColor(Qt::black));
            }
        }
        // Dotted grey semitone lines at y(1) = 50 and y(18) = 365, none in between.
        auto greyOnRow = [&](int y) {
            int grey = 0;
            for (int x = kWidth / 4 + 2; x < 3 * kWidth / 4 - 2; ++x) {
                grey += image.pixelColor(x, y) == QColor(128, 128, 128) ? 1 : 0;
            }
            return grey;
        };
        QVERIFY(greyOnRow(50) > 3);
        QVERIFY(greyOnRow(365) > 3);
        QCOMPARE(greyOnRow(64), 0);
    }

    void markersFollowTheKey() {
        for (int key : {7, 6, 2, 11}) {  // "G", "bG", "D", "B"
            strings_->SetKey(MusicKey(key));
            const QImage image = Picture();
            QCOMPARE(DrawnMarkers(image), Planned(MusicKey(key), false));
        }
        // "G": on the inner string 5 at the nut, nothing a semitone up.
        strings_->SetKey(MusicKey(7));
        QVERIFY(HasMarker(Picture(), FingerString::Inner, 0));
        QVERIFY(!HasMarker(Picture(), FingerString::Inner, 1));
    }

    // The corner above the nut names the string mode of the key on these strings, and nothing
    // for a key whose open strings are not both in its scale.
    void theStringModeShowsAboveTheNut() {
        auto corner = [this] {
            const QImage image = Picture();
            int dark = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < kWidth; ++x)
                    dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            return dark;
        };
        strings_->SetKey(kKeyD);  // 1-5 on the erhu
        const QImage oneFive = Picture();
        QVERIFY(corner() > 10);
        strings_->SetKey(MusicKey(4));  // "1 = E": the inner D is the flat 7
        QCOMPARE(corner(), 0);
        strings_->SetKey(MusicKey(7));  // 5-2 on the erhu, 1-5 on the zhonghu
        const QImage fiveTwo = Picture();
        strings_->SetTuning(kZhonghuTuning);
        QCOMPARE(Picture().copy(0, 0, kWidth, 20), oneFive.copy(0, 0, kWidth, 20));
        QVERIFY(fiveTwo.copy(0, 0, kWidth, 20) != oneFive.copy(0, 0, kWidth, 20));
    }

    void heldDownShowsEveryPositionThenReturns() {
        strings_->SetKey(MusicKey(6));
        QTest::mousePress(strings_, Qt::LeftButton, {}, QPoint(kWidth / 2, 100));
        QVERIFY(strings_->isDown());
        QCOMPARE(DrawnMarkers(Picture()).size(), std::size_t(2 * kFingerboardPositions));
        QTest::mouseRelease(strings_, Qt::LeftButton, {}, QPoint(kWidth / 2, 100));
        QCOMPARE(DrawnMarkers(Picture()), Planned(MusicKey(6), false));
        QCOMPARE(strings_->cursor().shape(), Qt::PointingHandCursor);
    }
};

QTEST_MAIN(ViolinStringsTest)
#include "fingerboard_view_test.moc"
