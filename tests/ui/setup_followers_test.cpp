// One setup and the program's readers of it, built as the program builds them on one context:
// the settings, the engine's analysis, the control panel, the scale graph, the practice run's
// recorder, scale training and the drone. For each kind of change (A4, key, profile, tuning,
// mode, drone) every reader acts on it once, and afterwards the panel, the graph, the recorder
// and training measure a pitch from the setup's own degree reference.
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/core/settings.h"
#include "audio/audio_engine.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/engine_doors.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_context.h"
#include "training/scale_model.h"
#include "ui/graph/graph_geometry.h"
#include "ui/graph/graph_view.h"
#include "ui/graph/practice_row.h"
#include "ui/graph/scale_layer.h"
#include "ui/panel/control_panel.h"
#include "ui/practice/practice_run.h"
#include "ui/tools/fingerboard_view.h"
#include "ui/tools/note_list_box.h"
#include "ui/tools/scale_training_dialog.h"

using namespace tonvara;

namespace {

constexpr int kPlayedNote = 43;          // E4
constexpr double kPlayedCents = 7.0;     // off the note's equal-tempered pitch
constexpr double kTrainingCents = 12.4;  // the training answer, off equal temperament

struct Change {
    const char* what;
    std::function<void(PlayerSetup&)> make;
    bool newSession;  // what a session is measured under changed
    bool movesTheDrone;
};

}  // namespace

class SetupFollowersTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;

  private slots:
    void eachChangeReachesEveryReaderAndAllMeasureFromTheSetup() {
        test::TestContext context;
        PlayerSetup& setup = context.Setup();
        AudioEngine engine(devices_, context.messages, notices_.Executor(), setup);
        PracticeRun practice(test::PracticeAudioOf(engine), *context,
                             std::filesystem::path(dir_.path().toStdString()) / "practice.db");
        PanelHooks panelHooks;
        panelHooks.startAudio = [](ControlPanel&) {};
        ControlPanel panel(test::PanelAudioOf(engine), *context, nullptr, panelHooks);
        GraphView graph(test::GraphAudioOf(engine), *context);
        graph.resize(800, 400);
        graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graph));
        int droneMoves = 0;
        PracticeRow drone(*context, {[&droneMoves](double) { ++droneMoves; }, [] {}, [](double) {}},
                          nullptr);
        drone.findChild<QPushButton*>("droneButton")->click();
        test::ManualClock clock;
        PitchReading answer;
        ScaleTrainingDialog training(
            engine.Tones(), [&answer] { return answer; }, UiLanguage::English, nullptr, &clock);
        training.setAttribute(Qt::WA_DeleteOnClose, false);
        training.SetSetup({.setup = &setup, .settings = &context->settings});

        const Change changes[] = {
            {"A4", [](PlayerSetup& s) { s.SetFreqOfA4(442.0); }, true, true},
            {"profile", [](PlayerSetup& s) { s.SetProfile(IntonationProfile::Pythagorean()); },
             true, true},
            {"key", [](PlayerSetup& s) { s.SetKey(MusicKey(7)); }, true, true},
            {"tuning", [](PlayerSetup& s) { s.SetTuning(kZhonghuTuning); }, true, true},
            {"mode", [](PlayerSetup& s) { s.SetMode(AnalysisMode::Precision); }, false, false},
            {"drone",
             [](PlayerSetup& s) {
                 s.SetDrone({DroneSource::Fifth, 4, 30});
             },
             false, true},
        };
        PracticeRecorder& recorder = practice.Recorder();
        std::uint64_t pass = 0;
        const auto play = [&](int passes) {
            const std::array<double, kSpectrumBins> spectrum{};
            PitchReading reading;
            reading.mode = AnalysisMode::Precision;
            reading.hasPitch = true;
            reading.history.back() =
                ShiftByCents(EqualTemperedFrequency(setup.FreqOfA4(), kPlayedNote), kPlayedCents);
            for (int i = 0; i < passes; ++i) {
                ++pass;
                const PrecisionReading precise{pass * kBlockSamples, reading};
                recorder.Hear(
                    {pass, pass * kBlockSamples, spectrum, reading, std::span(&precise, 1)},
                    PracticeSource::Microphone);
            }
        };
        for (const Change& change : changes) {
            const QByteArray what(change.what);
            const std::size_t sessionsBefore = practice.History().Sessions(0, INT64_MAX).size();
            const int movesBefore = droneMoves;
            play(8);  // a note held across the change
            change.make(setup);
            play(8);
            recorder.Finish();
            const DegreeReference& degrees = setup.Degrees();

            // Each follower acted on the change, once where that can be counted.
            QCOMPARE(practice.History().Sessions(0, INT64_MAX).size() - sessionsBefore,
                     change.newSession ? 2u : 1u);
            QCOMPARE(droneMoves - movesBefore, change.movesTheDrone ? 1 : 0);
            const SetupValues stored = Settings(context.Store()).SetupAtStart();
            QVERIFY2(stored.freqOfA4 == setup.FreqOfA4() && stored.key == setup.Key() &&
                         stored.profile == setup.Profile() && stored.tuning == setup.Tuning() &&
                         stored.mode == setup.Mode() && stored.drone == setup.Drone(),
                     what);
            QCOMPARE(engine.Analyzer().Mode(), setup.Mode());
            QCOMPARE(training.Strings()->Tuning(), setup.Tuning());

            // The panel: the same reading, measured from the setup's reference.
            PitchReading heard;
            heard.hasPitch = true;
            heard.noteIndex = kPlayedNote;
            heard.deviationCents = kPlayedCents;
            panel.ShowReading(heard);
            QVERIFY2(panel.Display().Degrees() == degrees, what);
            QVERIFY2(std::abs(panel.Display().Meter().cents -
                              degrees.FromEqualDeviation(kPlayedCents, kPlayedNote)) < 1e-9,
                     what);
            // The graph: its lines stand at the same references.
            const ScaleLayerParams params = graph.ScaleParams();
            QVERIFY2(params.degrees == degrees, what);
            QCOMPARE(params.openStringOffset, setup.Tuning());
            QCOMPARE(ReferenceShift(params, kPlayedNote),
                     static_cast<int>(std::lround(degrees.NoteOffsetCents(kPlayedNote) *
                                                  kPixelsPerSemitone / 100.0)));
            // The recorder: its last note, kept from equal temperament under the same A4 and key,
            // which the reference's offset turns into the reading from that reference.
            const PracticeSession& session = *recorder.Session();
            QVERIFY2(session.Setup().reference == degrees, what);
            QCOMPARE(session.Setup().tuning, setup.Tuning());
            const double hz =
                ShiftByCents(EqualTemperedFrequency(setup.FreqOfA4(), kPlayedNote), kPlayedCents);
            QVERIFY2(
                std::abs(session.Notes().back().equalCents - degrees.NoteOffsetCents(kPlayedNote) -
                         degrees.CentsFromNoteReference(hz, kPlayedNote)) < 1e-6,
                what);
            // Scale training: its second note, scored from the same reference in its own key.
            const DegreeReference inTrainingKey =
                degrees.InKey(TrainingKeysFor(setup.Tuning())[training.KeyBox()->currentIndex()]);
            QTest::mouseClick(training.StartButton(), Qt::LeftButton);
            for (int tick = 0; tick < 3 + 3 + 2; ++tick) {
                clock.Fire();
            }
            answer.hasPitch = true;
            answer.noteIndex = engine.Tones().ToneNote();
            answer.deviationCents = kTrainingCents;
            clock.Fire();
            QCOMPARE(training.NoteList()->ResultText(1),
                     QString("%1 (cent)")
                         .arg(static_cast<int>(
                             inTrainingKey.FromEqualDeviation(kTrainingCents, answer.noteIndex))));
            QTest::mouseClick(training.StopButton(), Qt::LeftButton);
        }
        engine.Stop();
        notices_.RunPending();
    }
};

QTEST_MAIN(SetupFollowersTest)
#include "setup_followers_test.moc"
