"""Fruit pieces: Fruit/Images/n and Fruit/Thumbs/n (n from 2; 1 is the undo thumbnail)."""
import math
from deco import *

SW = 4.5


def strawberry(w=70, h=84):
    d = rg('sb', 26, 34, 46, [(0, '#FF7A95'), (0.6, STRAW), (1, '#C9345A')])
    body = 'M 35 80 C 18 74 5 52 6 36 C 7 22 20 18 35 22 C 50 18 63 22 64 36 C 65 52 52 74 35 80 Z'
    b = path(body, fill='url(#sb)', stroke=OL, sw=SW)
    for x, y in ((22, 36), (35, 33), (48, 36), (17, 49), (29, 47), (41, 47), (53, 49), (24, 60), (36, 60), (47, 60), (35, 71)):
        b += ellipse(x, y, 2.2, 3.2, fill='#FFE9A8', stroke=None)
    leaves = 'M 14 24 Q 20 12 30 18 Q 33 6 40 18 Q 50 12 56 24 Q 46 28 40 24 Q 35 31 30 24 Q 22 29 14 24 Z'
    b += path(leaves, fill='#6CC58A', stroke=OL, sw=4)
    b += path('M 35 17 Q 36 9 41 4', stroke=OL, sw=7) + path('M 35 17 Q 36 9 41 4', stroke='#3E9E73', sw=3)
    b += highlight(18, 42, 5, 10, rot=15, op=0.55)
    return Art(w, h, b, d)


def strawberry_half(w=72, h=80):
    d = rg('sh', 30, 40, 40, [(0, '#FFF1F4'), (0.55, '#FFB3C6'), (1, '#F0567C')])
    body = 'M 36 76 C 18 70 5 50 6 34 C 7 18 20 12 36 16 C 52 12 65 18 66 34 C 67 50 54 70 36 76 Z'
    b = path(body, fill=STRAW, stroke=OL, sw=SW)
    inner = 'M 36 69 C 22 64 12 48 13 35 C 14 23 24 20 36 23 C 48 20 58 23 59 35 C 60 48 50 64 36 69 Z'
    b += path(inner, fill='url(#sh)', stroke=None)
    b += path('M 36 26 Q 30 44 36 62 Q 42 44 36 26 Z', fill='#FFF6F8', stroke=None)
    for x, y in ((16, 40), (56, 40), (22, 58), (50, 58), (36, 70)):
        b += ellipse(x, y, 1.8, 2.6, fill='#FFE9A8', stroke=None)
    b += path('M 16 18 Q 24 6 36 14 Q 48 6 56 18 Q 46 22 36 18 Q 26 22 16 18 Z', fill='#6CC58A', stroke=OL, sw=4)
    b += highlight(18, 30, 4, 7, rot=15, op=0.6)
    return Art(w, h, b, d)


def cherries(w=84, h=96):
    d = rg('ch1', 22, 62, 26, [(0, '#FF7A95'), (1, '#C9234E')])
    d += rg('ch2', 56, 66, 26, [(0, '#FF7A95'), (1, '#C9234E')])
    b = path('M 26 60 Q 30 30 50 8 M 60 62 Q 58 34 50 8', stroke=OL, sw=8)
    b += path('M 26 60 Q 30 30 50 8 M 60 62 Q 58 34 50 8', stroke='#6CC58A', sw=4)
    b += path('M 50 10 Q 62 0 76 8 Q 66 18 50 10 Z', fill='#8EDB9C', stroke=OL, sw=4)
    b += circle(25, 70, 19, fill='url(#ch1)', stroke=OL, sw=SW)
    b += circle(59, 73, 19, fill='url(#ch2)', stroke=OL, sw=SW)
    b += highlight(18, 63, 6, 4, op=0.7) + highlight(52, 66, 6, 4, op=0.7)
    return Art(w, h, b, d)


def blueberries(w=86, h=70):
    b = ''
    for cx, cy, r in ((24, 42, 20), (62, 44, 20), (43, 28, 20)):
        d_id = 'bb%d' % cx
        b += circle(cx, cy, r, fill='#5B6FD8', stroke=OL, sw=SW)
        b += circle(cx - 5, cy - 4, r * 0.62, fill='#7D8FF0', stroke=None, fill_opacity=0.8)
        # the little crown on top
        b += poly(star_pts(cx + 3, cy - 2, 6.5, 3, 5), fill='#3E4AA8', stroke=None)
        b += highlight(cx - 9, cy - 8, 4, 2.6, op=0.7)
    return Art(w, h, b)


def raspberry(w=64, h=72):
    b = path('M 32 70 C 14 64 6 46 8 30 C 10 16 22 10 32 12 C 42 10 54 16 56 30 C 58 46 50 64 32 70 Z', fill='#E24A78', stroke=OL, sw=SW)
    for j, (y, n, x0, step) in enumerate(((24, 4, 17, 10), (35, 5, 12, 10), (46, 4, 17, 10), (57, 3, 22, 10))):
        for i in range(n):
            x = x0 + i * step
            b += circle(x, y, 6, fill='#F26A93', stroke='#B52F5F', sw=2)
            b += circle(x - 2, y - 2, 1.8, fill=WHITE, stroke=None, fill_opacity=0.7)
    b += path('M 20 14 Q 26 4 32 10 Q 38 4 44 14 Q 38 16 32 13 Q 26 16 20 14 Z', fill='#6CC58A', stroke=OL, sw=3.5)
    return Art(w, h, b)


