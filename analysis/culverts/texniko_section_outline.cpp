/*
 * Reduces a calculated culvert to flat points that can be drawn or measured without its plan
 * geometry. Plan distance from the centre becomes X and the stored level becomes Y; slabs, lines
 * and coping marks are then vertical shifts of the four ends BL, BR, TL and TR. These four must be
 * set first, since everything but the ground and embankment runs is derived from them.
 */
#include "analysis/culverts/texniko_section_outline.h"

#include "analysis/culverts/texniko_record.h"
#include "engine/vectors.h"

#include <cmath>

namespace vialtro {

namespace {

vcTVector2 Up(const vcTVector2& p, double dy) { return polyra::vcVector2(p.X, p.Y + dy); }

// The distance carries no sign, so SectionOutline negates it for the left ends.
double From(const vcTVector3& p, const vcTVector2& c) { return std::hypot(p.X - c.X, p.Y - c.Y); }

}  // namespace

TTexnikoSectionOutline SectionOutline(const TOrzTexnikoData& d)
{
    const TOrzTexnikoState& s = d.fState;
    TTexnikoSectionOutline o;
    o.BL = polyra::vcVector2(-From(s.fBottomL, s.fCenter), s.fBottomL.Z);
    o.BR = polyra::vcVector2(From(s.fBottomR, s.fCenter), s.fBottomR.Z);
    if (s.fCalcLevel == 3) {
        o.TL = polyra::vcVector2(-From(s.fTopL, s.fCenter), s.fTopL.Z);
        o.TR = polyra::vcVector2(From(s.fTopR, s.fCenter), s.fTopR.Z);
    } else {
        const double H = d.fTexType == 0 ? d.fHeight : d.fDiameter;
        // With height 2, slab 0.3, coping 0.5 and margin 0.1 the top ends stand 2.7 above the
        // invert ends.
        const double t = H + d.fPlakaH + d.fKoronidaH - d.fKoronidaPer;
        o.TL = Up(o.BL, t);
        o.TR = Up(o.BR, t);
    }
    const double p = d.fPlakaH;
    o.BottomSlab[0] = o.BL, o.BottomSlab[1] = o.BR, o.BottomSlab[2] = Up(o.BR, -p), o.BottomSlab[3] = Up(o.BL, -p);
    // With the same numbers a is -0.7 and b is -0.4, so the top slab lies 2.0 to 2.3 above the
    // invert and its underside leaves exactly the height of 2 free.
    const double a = d.fKoronidaPer - d.fKoronidaH - d.fPlakaH, b = d.fKoronidaPer - d.fKoronidaH;
    o.TopSlab[0] = Up(o.TL, a), o.TopSlab[1] = Up(o.TR, a), o.TopSlab[2] = Up(o.TR, b), o.TopSlab[3] = Up(o.TL, b);
    o.H0Line[0] = Up(o.BL, d.fH0), o.H0Line[1] = Up(o.BR, d.fH0);
    o.TopLine[0] = o.TL, o.TopLine[1] = o.TR;
    o.LeftCoping = s.fLeftSideType == 0;
    o.RightCoping = s.fRightSideType == 0;
    o.LeftCopingMark[0] = Up(o.TL, b), o.LeftCopingMark[1] = Up(o.TL, d.fKoronidaPer);
    o.RightCopingMark[0] = Up(o.TR, b), o.RightCopingMark[1] = Up(o.TR, d.fKoronidaPer);
    for (const TTexnikoCurveNode& n : d.fGround) {
        o.Ground.push_back(polyra::vcVector2(n.X, n.Y));
        o.Terrain.push_back(polyra::vcVector2(n.X, n.Y + d.fFytika));
    }
    const size_t n = d.fPranes.size();
    const auto at = [&](size_t i) { return polyra::vcVector2(d.fPranes[i].X, d.fPranes[i].Y); };
    // Two nodes give the same segment as first and last and an empty middle run; three nodes give
    // a middle of one point.
    if (n >= 2) {
        o.PranesFirst = {at(0), at(1)};
        o.PranesLast = {at(n - 2), at(n - 1)};
        for (size_t i = 1; i + 1 < n; ++i)
            o.PranesMiddle.push_back(at(i));
    }
    return o;
}

}  // namespace vialtro
