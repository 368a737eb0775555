"""Sweets: Sweets/Images/n and Sweets/Thumbs/n (n from 2; 1 is the undo thumbnail)."""
import math
from deco import *

SW = 4.5


def swirl(cx, cy, r, col, turns=2.2, width=None, n=40):
    pts = []
    for k in range(n):
        t = k / (n - 1)
        a = t * turns * 2 * math.pi
        rr = r * t
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path('M %s %s ' % (f(pts[0][0]), f(pts[0][1])) + ' '.join('L %s %s' % (f(x), f(y)) for x, y in pts[1:]),
                stroke=col, sw=width or r * 0.34)


def lollipop(w=76, h=124, col=PINK, col2=SKY):
    b = rect(33, 62, 10, 58, rx=5, fill=WHITE, stroke=OL, sw=4)
    b += circle(38, 38, 33, fill=WHITE, stroke=OL, sw=SW)
    b += swirl(38, 38, 30, col, 2.3, 9)
    b += swirl(38, 38, 22, col2, 1.6, 5)
    b += circle(38, 38, 33, fill='none', stroke=OL, sw=SW)
    b += highlight(25, 22, 8, 4.5, op=0.7)
    # a ribbon bow on the stick
    b += path('M 38 70 Q 26 62 22 72 Q 26 80 38 72 Q 50 80 54 72 Q 50 62 38 70 Z', fill=BUTTER, stroke=OL, sw=3.5)
    return Art(w, h, b)


def bonbon(w=116, h=64, col=STRAW, stripe=WHITE):
    b = path('M 34 32 L 8 12 Q 2 32 8 52 Z', fill=col, stroke=OL, sw=4)
    b += path('M 82 32 L 108 12 Q 114 32 108 52 Z', fill=col, stroke=OL, sw=4)
    b += path('M 12 22 L 24 32 M 12 42 L 24 32 M 104 22 L 92 32 M 104 42 L 92 32', stroke=OL, sw=2.5, stroke_opacity=0.5)
    b += ellipse(58, 32, 28, 25, fill=col, stroke=OL, sw=SW)
    for k in (-12, 0, 12):
        b += path('M %s 9 Q %s 32 %s 55' % (f(58 + k), f(58 + k + 10), f(58 + k)), stroke=stripe, sw=5, stroke_opacity=0.9)
    b += ellipse(58, 32, 28, 25, fill='none', stroke=OL, sw=SW)
    b += highlight(48, 18, 8, 4, op=0.7)
    return Art(w, h, b)


def macaron(w=88, h=74, shell='#FFB3C9', fill_=WHITE, dark='#F08AAB'):
    b = ellipse(44, 52, 38, 15, fill=dark, stroke=OL, sw=SW)
    b += ellipse(44, 50, 38, 13, fill=shell, stroke=None)
    # the frilly feet and the cream between the shells
    b += rect(9, 33, 70, 14, rx=7, fill=fill_, stroke=OL, sw=4)
    b += path('M 6 30 Q 6 8 44 8 Q 82 8 82 30 Q 82 38 44 38 Q 6 38 6 30 Z', fill=shell, stroke=OL, sw=SW)
    b += path('M 16 20 Q 26 12 42 12', stroke=WHITE, sw=4, stroke_opacity=0.7)
    return Art(w, h, b)


def chocolate(w=84, h=84):
    d = lg('cc', 0, 0, 84, 84, [(0, '#A8714D'), (1, '#6A4028')])
    b = rect(6, 6, 72, 72, rx=10, fill='url(#cc)', stroke=OL, sw=SW)
    for i in range(2):
        for j in range(2):
            x, y = 12 + i * 32, 12 + j * 32
            b += rect(x, y, 28, 28, rx=5, fill='#8E5A3A', stroke='#5E3722', sw=2.5)
            b += rect(x + 3, y + 3, 22, 6, rx=3, fill='#B7835D', stroke=None, fill_opacity=0.7)
    b += highlight(22, 18, 7, 3.5, op=0.45)
    return Art(w, h, b, d)


def choc_heart(w=84, h=78):
    d = rg('chh', 30, 26, 50, [(0, '#B27A52'), (1, '#6A4028')])
    b = path(heart_d(42, 40, 36), fill='url(#chh)', stroke=OL, sw=SW)
    b += path('M 18 34 Q 30 40 40 34 Q 50 28 64 36', stroke='#F5D0A8', sw=4)
    b += highlight(24, 22, 7, 4, op=0.5)
    return Art(w, h, b, d)


