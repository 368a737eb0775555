from lib import *

def note(sw=4):
    # two beamed eighth notes
    return outlined([
        ('ellipse', 'cx="-12" cy="15" rx="9" ry="7" transform="rotate(-22 -12 15)"', CREAM),
        ('ellipse', 'cx="14" cy="10" rx="9" ry="7" transform="rotate(-22 14 10)"', CREAM),
        ('rect', 'x="-7" y="-17" width="6" height="32"', CREAM),
        ('rect', 'x="19" y="-22" width="6" height="32"', CREAM),
        ('polygon', 'points="-7,-15 25,-22 25,-13 -7,-6"', CREAM),
    ], sw=sw)

def speaker(sw=4, waves=True):
    sh = [('polygon', 'points="-24,-9 -11,-9 5,-22 5,22 -11,9 -24,9"', CREAM)]
    if waves:
        sh += [('path', 'd="M13,-9 Q19,0 13,9"', None, 5),
               ('path', 'd="M19,-18 Q31,0 19,18"', None, 5)]
    return outlined(sh, sw=sw)

def star(sw=4, r=27, fill=BUTTER):
    p = star_points(0, 1, r, r * 0.48)
    return outlined([('polygon', f'points="{pts(p)}"', fill)], sw=sw)

def tiles(sw=4):
    cols = [PINK, BUTTER, MINT, CREAM]
    sh = []
    for i, (x, y) in enumerate([(-22, -22), (2, -22), (-22, 2), (2, 2)]):
        sh.append(('rect', f'x="{x}" y="{y}" width="20" height="20" rx="6"', cols[i]))
    return outlined(sh, sw=sw * 0.85)

def house(sw=4):
    return (outlined([
        ('rect', 'x="-17" y="-5" width="34" height="27" rx="3"', CREAM),
        ('rect', 'x="8" y="-22" width="8" height="14"', STRAW),
        ('polygon', 'points="-27,-1 0,-25 27,-1"', STRAW),
    ], sw=sw) + outlined([('rect', 'x="-6" y="7" width="12" height="15" rx="4"', CHOC)], sw=sw * 0.65))

def restart(sw=4):
    r = 16
    a0, a1 = math.radians(-50), math.radians(215)
    x0, y0 = r * math.cos(a0), r * math.sin(a0)
    x1, y1 = r * math.cos(a1), r * math.sin(a1)
    dx, dy = -math.sin(a1), math.cos(a1)      # clockwise tangent at the end
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (x1 + dx * 13, y1 + dy * 13)
    c1 = (x1 + nx * 12 - dx * 1, y1 + ny * 12 - dy * 1)
    c2 = (x1 - nx * 12 - dx * 1, y1 - ny * 12 - dy * 1)
    return outlined([
        ('path', f'd="M{f(x0)},{f(y0)} A{r},{r} 0 1 1 {f(x1)},{f(y1)}"', None, 8),
        ('polygon', f'points="{pts([tip, c1, c2])}"', CREAM),
    ], sw=sw)

def camera(sw=4):
    return (outlined([
        ('rect', 'x="-10" y="-20" width="16" height="10" rx="3"', CREAM),
        ('rect', 'x="-25" y="-13" width="50" height="31" rx="8"', CREAM),
    ], sw=sw) + outlined([('circle', 'cx="0" cy="2.5" r="11"', CHOC)], sw=sw * 0.75)
        + f'<circle cx="0" cy="2.5" r="6.5" fill="{SKY}"/><circle cx="-2.5" cy="0" r="2.2" fill="#FFFFFF"/>'
        + f'<rect x="14" y="-9" width="6" height="4" rx="2" fill="{STRAW}"/>')

def thumb(sw=4):
    return outlined([
        ('rect', 'x="-25" y="-4" width="10" height="26" rx="3"', SKY),
        ('path', 'd="M-13,-2 L-5,-8 Q-2,-14 -1,-22 Q0,-28 6,-26 Q11,-23 9,-14 L7,-6 L19,-6 '
                 'Q25,-6 24,0 Q26,4 23,7 Q25,11 21,14 Q23,19 17,21 L-13,21 Z"', CREAM),
    ], sw=sw) + (f'<path d="M13,1 L23,1 M13,7.5 L22,7.5 M13,14 L20,14" stroke="{OUT}" stroke-width="{f(sw * 0.75)}" '
                f'stroke-linecap="round" fill="none"/>')

def heart_path(cx, cy, s):
    # heart of width ~2s, centred near (cx, cy)
    return (f'M{f(cx)},{f(cy + s * 0.95)} C{f(cx - s * 1.25)},{f(cy + s * 0.15)} {f(cx - s * 1.05)},{f(cy - s * 0.95)} '
            f'{f(cx - s * 0.5)},{f(cy - s * 0.95)} C{f(cx - s * 0.2)},{f(cy - s * 0.95)} {f(cx)},{f(cy - s * 0.7)} '
            f'{f(cx)},{f(cy - s * 0.5)} C{f(cx)},{f(cy - s * 0.7)} {f(cx + s * 0.2)},{f(cy - s * 0.95)} '
            f'{f(cx + s * 0.5)},{f(cy - s * 0.95)} C{f(cx + s * 1.05)},{f(cy - s * 0.95)} {f(cx + s * 1.25)},{f(cy + s * 0.15)} '
            f'{f(cx)},{f(cy + s * 0.95)} Z')

def tick(sw=4, lw=9):
    return outlined([('path', 'd="M-20,1 L-6,15 L21,-13"', None, lw)], sw=sw)

def cross(sw=4, lw=9, r=14):
    return outlined([('path', f'd="M{-r},{-r} L{r},{r} M{r},{-r} L{-r},{r}"', None, lw)], sw=sw)

def arrow(sw=4):
    return outlined([('polygon', 'points="-25,-9 1,-9 1,-23 27,0 1,23 1,9 -25,9"', CREAM)], sw=sw)

def play_triangle(sw=4, s=1.0):
    p = [(-15 * s, -22 * s), (25 * s, 0), (-15 * s, 22 * s)]
    return outlined([('polygon', f'points="{pts(p)}"', CREAM)], sw=sw)
