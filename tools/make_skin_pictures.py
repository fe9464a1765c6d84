#!/usr/bin/env python3
"""Makes the shop's skin pictures with the game's own renderer.

Writes assets/samples/skins.json, a scene with the player's figure nine times in a 3x3 grid, each
in one skin (its bones held still), lit and seen from the front and a little above before a flat
backdrop; runs the game on it under Xvfb with --screenshot; cuts the picture into the nine cells,
keys out the backdrop, scales each cell down onto a rounded badge and writes
assets/sprites/skin_<i>.png, and beside it skin_<i>_locked.png: the same figure as a dark
silhouette on a dimmed badge, which the shop shows while the skin is locked (--silhouettes-only
makes only these again, from the pictures there are, with no program or display).
Needs the built program (build/overheat, or --program) and xvfb-run.
With --check it only tells whether the committed scene and pictures are what it makes.
Run from the repository: python3 tools/make_skin_pictures.py
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_character import BONE_NAMES  # noqa: E402
from make_materials import SKINS  # noqa: E402
from png_file import read_png, write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENE = os.path.join(ROOT, "assets", "samples", "skins.json")
SPRITES = os.path.join(ROOT, "assets", "sprites")
CELL = 480      # pixels of one figure's cell in the screenshot
SPRITE = 240    # pixels of a written sprite (a shop button is 240 reference pixels wide)
SPACING = 2.2   # metres between the figures
ARMS_DOWN = 68  # degrees the arms hang from the ragdoll's T-pose
BACKDROP = (0.0, 1.0, 0.0)  # drawn nowhere on the figure, keyed out afterwards
BADGE_TOP = (0.4, 0.47, 0.72)
BADGE_BOTTOM = (0.2, 0.23, 0.42)
MAX_MEAN_DIFFERENCE = 1.0  # of 255: what two renders of the same scene may differ by
SKIPPED = 77  # the exit status CTest counts as a skip
LOCKED_BADGE_TOP = (0.2, 0.22, 0.34)
LOCKED_BADGE_BOTTOM = (0.1, 0.11, 0.2)
SILHOUETTE = (8, 8, 18)
SILHOUETTE_GLINT = 0.12  # of the figure's own colour left in its silhouette
SILHOUETTE_EDGE = 40.0  # how far off the badge's colour a pixel is wholly figure


def figure(i):
    x = (1 - i % 3) * SPACING  # the camera looks along -z: +x is on the left
    y = (1 - i // 3) * SPACING - 0.95
    inner = {}
    for bone in BONE_NAMES:
        inner[bone] = {"set": {"Rigidbody": {"isKinematic": True, "useGravity": False}}}
    for bone in BONE_NAMES:
        if i != 0:
            inner["%sSkin0" % bone] = {"active": False}
            inner["%sSkin%d" % (bone, i)] = {"active": True}
    # The figure's own idle Animator poses its rest pose (arms spread) when it is made: a second
    # one, made after it, hangs the arms.
    arms = [{"path": "Hip/Spine/UpperArm." + side, "property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, angle]}]}
            for side, angle in (("L", ARMS_DOWN), ("R", -ARMS_DOWN))]
    hang = {"type": "Animator", "enabled": False, "defaultClip": "Arms Down",
            "clips": [{"name": "Arms Down", "tracks": arms}]}
    return {"name": "Skin %d %s" % (i, SKINS[i][0]), "template": "tpl:templates/ragdoll_skins.json",
            "position": [x, y, 0], "rotation": [0, -35, 0], "components": [hang], "inner": inner}


def scene():
    return {
        "comment": "The player's figure in each of the nine skins, held still in a 3x3 grid (skin 0 "
                   "top left, read as text), for the shop's pictures; written by "
                   "tools/make_skin_pictures.py.",
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0.6, 32],
             "rotation": [1, 180, 0],
             "components": [{"type": "Camera", "fieldOfView": 11.8, "near": 1, "far": 100,
                             "backgroundColor": list(BACKDROP) + [1]}]},
            {"name": "Sun", "rotation": [35, 160, 0],
             "components": [{"type": "DirectionalLight", "color": [1, 0.97, 0.9, 1],
                             "intensity": 1.0, "ambient": [0.45, 0.45, 0.5, 1]}]},
        ] + [figure(i) for i in range(len(SKINS))]}


def keyed(p):
    """The pixel with the backdrop made transparent (how far it is from the backdrop's green)."""
    r, g, b, _ = p
    spill = g - max(r, b)
    if spill > 60:
        return (0, 0, 0, 0)
    return (r, min(g, max(r, b) + 10) if spill > 0 else g, b, 255)


def badge(x, y, top_color=BADGE_TOP, bottom_color=BADGE_BOTTOM):
    """The badge behind the figure at sprite pixel (x, y): its colour and coverage (a rounded
    square, lighter at the top), so that the picture reads as a tile and the shop's outline
    rings the whole tile."""
    margin, radius, samples = SPRITE * 0.03, SPRITE * 0.16, 4
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            px, py = x + (sx + 0.5) / samples, y + (sy + 0.5) / samples
            cx = min(max(px, margin + radius), SPRITE - margin - radius)
            cy = min(max(py, margin + radius), SPRITE - margin - radius)
            if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                hits += 1
    t = y / SPRITE
    color = [255 * (top + (bottom - top) * t) for top, bottom in zip(top_color, bottom_color)]
    return color, hits / (samples * samples)


def cell(rows, i):
    """Cell i of the grid: the figure keyed out of the backdrop, scaled down by averaging, over
    the badge."""
    left, top = (i % 3) * CELL, (i // 3) * CELL
    step = CELL // SPRITE
    out = []
    for sy in range(SPRITE):
        line = []
        for sx in range(SPRITE):
            acc = [0, 0, 0, 0]
            for dy in range(step):
                for dx in range(step):
                    r, g, b, a = keyed(rows[top + sy * step + dy][left + sx * step + dx])
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            figure_alpha = acc[3] / (255.0 * step * step)
            figure = [c / acc[3] if acc[3] else 0 for c in acc[:3]]
            back, cover = badge(sx, sy)
            alpha = figure_alpha + cover * (1 - figure_alpha)
            if alpha <= 0:
                line.append((0, 0, 0, 0))
                continue
            rgb = [(f * figure_alpha + k * cover * (1 - figure_alpha)) / alpha
                   for f, k in zip(figure, back)]
            line.append(tuple(int(round(min(255, c))) for c in rgb) + (int(round(alpha * 255)),))
        out.append(line)
    return out


def silhouette(rows):
    """A picture's figure darkened to a silhouette on the dimmed badge, keeping a glint of its own
    colours so that each locked skin hints at its look: a pixel is figure as far as its colour
    stands off the badge's own (the badge is drawn by badge(), so it is known)."""
    out = []
    for y, row in enumerate(rows):
        line = []
        for x, (r, g, b, a) in enumerate(row):
            back, _ = badge(x, y)
            off = max(abs(r - back[0]), abs(g - back[1]), abs(b - back[2]))
            figure = min(1.0, off / SILHOUETTE_EDGE) if a == 255 else 0.0
            dim, _ = badge(x, y, LOCKED_BADGE_TOP, LOCKED_BADGE_BOTTOM)
            shade = [k + c * SILHOUETTE_GLINT for k, c in zip(SILHOUETTE, (r, g, b))]
            rgb = [s * figure + d * (1 - figure) for s, d in zip(shade, dim)]
            line.append(tuple(int(round(c)) for c in rgb) + (a,))
        out.append(line)
    return out


def write_silhouettes(folder=SPRITES):
    for i in range(len(SKINS)):
        _, _, rows = read_png(os.path.join(folder, "skin_%d.png" % i))
        locked = silhouette(rows)
        write_png(os.path.join(folder, "skin_%d_locked.png" % i), SPRITE, SPRITE,
                  lambda x, y: locked[y][x])


def scene_text():
    return json.dumps(scene(), indent=1) + "\n"


def render_pictures(program, scene_path, folder):
    """Renders the scene at `scene_path` and writes the nine pictures and their silhouettes."""
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "skins.png")
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1600x1600x24", program,
                        "--scene", scene_path, "--width", str(3 * CELL), "--height", str(3 * CELL),
                        "--max-aspect", "0", "--data-dir", tmp, "--max-frames", "3",
                        "--screenshot", shot, "--quiet"],
                       check=True)
        width, height, rows = read_png(shot)
        if width < 3 * CELL or height < 3 * CELL:
            raise SystemExit("the screenshot is %dx%d, not %dx%d" % (width, height, 3 * CELL, 3 * CELL))
        for i in range(len(SKINS)):
            picture = cell(rows, i)
            write_png(os.path.join(folder, "skin_%d.png" % i), SPRITE, SPRITE,
                      lambda x, y: picture[y][x])
    write_silhouettes(folder)


