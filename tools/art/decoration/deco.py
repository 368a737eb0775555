"""Shared pieces of the decoration station's generators."""
import math, os, re, sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.append(os.path.join(HERE, '..', 'ingredients'))
from ingcommon import *          # noqa: E402,F401  (palette, shapes, gradients, svg())
import ingcommon                  # noqa: E402
from svgmin import minify         # noqa: E402  (on the path through ingcommon)

FOLDER = 'DecorationScene'
DECO = os.path.join(ingcommon.ROOT, FOLDER)
SOFT = '#B58468'                  # softer outline for backdrops, so the cake and buttons stay in front
LAV = '#C7B3FF'                   # lavender, for the night and the toppers
CARD = {                          # thumbnail card colour per category
    'Cream': '#E3F1FF', 'Fruit': '#FFE4EC', 'Sweets': '#FFF1C8', 'Candles': '#E2F3FF',
    'Toppers': '#EEE6FF', 'Sprinkles': '#E2F7EE',
}
WRITTEN = []


_GEOM = re.compile(r'\b(d|points|x|y|cx|cy|r|rx|ry|width|height|x1|y1|x2|y2)="([^"]*)"')
_NUM = re.compile(r'-?\d+\.\d+')


def _tenth(m):
    s = ('%.1f' % float(m.group(0))).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def compact(text):
    """Geometry to a tenth of a unit: a tenth is a fifth of a pixel on the biggest phone."""
    return _GEOM.sub(lambda m: '%s="%s"' % (m.group(1), _NUM.sub(_tenth, m.group(2))), text)


def write(rel, w, h, body, defs=''):
    """rel: path under DecorationScene without .svg, e.g. 'Fruit/Images/2'."""
    p = os.path.join(DECO, rel + '.svg')
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, 'w') as fh:
        fh.write(minify(compact(svg(w, h, body, defs))))
    WRITTEN.append(rel)
    return p


class Art:
    """A picture drawn at its native size: body and defs in a w x h box."""
    def __init__(self, w, h, body, defs=''):
        self.w, self.h, self.body, self.defs = w, h, body, defs


def fit(a, box, inner):
    """The art scaled to fit inner x inner and centred in a box x box square."""
    s = min(inner / a.w, inner / a.h)
    tx, ty = (box - a.w * s) / 2, (box - a.h * s) / 2
    return g(a.body, 'translate(%s %s) scale(%s)' % (f(tx), f(ty), f(s)))


def card(col, size=100, rx=18):
    """Thumbnail backing: the frame's window shows it; soft inner glow and a faint edge of its own."""
    b = rect(0, 0, size, size, rx=rx, fill=col, stroke=None)
    b += rect(4, 4, size - 8, size * 0.45, rx=rx - 4, fill=WHITE, stroke=None, fill_opacity=0.35)
    b += rect(1.5, 1.5, size - 3, size - 3, rx=rx - 1, fill='none', stroke=OL, sw=3, stroke_opacity=0.25)
    return b


def thumb_of(a, col, inner=80):
    return Art(100, 100, card(col) + fit(a, 100, inner), a.defs)


MIN_TOUCH = 80   # a piece's box is its touch area: 48 dp is about 78 units on a 1080 x 1920 phone at 440 dpi


def padded(a, m=MIN_TOUCH):
    """The art centred in a box of at least m x m (transparent margin), so a thin piece is still easy to grab."""
    w, h = max(a.w, m), max(a.h, m)
    if (w, h) == (a.w, a.h):
        return a
    return Art(w, h, g(a.body, 'translate(%s %s)' % (f((w - a.w) / 2), f((h - a.h) / 2))), a.defs)


def piece(cat, n, a, inner=80):
    p = padded(a)
    write('%s/Images/%d' % (cat, n), p.w, p.h, p.body, p.defs)
    t = thumb_of(a, CARD[cat], inner)
    write('%s/Thumbs/%d' % (cat, n), t.w, t.h, t.body, t.defs)


def undo_arrow(cx, cy, k=1.0, sw=4.0, col=WHITE):
    """The "take it back" arrow: from the lower right, up and over to the left, head pointing left."""
    t = 'translate(%s %s) scale(%s)' % (f(cx), f(cy), f(k))
    band = 'M 17 16 C 19 -2 10 -12 -4 -12'
    head = [(-21, -12), (-4, -25), (-4, 1)]
    b = path(band, stroke=OL, sw=9 + 2 * sw) + poly(head, fill=OL, stroke=OL, sw=2 * sw)
    b += path(band, stroke=col, sw=9) + poly(head, fill=col, stroke=None)
    return g(b, t)


