"""Writes the generators' SVGs small, drawing the same picture.

Every generator passes its text through minify() before writing it. It only drops what cannot
change the drawing: the line breaks between tags, spaces around path commands, attributes that
restate a default or do nothing on their shape (caps on a shape without ends, a stroke's width
with no stroke), and a presentation attribute that a run of neighbours shares moves onto a <g>
around them. The <svg> element's head stays as it is (the game and the manifests read it).

    python3 svgmin.py FILE...      rewrites the files in place (the same text again: idempotent)
"""
import re
import sys

_TAG = re.compile(r'<(/?)([A-Za-z][\w:-]*)((?:\s+[\w:-]+="[^"]*")*)\s*(/?)>')
_ATTR = re.compile(r'([\w:-]+)="([^"]*)"')

# Inherited attributes that may move to a group: opacity and transform stay where they are, as a
# group's opacity would blend its children together and a transform is not inherited the same way.
_HOIST = ('fill', 'fill-opacity', 'fill-rule', 'stroke', 'stroke-width', 'stroke-opacity',
          'stroke-linejoin', 'stroke-linecap', 'stroke-dasharray')
_SHAPES = {'rect', 'circle', 'ellipse', 'path', 'polygon', 'polyline', 'line'}
_NO_ENDS = {'rect', 'circle', 'ellipse', 'polygon'}      # closed: no caps
_STROKE_ONLY = ('stroke-width', 'stroke-opacity', 'stroke-linejoin', 'stroke-linecap', 'stroke-dasharray')
_DEFAULTS = {'fill-opacity': '1', 'stroke-opacity': '1', 'opacity': '1', 'fill-rule': 'nonzero',
             'stroke-linejoin': 'miter', 'stroke-linecap': 'butt', 'stroke-width': '1'}
_ZERO_DEFAULT = {'rect': ('x', 'y'), 'circle': ('cx', 'cy'), 'ellipse': ('cx', 'cy'),
                 'line': ('x1', 'y1', 'x2', 'y2')}


class _El:
    def __init__(self, name, attrs, head=None):
        self.name, self.attrs, self.kids = name, attrs, []
        self.head = head            # the <svg> element's own text, written back as it was


def _parse(text):
    """The elements in order, or None for text this writer does not know (left as it is)."""
    root = _El('', [])
    stack, pos = [root], 0
    for m in _TAG.finditer(text):
        if text[pos:m.start()].strip():
            return None
        pos = m.end()
        close, name, attrs, empty = m.groups()
        if close:
            if stack[-1].name != name:
                return None
            stack.pop()
            continue
        el = _El(name, _ATTR.findall(attrs), m.group(0) if name == 'svg' else None)
        stack[-1].kids.append(el)
        if not empty:
            stack.append(el)
    if text[pos:].strip() or len(stack) != 1:
        return None
    return root


def _compact_path(d):
    d = re.sub(r'\s*,\s*', ',', d.strip())
    d = re.sub(r'\s+', ' ', d)
    return re.sub(r'\s*([A-Za-z])\s*', r'\1', d)


def _compact_points(p):
    return re.sub(r'\s+', ' ', re.sub(r'\s*,\s*', ',', p.strip()))


def _zero(v):
    try:
        return float(v) == 0
    except ValueError:
        return False


def _tidy(el, inherited):
    """Drops what restates a default or does nothing on this shape; inherited: the values above."""
    a = dict(el.attrs)
    if el.name in _SHAPES:
        for k in _ZERO_DEFAULT.get(el.name, ()):
            if k in a and _zero(a[k]):
                del a[k]
        if 'd' in a:
            a['d'] = _compact_path(a['d'])
        if 'points' in a:
            a['points'] = _compact_points(a['points'])
    if el.name in _SHAPES or el.name == 'g':
        seen = dict(inherited)
        for k, v in list(a.items()):
            if k in _DEFAULTS and v == _DEFAULTS[k] and seen.get(k, _DEFAULTS[k]) == v:
                del a[k]
        if el.name in _SHAPES:
            stroke = a.get('stroke', inherited.get('stroke', 'none'))
            if stroke == 'none':
                for k in _STROKE_ONLY:
                    a.pop(k, None)
            if el.name in _NO_ENDS:
                a.pop('stroke-linecap', None)
    el.attrs = [(k, a[k]) for k, _ in el.attrs if k in a]
    below = dict(inherited)
    below.update((k, v) for k, v in el.attrs if k in _HOIST)
    for kid in el.kids:
        _tidy(kid, below)


def _attr_text(attrs):
    return ''.join(f' {k}="{v}"' for k, v in attrs)


def _gain(run, common):
    if len(run) < 2 or not common:
        return 0
    each = sum(len(f' {k}="{v}"') for k, v in common)
    return each * len(run) - len(f'<g{_attr_text(common)}></g>')


def _hoistable(el):
    return set((k, v) for k, v in el.attrs if k in _HOIST) if el.name in _SHAPES else set()


def _group(el):
    """Runs of neighbouring shapes that share presentation attributes go under one <g>: the
    split of the children into runs that saves the most, then the same inside each new group."""
    for kid in el.kids:
        _group(kid)
    if el.name in ('defs', 'linearGradient', 'radialGradient'):
        return
    kids = el.kids
    n = len(kids)
    sets = [_hoistable(k) for k in kids]
    best = [0] * (n + 1)        # best[i]: the most saved over kids[:i]
    cut = [None] * (n + 1)      # where the run ending at i starts, and what it shares
    for i in range(1, n + 1):
        best[i], cut[i] = best[i - 1], None
        common = sets[i - 1]
        for j in range(i - 2, -1, -1):
            common = common & sets[j]
            if not common:
                break
            g = best[j] + _gain(kids[j:i], common)
            if g > best[i]:
                best[i], cut[i] = g, (j, common)
    out, i = [], n
    while i > 0:
        if cut[i] is None:
            out.append(kids[i - 1])
            i -= 1
            continue
        j, common = cut[i]
        run = kids[j:i]
        first = dict(run[0].attrs)
        shared = [(k, first[k]) for k, _ in run[0].attrs if (k, first[k]) in common]
        for r in run:
            r.attrs = [(k, v) for k, v in r.attrs if (k, v) not in common]
        g = _El('g', shared)
        g.kids = run
        _group(g)
        out.append(g)
        i = j
    el.kids = out[::-1]


def _emit(el, parts):
    for kid in el.kids:
        head = kid.head[:-1].rstrip('/').rstrip() if kid.head else f'<{kid.name}{_attr_text(kid.attrs)}'
        if kid.kids or kid.head:
            parts.append(head + '>')
            _emit(kid, parts)
            parts.append(f'</{kid.name}>')
        else:
            parts.append(head + '/>')


def minify(text):
    root = _parse(text)
    if root is None:
        return text
    svg = root.kids[0] if len(root.kids) == 1 and root.kids[0].name == 'svg' else None
    if svg is None:
        return text
    _tidy(svg, {})
    _group(svg)
    parts = []
    _emit(root, parts)
    return ''.join(parts) + '\n'


if __name__ == '__main__':
    for path in sys.argv[1:]:
        with open(path) as fh:
            old = fh.read()
        new = minify(old)
        if new != old:
            with open(path, 'w') as fh:
                fh.write(new)
