/*
 * Draws a picture of one station's cross-section into a pixel rectangle. The section is found by
 * the station's index in its road, its extents are gathered from its curves and, while it is not
 * computed, from the profile's pavement, and one scale and centre are then fitted or taken from
 * the panel. Every return of false comes before the graphics state is pushed, so false means
 * nothing was drawn and the push and pop stay balanced. It runs while the project redraws, so it
 * avoids calls that would ask for another redraw or create a curve.
 */
#include "sections/works/station_preview.h"

#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/gamma_colors.h"
#include "graphics/screen_drawing.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/sec_set.h"
#include "sections/works/existing_road.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

constexpr uint32_t AxisPattern = 0xFFFF0180u;
constexpr uint32_t DashedPattern = 0xFF00FF00u;
constexpr uint32_t SolidPattern = 0xFFFFFFFFu;
constexpr int32_t GroundCode = 1;

// The section of the road set's ordinary section set at the station.
TDiatomh* SectionOf(TDiaPlace& Station)
{
    // The station is looked up by address in its road's list; one that is not in the list has no
    // index and so no section.
    TRoad* road = Station.Road();
    TProject* project = Station.Project();
    if (!road || !project)
        return nullptr;
    int32_t index = -1;
    for (size_t k = 0; k < road->DiaPlaceList.size(); ++k)
        if (road->DiaPlaceList[k].get() == &Station)
            index = static_cast<int32_t>(k);
    if (index < 0)
        return nullptr;
    int32_t target = index;
    if (project->XSectionExist(road->RoadSetID, index, 0, 2, target) != 0)
        return nullptr;
    // The cast gives null both when there is no section set and when it is of another type, so one
    // test covers both.
    auto* set = dynamic_cast<TSec*>(project->SecByRoadSetId(road->RoadSetID, false));
    return set ? set->GetCSectionByIndex(target) : nullptr;
}

}  // namespace

