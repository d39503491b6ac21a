#!/usr/bin/python3
"""Makes the figure faces of the glyph tests from DejaVu Sans (python3-fonttools): its figures
alone, renamed, with layout rules of their own. Run once; the .ttf files are kept beside it."""
import io
import sys

from fontTools import subset
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FIGURES = "0123456789.,:-+%/ "

FACES = {
    # Pair kerning of the first glyph's advance: kept glyphs must add it.
    "FiguresKerned": """
        feature kern {
            pos one one -180;
            pos seven period -260;
            pos slash one 120;
            pos zero colon -90;
        } kern;
    """,
    # The colon raised after a one: a rule in context, which only shaping places.
    "FiguresContextual": """
        feature kern {
            pos one colon' <0 300 0 0>;
        } kern;
    """,
}


def face(name, features):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    font = TTFont(SOURCE)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=FIGURES)
    subsetter.subset(font)
    for table in ("GSUB", "GPOS", "kern", "MATH"):
        if table in font:
            del font[table]
    addOpenTypeFeaturesFromString(font, features)
    for record in font["name"].names:
        if record.nameID in (1, 3, 4, 6, 16, 17):
            record.string = name if record.nameID != 17 else "Book"
    font.save(name + ".ttf")


if __name__ == "__main__":
    for name, features in FACES.items():
        face(name, features)
    sys.exit(0)
