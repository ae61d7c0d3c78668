// The microphone level dialog against the virtual mixer: devices in the order found, the slider
// following the chosen device, the device it opens on, the 200 ms refresh that leaves a held
// slider alone, one volume write on release or per key, each handed on to be remembered, and
// closing at once without devices.
#include <QComboBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProgressBar>
#include <QtTest>

#include "app/texts/ui_language.h"
#include "platform/virtual_audio_device.h"
#include "ui/common/level_slider.h"
#include "ui/tools/mic_volume_dialog.h"

using namespace tonvara;

namespace {

using Writes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Delivers one left-button mouse event to `widget` at horizontal position `x`, at mid-height.
// `held` is the button state after the event, so a release passes NoButton while a press or a move
// passes LeftButton. sendEvent() calls the handler before it returns, so a test can check the
// result on its next line without running an event loop.
void SendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButtons held) {
    const QPointF at(x, widget->height() / 2.0);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags the handle from the position of one level to that of another and lets go.
void Drag(LevelSlider* slider, int from, int to) {
    // The press must land on the handle, so `from` has to be the level the slider shows now.
    // Anywhere else it would hit the groove and page the handle instead of taking hold of it.
    SendMouse(slider, QEvent::MouseButtonPress, slider->PositionOf(from), Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, slider->PositionOf(to), Qt::LeftButton);
    // The release repeats the position of the move, so letting go does not shift the value again.
    SendMouse(slider, QEvent::MouseButtonRelease, slider->PositionOf(to), Qt::NoButton);
}

}  // namespace

// Every test builds its dialog on a mixer from the same set of virtual devices, works the widgets,
// and then compares the widgets with the device side: CaptureLevelWrites() for what the dialog
// wrote, CaptureSourceLevel() for what a device holds. The dialogs are locals of the tests, so
// they are gone before cleanup() destroys the devices.
class DlgMicVolumeTest : public QObject {
    Q_OBJECT

    std::optional<VirtualAudioDevices> devices_;
    // The ids AddCaptureSource() returned in the latest init(). The tests use them to name a
    // device in expected writes and when they change or remove it from outside.
    std::uint32_t builtIn_ = 0;
    std::uint32_t clipOn_ = 0;

  private slots:
    // Runs before every test and every data row, so the log of writes starts empty. The order of
    // the two calls fixes the box entries: built-in at 0, clip-on at 1. Their levels differ, so
    // the slider's value alone tells which device is shown.
    void init() {
        devices_.emplace();
        builtIn_ = devices_->AddCaptureSource("Built-in Audio", 30000, "alsa_input.pci");
        clipOn_ = devices_->AddCaptureSource("USB Clip-on", 12345, "alsa_input.usb");
    }

    void cleanup() { devices_.reset(); }

    void listsDevicesInOrderAndShowsTheChosenOnesVolume() {
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        QCOMPARE(dialog.windowTitle(), QString("Set Volume"));
        QComboBox* box = dialog.DeviceBox();
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString("Built-in Audio"));
        QCOMPARE(box->itemText(1), QString("USB Clip-on"));
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(dialog.Slider()->maximum(), 65535);
        QCOMPARE(dialog.Slider()->value(), 30000);
        // Eight marks at steps of 6554 or 6555, with none at either end of the scale. The exact
        // list matters: a plain tenth of 65535 would put the second mark at 13107, not 13109.
        QCOMPARE(dialog.Slider()->Ticks(),
                 (std::vector<int>{6554, 13109, 19663, 26218, 32773, 39327, 45882, 52436}));

