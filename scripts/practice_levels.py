#!/usr/bin/env python3
"""Writes the two practice levels that fill the Game scene's level slots until the full set of
levels is in assets/levels/: each a scene file with one inactive root (LevelRoute, terrain with
its collider, road, sun, fog, checkpoint rings, finish zone, failure zones under the world and
in a pit beside the road, a removal zone in the pit, pickups) and its 16-bit heightmap.

practice_levels.build() returns, per level, the file, the spawn (position, yaw) and the time
limit for make_game_scene.py.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 160.0       # metres, both ways
GRID = 33          # heightmap samples a side: a sample every 5 m
HEIGHT_SCALE = 24.0
ROAD_HALF_WIDTH = 5.0
SPAWN_LIFT = 1.0

DESIGNS = [
    {"name": "PracticeMeadow", "limit": [1, 30],
     "route": [(25, 18), (25, 60), (45, 92), (80, 106), (115, 110), (140, 138)],
     "pit": (62, 66), "hills": (1.0, 0.0), "colours": ("#5E8C3A", "#9C9270", "#7A6246")},
    {"name": "PracticeQuarry", "limit": [2, 0],
     "route": [(135, 20), (130, 62), (100, 80), (62, 70), (35, 95), (30, 140)],
     "pit": (92, 48), "hills": (1.6, 2.0), "colours": ("#A08A5A", "#C8B68A", "#8A6A48")},
]


def write_grey16_png(path, width, height, samples):
    raw = b"".join(b"\x00" + b"".join(struct.pack(">H", v) for v in samples[r * width:(r + 1) * width])
                   for r in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 16, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def nearest_on_route(route, x, z):
    """(distance, point) of the route polyline's point nearest to (x, z)."""
    best = (1e9, route[0])
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        px, pz = ax + t * dx, az + t * dz
        d = math.hypot(x - px, z - pz)
        if d < best[0]:
            best = (d, (px, pz))
    return best


def natural_height(design, x, z):
    amp, phase = design["hills"]
    return 6 + amp * (2.2 * math.sin(x / 23 + phase) * math.cos(z / 31) + 1.3 * math.sin((x + z) / 17))


def height(design, x, z):
    """Rolling ground, flat across the road, with a deep pit beside it."""
    d, (px, pz) = nearest_on_route(design["route"], x, z)
    ground = natural_height(design, x, z)
    road = natural_height(design, px, pz)
    blend = max(0.0, min(1.0, (d - ROAD_HALF_WIDTH - 1) / 6))
    h = road + (ground - road) * blend
    cx, cz = design["pit"]
    h -= 9 * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * 5.5 ** 2)) * blend
    return max(0.0, min(HEIGHT_SCALE, h))


class Ground:
    """The heightmap as the game reads it: samples on a grid, triangles between them."""

    def __init__(self, design):
        self.step = SIZE / (GRID - 1)
        self.samples = [int(round(height(design, c * self.step, r * self.step) / HEIGHT_SCALE * 65535))
                        for r in range(GRID) for c in range(GRID)]

    def sample(self, col, row):
        return self.samples[row * GRID + col] / 65535 * HEIGHT_SCALE

    def at(self, x, z):
        """Height on the triangles the collider is made of (split along each cell's diagonal)."""
        fx, fz = x / self.step, z / self.step
        c, r = min(GRID - 2, max(0, int(fx))), min(GRID - 2, max(0, int(fz)))
        u, v = fx - c, fz - r
        h00, h10 = self.sample(c, r), self.sample(c + 1, r)
        h01, h11 = self.sample(c, r + 1), self.sample(c + 1, r + 1)
        if u + v <= 1:
            return h00 + (h10 - h00) * u + (h01 - h00) * v
        return h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v)

    def collider(self):
        vertices, triangles = [], []
        for r in range(GRID):
            for c in range(GRID):
                vertices.append([round(c * self.step, 3), round(self.sample(c, r), 3), round(r * self.step, 3)])
        for r in range(GRID - 1):
            for c in range(GRID - 1):
                i = r * GRID + c
                # Wound so the faces look up (+y): a, c, b then b, c, d for a cell a b / c d.
                triangles += [i, i + GRID, i + 1, i + 1, i + GRID, i + GRID + 1]
        return {"type": "MeshCollider", "vertices": vertices, "triangles": triangles}


