import sys, random; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *

WR = BUTTER            # wrapper colour
PLEAT = '#EBAE3A'
EYE = '#3B2418'
EYES = [(168, 314), (252, 314)]
WTOP, WBOT = 252, 398
def pleat_x(fr, y):
    xt, xb = 78 + 264 * fr, 108 + 204 * fr
    s = (y - WTOP) / (WBOT - WTOP)
    return xt + (xb - xt) * s
PLEATS = [k / 6 for k in range(1, 6)]

def wrapper():
    b = [f'<path d="M76,246 L344,246 L315,388 Q313,398 302,398 L118,398 Q107,398 105,388 Z" fill="{WR}" '
         f'stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>']
    for fr in PLEATS:
        b.append(f'<line x1="{f(pleat_x(fr, 256))}" y1="256" x2="{f(pleat_x(fr, 392))}" y2="392" '
                 f'stroke="{PLEAT}" stroke-width="5" stroke-linecap="round"/>')
    # shade on the right side of the cup
    b.append(f'<path d="M320,252 L339,252 L311,386 Q309,393 300,394 L296,394 Z" fill="{PLEAT}" fill-opacity="0.55"/>')
    return '\n'.join(b)

def tier(x0, x1, ytop, ybot, bumps, depth, col='url(#fr)'):
    """A frosting tier: a rounded top and a scalloped lower edge."""
    w = x1 - x0
    d = (f'M{f(x0)},{f(ybot - 8)} C{f(x0 - 4)},{f(ytop + (ybot - ytop) * 0.25)} {f(x0 + w * 0.22)},{f(ytop)} {f(x0 + w / 2)},{f(ytop)} '
         f'C{f(x1 - w * 0.22)},{f(ytop)} {f(x1 + 4)},{f(ytop + (ybot - ytop) * 0.25)} {f(x1)},{f(ybot - 8)} ')
    step = w / bumps
    for i in range(bumps):
        xa = x1 - i * step
        xb = xa - step
        d += f'Q{f((xa + xb) / 2)},{f(ybot + depth)} {f(xb)},{f(ybot - 8)} '
    d += 'Z'
    return f'<path d="{d}" fill="{col}" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>'

SPOTS = []
def sprinkles(seed, boxes, n):
    rnd = random.Random(seed)
    cols = [SKY, BUTTER, MINT, '#FFFFFF']
    out = []
    k = 0
    while len(out) < n and k < 500:
        k += 1
        x0, y0, x1, y1 = rnd.choice(boxes)
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        if any((x - px) ** 2 + (y - py) ** 2 < 26 ** 2 for px, py in SPOTS):
            continue
        SPOTS.append((x, y))
        rot = rnd.uniform(0, 180)
        out.append(f'<rect x="{f(x - 9)}" y="{f(y - 3.5)}" width="18" height="7" rx="3.5" fill="{cols[len(out) % 4]}" '
                   f'stroke="{OUT}" stroke-width="2" transform="rotate({f(rot)} {f(x)} {f(y)})"/>')
    return '\n'.join(out)

def open_eyes():
    b = []
    for x, y in EYES:
        b.append(f'<ellipse cx="{x}" cy="{y}" rx="16" ry="21" fill="{EYE}"/>')
        b.append(f'<circle cx="{x - 5}" cy="{y - 8}" r="6.5" fill="#FFFFFF"/>')
        b.append(f'<circle cx="{x + 5}" cy="{y + 7}" r="3" fill="#FFFFFF"/>')
    return '\n'.join(b)

def face():
    b = []
    for x in (124, 296):
        b.append(f'<ellipse cx="{x}" cy="346" rx="18" ry="10.5" fill="{PINK}" fill-opacity="0.75"/>')
    b.append(f'<path d="M186,338 Q210,376 234,338 Q210,346 186,338 Z" fill="{EYE}" stroke="{EYE}" stroke-width="5" stroke-linejoin="round"/>')
    b.append(f'<path d="M198,353 Q210,347 222,353 Q216,362 210,362 Q204,362 198,353 Z" fill="{STRAW}"/>')
    return '\n'.join(b)

