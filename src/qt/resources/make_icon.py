#!/usr/bin/env python3
"""Builds the program icon from its text form.

    make_icon.py ICON_TEXT OUT_DIR [PNG_SIZE...]

writes OUT_DIR/quorvale.ico (every image at 16 colours, 4 bits per pixel, with its transparency mask; the
directory entries give 16 colours and 0 bits per pixel, as classic 16-colour icons do) and
OUT_DIR/quorvale-SIZE.png for each PNG_SIZE (for the desktop's icon theme; by default the sizes of the
images). A size that no image has is the largest image whose width divides it, each pixel made a square of
pixels, so the pixel art stays sharp.
"""
import struct
import sys
import zlib
from pathlib import Path

# The sixteen standard colours, in the order of the digits 0-F.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def read_images(path):
    """The images of the text form: a list of (width, rows), each row a string of pixel characters."""
    images = []
    for number, line in enumerate(Path(path).read_text(encoding="ascii").splitlines(), 1):
        line = line.rstrip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("image "):
            images.append((int(line.split()[1]), []))
            continue
        if not images:
            sys.exit(f"{path}:{number}: pixels before the first 'image' line")
        width, rows = images[-1]
        if len(line) != width or any(c not in ".0123456789ABCDEF" for c in line):
            sys.exit(f"{path}:{number}: a row of {width} pixel characters expected")
        rows.append(line)
    for width, rows in images:
        if len(rows) != width:
            sys.exit(f"{path}: the {width}-pixel image has {len(rows)} rows")
    if not images:
        sys.exit(f"{path}: no image")
    return images


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def icon_image(width, rows):
    """One image as an icon resource: BITMAPINFOHEADER, palette, colour bits and mask, rows bottom-up."""
    colour = b""
    mask = b""
    for row in reversed(rows):
        indices = [0 if c == "." else int(c, 16) for c in row]
        colour += padded(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, width, 2)))
        bits = [1 if c == "." else 0 for c in row]
        mask += padded(bytes(sum(bits[i + k] << (7 - k) for k in range(8) if i + k < width)
                             for i in range(0, width, 8)))
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * width, 1, 4, 0, len(colour) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + colour + mask


def ico_file(images):
    datas = [icon_image(width, rows) for width, rows in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (width, _), data in zip(images, datas):
        out += struct.pack("<BBBBHHII", width % 256, width % 256, 16, 0, 0, 0, len(data), offset)
        offset += len(data)
    return out + b"".join(datas)


def png_file(width, rows):
    raw = b""
    for row in rows:
        raw += b"\0"
        for c in row:
            raw += bytes((0, 0, 0, 0)) if c == "." else bytes(PALETTE[int(c, 16)] + (255,))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, width, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scaled(images, size):
    """The image of `size` pixels: the largest image whose width divides it, scaled up by the whole factor."""
    fitting = [(width, rows) for width, rows in images if size % width == 0]
    if not fitting:
        sys.exit(f"no image of the icon can be scaled to {size} pixels by a whole factor")
    width, rows = max(fitting)
    factor = size // width
    return [("".join(c * factor for c in row)) for row in rows for _ in range(factor)]


def main():
    if len(sys.argv) < 3 or not all(arg.isdigit() and int(arg) > 0 for arg in sys.argv[3:]):
        sys.exit("usage: make_icon.py ICON_TEXT OUT_DIR [PNG_SIZE...]")
    images = read_images(sys.argv[1])
    out_dir = Path(sys.argv[2])
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "quorvale.ico").write_bytes(ico_file(images))
    sizes = [int(arg) for arg in sys.argv[3:]] or [width for width, _ in images]
    for size in sizes:
        (out_dir / f"quorvale-{size}.png").write_bytes(png_file(size, scaled(images, size)))


if __name__ == "__main__":
    main()
