#!/usr/bin/env python3
"""Makes the game's music: each track is composed below from a chord progression and part patterns, written as
a MIDI file by midi.py, rendered by fluidsynth with the FluidR3 GM soundfont, cut to one seamless loop with sox
and encoded by oggenc with the track's fixed serial number. Writes the bank that names the tracks.

A loop is cut from the second of two rendered passes, so the reverb and the notes still ringing at the end of a
pass are heard at the start of the loop too, and the loop joins without a gap.

    python3 tools/sound/make_music.py                  # remakes GameResources/sound/music/ and music.soundbank
    python3 tools/sound/make_music.py --out DIR        # writes DIR/music/*.ogg and DIR/music.soundbank instead
    python3 tools/sound/make_music.py --midi-only DIR  # writes only the MIDI files (no tools needed)
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import midi  # noqa: E402

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 32000
QUALITY = "0"
PEAK_DB = -2.0
DRUMS = 9

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
                "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6), "5": (0, 7, 12), "add9": (0, 4, 7, 14),
                "m9": (0, 3, 7, 14)}
SCALES = {"minor": (0, 2, 3, 5, 7, 8, 10), "major": (0, 2, 4, 5, 7, 9, 11), "dorian": (0, 2, 3, 5, 7, 9, 10),
          "phrygian": (0, 1, 3, 5, 7, 8, 10), "harmonic": (0, 2, 3, 5, 7, 8, 11)}


def pitch_class(name):
    value = NOTE_NAMES[name[0]]
    for accidental in name[1:]:
        value += 1 if accidental == "#" else -1
    return value % 12


def note(name):
    """'A3' -> 57."""
    octave = int(name[-1])
    return 12 * (octave + 1) + pitch_class(name[:-1])


def parse_chord(symbol):
    """'Bbm7' -> (root pitch class, intervals)."""
    split = 2 if symbol[1:2] in ("#", "b") else 1
    return pitch_class(symbol[:split]), CHORD_SHAPES[symbol[split:]]


class Random:
    """A fixed linear congruential generator, so a composition never depends on Python's own generator."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self, count):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 16) % count


@dataclass
class Chord:
    start: float   # beat
    length: float  # beats
    root: int      # pitch class
    intervals: tuple

    def tones(self, low, high):
        """Every chord tone between low and high (MIDI pitches), ascending."""
        return [p for p in range(low, high + 1) if (p - self.root) % 12 in {i % 12 for i in self.intervals}]

    def root_at(self, octave):
        return 12 * (octave + 1) + self.root


@dataclass
class Part:
    program: int
    channel: int
    notes: object           # function (song, chords, random) -> list of (beat, length, pitch, velocity)
    volume: int = 100
    pan: int = 64
    reverb: int = 60


@dataclass
class Song:
    name: str               # the track's name in the bank
    file: str               # file name, lower case
    serial: int             # oggenc serial number
    bpm: float
    chords: str             # one symbol per bar, or several symbols sharing a bar split by '/'
    scale: tuple
    parts: list = field(default_factory=list)
    seed: int = 1
    beats_per_bar: int = 4

    @property
    def bars(self):
        return len(self.chords.split())

    @property
    def beats(self):
        return self.bars * self.beats_per_bar

    def timeline(self, passes):
        chords = []
        for pass_index in range(passes):
            for bar, cell in enumerate(self.chords.split()):
                symbols = cell.split("/")
                length = self.beats_per_bar / len(symbols)
                for i, symbol in enumerate(symbols):
                    root, intervals = parse_chord(symbol)
                    start = pass_index * self.beats + bar * self.beats_per_bar + i * length
                    chords.append(Chord(start, length, root, intervals))
        return chords


# ----------------------------------------------------------------------------------------------------------------
# Part patterns. Each returns a function of (song, chords, random) giving notes.

def pad(low, high, velocity, restrike=None, length_factor=1.0):
    """Holds the chord tones within [low, high]; restrike splits long chords into strokes of that many beats."""
    def notes(song, chords, rnd):
        out = []
        for chord in chords:
            step = restrike or chord.length
            beat = 0.0
            while beat < chord.length - 1e-6:
                for pitch in chord.tones(note(low), note(high)):
                    out.append((chord.start + beat, step * length_factor, pitch, velocity + rnd.next(9) - 4))
                beat += step
        return out
    return notes


