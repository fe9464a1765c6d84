#!/usr/bin/env python3
"""Draws the interface's plain sprites into assets/sprites/ as PNG files.

White shapes with soft (anti-aliased) edges, so that an image's colour tints them; the rounded
ones get a settings file beside them (NAME.png.json) with the border that a sliced image keeps:
  button.png  a rounded button with a faint shade towards its bottom edge
  panel.png   a rounded panel
  bar.png     a pill-shaped bar, for horizontal gauges
  ring.png    a ring, for radial gauges
  circle.png  a filled circle
  vibration_on.png, vibration_off.png, ghost_on.png, ghost_off.png
              the settings' switch icons (off: slashed)
  edge_left.png, edge_right.png, edge_top.png, edge_bottom.png
              a glow that fades from one edge inwards, for the screen-edge heat overlays
Run from the repository: python3 tools/make_sprites.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
SAMPLES = 4  # per axis, for the edges' coverage


def coverage(inside, x, y):
    hits = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                hits += 1
    return hits / (SAMPLES * SAMPLES)


def rounded_rect(width, height, radius, margin=1):
    def inside(px, py):
        left, top = margin, margin
        right, bottom = width - margin, height - margin
        cx = min(max(px, left + radius), right - radius)
        cy = min(max(py, top + radius), bottom - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and left <= px <= right and top <= py <= bottom
    return inside


def phone_vibrating(vibrating):
    # A phone upright in the middle (an outline with a button at its foot) and, while it
    # vibrates, two arcs on each side of it; switched off, a slash across it instead.
    def body(px, py):
        ox, oy = px - 40, py - 18
        if not (0 <= ox <= 48 and 0 <= oy <= 92):
            return False
        inner = 6 <= ox <= 42 and 12 <= oy <= 74
        button = (ox - 24) ** 2 + (oy - 83) ** 2 <= 16
        rim = rounded_rect(48, 92, 9, margin=0)(ox, oy)
        return rim and not inner and not button
    def waves(px, py):
        for cx, side in ((64, -1), (64, 1)):
            for r in (34, 46):
                d = ((px - cx) ** 2 + (py - 64) ** 2) ** 0.5
                if abs(d - r) <= 3 and side * (px - cx) > 0 and abs(py - 64) <= r * 0.45:
                    return True
        return False
    def inside(px, py):
        if vibrating:
            return body(px, py) or waves(px, py)
        return body(px, py) or slash(px, py)
    return inside


def slash(px, py):
    """A band from the upper left to the lower right, 8 pixels wide."""
    return abs((px - 20) - (py - 20)) <= 6 and 16 <= px <= 112


def ghost(shown):
    # A little ghost: a dome, straight sides and a hem of three scallops, with two eyes cut out;
    # switched off, slashed.
    def body(px, py):
        if not 30 <= px <= 98:
            return False
        dome = (px - 64) ** 2 + (py - 56) ** 2 <= 34 ** 2
        scallop = abs(math.sin(math.pi * (px - 30) / (68 / 3)))
        side = 56 <= py <= 92 + 10 * scallop
        eyes = any((px - ex) ** 2 + (py - 56) ** 2 <= 7.5 ** 2 for ex in (51, 77))
        return (dome or side) and not eyes
    def inside(px, py):
        return body(px, py) or (not shown and slash(px, py))
    return inside


def shape(width, height, inside, shade=None):
    def pixel(x, y):
        a = coverage(inside, x, y)
        v = 255 if shade is None else int(round(255 - shade * 255 * max(0.0, (y / height - 0.5) * 2)))
        return bytes((v, v, v, int(round(a * 255))))
    return pixel


def edge_glow(width, height, side):
    """White whose alpha falls from full at `side` to nothing at the opposite edge (eased)."""
    def pixel(x, y):
        t = {"left": x / (width - 1), "right": 1 - x / (width - 1),
             "bottom": 1 - y / (height - 1), "top": y / (height - 1)}[side]
        return bytes((255, 255, 255, int(round(255 * (1 - t) ** 2))))
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    # name: width, height, shape, shade, border (left, bottom, right, top) or None
    sprites = {
        "button.png": (256, 128, rounded_rect(256, 128, 40), 0.12, [44, 44, 44, 44]),
        "panel.png": (256, 256, rounded_rect(256, 256, 32), None, [36, 36, 36, 36]),
        "bar.png": (512, 64, rounded_rect(512, 64, 31), None, [32, 0, 32, 0]),
        "ring.png": (256, 256, lambda px, py: 88 ** 2 <= (px - 128) ** 2 + (py - 128) ** 2 <= 126 ** 2, None, None),
        "circle.png": (128, 128, lambda px, py: (px - 64) ** 2 + (py - 64) ** 2 <= 63 ** 2, None, None),
        "vibration_on.png": (128, 128, phone_vibrating(True), None, None),
        "vibration_off.png": (128, 128, phone_vibrating(False), None, None),
        "ghost_on.png": (128, 128, ghost(True), None, None),
        "ghost_off.png": (128, 128, ghost(False), None, None),
    }
    for side in ("left", "right", "top", "bottom"):
        w, h = (64, 8) if side in ("left", "right") else (8, 64)
        write_png(os.path.join(OUT, "edge_%s.png" % side), w, h, edge_glow(w, h, side))
        print("wrote", os.path.join("assets", "sprites", "edge_%s.png" % side))
    for name, (w, h, inside, shade_amount, border) in sprites.items():
        write_png(os.path.join(OUT, name), w, h, shape(w, h, inside, shade_amount))
        print("wrote", os.path.join("assets", "sprites", name))
        if border:
            with open(os.path.join(OUT, name + ".json"), "w") as f:
                f.write(json.dumps({"border": border}) + "\n")
            print("wrote", os.path.join("assets", "sprites", name + ".json"))


if __name__ == "__main__":
    main()
