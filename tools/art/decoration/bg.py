"""Backdrops of the decoration station (and of the final scene): Backgrounds/Images/n, 1760 x 1520,
and their thumbnails Backgrounds/Thumbs/n. All that matters stays in the central 640 x 960; the rest
continues the place for wider and taller screens."""
import math, random
from deco import *
from stage import BG_W as W, BG_H as H, FLOOR_Y

CX, CY = W / 2, H / 2
FY = CY - FLOOR_Y            # 1022: where the wall / sky meets the floor / ground
SW = 4                       # backdrop outline width (soft colour)


def P(x, y):
    return '%s %s' % (f(x), f(y))


def sky(top, mid, bottom, y1=0, y2=None, id_='sky'):
    y2 = FY + 10 if y2 is None else y2
    d = lg(id_, 0, y1, 0, y2, [(0, top), (0.55, mid), (1, bottom)])
    return d, rect(-10, y1 - 10, W + 20, y2 - y1 + 20, fill='url(#%s)' % id_, stroke=None)


def ground(top, bottom, y=FY, id_='gr', edge=None):
    d = lg(id_, 0, y, 0, H, [(0, top), (1, bottom)])
    b = rect(-10, y, W + 20, H - y + 10, fill='url(#%s)' % id_, stroke=None)
    if edge:
        b += line(-10, y, W + 10, y, stroke=edge, sw=SW)
    return d, b


def cloud(cx, cy, s, col=WHITE, stroke=SOFT, op=1.0):
    d = ('M %s C %s %s %s C %s %s %s C %s %s %s C %s %s %s Z' % (
        P(cx - 60 * s, cy + 18 * s),
        P(cx - 88 * s, cy + 18 * s), P(cx - 84 * s, cy - 22 * s), P(cx - 50 * s, cy - 16 * s),
        P(cx - 44 * s, cy - 52 * s), P(cx + 8 * s, cy - 58 * s), P(cx + 16 * s, cy - 28 * s),
        P(cx + 36 * s, cy - 48 * s), P(cx + 78 * s, cy - 30 * s), P(cx + 66 * s, cy - 2 * s),
        P(cx + 96 * s, cy), P(cx + 90 * s, cy + 22 * s), P(cx + 60 * s, cy + 18 * s)))
    b = path(d, fill=col, stroke=stroke, sw=SW, fill_opacity=op if op < 1 else None)
    b += path('M %s Q %s %s' % (P(cx - 50 * s, cy + 6 * s), P(cx - 10 * s, cy + 14 * s), P(cx + 40 * s, cy + 8 * s)),
              stroke='#DCEBF5' if col == WHITE else stroke, sw=4 * s, stroke_opacity=0.5)
    return b


def qpt(p0, c, p1, t):
    return ((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
            (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])


def bunting(p0, c, p1, n, size=60, cols=(PINK, BUTTER, MINT, SKY)):
    b = path('M %s Q %s %s' % (P(*p0), P(*c), P(*p1)), stroke=SOFT, sw=SW)
    for i in range(n):
        ta, tb = (i + 0.1) / n, (i + 0.9) / n
        a, bb = qpt(p0, c, p1, ta), qpt(p0, c, p1, tb)
        m = qpt(p0, c, p1, (ta + tb) / 2)
        b += poly([a, bb, (m[0], m[1] + size)], fill=cols[i % len(cols)], stroke=SOFT, sw=SW)
        b += circle(m[0], m[1] + size * 0.33, size * 0.09, fill=WHITE, stroke=None, fill_opacity=0.7)
    return b


def lantern(x, y, r, col):
    b = line(x, -10, x, y - r, stroke=SOFT, sw=3)
    b += rect(x - r * 0.45, y - r - 8, r * 0.9, 12, rx=4, fill=WHITE, stroke=SOFT, sw=3)
    b += rect(x - r * 0.45, y + r - 4, r * 0.9, 12, rx=4, fill=WHITE, stroke=SOFT, sw=3)
    b += ellipse(x, y, r * 1.12, r, fill=col, stroke=SOFT, sw=SW)
    for k in (0.35, 0.75):
        b += ellipse(x, y, r * 1.12 * k, r, fill='none', stroke=SOFT, sw=2.5, stroke_opacity=0.6)
    b += ellipse(x - r * 0.5, y - r * 0.35, r * 0.2, r * 0.3, fill=WHITE, stroke=None, fill_opacity=0.45)
    b += line(x, y + r + 8, x, y + r + 26, stroke=col, sw=5)
    return b


def balloon(x, y, r, col, sx=None, sy=None, light=None):
    """A balloon with its string down to (sx, sy)."""
    sx = x if sx is None else sx
    sy = y + r * 4 if sy is None else sy
    b = path('M %s Q %s %s' % (P(x, y + r * 1.2), P(x + (sx - x) * 0.2 + 18, (y + sy) / 2), P(sx, sy)), stroke=SOFT, sw=3)
    b += path('M %s C %s %s %s C %s %s %s Z' % (
        P(x, y + r * 1.15), P(x - r * 1.35, y + r * 0.6), P(x - r * 1.05, y - r * 1.1), P(x, y - r * 1.1),
        P(x + r * 1.05, y - r * 1.1), P(x + r * 1.35, y + r * 0.6), P(x, y + r * 1.15)), fill=col, stroke=SOFT, sw=SW)
    b += poly([(x - 7, y + r * 1.3), (x + 7, y + r * 1.3), (x, y + r * 1.1)], fill=col, stroke=SOFT, sw=3)
    b += highlight(x - r * 0.4, y - r * 0.45, r * 0.18, r * 0.32, rot=25, op=0.6)
    return b


def star(x, y, r, col=BUTTER, stroke=SOFT, sw=3, rot=-90):
    return poly(star_pts(x, y, r, r * 0.48, 5, rot), fill=col, stroke=stroke, sw=sw)


def twinkle(x, y, r, col=WHITE, op=1.0):
    q = r * 0.28
    d = 'M %s Q %s %s Q %s %s Q %s %s Q %s %s Z' % (
        P(x, y - r), P(x + q, y - q), P(x + r, y), P(x + q, y + q), P(x, y + r), P(x - q, y + q), P(x - r, y),
        P(x - q, y - q), P(x, y - r))
    return path(d, fill=col, stroke=None, fill_opacity=op if op < 1 else None)


def scatter(seed, n, box, avoid=(), gap=60):
    rnd = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < n and tries < 6000:
        tries += 1
        x, y = rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3])
        if any((x - px) ** 2 + (y - py) ** 2 < gap * gap for px, py in pts):
            continue
        if any(a[0] < x < a[2] and a[1] < y < a[3] for a in avoid):
            continue
        pts.append((x, y))
    return pts, rnd


