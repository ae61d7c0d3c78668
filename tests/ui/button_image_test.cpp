// Picture buttons: picture choice, caption text and what a paint puts on the screen.
#include <QApplication>
#include <QImage>
#include <QtTest>

#include "music/note_table.h"
#include "ui/common/button_image.h"
#include "ui/common/panel_resources.h"

using namespace tonvara;

namespace {

// Grabbing paints the widget off screen, so the button need not be shown first. Each call is one
// real paint, which the blink test relies on. RGB32 makes the pixels opaque, so they compare
// directly with qRgb() values.
QImage Render(ButtonImage& button) {
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The loudspeaker's cone (above the caption) is orange when lit and grey otherwise.
bool ShowsLitSpeaker(ButtonImage& button) {
    // The unpressed picture starts at (2, 1), as in the pressed-picture test, so this reads the
    // picture's own pixel (29, 12).
    const QColor cone = Render(button).pixelColor(2 + 29, 1 + 12);
    // Grey has nearly equal red and blue, so the difference stays near 0; orange has far more red
    // than blue.
    return cone.red() - cone.blue() > 80;
}

// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops.
// The match is exact, so blended edge pixels of a glyph do not count. The area must lie inside the
// image.
int CountPixels(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

}  // namespace

class BtnImageTest : public QObject {
    Q_OBJECT
  private slots:
    void picture_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("innerTone");
        QTest::addColumn<bool>("outerTone");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QString>("picture");
        using namespace panel_images;
        // D4 lights only for the inner tone and A4 only for the outer one; the "other tone" rows
        // catch a mix-up of the two flags.
        QTest::newRow("D4 idle") << "D4" << false << false << false << kSpeaker;
        QTest::newRow("D4 own tone") << "D4" << true << false << false << kSpeakerLit;
        QTest::newRow("D4 other tone") << "D4" << false << true << false << kSpeaker;
        QTest::newRow("A4 own tone") << "A4" << false << true << false << kSpeakerLit;
        QTest::newRow("A4 other tone") << "A4" << true << false << false << kSpeaker;
        QTest::newRow("H") << "H" << false << false << false << kHelp;
        QTest::newRow("S") << "S" << false << false << false << kTools;
        // A tone and a recording are both on here, to show that neither changes the STOP picture.
        QTest::newRow("STOP") << "STOP" << true << false << true << kStop;
        QTest::newRow("REC off") << "REC" << false << false << false << kRecOff;
        QTest::newRow("PLAY") << "PLAY" << false << false << false << kPlay;
        QTest::newRow("SAVE") << "SAVE" << false << false << false << kSave;
        QTest::newRow("M") << "M" << false << false << false << kMetronome;
        // Captions are matched with their case, so "rec" gets no picture even while recording. An
        // empty picture name stands for a null result.
        QTest::newRow("lower case") << "rec" << false << false << true << "";
        QTest::newRow("unknown") << "X" << false << false << false << "";
    }
    void picture() {
        QFETCH(QString, caption);
        QFETCH(bool, innerTone);
        QFETCH(bool, outerTone);
        QFETCH(bool, recording);
        QFETCH(QString, picture);
        int counter = 0;
        const char* chosen = PictureForCaption(caption, {innerTone, outerTone, recording}, counter);
        QCOMPARE(QString::fromLatin1(chosen ? chosen : ""), picture);
        // No row asks for "REC" while recording, the one case that moves the counter.
        QCOMPARE(counter, 0);
        if (!picture.isEmpty())
            QVERIFY(!LoadPanelImage(chosen).isNull());
    }

    void recLampBlinksAndKeepsCounting() {
        // From 6 the first call gives the lit lamp and leaves 7, the second the dim one and leaves
        // 8. The call without recording leaves 8 alone, so the last one is lit again.
        int counter = 6;
        const ButtonStatus recording{false, false, true};
        QCOMPARE(PictureForCaption("REC", recording, counter), panel_images::kRecLit);
        QCOMPARE(PictureForCaption("REC", recording, counter), panel_images::kRecDim);
        QCOMPARE(PictureForCaption("REC", {}, counter), panel_images::kRecOff);
        QCOMPARE(counter, 8);
        QCOMPARE(PictureForCaption("REC", recording, counter), panel_images::kRecLit);

        // The button advances its counter once per paint, only while recording.
        ButtonImage rec("REC");
        rec.resize(51, 51);
        bool on = true;
        // The flag is captured by reference, so changing it below reaches the button at its next
        // paint.
        rec.SetStatusSource([&] { return ButtonStatus{false, false, on}; });
        Render(rec);
        Render(rec);
        QCOMPARE(rec.BlinkCount(), 2);
        on = false;
        Render(rec);
        QCOMPARE(rec.BlinkCount(), 2);
    }

    void captionText_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::newRow("D4 +0") << "D4" << 0 << "D4";
        QTest::newRow("A4 +0") << "A4" << 0 << "A4";
        QTest::newRow("D4 +1") << "D4" << 1 << "#D/bE4";
        QTest::newRow("A4 +1") << "A4" << 1 << "#A/bB4";
        QTest::newRow("D4 -2") << "D4" << -2 << "C4";
        QTest::newRow("A4 -2") << "A4" << -2 << "G4";
        // The range runs from A0 to C8. In MIDI numbers D4 is 62, so -41 gives 21, which is A0,
        // and -42 falls one below. A4 is 69, so +39 gives 108, which is C8. Outside the range a
        // black key gets its sharp name alone, not the "#D/bE" pair.
        QTest::newRow("D4 below A0") << "D4" << -42 << "#G0";
        QTest::newRow("D4 lowest") << "D4" << -41 << "A0";
        QTest::newRow("A4 above C8") << "A4" << 40 << "#C8";
        QTest::newRow("A4 highest") << "A4" << 39 << "C8";
        QTest::newRow("other caption") << "REC" << 5 << "REC";
    }
    void captionText() {
        QFETCH(QString, caption);
        QFETCH(int, offset);
        QFETCH(QString, text);
        QCOMPARE(CaptionText(caption, offset), text);
    }

