"""The baked cake on its board, and the creams that cover it (one box, one place)."""
import math, random
from deco import *
from stage import CAKE_BOX, CAKE_POS, CAKE_RX, CAKE_TOP_Y, CAKE_BOT_Y, CAKE_RY, BOARD, sy

W, H = CAKE_BOX
CX = W / 2
TOPY = sy(CAKE_BOX, CAKE_POS, CAKE_TOP_Y)        # 60
BOTY = sy(CAKE_BOX, CAKE_POS, CAKE_BOT_Y)        # 316
RX, RY = CAKE_RX, CAKE_RY
BCY = sy(CAKE_BOX, CAKE_POS, BOARD[1])
BRX, BRY = BOARD[2], BOARD[3]


def front_y(x, cy, rx=RX, ry=RY):
    """y of the front (lower) half of an ellipse rim."""
    u = (x - CX) / rx
    return cy + ry * math.sqrt(max(0.0, 1 - u * u))


def body_d(rx, ytop, ybot, ry=RY):
    return ('M %s %s A %s %s 0 0 0 %s %s L %s %s A %s %s 0 0 1 %s %s Z' % (
        f(CX - rx), f(ytop), f(rx), f(ry), f(CX + rx), f(ytop), f(CX + rx), f(ybot), f(rx), f(ry), f(CX - rx), f(ybot)))


def band_d(rx, y1, y2, ry=RY):
    return body_d(rx, y1, y2, ry)


def polyline_smooth(pts):
    d = 'M %s %s ' % (f(pts[0][0]), f(pts[0][1]))
    for k in range(1, len(pts) - 1):
        mx, my = (pts[k][0] + pts[k + 1][0]) / 2, (pts[k][1] + pts[k + 1][1]) / 2
        d += 'Q %s %s %s %s ' % (f(pts[k][0]), f(pts[k][1]), f(mx), f(my))
    d += 'L %s %s' % (f(pts[-1][0]), f(pts[-1][1]))
    return d


# ---------------------------------------------------------------- the bare cake
def board():
    d = lg('brd', CX - BRX, 0, CX + BRX, 0, [(0, '#E9E2F2'), (0.3, '#FFFFFF'), (0.7, '#FFFFFF'), (1, '#DCD3EA')])
    # soft shadow on the table, board edge (9 thick), its top, a lacy doily rim
    out = soft_ellipse(CX, BCY + 46, BRX + 12, 19)
    out += path(body_d(BRX, BCY, BCY + 9, BRY), fill='#D8CCE6', stroke=OL, sw=4.5)
    out += ellipse(CX, BCY, BRX, BRY, fill='url(#brd)', stroke=OL, sw=4.5)
    # doily scallops along the front edge of the board
    for k in range(15):
        x = CX - BRX + 22 + k * (2 * BRX - 44) / 14
        y = front_y(x, BCY, BRX, BRY) - 9
        out += circle(x, y, 3.2, fill='#E7DDF2', stroke=None)
    return out, d


def sponge_dots(seed, y1, y2, n):
    rnd = random.Random(seed)
    out = ''
    for _ in range(n):
        x = rnd.uniform(CX - RX + 14, CX + RX - 14)
        y = rnd.uniform(front_y(x, y1) + 6, front_y(x, y2) - 6)
        r = rnd.uniform(1.8, 3.4)
        out += ellipse(x, y, r * 1.3, r, fill='#D48E45', stroke=None, fill_opacity=0.45)
    return out


