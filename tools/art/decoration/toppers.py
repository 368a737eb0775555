"""Toppers: Toppers/Images/n and Toppers/Thumbs/n (n from 2; 1 is the undo thumbnail)."""
import math
from deco import *

SW = 4.5
EYE = '#3B2418'


def face(cx, cy, s=1.0, blush=True):
    b = ellipse(cx - 11 * s, cy, 4.2 * s, 5.4 * s, fill=EYE, stroke=None) + ellipse(cx + 11 * s, cy, 4.2 * s, 5.4 * s, fill=EYE, stroke=None)
    b += circle(cx - 12.5 * s, cy - 2 * s, 1.6 * s, fill=WHITE, stroke=None) + circle(cx + 9.5 * s, cy - 2 * s, 1.6 * s, fill=WHITE, stroke=None)
    b += path('M %s %s Q %s %s %s %s' % (f(cx - 6 * s), f(cy + 7 * s), f(cx), f(cy + 13 * s), f(cx + 6 * s), f(cy + 7 * s)), stroke=EYE, sw=3 * s)
    if blush:
        b += ellipse(cx - 20 * s, cy + 7 * s, 5 * s, 3 * s, fill=PINK, stroke=None, fill_opacity=0.8)
        b += ellipse(cx + 20 * s, cy + 7 * s, 5 * s, 3 * s, fill=PINK, stroke=None, fill_opacity=0.8)
    return b


def star(w=100, h=96):
    d = rg('st', 40, 36, 56, [(0, '#FFF1A8'), (0.6, BUTTER), (1, '#F2B230')])
    pts = star_pts(50, 52, 46, 22, 5)
    # rounded star: a smooth path through the points
    b = path(smooth_star(pts), fill='url(#st)', stroke=OL, sw=SW)
    b += face(50, 54, 0.9)
    b += highlight(36, 34, 7, 4, op=0.7)
    return Art(w, h, b, d)


def smooth_star(pts):
    """Star with softly rounded tips and corners."""
    n = len(pts)
    d = ''
    for k in range(n):
        p, q, r = pts[k - 1], pts[k], pts[(k + 1) % n]
        a = (q[0] + (p[0] - q[0]) * 0.16, q[1] + (p[1] - q[1]) * 0.16)
        c = (q[0] + (r[0] - q[0]) * 0.16, q[1] + (r[1] - q[1]) * 0.16)
        d += ('M' if k == 0 else 'L') + ' %s %s Q %s %s %s %s ' % (f(a[0]), f(a[1]), f(q[0]), f(q[1]), f(c[0]), f(c[1]))
    return d + 'Z'


def heart(w=96, h=88):
    d = rg('ht', 34, 30, 60, [(0, '#FF8FA8'), (0.6, STRAW), (1, '#C9345A')])
    b = path(heart_d(48, 46, 42), fill='url(#ht)', stroke=OL, sw=SW)
    b += path(heart_d(48, 47, 30), fill='none', stroke=WHITE, sw=3, stroke_opacity=0.35)
    b += highlight(28, 28, 9, 5, op=0.7)
    b += sparkle(76, 18, 7, fill=WHITE, stroke=OL, sw=1.5)
    return Art(w, h, b, d)


def flower(w=100, h=100, petal=PINK, dark='#F0709A', centre=BUTTER):
    b = ''
    for k in range(6):
        a = k * 60
        b += ellipse(50, 26, 16, 24, fill=petal, stroke=OL, sw=SW, transform='rotate(%d 50 50)' % a)
    for k in range(6):
        b += ellipse(50, 30, 7, 13, fill=WHITE, stroke=None, fill_opacity=0.35, transform='rotate(%d 50 50)' % (k * 60))
    b += circle(50, 50, 16, fill=centre, stroke=OL, sw=SW)
    b += face(50, 49, 0.55, blush=False)
    return Art(w, h, b)


