/*
 * Checks how the program's settings travel between the store file, the Settings object and the
 * holders that running code reads. LoadSettings copies from Settings into the holders and
 * SaveSettings goes the other way, while the setters of Settings write to the file at once.
 * Settings reads the store when it is built, so a test has to plant its values before that. The
 * free Read functions ask a store directly, and tests use them, often on a second store over the
 * same file, to see what really arrived there. Limits, defaults, damaged files and a store that
 * cannot be written are covered as well.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace tonvara {
namespace {

namespace keys = profile_keys;

// A store in a fresh directory and holders of our own, so no test touches the user's store
// or the program-wide values.
class SettingsTest : public ::testing::Test {
  protected:
    QString StorePath() const { return dir_.filePath("Tonvara.ini"); }
    void WriteStoreFile(const QByteArray& contents) {
        QFile file(StorePath());
        // ASSERT returns from this helper alone, so a test goes on even if the file could not be
        // written.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Passes pointers to the fixture's own members, so loading changes reference_, audio_ and
    // graph_ in place.
    AppSettings Holders() { return AppSettings{&reference_, &audio_, &graph_}; }

    QTemporaryDir dir_;
    PitchReference reference_;
    AudioOptions audio_;
    GraphOptions graph_;
};

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault) {
    ProfileStore store(StorePath());
    // Fill the holders with values other than the defaults first; otherwise a load that left them
    // alone would pass too.
    audio_ = AudioOptions{5, 9, 0, "alsa_input.usb"};
    reference_.SetFreqOfA4(442.0);
    graph_.harmonicsKind = 1;
    const Settings settings(store);
    LoadSettings(settings, Holders());

    EXPECT_DOUBLE_EQ(reference_.FreqOfA4(), 440.0);
    // The note table has to follow the reference pitch, so both are checked: a stale table would
    // still give the A of 442 Hz set above.
    EXPECT_DOUBLE_EQ(reference_.Table().NoteFrequency(kA4Index), 440.0);
    EXPECT_EQ(audio_.openStringOffset, 0);
    EXPECT_EQ(audio_.recTimeIndex, 1);
    EXPECT_EQ(audio_.recRepeating, 1);
    EXPECT_EQ(graph_.harmonicsKind, 0);
    EXPECT_EQ(audio_.inputDevice, "") << "the server's default source";
    EXPECT_EQ(ReadMusicKey(store), 0);
    EXPECT_EQ(ReadVerticalRatioKey(store), 3);
    EXPECT_EQ(ReadScrollPos(store), 1160);
    EXPECT_EQ(ReadMetronomeTempo(store), 120);
    EXPECT_EQ(ReadMetronomeRhythm(store), 0);
    EXPECT_EQ(ReadAnalysisMode(store), AnalysisMode::Classic);
    EXPECT_EQ(ReadMasterPaneWidth(store), 215);
    // An empty rectangle is how a store without a placement tells the window to choose its own.
    EXPECT_TRUE(ReadWindowPlacement(store).IsEmpty());
}

TEST(FreqOfA4Test, DecodeClampsAndEncodeRoundsHalvesUp) {
    struct Case {
        int stored;
        double hz;
    };
    // The store holds tenths of a hertz, so 4412 means 441.2. Values outside 4350 to 4450 are
    // drawn to the nearer end: 4300 gives 435.0 and 4500 gives 445.0.
    for (const Case& c :
         {Case{4300, 435.0}, Case{4350, 435.0}, Case{4351, 435.1}, Case{4412, 441.2},
          Case{4449, 444.9}, Case{4450, 445.0}, Case{4500, 445.0}, Case{-7, 435.0}}) {
        EXPECT_NEAR(DecodeFreqOfA4(c.stored), c.hz, 1e-9) << c.stored;
    }
    // 441.25 Hz is 4412.5 tenths, and the half goes up to 4413.
    EXPECT_EQ(EncodeFreqOfA4(441.25), 4413);
    EXPECT_EQ(EncodeFreqOfA4(440.0), 4400);
    // Every tenth the dialog can produce survives a save and a load.
    for (int tenths = 4350; tenths <= 4450; ++tenths) {
        // Many tenths have no exact binary form, so encoding must round; plain truncation could
        // lose a tenth on each save.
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
    // Most of these values go to the nearer limit. The vertical ratio key does not: 7 and -1 both
    // become its default 3, while 6 is kept.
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
        {keys::kSetting, keys::kAnalysisMode, 1, 1},
        {keys::kSetting, keys::kAnalysisMode, 2, 1},
        {keys::kSetting, keys::kAnalysisMode, -1, 0},
        {keys::kSetting, keys::kRecTimeIndex, 40, 40},  // limited where the store uses it
    };
    for (const Case& c : cases) {
        // The file is kept between the cases, which does no harm since each one overwrites its own
        // key and then reads that key alone.
        ProfileStore store(StorePath());
        store.WriteProfileInt(c.section, c.name, c.stored);
        LoadSettings(Settings(store), Holders());
        const std::string name = c.name;
        int read = 0;
        // name is a std::string, so this compares the text; comparing c.name directly would
        // compare pointers.
        if (name == keys::kOpenStringOffset) {
            read = audio_.openStringOffset;
        } else if (name == keys::kHarmonicsKind) {
            read = graph_.harmonicsKind;
        } else if (name == keys::kRecTimeIndex) {
            read = audio_.recTimeIndex;
        } else if (name == keys::kMusicKey) {
            read = ReadMusicKey(store);
        } else if (name == keys::kVerticalRatioKey) {
            read = ReadVerticalRatioKey(store);
        } else if (name == keys::kTempo) {
            read = ReadMetronomeTempo(store);
        } else if (name == keys::kAnalysisMode) {
            read = static_cast<int>(ReadAnalysisMode(store));
        } else {
            // What remains is the rhythm. A case with a new key needs its own branch above, or it
            // would be checked against the rhythm by mistake.
            read = ReadMetronomeRhythm(store);
        }
        EXPECT_EQ(read, c.expected) << c.name << " stored " << c.stored;
    }
}

TEST_F(SettingsTest, SaveThenLoadRoundTripsThroughTheFile) {
    {
        ProfileStore store(StorePath());
        reference_.SetFreqOfA4(441.25);
        // The device name holds a space, a slash, dots and dashes, which must pass through the
        // file unchanged.
        audio_ = AudioOptions{-7, 4, 0, "alsa_input.usb-046d_0825-00.mono fallback/1"};
        graph_.harmonicsKind = 1;
        Settings settings(store);
        SaveSettings(settings, Holders());
    }
    // Fresh holders, so the values checked below can have come from nowhere but the file.
    PitchReference loaded;
    AudioOptions loadedAudio;
    GraphOptions loadedGraph;
    ProfileStore store(StorePath());
    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kFreqOfA4, 0), 4413);
    LoadSettings(Settings(store), AppSettings{&loaded, &loadedAudio, &loadedGraph});
    // The file keeps tenths, so 441.25 comes back as 441.3 and not as it was set.
    EXPECT_NEAR(loaded.FreqOfA4(), 441.3, 1e-9);
    EXPECT_NEAR(loaded.Table().NoteFrequency(kA4Index), 441.3, 1e-9);
    EXPECT_EQ(loadedAudio.openStringOffset, -7);
    EXPECT_EQ(loadedAudio.recTimeIndex, 4);
    EXPECT_EQ(loadedAudio.recRepeating, 0);
    EXPECT_EQ(loadedGraph.harmonicsKind, 1);
    EXPECT_EQ(loadedAudio.inputDevice, "alsa_input.usb-046d_0825-00.mono fallback/1");
}

TEST_F(SettingsTest, AnalysisModeReachesTheAnalyserAndTheFileAtOnce) {
    ProfileStore store(StorePath());
    Settings settings(store);
    SpectrumAnalyzer analyzer(reference_);
    // Classic is the default of an empty store, so Precision goes first; that way both steps are
    // real changes.
    for (AnalysisMode mode : {AnalysisMode::Precision, AnalysisMode::Classic}) {
        ApplyAnalysisMode(analyzer, mode, settings);
        EXPECT_EQ(settings.GetAnalysisMode(), mode);
        EXPECT_EQ(analyzer.Mode(), mode);
        // A new store is opened on the file each time, so a mode still held in memory would not
        // pass.
        EXPECT_EQ(ReadAnalysisMode(*std::make_unique<ProfileStore>(StorePath())), mode);
    }
}

TEST_F(SettingsTest, DefaultActionThenSaveStoresDefaultsWhateverWasStored) {
    ProfileStore store(StorePath());
    store.WriteProfileInt(keys::kSetting, keys::kFreqOfA4, 4432);
    store.WriteProfileInt(keys::kSetting, keys::kOpenStringOffset, 5);
    store.WriteProfileInt(keys::kSetting, keys::kRecTimeIndex, 9);
    store.WriteProfileInt(keys::kSetting, keys::kRecRepeating, 0);
    store.WriteProfileInt(keys::kSetting, keys::kHarmonicsKind, 1);
    store.WriteProfileString(keys::kSetting, keys::kInputDevice, "alsa_input.usb");
    Settings settings(store);
    LoadSettings(settings, Holders());

    // Changes the holders alone. It gets no graph options, which is why the harmonics kind is
    // still 1 after the save.
    RestoreDefaultParameters(reference_, audio_);
    EXPECT_DOUBLE_EQ(reference_.Table().NoteFrequency(kA4Index), 440.0);
    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kFreqOfA4, 0), 4432);  // not yet
    SaveSettings(settings, Holders());

    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kFreqOfA4, 0), 4400);
    // The fallback 99 is not a value the test expects, so an entry missing from the file cannot
    // pass for a stored default.
    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kOpenStringOffset, 99), 0);
    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kRecTimeIndex, 99), 1);
    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kRecRepeating, 99), 1);
    EXPECT_EQ(store.GetProfileInt(keys::kSetting, keys::kHarmonicsKind, 99), 1);  // untouched
    // Restoring the defaults leaves the chosen input device alone, although it sits in the same
    // AudioOptions.
    EXPECT_EQ(store.GetProfileString(keys::kSetting, keys::kInputDevice, ""), "alsa_input.usb");
}

// The store is read once, when the settings are built; each change reaches the file at once.
TEST_F(SettingsTest, ReadOnceAtStartAndEachChangeWrittenThrough) {
    ProfileStore store(StorePath());
    store.WriteProfileInt(keys::kSetting, keys::kMusicKey, 4);
    store.WriteProfileInt(keys::kMetronome, keys::kTempo, 500);
    Settings settings(store);
    EXPECT_EQ(settings.MusicKey(), 4);
    EXPECT_EQ(settings.MetronomeTempo(), 300);

    store.WriteProfileInt(keys::kSetting, keys::kMusicKey, 7);  // behind the settings' back
    // Settings answers from memory after it is built, so a direct write to the store is not seen.
    EXPECT_EQ(settings.MusicKey(), 4);

    settings.SetMusicKey(9);
    settings.SetMetronomeRhythm(2);
    // The numbers are left, top, right and bottom, then the show state, so this window is 640 wide
    // and 430 high.
    settings.SetPlacement({10, 20, 650, 450, 1});
    const ProfileStore again(StorePath());
    EXPECT_EQ(ReadMusicKey(again), 9);
    EXPECT_EQ(ReadMetronomeRhythm(again), 2);
    EXPECT_EQ(ReadWindowPlacement(again).right, 650);
    EXPECT_EQ(settings.MusicKey(), 9);
}

TEST_F(SettingsTest, TextWhereANumberBelongsGivesTheDefault) {
    // A number must fill its whole entry: 3x is not read as 3, and 99999999999 does not fit an
    // int, so both give the default. Spaces around the 4 are accepted, and an empty entry counts
    // as no number.
    WriteStoreFile(
        "[Setting]\nFreqOfA4=loud\nOpenStringOffset=3x\nRecTimeIndex=99999999999\n"
        "MusicKey= 4 \n[Metronome]\nTempo=\n");
    ProfileStore store(StorePath());
    LoadSettings(Settings(store), Holders());
    EXPECT_DOUBLE_EQ(reference_.FreqOfA4(), 440.0);
    EXPECT_EQ(audio_.openStringOffset, 0);
    EXPECT_EQ(audio_.recTimeIndex, 1);
    EXPECT_EQ(ReadMusicKey(store), 4);
    EXPECT_EQ(ReadMetronomeTempo(store), 120);
}

TEST_F(SettingsTest, CorruptStoreReadsDefaultsAndKeepsTheOriginal) {
    static constexpr char kGarbage[] = "\x00\xff[[[Setting\n=\x01\x02\nFreqOfA4=\"4410\n\xfe";
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end; the minus 1 leaves out the closing zero.
    const QByteArray garbage(kGarbage, sizeof kGarbage - 1);
    WriteStoreFile(garbage);
    ProfileStore store(StorePath());
    Settings settings(store);
    LoadSettings(settings, Holders());
    // Just the range is checked, since how much of such a file can still be read is up to the
    // parser.
    EXPECT_GE(reference_.FreqOfA4(), 435.0);
    EXPECT_LE(reference_.FreqOfA4(), 445.0);
    SaveSettings(settings, Holders());

    // The parser keeps only part of it; the player's original file is not lost.
    QFile kept(StorePath() + ".unreadable");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The copy must match byte for byte, so it has to be made from the file itself and not from
    // what the parser understood.
    EXPECT_EQ(kept.readAll(), garbage);
    ProfileStore reread(StorePath());
    EXPECT_EQ(reread.GetProfileInt(keys::kSetting, keys::kFreqOfA4, 0),
              EncodeFreqOfA4(reference_.FreqOfA4()));
}

TEST_F(SettingsTest, UnwritableStoreIsNotFatal) {
    // A directory where the file should be: nothing can be read or written there.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Tonvara.ini"));
    ProfileStore store(StorePath());
    // The failed write is reported through the return value; saving and loading below must then
    // get by without the file.
    EXPECT_FALSE(store.WriteProfileInt(keys::kSetting, keys::kMusicKey, 5));
    Settings settings(store);
    SaveSettings(settings, Holders());
    LoadSettings(Settings(store), Holders());
    EXPECT_DOUBLE_EQ(reference_.FreqOfA4(), 440.0);
}

TEST_F(SettingsTest, TextsAndPlacementRoundTrip) {
    {
        ProfileStore store(StorePath());
        WriteWindowPlacement({10, 20, 650, 450, 1}, store);
        WriteMasterPaneWidth(300, store);
        // Non-Latin letters, a comma, a slash and an equals sign could be mistaken for syntax or
        // be lost in an ini file.
        store.WriteProfileString(keys::kUser, "Name", "二胡, a/b=c @home");
    }
    ProfileStore store(StorePath());
    const WindowPlacement placement = ReadWindowPlacement(store);
    EXPECT_EQ(placement.left, 10);
    EXPECT_EQ(placement.top, 20);
    EXPECT_EQ(placement.right, 650);
    EXPECT_EQ(placement.bottom, 450);
    EXPECT_EQ(placement.show, 1);
    EXPECT_EQ(ReadMasterPaneWidth(store), 300);
    EXPECT_EQ(store.GetProfileString(keys::kUser, "Name", ""), "二胡, a/b=c @home");
}

// Width is right minus left and height is bottom minus top, and both must be above 0. From 100 to
// 100 the width is 0, from 100 to 50 it is -50, and 1 by 1 is the smallest rectangle that counts.
TEST(WindowPlacementTest, RectangleWithoutWidthOrHeightIsEmpty) {
    EXPECT_TRUE((WindowPlacement{100, 0, 100, 400, 1}.IsEmpty()));
    EXPECT_TRUE((WindowPlacement{100, 0, 50, 400, 1}.IsEmpty()));
    EXPECT_TRUE((WindowPlacement{0, 50, 400, 50, 1}.IsEmpty()));
    EXPECT_FALSE((WindowPlacement{0, 0, 1, 1, 1}.IsEmpty()));
}

}  // namespace
}  // namespace tonvara
