#pragma once
// The junctions of the plan: an interchange (one end of a ramp on a main
// road), a merge of two roads into a third at a shared end vertex, and an
// at-grade intersection or access. Junctions never hold roads: they keep
// road-set ids, which their plan (the owner) turns into roads, nothing for a
// road that is gone.
//
// What is here is the data of a junction, its creation defaults and names,
// its roads by id and its share of the widenings of its roads. The design
// calculations of the junctions come with their own code and override the
// virtual members.
#include "core/real_point.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TDiaplat;

class THoriz;
class TMyIniFile;
class TRoad;
class TRoadPI;
class TStream;
struct KlothItemType;

// The kinds of junctions, as the widenings they created store them.
inline constexpr int JunctionInterchange = 0;
inline constexpr int JunctionMerge = 1;
inline constexpr int JunctionIntersection = 2;

// The diverge record of an interchange, its fields in stored order.
struct TDivergeRec {
    double Xth = 300;
    int32_t SrcSide = 1;
    int32_t DstSide = 1;
    bool DstInversed = true;
    bool DstApoklisi = true;
    bool UseEgg = false;
    bool Diverge = true;
    double DstRoadWidth = 5.0;
    double DstRoadErisma = 0.75;
    double SrcRoadLane = 3.75;
    double SrcTotalRoadLane = 3.75;
    double SrcRoadTransLEA = 0.5;
    double DstRoadLEA = 0.5;
    double DecelerationLength = 150;
    double TransLength = 60;
    double DstWidenLength = 25;
    double DstRadius = 50;
    double DstParam = 30;
    double DstParam2 = 30;
    double DstAngle = 90;
    bool ManuallyEdited = false;
    bool DetectedOrMoved = false;
    int32_t DstSign = 1;
    double X0 = 0, Y0 = 0;
    double ZebraCriticalX = 0, ZebraCriticalY = 0;
    double CriticalAngle = 12;
    double OdoCrossX = 0, OdoCrossY = 0;
    double KatCrossX = 0, KatCrossY = 0;
    double ZebraSplitX = 0, ZebraSplitY = 0;
    double ZebraEndX = 0, ZebraEndY = 0;
    double DstCriticalX = 0, DstCriticalY = 0;
    double SrcCriticalX = 0, SrcCriticalY = 0;
    KlothItemType* ZebraCenterLine = nullptr;  // owned by the interchange's nose code
    double D1Length = 10;
    bool DivLock = false;
    bool AltMode = false;

    // Every field back to its default.
    void SetDefaultDivergeOptions() { *this = TDivergeRec(); }
    // The section "Diverge Options" of the program settings: "Vialtro.ini"
    // in the settings folder, read from "Pelvo.ini" there when it is missing
    // and always written to "Vialtro.ini"; a missing key keeps its value.
    void Load();
    void Save() const;
    void LoadFrom(const TMyIniFile& ini);
    void SaveTo(TMyIniFile& ini) const;
    // Copies every option into target, leaving the points and states that
    // belong to one interchange (DstApoklisi, DetectedOrMoved, X0, Y0, the
    // nose points but CriticalAngle, ZebraCenterLine, DivLock, AltMode).
    void CopyDivergeOptionsToRec(TDivergeRec& target) const;
};

// The options of a ramp's curve group, thirteen reals by their ini keys
// (1-based: Values[0] is option 1).
struct TRampOptions {
    double Values[13] = {3.75, 0.5, 0, 0, 0, 0, 0.5, 0, 50, 30, 10, 3.75, 30};
    double& operator[](int option) { return Values[option - 1]; }
    double operator[](int option) const { return Values[option - 1]; }

    // The distance from the ramp curve's vertex to the start of its
    // clothoid-arc-clothoid group on the given end, plus the common length
    // (option 11): deflection in degrees, atStart selects the entry clothoid
    // (option 10) over the exit one (option 13); Symmetric drops the shift
    // difference term, Single the other end's shift.
    double TangentLength(double deflection, bool atStart, bool symmetric, bool single) const;
};

// A message of a junction's last calculation.
struct TJunctionMessage {
    int Kind = 1;  // 1 information, 2 error, 3 warning
    std::string Text;
};

