#!/usr/bin/env python3
"""The proof that every level can be won: the autopilot drives every level with vehicle 1 and
every vehicle on levels 1, 10 and 25, headless, and the results go to docs/levels.md.

  scripts/level_sweep.py                 the full sweep; writes docs/levels.md, fails (exit 1)
                                         when a run does not finish or a margin is off 10%..60%
  scripts/level_sweep.py --levels 1,2    only these levels with vehicle 1 (no docs written)
  scripts/level_sweep.py --calibrate     first drive every level with a generous limit, then set
                                         each design's timeLimit from the autopilot's time (a margin
                                         of 50% at level 1 shrinking to 15% at level 25) and its
                                         parTimes (see par_times), rebuild the levels and the Game
                                         and Menu scenes, and run the full sweep

Runs build/bin/offroad (build it first; --game names another) with a data folder of its own per
run."""
import argparse
import concurrent.futures
import json
import math
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "bin", "offroad")
LEVELTOOL = os.path.join(ROOT, "build", "bin", "leveltool")
DESIGNS = os.path.join(ROOT, "content", "levels")
LEVELS, VEHICLES = 25, 10
EVERY_VEHICLE_ON = (1, 10, 25)
REPORT = re.compile(r"autopilot: level (\d+), vehicle (\d+), (complete|game over)[^0-9]*([0-9.]+) s")


def design_path(n):
    return os.path.join(DESIGNS, f"Level{n:02d}.json")


def design(n):
    with open(design_path(n), encoding="utf-8") as f:
        return json.load(f)


def target_margin(n):
    """The margin a level's limit gives over the autopilot's time: 50% at level 1 to 15% at 25."""
    return 0.50 - 0.35 * (n - 1) / (LEVELS - 1)


def par_times(autopilot, limit):
    """The best times that earn three and two stars: three at the autopilot's time (rounded up to
    the second), two within a third more, but never past three quarters of the way from there to
    the limit, so that on the tight late levels two stars still ask for more than a finish."""
    three = math.ceil(autopilot)
    two = min(math.ceil(autopilot * 4 / 3), three + (int(limit) - three) * 3 // 4)
    return [three, max(three, two)]


def drive(level, vehicle, seconds):
    """One autopilot run: (outcome, game seconds) from the game's own report line."""
    with tempfile.TemporaryDirectory(prefix="offroad-sweep-") as data:
        db = sqlite3.connect(os.path.join(data, "player.db"))
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
        db.executemany("INSERT INTO prefs VALUES (?, 0, ?)", [("Level", level), ("vehicles", vehicle)])
        db.commit()
        db.close()
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([GAME, "--headless", "--scene", "Game", "--autopilot", "--data-dir", data,
                              "--seconds", str(seconds)], capture_output=True, text=True, env=env, timeout=900)
    for line in (run.stdout + run.stderr).splitlines():
        m = REPORT.search(line)
        if m:
            return m.group(3), float(m.group(4))
    return "no report (exit %d): %s" % (run.returncode, (run.stdout + run.stderr).strip().splitlines()[-1:]), None


def sweep(pairs, seconds_for):
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(8, os.cpu_count() or 1))) as pool:
        futures = {pool.submit(drive, l, v, seconds_for(l)): (l, v) for l, v in pairs}
        for f in concurrent.futures.as_completed(futures):
            results[futures[f]] = f.result()
            l, v = futures[f]
            print(f"level {l:2d} vehicle {v:2d}: {results[(l, v)][0]} {results[(l, v)][1]}", flush=True)
    return results


def rebuild():
    designs = [design_path(n) for n in range(1, LEVELS + 1)]
    subprocess.run([LEVELTOOL, "build"] + designs, check=True, cwd=ROOT, stdout=subprocess.DEVNULL)
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "make_game_scene.py")], check=True, cwd=ROOT)
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "make_menu_scene.py")], check=True, cwd=ROOT)


def set_limits(limits, pars=None):
    for n, seconds in limits.items():
        d = design(n)
        d["timeLimit"] = seconds
        if pars and n in pars:
            d["parTimes"] = pars[n]
        with open(design_path(n), "w", encoding="utf-8") as f:
            json.dump(d, f, indent=1)
            f.write("\n")


def route_length(n):
    out = subprocess.run([LEVELTOOL, "info", design_path(n)], capture_output=True, text=True, check=True).stdout
    return float(re.search(r", (\d+) m,", out).group(1))


def clock(seconds):
    s = int(round(seconds))
    return f"{s // 60}:{s % 60:02d}"


def hard_ground():
    """Each level's stretches of other ground on its road, from the level tool: {n: "mud 120-140 m, ..."}."""
    out = subprocess.run([LEVELTOOL, "surfaces"] + [design_path(n) for n in range(1, LEVELS + 1)],
                         check=True, cwd=ROOT, capture_output=True, text=True).stdout
    found = {}
    for line in out.splitlines():
        m = re.match(r"Level(\d+): (.*)", line)
        if m:
            found[int(m.group(1))] = m.group(2)
    return found


