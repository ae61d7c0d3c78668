// Both analyses in a practice room, beside aubio's yin on the same files: per condition of the
// room set (room_set.h), the share of the player's blocks read within 50, 10 and 5 cents, the
// median error and the octave errors, and the readings where nothing is played; on the
// accompaniment alone what is read; over a drone the worst interval, the unison, and the
// drone's pull on a note near one of its partials; below the floor, right notes, silences and
// wrong ones.
//
//   room_evaluation [WORKDIR [CONDITION...]]
//
// WORKDIR (default /tmp/tonvara-room) keeps the renders, taken again by the next run, and the
// WAV files of every mixture; CONDITION names the conditions to measure by how their names
// begin (all by default).
//
// Needs fluidsynth with fluid-soundfont-gm; yin's columns need aubiopitch (aubio-tools).

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "analysis/block_analysis.h"
#include "audio/wav_file.h"
#include "music/note_table.h"
#include "room_set.h"
#include "yin_reference.h"

namespace {

using namespace tonvara;
using room::Condition;
using room::Item;

// One analysis's pitch per block, 0 where it reads none.
using Track = std::vector<double>;

// The values index the arrays of tracks and tallies, and kAnalysisNames follows the same order, so
// a new analysis goes before kAnalyses in both. kAnalyses is the count, and PrintAgainstRoomTruth
// also uses it as the index of one extra slot.
enum Analysis { kPrecision, kClassic, kYin, kAnalyses };
constexpr const char* kAnalysisNames[kAnalyses] = {"precision", "classic", "yin"};

// The readings keep their order, so entry b of the track is held against entry b of an item's
// truth. An unread block still takes an entry, since leaving it out would shift the later ones.
Track Read(const std::vector<std::int16_t>& samples, AnalysisMode mode, double droneHz) {
    Track track;
    for (const PitchReading& r : AnalyseBlocks(samples, {.mode = mode, .droneHz = droneHz}))
        track.push_back(r.hasPitch ? r.Current() : 0.0);
    return track;
}

// Per analysis: the mixture's track, and that of the note without the drone.
struct Tracks {
    // Either may stay empty: `alone` where the item has no note without its drone, and yin's
    // tracks where aubiopitch is absent. Readers therefore check the size before they index.
    std::array<Track, kAnalyses> with, alone;
};

// Counts over blocks with a known pitch. The limits are nested, so a reading 4 cents off counts in
// all three, and `errors` holds one entry per block read.
struct Tally {
    int voiced = 0, read = 0, within50 = 0, within10 = 0, within5 = 0, octaves = 0;
    int unplayed = 0, unplayedRead = 0;  // blocks where nothing is played, and their readings
    std::vector<double> errors;

    void AddUnplayed(double heard) {
        ++unplayed;
        unplayedRead += heard > 0.0;
    }

