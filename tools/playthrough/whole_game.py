#!/usr/bin/env python3
"""Writes tests/game/stations/whole_game.input: the whole game with the pointer alone, from launch
to the decorated cake and home again, made of each station's own play-through input.

Each station's input counts from its scene's start; this runs the game headless once per scene
(--screen 540x960 --dpi 160, the screen the input is made for) to find where that start falls in
the whole run, and shifts the station's lines there. Run it again when a play-through changes:

    tools/playthrough/whole_game.py build/dulcino
"""
import os, re, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STATIONS = os.path.join(ROOT, "tests/game/stations")
OUT = os.path.join(STATIONS, "whole_game.input")
FLAGS = ["--headless", "--trace", "--screen", "540x960", "--dpi", "160"]
# The test interstitial's close button on that screen: 16 dp from the top right corner, 48 dp.
AD_CLOSE = (500, 920)


def tap(t, target):
    return [f"{t:.4f} down {target}", f"{t + 0.1:.4f} up {target}"]


def close_ad(t):
    x, y = AD_CLOSE
    return [f"{t:.4f} down {x} {y}", f"{t + 0.1:.4f} up {x} {y}"]


def station(name):
    lines = []
    for raw in open(os.path.join(STATIONS, name + "_playthrough.input")):
        raw = raw.strip()
        if raw and not raw.startswith("#"):
            lines.append(raw)
    return lines


def shifted(lines, start):
    out = []
    for l in lines:
        t, rest = l.split(" ", 1)
        out.append(f"{float(t) + start:.4f} {rest}")
    return out


FINAL = (tap(2.5, "@NoButton")          # the rate dialog opens at 2 s
         + tap(3.5, "@CameraButton")    # the picture, the preview
         + tap(6.0, "@CrossButton")
         + tap(7.0, "@HomeButton")
         + tap(8.0, "@YesButton"))      # home, through the loading scene and an interstitial

PLAN = [
    ("MainMenuScene", tap(1.2, "@PlayButton")),
    ("CakeMakingScene", station("cake_making")),
    ("MixingScene", station("mixing")),
    ("PouringScene", station("pouring")),
    ("BakingScene", station("baking")),
    ("DecorationScene", station("decoration")),
    ("FinalScene", FINAL),
    ("MainMenuScene", ["3.0000 move 270 300"]),  # the rate dialog asks at 2 s
]


def run_trace(binary, lines, data):
    """The run's scene starts after the splash and the times interstitials came up."""
    # A move with no finger down, a minute past the last line, keeps the run going to the next scene.
    last = max([float(l.split(" ", 1)[0]) for l in lines if not l.startswith("#")] + [0])
    with open(os.path.join(data, "in.input"), "w") as f:
        f.write("\n".join(lines + [f"{last + 60:.4f} move 270 300"]) + "\n")
    run = subprocess.run([binary, *FLAGS, "--data-dir", os.path.join(data, "d"), "--set",
                          "snapshotFolder=" + os.path.join(data, "pictures"), "--input",
                          os.path.join(data, "in.input")], capture_output=True, text=True, timeout=900)
    starts, ads = [], []
    for l in run.stdout.splitlines():
        m = re.match(r"t=([0-9.]+) (.*)$", l)
        if not m:
            continue
        t, what = float(m.group(1)), m.group(2)
        if what.startswith("ad showing interstitial"):
            ads.append(t)
        s = re.match(r"scene (\S+)$", what)
        if s and s.group(1) not in ("LoadingScene", "SplashScene"):
            starts.append((s.group(1), t))
    return starts, ads


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/dulcino")
    lines, closed = [], 0
    with tempfile.TemporaryDirectory() as data:
        i = 0
        while i < len(PLAN):
            scene, steps = PLAN[i]
            starts, ads = run_trace(binary, lines, data)
            # An interstitial the loading scene showed on the way: its cross, half a second after.
            if len(ads) > closed and (len(starts) <= i or ads[closed] < starts[i][1]):
                lines.append(f"# an interstitial at {ads[closed]:.3f} s: its cross")
                lines += shifted(close_ad(0.5), ads[closed])
                closed += 1
                continue
            if len(starts) <= i or starts[i][0] != scene:
                sys.exit(f"expected {scene} as scene {i + 1} after the splash, the run reached {starts}")
            start = starts[i][1]
            lines.append(f"# {scene} starts at {start:.3f} s")
            lines += shifted(steps, start)
            i += 1
    with open(OUT, "w") as f:
        f.write("# The whole game with the pointer alone: splash, main menu, Play, every station in order,\n"
                "# the decoration, the final scene (the rate dialog, a snapshot, its cross) and home\n"
                "# through the dialog to the main menu. Watch it in a window:\n"
                "#   build/dulcino --input tests/game/stations/whole_game.input --screen 540x960 --dpi 160\n"
                "# (the lines that close the test interstitials are screen pixels on that screen).\n"
                "# Made by tools/playthrough/whole_game.py from each station's play-through.\n")
        f.write("\n".join(l for l in lines) + "\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
