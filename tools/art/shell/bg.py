import sys, random; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *
# Backdrops are 1760 x 1520 so that every screen shape sees only backdrop around the 640 x 960
# stage (a 16:9 landscape screen shows about 1710 x 960, a 9:21 phone about 640 x 1500). Their
# middle was first drawn on a 960 x 1440 sheet: `centred` places that drawing, unchanged, in the
# middle, and the wall, counter and strings run the whole width.
W, H = 1760, 1520
OX, OY = (W - 960) // 2, (H - 1440) // 2

def centred(body):
    return f'<g transform="translate({OX} {OY})">\n{body}\n</g>'

SOFT = '#B58468'        # softer outline for the backdrops, so the buttons stay in front

def qpt(p0, c, p1, t):
    return ((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
            (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])

def bunting(p0, c, p1, n, size=58, cols=(PINK, BUTTER, MINT, SKY), sw=4):
    b = [f'<path d="M{f(p0[0])},{f(p0[1])} Q{f(c[0])},{f(c[1])} {f(p1[0])},{f(p1[1])}" fill="none" '
         f'stroke="{SOFT}" stroke-width="{sw}" stroke-linecap="round"/>']
    for i in range(n):
        ta, tb = (i + 0.12) / n, (i + 0.88) / n
        a, bb = qpt(p0, c, p1, ta), qpt(p0, c, p1, tb)
        m = qpt(p0, c, p1, (ta + tb) / 2)
        tip = (m[0], m[1] + size)
        col = cols[i % len(cols)]
        b.append(f'<polygon points="{pts([a, bb, tip])}" fill="{col}" stroke="{SOFT}" stroke-width="{sw}" stroke-linejoin="round"/>')
        b.append(f'<circle cx="{f(m[0])}" cy="{f(m[1] + size * 0.35)}" r="{f(size * 0.09)}" fill="#FFFFFF" fill-opacity="0.7"/>')
    return '\n'.join(b)

def wall(top, bottom, y0=0, y1=H, stripe='#FFFFFF', stripe_op=0.35, sw=44, gap=100):
    defs = lin('wall', 0, y0, 0, y1, [(0, top), (1, bottom)])
    b = [f'<rect x="0" y="{y0}" width="{W}" height="{y1 - y0}" fill="url(#wall)"/>']
    x = (W / 2) % gap - gap / 2 - sw / 2
    while x < W:
        b.append(f'<rect x="{f(x)}" y="{y0}" width="{sw}" height="{y1 - y0}" fill="{stripe}" fill-opacity="{stripe_op}"/>')
        x += gap
    return defs, '\n'.join(b)

def glow(id_, cx, cy, rx, ry, col='#FFFFFF', op=0.8):
    d = (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
         f'gradientTransform="translate({f(cx)} {f(cy)}) scale({f(rx)} {f(ry)})">'
         f'<stop offset="0" stop-color="{col}" stop-opacity="{op}"/>'
         f'<stop offset="0.5" stop-color="{col}" stop-opacity="{op * 0.45}"/>'
         f'<stop offset="1" stop-color="{col}" stop-opacity="0"/></radialGradient>')
    return d, f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="url(#{id_})"/>'

# Cabinet doors along the whole counter: the middle four where the first drawing had them.
DOORS = tuple(x + OX for x in (-560, -330, -100, 130, 360, 600, 830, 1060, 1290, 1520))

def counter(ytop, top_col='#FFE6B8', lip_col='#F5C98C', front_col='#FFD3DD', door_col='#FFE2E8',
            doors=DOORS, door_w=210, knob_dy=100):
    """Kitchen counter: the top surface, a rounded lip, cabinet doors with knobs."""
    b = []
    surf_h = 84
    b.append(f'<rect x="-10" y="{ytop}" width="{W + 20}" height="{surf_h}" fill="{top_col}" stroke="{SOFT}" stroke-width="4"/>')
    b.append(f'<rect x="-10" y="{ytop + 6}" width="{W + 20}" height="14" fill="#FFFFFF" fill-opacity="0.45"/>')
    ylip = ytop + surf_h
    b.append(f'<rect x="-10" y="{ylip}" width="{W + 20}" height="34" rx="12" fill="{lip_col}" stroke="{SOFT}" stroke-width="4"/>')
    yf = ylip + 34
    b.append(f'<rect x="-10" y="{yf}" width="{W + 20}" height="{H - yf + 10}" fill="{front_col}" stroke="{SOFT}" stroke-width="4"/>')
    for cx in doors:
        x = cx - door_w / 2
        b.append(f'<rect x="{f(x)}" y="{yf + 34}" width="{door_w}" height="{H - yf}" rx="22" fill="{door_col}" '
                 f'stroke="{SOFT}" stroke-width="4" stroke-opacity="0.6"/>')
        b.append(f'<rect x="{f(x + 22)}" y="{yf + 56}" width="{door_w - 44}" height="{H - yf}" rx="14" fill="none" '
                 f'stroke="#FFFFFF" stroke-width="5" stroke-opacity="0.6"/>')
        b.append(f'<circle cx="{cx}" cy="{yf + knob_dy}" r="11" fill="{BUTTER}" stroke="{SOFT}" stroke-width="4"/>')
    return '\n'.join(b)

def scatter(seed, n, box, shapes, avoid=()):
    rnd = random.Random(seed)
    out, placed = [], []
    tries = 0
    while len(out) < n and tries < 5000:
        tries += 1
        x, y = rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3])
        if any((x - px) ** 2 + (y - py) ** 2 < 90 ** 2 for px, py in placed):
            continue
        if any(a[0] < x < a[2] and a[1] < y < a[3] for a in avoid):
            continue
        placed.append((x, y))
        out.append(rnd.choice(shapes)(x, y, rnd))
    return '\n'.join(out)