    // `truth` must be above 0, which the callers check. A block without a reading still counts in
    // `voiced`, so it lowers each share, but it leaves no error and does not touch the median.
    void Add(double truth, double heard) {
        ++voiced;
        if (heard <= 0.0)
            return;
        ++read;
        const double error = std::abs(CentsBetween(heard, truth));
        errors.push_back(error);
        within50 += error <= 50.0;
        within10 += error <= 10.0;
        within5 += error <= 5.0;
        // The error has no sign here, so octaves up and down count alike. An error of 1230 cents
        // rounds to 1 octave and lies 30 cents from it, so it counts; 700 cents also rounds to 1
        // but lies 500 away, so it doesn't.
        const double octaves_ = std::round(error / 1200.0);
        octaves += error > 50.0 && octaves_ >= 1.0 && std::abs(error - 1200.0 * octaves_) <= 50.0;
    }
    // The share is of the blocks played, not of those read: 80 within 10 cents out of 90 read and
    // 100 played gives 80%.
    double Share(int n) const { return voiced ? 100.0 * n / voiced : 0.0; }
    double Median() const {
        if (errors.empty())
            return 0.0;
        // Sorts a copy, which leaves the tally as it was. With an even count the upper of the two
        // middle values is taken: of 4 errors, the third.
        std::vector<double> sorted = errors;
        std::ranges::sort(sorted);
        return sorted[sorted.size() / 2];
    }
};

void PrintTally(const char* who, const Tally& t) {
    std::printf(
        "    %-10s %6d blocks  read %6.2f%%  within 50 %6.2f%%  10 %6.2f%%  5 %6.2f%%  "
        "median %5.2f  octave errors %d",
        who, t.voiced, t.Share(t.read), t.Share(t.within50), t.Share(t.within10),
        t.Share(t.within5), t.Median(), t.octaves);
    // Conditions in which no block was tallied as unplayed leave this part of the line out.
    if (t.unplayed > 0)
        std::printf("  read where nothing is played %d of %d", t.unplayedRead, t.unplayed);
    std::printf("\n");
}

// A room's items against the truth tracker's reading of the room's file (see room_set.h): how
// much of what strays from the clean note's truth the room moved in the sound itself.
void PrintAgainstRoomTruth(const Condition& condition, const std::vector<Tracks>& tracks) {
    std::printf("    against the truth tracker read on the room's file:\n");
    // One tally more than there are analyses: the last holds the tracker's own reading of the room
    // against the clean truth, as a yardstick for the rows above it.
    Tally tallies[kAnalyses + 1];
    for (std::size_t i = 0; i < condition.items.size(); ++i) {
        const Item& item = condition.items[i];
        for (std::size_t b = 0; b < item.heardBlockHz.size(); ++b) {
            // Both truths are needed, so that the rows cover the same blocks. The room's truth is
            // -1 where the tracker found no pitch.
            if (item.blockHz[b] <= 0.0 || item.heardBlockHz[b] <= 0.0)
                continue;
            for (int w = 0; w < kAnalyses; ++w)
                tallies[w].Add(item.heardBlockHz[b],
                               b < tracks[i].with[w].size() ? tracks[i].with[w][b] : 0.0);
            tallies[kAnalyses].Add(item.blockHz[b], item.heardBlockHz[b]);
        }
    }
    for (int w = 0; w < kAnalyses; ++w)
        PrintTally(kAnalysisNames[w], tallies[w]);
    PrintTally("tracker", tallies[kAnalyses]);  // the room file's truth against the clean one
}

// The accompaniment alone: what each block with the accompaniment settled reads.
struct AloneTally {
    // The last three and `highest` exclude one another and add up to `blocks`, so the printed
    // shares make 100%.
    int blocks = 0, silent = 0, highest = 0, otherVoice = 0, notSounding = 0;
    void Add(const room::Voices& voices, double heard) {
        ++blocks;
        if (heard <= 0.0) {
            ++silent;
            return;
        }
        auto near = [heard](double hz) { return std::abs(CentsBetween(heard, hz)) <= 50.0; };
        // Needs at least one voice, since the largest of an empty list can't be dereferenced; main
        // passes on only blocks that have some. The highest voice is tried first, so a reading
        // near it and another voice counts once, as the highest.
        const double top = *std::ranges::max_element(voices.hz);
        if (near(top))
            ++highest;
        else if (std::ranges::any_of(voices.hz, near))
            ++otherVoice;
        else
            ++notSounding;
    }
    void Print(const char* who) const {
        auto share = [this](int n) { return blocks ? 100.0 * n / blocks : 0.0; };
        std::printf(
            "    %-10s %6d blocks  no reading %6.2f%%  highest voice %6.2f%%  another "
            "voice %6.2f%%  a note not sounding %6.2f%%\n",
            who, blocks, share(silent), share(highest), share(otherVoice), share(notSounding));
    }
};

// The mean over the note's blocks of what a track reads, in cents from what `alone` reads.
std::optional<double> Pull(const Item& item, const Track& with, const Track& alone) {
    // Both tracks come from the same analysis, so an error it makes with and without the drone
    // cancels out and what remains is the drone's doing. The sign is kept: +2 in one block and -2
    // in the next give a pull of 0.
    double sum = 0.0;
    int n = 0;
    for (std::size_t b = 0; b < item.blockHz.size() && b < with.size() && b < alone.size(); ++b) {
        if (item.blockHz[b] <= 0.0 || with[b] <= 0.0 || alone[b] <= 0.0)
            continue;
        const double cents = CentsBetween(with[b], alone[b]);
        if (std::abs(cents) > 50.0)
            continue;  // another note: counted as such, not as a pull
        sum += cents;
        ++n;
    }
    // No block could be compared, as when yin's tracks are empty. That is not the same as a pull
    // of 0, so the caller leaves the note out.
    if (n == 0)
        return std::nullopt;
    return sum / n;
}

// Whether the note's fundamental lies on one of the drone's partials (1, 2 or 3) and how far
// from it, in cents.
std::optional<double> FromDronePartial(const Item& item) {
    // Averages the blocks played, so that a vibrato's swings largely even out before the distance
    // is taken.
    double sum = 0.0;
    int n = 0;
    for (double hz : item.blockHz)
        if (hz > 0.0) {
            sum += hz;
            ++n;
        }
    if (n == 0 || item.droneHz <= 0.0)
        return std::nullopt;
    const double mean = sum / n;
    // The partials lie 1200 and about 702 cents apart, so at most one can be within 50 cents and
    // the first match is the answer.
    for (int h = 1; h <= 3; ++h) {
        const double cents = CentsBetween(mean, h * item.droneHz);
        if (std::abs(cents) < 50.0)
            return cents;
    }
    return std::nullopt;
}

void PrintDrone(const Condition& condition, const std::vector<Tracks>& tracks) {
    // The worst interval, the unison, and the pull on notes 5 cents or more from a partial.
    std::map<int, Tally> perInterval[kAnalyses];
    Tally unison[kAnalyses];
    double worstPull[kAnalyses] = {};
    std::vector<double> pulls[kAnalyses];
    for (std::size_t i = 0; i < condition.items.size(); ++i) {
        const Item& item = condition.items[i];
        for (int w = 0; w < kAnalyses; ++w) {
            const Track& with = tracks[i].with[w];
            // Stops at the end of the shorter list, so blocks past the end of a track are left out
            // here, while main counts them as unread.
            for (std::size_t b = 0; b < item.blockHz.size() && b < with.size(); ++b)
                if (item.blockHz[b] > 0.0) {
                    perInterval[w][item.interval % 12].Add(item.blockHz[b], with[b]);
                    if (item.interval == 0)
                        unison[w].Add(item.blockHz[b], with[b]);
                }
            const auto off = FromDronePartial(item);
            // Skips notes far from the partials and notes nearly on one. A note 19 semitones up
            // lies about 2 cents from the third partial (1900 against 1902), so a detune of -5
            // makes it 7 off and kept, and +5 makes it 3 off and skipped.
            if (!off || std::abs(*off) < 5.0)
                continue;
            if (const auto pull = Pull(item, with, tracks[i].alone[w])) {
                // With ROOM_FILES set in the environment, notes pulled by half a cent or more are
                // named, with the sign that the summary drops.
                if (w == kPrecision && std::abs(*pull) >= 0.5 && std::getenv("ROOM_FILES"))
                    std::printf("      pull %+.2f on %s\n", *pull, item.name.c_str());
                pulls[w].push_back(std::abs(*pull));
                worstPull[w] = std::max(worstPull[w], std::abs(*pull));
            }
        }
    }
    for (int w = 0; w < kAnalyses; ++w) {
        // Only a share below 100 replaces the start value, so if every interval is perfect the
        // line shows interval 0 at 100%. The map runs in rising order and the comparison is
        // strict, so the lowest interval wins a tie.
        double worst = 100.0;
        int worstInterval = 0;
        for (const auto& [interval, tally] : perInterval[w])
            if (tally.Share(tally.within10) < worst) {
                worst = tally.Share(tally.within10);
                worstInterval = interval;
            }
        // The median below is picked by index, so the pulls must be in order first.
        std::ranges::sort(pulls[w]);
        std::printf(
            "    %-10s worst interval %2d: %6.2f%% within 10; unison %6.2f%% within 10; pull on "
            "%zu notes 5+ cents from a partial: median %.2f, worst %.2f cents\n",
            kAnalysisNames[w], worstInterval, worst, unison[w].Share(unison[w].within10),
            pulls[w].size(), pulls[w].empty() ? 0.0 : pulls[w][pulls[w].size() / 2], worstPull[w]);
    }
}

void PrintBelowFloor(const Condition& condition, const std::vector<Tracks>& tracks) {
    for (int w = 0; w < kAnalyses; ++w) {
        // Each played block lands in one of the three outcomes. A reading an octave off is wrong
        // here, with no count of its own.
        int blocks = 0, right = 0, silent = 0, wrong = 0;
        for (std::size_t i = 0; i < condition.items.size(); ++i) {
            const Item& item = condition.items[i];
            const Track& track = tracks[i].with[w];
            for (std::size_t b = 0; b < item.blockHz.size() && b < track.size(); ++b) {
                if (item.blockHz[b] <= 0.0)
                    continue;
                ++blocks;
                if (track[b] <= 0.0)
                    ++silent;
                else if (std::abs(CentsBetween(track[b], item.blockHz[b])) <= 50.0)
                    ++right;
                else
                    ++wrong;
            }
        }
        std::printf("    %-10s %6d blocks  right note %d  no reading %d  wrong %d\n",
                    kAnalysisNames[w], blocks, right, silent, wrong);
    }
}

// What the precision analysis reads of each accompaniment alone, against its voices.
void PrintAloneFiles(std::size_t c, const Condition& condition, const std::vector<Tracks>& tracks) {
    // The leading pair of numbers, condition and item, is also the name of the WAV file main
    // writes, so a line leads straight to the sound. Each reading is printed as block:Hz.
    for (std::size_t i = 0; i < condition.items.size(); ++i) {
        const Item& item = condition.items[i];
        std::string heard;
        for (std::size_t b = 0; b < item.voices.size() && b < tracks[i].with[kPrecision].size();
             ++b) {
            if (item.voices[b].hz.empty() || tracks[i].with[kPrecision][b] <= 0.0)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, " %zu:%.0f", b, tracks[i].with[kPrecision][b]);
            heard += text;
        }
        if (heard.empty())
            continue;
        std::string voices;
        // The middle block stands for the whole take, because blocks at the edges have no voices.
        // The bass changes from beat to beat, so other blocks may hold another bass note than the
        // one printed.
        for (const double hz : item.voices[item.voices.size() / 2].hz) {
            char text[16];
            std::snprintf(text, sizeof text, " %.0f", hz);
            voices += text;
        }
        std::printf("      %zu-%zu %s (%s):%s\n", c, i, item.name.c_str(), voices.c_str(),
                    heard.c_str());
    }
}

