import sys
from compose import compose, png
from layout import *
D = '/tmp/dulcino_ingr/'

def asm(name, w, h, layers):
    return compose(D + 'asm_' + name + '.png', w, h, layers)

def items():
    a = {}
    sh = lambda n: (C, n + 'Shadow') 
    a['FlourBag'] = asm('FlourBag', 170, 220, [(C, 'FlourBagShadow') + ITEMS['FlourBag'][1], (C, 'FlourBag', 0, 0)])
    a['FlourBagHold'] = asm('FlourBagHold', 170, 220, [(C, 'FlourBagHold', 0, 0)])
    a['SaltShaker'] = asm('SaltShaker', 100, 170, [(C, 'SaltShakerShadow') + ITEMS['SaltShaker'][1], (C, 'SaltShaker', 0, 0)])
    a['SaltShakerHeld'] = asm('SaltShakerHeld', 100, 170, [(C, 'SaltShaker', 0, 0)])
    a['SugarSpoon'] = asm('SugarSpoon', 220, 110, [(C, 'SugarSpoonShadow') + ITEMS['SugarSpoon'][1], (C, 'SugarSpoon', 0, 0), (C, 'SugarOnSpoon') + SUGAR_ON_SPOON])
    a['SugarSpoonHeld'] = asm('SugarSpoonHeld', 220, 110, [(C, 'SugarSpoon', 0, 0), (C, 'SugarOnSpoon') + SUGAR_ON_SPOON])
    a['BakingPowderSpoon'] = asm('BakingPowderSpoon', 220, 110, [(C, 'BakingPowderSpoonShadow') + ITEMS['BakingPowderSpoon'][1], (C, 'BakingPowderSpoon', 0, 0), (C, 'BakingPowderOnSpoon') + BP_ON_SPOON])
    a['MilkJug'] = asm('MilkJug', 160, 200, [(C, 'MilkJugShadow') + ITEMS['MilkJug'][1], (C, 'MilkJug', 0, 0)])
    a['MilkJugHeld'] = asm('MilkJugHeld', 160, 200, [(C, 'MilkJug', 0, 0)])
    eggs = []
    for x, y in EGG_ON_SHELF:
        eggs += [(C, 'EggShadow', x + EGG_SHADOW[0], y + EGG_SHADOW[1]), (C, 'Egg', x, y)]
    a['EggShelf'] = asm('EggShelf', 280, 170, [(C, 'EggShelfShadow') + ITEMS['EggShelf'][1], (C, 'EggShelf', 0, 0)] + eggs)
    a['EggShelf2'] = asm('EggShelf2', 280, 170, [(C, 'EggShelfShadow') + ITEMS['EggShelf'][1], (C, 'EggShelf', 0, 0)] + eggs[:4])
    a['Butter'] = asm('Butter', 190, 110, [(C, 'ButterShadow') + ITEMS['Butter'][1], (C, 'Butter', 0, 0)] + [(C, 'ButterSlice', x, y) for x, y in BUTTER_SLICES])
    a['ButterUsed'] = asm('ButterUsed', 190, 110, [(C, 'ButterShadow') + ITEMS['Butter'][1], (C, 'Butter', 0, 0)])
    a['ButterTilt'] = asm('ButterTilt', 190, 110, [(C, 'Butter', 0, 0)] + [(C, 'ButterSlice', x, y) for x, y in BUTTER_SLICES[:2]] + [(C, 'ButterSlice', -120, 9)])
    a['VanillaBottle'] = asm('VanillaBottle', 90, 180, [(C, 'VanillaBottleShadow') + ITEMS['VanillaBottle'][1], (C, 'VanillaBottle', 0, 0)])
    a['VanillaBottleHold'] = asm('VanillaBottleHold', 90, 180, [(C, 'VanillaBottleHold', 0, 0)])
    return a

A = items()

def bowl(contents):
    return [(C, 'BowlBack') + BOWL] + contents + [(C, 'BowlFront') + BOWL]

ALL_IN = [(C, 'FlourIn') + FLOUR_END, (C, 'SaltIn') + SALT, (C, 'SugarIn') + SUGAR_END, (C, 'BakingPowderIn') + BP,
          (C, 'MilkIn') + MILK] + [(C, 'EggIn') + p for p in EGGS_IN] + [(C, 'ButterPiece') + p for p in BUTTER_PIECES] + \
         [(C, 'EssenceIn') + ESSENCE]

def scene(out, w, h, fg, contents, counter_on_top=True):
    layers = [(C, 'Background', 0, 0)] + bowl(contents) + fg
    if counter_on_top:
        layers += [(C, 'Counter', 0, -430)]
    return compose(out, w, h, layers)

def at(key, name=None, pos=None, rot=0):
    p = pos or ITEMS[key][0]
    return (None, A[name or key], p[0], p[1], rot)

if __name__ == '__main__':
    # 1: first pair on the counter, empty bowl
    fg1 = [at('FlourBag'), at('SaltShaker')]
    scene(D + 'mock1_960.png', 640, 960, fg1, [])
    scene(D + 'mock1_1140.png', 640, 1140, fg1, [])
    # 2: all in, last pair on the counter
    fg2 = [at('Butter', 'ButterUsed'), at('VanillaBottle')]
    scene(D + 'mock2_960.png', 640, 960, fg2, ALL_IN)
    scene(D + 'mock2_1140.png', 640, 1140, fg2, ALL_IN)
    # 3: spoons pair, flour + salt in
    fg3 = [at('SugarSpoon'), at('BakingPowderSpoon')]
    scene(D + 'mock3_960.png', 640, 960, fg3, ALL_IN[:2])
    # 4: milk + eggs pair
    fg4 = [at('MilkJug'), at('EggShelf')]
    scene(D + 'mock4_960.png', 640, 960, fg4, ALL_IN[:4])
    # 5: wide 720 x 960
    scene(D + 'mock5_720.png', 720, 960, fg4, ALL_IN[:4])
