// The Scale Training dialog on virtual devices: its boxes, texts and defaults in each language,
// whole runs scored from a "microphone" that answers every tone, Stop, key changes, the keys it
// swallows, closing, and opening it again.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "app/texts/ui_language.h"
#include "audio/audio_engine.h"
#include "music/note_table.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/manual_clock.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"
#include "training/scale_model.h"
#include "ui/tools/fingerboard_view.h"
#include "ui/tools/note_list_box.h"
#include "ui/tools/scale_training_dialog.h"

using namespace tonvara;

namespace {

// Drives the real dialog by hand: a manual clock replaces the beat, and a virtual microphone
// supplies the readings the dialog scores. The first three beats of a run are the countdown, then
// each note takes three more: sound, silence, score. A test must therefore feed its answer after
// the silence beat and before the score beat. The dialog borrows the tone player and the clock, so
// it has to go before the microphone that owns the player. The last test passes no clock and waits
// in real time.
constexpr int kBoxD = 3;  // key box entries
constexpr int kBoxG = 4;

// The tuner's engine on a virtual microphone: every block the microphone hears is analysed at
// once, so the latest reading is always that of the last block played. Its tone player sounds
// the run, as in the program.
class VirtualMicrophone {
  public:
    VirtualMicrophone(VirtualAudioDevices& devices, test::RecordedMessages& messages)
        : devices_(devices), messages_(messages) {
        // The callback is set before capture opens, so it is in place for the first block. Opening
        // capture here also gives Play() an input to inject into.
        engine_.Capture().Init([this] { engine_.Analyzer().RunPendingPass(); });
        engine_.Capture().OpenCapture();
    }
    // What is still queued after Stop() runs here, while the engine and the queue both exist.
    ~VirtualMicrophone() {
        engine_.Stop();
        loop_.RunPending();
    }

    PitchReading Reading() const { return engine_.Analyzer().ReadPitchReading(); }
    TonePlayer& Tones() { return engine_.Tones(); }

    // One block of a sine at `hz`, continuing the phase of the last one.
    void Play(double hz) {
        std::vector<std::int16_t> block(kBlockSamples);
        tone_.Fill(block, hz);
        // The block goes to the first listed input, so the one opened by this object's engine has
        // to be the front entry. RunPending() then carries out the queued work before Play()
        // returns, so a caller can rely on Reading() at once.
        devices_.Inputs().front()->Inject(block.data(), block.size());
        loop_.RunPending();
    }

  private:
    VirtualAudioDevices& devices_;
    test::RecordedMessages& messages_;
    NoticeQueue loop_;
    const PlayerSetup setup_;
    // Declared after loop_ and setup_, which it is built from, so it is constructed after them and
    // destroyed before them. Mutable lets the const Reading() go through it.
    mutable AudioEngine engine_{devices_, messages_, loop_.Executor(), setup_};
    // Kept for the microphone's whole life, since the phase that joins one block to the next is
    // carried here.
    test::ToneStream tone_{test::Harmonics({12000.0})};
};

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// gets a new engine and dialog, while devices_, messages_ and clock_ are shared by all of them.
class ScaleTrainDialogTest : public QObject {
    Q_OBJECT

    VirtualAudioDevices devices_;
    test::RecordedMessages messages_;
    std::unique_ptr<VirtualMicrophone> mic_;
    // Points into *mic_, so it is valid only from init() until cleanup() resets mic_.
    TonePlayer* tones_ = nullptr;
    test::ManualClock clock_;
    std::unique_ptr<ScaleTrainingDialog> dialog_;

