#pragma once
// MusicXML as MuseScore and most notation programs export it: partwise, of which the first part
// is read, and in it the first voice of the first staff. Pitches become degrees under the key in
// force (<fifths>; a minor key is read under its relative major, as numbered notation writes it),
// spelled as written (F# in 1 = D is 3, Gb would be b4). Lengths come from <duration>, shapes
// from <type> and <dot> (a tuplet's from its written type, with its number from
// <time-modification>); rests longer than a quarter are written as quarter rests, as numbered
// notation writes them. Repeats and first and second endings (<ending>) mark their bars. What is
// read past (chords but their first note, grace notes, other voices, staves and parts) is said
// in the result's notes, once a kind.
//
// Read with Qt's stream reader (no DTD is fetched, entity expansion is bounded); a compressed
// .mxl is a zip whose META-INF/container.xml names the score inside.

#include <string_view>

#include "score/score.h"

namespace tonvara {

// The score in uncompressed MusicXML bytes.
ScoreReadResult ParseMusicXml(std::string_view bytes);

// The score in the bytes of a compressed MusicXML (.mxl) file.
ScoreReadResult ParseCompressedMusicXml(std::string_view bytes);

}  // namespace tonvara
