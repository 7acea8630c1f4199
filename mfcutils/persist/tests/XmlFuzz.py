#!/usr/bin/env python3
"""Judges the XML reader against a standard XML parser (Python's expat).

Documents of the form the program writes are changed at random, the reader
reads each one (through mfcutils_persist_xml_dump under Wine) and so does
expat. For every document expat reads, the reader must give the same element
tree (names, and the texts of elements without children) or report the file
as damaged or refuse it: never fewer or other values read as whole. Changes a
text editor or another tool makes (comments, processing instructions,
attributes, white space in tags, CDATA, character references, a document
type) must moreover read as whole.

  XmlFuzz.py --wine WINE --dumper DUMPER.exe.so [--cases N] [--seed S] [--keep DIR]

Prints the figures and exits 1 when a document breaks the rule (it is kept
in DIR, or in the temp folder when no DIR is given).
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import xml.parsers.expat

HEADER = b'<?xml version="1.0" encoding="UTF-8" ?>\r\n'
NAMES = ["holiday.avi", "Tom &amp; Jerry.mp4", "clip &lt;2&gt;.mkv", "a/b.mov", "ski run.webm", "x.mpg"]


def base_document(rng):
    """A conversion list as the program writes it."""
    ids = iter(range(100, 10000))
    lines = []

    def obj(tag, body):
        lines.append("<%s>" % tag)
        lines.append("<obj_id>%d</obj_id>" % next(ids))
        lines.append("<obj_ver>2500</obj_ver>")
        body()
        lines.append("</%s>" % tag)

    def value(tag, text):
        lines.append("<%s>%s</%s>" % (tag, text, tag))

    def item(i):
        def body():
            def output():
                value("type", "2022")
                value("wants_video", "1")
            obj("output", output)

            def inp():
                value("estimate", str(rng.randint(1, 99999999)))
                value("duration", "%f" % (rng.random() * 100))
                obj("path", lambda: value("path", "Z:\\clips\\" + rng.choice(NAMES)))
                lines.append("<slices />")
            obj("input", inp)
        value("type_%d" % i, "1835230324")
        obj("item_%d" % i, body)

    def files():
        n = rng.randint(0, 4)
        if n:
            value("count", str(n))
        for i in range(n):
            item(i)

    def settings():
        obj("conversion_list", lambda: obj("files", files))
        obj("location", lambda: value("path", "Z:\\psp\\"))
        obj("ipod", lambda: value("play_list", "Quillo Video"))

    obj("Settings", settings)
    return HEADER + "".join(l + "\r\n" for l in lines).encode("ascii")


def positions(doc, byte):
    at = doc.find(byte, len(HEADER))
    while at >= 0:
        yield at
        at = doc.find(byte, at + 1)


def leaf_texts(doc):
    """(begin, end) of each value's text."""
    spans = []
    for at in positions(doc, b">"):
        end = doc.find(b"<", at + 1)
        if end > at + 1 and doc[end:end + 2] == b"</" and b"\n" not in doc[at + 1:end]:
            spans.append((at + 1, end))
    return spans


def start_tag_ends(doc):
    """Where the ">" (or "/>") of each start tag lies."""
    ends = []
    for at in positions(doc, b"<"):
        if doc[at + 1:at + 2] in (b"/", b"?", b"!"):
            continue
        close = doc.find(b">", at)
        if close > 0:
            ends.append(close - 1 if doc[close - 1:close] == b"/" else close)
    return ends