// The record every new interchange starts as a copy of (the program's
// diverge options).
TDivergeRec& DefaultDivergeRec();
// The defaults, then the settings' "Diverge Options" over them (at start-up);
// a settings file that cannot be read leaves the defaults.
void LoadDefaultDivergeOptions();

// What the three kinds share: the owning plan, a name, the calculation
// stamp and messages; each is an item of the plan view.
class TPlanJunction : public TBoundedGrxItem {
public:
    explicit TPlanJunction(THoriz* aOwner);

    THoriz* Plan() const;
    virtual int Kind() const = 0;
    // The road with the id in the owning plan; nothing when it is gone.
    TRoad* RoadById(int32_t id) const;
    // Removes from the road every widening this junction created (nothing
    // for no road).
    virtual void ClearDiaplats(TRoad* road);
    // Takes the junction out of its plan and frees it.
    void DeleteItem() override;

    // The start of the first and the end of the last widening this junction
    // made on the road; -98765 when none.
    double FirstWideningStart(const TRoad* road) const;
    double LastWideningEnd(const TRoad* road) const;

    std::string Name;
    int32_t OrizSession = 0;
    std::vector<TJunctionMessage> MessageList;
};

class TInterchange : public TPlanJunction, public IInspectable {
public:
    // Roads none, the handle undefined, a copy of the default diverge
    // record with its own gore centre line, named with the interchange
    // prefix.
    explicit TInterchange(THoriz* aOwner);
    ~TInterchange() override;
    int Kind() const override { return JunctionInterchange; }
    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Interchange"; }
    // "Κόμβοι" for the plural, else InterName.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    int GetHelpId() const override { return 2264; }
    // The handle's ring, and once calculated the gore's centre line, its
    // end and the diverging road's curve vertex.
    void ReCalcLimits() override;
    // The handle: a ring between the radii 3.5 and 5 around it, green once
    // calculated, red before, when the plan view shows the handles; blue
    // when selected. A click on the ring picks the interchange (never with
    // the handles hidden).
    void Draw() override;
    void DrawSelected() override;
    // The hatched gore to the view's print driver, on the layer
    // "Interchange"; Printing stays set until the next Draw.
    void Print() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    bool HandlesVisible() const;
    // Whether the plan view shows the hatched gore.
    bool ZebrasVisible() const;
    // The page "Γενικά", group "Διάφορα": the name and the lock.
    void RegisterProperties(TObjectInspector& oi) override;
    void SetName(const std::string& aName) { Name = aName; }
    void SetDivLock(bool aLock) { DivergeRec.DivLock = aLock; }

    // Two records: the diverge record (413 bytes, the gore centre line at
    // 211 as 144 bytes) and the links (roads, reference point, widening
    // pairs, always written as none, calculated flag, handle, name). A short
    // record leaves the fields it lacks as they are; reals that are not
    // finite and sides other than -1 and 1 keep their values; the widening
    // pairs read mark the roads' widenings as this interchange's.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    TRoad* MainRoad() const { return RoadById(MainRoadId); }
    TRoad* DivergeRoad() const { return RoadById(DivergeRoadId); }
    // Appends the number after the previous interchange's one.
    void SetDefaultName();
    // "Μερισμός" or "Συμβολή", the name and " (main road / diverging road)".
    std::string InterName() const;
    // DstApoklisi from Diverge and SrcSide, and the other way round.
    void CalcDstApoklisi();
    void CalcDstDiverge();
    void SetDoCutParlines(bool flag) { fDoCutParLines = flag; }

    // ---- what the interchange does to its two roads ----
    // Hides the edge lines of both roads inside the gore and clears
    // fDoCutParLines; nothing unless the interchange and both roads are
    // calculated.
    void CutParlines();
    // Hide the slope, ditch and land-take lines of the main, respectively
    // diverging, road up to the crossing points of the edges.
    void UpdatePranhOnMain();
    void UpdatePranhOnSec();
    void UpdatePranhOnMain_Line(double CrossX, double CrossY, int ParID);
    void UpdatePranhOnSec_Line(double CrossX, double CrossY, int ParID);
    // The ditch crossing point, three times the deck crossing point less
    // twice the pavement one.
    TRealPoint DitchCrossPoint() const;
    // Adds the speed-change lane line to the main road.
    void CreateAccelLaneLine();
    // Whether the main road has a speed-change lane line of this side over
    // the interchange's theoretical span; the number of such lines deleted.
    bool ExistsAccelLane() const;
    int DeleteAccelLanes();
    // Marks the widening as made by this interchange.
    void DiaplatsAdd(TDiaplat& Diaplat);
    // Delete this interchange's main-road widenings before, respectively
    // after, its station: every pavement and deck widening and the last
    // hard-shoulder one.
    void DeleteFirstDiaplats();
    void DeleteLastDiaplats();
    // Writes the interchange's widths into the diverging road's options.
    void SyncDstWidths();

