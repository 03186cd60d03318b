#!/usr/bin/env python3
"""Writes the seed corpora and dictionaries of the fuzz targets from small valid localization files.

usage: make_seeds.py OUTDIR
Creates OUTDIR/<target>/ with one seed per file for the targets loader, header, numbers, compare,
stored_entries, checks, icon, xliff and po, and OUTDIR/<target>.dict for all but icon.
"""
import os
import struct
import sys

HEADER = ["Localization[V1.0]", "0000-0000-0000-0:English", "0000-0000-0001-1:0x0409", "0000-0000-0002-1:1"]


def lng(lines, eol="\r\n", mark=True):
    """The lines as a UTF-16LE file behind its byte-order mark."""
    data = eol.join(lines).encode("utf-16-le")
    return (b"\xff\xfe" if mark else b"") + data


def header(name="English", lang_id="0x0409", number="1"):
    return ["Localization[V1.0]", "0000-0000-0000-0:" + name, "0000-0000-0001-1:" + lang_id,
            "0000-0000-0002-1:" + number]


# Small files: the worked example of the format, and one file per kind of line and fault.
FILES = {
    "example": header(number="1") + [
        "0000-0000-0003-0:Sample file", "", "; main menu", "0001-0000-0000-0:&File",
        "0001-0000-0001-0:&Open...", "0001-0002-0000-1:$20", "0002-0000-0005-0:Help  "],
    "header_only": header(),
    "header_0003": header() + ["0000-0000-0003-0:Comment"],
    "german": header("Deutsch", "$0407", "7") + [
        "0001-0000-0000-0:&Datei", "0001-0000-0001-0:Ö&ffnen…", "0001-0001-0000-1:0x1f",
        "0003-0000-0000-0:Hilfe"],
    "integers": header("Numbers", "1033", "-1") + [
        "0001-0001-0001-1:0x80000000", "0001-0001-0002-1:-2147483648", "0001-0001-0003-1:x0FF",
        "0001-0001-0004-1:  12", "0001-0001-0005-1:0x1G"],
    "blanks_comments": header() + ["", "\t ", ";", " ;not a comment", "0001-0001-0001-0:  lead"],
    "bad_type": header() + ["0001-0001-0001-2:x"],
    "bad_module": header() + ["0002-0000-0000-0:a", "0001-0000-0000-0:b"],
    "bad_submodule": header() + ["0001-0002-0000-0:a", "0001-0001-0000-0:b"],
    "bad_property": header() + ["0001-0001-0002-0:a", "0001-0001-0002-0:b"],
    "bad_integer": header() + ["0001-0001-0001-1:abc"],
    "short_fields": header() + ["0001-0001-0001-0", "0001-0001-0002-0:", "0001-0001-0003-"],
    "surrogates": header("Emoji \U0001F600") + ["0001-0001-0001-0:\U0001F600\u20ac\u0416"],
    "big_keys": header() + ["0025-0003-0045-0:far", "9999-9999-9999-0:last"],
}


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def seeds_for_files(directory):
    os.makedirs(directory, exist_ok=True)
    for name, lines in FILES.items():
        write(os.path.join(directory, name), lng(lines))
    # The line ends and marks that the format treats specially.
    write(os.path.join(directory, "lf_only"), lng(FILES["example"], eol="\n"))
    write(os.path.join(directory, "cr_only"), lng(FILES["example"], eol="\r"))
    write(os.path.join(directory, "trailing_crlf"), lng(FILES["example"] + [""]))
    write(os.path.join(directory, "odd_byte"), lng(FILES["example"]) + b"\x41")
    write(os.path.join(directory, "big_endian"), b"\xfe\xff" + "\r\n".join(HEADER).encode("utf-16-be"))
    write(os.path.join(directory, "no_mark"), lng(HEADER, mark=False))
    write(os.path.join(directory, "one_byte"), b"\xff")


