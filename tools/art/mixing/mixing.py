"""Pictures of the mixing station (GameImages/MixingScene) and their art.json."""
import random
from stations import *

F = 'MixingScene'

# ---------------------------------------------------------------- placement (canvas units, y up)
RIM_C = (0, -200)              # centre of the bowl's outer rim
RIM = (222, 60)                # outer rim radii
OPEN_C, OPEN = (0, -198), (200, 46)
BOWL_BOX = (-240, -130, 480, 310)   # left, top, width, height of the bowl pictures
BOWL_POS = (BOWL_BOX[0] + BOWL_BOX[2] / 2, BOWL_BOX[1] - BOWL_BOX[3] / 2)
MIX_BOX = (-210, -120, 420, 140)
MIX_POS = (MIX_BOX[0] + MIX_BOX[2] / 2, MIX_BOX[1] - MIX_BOX[3] / 2)
SURF_C, SURF = (0, -205), (196, 40)  # the batter's surface ellipse
SPATULA_HOLDER = (0, -160)     # parent of the spatula: its in-bowl rest (0, -41) lands in the batter
SPATULA_REST = (118, -96)      # lying on the worktop behind the bowl (world)
SPATULA_SHADOW = (0, -24)
BAR_POS = (0, 75)
BAR_INNER = (412, 34)
STEPS, STEP = 251, 1.64

# the hint hand's stirring path (fingertip), from the station's constants
STIR_Y, STIR_X0, STIR_X1 = -225, -168, 106


def bsvg(x, y):
    """Canvas point to bowl picture coordinates."""
    return (x - BOWL_BOX[0], BOWL_BOX[1] - y)


def msvg(x, y):
    return (x - MIX_BOX[0], MIX_BOX[1] - y)


# ---------------------------------------------------------------- background
def background():
    d = ''
    b = ''
    # shelves either side of the stage's middle with jars and a teapot
    sd, things = '', ''
    cookies = ''.join(circle(sx(-270) + 16 * k, sy(262) - (k % 2) * 14, 9, fill='#D39A5E', stroke=OL, sw=3) for k in range(3))
    things += jar(sx(-286), sy(232), 64, 72, PINK, '#FBEBD9', cookies)
    candy = ''.join(circle(sx(-196) + 13 * k, sy(250) + (k % 2) * 9, 6, fill=c, stroke=None)
                    for k, c in enumerate([STRAW, BUTTER, MINT, SKY]))
    things += jar(sx(-206), sy(232), 58, 56, MINT, '#FFF7EC', candy)
    # teapot on the right shelf
    tx, ty = sx(220), sy(232)
    things += path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(tx - 44), f(ty), f(tx - 56), f(ty - 40), f(tx - 30), f(ty - 70), f(tx), f(ty - 70),
        f(tx + 30), f(ty - 70), f(tx + 56), f(ty - 40), f(tx + 44), f(ty)), fill=SKY, stroke=OL, sw=4.5)
    things += path('M %s %s C %s %s %s %s %s %s' % (f(tx + 44), f(ty - 44), f(tx + 70), f(ty - 50), f(tx + 74), f(ty - 70),
                                                     f(tx + 84), f(ty - 78)), stroke=OL, sw=9)
    things += path('M %s %s C %s %s %s %s %s %s' % (f(tx + 44), f(ty - 44), f(tx + 70), f(ty - 50), f(tx + 74), f(ty - 70),
                                                     f(tx + 84), f(ty - 78)), stroke=SKY, sw=4)
    things += path('M %s %s C %s %s %s %s %s %s' % (f(tx - 46), f(ty - 50), f(tx - 74), f(ty - 52), f(tx - 74), f(ty - 20),
                                                     f(tx - 44), f(ty - 18)), stroke=OL, sw=5)
    things += ellipse(tx, ty - 70, 26, 7, fill='#6CC0EE', stroke=OL, sw=4)
    things += circle(tx, ty - 82, 8, fill=BUTTER, stroke=OL, sw=3.5)
    for x, y in ((-18, -40), (0, -30), (18, -40)):
        things += circle(tx + x, ty + y, 5, fill=WHITE, stroke=None, fill_opacity=0.9)
    things += highlight(tx - 26, ty - 48, 5, 12, rot=20, op=0.6)
    things += jar(sx(90), sy(232), 56, 62, BUTTER, '#FFFFFF')
    for x0, x1 in ((-310, -90), (80, 300)):
        sd, sb = shelf(x0, x1, 232, '')
        b += sb
    b += things
    d += sd
    # a round wall clock without numbers (just dots) between the shelves
    cx, cy = sx(0), sy(272)
    b += circle(cx, cy, 52, fill=WHITE, stroke=OL, sw=5)
    b += circle(cx, cy, 42, fill=CREAM, stroke='#F2C9A0', sw=3)
    for k in range(12):
        a = math.radians(k * 30)
        b += circle(cx + 34 * math.cos(a), cy + 34 * math.sin(a), 3.5 if k % 3 else 5, fill=PINK if k % 3 == 0 else '#E7B98A',
                    stroke=None)
    b += line(cx, cy, cx, cy - 26, stroke=OL, sw=5)
    b += line(cx, cy, cx + 18, cy + 6, stroke=OL, sw=5)
    b += circle(cx, cy, 6, fill=STRAW, stroke=OL, sw=3)
    # far sides, only on wide screens: a plant and a stack of plates on the worktop
    for side in (-1, 1):
        px = sx(side * 560)
        py = sy(WORKTOP_BACK - 110)
        if side < 0:
            b += soft_ellipse(px, py + 4, 70, 12)
            b += path('M %s %s L %s %s L %s %s L %s %s Z' % (f(px - 46), f(py - 80), f(px + 46), f(py - 80), f(px + 36), f(py),
                                                            f(px - 36), f(py)), fill=STRAW, stroke=OL, sw=5)
            b += rect(px - 54, py - 92, 108, 22, rx=10, fill='#F07090', stroke=OL, sw=5)
            for a, l in ((-40, 110), (-15, 140), (12, 130), (38, 100)):
                r = math.radians(a - 90)
                ex, ey = px + l * math.cos(r), py - 92 + l * math.sin(r)
                b += path('M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (f(px), f(py - 92), f((px + ex) / 2 - 22), f((py - 92 + ey) / 2),
                                                                    f(ex), f(ey), f((px + ex) / 2 + 22), f((py - 92 + ey) / 2),
                                                                    f(px), f(py - 92)), fill=MINT, stroke=OL, sw=4)
        else:
            b += soft_ellipse(px, py + 4, 90, 12)
            for k in range(4):
                b += ellipse(px, py - 8 - 14 * k, 84, 16, fill=WHITE if k % 2 else '#FFE1EA', stroke=OL, sw=4)
    return kitchen(d, b)


