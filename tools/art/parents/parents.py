# Pictures of the parental gate (a small dialog with ten digit keys) and of the parents' corner (the
# main menu's lock button and the panel with its switches).
import os, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'shell'))
from icons import *        # the shell's round buttons and outlines (lib)
sys.path.insert(0, os.path.join(HERE, '..', 'ingredients'))
import ingcommon

P = 'Parents'
GATE = (580, 480)
TEXT_Y = 100                          # the line of text the game writes on the gate
KEY = 88
KEY_X = [-208, -104, 0, 104, 208]     # key centres, from the gate panel's centre (y up)
KEY_Y = [-8, -112]
CORNER = (600, 900)
ROWS = [200, 86, -28, -142]           # the corner panel's four rows (music, sound, extra help, tap to place)
NOTE = ((0, -300), (520, 170))        # the box for the note to parents
CTRL_X = -192                         # the rows' switches
LABEL_X = -95                         # where the rows' labels start
LOCK_AT = (272, -432)                 # in the main menu

# Numerals on a 36 x 54 box (y down), drawn as one thick rounded stroke each: nanosvg draws no text.
DIGITS = {
    0: 'M18,0 C30,0 36,12 36,27 C36,42 30,54 18,54 C6,54 0,42 0,27 C0,12 6,0 18,0 Z',
    1: 'M7,11 L20,1 L20,54 M8,54 L32,54',
    2: 'M2,13 C3,4 10,0 18,0 C28,0 34,7 34,15 C34,24 27,30 18,37 L1,54 L35,54',
    3: 'M3,6 C7,2 12,0 18,0 C27,0 33,6 33,13 C33,21 26,26 15,26 C28,26 35,32 35,40 C35,49 27,54 18,54 C11,54 5,51 1,47',
    4: 'M26,54 L26,1 L0,38 L36,38',
    5: 'M32,1 L7,1 L4,25 C8,22 13,21 18,21 C28,21 35,28 35,37 C35,47 28,54 18,54 C11,54 5,51 1,47',
    6: 'M31,4 C27,1 23,0 19,0 C7,0 1,12 1,30 C1,45 8,54 18,54 C28,54 35,47 35,37 C35,27 28,21 18,21 C10,21 3,26 1,33',
    7: 'M0,1 L36,1 L14,54',
    8: ('M18,26 C10,26 4,21 4,13 C4,5 10,0 18,0 C26,0 32,5 32,13 C32,21 26,26 18,26 '
        'C8,26 2,32 2,40 C2,49 9,54 18,54 C27,54 34,49 34,40 C34,32 28,26 18,26 Z'),
    9: 'M5,50 C9,53 13,54 17,54 C29,54 35,42 35,24 C35,9 28,0 18,0 C8,0 1,7 1,17 C1,27 8,33 18,33 C26,33 33,28 35,21',
}


