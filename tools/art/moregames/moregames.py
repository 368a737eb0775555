# Pictures of the more-games panel: round icons of the maker's (made-up) other games, which the
# more-games button cycles through, the sliding panel, one tile per game for its list, and the close
# button.
import math, os, random, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'shell'))
from icons import *        # the shell's round buttons and outlines (lib), and its cross
sys.path.insert(0, os.path.join(HERE, '..', 'ingredients'))
import ingcommon
sys.path.insert(0, os.path.join(HERE, '..', 'final'))
import final as scene      # where the final scene puts the more-games button

M = 'MoreGames'
ICON = 120                 # the more-games button face
PANEL = (600, 900)
VIEW = (540, 690)          # the list's window inside the panel
VIEW_Y = -60               # its centre, from the panel centre (y up)
TILE = (500, 220)
GAP = 20
BUTTON_AT = (scene.BAR_AT[0] + scene.MG_SLOT, scene.BAR_AT[1] + 4)    # the button in the final scene
CLOSE_AT = (255, 400)


def tile_y(k):
    # centre of tile k (0-based) at rest, from the panel centre
    return VIEW_Y + VIEW[1] / 2 - GAP - TILE[1] / 2 - k * (TILE[1] + GAP)

LILAC = '#C9A7F0'          # one colour more, so five games look five ways
SHADE[LILAC], LIGHT[LILAC] = '#9F7AD0', '#E9DDFB'

# The games: (name, face colour of the icon, tile colours)
GAMES = [('IceCream', SKY, ('#BFE6FF', '#8FD3FF')),
         ('Pizza', MINT, ('#C9F2E0', '#7ED6B2')),
         ('Cookie', PINK, ('#FFD3E0', '#FF8FB1')),
         ('Juice', BUTTER, ('#FFEFB8', '#FFD45C')),
         ('Donut', LILAC, ('#EEE4FC', '#C9A7F0'))]


def ice_cream(sw):
    cone = [(-15, 5), (15, 5), (0, 35)]
    sh = [('polygon', f'points="{pts(cone)}"', '#F3B562'),
          ('circle', 'cx="0" cy="-2" r="16"', PINK),
          ('circle', 'cx="0" cy="-17" r="12.5"', MINT),
          ('circle', 'cx="3.5" cy="-29.5" r="5.5"', STRAW)]
    waffle = ''.join(f'<line x1="{a}" y1="6" x2="{b}" y2="25" stroke="#C98532" stroke-width="{f(sw * 0.55)}" '
                     f'stroke-linecap="round"/>' for a, b in [(-9, 1), (-1, 8), (7, 12), (9, -1), (1, -8), (-7, -12)])
    drips = (f'<path d="M-15,6 Q-16,1 -12,0 L12,0 Q16,1 15,6 Q12,11 9,6 Q6,13 2,6 Q-2,12 -6,6 Q-10,11 -15,6 Z" '
             f'fill="{PINK}" stroke="{OUT}" stroke-width="{f(sw * 0.7)}" stroke-linejoin="round"/>')
    spr = ''.join(f'<rect x="{x - 3}" y="{y - 1.2}" width="6" height="2.4" rx="1.2" fill="{c}" transform="rotate({r} {x} {y})"/>'
                  for x, y, c, r in [(-7, -6, BUTTER, 30), (6, -8, SKY, -40), (-1, 3, WHITE, 70), (8, 1, BUTTER, 10)])
    return (outlined(sh, sw=sw) + waffle + drips + spr
            + highlight(-5, -22, 4, 2.5, op=0.6) + highlight(-7, -8, 5, 3, op=0.5) + highlight(1.5, -31.5, 2, 1.3, op=0.8))


def pizza(sw):
    crust = 'M-27,-18 Q0,-34 27,-18 L24,-11 Q0,-25 -24,-11 Z'
    slice_ = 'M-24,-13 Q0,-27 24,-13 L2,33 Q0,36 -2,33 Z'
    sh = [('path', f'd="{slice_}"', BUTTER), ('path', f'd="{crust}"', '#E8A25A')]
    drip = (f'<path d="M-14,4 Q-12,12 -9,8 Q-8,16 -5,12" fill="none" stroke="#EFA936" stroke-width="{f(sw * 0.7)}" stroke-linecap="round"/>')
    pep = ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{STRAW}" stroke="{OUT}" stroke-width="{f(sw * 0.6)}"/>'
                  f'<circle cx="{x - r * 0.35}" cy="{y - r * 0.35}" r="{r * 0.25}" fill="#FFFFFF" fill-opacity="0.6"/>'
                  for x, y, r in [(-9, -9, 5.5), (8, -8, 5), (0, 6, 5), (-3, 20, 3.5)])
    herbs = ''.join(f'<ellipse cx="{x}" cy="{y}" rx="2.6" ry="1.5" fill="{MINT}" stroke="#3F9F7B" stroke-width="0.8" transform="rotate({r} {x} {y})"/>'
                    for x, y, r in [(1, -15, 20), (10, 4, -30), (-9, 4, 40), (4, 16, 0)])
    return outlined(sh, sw=sw) + pep + herbs + highlight(-12, -23, 6, 1.8, rot=-14, op=0.55)


