/*
 * Edits a terrain with the mouse through one current action, held in Action together with the
 * indices of what the pointer last picked. SetAction chooses the action and installs a preview
 * drawer in the view, MouseMove picks under the pointer and stores the result, and MouseUp applies
 * the stored result, so a click acts on the last move and picks nothing itself. Changes to the
 * terrain run between BeginEdit and EndEdit, which frame the undo block and refresh terrain and
 * view. The Render functions at the end read the same stored state whenever the view draws over
 * its cached scene.
 */
#include "view3d/input/terrain_manager.h"

#include "visuals/manager_input.h"

#include "core/translate.h"
#include "document/undo.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "terrain/terrain.h"
#include "terrain/terrain_view_settings.h"
#include "view3d/scene/grx3d.h"
#include "view3d/tuning/tuning_switches.h"

#include <array>

namespace vialtro {

using namespace polyra;

namespace {

constexpr uint16_t KeyEscape = 27;

}  // namespace

// The switch has a case for each enumerator; the return after it serves a value outside the
// enumeration, which reads as "None".
const char* TerrainActionString(TTerrainActionTag Tag)
{
    switch (Tag) {
    case taNone: return "None";
    case taInsertPoint: return "InsertPoint";
    case taInsertLine: return "InsertLine";
    case taEdgeFlip: return "EdgeFlip";
    case taDeletePoints: return "DeletePoints";
    case taDeleteTriangles: return "DeleteTriangles";
    }
    return "None";
}

std::string TTerrainInputObject::GetActionString() const
{
    // The cast is unchecked: Actor has to be the TTerrainManager that registered this object.
    const auto* m = static_cast<const TTerrainManager*>(Actor);
    return m ? TerrainActionString(m->Action.Tag) : "None";
}

TTerrainManager::~TTerrainManager() { Unregister(); }

void TTerrainManager::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    // The object kept here is the one SetAction moves between the input manager's lists.
    InputObject = RegisterManagerInput<TTerrainInputObject>(*AInputManager, *this, "Terrain", InputPriority);
}

void TTerrainManager::Unregister() { UnregisterManagerInput(*this); }

void TTerrainManager::SetAction(TTerrainActionTag Tag)
{
    // Needs both the old and the new tag, so it has to run before Action.Tag is overwritten below;
    // the same holds for the comparison that follows.
    MoveManagerInput(InputObject, Action.Tag, Tag);
    if (Tag != Action.Tag && Grx)
        Grx->ChangeWorld();
    Action.Tag = Tag;
    // Without a view the action is still recorded, but there is no preview to set up and the
    // stored picks keep their values.
    if (!Grx)
        return;
    // The drawer holds the manager and not a copy of its state, so it shows the picks as they are
    // at draw time. MouseMove therefore only has to store a new index and call ChangePreview.
    auto preview = [this](void (*Render)(TGrx3d&, const TTerrainManager&)) {
        Grx->OnCachedDraw = [this, Render](TGrx3d& View) { Render(View, *this); };
        Grx->CachingOn();
    };
    // Runs even when the tag is unchanged: choosing the running action again clears its pick, and
    // nothing is previewed or applied until the next move finds a target.
    switch (Tag) {
    case taNone:
        Action.EdgeIndex = Action.TriangleIndex = -1;
        Grx->CachingOff();
        Grx->OnCachedDraw = nullptr;
        break;
    case taInsertPoint:
        NewPointValid = false;
        NewPointPos = vcVector3(0, 0, 0);
        preview(RenderInsertPoint);
        break;
    case taInsertLine: Grx->CachingOn(); break;
    case taEdgeFlip:
        Action.EdgeIndex = Action.TriangleIndex = -1;
        preview(RenderTerrainTriangle);
        break;
    case taDeletePoints:
        Action.PointIndex = -1;
        preview(RenderTerrainPoint);
        break;
    case taDeleteTriangles:
        Action.TriangleIndex = -1;
        preview(RenderTerrainTriangleDelete);
        break;
    }
}

void TTerrainManager::KeyDown(uint16_t Key, TShiftState, bool& Handled)
{
    // With no action running, Escape stays unhandled and is left to the other input objects.
    if (Key == KeyEscape && Action.Tag != taNone) {
        SetAction(taNone);
        Handled = true;
    }
}