def benign(doc, rng):
    """A change a text editor or another XML tool may make."""
    kind = rng.randrange(9)
    gaps = [at + 1 for at in positions(doc, b">")]
    if not gaps or not start_tag_ends(doc) or not list(positions(doc, b"</")):
        return doc
    if kind == 0:
        at = rng.choice(gaps)
        return doc[:at] + b"<!-- a note - " + str(rng.random()).encode() + b" -->" + doc[at:]
    if kind == 1:
        at = rng.choice(gaps)
        return doc[:at] + b"<?tool x='1'?>" + doc[at:]
    if kind == 2:
        at = rng.choice(start_tag_ends(doc))
        quote = rng.choice([b'"', b"'"])
        return doc[:at] + b" n=" + quote + b"1 > &amp; 2" + quote + doc[at:]
    if kind == 3:
        ends = [at for at in positions(doc, b"</")]
        at = doc.find(b">", rng.choice(ends))
        return doc[:at] + rng.choice([b" ", b"\t", b"\r\n", b"  "]) + doc[at:]
    spans = leaf_texts(doc)
    if kind == 4 and spans:
        begin, end = rng.choice(spans)
        text = doc[begin:end].replace(b"&lt;", b"<").replace(b"&gt;", b">").replace(b"&amp;", b"&")
        return doc[:begin] + b"<![CDATA[" + text + b"]]>" + doc[end:]
    if kind == 5 and spans:
        begin, end = rng.choice(spans)
        at = rng.randrange(begin, end)
        if b"&" in doc[begin:end] or doc[at] < 32:
            return doc
        code = doc[at]
        ref = ("&#%d;" % code if rng.random() < 0.5 else "&#x%X;" % code).encode()
        return doc[:at] + ref + doc[at + 1:]
    if kind == 6 and spans:
        begin, end = rng.choice(spans)
        return doc[:begin] + b"&#233;" + doc[begin:]
    if kind == 7:
        at = len(HEADER)
        return doc[:at] + b'<!DOCTYPE Settings [<!ELEMENT Settings ANY> <!-- ] > -->]>\r\n' + doc[at:]
    return doc.replace(b"\r\n", b"\n")


TOKENS = [b"<", b">", b"/", b"</x>", b"<x>", b"<x/>", b"&", b"&lol;", b"&#0;", b"&#65", b"\0", b'"', b"'",
          b"=", b" a=1", b"<!--", b"-->", b"<![CDATA[", b"]]>", b"<?", b"?>", b"&#233;", b"\xe9", b"\xc3\xa9",
          b'<!DOCTYPE Settings [<!ENTITY lol "lol">]>', b'<!DOCTYPE Settings [<!ENTITY e "<t>1</t>">]>',
          b"text", b"\r\n", b"<!x>", b"&#x1F600;"]


def hostile(doc, rng):
    """Damage of any kind: cuts, stray markup, bytes out of place."""
    kind = rng.randrange(6)
    at = rng.randrange(min(len(HEADER) - 2, len(doc)), len(doc) + 1)
    if kind == 0:
        return doc[:at] + doc[at + rng.randint(1, 24):]
    if kind == 1:
        return doc[:at] + rng.choice(TOKENS) + doc[at:]
    if kind == 2:
        length = rng.randint(1, 60)
        return doc[:at] + doc[at:at + length] + doc[at:]
    if kind == 3:
        return doc[:at]
    if kind == 4 and at < len(doc):
        return doc[:at] + bytes([rng.randrange(256)]) + doc[at + 1:]
    # The name of one tag changed.
    tags = [p for p in positions(doc, b"<") if doc[p + 1:p + 2] not in (b"?", b"!")]
    if not tags:
        return doc
    p = rng.choice(tags) + 1
    if doc[p:p + 1] == b"/":
        p += 1
    return doc[:p] + rng.choice([b"y", b"count", b"item_0", b"Settings"]) + doc[p:]


def xml_space(text):
    return all(c in " \t\r\n" for c in text)


def expat_tree(doc):
    """The elements expat reads, in document order, or None when it refuses the document."""
    parser = xml.parsers.expat.ParserCreate()
    nodes, stack = [], []
    mixed = [False]

    def start(name, attributes):
        node = [len(stack), name, [], 0]
        if stack:
            stack[-1][3] += 1
        nodes.append(node)
        stack.append(node)

    def end(name):
        node = stack.pop()
        if node[3] and not xml_space("".join(node[2])):
            mixed[0] = True

    def data(text):
        if stack:
            stack[-1][2].append(text)

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = data
    try:
        parser.Parse(doc, True)
    except (xml.parsers.expat.ExpatError, ValueError, UnicodeError):
        return None
    return [(depth, name, "" if children else "".join(parts)) for depth, name, parts, children in nodes], mixed[0]


def line_ends(data):
    return data.replace(b"\r\n", b"\n").replace(b"\r", b"\n")


