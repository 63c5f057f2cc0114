#!/usr/bin/env python3
"""Writes landxml_cases.xml: a LandXML 1.2 file as other programs write
them, with every case the import has to meet.

- an alignment stationed from 1000: a straight of 200 m, a clothoid of
  60 m into an arc of R = 300 turning 30 degrees left, a clothoid of 60 m
  out of it and a straight of 200 m (clothoid points from the Fresnel
  series, so the geometry closes to well under a millimetre);
- two grade lines: "Crest" with a circular curve written with a negative
  radius, "Sag" with a parabolic curve (the elevations the import must
  give are worked out in the test);
- a ground line and two cross sections, their values separated by tabs,
  line breaks and runs of blanks;
- a TIN of 5 x 4 points over the road, its values separated the same
  ways, with two breaklines in its source data;
- three CgPoints and a coordinate system, which the import does not read;
- a second alignment over the TIN, with a grade line and no cross
  sections, whose sections come from the plan (straight, arc of R = 300
  turning 20 degrees left, straight).

Run it from this folder: python3 make_landxml_cases.py
"""
import math

R, LS, TURN = 300.0, 60.0, 30.0


def clothoid(length, a):
    """Local (x, y) of a clothoid of parameter a at arc length `length`."""
    x = y = 0.0
    t = length / a
    # x = a * sum (-1)^n t^(4n+1) / ((4n+1) (2n)! 2^(2n)), y likewise.
    for n in range(12):
        x += (-1) ** n * t ** (4 * n + 1) / ((4 * n + 1) * math.factorial(2 * n) * 2 ** (2 * n))
        y += (-1) ** n * t ** (4 * n + 3) / ((4 * n + 3) * math.factorial(2 * n + 1) * 2 ** (2 * n + 1))
    return a * x, a * y


