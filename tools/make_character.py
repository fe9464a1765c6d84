#!/usr/bin/env python3
"""Dresses the ragdoll's bones as a little figure made of primitive shapes.

Reads assets/templates/ragdoll.json (the one source of the bones), keeps every bone (bodies,
colliders, joints, tags, ids) and the jetpack's flames exactly as they are, replaces everything
else on the bones with the figure, and writes:
  templates/ragdoll.json         the figure in skin 0's colours, plain shapes only (the engine's
                                 tests and samples load it without the game)
  templates/ragdoll_skins.json   the player's figure: on each bone the parts every skin shares and
                                 a "<Bone>.Skin" object with SkinSetup whose nine children are the
                                 bone's looks in the nine skins (ids "<bone>Skin<i>"; skin 0 on,
                                 the others off until SkinSetup shows the selected one); the
                                 spine's looks carry the skin's trail behind the jetpack
  templates/bot_ragdoll.json     the same bones dressed as a robot in the bots' colours
  templates/ghost.json           the best run's ghost: the bones' tree (same ids) with no bodies,
                                 colliders, joints, tags or flames, dressed in the see-through
                                 ghost materials, so that it touches nothing and is no racer
The player's and the bots' figures also carry an idle Animator on their root (off until a
RagdollSetup turns it on) that stands them up and breathes while they wait for the race.
Colours come from tools/make_materials.py (run it first when they change).
Run from the repository: python3 tools/make_character.py
"""
import copy
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_materials import SKINS  # noqa: E402

TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
BONE_NAMES = {"hip": "Hip", "spine": "Spine", "head": "Head", "upperArmL": "UpperArm.L",
              "foreArmL": "ForeArm.L", "upperArmR": "UpperArm.R", "foreArmR": "ForeArm.R",
              "upperLegL": "UpperLeg.L", "lowerLegL": "LowerLeg.L", "upperLegR": "UpperLeg.R",
              "lowerLegR": "LowerLeg.R"}
ALONG_X = [0, 0, 90]  # a capsule or cylinder lying along x


def mesh(name, shape, material, position, scale, rotation=None):
    obj = {"name": name, "position": position, "scale": scale,
           "components": [{"type": "MeshRenderer", "mesh": shape,
                           "material": "mat:materials/skin_%s.json" % material}]}
    if rotation:
        obj["rotation"] = rotation
    return obj


def side(bone):
    """-1 for a left bone (its limb runs along -x), 1 for a right one, 0 in the middle."""
    return -1 if bone.endswith("L") else 1 if bone.endswith("R") else 0


def shared_parts(bone, robot):
    """The parts of a bone that look the same in every skin."""
    s = side(bone)
    if bone == "head" and not robot:
        return [mesh("Face", "Sphere", "face", [0, 0.12, 0], [0.24, 0.24, 0.24]),
                mesh("Eye.L", "Sphere", "eye", [-0.045, 0.135, 0.108], [0.045, 0.06, 0.03]),
                mesh("Eye.R", "Sphere", "eye", [0.045, 0.135, 0.108], [0.045, 0.06, 0.03])]
    if bone == "spine":
        parts = []
        for x, tag in ((-0.075, "L"), (0.075, "R")):
            parts.append(mesh("Jetpack.Tank." + tag, "Cylinder", "jetpack", [x, 0.27, -0.2],
                              [0.13, 0.15, 0.13]))
            parts.append(mesh("Jetpack.Nozzle." + tag, "Cylinder", "nozzle", [x, 0.09, -0.2],
                              [0.085, 0.04, 0.085]))
        parts.append(mesh("Jetpack.Strap", "Box", "nozzle", [0, 0.36, -0.12], [0.22, 0.05, 0.06]))
        return parts
    if bone.startswith("foreArm"):
        return [mesh("Hand", "Sphere", "face" if not robot else "jetpack", [s * 0.31, 0, 0],
                     [0.1, 0.1, 0.1])]
    if bone.startswith("lowerLeg"):
        return [mesh("Boot", "Box", "boot", [0, -0.45, 0.04], [0.13, 0.08, 0.22])]
    return []


