#!/usr/bin/env python3
"""Assembles the program's .ico file from PNG images of the icon.

    make_ico.py OUT.ico PNG...

Each PNG (8 bits per channel, RGBA, not interlaced, as rsvg-convert writes them) becomes one image of the
icon, in the order given, at 32 bits per pixel: a bitmap with its alpha channel and the transparency mask
that older Windows reads, or, for 256 pixels, the PNG itself as Windows Vista and later take it.
"""
import struct
import sys
import zlib
from pathlib import Path

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def fail(message):
    sys.exit(f"make_ico.py: {message}")


def read_png(path):
    """The PNG's (width, height, rows), each row a bytes object of RGBA pixels, and its bytes."""
    data = Path(path).read_bytes()
    if not data.startswith(PNG_SIGNATURE):
        fail(f"{path}: not a PNG file")
    at = len(PNG_SIGNATURE)
    header = None
    compressed = b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            fail(f"{path}: a chunk runs past the end")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        fail(f"{path}: no IHDR chunk")
    width, height, depth, colour_type, _, _, interlace = header
    if (depth, colour_type, interlace) != (8, 6, 0):
        fail(f"{path}: not 8-bit RGBA without interlacing (depth {depth}, colour type {colour_type})")
    raw = zlib.decompress(compressed)
    stride = 4 * width
    if len(raw) != height * (stride + 1):
        fail(f"{path}: the image data does not match {width} x {height} pixels")
    rows = []
    previous = bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        rows.append(unfilter(line[0], bytearray(line[1:]), previous, path))
        previous = rows[-1]
    return width, height, rows, data


def unfilter(kind, line, previous, path):
    """One row with its PNG filter undone (4 bytes per pixel)."""
    for i in range(len(line)):
        left = line[i - 4] if i >= 4 else 0
        up = previous[i]
        upper_left = previous[i - 4] if i >= 4 else 0
        if kind == 0:
            continue
        if kind == 1:
            predictor = left
        elif kind == 2:
            predictor = up
        elif kind == 3:
            predictor = (left + up) // 2
        elif kind == 4:
            estimate = left + up - upper_left
            distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
            predictor = (left, up, upper_left)[distances.index(min(distances))]
        else:
            fail(f"{path}: unknown filter type {kind}")
        line[i] = (line[i] + predictor) & 0xFF
    return bytes(line)


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def bitmap_image(width, height, rows):
    """The image as an icon resource image: BITMAPINFOHEADER, BGRA pixels and the mask, rows bottom-up."""
    colour = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            colour += bytes((b, g, r, a))
        bits = [1 if row[4 * x + 3] == 0 else 0 for x in range(width)]
        mask += padded(bytes(sum(bits[i + k] << (7 - k) for k in range(8) if i + k < width)
                             for i in range(0, width, 8)))
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_ico.py OUT.ico PNG...")
    images = []
    for path in sys.argv[2:]:
        width, height, rows, data = read_png(path)
        if width != height or not 1 <= width <= 256:
            fail(f"{path}: {width} x {height} pixels; an icon image is square, 1 to 256 pixels")
        images.append((width, data if width == 256 else bitmap_image(width, height, rows)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, data in images:
        out += struct.pack("<BBBBHHII", width % 256, width % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    Path(sys.argv[1]).write_bytes(out)


if __name__ == "__main__":
    main()
