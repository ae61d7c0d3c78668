#include "ui/tools/mic_volume_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/common/dialog_units.h"
#include "ui/common/level_slider.h"
#include "ui/common/ui_text.h"

namespace tonvara {

MicVolumeDialog::MicVolumeDialog(std::unique_ptr<CaptureMixer> mixer, UiLanguage language,
                                 MicVolumeChoice choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      mic_(std::move(mixer)),
      choice_(std::move(choice)),
      deviceBox_(new QComboBox(this)),
      slider_(new LevelSlider(this)),
      inputLevel_(new QProgressBar(this)) {
    setWindowTitle(UiText(TextId::MicVolumeCaption, language));
    const DialogUnits units(fontMetrics());
    setFixedSize(units.X(227), units.Y(75));
    deviceBox_->setObjectName("deviceBox");
    PlaceDropDown(*deviceBox_, units.Rect(7, 7, 213, 57));
    slider_->setObjectName("levelSlider");
    // Names for a screen reader: the list is the input chosen, the slider what the window sets.
    deviceBox_->setAccessibleName(UiText(TextId::ParameterInput, language));
    slider_->setAccessibleName(windowTitle());
    slider_->setGeometry(units.Rect(7, 30, 213, 24));
    auto* levelLabel = new QLabel(UiText(TextId::MicVolumeInputLevel, language), this);
    levelLabel->setObjectName("inputLevelLabel");
    levelLabel->setBuddy(inputLevel_);
    const QRect labelPlace = units.Rect(7, 57, 50, 11);
    levelLabel->setGeometry(labelPlace.x(), labelPlace.y(),
                            std::max(labelPlace.width(), levelLabel->sizeHint().width()),
                            labelPlace.height());
    inputLevel_->setObjectName("inputLevel");
    inputLevel_->setAccessibleName(levelLabel->text());
    inputLevel_->setRange(kQuietestShownDb, 0);
    const int meterLeft = levelLabel->geometry().right() + units.X(4);
    inputLevel_->setGeometry(meterLeft, units.Y(57), units.X(220) - meterLeft, units.Y(11));

    mic_->EnumerateCaptureMixers();
    if (mic_->DeviceIds().empty()) {
        // Once the dialog's own loop runs, so the caller's exec() returns at once.
        QMetaObject::invokeMethod(
            this, [this] { done(0); }, Qt::QueuedConnection);
        return;
    }
    for (const std::string& name : mic_->DeviceNames()) {
        deviceBox_->addItem(QString::fromStdString(name));
    }
    const std::string initial =
        choice_.initialSource.empty() ? mic_->DefaultSourceName() : choice_.initialSource;
    const auto& sources = mic_->SourceNames();
    const auto found = std::find(sources.begin(), sources.end(), initial);
    deviceBox_->setCurrentIndex(found == sources.end() ? 0
                                                       : static_cast<int>(found - sources.begin()));
    ShowCurrentDevice();
    ShowInputLevel();
    slider_->SetTicks({std::begin(kMicVolumeTicks), std::end(kMicVolumeTicks)});

    connect(deviceBox_, &QComboBox::currentIndexChanged, this, &MicVolumeDialog::ShowCurrentDevice);
    connect(slider_, &LevelSlider::MouseReleased, this, &MicVolumeDialog::SetChosenLevel);
    connect(slider_, &LevelSlider::KeyMoved, this, &MicVolumeDialog::SetChosenLevel);
    connect(&refresh_, &QTimer::timeout, this, &MicVolumeDialog::OnRefresh);
    refresh_.start(kMicVolumeRefreshMs);
}

MicVolumeDialog::~MicVolumeDialog() = default;

void MicVolumeDialog::ShowCurrentDevice() {
    const int index = deviceBox_->currentIndex();
    // An empty list has the index -1, which would become a huge position in the cast below.
    if (index < 0) {
        return;
    }
    mic_->SetCurrentDevice(mic_->DeviceIds()[static_cast<std::size_t>(index)]);
    mic_->ReadRecordingLevel();
    // The range goes first, since setValue limits the level to the range in force, which may still
    // be the previous device's.
    slider_->setRange(0, static_cast<int>(mic_->Maximum()));
    // As a trackbar pages: a fifth of the range per click on the groove.
    slider_->setPageStep(slider_->maximum() / 5);
    slider_->setValue(static_cast<int>(mic_->Level()));
}

void MicVolumeDialog::SetChosenLevel() {
    const int index = deviceBox_->currentIndex();
    if (index < 0) {
        return;
    }
    const auto level = static_cast<std::uint32_t>(slider_->value());
    const auto device = static_cast<std::size_t>(index);
    mic_->SetRecordingLevel(level, mic_->DeviceIds()[device]);
    // The callback gets the source name, the same kind of value as choice_.initialSource, so the
    // caller can pass it back next time.
    if (choice_.onLevelSet) {
        choice_.onLevelSet(mic_->SourceNames()[device], level);
    }
}

void MicVolumeDialog::OnRefresh() {
    if (!slider_->IsHeld()) {
        ShowCurrentDevice();
    }
    ShowInputLevel();
}

int PeakDb(double peak) {
    if (!(peak > 0.0))
        return kQuietestShownDb;
    return std::clamp(static_cast<int>(std::lround(20.0 * std::log10(peak))), kQuietestShownDb, 0);
}

void MicVolumeDialog::ShowInputLevel() {
    // Only the device the tuner hears has a level to show: another one is not being recorded.
    const int index = deviceBox_->currentIndex();
    const std::string heard =
        choice_.heardSource.empty() ? mic_->DefaultSourceName() : choice_.heardSource;
    const bool shown = choice_.heardPeak && index >= 0 &&
                       mic_->SourceNames()[static_cast<std::size_t>(index)] == heard;
    inputLevel_->setEnabled(shown);
    inputLevel_->setFormat(shown ? QStringLiteral("%v dB") : QString());
    inputLevel_->setValue(shown ? PeakDb(choice_.heardPeak()) : kQuietestShownDb);
}

void MicVolumeDialog::keyPressEvent(QKeyEvent* event) {
    // With no button to press, Enter closes the dialog as Escape does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tonvara
