#!/usr/bin/env python3
"""Draws the level HUD's icons as PNGs into assets/textures/hud/ (pure Python, no imaging library):
the sound toggle's on and off images, the coin, the route pointer's frames and the steering wheel.
Shapes are filled with 4x4 supersampling so the edges stay smooth when the HUD scales them up on a
large phone.

Run from anywhere: python3 scripts/hud_icons.py (make_game_scene.py runs it too).
"""
import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4


def inside_polygon(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def render(size, shapes):
    """shapes: list of (test(x, y) -> bool, (r, g, b)) in unit coordinates 0..1, later on top."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            colour = [0.0, 0.0, 0.0]
            alpha = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    for test, rgb in reversed(shapes):
                        if test(x, y):
                            for k in range(3):
                                colour[k] += rgb[k]
                            alpha += 1
                            break
            n = SAMPLES * SAMPLES
            if alpha:
                row.append(tuple(int(c / alpha) for c in colour) + (int(255 * alpha / n),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out, min_angle, max_angle):
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.degrees(math.atan2(y - cy, x - cx))
        return r_in <= d <= r_out and min_angle <= a <= max_angle
    return test


def polygon(points):
    return lambda x, y: inside_polygon(x, y, points)


def thick_line(x0, y0, x1, y1, half_width):
    def test(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= half_width
    return test


WHITE = (255, 255, 255)
SPEAKER = [(0.14, 0.38), (0.30, 0.38), (0.52, 0.18), (0.52, 0.82), (0.30, 0.62), (0.14, 0.62)]


def sound_on():
    return [(polygon(SPEAKER), WHITE),
            (ring(0.50, 0.5, 0.14, 0.21, -50, 50), WHITE),
            (ring(0.50, 0.5, 0.28, 0.35, -50, 50), WHITE)]


def sound_off():
    red = (255, 90, 80)
    return [(polygon(SPEAKER), WHITE),
            (thick_line(0.62, 0.34, 0.88, 0.66, 0.045), red),
            (thick_line(0.62, 0.66, 0.88, 0.34, 0.045), red)]


def coin():
    gold, dark = (247, 190, 40), (196, 132, 12)
    return [(circle(0.5, 0.5, 0.46), dark), (circle(0.5, 0.5, 0.38), gold),
            (polygon([(0.44, 0.28), (0.56, 0.28), (0.56, 0.72), (0.44, 0.72)]), dark)]


WHEEL_SIZE = 192


def steering_wheel():
    """The on-screen steering wheel seen from the driver's seat: a dark rim with a grip, three
    spokes to a hub and an amber mark at twelve o'clock, so that its turn shows at a glance."""
    rim, grip, spoke, amber = (34, 40, 48), (70, 78, 90), (150, 160, 172), (242, 168, 29)
    return [(ring(0.5, 0.5, 0.36, 0.48, -180, 180), rim),
            (ring(0.5, 0.5, 0.39, 0.45, -180, 180), grip),
            (ring(0.5, 0.5, 0.36, 0.48, -102, -78), amber),
            (thick_line(0.5, 0.5, 0.13, 0.5, 0.05), spoke),
            (thick_line(0.5, 0.5, 0.87, 0.5, 0.05), spoke),
            (thick_line(0.5, 0.5, 0.5, 0.87, 0.06), spoke),
            (circle(0.5, 0.5, 0.14), rim),
            (circle(0.5, 0.5, 0.09), spoke)]


POINTER_FRAME = 64
POINTER_COLUMNS = 12
POINTER_STEP = 5  # degrees between frames: 72 frames make the turn
POINTER = [(0.0, -0.40), (0.34, 0.08), (0.13, 0.08), (0.13, 0.40), (-0.13, 0.40), (-0.13, 0.08),
           (-0.34, 0.08)]  # tip up, about the frame's centre, in frame widths (y down)


def covered(polygon_points, size, samples=4):
    """Coverage (0..1) of each pixel of a size x size frame by a polygon in pixel units: scanlines
    `samples` per pixel row, each span's overlap with the pixels measured exactly along x."""
    cover = [[0.0] * size for _ in range(size)]
    n = len(polygon_points)
    for row in range(size * samples):
        y = (row + 0.5) / samples
        xs = []
        for i in range(n):
            (x0, y0), (x1, y1) = polygon_points[i], polygon_points[(i + 1) % n]
            if (y0 > y) != (y1 > y):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        line = cover[int(y)]
        for a, b in zip(xs[0::2], xs[1::2]):
            a, b = max(0.0, a), min(float(size), b)
            for px in range(int(a), min(size, int(math.ceil(b)))):
                line[px] += (min(b, px + 1) - max(a, px)) / samples
    return cover


def pointer_sheet():
    """The route pointer's frames: the arrow turned clockwise by POINTER_STEP degrees a frame,
    POINTER_COLUMNS frames a row, frame 0 (pointing up) top left; yellow with a dark rim."""
    frames = 360 // POINTER_STEP
    rows_of_frames = frames // POINTER_COLUMNS
    size = POINTER_FRAME
    sheet = [[(0, 0, 0, 0)] * (size * POINTER_COLUMNS) for _ in range(size * rows_of_frames)]
    yellow, rim = (255, 210, 31), (20, 24, 32)
    for k in range(frames):
        a = math.radians(k * POINTER_STEP)

        def placed(scale):
            return [(size * (0.5 + scale * (x * math.cos(a) - y * math.sin(a))),
                     size * (0.5 + scale * (x * math.sin(a) + y * math.cos(a)))) for x, y in POINTER]
        outer, inner = covered(placed(1.28), size), covered(placed(1.0), size)
        ox, oy = (k % POINTER_COLUMNS) * size, (k // POINTER_COLUMNS) * size
        for py in range(size):
            for px in range(size):
                fill, edge = min(1.0, inner[py][px]), min(1.0, outer[py][px])
                if edge <= 0:
                    continue
                rgb = tuple(round(rim[c] + (yellow[c] - rim[c]) * (fill / edge)) for c in range(3))
                sheet[oy + py][ox + px] = rgb + (round(255 * edge),)
    return sheet


def write_png(path, pixels):
    """pixels: rows of (r, g, b, a) tuples, top to bottom."""
    width, height = len(pixels[0]), len(pixels)
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "textures", "hud")
    os.makedirs(folder, exist_ok=True)
    for name, shapes in (("sound_on", sound_on()), ("sound_off", sound_off()), ("coin", coin())):
        write_png(os.path.join(folder, name + ".png"), render(SIZE, shapes))
    write_png(os.path.join(folder, "pointer_sheet.png"), pointer_sheet())
    write_png(os.path.join(folder, "steering_wheel.png"), render(WHEEL_SIZE, steering_wheel()))


if __name__ == "__main__":
    main()
