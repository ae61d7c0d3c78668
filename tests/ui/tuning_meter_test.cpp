// Tuning meter: smoothing, needle geometry and the bevel around the dial.
#include <QImage>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "ui/common/panel_resources.h"
#include "ui/panel/tuning_meter.h"

using namespace tonvara;

class MeterTest : public QObject {
    Q_OBJECT
  private slots:
    void steadyReadingIsApproachedAQuarterPerPaint() {
        TuningMeter meter;
        meter.resize(211, 211);
        double reading = 20.0;
        // The lambda holds reading by reference, so assigning to the variable later changes what
        // the next paint sees.
        meter.SetReadingSource([&] { return MeterReading{true, reading}; });
        meter.grab();
        // Each grab paints once, and one paint moves the needle a quarter of the remaining
        // distance: 0 + 20/4 = 5, then 5 + 15/4 = 8.75.
        QCOMPARE(meter.SmoothedDeviation(), 5.0);
        QCOMPARE(DisplayedCents(meter.SmoothedDeviation()), 5);
        meter.grab();
        QCOMPARE(meter.SmoothedDeviation(), 8.75);
        QCOMPARE(DisplayedCents(meter.SmoothedDeviation()), 8);
        for (int i = 0; i < 60; ++i)
            meter.grab();
        // After 62 paints the gap is 20 * 0.75^62, about 4e-7, just inside the tolerance;
        // noticeably fewer paints would miss it.
        QVERIFY(std::abs(meter.SmoothedDeviation() - 20.0) < 1e-6);

        // A reading that is not a number does not poison the needle for good.
        reading = std::numeric_limits<double>::quiet_NaN();
        meter.grab();
        QVERIFY(std::abs(meter.SmoothedDeviation() - 20.0) < 1e-6);
    }

    // A reading the owner smooths is eased to over the time since the reading before: a paint
    // in between shows a value between the two, and once that time has passed the new one;
    // frames are painted meanwhile and stop when the needle stands. After a quarter second
    // without a reading the next is shown at once.
    void smoothedReadingsAreEasedBetween() {
        TuningMeter meter;
        meter.resize(211, 211);
        meter.show();
        double reading = -10.0;
        meter.SetReadingSource([&] { return MeterReading{true, reading, true}; });
        meter.ReadingChanged();
        meter.grab();
        QCOMPARE(meter.SmoothedDeviation(), -10.0);
        QTest::qWait(200);
        reading = 10.0;
        meter.ReadingChanged();
        meter.grab();
        QVERIFY2(meter.SmoothedDeviation() > -10.0 && meter.SmoothedDeviation() < 10.0,
                 qPrintable(QString::number(meter.SmoothedDeviation())));
        QTRY_COMPARE_WITH_TIMEOUT((meter.grab(), meter.SmoothedDeviation()), 10.0, 2000);
        QTest::qWait(300);
        reading = -20.0;
        meter.ReadingChanged();
        meter.grab();
        QCOMPARE(meter.SmoothedDeviation(), -20.0);
    }

    // Qt Test pairs this slot with needle() by its _data suffix and runs needle() once per row.
    void needle_data() {
        QTest::addColumn<double>("cents");
        QTest::addColumn<QPoint>("tip");
        QTest::addColumn<QPoint>("tail");
        // The 211 x 211 meter: dial (5, 5, 201, 201), centre (105, 105), tip 75 and tail 20 away.
        QTest::newRow("in tune") << 0.0 << QPoint(105, 30) << QPoint(105, 125);
        // Below one whole cent either way the needle stays upright, in step with a displayed
        // figure of 0.
        QTest::newRow("-0.9 upright") << -0.9 << QPoint(105, 30) << QPoint(105, 125);
        QTest::newRow("+0.99 upright") << 0.99 << QPoint(105, 30) << QPoint(105, 125);
        // From one cent on the fraction counts: 1.2 cents at 3 degrees each is 3.6 degrees, and 75
        // * sin 3.6 is about 4.7 pixels left. A deviation cut to -1 would move the tip only about
        // 3.9.
        QTest::newRow("-1.2 leans left") << -1.2 << QPoint(100, 30) << QPoint(106, 125);
        QTest::newRow("+5 is 15 degrees") << 5.0 << QPoint(124, 32) << QPoint(99, 124);
        QTest::newRow("+30 lies flat") << 30.0 << QPoint(180, 105) << QPoint(84, 105);
        // Past 90 degrees the tip drops below the centre: 75 * sin 150 is 37.5 to the right and 75
        // * cos 150 about 65 down, while the tail swings above it.
        QTest::newRow("+50 at 150 degrees") << 50.0 << QPoint(142, 170) << QPoint(94, 87);
        QTest::newRow("-50 at -150 degrees") << -50.0 << QPoint(67, 170) << QPoint(115, 87);
        // The deviation is limited to 50 cents, so this row expects the same points as +50.
        QTest::newRow("+200 rests at +50") << 200.0 << QPoint(142, 170) << QPoint(94, 87);
    }
    void needle() {
        QFETCH(double, cents);
        QFETCH(QPoint, tip);
        QFETCH(QPoint, tail);
        const NeedleLine n = ComputeNeedle(QRect(5, 5, 201, 201), cents);
        QCOMPARE(n.tip, tip);
        QCOMPARE(n.tail, tail);
    }

