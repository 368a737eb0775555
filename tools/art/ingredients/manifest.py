import json, math, os, re
from collections import OrderedDict
from layout import *

ROOT = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', '..', '..', 'assets', 'Resources', 'GameImages')


def size(folder, name):
    s = open(os.path.join(ROOT, folder, name + '.svg')).read(400)
    w = int(re.search(r'width="(\d+)"', s).group(1))
    h = int(re.search(r'height="(\d+)"', s).group(1))
    return [w, h]


def rot(p, deg, local):
    a = math.radians(deg)
    x, y = local
    return [round(p[0] + x * math.cos(a) - y * math.sin(a)), round(p[1] + x * math.sin(a) + y * math.cos(a))]


def add(m, folder, name, pos, note):
    m[name] = OrderedDict([('size', size(folder, name)), ('pos', [round(pos[0]), round(pos[1])]), ('note', note)])


def pt(p):
    return '(%g, %g)' % (round(p[0], 1), round(p[1], 1))


def rest(k):
    return ITEMS[k][0]


def plus(a, b):
    return (a[0] + b[0], a[1] + b[1])


def cake():
    m = OrderedDict()
    F = C
    add(m, F, 'Background', (0, 0),
        'Kitchen wall (wallpaper, bunting, window with curtains, shelves with jars, mint wall cupboards at the far '
        'sides, tiled backsplash) and the worktop. Bottom layer of the scene. The worktop surface where things stand '
        'starts at y -120; on the 640 x 960 stage its front edge is the Counter strip\'s lip at y -250, and the surface '
        'runs on under the strip down to y -440, so a tall screen that moves the strip down sees a deeper worktop. A '
        'plant and a stack of plates stand on it at x -540 and 545 (landscape screens only). 1760 x 1520 centred: every '
        'screen from 9:21 portrait to 16:9 landscape sees only kitchen.')
    add(m, F, 'Counter', (0, -470),
        'The worktop lip and mint cabinet fronts as a strip, 1760 x 440, drawn above the ingredients (the lower halves '
        'of the item shadows tuck under it). Its top edge is the lip: pivot (0.5, 1), at y -250 on the stage. The '
        'scene anchors it and the ingredients a quarter of the way up the screen (anchor (0.5, 0.25), pos (0, -10) '
        'and (0, 240)), so on a tall screen both come down together while the bowl stays at the centre.')
    add(m, F, 'BowlBack', BOWL,
        'Bowl, back layer: whole rim, the inside of the bowl and its soft shadow on the worktop. Draw it before the '
        'in-bowl contents. The opening (inner rim ellipse) is centred at (0, -80), 292 x 60; the foot stands on y -236.')
    add(m, F, 'BowlFront', BOWL,
        'Bowl, front layer: the front half of the rim and the polka-dot body. Same place and size as BowlBack; draw it '
        'right after the in-bowl contents so that anything below the front rim (y about -110 in the middle, -80 at the '
        'sides) is hidden. This is the object named "Bowl" (its trigger area about the opening and body, e.g. 300 x 200).')
    # contents
    add(m, F, 'FlourIn', FLOUR_END,
        'Flour heap inside the bowl (`flour`). pos is where it ends: the station moves it to local y -131, so its parent '
        'must sit at the screen centre (a holder object at (0, 0) between BowlBack and BowlFront). Start it at %s: fully '
        'hidden behind BowlFront. Only the top ~85 units are drawn, the lower part of the box is empty on purpose, so it '
        'never pokes out below the bowl while it rises.' % pt(FLOUR_START))
    add(m, F, 'SaltIn', SALT,
        'Small white salt mound (`salt`) on the left of the flour, under the shaker holes. Hidden and at scale 0 at start; '
        'the station shows it and grows it to 1. Draw after FlourIn.')
    add(m, F, 'SugarIn', SUGAR_END,
        'Sparkly white sugar heap (`sugar`), in front of the flour. Ends at local y -153 (same holder as FlourIn); start it '
        'at %s, hidden behind BowlFront. Top of the box holds the heap, the rest is empty on purpose. Draw after FlourIn and SaltIn.'
        % pt(SUGAR_START))
    add(m, F, 'BakingPowderIn', BP,
        'Small pale-yellow baking powder mound (`bakingPowder`) on top of the sugar, under the mint spoon. Start at scale 0 '
        '(or 0.1); the station grows it to 1. Draw after SugarIn.')
    add(m, F, 'MilkIn', MILK,
        'Milk pool (`milk`) lying on the dry ingredients. Start at scale 0 (or 0.1), grows to 1 while the jug pours. Draw after BakingPowderIn.')
    eggs_note = ', '.join(pt(p) for p in EGGS_IN)
    add(m, F, 'EggIn', EGGS_IN[0],
        'A broken egg (yolk and white) in the bowl, drawn at the bottom of a 130 x 210 box so that it shares the box of '
        'the EggBreak frames: the egg itself lies %d units below the picture centre. Three of them (`eggs`), hidden at start, '
        'at %s (the eggs lie at %s). Use it as the last frame of `eggAnim`. Draw after MilkIn.'
        % (EGG_OFF, eggs_note, ', '.join(pt(p) for p in EGG_BLOBS)))
    for k, txt in ((1, 'whole egg with a crack, above the bowl'), (2, 'the shell opens, the yolk shows'),
                   (3, 'shell halves apart, yolk and white falling'), (4, 'the egg lands in the bowl with a little splash; no shell')):
        add(m, F, 'EggBreak%d' % k, EGGS_IN[0],
            'Egg-breaking frame %d of 4: %s. Same 130 x 210 box and place as EggIn (the egg lands on the spot of EggIn). '
            '`eggAnim` = EggBreak1, EggBreak2, EggBreak3, EggBreak4, EggIn (0.25 s each), played on the image of the egg '
            'being shown, so it ends on the clean broken egg.' % (k, txt))
    add(m, F, 'ButterPiece', BUTTER_PIECES[0],
        'A small butter cube in the bowl. Three children of `butter`, hidden at start, at %s (first child first); shown one '
        'per arriving slice. Draw after the eggs.' % ', '.join(pt(p) for p in BUTTER_PIECES))
    add(m, F, 'EssenceIn', ESSENCE,
        'Little brown vanilla puddle (`vanillaEssence`). Start at scale 0 (or 0.1), grows to 1. Last of the contents, just before BowlFront.')

    order = ('Suggested `ingredients` order (pairs; entry 2k right at x 169, 2k+1 left at x -153; let them wait off the '
             'counter at x 470 / -470): Flour, Salt, Sugar Spoon, Baking Powder Spoon, Milk Jug, egg shelf, Butter, Vanila Essence. '
             'All items stand with their bottoms on y -240, just in front of the bowl foot; draw them after BowlFront.')
    # flour
    p = rest('FlourBag')
    add(m, F, 'FlourBag', p,
        'Item "Flour" at its right-hand place (x 169). White paper bag with a red label and a flour-cloud emblem, top folded. '
        'Children: "Shadow" (FlourBagShadow), front image, then the flour particle emitter at local %s (the mouth; emit '
        'downwards in world space). Tilted to 127 deg at (31, 100) the mouth is at about %s. %s'
        % (pt(EMITTERS['FlourBag']), pt(rot(*POUR['FlourBag'], EMITTERS['FlourBag'])), order))
    add(m, F, 'FlourBagHold', p, '`holdSprite` of "Flour": the same bag with its top opened and flour peeking out. Same size as FlourBag.')
    add(m, F, 'FlourBagShadow', plus(p, ITEMS['FlourBag'][1]), 'Child "Shadow" of "Flour" at local %s.' % pt(ITEMS['FlourBag'][1]))
    # salt
    p = rest('SaltShaker')
    add(m, F, 'SaltShaker', p,
        'Item "Salt" at its left-hand place (x -153). Glass shaker with white salt, a mint band and a silver cap. Children: '
        '"Shadow" (SaltShakerShadow), front image, then the salt emitter at local %s (the cap holes). At the station\'s '
        'shake pose ((-180, 33.5), -123 deg) the holes are at about %s, over the left of the bowl. No hold picture.'
        % (pt(EMITTERS['SaltShaker']), pt(rot(*POUR['SaltShaker'], EMITTERS['SaltShaker']))))
    add(m, F, 'SaltShakerShadow', plus(p, ITEMS['SaltShaker'][1]), 'Child "Shadow" of "Salt" at local %s.' % pt(ITEMS['SaltShaker'][1]))
    # spoons
    p = rest('SugarSpoon')
    add(m, F, 'SugarSpoon', p,
        'Item "Sugar Spoon" at its right-hand place (x 169): a big pink spoon lying on the worktop, scoop on the LEFT so '
        'that at the station\'s pose (64, 65) the scoop is over the bowl centre. Its FIRST child must be SugarOnSpoon '
        '(the station shrinks the first child), then the sugar emitter at local %s. Because of that it cannot carry a '
        '"Shadow" child: put SugarSpoonShadow as a plain picture beside it, e.g. entry "Sugar Spoon Place" = '
        '[SugarSpoonShadow, "Sugar Spoon"] (the station finds the item among the entry\'s descendants). No hold picture.'
        % pt(EMITTERS['SugarSpoon']))
    add(m, F, 'SugarOnSpoon', plus(p, SUGAR_ON_SPOON),
        'Heap of sparkly sugar in the pink spoon\'s scoop; first child of "Sugar Spoon" at local %s. The station scales it to 0.'
        % pt(SUGAR_ON_SPOON))
    add(m, F, 'SugarSpoonShadow', plus(p, ITEMS['SugarSpoon'][1]),
        'Soft shadow under the pink spoon, local %s from the spoon centre; a sibling of the spoon (see SugarSpoon), so it '
        'stays on the worktop while the spoon is used.' % pt(ITEMS['SugarSpoon'][1]))
    p = rest('BakingPowderSpoon')
    add(m, F, 'BakingPowderSpoon', p,
        'Item "Baking Powder Spoon" at its left-hand place (x -153): a mint spoon, scoop on the RIGHT (mirror of the sugar '
        'spoon) so that at the station\'s pose (-64, 65) the scoop is over the bowl centre. First child BakingPowderOnSpoon, '
        'then the emitter at local %s. Shadow as for the sugar spoon (a sibling, not a child).' % pt(EMITTERS['BakingPowderSpoon']))
    add(m, F, 'BakingPowderOnSpoon', plus(p, BP_ON_SPOON),
        'Pale-yellow baking powder heap in the mint scoop; first child of "Baking Powder Spoon" at local %s. Scaled to 0 by the station.'
        % pt(BP_ON_SPOON))
    add(m, F, 'BakingPowderSpoonShadow', plus(p, ITEMS['BakingPowderSpoon'][1]),
        'Soft shadow under the mint spoon, local %s; a sibling of the spoon.' % pt(ITEMS['BakingPowderSpoon'][1]))
    # milk
    p = rest('MilkJug')
    add(m, F, 'MilkJug', p,
        'Item "Milk Jug" at its right-hand place (x 169). White jug with a sky-blue band and a milk-drop emblem; spout on '
        'the upper LEFT, handle on the right. Children: "Shadow" (MilkJugShadow), front image, then the milk emitter at '
        'local %s (the spout tip). Tilted to 70 deg at (135, 120) the spout is at about %s. No hold picture.'
        % (pt(EMITTERS['MilkJug']), pt(rot(*POUR['MilkJug'], EMITTERS['MilkJug']))))
    add(m, F, 'MilkJugShadow', plus(p, ITEMS['MilkJug'][1]), 'Child "Shadow" of "Milk Jug" at local %s.' % pt(ITEMS['MilkJug'][1]))
    # eggs
    p = rest('EggShelf')
    eggs_w = [plus(p, e) for e in EGG_ON_SHELF]
    add(m, F, 'EggShelf', p,
        'Wooden egg tray with three cups, one for each egg the station uses, 88 apart so each egg can have a 48 dp touch '
        'area of its own. The egg entry of `ingredients` at its left-hand place (x -153). Make the entry an '
        'object at this place whose children are, in order: EggShelfShadow, EggShelf (this picture), then three "Egg" items '
        'at local %s. The station always uses the LAST child, so the right-most egg (nearest the bowl) goes first. '
        'Nothing may come after the eggs.' % ', '.join(pt(e) for e in EGG_ON_SHELF))
    add(m, F, 'EggShelfShadow', plus(p, ITEMS['EggShelf'][1]), 'Soft shadow under the egg tray, local %s of the egg entry; first child.'
        % pt(ITEMS['EggShelf'][1]))
    add(m, F, 'Egg', eggs_w[-1],
        'Item "Egg" (one egg standing in a cup of the tray). Three of them at %s (the last one listed is the last child). '
        'Each has children "Shadow" (EggShadow) and a front image. No hold picture.' % ', '.join(pt(e) for e in eggs_w))
    add(m, F, 'EggShadow', plus(eggs_w[-1], EGG_SHADOW), 'Child "Shadow" of each "Egg" at local %s.' % pt(EGG_SHADOW))
    # butter
    p = rest('Butter')
    sl = [plus(p, s) for s in BUTTER_SLICES]
    add(m, F, 'Butter', p,
        'Item "Butter" at its right-hand place (x 169): blue dish with the wrapped end of a butter block; the three cut '
        'slices are separate pictures on its left. Children in order: "Shadow" (ButterShadow), front image, then three '
        'ButterSlice at local %s (left to right). The station moves the children from the last down to the third, so put the '
        'left-most slice LAST: children 3, 4, 5 = slices at local %s, %s, %s. At the tilt (44.5 deg at (202, -18)) the '
        'slices slide to local (-195, 14), i.e. world about %s, over the bowl. No hold picture.'
        % (', '.join(pt(s) for s in BUTTER_SLICES), pt(BUTTER_SLICES[2]), pt(BUTTER_SLICES[1]), pt(BUTTER_SLICES[0]),
           pt(rot(*POUR['Butter'], (-195, 14)))))
    add(m, F, 'ButterSlice', sl[0],
        'One thin butter slice (front and top face, no side face, so the slices tile the block exactly). Three children of '
        '"Butter" at %s (world) / local %s.' % (', '.join(pt(s) for s in sl), ', '.join(pt(s) for s in BUTTER_SLICES)))
    add(m, F, 'ButterShadow', plus(p, ITEMS['Butter'][1]), 'Child "Shadow" of "Butter" at local %s.' % pt(ITEMS['Butter'][1]))
    # vanilla
    p = rest('VanillaBottle')
    add(m, F, 'VanillaBottle', p,
        'Item "Vanila Essence" at its left-hand place (x -153): small brown bottle with a cork and a label with a vanilla '
        'flower and pod. Children: "Shadow" (VanillaBottleShadow), front image, then the essence emitter at local %s (the '
        'mouth). Tilted to 113 deg at (59, 117) the mouth is at about %s.'
        % (pt(EMITTERS['VanillaBottle']), pt(rot(*POUR['VanillaBottle'], EMITTERS['VanillaBottle']))))
    add(m, F, 'VanillaBottleHold', p, '`holdSprite` of "Vanila Essence": the same bottle with the cork out. Same size as VanillaBottle.')
    add(m, F, 'VanillaBottleShadow', plus(p, ITEMS['VanillaBottle'][1]), 'Child "Shadow" of "Vanila Essence" at local %s.'
        % pt(ITEMS['VanillaBottle'][1]))
    # particles
    add(m, F, 'FlourDust', rot(*POUR['FlourBag'], EMITTERS['FlourBag']),
        'Particle: soft white flour puff. Emitted at the bag mouth (pos = the mouth while pouring), falling about 150 units '
        'into the bowl, growing a little and fading; lifetime about 0.8 s.')
    add(m, F, 'SugarGrain', plus(POUR['SugarSpoon'][0], EMITTERS['SugarSpoon']),
        'Particle: white sparkle grain from the pink spoon\'s scoop (pos = the scoop at the pouring pose). Falls into the bowl, may spin.')
    add(m, F, 'SaltGrain', rot(*POUR['SaltShaker'], EMITTERS['SaltShaker']),
        'Particle: tiny salt grain from the shaker holes (pos = holes at the shake pose). Also usable for the baking powder '
        'spoon at %s.' % pt(plus(POUR['BakingPowderSpoon'][0], EMITTERS['BakingPowderSpoon'])))
    add(m, F, 'MilkDrop', rot(*POUR['MilkJug'], EMITTERS['MilkJug']),
        'Particle: white milk drop from the jug spout (pos = spout while pouring); point up, falls into the bowl.')
    add(m, F, 'EssenceDrop', rot(*POUR['VanillaBottle'], EMITTERS['VanillaBottle']),
        'Particle: brown vanilla drop from the bottle mouth (pos = mouth while pouring).')
    return m