def heart_at(col, op, s):
    return lambda x, y, r: f'<path d="{heart_path(x, y, s * r.uniform(0.8, 1.2))}" fill="{col}" fill-opacity="{op}"/>'

def dot_at(col, op, s):
    return lambda x, y, r: f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(s * r.uniform(0.7, 1.3))}" fill="{col}" fill-opacity="{op}"/>'

def spark_at(col, op, s):
    return lambda x, y, r: f'<path d="{sparkle_path(x, y, s * r.uniform(0.7, 1.3))}" fill="{col}" fill-opacity="{op}"/>'

# ---------------------------------------------------------------- splash
def side_swags(p_in_left, p_in_right, drop, n, **kw):
    """Two more swags of bunting from the ends of the middle one out past the picture's sides
    (coordinates of the first drawing)."""
    (xl, yl), (xr, yr) = p_in_left, p_in_right
    return '\n'.join([bunting((xl - 420, yl - 40), (xl - 210, yl + drop), (xl, yl), n, **kw),
                      bunting((xr, yr), (xr + 210, yr + drop), (xr + 420, yr - 40), n, **kw)])

def side_scatter(seed, n, y0, y1, shapes):
    """The wall's pattern on the parts only wide screens see (coordinates of the first drawing)."""
    return '\n'.join([scatter(seed, n, (-400, y0, -40, y1), shapes), scatter(seed + 1, n, (1000, y0, 1360, y1), shapes)])

def splash():
    d1, w = wall('#FFE1EA', '#FFF1E2', 0, 900 + OY)
    d2, g = glow('gl', 480, 600, 520, 460, '#FFFFFF', 0.85)
    shapes = [heart_at(PINK, 0.22, 16), dot_at(BUTTER, 0.35, 9), spark_at('#FFFFFF', 0.8, 16)]
    pat = scatter(11, 26, (40, 120, 920, 800), shapes, avoid=[(250, 380, 710, 860)])
    pat += side_scatter(12, 14, 60, 800, shapes) + scatter(14, 8, (40, -40, 920, 60), shapes)
    # The string stays below the stage's top edge (y 240 here) where it crosses the screen, so a
    # screen no taller than the stage (a 3:4 tablet) still shows it whole; the flags end above
    # the logo's cherry.
    bun = bunting((-20, 250), (480, 290), (980, 250), 11, size=50) + side_swags((-20, 250), (980, 250), 110, 5, size=50)
    body = '\n'.join([w, centred('\n'.join([g, pat, bun])), counter(822 + OY)])
    write('SplashScene', 'Background', W, H, body, d1 + d2)

splash()

# ---------------------------------------------------------------- main menu
def mini_cupcake(cx, yb, s, wrap):
    g = [f'<path d="M-30,-40 L30,-40 L22,0 L-22,0 Z" fill="{wrap}" stroke="{SOFT}" stroke-width="{f(4 / s)}" stroke-linejoin="round"/>',
         f'<path d="M-10,-38 L-8,-2 M10,-38 L8,-2" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="{f(4 / s)}"/>',
         f'<path d="M-36,-38 Q-40,-62 -16,-66 Q-8,-88 12,-80 Q36,-80 34,-58 Q42,-46 34,-36 Q20,-30 0,-34 Q-22,-28 -36,-38 Z" '
         f'fill="#FFF8F0" stroke="{SOFT}" stroke-width="{f(4 / s)}" stroke-linejoin="round"/>',
         f'<circle cx="4" cy="-88" r="10" fill="{STRAW}" stroke="{SOFT}" stroke-width="{f(4 / s)}"/>',
         f'<circle cx="1" cy="-91" r="3" fill="#FFFFFF" fill-opacity="0.8"/>']
    return f'<g transform="translate({cx} {yb}) scale({s})">' + ''.join(g) + '</g>'

