"""The table the cake stands on, one per background: Backgrounds/Tables/n, all one size and place."""
import math, random
from deco import *
from stage import TABLE_BOX, TABLE_POS, TABLE_TOP, TABLE_HEM_Y, TABLE_FEET_Y, sy, sx

W, H = TABLE_BOX
CX = W / 2
TY = sy(TABLE_BOX, TABLE_POS, TABLE_TOP[1])           # 55
TRX, TRY = TABLE_TOP[2], TABLE_TOP[3]
HEM = sy(TABLE_BOX, TABLE_POS, TABLE_HEM_Y)           # 238: lowest point of the cloth
FEET = sy(TABLE_BOX, TABLE_POS, TABLE_FEET_Y)         # 392
HRX = TRX + 14                                        # the cloth flares a little towards the hem
HRY = 34
HEM_C = HEM - HRY                                     # centre of the hem's front curve


def hem_y(x, off=0):
    u = (x - CX) / (HRX + off)
    return HEM_C + HRY * math.sqrt(max(0.0, 1 - u * u))


def top_y(x, cy=TY, rx=TRX, ry=TRY):
    u = (x - CX) / rx
    return cy + ry * math.sqrt(max(0.0, 1 - u * u))


def side_x(t, left=True):
    """x of the cloth's side at height fraction t (0 top, 1 hem)."""
    dx = TRX + (HRX - TRX) * t ** 1.5
    return CX - dx if left else CX + dx


def side_y(t):
    return TY + (HEM_C - TY) * t


def hem_pts(n, depth, off=0):
    """Scalloped hem, right to left: n round scallops hanging below the hem curve."""
    xs = [CX + (HRX + off) - k * 2 * (HRX + off) / n for k in range(n + 1)]
    d = ''
    for k in range(n):
        x0, x1 = xs[k], xs[k + 1]
        y0, y1 = hem_y(x0, off), hem_y(x1, off)
        xm = (x0 + x1) / 2
        d += 'Q %s %s %s %s ' % (f(xm), f(max(y0, y1) + depth * 2), f(x1), f(y1))
    return d


def cloth_d(n=14, depth=9, plain=False):
    d = 'M %s %s ' % (f(CX - TRX), f(TY))
    # left side down (a soft curve)
    d += 'C %s %s %s %s %s %s ' % (f(CX - TRX - 2), f(TY + 70), f(CX - HRX - 2), f(HEM_C - 40), f(CX - HRX), f(HEM_C))
    # along the front of the hem, left to right
    if plain:
        d += 'A %s %s 0 0 0 %s %s ' % (f(HRX), f(HRY), f(CX + HRX), f(HEM_C))
    else:
        xs = [CX - HRX + k * 2 * HRX / n for k in range(n + 1)]
        for k in range(n):
            x0, x1 = xs[k], xs[k + 1]
            xm = (x0 + x1) / 2
            d += 'Q %s %s %s %s ' % (f(xm), f(max(hem_y(x0), hem_y(x1)) + depth * 2), f(x1), f(hem_y(x1)))
    d += 'C %s %s %s %s %s %s Z' % (f(CX + HRX + 2), f(HEM_C - 40), f(CX + TRX + 2), f(TY + 70), f(CX + TRX), f(TY))
    return d


def band_between(y_off1, y_off2):
    """A band of the cloth that follows the front curve: between hem-curve offsets (upwards from the hem)."""
    def yy(x, o):
        return hem_y(x) - o
    pts1 = [(x, yy(x, y_off1)) for x in [CX - HRX + k * 2 * HRX / 20 for k in range(21)]]
    pts2 = [(x, yy(x, y_off2)) for x in [CX + HRX - k * 2 * HRX / 20 for k in range(21)]]
    return pts1 + pts2


