"""Pieces shared by the mixing, pouring and baking pictures: the wide kitchen, cake moulds, bars."""
import math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'ingredients'))
from ingcommon import *  # noqa: E402,F401

BG_W, BG_H = 1760, 1520
# Every station stands on the same worktop: back edge, front lip, and the tiles' top trim (canvas y).
WORKTOP_BACK, LIP, TILE_TOP = -60, -440, 170
STRIP_H = BG_H // 2 + LIP  # lip top down to the picture's bottom edge


def sx(x):
    """Canvas x (origin at the screen centre) to background picture x."""
    return x + BG_W / 2


def sy(y):
    """Canvas y (up) to background picture y (down)."""
    return BG_H / 2 - y


def rg_box(id, cx, cy, r, st):
    """Radial gradient in the filled shape's own box (0..1), for one gradient shared by many shapes."""
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>\n' % (id, f(cx), f(cy), f(r), stops(st)))


def heart(cx, cy, s, fill=PINK, stroke=None, sw=3, **a):
    return path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx), f(cy + 9 * s), f(cx - 14 * s), f(cy), f(cx - 8 * s), f(cy - 11 * s), f(cx), f(cy - 4 * s),
        f(cx + 8 * s), f(cy - 11 * s), f(cx + 14 * s), f(cy), f(cx), f(cy + 9 * s)), fill=fill, stroke=stroke, sw=sw, **a)


# ---------------------------------------------------------------- wall
def dots_path(pts, r):
    """Many small circles as one path (keeps big pictures small)."""
    return ''.join('M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 ' % (f(x - r), f(y), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))
                   for x, y in pts)


def wallpaper(top_tint='#FFE6D8'):
    d = lg('wall', 0, 0, 0, sy(TILE_TOP), [(0, top_tint), (1, CREAM)])
    h = sy(TILE_TOP) + 2
    b = rect(0, 0, BG_W, h, fill='url(#wall)', stroke=None)
    b += path(''.join('M %d 0 h 40 v %s h -40 Z ' % (x + 20, f(h)) for x in range(0, BG_W, 80)), fill=WHITE,
              stroke=None, fill_opacity=0.35)
    pts = [(x, y) for i, x in enumerate(range(40, BG_W, 80)) for y in range(40 + (i % 2) * 50, int(h) - 20, 100)]
    b += path(dots_path(pts, 5), fill=PINK, stroke=None, fill_opacity=0.3)
    return d, b


def bunting(y_pin=470, sag=90):
    """Three swags pinned at canvas x -880, -300, 300, 880: the middle one spans the stage."""
    b = ''
    cols = [PINK, BUTTER, MINT, SKY, STRAW]
    k = 0
    for x0, x1 in ((-880, -300), (-300, 300), (300, 880)):
        X0, X1, Y = sx(x0), sx(x1), sy(y_pin)
        mid = (X0 + X1) / 2
        b += path('M %s %s Q %s %s %s %s' % (f(X0), f(Y), f(mid), f(Y + 2 * sag), f(X1), f(Y)), stroke=OL, sw=4)
        n = 9
        for i in range(n):
            t = (i + 0.5) / n
            x = (1 - t) ** 2 * X0 + 2 * (1 - t) * t * mid + t * t * X1
            y = (1 - t) ** 2 * Y + 2 * (1 - t) * t * (Y + 2 * sag) + t * t * Y
            slope = 2 * (1 - t) * (2 * sag) + 2 * t * (-2 * sag)
            ang = math.atan2(slope, X1 - X0) * 0.7
            pts = []
            for px, py in ((-22, 0), (22, 0), (0, 44)):
                pts.append((x + px * math.cos(ang) - py * math.sin(ang), y - 2 + px * math.sin(ang) + py * math.cos(ang)))
            b += poly(pts, fill=cols[k % 5], stroke=OL, sw=4)
            k += 1
        for X in (X0, X1):
            b += circle(X, Y, 9, fill=BUTTER, stroke=OL, sw=4)
    return b


