#!/usr/bin/env python3
"""The game's application icon: the splash logo (SplashScene/Logo.svg, drawn by shell/logo.py) on a
rounded square, written to assets/icons/hicolor/scalable/apps/dulcino.svg and rendered with the
project's svg2png to hicolor/NxN/apps/dulcino.png for N in 48, 64, 128, 256 and 512.

    python3 tools/art/icons.py [SVG2PNG]

svg2png is taken from the argument, else from PATH, else from build/svg2png."""
import math, os, re, shutil, subprocess, sys

from svgmin import minify

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, '..', '..'))
LOGO = os.path.join(TOP, 'assets', 'Resources', 'GameImages', 'SplashScene', 'Logo.svg')
OUT = os.path.join(TOP, 'assets', 'icons', 'hicolor')
SIZES = [48, 64, 128, 256, 512]
S = 512


def f(v):
    s = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def logo_parts():
    text = open(LOGO).read()
    defs = re.search(r'<defs>(.*?)</defs>', text, re.S)
    body = re.sub(r'<defs>.*?</defs>', '', text, flags=re.S)
    body = body[body.index('>', body.index('<svg')) + 1:body.rindex('</svg>')]
    return (defs.group(1).strip() if defs else ''), body.strip()


def icon_svg():
    ldefs, lbody = logo_parts()
    c = S / 2
    # sky square, soft white rays that fade out inside it (nanosvg has no clipping), a shadow under the cup
    defs = ('<linearGradient id="ib" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="512">'
            '<stop offset="0" stop-color="#D2EEFF"/><stop offset="1" stop-color="#7FC8F5"/></linearGradient>'
            '<radialGradient id="ir" gradientUnits="userSpaceOnUse" cx="256" cy="236" r="250">'
            '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.85"/>'
            '<stop offset="0.6" stop-color="#FFFFFF" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="is" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            'gradientTransform="translate(256 438) scale(150 26)">'
            '<stop offset="0" stop-color="#3B6E9A" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#3B6E9A" stop-opacity="0"/></radialGradient>' + ldefs)
    b = ['<rect x="0" y="0" width="512" height="512" rx="112" fill="url(#ib)"/>',
         '<rect x="10" y="10" width="492" height="492" rx="102" fill="none" stroke="#FFFFFF" '
         'stroke-opacity="0.55" stroke-width="8"/>']
    n, r = 12, 250
    for k in range(n):
        a0, a1 = math.radians(k * 30 - 6), math.radians(k * 30 + 6)
        b.append('<path d="M256,236 L%s,%s A%d,%d 0 0 1 %s,%s Z" fill="url(#ir)"/>' % (
            f(c + r * math.cos(a0)), f(236 + r * math.sin(a0)), r, r, f(c + r * math.cos(a1)), f(236 + r * math.sin(a1))))
    b.append('<ellipse cx="256" cy="438" rx="150" ry="26" fill="url(#is)"/>')
    # the logo's cup bottom is at (210, 398) of its 420 box: stand it on the shadow
    k = 1.06
    b.append('<g transform="translate(%s %s) scale(%s)">\n%s\n</g>' % (f(256 - 210 * k), f(436 - 398 * k), f(k), lbody))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
            '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (defs, '\n'.join(b)))


def svg2png():
    if len(sys.argv) > 1:
        return sys.argv[1]
    return shutil.which('svg2png') or os.path.join(TOP, 'build', 'svg2png')


def main():
    src = os.path.join(OUT, 'scalable', 'apps', 'dulcino.svg')
    os.makedirs(os.path.dirname(src), exist_ok=True)
    with open(src, 'w') as fh:
        fh.write(minify(icon_svg()))
    tool = svg2png()
    for n in SIZES:
        dst = os.path.join(OUT, '%dx%d' % (n, n), 'apps', 'dulcino.png')
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        subprocess.run([tool, src, dst, repr(n / S)], check=True, stdout=subprocess.DEVNULL)
    print('icons in', OUT)


if __name__ == '__main__':
    main()
