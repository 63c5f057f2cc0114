#pragma once
// The transitions of the cubic-parabola family in a curve group: the entry
// transition (code 41) and the exit transition (code 42).
#include "geometry/kloth_element.h"

namespace vialtro {

class TCubicElement : public TKorElement, public TTransitionFields {
public:
    using TKorElement::TKorElement;

    // "L = " and the length with 3 decimals.
    std::string GetString() const override;
    bool KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const override;
    double AngleXYOfKiloPos(double KPos, double& x, double& y) const override;
    double RadiusAtKiloPos(double KPos) const override;
    int CurveType() const override { return 4; }
    double GetLengthAtDist(double d) const override { return (R + d) / R * L; }
    void Translate(double XOff, double YOff, double ZOff) override;

    // The tangent direction at arc length s from the tangent-side end.
    double CalcKlothAngle(double DistOnKloth) const;
    // The azimuth at a station; 0 outside the element.
    double AxisKlothAngle(double CurKilo) const;

    int32_t ParabolaType = 0;  // the transition type of the family

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    void SaveOwnRecord(TStream& St) const override;
    void LoadOwnRecord(TStream& St) override;
};

}  // namespace vialtro
