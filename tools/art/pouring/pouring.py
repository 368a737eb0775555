"""Pictures of the pouring station (GameImages/PouringScene) and their art.json."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'mixing'))
from stations import *  # noqa: E402

F = 'PouringScene'

# ---------------------------------------------------------------- the bowl seen from the side
# Picture coordinates below are from the rim's centre, x right, y DOWN; the rim's centre is the
# picture centre, so the bowl tilts about its rim with the default pivot.
RIM_RX, RIM_RY = 114, 58
OPEN_RX, OPEN_RY = 101, 50
DEPTH = 180              # rim centre to the bottom of the body
FOOT = (58, 18)          # foot half width, height
SPOUT = (-130, 2)        # tip of the pouring lip (picture coordinates)
BOX_W, BOX_H = 300, 2 * (DEPTH + FOOT[1] + 6)
# The back and the front are drawn in that box but cut to what they hold (less to draw when the
# bowl is tilted): the back keeps the rim's centre as its picture centre, the front is the body
# below it, at FRONT_DY under the rim's centre.
BACK_H = 128
FRONT_TOP, FRONT_H = BOX_H / 2 - 6, 210
FRONT_DY = FRONT_TOP + FRONT_H / 2 - BOX_H / 2
BB_RX, BB_RY = 92, 46   # the batter in the bowl
BATTER_Y0 = 2            # batter centre below the rim centre, full bowl
SINK, POURS = 39, 3
TILT = 47
POUR_OFFSET = (89, 318)

# ---------------------------------------------------------------- placement (canvas, y up)
MOULDS = [(-205, -150), (-5, -150), (-90, -320)]   # "Mold 1", "Mold 2", "Mold 3"
BOWL_REST = (190, -110)
M_INSIDE_START = -30     # the mould batter's local y before the pour (hidden behind the front)


def side_x(y):
    """Half width of the bowl body's outline at picture depth y (0 at the rim)."""
    if y <= 0:
        return RIM_RX
    t = min(1.0, y / DEPTH)
    # steep sides that round off near the bottom
    return RIM_RX * (1 - 0.18 * t ** 1.6) * math.sqrt(max(0.0, 1 - t ** 6))


def body_path(cx, cy):
    pts = []
    n = 28
    for i in range(n + 1):
        y = DEPTH * i / n
        pts.append((cx + side_x(y), cy + y))
    right = ' '.join('L %s %s' % (f(x), f(y)) for x, y in pts[1:])
    left = ' '.join('L %s %s' % (f(2 * cx - x), f(y)) for x, y in reversed(pts[:-1]))
    return 'M %s %s %s %s A %s %s 0 0 0 %s %s Z' % (f(cx + RIM_RX), f(cy), right, left, RIM_RX, RIM_RY, f(cx + RIM_RX), f(cy))


def spout_path(cx, cy, fill):
    sx_, sy_ = SPOUT
    return path('M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
        f(cx - RIM_RX + 6), f(cy - 16), f(cx + sx_ - 4), f(cy - 10), f(cx + sx_), f(cy + sy_),
        f(cx - RIM_RX + 2), f(cy + 14), f(cx - RIM_RX + 10), f(cy + 22)), fill=fill, stroke=OL, sw=4.5)


def bowl_back():
    cx, cy = BOX_W / 2, BOX_H / 2
    d = lg('inner', 0, cy - OPEN_RY, 0, cy + OPEN_RY, [(0, '#F6A0BC'), (0.6, '#FFC7D8'), (1, '#FFE3EC')])
    b = spout_path(cx, cy, '#FFD3E0')
    b += ellipse(cx, cy, RIM_RX, RIM_RY, fill='#FFD3E0', stroke=OL, sw=5)
    b += ellipse(cx, cy + 1, OPEN_RX, OPEN_RY, fill='url(#inner)', stroke=OL, sw=4)
    # a few smears of batter left on the far wall, seen once the bowl is empty
    b += path('M %s %s q 20 10 40 2 q 16 -6 30 4' % (f(cx - 60), f(cy - 20)), stroke='#F7DA96', sw=7, stroke_opacity=0.9)
    b += path('M %s %s q 16 -3 34 3' % (f(cx + 30), f(cy - 26)), stroke='#F7DA96', sw=6, stroke_opacity=0.9)
    return svg(BOX_W, BACK_H, g(b, 'translate(0 %s)' % f(BACK_H / 2 - cy)), d)


