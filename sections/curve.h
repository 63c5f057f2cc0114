#pragma once
// The section curve: every line of a cross section (ground, design line,
// pavement layers, slopes, linings, walls, guides, outlines, free lines)
// as an ordered list of section points with the codes that say what it is
// (family, work, branch, side, road), the settings the computation reads
// from it and a few working marks. A curve lives in one section, which owns
// it through its curve list and is its owner; the list hands out the ids.
#include "geometry/section_constants.h"
#include "geometry/unique_list.h"
#include "properties/code_editors.h"
#include "properties/inspectable.h"
#include "sections/sec_item.h"
#include "sections/sec_point.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCurve;
class TCurveList;
class TDiatomh;
class TEmbado;
class TGenericOutput;
class TErgasies;
class TSecErrorList;
class TSecMsgOwner;
class TTomes;

// What a curve asks of the section that owns it.
class TCurveHost {
public:
    virtual ~TCurveHost() = default;
    // The road set id of the set that owns the section; -1 when the
    // section is not in a set.
    virtual int32_t CurveRoadId() const = 0;
    // The section's curves of a family, of any branch and side.
    virtual std::vector<TCurve*> CurvesOfFamily(int32_t fCode) const = 0;
    // The works catalogue the curve's names and family rules come from;
    // nullptr for the built-in one.
    virtual const TErgasies* CurveCatalogue() const { return nullptr; }
    // Where the curve's computation messages go, under which owner, and the
    // section's name for the error dialogs; nullptr for no messages.
    virtual TSecErrorList* CurveErrors() const { return nullptr; }
    virtual TSecMsgOwner* CurveMsgOwner() { return nullptr; }
    virtual std::string CurveSectionName() const { return {}; }
};

// End selectors of the extension and trimming operations; any other value
// selects neither end.
inline constexpr int32_t esFirst = 1;
inline constexpr int32_t esLast = 2;
inline constexpr int32_t esBoth = 4;
inline bool SelectsFirstEnd(int32_t aSide) { return aSide == esFirst || aSide == esBoth; }
inline bool SelectsLastEnd(int32_t aSide) { return aSide == esLast || aSide == esBoth; }

// Branches of a curve.
inline constexpr int32_t klUndefined = 0;
inline constexpr int32_t klLeft = 1;
inline constexpr int32_t klRight = 2;
inline constexpr int32_t klSingle = 3;

// The stepping directions.
inline constexpr int32_t mdTowardsFirst = 1;
inline constexpr int32_t mdTowardsLast = 2;

// Point attributes of SetPointFlags, and the value that stands for an
// attribute's default.
enum TPointFlag : int32_t {
    pfFCode, pfECode, pfEId, pfSide, pfKlados, pfRoad, pfFytFlag, pfIsWhat, pfIsWhatSide, pfTomh, pfInOut, pfPenUp
};
inline constexpr int32_t PointFlagDefault = -1000;

// The works catalogue of a curve's section as the inspector's work editor
// reads it.
class TCurveWorkCatalogue : public IEarthworkCatalogue {
public:
    std::vector<TCatalogueWork> Works() const override;
    const TCatalogueWork* WorkByCode(int32_t code) const override;
    const TCatalogueWork* WorkByFullName(const std::string& fullName) const override;
    const TErgasies* Erg = nullptr;

private:
    mutable std::vector<TCatalogueWork> Cache;
};

class TCurve : public TSecItem, public TSecPointOwner, public IInspectable, public IWorkCodeOwner {
public:
    explicit TCurve(TCloneable* aOwner = nullptr);
    // A curve of the given road: for the curves of a section read from its
    // block, whose road the section looks up once for all of them.
    TCurve(TCloneable* aOwner, int32_t aRoad);