def flower(x, y, r, col, centre=BUTTER):
    pet = [(x + r * math.cos(math.radians(k * 72 - 90)), y + r * math.sin(math.radians(k * 72 - 90)), r * 0.72) for k in range(5)]
    return dots(pet, col, SOFT, 2.5) + circle(x, y, r * 0.55, fill=centre, stroke=SOFT, sw=2.5)


def round_tree(x, yb, s, leaf='#8EDB9C', dark='#6CC58A', trunk='#C48A5A'):
    b = rect(x - 14 * s, yb - 110 * s, 28 * s, 110 * s, rx=8 * s, fill=trunk, stroke=SOFT, sw=SW)
    b += path(blob_d(x, yb - 190 * s, 105 * s, 95 * s, 9, 0.08, seed=int(x)), fill=leaf, stroke=SOFT, sw=SW)
    b += ellipse(x - 30 * s, yb - 220 * s, 40 * s, 28 * s, fill=WHITE, stroke=None, fill_opacity=0.25)
    for k in range(4):
        a = math.radians(40 + k * 80)
        b += circle(x + 60 * s * math.cos(a), yb - 190 * s + 50 * s * math.sin(a), 9 * s, fill=STRAW, stroke=SOFT, sw=2.5)
    return b


def pine(x, yb, s, col='#6CC58A', snow=False):
    b = rect(x - 12 * s, yb - 40 * s, 24 * s, 44 * s, rx=5 * s, fill='#A8724A', stroke=SOFT, sw=SW)
    for k, (w, y0, y1) in enumerate(((110, -40, -140), (88, -110, -210), (64, -180, -272))):
        b += path('M %s Q %s %s L %s Q %s %s Z' % (
            P(x - w * s, yb + y0 * s), P(x, yb + (y0 + 16) * s), P(x + w * s, yb + y0 * s), P(x, yb + y1 * s),
            P(x - w * 0.2 * s, yb + (y1 + 30) * s), P(x - w * s, yb + y0 * s)), fill=col, stroke=SOFT, sw=SW)
        if snow:
            b += path('M %s L %s Q %s %s Q %s %s Z' % (
                P(x - w * 0.42 * s, yb + (y1 + (y0 - y1) * 0.45) * s), P(x, yb + y1 * s),
                P(x + w * 0.42 * s, yb + (y1 + (y0 - y1) * 0.45) * s), P(x + w * 0.1 * s, yb + (y1 + (y0 - y1) * 0.5) * s),
                P(x - w * 0.1 * s, yb + (y1 + (y0 - y1) * 0.4) * s), P(x - w * 0.42 * s, yb + (y1 + (y0 - y1) * 0.45) * s)),
                fill=WHITE, stroke=SOFT, sw=3)
    return b


def palm(x, yb, s, lean=1):
    b = ''
    top = (x + 70 * s * lean, yb - 420 * s)
    b += path('M %s Q %s %s L %s Q %s %s Z' % (
        P(x - 20 * s, yb), P(x + 10 * s * lean, yb - 220 * s), P(top[0] - 12 * s, top[1]), P(top[0] + 12 * s, top[1]),
        P(x + 34 * s * lean, yb - 220 * s), P(x + 20 * s, yb)), fill='#D9A86A', stroke=SOFT, sw=SW)
    for k in range(6):
        y = yb - 60 * s - k * 60 * s
        xx = x + (top[0] - x) * (k * 60 + 60) / 420 * 0.8
        b += path('M %s q %s %s %s %s' % (P(xx - 16 * s, y), f(16 * s), f(-8 * s), f(32 * s), f(0)), stroke='#B5824B', sw=3)
    for a in (-160, -120, -70, -20, 20):
        r = math.radians(a)
        ex, ey = top[0] + 190 * s * math.cos(r), top[1] + 190 * s * math.sin(r) + 80 * s
        mx, my = top[0] + 110 * s * math.cos(r), top[1] + 110 * s * math.sin(r) - 30 * s
        b += path('M %s Q %s %s Q %s %s Z' % (P(*top), P(mx, my - 26 * s), P(ex, ey), P(mx, my + 24 * s), P(*top)),
                  fill='#6CC58A', stroke=SOFT, sw=SW)
    for dx, dy in ((-12, 10), (12, 12), (0, 24)):
        b += circle(top[0] + dx * s, top[1] + dy * s, 14 * s, fill='#A8724A', stroke=SOFT, sw=3)
    return b


def wave_band(y, amp, n, col, bottom, op=None):
    d = 'M %s ' % P(-10, y)
    step = (W + 20) / n
    for k in range(n):
        x0 = -10 + k * step
        d += 'Q %s %s ' % (P(x0 + step / 2, y - amp), P(x0 + step, y))
    d += 'L %s L %s Z' % (P(W + 10, bottom), P(-10, bottom))
    return path(d, fill=col, stroke=SOFT, sw=SW, fill_opacity=op)


def hill_d(pts, bottom):
    d = 'M %s ' % P(-20, bottom)
    d += 'L %s ' % P(*pts[0])
    for k in range(1, len(pts) - 1, 2):
        d += 'Q %s %s ' % (P(*pts[k]), P(*pts[k + 1]))
    return d + 'L %s Z' % P(W + 20, bottom)


def planks(y0, col1, col2, line_col):
    """A wooden floor: boards running across, joints staggered, rows widening towards the front."""
    b = ''
    y = y0
    h = 40
    row = 0
    while y < H:
        b += rect(-10, y, W + 20, h, fill=col1 if row % 2 == 0 else col2, stroke=None)
        b += line(-10, y, W + 10, y, stroke=line_col, sw=3)
        off = (row * 170) % 340
        x = -off
        while x < W:
            if x > 0:
                b += line(x, y + 4, x, y + h - 4, stroke=line_col, sw=3)
            x += 340 + row * 40
        y += h
        h *= 1.22
        row += 1
    return b


