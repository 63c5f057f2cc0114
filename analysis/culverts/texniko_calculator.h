#pragma once
// The calculator of one culvert: the automatic calculation with its road
// bracket and messages, and the checked setters of every editable
// quantity. A setter checks its value (a refused value shows its message
// and changes nothing), brings the road's land-take lines back to their
// state without culverts, stores the value, recomputes what the value
// affects and cuts the lines again.
//
// The invert line has four quantities: the left end level, the axis
// level, the right end level and the slope. FixedPoint (0 left, 1 axis,
// 2 right, 3 slope) names the one that stays when another is edited.
#include "analysis/culverts/texniko_calc.h"
#include "engine/vector_types.h"

#include <string>

namespace vialtro {

struct TOrzTexnikoData;
struct TTexnikoDefinition;
class TRoad;
class TTerrain;

class TTexnikoCalculator {
public:
    TTexnikoCalculator(TOrzTexnikoData& Data, TRoad& Road) : FData(Data), FRoad(Road) {}

    // The ground the calculation reads; none gives no ground section.
    TTerrain* Terrain = nullptr;
    TTexnikoSizes Sizes;

    // The whole calculation on a calculated road, inside the road's bracket;
    // its messages go to the road's message list. True at level 3.
    // FromSection: the embankment from the cross section at the culvert
    // first (only the explicit reset command asks for it).
    bool CalcTexnikoAuto(bool FromSection = false);
    // The same inside a bracket the road opened for a batch of culverts.
    bool CalcInBracket() { return Calculated() && Recalc(); }

    // The station the user sees: the stored one plus the start chainage.
    double GetKmPos() const;
    // Why the last calculation could not reach the whole culvert (what the
    // road's messages said of it, without the culvert's name); empty after
    // one that did.
    std::string LastError;
    // LastError, or for a culvert read from a file and not calculated since,
    // what a calculation would say of it, found on a copy: nothing changes.
    const std::string& Reason();

    void SetHeight(double Value);
    void SetDiameter(double Value);
    void SetKoronidaH(double Value);
    void SetKoronidaPer(double Value);
    void SetPlakaH(double Value);
    void SetH0(double Value);
    void SetFytika(double Value);
    void SetPhi(double Value);
    void SetPhiL(double Value);
    void SetPhiR(double Value);
    void SetPhi1(double Value);
    void SetPhi2(double Value);
    void SetPhi3(double Value);
    void SetPhi4(double Value);
    void SetWidth(double Value);
    void SetSxaraWidthL(double Value);
    void SetSxaraWidthR(double Value);
    void SetFinalL(double Value);
    void SetKmPos(double Value);
    void SetName(const std::string& Value);
    void SetType(int Value);
    void SetFixedPoint(int Value);
    void SetAltitudeL(double Value);
    void SetAltitudeR(double Value);
    void SetAltitude(double Value);
    void SetSlope(double Value);
    // Station, kind, name and sizes stored together and the culvert
    // computed once; a refused station or size refuses the whole with its
    // message and changes nothing.
    void Define(const TTexnikoDefinition& Definition);

    // The section as the last calculation left it, painted into the
    // engine's current view whose world window is in section coordinates
    // (the section view's panel and the inspector's picture).
    void DebugDrawSec() const;
    void InspectorDrawSec() const { DebugDrawSec(); }

private:
    bool Calculated() const;
    // The station to store for a typed one; false, with the refusal shown,
    // for one outside the road.
    bool StoredStation(double Value, double& Stored) const;
    // The whole calculation inside a bracket already open, with its
    // messages.
    bool Recalc(bool FromSection = false);
    bool Prepare();
    void RecalcKeepingBottom();
    void ApplyBottom(const polyra::vcTVector2& L, const polyra::vcTVector2& R);
    void Reshape();
    void SetVertical(double& Field, double Value, bool Full);
    void SetAngle(double& Field, double Value);
    void SetPositive(double& Field, double Value);
    void SetLevel(int Which, double Value);
    void Error(const char* Text);

    TOrzTexnikoData& FData;
    TRoad& FRoad;
};

}  // namespace vialtro
