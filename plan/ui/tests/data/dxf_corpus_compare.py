"""Sets what the program made of dxf_corpus.dxf beside ezdxf's own placement
of the same entities, layer by layer.

    python3 dxf_corpus_compare.py corpus.dxf items.txt
    python3 dxf_corpus_compare.py corpus.dxf plan.dxf
    python3 dxf_corpus_compare.py corpus.dxf terrain.xyz

The second file is either the program's drawing items, one a line,
    L layer closed x y bulge x y bulge ...   a polyline
    C layer cx cy r closed start end          a circle or arc (degrees)
    E layer cx cy rx ry rotation closed start end   an ellipse, polar angles
    S layer x y                               a text's anchor
    P layer x y                               a point
or a DXF the program wrote, read back with ezdxf, or the points the program
added to a terrain (x y z a line), set beside the points of the corpus's
blocks, in space (one line, BLOCK-POINTS). Arcs of both run
counter-clockwise from their start to their end, through 0 when the end is
the smaller. Printed, a line a layer of the corpus:
    layer reference-points program-points largest-distance
the distance in metres, in plan (x, y): for curves the farthest any vertex
of either side lies from the other side's curve, for texts and points the
farthest any lies from the nearest of the other side's."""
import math
import sys

import numpy as np
import ezdxf
from ezdxf.entities import Ellipse
from ezdxf.math import NonUniformScalingError

FLAT = 0.0002  # the largest gap between a curve and its chords, metres


def arc_points(cx, cy, rx, ry, rotation, a1, a2):
    """Points along an ellipse between two eccentric angles (radians),
    a1 < a2, the chords within FLAT of the curve."""
    r = max(rx, ry)
    step = 2 * math.acos(max(-1.0, 1 - FLAT / r)) if r > FLAT else math.pi / 8
    n = max(2, int(math.ceil((a2 - a1) / step)) + 1)
    co, si = math.cos(rotation), math.sin(rotation)
    out = []
    for k in range(n):
        t = a1 + (a2 - a1) * k / (n - 1)
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * co - y * si, cy + x * si + y * co))
    return out


def ccw(start, end):
    """The span counter-clockwise from start to end, degrees, in (0, 360]."""
    span = math.fmod(end - start, 360)
    if span <= 1e-12:
        span += 360
    return span


def eccentric(polar, rx, ry):
    a = math.radians(polar)
    return math.atan2(rx * math.sin(a), ry * math.cos(a))


def program_items(name):
    curves, spots = {}, {}
    for line in open(name, encoding='utf-8'):
        w = line.split()
        if not w:
            continue
        kind, layer, v = w[0], w[1], [float(x) for x in w[2:]]
        if kind == 'L':
            closed, rest = v[0] != 0, v[1:]
            pts = [rest[i:i + 3] for i in range(0, len(rest), 3)]
            out = []
            n = len(pts)
            for i in range(n if closed else n - 1):
                (x1, y1, b), (x2, y2, _) = pts[i], pts[(i + 1) % n]
                if b == 0:
                    out += [(x1, y1), (x2, y2)]
                    continue
                # A bulge: the tangent of a quarter of the arc's angle, the
                # arc counter-clockwise when positive.
                theta = 4 * math.atan(b)
                d = math.hypot(x2 - x1, y2 - y1)
                r = d / (2 * math.sin(abs(theta) / 2))
                h = (d / 2) / math.tan(theta / 2)
                cx = (x1 + x2) / 2 - (y2 - y1) / d * h
                cy = (y1 + y2) / 2 + (x2 - x1) / d * h
                a1 = math.atan2(y1 - cy, x1 - cx)
                step = 2 * math.acos(max(-1.0, 1 - FLAT / r))
                m = max(2, int(math.ceil(abs(theta) / step)) + 1)
                out += [(cx + r * math.cos(a1 + theta * k / (m - 1)), cy + r * math.sin(a1 + theta * k / (m - 1)))
                        for k in range(m)]
            curves.setdefault(layer, []).append(out)
        elif kind == 'C':
            cx, cy, r, closed, s, e = v
            if closed:
                s, span = 0, 360
            else:
                span = ccw(s, e)
            curves.setdefault(layer, []).append(
                arc_points(cx, cy, r, r, 0, math.radians(s), math.radians(s + span)))
        elif kind == 'E':
            cx, cy, rx, ry, rot, closed, s, e = v
            if closed:
                a1, a2 = 0, 2 * math.pi
            else:
                a1, a2 = eccentric(s, rx, ry), eccentric(e, rx, ry)
                while a2 <= a1 + 1e-12:
                    a2 += 2 * math.pi
            curves.setdefault(layer, []).append(arc_points(cx, cy, rx, ry, math.radians(rot), a1, a2))
        else:
            spots.setdefault(layer, []).append((v[0], v[1]))
    return curves, spots