def legs(col, dark, shape='turned'):
    """Two front legs and two back ones under the cloth."""
    out = ''
    for x, top, bot, c, w in ((CX - 150, HEM - 30, FEET - 22, dark, 28), (CX + 150, HEM - 30, FEET - 22, dark, 28),
                              (CX - 224, HEM - 40, FEET, col, 36), (CX + 224, HEM - 40, FEET, col, 36)):
        if shape == 'cane':
            out += rect(x - w / 2, top, w, bot - top, rx=w / 2, fill=WHITE, stroke=OL, sw=4.5)
            k = 0
            y = top + 6
            while y < bot - 10:
                out += poly([(x - w / 2 + 2, y), (x + w / 2 - 2, y - 12), (x + w / 2 - 2, y), (x - w / 2 + 2, y + 12)],
                            fill=STRAW if c == col else '#C9345A', stroke=None)
                y += 26
            out += rect(x - w / 2, top, w, bot - top, rx=w / 2, fill='none', stroke=OL, sw=4.5)
            continue
        if shape == 'bamboo':
            out += rect(x - w / 2, top, w, bot - top, rx=w / 2.5, fill=c, stroke=OL, sw=4.5)
            for y in range(int(top + 40), int(bot - 10), 42):
                out += rect(x - w / 2 - 2, y, w + 4, 7, rx=3.5, fill=dark if c == col else '#A8864E', stroke=OL, sw=3)
            continue
        # turned wooden leg: tapered with a bead and a foot
        pth = 'M %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z' % (
            f(x - w / 2), f(top), f(x + w / 2), f(top), f(x + w * 0.32), f((top + bot) / 2), f(x + w * 0.28), f(bot - 12),
            f(x - w * 0.28), f(bot - 12), f(x - w * 0.32), f((top + bot) / 2), f(x - w / 2), f(top))
        out += path(pth, fill=c, stroke=OL, sw=4.5)
        out += rect(x - w * 0.6, top + 26, w * 1.2, 12, rx=6, fill=c, stroke=OL, sw=4)
        out += ellipse(x, bot - 7, w * 0.42, 8, fill=c, stroke=OL, sw=4)
        out += rect(x - w * 0.2, top + 44, 4, (bot - top) * 0.45, rx=2, fill=WHITE, stroke=None, fill_opacity=0.35)
    return out


def floor_shadow():
    return soft_ellipse(CX, FEET + 2, 290, 20)


def folds(col, op=0.18):
    """Soft vertical folds in the drape."""
    out = ''
    for k in range(-4, 5):
        x0 = CX + k * 62
        x1 = CX + k * 68
        y0 = top_y(x0) + 30
        y1 = hem_y(x1) - 8
        out += path('M %s %s Q %s %s %s %s' % (f(x0), f(y0), f(x0 + k * 3), f((y0 + y1) / 2), f(x1), f(y1)),
                    stroke=col, sw=10, stroke_opacity=op)
    return out


def front_dots(seed, col, r, rows, cols_, op=1.0, shape='dot'):
    """Pattern on the drape, squeezed towards the sides like a round cloth."""
    out = ''
    for j in range(rows):
        for i in range(cols_):
            u = -1 + (i + 0.5 + 0.5 * (j % 2)) * 2 / cols_
            if abs(u) > 0.96:
                continue
            x = CX + HRX * 0.98 * math.sin(u * math.pi / 2)
            squeeze = math.cos(u * math.pi / 2) * 0.7 + 0.3
            t = (j + 0.75) / (rows + 0.4)
            y = top_y(x) + 14 + (hem_y(x) - top_y(x) - 22) * t
            if shape == 'dot':
                out += ellipse(x, y, r * squeeze, r, fill=col, stroke=None, fill_opacity=op)
            elif shape == 'star':
                out += poly([(x + (px - x) * squeeze, py) for px, py in star_pts(x, y, r, r * 0.45)], fill=col, stroke=OL, sw=2.5)
            elif shape == 'flake':
                for a in (0, 60, 120):
                    ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
                    out += line(x - r * ca * squeeze, y - r * sa, x + r * ca * squeeze, y + r * sa, stroke=col, sw=3.5)
            elif shape == 'shell':
                out += shell_at(x, y, r, squeeze)
    return out