def write_docs(results):
    lines = ["# The levels and the proof that each can be won", "",
             "Made by `scripts/level_sweep.py` (the autopilot drives each level headless with vehicle 1;",
             "margin = limit / autopilot time - 1; a best time in any vehicle within the 3-star par earns",
             "three stars, within the 2-star par two, and any finish one, set by `--calibrate` from the",
             "autopilot's time: see `par_times`). Maps: `build/bin/leveltool map content/levels/*.json",
             "--out-dir docs/levels` (spawn arrow green, checkpoints numbered, finish chequered, failure zones",
             "red, removal zones violet, pickups yellow).", "",
             "Hard ground: the road's stretches of other ground, in metres along the route (`build/bin/leveltool",
             "surfaces content/levels/*.json`): mud by the fords and in bog patches, ice on snowy bends, sand",
             "drifts in the desert; in the mountains and canyons loose scree on every third steep climb, gravel",
             "on every other sharp bend and, in the canyons, slabs of bare rock. Off the road each theme has its",
             "own ground (sand in the desert and the canyon, grass with mud patches in the forest and the bog,",
             "snow with icy patches on snow levels, grass with snow patches on the mountains), and the verges",
             "are sand, grass, mud or snow by theme.", "",
             "| level | name | theme | route | limit | autopilot, vehicle 1 | margin | 3 stars | 2 stars | hard ground | map |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    ground = hard_ground()
    failures = []
    margins = {}
    for n in range(1, LEVELS + 1):
        d = design(n)
        outcome, t = results[(n, 1)]
        if outcome == "complete":
            margins[n] = d["timeLimit"] / t - 1
            margin = f"{margins[n] * 100:.0f}%"
            if not 0.10 <= margins[n] <= 0.60:
                failures.append(f"level {n}: margin {margin} outside 10%..60%")
        else:
            margin = "-"
            failures.append(f"level {n}: vehicle 1 {outcome}")
        three, two = (clock(p) for p in d["parTimes"]) if "parTimes" in d else ("-", "-")
        lines.append(f"| {n} | {d['name']} | {d['theme']} | {route_length(n):.0f} m | {clock(d['timeLimit'])} | "
                     f"{'%.1f s' % t if t else outcome} | {margin} | {three} | {two} | {ground.get(n, '-')} | "
                     f"[map](levels/Level{n:02d}.png) |")
    if len(margins) == LEVELS:
        early = sum(margins[n] for n in range(1, 6)) / 5
        late = sum(margins[n] for n in range(21, 26)) / 5
        lines += ["", f"Average margin, levels 1-5: {early * 100:.0f}%; levels 21-25: {late * 100:.0f}%."]
        if late >= early:
            failures.append("levels 21-25 are not tighter on average than levels 1-5")
    lines += ["", "## Every vehicle on levels 1, 10 and 25", "",
              "| vehicle | " + " | ".join(f"level {n} (limit {clock(design(n)['timeLimit'])})" for n in EVERY_VEHICLE_ON) + " |",
              "|---|" + "---|" * len(EVERY_VEHICLE_ON)]
    for v in range(1, VEHICLES + 1):
        cells = []
        for n in EVERY_VEHICLE_ON:
            outcome, t = results[(n, v)]
            cells.append(f"{t:.1f} s" if outcome == "complete" else outcome)
            if outcome != "complete":
                failures.append(f"level {n}: vehicle {v} {outcome}")
        lines.append(f"| {v} | " + " | ".join(cells) + " |")
    lines += ["", "![Level 1](levels/Level01.png) ![Level 10](levels/Level10.png) ![Level 25](levels/Level25.png)", ""]
    with open(os.path.join(ROOT, "docs", "levels.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--levels", help="comma-separated levels to drive with vehicle 1 only")
    parser.add_argument("--calibrate", action="store_true")
    parser.add_argument("--game", help="the game program (default build/bin/offroad)")
    args = parser.parse_args()
    if args.game:
        global GAME
        GAME = args.game
    limit = lambda n: design(n)["timeLimit"] + 5
    if args.levels:
        pairs = [(int(n), 1) for n in args.levels.split(",")]
        results = sweep(pairs, limit)
        bad = [p for p, (o, t) in results.items() if o != "complete" or t > design(p[0])["timeLimit"]]
        for level, _ in bad:
            print(f"level {level}: the autopilot did not finish within the limit", file=sys.stderr)
        return 1 if bad else 0
    if args.calibrate:
        originals = {n: design(n)["timeLimit"] for n in range(1, LEVELS + 1)}
        set_limits({n: 3599 for n in range(1, LEVELS + 1)})
        rebuild()
        free = sweep([(n, 1) for n in range(1, LEVELS + 1)], lambda n: 1200)
        limits = {}
        for n in range(1, LEVELS + 1):
            outcome, t = free[(n, 1)]
            limits[n] = math.ceil(t * (1 + target_margin(n))) if outcome == "complete" else originals[n]
        set_limits(limits)
        rebuild()
        timed = sweep([(n, 1) for n in range(1, LEVELS + 1)], limit)
        set_limits(limits, {n: par_times(t, limits[n]) for n, (outcome, t) in
                            ((n, timed[(n, 1)]) for n in range(1, LEVELS + 1)) if outcome == "complete"})
        rebuild()
    pairs = [(n, 1) for n in range(1, LEVELS + 1)] + [(n, v) for n in EVERY_VEHICLE_ON for v in range(2, VEHICLES + 1)]
    failures = write_docs(sweep(pairs, limit))
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
