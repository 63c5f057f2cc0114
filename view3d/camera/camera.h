#pragma once
// The eye of a 3D view. A camera works in one of four modes (free, road
// survey, road surface, roaming); each mode keeps its own state, so a switch
// of mode and back resumes where the user left off. The camera gives its eye
// point, view and projection matrices, picking rays from screen points,
// screen points of world points and its frustum, frames the scene, keeps the
// other view camera in step when the views are locked, saves its state in
// five records and steers itself from the mouse and the keys that its input
// object receives from the view's input manager.
//
// Scene coordinates are metres with y up; angles are radians. The road modes
// follow the frames (one per metre) of the scene object's first road model.
//
// A camera reaches its view, its scene object and its sibling camera through
// its owner (the per-object view settings); the view answers picking, the
// scene object its box, road frames and the surface height under a point.
// Main thread only.
#include "engine/vector_types.h"
#include "visuals/input_manager.h"
#include "visuals/t3d_road_frame.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TStream;
class TCamera;

// Virtual key codes the camera reacts to.
inline constexpr uint16_t vkCameraEscape = 27;
inline constexpr uint16_t vkCameraLeft = 37;
inline constexpr uint16_t vkCameraUp = 38;
inline constexpr uint16_t vkCameraRight = 39;
inline constexpr uint16_t vkCameraDown = 40;
inline constexpr uint16_t vkCameraAdd = 107;
inline constexpr uint16_t vkCameraSubtract = 109;
inline constexpr uint16_t vkCameraF4 = 115;

// What a pick in a view found; the camera uses the tag and the point only.
enum THitTag : uint8_t { hcNone, hcGui2, hcGui3, hcGrid, hcWorld };
struct THitRecord {
    THitTag Tag = hcNone;
    polyra::vcTVector3 P{};
};

// The 3D view that shows the camera's picture.
class TCameraView {
public:
    virtual ~TCameraView() = default;
    // Picks along a ray given in the view's world frame; X, Y the screen
    // point it was cast from. True when something (the scene or the ground
    // grid) was hit.
    virtual bool DoPicking(int32_t X, int32_t Y, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                           THitRecord& Hit) = 0;
    // The height by which the view raises the whole scene.
    virtual double ElevationSum() const = 0;
    virtual bool UseSoftware() const = 0;
    // The welcome screen's demonstrations: the survey distance is not limited.
    virtual bool Demonstration() const = 0;
    virtual TCamera* FocusCamera() const = 0;
    virtual void SetFocusCamera(TCamera* Camera) = 0;
    // Recomputes the view's limits (and with them the scene object's box).
    virtual void ReCalcLimits() = 0;
    // The plan box (min x, min y, max x, max y) of the items the view lists
    // for framing; false when it lists none.
    virtual bool ItemsBox(double& MinX, double& MinY, double& MaxX, double& MaxY) = 0;
    // The pointer in client pixels of the view's control; false when unknown.
    virtual bool CursorPosition(int32_t& X, int32_t& Y) const = 0;
    // The border of the overlay in use.
    virtual polyra::vcTVector2 OverlayBorder() const = 0;
    // The position of the view's gadget manager, nullptr when there is none.
    virtual polyra::vcTVector3* GadgetPosition() = 0;
};

// The scene object the camera looks at.
class TCameraScene {
public:
    virtual ~TCameraScene() = default;
    // P1 the minimum, P2 the maximum corner, in project coordinates.
    virtual polyra::vcTAxisAlignedBox3 SceneBox() const = 0;
    virtual bool HasRoads() const = 0;
    // The frames of the first road model.
    virtual int32_t FrameCount() const = 0;
    virtual TT3dRoadFrame GetFrame(double Position) const = 0;
    // The height of the surface (terrain or road) under the local point
    // (X, Z), 0 when there is none.
    virtual double SupportHeight(double X, double Z) const = 0;
};

