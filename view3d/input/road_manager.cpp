/*
 * Turns mouse and key input into road model edits through a small state machine: SetAction enters
 * and leaves an action, MouseMove previews it and MouseUp commits or cancels it. Marker actions
 * move the live markers while Action holds the state to return to. Going back to raNone from one
 * of them runs RestoreMarkers, so the outcome depends on what the record holds by then: a commit
 * first overwrites it with the live markers, Delete marks one marker absent in it, and a cancel
 * leaves it alone. Edge flips keep no record and take effect on the click.
 */
#include "view3d/input/road_manager.h"

#include "visuals/manager_input.h"

#include "engine/vectors.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_visibility_marker.h"
#include "view3d/scene/grx3d.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

constexpr uint16_t KeyEscape = 27;
constexpr uint16_t KeyDelete = 46;

}  // namespace

const char* RoadActionString(TRoadActionTag Tag)
{
    switch (Tag) {
    case raNone: return "None";
    case raEdgeFlip: return "EdgeFlip";
    case raMarkerInsert: return "MarkerInsert";
    case raMarkerMove: return "MarkerMove";
    }
    return "None";
}

std::string TRoadInputObject::GetActionString() const
{
    // Actor is cast without a check, so it has to be a TRoadManager; a null one reads as None.
    const auto* m = static_cast<const TRoadManager*>(Actor);
    return m ? RoadActionString(m->Action.Tag) : "None";
}

TRoadManager::~TRoadManager() { Unregister(); }

void TRoadManager::RegisterWithInputManager(TInputManager* AInputManager)
{
    InputManager = AInputManager;
    InputObject = RegisterManagerInput<TRoadInputObject>(*AInputManager, *this, "Road", InputPriority);
}

void TRoadManager::Unregister() { UnregisterManagerInput(*this); }

void TRoadManager::StoreMarkers()
{
    if (!CSectionList)
        return;
    for (int32_t i = 0; i < 2; ++i) {
        const TT3dVisibilityMarker& m = *CSectionList->VisibilityMarkers[i];
        Action.MarkerValids[i] = m.Valid;
        Action.MarkerPositions[i] = m.Position();
    }
}

// Writes the record to the live markers, then brings the places in line with them. OnChanged fires
// only when a place differs, so a cancelled drag whose record still matches the places reports
// nothing, while a commit to a new position does.
void TRoadManager::RestoreMarkers()
{
    if (!CSectionList)
        return;
    bool changed = false;
    for (int32_t i = 0; i < 2; ++i) {
        TT3dVisibilityMarker& m = *CSectionList->VisibilityMarkers[i];
        m.Valid = Action.MarkerValids[i];
        m.SetPosition(Action.MarkerPositions[i]);
        // What the model's stream keeps follows the markers.
        auto& place = CSectionList->VisibilityMarkerPlaces[i];
        // Compared before the place is overwritten below. The position of an absent marker does
        // not count: absent at 12 against absent at 30 is no change.
        changed = changed || place.Valid != m.Valid || (m.Valid && place.Position != m.Position());
        place.Valid = m.Valid;
        place.Position = m.Position();
    }
    if (changed && OnChanged)
        OnChanged();
}

// The restore check, MoveManagerInput and the ChangeWorld test each need the old tag beside the
// new one, so Action.Tag may be assigned only after them.
void TRoadManager::SetAction(TRoadActionTag Tag)
{
    if (Tag == raNone && (Action.Tag == raMarkerInsert || Action.Tag == raMarkerMove))
        RestoreMarkers();
    MoveManagerInput(InputObject, Action.Tag, Tag);
    if (Tag != Action.Tag && Grx)
        Grx->ChangeWorld();
    Action.Tag = Tag;
    switch (Tag) {
    case raNone: Action.EdgeIndex = Action.TriangleIndex = Action.MarkerSide = -1; break;
    case raMarkerInsert:
    case raMarkerMove: StoreMarkers(); break;
    default: break;
    }
}

void TRoadManager::KeyDown(uint16_t Key, TShiftState, bool& Handled)
{
    if (Key == KeyEscape && Action.Tag != raNone) {
        SetAction(raNone);
        Handled = true;
    } else if (Key == KeyDelete && Action.Tag == raMarkerMove) {
        // Marks the marker absent in the record, not on the model; the restore inside SetAction
        // then removes it and reports the change.
        if (Action.MarkerSide == 0 || Action.MarkerSide == 1)
            Action.MarkerValids[Action.MarkerSide] = false;
        SetAction(raNone);
        Handled = true;
    }
}

