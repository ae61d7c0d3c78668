// How well the note model finds and measures the notes of melodies whose notes are known: many
// generated melodies with same-pitch repeats after bow changes, legato finger changes, slides and
// vibrato, analysed as --notes analyses a file. Prints the share of notes found with their onset
// within 50 ms, the phantom notes (and those inside a vibrato), the share of repeats split and the
// mean cents error.
//
//   note_evaluation [--melodies N] [--generated N] [--seed S] [--verbose] [--only MELODY SECONDS]
//                   [--fluidsynth [--renders FOLDER] [--font SF2] [--readings]]
// (--fluidsynth renders as many tunes again by fluidsynth, from FluidR3 or the sound font SF2,
// kept in FOLDER, by default /tmp/tonvara-note-renders/<the font's name>, and taken from there
// when run again. The notes whose sample drifts by itself are counted among all notes, and
// apart. --readings also counts the windows read an octave, a twelfth or two octaves below every
// note they hold.)
// (--generated N measures only the first N generated melodies, the renders staying the same.)
// (--only prints the contour and readings of one melody about a moment, and its notes.)

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "music/key.h"
#include "music/note_table.h"
#include "note_renders.h"
#include "notes/take_notes.h"
#include "tests/support/test_signals.h"

namespace {

using namespace tonvara;
using test::KnownNote;

// In seconds, either side of the true onset. Score applies it after a detected note has been
// paired with a known one, so it decides between found and missed, not which note is chosen.
constexpr double kOnsetWithin = 0.05;

// Running totals over a set of melodies: Score adds to them and Print turns them into shares.
// Known notes are the base for found, and detected notes are the base for phantoms, so the two
// shares need not add up to 100 %.
struct Figures {
    int known = 0, found = 0, detected = 0, phantoms = 0, phantomsInVibrato = 0;
    // Known notes whose sample drifts faster than a steady note's limit (the render's own
    // pitch), and how many of them were found: counted in known and found too.
    int drifting = 0, driftingFound = 0;
    int repeats = 0, repeatsSplit = 0;
    // Sum of absolute errors in cents over the found notes, with measured as its divisor. Missed
    // notes add nothing, so the mean says nothing about them.
    double centsError = 0.0;
    int measured = 0;
    // Detected notes of a kind other than Note. They can neither match a known note nor count as
    // phantoms.
    int shortOrGlide = 0;
};

// Adds one melody to the figures in two passes. The first pairs each known note, in list order,
// with at most one detected note and counts it as found or missed; the second goes through the
// detected notes and counts those left unpaired as phantoms. The a4 given must be the reference
// the notes were detected with, because pairing compares note indices.
void Score(const std::vector<KnownNote>& known, const std::vector<PlayedNote>& notes, double a4,
           Figures& figures, bool verbose, const char* name) {
    std::vector<bool> matched(notes.size(), false);
    for (std::size_t ki = 0; ki < known.size(); ++ki) {
        const KnownNote& k = known[ki];
        const KnownNote* before = ki > 0 ? &known[ki - 1] : nullptr;
        const NoteTable table(a4);
        const int index = table.FrequencyToNoteIndex(k.hz);
        figures.drifting += k.drifting ? 1 : 0;
        ++figures.known;
        figures.repeats += k.repeat ? 1 : 0;
        // The note of its pitch that overlaps it most and no earlier note took.
        std::optional<std::size_t> best;
        double bestOverlap = 0.0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // The index must be equal, so a note detected a semitone off leaves the known note
            // missed and normally becomes a phantom as well.
            if (notes[i].kind != NoteKind::Note || matched[i] || notes[i].note != index)
                continue;
            // Negative when the two notes lie apart. As bestOverlap starts at 0 and the comparison
            // is strict, a pair must really overlap, and of two equal overlaps the earlier in the
            // list stays.
            const double overlap = std::min(notes[i].endSeconds, k.endSeconds) -
                                   std::max(notes[i].onsetSeconds, k.onsetSeconds);
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                best = i;
            }
        }
        // Taken before the onset is tested, so a note that began too early or late makes its known
        // note missed but is not also counted as a phantom, and no later known note can claim it.
        if (best)
            matched[*best] = true;
        // For a known note at 1.00-1.50 s and detected ones at 0.98-1.20 and 1.22-1.50, the
        // overlaps are 0.20 and 0.28. The second is taken, begins 0.22 s late and is dropped here,
        // so the note is missed although the first began within 50 ms.
        if (best && std::abs(notes[*best].onsetSeconds - k.onsetSeconds) > kOnsetWithin)
            best.reset();
        if (!best) {
            // How far off the note of its pitch nearest it began.
            std::optional<std::size_t> near;
            // For the verbose report. Unlike the pairing, this search also accepts other kinds and
            // notes already taken, so the printed kind can show why the pairing passed a note
            // over.
            for (std::size_t i = 0; i < notes.size(); ++i) {
                if (notes[i].note == index && notes[i].endSeconds > k.onsetSeconds &&
                    notes[i].onsetSeconds < k.endSeconds &&
                    (!near || std::abs(notes[i].onsetSeconds - k.onsetSeconds) <
                                  std::abs(notes[*near].onsetSeconds - k.onsetSeconds)))
                    near = i;
            }
            // The first that applies wins: a repeat played legato is reported as legato, and a
            // legato slide as a slide.
            const char* how = k.slideSeconds > 0.0 ? "slide"
                              : k.legato           ? "legato"
                              : k.repeat           ? "repeat"
                                                   : "bow/silence";
            // The interval is in semitones from the known note before, positive upwards: 293.66 Hz
            // to 440 Hz gives +7.0. The first note of a melody has none and prints 0.
            if (verbose && near)
                std::printf("%s off %s%s%s %+.0f ms (%s) interval %+.1f prev vib %.0f at %.3f\n",
                            name, how, k.vibratoHz > 0 ? "+vib" : "", k.drifting ? "+drift" : "",
                            1000.0 * (notes[*near].onsetSeconds - k.onsetSeconds),
                            std::string(NoteKindName(notes[*near].kind)).c_str(),
                            before ? 12.0 * std::log2(k.hz / before->hz) : 0.0,
                            before ? before->vibratoCents : 0.0, k.onsetSeconds);
            else if (verbose)
                std::printf("%s off %s%s%s none\n", name, how, k.vibratoHz > 0 ? "+vib" : "",
                            k.drifting ? "+drift" : "");
            if (verbose) {
                std::printf(
                    "%s missed %.3f-%.3f %.2f Hz slide %.2f vib %.1f/%.0f%s after %.2f Hz "
                    "vib %.0f ending %.3f",
                    name, k.onsetSeconds, k.endSeconds, k.hz, k.slideSeconds, k.vibratoHz,
                    k.vibratoCents, k.repeat ? " (repeat)" : "", before ? before->hz : 0.0,
                    before ? before->vibratoCents : 0.0, before ? before->endSeconds : 0.0);
                // Lists what was detected around the missed note, from 0.3 s before its onset up
                // to its end, whatever the kind or pitch.
                for (const PlayedNote& n : notes) {
                    if (n.endSeconds > k.onsetSeconds - 0.3 && n.onsetSeconds < k.endSeconds)
                        std::printf("  [%s %.3f-%.3f n%d %.1f in %.2f]",
                                    std::string(NoteKindName(n.kind)).c_str(), n.onsetSeconds,
                                    n.endSeconds, n.note, n.cents, n.slideIn.seconds);
                }
                std::printf("\n");
            }
            continue;
        }
        ++figures.found;
        figures.driftingFound += k.drifting ? 1 : 0;
        figures.repeatsSplit += k.repeat ? 1 : 0;
        // The known pitch's own distance from its table note, since it need not lie exactly on it.
        // With A4 at 440, a known 442 Hz is +7.9 cents, so a detected +8.9 is an error of +1.0.
        const double truth = CentsBetween(k.hz, table.NoteFrequency(index));
        const double error = notes[*best].cents - truth;
        figures.centsError += std::abs(error);
        ++figures.measured;
        // The 2 cents only choose what is printed; smaller errors are already in the sum.
        if (verbose && std::abs(error) > 2.0)
            std::printf("%s cents %.3f %.2f Hz: %.2f for %.2f (vib %.1f Hz %.0f c)\n", name,
                        k.onsetSeconds, k.hz, notes[*best].cents, truth, k.vibratoHz,
                        k.vibratoCents);
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (notes[i].kind != NoteKind::Note) {
            ++figures.shortOrGlide;
            continue;
        }
        ++figures.detected;
        // Paired notes are skipped even if their onset was too far off, because the first pass
        // marked them before testing it.
        if (matched[i])
            continue;
        ++figures.phantoms;
        bool inVibrato = false;
        // The phantom's onset must lie strictly inside a known note that has vibrato; the pitches
        // are not compared.
        for (const KnownNote& k : known)
            inVibrato = inVibrato || (k.vibratoHz > 0.0 && notes[i].onsetSeconds > k.onsetSeconds &&
                                      notes[i].onsetSeconds < k.endSeconds);
        figures.phantomsInVibrato += inVibrato ? 1 : 0;
        if (verbose)
            std::printf("%s phantom %.3f-%.3f n%d %.1f%s\n", name, notes[i].onsetSeconds,
                        notes[i].endSeconds, notes[i].note, notes[i].cents,
                        inVibrato ? " in vibrato" : "");
    }
}

