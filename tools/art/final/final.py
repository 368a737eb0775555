# Pictures of the final scene: the turning light rays, the celebration's particles, the default
# table and the bar behind the scene's own four buttons.
import math, os, random, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'ingredients'))
from ingcommon import *

F = 'FinalScene'
RAYS = 1100        # across

# Placement in the scene (canvas units, y up, origin at the screen centre). The carried table object
# is anchored at (0, 0), so the table's children are placed relative to the screen centre too.
# The decoration station's table pictures are 640 x 420 at (0, -290), their top an ellipse centred at
# (0, -135), 584 x 92, their feet on y -472; the cake's box is 480 x 400 at (0, 10).
TABLE_AT = (0, -290)          # DefaultTable picture centre in the table object
TABLE_TOP = (0, -135)
RAYS_AT = (0, 40)             # behind the middle of the cake
BAR_AT = (0, 405)             # 75 below the top of the 960 stage: the table's feet need the bottom


def rays():
    """Sunburst: evenly spaced wedges fading out long before the picture's edge, so the square never
    shows and any turn looks the same. Wide warm rays alternate with thin white ones:
    light colours, so the rays read on any background."""
    c = RAYS / 2
    n = 16
    defs = (rg('rb', c, c, c, [(0, '#FFF6D6', 0.9), (0.4, '#FFF1C4', 0.6), (0.75, '#FFF1C4', 0.22), (1, '#FFF1C4', 0)])
            + rg('rc', c, c, c, [(0, WHITE, 0.9), (0.4, WHITE, 0.6), (0.8, WHITE, 0.12), (1, WHITE, 0)])
            + rg('gl', c, c, c * 0.55, [(0, WHITE, 0.75), (0.5, '#FFF1C2', 0.45), (1, '#FFF1C2', 0)]))
    b = ''
    for k in range(n):
        for half, fill, off in ((6, 'url(#rb)', 0), (2.2, 'url(#rc)', 180 / n)):
            a = k * 360 / n + off
            p0 = math.radians(a - half); p1 = math.radians(a + half)
            r = c - 2
            # the outer end is an arc, so the faded tips stay round while turning
            b += path('M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z' % (
                f(c), f(c), f(c + r * math.cos(p0)), f(c + r * math.sin(p0)), f(r), f(r),
                f(c + r * math.cos(p1)), f(c + r * math.sin(p1))), fill=fill, stroke=None)
    b += circle(c, c, c * 0.55, fill='url(#gl)', stroke=None)
    write(F, 'Rays', svg(RAYS, RAYS, b, defs))


def heart_d(cx, cy, s):
    # heart about 2s wide, its dip at (cx, cy - 0.55s) and its tip at (cx, cy + 0.95s)
    return ('M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z' % tuple(f(v) for v in (
        cx, cy + s * 0.95, cx - s * 1.3, cy + s * 0.05, cx - s * 0.75, cy - s * 1.25, cx, cy - s * 0.5,
        cx + s * 0.75, cy - s * 1.25, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.95)))


def particles():
    # small pieces: thin outlines in a darker shade of their own colour, like Common/Confetti*
    st = star_pts(18, 19.5, 16, 7.5)
    write(F, 'Star', svg(36, 36, poly(st, fill=BUTTER, stroke='#D99A1E', sw=2.2)
                           + highlight(13, 14, 3.5, 2, op=0.7)))
    write(F, 'Heart', svg(36, 36, path(heart_d(18, 17, 14), fill=PINK, stroke='#D9537F', sw=2.2)
                            + highlight(11, 12, 3.5, 2, op=0.7)))
    # a four-point butter sparkle with a white heart and a faint glow (Common/Particle is the white,
    # tintable one)
    spd = rg('sg', 20, 20, 20, [(0, WHITE, 0.8), (0.45, '#FFF6D6', 0.35), (1, '#FFF6D6', 0)])
    write(F, 'Sparkle', svg(40, 40, circle(20, 20, 20, fill='url(#sg)', stroke=None)
                              + poly(star_pts(20, 20, 18, 5, 4), fill=BUTTER, stroke='#E0A22C', sw=1.8)
                              + poly(star_pts(20, 20, 8, 2.4, 4), fill=WHITE, stroke=None)))
    # curly streamers, a ribbon with two turns
    for k, (fc, sc) in enumerate([(PINK, '#D9537F'), (MINT, '#3F9F7B'), (SKY, '#4A98CF')]):
        d = 'M13,4 C21,10 21,18 13,22 C5,26 5,34 13,38 C21,42 21,50 14,54'
        body = (path(d, stroke=sc, sw=7.5) + path(d, stroke=fc, sw=4.5)
                + path('M12,6.5 C16,9 17,12 16.5,15', stroke=WHITE, sw=1.5, stroke_opacity=0.7))
        write(F, 'Streamer%d' % (k + 1), svg(26, 58, body))


TABLE = (640, 420)


