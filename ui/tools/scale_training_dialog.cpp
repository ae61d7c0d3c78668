#include "ui/scale_training_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/texts.h"
#include "audio/tone_player.h"
#include "ui/dialog_units.h"
#include "ui/fingerboard_view.h"
#include "ui/note_list_box.h"
#include "ui/timer_tick_clock.h"
#include "ui/tool_window.h"
#include "ui/ui_text.h"

namespace tonvara {
namespace {

ExerciseSound SoundOn(TonePlayer& tones) {
    return {[&tones](int note) {
                tones.SetToneNote(note);
                tones.PlayTone();
            },
            [&tones] { tones.StopTone(); }};
}

ExerciseTexts TextsIn(UiLanguage language) {
    return {std::string(Text(TextId::TrainingAverageFormat, language)),
            std::string(Text(TextId::TrainingCentSuffix, language))};
}

}  // namespace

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
      ownClock_(clock == nullptr ? std::make_unique<TimerTickClock>() : nullptr),
      exercise_(*this, clock != nullptr ? *clock : *ownClock_, SoundOn(tones), std::move(readPitch),
                TextsIn(language)) {
    setObjectName("scaleTrainingDialog");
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
    scaleBox_->setCurrentIndex(static_cast<int>(ScaleKind::SevenNotes));
    for (int key : kTrainingKeys) {
        const std::string_view label = KeyName(key);
        keyBox_->addItem(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())));
    }
    keyBox_->setCurrentIndex(TrainingKeyEntry(kDefaultScaleKey));

    const DialogUnits du(fontMetrics());
    strings_->setGeometry(du.Rect(7, 7, 48, 377));
    noteList_->setGeometry(du.Rect(61, 7, 80, 357));
    status_->setGeometry(du.Rect(61, 370, 131, 14));
    keyLabel->setGeometry(du.Rect(148, 7, 44, 13));
    scaleLabel->setGeometry(du.Rect(148, 36, 44, 13));
    // A drop-down list's template height includes its open list; the closed box is one line.
    for (auto [box, rect] : {std::pair{keyBox_, du.Rect(148, 19, 44, 55)},
                             std::pair{scaleBox_, du.Rect(148, 47, 44, 55)}}) {
        rect.setHeight(box->sizeHint().height());
        box->setGeometry(rect);
    }
    start_->setGeometry(du.Rect(148, 70, 44, 13));
    stop_->setGeometry(du.Rect(148, 85, 44, 13));
    setFixedSize(du.X(198), du.Y(391));

    OnChoiceChanged();
    connect(keyBox_, &QComboBox::currentIndexChanged, this, &ScaleTrainingDialog::OnChoiceChanged);
    connect(scaleBox_, &QComboBox::currentIndexChanged, this,
            &ScaleTrainingDialog::OnChoiceChanged);
    connect(start_, &QPushButton::clicked, this, [this] { exercise_.Start(Key(), Kind()); });
    connect(stop_, &QPushButton::clicked, this, [this] { exercise_.Stop(); });
}

ScaleTrainingDialog::~ScaleTrainingDialog() {
    exercise_.Close();
}

int ScaleTrainingDialog::Key() const {
    return kTrainingKeys[std::clamp(keyBox_->currentIndex(), 0, kKeyCount - 1)];
}

ScaleKind ScaleTrainingDialog::Kind() const {
    return scaleBox_->currentIndex() == static_cast<int>(ScaleKind::FiveNotes)
               ? ScaleKind::FiveNotes
               : ScaleKind::SevenNotes;
}

void ScaleTrainingDialog::OnChoiceChanged() {
    const int key = Key();
    strings_->SetKey(key);
    noteList_->Rebuild(key, Kind());
}

void ScaleTrainingDialog::closeEvent(QCloseEvent* event) {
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
    keyBox_->setEnabled(!locked);
    scaleBox_->setEnabled(!locked);
    start_->setEnabled(!locked);
}

ScaleTrainingDialog* OpenScaleTraining(QPointer<ScaleTrainingDialog>& dialog, TonePlayer& tones,
                                       PitchSource readPitch, UiLanguage language,
                                       QWidget* parent) {
    return ShowToolWindow(dialog, [&] {
        return new ScaleTrainingDialog(tones, std::move(readPitch), language, parent);
    });
}

}  // namespace tonvara