def cupcake(w=100, h=112):
    d = rg('cf', 40, 30, 60, [(0, '#FFD3E0'), (0.5, PINK), (1, '#F0709A')])
    b = path('M 18 62 L 82 62 L 74 104 Q 73 108 68 108 L 32 108 Q 27 108 26 104 Z', fill=BUTTER, stroke=OL, sw=SW)
    for k in range(1, 5):
        xt, xb = 18 + 64 * k / 5, 27 + 46 * k / 5
        b += line(xt, 66, xb, 104, stroke='#EBAE3A', sw=3)
    b += face(50, 84, 0.8)
    # frosting in two tiers and a cherry
    b += path('M 12 62 C 8 44 24 40 30 42 C 30 30 40 26 50 28 C 60 26 70 30 70 42 C 76 40 92 44 88 62 '
              'Q 82 70 74 62 Q 66 70 58 62 Q 50 70 42 62 Q 34 70 26 62 Q 18 70 12 62 Z', fill='url(#cf)', stroke=OL, sw=SW)
    b += path('M 30 42 C 32 28 42 20 50 20 C 58 20 68 28 70 42', fill='none', stroke=OL, sw=3.5, stroke_opacity=0.5)
    b += circle(52, 16, 10, fill=STRAW, stroke=OL, sw=4)
    b += path('M 54 8 Q 56 3 61 1.5', stroke=OL, sw=3.5)
    b += highlight(48, 12, 3.5, 2.2, op=0.8)
    for (x, y, a), c in zip(((26, 52, 30), (44, 38, -20), (60, 48, 60), (74, 54, -40), (38, 56, 80)), (SKY, BUTTER, MINT, WHITE, SKY)):
        b += sprinkle(x, y, a, c, L=10, w=4, sw=1.5)
    return Art(w, h, b, d)


def rainbow(w=124, h=84):
    b = ''
    cols = [STRAW, '#FF9F43', BUTTER, MINT, SKY]
    for k, c in enumerate(cols):
        r = 50 - k * 8
        b += path('M %s 66 A %s %s 0 0 1 %s 66' % (f(62 - r), f(r), f(r), f(62 + r)), stroke=OL, sw=10.5)
    for k, c in enumerate(cols):
        r = 50 - k * 8
        b += path('M %s 66 A %s %s 0 0 1 %s 66' % (f(62 - r), f(r), f(r), f(62 + r)), stroke=c, sw=6.5)
    for cx in (18, 106):
        b += path(blob_d(cx, 66, 18, 13, 8, 0.1, seed=cx), fill=WHITE, stroke=OL, sw=SW)
        b += ellipse(cx - 4, 62, 7, 4, fill='#EAF7FF', stroke=None)
    return Art(w, h, b)


def butterfly(w=112, h=90):
    d = lg('bw', 0, 0, 112, 0, [(0, '#C9A6FF'), (0.5, '#FFB3C9'), (1, '#C9A6FF')])
    b = ''
    for sgn in (-1, 1):
        tf = '' if sgn > 0 else 'translate(112 0) scale(-1 1)'
        wing = path('M 56 44 C 70 10 104 4 104 28 C 104 42 88 48 74 48 C 92 52 100 68 90 80 C 80 90 62 76 56 56 Z',
                    fill='url(#bw)', stroke=OL, sw=SW)
        wing += circle(86, 28, 8, fill=WHITE, stroke=None, fill_opacity=0.6) + circle(80, 68, 5.5, fill=BUTTER, stroke=OL, sw=2.5)
        b += g(wing, tf) if tf else wing
    b += ellipse(56, 52, 8, 26, fill=CHOC, stroke=OL, sw=4)
    b += path('M 52 28 Q 44 12 38 10 M 60 28 Q 68 12 74 10', stroke=OL, sw=3.5)
    b += circle(38, 10, 4, fill=OL, stroke=None) + circle(74, 10, 4, fill=OL, stroke=None)
    b += circle(53, 40, 2, fill=WHITE, stroke=None) + circle(59, 40, 2, fill=WHITE, stroke=None)
    return Art(w, h, b, d)


def crown(w=112, h=84):
    d = lg('cr', 0, 10, 0, 80, [(0, '#FFF1A8'), (1, '#F2B230')])
    b = path('M 12 72 L 8 24 L 32 44 L 56 12 L 80 44 L 104 24 L 100 72 Z', fill='url(#cr)', stroke=OL, sw=SW)
    b += rect(10, 62, 92, 16, rx=6, fill='#F6C544', stroke=OL, sw=4)
    for x, c in ((30, STRAW), (56, SKY), (82, MINT)):
        b += circle(x, 70, 5.5, fill=c, stroke=OL, sw=2.5)
    for x, y in ((8, 22), (56, 10), (104, 22)):
        b += circle(x, y, 7, fill=PINK, stroke=OL, sw=3.5)
    b += highlight(36, 50, 6, 3, op=0.6)
    return Art(w, h, b, d)