# ---------------------------------------------------------------- bowl
def bowl_back():
    cx, cy = bsvg(*RIM_C)
    ox, oy = bsvg(*OPEN_C)
    d = lg('inner', 0, oy - OPEN[1], 0, oy + OPEN[1], [(0, '#9ED2F3'), (0.55, '#C9E9FC'), (1, '#EAF7FF')])
    fx, fy = bsvg(0, -416)
    b = soft_ellipse(fx, fy, 212, 18)
    b += ellipse(cx, cy, RIM[0], RIM[1], fill='#D9F1FF', stroke=OL, sw=5)
    b += ellipse(ox, oy, OPEN[0], OPEN[1], fill='url(#inner)', stroke=OL, sw=4)
    b += path('M %s %s Q %s %s %s %s' % (f(ox - 150), f(oy - 28), f(ox), f(oy - 52), f(ox + 150), f(oy - 28)),
              stroke=WHITE, sw=6, stroke_opacity=0.7)
    return svg(BOWL_BOX[2], BOWL_BOX[3], b, d)


def bowl_front():
    cx, cy = bsvg(*RIM_C)
    ox, oy = bsvg(*OPEN_C)
    rx, ry = RIM
    W = BOWL_BOX[2]
    d = rg('body', cx - 90, cy + 40, 330, [(0, '#CDEEFF'), (0.5, SKY), (1, '#62B3E4')])
    d += lg('foot', 0, bsvg(0, -380)[1], 0, bsvg(0, -416)[1], [(0, '#6BB9E6'), (1, '#4F9FD0')])
    b = ''
    fy0 = bsvg(0, -378)[1]
    fy1 = bsvg(0, -416)[1]
    b += rect(cx - 86, fy0, 172, fy1 - fy0, rx=16, fill='url(#foot)', stroke=OL, sw=5)
    x0, x1 = cx - rx, cx + rx
    bot = bsvg(0, -392)[1]
    body = ('M %s %s C %s %s %s %s %s %s L %s %s C %s %s %s %s %s %s A %s %s 0 0 1 %s %s Z'
            % (f(x0), f(cy), f(x0), f(cy + 120), f(x0 + 70), f(bot), f(cx - 70), f(bot), f(cx + 70), f(bot),
               f(x1 - 70), f(bot), f(x1), f(cy + 120), f(x1), f(cy), rx, ry, f(x0), f(cy)))
    b += path(body, fill='url(#body)', stroke=OL, sw=5)
    for x, y, r in ((-170, -270, 12), (-95, -292, 12.5), (0, -300, 13), (95, -292, 12.5), (170, -270, 12),
                    (-130, -330, 10), (-48, -350, 10.5), (48, -350, 10.5), (130, -330, 10)):
        px, py = bsvg(x, y)
        b += circle(px, py, r, fill=WHITE, stroke=None, fill_opacity=0.9)
    lip = ('M %s %s A %s %s 0 0 0 %s %s L %s %s A %s %s 0 0 1 %s %s Z'
           % (f(x0), f(cy), rx, ry, f(x1), f(cy), f(ox + OPEN[0]), f(oy), OPEN[0], OPEN[1], f(ox - OPEN[0]), f(oy)))
    b += path(lip, fill='#D9F1FF', stroke=None)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(x0), f(cy), rx, ry, f(x1), f(cy)), stroke=OL, sw=5)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(ox - OPEN[0]), f(oy), OPEN[0], OPEN[1], f(ox + OPEN[0]), f(oy)),
              stroke=OL, sw=4)
    b += path('M %s %s Q %s %s %s %s' % (f(x0 + 40), f(cy + 42), f(x0 + 120), f(cy + 70), f(x0 + 190), f(cy + 66)),
              stroke=WHITE, sw=5, stroke_opacity=0.8)
    b += highlight(x0 + 60, cy + 100, 16, 36, rot=30, op=0.45)
    return svg(W, BOWL_BOX[3], b, d)


