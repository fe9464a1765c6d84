#!/usr/bin/env python3
"""Builds the level layouts assets/templates/level_1.json ... level_N.json from the short
descriptions in LEVELS below.

A layout is the track from the start line (z 0) to its own finish line: the ground, the rails
and the obstacles made from the templates under assets/templates/. Its root carries a
LevelLayout with the level's data: `finishZ`, the length, to which LevelManager moves the main
scene's finish area (the finish line, the door, the cannon and the walls).

Each level names its length, the random seed of its placement, its gates (stretches it holds
once each: a low gate to fly under, a high gate to fly over, or the pair, a climb in a second)
and its mix: how often each other kind of stretch comes up. The stretches are spaced `gap` metres apart (closer on harder levels) and
each one leaves a way through at some height over the middle of the track, since a character
cannot steer sideways: it flies over what stands on the ground and under what hangs high.
Every level holds gems first and then each kind of obstacle at least once (REQUIRED); the rest
is drawn by weight.

Run from the repository: python3 tools/make_levels.py (the JSON files it writes are committed);
with --check it only tells whether the committed files are what it makes.
"""
import json
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "templates")

TRACK_WIDTH = 9.0
RUN_UP = 12.0  # track behind the start line
RUN_OUT = 1.5  # track past the finish line, under the finish deck's front
FIRST_STRETCH = 22.0  # the first obstacle's distance from the start
LAST_CLEAR = 25.0  # no obstacle this close to the finish

KINDS = ["gems", "breaker_low", "breaker_high", "hazard_floor", "hazard_side", "bomb", "glass",
         "wall", "treadmill", "spinner", "bobbing", "mover", "gate_under", "gate_over", "gate_pair"]
# Every level holds one stretch of each of these at least (an armor breaker and a deadly hazard
# of either kind).
REQUIRED = [("breaker_low", "breaker_high"), ("hazard_floor", "hazard_side"), ("bomb",),
            ("glass",), ("wall",), ("treadmill",), ("spinner",), ("bobbing",), ("mover",)]

LEVELS = [
    # length in metres, placement seed, gap range between stretches in metres, weights of the mix
    dict(name="Warm-up", length=300, seed=17, gap=(17, 21),
         mix=dict(gems=4, glass=3, treadmill=3, breaker_high=2, wall=2)),
    dict(name="Low Blocks", length=315, seed=23, gap=(16, 20), gates=["gate_under"],
         mix=dict(gems=3, breaker_low=4, treadmill=2, bobbing=2, glass=2)),
    dict(name="Ceiling Spikes", length=330, seed=37, gap=(15, 19), gates=["gate_under", "gate_over"],
         mix=dict(gems=3, breaker_high=4, breaker_low=2, wall=2, bomb=2)),
    dict(name="Hot Floor", length=350, seed=41, gap=(14, 18), gates=["gate_under", "gate_pair"],
         mix=dict(gems=3, hazard_floor=4, hazard_side=2, treadmill=2, glass=2)),
    dict(name="Bomb Alley", length=365, seed=53, gap=(13, 17), gates=["gate_pair"] * 4,
         mix=dict(gems=3, bomb=5, mover=2, breaker_high=2, spinner=2)),
    dict(name="Spin Cycle", length=385, seed=67, gap=(12, 16), gates=["gate_pair"] * 4 + ["gate_over"],
         mix=dict(gems=3, spinner=4, bobbing=3, mover=2, hazard_floor=2, wall=1)),
    dict(name="Gauntlet", length=400, seed=79, gap=(11, 15), gates=["gate_pair"] * 4,
         mix=dict(gems=3, breaker_low=3, breaker_high=3, hazard_floor=3, bomb=2, mover=2,
                  spinner=2)),
    dict(name="Overheat", length=420, seed=97, gap=(10, 14), gates=["gate_pair"] * 4,
         mix=dict(gems=3, hazard_floor=4, breaker_high=3, bomb=3, spinner=3, bobbing=2,
                  mover=2, hazard_side=2)),
]


def box(name, position, scale, material, collider=True, extra=None):
    components = [{"type": "MeshRenderer", "mesh": "Box", "material": "mat:materials/" + material}]
    if collider:
        components.append({"type": "BoxCollider", "size": [1, 1, 1]})
    components += extra or []
    return {"name": name, "position": rounded(position), "scale": rounded(scale),
            "components": components}


def template(name, file, position, scale=None):
    obj = {"name": name, "template": "tpl:templates/" + file, "position": rounded(position)}
    if scale:
        obj["scale"] = rounded(scale)
    return obj


def rounded(values):
    return [round(v, 2) for v in values]


