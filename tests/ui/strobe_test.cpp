// The strobe: which way and how fast its bands drift for a deviation, standing still in tune and
// in silence, easing between readings, and what a frame of it shows.
#include <QImage>
#include <QtTest>
#include <cmath>

#include "ui/panel/strobe_motion.h"
#include "ui/panel/strobe_view.h"

using namespace tonvara;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The signed drift of a row over one frame, in band periods, from its phase before and after.
double FrameDrift(double before, double after) {
    double step = after - before;
    return step - std::round(step);
}

// Where the first light band of the fastest row starts, in pixels, on a frame of the view.
int FirstBandEdge(const QImage& frame, int y) {
    const QRgb dark = frame.pixel(1, y);
    for (int x = 9; x < frame.width() - 9; ++x) {
        if (qGreen(frame.pixel(x, y)) > qGreen(dark) + 80 &&
            qGreen(frame.pixel(x - 1, y)) <= qGreen(dark) + 80)
            return x;
    }
    return -1;
}

}  // namespace

class StrobeTest : public QObject {
    Q_OBJECT
  private slots:
    void drift_data() {
        QTest::addColumn<double>("cents");
        for (double cents : {0.0, 0.5, -0.5, 2.0, -2.0, 10.0, -10.0, 0.1, -0.1})
            QTest::newRow(qPrintable(QString::number(cents))) << cents;
    }
    // Over a second of frames each row moves its own speed times the cents, to the right for
    // sharp; a row too fast for the frame rate blurs; in tune nothing moves.
    void drift() {
        QFETCH(double, cents);
        StrobeMotion motion;
        motion.Follow(cents, 0.0);
        std::array<double, StrobeMotion::kRows> moved{};
        for (int frame = 0; frame < 60; ++frame) {
            std::array<double, StrobeMotion::kRows> before{};
            for (std::size_t row = 0; row < StrobeMotion::kRows; ++row)
                before[row] = motion.RowPhase(row);
            motion.Advance(kFrame);
            for (std::size_t row = 0; row < StrobeMotion::kRows; ++row)
                moved[row] += FrameDrift(before[row], motion.RowPhase(row));
        }
        for (std::size_t row = 0; row < StrobeMotion::kRows; ++row) {
            const double perFrame = kStrobeRowSpeeds[row] * cents * kFrame;
            QCOMPARE(motion.RowBlurred(row), std::abs(perFrame) > kStrobeBlurPeriodsPerFrame);
            if (motion.RowBlurred(row))
                continue;
            QVERIFY2(std::abs(moved[row] - kStrobeRowSpeeds[row] * cents) < 1e-9,
                     qPrintable(QString("row %1 moved %2").arg(row).arg(moved[row])));
        }
        // A tenth of a cent moves the fastest row a fifth of a band in a second: visible.
        if (std::abs(cents) >= 0.1)
            QVERIFY(std::abs(moved[0]) >= 0.19);
    }

    // The shown deviation reaches a new reading within the time readings come apart, and the
    // drift over that time is the mean of the two.
    void easesToTheNextReadingWithinItsInterval() {
        StrobeMotion motion;
        motion.Follow(0.0, 0.0);
        motion.Follow(4.0, 0.025);
        motion.Advance(0.0125);
        QVERIFY(std::abs(motion.ShownCents() - 2.0) < 1e-9);
        QVERIFY(std::abs(motion.RowPhase(2) - 0.125 * 1.0 * 0.0125) < 1e-12);
        motion.Advance(0.0125);
        QCOMPARE(motion.ShownCents(), 4.0);
        motion.Advance(0.1);
        QCOMPARE(motion.ShownCents(), 4.0);
    }

    void silenceStandsStillAndANoteStartsAtItsOwnDeviation() {
        StrobeMotion motion;
        motion.Follow(3.0, 0.0);
        motion.Advance(kFrame);
        const double phase = motion.RowPhase(1);
        motion.Silence();
        motion.Advance(1.0);
        QVERIFY(!motion.HasPitch());
        QCOMPARE(motion.RowPhase(1), phase);
        motion.Follow(-7.0, 0.025);
        QCOMPARE(motion.ShownCents(), -7.0);
        motion.Follow(std::nan(""), 0.025);
        QCOMPARE(motion.ShownCents(), -7.0);
    }

    // Frames of the view: the fastest row's bands move right for a sharp note, left for a flat
    // one, by the stated speed; the view animates only while a note sounds.
    void framesShowTheDrift() {
        for (double cents : {1.0, -1.0}) {
            StrobeView view;
            view.resize(211, 211);
            view.show();
            view.TakeReading(true, cents);
            QVERIFY(view.Animating());
            const int y = 50;
            const int before = FirstBandEdge(view.grab().toImage(), y);
            for (int frame = 0; frame < 6; ++frame)
                view.AdvanceFrame(kFrame);
            const int after = FirstBandEdge(view.grab().toImage(), y);
            // 2 periods per second per cent, 28 pixels a period, for a tenth of a second.
            const double expected = 2.0 * cents * 28.0 * 0.1;
            QVERIFY2(
                std::abs((after - before) - expected) <= 1.5 ||
                    std::abs((after - before) - expected) >= 26.5,
                qPrintable(QString("moved %1, expected %2").arg(after - before).arg(expected)));
            view.TakeReading(false, 0.0);
            QVERIFY(!view.Animating());
        }
    }

    void silentViewIsGreyWithoutFigure() {
        StrobeView view;
        view.resize(211, 211);
        const QImage frame = view.grab().toImage();
        const QRgb band = frame.pixel(FirstBandEdge(frame, 50) + 3, 50);
        QCOMPARE(qRed(band), qGreen(band));
        QCOMPARE(qGreen(band), qBlue(band));
    }
};

QTEST_MAIN(StrobeTest)
#include "strobe_test.moc"
