"""Writes dxf_corpus.dxf: every entity kind the plan's DXF reader takes, each
with the groups that place it, one case a layer named KIND-case, so that an
outside reader's placement of a layer's entities can be set beside what the
program makes of them.

    python3 dxf_corpus.py [out.dxf]

The file beside this script is its output (ezdxf 0.18); writing it again
gives the same drawing."""
import math
import sys

import ezdxf

# The same bytes on every run: no dates nor fresh GUIDs.
ezdxf.options.write_fixed_meta_data_for_testing = True
from ezdxf.math import OCS, Vec3

X0, Y0 = 478000.0, 4206000.0
MINUS_Z = (0, 0, -1)
TILTED = (0.3, -0.2, 0.93)
LEANING = (0.6, 0.5, 0.62)

doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.header['$HANDSEED'] = '1000'
cell = [0]


def place():
    """The centre of the next case, 100 m apart along rows of ten."""
    k = cell[0]
    cell[0] += 1
    return Vec3(X0 + 100 * (k % 10), Y0 + 100 * (k // 10), 0)


def layer(name):
    doc.layers.add(name)
    return {'layer': name}


def ocs_point(extrusion, wcs, elevation=None):
    """A world point in the plane of the extrusion, as the entity's own
    coordinates (x, y and the elevation the point lies at)."""
    return OCS(extrusion).from_wcs(wcs)


# ---- LINE, POINT
c = place()
msp.add_line(c + (-20, -10, 0), c + (25, 15, 3), dxfattribs=layer('LINE-ends'))
c = place()
msp.add_point(c + (3, 4, 12.5), dxfattribs=layer('POINT-location'))

# ---- CIRCLE: plain, mirrored, tilted, at an elevation
for case, n in (('plain', None), ('extrusion-Z', MINUS_Z), ('tilted', TILTED)):
    c = place()
    a = layer('CIRCLE-' + case)
    if n:
        a['extrusion'] = n
        msp.add_circle(ocs_point(n, c), 20, dxfattribs=a)
    else:
        msp.add_circle(c, 20, dxfattribs=a)
c = place()
a = layer('CIRCLE-extrusion-Z-elevation')
a['extrusion'] = MINUS_Z
msp.add_circle(ocs_point(MINUS_Z, c + (0, 0, 7)), 15, dxfattribs=a)

# ---- ARC: plain, through 0, mirrored, tilted
for case, n, s, e in (('plain', None, 30, 150), ('through-0', None, 300, 60),
                      ('extrusion-Z', MINUS_Z, 20, 110), ('tilted', TILTED, 200, 20),
                      ('leaning', LEANING, 10, 280)):
    c = place()
    a = layer('ARC-' + case)
    if n:
        a['extrusion'] = n
        msp.add_arc(ocs_point(n, c), 25, s, e, dxfattribs=a)
    else:
        msp.add_arc(c, 25, s, e, dxfattribs=a)

# ---- ELLIPSE: whole, arc, through 0, mirrored, rotated
for case, n, major, ratio, s, e in (
        ('whole', None, (40, 0, 0), 0.5, 0, 2 * math.pi),
        ('arc', None, (30, 20, 0), 0.4, 0.5, 2.5),
        ('through-0', None, (40, 0, 0), 0.5, 5.5, 0.8),
        ('extrusion-Z', MINUS_Z, (30, -10, 0), 0.6, 1.0, 4.0),
        ('extrusion-Z-through-0', MINUS_Z, (0, 35, 0), 0.3, 5.0, 1.2)):
    c = place()
    a = layer('ELLIPSE-' + case)
    if n:
        a['extrusion'] = n
    msp.add_ellipse(c, major_axis=major, ratio=ratio, start_param=s, end_param=e, dxfattribs=a)

# ---- LWPOLYLINE: bulges both ways, widths, elevation, mirrored, tilted
SHAPE = [(-30, -10, 0, 0, 0.4), (0, -15, 2, 1, -0.7), (20, 5, 0, 0, 0), (10, 25, 0, 0, 1.0), (-20, 20, 0, 0, 0)]
for case, n, closed, elevation in (('bulges', None, False, 0), ('closed', None, True, 0),
                                   ('elevation', None, False, 35.5), ('extrusion-Z', MINUS_Z, False, 0),
                                   ('extrusion-Z-closed', MINUS_Z, True, 12), ('tilted', TILTED, False, 4),
                                   ('leaning', LEANING, True, 0)):
    c = place()
    a = layer('LWPOLYLINE-' + case)
    if n:
        a['extrusion'] = n
        o = ocs_point(n, c)
        a['elevation'] = o.z + elevation
    else:
        o = c
        a['elevation'] = elevation
    pts = [(o.x + x, o.y + y, sw, ew, b) for x, y, sw, ew, b in SHAPE]
    msp.add_lwpolyline(pts, format='xyseb', close=closed, dxfattribs=a)

# ---- POLYLINE: 2D with elevation and bulges, mirrored, tilted; 3D
for case, n, closed, elevation in (('2d-elevation', None, False, 42.0), ('2d-extrusion-Z', MINUS_Z, True, 3.0),
                                   ('2d-tilted', TILTED, False, 0)):
    c = place()
    a = layer('POLYLINE-' + case)
    o = ocs_point(n, c) if n else c
    if n:
        a['extrusion'] = n
    p = msp.add_polyline2d([], dxfattribs=a)
    p.dxf.elevation = (0, 0, (o.z if n else 0) + elevation)
    for x, y, sw, ew, b in SHAPE:
        p.append_vertex((o.x + x, o.y + y), dxfattribs={'bulge': b, 'start_width': sw, 'end_width': ew})
    if closed:
        p.close(True)
c = place()
msp.add_polyline3d([c + (-20, 0, 1), c + (0, 20, 5), c + (25, -5, 9)], dxfattribs=layer('POLYLINE-3d'))

# ---- TEXT: every alignment with a spare alignment point, mirrored, tilted
ALIGNMENTS = [(h, v) for v in (0, 1, 2, 3) for h in (0, 1, 2)] + [(3, 0), (4, 0), (5, 0)]
c = place()
doc.layers.add('TEXT-left-spare-point')
t = msp.add_text('Left', dxfattribs={'layer': 'TEXT-left-spare-point', 'height': 2.5, 'rotation': 15})
t.dxf.insert = c
t.dxf.align_point = (0, 0, 0)
for h, v in ALIGNMENTS:
    if (h, v) == (0, 0):
        continue
    c = place()
    name = 'TEXT-align-%d-%d' % (h, v)
    t = msp.add_text(name, dxfattribs=dict(layer(name), height=2, halign=h, valign=v))
    # The insertion point 10/20 apart from the alignment point 11/21: the
    # reader must take the one the alignment names.
    t.dxf.insert = c + (-40, -30, 0)
    t.dxf.align_point = c + ((10, 0, 0) if h in (3, 5) else (0, 0, 0))
    if h in (3, 5):
        t.dxf.insert = c + (-10, 0, 0)
for case, n, h in (('extrusion-Z', MINUS_Z, 0), ('extrusion-Z-centre', MINUS_Z, 1), ('tilted', TILTED, 2)):
    c = place()
    name = 'TEXT-' + case
    t = msp.add_text(case, dxfattribs=dict(layer(name), height=3, halign=h, extrusion=n, rotation=30))
    o = ocs_point(n, c)
    t.dxf.insert = o + (-5, -5, 0) if h else o
    t.dxf.align_point = o if h else Vec3(0, 0, 0)
c = place()
msp.add_mtext('MText', dxfattribs=layer('MTEXT-insert')).set_location(c)

# ---- SOLID, TRACE: kinds the drawing has no item for
c = place()
msp.add_solid([c + (-10, -10), c + (10, -10), c + (-10, 10), c + (10, 10)], dxfattribs=layer('SOLID-corners'))
c = place()
msp.add_trace([c + (-10, -2), c + (10, -2), c + (-10, 2), c + (10, 2)], dxfattribs=layer('TRACE-corners'))

# ---- blocks: base points other than 0,0, three deep, each with its own
# rotation and scale; every item on layer 0, so that it takes its
# insertion's layer.
ITEM = {'layer': '0'}


def fill(block):
    block.add_line((0, 0), (8, 3), dxfattribs=ITEM)
    block.add_circle((4, -2), 1.5, dxfattribs=ITEM)
    block.add_arc((-3, 2), 2, 300, 80, dxfattribs=ITEM)
    block.add_lwpolyline([(0, 4, 0.5), (5, 6, -0.3), (9, 4, 0)], format='xyb', dxfattribs=ITEM)
    block.add_ellipse((6, 6), major_axis=(3, 1, 0), ratio=0.5, start_param=5, end_param=1, dxfattribs=ITEM)
    t = block.add_text('B', dxfattribs={'layer': '0', 'height': 1, 'halign': 2})
    t.dxf.insert = (30, 30, 0)
    t.dxf.align_point = (2, -4, 0)
    block.add_point((-2, -5), dxfattribs=ITEM)


inner = doc.blocks.new('INNER', base_point=(2, 3))
fill(inner)
middle = doc.blocks.new('MIDDLE', base_point=(10, 5))
middle.add_line((10, 5), (20, 5), dxfattribs=ITEM)
middle.add_blockref('INNER', (12, 8), dxfattribs={'layer': '0', 'rotation': 90, 'xscale': 1.5, 'yscale': 1.5})
outer = doc.blocks.new('OUTER', base_point=(-7, 4))
outer.add_circle((-7, 4), 3, dxfattribs=ITEM)
outer.add_blockref('MIDDLE', (0, 10), dxfattribs={'layer': '0', 'rotation': -30, 'xscale': -1, 'yscale': 1})
mark = doc.blocks.new('MARK', base_point=(0, 0))
fill(mark)
based = doc.blocks.new('BASED', base_point=(15, -8))
fill(based)

for case, name, attrs in (
        ('plain', 'MARK', {}),
        ('base-point', 'BASED', {}),
        ('rotated', 'BASED', {'rotation': 35}),
        ('scale-uneven', 'BASED', {'xscale': 2, 'yscale': 0.5, 'rotation': 20}),
        ('scale-negative', 'BASED', {'xscale': -1.5, 'yscale': 1.5}),
        ('scale-both-negative', 'BASED', {'xscale': -1, 'yscale': -2, 'rotation': 10}),
        ('nested-3', 'OUTER', {'rotation': 15}),
        ('nested-3-uneven', 'OUTER', {'xscale': 1, 'yscale': 2}),
        ('extrusion-Z', 'BASED', {'extrusion': MINUS_Z, 'rotation': 25}),
        ('extrusion-Z-nested', 'OUTER', {'extrusion': MINUS_Z}),
        ('tilted', 'BASED', {'extrusion': TILTED})):
    c = place()
    a = layer('INSERT-' + case)
    a.update(attrs)
    n = attrs.get('extrusion')
    msp.add_blockref(name, ocs_point(n, c) if n else c, dxfattribs=a)

for case, name, attrs in (
        ('rows-columns', 'BASED', {}),
        ('rows-columns-rotated', 'MARK', {'rotation': 30, 'xscale': 0.5, 'yscale': 0.5}),
        ('rows-columns-extrusion-Z', 'MARK', {'extrusion': MINUS_Z})):
    c = place()
    a = layer('MINSERT-' + case)
    a.update(attrs)
    n = attrs.get('extrusion')
    r = msp.add_blockref(name, ocs_point(n, c) if n else c, dxfattribs=a)
    r.grid(size=(2, 3), spacing=(20, 25))

doc.saveas(sys.argv[1] if len(sys.argv) > 1 else __file__[:-3] + '.dxf')
