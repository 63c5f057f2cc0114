// The cross-section stations of a road drawn by the road: section lines
// across it, the sampling zones, the station points and their names.
#include "road/road.h"

#include "document/prefs.h"
#include "document/project.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"
#include "graphics/layer_view_vars.h"
#include "graphics/screen_drawing.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "engine/immediate_3d.h"
#include "road/road_services.h"

#include <array>
#include <cmath>

namespace vialtro {

namespace {

// A road whose Owner is missing or is no THoriz gives null, and the callers then do without a main
// road.
const THoriz* PlanOf(const TRoad& road) { return dynamic_cast<const THoriz*>(road.Owner); }

// Sets the current colour only, so whatever is drawn next takes it: green for a Dependence of 0,
// yellow for 1 and magenta for other values.
void StationColour(const TDiaPlace& d, float Opacity)
{
    switch (d.Dependence) {
    case 0: polyra::vcSetColor4f(0, 1, 0, Opacity); break;
    case 1: polyra::vcSetColor4f(1, 1, 0, Opacity); break;
    default: polyra::vcSetColor4f(1, 0, 0.8f, Opacity); break;
    }
}

void PlanSegment(double x1, double y1, double x2, double y2)
{
    polyra::vcBegin(polyra::vcpmLines);
    polyra::vcVertex2(x1, y1);
    polyra::vcVertex2(x2, y2);
    polyra::vcEnd();
}

// The squared distance is enough here, since it is only compared with another squared distance.
double Dist2(double x1, double y1, double x2, double y2) { return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2); }

// Null when no settings service is installed or it has nothing for the road. DrawDiaPlaces then
// picks its own defaults.
const TRoadLayerViewVars* ViewVarsOf(const TRoad& road)
{
    const auto& settings = RoadServices().RoadViewSettings;
    return settings ? settings(road) : nullptr;
}

// Whether the station is the one the view edits while it previews an
// insertion at or beyond the state.
bool SkippedInPreview(const TRoad& road, const TGrx* grx, int i, int State)
{
    // State is the threshold for what is being drawn. At PreState 1 the line and point (State 1)
    // are left out while the name (State 2) still shows; from PreState 2 on the name goes too.
    return grx && grx->PreviewMode && grx->CurrentItem() == &road && grx->CurrentData.Item == i &&
           grx->CurrentData.PreState >= State;
}

}  // namespace

