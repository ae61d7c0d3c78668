/*
 * Builds the practice panel of a player: tempo, transposition, A and B marks, loop options and the
 * choice of what to listen to. The widgets themselves hold the state, and the getters read it
 * straight from them. A user's change travels outwards as a signal, while SetTempo, ShowLoop and
 * ShowListenTo carry values inwards with the widget's signals blocked, so a value shown from
 * outside is not reported back as a user's choice. The constructor makes its connections last, so
 * setting ranges and start values emits nothing.
 */
#include "ui/tools/player_practice_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>
#include <initializer_list>

#include "ui/common/ui_text.h"

namespace tonvara {
namespace {

constexpr int kTempoStep = 5;
constexpr double kPauseStepSeconds = 0.5;

// Shows a transposition with its sign: "+2", "0", "-2".
class SemitoneBox final : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    QString textFromValue(int value) const override {
        return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    }
};

// A number box takes no letters, so a plain letter typed in one goes to the window's keys (A, B,
// L): the player who has just set the tempo marks A without first leaving the box.
class LettersToWindowKeys final : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Qt asks the focused widget with ShortcutOverride before it looks for a shortcut. Returning
    // true keeps the question from the number box, which could otherwise claim the letter as
    // typing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            // A modifier fails this test, so Ctrl+A still reaches the box, and so do digits,
            // arrows and Enter.
            if (key->modifiers() == Qt::NoModifier && key->key() >= Qt::Key_A &&
                key->key() <= Qt::Key_Z) {
                return true;  // left unaccepted: the window's shortcut takes the key
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The object name is a fixed handle that does not change with the language. The one description
// serves both the screen reader and the tooltip.
void Name(QWidget* widget, const char* objectName, TextId name, TextId description,
          UiLanguage language) {
    widget->setObjectName(objectName);
    widget->setAccessibleName(UiText(name, language));
    widget->setAccessibleDescription(UiText(description, language));
    widget->setToolTip(UiText(description, language));
}

}  // namespace

PlayerPracticeControls::PlayerPracticeControls(UiLanguage language, QWidget* parent)
    : QWidget(parent),
      tempo_(new QSpinBox(this)),
      transpose_(new SemitoneBox(this)),
      markA_(new QPushButton(QStringLiteral("A"), this)),
      markB_(new QPushButton(QStringLiteral("B"), this)),
      loop_(new QCheckBox(UiText(TextId::PlayerLoop, language), this)),
      repeats_(new QSpinBox(this)),
      pause_(new QDoubleSpinBox(this)),
      listenTo_(new QComboBox(this)) {
    setObjectName("practiceControls");
    auto label = [&](TextId text, QWidget* buddy) {
        auto* l = new QLabel(UiText(text, language), this);
        l->setBuddy(buddy);
        return l;
    };

    Name(tempo_, "tempoBox", TextId::PlayerTempo, TextId::PlayerTempoDescription, language);
    // The range must come before the value: a new spin box ends at 99 and would cut 100 down to
    // 99.
    tempo_->setRange(kSlowestTempoPercent, kFastestTempoPercent);
    tempo_->setSingleStep(kTempoStep);
    tempo_->setValue(100);
    tempo_->setSuffix(QStringLiteral(" %"));
    Name(transpose_, "transposeBox", TextId::PlayerTranspose, TextId::PlayerTransposeDescription,
         language);
    // The default minimum is 0, so without this range no downward transposition could be entered.
    transpose_->setRange(-kMostTransposeSemitones, kMostTransposeSemitones);
    transpose_->setValue(0);

    // No default action: Enter presses none of these, as in every tool window.
    for (QPushButton* mark : {markA_, markB_}) {
        mark->setAutoDefault(false);
        // Measured from the button's own font, so both marks get the same narrow width at any font
        // size.
        mark->setFixedWidth(mark->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 8);
    }
    Name(markA_, "markAButton", TextId::PlayerLoopStart, TextId::PlayerLoopStartDescription,
         language);
    markA_->setShortcut(QKeySequence(Qt::Key_A));
    Name(markB_, "markBButton", TextId::PlayerLoopEnd, TextId::PlayerLoopEndDescription, language);
    markB_->setShortcut(QKeySequence(Qt::Key_B));
    Name(loop_, "loopBox", TextId::PlayerLoop, TextId::PlayerLoopDescription, language);
    loop_->setShortcut(QKeySequence(Qt::Key_L));
    // Stays off until ShowLoop reports a complete loop; while disabled, its L key does nothing
    // either.
    loop_->setEnabled(false);
    Name(repeats_, "repeatsBox", TextId::PlayerLoopRepeats, TextId::PlayerLoopRepeatsDescription,
         language);
    repeats_->setRange(0, kMostLoopRepeats);
    // The special text replaces number and suffix at the minimum, so 0 shows "∞" while 3 shows
    // "3×". Repeats() returns that 0 unchanged, and its callers must read it as endless.
    repeats_->setSpecialValueText(QStringLiteral("∞"));
    repeats_->setSuffix(QStringLiteral("×"));
    Name(pause_, "pauseBox", TextId::PlayerLoopPause, TextId::PlayerLoopPauseDescription, language);
    // The limit is kept in milliseconds and the box works in seconds; dividing by 1000.0 keeps the
    // fraction.
    pause_->setRange(0.0, kLongestLoopPauseMs / 1000.0);
    pause_->setDecimals(1);
    // The arrows move by half a second, but any tenth can be typed.
    pause_->setSingleStep(kPauseStepSeconds);
    pause_->setSuffix(QStringLiteral(" s"));

    Name(listenTo_, "listenToBox", TextId::PlayerListenTo, TextId::PlayerListenToDescription,
         language);
    // In the order of ListenTo.
    for (TextId choice :
         {TextId::PlayerListenRecording, TextId::PlayerListenMe, TextId::PlayerListenBoth}) {
        listenTo_->addItem(UiText(choice, language));
    }

    auto* rows = new QGridLayout(this);
    rows->setContentsMargins(4, 2, 4, 4);
    rows->setHorizontalSpacing(6);
    auto* tempoRow = new QHBoxLayout;
    tempoRow->addWidget(label(TextId::PlayerTempo, tempo_));
    tempoRow->addWidget(tempo_);
    tempoRow->addSpacing(8);
    tempoRow->addWidget(label(TextId::PlayerTranspose, transpose_));
    tempoRow->addWidget(transpose_);
    tempoRow->addStretch(1);
    auto* loopRow = new QHBoxLayout;
    loopRow->addWidget(markA_);
    loopRow->addWidget(markB_);
    loopRow->addWidget(loop_);
    loopRow->addWidget(repeats_);
    loopRow->addSpacing(4);
    loopRow->addWidget(label(TextId::PlayerLoopPause, pause_));
    loopRow->addWidget(pause_);
    loopRow->addStretch(1);
    auto* listenRow = new QHBoxLayout;
    listenRow->addWidget(label(TextId::PlayerListenTo, listenTo_));
    listenRow->addWidget(listenTo_);
    listenRow->addStretch(1);
    rows->addLayout(tempoRow, 0, 0);
    rows->addLayout(loopRow, 1, 0);
    rows->addLayout(listenRow, 2, 0);

    // One filter serves all four number boxes and is owned by the panel.
    auto* letters = new LettersToWindowKeys(this);
    for (QAbstractSpinBox* box :
         std::initializer_list<QAbstractSpinBox*>{tempo_, transpose_, repeats_, pause_}) {
        box->installEventFilter(letters);
    }
    for (QSpinBox* box : {tempo_, transpose_}) {
        // Without this, typing 85 could report after each digit. Now a typed number counts on
        // Enter or when the box loses focus, while an arrow step still counts at once.
        box->setKeyboardTracking(false);
        // Either box reports the whole pair, so a listener never has to combine a new value with
        // an old one.
        connect(box, &QSpinBox::valueChanged, this, [this] { emit tempoChanged(Tempo()); });
    }
    connect(markA_, &QPushButton::clicked, this, [this] { emit markAsked(LoopEnd::kStart); });
    connect(markB_, &QPushButton::clicked, this, [this] { emit markAsked(LoopEnd::kEnd); });
    // toggled also fires when code changes the box, which is why ShowLoop blocks signals.
    connect(loop_, &QCheckBox::toggled, this, &PlayerPracticeControls::loopSwitched);
    repeats_->setKeyboardTracking(false);
    pause_->setKeyboardTracking(false);
    connect(repeats_, &QSpinBox::valueChanged, this, &PlayerPracticeControls::loopOptionsChanged);
    connect(pause_, &QDoubleSpinBox::valueChanged, this,
            &PlayerPracticeControls::loopOptionsChanged);
    // activated fires only for a user's pick. The cast holds as long as the entries stand in the
    // order of ListenTo, counted from 0.
    connect(listenTo_, &QComboBox::activated, this,
            [this](int index) { emit listenToChosen(static_cast<ListenTo>(index)); });
}

void PlayerPracticeControls::ShowListenTo(ListenTo listenTo) {
    const QSignalBlocker block(listenTo_);
    listenTo_->setCurrentIndex(static_cast<int>(listenTo));
}

TempoSetting PlayerPracticeControls::Tempo() const {
    return {tempo_->value(), transpose_->value()};
}

// Both boxes are blocked before either changes. Going from 100 % and 0 to 80 % and +2 would
// otherwise report 80 % with 0 on the way. Values outside a box's range are clamped to it.
void PlayerPracticeControls::SetTempo(TempoSetting setting) {
    const QSignalBlocker blockTempo(tempo_);
    const QSignalBlocker blockTranspose(transpose_);
    tempo_->setValue(setting.percent);
    transpose_->setValue(setting.semitones);
}

// The two flags are separate: a complete loop may be switched off. The blocker keeps setChecked
// from emitting loopSwitched.
void PlayerPracticeControls::ShowLoop(bool complete, bool on) {
    const QSignalBlocker block(loop_);
    loop_->setEnabled(complete);
    loop_->setChecked(on);
}

int PlayerPracticeControls::Repeats() const {
    return repeats_->value();
}

int PlayerPracticeControls::PauseMs() const {
    // Tenths of a second have no exact binary form in general, and a plain cast would cut off a
    // product that landed just below a whole number. Rounding turns 1.5 s into 1500.
    return static_cast<int>(std::lround(pause_->value() * 1000.0));
}

}  // namespace tonvara
