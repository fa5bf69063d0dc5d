#!/usr/bin/env python3
"""Draws the menu's images into assets/textures/menu/ with ImageMagick's convert (installed by
scripts/setup.sh) and the shipped DejaVu font: the Select control with its caption (the control
is only seen while its image is enabled, so the caption is part of the image), the padlock of
locked vehicles and levels, the star of a level's stars (white: the scenes tint it lit or dim) and
the tick of a check box that is on. Drawn at twice the size they take on a 720-unit-high canvas, so that
they stay sharp on a 1080-pixel-high phone.

Run from anywhere: python3 scripts/menu_art.py (make_menu_scene.py runs it too).
"""
import math
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures", "menu")
FONT = os.path.join(ROOT, "assets", "fonts", "DejaVuSans-Bold.ttf")


def convert(name, *arguments):
    path = os.path.join(OUT, name)
    subprocess.run(["convert", *arguments, "-depth", "8", "-strip", "PNG32:" + path], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    # The Select control: a green plate with its caption, 400 x 88 on the canvas.
    convert("select.png", "-size", "800x176", "xc:none",
            "-fill", "#1F7A45", "-draw", "roundrectangle 0,8 799,175 40,40",
            "-fill", "#2FA862", "-draw", "roundrectangle 0,0 799,163 40,40",
            "-font", FONT, "-pointsize", "84", "-fill", "white", "-gravity", "center",
            "-annotate", "+0-6", "SELECT")
    # A padlock: shackle above a body with a keyhole.
    convert("padlock.png", "-size", "128x128", "xc:none",
            "-fill", "none", "-stroke", "#F4F6F8", "-strokewidth", "14",
            "-draw", "arc 34,14 94,74 180,360", "-draw", "line 34,44 34,62", "-draw", "line 94,44 94,62",
            "-stroke", "none", "-fill", "#F4F6F8", "-draw", "roundrectangle 18,58 110,122 14,14",
            "-fill", "#26313D", "-draw", "circle 64,84 64,74", "-draw", "rectangle 59,86 69,106")

    # A five-pointed star, point up, white so that the scenes tint it.
    points = []
    for i in range(10):
        r = 60 if i % 2 == 0 else 25
        a = math.pi / 2 + i * math.pi / 5
        points.append(f"{64 + r * math.cos(a):.1f},{66 - r * math.sin(a):.1f}")
    convert("star.png", "-size", "128x128", "xc:none", "-fill", "white", "-draw", "polygon " + " ".join(points))
    # A tick, drawn thick with round ends.
    convert("tick.png", "-size", "128x128", "xc:none", "-fill", "none", "-stroke", "white",
            "-strokewidth", "20",
            "-draw", "stroke-linecap round stroke-linejoin round polyline 22,68 52,98 106,32")


if __name__ == "__main__":
    main()
