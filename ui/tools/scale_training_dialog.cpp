/*
 * Shows a scale exercise in a fixed-size dialog and starts and stops it. The chosen key, scale,
 * note length and tuning go to exercise_ as a plan, and the dialog hands itself over too, with
 * methods that show status, target and results and lock the choices. The key list depends on the
 * tuning: FollowTuning rebuilds it when the tuning changes, but not while running_ is set, so
 * StartRun and showEvent call it again to catch up. SetSetup connects the dialog to the settings
 * and the shared setup; without them it falls back to defaults.
 */
#include "ui/tools/scale_training_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/core/settings.h"
#include "app/texts/texts.h"
#include "audio/tone_player.h"
#include "ui/common/dialog_units.h"
#include "ui/common/tool_window.h"
#include "ui/common/ui_text.h"
#include "ui/tools/fingerboard_view.h"
#include "ui/tools/note_list_box.h"
#include "ui/tools/timer_tick_clock.h"

namespace tonvara {
namespace {

// Both callables keep a reference to the tone player, so it must outlive the exercise that holds
// them. The note is set before the tone starts, and PlayTone's result is passed on.
ExerciseSound SoundOn(TonePlayer& tones) {
    return {[&tones](int note) {
                tones.SetToneNote(note);
                return tones.PlayTone();
            },
            [&tones] { tones.StopTone(); }};
}

ExerciseTexts TextsIn(UiLanguage language) {
    return {std::string(Text(TextId::TrainingAverageFormat, language)),
            std::string(Text(TextId::TrainingCentSuffix, language))};
}

}  // namespace

// With no clock given, the dialog makes and owns one. A given clock stays the caller's and must
// outlive the dialog. Either way it has to exist before exercise_ is built on it.
ScaleTrainingDialog::ScaleTrainingDialog(TonePlayer& tones, PitchSource readPitch,
                                         UiLanguage language, QWidget* parent, TickClock* clock)
    : ToolDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
      strings_(new FingerboardView(this)),
      noteList_(new NoteListBox(this)),
      status_(new QLabel(this)),
      keyBox_(new QComboBox(this)),
      scaleBox_(new QComboBox(this)),
      start_(new QPushButton(UiText(TextId::TrainingStart, language), this)),
      stop_(new QPushButton(UiText(TextId::TrainingStop, language), this)),
      noteLength_(new QComboBox(this)),
      ownClock_(clock == nullptr ? std::make_unique<TimerTickClock>() : nullptr),
      exercise_(*this, clock != nullptr ? *clock : *ownClock_, SoundOn(tones), std::move(readPitch),
                TextsIn(language)) {
    setObjectName("scaleTrainingDialog");
    // Closing destroys the dialog, so it must be created with new, and pointers kept to it should
    // be QPointers.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UiText(TextId::TrainingCaption, language));

    auto* keyLabel = new QLabel(UiText(TextId::TrainingKey, language), this);
    auto* scaleLabel = new QLabel(UiText(TextId::TrainingScale, language), this);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setAlignment(Qt::AlignCenter);
    // No default action here: Enter presses no button, not even the focused one.
    start_->setAutoDefault(false);
    stop_->setAutoDefault(false);

    scaleBox_->addItem(UiText(TextId::TrainingSevenNotes, language));
    scaleBox_->addItem(UiText(TextId::TrainingFiveNotes, language));
    // The entries stand in the order of ScaleKind, which Kind() relies on as well.
    scaleBox_->setCurrentIndex(static_cast<int>(ScaleKind::SevenNotes));
    FillKeyBox(kDefaultScaleKey);
    noteLength_->setObjectName("noteLengthBox");
    const std::string format(Text(TextId::TrainingSecondsFormat, language));
    for (int seconds = kShortestTrainingNote; seconds <= kLongestTrainingNote; ++seconds) {
        QString entry = UiText(format);
        entry.replace(QStringLiteral("%d"), QString::number(seconds));
        // The seconds travel as item data, so readers get the number without parsing the
        // translated text.
        noteLength_->addItem(entry, seconds);
    }
    auto* lengthLabel = new QLabel(UiText(TextId::TrainingNoteLength, language), this);
    // Each label names its box for a screen reader.
    keyLabel->setBuddy(keyBox_);
    scaleLabel->setBuddy(scaleBox_);
    lengthLabel->setBuddy(noteLength_);
    noteList_->setAccessibleName(UiText(TextId::TrainingNoteList, language));

    // Positions are in units taken from the dialog's font, so the layout scales with it.
    const DialogUnits du(fontMetrics());
    strings_->setGeometry(du.Rect(7, 7, 48, 377));
    noteList_->setGeometry(du.Rect(61, 7, 80, 357));
    status_->setGeometry(du.Rect(61, 370, 131, 14));
    keyLabel->setGeometry(du.Rect(148, 7, 44, 13));
    scaleLabel->setGeometry(du.Rect(148, 36, 44, 13));
    // A drop-down list's template height includes its open list; the closed box is one line.
    lengthLabel->setGeometry(du.Rect(148, 104, 48, 13));
    for (auto [box, rect] : {std::pair{keyBox_, du.Rect(148, 19, 44, 55)},
                             std::pair{scaleBox_, du.Rect(148, 47, 44, 55)},
                             std::pair{noteLength_, du.Rect(148, 116, 44, 55)}}) {
        rect.setHeight(box->sizeHint().height());
        box->setGeometry(rect);
    }
    start_->setGeometry(du.Rect(148, 70, 44, 13));
    stop_->setGeometry(du.Rect(148, 85, 44, 13));
    setFixedSize(du.X(198), du.Y(391));

    // Nothing is connected yet and FillKeyBox blocks its signals, so the first picture and list
    // are filled by hand.
    OnChoiceChanged();
    connect(keyBox_, &QComboBox::currentIndexChanged, this, &ScaleTrainingDialog::OnChoiceChanged);
    connect(scaleBox_, &QComboBox::currentIndexChanged, this,
            &ScaleTrainingDialog::OnChoiceChanged);
    // Only a user's pick is saved; setting the index in SetSetup does not write back. setup_ is
    // read at the time of the pick, so it may be set after construction.
    connect(noteLength_, &QComboBox::activated, this, [this] {
        if (setup_.settings != nullptr) {
            setup_.settings->SetTrainingNoteSeconds(noteLength_->currentData().toInt());
        }
    });
    connect(start_, &QPushButton::clicked, this, &ScaleTrainingDialog::StartRun);
    connect(stop_, &QPushButton::clicked, this, [this] { exercise_.Stop(); });
}

ScaleTrainingDialog::~ScaleTrainingDialog() {
    // A dialog deleted along with its parent gets no close event, so the exercise is closed here
    // too, while the widgets and the clock still exist. After an ordinary close this is the second
    // call.
    exercise_.Close();
}

MusicKey ScaleTrainingDialog::Key() const {
    // A combo box without a selection has index -1, which becomes the first key.
    return keys_[std::clamp(keyBox_->currentIndex(), 0, kKeyCount - 1)];
}

int ScaleTrainingDialog::Tuning() const {
    return setup_.setup != nullptr ? setup_.setup->Tuning() : kErhuTuning;
}

// Signals are blocked because clearing and refilling would fire OnChoiceChanged for passing
// selections. The caller must therefore call OnChoiceChanged itself afterwards.
void ScaleTrainingDialog::FillKeyBox(MusicKey keepKey) {
    const QSignalBlocker block(keyBox_);
    keyBox_->clear();
    for (MusicKey key : keys_) {
        const std::string_view label = KeyName(key);
        keyBox_->addItem(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())));
    }
    const auto* kept = std::find(keys_.begin(), keys_.end(), keepKey);
    // If keepKey is not in the list, find returns the end, whose index kKeyCount wraps to 0, the
    // first key.
    keyBox_->setCurrentIndex(static_cast<int>(kept - keys_.begin()) % kKeyCount);
}

