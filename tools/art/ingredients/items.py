from ingcommon import *

F = 'CakeMakingScene'


# ---------------------------------------------------------------- flour bag 150 x 190
def flour_bag(hold=False):
    W, H = 150, 190
    d = lg('bag', 12, 0, 138, 0, [(0, '#FFFFFF'), (0.6, '#FBF6EE'), (1, '#E9DDCB')])
    d += rg('lab', 62, 96, 60, [(0, '#F7718F'), (1, STRAW)])
    b = ''
    body = ('M 24 40 L 126 40 C 131 90, 139 136, 138 166 Q 138 184 121 184 L 29 184 '
            'Q 12 184 12 166 C 11 136, 19 90, 24 40 Z')
    if hold:
        body = ('M 20 36 L 130 36 C 132 90, 139 136, 138 166 Q 138 184 121 184 L 29 184 '
                'Q 12 184 12 166 C 11 136, 18 90, 20 36 Z')
    b += path(body, fill='url(#bag)', stroke=OL, sw=5)
    # side folds of the paper
    b += path('M 32 60 C 30 100, 26 140, 26 172', stroke='#E2D3BD', sw=3)
    b += path('M 118 60 C 120 100, 124 140, 124 172', stroke='#E2D3BD', sw=3)
    if not hold:
        # crimped, folded-over top
        pts = [(24, 44), (24, 22)]
        xs = [24 + 102 * i / 10 for i in range(11)]
        for i, x in enumerate(xs):
            pts.append((x, 14 if i % 2 else 22))
        pts += [(126, 22), (126, 44)]
        b += poly(pts, fill='#F6EDE0', stroke=OL, sw=5)
        b += rect(20, 38, 110, 12, rx=6, fill='#EFE3D1', stroke=OL, sw=4)
    else:
        # open mouth with flour peeking out and a little puff
        b += ellipse(75, 36, 55, 11, fill='#D9C8AE', stroke=OL, sw=5)
        b += path('M 30 38 C 36 22, 56 14, 76 18 C 96 12, 114 22, 120 38 C 100 44, 50 44, 30 38 Z',
                  fill='#FFFDF7', stroke=OL, sw=3.5)
        b += circle(60, 12, 8, fill=WHITE, stroke=OL, sw=2.5, fill_opacity=0.9)
        b += circle(76, 7, 6, fill=WHITE, stroke=OL, sw=2.5, fill_opacity=0.9)
        b += circle(90, 13, 5, fill=WHITE, stroke=OL, sw=2.5, fill_opacity=0.9)
    # red oval label with a white flour cloud
    b += ellipse(75, 114, 50, 42, fill='url(#lab)', stroke=OL, sw=4.5)
    cloud = ('M 50 128 C 40 128, 40 114, 50 113 C 49 101, 64 96, 70 104 C 74 92, 94 92, 96 106 '
             'C 108 104, 112 118, 102 122 C 106 130, 98 134, 92 130 C 84 136, 60 136, 50 128 Z')
    b += path(cloud, fill=WHITE, stroke=OL, sw=3.5)
    for x, y, r in ((58, 92, 4.5), (100, 94, 3.5), (106, 136, 3.5), (46, 138, 3)):
        b += sparkle(x, y, r, fill=WHITE, stroke=OL, sw=1.2)
    # bottom stripe
    b += path('M 15 164 L 135 164', stroke=STRAW, sw=6)
    b += highlight(36, 78, 7, 20, rot=8, op=0.6)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- spoons 200 x 70
def spoon(main, light, dark, scoop_left=True):
    W, H = 200, 70
    d = lg('sp', 0, 10, 0, 64, [(0, light), (1, main)])
    d += lg('hollow', 0, 18, 0, 52, [(0, dark), (1, main)])
    b = ''
    # handle (drawn for a scoop on the left; mirrored for the right)
    sh = ''
    sh += path('M 86 30 C 108 30, 120 24, 150 24 L 184 24 Q 196 24 196 33 Q 196 42 184 42 L 150 42 '
               'C 120 42, 108 44, 86 46 Z', fill='url(#sp)', stroke=OL, sw=5)
    sh += circle(182, 33, 4.5, fill=CREAM, stroke=OL, sw=3)
    sh += ellipse(48, 38, 44, 27, fill='url(#sp)', stroke=OL, sw=5)
    sh += ellipse(48, 34, 34, 17, fill='url(#hollow)', stroke=OL, sw=3.5)
    if scoop_left:
        b += sh
        b += path('M 104 31 C 120 29, 136 27, 160 27', stroke=WHITE, sw=4, stroke_opacity=0.7)
        b += highlight(26, 46, 8, 4, rot=-25, op=0.55)
    else:
        b += g(sh, 'translate(200 0) scale(-1 1)')
        b += path('M 44 27 C 64 27, 80 29, 96 31', stroke=WHITE, sw=4, stroke_opacity=0.7)
        b += highlight(138, 48, 8, 4, rot=-25, op=0.55)
    return svg(W, H, b, d)