    // ---- points; an index outside the list raises EListIndexError ----
    int32_t Count() const { return PList.Count(); }
    TSecPoint& Point(int32_t i) const;
    double GetX(int32_t i) const { return Point(i).X(); }
    double GetY(int32_t i) const { return Point(i).Y(); }
    void SetX(int32_t i, double v) { Point(i).SetX(v); }
    void SetY(int32_t i, double v) { Point(i).SetY(v); }
    // The radius of a circle point; 0 for other kinds. Writing is ignored
    // for points that are not circles.
    double GetR(int32_t i) const;
    void SetR(int32_t i, double v);
    bool GetPenUp(int32_t i) const { return Point(i).PenUp(); }
    void SetPenUp(int32_t i, bool v) { Point(i).SetPenUp(v); }
    int32_t Typos(int32_t i) const { return Point(i).Typos(); }

    // Empties the points and the stepping position.
    void ClearPoints();
    void DeletePoint(int32_t index);
    // A copy of org (its kind, geometry and every attribute) before index,
    // appended when index is negative or not below the count; nullptr for a
    // kind other than 1, 2, 3.
    TSecPoint* NewPoint(int32_t index, const TSecPoint& org);
    // The same kind and geometry with the pen-up mark; the codes this
    // curve's.
    TSecPoint* NewPointXY(int32_t index, const TSecPoint& org);
    // A point of a kind (1, 2, 3) at (aX, aY) with this curve's codes; a
    // circle or arc gets the radius |aR|.
    TSecPoint* NewPoint(int32_t index, int32_t aTypos, double aX, double aY, double aR);
    // The points istart..istop (-1: the first, the last) given attribute
    // values; a first flag of -1 resets every attribute to the curve's.
    void SetPointFlags(std::vector<int32_t> Flags, std::vector<int32_t> Vals, int32_t istart, int32_t istop);
    // The 1-based position of the first point generated by that typical
    // point, and it as text; -1 and empty when none.
    int32_t GetPointFromTypPoint(const TTypPointRec& aPnt, std::string& aStr) const;

    // ---- codes ----
    int32_t Side() const { return _Side; }
    // The curve's own points (of its id) follow.
    void SetSide(int32_t aVal);
    void SetKlados(int32_t aVal);
    void SetRoad(int32_t aVal) { Road = aVal; }
    // The work codes renumbered through a table indexed by the old code;
    // codes outside it stay.
    void ConverteCodes(const std::vector<int32_t>& eConv);
    // Ground, design line, topsoil and the outlines.
    bool isUnique() const { return _eCode == 1 || _eCode == 2 || _eCode == 3 || _eCode < 0; }
    // The road number shown.
    int32_t GetRoad() const { return Road + 1; }
    int32_t SnapTo() const { return _SnapTo; }
    // Values outside 0 to 2 are ignored.
    void SetSnapTo(int32_t aVal);
    int32_t id2SnapTo() const { return _id2SnapTo; }
    void Setid2SnapTo(int32_t aVal) { _id2SnapTo = aVal; }
    int32_t CalcOrder() const { return _CalcOrder; }
    // Makes room at that order among the section's curves of the family:
    // those at it or above move up one.
    void SetCalcOrder(int32_t aVal);

    // ---- stepping through the points ----
    TSecPoint* NextPointLast(int32_t& ipos) const;
    TSecPoint* NextPointFirst(int32_t& ipos) const;
    TSecPoint* NextPoint(int32_t& ipos) const;
    TSecPoint* PrevPoint(int32_t& ipos) const;
    void ChangeMoveDirection() { MoveDirection = MoveDirection == mdTowardsFirst ? mdTowardsLast : mdTowardsFirst; }

    // ---- names and family rules (from the works catalogue) ----
    // The work's name; the id, "." and the work's name.
    std::string GetName() const;
    std::string GetNameId() const;
    const TErgasies& Catalogue() const;
    int32_t GetJoinWay() const;
    int32_t GetTrimSide() const;
    int32_t GetFirstTOrder() const;
    int32_t GetLastTOrder() const;
    int32_t GetFirstTDepth() const;
    int32_t GetLastTDepth() const;

