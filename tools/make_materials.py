#!/usr/bin/env python3
"""Writes the character's materials into assets/materials/ as skin_*.json.

One table below holds every colour of the figure, so the skins, the bots and the shop pictures
agree:
  skin_<i>_suit.json, skin_<i>_trim.json  the suit and its trim of skin i (0-8, the shop's order)
  skin_bot_suit.json, skin_bot_trim.json  the bots' own suit and trim
  skin_face.json, skin_eye.json, skin_boot.json, skin_jetpack.json, skin_nozzle.json
                                           the parts every figure shares
  skin_ghost_suit.json, skin_ghost_trim.json  the best run's ghost: see-through, drawn after the
                                           solid objects
The trail colours of the skins live in the same table (SKINS) and are read by make_character.py.
Run from the repository: python3 tools/make_materials.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "materials")

# name, suit, trim, trail: in the order of the shop's skin list.
SKINS = [
    ("Rookie", (0.93, 0.93, 0.96), (0.2, 0.45, 0.9), (0.55, 0.75, 1.0)),
    ("Rocket", (0.9, 0.25, 0.18), (0.96, 0.96, 0.96), (1.0, 0.45, 0.2)),
    ("Star", (1.0, 0.82, 0.18), (0.4, 0.22, 0.68), (1.0, 0.95, 0.4)),
    ("Heart", (1.0, 0.42, 0.62), (0.98, 0.92, 0.95), (1.0, 0.55, 0.75)),
    ("Bolt", (0.28, 0.68, 1.0), (1.0, 0.88, 0.15), (0.5, 0.9, 1.0)),
    ("Blaze", (1.0, 0.5, 0.08), (0.3, 0.1, 0.05), (1.0, 0.3, 0.05)),
    ("Gem", (0.38, 0.95, 0.85), (0.1, 0.32, 0.45), (0.6, 1.0, 0.95)),
    ("Guard", (0.45, 0.48, 0.52), (0.18, 0.62, 0.28), (0.5, 0.9, 0.55)),
    ("Champion", (0.68, 0.08, 0.16), (1.0, 0.78, 0.15), (1.0, 0.85, 0.3)),
]
# The ghost's suit and trim with their opacity: pale enough to read as no racer, solid enough to
# be followed over the track's colours.
GHOST = {"suit": ((0.62, 0.9, 1.0), 0.38), "trim": ((0.9, 0.98, 1.0), 0.55)}
BOT = ("Bot", (0.26, 0.28, 0.34), (0.62, 0.92, 0.2), (0.7, 0.95, 0.4))
SHARED = {
    "face": ((1.0, 0.8, 0.64), "the face and hands"),
    "eye": ((0.08, 0.08, 0.1), "the eyes and the bots' visor"),
    "boot": ((0.16, 0.16, 0.2), "the boots"),
    "jetpack": ((0.62, 0.65, 0.7), "the jetpack's tanks"),
    "nozzle": ((0.22, 0.22, 0.25), "the jetpack's nozzles"),
}


def write(name, color, comment, alpha=1):
    material = {"comment": comment, "color": [round(c, 3) for c in color] + [alpha]}
    if alpha < 1:
        material["transparent"] = True
    with open(os.path.join(OUT, "skin_" + name + ".json"), "w") as f:
        json.dump(material, f)
        f.write("\n")


def main():
    for i, (name, suit, trim, _) in enumerate(SKINS):
        write("%d_suit" % i, suit, "The suit of skin %d (%s)." % (i, name))
        write("%d_trim" % i, trim, "The trim of skin %d (%s)." % (i, name))
    write("bot_suit", BOT[1], "The bots' suit.")
    write("bot_trim", BOT[2], "The bots' trim.")
    for name, (color, what) in SHARED.items():
        write(name, color, "The figure's " + what + ", the same for every skin.")
    for part, (color, alpha) in GHOST.items():
        write("ghost_" + part, color, "The %s of the best run's ghost, see-through." % part, alpha)


if __name__ == "__main__":
    main()