def gate_panel():
    # the dialog card of Common/DialogPanel, wider, in the same layers
    w, h = GATE
    defs = lin('pn', 0, 40, 0, h - 10, [(0, '#FFFBF3'), (1, CREAM)])
    b = [f'<rect x="8" y="40" width="{w - 16}" height="{h - 48}" rx="50" fill="#E9C9A0" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="8" y="28" width="{w - 16}" height="{h - 50}" rx="50" fill="url(#pn)" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="28" y="48" width="{w - 56}" height="{h - 90}" rx="34" fill="none" stroke="{PINK}" stroke-width="5" stroke-opacity="0.55"/>',
         drip_top(8, w - 8, 28, 10, 26, 16, PINK, sw=6, r=50, depth=44),
         highlight(110, 48, 54, 8, rot=-4, op=0.5)]
    for x, y in [(70, 58), (150, 64), (430, 64), (510, 58)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFFFF" fill-opacity="0.8"/>')
    # a soft band under the line of text the game writes
    b.append(f'<rect x="44" y="{h / 2 - TEXT_Y - 32}" width="{w - 88}" height="64" rx="32" fill="{PINK}" fill-opacity="0.13"/>')
    write(P, 'GatePanel', w, h, '\n'.join(b), defs)


def keys():
    s = KEY
    defs = lin('kf', 0, 4, 0, s - 12, [(0, '#FFFFFF'), (1, '#FFF1DA')])
    for n, d in DIGITS.items():
        b = [f'<rect x="3" y="9" width="{s - 6}" height="{s - 12}" rx="24" fill="#E9C9A0" stroke="{OUT}" stroke-width="5"/>',
             f'<rect x="3" y="3" width="{s - 6}" height="{s - 12}" rx="24" fill="url(#kf)" stroke="{OUT}" stroke-width="5"/>',
             highlight(28, 16, 13, 4.5, rot=-8, op=0.8)]
        # the numeral centred on the key face (face centre 43 down), 36 x 54 scaled to 0.88
        k = 0.88
        b.append(f'<g transform="translate({f(s / 2 - 18 * k)} {f((s - 6) / 2 - 27 * k)}) scale({k})">'
                 f'<path d="{d}" fill="none" stroke="{CHOC}" stroke-width="{f(9.5 / k)}" stroke-linecap="round" '
                 f'stroke-linejoin="round"/></g>')
        write(P, f'Key{n}', s, s, '\n'.join(b), defs)


def padlock(sw=4):
    shackle = [('path', 'd="M-12,-2 L-12,-12 A12,12 0 0 1 12,-12 L12,-2"', None, 7, '#D8DDE3')]
    body = [('rect', 'x="-21" y="-5" width="42" height="31" rx="8"', BUTTER)]
    return (outlined(shackle, sw=sw) + outlined(body, sw=sw)
            + f'<rect x="-16" y="-1" width="20" height="4" rx="2" fill="#FFFFFF" fill-opacity="0.6"/>'
            + f'<circle cx="0" cy="8" r="5" fill="{OUT}"/><rect x="-2.2" y="8" width="4.4" height="10" rx="2" fill="{OUT}"/>'
            + f'<path d="{heart_path(13, 19, 4)}" fill="{PINK}"/>')


def lock_button():
    round_button(P, 'LockButton', 88, CREAM, padlock)


def corner_panel():
    w, h = CORNER
    defs = lin('pn', 0, 40, 0, h - 10, [(0, '#FFFBF3'), (1, CREAM)])
    b = [f'<rect x="8" y="40" width="{w - 16}" height="{h - 48}" rx="56" fill="#E9C9A0" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="8" y="28" width="{w - 16}" height="{h - 50}" rx="56" fill="url(#pn)" stroke="{OUT}" stroke-width="6"/>',
         drip_top(8, w - 8, 28, 10, 26, 16, MINT, sw=6, r=56, depth=44),
         highlight(120, 48, 60, 8, rot=-4, op=0.5)]
    for x, y in [(80, 58), (170, 64), (430, 64), (520, 58)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFFFF" fill-opacity="0.8"/>')
    cols = [MINT, BUTTER, SKY, PINK]
    for i, y in enumerate(ROWS):
        py = h / 2 - y
        b.append(f'<rect x="30" y="{f(py - 50)}" width="{w - 60}" height="100" rx="50" fill="{cols[i]}" fill-opacity="0.3"/>')
    (nx, ny), (nw, nh) = NOTE
    b.append(f'<rect x="{f(w / 2 + nx - nw / 2)}" y="{f(h / 2 - ny - nh / 2)}" width="{nw}" height="{nh}" rx="28" '
             f'fill="#FFFFFF" fill-opacity="0.7" stroke="#E9C9A0" stroke-width="4"/>')
    write(P, 'CornerPanel', w, h, '\n'.join(b), defs)


def switches():
    # 88 tall, so a switch alone is a 48 dp touch target on a 480 dpi phone
    w, h = 150, 88
    th = h - 14                       # the track, over its lip
    cy = 4 + th / 2                   # the track's middle line
    r = th / 2 - 10                   # the knob
    for name, on in (('SwitchOn', True), ('SwitchOff', False)):
        track = MINT if on else '#E6D6C2'
        shade = SHADE[MINT] if on else '#C9B59C'
        kx = w - 4 - th / 2 if on else 4 + th / 2
        b = [f'<rect x="4" y="10" width="{w - 8}" height="{th}" rx="{th / 2}" fill="{shade}" stroke="{OUT}" stroke-width="5"/>',
             f'<rect x="4" y="4" width="{w - 8}" height="{th}" rx="{th / 2}" fill="{track}" stroke="{OUT}" stroke-width="5"/>',
             f'<rect x="26" y="13" width="{w - 52}" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.45"/>']
        if on:
            b.append(f'<path d="M{f(24)},{f(cy)} L{f(33)},{f(cy + 9)} L{f(49)},{f(cy - 9)}" fill="none" stroke="#FFFFFF" '
                     f'stroke-width="7.5" stroke-linecap="round" stroke-linejoin="round"/>')
        else:
            b.append(f'<circle cx="{f(w - 42)}" cy="{f(cy)}" r="11" fill="none" stroke="#B49A7C" stroke-width="6.5"/>')
        b += [f'<circle cx="{f(kx)}" cy="{f(cy + 3)}" r="{f(r)}" fill="{OUT}" fill-opacity="0.35"/>',
              f'<circle cx="{f(kx)}" cy="{f(cy)}" r="{f(r)}" fill="url(#kn)" stroke="{OUT}" stroke-width="5"/>']
        write(P, name, w, h, '\n'.join(b), rad('kn', kx - 8, cy - 10, r * 1.6, [(0, '#FFFFFF'), (0.6, '#FFFFFF'), (1, '#F1DEC4')]))


def art_json():
    E = {}
    gw, gh = GATE
    slots = ', '.join('(%d, %d)' % (x, y) for y in KEY_Y for x in KEY_X)
    E['GatePanel'] = (None, (0, 0),
        'The parental gate\'s card, in the dialogs\' family (Common/DialogPanel, wider). Put Common/Black stretched '
        'over the screen at alpha 0.55 behind it, and draw both above everything else (dialogs, preview, toasts, '
        'ads). Everything of the gate is placed relative to this picture\'s centre. The line the game writes '
        '("Tap the numbers five, two, eight") goes on the soft pink band centred at (0, %d): up to 490 wide and '
        '56 tall, dark brown #5B3A29, about 30 units; a second line does not fit, keep it to one. The ten keys '
        'take the ten slots %s (two rows of five, 104 apart), in a new random order each time. Its close cross is '
        'Common/CloseButton at (256, 198), named "GateCloseButton".' % (TEXT_Y, slots))
    for n in range(10):
        E['Key%d' % n] = (None, (KEY_X[n % 5], KEY_Y[n // 5]),
            ('Digit key %d (cream key, the numeral in chocolate, drawn as a shape), object "Key%d"; its pos is the '
             'slot it takes in digit order, the gate shuffles them. A press scale of 0.9 is enough feedback; every '
             'key looks alike but for its numeral, so nothing but reading tells them apart.' % (n, n)) if n == 0 else
            'Digit key %d, object "Key%d". See Key0.' % (n, n))
    E['Common/CloseButton'] = (None, (256, 198), 'The gate\'s close cross "GateCloseButton" on its top-right corner '
                                                 '(the dialogs\' own close button); it fails the gate like a wrong key.')
    E['LockButton'] = (None, LOCK_AT,
        'The parents\' corner button "ParentsButton" of the main menu: a small cream button with a padlock, quiet '
        'so it does not call a child. Anchor it to the bottom-right corner of the screen, its centre 48 in from the '
        'right and bottom edges (%s on the 640 x 960 stage, well clear of the bottom row\'s sound button; on taller '
        'and wider screens it moves with the corner). It opens the gate, then the parents\' corner.' % str(LOCK_AT))
    cw, ch = CORNER
    (nx, ny), (nw, nh) = NOTE
    E['CornerPanel'] = (None, (0, 0),
        'The parents\' corner: a tall card with mint icing, shown behind the gate over a dim cover (Common/Black, '
        'alpha 0.55). Positions relative to its centre. Title line ("For parents") centred at (0, 300), up to 440 '
        'wide, about 34 units, dark brown #5B3A29. Four rows on coloured bands 540 x 100 centred at y %s; in each '
        'the switch is centred at (%d, y) and its label starts at x %d (left aligned, up to 355 wide, about 30 '
        'units): music (SettingsBar/MusicOn, MusicOff), sound (SettingsBar/SoundOn, SoundOff), "Extra help" and '
        '"Tap to place" (SwitchOn, SwitchOff). The note for parents (what the game collects, how its ads are set) '
        'goes in the white box %d x %d centred at (%d, %d): up to 480 x 140 inside it, about 22 units, four or five '
        'lines. Close: Common/CloseButton at (266, 408).' % (', '.join(map(str, ROWS)), CTRL_X, LABEL_X, nw, nh, nx, ny))
    for i, (pic, what) in enumerate([('SettingsBar/MusicOn', 'music'), ('SettingsBar/SoundOn', 'sound')]):
        E[pic] = (None, (CTRL_X, ROWS[i]),
                  'Row %d of the parents\' corner: the %s switch, the same preference and pictures as the menu\'s '
                  '(%s when off); "ParentsMusicButton" / "ParentsSoundButton".' % (i + 1, what, pic.replace('On', 'Off')))
    E['SwitchOn'] = (None, (CTRL_X, ROWS[2]),
        'A parents\' switch, on: mint track with a tick, knob on the right. Row 3 "Extra help" ("ExtraHelpSwitch") '
        'and row 4 "Tap to place" ("TapToPlaceSwitch", at (%d, %d)) swap it with SwitchOff in place. At 88 units '
        'it is a 48 dp target by itself; the whole row band (540 x 100) is a kinder one.' % (CTRL_X, ROWS[3]))
    E['SwitchOff'] = (None, (CTRL_X, ROWS[3]),
        'A parents\' switch, off (the default for both): beige track with a ring, knob on the left. See SwitchOn.')
    ingcommon.manifest(P, E)


if __name__ == '__main__':
    gate_panel(); keys(); lock_button(); corner_panel(); switches(); art_json()
