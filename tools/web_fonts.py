#!/usr/bin/env python3
"""The web build's fonts: DejaVu Sans (regular and bold) and FontAwesome cut down to the glyphs the
game can draw, so that a phone downloads a few dozen kilobytes of fonts instead of 1.6 MB.

The game's texts are every printable ASCII character (numbers, names, prices, and the keys' texts)
and every other character in a string of the scene files (assets/) or in a string literal of the
game's, the engine's or the program's code; its icons are the FontAwesome code points of the icon
table (engine/render/sprite.cpp).

  tools/web_fonts.py            checks that the fonts in engine/platform/web/fonts/ hold every one
                                of those characters and icons; names what is missing and where it
                                is used (exit 1). Needs nothing but Python.
  tools/web_fonts.py --write    makes those fonts anew from the system's fonts (Debian's
                                fonts-dejavu-core and fonts-font-awesome) with pyftsubset (Debian's
                                python3-fonttools)
"""
import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONTS_DIR = os.path.join(ROOT, 'engine', 'platform', 'web', 'fonts')
# (file, the system's copy, what it draws)
FONTS = [
    ('DejaVuSans.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', 'text'),
    ('DejaVuSans-Bold.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf', 'text'),
    ('fontawesome-webfont.ttf', '/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf',
     'icons'),
]
CODE_DIRS = ['game', 'engine', 'app']
ASSETS_DIR = 'assets'
ICON_TABLE = os.path.join('engine', 'render', 'sprite.cpp')

ESCAPES = {'n': 0x0A, 't': 0x09, 'r': 0x0D, '0': 0, '\\': 0x5C, '"': 0x22, "'": 0x27, 'a': 7,
           'b': 8, 'f': 12, 'v': 11, '?': 0x3F}


