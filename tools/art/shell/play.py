import sys, random; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *

def frosting_path(cx, cy, rtop, rbase, drips, steps=180):
    """Round frosting: full radius over the top half, drips hanging over the lower half."""
    p = []
    for i in range(steps + 1):
        a = math.radians(-180 + 360 * i / steps)   # from the left, over the top, back round the bottom
        deg = math.degrees(a)
        if deg <= 0:
            r = rtop
        else:
            r = rbase
            for th, ln, wd in drips:
                r = max(r, rbase + ln * math.exp(-((deg - th) / wd) ** 4))
            # blend into the top radius at both ends
            w = min(deg, 180 - deg)
            if w < 20:
                t = w / 20
                r = rtop * (1 - t) + r * t if r < rtop else r
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return 'M' + ' L'.join(f'{f(x)},{f(y)}' for x, y in p) + ' Z'

def play_button():
    W = 220; cx, cy = 110, 106
    defs = (rad('sp', 80, 70, 150, [(0, '#FFE9A6'), (0.6, BUTTER), (1, '#F6BC45')])
            + rad('fr', 80, 60, 120, [(0, '#FFD0DE'), (0.5, PINK), (1, '#F7759C')]))
    b = []
    b.append(f'<circle cx="110" cy="113" r="101" fill="#E49A2E" stroke="{OUT}" stroke-width="6"/>')
    b.append(f'<circle cx="110" cy="106" r="93" fill="url(#sp)"/>')
    drips = [(18, 20, 11), (52, 13, 9), (88, 22, 12), (124, 15, 10), (160, 20, 10)]
    fp = frosting_path(cx, cy, 86, 62, drips)
    b.append(f'<path d="{fp}" fill="url(#fr)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
    # sprinkles in a ring, away from the triangle
    rnd = random.Random(7)
    cols = [SKY, BUTTER, MINT, '#FFFFFF', SKY, BUTTER, MINT, '#FFFFFF']
    n = 14
    for i in range(n):
        a = 2 * math.pi * (i + 0.3) / n
        r = 68 if i % 2 else 60
        x, y = cx + r * math.cos(a), cy + r * math.sin(a) * 0.98
        if y > cy + 52: continue
        rot = rnd.uniform(0, 180)
        b.append(f'<rect x="{f(x - 7)}" y="{f(y - 2.6)}" width="14" height="5.2" rx="2.6" fill="{cols[i % 8]}" '
                 f'stroke="{OUT}" stroke-width="1.6" transform="rotate({f(rot)} {f(x)} {f(y)})"/>')
    b.append(highlight(68, 52, 28, 13, rot=-38, op=0.5))
    # the play triangle, nudged right so it looks centred
    tri = [(-24, -38), (42, 0), (-24, 38)]
    tri = [(cx + 4 + x, cy + y) for x, y in tri]
    b.append(outlined([('polygon', f'points="{pts(tri)}"', CREAM)], sw=5))
    b.append(f'<path d="M{f(tri[0][0] + 8)},{f(tri[0][1] + 16)} L{f(tri[0][0] + 8)},{f(tri[0][1] + 34)}" '
             f'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-opacity="0.8"/>')
    write('MainMenuScene', 'PlayButton', W, W, '\n'.join(b), defs)

def gear(name, body_col, rot=0, pressed=False):
    W = 100; cx = cy = 50
    n = 8; R = 45; r = 35
    p = []
    for i in range(n):
        c = 360 * i / n + rot
        for da, rr in [(-15, r), (-9, R), (9, R), (15, r)]:
            a = math.radians(c + da)
            p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    light = LIGHT[body_col]
    defs = rad('g', 36, 30, 62, [(0, light), (0.55, body_col), (1, SHADE[body_col])])
    b = [f'<polygon points="{pts(p)}" fill="url(#g)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>',
         f'<circle cx="50" cy="50" r="30" fill="none" stroke="{SHADE[body_col]}" stroke-width="3" stroke-opacity="0.7"/>',
         highlight(36, 30, 11, 6, op=0.5)]
    hub = STRAW if pressed else CREAM
    b.append(f'<circle cx="50" cy="50" r="15" fill="{hub}" stroke="{OUT}" stroke-width="4.5"/>')
    b.append(f'<circle cx="45.5" cy="45.5" r="4" fill="#FFFFFF" fill-opacity="0.7"/>')
    write('SettingsBar', name, W, W, '\n'.join(b), defs)

play_button()
gear('Gear', SKY)
gear('GearOpen', PINK, rot=22.5, pressed=True)
