import sys; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *
C = 'Common'

def dialog_panel():
    W, H = 520, 420
    defs = lin('pn', 0, 40, 0, 410, [(0, '#FFFBF3'), (1, CREAM)])
    b = [f'<rect x="8" y="40" width="504" height="372" rx="50" fill="#E9C9A0" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="8" y="28" width="504" height="370" rx="50" fill="url(#pn)" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="28" y="48" width="464" height="330" rx="34" fill="none" stroke="{PINK}" stroke-width="5" stroke-opacity="0.55"/>']
    # pink icing along the top edge, its corners following the panel's
    b.append(drip_top(8, 512, 28, 9, 30, 18, PINK, sw=6, r=50, depth=56))
    b.append(highlight(110, 50, 54, 9, rot=-4, op=0.5))
    for x, y in [(70, 62), (150, 70), (370, 70), (450, 62)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFFFF" fill-opacity="0.8"/>')
    write(C, 'DialogPanel', W, H, '\n'.join(b), defs)

def icon_home():
    b = [f'<ellipse cx="100" cy="184" rx="86" ry="13" fill="{MINT}" stroke="{OUT}" stroke-width="5"/>',
         f'<rect x="128" y="30" width="26" height="50" rx="5" fill="{CHOC}" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="38" y="86" width="124" height="98" rx="10" fill="{CREAM}" stroke="{OUT}" stroke-width="6"/>',
         f'<path d="M18,98 L100,22 L182,98 Q188,106 178,108 L22,108 Q12,106 18,98 Z" fill="{STRAW}" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>',
         f'<path d="M38,92 L100,36" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" stroke-opacity="0.5"/>',
         f'<rect x="80" y="124" width="40" height="60" rx="14" fill="{CHOC}" stroke="{OUT}" stroke-width="5"/>',
         f'<circle cx="110" cy="156" r="4" fill="{BUTTER}"/>',
         f'<rect x="48" y="122" width="24" height="24" rx="6" fill="{SKY}" stroke="{OUT}" stroke-width="4.5"/>',
         f'<rect x="128" y="122" width="24" height="24" rx="6" fill="{SKY}" stroke="{OUT}" stroke-width="4.5"/>',
         f'<path d="{heart_path(100, 80, 13)}" fill="{PINK}" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>']
    write(C, 'IconHome', 200, 200, '\n'.join(b))

def icon_rate():
    defs = rad('ht', 80, 100, 110, [(0, '#FFB3C9'), (0.6, PINK), (1, STRAW)])
    b = [f'<path d="{heart_path(100, 124, 66)}" fill="url(#ht)" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>',
         highlight(62, 98, 16, 9, rot=-40, op=0.55)]
    for cx, cy, r in [(40, 56, 28), (100, 36, 34), (160, 56, 28)]:
        b.append(f'<polygon points="{pts(star_points(cx, cy, r, r * 0.5))}" fill="{BUTTER}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>')
        b.append(highlight(cx - r * 0.2, cy - r * 0.2, r * 0.2, r * 0.1, op=0.6))
    write(C, 'IconRate', 200, 200, '\n'.join(b), defs)

def icon_exit():
    b = [f'<ellipse cx="96" cy="186" rx="80" ry="10" fill="#5B3A29" fill-opacity="0.18"/>',
         f'<rect x="24" y="18" width="104" height="170" rx="12" fill="{CHOC}" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="38" y="32" width="76" height="150" rx="6" fill="#3B2418"/>',
         f'<path d="M38,32 L38,182" stroke="#3B2418" stroke-width="1"/>',
         # the door swung open towards us
         f'<path d="M38,32 L92,46 Q98,48 98,54 L98,184 Q98,192 90,190 L38,182 Z" fill="{PINK}" stroke="{OUT}" stroke-width="6" stroke-linejoin="round"/>',
         f'<path d="M52,58 L84,64 L84,104 L52,100 Z" fill="#FFC4D5" stroke="{OUT}" stroke-width="3.5" stroke-linejoin="round"/>',
         f'<circle cx="86" cy="124" r="6" fill="{BUTTER}" stroke="{OUT}" stroke-width="3"/>']
    arrow = [(112, 98), (148, 98), (148, 74), (190, 114), (148, 154), (148, 130), (112, 130)]
    b.append(outlined([('polygon', f'points="{pts(arrow)}"', MINT)], sw=5))
    b.append(f'<path d="M118,106 L150,106" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-opacity="0.6"/>')
    write(C, 'IconExit', 200, 200, '\n'.join(b))

def icon_video():
    defs = lin('sc', 0, 30, 0, 120, [(0, '#D2EEFF'), (1, SKY)])
    b = [f'<path d="M62,150 L56,166 M118,150 L124,166" stroke="{OUT}" stroke-width="8" stroke-linecap="round"/>',
         f'<rect x="10" y="22" width="160" height="128" rx="20" fill="{CHOC}" stroke="{OUT}" stroke-width="6"/>',
         f'<rect x="24" y="36" width="132" height="100" rx="12" fill="url(#sc)"/>',
         highlight(50, 52, 18, 7, rot=-20, op=0.6)]
    b.append(outlined([('polygon', 'points="72,62 118,86 72,110"', '#FFFFFF')], sw=5))
    # the gift
    gx, gy = 112, 112
    b += [f'<rect x="{gx}" y="{gy + 18}" width="72" height="62" rx="8" fill="{PINK}" stroke="{OUT}" stroke-width="5.5"/>',
          f'<rect x="{gx - 6}" y="{gy}" width="84" height="26" rx="8" fill="#FFA7C2" stroke="{OUT}" stroke-width="5.5"/>',
          f'<rect x="{gx + 28}" y="{gy}" width="16" height="80" fill="{BUTTER}" stroke="{OUT}" stroke-width="4.5"/>',
          f'<path d="M{gx + 36},{gy} C{gx + 10},{gy - 30} {gx - 2},{gy - 4} {gx + 36},{gy} C{gx + 62},{gy - 30} {gx + 76},{gy - 4} {gx + 36},{gy} Z" '
          f'fill="{BUTTER}" stroke="{OUT}" stroke-width="5" stroke-linejoin="round"/>',
          f'<circle cx="{gx + 36}" cy="{gy - 1}" r="7" fill="{BUTTER}" stroke="{OUT}" stroke-width="4"/>']
    write(C, 'IconVideo', 200, 200, '\n'.join(b), defs)

def toast():
    b = [f'<rect x="2" y="2" width="476" height="76" rx="38" fill="#3B2418" fill-opacity="0.8"/>',
         f'<rect x="6" y="6" width="468" height="68" rx="34" fill="none" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="3"/>']
    write(C, 'Toast', 480, 80, '\n'.join(b))

def squares():
    write(C, 'Black', 64, 64, '<rect x="0" y="0" width="64" height="64" fill="#000000"/>')
    write(C, 'White', 64, 64, '<rect x="0" y="0" width="64" height="64" fill="#FFFFFF"/>')

def particle():
    defs = rad('pg', 16, 16, 16, [(0, '#FFFFFF', 0.9), (0.35, '#FFF6D6', 0.55), (1, '#FFF6D6', 0)])
    b = ['<circle cx="16" cy="16" r="16" fill="url(#pg)"/>',
         f'<path d="{sparkle_path(16, 16, 13, 0.22)}" fill="#FFFFFF"/>',
         '<circle cx="16" cy="16" r="3.5" fill="#FFFFFF"/>']
    write(C, 'Particle', 32, 32, '\n'.join(b), defs)

def confetti():
    c = [(PINK, '#D9537F'), (BUTTER, '#E0A22C'), (MINT, '#3F9F7B'), (SKY, '#4A98CF')]
    shapes = [
        lambda fc, sc: f'<rect x="5" y="8" width="14" height="8" rx="2" fill="{fc}" stroke="{sc}" stroke-width="1.5" transform="rotate(-25 12 12)"/>',
        lambda fc, sc: f'<circle cx="12" cy="12" r="7" fill="{fc}" stroke="{sc}" stroke-width="1.5"/>',
        lambda fc, sc: f'<polygon points="12,4 20,18 4,18" fill="{fc}" stroke="{sc}" stroke-width="1.5" stroke-linejoin="round" transform="rotate(15 12 12)"/>',
        lambda fc, sc: f'<path d="M4,15 Q8,6 12,12 Q16,18 20,9" fill="none" stroke="{sc}" stroke-width="6.5" stroke-linecap="round"/>'
                       f'<path d="M4,15 Q8,6 12,12 Q16,18 20,9" fill="none" stroke="{fc}" stroke-width="3.5" stroke-linecap="round"/>',
    ]
    for i in range(4):
        fc, sc = c[i]
        body = shapes[i](fc, sc) + '<circle cx="9.5" cy="9.5" r="1.6" fill="#FFFFFF" fill-opacity="0.7"/>' if i < 3 else shapes[i](fc, sc)
        write(C, f'Confetti{i + 1}', 24, 24, body)

dialog_panel(); icon_home(); icon_rate(); icon_exit(); icon_video(); toast(); squares(); particle(); confetti()
