#pragma once
// What makes a note, and what makes it a steady one the practice counts.
//
// A new note starts:
//  - where sound begins after silence, noise or a pause in the readings of kMaxGapSeconds (a
//    moment of up to kUnreadHoldSeconds in which no pitch is read while the level holds, as in a
//    fast slide, is no pause);
//  - where the pitch changes: a reading more than kSteadyToleranceCents from the mean of the
//    note's readings so far (a vibrato judged by its centre: the lean of a window's mean toward
//    the part of a cycle it holds is allowed for); the readings that lead on to the new pitch
//    make the slide into the new note, when they take longer than a finger change;
//  - at a re-articulation on the same pitch: the level falls at least kDipDb below the note's
//    level and rises again by at least kDipRiseDb, to within kDipRecoveryDb of the note's level
//    before (a bow change, a re-plucked string), or the
//    sound's high-frequency content (its level after a first difference) jumps by at least
//    kBrightJumpDb within kBrightJumpSeconds while the level holds (a new attack, the bow's
//    noise).
// A note is steady (kind Note) when its pitch, slides left aside, was held for kMinHeldSeconds
// or longer without drifting faster than kMaxDriftCentsPerSecond; its figures leave out its first
// and last kEdgeGuardSeconds, where a window may still hear the attack or the next note, unless
// nothing else is left; a vibrato is measured by its centre. A note held for less is Short, one
// whose pitch drifted or never settled is a Glide.

namespace tonvara {

inline constexpr double kMinHeldSeconds = 0.3;
inline constexpr double kSteadyToleranceCents = 20.0;
inline constexpr double kMaxDriftCentsPerSecond = 50.0;
inline constexpr double kEdgeGuardSeconds = 0.1;
inline constexpr double kMaxGapSeconds = 0.5;
inline constexpr double kUnreadHoldSeconds = 0.3;

inline constexpr double kDipDb = 10.0;
inline constexpr double kDipRiseDb = 8.0;
inline constexpr double kDipRecoveryDb = 12.0;
inline constexpr double kBrightJumpDb = 10.0;
inline constexpr double kBrightJumpSeconds = 0.035;

}  // namespace tonvara
