import sys, random; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *
from bg import wall, glow, bunting, scatter, dot_at, heart_at, spark_at, SOFT, W, H, mini_cupcake, cake_stand, centred, side_scatter, OY

def menu_panel():
    w, h = 120, 860
    defs = lin('mp', 6, 0, 114, 0, [(0, '#FFFFFF'), (0.5, CREAM), (1, '#FBE6C8')])
    b = [f'<rect x="8" y="14" width="106" height="842" rx="53" fill="#E9C9A0" stroke="{OUT}" stroke-width="5"/>',
         f'<rect x="6" y="4" width="106" height="844" rx="53" fill="url(#mp)" stroke="{OUT}" stroke-width="5"/>',
         f'<rect x="17" y="15" width="84" height="822" rx="42" fill="none" stroke="{PINK}" stroke-width="5" stroke-opacity="0.6"/>',
         f'<rect x="22" y="110" width="8" height="260" rx="4" fill="#FFFFFF" fill-opacity="0.8"/>']
    # little sprinkles between the slots (slots every 100 units from y = 160)
    cols = [PINK, MINT, SKY, BUTTER]
    for i in range(7):
        y = 110 + 100 * i
        for j, dx in enumerate((-30, 30)):
            c = cols[(i + j) % 4]
            b.append(f'<rect x="{60 + dx - 6}" y="{y - 2.5}" width="12" height="5" rx="2.5" fill="{c}" '
                     f'transform="rotate({35 if j else -35} {60 + dx} {y})"/>')
    write('SettingsBar', 'MenuPanel', w, h, '\n'.join(b), defs)

def spinner():
    cx = cy = 70
    n = 8
    cols = [STRAW, BUTTER, MINT, SKY, PINK, BUTTER, MINT, SKY]
    sizes = [14, 11.5, 9.5, 8, 7, 6, 5.5, 5.5]
    rnd = random.Random(4)
    spr = [(rnd.uniform(0, 360), rnd.uniform(15, 25), [SKY, BUTTER, MINT, '#FFFFFF'][i % 4], rnd.uniform(0, 180)) for i in range(9)]
    for k in range(n):
        b = []
        # the donut in the middle turns an eighth of a turn per frame
        rot = 45 * k
        g = [f'<circle cx="0" cy="0" r="30" fill="#F3C27A" stroke="{OUT}" stroke-width="4.5"/>',
             f'<path d="M-27,-4 Q-30,-24 -10,-28 Q10,-31 24,-18 Q32,-4 27,8 Q24,14 18,10 Q12,6 8,14 Q2,22 -6,16 Q-12,10 -18,16 Q-26,20 -27,-4 Z" '
             f'fill="{PINK}" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round" transform="rotate(10)"/>',
             f'<circle cx="0" cy="0" r="9" fill="#FFFFFF" stroke="{OUT}" stroke-width="4"/>']
        for a, r, c, t in spr:
            x, y = r * math.cos(math.radians(a)), r * math.sin(math.radians(a))
            if y > 8 and abs(x) < 10: continue
            g.append(f'<rect x="{f(x - 4)}" y="{f(y - 1.6)}" width="8" height="3.2" rx="1.6" fill="{c}" transform="rotate({f(t)} {f(x)} {f(y)})"/>')
        b.append(f'<g transform="translate({cx} {cy}) rotate({rot})">' + ''.join(g) + '</g>')
        b.append(highlight(58, 52, 8, 4, op=0.55))
        # the dots: the biggest runs round clockwise, the others trail behind it
        for i in range(n):
            behind = (k - i) % n
            a = math.radians(-90 + 45 * i)
            x, y = cx + 52 * math.cos(a), cy + 52 * math.sin(a)
            r = sizes[behind]
            b.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{cols[i]}" stroke="{OUT}" stroke-width="3"/>')
            if behind == 0:
                b.append(f'<circle cx="{f(x - 4)}" cy="{f(y - 4)}" r="3.5" fill="#FFFFFF" fill-opacity="0.8"/>')
        write('LoadingScene', f'Spinner{k + 1}', 140, 140, '\n'.join(b))

