#!/usr/bin/python3
# Makes UlmarDiagram.ttf, the diagram font of the text and RTF diagrams, from the
# outlines below, and the same bytes as src/platform/diagram_font_data.cpp, which
# the editor registers at start: run `/usr/bin/python3 make_diagram_font.py` in
# this folder (Debian: python3-fontforge) and commit both files with any change here.
#
# Each character is one board cell, 1000 units square from the descent line to the
# ascent, so rows of text lie edge to edge. The characters are those of the
# diagram rows: ' ' and '+' empty light and dark squares, "okrp" a black man, the
# king, a white rook and a white man on a light square, "OKRP" the same on a dark
# one; "12345678" and "!\"#$%/()" the frame. The pieces are the board's: men as
# pawns, black filled and white hollow, the king a hollow pawn under a cross. "t"
# and "T" a black rook, "N" and "H" a white knight on a dark square (the sample
# board of the preferences). Every character is also at U+F000 plus its code, where
# a symbol-font reader looks. The font also carries the two assessment symbols
# U+2A71 and U+2A72, which the usual text faces lack, for a word processor's
# fallback when it shows an exported document.
import math
import fontforge
import psMat

CELL = 1000
DESCENT = 200
BOTTOM, TOP = -DESCENT, CELL - DESCENT
STROKE = 70      # the hollow pieces' outline
HATCH_STEP = 125  # the dark square's diagonal lines
HATCH_WIDTH = 34
FRAME = 90       # the frame's bar, on the side that touches the board


def circle(cx, cy, r, steps=48):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def pawn(inset):
    """The man's outline parts, shrunk by inset: head, body, collar, base."""
    cx = CELL / 2
    return [
        circle(cx, 450, 150 - inset),
        [(cx - 190 + inset, -60 + inset), (cx + 190 - inset, -60 + inset), (cx + 75 - inset, 350), (cx - 75 + inset, 350)],
        rect(cx - 145 + inset, 270 + inset, cx + 145 - inset, 330 - inset) if inset < 20 else None,
        rect(cx - 290 + inset, -150 + inset, cx + 290 - inset, -40 - inset),
    ]


def cross(inset):
    cx = CELL / 2
    return [rect(cx - 40 + inset, 560, cx + 40 - inset, 770 - inset),
            rect(cx - 120 + inset, 640 + inset, cx + 120 - inset, 720 - inset)]


def king(inset):
    return pawn(inset) + cross(inset)


def rook(inset):
    cx = CELL / 2
    parts = [rect(cx - 180 + inset, -60, cx + 180 - inset, 460 - inset),
             rect(cx - 290 + inset, -150 + inset, cx + 290 - inset, -40 - inset)]
    if inset <= 0:
        parts += [rect(cx - 250 + inset, 440, cx - 140 - inset, 680 - inset), rect(cx - 55 + inset, 440, cx + 55 - inset, 680 - inset),
                  rect(cx + 140 + inset, 440, cx + 250 - inset, 680 - inset), rect(cx - 250 + inset, 420, cx + 250 - inset, 560 - inset)]
    else:
        parts += [rect(cx - 250 + inset, 460 - inset, cx + 250 - inset, 560 - inset)]
    return parts


def knight(inset):
    """A horse's head over the base, facing left."""
    cx = CELL / 2
    head = [(330, -40), (300, 150), (370, 330), (250, 300), (170, 340), (150, 420), (330, 610),
            (400, 700), (450, 640), (560, 700), (690, 560), (720, 300), (680, -40)]
    return [inward(head, inset), rect(cx - 290 + inset, -150 + inset, cx + 290 - inset, -40 - inset)]


