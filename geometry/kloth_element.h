#pragma once
// The clothoids of a curve group: the entry clothoid (code 21, curvature
// growing along the station) and the exit clothoid (code 22).
#include "geometry/kor_element.h"

namespace vialtro {

// The values a clothoid and a cubic-family transition share, in stream order.
struct TTransitionFields {
    double R = 0.0;  // radius of the arc it joins
    double L = 0.0;  // its length
    double e = 0.0;  // shift of the arc
    double A = 0.0;  // parameter, A^2 = R L
    double XO = 0.0, YO = 0.0;    // centre of the joined arc
    double XE0 = 0.0, YE0 = 0.0;  // foot of that centre on the main tangent
    double XE = 0.0, YE = 0.0;    // the point opposite the centre, at abscissa M
    double M = 0.0;   // abscissa of the centre from the tangent-side end
    double MT = 0.0;  // abscissa of the arc-side end minus M

    void CopyTransitionFields(const TTransitionFields& from) { *this = from; }
    void SaveTransitionFields(TStream& St) const;
    bool LoadTransitionFields(TStream& St);
    void TranslateTransitionFields(double XOff, double YOff);
};

namespace transition_detail {
// The frame a transition's local coordinates (u, v) are placed in: its
// origin and the directions of u and v.
struct TTransitionFrame {
    double X = 0.0, Y = 0.0;
    double CosU = 1.0, SinU = 0.0;
    double CosV = 0.0, SinV = 1.0;
    void Place(double u, double v, double& x, double& y) const
    {
        x = X + u * CosU + v * CosV;
        y = Y + u * SinU + v * SinV;
    }
};
}  // namespace transition_detail

class TKlothElement : public TKorElement, public TTransitionFields {
public:
    using TKorElement::TKorElement;

    // "L = " and the length with 3 decimals.
    std::string GetString() const override;
    bool KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const override;
    double AngleXYOfKiloPos(double KPos, double& x, double& y) const override;
    double RadiusAtKiloPos(double KPos) const override;
    int CurveType() const override { return 1; }
    TSampledForm SampledForm() const override { return TSampledForm::Clothoid; }
    double GetLengthAtDist(double d) const override { return (R + d) / R * L; }
    void Translate(double XOff, double YOff, double ZOff) override;

    // The tangent direction at arc length s from the tangent-side end.
    double CalcKlothAngle(double DistOnKloth) const;
    // The azimuth at a station; 0 outside the element.
    double AxisKlothAngle(double CurKilo) const;
    // The point AngleXYOfKiloPos answers is PlacementFrame().Place(u, v) of
    // the local coordinates LocalXY gives for the station; the frame stays
    // the same along the element while its vertex's angles do.
    transition_detail::TTransitionFrame PlacementFrame() const;
    void LocalXY(double KPos, double& u, double& v) const;


protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
    void SaveOwnRecord(TStream& St) const override { SaveTransitionFields(St); }
    void LoadOwnRecord(TStream& St) override { LoadTransitionFields(St); }

private:
    bool Placeholder() const { return Length == 0 && A == 0; }
    // The angles the exit clothoid is placed by.
    TKorAngles ExitAngles() const;
};

}  // namespace vialtro

namespace vialtro::transition_detail {
// The signed distances of a point from the normals at a transition's two
// ends: d0 at its tangent-side end (entry) or leaving end (exit), d1 at its
// arc-side end. T is the vertex point the exit's leaving tangent runs to.
void EndNormals(const TKorElement& e, const TTransitionFields& t, bool exit, TRealPoint T, double px, double py,
                double& d0, double& d1);
// The plan point of local coordinates (u, v): entry forms from the start
// along Alpha + 180, exit forms from the end back along Delta; the frames
// those points are placed in.
TTransitionFrame EntryFrame(const TKorElement& e, const TKorAngles& a);
TTransitionFrame ExitFrame(const TKorElement& e, const TKorAngles& a);
void PlaceEntry(const TKorElement& e, const TKorAngles& a, double u, double v, double& x, double& y);
void PlaceExit(const TKorElement& e, const TKorAngles& a, double u, double v, double& x, double& y);
}  // namespace vialtro::transition_detail
