# Mock-up compositor shared by the final scene, more-games and parents mock-ups: lays pictures out
# in canvas units (y up, origin at the screen centre) on a real screen size, the way the game fits
# its 640 x 960 stage, and writes a PNG. Keep the output out of git (it goes to /tmp).
import os, subprocess

GI = os.environ.get('DULCINO_GI') or os.path.normpath(os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages'))
TMP = '/tmp/dulcino_final'
SCREENS = {'phone': (1080, 1920), 'tall': (1080, 2400), 'tablet': (768, 1024), 'wide': (1920, 1080)}


def scale_of(screen):
    w, h = screen
    return min(w / 640, h / 960)


def units(screen):
    """The visible area in canvas units: (width, height)."""
    s = scale_of(screen)
    return screen[0] / s, screen[1] / s


def png(name, s):
    out = os.path.join(TMP, 'png', '%s@%s.png' % (name.replace('/', '_'), ('%.4f' % s).rstrip('0')))
    src = os.path.join(GI, name + '.svg')
    if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(src):
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run(['svg2png', src, out, repr(s)], check=True, stdout=subprocess.DEVNULL)
    return out


FONT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..',
                                    'assets', 'fonts', 'ComicNeue-Bold.otf'))


def text(words, centre, box, size=30, colour='#5B3A29', gravity='center'):
    """A line or a few lines of the game's font in a box (w, h) centred at `centre`, as a layer."""
    return (('text', words, size, colour, box, gravity), centre)


def shot(out, screen, layers, bg='#777777'):
    """layers: (picture, (x, y)) or (picture, (x, y), {'scale': (sx, sy), 'alpha': a, 'rot': deg ccw,
    'clip': (y_low, y_high)}),
    or text(...)."""
    s = scale_of(screen)
    W, H = screen
    cmd = ['convert', '-size', '%dx%d' % (W, H), 'xc:' + bg, '-gravity', 'center']
    for L in layers:
        name, (x, y) = L[0], L[1]
        o = L[2] if len(L) > 2 else {}
        if isinstance(name, tuple):
            _, words, size, colour, (bw, bh), grav = name
            cmd += ['(', '-size', '%dx%d' % (bw * s, bh * s), '-background', 'none', '-font', FONT,
                    '-pointsize', str(size * s), '-fill', colour, '-gravity', grav, 'caption:' + words,
                    '-gravity', 'center', ')', '-geometry', '%+d%+d' % (round(x * s), round(-y * s)), '-composite']
            continue
        sub = ['(', png(name, s)]
        if 'clip' in o:
            # keep only the rows between canvas y lo and hi (a mask, as the list window has)
            lo, hi = o['clip']
            ph = int(subprocess.run(['identify', '-format', '%h', sub[1]], capture_output=True, text=True).stdout)
            top = max(0, round((y + ph / s / 2 - hi) * s)); bot = max(0, round((lo - (y - ph / s / 2)) * s))
            if top + bot >= ph:
                continue
            sub += ['-gravity', 'north', '-chop', '0x%d' % top, '-gravity', 'south', '-chop', '0x%d' % bot,
                    '-gravity', 'center']
            y += (bot - top) / s / 2
        if 'scale' in o:
            sub += ['-resize', '%d%%x%d%%!' % (o['scale'][0] * 100, o['scale'][1] * 100)]
        if 'rot' in o:
            sub += ['-background', 'none', '-rotate', str(-o['rot'])]
        if 'alpha' in o:
            sub += ['-alpha', 'on', '-channel', 'A', '-evaluate', 'multiply', str(o['alpha']), '+channel']
        sub += [')']
        cmd += sub + ['-geometry', '%+d%+d' % (round(x * s), round(-y * s)), '-composite']
    os.makedirs(os.path.dirname(out), exist_ok=True)
    subprocess.run(cmd + [out], check=True)
    return out


def dim():
    # Common/Black stretched over any screen, at the dialogs' alpha
    return ('Common/Black', (0, 0), {'scale': (30, 30), 'alpha': 0.55})
