"""Mock-ups of the baking station's states (see ../mixing/mock.py)."""
import os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'mixing'))
from mock import *
from baking import *

B = 'BakingScene'
OVEN_C = (OVEN_BOX[0] + OVEN_BOX[2] / 2, OVEN_BOX[1] - OVEN_BOX[3] / 2)
DOOR_C = ((DOOR[0] + DOOR[2]) / 2, (DOOR[1] + DOOR[3]) / 2)


def open_door_c():
    w, h = size_of(B, 'OvenDoorOpen')
    return (OPEN_DOOR_X[0] - 8 + w / 2, DOOR[3] + 30 - h / 2)


def cake(k, pos, in_oven=False, baked=0.0, shadow=True):
    out = []
    if in_oven:
        out.append(L(B, 'CakeRaw%d' % (k + 1), pos, scale=(CAKE_SCALE, CAKE_SCALE), rotx=CAKE_ROT_X))
        if baked:
            out.append(L(B, 'CakeBaked%d' % (k + 1), pos, scale=(CAKE_SCALE, CAKE_SCALE), rotx=CAKE_ROT_X, alpha=baked))
        return out
    if shadow:
        out.append(L(B, 'CakeShadow', (pos[0] + CAKE_SHADOW[0], pos[1] + CAKE_SHADOW[1])))
    out.append(L(B, 'CakeRaw%d' % (k + 1), pos))
    return out


def scene(W, H, door='closed', placed=0, waiting=None, held=None, baked=0.0, close_btn=False, small=(0, 0),
          panel=None, bar=None, tip=None, nxt=False):
    ls = [L(B, 'Background', (0, 0)), L(B, 'Oven', OVEN_C)]
    if door == 'open':
        ls.append(L(B, 'OvenDoorOpen', open_door_c()))
        if close_btn:
            ls.append(L(B, 'CloseLidButton', CLOSE_HANDLE))
    slots = [(HOLDER[0] + x, HOLDER[1] + y) for x, y in SLOTS]
    for k in range(placed):
        ls += cake(k, slots[k], True, baked)
    if waiting is not None:
        ls += cake(waiting[0], waiting[1])
    if door == 'closed':
        ls += [L(B, 'OvenDoorClosed', DOOR_C), L(B, 'OpenLidButton', OPEN_HANDLE)]
    ls += [L(B, 'HeatKnobButton', HEAT_SMALL), L(B, 'HeatKnobSmall', HEAT_SMALL, small[0]),
           L(B, 'TimeKnobSmall', TIME_SMALL, small[1])]
    if bar is not None:
        x0 = BAR_POS[0] - BAR_INNER[0] / 2
        clip = (x0, BAR_POS[1] - BAR_INNER[1] / 2, x0 + BAR_INNER[0], BAR_POS[1] + BAR_INNER[1] / 2)
        ls += [L(B, 'BakeBarBack', BAR_POS), L(B, 'BakeBarFiller', (BAR_POS[0] - BAR_INNER[0] * (1 - bar), BAR_POS[1]), clip=clip),
               L(B, 'BakeBarFrame', BAR_POS)]
    if panel is not None:
        hz, tz, helps = panel
        ls += [L(B, 'KnobPanel', (PANEL[0], PANEL[1]))]
        if 'heat' in helps:
            ls.append(L(B, 'HeatKnobHelp', HEAT_BIG))
        if 'time' in helps:
            ls.append(L(B, 'TimeKnobHelp', TIME_BIG))
        ls += [L(B, 'HeatKnob', HEAT_BIG, hz), L(B, 'TimeKnob', TIME_BIG, tz)]
    if held is not None:
        ls += cake(held[0], held[1], shadow=False)
    ls += shell(W, H, back=True, nxt=nxt)
    if tip:
        ls.append(hand(tip))
    return ls


def finger_z(angle):
    return (angle + KNOB_OFFSET) % 360


def main():
    shots('bake_closed', lambda W, H: scene(W, H, tip=(OPEN_HANDLE[0] - 5, OPEN_HANDLE[1] - 5)))
    shots('bake_coming', lambda W, H: scene(W, H, 'open', 0, waiting=(0, (140, WAIT[1]))))
    shots('bake_waiting', lambda W, H: scene(W, H, 'open', 1, waiting=(1, WAIT), tip=(WAIT[0] - 7, WAIT[1] - 5)))
    shots('bake_placed', lambda W, H: scene(W, H, 'open', 3, close_btn=True, tip=(CLOSE_HANDLE[0] - 5, CLOSE_HANDLE[1] - 5)))
    shots('bake_lidclosed', lambda W, H: scene(W, H, 'closed', 3, tip=(HEAT_SMALL[0] - 5, HEAT_SMALL[1] - 5)))
    f = (HEAT_BIG[0] + 100 * math.cos(math.radians(225)), HEAT_BIG[1] + 100 * math.sin(math.radians(225)))
    shots('bake_heathalf', lambda W, H: scene(W, H, 'closed', 3, panel=(finger_z(225), TIME_START, ('heat',)),
                                               tip=f))
    shots('bake_timeset', lambda W, H: scene(W, H, 'closed', 3, panel=(HEAT_MARK, finger_z(300), ('time',)),
                                              tip=(TIME_BIG[0] + 100 * math.cos(math.radians(300)),
                                                   TIME_BIG[1] + 100 * math.sin(math.radians(300)))))
    shots('bake_half', lambda W, H: scene(W, H, 'closed', 3, baked=0.5, small=(HEAT_MARK, TIME_MARK), bar=0.5))
    shots('bake_done', lambda W, H: scene(W, H, 'open', 3, baked=1.0, nxt=True))


if __name__ == '__main__':
    main()