# ---------------------------------------------------------------- mixture (six pictures, one box)
def surface(idp, stops_, stroke_op=0.55):
    cx, cy = msvg(*SURF_C)
    d = rg(idp, cx - 60, cy - 22, 230, stops_)
    return d, ellipse(cx, cy, SURF[0], SURF[1], fill='url(#%s)' % idp, stroke=OL, sw=3.5, stroke_opacity=stroke_op)


def swirl(cx, cy, rx, ry, turns, colour, sw, op=1.0, start=0.0):
    """An elliptical spiral drawn as a smooth polyline, flattened like the batter's surface."""
    pts = []
    n = int(60 * turns)
    for i in range(n + 1):
        t = i / n
        a = start + t * turns * 2 * math.pi
        r = 0.18 + 0.82 * t
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    dd = 'M ' + ' L '.join('%s %s' % (f(x), f(y)) for x, y in pts)
    return path(dd, stroke=colour, sw=sw, stroke_opacity=op)


def lump(x, y, r, fill, stroke=OL, sw=3):
    """A soft blob sitting on the batter (flour clump, bit of butter)."""
    dd = 'M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(x - r), f(y + r * 0.35), f(x - r * 1.05), f(y - r * 0.6), f(x - r * 0.2), f(y - r * 0.95), f(x + r * 0.25), f(y - r * 0.7),
        f(x + r * 0.9), f(y - r * 0.8), f(x + r * 1.15), f(y + r * 0.1), f(x + r * 0.8), f(y + r * 0.45),
        f(x + r * 0.2), f(y + r * 0.7), f(x - r * 0.6), f(y + r * 0.65), f(x - r), f(y + r * 0.35))
    return path(dd, fill=fill, stroke=stroke, sw=sw)


def yolk(x, y, r, idp):
    return circle(x, y, r, fill='url(#%s)' % idp, stroke=OL, sw=3.5) + highlight(x - r * 0.35, y - r * 0.35, r * 0.35, r * 0.22, op=0.85)


