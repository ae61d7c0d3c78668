#include "player/tape_processor.h"

#include <SoundTouch.h>

#include <algorithm>
#include <vector>

namespace tonvara {

TempoSetting Clamped(TempoSetting setting) {
    setting.percent = std::clamp(setting.percent, kSlowestTempoPercent, kFastestTempoPercent);
    setting.semitones =
        std::clamp(setting.semitones, -kMostTransposeSemitones, kMostTransposeSemitones);
    return setting;
}

namespace {

// The tape as it is.
class DirectProcessor final : public TapeProcessor {
  public:
    DirectProcessor(ClipTape& tape, std::uint64_t start) : tape_(tape), next_(start) {}

    std::size_t Render(float* out, std::size_t frames) override {
        const std::size_t got = tape_.Read(next_, out, frames);
        next_ += got;
        return got;
    }
    double TapePosition() const override { return static_cast<double>(next_); }

  private:
    ClipTape& tape_;
    std::uint64_t next_;
};

// SoundTouch's WSOLA time stretch and its resampling transposition.
class StretchProcessor final : public TapeProcessor {
  public:
    StretchProcessor(ClipTape& tape, std::uint64_t start, TempoSetting setting)
        : tape_(tape),
          channels_(tape.Channels()),
          tempo_(setting.percent / 100.0),
          start_(static_cast<double>(start)),
          fed_(start - std::min<std::uint64_t>(start, kLeadFrames)),
          skip_(static_cast<std::size_t>(static_cast<double>(start - fed_) / tempo_)),
          input_(kFeedFrames * channels_) {
        stretch_.setChannels(static_cast<unsigned>(channels_));
        stretch_.setSampleRate(tape.Rate());
        stretch_.setTempo(tempo_);
        stretch_.setPitchSemiTones(setting.semitones);
        // Within a spliced sequence the sound runs at the file's own pace, so it drifts from the
        // average by up to what a sequence gives out less what it takes in, then splices back;
        // half of that centres the estimate.
        const int in = stretch_.getSetting(SETTING_NOMINAL_INPUT_SEQUENCE);
        const int out = stretch_.getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE);
        centre_ = (out - in) / 2.0;
    }

    std::size_t Render(float* out, std::size_t frames) override {
        // The stretch's first frames rise out of silence with a step; what comes from before
        // `start` is dropped, so a processor started mid-sound begins smoothly.
        while (skip_ > 0) {
            const std::size_t dropped = Produce(out, std::min(frames, skip_));
            skip_ -= dropped;
            if (dropped == 0) {
                skip_ = 0;
            }
        }
        const std::size_t done = Produce(out, frames);
        given_ += done;
        return done;
    }

    double TapePosition() const override {
        return start_ + static_cast<double>(given_) * tempo_ + centre_;
    }

  private:
    static constexpr std::size_t kFeedFrames = 1024;
    static constexpr std::uint64_t kLeadFrames = 512;

    std::size_t Produce(float* out, std::size_t frames) {
        std::size_t done = 0;
        while (done < frames) {
            done += stretch_.receiveSamples(out + done * channels_,
                                            static_cast<unsigned>(frames - done));
            if (done == frames || flushed_) {
                break;
            }
            const std::size_t got = tape_.Read(fed_, input_.data(), kFeedFrames);
            fed_ += got;
            if (got > 0) {
                stretch_.putSamples(input_.data(), static_cast<unsigned>(got));
            } else {
                stretch_.flush();  // the tape's end: what is still inside comes out
                flushed_ = true;
            }
        }
        return done;
    }

    ClipTape& tape_;
    const int channels_;
    const double tempo_;
    const double start_;
    double centre_ = 0.0;
    std::uint64_t fed_;
    std::size_t skip_;
    std::uint64_t given_ = 0;
    bool flushed_ = false;
    std::vector<float> input_;
    soundtouch::SoundTouch stretch_;
};

}  // namespace

std::unique_ptr<TapeProcessor> MakeTapeProcessor(ClipTape& tape, std::uint64_t start,
                                                 TempoSetting setting) {
    if (setting.IsOriginal()) {
        return std::make_unique<DirectProcessor>(tape, start);
    }
    return std::make_unique<StretchProcessor>(tape, start, setting);
}

}  // namespace tonvara