# ---------------------------------------------------------------- 1: party room
def party():
    d, b = sky('#FFD9E6', '#FFE9EC', '#FFF3E6', 0, FY)
    for x in range(20, W, 100):      # wallpaper stripes
        b += rect(x, -10, 44, FY + 10, fill=WHITE, stroke=None, fill_opacity=0.32)
    pts, rnd = scatter(1, 46, (20, 60, W - 20, FY - 60), avoid=[(600, 560, 1160, 1000)], gap=110)
    for k, (x, y) in enumerate(pts):
        if k % 3 == 0:
            b += twinkle(x, y, 14, WHITE, 0.9)
    for k, c in enumerate([PINK, BUTTER, MINT, SKY]):
        b += dots([(x, y, 7) for j, (x, y) in enumerate(pts) if j % 3 and j % 4 == k], c, fill_opacity=0.45)
    # paper lanterns hanging from the ceiling (seen on tall phones)
    for x, L, r, c in ((330, 150, 50, PINK), (560, 90, 38, SKY), (760, 170, 44, BUTTER), (1010, 110, 48, MINT),
                       (1220, 160, 40, PINK), (1430, 100, 52, BUTTER)):
        b += lantern(x, L, r, c)
    # garlands
    b += bunting((-20, 250), (880, 400), (W + 20, 250), 17, 56, cols=(BUTTER, MINT, SKY, PINK))
    b += bunting((-20, 300), (880, 560), (W + 20, 300), 21, 64)
    # a framed cupcake picture and a heart frame on the sides
    for fx, fy, w, h in ((250, 470, 190, 230), (1510, 470, 190, 230)):
        b += rect(fx - w / 2, fy - h / 2, w, h, rx=22, fill='#F5C98C', stroke=SOFT, sw=SW)
        b += rect(fx - w / 2 + 18, fy - h / 2 + 18, w - 36, h - 36, rx=12, fill='#FFF8EE', stroke=SOFT, sw=3)
    b += path('M 206 500 L 294 500 L 284 548 L 216 548 Z', fill=BUTTER, stroke=SOFT, sw=3)
    b += path('M 200 502 C 196 470 220 452 250 452 C 280 452 304 470 300 502 Q 250 514 200 502 Z', fill=PINK, stroke=SOFT, sw=3)
    b += circle(250, 440, 12, fill=STRAW, stroke=SOFT, sw=3)
    b += path(heart_d(1510, 470, 52), fill=STRAW, stroke=SOFT, sw=SW)
    b += highlight(1490, 450, 12, 7, op=0.5)
    # balloon bunches at the sides
    for (bx, by, ax, ay), cols in (((300, 720, 330, 980), (STRAW, SKY, BUTTER, MINT, PINK)),
                                   ((1460, 720, 1430, 980), (PINK, BUTTER, SKY, STRAW, MINT))):
        for k, (dx, dy, r) in enumerate(((-90, -40, 56), (0, -110, 62), (90, -30, 54), (-40, 60, 52), (60, 70, 50))):
            b += balloon(bx + dx, by + dy, r, cols[k], ax, ay)
    # skirting board and the wooden floor
    b += rect(-10, FY - 26, W + 20, 30, fill='#FFFFFF', stroke=SOFT, sw=SW)
    b += rect(-10, FY - 36, W + 20, 12, fill=PINK, stroke=SOFT, sw=3)
    b += planks(FY + 4, '#F2C894', '#EDBF86', '#D9A469')
    # gifts on the floor at the sides
    for gx, gy, w, h, c, rib in ((170, FY + 120, 150, 110, SKY, PINK), (330, FY + 150, 110, 90, BUTTER, STRAW),
                                 (1450, FY + 150, 120, 96, MINT, PINK), (1600, FY + 120, 150, 120, PINK, BUTTER)):
        b += soft_ellipse(gx, gy + 6, w * 0.6, 14)
        b += rect(gx - w / 2, gy - h, w, h, rx=10, fill=c, stroke=SOFT, sw=SW)
        b += rect(gx - w / 2 - 6, gy - h - 4, w + 12, 26, rx=8, fill=c, stroke=SOFT, sw=SW)
        b += rect(gx - 10, gy - h - 4, 20, h + 4, fill=rib, stroke=SOFT, sw=3)
        b += ellipse(gx - 20, gy - h - 14, 22, 13, fill=rib, stroke=SOFT, sw=3, transform='rotate(-20 %s %s)' % (f(gx - 20), f(gy - h - 14)))
        b += ellipse(gx + 20, gy - h - 14, 22, 13, fill=rib, stroke=SOFT, sw=3, transform='rotate(20 %s %s)' % (f(gx + 20), f(gy - h - 14)))
    return d, b


# ---------------------------------------------------------------- 2: garden picnic
def garden():
    d, b = sky('#8ED2FF', '#BFE6FF', '#E8F7FF', 0, FY)
    d2, sun = sun_at(850, 372, 56)
    d += d2
    b += sun
    for x, y, s in ((300, 260, 1.1), (1130, 200, 0.9), (1500, 380, 1.2), (560, 140, 0.7), (980, 560, 0.6), (120, 520, 0.8)):
        b += cloud(x, y, s)
    # far hills with little trees
    b += path(hill_d([(-20, 880), (200, 780), (420, 850), (640, 760), (880, 840), (1120, 750), (1360, 830), (1560, 770),
                      (W + 20, 850)], FY + 10), fill='#B9EBC6', stroke=SOFT, sw=SW)
    for x, y in ((230, 800), (640, 785), (1130, 775), (1550, 790)):
        b += circle(x, y - 26, 28, fill='#8EDB9C', stroke=SOFT, sw=3) + rect(x - 5, y - 4, 10, 20, fill='#C48A5A', stroke=SOFT, sw=3)
    b += path(hill_d([(-20, 930), (300, 870), (600, 920), (900, 880), (1200, 925), (1500, 870), (W + 20, 910)], FY + 10),
              fill='#9FE3B0', stroke=SOFT, sw=SW)
    # picket fence along the back of the lawn
    b += rect(-10, FY - 60, W + 20, 14, rx=6, fill=WHITE, stroke=SOFT, sw=3)
    b += rect(-10, FY - 22, W + 20, 14, rx=6, fill=WHITE, stroke=SOFT, sw=3)
    for x in range(6, W, 56):
        b += path('M %s L %s L %s L %s L %s Z' % (P(x, FY + 6), P(x, FY - 86), P(x + 16, FY - 104), P(x + 32, FY - 86), P(x + 32, FY + 6)),
                  fill=WHITE, stroke=SOFT, sw=3)
    # trees at the sides
    b += round_tree(180, FY - 10, 1.5) + round_tree(1590, FY - 10, 1.4, leaf='#9FE3B0')
    b += round_tree(420, FY - 20, 0.9, leaf='#9FE3B0') + round_tree(1360, FY - 20, 0.95)
    # lawn with stripes and flowers
    d3, gb = ground('#9FE3A8', '#7ED394', FY)
    d += d3
    b += gb
    for k in range(5):
        y = FY + 40 + k * 90 * (1 + k * 0.25)
        b += rect(-10, y, W + 20, 26 + k * 8, fill=WHITE, stroke=None, fill_opacity=0.12)
    pts, rnd = scatter(2, 22, (20, FY + 30, W - 20, H - 30), avoid=[(560, FY, 1200, H)], gap=120)
    for k, (x, y) in enumerate(pts):
        b += flower(x, y, 10 + (y - FY) / 40, [PINK, WHITE, BUTTER, SKY][k % 4])
    pts, rnd = scatter(22, 5, (520, FY + 20, 1240, FY + 80), gap=110)
    for k, (x, y) in enumerate(pts):
        b += flower(x, y, 8, [PINK, WHITE, BUTTER][k % 3])
    # butterflies
    for x, y, c, a in ((480, 640, PINK, -15), (1290, 560, SKY, 20), (160, 900, BUTTER, 10), (1660, 700, '#C7B3FF', -10)):
        b += butterfly(x, y, c, a)
    return d, b