NUMBERS = ["0", "1", "-1", "+012", "  12", "12  ", "$00F", "0x0F", "x0FF", "X1f", "0X1F", "-0x1F", "0x",
           "0X", "0x1G", "0xffffffff", "0x80000000", "0x123456789", "$FFFFFFFF", "$100000000",
           "2147483647", "2147483648", "-2147483648", "-2147483649", "0000000000012", "1\x002", "",
           " ", "\t1", "- 1", "+-1", "0x" + "f" * 1001]


def ico(images):
    """An ICO file: header, a directory of 16-byte entries, then each image's bytes (stand-ins, not pixels).
    `images` holds (width, bits per pixel, data) triples."""
    offset = 6 + 16 * len(images)
    directory, blobs = b"", b""
    for width, bits, data in images:
        directory += struct.pack("<BBBBHHII", width, width, 0, 0, 1, bits, len(data), offset + len(blobs))
        blobs += data
    return struct.pack("<HHH", 0, 1, len(images)) + directory + blobs


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    for target in ("loader", "header"):
        seeds_for_files(os.path.join(out, target))

    numbers = os.path.join(out, "numbers")
    os.makedirs(numbers, exist_ok=True)
    for k, text in enumerate(NUMBERS):
        write(os.path.join(numbers, "n%02d" % k), text.encode("latin-1"))

    # Pairs of files for the walk: a 16-bit little-endian length, the reference, the comparison.
    compare = os.path.join(out, "compare")
    os.makedirs(compare, exist_ok=True)
    pairs = [
        (header() + ["0001-0001-0001-0:a", "0001-0001-0002-0:b", "0001-0002-0001-1:1", "0002-0001-0001-0:c"],
         header("Deutsch", "0x0407") + ["0001-0001-0002-0:b", "0001-0002-0001-0:x", "0003-0001-0001-0:d"]),
        (header() + ["0001-0001-0001-0:a", "0001-0001-0003-0:c", "0002-0001-0001-0:d"],
         header("Deutsch", "0x0407") + ["0001-0001-0002-0:b"]),
        (header() + ["0005-0000-0001-1:1", "0005-0000-0002-0:x"], header() + ["0005-0000-0002-0:y"]),
        (header() + ["0000-0000-0003-0:only here", "0025-0003-0045-0:far"],
         header() + ["0001-0000-0000-0:near", "0001-0000-0001-0:"]),
        (FILES["example"], FILES["german"]),
    ]
    for k, (reference, comparison) in enumerate(pairs):
        first, second = lng(reference), lng(comparison)
        write(os.path.join(compare, "pair%d" % k), struct.pack("<H", len(first)) + first + second)

    # Two versions of one file, in the same shape: the version before, the version after.
    versions = os.path.join(out, "stored_entries")
    os.makedirs(versions, exist_ok=True)
    before = header("Deutsch", "0x0407") + ["0001-0000-0001-0:Open", "; menu", "0001-0000-0002-0:Save",
                                            "0001-0000-0003-1:16", "", "0002-0000-0000-0:Help"]
    afters = [
        before[:4] + ["0001-0000-0001-0:Open a file  ", "; menu", "0001-0000-0002-0:Save", "0001-0000-0003-1:0x10",
                      "0002-0000-0000-0:Help"],
        before[:4] + ["0001-0000-0000-0:New", "0001-0000-0001-0:Open", "; the menu", "0001-0000-0003-1:16", "",
                      "0002-0000-0000-0:Help", "0003-0000-0000-0:Last"],
        before[:4] + ["0001-0000-0001-0:Op\nen", "0001-0000-0002-0:Save", "0001-0000-0002-1:16"],
    ]
    for k, after in enumerate(afters):
        first = lng(before)
        write(os.path.join(versions, "versions%d" % k), struct.pack("<H", len(first)) + first + lng(after, eol="\r"))

    # Texts for the placeholder and accelerator parsing.
    checks = os.path.join(out, "checks")
    os.makedirs(checks, exist_ok=True)
    texts = ["%d files of %s", "%2$s %1$d", "%-+ #08.3lf", "%*.*s", "%I64d %I32u %hhx %lld %zu %ls", "100%% sure",
             "100% sicher", "%1$s %d", "%1$*d", "%0$d", "%.f", "&File", "Save && Exit", "Fish & chips", "&&&x&",
             "%", "&", "%%%d&&&"]
    for k, text in enumerate(texts):
        write(os.path.join(checks, "text%02d" % k), text.encode("latin-1"))

    # Icons for the image choice: the requested size and the colour depth (signed 16-bit), then the ICO.
    icon = os.path.join(out, "icon")
    os.makedirs(icon, exist_ok=True)
    six = ico([(w, b, bytes([w, b]) * 8) for w in (16, 32) for b in (4, 8, 32)])
    own = ico([(32, 0, b"\x28" * 40), (16, 0, b"\x28" * 40)])
    cases = [(32, 32, six), (32, 24, six), (24, 24, six), (48, 24, six), (32, 32, own), (16, 8, own),
             (256, 32, ico([(0, 32, b"x" * 4)])), (32, 32, ico([])), (32, 32, six[:40])]
    for k, (size, depth, data) in enumerate(cases):
        write(os.path.join(icon, "icon%d" % k), struct.pack("<hh", size, depth) + data)

    # Exchange files for the XLIFF and PO readers.
    xliff = os.path.join(out, "xliff")
    os.makedirs(xliff, exist_ok=True)
    unit = ('<trans-unit id="%s" resname="%s" xml:space="preserve"><source>%s</source>'
            '<target state="%s">%s</target><note>n</note></trans-unit>')
    xliff_seeds = [
        '<?xml version="1.0" encoding="UTF-8"?>\n<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">'
        '<file original="german.lng" source-language="en-US" target-language="de-DE" datatype="plaintext"><body>'
        + unit % ("0001-0000-0000", "0001-0000-0000", "&amp;File", "translated", "&amp;Ablage")
        + unit % ("0001-0000-0001", "0001-0000-0001", "%d files", "new", "")
        + '<group>' + unit % ("0002-0000-0000", "x", "Help", "needs-review-translation", "Hilfe &#x1F600;")
        + '</group></body></file></xliff>',
        '<xliff version="1.1"><file original="a.po" source-language="en-US" datatype="plaintext"><body>'
        '<trans-unit id="1" restype="x-gettext-domain-header"><source>Language: de_DE\n</source></trans-unit>'
        '<trans-unit id="2"><source>Help</source><target>Hilfe</target><context-group name="po-reference">'
        '<context context-type="linenumber">7</context></context-group></trans-unit></body></file></xliff>',
        '<!DOCTYPE x [<!ENTITY a "b">]><xliff>&a;</xliff>',
        # As Quorvale writes it now: the note from the developer with the base record.
        '<?xml version="1.0" encoding="UTF-8"?>\n<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">'
        '<file original="german.lng" source-language="en-US" target-language="de-DE" datatype="plaintext"><body>'
        '<trans-unit id="0001-0000-0002" resname="0001-0000-0002" xml:space="preserve"><source>Open</source>'
        '<target state="translated">Auf</target><context-group purpose="location"><context context-type='
        '"linenumber">6</context></context-group><note from="developer">Missing.\n'
        '[quorvale-base 0001-0000-0002 none]</note></trans-unit></body></file></xliff>',
        # As lconvert writes it from a PO file: the key as a gettext context, the language apart.
        '<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2" xmlns:trolltech="urn:trolltech:names:ts:'
        'document:1.0"><trolltech:po-header-language>de_DE</trolltech:po-header-language><file original="e" '
        'datatype="plaintext" source-language="en" target-language=""><body><trans-unit id="_msg1"><source>Help'
        '</source><target>Hilfe</target><context-group><context context-type="x-gettext-msgctxt">0002-0000-0000'
        '</context></context-group></trans-unit></body></file></xliff>',
    ]
    for k, text in enumerate(xliff_seeds):
        write(os.path.join(xliff, "xliff%d" % k), text.encode("utf-8"))
    # The first again in UTF-16, both byte orders.
    write(os.path.join(xliff, "xliff-utf16le"), b"\xff\xfe" + xliff_seeds[0].encode("utf-16-le"))
    write(os.path.join(xliff, "xliff-utf16be"), xliff_seeds[0].encode("utf-16-be"))
    po = os.path.join(out, "po")
    os.makedirs(po, exist_ok=True)
    po_seeds = [
        'msgid ""\nmsgstr ""\n"Language: de_DE\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
        '#. note\n#: english.lng:5\n#, c-format\nmsgctxt "0001-0000-0001"\nmsgid "%d files"\nmsgstr "%d Dateien"\n\n'
        '#, fuzzy\n#| msgid "Old"\nmsgctxt "0002-0000-0000"\nmsgid ""\n"He"\n"lp"\nmsgstr "Hil\\tfe\\x41\\101"\n\n'
        '#~ msgctxt "0009-0000-0000"\n#~ msgid "gone"\n#~ msgstr "weg"\n',
        '#: 0001-0000-0000\nmsgid "&File"\nmsgstr "&Ablage"\n\n#: english.lng:8\nmsgid "Help"\nmsgid_plural "Helps"\n'
        'msgstr[0] "Hilfe"\nmsgstr[1] "Hilfen"\n',
        # lconvert's PO: X-Language, the key as a ts-id, the base record joined to the note.
        'msgid ""\nmsgstr ""\n"X-Language: de_DE\\n"\n\n# Missing.[quorvale-base 0001-0000-0002 none]\n'
        '#. ts-id 0001-0000-0002\nmsgid "Open"\nmsgstr "Auf"\n',
    ]
    for k, text in enumerate(po_seeds):
        write(os.path.join(po, "po%d" % k), text.encode("utf-8"))
    with open(os.path.join(out, "xliff.dict"), "w") as f:
        f.write('"<trans-unit"\n"</trans-unit>"\n"<source>"\n"<target"\n"state=\\"new\\""\n"id=\\""\n'
                '"<group>"\n"<file"\n"<body>"\n"<!DOCTYPE"\n"<!ENTITY"\n"&#x"\n"<![CDATA["\n"0001-0000-0000"\n'
                '"&amp;"\n"&nbsp;"\n"&#0;"\n"<note from=\\"developer\\">"\n"[quorvale-base "\n" none]"\n'
                '"x-gettext-msgctxt"\n"version=\\"1.2\\""\n"target-language=\\""\n"<x/>"\n')
    with open(os.path.join(out, "po.dict"), "w") as f:
        f.write('"msgctxt \\""\n"msgid \\""\n"msgstr \\""\n"msgstr[0] \\""\n"#, fuzzy"\n"#: "\n"#~ "\n'
                '"\\\\n"\n"\\\\x"\n"0001-0000-0000"\n"Language: "\n"charset="\n'
                '"X-Language: "\n"#. "\n"ts-id "\n"[quorvale-base "\n" none]"\n"msgid_plural \\""\n')

    # Dictionaries: the tokens of the format, in UTF-16LE for the file targets.
    tokens = ["Localization[V1.0]", "0000-0000-0000-0:", "0000-0000-0001-1:", "0000-0000-0002-1:",
              "0000-0000-0003-0:", "\r\n", "\r", "\n", ";", "0x", "$", "-0001-", "-0:", "-1:", "9999"]
    wide = ['"%s"' % "".join("\\x%02X" % b for b in t.encode("utf-16-le")) for t in tokens]
    wide.append('"\\xFF\\xFE"')
    for target in ("loader", "header", "compare", "stored_entries"):
        with open(os.path.join(out, target + ".dict"), "w") as f:
            f.write("\n".join(wide) + "\n")
    with open(os.path.join(out, "checks.dict"), "w") as f:
        f.write('"%"\n"%%"\n"&"\n"&&"\n"$"\n"*"\n"."\n"hh"\n"ll"\n"I64"\n"I32"\n"1$"\n"-+ #0"\n"d"\n"s"\n"%1$"\n')
    with open(os.path.join(out, "numbers.dict"), "w") as f:
        f.write('"0x"\n"0X"\n"$"\n"x"\n"-"\n"+"\n" "\n"2147483648"\n"FFFFFFFF"\n"\\x00"\n')


if __name__ == "__main__":
    main()
