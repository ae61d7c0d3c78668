// A level set in the program's dialog comes back on its own device only, when that device is
// used for capture; every other level is left as the user set it.
#include "app/core/remembered_level.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/core/profile_store.h"
#include "platform/virtual_audio_device.h"

namespace tonvara {
namespace {

// The members are built in the order written, and each needs those above it: the store its
// directory, the settings their store, the two sources their device list. Reordering them would
// use an object before it exists.
class RememberedLevelTest : public ::testing::Test {
  protected:
    QTemporaryDir dir_;
    ProfileStore store_{dir_.filePath("Tonvara.ini")};
    Settings settings_{store_};
    VirtualAudioDevices devices_;
    std::uint32_t builtIn_ = devices_.AddCaptureSource("Built-in", 50000, "alsa_input.pci");
    std::uint32_t usb_ = devices_.AddCaptureSource("USB", 1000, "alsa_input.usb");
};

TEST_F(RememberedLevelTest, NothingRememberedSetsNothing) {
    ApplyRememberedLevel(settings_, devices_, "");
    ApplyRememberedLevel(settings_, devices_, "alsa_input.usb");
    EXPECT_TRUE(devices_.CaptureLevelWrites().empty());
}

TEST_F(RememberedLevelTest, TheOpenedDeviceGetsItsOwnLevelAndNoOtherIsTouched) {
    settings_.RememberMicLevel("alsa_input.usb", 30000);
    ApplyRememberedLevel(settings_, devices_, "alsa_input.pci");
    // The list of writes is checked instead of the level, so that setting a source to the value it
    // already has would be noticed too.
    EXPECT_TRUE(devices_.CaptureLevelWrites().empty());
    ApplyRememberedLevel(settings_, devices_, "alsa_input.usb");
    EXPECT_EQ(devices_.CaptureSourceLevel(usb_), 30000u);
    EXPECT_EQ(devices_.CaptureSourceLevel(builtIn_), 50000u);
    EXPECT_EQ(devices_.CaptureLevelWrites().size(), 1u);
}

TEST_F(RememberedLevelTest, TheDefaultSourceIsKnownByItsServerName) {
    settings_.RememberMicLevel("alsa_input.pci", 12000);
    // An empty name opens the default source, here the built-in one. Its level was remembered
    // under the server's name and has to be found by that.
    ApplyRememberedLevel(settings_, devices_, "");
    EXPECT_EQ(devices_.CaptureSourceLevel(builtIn_), 12000u);
    EXPECT_EQ(devices_.CaptureSourceLevel(usb_), 1000u);
}

TEST_F(RememberedLevelTest, StoredLevelsOutOfRangeOrNamelessAreNotRemembered) {
    // 70000 lies above 65535 and -5 below 0; both count as nothing remembered and are not clamped
    // to the nearest level.
    store_.WriteInt("MicLevel", "alsa_input.pci", 70000);
    store_.WriteInt("MicLevel", "alsa_input.usb", -5);
    settings_.RememberMicLevel("", 100);
    EXPECT_EQ(settings_.RememberedMicLevel("alsa_input.pci"), std::nullopt);
    EXPECT_EQ(settings_.RememberedMicLevel("alsa_input.usb"), std::nullopt);
    EXPECT_EQ(settings_.RememberedMicLevel(""), std::nullopt);
    settings_.RememberMicLevel("alsa_input.usb", 65535);
    // A second store on the same path shows that the highest level has reached the file while the
    // first store is still open.
    const ProfileStore again(dir_.filePath("Tonvara.ini"));
    EXPECT_EQ(again.ReadInt("MicLevel", "alsa_input.usb", 0), 65535);
}

}  // namespace
}  // namespace tonvara