def heap_on_spoon(idp, stops_, deco):
    """84 x 50 heap that sits in the spoon's hollow; base along the hollow, peak at the top."""
    W, H = 84, 50
    d = rg(idp, 32, 16, 50, stops_)
    n = 8
    def top(t):
        return 36 - 30 * math.sin(math.pi * t) ** 0.9
    dd = 'M 8 36 '
    for i in range(n):
        t0, t1 = i / n, (i + 1) / n
        tm = (t0 + t1) / 2
        dd += 'Q %s %s %s %s ' % (f(8 + 68 * tm), f(top(tm) - 5), f(8 + 68 * t1), f(top(t1)))
    dd += 'C 74 44, 58 48, 42 48 C 26 48, 10 44, 8 36 Z'
    b = path(dd, fill='url(#%s)' % idp, stroke=OL, sw=3.5)
    b += deco
    b += highlight(30, 18, 8, 3, rot=-30, op=0.9)
    return svg(W, H, b, d)


def sugar_on_spoon():
    deco = ''.join(sparkle(x, y, r, fill=WHITE, stroke='#7FB4D9', sw=1.2)
                   for x, y, r in ((30, 28, 4.5), (46, 16, 5.5), (58, 30, 4), (40, 38, 3.5)))
    deco += ''.join(circle(x, y, 1.6, fill='#BCD6EA', stroke=None) for x, y in ((22, 36), (52, 40), (64, 36), (36, 24)))
    return heap_on_spoon('soS', [(0, '#FFFFFF'), (0.6, '#F2F8FF'), (1, '#C9DDF0')], deco)


def bp_on_spoon():
    deco = ''.join(circle(x, y, 2, fill='#E2C574', stroke=None)
                   for x, y in ((26, 32), (40, 22), (54, 30), (36, 40), (62, 38), (48, 14)))
    return heap_on_spoon('bpS', [(0, '#FFFBE8'), (0.7, '#FBEDBE'), (1, '#EFD58E')], deco)


# ---------------------------------------------------------------- salt shaker 80 x 140
def salt_shaker():
    W, H = 80, 140
    d = lg('cap', 12, 0, 68, 0, [(0, '#F4F6F9'), (0.5, '#D5DBE3'), (1, '#A9B2BF')])
    d += lg('gl', 8, 0, 72, 0, [(0, '#EAF7FF'), (1, '#C4E3F6')])
    b = ''
    body = 'M 14 54 L 66 54 C 73 80, 75 108, 71 124 Q 68 136 55 136 L 25 136 Q 12 136 9 124 C 5 108, 7 80, 14 54 Z'
    b += path(body, fill='url(#gl)', stroke=OL, sw=5)
    # salt inside the glass
    b += path('M 12 86 C 24 80, 36 88, 44 84 C 54 80, 62 84, 69 86 C 71 100, 72 114, 69 124 '
              'Q 66 132 55 132 L 25 132 Q 14 132 11 124 C 8 114, 9 100, 12 86 Z', fill=WHITE, stroke=None)
    b += path('M 12 86 C 24 80, 36 88, 44 84 C 54 80, 62 84, 69 86', stroke='#B8C6D4', sw=3)
    for x, y in ((24, 100), (38, 110), (54, 98), (30, 122), (50, 120), (62, 110), (20, 112)):
        b += rect(x, y, 4, 4, rx=1, fill='#C8D1DC', stroke=None, transform='rotate(25 %s %s)' % (x, y))
    b += path(body, fill='none', stroke=OL, sw=5)
    # mint band on the glass, so the shaker has a colour of its own
    b += rect(8, 62, 64, 12, rx=6, fill=MINT, stroke=OL, sw=3.5)
    # cap
    b += path('M 12 48 C 12 20, 26 8, 40 8 C 54 8, 68 20, 68 48 Z', fill='url(#cap)', stroke=OL, sw=5)
    for x, y in ((40, 16), (30, 22), (50, 22), (40, 28), (24, 32), (56, 32)):
        b += circle(x, y, 2.6, fill=OL, stroke=None)
    b += rect(9, 42, 62, 14, rx=6, fill='#B7C0CC', stroke=OL, sw=4.5)
    b += highlight(24, 22, 4, 8, rot=30, op=0.8)
    b += rect(15, 80, 6, 40, rx=3, fill=WHITE, stroke=None, fill_opacity=0.7)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- milk jug 140 x 170