def bass(octave, pattern, velocity):
    """pattern: (beat in bar, length, degree) with degree 'r' root, '5' fifth, 'o' octave, '3' third, '-' a step
    below the root; for the chord sounding at that beat."""
    offsets = {"r": 0, "5": 7, "o": 12, "-": -2}

    def notes(song, chords, rnd):
        out = []
        bar_count = int(chords[-1].start + chords[-1].length) // song.beats_per_bar
        for bar in range(bar_count):
            for beat, length, degree in pattern:
                at = bar * song.beats_per_bar + beat
                chord = next(c for c in chords if c.start <= at + 1e-6 < c.start + c.length)
                offset = chord.intervals[1] if degree == "3" else offsets[degree]
                out.append((at, length, chord.root_at(octave) + offset, velocity + rnd.next(11) - 5))
        return out
    return notes


def arpeggio(low, high, order, step, velocity, length=None, accent=10):
    """Walks the chord tones within [low, high] by the index order, one every step beats."""
    def notes(song, chords, rnd):
        out = []
        for chord in chords:
            tones = chord.tones(note(low), note(high))
            count = int(round(chord.length / step))
            for i in range(count):
                pitch = tones[order[i % len(order)] % len(tones)]
                vel = velocity + (accent if i % 4 == 0 else 0) + rnd.next(9) - 4
                out.append((chord.start + i * step, length or step * 1.5, pitch, vel))
        return out
    return notes


def melody(low, high, rhythm, velocity, rest_bars=(), phrase_bars=2, seed=0):
    """A scale walk: each note moves a step or two from the last and strong beats land on chord tones. Phrases
    come in pairs: the answer repeats the question, its notes moved to the nearest tones of the chords under it,
    and ends anew, so the tune has a shape a listener can follow.
    rhythm: per bar, a list of (beat, length); a bar index in rest_bars is silent."""
    def notes(song, chords, _rnd):
        rnd = Random(song.seed * 7919 + seed)
        lo, hi = note(low), note(high)
        tonic = chords[0].root
        scale = [p for p in range(lo, hi + 1) if (p - tonic) % 12 in song.scale]
        per_bar = song.beats_per_bar

        def chord_at(at):
            return next(c for c in chords if c.start <= at + 1e-6 < c.start + c.length)

        def nearest_tone(at, pitch):
            return min(chord_at(at).tones(lo, hi), key=lambda t: (abs(t - pitch), t))

        out = []
        bars = {}
        position = len(scale) // 2
        for bar in range(song.bars):
            if bar in rest_bars:
                continue
            in_pair = bar % (2 * phrase_bars)
            answering = in_pair >= phrase_bars and in_pair != 2 * phrase_bars - 1 and bar - phrase_bars in bars
            if answering:
                for at, length, pitch, vel in bars[bar - phrase_bars]:
                    at += phrase_bars * per_bar
                    on_strong = (at % per_bar) % 2 == 0
                    bars.setdefault(bar, []).append((at, length, nearest_tone(at, pitch) if on_strong else pitch, vel))
                continue
            for beat, length in rhythm[bar % len(rhythm)]:
                at = bar * per_bar + beat
                position = max(0, min(len(scale) - 1, position + rnd.next(5) - 2))
                pitch = scale[position]
                if beat % 2 == 0 or bar == song.bars - 1:
                    pitch = nearest_tone(at, pitch)
                    position = scale.index(pitch) if pitch in scale else position
                vel = velocity + rnd.next(13) - 6 + (8 if beat == 0 else 0)
                bars.setdefault(bar, []).append((at, length * 0.95, pitch, vel))
        for bar_notes in bars.values():
            out.extend(bar_notes)
        return out
    return notes


def drums(patterns, velocity, step=0.25, fill=None):
    """patterns: {drum note: string of one bar's steps}; 'X' accent, 'x' hit, '.' rest. fill replaces the last
    bar of every four."""
    def notes(song, chords, rnd):
        out = []
        bar_count = int(chords[-1].start + chords[-1].length) // song.beats_per_bar
        for bar in range(bar_count):
            use = fill if fill and bar % 4 == 3 else patterns
            for drum, steps in use.items():
                for i, mark in enumerate(steps):
                    if mark in "xX":
                        vel = velocity + (20 if mark == "X" else 0) + rnd.next(11) - 5
                        out.append((bar * song.beats_per_bar + i * step, step, drum, vel))
        return out
    return notes