def literal_text(body):
    """The text of a C++ string literal's body (between its quotes), its escapes decoded."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != '\\':
            out += c.encode('utf-8')
            i += 1
            continue
        kind = body[i + 1] if i + 1 < len(body) else ''
        if kind == 'x':
            digits = re.match(r'[0-9a-fA-F]+', body[i + 2:])
            out.append(int(digits.group(0), 16) & 0xFF)
            i += 2 + len(digits.group(0))
        elif kind in 'uU':
            width = 4 if kind == 'u' else 8
            out += chr(int(body[i + 2:i + 2 + width], 16)).encode('utf-8')
            i += 2 + width
        else:
            out.append(ESCAPES.get(kind, ord(kind) if kind else 0))
            i += 2
    return out.decode('utf-8', errors='replace')


# A comment, a character literal or a string literal (raw ones included), in the order they come.
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|'
                    r"'(?:[^'\\\n]|\\.)*'", re.S)


def code_texts(text):
    """The string literals of a C++ source."""
    for m in TOKENS.finditer(text):
        if m.group(2) is not None:
            yield m.group(2)
        elif m.group(3) is not None:
            yield literal_text(m.group(3))


def json_texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_texts(v)


def game_characters():
    """{code point: the first file that uses it} for every character the game may draw."""
    used = {cp: 'printable ASCII' for cp in range(0x20, 0x7F)}

    def take(texts, where):
        for t in texts:
            for ch in t:
                if ord(ch) >= 0x80 and ord(ch) != 0xFFFD:
                    used.setdefault(ord(ch), where)

    for folder in CODE_DIRS:
        for top, _, files in sorted(os.walk(os.path.join(ROOT, folder))):
            for name in sorted(files):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(top, name)
                    with open(path, encoding='utf-8') as f:
                        take(code_texts(f.read()), os.path.relpath(path, ROOT))
    for top, _, files in sorted(os.walk(os.path.join(ROOT, ASSETS_DIR))):
        for name in sorted(files):
            if name.endswith('.json'):
                path = os.path.join(top, name)
                with open(path, encoding='utf-8') as f:
                    take(json_texts(json.load(f)), os.path.relpath(path, ROOT))
    return used


def icon_code_points():
    with open(os.path.join(ROOT, ICON_TABLE), encoding='utf-8') as f:
        points = {int(h, 16) for h in re.findall(r'\{"[a-z0-9-]+", 0x([0-9a-fA-F]+)\}', f.read())}
    if not points:
        sys.exit(f'web_fonts: no icon code points found in {ICON_TABLE}')
    return {p: ICON_TABLE for p in points}


def cmap_code_points(path):
    """The code points a TrueType font maps to a glyph (its cmap's format 4 and 12 tables)."""
    with open(path, 'rb') as f:
        data = f.read()
    tables = {}
    count = struct.unpack_from('>H', data, 4)[0]
    for i in range(count):
        tag, _, offset, _ = struct.unpack_from('>4sIII', data, 12 + 16 * i)
        tables[tag] = offset
    cmap = tables[b'cmap']
    points = set()
    for i in range(struct.unpack_from('>H', data, cmap + 2)[0]):
        _, _, offset = struct.unpack_from('>HHI', data, cmap + 4 + 8 * i)
        sub = cmap + offset
        fmt = struct.unpack_from('>H', data, sub)[0]
        if fmt == 4:
            segments = struct.unpack_from('>H', data, sub + 6)[0] // 2
            ends = struct.unpack_from(f'>{segments}H', data, sub + 14)
            starts = struct.unpack_from(f'>{segments}H', data, sub + 16 + 2 * segments)
            deltas = struct.unpack_from(f'>{segments}h', data, sub + 16 + 4 * segments)
            ranges_at = sub + 16 + 6 * segments
            ranges = struct.unpack_from(f'>{segments}H', data, ranges_at)
            for s in range(segments):
                for cp in range(starts[s], ends[s] + 1):
                    if cp == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        glyph = (cp + deltas[s]) & 0xFFFF
                    else:
                        at = ranges_at + 2 * s + ranges[s] + 2 * (cp - starts[s])
                        glyph = struct.unpack_from('>H', data, at)[0]
                        glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
                    if glyph:
                        points.add(cp)
        elif fmt == 12:
            groups = struct.unpack_from('>I', data, sub + 12)[0]
            for g in range(groups):
                start, end, _ = struct.unpack_from('>III', data, sub + 16 + 12 * g)
                points.update(range(start, end + 1))
    return points


def wanted(kind):
    return icon_code_points() if kind == 'icons' else game_characters()


def subsetter():
    """pyftsubset: Debian's python3-fonttools has the module for the system's Python only."""
    for python in [sys.executable, '/usr/bin/python3']:
        if subprocess.run([python, '-c', 'import fontTools.subset'],
                          capture_output=True).returncode == 0:
            return [python, '-m', 'fontTools.subset']
    sys.exit('web_fonts: pyftsubset is missing (Debian\'s python3-fonttools)')


def write():
    os.makedirs(FONTS_DIR, exist_ok=True)
    for name, system, kind in FONTS:
        if not os.path.exists(system):
            sys.exit(f'web_fonts: {system} is missing (Debian\'s fonts-dejavu-core and '
                     'fonts-font-awesome)')
        available = cmap_code_points(system)
        points = wanted(kind)
        for cp, where in sorted(points.items()):
            if cp not in available:
                print(f'web_fonts: {name} has no glyph for U+{cp:04X} ({chr(cp)}), used in {where}',
                      file=sys.stderr)
        with tempfile.NamedTemporaryFile('w', suffix='.txt') as unicodes:
            unicodes.write(','.join(f'{cp:04X}' for cp in sorted(points)))
            unicodes.flush()
            # Kerning kept (the game's layout reads it); hinting dropped (its rasteriser ignores
            # it), and so are the glyph names.
            subprocess.run([*subsetter(), system, f'--unicodes-file={unicodes.name}',
                            f'--output-file={os.path.join(FONTS_DIR, name)}',
                            '--layout-features=kern', '--no-hinting', '--no-glyph-names',
                            '--notdef-outline'], check=True)
        print(f'web_fonts: {name}: {len(points)} code points, '
              f'{os.path.getsize(os.path.join(FONTS_DIR, name)) // 1024} KiB')


def check():
    missing = []
    for name, _, kind in FONTS:
        path = os.path.join(FONTS_DIR, name)
        if not os.path.exists(path):
            missing.append(f'{os.path.relpath(path, ROOT)} is missing')
            continue
        held = cmap_code_points(path)
        for cp, where in sorted(wanted(kind).items()):
            if cp not in held:
                missing.append(f'{name} has no glyph for U+{cp:04X} ({chr(cp)}), used in {where}')
    if missing:
        print('\n'.join(missing), file=sys.stderr)
        print('web_fonts: make the web fonts anew with tools/web_fonts.py --write', file=sys.stderr)
        return 1
    print(f'web_fonts: the {len(FONTS)} web fonts hold every character and icon the game draws')
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--write', action='store_true', help='make the fonts anew (pyftsubset)')
    args = parser.parse_args()
    if args.write:
        write()
    return check()


if __name__ == '__main__':
    sys.exit(main())