def default_table():
    # a plain round table under a cream cloth with a pink scalloped hem, the size and place of the
    # decoration station's tables; the cake's board stands on the cloth's top ellipse
    w, h = TABLE
    cx, rx, ry = w / 2, 292, 46
    top = h / 2 - (TABLE_TOP[1] - TABLE_AT[1])
    feet = h / 2 - (-472 - TABLE_AT[1])
    hem = h / 2 - (-318 - TABLE_AT[1])
    defs = (lg('tc', 0, top - ry, 0, hem, [(0, WHITE), (0.35, CREAM), (1, '#F7E2C4')])
            + lg('tt', 0, top - ry, 0, top + ry, [(0, WHITE), (1, '#FFF1DC')]))
    b = soft_ellipse(cx, feet, 270, 16)
    for x in (118, w - 118):
        b += rect(x - 17, hem - 20, 34, feet - hem + 20, rx=12, fill=CHOC, sw=5)
        b += rect(x - 9, hem, 7, feet - hem - 22, rx=3.5, fill='#A8714D', stroke=None)
    # the skirt: from the sides of the top ellipse down to a scalloped hem
    n = 11
    x0, x1 = cx - rx - 12, cx + rx + 12
    d = 'M%s,%s L%s,%s ' % (f(cx - rx), f(top), f(x0), f(hem - 14))
    step = (x1 - x0) / n
    for i in range(n):
        a = x0 + i * step
        d += 'Q%s,%s %s,%s ' % (f(a + step / 2), f(hem + 14), f(a + step), f(hem - 14))
    d += 'L%s,%s Z' % (f(cx + rx), f(top))
    b += path(d, fill='url(#tc)', sw=5)
    # pink trim along the hem
    t = 'M%s,%s ' % (f(x0 + 2), f(hem - 26))
    for i in range(n):
        a = x0 + i * step
        t += 'Q%s,%s %s,%s ' % (f(a + step / 2), f(hem), f(a + step), f(hem - 26))
    b += path(t, stroke=PINK, sw=8)
    for i in range(n):
        b += circle(x0 + (i + 0.5) * step, hem - 8, 4, fill=PINK, stroke=None)
    # soft folds
    for k in (-2, -1, 1, 2):
        x = cx + k * 100
        b += path('M%s,%s Q%s,%s %s,%s' % (f(x), f(top + ry * 0.9), f(x + k * 6), f(hem - 70), f(x + k * 12), f(hem - 36)),
                  stroke='#EBCFA8', sw=5, stroke_opacity=0.7)
    b += ellipse(cx, top, rx, ry, fill='url(#tt)', sw=5)
    b += highlight(cx - 160, top - 20, 60, 9, rot=-6, op=0.7)
    write(F, 'DefaultTable', svg(w, h, b, defs))


BAR = (600, 136)
SLOTS = [-236, -132, -28, 76]    # the four 96-unit buttons along the bar, from its centre
MG_SLOT = 212                    # the 120-unit more-games button at the bar's right end


def menu_bar():
    # the gear menu's capsule (SettingsBar/MenuPanel) laid on its side: four buttons and the more-games
    # button, which fills the right end cap
    w, h = BAR
    defs = lg('mb', 0, 6, 0, h - 14, [(0, WHITE), (0.5, CREAM), (1, '#FBE6C8')])
    b = (rect(5, 13, w - 10, h - 17, rx=(h - 17) / 2, fill='#E9C9A0', sw=5)
         + rect(5, 4, w - 10, h - 17, rx=(h - 17) / 2, fill='url(#mb)', sw=5)
         + rect(16, 15, w - 32, h - 39, rx=(h - 39) / 2, fill='none', stroke=PINK, sw=5, stroke_opacity=0.6)
         + rect(70, 20, 150, 8, rx=4, fill=WHITE, stroke=None, fill_opacity=0.8))
    cols = [PINK, MINT, SKY, BUTTER]
    gaps = [(a + b) / 2 for a, b in zip(SLOTS, SLOTS[1:] + [MG_SLOT])]
    for i, x in enumerate(gaps):
        cx = w / 2 + x
        for j, dy in enumerate((-24, 24)):
            cy = (h - 9) / 2 + dy
            b += rect(cx - 2.5, cy - 6, 5, 12, rx=2.5, fill=cols[(i + j) % 4], stroke=None,
                      transform='rotate(%d %s %s)' % (35 if j else -35, f(cx), f(cy)))
    write(F, 'MenuBar', svg(w, h, b, defs))


