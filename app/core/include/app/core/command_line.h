#pragma once
// What the player asked for on the command line. Plain data, no side effects.
//
// The short switches work as they always have: "/m" (allow a second instance), "/c", "/j",
// "/e" (Chinese, Japanese, English) are case-sensitive substrings found anywhere in the
// arguments; of several languages, c wins over j and j over e, whatever their order. The values
// of options that take a file or a number are never searched for them, so
// "--analyze /home/me/c.wav" stays English. The window ignores other arguments; the terminal
// modes refuse them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_mode.h"
#include "analysis/analysis_sizes.h"
#include "music/key.h"
#include "music/note_table.h"

namespace tonvara {

enum class RunMode { Gui, Help, Version, Analyze, Listen };

struct CommandLine {
    RunMode mode = RunMode::Gui;
    bool allowSecondInstance = false;                   // "/m"
    std::uint16_t languageOverride = 0xFFFF;            // 4 "/c", 17 "/j", 9 "/e", else 0xFFFF
    std::string analyzePath;                            // --analyze FILE
    double a4 = kDefaultFreqOfA4;                       // --a4 HZ, with --analyze
    std::optional<double> listenSeconds;                // --listen [SECONDS]; none: until stopped
    AnalysisMode analysisMode = AnalysisMode::Classic;  // --precision, with --analyze or --listen
    std::size_t hop = kBlockSamples;  // --hop N, with --analyze --precision: samples per line
    bool report = false;              // --report, with --analyze: the practice figures
    bool notes = false;               // --notes, with --analyze: one line per note
    std::string scorePath;            // --score FILE, with --analyze: scored against a score
    std::string profile;              // --profile NAME|FILE.scl, with --analyze; empty: equal
    // --key NOTE, with --report, --notes or --profile: the key of "1 =", 0 = C .. 11 = B; C for
    // --profile without it; none: the stored key (for --report and --notes)
    std::optional<MusicKey> key;
    // --drone NOTE[:OCTAVE], with --analyze: the note index of the program's drone heard in the
    // file, its note named as a key is and in the drone's octaves (3 when none is given)
    std::optional<int> droneNote;
    std::string inputFile;  // --input-file FILE.wav
    std::string device;     // --device NAME, with --listen; empty: default
    std::string error;      // non-empty when the arguments make no sense
};

// args excludes the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text, one line per switch, ending in a newline.
std::string HelpText();

// "Tonvara <version>".
std::string VersionText();

}  // namespace tonvara