def undo_thumb(cat):
    """Thumbnail 1 of an adding category: take the newest piece back."""
    d = rg('ub', 42, 38, 44, [(0, '#FFB3C7'), (0.6, PINK), (1, '#F2779C')])
    b = card(CARD[cat])
    b += circle(50, 52, 36, fill='#E8678F', stroke=OL, sw=4.5)
    b += circle(50, 49, 32, fill='url(#ub)', stroke=None)
    b += undo_arrow(51, 54, 1.15, sw=3.5, col=CREAM)
    b += highlight(37, 32, 9, 5, op=0.55)
    write('%s/Thumbs/1' % cat, 100, 100, b, d)


def heart_d(cx, cy, s):
    """Heart about 2s wide and 1.9s tall, centred at (cx, cy), SVG y down."""
    return ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % (
        f(cx), f(cy + s * 0.95),
        f(cx - s * 0.35), f(cy + s * 0.6), f(cx - s * 1.05), f(cy + s * 0.2), f(cx - s * 1.0), f(cy - s * 0.38),
        f(cx - s * 0.95), f(cy - s * 0.98), f(cx - s * 0.2), f(cy - s * 1.08), f(cx), f(cy - s * 0.5),
        f(cx + s * 0.2), f(cy - s * 1.08), f(cx + s * 0.95), f(cy - s * 0.98), f(cx + s * 1.0), f(cy - s * 0.38),
        f(cx + s * 1.05), f(cy + s * 0.2), f(cx + s * 0.35), f(cy + s * 0.6), f(cx), f(cy + s * 0.95)))


def blob_d(cx, cy, rx, ry, n, amp, seed=0, rot=0):
    """A closed wobbly round shape through n points (smooth quadratic joins)."""
    import random
    rnd = random.Random(seed)
    pts = []
    for k in range(n):
        a = math.radians(rot) + 2 * math.pi * k / n
        r = 1 + rnd.uniform(-amp, amp)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    mids = [((pts[k][0] + pts[(k + 1) % n][0]) / 2, (pts[k][1] + pts[(k + 1) % n][1]) / 2) for k in range(n)]
    d = 'M %s %s ' % (f(mids[-1][0]), f(mids[-1][1]))
    for k in range(n):
        d += 'Q %s %s %s %s ' % (f(pts[k][0]), f(pts[k][1]), f(mids[k][0]), f(mids[k][1]))
    return d + 'Z'


def smooth_closed(pts):
    """Closed smooth path through the midpoints of pts, using pts as control points."""
    n = len(pts)
    mids = [((pts[k][0] + pts[(k + 1) % n][0]) / 2, (pts[k][1] + pts[(k + 1) % n][1]) / 2) for k in range(n)]
    d = 'M %s %s ' % (f(mids[-1][0]), f(mids[-1][1]))
    for k in range(n):
        d += 'Q %s %s %s %s ' % (f(pts[k][0]), f(pts[k][1]), f(mids[k][0]), f(mids[k][1]))
    return d + 'Z'


def rot_pt(p, c, deg):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def sprinkle(x, y, ang, col, L=14, w=5, sw=2):
    """One jimmy: a rounded stick with a thin outline."""
    return rect(x - L / 2, y - w / 2, L, w, rx=w / 2, fill=col, stroke=OL, sw=sw,
                transform='rotate(%s %s %s)' % (f(ang), f(x), f(y)))


def circ_d(x, y, r):
    return 'M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 ' % (f(x - r), f(y), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))


def dots(items, fill, stroke=None, sw=None, **a):
    """Many circles (x, y, r) as one path: far smaller than one element each."""
    if not items:
        return ''
    return path(''.join(circ_d(x, y, r) for x, y, r in items), fill=fill, stroke=stroke, sw=sw, **a)


def ell_d(x, y, rx, ry):
    return 'M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 ' % (f(x - rx), f(y), f(rx), f(ry), f(2 * rx), f(rx), f(ry), f(-2 * rx))


def ovals(items, fill, stroke=None, sw=None, **a):
    """Many ellipses (x, y, rx, ry) as one path."""
    if not items:
        return ''
    return path(''.join(ell_d(*it) for it in items), fill=fill, stroke=stroke, sw=sw, **a)
