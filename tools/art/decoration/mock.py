"""Mock-ups of the decoration station from the art.json placements, composed with svg2png + convert.
Pictures go to /tmp/dulcino_deco (not into git)."""
import hashlib, os, subprocess, sys
from stage import *

GI = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')
OUT = '/tmp/dulcino_deco'
CACHE = os.path.join(OUT, 'png')
SCREENS = {'phone': (1080, 1920), 'tall': (1080, 2400), 'tablet': (768, 1024), 'land': (1920, 1080)}


def raster(rel, scale):
    os.makedirs(CACHE, exist_ok=True)
    src = os.path.join(GI, rel + '.svg')
    key = hashlib.md5(('%s@%.4f' % (rel, scale)).encode()).hexdigest()[:16]
    out = os.path.join(CACHE, key + '.png')
    if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(src):
        subprocess.run(['svg2png', src, out, '%.4f' % scale], check=True, stdout=subprocess.DEVNULL)
    return out


def view(screen):
    W, H = screen
    s = min(W / STAGE_W, H / STAGE_H)
    return s, W / s, H / s


def anchored(screen, x, y, anchor):
    s, vw, vh = view(screen)
    if 'b' in anchor:
        y -= (vh - STAGE_H) / 2
    if 't' in anchor:
        y += (vh - STAGE_H) / 2
    if 'l' in anchor:
        x -= (vw - STAGE_W) / 2
    if 'r' in anchor:
        x += (vw - STAGE_W) / 2
    return x, y


def compose(out, screen, layers, bg='#222222'):
    """layers: dicts with rel, x, y and optional rot (deg, ccw), scale, anchor ('', 't', 'b', 'l', 'r', ...),
    or ('rel', x, y) tuples."""
    W, H = screen
    s, vw, vh = view(screen)
    cmd = ['convert', '-size', '%dx%d' % (W, H), 'xc:' + bg, '-gravity', 'center']
    for L in layers:
        if isinstance(L, tuple):
            L = {'rel': L[0], 'x': L[1], 'y': L[2]}
        x, y = anchored(screen, L['x'], L['y'], L.get('anchor', ''))
        k = L.get('scale', 1.0)
        p = L['png'] if 'png' in L else raster(L['rel'], s * k)
        rot = L.get('rot', 0)
        if rot:
            cmd += ['(', p, '-background', 'none', '-rotate', '%g' % -rot, ')']
        else:
            cmd += [p]
        cmd += ['-geometry', '%+d%+d' % (round(x * s), round(-y * s)), '-composite']
    os.makedirs(os.path.dirname(out), exist_ok=True)
    cmd += [out]
    subprocess.run(cmd, check=True)
    return out