// Writes Triangle and P only on success, so callers may test the result alone. The ray is cast
// against the object raised by the view's elevation sum, and the hit is lowered again at the end:
// with a sum of 5, a hit at height 12 gives P.Y = 7.
bool TTerrainManager::PickTriangle(int32_t X, int32_t Y, int32_t& Triangle, vcTVector3& P)
{
    vcTVector3 ro{}, rd{};
    TT3dObject* object = Grx ? Grx->CurrentT3dObject() : nullptr;
    if (!object || !Ground || !Grx->GetRay(X, Y, ro, rd))
        return false;
    double t = 0;
    THitWorld hit;
    // A hit on anything other than terrain counts as a miss, even if terrain lies behind it.
    if (!object->DoPicking(ro, rd, Grx->ElevationSum(), T3dSwitches().TerrainMode, t, hit) ||
        hit.ItemClass != T3dClassTerrain)
        return false;
    // A picking index older than the terrain's last edit may name a
    // triangle that is gone.
    if (hit.ItemId < 0 || hit.ItemId >= Ground->TriangleCount())
        return false;
    Triangle = hit.ItemId;
    P = vcVector3Add(ro, vcVector3Scale(rd, t));
    P.Y -= Grx->ElevationSum();
    return true;
}

void TTerrainManager::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    vcTVector3 ro{}, rd{};
    if (!Grx || !Grx->GetRay(X, Y, ro, rd))
        return;
    switch (Action.Tag) {
    case taInsertPoint: {
        const TGrx3dHit hit = Grx->DoPicking(X, Y, ro, rd);
        // Off the scene the point becomes invalid, which hides the marker and makes a click do
        // nothing. The old position stays but is not read while the flag is false.
        NewPointValid = hit.Tag != hcNone;
        if (NewPointValid)
            NewPointPos = hit.P;
        Grx->ChangePreview();
        break;
    }
    case taEdgeFlip: {
        int32_t triangle = -1;
        vcTVector3 p{};
        // A miss leaves the indices alone, so the last picked edge and its preview stay.
        if (!PickTriangle(X, Y, triangle, p))
            return;
        // PickTriangle took the elevation off, and it goes back on before the conversion: P.Y = 7
        // with a sum of 5 is passed as 12. The closest edge is then sought in plan, by X and Y
        // only.
        const vcTVector3 plan = Grx->T3dToHal(vcVector3(p.X, p.Y + Grx->ElevationSum(), p.Z));
        const int32_t edge = Ground->GetTriangle(triangle).GetClosestEdge(*Ground, plan.X, plan.Y);
        // Compared before the new indices are stored, so moves within the same triangle and
        // nearest edge cause no redraw.
        if (triangle != Action.TriangleIndex || edge != Action.EdgeIndex)
            Grx->ChangePreview();
        Action.TriangleIndex = triangle;
        Action.EdgeIndex = edge;
        Handled = true;
        break;
    }
    case taDeletePoints: {
        TT3dObject* object = Grx->CurrentT3dObject();
        TCamera* camera = nullptr;
        THitWorld hit;
        // Unlike the triangle pick, the point pick also needs the camera of the panel under the
        // pointer.
        if (!object || !Grx->GetCamera(X, Y, camera) || !camera ||
            !object->DoPickPoint(ro, rd, Grx->ElevationSum(), T3dSwitches().TerrainMode, *camera, hit))
            return;
        if (hit.ItemId != Action.PointIndex)
            Grx->ChangePreview();
        Action.PointIndex = hit.ItemId;
        Handled = true;
        break;
    }
    case taDeleteTriangles: {
        int32_t triangle = -1;
        vcTVector3 p{};
        if (!PickTriangle(X, Y, triangle, p))
            return;
        if (triangle != Action.TriangleIndex)
            Grx->ChangePreview();
        Action.TriangleIndex = triangle;
        Handled = true;
        break;
    }
    default: break;
    }
}

// Has to come before the first change to Ground. Without a history, or without a terrain, it does
// nothing and the edit goes ahead unrecorded.
void TTerrainManager::BeginEdit(const char* Caption)
{
    if (!Undo || !Ground)
        return;
    Undo->NewBlock(TranslateText(Caption));
    // A copy the scene object owns is remade with the object: only a
    // project terrain is recorded.
    const TT3dObject* object = Grx ? Grx->CurrentT3dObject() : nullptr;
    // Recorded unless the current object owns exactly this terrain; with no view or no object it
    // is recorded as well. For an owned terrain the block is still opened, but holds no action
    // from here.
    if (!object || !object->OwnsTerrain() || object->Terrain != Ground)
        Undo->AddAction(atModified, &Ground->ElementsUndoState());
}

// Closes the block whenever there is a history, while BeginEdit opens one only if Ground is set
// too. The pair matches because MouseUp returns early without Ground.
void TTerrainManager::EndEdit()
{
    if (Ground) {
        Ground->InvalidateStreams();
        Ground->Change();
    }
    if (Undo)
        Undo->BlockDone();
    if (Grx) {
        Grx->ChangeWorld();
        Grx->ChangePreview();
    }
}