def bowl_front():
    cx, cy = BOX_W / 2, BOX_H / 2
    d = rg('body', cx - 60, cy + 50, 240, [(0, '#FFD3E0'), (0.55, PINK), (1, '#E86F95')])
    b = ''
    fy = cy + DEPTH - 6
    b += rect(cx - FOOT[0], fy, 2 * FOOT[0], FOOT[1] + 6, rx=10, fill='#E86F95', stroke=OL, sw=5)
    b += path(body_path(cx, cy), fill='url(#body)', stroke=OL, sw=5)
    # hearts round the body
    for x, y, s in ((-70, 70, 1.4), (0, 84, 1.6), (70, 70, 1.4), (-38, 136, 1.2), (38, 136, 1.2)):
        b += heart(cx + x, cy + y, s, fill=WHITE, fill_opacity=0.9)
    lip = ('M %s %s A %s %s 0 0 0 %s %s L %s %s A %s %s 0 0 1 %s %s Z'
           % (f(cx - RIM_RX), f(cy), RIM_RX, RIM_RY, f(cx + RIM_RX), f(cy), f(cx + OPEN_RX), f(cy + 1), OPEN_RX, OPEN_RY,
              f(cx - OPEN_RX), f(cy + 1)))
    b += path(lip, fill='#FFD3E0', stroke=None)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(cx - RIM_RX), f(cy), RIM_RX, RIM_RY, f(cx + RIM_RX), f(cy)), stroke=OL, sw=5)
    b += path('M %s %s A %s %s 0 0 0 %s %s' % (f(cx - OPEN_RX), f(cy + 1), OPEN_RX, OPEN_RY, f(cx + OPEN_RX), f(cy + 1)),
              stroke=OL, sw=4)
    b += highlight(cx - 88, cy + 70, 12, 34, rot=12, op=0.45)
    return svg(BOX_W, FRONT_H, g(b, 'translate(0 %s)' % f(-FRONT_TOP)), d)


def bowl_batter():
    w, h = 2 * BB_RX + 8, 2 * BB_RY + 8
    cx, cy = w / 2, h / 2
    d = rg('bt', cx - 40, cy - 14, 130, [(0, '#FFF6D2'), (0.55, '#FCE3A0'), (1, '#EFC46E')])
    b = ellipse(cx, cy, BB_RX, BB_RY, fill='url(#bt)', stroke=OL, sw=3.5)
    b += path('M %s %s Q %s %s %s %s' % (f(cx - 60), f(cy + 4), f(cx - 10), f(cy - 16), f(cx + 50), f(cy - 2)),
              stroke='#FFF8DE', sw=5, stroke_opacity=0.9)
    b += highlight(cx - 50, cy - 12, 22, 5, rot=-6, op=0.8)
    return svg(w, h, b, d)


def batter_drop():
    """A round, heavy blob: many of them overlap into a rope of batter."""
    w, h = 48, 60
    d = rg('dr', 18, 24, 34, [(0, '#FFF8DC'), (0.6, '#FCE3A0'), (1, '#EDC16A')])
    b = path('M 24 4 C 36 4, 44 18, 44 32 C 44 48, 36 56, 24 56 C 12 56, 4 48, 4 32 C 4 18, 12 4, 24 4 Z',
             fill='url(#dr)', stroke='#D9AE5C', sw=2.5)
    b += highlight(16, 24, 5, 10, rot=10, op=0.75)
    return svg(w, h, b, d)