def sun_at(x, y, r, face=True):
    d = rg('sun', x - r * 0.3, y - r * 0.3, r * 1.2, [(0, '#FFF6C4'), (1, BUTTER)])
    b = ''
    for k in range(12):
        a = math.radians(k * 30)
        b += line(x + (r + 14) * math.cos(a), y + (r + 14) * math.sin(a), x + (r + 34) * math.cos(a), y + (r + 34) * math.sin(a),
                  stroke='#F6B93B', sw=8)
    b += circle(x, y, r, fill='url(#sun)', stroke=SOFT, sw=SW)
    if face:
        b += circle(x - r * 0.3, y - r * 0.05, r * 0.09, fill=SOFT, stroke=None)
        b += circle(x + r * 0.3, y - r * 0.05, r * 0.09, fill=SOFT, stroke=None)
        b += path('M %s Q %s %s' % (P(x - r * 0.28, y + r * 0.25), P(x, y + r * 0.5), P(x + r * 0.28, y + r * 0.25)), stroke=SOFT, sw=4)
        b += ellipse(x - r * 0.55, y + r * 0.22, r * 0.14, r * 0.09, fill=PINK, stroke=None, fill_opacity=0.7)
        b += ellipse(x + r * 0.55, y + r * 0.22, r * 0.14, r * 0.09, fill=PINK, stroke=None, fill_opacity=0.7)
    return d, b


def butterfly(x, y, c, a):
    b = ellipse(-14, -10, 15, 12, fill=c, stroke=SOFT, sw=3) + ellipse(14, -10, 15, 12, fill=c, stroke=SOFT, sw=3)
    b += ellipse(-11, 9, 10, 9, fill=c, stroke=SOFT, sw=3) + ellipse(11, 9, 10, 9, fill=c, stroke=SOFT, sw=3)
    b += rect(-3, -16, 6, 32, rx=3, fill=SOFT, stroke=None)
    b += path('M -2 -16 Q -8 -28 -14 -30 M 2 -16 Q 8 -28 14 -30', stroke=SOFT, sw=2.5)
    return g(b, 'translate(%s %s) rotate(%s)' % (f(x), f(y), f(a)))


# ---------------------------------------------------------------- 3: starry night
def night():
    d, b = sky('#1C2352', '#363A86', '#6E5CB0', 0, FY)
    # soft glow of the moon
    d += rg("mg", 820, 365, 230, [(0, '#FFF6D0', 0.35), (1, '#FFF6D0', 0)])
    b += circle(820, 365, 230, fill="url(#mg)", stroke=None)
    pts, rnd = scatter(3, 90, (10, 10, W - 10, FY - 170), avoid=[(700, 250, 940, 480)], gap=70)
    small = []
    for k, (x, y) in enumerate(pts):
        if k % 5 == 0:
            b += star(x, y, rnd.uniform(12, 20), BUTTER, '#C99A3A', 2.5, rot=rnd.uniform(-110, -70))
        elif k % 5 in (1, 2):
            b += twinkle(x, y, rnd.uniform(8, 14), WHITE, 0.9)
        else:
            small.append((x, y, rnd.uniform(2.5, 4.5)))
    b += dots(small, WHITE, fill_opacity=0.85)
    # a smiling crescent moon
    mx, my = 60, 35
    moon = 'M %s A 74 74 0 1 0 %s A 58 58 0 1 1 %s Z' % (P(800 + mx, 300 + my), P(800 + mx, 428 + my), P(800 + mx, 300 + my))
    b += path(moon, fill='#FFF1B8', stroke='#C99A3A', sw=SW)
    b += path('M %s q 8 8 18 2' % P(726 + mx, 350 + my), stroke='#8A6A2A', sw=4)
    b += ellipse(740 + mx, 374 + my, 9, 5, fill=PINK, stroke=None, fill_opacity=0.7)
    b += path('M %s q 14 10 28 2' % P(728 + mx, 386 + my), stroke='#8A6A2A', sw=4)
    # fairy lights across the top
    for p0, c, p1 in (((-20, 300), (300, 560), (610, 330)), ((1150, 330), (1460, 560), (W + 20, 300)),
                      ((-20, 120), (420, 300), (700, 150)), ((1060, 150), (1340, 300), (W + 20, 120))):
        b += path('M %s Q %s %s' % (P(*p0), P(*c), P(*p1)), stroke='#2A2450', sw=4)
        for i in range(10):
            x, y = qpt(p0, c, p1, (i + 0.5) / 10)
            col = [BUTTER, PINK, MINT, SKY][i % 4]
            b += circle(x, y + 18, 22, fill=col, stroke=None, fill_opacity=0.22)
            b += ellipse(x, y + 16, 9, 12, fill=col, stroke='#2A2450', sw=3)
    # hills with little lit houses
    b += path(hill_d([(-20, 900), (260, 790), (520, 880), (760, 820), (1000, 880), (1260, 800), (1520, 870), (1700, 830), (W + 20, 860)], FY + 10),
              fill='#2E3570', stroke='#1C2352', sw=SW)
    for hx, hy, s in ((260, 800, 1.0), (1270, 812, 0.9), (1620, 850, 0.8), (80, 880, 0.7)):
        b += rect(hx - 40 * s, hy - 50 * s, 80 * s, 60 * s, rx=6, fill='#4A4F9A', stroke='#1C2352', sw=3)
        b += poly([(hx - 50 * s, hy - 48 * s), (hx, hy - 92 * s), (hx + 50 * s, hy - 48 * s)], fill='#5B4B9A', stroke='#1C2352', sw=3)
        b += rect(hx - 22 * s, hy - 36 * s, 18 * s, 18 * s, rx=3, fill=BUTTER, stroke='#1C2352', sw=2.5)
        b += rect(hx + 6 * s, hy - 36 * s, 18 * s, 18 * s, rx=3, fill=BUTTER, stroke='#1C2352', sw=2.5)
    b += path(hill_d([(-20, 960), (400, 900), (800, 950), (1200, 900), (W + 20, 950)], FY + 10), fill='#3C4A86', stroke='#1C2352', sw=SW)
    # night lawn with fireflies
    d3, gb = ground('#3E5C8C', '#2C416A', FY, edge='#1C2352')
    d += d3
    b += gb
    d += rg('ff', 0, 0, 1, [(0, '#FFF3A0', 0.9), (1, '#FFF3A0', 0)])
    pts, rnd = scatter(33, 34, (20, 560, W - 20, H - 40), avoid=[(560, 560, 1200, 1000)], gap=90)
    rs = [rnd.uniform(14, 24) for _ in pts]
    b += dots([(x, y, r) for (x, y), r in zip(pts, rs)], '#FFF3A0', fill_opacity=0.18)
    b += dots([(x, y, r * 0.3) for (x, y), r in zip(pts, rs)], '#FFF7C2')
    b += path(''.join('M %s q 4 -14 8 0 ' % P(rnd.uniform(0, W), rnd.uniform(FY + 30, H)) for k in range(30)), stroke='#5A7AB0', sw=3)
    return d, b


