/*
 * Groups voiced readings into runs and releases a run as a note when it ends. A reading too far
 * from the mean, a long pause or silence closes the run; Close then decides on length and drift,
 * picks the pitches and empties the run either way.
 */
#include "practice/steady_note_tracker.h"

#include <cmath>

#include "music/note_table.h"

namespace tonvara {

std::optional<SteadyNote> SteadyNoteTracker::Hear(double seconds, double hz,
                                                  double vibratoWidthCents) {
    std::optional<SteadyNote> ended;
    if (!run_.empty()) {
        const double cents = CentsBetween(hz, run_.front().hz);
        const double mean = centsSum_ / static_cast<double>(run_.size());
        if (std::abs(cents - mean) > kSteadyToleranceCents ||
            seconds - run_.back().seconds > kMaxGapSeconds) {
            ended = Close();
        }
    }
    // Measured again because Close may have emptied the run, making this reading the new first
    // one, at 0 cents.
    const double cents = run_.empty() ? 0.0 : CentsBetween(hz, run_.front().hz);
    run_.push_back({seconds, hz, cents, vibratoWidthCents});
    centsSum_ += cents;
    return ended;
}

std::optional<SteadyNote> SteadyNoteTracker::Silence() {
    return run_.empty() ? std::nullopt : Close();
}

bool SteadyNoteTracker::Drifts() const {
    // Least-squares slope of the run's pitch over its time.
    const double n = static_cast<double>(run_.size());
    double st = 0.0, sc = 0.0, stt = 0.0, stc = 0.0;
    for (const Reading& r : run_) {
        const double t = r.seconds - run_.front().seconds;
        st += t;
        sc += r.cents;
        stt += t * t;
        stc += t * r.cents;
    }
    const double spread = n * stt - st * st;
    // No spread in time, as with a single reading, leaves no slope to compute.
    if (spread <= 0.0) {
        return false;
    }
    return std::abs((n * stc - st * sc) / spread) > kMaxDriftCentsPerSecond;
}

std::optional<SteadyNote> SteadyNoteTracker::Close() {
    std::optional<SteadyNote> note;
    const Reading& first = run_.front();
    const Reading& last = run_.back();
    // The last reading is credited with the interval before it: readings at 0, 0.125, 0.25 and
    // 0.375 s count as held for 0.5 s.
    const double lastStep = run_.size() > 1 ? last.seconds - run_[run_.size() - 2].seconds : 0.0;
    const double held = last.seconds - first.seconds + lastStep;
    if (held >= kMinHeldSeconds && !Drifts()) {
        kept_.clear();
        double vibrato = 0.0;
        for (const Reading& r : run_) {
            // With readings at 0, 0.125, 0.25 and 0.375 s, only the middle two lie inside both
            // guards.
            if (r.seconds >= first.seconds + kEdgeGuardSeconds &&
                r.seconds <= last.seconds - kEdgeGuardSeconds) {
                kept_.push_back(r.hz);
                vibrato += r.vibratoWidthCents;
            }
        }
        if (kept_.empty()) {
            for (const Reading& r : run_) {
                kept_.push_back(r.hz);
                vibrato += r.vibratoWidthCents;
            }
        }
        // The note's span points into kept_, so its pitches last only until a later Close refills
        // that buffer.
        note = SteadyNote{first.seconds, held, vibrato / static_cast<double>(kept_.size()), kept_};
    }
    run_.clear();
    centsSum_ = 0.0;
    return note;
}

}  // namespace tonvara
