#!/usr/bin/python3
"""Cuts the locale data of a Qt source tree down to the C locale and the given languages, with
Qt's own tooling (util/locale_database) and Debian's copy of the Unicode CLDR (unicode-cldr-core,
the CLDR version Qt's data was made from). Qt's data holds every locale CLDR knows: month and day
names, number and date formats of some six hundred, which a program that shows one language
downloads for nothing in a page. Only the locales' own data changes: the languages, scripts and
territories QLocale names, and their codes, stay as they were.

usage: qt_locale_data.py QT-SOURCE LANGUAGE...   (e.g. ja)
"""
import os
import re
import subprocess
import sys
import tempfile

CLDR = "/usr/share/unicode/cldr/common"


def code_table(data_header, out):
    """The ISO 639 table Qt's tooling reads (iso-639-3.tab's columns), written from the language
    codes the source's data already has, so that they come out as they were."""
    with open(data_header, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("languageCodeList {"):]
    table = table[:table.index("};")]
    rows = {}
    for line in table.splitlines():
        entry = re.match(r"\s*LanguageCodeEntry \{(.*)\}, // ", line)
        if entry:
            parts = re.findall(r"\{(\{[^{}]*\})?\}", entry.group(1))
            part1, part2b, part2t, part3 = ("".join(re.findall(r"'(.)'", p)) for p in parts)
            rows[part3] = f"{part3}\t{part2b}\t{part2t}\t{part1}\tI\tL\t\t\n"
    with open(out, "w", encoding="utf-8") as f:
        f.write("Id\tPart2B\tPart2T\tPart1\tScope\tLanguage_Type\tRef_Name\tComment\n")
        f.writelines(rows.values())


def cldr_for(languages, root):
    """A CLDR tree at `root` that holds only the given languages' locales: their files (and root's,
    and English's, which the tooling reads for names), and the default locales of them alone."""
    common = os.path.join(root, "common")
    os.makedirs(os.path.join(common, "main"))
    os.makedirs(os.path.join(common, "supplemental"))
    for name in os.listdir(CLDR):
        if name not in ("main", "supplemental"):
            os.symlink(os.path.join(CLDR, name), os.path.join(common, name))
    for name in ["root", "en", *languages]:
        os.symlink(os.path.join(CLDR, "main", f"{name}.xml"),
                   os.path.join(common, "main", f"{name}.xml"))
    for name in os.listdir(os.path.join(CLDR, "supplemental")):
        if name != "supplementalMetadata.xml":
            os.symlink(os.path.join(CLDR, "supplemental", name),
                       os.path.join(common, "supplemental", name))
    metadata_file = os.path.join(CLDR, "supplemental", "supplementalMetadata.xml")
    with open(metadata_file, encoding="utf-8") as f:
        metadata = f.read()

    def wanted(match):
        kept = [n for n in match.group(1).split() if n.split("_")[0] in languages]
        return '<defaultContent locales="' + " ".join(kept) + '"'

    metadata = re.sub(r'<defaultContent locales="([^"]*)"', wanted, metadata, flags=re.S)
    with open(os.path.join(common, "supplemental", "supplementalMetadata.xml"), "w",
              encoding="utf-8") as f:
        f.write(metadata)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, languages = sys.argv[1], sys.argv[2:]
    tools = os.path.join(source, "util", "locale_database")
    with tempfile.TemporaryDirectory(prefix="qt-locales-") as work:
        cldr_for(languages, os.path.join(work, "cldr"))
        code_table(os.path.join(source, "src/corelib/text/qlocale_data_p.h"),
                   os.path.join(work, "iso.tab"))
        xml = os.path.join(work, "locales.xml")
        # Only the Gregorian calendar: the page's Qt has no other.
        for step in (["cldr2qlocalexml.py", os.path.join(work, "cldr"), xml],
                     ["qlocalexml2cpp.py", xml, os.path.join(work, "iso.tab"), source]):
            run = subprocess.run([sys.executable, os.path.join(tools, step[0]), *step[1:],
                                  "--calendars", "gregorian"], capture_output=True, text=True)
            if run.returncode != 0:  # (what the tools grumble about on the way is no failure)
                sys.exit(f"{step[0]} failed:\n{run.stderr}")


if __name__ == "__main__":
    main()
