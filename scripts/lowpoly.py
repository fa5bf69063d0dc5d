"""A small flat-shaded mesh builder and glTF 2.0 writer for the game's own low-poly models.

Every face gets its own vertices (hard edges, one colour a face, as low-poly art is drawn) and a
vertex colour; a model is written as one .gltf with its buffer inline as a data URI, which the
game's glTF reader takes (positions, normals, COLOR_0, indices). Coordinates are the game's:
x right, y up, z forward, metres.
"""
import base64
import json
import math
import struct


def colour(hex_or_rgb):
    if isinstance(hex_or_rgb, str):
        h = hex_or_rgb.lstrip('#')
        return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)) + (1.0,)
    return tuple(hex_or_rgb) + ((1.0,) if len(hex_or_rgb) == 3 else ())


def shade(hex_colour, factor):
    """The colour made darker (factor < 1) or lighter (factor > 1, towards white)."""
    r, g, b, a = colour(hex_colour)
    if factor <= 1:
        return (r * factor, g * factor, b * factor, a)
    t = min(1.0, factor - 1)
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def signed_area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def triangulate(poly):
    """Ear clipping of a simple 2D polygon (either winding): index triples into poly."""
    n = len(poly)
    idx = list(range(n))
    if signed_area(poly) < 0:
        idx.reverse()

    def inside(p, a, b, c):
        d1 = (p[0] - b[0]) * (a[1] - b[1]) - (a[0] - b[0]) * (p[1] - b[1])
        d2 = (p[0] - c[0]) * (b[1] - c[1]) - (b[0] - c[0]) * (p[1] - c[1])
        d3 = (p[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (p[1] - a[1])
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    tris = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-12:
                continue  # reflex or flat corner
            if any(inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            break
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def inset_convex(poly, margin):
    """A convex 2D polygon moved in by margin along every edge (counter-clockwise result)."""
    if signed_area(poly) < 0:
        poly = poly[::-1]
    n = len(poly)
    lines = []
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        nx, ny = -dy / length, dx / length  # inward for a counter-clockwise polygon
        lines.append(((a[0] + nx * margin, a[1] + ny * margin), (dx, dy)))
    out = []
    for i in range(n):
        (p, d), (q, e) = lines[i - 1], lines[i]
        den = d[0] * e[1] - d[1] * e[0]
        if abs(den) < 1e-12:
            out.append(q)
            continue
        t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / den
        out.append((p[0] + d[0] * t, p[1] + d[1] * t))
    return out


def clip_half(poly, axis, value, keep_below):
    """The part of a 2D polygon on one side of the line coordinate[axis] = value."""
    out = []
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        ina = (a[axis] <= value) == keep_below
        inb = (b[axis] <= value) == keep_below
        if ina:
            out.append(a)
        if ina != inb:
            t = (value - a[axis]) / (b[axis] - a[axis])
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.colours, self.indices = [], [], [], []

    def triangle(self, a, b, c, col, facing=None):
        """One flat triangle; `facing` (a direction) picks its front side, else a b c turn
        counter-clockwise seen from the front."""
        n = cross(sub(b, a), sub(c, a))
        if facing is not None and dot(n, facing) < 0:
            b, c = c, b
            n = mul(n, -1)
        if dot(n, n) < 1e-16:
            return
        n = norm(n)
        base = len(self.positions)
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(n)
            self.colours.append(colour(col))
        self.indices += [base, base + 1, base + 2]

    def polygon(self, points, col, facing=None):
        """A flat convex polygon, fanned from its first corner."""
        for i in range(1, len(points) - 1):
            self.triangle(points[0], points[i], points[i + 1], col, facing)

    def quad(self, a, b, c, d, col, facing=None):
        self.polygon([a, b, c, d], col, facing)

    def extend(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.colours += other.colours
        self.indices += [i + base for i in other.indices]

    def triangles(self):
        return len(self.indices) // 3

    # ------------------------------------------------------------------ solids

    def box(self, centre, size, col, faces=None):
        """An axis-aligned box; `faces` may give some sides their own colour (keys +x -x +y -y +z -z)."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        faces = faces or {}
        for axis, sign, key in ((0, 1, '+x'), (0, -1, '-x'), (1, 1, '+y'), (1, -1, '-y'), (2, 1, '+z'), (2, -1, '-z')):
            if faces.get(key) == 'skip':
                continue
            n = [0, 0, 0]
            n[axis] = sign
            u, v = [a for a in range(3) if a != axis]
            corners = []
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0, 0, 0]
                p[axis] = sign * (hx, hy, hz)[axis]
                p[u] = su * (hx, hy, hz)[u]
                p[v] = sv * (hx, hy, hz)[v]
                corners.append((cx + p[0], cy + p[1], cz + p[2]))
            self.quad(*corners, faces.get(key, col), facing=tuple(n))

    def side_prism(self, profile, half_width, col, x_centre=0.0, top_half_width=None, side_col=None,
                   edge_cols=None):
        """A solid from a side profile: polygon `profile` of (z, y) points, reaching half_width to
        each side of x_centre; with top_half_width its sides lean in linearly towards the profile's
        highest point (a cabin's tumblehome, a body's shoulder). edge_cols maps an edge's
        index (from point i to i + 1) to its own colour."""
        ys = [p[1] for p in profile]
        y0, y1 = min(ys), max(ys)

        def hw(y):
            if top_half_width is None or y1 == y0:
                return half_width
            return half_width + (top_half_width - half_width) * (y - y0) / (y1 - y0)

        ccw = signed_area(profile) > 0
        for sign in (1, -1):
            pts = [(x_centre + sign * hw(y), y, z) for z, y in profile]
            for a, b, c in triangulate(profile):
                self.triangle(pts[a], pts[b], pts[c], side_col or col, facing=(sign, 0, 0))
        n = len(profile)
        for i in range(n):
            (za, ya), (zb, yb) = profile[i], profile[(i + 1) % n]
            dz, dy = zb - za, yb - ya
            out = (0, -dz, dy) if ccw else (0, dz, -dy)  # the edge's outward side in (y, z)
            quad = [(x_centre - hw(ya), ya, za), (x_centre + hw(ya), ya, za),
                    (x_centre + hw(yb), yb, zb), (x_centre - hw(yb), yb, zb)]
            self.quad(*quad, (edge_cols or {}).get(i, col), facing=out)
        return hw

    def tube(self, p0, p1, radius, col, segments=6, caps=True):
        """A round bar from p0 to p1."""
        axis = norm(sub(p1, p0))
        helper = (0, 1, 0) if abs(axis[1]) < 0.9 else (1, 0, 0)
        u = norm(cross(axis, helper))
        v = cross(axis, u)
        ring = [add(mul(u, math.cos(2 * math.pi * k / segments) * radius),
                    mul(v, math.sin(2 * math.pi * k / segments) * radius)) for k in range(segments)]
        for k in range(segments):
            a, b = ring[k], ring[(k + 1) % segments]
            mid = norm(add(a, b))
            self.quad(add(p0, a), add(p0, b), add(p1, b), add(p1, a), col, facing=mid)
        if caps:
            self.polygon([add(p1, r) for r in ring], col, facing=axis)
            self.polygon([add(p0, r) for r in ring], col, facing=mul(axis, -1))

    def disc(self, centre, axis, radius, col, segments=12):
        """A flat round face at `centre` facing `axis` (a unit direction)."""
        helper = (0, 1, 0) if abs(axis[1]) < 0.9 else (1, 0, 0)
        u = norm(cross(axis, helper))
        v = cross(axis, u)
        pts = [add(centre, add(mul(u, math.cos(2 * math.pi * k / segments) * radius),
                               mul(v, math.sin(2 * math.pi * k / segments) * radius))) for k in range(segments)]
        self.polygon(pts, col, facing=axis)

    def panel(self, corners, col, lift=0.006, inset=(0.0, 0.0, 0.0, 0.0)):
        """A flat decal (glass, grille, stripe) just off a quad face a b c d: `inset` trims it by
        shares of the face from the a-b, b-c, c-d and d-a edges."""
        a, b, c, d = corners
        n = norm(cross(sub(b, a), sub(d, a)))
        s0, s1, s2, s3 = inset

        def at(u, v):
            return add(lerp(lerp(a, b, u), lerp(d, c, u), v), mul(n, lift))

        pts = [at(s3, s0), at(1 - s1, s0), at(1 - s1, 1 - s2), at(s3, 1 - s2)]
        self.polygon(pts, col, facing=n)

    def side_panel(self, polygon_zy, x, sign, col, lift=0.006):
        """A flat decal on a side face at x, facing +x (sign 1) or -x (-1): a convex (z, y) polygon."""
        pts = [(x + sign * lift, y, z) for z, y in polygon_zy]
        self.polygon(pts, col, facing=(sign, 0, 0))


def arch_profile(z_front, z_rear, y_bottom, y_top, arches, nose=None, tail=None, segments=7):
    """The side outline (z, y) of a lower body from the rear bumper round to the front, cut by
    wheel arches: each arch (z, centre_y, radius) is a half polygon open at the bottom edge.
    nose and tail give (drop, run): how far the front or back top corner is bevelled down and in."""
    pts = [(z_rear, y_bottom)]
    for z, cy, r in sorted(arches):
        # the opening meets the bottom edge where the arch circle crosses it (or at its widest)
        h = max(0.0, y_bottom - cy)
        half = math.sqrt(max(r * r - h * h, 0.0)) if h < r else 0.0
        a0 = math.asin(min(1.0, h / r)) if r > 0 else 0
        pts.append((z - half, y_bottom))
        for k in range(segments + 1):
            ang = math.pi - a0 - (math.pi - 2 * a0) * k / segments
            pts.append((z + r * math.cos(ang), cy + r * math.sin(ang)))
        pts.append((z + half, y_bottom))
    pts.append((z_front, y_bottom))
    if nose:
        drop, run = nose
        pts += [(z_front, y_top - drop), (z_front - run, y_top)]
    else:
        pts.append((z_front, y_top))
    if tail:
        drop, run = tail
        pts += [(z_rear + run, y_top), (z_rear, y_top - drop)]
    else:
        pts.append((z_rear, y_top))
    # drop points that repeat
    clean = []
    for p in pts:
        if not clean or math.hypot(p[0] - clean[-1][0], p[1] - clean[-1][1]) > 1e-5:
            clean.append(p)
    if math.hypot(clean[0][0] - clean[-1][0], clean[0][1] - clean[-1][1]) < 1e-5:
        clean.pop()
    return clean


def write_gltf(path, mesh, generator="offroad scripts/lowpoly.py"):
    """Writes the mesh as one triangle primitive with normals and vertex colours."""
    pos = b''.join(struct.pack('<3f', *p) for p in mesh.positions)
    nrm = b''.join(struct.pack('<3f', *n) for n in mesh.normals)
    col = b''.join(struct.pack('<4B', *(max(0, min(255, round(c * 255))) for c in cc)) for cc in mesh.colours)
    wide = len(mesh.positions) > 65535
    idx = b''.join(struct.pack('<I' if wide else '<H', i) for i in mesh.indices)
    while len(idx) % 4:
        idx += b'\0'
    data = pos + nrm + col + idx
    lo = [min(p[k] for p in mesh.positions) for k in range(3)]
    hi = [max(p[k] for p in mesh.positions) for k in range(3)]
    count = len(mesh.positions)
    views = [(0, len(pos), 34962), (len(pos), len(nrm), 34962), (len(pos) + len(nrm), len(col), 34962),
             (len(pos) + len(nrm) + len(col), len(mesh.indices) * (4 if wide else 2), 34963)]
    doc = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}, "indices": 3}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": [round(v, 5) for v in lo], "max": [round(v, 5) for v in hi]},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5121, "normalized": True, "count": count, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5125 if wide else 5123, "count": len(mesh.indices), "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteOffset": o, "byteLength": n, "target": t} for o, n, t in views],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    }
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(doc, f, separators=(',', ':'))