# ---------------------------------------------------------------- background
def background():
    wd, wb = window(0, 380, 340, 190)
    # a gingham runner on the worktop under the moulds
    y0, y1 = sy(-90), sy(-420)
    x0t, x1t, x0b, x1b = sx(-330), sx(170), sx(-360), sx(200)
    mat = poly([(x0t, y0), (x1t, y0), (x1b, y1), (x0b, y1)], fill='#FFE1EA', stroke=OL, sw=4.5)
    stripes = ''
    for i in range(1, 10):
        t = i / 10
        stripes += 'M %s %s L %s %s ' % (f(x0t + (x1t - x0t) * t), f(y0), f(x0b + (x1b - x0b) * t), f(y1))
    mat += path(stripes, stroke=PINK, sw=16, stroke_opacity=0.45, stroke_linecap='butt')
    rows = ''
    for i in range(1, 7):
        t = i / 7
        y = y0 + (y1 - y0) * t
        rows += 'M %s %s L %s %s ' % (f(x0t + (x0b - x0t) * t), f(y), f(x1t + (x1b - x1t) * t), f(y))
    mat += path(rows, stroke=PINK, sw=18, stroke_opacity=0.45, stroke_linecap='butt')
    mat += path('M %s %s L %s %s' % (f(x0b + 6), f(y1 - 8), f(x1b - 6), f(y1 - 8)), stroke=WHITE, sw=3, stroke_opacity=0.8)
    # far sides: a cookie jar and a stack of bowls (wide screens only)
    far = ''
    jx, jy = sx(-600), sy(WORKTOP_BACK - 120)
    far += soft_ellipse(jx + 45, jy + 4, 70, 12)
    cookies = ''.join(circle(jx + 22 + 24 * k, jy - 40 - (k % 2) * 16, 12, fill='#D39A5E', stroke=OL, sw=3) for k in range(3))
    far += jar(jx, jy, 96, 110, SKY, '#FBEBD9', cookies)
    bx, by = sx(540), sy(WORKTOP_BACK - 120)  # whole on a 4:3 landscape screen (x up to 640)
    far += soft_ellipse(bx, by + 4, 96, 12)
    for k, c in enumerate((SKY, BUTTER, MINT)):
        w = 90 - 12 * k
        far += path('M %s %s A %s %s 0 0 0 %s %s Z' % (f(bx - w), f(by - 26 - 30 * k), f(w), f(40), f(bx + w), f(by - 26 - 30 * k)),
                    fill=c, stroke=OL, sw=4.5)
        far += ellipse(bx, by - 26 - 30 * k, w, 10, fill=WHITE, stroke=OL, sw=4)
    d, b = wallpaper()
    cd, cb = wall_cupboards()
    b += cb + wb + bunting(470, 40) + tiles()
    tdef, tb = worktop()
    b += tb + mat + far
    kd, kb = cabinets(sy(LIP), STRIP_H)
    return svg(BG_W, BG_H, b + kb, d + cd + wd + tdef + kd)


def build():
    write(F, 'Background', background())
    write(F, 'Counter', counter_strip())
    for k in range(3):
        write(F, 'MoldBack%d' % (k + 1), mould_svg(k, 'back'))
        write(F, 'MoldFront%d' % (k + 1), mould_svg(k, 'front'))
    write(F, 'MoldBatter', batter_in_mould_svg())
    write(F, 'BowlBack', bowl_back())
    write(F, 'BowlFront', bowl_front())
    write(F, 'BowlBatter', bowl_batter())
    write(F, 'BowlShadow', shadow_svg(250, 34))
    write(F, 'BatterDrop', batter_drop())


# ---------------------------------------------------------------- geometry
def up(p):
    """Picture coordinates (y down, from the rim centre) to local coordinates (y up)."""
    return (p[0], -p[1])


def pour_pose(m):
    return (m[0] + POUR_OFFSET[0], m[1] + POUR_OFFSET[1])


def outline_local():
    pts = [(x, -y) for y in range(0, DEPTH + 1, 6) for x in (side_x(y), -side_x(y))]
    pts += [(SPOUT[0], -SPOUT[1]), (RIM_RX, 0), (0, RIM_RY), (FOOT[0], -(DEPTH + FOOT[1])), (-FOOT[0], -(DEPTH + FOOT[1]))]
    return pts