def wall_cupboards(y_top=720, y_bot=230):
    """Mint cupboards hung at both far sides, only seen on wide screens."""
    d = lg('cupb', 0, sy(y_top), 0, sy(y_bot), [(0, '#A8EACF'), (1, '#86D9B7')])
    b = ''
    for side in (-1, 1):
        x0 = 560 if side > 0 else -880
        x1 = 880 if side > 0 else -560
        X0, X1 = sx(x0) - 10 * (side < 0), sx(x1) + 10 * (side > 0)
        b += rect(X0, sy(y_top), X1 - X0, sy(y_bot) - sy(y_top), fill='url(#cupb)', stroke=OL, sw=5)
        n = 2
        inner0 = sx(x0 if side > 0 else x0) + (16 if side > 0 else 26)
        w = (abs(x1 - x0) - 40) / n
        for i in range(n):
            dx = inner0 + i * (w + 8)
            b += rect(dx, sy(y_top) + 18, w - 8, sy(y_bot) - sy(y_top) - 36, rx=18, fill='#9BE3C5', stroke=OL, sw=4.5)
            b += rect(dx + 18, sy(y_top) + 40, w - 44, sy(y_bot) - sy(y_top) - 80, rx=12, fill='#A8EACF', stroke='#5FB894', sw=4)
            kx = dx + (w - 8) - 26 if i == 0 else dx + 18
            b += circle(kx, sy(y_bot) - 60, 10, fill=BUTTER, stroke=OL, sw=4)
        b += rect(X0 - 8, sy(y_bot) - 4, X1 - X0 + 16, 18, rx=8, fill='#5DBF98', stroke=OL, sw=4.5)
    return d, b


def shelf(x0, x1, y, things=''):
    """A wooden shelf (canvas x0..x1 at height y) with brackets; `things` stand on it."""
    d = lg('wood', 0, 0, 0, 20, [(0, '#D9A375'), (1, '#B27A4E')])
    X0, X1, Y = sx(x0), sx(x1), sy(y)
    b = things
    b += rect(X0, Y, X1 - X0, 18, rx=6, fill='url(#wood)', stroke=OL, sw=4.5)
    for X in (X0 + 30, X1 - 30):
        s = 1 if X < (X0 + X1) / 2 else -1
        b += poly([(X, Y + 18), (X + 22 * s, Y + 18), (X, Y + 48)], fill='#B27A4E', stroke=OL, sw=4)
    return d, b


def jar(x, y, w, h, lid, inside, extra=''):
    """Glass jar standing with its bottom at picture (x .. x+w, y)."""
    s = rect(x, y - h, w, h, rx=14, fill='#E3F3FD', stroke=OL, sw=4.5)
    s += rect(x + 6, y - h * 0.62, w - 12, h * 0.62 - 6, rx=10, fill=inside, stroke=None)
    s += extra
    s += rect(x - 4, y - h - 12, w + 8, 18, rx=8, fill=lid, stroke=OL, sw=4.5)
    s += rect(x + 8, y - h + 10, 7, h * 0.5, rx=3.5, fill=WHITE, stroke=None, fill_opacity=0.6)
    return s