// The camera's owner: the view settings of one scene object.
class TCameraOwner {
public:
    virtual ~TCameraOwner() = default;
    virtual TCameraView* CameraView() const = 0;
    virtual TCameraScene* CameraScene() const = 0;
    virtual bool ViewIsLocked() const = 0;
    // The view cameras 0 and 1.
    virtual TCamera* ViewCamera(int32_t Index) const = 0;
};

enum TCameraMode : uint8_t { cmFree, cmRoadSurvey, cmRoadSurface, cmRoaming };
enum TCameraActionTag : uint8_t { caNone, caPan, caPreRotate, caRotate };

struct TCameraAction {
    TCameraActionTag Tag = caNone;
    TCameraMode Mode = cmFree;
    double PanRdY = 0;
    polyra::vcTVector2i AnchorS{};
    polyra::vcTVector3 AnchorW{};
    polyra::vcTVector3 AnchorC{};
    // These three outlive a gesture (the locked pivot of the free mode).
    int32_t RotationAxis = 0;  // 0 both axes, 1 only the pitch, 2 only the heading
    bool RotationLocked = false;
    polyra::vcTVector3 RotationPivot{};
};

// The free-mode zoom factor of a wheel delta (120 a notch): each further
// notch takes the set fraction of what is left after the earlier ones.
double WheelZoomFactor(int32_t WheelDelta);

struct TCameraAsFree {
    TCamera* Camera = nullptr;
    bool Initialized = false;
    polyra::vcTVector3 Position{};
    polyra::vcTVector3 Normal{};
    // Subtracted from Position to give the eye: Position is held in plan
    // coordinates (scene x and z plus the view's world offset).
    polyra::vcTVector3 Offset{};
    double MinHeight = 0, MaxHeight = 10000;
    double MaxZoomStep = 100;

    void Pan(const polyra::vcTVector3& Anchor, double DX, double DY);
    void Rotate(double DPhi, double DTheta, const polyra::vcTVector3& Pivot);
    void Zoom(double ZoomFactor, const polyra::vcTVector3& ZoomPos, bool ZoomPosGrid);
    void KeyRotate(double DPhi, double DTheta);
    void KeyZoom(double ZoomFactor);
    void ZoomExtents();
    polyra::vcTVector3 GetGui3Position() const;

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);
};

struct TCameraAsRoadSurvey {
    TCamera* Camera = nullptr;
    double Position = 0;           // frame index, metres from the road start
    polyra::vcTVector3 Angles{};   // heading offset, polar angle from straight up, distance
    double FrameFactor = 1;

    void SetPosition(double APosition);
    void SetAngles(const polyra::vcTVector3& AAngles);
    void ZoomExtents();
    polyra::vcTVector3 GetGui3Position() const;

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);
};

struct TCameraAsRoadSurface {
    TCamera* Camera = nullptr;
    polyra::vcTVector3 Position{};  // lateral offset, eye height, frame index
    double Angle = 0;               // heading relative to the road direction

    void SetPosition(const polyra::vcTVector3& APosition);
    void SetAngle(double AAngle);
    void ZoomExtents();
    polyra::vcTVector3 GetGui3Position() const;

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);
};

struct TCameraAsRoaming {
    TCamera* Camera = nullptr;
    bool Initialized = false;
    polyra::vcTVector3 Position{};  // x, z horizontal; y the eye height above the surface
    double Phi = 0, Theta = 0;
    polyra::vcTVector3 Offset{};
    double SupportHeight = 0;

    polyra::vcTVector3 GetNormal() const;
    double GetSupportHeight() const;
    void Move(double Speed);
    void Pan(const polyra::vcTVector3& Anchor, double DX, double DY);
    void Rotate(double DPhi, double DTheta);
    void ZoomExtents();
    polyra::vcTVector3 GetGui3Position() const;

    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);
};

// The input object of one camera: its Actor is the camera.
class TCameraInputObject : public TInputObject {
public:
    using TInputObject::TInputObject;
    std::string GetActionString() const override;
};

