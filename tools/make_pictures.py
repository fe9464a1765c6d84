#!/usr/bin/env python3
"""Makes the pictures of the game shown in the README: docs/<screen>_<W>x<H>.png.

Eight screens (the start menu, the shop, the level select, the race, the race beside the best
run's ghost, the cannon's aim, the win and the game over), each at 540x960 and at 540x1170, drawn
by the built program in a window under Xvfb on the virtual clock with a fixed seed, so that the
same program makes the same pictures.

- The start menu: the game left alone for a moment.
- The shop: tools/pictures/shop_<W>x<H>.replay presses the start menu's "Skins" button, on a
  save where a few skins are unlocked and one of them is worn (the others show their
  silhouettes).
- The level select: tools/pictures/levels_<W>x<H>.replay presses the start menu's "Levels"
  button, on a save where four levels are reached, three of them won with their best places and
  stars, and the fourth is the one to play.
- The ghost: the built-in player wins the first level once with another seed, which keeps its
  run; the picture is taken in the race that follows, the ghost of that run flying beside it.
- The race, the cannon's aim and the win: the built-in player plays the first level once,
  headless, and its presses are recorded to find the moments of the pictures; it then plays the
  same seeded run again in the window, cut short where each picture is taken (the race some
  seconds after the start tap, the aim just before the shot's tap, the win once the reward has
  counted up, before the next level). The run is played rather than its recording replayed: the
  player's look-ahead rays bring the physics up to date in the middle of a frame, which moves
  its bodies a little differently from a replay without them.
- The game over: tools/pictures/game_over.replay holds the jetpack on the sixth level until
  the hazards have knocked off all the ragdoll's armor, on saves that hold a better run of that
  level.

Each run's report is checked for the state the picture must show, so a recording that no longer
fits the scene stops the script with a message rather than giving a wrong picture. The program is
not built here: run make build first.
Run from the repository: python3 tools/make_pictures.py
"""
import argparse
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_file import read_png, write_png_rows  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
REPLAYS = os.path.join(ROOT, "tools", "pictures")
DOCS = os.path.join(ROOT, "docs")
SIZES = [(540, 960), (540, 1170)]
SEED = 1
FRAME_DT = "0.0166666667"
START_FRAME = 120          # the start menu once the character has settled on the track
SHOP_FRAME = 75            # the shop a little after its button was pressed
RACE_SECONDS = 14.5        # the race picture this long after the start tap: flying over a hazard
AIM_FRAMES_BEFORE_SHOT = 2
WIN_SECONDS = 3.4          # the win menu once its reward has counted into the balance
GAME_OVER_LEVEL = 5        # the level index game_over.replay is made for
GAME_OVER_SECONDS = 1.0
GAME_OVER_SAVE = {"BestProgress%d" % GAME_OVER_LEVEL: 71}  # a better run of that level before
GHOST_SEED = 2             # the seed of the run whose ghost flies in the ghost picture
GHOST_SECONDS = 9.0        # the ghost picture this long after the start tap
# What the saves hold for the shop's and the level select's pictures (stored settings).
SHOP_SAVE = {"Money": 45, "Skin2": 1, "Skin4": 1, "Skin5": 1, "CurrentSkin": 4}
LEVELS_SAVE = {"Money": 45, "ReachedLevel": 3, "Level": 3,
               "LevelBestPlace0": 1, "LevelBestStars0": 3, "LevelBestPlace1": 2,
               "LevelBestStars1": 2, "LevelBestPlace2": 3, "LevelBestStars2": 1}
RESULT_TAIL = 10           # frames the program runs on after a result under --until-result
LARGEST_PICTURE = 200 * 1024


