"""Pictures of the baking station (GameImages/BakingScene) and their art.json."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'mixing'))
from stations import *  # noqa: E402

F = 'BakingScene'

# ---------------------------------------------------------------- the station's constants
SLOTS = [(-89, 1), (47, -60), (-33, -122)]   # cake slots under the cakes' parent
CAKE_ROT_X, CAKE_SCALE = 60, 0.56
SQUASH = CAKE_SCALE * math.cos(math.radians(CAKE_ROT_X))
KNOB_OFFSET = (92.5 * 57.29578) % 360          # what the knob formula adds to the pointer's angle
POINTER = (-KNOB_OFFSET) % 360                 # so a pointer drawn here points at the finger
HEAT_MARK, TIME_MARK = 90, 180
# the large knobs' resting turn (scene data): each starts a quarter turn before its set region,
# so a clockwise quarter turn that the knob follows all the way sets it
HEAT_START, TIME_START = 170, 260

# ---------------------------------------------------------------- placement (canvas, y up)
HOLDER = (0, 120)                 # parent of the cakes and of the baked cakes
WAIT = (0, -330)                  # where a cake waits after sliding in (local X 0)
ENTRY_X = 1000                    # local X a cake starts at, off every screen
WIN = (-165, -40, 123, 160)       # window / cavity opening seen through the door: x0, y0, x1, y1
DOOR = (-245, -74, 163, 194)
BODY = (-271, -112, 189, 316)
STRIP_Y = 262
HEAT_SMALL, TIME_SMALL, LAMP = (-158, STRIP_Y), (78, STRIP_Y), (-40, STRIP_Y)
OPEN_HANDLE, CLOSE_HANDLE = (-205, 60), (262, 60)
OPEN_DOOR_X = (163, 243)          # the open door seen edge-on at the hinge side
OVEN_BOX = (-290, 330, 500, 480)  # left, top, width, height of the oven body picture
PANEL = (0, -198, 560, 310)       # centre x, y, width, height
HEAT_BIG, TIME_BIG = (-130, -198), (130, -198)
BIG_R, SMALL_R = 78, 36
BAR_POS, BAR_INNER = (0, 405), (280, 30)
CAKE_SHADOW = (0, -72)


def ovsvg(x, y):
    return (x - OVEN_BOX[0], OVEN_BOX[1] - y)


def polar(c, r, deg):
    """Point at angle deg (ccw from +x, y up) from c, in picture coordinates (y down) if c is."""
    a = math.radians(deg)
    return (c[0] + r * math.cos(a), c[1] - r * math.sin(a))


def arc_path(c, r, a0, a1, steps=48):
    """Arc from angle a0 to a1 (degrees, y up; a1 < a0 goes clockwise) in picture coordinates."""
    pts = [polar(c, r, a0 + (a1 - a0) * i / steps) for i in range(steps + 1)]
    return 'M ' + ' L '.join('%s %s' % (f(x), f(y)) for x, y in pts)


def flame(cx, cy, s, fill=STRAW):
    return path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx), f(cy - 16 * s), f(cx + 6 * s), f(cy - 8 * s), f(cx + 13 * s), f(cy - 2 * s), f(cx + 12 * s), f(cy + 6 * s),
        f(cx + 11 * s), f(cy + 14 * s), f(cx + 5 * s), f(cy + 16 * s), f(cx), f(cy + 16 * s),
        f(cx - 5 * s), f(cy + 16 * s), f(cx - 12 * s), f(cy + 13 * s), f(cx - 12 * s), f(cy + 5 * s),
        f(cx - 12 * s), f(cy - 3 * s), f(cx - 4 * s), f(cy - 6 * s), f(cx), f(cy - 16 * s)), fill=fill, stroke=OL, sw=3) + \
        path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
            f(cx), f(cy + 1 * s), f(cx + 6 * s), f(cy + 6 * s), f(cx + 5 * s), f(cy + 13 * s), f(cx), f(cy + 13 * s),
            f(cx - 5 * s), f(cy + 13 * s), f(cx - 6 * s), f(cy + 6 * s), f(cx), f(cy + 1 * s)), fill=BUTTER, stroke=None)


def bell(cx, cy, s, fill=SKY):
    b = path('M %s %s C %s %s %s %s %s %s L %s %s L %s %s C %s %s %s %s %s %s Z' % (
        f(cx - 12 * s), f(cy + 8 * s), f(cx - 12 * s), f(cy - 12 * s), f(cx + 12 * s), f(cy - 12 * s), f(cx + 12 * s), f(cy + 8 * s),
        f(cx + 15 * s), f(cy + 11 * s), f(cx - 15 * s), f(cy + 11 * s), f(cx - 15 * s), f(cy + 11 * s), f(cx - 12 * s), f(cy + 8 * s),
        f(cx - 12 * s), f(cy + 8 * s)), fill=fill, stroke=OL, sw=3)
    b += circle(cx, cy + 14 * s, 3.5 * s, fill=BUTTER, stroke=OL, sw=2.5)
    b += circle(cx, cy - 13 * s, 2.5 * s, fill=fill, stroke=OL, sw=2.5)
    return b


# ---------------------------------------------------------------- knobs
def knob_svg(r, body, light, dark, p='k'):
    """A round knob of radius r with a grip ridge and an arrow tip pointing at POINTER degrees."""
    W = 2 * r + 12
    c = (W / 2, W / 2)
    d = rg(p + 'b', c[0] - r * 0.35, c[1] - r * 0.35, r * 1.4, [(0, light), (0.6, body), (1, dark)])
    b = ''
    # scalloped grip edge
    n = 14
    pts = []
    for i in range(n * 6):
        a = 2 * math.pi * i / (n * 6)
        rr = r * (0.94 + 0.06 * math.cos(a * n))
        pts.append((c[0] + rr * math.cos(a), c[1] + rr * math.sin(a)))
    b += path('M ' + ' L '.join('%s %s' % (f(x), f(y)) for x, y in pts) + ' Z', fill='url(#%sb)' % p, stroke=OL, sw=5)
    b += circle(c[0], c[1], r * 0.72, fill=body, stroke=dark, sw=3)
    # ridge along the pointer, across the whole face
    t0, t1 = polar(c, r * 0.62, POINTER), polar(c, r * 0.3, POINTER + 180)
    b += line(t0[0], t0[1], t1[0], t1[1], stroke=OL, sw=r * 0.34)
    b += line(t0[0], t0[1], t1[0], t1[1], stroke=light, sw=r * 0.34 - 9)
    # white arrow tip at the rim
    tip = polar(c, r * 0.98, POINTER)
    bl, br = polar(c, r * 0.6, POINTER + 14), polar(c, r * 0.6, POINTER - 14)
    b += poly([tip, bl, br], fill=WHITE, stroke=OL, sw=3.5)
    b += circle(c[0], c[1], r * 0.16, fill=light, stroke=OL, sw=3)
    b += highlight(c[0] - r * 0.42, c[1] - r * 0.42, r * 0.16, r * 0.08, rot=-45, op=0.7)
    return svg(int(W), int(W), b, d)


KNOB_COLOURS = {'heat': (STRAW, '#FF8FA8', '#B8284D'), 'time': (SKY, '#CDEEFF', '#3E95C8')}


def dial(c, r, start, mark, colour, symbol, s=1.0):
    """Dial face round a knob (picture coordinates): ticks, the resting dot at `start` degrees, a
    coloured track clockwise from there to the set pose `mark` (where the knob's pointer ends) and
    the symbol at the mark."""
    b = circle(c[0], c[1], r, fill=WHITE, stroke=OL, sw=4)
    b += circle(c[0], c[1], r - 10 * s, fill=CREAM, stroke=None)
    for k in range(24):
        a = k * 15
        p0, p1 = polar(c, r - 6 * s, a), polar(c, r - (13 if k % 2 else 17) * s, a)
        b += line(p0[0], p0[1], p1[0], p1[1], stroke='#D9B48C', sw=2.5 * s)
    # track: from the resting pose clockwise to the mark (angles decrease)
    a0 = start + POINTER
    a1 = mark + POINTER
    while a1 > a0:
        a1 -= 360
    b += path(arc_path(c, r - 13 * s, a0, a1), stroke=colour, sw=8 * s, stroke_opacity=0.55, stroke_linecap='round')
    st = polar(c, r - 13 * s, a0)
    b += circle(st[0], st[1], 7 * s, fill='#C9A27E', stroke=OL, sw=2.5)
    m = polar(c, r, a1)
    b += circle(m[0], m[1], MARK_R * s, fill=WHITE, stroke=OL, sw=4)
    b += symbol(m[0], m[1], 1.05 * s)
    return b


def panel_point(p):
    """Canvas point to knob panel picture coordinates: the dials must sit right under the knobs."""
    cxp, cyp, W, H = PANEL
    return (p[0] - cxp + W / 2, cyp - p[1] + H / 2)


def knob_panel():
    cxp, cyp, W, H = PANEL
    d = lg('pan', 0, 0, 0, H, [(0, '#FFF9EF'), (1, '#F7E3C4')])
    b = soft_ellipse(W / 2, H - 14, W / 2 - 20, 12)
    b += rect(8, 8, W - 16, H - 24, rx=50, fill='url(#pan)', stroke=OL, sw=6)
    b += rect(24, 22, W - 48, 10, rx=5, fill=WHITE, stroke=None, fill_opacity=0.8)
    for (kx, ky), start, mark, col, sym in ((HEAT_BIG, HEAT_START, HEAT_MARK, STRAW, flame),
                                             (TIME_BIG, TIME_START, TIME_MARK, SKY, bell)):
        c = panel_point((kx, ky))
        b += dial(c, DIAL_R, start, mark, col, sym)
    return svg(W, H, b, d)


# The hint arrows run round the outside of the dial faces, clear of the marks, so the flame and
# the bell they lead to stay in sight under them.
DIAL_R = BIG_R + 34
MARK_R = 22
HELP_R = DIAL_R + MARK_R + 22


def knob_help(start, mark, end_deg, colour):
    """Curved arrow round a large knob: from its resting pointer clockwise to the set region."""
    r = HELP_R
    W = 2 * (r + 26)
    c = (W / 2, W / 2)
    a0 = start + POINTER - 4
    a1 = end_deg
    while a1 > a0:
        a1 -= 360
    dd = arc_path(c, r, a0, a1 + 9)
    b = path(dd, stroke=OL, sw=22, stroke_linecap='round')
    b += path(dd, stroke=colour, sw=13, stroke_linecap='round')
    # head
    tip = polar(c, r, a1)
    back = a1 + 14
    h1, h2 = polar(c, r + 20, back), polar(c, r - 20, back)
    b += poly([tip, h1, h2], fill=colour, stroke=OL, sw=4.5)
    b += path(arc_path(c, r + 2, a0 - 6, a0 - 30), stroke=WHITE, sw=4, stroke_opacity=0.7, stroke_linecap='round')
    return svg(int(W), int(W), b)


# ---------------------------------------------------------------- oven
def oven_body():
    W, H = OVEN_BOX[2], OVEN_BOX[3]
    x0, y0 = ovsvg(BODY[0], BODY[3])
    x1, y1 = ovsvg(BODY[2], BODY[1])
    d = lg('ob', x0, 0, x1, 0, [(0, '#FFF4E0'), (0.5, '#FFE9C4'), (1, '#F3CC93')])
    d += lg('strip', 0, ovsvg(0, BODY[3])[1], 0, ovsvg(0, DOOR[3] + 14)[1], [(0, '#FF9FB8'), (1, STRAW)])
    d += rg('cav', *ovsvg(-21, 80), 260, [(0, '#8A5A3C'), (0.7, '#5E3B28'), (1, '#43291B')])
    b = soft_ellipse(*ovsvg(-41, BODY[1] - 24), 250, 18)
    for fx in (BODY[0] + 40, BODY[2] - 40):
        px, py = ovsvg(fx, BODY[1] + 6)
        b += rect(px - 22, py, 44, 26, rx=10, fill=CHOC, stroke=OL, sw=5)
    b += rect(x0, y0, x1 - x0, y1 - y0, rx=44, fill='url(#ob)', stroke=OL, sw=6)
    # control strip on top
    sx0, sy0 = ovsvg(BODY[0] + 14, BODY[3] - 12)
    sx1, sy1 = ovsvg(BODY[2] - 14, DOOR[3] + 14)
    b += rect(sx0, sy0, sx1 - sx0, sy1 - sy0, rx=32, fill='url(#strip)', stroke=OL, sw=5)
    b += rect(sx0 + 20, sy0 + 8, sx1 - sx0 - 40, 8, rx=4, fill=WHITE, stroke=None, fill_opacity=0.5)
    # time knob plate (the heat plate is the button picture) and the lamp
    tc = ovsvg(*TIME_SMALL)
    b += circle(tc[0], tc[1], 50, fill=WHITE, stroke=OL, sw=4.5)
    b += dial_small(tc, TIME_MARK, SKY, bell)
    lc = ovsvg(*LAMP)
    b += circle(lc[0], lc[1], 24, fill=BUTTER, stroke=OL, sw=4.5)
    b += circle(lc[0] - 7, lc[1] - 7, 7, fill=WHITE, stroke=None, fill_opacity=0.8)
    # the cavity: warm inside with three racks, one under each slot
    cx0, cy0 = ovsvg(DOOR[0] + 14, DOOR[3] - 12)
    cx1, cy1 = ovsvg(DOOR[2] - 12, DOOR[1] + 12)
    b += rect(cx0, cy0, cx1 - cx0, cy1 - cy0, rx=26, fill='url(#cav)', stroke=OL, sw=5)
    b += rect(cx0 + 18, cy0 + 14, cx1 - cx0 - 36, 10, rx=5, fill='#F6A64B', stroke=None, fill_opacity=0.55)
    for k, (sx_, sy_) in enumerate(SLOTS):
        ry = HOLDER[1] + sy_ - MOULD_H / 2 * SQUASH + 4
        px0, py = ovsvg(DOOR[0] + 22, ry)
        px1, _ = ovsvg(DOOR[2] - 20, ry)
        b += rect(px0, py - 5, px1 - px0, 10, rx=5, fill='#C9CED6', stroke=OL, sw=3.5)
        for i in range(1, 9):
            x = px0 + (px1 - px0) * i / 9
            b += line(x, py - 12, x - 4, py - 4, stroke='#9AA2AD', sw=2.5)
    b += highlight(x0 + 34, y0 + 70, 10, 30, rot=10, op=0.5)
    return svg(W, H, b, d)


def dial_small(c, mark, colour, symbol):
    """Marks round a small knob's plate (picture coordinates): rest dot up, symbol at the set pose."""
    b = ''
    st = polar(c, 42, POINTER)
    b += circle(st[0], st[1], 4, fill='#C9A27E', stroke=None)
    m = polar(c, 40, mark + POINTER)
    b += circle(m[0], m[1], 13, fill=WHITE, stroke=OL, sw=3)
    b += symbol(m[0], m[1], 0.6, fill=colour)
    return b


def heat_button():
    W = 120
    c = (W / 2, W / 2)
    b = circle(c[0], c[1], 56, fill=BUTTER, stroke=OL, sw=5)
    b += circle(c[0], c[1], 48, fill=WHITE, stroke=OL, sw=3.5)
    b += dial_small(c, HEAT_MARK, STRAW, flame)
    b += highlight(c[0] - 30, c[1] - 34, 10, 4, rot=-40, op=0.8)
    return svg(W, W, b)


def door_closed():
    bx0, by0 = DOOR[0] - 6, DOOR[3] + 6
    W, H = DOOR[2] - DOOR[0] + 12, DOOR[3] - DOOR[1] + 12

    def p(x, y):
        return (x - bx0, by0 - y)
    x0, y0 = p(DOOR[0], DOOR[3])
    x1, y1 = p(DOOR[2], DOOR[1])
    wx0, wy0 = p(WIN[0], WIN[3])
    wx1, wy1 = p(WIN[2], WIN[1])
    d = lg('dr', x0, 0, x1, 0, [(0, '#FFFDF8'), (1, '#FBE6C6')])
    ring = ('M %s %s h %s a 30 30 0 0 1 30 30 v %s a 30 30 0 0 1 -30 30 h %s a 30 30 0 0 1 -30 -30 v %s a 30 30 0 0 1 30 -30 Z '
            % (f(x0 + 30), f(y0), f(x1 - x0 - 60), f(y1 - y0 - 60), f(-(x1 - x0 - 60)), f(-(y1 - y0 - 60))))
    ring += ('M %s %s h %s a 24 24 0 0 1 24 24 v %s a 24 24 0 0 1 -24 24 h %s a 24 24 0 0 1 -24 -24 v %s a 24 24 0 0 1 24 -24 Z'
             % (f(wx0 + 24), f(wy0), f(wx1 - wx0 - 48), f(wy1 - wy0 - 48), f(-(wx1 - wx0 - 48)), f(-(wy1 - wy0 - 48))))
    b = path(ring, fill='url(#dr)', stroke=OL, sw=6, fill_rule='evenodd')
    # glass: a light tint and two streaks, so the cakes show through
    b += rect(wx0, wy0, wx1 - wx0, wy1 - wy0, rx=24, fill='#CFEFFF', stroke=None, fill_opacity=0.22)
    b += path('M %s %s L %s %s' % (f(wx0 + 40), f(wy1 - 20), f(wx0 + 120), f(wy0 + 20)), stroke=WHITE, sw=14, stroke_opacity=0.35)
    b += path('M %s %s L %s %s' % (f(wx0 + 84), f(wy1 - 20), f(wx0 + 140), f(wy0 + 40)), stroke=WHITE, sw=6, stroke_opacity=0.35)
    b += rect(wx0 - 8, wy0 - 8, wx1 - wx0 + 16, wy1 - wy0 + 16, rx=30, fill='none', stroke='#F3CC93', sw=4)
    # hearts on the frame
    for hx, hy in ((x1 - 20, y0 + 22), (x1 - 20, y1 - 22)):
        b += heart(hx, hy, 0.9, fill=PINK)
    return svg(W, H, b, d)


def door_open():
    hx, x2 = OPEN_DOOR_X
    bx0, by0 = hx - 8, DOOR[3] + 30
    W, H = x2 - hx + 16, DOOR[3] - DOOR[1] + 60

    def p(x, y):
        return (x - bx0, by0 - y)
    # the door swung out towards us on its right hinge: its free edge looks a little taller
    a = p(hx, DOOR[3])
    bb = p(x2, DOOR[3] + 18)
    c = p(x2, DOOR[1] - 18)
    dd = p(hx, DOOR[1])
    d = lg('di', a[0], 0, bb[0], 0, [(0, '#EAD3B0'), (1, '#FFF4E0')])
    b = poly([a, bb, c, dd], fill='url(#di)', stroke=OL, sw=6)
    # its window seen at a slant and the seal round the inside
    g0 = p(hx + 18, WIN[3] + 4)
    g1 = p(x2 - 16, WIN[3] + 16)
    g2 = p(x2 - 16, WIN[1] - 16)
    g3 = p(hx + 18, WIN[1] - 4)
    b += poly([g0, g1, g2, g3], fill='#BFE6FA', stroke=OL, sw=4)
    b += line(g0[0] + 10, g0[1] + 30, g1[0] - 8, g1[1] + 70, stroke=WHITE, sw=6, stroke_opacity=0.6)
    b += poly([p(hx + 6, DOOR[3] - 10), p(x2 - 6, DOOR[3] + 6), p(x2 - 6, DOOR[3] - 6), p(hx + 6, DOOR[3] - 22)],
              fill='#C9A27E', stroke=None, fill_opacity=0.6)
    return svg(int(W), int(H), b, d)


def handle_svg():
    W, H = 84, 170
    d = lg('hd', 14, 0, 70, 0, [(0, '#FFE99A'), (0.5, BUTTER), (1, '#F2BE3C')])
    b = ''
    for y in (30, H - 30):
        b += rect(2, y - 12, 40, 24, rx=10, fill='#C9A27E', stroke=OL, sw=4.5)
    b += rect(22, 6, 58, H - 12, rx=29, fill='url(#hd)', stroke=OL, sw=5.5)
    b += heart(51, H / 2, 1.2, fill=STRAW)
    b += rect(34, 20, 9, H * 0.32, rx=4.5, fill=WHITE, stroke=None, fill_opacity=0.7)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- background
def background():
    d, b = wallpaper()
    cd, cb = wall_cupboards()
    d += cd
    b += cb + bunting(600, 40)
    # shelves out at the sides (wide screens): a cake stand and a pile of oven mitts
    sd, sb = shelf(-540, -340, 210, '')
    d += sd
    b += sb
    cx, cy = sx(-440), sy(210)
    b += path('M %s %s L %s %s L %s %s L %s %s Z' % (f(cx - 14), f(cy), f(cx + 14), f(cy), f(cx + 8), f(cy - 40), f(cx - 8), f(cy - 40)),
              fill=SKY, stroke=OL, sw=4)
    b += ellipse(cx, cy - 44, 70, 12, fill=SKY, stroke=OL, sw=4)
    b += path('M %s %s C %s %s %s %s %s %s Z' % (f(cx - 54), f(cy - 50), f(cx - 54), f(cy - 120), f(cx + 54), f(cy - 120),
                                                f(cx + 54), f(cy - 50)), fill='#E3F3FD', stroke=OL, sw=4, fill_opacity=0.8)
    b += circle(cx, cy - 124, 8, fill=PINK, stroke=OL, sw=3)
    sd, sb = shelf(340, 540, 210, '')
    b += sb
    for k, c in enumerate((PINK, MINT)):
        mx, my = sx(400 + 80 * k), sy(250)
        b += path('M %s %s C %s %s %s %s %s %s L %s %s L %s %s Z' % (f(mx - 26), f(my + 40), f(mx - 34), f(my - 10), f(mx - 10), f(my - 40),
                                                                    f(mx + 12), f(my - 30), f(mx + 26), f(my + 8), f(mx + 26), f(my + 40)),
                  fill=c, stroke=OL, sw=4)
        b += rect(mx - 30, my + 34, 60, 14, rx=6, fill=WHITE, stroke=OL, sw=4)
    b += tiles()
    td, tb = worktop()
    kd, kb = cabinets(sy(LIP), STRIP_H)
    return svg(BG_W, BG_H, b + tb + kb, d + td + kd)


def build():
    write(F, 'Background', background())
    write(F, 'Counter', counter_strip())
    write(F, 'Oven', oven_body())
    write(F, 'OvenDoorClosed', door_closed())
    write(F, 'OvenDoorOpen', door_open())
    write(F, 'OpenLidButton', handle_svg())
    write(F, 'CloseLidButton', handle_svg())
    write(F, 'HeatKnobButton', heat_button())
    write(F, 'HeatKnobSmall', knob_svg(SMALL_R, *KNOB_COLOURS['heat'], p='hs'))
    write(F, 'TimeKnobSmall', knob_svg(SMALL_R, *KNOB_COLOURS['time'], p='ts'))
    write(F, 'HeatKnob', knob_svg(BIG_R, *KNOB_COLOURS['heat'], p='hb'))
    write(F, 'TimeKnob', knob_svg(BIG_R, *KNOB_COLOURS['time'], p='tb'))
    write(F, 'KnobPanel', knob_panel())
    write(F, 'HeatKnobHelp', knob_help(HEAT_START, HEAT_MARK, HEAT_SET[0] + 5, STRAW))
    write(F, 'TimeKnobHelp', knob_help(TIME_START, TIME_MARK, 250, SKY))
    for k in range(3):
        write(F, 'CakeRaw%d' % (k + 1), filled_mould_svg(k, baked=False))
        write(F, 'CakeBaked%d' % (k + 1), filled_mould_svg(k, baked=True))
    write(F, 'CakeShadow', shadow_svg(190, 30))
    back, filler, frame, _ = bar_pictures(BAR_INNER[0], BAR_INNER[1], '#FFB36B', STRAW, BUTTER)
    write(F, 'BakeBarBack', back)
    write(F, 'BakeBarFiller', filler)
    write(F, 'BakeBarFrame', frame)


# ---------------------------------------------------------------- the knob formula, as the station runs it
def rotate_knob(knob, pointer, z, mark):
    """One drag step; returns (new local z, set?) for a knob at `knob` with local z, unrotated parents."""
    dx, dy = pointer[0] - knob[0], pointer[1] - knob[1]
    if dx < 0 and dy > 0:
        return z, False
    a = math.atan2(dy, dx)
    nz = ((a + 92.5) * 57.29578) % 360
    if int(nz) > mark or dx >= 0:
        return nz, False
    return mark, True


def set_region(mark):
    """Pointer angles (degrees, y up, 0..360) at which a knob with this mark is set."""
    hits = [a10 / 10 for a10 in range(0, 3600)
            if rotate_knob((0, 0), (math.cos(math.radians(a10 / 10)), math.sin(math.radians(a10 / 10))), 0, mark)[1]]
    return (min(hits), max(hits))


HEAT_SET, TIME_SET = set_region(HEAT_MARK), set_region(TIME_MARK)


def follow_turn(start_z, mark, a_from, a_to):
    """Drag the finger clockwise round a knob from a_from to a_to degrees; the pointer's largest miss."""
    z = start_z
    worst = 0
    a = a_from
    while a >= a_to:
        p = (100 * math.cos(math.radians(a)), 100 * math.sin(math.radians(a)))
        z, done = rotate_knob((0, 0), p, z, mark)
        if done:
            return worst, a
        miss = abs(((z + POINTER) - a + 180) % 360 - 180)
        worst = max(worst, miss)
        a -= 1
    return worst, None


def checks():
    # the pointer drawn at POINTER points at the finger: the knob's z plus POINTER is the finger's angle
    for a in (-170, -120, -30, 10, 60):
        z, _ = rotate_knob((0, 0), (math.cos(math.radians(a)), math.sin(math.radians(a))), 0, -1)
        assert abs(((z + POINTER) - a + 180) % 360 - 180) < 0.01
    # each hinted quarter turn is followed all the way and ends set
    for start, mark, end in ((HEAT_START, HEAT_MARK, HEAT_SET[0] - 1), (TIME_START, TIME_MARK, 250)):
        a0 = (start + POINTER) % 360
        worst, at = follow_turn(start, mark, a0 if a0 > end else a0 + 360, end)
        assert at is not None and worst < 1, (start, mark, worst, at)
    # the cakes in the oven sit inside the window, on their racks, and do not overlap
    boxes = []
    for sx_, sy_ in SLOTS:
        cx, cy = HOLDER[0] + sx_, HOLDER[1] + sy_
        w, h = MOULD_W * CAKE_SCALE, MOULD_H * SQUASH
        boxes.append((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2))
        assert WIN[0] < cx - w / 2 and cx + w / 2 < WIN[2] and WIN[1] < cy - h / 2 and cy + h / 2 < WIN[3]
    for i in range(3):
        for j in range(i + 1, 3):
            a, b = boxes[i], boxes[j]
            assert a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1], 'cakes overlap in the oven'


