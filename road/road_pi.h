#pragma once
// TRoadPI: one vertex of a road, where two straight tangents of the plan
// alignment meet. It holds its position and station, the angles of its two
// tangents, the design values of its curve and the elements of its curve
// group, which the road's calculation fits between the tangents by the
// vertex's curve kind (KorType).
#include "geometry/clothoid.h"
#include "geometry/kor_element.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "road/road_pinakaki.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TRoad;
class TRoadPI;

// The curve kinds of a vertex.
inline constexpr int32_t KorNone = 0;
inline constexpr int32_t KorClassic = 1;      // clothoid, arc, clothoid
inline constexpr int32_t KorCubic = 2;        // cubic transition, arc, cubic transition
inline constexpr int32_t KorKanistr = 10;     // basket curve
inline constexpr int32_t KorEgg = 20;         // over two vertices, with an egg clothoid
inline constexpr int32_t KorAuxiliary = 21;   // second vertex of a two-vertex curve
inline constexpr int32_t KorTwoClassic = 22;  // over two vertices: clothoid, arc, clothoid
inline constexpr int32_t KorTwoArcs = 23;     // over two vertices: clothoid, arc, arc, clothoid

// The label prefix of vertices: the translation of "Κ#PI#".
std::string VertexLabelPrefix();

// A basket curve at an inner vertex of its road (the vertex becomes
// KorKanistr): side radii R1 and R3 about the main radius R2. The curve is
// solved from the side arcs' angles Angle1 and Angle3 (degrees), then the
// first (GivenIsFirst) or the last shift is replaced by Given and it is
// solved again from the shifts; the arcs take the radii, the resulting
// angles and shifts. False, leaving the vertex as it was, when either
// solution does not fit the vertex.
bool SetBasketCurve(TRoadPI& PI, double R1, double R2, double R3, double Angle1, double Angle3, double Given,
                    bool GivenIsFirst);

// The element codes of a curve kind's group, in travel order; none for a
// kind without a group of its own.
std::vector<int32_t> KorTypeElementCodes(int32_t korType);

class TRoadPI : public TBoundedGrxItem, public TElementVertex, public IInspectable {
public:
    // A vertex of the road with no curve, its design values from the road's
    // options and the label prefix as its label.
    explicit TRoadPI(TRoad* aOwner);
    ~TRoadPI() override;