    // ---- geometry; tolerance 0.00001 unless said ----
    // The limits from the points: a circle by its radius, an arc by the
    // whole circle of its centre.
    void ReCalcLimits() override;
    // The first and the last point coincide; false without points.
    bool isClosed() const;
    // Every point's DistF: its distance from the first along the chords.
    void FindLength();
    // Stable by X: points whose X differ by 0.00001 or less keep their order.
    void SortByX();
    void ReversePointOrder();
    // Reversed when needed so that the points run clockwise: an open curve
    // (except drawings, lined ditches and barriers, walls and metal
    // barriers) is closed from below for the test, so that an open line
    // runs from left to right.
    void MakeClockWise();
    // Every open curve closed from below, reversed when it runs clockwise.
    void MakeAntiClockWise();
    // Every point's side of xAxis: 1 left, 2 right, 3 on it (exact, or
    // within 0.00001).
    void SetPointsSide(double xAxis);
    void FixPointsSide(double xAxis);
    // The curve's height at offset ax, searched from the first point (Start
    // 1) or from the last; index is the far end of the segment met in the
    // direction of the search. Outside the stored X limits false, -98765
    // and -1.
    bool YatX(double ax, double& aY, int32_t& index, int32_t Start) const;
    // The offset at height aY, searched forward (SearchSide 2) from the
    // segment ending at StartId, or backward; index the point at the
    // crossing, else the segment's end.
    bool XatY(double aY, double& aX, int32_t& index, int32_t SearchSide, int32_t StartId) const;
    // 1 when this curve lies above A or level with it, 2 below, -1 when the
    // heights cannot be found.
    int32_t isUpDownFrom(TCurve& A);
    // Every crossing of this curve (curve 1) with LCurve (curve 2) between
    // straight segments, numbered in the order of this curve's segments and
    // then LCurve's, crossings that coincide along this curve kept once.
    void FindTomes(TCurve& LCurve, TTomes& Tomes);
    // Straight extension of the selected ends (esFirst, esLast, esBoth) by
    // Mhkos, the former ends remembered as OrgFirst/OrgLast, the new points
    // with InOut 1.
    void ExtentCurve(double Mhkos, int32_t aSide);
    // Drops what the extension added at the selected ends.
    void RemoveExtent(int32_t aSide);
    // Drops a former end that has become a collinear interior point.
    void RemoveOriginalEnd(int32_t aSide);
    // Cuts away the ends that run along lc (empties the curve when all of it
    // does), then extends the selected ends that were not cut.
    void ExtentReduceCurve(double Mhkos, int32_t aSide, const TCurve& lc);
    // Consecutive coincident points dropped; a dropped former end hands its
    // role to its predecessor.
    void Arrange();
    void Translate(double XOff, double YOff, double ZOff) override;
    // Counter-clockwise by aAngle degrees about (XOff, YOff), then
    // clockwise order.
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    void SecRotate(double XOff, double YOff, double aAngle) override { Rotate(XOff, YOff, aAngle); }
    void SecScale(double XOff, double YOff, double ScaleX, double ScaleY) override
    {
        Scale(XOff, YOff, ScaleX, ScaleY);
    }
    // Parallel offset by d, to the left of the direction of travel for a
    // positive d, each segment joined to the chain at the crossing of their
    // lines; false, with a message and the curve unchanged, when two
    // segments cannot be joined.
    bool Offset(double d);

    // A new area of the owning section from the curve's points, with its
    // work, id and road, its area and length computed; with SelfCheck a
    // curve that crosses itself is reported (the area is made all the
    // same). nullptr outside a section.
    TEmbado* CreateEmbado(bool SelfCheck);

