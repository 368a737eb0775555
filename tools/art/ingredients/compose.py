import subprocess, os, sys

ROOT = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')
PNG = '/tmp/dulcino_ingr/png'


def png(folder, name, scale=1):
    os.makedirs(os.path.join(PNG, folder), exist_ok=True)
    out = os.path.join(PNG, folder, name + ('' if scale == 1 else '@%s' % scale) + '.png')
    src = os.path.join(ROOT, folder, name + '.svg')
    if not os.path.exists(out) or os.path.getmtime(out) < os.path.getmtime(src):
        subprocess.run(['svg2png', src, out] + ([] if scale == 1 else [str(scale)]), check=True,
                       stdout=subprocess.DEVNULL)
    return out


def compose(out, w, h, layers, bg='none'):
    """layers: (folder, name, gx, gy[, rot_ccw_deg[, pivot_offset]]) with game coords (y up) from the screen centre."""
    cmd = ['convert', '-size', '%dx%d' % (w, h), 'xc:' + bg, '-gravity', 'center']
    for L in layers:
        folder, name, gx, gy = L[:4]
        rot = L[4] if len(L) > 4 else 0
        p = name if folder is None else png(folder, name)
        if rot:
            cmd += ['(', p, '-background', 'none', '-rotate', str(-rot), ')']
        else:
            cmd += [p]
        cmd += ['-geometry', '%+d%+d' % (round(gx), round(-gy)), '-composite']
    cmd += [out]
    subprocess.run(cmd, check=True)
    return out
