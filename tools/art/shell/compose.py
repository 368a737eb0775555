import subprocess, json, os, sys
GI = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')
PNG = '/tmp/art/png'

def png_of(path):
    folder, name = path.split('/')
    p = f'{PNG}/{folder}/{name}.png'
    os.makedirs(os.path.dirname(p), exist_ok=True)
    subprocess.run(['svg2png', f'{GI}/{folder}/{name}.svg', p], check=True, capture_output=True)
    return p

def compose(out, items, view=(640, 1138), guide=True):
    """items: (folder/name, (x, y)) or (folder/name, (x, y), {'flip':1,'scale':(sx,sy),'opacity':a})."""
    VW, VH = view
    cmd = ['convert', '-size', f'{VW}x{VH}', 'xc:#777777']
    for it in items:
        path, (x, y) = it[0], it[1]
        opt = it[2] if len(it) > 2 else {}
        p = png_of(path)
        w, h = map(int, subprocess.run(['identify', '-format', '%w %h', p], capture_output=True, text=True).stdout.split())
        sub = ['(', p]
        if opt.get('flip'): sub += ['-flop']
        if 'scale' in opt:
            sx, sy = opt['scale']; w, h = max(1, int(w * sx)), max(1, int(h * sy))
            sub += ['-resize', f'{w}x{h}!']
        if 'opacity' in opt:
            sub += ['-alpha', 'on', '-channel', 'A', '-evaluate', 'multiply', str(opt['opacity']), '+channel']
        sub += [')']
        px, py = VW / 2 + x - w / 2, VH / 2 - y - h / 2
        cmd += sub + ['-geometry', f'{int(round(px)):+d}{int(round(py)):+d}', '-composite']
    if guide:
        cmd += ['-fill', 'none', '-stroke', '#00000040', '-draw',
                f'rectangle {VW/2-320},{VH/2-480} {VW/2+320},{VH/2+480}']
    cmd += [out]
    subprocess.run(cmd, check=True)

def manifest_items(folder, names=None):
    m = json.load(open(f'{GI}/{folder}/art.json'))
    return [(f'{folder}/{n}', tuple(m[n]['pos'])) for n in (names or m)]