// Draws one station's section line in the colour the caller has set; Opacity is used only for the
// white link to the main road, which sets its own colour. A null View means the plan, otherwise
// the line is drawn in 3D.
void TRoad::DrawDiaPlaceLine(int i, double Opacity, const T3dStationView* View)
{
    const TDiaPlace* d = iDiaPlace(i);
    if (!d)
        return;
    // In 3D both ends sit on the design surface.
    const auto Segment = [this, View](double x1, double y1, double x2, double y2) {
        if (!View) {
            PlanSegment(x1, y1, x2, y2);
            return;
        }
        if (!View->TransformVector)
            return;
        const auto& zAt = RoadServices().ZAtPoint;
        // A missing height service counts as an undefined height, and one undefined end drops the
        // whole segment.
        const double z1 = zAt ? zAt(*this, x1, y1) : Undefined, z2 = zAt ? zAt(*this, x2, y2) : Undefined;
        if (z1 == Undefined || z2 == Undefined)
            return;
        polyra::vcLine3v(View->TransformVector(x1, y1, z1), View->TransformVector(x2, y2, z2));
    };
    const TGrx* grx = GetGrx();
    // The azimuth points to the left side of the section. With an azimuth of 90 degrees, a station
    // at (0, 0), wL = 10 and wR = 5, the ends become (0, 10) and (0, -5).
    const double c = d->Azimuth(0, 0) * M_PI / 180;
    double wL = Options.DiaZoneWidthLeft, wR = Options.DiaZoneWidthRight;
    // The picked station is drawn over the full zone widths of the options, even where the same
    // station unpicked would be cut to its own OdoUser widths.
    const bool picked = grx && GetSelected() && grx->CurrentData.SelMode == 1 && grx->CurrentData.Item == i;
    const bool closed = IsRoadClosed();
    const THoriz* plan = PlanOf(*this);
    if (!picked && closed) {
        wL = d->OdoUserLeft;
        wR = d->OdoUserRight;
    }
    const TRoad* main = nullptr;
    bool mainOneWay = false;
    if (d->Code == 11 || d->Code == 12) {
        if (!picked && ((plan && GetIntersectionOfHelper()) || closed)) {
            // A negative width would put the end on the opposite side of the station, so it is
            // held at zero, which leaves the end on the station itself.
            wL = std::max(d->OdoUserLeft, 0.0);
            wR = std::max(d->OdoUserRight, 0.0);
        }
    }
    if (plan && d->MainRoadId >= 0)
        main = plan->RoadByRoadSetID(d->MainRoadId);
    // Dependence 3 is drawn as a full line only beside a one-way main road; otherwise it takes the
    // one-sided branch further down, as Dependence 2 does.
    if (d->Dependence == 3)
        mainOneWay = main && main->Options.UniDirectional;
    double Lx = d->X + wL * std::cos(c), Ly = d->Y + wL * std::sin(c);
    double Rx = d->X - wR * std::cos(c), Ry = d->Y - wR * std::sin(c);
    const TDiaPlace* mainStation = main && plan ? plan->MainDiaplace(*main, *d) : nullptr;
    if ((d->Dependence != 2 && d->Dependence != 3) || mainOneWay) {
        // Moves whichever end lies nearer to the given point onto it, so the line stops there and
        // its far end stays. At equal distances the right end moves.
        const auto replaceNearer = [&](double px, double py) {
            if (Dist2(Lx, Ly, px, py) < Dist2(Rx, Ry, px, py)) {
                Lx = px;
                Ly = py;
            } else {
                Rx = px;
                Ry = py;
            }
        };
        if (d->Code == 12) {
            // While picked, an intermediate point within 0.1 of the station is ignored; snapping
            // to it would cut the line off almost at the station.
            if (std::hypot(d->X - d->IntermedX, d->Y - d->IntermedY) > 0.1 || !picked)
                replaceNearer(d->IntermedX, d->IntermedY);
        } else if (d->Dependence == 1 && mainStation) {
            replaceNearer(mainStation->X, mainStation->Y);
        }
        Segment(Lx, Ly, Rx, Ry);
        return;
    }
    if (!main || !mainStation)
        return;
    // The one-sided line goes to the side given by the sign of DistFromMain, negative being left.
    // When that is practically zero the larger OdoPlatos decides, and when those match too, the
    // OdoEpikl pair does.
    bool left;
    if (std::fabs(d->DistFromMain) < 0.00001) {
        if (std::fabs(d->OdoPlatosLeft - d->OdoPlatosRight) < 0.00001)
            left = d->OdoEpiklRight > d->OdoEpiklLeft;
        else
            left = d->OdoPlatosLeft > d->OdoPlatosRight;
    } else {
        left = d->DistFromMain < 0;
    }
    if (left)
        Segment(d->IntermedX, d->IntermedY, Lx, Ly);
    else
        Segment(d->IntermedX, d->IntermedY, Rx, Ry);
    // The link to the main road's section line, where that one is shown.
    if (View)
        return;
    const auto& settings = RoadServices().RoadViewSettings;
    const TRoadLayerViewVars* mv = settings ? settings(*main) : nullptr;
    if (!mv || !mv->Visible || !mv->SecVisible || !mv->SecLinesVisible)
        return;
    const double mc = (mainStation->DiaAngle() - mainStation->Angle) * M_PI / 180;
    // A reversed station sees the main road's sides swapped: left here with ReversedKPos set
    // starts the link from the main section's right end.
    const bool fromLeft = left != d->ReversedKPos;
    const double mx = fromLeft ? mainStation->X + wL * std::cos(mc) : mainStation->X - wR * std::cos(mc);
    const double my = fromLeft ? mainStation->Y + wL * std::sin(mc) : mainStation->Y - wR * std::sin(mc);
    polyra::vcSetColor4f(1, 1, 1, static_cast<float>(Opacity));
    static constexpr std::array<double, 2> dash{2, 2};
    polyra::vcSetLinePattern(polyra::vcTLinePattern(std::span<const double>(dash)));
    polyra::vcSetLinePatternOffset(0);
    polyra::vcSetLinePatternScale(0.2);
    Segment(mx, my, d->IntermedX, d->IntermedY);
    // The caller goes on drawing within the same pushed state, so the solid pattern and scale 1
    // are put back. The white colour is not, which is why callers set their colour again after
    // this call.
    polyra::vcSetLinePattern(polyra::vcTLinePattern(0xFFFFFFFFu));
    polyra::vcSetLinePatternScale(1);
}