def checks():
    # the batter stays inside the body outline at every level (else it shows outside the bowl)
    for k in range(POURS + 1):
        c = BATTER_Y0 + SINK * k
        for i in range(-20, 21):
            x = BB_RX * i / 20
            dy = BB_RY * math.sqrt(max(0.0, 1 - (x / BB_RX) ** 2))
            for y in (c - dy, c + dy):
                if y > 0:
                    assert abs(x) + 3 < side_x(y), ('batter pokes out', k, x, y)
        assert c + BB_RY < DEPTH - 2, ('batter below the bottom', k)
    # once empty, the batter is hidden under the front rim
    c = BATTER_Y0 + SINK * POURS
    assert c - BB_RY > OPEN_RY, 'empty bowl still shows batter'
    assert BATTER_Y0 + SINK * (POURS - 1) - BB_RY < OPEN_RY - 10, 'the last pour has no batter left to show'
    assert BATTER_Y0 - BB_RY > -OPEN_RY + 2, 'full batter pokes over the back rim'
    # the mould batter is hidden before the pour and stays inside the mould while it rises
    cx, cy, rx, ry = M_RIM
    for y_local in (M_INSIDE_START, BATTER_FULL_Y):
        ysvg = MOULD_H / 2 - y_local
        assert BATTER_RX + 2 < mould_side_x(ysvg + 4)
    c0 = MOULD_H / 2 - M_INSIDE_START
    for i in range(-10, 11):
        x = BATTER_RX * i / 10
        top = c0 - BATTER_RY * math.sqrt(max(0.0, 1 - (x / BATTER_RX) ** 2))
        assert top > ell_y(cx, cy, rx, ry, cx + x) + 2, 'mould batter visible before the pour'
    # the tilted bowl stays on the stage and the stream lands in the mould
    for m in MOULDS:
        p = pour_pose(m)
        xs = [p[0] + rot(q, TILT)[0] for q in outline_local()]
        assert max(xs) < 322 and min(xs) > -322, ('tilted bowl leaves the stage', m, max(xs), min(xs))
        spout = rot(up(SPOUT), TILT)
        assert abs(p[0] + spout[0] - m[0]) < M_INNER[2] * 0.4, 'stream misses the mould'


