/*
 * Builds the sounds of the evaluation, each item with its samples and a truth in Hz per block.
 * Bowed notes rendered from a sound font and generated erhu-like notes become players, and most of
 * the Add functions lay something over those or change their sound, then append their conditions
 * to a shared list. The drones mix bowed players with notes generated on the spot, and the notes
 * below the floor are rendered separately. A truth above 0 is a pitch, 0 means nothing is played,
 * and a negative one leaves the block out of the tallies. Random draws start from fixed seeds.
 */
#include "room_set.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>

#include "analysis/analysis_sizes.h"
#include "metronome/click_sound.h"
#include "music/note_table.h"
#include "tests/analysis/bowed_renders.h"
#include "tests/analysis/played_notes.h"
#include "tests/support/midi_render.h"
#include "tests/support/room_signals.h"

namespace tonvara::room {
namespace {

using test::BowedNote;

// Every take of a player lasts as a bowed render's: a lead, the note held and its release.
constexpr double kLead = test::kBowedLeadSeconds;
constexpr double kHeld = test::kBowedHeldSeconds;
constexpr double kTake = test::kBowedTakeSeconds;
// Where a note's level is measured: from its settled start to its end.
constexpr double kSettled = kLead + 0.15;
// A little under the largest 16-bit sample, 32767.
constexpr double kLoudest = 30000.0;           // a mix is brought below this peak
constexpr double kAccompanimentSpacing = 5.0;  // between takes in one render, for the releases
// In seconds; the four beats of a take span 2.5 s.
constexpr double kBeat = 0.625;

// Cuts off the fraction of a sample. The time must not be negative, as the index has no sign.
std::size_t At(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// Equal temperament from A4: key 57 is 12 below 69, so it gives half of 440, 220 Hz. The divisor
// is a floating-point number, as whole-number division would lose the steps inside an octave.
double KeyHz(int key) {
    return 440.0 * std::exp2((key - 69) / 12.0);
}

// Entry b of blockHz covers the kBlockSamples samples from b * kBlockSamples. The sound may lie
// some cents off `key`, which is used to choose chords and drones, while blockHz is what readings
// are measured against.
struct Player {
    std::string name;
    int key;  // the note asked for, 69 = A4
    std::vector<double> samples;
    std::vector<double> blockHz;
    bool rendered = false;  // by fluidsynth, its truth read by the tracker; else exact
};

// The level that accompaniments and drones are set against for a player. It leaves out the attack
// and the release, which would lower it. The samples must reach to the end of the held note, as
// subspan doesn't check its range.
double PlayedRms(const Player& player) {
    return test::Rms(
        std::span(player.samples).subspan(At(kSettled), At(kLead + kHeld) - At(kSettled)));
}

// Scales the whole mix by one factor, so the balance between the note and what lies over it stays.
// A peak of 60000 halves everything; a mix below the limit is not raised, and silence never
// reaches the division.
std::vector<std::int16_t> Finished(std::vector<double> mix) {
    double peak = 0.0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    if (peak > kLoudest)
        for (double& v : mix)
            v *= kLoudest / peak;
    return test::Quantise(mix);
}

// An empty result means that the renders failed, and BuildRoomSet then gives up the whole set.
std::vector<Player> BowedPlayers(const std::string& soundFont, const std::string& workDir) {
    struct Instrument {
        const char* name;
        int program;
        std::vector<int> keys;
    };
    const std::vector<Instrument> instruments = {
        {"violin", 40, {55, 62, 69, 76, 83, 86}},
        {"viola", 41, {55, 60, 64, 67, 72, 79}},
        {"cello", 42, {55, 57, 62, 65, 69, 74}},
        {"fiddle", 110, {57, 62, 67, 71, 76, 81}},
    };
    // The detunes are drawn in the order of the list above, so a key inserted in the middle
    // changes the pitch of all notes after it and makes results hard to compare with earlier ones.
    std::mt19937 random(38);
    // In cents, and less than half a semitone, so the key asked for stays the nearest one.
    std::uniform_real_distribution<double> detune(-30.0, 30.0);
    std::vector<BowedNote> notes;
    std::vector<std::string> names;
    for (const Instrument& instrument : instruments)
        for (int key : instrument.keys) {
            // Notes and names grow together: index i must mean the same note in both and in the
            // renders.
            notes.push_back(
                {.program = instrument.program, .midiNote = key, .detuneCents = detune(random)});
            names.push_back(std::string(instrument.name) + " " + std::to_string(key));
        }
    const auto renders = test::RenderBowed(notes, soundFont, workDir);
    std::vector<Player> players;
    if (!renders)
        return players;
    for (std::size_t i = 0; i < notes.size(); ++i)
        players.push_back({names[i], notes[i].midiNote, test::ToDoubles((*renders)[i].samples),
                           (*renders)[i].blockHz, true});
    return players;
}

// An erhu-like note, held as long as a bowed render, with or without vibrato.
Player Generated(const std::string& name, double hz, double vibratoHz, double vibratoCents,
                 unsigned seed) {
    // The second partial is the strongest and the fundamental has about half its amplitude, so the
    // pitch is not simply the loudest partial.
    test::PlayedNote note{.hz = hz,
                          .partials = {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15, 0.1, 0.07},
                          .strongest = 7000.0,
                          .vibratoHz = vibratoHz,
                          .vibratoCents = vibratoCents,
                          .swell = 0.1,
                          .seconds = kHeld};
    // The tail is what remains of a take after lead and note, which makes these as long as the
    // bowed renders. The accompaniments and clicks can then treat all players alike.
    const test::Recording recording = test::Play(note, kLead, kTake - kLead - kHeld, 1.0, seed);
    // The nearest key: D4 lowered by 12 cents gives 61.88, which rounds to 62.
    const int key = static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0)));
    // `rendered` keeps its default of false, so AddRooms takes the truth as it stands and doesn't
    // ask the tracker.
    return {name, key, test::ToDoubles(recording.samples), recording.blockHz};
}