def marshmallow(w=72, h=74, col='#FFD0DE'):
    b = path('M 8 22 L 8 56 Q 8 68 36 68 Q 64 68 64 56 L 64 22 Z', fill=col, stroke=OL, sw=SW)
    b += ellipse(36, 22, 28, 12, fill='#FFF0F5', stroke=OL, sw=SW)
    b += path('M 14 34 Q 14 58 36 60', stroke=WHITE, sw=5, stroke_opacity=0.6)
    b += ellipse(28, 19, 8, 3, fill=WHITE, stroke=None, fill_opacity=0.8)
    return Art(w, h, b)


def gummy_bear(w=68, h=88, col='#FF8A5C', light='#FFB894'):
    body = ('M 34 84 C 18 84 12 76 12 66 C 6 64 4 56 10 52 C 12 48 14 46 16 44 C 10 40 10 32 14 28 '
            'C 8 24 8 14 16 12 C 20 10 24 12 26 14 C 30 12 38 12 42 14 C 44 12 48 10 52 12 C 60 14 60 24 54 28 '
            'C 58 32 58 40 52 44 C 54 46 56 48 58 52 C 64 56 62 64 56 66 C 56 76 50 84 34 84 Z')
    b = path(body, fill=col, stroke=OL, sw=SW, fill_opacity=0.95)
    b += ellipse(34, 60, 14, 16, fill=light, stroke=None, fill_opacity=0.7)
    b += circle(27, 26, 3, fill=OL, stroke=None) + circle(41, 26, 3, fill=OL, stroke=None)
    b += ellipse(34, 33, 5, 3.5, fill='#C9523A', stroke=None)
    b += highlight(22, 20, 4, 6, rot=20, op=0.7)
    return Art(w, h, b)


def candy_cane(w=64, h=116):
    d = 'M 44 110 L 44 34 A 16 16 0 0 0 12 34 L 12 40'
    b = path(d, stroke=OL, sw=22) + path(d, stroke=WHITE, sw=13)
    b += path(d, stroke=STRAW, sw=13, stroke_dasharray='11 11', stroke_linecap='butt')
    b += path('M 40 100 L 40 40', stroke=WHITE, sw=3, stroke_opacity=0.6)
    return Art(w, h, b)


def donut(w=90, h=90):
    d = rg('dn', 40, 38, 46, [(0, '#F8D08A'), (1, '#D9994D')])
    b = circle(45, 45, 40, fill='url(#dn)', stroke=OL, sw=SW)
    icing = ('M 45 10 C 62 9 76 18 80 34 C 82 44 74 46 74 52 C 76 62 66 70 58 66 C 52 72 40 74 34 68 '
             'C 24 72 14 64 16 54 C 8 48 9 38 14 30 C 20 16 32 10 45 10 Z')
    b += path(icing, fill=PINK, stroke=OL, sw=4)
    b += circle(45, 45, 12, fill='#FFE9C9', stroke=OL, sw=4)
    for (x, y, a), c in zip(((30, 22, 20), (56, 20, -30), (70, 36, 70), (22, 42, -60), (64, 58, 10), (36, 62, 40), (48, 28, 80)),
                            (WHITE, SKY, BUTTER, MINT, WHITE, SKY, BUTTER)):
        b += sprinkle(x, y, a, c, L=10, w=4, sw=1.5)
    b += highlight(28, 24, 8, 4, op=0.5)
    return Art(w, h, b, d)


PIECES = [lollipop, bonbon, macaron,
          lambda: macaron(shell='#9FE3C5', dark='#5FC79F'),
          chocolate, choc_heart, marshmallow, gummy_bear, candy_cane, donut,
          lambda: bonbon(col='#8FD3FF', stripe=BUTTER),
          lambda: macaron(shell='#FFE27A', dark='#F2BE3A', fill_='#FFB3C9')]
NAMES = ['swirl lollipop', 'red wrapped candy', 'pink macaron', 'mint macaron', 'chocolate square', 'chocolate heart',
         'marshmallow', 'gummy bear', 'candy cane', 'pink donut', 'blue wrapped candy', 'lemon macaron']

if __name__ == '__main__':
    undo_thumb('Sweets')
    for n, fn in enumerate(PIECES, 2):
        piece('Sweets', n, fn())
    print('sweets: %d pieces' % len(PIECES))