def milk_jug():
    W, H = 140, 170
    d = rg('jug', 46, 70, 110, [(0, '#FFFFFF'), (0.7, '#F3F7FB'), (1, '#D9E5F0')])
    b = ''
    # handle
    hp = 'M 100 48 C 140 44, 142 104, 104 120'
    b += path(hp, stroke=OL, sw=22)
    b += path(hp, stroke='#EEF4FA', sw=12)
    body = ('M 26 32 C 14 66, 10 116, 22 146 Q 30 164 62 164 Q 94 164 102 146 C 114 116, 110 66, 98 32 Z')
    b += path(body, fill='url(#jug)', stroke=OL, sw=5)
    # sky band with dots
    b += path('M 17 92 C 46 100, 78 100, 108 92 L 109 112 C 78 120, 46 120, 16 112 Z', fill=SKY, stroke=OL, sw=3.5)
    for x, y in ((30, 106), (50, 110), (70, 110), (90, 106)):
        b += circle(x, y, 4, fill=WHITE, stroke=None)
    # milk drop emblem
    b += path('M 62 122 C 62 122, 50 138, 50 146 C 50 153, 56 157, 62 157 C 68 157, 74 153, 74 146 '
              'C 74 138, 62 122, 62 122 Z', fill=WHITE, stroke=OL, sw=3)
    b += circle(38, 72, 5, fill=SKY, stroke=None)
    b += circle(86, 70, 5, fill=SKY, stroke=None)
    b += circle(62, 60, 4, fill=SKY, stroke=None)
    # rim and spout
    b += path('M 28 24 L 6 14 L 10 22 L 26 40 Z', fill='#F3F7FB', stroke=OL, sw=4.5)
    b += ellipse(62, 30, 40, 10, fill='#EEF4FA', stroke=OL, sw=5)
    b += ellipse(62, 30, 32, 6.5, fill=WHITE, stroke=OL, sw=3)
    b += highlight(34, 58, 6, 16, rot=15, op=0.7)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- egg 60 x 76 and shelf 260 x 60 (three cups)
EGG = 'M 30 4 C 47 4, 56 30, 56 46 C 56 63, 45 72, 30 72 C 15 72, 4 63, 4 46 C 4 30, 13 4, 30 4 Z'


def egg():
    d = rg('eg', 22, 24, 48, [(0, '#FFFBF2'), (0.6, '#FBE7C8'), (1, '#EBC99C')])
    b = path(EGG, fill='url(#eg)', stroke=OL, sw=5)
    for x, y in ((38, 52), (44, 40), (24, 58)):
        b += circle(x, y, 1.8, fill='#D9B283', stroke=None)
    b += highlight(20, 24, 5, 11, rot=20, op=0.7)
    return svg(60, 76, b, d)


def egg_shelf():
    W, H = 260, 60
    d = lg('wd', 0, 14, 0, 58, [(0, '#E3B386'), (1, '#B97E50')])
    b = ''
    b += rect(4, 18, 252, 38, rx=14, fill='url(#wd)', stroke=OL, sw=5)
    b += path('M 14 30 L 246 30', stroke='#F4D1AC', sw=3, stroke_opacity=0.8)
    # three cups, as many as the station uses, far enough apart for a finger-sized touch on each
    for x in (42, 130, 218):
        b += ellipse(x, 26, 22, 7, fill='#8E5A37', stroke=OL, sw=3.5)
    for x in (86, 174):
        b += path('M %d 44 C %d 40, %d 40, %d 44' % (x - 8, x - 4, x + 4, x + 8), stroke='#8E5A37', sw=3)
    b += circle(14, 44, 3, fill='#8E5A37', stroke=None)
    b += circle(246, 44, 3, fill='#8E5A37', stroke=None)
    b += highlight(26, 24, 10, 3, rot=0, op=0.5)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- butter 170 x 90 (+ slices 40 x 60)
BUT_FRONT, BUT_TOP, BUT_SIDE = BUTTER, '#FFEAA6', '#F2BE3C'