def cube(x, y, s):
    return (poly([(x, y), (x + s, y), (x + s, y + s * 0.8), (x, y + s * 0.8)], fill=BUTTER, stroke=OL, sw=3) +
            poly([(x, y), (x + s, y), (x + s * 1.3, y - s * 0.32), (x + s * 0.3, y - s * 0.32)], fill='#FFEAA6', stroke=OL, sw=3) +
            poly([(x + s, y), (x + s * 1.3, y - s * 0.32), (x + s * 1.3, y + s * 0.48), (x + s, y + s * 0.8)], fill='#F2BE3C',
                 stroke=OL, sw=3))


def mixture(n):
    cx, cy = msvg(*SURF_C)
    rx, ry = SURF
    rnd = random.Random(n * 7)
    yk = rg_box('yk', 0.4, 0.4, 0.6, [(0, '#FFE99A'), (0.6, '#FFC23A'), (1, '#F5A623')])
    if n == 1:
        d, b = surface('s', [(0, '#FFFFFF'), (0.7, '#F3F7FD'), (1, '#DCE8F4')])
        d += yk
        d += rg('fl', cx - 70, cy - 40, 110, [(0, '#FFFDF7'), (0.6, '#FBF1E0'), (1, '#E6D3B4')])
        # flour heap on the left, rising above the milk
        b += path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
            f(cx - 160), f(cy + 8), f(cx - 150), f(cy - 30), f(cx - 110), f(cy - 62), f(cx - 70), f(cy - 60),
            f(cx - 30), f(cy - 62), f(cx + 6), f(cy - 30), f(cx + 12), f(cy + 8),
            f(cx - 20), f(cy + 22), f(cx - 120), f(cy + 24), f(cx - 160), f(cy + 8)), fill='url(#fl)', stroke=OL, sw=3.5)
        for dx, dy in ((-120, -20), (-80, -40), (-50, -12), (-96, 2), (-30, -30)):
            b += path('M %s %s q 10 -6 20 0' % (f(cx + dx), f(cy + dy)), stroke='#D6BF9C', sw=2.5)
        b += highlight(cx - 100, cy - 42, 16, 5, rot=-12, op=0.9)
        # sugar sparkles and a salt pinch
        for x, y, r in ((30, -14, 6), (52, 4, 5), (12, 10, 4.5), (70, -20, 4)):
            b += sparkle(cx + x, cy + y, r, fill=WHITE, stroke='#7FB4D9', sw=1.3)
        # three yolks, butter cubes and a vanilla drop
        for x, y, r in ((60, 14, 17), (118, -6, 16), (-8, 22, 15)):
            b += lump(cx + x + 3, cy + y + 3, r * 1.7, WHITE, stroke=OL, sw=2)
        for x, y, r in ((60, 14, 17), (118, -6, 16), (-8, 22, 15)):
            b += yolk(cx + x, cy + y, r, 'yk')
        b += cube(cx + 110, cy + 14, 18) + cube(cx + 146, cy + 2, 16) + cube(cx + 82, cy - 20, 15)
        b += ellipse(cx - 140, cy + 20, 14, 5, fill='#9B6640', stroke=OL, sw=2.5)
        return svg(MIX_BOX[2], MIX_BOX[3], b, d)
    base = {2: ('#FFFBF0', '#F7EBD0', '#E8D3A8'), 3: ('#FFF6DA', '#FBE6B0', '#EBCB86'),
            4: ('#FFF3CC', '#FBDD98', '#E9C173'), 5: ('#FFF0C2', '#F9D683', '#E6B863'),
            6: ('#FFF6D2', '#FCE3A0', '#EFC46E')}[n]
    d, b = surface('s', [(0, base[0]), (0.6, base[1]), (1, base[2])])
    d += yk
    if n == 2:
        # the yolks are broken into streaks, the flour is in clumps, milk shows between
        b += swirl(cx, cy, rx * 0.8, ry * 0.75, 1.2, '#FFC23A', 9, 0.85, 0.4)
        b += swirl(cx + 10, cy - 2, rx * 0.6, ry * 0.6, 0.9, WHITE, 10, 0.8, 2.6)
        for x, y, r in ((-120, -6, 20), (-70, 14, 15), (-30, -18, 13), (40, 18, 12), (96, -12, 14), (140, 12, 11)):
            b += lump(cx + x, cy + y, r, '#FFFDF7', stroke=OL, sw=2.5)
        b += yolk(cx + 70, cy - 4, 12, 'yk')
        b += cube(cx + 120, cy + 6, 13) + cube(cx - 150, cy + 8, 12)
    elif n == 3:
        b += swirl(cx, cy, rx * 0.85, ry * 0.8, 1.6, '#FFF7E2', 10, 0.9, 0.0)
        b += swirl(cx, cy, rx * 0.7, ry * 0.7, 1.3, '#F7C04E', 6, 0.8, 3.2)
        for x, y, r in ((-110, 8, 14), (-40, -16, 11), (60, 16, 10), (126, -6, 12)):
            b += lump(cx + x, cy + y, r, '#FFF9EA', stroke=OL, sw=2.5)
        b += cube(cx + 90, cy - 14, 10)
    elif n == 4:
        b += swirl(cx, cy, rx * 0.85, ry * 0.8, 1.8, '#FFF3D0', 9, 0.85, 0.8)
        b += swirl(cx, cy, rx * 0.6, ry * 0.6, 1.2, '#EFB84E', 4, 0.6, 4.0)
        for x, y, r in ((-84, 10, 10), (70, -12, 9)):
            b += lump(cx + x, cy + y, r, '#FFF6DE', stroke=OL, sw=2.2)
    elif n == 5:
        b += swirl(cx, cy, rx * 0.8, ry * 0.78, 2.0, '#FFF4CF', 7, 0.8, 1.2)
        b += lump(cx + 40, cy + 10, 7, '#FFF2CF', stroke=OL, sw=2)
    else:
        # smooth and glossy: one soft spiral, a bright sheen and a couple of sparkles
        b += swirl(cx, cy, rx * 0.8, ry * 0.78, 2.2, '#FFF8DE', 6, 0.75, 1.0)
        b += el('ellipse', cx=cx - 70, cy=cy - 14, rx=62, ry=10, fill=WHITE, fill_opacity=0.55,
                transform='rotate(-6 %s %s)' % (f(cx - 70), f(cy - 14)))
        b += el('ellipse', cx=cx + 96, cy=cy + 10, rx=22, ry=5, fill=WHITE, fill_opacity=0.45)
        for x, y, r in ((-120, -22, 7), (120, -14, 6), (30, 20, 5)):
            b += sparkle(cx + x, cy + y, r, fill=WHITE, stroke='#E7B35A', sw=1.2)
    # a couple of glints on every stirred stage
    if n < 6:
        b += highlight(cx - 110, cy - 18, 24, 5, rot=-8, op=0.6)
    del rnd
    return svg(MIX_BOX[2], MIX_BOX[3], b, d)


