#!/usr/bin/env python3
"""Builds orvikViewer.ico, the program icon of the Windows build, from orvikViewer.svg: 16, 32 and
48 pixels, each in 256 colours and in 32-bit colour with transparency. Needs rsvg-convert and
ImageMagick's convert. Run it from anywhere after changing the SVG; the .ico is committed."""

import pathlib
import struct
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
SVG = HERE / "orvikViewer.svg"
ICO = HERE / "orvikViewer.ico"
SIZES = (48, 32, 16)


def run(command, data=None):
    return subprocess.run(command, input=data, capture_output=True, check=True).stdout


def render(size):
    return run(["rsvg-convert", "-w", str(size), "-h", str(size), str(SVG)])


def rgba_pixels(png):
    raw = run(["convert", "png:-", "-depth", "8", "rgba:-"], png)
    return [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def palette_pixels(png):
    # 255 colours at most, without dithering: a dithered 16-pixel icon looks noisy.
    raw = run(["convert", "png:-", "-alpha", "off", "+dither", "-colors", "255",
               "-depth", "8", "rgb:-"], png)
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def rows_bottom_up(pixels, size):
    return [pixels[y * size:(y + 1) * size] for y in reversed(range(size))]


def padded(row_bytes):
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def and_mask(alphas, size):
    # One bit per pixel, set where the pixel is transparent.
    out = b""
    for row in rows_bottom_up(alphas, size):
        bits = bytearray((size + 7) // 8)
        for x, alpha in enumerate(row):
            if alpha < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += padded(bytes(bits))
    return out


def header(size, bit_count, colours_used, image_bytes):
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bit_count, 0, image_bytes, 0, 0,
                       colours_used, 0)


def true_colour_image(size, png):
    pixels = rgba_pixels(png)
    colour = b"".join(padded(b"".join(bytes((b, g, r, a)) for r, g, b, a in row))
                      for row in rows_bottom_up(pixels, size))
    mask = and_mask([p[3] for p in pixels], size)
    return header(size, 32, 0, len(colour) + len(mask)) + colour + mask


def palette_image(size, png):
    alphas = [p[3] for p in rgba_pixels(png)]
    pixels = palette_pixels(png)
    palette = sorted(set(pixels))
    index = {colour: i for i, colour in enumerate(palette)}
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += b"\0" * (4 * (256 - len(palette)))
    colour = b"".join(padded(bytes(index[p] for p in row)) for row in rows_bottom_up(pixels, size))
    mask = and_mask(alphas, size)
    return header(size, 8, 256, len(colour) + len(mask)) + table + colour + mask


def main():
    images = []
    for size in SIZES:
        png = render(size)
        images.append((size, 32, true_colour_image(size, png)))
        images.append((size, 8, palette_image(size, png)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, bit_count, data in images:
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, bit_count, len(data), offset)
        offset += len(data)
    ICO.write_bytes(directory + entries + b"".join(data for _, _, data in images))


if __name__ == "__main__":
    main()
