#pragma once
// TDrawingKloth: a piece of a transition curve laid along a tangent (kind
// 8): a clothoid of parameter A, or (Cubic) a parabola of type
// CubicAccuracy (0 cubic, 1 cubic of the railway rule, 2 symmetric, 3
// corrected cubic, 4 fourth degree), drawn between the arc lengths (for a
// parabola the abscissae) L1 and L2. Points 0 and 1 are placed by the user
// (the curve's start and a second point of its tangent); 2 and 3 are the
// centres of curvature at L1 and L2, 4 and 5 the curve points there.
// Inversed turns the curve to the left of the tangent.
//
// Stream: a record holding the item header record, R1, R2, L1, L2, A
// float64, Inversed, Cubic, CubicAccuracy uint8; then a multi-record of the
// six vertices (more are skipped).
#include "geometry/clothoid.h"
#include "graphics/drawing_item.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vialtro {

class TDrawingVertex;

inline constexpr int32_t MaxParabolaType = 4;

class TDrawingKloth : public TDrawingItem {
public:
    explicit TDrawingKloth(TCloneable* aOwner);
    ~TDrawingKloth() override;

    std::array<std::unique_ptr<TDrawingVertex>, 6> Point;
    KlothItemsType Params;
    double R1 = 0, R2 = 0, L1 = 0, L2 = 0, A = 0;
    bool Cubic = false;
    bool Inversed = false;
    int32_t CubicAccuracy = 0;

    TRealPoint GetPoint(int32_t i) const;
    void SetPoint(int32_t i, TRealPoint p);
    // After the parameters changed: the points again, the view redrawn.
    void Recalc();
    void SetInversed(bool Value);
    void SetCubicAccuracy(int32_t Value);
    // The parameter dialog the program installs: edits R1, R2, A, L1 and L2;
    // false for Cancel.
    static std::function<bool(TDrawingKloth& Item)> EditParameters;
    TRealPoint PointAtLength(double s) const;
    void CalcPoints();
    // The distance of the point from the drawn part, with the curve point
    // in (sx, sy); 1e100 beyond the drawn part.
    double DistFromXY(double xi, double yi, double& sx, double& sy) const;

    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void Print() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes) override;
    bool SelectItemAt(double xi, double yi) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;

    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int32_t PreDone() override;

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Drawing clothoid"; }
    void RegisterProperties(IDrawingPropertySink& Sink) override;

    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    void MovePoint(int32_t i, double x, double y);
    // The tangent angle at s, degrees.
    double TangentAngle(double s, double R) const;
    // Arc length at which the clothoid's series stops (90 degrees).
    double SeriesLimit() const;
    // Samples from L1 to L2 by n steps (a negative sample ends them at 0).
    template <class F>
    void Samples(int32_t n, F&& f) const;
};

// The names of the five parabola types, in type order (untranslated).
const char* ParabolaTypeName(int32_t Type);

}  // namespace vialtro
