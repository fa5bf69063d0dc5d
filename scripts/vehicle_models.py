"""The ten vehicles' low-poly models, built with lowpoly.py for make_vehicles.py: per vehicle a body
(shell with wheel arches, cabin and tinted glass, bumpers, grille and the style's own parts: roll
cage, spare wheel, bed, wing, exhausts...), its lamps (drawn unlit, so they glow) and one wheel
(tyre with tread blocks, rim, hub and wheel nuts; its outer face towards +x).

All sizes come from the vehicle's own figures (body box, wheel radius and places), so the model
wraps the collider and clears the wheels; nothing here changes how a vehicle drives."""
import math

from lowpoly import Mesh, arch_profile, clip_half, inset_convex, shade

GLASS = '#22313d'
DARK = '#1d1f22'
TRIM = '#3a3d42'
CHROME = '#c9ced3'
TYRE = '#1a1a1a'
HEAD = '#fff3c4'
TAIL = '#e0281e'
INDICATOR = '#ff9a1f'


class Fit:
    """Where a vehicle's body and wheels are, in the vehicle's own space."""

    def __init__(self, w, h, l, body_y, wr, tw, half_track, front_z, rear_z, rest_y, bump_y, extra_axles=()):
        self.w, self.h, self.l = w, h, l
        self.bottom, self.top = body_y - h / 2, body_y + h / 2
        self.wr, self.tw, self.ht = wr, tw, half_track
        self.axles = [front_z, rear_z] + list(extra_axles)
        self.front_z, self.rear_z = front_z, rear_z
        self.rest_y, self.bump_y = rest_y, bump_y

    def arches(self, clearance):
        cy = self.rest_y + (self.bump_y - self.rest_y) * 0.35
        return [(z, cy, self.wr + clearance) for z in self.axles]


def wheel_mesh(radius, width, rim, hub, blocks=12, rim_share=0.6, spokes=5):
    """A wheel round the x axis: two rows of tread blocks (staggered, so the tread reads as a
    chevron), sidewalls, a rim dished into the tyre's outer face (+x), a hub and its nuts."""
    m = Mesh()
    groove = radius * 0.93
    half = width / 2
    for row, (x0, x1) in enumerate(((-half, 0.0), (0.0, half))):
        outline = []
        for k in range(blocks):
            a0 = 2 * math.pi * (k + row * 0.5) / blocks
            step = 2 * math.pi / blocks
            for a, r in ((a0, groove), (a0 + step * 0.12, radius), (a0 + step * 0.58, radius), (a0 + step * 0.7, groove)):
                outline.append((math.cos(a) * r, math.sin(a) * r))
        n = len(outline)
        for i in range(n):
            (za, ya), (zb, yb) = outline[i], outline[(i + 1) % n]
            mid = ((za + zb) / 2, (ya + yb) / 2)
            out = (0, -(zb - za), yb - ya)
            if out[1] * mid[1] + out[2] * mid[0] < 0:
                out = (0, -out[1], -out[2])
            r_mid = math.hypot(*mid)
            col = shade(TYRE, 1.25) if r_mid > groove + (radius - groove) * 0.6 else TYRE
            m.quad((x0, ya, za), (x1, ya, za), (x1, yb, zb), (x0, yb, zb), col, facing=out)
        # sidewall of this row where it is outermost
        for x, sign in ((x0, -1), (x1, 1)):
            if (sign < 0 and row == 0) or (sign > 0 and row == 1):
                pts = [(x, y, z) for z, y in outline]
                centre = (x, 0.0, 0.0)
                for i in range(n):
                    m.triangle(centre, pts[i], pts[(i + 1) % n], TYRE, facing=(sign, 0, 0))
    # the rim: a ring a little proud of the sidewall, its face dished in, and the hub
    rr = radius * rim_share
    face = half + 0.012
    seg = 12
    ring = [(math.cos(2 * math.pi * k / seg), math.sin(2 * math.pi * k / seg)) for k in range(seg)]
    for k in range(seg):
        (c0, s0), (c1, s1) = ring[k], ring[(k + 1) % seg]
        # the lip: from the sidewall out to the rim's face
        m.quad((half, s0 * rr, c0 * rr), (face, s0 * rr, c0 * rr), (face, s1 * rr, c1 * rr), (half, s1 * rr, c1 * rr),
               shade(rim, 0.8), facing=(0, s0 + s1, c0 + c1))
        # the face: a flat ring from the lip in to the dish
        ri = rr * 0.78
        m.quad((face, s0 * rr, c0 * rr), (face, s1 * rr, c1 * rr), (face, s1 * ri, c1 * ri), (face, s0 * ri, c0 * ri),
               rim, facing=(1, 0, 0))
        # the dish, a little deeper
        m.quad((face, s0 * ri, c0 * ri), (face, s1 * ri, c1 * ri), (face - 0.03, s1 * ri * 0.9, c1 * ri * 0.9),
               (face - 0.03, s0 * ri * 0.9, c0 * ri * 0.9), shade(rim, 0.7), facing=(0.3, -(s0 + s1), -(c0 + c1)))
        m.triangle((face - 0.03, s0 * ri * 0.9, c0 * ri * 0.9), (face - 0.03, s1 * ri * 0.9, c1 * ri * 0.9),
                   (face - 0.03, 0, 0), shade(rim, 0.6), facing=(1, 0, 0))
    # spokes across the dish
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        ca, sa = math.cos(a), math.sin(a)
        pa, pb = (-sa * 0.045 * radius / 0.4, ca * 0.045 * radius / 0.4), (sa * 0.045 * radius / 0.4, -ca * 0.045 * radius / 0.4)
        ri = rr * 0.8
        pts = [(face - 0.01, pa[1], pa[0]), (face - 0.01, pb[1], pb[0]),
               (face - 0.01, pb[1] + sa * ri, pb[0] + ca * ri), (face - 0.01, pa[1] + sa * ri, pa[0] + ca * ri)]
        m.polygon(pts, rim, facing=(1, 0, 0))
    # the hub cap and nuts
    hub_r = rr * 0.32
    hseg = 8
    for k in range(hseg):
        a0, a1 = 2 * math.pi * k / hseg, 2 * math.pi * (k + 1) / hseg
        p = [(math.cos(a0) * hub_r, math.sin(a0) * hub_r), (math.cos(a1) * hub_r, math.sin(a1) * hub_r)]
        m.quad((face - 0.02, p[0][1], p[0][0]), (face + 0.03, p[0][1], p[0][0]), (face + 0.03, p[1][1], p[1][0]),
               (face - 0.02, p[1][1], p[1][0]), shade(hub, 0.8), facing=(0, p[0][1] + p[1][1], p[0][0] + p[1][0]))
        m.triangle((face + 0.03, p[0][1], p[0][0]), (face + 0.03, p[1][1], p[1][0]), (face + 0.045, 0, 0), hub,
                   facing=(1, 0, 0))
    return m