def inward(points, d):
    """The polygon with every edge moved d units inwards (corners mitred)."""
    if d == 0:
        return points
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))
    sign = 1 if area > 0 else -1
    lines = []
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        length = math.hypot(x1 - x0, y1 - y0)
        nx, ny = -(y1 - y0) / length * sign, (x1 - x0) / length * sign
        lines.append(((x0 + nx * d, y0 + ny * d), (x1 + nx * d, y1 + ny * d)))
    result = []
    for (a, b), (c, e) in zip(lines[-1:] + lines[:-1], lines):
        dx1, dy1, dx2, dy2 = b[0] - a[0], b[1] - a[1], e[0] - c[0], e[1] - c[1]
        t = ((c[0] - a[0]) * dy2 - (c[1] - a[1]) * dx2) / (dx1 * dy2 - dy1 * dx2)
        result.append((a[0] + t * dx1, a[1] + t * dy1))
    return result


def layer_of(polygons, reverse=False):
    layer = fontforge.layer()
    for points in polygons:
        if points is None:
            continue
        contour = fontforge.contour()
        for x, y in points:
            contour.lineTo(x, y) if len(contour) else contour.moveTo(x, y)
        contour.closed = True
        if contour.isClockwise() != (not reverse):
            contour.reverseDirection()
        layer += contour
    return layer


def merged(polygons):
    """The union of the parts as one outline (clockwise, filled)."""
    scratch = font.createChar(-1, "scratch")
    scratch.clear()
    scratch.foreground = layer_of(polygons)
    scratch.removeOverlap()
    layer = scratch.foreground.dup()
    scratch.clear()
    return layer


def hatch():
    """Diagonal lines across the cell, clipped to it."""
    polygons = []
    for offset in range(-CELL, CELL + HATCH_STEP, HATCH_STEP):
        band = [(offset, BOTTOM), (offset + HATCH_WIDTH, BOTTOM), (offset + HATCH_WIDTH + CELL, TOP), (offset + CELL, TOP)]
        clipped = clip(band)
        if len(clipped) >= 3:
            polygons.append(clipped)
    return polygons


def clip(polygon):
    """Sutherland-Hodgman against the cell."""
    edges = [(lambda p: p[0] >= 0, 0, 0), (lambda p: p[0] <= CELL, 0, CELL),
             (lambda p: p[1] >= BOTTOM, 1, BOTTOM), (lambda p: p[1] <= TOP, 1, TOP)]
    for inside, axis, value in edges:
        result = []
        for i, current in enumerate(polygon):
            previous = polygon[i - 1]
            if inside(current):
                if not inside(previous):
                    result.append(cut(previous, current, axis, value))
                result.append(current)
            elif inside(previous):
                result.append(cut(previous, current, axis, value))
        polygon = result
        if not polygon:
            break
    return polygon


def cut(a, b, axis, value):
    t = (value - a[axis]) / (b[axis] - a[axis])
    return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))


def piece_layer(shape, hollow):
    outer = merged(shape(0))
    if hollow:
        inner = merged(shape(STROKE))
        for contour in inner:
            contour.reverseDirection()
            outer += contour
    return outer


def make(code, layer):
    glyph = font.createChar(code, "cell%02x" % code)
    glyph.clear()
    glyph.foreground = layer
    glyph.width = CELL
    glyph.altuni = ((0xF000 + code, -1, 0),)
    glyph.removeOverlap()
    glyph.correctDirection()
    glyph.round()


def on_dark(piece):
    """The hatching with the piece's whole silhouette (and a margin) cut out, then the piece."""
    scratch = font.createChar(-1, "scratch2")
    scratch.clear()
    # The cell with a hole of the silhouette, intersected with the lines.
    around = layer_of(hatch() + [rect(-10, BOTTOM - 10, CELL + 10, TOP + 10)])
    for contour in merged(piece[1](-40)):
        contour.reverseDirection()
        around += contour
    scratch.foreground = around
    scratch.intersect()
    layer = scratch.foreground.dup()
    for contour in piece_layer(piece[1], piece[2]):
        layer += contour
    scratch.clear()
    return layer


def assessment(plus_above):
    """Plus over equals (U+2A72) or equals over plus (U+2A71), in the width of a text
    character and on its baseline."""
    width, bar, half = 600, 60, 200
    cx = width / 2
    plus_y, equals_y = (500, 150) if plus_above else (250, 600)
    plus = [rect(cx - half, plus_y - bar / 2, cx + half, plus_y + bar / 2),
            rect(cx - bar / 2, plus_y - half, cx + bar / 2, plus_y + half)]
    equals = [rect(cx - half, equals_y - 70 - bar / 2, cx + half, equals_y - 70 + bar / 2),
              rect(cx - half, equals_y + 70 - bar / 2, cx + half, equals_y + 70 + bar / 2)]
    return merged(plus + equals), width


