import math, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgmin import minify  # noqa: E402
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')
OUT = '#5B3A29'
CREAM = '#FFF4E0'; PINK = '#FF8FB1'; STRAW = '#E8456B'; BUTTER = '#FFD45C'
MINT = '#7ED6B2'; SKY = '#8FD3FF'; CHOC = '#7A4A2E'; WHITE = '#FFFFFF'
SHADE = {PINK: '#E8678F', MINT: '#4FB08C', SKY: '#57A9E0', BUTTER: '#EFA936',
         STRAW: '#B52F4F', CREAM: '#EBCFA8', CHOC: '#5B3A29'}
LIGHT = {PINK: '#FFC4D5', MINT: '#C2F0DC', SKY: '#D2EEFF', BUTTER: '#FFEDB0',
         STRAW: '#FF8FA8', CREAM: '#FFFFFF', CHOC: '#A8714D'}
WRITTEN = []

def f(x):
    s = f'{x:.2f}'.rstrip('0').rstrip('.')
    return '0' if s == '-0' else s

def pts(seq):
    return ' '.join(f'{f(x)},{f(y)}' for x, y in seq)

def write(folder, name, w, h, body, defs=''):
    d = os.path.join(ROOT, folder)
    os.makedirs(d, exist_ok=True)
    dd = f'<defs>\n{defs}\n</defs>\n' if defs else ''
    s = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
         f'viewBox="0 0 {w} {h}">\n{dd}{body}\n</svg>\n')
    p = os.path.join(d, name + '.svg')
    with open(p, 'w') as fh:
        fh.write(minify(s))
    WRITTEN.append(p)
    return p

def lin(id_, x1, y1, x2, y2, stops):
    st = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else '') + '/>'
                 for o, c, a in [(s + (None,))[:3] for s in stops])
    return (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="{f(x1)}" y1="{f(y1)}" '
            f'x2="{f(x2)}" y2="{f(y2)}">{st}</linearGradient>')

def rad(id_, cx, cy, r, stops):
    st = ''.join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else '') + '/>'
                 for o, c, a in [(s + (None,))[:3] for s in stops])
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" cy="{f(cy)}" '
            f'r="{f(r)}">{st}</radialGradient>')

def outlined(shapes, sw=4, stroke=OUT):
    """Shapes merged under one outline: a thick stroke pass first, then the fills.
    shapes: (tag, attrs, fill) or (tag, attrs, None, linewidth) for stroked lines."""
    under, over = [], []
    for sh in shapes:
        tag, attrs, fill = sh[0], sh[1], sh[2]
        if fill is None or len(sh) > 3 and sh[3]:
            lw = sh[3]
            col = sh[4] if len(sh) > 4 else CREAM
            under.append(f'<{tag} {attrs} fill="none" stroke="{stroke}" stroke-width="{f(lw + 2 * sw)}" '
                         f'stroke-linecap="round" stroke-linejoin="round"/>')
            over.append(f'<{tag} {attrs} fill="none" stroke="{col}" stroke-width="{f(lw)}" '
                        f'stroke-linecap="round" stroke-linejoin="round"/>')
        else:
            under.append(f'<{tag} {attrs} fill="{stroke}" stroke="{stroke}" stroke-width="{f(2 * sw)}" '
                         f'stroke-linejoin="round"/>')
            over.append(f'<{tag} {attrs} fill="{fill}"/>')
    return '\n'.join(under + over)

def star_points(cx, cy, ro, ri, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p

def sparkle_path(cx, cy, r, k=0.28):
    """Four-point sparkle with curved sides."""
    q = r * k
    return (f'M{f(cx)},{f(cy - r)} Q{f(cx + q)},{f(cy - q)} {f(cx + r)},{f(cy)} '
            f'Q{f(cx + q)},{f(cy + q)} {f(cx)},{f(cy + r)} Q{f(cx - q)},{f(cy + q)} {f(cx - r)},{f(cy)} '
            f'Q{f(cx - q)},{f(cy - q)} {f(cx)},{f(cy - r)} Z')

def highlight(cx, cy, rx, ry, rot=-35, op=0.45):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="#FFFFFF" '
            f'fill-opacity="{op}" transform="rotate({rot} {f(cx)} {f(cy)})"/>')

def button_base(face, gid='face', bsw=5):
    """Round chunky button in a 100 x 100 box: darker rim below, lit face, highlight."""
    defs = rad(gid, 38, 30, 58, [(0, LIGHT[face]), (0.55, face), (1, face)])
    body = (f'<circle cx="50" cy="52" r="{f(47.5 - bsw / 2)}" fill="{SHADE[face]}" stroke="{OUT}" stroke-width="{f(bsw)}"/>\n'
            f'<circle cx="50" cy="47.5" r="39" fill="url(#{gid})"/>\n'
            + highlight(34, 28, 14, 7.5))
    return defs, body

def slash(sw=4):
    return (f'<line x1="-22" y1="-22" x2="22" y2="22" stroke="{OUT}" stroke-width="{f(9 + 2 * sw)}" stroke-linecap="round"/>'
            f'<line x1="-22" y1="-22" x2="22" y2="22" stroke="{STRAW}" stroke-width="9" stroke-linecap="round"/>')

def round_button(folder, name, size, face, icon, off=False, mirror=False):
    """icon: function of the outline width (in the 100-unit box) returning the icon drawn around (0, 0)."""
    s = size / 100
    isw = 4.4 / s
    defs, base = button_base(face, bsw=5.2 / s)
    m = ' scale(-1 1)' if mirror else ''
    ic = f'<g transform="translate(50 48){m}">\n{icon(isw)}\n' + (slash(isw) if off else '') + '</g>'
    body = f'<g transform="scale({f(s)})">\n{base}\n{ic}\n</g>'
    return write(folder, name, size, size, body, defs)

def drip_top(x0, x1, y, n, long_, short, col, sw=5, r=14, depth=20):
    """Icing over the top of a rounded box (corner radius r) with rounded drips below y + depth."""
    w = x1 - x0
    yd = y + depth
    d = (f'M{f(x0)},{f(yd)} L{f(x0)},{f(y + r)} A{f(r)},{f(r)} 0 0 1 {f(x0 + r)},{f(y)} L{f(x1 - r)},{f(y)} '
         f'A{f(r)},{f(r)} 0 0 1 {f(x1)},{f(y + r)} L{f(x1)},{f(yd)} ')
    step = w / n
    for i in range(n):
        xc = x1 - (i + 0.5) * step
        dw = step * 0.62
        dl = long_ if i % 2 == 0 else short
        xr, xl = xc + dw / 2, xc - dw / 2
        d += (f'Q{f(xr + 4)},{f(yd)} {f(xr)},{f(yd + 6)} '
              f'C{f(xr)},{f(yd + dl * 1.25)} {f(xl)},{f(yd + dl * 1.25)} {f(xl)},{f(yd + 6)} '
              f'Q{f(xl - 4)},{f(yd)} {f(xl - (step - dw) / 2)},{f(yd)} ')
    d += 'Z'
    return f'<path d="{d}" fill="{col}" stroke="{OUT}" stroke-width="{sw}" stroke-linejoin="round"/>'