void ScaleTrainingDialog::SetSetup(TrainingSetup setup) {
    setup_ = std::move(setup);
    if (setup_.settings != nullptr) {
        noteLength_->setCurrentIndex(noteLength_->findData(setup_.settings->TrainingNoteSeconds()));
    }
    // Dropped first, so that a new setup without a shared part does not leave the earlier
    // subscription in place.
    setupFollowed_ = {};
    if (setup_.setup != nullptr) {
        setupFollowed_ = setup_.setup->Subscribe([this](SetupField changed) {
            // Only the tuning shapes the key list; the degrees are read afresh in StartRun.
            if (changed == SetupField::Tuning) {
                FollowTuning();
            }
        });
    }
    // A new tuning starts on the key in which its inner string is "1".
    listedTuning_ = kErhuTuning;
    FollowTuning();
}

void ScaleTrainingDialog::FollowTuning() {
    const int tuning = Tuning();
    // During a run the keys must not change under the exercise. listedTuning_ then keeps its old
    // value, so a later call still sees the difference.
    if (running_ || tuning == listedTuning_) {
        return;
    }
    listedTuning_ = tuning;
    keys_ = TrainingKeysFor(tuning);
    // The key chosen before is not carried over to the new list.
    FillKeyBox(tuning == kErhuTuning ? kDefaultScaleKey : keys_.front());
    OnChoiceChanged();
}