// Each divisor is at least 1, so an empty group prints 0 instead of dividing by zero. With 200
// known notes, 20 of them drifting, and 190 found, 15 of them drifting, it prints 95.00 % found,
// steady 175 of 180 = 97.22 % and drifting 75.00 %.
void Print(const char* what, const Figures& f) {
    const int steady = f.known - f.drifting, steadyFound = f.found - f.driftingFound;
    std::printf(
        "%-10s notes %d  found %.2f %%  (steady %d: %.2f %%, drifting %d: %.2f %%)  phantoms %d "
        "(%.2f %%, %d in vibrato)  repeats split %d/%d (%.1f %%)  mean |cents error| %.3f  "
        "short/glide %d\n",
        what, f.known, 100.0 * f.found / std::max(1, f.known), steady,
        100.0 * steadyFound / std::max(1, steady), f.drifting,
        100.0 * f.driftingFound / std::max(1, f.drifting), f.phantoms,
        100.0 * f.phantoms / std::max(1, f.detected), f.phantomsInVibrato, f.repeatsSplit,
        f.repeats, 100.0 * f.repeatsSplit / std::max(1, f.repeats),
        f.centsError / std::max(1, f.measured), f.shortOrGlide);
}

// Windows read an octave, a twelfth or two octaves below every known note they hold (a slide's
// windows left aside), out of those read with a pitch; those holding two notes apart.
struct Subharmonics {
    // Both below and straddling are subsets of read, and belowStraddling is the part they share.
    int read = 0, below = 0, straddling = 0, belowStraddling = 0;
};