def bowl(cx, yb):
    return '\n'.join([
        f'<rect x="{cx + 6}" y="{yb - 118}" width="14" height="80" rx="7" fill="#E3A977" stroke="{SOFT}" stroke-width="4" transform="rotate(20 {cx + 13} {yb - 60})"/>',
        f'<path d="M{cx - 64},{yb - 58} L{cx + 64},{yb - 58} Q{cx + 60},{yb} {cx},{yb} Q{cx - 60},{yb} {cx - 64},{yb - 58} Z" fill="{SKY}" stroke="{SOFT}" stroke-width="4" stroke-linejoin="round"/>',
        f'<rect x="{cx - 70}" y="{yb - 66}" width="140" height="14" rx="7" fill="#D2EEFF" stroke="{SOFT}" stroke-width="4"/>',
        f'<ellipse cx="{cx - 34}" cy="{yb - 36}" rx="9" ry="13" fill="#FFFFFF" fill-opacity="0.55"/>'])

def jar(cx, yb, w, h, lid, fill_col, content):
    x0 = cx - w / 2
    b = [f'<rect x="{f(x0)}" y="{f(yb - h)}" width="{w}" height="{h}" rx="{f(w * 0.22)}" fill="#EAF7FF" fill-opacity="0.9" '
         f'stroke="{SOFT}" stroke-width="4"/>',
         f'<rect x="{f(x0 + 8)}" y="{f(yb - h * 0.62)}" width="{w - 16}" height="{f(h * 0.62 - 8)}" rx="{f(w * 0.16)}" fill="{fill_col}"/>',
         content,
         f'<rect x="{f(x0 - 4)}" y="{f(yb - h - 16)}" width="{w + 8}" height="24" rx="9" fill="{lid}" stroke="{SOFT}" stroke-width="4"/>',
         f'<rect x="{f(x0 + 10)}" y="{f(yb - h + 18)}" width="9" height="{f(h * 0.5)}" rx="4.5" fill="#FFFFFF" fill-opacity="0.7"/>']
    return '\n'.join(b)

def shelf(x0, x1, y):
    return '\n'.join([
        f'<path d="M{x0 + 30},{y} L{x0 + 30},{y + 40} L{x0 + 62},{y}" fill="none" stroke="{SOFT}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>',
        f'<path d="M{x1 - 30},{y} L{x1 - 30},{y + 40} L{x1 - 62},{y}" fill="none" stroke="{SOFT}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>',
        f'<rect x="{x0}" y="{y - 16}" width="{x1 - x0}" height="20" rx="8" fill="#E9B98A" stroke="{SOFT}" stroke-width="4"/>'])

def whisk(cx, y0, L):
    b = [f'<rect x="{cx - 9}" y="{y0}" width="18" height="{L * 0.42}" rx="9" fill="{PINK}" stroke="{SOFT}" stroke-width="4"/>',
         f'<circle cx="{cx}" cy="{y0 + 10}" r="4" fill="#FFFFFF" fill-opacity="0.8"/>']
    yb = y0 + L * 0.42
    for k in (-1, -0.45, 0.45, 1):
        b.append(f'<path d="M{f(cx + k * 5)},{f(yb)} C{f(cx + k * 42)},{f(yb + L * 0.25)} {f(cx + k * 22)},{f(y0 + L)} {f(cx)},{f(y0 + L)}" '
                 f'fill="none" stroke="#B9C4CC" stroke-width="5" stroke-linecap="round"/>')
    b.append(f'<path d="M{f(cx)},{f(yb)} L{f(cx)},{f(y0 + L)}" stroke="#B9C4CC" stroke-width="5" stroke-linecap="round"/>')
    return '\n'.join(b)