def panel_checks():
    cxp, cyp, W, H = PANEL
    for k, mark in ((HEAT_BIG, HEAT_MARK), (TIME_BIG, TIME_MARK)):
        c = panel_point(k)
        pts = [polar(c, BIG_R + 34, a) for a in range(0, 360, 5)]
        m = polar(c, BIG_R + 34, mark + POINTER)
        pts += [polar(m, 22, a) for a in range(0, 360, 15)]
        for x, y in pts:
            assert 8 < x < W - 8 and 8 < y < H - 16, ('dial leaves the panel', k, x, y)


def manifest():
    m = {}
    ovc = (OVEN_BOX[0] + OVEN_BOX[2] / 2, OVEN_BOX[1] - OVEN_BOX[3] / 2)
    door_c = ((DOOR[0] + DOOR[2]) / 2, (DOOR[1] + DOOR[3]) / 2)
    od = size_of(F, 'OvenDoorOpen')
    open_c = (OPEN_DOOR_X[0] - 8 + od[0] / 2, DOOR[3] + 30 - od[1] / 2)
    slots_w = [(HOLDER[0] + x, HOLDER[1] + y) for x, y in SLOTS]
    wait_l = (0, WAIT[1] - HOLDER[1])
    m['Background'] = entry(F, 'Background', (0, 0),
        'Kitchen wall, tiles, worktop and cabinets (%d x %d), bottom layer; the oven stands in the middle of the worktop. '
        'Bunting only high up (tall phones); shelves with a cake stand and oven mitts only on wide screens. Same levels as '
        'the other stations: worktop from y %d back to the lip at y %d.' % (BG_W, BG_H, WORKTOP_BACK, LIP))
    m['Counter'] = entry(F, 'Counter', COUNTER_POS, 'Worktop lip and cabinets as a strip, identical to the bottom of Background.')
    m['Oven'] = entry(F, 'Oven', ovc,
        'The object "Oven" (`oven`): a friendly cream oven with a pink control strip, standing on the worktop with its '
        'shadow. Its inside is drawn here (warm brown, three racks, one under each slot), so the cakes show in front of it '
        'whether the door is open or closed. The small time knob\'s plate (with its mark) and a lamp are part of it. '
        'Box collider for the cakes: the cavity, e.g. %d x %d centred at %s (local %s). Cake hints end at this object + '
        '(-5, -7.5) = %s, inside the window. Layer order: Oven, OvenDoorOpen (`lidOpen`), the cakes\' parent, the baked '
        'cakes\' parent, OvenDoorClosed (`lidClose`), then HeatKnobButton and the small knobs.'
        % (WIN[2] - WIN[0] + 40, WIN[3] - WIN[1] + 40, pt(((WIN[0] + WIN[2]) / 2, (WIN[1] + WIN[3]) / 2)),
           pt(((WIN[0] + WIN[2]) / 2 - ovc[0], (WIN[1] + WIN[3]) / 2 - ovc[1])), pt((ovc[0] - 5, ovc[1] - 7.5))))
    m['OvenDoorClosed'] = entry(F, 'OvenDoorClosed', door_c,
        '`lidClose`: the closed door (hinge on the right) with a big window. The window is a hole with only a light glass '
        'tint and two streaks, so the cakes (drawn below it) are seen through it: window %s .. %s. First child: '
        '"OpenLidButton". Shown at the start.' % (pt(WIN[:2]), pt(WIN[2:])))
    m['OvenDoorOpen'] = entry(F, 'OvenDoorOpen', open_c,
        '`lidOpen`: the door swung open on its right hinge, seen edge-on beside the oven (the cavity itself is in Oven). '
        'Drawn below the cakes; it covers nothing of the cavity. First child: "CloseLidButton" (inactive until the lid-close '
        'hint). Hidden at the start.')
    m['OpenLidButton'] = entry(F, 'OpenLidButton', OPEN_HANDLE,
        'The open control "OpenLidButton", first child of `lidClose` at local %s: a big butter-yellow door handle on the '
        'door\'s left edge, 84 x 170 (press area at least that). Button calls OpenLid. The start blink hint is at it + (-5, -5).'
        % pt((OPEN_HANDLE[0] - door_c[0], OPEN_HANDLE[1] - door_c[1])))
    m['CloseLidButton'] = entry(F, 'CloseLidButton', CLOSE_HANDLE,
        'The close control "CloseLidButton", first child of `lidOpen` at local %s: the same handle on the open door\'s free '
        'edge. Starts inactive; the lid-close hint switches it on. Hide it once the bake has ended (it would close the lid on '
        'a finished oven). Button calls CloseLid.' % pt((CLOSE_HANDLE[0] - open_c[0], CLOSE_HANDLE[1] - open_c[1])))
    m['HeatKnobButton'] = entry(F, 'HeatKnobButton', HEAT_SMALL,
        '"HeatKnobButton" (`heatKnobButton`): butter-yellow round plate, 120 across, on the control strip, with its flame '
        'mark where the small heat knob points when set (%.1f degrees) and a rest dot at %.1f. Child: the small heat knob '
        '(`heatKnobOven`, HeatKnobSmall) at local (0, 0) with raycastTarget off, so a press anywhere on the plate or the knob '
        'is the button. Disabled until the lid closes; the oven hint blinks at the knob + (-5, -5).' % ((HEAT_MARK + POINTER) % 360, POINTER))
    m['HeatKnobSmall'] = entry(F, 'HeatKnobSmall', HEAT_SMALL,
        '`heatKnobOven`: small red knob, the same drawing as the large one (pointer at %.2f degrees in the picture), so at '
        'local z 0 it points up at its rest dot and at z %d (the bake) at its flame.' % (POINTER, HEAT_MARK))
    m['TimeKnobSmall'] = entry(F, 'TimeKnobSmall', TIME_SMALL,
        '`timeKnobOven`: small blue knob on the plate drawn in Oven; z 0 points up, z %d (the bake) at its bell mark.'
        % TIME_MARK)
    for k in range(3):
        m['CakeRaw%d' % (k + 1)] = entry(F, 'CakeRaw%d' % (k + 1), WAIT,
            'Item "Cake %d" (`cakes[%d]`): the %s mould full of raw batter, the same mould as in the pouring scene. Parent: '
            '"Cakes" at %s (the cakes\' start parent). Start it off screen at local (%d, %d); it slides to local X 0, i.e. %s, '
            'to wait on the worktop in front of the oven. Children: "Shadow" (CakeShadow) and a front image. Interacts with '
            '"Oven". In the oven (x rotation 60, scale 0.56) it is %d x %d at slot %d, local %s = %s: on rack %d, inside the '
            'window. The top of the box stays empty for the baked dome.'
            % (k + 1, k, ['pink', 'mint', 'sky-blue'][k], pt(HOLDER), ENTRY_X, wait_l[1], pt(WAIT), round(MOULD_W * CAKE_SCALE),
               round(MOULD_H * SQUASH), k + 1, pt(SLOTS[k]), pt(slots_w[k]), k + 1))
        m['CakeBaked%d' % (k + 1)] = entry(F, 'CakeBaked%d' % (k + 1), slots_w[k],
            'Baked cake %d: the same mould with a golden dome, same box as CakeRaw%d so it covers it exactly. A child of '
            '`bakedCakes` ("Baked Cakes" at %s, drawn after "Cakes") at local %s with x rotation 60, scale 0.56 and alpha 0; '
            'the bake fades it in over 15 s.' % (k + 1, k + 1, pt(HOLDER), pt(SLOTS[k])))
    m['CakeShadow'] = entry(F, 'CakeShadow', (WAIT[0] + CAKE_SHADOW[0], WAIT[1] + CAKE_SHADOW[1]),
        'Child "Shadow" of each cake at local %s (first child); hidden from the pick-up on.' % pt(CAKE_SHADOW))
    pc = (PANEL[0], PANEL[1])
    m['KnobPanel'] = entry(F, 'KnobPanel', pc,
        '`knobSettings`: the knob panel, hidden until the heat knob button is pressed, drawn above the oven and the worktop '
        '(the cakes are in the oven by then). It prints both dial faces: for each knob a rest dot, a coloured track going '
        'clockwise to the mark, and the mark (flame for heat, bell for time) exactly where the knob\'s pointer ends when '
        'set. Children: HeatKnob, TimeKnob, HeatKnobHelp, TimeKnobHelp at the places given.')
    for name, c, start, mark, region, sym in (('HeatKnob', HEAT_BIG, HEAT_START, HEAT_MARK, HEAT_SET, 'flame'),
                                              ('TimeKnob', TIME_BIG, TIME_START, TIME_MARK, TIME_SET, 'bell')):
        m[name] = entry(F, name, c,
            '"%s": the large %s knob, local %s in the panel, with an event trigger calling RotateKnob(this) on every drag '
            'event. Its pointer (ridge and white arrow tip) is drawn at %.2f degrees (ccw from +x), because the formula '
            'turns the knob to the finger\'s angle + %.2f: so the tip always points at the finger. Give it the resting '
            'local rotation z %d: the pointer then rests at %.1f degrees, at the dial\'s rest dot, a quarter turn before the '
            'set region. It is set when the finger is at %.1f .. %.1f degrees (left of the knob), and then turns to z %d, '
            'pointing at the %s at %.1f degrees. A clockwise quarter turn from the rest dot, which the hint shows, is '
            'followed by the pointer all the way and ends set.'
            % (name, 'heat' if mark == HEAT_MARK else 'time', pt((c[0] - pc[0], c[1] - pc[1])), POINTER, KNOB_OFFSET, start,
               (start + POINTER) % 360, region[0], region[1], mark, sym, (mark + POINTER) % 360))
    m['HeatKnobHelp'] = entry(F, 'HeatKnobHelp', HEAT_BIG,
        '`heatKnobHelp`: red curved arrow round the heat knob (centred on it), from the rest dot clockwise into the set '
        'region: shows the child to turn the knob a quarter to the flame. Shown by the scene when the panel first opens.')
    m['TimeKnobHelp'] = entry(F, 'TimeKnobHelp', TIME_BIG,
        '`timeKnobHelp`: blue curved arrow round the time knob, from its rest dot clockwise down past the bottom (the knob '
        'is set once the finger passes the bottom on the left and then points at the bell). Hidden at the start.')
    bw, bh = size_of(F, 'BakeBarFrame')
    m['BakeBarBack'] = entry(F, 'BakeBarBack', BAR_POS,
        '`progressbar` (hidden until the bake): trough of the bake bar at the top of the stage, centred on x 0, clear of the '
        'settings gear. Children: "Mask" (RectMask2D %d x %d, centred) holding the filler, then BakeBarFrame.' % BAR_INNER)
    m['BakeBarFiller'] = entry(F, 'BakeBarFiller', (BAR_POS[0] - BAR_INNER[0], BAR_POS[1]),
        '`progressbarFiller`: orange-red striped filler %d x %d, the only child of "Mask", starting at world x %d (wholly '
        'left of the window, hidden). The bake tweens its world x to 0 over 15 s, where it fills the window exactly.'
        % (BAR_INNER[0], BAR_INNER[1], BAR_POS[0] - BAR_INNER[0]))
    m['BakeBarFrame'] = entry(F, 'BakeBarFrame', BAR_POS, 'Frame of the bake bar, %d x %d, drawn last; its rounded window '
                              'hides the mask\'s square corners.' % (bw, bh))
    m['Geometry'] = {
        'knobFormulaOffset': round(KNOB_OFFSET, 2), 'pointerAngle': round(POINTER, 2),
        'heatKnob': {'rest': HEAT_START, 'restPointer': round((HEAT_START + POINTER) % 360, 2), 'mark': HEAT_MARK,
                     'setPointer': round((HEAT_MARK + POINTER) % 360, 2), 'setWhenFingerAt': list(HEAT_SET)},
        'timeKnob': {'rest': TIME_START, 'restPointer': round((TIME_START + POINTER) % 360, 2), 'mark': TIME_MARK,
                     'setPointer': round((TIME_MARK + POINTER) % 360, 2), 'setWhenFingerAt': list(TIME_SET)},
        'cakesParent': list(HOLDER), 'slotsWorld': [list(s) for s in slots_w], 'cakeInOven': [round(MOULD_W * CAKE_SCALE, 1),
                                                                                            round(MOULD_H * SQUASH, 1)],
        'cakeWait': list(WAIT), 'cakeEntryLocalX': ENTRY_X, 'window': list(WIN),
        'note': 'Angles in degrees, counter-clockwise from +x, y up; knob rest and mark are local z rotations. The knob '
                'formula adds (92.5 rad x 57.29578) mod 360 = %.2f to the finger\'s angle, so pointers are drawn at %.2f. '
                'The generator replays the formula: a clockwise quarter turn from each rest dot keeps the pointer on the '
                'finger (within 1 degree) until the knob is set.' % (KNOB_OFFSET, POINTER)}
    dump(F, m)


if __name__ == '__main__':
    checks()
    panel_checks()
    build()
    manifest()
