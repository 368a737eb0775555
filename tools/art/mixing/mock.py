"""Mock-ups of the station scenes composed from the pictures and their placements, the way the
game lays out a 640 x 960 stage on a screen. Needs svg2png on PATH (the project's tool) and Pillow
(Debian's python3-pil): /usr/bin/python3 mock.py [mixing|pouring|baking] ... ; PNGs go to /tmp."""
import math, os, subprocess, sys
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..', '..', 'assets', 'Resources', 'GameImages')
OUT = '/tmp/dulcino_stations'
SCREENS = [(1080, 1920), (1080, 2400), (768, 1024), (1920, 1080)]


def raster(folder, name, s):
    out = os.path.join(OUT, 'png', '%.4f' % s, folder, name + '.png')
    src = os.path.join(ROOT, folder, name + '.svg')
    if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(src):
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run(['svg2png', src, out, str(s)], check=True, stdout=subprocess.DEVNULL)
    return Image.open(out).convert('RGBA')


def L(folder, name, pos, rot=0.0, scale=(1.0, 1.0), pivot=(0.5, 0.5), alpha=1.0, rotx=0.0, clip=None):
    """One picture: canvas position of its pivot, rotation ccw in degrees, scale, pivot as in the
    engine (fractions of the picture from its bottom left), alpha, rotation about x (a squash)."""
    return dict(folder=folder, name=name, pos=pos, rot=rot, scale=scale, pivot=pivot, alpha=alpha, rotx=rotx, clip=clip)


def corners(W, H):
    """Half the visible canvas: (half width, half height)."""
    s = min(W / 640, H / 960)
    return W / s / 2, H / s / 2


def shell(W, H, back=True, nxt=False):
    """The settings gear (top left) and the back / next buttons (bottom corners) as the bar lays them out."""
    hw, hh = corners(W, H)
    out = [L('SettingsBar', 'Gear', (-hw + 95, hh - 175))]
    if back:
        out.append(L('SettingsBar', 'Back', (-hw + 82, -hh + 82)))
    if nxt:
        out.append(L('SettingsBar', 'Next', (hw - 82, -hh + 82)))
    return out


def hand(tip):
    return L('Common', 'Hand', (tip[0] + 44, tip[1] - 50))


def compose(layers, W, H, out):
    s = min(W / 640, H / 960)
    screen = Image.new('RGBA', (W, H), (0, 0, 0, 255))
    for ly in layers:
        img = raster(ly['folder'], ly['name'], s)
        if ly['alpha'] < 1:
            a = img.getchannel('A').point(lambda v: int(v * ly['alpha']))
            img.putalpha(a)
        w, h = img.size
        pu, pv = ly['pivot'][0] * w, (1 - ly['pivot'][1]) * h
        c, sn = math.cos(math.radians(ly['rot'])), math.sin(math.radians(ly['rot']))
        kx, ky = ly['scale']
        ky *= math.cos(math.radians(ly['rotx']))
        # screen offset = M (du, dv) with M = [[c kx, s ky], [-s kx, c ky]] (screen y down)
        a11, a12, a21, a22 = c * kx, sn * ky, -sn * kx, c * ky
        det = a11 * a22 - a12 * a21
        if abs(det) < 1e-9:
            continue
        i11, i12, i21, i22 = a22 / det, -a12 / det, -a21 / det, a11 / det
        X0 = W / 2 + ly['pos'][0] * s
        Y0 = H / 2 - ly['pos'][1] * s
        data = (i11, i12, pu - i11 * X0 - i12 * Y0, i21, i22, pv - i21 * X0 - i22 * Y0)
        layer = img.transform((W, H), Image.AFFINE, data, resample=Image.BILINEAR)
        if ly['clip']:
            x0, y0, x1, y1 = ly['clip']
            box = (int(W / 2 + x0 * s), int(H / 2 - y1 * s), int(W / 2 + x1 * s), int(H / 2 - y0 * s))
            keep = Image.new('RGBA', (W, H), (0, 0, 0, 0))
            keep.paste(layer.crop(box), box[:2])
            layer = keep
        screen.alpha_composite(layer)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    screen.convert('RGB').save(out)
    return out


def shots(tag, layers, screens=SCREENS):
    outs = []
    for W, H in screens:
        ls = layers(W, H) if callable(layers) else layers
        outs.append(compose(ls, W, H, os.path.join(OUT, '%s_%dx%d.png' % (tag, W, H))))
    return outs


if __name__ == '__main__':
    for scene in sys.argv[1:] or ['mixing', 'pouring', 'baking']:
        sys.path.insert(0, os.path.join(HERE, '..', scene))
        __import__(scene + '_mock').main()