def cake():
    bd, d = board()
    d += lg('sp', CX - RX, 0, CX + RX, 0, [(0, '#E2A255'), (0.18, '#F6CB80'), (0.55, '#FBD891'), (0.85, '#F2BD6E'), (1, '#DB984C')])
    d += rg('crust', CX - 40, TOPY - 12, RX, [(0, '#F5C172'), (0.7, '#E6A253'), (1, '#D38B42')])
    d += lg('jam', CX - RX, 0, CX + RX, 0, [(0, '#C9345A'), (0.5, STRAW), (1, '#C9345A')])
    b = bd
    b += path(body_d(RX, TOPY, BOTY), fill='url(#sp)', stroke=OL, sw=5)
    mid = (TOPY + BOTY) / 2 + 6
    b += sponge_dots(4, TOPY + 8, mid - 14, 16)
    b += sponge_dots(5, mid + 14, BOTY, 18)
    # filling: cream, then jam, between the two layers
    b += path(band_d(RX - 1, mid - 14, mid - 2), fill='#FFF4E0', stroke=None)
    b += path(band_d(RX - 1, mid - 2, mid + 10), fill='url(#jam)', stroke=None)
    for x1, x2 in ((CX - RX + 2, CX + RX - 2),):
        b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(x1), f(mid - 14), f(RX), f(RY), f(x2), f(mid - 14)), stroke='#C98A49', sw=3)
        b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(x1), f(mid + 10), f(RX), f(RY), f(x2), f(mid + 10)), stroke='#A5304F', sw=3)
    # jam drops peeking out
    for x in (CX - 120, CX - 20, CX + 90):
        y = front_y(x, mid + 10)
        b += ellipse(x, y + 2, 9, 6, fill=STRAW, stroke='#A5304F', sw=2.5)
    # baked top, a little domed, golden
    b += ellipse(CX, TOPY, RX, RY, fill='url(#crust)', stroke=OL, sw=5)
    b += ellipse(CX - 30, TOPY - 6, RX * 0.62, RY * 0.5, fill='#F8D08A', stroke=None, fill_opacity=0.6)
    for k, (x, y) in enumerate(((CX - 90, TOPY - 8), (CX + 40, TOPY + 10), (CX + 110, TOPY - 12), (CX - 20, TOPY - 18))):
        b += path('M %s %s q 8 -4 16 0' % (f(x), f(y)), stroke='#C98A49', sw=2.5)
    b += highlight(CX - RX + 40, TOPY + 80, 10, 34, rot=4, op=0.45)
    return Art(W, H, b, d)


# ---------------------------------------------------------------- creams
CREAMS = [
    # name, main, light, dark, rim, drip, extra
    ('vanilla', '#FFF1D6', '#FFFDF6', '#F0D6A8', '#FFFBF0', '#FFE7B8', None),
    ('strawberry', '#FF9DBB', '#FFD0DE', '#EE6F96', '#FFF4F7', STRAW, 'dots'),
    ('chocolate', '#8E5A3A', '#B27A52', '#6A4028', '#A06A45', '#5E3722', 'gloss'),
    ('mint', '#9FE3C5', '#D5F6E7', '#67C8A1', '#F2FFF9', '#FFFFFF', 'chips'),
    ('blueberry', '#A9B4FF', '#D8DDFF', '#7C87E8', '#F1F2FF', '#6E60C8', 'berries'),
    ('rainbow', '#FFFBF5', '#FFFFFF', '#E8DCCB', '#FFFFFF', None, 'rainbow'),
    ('lemon', '#FFE27A', '#FFF4C2', '#F2BE3A', '#FFFBEA', '#FFFFFF', None),
    ('unicorn', '#FFD6E6', '#FFF0F6', '#EFA9C5', '#FFFFFF', '#FFFFFF', 'bands'),
]
RAIN = [STRAW, '#FF9F43', BUTTER, MINT, SKY, '#B08CFF', PINK]

CR_RX, CR_TOP, CR_BOT = RX + 5, TOPY - 3, BOTY + 2


def drip_edge(seed, base_off, drips, step=22):
    """Points of the lower edge of the top drips, left to right, on the cake's front."""
    pts = [(CX - CR_RX - 1, CR_TOP + base_off * 0.4)]
    last = CX - CR_RX
    for xc, w, L in drips:
        xl, xr = xc - w / 2, xc + w / 2
        yb = lambda x: front_y(x, CR_TOP, CR_RX) + base_off
        # plain edge up to the drip
        x = last + 16
        while x < xl - 14:
            pts.append((x, yb(x)))
            x += step
        pts += [(xl - 5, yb(xl - 5)), (xl, yb(xl) + 6), (xl, yb(xc) + L - w / 2)]
        for k in range(1, 6):
            a = math.pi * k / 6
            pts.append((xc - math.cos(a) * w / 2, yb(xc) + L - w / 2 + math.sin(a) * w / 2 * 1.1))
        pts += [(xr, yb(xc) + L - w / 2), (xr, yb(xr) + 6), (xr + 5, yb(xr + 5))]
        last = xr
    x = last + 16
    while x < CX + CR_RX - 10:
        pts.append((x, front_y(x, CR_TOP, CR_RX) + base_off))
        x += step
    pts.append((CX + CR_RX + 1, CR_TOP + base_off * 0.4))
    return pts