// The two numbers after the pitch are the vibrato's rate in Hz and its depth in cents; the last
// three notes have none. Several pitches are moved by a few cents, as exp2(9 / 1200) raises one by
// 9, so that not all sit on the tempered scale.
std::vector<Player> GeneratedPlayers() {
    return {
        Generated("erhu E5 vibrato 40", 659.26, 5.5, 40.0, 1),
        Generated("erhu D4 vibrato 20", 293.66 * std::exp2(4.0 / 1200.0), 6.0, 20.0, 2),
        Generated("erhu A4 vibrato 30", 440.0 * std::exp2(-7.0 / 1200.0), 5.0, 30.0, 3),
        Generated("zhonghu G3 vibrato 15", 196.0, 4.5, 15.0, 4),
        Generated("erhu B4 vibrato 50", 493.88 * std::exp2(9.0 / 1200.0), 6.5, 50.0, 5),
        Generated("erhu F#5 vibrato 10", 739.99, 7.0, 10.0, 6),
        Generated("erhu D4", 293.66 * std::exp2(-12.0 / 1200.0), 0.0, 0.0, 7),
        Generated("erhu A4", 440.0 * std::exp2(6.0 / 1200.0), 0.0, 0.0, 8),
        Generated("erhu E5", 659.26, 0.0, 0.0, 9),
    };
}

// Not passed through Finished, so the players keep the level they were made with.
Item Clean(const Player& player) {
    return {
        .name = player.name, .samples = test::Quantise(player.samples), .blockHz = player.blockHz};
}

// An accompaniment for one take: a triad holding the player's pitch class (as its root, third
// or fifth) and a bass line of root and fifth, on the piano (struck on every beat) or the
// strings (held, the bass on a double bass).
struct Accompaniment {
    // Decides how the chord is played as well as the instrument: struck anew on each beat, or held
    // throughout.
    bool piano = true;
    std::vector<int> chord;  // keys
    std::vector<int> bass;   // one per beat
    double start = 0.0;      // of its take in the render
};