def window(cx, y_top, w, h):
    """Kitchen window with sky, sun, hills, bars, sill and curtains; canvas centre x, top y."""
    X, Y = sx(cx) - w / 2, sy(y_top)
    d = lg('sky', 0, Y, 0, Y + h, [(0, '#A9DEFF'), (1, '#E6F6FF')])
    d += lg('cur', 0, 0, 90, 0, [(0, '#FFA9C4'), (1, PINK)])
    b = rect(X, Y, w, h, rx=26, fill=CREAM, stroke=OL, sw=5)
    ix, iy, iw, ih = X + 20, Y + 20, w - 40, h - 40
    b += rect(ix, iy, iw, ih, rx=14, fill='url(#sky)', stroke=OL, sw=4)
    sunx, suny = ix + iw * 0.76, iy + ih * 0.25
    for k in range(8):
        a = math.radians(k * 45)
        b += line(sunx + 44 * math.cos(a), suny + 44 * math.sin(a), sunx + 54 * math.cos(a), suny + 54 * math.sin(a),
                  stroke='#F6B93B', sw=5)
    b += circle(sunx, suny, 33, fill=BUTTER, stroke=OL, sw=4)
    b += path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s L %s %s L %s %s Z' % (
        f(ix), f(iy + ih * 0.8), f(ix + iw * 0.2), f(iy + ih * 0.6), f(ix + iw * 0.35), f(iy + ih * 0.62),
        f(ix + iw * 0.5), f(iy + ih * 0.75), f(ix + iw * 0.65), f(iy + ih * 0.6), f(ix + iw * 0.85), f(iy + ih * 0.6),
        f(ix + iw), f(iy + ih * 0.7), f(ix + iw), f(iy + ih), f(ix), f(iy + ih)), fill=MINT, stroke=OL, sw=3.5)
    b += rect(ix + iw / 2 - 8, iy, 16, ih, fill=CREAM, stroke=OL, sw=4)
    b += rect(ix, iy + ih / 2 - 8, iw, 16, fill=CREAM, stroke=OL, sw=4)
    b += rect(ix + 16, iy + 16, 10, ih * 0.35, rx=5, fill=WHITE, stroke=None, fill_opacity=0.6)
    b += rect(X - 20, Y + h - 10, w + 40, 24, rx=12, fill='#C98D5C', stroke=OL, sw=5)
    # curtains on a rod
    b += rect(X - 50, Y - 26, w + 100, 14, rx=7, fill=CHOC, stroke=OL, sw=4)
    for cxr in (X - 50, X + w + 50):
        b += circle(cxr, Y - 19, 12, fill=BUTTER, stroke=OL, sw=4)
    for side in (-1, 1):
        e = X - 40 if side < 0 else X + w + 40
        i0 = e + 90 * (1 if side < 0 else -1)
        mid = e + 56 * (1 if side < 0 else -1)
        cp = 'M %s %s L %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s L %s %s Z' % (
            f(e), f(Y - 12), f(i0), f(Y - 12), f(i0), f(Y + h * 0.3), f(mid), f(Y + h * 0.5), f(mid + 4 * side), f(Y + h * 0.55),
            f(mid), f(Y + h * 0.7), f(i0 - 4 * side), f(Y + h * 0.9), f(i0 - 6 * side), f(Y + h + 12), f(e), f(Y + h + 12))
        b += path(cp, fill='url(#cur)', stroke=OL, sw=5)
        for k in range(4):
            b += circle(e + (26 + 18 * (k % 2)) * (1 if side < 0 else -1), Y + 30 + k * h / 4, 6, fill=WHITE, stroke=None,
                        fill_opacity=0.75)
        b += rect(mid - 26 + 6 * side, Y + h * 0.52, 52, 18, rx=9, fill=BUTTER, stroke=OL, sw=4)
    return d, b


