"""A small Standard MIDI File writer: format 1, one tempo track and one track per part.

Only what the music recipe needs: tempo, program, controllers and notes. Times are in beats (quarter notes).
"""
import struct

TICKS_PER_BEAT = 480


def variable_length(value):
    """MIDI's variable-length quantity: seven bits per byte, most significant first, high bit on all but the last."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


class Track:
    def __init__(self, channel=0):
        self.channel = channel
        self.events = []  # (tick, order, bytes); order puts note-offs before note-ons at the same tick

    def _add(self, beat, order, data):
        self.events.append((int(round(beat * TICKS_PER_BEAT)), order, len(self.events), bytes(data)))

    def program(self, program, beat=0.0):
        self._add(beat, 1, [0xC0 | self.channel, program & 0x7F])

    def controller(self, number, value, beat=0.0):
        self._add(beat, 1, [0xB0 | self.channel, number & 0x7F, max(0, min(127, int(value)))])

    def note(self, beat, length, pitch, velocity):
        pitch = max(0, min(127, int(pitch)))
        velocity = max(1, min(127, int(velocity)))
        self._add(beat, 2, [0x90 | self.channel, pitch, velocity])
        self._add(beat + length, 0, [0x80 | self.channel, pitch, 0])

    def tempo(self, bpm, beat=0.0):
        microseconds = int(round(60_000_000 / bpm))
        self._add(beat, 1, [0xFF, 0x51, 0x03]+ list(microseconds.to_bytes(3, "big")))

    def time_signature(self, numerator, denominator_power, beat=0.0):
        self._add(beat, 1, [0xFF, 0x58, 0x04, numerator, denominator_power, 24, 8])

    def chunk(self):
        body = bytearray()
        last = 0
        for tick, _order, _index, data in sorted(self.events):
            body += variable_length(tick - last) + data
            last = tick
        body += variable_length(0) + bytes([0xFF, 0x2F, 0x00])
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def write(path, tracks):
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS_PER_BEAT)
    with open(path, "wb") as out:
        out.write(header)
        for track in tracks:
            out.write(track.chunk())