def cookie(sw):
    # a round cookie with a bite out of its top right
    r = 27
    d = (f'M{f(r * math.cos(math.radians(-20)))},{f(r * math.sin(math.radians(-20)))} '
         f'A{r},{r} 0 1 1 {f(r * math.cos(math.radians(-70)))},{f(r * math.sin(math.radians(-70)))} '
         f'A7,7 0 0 0 {f(6)},{f(-19)} A7,7 0 0 0 {f(15)},{f(-14)} A7,7 0 0 0 {f(r * math.cos(math.radians(-20)))},{f(r * math.sin(math.radians(-20)))} Z')
    sh = [('path', f'd="{d}"', '#E3A860')]
    chips = ''.join(f'<path d="M{x - 4},{y + 2} Q{x - 3},{y - 4} {x},{y - 4} Q{x + 4},{y - 3} {x + 4},{y + 1} Q{x + 2},{y + 4} {x - 4},{y + 2} Z" '
                    f'fill="{CHOC}" stroke="{OUT}" stroke-width="{f(sw * 0.35)}"/>'
                    for x, y in [(-13, -10), (2, -6), (-4, 10), (13, 6), (-16, 6), (6, 19), (-4, -20)])
    crumbs = ''.join(f'<circle cx="{x}" cy="{y}" r="1.3" fill="#C98532"/>' for x, y in [(-8, 0), (8, -2), (0, 0), (-10, 16), (14, 14)])
    return (outlined(sh, sw=sw) + f'<circle cx="0" cy="0" r="20" fill="none" stroke="#C98532" stroke-width="1.6" stroke-opacity="0.5"/>'
            + chips + crumbs + highlight(-12, -16, 7, 3, op=0.45))


def juice(sw):
    glass = 'M-17,-20 L17,-20 L13,30 Q12,34 8,34 L-8,34 Q-12,34 -13,30 Z'
    drink = 'M-15.5,-8 L15.5,-8 L12.5,29 Q12,31 8,31 L-8,31 Q-12,31 -12.5,29 Z'
    straw = [('path', 'd="M4,-8 L10,-30 L21,-33"', None, 5, '#FFFFFF')]
    sh = [('path', f'd="{glass}"', '#EAF7FF')]
    b = outlined(straw, sw=sw * 0.8)
    b += (outlined(sh, sw=sw) + f'<path d="{drink}" fill="{PINK}"/>'
          + f'<path d="M-15.5,-8 L15.5,-8" stroke="#FFC4D5" stroke-width="3"/>')
    # red stripes on the straw
    b += f'<path d="M5.5,-13.5 L10,-30 L21,-33" fill="none" stroke="{STRAW}" stroke-width="5" stroke-dasharray="3 4"/>'
    # a strawberry on the rim
    b += outlined([('path', 'd="M-24,-26 Q-13,-30 -10,-20 Q-12,-10 -20,-8 Q-28,-12 -24,-26 Z"', STRAW)], sw=sw * 0.8)
    b += ''.join(f'<ellipse cx="{x}" cy="{y}" rx="0.9" ry="1.4" fill="{BUTTER}"/>' for x, y in [(-20, -22), (-15, -20), (-18, -15), (-22, -17)])
    b += outlined([('path', 'd="M-23,-25 Q-21,-31 -17,-27 Q-15,-32 -12,-26 Z"', MINT)], sw=sw * 0.6)
    bub = ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" fill-opacity="0.55"/>' for x, y, r in [(-5, 10, 2.5), (4, 20, 2), (-2, 24, 1.5), (6, 4, 1.6)])
    return b + bub + f'<path d="M-11,-15 L-9,24" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" stroke-opacity="0.6"/>'