    void displayedCentsTruncateTowardZero() {
        QCOMPARE(DisplayedCents(-0.9), 0);
        // Rounding down would give -2 here and -1 for -0.9.
        QCOMPARE(DisplayedCents(-1.2), -1);
        QCOMPARE(DisplayedCents(8.75), 8);
        // A plain cast of a double outside the int range is undefined behaviour, so the result has
        // to saturate.
        QCOMPARE(DisplayedCents(1e300), std::numeric_limits<int>::max());
    }

    // Without a reading the meter shows no figure: a "0 cents" would read as in tune. A
    // vibrato shows as a band about the needle, its rate beside the figure.
    void noFigureWithoutAReadingAndAVibratoBandWithOne() {
        auto shoot = [](const MeterReading& reading) {
            TuningMeter meter;
            meter.resize(211, 211);
            meter.SetReadingSource([reading] { return reading; });
            return meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage none = shoot(MeterReading{.hasPitch = false});
        const QImage inTune = shoot(MeterReading{.hasPitch = true, .cents = 0.0, .smoothed = true});
        const QImage vibrato = shoot(MeterReading{.hasPitch = true,
                                                  .cents = 0.0,
                                                  .smoothed = true,
                                                  .vibratoWidthCents = 20.0,
                                                  .vibratoRateHz = 5.5});
        if (const char* where = std::getenv("TONVARA_METER_SHOT"))
            vibrato.save(where);
        // Where the figure and "cents" stand under the hub.
        auto differs = [](const QImage& a, const QImage& b, const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return true;
            return false;
        };
        const QRect figure(75, 127, 60, 45);
        QVERIFY(differs(none, inTune, figure));
        const QImage blank = shoot(MeterReading{.hasPitch = false, .cents = 30.0});
        QVERIFY(!differs(none, blank, figure));
        // The band: 20 cents either side is 60 degrees; half-way up the needle, 30 degrees
        // right of it lies inside, 75 degrees right outside.
        const QPoint hub(105, 105);
        auto at = [&](double degrees, double radius) {
            const double a = degrees * std::numbers::pi / 180.0;
            return hub + QPoint(static_cast<int>(radius * std::sin(a)),
                                static_cast<int>(-radius * std::cos(a)));
        };
        QVERIFY(vibrato.pixel(at(30, 45)) != inTune.pixel(at(30, 45)));
        QVERIFY(vibrato.pixel(at(-30, 45)) != inTune.pixel(at(-30, 45)));
        QCOMPARE(vibrato.pixel(at(75, 45)), inTune.pixel(at(75, 45)));
        QVERIFY(differs(vibrato, inTune, QRect(75, 165, 60, 16)));  // the rate, under "cents"
        // and nothing over the scale's red arc right of the figure.
        QVERIFY(!differs(vibrato, inTune, QRect(135, 127, 60, 40)));
    }

    void bevelFramesTheDialExactly() {
        TuningMeter meter;
        meter.resize(211, 211);
        meter.SetReadingSource([] { return MeterReading{}; });
        const QImage shot = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb silver = qRgb(192, 192, 192), black = qRgb(0, 0, 0), white = qRgb(255, 255, 255),
                   grey = qRgb(96, 96, 96);
        struct Probe {
            int x, y;
            QRgb colour;
        };
        // Probes walk inward through the five one-pixel rings, sampling where the colours change.
        // The corners show which edge owns the shared pixel: in the outer ring silver keeps (0,
        // 210), while black takes (210, 0).
        const Probe probes[] = {
            {0, 0, silver},    {0, 210, silver}, {209, 0, silver},   {210, 0, black},
            {210, 210, black}, {1, 210, black},  {1, 1, white},      {208, 1, white},
            {209, 1, grey},    {2, 2, silver},   {208, 208, silver}, {3, 3, grey},
            {207, 3, white},   {4, 4, black},    {205, 4, black},    {206, 4, silver},
            {5, 206, silver},
        };
        for (const Probe& p : probes) {
            // The message names the failing coordinates, as the loop would otherwise hide which
            // probe it was.
            QVERIFY2(shot.pixel(p.x, p.y) == p.colour,
                     qPrintable(QString("(%1, %2)").arg(p.x).arg(p.y)));
        }
        // The dial picture fills the inside of the bevel; its corner holds a screw head, its
        // plate shows just beside it.
        const QImage dial =
            LoadPanelImage(panel_images::kMeterDial).convertToFormat(QImage::Format_RGB32);
        // The bevel takes 5 pixels on each side, 211 - 2 * 5 = 201, so the picture must fit
        // without scaling for the pixel comparison below to hold.
        QCOMPARE(dial.size(), QSize(201, 201));
        for (const QPoint& at : {QPoint(0, 0), QPoint(200, 200), QPoint(11, 11), QPoint(3, 190)}) {
            // Picture pixel (0, 0) lands at (5, 5) in the widget.
            QCOMPARE(shot.pixel(at + QPoint(5, 5)), dial.pixel(at));
        }
    }
};

QTEST_MAIN(MeterTest)
#include "tuning_meter_test.moc"
