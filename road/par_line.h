#pragma once
// TParLine: a line of a road beside its axis (pavement, deck, carriageway
// axis, hard shoulder, median, slope and land-take edges, user lines), told
// apart by a signed id: its magnitude says what the line is, its sign the
// side (negative left, 0 the axis). The line is a list of points in station
// order; each point's transition code gives the offset law of the stretch
// to the next point. Offsets are signed like the id and measured from the
// axis, or from the parent line when the line has one.
#include "core/real_point.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TGenericOutput;
class TParPoint;
class TRoad;

// The name of a line id (by its magnitude), untranslated.
std::string ParIdName(int id);
// The colour of a line id, packed 0xAARRGGBB (alpha 0 meaning opaque for
// the plain colours): the cut or fill colour for slope-start and land-take
// lines, -1 for the ids without a colour.
int64_t ParIdColor(int id, bool Cut);
// The fixed cut and fill colours of slopes, packed ARGB.
constexpr uint32_t ParCutColor = 0xCCFF8000u, ParFillColor = 0xCC33FF00u;

class TParLine : public TBoundedGrxItem, public IInspectable {
public:
    explicit TParLine(TRoad* aOwner, int32_t aId = -1);
    ~TParLine() override;

    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Road line"; }
    // "Οριογραμμές δρόμου"; or the id's name, the side and the road's name.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    void ReCalcLimits() override;
    // Removes the line from its road, which frees it.
    void DeleteItem() override;
    // The line record and the multi-record of its points.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    TRoad* Road() const;
    // The pen of a user line (±150) on the general page, and the id on the
    // debug page with the internal features on.
    void RegisterProperties(TObjectInspector& oi) override;
    // The entries of the point the view has picked (a valid index), with
    // the point as the inspector's owner object.
    void RegisterPointProperties(TObjectInspector& oi, int item);
    // The position in the road's line list, -1 when absent.
    int Index() const;

    // ---- points ----
    int Count() const { return static_cast<int>(ParPoints.size()); }
    // Negative indexes count from the end; nothing outside.
    TParPoint* iPoint(int i) const;
    TParPoint* NewPoint();
    TParPoint* OldPoint();
    TParPoint* InsertPoint(int i);
    TParPoint* InsertOldPoint(int i);
    void DeletePoint(int i);
    void Clear();
    // Puts the point back in station order; a point never passes one of an
    // equal station.
    void FixItemXth(TParPoint* pt);
    // The position of a point in the list, -1 when absent.
    int IndexOfPoint(const TParPoint* pt) const;
    // The first point from Hint on whose station is greater than iXth;
    // Count() when none, -1 for an empty line.
    int GetParallelPos(double iXth, int Hint) const;
    // A point within 5e-4 of the station, -1 when none.
    int ParPointAtXth(double iXth) const;

    // ---- offsets and positions ----
    // The offset on the stretch that starts at point aNo; -98765 past the
    // last point, the last point's offset at the last point.
    double GetWidthAtXthAndPoint(double Xth, int aNo) const;
    // The line's own offset (without the parent's); -98765 before the first
    // point or on an empty line.
    double GetWidthAtXth(double Xth) const;
    // As GetWidthAtXth, searching from Hint, which becomes the stretch's
    // first point.
    double GetWidthAtXthHinted(double Xth, int& Hint) const;
    // GetWidthAtXth with the station clamped to the road.
    double ExtGetWidthAtXtH(double Xth) const;
    // The offset with the parent's and the plan point at it.
    bool GetWidthXYAtXth(double Xth, double& Width, double& X, double& Y) const;
    bool GetWidthXYAtXth(double Xth, double& Width, TRealPoint& P) const;
    bool ExtGetWidthXYAtXth(double Xth, double& Width, TRealPoint& P) const;
    // The offset used on roundabout legs.
    double GetSpecialWidthAtXth(double Xth) const;
    // The radius of the circle through the line's points 0.02 before and
    // after the station; -1 when they lie on a straight line.
    double GetRadiusAtXth(double Xth) const;
    double GetRadiusAtXth(double Xth, bool& lTurn) const;

    // ---- hiding stretches ----
    void PenUpFromToEnd(double Xth, bool ToEnd);
    void PenUpFromToEnd(double X1, double Y1, bool ToEnd);
    void PenUpSegment(double Xth1, double Xth2);
    void PenUpSegment(double X1, double Y1, double X2, double Y2);
    void PenUpSegmentSpecial(double Xth1, double Xth2, bool IsLegOfRound, double w1, double w2);
    // The transition data of the widening of line aId active at the
    // point's station.
    void FillId1Id2LdR(TParPoint* Point, int aId) const;

