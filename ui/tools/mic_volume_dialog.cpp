/*
 * Lets the user pick a recording input and set its level through a CaptureMixer that the dialog
 * owns. ShowCurrentDevice selects the chosen input in the mixer and copies its level to the
 * slider, both on a new choice and on a repeating timer, so changes made elsewhere show up. In the
 * other direction, a mouse release or key move on the slider sends its value to the mixer and to
 * an optional callback. The rows of the list, DeviceIds and SourceNames share one index and must
 * keep the same order.
 */
#include "ui/mic_volume_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "ui/dialog_units.h"
#include "ui/level_slider.h"
#include "ui/ui_text.h"

namespace tonvara {

MicVolumeDialog::MicVolumeDialog(std::unique_ptr<CaptureMixer> mixer, UiLanguage language,
                                 MicVolumeChoice choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      mic_(std::move(mixer)),
      choice_(std::move(choice)),
      deviceBox_(new QComboBox(this)),
      slider_(new LevelSlider(this)) {
    setWindowTitle(UiText(TextId::MicVolumeCaption, language));
    const DialogUnits units(fontMetrics());
    setFixedSize(units.X(227), units.Y(61));
    deviceBox_->setObjectName("deviceBox");
    PlaceDropDown(*deviceBox_, units.Rect(7, 7, 213, 57));
    slider_->setObjectName("levelSlider");
    // Names for a screen reader: the list is the input chosen, the slider what the window sets.
    deviceBox_->setAccessibleName(UiText(TextId::ParameterInput, language));
    slider_->setAccessibleName(windowTitle());
    slider_->setGeometry(units.Rect(7, 30, 213, 24));

    mic_->EnumerateCaptureMixers();
    // On this path nothing is connected and the timer never starts, so no handler can index the
    // empty device lists.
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
    // The position in SourceNames is also the row in the list; a source that is not found falls
    // back to the first row.
    deviceBox_->setCurrentIndex(found == sources.end() ? 0
                                                       : static_cast<int>(found - sources.begin()));
    // The list was filled and set before its signal was connected, so the first device has to be
    // shown by a direct call.
    ShowCurrentDevice();
    slider_->SetTicks({std::begin(kMicVolumeTicks), std::end(kMicVolumeTicks)});

    connect(deviceBox_, &QComboBox::currentIndexChanged, this, &MicVolumeDialog::ShowCurrentDevice);
    // These signals come from the user. With valueChanged, the setValue in ShowCurrentDevice would
    // write the level back to the mixer whenever a refresh moved the slider.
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
    // During a drag the mixer still has the old level, as the new one is sent on release; a
    // refresh then would pull the slider out of the user's hand.
    if (!slider_->IsHeld()) {
        ShowCurrentDevice();
    }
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