# ---------------------------------------------------------------- 4: candy land
def candy():
    d, b = sky('#FFD3EA', '#EBDDFF', '#D3F1FF', 0, FY)
    # a soft rainbow over everything
    cols = ['#FF9DBB', '#FFC28F', '#FFE89A', '#A9EBC8', '#A9DDFF', '#C9B8FF']
    R = 780
    for k, c in enumerate(cols):
        r = R - k * 34
        b += path('M %s A %s %s 0 0 1 %s' % (P(CX - r, FY + 40), f(r), f(r), P(CX + r, FY + 40)), stroke=c, sw=36, stroke_opacity=0.85)
    # cotton candy clouds
    for x, y, s, c in ((220, 300, 1.2, '#FFE3F1'), (1540, 260, 1.1, '#EFE6FF'), (620, 150, 0.8, '#FFFFFF'), (1180, 120, 0.9, '#FFE3F1'),
                       (880, 60, 0.7, '#EFE6FF'), (1660, 560, 0.8, '#FFFFFF'), (90, 620, 0.7, '#EFE6FF')):
        b += cloud(x, y, s, c)
    # gumdrop hills
    for x, w, h, c in ((120, 200, 260, '#C9B8FF'), (420, 240, 200, '#FF9DBB'), (700, 200, 160, '#A9EBC8'), (1080, 220, 170, '#FFC28F'),
                       (1360, 240, 230, '#A9DDFF'), (1640, 220, 270, '#FF9DBB')):
        b += path('M %s Q %s %s Q %s %s Z' % (P(x - w, FY + 4), P(x - w * 0.9, FY - h), P(x, FY - h), P(x + w * 0.9, FY - h), P(x + w, FY + 4)),
                  fill=c, stroke=SOFT, sw=SW)
        rnd = random.Random(x)
        for k in range(7):
            px, py = x + rnd.uniform(-w * 0.6, w * 0.6), FY - rnd.uniform(20, h * 0.7)
            b += circle(px, py, 6, fill=WHITE, stroke=None, fill_opacity=0.6)
    # lollipop trees and candy canes
    for x, yb, r, c in ((250, FY + 60, 90, STRAW), (520, FY + 20, 60, '#B08CFF'), (1240, FY + 20, 62, '#FF9F43'), (1520, FY + 60, 96, '#3DB8E8')):
        b += rect(x - 9, yb - 330 * r / 90, 18, 330 * r / 90, rx=9, fill=WHITE, stroke=SOFT, sw=SW)
        b += lolli_disc(x, yb - 330 * r / 90, r, c)
    # frosting ground with sprinkles
    d3, gb = ground('#FFC2DA', '#FFAACB', FY)
    d += d3
    b += gb
    edge = 'M %s ' % P(-10, FY)
    for k in range(22):
        x0 = -10 + k * 82
        edge += 'Q %s %s ' % (P(x0 + 41, FY + 44), P(x0 + 82, FY))
    b += path(edge + 'L %s L %s Z' % (P(W + 10, FY - 10), P(-10, FY - 10)), fill='#FFF4F8', stroke=SOFT, sw=SW)
    rnd = random.Random(44)
    for k in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(FY + 60, H - 10)
        if 560 < x < 1200 and y < FY + 200:
            continue
        b += sprinkle(x, y, rnd.uniform(0, 180), [WHITE, BUTTER, SKY, MINT, '#B08CFF'][k % 5], L=22, w=8, sw=2.5).replace(OL, SOFT)
    for x, yb, s in ((110, FY + 250, 1.0), (1680, FY + 260, 1.0), (420, FY + 200, 0.8), (1360, FY + 190, 0.8)):
        b += soft_ellipse(x, yb, 30 * s, 8 * s) + cane(x, yb, s)
    return d, b


def lolli_disc(x, y, r, c):
    b = circle(x, y, r, fill=WHITE, stroke=SOFT, sw=SW)
    # a swirl: a spiral band of colour
    pts = []
    for k in range(60):
        t = k / 59
        a = t * 4.2 * math.pi
        rr = r * 0.92 * t
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    d = 'M %s ' % P(*pts[0]) + ' '.join('L %s' % P(*p) for p in pts[1:])
    b += path(d, stroke=c, sw=r * 0.3)
    b += circle(x, y, r, fill='none', stroke=SOFT, sw=SW)
    b += highlight(x - r * 0.4, y - r * 0.45, r * 0.28, r * 0.14, op=0.6)
    return b


def cane(x, yb, s):
    d = 'M %s L %s A %s %s 0 0 0 %s' % (P(x, yb), P(x, yb - 200 * s), f(40 * s), f(40 * s), P(x - 80 * s, yb - 200 * s))
    b = path(d, stroke=SOFT, sw=32 * s)
    b += path(d, stroke=WHITE, sw=24 * s)
    b += path(d, stroke=STRAW, sw=24 * s, stroke_dasharray='%s %s' % (f(18 * s), f(18 * s)))
    return b


# ---------------------------------------------------------------- 5: beach
def beach():
    d, b = sky('#7FCBFF', '#B5E4FF', '#E6F7FF', 0, 860)
    d2, sun = sun_at(850, 372, 56)
    d += d2
    b += sun
    for x, y, s in ((340, 250, 1.0), (1220, 180, 0.8), (1560, 420, 1.1), (120, 480, 0.8), (1000, 600, 0.55)):
        b += cloud(x, y, s)
    for x, y, s in ((480, 560, 1.0), (560, 610, 0.7), (1300, 520, 0.9)):
        b += path('M %s q %s %s %s %s q %s %s %s %s' % (P(x - 24 * s, y), f(12 * s), f(-14 * s), f(24 * s), 0,
                                                      f(12 * s), f(-14 * s), f(24 * s), 0), stroke=SOFT, sw=4)
    # sea
    d += lg('sea', 0, 800, 0, 990, [(0, '#3DA7E0'), (1, '#7FD8E8')])
    b += rect(-10, 800, W + 20, 200, fill='url(#sea)', stroke=None)
    b += line(-10, 800, W + 10, 800, stroke=SOFT, sw=SW)
    rnd = random.Random(5)
    for k in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(830, 960)
        w = rnd.uniform(30, 60)
        b += path('M %s q %s %s %s %s' % (P(x, y), f(w / 2), f(-10), f(w), 0), stroke=WHITE, sw=4, stroke_opacity=0.7)
    # a little sailboat
    b += path('M 1290 790 L 1430 790 L 1410 818 L 1310 818 Z', fill=STRAW, stroke=SOFT, sw=SW)
    b += poly([(1360, 784), (1360, 680), (1420, 784)], fill=WHITE, stroke=SOFT, sw=SW)
    b += poly([(1352, 784), (1352, 700), (1306, 784)], fill=BUTTER, stroke=SOFT, sw=SW)
    # foam and sand
    b += wave_band(980, 18, 24, '#FFFFFF', 1010)
    d3, gb = ground('#FFE7B3', '#F5D08C', 1000)
    d += d3
    b += wave_band(1000, 12, 20, '#FFE7B3', H + 10)
    b += rect(-10, 1030, W + 20, H - 1020, fill='url(#gr)', stroke=None)
    pts, rnd = scatter(55, 34, (20, 1060, W - 20, H - 30), avoid=[(560, 1020, 1200, H)], gap=110)
    for k, (x, y) in enumerate(pts):
        if k % 3 == 0:
            b += star(x, y, 22, '#FF9F7A', SOFT, 3, rot=rnd.uniform(-100, -80))
        elif k % 3 == 1:
            b += shell_bg(x, y, 18)
        else:
            b += circle(x, y, 5, fill='#E9BE78', stroke=None)
    # palm trees, umbrella and a ball at the sides
    b += palm(170, 1120, 1.3, 1) + palm(1610, 1130, 1.25, -1)
    b += umbrella(420, 1150) + beach_ball(1380, 1140, 48)
    return d, b