def along(route, step):
    """Points every `step` metres along the route, each with its distance from the start."""
    out = [(0.0, route[0])]
    travelled = 0.0
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        length = math.hypot(bx - ax, bz - az)
        n = max(1, int(round(length / step)))
        for k in range(1, n + 1):
            t = k / n
            out.append((travelled + t * length, (ax + t * (bx - ax), az + t * (bz - az))))
        travelled += length
    return out


def at_distance(samples, s):
    for (s0, p0), (s1, p1) in zip(samples, samples[1:]):
        if s1 >= s:
            t = (s - s0) / (s1 - s0) if s1 > s0 else 0
            return (p0[0] + t * (p1[0] - p0[0]), p0[1] + t * (p1[1] - p0[1])), math.degrees(
                math.atan2(p1[0] - p0[0], p1[1] - p0[1]))
    (sa, pa), (sb, pb) = samples[-2], samples[-1]
    return pb, math.degrees(math.atan2(pb[0] - pa[0], pb[1] - pa[1]))


def r3(x, y, z):
    return [round(x, 2), round(y, 2), round(z, 2)]


def mesh(shape, colour, **fields):
    return dict({"type": "MeshRenderer", "shape": shape, "color": colour}, **fields)


def trigger(size, centre=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(centre)}


def ring(name, position, yaw, cp_path, active):
    return {"name": name, "active": active, "position": position, "rotation": [0, round(yaw, 1), 0],
            "components": [trigger((2 * ROAD_HALF_WIDTH + 2, 8, 2), (0, 4, 0)), {"type": "Checkpoints", "cp": cp_path}],
            "children": [{"name": "Ring", "position": [0, 4.6, 0], "rotation": [90, 0, 0],
                          "components": [mesh("Torus", "#FF8A1A", radius=5.2, tubeRadius=0.35, segments=40,
                                              castShadows=False)]}]}


