#!/usr/bin/python3
"""Draws every person of Quorlin's War: the walking strips and the still figures.

Run with Debian's python (it needs python3-cairo, python3-pil, python3-numpy):

    /usr/bin/python3 tools/art/figures.py [--out assets/images]

Every figure is a small 3-D puppet (a stack of elliptical slices for the body,
capsules for the limbs, an ellipsoid head) seen from the game's high
three-quarter camera, so the eight walking directions of one character are
the same body turned, not eight separate drawings.  Shapes are flat colours
with a 2 px dark outline and one cel-shadow tone towards the bottom right
(the light comes from the top left).  There is no randomness at all, and the
PNGs carry no metadata, so a run always writes the same bytes.

Where things sit in a frame follows from how the game draws them:
  * a walking figure is drawn with the frame's top-left at its feet box's
    top-left, 59 units up, and the box is 64 wide and 69 high, so the feet
    land on row 127 of every frame and the body is centred on x = 32 of the
    frame (the middle of the box), not on the middle of the frame, which would
    make the figure jump sideways when it turns;
  * the 132 and 136 high south strips are drawn at the same 59 units above the
    box, so their feet stay on row 127 too; the extra rows below stay clear;
  * the game cuts frame k of a strip at 0.33 * k * width and shows 0.33 of
    the width, not an exact third, so each frame is placed at that offset.
"""

import argparse
import math
import os
import sys

import cairo
import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import style as S  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))

# ---- camera and look ----------------------------------------------------------

KZ = 0.30                    # how far a point nearer the viewer sits lower on screen
SHADOW_RGB = (0.78, 0.78, 0.84)   # the one cel-shadow tone, multiplied over a colour
OUTLINE = S.OUTLINE
OUTLINE_W = 2 * S.OUTLINE_WIDTH   # stroked centred under the fill: 2 px show outside
FEET_ROW = 127               # the feet box's bottom row in every frame
BOX_CENTRE = 32              # the feet box is 64 wide and starts at the frame's left
FRAME_STEP = 0.33            # the game's frame cut, as a fraction of the strip width

DIRECTIONS = ['north', 'northeast', 'east', 'southeast',
              'south', 'southwest', 'west', 'northwest']
# Facing angle about the vertical: 0 looks at the viewer, 90 walks to the right.
FACING = {'north': 180, 'northeast': 135, 'east': 90, 'southeast': 45,
          'south': 0, 'southwest': -45, 'west': -90, 'northwest': -135}


def rgb(h):
    r, g, b = S.hex_rgb(h)
    return (r / 255.0, g / 255.0, b / 255.0)


def wrap(a):
    """Angle in degrees to (-180, 180]."""
    a = math.fmod(a + 180.0, 360.0)
    if a < 0:
        a += 360.0
    return a - 180.0


class View:
    """The camera for one facing: body coordinates (u right, v forward, y up)
    to screen offsets from the point between the feet."""

    def __init__(self, facing):
        a = math.radians(facing)
        self.facing = facing
        self.fX, self.fZ = math.sin(a), math.cos(a)      # forward on screen x, towards viewer
        self.rX, self.rZ = -math.cos(a), math.sin(a)     # the figure's right hand side

    def world(self, u, v):
        return u * self.rX + v * self.fX, u * self.rZ + v * self.fZ

    def proj(self, p):
        u, v, y = p
        X, Z = self.world(u, v)
        return (X, -y + Z * KZ)

    def depth(self, p):
        return self.world(p[0], p[1])[1]


# ---- polygons -----------------------------------------------------------------

def ellipse(cx, cy, rx, ry, n=28, rot=0.0):
    c, s = math.cos(rot), math.sin(rot)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def capsule(p1, p2, r1, r2=None, n=10):
    """Rounded limb from p1 (radius r1) to p2 (radius r2), as one polygon."""
    if r2 is None:
        r2 = r1
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return ellipse(p1[0], p1[1], max(r1, r2), max(r1, r2), 16)
    a = math.atan2(dy, dx)
    pts = []
    for i in range(n + 1):     # the far cap, round the end of p2
        t = a - math.pi / 2 + math.pi * i / n
        pts.append((p2[0] + r2 * math.cos(t), p2[1] + r2 * math.sin(t)))
    for i in range(n + 1):     # the near cap, round p1
        t = a + math.pi / 2 + math.pi * i / n
        pts.append((p1[0] + r1 * math.cos(t), p1[1] + r1 * math.sin(t)))
    return pts


def signed_area(poly):
    s = 0.0
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        s += x1 * y2 - x2 * y1
    return s / 2


def oriented(poly):
    """All polygons counter-clockwise, so a non-zero fill of several is their union."""
    return poly if signed_area(poly) >= 0 else poly[::-1]


def clip_poly(poly, f):
    """Sutherland-Hodgman: keep the part of poly where f(p) <= 0."""
    out = []
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        fa, fb = f(a), f(b)
        if fa <= 0:
            out.append(a)
        if (fa <= 0) != (fb <= 0):
            t = fa / (fa - fb)
            out.append(tuple(a[k] + (b[k] - a[k]) * t for k in range(len(a))))
    return out


def densify(poly, step, closed=True):
    out = []
    n = len(poly)
    m = n if closed else n - 1
    for i in range(m):
        a, b = poly[i], poly[(i + 1) % n]
        d = max(abs(b[0] - a[0]) / step[0], abs(b[1] - a[1]) / step[1])
        k = max(1, int(math.ceil(d)))
        for j in range(k):
            t = j / k
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    if not closed:
        out.append(poly[-1])
    return out


# ---- the canvas ---------------------------------------------------------------

class Canvas:
    """A cairo surface with the figure's ground point at (ox, oy); `xf`, when
    given, bends every screen point first (used to lay a body on the floor)."""

    def __init__(self, w, h, ox, oy, xf=None):
        self.w, self.h = w, h
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surf)
        self.ctx.set_antialias(cairo.ANTIALIAS_GOOD)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        self.ox, self.oy, self.xf = ox, oy, xf

    def pt(self, p):
        x, y = p[0], p[1]
        if self.xf:
            x, y = self.xf(x, y)
        return (x + self.ox, y + self.oy)

    def _path(self, polys, dx=0.0, dy=0.0):
        ctx = self.ctx
        for poly in polys:
            ctx.move_to(poly[0][0] + dx, poly[0][1] + dy)
            for x, y in poly[1:]:
                ctx.line_to(x + dx, y + dy)
            ctx.close_path()

    def screen(self, polys):
        return [oriented([self.pt(p) for p in poly]) for poly in polys if len(poly) >= 3]

    def paint(self, polys, colour, shadow=0.28, outline=True):
        """Fill the union of polys with a flat colour, a 2 px outline round the
        union and the cel shadow where the shape, moved towards the light, no
        longer covers it."""
        ctx = self.ctx
        polys = self.screen(polys)
        if not polys:
            return
        if outline:
            ctx.new_path()
            self._path(polys)
            ctx.set_source_rgb(*rgb(OUTLINE))
            ctx.set_line_width(OUTLINE_W)
            ctx.stroke()
        ctx.new_path()
        self._path(polys)
        ctx.set_source_rgb(*rgb(colour))
        ctx.fill()
        if shadow:
            xs = [x for poly in polys for x, _ in poly]
            ys = [y for poly in polys for _, y in poly]
            k = shadow * min(max(xs) - min(xs), max(ys) - min(ys))
            k = max(1.5, min(7.0, k))
            self.shade(polys, k)

    def shade(self, polys, k):
        ctx = self.ctx
        ctx.push_group()
        self._path(polys)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_DEST_OUT)
        self._path(polys, -k, -0.6 * k)
        ctx.fill()
        mask = ctx.pop_group()
        ctx.set_operator(cairo.OPERATOR_MULTIPLY)
        ctx.set_source_rgb(*SHADOW_RGB)
        ctx.mask(mask)
        ctx.set_operator(cairo.OPERATOR_OVER)

    def line(self, pts, colour, width, outline=True):
        """A stroke (tubing, straps, strings) with its own outline."""
        ctx = self.ctx
        pts = [self.pt(p) for p in pts]
        if len(pts) < 2:
            return
        for col, wd in (((OUTLINE, width + 2.4) if outline else (None, 0)), (colour, width)):
            if col is None:
                continue
            ctx.new_path()
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
            ctx.set_source_rgb(*rgb(col))
            ctx.set_line_width(wd)
            ctx.stroke()

    def ink(self, pts, width=1.2, colour=OUTLINE, closed=False):
        """A plain drawn line: seams, mouths, folds."""
        ctx = self.ctx
        pts = [self.pt(p) for p in pts]
        ctx.new_path()
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        if closed:
            ctx.close_path()
        ctx.set_source_rgb(*rgb(colour))
        ctx.set_line_width(width)
        ctx.stroke()

    def blob(self, polys, colour, alpha=1.0):
        """Flat fill without outline or shadow: eyes, prints, highlights."""
        ctx = self.ctx
        ctx.new_path()
        self._path(self.screen(polys))
        ctx.set_source_rgba(*rgb(colour), alpha)
        ctx.fill()

    def clip(self, polys):
        ctx = self.ctx
        ctx.save()
        ctx.new_path()
        self._path(self.screen(polys))
        ctx.clip()

    def unclip(self):
        self.ctx.restore()

    def image(self):
        return S.cairo_to_pil(self.surf)


# ---- body parts ---------------------------------------------------------------

