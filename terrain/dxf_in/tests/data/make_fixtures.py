# Writes the DXF files the reader's tests read, with ezdxf, into the folder
# given as the only argument: R12, R2000 and R2007 drawings of the same
# content (as far as each version holds it).
import os
import sys

import ezdxf
from ezdxf.math import Vec3

out = sys.argv[1]


def common(doc, modern):
    doc.header["$LTSCALE"] = 2.0
    doc.layers.add("Lines", color=1)
    hidden = doc.layers.add("Hidden", color=5)
    hidden.off()
    if "DEFPOINTS" not in doc.layers:
        doc.layers.add("DEFPOINTS", color=3)
    if "xref|wall" not in doc.layers:
        doc.layers.add("xref|wall", color=4)
    for name in ("PTS", "H", "N", "TRI", "BRK"):
        doc.layers.add(name)
    doc.styles.new("GREEKS", dxfattribs={"font": "greeks.shx"})
    doc.styles.new("Romans", dxfattribs={"font": "romans.shx"})
    msp = doc.modelspace()
    msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "Lines"})
    msp.add_line((0, 1), (10, 1), dxfattribs={"layer": "DEFPOINTS"})
    msp.add_line((0, 2), (10, 2), dxfattribs={"layer": "xref|wall"})
    msp.add_line((0, 3), (10, 3), dxfattribs={"layer": "Hidden"})
    msp.add_line((0, 4), (10, 4), dxfattribs={"layer": "NotInTable", "color": 3})
    msp.add_arc((10, 0), 10, 0, 90, dxfattribs={"layer": "Arcs", "extrusion": (0, 0, -1)})
    msp.add_circle((50, 50), 5, dxfattribs={"layer": "Arcs"})
    msp.add_text("Kmvy", dxfattribs={"layer": "Texts", "style": "GREEKS", "insert": (20, 20), "height": 2.5})
    msp.add_text("Plain", dxfattribs={"layer": "Texts", "style": "Romans", "insert": (20, 30), "height": 2.5})
    # Points with their height and name texts, in reference order.
    points = [((100, 100, 0), "125.37", "P1"), ((110, 100, 125.4), "125.37", "P2"),
              ((120, 100, 125.4), "140.2", "P3"), ((130, 100, 125), "125.4", "P4")]
    for (x, y, z), h, n in points:
        msp.add_point((x, y, z), dxfattribs={"layer": "PTS"})
        msp.add_text(h, dxfattribs={"layer": "H", "insert": (x + 1, y)})
        msp.add_text(n, dxfattribs={"layer": "N", "insert": (x, y + 1)})
    # A text too far from any point.
    msp.add_text("99.5", dxfattribs={"layer": "H", "insert": (300, 300)})
    # Two faces sharing an edge, one with its fourth corner on its third.
    msp.add_3dface([(0, 0, 1), (10, 0, 2), (10, 10, 3), (10, 10, 3)], dxfattribs={"layer": "TRI"})
    msp.add_3dface([(0, 0, 1), (10, 10, 3), (0, 10, 4)], dxfattribs={"layer": "TRI"})
    # A true quadrilateral, and a dart whose inner diagonal is 1-3.
    msp.add_3dface([(50, 0, 1), (60, 0, 1), (60, 10, 1), (50, 10, 1)], dxfattribs={"layer": "TRI"})
    msp.add_3dface([(70, 0, 1), (80, 5, 1), (90, 0, 1), (80, 10, 1)], dxfattribs={"layer": "TRI"})
    # A breakline of nearly collinear points.
    pl = msp.add_polyline3d([(0, 50, 1), (10, 50.5, 2), (20, 49.5, 3), (30, 50, 4)], dxfattribs={"layer": "BRK"})
    # A 2D polyline with an elevation.
    p2 = msp.add_polyline2d([(0, 60), (10, 60), (10, 70)], dxfattribs={"layer": "Poly"})
    p2.dxf.elevation = Vec3(0, 0, 12.5)
    # Blocks: base (5, 5) with a line (5, 5)-(6, 5), a point and a text;
    # an outer block inserting it.
    b1 = doc.blocks.new("B1", base_point=(5, 5))
    b1.add_line((5, 5), (6, 5), dxfattribs={"layer": "BlockLines"})
    b1.add_point((5, 5, 7), dxfattribs={"layer": "PTS"})
    outer = doc.blocks.new("OUTER", base_point=(0, 0))
    outer.add_blockref("B1", (10, 0))
    msp.add_blockref("B1", (100, 200), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90, "layer": "BLK"})
    msp.add_blockref("OUTER", (1000, 0), dxfattribs={"layer": "BLK"})
    if modern:
        msp.add_lwpolyline([(0, 80, 0, 0, 0.5), (10, 80), (10, 90)], format="xyseb", close=True,
                           dxfattribs={"layer": "LW"})
        msp.add_ellipse((200, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=3.141592653589793,
                        dxfattribs={"layer": "Ell"})
        msp.add_mtext("{\\fArial|b0|i0;First\\PSecond}", dxfattribs={"layer": "MT", "insert": (0, 100),
                                                                    "char_height": 2.5})
        msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "Δρόμος"})


for version, name, modern in (("R12", "fixture_r12.dxf", False), ("R2000", "fixture_r2000.dxf", True),
                              ("R2007", "fixture_r2007.dxf", True)):
    doc = ezdxf.new(version)
    common(doc, modern)
    doc.saveas(os.path.join(out, name), encoding="cp1253" if version != "R2007" else "utf-8")

# Breaklines with arcs: a semicircle of radius 25 from (0, 0) to (50, 0)
# bulging below the chord at an elevation of 4, and a 2D polyline whose
# quarter arc turns clockwise.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0, 0, 0, 1), (50, 0, 0, 0, 0)], format="xyseb",
                   dxfattribs={"layer": "BRK", "elevation": 4})
msp.add_polyline2d([(100, 0, 0, 0, -0.41421356237309503), (110, 10, 0, 0, 0)], format="xyseb",
                   dxfattribs={"layer": "BRK"})
doc.saveas(os.path.join(out, "bulges.dxf"))

# Contours drawn as 2D polylines at elevations 4 and 6 (ezdxf writes a Z of
# 0 on each of their vertices) and a 3D polyline with its own heights, all
# on the breakline layer.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for z, y in ((4, 0), (6, 20)):
    msp.add_polyline2d([(0, y), (30, y), (60, y + 5)], dxfattribs={"layer": "BRK", "elevation": (0, 0, z)})
msp.add_polyline3d([(0, 40, 7), (30, 40, 8), (60, 45, 9)], dxfattribs={"layer": "BRK"})
doc.saveas(os.path.join(out, "polyline_heights.dxf"))

# MINSERT grids nested three deep, 100 x 100 copies of 100 x 100 of 100 x
# 100: 10^12 copies of a line.
doc = ezdxf.new("R12")
msp = doc.modelspace()
doc.blocks.new("A").add_line((0, 0), (1, 1))
doc.blocks.new("B").add_blockref("A", (0, 0)).grid(size=(100, 100), spacing=(1, 1))
doc.blocks.new("C").add_blockref("B", (0, 0)).grid(size=(100, 100), spacing=(100, 100))
msp.add_blockref("C", (0, 0)).grid(size=(100, 100), spacing=(10000, 10000))
doc.saveas(os.path.join(out, "minsert_nested_grids.dxf"))
