#pragma once
// The area item of a cross section: a closed polygon of section points that
// belongs to a work of the earthwork catalogue, with its area and a length
// measure by the rule of the work's family. The section owns its areas;
// they are made from a closed curve, between two curves, or drawn by the
// user point by point in the section window (Kind 1).
#include "properties/code_editors.h"
#include "properties/inspectable.h"
#include "sections/sec_item.h"
#include "sections/sec_point.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

class TCurveWorkCatalogue;
class TObjectInspector;
class TStream;

// Kinds of area.
inline constexpr int32_t ekComputed = 0;
inline constexpr int32_t ekUserDrawn = 1;

class TEmbado : public TSecItem, public TSecPointOwner, public IInspectable, public IWorkCodeOwner {
public:
    // Work code 16, help id 2040.
    explicit TEmbado(TCloneable* aOwner = nullptr);

    double Embado() const { return _Embado; }
    void SetEmbado(double v) { _Embado = v; }
    double Mhkos() const { return _Mhkos; }
    void SetMhkos(double v) { _Mhkos = v; }
    // The name of the area's work: for works 1 and 2 the name of the first
    // column they feed, when they feed one.
    std::string WorkName() const;
    // The translated "Εμβ." and the work's name, in double quotes.
    std::string Name() const;

    // ---- points ----
    int32_t Count() const { return PList.Count(); }
    void ClearPoints();
    // A negative index counts from the end; out of range deletes nothing.
    void DeletePoint(int32_t idx);
    // Appended, or inserted at index when 0 <= index < count; nullptr for a
    // kind other than 1, 2, 3. With org: a copy of its kind, geometry and
    // attributes. XY: kind, geometry and pen-up, the area's work and road.
    TSecPoint* NewPoint(int32_t index, const TSecPoint& org);
    TSecPoint* NewPointXY(int32_t index, const TSecPoint& org);
    // A point of a kind at (aX, aY) with the area's work and road, FytFlag
    // -1; a circle or an arc gets the radius |aR|.
    TSecPoint* NewPoint(int32_t index, int32_t aTypos, double aX, double aY, double aR);
    void ReversePointOrder();
    // A point's coordinates; 0 and nothing for an index out of range.
    double GetPointX(int32_t i) const;
    double GetPointY(int32_t i) const;
    void SetPointX(int32_t i, double v);
    void SetPointY(int32_t i, double v);
    // The points' X and Y as indexed real properties for the point grid;
    // the point count.
    int RegisterMultiProperties(TObjectInspector& inspector);
    // Page "Γενικά": the work, the length and the area; the points, and the
    // view's current point of the area with the previous/next buttons.
    void RegisterProperties(TObjectInspector& oi) override;
    // The work editor's catalogue: that of the section set owning the area.
    const IEarthworkCatalogue* WorkCatalogue() const override;
    bool IsSectionArea() const override { return true; }
    // A code of 0 or more makes the area and every point of it of that
    // work (0 when the catalogue has none), the points of its family;
    // negative codes change nothing.
    void SetErgasiaByCode(int32_t aCode);
    // The view's current point of the area: its index (-1 when the area is
    // not the current item or no point is current) and coordinates
    // (-98765 without one).
    int32_t CurrentPointIndex() const;
    double CurrentPointX() const;
    double CurrentPointY() const;
    void SetCurrentPointX(double v);
    void SetCurrentPointY(double v);

    // ---- quantities ----
    // Arranged, then the signed area over the lowest point's level:
    // positive for a clockwise polygon. Nothing below 2 points.
    void CalcEmbado();
    // The same without arranging (while points are being added).
    void CalcEmbadoRealTime();
    // The length by the family of the area's work; nothing below 2 points.
    void CalcMhkos(int32_t aSide, int32_t aKind);
    // Cut at the vertical X = xPos, keeping the left part (KeepSide 1) or
    // the right one; the length by the family tcfCode (a lining stays 0).
    // Both answer true; at 2 points or fewer nothing changes.
    bool SplitEmbadoExtended(double xPos, int32_t KeepSide, int32_t tcfCode, int32_t tcside, int32_t tcEpendKind);
    // The same with the polygon made clockwise first and the length by the
    // area's curve (none: 0).
    bool SplitEmbado(double xPos, int32_t KeepSide);
    // Repeated points dropped, later repeats of a position made exact, and
    // the polygon closed with a point of codes -10000 when it is open.
    void Arrange();

    // ---- copies; nothing for nullptr ----
    void CopyPropertiesTo(TEmbado* cln) const;
    void CopyPointsTo(TEmbado* cln) const;
    void CopyXYPointsTo(TEmbado* cln) const;
    void CopyTo(TEmbado* cln) const;

    // ---- the drawable item ----
    // Only an area drawn by the user is drawn: its outline faintly in the
    // work's colour.
    void Draw() override;
    // Filled and outlined in the work's colour, every point marked, the
    // current point in red.
    void DrawSelected() override;
    // The outline turned (aAngle defined), else scaled (a scale defined),
    // else moved.
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void ReCalcLimits() override;
    // Half the click tolerance inside the polygon, else the nearest vertex
    // distance (max of |dx|, |dy|) below the tolerance, else 1e100.
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    // Areas offer no snap.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override { return Name(); }
    std::string ObjectIdentifier() const override { return "Cross section area"; }

    // ---- drawing an area point by point in the section window ----
    // Modes: 0 a new area, 1 a point before the current one, 2 after it, 3
    // the current point moved.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    void LoadFromStream(TStream& St) override { ReadFromStream(St); }
    // False when no area record was there.
    bool ReadFromStream(TStream& St);
    void SaveToStream(TStream& St) const override;

    // The area's points take their codes from it explicitly.
    bool NewPointCodes(RSecPointCodes& codes) const override { return false; }
    const TSecPointList* IndexedPoints() const override { return nullptr; }

    double _Embado = 0;
    double _Mhkos = 0;
    int32_t CurveId = -1;
    TSecPointList PList;
    int32_t Road = 0;
    int32_t Kind = ekComputed;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // The section item's copy, then CopyTo.
    void AssignTo(TCloneable& clone) const override;

private:
    // Made when the inspector first asks.
    mutable std::shared_ptr<TCurveWorkCatalogue> WorkList;
    TSecPoint* Place(int32_t index, std::unique_ptr<TSecPoint> p);
    double ClickTolerance() const;
    // The cut; family 13 measures nothing when measureLining is false.
    void Cut(double xPos, int32_t KeepSide, bool clockwise);
    void MeasureByFamily(int32_t fCode, int32_t aSide, int32_t aKind);
};

}  // namespace vialtro
