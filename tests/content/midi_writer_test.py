#!/usr/bin/env python3
"""The music recipe's MIDI writer: its files parse back, event by event, as Standard MIDI Files."""
import os
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "tools", "sound"))
import midi  # noqa: E402


def read_variable_length(data, at):
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, at


def parse(path):
    """(format, division, tracks); each track a list of (absolute tick, event bytes)."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:4] == b"MThd"
    length, fmt, count, division = struct.unpack(">IHHH", data[4:14])
    assert length == 6
    at = 14
    tracks = []
    for _ in range(count):
        assert data[at:at + 4] == b"MTrk"
        (size,) = struct.unpack(">I", data[at + 4:at + 8])
        body, at = data[at + 8:at + 8 + size], at + 8 + size
        events, pos, tick = [], 0, 0
        while pos < len(body):
            delta, pos = read_variable_length(body, pos)
            tick += delta
            status = body[pos]
            if status == 0xFF:
                meta_length, end = read_variable_length(body, pos + 2)
                event, pos = body[pos:end + meta_length], end + meta_length
            else:
                size_of = 2 if status & 0xF0 in (0xC0, 0xD0) else 3
                event, pos = body[pos:pos + size_of], pos + size_of
            events.append((tick, bytes(event)))
        tracks.append(events)
    assert at == len(data), "bytes after the last track"
    return fmt, division, tracks


class MidiWriterTest(unittest.TestCase):
    def test_variable_length_quantities(self):
        cases = [(0, b"\x00"), (0x40, b"\x40"), (0x7F, b"\x7F"), (0x80, b"\x81\x00"), (0x2000, b"\xC0\x00"),
                 (0x3FFF, b"\xFF\x7F"), (0x4000, b"\x81\x80\x00"), (0x1FFFFF, b"\xFF\xFF\x7F"),
                 (0x200000, b"\x81\x80\x80\x00"), (0x0FFFFFFF, b"\xFF\xFF\xFF\x7F")]
        for value, encoded in cases:
            with self.subTest(value=value):
                self.assertEqual(midi.variable_length(value), encoded)

    def test_a_written_file_parses_back_with_its_events_in_time_order(self):
        conductor = midi.Track(0)
        conductor.tempo(75)
        conductor.time_signature(4, 2)
        part = midi.Track(3)
        part.program(46)
        part.controller(7, 300)             # clamped to 127
        part.note(1.0, 1.0, 64, 90)         # ends where the next starts: its note-off must come first
        part.note(2.0, 0.5, 64, 200)        # velocity clamped to 127
        part.note(0.0, 40.0, 40, 50)        # written last, sounds first, lasts long enough for a 3-byte delta
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "song.mid")
            midi.write(path, [conductor, part])
            fmt, division, tracks = parse(path)
        self.assertEqual((fmt, division, len(tracks)), (1, midi.TICKS_PER_BEAT, 2))
        self.assertEqual(tracks[0], [(0, b"\xFF\x51\x03\x0C\x35\x00"),  # 800000 microseconds a beat
                                     (0, b"\xFF\x58\x04\x04\x02\x18\x08"), (0, b"\xFF\x2F\x00")])
        self.assertEqual(tracks[1], [
            (0, b"\xC3\x2E"), (0, b"\xB3\x07\x7F"), (0, b"\x93\x28\x32"),
            (480, b"\x93\x40\x5A"),
            (960, b"\x83\x40\x00"), (960, b"\x93\x40\x7F"),
            (1200, b"\x83\x40\x00"),
            (19200, b"\x83\x28\x00"),
            (19200, b"\xFF\x2F\x00"),
        ])


if __name__ == "__main__":
    unittest.main()