def donut(sw):
    icing = ('M-25,-6 Q-27,-22 -12,-26 Q0,-30 14,-25 Q27,-19 26,-3 Q26,6 21,4 Q17,2 15,10 Q11,19 5,13 '
             'Q0,9 -5,16 Q-11,22 -15,14 Q-18,8 -22,10 Q-27,8 -25,-6 Z')
    sh = [('circle', 'cx="0" cy="0" r="28"', '#F3C27A')]
    b = outlined(sh, sw=sw)
    b += f'<path d="{icing}" fill="{PINK}" stroke="{OUT}" stroke-width="{f(sw * 0.75)}" stroke-linejoin="round"/>'
    b += f'<circle cx="0" cy="-2" r="9" fill="{LIGHT[LILAC]}" stroke="{OUT}" stroke-width="{f(sw)}"/>'
    rnd = random.Random(7)
    cols = [STRAW, BUTTER, MINT, SKY, '#FFFFFF']
    for i in range(11):
        a = rnd.uniform(0, 2 * math.pi); r = rnd.uniform(13, 21)
        x, y = r * math.cos(a), -2 + r * math.sin(a) * 0.9
        if y > 8: continue
        b += (f'<rect x="{f(x - 3.2)}" y="{f(y - 1.3)}" width="6.4" height="2.6" rx="1.3" fill="{cols[i % 5]}" '
              f'transform="rotate({f(rnd.uniform(0, 180))} {f(x)} {f(y)})"/>')
    return b + highlight(-13, -17, 6, 3, op=0.45)


DRAW = {'IceCream': ice_cream, 'Pizza': pizza, 'Cookie': cookie, 'Juice': juice, 'Donut': donut}


def icons():
    for i, (name, face, _) in enumerate(GAMES):
        round_button(M, f'Icon{i + 1}', ICON, face, DRAW[name])


def icon_at(name, face, cx, cy, size, gid):
    """The game's round icon as a group inside another picture, outlines kept at the icon's width."""
    s = size / 100
    defs, base = button_base(face, gid=gid, bsw=5.5 / s)
    body = (f'<g transform="translate({f(cx - size / 2)} {f(cy - size / 2)}) scale({f(s)})">\n{base}\n'
            f'<g transform="translate(50 48)">{DRAW[name](4.6 / s)}</g>\n</g>')
    return defs, body


def play_badge(cx, cy, size, gid):
    # a cream button with a mint play sign: the same "go" on every tile, whatever its colour
    s = size / 100
    defs, base = button_base(CREAM, gid=gid, bsw=5.5 / s)
    tri = outlined([('polygon', f'points="{pts([(-14, -21), (24, 0), (-14, 21)])}"', MINT)], sw=4.6 / s)
    return defs, (f'<g transform="translate({f(cx - size / 2)} {f(cy - size / 2)}) scale({f(s)})">\n{base}\n'
                  f'<g transform="translate(52 48)">{tri}</g>\n</g>')


def tiles():
    w, h = TILE
    for i, (name, face, (light, deep)) in enumerate(GAMES):
        defs = lin('tb', 0, 0, 0, h, [(0, light), (1, deep)])
        b = [f'<rect x="5" y="13" width="{w - 10}" height="{h - 17}" rx="34" fill="{SHADE.get(deep, deep)}" stroke="{OUT}" stroke-width="5"/>',
             f'<rect x="5" y="4" width="{w - 10}" height="{h - 17}" rx="34" fill="url(#tb)" stroke="{OUT}" stroke-width="5"/>']
        # a lighter band behind the icon, dots and sparkles on the right
        b.append(f'<circle cx="118" cy="104" r="92" fill="#FFFFFF" fill-opacity="0.35"/>')
        rnd = random.Random(11 + i)
        for k in range(14):
            x, y = rnd.uniform(230, 470), rnd.uniform(26, 186)
            if (x - 400) ** 2 + (y - 104) ** 2 < 70 ** 2: continue
            b.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rnd.uniform(3, 6))}" fill="#FFFFFF" fill-opacity="0.55"/>')
        for x, y, r in [(262, 58, 15), (300, 150, 11), (336, 70, 9)]:
            b.append(f'<path d="{sparkle_path(x, y, r)}" fill="{BUTTER}" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>')
        b.append(highlight(80, 22, 50, 6, rot=-3, op=0.5))
        d1, ic = icon_at(name, face, 118, 104, 184, 'ic')
        d2, pb = play_badge(400, 104, 112, 'pb')
        b += [ic, pb]
        write(M, f'Tile{i + 1}', w, h, '\n'.join(b), defs + d1 + d2)