# ---------------------------------------------------------------- spatula
SP_W, SP_H = 300, 84


def spatula_lying():
    d = lg('blade', 0, 8, 0, 76, [(0, '#FF9FBD'), (1, STRAW)])
    d += lg('wood', 0, 30, 0, 56, [(0, '#F0C48F'), (1, '#C98D5C')])
    b = ''
    # handle: wooden, rounded end with a hole
    b += path('M 120 32 L 272 28 Q 292 28 292 42 Q 292 56 272 56 L 120 52 Z', fill='url(#wood)', stroke=OL, sw=5)
    b += circle(274, 42, 6, fill=CREAM, stroke=OL, sw=3.5)
    b += path('M 140 36 L 250 33', stroke=WHITE, sw=3.5, stroke_opacity=0.6)
    # neck and silicone blade (scraper head with a straight front edge)
    b += path('M 104 30 L 128 30 L 128 54 L 104 54 Z', fill='#F06A8E', stroke=OL, sw=4.5)
    b += path('M 10 16 Q 10 8 20 8 L 92 10 Q 110 12 110 30 L 110 54 Q 110 72 92 74 L 20 76 Q 10 76 10 68 Z',
              fill='url(#blade)', stroke=OL, sw=5)
    b += path('M 24 18 L 24 66', stroke='#FFC4D6', sw=3.5, stroke_opacity=0.8)
    b += heart(64, 42, 1.2, fill=WHITE, fill_opacity=0.85)
    b += highlight(40, 22, 16, 4, rot=-4, op=0.6)
    return svg(SP_W, SP_H, b, d)


IB_W, IB_H = 180, 460   # the in-bowl spatula: the point where it meets the batter is the picture centre
IB_LEAN = 14