def manifest():
    m = {}
    spout_l = up(SPOUT)
    spout_t = rot(spout_l, TILT)
    land = [(mm[0] + POUR_OFFSET[0] + spout_t[0], mm[1] + POUR_OFFSET[1] + spout_t[1]) for mm in MOULDS]
    mould_rim = mould_local(M_RIM[1])
    m['Background'] = entry(F, 'Background', (0, 0),
        'Kitchen with a window and curtains, tiles, the worktop with a pink gingham runner under the moulds, mint cabinets; '
        '%d x %d, bottom layer. Same levels as the mixing and baking scenes: worktop from y %d back to the lip at y %d.'
        % (BG_W, BG_H, WORKTOP_BACK, LIP))
    m['Counter'] = entry(F, 'Counter', COUNTER_POS, 'Worktop lip and cabinets as a strip, identical to the bottom of Background.')
    names = ['Mold 1', 'Mold 2', 'Mold 3']
    colours = ['pink', 'mint', 'sky-blue']
    for k in range(3):
        m['MoldBack%d' % (k + 1)] = entry(F, 'MoldBack%d' % (k + 1), MOULDS[k],
            'The object "%s" (%s fluted cake mould), its own image: back of the rim, the empty inside and its soft shadow. '
            'It is a DropTarget (its picture plus 30; "Mold 2", whose picture the resting bowl\'s body already overlaps by 12, only plus 10). Children in order: "Mold Inside" (an empty '
            'holder at local (0, 0)) whose first child is the batter (MoldBatter), then "Front" (MoldFront%d). %s'
            % (names[k], colours[k], k + 1,
               'Moulds 1 and 2 stand at the back, 3 in front: keep that sibling order so the front one is drawn last.'
               if k == 0 else ''))
        m['MoldFront%d' % (k + 1)] = entry(F, 'MoldFront%d' % (k + 1), MOULDS[k],
            'Front of "%s" (body, fluted sides, front rim); child "Front" of the mould after "Mold Inside", same box as '
            'MoldBack%d, so the batter shows only inside the rim.' % (names[k], k + 1))
    m['MoldBatter'] = entry(F, 'MoldBatter', (MOULDS[0][0], MOULDS[0][1] + BATTER_FULL_Y),
        'The batter in a mould: first child of "Mold Inside", one per mould. Start it at local (0, %d): wholly hidden behind '
        'the front. The pour raises it to local y %d, where its surface fills the mould just below the rim (rim centre at '
        'local y %g). It never shows outside the mould at any height in between.' % (M_INSIDE_START, BATTER_FULL_Y, mould_rim))
    bowl_note = ('The object "Bowl", an item seen from the side, pink with hearts, pouring lip on the LEFT. Its own image is '
                 'BowlBack (the rim, the inside and the lip); the picture centre is the centre of the rim, so it tilts about '
                 'its rim with the default pivot (0.5, 0.5). Children, centre anchors, in order: "Shadow" (BowlShadow), '
                 '"Front" image repeating BowlBack, the batter `bowlMixture` (BowlBatter), "Body" (BowlFront, a touch '
                 'target too, since the item\'s own picture is only the rim), then the stream emitter "Stream" '
                 '(ParticleSystem of BatterDrop) at local %s, the tip of the lip. The pictures are cut to what they hold: '
                 'a tilted picture costs by its whole box. Collider: the lower body, a box of 140 x 120 centred at local '
                 '(10, -130): clear of "Mold 2" at rest, and a bowl carried onto a mould\'s centre touches that mould '
                 'before any other in the list. Interacts with "Mold 1", "Mold 2", "Mold 3". No hold picture. '
                 'Rest: the picture centre at %s.'
                 % (pt(spout_l), pt(BOWL_REST)))
    m['BowlBack'] = entry(F, 'BowlBack', BOWL_REST, bowl_note)
    m['BowlFront'] = entry(F, 'BowlFront', (BOWL_REST[0], BOWL_REST[1] - FRONT_DY),
        'Front of the bowl (body, front rim); child "Body" of "Bowl" at local (0, %g), after the batter, so the batter '
        'shows only inside the rim.' % -FRONT_DY)
    m['BowlBatter'] = entry(F, 'BowlBatter', (BOWL_REST[0], BOWL_REST[1] - BATTER_Y0),
        '`bowlMixture`: the batter in the bowl, a child of "Bowl" at local (0, %d) (centre anchors, so anchored = local). '
        'Each pour sinks it 39: local y %s after pours 1, 2, 3. Full, then the surface drops inside the rim, then a sliver '
        'at the back, then it is hidden under the front rim and the bowl shows its empty inside with a few smears.'
        % (-BATTER_Y0, ', '.join('%d' % (-BATTER_Y0 - SINK * k) for k in range(1, POURS + 1))))
    m['BowlShadow'] = entry(F, 'BowlShadow', (BOWL_REST[0], BOWL_REST[1] - DEPTH - FOOT[1]),
        'Child "Shadow" of "Bowl" (first child) at local (0, %d), under the foot.' % (-DEPTH - FOOT[1]))
    m['BatterDrop'] = entry(F, 'BatterDrop', land[0],
        'Stream particle: a thick creamy drop. Emit at the bowl\'s "Stream" child, in world space, falling: start speed 0 '
        '.. 60 down, gravity about 900 units/s^2, lifetime 0.75 s, about 40 a second, size 0.8 .. 1.1, little spread (the '
        'drops overlap into a rope of batter). It runs from the end of the tilt for the 5.4 s of the pour.')
    m['Geometry'] = {
        'tilt': TILT, 'pouringPlace': list(POUR_OFFSET), 'pivot': [0.5, 0.5], 'spoutLocal': [round(v, 1) for v in spout_l],
        'spoutTiltedFromPivot': [round(v, 1) for v in spout_t],
        'streamStart': {n: [round(v, 1) for v in p] for n, p in zip(names, land)},
        'streamLanding': {n: [mm[0], mm[1] + BATTER_FULL_Y] for n, mm in zip(names, MOULDS)},
        'moulds': {n: list(p) for n, p in zip(names, MOULDS)},
        'mouldBatter': {'startY': M_INSIDE_START, 'endY': BATTER_FULL_Y},
        'bowlBatter': {'localY': [-BATTER_Y0 - SINK * k for k in range(POURS + 1)]},
        'note': 'Canvas units, y up. With the bowl under the mould\'s parent at the mould + (89, 318) and turned 47 degrees '
                'about its centre, the lip\'s tip is at the mould + %s, straight above the mould (x within %d of its '
                'centre); the drops fall about %d units onto the batter (local y %d rising to %d). The tilted bowl stays '
                'inside the 640-wide stage for every mould.'
                % (pt((POUR_OFFSET[0] + spout_t[0], POUR_OFFSET[1] + spout_t[1])),
                   abs(round(POUR_OFFSET[0] + spout_t[0])) + 1, round(POUR_OFFSET[1] + spout_t[1] - BATTER_FULL_Y),
                   M_INSIDE_START, BATTER_FULL_Y)}
    dump(F, m)


if __name__ == '__main__':
    checks()
    build()
    manifest()