def shell_at(x, y, r, k=1.0):
    d = 'M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
        f(x - r * k), f(y + r * 0.3), f(x - r * k), f(y - r * 1.2), f(x), f(y - r * 1.1), f(x + r * k), f(y - r * 1.2), f(x + r * k), f(y + r * 0.3))
    s = path(d, fill='#FFD9C9', stroke=OL, sw=2.5)
    s += path('M %s %s L %s %s M %s %s L %s %s' % (f(x), f(y + r * 0.2), f(x), f(y - r * 0.9), f(x - r * 0.5 * k), f(y + r * 0.2),
                                                  f(x - r * 0.4 * k), f(y - r * 0.8)), stroke='#E59A84', sw=2)
    s += rect(x - r * 0.5 * k, y + r * 0.1, r * k, r * 0.45, rx=2, fill='#FFD9C9', stroke=OL, sw=2.5)
    return s


def top_surface(col, light, sw=5):
    d = rg('tt', CX - 60, TY - 20, TRX, [(0, light), (1, col)])
    b = ellipse(CX, TY, TRX, TRY, fill='url(#tt)', stroke=OL, sw=sw)
    b += ellipse(CX - 80, TY - 10, TRX * 0.45, TRY * 0.32, fill=WHITE, stroke=None, fill_opacity=0.25)
    return d, b