def spoon(cx, y0, L):
    return '\n'.join([
        f'<rect x="{cx - 7}" y="{y0}" width="14" height="{L * 0.7}" rx="7" fill="#E3A977" stroke="{SOFT}" stroke-width="4"/>',
        f'<ellipse cx="{cx}" cy="{f(y0 + L * 0.82)}" rx="22" ry="{f(L * 0.18)}" fill="#E3A977" stroke="{SOFT}" stroke-width="4"/>',
        f'<ellipse cx="{cx - 6}" cy="{f(y0 + L * 0.78)}" rx="6" ry="{f(L * 0.08)}" fill="#FFFFFF" fill-opacity="0.5"/>'])

def spatula(cx, y0, L):
    return '\n'.join([
        f'<rect x="{cx - 7}" y="{y0}" width="14" height="{L * 0.6}" rx="7" fill="{MINT}" stroke="{SOFT}" stroke-width="4"/>',
        f'<rect x="{cx - 24}" y="{f(y0 + L * 0.58)}" width="48" height="{f(L * 0.42)}" rx="14" fill="{SKY}" stroke="{SOFT}" stroke-width="4"/>',
        f'<rect x="{cx - 15}" y="{f(y0 + L * 0.64)}" width="8" height="{f(L * 0.26)}" rx="4" fill="#FFFFFF" fill-opacity="0.55"/>'])

def hook_rail(x0, x1, y, hooks):
    b = [f'<rect x="{x0}" y="{y - 8}" width="{x1 - x0}" height="16" rx="8" fill="#E9B98A" stroke="{SOFT}" stroke-width="4"/>']
    for hx in hooks:
        b.append(f'<path d="M{hx},{y + 6} L{hx},{y + 22} Q{hx},{y + 32} {hx - 8},{y + 30}" fill="none" stroke="{SOFT}" stroke-width="5" stroke-linecap="round"/>')
    return '\n'.join(b)

def cake_stand(cx, yb, w=150):
    h = 96
    b = [f'<path d="M{cx - 26},{yb} L{cx + 26},{yb} L{cx + 10},{yb - 40} L{cx - 10},{yb - 40} Z" fill="#FFFFFF" stroke="{SOFT}" stroke-width="4" stroke-linejoin="round"/>',
         f'<rect x="{f(cx - w / 2 - 14)}" y="{yb - 52}" width="{w + 28}" height="14" rx="7" fill="#FFFFFF" stroke="{SOFT}" stroke-width="4"/>']
    yt = yb - 52 - h
    b.append(f'<rect x="{f(cx - w / 2)}" y="{yt}" width="{w}" height="{h}" rx="14" fill="#F7D9A8" stroke="{SOFT}" stroke-width="4"/>')
    b.append(f'<rect x="{f(cx - w / 2)}" y="{yt + h * 0.5 - 6}" width="{w}" height="12" fill="{PINK}" fill-opacity="0.8"/>')
    # drippy icing
    d = f'M{f(cx - w / 2)},{yt + 14} Q{f(cx - w / 2)},{yt} {f(cx - w / 2 + 14)},{yt} L{f(cx + w / 2 - 14)},{yt} Q{f(cx + w / 2)},{yt} {f(cx + w / 2)},{yt + 14} '
    n = 5; step = w / n
    for i in range(n):
        xa = cx + w / 2 - i * step
        xb = xa - step
        dl = 30 if i % 2 == 0 else 18
        d += f'L{f(xa)},{yt + 22} Q{f(xa - step * 0.25)},{yt + 22 + dl} {f((xa + xb) / 2)},{yt + 22 + dl * 0.6} Q{f(xb + step * 0.2)},{yt + 20} {f(xb)},{yt + 22} '
    d += 'Z'
    b.append(f'<path d="{d}" fill="#FFF8F0" stroke="{SOFT}" stroke-width="4" stroke-linejoin="round"/>')
    b.append(f'<circle cx="{cx}" cy="{yt - 14}" r="16" fill="{STRAW}" stroke="{SOFT}" stroke-width="4"/>')
    b.append(f'<circle cx="{cx - 5}" cy="{yt - 19}" r="4.5" fill="#FFFFFF" fill-opacity="0.75"/>')
    return '\n'.join(b)

def cookies(cx, yb):
    out = []
    for i, (dx, dy) in enumerate([(-14, -18), (12, -22), (-2, -40), (16, -48), (-16, -50)]):
        out.append(f'<circle cx="{cx + dx}" cy="{yb + dy}" r="13" fill="#E3A977" stroke="{SOFT}" stroke-width="3"/>'
                   f'<circle cx="{cx + dx - 4}" cy="{yb + dy - 3}" r="2.6" fill="{CHOC}"/><circle cx="{cx + dx + 4}" cy="{yb + dy + 3}" r="2.6" fill="{CHOC}"/>')
    return '\n'.join(out)

