#pragma once
// Test MP3s made at test time: a generated sine written as WAV and encoded with lame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/test_signals.h"
#include "tests/support/wav_bytes.h"

namespace tonvara::test {

// `frames` frames of a sine at `hz`, the same in every channel, interleaved.
inline std::vector<std::int16_t> SineFrames(double hz, int rate, int channels, std::size_t frames,
                                            double amplitude = 10000) {
    return Interleaved(SineSamples(hz, frames, amplitude, rate),
                       static_cast<std::size_t>(channels));
}

inline std::string WriteWav16(const std::string& path, const std::vector<std::int16_t>& samples,
                              int rate, int channels) {
    const auto align = static_cast<std::uint16_t>(2 * channels);
    return WriteFile(path, WavBytes()
                               .RiffHeader()
                               .Format(1, static_cast<std::uint16_t>(channels),
                                       static_cast<std::uint32_t>(rate), 16, align)
                               .Data(Pcm16(samples))
                               .Done());
}

// Encodes `samples` with lame at `kbits` kbit/s into `path` (a WAV beside it is the source),
// with lame's further `options`. Empty when lame fails.
inline std::string EncodeMp3(const std::string& path, const std::vector<std::int16_t>& samples,
                             int rate, int channels, int kbits = 128,
                             const std::string& options = "") {
    const std::string wav = WriteWav16(path + ".wav", samples, rate, channels);
    const std::string command = "lame --quiet " + options + " -b " + std::to_string(kbits) + " '" +
                                wav + "' '" + path + "'";
    return std::system(command.c_str()) == 0 ? path : std::string();
}

// `count` bytes of noise drawn from `seed`, as a bad sector or a broken download leaves them.
inline std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1103515245 + 12345;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

// `file` with `junk` written over it from byte `at` on (the file grows if it must).
inline std::vector<std::uint8_t> Overwritten(std::vector<std::uint8_t> file, std::size_t at,
                                             const std::vector<std::uint8_t>& junk) {
    file.resize(std::max(file.size(), at + junk.size()));
    std::copy(junk.begin(), junk.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

}  // namespace tonvara::test
