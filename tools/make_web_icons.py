#!/usr/bin/env python3
"""Draws the web build's icons into app/web/icons/ as PNG files.

The game's mark: a jetpack's flame inside the heat gauge's ring, on a night-blue tile.
  icon-192.png, icon-512.png   rounded tiles with clear corners (the manifest's "any" icons)
  maskable-512.png             the tile without corners, the mark inside the middle 80 %, for the
                               shapes a phone's launcher cuts (the manifest's "maskable" icon)
  apple-touch-icon.png         180x180, full-bleed, for iOS's home screen
  favicon-32.png               the browser tab's icon
Run from the repository: python3 tools/make_web_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "web", "icons")
SAMPLES = 3  # per axis, for soft edges

NIGHT_TOP = (0.13, 0.16, 0.34)
NIGHT_BOTTOM = (0.05, 0.06, 0.14)
RING_TRACK = (0.22, 0.26, 0.45)
FLAME_OUTER = (1.0, 0.42, 0.08)
FLAME_INNER = (1.0, 0.78, 0.22)
FLAME_CORE = (1.0, 0.97, 0.85)
HEAT_COOL = (1.0, 0.78, 0.22)
HEAT_HOT = (0.95, 0.18, 0.12)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def flame_width(y, bottom, top, radius):
    """Half the width of a flame at height y: a round foot narrowing to a point at the top."""
    centre = bottom + radius
    if y < bottom or y > top:
        return -1.0
    if y <= centre:
        return math.sqrt(max(radius * radius - (y - centre) ** 2, 0.0))
    return radius * ((top - y) / (top - centre)) ** 1.3


def in_flame(x, y, scale):
    sway = 0.06 * scale * math.sin((y + 0.2) * 5.0)
    return abs(x - sway) <= flame_width(y, -0.5 * scale - 0.05, 0.62 * scale, 0.34 * scale)


def mark_colour(x, y):
    """The mark's colour at (x, y) in [-1, 1] with y up, or None where the tile shows."""
    radius = math.hypot(x, y)
    if 0.66 <= radius <= 0.8:
        # The heat gauge: a three-quarter ring open at the bottom, filled two thirds of the way.
        angle = (math.degrees(math.atan2(-x, -y)) + 360.0) % 360.0  # 0 at the bottom, clockwise from the left
        if 45.0 <= angle <= 315.0:
            share = (angle - 45.0) / 270.0
            return mix(HEAT_COOL, HEAT_HOT, share) if share <= 0.68 else RING_TRACK
        return None
    if in_flame(x, y, 0.38):
        return FLAME_CORE
    if in_flame(x, y, 0.62):
        return FLAME_INNER
    if in_flame(x, y, 0.9):
        return FLAME_OUTER
    return None


def tile_pixel(size, mark_share, corner):
    """The pixel function of a tile `size` wide: the mark fills `mark_share` of it; `corner` is
    the corners' radius as a share of the size (0: full bleed)."""
    def covered(px, py):
        u, v = px / size, py / size
        if corner > 0.0:
            cx = min(max(u, corner), 1.0 - corner)
            cy = min(max(v, corner), 1.0 - corner)
            if (u - cx) ** 2 + (v - cy) ** 2 > corner * corner:
                return None
        x = (u * 2.0 - 1.0) / mark_share
        y = (1.0 - v * 2.0) / mark_share
        return mark_colour(x, y) or mix(NIGHT_TOP, NIGHT_BOTTOM, v)

    def pixel(x, y):
        total = [0.0, 0.0, 0.0]
        hits = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                colour = covered(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                if colour is None:
                    continue
                hits += 1
                for i in range(3):
                    total[i] += colour[i]
        if hits == 0:
            return (0, 0, 0, 0)
        return tuple(round(255 * c / hits) for c in total) + (round(255 * hits / SAMPLES ** 2),)

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    icons = [
        ("icon-192.png", 192, 0.92, 0.18),
        ("icon-512.png", 512, 0.92, 0.18),
        ("maskable-512.png", 512, 0.74, 0.0),
        ("apple-touch-icon.png", 180, 0.84, 0.0),
        ("favicon-32.png", 32, 1.0, 0.2),
    ]
    for name, size, mark_share, corner in icons:
        write_png(os.path.join(OUT, name), size, size, tile_pixel(size, mark_share, corner))
        print("wrote", os.path.join("app", "web", "icons", name))


if __name__ == "__main__":
    main()
