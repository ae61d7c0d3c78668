/*
 * Turns the argument list into one CommandLine and supplies the help and version texts. The parser
 * works in two stages: a loop takes the arguments from left to right, storing values and noting
 * which options appeared, and then a chain of checks refuses combinations that do not fit and
 * picks the run mode. Arguments that are not options are joined into one text, in which the short
 * switches are looked for after the loop. The first complaint about bad input goes into the error
 * field, which can be set beside any mode, so the mode alone does not tell a caller that the
 * arguments were good.
 */
#include "app/core/command_line.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "app/texts/ui_language.h"
#include "music/drone_note.h"
#include "music/key.h"
#include "music/pitch_class.h"
#include "platform/terminal_text.h"

namespace tonvara {
namespace {

// The whole text has to be one finite number. "440Hz" is refused because from_chars stops at the
// H, an empty text because nothing is read, and "inf" and "nan" by the last test, since from_chars
// accepts them. "-5" passes, so each caller checks its own range. The locale plays no part: the
// decimal sign is a point everywhere.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The same four switches are searched for in the joined text after the loop. One added there but
// not here would be refused as an unexpected argument by the terminal modes.
bool CarriesSwitch(const std::string& arg) {
    for (const char* sw : {"/m", "/c", "/j", "/e"}) {
        if (arg.find(sw) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether the argument after --listen is meant as its duration: a number, or anything that is
// neither another option nor a short switch (so "--listen abc" is refused, not ignored).
bool IsDurationArgument(const std::string& arg) {
    // The number test comes first so that "-5" counts as a duration despite its dash and is
    // refused for not being positive.
    if (ParseNumber(arg)) {
        return true;
    }
    return !arg.starts_with("-") && !CarriesSwitch(arg);
}

// "D", "bB:2", "F#:4": a note named as a key is, in one of the drone's octaves.
std::optional<int> ParseDroneNote(const std::string& text) {
    const std::size_t colon = text.find(':');
    // Without a colon, find returns npos and substr(0, npos) is the whole text, so "D" is a name
    // with the default octave.
    const std::optional<MusicKey> named = KeyFromName(std::string_view(text).substr(0, colon));
    int octave = kDefaultDroneOctave;
    if (colon != std::string::npos) {
        const std::optional<double> number = ParseNumber(text.substr(colon + 1));
        // The octave may be written "3" or "3.0", but not "3.5"; "D:" fails too, as an empty text
        // is no number. The range is checked before the cast to int below, which is only defined
        // for values an int can hold.
        if (!number || *number != std::floor(*number) || *number < kLowestDroneOctave ||
            *number > kHighestDroneOctave) {
            return std::nullopt;
        }
        octave = static_cast<int>(*number);
    }
    if (!named) {
        return std::nullopt;
    }
    return NoteIndexOf(named->Tonic(), octave);
}

// The order of the tests is the precedence, so "/e /j" gives Japanese although /e stands first.
std::uint16_t LanguageSwitch(const std::string& scanned) {
    if (scanned.find("/c") != std::string::npos) {
        return kLanguageCodeChinese;
    }
    if (scanned.find("/j") != std::string::npos) {
        return kLanguageCodeJapanese;
    }
    if (scanned.find("/e") != std::string::npos) {
        return kLanguageCodeEnglish;
    }
    return kNoLanguageOverride;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool analyze = false;
    bool listen = false;
    // These two flags are needed because a4 and hop have defaults: from the value alone, "--a4
    // 440" or "--hop 8192" would look like an option not given and would escape the combination
    // checks.
    bool a4Given = false;
    bool hopGiven = false;
    // The arguments that may carry the short switches, joined as one text.
    std::string scanned;
    // The first argument that is neither an option, an option's value nor a switch.
    std::string stray;

    // Keeps the first message only. Parsing goes on after a failure, and what follows is often
    // just a consequence of it.
    auto fail = [&line](std::string message) {
        if (line.error.empty()) {
            line.error = std::move(message);
        }
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasNext = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--analyze") {
            analyze = true;
            if (!hasNext) {
                fail("--analyze needs a file");
                continue;
            }
            // The next argument is taken as the file whatever it looks like, even if it starts
            // with "--". Stepping over it keeps it out of the text searched for switches.
            line.analyzePath = args[++i];
        } else if (arg == "--a4") {
            const std::optional<double> hz = hasNext ? ParseNumber(args[i + 1]) : std::nullopt;
            if (!hz || *hz <= 0.0) {
                fail("--a4 needs a frequency in Hz, e.g. --a4 442");
                // The index has not moved, so the refused value is read again as an argument of
                // its own. In "--analyze a.wav --a4 abc" the "abc" then also counts as unexpected,
                // but that second message is dropped.
                continue;
            }
            line.a4 = *hz;
            a4Given = true;
            ++i;
        } else if (arg == "--listen") {
            listen = true;
            // The duration is optional.
            if (hasNext && IsDurationArgument(args[i + 1])) {
                // Here the argument is used up even when it is refused, so "--listen abc" does not
                // go on to treat "abc" as a stray.
                const std::optional<double> seconds = ParseNumber(args[++i]);
                if (!seconds || *seconds <= 0.0) {
                    fail("--listen needs a positive number of seconds");
                    continue;
                }
                line.listenSeconds = seconds;
            }
        } else if (arg == "--hop") {
            const std::optional<double> samples = hasNext ? ParseNumber(args[i + 1]) : std::nullopt;
            // The limits are tested before the cast to size_t, which is undefined for a negative
            // or too large double; 1e9 fits even a 32-bit size_t. "1e3" is accepted as 1000,
            // "4096.5" is not.
            if (!samples || *samples < 1.0 || *samples > 1e9 || *samples != std::floor(*samples)) {
                fail("--hop needs a whole number of samples, e.g. --hop 4096");
                continue;
            }
            line.hop = static_cast<std::size_t>(*samples);
            hopGiven = true;
            ++i;
        } else if (arg == "--profile") {
            // An empty value has to be refused here: the checks after the loop take an empty
            // profile to mean that the option was not given. The same holds for --score and
            // --device.
            if (!hasNext || args[i + 1].empty()) {
                fail("--profile needs equal, pythagorean, just or a Scala file (.scl)");
                continue;
            }
            line.profile = args[++i];
        } else if (arg == "--report") {
            line.report = true;
        } else if (arg == "--score") {
            if (!hasNext || args[i + 1].empty()) {
                fail("--score needs a score file (numbered notation or MusicXML)");
                continue;
            }
            line.scorePath = args[++i];
        } else if (arg == "--notes") {
            line.notes = true;
        } else if (arg == "--key") {
            line.key = hasNext ? KeyFromName(args[i + 1]) : std::nullopt;
            if (!line.key) {
                fail("--key needs the note of \"1\", e.g. --key D or --key Bb");
                continue;
            }
            ++i;
        } else if (arg == "--drone") {
            line.droneNote = hasNext ? ParseDroneNote(args[i + 1]) : std::nullopt;
            if (!line.droneNote) {
                fail("--drone needs the drone's note and octave (2 to 5), e.g. --drone D:3");
                continue;
            }
            ++i;
        } else if (arg == "--precision") {
            line.analysisMode = AnalysisMode::Precision;
        } else if (arg == "--device") {
            if (!hasNext || args[i + 1].empty()) {
                fail("--device needs a capture source's name (see pactl list short sources)");
                continue;
            }
            line.device = args[++i];
        } else if (arg == "--input-file") {
            if (!hasNext) {
                fail("--input-file needs a WAV or MP3 file");
                continue;
            }
            line.inputFile = args[++i];
        } else if (arg.starts_with("--")) {
            // Only a double dash makes an unknown option an error in every mode. Something like
            // "-x" falls through to the next branch and matters to the terminal modes alone.
            fail("unknown option " + ForTerminal(arg));
        } else {
            scanned += arg;
            // The space keeps two arguments from forming a switch between them: "/" followed by
            // "c" becomes "/ c ", not "/c".
            scanned += ' ';
            if (stray.empty() && !CarriesSwitch(arg)) {
                stray = arg;
            }
        }
    }

    line.allowSecondInstance = scanned.find("/m") != std::string::npos;
    line.languageOverride = LanguageSwitch(scanned);

    // Only the first branch that matches runs. Help and version come first, so no combination is
    // refused beside them, though an error from the loop stays. A branch that fails leaves the
    // mode at Gui.
    if (help) {
        line.mode = RunMode::Help;
    } else if (version) {
        line.mode = RunMode::Version;
    } else if (analyze && listen) {
        fail("--analyze and --listen cannot be used together");
    } else if (line.analysisMode == AnalysisMode::Precision && !analyze && !listen) {
        fail("--precision goes with --analyze or --listen");
    } else if (hopGiven && (!analyze || line.analysisMode != AnalysisMode::Precision)) {
        fail("--hop goes with --analyze and --precision");
    } else if (!line.profile.empty() && !analyze) {
        fail("--profile goes with --analyze");
    } else if (line.report && (!analyze || hopGiven)) {
        fail("--report goes with --analyze, without --hop");
    } else if (line.notes && (!analyze || hopGiven || line.report)) {
        // Each of --report, --notes and --score excludes only those tested before it, which is
        // enough to cover every pair. "--analyze a.wav --score s.xml --notes" passes this check
        // and is refused by the next.
        fail("--notes goes with --analyze, without --hop or --report");
    } else if (!line.scorePath.empty() && (!analyze || hopGiven || line.report || line.notes)) {
        fail("--score goes with --analyze, without --hop, --report or --notes");
    } else if (!line.scorePath.empty() && line.key) {
        fail(
            "--score takes the key the score names; --key goes with --report, --notes or "
            "--profile");
    } else if (line.key && !line.report && !line.notes && line.profile.empty()) {
        // There is no need to test for --analyze: any of the three options without it has already
        // been refused above.
        fail("--key goes with --report, --notes or --profile");
    } else if (line.droneNote && !analyze) {
        fail("--drone goes with --analyze");
    } else if (!line.device.empty() && !listen) {
        fail("--device works only with --listen");
    } else if (analyze) {
        line.mode = RunMode::Analyze;
        // A profile's table is in C unless a key is named; a report's and the notes' key is
        // the window's.
        if (!line.key && !line.profile.empty() && !line.report && !line.notes) {
            // The default is set only after the checks, because they read a filled key as a given
            // --key; set earlier, it would get "--score s.xml --profile just" refused.
            line.key = kKeyC;
        }
    } else if (listen) {
        line.mode = RunMode::Listen;
    } else if (a4Given) {
        fail("--a4 goes with --analyze or --listen; the window keeps its own A4");
    }
    // The window looks for its switches anywhere and ignores the rest, as it always has; the
    // terminal modes take nothing they would not use.
    if ((line.mode == RunMode::Analyze || line.mode == RunMode::Listen) && !stray.empty()) {
        // For example, "--analyze a.wav 442" with --a4 forgotten is refused instead of being
        // measured against 440.
        fail("unexpected argument " + ForTerminal(stray));
    }
    return line;
}

// The defaults and limits in this text (440, 8192, octaves 2 to 5) are typed in, not taken from
// the constants, so both have to change together. A literal that does not end in \n continues on
// the same printed line.
std::string HelpText() {
    return "Usage: tonvara [switches] [options]\n"
           "A tuner and practice companion for erhu and zhonghu.\n"
           "\n"
           "Switches (case-sensitive, anywhere in the arguments):\n"
           "  /m                      allow a second instance\n"
           "  /c                      Chinese texts\n"
           "  /j                      Japanese texts\n"
           "  /e                      English texts (of several, /c wins over /j, /j over /e)\n"
           "\n"
           "Options:\n"
           "  -h, --help              show this text and exit\n"
           "  --version               show the version and exit\n"
           "  --analyze FILE [--a4 HZ]\n"
           "                          print the pitch of a WAV or MP3 recording, without a "
           "window;\n"
           "                          --a4 sets the reference A4 (default 440)\n"
           "  --report                with --analyze: the practice figures of the recording, one\n"
           "                          line per degree and octave (degree, octave, count, seconds,\n"
           "                          mean_cents, sd_cents) of its steady notes\n"
           "  --notes                 with --analyze: the notes of the recording, one line per\n"
           "                          note (onset, end, degree, octave, cents, sd_cents,\n"
           "                          vibrato_hz, vibrato_cents, kind: note, glide or short)\n"
           "  --key NOTE              with --report, --notes or --profile: the tonic of \"1 =\"\n"
           "                          (C, #C, bD, D, ... B); by default the key the window keeps\n"
           "                          with --report or --notes, C with --profile alone\n"
           "  --score FILE            with --analyze: the recording played against the score\n"
           "                          FILE (numbered notation or MusicXML), one line per note\n"
           "                          (index, bar, degree, octave, onset, cents, verdict), then\n"
           "                          one per extra note; ok within 10 cents\n"
           "  --listen [SECONDS]      terminal tuner: print the pitch heard by the microphone,\n"
           "                          for SECONDS or until interrupted\n"
           "  --precision             with --analyze or --listen: the precision analysis, which\n"
           "                          prints no note (0.000 -1 -) for silence and noise, and\n"
           "                          the vibrato's rate and width in two more columns\n"
           "  --hop N                 with --analyze --precision: one line per N samples, each\n"
           "                          for the 8192 samples from its time (default 8192)\n"
           "  --profile NAME          with --analyze: cents against the intonation profile NAME\n"
           "                          (equal, pythagorean, just, or a Scala file NAME.scl)\n"
           "                          instead of equal temperament\n"
           "  --drone NOTE[:OCTAVE]   with --analyze: the file holds the drone on NOTE (as --key\n"
           "                          names it) in OCTAVE (2 to 5, default 3), which the analysis\n"
           "                          takes out as the window does; \"1\" and \"5\" of --key "
           "sound\n"
           "                          as the window's drone under --profile\n"
           "  --device NAME           with --listen: listen to the capture source NAME instead\n"
           "                          of the default one\n"
           "  --input-file FILE       take the sound from a WAV or MP3 file instead of the "
           "microphone\n";
}

// Starting from a std::string makes + join the parts, which it cannot do for two plain literals.
// Unlike the help text, the result has no newline at its end.
std::string VersionText() {
    return std::string("Tonvara ") + TONVARA_VERSION;
}

}  // namespace tonvara