        // Choosing the other entry must reload the slider at once; no event loop runs between this
        // line and the check.
        box->setCurrentIndex(1);
        QCOMPARE(dialog.Slider()->value(), 12345);
        dialog.show();
        Drag(dialog.Slider(), 12345, 40000);
        // The expected level is read back from the slider because a pixel position stands for a
        // range of levels, so the drag need not end on exactly 40000. The next check bounds that
        // error at under 1000. A single entry also shows that loading 12345 into the slider was
        // not written back to the device.
        QCOMPARE(devices_->CaptureLevelWrites(),
                 (Writes{{clipOn_, std::uint32_t(dialog.Slider()->value())}}));
        QVERIFY(std::abs(dialog.Slider()->value() - 40000) < 1000);
        QCOMPARE(devices_->CaptureSourceLevel(builtIn_), 30000u);
    }

    // The code column is an int and is cast back to 16 bits for UiLanguageFromCode(); the test
    // then compares the window title for that language.
    void captionFollowsTheLanguage_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Chinese") << int(kLanguageCodeChinese) << "設定麦克风音量";
        QTest::newRow("Japanese") << int(kLanguageCodeJapanese) << "マイク音量設定";
    }
    void captionFollowsTheLanguage() {
        QFETCH(int, code);
        QFETCH(QString, caption);
        const UiLanguage language = UiLanguageFromCode(static_cast<std::uint16_t>(code));
        QCOMPARE(MicVolumeDialog(devices_->CreateMixer(), language).windowTitle(), caption);
    }

    void aChangeMadeElsewhereShowsWithinARefresh() {
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        dialog.show();
        QCOMPARE(dialog.RefreshTimer().interval(), kMicVolumeRefreshMs);
        QVERIFY(dialog.RefreshTimer().isActive());
        // Changes the level on the device itself, past the dialog, as another program would.
        devices_->SetCaptureSourceLevel(builtIn_, 50000);
        // QTRY_COMPARE keeps the event loop running while it waits, which lets the refresh timer
        // fire.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.Slider()->value(), 50000, 2000);
        // Moving the slider to follow the device must not count as a change by the user, or each
        // refresh would write the level back.
        QVERIFY(devices_->CaptureLevelWrites().empty());
    }

    void draggingSetsOnceOnReleaseAndTheRefreshLeavesAHeldSliderAlone() {
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        dialog.show();
        LevelSlider* slider = dialog.Slider();
        // The press lands at 30000, the level the slider shows, so it takes hold of the handle.
        SendMouse(slider, QEvent::MouseButtonPress, slider->PositionOf(30000), Qt::LeftButton);
        QVERIFY(slider->IsHeld());
        for (const int level : {35000, 42000, 45000}) {
            SendMouse(slider, QEvent::MouseMove, slider->PositionOf(level), Qt::LeftButton);
        }
        const int dragged = slider->value();
        // Guards the checks below: if the moves had not left 30000, a slider reset by the refresh
        // would look the same as one left alone.
        QVERIFY2(dragged > 40000, qPrintable(QString::number(dragged)));
        // Several refreshes pass while the mouse holds the slider.
        QTest::qWait(3 * kMicVolumeRefreshMs);
        // The device still holds 30000, so a refresh that ignored the hold would have put the
        // slider back there.
        QCOMPARE(slider->value(), dragged);
        QVERIFY(devices_->CaptureLevelWrites().empty());

        SendMouse(slider, QEvent::MouseButtonRelease, slider->PositionOf(45000), Qt::NoButton);
        // Three moves and a release give one write, carrying the level the handle ended on.
        QCOMPARE(devices_->CaptureLevelWrites(), (Writes{{builtIn_, std::uint32_t(dragged)}}));
        QTest::qWait(2 * kMicVolumeRefreshMs);
        // The device now holds that level.
        QCOMPARE(slider->value(), dragged);
    }

    // Each row gives the source name the dialog is asked to open on and the box index expected. An
    // empty name and a name no device has both end on index 0.
    void opensOnTheChosenInput_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("shown");
        QTest::newRow("the second device") << "alsa_input.usb" << 1;
        QTest::newRow("the default (here the first)") << "" << 0;
        QTest::newRow("a device no longer there") << "alsa_input.gone" << 0;
    }
    void opensOnTheChosenInput() {
        QFETCH(QString, chosen);
        QFETCH(int, shown);
        // The braces fill the hooks in order: the source to open on, then an empty callback for
        // levels that are set. The heard source and its peak keep their defaults.
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English,
                               {chosen.toStdString(), {}});
        QCOMPARE(dialog.DeviceBox()->currentIndex(), shown);
        QCOMPARE(dialog.Slider()->value(), shown == 1 ? 12345 : 30000);
        // Opening on a device reads its level and must not write it back.
        QVERIFY(devices_->CaptureLevelWrites().empty());
    }

    // The meter shows how loud the input heard is, in dB of full scale, as it changes; for a
    // device the tuner does not hear it shows nothing.
    void theMeterShowsTheHeardInputsLevel() {
        // Declared before the dialog, whose heardPeak callback refers to it, so it outlives the
        // dialog. Assigning to it later changes what the next refresh reads.
        double peak = 0.5;
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English,
                               {.initialSource = "alsa_input.usb",
                                .onLevelSet = {},
                                .heardSource = "alsa_input.usb",
                                .heardPeak = [&peak] { return peak; }});
        QProgressBar* meter = dialog.InputLevel();
        QVERIFY(meter->isEnabled());
        // A peak of 0.5 is 20 * log10(0.5) = -6.02 dB, shown as -6. No event loop has run yet, so
        // the meter must be filled when the dialog is built and not at the first refresh.
        QCOMPARE(meter->value(), -6);
        QCOMPARE(meter->text(), QString("-6 dB"));
        QCOMPARE(meter->accessibleName(), QString("Input level"));
        peak = 0.01;
        QTest::qWait(2 * kMicVolumeRefreshMs);
        // 20 * log10(0.01) is exactly -40.
        QCOMPARE(meter->value(), -40);
        peak = 0.0;
        QTest::qWait(2 * kMicVolumeRefreshMs);
        // Silence has no finite level in dB, so it shows as the bottom of the scale.
        QCOMPARE(meter->value(), kQuietestShownDb);
        dialog.DeviceBox()->setCurrentIndex(0);  // the built-in one, not heard
        QTest::qWait(2 * kMicVolumeRefreshMs);
        // The selected device is no longer the one named in heardSource, so the meter is disabled
        // and its text emptied, not left at the last reading.
        QVERIFY(!meter->isEnabled());
        QCOMPARE(meter->text(), QString());
        QCOMPARE(PeakDb(1.0), 0);
        // Twice full scale would be about +6 dB and is held at 0. Likewise 1e-9, which is -180 dB,
        // is held at the quietest value shown.
        QCOMPARE(PeakDb(2.0), 0);
        QCOMPARE(PeakDb(1e-9), kQuietestShownDb);
    }

    void keysSetTheLevelAsTheMouseDoesAndEachLevelIsHandedOn() {
        // The callback appends here by reference, so the list is declared before the dialog that
        // holds the callback.
        std::vector<std::pair<std::string, std::uint32_t>> remembered;
        MicVolumeDialog dialog(
            devices_->CreateMixer(), UiLanguage::English,
            {"alsa_input.usb", [&remembered](const std::string& source, std::uint32_t level) {
                 remembered.emplace_back(source, level);
             }});
        dialog.show();
        LevelSlider* slider = dialog.Slider();
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_PageUp);
        // One page is 65535 / 5 = 13107, so Page Up goes from 12345 to 25452.
        const auto paged = std::uint32_t(12345 + 65535 / 5);
        QCOMPARE(std::uint32_t(slider->value()), paged);
        QTest::keyClick(slider, Qt::Key_Left);
        const auto stepped = std::uint32_t(slider->value());
        // The size of an arrow step is left open; it has to go down, and the writes below must
        // carry the same number.
        QVERIFY(stepped < paged);
        // Two keys give two writes, in order, without waiting for a release as the mouse does. The
        // callback gets the same levels, but with the source's name where the mixer gets its id.
        QCOMPARE(devices_->CaptureLevelWrites(), (Writes{{clipOn_, paged}, {clipOn_, stepped}}));
        QCOMPARE(remembered, (std::vector<std::pair<std::string, std::uint32_t>>{
                                 {"alsa_input.usb", paged}, {"alsa_input.usb", stepped}}));
        // The device holds the level, so the refresh leaves it there.
        QTest::qWait(2 * kMicVolumeRefreshMs);
        QCOMPARE(std::uint32_t(slider->value()), stepped);
        QCOMPARE(devices_->CaptureSourceLevel(builtIn_), 30000u);
    }

    // A click held on the groove pages the handle; letting go sets the level it reached.
    void aClickOnTheGroovePagesByAFifthAndSetsOnRelease() {
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        dialog.show();
        LevelSlider* slider = dialog.Slider();
        QCOMPARE(slider->pageStep(), 65535 / 5);
        // 60000 lies well to the right of the handle at 30000, so the press hits the groove.
        const int x = slider->PositionOf(60000);
        SendMouse(slider, QEvent::MouseButtonPress, x, Qt::LeftButton);
        SendMouse(slider, QEvent::MouseButtonRelease, x, Qt::NoButton);
        // One page only: 30000 + 13107 = 43107, still short of the click. The release follows
        // without an event loop between, so no repeat timer can page a second time.
        QCOMPARE(slider->value(), 30000 + 65535 / 5);
        QCOMPARE(devices_->CaptureLevelWrites(), (Writes{{builtIn_, 30000 + 65535 / 5}}));
    }

    void aDeviceThatCannotBeReadShowsAnEmptyFullScaleSlider() {
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        // The device goes after the dialog has listed it, so entry 1 is still there to choose but
        // has no level to read. Removed earlier, it would not be in the box at all.
        devices_->RemoveCaptureSource(clipOn_);
        dialog.DeviceBox()->setCurrentIndex(1);
        QCOMPARE(dialog.Slider()->minimum(), 0);
        QCOMPARE(dialog.Slider()->maximum(), 65535);
        QCOMPARE(dialog.Slider()->value(), 0);
    }

    void withoutDevicesItClosesAsSoonAsItOpens() {
        devices_->RemoveCaptureSource(builtIn_);
        devices_->RemoveCaptureSource(clipOn_);
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        QElapsedTimer took;
        took.start();
        // exec() blocks until the dialog closes, and nothing here presses a key or button, so it
        // returns only if the dialog closes itself. The 0 is QDialog::Rejected.
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(took.elapsed() < 5000);
        QCOMPARE(dialog.DeviceBox()->count(), 0);
    }

    void enterAndEscapeClose_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void enterAndEscapeClose() {
        QFETCH(int, key);
        MicVolumeDialog dialog(devices_->CreateMixer(), UiLanguage::English);
        dialog.show();
        // Waits until the window is on screen before the key is sent, so that the isVisible()
        // check after it tells of a real close.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, static_cast<Qt::Key>(key));
        QVERIFY(!dialog.isVisible());
        QVERIFY(devices_->CaptureLevelWrites().empty());
    }
};

QTEST_MAIN(DlgMicVolumeTest)
#include "mic_volume_dialog_test.moc"