// Gives the stretch of a station's zone, cut at the midpoint to a neighbour whose zone would
// overlap. The list must be in order of KiloPos. With a length of 20 and stations at 100, 112 and
// 150, the middle zone runs from 106 (not 102) to 122. A bad index leaves both ends Undefined.
void TRoad::DiaZoneSpan(int i, double& s1, double& s2) const
{
    const int n = static_cast<int>(DiaPlaceList.size());
    s1 = s2 = Undefined;
    if (i < 0 || i >= n)
        return;
    const double half = Options.DiaZoneLength / 2;
    const double at = DiaPlaceList[static_cast<size_t>(i)]->KiloPos;
    s1 = at - half;
    s2 = at + half;
    if (i > 0) {
        const double prev = DiaPlaceList[static_cast<size_t>(i - 1)]->KiloPos;
        if (s1 < prev + half)
            s1 = (prev + at) / 2;
    }
    if (i + 1 < n) {
        const double next = DiaPlaceList[static_cast<size_t>(i + 1)]->KiloPos;
        if (s2 > next - half)
            s2 = (at + next) / 2;
    }
}

void TRoad::DrawDiaPlaces()
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0)
        return;
    const TRoadLayerViewVars* vars = ViewVarsOf(*this);
    // Without view settings the points and names are shown but the section lines are not.
    const bool secVisible = !vars || vars->SecVisible;
    const bool linesVisible = vars && vars->SecLinesVisible;
    const bool namesVisible = !vars || vars->SecNamesVisible;
    const TProject* project = Project();
    // The zones do not depend on the section switch: they are drawn even with SecVisible off,
    // unless the project's preferences use triangles.
    const bool zones = !(project && project->Prefs && project->Prefs->UseTriangles);
    if (!secVisible && !zones)
        return;
    const TGrx* grx = GetGrx();
    const double scale = ViewPixelsPerMetre();
    const bool demo = grx && grx->Demonstration;
    const bool selected = GetSelected();
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetPointSize(scale > 1 && !demo ? 4 : 2);
    const float lineOpacity = selected && scale >= 0.5 ? 0.7f : 0.2f;
    const float nameOpacity = selected ? 0.7f : 0.3f;
    const double half = Options.DiaZoneLength / 2;
    const double wL = Options.DiaZoneWidthLeft, wR = Options.DiaZoneWidthRight;
    for (int i = 0; i < n; ++i) {
        if (SkippedInPreview(*this, grx, i, 1))
            continue;
        const TDiaPlace& d = *DiaPlaceList[static_cast<size_t>(i)];
        // A station without an angle has no direction to lay a line or zone along, but it still
        // gets its point and name.
        if (d.DiaAngle() != Undefined) {
            const double D = d.Azimuth(0, 0) * M_PI / 180;
            if (linesVisible) {
                StationColour(d, lineOpacity);
                DrawDiaPlaceLine(i, lineOpacity);
            }
            if (zones) {
                double s1 = 0, s2 = 0;
                DiaZoneSpan(i, s1, s2);
                // A quarter turn back from the left-pointing azimuth is the direction along the
                // road.
                const double along = D - M_PI / 2;
                const auto axisAt = [&](double s, double shift, double& x, double& y) {
                    int koryfi = -1, element = -1;
                    ItemsofAxis(s, x, y, koryfi, element, 0);
                    // Where the axis gives no vertex for the station, the zone's end is placed
                    // straight ahead of or behind the section by half the zone length.
                    if (koryfi < 0) {
                        x = d.X + shift * std::cos(along);
                        y = d.Y + shift * std::sin(along);
                    }
                };
                double ax = 0, ay = 0, bx = 0, by = 0;
                axisAt(s1, -half, ax, ay);
                axisAt(s2, half, bx, by);
                const double cx = std::cos(D), cy = std::sin(D);
                // The corners go round the zone (left and right at its start, right and left at
                // its end), so the outline does not cross itself.
                const std::array<TRealPoint, 4> corners{{{ax + wL * cx, ay + wL * cy},
                                                         {ax - wR * cx, ay - wR * cy},
                                                         {bx - wR * cx, by - wR * cy},
                                                         {bx + wL * cx, by + wL * cy}}};
                polyra::vcSetColor4f(1, 1, 0, 0.01f);
                polyra::vcBegin(polyra::vcpmPolygonFilled);
                for (const TRealPoint& p : corners)
                    polyra::vcVertex2(p.xi, p.yi);
                polyra::vcEnd();
                polyra::vcSetColor4f(1, 1, 0, 0.5f);
                polyra::vcBegin(polyra::vcpmPolygonOutline);
                for (const TRealPoint& p : corners)
                    polyra::vcVertex2(p.xi, p.yi);
                polyra::vcEnd();
            }
        }
        if (secVisible) {
            // Set again because the section line may have left white behind, and the zone yellow.
            StationColour(d, 0.7f);
            polyra::vcBegin(polyra::vcpmPoints);
            polyra::vcVertex2(d.X, d.Y);
            polyra::vcEnd();
        }
    }
    if (secVisible && scale > 0.5 && namesVisible) {
        polyra::vcSetColor4f(0, 0.8f, 0, nameOpacity);
        // The names come in a pass of their own, so that no later station's zone or line is
        // painted over them.
        for (int i = 0; i < n; ++i) {
            if (SkippedInPreview(*this, grx, i, 2))
                continue;
            const TDiaPlace& d = *DiaPlaceList[static_cast<size_t>(i)];
            DrawTextAt(d.X, d.Y, d.Name, polyra::vcalMiddleLeft, 0, 0, {});
        }
    }
    polyra::vcPopState();
}

