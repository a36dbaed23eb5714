#!/usr/bin/python3
"""Whether a font draws every text the program can show: each character of TEXTS (render_windows
--texts writes it) has a glyph in FONT. The page draws with the program's own font, cut down to
the characters its sources hold (shown_texts.py): a text that comes from elsewhere, or moves out of
what the cut reads, would show as empty boxes.

usage: check_glyphs.py TEXTS FONT
"""
import sys

from fontTools.ttLib import TTFont


def main(texts, font):
    with open(texts, encoding="utf-8") as f:
        shown = f.read().splitlines()
    cmap = TTFont(font).getBestCmap()
    missing = {}
    for text in shown:
        for c in text:
            if c.isprintable() and c != " " and ord(c) not in cmap:
                missing.setdefault(c, text)
    for c, text in sorted(missing.items()):
        print(f"FAIL - no glyph for {c!r} (U+{ord(c):04X}), shown in {text!r}")
    if missing:
        return 1
    print(f"check_glyphs: every character of the {len(shown)} texts has a glyph "
          f"({len(set(''.join(shown)))} characters)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