def hits(pitch_names, every_bars, beat, length, velocity, offset_bars=0):
    """One chord of the given pitches every so many bars (bells, gongs, timpani)."""
    def notes(song, chords, rnd):
        out = []
        bar_count = int(chords[-1].start + chords[-1].length) // song.beats_per_bar
        for bar in range(offset_bars, bar_count, every_bars):
            for name in pitch_names:
                out.append((bar * song.beats_per_bar + beat, length, note(name), velocity + rnd.next(9) - 4))
        return out
    return notes


def sparse(low, high, chance, step, length, velocity, seed=0):
    """Now and then a chord tone, high and far apart: drips and glints in the dark."""
    def notes(song, chords, _rnd):
        rnd = Random(song.seed * 104729 + seed)
        out = []
        for chord in chords:
            tones = chord.tones(note(low), note(high))
            t = 0.0
            while t < chord.length - 1e-6:
                if rnd.next(100) < chance:
                    out.append((chord.start + t, length, tones[rnd.next(len(tones))], velocity + rnd.next(15) - 7))
                t += step
        return out
    return notes


# ----------------------------------------------------------------------------------------------------------------
# The tracks. Names are the ones the game plays; the three floor tracks' names are ours.

EIGHTHS = [[(i * 0.5, 0.5) for i in range(8)]]
WALTZ_FEEL = [[(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)], [(0, 1), (1, 1), (2, 2)], [(0, 0.5), (0.5, 0.5), (1, 1), (2, 1.5),
                                                                                  (3.5, 0.5)], [(0, 3)]]
SLOW_TUNE = [[(0, 2), (2, 1), (3, 1)], [(0, 3)], [(0, 1), (1, 1), (2, 2)], [(0, 4)]]
STORE_TUNE = [[(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1)], [(0, 1.5), (1.5, 0.5), (2, 2)],
              [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1)], [(0, 3)]]
FANFARE = [[(0, 0.75), (0.75, 0.25), (1, 1), (2, 2)], [(0, 1), (1, 1), (2, 1), (3, 1)], [(0, 2), (2, 2)], [(0, 4)]]
BOSS_RIFF = [[(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.25), (1.75, 0.25), (2, 1), (3, 0.5), (3.5, 0.5)],
             [(0, 1), (1, 0.5), (1.5, 0.5), (2, 2)]]

