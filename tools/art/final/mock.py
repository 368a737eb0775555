# Mock-ups from the art.json placements: the final scene, the more-games panel open over it, the
# main menu with its parents' button, the parental gate over the menu and the parents' corner, on
# four screens. Writes PNGs to /tmp/dulcino_final (python3 tools/art/final/mock.py [SCREEN...]).
import json, os, random, sys
from shots import GI, SCREENS, TMP, dim, shot, text, units


def art(folder):
    return json.load(open(os.path.join(GI, folder, 'art.json')))


def at(folder, name, m=None, dx=0, dy=0, **o):
    m = m or art(folder)
    key = name if name in m else name.split('/', 1)[-1]
    x, y = m[key]['pos']
    pic = name if '/' in name else folder + '/' + name
    return (pic, (x + dx, y + dy), o) if o else (pic, (x + dx, y + dy))


def exists(pic):
    return os.path.exists(os.path.join(GI, pic + '.svg'))


def backdrop(pic, screen, native=(960, 1440)):
    """A background picture scaled up in the mock when the screen shows more than it covers."""
    w, h = units(screen)
    k = max(1, w / native[0], h / native[1])
    return (pic, (0, 0), {'scale': (k, k)}) if k > 1 else (pic, (0, 0))


def final_scene(screen, extra=(), bg=1, cream=1, pieces=(), table=None):
    w, h = units(screen)
    F = art('FinalScene')
    deco = exists('DecorationScene/Backgrounds/Images/%d' % bg)
    L = [backdrop('DecorationScene/Backgrounds/Images/%d' % bg, screen, (1760, 1520)) if deco
         else backdrop('MainMenuScene/Background', screen)]
    # the celebration rain, behind the table
    rnd = random.Random(5)
    falling = ['FinalScene/Star', 'FinalScene/Heart', 'FinalScene/Streamer1', 'FinalScene/Streamer2',
               'FinalScene/Streamer3', 'Common/Confetti1', 'Common/Confetti2', 'Common/Confetti3', 'Common/Confetti4']
    for k in range(26):
        L.append((rnd.choice(falling), (rnd.uniform(-w / 2 + 20, w / 2 - 20), rnd.uniform(-h / 2 + 160, h / 2 - 40)),
                  {'rot': rnd.uniform(-180, 180)}))
    for x, y in [(-282, 250), (276, 170), (-290, -40), (284, -60), (-150, 290)]:
        L.append(('FinalScene/Sparkle', (x, y)))
    # the table object at (0, 0): rays first, then its picture, the cake, the cream and the pieces
    L.append(at('FinalScene', 'Rays', F, rot=12))
    if deco:
        L.append(at('FinalScene', 'DefaultTable', F) if table == 'default' else
                 ('DecorationScene/Backgrounds/Tables/%d' % bg, (0, -290)))
        L.append(('DecorationScene/Cake', (0, 10)))
        if cream:
            L.append(('DecorationScene/Cream/Images/%d' % cream, (0, 10)))
        L += [(p, xy) for p, xy in pieces]
    else:
        L.append(at('FinalScene', 'DefaultTable', F))
        L.append(('SplashScene/Logo', (0, -135 + 188)))   # a stand-in cake
    # the menu, pinned to the top, with the more-games button at its right end
    dy = h / 2 - 75 - F['MenuBar']['pos'][1]
    L.append(at('FinalScene', 'MenuBar', F, dy=dy))
    for b in ('Home', 'Camera', 'Rate', 'Like'):
        L.append(at('FinalScene', 'SettingsBar/' + b, F, dy=dy))
    L.append(at('MoreGames', 'Icon2', dy=dy))
    return L + list(extra)


def panel(scroll=0):
    M = art('MoreGames')
    L = [dim(), at('MoreGames', 'Panel', M)]
    top, bottom = M['Panel']['pos'][1] - 60 + 345, -60 - 345
    for k in range(1, 6):
        x, y = M['Tile%d' % k]['pos']
        y += scroll
        L.append(('MoreGames/Tile%d' % k, (x, y), {'clip': (bottom, top)}))
    return L + [at('MoreGames', 'CloseButton', M)]


def main_menu(screen):
    w, h = units(screen)
    M = art('MainMenuScene')
    L = [backdrop('MainMenuScene/Background', screen)]
    for n in ('Title', 'PlayButton', 'MoreGamesButton', 'RateButton', 'MusicOn', 'SoundOn'):
        L.append(at('MainMenuScene', n, M))
    P = art('Parents')
    L.append(at('Parents', 'LockButton', P, dx=w / 2 - 320, dy=-h / 2 + 480))
    return L


def gate(order=(5, 2, 8, 0, 7, 3, 9, 1, 6, 4)):
    P = art('Parents')
    L = [dim(), at('Parents', 'GatePanel', P)]
    slots = [P['Key%d' % n]['pos'] for n in range(10)]
    for slot, n in zip(slots, order):
        L.append(('Parents/Key%d' % n, tuple(slot)))
    return L + [('Common/CloseButton', tuple(P['Common/CloseButton']['pos'])),
                text('Tap the numbers five, two, eight', (0, 100), (490, 56))]


def corner():
    P = art('Parents')
    L = [dim(), at('Parents', 'CornerPanel', P), ('Common/CloseButton', (266, 408))]
    for n in ('SettingsBar/MusicOn', 'SettingsBar/SoundOn', 'SwitchOn', 'SwitchOff'):
        L.append(at('Parents', n, P))
    L.append(text('For parents', (0, 300), (440, 50), 34))
    for y, words in zip((200, 86, -28, -142), ('Music', 'Sounds', 'Extra help', 'Tap to place')):
        L.append(text(words, (-95 + 178, y), (355, 50), 30, gravity='west'))
    L.append(text('Dulcino collects nothing: no names, no photos leave the device, no accounts. '
                  'Its ads are set for children (child-directed, rated G), with no personalised ads.',
                  (0, -300), (480, 140), 22, gravity='west'))
    return L


if __name__ == '__main__':
    which = sys.argv[1:] or list(SCREENS)
    for s in which:
        scr = SCREENS[s]
        shot(f'{TMP}/final_{s}.png', scr, final_scene(scr))
        shot(f'{TMP}/final_plain_{s}.png', scr, final_scene(scr, cream=0, table='default'))
        shot(f'{TMP}/moregames_{s}.png', scr, final_scene(scr, panel()))
        shot(f'{TMP}/menu_{s}.png', scr, main_menu(scr))
        shot(f'{TMP}/gate_{s}.png', scr, main_menu(scr) + gate())
        shot(f'{TMP}/corner_{s}.png', scr, main_menu(scr) + corner())
    print('mock-ups in', TMP)
