#!/usr/bin/env python3
"""Writes the player's toolbar bitmap (toolbar.bmp: five 16x16 images, 8 bits per pixel) and its icon
(vqxPlayer.ico: 32x32 and 16x16) from the pictures drawn below. Run it in this folder after a change."""
import struct

# Light grey, black, dark grey and white are the button colours that the toolbar maps to the system's.
PALETTE = {
    '.': (192, 192, 192), 'k': (0, 0, 0), 'g': (128, 128, 128), 'w': (255, 255, 255),
    'y': (255, 208, 64), 'b': (0, 64, 160), 'G': (0, 150, 0), 'r': (200, 0, 0), 'c': (0, 128, 192),
}

OPEN = """
................
................
................
.kkkk...........
kyyyyk..........
kywyyykkkkkkk...
kyyyyyyyyyyyk...
kyykkkkkkkkkkkk.
kyykwwwwwwwwwwk.
kykwwwwwwwwwwk..
kykwwwwwwwwwwk..
kkwwwwwwwwwwk...
kkkkkkkkkkkkk...
................
................
................"""
SAVE = """
................
.kkkkkkkkkkkkk..
.kbkwwwwwwwkbk..
.kbkwwwwwwwkbk..
.kbkwwwwwwwkbk..
.kbkwwwwwwwkbk..
.kbbkkkkkkkbbk..
.kbbbbbbbbbbbk..
.kbbkkkkkkkbbk..
.kbbkggwwwkbbk..
.kbbkggwwwkbbk..
.kbbkggwwwkbbk..
..kkkkkkkkkkkk..
................
................
................"""
START = """
................
................
....kk..........
....kGk.........
....kGGk........
....kGGGk.......
....kGGGGk......
....kGGGGGk.....
....kGGGGGk.....
....kGGGGk......
....kGGGk.......
....kGGk........
....kGk.........
....kk..........
................
................"""
STOP = """
................
................
................
...kkkkkkkkkk...
...krrrrrrrrk...
...krrrrrrrrk...
...krrrrrrrrk...
...krrrrrrrrk...
...krrrrrrrrk...
...krrrrrrrrk...
...krrrrrrrrk...
...krrrrrrrrk...
...kkkkkkkkkk...
................
................
................"""
ACTUAL = """
................
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kwwwwwwwwwwwwk.
.kwwkwwwwwwkwwk.
.kwkkwwwwwkkwwk.
.kwwkwwkwwwkwwk.
.kwwkwwwwwwkwwk.
.kwwkwwwwwwkwwk.
.kwwkwwkwwwkwwk.
.kwkkkwwwwkkkwk.
.kwwwwwwwwwwwwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
................
................"""

ICON16 = """
................
.kkkkkkkkkkkkkk.
.kccccccccccccck
.kcccwkcccccccck
.kcccwwkccccccck
.kcccwwwkcccccck
.kcccwwwwkccccck
.kcccwwwwkccccck
.kcccwwwkcccccck
.kcccwwkccccccck
.kcccwkcccccccck
.kccccccccccccck
.kkkkkkkkkkkkkkk
......kkkk......
....kkkkkkkk....
................"""


def rows(picture):
    lines = [line for line in picture.strip('\n').split('\n')]
    assert len(lines) == 16 and all(len(line) == 16 for line in lines), picture
    return lines


def scaled(lines, factor):
    return [''.join(ch * factor for ch in line) for line in lines for _ in range(factor)]


def write_toolbar(path):
    images = [rows(p) for p in (OPEN, SAVE, START, STOP, ACTUAL)]
    keys = list(PALETTE)
    width, height = 16 * len(images), 16
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE.values())
    palette += b'\0' * (4 * 256 - len(palette))
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        for image in images:
            pixels += bytes(keys.index(ch) for ch in image[y])
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as out:
        out.write(head + info + palette + bytes(pixels))


def icon_image(lines):
    size = len(lines)
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        bits = 0
        row_mask = bytearray()
        for x, ch in enumerate(lines[y]):
            transparent = ch == '.'
            r, g, b = PALETTE[ch]
            xor += bytes((b, g, r, 0 if transparent else 255))
            bits = (bits << 1) | (1 if transparent else 0)
            if x % 8 == 7:
                row_mask.append(bits)
                bits = 0
        row_mask += b'\0' * ((4 - len(row_mask) % 4) % 4)
        mask += row_mask
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return size, info + bytes(xor) + bytes(mask)


def write_icon(path):
    small = rows(ICON16)
    images = [icon_image(scaled(small, 2)), icon_image(small)]
    head = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    data = b''
    for size, blob in images:
        entries += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    with open(path, 'wb') as out:
        out.write(head + entries + data)


if __name__ == '__main__':
    write_toolbar('toolbar.bmp')
    write_icon('vqxPlayer.ico')