def butter():
    W, H = 170, 90
    d = lg('dish', 0, 52, 0, 86, [(0, '#BFE6FF'), (1, '#6CBDEB')])
    b = ''
    b += ellipse(85, 74, 72, 12, fill='#5FAEDD', stroke=OL, sw=5)
    b += ellipse(85, 67, 80, 16, fill='url(#dish)', stroke=OL, sw=5)
    b += ellipse(85, 66, 62, 10, fill='#D9F1FF', stroke='#5FAEDD', sw=3)
    # the uncut end of the block (the three slices are separate pictures on its left)
    x0, x1 = 84, 126
    b += poly([(x0, 36), (x1, 36), (x1, 68), (x0, 68)], fill=BUT_FRONT, stroke=OL, sw=4.5)
    b += poly([(x0, 36), (x1, 36), (x1 + 12, 22), (x0 + 12, 22)], fill=BUT_TOP, stroke=OL, sw=4.5)
    b += poly([(x1, 36), (x1 + 12, 22), (x1 + 12, 54), (x1, 68)], fill=BUT_SIDE, stroke=OL, sw=4.5)
    # paper wrapper on the end so it reads as butter
    b += poly([(104, 36), (x1, 36), (x1, 68), (104, 68)], fill=WHITE, stroke=OL, sw=4)
    b += poly([(104, 36), (x1, 36), (x1 + 12, 22), (116, 22)], fill='#F4F8FC', stroke=OL, sw=4)
    b += poly([(x1, 36), (x1 + 12, 22), (x1 + 12, 54), (x1, 68)], fill='#E3ECF5', stroke=OL, sw=4.5)
    b += path('M 108 52 L 122 52', stroke=SKY, sw=4)
    b += path('M 108 60 L 118 60', stroke=SKY, sw=4)
    b += highlight(30, 62, 10, 3, rot=-5, op=0.7)
    return svg(W, H, b, d)


def butter_slice():
    W, H = 40, 60
    b = ''
    b += poly([(4, 24), (24, 24), (24, 56), (4, 56)], fill=BUT_FRONT, stroke=OL, sw=4)
    b += poly([(4, 24), (24, 24), (36, 10), (16, 10)], fill=BUT_TOP, stroke=OL, sw=4)
    b += rect(8, 28, 4, 20, rx=2, fill=WHITE, stroke=None, fill_opacity=0.55)
    return svg(W, H, b)


# ---------------------------------------------------------------- vanilla bottle 70 x 150
def vanilla_bottle(hold=False):
    W, H = 70, 150
    d = lg('vb', 10, 0, 60, 0, [(0, '#A8714C'), (0.5, '#8A5636'), (1, '#5E351F')])
    b = ''
    body = 'M 26 40 C 26 52, 10 54, 10 70 L 10 132 Q 10 146 24 146 L 46 146 Q 60 146 60 132 L 60 70 C 60 54, 44 52, 44 40 Z'
    b += rect(25, 24, 20, 22, fill='url(#vb)', stroke=OL, sw=4.5)
    b += path(body, fill='url(#vb)', stroke=OL, sw=5)
    if hold:
        b += rect(22, 20, 26, 10, rx=4, fill='#8A5636', stroke=OL, sw=4.5)
        b += ellipse(35, 21, 8, 2.5, fill='#3B2418', stroke=None)
    else:
        b += rect(22, 22, 26, 8, rx=4, fill='#8A5636', stroke=OL, sw=4)
        b += rect(25, 4, 20, 20, rx=6, fill='#DDAE74', stroke=OL, sw=4.5)
        for x, y in ((31, 10), (39, 14), (32, 18)):
            b += circle(x, y, 1.6, fill='#B78450', stroke=None)
    # label with a vanilla flower and a pod
    b += rect(14, 78, 42, 52, rx=9, fill=CREAM, stroke=OL, sw=3.5)
    b += path('M 22 124 C 30 116, 40 104, 46 88', stroke='#4A2A18', sw=4)
    for k in range(5):
        a = math.radians(k * 72 - 90)
        cx, cy = 35 + 8 * math.cos(a), 102 + 8 * math.sin(a)
        b += el('ellipse', cx=cx, cy=cy, rx=6.5, ry=4.5, fill='#FFF1B8', stroke=OL, stroke_width=2.2,
                transform='rotate(%s %s %s)' % (f(k * 72 - 90), f(cx), f(cy)))
    b += circle(35, 102, 4, fill=BUTTER, stroke=OL, sw=2)
    b += highlight(20, 66, 4, 10, rot=10, op=0.55)
    b += rect(14, 134, 4, 6, rx=2, fill=WHITE, stroke=None, fill_opacity=0.4)
    return svg(W, H, b, d)