// The place in the list sets the chord, so reordering the players changes their accompaniments.
// The role turns with each player; the chord's position swaps every three players, and for one
// player the piano and the strings take opposite positions.
Accompaniment ChooseAccompaniment(const Player& player, std::size_t index, bool piano) {
    const int pitchClass = player.key % 12;
    // The player's note as the root of a major triad, the third of one, or the third of a minor.
    const int role = static_cast<int>(index % 3);
    // For A4 (pitch class 9) as the third of a major triad the root is 9 - 4 = 5, giving F, A and
    // C. Adding 12 keeps the remainder from going negative: C would otherwise give -4.
    const int root = (pitchClass - (role == 0 ? 0 : role == 1 ? 4 : 3) + 12) % 12;
    const std::vector<int> intervals =
        role == 2 ? std::vector<int>{0, 3, 7} : std::vector<int>{0, 4, 7};
    // Below the note (its own pitch class an octave down), or about middle C.
    const bool below = (index / 3 + (piano ? 0 : 1)) % 2 == 0;
    Accompaniment a;
    a.piano = piano;
    for (int interval : intervals) {
        const int chordClass = (root + interval) % 12;
        // Walks down from the start to the first key of the wanted pitch class. For A4 in F major,
        // set below, it starts at 68 and gives 65, 57 and 60.
        int key = below ? player.key - 1 : 71;
        while (key % 12 != chordClass)
            --key;
        // Happens only when starting from 71, where the walk can stop on the player's own key. An
        // octave down, the chord keeps its pitch class without doubling the very note being
        // measured.
        if (key == player.key)
            key -= 12;
        a.chord.push_back(key);
    }
    // The root lies from 36 to 47 and its fifth at most at 54, just under the players' lowest key,
    // 55. The bass thus never plays the player's note.
    const int bassRoot = 36 + root;
    for (int beat = 0; beat < 4; ++beat)
        a.bass.push_back(beat % 2 == 0 ? bassRoot : bassRoot + 7);
    return a;
}

void Write(test::MidiTrack& track, const Accompaniment& a) {
    const double on = a.start + kLead;
    // Channel 0 has the chord and channel 1 the bass. Piano and strings takes alternate on the
    // same two channels, so each take sets its programs again, ahead of its first note.
    track.Program(a.start, 0, a.piano ? 0 : 48);
    track.Program(a.start, 1, a.piano ? 0 : 43);
    for (int beat = 0; beat < 4; ++beat) {
        const double at = on + beat * kBeat;
        // The piano strikes the chord four times, each ending 20 ms before the next beat so that a
        // key is released before it is struck again. The strings play it once and hold it for the
        // whole note.
        if (a.piano || beat == 0)
            for (int key : a.chord)
                track.Note(at, a.piano ? at + kBeat - 0.02 : on + kHeld, 0, key, 75);
        // The bass moves on each beat with either instrument, under held strings too.
        track.Note(at, at + kBeat - 0.02, 1, a.bass[beat], 90);
    }
}

// What sounds in each block of an accompaniment's take (nothing in its edges).
std::vector<Voices> SoundingVoices(const Accompaniment& a, std::size_t blocks) {
    // Times count from the start of the take, not of the render, because the takes are cut out
    // before use.
    std::vector<Voices> voices(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        const double from = static_cast<double>(b * kBlockSamples) / kSampleRate;
        const double to = from + kBlockSeconds;
        // The blocks left empty here hold the attack, the release or the silence around them; the
        // evaluation doesn't count them.
        if (from < kSettled || to > kLead + kHeld)
            continue;
        for (int key : a.chord)
            voices[b].hz.push_back(KeyHz(key));
        for (int beat = 0; beat < 4; ++beat) {
            const double on = kLead + beat * kBeat, off = on + kBeat;
            // A block that straddles a beat overlaps both bass notes and lists both, so a reading
            // of either counts as a sounding voice.
            if (on < to && off > from)
                voices[b].hz.push_back(KeyHz(a.bass[beat]));
        }
    }
    return voices;
}

