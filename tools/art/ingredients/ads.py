import random
from ingcommon import *

F = 'Ads'
BALLOON_COLS = [PINK, STRAW, BUTTER, MINT, '#5FB8F0', '#B48CF0', '#FF9F5A']


def cloud(cx, cy, s, op=1.0, sw=4):
    dd = ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx - 40 * s), f(cy + 12 * s), f(cx - 58 * s), f(cy + 12 * s), f(cx - 56 * s), f(cy - 14 * s), f(cx - 34 * s), f(cy - 10 * s),
        f(cx - 30 * s), f(cy - 34 * s), f(cx + 4 * s), f(cy - 38 * s), f(cx + 10 * s), f(cy - 18 * s),
        f(cx + 24 * s), f(cy - 32 * s), f(cx + 52 * s), f(cy - 20 * s), f(cx + 44 * s), f(cy - 2 * s),
        f(cx + 64 * s), f(cy), f(cx + 60 * s), f(cy + 14 * s), f(cx + 40 * s), f(cy + 12 * s)))
    return path(dd, fill=WHITE, stroke=OL, sw=sw, fill_opacity=op)


def balloon(cx, cy, r, col, string_len=120, sway=1, sw=5):
    b = ''
    sx, sy = cx, cy + r * 1.18 + 8
    b += path('M %s %s C %s %s %s %s %s %s' % (f(sx), f(sy), f(sx + 18 * sway), f(sy + string_len * 0.35),
                                               f(sx - 18 * sway), f(sy + string_len * 0.65), f(sx + 4 * sway), f(sy + string_len)),
              stroke=OL, sw=3)
    b += poly([(cx - 8, cy + r * 1.18 + 10), (cx + 8, cy + r * 1.18 + 10), (cx, cy + r * 1.18 - 2)], fill=col, stroke=OL, sw=3.5)
    b += ellipse(cx, cy, r, r * 1.18, fill=col, stroke=OL, sw=sw)
    b += highlight(cx - r * 0.38, cy - r * 0.45, r * 0.16, r * 0.32, rot=30, op=0.55)
    return b


# ---------------------------------------------------------------- banner 640 x 100
def banner():
    W, H = 640, 100
    d = lg('bn', 0, 0, 640, 0, [(0, SKY), (0.55, '#A6E3D9'), (1, MINT)])
    b = rect(0, 0, W, H, fill='url(#bn)', stroke=None)
    for i in range(-2, 20):
        x = i * 44
        b += poly([(x, 0), (x + 20, 0), (x - 30, 100), (x - 50, 100)], fill=WHITE, stroke=None, fill_opacity=0.18)
    rnd = random.Random(7)
    cols = [PINK, BUTTER, STRAW, WHITE, '#B48CF0']
    for k in range(26):
        x = rnd.uniform(210, 630)
        y = rnd.uniform(10, 90)
        c = cols[k % len(cols)]
        if k % 3 == 0:
            b += poly(star_pts(x, y, 9, 4), fill=BUTTER, stroke=OL, sw=2.5)
        elif k % 3 == 1:
            b += circle(x, y, rnd.uniform(4, 7), fill=c, stroke=OL, sw=2)
        else:
            b += rect(x - 6, y - 2.5, 12, 5, rx=2.5, fill=c, stroke=None, transform='rotate(%d %s %s)' % (rnd.randint(0, 180), f(x), f(y)))
    # little balloons on the right
    for cx, cy, col in ((560, 38, STRAW), (596, 30, BUTTER), (528, 46, '#5FB8F0')):
        b += balloon(cx, cy, 16, col, 40, sw=3.5)
    # label space on the left
    b += rect(12, 16, 180, 68, rx=34, fill=CREAM, stroke=OL, sw=4)
    b += rect(30, 24, 60, 8, rx=4, fill=WHITE, stroke=None, fill_opacity=0.8)
    b += rect(2, 2, W - 4, H - 4, rx=10, fill='none', stroke=OL, sw=4)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- interstitial 640 x 960