    // ---- trimming against a limit curve ----
    // Cuts the selected ends at their crossings with LCurve by the search
    // orders and depths of the curve's family; true when every selected end
    // was cut. Every failure leaves the curve without its extension.
    bool TrimCurve(TCurve& LCurve, int32_t aSide);
    // The same with the given orders and depths, messages only WithErrors.
    bool TrimCurve(TCurve& LCurve, int32_t aSide, int32_t FSOrder, int32_t LSOrder, int32_t FDepth, int32_t LDepth,
                   bool WithErrors);
    // Cuts the curve to its first and last acceptable crossing with LCurve
    // for splitting (the family's refused, splitting and boundary crossing
    // kinds honoured); true when both ends were cut. A curve wholly on the
    // outer side of a wall is marked ToBeRemoved.
    bool TrimToCurveForSplit(TCurve& LCurve);
    // Cut as above, then split into the pieces that lie above B (aUpDown 1
    // or 3) or below it (2 or 4), a piece also ending where the curve
    // passes through a splitting element of B. The first piece takes this
    // curve's points, the others are new curves of the section with this
    // curve's id and properties (no id is used up); all are added to
    // NewCurves, which does not own them. False, NewCurves empty, when no
    // piece came out.
    bool SplitInMany(TCurve* B, TCurveList& NewCurves, int32_t aUpDown);
    // The owning section's name; empty outside a section.
    std::string SectionName() const;

    // Adds a message of the kind to the section's message list with this
    // curve as data; nothing outside a section.
    void AddMsg(int32_t kind, const std::string& text, int32_t item = -1) const;

    // ---- copying ----
    void CopyPropertiesTo(TCurve* cln) const;
    void CopyPointsTo(TCurve* cln) const;
    void CopyXYPointsTo(TCurve* cln) const;
    void CopyTo(TCurve* cln) const;

    // ---- the drawable item in the section view ----
    // The curve in its work's colour (the outlines are never drawn).
    void Draw() override;
    // In blue with every point marked and, as the view's switches say,
    // coordinate, slope and difference labels; the current point in red.
    void DrawSelected() override;
    // The moving preview: moved, turned (aAngle defined) or scaled.
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    // The nearest point (max of |dx|, |dy|) or segment within the click
    // tolerance, the last point within it in floatData.Item; else 1e100.
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    // Selects the curve and makes the point hit (else the end of the
    // nearest segment) the view's current point; true when it already was.
    bool SelectItemAt(double xi, double yi) override;
    // A point within the snap tolerance (152), else the foot on a segment
    // (151), as the view's switches allow; -98765 when nothing snapped.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    // Dragged to the right every point must lie in the box, to the left one
    // is enough.
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override;
    // Modes: 0 a new curve, 1 a point before the current one, 2 after it,
    // 3 the current point moved.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    // -2 for a new curve without points, -3 for a new curve, -4 after an
    // edit, which on the ground clears the derived topsoil and on the
    // topsoil line makes the topsoil manual.
    int PreDone() override;
    std::string PrePrompt() override;
    // The work's full name, and the id, "." and it.
    std::string GetNameFamily() const;
    std::string NameFamilyId() const;
    std::string ObjectName(bool, const TFloatData&) const override { return GetNameFamily(); }
    // The help topic of the curve's work; -1 for none.
    int GetHelpId() const override;
    // One polyline in the work's layer and pen on the view's output driver.
    void Print() override;
    void PrintTo(TGenericOutput& prn) const;
    // The coordinate row of the section print along the text line at
    // LineY: a tick per point, the heights above and the offsets below,
    // growing outwards from the middle and leaving out labels that would
    // overlap the last one printed on that side.
    void PrintCoords(TGenericOutput& prn, double ScaleX, double ScaleY, double LineY, double FontH,
                     const std::string& FontName, int32_t Color, int32_t Decs) const;
    // The section that owns the curve; nullptr outside one.
    TDiatomh* Section() const;