void AddAccompaniments(const std::vector<Player>& players, const std::string& soundFont,
                       const std::string& workDir, std::vector<Condition>& conditions) {
    // Two entries per player, the piano at 2 * i and the strings at 2 * i + 1. The mixing loop
    // below finds them again by that rule.
    std::vector<Accompaniment> accompaniments;
    test::MidiTrack track;
    for (std::size_t i = 0; i < players.size(); ++i)
        for (const bool piano : {true, false}) {
            Accompaniment a = ChooseAccompaniment(players[i], i, piano);
            // The takes follow one another in a single render, so fluidsynth runs once: the
            // strings of player 3 are entry 7 and start at 35 s.
            a.start = static_cast<double>(accompaniments.size()) * kAccompanimentSpacing;
            Write(track, a);
            accompaniments.push_back(a);
        }
    const auto rendered =
        test::RenderMidi(track, static_cast<double>(accompaniments.size()) * kAccompanimentSpacing,
                         soundFont, workDir, "accompaniment");
    // Without the render these conditions are missing, but the rest of the set is still built.
    if (!rendered)
        return;
    auto takeOf = [&](const Accompaniment& a) {
        // Needs a render that reaches to the end of the take, as the range is not checked.
        const std::size_t from = At(a.start);
        std::vector<double> take(rendered->begin() + static_cast<std::ptrdiff_t>(from),
                                 rendered->begin() + static_cast<std::ptrdiff_t>(from + At(kTake)));
        return take;
    };
    auto rmsOf = [](const std::vector<double>& take) {
        return test::Rms(std::span(take).subspan(At(kLead), At(kHeld)));
    };

    // The accompaniment's level against the player's settled note: at -6 dB it has about half the
    // note's RMS, at 0 dB the same.
    for (const double db : {-18.0, -12.0, -6.0, 0.0}) {
        Condition condition{"accompaniment " + std::to_string(static_cast<int>(db)) + " dB", {}};
        for (std::size_t i = 0; i < players.size(); ++i)
            for (int k = 0; k < 2; ++k) {
                const Accompaniment& a = accompaniments[2 * i + static_cast<std::size_t>(k)];
                const std::vector<double> take = takeOf(a);
                // Works on a copy, as the same player is mixed again with the other accompaniment
                // and at the other levels.
                std::vector<double> mix = players[i].samples;
                test::MixAt(mix, take, rmsOf(take), db, PlayedRms(players[i]));
                condition.items.push_back(
                    {.name = players[i].name + (a.piano ? " + piano" : " + strings"),
                     .samples = Finished(std::move(mix)),
                     .blockHz = players[i].blockHz});
            }
        conditions.push_back(std::move(condition));
    }
    Condition alone{"accompaniment alone", {}};
    for (const Accompaniment& a : accompaniments) {
        const std::vector<double> take = takeOf(a);
        std::vector<double> mix(take.size(), 0.0);
        // Mixed into silence at a fixed RMS, so that piano and strings come out equally loud
        // unless Finished has to bring a peak down.
        test::MixAt(mix, take, rmsOf(take), 0.0, 3000.0);
        std::vector<std::int16_t> samples = Finished(std::move(mix));
        const std::size_t blocks = samples.size() / kBlockSamples;
        // The truth is -1 throughout: no player's note is there to be right about, yet the blocks
        // aren't silent either. `voices` says what a reading may be compared with.
        alone.items.push_back(
            {.name = std::string(a.piano ? "piano " : "strings ") + std::to_string(a.chord.front()),
             .samples = std::move(samples),
             .blockHz = std::vector<double>(blocks, -1.0),
             .voices = SoundingVoices(a, blocks)});
    }
    conditions.push_back(std::move(alone));
}

