#pragma once
// TRoadManager: the editing of a scene object's first road model in a 3D
// view with the mouse: the diagonals of the road surface triangles and the
// two sight-distance markers. "Insert sight-distance marker" makes one
// marker follow the pointer along the road until a left click places it; a
// left click on a placed marker grabs it and drags it along the road
// (Delete removes it); the right button or Escape puts both markers back
// as they were when the action began.
//
// The markers' places are what the road model's stream keeps: a completed
// marker action writes them, and OnChanged tells the owner that the
// project changed.
//
// Main thread only.
#include "visuals/input_manager.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TGrx3d;
class TCSectionList;

enum TRoadActionTag : int32_t { raNone, raEdgeFlip, raMarkerInsert, raMarkerMove };

struct TRoadAction {
    TRoadActionTag Tag = raNone;
    // -1 stands for none.
    int32_t EdgeIndex = 0, TriangleIndex = 0, MarkerSide = 0;
    // The grab offset along the road of a moved marker.
    double MarkerAnchor = 0;
    // The two markers as they were when the marker action began (or as a
    // completed click left them).
    bool MarkerValids[2] = {false, false};
    double MarkerPositions[2] = {0, 0};
};

const char* RoadActionString(TRoadActionTag Tag);

class TRoadInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TRoadManager {
public:
    static constexpr int32_t InputPriority = 3000;

    explicit TRoadManager(TGrx3d* AGrx) : Grx(AGrx) {}
    ~TRoadManager();
    TRoadManager(const TRoadManager&) = delete;
    TRoadManager& operator=(const TRoadManager&) = delete;

    TGrx3d* Grx;
    TRoadAction Action;
    // The first road model of the view's current object, none without
    // roads; not owned.
    TCSectionList* CSectionList = nullptr;
    TInputManager* InputManager = nullptr;
    TRoadInputObject* InputObject = nullptr;
    // A marker action changed the road model's markers for good.
    std::function<void()> OnChanged;

    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    // Ending a marker action puts the markers back as the action's record
    // holds them.
    void SetAction(TRoadActionTag Tag);

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool&) {}
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);

private:
    void StoreMarkers();
    void RestoreMarkers();
};

}  // namespace vialtro