def ads():
    m = OrderedDict()
    F = 'Ads'
    add(m, F, 'Banner', (0, 430),
        'Test banner creative, the full width of the reference screen at its top edge (y 380 ... 480). The engine writes '
        '"Test Ad" into the cream pill on the left: pill 180 x 68 centred at local (-218, 0), i.e. (-218, 430).')
    add(m, F, 'Interstitial', (0, 0),
        'Full-screen test interstitial: balloons over green hills. The white panel in the middle (520 x 200, centred at '
        'local (0, 20)) is the place for the title / "Test Ad" text. CloseX goes top right.')
    add(m, F, 'Rewarded', (0, 0),
        'Full-screen test rewarded creative: a big gift box with coins and sparkles on pink sun rays. Title / "Test Ad" '
        'text in the white panel at the top (520 x 180, centred at local (0, 240)). CloseX goes top right.')
    add(m, F, 'NativeImage', (0, 100),
        'Native ad main image (`adImage`): a toy train. Suggested native panel on the loading screen: image at the top '
        '(this pos), icon lower left, headline and body to the right of the icon, call to action lower right.')
    add(m, F, 'NativeIcon', (-202, -100),
        'Native ad icon (`adIcon`): rounded app icon with the toy engine. Headline text to its right (from x -140), '
        'advertiser text under it.')
    add(m, F, 'AdChoices', (230, 200),
        'Ad-choices badge (`adChoices`): small triangle with an "i", in the top right corner of NativeImage.')
    add(m, F, 'CloseX', (262, 422),
        'Close button of the full-screen test ads (Interstitial, Rewarded), 22 units in from the top right corner of the '
        'reference screen. Big enough for a grown-up finger; a child is not meant to need it.')
    add(m, F, 'CtaButton', (130, -190),
        'Call-to-action button background (`adCallToAction` text drawn on it by the engine), lower right of the native '
        'panel; also usable on the full-screen test ads under their title panel.')
    return m


def dump(folder, m):
    lines = []
    for k, v in m.items():
        lines.append('  %s: {"size": %s, "pos": %s, "note": %s}' % (
            json.dumps(k), json.dumps(v['size']), json.dumps(v['pos']), json.dumps(v['note'], ensure_ascii=False)))
    with open(os.path.join(ROOT, folder, 'art.json'), 'w') as fh:
        fh.write('{\n' + ',\n'.join(lines) + '\n}\n')


if __name__ == '__main__':
    dump(C, cake())
    dump('Ads', ads())