def interstitial():
    W, H = 640, 960
    d = lg('sk', 0, 0, 0, 960, [(0, '#7CC9FA'), (0.6, '#BDE6FF'), (1, '#E8F7FF')])
    d += rg('sunI', 520, 130, 70, [(0, '#FFF3B8'), (1, BUTTER)])
    b = rect(0, 0, W, H, fill='url(#sk)', stroke=None)
    for k in range(10):
        a = math.radians(k * 36)
        b += line(520 + 80 * math.cos(a), 130 + 80 * math.sin(a), 520 + 100 * math.cos(a), 130 + 100 * math.sin(a),
                  stroke='#F6B93B', sw=7)
    b += circle(520, 130, 62, fill='url(#sunI)', stroke=OL, sw=5)
    b += cloud(130, 140, 1.4)
    b += cloud(380, 250, 0.9)
    b += cloud(560, 640, 1.0)
    b += cloud(90, 690, 0.8)
    # hills
    b += path('M 0 820 C 120 760, 240 770, 340 820 C 430 780, 560 770, 640 800 L 640 960 L 0 960 Z', fill='#A6E6C9', stroke=OL, sw=5)
    b += path('M 0 880 C 140 840, 300 850, 400 890 C 480 860, 580 860, 640 870 L 640 960 L 0 960 Z', fill=MINT, stroke=OL, sw=5)
    for x, y, c in ((80, 900, PINK), (200, 920, BUTTER), (470, 915, STRAW), (580, 905, PINK), (330, 935, '#B48CF0')):
        for k in range(5):
            a = math.radians(k * 72 - 90)
            b += circle(x + 8 * math.cos(a), y + 8 * math.sin(a), 6.5, fill=c, stroke=OL, sw=2.5)
        b += circle(x, y, 5, fill=BUTTER if c != BUTTER else WHITE, stroke=OL, sw=2.5)
    # balloon bunches, keeping the middle band free for the title
    bunches = [(70, 180, [(0, 0, 40), (60, 30, 36), (20, 80, 34)]),
               (450, 230, [(0, 0, 36), (62, -20, 40), (110, 30, 34)]),
               (80, 640, [(0, 0, 44), (70, -30, 40), (120, 20, 36), (40, 60, 34)]),
               (380, 680, [(0, 0, 40), (70, -36, 44), (140, 0, 38), (190, -40, 30)])]
    ci = 0
    for bx, by, bl in bunches:
        for dx, dy, r in bl:
            b += balloon(bx + dx, by + dy, r, BALLOON_COLS[ci % len(BALLOON_COLS)], 110, sway=1 if ci % 2 else -1)
            ci += 1
    # soft title panel in the middle
    b += rect(60, 360, 520, 200, rx=48, fill=WHITE, stroke=OL, sw=5, fill_opacity=0.88)
    b += rect(84, 376, 160, 14, rx=7, fill=WHITE, stroke=None)
    for x in (100, 540):
        b += poly(star_pts(x, 460, 16, 7), fill=BUTTER, stroke=OL, sw=3)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- rewarded 640 x 960
def rewarded():
    W, H = 640, 960
    d = rg('rw', 320, 620, 700, [(0, '#FFF1C2'), (0.5, '#FFC9D8'), (1, '#FF9FBE')])
    d += lg('box', 180, 0, 460, 0, [(0, '#F2607F'), (1, '#C93457')])
    d += lg('lid', 150, 0, 490, 0, [(0, '#FF7A96'), (1, '#D93C60')])
    d += lg('rib', 0, 560, 0, 860, [(0, '#FFE38A'), (1, '#F6B93B')])
    b = rect(0, 0, W, H, fill='url(#rw)', stroke=None)
    # sun rays behind the gift
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = math.radians(k * 22.5 + 11.25)
        b += poly([(320, 640), (320 + 1200 * math.cos(a0), 640 + 1200 * math.sin(a0)),
                   (320 + 1200 * math.cos(a1), 640 + 1200 * math.sin(a1))], fill=WHITE, stroke=None, fill_opacity=0.22)
    # floor
    b += path('M 0 860 C 160 830, 480 830, 640 860 L 640 960 L 0 960 Z', fill='#FFB3C9', stroke=OL, sw=5)
    b += soft_ellipse(320, 868, 220, 26)
    # coins and stars around
    for x, y, r in ((110, 800, 30), (530, 810, 28), (150, 700, 22), (495, 690, 24), (70, 860, 22), (580, 880, 24)):
        b += circle(x, y + 6, r, fill='#E3A12F', stroke=OL, sw=4)
        b += circle(x, y, r, fill=BUTTER, stroke=OL, sw=4)
        b += poly(star_pts(x, y, r * 0.55, r * 0.24), fill='#FFF1B8', stroke=OL, sw=2.5)
    # gift box
    b += rect(180, 620, 280, 240, rx=18, fill='url(#box)', stroke=OL, sw=6)
    b += rect(290, 620, 60, 240, fill='url(#rib)', stroke=OL, sw=5)
    for x, y in ((220, 680), (410, 700), (230, 800), (420, 810)):
        b += circle(x, y, 12, fill=WHITE, stroke=None, fill_opacity=0.6)
    b += rect(150, 560, 340, 80, rx=18, fill='url(#lid)', stroke=OL, sw=6)
    b += rect(288, 560, 64, 80, fill='url(#rib)', stroke=OL, sw=5)
    # bow
    b += path('M 320 560 C 260 470, 190 500, 220 550 C 240 580, 300 570, 320 560 Z', fill='url(#rib)', stroke=OL, sw=6)
    b += path('M 320 560 C 380 470, 450 500, 420 550 C 400 580, 340 570, 320 560 Z', fill='url(#rib)', stroke=OL, sw=6)
    b += path('M 306 566 C 290 600, 280 616, 270 626', stroke=OL, sw=6)
    b += path('M 334 566 C 350 600, 360 616, 370 626', stroke=OL, sw=6)
    b += ellipse(320, 556, 24, 20, fill='#FFD45C', stroke=OL, sw=6)
    b += highlight(196, 586, 16, 8, rot=-10, op=0.5)
    b += highlight(212, 660, 10, 26, rot=10, op=0.35)
    # sparkles
    for x, y, r in ((140, 520, 22), (500, 500, 26), (560, 600, 16), (90, 600, 14), (320, 420, 18), (230, 430, 12), (420, 420, 12)):
        b += poly(star_pts(x, y, r, r * 0.3, 4), fill=WHITE, stroke=OL, sw=3)
    # title panel at the top third
    b += rect(60, 150, 520, 180, rx=46, fill=WHITE, stroke=OL, sw=5, fill_opacity=0.88)
    b += rect(84, 166, 160, 14, rx=7, fill=WHITE, stroke=None)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- native image 500 x 260 (toy train)