def looks(bone, suit, trim, robot):
    """The parts of a bone in one skin's colours."""
    s = side(bone)
    if bone == "hip":
        return [mesh("Shorts", "Capsule", trim, [0, -0.01, 0], [0.19, 0.15, 0.22], ALONG_X)]
    if bone == "spine":
        return [mesh("Torso", "Capsule", suit, [0, 0.2, 0], [0.3, 0.25, 0.25]),
                mesh("Stripe", "Box", trim, [0, 0.24, 0.125], [0.07, 0.28, 0.03]),
                mesh("Jetpack.Band", "Box", trim, [0, 0.3, -0.2], [0.3, 0.05, 0.14])]
    if bone == "head" and robot:
        return [mesh("Helm", "Box", suit, [0, 0.12, 0], [0.22, 0.21, 0.21]),
                mesh("Visor", "Box", trim, [0, 0.14, 0.1], [0.18, 0.06, 0.03]),
                mesh("Antenna", "Cylinder", "nozzle", [0, 0.26, 0], [0.02, 0.04, 0.02]),
                mesh("Antenna.Tip", "Sphere", trim, [0, 0.31, 0], [0.05, 0.05, 0.05])]
    if bone == "head":
        return [mesh("Cap", "Sphere", suit, [0, 0.17, -0.01], [0.255, 0.18, 0.255]),
                mesh("Cap.Brim", "Box", trim, [0, 0.18, 0.115], [0.18, 0.025, 0.07])]
    if bone.startswith("upperArm"):
        return [mesh("Sleeve", "Capsule", suit, [s * 0.15, 0, 0], [0.12, 0.16, 0.12], ALONG_X)]
    if bone.startswith("foreArm"):
        return [mesh("Forearm", "Capsule", suit, [s * 0.14, 0, 0], [0.095, 0.14, 0.095], ALONG_X),
                mesh("Cuff", "Cylinder", trim, [s * 0.25, 0, 0], [0.11, 0.025, 0.11], ALONG_X)]
    if bone.startswith("upperLeg"):
        return [mesh("Thigh", "Capsule", suit, [0, -0.22, 0], [0.16, 0.23, 0.16])]
    if bone.startswith("lowerLeg"):
        return [mesh("Shin", "Capsule", suit, [0, -0.21, 0], [0.13, 0.21, 0.13]),
                mesh("Knee", "Sphere", trim, [0, -0.02, 0.02], [0.12, 0.1, 0.12])]
    raise ValueError("no look for the bone " + bone)


def trail(color):
    start = [round(c, 3) for c in color] + [0.9]
    end = [round(c, 3) for c in color] + [0]
    return {"name": "Trail", "position": [0, 0.05, -0.2],
            "components": [{"type": "TrailRenderer", "time": 0.45, "startWidth": 0.22,
                            "endWidth": 0.02, "startColor": start, "endColor": end,
                            "minVertexDistance": 0.1}]}


def skin_variants(bone):
    name = BONE_NAMES[bone]
    variants = []
    for i, (skin, _, _, trail_color) in enumerate(SKINS):
        variant = {"id": "%sSkin%d" % (bone, i), "name": "%s.Skin.%d %s" % (name, i, skin),
                   "children": looks(bone, "%d_suit" % i, "%d_trim" % i, False)}
        if bone == "spine":
            variant["children"].append(trail(trail_color))
        if i != 0:
            variant["active"] = False
        variants.append(variant)
    return {"name": name + ".Skin", "components": [{"type": "SkinSetup"}], "children": variants}


LOOK_TYPES = {"MeshRenderer", "SkinSetup", "TrailRenderer"}


def is_look(obj):
    """Only shapes, skins and trails (an earlier dressing, or plain meshes): replaced. Anything
    else (a bone, a flame, armor or a breaker that an instance's ids or colliders reach) is kept."""
    kinds = {c.get("type") for c in obj.get("components", [])}
    own_id = obj.get("id")
    if not kinds <= LOOK_TYPES or (own_id and not re.fullmatch(r"[A-Za-z]+Skin[0-9]", own_id)):
        return False
    return all(is_look(child) for child in obj.get("children", []))


def dress(obj, style):
    """Dresses the bones under obj: "plain" in skin 0's colours, "skins" with the nine looks that
    SkinSetup switches, "robot" as a bot."""
    bone = obj.get("id")
    kept = [c for c in obj.get("children", []) if not is_look(c)]
    for child in kept:
        dress(child, style)
    if bone not in BONE_NAMES:
        obj["children"] = kept
        return
    robot = style == "robot"
    if robot:
        dressed = looks(bone, "bot_suit", "bot_trim", True)
    elif style == "skins":
        dressed = [skin_variants(bone)]
    else:
        dressed = looks(bone, "0_suit", "0_trim", False)
    obj["children"] = shared_parts(bone, robot) + dressed + kept


GHOST_TRIM = "mat:materials/skin_ghost_trim.json"


def ghost(obj):
    """The bones under obj with nothing but their names, ids and poses, dressed in the ghost's
    see-through suit; everything else (bodies, colliders, joints, tags, flames) is left out."""
    bone = obj.get("id")
    parts = []
    if bone in BONE_NAMES:
        parts = shared_parts(bone, False)
        for part in parts:
            part["components"][0]["material"] = GHOST_TRIM
        parts += looks(bone, "ghost_suit", "ghost_trim", False)
    out = {k: obj[k] for k in ("id", "name", "position", "rotation") if k in obj}
    out["children"] = parts + [ghost(c) for c in obj.get("children", []) if c.get("id") in BONE_NAMES]
    return out


# The standing pose before the race: arms lowered from the bones' spread rest pose, elbows a
# little bent. The joints take their frames from the pose the bones are in when the physics
# first builds them, which is the rest pose (the idle's stand-up clip starts there), so the
# ragdoll's joint limits stay those of the rest pose.
ARM_DOWN = 66.0
ELBOW_BEND = 14.0
IDLE_SECONDS = 2.4
IDLE_KEYS = 8  # keys per idle loop; the motion between them is a straight line


