import os, sys

from ingcommon import *

F = 'CakeMakingScene'

# The kitchen is 1760 x 1520 so that every screen shape sees only kitchen around the 640 x 960
# stage (16:9 landscape about 1710 x 960, a 9:21 phone about 640 x 1500). Its middle was drawn on
# a 960 x 1440 sheet and stays as it was (`OX`, `OY` place that sheet); wallpaper, tiles, worktop
# and cabinets run the whole width, and mint wall cupboards (the other stations' family) hang at
# the far sides. The worktop runs on under the "Counter" strip down to y -440: a tall screen moves
# the strip down (the scene anchors it), so its worktop is deeper and its cupboards fewer.
W, H = 1760, 1520
OX, OY = (W - 960) // 2, (H - 1440) // 2
LIP = -250            # the worktop's front edge on the 640 x 960 stage (canvas y)
DEEP_LIP = -440       # how far the worktop runs on under the strip
STRIP_H = 440         # the strip reaches the bottom of a 9:21 screen with its lip moved down
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'mixing'))
from stations import wall_cupboards  # noqa: E402  (the far-side cupboards of the kitchen family)


def sy(y):
    """Canvas y (up, origin at the centre) to picture y (down)."""
    return H / 2 - y


# ---------------------------------------------------------------- counter front (shared)
def counter_front(y0, defs_id='cab', height=470):
    """Counter lip + cabinets across the whole width, with the lip's top edge at y0 (picture
    units); the door columns line up with the first 960-wide drawing's."""
    d = lg(defs_id + 'Lip', 0, y0, 0, y0 + 32, [(0, '#F7CF93'), (1, '#DDA061')])
    d += lg(defs_id + 'Body', 0, y0 + 30, 0, y0 + 470, [(0, '#8EDDBD'), (1, '#6CC7A3')])
    d += lg(defs_id + 'Door', 0, y0 + 130, 0, y0 + 430, [(0, '#A8EACF'), (1, '#8ADBB9')])
    b = ''
    # cabinet body
    b += rect(-10, y0 + 28, W + 20, height, fill='url(#%sBody)' % defs_id, stroke=OL, sw=5)
    cols = range(-(OX // 240) - 1, (W - OX) // 240 + 1)
    # drawers row
    for i in cols:
        x = OX + i * 240
        b += rect(x + 14, y0 + 44, 212, 74, rx=16, fill='url(#%sDoor)' % defs_id, stroke=OL, sw=4.5)
        b += rect(x + 90, y0 + 74, 60, 16, rx=8, fill=BUTTER, stroke=OL, sw=4)
        b += rect(x + 98, y0 + 77, 22, 5, rx=2.5, fill=WHITE, stroke=None, fill_opacity=0.6)
    # doors
    for i in cols:
        x = OX + i * 240
        b += rect(x + 14, y0 + 132, 212, 300, rx=20, fill='url(#%sDoor)' % defs_id, stroke=OL, sw=4.5)
        b += rect(x + 38, y0 + 156, 164, 252, rx=14, fill='#9BE3C5', stroke='#5FB894', sw=4)
        kx = x + 196 if i % 2 == 0 else x + 44
        b += circle(kx, y0 + 190, 11, fill=BUTTER, stroke=OL, sw=4)
        b += circle(kx - 3, y0 + 187, 3.5, fill=WHITE, stroke=None, fill_opacity=0.7)
    # plinth
    b += rect(-10, y0 + 430, W + 20, 60, fill='#5DBF98', stroke=OL, sw=5)
    # lip (front edge of the worktop)
    b += rect(-10, y0 + 2.5, W + 20, 30, rx=12, fill='url(#%sLip)' % defs_id, stroke=OL, sw=5)
    b += rect(0, y0 + 7, W, 5, rx=2.5, fill='#FFE9C4', stroke=None, fill_opacity=0.8)
    return d, b


def swag(x0, x1, y0, y1, drop, n, k0=0):
    """A string of bunting from (x0, y0) to (x1, y1) sagging by `drop` (picture units)."""
    cols = [PINK, BUTTER, MINT, SKY, STRAW]
    cx, cy = (x0 + x1) / 2, max(y0, y1) + drop
    b = path('M %s %s Q %s %s %s %s' % (f(x0), f(y0), f(cx), f(cy), f(x1), f(y1)), stroke=OL, sw=4)
    for i in range(n):
        t = (i + 0.5) / n
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * cx + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t * t * y1
        slope = 2 * (1 - t) * (cy - y0) + 2 * t * (y1 - cy)
        ang = math.degrees(math.atan2(slope, x1 - x0)) * 0.7
        pts = []
        for px, py in [(-24, 0), (24, 0), (0, 48)]:
            a = math.radians(ang)
            pts.append((x + px * math.cos(a) - py * math.sin(a), y - 2 + px * math.sin(a) + py * math.cos(a)))
        b += poly(pts, fill=cols[(i + k0) % 5], stroke=OL, sw=4)
    return b


def plant(cx, yb):
    """A potted plant standing on the worktop at picture (cx, yb)."""
    b = soft_ellipse(cx, yb + 2, 60, 10)
    for k, (dx, h, a) in enumerate([(-26, 110, -25), (-8, 140, -8), (12, 130, 12), (30, 100, 30)]):
        x1 = cx + dx + math.sin(math.radians(a)) * h
        b += path('M %s %s Q %s %s %s %s' % (f(cx + dx * 0.4), f(yb - 60), f(cx + dx), f(yb - 60 - h * 0.6), f(x1), f(yb - 60 - h)),
                  stroke='#3E9E73', sw=6)
        b += el('ellipse', cx=f(x1), cy=f(yb - 60 - h), rx=16, ry=28, fill=MINT, stroke=OL, stroke_width=4,
                transform='rotate(%d %s %s)' % (a, f(x1), f(yb - 60 - h)))
    b += path('M %s %s L %s %s L %s %s L %s %s Z' % (f(cx - 44), f(yb - 70), f(cx + 44), f(yb - 70), f(cx + 34), f(yb),
                                                     f(cx - 34), f(yb)), fill=STRAW, stroke=OL, sw=5)
    b += rect(cx - 50, yb - 82, 100, 20, rx=8, fill='#F07090', stroke=OL, sw=4.5)
    b += rect(cx - 30, yb - 58, 10, 44, rx=5, fill=WHITE, stroke=None, fill_opacity=0.4)
    return b


def plates(cx, yb):
    """A stack of plates with a cake dome, on the worktop at picture (cx, yb)."""
    b = soft_ellipse(cx, yb + 2, 90, 10)
    for k in range(4):
        y = yb - 12 - k * 14
        b += el('ellipse', cx=f(cx), cy=f(y), rx=84, ry=14, fill=WHITE if k % 2 else CREAM, stroke=OL, stroke_width=4)
    yt = yb - 12 - 3 * 14
    b += path('M %s %s C %s %s %s %s %s %s Z' % (f(cx - 66), f(yt), f(cx - 66), f(yt - 110), f(cx + 66), f(yt - 110),
                                                 f(cx + 66), f(yt)), fill='#EAF7FF', stroke=OL, sw=4.5, fill_opacity=0.85)
    b += circle(cx, yt - 88, 12, fill=PINK, stroke=OL, sw=4)
    b += rect(cx - 40, yt - 70, 10, 50, rx=5, fill=WHITE, stroke=None, fill_opacity=0.7)
    return b


# ---------------------------------------------------------------- background
def background():
    d = ''
    b = ''
    # wallpaper, the whole width: stripes and dots line up with the first drawing's
    wall_h = 630 + OY
    d += lg('wall', 0, 0, 0, wall_h - 10, [(0, '#FFE6D8'), (1, '#FFF4E0')])
    b += rect(0, 0, W, wall_h, fill='url(#wall)', stroke=None)
    for x in range(0, W, 80):
        b += rect(x + 20, 0, 40, wall_h, fill='#FFFFFF', stroke=None, fill_opacity=0.35)
    for j, x in enumerate(range(40, W, 80)):
        for y in range(40 + ((j + 1) % 2) * 50 + OY - 100, 600 + OY, 100):
            b += circle(x, y, 5, fill=PINK, stroke=None, fill_opacity=0.35)
    cd, cb = wall_cupboards()
    d += cd
    b += cb
    # bunting: the first drawing's swag in the middle, one more at each side
    b += swag(OX - 10 - 420, OX - 10, 130 + OY - 50, 130 + OY, 110, 6, 3)
    b += swag(OX + 970, OX + 970 + 420, 130 + OY, 130 + OY - 50, 110, 6, 1)
    b += '<g transform="translate(%d %d)">\n' % (OX, OY) + centre_wall() + '</g>\n'
    d += centre_defs()
    # trim and tiles
    ty0, th, tw = 628 + OY, 53, 60
    b += rect(-10, ty0 - 16, W + 20, 16, fill=PINK, stroke=OL, sw=4)
    b += rect(0, ty0, W, 840 + OY - ty0, fill='#EAD9C3', stroke=None)
    for r in range(4):
        for c in range(-(OX // tw) - 1, (W - OX) // tw + 1):
            x = OX + c * tw
            col = '#FFF9EF' if (r + c) % 2 == 0 else '#D3F3E4'
            b += rect(x + 2, ty0 + r * th + 2, tw - 4, th - 4, rx=7, fill=col, stroke=None)
            if (r + c) % 2 == 1 and (r * 7 + c * 3) % 5 == 0:
                # a few tiles with a tiny heart so the wall feels playful
                hx, hy = x + tw / 2, ty0 + r * th + th / 2
                b += path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
                    f(hx), f(hy + 9), f(hx - 14), f(hy), f(hx - 8), f(hy - 11), f(hx), f(hy - 4),
                    f(hx + 8), f(hy - 11), f(hx + 14), f(hy), f(hx), f(hy + 9)), fill=PINK, stroke=None, fill_opacity=0.7)
    # worktop surface, on down under the strip
    top0, top1 = 838 + OY, sy(DEEP_LIP)
    d += lg('top', 0, top0, 0, top1, [(0, '#F3CB93'), (1, '#FAE0B6')])
    b += rect(-10, top0, W + 20, top1 - top0 + 8, fill='url(#top)', stroke=OL, sw=5)
    b += rect(0, top0 + 3, W, 9, fill='#C99560', stroke=None, fill_opacity=0.45)
    grain = [(60, 878, 210), (300, 900, 420), (520, 868, 700), (760, 914, 900), (120, 936, 260),
             (600, 944, 760), (880, 870, 950), (10, 910, 70), (400, 950, 470)]
    for k in range(-1, 2):  # the first drawing's grain, repeated across and down the deeper worktop
        for dy in (0, 96, 192):
            for (x1, y, x2) in grain:
                yy = y + OY + dy + (k % 2) * 20
                if yy < top1 - 12:
                    b += line(x1 + OX + 960 * k, yy, x2 + OX + 960 * k, yy, stroke='#E3B478', sw=3, stroke_opacity=0.7)
    # things on the far ends of the worktop, seen only on wide screens
    b += plant(sx_(-540), sy(-236))
    b += plates(sx_(545), sy(-238))
    cd, cb = counter_front(sy(DEEP_LIP), 'cab', H - sy(DEEP_LIP))
    d += cd
    b += cb
    return svg(W, H, b, d)


def sx_(x):
    """Canvas x to picture x."""
    return x + W / 2


def centre_defs():
    d = lg('wood', 0, 0, 0, 20, [(0, '#D9A375'), (1, '#B27A4E')])
    d += lg('glass', 0, 0, 60, 0, [(0, '#EAF7FF'), (1, '#CBE9FA')])
    d += lg('sky', 0, 300, 0, 570, [(0, '#A9DEFF'), (1, '#E6F6FF')])
    d += rg('sun', 585, 352, 44, [(0, '#FFF3B8'), (1, BUTTER)])
    d += lg('cur', 0, 0, 90, 0, [(0, '#FFA9C4'), (1, PINK)])
    return d


def centre_wall():
    """The middle of the wall as first drawn on the 960 x 1440 sheet: bunting, shelves with jars,
    the window with its curtains."""
    b = swag(-10, 970, 130, 130, 120, 13)
    # shelves with jars (left and right)

    def jar(x, y, w, h, lid, inside, inner_fill):
        s = rect(x, y - h, w, h, rx=14, fill='url(#glass)', stroke=OL, sw=4.5)
        s += rect(x + 6, y - h * 0.62, w - 12, h * 0.62 - 6, rx=10, fill=inside, stroke=None)
        s += inner_fill
        s += rect(x - 4, y - h - 12, w + 8, 18, rx=8, fill=lid, stroke=OL, sw=4.5)
        s += rect(x + 8, y - h + 10, 7, h * 0.5, rx=3.5, fill=WHITE, stroke=None, fill_opacity=0.6)
        return s

    for sx0, mirror in ((40, False), (700, True)):
        b += rect(sx0, 468, 220, 18, rx=6, fill='url(#wood)', stroke=OL, sw=4.5)
        b += poly([(sx0 + 30, 486), (sx0 + 52, 486), (sx0 + 30, 516)], fill='#B27A4E', stroke=OL, sw=4)
        b += poly([(sx0 + 190, 486), (sx0 + 168, 486), (sx0 + 190, 516)], fill='#B27A4E', stroke=OL, sw=4)
    # left shelf: cookie jar, pink jar, small pot
    cookies = ''.join(circle(72 + 16 * k, 446 - (k % 2) * 14, 9, fill='#D39A5E', stroke=OL, sw=3) for k in range(3))
    b += jar(58, 466, 64, 72, PINK, '#FBEBD9', cookies)
    candy = ''.join(circle(150 + 13 * k, 452 - (k % 2) * 9, 6, fill=c, stroke=None) for k, c in enumerate([STRAW, BUTTER, MINT, SKY]))
    b += jar(138, 466, 58, 56, MINT, '#FFF7EC', candy)
    b += rect(208, 430, 34, 36, rx=8, fill=STRAW, stroke=OL, sw=4)  # little tin
    b += rect(204, 424, 42, 12, rx=6, fill=BUTTER, stroke=OL, sw=4)
    # right shelf: rolling pin and jars
    b += jar(718, 466, 58, 60, BUTTER, '#FFFFFF', '')
    sprinkles = ''.join(rect(806 + 11 * (k % 4), 430 + 11 * (k // 4), 6, 3, rx=1.5, fill=c, stroke=None,
                             transform='rotate(%d %d %d)' % (30 * k, 806 + 11 * (k % 4), 430 + 11 * (k // 4)))
                        for k, c in enumerate([PINK, SKY, BUTTER, MINT, STRAW, SKY, PINK, BUTTER]))
    b += jar(796, 466, 64, 74, SKY, '#FFF4E0', sprinkles)
    b += rect(872, 440, 60, 22, rx=11, fill='#E6B98A', stroke=OL, sw=4)
    b += rect(864, 446, 12, 10, rx=5, fill=CHOC, stroke=OL, sw=3)
    b += rect(928, 446, 12, 10, rx=5, fill=CHOC, stroke=OL, sw=3)

    # window
    b += rect(292, 292, 376, 296, rx=26, fill=CREAM, stroke=OL, sw=5)
    b += rect(312, 312, 336, 256, rx=14, fill='url(#sky)', stroke=OL, sw=4)
    for k in range(8):
        a = math.radians(k * 45)
        b += line(585 + 52 * math.cos(a), 352 + 52 * math.sin(a), 585 + 64 * math.cos(a), 352 + 64 * math.sin(a),
                  stroke='#F6B93B', sw=5)
    b += circle(585, 352, 40, fill='url(#sun)', stroke=OL, sw=4)

    def cloud(cx, cy, s):
        return path('M %s %s ' % (f(cx - 40 * s), f(cy + 12 * s)) +
                    'C %s %s %s %s %s %s ' % (f(cx - 58 * s), f(cy + 12 * s), f(cx - 56 * s), f(cy - 14 * s), f(cx - 34 * s), f(cy - 10 * s)) +
                    'C %s %s %s %s %s %s ' % (f(cx - 30 * s), f(cy - 34 * s), f(cx + 4 * s), f(cy - 38 * s), f(cx + 10 * s), f(cy - 18 * s)) +
                    'C %s %s %s %s %s %s ' % (f(cx + 24 * s), f(cy - 32 * s), f(cx + 52 * s), f(cy - 20 * s), f(cx + 44 * s), f(cy - 2 * s)) +
                    'C %s %s %s %s %s %s Z' % (f(cx + 64 * s), f(cy), f(cx + 60 * s), f(cy + 14 * s), f(cx + 40 * s), f(cy + 12 * s)),
                    fill=WHITE, stroke=OL, sw=3.5)
    b += cloud(395, 370, 0.9)
    b += cloud(520, 430, 0.65)
    # hills
    b += path('M 312 520 C 370 470, 430 470, 490 510 C 540 480, 600 470, 648 500 L 648 568 L 312 568 Z',
              fill='#A6E6C9', stroke=OL, sw=3.5)
    b += path('M 312 545 C 380 515, 470 520, 530 548 C 570 530, 620 525, 648 535 L 648 568 L 312 568 Z',
              fill=MINT, stroke=OL, sw=3.5)
    # window bars
    b += rect(472, 312, 16, 256, fill=CREAM, stroke=OL, sw=4)
    b += rect(312, 432, 336, 16, fill=CREAM, stroke=OL, sw=4)
    b += rect(330, 330, 10, 90, rx=5, fill=WHITE, stroke=None, fill_opacity=0.6)
    # sill
    b += rect(272, 578, 416, 26, rx=12, fill='url(#wood)', stroke=OL, sw=5)
    # flower pot on the sill
    pot = ''
    pot += path('M 608 548 L 648 548 L 642 580 L 614 580 Z', fill=STRAW, stroke=OL, sw=4)
    pot += rect(604, 542, 48, 12, rx=6, fill='#F07090', stroke=OL, sw=4)
    pot += path('M 628 542 C 626 528, 630 520, 628 508', stroke='#3E9E73', sw=4)
    for k in range(5):
        a = math.radians(k * 72 - 90)
        pot += circle(628 + 10 * math.cos(a), 502 + 10 * math.sin(a), 8, fill=PINK, stroke=OL, sw=3)
    pot += circle(628, 502, 6, fill=BUTTER, stroke=OL, sw=3)
    pot += el('ellipse', cx=612, cy=530, rx=9, ry=5, fill=MINT, stroke=OL, stroke_width=3,
            transform='rotate(30 612 530)')
    b += g(pot, 'translate(-52 0)')
    # curtains + rod
    b += rect(236, 270, 488, 14, rx=7, fill=CHOC, stroke=OL, sw=4)
    b += circle(236, 277, 12, fill=BUTTER, stroke=OL, sw=4)
    b += circle(724, 277, 12, fill=BUTTER, stroke=OL, sw=4)
    left = 'M 246 284 L 330 284 C 328 350, 310 410, 300 440 C 308 480, 316 530, 322 590 L 248 590 C 254 520, 256 460, 246 284 Z'
    right = 'M 714 284 L 630 284 C 632 350, 650 410, 660 440 C 652 480, 644 530, 638 590 L 712 590 C 706 520, 704 460, 714 284 Z'
    for cp, xs in ((left, (272, 306, 282, 270, 300)), (right, (688, 654, 678, 690, 660))):
        b += path(cp, fill='url(#cur)', stroke=OL, sw=5)
        for k, (dx, dy) in enumerate(zip(xs, (320, 360, 400, 500, 540))):
            b += circle(dx, dy, 6, fill=WHITE, stroke=None, fill_opacity=0.75)
    b += rect(270, 430, 46, 18, rx=9, fill=BUTTER, stroke=OL, sw=4)
    b += rect(644, 430, 46, 18, rx=9, fill=BUTTER, stroke=OL, sw=4)
    return b


def counter():
    d, b = counter_front(0, 'cab', STRIP_H)
    return svg(W, STRIP_H, b, d)


# ---------------------------------------------------------------- bowl
BOWL_W, BOWL_H = 340, 240
RIM = (170, 58, 162, 40)      # outer rim ellipse
OPEN = (170, 60, 146, 30)     # inner opening ellipse


def bowl_back():
    d = lg('inner', 0, 30, 0, 92, [(0, '#9ED2F3'), (0.55, '#C9E9FC'), (1, '#EAF7FF')])
    b = soft_ellipse(170, 214, 150, 14)
    cx, cy, rx, ry = RIM
    b += ellipse(cx, cy, rx, ry, fill='#D9F1FF', stroke=OL, sw=5)
    cx, cy, rx, ry = OPEN
    b += ellipse(cx, cy, rx, ry, fill='url(#inner)', stroke=OL, sw=3.5)
    # light on the far inner wall
    b += path('M 70 44 Q 170 30 270 44', stroke=WHITE, sw=5, stroke_opacity=0.7)
    return svg(BOWL_W, BOWL_H, b, d)


def bowl_front():
    d = rg('body', 110, 90, 240, [(0, '#CDEEFF'), (0.5, SKY), (1, '#62B3E4')])
    d += lg('foot', 0, 188, 0, 216, [(0, '#6BB9E6'), (1, '#4F9FD0')])
    b = ''
    b += rect(112, 184, 116, 30, rx=13, fill='url(#foot)', stroke=OL, sw=5)
    ox, oy, orx, ory = RIM
    ix, iy, irx, iry = OPEN
    body = ('M 8 58 C 8 140, 52 198, 130 200 L 210 200 C 288 198, 332 140, 332 58 '
            'A %s %s 0 0 1 8 58 Z' % (orx, ory))
    b += path(body, fill='url(#body)', stroke=OL, sw=5)
    # polka dots
    for x, y, r in ((46, 122, 9), (100, 136, 9.5), (170, 141, 10), (240, 136, 9.5), (294, 122, 9),
                    (78, 164, 7), (134, 176, 7.5), (206, 176, 7.5), (262, 164, 7)):
        b += circle(x, y, r, fill=WHITE, stroke=None, fill_opacity=0.9)
    # front lip of the rim
    lip = ('M 8 58 A %s %s 0 0 0 332 58 L %s %s A %s %s 0 0 1 %s %s Z'
           % (orx, ory, ix + irx, iy, irx, iry, ix - irx, iy))
    b += path(lip, fill='#D9F1FF', stroke=None)
    b += path('M 8 58 A %s %s 0 0 0 332 58' % (orx, ory), stroke=OL, sw=5)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (ix - irx, iy, irx, iry, ix + irx, iy), stroke=OL, sw=3.5)
    b += path('M 40 86 Q 100 104 150 102', stroke=WHITE, sw=4, stroke_opacity=0.8)
    b += highlight(58, 120, 12, 26, rot=30, op=0.45)
    return svg(BOWL_W, BOWL_H, b, d)


# ---------------------------------------------------------------- bowl contents
# Content pictures are drawn in bowl coordinates and shifted into their own box.
# Bowl (0,0) top-left sits at game (-170, 100) when the bowl centre is at (0, -140).
BOWL_C = (0, -140)


def bowl_to_game(sx, sy):
    return (sx - 170 + BOWL_C[0], BOWL_C[1] + 120 - sy)


def front_arc_lower(x0, x1, drop, cx=170):
    """Path piece along the opening's front edge moved down by `drop`, from x1 back to x0."""
    ix, iy, irx, iry = OPEN
    return 'L %s %s A %s %s 0 0 1 %s %s' % (f(x1), f(ell_y(ix, iy + drop, irx, iry, x1)), irx, iry,
                                           f(x0), f(ell_y(ix, iy + drop, irx, iry, x0)))


def content_svg(w, h, box_x, box_y, body, defs=''):
    return svg(w, h, g(body, 'translate(%s %s)' % (f(-box_x), f(-box_y))), defs)


def flour_in():
    # box: bowl x 24..316, y 18..204 -> centre (170, 111) -> game (0, -131)
    bx, by = 24, 18
    d = rg('fl', 130, 30, 170, [(0, '#FFFDF7'), (0.6, '#FBF1E0'), (1, '#E6D3B4')])
    top = ('M 27 62 C 34 50, 46 44, 62 42 C 72 32, 92 28, 108 30 C 120 20, 146 18, 162 22 '
           'C 182 16, 208 20, 222 30 C 240 30, 258 36, 270 44 C 288 46, 304 54, 313 62 ')
    shape = top + 'L 298 88 A 146 30 0 0 1 42 88 Z'
    b = path(shape, fill='url(#fl)', stroke=OL, sw=4)
    for dd in ('M 96 46 Q 110 39 124 44', 'M 178 38 Q 196 31 212 38', 'M 54 62 Q 66 56 80 59',
               'M 236 54 Q 252 48 266 54', 'M 136 62 Q 150 56 164 61', 'M 200 68 Q 214 63 228 67'):
        b += path(dd, stroke='#D6BF9C', sw=3)
    for x, y in ((86, 54), (150, 40), (196, 54), (120, 64), (250, 66), (64, 70), (176, 76), (288, 62), (226, 42)):
        b += circle(x, y, 2.4, fill='#DCC7A6', stroke=None)
    b += highlight(110, 36, 18, 5, rot=-10, op=0.85)
    return content_svg(292, 186, bx, by, b, d)


def sugar_in():
    # box: bowl x 65..275, y 31..235 -> centre (170, 133) -> game (0, -153)
    bx, by = 65, 31
    d = rg('su', 140, 44, 120, [(0, '#FFFFFF'), (0.6, '#F2F8FF'), (1, '#C9DDF0')])
    def base(t):
        return 84 - 50 * math.sin(math.pi * t) ** 1.1
    n = 11
    dpath = 'M 74 %s ' % f(base(0))
    for i in range(n):
        t0, t1 = i / n, (i + 1) / n
        tm = (t0 + t1) / 2
        xm = 74 + 192 * tm
        x1 = 74 + 192 * t1
        dpath += 'Q %s %s %s %s ' % (f(xm), f(base(tm) - 9), f(x1), f(base(t1)))
    dpath += 'L 266 100 A 146 30 0 0 1 74 100 Z'
    b = path(dpath, fill='url(#su)', stroke=OL, sw=4)
    for x, y, r in ((124, 62, 6.5), (170, 46, 8), (212, 64, 6.5), (148, 76, 5), (194, 80, 5), (102, 78, 4.5),
                    (238, 78, 4.5), (160, 62, 4)):
        b += sparkle(x, y, r, fill=WHITE, stroke='#7FB4D9', sw=1.4)
    for x, y in ((132, 64), (186, 70), (160, 84), (224, 78), (112, 74)):
        b += circle(x, y, 2, fill='#BCD6EA', stroke=None)
    b += highlight(140, 52, 12, 4, rot=-30, op=0.9)
    return content_svg(210, 204, bx, by, b, d)


def small_mound(w, h, fill_id, stops_, grains, outline=OL, bumps=0):
    d = rg(fill_id, w * 0.38, h * 0.3, w * 0.8, stops_)
    x0, x1 = 4, w - 4
    yb = h - 6
    shp = ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Q %s %s %s %s Z' % (
        f(x0), f(yb), f(x0 + w * 0.1), f(h * 0.45), f(w * 0.3), f(4), f(w / 2), f(4),
        f(w * 0.7), f(4), f(x1 - w * 0.1), f(h * 0.45), f(x1), f(yb), f(w / 2), f(h + 1), f(x0), f(yb)))
    b = path(shp, fill='url(#%s)' % fill_id, stroke=outline, sw=3.5)
    b += grains
    b += highlight(w * 0.36, h * 0.3, w * 0.12, h * 0.09, rot=-20, op=0.8)
    return svg(w, h, b, d)


def salt_in():
    gr = ''.join(rect(x, y, 3.5, 3.5, rx=0.8, fill='#C3CCD8', stroke=None, transform='rotate(20 %s %s)' % (x, y))
                 for x, y in ((22, 22), (40, 16), (52, 26), (30, 30), (60, 20), (46, 32)))
    return small_mound(76, 40, 'sa', [(0, '#FFFFFF'), (1, '#DCE4EE')], gr)


def baking_powder_in():
    gr = ''.join(circle(x, y, 2, fill='#E9CF86', stroke=None) for x, y in ((28, 26), (46, 18), (62, 30), (38, 34), (70, 22), (54, 36)))
    return small_mound(92, 44, 'bp', [(0, '#FFFBE6'), (1, '#F5E2A6')], gr)


def milk_in():
    w, h = 180, 50
    d = rg('mk', 70, 18, 110, [(0, '#FFFFFF'), (0.8, '#F6FAFF'), (1, '#DCEBF7')])
    b = path('M 8 26 C 8 12, 46 5, 90 5 C 134 5, 172 12, 172 26 C 172 40, 134 45, 90 45 C 46 45, 8 40, 8 26 Z',
             fill='url(#mk)', stroke=OL, sw=3, stroke_opacity=0.6)
    b += path('M 50 22 Q 90 14 130 22', stroke='#BFD8EC', sw=3)
    b += path('M 66 32 Q 92 27 118 32', stroke='#BFD8EC', sw=3)
    b += highlight(46, 16, 16, 4, rot=-6, op=0.95)
    return svg(w, h, b, d)


def essence_in():
    w, h = 64, 26
    d = rg('es', 24, 9, 40, [(0, '#C08A5E'), (1, '#8A5636')])
    b = path('M 5 14 C 5 6, 20 4, 32 4 C 47 4, 59 7, 59 13 C 59 19, 49 22, 35 22 C 18 22, 5 20, 5 14 Z',
             fill='url(#es)', stroke=OL, sw=3)
    b += highlight(21, 10, 8, 2.5, rot=-8, op=0.65)
    return svg(w, h, b, d)


def butter_piece():
    w, h = 44, 38
    b = ''
    # cube: front face, top face, right face
    b += poly([(6, 14), (30, 14), (30, 34), (6, 34)], fill=BUTTER, stroke=OL, sw=3.5)
    b += poly([(6, 14), (30, 14), (38, 6), (14, 6)], fill='#FFEAA6', stroke=OL, sw=3.5)
    b += poly([(30, 14), (38, 6), (38, 26), (30, 34)], fill='#F2BE3C', stroke=OL, sw=3.5)
    b += rect(9, 17, 4, 10, rx=2, fill=WHITE, stroke=None, fill_opacity=0.6)
    return svg(w, h, b)


# ---------------------------------------------------------------- eggs breaking (130 x 210)
EW, EH = 130, 210
EGG_PATH = 'M 0 -36 C 17 -36, 26 -10, 26 6 C 26 24, 15 35, 0 35 C -15 35, -26 24, -26 6 C -26 -10, -17 -36, 0 -36 Z'


def egg_defs(pref):
    return rg(pref + 'sh', -8, -12, 46, [(0, '#FFFBF2'), (0.6, '#FBE7C8'), (1, '#EBC99C')]) + \
        rg(pref + 'yk', -5, -5, 22, [(0, '#FFE99A'), (0.6, '#FFC23A'), (1, '#F5A623')])


def broken_egg(cx, cy, pref, splash=False):
    b = ''
    if splash:
        for x, y, r in ((-58, -6, 5), (-50, -18, 3.5), (56, -8, 5), (48, -20, 3.5), (0, -26, 3)):
            b += circle(cx + x, cy + y, r, fill=WHITE, stroke=OL, sw=2)
    b += path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx - 46), f(cy + 2), f(cx - 48), f(cy - 14), f(cx - 20), f(cy - 20), f(cx - 2), f(cy - 17),
        f(cx + 18), f(cy - 22), f(cx + 48), f(cy - 12), f(cx + 46), f(cy + 2),
        f(cx + 44), f(cy + 16), f(cx + 14), f(cy + 20), f(cx - 4), f(cy + 18),
        f(cx - 24), f(cy + 20), f(cx - 44), f(cy + 14), f(cx - 46), f(cy + 2)),
        fill='#FFFFFF', stroke=OL, sw=2.5, fill_opacity=0.92, stroke_opacity=0.45)
    b += circle(cx - 2, cy - 2, 16, fill='url(#%syk)' % pref, stroke=OL, sw=3.5)
    b += highlight(cx - 8, cy - 8, 6, 3.5, rot=-35, op=0.85)
    return b