def train(x0, y0, s=1.0, engine_only=False, smoke=True):
    """A toy train, wheels resting on y0; x0 = left end of the last carriage."""
    def T(px, py):
        return x0 + px * s, y0 + py * s
    b = ''
    def R(px, py, w, h, rx, fill, sw=5):
        x, y = T(px, py)
        return rect(x, y, w * s, h * s, rx=rx * s, fill=fill, stroke=OL, sw=sw)
    def Cc(px, py, r, fill, sw=5):
        x, y = T(px, py)
        return circle(x, y, r * s, fill=fill, stroke=OL, sw=sw)
    # carriage 2 (blocks), carriage 1 (balls), engine
    for cx0, col, cargo in (() if engine_only else ((0, MINT, 'blocks'), (120, '#5FB8F0', 'balls'))):
        b += R(cx0 + 10, -50, 16, 8, 4, '#9C6A47', 4)  # coupling
        if cargo == 'blocks':
            b += R(cx0 + 14, -104, 34, 34, 6, STRAW, 4.5)
            b += R(cx0 + 50, -96, 30, 30, 6, BUTTER, 4.5)
            b += R(cx0 + 30, -132, 30, 30, 6, '#B48CF0', 4.5)
        else:
            b += Cc(cx0 + 34, -86, 20, PINK, 4.5)
            b += Cc(cx0 + 74, -88, 22, BUTTER, 4.5)
            b += Cc(cx0 + 54, -112, 16, STRAW, 4.5)
        b += R(cx0, -76, 100, 50, 12, col)
        b += R(cx0 + 8, -62, 84, 10, 5, WHITE, 0)
        b += Cc(cx0 + 24, -18, 17, '#7A4A2E')
        b += Cc(cx0 + 76, -18, 17, '#7A4A2E')
        b += Cc(cx0 + 24, -18, 6, BUTTER, 3)
        b += Cc(cx0 + 76, -18, 6, BUTTER, 3)
        b += R(cx0 + 96, -46, 30, 10, 5, '#9C6A47', 4)
    e = 240
    b += R(e + 6, -168, 66, 20, 8, '#C93457')              # cab roof
    b += R(e + 12, -152, 54, 90, 10, STRAW)                # cab
    b += R(e + 22, -138, 34, 30, 8, '#DFF3FF', 4)          # window
    b += R(e + 96, -140, 24, 40, 6, '#5B3A29', 0)          # chimney base
    b += R(e + 90, -150, 36, 16, 8, BUTTER)                # chimney top
    b += R(e + 92, -140, 32, 44, 6, '#C93457')
    b += R(e + 60, -104, 104, 50, 22, STRAW)               # boiler
    b += Cc(e + 156, -80, 14, BUTTER, 4)                   # lamp
    b += R(e + 4, -64, 170, 24, 10, '#C93457')             # base
    b += Cc(e + 40, -22, 22, '#7A4A2E')
    b += Cc(e + 100, -18, 17, '#7A4A2E')
    b += Cc(e + 146, -18, 17, '#7A4A2E')
    for wx, r in ((40, 8), (100, 6), (146, 6)):
        b += Cc(e + wx, -22 if wx == 40 else -18, r, BUTTER, 3)
    x, y = T(e + 40, -22)
    x2, y2 = T(e + 146, -18)
    b += line(x, y, x2, y2, stroke=OL, sw=6)
    b += line(x, y, x2, y2, stroke='#FFE9A6', sw=2.5)
    hx, hy = T(e + 72, -96)
    b += highlight(hx, hy, 18 * s, 5 * s, rot=-6, op=0.55)
    hx, hy = T(e + 24, -126)
    b += highlight(hx, hy, 4 * s, 8 * s, rot=20, op=0.7)
    # smoke
    for (px, py, r) in (((e + 116, -170, 12), (e + 100, -188, 15), (e + 76, -200, 18)) if smoke else ()):
        x, y = T(px, py)
        b += circle(x, y, r * s, fill=WHITE, stroke=OL, sw=3.5)
    return b


