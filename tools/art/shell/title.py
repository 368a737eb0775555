import sys; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *

def title():
    W, H = 560, 300
    defs = (lin('rb', 0, 150, 0, 262, [(0, '#FF9FBD'), (0.5, PINK), (1, STRAW)])
            + lin('sp', 0, 50, 0, 200, [(0, '#FFE4B0'), (1, '#F3C27A')]))
    b = []
    for cx, cy, r in [(78, 86, 24), (486, 72, 20), (132, 30, 11), (428, 24, 10), (40, 150, 10), (524, 150, 12)]:
        b.append(f'<path d="{sparkle_path(cx, cy, r)}" fill="{BUTTER}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    # the cake
    b.append(f'<rect x="160" y="112" width="240" height="110" rx="18" fill="url(#sp)" stroke="{OUT}" stroke-width="5"/>')
    b.append(f'<rect x="162" y="162" width="236" height="14" fill="{PINK}" fill-opacity="0.85"/>')
    b.append(drip_top(160, 400, 108, 6, 30, 18, '#FFF7EE'))
    b.append(f'<rect x="202" y="58" width="156" height="66" rx="16" fill="url(#sp)" stroke="{OUT}" stroke-width="5"/>')
    b.append(drip_top(202, 358, 54, 4, 24, 14, PINK))
    for x, c in [(222, SKY), (250, BUTTER), (310, MINT), (338, SKY), (186, BUTTER), (374, MINT), (280, '#FFFFFF')]:
        y = 150 if x in (186, 374, 280) else 98
        b.append(f'<circle cx="{x}" cy="{y}" r="6" fill="{c}" stroke="{OUT}" stroke-width="2.5"/>')
    b.append(f'<path d="M284,30 Q288,12 304,6" fill="none" stroke="{OUT}" stroke-width="10" stroke-linecap="round"/>'
             f'<path d="M284,30 Q288,12 304,6" fill="none" stroke="{CHOC}" stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<circle cx="280" cy="40" r="19" fill="{STRAW}" stroke="{OUT}" stroke-width="5"/>')
    b.append(highlight(274, 33, 6, 4, op=0.8))
    b.append(highlight(221, 112, 9, 4, rot=-20, op=0.5))  # on the top tier's sponge, clear of every outline
    # ribbon tails behind the band, with their folds
    for s in (1, -1):
        X = (lambda x: x) if s == 1 else (lambda x: W - x)
        tail = [(X(96), 208), (X(14), 216), (X(44), 250), (X(12), 288), (X(104), 280)]
        fold = [(X(96), 208), (X(104), 280), (X(70), 262)]
        b.append(f'<polygon points="{pts(tail)}" fill="{STRAW}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
        b.append(f'<polygon points="{pts(fold)}" fill="#B52F4F" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>')
    band = 'M70,188 Q280,146 490,188 L490,268 Q280,226 70,268 Z'
    b.append(f'<path d="{band}" fill="url(#rb)" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
    b.append(f'<path d="M86,202 Q280,164 474,202" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-opacity="0.55"/>')
    for i in range(17):
        t = (i + 0.5) / 17
        x = 70 + 420 * t
        ytop = 188 + (1 - 2 * t) ** 2 * 0 - 42 * 2 * t * (1 - t) * 2 / 2
        yb = ytop + 80
        b.append(f'<circle cx="{f(x)}" cy="{f(yb - 9)}" r="2.6" fill="#FFFFFF" fill-opacity="0.7"/>')
    # three little hearts on the band
    for x, s in [(200, 11), (280, 14), (360, 11)]:
        y = 188 - 42 * 2 * ((x - 70) / 420) * (1 - (x - 70) / 420) + 44
        b.append(f'<path d="{heart_path(x, y, s)}" fill="#FFFFFF" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>')
    write('MainMenuScene', 'Title', W, H, '\n'.join(b), defs)

title()