def tiles(y_top=TILE_TOP, y_bot=WORKTOP_BACK, colour='#D3F3E4'):
    Y0, Y1 = sy(y_top), sy(y_bot)
    b = rect(0, Y0, BG_W, Y1 - Y0, fill='#EAD9C3', stroke=None)
    tw = 60
    th = (Y1 - Y0 - 16) / max(1, round((Y1 - Y0 - 16) / 54))
    rows = int(round((Y1 - Y0 - 16) / th))
    groups = {0: '', 1: ''}
    hearts = ''
    for r in range(rows):
        for c in range(BG_W // tw + 1):
            groups[(r + c) % 2] += '<rect x="%s" y="%s" width="%s" height="%s"/>' % (
                f(c * tw + 2), f(Y0 + 16 + r * th + 2), f(tw - 4), f(th - 4))
            if (r + c) % 2 == 1 and (r * 7 + c * 3) % 7 == 0:
                hearts += heart(c * tw + tw / 2, Y0 + 16 + r * th + th / 2, 0.9, fill=PINK, fill_opacity=0.7)
    for k, col in ((0, '#FFF9EF'), (1, colour)):
        b += '<g fill="%s">%s</g>\n' % (col, groups[k].replace('/>', ' rx="7"/>'))
    b += hearts
    b += rect(-10, Y0, BG_W + 20, 16, fill=PINK, stroke=OL, sw=4)
    return b


def worktop(y_back=WORKTOP_BACK, y_front=LIP, top=('#F3CB93', '#FAE0B6')):
    Y0, Y1 = sy(y_back), sy(y_front)
    d = lg('top', 0, Y0, 0, Y1, [(0, top[0]), (1, top[1])])
    b = rect(-10, Y0 - 2, BG_W + 20, Y1 - Y0 + 6, fill='url(#top)', stroke=OL, sw=5)
    b += rect(0, Y0 + 1, BG_W, 9, fill='#C99560', stroke=None, fill_opacity=0.45)
    k = 0
    y = Y0 + 36
    grain = ''
    while y < Y1 - 16:
        for x in range(-40 + (k % 3) * 70, BG_W, 380):
            grain += 'M %s %s h %s ' % (f(x), f(y), f(120 + (k * 37) % 90))
        y += 44
        k += 1
    b += path(grain, stroke='#E3B478', sw=3, stroke_opacity=0.7)
    return d, b


def cabinets(y0, h, idp='cab'):
    """Worktop lip and mint cabinet fronts with the lip's top edge at picture y0, `h` tall."""
    d = lg(idp + 'Lip', 0, y0, 0, y0 + 32, [(0, '#F7CF93'), (1, '#DDA061')])
    d += lg(idp + 'Body', 0, y0 + 30, 0, y0 + h, [(0, '#8EDDBD'), (1, '#6CC7A3')])
    d += lg(idp + 'Door', 0, y0 + 130, 0, y0 + 430, [(0, '#A8EACF'), (1, '#8ADBB9')])
    b = rect(-10, y0 + 28, BG_W + 20, h, fill='url(#%sBody)' % idp, stroke=OL, sw=5)
    n = BG_W // 240 + 1
    off = (BG_W / 2) % 240 - 120  # a door pair meets at the screen centre
    for i in range(-1, n):
        x = off + i * 240
        b += rect(x + 14, y0 + 44, 212, 74, rx=16, fill='url(#%sDoor)' % idp, stroke=OL, sw=4.5)
        b += rect(x + 90, y0 + 74, 60, 16, rx=8, fill=BUTTER, stroke=OL, sw=4)
        b += rect(x + 98, y0 + 77, 22, 5, rx=2.5, fill=WHITE, stroke=None, fill_opacity=0.6)
        b += rect(x + 14, y0 + 132, 212, 340, rx=20, fill='url(#%sDoor)' % idp, stroke=OL, sw=4.5)
        b += rect(x + 38, y0 + 156, 164, 292, rx=14, fill='#9BE3C5', stroke='#5FB894', sw=4)
        kx = x + 196 if i % 2 == 0 else x + 44
        b += circle(kx, y0 + 190, 11, fill=BUTTER, stroke=OL, sw=4)
        b += circle(kx - 3, y0 + 187, 3.5, fill=WHITE, stroke=None, fill_opacity=0.7)
    b += rect(-10, y0 + 2.5, BG_W + 20, 30, rx=12, fill='url(#%sLip)' % idp, stroke=OL, sw=5)
    b += rect(0, y0 + 7, BG_W, 5, rx=2.5, fill='#FFE9C4', stroke=None, fill_opacity=0.8)
    return d, b


def kitchen(decor_defs='', decor=''):
    """The whole 1760 x 1520 kitchen: wallpaper, bunting, side cupboards, the scene's own wall
    decoration, tiles, worktop and cabinets."""
    d, b = wallpaper()
    cd, cb = wall_cupboards()
    d += cd + decor_defs
    b += cb + decor + bunting()
    b += tiles()
    wd, wb = worktop()
    d += wd
    b += wb
    kd, kb = cabinets(sy(LIP), STRIP_H)
    return svg(BG_W, BG_H, b + kb, d + kd)


def counter_strip():
    kd, kb = cabinets(0, STRIP_H)
    return svg(BG_W, STRIP_H + 2, kb, kd)


COUNTER_POS = (0, LIP - (STRIP_H + 2) / 2)


# ---------------------------------------------------------------- cake moulds (200 x 170)
MOULD_W, MOULD_H = 200, 170
M_RIM = (100, 62, 88, 28)     # rim ellipse in the mould picture (cx, cy, rx, ry), y down
M_INNER = (100, 63, 80, 22)   # the opening inside the rolled rim
M_BASE_Y, M_BASE_RX = 150, 72
BATTER_RX, BATTER_RY = 74, 19
BATTER_FULL_Y = 15            # the batter's resting height (local y, up) when the mould is full
MOULD_COLOURS = [  # body, light, dark, inner
    (PINK, '#FFC2D4', '#E86F95', '#F9A9C1'),
    (MINT, '#B5EBD5', '#4FB58E', '#A6E3CA'),
    (SKY, '#C7EAFF', '#5AAEDD', '#B3DFFA'),
]


def mould_local(y_svg):
    """Mould picture y (down) to local y (up) from the picture centre."""
    return MOULD_H / 2 - y_svg


def mould_side_x(y):
    """Half width of the mould body at picture y (between the rim and the base)."""
    cx, cy, rx, ry = M_RIM
    t = max(0.0, min(1.0, (y - cy) / (M_BASE_Y - cy)))
    return rx + (M_BASE_RX - rx) * t


def mould_body_path():
    cx, cy, rx, ry = M_RIM
    # fluted sides: gentle waves on the outline, base arc at the bottom
    return ('M %s %s C %s %s %s %s %s %s Q %s %s %s %s L %s %s Q %s %s %s %s C %s %s %s %s %s %s Z'
            % (f(cx - rx), f(cy), f(cx - rx + 2), f(cy + 40), f(cx - M_BASE_RX - 2), f(M_BASE_Y - 30), f(cx - M_BASE_RX), f(M_BASE_Y - 8),
               f(cx - M_BASE_RX), f(M_BASE_Y + 2), f(cx - M_BASE_RX + 16), f(M_BASE_Y + 4),
               f(cx + M_BASE_RX - 16), f(M_BASE_Y + 4), f(cx + M_BASE_RX), f(M_BASE_Y + 2), f(cx + M_BASE_RX), f(M_BASE_Y - 8),
               f(cx + M_BASE_RX + 2), f(M_BASE_Y - 30), f(cx + rx - 2), f(cy + 40), f(cx + rx), f(cy))).replace(
        ' Z', ' A %s %s 0 0 1 %s %s Z' % (f(rx), f(ry), f(cx - rx), f(cy)))


def mould_defs(k, p='m'):
    body, light, dark, inner = MOULD_COLOURS[k]
    d = lg(p + 'Body', 12, 0, 188, 0, [(0, light), (0.45, body), (1, dark)])
    d += lg(p + 'In', 0, 40, 0, 84, [(0, dark), (1, inner)])
    return d


def mould_back(k, p='m', shadow=True):
    cx, cy, rx, ry = M_RIM
    ix, iy, irx, iry = M_INNER
    b = soft_ellipse(cx, M_BASE_Y + 6, 92, 12) if shadow else ''
    b += ellipse(cx, cy, rx, ry, fill=MOULD_COLOURS[k][1], stroke=OL, sw=5)
    b += ellipse(ix, iy, irx, iry, fill='url(#%sIn)' % p, stroke=OL, sw=3.5)
    # flutes seen on the far inner wall
    for i in range(-3, 4):
        x = ix + i * 21
        b += line(x, ell_y(ix, iy, irx, iry, x, lower=False) + 3, x, iy + 2, stroke=MOULD_COLOURS[k][2], sw=2.5,
                  stroke_opacity=0.5)
    return b


def mould_front(k, p='m'):
    cx, cy, rx, ry = M_RIM
    ix, iy, irx, iry = M_INNER
    b = path(mould_body_path(), fill='url(#%sBody)' % p, stroke=OL, sw=5)
    # flutes on the outside
    for i in range(-3, 4):
        x0 = cx + i * 23
        x1 = cx + i * 19
        b += path('M %s %s L %s %s' % (f(x0), f(ell_y(cx, cy, rx, ry, x0) + 6), f(x1), f(M_BASE_Y - 4)),
                  stroke=MOULD_COLOURS[k][2], sw=3, stroke_opacity=0.55)
    # the rolled front rim
    lip = ('M %s %s A %s %s 0 0 0 %s %s L %s %s A %s %s 0 0 1 %s %s Z'
           % (f(cx - rx), f(cy), rx, ry, f(cx + rx), f(cy), f(ix + irx), f(iy), irx, iry, f(ix - irx), f(iy)))
    b += path(lip, fill=MOULD_COLOURS[k][1], stroke=None)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(cx - rx), f(cy), rx, ry, f(cx + rx), f(cy)), stroke=OL, sw=5)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(ix - irx), f(iy), irx, iry, f(ix + irx), f(iy)), stroke=OL, sw=3.5)
    b += highlight(cx - 58, cy + 40, 7, 22, rot=12, op=0.5)
    b += heart(cx, cy + 52, 1.25, fill=WHITE, fill_opacity=0.85)
    return b


