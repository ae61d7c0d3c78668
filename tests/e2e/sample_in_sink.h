#pragma once
// Test helper: a sequence of bowed-like notes played into the default sink by the private server
// itself, from its sample cache. A client's own stream needs the client to keep up; on a loaded
// machine it starves and the sink plays short silences in the middle of a note, so what capture
// hears would depend on the machine's load. The server plays a cached sample on its own clock.
//
// The notes carry six harmonics, as a bowed string does: the precision analysis reads such a
// note within half a cent, where a lone sine in the low register can read up to 2 cents off.

#include <unistd.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "music/note_table.h"
#include "tests/support/run_command.h"
#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace tonvara::test {

struct PlayedNote {
    double hz = 0.0;
    double seconds = 0.0;
};

class SampleInSink {
  public:
    // Uploads the notes, one after the other, as one sample of the server's.
    explicit SampleInSink(const std::vector<PlayedNote>& notes) {
        std::vector<std::int16_t> samples;
        for (const PlayedNote& note : notes) {
            const auto count = static_cast<std::size_t>(note.seconds * kSampleRate);
            const std::vector<std::int16_t> tone =
                test::Tone(note.hz, count,
                           test::Harmonics({5000.0, 5000.0 / 2, 5000.0 / 3, 5000.0 / 4, 5000.0 / 5,
                                            5000.0 / 6}));
            samples.insert(samples.end(), tone.begin(), tone.end());
        }
        Upload(samples);
    }
    // Uploads any sound (mono, 44100 Hz) as one sample.
    explicit SampleInSink(const std::vector<std::int16_t>& samples) { Upload(samples); }
    ~SampleInSink() {
        if (uploaded_)
            RunCommand("pactl remove-sample " + name_);
    }
    SampleInSink(const SampleInSink&) = delete;
    SampleInSink& operator=(const SampleInSink&) = delete;

    // Starts it playing; false when the server could not.
    bool Play() const { return uploaded_ && RunCommand("pactl play-sample " + name_).status == 0; }
    // How long it plays.
    double Seconds() const { return seconds_; }

  private:
    void Upload(const std::vector<std::int16_t>& samples) {
        seconds_ = static_cast<double>(samples.size()) / kSampleRate;
        const std::string file = dir_.filePath("sample.wav").toStdString();
        WriteFile(file, WavBytes()
                            .RiffHeader()
                            .Format(1, 1, static_cast<std::uint32_t>(kSampleRate), 16, 2)
                            .Data(Pcm16(samples))
                            .Done());
        uploaded_ = RunCommand("pactl upload-sample " + file + " " + name_).status == 0;
    }

    QTemporaryDir dir_;
    std::string name_ = "tonvara-test-" + std::to_string(::getpid());
    double seconds_ = 0.0;
    bool uploaded_ = false;
};

// A note `cents` off the equal-tempered note index `note` (48 = A4 at 440 Hz).
inline PlayedNote NoteOff(int note, double cents, double seconds) {
    return {ShiftByCents(EqualTemperedFrequency(440.0, note), cents), seconds};
}

}  // namespace tonvara::test
