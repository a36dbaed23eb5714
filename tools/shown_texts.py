#!/usr/bin/python3
"""What text the program can show, to cut Qt's catalogue down to it, and the page's font.

Where the program carries Qt's Japanese catalogue inside itself (the Windows program is one file,
and a page has no files beside it), it carries 300 KB of which it shows a handful of texts; and
a page downloads everything it draws with, the full Japanese font 6 MB of which the program shows
a few hundred characters. This writes:
  - the catalogue (.ts) with only the contexts of what Qt shows in the program: the error box and
    its button, and the scroll bars' menu;
  - every character the program's sources and those translations contain, with printable ASCII,
    for pyftsubset's --text-file.

shown_texts.py CATALOGUE.ts OUT.ts OUT-CHARACTERS.txt SOURCE...
"""
import sys
import xml.etree.ElementTree as ET

# The Qt texts the program can show: QMessageBox (the error box), its OK button
# (QPlatformTheme), and the menu of a scroll bar (QScrollBar), the sheet's only context menu.
QT_CONTEXTS = {"QMessageBox", "QPlatformTheme", "QScrollBar"}


def main(catalogue, out_ts, out_characters, *sources):
    characters = {chr(c) for c in range(0x20, 0x7F)}
    for source in sources:
        with open(source, encoding="utf-8") as f:
            characters.update(f.read())

    tree = ET.parse(catalogue)
    root = tree.getroot()
    for context in list(root.findall("context")):
        if context.findtext("name") not in QT_CONTEXTS:
            root.remove(context)
            continue
        for message in context.iter("message"):
            for text in message.itertext():
                characters.update(text)
    tree.write(out_ts, encoding="utf-8", xml_declaration=True)

    # Only what is drawn: no control characters.
    drawn = sorted(c for c in characters if c.isprintable() or c == "\u3000")
    with open(out_characters, "w", encoding="utf-8") as f:
        f.write("".join(drawn))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
