#pragma once
// The circular elements of a curve group: the main arc (code 10) and the
// side arcs of a basket curve (codes 11 and 12).
#include "geometry/kor_element.h"

namespace vialtro {

class TGeneralCycleElement : public TKorElement {
public:
    using TKorElement::TKorElement;

    // The centre, within MouseSnapNearX of the mouse point.
    bool SnapOnFeature(double& myX, double& myY, double xi, double yi, double MouseSnapNearX) const override;
    // "R = " and the radius with 3 decimals.
    std::string GetString() const override;
    bool KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const override;
    // The azimuth is not normalised: it lies between -90 and 270.
    double AngleXYOfKiloPos(double KPos, double& x, double& y) const override;
    // The point AngleXYOfKiloPos answers, from StartTheta (the radians of
    // the radius to the start) and LeftTurn, both the same along the element.
    double StartTheta() const;
    void PointFromTheta(double t0, bool left, double KPos, double& x, double& y) const;
    double RadiusAtKiloPos(double) const override { return R; }
    int CurveType() const override { return 0; }
    TSampledForm SampledForm() const override { return TSampledForm::Arc; }
    void Translate(double XOff, double YOff, double ZOff) override;

    double R = 0.0;  // radius
    double XO = 0.0, YO = 0.0;    // centre
    double XE0 = 0.0, YE0 = 0.0;  // foot of the centre on the entering tangent
};

class TCycleElement : public TGeneralCycleElement {
public:
    using TGeneralCycleElement::TGeneralCycleElement;

    double GetLengthAtDist(double d) const override;
    void Translate(double XOff, double YOff, double ZOff) override;

    double e1 = 0.0, e2 = 0.0;      // shifts of the arc by the entry and exit transitions
    double XE0T = 0.0, YE0T = 0.0;  // foot of the centre on the leaving tangent

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    void SaveOwnRecord(TStream& St) const override;
    void LoadOwnRecord(TStream& St) override;
};

class TCycleSideElement : public TGeneralCycleElement {
public:
    using TGeneralCycleElement::TGeneralCycleElement;

    double GetLengthAtDist(double d) const override;

    double e = 0.0;   // shift
    double KA = 0.0;  // a parameter of the basket curve

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    void SaveOwnRecord(TStream& St) const override;
    void LoadOwnRecord(TStream& St) override;
};

}  // namespace vialtro