    void onlyTheSoundingStringIsLit() {
        ButtonImage inner("D4"), outer("A4");
        int offset = 0;
        for (ButtonImage* b : {&inner, &outer}) {
            b->resize(51, 51);
            b->SetStatusSource([&offset] { return ButtonStatus{false, true, false, offset}; });
        }
        // An offset of 7 lifts D4 to A4, the outer button's unshifted note. The inner button must
        // still stay grey, because the picture goes by the button's string and not by the shifted
        // note.
        for (int moved : {0, 7, -5}) {
            offset = moved;
            QVERIFY(ShowsLitSpeaker(outer));
            QVERIFY(!ShowsLitSpeaker(inner));
        }
    }

    void captionPaintedOnlyWhenShown() {
        ButtonImage button("D4");
        button.resize(51, 51);
        button.SetStatusSource([] { return ButtonStatus{}; });
        const QRect middle(5, 15, 41, 21);
        // Finding no white before the caption is shown proves that the white counted below comes
        // from the caption and not from the picture.
        QCOMPARE(CountPixels(Render(button), middle, qRgb(255, 255, 255)), 0);
        button.SetShowCaption(true);
        const QImage shown = Render(button);
        QVERIFY(CountPixels(shown, middle, qRgb(255, 255, 255)) > 5);
        QVERIFY(CountPixels(shown, middle, qRgb(0, 160, 0)) > 5);
    }

    void pressedPictureMovesDownRight() {
        ButtonImage stop("STOP");
        stop.resize(51, 51);
        const QImage up = Render(stop);
        stop.setDown(true);
        const QImage down = Render(stop);
        // The inside of the stop square is opaque, so it shows the picture alone.
        const QRect square(2 + 14, 1 + 14, 20, 20);
        QCOMPARE(down.copy(square.translated(1, 1)), up.copy(square));
        // A square of one plain colour would pass the comparison above without any shift; this
        // line rules that out.
        QVERIFY(down.copy(square) != up.copy(square));
        QVERIFY(down.pixel(25, 2) != up.pixel(25, 2));  // the face sinks as well
    }

    void disabledPaintsLikeEnabled() {
        ButtonImage save("SAVE");
        save.resize(51, 51);
        const QImage enabled = Render(save);
        save.setEnabled(false);
        QCOMPARE(Render(save), enabled);
    }

    void focusDrawsDottedRectangle() {
        QWidget window;
        // Two buttons are needed so that the focus can rest on one while the other is checked
        // without it.
        ButtonImage a("M", &window), b("S", &window);
        a.setGeometry(0, 0, 51, 51);
        b.setGeometry(60, 0, 51, 51);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        b.setFocus();
        // The row is 45 pixels long, so a line with every second pixel black has 22 or 23 dots;
        // the limits below leave a little room around that.
        const QRect edge(3, 3, 45, 1);  // the row 3 pixels inside the top edge
        QCOMPARE(CountPixels(Render(a), edge, qRgb(0, 0, 0)), 0);
        a.setFocus();
        QVERIFY(a.hasFocus());
        const int dots = CountPixels(Render(a), edge, qRgb(0, 0, 0));
        QVERIFY2(dots >= 20 && dots <= 25, qPrintable(QString::number(dots)));
    }
};

// The macro creates the QApplication that widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(BtnImageTest)
#include "button_image_test.moc"
