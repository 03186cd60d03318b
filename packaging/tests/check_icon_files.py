#!/usr/bin/env python3
"""The icon files that the build made, as the icon theme and Windows take them.

    check_icon_files.py ICON_DIR SIZE...

ICON_DIR/quorvale-SIZE.png is SIZE x SIZE pixels, 8 bits per channel with alpha, for each SIZE;
ICON_DIR/quorvale.ico holds one image per SIZE, in that order, each at 32 bits per pixel (a bitmap whose
header says the same, or a PNG as above). Prints every fault and fails when there is one.
"""
import struct
import sys
from pathlib import Path

faults = []


def png_size(data, what):
    """(width, height) of a PNG, or None with a fault when it is no 8-bit RGBA PNG."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[12:16] != b"IHDR" or len(data) < 26:
        faults.append(f"{what}: not a PNG image")
        return None
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    if (depth, colour_type) != (8, 6):
        faults.append(f"{what}: {depth} bits per channel, colour type {colour_type}; 8-bit RGBA (6) expected")
    return width, height


def main():
    icon_dir = Path(sys.argv[1])
    sizes = [int(arg) for arg in sys.argv[2:]]
    for size in sizes:
        png = icon_dir / f"quorvale-{size}.png"
        if png_size(png.read_bytes(), png.name) not in (None, (size, size)):
            faults.append(f"{png.name}: {png_size(png.read_bytes(), png.name)} pixels, not {size} x {size}")

    ico = (icon_dir / "quorvale.ico").read_bytes()
    reserved, kind, count = struct.unpack("<HHH", ico[:6])
    if (reserved, kind, count) != (0, 1, len(sizes)):
        faults.append(f"quorvale.ico: header {reserved}, {kind}, {count} images; 0, 1, {len(sizes)} expected")
        count = min(count, len(sizes))
    for index in range(count):
        width, height, _, _, planes, bits, length, offset = struct.unpack(
            "<BBBBHHII", ico[6 + 16 * index:22 + 16 * index])
        size = sizes[index]
        what = f"quorvale.ico image {index} ({size} pixels)"
        if (width, height) != (size % 256, size % 256) or bits != 32:
            faults.append(f"{what}: entry of {width} x {height} at {bits} bits per pixel")
        image = ico[offset:offset + length]
        if len(image) != length:
            faults.append(f"{what}: its data runs past the end of the file")
        elif image.startswith(b"\x89PNG"):
            if png_size(image, what) not in (None, (size, size)):
                faults.append(f"{what}: a PNG of {png_size(image, what)} pixels")
        else:
            header_size, bmp_width, bmp_height, _, bmp_bits = struct.unpack("<IiiHH", image[:16])
            if (header_size, bmp_width, bmp_height, bmp_bits) != (40, size, 2 * size, 32):
                faults.append(f"{what}: bitmap of {bmp_width} x {bmp_height // 2} at {bmp_bits} bits per pixel")

    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