def batter_defs(p='bt', raw=True):
    if raw:
        return rg(p, 80, 6, 110, [(0, '#FFF6D2'), (0.55, '#FCE3A0'), (1, '#EFC46E')])
    return rg(p, 80, 6, 110, [(0, '#F7C77A'), (0.6, '#E2A253'), (1, '#C47E38')])


def batter_surface(cx, cy, p='bt'):
    """The batter's top: a creamy ellipse with a glossy swirl, centred at (cx, cy)."""
    b = ellipse(cx, cy, BATTER_RX, BATTER_RY, fill='url(#%s)' % p, stroke=OL, sw=3)
    b += path('M %s %s Q %s %s %s %s' % (f(cx - 40), f(cy + 2), f(cx - 8), f(cy - 9), f(cx + 30), f(cy - 2)),
              stroke='#F5D28A', sw=3.5)
    b += highlight(cx - 34, cy - 5, 14, 3.5, rot=-6, op=0.85)
    return b


def baked_dome(cx, rim_y, p='bk'):
    """Golden cake risen above the rim: a dome from the rim up about 48 units."""
    rx = M_RIM[2] - 4
    top = rim_y - 50
    d = ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z'
         % (f(cx - rx), f(rim_y + 4), f(cx - rx + 2), f(top + 12), f(cx - 40), f(top), f(cx), f(top),
            f(cx + 40), f(top), f(cx + rx - 2), f(top + 12), f(cx + rx), f(rim_y + 4)))
    b = path(d, fill='url(#%s)' % p, stroke=OL, sw=5)
    # a soft crack across the top and a few crumbs of colour
    b += path('M %s %s C %s %s %s %s %s %s' % (f(cx - 46), f(top + 22), f(cx - 20), f(top + 14), f(cx + 8), f(top + 26),
                                                f(cx + 44), f(top + 18)), stroke='#A8682C', sw=3.5)
    b += highlight(cx - 36, top + 14, 16, 6, rot=-14, op=0.55)
    return b