SONGS = [
    Song("cave-amb", "cave_amb.ogg", 1001, 60, "Am Am F F Dm Dm E E Am Am G E", SCALES["minor"], seed=3, parts=[
        Part(89, 0, pad("A2", "E4", 50), volume=90, reverb=110),
        Part(43, 1, bass(1, [(0, 4, "r")], 60), volume=85, reverb=90),
        Part(98, 2, sparse("A5", "E7", 12, 0.5, 2.0, 45, seed=1), volume=70, pan=90, reverb=127),
        Part(14, 3, hits(["A2"], 4, 0, 6, 40), volume=55, pan=40, reverb=127),
    ]),
    Song("floor_ambient_1", "floor_ambient_1.ogg", 1002, 64, "Dm Dm Bb Bb Gm Gm A A Dm Dm C A", SCALES["harmonic"],
         seed=5, parts=[
             Part(91, 0, pad("D3", "A4", 48), volume=85, reverb=110),
             Part(46, 1, arpeggio("D3", "D5", [0, 2, 4, 5, 3, 1], 0.5, 42), volume=80, pan=44, reverb=90),
             Part(42, 2, bass(2, [(0, 2, "r"), (2, 2, "5")], 55), volume=75, pan=70, reverb=90),
             Part(73, 3, melody("A4", "A5", SLOW_TUNE, 58, rest_bars=(0, 1), seed=2), volume=70, pan=84,
                  reverb=110),
         ]),
    Song("floor_ambient_2", "floor_ambient_2.ogg", 1003, 60, "Em Em F F Em Em Dm F Am Am F Em", SCALES["phrygian"], seed=8,
         parts=[
             Part(49, 0, pad("E3", "B4", 46), volume=90, reverb=110),
             Part(10, 1, sparse("E5", "E6", 30, 0.5, 1.0, 50, seed=4), volume=70, pan=84, reverb=120),
             Part(43, 2, bass(1, [(0, 4, "r")], 58), volume=85, reverb=80),
             Part(47, 3, hits(["E2"], 2, 0, 2, 55), volume=70, pan=52, reverb=100),
             Part(53, 4, pad("B4", "E5", 34), volume=60, pan=30, reverb=127),
         ]),
    Song("floor_ambient_3", "floor_ambient_3.ogg", 1004, 75, "Gm Gm Eb Eb Cm Cm D D Gm Gm Eb D",
         SCALES["minor"], seed=13, parts=[
             Part(45, 0, arpeggio("G3", "G5", [0, 1, 2, 1], 1.0, 52, length=0.9), volume=85, pan=50, reverb=80),
             Part(89, 1, pad("G2", "D4", 44), volume=80, reverb=110),
             Part(75, 2, melody("D5", "D6", WALTZ_FEEL, 56, rest_bars=(0,), seed=5), volume=70, pan=80, reverb=110),
             Part(32, 3, bass(2, [(0, 1.5, "r"), (2, 1.5, "5")], 58), volume=80, reverb=60),
         ]),
    Song("boss_battle", "boss_battle.ogg", 1005, 128, "Dm Dm Bb C Dm Dm Gm A Dm Dm Bb C Gm A Dm A "
                  "Bb Bb C C Gm Gm A A", SCALES["harmonic"],
         seed=21, parts=[
             Part(44, 0, arpeggio("D3", "D4", [0, 0, 1, 0, 2, 0, 1, 0], 0.25, 70, length=0.24, accent=15),
                  volume=100, pan=44, reverb=50),
             Part(61, 1, melody("D4", "D5", BOSS_RIFF, 88, seed=7), volume=100, pan=84, reverb=60),
             Part(43, 2, bass(1, [(0, 0.5, "r"), (0.5, 0.5, "r"), (1, 0.5, "o"), (1.5, 0.5, "r"), (2, 0.5, "r"),
                                  (2.5, 0.5, "5"), (3, 0.5, "r"), (3.5, 0.5, "-")], 90), volume=100, reverb=40),
             Part(47, 3, bass(1, [(0, 1, "r"), (2, 1, "5")], 90), volume=90, reverb=60),
             Part(0, DRUMS, drums({36: "X.....x.X.......", 38: "....X.......X...", 42: "x.x.x.x.x.x.x.x.",
                                   49: "X..............."}, 80,
                                  fill={36: "X.....x.X.x.x.x.", 38: "....X...xxXxXXXX", 49: "X..............."}),
                  volume=110, reverb=40),
         ]),
    Song("boss_battle_2", "boss_battle_2.ogg", 1006, 150, "Em Em C D Em Em Am B Em Em C D Am B Em B "
                  "C C D D Am Am B B",
         SCALES["harmonic"], seed=34, parts=[
             Part(19, 0, pad("E3", "B4", 70, restrike=2.0, length_factor=0.9), volume=85, pan=50, reverb=90),
             Part(52, 1, melody("B3", "B4", [[(0, 2), (2, 2)], [(0, 3), (3, 1)], [(0, 1), (1, 1), (2, 2)], [(0, 4)]],
                                80, seed=11), volume=95, pan=76, reverb=100),
             Part(48, 2, arpeggio("E4", "E5", [0, 2, 1, 2, 0, 2, 1, 3], 0.25, 68, length=0.24, accent=16),
                  volume=90, pan=30, reverb=50),
             Part(33, 3, bass(1, [(0, 0.5, "r"), (0.75, 0.25, "r"), (1, 0.5, "r"), (1.5, 0.5, "o"), (2, 0.5, "r"),
                                  (2.75, 0.25, "r"), (3, 0.5, "5"), (3.5, 0.5, "o")], 92), volume=100, reverb=30),
             Part(0, DRUMS, drums({35: "X..x..X.X..x..X.", 40: "....X.......X...", 42: "x.xxx.xxx.xxx.xx",
                                   57: "X..............."}, 80,
                                  fill={35: "X..x..X.X.x.x.x.", 45: "........XxXx....", 41: "............XxXx",
                                        57: "X..............."}),
                  volume=110, reverb=40),
         ]),
    Song("store", "store.ogg", 1007, 100, "F F Bb C F Dm Gm C F F Bb C Dm Gm C F", SCALES["major"], seed=55, parts=[
        Part(24, 0, arpeggio("F3", "F5", [0, 2, 1, 3, 2, 4, 3, 2], 0.5, 60, length=0.9), volume=95, pan=44,
             reverb=60),
        Part(73, 1, melody("C5", "C6", STORE_TUNE, 72, seed=3), volume=90, pan=84, reverb=70),
        Part(45, 2, bass(2, [(0, 1, "r"), (1, 1, "5"), (2, 1, "o"), (3, 1, "5")], 70), volume=85, reverb=50),
        Part(0, DRUMS, drums({69: "x.x.x.x.x.x.x.x.", 75: "....x.......x...", 54: "........x......."}, 50),
             volume=80, reverb=50),
    ]),
    Song("end_music", "end_music.ogg", 1008, 96, "C C F G Am F G G C C F G F G C C", SCALES["major"], seed=89, parts=[
        Part(60, 0, melody("G4", "G5", FANFARE, 86, seed=1), volume=105, pan=70, reverb=90),
        Part(48, 1, pad("C3", "G4", 62), volume=90, pan=50, reverb=100),
        Part(61, 2, pad("E3", "C4", 66, restrike=1.0, length_factor=0.45), volume=80, pan=40, reverb=80),
        Part(58, 3, bass(1, [(0, 2, "r"), (2, 2, "5")], 72), volume=85, reverb=70),
        Part(47, 4, bass(2, [(0, 0.5, "r"), (0.5, 0.5, "r"), (3, 1, "5")], 75), volume=85, reverb=80),
        Part(0, DRUMS, drums({49: "X...............", 38: "............x.xx"}, 55), volume=70, reverb=90),
    ]),
    Song("main_menu_sounds", "main_menu.ogg", 1009, 75, "Am Am F F C C G E Am Am F F Dm E Am E", SCALES["harmonic"],
         seed=144, parts=[
             Part(46, 0, arpeggio("A3", "E5", [0, 1, 2, 3, 4, 3, 2, 1], 0.5, 54), volume=90, pan=40, reverb=100),
             Part(49, 1, pad("A2", "E4", 48), volume=85, reverb=110),
             Part(68, 2, melody("E4", "E5", SLOW_TUNE, 66, rest_bars=(0, 1), seed=9), volume=90, pan=84, reverb=100),
             Part(52, 3, pad("E4", "A4", 36), volume=55, pan=64, reverb=127),
             Part(47, 4, hits(["A1"], 4, 0, 2, 60), volume=75, reverb=100),
         ]),
    Song("intro_music", "intro_music.ogg", 1010, 80, "Dm Dm C C Bb Bb A A Dm Dm Gm A", SCALES["dorian"], seed=233,
         parts=[
             Part(42, 0, melody("D3", "D4", SLOW_TUNE, 70, rest_bars=(0,), seed=4), volume=95, pan=76, reverb=100),
             Part(46, 1, arpeggio("D3", "A4", [0, 2, 4, 2], 0.5, 50), volume=85, pan=44, reverb=100),
             Part(94, 2, pad("D3", "A4", 40), volume=75, reverb=120),
             Part(43, 3, bass(1, [(0, 4, "r")], 56), volume=80, reverb=90),
         ]),
    Song("intro_campfire", "intro_campfire.ogg", 1011, 64, "G G Em Em C C D D G G C D", SCALES["major"], seed=377,
         parts=[
             Part(24, 0, arpeggio("G2", "B4", [0, 3, 2, 4, 1, 3, 2, 4], 0.5, 56, length=1.2), volume=95, pan=50,
                  reverb=80),
             Part(73, 1, melody("D5", "D6", WALTZ_FEEL, 54, rest_bars=(0, 1), seed=6), volume=70, pan=84, reverb=100),
             Part(32, 2, bass(2, [(0, 2, "r"), (2, 2, "5")], 54), volume=70, reverb=60),
             Part(0, DRUMS, drums({70: "..x...x...x...x."}, 30), volume=55, reverb=70),
         ]),
]


