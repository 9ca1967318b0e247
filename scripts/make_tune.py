#!/usr/bin/env python3
"""Writes the window's background tune as a Standard MIDI File (format 1).

The tune is our own: a pentatonic melody over a bass line and soft chords, sixteen bars in
4/4 at 96 beats a minute, made to loop without a gap. Run it to regenerate
src/shell/resources/background_tune.mid:

    scripts/make_tune.py src/shell/resources/background_tune.mid
"""
import struct
import sys

TICKS = 480  # per quarter note


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) pairs; written in tick order with delta times."""
    data = b""
    now = 0
    for tick, message in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        data += vlq(tick - now) + message
        now = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def notes(channel, seq, velocity, start=0):
    """seq: (midi note or None, length in eighths) pairs, played one after another."""
    events, tick = [], start
    for note, eighths in seq:
        length = eighths * TICKS // 2
        if note is not None:
            events.append((tick, bytes([0x90 | channel, note, velocity])))
            events.append((tick + length - 20, bytes([0x80 | channel, note, 0])))
        tick += length
    return events, tick


# D major pentatonic (D E F# A B); numbers are MIDI notes.
D4, E4, Fs4, A4, B4, D5, E5, Fs5, A5 = 62, 64, 66, 69, 71, 74, 76, 78, 81
MELODY = [
    (Fs4, 2), (A4, 2), (B4, 2), (A4, 1), (Fs4, 1),
    (E4, 2), (D4, 2), (E4, 4),
    (Fs4, 2), (A4, 2), (D5, 3), (B4, 1),
    (A4, 6), (None, 2),
    (B4, 2), (D5, 2), (E5, 2), (D5, 1), (B4, 1),
    (A4, 2), (Fs4, 2), (A4, 4),
    (B4, 2), (A4, 2), (Fs4, 2), (E4, 2),
    (D4, 6), (None, 2),
    (D5, 2), (E5, 2), (Fs5, 3), (E5, 1),
    (D5, 2), (B4, 2), (A4, 4),
    (B4, 1), (D5, 1), (E5, 2), (A5, 3), (Fs5, 1),
    (E5, 6), (None, 2),
    (Fs5, 2), (E5, 2), (D5, 2), (B4, 2),
    (A4, 2), (B4, 1), (A4, 1), (Fs4, 4),
    (E4, 2), (Fs4, 2), (A4, 2), (E4, 2),
    (D4, 6), (None, 2),
]
# One bass note and one chord per bar: D, Bm, G, A and back.
BARS = ["D", "Bm", "G", "A", "G", "D", "Em", "D", "Bm", "G", "D", "A", "Bm", "G", "A", "D"]
CHORDS = {"D": (50, [62, 66, 69]), "Bm": (47, [59, 62, 66]), "G": (43, [59, 62, 67]),
          "A": (45, [61, 64, 69]), "Em": (40, [59, 64, 67])}


def main(path):
    tempo = 60_000_000 // 96
    conductor = track([(0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                       (0, b"\xff\x58\x04\x04\x02\x18\x08")])
    melody_events, end = notes(0, MELODY, 88)
    melody = track([(0, b"\xc0\x49")] + melody_events)  # flute
    bass_seq, chord_events = [], []
    for bar, name in enumerate(BARS):
        root, chord = CHORDS[name]
        bass_seq += [(root, 4), (root + 7, 2), (root, 2)]
        for n in chord:
            chord_events.append((bar * 4 * TICKS, bytes([0x92, n, 46])))
            chord_events.append((bar * 4 * TICKS + 4 * TICKS - 30, bytes([0x82, n, 0])))
    bass_events, _ = notes(1, bass_seq, 70)
    bass = track([(0, b"\xc1\x20")] + bass_events)  # acoustic bass
    pad = track([(0, b"\xc2\x58")] + chord_events)  # warm pad
    assert end == len(BARS) * 4 * TICKS, "melody and bars differ in length"
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 4, TICKS)
    with open(path, "wb") as f:
        f.write(header + conductor + melody + bass + pad)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "background_tune.mid")
