import sys; sys.path.insert(0, __import__('os').path.dirname(__import__('os').path.abspath(__file__)))
from icons import *
GLOVE = '#FFFDF8'; GSHADE = '#EFDCCB'
ANG = -32                 # the finger leans towards the top left
TIP = (-14, -80)          # fingertip, local coordinates before turning
CEN = (63, 72)
SC = 0.86            # where the palm's centre sits in the picture

def hand():
    sw = 4.6 / SC
    body = outlined([
        ('rect', 'x="-24" y="-80" width="21" height="76" rx="10.5"', GLOVE),
        ('rect', 'x="-30" y="-24" width="62" height="58" rx="19"', GLOVE),
        ('rect', 'x="-4" y="-30" width="13" height="30" rx="6.5"', GLOVE),
        ('rect', 'x="8" y="-28" width="13" height="28" rx="6.5"', GLOVE),
        ('rect', 'x="20" y="-24" width="12" height="26" rx="6"', GLOVE),
    ], sw=sw)
    lines = (f'<path d="M8.5,-22 L8.5,-6 M20.5,-19 L20.5,-5" stroke="{OUT}" stroke-width="{f(3.6 / SC)}" stroke-linecap="round" fill="none"/>'
             f'<path d="M22,6 Q30,14 26,26 Q20,32 10,32 L30,32 Q32,20 28,6 Z" fill="{GSHADE}"/>')
    thumb = outlined([('path', 'd="M-31,-2 Q-31,-13 -19,-12 L1,-6 Q10,-3 8,5 Q6,11 -3,9 L-25,8 Z"', GLOVE)], sw=sw)
    cuff = outlined([('rect', 'x="-32" y="30" width="66" height="22" rx="9"', PINK)], sw=sw)
    cuff += f'<rect x="-24" y="35" width="30" height="6" rx="3" fill="#FFFFFF" fill-opacity="0.55"/>'
    shine = f'<rect x="-19" y="-72" width="6" height="22" rx="3" fill="#FFFFFF"/>' + \
            f'<ellipse cx="-14" cy="-74" rx="5" ry="3" fill="{PINK}" fill-opacity="0.0"/>'
    g = f'<g transform="translate({CEN[0]} {CEN[1]}) rotate({ANG}) scale({SC})">\n{body}\n{lines}\n{thumb}\n{cuff}\n{shine}\n</g>'
    write('Common', 'Hand', 120, 140, g)
    a = math.radians(ANG)
    tx = CEN[0] + SC * (TIP[0] * math.cos(a) - TIP[1] * math.sin(a))
    ty = CEN[1] + SC * (TIP[0] * math.sin(a) + TIP[1] * math.cos(a))
    print('tip in picture', round(tx, 1), round(ty, 1), 'offset from centre (x right, y up)', round(tx - 60, 1), round(70 - ty, 1))

hand()
