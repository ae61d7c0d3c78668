#include "ui/player_practice_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "ui/ui_text.h"

namespace tonvara {
namespace {

constexpr int kTempoStep = 5;

// Shows a transposition with its sign: "+2", "0", "−2".
class SemitoneBox final : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    QString textFromValue(int value) const override {
        return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    }
};

}  // namespace

PlayerPracticeControls::PlayerPracticeControls(UiLanguage language, QWidget* parent)
    : QWidget(parent), tempo_(new QSpinBox(this)), transpose_(new SemitoneBox(this)) {
    setObjectName("practiceControls");
    auto* tempoLabel = new QLabel(UiText(TextId::PlayerTempo, language), this);
    tempo_->setObjectName("tempoBox");
    tempo_->setRange(kSlowestTempoPercent, kFastestTempoPercent);
    tempo_->setSingleStep(kTempoStep);
    tempo_->setValue(100);
    tempo_->setSuffix(QStringLiteral(" %"));
    tempo_->setAccessibleName(UiText(TextId::PlayerTempo, language));
    tempo_->setAccessibleDescription(UiText(TextId::PlayerTempoDescription, language));
    tempo_->setToolTip(UiText(TextId::PlayerTempoDescription, language));
    tempoLabel->setBuddy(tempo_);

    auto* transposeLabel = new QLabel(UiText(TextId::PlayerTranspose, language), this);
    transpose_->setObjectName("transposeBox");
    transpose_->setRange(-kMostTransposeSemitones, kMostTransposeSemitones);
    transpose_->setValue(0);
    transpose_->setAccessibleName(UiText(TextId::PlayerTranspose, language));
    transpose_->setAccessibleDescription(UiText(TextId::PlayerTransposeDescription, language));
    transpose_->setToolTip(UiText(TextId::PlayerTransposeDescription, language));
    transposeLabel->setBuddy(transpose_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(tempoLabel);
    row->addWidget(tempo_);
    row->addSpacing(8);
    row->addWidget(transposeLabel);
    row->addWidget(transpose_);
    row->addStretch(1);

    for (QSpinBox* box : {tempo_, transpose_}) {
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, [this] { emit tempoChanged(Tempo()); });
    }
}

TempoSetting PlayerPracticeControls::Tempo() const {
    return {tempo_->value(), transpose_->value()};
}

void PlayerPracticeControls::SetTempo(TempoSetting setting) {
    const QSignalBlocker blockTempo(tempo_);
    const QSignalBlocker blockTranspose(transpose_);
    tempo_->setValue(setting.percent);
    transpose_->setValue(setting.semitones);
}

}  // namespace tonvara