def spatula_in_bowl():
    d = lg('blade2', 0, 0, 80, 0, [(0, '#FF9FBD'), (1, STRAW)])
    d += lg('wood2', 0, 0, 30, 0, [(0, '#F0C48F'), (1, '#C98D5C')])
    d += rg_box('rip', 0.45, 0.35, 0.65, [(0, '#FFF6D2'), (1, '#F2CF80')])
    cx, cy = IB_W / 2, IB_H / 2
    # everything of the spatula is drawn upright about the batter point, then leaned
    s = ''
    s += path('M -14 -70 L -12 -228 Q -12 -244 0 -244 Q 12 -244 12 -228 L 14 -70 Z', fill='url(#wood2)', stroke=OL, sw=5)
    s += circle(0, -226, 5.5, fill=CREAM, stroke=OL, sw=3.5)
    s += path('M -5 -90 L -4 -210', stroke=WHITE, sw=3.5, stroke_opacity=0.6)
    s += rect(-13, -82, 26, 22, rx=4, fill='#F06A8E', stroke=OL, sw=4.5)
    # the part of the blade above the batter; it widens down into it
    s += path('M -26 -64 Q -26 -70 -16 -70 L 16 -70 Q 26 -70 26 -64 L 34 6 L -34 6 Z', fill='url(#blade2)', stroke=OL, sw=5)
    s += path('M -16 -58 L -20 0', stroke='#FFC4D6', sw=3.5, stroke_opacity=0.8)
    s += heart(4, -30, 0.9, fill=WHITE, fill_opacity=0.85)
    b = g(s, 'translate(%s %s) rotate(%s)' % (f(cx), f(cy), f(IB_LEAN)))
    # batter heaped up round the blade where it goes in
    b += path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx - 58), f(cy + 8), f(cx - 50), f(cy - 8), f(cx - 28), f(cy - 10), f(cx - 14), f(cy - 4),
        f(cx + 2), f(cy - 14), f(cx + 40), f(cy - 12), f(cx + 58), f(cy + 4),
        f(cx + 40), f(cy + 22), f(cx - 40), f(cy + 22), f(cx - 58), f(cy + 8)), fill='url(#rip)', stroke=OL, sw=3.5)
    b += path('M %s %s Q %s %s %s %s' % (f(cx - 38), f(cy + 6), f(cx - 22), f(cy - 2), f(cx - 6), f(cy + 4)),
              stroke=WHITE, sw=3.5, stroke_opacity=0.8)
    return svg(IB_W, IB_H, b, d)


# ---------------------------------------------------------------- progress bar
def bar():
    icon = ''
    return bar_pictures(BAR_INNER[0], BAR_INNER[1], '#FFE58A', '#F6B93B', WHITE, icon)


def build():
    write(F, 'Background', background())
    write(F, 'Counter', counter_strip())
    write(F, 'BowlBack', bowl_back())
    write(F, 'BowlFront', bowl_front())
    for n in range(1, 7):
        write(F + '/Mixture', str(n), mixture(n))
    write(F, 'Spatula', spatula_lying())
    write(F, 'SpatulaShadow', shadow_svg(280, 36))
    write(F, 'SpatulaInBowl', spatula_in_bowl())
    back, filler, frame, _ = bar()
    write(F, 'ProgressBarBack', back)
    write(F, 'ProgressBarFiller', filler)
    write(F, 'ProgressBarFrame', frame)


# ---------------------------------------------------------------- checks and art.json
def checks():
    # the stirring hint's path must run over the batter, inside its surface
    for x in (STIR_X0, STIR_X1):
        u = ((x - SURF_C[0]) / SURF[0]) ** 2 + ((STIR_Y - SURF_C[1]) / SURF[1]) ** 2
        assert u < 1, ('stirring hint leaves the batter', x, u)
    # the in-bowl rest puts the blade's batter point inside the surface
    rest = (SPATULA_HOLDER[0], SPATULA_HOLDER[1] - 41)
    assert ((rest[0] - SURF_C[0]) / SURF[0]) ** 2 + ((rest[1] - SURF_C[1]) / SURF[1]) ** 2 < 0.2
    # 251 steps of 1.64 fill the 412-unit window
    assert abs(STEPS * STEP - BAR_INNER[0]) < 1