def picture_difference(a, b):
    """The mean difference of two pictures' channels (0 to 255), or None when their sizes differ."""
    wa, ha, ra = read_png(a)
    wb, hb, rb = read_png(b)
    if (wa, ha) != (wb, hb):
        return None
    total = sum(abs(x - y) for row_a, row_b in zip(ra, rb) for pa, pb in zip(row_a, row_b)
                for x, y in zip(pa, pb))
    return total / (wa * ha * 4)


def check(program):
    """Whether the committed scene and pictures are what the tool makes now. The renderer is a
    software one under Xvfb: the pictures are compared within a small mean difference, not byte
    by byte."""
    stale = []
    with open(SCENE) as f:
        if f.read() != scene_text():
            stale.append(os.path.relpath(SCENE, ROOT) + " differs from what the tool writes")
    with tempfile.TemporaryDirectory() as tmp:
        scene_path = os.path.join(tmp, "skins.json")
        with open(scene_path, "w") as f:
            f.write(scene_text())
        render_pictures(program, scene_path, tmp)
        for i in range(len(SKINS)):
            for name in ("skin_%d.png" % i, "skin_%d_locked.png" % i):
                committed = os.path.join(SPRITES, name)
                if not os.path.isfile(committed):
                    stale.append("assets/sprites/%s is missing" % name)
                    continue
                difference = picture_difference(committed, os.path.join(tmp, name))
                if difference is None or difference > MAX_MEAN_DIFFERENCE:
                    stale.append("assets/sprites/%s differs from what the tool makes (%s)" % (
                        name, "another size" if difference is None
                        else "mean difference %.2f of 255" % difference))
    for line in stale:
        print(line)
    if stale:
        print("skin pictures are stale: run python3 tools/make_skin_pictures.py")
        return 1
    print("skin pictures: the scene and the %d pictures are what the tool makes" % (2 * len(SKINS)))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "overheat"))
    parser.add_argument("--silhouettes-only", action="store_true",
                        help="only make the locked pictures again from the pictures there are")
    parser.add_argument("--check", action="store_true",
                        help="only tell whether the committed scene and pictures are what the tool "
                             "makes (exit 1 when stale, 77 when it cannot render here)")
    args = parser.parse_args()
    if args.silhouettes_only:
        write_silhouettes()
        print("wrote %d silhouettes in %s" % (len(SKINS), os.path.relpath(SPRITES, ROOT)))
        return 0
    if not os.path.isfile(args.program):
        message = "no game program at %s: build it first (make build)" % args.program
        if args.check:
            print("skipped: " + message)
            return SKIPPED
        raise SystemExit(message)
    if not shutil.which("xvfb-run"):
        if args.check:
            print("skipped: xvfb-run is missing (scripts/setup installs it)")
            return SKIPPED
        raise SystemExit("xvfb-run is missing: scripts/setup installs it")
    if args.check:
        return check(args.program)
    with open(SCENE, "w") as f:
        f.write(scene_text())
    render_pictures(args.program, SCENE, SPRITES)
    print("wrote %s and %d pictures with their silhouettes in %s" % (os.path.relpath(SCENE, ROOT), len(SKINS),
                                               os.path.relpath(SPRITES, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
