// Writes the pictures of the windows an intonation profile shows in, in the three languages:
// the control bar with the drone on, the meter under just and Pythagorean intonation, the custom
// table's editor with its title as a window manager gets it, and scale training on the zhonghu
// with its fingerboard, to look at. Not a test: run by scripts/screenshots.
//
//   intonation_screenshots FOLDER
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include "audio/tone_player.h"
#include "fake_graph_view.h"
#include "music/key.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_context.h"
#include "ui/common/profile_text.h"
#include "ui/graph/control_bar.h"
#include "ui/graph/custom_profile_dialog.h"
#include "ui/panel/reading_display.h"
#include "ui/panel/tuning_meter.h"
#include "ui/tools/fingerboard_view.h"
#include "ui/tools/scale_training_dialog.h"

using namespace tonvara;

namespace {

// An index into the note table, in which A4 is 48, so three semitones below it.
constexpr int kFSharp4 = 45;

// An equal-tempered #F4 played 10 cents sharp: under "1 = D" it is the 3.
PitchReading PlayedFSharp() {
    PitchReading reading;
    reading.noteIndex = kFSharp4;
    // The deviation and the frequency have to tell the same story: with A4 at 440 Hz, 369.99 Hz
    // raised by 10 cents is about 372.14 Hz.
    reading.deviationCents = 10.0;
    reading.history.back() = ShiftByCents(NoteTable().NoteFrequency(kFSharp4), 10.0);
    return reading;
}

// The tag goes into the file names, so it has to differ between languages, or one picture would
// overwrite another. English leaves the switch and uses the final return.
const char* LanguageTag(UiLanguage language) {
    switch (language) {
        case UiLanguage::Chinese:
            return "zh";
        case UiLanguage::Japanese:
            return "ja";
        case UiLanguage::English:
            break;
    }
    return "en";
}

// Saves pictures into one folder and remembers whether any of them failed. A failure does not stop
// the run, so the remaining pictures are still written.
class Pictures {
  public:
    explicit Pictures(const QString& folder) : folder_(folder) {}
    void Save(const QImage& image, const QString& name) {
        const QString path = folder_.filePath(name + QStringLiteral(".png"));
        // The image format follows from the .png ending of the path.
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            failed_ = true;
        }
    }
    bool Failed() const { return failed_; }

  private:
    QDir folder_;
    bool failed_ = false;
};

// Goes through the languages one by one, with new windows and a new context for each, so nothing
// carries over from one to the next.
void Draw(Pictures& pictures) {
    for (UiLanguage language : {UiLanguage::English, UiLanguage::Chinese, UiLanguage::Japanese}) {
        const QString tag = QString::fromLatin1(LanguageTag(language));
        test::TestContext context(language);
        context->setup.SetProfile(IntonationProfile::Just());
        context->setup.SetKey(kKeyD);
        context->setup.SetTuning(kZhonghuTuning);
        FakeGraphView view;
        view.resize(900, 331);
        // The fake view has its own offset, which must be set to the same tuning as the setup.
        view.openStringOffset = kZhonghuTuning;
        // Empty hooks: the drone button can be shown as on without any sound being started.
        const DroneHooks hooks{[](double) {}, [] {}, [](double) {}};
        auto* bar = new ControlBar(&view, *context, &view, hooks);
        bar->Synchronise();
        bar->Practice().findChild<QPushButton*>("droneButton")->setChecked(true);
        // At least 80 pixels high, and more if the bar itself is higher.
        bar->setGeometry(0, 0, view.width(), std::max(80, bar->height()));
        bar->show();
        view.show();
        pictures.Save(bar->grab().toImage(), "control_bar_" + tag);

        // The same reading is shown under both profiles. Their major thirds are 5/4 (386.31 cents)
        // and 81/64 (407.82 cents), so the two meters differ by about 21.5 cents.
        for (const auto& profile : {IntonationProfile::Just(), IntonationProfile::Pythagorean()}) {
            ReadingDisplay display;
            display.SetReference({kDefaultFreqOfA4, kKeyD, profile},
                                 ProfileCaption(profile, kKeyD, language));
            display.Take(PlayedFSharp());
            TuningMeter meter;
            meter.resize(211, 211);
            // The source refers to display, which is declared before the meter and so outlives it.
            meter.SetReadingSource([&] { return display.Meter(); });
            // Sixty paints are thrown away before the picture is saved, so whatever the meter
            // moves from paint to paint has had that long to settle.
            for (int i = 0; i < 60; ++i) {
                meter.grab();
            }
            pictures.Save(
                meter.grab().toImage(),
                QStringLiteral("meter_%1_%2")
                    .arg(profile.Kind() == ProfileKind::Just ? "just" : "pythagorean", tag));
        }

        // The braces set all steps to zero; one lowered and one raised step then show both signs
        // in the editor.
        StepOffsets custom{};
        custom[4] = -13.69;
        custom[11] = 11.73;
        CustomProfileDialog editor(custom, language, nullptr);
        editor.show();
        pictures.Save(editor.grab().toImage(), "custom_profile_" + tag);
        // A grab leaves out the window frame, so the title is printed with its width for
        // comparison with the window's. The width is measured in the dialog's font.
        std::printf("custom_profile_%s: \"%s\", %d pixels of title in a %d pixel window\n",
                    qPrintable(tag), qPrintable(editor.windowTitle()),
                    editor.fontMetrics().horizontalAdvance(editor.windowTitle()), editor.width());
        editor.close();

        test::RecordedMessages messages;
        VirtualAudioDevices devices;
        NoticeQueue notices;
        // The player keeps to this default reference and not to the context's setup. It is
        // declared before the player, so it outlives it.
        const PitchReference reference;
        TonePlayer tones(devices, messages, reference, notices.Executor());
        ScaleTrainingDialog dialog(
            tones, [] { return PitchReading{}; }, language);
        dialog.SetSetup({.setup = &context->setup, .settings = &context->settings});
        dialog.show();
        pictures.Save(dialog.grab().toImage(), "training_zhonghu_" + tag);
        // The fingerboard is pictured while the button is held down; the release follows only
        // after the grab.
        QTest::mousePress(dialog.Strings(), Qt::LeftButton);
        pictures.Save(dialog.Strings()->grab().toImage(), "fingerboard_zhonghu_letters_" + tag);
        QTest::mouseRelease(dialog.Strings(), Qt::LeftButton);
        dialog.close();
        // Queued notices are delivered while the player and the dialog still exist, as both go at
        // the end of this round.
        notices.RunPending();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication removes the options it knows itself from argc, so the count is checked only
    // afterwards.
    QApplication app(argc, argv);
    // mkpath also succeeds when the folder already exists. A folder that cannot be created ends in
    // the same usage message as a wrong number of arguments.
    if (argc != 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: intonation_screenshots FOLDER\n");
        return 2;
    }
    Pictures pictures(QString::fromLocal8Bit(argv[1]));
    Draw(pictures);
    // Exit code 1 means that at least one picture could not be written, 2 that nothing was drawn.
    return pictures.Failed() ? 1 : 0;
}
