/*
 * Finds the road cross section under the pointer and fills the view's hint with its station's text
 * and a drawn picture. The installed handler gets a model and section number from the ray search,
 * turns the number into a station of the plan road, and anchors the hint on the section's first
 * usable vertex. The picture is drawn later by a callback that looks the model up again by road
 * set id, so no model pointer outlives the search. Vertices are stored without the view's
 * ElevationSum, which is taken off the ray and added back for projection and anchoring.
 */
#include "view3d/scene/project/road_section_hints.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "view3d/road/road_model.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"
#include "visuals/hints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

using namespace polyra;

namespace {

// The closest points of the ray Ro + t Rd and the segment A + s (B - A):
// t and s (s within 0..1).
void ClosestOnRayAndSegment(const vcTVector3& Ro, const vcTVector3& Rd, const vcTVector3& A, const vcTVector3& B,
                            double& T, double& S)
{
    // Least squares on the gap w + t u - s v. For Ro (0,5,0), Rd (0,0,1), A (-1,0,10) and B
    // (3,0,10): a = 1, b = 0, c = 16, d = -10, e = 4, so s = 4/16 = 0.25 and t = 10, the point
    // (0,0,10) on the segment.
    const vcTVector3 u = Rd, v = vcVector3Subtract(B, A), w = vcVector3Subtract(Ro, A);
    const double a = vcVector3Dot(u, u), b = vcVector3Dot(u, v), c = vcVector3Dot(v, v), d = vcVector3Dot(u, w),
                 e = vcVector3Dot(v, w);
    const double den = a * c - b * b;
    // den is a * c times the squared sine of the angle between the two, so the limit is relative
    // and does not depend on their lengths. A parallel or zero-length segment falls back to its
    // start A.
    S = den > 1e-12 * a * c ? (a * e - b * d) / den : 0;
    S = std::clamp(std::isfinite(S) ? S : 0, 0.0, 1.0);
    // Worked out from the clamped S, so that T belongs to the segment's end when the unclamped
    // solution lies beyond it.
    T = a > 0 ? (b * S - d) / a : 0;
}

TCamera* CameraAtPointer(TGrx3d& View)
{
    int32_t x = 0, y = 0;
    TCamera* camera = nullptr;
    if (View.CursorPosition(x, y))
        View.GetCamera(x, y, camera);
    // The focus camera stands in when the cursor has no position or no camera lies under it.
    return camera ? camera : View.FocusCamera();
}

}  // namespace

bool CrossSectionUnderRay(TGrx3d& View, const vcTVector3& ARo, const vcTVector3& Rd, TProjectRoadModel*& Model,
                          int32_t& Section)
{
    // Reset before any return, so a false result leaves null and -1.
    Model = nullptr;
    Section = -1;
    TT3dObject* object = View.CurrentT3dObject();
    TCamera* camera = CameraAtPointer(View);
    if (!object || !object->HasRoads() || !camera)
        return false;
    vcTVector3 ro = ARo;
    // With an ElevationSum of 2, a ray starting at height 12 is tested from height 10, and lift
    // raises the found points by 2 again before they are projected.
    ro.Y -= View.ElevationSum();
    const vcTVector3 lift = vcVector3(0, View.ElevationSum(), 0);
    // The starting value is the pick distance in pixels; a gap of exactly 6 still counts.
    double bestScreen = 6, bestT = std::numeric_limits<double>::infinity();
    for (int32_t m = 0; m < object->CSectionListSet->Count(); ++m) {
        auto* model = dynamic_cast<TProjectRoadModel*>(&object->CSectionListSet->GetCSectionList(m));
        if (!model)
            continue;
        const TCSectionList& list = model->Model();
        const size_t vertices = list.T3dVertices.size();
        for (size_t s = 0; s < list.CSections.size(); ++s) {
            const auto& points = list.CSections[s]->Points[0];
            for (size_t i = 1; i < points.size(); ++i) {
                const int32_t i1 = points[i - 1].Index, i2 = points[i].Index;
                // A point without a valid vertex breaks the line instead of being bridged: indices
                // 4, -1, 5 give no segment. The sign is tested before the cast to size_t, which
                // would turn a negative index into a huge one.
                if (i1 == i2 || i1 < 0 || i2 < 0 || size_t(i1) >= vertices || size_t(i2) >= vertices)
                    continue;
                const vcTVector3 a = list.T3dVertices[size_t(i1)].Pos, b = list.T3dVertices[size_t(i2)].Pos;
                double t = 0, u = 0;
                ClosestOnRayAndSegment(ro, Rd, a, b, t, u);
                const vcTVector3 onRay = vcVector3Add(ro, vcVector3Scale(Rd, t));
                const vcTVector3 onSegment = vcVector3Add(a, vcVector3Scale(vcVector3Subtract(b, a), u));
                vcTVector2 p{}, q{};
                if (!camera->WorldToScreen(vcVector3Add(onRay, lift), p) ||
                    !camera->WorldToScreen(vcVector3Add(onSegment, lift), q))
                    continue;
                // Measured in pixels, so the tolerance is the same for near and distant sections.
                const double screen = std::hypot(p.X - q.X, p.Y - q.Y);
                if (screen <= bestScreen && t <= bestT) {
                    bestScreen = screen;
                    bestT = t;
                    Model = model;
                    Section = int32_t(s);
                }
            }
        }
    }
    return Model != nullptr;
}