    // ---- pen (copied to the line of the other side, except user lines) ----
    void SetColor(int32_t Col);
    void SetLType(int32_t Value);
    void SetLWidth(int32_t Value);
    void SetLTypeFactor(double Value);
    void SetInvert(bool Value);

    // Drawing data must be rebuilt.
    void ResetDrawing();

    // ---- drawing points ----
    // ParIdColor of the id on cut.
    int64_t ParColor() const { return ParIdColor(ID, true); }
    // The print row of the id (cut or fill rows of 111 and 121), -1 for none.
    int ParIdToPrnIdx(bool OnCut) const;
    // The drawing points (walked once until the line changes) and their
    // simplification to the current tolerance.
    void FillForDraw();
    // The stretch from point a - 1 to point a; Mode 0 prints, 1 draws,
    // 2 and 3 build a polyline (3 with arcs as bulges).
    void FillSegment(int a, uint8_t Mode, double Step);
    // The stretch from point a to point a + 1 walked along the axis.
    void FillSegmentAlongAxis(int a, uint8_t Mode, double Step);
    // Bulge: the arc from this point to the next (0 for a straight piece).
    void AppendDrawPoint(double X, double Y, double Xth, uint8_t PenUp, uint8_t Forced, uint8_t Color,
                         bool ToPrinter, double Bulge = 0);
    void PrintPolylinePoint(double X, double Y, double Xth, uint8_t PenUp, uint8_t Forced, uint8_t Color,
                            double Bulge = 0);
    void AppendLodPoint(const TDrawPnt& P);
    void BuildLodPoints();
    // The whole line at the step without simplification; Points is left as
    // it was when the line gives fewer than two points.
    void MakePolyline(TDrawPntArray& Points, double Step, bool WithArcs);
    // Whether this line is hidden by the user edge beside it (51 by 52,
    // 101 by 102).
    bool HiddenByUserEdge() const;

    void Draw() override;
    void DrawSelected() override;
    // Through the view's output driver.
    void Print() override;
    // Through the driver given.
    void PrintTo(TGenericOutput& Output);
    bool GetSubObjectCenter(double& xc, double& yc) const override;
    double DistFromItem(double xi, double yi, TFloatData& FloatData) override;
    double DistFromPoint(double xi, double yi) const;
    bool SelectItemAt(double xi, double yi) override;
    // The line's points, else the line itself, when the plan view's road
    // line snaps are on and the road's lines are shown there (159).
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;

    TDrawPntArray DrawPnt = TDrawPntArray(100);
    TDrawPntArray LodPnt;
    int32_t LodPntCount = 0;
    double LastLodDist = 0;
    // While set, the point setters do not tell the project of each change
    // (a rebuild tells it once).
    bool Quiet = false;
    // Widens the limits by a point (without notice while Quiet).
    void Widen(double x, double y);

    int32_t HintKor = 0;
    bool Preview = false, Printing3D = false;
    int32_t PrintLastColor = -1;
    int32_t DrawPntCount = 0;
    bool PrnLod = false;
    double w = 0, Xth1 = 0, Xth2 = 0;
    int32_t ID = -1;
    int32_t _Color = 0xFFFFFF, _LType = 1, _LWidth = 1;
    double _LTypeFactor = 1.0;
    bool _Invert = false;
    std::vector<std::unique_ptr<TParPoint>> ParPoints;
    TParLine* Parent = nullptr;
    bool DrawDone = false;

protected:
    // How many entries of DrawPnt from the start were written since it was
    // last cleared.
    size_t FDrawPntWritten = 0;

    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    friend class TParPoint;
    TParPoint* AddPoint(int at, bool oldMethod, bool followAxis);
    // A point of a hidden stretch's end at the station, with the offset
    // there.
    TParPoint* CutPoint(double Xth, double W);
    // The line -ID of the road when the pen goes to both sides, recorded for
    // undo first.
    TParLine* PenPartner();
public:
    // Tells the project that the line changed.
    void Changed() const;
    // The vertex and station of the axis-walk hint, and their return (a
    // line kept as a rebuild left it gets the hint that rebuild left).
    void AxisHintState(int& Hint, double& Xth) const
    {
        Hint = FAxisHint;
        Xth = FAxisHintXth;
    }
    void SetAxisHintState(int Hint, double Xth) const
    {
        FAxisHint = Hint;
        FAxisHintXth = Xth;
    }
    // The vertex at which the axis walk of a station at or after the last
    // one may start, and its update.
    int AxisHint(double xth) const;
    void KeepAxisHint(double xth, int koryfi) const;

private:
    TRoad* FRoad;
    mutable int FAxisHint = 0;
    mutable double FAxisHintXth = Undefined;
};

}  // namespace vialtro