def text_anchor(e):
    """Where a TEXT stands: its insertion point for the left alignment, the
    middle of its two points for the aligned and fitted ones, else its
    alignment point; in the world."""
    align, p1, p2 = e.get_placement()
    if p2 is not None:
        p1 = p1.lerp(p2)
    return e.ocs().to_wcs(p1)


def steps(r, span):
    """How many chords keep within FLAT of an arc of radius r and the span
    (radians)."""
    step = 2 * math.acos(max(-1.0, 1 - FLAT / r)) if r > FLAT else math.pi / 8
    return max(2, int(math.ceil(abs(span) / step)) + 1)


def curve_points(e):
    """Points along a curve entity in the world, on the curve itself:
    polylines through their own segments and arcs."""
    t = e.dxftype()
    if t == 'LINE':
        return [e.dxf.start, e.dxf.end]
    if t == 'CIRCLE':
        n = steps(e.dxf.radius, 2 * math.pi)
        return list(e.vertices([360 * k / (n - 1) for k in range(n)]))
    if t == 'ARC':
        a, b = e.dxf.start_angle, e.dxf.end_angle
        span = b - a if b > a else b - a + 360
        n = steps(e.dxf.radius, math.radians(span))
        return list(e.vertices([e.dxf.start_angle + span * k / (n - 1) for k in range(n)]))
    if t == 'ELLIPSE':
        s, p = e.dxf.start_param, e.dxf.end_param
        span = p - s if p > s else p - s + 2 * math.pi
        n = steps(e.dxf.major_axis.magnitude, span)
        return list(e.vertices([s + span * k / (n - 1) for k in range(n)]))
    if t == 'POLYLINE' and e.is_3d_polyline:
        return [v.dxf.location for v in e.vertices]
    out = []
    for part in e.virtual_entities():
        out += curve_points(part)
    return out


def placed(e, m=None, points=False):
    """The entity's parts in the world as ezdxf places them: a block
    reference (each of a MINSERT's) taken apart through the chain of its
    references' matrices; a sheared chain, which one INSERT cannot hold, is
    kept whole so (recursive_decompose moves a nested INSERT as one entity).
    A block's POINT is a terrain point, never a drawing item: left out."""
    if e.dxftype() == 'INSERT':
        if e.mcount > 1:
            for one in e.multi_insert():
                yield from placed(one, m, points)
            return
        chain = e.matrix44() if m is None else e.matrix44() @ m
        for part in e.block():
            if part.dxftype() != 'ATTDEF':
                yield from placed(part, chain, points)
        return
    if points:
        # Only the points of blocks, where the terrain takes them.
        if m is not None and e.dxftype() == 'POINT':
            yield from transformed(e.copy(), m)
    elif m is None:
        yield e
    elif e.dxftype() != 'POINT':
        yield from transformed(e.copy(), m)


def transformed(e, m):
    try:
        e.transform(m)
        yield e
    except NonUniformScalingError:
        if e.dxftype() in ('ARC', 'CIRCLE'):
            yield Ellipse.from_arc(e).transform(m)
        else:
            for part in e.virtual_entities():
                yield from transformed(part, m)


