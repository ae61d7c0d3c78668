#!/usr/bin/env python3
"""Writes a bundled piece (Tonvara's numbered notation, the plain subset the pieces use) as
MusicXML for MuseScore to import and export again: the exported files are the fixtures that
musicxml_reader_test reads against the piece itself.

    jianpu_to_musicxml.py PIECE.jianpu OUT.musicxml
"""
import re
import sys

LETTERS = "CDEFGAB"
STEPS = [0, 2, 4, 5, 7, 9, 11]
KEYS = {"C": 0, "G": 1, "D": 2, "A": 3, "E": 4, "B": 5, "F#": 6,
        "F": -1, "bB": -2, "bE": -3, "bA": -4, "bD": -5, "bG": -6}
TYPES = {1: "16th", 2: "eighth", 4: "quarter", 8: "half", 16: "whole"}  # sixteenths


def pitch(fifths, degree, octave_marks, alteration):
    tonic_letter = (fifths * 4) % 7
    tonic_class = (fifths * 7) % 12
    letter = (tonic_letter + degree - 1) % 7
    semis = tonic_class + STEPS[degree - 1] + alteration + 12 * (4 + octave_marks)
    # the letter's octave: the one that puts the letter nearest the sounding note
    best = min(range(0, 9), key=lambda o: abs(12 * o + STEPS[letter] - semis))
    alter = semis - (12 * best + STEPS[letter])
    return LETTERS[letter], alter, best


def main(src, out):
    title, fifths, beats, unit, tempo = "", 0, 4, 4, 72
    bars = [[]]
    for line in open(src, encoding="utf-8"):
        line = line.split("%")[0].strip()
        if not line:
            continue
        if line.startswith("title:"):
            title = line[6:].strip()
            continue
        if "=" in line or "/" in line:
            for field in line.split():
                if field.startswith("1="):
                    fifths = KEYS[field[2:]]
                elif "/" in field:
                    beats, unit = map(int, field.split("/"))
                elif field.startswith("♩="):
                    tempo = int(field[2:])
            continue
        for token in re.findall(r"\|\||\||-|[#b]?[0-7][',_.]*", line):
            if token in ("|", "||"):
                if bars[-1]:
                    bars.append([])
            elif token == "-":
                bars[-1][-1]["len"] += 4
            else:
                m = re.match(r"([#b]?)([0-7])([',_.]*)", token)
                acc, digit, marks = m.groups()
                length = 4 >> marks.count("_")
                if "." in marks:
                    length = length * 3 // 2
                bars[-1].append({"deg": int(digit), "up": marks.count("'") - marks.count(","),
                                 "alt": {"#": 1, "b": -1}.get(acc, 0), "len": length})
    if not bars[-1]:
        bars.pop()
    w = [f'<?xml version="1.0" encoding="UTF-8"?>\n<score-partwise version="3.1">',
         f"<work><work-title>{title}</work-title></work>",
         '<part-list><score-part id="P1"><part-name>Erhu</part-name></score-part></part-list>',
         '<part id="P1">']
    for number, bar in enumerate(bars, 1):
        w.append(f'<measure number="{number}">')
        if number == 1:
            w.append(f"<attributes><divisions>4</divisions><key><fifths>{fifths}</fifths></key>"
                     f"<time><beats>{beats}</beats><beat-type>{unit}</beat-type></time>"
                     "<clef><sign>G</sign><line>2</line></clef></attributes>")
            w.append('<direction placement="above"><direction-type><metronome>'
                     f"<beat-unit>quarter</beat-unit><per-minute>{tempo}</per-minute></metronome>"
                     f'</direction-type><sound tempo="{tempo}"/></direction>')
        for note in bar:
            dotted = note["len"] not in TYPES
            base = note["len"] * 2 // 3 if dotted else note["len"]
            shape = f"<type>{TYPES[base]}</type>" + ("<dot/>" if dotted else "")
            if note["deg"] == 0:
                w.append(f"<note><rest/><duration>{note['len']}</duration>{shape}</note>")
            else:
                step, alter, octave = pitch(fifths, note["deg"], note["up"], note["alt"])
                alter_xml = f"<alter>{alter}</alter>" if alter else ""
                w.append(f"<note><pitch><step>{step}</step>{alter_xml}<octave>{octave}</octave>"
                         f"</pitch><duration>{note['len']}</duration>{shape}</note>")
        if number == len(bars):
            w.append('<barline location="right"><bar-style>light-heavy</bar-style></barline>')
        w.append("</measure>")
    w.append("</part></score-partwise>")
    open(out, "w", encoding="utf-8").write("\n".join(w) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