bool HintCustomDraw2D(TDiaPlace& Station, const TStationPreviewRect& Rect, TStationPreviewFrame* Panel)
{
    TDiatomh* section = SectionOf(Station);
    if (!section || section->Curves.Count() == 0)
        return false;
    // Inverted limits let the first value set both ends. A direction that receives no value stays
    // infinite, which the finiteness test before the scaling catches.
    constexpr double inf = std::numeric_limits<double>::infinity();
    double xMin = inf, xMax = -inf, yMin = inf, yMax = -inf;
    const auto widenX = [&](double x) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
    };
    const auto widenY = [&](double y) {
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    };

    // A section not computed yet shows the pavement the profile gives it.
    double h = Undefined, hL = Undefined, hR = Undefined;
    // Any missing link in this chain, from owner to road set to diagrams, leaves h Undefined, and
    // the pavement is then neither measured nor drawn.
    auto* set = dynamic_cast<TSec*>(section->Owner);
    const TRoadSet* roadSet = set ? set->GetRoadSet() : nullptr;
    const IRoadSetDiagramsRead* diagrams = roadSet ? DiagramsReadOf(*roadSet) : nullptr;
    if (!section->CalcOk && diagrams && diagrams->HasDiagram(0)) {
        h = diagrams->ValueAt(0, section->GetKmPos());
        // Folded into Undefined so that the later steps need only one test.
        if (!std::isfinite(h))
            h = Undefined;
        // Half as much again as the pavement on each side: widths of 4 and 5 give x from -6 to
        // 7.5. This holds even when the profile has no height here.
        widenX(-1.5 * Station.OdoPlatosLeft);
        widenX(1.5 * Station.OdoPlatosRight);
        if (h != Undefined) {
            widenY(h);
            // The crossfall is in percent and signed: h = 100, a width of 4 and -2.5 give an edge
            // height of 99.9.
            hL = h + Station.OdoPlatosLeft * Station.OdoEpiklLeft / 100;
            hR = h + Station.OdoPlatosRight * Station.OdoEpiklRight / 100;
        }
    }

    std::vector<TCurve*> curves;
    int counted = 0;
    for (TCurve* c : section->Curves)
        if (c && c->eCode() >= 0 && c->Count() > 0) {
            curves.push_back(c);
            ++counted;
        }
    for (TCurve* c : curves) {
        // With other curves present the ground is left out of the fit, so a long ground line does
        // not shrink the works. It is still drawn below and may run past the rectangle.
        if (c->eCode() == GroundCode && counted > 1)
            continue;
        // From the points themselves: the curve's own limits would tell the
        // project to redraw, and the picture is drawn while it redraws.
        const bool alongX = !(counted == 1 && h != Undefined);
        for (int32_t i = 0; i < c->Count(); ++i) {
            const double x = c->GetX(i), y = c->GetY(i);
            if (!std::isfinite(x) || !std::isfinite(y) || x == Undefined || y == Undefined)
                continue;
            widenY(y);
            if (alongX)
                widenX(x);
        }
    }
    if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax))
        return false;

    const double width = std::fabs(Rect.Right - Rect.Left), height = std::fabs(Rect.Bottom - Rect.Top);
    // A section of one point, or one level line, has no range to fill: the
    // other direction alone sets the scale.
    const auto fit = [](double pixels, double range) {
        // Leaves 15 pixels free in total: 215 pixels for a range of 20 give a scale of 10.
        return range > 0 ? std::fabs((pixels - 15) / range) : inf;
    };
    // The smaller scale serves both directions, so the section fits without distortion. If neither
    // has a range, s stays infinite and the test below gives up.
    double s = std::min(fit(height, yMax - yMin), fit(width, xMax - xMin));
    double cx = (xMin + xMax) / 2, cy = (yMin + yMax) / 2;
    // An unlocked panel stores each usable view, so that once locked it repeats the last one
    // whatever the section's size. Unusable scales are not stored.
    if (Panel) {
        if (Panel->LockScale) {
            cx = Panel->LockX;
            cy = Panel->LockY;
            s = Panel->LockS;
        } else if (std::isfinite(s) && s > 0) {
            Panel->LockX = cx;
            Panel->LockY = cy;
            Panel->LockS = s;
        }
    }
    // Locked values pass through the same test, since they come from the caller's panel and not
    // from the fit above.
    if (!std::isfinite(s) || !(s > 0) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;

    // Drawn in pixels, rows running downwards on the view and on a panel's
    // surface alike: the section's point (x, y) lands at the rectangle's
    // middle plus the scaled offset from the centre, y up.
    const double px = (Rect.Left + Rect.Right) / 2, py = (Rect.Top + Rect.Bottom) / 2;
    // The sign turns heights into rows: with s = 10 and the middle at row 50, a point 2 above the
    // centre lands at row 30.
    const double sy = -s;
    const auto vertex = [&](double x, double y) { polyra::vcVertex2(px + s * (x - cx), py + sy * (y - cy)); };
    // Saves the matrix, colour and line settings changed below. A return added before the matching
    // pop would leave them changed for later drawing.
    polyra::vcPushState(polyra::vcsmMatrix | polyra::vcsmColor | polyra::vcsmLine);
    polyra::vcSetTransformation(false);

    polyra::vcSetColor4f(1, 1, 1, 1);
    polyra::vcSetLinePatternIndex(AxisPattern);
    // The axis at x = 0 runs from 2 below the lowest height to 0.5 above the highest. These
    // extensions are not part of the fit, so its ends may pass the free margin.
    polyra::vcBegin(polyra::vcpmLines);
    vertex(0, yMin - 2);
    vertex(0, yMax + 0.5);
    polyra::vcEnd();
    polyra::vcSetLinePatternIndex(SolidPattern);
    for (TCurve* c : curves) {
        SetColorRGB(static_cast<uint32_t>(c->Catalogue().Ergasia(c->eCode()).Color), 1);
        polyra::vcBegin(polyra::vcpmLineStrip);
        for (int32_t i = 0; i < c->Count(); ++i)
            vertex(c->GetX(i), c->GetY(i));
        polyra::vcEnd();
    }
    // Drawn after the curves so that it lies over them: left edge, axis, right edge. hL and hR are
    // set whenever h is.
    if (h != Undefined) {
        polyra::vcSetColor4f(1, 0, 0, 1);
        polyra::vcSetLinePatternIndex(DashedPattern);
        polyra::vcBegin(polyra::vcpmLineStrip);
        vertex(-Station.OdoPlatosLeft, hL);
        vertex(0, h);
        vertex(Station.OdoPlatosRight, hR);
        polyra::vcEnd();
        polyra::vcSetLinePatternIndex(SolidPattern);
    }
    // The dimension points lie on the design outline; a section without
    // one gets none (asking for it would make it).
    int32_t at = -1;
    if (section->CurveByEKS(0, at, -2, 0, 0)) {
        FillDimPoints(*section, section->DimPoints);
        // Kinds 1 to 7 sit at indices 0 to 6, and sides 0 and 1 are passed on as 1 and 2. The flag
        // position repeats the vertex formula, so a change to one must be made in both.
        for (int32_t kind = 1; kind <= 7; ++kind) {
            const auto& pair = section->DimPoints[static_cast<size_t>(kind - 1)];
            for (int side = 0; side < 2; ++side)
                if (pair[static_cast<size_t>(side)].valid)
                    DrawKindFlag(px + s * (pair[static_cast<size_t>(side)].X - cx),
                                 py + sy * (pair[static_cast<size_t>(side)].Y - cy), kind, side + 1);
        }
    }
    polyra::vcPopState();
    return true;
}

}  // namespace vialtro
