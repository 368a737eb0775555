"""Candles: Candles/Images/n and Candles/Thumbs/n (n from 2; 1 is the undo thumbnail). Every candle picture
is 130 tall with its foot 4 above the bottom edge, so all of them stand on the same line."""
import math
from deco import *

H = 130
FOOT = 126
SW = 4.5

DIGITS = {   # centre lines in a 60 x 80 box, y down; wick x in that box
    1: ('M 16 16 L 32 4 L 32 76', 32),
    2: ('M 10 20 C 10 8 20 2 31 2 C 44 2 52 10 52 22 C 52 34 42 42 30 52 L 10 76 L 54 76', 31),
    3: ('M 10 12 C 16 5 24 2 31 2 C 44 2 50 10 50 20 C 50 32 40 38 28 38 C 42 38 52 46 52 58 C 52 70 42 78 30 78 '
        'C 20 78 12 74 8 68', 31),
    4: ('M 40 76 L 40 4 L 8 54 L 56 54', 40),
    5: ('M 50 4 L 16 4 L 12 36 C 18 32 26 30 32 30 C 46 30 54 40 54 54 C 54 68 44 78 30 78 C 20 78 12 74 8 68', 33),
    6: ('M 46 8 C 40 4 35 2 30 2 C 16 2 8 18 8 44 C 8 64 18 78 32 78 C 46 78 54 68 54 56 C 54 42 44 34 32 34 '
        'C 20 34 10 42 8 52', 30),
    7: ('M 8 4 L 54 4 L 26 76', 31),
    8: ('M 31 38 C 18 38 12 30 12 20 C 12 10 20 2 31 2 C 42 2 50 10 50 20 C 50 30 44 38 31 38 C 16 38 8 48 8 58 '
        'C 8 70 18 78 31 78 C 44 78 54 70 54 58 C 54 48 46 38 31 38 Z', 31),
    9: ('M 16 72 C 22 76 27 78 32 78 C 46 78 54 62 54 36 C 54 16 44 2 30 2 C 16 2 8 12 8 24 C 8 38 18 46 30 46 '
        'C 42 46 52 38 54 28', 30),
}
DIGIT_COLS = [PINK, SKY, MINT, BUTTER, LAV, '#FF9F43', STRAW, '#7ED6B2', '#8FD3FF']


def flame(cx, top, ids='fl'):
    d = rg(ids, cx, top + 22, 18, [(0, '#FFF6C4'), (0.5, BUTTER), (1, '#FF9F43')])
    b = circle(cx, top + 18, 18, fill='#FFE27A', stroke=None, fill_opacity=0.28)
    b += path('M %s %s C %s %s %s %s %s %s Q %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx), f(top), f(cx + 9), f(top + 12), f(cx + 12), f(top + 18), f(cx + 8), f(top + 25),
        f(cx), f(top + 32), f(cx - 8), f(top + 25), f(cx - 12), f(top + 18), f(cx - 9), f(top + 12), f(cx), f(top)),
        fill='url(#%s)' % ids, stroke=OL, sw=3.5)
    b += path('M %s %s C %s %s %s %s %s %s Q %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx), f(top + 12), f(cx + 4), f(top + 17), f(cx + 5), f(top + 20), f(cx + 3), f(top + 24),
        f(cx), f(top + 26), f(cx - 3), f(top + 24), f(cx - 5), f(top + 20), f(cx - 4), f(top + 17), f(cx), f(top + 12)),
        fill=WHITE, stroke=None, fill_opacity=0.85)
    return b, d


def wick(cx, y0, y1):
    return line(cx, y0, cx, y1, stroke=OL, sw=3.5)


def stick(col, pattern, light, w=44):
    x0, x1 = 8, w - 8
    top = 42
    fb, d = flame(w / 2, 2)
    b = soft_ellipse(w / 2, FOOT, (x1 - x0) / 2 + 6, 4)
    b += wick(w / 2, top, 31) + fb
    b += rect(x0, top, x1 - x0, FOOT - top, rx=7, fill=light if pattern else col, stroke=OL, sw=SW)
    if pattern == 'stripes':
        y = top + 10
        cl = lambda v: min(max(v, top + 3), FOOT - 3)
        while y < FOOT + 6:
            b += poly([(x0 + 2, cl(y)), (x1 - 2, cl(y - 14)), (x1 - 2, cl(y - 5)), (x0 + 2, cl(y + 9))], fill=col, stroke=None)
            y += 22
    elif pattern == 'dots':
        for j, y in enumerate(range(top + 14, FOOT - 6, 16)):
            for x in ((x0 + 8, x1 - 8) if j % 2 == 0 else ((x0 + x1) / 2,)):
                b += circle(x, y, 4, fill=col, stroke=None)
    elif pattern == 'twist':
        y = top + 6
        while y < FOOT:
            b += path('M %s %s Q %s %s %s %s' % (f(x0 + 2), f(y), f((x0 + x1) / 2), f(y + 12), f(x1 - 2), f(y - 2)), stroke=col, sw=6)
            y += 14
    elif pattern == 'hearts':
        for y in range(top + 16, FOOT - 8, 26):
            b += path(heart_d(w / 2, y, 7), fill=col, stroke=None)
    b += rect(x0, top, x1 - x0, FOOT - top, rx=7, fill='none', stroke=OL, sw=SW)
    # a little drip of wax at the top
    b += path('M %s %s L %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
        f(x0), f(top + 10), f(x0), f(top + 4), f(x1), f(top + 4), f(x1), f(top + 14), f(x1 - 6), f(top + 14),
        f(x1 - 10), f(top + 22), f(x1 - 14), f(top + 10)), fill=WHITE, stroke=None, fill_opacity=0.55)
    b += rect(x0 + 4, top + 18, 4, FOOT - top - 30, rx=2, fill=WHITE, stroke=None, fill_opacity=0.5)
    return Art(w, H, b, d)


def number(n, w=90):
    dpath, wx = DIGITS[n]
    col = DIGIT_COLS[n - 1]
    k = 0.8
    ox, oy = (w - 60 * k) / 2, 48
    t = 'translate(%s %s) scale(%s)' % (f(ox), f(oy), f(k))
    fb, d = flame(ox + wx * k, 0)
    b = soft_ellipse(w / 2, FOOT, 34, 4)
    b += wick(ox + wx * k, 40, 29) + fb
    inner = path(dpath, stroke=OL, sw=19 / k + 2 * SW / k)
    inner += path(dpath, stroke=col, sw=19 / k)
    inner += path(dpath, stroke=WHITE, sw=4 / k, stroke_opacity=0.55, transform='translate(-3 -3)')
    b += g(inner, t)
    return Art(w, H, b, d)


PIECES = [lambda: stick(PINK, 'stripes', WHITE), lambda: stick('#57A9E0', 'dots', SKY),
          lambda: stick(MINT, 'twist', '#E6FAF1'), lambda: stick(BUTTER, None, None),
          lambda: stick('#B08CFF', 'hearts', '#EEE6FF')] + [lambda n=n: number(n) for n in range(1, 10)]
NAMES = ['pink striped candle', 'blue dotted candle', 'mint twisted candle', 'yellow candle', 'lilac candle with hearts'] + \
        ['number %d candle' % n for n in range(1, 10)]

if __name__ == '__main__':
    undo_thumb('Candles')
    for n, fn in enumerate(PIECES, 2):
        piece('Candles', n, fn(), inner=84)
    print('candles: %d pieces' % len(PIECES))
