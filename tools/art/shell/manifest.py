import json, os
GI = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')

def dump(folder, entries):
    lines = ['{']
    items = list(entries.items())
    for i, (k, v) in enumerate(items):
        s = json.dumps(v, ensure_ascii=False)
        lines.append(f'  {json.dumps(k)}: {s}' + (',' if i < len(items) - 1 else ''))
    lines.append('}')
    with open(f'{GI}/{folder}/art.json', 'w') as fh:
        fh.write('\n'.join(lines) + '\n')
    # every entry must have its picture and the right size
    for k, v in entries.items():
        p = f'{GI}/{folder}/{k}.svg'
        head = open(p).read(300)
        assert f'width="{v["size"][0]}" height="{v["size"][1]}"' in head, (p, v['size'])
    svgs = {n[:-4] for n in os.listdir(f'{GI}/{folder}') if n.endswith('.svg')}
    assert svgs == set(entries), (folder, svgs ^ set(entries))

E = lambda size, pos, note: {'size': size, 'pos': pos, 'note': note}

dump('SplashScene', {
    'Background': E([1760, 1520], [0, 0], 'Splash backdrop: striped pastel wall with bunting over a kitchen counter. The counter top (where the logo stands) spans y -102 to -186. Bottom layer. 1760 x 1520 centred, so every screen shape sees only backdrop: the wall, bunting and counter run on at the sides.'),
    'Logo': E([420, 420], [0, 60], 'Smiling cupcake, eyes open. The bottom of the cup is 188 below the picture centre (y -128 here): use that point as the pivot for the bounce and squash. Over LogoShadow.'),
    'LogoEyes': E([420, 420], [0, 60], 'Blink overlay: same size and registration as Logo. It draws only eyelids in the cup colour and closed happy arcs over the two eyes. Make it a child of Logo at local (0, 0), drawn just above it, and keep it inactive except during a blink.'),
    'LogoShadow': E([300, 60], [0, -130], 'Soft ellipse shadow under the cupcake, on the counter top. Between Background and Logo. For the bounce, shrink it or fade it out while the logo is high.'),
})

dump('MainMenuScene', {
    'Background': E([1760, 1520], [0, 0], 'Bakery kitchen: bunting, a jar shelf on the left, hanging whisk/spoon/spatula on the right, a counter with cabinets. The centre column is kept calm for the buttons. Bottom layer. 1760 x 1520 centred; wide screens see more shelves with jars and cupcakes on the counter at the sides.'),
    'Title': E([560, 300], [0, 240], 'Title emblem without letters: a two-tier cake behind a pink ribbon, with sparkles. Its top edge is at y 390, just clear of the top banner ad (about 90 units tall). If the game name is ever written by the engine, the ribbon band is centred at (0, 183) and is about 380 x 70.'),
    'PlayButton': E([220, 220], [0, -60], 'Main button: a frosted donut with a big cream play triangle. Middle of the screen. Press scale 0.92 suggested.'),
    'MoreGamesButton': E([110, 110], [-210, -330], 'More games (a grid of four tiles), sky blue. First button of the bottom row.'),
    'RateButton': E([110, 110], [-70, -330], 'Rate (a yellow star), pink. Second button of the bottom row.'),
    'MusicOn': E([110, 110], [70, -330], 'Music switch, on: a note, mint. Third button of the bottom row.'),
    'MusicOff': E([110, 110], [70, -330], 'Music switch, off: the same note with a red slash. Swapped with MusicOn in place.'),
    'SoundOn': E([110, 110], [210, -330], 'Sound effects switch, on: a speaker with waves, butter yellow. Fourth button of the bottom row.'),
    'SoundOff': E([110, 110], [210, -330], 'Sound effects switch, off: the speaker without waves, with a red slash. Swapped with SoundOn in place.'),
})

dump('Common', {
    'DialogPanel': E([520, 420], [0, 0], 'Dialog card: cream with a pink icing top. Put a dim cover (Black, stretched, alpha 0.55) behind it. Positions of the other dialog parts below are relative to the panel centre. The engine text goes at (0, -10), about 440 x 90, in dark brown #5B3A29.'),
    'YesButton': E([160, 160], [-105, -180], 'Confirm button (mint, tick) on the bottom edge of DialogPanel, left.'),
    'NoButton': E([160, 160], [105, -180], 'Decline button (strawberry, cross) on the bottom edge of DialogPanel, right.'),
    'CloseButton': E([90, 90], [226, 168], 'Close button (strawberry, cross) on the top-right corner of DialogPanel. Bind it like NoButton.'),
    'IconHome': E([200, 200], [0, 150], 'Home dialog icon: a house. It sits on the panel top and overlaps the icing.'),
    'IconRate': E([200, 200], [0, 150], 'Rate dialog icon: a heart under three stars. Same place as the other icons.'),
    'IconExit': E([200, 200], [0, 150], 'Exit dialog icon: an open door with a mint arrow going out. Same place.'),
    'IconVideo': E([200, 200], [0, 150], 'Watch-video dialog icon: a screen with a play sign and a gift. Same place.'),
    'Toast': E([480, 80], [0, -380], 'Dark translucent pill behind a short engine text (cream #FFF4E0, about 30 units, centred). Lower middle of the screen, above everything. A text up to about 430 wide fits; do not stretch the pill.'),
    'Black': E([64, 64], [0, 0], 'Plain black square: the fade cover and the dialog dim. Stretch it to cover the whole screen (scale 15 x 22.5 covers 960 x 1440). Its colour is set by the image tint and alpha.'),
    'White': E([64, 64], [0, 0], 'Plain white square (flash, tinted panels). Stretch it like Black.'),
    'Hand': E([120, 140], [0, 0], 'Hint hand (white glove, pink cuff) pointing to the top left. The fingertip is at picture pixel (16, 20), that is (-44, +50) from the picture centre (x right, y up). Make it the first child of the hint object at local (44, -50) so the fingertip is at the hint object\'s origin. Pointing and pressing then happen exactly at the positions the stations give. Draw it above the items.'),
    'Particle': E([32, 32], [0, 0], 'Soft white sparkle for particle systems (success burst, pours). It is white so the particle colour can tint it.'),
    'Confetti1': E([24, 24], [0, 0], 'Confetti piece: pink strip. A particle texture for the applause bursts.'),
    'Confetti2': E([24, 24], [0, 0], 'Confetti piece: butter dot.'),
    'Confetti3': E([24, 24], [0, 0], 'Confetti piece: mint triangle.'),
    'Confetti4': E([24, 24], [0, 0], 'Confetti piece: sky-blue squiggle.'),
})