def idle_animator():
    """An Animator, off until RagdollSetup turns it on, that stands the figure up from its rest
    pose ("Stand", 0.4 s) and then loops a gentle breathing idle ("Idle"): the hip bobs, the
    spine leans and straightens, the head nods against it and the arms sway."""
    spine = "Hip/Spine"
    arm_l, arm_r = spine + "/UpperArm.L", spine + "/UpperArm.R"
    # path, property, standing value, idle swing at the loop's middle
    moves = [("Hip", "position", [0, 1.0, 0], [0, -0.012, 0]),
             (spine, "rotation", [0, 0, 0], [3.0, 0, 0]),
             (spine + "/Head", "rotation", [0, 0, 0], [-4.0, 0, 0]),
             (arm_l, "rotation", [0, 0, ARM_DOWN], [0, 0, -5.0]),
             (arm_r, "rotation", [0, 0, -ARM_DOWN], [0, 0, 5.0]),
             (arm_l + "/ForeArm.L", "rotation", [0, ELBOW_BEND, 0], [0, 4.0, 0]),
             (arm_r + "/ForeArm.R", "rotation", [0, -ELBOW_BEND, 0], [0, -4.0, 0])]
    rest = {"position": [0, 1.0, 0], "rotation": [0, 0, 0]}

    def key(time, value):
        return {"time": round(time, 4), "value": [round(v, 4) + 0.0 for v in value]}

    stand = [{"path": path, "property": prop,
              "keys": [key(0, rest[prop]), key(0.4, value)]}
             for path, prop, value, _ in moves]
    idle = []
    for path, prop, value, swing in moves:
        keys = []
        for i in range(IDLE_KEYS + 1):
            t = IDLE_SECONDS * i / IDLE_KEYS
            share = (1 - math.cos(2 * math.pi * i / IDLE_KEYS)) / 2  # 0 at the ends, 1 midway
            keys.append(key(t, [v + d * share for v, d in zip(value, swing)]))
        idle.append({"path": path, "property": prop, "keys": keys})
    return {"type": "Animator", "enabled": False, "defaultClip": "Stand",
            "clips": [{"name": "Stand", "tracks": stand, "next": "Idle"},
                      {"name": "Idle", "tracks": idle, "loop": True}]}


def write(path, data):
    text = json.dumps(data, indent=1)
    # Lists of numbers on one line each, as the hand-written scene files have them.
    text = re.sub(r"\[\s*(-?[0-9.e]+(?:,\s*-?[0-9.e]+)*)\s*\]",
                  lambda m: "[" + re.sub(r",\s*", ", ", m.group(1)) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


BONES = ("A human ragdoll about 1.7 units tall, standing on its origin and facing +z: eleven bones "
         "with capsules (a sphere for the head), ball joints for the spine, neck, shoulders and "
         "hips and hinges for the elbows and knees. The hip is tagged Hip and the mid-spine Spine; "
         "every bone is on the player's layer unless the instance gives another. ")
JETPACK = ("The spine carries the jetpack (tanks, nozzles and two flames, flameL and flameR, that "
           "only play when started).")
SKINNED = ("Each bone carries the parts every skin shares and a <Bone>.Skin object whose SkinSetup "
           "shows one of its nine looks (ids <bone>Skin0 to <bone>Skin8, the shop's skins in their "
           "order; skin 0 shows until a SkinManager says otherwise; the spine's looks leave the "
           "skin's trail). ")


IDLE = ("The root's Animator, off until a RagdollSetup turns it on, stands the figure up from "
        "the rest pose and loops a breathing idle while the bones are kinematic. ")


def dressed(source, style, comment, idle=False):
    data = copy.deepcopy(source)
    dress(data["object"], style)
    if idle:
        data["object"]["components"] = [idle_animator()]
    data["comment"] = comment
    return data


def main():
    path = os.path.join(TEMPLATES, "ragdoll.json")
    with open(path) as f:
        source = json.load(f)
    write(path, dressed(source, "plain", BONES + "Dressed by tools/make_character.py as a little "
                        "figure in the first skin's colours, with no game components, so that the "
                        "engine's own tests and samples load it. " + JETPACK))
    write(os.path.join(TEMPLATES, "ragdoll_skins.json"),
          dressed(source, "skins", BONES + "The player's figure, made from ragdoll.json's bones "
                  "by tools/make_character.py. " + SKINNED + IDLE + JETPACK, idle=True))
    write(os.path.join(TEMPLATES, "bot_ragdoll.json"),
          dressed(source, "robot", "The bots' ragdoll: the bones, joints, colliders, ids and "
                  "flames of ragdoll.json, dressed by tools/make_character.py as a robot in the "
                  "bots' own colours (no skins). " + IDLE + JETPACK, idle=True))
    figure = ghost(source["object"])
    figure["name"] = "Ghost Figure"
    write(os.path.join(TEMPLATES, "ghost.json"),
          {"comment": "The best run's ghost, made from ragdoll.json's bones by "
                      "tools/make_character.py: the bones' tree with the same ids and poses but "
                      "no bodies, colliders, joints, tags or flames, dressed in the see-through "
                      "ghost materials. A BestRunGhost poses its bones.",
           "object": figure})


if __name__ == "__main__":
    main()
