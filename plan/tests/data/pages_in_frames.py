# The plan's pages in a DXF file as a CAD user's program reads them (ezdxf):
# the page frames (closed four-vertex polylines on the layer given), and for
# every other line, polyline, face, point, text and insert whether it lies in
# a frame (a line, polyline or face by every vertex, the others by their
# place). Prints "key value" lines, and "page <polylines of 3+ vertices>
# <faces>" for each frame.  Usage: pages_in_frames.py FILE.dxf FRAME_LAYER
import sys
import ezdxf

doc = ezdxf.readfile(sys.argv[1])
frames, shapes, places, faces = [], [], [], []
for e in doc.modelspace():
    t = e.dxftype()
    if t == 'LWPOLYLINE':
        pts = [(p[0], p[1]) for p in e.get_points('xy')]
        if e.closed and len(pts) == 4 and e.dxf.layer == sys.argv[2]:
            frames.append(pts)
        else:
            shapes.append(pts)
    elif t == 'LINE':
        shapes.append([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
    elif t == '3DFACE':
        faces.append([(v.x, v.y) for v in (e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3)])
    elif t in ('MTEXT', 'TEXT', 'INSERT'):
        places.append((t, e.dxf.insert.x, e.dxf.insert.y))
    elif t == 'POINT':
        places.append((t, e.dxf.location.x, e.dxf.location.y))


def inside(q, p, tol):
    s = []
    for i in range(4):
        a, b = q[i], q[(i + 1) % 4]
        l = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
        s.append(((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) / l)
    return all(c >= -tol for c in s) or all(c <= tol for c in s)


def in_a_frame(pts, tol):
    return any(all(inside(f, p, tol) for p in pts) for f in frames)


print('frames', len(frames))
print('shapes', len(shapes))
print('shapes_outside', sum(1 for s in shapes if not in_a_frame(s, 1e-3)))
print('places', len(places))
# Texts stand at their anchor moved by their displacement: a metre's leeway.
print('places_outside', sum(1 for k, x, y in places if not in_a_frame([(x, y)], 1.0)))
print('faces', len(faces))
print('faces_outside', sum(1 for v in faces if not in_a_frame(v, 1e-3)))
print('inserts', sum(1 for k, x, y in places if k == 'INSERT'))
for f in frames:
    print('page', sum(1 for s in shapes if len(s) > 2 and all(inside(f, p, 1e-3) for p in s)),
          sum(1 for v in faces if all(inside(f, p, 1e-3) for p in v)))