// A note `interval` semitones and `detune` cents above the drone, from 1 s into its sound.
Item DroneItem(double droneHz, int interval, double detune, double db, double vibratoCents,
               double roomSeconds, unsigned seed, double clockPpm = 0.0, double kDroneLead = 1.0) {
    constexpr double kDroneTail = 0.5;
    // Seven semitones with a detune of -10 lie 700 - 10 = 690 cents above the drone.
    const double hz = droneHz * std::exp2(interval / 12.0 + detune / 1200.0);
    test::PlayedNote note{.hz = hz,
                          .partials = {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15, 0.1, 0.07},
                          .strongest = 7000.0,
                          .vibratoHz = vibratoCents > 0.0 ? 5.5 : 0.0,
                          .vibratoCents = vibratoCents,
                          .swell = 0.1,
                          .seconds = kHeld};
    const test::Recording recording = test::Play(note, kDroneLead, kDroneTail, 1.0, seed);
    std::vector<double> mix = test::ToDoubles(recording.samples);
    const double noteRms = test::Rms(std::span(mix).subspan(At(kDroneLead), At(kHeld)));
    // At 100 ppm the drone sounds about 0.17 cents sharp. The item still names the nominal pitch,
    // so the analysis is told a slightly different drone from the one it hears.
    std::vector<double> drone =
        test::DroneSound(droneHz * (1.0 + clockPpm * 1e-6), mix.size(), 10000.0);
    // Only the drone passes through the room; the note stays dry and its truth exact. This comes
    // before the level is measured, so that `db` holds for the drone as the room returns it.
    if (roomSeconds > 0.0)
        drone = test::Convolve(drone, test::RoomImpulse(roomSeconds, -6.0, seed));
    // Measured over the same stretch as the note, so the ratio holds while the note sounds.
    const double droneRms = test::Rms(std::span(drone).subspan(At(kDroneLead), At(kHeld)));
    test::MixAt(mix, drone, droneRms, db, noteRms);
    char name[96];
    std::snprintf(name, sizeof name, "drone %.1f Hz, +%d semitones %+.0f cents%s", droneHz,
                  interval, detune, vibratoCents > 0.0 ? " vibrato" : "");
    // `alone` is the recording before the drone was added, so the two differ by the drone and the
    // scaling of the mix, and a shift between their readings can be put down to it.
    return {.name = name,
            .samples = Finished(std::move(mix)),
            .blockHz = recording.blockHz,
            .droneHz = droneHz,
            .interval = interval,
            .detuneCents = detune,
            .alone = recording.samples};
}

// Bowed notes over a drone on their own note, a fifth and an octave below.
Item BowedOverDrone(const Player& player, int below, double db) {
    // The drone is on the tempered pitch while the bowed note keeps its detune, so the interval
    // may be up to 30 cents off the whole semitones. For A4 with 7 below, the drone is D4.
    const double droneHz = KeyHz(player.key - below);
    std::vector<double> mix = player.samples;
    const std::vector<double> drone = test::DroneSound(droneHz, mix.size(), 10000.0);
    const double droneRms = test::Rms(std::span(drone).subspan(At(kSettled), At(kHeld) / 2));
    test::MixAt(mix, drone, droneRms, db, PlayedRms(player));
    return {.name = player.name + " over a drone " + std::to_string(below) + " below",
            .samples = Finished(std::move(mix)),
            .blockHz = player.blockHz,
            .droneHz = droneHz,
            .interval = below,
            .alone = test::Quantise(player.samples)};
}

