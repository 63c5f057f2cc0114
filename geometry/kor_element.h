#pragma once
// TKorElement: one element of a road vertex's curve group (a circular arc, a
// side arc of a basket curve, an entry or exit clothoid, a cubic-family
// transition or an egg clothoid between two arcs). The curve computation of
// the road stores the geometry in it; the element answers the axis point and
// azimuth at a station, the station and signed offset of a plan point, the
// radius at a station and the length of a parallel, and clones and streams
// itself.
//
// Stations are metres along the road axis; angles degrees counter-clockwise
// from +x; offsets positive to the right of the direction of travel; a radius
// of -1 is infinite. An element reaches its vertex and road only through
// TElementVertex, which the road vertex implements.
#include "core/real_point.h"
#include "geometry/kor_angles.h"
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TStream;

// Element codes (ElementType).
inline constexpr int32_t ElementArc = 10;
inline constexpr int32_t ElementSideArcFirst = 11;
inline constexpr int32_t ElementSideArcLast = 12;
inline constexpr int32_t ElementKlothIn = 21;
inline constexpr int32_t ElementKlothOut = 22;
inline constexpr int32_t ElementEgg = 30;  // 30, 31 and 32
inline constexpr int32_t ElementCubicIn = 41;
inline constexpr int32_t ElementCubicOut = 42;

// What an element needs of the vertex that owns it and of its road.
class TElementVertex {
public:
    virtual ~TElementVertex() = default;
    // The angles as the vertex holds them.
    virtual TKorAngles StoredAngles() const = 0;
    virtual TRealPoint VertexPoint() const = 0;
    virtual int32_t VertexKorType() const = 0;
    // The stored Delta of the next vertex (the vertex's own when it is last).
    virtual double NextVertexDelta() const = 0;
    // The angles of the next vertex computed from its neighbours.
    virtual TKorAngles NextVertexAngles() const = 0;
    // The road's axis point at a station and the azimuth there.
    virtual double AxisAt(double station, double& x, double& y) const = 0;
};

class TKorElement : public TCloneable {
public:
    explicit TKorElement(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}

    // Two records: the 13 values below, then the class's own.
    virtual void LoadFromStream(TStream& St);
    virtual void SaveToStream(TStream& St) const;
    // A snap point near (xi, yi) within MouseSnapNearX; none in the base.
    virtual bool SnapOnFeature(double& myX, double& myY, double xi, double yi, double MouseSnapNearX) const
    {
        return false;
    }
    // A short text of the element by its radius or length.
    virtual std::string GetString() const = 0;
    // True when the point lies between the normals at the element's ends;
    // then the station of its foot and its signed offset.
    virtual bool KmPosOfPoint(double XPoint, double YPoint, double& kmpos, double& dfromstreet) const = 0;
    // The axis point at a station; the azimuth there as the result.
    virtual double AngleXYOfKiloPos(double KPos, double& x, double& y) const = 0;
    virtual double RadiusAtKiloPos(double KPos) const = 0;
    virtual int CurveType() const { return 2; }
    // How TElementSampler evaluates the element: through AngleXYOfKiloPos
    // station by station, unless a class answers a form of its own (a class
    // that answers one and changes AngleXYOfKiloPos answers its own again).
    enum class TSampledForm : uint8_t { ByStation, Clothoid, Arc };
    virtual TSampledForm SampledForm() const { return TSampledForm::ByStation; }
    // The length of the parallel at distance d, d measured away from the
    // centre of curvature.
    virtual double GetLengthAtDist(double d) const = 0;
    // Moves every stored point (ZOff is ignored).
    virtual void Translate(double XOff, double YOff, double ZOff);

    double EndKiloPos() const { return Kilopos + Length; }

    // The vertex as the element sees it: a detached element sees a vertex
    // at the origin with zero angles and no axis.
    const TElementVertex& Vertex() const;
    // AngleNearerToSum on the vertex's stored angles: a left turn.
    bool LeftTurn() const;

    int32_t ElementType = 0;
    double Length = 0.0;
    double Kilopos = 0.0;
    double X1 = 0.0, Y1 = 0.0;
    double X2 = 0.0, Y2 = 0.0;
    double XZ1 = 0.0, YZ1 = 0.0, XZ2 = 0.0, YZ2 = 0.0;
    double XK = 0.0, YK = 0.0;
    double f = 0.0;                      // central angle of the group's arc, degrees
    const TElementVertex* Koryfi = nullptr;  // the owning vertex; not owned, never streamed

protected:
    void AssignTo(TCloneable& clone) const override;
    // The class's own values, as the second record.
    virtual void SaveOwnRecord(TStream& St) const = 0;
    virtual void LoadOwnRecord(TStream& St) = 0;

    // The false-position station search of the transitions between the
    // normals d0 (at base) and d1 (at base + hi). With roadAxis the road's
    // axis is evaluated, else the element's own; maxEvaluations bounds the
    // evaluations (the search answers false beyond it).
    bool TransitionStation(double XPoint, double YPoint, double d0, double d1, double hi, double base, bool roadAxis,
                           int maxEvaluations, double& kmpos, double& dfromstreet) const;
    double EvalAxis(bool roadAxis, double station, double& x, double& y) const;
};

// The element class of a code, with ElementType set; nothing for a code
// that has none.
std::unique_ptr<TKorElement> CreateKorElement(int32_t code, TCloneable* aOwner);

// The signed distance of a point from the line through (x, y) in the
// direction a (degrees); positive on the right.
double SignedDistToDirection(double x, double y, double a, double px, double py);
// A number in fixed notation with the given decimals and '.'.
std::string FixedText(double v, int decimals);
// Rounding to decs decimals, halves to the even neighbour.
double RoundToDecimals(double v, int decs);

}  // namespace vialtro
