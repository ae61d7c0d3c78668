/*
 * Picks the decoders for a path by its ending, tries MP3 before WAV, and returns the first clip
 * that reads, with the messages of the readers that failed. An MP3 failure stays in errors even
 * when the WAV reader then succeeds.
 */
#include "player/audio_file_loader.h"

#include <algorithm>
#include <cctype>

#include "player/mp3_decoder.h"
#include "player/wav_reader.h"

namespace tonvara {
namespace {

// Characters, not bytes: a UTF-8 continuation byte does not start one.
std::size_t CharacterCount(const std::string& path) {
    return static_cast<std::size_t>(std::count_if(path.begin(), path.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Only the path's side is lowered, so ending must be given in lower case; the size check keeps the
// start from falling before the path.
bool EndsWith(const std::string& path, const char* ending) {
    const std::size_t n = std::char_traits<char>::length(ending);
    return path.size() >= n &&
           std::equal(
               path.end() - static_cast<std::ptrdiff_t>(n), path.end(), ending,
               [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

AudioFileLoad LoadWith(const std::string& path, AudioFileReaders readers, const ClipLimit& limit) {
    AudioFileLoad load;
    const auto take = [&load](ClipReadResult result, LoadedKind kind) {
        if (result.clip) {
            load.kind = kind;
            load.clip = std::move(*result.clip);
            load.note = std::move(result.note);
            load.damage = std::move(result.damage);
        } else {
            load.errors.push_back(std::move(result.error));
        }
    };
    if (readers.mp3) {
        take(DecodeMp3(path, limit), LoadedKind::kMp3);
    }
    if (readers.wav && load.kind == LoadedKind::kNone) {
        take(ReadWav(path, limit), LoadedKind::kWav);
    }
    return load;
}

}  // namespace

AudioFileReaders ReadersFor(const std::string& path) {
    // Up to five characters both readers are tried whatever the ending: "é.mp3" is six bytes but
    // five characters, so it gets both, while "ab.wav" gets only the WAV reader.
    if (CharacterCount(path) <= 5) {
        return {true, true};
    }
    return {EndsWith(path, ".mp3"), EndsWith(path, ".wav")};
}

AudioFileLoad LoadAudioFile(const std::string& path) {
    return LoadWith(path, ReadersFor(path), ClipLimit{});
}

}  // namespace tonvara
