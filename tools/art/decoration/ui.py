"""Controls of the decoration station: category buttons and bars, the grid strip and thumbnail frame,
the edit tools panel and its five buttons, the glows."""
import math, os, sys
from deco import *
from stage import *

sys.path.append(os.path.join(HERE, '..', 'shell'))
import lib as shell              # noqa: E402  the shell's round button, so all buttons match
import icons as shicons          # noqa: E402

shell.SHADE[LAV] = '#9B83E6'
shell.LIGHT[LAV] = '#E6DDFF'
O = shell.outlined


def sk(sw):
    return sw


# ---------------------------------------------------------------- category icons (100-unit box, around 0,0)
def icon_backgrounds(sw=4):
    b = O([('rect', 'x="-27" y="-22" width="54" height="44" rx="7"', '#F5C98C')], sw=sw)
    b += '<rect x="-19" y="-14" width="38" height="28" rx="3" fill="#CDEBFF"/>'
    b += '<path d="M-19,14 L-19,6 Q-9,-4 0,5 Q8,-2 19,6 L19,14 Z" fill="#7ED6B2"/>'
    b += '<circle cx="9" cy="-5" r="5" fill="#FFD45C"/>'
    b += '<rect x="-19" y="-14" width="38" height="28" rx="3" fill="none" stroke="%s" stroke-width="%s"/>' % (OL, f(sw * 0.6))
    return b


def icon_cream(sw=4):
    # a little cake under a thick pink icing that drips over its side
    b = O([('rect', 'x="-24" y="-6" width="48" height="30" rx="6"', '#F8D08A')], sw=sw)
    b += O([('path', 'd="M-26,-4 Q-26,-20 -12,-21 L12,-21 Q26,-20 26,-4 L26,2 Q22,8 19,2 Q16,16 11,2 '
                   'Q6,6 2,2 Q-3,18 -8,2 Q-12,8 -16,2 Q-20,12 -23,2 L-26,-2 Z"', PINK)], sw=sw)
    b += '<path d="M-16,-15 Q-4,-19 10,-16" stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round" fill="none" stroke-opacity="0.8"/>'
    b += '<circle cx="-14" cy="14" r="2.5" fill="#E9A857"/><circle cx="6" cy="16" r="2.5" fill="#E9A857"/><circle cx="16" cy="11" r="2" fill="#E9A857"/>'
    return b


def icon_fruit(sw=4):
    b = O([('path', 'd="M0,25 C-14,20 -24,4 -23,-6 C-22,-16 -12,-18 0,-14 C12,-18 22,-16 23,-6 C24,4 14,20 0,25 Z"', STRAW)], sw=sw)
    for x, y in ((-10, -4), (0, -6), (10, -4), (-6, 6), (6, 6), (0, 15), (-14, 3), (14, 3)):
        b += '<ellipse cx="%d" cy="%d" rx="1.8" ry="2.6" fill="#FFE9A8"/>' % (x, y)
    b += O([('path', 'd="M-14,-15 Q-8,-22 0,-18 Q8,-22 14,-15 Q6,-11 0,-13 Q-6,-11 -14,-15 Z"', '#6CC58A')], sw=sw * 0.8)
    b += O([('path', 'd="M0,-18 Q1,-24 4,-27"', None, 3.5, '#3E9E73')], sw=sw * 0.6)
    b += shell.highlight(-12, -6, 4, 7, op=0.55)
    return b


def icon_sweets(sw=4):
    b = O([('rect', 'x="-3" y="4" width="6" height="26" rx="3"', CREAM),
           ('circle', 'cx="0" cy="-6" r="19"', WHITE)], sw=sw)
    pts = []
    for k in range(30):
        t = k / 29
        a = t * 3.4 * math.pi
        r = 17 * t
        pts.append('%s,%s' % (f(r * math.cos(a)), f(-6 + r * math.sin(a))))
    b += '<polyline points="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (' '.join(pts), PINK)
    b += '<circle cx="0" cy="-6" r="19" fill="none" stroke="%s" stroke-width="%s"/>' % (OL, f(sw))
    b += shell.highlight(-8, -15, 5, 3, op=0.7)
    return b