def native_panel():
    w, h = 560, 470
    b = [f'<rect x="6" y="14" width="548" height="452" rx="38" fill="#E9C9A0" stroke="{OUT}" stroke-width="5"/>',
         f'<rect x="6" y="4" width="548" height="452" rx="38" fill="#FFFFFF" stroke="{OUT}" stroke-width="5"/>',
         f'<path d="M6,74 L6,42 A38,38 0 0 1 44,4 L516,4 A38,38 0 0 1 554,42 L554,74 Z" fill="{PINK}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>',
         highlight(90, 22, 60, 7, rot=-3, op=0.45),
         f'<rect x="24" y="92" width="512" height="346" rx="22" fill="{CREAM}" fill-opacity="0.55"/>']
    for x in (470, 496, 522):
        b.append(f'<circle cx="{x}" cy="40" r="7" fill="#FFFFFF" fill-opacity="0.75"/>')
    write('LoadingScene', 'NativePanel', w, h, '\n'.join(b))

def ad_badge():
    b = [f'<rect x="2.5" y="4.5" width="55" height="27" rx="10" fill="#EFA936" stroke="{OUT}" stroke-width="3"/>',
         f'<rect x="2.5" y="2.5" width="55" height="27" rx="10" fill="{BUTTER}" stroke="{OUT}" stroke-width="3"/>',
         f'<rect x="9" y="6.5" width="22" height="4" rx="2" fill="#FFFFFF" fill-opacity="0.6"/>']
    write('LoadingScene', 'AdBadge', 60, 34, '\n'.join(b))

def fairy_lights(y0, sag, n, x0=-20, x1=980, idp='l', y1=None):
    defs, b = [], []
    y1 = y0 if y1 is None else y1
    p0, c, p1 = (x0, y0), ((x0 + x1) / 2, max(y0, y1) + sag), (x1, y1)
    from bg import qpt
    b.append(f'<path d="M{p0[0]},{p0[1]} Q{c[0]},{c[1]} {p1[0]},{p1[1]}" fill="none" stroke="{SOFT}" stroke-width="4"/>')
    cols = [BUTTER, PINK, MINT, SKY]
    for i in range(n):
        x, y = qpt(p0, c, p1, (i + 0.5) / n)
        col = cols[i % 4]
        d, g = glow(f'{idp}{i}', x, y + 26, 38, 38, col, 0.55)
        defs.append(d)
        b.append(g)
        b.append(f'<rect x="{f(x - 6)}" y="{f(y - 2)}" width="12" height="12" rx="3" fill="#C9A58C" stroke="{SOFT}" stroke-width="3"/>')
        b.append(f'<ellipse cx="{f(x)}" cy="{f(y + 24)}" rx="11" ry="15" fill="{col}" stroke="{SOFT}" stroke-width="3"/>')
        b.append(f'<ellipse cx="{f(x - 3)}" cy="{f(y + 19)}" rx="3.5" ry="5" fill="#FFFFFF" fill-opacity="0.8"/>')
    return ''.join(defs), '\n'.join(b)