void TRoad::DrawDiaPlaces3d(const T3dStationView& View)
{
    const int n = static_cast<int>(DiaPlaceList.size());
    if (n == 0 || !View.TransformVector)
        return;
    const TGrx* grx = GetGrx();
    polyra::vcPushState(polyra::vcsmAll);
    polyra::vcSetPointSize(View.ViewScaleX > 1 && !View.Demonstration ? 8 : 4);
    const auto& zAtXth = RoadServices().ZAtXth;
    for (int i = 0; i < n; ++i) {
        if (SkippedInPreview(*this, grx, i, 1))
            continue;
        const TDiaPlace& d = *DiaPlaceList[static_cast<size_t>(i)];
        if (d.DiaAngle() != Undefined && View.SecLinesVisible) {
            const float opacity = View.ViewScaleX < 0.5 ? 0.2f : 0.7f;
            StationColour(d, opacity);
            DrawDiaPlaceLine(i, opacity, &View);
        }
        const double z = zAtXth ? zAtXth(*this, d.KiloPos, 0, 0) : Undefined;
        // A station without a usable height loses only its point; its section line, which takes
        // heights at its own two ends, has been handled above.
        if (z == Undefined || !std::isfinite(z))
            continue;
        StationColour(d, 0.7f);
        polyra::vcPoint3v(View.TransformVector(d.X, d.Y, z));
    }
    polyra::vcPopState();
}

void TRoad::Draw3d(const T3dStationView& View)
{
    if (View.SecVisible)
        DrawDiaPlaces3d(View);
}

}  // namespace vialtro