def teddy(w=100, h=94):
    fur, light = '#C98A55', '#F2C894'
    b = circle(22, 24, 16, fill=fur, stroke=OL, sw=SW) + circle(78, 24, 16, fill=fur, stroke=OL, sw=SW)
    b += circle(22, 24, 8, fill=light, stroke=None) + circle(78, 24, 8, fill=light, stroke=None)
    b += ellipse(50, 54, 40, 36, fill=fur, stroke=OL, sw=SW)
    b += ellipse(50, 66, 18, 14, fill=light, stroke=OL, sw=3.5)
    b += ellipse(50, 60, 6, 4.5, fill=EYE, stroke=None)
    b += path('M 44 70 Q 50 76 56 70', stroke=EYE, sw=3)
    b += circle(36, 48, 4.5, fill=EYE, stroke=None) + circle(64, 48, 4.5, fill=EYE, stroke=None)
    b += circle(35, 46.5, 1.6, fill=WHITE, stroke=None) + circle(63, 46.5, 1.6, fill=WHITE, stroke=None)
    b += ellipse(26, 62, 6, 3.5, fill=PINK, stroke=None, fill_opacity=0.8) + ellipse(74, 62, 6, 3.5, fill=PINK, stroke=None, fill_opacity=0.8)
    # a little bow on one ear
    b += path('M 80 10 Q 70 0 68 10 Q 70 20 80 12 Q 90 20 92 10 Q 90 0 80 10 Z', fill=PINK, stroke=OL, sw=3)
    b += highlight(38, 30, 7, 4, op=0.35)
    return Art(w, h, b)


def bow(w=112, h=74, col=PINK, dark='#E8678F'):
    b = path('M 56 36 C 40 14 10 6 8 24 C 6 40 30 50 56 40 Z', fill=col, stroke=OL, sw=SW)
    b += path('M 56 36 C 72 14 102 6 104 24 C 106 40 82 50 56 40 Z', fill=col, stroke=OL, sw=SW)
    b += path('M 50 42 L 36 70 L 46 66 L 52 72 L 56 44 Z', fill=dark, stroke=OL, sw=4)
    b += path('M 62 42 L 76 70 L 66 66 L 60 72 L 56 44 Z', fill=dark, stroke=OL, sw=4)
    b += ellipse(56, 38, 11, 10, fill=dark, stroke=OL, sw=4)
    b += path('M 20 22 Q 30 18 42 28 M 92 22 Q 82 18 70 28', stroke=WHITE, sw=3.5, stroke_opacity=0.6)
    return Art(w, h, b)


def balloons(w=96, h=124):
    b = ''
    for x, y, c, sx in ((28, 34, SKY, 44), (68, 30, BUTTER, 48), (48, 22, STRAW, 46)):
        b += path('M %s %s Q %s %s %s 118' % (f(x), f(y + 25), f((x + sx) / 2 + 6), f(y + 60), f(sx)), stroke=OL, sw=2.5)
    for x, y, c in ((28, 34, SKY), (68, 30, BUTTER), (48, 22, STRAW)):
        b += ellipse(x, y, 19, 23, fill=c, stroke=OL, sw=SW)
        b += poly([(x - 4, y + 26), (x + 4, y + 26), (x, y + 22)], fill=c, stroke=OL, sw=2.5)
        b += highlight(x - 7, y - 9, 4, 7, rot=20, op=0.65)
    b += path('M 44 114 Q 46 106 50 114 Q 46 122 44 114 Z', fill=PINK, stroke=OL, sw=2.5)
    return Art(w, h, b)


PIECES = [star, heart, flower, cupcake, rainbow, butterfly, crown, teddy, bow, balloons,
          lambda: flower(petal='#8FD3FF', centre='#FFF4E0')]
NAMES = ['smiling star', 'heart', 'pink flower', 'cupcake friend', 'rainbow with clouds', 'butterfly', 'crown',
         'teddy bear', 'pink bow', 'three balloons', 'blue flower']

if __name__ == '__main__':
    undo_thumb('Toppers')
    for n, fn in enumerate(PIECES, 2):
        piece('Toppers', n, fn(), inner=84)
    print('toppers: %d pieces' % len(PIECES))