void ScaleTrainingDialog::StartRun() {
    // Catches up with a tuning that changed during the last run, so the key comes from the list
    // that belongs to the tuning in the plan.
    FollowTuning();
    ExercisePlan plan;
    plan.openStringOffset = Tuning();
    plan.noteSeconds = noteLength_->currentData().toInt();
    if (setup_.setup != nullptr) {
        plan.reference = setup_.setup->Degrees();
    }
    exercise_.Start(Key(), Kind(), std::move(plan));
}

void ScaleTrainingDialog::showEvent(QShowEvent* event) {
    FollowTuning();
    ToolDialog::showEvent(event);
}

ScaleKind ScaleTrainingDialog::Kind() const {
    // Any index other than that of five notes, even -1, counts as seven.
    return scaleBox_->currentIndex() == static_cast<int>(ScaleKind::FiveNotes)
               ? ScaleKind::FiveNotes
               : ScaleKind::SevenNotes;
}

// Picture and list get the same key and tuning in one go, so they cannot disagree.
void ScaleTrainingDialog::OnChoiceChanged() {
    const MusicKey key = Key();
    strings_->SetKey(key);
    strings_->SetTuning(Tuning());
    noteList_->Rebuild(key, Kind(), Tuning());
}

void ScaleTrainingDialog::closeEvent(QCloseEvent* event) {
    // Closed before the base class handles the event, since closing leads to the dialog's
    // deletion.
    exercise_.Close();
    ToolDialog::closeEvent(event);
}

void ScaleTrainingDialog::ShowStatus(std::string_view text) {
    status_->setText(UiText(text));
}

void ScaleTrainingDialog::ClearResults() {
    noteList_->ResetResults();
}

void ScaleTrainingDialog::SelectTarget(int position) {
    // A negative position means no target. Qt keeps the current item apart from the selection, so
    // both are cleared.
    if (position < 0) {
        noteList_->clearSelection();
        noteList_->setCurrentItem(nullptr);
        return;
    }
    noteList_->setCurrentRow(position);
    noteList_->scrollToItem(noteList_->item(position));
}

void ScaleTrainingDialog::SetResult(int position, std::string_view text) {
    noteList_->SetResultText(position, UiText(text));
}

void ScaleTrainingDialog::LockChoices(bool locked) {
    // This flag also holds back FollowTuning. Unlocking does not rebuild the key list; the next
    // start or show does. The stop button is left enabled throughout.
    running_ = locked;
    keyBox_->setEnabled(!locked);
    scaleBox_->setEnabled(!locked);
    noteLength_->setEnabled(!locked);
    start_->setEnabled(!locked);
}

ScaleTrainingDialog* OpenScaleTraining(QPointer<ScaleTrainingDialog>& dialog, TonePlayer& tones,
                                       PitchSource readPitch, UiLanguage language, QWidget* parent,
                                       TrainingSetup setup, TickClock* clock) {
    // The lambda moves readPitch and setup out, so it is good for one call only. SetSetup runs
    // before the dialog is handed back, so the saved note length and the right keys are already in
    // place.
    return ShowToolWindow(dialog, [&] {
        auto* training =
            new ScaleTrainingDialog(tones, std::move(readPitch), language, parent, clock);
        training->SetSetup(std::move(setup));
        return training;
    });
}

}  // namespace tonvara