void TTerrainManager::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool& Handled)
{
    if (Button == TMouseButton::mbRight) {
        // The right button is consumed only when it ends one of these actions; otherwise the event
        // is left to the others.
        if (Action.Tag == taInsertPoint || Action.Tag == taEdgeFlip || Action.Tag == taDeletePoints ||
            Action.Tag == taDeleteTriangles) {
            SetAction(taNone);
            Handled = true;
        }
        return;
    }
    if (Button != TMouseButton::mbLeft || !Grx || !Ground)
        return;
    switch (Action.Tag) {
    case taInsertPoint: {
        if (!NewPointValid)
            return;
        // The stored point is in scene coordinates; the terrain takes plan X and Y with the height
        // in Z.
        const vcTVector3 p = Grx->T3dToHal(NewPointPos);
        BeginEdit("Νέο Σημείο");
        TTerrainPoint& point = Ground->NewPoint();
        point.SetX(*Ground, p.X);
        point.SetY(*Ground, p.Y);
        point.SetZ(*Ground, p.Z);
        EndEdit();
        break;
    }
    case taEdgeFlip: {
        if (Action.TriangleIndex == -1)
            return;
        // Set before the checks below, so a click on an edge that cannot be flipped is consumed as
        // well.
        Handled = true;
        if (Action.EdgeIndex < 0 || Action.EdgeIndex >= Ground->TriangleLineCount())
            return;
        TTerrainTriangleEdge& edge = Ground->GetTriangleEdge(Action.EdgeIndex);
        // Only the diagonal of a convex quadrilateral can be exchanged.
        if (edge.GetFlipStatus(*Ground) != 0)
            return;
        BeginEdit("Διόρθωση Τριγώνων");
        const TTerrainSetShading& shading = Ground->GetViewSettingsShading(*Grx);
        // Copied by value, since Flip works on this very edge and both triangles it had beforehand
        // are to be invalidated afterwards.
        const std::array<int32_t, 2> sides = edge.Triangles;
        edge.Flip(*Ground, shading.Triangles.Lighting.Direction, shading.Triangles.Lighting.Ambient);
        for (int32_t side : sides)
            if (side >= 0)
                Ground->InvalidateTriangle(side, false);
        EndEdit();
        break;
    }
    case taDeleteTriangles: {
        if (Action.TriangleIndex == -1)
            return;
        Handled = true;
        // The index dates from the last move, and the terrain may have fewer triangles since then.
        if (Action.TriangleIndex >= Ground->TriangleCount())
            return;
        BeginEdit("Διαγραφή Τριγώνων");
        Ground->DeleteTriangle(Action.TriangleIndex);
        // The last triangle moved into the deleted one's slot: the index
        // names another triangle now, so it waits for the next move.
        Action.TriangleIndex = -1;
        EndEdit();
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- previews

namespace {

// Runs Draw in every panel of the view that shows the current object, with
// the panel's viewport and camera, depth testing off, and the scene raised
// by the view's elevation as the scene is.
template <class F>
void InEveryPanel(TGrx3d& View, F Draw)
{
    // Draw is called once for each panel that passes the checks, so it must not rely on running
    // exactly once.
    if (!View.CurrentT3dObject() || !View.UseSoftware())
        return;
    const TT3dViewMode mode = TT3dViewMode(View.OverlayLayout().ViewMode);
    const int32_t panels = mode == vmSingle ? 1 : 2;
    for (int32_t i = 0; i < panels; ++i) {
        TT3dViewPanel* panel = View.PanelsS[size_t(i)].get();
        if (!panel || !panel->Camera)
            continue;
        int32_t x = panel->Position.X, y = panel->Position.Y, w = panel->Size.X, h = panel->Size.Y;
        // The panel's own rectangle is only the starting value; this call adjusts it to the view
        // mode, and a panel left without area is skipped.
        panel->GetViewportBoundaries(mode, x, y, w, h);
        if (w <= 0 || h <= 0)
            continue;
        // A pushed viewport keeps none of its settings: the camera's
        // matrices, the depth switches and the colours are pushed on their
        // own, or the feedback would leave them to whatever draws next.
        vcPushState(vcsmViewport);
        vcPushState(vcsmAll);
        vcSetViewportBounds(x, y, w, h);
        panel->Camera->ApplyTransform();
        vcSetDepthBufferRead(false);
        vcSetDepthBufferWrite(false);
        Draw();
        // Two pops for the two pushes above, in reverse order: first the general state, then the
        // viewport.
        vcPopState();
        vcPopState();
    }
}

// Takes a terrain point through the object's transform and then raises it by the elevation sum,
// the offset PickTriangle takes off. Point is not checked here, so callers must pass a valid
// index.
vcTVector3 ScenePoint(const TGrx3d& View, const TTerrain& T, int32_t Point)
{
    const TTerrainPoint& p = T.GetPoint(Point);
    vcTVector3 v = View.CurrentT3dObject()->TransformVector(p.X(), p.Y(), p.Z());
    v.Y += View.ElevationSum();
    return v;
}

void FillTriangle(const TGrx3d& View, const TTerrain& T, int32_t Triangle)
{
    // Covers two cases: an index below zero, as for the missing side of an edge with one triangle,
    // and an index left over from before a deletion.
    if (Triangle < 0 || Triangle >= T.TriangleCount())
        return;
    const TTerrainTriangle& t = T.GetTriangle(Triangle);
    vcBegin3(vcpmTriangles3, false);
    for (int32_t p : t.Points)
        vcVertex3v(ScenePoint(View, T, p));
    vcEnd3();
}

void DashedLine(const vcTVector3& A, const vcTVector3& B)
{
    vcSetLinePatternIndex(0xF0F0F0F0u);
    vcBegin3(vcpmLines3, false);
    vcVertex3v(A);
    vcVertex3v(B);
    vcEnd3();
    // The pattern is engine state and would otherwise apply to later lines drawn within the same
    // pushed state.
    vcSetLinePatternIndex(0xFFFFFFFFu);
}

}  // namespace

void RenderInsertPoint(TGrx3d& View, const TTerrainManager& Manager)
{
    if (!Manager.NewPointValid)
        return;
    InEveryPanel(View, [&] { View.DrawPointMarker3d(Manager.NewPointPos, 3); });
}

void RenderTerrainTriangle(TGrx3d& View, const TTerrainManager& Manager)
{
    const TTerrain* t = Manager.Ground;
    const int32_t e = Manager.Action.EdgeIndex;
    // The preview can be drawn before any pick, when both indices are -1, or after an edit has
    // reduced the number of edges.
    if (!t || Manager.Action.TriangleIndex < 0 || e < 0 || e >= t->TriangleLineCount())
        return;
    const TTerrainTriangleEdge& edge = t->GetTriangleEdge(e);
    const int32_t status = edge.GetFlipStatus(*t);
    InEveryPanel(View, [&] {
        // Status 1 shows just the edge, dashed in orange. Status 0, the one MouseUp accepts, fills
        // the triangles in green, and other values fill them in red. The return leaves only this
        // panel's drawing.
        if (status == 1) {
            vcSetColor4f(1, 0.5f, 0, 1);
            DashedLine(ScenePoint(View, *t, edge.Points[0]), ScenePoint(View, *t, edge.Points[1]));
            return;
        }
        if (status == 0)
            vcSetColor4f(0, 1, 0, 0.2f);
        else
            vcSetColor4f(1, 0, 0, 0.2f);
        for (int32_t side : edge.Triangles)
            FillTriangle(View, *t, side);
        // The dashed line joins the two corners opposite the edge, which is where the diagonal
        // will run after the flip.
        if (status == 0) {
            int32_t o1 = -1, o2 = -1;
            edge.GetOppositePoints(*t, o1, o2);
            if (o1 >= 0 && o2 >= 0) {
                vcSetColor4f(0, 1, 0, 1);
                DashedLine(ScenePoint(View, *t, o1), ScenePoint(View, *t, o2));
            }
        }
    });
}

void RenderTerrainPoint(TGrx3d& View, const TTerrainManager& Manager)
{
    const TTerrain* t = Manager.Ground;
    const int32_t p = Manager.Action.PointIndex;
    // The upper bound matters because the index is kept between moves while the terrain's point
    // count can change.
    if (!t || p < 0 || p >= t->PointCount())
        return;
    InEveryPanel(View, [&] {
        vcSetColor4f(1, 0, 0, 0.5f);
        vcSetPointSize(10);
        vcBegin3(vcpmPoints3, false);
        vcVertex3v(ScenePoint(View, *t, p));
        vcEnd3();
    });
}

void RenderTerrainTriangleDelete(TGrx3d& View, const TTerrainManager& Manager)
{
    const TTerrain* t = Manager.Ground;
    // Only the lower bound is tested here; FillTriangle rejects an index past the last triangle.
    if (!t || Manager.Action.TriangleIndex < 0)
        return;
    InEveryPanel(View, [&] {
        vcSetColor4f(1, 0, 0, 0.5f);
        FillTriangle(View, *t, Manager.Action.TriangleIndex);
    });
}

}  // namespace vialtro
