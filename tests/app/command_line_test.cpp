/*
 * Pins down how an argument list becomes a CommandLine: run mode, switches, option values,
 * defaults, and an error text that stays empty when the arguments make sense. An option starting
 * with -- may take the next argument as its value, which is then left out of the substring search
 * for /m, /c, /j and /e. Tables of good input compare the parsed fields, while the table of bad
 * input asks only that some error is set. Key names, the help text and the version text are
 * checked here too.
 */
#include "app/core/command_line.h"
#include "music/key.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace tonvara {
namespace {

// The language switches are tried in a fixed order, c, j, e, whatever order they are typed in, so
// /j /c gives 4 and /e/j gives 17. Text that matches no switch, like /C, is not an error here.
TEST(CommandLineTest, ShortSwitchesAreCaseSensitiveSubstringsFirstOfCJEWins) {
    struct Case {
        std::vector<std::string> args;
        // 0xFFFF when no language switch was found.
        std::uint16_t language;
        bool second;
    };
    const Case cases[] = {
        {{}, 0xFFFF, false},         {{"/j", "/c"}, 4, false},  // c is tested first
        {{"/e/j"}, 17, false},                                  // j before e
        {{"/e"}, 9, false},          {{"/C", "/J", "/M"}, 0xFFFF, false},
        {{"x/my", "/jx"}, 17, true},  // found anywhere, inside other text too
        {{"/m"}, 0xFFFF, true},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(line.languageOverride, c.language) << joined;
        EXPECT_EQ(line.allowSecondInstance, c.second) << joined;
        EXPECT_EQ(line.mode, RunMode::Gui) << joined;
        EXPECT_TRUE(line.error.empty()) << joined;
    }
}

TEST(CommandLineTest, OptionValuesAreNotScannedForSwitches) {
    // The path holds /c, and c would win over the real /j. The 17 below therefore shows both that
    // the value was skipped and that the argument after the last value was still searched.
    const CommandLine line =
        ParseCommandLine({"--analyze", "/home/me/c.wav", "--a4", "442.5", "/j"});
    EXPECT_EQ(line.mode, RunMode::Analyze);
    EXPECT_EQ(line.analyzePath, "/home/me/c.wav");
    EXPECT_DOUBLE_EQ(line.a4, 442.5);
    EXPECT_EQ(line.languageOverride, 17);

    // This path holds /m, /c and /e, so searching it would set both a second instance and a
    // language.
    const CommandLine input = ParseCommandLine({"--input-file", "/tmp/m/c/e.wav"});
    EXPECT_EQ(input.mode, RunMode::Gui);
    EXPECT_EQ(input.inputFile, "/tmp/m/c/e.wav");
    EXPECT_FALSE(input.allowSecondInstance);
    EXPECT_EQ(input.languageOverride, 0xFFFF);
}

TEST(CommandLineTest, ModesAndListenDuration) {
    // Version given before --listen and help given after --analyze both win over the working mode.
    EXPECT_EQ(ParseCommandLine({"--version", "--listen"}).mode, RunMode::Version);
    EXPECT_EQ(ParseCommandLine({"--analyze", "x.wav", "--help"}).mode, RunMode::Help);

    // The duration is optional: /e is not taken for one but stays a switch, and listenSeconds is
    // left empty.
    const CommandLine forever = ParseCommandLine({"--listen", "/e"});
    EXPECT_EQ(forever.mode, RunMode::Listen);
    EXPECT_FALSE(forever.listenSeconds.has_value());
    EXPECT_EQ(forever.languageOverride, 9);

    const CommandLine timed = ParseCommandLine({"--listen", "2.5"});
    ASSERT_TRUE(timed.listenSeconds.has_value());
    EXPECT_DOUBLE_EQ(*timed.listenSeconds, 2.5);
    EXPECT_DOUBLE_EQ(ParseCommandLine({"--analyze", "x.wav"}).a4, 440.0);

    EXPECT_EQ(ParseCommandLine({"--listen"}).analysisMode, AnalysisMode::Classic);
    // --precision counts on either side of the mode option; given alone it is an error, as
    // NonsenseIsReported checks.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--listen", "--precision"}, {"--precision", "--analyze", "x.wav"}}) {
        const CommandLine precise = ParseCommandLine(args);
        EXPECT_TRUE(precise.error.empty()) << precise.error;
        EXPECT_EQ(precise.analysisMode, AnalysisMode::Precision);
    }
    // The name is never searched for switches.
    const CommandLine named =
        ParseCommandLine({"--device", "alsa_input.usb-/c/m", "--listen", "3"});
    EXPECT_EQ(named.mode, RunMode::Listen);
    EXPECT_EQ(named.device, "alsa_input.usb-/c/m");
    EXPECT_EQ(named.languageOverride, 0xFFFF);
    EXPECT_FALSE(named.allowSecondInstance);

