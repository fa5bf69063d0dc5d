#!/usr/bin/env python3
"""Draws the game's desktop icon into data/icons/hicolor/SIZExSIZE/apps/com.offroad.drive.png with
ImageMagick's convert (installed by scripts/setup.sh): a rounded amber tile, a dusk sky over dark
hills and a big off-road tyre rolling over the crest, at every size the hicolor theme asks for.
Drawn once at 512 pixels and scaled down, with the tread dropped below 48 pixels where it would
only blur.

Run from anywhere: python3 scripts/make_icons.py
"""
import math
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "icons", "hicolor")
NAME = "com.offroad.drive.png"
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]


def tread(cx, cy, r, lugs):
    """Blocks round the tyre's rim, as polygon draw commands."""
    commands = []
    for i in range(lugs):
        a0 = 2 * math.pi * i / lugs
        a1 = a0 + 2 * math.pi / lugs * 0.55
        points = []
        for a, radius in ((a0, r - 6), (a0, r + 22), (a1, r + 22), (a1, r - 6)):
            points.append("%.1f,%.1f" % (cx + radius * math.cos(a), cy + radius * math.sin(a)))
        commands.append("polygon " + " ".join(points))
    return commands


def draw(size, detailed):
    cx, cy, r = 300, 292, 138
    arguments = ["-size", "512x512", "xc:none",
                 # the tile and its sky
                 "-fill", "#F2A229", "-draw", "roundrectangle 16,16 495,495 96,96",
                 "-fill", "#F7C45A", "-draw", "roundrectangle 40,40 471,300 76,76",
                 # hills in front of the sky
                 "-fill", "#3B2A1E", "-draw", "polygon 16,360 120,250 210,330 330,220 495,340 495,420 16,420",
                 "-fill", "#5A3C24", "-draw", "roundrectangle 16,380 495,495 96,96",
                 "-draw", "rectangle 16,380 495,420"]
    if detailed:
        arguments += ["-fill", "#141414"]
        for command in tread(cx, cy, r, 16):
            arguments += ["-draw", command]
    arguments += ["-fill", "#1C1C1C", "-draw", "circle %d,%d %d,%d" % (cx, cy, cx + r, cy),
                  "-fill", "#9AA3AD", "-draw", "circle %d,%d %d,%d" % (cx, cy, cx + 66, cy),
                  "-fill", "#4A5058", "-draw", "circle %d,%d %d,%d" % (cx, cy, cx + 22, cy)]
    folder = os.path.join(OUT, "%dx%d" % (size, size), "apps")
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["convert", *arguments, "-filter", "Lanczos", "-resize", "%dx%d" % (size, size),
                    "-depth", "8", "-strip", "PNG32:" + os.path.join(folder, NAME)], check=True)


def main():
    for size in SIZES:
        draw(size, size >= 48)


if __name__ == "__main__":
    main()
