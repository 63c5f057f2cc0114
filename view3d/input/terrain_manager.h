#pragma once
// TTerrainManager: the editing of the current scene object's terrain in a
// 3D view with the mouse. A window command starts an action (edge flipping
// or triangle deletion); while it runs, the manager's input object is among
// the active objects of the view's input manager and sees the pointer
// before the cameras: a move picks the triangle (or edge, or point) under
// the pointer and redraws the preview over the cached scene, a left click
// applies the edit, the right button or Escape ends the action.
//
// Every edit of a project terrain is one block of the undo history given
// (Undo), under the command's caption; a terrain that the scene object owns
// (a copy cut along its roads, remade at every update of the object) is
// marked changed in the history without an act, since its copy may be gone
// before an undo could reach it.
//
// Main thread only.
#include "engine/vector_types.h"
#include "visuals/input_manager.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TGrx3d;
class TTerrain;
class TUndo;

enum TTerrainActionTag : int32_t {
    taNone,
    taInsertPoint,
    taInsertLine,
    taEdgeFlip,
    taDeletePoints,
    taDeleteTriangles
};

struct TTerrainAction {
    TTerrainActionTag Tag = taNone;
    // -1 stands for none.
    int32_t PointIndex = 0, EdgeIndex = 0, TriangleIndex = 0;
};

// The action's name ("None", "EdgeFlip", ...), for status and debug displays.
const char* TerrainActionString(TTerrainActionTag Tag);

class TTerrainManager;

class TTerrainInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TTerrainManager {
public:
    static constexpr int32_t InputPriority = 3000;

    explicit TTerrainManager(TGrx3d* AGrx) : Grx(AGrx) {}
    ~TTerrainManager();
    TTerrainManager(const TTerrainManager&) = delete;
    TTerrainManager& operator=(const TTerrainManager&) = delete;

    TGrx3d* Grx;
    TTerrainAction Action;
    // The terrain being edited (the current object's); not owned.
    TTerrain* Ground = nullptr;
    bool NewPointValid = false;
    polyra::vcTVector3 NewPointPos{};
    TInputManager* InputManager = nullptr;
    TTerrainInputObject* InputObject = nullptr;
    // The history the edits go to; none: they are not recorded.
    TUndo* Undo = nullptr;

    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    // Moves the input object between the waiting and the active list on
    // the way from and to no action, redraws when the action changes, and
    // sets up the action's preview.
    void SetAction(TTerrainActionTag Tag);

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool&) {}
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);

private:
    // The terrain triangle under the client point, with the hit point in
    // the object's local frame; false off the terrain.
    bool PickTriangle(int32_t X, int32_t Y, int32_t& Triangle, polyra::vcTVector3& P);
    // Opens and closes the history's block around an edit of Ground.
    void BeginEdit(const char* Caption);
    void EndEdit();
};

// The previews the view draws over its cached scene for the manager's
// action, in every panel that shows the current object: the point to
// insert, the edge to flip (with the quadrilateral of its two triangles),
// the point and the triangle to delete.
void RenderInsertPoint(TGrx3d& View, const TTerrainManager& Manager);
void RenderTerrainTriangle(TGrx3d& View, const TTerrainManager& Manager);
void RenderTerrainPoint(TGrx3d& View, const TTerrainManager& Manager);
void RenderTerrainTriangleDelete(TGrx3d& View, const TTerrainManager& Manager);

}  // namespace vialtro