    // Longer than the clock can count to in nanoseconds: still a duration, not an error.
    const CommandLine ages = ParseCommandLine({"--listen", "1e10"});
    // 1e10 seconds are 1e19 nanoseconds, past the 9.22e18 or so that a signed 64-bit count can
    // hold. The parser keeps the value in seconds, so code that turns it into such a count has to
    // limit it first.
    EXPECT_TRUE(ages.error.empty());
    EXPECT_DOUBLE_EQ(ages.listenSeconds.value_or(0.0), 1e10);

    EXPECT_EQ(ParseCommandLine({"--analyze", "x.wav", "--precision"}).hop, 8192u);
    const CommandLine hopped =
        ParseCommandLine({"--analyze", "x.wav", "--precision", "--hop", "2048"});
    EXPECT_TRUE(hopped.error.empty()) << hopped.error;
    EXPECT_EQ(hopped.hop, 2048u);

    const CommandLine tuned = ParseCommandLine({"--listen", "--a4", "442"});
    EXPECT_TRUE(tuned.error.empty()) << tuned.error;
    EXPECT_EQ(tuned.mode, RunMode::Listen);
    EXPECT_FALSE(tuned.listenSeconds.has_value());
    EXPECT_DOUBLE_EQ(tuned.a4, 442.0);
}

TEST(CommandLineTest, ReportWithAKey) {
    // A report without --key leaves the key empty instead of setting C, so the two cases can be
    // told apart later.
    const CommandLine plain = ParseCommandLine({"--analyze", "x.wav", "--report"});
    EXPECT_TRUE(plain.error.empty()) << plain.error;
    EXPECT_EQ(plain.mode, RunMode::Analyze);
    EXPECT_TRUE(plain.report);
    EXPECT_FALSE(plain.key);
    const CommandLine keyed =
        ParseCommandLine({"--analyze", "x.wav", "--report", "--key", "bB", "--a4", "442"});
    EXPECT_TRUE(keyed.error.empty()) << keyed.error;
    EXPECT_EQ(keyed.key, MusicKey(10));
    EXPECT_EQ(keyed.a4, 442.0);
    // A key is its distance in semitones above C, 0 to 11. Letter case does not matter and the
    // accidental may stand on either side, so a leading b is a flat only when a letter follows: b
    // is 11, bB is 10, bD is 1. The ends wrap round: Cb goes one below 0 to 11, and B# goes one
    // above 11 to 0.
    const std::pair<const char*, int> names[] = {
        {"C", 0},  {"c", 0},  {"#C", 1}, {"C#", 1}, {"bD", 1},  {"Db", 1},  {"D", 2},   {"Eb", 3},
        {"F#", 6}, {"bG", 6}, {"b", 11}, {"B", 11}, {"Bb", 10}, {"bB", 10}, {"Cb", 11}, {"B#", 0}};
    for (const auto& [name, key] : names) {
        EXPECT_EQ(KeyFromName(name), MusicKey(key)) << name;
    }
    // With --notes, a profile given without a key leaves the key empty; the same profile without
    // --notes gets C, as ProfileAndKeyGoWithAnalyze checks.
    const CommandLine notes =
        ParseCommandLine({"--analyze", "x.wav", "--notes", "--key", "G", "--profile", "just"});
    EXPECT_TRUE(notes.error.empty()) << notes.error;
    EXPECT_TRUE(notes.notes);
    EXPECT_EQ(notes.key, MusicKey(7));
    // Without a key, the window's, as for a report.
    EXPECT_FALSE(ParseCommandLine({"--analyze", "x.wav", "--notes", "--profile", "just"}).key);
}

