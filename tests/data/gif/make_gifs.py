#!/usr/bin/python3
# Writes the GIF fixtures of the picture reader's tests into this folder, byte by
# byte. The image data is LZW of the plainest kind: every pixel its own code, with
# a clear code often enough that the codes never grow past the first width, so
# that the bytes can be followed by hand. Run in this folder: python3 make_gifs.py
import struct

BLACK, RED, GREEN, BLUE = (0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)
WHITE, YELLOW, CYAN, MAGENTA = (255, 255, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255)
EIGHT = [BLACK, RED, GREEN, BLUE, WHITE, YELLOW, CYAN, MAGENTA]


def table(colours):
    return b"".join(bytes(c) for c in colours)


def size_bits(colours):
    # The packed field's size: the table holds 2 ** (bits + 1) entries.
    return len(colours).bit_length() - 2


def screen(width, height, colours=None, background=0, version=b"GIF89a"):
    packed = 0x70
    if colours:
        packed |= 0x80 | size_bits(colours)
    return version + struct.pack("<HHBBB", width, height, packed, background, 0) + (table(colours) if colours else b"")


def sub_blocks(data):
    out = b""
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        out += bytes([len(piece)]) + piece
    return out + b"\0"


def codes_to_bytes(codes, width):
    out, bits, count = bytearray(), 0, 0
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def lzw(pixels, min_code_size, bad_code=False):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    # After a clear code the decoder widens its codes once 2 ** min_code_size - 1
    # codes have come; a clear code after each run shorter than that keeps them narrow.
    run = (1 << min_code_size) - 3
    codes = [clear]
    if bad_code:
        # Right after a clear code only pixels and the first new entry are known:
        # a code above that one names nothing.
        codes.append(end + 2)
    for i, pixel in enumerate(pixels):
        if i and i % run == 0:
            codes.append(clear)
        codes.append(pixel)
    codes.append(end)
    return bytes([min_code_size]) + sub_blocks(codes_to_bytes(codes, min_code_size + 1))


def image(left, top, width, height, pixels, min_code_size, local=None, interlaced=False, bad_code=False):
    packed = 0x40 if interlaced else 0
    if local:
        packed |= 0x80 | size_bits(local)
    rows = [pixels[y * width:(y + 1) * width] for y in range(height)]
    if interlaced:
        order = [y for first, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(first, height, step)]
        rows = [rows[y] for y in order]
    data = [p for row in rows for p in row]
    return (b"," + struct.pack("<HHHHB", left, top, width, height, packed) + (table(local) if local else b"")
            + lzw(data, min_code_size, bad_code))


def control(delay, transparent=None):
    return b"\x21\xF9\x04" + struct.pack("<BHB", 1 if transparent is not None else 0, delay, transparent or 0) + b"\0"


NETSCAPE = b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"


def quadrants(width, height, tl, tr, bl, br):
    return [(tl if x < width // 2 else tr) if y < height // 2 else (bl if x < width // 2 else br)
            for y in range(height) for x in range(width)]


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# Three frames on an 8x8 screen: quadrants; the right half redrawn with its top
# transparent; then stripes of the eight colours, one a row, sent interlaced.
frame1 = control(10) + image(0, 0, 8, 8, quadrants(8, 8, 1, 2, 3, 5), 3)
frame2 = control(20, transparent=0) + image(4, 0, 4, 8, [0] * 16 + [7] * 16, 3)
frame3 = control(30) + image(0, 0, 8, 8, [y for y in range(8) for x in range(8)], 3, interlaced=True)
head = screen(8, 8, EIGHT, background=4) + NETSCAPE
animation = head + frame1 + frame2 + frame3 + b";"
write("animation.gif", animation)

# Cut in the middle of the second image's data.
data2 = len(head) + len(frame1) + len(control(20, 0)) + 10 + 1
write("cut.gif", animation[:data2 + 4])

# A still picture: a grey screen with a 6x6 image in its middle, in colours of its own.
local = [(200, 0, 0), (0, 0, 200), (0, 200, 0), (200, 200, 0)]
write("still.gif", screen(8, 8, [BLACK, WHITE, (128, 128, 128), (255, 128, 0)], background=2, version=b"GIF87a")
      + image(1, 1, 6, 6, quadrants(6, 6, 0, 1, 2, 3), 2, local=local) + b";")

# No colour table at all (the grey ramp), two plain-text extensions, a comment and
# an extension of a label nobody knows.
text_header = struct.pack("<HHHHBBBB", 0, 0, 4, 4, 1, 1, 1, 0)
plain = (b"\x21\x01" + bytes([len(text_header)]) + text_header + b"\x05Hello\x05, GIF\x00"
         + b"\x21\x01" + bytes([len(text_header)]) + text_header + b"\x05again\x00")
write("plain_text.gif", screen(4, 4) + b"\x21\xFE" + sub_blocks(b"made by make_gifs.py") + plain
      + b"\x21\x7A" + sub_blocks(b"\x01\x02\x03") + image(0, 0, 4, 4, [16 * i + 15 for i in range(16)], 8) + b";")

# Two frames without an animation: the second has no graphic control of its own,
# so its index 0 is black, not see-through.
four = [BLACK, RED, GREEN, BLUE]
write("control_once.gif", screen(4, 4, four) + control(5, transparent=0) + image(0, 0, 4, 4, [1] * 16, 2)
      + image(0, 0, 4, 4, [0, 0, 2, 2] * 4, 2) + b";")

# A good first frame, then an image whose first code names nothing.
write("corrupt.gif", screen(4, 4, four) + image(0, 0, 4, 4, [3] * 16, 2)
      + image(0, 0, 4, 4, [2] * 16, 2, bad_code=True) + b";")