void DrawSectionHintPicture(const TProjectRoadModel& Model, int32_t Section, const THintLayoutCell& Cell)
{
    const TCSectionList& list = Model.Model();
    // The number may come from a hint made before the model was rebuilt with fewer sections.
    if (Section < 0 || size_t(Section) >= list.CSections.size())
        return;
    const TCSection& s = *list.CSections[size_t(Section)];
    // The cell's edges are inclusive: X1 = 0 and X2 = 114 make a width of 115.
    const double w = Cell.Rect.X2 - Cell.Rect.X1 + 1, h = Cell.Rect.Y2 - Cell.Rect.Y1 + 1;
    const double dx = s.MaxX - s.MinX, dy = s.MaxY - s.MinY;
    // Written as a negated comparison so that NaN is refused too; a flat section would divide by
    // zero below.
    if (!(dx > 0) || !(dy > 0) || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const double sx = (w - 15) / dx, sy = (h - 15) / dy;
    // One scale for both axes keeps the section's proportions. A 115 by 65 cell and a 20 by 5
    // section give sx = 5 and sy = 10; 5 is taken and the picture is 100 by 25, centred.
    const double scale = std::fabs(sx) < std::fabs(sy) ? sx : sy;
    const double cx = Cell.Rect.X1 + w / 2, cy = Cell.Rect.Y1 + h / 2;
    const double mx = (s.MinX + s.MaxX) / 2, my = (s.MinY + s.MaxY) / 2;
    // Section x to the right and height upwards.
    const auto px = [&](double x) { return cx + scale * (x - mx); };
    const auto py = [&](double y) { return cy - scale * (y - my); };
    vcPushState(vcsmColor | vcsmLine);
    vcSetColor4f(0, 0.5f, 0, 1);
    vcSetLinePatternIndex(0xFFFF0180u);
    vcLine(px(0), py(s.MinY), px(0), py(s.MaxY));
    for (const auto& curve : s.Curves) {
        // Each case sets both colour and pattern, because the previous curve's would otherwise
        // carry over.
        switch (curve->TaskId) {
        case 2:
            vcSetColor4f(0, 0.5f, 0, 1);
            vcSetLinePatternIndex(0xFFFFFFFFu);
            break;
        case 3:
            vcSetColor4f(0, 0.25f, 0, 1);
            vcSetLinePatternIndex(0xFF00FF00u);
            break;
        default:
            vcSetColor4f(1, 1, 1, 1);
            vcSetLinePatternIndex(0xFFFFFFFFu);
            break;
        }
        for (size_t i = 1; i < curve->Points.size(); ++i) {
            const vcTVector2& a = curve->Points[i - 1].PosCSec;
            const vcTVector2& b = curve->Points[i].PosCSec;
            vcLine(px(a.X), py(a.Y), px(b.X), py(b.Y));
        }
    }
    vcPopState();
}

void InstallRoadSectionHints(TGrx3d& View)
{
    // Both callbacks keep this address, so the view must stay in place for as long as they can be
    // called.
    TGrx3d* view = &View;
    View.RoadHint = [view](const TGrx3dHit&, const vcTVector3& Ro, const vcTVector3& Rd, THint& Hint) {
        TProjectRoadModel* model = nullptr;
        int32_t section = -1;
        // Each false return comes before the hint is first written, so a refused hint is left
        // untouched.
        if (!CrossSectionUnderRay(*view, Ro, Rd, model, section))
            return false;
        TRoad* road = model->PlanRoad();
        // The section number is used as the station index, so the model's sections must stay in
        // the order of the road's stations.
        TDiaPlace* station = road ? road->iDiaPlace(section) : nullptr;
        if (!station)
            return false;
        // The anchor: the section's first point with a 3D vertex.
        const TCSectionList& list = model->Model();
        bool anchored = false;
        for (const TCSectionPoint& p : list.CSections[size_t(section)]->Points[0])
            if (p.Index >= 0 && size_t(p.Index) < list.T3dVertices.size()) {
                const vcTVector3 v = list.T3dVertices[size_t(p.Index)].Pos;
                Hint.Position.Transformed = false;
                Hint.Position.World = vcVector3(v.X, v.Y + view->ElevationSum(), v.Z);
                anchored = true;
                break;
            }
        if (!anchored)
            return false;
        Hint.Text = station->GetHintText();
        // The model may be rebuilt while the hint shows: the picture finds
        // it again through the view.
        const int32_t roadSet = model->RoadSetId();
        // Captures values, not the model; a section number the rebuilt model no longer has draws
        // nothing.
        Hint.OnCustomDraw = [view, roadSet, section](void*, THintLayoutCell* Cell, bool Software) {
            TT3dObject* object = view->CurrentT3dObject();
            // In OpenGL the picture goes into the cell's own surface.
            if (!Cell || !(Software || Cell->Texture) || !object || !object->HasRoads())
                return;
            for (int32_t m = 0; m < object->CSectionListSet->Count(); ++m)
                if (auto* road = dynamic_cast<TProjectRoadModel*>(&object->CSectionListSet->GetCSectionList(m));
                    road && road->RoadSetId() == roadSet)
                    DrawSectionHintPicture(*road, section, *Cell);
        };
        return true;
    };
}

}  // namespace vialtro