void AddDrones(const std::vector<Player>& bowed, std::vector<Condition>& conditions) {
    struct Drone {
        double hz;
        int firstInterval;
    };
    const NoteTable table;
    // D3 begins an octave above itself, so its notes run from 12 to 24 semitones up and reach the
    // drone's third partial, near 19.
    const std::vector<Drone> drones = {{table.NoteFrequency(41), 0},    // D4
                                       {table.NoteFrequency(34), 0},    // G3
                                       {table.NoteFrequency(29), 12}};  // D3, the default octave
    const std::vector<double> detunes = {-20.0, -10.0, -5.0, 0.0, 5.0, 10.0, 20.0};
    for (const double db : {-6.0, 0.0}) {
        Condition condition{"drone " + std::to_string(static_cast<int>(db)) + " dB", {}};
        // Starts over for each level, so both conditions hold the same generated notes and differ
        // only in how loud the drone is. Each has 3 * 13 * 7 + 3 * 4 + 24 * 3 = 357 items.
        unsigned seed = 100;
        for (const Drone& drone : drones)
            for (int interval = drone.firstInterval; interval <= drone.firstInterval + 12;
                 ++interval)
                for (const double detune : detunes)
                    condition.items.push_back(
                        DroneItem(drone.hz, interval, detune, db, 0.0, 0.0, seed++));
        // Notes with a vibrato of 20 cents, on the intervals where they swing across or close to
        // partials they share with the drone.
        for (const int interval : {0, 7, 12})
            for (const double detune : {-10.0, -5.0, 5.0, 10.0})
                condition.items.push_back(
                    DroneItem(drones[0].hz, interval, detune, db, 20.0, 0.0, seed++));
        // Only the bowed renders are taken, since DroneItem already makes erhu-like notes.
        for (const Player& player : bowed)
            for (const int below : {0, 7, 12})
                condition.items.push_back(BowedOverDrone(player, below, db));
        conditions.push_back(std::move(condition));
    }
    Condition room{"drone -6 dB through a 0.3 s room", {}};
    unsigned seed = 500;
    // No detune of 0 here: each note lies at least 5 cents from its tempered interval. That gives
    // 13 * 4 = 52 items.
    for (int interval = 0; interval <= 12; ++interval)
        for (const double detune : {-10.0, -5.0, 5.0, 10.0})
            room.items.push_back(DroneItem(drones[0].hz, interval, detune, -6.0, 0.0, 0.3, seed++));
    conditions.push_back(std::move(room));
    // A loudspeaker on another sound card than the microphone: another clock.
    Condition clock{"drone -6 dB on a clock 100 ppm off", {}};
    for (int interval = 0; interval <= 12; ++interval)
        for (const double detune : {-10.0, -5.0, 5.0, 10.0})
            clock.items.push_back(
                DroneItem(drones[0].hz, interval, detune, -6.0, 0.0, 0.0, seed++, 100.0, 8.0));
    conditions.push_back(std::move(clock));
}

// Per block where the clean note has a truth, the tracker's time-weighted mean of the room's
// file, found near that truth; what blockHz holds elsewhere.
std::vector<double> HeardInRoom(const std::vector<double>& wet,
                                const std::vector<double>& blockHz) {
    // The frame is much longer than the hop, so neighbouring readings overlap heavily. A frame is
    // centred inside its block but reaches 1024 samples to either side, and so may hear some of
    // the blocks around it.
    constexpr int kFrame = 2048, kHop = 128;
    test::FundamentalTracker tracker;
    std::vector<double> heard = blockHz;
    for (std::size_t b = 0; b < blockHz.size(); ++b) {
        if (blockHz[b] <= 0.0)
            continue;
        double sum = 0.0;
        int frames = 0;
        const std::size_t start = b * kBlockSamples;
        // The centres lie 64, 192, 320 and so on into the block. The loop ends early where a frame
        // would pass the end of the file.
        for (std::size_t centre = start + kHop / 2;
             centre < start + kBlockSamples && centre + kFrame / 2 <= wet.size(); centre += kHop) {
            const double hz = tracker.Fundamental(wet, centre - kFrame / 2, blockHz[b]);
            if (hz > 0.0) {
                sum += hz;
                ++frames;
            }
        }
        // With no frame read the block gets -1, not the clean truth, and the comparison against
        // the room's truth skips it.
        heard[b] = frames ? sum / frames : -1.0;
    }
    return heard;
}