# ---------------------------------------------------------------------- body parts

def windows_on_cabin(m, profile, hw_at, glass_edges, side_split=None, margin=0.06, side_glass=True, sill=None):
    """Tinted glass on a cabin made by side_prism: on the profile's edges listed in glass_edges
    (windscreen, rear window) and, on both sides, the side window (split by a pillar at z)."""
    n = len(profile)
    for i in glass_edges:
        (za, ya), (zb, yb) = profile[i], profile[(i + 1) % n]
        corners = [(-hw_at(ya), ya, za), (hw_at(ya), ya, za), (hw_at(yb), yb, zb), (-hw_at(yb), yb, zb)]
        # a b c d must turn counter-clockwise seen from outside: fix by the edge's outward side
        m_out = Mesh()
        m_out.panel(corners, GLASS, inset=(0.08, 0.06, 0.08, 0.06))
        nrm = m_out.normals[0]
        dz, dy = zb - za, yb - ya
        from lowpoly import signed_area
        out = (0, -dz, dy) if signed_area(profile) > 0 else (0, dz, -dy)
        if nrm[1] * out[1] + nrm[2] * out[2] < 0:
            corners = [corners[1], corners[0], corners[3], corners[2]]
            m_out = Mesh()
            m_out.panel(corners, GLASS, inset=(0.08, 0.06, 0.08, 0.06))
        m.extend(m_out)
    if not side_glass:
        return
    window = inset_convex(profile, margin)
    if sill is not None:
        window = clip_half(window, 1, sill, False)
    parts = [window]
    if side_split is not None:
        parts = [clip_half(window, 0, side_split - 0.05, True), clip_half(window, 0, side_split + 0.05, False)]
    for part in parts:
        if len(part) < 3:
            continue
        for sign in (1, -1):
            pts = [(sign * (hw_at(y) + 0.006), y, z) for z, y in part]
            m.polygon(pts, GLASS, facing=(sign, 0, 0))


def cabin(m, fit, z_rear, z_front, base_y, height, screen_run, back_run, col, roof_col=None, lean=0.12,
          width_share=0.9, split=True, side_glass=True, rear_glass=True):
    """A cabin standing on the body at base_y from z_rear to z_front: its windscreen leans back
    screen_run over its height, its back back_run; its sides lean in by `lean` of its width."""
    hw = fit.w / 2 * width_share
    profile = [(z_rear, base_y), (z_front, base_y), (z_front - screen_run, base_y + height),
               (z_rear + back_run, base_y + height)]
    edge_cols = {2: roof_col} if roof_col else None
    hw_at = m.side_prism(profile, hw, col, top_half_width=hw * (1 - lean), edge_cols=edge_cols)
    glass_edges = [1] + ([3] if rear_glass else [])
    mid = (z_rear + back_run + z_front - screen_run) / 2 if split else None
    windows_on_cabin(m, profile, hw_at, glass_edges, side_split=mid, side_glass=side_glass)
    return profile


