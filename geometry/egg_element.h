#pragma once
// The egg clothoid of a curve group (codes 30 to 32): a part of a clothoid
// between two arcs of radii R1 and R2.
#include "geometry/kor_element.h"

namespace vialtro {

class TEggElement : public TKorElement {
public:
    using TKorElement::TKorElement;

    // Empty: the element has no one value that describes it.
    std::string GetString() const override { return {}; }
    bool KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const override;
    double AngleXYOfKiloPos(double KPos, double& x, double& y) const override;
    double RadiusAtKiloPos(double KPos) const override;
    int CurveType() const override { return 1; }
    double GetLengthAtDist(double d) const override;
    void Translate(double XOff, double YOff, double ZOff) override;

    // The tangent direction at arc length s from the clothoid's origin.
    double CalcKlothAngle(double DistOnKloth) const;
    // The azimuth at a station; 0 outside the element.
    double AxisKlothAngle(double CurKilo) const;

    double R1 = 0.0, R2 = 0.0;  // radii at its start and end
    double L1 = 0.0, L2 = 0.0;  // arc lengths from the clothoid's origin to R1 and R2
    double e = 0.0;
    double A = 0.0;
    double XO1 = 0.0, YO1 = 0.0;  // centre of the arc of radius R1
    double XO2 = 0.0, YO2 = 0.0;  // centre of the arc of radius R2
    double XE0 = 0.0, YE0 = 0.0, XE = 0.0, YE = 0.0;
    double M = 0.0, MT = 0.0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    void SaveOwnRecord(TStream& St) const override;
    void LoadOwnRecord(TStream& St) override;
};

}  // namespace vialtro