    bool Undoable() const override { return false; }
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "PI"; }
    // The vertex point and the centres of its arcs of positive length.
    void ReCalcLimits() override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;

    // The vertex record and one record per element (code and the element's
    // own records). Reading stops at a stream that ends before the counted
    // elements (marking the container Corrupt); a record of a code without
    // a class is skipped.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;
    // The older layout: a clothoid group's values in one record.
    void LoadFromOldStream(TStream& St);
    // Whether the elements are those of the curve kind, in order.
    bool ElementsFitKorType() const;

    // What the elements ask of their vertex.
    TKorAngles StoredAngles() const override { return {Alpha, Delta, Beta, Lamda}; }
    TRealPoint VertexPoint() const override { return {X, Y}; }
    int32_t VertexKorType() const override { return KorType; }
    double NextVertexDelta() const override;
    TKorAngles NextVertexAngles() const override;
    double AxisAt(double station, double& x, double& y) const override;

    // Copies the design values from the road's options.
    void OptionsToPI();
    TRoad* Road() const;
    // The position in the road's vertex list, -1 when absent.
    int Index() const;

    // ---- elements ----
    int ElementCount() const { return static_cast<int>(Elements.size()); }
    // Negative indexes count from the end; nothing outside the list.
    TKorElement* Element(int i) const;
    // Creates the element of a code (nothing for a code without a class),
    // appended when i < 0, else inserted at i.
    TKorElement* NewElement(int32_t aType, int i = -1);
    // The elements of the curve kind with the values of the road's options.
    void DefaultElements();
    // The same elements with zero values.
    void ZeroedElements();
    // For a clothoid-arc-clothoid group (element 0 the entry transition, 1
    // the arc, 2 the exit transition): no transitions and the arc radius R.
    void SetPlainArc(double R);
    // The entry (Entry) or exit transition from one value: Given 2 the
    // shift, 1 the length, 0 the parameter A. A is completed on the arc's
    // radius and truncated to 0.01, length and shift follow from it. False,
    // changing nothing, for a group of another layout, a negative value or
    // one no transition on that radius has.
    bool SetTransitionFrom(double Value, int Given, bool Entry);
    // The first vertex of a curve over two vertices (KorEgg, the next
    // vertex being KorAuxiliary): no entry transition, the arc R1, the egg
    // clothoid of parameter A from R1 to R2 (its lengths and shift from A
    // on both radii), the arc R2 and no final transition. Elements that do
    // not fit the kind are made afresh. False, changing nothing, for a
    // radius or parameter that is not positive and finite.
    bool SetEggTransition(double R1, double R2, double A);

    // ---- angles ----
    // The deflection 180 - Beta of an inner vertex that is not auxiliary; 0 otherwise.
    double GetGamma() const;
    // Refreshes the angles, then whether the road turns left here.
    bool LeftTurnKor();
    // Places the vertex's data table. -1: beside the vertex (before the
    // start, beyond the end, or outside the turn; at the vertex on a road
    // not calculated) at angle 0, then turned to the angle of the last
    // print page whose visible area holds it. A page index: the table
    // keeps its place and takes that page's angle when the page holds it.
    void ResetPinakaki(int aPlaisio);
    // The family of the curve kind: 0, 1 (two-vertex kinds) or 2 (basket).
    int KorTypeTosgType() const;

    // ---- the curve group ----
    TRealPoint CurveStartXY() const;
    TRealPoint CurveEndXY() const;
    double CurveStart() const;
    double CurveEnd() const;
    TKorElement* GetCircleElement() const;
    TRealPoint GetCircleCenter() const;
    double GetKDLength() const;
    double GetAATLength() const;
    // The station shown to the user: with the road set's start station.
    double InfoKKiloPos() const;
    // The station at which the vertex's own group projects the point: 0 at
    // the first vertex, CurveEnd at the last, -98765 when no element takes it.
    double KmPosOfPoint(double x, double y) const;
    bool OnRadius(double, double) const { return false; }
    bool SnapOnFeature(double& myX, double& myY, double xi, double yi, double MouseSnapNearX) const;

    // ---- placed descriptions of the transitions, built on first use ----
    const KlothItemType& GetKlothItemsIn();
    const KlothItemType& GetKlothItemsOut();
    const KlothItemType& GetCubicItemsIn();
    const KlothItemType& GetCubicItemsOut();
    const KlothItemType& GetKlothItemsEgg();
    void ClearCachedItems();

    // The label without its first character.
    std::string TopLabelSuffix() const;

    // ---- editing (road_pi_inspector.cpp) ----
    // Each stores its value, then recalculates what depends on it.
    void SetX(double aX);
    void SetY(double aY);
    void SetLabel(const std::string& aLabel);
    void SetDesignSpeed(double a);
    void SetDsCycle(double a);
    void SetEpiklInLine(double a);
    void SetMaxEpCurve(double a);
    void SetMaxEpCurve2(double a);
    void SetSuperelevation(double a);
    void SetAutoDiaplat(bool a);
    // A clothoid-arc-clothoid group: the arc's radius, or the entering
    // (Leading) or the leaving clothoid's parameter, length or shift, each
    // clothoid completed for the arc by the project's clothoid edit type
    // (the radius) or by the value given, then the road recalculated. An
    // element of another kind raises EInvalidCast; a value no clothoid can
    // have (not finite, negative, or out of range for the arc) answers false;
    // neither changes anything.
    bool SetKCKRadius(double Radius);
    bool SetKCKParameter(bool Leading, double Parameter);
    bool SetKCKLength(bool Leading, double Length);
    bool SetKCKTangent(bool Leading, double Tangent);
    // The page "Γενικά" with the groups "Θέση" and "Διάφορα".
    void RegisterProperties(TObjectInspector& oi) override;
    // The legend of the curve group's lengths by curve kind, and its numbers.
    std::string CurveLegend() const;
    std::string CurveLegendValues() const;
    // Whether the vertex lies between the first and the last of its road.
    bool IsInnerVertex() const;

    double X = 0, Y = 0;
    double KKiloPos = 0;
    double XKT = 0, YKT = 0;
    double XKT2 = 0, YKT2 = 0;
    double Xd = 0, Yd = 0;
    double XT1 = 0, YT1 = 0, XT2 = 0, YT2 = 0;
    double KA = 0, KAT = 0;
    double KDelta = 0;
    double AE = 0, ATET = 0;
    double AVDVA = 0;
    double Beta = 0, Alpha = 0, Delta = 0, Lamda = 0;
    double d = 0;
    double DesignSpeed = 0, V85Speed = 0, AllowedSpeed = 0;
    double Zapo = 0, ZapoT = 0;
    double MaxEpCurve = 0, MaxEpCurve2 = 0;
    double DsCycle = 0;
    double EpiklInLine = 0;
    double SuperElevation = 0;
    int32_t KorType = 0;
    int32_t Master = 0;
    std::vector<std::unique_ptr<TKorElement>> Elements;
    bool AutoDiaplat = false;
    std::string TopLabel;
    bool CalcError = false;
    // The vertex's data table, drawn beside it.
    TPinakaki Pinakaki{this};
    // A box that holds the vertex and every point of its curve group, set
    // by the road's calculation; the point search skips far groups by it.
    TRealRect GroupBox;
    // Sets GroupBox from the vertex and its elements.
    void UpdateGroupBox();

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // What a moved vertex and a changed curve value recalculate.
    void PositionChanged();
    void SuperelevationChanged();
    bool SetKCKValue(bool Leading, int given, double value);
    void ClothoidGroupChanged();

    // What the curve-kind editor of the inspector sees of this vertex
    // (made on first registration; owned by the vertex).
    std::unique_ptr<TCloneable> FDialogOwner;
    const KlothItemType& Cached(std::unique_ptr<KlothItemType>& slot, int which);
    void BuildElements(bool zeroed);

    std::unique_ptr<KlothItemType> _KlothIn, _KlothOut, _CubicIn, _CubicOut, _Egg;
    mutable int FIndexHint = -1;
};

}  // namespace vialtro
