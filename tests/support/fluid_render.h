#pragma once
// General MIDI files written in code and rendered offline with fluidsynth: a one-track (format
// 0) file of events with their delta times, and its sound as mono samples at 44100 Hz (the
// channels averaged), reverb and chorus off so that a note's tail does not smear over the next.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tonvara::test {

class MidiTrack {
  public:
    // An event `delta` ticks after the one before (and any rest since).
    void Event(unsigned delta, std::initializer_list<unsigned char> bytes) {
        Event(delta, std::vector<unsigned char>(bytes));
    }
    void Event(unsigned delta, const std::vector<unsigned char>& bytes) {
        PutVariableLength(delta + rest_);
        rest_ = 0;
        track_.insert(track_.end(), bytes.begin(), bytes.end());
    }
    // Ticks of nothing before the next event.
    void Rest(unsigned ticks) { rest_ += ticks; }
    // The pitch bend of a detune in cents, the bend's range 2 semitones either way.
    void Bend(double cents) {
        const long bend = 8192 + std::lround(cents / 200.0 * 8192.0);
        const unsigned value = static_cast<unsigned>(std::clamp(bend, 0L, 16383L));
        Event(0, {0xe0, static_cast<unsigned char>(value & 0x7f),
                  static_cast<unsigned char>(value >> 7)});
    }
    // The whole file, `ticksPerQuarter` ticks a quarter at the default 120 quarters a minute.
    std::vector<unsigned char> File(unsigned ticksPerQuarter) const {
        // The track ends after its last rest.
        MidiTrack ended = *this;
        ended.Event(0, {0xff, 0x2f, 0x00});
        const std::vector<unsigned char>& track = ended.track_;
        std::vector<unsigned char> file = {'M', 'T', 'h', 'd'};
        PutBigEndian(file, 6, 4);
        PutBigEndian(file, 0, 2);
        PutBigEndian(file, 1, 2);
        PutBigEndian(file, ticksPerQuarter, 2);
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutBigEndian(file, static_cast<unsigned>(track.size()), 4);
        file.insert(file.end(), track.begin(), track.end());
        return file;
    }

  private:
    void PutVariableLength(unsigned value) {
        std::array<unsigned char, 4> bytes{};
        int n = 0;
        do {
            bytes[n++] = value & 0x7f;
            value >>= 7;
        } while (value);
        while (n > 1) {
            track_.push_back(bytes[--n] | 0x80);
        }
        track_.push_back(bytes[0]);
    }
    static void PutBigEndian(std::vector<unsigned char>& out, unsigned value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out.push_back((value >> (8 * i)) & 0xff);
        }
    }

    std::vector<unsigned char> track_;
    unsigned rest_ = 0;
};

// Debian's General MIDI sound font, when it and fluidsynth are installed.
inline std::optional<std::string> GeneralMidiSoundFont() {
    const std::string font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    if (!std::filesystem::exists(font) ||
        std::system("fluidsynth --version >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    return font;
}

// The file's sound, rendered in `workDir`; nothing when fluidsynth fails.
inline std::optional<std::vector<double>> RenderMidi(const std::vector<unsigned char>& midi,
                                                     const std::string& soundFont,
                                                     const std::string& workDir) {
    const std::string midiPath = workDir + "/render.mid", rawPath = workDir + "/render.raw";
    {
        std::ofstream out(midiPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(midi.data()),
                  static_cast<std::streamsize>(midi.size()));
    }
    const std::string command =
        "fluidsynth -q -n -i -R 0 -C 0 -g 0.5 -r 44100 -T raw -O float -E little -F '" + rawPath +
        "' '" + soundFont + "' '" + midiPath + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    std::ifstream in(rawPath, std::ios::binary);
    std::vector<double> mono;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        mono.push_back(0.5 * (frame[0] + frame[1]));
    }
    return mono;
}

}  // namespace tonvara::test
