// One real-time five-note run of Scale Training on the private sound server of
// scripts/with-pulse. The dialog sounds its targets into the default sink "tsink"; a player
// listening on tsink's monitor answers each one off by a known number of cents, sharp and flat,
// into a second sink, whose monitor is the program's microphone. Every note must score how far
// off it was, within the 3 cents a note is shown within, and the average must be theirs.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/core/ui_loop.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "platform/pulse_audio_device.h"
#include "tests/e2e/answering_player.h"
#include "tests/support/recorded_messages.h"
#include "training/scale_model.h"
#include "ui/tools/note_list_box.h"
#include "ui/tools/scale_training_dialog.h"

using namespace tonvara;

namespace {

// Runs a pactl command and returns its first line of output.
std::string Pactl(const std::string& arguments) {
    std::string line;
    if (FILE* out = ::popen(("pactl " + arguments + " 2>&1").c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, out) != nullptr) {
            line = buffer;
        }
        ::pclose(out);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

class ScaleTrainingE2eTest : public QObject {
    Q_OBJECT

    test::RecordedMessages messages_;
    std::string sinkModule_;
    std::string micModule_;

  private slots:
    void initTestCase() {
        // The program's microphone hears only the player: a sink of its own, remapped as a
        // source, made this process's default source before any stream is opened.
        sinkModule_ = Pactl("load-module module-null-sink sink_name=tsink2");
        micModule_ =
            Pactl("load-module module-remap-source master=tsink2.monitor source_name=vmic2");
        QVERIFY2(!sinkModule_.empty() && std::isdigit(sinkModule_[0]), sinkModule_.c_str());
        QVERIFY2(!micModule_.empty() && std::isdigit(micModule_[0]), micModule_.c_str());
        ::setenv("PULSE_SOURCE", "vmic2", 1);
    }

    void cleanupTestCase() {
        Pactl("unload-module " + micModule_);
        Pactl("unload-module " + sinkModule_);
    }

    void fiveNoteRunScoresHowFarOffEachNoteWas() {
        const std::vector<double> offsets = {12, -9, 17, -5, 8, -14, 21, -3, 6, -11, 15};
        test::AnsweringPlayer player("tsink.monitor", "tsink2", offsets);
        PulseAudioDevices devices(messages_, PostToUiLoop);
        const PlayerSetup setup;
        AudioEngine engine(devices, messages_, PostToUiLoop, setup);
        engine.Start("not enough memory");
        QVERIFY2(engine.Capture().IsOpen(),
                 messages_.errors.empty() ? "" : messages_.errors[0].c_str());

        ScaleTrainingDialog dialog(
            engine.Tones(), [&engine] { return engine.Analyzer().ReadPitchReading(); },
            UiLanguage::English);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ScaleBox()->setCurrentIndex(static_cast<int>(ScaleKind::FiveNotes));
        // The countdown gives the new sink's monitor, late and bursty at first, time to settle.
        QTest::mouseClick(dialog.StartButton(), Qt::LeftButton);
        QVERIFY(!dialog.StartButton()->isEnabled());
        // 37 s from Start to the final tick.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.StartButton()->isEnabled(), 45000);
        QVERIFY2(player.Error().empty(), player.Error().c_str());

        const auto targets = ScaleTargets(ScaleKind::FiveNotes, kDefaultScaleKey);
        QCOMPARE(player.Heard(), std::vector<int>(targets.begin(), targets.end()));
        const QRegularExpression centsText(QStringLiteral("^(-?\\d+) \\(cent\\)$"));
        QCOMPARE(dialog.NoteList()->count(), int(offsets.size()));
        int offSum = 0;
        for (int i = 0; i < dialog.NoteList()->count(); ++i) {
            const QString shown = dialog.NoteList()->ResultText(i);
            qInfo("note %d (%d), played %+.0f cents: %s", i, targets[i], offsets[i],
                  qPrintable(shown));
            const QRegularExpressionMatch match = centsText.match(shown);
            QVERIFY2(match.hasMatch(), qPrintable(shown));
            const int cents = match.captured(1).toInt();
            QVERIFY2(std::abs(cents - offsets[i]) <= 3, qPrintable(shown));
            offSum += std::abs(cents);
        }
        // The average of how far off the notes were, in whole cents.
        const QString average = dialog.Status()->text();
        qInfo("%s", qPrintable(average));
        QCOMPARE(average, QString("Average %1 (cent)").arg(offSum / int(offsets.size())));
        QVERIFY(messages_.errors.empty());
    }
};

QTEST_MAIN(ScaleTrainingE2eTest)
#include "scale_training_e2e_test.moc"