def tablecloth(ytop):
    b = [f'<rect x="-10" y="{ytop}" width="{W + 20}" height="{H - ytop + 10}" fill="#FFFFFF"/>']
    s = 60
    for r in range(0, (H - ytop) // s + 2):
        for c in range(0, W // s + 2):
            if (r + c) % 2 == 0:
                b.append(f'<rect x="{c * s}" y="{ytop + 30 + r * s}" width="{s}" height="{s}" fill="{PINK}" fill-opacity="0.45"/>')
    # scalloped hem over the wall
    d = f'M-10,{ytop + 30} '
    n = (W + 20) // 60 + 1
    for i in range(n):
        x0 = -10 + i * 60
        d += f'Q{x0 + 30},{ytop - 10} {x0 + 60},{ytop + 30} '
    d += f'L{-10 + n * 60},{ytop + 44} L-10,{ytop + 44} Z'
    b.append(f'<path d="{d}" fill="#FFFFFF" stroke="{SOFT}" stroke-width="4" stroke-linejoin="round"/>')
    b.append(f'<rect x="-10" y="{ytop + 38}" width="{W + 20}" height="10" fill="{PINK}" fill-opacity="0.6"/>')
    return '\n'.join(b)

def loading_bg():
    d1, w = wall('#FFE2CF', '#FFF2E4', 0, 1200 + OY, stripe='#FFFFFF', stripe_op=0.0)
    d2, g = glow('gl', 480, 700, 470, 520, '#FFFFFF', 0.75)
    shapes = [dot_at('#FFFFFF', 0.85, 12), dot_at(PINK, 0.25, 10), heart_at(PINK, 0.22, 14), spark_at('#FFFFFF', 0.9, 14)]
    pat = scatter(31, 40, (30, 250, 930, 1160), shapes)
    pat += side_scatter(32, 18, 80, 1160, shapes) + scatter(34, 8, (30, -40, 930, 180), shapes)
    d3, lights = fairy_lights(236, 100, 12)
    d4, left = fairy_lights(176, 90, 5, -440, -20, 'la', 236)
    d5, right = fairy_lights(236, 90, 5, 980, 1400, 'lb', 176)
    treats = '\n'.join([mini_cupcake(236, 1196, 0.95, MINT), mini_cupcake(310, 1200, 0.8, SKY), cake_stand(700, 1206, 120),
                        # seen only on wide screens
                        cake_stand(-70, 1206, 110), mini_cupcake(1010, 1196, 0.9, SKY),
                        mini_cupcake(1078, 1200, 0.75, MINT)])
    body = '\n'.join([w, centred('\n'.join([g, pat, left, lights, right])), tablecloth(1110 + OY), centred(treats)])
    write('LoadingScene', 'Background', W, H, body, d1 + d2 + d3 + d4 + d5)

def snapshot_frame():
    w, h = 560, 800
    defs = lin('fr', 0, 0, w, h, [(0, '#FFB0C8'), (0.5, PINK), (1, '#F27AA0')])
    outer = 'M40,6 L520,6 A34,34 0 0 1 554,40 L554,760 A34,34 0 0 1 520,794 L40,794 A34,34 0 0 1 6,760 L6,40 A34,34 0 0 1 40,6 Z'
    inner = 'M54,40 L506,40 A14,14 0 0 1 520,54 L520,746 A14,14 0 0 1 506,760 L54,760 A14,14 0 0 1 40,746 L40,54 A14,14 0 0 1 54,40 Z'
    b = [f'<path d="{outer} {inner}" fill="url(#fr)" fill-rule="evenodd" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>',
         f'<path d="M22,60 L22,36 Q22,22 36,22 L200,22" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-opacity="0.6"/>']
    # sprinkles round the frame
    rnd = random.Random(9)
    cols = [BUTTER, MINT, SKY, '#FFFFFF']
    spots = ([(x, 23) for x in range(250, 500, 46)] + [(x, 777) for x in range(80, 500, 46)]
             + [(23, y) for y in range(110, 720, 52)] + [(537, y) for y in range(90, 720, 52)])
    for i, (x, y) in enumerate(spots):
        t = rnd.uniform(0, 180)
        b.append(f'<rect x="{x - 7}" y="{y - 2.8}" width="14" height="5.6" rx="2.8" fill="{cols[i % 4]}" stroke="{OUT}" stroke-width="1.6" '
                 f'transform="rotate({f(t)} {x} {y})"/>')
    for x, y in [(23, 23), (537, 777), (23, 777)]:
        b.append(f'<path d="{heart_path(x, y + 1, 15)}" fill="{STRAW}" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>')
    write('Snapshot', 'Frame', w, h, '\n'.join(b), defs)

menu_panel(); spinner(); native_panel(); ad_badge(); loading_bg(); snapshot_frame()
