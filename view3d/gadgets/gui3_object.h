#pragma once
// The gadgets of the 3D scene (TGui3Object) and their manager
// (TGui3ObjectManager). A gadget lies on the horizontal plane through the
// manager's origin (Position - Offset): its plane point (x, y) is the world
// point (x, 0, z) relative to that origin. It is made of line and face
// meshes in its own mesh space (mesh z the height above the plane), has
// hit areas on the plane that move it, and, while it has the focus, a
// frame with a panel of icons on one of its sides.
//
// The manager picks along world rays (the nearest gadget, the first
// registered on a tie), hands the pointer to the focused gadget and keeps
// a gadget that lost the focus framed for 1000 ms of the visuals' tick
// count (a 32-bit count whose wrap is harmless).
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/gui3_icons.h"
#include "visuals/hint_position.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyra {
class vcTLineMesh;
class vcTTriangleMesh;
}  // namespace polyra

namespace vialtro {

class TGui3Object;
class TGui3ObjectManager;

enum TGui3MeshType : uint8_t { mtLine, mtFace };

struct TGui3Mesh {
    TGui3MeshType Tag = mtLine;
    polyra::vcTLineMesh* AsLineMesh = nullptr;      // owned by the gadget, maybe by several entries
    polyra::vcTTriangleMesh* AsFaceMesh = nullptr;  // likewise
    polyra::vcTMatrix4 Matrix{};
    polyra::vcTColor4 Color{1, 1, 1, 1};
    bool CastsShadow = true;
};

struct THitAreaAsCircle {
    polyra::vcTVector2 Center{};
    double Radius = 0;
};
struct THitAreaAsRectangle {
    polyra::vcTVector2 P1{}, P2{};
};
struct THitArea {
    int32_t Tag = 0;  // 0 circle, 1 rectangle
    THitAreaAsCircle AsCircle;
    THitAreaAsRectangle AsRectangle;
    bool Hot = false;
};

enum TControlIconAction : uint8_t {
    iaSysPrevious, iaSysNext, iaSysViewAll, iaSysViewSingleRow, iaClose, iaResize, iaRestore, iaMove, iaUser
};
enum TControlIconType : uint8_t { itSystem, itUser };
enum TControlState : uint8_t { csSingleRow, csFull };

using TGui3OnButtonPressed = std::function<void(TGui3Object& Sender)>;

struct TControlIcon {
    TIconImage Image = icClose;
    TControlIconAction Action = iaUser;
    std::string Hint;
    bool Pressed = false;
    TGui3OnButtonPressed OnPressed;
};

struct TControlIconArea {
    TControlIconType Tag = itUser;
    int32_t Index = 0;
    polyra::vcTVector2 Position{}, P1{}, P2{};  // panel coordinates
    bool Hot = false;
};

enum TGui3HitRecordTag : uint8_t { hcGui3None, hcGui3Area, hcGui3Icon, hcGui3User };
struct TGui3HitRecord {
    TGui3HitRecordTag Tag = hcGui3None;
    int32_t AreaIndex = -1;
    TControlIconType IconAreaType = itUser;
    int32_t IconAreaIndex = -1;
};

enum TGui3ObjectActionTag : uint8_t { acGui3None, acGui3Move, acGui3Resize, acGui3IconDown, acGui3User };
struct TGui3ObjectAction {
    TGui3ObjectActionTag Tag = acGui3None;
    TControlIconType IconAreaType = itUser;
    int32_t IconAreaIndex = -1;
    polyra::vcTVector2 Anchor{};
    double AnchorScale1 = 0, AnchorScale2 = 0;
};

// The swap of y and z that takes the meshes' plane to the scene's.
const polyra::vcTMatrix4& Gui3PlaneMatrix();

class TGui3Object {
public:
    static constexpr double MinScale = 0.5, MaxScale = 10;
    static constexpr double MinFrame = 136, MinPanel = 96;

    explicit TGui3Object(TGui3ObjectManager& AOwner);
    virtual ~TGui3Object();
    TGui3Object(const TGui3Object&) = delete;
    TGui3Object& operator=(const TGui3Object&) = delete;