def table(style):
    rnd = random.Random(style)
    d = ''
    b = floor_shadow()
    if style == 1:      # party: pink cloth with white polka dots, lace hem
        b += legs('#FFFFFF', '#E9DDEB')
        d += lg('cl', CX - HRX, 0, CX + HRX, 0, [(0, '#F07A9E'), (0.25, '#FF9DBB'), (0.6, '#FFB3C9'), (1, '#EE6F96')])
        b += path(cloth_d(16, 8), fill='#FFFFFF', stroke=OL, sw=5, transform='translate(0 12)')
        b += path(cloth_d(16, 8), fill='url(#cl)', stroke=OL, sw=5)
        b += folds('#D9557E', 0.16)
        b += front_dots(1, WHITE, 8, 4, 12, 0.9)
        t_d, t_b = top_surface('#FF9DBB', '#FFD0DE')
    elif style == 2:    # picnic: red gingham on a wooden table
        b += legs('#C98A55', '#9E6A3E')
        d += lg('cl', CX - HRX, 0, CX + HRX, 0, [(0, '#E6DCD2'), (0.3, '#FFFFFF'), (0.7, '#FFFFFF'), (1, '#E6DCD2')])
        b += path(cloth_d(12, 7), fill='url(#cl)', stroke=OL, sw=5)
        red = '#E8456B'
        # vertical stripes squeezed to the sides
        n = 12
        for i in range(n):
            u0, u1 = -0.93 + 1.86 * i / n, -0.93 + 1.86 * (i + 0.5) / n
            xa, xb = CX + HRX * 0.985 * math.sin(u0 * math.pi / 2), CX + HRX * 0.985 * math.sin(u1 * math.pi / 2)
            ta, tb = CX + TRX * math.sin(u0 * math.pi / 2), CX + TRX * math.sin(u1 * math.pi / 2)
            b += poly([(ta, top_y(ta)), (tb, top_y(tb)), (xb, hem_y(xb) + 4), (xa, hem_y(xa) + 4)], fill=red, stroke=None, fill_opacity=0.5)
        # horizontal bands following the front curve
        for j in range(4):
            o1, o2 = 18 + j * 44, 18 + j * 44 + 22
            b += poly(band_between(o1, o2), fill=red, stroke=None, fill_opacity=0.5)
        b += path(cloth_d(12, 7), fill='none', stroke=OL, sw=5)
        t_d, t_b = top_surface('#FFFFFF', '#FFFFFF')
        # checks on the top too: stripes cut to the ellipse
        t_b_over = ''
        for i in range(-6, 6):
            xa, xb = CX + i * 48 + 4, CX + i * 48 + 28
            pts = []
            for x in (xa, xb):
                pass
            ys = lambda x: TRY * math.sqrt(max(0, 1 - ((x - CX) / (TRX - 3)) ** 2))
            if abs(xa - CX) >= TRX - 3 and abs(xb - CX) >= TRX - 3:
                continue
            xa, xb = max(xa, CX - TRX + 4), min(xb, CX + TRX - 4)
            xs = [xa + (xb - xa) * k / 4 for k in range(5)]
            t_b_over += poly([(x, TY - ys(x)) for x in xs] + [(x, TY + ys(x)) for x in reversed(xs)], fill=red, stroke=None, fill_opacity=0.5)
        for j in range(-2, 2):
            ya, yb = TY + j * 22 + 4, TY + j * 22 + 15
            xs_ = lambda y: (TRX - 3) * math.sqrt(max(0, 1 - ((y - TY) / (TRY - 2)) ** 2))
            ya, yb = max(ya, TY - TRY + 3), min(yb, TY + TRY - 3)
            ys_ = [ya + (yb - ya) * k / 3 for k in range(4)]
            t_b_over += poly([(CX - xs_(y), y) for y in ys_] + [(CX + xs_(y), y) for y in reversed(ys_)], fill=red, stroke=None, fill_opacity=0.5)
        t_b = t_b.replace('fill-opacity="0.25"', 'fill-opacity="0.1"')
        t_b += t_b_over + ellipse(CX, TY, TRX, TRY, fill='none', stroke=OL, sw=5)
    elif style == 3:    # starry night: lavender cloth, gold stars, gold fringe
        b += legs('#C9D3E8', '#A5B0CC')
        d += lg('cl', CX - HRX, 0, CX + HRX, 0, [(0, '#8E7ADB'), (0.3, '#B3A2F2'), (0.65, '#C2B4F7'), (1, '#8E7ADB')])
        # fringe
        xs = [CX - HRX + 6 + k * (2 * HRX - 12) / 39 for k in range(40)]
        b += path(''.join('M %s %s l 0 20 ' % (f(x), f(hem_y(x) - 4)) for x in xs), stroke='#B9780F', sw=7)
        b += path(''.join('M %s %s l 0 18 ' % (f(x), f(hem_y(x) - 4)) for x in xs), stroke=BUTTER, sw=3.5)
        b += path(cloth_d(1, 0, plain=True), fill='url(#cl)', stroke=OL, sw=5)
        b += folds('#6A57B8', 0.18)
        b += front_dots(3, BUTTER, 11, 3, 9, shape='star')
        b += path(' '.join('M %s %s' % (f(x), f(y)) if i == 0 else 'L %s %s' % (f(x), f(y))
                           for i, (x, y) in enumerate((xx, hem_y(xx) - 10) for xx in [CX - HRX + 4 + k * (2 * HRX - 8) / 30 for k in range(31)])),
                  stroke=BUTTER, sw=5)
        t_d, t_b = top_surface('#B3A2F2', '#DCD3FF')
    elif style == 4:    # candy land: mint cloth under pink icing, candy-cane legs
        b += legs(WHITE, WHITE, shape='cane')
        d += lg('cl', CX - HRX, 0, CX + HRX, 0, [(0, '#5FC79F'), (0.3, '#8EE0C0'), (0.65, '#A6EBD0'), (1, '#5FC79F')])
        b += path(cloth_d(10, 10), fill='url(#cl)', stroke=OL, sw=5)
        # candy stripes along the hem
        b += poly(band_between(10, 26), fill=WHITE, stroke=None, fill_opacity=0.8)
        b += front_dots(4, '#FFFFFF', 5, 2, 10, 0.8)
        # icing over the top edge with round drips
        pts = []
        xs = [CX - TRX - 3 + k * (2 * TRX + 6) / 48 for k in range(49)]
        for k, x in enumerate(xs):
            base = top_y(x) + 16
            dl = [0, 14, 34, 18, 0, 26, 48, 20, 0, 12, 30, 0][k % 12] * max(0.0, math.cos(min(1.0, abs(x - CX) / TRX) * math.pi / 2)) ** 0.3
            pts.append((x, base + dl))
        dd = 'M %s %s ' % (f(CX - TRX - 3), f(TY))
        for k in range(len(pts) - 1):
            mx, my = (pts[k][0] + pts[k + 1][0]) / 2, (pts[k][1] + pts[k + 1][1]) / 2
            dd += 'Q %s %s %s %s ' % (f(pts[k][0]), f(pts[k][1]), f(mx), f(my))
        dd += 'L %s %s Z' % (f(CX + TRX + 3), f(TY))
        b += path(dd, fill='#FF9DBB', stroke=OL, sw=4.5)
        t_d, t_b = top_surface('#FF9DBB', '#FFD0DE')
        for i in range(16):
            x, y = CX + rnd.uniform(-TRX + 40, TRX - 40), TY + rnd.uniform(-TRY + 12, TRY - 12)
            if ((x - CX) / (TRX - 30)) ** 2 + ((y - TY) / (TRY - 10)) ** 2 > 1:
                continue
            t_b += sprinkle(x, y, rnd.uniform(0, 180), [WHITE, BUTTER, SKY, MINT][i % 4], L=12, w=4.5, sw=1.5)
    elif style == 5:    # beach: sea-blue cloth with a wave hem and shells, bamboo legs
        b += legs('#E9C27A', '#C9A05A', shape='bamboo')
        d += lg('cl', CX - HRX, 0, CX + HRX, 0, [(0, '#4FA6DE'), (0.3, '#7CC6F2'), (0.65, '#92D3F7'), (1, '#4FA6DE')])
        b += path(cloth_d(9, 11), fill='url(#cl)', stroke=OL, sw=5)
        # white wave line near the hem
        wp = 'M %s %s ' % (f(CX - HRX + 6), f(hem_y(CX - HRX + 6) - 30))
        n = 14
        for k in range(n):
            x0 = CX - HRX + 6 + k * (2 * HRX - 12) / n
            x1 = x0 + (2 * HRX - 12) / n
            wp += 'Q %s %s %s %s ' % (f((x0 + x1) / 2), f(hem_y((x0 + x1) / 2) - 30 - 14), f(x1), f(hem_y(x1) - 30))
        b += path(wp, stroke=WHITE, sw=7, stroke_opacity=0.85)
        b += front_dots(5, '#FF9F7A', 13, 2, 8, shape='star')
        t_d, t_b = top_surface('#7CC6F2', '#C9EBFF')
    elif style == 6:    # winter: white cloth with blue snowflakes, fluffy hem, wooden legs
        b += legs('#B9835A', '#8F5F3D')
        d += lg('cl', CX - HRX, 0, CX + HRX, 0, [(0, '#C9E3F5'), (0.3, '#EEF8FF'), (0.65, '#FFFFFF'), (1, '#C9E3F5')])
        b += path(cloth_d(1, 0, plain=True), fill='url(#cl)', stroke=OL, sw=5)
        b += folds('#9CC3E0', 0.22)
        b += front_dots(6, '#6FB2E6', 11, 3, 9, shape='flake')
        # fluffy white trim
        fl = ''
        for k in range(26):
            x = CX - HRX + 4 + k * (2 * HRX - 8) / 25
            y = hem_y(x) - 4
            fl += circle(x, y, 15, fill=WHITE, stroke=OL, sw=4)
        for k in range(26):
            x = CX - HRX + 4 + k * (2 * HRX - 8) / 25
            fl += circle(x, hem_y(x) - 6, 13, fill=WHITE, stroke=None)
        b += fl
        t_d, t_b = top_surface('#EEF8FF', '#FFFFFF')
    d += t_d
    b += t_b
    return Art(W, H, b, d)


STYLES = 6

if __name__ == '__main__':
    for n in range(1, STYLES + 1):
        a = table(n)
        write('Backgrounds/Tables/%d' % n, a.w, a.h, a.body, a.defs)
    print('%d tables' % STYLES)