def bot_skills(index, count):
    """The bots' pilots on a level: from beatable by anyone who flies on the first to a match
    for a good player on the last. The first bot is the best of them."""
    t = index / (count - 1)
    best_pace = 0.86 + 0.18 * t * t
    return [{"reactionTime": round(0.3 - 0.18 * t, 3),
             "heightError": round(0.6 - 0.4 * t, 3),
             "heatMargin": round(0.3 - 0.15 * t, 3),
             "pace": round(best_pace - 0.05 * bot, 3)} for bot in range(3)]


def gate_under(name, z, rng):
    bottom = rng.uniform(2.3, 2.5)
    top = 6.8
    return template(name, "armor_breaker.json", (0, (bottom + top) / 2, z),
                    (TRACK_WIDTH - 1, top - bottom, 1.2))


def gate_over(name, z, rng):
    top = rng.uniform(3.5, 3.7)
    return template(name, "armor_breaker.json", (0, top / 2, z), (TRACK_WIDTH - 1, top, 1.2))


def stretch(kind, z, rng, n):
    """The objects of one stretch of track centred on z."""
    side = rng.choice([-1, 1])
    if kind == "gems":
        y = rng.uniform(2.2, 3.6)
        count = rng.randint(3, 5)
        return [template("Gem %d.%d" % (n, i), "gem.json", (0, y, z + i * 2.5 - count))
                for i in range(count)]
    if kind == "breaker_low":
        h = rng.uniform(1.0, 1.8)
        w = rng.uniform(3.0, 6.0)
        return [template("Armor Breaker %d" % n, "armor_breaker.json",
                         (side * rng.uniform(0.0, 1.5), h / 2, z), (w, h, 1.2))]
    if kind == "breaker_high":
        # A thin bar, so that the camera following above the character passes over it.
        h = rng.uniform(0.7, 1.1)
        bottom = rng.uniform(4.5, 5.0)
        return [template("Hanging Breaker %d" % n, "armor_breaker.json",
                         (0, bottom + h / 2, z), (TRACK_WIDTH - 1, h, 1.2))]
    if kind == "hazard_floor":
        d = rng.uniform(3.0, 7.0)
        return [template("Lava Strip %d" % n, "hazard.json", (0, 0.2, z), (TRACK_WIDTH - 0.6, 0.4, d))]
    if kind == "hazard_side":
        return [template("Deadly Post %d" % n, "hazard.json", (side * 3.2, 1.6, z), (1.6, 3.2, 1.6))]
    if kind == "bomb":
        y = rng.choice([rng.uniform(0.6, 1.1), rng.uniform(5.0, 5.8)])
        return [template("Bomb %d" % n, "bomb.json", (side * rng.uniform(0.0, 0.8), y, z))]
    if kind == "glass":
        return [template("Glass Panel %d" % n, "glass_panel.json", (0, rng.uniform(2.2, 3.4), z))]
    if kind == "wall":
        return [template("Destructible Wall %d" % n, "destructible_wall.json",
                         (side * rng.uniform(0.0, 2.5), 0, z))]
    if kind == "treadmill":
        return [template("Treadmill %d" % n, "treadmill.json", (0, 0.1, z),
                         (rng.uniform(4, 8), 0.2, rng.uniform(6, 12)))]
    if kind == "spinner":
        # A bar turning about the track's direction at one side, or a propeller under the ceiling.
        if rng.random() < 0.5:
            return [box("Spinner %d" % n, (side * 3.4, 2.6, z), (0.35, 3.0, 0.35), "red.json",
                        extra=[{"type": "Rotate", "speed": rng.uniform(0.8, 1.6),
                                "eulerAngles": [0, 0, 90], "usePhysicsStep": True},
                               {"type": "ArmorDestructor", "cooldown": 1}])]
        return [box("Propeller %d" % n, (0, 6.3, z), (5.0, 0.35, 0.35), "red.json",
                    extra=[{"type": "Rotate", "speed": rng.uniform(0.8, 1.6),
                            "eulerAngles": [0, 90, 0], "usePhysicsStep": True},
                           {"type": "ArmorDestructor", "cooldown": 1}])]
    if kind == "bobbing":
        # A spiked ball bobbing low in the middle, or over the whole height at one side.
        if rng.random() < 0.5:
            base, offset, x = 1.0, 0.5, side * rng.uniform(0.0, 1.0)
        else:
            base, offset, x = 2.8, 1.8, side * 3.3
        return [{"name": "Bobbing Post %d" % n, "position": rounded((x, 0, z)), "children": [
            box("Bobbing Ball %d" % n, (0, base, 0), (1, 1, 1), "yellow.json",
                extra=[{"type": "UpDownMotion", "motionSpeed": rng.uniform(1.0, 2.0),
                        "motionOffset": offset, "dir": 1},
                       {"type": "ArmorDestructor", "cooldown": 1}])]}]
    if kind == "gate_under":
        # A block across the track at the cruising height: under it low, or over it high (where
        # the thrust is weak).
        return [gate_under("Low Gate %d" % n, z, rng)]
    if kind == "gate_over":
        return [gate_over("High Gate %d" % n, z, rng)]
    if kind == "gate_pair":
        # Under the first, over the second: a climb of some three metres in a second of flight.
        return [gate_under("Low Gate %d" % n, z - 5, rng),
                gate_over("High Gate %d" % n, z + rng.uniform(4.0, 5.0), rng)]
    if kind == "mover":
        return [template("Moving Block %d" % n, "moving_block.json", (0, 0, z))]
    raise ValueError("unknown kind of stretch: " + kind)


