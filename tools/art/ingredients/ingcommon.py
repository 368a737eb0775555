import math, os, sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgmin import minify  # noqa: E402

OL = '#5B3A29'
CREAM = '#FFF4E0'; PINK = '#FF8FB1'; STRAW = '#E8456B'; BUTTER = '#FFD45C'
MINT = '#7ED6B2'; SKY = '#8FD3FF'; CHOC = '#7A4A2E'; WHITE = '#FFFFFF'

ROOT = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')


def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def attrs(d):
    out = []
    for k, v in d.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return ' '.join(out)


def el(tag, **a):
    return '<%s %s/>\n' % (tag, attrs(a))


def path(d, fill='none', stroke=OL, sw=5, **a):
    a.setdefault('stroke_linejoin', 'round')
    a.setdefault('stroke_linecap', 'round')
    if stroke is None:
        sw = None
    return el('path', d=d, fill=fill, stroke=stroke, stroke_width=sw, **a)


def rect(x, y, w, h, rx=0, fill=WHITE, stroke=OL, sw=5, **a):
    if stroke is None:
        sw = None
    return el('rect', x=x, y=y, width=w, height=h, rx=rx if rx else None, fill=fill, stroke=stroke,
              stroke_width=sw, **a)


def circle(cx, cy, r, fill=WHITE, stroke=OL, sw=5, **a):
    if stroke is None:
        sw = None
    return el('circle', cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **a)


def ellipse(cx, cy, rx, ry, fill=WHITE, stroke=OL, sw=5, **a):
    if stroke is None:
        sw = None
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, stroke=stroke, stroke_width=sw, **a)


def poly(pts, fill=WHITE, stroke=OL, sw=5, **a):
    a.setdefault('stroke_linejoin', 'round')
    if stroke is None:
        sw = None
    return el('polygon', points=' '.join('%s,%s' % (f(x), f(y)) for x, y in pts), fill=fill,
              stroke=stroke, stroke_width=sw, **a)


def line(x1, y1, x2, y2, stroke=OL, sw=5, **a):
    a.setdefault('stroke_linecap', 'round')
    return el('line', x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=sw, **a)


def g(body, transform=None):
    if transform:
        return '<g transform="%s">\n%s</g>\n' % (transform, body)
    return '<g>\n%s</g>\n' % body


def highlight(cx, cy, rx, ry, rot=-35, op=0.45):
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, fill=WHITE, fill_opacity=op,
              transform='rotate(%s %s %s)' % (f(rot), f(cx), f(cy)))


def stops(st):
    out = ''
    for s in st:
        o, c = s[0], s[1]
        op = s[2] if len(s) > 2 else None
        out += '<stop offset="%s" stop-color="%s"%s/>' % (f(o), c, (' stop-opacity="%s"' % f(op)) if op is not None else '')
    return out


def lg(id, x1, y1, x2, y2, st):
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
            '</linearGradient>\n' % (id, f(x1), f(y1), f(x2), f(y2), stops(st)))


def rg(id, cx, cy, r, st):
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s'
            '</radialGradient>\n' % (id, f(cx), f(cy), f(r), stops(st)))


def svg(w, h, body, defs=''):
    s = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
    if defs:
        s += '<defs>\n' + defs + '</defs>\n'
    return s + body + '</svg>\n'


def soft_ellipse(cx, cy, rx, ry, color=OL, layers=((1.0, 0.10), (0.82, 0.11), (0.64, 0.12), (0.45, 0.10))):
    out = ''
    for k, op in layers:
        out += el('ellipse', cx=cx, cy=cy, rx=rx * k, ry=ry * k, fill=color, fill_opacity=op)
    return out


def shadow_svg(w, h):
    return svg(w, h, soft_ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1))


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, fill=WHITE, stroke=OL, sw=1.5):
    return poly(star_pts(cx, cy, r, r * 0.32, 4, -90), fill=fill, stroke=stroke, sw=sw)


def ell_y(cx, cy, rx, ry, x, lower=True):
    d = 1 - ((x - cx) / rx) ** 2
    if d < 0:
        d = 0
    return cy + (ry if lower else -ry) * math.sqrt(d)


def write(folder, name, text):
    d = os.path.join(ROOT, folder)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + '.svg'), 'w') as fh:
        fh.write(minify(text))


def manifest(folder, entries):
    """Write folder/art.json, one picture a line. entries: name -> (size, pos, note), size None for the
    picture's own. Checks that each entry's picture exists at that size and that every picture in the folder has an
    entry. A name with a slash ('Common/CloseButton') is another folder's picture that the scene reuses."""
    import json, re
    d = os.path.join(ROOT, folder)
    lines = []
    for name, (size, pos, note) in entries.items():
        src = os.path.join(ROOT, name if '/' in name else os.path.join(folder, name)) + '.svg'
        head = open(src).read(300)
        got = [int(re.search(r'<svg[^>]*\s%s="(\d+)"' % k, head).group(1)) for k in ('width', 'height')]
        assert size is None or got == list(size), (src, got, size)
        lines.append('  %s: %s' % (json.dumps(name), json.dumps({'size': got, 'pos': [round(v) for v in pos], 'note': note}, ensure_ascii=False)))
    own = {n for n in entries if '/' not in n}
    svgs = {n[:-4] for n in os.listdir(d) if n.endswith('.svg')}
    assert svgs == own, (folder, sorted(svgs ^ own))
    with open(os.path.join(d, 'art.json'), 'w') as fh:
        fh.write('{\n' + ',\n'.join(lines) + '\n}\n')
