// The player's setup: each change told once, naming its field, to every follower, and only
// when something changed; the degree reference and the note table it hands out; followers that
// come and go, or change the setup again, while a change is being told.
#include "setup/player_setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tonvara {
namespace {

struct Change {
    const char* what;
    SetupField field;
    std::function<void(PlayerSetup&)> make;
};

// One change of each field away from the defaults.
std::vector<Change> EachKindOfChange() {
    return {
        {"A4", SetupField::A4, [](PlayerSetup& s) { s.SetFreqOfA4(442.5); }},
        {"key", SetupField::Key, [](PlayerSetup& s) { s.SetKey(kKeyD); }},
        {"profile", SetupField::Profile,
         [](PlayerSetup& s) { s.SetProfile(IntonationProfile::Pythagorean()); }},
        {"tuning", SetupField::Tuning, [](PlayerSetup& s) { s.SetTuning(kZhonghuTuning); }},
        {"mode", SetupField::Mode, [](PlayerSetup& s) { s.SetMode(AnalysisMode::Precision); }},
        {"drone", SetupField::Drone,
         [](PlayerSetup& s) {
             s.SetDrone({DroneSource::OuterString, 4, 70});
         }},
    };
}

TEST(PlayerSetup, EachChangeReachesEveryFollowerOnceNamingWhatChanged) {
    for (const Change& change : EachKindOfChange()) {
        SCOPED_TRACE(change.what);
        PlayerSetup setup;
        std::vector<std::vector<SetupField>> heard(3);
        std::vector<SetupSubscription> subscriptions;
        for (auto& log : heard) {
            subscriptions.push_back(
                setup.Subscribe([&log](SetupField field) { log.push_back(field); }));
        }
        change.make(setup);
        change.make(setup);  // the same value again changes nothing, and nothing is told
        for (const auto& log : heard) {
            EXPECT_EQ(log, std::vector<SetupField>{change.field});
        }
    }
}

TEST(PlayerSetup, TheDegreeReferenceIsTheSetupsA4KeyAndProfile) {
    PlayerSetup setup({.freqOfA4 = 441.0, .key = kKeyD, .profile = IntonationProfile::Just()});
    EXPECT_EQ(setup.Degrees(), DegreeReference(441.0, kKeyD, IntonationProfile::Just()));
    const std::shared_ptr<const NoteTable> before = setup.Reference().CurrentTable();
    setup.SetFreqOfA4(443.0);
    EXPECT_EQ(before->FreqOfA4(), 441.0) << "a holder keeps the table it took";
    EXPECT_EQ(setup.Reference().CurrentTable()->FreqOfA4(), 443.0);
    setup.SetKey(MusicKey(7));
    setup.SetProfile({});
    EXPECT_EQ(setup.Degrees(), DegreeReference(443.0, MusicKey(7)));
    // Just #F4 under "1 = D" is 13.69 cents below its equal-tempered pitch; in G it is the 7,
    // and equal temperament measures it from the table.
    const double fSharp = setup.Reference().Table().NoteFrequency(45);
    EXPECT_NEAR(setup.Degrees().CentsFromNoteReference(fSharp, 45), 0.0, 1e-9);
}

TEST(PlayerSetup, ValuesOutOfRangeAreBroughtIntoIt) {
    PlayerSetup setup({.freqOfA4 = 500.0, .key = MusicKey(14), .tuning = -30});
    EXPECT_EQ(setup.FreqOfA4(), kHighestFreqOfA4);
    EXPECT_EQ(setup.Key(), MusicKey(11));
    EXPECT_EQ(setup.Tuning(), kLowestOpenStringOffset);
    std::vector<SetupField> heard;
    const SetupSubscription follow =
        setup.Subscribe([&heard](SetupField field) { heard.push_back(field); });
    setup.SetFreqOfA4(1000.0);  // already the highest: nothing changes
    setup.SetKey(MusicKey(-3));
    setup.SetTuning(99);
    EXPECT_EQ(setup.Key(), kKeyC);
    EXPECT_EQ(setup.Tuning(), kHighestOpenStringOffset);
    EXPECT_EQ(heard, (std::vector<SetupField>{SetupField::Key, SetupField::Tuning}));
}

// The one key rule for every reader: a key outside 0..11 is the nearest key, as a stored one is
// read, whether the graph, the panel or scale training measures with it.
TEST(DegreeReference, AKeyOutOfRangeIsTheNearestKey) {
    const IntonationProfile just = IntonationProfile::Just();
    EXPECT_EQ(DegreeReference(440.0, MusicKey(14), just),
              DegreeReference(440.0, MusicKey(11), just));
    EXPECT_EQ(DegreeReference(440.0, MusicKey(-2), just), DegreeReference(440.0, kKeyC, just));
    EXPECT_EQ(DegreeReference(440.0, kKeyD, just).InKey(MusicKey(15)).Key(), MusicKey(11));
    // G4 is the flat 6 of B (13.69 cents sharp in just intonation), not the 5 of D (equal).
    EXPECT_NEAR(DegreeReference(440.0, MusicKey(14), just).NoteOffsetCents(46), 13.69, 0.01);
}

TEST(PlayerSetup, FollowersMayComeGoAndChangeTheSetupWhileAChangeIsTold) {
    PlayerSetup setup;
    std::vector<const char*> heard;
    SetupSubscription first;
    SetupSubscription late;
    SetupSubscription second;
    first = setup.Subscribe([&](SetupField field) {
        heard.push_back("first");
        if (field == SetupField::Key) {
            first.Cancel();  // hears no more, from the next change on
            late = setup.Subscribe([&](SetupField) { heard.push_back("late"); });
            setup.SetTuning(3);  // told once the key has been told to everyone
        }
    });
    second = setup.Subscribe([&](SetupField field) {
        heard.push_back(field == SetupField::Key ? "second key" : "second tuning");
    });
    setup.SetKey(kKeyD);
    EXPECT_EQ(heard, (std::vector<const char*>{"first", "second key", "second tuning", "late"}));
    EXPECT_EQ(setup.Tuning(), 3);
}

// A string mode sets "1 =" (told as the key), and the mode the setup gives is always the one its
// key and tuning make: a new tuning keeps the key and tells the mode it now makes.
TEST(PlayerSetup, TheStringModeAndTheKeyAlwaysAgree) {
    PlayerSetup setup;
    std::vector<SetupField> heard;
    const SetupSubscription follow =
        setup.Subscribe([&heard](SetupField field) { heard.push_back(field); });
    EXPECT_EQ(setup.OpenStringMode(), StringMode::TwoSix);  // D is the 2 of C
    setup.SetStringMode(StringMode::FiveTwo);
    EXPECT_EQ(setup.Key(), MusicKey(7));
    EXPECT_EQ(heard, std::vector<SetupField>{SetupField::Key});
    setup.SetTuning(kZhonghuTuning);
    EXPECT_EQ(setup.Key(), MusicKey(7));
    EXPECT_EQ(setup.OpenStringMode(), StringMode::OneFive);
    setup.SetStringMode(StringMode::ThreeSeven);
    EXPECT_EQ(setup.Key(), MusicKey(3));  // "1 = bE" on the zhonghu
    setup.SetKey(MusicKey(1));
    EXPECT_EQ(setup.OpenStringMode(), std::nullopt);
    EXPECT_EQ(heard, (std::vector<SetupField>{SetupField::Key, SetupField::Tuning, SetupField::Key,
                                              SetupField::Key}));
}
}  // namespace
}  // namespace tonvara
