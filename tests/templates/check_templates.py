#!/usr/bin/env python3
"""Checks the default templates the way a browser's parser sees the pages they frame.

Runs varave-cli on a small tree (pictures in two folders, several thumbnail pages),
then parses every generated page with html.parser: the page frame must be complete
(doctype, language, charset, viewport, title, one inline style sheet, nothing loaded
from elsewhere) and every element the templates open must be closed in order. Also
checks that installing the defaults never replaces or writes through what a user has.

Usage: check_templates.py VARAVE_CLI
"""
import html.parser
import os
import pathlib
import struct
import subprocess
import sys
import tempfile

# Elements the templates open and close; the fixed fragments of the pages (FONT,
# CENTER, TR...) are not checked: they are emitted exactly as designed.
FRAME_ELEMENTS = {"html", "head", "body", "main", "nav", "title", "style", "script"}

failures = []


def fail(page, message):
    failures.append(f"{page}: {message}")


def write_bmp(path, width, height, colour):
    """A 24-bit BMP of one colour with a darker diagonal band."""
    row_size = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):
        row = bytearray()
        for x in range(width):
            shade = 0.6 if abs(x - y) < 4 else 1.0
            row += bytes(int(c * shade) for c in reversed(colour))
        pixels += row + bytes(row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    path.write_bytes(header + info + pixels)


class PageChecker(html.parser.HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name
        self.stack = []
        self.doctype = None
        self.seen = []
        self.attrs = {}
        self.styles = []
        self.in_style = False
        self.title = ""
        self.in_title = False
        self.pager_rels = {}
        self.outside_main = []

    def handle_decl(self, decl):
        if self.seen:
            fail(self.name, "the doctype is not the first thing on the page")
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.seen.append(tag)
        self.attrs.setdefault(tag, []).append(attrs)
        for key in ("src", "href"):
            value = attrs.get(key) or ""
            if value.startswith(("http:", "https:", "//")):
                fail(self.name, f"<{tag}> loads {value} from elsewhere")
        if tag == "link":
            fail(self.name, "a <link> element: the page must not need other files")
        if tag in ("table", "img") and "main" not in self.stack and "body" in self.stack:
            self.outside_main.append(tag)
        if tag == "a" and "nav" in self.stack and attrs.get("rel"):
            self.pager_rels[attrs["rel"]] = attrs.get("href")
        if tag == "style":
            self.in_style = True
            self.styles.append("")
        if tag == "title":
            self.in_title = True
        if tag in FRAME_ELEMENTS:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False
        if tag == "title":
            self.in_title = False
        if tag not in FRAME_ELEMENTS:
            return
        if not self.stack or self.stack[-1] != tag:
            fail(self.name, f"</{tag}> closes nothing open (open: {self.stack})")
            return
        self.stack.pop()

    def handle_data(self, data):
        if self.in_style:
            self.styles[-1] += data
        if self.in_title:
            self.title += data


def check_page(path):
    name = str(path)
    text = path.read_bytes().decode("utf-8")
    checker = PageChecker(name)
    checker.feed(text)
    checker.close()
    if (checker.doctype or "").lower() != "doctype html":
        fail(name, f"doctype is {checker.doctype!r}")
    if checker.stack:
        fail(name, f"left open: {checker.stack}")
    html_attrs = checker.attrs.get("html", [{}])
    if len(html_attrs) != 1 or not html_attrs[0].get("lang"):
        fail(name, "one <html> with a lang attribute expected")
    if checker.seen.count("body") != 1 or checker.seen.count("head") != 1:
        fail(name, "one <head> and one <body> expected")
    metas = checker.attrs.get("meta", [])
    if not any((m.get("charset") or "").lower() == "utf-8" for m in metas):
        fail(name, "no <meta charset=\"utf-8\">")
    if not any(m.get("name") == "viewport" and "width=device-width" in (m.get("content") or "")
               for m in metas):
        fail(name, "no viewport meta tag")
    if not checker.title.strip():
        fail(name, "empty title")
    if len(checker.styles) != 1:
        fail(name, f"{len(checker.styles)} style sheets, one expected")
    for css in checker.styles:
        if css.count("{") != css.count("}"):
            fail(name, "the style sheet's braces do not match")
        if "@import" in css or "url(" in css:
            fail(name, "the style sheet loads other files")
    if checker.outside_main:
        fail(name, f"{checker.outside_main} outside <main>")
    return checker


def run_cli(cli, env, *args):
    result = subprocess.run([cli, *args], env=env, capture_output=True, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        fail("varave-cli " + " ".join(args), result.stderr.decode(errors="replace"))
    return result


def check_generated_pages(cli, work):
    env = dict(os.environ, XDG_CONFIG_HOME=str(work / "config"), XDG_DATA_HOME=str(work / "data"))
    tree = work / "tree"
    (tree / "trip").mkdir(parents=True)
    colours = [(200, 80, 60), (60, 140, 200), (90, 170, 90), (220, 190, 70), (150, 90, 180)]
    for i, colour in enumerate(colours):
        write_bmp(tree / f"pic{i}.bmp", 48 + 8 * i, 64 - 6 * i, colour)
    for i, colour in enumerate(colours[:3]):
        write_bmp(tree / "trip" / f"beach{i}.bmp", 40, 30, colour)
    run_cli(cli, env, "run", str(tree), "--set", "RemoveOld=0", "--set", "TPerpage=4",
            "--set", "Col=2")

    pages = sorted(tree.rglob("*.html"))
    expected = {"index.html", "varave_1.html", "img_pic0.html", "img_beach2.html"}
    missing = expected - {p.name for p in pages}
    if missing:
        fail(str(tree), f"pages not written: {sorted(missing)}")
    for page in pages:
        checker = check_page(page)
        if page.name.startswith("img_"):
            rels = checker.pager_rels
            if set(rels) != {"prev", "next", "index"} or any("#" in h for h in rels.values()):
                fail(str(page), f"page links {rels}")
        elif "table" not in checker.seen:
            fail(str(page), "a thumbnail page without its table")

    program_dir = work / "data" / "varave"
    for template in ("header.html", "footer.html", "pagelinks.html", "tablecode.html"):
        data = (program_dir / template).read_bytes()
        if b"\n" in data.replace(b"\r\n", b""):
            fail(template, "a line not ended by CR LF")


def check_install_leaves_user_files(cli, work):
    env = dict(os.environ, XDG_CONFIG_HOME=str(work / "config2"), XDG_DATA_HOME=str(work / "data2"))
    program_dir = work / "data2" / "varave"
    program_dir.mkdir(parents=True)
    (program_dir / "header.html").write_bytes(b"<p>my own header</p>")
    outside = work / "outside.html"
    (program_dir / "footer.html").symlink_to(outside)
    (work / "empty").mkdir()
    run_cli(cli, env, "run", str(work / "empty"), "--set", "RemoveOld=0")
    if (program_dir / "header.html").read_bytes() != b"<p>my own header</p>":
        fail("header.html", "the user's own template was replaced")
    if not (program_dir / "footer.html").is_symlink() or outside.exists():
        fail("footer.html", "a link at a template's name was written through or replaced")
    if not (program_dir / "pagelinks.html").is_file():
        fail("pagelinks.html", "a missing template was not installed")


def main():
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="varave-templates-") as temp:
        work = pathlib.Path(temp)
        check_generated_pages(cli, work)
        check_install_leaves_user_files(cli, work)
    for failure in failures:
        print("FAIL", failure)
    print("templates: %d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