def scallop_ring(cy, rx, ry, n, bulge=1.0):
    """A piped border round the top: n round scallops on an ellipse, bulging outwards."""
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        pts.append((CX + rx * math.cos(a), cy + ry * math.sin(a)))
    d = 'M %s %s ' % (f(pts[0][0]), f(pts[0][1]))
    for k in range(n):
        p, q = pts[k], pts[(k + 1) % n]
        ch = math.hypot(q[0] - p[0], q[1] - p[1])
        d += 'A %s %s 0 0 1 %s %s ' % (f(ch / 2 * bulge), f(ch / 2 * bulge), f(q[0]), f(q[1]))
    return d + 'Z', pts


def cream(k, lite=False):
    name, main, light, dark, rim, drip, extra = CREAMS[k]
    rnd = random.Random(10 + k)
    d = lg('cf', CX - CR_RX, 0, CX + CR_RX, 0, [(0, dark), (0.2, main), (0.5, light), (0.8, main), (1, dark)])
    d += rg('ct', CX - 50, CR_TOP - 14, CR_RX, [(0, light), (0.75, main), (1, dark)])
    b = ''
    # the frosted body
    b += path(body_d(CR_RX, CR_TOP, CR_BOT), fill='url(#cf)', stroke=OL, sw=5)
    if extra == 'bands':
        cols = ['#FFD6E6', '#E3D4FF', '#CFEBFF', '#CFF5E4']
        step = (CR_BOT - CR_TOP - 30) / 4
        for i, c in enumerate(cols):
            y1 = CR_TOP + 30 + i * step
            d += lg('bd%d' % i, CX - CR_RX, 0, CX + CR_RX, 0, [(0, c), (0.5, '#FFFFFF'), (1, c)])
            b += path(band_d(CR_RX - 2.5, y1, min(y1 + step, CR_BOT - 2)), fill='url(#bd%d)' % i, stroke=None, fill_opacity=0.95)
    if extra == 'rainbow':
        # sprinkles all over the white frosting
        for i in range(10 if lite else 30):
            x = rnd.uniform(CX - CR_RX + 16, CX + CR_RX - 16)
            y = rnd.uniform(front_y(x, CR_TOP, CR_RX) + 26, front_y(x, CR_BOT, CR_RX) - 20)
            b += sprinkle(x, y, rnd.uniform(0, 180), RAIN[i % len(RAIN)], L=20, w=7, sw=2.2)
    if extra == 'chips':
        for i in range(8 if lite else 18):
            x = rnd.uniform(CX - CR_RX + 16, CX + CR_RX - 16)
            y = rnd.uniform(front_y(x, CR_TOP, CR_RX) + 40, front_y(x, CR_BOT, CR_RX) - 20)
            b += ellipse(x, y, 5, 4, fill=CHOC, stroke=None, transform='rotate(%d %s %s)' % (rnd.randint(0, 90), f(x), f(y)))
    # side shading for roundness
    b += path(body_d(CR_RX, CR_TOP, CR_BOT), fill='none', stroke=OL, sw=5)
    # drips from the top rim
    if drip:
        drips = []
        x = CX - CR_RX + 34
        while x < CX + CR_RX - 30:
            w = rnd.uniform(20, 34)
            L = rnd.choice([30, 58, 76, 42, 96, 50, 66])
            drips.append((x, w, L))
            x += w + rnd.uniform(16, 40) + (40 if lite else 0)
        pts = drip_edge(k, 20, drips, 60 if lite else 22)
        dd = polyline_smooth(pts) + ' L %s %s L %s %s Z' % (f(CX + CR_RX + 1), f(CR_TOP), f(CX - CR_RX - 1), f(CR_TOP))
        d += lg('dr', CX - CR_RX, 0, CX + CR_RX, 0, [(0, drip), (0.5, drip), (1, drip)])
        b += path(dd, fill=drip, stroke=OL, sw=4.5)
        # shine on a few drips
        for xc, w, L in drips[1::2]:
            y = front_y(xc, CR_TOP, CR_RX) + 20
            b += rect(xc - w * 0.22 - 3, y + 4, 5, max(6, L * 0.45), rx=2.5, fill=WHITE, stroke=None, fill_opacity=0.55)
    # top surface and the piped border round it
    ring, rp = scallop_ring(CR_TOP, CR_RX - 9, RY - 3, 16 if lite else 28, 1.08)
    b += path(ring, fill=rim, stroke=OL, sw=4.5)
    b += ellipse(CX, CR_TOP, CR_RX - 28, RY - 15, fill='url(#ct)', stroke=OL, sw=3, stroke_opacity=0.5)
    shines = []                                 # a shine on each front scallop
    for k in range(len(rp)):
        p, q = rp[k], rp[(k + 1) % len(rp)]
        if (p[1] + q[1]) / 2 > CR_TOP + 4 and not lite:
            shines.append(((p[0] + q[0]) / 2 - 2, (p[1] + q[1]) / 2 + 2, 5, 2.6))
    b += ovals(shines, WHITE, fill_opacity=0.7)
    if extra == 'rainbow':
        for i in range(4 if lite else 12):
            a = rnd.uniform(0, 2 * math.pi)
            r = rnd.uniform(0.15, 0.8)
            x, y = CX + (CR_RX - 30) * r * math.cos(a), CR_TOP + (RY - 14) * r * math.sin(a)
            b += sprinkle(x, y, rnd.uniform(0, 180), RAIN[i % len(RAIN)], L=15, w=5.5, sw=1.8)
    if extra == 'gloss':
        b += ellipse(CX - 40, CR_TOP - 6, 70, 9, fill=WHITE, stroke=None, fill_opacity=0.25)
    if extra == 'berries':
        for x, y in ((CX - 70, CR_TOP - 2), (CX + 10, CR_TOP + 8), (CX + 80, CR_TOP - 6), (CX - 10, CR_TOP - 14)):
            b += circle(x, y, 7, fill='#5B4FC2', stroke=OL, sw=2.5)
            b += circle(x - 2, y - 2, 2, fill=WHITE, stroke=None, fill_opacity=0.7)
    if extra == 'dots':
        spots = []
        for i in range(7):
            for j in range(3):
                x = CX - CR_RX + 30 + i * 54 + (j % 2) * 27
                if x > CX + CR_RX - 24:
                    continue
                spots.append((x, front_y(x, CR_TOP, CR_RX) + 118 + j * 40, 7 * (1 - abs(x - CX) / CR_RX * 0.45), 6))
        b += ovals(spots, WHITE, fill_opacity=0.9)
    # bottom piped border along the board
    shell = rim if extra != 'rainbow' else None
    n = 9 if lite else 17
    shines = []
    for i in range(n):
        t = math.pi * (i + 0.5) / n
        x = CX + (CR_RX + 2) * math.cos(math.pi - t)
        y = CR_BOT + (RY + 1) * math.sin(t) - 2
        col = shell or RAIN[i % len(RAIN)]
        b += ellipse(x, y, 24 if lite else 14, 15 if lite else 10.5, fill=col, stroke=OL, sw=4)
        shines.append((x - 4, y - 4, 5, 3))
    if not lite:
        b += ovals(shines, WHITE, fill_opacity=0.6)
    # highlight on the left of the frosting
    b += highlight(CX - CR_RX + 36, CR_TOP + 150, 9, 48, rot=3, op=0.4)
    return Art(W, H, b, d)


def cream_thumb(k, a):
    # the frosted cake seen whole, with a bit of board under it
    d = a.defs
    b = card(CARD['Cream'])
    s = 84 / W
    b += ellipse(50, 50 + (BCY - H / 2) * s + 2, BRX * s, BRY * s + 1, fill='#FFFFFF', stroke=OL, sw=2.5)
    b += fit(a, 100, 84)
    return Art(100, 100, b, d)


if __name__ == '__main__':
    c = cake()
    write('Cake', c.w, c.h, c.body, c.defs)
    for k in range(len(CREAMS)):
        a = cream(k)
        write('Cream/Images/%d' % (k + 1), a.w, a.h, a.body, a.defs)
        t = cream_thumb(k, cream(k, lite=True))
        write('Cream/Thumbs/%d' % (k + 1), t.w, t.h, t.body, t.defs)
    print('cake + %d creams' % len(CREAMS))