def icon_candles(sw=4):
    b = O([('rect', 'x="-9" y="-8" width="18" height="34" rx="4"', CREAM)], sw=sw)
    b += '<path d="M-9,0 L9,-6 M-9,10 L9,4 M-9,20 L9,14" stroke="%s" stroke-width="4"/>' % PINK
    b += '<rect x="-9" y="-8" width="18" height="34" rx="4" fill="none" stroke="%s" stroke-width="%s"/>' % (OL, f(sw))
    b += O([('path', 'd="M0,-12 L0,-16"', None, 2.5, OL)], sw=0.6)
    b += O([('path', 'd="M0,-34 C6,-26 8,-22 4,-17 Q0,-13 -4,-17 C-8,-22 -6,-26 0,-34 Z"', '#FFB347')], sw=sw * 0.8)
    b += '<path d="M0,-27 C3,-23 3,-21 1,-19 Q0,-18 -1,-19 C-3,-21 -2,-23 0,-27 Z" fill="%s"/>' % BUTTER
    return b


def icon_toppers(sw=4):
    b = O([('path', 'd="%s"' % heart_d(-5, 5, 19).replace(' ', ' '), PINK)], sw=sw)
    b += shell.highlight(-14, -3, 4, 6, op=0.55)
    b += O([('polygon', 'points="%s"' % shell.pts(shell.star_points(15, -13, 14, 6.5)), BUTTER)], sw=sw * 0.85)
    return b


def icon_sprinkles(sw=4):
    cols = [WHITE, SKY, BUTTER, MINT, STRAW, LAV, SKY]
    sh = []
    for (x, y, a), c in zip(((-16, -14, 30), (4, -18, -40), (18, -4, 70), (-20, 6, -60), (-2, 0, 10), (14, 16, -20), (-8, 18, 50)), cols):
        sh.append(('rect', 'x="%s" y="%s" width="18" height="7" rx="3.5" transform="rotate(%s %s %s)"' % (x - 9, y - 3.5, a, x, y), c))
    b = O(sh, sw=sw * 0.7)
    b += O([('circle', 'cx="%d" cy="%d" r="3.5"' % (x, y), WHITE) for x, y in ((8, 4), (-8, -26), (24, 10), (-24, -6))], sw=sw * 0.5)
    return b


CAT_BUTTONS = [
    ('BackgroundsButton', SKY, icon_backgrounds, 'the places: a little framed landscape'),
    ('CreamButton', LAV, icon_cream, 'the cream: a swirl of pink icing'),
    ('FruitButton', MINT, icon_fruit, 'fruit: a strawberry'),
    ('SweetsButton', BUTTER, icon_sweets, 'sweets: a swirl lollipop'),
    ('CandlesButton', STRAW, icon_candles, 'candles: a striped candle with its flame'),
    ('ToppersButton', CREAM, icon_toppers, 'toppers: a heart and a star'),
    ('SprinklesButton', PINK, icon_sprinkles, 'sprinkles: a scatter of jimmies and pearls'),
]