// Each file whose precision reading strays more than 10 cents in a block, with those blocks.
void PrintFiles(std::size_t c, const Condition& condition, const std::vector<Tracks>& tracks) {
    // Also prints a file with no stray block if its mean is more than 1 cent off: readings that
    // are all 3 cents to one side pass the limit of 10 but show up in the mean.
    for (std::size_t i = 0; i < condition.items.size(); ++i) {
        const Item& item = condition.items[i];
        std::string strays;
        for (std::size_t b = 0; b < item.blockHz.size() && b < tracks[i].with[kPrecision].size();
             ++b) {
            if (item.blockHz[b] <= 0.0)
                continue;
            const double heard = tracks[i].with[kPrecision][b];
            const double cents = heard > 0.0 ? CentsBetween(heard, item.blockHz[b]) : 0.0;
            // A played block without a reading is a stray too and shows as +9999.0, which stands
            // out from real distances.
            if (heard <= 0.0 || std::abs(cents) > 10.0) {
                char text[32];
                std::snprintf(text, sizeof text, " %zu:%+.1f", b, heard > 0.0 ? cents : 9999.0);
                strays += text;
            }
        }
        // The mean keeps the sign and covers each block that was played and read, strays included,
        // so a few octave errors can move it far.
        double sum = 0.0;
        int n = 0;
        for (std::size_t b = 0; b < item.blockHz.size() && b < tracks[i].with[kPrecision].size();
             ++b)
            if (item.blockHz[b] > 0.0 && tracks[i].with[kPrecision][b] > 0.0) {
                sum += CentsBetween(tracks[i].with[kPrecision][b], item.blockHz[b]);
                ++n;
            }
        if (!strays.empty() || (n > 0 && std::abs(sum / n) > 1.0))
            std::printf("      %zu-%zu %s: mean %+.2f%s\n", c, i, item.name.c_str(),
                        n ? sum / n : 0.0, strays.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string workDir = argc > 1 ? argv[1] : "/tmp/tonvara-room";
    // Made before the set is built, which hands `low` to the renders of the notes below the floor.
    // Directories left from an earlier run are no error.
    std::filesystem::create_directories(workDir + "/low");
    std::filesystem::create_directories(workDir + "/wav");
    // Builds the whole set even if CONDITION picks only part of it; the choice is made in the loop
    // below.
    const auto conditions = room::BuildRoomSet(workDir);
    if (!conditions) {
        std::fprintf(stderr, "room_evaluation: needs fluidsynth and fluid-soundfont-gm\n");
        return 1;
    }
    const bool yin = room::YinAvailable();
    if (!yin)
        std::fprintf(stderr, "room_evaluation: no aubiopitch; yin's columns stay empty\n");

    // Without names the range is empty: the start is held to argc, so with no arguments at all it
    // doesn't pass the end. With four entries in argv, the last two are the names.
    const std::vector<std::string> chosen(argv + std::min(argc, 2), argv + argc);
    for (std::size_t c = 0; c < conditions->size(); ++c) {
        const Condition& condition = (*conditions)[c];
        // Skipped conditions keep their number `c`, so a mixture's WAV file has the same name
        // whether one condition is measured or all.
        if (!chosen.empty() && std::ranges::none_of(chosen, [&](const std::string& name) {
                return condition.name.starts_with(name);
            }))
            continue;
        // Sized before the threads start and not resized while they run. Each worker writes only
        // to the items it has drawn, so the tracks need no lock.
        std::vector<Tracks> tracks(condition.items.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // fetch_add returns the value before the addition, so each index goes to one worker. A
            // worker that finishes early draws the next item, and all stop once the items run out.
            for (std::size_t i; (i = next.fetch_add(1)) < condition.items.size();) {
                const Item& item = condition.items[i];
                Tracks& t = tracks[i];
                t.with[kPrecision] = Read(item.samples, AnalysisMode::Precision, item.droneHz);
                t.with[kClassic] = Read(item.samples, AnalysisMode::Classic, item.droneHz);
                // The two numbers make the name unique, so no two workers write the same file.
                // YinTrack is given this path, so the file must be written before it is called.
                const std::string wav =
                    workDir + "/wav/" + std::to_string(c) + "-" + std::to_string(i) + ".wav";
                WriteWavFile(wav, item.samples);
                if (yin)
                    t.with[kYin] = room::YinTrack(wav);
                if (!item.alone.empty()) {
                    // The drone's pitch is passed as 0 because this sound has none. PrintDrone
                    // measures the pull as the distance from these tracks.
                    t.alone[kPrecision] = Read(item.alone, AnalysisMode::Precision, 0.0);
                    t.alone[kClassic] = Read(item.alone, AnalysisMode::Classic, 0.0);
                    const std::string aloneWav = wav.substr(0, wav.size() - 4) + "-alone.wav";
                    WriteWavFile(aloneWav, item.alone);
                    if (yin)
                        t.alone[kYin] = room::YinTrack(aloneWav);
                }
            }
        };
        std::vector<std::thread> workers;
        for (int w = 0; w < 6; ++w)
            workers.emplace_back(work);
        // The tracks are read only after all workers have ended.
        for (std::thread& w : workers)
            w.join();

        std::printf("%s (%zu files)\n", condition.name.c_str(), condition.items.size());
        // This name is matched in full against the one AddAccompaniments gives, so the two must
        // change together. These items have -1 as truth in every block, so the tallies further
        // down would stay empty.
        if (condition.name == "accompaniment alone") {
            AloneTally tallies[kAnalyses];
            for (std::size_t i = 0; i < condition.items.size(); ++i) {
                const Item& item = condition.items[i];
                for (std::size_t b = 0; b < item.voices.size(); ++b)
                    for (int w = 0; w < kAnalyses; ++w)
                        if (!item.voices[b].hz.empty() && b < tracks[i].with[w].size())
                            tallies[w].Add(item.voices[b], tracks[i].with[w][b]);
            }
            for (int w = 0; w < kAnalyses; ++w)
                tallies[w].Print(kAnalysisNames[w]);
            if (std::getenv("ROOM_FILES"))
                PrintAloneFiles(c, condition, tracks);
            continue;
        }
        Tally tallies[kAnalyses];
        for (std::size_t i = 0; i < condition.items.size(); ++i) {
            const Item& item = condition.items[i];
            for (std::size_t b = 0; b < item.blockHz.size(); ++b)
                for (int w = 0; w < kAnalyses; ++w) {
                    // A track that ends early counts as unread for the remaining blocks. A truth
                    // of 0 means that nothing is played, and a negative one leaves the block out.
                    // Silent blocks of drone items are left out too, since the drone sounds there.
                    const double heard = b < tracks[i].with[w].size() ? tracks[i].with[w][b] : 0.0;
                    if (item.blockHz[b] > 0.0)
                        tallies[w].Add(item.blockHz[b], heard);
                    else if (item.blockHz[b] == 0.0 && item.droneHz <= 0.0)
                        tallies[w].AddUnplayed(heard);
                }
        }
        for (int w = 0; w < kAnalyses; ++w)
            PrintTally(kAnalysisNames[w], tallies[w]);
        // The first item decides for the condition, as AddRooms fills heardBlockHz for all its
        // items and the other conditions leave it empty.
        if (!condition.items.empty() && !condition.items.front().heardBlockHz.empty())
            PrintAgainstRoomTruth(condition, tracks);
        if (std::getenv("ROOM_FILES"))
            PrintFiles(c, condition, tracks);
        // Chosen by how the name begins, which also takes in the drone through a room and the one
        // on another clock.
        if (condition.name.starts_with("drone"))
            PrintDrone(condition, tracks);
        if (condition.name.starts_with("below"))
            PrintBelowFloor(condition, tracks);
        // Shows a condition's results as soon as it is done, even where the output goes to a file
        // or a pipe and would otherwise wait in a buffer.
        std::fflush(stdout);
    }
    return 0;
}