# ----------------------------------------------------------------------------------------------------------------

def check_table():
    problems = []
    for song in SONGS:
        # The synthesiser starts events on whole milliseconds and 64-frame blocks: a loop that is a whole number
        # of both starts every pass at the same phase, so the second pass repeats the first sample for sample.
        loop_ms = song.beats * 60000 / song.bpm
        if loop_ms != int(loop_ms) or int(loop_ms) * RATE // 1000 % 64 != 0:
            problems.append(f"{song.name}: a loop of {loop_ms} ms is not a whole number of 64-frame blocks")
        if song.file != song.file.lower() or not song.file.endswith(".ogg"):
            problems.append(f"{song.name}: file name not lower case .ogg: {song.file}")
    for attribute in ("name", "file", "serial"):
        values = [getattr(song, attribute) for song in SONGS]
        problems += [f"{attribute} used twice: {v}" for v in set(values) if values.count(v) > 1]
    return problems


def midi_tracks(song, passes):
    # One pass is composed and repeated note for note, so every pass sounds the same and the loop cut from the
    # second pass joins its own start.
    chords = song.timeline(1)
    conductor = midi.Track(0)
    conductor.tempo(song.bpm)
    conductor.time_signature(song.beats_per_bar, 2)
    tracks = [conductor]
    for index, part in enumerate(song.parts):
        track = midi.Track(part.channel)
        if part.channel != DRUMS:
            track.program(part.program)
        track.controller(7, part.volume)
        track.controller(10, part.pan)
        track.controller(91, part.reverb)
        rnd = Random(song.seed * 31 + index)
        notes = part.notes(song, chords, rnd)
        for repeat in range(passes):
            for beat, length, pitch, velocity in notes:
                track.note(beat + repeat * song.beats, length, pitch, velocity)
        tracks.append(track)
    # a quiet last event keeps the render going long enough for the second pass's tail
    tail = midi.Track(15)
    tail.controller(7, 0)
    tail.note(passes * song.beats + 4 * song.beats_per_bar, 0.1, 60, 1)
    tracks.append(tail)
    return tracks