def shell_bg(x, y, r):
    b = path('M %s Q %s %s Q %s %s Z' % (P(x - r, y + r * 0.4), P(x - r, y - r * 1.3), P(x, y - r * 1.2), P(x + r, y - r * 1.3), P(x + r, y + r * 0.4)),
             fill='#FFD9C9', stroke=SOFT, sw=3)
    for k in (-0.5, 0, 0.5):
        b += line(x + k * r * 0.3, y + r * 0.3, x + k * r * 0.9, y - r * 0.9, stroke='#E59A84', sw=2.5)
    return b


def umbrella(x, yb):
    top = (x + 24, yb - 290)
    b = soft_ellipse(x + 30, yb + 8, 150, 18)
    b += line(x, yb, top[0], top[1], stroke=SOFT, sw=12) + line(x, yb, top[0], top[1], stroke=WHITE, sw=6)
    rx, ry = 170, 86
    cx, cy = top[0], top[1] + ry
    n = 6
    cols = [STRAW, WHITE]
    # a dome in stripes, each panel ending in a little scallop
    for k in range(n):
        a0, a1 = math.pi + k * math.pi / n, math.pi + (k + 1) * math.pi / n
        p0 = (cx + rx * math.cos(a0), cy + ry * math.sin(a0))
        p1 = (cx + rx * math.cos(a1), cy + ry * math.sin(a1))
        q0 = (cx + rx * math.cos(a0), cy)
        q1 = (cx + rx * math.cos(a1), cy)
        b += path('M %s Q %s %s L %s Q %s %s Z' % (
            P(*top), P(top[0] + (q0[0] - top[0]) * 0.55, top[1] + 6), P(*q0), P(*q1),
            P(top[0] + (q1[0] - top[0]) * 0.55, top[1] + 6), P(*top)), fill=cols[k % 2], stroke=SOFT, sw=SW)
        b += path('M %s Q %s %s' % (P(*q0), P((q0[0] + q1[0]) / 2, cy + 26), P(*q1)), fill=cols[k % 2], stroke=SOFT, sw=SW)
    b += circle(top[0], top[1], 9, fill=BUTTER, stroke=SOFT, sw=3)
    return b


def beach_ball(x, y, r):
    b = soft_ellipse(x, y + r, r * 1.1, 12)
    b += circle(x, y, r, fill=WHITE, stroke=SOFT, sw=SW)
    for k, c in enumerate((STRAW, SKY, BUTTER)):
        a = math.radians(-90 + k * 120)
        b += path('M %s Q %s %s Q %s %s Z' % (P(x, y), P(x + r * 1.1 * math.cos(a - 0.5), y + r * 1.1 * math.sin(a - 0.5)),
                                              P(x + r * math.cos(a + 0.35), y + r * math.sin(a + 0.35)),
                                              P(x + r * 0.6 * math.cos(a + 0.2), y + r * 0.6 * math.sin(a + 0.2)), P(x, y)),
                  fill=c, stroke=SOFT, sw=3)
    b += circle(x, y, r, fill='none', stroke=SOFT, sw=SW)
    b += highlight(x - r * 0.4, y - r * 0.45, r * 0.25, r * 0.14, op=0.6)
    return b


# ---------------------------------------------------------------- 6: snowy winter
def winter():
    d, b = sky('#A8D8FF', '#CDE9FF', '#EEF8FF', 0, FY)
    # far snowy hills with pines and a cabin
    b += path(hill_d([(-20, 860), (240, 760), (500, 840), (760, 780), (1000, 850), (1260, 770), (1520, 840), (1700, 790), (W + 20, 830)], FY + 10),
              fill='#E3F2FF', stroke=SOFT, sw=SW)
    for x, y, s in ((120, 830, 0.55), (330, 800, 0.5), (700, 800, 0.45), (1090, 840, 0.45), (1380, 810, 0.5), (1640, 810, 0.55)):
        b += pine(x, y, s, '#7CC9A6', snow=True)
    # cabin on the left, smoke from the chimney
    cx, cyb = 1240, 930
    b += rect(cx - 90, cyb - 110, 180, 110, rx=8, fill='#C98A55', stroke=SOFT, sw=SW)
    for y in range(int(cyb - 90), int(cyb), 22):
        b += line(cx - 86, y, cx + 86, y, stroke='#A8724A', sw=3)
    b += rect(cx + 40, cyb - 190, 30, 70, fill='#B27A4E', stroke=SOFT, sw=SW)
    b += path('M %s L %s L %s Z' % (P(cx - 112, cyb - 104), P(cx, cyb - 186), P(cx + 112, cyb - 104)), fill=WHITE, stroke=SOFT, sw=SW)
    b += rect(cx - 60, cyb - 80, 44, 40, rx=5, fill=BUTTER, stroke=SOFT, sw=3)
    b += rect(cx + 16, cyb - 80, 40, 80, rx=5, fill=STRAW, stroke=SOFT, sw=3)
    for k, (dx, dy, r) in enumerate(((58, -214, 14), (70, -246, 18), (60, -284, 22))):
        b += circle(cx + dx, cyb + dy, r, fill=WHITE, stroke=SOFT, sw=3, fill_opacity=0.9)
    b += path(hill_d([(-20, 940), (300, 880), (640, 930), (1000, 890), (1400, 950), (W + 20, 900)], FY + 10), fill='#F4FAFF', stroke=SOFT, sw=SW)
    # big pines at the sides and a snowman
    b += pine(170, FY + 40, 1.5, snow=True) + pine(420, FY - 10, 0.9, '#7CC9A6', snow=True)
    b += pine(1620, FY + 40, 1.45, snow=True)
    b += snowman(1420, FY + 90, 1.0)
    # snow ground
    d3, gb = ground('#FFFFFF', '#E4F1FC', FY)
    d += d3
    b += gb
    b += path('M -10 %s Q 300 %s 700 %s Q 1100 %s 1400 %s Q 1600 %s %s %s' % (
        f(FY + 4), f(FY - 20), f(FY + 6), f(FY + 26), f(FY + 2), f(FY - 16), f(W + 10), f(FY + 4)), stroke=SOFT, sw=SW)
    b += path(''.join('M %s q 80 -18 160 0 ' % P(random.Random(k).uniform(0, W), FY + 80 + k * 40) for k in range(12)), stroke='#CFE3F5', sw=5)
    # falling snow
    pts, rnd = scatter(6, 110, (10, 10, W - 10, H - 10), gap=64)
    fl = [(x, y, rnd.uniform(12, 18)) for k, (x, y) in enumerate(pts) if k % 9 == 0]
    b += flakes(fl)
    b += dots([(x, y, rnd.uniform(4, 8)) for k, (x, y) in enumerate(pts) if k % 9], WHITE, fill_opacity=0.9)
    return d, b


