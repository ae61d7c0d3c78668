// The practice settings in a store of their own: defaults (equal temperament, the classic
// behaviour), round trips through the file, clamps on read, and a stored Scala file that has
// gone bad since, which falls back to equal temperament and says why.
#include "app/core/practice_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "app/core/settings.h"
#include "music/scala_scale.h"

namespace tonvara {
namespace {

namespace keys = profile_keys;

// Each test gets a temporary directory of its own, removed with the fixture; the store and the
// Scala files lie in it side by side.
class PracticeSettingsTest : public ::testing::Test {
  protected:
    QString StorePath() const { return dir_.filePath("Tonvara.ini"); }
    // Creates or overwrites a file in the test's directory and returns its full path, which is
    // also the form in which a Scala profile is stored. The file is closed on return, so a reader
    // opened afterwards sees all of it.
    std::string Write(const char* name, const QByteArray& contents) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return dir_.filePath(name).toStdString();
    }
    QTemporaryDir dir_;
};

TEST_F(PracticeSettingsTest, AnEmptyStoreMeansEqualTemperamentAndTheClassicTraining) {
    ProfileStore store(StorePath());
    const Settings settings(store);
    EXPECT_TRUE(settings.SetupAtStart().profile.IsEqual());
    EXPECT_EQ(settings.ProfileProblem(), "");
    EXPECT_EQ(settings.CustomOffsets(), StepOffsets{});
    EXPECT_EQ(settings.SetupAtStart().drone, DroneChoice{});
    EXPECT_EQ(settings.TrainingNoteSeconds(), 1);
}

TEST_F(PracticeSettingsTest, EveryChoiceIsWrittenThroughAndReadBack) {
    // The scale lists seven pitches, the octave 2/1 last, while a profile has an offset for every
    // chromatic step. The expected offsets come from ReadScalaProfile itself, so this case checks
    // that a reload gives the same profile, not that the numbers are right.
    const std::string scl = Write("p.scl", "x\n7\n9/8\n81/64\n4/3\n3/2\n27/16\n243/128\n2/1\n");
    std::string error;
    StepOffsets table{};
    // Both offsets have at most two decimals, so the stored text holds them without rounding; the
    // 1e-9 comparison of step 4 below relies on that.
    table[4] = -13.69;
    table[11] = 12.5;
    const struct {
        IntonationProfile profile;
        // The text expected under kProfile; null stands for the path of the Scala file, known only
        // at run time.
        const char* stored;
    } cases[] = {
        {IntonationProfile::Just(), "Just"},
        {IntonationProfile::Pythagorean(), "Pythagorean"},
        {IntonationProfile::Custom(table), "Custom"},
        {*ReadScalaProfile(scl, error), nullptr},
        {IntonationProfile(), "Equal"},
    };
    // The cases share one store file, so a custom table written by one is still there for those
    // after it: step 4 reads 0 for Just and Pythagorean, then -13.69 from the Custom case to the
    // end.
    bool customChosen = false;
    for (const auto& c : cases) {
        customChosen = customChosen || c.profile.Kind() == ProfileKind::Custom;
        {
            // The scope ends this run's store before the next one is built, so the values checked
            // below have come through the file.
            ProfileStore store(StorePath());
            Settings settings(store);
            PlayerSetup setup(settings.SetupAtStart());
            settings.Follow(setup);
            // From another profile, so that the case's own is a change (the last one wrote it).
            setup.SetProfile(c.profile.IsEqual() ? IntonationProfile::Just() : IntonationProfile());
            setup.SetProfile(c.profile);
            setup.SetDrone({DroneSource::OuterString, 2, 35});
            settings.SetTrainingNoteSeconds(3);
            settings.SetLastPiece("/home/player/茉莉花.jianpu");
            EXPECT_EQ(store.ReadString(keys::kSetting, keys::kProfile, ""),
                      c.stored != nullptr ? std::string(c.stored) : scl);
        }
        ProfileStore store(StorePath());
        const Settings settings(store);
        const IntonationProfile& profile = settings.SetupAtStart().profile;
        EXPECT_EQ(profile.Kind(), c.profile.Kind());
        for (int step = 0; step < kChromaticSteps; ++step) {
            // Half of a hundredth of a cent, the most that rounding to two decimals can shift an
            // offset.
            EXPECT_NEAR(profile.OffsetCents(step), c.profile.OffsetCents(step), 0.005);
        }
        // The custom table stays for when Custom is chosen again.
        EXPECT_NEAR(settings.CustomOffsets()[4], customChosen ? -13.69 : 0.0, 1e-9);
        EXPECT_EQ(settings.SetupAtStart().drone, (DroneChoice{DroneSource::OuterString, 2, 35}));
        EXPECT_EQ(settings.TrainingNoteSeconds(), 3);
        EXPECT_EQ(settings.LastPiece(), "/home/player/茉莉花.jianpu");
    }
}

TEST_F(PracticeSettingsTest, StoredNonsenseIsClampedOrFallsBackToEqual) {
    const std::string damaged = Write("damaged.scl", "x\n12\n16/15\n");
    {
        ProfileStore store(StorePath());
        store.WriteString(keys::kSetting, keys::kProfile, damaged);
        // By step: 5 on step 0 is dropped, x and -inf read as 0, 300 is cut to 49.99, and 7 stays
        // on step 5, as the bad entries before it keep their places.
        store.WriteString(keys::kSetting, keys::kProfileCustom, "5,x,300,-inf,,7");
        store.WriteInt(keys::kSetting, keys::kDroneSource, 9);
        store.WriteInt(keys::kSetting, keys::kDroneOctave, 12);
        store.WriteInt(keys::kSetting, keys::kDroneVolume, -4);
        store.WriteInt(keys::kSetting, keys::kTrainingNoteSeconds, 60);
    }
    ProfileStore store(StorePath());
    const Settings settings(store);
    EXPECT_TRUE(settings.SetupAtStart().profile.IsEqual());
    EXPECT_EQ(settings.ProfileProblem(),
              damaged + ": line 3: the file ends after 1 of its 12 pitches");
    const StepOffsets custom = settings.CustomOffsets();
    EXPECT_EQ(custom[0], 0.0);  // "1" never moves
    EXPECT_EQ(custom[1], 0.0);
    EXPECT_NEAR(custom[2], 49.99, 1e-9);
    EXPECT_EQ(custom[3], 0.0);
    EXPECT_EQ(custom[5], 7.0);
    // Source 9 falls back to Tonic, octave 12 is cut to 5 and volume -4 is raised to 0.
    EXPECT_EQ(settings.SetupAtStart().drone, (DroneChoice{DroneSource::Tonic, 5, 0}));
    EXPECT_EQ(settings.TrainingNoteSeconds(), 3);
}

// A custom table edited by hand without quotes comes back from the store as a list, joined with
// a space after every comma, which the number reader refused: it read as zeros without a word.
TEST_F(PracticeSettingsTest, AHandEditedCustomTableReadsAsItsNumbersOrSaysWhichIsNot) {
    const struct {
        const char* line;
        std::vector<double> table;
        std::string problem;
    } cases[] = {
        {"ProfileCustom=0,10,-10,5.5, 3 ,0,0,0,0,0,0,-20",
         {0, 10, -10, 5.5, 3, 0, 0, 0, 0, 0, 0, -20},
         ""},
        {"ProfileCustom=\"0, 10, -10\"", {0, 10, -10}, ""},
        {"ProfileCustom=0,10,abc,5,x,inf",
         {0, 10, 0, 5},
         "ProfileCustom: \"abc\" and 2 more are not numbers of cents and read as 0."},
        {"ProfileCustom=0,1O",
         {0, 0},
         "ProfileCustom: \"1O\" is not a number of cents and reads as 0."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Written as raw text, since the point is a line typed by hand and not one the store has
        // formatted. Each case replaces the whole file of the case before.
        Write("Tonvara.ini", QByteArray("[Setting]\nProfile=Custom\n") + c.line + "\n");
        ProfileStore store(StorePath());
        const Settings settings(store);
        // Steps a case does not list stay 0: {0, 10, -10} expects zeros from step 3 up. A bad
        // entry keeps its place too, so the 5 after "abc" still belongs to step 3.
        StepOffsets expected{};
        std::copy(c.table.begin(), c.table.end(), expected.begin());
        EXPECT_EQ(settings.CustomOffsets(), expected);
        EXPECT_EQ(settings.SetupAtStart().profile.Offsets(), expected);
        EXPECT_EQ(settings.CustomTableProblem(), c.problem);
    }
}

TEST(CustomOffsets, FormatAndParseRoundTripToAHundredthOfACent) {
    StepOffsets table{};
    for (int step = 1; step < kChromaticSteps; ++step) {
        // Signs alternate and sizes grow: -3.217 on step 1, 6.434 on step 2, -35.387 on step 11.
        // The third decimal makes the rounding show, and all stay inside the 49.99 limit, so
        // clamping does not interfere.
        table[step] = (step % 2 == 0 ? 1 : -1) * step * 3.217;
    }
    const StepOffsets back = ParseCustomOffsets(FormatCustomOffsets(table));
    for (int step = 0; step < kChromaticSteps; ++step) {
        EXPECT_NEAR(back[step], table[step], 0.005) << step;
    }
    EXPECT_EQ(ParseCustomOffsets(""), StepOffsets{});
}

}  // namespace
}  // namespace tonvara
