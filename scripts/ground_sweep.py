#!/usr/bin/env python3
"""Drives levels off their roads at speed, by the arrow keys, and checks that the vehicle never
sinks under the ground or leaves the map: build/bin/groundsweep on each level, in parallel.

  scripts/ground_sweep.py                 levels 1-10 with vehicle 1
  scripts/ground_sweep.py --levels 1,5    those levels
  scripts/ground_sweep.py --vehicle 8     another vehicle

Prints each level's summary line (every trial's line with --verbose); exit 1 when any trial sank
under the ground or left the map."""
import argparse
import concurrent.futures
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, "build", "bin", "groundsweep")


def run(level, vehicle):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([TOOL, str(level), str(vehicle), os.path.join(ROOT, "assets")], capture_output=True,
                          text=True, env=env, timeout=3600)
    return done.returncode, done.stdout, done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--levels", default=",".join(str(n) for n in range(1, 11)))
    parser.add_argument("--vehicle", type=int, default=1)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    levels = [int(n) for n in args.levels.split(",")]
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, min(6, os.cpu_count() or 1))) as pool:
        for level, (code, out, err) in zip(levels, pool.map(lambda n: run(n, args.vehicle), levels)):
            lines = out.strip().splitlines()
            for line in lines if args.verbose else [line for line in lines if "UNDER" in line or "OFF" in line]:
                print(line)
            print(lines[-1] if lines else f"level {level}: no report (exit {code}) {err.strip()[-300:]}")
            failed = failed or code != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
