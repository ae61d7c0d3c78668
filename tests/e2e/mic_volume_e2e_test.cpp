// Runs against the private sound server of scripts/with-pulse, whose only real capture device
// is the remapped source "vmic"; "tsink.monitor" must not be listed.
#include "platform/mic_volume.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tonvara {
namespace {

// Returns what the command writes to stdout. The exit status is dropped, and a pipe that can't be
// opened gives an empty string, so a failed command shows up only when the caller compares the
// text.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> chunk;
        // Each call takes at most 255 characters, so a longer line arrives in several pieces that
        // are joined here.
        while (fgets(chunk.data(), chunk.size(), pipe)) {
            out += chunk.data();
        }
        pclose(pipe);
    }
    return out;
}

// Other tests share the server and capture from vmic: leave it at full level.
class RestoreFullLevel : public ::testing::Environment {
  public:
    void TearDown() override { Shell("pactl set-source-volume vmic 100%"); }
};
// Initialised before main, so the environment is registered before any test runs. GoogleTest takes
// ownership of the object; it must not be deleted here.
const auto* const restore = ::testing::AddGlobalTestEnvironment(new RestoreFullLevel);

TEST(MicVolume, ListsCaptureDevicesButNotMonitorsOfOutputs) {
    MicVolume mic;
    EXPECT_TRUE(mic.EnumerateCaptureMixers());
    ASSERT_EQ(mic.DeviceNames().size(), 1u);
    EXPECT_EQ(mic.DeviceIds().size(), 1u);
    // "<index>\tvmic\t..." in the server's own list of sources.
    const std::string vmic = Shell("pactl list short sources | grep -P '\\tvmic\\t'");
    // The index is the text before the first tab. If grep matched nothing, the expected value is
    // empty and the comparison fails.
    EXPECT_EQ(std::to_string(mic.DeviceIds()[0]), vmic.substr(0, vmic.find('\t'))) << vmic;
    EXPECT_FALSE(mic.DeviceNames()[0].empty());
    mic.EnumerateCaptureMixers();
    EXPECT_EQ(mic.DeviceNames().size(), 2u) << "the lists are appended to, never cleared";
}

TEST(MicVolume, TheDefaultSourceIsNamedAndALevelIsSetOnTheSourceNamedOnTheServersScale) {
    Shell("pactl set-source-volume vmic 100%");
    MicVolume mic;
    const std::string byServer = Shell("pactl get-default-source");
    // pactl ends its output with a newline, which the name lacks.
    EXPECT_EQ(mic.DefaultSourceName() + "\n", byServer);
    EXPECT_TRUE(mic.SetLevelOfSource("vmic", 43690));
    EXPECT_FALSE(mic.SetLevelOfSource("tsink.monitor", 43690)) << "a monitor is no capture device";
    // EnumerateCaptureMixers is not called in this test, so the calls above must have filled the
    // list that is indexed below.
    ASSERT_FALSE(mic.DeviceIds().empty());
    // 43690 / 65535 of the server's 65536: 43691 on its scale, 67 % when rounded.
    const std::string shown = Shell("pactl get-source-volume vmic");
    EXPECT_NE(shown.find("43691 /  67%"), std::string::npos) << shown;

    mic.SetCurrentDevice(mic.DeviceIds()[0]);
    ASSERT_TRUE(mic.ReadRecordingLevel());
    EXPECT_NEAR(static_cast<double>(mic.Level()), 43690.0, 1.0);
    EXPECT_EQ(mic.Maximum(), 65535u);
}

TEST(MicVolume, ChangesMadeElsewhereAreReadAndUnknownDevicesFail) {
    MicVolume mic;
    mic.EnumerateCaptureMixers();
    ASSERT_FALSE(mic.DeviceIds().empty());
    Shell("pactl set-source-volume vmic 50%");
    mic.SetCurrentDevice(mic.DeviceIds()[0]);
    ASSERT_TRUE(mic.ReadRecordingLevel());
    // 50% is 32768 of 65536, and 32768 * 65535 / 65536 = 32767.5, so both 32767 and 32768 pass.
    EXPECT_NEAR(static_cast<double>(mic.Level()), 32767.5, 1.0);

    EXPECT_TRUE(mic.SetRecordingLevel(65535, mic.DeviceIds()[0]));
    EXPECT_EQ(mic.Level(), 0u) << "setting forgets the level read before";
    ASSERT_TRUE(mic.ReadRecordingLevel());
    EXPECT_EQ(mic.Level(), 65535u);

    mic.SetCurrentDevice(987654);
    EXPECT_FALSE(mic.ReadRecordingLevel());
    EXPECT_EQ(mic.Level(), 0u);
    EXPECT_FALSE(mic.SetRecordingLevel(100, 987654));
}

TEST(MicVolume, WithoutAServerNothingIsListedAndNothingCanBeRead) {
    const std::string saved = std::getenv("PULSE_SERVER") ? std::getenv("PULSE_SERVER") : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/socket", 1);
    MicVolume mic;
    // Enumeration reports true even without a server; only the empty list shows that nothing was
    // found.
    EXPECT_TRUE(mic.EnumerateCaptureMixers());
    EXPECT_TRUE(mic.DeviceIds().empty());
    EXPECT_EQ(mic.DefaultSourceName(), "");
    EXPECT_FALSE(mic.SetLevelOfSource("vmic", 43690));
    EXPECT_FALSE(mic.ReadRecordingLevel());
    EXPECT_FALSE(mic.SetRecordingLevel(43690, 0));
    // The variable belongs to the whole process, so later tests need it back. The checks above are
    // EXPECTs because a failing ASSERT would return before this line.
    setenv("PULSE_SERVER", saved.c_str(), 1);
}

TEST(MicVolume, LevelsSurviveTheRoundTripThroughTheServersScale) {
    // 32767 is the tight case: it scales to just under 32767.5, where rounding could tip either
    // way.
    for (std::uint32_t level : {0u, 1u, 2u, 32767u, 43690u, 65534u, 65535u}) {
        EXPECT_EQ(ServerVolumeToLevel(LevelToServerVolume(level)), level) << level;
    }
    EXPECT_EQ(LevelToServerVolume(65535), 65536u);
}

}  // namespace
}  // namespace tonvara