    TGui3ObjectManager& Owner;
    bool Visible = true;
    std::string Hint;
    TGui3ObjectAction Action;
    polyra::vcTVector2 Position{};
    double Scale = 1;
    polyra::vcTAxisAlignedBox3 BoundingBox{};
    std::vector<TGui3Mesh> Meshes;
    std::vector<THitArea> HitAreas;
    polyra::vcTRectangle ControlArea{};
    polyra::vcTRectangle ControlAreaSized{};
    std::array<polyra::vcTRectangle, 4> ControlAreaBounds{};
    bool ControlHasFocus = false;
    int32_t ControlSide = 0;  // 0 smaller plane y, 1 larger x, 2 larger y, 3 smaller x
    bool ControlSideways = false;
    TControlState ControlState = csSingleRow;
    double ControlPanelWidth = 0, ControlPanelHeightExt = 0;
    bool ControlPanelPrevIcon = false, ControlPanelNextIcon = false, ControlPanelViewIcon = false;
    polyra::vcTMatrix4 ControlPanelMatrix{};
    bool ForcedUpdate = true;
    std::vector<TControlIcon> ControlIcons;
    std::vector<TControlIcon> ControlIconsSys;
    int32_t ControlIconIndex = 0;
    std::vector<TControlIconArea> ControlIconAreas;
    TGui3HitRecord HitRecord;
    int32_t HotAreaIndex = -1, HotIconAreaIndex = -1;

    int32_t MeshCount() const { return int32_t(Meshes.size()); }
    // An entry of a mesh the gadget takes (an object may be added several
    // times); the entry's index.
    int32_t AddMesh(polyra::vcTLineMesh* Mesh, const polyra::vcTMatrix4& Matrix, const polyra::vcTColor4& Color);
    int32_t AddMesh(polyra::vcTLineMesh* Mesh, const polyra::vcTMatrix4& Matrix);
    int32_t AddMesh(polyra::vcTLineMesh* Mesh);
    int32_t AddMesh(polyra::vcTTriangleMesh* Mesh, const polyra::vcTMatrix4& Matrix, const polyra::vcTColor4& Color);
    int32_t AddMesh(polyra::vcTTriangleMesh* Mesh, const polyra::vcTMatrix4& Matrix);
    int32_t AddMesh(polyra::vcTTriangleMesh* Mesh);
    void SetMeshTransform(int32_t Index, const polyra::vcTMatrix4& Matrix);
    // Frees every mesh object once, however many entries share it.
    void ClearMeshes();
    void CalculateBoundingBox();
    void SetControlArea(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2);
    void SetControlAreaFromBoundingBox();
    void AddHitCircle(const polyra::vcTVector2& Center, double Radius);
    void AddHitRectangle(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2);
    void AddIcon(TIconImage Image, TControlIconAction Action, const std::string& Hint, TGui3OnButtonPressed OnPressed);
    void AddIconSys(TIconImage Image, TControlIconAction Action, const std::string& Hint);
    void OnIconPressed(TControlIconType Type, int32_t Index);

    // The frame, the panel's place and width and the icon areas for the
    // present scale, side, state and icons.
    void GetControlAreas();

    // Drawing through the engine's 3D pipeline; the model-view matrix stands
    // at the manager's plane origin (Render) or at the shadow plane below it
    // (RenderShadow). A mesh goes through the plane matrix, then Matrix.
    static void RenderLineMesh(const polyra::vcTLineMesh& Mesh, const polyra::vcTColor4& Color,
                               const polyra::vcTMatrix4& Matrix);
    static void RenderFaceMesh(const polyra::vcTTriangleMesh& Mesh, const polyra::vcTColor4& Color,
                               const polyra::vcTMatrix4& Matrix);
    void Render();
    // L: the light direction; the shadow lies the manager's height along it.
    void RenderShadow(const polyra::vcTVector3& L);
    void RenderHitAreas();
    void RenderControl();
    void RenderControlShadow(const polyra::vcTVector3& L);
    // The shadow offset of height H inside the panel's coordinates.
    polyra::vcTVector2 GetControlPanelShadowVector(const polyra::vcTVector3& L, double H) const;

