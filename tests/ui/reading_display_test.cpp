// What the panel shows of a held precision note, reading after reading.

#include "ui/panel/reading_display.h"

#include <QtTest>

#include "music/intonation_profile.h"

namespace tonvara {
namespace {

constexpr int kD4 = 41;
constexpr int kFSharp4 = 45;

PitchReading Held(int note, double deviation, bool withCentre, double centre) {
    PitchReading reading;
    reading.mode = AnalysisMode::Precision;
    reading.noteIndex = note;
    reading.deviationCents = deviation;
    reading.vibratoRateHz = 4.0;
    reading.vibratoWidthCents = 30.0;
    reading.hasVibratoCentre = withCentre;
    reading.vibratoCentreCents = centre;
    return reading;
}

}  // namespace

class ReadingDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    // Windows of a slow vibrato lean by turns; the needle, figure and colour follow the
    // mean of the last two until a whole cycle gives the centre, then the centre.
    void slowVibratoShowsItsCentreOnceACycleIsKnown() {
        ReadingDisplay display;
        display.Take(Held(kD4, 9.0, false, 0.0));
        QCOMPARE(display.Meter().cents, 9.0);  // a new note at once
        display.Take(Held(kD4, -7.0, false, 0.0));
        QCOMPARE(display.Meter().cents, -7.0);  // its second reading replaces the first
        display.Take(Held(kD4, 5.0, false, 0.0));
        QCOMPARE(display.Meter().cents, -1.0);  // then the mean of the last two
        display.Take(Held(kD4, -11.0, true, 2.0));
        QCOMPARE(display.Meter().cents, 2.0);
        display.Take(Held(kD4, 16.0, true, 2.5));
        QCOMPARE(display.Meter().cents, 2.5);
        QCOMPARE(display.Meter().vibratoWidthCents, 30.0);
        QCOMPARE(display.NoteColour(), NoteNameColour(2.5));

        // A new note starts afresh, whatever centre its first window carries.
        display.Take(Held(kFSharp4, 20.0, true, 1.0));
        QCOMPARE(display.Meter().cents, 20.0);
    }

    // The precision analysis writes tenths, and the note's colour follows the figure written:
    // 14.96 is shown as 15.0, so it is no longer green. The classic analysis keeps its whole
    // cents, truncated, and colours by the reading as it is.
    void precisionShowsTenthsAndColoursByThem() {
        const struct {
            AnalysisMode mode;
            double cents;
            const char* figure;
            double colouredAs;
        } cases[] = {
            {AnalysisMode::Precision, 14.96, "15.0", 15.0},
            {AnalysisMode::Precision, 14.94, "14.9", 14.9},
            {AnalysisMode::Precision, -0.04, "0.0", 0.0},
            {AnalysisMode::Precision, -29.95, "-30.0", 30.0},
            {AnalysisMode::Classic, 14.96, "14", 14.96},
            {AnalysisMode::Classic, -7.9, "-7", -7.9},
        };
        for (const auto& c : cases) {
            ReadingDisplay display;
            PitchReading reading = Held(kD4, c.cents, false, 0.0);
            reading.mode = c.mode;
            display.Take(reading);
            const MeterReading meter = display.Meter();
            QCOMPARE(MeterFigure(meter.cents, meter.tenths), QString(c.figure));
            QCOMPARE(display.NoteColour(), NoteNameColour(c.colouredAs));
        }
    }

    // The centre is measured against the profile like the deviation: F#4 is the 3 in D, which
    // just intonation puts 13.69 cents below equal temperament.
    void centreIsMeasuredAgainstTheProfile() {
        ReadingDisplay display;
        display.SetReference({kDefaultFreqOfA4, kKeyD, IntonationProfile::Just()}, QString());
        for (int i = 0; i < 3; ++i)
            display.Take(Held(kFSharp4, -20.0, true, -13.69));
        QVERIFY(std::abs(display.Meter().cents) < 0.01);
    }
};

}  // namespace tonvara

QTEST_MAIN(tonvara::ReadingDisplayTest)
#include "reading_display_test.moc"