// A score accepts a profile and an A4 beside it but not --key, which NonsenseIsReported expects to
// be refused. The score path and the profile are kept as typed.
TEST(CommandLineTest, AScoreWithItsProfileAndA4) {
    const CommandLine line =
        ParseCommandLine({"--analyze", "take.wav", "--score", "jasmine.musicxml", "--profile",
                          "just", "--a4", "442"});
    EXPECT_TRUE(line.error.empty()) << line.error;
    EXPECT_EQ(line.mode, RunMode::Analyze);
    EXPECT_EQ(line.scorePath, "jasmine.musicxml");
    EXPECT_EQ(line.profile, "just");
    EXPECT_EQ(line.a4, 442.0);
}

// The rows cover missing or empty values, malformed or out-of-range ones, stray arguments, options
// without the one they depend on, and options that exclude each other. For example, --hop needs
// both --analyze and --precision and cannot join --report, --notes or --score; --device needs
// --listen; --key needs a profile, a report or notes beside --analyze.
TEST(CommandLineTest, NonsenseIsReported) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--analyze"},
             {"--analyze", "x.wav", "--a4"},
             {"--analyze", "x.wav", "--a4", "loud"},
             {"--analyze", "x.wav", "--a4", "-440"},
             {"--listen", "-1"},
             {"--listen", "0"},
             {"--listen", "abc"},
             {"--listen", "inf"},
             {"--listen", "5", "extra"},
             {"--analyze", "x.wav", "extra"},
             {"--a4", "442"},
             {"--input-file"},
             {"--analyze", "x.wav", "--listen"},
             {"--precision"},
             {"--listen", "--device"},
             {"--listen", "--device", ""},
             {"--device", "vmic"},
             {"--frobnicate"},
             {"--analyze", "x.wav", "--hop", "4096"},
             {"--listen", "--precision", "--hop", "4096"},
             {"--analyze", "x.wav", "--precision", "--hop"},
             {"--analyze", "x.wav", "--precision", "--hop", "0"},
             {"--analyze", "x.wav", "--precision", "--hop", "-5"},
             {"--analyze", "x.wav", "--precision", "--hop", "10.5"},
             {"--analyze", "x.wav", "--precision", "--hop", "nan"},
             {"--analyze", "x.wav", "--profile"},
             {"--analyze", "x.wav", "--profile", ""},
             {"--listen", "--profile", "just"},
             {"--analyze", "x.wav", "--key", "D"},
             {"--analyze", "x.wav", "--profile", "just", "--key"},
             {"--analyze", "x.wav", "--profile", "just", "--key", "H"},
             {"--analyze", "x.wav", "--profile", "just", "--key", "D#b"},
             {"--report"},
             {"--listen", "--report"},
             {"--analyze", "x.wav", "--precision", "--hop", "4096", "--report"},
             {"--analyze", "x.wav", "--report", "--key"},
             {"--analyze", "x.wav", "--report", "--key", "H"},
             {"--analyze", "x.wav", "--report", "--key", "1"},
             {"--analyze", "x.wav", "--report", "--key", "D##"},
             {"--analyze", "x.wav", "--score"},
             {"--analyze", "x.wav", "--score", ""},
             {"--listen", "--score", "piece.jianpu"},
             {"--score", "piece.jianpu"},
             {"--analyze", "x.wav", "--score", "piece.jianpu", "--report"},
             {"--analyze", "x.wav", "--precision", "--hop", "4096", "--score", "p.jianpu"},
             {"--analyze", "x.wav", "--score", "piece.jianpu", "--key", "D"},
             {"--notes"},
             {"--listen", "--notes"},
             {"--analyze", "x.wav", "--notes", "--report"},
             {"--analyze", "x.wav", "--precision", "--hop", "2048", "--notes"},
             {"--analyze", "x.wav", "--drone"},
             {"--analyze", "x.wav", "--drone", "H"},
             {"--analyze", "x.wav", "--drone", "D:1"},
             {"--analyze", "x.wav", "--drone", "D:6"},
             {"--analyze", "x.wav", "--drone", "D:3.5"},
             {"--analyze", "x.wav", "--drone", "D:"},
             {"--listen", "--drone", "D"},
         }) {
        // Only the presence of an error is checked, so a row that broke two rules would pass on
        // either one. Each row needs at least one argument because front() is read for the
        // message.
        EXPECT_FALSE(ParseCommandLine(args).error.empty()) << args.front() << " " << args.size();
    }
}

