"""The art writers' minifier draws the same pictures: each case is rasterised before and after with
the game's own rasteriser (svg2png) at two scales and must give the same pixels.

    python3 svgmin_test.py SVG2PNG
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'art'))
from svgmin import minify  # noqa: E402

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90" viewBox="0 0 120 90">'
GRAD = ('<defs>\n<linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="90">'
        '<stop offset="0" stop-color="#FFE6D8"/><stop offset="1" stop-color="#7ED6B2"/></linearGradient>\n</defs>\n')

CASES = {
    # neighbours sharing an outline, with round joins on shapes that are flattened into segments
    'shared outline': '''
<ellipse cx="30" cy="30" rx="20" ry="12" fill="#FF8FB1" stroke="#5B3A29" stroke-width="7" stroke-linejoin="round"/>
<circle cx="70" cy="40" r="15" fill="#FF8FB1" stroke="#5B3A29" stroke-width="7" stroke-linejoin="round"/>
<rect x="80" y="50" width="30" height="30" fill="#FFD45C" stroke="#5B3A29" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>
<polygon points="10,80 30 , 60 50,85" fill="#FFD45C" stroke="#5B3A29" stroke-width="7" stroke-linejoin="round"/>''',
    # stroke attributes without a stroke, defaults spelt out, zero positions
    'no stroke, defaults': '''
<rect x="0" y="0" width="120" height="90" fill="url(#g)" stroke-width="4" stroke-linejoin="round"/>
<circle cx="0" cy="0" r="40" fill="#8FD3FF" fill-opacity="1" stroke="none" stroke-width="9"/>
<line x1="0" y1="0" x2="120" y2="90" stroke="#E8456B" stroke-width="1" stroke-linecap="round" stroke-opacity="1"/>''',
    # a stroke given by the group above: the width beneath it stays
    'inherited stroke': '''
<g stroke="#5B3A29" transform="translate(10 5) rotate(8)">
<path d="M 10 10 L 50 10 L 50 40 Z" fill="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>
<path d="M 60 20 Q 80 0 100 20 T 100 60" fill="none" stroke-width="6" stroke-linecap="round"/>
<circle cx="30" cy="60" r="12" fill="#7ED6B2" stroke-width="3"/>
</g>''',
    # path commands packed, arcs and several subpaths, partly transparent fills over each other
    'paths and opacity': '''
<path d="M 20 45 A 25 25 0 1 0 70 45 A 25 25 0 1 0 20 45 M 60 45 a 10 10 0 1 0 20 0 a 10 10 0 1 0 -20 0" fill="#B08CFF" fill-opacity="0.6" fill-rule="evenodd"/>
<path d="M 40 10 C 60 -5 , 90 25 , 110 10 L 110 80 L 40 80 z" fill="#FF9F43" fill-opacity="0.6" stroke="#5B3A29" stroke-width="2.5" stroke-opacity="0.5"/>
<ellipse cx="60" cy="50" rx="30" ry="8" fill="#FFFFFF" fill-opacity="0.6" transform="rotate(-20 60 50)"/>''',
}


def rasterise(tool, text, scale, folder, tag):
    src, dst = os.path.join(folder, tag + '.svg'), os.path.join(folder, tag + '.png')
    with open(src, 'w') as fh:
        fh.write(text)
    subprocess.run([tool, src, dst, str(scale)], check=True, stdout=subprocess.DEVNULL)
    with open(dst, 'rb') as fh:
        return fh.read()


def main():
    tool = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, body in CASES.items():
            old = HEAD + '\n' + GRAD + body.strip() + '\n</svg>\n'
            new = minify(old)
            problems = []
            if not new.startswith(HEAD):
                problems.append('the <svg> head changed')
            if len(new) >= len(old):
                problems.append('no smaller (%d -> %d)' % (len(old), len(new)))
            if minify(new) != new:
                problems.append('a second pass changes it again')
            for scale in (1, 1.7):
                if rasterise(tool, old, scale, tmp, 'old') != rasterise(tool, new, scale, tmp, 'new'):
                    problems.append('other pixels at scale %g' % scale)
            if problems:
                failed += 1
                print('FAIL %s: %s\n  %s' % (name, '; '.join(problems), new))
        # A cover or fade is one plain rect: the renderer draws it as a flat colour only while it stays so.
        flat = minify(HEAD + '\n<rect x="0" y="0" width="120" height="90" fill="#000000"/>\n</svg>\n')
        if not re.fullmatch(re.escape(HEAD) + r'<rect [^<>]*fill="#000000"/></svg>\n', flat):
            failed += 1
            print('FAIL flat picture: ' + flat)
        # Text this writer does not know passes through untouched.
        odd = HEAD + '<text x="4" y="20">hi</text></svg>\n'
        if minify(odd) != odd:
            failed += 1
            print('FAIL unknown content was rewritten')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