# ---------------------------------------------------------------- tool icons
def icon_trash(sw=4):
    return O([
        ('rect', 'x="-16" y="-12" width="32" height="34" rx="5"', CREAM),
        ('rect', 'x="-21" y="-20" width="42" height="9" rx="4"', CREAM),
        ('rect', 'x="-6" y="-26" width="12" height="8" rx="3"', CREAM),
    ], sw=sw) + ('<path d="M-7,-4 L-7,15 M0,-4 L0,15 M7,-4 L7,15" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                 % (OL, f(sw * 0.8)))


def icon_turn(sw=4, ccw=True):
    # a piece (a small tilted square) with an arrow going round it over the top
    r, t0, t1 = 20, math.radians(-30), math.radians(190)
    p0 = (r * math.cos(t0), -r * math.sin(t0))
    p1 = (r * math.cos(t1), -r * math.sin(t1))
    tang = (-math.sin(t1), -math.cos(t1))          # direction of travel at the end, y down
    norm = (math.cos(t1), -math.sin(t1))
    head = [(p1[0] + tang[0] * 15, p1[1] + tang[1] * 15), (p1[0] - norm[0] * 12, p1[1] - norm[1] * 12),
            (p1[0] + norm[0] * 12, p1[1] + norm[1] * 12)]
    body = O([('rect', 'x="-7" y="-6" width="14" height="14" rx="3.5" transform="rotate(-20 0 1)"', BUTTER)], sw=sw * 0.8)
    body += O([('path', 'd="M%s,%s A%d,%d 0 1 0 %s,%s"' % (f(p0[0]), f(p0[1]), r, r, f(p1[0]), f(p1[1])), None, 7),
               ('polygon', 'points="%s"' % shell.pts(head), CREAM)], sw=sw)
    return body if ccw else '<g transform="scale(-1 1)">%s</g>' % body


def icon_zoom(sw=4, plus=True):
    b = O([('path', 'd="M10,10 L24,24"', None, 9, CHOC), ('circle', 'cx="-4" cy="-4" r="19"', CREAM)], sw=sw)
    b += '<circle cx="-4" cy="-4" r="13" fill="#D2EEFF"/>'
    bar = 'M-12,-4 L4,-4' + (' M-4,-12 L-4,4' if plus else '')
    b += '<path d="%s" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (bar, OL)
    b += shell.highlight(-11, -12, 4, 2.5, op=0.8)
    return b


TOOL_BUTTONS = [
    ('DeleteButton', STRAW, icon_trash, 'delete the selected piece: a rubbish bin'),
    ('RotateLeftButton', SKY, lambda sw: icon_turn(sw, True), 'turn it 5 degrees to the left (anticlockwise arrow)'),
    ('RotateRightButton', SKY, lambda sw: icon_turn(sw, False), 'turn it 5 degrees to the right (clockwise arrow)'),
    ('ZoomInButton', MINT, lambda sw: icon_zoom(sw, True), 'make it bigger: magnifier with a plus'),
    ('ZoomOutButton', BUTTER, lambda sw: icon_zoom(sw, False), 'make it smaller: magnifier with a minus'),
]


# ---------------------------------------------------------------- panels
def grid_panel():
    w, h = GRID_PANEL
    vw, vh = GRID_VIEW
    top = sy(GRID_PANEL, GRID_PANEL_POS, GRID_TRAY_TOP)          # 18
    d = lg('gp', 0, top, 0, h, [(0, '#FFF8EC'), (1, '#FCE6C8')])
    b = path('M 3 %s L 3 %s A 34 34 0 0 1 37 %s L %s %s A 34 34 0 0 1 %s %s L %s %s Z' % (
        f(h + 40), f(top + 34), f(top), f(w - 37), f(top), f(w - 3), f(top + 34), f(w - 3), f(h + 40)), fill='url(#gp)', stroke=OL, sw=5)
    # the well the thumbnails scroll in
    y0 = sy(GRID_PANEL, GRID_PANEL_POS, GRID_VIEW_POS[1] + vh / 2)
    b += rect((w - vw) / 2, y0, vw, vh, rx=24, fill='#F6DDBA', stroke='#D9B488', sw=3)
    b += rect((w - vw) / 2 + 14, y0 + 3, vw - 28, 7, rx=3.5, fill='#E9C99C', stroke=None, fill_opacity=0.7)
    # pink icing along the top edge, dripping a little over it
    n = 20
    dd = 'M 3 %s A 34 34 0 0 1 37 %s ' % (f(top + 34), f(top))
    dd += 'L %s %s A 34 34 0 0 1 %s %s ' % (f(w - 37), f(top), f(w - 3), f(top + 34))
    xs = [w - 3 - k * (w - 6) / n for k in range(n + 1)]
    for k in range(n):
        x0, x1 = xs[k], xs[k + 1]
        ln = (5, 9, 4, 11, 6)[k % 5]
        dd += 'L %s %s Q %s %s %s %s ' % (f(x0), f(top + 16), f((x0 + x1) / 2), f(top + 16 + ln * 2), f(x1), f(top + 16))
    b += path(dd + 'Z', fill=PINK, stroke=OL, sw=4.5)
    b += rect(44, top + 2, w - 88, 5, rx=2.5, fill=WHITE, stroke=None, fill_opacity=0.55)
    return Art(w, h, b, d)


def thumb_frame():
    s = FRAME
    d = lg('tf', 0, 0, 0, s, [(0, '#FFFFFF'), (1, '#FFE9D2')])
    b = rect(8, 8, s - 16, s - 16, rx=22, fill='none', stroke=OL, sw=12)
    b += rect(8, 8, s - 16, s - 16, rx=22, fill='none', stroke='url(#tf)', sw=6.5)
    return Art(s, s, b, d)


def category_bar(slots):
    w = BAR_W
    h = (slots[0] - slots[-1]) + BUTTON + 16
    b = rect(4, 4, w - 8, h - 8, rx=(w - 8) / 2, fill=CREAM, stroke=OL, sw=5, fill_opacity=0.88)
    b += rect(14, 14, 12, h - 28, rx=6, fill=WHITE, stroke=None, fill_opacity=0.6)
    return Art(w, h, b)


def tools_panel():
    w, h = TOOLS_PANEL
    d = lg('tp', 0, 0, 0, h, [(0, '#FFFDF7'), (1, '#FFEBD1')])
    b = soft_ellipse(w / 2, h - 8, w / 2 - 10, 8)
    b += rect(2.5, 2.5, w - 5, h - 8.5, rx=44, fill='url(#tp)', stroke=OL, sw=5)
    b += rect(40, 9, w - 80, 6, rx=3, fill=WHITE, stroke=None, fill_opacity=0.8)
    for name, (x, y) in TOOL_SLOTS.items():
        b += circle(w / 2 + x, h / 2 - y + 3, TOOL / 2 + 1, fill='#F2D7B3', stroke=None, fill_opacity=0.6)
    return Art(w, h, b, d)


def glow(size, col, inner=0.0, op=0.75, sparkles=0, id_='gl'):
    c = size / 2
    d = rg(id_, c, c, c, [(0, col, op if inner == 0 else 0), (max(inner, 0.01), col, op), (0.7, col, op * 0.45), (1, col, 0)])
    b = circle(c, c, c, fill='url(#%s)' % id_, stroke=None)
    for k in range(sparkles):
        a = math.radians(-60 + k * 360 / sparkles)
        x, y = c + c * 0.78 * math.cos(a), c + c * 0.78 * math.sin(a)
        b += sparkle(x, y, size * 0.06, fill=WHITE, stroke=OL, sw=1.6)
    return Art(size, size, b, d)


def build():
    for name, face, icon, _ in CAT_BUTTONS:
        shell.round_button(FOLDER, name, BUTTON, face, icon)
    for name, face, icon, _ in TOOL_BUTTONS:
        shell.round_button(FOLDER, name, TOOL, face, icon)
    for rel, a in (('GridPanel', grid_panel()), ('ThumbFrame', thumb_frame()),
                   ('CategoryBarLeft', category_bar(LEFT_SLOTS)), ('CategoryBarRight', category_bar(RIGHT_SLOTS)),
                   ('PanningTools', tools_panel()),
                   ('SelectGlow', glow(160, '#FFF6B8', 0.45, 0.8, 4)),
                   ('CategoryGlow', glow(128, '#FFF1A0', 0.62, 0.95))):
        write(rel, a.w, a.h, a.body, a.defs)
    for cat in ADDING:
        undo_thumb(cat)


if __name__ == '__main__':
    build()
    print('ui')
