#pragma once
// The room set: the player's notes as a practice room changes them, each with the pitch every
// analysis block should read.
//
// Players: bowed strings rendered from a General MIDI sound font (violin, viola, cello, fiddle;
// G3 to D6, detuned up to 30 cents), whose truth is the tracker's of the clean render, and
// generated erhu-like notes with and without vibrato. What the room adds:
//   - an accompaniment: a piano or string-ensemble triad holding the note's pitch class with
//     a moving bass line, voiced below the note or about middle C, at -18 to 0 dB of the note;
//     and the same accompaniment alone;
//   - the program's drone (its own three partials and fade) at -6 and 0 dB, from 1 s before the
//     note, the note at every interval from it and detuned 0 to +-20 cents; once through a room,
//     once from 8 s before the note on a sound card whose clock runs 100 ppm off the
//     microphone's;
//   - a room: the note convolved with a decaying noise response (0.3 and 0.8 s, the tail as
//     strong as the direct sound, the direct path at sample 0). A rendered note's partials are
//     not quite harmonic and its sample swings slowly on its own; a room lifts some partials,
//     sinks others and smears the swing, so the pitch of the sound itself moves: the truth
//     tracker, read on the room's file, lies up to 14 cents from its reading of the clean
//     render (the viola's G3, in both rooms). Each room item therefore also carries the
//     tracker's reading of the room's file, for an analysis to be measured against both;
//   - the metronome's clicks, as loud as the note, and the clicks alone;
//   - a laptop's microphone: the note in its band (250 Hz to 5 kHz) under its noise at 10 dB SNR;
//   - notes below the analysis's floor: cello and double-bass G2, F2 and E2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvara::room {

// What else sounds in a block, for the accompaniment alone: its notes' pitches in Hz.
struct Voices {
    std::vector<double> hz;
};

struct Item {
    std::string name{};
    std::vector<std::int16_t> samples{};
    // Per whole block: the player's pitch in Hz; 0 where nothing is played, -1 where the block
    // holds the note's edge and may read either.
    std::vector<double> blockHz{};
    // Rooms: the truth tracker's reading of the room's file where blockHz has a pitch (a
    // generated note's truth is exact, so it is blockHz); empty elsewhere.
    std::vector<double> heardBlockHz{};
    double droneHz = 0.0;  // the drone the analysis is told of, 0 for none
    // The accompaniment alone: what sounds in each block (empty where it is in its edges).
    std::vector<Voices> voices{};
    // Drone items: the note's interval above the drone in semitones, its detune in cents, and
    // the same note without the drone, to measure the drone's pull against.
    int interval = 0;
    double detuneCents = 0.0;
    std::vector<std::int16_t> alone{};
};

struct Condition {
    std::string name;
    std::vector<Item> items;
};

// Every condition; renders are made in (and taken again from) workDir. Nothing when fluidsynth
// or the sound font is missing.
std::optional<std::vector<Condition>> BuildRoomSet(const std::string& workDir);

}  // namespace tonvara::room