def mould_svg(k, layer, p='m'):
    d = mould_defs(k, p)
    if layer == 'back':
        return svg(MOULD_W, MOULD_H, mould_back(k, p), d)
    if layer == 'front':
        return svg(MOULD_W, MOULD_H, mould_front(k, p), d)
    raise ValueError(layer)


def filled_mould_svg(k, baked):
    """The mould full of batter (raw) or with the risen cake (baked), no shadow; one box for both."""
    cx, cy, rx, ry = M_RIM
    d = mould_defs(k) + batter_defs('bt', raw=True) + batter_defs('bk', raw=False)
    b = mould_back(k, shadow=False)
    surf_y = MOULD_H / 2 - BATTER_FULL_Y
    if baked:
        b += mould_front(k)
        b += baked_dome(cx, cy)
    else:
        b += batter_surface(cx, surf_y)
        b += mould_front(k)
    return svg(MOULD_W, MOULD_H, b, d)


def batter_in_mould_svg():
    w, h = 2 * BATTER_RX + 8, 2 * BATTER_RY + 8
    return svg(w, h, batter_surface(w / 2, h / 2), batter_defs())


# ---------------------------------------------------------------- progress bars
def bar_pictures(inner_w, inner_h, fill_a, fill_b, stripe, icon=''):
    """Trough (back), filler and frame of a bar whose filler slides inside a rect mask the size of
    the inner window. The frame's window has rounded ends, so it hides the mask's square corners."""
    pad = 14
    W, H = inner_w + 2 * pad, inner_h + 2 * pad
    r_out, r_in = H / 2, inner_h / 2
    back = rect(pad - 2, pad - 2, inner_w + 4, inner_h + 4, rx=r_in + 2, fill='#C9A27E', stroke=None)
    back += rect(pad, pad + inner_h * 0.55, inner_w, inner_h * 0.45, rx=inner_h * 0.22, fill='#B88E68', stroke=None)
    back_svg = svg(W, H, back)
    fd = lg('fl', 0, 0, 0, inner_h, [(0, fill_a), (1, fill_b)])
    fb = rect(0, 0, inner_w, inner_h, rx=r_in, fill='url(#fl)', stroke=None)
    for x in range(-inner_h, inner_w, 34):
        fb += poly([(x, inner_h), (x + 14, inner_h), (x + 14 + inner_h, 0), (x + inner_h, 0)], fill=stripe,
                   stroke=None, fill_opacity=0.45)
    fb += rect(inner_h / 2, 4, inner_w - inner_h, inner_h * 0.22, rx=inner_h * 0.11, fill=WHITE, stroke=None,
               fill_opacity=0.55)
    filler_svg = svg(inner_w, inner_h, fb, fd)
    ring = ('M %s 0 L %s 0 A %s %s 0 0 1 %s %s L %s %s A %s %s 0 0 1 %s 0 Z '
            'M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s A %s %s 0 0 1 %s %s Z'
            % (f(r_out), f(W - r_out), f(r_out), f(r_out), f(W - r_out), f(H), f(r_out), f(H), f(r_out), f(r_out), f(r_out),
               f(pad + r_in), f(pad), f(W - pad - r_in), f(pad), f(r_in), f(r_in), f(W - pad - r_in), f(pad + inner_h),
               f(pad + r_in), f(pad + inner_h), f(r_in), f(r_in), f(pad + r_in), f(pad)))
    frd = lg('fr', 0, 0, 0, H, [(0, '#FFFFFF'), (1, CREAM)])
    fr = path(ring, fill='url(#fr)', stroke=OL, sw=4.5, fill_rule='evenodd')
    fr += path('M %s %s L %s %s' % (f(r_out), f(5), f(W - r_out), f(5)), stroke=WHITE, sw=3, stroke_opacity=0.8)
    fr += icon
    frame_svg = svg(W, H, fr, frd)
    return back_svg, filler_svg, frame_svg, (W, H)


# ---------------------------------------------------------------- art.json
def size_of(folder, name):
    import re
    s = open(os.path.join(ROOT, folder, name + '.svg')).read(300)
    return [int(re.search(r'width="(\d+)"', s).group(1)), int(re.search(r'height="(\d+)"', s).group(1))]


def entry(folder, name, pos, note, **extra):
    e = {'size': size_of(folder, name), 'pos': [round(pos[0], 1), round(pos[1], 1)]}
    e.update(extra)
    e['note'] = note
    return e


def dump(folder, m):
    import json
    lines = ['  %s: %s' % (json.dumps(k), json.dumps(v, ensure_ascii=False)) for k, v in m.items()]
    with open(os.path.join(ROOT, folder, 'art.json'), 'w') as fh:
        fh.write('{\n' + ',\n'.join(lines) + '\n}\n')


def rot(p, deg):
    a = math.radians(deg)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))


def pt(p):
    return '(%g, %g)' % (round(p[0], 1), round(p[1], 1))