PAIR_CLEARANCE = 8.0  # extra metres before and after a gate pair, which spans ten itself


def spaced(zs, kinds, length):
    """The stretches' positions with room around each gate pair, fitted between the first
    stretch and the clear run to the finish."""
    gaps = [b - a for a, b in zip(zs, zs[1:])]
    for i in range(len(gaps)):
        if kinds[i] == "gate_pair" or kinds[i + 1] == "gate_pair":
            gaps[i] += PAIR_CLEARANCE
    room = (length - LAST_CLEAR) - FIRST_STRETCH
    fit = min(1.0, room / sum(gaps)) if gaps else 1.0
    out = [FIRST_STRETCH]
    for gap in gaps:
        out.append(out[-1] + gap * fit)
    return out


def level(index, spec):
    rng = random.Random(spec["seed"])
    length = spec["length"]
    mix = spec["mix"]
    for kind in mix:
        if kind not in KINDS:
            raise ValueError("level %d: unknown kind %s" % (index + 1, kind))
    # Each required kind once, shuffled in among the ones drawn by weight; the first stretch is
    # always gems, a gentle start.
    zs = []
    z = FIRST_STRETCH
    while z < length - LAST_CLEAR:
        zs.append(z)
        z += rng.uniform(*spec["gap"])
    names, weights = zip(*sorted(mix.items()))
    kinds = []
    for choices in REQUIRED:
        weighted = [k for k in choices if k in mix]
        kinds.append(rng.choice(weighted or list(choices)))
    kinds += spec.get("gates", [])
    while len(kinds) < len(zs) - 1:
        kinds.append(rng.choices(names, weights)[0])
    if len(kinds) > len(zs) - 1:
        raise ValueError("level %d is too short for one stretch of each kind" % (index + 1))
    rng.shuffle(kinds)
    kinds.insert(0, "gems")
    zs = spaced(zs, kinds, length)

    track_len = length + RUN_UP + RUN_OUT
    track_z = (length + RUN_OUT - RUN_UP) / 2
    children = [
        box("Track", (0, -0.5, track_z), (TRACK_WIDTH, 1, track_len), "ground.json"),
        box("Left Rail", (-(TRACK_WIDTH / 2 + 0.25), 0.4, track_z), (0.5, 0.8, track_len),
            "blue.json"),
        box("Right Rail", (TRACK_WIDTH / 2 + 0.25, 0.4, track_z), (0.5, 0.8, track_len),
            "blue.json"),
    ]
    for n, (kind, z) in enumerate(zip(kinds, zs), start=1):
        children += stretch(kind, z, rng, n)
    counts = {k: kinds.count(k) for k in KINDS}
    comment = ("Level %d, %s: %d m from the start line to the finish; %s. Made by "
               "tools/make_levels.py." % (index + 1, spec["name"], length,
                                         ", ".join("%d %s" % (counts[k], k) for k in KINDS)))
    data = {"type": "LevelLayout", "finishZ": length, "botSkills": bot_skills(index, len(LEVELS))}
    return {"comment": comment,
            "object": {"name": "Level %d Layout" % (index + 1), "components": [data],
                       "children": children}}


def main(argv):
    """Writes the layouts; with --check only compares them with the files (exit 1 when stale)."""
    check = "--check" in argv[1:]
    stale = []
    for i, spec in enumerate(LEVELS):
        path = os.path.join(OUT, "level_%d.json" % (i + 1))
        text = json.dumps(level(i, spec), indent=1) + "\n"
        if check:
            try:
                with open(path) as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
            continue
        with open(path, "w") as f:
            f.write(text)
        print("wrote", os.path.relpath(path))
    for path in stale:
        print("%s differs from what tools/make_levels.py makes; run it" % os.path.relpath(path))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