def dxf_items(doc, layers=None):
    """Curves and spots of a drawing's modelspace as ezdxf places them,
    blocks taken apart: by the layer of the top entity."""
    curves, spots = {}, {}
    for top in doc.modelspace():
        layer = top.dxf.layer
        if layers is not None and layer not in layers:
            continue
        for e in placed(top):
            t = e.dxftype()
            if t == 'TEXT' or t == 'ATTRIB':
                p = text_anchor(e)
                spots.setdefault(layer, []).append((p.x, p.y))
            elif t == 'MTEXT':
                p = e.dxf.insert
                spots.setdefault(layer, []).append((p.x, p.y))
            elif t == 'POINT':
                p = e.dxf.location
                spots.setdefault(layer, []).append((p.x, p.y))
            elif t in ('LINE', 'LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ARC', 'ELLIPSE'):
                curves.setdefault(layer, []).append([(p.x, p.y) for p in curve_points(e)])
            elif t in ('SOLID', 'TRACE'):
                curves.setdefault(layer, []).append([(p.x, p.y) for p in e.wcs_vertices(close=True)])
    return curves, spots


def point_to_curves(points, curves):
    """The largest distance of the points from the nearest segment of the
    curves."""
    if len(points) == 0:
        return 0.0
    if not curves:
        return math.inf
    a = np.concatenate([np.array(c[:-1] if len(c) > 1 else c) for c in curves])
    b = np.concatenate([np.array(c[1:] if len(c) > 1 else c) for c in curves])
    ab = b - a
    len2 = np.maximum((ab * ab).sum(axis=1), 1e-300)
    lo, hi = np.minimum(a, b), np.maximum(a, b)
    worst = 0.0
    pts = np.array(points)
    for k in range(0, len(pts), 256):
        chunk = pts[k:k + 256]
        # The segments near the chunk first: a point farther than the margin
        # from all of them is measured against every segment.
        margin = 0.05
        near = np.all(lo <= chunk.max(axis=0) + margin, axis=1) & np.all(hi >= chunk.min(axis=0) - margin, axis=1)
        d = nearest(chunk, a[near], ab[near], len2[near]) if near.any() else None
        if d is None or d.max() > margin:
            d = nearest(chunk, a, ab, len2)
        worst = max(worst, float(d.max()))
    return worst


def nearest(points, a, ab, len2):
    p = points[:, None, :]
    t = np.clip(((p - a) * ab).sum(axis=2) / len2, 0, 1)
    d = p - (a + t[:, :, None] * ab)
    return np.sqrt((d * d).sum(axis=2).min(axis=1))


def spot_distance(ref, got):
    if not ref and not got:
        return 0.0
    if not ref or not got:
        return math.inf
    r, g = np.array(ref), np.array(got)
    d = np.sqrt(((r[:, None, :] - g[None, :, :]) ** 2).sum(axis=2))
    return float(max(d.min(axis=1).max(), d.min(axis=0).max()))


def main():
    corpus = ezdxf.readfile(sys.argv[1])
    if sys.argv[2].endswith('.xyz'):
        # Terrain points, x y z a line, beside the points of the corpus's
        # blocks, in space.
        ref = [tuple(p.dxf.location) for top in corpus.modelspace() for p in placed(top, points=True)]
        got = [tuple(float(v) for v in line.split()) for line in open(sys.argv[2]) if line.strip()]
        d = spot_distance(ref, got)
        print('BLOCK-POINTS', len(ref), len(got), '%.6f' % d if math.isfinite(d) else 'inf')
        return
    layers = [l.dxf.name for l in corpus.layers if '-' in l.dxf.name]
    ref_curves, ref_spots = dxf_items(corpus)
    if sys.argv[2].lower().endswith('.dxf'):
        got_curves, got_spots = dxf_items(ezdxf.readfile(sys.argv[2]), set(layers))
    else:
        got_curves, got_spots = program_items(sys.argv[2])
    for layer in layers:
        rc, rs = ref_curves.get(layer, []), ref_spots.get(layer, [])
        gc, gs = got_curves.get(layer, []), got_spots.get(layer, [])
        rp = [p for c in rc for p in c]
        gp = [p for c in gc for p in c]
        d = max(point_to_curves(rp, gc), point_to_curves(gp, rc), spot_distance(rs, gs))
        print(layer, len(rp) + len(rs), len(gp) + len(gs), '%.6f' % d if math.isfinite(d) else 'inf')


main()
