// The windows against an intonation profile: the same played note on the meter, in the note's
// colour and on the graph's lines under Pythagorean and just intonation; the control bar's
// profile chooser (a malformed Scala file refused with one message, nothing changed), the custom
// table and the drone control; and scale training on the zhonghu. With TONVARA_SCREENSHOTS set
// to a folder, the meters and lines drawn here are written there (scripts/screenshots; the
// windows in the three languages come from the intonation_screenshots tool).
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "audio/tone_player.h"
#include "fake_graph_view.h"
#include "music/drone_note.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "music/scala_scale.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "training/scale_model.h"
#include "ui/common/panel_resources.h"
#include "ui/common/profile_text.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/custom_profile_dialog.h"
#include "ui/graph/graph_geometry.h"
#include "ui/graph/practice_row.h"
#include "ui/graph/scale_layer.h"
#include "ui/panel/reading_display.h"
#include "ui/panel/tuning_meter.h"
#include "ui/tools/fingerboard_view.h"
#include "ui/tools/note_list_box.h"
#include "ui/tools/scale_training_dialog.h"

using namespace tonvara;

namespace {

// Sends one fixed reading, #F4 played 10 cents sharp, through the windows and checks how
// intonation profiles move them. ReadingDisplay measures the reading against a key and a profile
// and feeds the meter, while DrawScaleLayer sets the graph's lines by the same kind of reference.
// Other tests work the chooser, the drone control and the training dialog through their signals,
// with recording hooks or virtual devices in place of real sound. Pictures are written only when a
// folder is named. Notes count semitones from A0 = 0, so A4 is 48 and #F4 is 45.
constexpr int kFSharp4 = 45;

// An equal-tempered #F4 played 10 cents sharp: under "1 = D" it is the 3.
PitchReading PlayedFSharp() {
    // The index and the deviation are relative to equal temperament, and the last history entry is
    // the matching frequency, so the parts of the reading agree with each other.
    PitchReading reading;
    reading.noteIndex = kFSharp4;
    reading.deviationCents = 10.0;
    reading.history.back() = ShiftByCents(NoteTable().NoteFrequency(kFSharp4), 10.0);
    return reading;
}

// The folder screenshots go to, or empty.
QString ShotDir() {
    return qEnvironmentVariable("TONVARA_SCREENSHOTS");
}

// Does nothing without a folder, so tests can call it unconditionally. QVERIFY leaves only this
// helper when a picture cannot be written: the test is marked as failed but runs on.
void Save(const QImage& image, const QString& name) {
    if (!ShotDir().isEmpty()) {
        QDir().mkpath(ShotDir());
        QVERIFY(image.save(QDir(ShotDir()).filePath(name + QStringLiteral(".png"))));
    }
}

// Columns where the scale layer drew a grey line pixel between two of its horizontal lines
// (y 118 and 145).
std::vector<int> GreyColumns(const QImage& layer, int from, int to) {
    std::vector<int> columns;
    for (int x = from; x <= to; ++x) {
        // Rows 120 to 143 lie strictly between the two horizontal lines, which would otherwise
        // make every column count as grey.
        for (int y = 120; y < 144; ++y) {
            if (layer.pixelColor(x, y) == QColor(128, 128, 128)) {
                columns.push_back(x);
                // One grey pixel is enough, so a column is listed once.
                break;
            }
        }
    }
    return columns;
}

}  // namespace

class IntonationUiTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before the first test, so that the pictures for the panel and the graph are
    // available when the windows draw.
    void initTestCase() {
        InitPanelResources();
        InitGraphResources();
    }

    void theSameNoteReadsAgainstEachProfile_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("cents");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("caption");
        // 10 cents above equal; a just third is 13.69 below equal, a Pythagorean one 7.82 above.
        QTest::newRow("equal") << static_cast<int>(ProfileKind::Equal) << 10.0 << QColor(0, 128, 0)
                               << QString();
        QTest::newRow("just") << static_cast<int>(ProfileKind::Just) << 23.686 << QColor(196, 96, 0)
                              << QString("Just  1 = D");
        QTest::newRow("Pythagorean") << static_cast<int>(ProfileKind::Pythagorean) << 2.180
                                     << QColor(0, 128, 0) << QString("Pythagorean  1 = D");
    }
    void theSameNoteReadsAgainstEachProfile() {
        QFETCH(int, kind);
        QFETCH(double, cents);
        QFETCH(QColor, colour);
        QFETCH(QString, caption);
        const IntonationProfile profile =
            *IntonationProfile::Named(ProfileKindName(static_cast<ProfileKind>(kind)));
        ReadingDisplay display;
        display.SetReference({kDefaultFreqOfA4, kKeyD, profile},
                             ProfileCaption(profile, kKeyD, UiLanguage::English));
        display.Take(PlayedFSharp());
        QVERIFY(std::abs(display.Meter().cents - cents) < 0.01);
        QCOMPARE(display.Meter().caption, caption);
        QCOMPARE(display.NoteColour(), colour);
        QCOMPARE(display.NoteText(), QString("#F/bG4"));

        TuningMeter meter;
        meter.resize(211, 211);
        meter.SetReadingSource([&] { return display.Meter(); });
        for (int i = 0; i < 60; ++i) {
            meter.grab();
        }
        QVERIFY(std::abs(meter.SmoothedDeviation() - cents) < 0.01);
        Save(meter.grab().toImage(), QStringLiteral("meter_%1").arg(QTest::currentDataTag()));
    }

    void graphLinesStandAtTheReferences() {
        ScaleLayerParams params;
        params.degrees = {kDefaultFreqOfA4, kKeyD};
        QImage equal(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        QImage just(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        HarmonicHitAreas hits;
        DrawScaleLayer(equal, params, hits);
        params.degrees = {kDefaultFreqOfA4, kKeyD, IntonationProfile::Just()};
        DrawScaleLayer(just, params, hits);
        // #F4 (the 3): 13.69 cents flat is 4 pixels left; E4 (the 2) 3.91 sharp, 1 right;
        // D4 and D5 ("1") do not move.
        const struct { int note, shift; } lines[] = {{45, -4}, {43, 1}, {53, 0}, {50, -5}, {51, 5}};
        for (const auto& line : lines) {
            const int x = NoteLineX(line.note);
            QCOMPARE(ReferenceShift(params, line.note), line.shift);
            QCOMPARE(GreyColumns(equal, x - 8, x + 8), std::vector<int>{x});
            QCOMPARE(GreyColumns(just, x - 8, x + 8), std::vector<int>{x + line.shift});
        }
        for (const auto& [profile, name] :
             {std::pair{IntonationProfile::Just(), "graph_just"},
              std::pair{IntonationProfile::Pythagorean(), "graph_pythagorean"}}) {
            params.degrees = {kDefaultFreqOfA4, kKeyD, profile};
            DrawScaleLayer(just, params, hits);
            Save(just.copy(NoteLineX(38) - 20, 0, 30 * 16, kCanvasHeight), name);
        }
    }

    void aRetuningKeepsBothStringsInView() {
        // The arguments are the present position, the visible width and the tuning. The zhonghu's
        // strings with their margins span canvas x 1005 to 1345, which a view starting at 1160
        // would cut off on the left.
        const int zhonghuScroll = ScrollShowingOpenStrings(1160, 600, kZhonghuTuning);
        QVERIFY(NoteLineX(34) - 65 >= zhonghuScroll);
        QVERIFY(NoteLineX(41) + 65 <= zhonghuScroll + 600);
        // Already in view: nothing moves.
        QCOMPARE(ScrollShowingOpenStrings(1160, 600, kErhuTuning), 1160);
        // Applying the result again must not move it, or the view would jump once more for the
        // same tuning.
        QCOMPARE(ScrollShowingOpenStrings(zhonghuScroll, 600, kZhonghuTuning), zhonghuScroll);
        // At the canvas's ends the position stays within it.
        QCOMPARE(ScrollShowingOpenStrings(2000, 600, -12), (855 + 1195) / 2 - 300);
        // An octave up, the span is 1575 to 1915, which already lies inside 0 to 3000, so the
        // position stays 0.
        QVERIFY(ScrollShowingOpenStrings(0, 3000, 12) == 0);
    }

    void theChooserStoresAProfileAndRefusesABadFile() {
        test::TestContext context;
        context->setup.SetKey(kKeyD);
        PracticeRow row(*context, {}, nullptr);
        auto* box = row.findChild<QComboBox*>("profileBox");
        QVERIFY(box != nullptr);
        QCOMPARE(box->currentText(), QString("Equal"));

        box->setCurrentIndex(2);
        emit box->activated(2);
        QCOMPARE(context->setup.Profile().Kind(), ProfileKind::Just);
        QCOMPARE(context.Store().ReadString("Setting", "Profile", ""), "Just");

        QTemporaryDir dir;
        const QString bad = dir.filePath("bad.scl");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("! bad\nbad\n7\n9/8\n5/4\nfa\n");
        file.close();
        row.SetFileChooser([&](QWidget*) { return bad; });
        const int chooseFile = box->count() - 1;
        emit box->activated(chooseFile);
        QCOMPARE(context.messages.errors.size(), std::size_t{1});
        QVERIFY(context.messages.errors[0].find("line 6: \"fa\"") != std::string::npos);
        QCOMPARE(context->setup.Profile().Kind(), ProfileKind::Just);  // nothing changed
        QCOMPARE(box->currentText(), QString("Just"));

        const QString good = dir.filePath("pure.scl");
        QFile goodFile(good);
        QVERIFY(goodFile.open(QIODevice::WriteOnly));
        goodFile.write("pure\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n");
        goodFile.close();
        row.SetFileChooser([&](QWidget*) { return good; });
        emit box->activated(box->count() - 1);
        QCOMPARE(context->setup.Profile().Kind(), ProfileKind::Scala);
        QCOMPARE(box->currentText(), QString("pure.scl"));
        QCOMPARE(context.messages.errors.size(), std::size_t{1});

        // The custom table, edited, becomes the profile.
        row.SetTableEditor([](StepOffsets& offsets, QWidget*) {
            offsets[4] = -14.0;
            return true;
        });
        QTest::mouseClick(row.findChild<QPushButton*>("editCustomButton"), Qt::LeftButton);
        QCOMPARE(context->setup.Profile().Kind(), ProfileKind::Custom);
        QCOMPARE(context->setup.Profile().OffsetCents(4), -14.0);
        QCOMPARE(box->currentText(), QString("Custom"));
    }

    void theCustomTableKeepsTheTonicAtZero() {
        StepOffsets offsets{};
        offsets[7] = 1.96;
        CustomProfileDialog dialog(offsets, UiLanguage::English, nullptr);
        // Step 0 is the tonic, from which the other steps are measured, so its box cannot be
        // edited.
        QVERIFY(!dialog.StepBox(0)->isEnabled());
        QCOMPARE(dialog.StepBox(7)->value(), 1.96);
        dialog.StepBox(4)->setValue(-80.0);  // held inside the bound
        // The box limits its value: -80 becomes -49.99, just under half a semitone, so a step
        // stays closer to its own note than to the neighbouring one.
        QCOMPARE(dialog.Offsets()[4], -49.99);
        QCOMPARE(StepName(6), QString("#4/b5"));
    }

    void theDroneControlSoundsTheChosenNote() {
        test::TestContext context;
        PlayerSetup& setup = context->setup;
        setup.SetKey(MusicKey(7));  // "1 = G"
        setup.SetTuning(kZhonghuTuning);
        const NoteTable table;
        std::vector<double> sounded;
        int silenced = 0;
        double volume = -1.0;
        DroneHooks hooks{[&](double hz) { sounded.push_back(hz); }, [&] { ++silenced; },
                         [&](double v) { volume = v; }};
        PracticeRow row(*context, hooks, nullptr);
        auto* button = row.findChild<QPushButton*>("droneButton");
        auto* octave = row.findChild<QComboBox*>("droneOctaveBox");
        auto* source = row.findChild<QComboBox*>("droneSourceBox");
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(row.DroneOn());
        QCOMPARE(volume, 0.5);
        QCOMPARE(sounded.size(), std::size_t{1});
        QVERIFY(std::abs(sounded.back() - table.NoteFrequency(34)) < 1e-9);  // G3, "1"
        octave->setCurrentIndex(octave->findData(4));
        emit octave->activated(octave->currentIndex());
        QVERIFY(std::abs(sounded.back() - table.NoteFrequency(46)) < 1e-9);  // G4
        source->setCurrentIndex(3);  // the outer string, D of the zhonghu
        emit source->activated(3);
        QVERIFY(std::abs(sounded.back() - table.NoteFrequency(41)) < 1e-9);  // D4
        QCOMPARE(setup.Drone(), (DroneChoice{DroneSource::OuterString, 4, 50}));
        // Sounding, each change of what its note depends on moves it, once; the mode does not.
        source->setCurrentIndex(1);  // "5" of G: D4 again, but from the key and the profile
        emit source->activated(1);
        std::size_t count = sounded.size();
        setup.SetFreqOfA4(442.0);
        QCOMPARE(sounded.size(), ++count);
        QVERIFY(std::abs(sounded.back() - NoteTable(442.0).NoteFrequency(53)) < 1e-9);  // D5
        setup.SetProfile(IntonationProfile::Just());
        QCOMPARE(sounded.size(), ++count);
        QVERIFY(std::abs(sounded.back() / NoteTable(442.0).NoteFrequency(46) - 1.5) < 1e-9);
        setup.SetKey(kKeyD);
        QCOMPARE(sounded.size(), ++count);
        QVERIFY(std::abs(sounded.back() / NoteTable(442.0).NoteFrequency(41) - 1.5) < 1e-9);
        setup.SetTuning(kErhuTuning);
        QCOMPARE(sounded.size(), ++count);
        setup.SetMode(AnalysisMode::Precision);
        QCOMPARE(sounded.size(), count);
        button->click();
        QCOMPARE(silenced, 1);
        QVERIFY(!row.DroneOn());
        // Silent, a change of key sounds nothing.
        setup.SetKey(MusicKey(7));
        QCOMPARE(sounded.size(), count);
    }

    void trainingOnTheZhonghu() {
        test::TestContext context;
        test::RecordedMessages messages;
        VirtualAudioDevices devices;
        NoticeQueue notices;
        const PitchReference reference;
        TonePlayer tones(devices, messages, reference, notices.Executor());
        ScaleTrainingDialog dialog(
            tones, [] { return PitchReading{}; }, UiLanguage::English);
        context->setup.SetTuning(kZhonghuTuning);
        dialog.SetSetup({.setup = &context->setup, .settings = &context->settings});
        QCOMPARE(dialog.KeyBox()->itemText(0), QString("G"));
        QCOMPARE(dialog.KeyBox()->currentText(), QString("G"));
        QCOMPARE(dialog.KeyBox()->itemText(5), QString("D"));
        QCOMPARE(dialog.Strings()->Tuning(), kZhonghuTuning);
        QCOMPARE(dialog.NoteList()->count(), 15);
        // G3 is the low "1" (one dot below: code 1), the list running up from it.
        QCOMPARE(dialog.NoteList()->item(0)->text(), QString::number(DegreeCode(MusicKey(7), 34)));
        QCOMPARE(dialog.NoteList()->item(0)->text(), QString("1"));
        QCOMPARE(dialog.NoteLengthBox()->count(), 3);
        QCOMPARE(dialog.NoteLengthBox()->itemText(2), QString("3 s"));
        dialog.NoteLengthBox()->setCurrentIndex(1);
        emit dialog.NoteLengthBox()->activated(1);
        QCOMPARE(context->settings.TrainingNoteSeconds(), 2);

        // Back to the erhu, the dialog following the setup: the classic list, from D.
        context->setup.SetTuning(kErhuTuning);
        QCOMPARE(dialog.KeyBox()->itemText(0), QString("B"));
        QCOMPARE(dialog.KeyBox()->currentText(), QString("D"));
        QCOMPARE(dialog.Strings()->Tuning(), kErhuTuning);
        // And to the zhonghu again while the window stays open: its keys, not the erhu's.
        context->setup.SetTuning(kZhonghuTuning);
        QCOMPARE(dialog.KeyBox()->itemText(0), QString("G"));
        QCOMPARE(dialog.Strings()->Tuning(), kZhonghuTuning);
        tones.StopTone();
        notices.RunPending();
    }
};

QTEST_MAIN(IntonationUiTest)
#include "intonation_ui_test.moc"
