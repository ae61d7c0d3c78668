#pragma once
// A metronome part planned click by click, in place of the metronome's loop: each click at a
// sample of its own with an accent of its own, so a count-in, a piece's changes of tempo and
// time, a pickup and any tempo scale click where the music puts its beats, without the drift a
// loop of whole samples per beat at a rounded tempo would gather. Its clicks from one sample on
// may repeat (bars chosen to loop) every so many samples. Rendering takes no lock and allocates
// nothing.

#include <cstdint>
#include <span>
#include <vector>

namespace tonvara {

struct PlannedClick {
    std::int64_t sample = 0;  // from the track's start
    double accent = 1.0;      // the click's strength, 0..1
};

class ClickTrack {
  public:
    // `clicks` in ascending order. When `repeatLength` is above 0, those from `repeatFrom` to
    // `repeatFrom + repeatLength` repeat every `repeatLength` samples for as long as the track
    // plays, and any after them are not heard.
    explicit ClickTrack(std::vector<PlannedClick> clicks, std::int64_t repeatFrom = 0,
                        std::int64_t repeatLength = 0);

    // The track's samples from `position` on, each click the metronome's click (click_sound.h)
    // times its accent and `gain`; silence between them and after the last.
    void Render(std::int64_t position, std::span<std::int16_t> out, double gain) const;

    const std::vector<PlannedClick>& Clicks() const { return clicks_; }

  private:
    // Adds the clicks of [first, last) shifted by `shift` samples to out, which starts at
    // `position`.
    void Add(std::size_t first, std::size_t last, std::int64_t shift, std::int64_t position,
             std::span<std::int16_t> out, double gain) const;

    std::vector<PlannedClick> clicks_;
    std::size_t firstRepeated_ = 0;  // the first click from repeatFrom_ on
    std::size_t endRepeated_ = 0;    // the first after the repeated part
    std::int64_t repeatFrom_ = 0;
    std::int64_t repeatLength_ = 0;
};

}  // namespace tonvara
