/*
 * Turns an MP3 or WAV file into single-channel 16-bit samples at 44100 Hz without holding the
 * whole sound in memory. Open chooses a reader and loads the first piece; Read maps each output
 * sample to a source frame and has NextPiece replace the piece once that frame lies beyond it. A
 * failure in mid-stream just makes Read stop short, so callers must look at Failure once no more
 * samples come. ReadAnalysisSamples runs the whole sequence and collects the result.
 */
#include "player/analysis_sample_stream.h"

#include <algorithm>

#include "player/analysis_snippet.h"
#include "player/audio_file_loader.h"
#include "player/mp3_decoder.h"

namespace tonvara {
namespace {

constexpr double kAnalysisRate = 44100.0;
// Stored WAV bytes read at a time.
constexpr std::size_t kWavPiece = 1 << 16;

}  // namespace

AnalysisSampleStream::AnalysisSampleStream(std::unique_ptr<ByteSource> file)
    : file_(std::move(file)) {}

AnalysisSampleStream::~AnalysisSampleStream() = default;

std::unique_ptr<AnalysisSampleStream> AnalysisSampleStream::Open(const std::string& path,
                                                                 std::string& error) {
    AudioFileReaders readers = ReadersFor(path);
    // A name that points to neither reader is tried as WAV.
    readers.wav = readers.wav || !readers.mp3;
    OpenedFile opened = FileByteSource::Open(path);
    switch (opened.outcome) {
        case OpenedFile::kCannotOpen:
            error = readers.wav ? kWavCannotOpen : kMp3CannotOpen;
            return nullptr;
        case OpenedFile::kNotRegular:
            error = kNotRegularFile;
            return nullptr;
        case OpenedFile::kOpened:
            break;
    }
    return Open(std::move(opened.file), readers, error);
}

std::unique_ptr<AnalysisSampleStream> AnalysisSampleStream::Open(std::unique_ptr<ByteSource> source,
                                                                 AudioFileReaders readers,
                                                                 std::string& error) {
    std::unique_ptr<AnalysisSampleStream> stream(new AnalysisSampleStream(std::move(source)));
    // A short name goes to both readers, MP3 first; the last one's words are said.
    if (readers.mp3 && stream->OpenMp3(error)) {
        return stream;
    }
    if (readers.wav && stream->OpenWav(error)) {
        return stream;
    }
    return nullptr;
}

bool AnalysisSampleStream::OpenMp3(std::string& error) {
    const std::optional<std::uint64_t> start = Mp3SoundStart(*file_, error);
    if (!start) {
        return false;
    }
    mp3_ = std::make_unique<Mp3Stream>(*file_, *start);
    try {
        // Decoding the first piece now refuses a file that yields no sound, and sets format_
        // before anything divides by its fields.
        if (!NextPiece()) {
            error = failure_.empty() ? kMp3NotConverted : failure_;
            return false;
        }
    } catch (const std::bad_alloc&) {
        error = kNotEnoughMemory;
        return false;
    }
    return true;
}

// Also runs after a failed MP3 attempt, so it first clears what that left: NextPiece would prefer
// a remaining mp3_, and a set ended_ would stop it at once.
bool AnalysisSampleStream::OpenWav(std::string& error) {
    mp3_.reset();
    ended_ = false;
    havePiece_ = false;
    failure_.clear();
    WavOpening opening = ReadWavLayout(*file_);
    if (!opening.layout) {
        error = opening.error;
        return false;
    }
    wav_ = std::move(opening.layout);
    format_ = wav_->clip;
    note_ = wav_->note;
    // Both sides are durations in seconds, so the limit holds for any source rate.
    if (static_cast<double>(wav_->frames) / format_.samplesPerSec >
        kMaxAnalysisSamples / kAnalysisRate) {
        error = kAnalysisTooLong;
        return false;
    }
    // With 4-byte frames a piece is 16384 frames. The minimum of one keeps a frame larger than
    // kWavPiece readable.
    const std::size_t frames = std::max<std::size_t>(1, kWavPiece / wav_->frameBytes);
    stored_.resize(frames * wav_->frameBytes);
    if (!wav_->StoredAsDelivered()) {
        converted_.resize(frames * format_.blockAlign);
    }
    // The result is not needed: with no first piece the open still succeeds, Read returns 0 and a
    // read error waits in failure_.
    NextPiece();
    return true;
}

std::uint64_t AnalysisSampleStream::EstimatedSamples() const {
    const std::uint64_t frames = wav_   ? wav_->frames
                                 : mp3_ ? mp3_->EstimatedBytes() / format_.blockAlign
                                        : 0;
    // For example, 96000 frames at 48000 Hz give 88200 samples. For MP3 the frame count is itself
    // an estimate.
    return static_cast<std::uint64_t>(static_cast<double>(frames) * kAnalysisRate /
                                      format_.samplesPerSec);
}

bool AnalysisSampleStream::NextPiece() {
    if (ended_) {
        return false;
    }
    if (havePiece_) {
        // pieceFrame_ is the index of the piece's first frame in the whole sound, so it advances
        // by the length of the piece being replaced. Clearing havePiece_ next means a failure or
        // exception below leaves no stale piece in use.
        pieceFrame_ += piece_.size() / format_.blockAlign;
    }
    havePiece_ = false;
    if (mp3_) {
        std::span<const std::uint8_t> sound;
        switch (mp3_->Next(sound)) {
            case Mp3Stream::Step::kSound:
                format_ = mp3_->Format();
                piece_ = sound;
                havePiece_ = true;
                return true;
            case Mp3Stream::Step::kReadFailed:
                failure_ = kMp3ReadFailed;
                break;
            case Mp3Stream::Step::kRefused:
                failure_ = kMp3NotConverted;
                break;
            case Mp3Stream::Step::kEnded:
                break;
        }
        ended_ = true;
        return false;
    }
    if (!wav_ || wavFrame_ >= wav_->frames) {
        ended_ = true;
        return false;
    }
    const std::size_t frames = static_cast<std::size_t>(
        std::min<std::uint64_t>(stored_.size() / wav_->frameBytes, wav_->frames - wavFrame_));
    const std::span<std::uint8_t> stored(stored_.data(), frames * wav_->frameBytes);
    const ReadOutcome read = file_->ReadAt(wav_->dataOffset + wavFrame_ * wav_->frameBytes, stored);
    // A short read discards the whole piece, including any complete frames that did arrive.
    if (read.failed || read.got < stored.size()) {
        failure_ = read.failed ? kWavReadFailed : kWavTruncated;
        ended_ = true;
        return false;
    }
    // wavFrame_ is the next frame to read from the file and runs ahead of pieceFrame_, which marks
    // the start of the piece in use.
    wavFrame_ += frames;
    if (wav_->StoredAsDelivered()) {
        piece_ = stored;
    } else {
        piece_ = std::span(converted_.data(), ConvertWavFrames(*wav_, stored, converted_.data()));
    }
    havePiece_ = true;
    return true;
}

// The frame nearest below sample `sample`'s time, reckoned exactly as CutAnalysisSnippet
// reckons it from the clip's start.
std::uint64_t AnalysisSampleStream::FrameOfSample(std::uint64_t sample) const {
    const std::size_t a = format_.blockAlign;
    const double framesPerStep = format_.samplesPerSec / kAnalysisRate;
    // Truncates to a byte offset first and to a frame second. At 22050 Hz with 4-byte frames,
    // sample 3 lies at frame 1.5, byte 6, hence frame 1.
    return static_cast<std::size_t>(framesPerStep * static_cast<double>(sample) * a) / a;
}

// Returns fewer samples than asked only when the stream has ended or failed; nextSample_ carries
// the position over to the next call.
std::size_t AnalysisSampleStream::Read(std::span<std::int16_t> out) {
    std::size_t filled = 0;
    while (filled < out.size() && havePiece_) {
        const std::uint64_t frame = FrameOfSample(nextSample_);
        const std::uint64_t pieceFrames = piece_.size() / format_.blockAlign;
        if (frame >= pieceFrame_ + pieceFrames) {
            try {
                NextPiece();
            } catch (const std::bad_alloc&) {
                failure_ = kNotEnoughMemory;
                ended_ = true;
                havePiece_ = false;
            }
            // Going round again checks havePiece_, which is false after the end or a failure, and
            // works out the frame anew, as the next piece may still end before it.
            continue;
        }
        // Checked only once a frame for the sample is known to exist, so a sound of exactly
        // kMaxAnalysisSamples ends normally.
        if (nextSample_ >= kMaxAnalysisSamples) {
            failure_ = kAnalysisTooLong;
            ended_ = true;
            havePiece_ = false;
            break;
        }
        out[filled++] = AnalysisValueOfFrame(
            piece_, format_, static_cast<std::size_t>(frame - pieceFrame_) * format_.blockAlign);
        ++nextSample_;
    }
    return filled;
}

std::string AnalysisSampleStream::Note() const {
    if (mp3_) {
        return DamageNote(mp3_->Damage());
    }
    return note_;
}

std::optional<std::vector<std::int16_t>> ReadAnalysisSamples(const std::string& path,
                                                             std::string& error,
                                                             std::string& note) {
    const std::unique_ptr<AnalysisSampleStream> stream = AnalysisSampleStream::Open(path, error);
    if (!stream) {
        return std::nullopt;
    }
    std::vector<std::int16_t> samples;
    try {
        // Two spare samples absorb the rounding down of the estimate, and the cap bounds the
        // memory reserved.
        samples.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(stream->EstimatedSamples() + 2, kMaxAnalysisSamples)));
        std::vector<std::int16_t> piece(1 << 16);
        while (const std::size_t got = stream->Read(piece)) {
            samples.insert(samples.end(), piece.begin(),
                           piece.begin() + static_cast<std::ptrdiff_t>(got));
        }
    } catch (const std::bad_alloc&) {
        error = kNotEnoughMemory;
        return std::nullopt;
    }
    // A late failure discards the samples already gathered, so the caller gets the whole sound or
    // none. The note is written on success alone.
    if (!stream->Failure().empty()) {
        error = stream->Failure();
        return std::nullopt;
    }
    note = stream->Note();
    return samples;
}

}  // namespace tonvara