def bank_text():
    lines = ["<sounds>"]
    for song in SONGS:
        lines.append(f'  <sound name="{song.name}" filename="music/{song.file}" loop="true" stream="true" '
                     f'category="music"/>')
    lines.append("</sounds>")
    return "\n".join(lines) + "\n"


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)


def build(song, out_path, scratch):
    mid = os.path.join(scratch, song.file.replace(".ogg", ".mid"))
    midi.write(mid, midi_tracks(song, 2))
    rendered = os.path.join(scratch, song.file.replace(".ogg", ".render.wav"))
    run(["fluidsynth", "-n", "-i", "-q", "-C", "0", "-r", str(RATE), "-g", "0.4", "-T", "wav", "-O", "float", "-F", rendered,
         SOUNDFONT, mid])
    loop = round(song.beats * 60.0 / song.bpm * RATE)
    cut = os.path.join(scratch, song.file.replace(".ogg", ".wav"))
    run(["sox", "-R", "-D", "-V1", rendered, "-b", "16", "-e", "signed-integer", cut, "trim", f"{loop}s", f"{loop}s",
         "norm", f"{PEAK_DB}"])
    run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(song.serial), "-o", out_path, cut])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "GameResources", "sound"))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=default_out, help="folder that receives music/ and music.soundbank")
    parser.add_argument("--only", nargs="*", help="make only these track names")
    parser.add_argument("--midi-only", metavar="DIR", help="write the MIDI files (two passes) to DIR and stop")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1), help="files made at once")
    args = parser.parse_args()

    problems = check_table()
    if problems:
        sys.exit("\n".join(problems))
    if args.midi_only:
        os.makedirs(args.midi_only, exist_ok=True)
        for song in SONGS:
            midi.write(os.path.join(args.midi_only, song.file.replace(".ogg", ".mid")), midi_tracks(song, 2))
        return
    for tool in ("fluidsynth", "sox", "oggenc"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed: apt-get install fluidsynth fluid-soundfont-gm sox vorbis-tools")
    if not os.path.exists(SOUNDFONT):
        sys.exit(f"{SOUNDFONT} is needed: apt-get install fluid-soundfont-gm")

    folder = os.path.join(args.out, "music")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(build, song, os.path.join(folder, song.file), scratch) for song in SONGS
                if not args.only or song.name in args.only]
        for job in jobs:
            job.result()
    with open(os.path.join(args.out, "music.soundbank"), "w", newline="\n") as bank:
        bank.write(bank_text())


if __name__ == "__main__":
    main()