    void Build(std::uint16_t language = kLanguageCodeEnglish) {
        dialog_ = std::make_unique<ScaleTrainingDialog>(
            *tones_, [this] { return mic_->Reading(); }, UiLanguageFromCode(language), nullptr,
            &clock_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns it
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void Tick() { clock_.Fire(); }
    // The three controls that are locked during a run. Stop is left out because it works the other
    // way: it is enabled while they are not.
    bool ChoicesEnabled() const {
        return dialog_->KeyBox()->isEnabled() && dialog_->ScaleBox()->isEnabled() &&
               dialog_->StartButton()->isEnabled();
    }
    // One text per row: "-" for a note not yet scored, "(NG)" for a wrong note, otherwise the
    // deviation in whole cents.
    QStringList Results() const {
        QStringList results;
        for (int i = 0; i < dialog_->NoteList()->count(); ++i) {
            results << dialog_->NoteList()->ResultText(i);
        }
        return results;
    }
    // Presses Start and beats the clock to the end of the run. In each silence after a tone the
    // microphone hears the frequency `answer` gives for the target's position and the note
    // heard.
    void Run(const std::function<double(int position, int heard)>& answer) {
        QTest::mouseClick(dialog_->StartButton(), Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            Tick();
        }
        // The loop has no count of its own; it ends when the dialog has stopped the clock, which
        // is looked at after the beat that would sound the next note. For 15 notes that makes 3 +
        // 15 * 3 + 1 = 49 beats.
        for (int k = 0;; ++k) {
            Tick();  // sound
            if (!clock_.running) {
                return;
            }
            QVERIFY(tones_->IsPlaying());
            const int heard = tones_->ToneNote();
            Tick();  // silence: the player's turn
            QVERIFY(!tones_->IsPlaying());
            // Has to fall between the silence and the score: the reading stays that of the last
            // block, so without it the note would be scored on the answer to the one before.
            mic_->Play(answer(k, heard));
            Tick();  // score
        }
    }
    // Answers each tone `cents[k]` off, half a cent further out: the tuner reads the pitch in
    // 0.1 Hz steps, and whole cents are shown truncated.
    void RunAnswering(const std::vector<double>& cents) {
        Run([&](int k, int heard) {
            // at() throws if the run asks for more notes than the list holds. An entry of 10 is
            // played 10.5 cents off and shown as 10, and -10 is played at -10.5 and shown as -10.
            // Played at exactly 10, a reading a fraction low would be shown as 9. For scale, 0.1
            // Hz is about 0.4 cent at 440 Hz.
            const double c = cents.at(k);
            return ShiftByCents(NoteTable().NoteFrequency(heard),
                                c == 0 ? 0 : c + std::copysign(0.5, c));
        });
    }

  private slots:
    void init() {
        mic_ = std::make_unique<VirtualMicrophone>(devices_, messages_);
        tones_ = &mic_->Tones();
    }
    void cleanup() {
        // The dialog goes first because it holds a reference to the tone player inside mic_ and
        // reads pitches through mic_. The errors are checked last, so those reported while the
        // engine shuts down count too.
        dialog_.reset();
        mic_.reset();
        QVERIFY(messages_.errors.empty());
    }

    void opensOnKeyDSevenNotesInEachLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");  // caption, key, scale, start, stop, two kinds
        QTest::newRow("English") << int(kLanguageCodeEnglish)
                                 << QStringList{"Scale Training", "Key",     "Scale",  "Start",
                                                "Stop",           "7 Notes", "5 Notes"};
        QTest::newRow("Chinese") << int(kLanguageCodeChinese)
                                 << QStringList{"音阶训练", "主调", "音阶", "开始",
                                                "停止",     "七音", "五音"};
        QTest::newRow("Japanese") << int(kLanguageCodeJapanese)
                                  << QStringList{"音階訓練", "キー", "音階", "開始",
                                                 "停止",     "七音", "五音"};
    }
    void opensOnKeyDSevenNotesInEachLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        Build(static_cast<std::uint16_t>(language));
        QCOMPARE(dialog_->windowTitle(), texts[0]);
        QStringList labels;
        // The labels are searched as a set, since the status line is a QLabel as well and the
        // order of children is not part of the test.
        for (const QLabel* label : dialog_->findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY(labels.contains(texts[1]));
        QVERIFY(labels.contains(texts[2]));
        QCOMPARE(dialog_->StartButton()->text(), texts[3]);
        QCOMPARE(dialog_->StopButton()->text(), texts[4]);
        QCOMPARE(dialog_->ScaleBox()->count(), 2);
        QCOMPARE(dialog_->ScaleBox()->itemText(0), texts[5]);
        QCOMPARE(dialog_->ScaleBox()->itemText(1), texts[6]);
        QCOMPARE(dialog_->ScaleBox()->currentIndex(), 0);

        QStringList keys;
        for (int i = 0; i < dialog_->KeyBox()->count(); ++i) {
            keys << dialog_->KeyBox()->itemText(i);
        }
        // Each entry is a fourth above the one before. kBoxD and kBoxG are positions in this list,
        // not MusicKey numbers: G is entry 4 here but MusicKey(7).
        QCOMPARE(keys,
                 (QStringList{"B", "E", "A", "D", "G", "C", "F", "bB", "bE", "bA", "bD", "bG"}));
        QCOMPARE(dialog_->KeyBox()->currentText(), QString("D"));
        // Two octaves of seven notes and the closing tonic: 2 * 7 + 1 = 15 rows. The five-note
        // scale gives 2 * 5 + 1 = 11.
        QCOMPARE(dialog_->NoteList()->count(), 15);
        QCOMPARE(dialog_->NoteList()->CodeAt(0), 11);
        QCOMPARE(Results(), QStringList(15, QStringLiteral("-")));
        QCOMPARE(dialog_->Strings()->Key(), kKeyD);
        QCOMPARE(dialog_->Strings()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(dialog_->Status()->text(), QString());
        QVERIFY(ChoicesEnabled());
    }

    void runScoresWhatTheMicrophoneHears_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::vector<double>>("cents");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("status");
        // The average is taken over absolute values: the sizes add up to 120, and 120 / 15 = 8. A
        // signed sum would be only 2. The half cents added in playing bring the average to 8.5 at
        // most, still shown as 8.
        QTest::newRow("seven-note, English")
            << int(kLanguageCodeEnglish) << int(ScaleKind::SevenNotes)
            << std::vector<double>{10, -10, 5, -5, 20, -20, 15, -15, 3, -3, 4, -4, 2, -2, 2}
            << QStringList{"10 (cent)",  "-10 (cent)", "5 (cent)",   "-5 (cent)", "20 (cent)",
                           "-20 (cent)", "15 (cent)",  "-15 (cent)", "3 (cent)",  "-3 (cent)",
                           "4 (cent)",   "-4 (cent)",  "2 (cent)",   "-2 (cent)", "2 (cent)"}
            << QString("Average 8 (cent)");
        // Here the sizes add up to 88, and 88 / 11 = 8. The seven answers that are not zero add
        // 3.5 in all, giving about 8.3, still shown as 8.
        QTest::newRow("five-note, Japanese")
            << int(kLanguageCodeJapanese) << int(ScaleKind::FiveNotes)
            << std::vector<double>{0, 7, -7, 30, -30, 1, -1, 0, 0, 0, 12}
            << QStringList{"0 (セント)",   "7 (セント)", "-7 (セント)", "30 (セント)",
                           "-30 (セント)", "1 (セント)", "-1 (セント)", "0 (セント)",
                           "0 (セント)",   "0 (セント)", "12 (セント)"}
            << QString("平均 8 セント");
    }
    void runScoresWhatTheMicrophoneHears() {
        QFETCH(int, language);
        QFETCH(int, kind);
        QFETCH(std::vector<double>, cents);
        QFETCH(QStringList, shown);
        QFETCH(QString, status);
        Build(static_cast<std::uint16_t>(language));
        // The ScaleKind value is used directly as the box index, so the enum and the box entries
        // must keep the same order.
        dialog_->ScaleBox()->setCurrentIndex(kind);
        RunAnswering(cents);
        QCOMPARE(Results(), shown);
        QCOMPARE(dialog_->Status()->text(), status);
        QVERIFY(ChoicesEnabled());
        QCOMPARE(dialog_->NoteList()->selectedItems().size(), 0);
    }

    // An octave error has the right note name but still counts as wrong. The run goes on and
    // scores the later notes, yet a single "(NG)" replaces the average in the status line.
    void aWrongNoteFailsTheRun() {
        Build();
        dialog_->ScaleBox()->setCurrentIndex(int(ScaleKind::FiveNotes));
        // The third note is answered an octave up.
        Run([](int k, int heard) {
            return NoteTable().NoteFrequency(k == 2 ? heard + 12 : heard);
        });
        QCOMPARE(Results(),
                 (QStringList{"0 (cent)", "0 (cent)", "(NG)", "0 (cent)", "0 (cent)", "0 (cent)",
                              "0 (cent)", "0 (cent)", "0 (cent)", "0 (cent)", "0 (cent)"}));
        QCOMPARE(dialog_->Status()->text(), QString("NG"));
    }

    void stopDuringTheCountdownLeavesEverythingAsItWas() {
        Build();
        QTest::mouseClick(dialog_->StartButton(), Qt::LeftButton);
        QVERIFY(!ChoicesEnabled());
        QVERIFY(dialog_->StopButton()->isEnabled());
        Tick();
        Tick();
        // The countdown shows 3 on the first beat and 2 on the second; the first tone would come
        // on the fourth.
        QCOMPARE(dialog_->Status()->text(), QString("2"));
        QTest::mouseClick(dialog_->StopButton(), Qt::LeftButton);
        QCOMPARE(dialog_->Status()->text(), QString());
        QVERIFY(ChoicesEnabled());
        QVERIFY(!clock_.running);
        QVERIFY(devices_.Outputs().empty());  // nothing ever sounded
        QCOMPARE(Results(), QStringList(15, QStringLiteral("-")));
    }

    void aKeyChangeAfterStopResetsEveryResult() {
        Build();
        QTest::mouseClick(dialog_->StartButton(), Qt::LeftButton);
        // Beats 1 to 3 count down, 4 to 6 are the first note and 7 to 9 the second. tick % 3 == 2
        // picks the silences at 5 and 8; it also matches beat 2, where nothing is scored yet.
        for (int tick = 1; tick <= 9; ++tick) {  // two notes scored
            Tick();
            if (tick % 3 == 2) {
                mic_->Play(NoteTable().NoteFrequency(tones_->ToneNote()));
            }
        }
        QCOMPARE(Results().mid(0, 3), (QStringList{"0 (cent)", "0 (cent)", "-"}));
        // Locked during the run: the boxes take no input.
        QVERIFY(!dialog_->KeyBox()->isEnabled());
        QTest::keyClick(dialog_->KeyBox(), Qt::Key_Down);
        QCOMPARE(dialog_->KeyBox()->currentIndex(), kBoxD);

        QTest::mouseClick(dialog_->StopButton(), Qt::LeftButton);
        QVERIFY(!tones_->IsPlaying());
        // Stop keeps the scores already made; it is the key change below that clears them.
        QCOMPARE(Results().mid(0, 3), (QStringList{"0 (cent)", "0 (cent)", "-"}));
        dialog_->KeyBox()->setFocus();
        QTest::keyClick(dialog_->KeyBox(), Qt::Key_Down);
        QCOMPARE(dialog_->KeyBox()->currentIndex(), kBoxG);
        QCOMPARE(dialog_->Strings()->Key(), MusicKey(7));  // G
        QCOMPARE(dialog_->NoteList()->CodeAt(0), 5);
        QCOMPARE(Results(), QStringList(15, QStringLiteral("-")));
    }

    void enterAndEscapeDoNothing() {
        Build();
        // By default a QDialog closes on Escape and presses its default button on Enter. The keys
        // are tried on a button, a box and the dialog itself because each handles or passes on key
        // events differently.
        for (QWidget* target :
             {static_cast<QWidget*>(dialog_->StartButton()),
              static_cast<QWidget*>(dialog_->KeyBox()), static_cast<QWidget*>(dialog_.get())}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter);
            QTest::keyClick(target, Qt::Key_Escape);
        }
        QVERIFY(dialog_->isVisible());
        QVERIFY(!clock_.running);
        QVERIFY(ChoicesEnabled());
        // Space still presses the focused button.
        dialog_->StartButton()->setFocus();
        QTest::keyClick(dialog_->StartButton(), Qt::Key_Space);
        QVERIFY(clock_.running);
    }

