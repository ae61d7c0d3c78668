#!/usr/bin/env python3
"""Writes the SVG sources of the scale graph's 15 x 16 marker tiles (marker_<colour>_<kind>_<label>.svg).

A solid tile is filled with the string's colour and carries a white label; a hollow one is
white with a dotted frame and a label in the colour. The frame's dots are one pixel squares on
every other pixel, from each corner, as the bitmaps have them. Run from res/:
    python3 make_markers.py"""

COLOURS = {"green": "#008000", "red": "#ff0000"}
TILES = [("solid", "H"), ("hollow", "3"), ("hollow", "4"), ("hollow", "5"), ("solid", "2"),
         ("solid", "3"), ("solid", "4"), ("solid", "5"), ("solid", "8")]
WIDTH, HEIGHT = 15, 16


def frame_dots():
    dots = {(x, 0) for x in range(0, WIDTH, 2)} | {(x, HEIGHT - 1) for x in range(0, WIDTH, 2)}
    dots |= {(0, y) for y in range(0, HEIGHT - 1, 2)} | {(WIDTH - 1, y) for y in range(0, HEIGHT - 1, 2)}
    return sorted(dots, key=lambda d: (d[1], d[0]))


def tile(colour, kind, label):
    solid = kind == "solid"
    ink = "#ffffff" if solid else colour
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'viewBox="0 0 {WIDTH} {HEIGHT}">',
           f'  <rect width="{WIDTH}" height="{HEIGHT}" fill="{colour if solid else "#ffffff"}"/>']
    if not solid:
        dots = " ".join(f"M{x} {y}h1v1h-1z" for x, y in frame_dots())
        out.append(f'  <path d="{dots}" fill="{colour}"/>')
    out.append(f'  <text x="7.5" y="11.7" font-family="Liberation Sans, Arial" font-size="12" '
               f'font-weight="bold" fill="{ink}" text-anchor="middle">{label}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


for colour_name, colour in COLOURS.items():
    for kind, label in TILES:
        name = f"marker_{colour_name}_{label}.svg" if label == "H" else \
            f"marker_{colour_name}_{kind}_{label}.svg"
        with open(name, "w") as f:
            f.write(tile(colour, kind, label))
