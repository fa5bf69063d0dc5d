#!/usr/bin/env python3
"""Writes assets/scenes/World.json, the world viewer: a level's terrain, about two hundred
props standing on the ground, a vehicle, the sun, fog and a slowly circling camera.
Props are placed from the heightmap itself, so they sit on the ground it describes."""
import json
import math
import random
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
HEIGHTMAP = "terrain/Level02.png"
SIZE, HEIGHT_SCALE = 360.0, 50.0


def read_grey16(path):
    data = path.read_bytes()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 16 and colour == 0, "expected a 16-bit greyscale PNG"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, bpp = zlib.decompress(idat), width * 2, 2
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([line[i] << 8 | line[i + 1] for i in range(0, stride, 2)])
        prev = line
    return width, height, rows


W, H, ROWS = read_grey16(ROOT / "assets" / HEIGHTMAP)


def ground(x, z):
    fx = min(max(x / SIZE * (W - 1), 0), W - 1.001)
    fz = min(max(z / SIZE * (H - 1), 0), H - 1.001)
    c, r = int(fx), int(fz)
    tx, tz = fx - c, fz - r
    h = lambda cc, rr: ROWS[rr][cc] / 65535.0 * HEIGHT_SCALE
    top = h(c, r) + (h(c + 1, r) - h(c, r)) * tx
    bottom = h(c, r + 1) + (h(c + 1, r + 1) - h(c, r + 1)) * tx
    return top + (bottom - top) * tz


def mesh(**fields):
    return dict(type="MeshRenderer", **fields)


def obj(name, position, components=(), children=(), rotation=None, scale=None):
    o = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation: o["rotation"] = rotation
    if scale: o["scale"] = scale
    if components: o["components"] = list(components)
    if children: o["children"] = list(children)
    return o


random.seed(7)
centre = (SIZE / 2, SIZE / 2)
props = []


def spot(min_r, max_r):
    a, d = random.uniform(0, 2 * math.pi), random.uniform(min_r, max_r)
    x, z = centre[0] + math.cos(a) * d, centre[1] + math.sin(a) * d
    return x, ground(x, z), z


for i in range(60):  # trees: a trunk and a canopy
    x, y, z = spot(20, 170)
    tall = random.uniform(5, 9)
    green = random.choice(["#2F6B2A", "#3B7A2E", "#2A5E33", "#4A7F2B"])
    props.append(obj(f"Tree{i:02}", (x, y, z), children=[
        obj("Trunk", (0, tall * 0.25, 0), [mesh(shape="Cylinder", radius=0.3, height=tall * 0.5, segments=8,
                                                 color="#6B4A2F", static=True)]),
        obj("Canopy", (0, tall * 0.62, 0), [mesh(shape="Capsule", radius=tall * 0.22, height=tall * 0.7,
                                                  segments=10, color=green, static=True)])]))
for i in range(50):  # rocks
    x, y, z = spot(15, 175)
    s = random.uniform(0.6, 2.2)
    props.append(obj(f"Rock{i:02}", (x, y + s * 0.2, z), [mesh(shape="Sphere", radius=1, segments=10,
                                                              color=random.choice(["#8A857C", "#7A766E", "#9A948A"]),
                                                              static=True)],
                     rotation=[0, random.uniform(0, 360), 0], scale=[s * 1.3, s * 0.7, s]))
for i in range(24):  # crates
    x, y, z = spot(12, 90)
    props.append(obj(f"Crate{i:02}", (x, y + 0.5, z), [mesh(shape="Box", size=[1, 1, 1], color="#B07A3C",
                                                            static=True)],
                     rotation=[0, random.uniform(0, 90), 0]))
for i in range(10):  # ramps
    x, y, z = spot(20, 100)
    props.append(obj(f"Ramp{i:02}", (x, y + 0.6, z), [mesh(shape="Wedge", size=[4, 1.5, 6], color="#C9B48A",
                                                           static=True)],
                     rotation=[0, random.uniform(0, 360), 0]))
for i in range(8):  # checkpoint rings, upright
    a = 2 * math.pi * i / 8
    x, z = centre[0] + math.cos(a) * 60, centre[1] + math.sin(a) * 60
    props.append(obj(f"Checkpoint{i}", (x, ground(x, z) + 4.5, z),
                     [mesh(shape="Torus", radius=4, tubeRadius=0.35, segments=32, color="#FFC21A", unlit=True,
                           castShadows=False, static=True)],
                     rotation=[90, math.degrees(-a), 0]))

cx, cz = centre[0] + 8, centre[1] + 30
vehicle = obj("Vehicle", (cx, ground(cx, cz) + 0.9, cz), [mesh(shape="Box", size=[1.9, 0.7, 4.0], color="#C62828")],
              rotation=[0, 30, 0], children=[
    obj("Cabin", (0, 0.65, -0.3), [mesh(shape="Box", size=[1.6, 0.6, 2.0], color="#9FC6E0", castShadows=False)]),
    *[obj(f"Wheel{k}", (sx * 1.0, -0.35, sz * 1.35),
          [mesh(shape="Cylinder", radius=0.45, height=0.35, segments=16, color="#222222", castShadows=False)],
          rotation=[0, 0, 90]) for k, (sx, sz) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]])

scene = {"objects": [
    obj("Sun", (0, 0, 0), [{"type": "Light", "color": [1.0, 0.95, 0.86], "intensity": 1.05,
                            "ambientColor": [0.62, 0.7, 0.82], "ambientIntensity": 0.55}], rotation=[42, 160, 0]),
    obj("Haze", (0, 0, 0), [{"type": "Fog", "start": 90, "end": 420, "matchSky": True}]),
    obj("Camera", (centre[0], 60, centre[1] - 110),
        [{"type": "Camera", "fieldOfView": 55, "nearClip": 0.5, "farClip": 900},
         {"type": "OrbitMotion", "centre": [centre[0], ground(*centre), centre[1]],
          "lookAt": [cx, ground(cx, cz) + 7, cz], "radius": 48, "height": 14, "degreesPerSecond": 6}]),
    obj("Ground", (0, 0, 0), [{"type": "Terrain", "heightmap": HEIGHTMAP, "sizeX": SIZE, "sizeZ": SIZE,
                               "heightScale": HEIGHT_SCALE}]),
    obj("Props", (0, 0, 0), children=props),
    vehicle,
]}
out = ROOT / "assets" / "scenes" / "World.json"
out.write_text(json.dumps(scene, indent=1) + "\n")
print(f"wrote {out.relative_to(ROOT)}: {len(props)} props")