    void closingSilencesAndStopsTheBeat() {
        Build();
        dialog_->setAttribute(Qt::WA_DeleteOnClose, true);
        // From here the dialog deletes itself on closing, so the unique_ptr must give it up or it
        // would be deleted twice. The QPointer turns null on deletion, and cleanup() then finds
        // dialog_ empty.
        QPointer<ScaleTrainingDialog> watch = dialog_.release();
        QTest::mouseClick(watch->StartButton(), Qt::LeftButton);
        // Three beats of countdown and the one that sounds the first note, so the dialog is closed
        // in the middle of a tone.
        for (int i = 0; i < 4; ++i) {
            Tick();
        }
        QVERIFY(tones_->IsPlaying());
        watch->close();
        QVERIFY(!tones_->IsPlaying());
        QVERIFY(!clock_.running);
        // Deletion on close is deferred to the event loop, so the check has to keep processing
        // events.
        QTRY_VERIFY(watch.isNull());
    }

    void openingAgainShowsTheSameDialogUntilItCloses() {
        QPointer<ScaleTrainingDialog> slot;
        auto reading = [this] { return mic_->Reading(); };
        ScaleTrainingDialog* first =
            OpenScaleTraining(slot, *tones_, reading, UiLanguage::English, nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        first->KeyBox()->setCurrentIndex(kBoxG);
        QTest::mouseClick(first->StartButton(), Qt::LeftButton);
        // The second call must return the open dialog with its run untouched; Start would be
        // enabled again if the run had been reset.
        QCOMPARE(OpenScaleTraining(slot, *tones_, reading, UiLanguage::English, nullptr), first);
        QVERIFY(!first->StartButton()->isEnabled());  // the run goes on
        // No manual clock is passed here, so the first beat comes in real time and the check waits
        // up to 2.5 seconds for it.
        QTRY_COMPARE_WITH_TIMEOUT(first->Status()->text(), QString("3"), 2500);

        first->close();
        // The slot empties only once the closed dialog is really deleted; the next call then
        // builds a new one, back on D although the first was left on G.
        QTRY_VERIFY(slot.isNull());
        ScaleTrainingDialog* second =
            OpenScaleTraining(slot, *tones_, reading, UiLanguage::English, nullptr);
        QCOMPARE(second->KeyBox()->currentText(), QString("D"));
        QVERIFY(second->StartButton()->isEnabled());
        QCOMPARE(second->Status()->text(), QString());
        // This dialog was never closed and has no owner, so it is deleted by hand, before
        // cleanup() destroys the tone player it refers to.
        delete second;
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(ScaleTrainDialogTest)
#include "scale_training_dialog_test.moc"
