#pragma once
// The ruler gadget ("Χάρακας"): a disc at the gadget's place with axis lines
// along the plane's x and y, ticks at the multiples of 20 of the view's
// coordinates (long every 200, medium every 100), their values, the axis
// letters and the view's axis elevation. It follows the view through
// TGui3View and sends its buttons there.
#include "view3d/gadgets/gui3_object.h"

namespace vialtro {

// What the gadgets read of the 3D view and ask of it.
class TGui3View {
public:
    virtual ~TGui3View() = default;
    virtual double Gui3AxisElevation() const = 0;
    virtual double Gui3AxisSize() const = 0;
    virtual double Gui3Heading() const = 0;
    virtual void OnGui3SetDefaults(TGui3Object& Sender) = 0;
    virtual void OnGui3ChangeElevation(double Value) = 0;
    virtual void OnGui3ChangeAxisSize(double Value) = 0;
    virtual void OnGui3ChangeHeading(double Value) = 0;
    // The lighting gadget's request for a light direction; the view keeps
    // its own lighting.
    virtual void OnGui3ChangeLightDirection(TGui3Object& /*Sender*/, const polyra::vcTVector3& /*Direction*/) {}
    // The legend's request for its next colour scheme; likewise.
    virtual void OnGui3ChangeZoneColorScheme(TGui3Object& /*Sender*/) {}
};

struct TGui3AxisSystemState {
    bool ControlHasFocus = false;
    int32_t ControlSide = 0;
    bool ControlSideways = false;
    TControlState ControlState = csSingleRow;
    polyra::vcTVector2 WorldPosition{};
    double AxisElevation = 0;
    double AxisSize = 0;
};

class TGui3AxisSystem : public TGui3Object {
public:
    static constexpr double TickSpacing = 20;

    TGui3AxisSystem(TGui3ObjectManager& AOwner, TGui3View& AGrx);

    TGui3View& Grx;
    int32_t IndexMeshAxis = -1;
    double CenterSize = 128;
    TGui3AxisSystemState State;
    // How many times the axis mesh was made (for the tests).
    int32_t AxisBuilds = 0;

    void CreateGeometry();
    void UpdateGeometry() override;
    void UpdateAxis();
    // The half length of the tick of index K: 80, 40 or 8.
    static double TickHalfLength(int64_t K);
};

}  // namespace vialtro