    // ---- diagnostics, to the section debug sink ----
    // The curve with its codes, references and every point.
    void DebugCurve(const std::string& mes) const;
    // One point by index (nothing outside the list) or by itself (nothing
    // for nullptr; index -1 when it is not in this curve).
    void DebugPoint(int32_t idx, const std::string& mes) const;
    void DebugPoint(const TSecPoint* pnt, const std::string& mes) const;

    // ---- the object inspector ----
    // The work, the road in a composite section, the id and the codes of
    // the family; the points, and the view's current point.
    void RegisterProperties(TObjectInspector& oi) override;
    // The grid of every point's X and Y; the row count.
    int RegisterMultiProperties(TObjectInspector& inspector);
    const IEarthworkCatalogue* WorkCatalogue() const override;
    bool IsSectionArea() const override { return false; }
    // The work and its family, on the points too.
    void SetErgasiaByCode(int32_t aCode);
    // The id is not edited.
    void SetId(int32_t) {}
    void SetToixioAutoMark(bool v) { ToixioAutoMark = v; }
    void SetOrygEpix(int32_t v) { OrygEpix = v; }
    void SetKlishToixioy(double v) { KlishToixioy = v; }
    void SetToixioActive(bool v) { ToixioActive = v; }
    // The view's current point of this curve: its index (-1 when none),
    // 1-based number, X and Y.
    int32_t CurrentPointIndex() const;
    int32_t CurrentPointNo() const;
    double CurrentPointX() const;
    double CurrentPointY() const;
    void SetCurrentPointX(double v);
    void SetCurrentPointY(double v);
    // Point i's X and Y for the grid; an index outside the list reads
    // -98765 and writes nothing.
    double GetIndexedX(int32_t i) const;
    double GetIndexedY(int32_t i) const;
    void SetIndexedX(int32_t i, double v);
    void SetIndexedY(int32_t i, double v);

    std::string ObjectIdentifier() const override { return "Cross Section Line"; }
    void LoadFromStream(TStream& St) override { ReadFromStream(St); }
    // False when no curve record was there.
    bool ReadFromStream(TStream& St);
    // The count point records after the curve's record, appended to the
    // points; a count past the records the block holds ends where they do.
    void ReadPointRecords(TStream& St, int32_t count);
    void SaveToStream(TStream& St) const override;

    // Points take their codes from a curve of exactly this class.
    bool NewPointCodes(RSecPointCodes& codes) const override;
    const TSecPointList* IndexedPoints() const override;

    int32_t _SnapTo = 0;
    int32_t _Side = 3;
    int32_t _id2SnapTo = -1;
    int32_t id = 0;
    int32_t aa = -1;
    TCurveRefRec Ref;
    bool isCompCurve = false;
    bool isMainStrosi = false;
    int32_t EniaiaIdx = -1;
    TSecPointList PList;
    int32_t fCode = 0;
    int32_t Klados = klSingle;
    int32_t Road = -1;
    int32_t UsedState = 0;
    bool AutoRemove = false;
    bool FirstTomhOK = false;
    bool LastTomhOK = false;
    int32_t MoveDirection = mdTowardsLast;
    bool MoveInCircle = true;
    int32_t MovePos = -1;
    int32_t _CalcOrder = -1;
    int32_t OrygEpix = 1;
    double KlishToixioy = 300;
    bool ToixioActive = true;
    bool ToixioAutoMark = true;
    double ToixioH = -1;
    bool ToBeRemoved = false;
    bool EpendAuto = false;
    int32_t EpendKind = 1;
    double TmpReal = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // The section item's copy, then CopyTo.
    void AssignTo(TCloneable& clone) const override;

private:
    mutable TCurveWorkCatalogue WorkList;
    // After a point of the ground or topsoil line was edited in the view.
    void AfterPointEdit(TDiatomh& section);
    TSecPoint* Place(int32_t index, std::unique_ptr<TSecPoint> p);
    void GiveCodes(TSecPoint& p) const;
    void CopyPoints(TCurve* cln, bool withCodes) const;
};

