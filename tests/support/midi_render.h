#pragma once
// General MIDI music rendered offline by fluidsynth from a sound font: a one-track file
// (format 0) of programs, pitch bends and notes, with reverb and chorus off, or a note's tail
// smears over the blocks after it.

#include <optional>
#include <string>
#include <vector>

namespace tonvara::test {

class MidiTrack {
  public:
    // General MIDI program, from 0 (40 violin, 0 piano, 48 string ensemble, ...).
    void Program(double seconds, int channel, int program);
    // A pitch bend, two semitones at full range unless the channel's range was set otherwise
    // (say so in `rangeCents`).
    void Bend(double seconds, int channel, double cents, double rangeCents = 200.0);
    // The channel's bend range, in whole semitones.
    void BendRange(double seconds, int channel, int semitones);
    void Note(double onSeconds, double offSeconds, int channel, int key, int velocity);
    // A controller's value (7 volume, 11 expression, 101/100/6 the bend range's registered
    // parameter...).
    void Control(double seconds, int channel, int controller, int value);
    // The file, ending at endSeconds.
    std::vector<unsigned char> File(double endSeconds) const;

  private:
    struct Event {
        unsigned tick;
        std::vector<unsigned char> bytes;
    };
    void Add(double seconds, std::vector<unsigned char> bytes);

    std::vector<Event> events_;
    std::vector<int> channels_;  // in first use
};

// The sound font renders need, when it and fluidsynth are installed.
std::optional<std::string> GeneralMidiSoundFont();

// The track rendered at 44100 Hz, the two channels averaged, in full scale 1; `name`.mid and
// `name`.raw are written in workDir, and a render of the same file found there is taken as it
// is. Nothing when fluidsynth fails.
std::optional<std::vector<double>> RenderMidi(const MidiTrack& track, double seconds,
                                              const std::string& soundFont,
                                              const std::string& workDir, const std::string& name);

}  // namespace tonvara::test