def art_json():
    E = {}
    E['Rays'] = (None, RAYS_AT,
        'Light rays (`rays`): a soft 16-ray sunburst, light and semi-transparent so it reads on every background; '
        'it fades out completely 550 from its centre, so no square edge ever shows, and it looks the same at any '
        'angle. Put it in the scene data under the same parent as `bg` at local %s: at start the scene moves it '
        'under the table (anchored at (0, 0)) as the first child, keeping that local placement, so it stays '
        'centred behind the cake (the decoration station\'s cake box is 480 x 400 at (0, 10)). Turn it slowly and '
        'endlessly about its centre, linear, one turn in 40 s (9 degrees a second); a gentle scale breath 0.97 to '
        '1.03 over 3 s, yoyo, is a nice extra.' % pt(RAYS_AT))
    E['DefaultTable'] = (None, TABLE_AT,
        'Plain table under a cream cloth with a pink scalloped hem, the size and place of the decoration station\'s '
        'tables (DecorationScene/Backgrounds/Tables/n: top ellipse centred at %s, 584 x 92, cloth down to y -318, '
        'feet on y -472, all local to the table object). For a start without a carried table (`--scene '
        'FinalScene`) build the object named "Table" yourself, anchored at (0, 0), as the decoration station does '
        '(table image at local %s, then DecorationScene\'s Cake at (0, 10)), so the start sequence runs unchanged; '
        'only when no carried "Table" exists, never two of that name. Its table image is best the station\'s '
        'Tables/"Bg", which matches the background the scene shows; this picture is the neutral one for when that '
        'picture cannot be had (a "Bg" with no picture, a missing file).' % (pt(TABLE_TOP), pt(TABLE_AT)))
    celebration = (
        'The celebration\'s pieces are Star, Heart, Sparkle, Streamer1-3 and Common/Confetti1-4 (strip, dot, '
        'triangle, squiggle), used untinted. Two systems, both drawn between `bg` and the table (siblings right '
        'after `bg`), so every piece passes behind the table and the cake and never hides them: (1) a burst with '
        'the applause at 0.55 s: two emitters hidden behind the table at (-230, -300) and (230, -300) throw 18 '
        'pieces each up and towards the middle, so they pop up from behind the table (70 to 85 degrees from the '
        'horizontal, 750 to 950 units/s), gravity 700 units/s2 down, spin -360 to 360 degrees/s, scale 0.8 to 1.2, '
        'life 2.6 s, fading over its last 0.5 s; (2) then a gentle rain: an emitter line 30 above the top edge of '
        'the screen and as wide as the screen (so it follows taller and wider screens), 3 pieces a second, falling '
        '70 to 130 units/s with a sideways sway of 40 units over 2 s, spin -90 to 90 degrees/s, removed 60 below '
        'the bottom edge. Sparkles do not fall: they twinkle in place (scale 0 to 1 to 0 over 0.8 s), 1 a second '
        'at random points of the screen outside the cake\'s box (|x| > 250 or y > 220) and below the menu bar.')
    E['Star'] = (None, (0, 0), 'Celebration piece: a butter star with an amber outline. ' + celebration)
    E['Heart'] = (None, (0, 0), 'Celebration piece: a pink heart (see Star for the celebration).')
    E['Sparkle'] = (None, (0, 0), 'Celebration twinkle: a four-point butter sparkle with a white heart and a faint '
                                  'glow (see Star).')
    for k, c in enumerate(['pink', 'mint', 'sky-blue']):
        E['Streamer%d' % (k + 1)] = (None, (0, 0), 'Celebration piece: a curly %s streamer, long side up; falling '
                                     'with its spin it looks like a fluttering ribbon (see Star).' % c)
    E['MenuBar'] = (None, BAR_AT,
        'Backing of the scene\'s `menu`: the gear menu\'s cream capsule on its side, in the gear\'s place at the '
        'top (the table\'s feet need the bottom of the screen). Anchor it to the top centre of the screen, 75 '
        'below the top edge, so taller screens keep it at the top, clear of the cake and its candles (the highest '
        'pieces reach about y 270). It holds, 4 above its centre (its lip takes the lowest 9 units), the four '
        'buttons at x %s and the more-games button (120, MoreGames/Icon1..5) at x %d filling its right end. Make '
        '`menu` an object at the bar holding the bar and those five buttons, so hiding `menu` for the snapshot '
        'hides all of them. Drawn above the table, the rays and the particles, below the more-games panel and the '
        'dialogs.' % (', '.join(map(str, SLOTS)), MG_SLOT))
    for i, (obj, pic, what) in enumerate([('HomeButton', 'Home', 'home (house), butter, `HomeClicked`'),
                                         ('CameraButton', 'Camera', 'snapshot (camera), sky, `CameraClicked`'),
                                         ('RateButton', 'Rate', 'rate (star), pink, `RateClicked`'),
                                         ('LikeButton', 'Like', 'maker\'s page (thumbs up), strawberry, `FBLikeClicked`')]):
        E['SettingsBar/' + pic] = (None, (BAR_AT[0] + SLOTS[i], BAR_AT[1] + 4),
            'The object "%s": %s. The settings bar\'s picture reused at its size, in slot %d of MenuBar (104 apart).'
            % (obj, what, i + 1))
    manifest(F, E)


def pt(p):
    return '(%g, %g)' % (round(p[0], 1), round(p[1], 1))


if __name__ == '__main__':
    rays()
    particles()
    default_table()
    menu_bar()
    art_json()
    rays()
    particles()