def build_level(design):
    name = design["name"]
    ground = Ground(design)
    heightmap = f"terrain/practice/{name}.png"
    write_grey16_png(os.path.join(ROOT, "assets", heightmap), GRID, GRID, ground.samples)

    route = design["route"]
    samples = along(route, 4.0)
    length = samples[-1][0]
    pit_distance = nearest_on_route(route, *design["pit"])[0]
    assert pit_distance > 14, f"{name}: the pit is {pit_distance:.1f} m from the road"

    def point(s, lift=0.0):
        (x, z), yaw = at_distance(samples, s)
        return (x, ground.at(x, z) + lift, z), yaw

    children = []
    low, high, slope = design["colours"]
    children.append({"name": "Terrain", "components": [
        {"type": "Terrain", "heightmap": heightmap, "sizeX": SIZE, "sizeZ": SIZE, "heightScale": HEIGHT_SCALE,
         "lowColor": low, "highColor": high, "slopeColor": slope, "highStart": 0.45, "slopeStart": 26},
        ground.collider()]})

    road = []
    for i, ((s0, (ax, az)), (s1, (bx, bz))) in enumerate(zip(samples, samples[1:])):
        ya, yb = ground.at(ax, az), ground.at(bx, bz)
        run = math.hypot(bx - ax, bz - az)
        pitch = -math.degrees(math.atan2(yb - ya, run))
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        road.append({"name": f"Road{i + 1}", "position": r3((ax + bx) / 2, (ya + yb) / 2 + 0.06, (az + bz) / 2),
                     "rotation": [round(pitch, 2), round(yaw, 2), 0],
                     "components": [mesh("Box", "#5A5650", size=[2 * ROAD_HALF_WIDTH, 0.1, round(run + 0.6, 2)],
                                         castShadows=False, static=True)]})
    children.append({"name": "Road", "children": road})
    children.append({"name": "Sun", "rotation": [50, 35, 0], "components": [
        {"type": "Light", "color": "#FFF4E0", "intensity": 1.0, "ambientColor": "#BFD8F0", "ambientIntensity": 0.45}]})
    children.append({"name": "Fog", "components": [{"type": "Fog", "color": "#C8D8E6", "start": 80, "end": 320}]})

    # Two rings on the way; the chain's last gate stands past the finish zone, which holds the
    # vehicle before it, so the level ends through the finish and its payment.
    chain_path = f"{name}/Checkpoints"
    gates = []
    for k, fraction in enumerate((0.3, 0.62)):
        (p, yaw) = point(length * fraction)
        gates.append(ring(f"Checkpoint{k + 1}", r3(*p), yaw, chain_path, k == 0))
    (end, end_yaw) = point(length - 0.5)
    gates.append(ring("FinishGate", r3(*end), end_yaw, chain_path, False))
    children.append({"name": "Checkpoints", "children": gates})

    finish_s = length - 14
    (finish, finish_yaw) = point(finish_s)
    children.append({"name": "Finish", "position": r3(*finish), "rotation": [0, round(finish_yaw, 1), 0],
                     "components": [trigger((2 * ROAD_HALF_WIDTH + 4, 8, 10), (0, 4, 0)), {"type": "FinishLevel"}],
                     "children": [
                         {"name": "Line", "position": [0, 0.12, 0],
                          "components": [mesh("Plane", "#F4F4F4", size=[2 * ROAD_HALF_WIDTH, 1, 10],
                                              castShadows=False)]},
                         {"name": "PostLeft", "position": [-ROAD_HALF_WIDTH - 1, 3, 5],
                          "components": [mesh("Cylinder", "#222222", radius=0.25, height=6)]},
                         {"name": "PostRight", "position": [ROAD_HALF_WIDTH + 1, 3, 5],
                          "components": [mesh("Cylinder", "#222222", radius=0.25, height=6)]},
                         {"name": "Banner", "position": [0, 6, 5],
                          "components": [mesh("Box", "#E23B2E", size=[2 * ROAD_HALF_WIDTH + 2.5, 1.2, 0.2])]}]})

    px, pz = design["pit"]
    pit_floor = ground.at(px, pz)
    children.append({"name": "FailureZones", "children": [
        {"name": "UnderTheWorld", "position": [SIZE / 2, -20, SIZE / 2],
         "components": [trigger((SIZE * 3, 6, SIZE * 3)), {"type": "PlaneGameOver"}]},
        {"name": "Pit", "position": r3(px, pit_floor + 1.5, pz),
         "components": [trigger((12, 3, 12)), {"type": "PlaneGameOver"}]}]})
    children.append({"name": "RemovalZones", "children": [
        {"name": "PitFloor", "position": r3(px, pit_floor + 2, pz),
         "components": [trigger((16, 4, 16)), {"type": "DestroyObj"}]}]})

    pickups = []
    for k, (fraction, side) in enumerate(((0.45, 1), (0.5, -1))):
        (p, yaw) = point(length * fraction)
        offset = side * (ROAD_HALF_WIDTH - 1.5)
        rad = math.radians(yaw)
        x, z = p[0] + offset * math.cos(rad), p[2] - offset * math.sin(rad)
        pickups.append({"name": f"Crate{k + 1}", "tag": "pickup", "position": r3(x, ground.at(x, z) + 0.55, z),
                        "rotation": [0, round(yaw + 20 * side, 1), 0],
                        "components": [{"type": "Rigidbody", "mass": 20},
                                       {"type": "BoxCollider", "size": [1, 1, 1]},
                                       mesh("Box", "#A8773F", size=[1, 1, 1])]})
    children.append({"name": "Pickups", "children": pickups})

    # The driving line: the spawn's ground point, every 8 m along the road, through both rings,
    # to the middle of the finish zone.
    waypoints = []
    s = 0.0
    while s < finish_s:
        p, _ = point(s)
        waypoints.append(r3(*p))
        s += 8.0
    waypoints.append(r3(*finish))
    spawn, spawn_yaw = point(0, SPAWN_LIFT)

    root = {"name": name, "active": False,
            "components": [{"type": "LevelRoute", "waypoints": waypoints}], "children": children}
    path = f"levels/practice/{name}.json"
    with open(os.path.join(ROOT, "assets", path), "w", encoding="utf-8") as f:
        json.dump({"objects": [root]}, f, separators=(",", ":"))
        f.write("\n")
    return {"file": path, "spawn": r3(*spawn), "yaw": round(spawn_yaw, 2), "limit": design["limit"]}


def build():
    os.makedirs(os.path.join(ROOT, "assets", "levels", "practice"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "assets", "terrain", "practice"), exist_ok=True)
    return [build_level(d) for d in DESIGNS]


if __name__ == "__main__":
    for level in build():
        print(level)