def closed_eyes():
    """Eyelids the colour of the cup (with the pleats that run under them) and happy closed arcs."""
    b = []
    rx, ry = 24, 28
    for x, y in EYES:
        b.append(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{WR}"/>')
    for x, y in EYES:
        for fr in PLEATS:
            # pleat segment inside this eyelid, a little longer so it joins the pleat below it
            ya, yb = y - ry - 3, y + ry + 3
            xa, xb = pleat_x(fr, ya), pleat_x(fr, yb)
            if max(xa, xb) < x - rx - 4 or min(xa, xb) > x + rx + 4:
                continue
            b.append(f'<line x1="{f(xa)}" y1="{ya}" x2="{f(xb)}" y2="{yb}" stroke="{PLEAT}" stroke-width="5"/>')
    for x, y in EYES:
        b.append(f'<path d="M{x - 18},{y + 4} Q{x},{y - 20} {x + 18},{y + 4}" fill="none" stroke="{EYE}" '
                 f'stroke-width="7.5" stroke-linecap="round"/>')
    return '\n'.join(b)

def frosting():
    b = []
    tiers = [((56, 364, 168, 256, 6, 22), 'M96,224 Q140,200 190,202', (84, 206, 336, 236)),
             ((92, 328, 116, 196, 5, 20), 'M130,164 Q170,144 212,147', (122, 154, 300, 178)),
             ((136, 284, 66, 138, 4, 18), 'M168,104 Q190,89 212,91', (162, 100, 262, 122))]
    for i, (t, shine, box) in enumerate(tiers):
        b.append(tier(*t))
        b.append(f'<path d="{shine}" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-opacity="0.55"/>')
        b.append(sprinkles(3 + i, [box], [6, 5, 3][i]))
    return '\n'.join(b)

def cherry():
    return '\n'.join([
        f'<path d="M226,40 Q230,16 254,8" fill="none" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>',
        f'<path d="M226,40 Q230,16 254,8" fill="none" stroke="{CHOC}" stroke-width="5" stroke-linecap="round"/>',
        f'<circle cx="222" cy="56" r="26" fill="url(#ch)" stroke="{OUT}" stroke-width="6"/>',
        highlight(212, 46, 8, 5, op=0.75),
    ])

def sparkles():
    b = []
    for cx, cy, r in [(52, 92, 20), (372, 118, 15), (34, 190, 10), (392, 212, 9)]:
        b.append(f'<path d="{sparkle_path(cx, cy, r)}" fill="{BUTTER}" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>')
    return '\n'.join(b)

defs = (rad('fr', 150, 100, 300, [(0, '#FFD3E0'), (0.45, PINK), (1, '#F0709A')])
        + rad('ch', 212, 44, 34, [(0, '#FF7A95'), (1, STRAW)]))
logo = '\n'.join([sparkles(), wrapper(), face(), open_eyes(), frosting(), cherry(),
                  ])
write('SplashScene', 'Logo', 420, 420, logo, defs)
write('SplashScene', 'LogoEyes', 420, 420, closed_eyes())
shadow_defs = ('<radialGradient id="s" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
               'gradientTransform="translate(150 30) scale(148 28)">'
               '<stop offset="0" stop-color="#5B3A29" stop-opacity="0.5"/>'
               '<stop offset="0.55" stop-color="#5B3A29" stop-opacity="0.3"/>'
               '<stop offset="1" stop-color="#5B3A29" stop-opacity="0"/></radialGradient>')
shadow = '<ellipse cx="150" cy="30" rx="148" ry="28" fill="url(#s)"/>'
write('SplashScene', 'LogoShadow', 300, 60, shadow, shadow_defs)