def lower_body(m, fit, col, nose=(0.18, 0.35), tail=(0.08, 0.12), clearance=0.07, width=None, top=None,
               bottom=None, z_front=None, z_rear=None):
    top = fit.top if top is None else top
    bottom = fit.bottom if bottom is None else bottom
    zf = fit.l / 2 if z_front is None else z_front
    zr = -fit.l / 2 if z_rear is None else z_rear
    arches = [a for a in fit.arches(clearance) if a[1] + a[2] > bottom + 0.01]
    profile = arch_profile(zf, zr, bottom, top, arches, nose=nose, tail=tail)
    hw = (fit.w if width is None else width) / 2
    # The shoulder: the top band of the sides leans in, so the body is not a slab; where an arch
    # reaches into the band the sides stay upright.
    bevel = min(0.09, (top - bottom) * 0.2)
    belt = top - bevel
    if all(cy + r < belt - 0.02 for _, cy, r in arches):
        m.side_prism(clip_half(profile, 1, belt, True), hw, col, side_col=shade(col, 0.93))
        m.side_prism(clip_half(profile, 1, belt, False), hw, col, top_half_width=hw - bevel,
                     side_col=shade(col, 1.08))
    else:
        m.side_prism(profile, hw, col, side_col=shade(col, 0.93))
    return profile, hw


def flares(m, fit, col, clearance=0.07, thickness=0.09, out=0.05, bottom=None):
    """Wheel-arch trims standing proud of the body sides."""
    bottom = fit.bottom if bottom is None else bottom
    seg = 7
    for z, cy, r in fit.arches(clearance):
        h = max(0.0, bottom - cy)
        if h >= r:
            continue
        a0 = math.asin(h / r)
        for k in range(seg):
            t0 = math.pi - a0 - (math.pi - 2 * a0) * k / seg
            t1 = math.pi - a0 - (math.pi - 2 * a0) * (k + 1) / seg
            inner = [(z + r * math.cos(t), cy + r * math.sin(t)) for t in (t0, t1)]
            outer = [(z + (r + thickness) * math.cos(t), cy + (r + thickness) * math.sin(t)) for t in (t0, t1)]
            for sign in (1, -1):
                x0, x1 = sign * (fit.w / 2 - 0.06), sign * (fit.w / 2 + out)
                pi = [(x1, y, zz) for zz, y in inner]
                po = [(x1, y, zz) for zz, y in outer]
                m.quad(pi[0], pi[1], po[1], po[0], col, facing=(sign, 0, 0))
                # the band's top and its lip towards the wheel
                m.quad((x0, outer[0][1], outer[0][0]), (x1, outer[0][1], outer[0][0]), (x1, outer[1][1], outer[1][0]),
                       (x0, outer[1][1], outer[1][0]), shade(col, 1.2),
                       facing=(0, (outer[0][1] + outer[1][1]) / 2 - cy, (outer[0][0] + outer[1][0]) / 2 - z))
                m.quad((x0, inner[0][1], inner[0][0]), (x1, inner[0][1], inner[0][0]), (x1, inner[1][1], inner[1][0]),
                       (x0, inner[1][1], inner[1][0]), shade(col, 0.7),
                       facing=(0, cy - (inner[0][1] + inner[1][1]) / 2, z - (inner[0][0] + inner[1][0]) / 2))


def bumpers(m, fit, col, y=None, depth=0.16, height=0.16, front=True, rear=True, width_share=1.04):
    y = fit.bottom + height / 2 + 0.03 if y is None else y
    if front:
        m.box((0, y, fit.l / 2 + depth / 2 - 0.05), (fit.w * width_share, height, depth), col,
              faces={'+y': shade(col, 1.2)})
    if rear:
        m.box((0, y, -fit.l / 2 - depth / 2 + 0.05), (fit.w * width_share, height, depth), col,
              faces={'+y': shade(col, 1.2)})


def grille(m, fit, y0, y1, share=0.42, col=DARK, z=None, bars=0):
    z = fit.l / 2 + 0.006 if z is None else z
    hw = fit.w / 2 * share
    m.polygon([(-hw, y0, z), (hw, y0, z), (hw, y1, z), (-hw, y1, z)], col, facing=(0, 0, 1))
    for k in range(bars):
        y = y0 + (y1 - y0) * (k + 0.5) / bars
        m.box((0, y, z + 0.01), (hw * 2 * 0.96, (y1 - y0) / bars * 0.35, 0.02), TRIM)


def stripe(m, fit, col, half_width, y, z0, z1, x=0.0):
    m.polygon([(x - half_width, y + 0.006, z0), (x + half_width, y + 0.006, z0), (x + half_width, y + 0.006, z1),
               (x - half_width, y + 0.006, z1)], col, facing=(0, 1, 0))


def side_stripe(m, fit, col, y0, y1, z0, z1, hw=None):
    hw = fit.w / 2 if hw is None else hw
    for sign in (1, -1):
        m.side_panel([(z0, y0), (z1, y0), (z1, y1), (z0, y1)], sign * hw, sign, col)