def kiwi(w=86, h=86):
    d = rg('kw', 43, 43, 34, [(0, '#F3FFD0'), (0.3, '#C9EE7A'), (1, '#8CCB3C')])
    b = circle(43, 43, 39, fill='#A27546', stroke=OL, sw=SW)
    b += circle(43, 43, 33, fill='url(#kw)', stroke=None)
    b += ellipse(43, 43, 9, 11, fill='#FBFFE8', stroke=None)
    for k in range(14):
        a = math.radians(k * 360 / 14)
        x, y = 43 + 17 * math.cos(a), 43 + 17 * math.sin(a)
        b += ellipse(x, y, 1.9, 3.6, fill='#3B2418', stroke=None, transform='rotate(%s %s %s)' % (f(k * 360 / 14 + 90), f(x), f(y)))
    for k in range(14):
        a = math.radians(k * 360 / 14 + 13)
        b += line(43 + 12 * math.cos(a), 43 + 12 * math.sin(a), 43 + 29 * math.cos(a), 43 + 29 * math.sin(a), stroke=WHITE, sw=1.5, stroke_opacity=0.5)
    b += highlight(28, 24, 8, 4, op=0.5)
    return Art(w, h, b, d)


def citrus(main, light, rind, pith, w=88, h=88, seg=10):
    c = w / 2
    d = rg('ci', c - 8, c - 8, c, [(0, light), (1, main)])
    b = circle(c, c, c - 4, fill=rind, stroke=OL, sw=SW)
    b += circle(c, c, c - 10, fill=pith, stroke=None)
    b += circle(c, c, c - 14, fill='url(#ci)', stroke=None)
    for k in range(seg):
        a = math.radians(k * 360 / seg)
        b += line(c + 4 * math.cos(a), c + 4 * math.sin(a), c + (c - 14) * math.cos(a), c + (c - 14) * math.sin(a), stroke=pith, sw=3.5)
    b += circle(c, c, 5, fill=pith, stroke=None)
    b += highlight(c - 18, c - 20, 9, 4.5, op=0.5)
    return Art(w, h, b, d)


def lemon_wedge(w=96, h=58):
    d = rg('lw', 48, 8, 50, [(0, '#FFF6C4'), (1, '#FFD93D')])
    b = path('M 6 8 A 42 42 0 0 0 90 8 Z', fill='#FFD23F', stroke=OL, sw=SW)
    b += path('M 13 9 A 35 35 0 0 0 83 9 Z', fill='#FFFBE6', stroke=None)
    b += path('M 17 10 A 31 31 0 0 0 79 10 Z', fill='url(#lw)', stroke=None)
    for k in range(1, 6):
        a = math.radians(k * 30)
        b += line(48, 10, 48 - 31 * math.cos(a), 10 + 31 * math.sin(a), stroke='#FFFBE6', sw=3)
    b += path('M 6 8 A 42 42 0 0 0 90 8 Z', fill='none', stroke=OL, sw=SW)
    b += line(6, 8, 90, 8, stroke=OL, sw=SW)
    b += highlight(26, 20, 7, 3.5, rot=-20, op=0.5)
    return Art(w, h, b, d)


def banana(w=92, h=66):
    b = ''
    for cx, cy in ((30, 38), (60, 30)):
        b += ellipse(cx, cy + 3, 25, 22, fill='#F2D48A', stroke=OL, sw=SW)
        b += ellipse(cx, cy, 21, 18, fill='#FFF3C4', stroke=None)
        for k in range(3):
            a = math.radians(90 + k * 120)
            b += ellipse(cx + 5 * math.cos(a), cy + 5 * math.sin(a), 2.4, 1.6, fill='#C9A45A', stroke=None)
        b += highlight(cx - 10, cy - 9, 5, 3, op=0.6)
    return Art(w, h, b)


def grapes(w=74, h=96):
    d = rg('gp', 30, 40, 50, [(0, '#C9A6FF'), (1, '#8A63D2')])
    b = path('M 38 20 Q 40 8 48 4', stroke=OL, sw=7) + path('M 38 20 Q 40 8 48 4', stroke='#A27546', sw=3)
    b += path('M 40 14 Q 56 2 68 14 Q 54 22 40 14 Z', fill='#8EDB9C', stroke=OL, sw=3.5)
    for x, y in ((15, 30), (37, 30), (59, 30), (16, 47), (37, 47), (58, 47), (26, 63), (48, 63), (37, 79)):
        b += circle(x, y, 11.5, fill='url(#gp)', stroke=OL, sw=3.5)
        b += circle(x - 4, y - 4, 2.8, fill=WHITE, stroke=None, fill_opacity=0.7)
    return Art(w, h, b, d)


PIECES = [strawberry, strawberry_half, cherries, blueberries, raspberry, kiwi,
          lambda: citrus('#FFA53D', '#FFD08A', '#FF8C1A', '#FFF1DC'),
          lemon_wedge, banana, grapes]
NAMES = ['strawberry', 'half strawberry', 'two cherries', 'three blueberries', 'raspberry', 'kiwi slice',
         'orange slice', 'lemon wedge', 'banana slices', 'bunch of grapes']

if __name__ == '__main__':
    undo_thumb('Fruit')
    for n, fn in enumerate(PIECES, 2):
        piece('Fruit', n, fn())
    print('fruit: %d pieces' % len(PIECES))
