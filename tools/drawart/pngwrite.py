"""Writes 8-bit RGBA PNG files with zlib, nothing else: no time stamps, no text chunks, so the same pixels
always give the same bytes."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_rows(rgba, width, height):
    """Every row with filter 0: flat interface art compresses well without filters, and it keeps the tool fast."""
    stride = width * 4
    out = bytearray()
    for y in range(height):
        out.append(0)
        out += rgba[y * stride:(y + 1) * stride]
    return bytes(out)


def encode_png(width, height, rgba):
    """rgba: bytes of width * height * 4, rows top to bottom."""
    if len(rgba) != width * height * 4:
        raise ValueError("pixel buffer has the wrong size")
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    raw = _filter_rows(rgba, width, height)
    data = zlib.compress(raw, 9)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")
