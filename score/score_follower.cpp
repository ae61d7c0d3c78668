#include "score/score_follower.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "music/note_table.h"

namespace tonvara {

namespace {

// How far from the player's place the alignment looks, in score notes either way.
constexpr int kBand = 32;
constexpr float kUnreached = std::numeric_limits<float>::infinity();
constexpr float kExtraCost = 1.0f;
constexpr float kMissedCost = 1.0f;
constexpr float kWrongCost = 1.5f;
// A match costs a little for its distance from the reference, so of two candidates the nearer
// wins, and in "in time" mode a little for its distance from the beat; never as much as a step.
constexpr double kCentsWeight = 1.0 / 200.0;
constexpr double kBeatWeight = 0.2;
constexpr double kLatestBeats = 2.0;
constexpr double kMatchCents = 50.0;
// Costs this close are equal: sums of the same steps in another order differ by rounding.
constexpr float kSameCost = 1e-4f;
// A note heard for no longer than this is a fragment: the note model cut a note's first
// reading off where the bow's noise or a leap made it start twice. A note of the same pitch
// beginning this soon after it is the note it began.
constexpr double kFragmentSeconds = 0.01;
constexpr double kFragmentJoinSeconds = 0.4;

enum Step : std::uint8_t { kMatched, kWrong, kExtra, kMissed };

}  // namespace

ScoreFollower::ScoreFollower(const Performance& performance, const DegreeReference& reference,
                             FollowMode mode, double firstOnset)
    : performance_(performance),
      mode_(mode),
      firstOnset_(firstOnset),
      scored_(performance.notes.size()) {
    for (const PerformedNote& note : performance.notes) {
        std::size_t k = 0;
        while (k < keyReferences_.size() && keyReferences_[k].Key() != note.key) {
            ++k;
        }
        if (k == keyReferences_.size()) {
            keyReferences_.push_back(reference.InKey(note.key));
        }
        keyOf_.push_back(static_cast<std::uint8_t>(k));
    }
    // Before a note is played, reaching score position j means passing over j notes.
    Row start;
    const int count = static_cast<int>(performance.notes.size());
    for (int j = 0; j <= std::min(count, kBand); ++j) {
        start.cost.push_back(static_cast<float>(j) * kMissedCost);
        start.step.push_back(kMissed);
    }
    rows_.push_back(std::move(start));
}

const DegreeReference& ScoreFollower::ReferenceOf(int scoreNote) const {
    return keyReferences_[keyOf_[scoreNote]];
}

double ScoreFollower::MatchCost(const HeardNote& played, int scoreNote) const {
    const PerformedNote& note = performance_.notes[scoreNote];
    const double cents = ReferenceOf(scoreNote).CentsFromNoteReference(played.hz, note.note);
    if (!(std::abs(cents) < kMatchCents)) {
        return kWrongCost;
    }
    double cost = std::abs(cents) * kCentsWeight;
    if (mode_ == FollowMode::InTime && note.beatSeconds > 0.0) {
        const double lag = played.onset - (firstOnset_ + note.onset);
        cost += kBeatWeight * std::min(std::abs(lag) / note.beatSeconds, kLatestBeats);
    }
    return cost;
}

void ScoreFollower::Play(const HeardNote& heard) {
    if (finished_) {
        return;
    }
    if (heard.end - heard.onset <= kFragmentSeconds) {
        fragment_ = heard;
        return;
    }
    HeardNote note = heard;
    if (const std::optional<HeardNote> fragment = std::exchange(fragment_, std::nullopt);
        fragment && note.onset - fragment->end <= kFragmentJoinSeconds &&
        std::abs(CentsBetween(note.hz, fragment->hz)) < kMatchCents) {
        note.onset = fragment->onset;
    }
    played_.push_back(note);
    const Row& previous = rows_.back();
    const int count = static_cast<int>(performance_.notes.size());
    const int previousEnd = previous.first + static_cast<int>(previous.cost.size());
    auto before = [&](int j) {
        return j >= previous.first && j < previousEnd ? previous.cost[j - previous.first]
                                                      : kUnreached;
    };
    Row row;
    row.first = std::max(0, position_ - kBand);
    const int last = std::min(count, position_ + kBand);
    for (int j = row.first; j <= last; ++j) {
        // Of equal costs a match goes before an extra note, and a note passed over before a
        // match: of two equal notes in a row with one played, the first is the one played.
        float best = before(j) + kExtraCost;
        std::uint8_t step = kExtra;
        if (j > 0 && before(j - 1) < kUnreached) {
            const double cost = MatchCost(note, j - 1);
            const float diagonal = before(j - 1) + static_cast<float>(cost);
            if (diagonal <= best + kSameCost) {
                best = diagonal;
                step = static_cast<std::uint8_t>(cost < kWrongCost ? kMatched : kWrong);
            }
        }
        if (j > row.first && row.cost.back() + kMissedCost <= best + kSameCost) {
            best = std::min(best, row.cost.back() + kMissedCost);
            step = kMissed;
        }
        row.cost.push_back(best);
        row.step.push_back(step);
    }
    // The player's place: the cheapest, and of equals the nearest the start.
    const auto cheapest = std::min_element(row.cost.begin(), row.cost.end());
    position_ = row.first + static_cast<int>(cheapest - row.cost.begin());
    rows_.push_back(std::move(row));
    Align();
}

void ScoreFollower::SetFirstOnset(double firstOnset) {
    if (firstOnset == firstOnset_) {
        return;
    }
    firstOnset_ = firstOnset;
    if (mode_ != FollowMode::InTime || played_.empty()) {
        return;
    }
    const std::vector<HeardNote> played = std::move(played_);
    const std::optional<HeardNote> fragment = std::exchange(fragment_, std::nullopt);
    const bool finished = std::exchange(finished_, false);
    played_.clear();
    rows_.resize(1);
    position_ = 0;
    for (const HeardNote& note : played) {
        Play(note);
    }
    fragment_ = fragment;
    finished_ = finished;
    Align();
}

void ScoreFollower::Align() {
    std::fill(scored_.begin(), scored_.end(), ScoredNote{});
    extras_.clear();
    int i = static_cast<int>(rows_.size()) - 1;
    int j = position_;
    while (i > 0 || j > 0) {
        const Row& row = rows_[i];
        const std::uint8_t step = i == 0 ? std::uint8_t{kMissed} : row.step[j - row.first];
        if (step == kMatched || step == kWrong) {
            const HeardNote& played = played_[i - 1];
            ScoredNote& scored = scored_[j - 1];
            if (step == kWrong) {
                scored.verdict = NoteVerdict::Missed;
                scored.wrongNote = true;
                extras_.push_back({i - 1, j - 2, j - 1, played.onset, played.hz});
            } else {
                const PerformedNote& note = performance_.notes[j - 1];
                scored.played = i - 1;
                scored.onset = played.onset;
                scored.cents = ReferenceOf(j - 1).CentsFromNoteReference(played.hz, note.note);
                scored.verdict = scored.cents > kScoreCentsTolerance    ? NoteVerdict::Sharp
                                 : scored.cents < -kScoreCentsTolerance ? NoteVerdict::Flat
                                                                        : NoteVerdict::Ok;
                if (mode_ == FollowMode::InTime) {
                    scored.lagSeconds = played.onset - (firstOnset_ + note.onset);
                }
            }
            --i;
            --j;
        } else if (step == kExtra) {
            const HeardNote& played = played_[i - 1];
            extras_.push_back({i - 1, j - 1, -1, played.onset, played.hz});
            --i;
        } else {
            scored_[j - 1].verdict = NoteVerdict::Missed;
            --j;
        }
    }
    std::reverse(extras_.begin(), extras_.end());
    if (finished_) {
        for (std::size_t k = static_cast<std::size_t>(position_); k < scored_.size(); ++k) {
            scored_[k].verdict = NoteVerdict::Missed;
        }
    }
}

void ScoreFollower::Finish() {
    finished_ = true;
    Align();
}

std::vector<BarFigures> ScoreFollower::Bars() const {
    std::vector<BarFigures> bars(performance_.bars.size());
    for (std::size_t k = 0; k < scored_.size(); ++k) {
        BarFigures& figures = bars[static_cast<std::size_t>(performance_.notes[k].performedBar)];
        const ScoredNote& scored = scored_[k];
        if (scored.verdict == NoteVerdict::Missed) {
            ++figures.missed;
        } else if (scored.verdict != NoteVerdict::Pending) {
            // The mean is summed here and divided below.
            figures.meanAbsCents += std::abs(scored.cents);
            ++figures.matched;
            if (figures.worst < 0 || std::abs(scored.cents) > std::abs(figures.worstCents)) {
                figures.worst = static_cast<int>(k);
                figures.worstCents = scored.cents;
            }
        }
    }
    for (BarFigures& figures : bars) {
        if (figures.matched > 0) {
            figures.meanAbsCents /= figures.matched;
        }
    }
    return bars;
}

const char* VerdictName(NoteVerdict verdict) {
    switch (verdict) {
        case NoteVerdict::Ok:
            return "ok";
        case NoteVerdict::Sharp:
            return "sharp";
        case NoteVerdict::Flat:
            return "flat";
        case NoteVerdict::Missed:
            return "missed";
        case NoteVerdict::Pending:
            break;
    }
    return "-";
}

}  // namespace tonvara
