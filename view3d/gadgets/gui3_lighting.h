#pragma once
// The lighting gadget ("Φωτισμός"): a wire dome over four arms and a ring,
// with the marks and letters of the compass, turned by the view's heading.
// A point on the dome answers the pointer with its azimuth and elevation; a
// patch of the dome around the light direction can be dragged over it,
// which asks the view for a new light direction.
#include "view3d/gadgets/gui3_compass.h"

namespace vialtro {

enum TGui3LightingActionTag : uint8_t { acGui3LightingNone, acGui3LightingMovePatch };

struct TGui3LightingState {
    double Heading = 0;
    polyra::vcTVector3 LightDirection{};  // no part sets it: the patch stays at azimuth 0, elevation 0
    bool PatchHot = false;
};

// The window of the patch about a direction, in azimuth and elevation.
struct TGui3PatchWindow {
    double Azimuth1 = 0, Azimuth2 = 0, Elevation1 = 0, Elevation2 = 0;
    bool Contains(const polyra::vcTVector2& Coords) const;
};

class TGui3Lighting : public TGui3Object {
public:
    static constexpr double DomeRadius = 88, SphereRadius = 104;

    TGui3Lighting(TGui3ObjectManager& AOwner, TGui3View& AGrx);

    TGui3View& Grx;
    int32_t IndexMeshMarks = -1, IndexMeshText = -1, IndexMeshDome = -1, IndexMeshPatch = -1,
            IndexMeshPatchBorder = -1;
    std::array<int32_t, 4> IndexMeshArmF{}, IndexMeshArcF{}, IndexMeshArmL{}, IndexMeshArcL{};
    double LightArcStep = 0.3490658503988659;     // 20 degrees
    double LightArcLength = 0.017453292519943295;  // 1 degree
    TGui3LightingState State;
    bool HitDome = false, HitPatch = false;
    polyra::vcTVector2 HitCoords{};  // azimuth, elevation
    bool PatchHot = false;
    TGui3LightingActionTag UserActionTag = acGui3LightingNone;

    void CreateGeometry();
    void CreateDome(polyra::vcTLineMesh& Mesh) const;
    TGui3PatchWindow CalculatePatchParameters(const polyra::vcTVector3& D) const;
    // The patch and its border from the state's light direction.
    void UpdatePatch();
    // The dome lit from the state's light direction.
    void LightDome();

    bool DoPicking(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T) override;
    THintPosition GetHintPosition() override;
    std::string GetHintText() override;
    void UpdateGeometry() override;
    void ResetAction() override;
    void ResetHitRecord() override;
    void ResetHotFlags() override;
    void ResetState() override;
    void SetHotFlags(bool& UpdateGraphics) override;
    bool MouseMove(uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                   bool& UpdateGraphics) override;
    bool MouseDown(int32_t Button, uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                   bool& UpdateGraphics) override;
    bool MouseUp(int32_t Button, uint32_t Shift, const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd,
                 bool& UpdateGraphics) override;

private:
    // The point of the ray on the upper half of the sphere about the
    // gadget, as azimuth and elevation; false off it.
    bool SphereCoords(const polyra::vcTVector3& Ro, const polyra::vcTVector3& Rd, double& T,
                      polyra::vcTVector2& Coords) const;
};

}  // namespace vialtro
