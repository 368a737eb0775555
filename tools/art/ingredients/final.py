import random, subprocess
from mock import *
from pour import dot
rnd = random.Random(3)
(px, py), r = POUR['FlourBag']
mx, my = dot(px, py, r, *EMITTERS['FlourBag'])
parts = []
for k in range(14):
    t = k / 13
    parts.append((C, 'FlourDust', mx + rnd.uniform(-14, 14) + 10 * t, my - 150 * t))
fl = (C, 'FlourIn', FLOUR_END[0], (FLOUR_START[1] + FLOUR_END[1]) / 2)
layers = [(C, 'Background', 0, 0)] + bowl([fl]) + [at('SaltShaker'), (None, A['FlourBagHold'], px, py, r)] + parts + [(C, 'Counter', 0, -430)]
compose(D + 'final_pour_960.png', 640, 960, layers)
compose(D + 'final_pour_1140.png', 640, 1140, layers)