def whole_egg(cx, cy, pref, rot=0):
    b = path(EGG_PATH, fill='url(#%ssh)' % pref, stroke=OL, sw=4.5)
    b += highlight(-10, -16, 5, 10, rot=20, op=0.6)
    return g(b, 'translate(%s %s) rotate(%s)' % (f(cx), f(cy), f(rot)))


CRACK = [(-26, 2), (-16, -6), (-8, 4), (0, -6), (8, 4), (16, -6), (26, 2)]


def egg_half(top, pref):
    """Half shell in egg coordinates (top half or bottom half), split along the crack line."""
    crack = ' '.join('L %s %s' % (f(x), f(y)) for x, y in CRACK[1:])
    if top:
        dd = 'M -26 2 C -26 -10, -17 -36, 0 -36 C 17 -36, 26 -10, 26 2 ' + \
            ' '.join('L %s %s' % (f(x), f(y)) for x, y in reversed(CRACK[:-1])) + ' Z'
    else:
        dd = 'M -26 2 ' + crack + ' C 26 24, 15 35, 0 35 C -15 35, -26 24, -26 2 Z'
    return path(dd, fill='url(#%ssh)' % pref, stroke=OL, sw=4.5)


def egg_frame(k):
    p = 'e%d' % k
    d = egg_defs(p)
    b = ''
    if k == 1:
        b += whole_egg(65, 58, p, rot=-8)
        b += g(path('M -26 2 ' + ' '.join('L %s %s' % (f(x), f(y)) for x, y in CRACK[1:]), stroke=OL, sw=3.5),
               'translate(65 58) rotate(-8)')
        for x1, y1, x2, y2 in ((22, 40, 12, 34), (110, 40, 120, 34), (18, 62, 8, 62), (112, 62, 122, 62)):
            b += line(x1, y1, x2, y2, stroke=OL, sw=3.5)
    elif k == 2:
        # shell opening: the halves part, the yolk shows between them
        b += path('M 50 82 C 48 100, 56 112, 62 118 C 70 110, 76 100, 74 84 Z', fill=WHITE, stroke=OL, sw=3, fill_opacity=0.95)
        b += circle(63, 80, 12, fill='url(#%syk)' % p, stroke=OL, sw=3.5)
        b += g(egg_half(False, p), 'translate(65 82) rotate(-4)')
        b += g(egg_half(True, p), 'translate(62 50) rotate(-18)')
        b += highlight(48, 34, 4, 8, rot=10, op=0.6)
    elif k == 3:
        # yolk falling, halves apart and tipping
        b += g(egg_half(True, p), 'translate(40 50) rotate(-45)')
        b += g(egg_half(False, p), 'translate(91 46) rotate(140)')
        b += path('M 52 96 C 46 120, 54 146, 66 150 C 80 146, 84 122, 76 96 C 72 86, 58 86, 52 96 Z',
                  fill=WHITE, stroke=OL, sw=3, fill_opacity=0.95)
        b += circle(65, 132, 15, fill='url(#%syk)' % p, stroke=OL, sw=3.5)
        b += highlight(59, 126, 5, 3, op=0.85)
        for x1, y1, x2, y2 in ((36, 118, 36, 104), (94, 118, 94, 104)):
            b += line(x1, y1, x2, y2, stroke=OL, sw=3)
    elif k == 4:
        # landed in the bowl, a little splash, no shell any more
        b += broken_egg(65, 180, p, splash=True)
    return svg(EW, EH, b, d)


def egg_in():
    d = egg_defs('ei')
    return svg(EW, EH, broken_egg(65, 180, 'ei'), d)


def build():
    write(F, 'Background', background())
    write(F, 'Counter', counter())
    write(F, 'BowlBack', bowl_back())
    write(F, 'BowlFront', bowl_front())
    write(F, 'FlourIn', flour_in())
    write(F, 'SugarIn', sugar_in())
    write(F, 'SaltIn', salt_in())
    write(F, 'BakingPowderIn', baking_powder_in())
    write(F, 'MilkIn', milk_in())
    write(F, 'EssenceIn', essence_in())
    write(F, 'ButterPiece', butter_piece())
    write(F, 'EggIn', egg_in())
    for k in range(1, 5):
        write(F, 'EggBreak%d' % k, egg_frame(k))


if __name__ == '__main__':
    build()