slots = {'Home': 305, 'Restart': 205, 'Camera': 105, 'Rate': 5, 'Like': -95, 'Music': -195, 'Sound': -295}
SB = {
    'Gear': E([100, 100], [258, 405], 'Gear button, menu closed (settingsDisabledSprite): sky-blue cog. Anchor the bar to the top-right corner, so on wider screens it stays at the edge. Drawn above the menu buttons.'),
    'GearOpen': E([100, 100], [258, 405], 'Gear while the menu is open (settingsPressedSprite): pink cog turned half a tooth, red hub. Same place as Gear.'),
    'MenuPanel': E([120, 860], [258, 35], 'Backing of the open menu: a tall cream capsule whose top cap lies under the gear (gear centre 60 below the panel top). Its 7 slots are centred 160, 260 ... 760 below the panel top, that is y 305 down to -295 here. Show it with the open menu, behind the buttons; it also covers the Next button while open, so draw the menu above Next.'),
    'Home': E([96, 96], [258, slots['Home']], 'Home (house), butter yellow. Slot 1 of the open menu. Closed: hidden at the gear.'),
    'Restart': E([96, 96], [258, slots['Restart']], 'Restart (round arrow), mint. Slot 2.'),
    'Camera': E([96, 96], [258, slots['Camera']], 'Snapshot (camera), sky blue. Slot 3.'),
    'Rate': E([96, 96], [258, slots['Rate']], 'Rate (star), pink. Slot 4.'),
    'Like': E([96, 96], [258, slots['Like']], "Maker's page (thumbs up), strawberry. Slot 5."),
    'MusicOn': E([96, 96], [258, slots['Music']], 'Music on (note), mint. Slot 6.'),
    'MusicOff': E([96, 96], [258, slots['Music']], 'Music off (note, red slash). Swapped with MusicOn in slot 6.'),
    'SoundOn': E([96, 96], [258, slots['Sound']], 'Sound effects on (speaker), butter. Slot 7.'),
    'SoundOff': E([96, 96], [258, slots['Sound']], 'Sound effects off (speaker, red slash). Swapped with SoundOn in slot 7.'),
    'Next': E([150, 150], [238, -398], 'Next button (mint, cream arrow to the right), anchored bottom right. Its light highlight is top left.'),
    'Back': E([150, 150], [-238, -398], 'Back button (mint, arrow to the left), anchored bottom left. The same picture as Next with only the arrow mirrored, so its highlight stays top left. Mirroring Next with the engine works too.'),
}
dump('SettingsBar', SB)

LS = {
    'Background': E([1760, 1520], [0, 0], 'Cosy loading room: warm peach wall, fairy lights, a pink check tablecloth from y -390 down, with cupcakes and a cake at the sides. Bottom layer. 1760 x 1520 centred; the lights and the cloth run on at the sides, with more treats there.'),
    'NativePanel': E([560, 470], [0, 90], 'Card for the native ad: a pink header strip 70 high (centre at y 286 here) and a content area of 512 x 346 centred at (0, 60) here, where the engine draws the ad\'s image, icon, texts and button. Over Background.'),
    'AdBadge': E([60, 34], [-226, 286], 'Little butter tag at the left end of the native panel header. The engine writes "AD" on it (dark brown, about 18 units).'),
}
for k in range(1, 9):
    LS[f'Spinner{k}'] = E([140, 140], [0, -290], f'Loading spinner frame {k} of 8: a donut turning an eighth of a turn per frame, with a ring of dots where the big one runs round clockwise. Frames play in order 1 to 8 and loop.')
dump('LoadingScene', LS)

dump('Snapshot', {
    'Frame': E([560, 800], [0, 0], 'Photo frame (pink, sprinkles, hearts) with a transparent opening of 480 x 720 centred on the picture, the reference screen\'s 2:3 shape. Show the captured screen at (0, 0) sized 480 x 720 (or fitted into it) just below the frame. Put a dim cover (Common/Black, alpha 0.55) behind both.'),
    'Cross': E([90, 90], [262, 382], 'Close button of the preview (strawberry, cross) on the frame\'s top-right corner, above the frame.'),
})
print('manifests ok')
