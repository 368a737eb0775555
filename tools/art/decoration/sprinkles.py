"""Sprinkles and sugar pearls: Sprinkles/Images/n and Sprinkles/Thumbs/n (n from 2; 1 is the undo
thumbnail). Each is a loose cluster that reads as one piece and looks right at any turn."""
import math, random
from deco import *

RAINBOW = [STRAW, '#FF9F43', BUTTER, MINT, SKY, '#B08CFF', PINK]
PASTEL = ['#FFC4D5', '#D2EEFF', '#FFEDB0', '#C2F0DC', '#E6DDFF', WHITE]
CHOCS = ['#7A4A2E', '#5E3722', '#A8714D', '#8E5A3A']


def cluster_pts(seed, n, rx, ry, gap):
    """Points in an oval blob, evenly spread, denser in the middle."""
    rnd = random.Random(seed)
    pts = []
    tries = 0
    while len(pts) < n and tries < 4000:
        tries += 1
        a = rnd.uniform(0, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0, 1))
        x, y = rx * r * math.cos(a), ry * r * math.sin(a)
        if all((x - px) ** 2 + (y - py) ** 2 > gap * gap for px, py in pts):
            pts.append((x, y))
    return pts, rnd


def jimmies(cols, seed, w=120, h=92, n=22):
    pts, rnd = cluster_pts(seed, n, w / 2 - 14, h / 2 - 12, 13)
    b = ''
    for k, (x, y) in enumerate(pts):
        b += sprinkle(w / 2 + x, h / 2 + y, rnd.uniform(0, 180), cols[k % len(cols)], L=18, w=6.5, sw=2.2)
    for k, (x, y) in enumerate(pts[::4]):
        b += ellipse(w / 2 + x - 2, h / 2 + y - 1.5, 2.5, 1.2, fill=WHITE, stroke=None, fill_opacity=0.7)
    return Art(w, h, b)


def pearls(main, light, seed, w=112, h=84, n=16, rmin=6, rmax=10):
    d = rg('pl', 0, 0, 1, [(0, light), (1, main)])
    pts, rnd = cluster_pts(seed, n, w / 2 - 14, h / 2 - 12, 17)
    b = ''
    for x, y in pts:
        r = rnd.uniform(rmin, rmax)
        cx, cy = w / 2 + x, h / 2 + y
        b += circle(cx, cy, r, fill=main, stroke=OL, sw=2.5)
        b += circle(cx - r * 0.2, cy - r * 0.2, r * 0.65, fill=light, stroke=None, fill_opacity=0.8)
        b += circle(cx - r * 0.38, cy - r * 0.38, r * 0.22, fill=WHITE, stroke=None)
    return Art(w, h, b)


def shapes(kind, cols, seed, w=120, h=92, n=11):
    pts, rnd = cluster_pts(seed, n, w / 2 - 16, h / 2 - 14, 21)
    b = ''
    for k, (x, y) in enumerate(pts):
        cx, cy = w / 2 + x, h / 2 + y
        c = cols[k % len(cols)]
        r = rnd.uniform(8, 11)
        if kind == 'star':
            b += poly(star_pts(cx, cy, r * 1.15, r * 0.55, 5, rnd.uniform(-110, -70)), fill=c, stroke=OL, sw=2.5)
        else:
            b += path(heart_d(cx, cy, r), fill=c, stroke=OL, sw=2.5,
                      transform='rotate(%s %s %s)' % (f(rnd.uniform(-30, 30)), f(cx), f(cy)))
        b += circle(cx - r * 0.35, cy - r * 0.3, r * 0.18, fill=WHITE, stroke=None, fill_opacity=0.8)
    return Art(w, h, b)


def nonpareils(seed, w=116, h=84, n=40):
    pts, rnd = cluster_pts(seed, n, w / 2 - 10, h / 2 - 9, 8.5)
    b = ''
    for k, c in enumerate(RAINBOW + [WHITE]):
        grp = [(w / 2 + x, h / 2 + y, 4.2) for j, (x, y) in enumerate(pts) if j % 8 == k]
        b += dots(grp, c, OL, 1.8)
    return Art(w, h, b)


def confetti(seed, w=120, h=92, n=13):
    pts, rnd = cluster_pts(seed, n, w / 2 - 14, h / 2 - 12, 20)
    b = ''
    for k, (x, y) in enumerate(pts):
        cx, cy = w / 2 + x, h / 2 + y
        b += ellipse(cx, cy, 9, 6.5, fill=RAINBOW[k % len(RAINBOW)], stroke=OL, sw=2.2,
                     transform='rotate(%s %s %s)' % (f(rnd.uniform(0, 180)), f(cx), f(cy)))
    return Art(w, h, b)


PIECES = [lambda: jimmies(RAINBOW, 1), lambda: jimmies(PASTEL, 2), lambda: jimmies(CHOCS + [WHITE], 3),
          lambda: pearls('#F4EEE8', WHITE, 4), lambda: pearls('#F2B230', '#FFF1A8', 5),
          lambda: pearls('#FF8FB1', '#FFD3E0', 6), lambda: shapes('star', [BUTTER, WHITE, SKY, PINK], 7),
          lambda: shapes('heart', [STRAW, PINK, WHITE, '#B08CFF'], 8), lambda: nonpareils(9), lambda: confetti(10)]
NAMES = ['rainbow sprinkles', 'pastel sprinkles', 'chocolate sprinkles', 'white sugar pearls', 'gold pearls', 'pink pearls',
         'star sprinkles', 'heart sprinkles', 'hundreds and thousands', 'confetti discs']

if __name__ == '__main__':
    undo_thumb('Sprinkles')
    for n, fn in enumerate(PIECES, 2):
        piece('Sprinkles', n, fn(), inner=86)
    print('sprinkles: %d pieces' % len(PIECES))