class Game:
    """Runs the built program for one screen size, each run with saves of its own."""

    def __init__(self, program, width, height, scratch):
        self.program = program
        self.width = width
        self.height = height
        self.scratch = scratch
        self.runs = 0

    def run(self, args, window=False, save=None, data=None, seed=SEED):
        """The report of a run of the program with `args`, on saves of its own that hold the
        stored settings `save`, or in the saves folder `data` that another run left."""
        self.runs += 1
        if data is None:
            data = os.path.join(self.scratch, "run%d" % self.runs)
            os.mkdir(data)
        if save:
            store_settings(data, save)
        report = os.path.join(data, "report.json")
        command = [self.program, "--quiet", "--data-dir", data, "--seed", str(seed),
                   "--frame-dt", FRAME_DT, "--width", str(self.width), "--height", str(self.height),
                   "--report", report] + args
        if window:
            command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1280x24"] + command
        else:
            command.append("--headless")
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            raise SystemExit("the program failed (status %d): %s\n%s"
                             % (done.returncode, " ".join(command), done.stdout))
        with open(report) as f:
            return json.load(f)

    def screenshot(self, name, args, expect, save=None, data=None):
        """Draws the frame that `args` end on in a window; stops when the run's report does not
        show what `expect` (a check of the report) says it must."""
        shot = os.path.join(self.scratch, "%s.png" % name)
        report = self.run(args + ["--screenshot", shot], window=True, save=save, data=data)
        problem = expect(report)
        if problem:
            raise SystemExit("%s at %dx%d: %s" % (name, self.width, self.height, problem))
        return shot


