import math, subprocess
from mock import *
from compose import compose

def dot(ix, iy, rot, ex, ey):
    a = math.radians(rot)
    return (ix + ex * math.cos(a) - ey * math.sin(a), iy + ex * math.sin(a) + ey * math.cos(a))

def marker(out):
    subprocess.run(['convert', '-size', '12x12', 'xc:none', '-fill', 'red', '-draw', 'circle 6,6 6,1', out], check=True)
    return out
M = marker(D + 'marker.png')
panels = []
cases = [('FlourBag', 'FlourBagHold'), ('SugarSpoon', 'SugarSpoonHeld'), ('BakingPowderSpoon', 'BakingPowderSpoon'),
         ('SaltShaker', 'SaltShakerHeld'), ('MilkJug', 'MilkJugHeld'), ('VanillaBottle', 'VanillaBottleHold'), ('Butter', 'ButterTilt')]
for key, img in cases:
    (px, py), rot = POUR[key]
    layers = [(C, 'Background', 0, 0)] + bowl(ALL_IN[:1]) + [(C, 'Counter', 0, -430)]
    layers.append((None, A[img], px, py, rot))
    if key in EMITTERS:
        ex, ey = EMITTERS[key]
        mx, my = dot(px, py, rot, ex, ey)
        layers.append((None, M, mx, my))
    if key == 'Butter':
        # where the slices end: local (-195, 14)
        mx, my = dot(px, py, rot, -195, 14)
        layers.append((None, M, mx, my))
    out = D + 'pour_%s.png' % key
    compose(out, 640, 960, layers)
    subprocess.run(['convert', out, '-crop', '640x520+0+200', '+repage', '-resize', '50%', out], check=True)
    panels.append(out)
# eggs frames
for k, n in enumerate(['EggBreak1', 'EggBreak2', 'EggBreak3', 'EggBreak4', 'EggIn']):
    out = D + 'egg_%d.png' % k
    compose(out, 640, 960, [(C, 'Background', 0, 0)] + bowl(ALL_IN[:5] + [(C, n) + EGGS_IN[0]]) + [(C, 'Counter', 0, -430)])
    subprocess.run(['convert', out, '-crop', '440x330+60+400', '+repage', '-resize', '60%', out], check=True)
    panels.append(out)
subprocess.run(['montage'] + panels[:7] + ['-tile', '4x', '-geometry', '+4+4', D + 'pours.png'], check=True)
subprocess.run(['montage'] + panels[7:] + ['-tile', '5x', '-geometry', '+4+4', D + 'eggs.png'], check=True)
