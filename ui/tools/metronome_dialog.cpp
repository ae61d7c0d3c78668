#include "ui/tools/metronome_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <utility>

#include "app/core/app_context.h"
#include "metronome/loop_shape.h"
#include "metronome/meter_table.h"
#include "metronome/metronome_engine.h"
#include "ui/common/dialog_units.h"
#include "ui/common/panel_resources.h"
#include "ui/common/tool_window.h"
#include "ui/common/ui_text.h"

namespace tonvara {
namespace {

const QColor kBackground(224, 160, 224);
const QColor kTextColour(255, 0, 0);
constexpr int kTempoFontCellHeight = 72;
constexpr int kSliderPage = 5;
constexpr int kVolumePage = 10;

}  // namespace

// `post` is a const reference, so the dialog's by-value parameter takes a copy, which the
// constructor then moves into the engine.
MetronomeDialog* OpenMetronomeDialog(QPointer<MetronomeDialog>& window, MetronomeEngine& engine,
                                     const NoticeExecutor& post, AppContext& context,
                                     QWidget* parent) {
    return ShowToolWindow(window,
                          [&] { return new MetronomeDialog(engine, post, context, parent); });
}

MetronomeDialog::MetronomeDialog(MetronomeEngine& engine, NoticeExecutor post, AppContext& context,
                                 QWidget* parent)
    : ToolDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
      engine_(engine),
      context_(context),
      tempoField_(new QLineEdit(this)),
      tempoSlider_(new QSlider(Qt::Horizontal, this)),
      meterButtons_(new QButtonGroup(this)),
      volumeSlider_(new QSlider(Qt::Horizontal, this)) {
    setObjectName("metronomeDialog");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UiText(TextId::MetronomeCaption, context_.language));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::WindowText, kTextColour);
    setPalette(colours);

    // The engine first, so the window shows the tempo and meter as the engine keeps them.
    engine_.Init(std::move(post));
    const MetronomeOptions& options = engine_.Options();

    const DialogUnits du(fontMetrics());
    // Group boxes lie beneath the controls they frame.
    auto* tempoGroup = new QGroupBox(UiText(TextId::MetronomeTempo, context_.language), this);
    tempoGroup->setObjectName("tempoGroup");
    tempoGroup->setGeometry(du.Rect(7, 8, 136, 78));
    auto* meterGroup = new QGroupBox(UiText(TextId::MetronomeMeter, context_.language), this);
    meterGroup->setObjectName("meterGroup");
    meterGroup->setGeometry(du.Rect(7, 94, 136, 68));
    tempoGroup->lower();
    meterGroup->lower();

    tempoField_->setText(QString::number(options.tempo));
    tempoField_->setObjectName("tempoField");
    tempoField_->setGeometry(du.Rect(26, 17, 98, 41));
    tempoField_->setReadOnly(true);
    tempoField_->setAlignment(Qt::AlignCenter);
    QFont tempoFont = font();
    tempoFont.setPixelSize(PixelSizeForCellHeight(kTempoFontCellHeight));
    tempoField_->setFont(tempoFont);
    QPalette fieldColours = tempoField_->palette();
    fieldColours.setColor(QPalette::Base, kBackground);
    fieldColours.setColor(QPalette::Text, kTextColour);
    tempoField_->setPalette(fieldColours);

    // No default action here: Enter presses no button, not even the focused one.
    auto makeButton = [this](const QString& text, const QString& name, QRect place) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setGeometry(place);
        return button;
    };
    QPushButton* plus = makeButton(QStringLiteral("+"), "plusButton", du.Rect(126, 32, 15, 13));
    QPushButton* minus = makeButton(QStringLiteral("-"), "minusButton", du.Rect(126, 45, 15, 13));

    tempoSlider_->setObjectName("tempoSlider");
    tempoSlider_->setGeometry(du.Rect(22, 64, 106, 15));
    tempoSlider_->setRange(kMinTempo, kMaxTempo);
    tempoSlider_->setPageStep(kSliderPage);
    tempoSlider_->setValue(options.tempo);
    // The frame's caption names the tempo's field and slider for a screen reader.
    for (QWidget* tempo : {static_cast<QWidget*>(tempoField_), static_cast<QWidget*>(tempoSlider_)})
        tempo->setAccessibleName(UiText(TextId::MetronomeTempo, context_.language));

    // Three rows of three columns, in meter order.
    constexpr int kColumns[] = {15, 57, 100};
    constexpr int kRows[] = {109, 126, 143};
    for (int meter = 0; meter < kMeterCount; ++meter) {
        const std::string_view label = kMeterTable[meter].label;
        QPushButton* button =
            makeButton(QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())),
                       QStringLiteral("meter%1").arg(meter),
                       du.Rect(kColumns[meter % 3], kRows[meter / 3], 36, 13));
        button->setCheckable(true);
        // A pressed look alone barely differs from the others: the chosen meter is bold, in the
        // selection's colours.
        connect(button, &QAbstractButton::toggled, button,
                [button, plain = button->palette()](bool chosen) {
                    QFont font = button->font();
                    font.setBold(chosen);
                    button->setFont(font);
                    QPalette colours = plain;
                    if (chosen) {
                        colours.setColor(QPalette::Button, plain.color(QPalette::Highlight));
                        colours.setColor(QPalette::ButtonText,
                                         plain.color(QPalette::HighlightedText));
                    }
                    button->setPalette(colours);
                });
        meterButtons_->addButton(button, meter);
    }
    meterButtons_->setExclusive(true);
    meterButtons_->button(options.meter)->setChecked(true);

    // The click's level, under the meters: the label names the slider for a screen reader.
    auto* volumeLabel = new QLabel(UiText(TextId::MetronomeVolume, context_.language), this);
    volumeLabel->setObjectName("volumeLabel");
    volumeLabel->setBuddy(volumeSlider_);
    const QRect labelPlace = du.Rect(9, 168, 36, 12);
    volumeLabel->setGeometry(labelPlace.x(), labelPlace.y(),
                             std::max(labelPlace.width(), volumeLabel->sizeHint().width()),
                             labelPlace.height());
    volumeSlider_->setObjectName("volumeSlider");
    const int sliderLeft = std::max(du.X(46), volumeLabel->geometry().right() + du.X(3));
    volumeSlider_->setGeometry(sliderLeft, du.Y(168), du.X(141) - sliderLeft, du.Y(12));
    volumeSlider_->setRange(0, kFullMetronomeVolume);
    volumeSlider_->setPageStep(kVolumePage);
    volumeSlider_->setValue(options.volumePercent);

    QPushButton* start = makeButton(UiText(TextId::MetronomeStart, context_.language),
                                    "startButton", du.Rect(30, 185, 43, 16));
    QPushButton* stop = makeButton(UiText(TextId::MetronomeStop, context_.language), "stopButton",
                                   du.Rect(76, 185, 43, 16));
    // Tab reads the window from the top: the tempo and the buttons beside it, its slider, the
    // meters, the volume, Start and Stop.
    QWidget* const order[] = {tempoField_, plus, minus, tempoSlider_, meterButtons_->button(0)};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    setTabOrder(meterButtons_->button(kMeterCount - 1), volumeSlider_);
    setTabOrder(volumeSlider_, start);
    setFixedSize(du.X(150), du.Y(208));

    rebuildTimer_.setSingleShot(true);
    rebuildTimer_.setInterval(kMetronomeRebuildDelayMs);
    connect(&rebuildTimer_, &QTimer::timeout, this, [this] { engine_.Rebuild(); });
    connect(tempoSlider_, &QSlider::valueChanged, this, &MetronomeDialog::OnTempoChanged);
    connect(plus, &QPushButton::clicked, this, [this] { Step(+1); });
    connect(minus, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(meterButtons_, &QButtonGroup::idClicked, this, &MetronomeDialog::OnMeterClicked);
    connect(volumeSlider_, &QSlider::valueChanged, this, &MetronomeDialog::OnVolumeChanged);
    connect(start, &QPushButton::clicked, this, [this] { engine_.Start(); });
    connect(stop, &QPushButton::clicked, this, [this] {
        if (engine_.IsPlaying()) {
            engine_.Stop();
        }
    });
}

// Also runs when the window is merely closed, so the sound does not go on without its window. The
// engine must still exist at this point.
MetronomeDialog::~MetronomeDialog() {
    engine_.Stop();
}

// Runs for each value the slider passes through, so a drag over ten tempos can store ten values.
// The option, the saved setting and the field change at once; only the engine's rebuild is put
// off.
void MetronomeDialog::OnTempoChanged(int tempo) {
    engine_.Options().tempo = tempo;
    context_.settings.SetMetronomeTempo(tempo);
    tempoField_->setText(QString::number(tempo));
    rebuildTimer_.start();
}

// Clicking the meter that is already chosen also arrives here and asks for another rebuild.
void MetronomeDialog::OnMeterClicked(int meter) {
    engine_.Options().meter = meter;
    context_.settings.SetMetronomeRhythm(meter);
    rebuildTimer_.start();
}

void MetronomeDialog::OnVolumeChanged(int percent) {
    engine_.Options().volumePercent = percent;
    context_.settings.SetMetronomeVolume(percent);
    rebuildTimer_.start();
}

void MetronomeDialog::Step(int direction) {
    // At either end of the range the slider does not move, and nothing changes.
    tempoSlider_->setValue(tempoSlider_->value() + direction);
}

}  // namespace tonvara