// The curves of a section, or a selection of curves that does not own them.
class TCurveList : public TObjectListOf<TCurve> {
public:
    TCurveList() = default;
    explicit TCurveList(bool AOwnsObjects) : TObjectListOf(AOwnsObjects) {}

    // Appends and gives the curve the next id.
    int32_t Add(TCurve* ACurve);
    int32_t Add(std::unique_ptr<TCurve> curve) { return Add(curve.release()); }
    // Appends without touching the id.
    int32_t AddNotOwned(TCurve* ACurve);
    // Gives the next id; before Index, appended when Index is negative or
    // not below the count.
    int32_t Insert(int32_t Index, TCurve* ACurve);
    // Replaces only inside the list.
    void SetItem(int32_t Index, TCurve* ACurve) override;
    void Sort_id();
    void Sort_fCode();
    void Sort_eCode();
    void Sort_Klados();
    void Sort_Road();
    void Sort_Side();
    // The next id after the highest held; 0 when empty, never past LastCurveId.
    void FixIdMaxAfterLoad();
    // The id a curve added to the list takes: idMax, counted on, while it is
    // below LastCurveId; past it, the smallest id no curve of the list holds.
    int32_t NewId();

    // No curve has this id or a larger one: a section's marks store a curve's
    // id plus one, and the ids are counted on from the largest.
    static constexpr int32_t LastCurveId = INT32_MAX;
    int32_t idMax = 0;

private:
    void SortBy(int (*compare)(const TCurve&, const TCurve&));
};

// The crossings of FindTomes found by testing every pair of segments, for
// comparison with the search that skips pairs apart in X.
void FindTomesAllPairs(TCurve& c1, TCurve& c2, TTomes& Tomes);

// Where the section model's diagnostic lines go; none (they are dropped)
// unless a sink is set. Answers the sink it replaced.
using TSectionDebugSink = std::function<void(const std::string&)>;
TSectionDebugSink SetSectionDebugSink(TSectionDebugSink sink);
void SectionDebugMessage(const std::string& text);

// The slope label of a segment: "8" for a vertical one, else the slope in
// percent with decs decimals and "%".
std::string CurveSlopeLabel(double dx, double dy, int decs);
// The difference label of a segment: the Δx and Δh parts that are shown and
// not zero.
std::string CurveDiffLabel(double dx, double dy, bool showDX, bool showDY, int decs);

int CompareCurvesById(const TCurve& a, const TCurve& b);
int CompareCurvesByCalcOrder(const TCurve& a, const TCurve& b);
int CompareCurvesByFamily(const TCurve& a, const TCurve& b);
int CompareCurvesByWork(const TCurve& a, const TCurve& b);
int CompareCurvesByBranch(const TCurve& a, const TCurve& b);
int CompareCurvesByRoad(const TCurve& a, const TCurve& b);
int CompareCurvesBySide(const TCurve& a, const TCurve& b);
// By X within 0.00001.
int CompareSecPointsByX(const TSecPoint& a, const TSecPoint& b);

// One axis of the printed section carrying the coordinate rows of several
// curves of one work: sorted by order, unique by work code.
class TMultiAxisItem : public TSUKeyItem {
public:
    TMultiAxisItem()
    {
        sKey = &order;
        uKey = &eCode;
    }
    int32_t order = -1;
    int32_t eCode = 0;
    TCurveList Crvs{false};
    const void* Erg = nullptr;
    double AxisY = 0, HeightU = 0, HeightD = 0;
    double maxX = -1e100, minX = 1e100;
};

// One curve's coordinate row while the print packs rows onto axes.
class TSingleAxisItem : public TSUKeyItem {
public:
    TSingleAxisItem() { sKey = &maxX; }
    double maxX = 0, minX = 0, HU = 0, HD = 0;
    TCurve* Crv = nullptr;
};

}  // namespace vialtro
