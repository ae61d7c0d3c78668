#!/usr/bin/env bash
# Regenerates the panel's PNG bitmaps from their SVG sources (run after editing a drawing):
#   res/panel/render.sh
set -euo pipefail
cd "$(dirname "$0")"
tool=$(mktemp -d)/render_art
trap 'rm -rf "$(dirname "$tool")"' EXIT
g++ -std=c++20 -O1 -fPIC render_art.cpp -o "$tool" $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
python3 make_dial.py >dial.svg

render() { "$tool" "$1.svg" "$1.png" "$2" "$3"; }
render background 64 640
render dial 201 201
for b in speaker speaker_lit help metronome tools lamp_off stop play save lamp_on lamp_dim; do
    render "$b" 48 48
done
render logo 160 104
render help_cursor 32 32