def native_image():
    W, H = 500, 260
    d = lg('nsk', 0, 0, 0, 260, [(0, '#8FD3FF'), (1, '#E4F6FF')])
    b = rect(0, 0, W, H, fill='url(#nsk)', stroke=None)
    b += cloud(90, 56, 0.8, sw=3.5)
    b += cloud(410, 44, 0.65, sw=3.5)
    b += path('M 0 190 C 80 150, 170 150, 250 186 C 330 150, 430 150, 500 180 L 500 260 L 0 260 Z', fill='#A6E6C9', stroke=OL, sw=4)
    b += rect(0, 222, W, 38, fill=MINT, stroke=OL, sw=4)
    # track
    b += rect(-5, 224, W + 10, 10, fill='#9C6A47', stroke=OL, sw=3.5)
    for x in range(10, 500, 34):
        b += rect(x, 232, 18, 8, rx=2, fill='#7A4A2E', stroke=None)
    b += train(44, 224, 0.9)
    b += rect(2, 2, W - 4, H - 4, rx=12, fill='none', stroke=OL, sw=4)
    return svg(W, H, b, d)


def native_icon():
    W = 96
    d = lg('ic', 0, 0, 0, 96, [(0, '#FFE9A6'), (1, BUTTER)])
    b = rect(3, 3, 90, 90, rx=22, fill='url(#ic)', stroke=OL, sw=5)
    b += path('M 3.6 76 L 92.4 76 A 22 22 0 0 1 71 93 L 25 93 A 22 22 0 0 1 3.6 76 Z', fill=MINT, stroke=None)
    b += path('M 4 76 L 92 76', stroke=OL, sw=3)
    b += rect(3, 3, 90, 90, rx=22, fill='none', stroke=OL, sw=5)
    # small engine (uses the train drawing, scaled)
    b += train(10 - 244 * 0.44, 84, 0.44, engine_only=True, smoke=False)
    return svg(W, W, b, d)


def ad_choices():
    b = path('M 6 4 L 28 14.5 Q 30 16 28 17.5 L 6 28 Q 3.5 29 3.5 26 L 3.5 6 Q 3.5 3 6 4 Z', fill=SKY, stroke=OL, sw=2.5)
    b += circle(12, 10.5, 2.4, fill=WHITE, stroke=None)
    b += rect(10.3, 14.2, 3.4, 10, rx=1.7, fill=WHITE, stroke=None)
    return svg(32, 32, b)


def close_x():
    d = rg('cx', 26, 22, 44, [(0, '#FF8FA8'), (0.55, STRAW), (1, STRAW)])
    b = circle(36, 39, 31, fill='#B52F4F', stroke=OL, sw=5)
    b += circle(36, 35, 27, fill='url(#cx)', stroke=None)
    b += highlight(25, 22, 10, 5, op=0.45)
    xs = 'M 25 24 L 47 46 M 47 24 L 25 46'
    b += path(xs, stroke=OL, sw=15)
    b += path(xs, stroke=CREAM, sw=7)
    return svg(72, 72, b, d)


def cta_button():
    d = lg('cta', 0, 4, 0, 60, [(0, '#A6EBCF'), (1, '#5CC69C')])
    b = rect(4, 10, 232, 56, rx=28, fill='#3E9E78', stroke=OL, sw=5)
    b += rect(4, 4, 232, 54, rx=27, fill='url(#cta)', stroke=OL, sw=5)
    b += rect(26, 12, 70, 10, rx=5, fill=WHITE, stroke=None, fill_opacity=0.6)
    return svg(240, 70, b, d)


def build():
    write(F, 'Banner', banner())
    write(F, 'Interstitial', interstitial())
    write(F, 'Rewarded', rewarded())
    write(F, 'NativeImage', native_image())
    write(F, 'NativeIcon', native_icon())
    write(F, 'AdChoices', ad_choices())
    write(F, 'CloseX', close_x())
    write(F, 'CtaButton', cta_button())


if __name__ == '__main__':
    build()
