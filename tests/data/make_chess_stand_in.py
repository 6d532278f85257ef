#!/usr/bin/python3
# Makes chess_stand_in.ttf, a font named "Chess Alpha" for the tests of the board's
# piece font: a chosen chess face that is installed draws the board itself. Its
# pieces are plain discs (light squares) and squares (dark), so that they are told
# apart from the diagram font's at a glance. Run in this folder (python3-fontforge).
import fontforge

font = fontforge.font()
font.encoding = "UnicodeBmp"
font.familyname = font.fullname = "Chess Alpha"
font.fontname = "ChessAlphaStandIn"
font.em = 1000
font.ascent, font.descent = 800, 200


def shape(code, square):
    glyph = font.createChar(code)
    pen = glyph.glyphPen()
    if square:
        pen.moveTo((150, -50)); pen.lineTo((150, 650)); pen.lineTo((850, 650)); pen.lineTo((850, -50))
    else:
        pen.moveTo((500, -50)); pen.lineTo((150, 300)); pen.lineTo((500, 650)); pen.lineTo((850, 300))
    pen.closePath()
    pen = None
    glyph.width = 1000


font.createChar(ord(" ")).width = 1000
for letter in "okrpthn+":
    shape(ord(letter), False)
    shape(ord(letter.upper()), True)
font.generate("chess_stand_in.ttf")