# ---------------------------------------------------------------- particles
def flour_dust():
    b = ''
    b += circle(16, 16, 15, fill=WHITE, stroke=None, fill_opacity=0.3)
    b += circle(12, 18, 8, fill=WHITE, stroke='#E3D6C2', sw=1.5, fill_opacity=0.9)
    b += circle(20, 17, 7, fill=WHITE, stroke='#E3D6C2', sw=1.5, fill_opacity=0.9)
    b += circle(16, 11, 7, fill=WHITE, stroke='#E3D6C2', sw=1.5, fill_opacity=0.9)
    b += circle(16, 16, 6, fill=WHITE, stroke=None)
    return svg(32, 32, b)


def sugar_grain():
    return svg(12, 12, sparkle(6, 6, 5.5, fill=WHITE, stroke='#6FA6CF', sw=1.1))


def salt_grain():
    return svg(10, 10, rect(2.2, 2.2, 5.6, 5.6, rx=1.2, fill=WHITE, stroke='#8E9AA8', sw=1.2,
                            transform='rotate(15 5 5)'))


def drop(w, h, fill, stroke, hl):
    cx = w / 2
    dd = ('M %s 1.5 C %s %s, %s %s, %s %s C %s %s, %s %s, %s %s C %s %s, %s %s, %s %s C %s %s, %s %s, %s 1.5 Z' % (
        f(cx), f(cx + 1), f(h * 0.25), f(w - 1.5), f(h * 0.45), f(w - 1.5), f(h * 0.66),
        f(w - 1.5), f(h * 0.86), f(cx + w * 0.25), f(h - 1.5), f(cx), f(h - 1.5),
        f(cx - w * 0.25), f(h - 1.5), f(1.5), f(h * 0.86), f(1.5), f(h * 0.66),
        f(1.5), f(h * 0.45), f(cx - 1), f(h * 0.25), f(cx)))
    b = path(dd, fill=fill, stroke=stroke, sw=1.6)
    b += el('ellipse', cx=w * 0.36, cy=h * 0.62, rx=w * 0.1, ry=h * 0.12, fill=WHITE, fill_opacity=hl)
    return svg(w, h, b)


def build():
    write(F, 'FlourBag', flour_bag())
    write(F, 'FlourBagHold', flour_bag(True))
    write(F, 'FlourBagShadow', shadow_svg(140, 26))
    write(F, 'SugarSpoon', spoon(PINK, '#FFC2D5', '#E8678F', True))
    write(F, 'SugarOnSpoon', sugar_on_spoon())
    write(F, 'SugarSpoonShadow', shadow_svg(190, 22))
    write(F, 'BakingPowderSpoon', spoon(MINT, '#C4F0DE', '#4FB48D', False))
    write(F, 'BakingPowderOnSpoon', bp_on_spoon())
    write(F, 'BakingPowderSpoonShadow', shadow_svg(190, 22))
    write(F, 'SaltShaker', salt_shaker())
    write(F, 'SaltShakerShadow', shadow_svg(80, 18))
    write(F, 'MilkJug', milk_jug())
    write(F, 'MilkJugShadow', shadow_svg(130, 24))
    write(F, 'Egg', egg())
    write(F, 'EggShadow', shadow_svg(54, 14))
    write(F, 'EggShelf', egg_shelf())
    write(F, 'EggShelfShadow', shadow_svg(256, 22))
    write(F, 'Butter', butter())
    write(F, 'ButterSlice', butter_slice())
    write(F, 'ButterShadow', shadow_svg(164, 24))
    write(F, 'VanillaBottle', vanilla_bottle())
    write(F, 'VanillaBottleHold', vanilla_bottle(True))
    write(F, 'VanillaBottleShadow', shadow_svg(68, 16))
    write(F, 'FlourDust', flour_dust())
    write(F, 'SugarGrain', sugar_grain())
    write(F, 'SaltGrain', salt_grain())
    write(F, 'MilkDrop', drop(16, 20, WHITE, OL, 0.0))
    write(F, 'EssenceDrop', drop(14, 18, CHOC, OL, 0.5))


if __name__ == '__main__':
    build()
