#pragma once
// "Set Volume": the capture devices by their descriptions and a slider showing the chosen
// one's recording volume. It opens on the input the player has chosen (or the server's default
// source). The slider follows changes made elsewhere five times a second (not while the mouse
// holds it) and sets the volume when the mouse lets go of it or a key (arrows, Page Up/Down,
// Home/End) moves it; each level set is handed on to be remembered for its device. Under it the
// input's level: how loud the device Tonvara hears is, in dB of full scale, five times a second
// (for a device not heard now, nothing). With no capture device it closes as soon as it opens.
// No error is ever shown. Modal; UI thread only.

#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/texts/ui_language.h"
#include "platform/capture_mixer.h"

class QComboBox;
class QProgressBar;

namespace tonvara {

class LevelSlider;

// Tick marks at k * 65546 / 10 for k = 1 ... 8, whatever the slider's range.
inline constexpr int kMicVolumeTicks[] = {6554, 13109, 19663, 26218, 32773, 39327, 45882, 52436};
inline constexpr int kMicVolumeRefreshMs = 200;

struct MicVolumeChoice {
    // The server name of the device shown first; empty: the server's default source. A name
    // the mixer does not list shows the first device.
    std::string initialSource;
    // Told each level the user sets, with its device's server name.
    std::function<void(const std::string& sourceName, std::uint32_t level)> onLevelSet;
    // The server name of the device the tuner hears (empty: the server's default source), and
    // how loud it is now, a share of full scale; without it the meter shows nothing.
    std::string heardSource = {};
    std::function<double()> heardPeak = {};
};

// The meter's scale: from this many dB below full scale up to full scale.
inline constexpr int kQuietestShownDb = -60;
// A peak (a share of full scale) in whole dB of full scale, within the meter's scale.
int PeakDb(double peak);

class MicVolumeDialog : public QDialog {
    Q_OBJECT
  public:
    // Lists and sets the devices of `mixer`.
    MicVolumeDialog(std::unique_ptr<CaptureMixer> mixer, UiLanguage language,
                    MicVolumeChoice choice = {}, QWidget* parent = nullptr);
    ~MicVolumeDialog() override;

    QComboBox* DeviceBox() const { return deviceBox_; }
    LevelSlider* Slider() const { return slider_; }
    QProgressBar* InputLevel() const { return inputLevel_; }
    QTimer& RefreshTimer() { return refresh_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowCurrentDevice();
    void SetChosenLevel();
    void OnRefresh();
    void ShowInputLevel();

    std::unique_ptr<CaptureMixer> mic_;
    MicVolumeChoice choice_;
    QComboBox* deviceBox_;
    LevelSlider* slider_;
    QProgressBar* inputLevel_;
    QTimer refresh_;
};

}  // namespace tonvara