def mirrors(m, fit, y, z, col):
    for sign in (1, -1):
        m.box((sign * (fit.w / 2 + 0.08), y, z), (0.12, 0.1, 0.05), col, faces={'-z': CHROME})


def spare_wheel(m, fit, centre, radius, width, rim, facing=(0, 0, -1)):
    """A spare tyre: a short ten-sided drum with a rim on the face that looks along `facing`
    (an axis direction: (0, 0, -1) hung on a tail, (0, 1, 0) lying in a bed)."""
    seg = 10
    axis = next(k for k in range(3) if facing[k])
    sign = facing[axis]
    u, v = [k for k in range(3) if k != axis]

    def p(a, r, d):
        q = list(centre)
        q[u] += math.cos(a) * r
        q[v] += math.sin(a) * r
        q[axis] += d * sign
        return tuple(q)

    for k in range(seg):
        a0, a1 = 2 * math.pi * k / seg, 2 * math.pi * (k + 1) / seg
        mid = [0.0, 0.0, 0.0]
        mid[u], mid[v] = math.cos((a0 + a1) / 2), math.sin((a0 + a1) / 2)
        m.quad(p(a0, radius, -width / 2), p(a1, radius, -width / 2), p(a1, radius, width / 2),
               p(a0, radius, width / 2), shade(TYRE, 1.3), facing=tuple(mid))
        m.quad(p(a0, radius, width / 2), p(a1, radius, width / 2), p(a1, radius * 0.62, width / 2),
               p(a0, radius * 0.62, width / 2), TYRE, facing=facing)
        m.triangle(p(a0, radius * 0.62, width / 2), p(a1, radius * 0.62, width / 2), p(0, 0, width / 2 + 0.03), rim,
                   facing=facing)
        m.quad(p(a0, radius, -width / 2), p(a1, radius, -width / 2), p(a1, 0, -width / 2), p(a0, 0, -width / 2),
               TYRE, facing=tuple(-c for c in facing))


def exhausts(m, fit, xs, y, z, length=0.25, radius=0.045, col=CHROME, up=False):
    for x in xs:
        if up:
            m.tube((x, y, z), (x, y + length, z), radius, col, segments=7)
        else:
            m.tube((x, y, z), (x, y, z - length), radius, col, segments=7)
            m.disc((x, y, z - length - 0.002), (0, 0, -1), radius * 0.7, DARK, segments=7)


def roll_hoop(m, x_half, y_base, y_top, z, radius, col, lean=0.0):
    """A roll bar: two uprights and a cross bar at z (the top leaning back by `lean`)."""
    zt = z - lean
    m.tube((-x_half, y_base, z), (-x_half * 0.9, y_top, zt), radius, col)
    m.tube((x_half, y_base, z), (x_half * 0.9, y_top, zt), radius, col)
    m.tube((-x_half * 0.9 - radius, y_top, zt), (x_half * 0.9 + radius, y_top, zt), radius, col)


def light_bar(m, y, z, width, lamps, lamp_count=5):
    m.box((0, y, z), (width, 0.08, 0.1), DARK)
    for k in range(lamp_count):
        x = -width / 2 + width * (k + 0.5) / lamp_count
        lamps.box((x, y, z + 0.055), (width / lamp_count * 0.7, 0.05, 0.02), HEAD)


def roof_rack(m, y, z0, z1, hw, col=TRIM):
    for x in (-hw, hw):
        m.tube((x, y, z0), (x, y, z1), 0.025, col, segments=5)
    for k in range(4):
        z = z0 + (z1 - z0) * k / 3
        m.tube((-hw, y, z), (hw, y, z), 0.02, col, segments=5)


def BUMPER_PLATE(fit, depth=0.16, height=0.16):
    """The number plate's place on the face of a rear bumper made by bumpers()."""
    return (fit.bottom + height / 2 + 0.03, -fit.l / 2 - depth + 0.05 - 0.012)


def head_tail_lamps(lamps, fit, y, size=(0.28, 0.13), x_share=0.34, rear_y=None, round_lamps=False,
                    z_front=None, z_rear=None, plate_at=None):
    """Headlamps and indicators on the front face, tall tail-lamp clusters at the back corners
    and a number plate between them (or at plate_at, a (y, z) place: on the bumper, where a spare
    wheel hangs on the tail)."""
    zf = fit.l / 2 + 0.012 if z_front is None else z_front
    zr = -fit.l / 2 - 0.012 if z_rear is None else z_rear
    ry = y if rear_y is None else rear_y
    for sign in (1, -1):
        x = sign * fit.w * x_share
        if round_lamps:
            lamps.disc((x, y, zf), (0, 0, 1), size[1], HEAD, segments=10)
        else:
            lamps.box((x, y, zf - 0.01), (size[0], size[1], 0.03), HEAD)
        lamps.box((sign * (fit.w / 2 - 0.06), y - size[1] * 0.9, zf - 0.01), (0.09, 0.06, 0.03), INDICATOR)
        tx = sign * (fit.w / 2 - 0.12)
        lamps.box((tx, ry, zr + 0.01), (0.16, 0.2, 0.03), TAIL)
        lamps.box((tx, ry - 0.14, zr + 0.01), (0.16, 0.06, 0.03), INDICATOR)
    py, pz = plate_at if plate_at else (ry - 0.05, zr + 0.008)
    lamps.box((0, py, pz), (0.42, 0.12, 0.02), '#e9e6d8')