    // ---- the hatched gore ----
    struct TZebraStroke {
        TRealPoint A, B;
    };
    // The strokes at 45 degrees, 1 m apart, along the gore centre line
    // (each to the main road's and to the diverging road's hard-shoulder
    // line), along the main road's pavement edge after it, and the line from
    // the pavement crossing to the gore's split point.
    std::vector<TZebraStroke> ZebraStrokes() const;
    // The strokes along the centre line; false, with nothing added, for a
    // centre line of no length. X, Y and Angle (degrees) are the point and
    // direction where the strokes stop.
    bool ZebraKlothStrokes(std::vector<TZebraStroke>& Strokes, double& X, double& Y, double& Angle) const;
    // The stroke from P to the main road's and/or the diverging road's
    // hard-shoulder line; a stroke whose search does not settle is dropped.
    void ZebraStroke(std::vector<TZebraStroke>& Strokes, TRealPoint P, bool ToMain, bool ToRamp) const;
    // The strokes from the main road's pavement edge after the centre line.
    void ZebraTailStrokes(std::vector<TZebraStroke>& Strokes, double X, double Y) const;
    // The first and last station that the widenings this interchange made
    // on its main road cover; -98765 when it made none.
    virtual double StartXth() const;
    virtual double EndXth() const;
    // The span the record gives on the main road: before Xth by the lane
    // and taper lengths and after it by the common length, or the other way.
    double TheoreticalStartXth() const;
    double TheoreticalEndXth() const;
    // Where the interchange's influence typically starts and ends.
    double TypicalStartXth() const;
    double TypicalEndXth() const;

    // ---- the diverging road ----
    // The vertex that carries the diverging road's first curve group (the
    // second, or from the end the second or, with an egg, the third);
    // nothing with too few vertices.
    TRoadPI* DstBasicKoryfh() const;
    // The vertex whose angles give the curve: the third with an egg on a
    // road that starts at the main road, else DstBasicKoryfh.
    TRoadPI* DstBasicKoryfhforAngles() const;
    // The length from the diverging road's first vertex to its curve's
    // vertex: the tangent of the clothoid-arc-clothoid group of the record,
    // plus the common length unless UseEgg.
    double DstK1K2Length(bool UseEgg) const;
    // The direction of the diverging road's first straight: the main road's
    // direction at Xth (turned round for a lane after Xth), or on the outside
    // of a curve the chord to the station the common length away.
    double K1K2Angle() const;

    // ---- the handle and the gore centre line ----
    // The handle beside the lane, at the common length from Xth; then the
    // limits.
    void CalcHandlePos();
    void FillKloth(double X0, double Y0, double X1, double Y1, double A, double L1, double L2, bool Inversed);
    // The point of the gore centre line at a station of the road (either of
    // the two); false when the search does not settle.
    bool ZebraKlothXYAtXth(const TRoad& Road, double RoadXth, double& myX, double& myY) const;
    // The point of the diverging road's inner pavement edge at the main
    // road's station of (OdoX, OdoY); false (the last point given) when the
    // search does not settle.
    bool FindSingleZebraOrigin(double OdoX, double OdoY, double& ZebSplitX, double& ZebSplitY) const;