class Tube:
    """A body part made of horizontal elliptical slices: (y, half width, half
    depth, forward offset of the centre), listed from the top down."""

    def __init__(self, view, slices):
        self.view = view
        self.sl = sorted(slices, key=lambda s: -s[0])

    def at(self, y):
        sl = self.sl
        if y >= sl[0][0]:
            return sl[0][1:]
        if y <= sl[-1][0]:
            return sl[-1][1:]
        for (y1, *p1), (y2, *p2) in zip(sl, sl[1:]):
            if y2 <= y <= y1:
                t = (y1 - y) / (y1 - y2) if y1 != y2 else 0
                return tuple(a + (b - a) * t for a, b in zip(p1, p2))

    def ring(self, y, n=32):
        a, b, vc = self.at(y)
        return [self.view.proj((a * math.sin(t), vc + b * math.cos(t), y))
                for t in (2 * math.pi * i / n for i in range(n))]

    def outline(self):
        """Silhouette: top and bottom rings plus the band between the slices' extremes."""
        left, right = [], []
        ys = [s[0] for s in self.sl]
        fine = []
        for y1, y2 in zip(ys, ys[1:]):
            k = max(1, int((y1 - y2) / 3))
            fine += [y1 + (y2 - y1) * i / k for i in range(k)]
        fine.append(ys[-1])
        for y in fine:
            r = self.ring(y)
            left.append(min(r))
            right.append(max(r))
        band = left + right[::-1]
        return [self.ring(ys[0]), self.ring(ys[-1]), band]

    def surface(self, phi, y, out=0.0):
        a, b, vc = self.at(y)
        t = math.radians(phi)
        return (( a + out) * math.sin(t), vc + (b + out) * math.cos(t), y)

    def centre_phi(self, y):
        """The angle round the slice that faces the viewer."""
        a, b, _ = self.at(y)
        A = self.view.rZ / a
        B = self.view.fZ / b
        return math.degrees(math.atan2(A, B))

    def facing(self, phi, y):
        """1 when a surface point looks straight at the viewer, 0 at the silhouette."""
        return math.cos(math.radians(wrap(phi - self.centre_phi(y))))

    def visible_region(self, region, lim=89.0):
        """A region drawn in (angle, height) on the body, cut to what faces the
        viewer, as a screen polygon."""
        region = densify(region, (4.0, 2.0))
        cs = [self.centre_phi(y) for _, y in region]
        mean = sum(p for p, _ in region) / len(region)
        off = 360.0 * round((mean - cs[len(cs) // 2]) / 360.0)
        rel = [(p - c - off, y, c + off) for (p, y), c in zip(region, cs)]
        rel = clip_poly(rel, lambda q: q[0] - lim)
        if len(rel) >= 3:
            rel = clip_poly(rel, lambda q: -lim - q[0])
        if len(rel) < 3:
            return None
        return [self.view.proj(self.surface(p + c, y)) for p, y, c in rel]

    def visible_runs(self, curve, lim=89.0):
        """A curve in (angle, height) cut into the runs that face the viewer."""
        curve = densify(curve, (3.0, 1.5), closed=False)
        runs, cur = [], []
        for p, y in curve:
            if abs(wrap(p - self.centre_phi(y))) < lim:
                cur.append(self.view.proj(self.surface(p, y)))
            elif cur:
                runs.append(cur)
                cur = []
        if cur:
            runs.append(cur)
        return [r for r in runs if len(r) >= 2]


class Head:
    """An ellipsoid head: horizontal radius r, vertical radius rv, centre c."""

    def __init__(self, view, c, r=8.5, rv=10.0):
        self.view, self.c, self.r, self.rv = view, c, r, rv
        self.cx, self.cy = view.proj(c)
        self.phic = math.degrees(math.atan2(view.rZ, view.fZ))

    def point(self, phi, h, out=0.0):
        t = math.radians(phi)
        hh = max(-self.rv, min(self.rv, h))
        rho = self.r * math.sqrt(max(0.0, 1 - (hh / self.rv) ** 2)) + out
        u, v, y = self.c
        return self.view.proj((u + rho * math.sin(t), v + rho * math.cos(t), y + h))

    def rel(self, phi):
        return wrap(phi - self.phic)

    def facing(self, phi):
        return math.cos(math.radians(self.rel(phi)))

    def shape(self, scale=1.0):
        return ellipse(self.cx, self.cy, self.r * scale, self.rv * scale, 32)

    def cap(self, edge, puff=1.0, top_extra=0.0, n=36):
        """The part of the head above edge(phi) (a height), as seen: hair, caps."""
        bound = []
        for i in range(n + 1):
            rel = -90 + 180 * i / n
            phi = rel + self.phic
            bound.append(self.point(phi, edge(phi)))
        if bound[0][0] > bound[-1][0]:
            bound = bound[::-1]
        # over the top of the silhouette, from the right end back to the left
        def ang(p):
            s = max(-1.0, min(1.0, (self.cy - p[1]) / self.rv))
            return math.asin(s)
        ar = ang(bound[-1])
        al = math.pi - ang(bound[0])
        arc = []
        for i in range(1, 24):
            t = ar + (al - ar) * i / 24
            arc.append((self.cx + self.r * math.cos(t), self.cy - self.rv * math.sin(t) - top_extra * math.sin(t) ** 4))
        poly = bound + arc
        return [(self.cx + (x - self.cx) * puff, self.cy + (y - self.cy) * puff) for x, y in poly]


# ---- the puppet ---------------------------------------------------------------

def ik(hip, ankle, l1, l2, bend):
    """Knee (or elbow) of a two-bone limb, bent towards `bend`."""
    d = [a - h for a, h in zip(ankle, hip)]
    dist = math.sqrt(sum(x * x for x in d))
    if dist >= l1 + l2 - 1e-6:
        return tuple(h + x * l1 / dist for h, x in zip(hip, d)), ankle
    a = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    hgt = math.sqrt(max(0.0, l1 * l1 - a * a))
    unit = [x / dist for x in d]
    dot = sum(b * u for b, u in zip(bend, unit))
    perp = [b - dot * u for b, u in zip(bend, unit)]
    pl = math.sqrt(sum(x * x for x in perp)) or 1.0
    perp = [x / pl for x in perp]
    knee = tuple(h + u * a + p * hgt for h, u, p in zip(hip, unit, perp))
    return knee, ankle


def add(p, q):
    return tuple(a + b for a, b in zip(p, q))


class Character:
    """Everything that makes one person: body measurements, colours and the
    details drawn on top.  Subclasses override the detail hooks."""

    skin = S.SKIN
    hair = '#2a2326'
    hip_y = 46.0
    hip_w = 5.5
    thigh, shin = 22.0, 21.0
    leg_r = (4.6, 3.6)          # thigh and ankle radius
    shoulder_y = 83.0
    shoulder_w = 14.0
    upper_arm, fore_arm = 17.5, 15.5
    arm_r = (3.8, 3.0)
    hand_r = 3.3
    head_y = 101.0
    head_fwd = 0.5
    head_r = (8.5, 10.0)
    neck_r = 3.6
    stride = 9.0
    swing = 26.0
    trousers = '#555a63'        # upper leg colour
    lower_leg = None            # shin colour (skin, boots) below `lower_from`
    lower_from = 0.0
    shoe = '#2b2727'
    shoe_len = (2.5, 7.0)       # heel and toe from the ankle
    sleeve = '#ffffff'
    sleeve_len = 1.0            # 1 long sleeve, 0.5 short, 0 bare
    cuff = None
    shade_depth = 0.28

    # -- the body for a facing and a pose --------------------------------------
    def torso_slices(self, pose):
        raise NotImplementedError

    def leg_pose(self, side, pose):
        """(hip, ankle, toe lift) for side +1 (right) or -1 (left)."""
        s = self.stride
        fwd = 0.0
        if pose == 'left':
            fwd = s if side < 0 else -s
        elif pose == 'right':
            fwd = s if side > 0 else -s
        L = self.thigh + self.shin
        hip_y = self.hip_y
        if fwd:
            hip_y = min(hip_y, 3.0 + math.sqrt(L * L - s * s) - 0.4)
        hip = (side * self.hip_w, 0.0, hip_y)
        if fwd > 0:
            ankle = (side * (self.hip_w - 0.5), fwd, 3.6)
            lift = 1.5          # heel strikes, toe a little up
        elif fwd < 0:
            ankle = (side * (self.hip_w - 0.5), fwd, 8.0)
            lift = -5.0         # pushing off: heel up, toe on the ground
        else:
            ankle = (side * (self.hip_w + 0.3), 0.0, 3.6)
            lift = 0.0
        return hip, ankle, lift

    def arm_pose(self, side, pose, tube):
        """(shoulder, elbow, hand) for one arm."""
        a, b, vc = tube.at(self.shoulder_y)
        sh = (side * self.shoulder_w, vc, self.shoulder_y)
        th = 4.0
        if pose == 'left':
            th = self.swing if side > 0 else -self.swing * 0.8
        elif pose == 'right':
            th = self.swing if side < 0 else -self.swing * 0.8
        abd = 0.12
        t = math.radians(th)
        d1 = (side * math.sin(abd), math.sin(t), -math.cos(t))
        el = add(sh, tuple(x * self.upper_arm for x in d1))
        t2 = math.radians(th + (22 if th > 0 else 8))
        d2 = (side * math.sin(abd) * 0.4, math.sin(t2), -math.cos(t2))
        hand = add(el, tuple(x * self.fore_arm for x in d2))
        return sh, el, hand

    # -- hooks for details ------------------------------------------------------
    def torso_details(self, cv, view, tube, pose):
        pass

    def head_back(self, cv, view, head):
        """Drawn before the head (behind it)."""

    def face(self, cv, view, head):
        default_face(cv, head, self)

    def hair_and_hat(self, cv, view, head):
        pass

    def neckwear(self, cv, view, tube, head):
        pass

    def long_hair(self, cv, view, head):
        pass

    def prop_items(self, cv, view, pose, joints):
        """Extra (depth, draw function) items: rifles, drip stands."""
        return []

    def hand_colour(self, side):
        return self.skin

    def leg_colours(self):
        return self.trousers, self.lower_leg

    def foot(self, cv, view, side, ankle, lift):
        heel = add(ankle, (0, -self.shoe_len[0], -0.5 + max(0, -lift) * 0.0))
        toe = add(ankle, (0, self.shoe_len[1], -1.2 + lift * 0.3))
        if lift < 0:
            toe = (toe[0], toe[1] - 2.0, 2.2)
        r = 3.1
        p1, p2 = view.proj(heel), view.proj(toe)
        cv.paint([capsule(p1, p2, r + 0.3, r - 0.2)], self.shoe, 0.3)

    def draw_leg(self, cv, view, side, pose):
        hip, ankle, lift = self.leg_pose(side, pose)
        knee, _ = ik(hip, ankle, self.thigh, self.shin, (0, 1, 0))
        up, low = self.leg_colours()
        ph, pk, pa = view.proj(hip), view.proj(knee), view.proj(ankle)
        r1, r2 = self.leg_r
        rk = (r1 + r2) / 2 + 0.2
        if low is None or self.lower_from <= 0:
            self.foot(cv, view, side, ankle, lift)
            cv.paint([capsule(ph, pk, r1, rk), capsule(pk, pa, rk, r2)], up, self.shade_depth)
        else:
            # shin split at `lower_from` above the ankle: boots, bare skin or socks
            t = min(1.0, self.lower_from / max(1e-6, knee[2] - ankle[2]))
            split = tuple(a + (k - a) * t for a, k in zip(ankle, knee))
            ps = view.proj(split)
            rs = r2 + (rk - r2) * t
            if self.lower_over:
                cv.paint([capsule(ph, pk, r1, rk), capsule(pk, ps, rk, rs)], up, self.shade_depth)
                self.foot(cv, view, side, ankle, lift)
                cv.paint([capsule(ps, pa, rs + 0.6, r2 + 0.6)], low, self.shade_depth)
            else:
                self.foot(cv, view, side, ankle, lift)
                cv.paint([capsule(ps, pa, rs, r2)], low, self.shade_depth)
                cv.paint([capsule(ph, pk, r1, rk), capsule(pk, ps, rk, rs)], up, self.shade_depth)

    lower_over = False      # boots drawn over the trouser leg

    def draw_arm(self, cv, view, side, pose, tube, joints=None):
        sh, el, hand = joints or self.arm_pose(side, pose, tube)
        ps, pe, ph = view.proj(sh), view.proj(el), view.proj(hand)
        r1, r2 = self.arm_r
        re = (r1 + r2) / 2
        # hand first when it is behind the forearm
        hand_behind = view.depth(hand) < view.depth(el) - 1
        hand_poly = [ellipse(ph[0], ph[1] + 0.8, self.hand_r, self.hand_r * 1.1, 16)]
        if hand_behind:
            cv.paint(hand_poly, self.hand_colour(side), 0.3)
        if self.sleeve_len >= 1.0:
            cv.paint([capsule(ps, pe, r1, re), capsule(pe, ph, re, r2)], self.sleeve, self.shade_depth)
            if self.cuff:
                c1 = tuple(e + (h - e) * 0.70 for e, h in zip(pe, ph))
                c2 = tuple(e + (h - e) * 0.86 for e, h in zip(pe, ph))
                cv.paint([capsule(c1, c2, r2 + 0.5, r2 + 0.5)], self.cuff, 0.3)
        else:
            cv.paint([capsule(pe, ph, re - 0.2, r2 - 0.3)], self.skin, self.shade_depth)
            if self.sleeve_len > 0:
                ts = self.sleeve_len * 1.6
                pm = tuple(s + (e - s) * min(1.0, ts) for s, e in zip(ps, pe))
                cv.paint([capsule(ps, pe, r1 - 0.4, re - 0.3)], self.skin, self.shade_depth)
                cv.paint([capsule(ps, pm, r1 + 0.9, r1 + 0.9)], self.sleeve, self.shade_depth)
            else:
                cv.paint([capsule(ps, pe, r1 - 0.3, re - 0.2)], self.skin, self.shade_depth)
        if not hand_behind:
            cv.paint(hand_poly, self.hand_colour(side), 0.3)
        self.arm_details(cv, view, side, (sh, el, hand), (ps, pe, ph))

    def arm_details(self, cv, view, side, joints, pts):
        pass

    # -- one frame ---------------------------------------------------------
    def render_to(self, cv, facing, pose):
        """Draw the whole figure, back to front."""
        view = View(facing)
        tube = Tube(view, self.torso_slices(pose))
        hy, hf = self.head_pos(pose)
        head = Head(view, (0.0, hf, hy), *self.head_r)
        items = []
        for side in (-1, 1):
            hip, ankle, _ = self.leg_pose(side, pose)
            items.append((-1000 + view.depth(add(hip, ankle)) / 2,
                          lambda s=side: self.draw_leg(cv, view, s, pose)))
        items.append((-500, lambda: self.draw_hips(cv, view, tube, pose)))
        joints = {}
        for side in (-1, 1):
            j = self.arm_joints(side, pose, tube)
            joints[side] = j
            d = sum(view.depth(p) for p in j) / 3
            d = d + 0.5 if d > -1.5 else d - 100
            items.append((d, lambda s=side, jj=j: self.draw_arm(cv, view, s, pose, tube, jj)))
        items.append((0, lambda: self.draw_torso(cv, view, tube, pose)))
        items.append((400, lambda: self.draw_head(cv, view, tube, head, pose)))
        # long hair hangs behind the shoulders unless we look at the back
        back = head.facing(180) > 0.2
        items.append((401 if back else -0.3, lambda: self.long_hair(cv, view, head)))
        for depth, fn in self.prop_items(cv, view, pose, joints):
            items.append((depth, fn))
        for _, fn in sorted(items, key=lambda it: it[0]):
            fn()

    def arm_joints(self, side, pose, tube):
        return self.arm_pose(side, pose, tube)

    def head_pos(self, pose):
        bob = 0.0
        if pose in ('left', 'right'):
            L = self.thigh + self.shin
            bob = min(0.0, 3.0 + math.sqrt(L * L - self.stride ** 2) - 0.4 - self.hip_y)
        return self.head_y + bob, self.head_fwd

    def draw_hips(self, cv, view, tube, pose):
        pass

    def draw_torso(self, cv, view, tube, pose):
        cv.paint(tube.outline(), self.body_colour, self.shade_depth)
        cv.clip(tube.outline())
        self.torso_details(cv, view, tube, pose)
        cv.unclip()

    def draw_head(self, cv, view, tube, head, pose):
        # neck from inside the collar to under the chin
        top = tube.sl[0]
        pn1 = view.proj((0, top[3] + 0.5, top[0] - 2))
        pn2 = view.proj((0, head.c[1] - 0.5, head.c[2] - 6))
        cv.paint([capsule(pn1, pn2, self.neck_r, self.neck_r)], self.skin, 0.35)
        self.neckwear(cv, view, tube, head)
        self.head_back(cv, view, head)
        # ears: behind the head when seen edge on, on it when turned towards us
        ears_front = []
        for phi in (90, -90):
            f = head.facing(phi)
            if f < -0.5:
                continue
            p = head.point(phi, -0.5, 0.9 if f < 0.5 else -0.4)
            e = [ellipse(p[0], p[1], 2.3 if f > 0.5 else 2.0, 3.1, 14)]
            if f < 0.5:
                cv.paint(e, self.skin, 0.3)
            else:
                ears_front.append((e, p))
        shape = [head.shape()]
        nf = head.facing(0)
        if abs(head.rel(0)) > 35 and nf > -0.3:
            p = head.point(0, -1.8, 0.9)
            shape.append(ellipse(p[0], p[1], 2.1, 2.2, 14))
        cv.paint(shape, self.skin, 0.3)
        for e, p in ears_front:
            cv.paint(e, self.skin, 0.0)
            cv.ink([(p[0] - 0.6, p[1] - 1.4), (p[0] + 0.6, p[1] - 0.2), (p[0] - 0.2, p[1] + 1.3)], 0.8,
                   S.shade(self.skin, 0.65))
        self.face(cv, view, head)
        self.hair_and_hat(cv, view, head)

    body_colour = '#ffffff'


def default_face(cv, head, ch, eyes='open', brows=True, mouth='flat'):
    """Eyes, brows, a nose mark and a mouth on whatever side of the head faces us."""
    for phi in (-26, 26):
        f = head.facing(phi)
        if f < 0.25:
            continue
        p = head.point(phi, 0.0)
        w = 1.25 * (0.45 + 0.55 * f)
        if eyes == 'open':
            cv.blob([ellipse(p[0], p[1], w, 1.75, 12)], OUTLINE)
        else:
            cv.ink([(p[0] - 1.8 * f, p[1] + 0.2), (p[0], p[1] + 0.9), (p[0] + 1.8 * f, p[1] + 0.2)], 1.0)
        if brows:
            b1 = head.point(phi - 9, 3.6)
            b2 = head.point(phi + 9, 3.4)
            cv.ink([b1, b2], 1.1, getattr(ch, 'brow', OUTLINE))
    f0 = head.facing(0)
    if f0 > 0.2:
        p = head.point(0, -2.2)
        q = head.point(8, -3.4)
        cv.ink([p, q], 1.0, S.shade(ch.skin, 0.7))
    if f0 > -0.1:
        m1, m2 = head.point(-7, -5.6), head.point(7, -5.6)
        if f0 < 0.6:
            # in profile only the near end of the mouth shows
            m1 = head.point(head.rel(0) > 0 and 2 or -2, -5.6)
            m2 = head.point(head.rel(0) > 0 and 12 or -12, -5.8)
        if mouth == 'flat':
            cv.ink([m1, m2], 1.1, '#7a3f3a')
        elif mouth == 'frown':
            mid = head.point(0, -5.0)
            cv.ink([m1, mid, m2], 1.1, '#7a3f3a')


def edge_fn(front, side, back, jag=0.0, teeth=9):
    """Hairline height round the head: front (phi 0), sides (+-90) and back."""
    def e(phi):
        t = math.radians(phi)
        c = math.cos(t)
        h = side + (front - side) * math.sqrt(max(0.0, c)) + (back - side) * max(0.0, -c)
        if jag:
            h += jag * (abs(math.sin(t * teeth / 2.0)) - 0.5)
        return h
    return e


# ---- the hospital staff and the player --------------------------------------------

def coat_slices(top=89, sh=85.5, hem=24.0, flare=1.0, a=1.0, pose='stand', hem_b=None):
    walk = pose in ('left', 'right')
    hb = (hem_b if hem_b is not None else 8.5 * flare) + (2.5 if walk else 0)
    return [(top, 7.5 * a, 5.5, 0.0), (sh, 12.5 * a, 7.0, 0.0), (80, 12.5 * a, 8.0, 0.3),
            (66, 10.8 * a, 7.2, 0.3), (52, 11.8 * a, 7.6, 0.0),
            (hem, (12.5 + 1.5 * flare) * a, hb, -0.3)]


class Doctor(Character):
    skin = '#e8bf9c'
    hair = '#b9bcc2'
    body_colour = '#f7f7f3'
    sleeve = '#f7f7f3'
    trousers = '#686d77'
    shoe = '#2f2724'
    brow = '#8d9096'

    def torso_slices(self, pose):
        return coat_slices(hem=25.0, pose=pose)

    def torso_details(self, cv, view, tube, pose):
        shirt, tie = '#b9d3e6', S.TRIM
        # open collar: shirt and tie in the V of the lapels
        v = tube.visible_region([(-16, 87.5), (16, 87.5), (4, 70), (-4, 70)])
        if v:
            cv.paint([v], shirt, 0.0)
            t = tube.visible_region([(-3, 86), (3, 86), (2.4, 73), (0, 70.5), (-2.4, 73)])
            if t:
                cv.paint([t], tie, 0.0)
            for sgn in (-1, 1):
                lap = tube.visible_region([(sgn * 16, 87.5), (sgn * 26, 86), (sgn * 8, 68),
                                           (sgn * 4, 70)])
                if lap:
                    cv.paint([lap], self.body_colour, 0.0)
        # the coat's front edge and buttons
        for run in tube.visible_runs([(1, 69), (1, 26)]):
            cv.ink(run, 1.1)
        for y in (64, 55, 46):
            if tube.facing(-4, y) > 0.3:
                p = view.proj(tube.surface(-4, y))
                cv.paint([ellipse(p[0], p[1], 1.1, 1.1, 8)], '#d9d9d2', 0.0, outline=False)
                cv.ink(ellipse(p[0], p[1], 1.2, 1.2, 8), 0.8, closed=True)
        # pockets low on both sides, a breast pocket with pens on the left
        for sgn in (-1, 1):
            pk = tube.visible_region([(sgn * 22, 48), (sgn * 50, 48), (sgn * 50, 38), (sgn * 22, 38)], 80)
            if pk:
                cv.ink(pk, 1.0, closed=True)
        bp = tube.visible_region([(-28, 77), (-50, 77), (-50, 70), (-28, 70)], 80)
        if bp:
            for phi, col in ((-33, S.RED), (-38, '#3c6fa8')):
                run = tube.visible_runs([(phi, 76.5), (phi, 80.5)], 80)
                for r in run:
                    cv.line(r, col, 1.3, outline=False)
            cv.paint([bp], self.body_colour, 0.0)
            cv.ink(bp, 1.0, closed=True)
        # the back seam and a vent, seen from behind
        for run in tube.visible_runs([(180, 80), (180, 26)]):
            cv.ink(run, 1.0, S.shade(self.body_colour, 0.7))
        self.stethoscope(cv, view, tube)

    def stethoscope(self, cv, view, tube):
        tubec = '#2f3440'
        # round the back of the neck
        for run in tube.visible_runs([(100, 87.5), (140, 88.8), (180, 89.3), (220, 88.8), (260, 87.5)]):
            cv.line(run, tubec, 1.6, outline=False)
        # left side: long tube to the chest piece; right side: the ear pieces, shorter
        left = [(-95, 87.5), (-40, 86.5), (-26, 80), (-20, 71), (-18, 66)]
        right = [(95, 87.5), (40, 86.5), (28, 80), (24, 75)]
        for curve in (left, right):
            for run in tube.visible_runs(curve):
                cv.line(run, tubec, 1.6, outline=False)
        if tube.facing(-18, 64) > 0.2:
            p = view.proj(tube.surface(-18, 64))
            w = 2.6 * (0.5 + 0.5 * tube.facing(-18, 64))
            cv.paint([ellipse(p[0], p[1], w, 2.6, 14)], S.METAL, 0.35)
        if tube.facing(24, 74) > 0.2:
            for dphi in (-4, 4):
                p = view.proj(tube.surface(24 + dphi, 74))
                cv.paint([ellipse(p[0], p[1], 1.2, 1.2, 8)], S.METAL, 0.0)

    def face(self, cv, view, head):
        default_face(cv, head, self)
        # spectacles: round lenses on the visible eyes, and the arm to the ear
        frame = '#2a2a30'
        for phi in (-26, 26):
            f = head.facing(phi)
            if f < 0.2:
                continue
            p = head.point(phi, 0.0, 0.6)
            w = 2.9 * (0.35 + 0.65 * f)
            cv.blob([ellipse(p[0], p[1], w, 2.6, 16)], '#dfeaf2', 0.45)
            cv.ink(ellipse(p[0], p[1], w, 2.6, 16), 1.0, frame, closed=True)
        if head.facing(-26) > 0.2 and head.facing(26) > 0.2:
            cv.ink([head.point(-12, 0.3, 0.6), head.point(12, 0.3, 0.6)], 1.0, frame)
        for sgn in (-1, 1):
            if head.facing(sgn * 60) > 0.2:
                cv.ink([head.point(sgn * 40, 0.4, 0.6), head.point(sgn * 88, 0.4, 0.2)], 1.0, frame)

    def hair_and_hat(self, cv, view, head):
        # grey, short and thinning: hair round the sides and the back, a bald crown
        cv.paint([head.cap(edge_fn(front=10.5, side=-1.5, back=-6.5), puff=1.07)], self.hair, 0.3)
        crown = head.cap(edge_fn(front=7.5, side=5.0, back=6.0), puff=1.0)
        cv.paint([crown], self.skin, 0.0, outline=False)
        cv.shade([p for p in cv.screen([crown])], 3.0)


class Nurse(Character):
    skin = '#efc6a4'
    hair = '#6b4430'
    body_colour = S.NURSE_BLUE
    sleeve = S.NURSE_BLUE
    sleeve_len = 0.5
    trousers = '#f1e4da'          # pale stockings
    shoe = '#f6f6f2'
    apron = '#fbfbf7'
    brow = '#5a3828'
    leg_r = (4.2, 3.2)
    shoulder_w = 14.0
    arm_r = (3.5, 2.8)

    def torso_slices(self, pose):
        walk = pose in ('left', 'right')
        return [(88.5, 7.0, 5.2, 0.0), (85, 11.5, 6.8, 0.0), (78, 11.8, 8.2, 0.6),
                (66, 9.6, 6.8, 0.3), (58, 11.2, 7.4, 0.0),
                (22, 15.5, 10.5 + (2.5 if walk else 0), -0.3)]

    def torso_details(self, cv, view, tube, pose):
        ap = self.apron
        # apron skirt, its bib and the waistband with its bow at the back
        skirt = tube.visible_region([(-58, 59), (58, 59), (62, 27), (-62, 27)])
        if skirt:
            cv.paint([skirt], ap, 0.25)
        bib = tube.visible_region([(-30, 79), (30, 79), (26, 60), (-26, 60)])
        if bib:
            cv.paint([bib], ap, 0.2)
        band = tube.visible_region([(-180, 62), (180, 62), (180, 57.5), (-180, 57.5)])
        if band:
            cv.paint([band], ap, 0.0)
        for sgn in (-1, 1):
            for run in tube.visible_runs([(sgn * 30, 79), (sgn * 40, 85.5)]):
                cv.line(run, ap, 1.6)
        if tube.facing(180, 60) > 0.25:
            p = view.proj(tube.surface(180, 60))
            for s in (-1, 1):
                cv.paint([ellipse(p[0] + s * 3.2, p[1], 3.0, 2.0, 12)], ap, 0.0)
            for s in (-1, 1):
                cv.paint([capsule((p[0] + s * 1.0, p[1] + 1), (p[0] + s * 2.6, p[1] + 8.5), 1.2, 1.1)], ap, 0.0)
            cv.paint([ellipse(p[0], p[1], 1.5, 1.6, 10)], ap, 0.0)
        # white collar and a watch pinned on the bib
        col = tube.visible_region([(-180, 88.6), (180, 88.6), (180, 85.5), (-180, 85.5)])
        if col:
            cv.paint([col], ap, 0.0)
        if tube.facing(-18, 75) > 0.3:
            p = view.proj(tube.surface(-18, 75))
            cv.paint([ellipse(p[0], p[1], 1.5, 1.5, 10)], S.RED, 0.0)

    def head_back(self, cv, view, head):
        # the bun, behind the head unless we see the back
        f = head.facing(180)
        if f < 0.1:
            p = head.point(180, 1.0, 2.5)
            cv.paint([ellipse(p[0], p[1], 4.6, 4.2, 16)], self.hair, 0.3)

    def hair_and_hat(self, cv, view, head):
        edge = edge_fn(front=5.0, side=-2.5, back=-5.5)
        cv.paint([head.cap(edge, puff=1.07)], self.hair, 0.3)
        f = head.facing(180)
        if f >= 0.1:
            p = head.point(180, 1.0, 2.5)
            cv.paint([ellipse(p[0], p[1], 4.6, 4.2, 16)], self.hair, 0.3)
        # the cap: a white band over the crown, a flat top, a red cross in front
        band = head.cap(edge_fn(front=7.4, side=5.5, back=4.5), puff=1.1, top_extra=2.6)
        cv.paint([band], self.apron, 0.25)
        if head.facing(0) > 0.3:
            p = head.point(0, 7.4, 1.2)
            p = (p[0], p[1] - 1.4)
            w = 0.9 + 0.3 * head.facing(0)
            cv.blob([[(p[0] - w, p[1] - 2.4), (p[0] + w, p[1] - 2.4), (p[0] + w, p[1] + 2.4), (p[0] - w, p[1] + 2.4)],
                     [(p[0] - 2.4 * head.facing(0), p[1] - w), (p[0] + 2.4 * head.facing(0), p[1] - w),
                      (p[0] + 2.4 * head.facing(0), p[1] + w), (p[0] - 2.4 * head.facing(0), p[1] + w)]], S.RED)

    def face(self, cv, view, head):
        default_face(cv, head, self)
        # a little colour in the cheeks and on the lips
        for phi in (-40, 40):
            if head.facing(phi) > 0.45:
                p = head.point(phi, -3.0)
                cv.blob([ellipse(p[0], p[1], 1.6, 1.0, 10)], '#e79a8e', 0.6)


class PresentPlayer(Character):
    skin = '#ecccb3'
    hair = '#2b2326'
    body_colour = S.GOWN_GREEN
    sleeve = S.GOWN_GREEN
    sleeve_len = 0.55
    trousers = '#ecccb3'        # bare legs
    shoe = '#ecccb3'            # bare feet
    shoe_len = (2.0, 6.5)
    brow = '#2b2326'
    print_col = '#8fbf94'

    def torso_slices(self, pose):
        walk = pose in ('left', 'right')
        return [(88.5, 7.5, 5.4, 0.0), (85, 12.3, 6.8, 0.0), (78, 12.0, 7.8, 0.3),
                (64, 11.0, 7.2, 0.3), (50, 12.2, 7.8, 0.0),
                (31, 13.6, 9.2 + (2.5 if walk else 0), 0.0)]

    def foot(self, cv, view, side, ankle, lift):
        # a bare foot: skin, with toes marked when it points at us
        Character.foot(self, cv, view, side, ankle, lift)
        if view.fZ > 0.3 and lift >= 0:
            toe = view.proj(add(ankle, (0, self.shoe_len[1] + 0.5, -1.0)))
            for dx in (-1.6, 0.0, 1.6):
                cv.ink([(toe[0] + dx, toe[1] - 1.2), (toe[0] + dx, toe[1] + 0.6)], 0.7, S.shade(self.skin, 0.6))

    def torso_details(self, cv, view, tube, pose):
        # the gown's print: small diamonds in rows
        for row, y in enumerate(range(36, 84, 8)):
            for i in range(12):
                phi = i * 30 + (15 if row % 2 else 0)
                if tube.facing(phi, y) > 0.25:
                    p = view.proj(tube.surface(phi, y))
                    w = 1.3 * tube.facing(phi, y) + 0.3
                    cv.blob([[(p[0] - w, p[1]), (p[0], p[1] - 1.4), (p[0] + w, p[1]), (p[0], p[1] + 1.4)]], self.print_col)
        # neckline and the tied opening at the back
        for run in tube.visible_runs([(-40, 88.2), (-20, 84.5), (0, 83.5), (20, 84.5), (40, 88.2)]):
            cv.ink(run, 1.1)
        for run in tube.visible_runs([(180, 88), (180, 33)]):
            cv.ink(run, 1.2)
        for y in (78, 60):
            if tube.facing(180, y) > 0.3:
                p = view.proj(tube.surface(180, y))
                for s in (-1, 1):
                    cv.paint([ellipse(p[0] + s * 2.4, p[1], 2.2, 1.3, 10)], '#f3f6f0', 0.0)
                cv.ink([(p[0] - 1.0, p[1] + 0.5), (p[0] - 2.4, p[1] + 5)], 1.0, '#f3f6f0')
                cv.ink([(p[0] + 1.0, p[1] + 0.5), (p[0] + 2.0, p[1] + 5.5)], 1.0, '#f3f6f0')

    def arm_details(self, cv, view, side, joints, pts):
        if side > 0:
            return
        # the hospital wristband on the left wrist
        el, hand = pts[1], pts[2]
        a = tuple(e + (h - e) * 0.74 for e, h in zip(el, hand))
        b = tuple(e + (h - e) * 0.80 for e, h in zip(el, hand))
        cv.paint([capsule(a, b, 2.5, 2.5)], '#fdfdf8', 0.0)
        m = tuple((x + y) / 2 for x, y in zip(a, b))
        cv.blob([ellipse(m[0], m[1], 0.8, 0.8, 8)], '#5b8fc4')

    def face(self, cv, view, head):
        default_face(cv, head, self, mouth='flat')
        # tired shadows under the eyes
        for phi in (-26, 26):
            if head.facing(phi) > 0.35:
                p = head.point(phi, -2.4)
                cv.ink([(p[0] - 1.3, p[1]), (p[0] + 1.3, p[1])], 0.8, '#b99a9a')

    def hair_and_hat(self, cv, view, head):
        unkempt_hair(cv, head, self.hair, fringe=4.0)


def unkempt_hair(cv, head, colour, fringe=4.0):
    """Dark, uncut hair with tufts sticking out over the top and sides."""
    edge = edge_fn(front=fringe, side=0.0, back=-7.5, jag=2.2, teeth=11)
    cap = head.cap(edge, puff=1.1, top_extra=1.0)
    polys = [cap]
    # tufts on the silhouette: short spikes round the top, fixed angles
    for ang, ln in ((150, 3.5), (125, 4.0), (100, 3.0), (72, 4.2), (45, 3.6), (25, 2.8), (165, 2.5)):
        t = math.radians(ang)
        bx = head.cx + head.r * 1.02 * math.cos(t)
        by = head.cy - head.rv * 1.02 * math.sin(t)
        tx = head.cx + (head.r + ln) * math.cos(t + 0.18)
        ty = head.cy - (head.rv + ln) * math.sin(t + 0.18)
        n = (-math.sin(t) * 2.4, -math.cos(t) * 2.4)
        polys.append([(bx + n[0], by + n[1]), (tx, ty), (bx - n[0], by - n[1])])
    cv.paint(polys, colour, 0.25)
    # a few strands drawn in the cap
    sh = S.tint(colour, 0.25)
    for ang in (60, 95, 130):
        t = math.radians(ang)
        cv.ink([(head.cx + head.r * 0.3 * math.cos(t), head.cy - head.rv * 0.5 * math.sin(t) - 2),
                (head.cx + head.r * 0.85 * math.cos(t + 0.25), head.cy - head.rv * 0.95 * math.sin(t + 0.25))],
               0.9, sh)


class FuturePlayer(Character):
    skin = '#e6bd98'
    hair = '#2b2326'
    body_colour = S.COAT_RED
    sleeve = S.COAT_RED
    trousers = '#3a3b47'
    lower_leg = '#4a3226'       # boots to mid-shin
    lower_from = 13.0
    lower_over = True
    shoe = '#3d2a20'
    brow = '#2b2326'
    scarf = '#e3b04b'
    cuff = '#5e1c25'

    def torso_slices(self, pose):
        return coat_slices(hem=27.0, flare=1.2, pose=pose)

    def torso_details(self, cv, view, tube, pose):
        gold = S.GOLD_SKY
        # a belt, the coat's front edge and two rows of gold buttons
        band = tube.visible_region([(-180, 62.5), (180, 62.5), (180, 58.5), (-180, 58.5)])
        if band:
            cv.paint([band], '#3a2420', 0.0)
        if tube.facing(0, 60.5) > 0.3:
            p = view.proj(tube.surface(0, 60.5))
            cv.paint([[(p[0] - 2.4, p[1] - 2.4), (p[0] + 2.4, p[1] - 2.4), (p[0] + 2.4, p[1] + 2.4), (p[0] - 2.4, p[1] + 2.4)]], gold, 0.0)
        for run in tube.visible_runs([(8, 84), (8, 28)]):
            cv.ink(run, 1.1)
        for y in (79, 71, 51, 42):
            for phi in (-10, 22):
                if tube.facing(phi, y) > 0.3:
                    p = view.proj(tube.surface(phi, y))
                    cv.paint([ellipse(p[0], p[1], 1.2, 1.2, 8)], gold, 0.0, outline=False)
        for run in tube.visible_runs([(180, 57), (180, 28)]):
            cv.ink(run, 1.0)

    def neckwear(self, cv, view, tube, head):
        sc = self.scarf
        ring = Tube(view, [(93, 6.6, 5.6, 0.4), (86, 9.8, 7.6, 0.3)])
        cv.paint(ring.outline(), sc, 0.3)
        for run in ring.visible_runs([(-180, 89.5), (180, 89.5)]):
            cv.ink(run, 0.9, S.shade(sc, 0.7))
        # one tail hangs down the front on the left, the other down the back
        front = Tube(view, self.torso_slices('stand'))
        for curve in ([(-20, 86), (-24, 72), (-22, 62)], [(160, 86), (166, 70), (170, 60)]):
            for run in front.visible_runs(curve):
                cv.line(run, sc, 4.2)
                end = run[-1]
                if curve[-1][1] <= 62:
                    for dx in (-1.2, 0.4, 2.0):
                        cv.ink([(end[0] + dx - 0.4, end[1] + 1.5), (end[0] + dx - 0.4, end[1] + 3.5)], 1.0, sc)

    def face(self, cv, view, head):
        default_face(cv, head, self)

    def hair_and_hat(self, cv, view, head):
        unkempt_hair(cv, head, self.hair, fringe=3.5)


class Soldier(Character):
    skin = '#e2b692'
    body_colour = S.OLIVE
    sleeve = S.OLIVE
    trousers = S.OLIVE
    lower_leg = '#25231f'
    lower_from = 11.0
    lower_over = True
    shoe = '#25231f'
    helmet = '#4b5830'
    belt = '#3a3626'
    stride = 0.0

    def torso_slices(self, pose):
        return [(88.5, 7.5, 5.6, 0.0), (85, 13.0, 7.2, 0.0), (78, 12.8, 8.2, 0.4),
                (64, 11.2, 7.4, 0.4), (47, 11.8, 8.0, 0.0), (42, 11.6, 8.0, 0.0)]

    def leg_pose(self, side, pose):
        # marching on the spot: one knee lifted, the other leg straight
        lifted = (pose == 'left' and side < 0) or (pose == 'right' and side > 0)
        hip = (side * self.hip_w, 0.0, self.hip_y)
        if lifted:
            return hip, (side * self.hip_w, 6.5, 17.0), 0.0
        return hip, (side * (self.hip_w + 0.3), 0.0, 3.6), 0.0

    def head_pos(self, pose):
        return self.head_y, self.head_fwd

    def arm_joints(self, side, pose, tube):
        sh, el, hand = self.arm_pose(side, pose, tube)
        if side > 0:
            # right hand holds the rifle upright at the chest
            el = (side * 17.0, 3.0, 68.0)
            hand = (side * 10.0, 10.0, 62.0)
        else:
            th = {'stand': 4, 'left': 30, 'right': -24}[pose]
            t = math.radians(th)
            el = add(sh, (-0.3 * 0, 17.5 * math.sin(t), -17.5 * math.cos(t)))
            t2 = math.radians(th + 18)
            hand = add(el, (0, 15.5 * math.sin(t2), -15.5 * math.cos(t2)))
        return sh, el, hand

    def draw_hips(self, cv, view, tube, pose):
        hips = Tube(view, [(50, 11.4, 7.6, 0.0), (36, 10.6, 7.0, 0.0)])
        cv.paint(hips.outline(), self.trousers, 0.28)

    def torso_details(self, cv, view, tube, pose):
        band = tube.visible_region([(-180, 50.5), (180, 50.5), (180, 46), (-180, 46)])
        if band:
            cv.paint([band], self.belt, 0.0)
        for phi in (-45, 45, 150, 210):
            pouch = tube.visible_region([(phi - 12, 51), (phi + 12, 51), (phi + 12, 44), (phi - 12, 44)], 82)
            if pouch:
                cv.paint([pouch], '#4c5a2e', 0.0)
        if tube.facing(0, 48) > 0.3:
            p = view.proj(tube.surface(0, 48.2))
            cv.paint([ellipse(p[0], p[1], 2.0, 1.7, 10)], '#a89a64', 0.0)
        for run in tube.visible_runs([(0, 86), (0, 51)]):
            cv.ink(run, 1.0)
        for sgn in (-1, 1):
            pk = tube.visible_region([(sgn * 14, 80), (sgn * 42, 80), (sgn * 42, 72), (sgn * 14, 72)], 80)
            if pk:
                cv.ink(pk, 1.0, closed=True)
        # the rifle sling across the chest
        for run in tube.visible_runs([(70, 86), (20, 72), (-40, 55)]):
            cv.line(run, self.belt, 1.6)

    def face(self, cv, view, head):
        default_face(cv, head, self, mouth='flat')

    def hair_and_hat(self, cv, view, head):
        # helmet: a dome over the crown with a rim, and its chin strap
        for phi in (-75, 75):
            if head.facing(phi) > 0.0:
                cv.ink([head.point(phi, 2.0, 0.3), head.point(phi * 0.5, -8.0, 0.2)], 1.0, self.belt)
        dome = head.cap(edge_fn(front=3.2, side=1.5, back=0.5), puff=1.2, top_extra=1.5)
        cx = head.cx
        rim_y = max(y for _, y in dome)
        rim = ellipse(cx, rim_y - 1.0, head.r * 1.45, 2.6, 24)
        cv.paint([dome, rim], self.helmet, 0.3)
        cv.ink([(cx - head.r * 1.35, rim_y - 1.6), (cx + head.r * 1.35, rim_y - 1.6)], 0.9, S.shade(self.helmet, 0.7))

    def prop_items(self, cv, view, pose, joints):
        sh, el, hand = joints[1]

        def rifle():
            # upright: butt at the hip, muzzle above the helmet
            base = add(hand, (1.0, 1.0, -14.0))
            top = add(hand, (1.0, 1.5, 58.0))
            pb, pt = view.proj(base), view.proj(top)
            pg = view.proj(add(hand, (1.0, 1.2, 8.0)))
            cv.paint([capsule(pb, pg, 2.8, 2.2)], '#6b4a2e', 0.3)
            cv.paint([capsule(pg, pt, 1.5, 1.3)], '#3a3d42', 0.0)
            mag = view.proj(add(hand, (1.0, 3.5, 4.0)))
            cv.paint([capsule(mag, (mag[0] + 0.5, mag[1] + 5), 1.5, 1.3)], '#3a3d42', 0.0)
            cv.ink([view.proj(add(hand, (1.0, 3.0, -4))), view.proj(add(hand, (1.0, 3.0, 30)))], 1.0, self.belt)
            # the hand closed round it again
            ph = view.proj(hand)
            cv.paint([ellipse(ph[0], ph[1] + 0.8, self.hand_r, self.hand_r * 1.1, 16)], self.skin, 0.3)
        return [(view.depth(hand) + 0.8, rifle)]


# ---- frames and strips -------------------------------------------------------------

def render_frame(ch, facing, pose, w, h=170):
    """One pose on a roomy canvas; returns the PIL image and the ground point."""
    ox, oy = w / 2.0, h - 14.0
    cv = Canvas(int(w), h, ox, oy)
    ch.render_to(cv, facing, pose)
    return cv.image(), (ox, oy)


def frame_windows(width):
    """The part of the strip the game shows for each of the three frames."""
    fw = FRAME_STEP * width
    return [(k * fw, k * fw + fw) for k in range(3)]


def alpha_box(img, threshold=1):
    a = np.asarray(img)[..., 3]
    rows = np.where((a >= threshold).any(axis=1))[0]
    cols = np.where((a >= threshold).any(axis=0))[0]
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1


POSES = ('stand', 'left', 'right')
RENDER_W, RENDER_H = 130, 176


def place(img, origin, dest, cx, feet_row=FEET_ROW):
    """Paste a rendered figure so its ground point is at column cx and its
    lowest solid row (alpha >= 128) on feet_row."""
    bottom = alpha_box(img, 128)[3] - 1
    dx = int(round(cx - origin[0]))
    dy = feet_row - bottom
    dest.alpha_composite(img, (dx, dy)) if dx >= 0 and dy >= 0 else _paste_clipped(dest, img, dx, dy)


def _paste_clipped(dest, img, dx, dy):
    x0, y0 = max(0, -dx), max(0, -dy)
    part = img.crop((x0, y0, img.width, img.height))
    dest.alpha_composite(part, (dx + x0, dy + y0))


def make_strip(ch, facing, width, height, centre=BOX_CENTRE, poses=POSES):
    """Three frames side by side, each at the offset the game cuts it from and
    its ground point `centre` columns into it (moved in if it would not fit)."""
    frames = []
    for pose in poses:
        img, origin = render_frame(ch, facing, pose, RENDER_W, RENDER_H)
        frames.append((img, origin, alpha_box(img)))
    wins = frame_windows(width)
    lo, hi = -1e9, 1e9
    for (img, origin, bb), (s, e) in zip(frames, wins):
        off = round(s)
        lo = max(lo, s + 1 - off - (bb[0] - origin[0]))
        hi = min(hi, e - 1 - off - (bb[2] - origin[0]))
    if lo > hi:
        raise SystemExit('figure too wide for a %d px strip (%s)' % (width, type(ch).__name__))
    cx = min(max(centre, math.ceil(lo)), math.floor(hi))
    strip = Image.new('RGBA', (width, height), (0, 0, 0, 0))
    for (img, origin, bb), (s, e) in zip(frames, wins):
        one = Image.new('RGBA', (width, height), (0, 0, 0, 0))
        place(img, origin, one, round(s) + cx)
        strip.alpha_composite(one)
    return strip


# ---- patients, people, the dead ----------------------------------------------------

class Patient(PresentPlayer):
    """A patient of the ward: a gown of its own colour, slippers, a posture."""

    def __init__(self, gown, print_col, hair, skin, posture):
        self.body_colour = self.sleeve = gown
        self.print_col = print_col
        self.hair = hair
        self.brow = S.shade(hair, 0.8)
        self.skin = self.trousers = skin
        self.posture = posture
        self.shoe = '#a9c4d8'
        if posture == 'hunched':
            self.hip_y = 44.0
            self.head_y = 93.0
            self.head_fwd = 9.0
            self.shoulder_y = 77.0
        elif posture == 'upright':
            self.head_y = 102.0
            self.shoulder_y = 84.0

    def torso_slices(self, pose):
        if self.posture == 'hunched':
            return [(82, 7.0, 5.4, 6.0), (78, 12.0, 7.6, 5.0), (71, 11.8, 8.4, 3.8),
                    (60, 10.8, 7.4, 1.6), (48, 12.0, 7.8, 0.4), (30, 13.4, 9.0, 0.0)]
        return PresentPlayer.torso_slices(self, pose)

    def leg_pose(self, side, pose):
        hip, ankle, lift = PresentPlayer.leg_pose(self, side, 'stand')
        if self.posture == 'hunched':
            ankle = (ankle[0], -2.0, ankle[2])
        return hip, ankle, lift

    def foot(self, cv, view, side, ankle, lift):
        Character.foot(self, cv, view, side, ankle, lift)

    def arm_joints(self, side, pose, tube):
        a, b, vc = tube.at(self.shoulder_y)
        sh = (side * (self.shoulder_w - (1.0 if self.posture == 'hunched' else 0)), vc, self.shoulder_y)
        if self.posture == 'hunched':
            # both hands on the head of a walking stick in front
            hand = (side * 2.5 - 5.0, 14.0, 50.0)
            el, _ = ik(sh, hand, self.upper_arm, self.fore_arm, (side * 0.8, -0.6, 0))
            return sh, el, hand
        if self.posture == 'drip' and side < 0:
            # the left hand holds the pole of the drip stand
            hand = (-19.5, 6.0, 66.0)
            el, _ = ik(sh, hand, self.upper_arm, self.fore_arm, (-0.4, -1, -0.2))
            return sh, el, hand
        hand = (side * 15.5, 2.0, 51.5)
        el, _ = ik(sh, hand, self.upper_arm, self.fore_arm, (0.2 * side, -1, 0))
        return sh, el, hand

    def head_pos(self, pose):
        return self.head_y, self.head_fwd

    def hair_and_hat(self, cv, view, head):
        if self.posture == 'hunched':
            # old: a white fringe round a bald head
            cv.paint([head.cap(edge_fn(front=10.5, side=-1.0, back=-5.0), puff=1.08)], self.hair, 0.3)
            cv.paint([head.cap(edge_fn(front=7.0, side=4.0, back=5.5))], self.skin, 0.0, outline=False)
        elif self.posture == 'upright':
            cv.paint([head.cap(edge_fn(front=5.5, side=-3.0, back=-7.0), puff=1.1, top_extra=0.5)], self.hair, 0.3)
        else:
            cv.paint([head.cap(edge_fn(front=4.5, side=-2.0, back=-6.0, jag=1.4, teeth=14), puff=1.09)],
                     self.hair, 0.3)

    def long_hair(self, cv, view, head):
        if self.posture == 'upright':
            # long hair down the back to the shoulder blades
            hx, hy = head.cx, head.cy
            poly = [(hx - 9.2, hy - 2), (hx + 9.2, hy - 2), (hx + 10.0, hy + 13), (hx + 5, hy + 15.5),
                    (hx - 5, hy + 15.5), (hx - 10.0, hy + 13)]
            cv.paint([poly], self.hair, 0.3)

    def face(self, cv, view, head):
        default_face(cv, head, self, mouth='frown' if self.posture == 'hunched' else 'flat')

    def arm_details(self, cv, view, side, joints, pts):
        PresentPlayer.arm_details(self, cv, view, side, joints, pts)

    def prop_items(self, cv, view, pose, joints):
        items = []
        if self.posture == 'hunched':
            hand = joints[1][2]

            def stick():
                top = (hand[0] + 2.0, hand[1] + 0.5, hand[2] + 2.0)
                bot = (hand[0] + 3.0, hand[1] + 3.0, 0.8)
                cv.paint([capsule(view.proj(top), view.proj(bot), 1.6, 1.5)], '#7a5234', 0.3)
                h1 = view.proj(top)
                cv.paint([capsule((h1[0] - 3.5, h1[1]), (h1[0] + 3.0, h1[1] - 0.5), 1.8, 1.8)], '#7a5234', 0.0)
                for s in (-1, 1):
                    ph = view.proj(joints[s][2])
                    cv.paint([ellipse(ph[0], ph[1] + 0.8, self.hand_r, self.hand_r * 1.1, 16)], self.skin, 0.3)
            items.append((view.depth(hand) + 0.5, stick))
        if self.posture == 'drip':
            hand = joints[-1][2]

            def stand():
                base = (hand[0] - 1.0, hand[1], 0.0)
                top = (hand[0] - 1.0, hand[1], 116.0)
                # wheeled feet: a flat star under the pole
                for ang in (0, 72, 144, 216, 288):
                    t = math.radians(ang + 18)
                    foot = view.proj((base[0] + 8.0 * math.cos(t), base[1] + 8.0 * math.sin(t), 1.5))
                    cv.line([view.proj((base[0], base[1], 3.0)), foot], S.METAL, 1.6)
                    cv.paint([ellipse(foot[0], foot[1] + 0.5, 1.6, 1.5, 10)], '#3a3d42', 0.0)
                cv.paint([capsule(view.proj((base[0], base[1], 3.0)), view.proj(top), 1.3, 1.3)], S.METAL, 0.0)
                t0 = view.proj(top)
                cv.paint([capsule((t0[0] - 6, t0[1] + 1), (t0[0] + 6, t0[1] + 1), 1.1, 1.1)], S.METAL, 0.0)
                # the bag on its hook, two thirds full, and the line down to the arm
                bx, by = t0[0] + 5.5, t0[1] + 3
                bag = [(bx - 4.0, by + 2), (bx + 4.0, by + 2), (bx + 4.5, by + 15), (bx + 2.0, by + 18),
                       (bx - 2.0, by + 18), (bx - 4.5, by + 15)]
                cv.paint([bag], '#eef5f7', 0.25)
                fluid = [(bx - 4.3, by + 7), (bx + 4.3, by + 7), (bx + 4.5, by + 15), (bx + 2.0, by + 18),
                         (bx - 2.0, by + 18), (bx - 4.5, by + 15)]
                cv.blob([fluid], '#f2d98a')
                cv.ink(bag, 1.0, closed=True)
                el = view.proj(joints[-1][1])
                tube_pts = [(bx, by + 19), (bx + 1.5, by + 30), (bx + 0.5, by + 45),
                            (el[0] + 4.0, el[1] + 4.0), (el[0] + 1.5, el[1] + 2.0)]
                cv.line(tube_pts, '#f4f8fa', 0.9, outline=True)
            items.append((view.depth(hand) - 3.0, stand))
            # the hand round the pole, drawn after it
            def grip():
                ph = view.proj(hand)
                cv.paint([ellipse(ph[0], ph[1] + 0.8, self.hand_r, self.hand_r * 1.1, 16)], self.skin, 0.3)
            items.append((view.depth(hand) + 50.0, grip))
        return items


PATIENTS = {
    # name: (gown, print, hair, skin, posture, facing, centre)
    'patient': ('#c2b3da', '#9f8fc0', '#eceae4', '#e9c8b0', 'hunched', 25, 31),
    'patient2': ('#e9d98f', '#cdb963', '#8a4b2a', '#f0cfb4', 'upright', -10, 33),
    'patient3': ('#eeb3a3', '#d48d7b', '#4a3a30', '#d9a983', 'drip', -20, 30),
}


class Person(Character):
    """Someone of the future: a long coat, something on the head, facing us."""
    shoe = '#3d2a20'
    trousers = '#3c3f4a'

    def __init__(self, coat, trim, skin, hair, hat, facing_hands):
        self.body_colour = self.sleeve = coat
        self.trim = trim
        self.skin = skin
        self.hair = hair
        self.brow = S.shade(hair, 0.9)
        self.hat = hat
        self.hands = facing_hands
        self.cuff = S.shade(coat, 0.85)

    def torso_slices(self, pose):
        return [(89, 7.5, 5.5, 0.0), (85.5, 12.5, 7.0, 0.0), (80, 12.4, 8.0, 0.3),
                (66, 10.8, 7.2, 0.3), (52, 12.0, 7.8, 0.0), (30, 13.8, 9.4, 0.0), (11, 15.5, 10.5, 0.0)]

    def arm_joints(self, side, pose, tube):
        a, b, vc = tube.at(self.shoulder_y)
        sh = (side * self.shoulder_w, vc, self.shoulder_y)
        if self.hands == 'clasped':
            hand = (side * 3.0, 10.5, 58.0)
            el, _ = ik(sh, hand, self.upper_arm, self.fore_arm, (side * 0.7, -0.7, 0))
        else:
            hand = (side * 15.8, 2.0, 52.0)
            el, _ = ik(sh, hand, self.upper_arm, self.fore_arm, (0.2 * side, -1, 0))
        return sh, el, hand

    def head_pos(self, pose):
        return self.head_y, self.head_fwd

    def torso_details(self, cv, view, tube, pose):
        tr = self.trim
        for run in tube.visible_runs([(4, 86), (4, 12)]):
            cv.ink(run, 1.1)
        band = tube.visible_region([(-180, 61.5), (180, 61.5), (180, 57.5), (-180, 57.5)])
        if band:
            cv.paint([band], tr, 0.0)
        hem = tube.visible_region([(-180, 15), (180, 15), (180, 11), (-180, 11)])
        if hem:
            cv.paint([hem], tr, 0.0)
        for y in (80, 72, 50, 40, 30):
            if tube.facing(-6, y) > 0.3:
                p = view.proj(tube.surface(-6, y))
                cv.paint([ellipse(p[0], p[1], 1.1, 1.1, 8)], tr, 0.0, outline=False)

    def neckwear(self, cv, view, tube, head):
        ring = Tube(view, [(92.5, 6.4, 5.4, 0.3), (86, 9.4, 7.2, 0.3)])
        cv.paint(ring.outline(), self.trim, 0.3)

    def hair_and_hat(self, cv, view, head):
        if self.hat == 'brim':
            cv.paint([head.cap(edge_fn(front=5.0, side=0.0, back=-7.0), puff=1.08)], self.hair, 0.3)
            crown = head.cap(edge_fn(front=4.0, side=3.5, back=3.0), puff=1.1, top_extra=1.0)
            rim_y = max(y for _, y in crown)
            brim = ellipse(head.cx, rim_y - 1.2, head.r * 1.95, 3.2, 28)
            cv.paint([brim], S.SLATE, 0.3)
            cv.paint([crown], S.SLATE, 0.3)
            cv.ink([(head.cx - head.r * 1.05, rim_y - 3.2), (head.cx + head.r * 1.05, rim_y - 3.2)], 2.0, S.GOLD_SKY)
        elif self.hat == 'hood':
            cv.paint([head.cap(edge_fn(front=4.5, side=-1.0, back=-6.0), puff=1.04)], self.hair, 0.0)
            hood = head.cap(edge_fn(front=5.5, side=-8.5, back=-12.0), puff=1.22, top_extra=2.0)
            cv.paint([hood], self.body_colour, 0.3)
        else:
            cv.paint([head.cap(edge_fn(front=6.0, side=0.5, back=-8.0), puff=1.1, top_extra=1.0)], self.hair, 0.3)

    def head_back(self, cv, view, head):
        hx, hy = head.cx, head.cy
        if self.hat == 'hood':
            # the hood hangs behind the head
            cv.paint([ellipse(hx, hy + 1.0, head.r * 1.3, head.rv * 1.15, 28)], self.body_colour, 0.3)
        elif self.hat == 'none':
            # a braid down the back, its end showing past the shoulder
            f = head.facing(180)
            if f < 0.2:
                s = 1 if view.rX < 0 else -1
                pts = [(hx + s * 4, hy + 8), (hx + s * 9, hy + 18), (hx + s * 10, hy + 28)]
                cv.paint([capsule(pts[0], pts[1], 3.4, 3.2), capsule(pts[1], pts[2], 3.2, 2.6)], self.hair, 0.3)
                cv.paint([ellipse(pts[2][0], pts[2][1] + 2.5, 2.2, 1.6, 12)], self.trim, 0.0)

    def prop_items(self, cv, view, pose, joints):
        if self.hands != 'bag':
            return []

        def bag():
            # a satchel on a strap over the left shoulder, hanging at the right hip
            tube = Tube(view, self.torso_slices(pose))
            for run in tube.visible_runs([(-40, 87), (0, 72), (45, 55)], 89):
                cv.line(run, '#5a3d2b', 2.0)
            c = view.proj((15.5, 3.0, 46.0))
            cv.paint([[(c[0] - 6, c[1] - 6), (c[0] + 6, c[1] - 6), (c[0] + 7, c[1] + 6), (c[0] - 7, c[1] + 6)]],
                     '#7a5234', 0.3)
            cv.ink([(c[0] - 6.5, c[1] - 1.5), (c[0] + 6.5, c[1] - 1.5)], 1.0)
            cv.paint([ellipse(c[0], c[1] - 0.5, 1.3, 1.3, 8)], S.GOLD_SKY, 0.0)
        return [(20.0, bag)]


PEOPLE = {
    'person1': (S.GOLD_SKY, S.SLATE, '#e2b48e', '#5a3d2b', 'brim', 'bag', 5),
    'person2': (S.SAGE, S.GOLD_SKY, '#c99873', '#2e2622', 'hood', 'clasped', 0),
    'person3': (S.SLATE, S.GOLD_SKY, '#f0cdb0', '#b8743a', 'none', 'sides', -8),
}


class DeadNurse(Nurse):
    """The nurse fallen on her back; the puppet is laid flat by the canvas."""

    def leg_pose(self, side, pose):
        hip = (side * self.hip_w, 0.0, self.hip_y)
        return hip, (side * (self.hip_w + 2.5), 0.0, 3.6), 0.0

    def arm_joints(self, side, pose, tube):
        a, b, vc = tube.at(self.shoulder_y)
        sh = (side * self.shoulder_w, vc, self.shoulder_y)
        if side > 0:
            hand = (27.0, 0.0, 98.0)     # flung out past the head
            bend = (1, 0, -1)
        else:
            hand = (-24.0, 3.0, 54.0)
            bend = (-1, 0, 0.4)
        el, _ = ik(sh, hand, self.upper_arm, self.fore_arm, bend)
        return sh, el, hand

    def head_pos(self, pose):
        return self.head_y, self.head_fwd

    def face(self, cv, view, head):
        default_face(cv, head, self, eyes='closed', mouth='flat')

    def hair_and_hat(self, cv, view, head):
        # the cap has come off; her hair is loose
        edge = edge_fn(front=5.0, side=-2.5, back=-5.5)
        cv.paint([head.cap(edge, puff=1.08)], self.hair, 0.3)

    def head_back(self, cv, view, head):
        hx, hy = head.cx, head.cy
        cv.paint([[(hx - 12, hy - 4), (hx + 12, hy - 4), (hx + 14, hy + 8), (hx - 14, hy + 8)],
                  ellipse(hx, hy - 2, 12.5, 10.5, 24)], self.hair, 0.3)


def draw_dead_nurse(width, height, tilt=-36):
    """The nurse on her back on the floor, head to the upper left, a little
    blood under her head, her cap and her paper cup of coffee beside her."""
    ang = math.radians(tilt)
    c, s = math.cos(ang), math.sin(ang)

    def lay(x, y):
        # the standing puppet turned over onto the floor, which we see obliquely
        return (x * c - y * s, (x * s + y * c) * 0.8)
    big = 300
    body = Canvas(big, big, big / 2, big / 2, lay)
    DeadNurse().render_to(body, 0, 'stand')
    img = body.image()
    x0, y0, x1, y1 = alpha_box(img)
    # centre the body across the picture, its top a few rows down
    dx = (width - (x1 - x0)) // 2 - x0
    dy = 10 - y0
    ox, oy = big / 2 + dx, big / 2 + dy

    def at(x, y):
        return lay(x, y)
    floor = Canvas(width, height, ox, oy)
    hx, hy = at(0, -101)
    floor.blob([ellipse(hx - 6, hy + 9, 13.0, 6.0, 30, 0.3)], S.BLOOD, 0.92)
    floor.blob([ellipse(hx - 15, hy + 15, 4.0, 2.4, 20, 0.2)], S.BLOOD, 0.92)
    lx, ly = at(-22, -52)            # by her left hand
    floor.blob([ellipse(lx - 3, ly + 12, 8.5, 3.4, 24, -0.15)], '#6b4226', 0.85)
    top = Canvas(width, height, ox, oy)
    # the cap lying beside her head
    cx, cy = at(30, -104)
    cx, cy = cx + 2, cy - 2
    top.paint([[(cx - 6, cy - 1), (cx + 5, cy - 3), (cx + 7, cy + 2), (cx - 5, cy + 4)]], '#fbfbf7', 0.3)
    top.blob([[(cx - 0.8, cy - 2.3), (cx + 0.8, cy - 2.3), (cx + 0.8, cy + 2.3), (cx - 0.8, cy + 2.3)],
              [(cx - 2.4, cy - 0.8), (cx + 2.4, cy - 0.8), (cx + 2.4, cy + 0.8), (cx - 2.4, cy + 0.8)]], S.RED)
    # the paper cup on its side
    ux, uy = lx + 4, ly + 9
    cup = [(ux - 3, uy - 3), (ux + 5, uy - 5), (ux + 7, uy + 2), (ux - 1, uy + 4)]
    top.paint([cup], '#f6f6f2', 0.3)
    top.paint([ellipse(ux - 2, uy + 0.5, 1.8, 3.6, 14, -0.35)], '#6b4226', 0.0)
    out = floor.image()
    out.alpha_composite(img, (int(dx), int(dy)))
    out.alpha_composite(top.image())
    return out


def draw_static(ch, facing, width, height, centre):
    img, origin = render_frame(ch, facing, 'stand', RENDER_W, RENDER_H)
    out = Image.new('RGBA', (width, height), (0, 0, 0, 0))
    bb = alpha_box(img)
    cx = min(max(centre, 1 + origin[0] - bb[0]), width - 1 - (bb[2] - origin[0]))
    place(img, origin, out, cx)
    return out


# ---- the catalogue ----------------------------------------------------------------

STRIPS = {
    # group: (character, {direction: (width, height)})
    'DoctorImages': (Doctor, {'north': (256, 128), 'northeast': (192, 128), 'east': (174, 128),
                              'southeast': (192, 128), 'south': (266, 128), 'southwest': (192, 128),
                              'west': (174, 128), 'northwest': (192, 128)}),
    'NurseImages': (Nurse, {'north': (282, 128), 'northeast': (223, 128), 'east': (172, 128),
                            'southeast': (207, 128), 'south': (287, 128), 'southwest': (207, 128),
                            'west': (172, 128), 'northwest': (223, 128)}),
    'PresentPlayerImages': (PresentPlayer, {'north': (230, 128), 'northeast': (250, 128),
                                            'east': (227, 128), 'southeast': (250, 128),
                                            'south': (250, 136), 'southwest': (250, 128),
                                            'west': (227, 128), 'northwest': (250, 128)}),
    'FuturePlayerImages': (FuturePlayer, {'north': (256, 128), 'northeast': (205, 128),
                                          'east': (261, 128), 'southeast': (230, 128),
                                          'south': (278, 132), 'southwest': (230, 128),
                                          'west': (261, 128), 'northwest': (205, 128)}),
}

STILLS = {
    # name: (width, height)
    'soldier': (214, 128),
    'person1': (100, 140), 'person2': (100, 140), 'person3': (100, 140),
    'patient': (74, 128), 'patient2': (71, 128), 'patient3': (68, 128),
    'deadnurse': (106, 128),
}


def build_all():
    """Every image this tool owns, as {(group, name): PIL image}."""
    out = {}
    for group, (cls, dirs) in STRIPS.items():
        ch = cls()
        for d in DIRECTIONS:
            w, h = dirs[d]
            out[(group, d)] = make_strip(ch, FACING[d], w, h)
    w, h = STILLS['soldier']
    # the block of soldiers faces the viewer and marches on the spot
    out[('Images', 'soldier')] = make_strip(Soldier(), 0, w, h, centre=round(FRAME_STEP * w / 2))
    for name, (coat, trim, skin, hair, hat, hands, facing) in PEOPLE.items():
        w, h = STILLS[name]
        out[('Images', name)] = draw_static(Person(coat, trim, skin, hair, hat, hands), facing, w, h, 36)
    for name, (gown, pr, hair, skin, posture, facing, centre) in PATIENTS.items():
        w, h = STILLS[name]
        out[('Images', name)] = draw_static(Patient(gown, pr, hair, skin, posture), facing, w, h, centre)
    w, h = STILLS['deadnurse']
    out[('Images', 'deadnurse')] = draw_dead_nurse(w, h)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(REPO, 'assets', 'images'),
                    help='folder to write <Group>/<name>.png into')
    args = ap.parse_args()
    for (group, name), img in sorted(build_all().items()):
        S.save_png(img, os.path.join(args.out, group, name + '.png'))
        print('%s/%s.png %dx%d' % (group, name, img.width, img.height))


if __name__ == '__main__':
    main()