def flakes(items, col=WHITE):
    d = ''
    for x, y, r in items:
        for a in (0, 60, 120):
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            d += 'M %s L %s ' % (P(x - r * ca, y - r * sa), P(x + r * ca, y + r * sa))
    return path(d, stroke='#9CC3E0', sw=7) + path(d, stroke=col, sw=3.5) if d else ''


def snowman(x, yb, s):
    b = soft_ellipse(x, yb + 4, 110 * s, 18 * s)
    b += circle(x, yb - 70 * s, 80 * s, fill=WHITE, stroke=SOFT, sw=SW)
    b += circle(x, yb - 190 * s, 56 * s, fill=WHITE, stroke=SOFT, sw=SW)
    b += rect(x - 60 * s, yb - 250 * s, 120 * s, 24 * s, rx=12 * s, fill=STRAW, stroke=SOFT, sw=SW)
    b += rect(x + 16 * s, yb - 240 * s, 26 * s, 70 * s, rx=10 * s, fill=STRAW, stroke=SOFT, sw=SW)
    b += path('M %s Q %s %s Q %s %s Z' % (P(x - 40 * s, yb - 236 * s), P(x - 30 * s, yb - 300 * s), P(x, yb - 302 * s),
                                          P(x + 30 * s, yb - 300 * s), P(x + 40 * s, yb - 236 * s)), fill=SKY, stroke=SOFT, sw=SW)
    b += circle(x, yb - 306 * s, 12 * s, fill=WHITE, stroke=SOFT, sw=3)
    b += circle(x - 18 * s, yb - 200 * s, 6 * s, fill=SOFT, stroke=None) + circle(x + 18 * s, yb - 200 * s, 6 * s, fill=SOFT, stroke=None)
    b += poly([(x - 4 * s, yb - 186 * s), (x + 34 * s, yb - 178 * s), (x - 4 * s, yb - 172 * s)], fill='#FF9F43', stroke=SOFT, sw=3)
    for k in range(3):
        b += circle(x, yb - (110 - k * 30) * s, 7 * s, fill=SOFT, stroke=None)
    b += line(x - 70 * s, yb - 120 * s, x - 130 * s, yb - 170 * s, stroke='#A8724A', sw=7 * s)
    b += line(x + 70 * s, yb - 120 * s, x + 130 * s, yb - 160 * s, stroke='#A8724A', sw=7 * s)
    return b


BACKDROPS = [party, garden, night, candy, beach, winter]