TEST(CommandLineTest, ProfileAndKeyGoWithAnalyze) {
    const CommandLine plain = ParseCommandLine({"--analyze", "x.wav"});
    EXPECT_EQ(plain.profile, "");
    EXPECT_FALSE(plain.key);
    const struct {
        std::vector<std::string> args;
        std::string profile;
        MusicKey key;
    } cases[] = {
        {{"--analyze", "x.wav", "--profile", "just", "--key", "D"}, "just", MusicKey(2)},
        {{"--key", "F#", "--profile", "pythagorean", "--analyze", "x.wav"},
         "pythagorean",
         MusicKey(6)},
        {{"--analyze", "x.wav", "--profile", "/home/c/j.scl", "--key", "bB"},
         "/home/c/j.scl",
         MusicKey(10)},
        {{"--analyze", "x.wav", "--profile", "equal", "--key", "e"}, "equal", MusicKey(4)},
        {{"--analyze", "x.wav", "--profile", "just"}, "just", MusicKey(0)},
    };
    // The options may come before or after --analyze, and a profile given without a key gets key
    // 0, which is C.
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.error, "") << c.profile;
        EXPECT_EQ(line.mode, RunMode::Analyze);
        EXPECT_EQ(line.profile, c.profile);
        EXPECT_EQ(line.key, c.key) << c.profile;
        // A path's "/c" is the profile's, not the Chinese switch.
        EXPECT_EQ(line.languageOverride, 0xFFFF);
    }
}

// The note number is 12 * octave - 9 plus the name's semitones above C: D:4 is 48 - 9 + 2 = 41,
// bB:2 is 24 - 9 + 10 = 25 and F#:5 is 60 - 9 + 6 = 57. Octaves run from 2 to 5;
// NonsenseIsReported expects D:1 and D:6 to be refused.
TEST(CommandLineTest, DroneIsANoteInTheDronesOctaves) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"--analyze", "x.wav", "--drone", "D:4"}, 41},
        {{"--analyze", "x.wav", "--drone", "D"}, 29},  // the drone's own octave, 3
        {{"--drone", "bB:2", "--analyze", "x.wav", "--precision"}, 25},
        {{"--analyze", "x.wav", "--report", "--drone", "F#:5"}, 57},
    };
    for (const auto& [args, note] : cases) {
        const CommandLine line = ParseCommandLine(args);
        EXPECT_EQ(line.error, "") << args.back();
        EXPECT_EQ(line.droneNote, note) << args.back();
    }
    EXPECT_FALSE(ParseCommandLine({"--analyze", "x.wav"}).droneNote);
}

TEST(CommandLineTest, HelpListsEverySwitch) {
    const std::string help = HelpText();
    for (const char* name : {"/m", "/c", "/j", "/e", "--help", "--version", "--analyze", "--a4",
                             "--precision", "--hop", "--profile", "--report", "--notes", "--key",
                             "--drone", "--listen", "--device", "--input-file"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
    // Each entry once: a second entry for one option leaves a reader guessing which holds.
    std::istringstream lines(help);
    std::set<std::string> entries;
    for (std::string line; std::getline(lines, line);) {
        // An entry line has two spaces and then - or /. The length is tested first because line[2]
        // is read after it.
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || (line[2] != '-' && line[2] != '/'))
            continue;
        // The name runs to the first space or comma: a line starting "  /m," has its comma at 4,
        // and 4 - 2 = 2 characters give /m. With neither present, find_first_of returns npos and
        // substr takes the rest of the line.
        const std::string entry = line.substr(2, line.find_first_of(" ,", 2) - 2);
        EXPECT_TRUE(entries.insert(entry).second) << entry << " is listed twice";
    }
    EXPECT_EQ(VersionText(), std::string("Tonvara ") + TONVARA_VERSION);
}

}  // namespace
}  // namespace tonvara
