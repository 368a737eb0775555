"""Mock-ups of the decoration station states on the four reference screens (PNGs in /tmp/dulcino_deco)."""
import os, subprocess, sys
from mock import *
from stage import *

D = 'DecorationScene/'
COUNTS = {'Backgrounds': 6, 'Cream': 8, 'Fruit': 11, 'Sweets': 13, 'Candles': 15, 'Toppers': 12, 'Sprinkles': 11}


def thumbs_layer(screen, cat, scroll=0.0):
    """The grid's viewport as one picture (the scroll view masks its content), scrolled by `scroll` units."""
    s, _, _ = view(screen)
    vw, vh = GRID_VIEW
    layers = []
    n = COUNTS[cat]
    for i in range(n):
        col, row = divmod(i, 2)
        x = -vw / 2 + 6 + CELL / 2 + col * (CELL + SPACING) - scroll
        y = vh / 2 - 3 - CELL / 2 - row * (CELL + SPACING)
        if x < -vw / 2 - CELL or x > vw / 2 + CELL:
            continue
        layers.append((D + '%s/Thumbs/%d' % (cat, i + 1), x, y))
        layers.append((D + 'ThumbFrame', x, y))
    out = os.path.join(OUT, 'grid_%s_%d_%d.png' % (cat, screen[0], scroll))
    # compose in a viewport-sized canvas (same scale as the screen)
    W, H = round(vw * s), round(vh * s)
    cmd = ['convert', '-size', '%dx%d' % (W, H), 'xc:none', '-gravity', 'center']
    for rel, x, y in layers:
        cmd += [raster(rel, s), '-geometry', '%+d%+d' % (round(x * s), round(-y * s)), '-composite']
    subprocess.run(cmd + [out], check=True)
    return {'png': out, 'x': GRID_VIEW_POS[0], 'y': GRID_VIEW_POS[1], 'anchor': 'b'}


def ui(screen, cat, scroll=0.0, tools=False, selected=None):
    L = [{'rel': D + 'GridPanel', 'x': GRID_PANEL_POS[0], 'y': GRID_PANEL_POS[1], 'anchor': 'b'},
         thumbs_layer(screen, cat, scroll),
         {'rel': D + 'CategoryBarLeft', 'x': -BAR_X, 'y': (LEFT_SLOTS[0] + LEFT_SLOTS[-1]) / 2, 'anchor': 'l'},
         {'rel': D + 'CategoryBarRight', 'x': BAR_X, 'y': (RIGHT_SLOTS[0] + RIGHT_SLOTS[-1]) / 2, 'anchor': 'r'}]
    for c, y in zip(LEFT_CATS, LEFT_SLOTS):
        if c == cat:
            L.append({'rel': D + 'CategoryGlow', 'x': -BAR_X, 'y': y, 'anchor': 'l'})
        L.append({'rel': D + c + 'Button', 'x': -BAR_X, 'y': y, 'anchor': 'l'})
    for c, y in zip(RIGHT_CATS, RIGHT_SLOTS):
        if c == cat:
            L.append({'rel': D + 'CategoryGlow', 'x': BAR_X, 'y': y, 'anchor': 'r'})
        L.append({'rel': D + c + 'Button', 'x': BAR_X, 'y': y, 'anchor': 'r'})
    # the settings bar as the other scenes place it: gear top left, next mirrored top right
    L.append({'rel': 'SettingsBar/Gear', 'x': -225, 'y': 480 - 175, 'anchor': 'tl'})
    L.append({'rel': 'SettingsBar/Next', 'x': 225, 'y': 480 - 175, 'anchor': 'tr'})
    if tools:
        ty = STAGE_H / 2 - TOOLS_FROM_TOP
        L.append({'rel': D + 'PanningTools', 'x': TOOLS_POS_X, 'y': ty, 'anchor': 't'})
        for name, (x, y) in TOOL_SLOTS.items():
            L.append({'rel': D + name, 'x': TOOLS_POS_X + x, 'y': ty + y, 'anchor': 't'})
    return L


def scene(bg, cream, pieces, selected=None):
    L = [(D + 'Backgrounds/Images/%d' % bg, 0, 0), (D + 'Backgrounds/Tables/%d' % bg, TABLE_POS[0], TABLE_POS[1]),
         (D + 'Cake', CAKE_POS[0], CAKE_POS[1])]
    if cream:
        L.append((D + 'Cream/Images/%d' % cream, CAKE_POS[0], CAKE_POS[1]))
    for k, p in enumerate(pieces):
        cat, n, x, y = p[:4]
        rot = p[4] if len(p) > 4 else 0
        sc = p[5] if len(p) > 5 else 1.0
        if selected == k:
            L.append({'rel': D + 'SelectGlow', 'x': x, 'y': y, 'scale': sc})
        L.append({'rel': D + '%s/Images/%d' % (cat, n), 'x': x, 'y': y, 'rot': rot, 'scale': sc})
    return L


RICH = [
    ('Candles', 2, -96, 196, 0, 0.95), ('Candles', 3, 96, 196, 0, 0.95), ('Candles', 4, -150, 178, 0, 0.85),
    ('Candles', 5, 150, 178, 0, 0.85), ('Candles', 12, 0, 214),
    ('Fruit', 2, -130, 112, 18), ('Fruit', 4, -52, 102, -8, 0.9), ('Fruit', 6, 20, 104, 0, 0.9), ('Fruit', 5, 84, 100, 10, 0.85),
    ('Fruit', 2, 148, 110, -20), ('Fruit', 8, -160, 50, -15, 0.8), ('Fruit', 7, 162, 46, 15, 0.85),
    ('Toppers', 3, 0, 16, 0, 1.15), ('Toppers', 2, -104, -4, -12, 0.9), ('Toppers', 2, 104, -4, 12, 0.9),
    ('Toppers', 7, -40, -72, 20, 0.8), ('Toppers', 5, 0, -112, 0, 1.0),
    ('Sprinkles', 2, -100, 54, 30, 0.9), ('Sprinkles', 7, 96, 56, 0, 0.9), ('Sprinkles', 10, 60, -70, 0, 0.8),
    ('Sweets', 4, -132, -92, -10, 0.95), ('Sweets', 5, 132, -92, 10, 0.95), ('Sweets', 2, 178, 60, -24, 0.8),
    ('Sweets', 11, -60, -120, 0, 0.7), ('Sweets', 9, 80, -124, 15, 0.8),
]

if __name__ == '__main__':
    which = sys.argv[1:] or list(SCREENS)
    for key in which:
        scr = SCREENS[key]
        compose(os.path.join(OUT, 'start_%s.png' % key), scr, scene(1, 0, []) + ui(scr, 'Backgrounds'))
        compose(os.path.join(OUT, 'rich_%s.png' % key), scr, scene(4, 6, RICH, selected=12) + ui(scr, 'Toppers', tools=True))
        compose(os.path.join(OUT, 'scrolled_%s.png' % key), scr, scene(3, 3, RICH[:12]) + ui(scr, 'Candles', scroll=4 * (CELL + SPACING) - 61))
        print(key)
