#pragma once
// The compass gadget ("Πυξίδα"): four arms about a disc, a ring between
// them, marks every 5 degrees and the letters of the eight directions, all
// turned by the view's heading; its buttons turn the view by 5 degrees.
#include "view3d/gadgets/gui3_ruler.h"
#include "view3d/gadgets/gui3_shapes.h"

#include <array>

namespace vialtro {

// The heading step of the compass buttons: 5 degrees in single precision.
inline constexpr double Gui3HeadingStep = 0.0872664600610733;

struct TGui3CompassState {
    double Heading = 0;
};

class TGui3Compass : public TGui3Object {
public:
    TGui3Compass(TGui3ObjectManager& AOwner, TGui3View& AGrx);

    TGui3View& Grx;
    int32_t IndexMeshMarks = -1, IndexMeshText = -1;
    std::array<int32_t, 4> IndexMeshArmF{}, IndexMeshArcF{}, IndexMeshArmL{}, IndexMeshArcL{};
    TGui3CompassState State;

    void CreateGeometry();
    void UpdateGeometry() override;
};

}  // namespace vialtro
