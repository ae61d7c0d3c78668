/*
 * Timed channel messages are collected as raw bytes, serialised as a MIDI file and turned into
 * samples by running fluidsynth. Every message passes through Add, which also notes its channel.
 * File works on a sorted copy of the events, so calls may come in any time order and a track can
 * be written more than once. RenderMidi compares File's bytes with the .mid already on disk to
 * decide whether the .raw beside it still holds.
 */
#include "tests/support/midi_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tonvara::test {
namespace {

constexpr int kTicksPerSecond = 960;  // 480 per quarter at the default 120 per minute

// Cuts to a whole tick, about 1 ms: 0.5 s gives 480. The result is unsigned, so seconds must not
// be negative.
unsigned Ticks(double seconds) {
    return static_cast<unsigned>(seconds * kTicksPerSecond);
}

// MIDI's variable-length number: seven bits a byte, highest group first, the top bit set on each
// byte but the last. 480 splits into 0x60 and 3 and goes out as 0x83 0x60. Four bytes hold values
// below 2^28.
void PutVariableLength(std::vector<unsigned char>& out, unsigned value) {
    std::array<unsigned char, 4> bytes{};
    int n = 0;
    // Tests after the first pass, so that 0 still yields one byte.
    do {
        bytes[n++] = value & 0x7f;
        value >>= 7;
    } while (value);
    while (n > 1)
        out.push_back(bytes[--n] | 0x80);
    out.push_back(bytes[0]);
}

void PutBigEndian(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back((value >> (8 * i)) & 0xff);
}

// A file that cannot be opened reads as empty, which never equals a MIDI file, so RenderMidi then
// renders afresh.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void MidiTrack::Add(double seconds, std::vector<unsigned char> bytes) {
    // The low four bits of a channel message's first byte are its channel, so `bytes` must not be
    // empty.
    const int channel = bytes[0] & 0x0f;
    if (std::ranges::find(channels_, channel) == channels_.end())
        channels_.push_back(channel);
    events_.push_back({Ticks(seconds), std::move(bytes)});
}

void MidiTrack::Program(double seconds, int channel, int program) {
    Add(seconds, {static_cast<unsigned char>(0xc0 | channel), static_cast<unsigned char>(program)});
}

void MidiTrack::Bend(double seconds, int channel, double cents, double rangeCents) {
    // 14 bits with 8192 as no bend: 50 cents in a range of 200 gives 10240, sent low seven bits
    // first as 0 and 80. A full upward bend would be 16384, one too many, hence the clamp.
    const int bend =
        std::clamp(8192 + static_cast<int>(std::lround(cents / rangeCents * 8192.0)), 0, 16383);
    Add(seconds, {static_cast<unsigned char>(0xe0 | channel),
                  static_cast<unsigned char>(bend & 0x7f), static_cast<unsigned char>(bend >> 7)});
}

void MidiTrack::Note(double onSeconds, double offSeconds, int channel, int key, int velocity) {
    Add(onSeconds, {static_cast<unsigned char>(0x90 | channel), static_cast<unsigned char>(key),
                    static_cast<unsigned char>(velocity)});
    Add(offSeconds,
        {static_cast<unsigned char>(0x80 | channel), static_cast<unsigned char>(key), 0});
}

void MidiTrack::BendRange(double seconds, int channel, int semitones) {
    // Registered parameter 0, 0 (the bend's range): its coarse value in semitones, fine 0 cents.
    Control(seconds, channel, 101, 0);
    // 101 and 100 choose the parameter that 6 and 38 then set, so these calls must keep their
    // order. They share a tick, and File's stable sort leaves them as added.
    Control(seconds, channel, 100, 0);
    Control(seconds, channel, 6, semitones);
    Control(seconds, channel, 38, 0);
}

// Clamped because a data byte above 127 would be read as the start of a new message.
void MidiTrack::Control(double seconds, int channel, int controller, int value) {
    Add(seconds,
        {static_cast<unsigned char>(0xb0 | channel), static_cast<unsigned char>(controller),
         static_cast<unsigned char>(std::clamp(value, 0, 127))});
}

std::vector<unsigned char> MidiTrack::File(double endSeconds) const {
    std::vector<Event> events;
    // Controllers 91 and 93 are the reverb and chorus sends. Put in first at tick 0, they precede
    // the track's own events there, which can still override them.
    for (const int channel : channels_) {
        events.push_back({0, {static_cast<unsigned char>(0xb0 | channel), 91, 0}});
        events.push_back({0, {static_cast<unsigned char>(0xb0 | channel), 93, 0}});
    }
    events.insert(events.end(), events_.begin(), events_.end());
    // Stable, so events on one tick stay in call order: when a key is repeated without a gap, the
    // earlier note's off comes before the next one's on.
    std::ranges::stable_sort(events, {}, &Event::tick);
    // The end-of-track event must come last. An endSeconds before the last event is moved up to
    // it, or the unsigned difference below would wrap. The track must hold at least one event.
    events.push_back({std::max(Ticks(endSeconds), events.back().tick), {0xff, 0x2f, 0x00}});

    std::vector<unsigned char> track;
    unsigned tick = 0;
    for (const Event& event : events) {
        PutVariableLength(track, event.tick - tick);
        tick = event.tick;
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
    }
    std::vector<unsigned char> file = {'M', 'T', 'h', 'd'};
    PutBigEndian(file, 6, 4);
    PutBigEndian(file, 0, 2);
    PutBigEndian(file, 1, 2);
    // Ticks per quarter note. Without a tempo event a quarter lasts half a second, so 960 / 2 =
    // 480.
    PutBigEndian(file, kTicksPerSecond / 2, 2);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBigEndian(file, static_cast<unsigned>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

std::optional<std::string> GeneralMidiSoundFont() {
    const std::string font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!std::filesystem::exists(font) || std::system("fluidsynth --version >/dev/null 2>&1") != 0)
        return std::nullopt;
    return font;
}

std::optional<std::vector<double>> RenderMidi(const MidiTrack& track, double seconds,
                                              const std::string& soundFont,
                                              const std::string& workDir, const std::string& name) {
    const std::string midiPath = workDir + "/" + name + ".mid";
    const std::string rawPath = workDir + "/" + name + ".raw";
    const std::vector<unsigned char> midi = track.File(seconds);
    // Only the MIDI bytes are compared: a render with another sound font needs its own name or
    // workDir.
    if (!std::filesystem::exists(rawPath) || ReadBytes(midiPath) != midi) {
        {
            // The inner block closes the stream, so the whole file is on disk before fluidsynth
            // reads it.
            std::ofstream out(midiPath, std::ios::binary);
            out.write(reinterpret_cast<const char*>(midi.data()),
                      static_cast<std::streamsize>(midi.size()));
        }
        const std::string command =
            "fluidsynth -q -n -i -R 0 -C 0 -g 0.5 -r 44100 -T raw -O float "
            "-E little -F '" +
            rawPath + "' '" + soundFont + "' '" + midiPath + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            // A partial .raw left here would be taken as finished by the next call, since the .mid
            // beside it already matches.
            std::filesystem::remove(rawPath);
            return std::nullopt;
        }
    }
    std::ifstream in(rawPath, std::ios::binary);
    std::vector<double> mono;
    // One stereo frame of 32-bit floats, as the command's output format sets. An incomplete frame
    // at the end is dropped.
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        mono.push_back(0.5 * (frame[0] + frame[1]));
    return mono;
}

}  // namespace tonvara::test
