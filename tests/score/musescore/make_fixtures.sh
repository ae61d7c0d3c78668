#!/usr/bin/env bash
# Makes the MuseScore exports musicxml_reader_test reads: each twin piece written as MusicXML by
# jianpu_to_musicxml.py, imported by MuseScore 3 (Debian's musescore3) and exported again as
# .musicxml and compressed .mxl; and the hand-written features.musicxml (chords, grace notes, a
# second voice and part, a triplet, a pickup, a key change) and endings.musicxml (a repeat with
# a first ending of two bars and a second ending) exported the same way.
#
#   tests/score/musescore/make_fixtures.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pieces="$here/../../../score/pieces"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
for piece in jasmine-flower ode-to-joy thirds-Bb-37 scale-A-41; do
    "$here/jianpu_to_musicxml.py" "$pieces/$piece.jianpu" "$work/$piece.musicxml"
    mscore3 -o "$here/$piece.musicxml" "$work/$piece.musicxml" >/dev/null 2>&1
    mscore3 -o "$here/$piece.mxl" "$work/$piece.musicxml" >/dev/null 2>&1
done
for file in features endings; do
    mscore3 -o "$here/$file.musicxml" "$here/$file.in.musicxml" >/dev/null 2>&1
done
