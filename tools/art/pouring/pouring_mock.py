"""Mock-ups of the pouring station's states (see ../mixing/mock.py)."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'mixing'))
from mock import *
from pouring import *

P = 'PouringScene'


def mould(k, level):
    """Layers of mould k with its batter at local y `level` (None: hidden)."""
    x, y = MOULDS[k]
    out = [L(P, 'MoldBack%d' % (k + 1), (x, y))]
    out.append(L(P, 'MoldBatter', (x, y + (M_INSIDE_START if level is None else level))))
    out.append(L(P, 'MoldFront%d' % (k + 1), (x, y)))
    return out


def bowl(pos, rot_=0.0, sunk=0, shadow=True):
    ls = []
    if shadow:
        ls.append(L(P, 'BowlShadow', (pos[0], pos[1] - DEPTH - FOOT[1])))
    ls.append(L(P, 'BowlBack', pos, rot_))
    b = rot((0, -BATTER_Y0 - sunk), rot_)
    ls.append(L(P, 'BowlBatter', (pos[0] + b[0], pos[1] + b[1]), rot_))
    fr = rot((0, -FRONT_DY), rot_)
    ls.append(L(P, 'BowlFront', (pos[0] + fr[0], pos[1] + fr[1]), rot_))
    return ls


def scene(W, H, levels, bowl_layers, extra=(), nxt=False, tip=None):
    ls = [L(P, 'Background', (0, 0))]
    for k in range(3):
        ls += mould(k, levels[k])
    ls += bowl_layers
    ls += list(extra)
    ls += shell(W, H, back=True, nxt=nxt)
    if tip:
        ls.append(hand(tip))
    return ls


def stream(k, t=1.0):
    x0, y0 = MOULDS[k][0] + POUR_OFFSET[0] + rot(up(SPOUT), TILT)[0], MOULDS[k][1] + POUR_OFFSET[1] + rot(up(SPOUT), TILT)[1]
    y1 = MOULDS[k][1] + 0
    out = []
    n = 18
    for i in range(n):
        u = i / (n - 1)
        out.append(L(P, 'BatterDrop', (x0 + 4 * math.sin(i * 1.7), y0 - (y0 - y1) * u ** 1.3 * t)))
    return out


def main():
    shots('pour_start', lambda W, H: scene(W, H, [None] * 3, bowl(BOWL_REST), tip=(BOWL_REST[0] - 7, BOWL_REST[1] - 5)))
    p = pour_pose(MOULDS[1])
    shots('pour_m2', lambda W, H: scene(W, H, [None, 0, None], bowl(p, TILT, SINK * 0.5, shadow=False), stream(1)))
    p3 = pour_pose(MOULDS[2])
    shots('pour_m3', lambda W, H: scene(W, H, [15, 15, -10], bowl(p3, TILT, SINK * 2.3, shadow=False), stream(2)))
    p1 = pour_pose(MOULDS[0])
    shots('pour_m1', lambda W, H: scene(W, H, [5, None, None], bowl(p1, TILT, SINK * 0.8, shadow=False), stream(0)),
          [(1080, 1920)])
    shots('pour_done', lambda W, H: scene(W, H, [15, 15, 15], bowl(BOWL_REST, 0, SINK * 3), nxt=True))
    for k in range(4):
        shots('pour_level%d' % k, lambda W, H: scene(W, H, [15] * 3, bowl(BOWL_REST, 0, SINK * k)), [(1080, 1920)])


if __name__ == '__main__':
    main()