class TCamera {
public:
    TCameraAction Action;
    TCameraOwner* Owner = nullptr;
    polyra::vcTRectanglei Viewport{};  // X, Y, Width, Height
    double FOV = 0, NearZ = 0, FarZ = 0;
    bool ExternalView = false;
    TCameraMode Mode = cmFree;
    TCameraAsFree AsFree;
    TCameraAsRoadSurvey AsRoadSurvey;
    TCameraAsRoadSurface AsRoadSurface;
    TCameraAsRoaming AsRoaming;
    TInputManager* InputManager = nullptr;
    TCameraInputObject* InputObject = nullptr;
    std::function<void()> InvalidateProc;
    std::function<void(TCamera&)> FocusChangedProc;
    std::function<void(TCamera&)> ActionChangedProc;

    TCamera(TCameraOwner* AOwner, double AFOV, double ANearZ, double AFarZ);
    ~TCamera();
    TCamera(const TCamera&) = delete;
    TCamera& operator=(const TCamera&) = delete;

    void SetDefaultSettings();
    TCameraView* GetGrx() const;
    TCameraScene* GetT3dObject() const;
    void SetViewport(int32_t X, int32_t Y, int32_t Width, int32_t Height);
    bool PointInViewport(int32_t X, int32_t Y) const;

    polyra::vcTVector3 GetWorldPosition();
    polyra::vcTMatrix4 GetViewTransform();
    polyra::vcTMatrix4 GetProjectionTransform() const;
    // Loads both matrices into the engine's 3D pipeline.
    void ApplyTransform();
    bool GetPointOnProjectionPlane(int32_t X, int32_t Y, polyra::vcTVector3& P) const;
    bool GetRay(int32_t X, int32_t Y, polyra::vcTVector3& Ro, polyra::vcTVector3& Rd);
    void GetRayAlt(int32_t X, int32_t Y, polyra::vcTVector3& Ro, polyra::vcTVector3& Rd);
    bool WorldToViewport(const polyra::vcTVector3& W, polyra::vcTVector2& S);
    bool WorldToScreen(const polyra::vcTVector3& W, polyra::vcTVector2& S);
    bool WorldToOverlay(const polyra::vcTVector3& W, polyra::vcTVector2& S);
    polyra::vcTFrustumVertices GetFrustumVertices();
    polyra::vcTFrustumPlanes GetFrustumPlanes();
    polyra::vcTVector3 GetGui3Position() const;

    void SetAction(TCameraActionTag Tag);
    void ClearActionPersistentFields();
    void SetFocus();
    void UpdateLinkedCamera();
    void ZoomExtents();
    // Mode, lens and the state of every mode; not the owner, the viewport,
    // the action, the links or the callbacks.
    void CopyFrom(const TCamera& Camera);
    void SaveToStream(TStream& St) const;
    // A value that is out of range or not finite keeps the current one; a
    // view direction that cannot be normalised leaves the free camera to
    // frame the scene again.
    void LoadFromStream(TStream& St);

    void RegisterWithInputManager(TInputManager* AInputManager);
    void Unregister();
    void KeyDown(uint16_t Key, TShiftState Shift, bool& Handled);
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool& Handled);
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, int32_t X, int32_t Y, bool& Handled);

    // The eye point of the road surface mode, and its lateral, up and
    // forward axes before the heading is applied.
    void RoadSurfaceBasis(polyra::vcTVector3& Eye, polyra::vcTVector3& S, polyra::vcTVector3& U,
                          polyra::vcTVector3& F) const;
    void Invalidate() const
    {
        if (InvalidateProc)
            InvalidateProc();
    }
    // A left click in the viewport: this camera takes the keys.
    void FocusClick();
    // Begins a gesture of a mode with its anchors.
    void StartDrag(TCameraActionTag Tag, TCameraMode AMode, const polyra::vcTVector3& AnchorC, int32_t X, int32_t Y);
    // Pick through the view; false without a view.
    bool Pick(int32_t X, int32_t Y, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, THitRecord& Hit);
    // The pick at the viewport centre along the eye and the view direction.
    bool PickCentre(THitRecord& Hit);
};

}  // namespace vialtro