def manifest():
    m = {}
    W, H = BG_W, BG_H
    rest = (SPATULA_HOLDER[0], SPATULA_HOLDER[1] - 41)
    m['Background'] = entry(F, 'Background', (0, 0),
        'Kitchen (wallpaper, bunting, clock, shelves with jars and a teapot, tiles, worktop, mint cabinets), %d x %d, '
        'bottom layer. Same kitchen family and levels as the pouring and baking scenes: tile trim at y %d, worktop from its '
        'back edge at y %d down to the front lip at y %d, cabinets below. Wide and tall screens see side cupboards, a plant '
        'and plates; nothing ends before the picture edge.' % (W, H, TILE_TOP, WORKTOP_BACK, LIP))
    m['Counter'] = entry(F, 'Counter', COUNTER_POS,
        'Worktop lip and cabinet fronts as a strip, identical to the bottom of Background (top edge at y %d, down to the '
        'bottom of Background). Optional: draw it above everything on the worktop if something must tuck behind the lip.' % LIP)
    m['BowlBack'] = entry(F, 'BowlBack', BOWL_POS,
        'Mixing bowl, back layer (whole rim, inside, soft shadow). Same sky-blue polka-dot bowl as the ingredients station, '
        'closer. Draw before the batter. The opening (inner rim) is centred at %s, %d x %d; the foot stands at y -416.'
        % (pt(OPEN_C), 2 * OPEN[0], 2 * OPEN[1]))
    m['BowlFront'] = entry(F, 'BowlFront', BOWL_POS,
        'The object "Bowl" (the `bowl` field): front of the rim and the body. Same box as BowlBack; draw it after the batter '
        'and after the spatula holder, so the in-bowl spatula\'s lower end is hidden. Its trigger: a box about the opening '
        'and the upper body, 420 x 150 centred at (0, -215), local %s from this picture\'s centre: a BoxCollider2D of its '
        'own rather than a DropTarget, since the spatula stirs only over the batter. The first hint ends '
        'at this object + (-5, -5) = %s, on the bowl body.'
        % (pt((0 - BOWL_POS[0], -215 - BOWL_POS[1])), pt((BOWL_POS[0] - 5, BOWL_POS[1] - 5))))
    m['Mixture/1'] = entry(F + '/Mixture', '1', MIX_POS,
        'The batter `mixture` at its start, the picture the scene gives it: lumpy ingredients on a pool of milk — flour heap, '
        'three yolks, sugar sparkles, butter cubes, a vanilla drop. Between BowlBack and BowlFront. Resource path '
        '"GameImages/MixingScene/Mixture/1". All six pictures share this box and place, so the sprite can be swapped '
        'without resizing; the lower edge of the box is below the front rim and hidden on purpose. The surface ellipse is '
        'centred at %s, %d x %d: the stirring hint\'s fingertip path (y %d, x %d .. %d) runs inside it.'
        % (pt(SURF_C), 2 * SURF[0], 2 * SURF[1], STIR_Y, STIR_X0, STIR_X1))
    notes = {2: 'first stir: yolks in streaks, clumps of flour, milk between, two butter bits',
             3: 'swirls of cream and yolk, fewer clumps, one butter bit',
             4: 'pale yellow cream with a big swirl, two small lumps',
             5: 'nearly smooth, one gentle swirl and a last tiny lump',
             6: 'smooth, glossy batter with a soft spiral, a sheen and sparkles: the mixing is complete'}
    for n in range(2, 7):
        m['Mixture/%d' % n] = entry(F + '/Mixture', str(n), MIX_POS,
            'Mixture picture %d ("GameImages/MixingScene/Mixture/%d"), loaded at step %d in the bowl: %s. Same box as 1.'
            % (n, n, 50 * (n - 1) + 1, notes[n]))
    m['Spatula'] = entry(F, 'Spatula', SPATULA_REST,
        'Item "Spatula" out of the bowl (`spatullaOutOfBowl`, its first `origionalSprite`): pink silicone spatula with a '
        'wooden handle lying on the worktop behind the bowl, blade towards the bowl. Give it a parent "Spatula Holder" at '
        '%s (between the batter and BowlFront in draw order) so its local start is %s; the station\'s new rest (0, -41) '
        'in that parent is the canvas point %s, in the batter. Children: "Shadow" (SpatulaShadow), a front image, nothing '
        'else needed (the station destroys them at the first entry). Hold pose: rotation 0, scale 1 (the in-bowl pose). '
        'Interacts with "Bowl"; "placeOnTap" false (stirring needs motion). Its Image takes a touch padding of 8 above and below '
        '(84 + 16 units: 48 dp on every phone). Collider: a box of about 100 x 60 about the centre, so that the spatula '
        'lying at rest is clear of the bowl\'s trigger and, standing in the bowl, counts as in it only over the batter.'
        % (pt(SPATULA_HOLDER), pt((SPATULA_REST[0] - SPATULA_HOLDER[0], SPATULA_REST[1] - SPATULA_HOLDER[1])), pt(rest)))
    m['SpatulaShadow'] = entry(F, 'SpatulaShadow', (SPATULA_REST[0] + SPATULA_SHADOW[0], SPATULA_REST[1] + SPATULA_SHADOW[1]),
        'Child "Shadow" of "Spatula" at local %s (first child).' % pt(SPATULA_SHADOW))
    m['SpatulaInBowl'] = entry(F, 'SpatulaInBowl', rest,
        '`spatullaInBowl`: the spatula standing in the batter seen from the front, leaning %d degrees right, with a ring of '
        'batter where it goes in. The picture centre is the point where the blade meets the batter, so the finger that '
        'stirs holds the spatula right at the batter, and at the rest (0, -41) under "Spatula Holder" it stands in the '
        'middle of the bowl. The lower half of the box (below the batter ring) is empty on purpose: nothing shows under '
        'the batter even while the held spatula is drawn above the bowl. Its size differs from Spatula: set the image to '
        'the sprite\'s native size whenever the sprite changes (Item does so itself). Use the spatula\'s own image as '
        '`spatullaImage`.' % IB_LEAN)
    bw, bh = size_of(F, 'ProgressBarFrame')
    m['ProgressBarBack'] = entry(F, 'ProgressBarBack', BAR_POS,
        '`progressBar` (hidden until the first entry): the bar\'s dark trough. Children in order: a mask object "Mask" '
        '(RectMask2D, %d x %d, centred) holding the filler, then ProgressBarFrame. The bar sits on the tiles right above '
        'the bowl, clear of the settings gear and of the spatula at rest.' % BAR_INNER)
    m['ProgressBarFiller'] = entry(F, 'ProgressBarFiller', (BAR_POS[0] - BAR_INNER[0], BAR_POS[1]),
        '`progressBarFiller`: butter-yellow striped filler, %d x %d, the only child of "Mask". It starts at anchored '
        '(%d, 0) in the mask, wholly left of the window and so hidden, and each stirring step moves it +%.2f to the right: '
        'after %d steps it is at %.2f, filling the window; its rounded right end is the bar\'s growing front. The mask cuts '
        'it square at the window\'s left end and the frame\'s rounded window covers those corners, so it reads as a bar '
        'filling from the left.' % (BAR_INNER[0], BAR_INNER[1], -BAR_INNER[0], STEP, STEPS, -BAR_INNER[0] + STEPS * STEP))
    m['ProgressBarFrame'] = entry(F, 'ProgressBarFrame', BAR_POS,
        'Cream frame of the bar, %d x %d, with a rounded window of %d x %d; drawn last, above the mask and filler.'
        % (bw, bh, BAR_INNER[0], BAR_INNER[1]))
    m['Geometry'] = {
        'spatulaHolder': list(SPATULA_HOLDER), 'spatulaInBowlRest': list(rest), 'batterSurface':
        {'centre': list(SURF_C), 'radii': list(SURF)}, 'stirHint': {'y': STIR_Y, 'x': [STIR_X0, STIR_X1]},
        'bar': {'mask': list(BAR_INNER), 'fillerStartX': -BAR_INNER[0], 'step': STEP, 'steps': STEPS,
                'fillerEndX': round(-BAR_INNER[0] + STEPS * STEP, 2)},
        'note': 'Canvas units, y up, from the screen centre. Hint object at the canvas origin, its Hand child at (44, -50) '
                'so the fingertip is at the hint object: the stirring hint at local (-168, -225) to x 106 then runs across '
                'the batter.'}
    dump(F, m)


if __name__ == '__main__':
    checks()
    build()
    manifest()