def candies(cx, yb, w):
    rnd = random.Random(5)
    out = []
    cols = [PINK, BUTTER, MINT, SKY, STRAW]
    for i in range(14):
        x = cx + rnd.uniform(-w / 2 + 16, w / 2 - 16)
        y = yb - 14 - rnd.uniform(0, 50)
        out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="8" fill="{cols[i % 5]}" stroke="{SOFT}" stroke-width="2.5"/>')
    return '\n'.join(out)

def window(cx, cy, w, h):
    x0, y0 = cx - w / 2, cy - h / 2
    defs = lin('sky', 0, y0, 0, y0 + h, [(0, '#BDE6FF'), (1, '#E7F6FF')])
    b = [f'<rect x="{f(x0)}" y="{f(y0)}" width="{w}" height="{h}" rx="26" fill="#FFFFFF" stroke="{SOFT}" stroke-width="5"/>',
         f'<rect x="{f(x0 + 16)}" y="{f(y0 + 16)}" width="{w - 32}" height="{h - 32}" rx="16" fill="url(#sky)"/>',
         # clouds
         f'<path d="M{f(cx - 60)},{f(cy + 10)} a22,22 0 0 1 30,-26 a28,28 0 0 1 50,6 a20,20 0 0 1 12,38 Z" fill="#FFFFFF"/>',
         f'<rect x="{f(cx - 4)}" y="{f(y0 + 16)}" width="8" height="{h - 32}" fill="#FFFFFF"/>',
         f'<rect x="{f(x0 + 16)}" y="{f(cy - 4)}" width="{w - 32}" height="8" fill="#FFFFFF"/>',
         f'<rect x="{f(x0 - 16)}" y="{f(y0 + h - 10)}" width="{w + 32}" height="20" rx="9" fill="#E9B98A" stroke="{SOFT}" stroke-width="4"/>']
    return defs, '\n'.join(b)

def main_menu():
    d1, w = wall('#FFF1D9', '#FFF7EC', 0, 900 + OY, stripe=PINK, stripe_op=0.13)
    d2, g = glow('gl', 480, 760, 430, 380, '#FFFFFF', 0.9)
    shapes = [dot_at(PINK, 0.18, 8), spark_at('#FFFFFF', 0.9, 15), dot_at(MINT, 0.22, 7)]
    pat = scatter(21, 20, (40, 330, 920, 860), shapes, avoid=[(300, 560, 660, 900)])
    pat += side_scatter(22, 12, 220, 860, shapes) + scatter(24, 10, (40, -40, 920, 20), shapes)
    bun = '\n'.join([bunting((-30, 140), (480, 290), (990, 140), 11, size=62),
                     bunting((-30, 40), (480, 150), (990, 40), 9, size=50, cols=(BUTTER, MINT, SKY, PINK)),
                     side_swags((-30, 140), (990, 140), 110, 5, size=62),
                     side_swags((-30, 40), (990, 40), 90, 4, size=50, cols=(BUTTER, MINT, SKY, PINK))])
    items = '\n'.join([
        shelf(168, 378, 780),
        jar(228, 764, 80, 110, PINK, "#FFF0DC", cookies(228, 756)),
        jar(320, 764, 74, 88, MINT, "#FFFFFF", candies(320, 756, 74)),
        hook_rail(612, 812, 632, [652, 712, 772]),
        whisk(652, 660, 160), spoon(712, 660, 142), spatula(772, 660, 150),
        # seen only on landscape screens, whole from 4:3 on (x -160 ... 1120 of this sheet)
        shelf(-140, -10, 700),
        jar(-76, 684, 74, 96, BUTTER, "#FFFFFF", candies(-76, 676, 74)),
        shelf(970, 1100, 700),
        jar(1034, 684, 80, 104, MINT, "#FFF0DC", cookies(1034, 676)),
    ])
    on_counter = '\n'.join([bowl(262, 912), mini_cupcake(690, 914, 0.9, PINK), mini_cupcake(752, 916, 0.8, SKY),
                            cake_stand(-70, 914, 110), mini_cupcake(1010, 914, 0.85, MINT),
                            mini_cupcake(1072, 916, 0.75, PINK)])
    body = '\n'.join([w, centred('\n'.join([g, pat, bun])),
                      counter(880 + OY, front_col='#FFDCC2', door_col='#FFE8D6', knob_dy=250),
                      centred('\n'.join([items, on_counter]))])
    write('MainMenuScene', 'Background', W, H, body, d1 + d2)

main_menu()