    // Rays in manager coordinates.
    virtual bool DoPicking(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T);
    virtual THintPosition GetHintPosition();
    virtual std::string GetHintText();
    virtual void UpdateGeometry() {}
    virtual void ResetAction();
    virtual void ResetHitRecord();
    virtual void ResetHotFlags();
    virtual void ResetState();
    virtual void SetHotFlags(bool& UpdateGraphics);
    // Button: 0 left, 1 right, 2 middle.
    virtual bool MouseMove(uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                           bool& UpdateGraphics);
    virtual bool MouseDown(int32_t Button, uint32_t Shift, const polyra::vcTVector3& Ro,
                           const polyra::vcTVector3& Rd, bool& UpdateGraphics);
    virtual bool MouseUp(int32_t Button, uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                         bool& UpdateGraphics);

protected:
    // The plane point (y = 0) of a ray, false when the ray misses the plane.
    static bool PlanePoint(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T,
                           polyra::vcTVector3& P);

private:
    void GetControlAreaSized();
    void AdjustControlAreaSized();
    void GetControlPanelTransform();
    void GetControlIconAreas();
    void GetControlIconSysAreas();
    void GetControlAreaBounds();
    void RenderControlPanel(bool Shadow, const polyra::vcTVector2& Offset);
    void RenderControlIcons(bool Shadow, const polyra::vcTVector3& L, double H);
    void RenderControlIconsSys(bool Shadow, const polyra::vcTVector3& L, double H);
    void RenderCorners(bool Shadow);
    polyra::vcTVector3 IconSize(TIconImage Image) const;
    TControlIcon& IconOfArea(TControlIconType Type, int32_t AreaIndex);
};

// The creator owns the manager and the gadgets and frees the gadgets
// first.
class TGui3ObjectManager {
public:
    static constexpr uint32_t FocusGrace = 1000;

    TGui3ObjectManager();
    ~TGui3ObjectManager();
    TGui3ObjectManager(const TGui3ObjectManager&) = delete;
    TGui3ObjectManager& operator=(const TGui3ObjectManager&) = delete;

    int32_t PanelStyle = 0;
    bool DebugHit = false, DebugControl = false;
    bool FocusLost = false;
    uint32_t FocusLostTime = 0;
    polyra::vcTVector3 Offset{};
    polyra::vcTVector3 Position{};
    polyra::vcTVector3 LightDirection{};
    std::vector<TGui3Object*> Gui3Objects;  // not owned
    TGui3Object* Gui3Object = nullptr;      // the focused gadget

    // The focus frame's corner pieces, corner k turned by k x 90 degrees.
    std::array<std::unique_ptr<polyra::vcTLineMesh>, 4> mCornerL;
    std::array<std::unique_ptr<polyra::vcTTriangleMesh>, 4> mCornerF;
    void Initialize();
    void Finalize();
    // Every visible gadget updated, their shadows (when asked) and then the
    // gadgets drawn, later ones over earlier ones.
    void Render(bool Shadows);

    void RegisterGui3Object(TGui3Object* Object) { Gui3Objects.push_back(Object); }
    TGui3Object* GetGui3Object(int32_t Index) const { return Gui3Objects.at(size_t(Index)); }
    // The origin of the gadgets' plane in the world.
    polyra::vcTVector3 Origin() const;
    // The nearest visible gadget along a world ray; the first registered
    // on a tie.
    bool DoPicking(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T, TGui3Object*& Hit);
    void SetFocus(TGui3Object* Object, bool& UpdateGraphics);
    // Ends the grace of a gadget that lost the focus 1000 ms ago or more.
    void UpdateFocus(bool& UpdateGraphics);
    // World rays to the focused gadget; false without one.
    bool MouseMove(uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, bool& UpdateGraphics);
    bool MouseDown(int32_t Button, uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                   bool& UpdateGraphics);
    bool MouseUp(int32_t Button, uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                 bool& UpdateGraphics);
    void ResetState();
};

}  // namespace vialtro