# ---------------------------------------------------------------- thumbnails: the same places in small
def mini(n):
    d = ''
    b = ''
    T = 100
    if n == 1:
        d += lg('s', 0, 0, 0, 70, [(0, '#FFD9E6'), (1, '#FFF3E6')])
        b += rect(0, 0, T, T, rx=10, fill='url(#s)', stroke=None)
        for x in range(6, T, 20):
            b += rect(x, 0, 9, 72, fill=WHITE, stroke=None, fill_opacity=0.35)
        b += path('M -4 14 Q 50 40 104 14', stroke=OL, sw=2)
        for i, c in enumerate((PINK, BUTTER, MINT, SKY, PINK, BUTTER)):
            t = (i + 0.5) / 6
            x = -4 + 108 * t
            y = (1 - t) ** 2 * 14 + 2 * (1 - t) * t * 40 + t * t * 14
            b += poly([(x - 7, y - 2), (x + 7, y - 2), (x, y + 14)], fill=c, stroke=OL, sw=2)
        b += mini_balloon(24, 44, 12, STRAW) + mini_balloon(40, 36, 11, SKY) + mini_balloon(76, 42, 12, BUTTER)
        b += low(72, '#F2C894') + line(0, 72, T, 72, stroke=OL, sw=2.5)
        b += line(0, 84, T, 84, stroke='#D9A469', sw=2) + rect(58, 58, 24, 22, rx=3, fill=MINT, stroke=OL, sw=2.5)
        b += rect(67, 58, 6, 22, fill=PINK, stroke=None)
    elif n == 2:
        d += lg('s', 0, 0, 0, 70, [(0, '#8ED2FF'), (1, '#E8F7FF')])
        b += rect(0, 0, T, T, rx=10, fill='url(#s)', stroke=None)
        b += circle(28, 26, 13, fill=BUTTER, stroke=OL, sw=2.5)
        b += cloud(70, 24, 0.26, stroke=OL).replace('stroke-width="4"', 'stroke-width="2"')
        b += path('M -2 70 Q 30 50 60 64 Q 80 54 102 62 L 102 84 L -2 84 Z', fill='#B9EBC6', stroke=OL, sw=2)
        for x in range(2, T, 11):
            b += rect(x, 58, 7, 16, rx=2, fill=WHITE, stroke=OL, sw=1.5)
        b += low(72, '#8EDB9C') + line(0, 72, T, 72, stroke=OL, sw=2.5)
        for x, y, c in ((16, 86, PINK), (40, 92, WHITE), (66, 84, BUTTER), (86, 93, PINK)):
            b += circle(x, y, 4, fill=c, stroke=OL, sw=1.5)
        b += circle(84, 50, 15, fill='#8EDB9C', stroke=OL, sw=2) + rect(81, 62, 6, 10, fill='#C48A5A', stroke=OL, sw=1.5)
    elif n == 3:
        d += lg('s', 0, 0, 0, 72, [(0, '#1C2352'), (1, '#6E5CB0')])
        b += rect(0, 0, T, T, rx=10, fill='url(#s)', stroke=None)
        b += path('M 64 14 A 18 18 0 1 0 64 46 A 14 14 0 1 1 64 14 Z', fill='#FFF1B8', stroke=OL, sw=2)
        for x, y, r in ((18, 18, 5), (36, 34, 3.5), (82, 20, 4), (86, 48, 3), (14, 50, 3.5), (46, 12, 3)):
            b += poly(star_pts(x, y, r * 1.4, r * 0.65), fill=BUTTER, stroke=None)
        b += path('M -2 74 Q 30 56 60 68 Q 80 58 102 66 L 102 84 L -2 84 Z', fill='#2E3570', stroke=None)
        b += low(76, '#3E5C8C') + line(0, 76, T, 76, stroke=OL, sw=2.5)
        for x, y in ((20, 88), (70, 92), (86, 82)):
            b += circle(x, y, 4, fill='#FFF3A0', stroke=None, fill_opacity=0.5) + circle(x, y, 1.8, fill='#FFF7C2', stroke=None)
    elif n == 4:
        d += lg('s', 0, 0, 0, 72, [(0, '#FFD3EA'), (1, '#D3F1FF')])
        b += rect(0, 0, T, T, rx=10, fill='url(#s)', stroke=None)
        for k, c in enumerate(['#FF9DBB', '#FFE89A', '#A9EBC8', '#A9DDFF']):
            r = 46 - k * 6
            b += path('M %s %s A %s %s 0 0 1 %s %s' % (f(50 - r), 76, r, r, f(50 + r), 76), stroke=c, sw=6)
        b += path('M 2 76 Q 6 44 22 44 Q 38 44 42 76 Z', fill='#C9B8FF', stroke=OL, sw=2)
        b += path('M 60 76 Q 64 52 78 52 Q 94 52 98 76 Z', fill='#FF9DBB', stroke=OL, sw=2)
        b += low(74, '#FFC2DA') + line(0, 74, T, 74, stroke=OL, sw=2.5)
        b += rect(47, 46, 5, 36, rx=2.5, fill=WHITE, stroke=OL, sw=1.5)
        b += lolli_disc(50, 40, 14, STRAW).replace('stroke-width="4"', 'stroke-width="2"').replace(SOFT, OL)
    elif n == 5:
        d += lg('s', 0, 0, 0, 56, [(0, '#7FCBFF'), (1, '#E6F7FF')])
        b += rect(0, 0, T, T, rx=10, fill='url(#s)', stroke=None)
        b += circle(76, 22, 12, fill=BUTTER, stroke=OL, sw=2.5)
        b += rect(0, 52, T, 20, fill='#3DA7E0', stroke=None) + line(0, 52, T, 52, stroke=OL, sw=2)
        b += path('M 0 62 q 6 -4 12 0 M 60 60 q 6 -4 12 0', stroke=WHITE, sw=2)
        b += low(70, '#FFE7B3') + line(0, 70, T, 70, stroke=OL, sw=2.5)
        b += path('M 20 84 Q 22 50 34 30', stroke=OL, sw=7) + path('M 20 84 Q 22 50 34 30', stroke='#D9A86A', sw=4)
        for a in (-160, -110, -60, -15):
            r = math.radians(a)
            b += path('M 34 30 Q %s %s %s %s' % (f(34 + 14 * math.cos(r)), f(22 + 14 * math.sin(r)), f(34 + 24 * math.cos(r)), f(32 + 20 * math.sin(r))),
                      stroke=OL, sw=7) + path('M 34 30 Q %s %s %s %s' % (f(34 + 14 * math.cos(r)), f(22 + 14 * math.sin(r)), f(34 + 24 * math.cos(r)), f(32 + 20 * math.sin(r))),
                                              stroke='#6CC58A', sw=4)
        b += poly(star_pts(72, 86, 8, 3.6), fill='#FF9F7A', stroke=OL, sw=1.5)
    elif n == 6:
        d += lg('s', 0, 0, 0, 72, [(0, '#A8D8FF'), (1, '#EEF8FF')])
        b += rect(0, 0, T, T, rx=10, fill='url(#s)', stroke=None)
        b += path('M -2 70 Q 30 52 60 64 Q 80 56 102 62 L 102 84 L -2 84 Z', fill='#E3F2FF', stroke=OL, sw=2)
        b += low(74, '#FFFFFF') + line(0, 74, T, 74, stroke=OL, sw=2.5)
        b += poly([(14, 72), (26, 40), (38, 72)], fill='#6CC58A', stroke=OL, sw=2) + poly([(20, 54), (26, 40), (32, 54)], fill=WHITE, stroke=None)
        b += circle(68, 74, 13, fill=WHITE, stroke=OL, sw=2) + circle(68, 54, 9, fill=WHITE, stroke=OL, sw=2)
        b += rect(58, 44, 20, 5, rx=2.5, fill=STRAW, stroke=OL, sw=1.5)
        b += poly([(68, 54), (76, 56), (68, 58)], fill='#FF9F43', stroke=None)
        for x, y in ((10, 14), (30, 26), (50, 10), (78, 20), (90, 38), (44, 40), (86, 8)):
            b += circle(x, y, 2.8, fill=WHITE, stroke=OL, sw=1)
    clipped = b
    out = rect(0, 0, 100, 100, rx=18, fill='#FFFFFF', stroke=None)
    # no clip paths in the renderer: the card's rounded corners come from the frame over it
    out += clipped
    out += rect(1.5, 1.5, 97, 97, rx=17, fill='none', stroke=OL, sw=3, stroke_opacity=0.25)
    return Art(100, 100, out, d)


def low(y, col):
    """The bottom strip of a thumbnail, its lower corners rounded like the card."""
    return path('M 0 %s L 100 %s L 100 90 A 10 10 0 0 1 90 100 L 10 100 A 10 10 0 0 1 0 90 Z' % (f(y), f(y)), fill=col, stroke=None)


def mini_balloon(x, y, r, c):
    b = path('M %s %s q 4 12 0 24' % (f(x), f(y + r)), stroke=OL, sw=1.5)
    b += ellipse(x, y, r * 0.85, r, fill=c, stroke=OL, sw=2)
    b += ellipse(x - r * 0.3, y - r * 0.4, r * 0.2, r * 0.3, fill=WHITE, stroke=None, fill_opacity=0.6)
    return b


if __name__ == '__main__':
    import sys
    only = [int(a) for a in sys.argv[1:]]
    for n, fn in enumerate(BACKDROPS, 1):
        if only and n not in only:
            continue
        d, b = fn()
        write('Backgrounds/Images/%d' % n, W, H, b, d)
        t = mini(n)
        write('Backgrounds/Thumbs/%d' % n, t.w, t.h, t.body, t.defs)
    print('%d backdrops' % len(BACKDROPS))