void AddRooms(const std::vector<Player>& players, std::vector<Condition>& conditions) {
    for (const double rt60 : {0.3, 0.8}) {
        char name[48];
        std::snprintf(name, sizeof name, "room %.1f s", rt60);
        Condition condition{name, {}};
        // Starts over for each room, so a player gets the same seed in both and mainly the
        // reverberation time differs.
        unsigned seed = 900;
        for (const Player& player : players) {
            const std::vector<double> wet =
                test::Convolve(player.samples, test::RoomImpulse(rt60, 0.0, seed++));
            // blockHz stays the truth of the dry note. For the generated players both truths are
            // equal, so in the tracker's row of the comparison their blocks add errors of 0.
            condition.items.push_back({.name = player.name,
                                       .samples = Finished(wet),
                                       .blockHz = player.blockHz,
                                       .heardBlockHz = player.rendered
                                                           ? HeardInRoom(wet, player.blockHz)
                                                           : player.blockHz});
        }
        conditions.push_back(std::move(condition));
    }
}

// The metronome's click every `beatSeconds` from the take's start, its peak at `peak`.
std::vector<double> Clicks(std::size_t samples, double beatSeconds, double peak) {
    std::vector<double> clicks(samples, 0.0);
    // The sample farthest from zero, with its sign. Its size is taken only when dividing, so the
    // clicks keep their polarity.
    const double loudest = *std::ranges::max_element(
        kClickSound, [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    // Each click's place is worked out from its time, so the cut to whole samples doesn't add up
    // over the take. The inner loop cuts the last click at the end of the take.
    for (double at = 0.0; At(at) < samples; at += beatSeconds)
        for (std::size_t n = 0; n < kClickSound.size() && At(at) + n < samples; ++n)
            clicks[At(at) + n] = peak * kClickSound[n] / std::abs(loudest);
    return clicks;
}

// Clicks as loud as the note's peak at 100 beats a minute under every note, and the clicks
// alone at four tempos, where nothing should be read.
void AddClicks(const std::vector<Player>& players, std::vector<Condition>& conditions) {
    Condition with{"clicks", {}};
    for (const Player& player : players) {
        double peak = 0.0;
        for (double v : player.samples)
            peak = std::max(peak, std::abs(v));
        std::vector<double> mix = player.samples;
        // A beat of 0.6 s is 100 a minute. Click and note can meet at their peaks and double:
        // 20000 each would give 40000, which Finished scales by 0.75.
        const std::vector<double> clicks = Clicks(mix.size(), 0.6, peak);
        for (std::size_t n = 0; n < mix.size(); ++n)
            mix[n] += clicks[n];
        with.items.push_back(
            {.name = player.name, .samples = Finished(std::move(mix)), .blockHz = player.blockHz});
    }
    conditions.push_back(std::move(with));
    Condition alone{"clicks alone", {}};
    for (const int bpm : {60, 100, 140, 200}) {
        const std::vector<double> clicks = Clicks(At(kTake), 60.0 / bpm, 20000.0);
        // The truth is 0 in every block, so each reading here counts as one where nothing is
        // played.
        alone.items.push_back({.name = std::to_string(bpm) + " bpm",
                               .samples = Finished(clicks),
                               .blockHz = std::vector<double>(clicks.size() / kBlockSamples, 0.0)});
    }
    conditions.push_back(std::move(alone));
}

// A second-order section (the audio cookbook's), run over the samples in place.
void Filter(std::vector<double>& x, double hz, bool highPass) {
    // Dividing the sine by the root of 2 sets the quality to 0.707, which gives the flattest
    // passband and 3 dB of loss at `hz`.
    const double w = 2.0 * std::numbers::pi * hz / kSampleRate,
                 alpha = std::sin(w) / std::sqrt(2.0);
    const double c = std::cos(w), a0 = 1.0 + alpha;
    // The third coefficient on the input side equals the first, so b0 serves for both.
    const double b1 = highPass ? -(1.0 + c) : 1.0 - c,
                 b0 = highPass ? (1.0 + c) / 2 : (1.0 - c) / 2;
    const double a1 = -2.0 * c, a2 = 1.0 - alpha;
    // The memory starts empty on each call, so passes and signals don't affect each other.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (double& v : x) {
        const double y = (b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2) / a0;
        // The older values move before the newer ones replace them. The input is saved in x1
        // before v takes the output, as both share one place.
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        v = y;
    }
}

// A laptop's microphone: the band from 250 Hz to 5 kHz, twice over, and its own hiss and the
// fan's noise, in the same band, 10 dB under the note from the take's start.
void AddLaptopMicrophone(const std::vector<Player>& players, std::vector<Condition>& conditions) {
    Condition condition{"laptop microphone, SNR 10 dB", {}};
    // One generator runs on through all players, so each gets different noise.
    std::mt19937 random(10);
    std::normal_distribution<double> gaussian;
    for (const Player& player : players) {
        std::vector<double> mix = player.samples;
        std::vector<double> noise(mix.size());
        for (double& v : noise)
            v = gaussian(random);
        // Both are filtered before their levels are taken, so the 10 dB hold inside the
        // microphone's band. Two passes double the slope and leave 6 dB of loss at each edge.
        for (std::vector<double>* x : {&mix, &noise})
            for (int pass = 0; pass < 2; ++pass) {
                Filter(*x, 250.0, true);
                Filter(*x, 5000.0, false);
            }
        // Measured on the filtered note and not with PlayedRms, which would read the full sound: a
        // low note loses much of its fundamental below 250 Hz.
        const double noteRms =
            test::Rms(std::span(mix).subspan(At(kSettled), At(kLead + kHeld) - At(kSettled)));
        test::MixAt(mix, noise, test::Rms(noise), -10.0, noteRms);
        condition.items.push_back(
            {.name = player.name, .samples = Finished(std::move(mix)), .blockHz = player.blockHz});
    }
    conditions.push_back(std::move(condition));
}

void AddBelowFloor(const std::string& soundFont, const std::string& workDir,
                   std::vector<Condition>& conditions) {
    std::vector<BowedNote> notes;
    for (const int program : {42, 43})
        for (const int key : {43, 41, 40})
            notes.push_back({.program = program, .midiNote = key, .detuneCents = 0.0});
    // Rendered into a directory of their own, apart from the files of the bowed players.
    const auto renders = test::RenderBowed(notes, soundFont, workDir + "/low");
    if (!renders)
        return;
    Condition condition{"below the floor (G2 F2 E2)", {}};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The truth is the note asked for: the tracker is not made for these.
        std::vector<double> blockHz = (*renders)[i].blockHz;
        // Only the played blocks are replaced, so the marks for silence and for blocks to leave
        // out stay. The notes have no detune, so the key gives their pitch: about 98, 87 and 82
        // Hz.
        for (double& hz : blockHz)
            if (hz > 0.0)
                hz = KeyHz(notes[i].midiNote);
        condition.items.push_back(
            {.name = std::string(notes[i].program == 42 ? "cello " : "double bass ") +
                     std::to_string(notes[i].midiNote),
             .samples = (*renders)[i].samples,
             .blockHz = blockHz});
    }
    conditions.push_back(std::move(condition));
}

}  // namespace

std::optional<std::vector<Condition>> BuildRoomSet(const std::string& workDir) {
    // Without the sound font nothing can be rendered, so the caller gets no set at all.
    const auto soundFont = test::GeneralMidiSoundFont();
    if (!soundFont)
        return std::nullopt;
    std::vector<Player> bowed = BowedPlayers(*soundFont, workDir);
    if (bowed.empty())
        return std::nullopt;
    // A copy, because the drones further down take the bowed players alone.
    std::vector<Player> players = bowed;
    for (Player& p : GeneratedPlayers())
        players.push_back(std::move(p));

    // The order of the calls below is the order of the printout and sets the condition's number in
    // the WAV files' names, so a new condition is best added at the end.
    std::vector<Condition> conditions;
    Condition clean{"clean", {}};
    for (const Player& player : players)
        clean.items.push_back(Clean(player));
    conditions.push_back(std::move(clean));
    AddAccompaniments(players, *soundFont, workDir, conditions);
    AddDrones(bowed, conditions);
    AddRooms(players, conditions);
    AddClicks(players, conditions);
    AddLaptopMicrophone(players, conditions);
    AddBelowFloor(*soundFont, workDir, conditions);
    return conditions;
}

}  // namespace tonvara::room