def panel():
    w, h = PANEL
    vw, vh = VIEW
    vx, vy = (w - vw) / 2, h / 2 - VIEW_Y - vh / 2       # the list window, in picture pixels
    defs = lin('pn', 0, 40, 0, h, [(0, '#FFFBF3'), (1, CREAM)])
    b = [f'<rect x="8" y="40" width="{w - 16}" height="{h - 44}" rx="56" fill="#E9C9A0" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="8" y="28" width="{w - 16}" height="{h - 46}" rx="56" fill="url(#pn)" stroke="{OUT}" stroke-width="6"/>',
         drip_top(8, w - 8, 28, 10, 30, 18, SKY, sw=6, r=56, depth=56),
         highlight(120, 50, 60, 9, rot=-4, op=0.5)]
    for x, y in [(70, 62), (160, 70), (440, 70), (530, 62)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFFFF" fill-opacity="0.8"/>')
    # the window the list scrolls in: a soft sunken tray
    b.append(f'<rect x="{f(vx - 6)}" y="{f(vy - 6)}" width="{vw + 12}" height="{vh + 12}" rx="34" fill="#F6DDBB" stroke="{OUT}" stroke-width="4"/>')
    b.append(f'<rect x="{f(vx)}" y="{f(vy + 4)}" width="{vw}" height="{vh - 4}" rx="28" fill="#FFF8EC"/>')
    # the emblem of the panel, on the icing: four tiles like the main menu's more-games button
    b.append(f'<g transform="translate(300 74) scale(1.25)">{tiles_icon()}</g>')
    write(M, 'Panel', w, h, '\n'.join(b), defs)


def tiles_icon():
    # the main menu's more-games tiles drawn again (it sits on the icing here, without a button)
    cols = [PINK, BUTTER, MINT, CREAM]
    sh = [('rect', f'x="{x}" y="{y}" width="20" height="20" rx="6"', cols[i])
          for i, (x, y) in enumerate([(-22, -22), (2, -22), (-22, 2), (2, 2)])]
    return outlined(sh, sw=4)


def close_button():
    round_button(M, 'CloseButton', 110, STRAW, lambda sw: cross(sw, lw=11, r=15))


def art_json():
    E = {}
    n = len(GAMES)
    games = ', '.join('%d %s' % (i + 1, g[0]) for i, g in enumerate(GAMES))
    for i, (name, face, _) in enumerate(GAMES):
        note = 'Round icon of the game "%s" on a %s button face.' % (name, {SKY: 'sky', MINT: 'mint', PINK: 'pink',
                                                                             BUTTER: 'butter', LILAC: 'lilac'}[face])
        if i == 0:
            note += (' These five are the `icons` of `MoreGamesScript` in this order (%s) and the pictures of the '
                     'more-games button "MoreGamesButton" (its `moregamesImage`), which starts on Icon2 and then '
                     'cycles every 0.85 s. In the final scene the button sits at %s, in the right end of FinalScene/MenuBar '
                     '(anchored with it to the top of the screen), a child of `menu` so the snapshot leaves it out. '
                     'Its touch area is the whole 120 disc; a small press scale (0.92) suits it. Tile%d shows the '
                     'same game big.' % (games, str(BUTTON_AT), i + 1))
        else:
            note += ' Same place as Icon1 (see there); Tile%d shows the same game big.' % (i + 1)
        E['Icon%d' % (i + 1)] = (None, BUTTON_AT, note)
    vx, vy = 0, VIEW_Y
    content = GAP + n * TILE[1] + (n - 1) * GAP + GAP
    E['Panel'] = (None, (0, 0),
        'The sliding panel `moreGamesUI` (a cream card with sky icing and the four-tile emblem): its centre is the '
        'object\'s origin, at local Y 0 when open and -950 when closed (inactive; before the first opening too). '
        'Everything below is placed relative to the panel centre and slides with it. Put Common/Black as its first '
        'child at (0, 0), stretched 30 x 30 (1920 units square, so it covers every screen around the panel) with '
        'alpha 0.55, then this picture. The list window (the `scroll` view\'s mask) is the sunken tray %d x %d '
        'centred at (%d, %d), that is from y %d to %d. The scroll content is %d wide and %d tall with its top at '
        'the window\'s top (it scrolls %d units); its children are the tiles. Drawn above everything of the final '
        'scene except the dialogs and the toast.' % (VIEW[0], VIEW[1], vx, vy, vy + VIEW[1] / 2, vy - VIEW[1] / 2,
                                                      VIEW[0], content, content - VIEW[1]))
    for i, (name, face, _) in enumerate(GAMES):
        note = ('Game button %d, "GameButton%d": the game "%s" big, on its colour, with a cream "play" badge on the '
                'right; the whole tile is the button (`GameClicked` with that game\'s own store link from the '
                'settings). ' % (i + 1, i + 1, name))
        note += ('At rest (list at its start) tile k is centred at (0, %d - 240 (k - 1)) from the panel centre, that '
                 'is 20 below the window\'s top and 20 apart; in the scroll content\'s own units: centre 130 + '
                 '240 (k - 1) below its top.' % tile_y(0)) if i == 0 else 'See Tile1 for the list layout.'
        E['Tile%d' % (i + 1)] = (None, (0, tile_y(i)), note)
    E['CloseButton'] = (None, CLOSE_AT,
        'The panel\'s close button "MoreGamesCloseButton" (strawberry, a big cross) on the top-right corner of the '
        'panel, over the icing: `CloseClicked`.')
    ingcommon.manifest(M, E)


if __name__ == '__main__':
    icons(); tiles(); panel(); close_button(); art_json()