def agrees(ours, theirs, code_page):
    if len(ours) != len(theirs):
        return False
    for (depth, name, text), (their_depth, their_name, their_text) in zip(ours, theirs):
        if depth != their_depth or name != their_name.encode("utf-8"):
            return False
        expected = set()
        for encoding in ("utf-8", "cp%d" % code_page):
            try:
                expected.add(line_ends(their_text.encode(encoding)))
            except (UnicodeError, LookupError):
                pass
        if line_ends(text) not in expected:
            return False
    return True


def read_dump(path):
    code_page, results, current = 1252, {}, None
    with open(path, "rb") as dump:
        for line in dump.read().split(b"\n"):
            fields = line.split(b" ")
            if fields[0] == b"ACP":
                code_page = int(fields[1])
            elif fields[0] == b"FILE":
                current = results.setdefault(line[5:].decode(), [None, []])
            elif fields[0] == b"STATE":
                current[0] = fields[1].decode()
            elif fields[0] == b"E":
                unhex = lambda h: b"" if h == b"-" else bytes.fromhex(h.decode())
                current[1].append((int(fields[1]), unhex(fields[2]), unhex(fields[3])))
    return code_page, results


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_reader(wine, dumper, folder, paths):
    listing = os.path.join(folder, "list.txt")
    out = os.path.join(folder, "dump.txt")
    with open(listing, "w") as f:
        f.write("\r\n".join(windows_path(p) for p in paths) + "\r\n")
    if os.path.exists(out):
        os.remove(out)
    subprocess.run([wine, dumper, windows_path(listing), windows_path(out)], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    if not os.path.exists(out):
        return 1252, {}
    return read_dump(out)


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--wine", required=True)
    arguments.add_argument("--dumper", required=True)
    arguments.add_argument("--cases", type=int, default=400)
    arguments.add_argument("--seed", type=int, default=1)
    arguments.add_argument("--batch", type=int, default=500)
    arguments.add_argument("--keep")
    options = arguments.parse_args()
    rng = random.Random(options.seed)
    figures = dict.fromkeys(["cases", "standard refused", "benign", "benign whole", "whole agreed",
                             "reported damaged", "refused", "broke the rule", "reader died"], 0)
    work = tempfile.mkdtemp(prefix="xmlfuzz-")
    keep = options.keep or tempfile.mkdtemp(prefix="xmlfuzz-kept-")
    os.makedirs(keep, exist_ok=True)
    try:
        done = 0
        while done < options.cases:
            batch = []
            for n in range(done, min(options.cases, done + options.batch)):
                doc = base_document(rng)
                tool_only = rng.random() < 0.4
                for _ in range(rng.randint(1, 3)):
                    doc = benign(doc, rng) if tool_only or rng.random() < 0.5 else hostile(doc, rng)
                path = os.path.join(work, "case-%d.xml" % n)
                with open(path, "wb") as f:
                    f.write(doc)
                batch.append((path, doc, tool_only))
            code_page, results = run_reader(options.wine, options.dumper, work, [p for p, _, _ in batch])
            for path, doc, tool_only in batch:
                figures["cases"] += 1
                result = results.get(windows_path(path))
                theirs = expat_tree(doc)
                broke = None
                if result is None or result[0] is None:
                    figures["reader died"] += 1
                    broke = "no answer from the reader"
                elif theirs is None:
                    figures["standard refused"] += 1
                else:
                    tree, mixed = theirs
                    state, ours = result
                    if tool_only:
                        figures["benign"] += 1
                    if state == "refused":
                        figures["refused"] += 1
                    elif state == "damaged":
                        figures["reported damaged"] += 1
                    elif not mixed and agrees(ours, tree, code_page):
                        figures["whole agreed"] += 1
                        if tool_only:
                            figures["benign whole"] += 1
                    else:
                        broke = "read as whole, but not what the standard parser reads"
                    if tool_only and state != "whole" and not broke:
                        broke = "a tool's change was not read as whole (%s)" % state
                if broke:
                    figures["broke the rule"] += 1
                    kept = os.path.join(keep, os.path.basename(path))
                    shutil.copyfile(path, kept)
                    print("%s: %s" % (kept, broke))
            done += len(batch)
            for path, _, _ in batch:
                os.remove(path)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for name, value in figures.items():
        print("%-20s %d" % (name, value))
    if not figures["broke the rule"] and not options.keep:
        shutil.rmtree(keep, ignore_errors=True)
    return 1 if figures["broke the rule"] else 0


if __name__ == "__main__":
    sys.exit(main())