def main():
    a = math.sqrt(R * LS)
    tau = LS / (2 * R)  # the clothoid's turn, radians
    arc_turn = math.radians(TURN) - 2 * tau
    pts = []
    # Straight east from the origin (x east, y north).
    x0, y0, h = 0.0, 0.0, 0.0
    ts = (x0 + 200, y0)
    elems = [("Line", (x0, y0), ts)]
    cx, cy = clothoid(LS, a)
    sc = (ts[0] + cx, ts[1] + cy)
    # The tangent point of the entry clothoid's end tangent with the straight.
    spi1 = (ts[0] + cx - cy / math.tan(tau), ts[1])
    elems.append(("Spiral", ts, spi1, sc, "ccw"))
    h = tau
    centre = (sc[0] - R * math.sin(h), sc[1] + R * math.cos(h))
    h2 = h + arc_turn
    cs = (centre[0] + R * math.sin(h2), centre[1] - R * math.cos(h2))
    elems.append(("Curve", sc, centre, cs, "ccw"))
    # The exit clothoid, run backwards from its far end ST.
    hout = math.radians(TURN)
    ux, uy = math.cos(hout), math.sin(hout)  # the out tangent
    nx, ny = -uy, ux  # its left normal
    # From ST, walking back along the out tangent, the clothoid's local
    # point (cx, cy) lies at ST - cx u + cy n; solve ST from CS.
    st = (cs[0] + cx * ux - cy * nx, cs[1] + cx * uy - cy * ny)
    spi2 = (st[0] - (cx - cy / math.tan(tau)) * ux, st[1] - (cx - cy / math.tan(tau)) * uy)
    elems.append(("Spiral", cs, spi2, st, "ccw"))
    end = (st[0] + 200 * ux, st[1] + 200 * uy)
    elems.append(("Line", st, end))

    def yx(p):  # northing first
        return f"{p[1]:.6f} {p[0]:.6f}"

    out = []
    w = out.append
    w('<?xml version="1.0" encoding="UTF-8"?>')
    w('<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2" date="2026-12-30" time="10:00:00">')
    w(' <Units><Metric areaUnit="squareMeter" linearUnit="meter" volumeUnit="cubicMeter" angularUnit="decimal degrees" directionUnit="decimal degrees"/></Units>')
    w(' <CoordinateSystem name="GGRS87 / Greek Grid" epsgCode="2100"/>')
    w(' <Application name="hand" version="1"/>')
    w(' <CgPoints>')
    for i, (px, py, pz) in enumerate([(10, 20, 101), (300, 60, 103), (600, 180, 104)], 1):
        w(f'  <CgPoint name="CP{i}">{py:.3f} {px:.3f} {pz:.3f}</CgPoint>')
    w(' </CgPoints>')
    # A TIN over the road: 5 columns from x -50 to 750, 4 rows from y -100
    # to 500; its values separated by a tab, two blanks or a line break.
    w(' <Surfaces>')
    w('  <Surface name="Site ground">')
    w('   <SourceData><Breaklines>')
    w('    <Breakline brkType="standard"><PntList3D>-100 0 100 200 350 103</PntList3D></Breakline>')
    w('    <Breakline brkType="standard"><PntList3D>200 400 104 400 550 105</PntList3D></Breakline>')
    w('   </Breaklines></SourceData>')
    w('   <Definition surfType="TIN">')
    w('    <Pnts>')
    seps = ["\t", "  ", "\n\t\t", " \t "]
    k = 0
    ids = {}
    for r in range(4):
        for c in range(5):
            k += 1
            px, py = -50 + 200 * c, -100 + 200 * r
            pz = 100 + 0.004 * px + 0.002 * py
            s1, s2 = seps[k % 4], seps[(k + 1) % 4]
            # The first point as pretty printers write it, on lines of its own.
            lead, tail = ("\n      ", "\n     ") if k == 1 else ("", "")
            w(f'     <P id="{k}">{lead}{py:.3f}{s1}{px:.3f}{s2}{pz:.3f}{tail}</P>')
            ids[(r, c)] = k
    w('    </Pnts>')
    w('    <Faces>')
    f = 0
    for r in range(3):
        for c in range(4):
            a1, b1, c1, d1 = ids[(r, c)], ids[(r, c + 1)], ids[(r + 1, c + 1)], ids[(r + 1, c)]
            for tri in ((a1, b1, c1), (a1, c1, d1)):
                sep = seps[f % 4]
                f += 1
                w(f'     <F>{tri[0]}{sep}{tri[1]}{sep}{tri[2]}</F>')
    w('    </Faces>')
    w('   </Definition>')
    w('  </Surface>')
    w(' </Surfaces>')
    w(' <Alignments>')
    w('  <Alignment name="Axis A" desc="Fixture road" staStart="1000">')
    w('   <CoordGeom>')
    for e in elems:
        if e[0] == "Line":
            w(f'    <Line><Start>{yx(e[1])}</Start><End>{yx(e[2])}</End></Line>')
        elif e[0] == "Spiral":
            rs, re_ = ("INF", f"{R:g}") if e is elems[1] else (f"{R:g}", "INF")
            w(f'    <Spiral length="{LS:g}" radiusStart="{rs}" radiusEnd="{re_}" rot="{e[4]}" spiType="clothoid">'
              f'<Start>{yx(e[1])}</Start><PI>{yx(e[2])}</PI><End>{yx(e[3])}</End></Spiral>')
        else:
            w(f'    <Curve rot="{e[4]}" radius="{R:g}"><Start>{yx(e[1])}</Start><Center>{yx(e[2])}</Center>'
              f'<End>{yx(e[3])}</End></Curve>')
    w('   </CoordGeom>')
    w('   <Profile>')
    w('    <ProfSurf name="Existing ground"><PntList2D>1000\t100.1  1100\n101.2 1200 102.0</PntList2D></ProfSurf>')
    w('    <ProfAlign name="Crest">')
    w('     <PVI>1000\t100</PVI>')
    w('     <CircCurve radius="-2000" length="140">1150  106</CircCurve>')
    w('     <PVI>1300\n101.5</PVI>')
    w('    </ProfAlign>')
    w('    <ProfAlign name="Sag">')
    w('     <PVI>1000 100</PVI>')
    w('     <ParaCurve length="120">1200\t98</ParaCurve>')
    w('     <PVI>1400 104</PVI>')
    w('    </ProfAlign>')
    w('   </Profile>')
    w('   <CrossSects>')
    w('    <CrossSect sta="1050" name="S1"><CrossSectSurf name="Existing"><PntList2D>-10\t100.5  0 100.3\n10 100.1</PntList2D></CrossSectSurf></CrossSect>')
    w('    <CrossSect sta="1100" name="S2"><CrossSectSurf name="Existing"><PntList2D>-10 101.5 0\t101.3 10 101.1</PntList2D></CrossSectSurf></CrossSect>')
    w('   </CrossSects>')
    w('  </Alignment>')
    b0, b1 = (0.0, 250.0), (200.0, 250.0)
    turn = math.radians(20)
    bc = (b1[0], b1[1] + R)
    b2 = (bc[0] + R * math.sin(turn), bc[1] - R * math.cos(turn))
    b3 = (b2[0] + 150 * math.cos(turn), b2[1] + 150 * math.sin(turn))
    w('  <Alignment name="Axis B" staStart="0">')
    w('   <CoordGeom>')
    w(f'    <Line><Start>{yx(b0)}</Start><End>{yx(b1)}</End></Line>')
    w(f'    <Curve rot="ccw" radius="{R:g}"><Start>{yx(b1)}</Start><Center>{yx(bc)}</Center><End>{yx(b2)}</End></Curve>')
    w(f'    <Line><Start>{yx(b2)}</Start><End>{yx(b3)}</End></Line>')
    w('   </CoordGeom>')
    w('   <Profile><ProfAlign name="Grade B"><PVI>0 101.5</PVI><PVI>460 103</PVI></ProfAlign></Profile>')
    w('  </Alignment>')
    w(' </Alignments>')
    w('</LandXML>')
    with open("landxml_cases.xml", "w", newline="\n") as fh:
        fh.write("\n".join(out) + "\n")
    print("end", end, "length", 400 + 2 * LS + R * arc_turn)


if __name__ == "__main__":
    main()