    // ---- validity and neighbours ----
    // Error 1 the span leaves the main road, 2 it overlaps another
    // interchange (ExceptInter aside), 3 a user widening of the pavement,
    // deck or hard-shoulder line on its side; false without a main road
    // (Error untouched).
    bool IsValid(int& Error, const TInterchange* ExceptInter = nullptr);
    // A weave: the lane before this one on the same side reaches this one's
    // lane (as second), or this one's reaches the next (as first).
    bool IsInvolvedAsSecond() const;
    bool IsInvolvedAsSecond(TInterchange*& FirstInter) const;
    bool IsInvolvedAsFirst() const;
    bool IsInvolvedAsFirst(TInterchange*& SecInter) const;
    bool WeavingInvolved() const;
    bool WeavingInvolved(TInterchange*& SecInter) const;
    // Both interchanges of the diverging road and its vertices no more than
    // their curves need (3 without egg, one more for each egg).
    bool StrictlyCoupled() const;
    bool StrictlyCoupled(TInterchange*& SecInter) const;
    // Whether the diverging road's vertices follow the record's fields: it
    // has at most three vertices (four with UseEgg), belongs to no other
    // interchange and DivLock is off.
    bool AllowEditFields() const;

    int32_t MainRoadId = -1;
    int32_t DivergeRoadId = -1;
    double X = 0, Y = 0;
    double HandleX = -98765, HandleY = -98765;
    bool Calculated = false;
    bool DoRecalc = false;
    bool DoNoMove = false;
    bool fDoCutParLines = false;
    // Drawing goes to the print driver.
    bool Printing = false;
    TDivergeRec DivergeRec;
    // The gore centre line that DivergeRec.ZebraCenterLine points at, the
    // interchange's own (copies copy its contents).
    const std::unique_ptr<KlothItemType> ZebraLine;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

class TInterMerge : public TPlanJunction {
public:
    explicit TInterMerge(THoriz* aOwner);
    int Kind() const override { return JunctionMerge; }
    std::string ObjectIdentifier() const override { return "Road branches"; }

    TRoad* MainRoad() const { return RoadById(MainRoadId); }
    TRoad* Road1() const { return RoadById(Road1Id); }
    TRoad* Road2() const { return RoadById(Road2Id); }
    // Clears the widenings of both merging roads that the merge made; the
    // merge's own widening code rebuilds them in an override.
    virtual void MergeParLines();

    int32_t MainRoadId = -1;
    int32_t Road1Id = -1;
    int32_t Road2Id = -1;
    int32_t HelpRoadId = -1;
    double OriginalX = -98765, OriginalY = -98765;
    double HandleX = -98765, HandleY = -98765;
    bool MainRoadSign = false;
    double LeaCrossX2 = -98765, LeaCrossY2 = -98765;
};

class TIntersection : public TPlanJunction {
public:
    // Named with the intersection prefix.
    explicit TIntersection(THoriz* aOwner);
    int Kind() const override { return JunctionIntersection; }
    std::string ObjectIdentifier() const override { return "Intersection"; }

    TRoad* MainRoad() const { return RoadById(MainRoadId); }
    TRoad* SecRoad() const { return RoadById(SecondaryRoadId); }
    void SetDefaultName();
    // The first and last station that the widenings this intersection made
    // on the road cover; -98765 when it made none.
    virtual double StartXth(const TRoad* road) const;
    virtual double EndXth(const TRoad* road) const;

    int32_t MainRoadId = -1;
    int32_t SecondaryRoadId = -1;
    int32_t InRoadId = -1;
    int32_t OutRoadId = -1;
    double MainXth = 0, SecXth = 0;
    double InterX = 0, InterY = 0;
    bool FlippedRoad2 = false;
    bool Calculated = false;
    bool ConnectedRoad = false;  // an access of a roundabout
    bool DoRecalc = false;
    bool DoCutParLines = false;

    // ---- what the plan's recalculation asks of an intersection ----
    // Its corner geometry belongs to the intersection's own code, which
    // overrides these; a plain record has no corners, so its calculation
    // only takes the recalculation mark off and the rest changes nothing.
    virtual void Calculate(bool First);
    virtual void DeleteAccelLanes() {}
    virtual void CutParlines(int Mode) {}
    virtual void SyncEpiklDiagrams() {}
    virtual void SyncWidthDiagrams() {}
    virtual void CreateGuideLines() {}
    // The corner widths written into the main, respectively secondary,
    // road's width diagrams.
    virtual void SyncIntersectionDiagramsMain() {}
    virtual void SyncIntersectionDiagramsSec() {}
    // Another intersection on the same main road less than 25 m away (the
    // first in the plan's list); nothing when none.
    TIntersection* TwinIntersection() const;
};

// The name prefixes, translated.
std::string InterchangePrefix();
std::string IntersectionPrefix();
std::string ApproachPrefix();

}  // namespace vialtro