# ---------------------------------------------------------------------- the ten designs

def build(style, fit, col, acc):
    """The body and lamps of a vehicle of `style` in its colour and accent, in vehicle space."""
    m, lamps = Mesh(), Mesh()
    f = fit
    top, bottom, l, w = f.top, f.bottom, f.l, f.w
    if style == 'hatch':  # Scout: a compact hatchback on tall tyres
        lower_body(m, f, col, nose=(0.2, 0.45), tail=(0.12, 0.1))
        cabin(m, f, -l / 2 + 0.12, 0.45, top, 0.62, 0.55, 0.14, col, roof_col=shade(col, 0.85))
        flares(m, f, TRIM)
        bumpers(m, f, TRIM)
        grille(m, f, bottom + 0.22, top - 0.28)
        stripe(m, f, acc, 0.12, top, 0.45, l / 2 - 0.45, x=-0.2)
        stripe(m, f, acc, 0.12, top, 0.45, l / 2 - 0.45, x=0.2)
        side_stripe(m, f, acc, top - 0.2, top - 0.12, -l / 2 + 0.1, l / 2 - 0.3)
        roof_rack(m, top + 0.66, -l / 2 + 0.45, 0.0, w * 0.34)
        mirrors(m, f, top + 0.1, 0.4, col)
        spare_wheel(m, f, (0, top - 0.3, -l / 2 - 0.13), f.wr * 0.9, f.tw * 0.75, acc)
        head_tail_lamps(lamps, f, top - 0.32, rear_y=top - 0.15, plate_at=BUMPER_PLATE(f))
        exhausts(m, f, [w * 0.3], bottom + 0.08, -l / 2 + 0.05, length=0.12)
    elif style == 'frame':  # Dune Buggy: an open tub, roll cage, engine out back
        lower_body(m, f, col, nose=(0.25, 0.75), tail=(0.18, 0.25), clearance=0.09)
        flares(m, f, acc, clearance=0.09, thickness=0.07, out=0.03)
        for x in (-0.33, 0.33):  # seats
            m.box((x, top + 0.12, -0.15), (0.42, 0.24, 0.5), DARK)
            m.box((x, top + 0.42, -0.42), (0.42, 0.6, 0.12), DARK)
        cage = dict(radius=0.045, col=acc)
        y0, y1 = top, top + 0.95
        roll_hoop(m, 0.68, y0, y1, -0.75, lean=0.05, **cage)
        roll_hoop(m, 0.68, y0, y1 - 0.05, 0.55, lean=-0.35, **cage)
        for x in (-0.61, 0.61):
            m.tube((x, y1, -0.8), (x, y1 - 0.05, 0.9), 0.045, acc)
            m.tube((x * 1.1, top, -0.75), (x * 1.1, bottom + 0.1, -l / 2 + 0.2), 0.04, acc)
        m.box((0, top + 0.12, -l / 2 + 0.55), (0.9, 0.35, 0.7), TRIM, faces={'+y': shade(TRIM, 1.3)})
        exhausts(m, f, [-0.25, 0.25], top + 0.2, -l / 2 + 0.3, length=0.5, up=True)
        m.box((0, bottom + 0.1, l / 2 + 0.05), (w * 0.95, 0.1, 0.12), acc)  # nose bar
        stripe(m, f, DARK, 0.1, top, 0.2, l / 2 - 0.75)
        light_bar(m, y1 + 0.08, 0.85, 1.1, lamps, lamp_count=4)
        head_tail_lamps(lamps, f, top - 0.2, size=(0.2, 0.08), rear_y=top - 0.12)
    elif style == 'jeep':  # Jeep: square, upright screen, soft top, spare wheel on the tail
        lower_body(m, f, col, nose=(0.05, 0.08), tail=(0.03, 0.05))
        cabin(m, f, -l / 2 + 0.08, 0.2, top, 0.75, 0.16, 0.02, acc, roof_col=shade(acc, 0.9), lean=0.04,
              width_share=0.94)
        # the windscreen frame in the body's colour
        m.box((0, top + 0.04, 0.2), (w * 0.95, 0.08, 0.1), col)
        flares(m, f, DARK, thickness=0.12, out=0.08)
        bumpers(m, f, DARK, depth=0.14, height=0.14)
        for k in range(7):  # the slotted grille
            x = -0.42 + k * 0.14
            m.box((x, top - 0.3, l / 2 + 0.005), (0.05, 0.32, 0.02), DARK)
        for x in (-0.55, 0.55):  # bull bar
            m.tube((x, bottom + 0.1, l / 2 + 0.12), (x * 0.9, top, l / 2 + 0.1), 0.035, DARK)
        m.tube((-0.6, top, l / 2 + 0.1), (0.6, top, l / 2 + 0.1), 0.035, DARK)
        spare_wheel(m, f, (0, top - 0.25, -l / 2 - 0.14), f.wr * 0.95, f.tw * 0.8, acc)
        m.tube((w / 2 + 0.04, bottom + 0.35, 0.5), (w / 2 + 0.04, top + 0.7, 0.35), 0.05, DARK)  # snorkel
        mirrors(m, f, top + 0.15, 0.2, DARK)
        head_tail_lamps(lamps, f, top - 0.28, size=(0.2, 0.11), round_lamps=True, x_share=0.36,
                        plate_at=BUMPER_PLATE(f, 0.14, 0.14))
    elif style == 'pickup':  # Pickup: crew cab and an open bed
        lower_body(m, f, col, nose=(0.14, 0.3), tail=(0.03, 0.03))
        cz0, cz1 = -0.4, 1.55
        cabin(m, f, cz0, cz1, top, 0.72, 0.55, 0.05, col, roof_col=shade(col, 0.85), width_share=0.92)
        bed_top = top + 0.38
        for sign in (1, -1):
            m.box((sign * (w / 2 - 0.05), (top + bed_top) / 2, (-l / 2 + cz0) / 2), (0.1, bed_top - top,
                  cz0 + l / 2), col, faces={'+y': acc})
        m.box((0, (top + bed_top) / 2, -l / 2 + 0.05), (w - 0.2, bed_top - top, 0.1), col, faces={'+y': acc})
        m.box((0, top + 0.005, (-l / 2 + cz0) / 2), (w - 0.2, 0.01, cz0 + l / 2 - 0.1), DARK)
        flares(m, f, shade(col, 0.7))
        bumpers(m, f, CHROME)
        grille(m, f, bottom + 0.22, top - 0.2, share=0.5, bars=3)
        side_stripe(m, f, acc, top - 0.22, top - 0.14, -l / 2 + 0.1, l / 2 - 0.25)
        light_bar(m, top + 0.8, cz1 - 0.75, 1.3, lamps)
        mirrors(m, f, top + 0.12, cz1 - 0.05, CHROME)
        head_tail_lamps(lamps, f, top - 0.27, size=(0.3, 0.14), rear_y=top + 0.15)
    elif style == 'rally':  # Rally Car: low hatch, stripes, wing and lamp pod
        lower_body(m, f, col, nose=(0.22, 0.55), tail=(0.15, 0.15), bottom=bottom - 0.06)
        cabin(m, f, -l / 2 + 0.25, 0.55, top, 0.55, 0.62, 0.38, col, lean=0.16)
        flares(m, f, shade(col, 0.9), thickness=0.06, out=0.04)
        bumpers(m, f, acc, height=0.13)
        grille(m, f, bottom + 0.2, top - 0.3, share=0.5)
        for x in (-0.22, 0.22):
            stripe(m, f, acc, 0.1, top, 0.55, l / 2 - 0.55, x=x)
            stripe(m, f, acc, 0.1, top + 0.55, -l / 2 + 0.25 + 0.38, 0.55 - 0.62, x=x)
        side_stripe(m, f, acc, bottom + 0.12, bottom + 0.24, -l / 2 + 0.05, l / 2 - 0.1)
        for sign in (1, -1):  # door numbers
            m.side_panel([(-0.45, top - 0.45), (0.05, top - 0.45), (0.05, top - 0.1), (-0.45, top - 0.1)],
                         sign * w / 2, sign, acc)
        roof_z = -l / 2 + 0.25 + 0.38
        for x in (-0.5, 0.5):
            m.box((x, top + 0.6, roof_z - 0.12), (0.04, 0.1, 0.1), DARK)
        m.box((0, top + 0.66, roof_z - 0.18), (w * 0.92, 0.04, 0.32), acc)
        for sign in (1, -1):  # mud flaps
            m.box((sign * f.ht, bottom + 0.02, f.rear_z - f.wr - 0.05), (f.tw, 0.32, 0.02), DARK)
        m.box((0, top - 0.12, l / 2 + 0.06), (w * 0.7, 0.16, 0.06), DARK)  # the lamp pod
        for k in range(4):
            lamps.disc((-0.45 + k * 0.3, top - 0.12, l / 2 + 0.095), (0, 0, 1), 0.065, HEAD, segments=8)
        head_tail_lamps(lamps, f, top - 0.35, size=(0.26, 0.1), rear_y=top - 0.15)
        exhausts(m, f, [w * 0.3], bottom + 0.1, -l / 2 + 0.05, length=0.15, radius=0.055)
    elif style == 'raider':  # Desert Raider: trophy truck, long bonnet, cage over an open back
        lower_body(m, f, col, nose=(0.22, 0.6), tail=(0.05, 0.05), clearance=0.1)
        cz0, cz1 = -0.85, 0.45
        cabin(m, f, cz0, cz1, top, 0.6, 0.5, 0.1, col, roof_col=acc, lean=0.12, width_share=0.85)
        flares(m, f, acc, clearance=0.1, thickness=0.14, out=0.1)
        bumpers(m, f, acc, depth=0.12, height=0.18)
        grille(m, f, bottom + 0.25, top - 0.25, share=0.55, bars=4)
        stripe(m, f, acc, 0.35, top, cz1 + 0.1, l / 2 - 0.7)
        for x in (-0.6, 0.6):  # the cage over the back
            m.tube((x, top + 0.6, cz0 + 0.05), (x, top + 0.05, -l / 2 + 0.15), 0.04, acc)
        m.tube((-0.6, top + 0.35, -l / 2 + 0.9), (0.6, top + 0.35, -l / 2 + 0.9), 0.04, acc)
        spare_wheel(m, f, (0, top + 0.12, -l / 2 + 0.85), f.wr * 0.9, f.tw * 0.7, col, facing=(0, 1, 0))
        side_stripe(m, f, DARK, top - 0.26, top - 0.1, -l / 2, l / 2 - 0.3)
        light_bar(m, top + 0.68, cz1 - 0.5, 1.4, lamps, lamp_count=6)
        exhausts(m, f, [-0.5, 0.5], bottom - 0.02, -l / 2 + 0.05, length=0.2, radius=0.06)
        head_tail_lamps(lamps, f, top - 0.3, size=(0.3, 0.1), rear_y=top - 0.12)
    elif style == 'suv':  # Forest Ranger: big square wagon with rack, snorkel and spare
        lower_body(m, f, col, nose=(0.1, 0.22), tail=(0.03, 0.04))
        cabin(m, f, -l / 2 + 0.08, 0.8, top, 0.68, 0.45, 0.05, col, roof_col=shade(col, 0.8), lean=0.06,
              width_share=0.94)
        flares(m, f, DARK, thickness=0.1, out=0.06)
        bumpers(m, f, acc, depth=0.15, height=0.18)
        grille(m, f, bottom + 0.35, top - 0.18, share=0.55, bars=4)
        side_stripe(m, f, acc, bottom + 0.15, bottom + 0.25, -l / 2 + 0.1, l / 2 - 0.1)
        roof_rack(m, top + 0.73, -l / 2 + 0.3, 0.3, w * 0.4, col=acc)
        spare_wheel(m, f, (0, top - 0.3, -l / 2 - 0.14), f.wr * 0.92, f.tw * 0.75, acc)
        m.tube((w / 2 + 0.04, bottom + 0.4, 0.85), (w / 2 + 0.04, top + 0.65, 0.7), 0.055, DARK)  # snorkel
        mirrors(m, f, top + 0.12, 0.78, DARK)
        head_tail_lamps(lamps, f, top - 0.3, size=(0.3, 0.14), rear_y=top + 0.1,
                        plate_at=BUMPER_PLATE(f, 0.15, 0.18))
    elif style == 'monster':  # Monster Truck: a pickup high over huge tyres, chassis on show
        lower_body(m, f, col, nose=(0.2, 0.45), tail=(0.06, 0.06), clearance=0.12, bottom=bottom + 0.25)
        cz0, cz1 = -0.75, 0.75
        cabin(m, f, cz0, cz1, top, 0.68, 0.5, 0.05, col, roof_col=acc, width_share=0.8)
        flares(m, f, acc, clearance=0.12, thickness=0.16, out=0.12, bottom=bottom + 0.25)
        # The frame under the body: narrow rails, so the front tyres clear them at full lock,
        # cross bars and the rear axle's shocks.
        for x in (-0.32, 0.32):
            m.box((x, bottom + 0.12, 0), (0.12, 0.22, l * 0.92), DARK)
        for z, half in ((f.front_z, 0.4), (f.rear_z, 0.62)):
            m.box((0, bottom + 0.12, z), (half * 2, 0.14, 0.14), DARK)
        for sign in (1, -1):
            for dz in (-0.22, 0.22):
                m.tube((sign * 0.6, bottom + 0.15, f.rear_z + dz),
                       (sign * (f.ht - f.tw / 2 - 0.16), f.rest_y + 0.1, f.rear_z + dz * 0.6), 0.05, acc)
        for sign in (1, -1):
            m.box((sign * (w / 2 - 0.05), top + 0.2, (-l / 2 + cz0) / 2), (0.1, 0.4, cz0 + l / 2), col,
                  faces={'+y': acc})
        m.box((0, top + 0.2, -l / 2 + 0.05), (w - 0.2, 0.4, 0.1), col, faces={'+y': acc})
        side_stripe(m, f, acc, top - 0.35, top - 0.2, -l / 2 + 0.1, l / 2 - 0.5)
        bumpers(m, f, DARK, y=bottom + 0.38, depth=0.18, height=0.2)
        grille(m, f, bottom + 0.5, top - 0.2, share=0.5, bars=3)
        light_bar(m, top + 0.75, cz1 - 0.55, 1.5, lamps, lamp_count=6)
        exhausts(m, f, [-w / 2 + 0.25, w / 2 - 0.25], top + 0.2, cz0 - 0.1, length=0.7, radius=0.06, up=True)
        head_tail_lamps(lamps, f, top - 0.3, size=(0.32, 0.14), rear_y=top + 0.1)
    elif style == 'truck':  # Hauler 6x6: a cab-forward army lorry with a canvas-covered load
        frame_top = bottom + 0.55
        lower_body(m, f, col, nose=(0.05, 0.05), tail=(0.02, 0.02), top=frame_top, clearance=0.08)
        cz0 = l / 2 - 1.75
        cab_top = frame_top + 1.55
        cab = [(cz0, frame_top), (l / 2, frame_top), (l / 2, frame_top + 0.7), (l / 2 - 0.25, cab_top),
               (cz0, cab_top)]
        hw_at = m.side_prism(cab, w / 2 * 0.97, col, top_half_width=w / 2 * 0.93)
        windows_on_cabin(m, cab, hw_at, [2], side_split=None, margin=0.08, sill=frame_top + 0.8)
        m.box((0, frame_top + 0.35, l / 2 + 0.01), (w * 0.6, 0.4, 0.02), DARK)  # grille
        canvas = shade(col, 1.25)
        box_top = frame_top + 1.45
        m.box((0, (frame_top + box_top) / 2, (-l / 2 + cz0 - 0.1) / 2), (w * 1.0, box_top - frame_top,
              cz0 - 0.1 + l / 2), canvas, faces={'+y': shade(canvas, 1.1)})
        for k in range(5):  # the hoops under the canvas
            z = -l / 2 + 0.2 + k * (cz0 - 0.3 + l / 2) / 4
            m.box((0, box_top + 0.01, z), (w * 1.01, 0.04, 0.08), shade(canvas, 0.8))
            for sign in (1, -1):
                m.box((sign * (w / 2 + 0.005), (frame_top + box_top) / 2, z), (0.02, box_top - frame_top, 0.08),
                      shade(canvas, 0.8))
        bumpers(m, f, acc, y=bottom + 0.2, depth=0.2, height=0.22)
        m.tube((w / 2 - 0.1, frame_top, cz0 - 0.05), (w / 2 - 0.1, cab_top + 0.3, cz0 - 0.05), 0.07, DARK)
        mirrors(m, f, frame_top + 1.0, l / 2 - 0.2, DARK)
        head_tail_lamps(lamps, f, frame_top + 0.2, size=(0.25, 0.15), round_lamps=True, rear_y=bottom + 0.35)
    elif style == 'proto':  # Apex Prototype: a low wedge with a canopy, side pods and a big wing
        lower_body(m, f, col, nose=(0.4, 1.2), tail=(0.12, 0.25), bottom=bottom - 0.1)  # skirts sit low
        cabin(m, f, -0.8, 0.6, top, 0.42, 0.7, 0.55, col, lean=0.2, width_share=0.55, split=False)
        for sign in (1, -1):  # side pods with intakes
            m.box((sign * (w / 2 - 0.05), top - 0.1, -0.35), (0.12, 0.2, 1.4), shade(col, 1.15))
            m.side_panel([(0.05, top - 0.4), (0.3, top - 0.4), (0.3, top - 0.15), (0.05, top - 0.15)],
                         sign * w / 2, sign, DARK)
        flares(m, f, shade(col, 1.2), thickness=0.05, out=0.03)
        stripe(m, f, acc, 0.08, top, 0.6, l / 2 - 1.2, x=0)
        side_stripe(m, f, acc, bottom + 0.1, bottom + 0.16, -l / 2 + 0.1, l / 2 - 0.3)
        wing_y = top + 0.45
        for x in (-0.35, 0.35):
            m.box((x, top + 0.22, -l / 2 + 0.35), (0.035, 0.46, 0.12), DARK)
        m.box((0, wing_y, -l / 2 + 0.3), (w * 1.02, 0.05, 0.45), acc)
        for sign in (1, -1):
            m.box((sign * (w * 0.51 + 0.02), wing_y - 0.04, -l / 2 + 0.3), (0.03, 0.2, 0.5), col)
        m.box((0, bottom + 0.06, -l / 2 + 0.1), (w * 0.8, 0.12, 0.25), DARK)  # diffuser
        m.box((0, bottom + 0.05, l / 2 - 0.05), (w * 1.02, 0.06, 0.2), acc)  # splitter
        exhausts(m, f, [-0.12, 0.12], bottom + 0.3, -l / 2 + 0.05, length=0.12, radius=0.05)
        head_tail_lamps(lamps, f, bottom + 0.2, size=(0.35, 0.06), x_share=0.33, rear_y=top - 0.12)
    else:
        raise ValueError('no design for style ' + style)
    return m, lamps