def frame(left, right, above, below):
    """The frame bar on the board's side of a cell left of, right of, above or below
    the board; a corner has the end where the two bars meet."""
    x0, x1, y0, y1 = 0, CELL, BOTTOM, TOP
    if left:
        x0 = CELL - FRAME
    if right:
        x1 = FRAME
    if above:
        y1 = BOTTOM + FRAME
    if below:
        y0 = TOP - FRAME
    return layer_of([rect(x0, y0, x1, y1)])


font = fontforge.font()
font.encoding = "UnicodeBmp"
font.fontname = "UlmarDiagram"
font.familyname = "Ulmar Diagram"
font.fullname = "Ulmar Diagram"
font.copyright = "Drawn for the Ulmar editor from its own piece shapes."
font.version = "1.0"
font.em = CELL
font.ascent = TOP
font.descent = DESCENT
for attribute in ("os2_typoascent", "os2_winascent", "hhea_ascent"):
    setattr(font, attribute, TOP)
for attribute in ("os2_typodescent", "hhea_descent"):
    setattr(font, attribute, -DESCENT)
font.os2_windescent = DESCENT
font.os2_typolinegap = font.hhea_linegap = 0
for attribute in ("os2_typoascent_add", "os2_typodescent_add", "os2_winascent_add", "os2_windescent_add",
                  "hhea_ascent_add", "hhea_descent_add"):
    setattr(font, attribute, False)

pieces = {"o": ("black man", pawn, False), "p": ("white man", pawn, True), "k": ("king", king, True),
          "r": ("white rook", rook, True), "t": ("black rook", rook, False)}

make(ord(" "), fontforge.layer())
for letter in "NH":
    make(ord(letter), on_dark(("white knight", knight, True)))
make(ord("+"), layer_of(hatch()))
for letter, piece in pieces.items():
    make(ord(letter), piece_layer(piece[1], piece[2]))
    make(ord(letter.upper()), on_dark(piece))
# The frame: corners, top, bottom and sides, in both layouts of the diagram rows.
frames = {"1!": (True, False, True, False), "2\"": (False, False, True, False), "3#": (False, True, True, False),
          "4$": (True, False, False, False), "5%": (False, True, False, False),
          "6/": (True, False, False, True), "7(": (False, False, False, True), "8)": (False, True, False, True)}
for characters, sides in frames.items():
    for character in characters:
        make(ord(character), frame(*sides))
for code, plus_above in ((0x2A72, True), (0x2A71, False)):
    symbol = font.createChar(code, "uni%04X" % code)
    symbol.foreground, symbol.width = assessment(plus_above)
    symbol.removeOverlap()
    symbol.correctDirection()
    symbol.round()
for name in ("scratch", "scratch2"):
    if name in font:
        font.removeGlyph(name)

font.generate("UlmarDiagram.ttf")

with open("UlmarDiagram.ttf", "rb") as ttf:
    data = ttf.read()
rows = [", ".join("0x%02x" % b for b in data[i:i + 16]) for i in range(0, len(data), 16)]
with open("../../src/platform/diagram_font_data.cpp", "w") as source:
    source.write("// Made by res/fonts/make_diagram_font.py with UlmarDiagram.ttf: do not edit.\n"
                 "#include \"platform/diagram_font.h\"\n\n"
                 "namespace {\n\nconstexpr unsigned char DiagramFontBytes[] = {\n")
    source.write("".join("    %s,\n" % row for row in rows))
    source.write("};\n\n} // namespace\n\n"
                 "QByteArray DiagramFontData()\n{\n"
                 "    return QByteArray::fromRawData(reinterpret_cast<const char*>(DiagramFontBytes), "
                 "sizeof DiagramFontBytes);\n}\n")