void TRoadManager::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    TT3dObject* object = Grx ? Grx->CurrentT3dObject() : nullptr;
    vcTVector3 ro{}, rd{};
    if (!CSectionList || !object || !Grx->GetRay(X, Y, ro, rd))
        return;
    if (Action.Tag == raNone)
        return;
    double t = 0;
    THitWorld hit;
    if (!object->DoPicking(ro, rd, Grx->ElevationSum(), T3dSwitches().TerrainMode, t, hit))
        return;
    // DoPicking took the elevation as an argument; here the origin is lowered by it, so p and the
    // ray passed to GetPositionOfPoint are free of it. With a sum of 100, a point the ray reaches
    // at height 103 gives p.Y 3.
    ro.Y -= Grx->ElevationSum();
    const vcTVector3 p = vcVector3Add(ro, vcVector3Scale(rd, t));
    switch (Action.Tag) {
    case raEdgeFlip: {
        if (hit.ItemClass != T3dClassRoad || hit.ItemId < 0 ||
            size_t(hit.ItemId) >= CSectionList->CSectionTriangles.size())
            return;
        const TCSectionEdge* e = CSectionList->CSectionTriangles[size_t(hit.ItemId)].GetClosestEdge(p);
        const int32_t edge = e ? e->Index : -1;
        if (edge != Action.EdgeIndex || hit.ItemId != Action.TriangleIndex)
            Grx->ChangePreview();
        Action.EdgeIndex = edge;
        Action.TriangleIndex = hit.ItemId;
        Handled = true;
        break;
    }
    case raMarkerInsert: {
        double position = 0;
        vcTVector3 r{}, a{};
        int32_t side = 0;
        // Crossing from side 0 to side 1 makes marker 1 live and puts marker 0 back as recorded.
        // When no position is found, both stay as the last move left them.
        if (CSectionList->GetPositionOfPoint(ro, rd, position, r, a, side) && (side == 0 || side == 1)) {
            // Only one marker at a time follows the pointer.
            TT3dVisibilityMarker& m = *CSectionList->VisibilityMarkers[side];
            m.Valid = true;
            m.SetPosition(position);
            TT3dVisibilityMarker& other = *CSectionList->VisibilityMarkers[1 - side];
            other.Valid = Action.MarkerValids[1 - side];
            other.SetPosition(Action.MarkerPositions[1 - side]);
        }
        Grx->ChangeWorld();
        Handled = true;
        break;
    }
    case raMarkerMove: {
        double position = 0;
        vcTVector3 r{}, a{};
        int32_t side = 0;
        if (CSectionList->GetPositionOfPoint(ro, rd, position, r, a, side) &&
            (Action.MarkerSide == 0 || Action.MarkerSide == 1)) {
            // With 5 frames the range is 0 to 4: a pointer at 4.6 with an anchor of 0.2 asks for
            // 4.4 and gets 4. A road without frames gives 0.
            const double last = std::max(0.0, double(CSectionList->T3dFrames.size()) - 1);
            double at = position - Action.MarkerAnchor;
            // The finite test is needed because std::clamp would let a NaN through.
            at = std::isfinite(at) ? std::clamp(at, 0.0, last) : 0.0;
            CSectionList->VisibilityMarkers[Action.MarkerSide]->SetPosition(at);
        }
        Grx->ChangeWorld();
        Handled = true;
        break;
    }
    default: break;
    }
}

void TRoadManager::MouseUp(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool& Handled)
{
    if (!CSectionList || !Grx)
        return;
    if (Button == TMouseButton::mbRight) {
        if (Action.Tag == raEdgeFlip) {
            SetAction(raNone);
            Grx->CachingOff();
            Handled = true;
        } else if (Action.Tag == raMarkerInsert || Action.Tag == raMarkerMove) {
            SetAction(raNone);
            Handled = true;
        }
        return;
    }
    if (Button != TMouseButton::mbLeft)
        return;
    switch (Action.Tag) {
    case raNone: {
        TT3dObject* object = Grx->CurrentT3dObject();
        vcTVector3 ro{}, rd{};
        TCamera* camera = nullptr;
        if (!object || !Grx->GetRay(X, Y, ro, rd))
            return;
        Grx->GetCamera(X, Y, camera);
        double t = 0;
        THitWorld hit;
        // A marker hit alone does not make the pick succeed: the flag tells.
        object->DoPicking(ro, rd, Grx->ElevationSum(), T3dSwitches().TerrainMode, t, hit, camera);
        if (!hit.HitMarker || (hit.HitMarkerSide != 0 && hit.HitMarkerSide != 1))
            return;
        const int32_t side = hit.HitMarkerSide;
        // SetAction records both markers before the drag moves one, which gives Escape a state to
        // go back to.
        SetAction(raMarkerMove);
        Action.MarkerSide = side;
        // Keeps the marker from jumping to the pointer: grabbed at 10.3 with the marker at 10, the
        // anchor is 0.3, and a first move at 10.3 gives 10 again.
        Action.MarkerAnchor = hit.HitMarkerPosition - CSectionList->VisibilityMarkers[side]->Position();
        Handled = true;
        break;
    }
    case raEdgeFlip: {
        // The click does not pick again but uses what MouseMove recorded. Handled turns true ahead
        // of the edge checks, so a click on a triangle without a usable edge is still taken here.
        if (Action.TriangleIndex == -1)
            return;
        Handled = true;
        if (Action.EdgeIndex < 0 || size_t(Action.EdgeIndex) >= CSectionList->CSectionEdges.size())
            return;
        TCSectionEdge& edge = CSectionList->CSectionEdges[size_t(Action.EdgeIndex)];
        if (edge.GetFlipStatus() != 0)
            return;
        edge.Flip();
        CSectionList->UpdateStreamsE = CSectionList->UpdateStreamsR = true;
        if (TT3dObject* object = Grx->CurrentT3dObject())
            object->UpdateQuadTree();
        if (OnChanged)
            OnChanged();
        Grx->ChangeWorld();
        Grx->ChangePreview();
        break;
    }
    case raMarkerInsert:
    case raMarkerMove:
        // A commit: the restore keeps the state the click left.
        StoreMarkers();
        SetAction(raNone);
        Handled = true;
        break;
    }
}

}  // namespace vialtro