def store_settings(data, values):
    """Writes integer settings into the saves folder's settings.db as the game keeps them."""
    db = sqlite3.connect(os.path.join(data, "settings.db"))
    with db:
        db.execute("CREATE TABLE IF NOT EXISTS settings("
                   "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
        db.executemany("INSERT OR REPLACE INTO settings VALUES (?, 0, ?)", sorted(values.items()))
    db.close()


def game_state(*states, **fields):
    """A check that the report's game section is in one of `states` with the given fields."""
    def check(report):
        game = report.get("game", {})
        if game.get("state") not in states:
            return "the game is in state %s, not %s" % (game.get("state"), " or ".join(states))
        for key, value in fields.items():
            if game.get(key) != value:
                return "the game's %s is %s, not %s" % (key, game.get(key), value)
        return None
    return check


def clicked(report):
    if report.get("ui", {}).get("clicks", 0) < 1:
        return "no button was pressed (does the replay still hit the button?)"
    return game_state("Start")(report)


def recorded_events(path):
    """The recording's events as (frame, line) pairs, in order."""
    events = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if words and words[0].isdigit():  # not a comment nor the developer switch's line
                events.append((int(words[0]), line))
    return events


def pictures_of_one_run(game):
    """The race, the aim and the win from one recorded run of the built-in player."""
    recording = os.path.join(game.scratch, "autoplay.replay")
    report = game.run(["--autoplay", "--until-result", "--record", recording])
    if report.get("game", {}).get("state") != "Win":
        raise SystemExit("the built-in player did not win the first level at %dx%d"
                         % (game.width, game.height))
    result_frame = report["run"]["frames"] - RESULT_TAIL
    presses = [frame for frame, line in recorded_events(recording)
               if " pointer-down " in line and frame <= result_frame]
    if len(presses) < 2:
        raise SystemExit("the recording of the built-in player holds no start tap and shot")
    start_tap, shot = presses[0], presses[-1]  # after the finish, the only press is the shot
    fps = 1.0 / float(FRAME_DT)
    return start_tap, [
        ("race", game.screenshot("race", ["--autoplay", "--max-frames",
                                          str(start_tap + int(RACE_SECONDS * fps))],
                                 game_state("Play", gameplayState="Game"))),
        ("cannon_aim", game.screenshot("cannon_aim", ["--autoplay", "--max-frames",
                                                      str(shot - AIM_FRAMES_BEFORE_SHOT)],
                                       game_state("Play", finished=True, multiplierWallHit=False))),
        ("win", game.screenshot("win", ["--autoplay", "--max-frames",
                                        str(result_frame + int(WIN_SECONDS * fps))],
                                game_state("Win", lastReward=report["game"]["lastReward"]))),
    ]


def ghost_picture(game, start_tap):
    """The race of the first level beside the ghost of an earlier win of it."""
    data = os.path.join(game.scratch, "ghost")
    os.mkdir(data)
    first = game.run(["--autoplay", "--until-result"], data=data, seed=GHOST_SEED)
    if not first.get("ghost", {}).get("saved"):
        raise SystemExit("the built-in player's win with seed %d kept no ghost at %dx%d"
                         % (GHOST_SEED, game.width, game.height))
    fps = 1.0 / float(FRAME_DT)

    def ghost_shown(report):
        if not report.get("ghost", {}).get("shown"):
            return "the ghost of the first run does not show"
        return game_state("Play", gameplayState="Game")(report)
    return game.screenshot("ghost", ["--autoplay", "--max-frames",
                                     str(start_tap + int(GHOST_SECONDS * fps))],
                           ghost_shown, data=data)


def game_over_picture(game):
    replay = os.path.join(REPLAYS, "game_over.replay")
    args = ["--replay", replay, "--level", str(GAME_OVER_LEVEL)]
    report = game.run(args + ["--until-result", "--max-frames", "3000"])
    if report.get("game", {}).get("state") != "GameOver":
        raise SystemExit("%s no longer ends in a game over at %dx%d"
                         % (os.path.relpath(replay, ROOT), game.width, game.height))
    result_frame = report["run"]["frames"] - RESULT_TAIL
    frame = result_frame + int(GAME_OVER_SECONDS / float(FRAME_DT))
    return game.screenshot("game_over", args + ["--max-frames", str(frame)], game_state("GameOver"),
                           save=GAME_OVER_SAVE)


def write_compact_png(source, target):
    """Writes the RGB picture of `source` to `target`, each row with the filter that packs it
    best, compressed hard; the game's own PNGs are quick to write rather than small."""
    width, height, rows = read_png(source)
    stride = width * 3
    raw = bytearray()
    previous = bytes(stride)
    for row in rows:
        line = bytes(c for p in row for c in p[:3])
        left = bytes(3) + line[:-3]
        upper_left = bytes(3) + previous[:-3]
        paeth = bytearray(stride)
        for x in range(stride):
            a, b, c = left[x], previous[x], upper_left[x]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else b if pb <= pc else c
            paeth[x] = (line[x] - predictor) & 255
        candidates = [
            (0, line),
            (1, bytes((x - y) & 255 for x, y in zip(line, left))),
            (2, bytes((x - y) & 255 for x, y in zip(line, previous))),
            (4, bytes(paeth)),
        ]
        # The usual heuristic: the filtered row whose bytes, read as signed, sum smallest.
        kind, body = min(candidates, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        raw.append(kind)
        raw.extend(body)
        previous = line

    write_png_rows(target, width, height, 3, raw)
    return os.path.getsize(target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "overheat"))
    parser.add_argument("--out", default=DOCS, help="folder of the pictures (default docs/)")
    args = parser.parse_args()
    if not os.path.isfile(args.program) or not os.access(args.program, os.X_OK):
        raise SystemExit("no game program at %s: build it first (make build)" % args.program)
    if not shutil.which("xvfb-run"):
        raise SystemExit("xvfb-run is missing: scripts/setup installs it")
    os.makedirs(args.out, exist_ok=True)
    too_large = []
    with tempfile.TemporaryDirectory() as scratch:
        for width, height in SIZES:
            folder = os.path.join(scratch, "%dx%d" % (width, height))
            os.mkdir(folder)
            game = Game(args.program, width, height, folder)
            shop = os.path.join(REPLAYS, "shop_%dx%d.replay" % (width, height))
            levels = os.path.join(REPLAYS, "levels_%dx%d.replay" % (width, height))
            shots = [
                ("start_menu", game.screenshot("start_menu", ["--max-frames", str(START_FRAME)],
                                               game_state("Start"))),
                ("shop", game.screenshot("shop", ["--replay", shop, "--max-frames",
                                                  str(SHOP_FRAME)], clicked, save=SHOP_SAVE)),
                ("level_select", game.screenshot("level_select", ["--replay", levels,
                                                                  "--max-frames", str(SHOP_FRAME)],
                                                 clicked, save=LEVELS_SAVE)),
            ]
            start_tap, race_shots = pictures_of_one_run(game)
            shots += race_shots
            shots.append(("ghost", ghost_picture(game, start_tap)))
            shots.append(("game_over", game_over_picture(game)))
            for name, shot in shots:
                target = os.path.join(args.out, "%s_%dx%d.png" % (name, width, height))
                size = write_compact_png(shot, target)
                print("wrote %s (%d KB)" % (os.path.relpath(target), size // 1024))
                if size > LARGEST_PICTURE:
                    too_large.append(target)
    if too_large:
        raise SystemExit("larger than %d KB: %s" % (LARGEST_PICTURE // 1024, ", ".join(too_large)))


if __name__ == "__main__":
    main()
