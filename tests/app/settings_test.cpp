/*
 * Checks how Settings reads and writes its values through a ProfileStore: defaults, limits, text
 * in place of numbers, and a file that is damaged or cannot be written. Most tests put values into
 * the file, build a store on it, build Settings from the store and compare what the getters
 * return. Changes to the setup take a longer path: a PlayerSetup starts from SetupAtStart,
 * Settings::Follow is called on it, and its setters then reach the file, so Follow has to come
 * before the first change. A further store on the same path shows what the next run would find.
 */
#include "app/core/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "tests/support/hostile_files.h"

namespace tonvara {
namespace {

namespace keys = profile_keys;

// A store in a fresh directory, so no test touches the user's store.
class SettingsTest : public ::testing::Test {
  protected:
    QString StorePath() const { return dir_.filePath("Tonvara.ini"); }
    // Puts raw text where the store will look, so it has to run before the ProfileStore is built.
    // ASSERT_TRUE needs a function returning void and, on failure, leaves this helper only, not
    // the test that called it.
    void WriteStoreFile(const QByteArray& contents) {
        QFile file(StorePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir dir_;
};

// A pipe where the settings file should be held the program in open() at its start, the
// terminal modes too; a folder or a device would be written into.
TEST_F(SettingsTest, AStoreFileThatIsNoFileIsLeftAloneAndTheRunKeepsItsValues) {
    // Made before the store, so that the store meets the pipe at its very first access.
    const test::UnreadPipe pipe(StorePath().toStdString(), std::chrono::seconds(10));
    ASSERT_TRUE(pipe.Made());
    {
        // The scope destroys the store before the pipe is examined, so whatever it does at its end
        // is covered as well.
        ProfileStore store(StorePath());
        EXPECT_EQ(Settings(store).MetronomeTempo(), 120);
        // False says that the value did not reach the file; the next line shows that the store
        // still answers 90 for the rest of the run.
        EXPECT_FALSE(store.WriteInt(keys::kMetronome, keys::kTempo, 90));
        EXPECT_EQ(store.ReadInt(keys::kMetronome, keys::kTempo, 0), 90);
    }
    EXPECT_FALSE(pipe.Waited());
    EXPECT_TRUE(pipe.StillAPipe());
    // QDir::System is needed for a pipe to be listed at all, and QDir::Hidden would reveal a dot
    // file. The pipe's name alone means that no temporary or rescued copy was left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"Tonvara.ini"});
}

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault) {
    ProfileStore store(StorePath());
    const Settings settings(store);
    const SetupValues& setup = settings.SetupAtStart();
    EXPECT_DOUBLE_EQ(setup.freqOfA4, 440.0);
    EXPECT_EQ(setup.key, kKeyC);
    EXPECT_TRUE(setup.profile.IsEqual());
    EXPECT_EQ(setup.tuning, 0);
    EXPECT_EQ(setup.mode, AnalysisMode::Classic);
    EXPECT_EQ(setup.drone, DroneChoice{});
    EXPECT_EQ(settings.Audio().recTimeIndex, 1);
    EXPECT_EQ(settings.Audio().recRepeating, 1);
    EXPECT_EQ(settings.Audio().inputDevice, "") << "the server's default source";
    EXPECT_EQ(settings.HarmonicsKind(), 0);
    EXPECT_EQ(settings.VerticalRatioKey(), 3);
    EXPECT_EQ(settings.ScrollPos(), 1160);
    EXPECT_EQ(settings.MetronomeTempo(), 120);
    EXPECT_EQ(settings.MetronomeRhythm(), 0);
    EXPECT_EQ(settings.MetronomeVolume(), 100);  // the click as it always sounded
    EXPECT_EQ(settings.MasterPaneWidth(), 215);
    // With nothing stored the placement is an empty rectangle, which is how a caller can tell that
    // there is none to restore.
    EXPECT_TRUE(settings.Placement().IsEmpty());
    EXPECT_EQ(settings.ListenWhilePlaying(), ListenTo::Recording);  // the file, as always
}

TEST(FreqOfA4Test, DecodeClampsAndEncodeRoundsHalvesUp) {
    struct Case {
        int stored;
        double hz;
    };
    // The file holds tenths of a hertz: 4412 is 441.2 Hz. Values outside 4350 to 4450 are cut to
    // the nearer end, so 4300 gives 435.0 and 4500 gives 445.0.
    for (const Case& c :
         {Case{4300, 435.0}, Case{4350, 435.0}, Case{4351, 435.1}, Case{4412, 441.2},
          Case{4449, 444.9}, Case{4450, 445.0}, Case{4500, 445.0}, Case{-7, 435.0}}) {
        EXPECT_NEAR(DecodeFreqOfA4(c.stored), c.hz, 1e-9) << c.stored;
    }
    // 441.25 is exact in binary, so ten times it is a true half, 4412.5, and must go up to 4413.
    EXPECT_EQ(EncodeFreqOfA4(441.25), 4413);
    EXPECT_EQ(EncodeFreqOfA4(440.0), 4400);
    // Every tenth the dialog can produce survives a save and a load.
    for (int tenths = 4350; tenths <= 4450; ++tenths) {
        // A tenth such as 435.1 has no exact double, so an encoder that cut off instead of
        // rounding could come out one too low. Whole numbers are compared here, which allows no
        // such slip.
        EXPECT_EQ(EncodeFreqOfA4(DecodeFreqOfA4(tenths)), tenths);
    }
}

TEST_F(SettingsTest, ClampsOnRead) {
    struct Case {
        const char* section;
        const char* name;
        int stored;
        int expected;
    };
    // Most keys are cut to the nearer limit, as tempo 500 is to 300. The vertical ratio differs: 7
    // and -1 both give its default 3, while 6 is kept. Values at or inside a limit are there to
    // show that they pass unchanged.
    const Case cases[] = {
        {keys::kSetting, keys::kOpenStringOffset, 20, 12},
        {keys::kSetting, keys::kOpenStringOffset, -13, -12},
        {keys::kSetting, keys::kOpenStringOffset, -5, -5},
        {keys::kSetting, keys::kHarmonicsKind, 5, 1},
        {keys::kSetting, keys::kHarmonicsKind, -1, 0},
        {keys::kSetting, keys::kMusicKey, -3, 0},
        {keys::kSetting, keys::kMusicKey, 15, 11},
        {keys::kSetting, keys::kVerticalRatioKey, 7, 3},
        {keys::kSetting, keys::kVerticalRatioKey, -1, 3},
        {keys::kSetting, keys::kVerticalRatioKey, 6, 6},
        {keys::kMetronome, keys::kTempo, 10, 30},
        {keys::kMetronome, keys::kTempo, 300, 300},
        {keys::kMetronome, keys::kTempo, 500, 300},
        {keys::kMetronome, keys::kTempo, 299, 299},
        {keys::kMetronome, keys::kRhythm, -1, 0},
        {keys::kMetronome, keys::kRhythm, 9, 6},
        {keys::kMetronome, keys::kVolume, 130, 100},
        {keys::kMetronome, keys::kVolume, -1, 0},
        {keys::kMetronome, keys::kVolume, 35, 35},
        {keys::kSetting, keys::kAnalysisMode, 1, 1},
        {keys::kSetting, keys::kAnalysisMode, 2, 1},
        {keys::kSetting, keys::kAnalysisMode, -1, 0},
        {keys::kSetting, keys::kRecTimeIndex, 40, 40},  // limited where the store uses it
    };
    for (const Case& c : cases) {
        // The cases share one file, and values of earlier cases stay in it. Each case writes its
        // own key before Settings is built, because Settings reads the store only then.
        ProfileStore store(StorePath());
        store.WriteInt(c.section, c.name, c.stored);
        const Settings settings(store);
        const std::string name = c.name;
        int read = 0;
        // The key is compared as a std::string, by its characters and not by its address, to pick
        // the getter that answers for it.
        if (name == keys::kOpenStringOffset) {
            read = settings.SetupAtStart().tuning;
        } else if (name == keys::kHarmonicsKind) {
            read = settings.HarmonicsKind();
        } else if (name == keys::kRecTimeIndex) {
            read = settings.Audio().recTimeIndex;
        } else if (name == keys::kMusicKey) {
            read = settings.SetupAtStart().key.Tonic();
        } else if (name == keys::kVerticalRatioKey) {
            read = settings.VerticalRatioKey();
        } else if (name == keys::kTempo) {
            read = settings.MetronomeTempo();
        } else if (name == keys::kVolume) {
            read = settings.MetronomeVolume();
        } else if (name == keys::kAnalysisMode) {
            read = static_cast<int>(settings.SetupAtStart().mode);
        } else {
            // Whatever has no branch above is read as the rhythm. A case for a new key needs a
            // branch of its own, or it would be compared with the wrong value.
            read = settings.MetronomeRhythm();
        }
        EXPECT_EQ(read, c.expected) << c.name << " stored " << c.stored;
    }
}

// Every change of the setup the settings follow reaches the file as it is made, each under the
// key and in the form it has always been stored in, and the next run starts from it.
TEST_F(SettingsTest, EachSetupChangeIsWrittenAtOnceAndStartsTheNextRun) {
    {
        // The scope is the first run; its store and settings are gone before the second run is
        // built from the file below.
        ProfileStore store(StorePath());
        Settings settings(store);
        PlayerSetup setup(settings.SetupAtStart());
        settings.Follow(setup);
        setup.SetFreqOfA4(441.25);
        // A store built on the spot sees only what is in the file, while the first store is still
        // open. This proves that the change was written by the setter and not kept until the end:
        // 441.25 Hz is there as 4413.
        EXPECT_EQ(ProfileStore(StorePath()).ReadInt(keys::kSetting, keys::kFreqOfA4, 0), 4413);
        setup.SetTuning(-7);
        EXPECT_EQ(ProfileStore(StorePath()).ReadInt(keys::kSetting, keys::kOpenStringOffset, 0),
                  -7);
        setup.SetKey(kKeyD);
        setup.SetMode(AnalysisMode::Precision);
        setup.SetProfile(IntonationProfile::Pythagorean());
        setup.SetDrone({DroneSource::Fifth, 4, 30});
        const ProfileStore again(StorePath());
        EXPECT_EQ(ReadMusicKey(again), kKeyD);
        EXPECT_EQ(ReadAnalysisMode(again), AnalysisMode::Precision);
        EXPECT_EQ(again.ReadString(keys::kSetting, keys::kProfile, ""), "Pythagorean");
        // The source is stored as a number, and DroneSource::Fifth has to stay 1, or files already
        // written would name another source.
        EXPECT_EQ(again.ReadInt(keys::kSetting, keys::kDroneSource, 0), 1);
        // Audio options and harmonics are not part of the followed setup, so they go through
        // setters of Settings. The device name holds a space, a slash and dots, all of which have
        // to come back unchanged.
        settings.SetAudio({4, 0, "alsa_input.usb-046d_0825-00.mono fallback/1"});
        settings.SetHarmonicsKind(1);
    }
    ProfileStore store(StorePath());
    const Settings settings(store);
    const SetupValues& setup = settings.SetupAtStart();
    // The next run starts from 441.3 and not from the 441.25 that was set, because the file keeps
    // tenths only.
    EXPECT_NEAR(setup.freqOfA4, 441.3, 1e-9);
    EXPECT_EQ(setup.tuning, -7);
    EXPECT_EQ(setup.key, kKeyD);
    EXPECT_EQ(setup.mode, AnalysisMode::Precision);
    EXPECT_EQ(setup.profile, IntonationProfile::Pythagorean());
    EXPECT_EQ(setup.drone, (DroneChoice{DroneSource::Fifth, 4, 30}));
    EXPECT_EQ(settings.Audio().recTimeIndex, 4);
    EXPECT_EQ(settings.Audio().recRepeating, 0);
    EXPECT_EQ(settings.Audio().inputDevice, "alsa_input.usb-046d_0825-00.mono fallback/1");
    EXPECT_EQ(settings.HarmonicsKind(), 1);
}

TEST_F(SettingsTest, DefaultActionWritesTheDefaultsOfTheSetupAtOnce) {
    ProfileStore store(StorePath());
    // Each value differs from its default, so that one restored can be told from one left alone.
    store.WriteInt(keys::kSetting, keys::kFreqOfA4, 4432);
    store.WriteInt(keys::kSetting, keys::kOpenStringOffset, 5);
    store.WriteInt(keys::kSetting, keys::kRecTimeIndex, 9);
    store.WriteInt(keys::kSetting, keys::kRecRepeating, 0);
    store.WriteInt(keys::kSetting, keys::kHarmonicsKind, 1);
    store.WriteString(keys::kSetting, keys::kInputDevice, "alsa_input.usb");
    Settings settings(store);
    PlayerSetup setup(settings.SetupAtStart());
    settings.Follow(setup);
    // RestoreDefaultParameters works on this copy, which is not handed back through SetAudio here.
    // The recording values are therefore checked in the copy and not in the store.
    AudioOptions audio = settings.Audio();

    RestoreDefaultParameters(setup, audio);
    // Taken from the note table and not from the stored number, so it also shows that the table
    // was recalculated for the new pitch.
    EXPECT_DOUBLE_EQ(setup.Reference().Table().NoteFrequency(kA4Index), 440.0);
    EXPECT_EQ(setup.Tuning(), 0);
    EXPECT_EQ(audio.recTimeIndex, 1);
    EXPECT_EQ(audio.recRepeating, 1);
    EXPECT_EQ(audio.inputDevice, "alsa_input.usb");
    EXPECT_EQ(store.ReadInt(keys::kSetting, keys::kFreqOfA4, 0), 4400);
    // The fallback 99 tells a 0 that was really written from a key that is missing; with a
    // fallback of 0 both would pass.
    EXPECT_EQ(store.ReadInt(keys::kSetting, keys::kOpenStringOffset, 99), 0);
    EXPECT_EQ(store.ReadInt(keys::kSetting, keys::kHarmonicsKind, 99), 1);  // untouched
    EXPECT_EQ(store.ReadString(keys::kSetting, keys::kInputDevice, ""), "alsa_input.usb");
}

// The store is read once, when the settings are built; each change reaches the file at once.
TEST_F(SettingsTest, ReadOnceAtStartAndEachChangeWrittenThrough) {
    ProfileStore store(StorePath());
    store.WriteInt(keys::kSetting, keys::kMusicKey, 4);
    store.WriteInt(keys::kMetronome, keys::kTempo, 500);
    Settings settings(store);
    EXPECT_EQ(settings.SetupAtStart().key, MusicKey(4));
    EXPECT_EQ(settings.MetronomeTempo(), 300);

    // The write goes through the very store that the settings were built on, and they still answer
    // 300, the limit that 500 was cut to at the start.
    store.WriteInt(keys::kMetronome, keys::kTempo, 70);  // behind the settings' back
    EXPECT_EQ(settings.MetronomeTempo(), 300);

    settings.SetMetronomeRhythm(2);
    settings.SetPlacement({10, 20, 650, 450, 1});
    const ProfileStore again(StorePath());
    EXPECT_EQ(ReadMetronomeRhythm(again), 2);
    EXPECT_EQ(ReadWindowPlacement(again).right, 650);
    EXPECT_EQ(settings.MetronomeRhythm(), 2);
}

TEST_F(SettingsTest, TextWhereANumberBelongsGivesTheDefault) {
    // One way to go wrong for each key: a word, digits with a letter after them, a number too
    // large for an int, and nothing at all. MusicKey is the counterexample, as spaces around a
    // number are allowed and 4 is read.
    WriteStoreFile(
        "[Setting]\nFreqOfA4=loud\nOpenStringOffset=3x\nRecTimeIndex=99999999999\n"
        "MusicKey= 4 \n[Metronome]\nTempo=\n");
    ProfileStore store(StorePath());
    const Settings settings(store);
    EXPECT_DOUBLE_EQ(settings.SetupAtStart().freqOfA4, 440.0);
    EXPECT_EQ(settings.SetupAtStart().tuning, 0);
    EXPECT_EQ(settings.Audio().recTimeIndex, 1);
    EXPECT_EQ(settings.SetupAtStart().key, MusicKey(4));
    EXPECT_EQ(settings.MetronomeTempo(), 120);
}

TEST_F(SettingsTest, CorruptStoreReadsDefaultsAndKeepsTheOriginal) {
    static constexpr char kGarbage[] = "\x00\xff[[[Setting\n=\x01\x02\nFreqOfA4=\"4410\n\xfe";
    // The length is given because the data starts with a zero byte, where a constructor without it
    // would stop. The 1 taken off is the terminating zero of the literal, which does not belong in
    // the file.
    const QByteArray garbage(kGarbage, sizeof kGarbage - 1);
    WriteStoreFile(garbage);
    ProfileStore store(StorePath());
    Settings settings(store);
    PlayerSetup setup(settings.SetupAtStart());
    settings.Follow(setup);
    // How much the parser saves from the damaged text is left open; whatever it makes of the pitch
    // has to lie within the limits.
    EXPECT_GE(setup.FreqOfA4(), 435.0);
    EXPECT_LE(setup.FreqOfA4(), 445.0);
    // Picks a pitch other than the current one, so that the setter makes a real change and the
    // store has to write over the damaged file.
    setup.SetFreqOfA4(setup.FreqOfA4() == 441.0 ? 442.0 : 441.0);

    // The parser keeps only part of it; the player's original file is not lost.
    QFile kept(StorePath() + ".unreadable");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the copy has to be of the file as it was found, not of what the
    // parser understood.
    EXPECT_EQ(kept.readAll(), garbage);
    ProfileStore reread(StorePath());
    EXPECT_EQ(reread.ReadInt(keys::kSetting, keys::kFreqOfA4, 0), EncodeFreqOfA4(setup.FreqOfA4()));
}

TEST_F(SettingsTest, UnwritableStoreIsNotFatal) {
    // A directory where the file should be: nothing can be read or written there.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Tonvara.ini"));
    ProfileStore store(StorePath());
    // The failure is reported by the return value alone; the settings built next still have to
    // work on the same store.
    EXPECT_FALSE(store.WriteInt(keys::kSetting, keys::kMusicKey, 5));
    Settings settings(store);
    PlayerSetup setup(settings.SetupAtStart());
    settings.Follow(setup);
    // These two calls have no result to compare. The test passes here if they return normally
    // although nothing can be saved.
    setup.SetKey(kKeyD);
    settings.SetAudio({3, 0, "alsa_input.usb"});
    // New settings on the same store still start from the default pitch.
    EXPECT_DOUBLE_EQ(Settings(store).SetupAtStart().freqOfA4, 440.0);
}

TEST_F(SettingsTest, TextsAndPlacementRoundTrip) {
    {
        ProfileStore store(StorePath());
        WriteWindowPlacement({10, 20, 650, 450, 1}, store);
        WriteMasterPaneWidth(300, store);
        // Characters that mean something in an ini file are mixed in on purpose: an equals sign
        // separates key from value, and an unquoted comma makes a list. The text has to come back
        // as one piece, Chinese characters included.
        store.WriteString(keys::kUser, "Name", "二胡, a/b=c @home");
    }
    // A new store after the first is gone, so the values are read from the file and not from
    // memory.
    ProfileStore store(StorePath());
    const WindowPlacement placement = ReadWindowPlacement(store);
    EXPECT_EQ(placement.left, 10);
    EXPECT_EQ(placement.top, 20);
    EXPECT_EQ(placement.right, 650);
    EXPECT_EQ(placement.bottom, 450);
    EXPECT_EQ(placement.show, 1);
    EXPECT_EQ(ReadMasterPaneWidth(store), 300);
    EXPECT_EQ(store.ReadString(keys::kUser, "Name", ""), "二胡, a/b=c @home");
}

TEST(WindowPlacementTest, RectangleWithoutWidthOrHeightIsEmpty) {
    // Right must exceed left and bottom must exceed top: 100 to 100 is no width, 100 to 50 a
    // negative one, and a single pixel already counts. The second pair of parentheses keeps the
    // macro from taking the commas in the braces as separators of its arguments.
    EXPECT_TRUE((WindowPlacement{100, 0, 100, 400, 1}.IsEmpty()));
    EXPECT_TRUE((WindowPlacement{100, 0, 50, 400, 1}.IsEmpty()));
    EXPECT_TRUE((WindowPlacement{0, 50, 400, 50, 1}.IsEmpty()));
    EXPECT_FALSE((WindowPlacement{0, 0, 1, 1, 1}.IsEmpty()));
}

}  // namespace
}  // namespace tonvara
