#pragma once
// "Set Parameter": the reference A4 (435.00 ... 445.00 Hz in 0.1 Hz steps, applied at every
// step even if the dialog is then cancelled), the analysis mode (also at once), the tuning of the
// open strings (an octave down to an octave up from the erhu's D4-A4), the record time, whether
// recording repeats, the capture input, and a button to the microphone level dialog. Everything but
// A4 and the mode takes effect on OK; the Default button ends the dialog so that its opener can
// restore the defaults and open it again. A4, the mode and the tuning are set on the player's
// setup, whose followers take them from there. Modal; UI thread only.

#include <QDialog>
#include <functional>
#include <string>

#include "app/texts/ui_language.h"
#include "audio/audio_options.h"
#include "music/open_strings.h"
#include "platform/audio_device.h"
#include "setup/player_setup.h"
#include "ui/panel/control_panel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace tonvara {

class A4Spinner;

// The dialog's result after its Default button.
inline constexpr int kParameterDefaultResult = 1034;
// Entry j of the open-string list stands for the offset j - 12.
inline constexpr int kOpenStringEntries = kHighestOpenStringOffset - kLowestOpenStringOffset + 1;

// What the dialog changes beyond the setup and the options it is given.
struct ParameterHooks {
    // Reallocates the recording store for the options' record-time index (which empties it).
    std::function<void()> resizeStore;
    // Makes the source of that name (empty: the server's default) the capture input and keeps
    // it in the options; capture reopens on it and the recording store carries on.
    std::function<void(const std::string& sourceName)> selectInput;
    // Runs the microphone level dialog modally; default: MicVolumeDialog.
    std::function<void(QWidget* owner)> runMicVolume;
    // Keeps a level set in the level dialog for its device (by server name).
    std::function<void(const std::string& sourceName, std::uint32_t level)> rememberLevel;
    // The capture input heard now (its server name, empty: the server's default) and how loud
    // it is (a share of full scale), for the level dialog's meter; without them it has none.
    std::function<std::string()> heardInput;
    std::function<double()> heardPeak;
};

// Entry j of the open-string list in the UI language, e.g. "String Inner:G3 - Outer:D4
// (Zhonghu)" for j = 5.
QString OpenStringEntry(int entry, UiLanguage language);

class ParameterDialog : public QDialog {
    Q_OBJECT
  public:
    // The input list and the level dialog use mixers of `devices`; setup, options and devices
    // must outlive the dialog.
    ParameterDialog(PlayerSetup& setup, AudioOptions& options, AudioDeviceFactory& devices,
                    ParameterHooks hooks, UiLanguage language, QWidget* parent = nullptr);
    ~ParameterDialog() override;

    // OK: the tuning, the record time (the store is reallocated only if it changed), Repeating
    // and the input (capture reopens only if the choice changed) take effect.
    void accept() override;

    A4Spinner* A4Field() const { return a4_; }
    QComboBox* StringBox() const { return strings_; }
    QComboBox* RecordTimeBox() const { return recordTime_; }
    QCheckBox* RepeatingBox() const { return repeating_; }
    QCheckBox* PrecisionBox() const { return precision_; }
    QComboBox* InputBox() const { return input_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* DefaultButton() const { return default_; }
    QPushButton* MicVolumeButton() const { return micVolume_; }

  private:
    void BuildControls();
    void FillLists();
    void ApplyA4();

    PlayerSetup& setup_;
    AudioOptions& options_;
    AudioDeviceFactory& devices_;
    ParameterHooks hooks_;
    const UiLanguage language_;
    A4Spinner* a4_ = nullptr;
    QGroupBox* stringsFrame_ = nullptr;
    QComboBox* strings_ = nullptr;
    QComboBox* recordTime_ = nullptr;
    QCheckBox* repeating_ = nullptr;
    QCheckBox* precision_ = nullptr;
    QComboBox* input_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* default_ = nullptr;
    QPushButton* micVolume_ = nullptr;
    int shownRecordTime_ = 0;
    int shownInput_ = 0;
};

// Runs the dialog modally and tells how it ended.
ParameterDialogResult RunParameterDialog(PlayerSetup& setup, AudioOptions& options,
                                         AudioDeviceFactory& devices, const ParameterHooks& hooks,
                                         UiLanguage language, QWidget* owner);

}  // namespace tonvara
