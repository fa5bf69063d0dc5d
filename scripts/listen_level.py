#!/usr/bin/env python3
"""Records what a level sounds like: the autopilot drives it headless in real time while SDL's
disk audio driver keeps the mixed output, which is written as a WAV; sox then prints each
second's loudness (RMS) and rough frequency, and with --spectrogram draws the whole run.

  scripts/listen_level.py 9 level09.wav                 level 9, vehicle 1, 20 s
  scripts/listen_level.py 9 out.wav --vehicle 8 --seconds 12 --spectrogram out.png

Needs build/bin/offroad and sox (scripts/setup.sh installs it). A silent second (RMS under
0.005) is marked, and the run fails (exit 1) when the whole recording is silent."""
import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "bin", "offroad")
SILENT = 0.005


def stat(wav, start, seconds):
    out = subprocess.run(["sox", wav, "-n", "trim", str(start), str(seconds), "stat"],
                         capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        name, _, value = line.partition(":")
        values[name.strip()] = value.strip()
    return float(values.get("RMS     amplitude", 0)), int(values.get("Rough   frequency", 0))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("level", type=int)
    ap.add_argument("wav")
    ap.add_argument("--vehicle", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--spectrogram")
    ap.add_argument("--game", default=GAME)
    args = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="offroad-listen-") as tmp:
        db = sqlite3.connect(os.path.join(tmp, "player.db"))
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
        db.executemany("INSERT INTO prefs VALUES (?, 0, ?)", [("Level", args.level), ("vehicles", args.vehicle)])
        db.commit()
        db.close()
        raw = os.path.join(tmp, "mix.raw")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
        run = subprocess.run([args.game, "--headless", "--scene", "Game", "--autopilot", "--real-time",
                              "--data-dir", tmp, "--seconds", str(args.seconds)],
                             capture_output=True, text=True, env=env)
        print(run.stdout.strip())
        if not os.path.exists(raw):
            sys.exit("listen_level: the game wrote no sound:\n" + run.stderr)
        subprocess.run(["sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", raw, args.wav],
                       check=True)
    seconds = int(float(subprocess.run(["soxi", "-D", args.wav], capture_output=True, text=True).stdout))
    loudest = 0.0
    print("second\tRMS\trough Hz")
    for s in range(seconds):
        rms, hz = stat(args.wav, s, 1)
        loudest = max(loudest, rms)
        print(f"{s}\t{rms:.3f}\t{hz}" + ("\tsilent" if rms < SILENT else ""))
    if args.spectrogram:
        subprocess.run(["sox", args.wav, "-n", "spectrogram", "-x", "1200", "-y", "300", "-z", "90",
                        "-t", f"level {args.level}, vehicle {args.vehicle}", "-o", args.spectrogram], check=True)
    if loudest < SILENT:
        sys.exit("listen_level: the recording is silent")


if __name__ == "__main__":
    main()