void CountSubharmonics(const std::vector<KnownNote>& known,
                       const std::vector<PitchReading>& readings, Subharmonics& count, bool verbose,
                       const char* name) {
    for (std::size_t w = 0; w < readings.size(); ++w) {
        if (!readings[w].hasPitch)
            continue;
        // Window w starts w hops into the take and lasts kBlockSeconds. Notes that merely touch
        // either end are not held by it.
        const double from = static_cast<double>(w * kTakeHop) / kSampleRate;
        const double to = from + kBlockSeconds;
        std::vector<const KnownNote*> held;
        bool sliding = false;
        for (const KnownNote& k : known) {
            if (k.endSeconds <= from || k.onsetSeconds >= to)
                continue;
            held.push_back(&k);
            // A slide rules the window out only while it is still running at the window's start. A
            // note beginning at 2.00 s with a 0.10 s slide excludes a window from 2.05 s but not
            // one from 2.15 s.
            sliding = sliding || (k.slideSeconds > 0.0 && k.onsetSeconds + k.slideSeconds > from);
        }
        // Skipped before read is raised, so windows over silence or a slide do not water down the
        // share.
        if (held.empty() || sliding)
            continue;
        ++count.read;
        const bool straddles = held.size() > 1;
        count.straddling += straddles ? 1 : 0;
        // The 440 Hz is just a common base for the reading and the notes; it cancels out in the
        // difference below.
        const double cents = CentsBetween(readings[w].Current(), 440.0);
        bool atANote = false, below = false;
        for (const KnownNote* k : held) {
            const double off = cents - CentsBetween(k->hz, 440.0);
            // Being near one held note is enough to accept the reading. In a window holding 293.66
            // and 587.33 Hz, a reading of 293.66 is right for the first although it is an octave
            // below the second.
            atANote = atANote || std::abs(off) < 100.0 + k->vibratoCents;
            // An octave is 1200 cents, a twelfth (a third of the frequency) about 1902, two
            // octaves 2400. For a held 440 Hz without vibrato, a reading of 146.8 Hz is 1900 cents
            // below, within 60 of the twelfth. Vibrato widens the tolerance by its own width.
            for (const double under : {-1200.0, -1902.0, -2400.0})
                below = below || std::abs(off - under) < 60.0 + k->vibratoCents;
        }
        if (atANote || !below)
            continue;
        ++count.below;
        count.belowStraddling += straddles ? 1 : 0;
        if (verbose)
            std::printf("%s subharmonic window at %.3f: %.1f cents%s\n", name, from, cents,
                        straddles ? " (two notes)" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // For generatedCount and only, -1 means no limit.
    int melodies = 60, generatedCount = -1;
    int only = -1;
    double around = -1.0;
    unsigned seed = 1;
    bool verbose = false, fluidsynth = false, readings = false;
    std::string workDir, font;
    // Options that take values advance i past them. An unknown argument, or an option at the end
    // without its values, is ignored without a message.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--melodies" && i + 1 < argc)
            melodies = std::atoi(argv[++i]);
        else if (arg == "--generated" && i + 1 < argc)
            generatedCount = std::atoi(argv[++i]);
        else if (arg == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (arg == "--verbose")
            verbose = true;
        else if (arg == "--fluidsynth")
            fluidsynth = true;
        else if (arg == "--renders" && i + 1 < argc)
            workDir = argv[++i];
        else if (arg == "--font" && i + 1 < argc)
            font = argv[++i];
        else if (arg == "--readings")
            readings = true;
        else if (arg == "--only" && i + 2 < argc) {
            only = std::atoi(argv[++i]);
            around = std::atof(argv[++i]);
        }
    }
    // One generator serves the generated melodies and then the renders, so the order and number of
    // draws decide what both contain.
    std::mt19937 random(seed);
    Figures generated;
    for (int m = 0; m < melodies; ++m) {
        // Drawn before the skip below, so that melody m is the same with or without --only, and
        // the generator reaches RenderMelodies in the same state whatever --generated says.
        const test::GeneratedMelody melody = test::RandomMelody(random);
        if ((only >= 0 && m != only) || (generatedCount >= 0 && m >= generatedCount))
            continue;
        // The 440 Hz here must agree with the a4 passed to Score, or the note indices would be
        // compared across different tables.
        const TakeNotes take = FindTakeNotes(melody.take.samples, {.reference = {440.0, kKeyD}});
        if (only >= 0) {
            for (std::size_t i = 0; i < take.contourHz.size(); ++i) {
                const double t =
                    PitchContour::SecondsOf(take.contourFirst + static_cast<std::int64_t>(i));
                // C lines are contour points within 0.35 s of the chosen moment, in cents from 440
                // Hz; -9999 stands for a point without a pitch.
                if (std::abs(t - around) < 0.35)
                    std::printf(
                        "C %.4f %.1f\n", t,
                        take.contourHz[i] > 0 ? CentsBetween(take.contourHz[i], 440.0) : -9999.0);
            }
            const auto readings = AnalyseTake(melody.take.samples, 440.0);
            for (std::size_t i = 0; i < readings.size(); ++i) {
                // R lines are timed at the middle of their window, to line up with the contour,
                // whereas CountSubharmonics prints a window's start.
                const double t =
                    static_cast<double>(i * kTakeHop) / kSampleRate + kBlockSeconds / 2;
                if (std::abs(t - around) < 0.35)
                    std::printf(
                        "R %.4f %.1f rate %.1f width %.1f\n", t,
                        readings[i].hasPitch ? CentsBetween(readings[i].Current(), 440.0) : -9999.0,
                        readings[i].vibratoRateHz, readings[i].vibratoWidthCents);
            }
        }
        char name[32];
        std::snprintf(name, sizeof name, "gen%d", m);
        Score(melody.take.notes, take.notes, 440.0, generated, verbose, name);
    }
    Print("generated", generated);
    if (fluidsynth) {
        Figures rendered;
        Subharmonics subharmonics;
        // Naming the folder after the font keeps renders of differently named fonts apart:
        // fonts/Erhu.sf2 gives a folder called Erhu. A folder given with --renders is used as it
        // is, whatever the font.
        if (workDir.empty())
            workDir = "/tmp/tonvara-note-renders/" +
                      (font.empty() ? std::string("FluidR3_GM")
                                    : std::filesystem::path(font).stem().string());
        // Asks for the full melodies count, not generatedCount, which together with the draws
        // above keeps the renders the same under --generated.
        const auto renders = test::RenderMelodies(melodies, random, workDir, font);
        // The generated figures have already been printed by now; only the rendered part is lost,
        // and the exit code is 1.
        if (!renders) {
            std::printf("rendered   fluidsynth or its sound font is missing\n");
            return 1;
        }
        int m = 0;
        for (const test::RenderedMelody& r : *renders) {
            char name[32];
            std::snprintf(name, sizeof name, "fs%d", m);
            // The number m also advances for skipped renders, so --only N picks number N in both
            // sets and matches the gen and fs names in the output.
            if (only < 0 || m == only) {
                const TakeNotes take = FindTakeNotes(r.samples, {.reference = {440.0, kKeyD}});
                if (only >= 0) {
                    for (std::size_t i = 0; i < take.contourHz.size(); ++i) {
                        const double t = PitchContour::SecondsOf(take.contourFirst +
                                                                 static_cast<std::int64_t>(i));
                        // The span printed here is 0.5 s either side, wider than for the generated
                        // melodies.
                        if (std::abs(t - around) < 0.5)
                            std::printf("C %.4f %.1f\n", t,
                                        take.contourHz[i] > 0
                                            ? CentsBetween(take.contourHz[i], 440.0)
                                            : -9999.0);
                    }
                    const auto readings = AnalyseTake(r.samples, 440.0);
                    for (std::size_t i = 0; i < readings.size(); ++i) {
                        const double t =
                            static_cast<double>(i * kTakeHop) / kSampleRate + kBlockSeconds / 2;
                        if (std::abs(t - around) < 0.5)
                            std::printf("R %.4f %.1f rate %.1f width %.1f\n", t,
                                        readings[i].hasPitch
                                            ? CentsBetween(readings[i].Current(), 440.0)
                                            : -9999.0,
                                        readings[i].vibratoRateHz, readings[i].vibratoWidthCents);
                    }
                }
                Score(r.notes, take.notes, 440.0, rendered, verbose, name);
                // This is the command-line flag again, as the vector of the same name ended with
                // its block. Only renders are counted, so --readings changes nothing without
                // --fluidsynth.
                if (readings)
                    CountSubharmonics(r.notes, AnalyseTake(r.samples, 440.0), subharmonics, verbose,
                                      name);
            }
            ++m;
        }
        Print("rendered", rendered);
        // The last pair is a share of its own: of the windows holding more than one note, how many
        // were read below.
        if (readings)
            std::printf(
                "readings   %d windows with a pitch, %d below every note they hold (%d of %d "
                "holding two notes)\n",
                subharmonics.read, subharmonics.below, subharmonics.belowStraddling,
                subharmonics.straddling);
    }
    return 0;
}
