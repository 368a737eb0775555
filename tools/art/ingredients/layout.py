# Suggested placement (game canvas units from the screen centre, y up).
C = 'CakeMakingScene'
R, L = 169, -153

BOWL = (0, -140)
FLOUR_END, FLOUR_START = (0, -131), (0, -206)
SUGAR_END, SUGAR_START = (0, -153), (0, -213)
SALT = (-92, -78)
BP = (18, -84)
MILK = (10, -90)
ESSENCE = (-34, -95)
EGG_BLOBS = [(-70, -88), (8, -72), (80, -90)]
EGG_OFF = 75                      # EggIn / EggBreak picture centre above the broken egg
EGGS_IN = [(x, y + EGG_OFF) for x, y in EGG_BLOBS]
BUTTER_PIECES = [(34, -100), (64, -92), (94, -97)]

ITEMS = {
    # name: (rest pos at the right/left place, shadow local offset)
    'FlourBag': ((R, -151), (0, -91)),
    'SaltShaker': ((L, -174), (0, -68)),
    'SugarSpoon': ((R, -210), (0, -30)),
    'BakingPowderSpoon': ((L, -210), (0, -30)),
    'MilkJug': ((R, -161), (0, -81)),
    'EggShelf': ((L, -214), (0, -26)),
    'Butter': ((R, -199), (0, -40)),
    'VanillaBottle': ((L, -169), (0, -73)),
}
SUGAR_ON_SPOON = (-50, 11)
BP_ON_SPOON = (50, 11)
EGG_ON_SHELF = [(-88, 35), (0, 35), (88, 35)]
EGG_SHADOW = (0, -34)
BUTTER_SLICES = [(-45, 3), (-25, 3), (-5, 3)]

EMITTERS = {   # item-local particle emitter places (upright item)
    'FlourBag': (0, 62),            # mouth of the open bag (FlourBagHold)
    'SugarSpoon': (-50, 8),
    'BakingPowderSpoon': (50, 8),
    'SaltShaker': (0, 54),
    'MilkJug': (-64, 67),
    'VanillaBottle': (0, 55),
}

# the station's pouring poses (position, rotation ccw)
POUR = {
    'FlourBag': ((31, 100), 127),
    'SugarSpoon': ((64, 65), 0),
    'BakingPowderSpoon': ((-64, 65), 0),
    'SaltShaker': ((-180, 33.5), -123),
    'MilkJug': ((135, 120), 70),
    'Butter': ((202, -18), 44.5),
    'VanillaBottle': ((59, 117), 113),
}
