#pragma once
// "Set Volume": the capture devices by their descriptions and a slider showing the chosen
// one's recording volume. The slider follows changes made elsewhere five times a second (not
// while the mouse holds it) and sets the volume once, when the mouse lets go; moving it with
// the keyboard sets nothing. With no capture device it closes as soon as it opens. No error is
// ever shown. Modal; UI thread only.

#include <QDialog>
#include <QTimer>
#include <memory>

#include "app/ui_language.h"
#include "platform/capture_mixer.h"

class QComboBox;

namespace tonvara {

class LevelSlider;

// Tick marks at k * 65546 / 10 for k = 1 ... 8, whatever the slider's range.
inline constexpr int kMicVolumeTicks[] = {6554, 13109, 19663, 26218, 32773, 39327, 45882, 52436};
inline constexpr int kMicVolumeRefreshMs = 200;

class MicVolumeDialog : public QDialog {
    Q_OBJECT
  public:
    // Lists and sets the devices of `mixer`.
    MicVolumeDialog(std::unique_ptr<CaptureMixer> mixer, UiLanguage language,
                    QWidget* parent = nullptr);
    ~MicVolumeDialog() override;

    QComboBox* DeviceBox() const { return deviceBox_; }
    LevelSlider* Slider() const { return slider_; }
    QTimer& RefreshTimer() { return refresh_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowCurrentDevice();
    void OnReleased();
    void OnRefresh();

    std::unique_ptr<CaptureMixer> mic_;
    QComboBox* deviceBox_;
    LevelSlider* slider_;
    QTimer refresh_;
};

}  // namespace tonvara
