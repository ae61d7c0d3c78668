#!/usr/bin/env python3
"""Writes dial.svg, the 201 x 201 tuning-meter face, to stdout.

The needle pivots at (100, 100) and turns 3 degrees per cent, clockwise from straight up,
so the scale runs from -50 cents at -150 degrees to +50 cents at +150 degrees."""
import math

C = 100.0  # pivot, in face pixels
DEG_PER_CENT = 3.0


def polar(radius, cents):
    a = math.radians(cents * DEG_PER_CENT)
    return C + radius * math.sin(a), C - radius * math.cos(a)


def arc(radius, c0, c1, colour, width):
    x0, y0 = polar(radius, c0)
    x1, y1 = polar(radius, c1)
    large = 1 if abs(c1 - c0) * DEG_PER_CENT > 180 else 0
    return (f'<path d="M {x0:.2f} {y0:.2f} A {radius} {radius} 0 {large} 1 {x1:.2f} {y1:.2f}" '
            f'fill="none" stroke="{colour}" stroke-width="{width}"/>')


def screw(x, y):
    return (f'<circle cx="{x}" cy="{y}" r="5.5" fill="url(#screw)" stroke="#2a2c30" '
            f'stroke-width="0.8"/>'
            f'<path d="M {x - 3.2} {y + 1.6} L {x + 3.2} {y - 1.6}" stroke="#3b3e44" '
            f'stroke-width="1.3"/>')


out = []
out.append('<svg xmlns="http://www.w3.org/2000/svg" width="201" height="201" '
           'viewBox="0 0 201 201">')
out.append('''<defs>
<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#6b7078"/><stop offset="1" stop-color="#3c3f45"/>
</linearGradient>
<linearGradient id="bezel" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#1d1f22"/><stop offset="1" stop-color="#9aa0a8"/>
</linearGradient>
<radialGradient id="face" cx="100" cy="80" r="110" gradientUnits="userSpaceOnUse">
  <stop offset="0" stop-color="#4a4e55"/><stop offset="1" stop-color="#222428"/>
</radialGradient>
<radialGradient id="screw" cx="0.35" cy="0.35" r="0.8">
  <stop offset="0" stop-color="#e4e7eb"/><stop offset="1" stop-color="#7d828a"/>
</radialGradient>
</defs>''')
out.append('<rect x="0" y="0" width="201" height="201" fill="url(#plate)"/>')
for x, y in ((11, 11), (190, 11), (11, 190), (190, 190)):
    out.append(screw(x, y))
out.append(f'<circle cx="{C}" cy="{C}" r="98.5" fill="url(#bezel)"/>')
out.append(f'<circle cx="{C}" cy="{C}" r="95.5" fill="url(#face)"/>')

# Colour bands: the note name turns green within 15 cents, orange to 30, red beyond.
for c0, c1, colour in ((-15, 15, "#3fbf4f"), (15, 30, "#f0a020"), (-30, -15, "#f0a020"),
                       (30, 50, "#e8402e"), (-50, -30, "#e8402e")):
    out.append(arc(60, c0, c1, colour, 4))

for cents in range(-50, 51):
    if cents % 10 == 0:
        r0, width = 62, 2.2
    elif cents % 5 == 0:
        r0, width = 67, 1.6
    elif cents % 1 == 0 and cents % 2 == 0:
        r0, width = 71, 1.0
    else:
        continue
    x0, y0 = polar(r0, cents)
    x1, y1 = polar(77, cents)
    out.append(f'<line x1="{x0:.2f}" y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}" '
               f'stroke="#ffffff" stroke-width="{width}" stroke-linecap="butt"/>')

for cents in range(-50, 51, 10):
    x, y = polar(86, cents)
    out.append(f'<text x="{x:.2f}" y="{y + 4.2:.2f}" font-family="Liberation Sans, Arial" '
               f'font-size="12" font-weight="bold" fill="#ffffff" '
               f'text-anchor="middle">{abs(cents)}</text>')

out.append(f'<text x="{C}" y="58" font-family="Liberation Sans, Arial" font-size="8" '
           f'font-weight="bold" fill="#9ea4ad" text-anchor="middle">TONVARA</text>')
out.append(f'<text x="{C - 39}" y="127" font-family="Liberation Sans, Arial" font-size="13" '
           f'font-weight="bold" fill="#8fd0ff" text-anchor="middle">&#x266D;</text>')
out.append(f'<text x="{C + 39}" y="127" font-family="Liberation Sans, Arial" font-size="13" '
           f'font-weight="bold" fill="#ffb0a0" text-anchor="middle">&#x266F;</text>')
out.append('</svg>')
print("\n".join(out))
