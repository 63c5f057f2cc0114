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
#include "junctions/intersection_options.h"
#include "junctions/island.h"
#include "junctions/quarter_rec.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TDiaplat;
class TDiaPlace;
class TDrawingLine;
class TDrawingItem;

class THoriz;
class TMyIniFile;
class TParLine;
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

// The options of a ramp: its speed-change lane on the main road, its
// carriageway, shoulder and hard shoulder, its curve (radius and the two
// clothoid parameters) and the common length; the same-named fields of the
// diverge record.
struct TRampOptions {
    double SrcRoadLane = 3.75;
    double SrcRoadTransLEA = 0.5;
    double DecelerationLength = 150;
    double TransLength = 60;
    double DstRoadWidth = 5.0;
    double DstRoadErisma = 0.75;
    double DstRoadLEA = 0.5;
    double DstWidenLength = 25;
    double DstRadius = 50;
    double DstParam = 30;
    double D1Length = 10;
    double SrcTotalRoadLane = 3.75;
    double DstParam2 = 30;

    // The distance from the ramp curve's vertex to the start of its
    // clothoid-arc-clothoid group on the given end, plus the common length:
    // deflection in degrees, atStart selects the entry clothoid (DstParam)
    // over the exit one (DstParam2); Symmetric drops the shift difference
    // term, Single the other end's shift. A parameter of 2 R or more counts
    // as no clothoid.
    double TangentLength(double deflection, bool atStart, bool symmetric, bool single) const;
};

// A loop's options.
struct TLoopOptions : TRampOptions {};

// A direct ramp's options, with its distance from the crossing.
struct TDirectRampOptions : TRampOptions {
    bool UseDist = false;
    double Dist = 50;
    double ExtraDist = 0;
};

// The program's default ramp and loop options (one set each for the
// process).
TDirectRampOptions& DirectRampDefaults();
TLoopOptions& LoopDefaults();
void DefaultDirectRampOptions(TDirectRampOptions& Options);
void DefaultLoopOptions(TLoopOptions& Options);
// The sections "Direct Ramp Options" and "Loop Options" of the program
// settings ("Vialtro.ini" in the settings folder, read from "Pelvo.ini"
// there when it is missing, always written to "Vialtro.ini"). A missing key
// keeps the field's value; a value that is no finite number keeps it too,
// and a radius read below 5 becomes 5.
void LoadDirectRampOptions(TDirectRampOptions& Options);
void LoadLoopOptions(TLoopOptions& Options);
void SaveDirectRampOptions(const TDirectRampOptions& Options);
void SaveLoopOptions(const TLoopOptions& Options);
void LoadDirectRampOptions(TDirectRampOptions& Options, const TMyIniFile& ini);
void LoadLoopOptions(TLoopOptions& Options, const TMyIniFile& ini);
void SaveDirectRampOptions(const TDirectRampOptions& Options, TMyIniFile& ini);
void SaveLoopOptions(const TLoopOptions& Options, TMyIniFile& ini);
inline void CopyDirectRampOptions(const TDirectRampOptions& Source, TDirectRampOptions& Dest) { Dest = Source; }
inline void CopyLoopOptions(const TLoopOptions& Source, TLoopOptions& Dest) { Dest = Source; }
// The thirteen values into the same-named fields of the diverge record
// (every other field stays), and back.
void DirectRampOptionsToDiverge(const TDirectRampOptions& Options, TDivergeRec& Rec);
void LoopOptionsToDiverge(const TLoopOptions& Options, TDivergeRec& Rec);
void RampOptionsFromDiverge(TRampOptions& Options, const TDivergeRec& Rec);
// The defaults, then the settings over them (at start-up); a settings file
// that cannot be read leaves the defaults.
void LoadDefaultRampOptions();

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
    // Where the plan's list held the junction when the history took it
    // out, so that Undo puts it back there; -1 otherwise.
    int32_t PlaceInPlan = -1;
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
    // Whether the plan view shows the hatched gore, and the helper lines
    // (the gore centre line in magenta, the nose line and its point).
    bool ZebrasVisible() const;
    bool HelperVisible() const;
    // The page "Γενικά", group "Διάφορα": the name, the specifications
    // (a dialog row that opens the interchange's dialog) and the lock.
    void RegisterProperties(TObjectInspector& oi) override;
    // "Διόρθωση Μερισμού" or "Διόρθωση Συμβολής".
    std::string SpecsText() const;
    // Opens the interchange's dialog (InterchangeHooks()); the dialog row's
    // setter, whatever the text.
    void ShowSpecs();
    void SetSpecs(const std::string&) { ShowSpecs(); }

    // ---- insertion by pointing at its station on the main road ----
    // Modes 0 and 2 follow the pointer (1), others finish at once (0).
    int PreCreate(int mode) override;
    // The station and side of the pointer on the main road; a click ends
    // the pointing (0).
    int PreInsert(double px, double py, bool pfinal) override;
    // Arrows at the ends of the span on the main road (blue when both lie
    // on it, else red) and the handle's ring at the common length.
    void PreDraw() override;
    // After a click in mode 0 the dialog of the new interchange; on OK and
    // valid one undo block with the main road, the diverging road built and
    // the junctions finalised (-3). Cancel, an invalid interchange or no
    // click: -2 in mode 0 (the window discards it), -1 in others.
    int PreDone() override;
    std::string PrePrompt() override;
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
    // Beside the strokes, when the diverging road is wider than the lanes
    // that pass into it: the outer arc (centre, radius, from A1 to A2 in
    // degrees; Backwards when it turns against the interchange's kind, and
    // the screen then leaves out the arc and its strokes) with the strokes
    // from it to the diverging road, or in the alternative mode the outer
    // line as a polyline at the gore end's offset with its strokes.
    struct TZebraOutline {
        bool HasArc = false;
        TRealPoint Centre;
        double Radius = 0, A1 = 0, A2 = 0;
        bool Backwards = false;
        std::vector<TZebraStroke> ArcStrokes;
        std::vector<TRealPoint> Polyline;
        std::vector<TZebraStroke> LineStrokes;
    };
    // The outline from the point and direction where the centre line's
    // strokes stop; nothing when the widths are equal or the centre line
    // has no length.
    TZebraOutline ZebraOutline() const;
    // The strokes and the outline as drawing and printing use them: kept
    // from one frame to the next while the interchange's record, its state
    // and its roads' vertices and hard-shoulder and pavement lines stay as
    // they were (a fingerprint of them is compared).
    struct TZebraDrawing {
        std::vector<TZebraStroke> Strokes;
        TZebraOutline Outline;
    };
    const TZebraDrawing& Zebra() const;
    // The fingerprint the kept hatching is compared by.
    uint64_t ZebraFingerprint() const;
    void ZebraArc(TZebraOutline& Outline, double X, double Y, double Angle) const;
    void ZebraArcAlt(TZebraOutline& Outline, double X, double Y, double Angle) const;
    // The points at the offset from the road's axis from s1 to s2, about
    // one a metre (at least the two ends).
    static std::vector<TRealPoint> OffsetPolyline(const TRoad& Road, double Offset, double s1, double s2);
    // From (x, y) along the direction to the offset of the extra width on
    // the diverging road; false (X, Y the last point) when 101 moves do not
    // settle it.
    bool FindZebraEdgePoint(double x, double y, double Direction, double& X, double& Y) const;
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

private:
    mutable TZebraDrawing FZebra;
    mutable uint64_t FZebraFingerprint = 0;
    mutable bool FZebraKept = false;
};

// A merge of two branch roads into a main road at the main road's end
// vertex ("Συγχώνευση"): the branches' edge lines are cut where they cross
// and each branch's hard-shoulder line is widened there; the branches get
// common stations near the junction. The roads are kept as road-set ids.
class TInterMerge : public TPlanJunction {
public:
    explicit TInterMerge(THoriz* aOwner);
    int Kind() const override { return JunctionMerge; }
    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Road branches"; }
    // "Συγχωνεύσεις" for the plural, else "Συγχώνευση".
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;

    TRoad* MainRoad() const { return RoadById(MainRoadId); }
    TRoad* Road1() const { return RoadById(Road1Id); }
    TRoad* Road2() const { return RoadById(Road2Id); }
    TRoad* HelpRoad() const { return RoadById(HelpRoadId); }
    // The branch chosen for the merged profile (Road1 when SelectedRoadId
    // names it, else Road2) and the other one.
    TRoad* RampRoad() const;
    TRoad* NotRampRoad() const;
    // The junction's station on the help road: the end of the chosen branch
    // when the junction is at the main road's start, else the main road's
    // end.
    double SplitXth() const;
    // The two branches in the order offered for the merged profile: the one
    // whose last vertex has the smaller station first, Road2 on a tie (and
    // when a branch is missing).
    void ProposeRoads(int32_t& Id1, int32_t& Id2) const;
    // The help road of the merged profile: a copy of the main road (in the
    // help road set, made on the first run and kept) whose junction vertex
    // loses its curve, continued (or, with the junction at the main road's
    // start, preceded) by the chosen branch's curve vertex and far end, then
    // calculated; its road set loses the superelevation diagrams -4 and 4.
    // Nothing for a SelectedRoadId below 0; the error "Λάθος" and false for
    // one that names neither branch (or a missing road).
    bool CreateHelpRoad();
    // The branch the user picks for the merged profile, offered in the
    // order of ProposeRoads; -1 on cancel (and without the dialog).
    int32_t AskRampRoad();
    // The plan window's two commands on a merge: the merged profile over
    // the main road and a chosen branch, and the update of the separate
    // profiles from the merged grade line. Failures are told in an error
    // box; each leaves what it did before in place.
    void CreateMergedProfile();
    void UpdateSecondaryLses();
    // +1 when the road runs towards the handle (its last vertex is the
    // nearer end), else -1; -1 for no road.
    int RoadSign(const TRoad* road) const;

    // Removes the widenings of the previous run, rebuilds both branches and
    // cuts their hard-shoulder lines at their crossing, widening each
    // branch's line there; then cuts the pavement and deck edges and the
    // hard-shoulder lines again, keeping the crossings. Stops after the
    // clearing when a branch is missing or the hard-shoulder lines do not
    // cross.
    virtual void MergeParLines();
    // Cuts the line -Road1Sign*ParID of Road1 and Road2Sign*ParID of Road2
    // at their first crossing, each on its junction side; false (nothing
    // changed) for a missing line or no crossing.
    bool Cut2ParLines(int Road1Sign, int Road2Sign, int ParID, double& CutX, double& CutY);
    // Common stations of both branches near the junction, the second
    // branch's depending on the first's; nothing while a branch is missing.
    void Piknosi();

    // The handle: a ring between radius 2 and 3 around it while the plan
    // view shows the handles, picked by a click on the ring; the widened
    // hard-shoulder stretch before the crossing drawn with the gores.
    void Draw() override;
    void DrawSelected() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    bool HandlesVisible() const;
    bool ZebrasVisible() const;
    void DrawVirtualLea() const;
    // The line at AxisDist from the road's axis between two stations, a
    // point about every metre.
    static void DrawRoadParLineSection(const TRoad& myRoad, double AxisDist, double XthStart, double XthStop);

    // One record of 117 bytes: the five road ids and the handle, the side,
    // the chosen branch, the original vertex and the four crossings. A short
    // record keeps the fields it lacks; reals that are not finite keep
    // their values.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    int32_t MainRoadId = -1;
    int32_t Road1Id = -1;
    int32_t Road2Id = -1;
    int32_t HelpRoadId = -1;
    int32_t SelectedRoadId = -1;
    double OriginalX = -98765, OriginalY = -98765;
    double HandleX = 0, HandleY = 0;
    bool MainRoadSign = true;
    double OdoCrossX = -98765, OdoCrossY = -98765;
    double KatCrossX = -98765, KatCrossY = -98765;
    double LeaCrossX = -98765, LeaCrossY = -98765;
    double LeaCrossX2 = -98765, LeaCrossY2 = -98765;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// The stretches of the main road's median that an intersection clips (-1
// when not set).
struct TMedianClip {
    double LeftStartXth = -1, LeftStopXth = -1, RightStartXth = -1, RightStopXth = -1;
    bool operator==(const TMedianClip&) const = default;
};

// An at-grade intersection or, with ConnectedRoad, an access. Quarters are
// numbered 1 to 4: 1 and 3 on the main road's left, 2 and 4 on its right, 1
// and 2 before the crossing along the main road, 3 and 4 after it; which
// side of the secondary road a quarter lies on depends on FlippedRoad2.
// Corner types are those of TIntersectionOptions::QuarterType.
class TIntersection : public TPlanJunction, public IInspectable {
public:
    // Named with the intersection prefix, no roads, the crossing undefined,
    // the options from the program-wide defaults (DefaultOptions).
    explicit TIntersection(THoriz* aOwner);
    ~TIntersection() override;
    int Kind() const override { return JunctionIntersection; }
    // Its changes, creation and deletion are kept in the plan's undo history.
    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Intersection"; }

    // ---- the plan item ----
    // The crossing point (and for an access the four points 4 m from it
    // along x and y, for an intersection the eight handle points); once
    // calculated, per active quarter the deck and hard-shoulder corner ends
    // and the pavement corner's centre.
    void ReCalcLimits() override;
    // 0 for a hit, 1e100 for a miss; only while the plan view shows the
    // handles: an access on the ring between 2 and 3 m around the crossing,
    // an intersection inside the handle quadrilateral of a quarter (only of
    // an active one when it has a twin).
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    // Selects the intersection and makes the quarter under the point the
    // view's sub-item (two for an access, four for an intersection, -1 for
    // a quarter a twin left out); whether a sub-item was current before.
    bool SelectItemAt(double xi, double yi) override;
    bool HandlesVisible() const;
    // Corner j (1..4) of quarter q's handle quadrilateral: quarter 1 P13,
    // P21, P21T, P13T; quarter 2 P21, P42, P42T, P21T; quarter 3 P13, P34,
    // P34T, P13T; quarter 4 P34, P42, P42T, P34T.
    TRealPoint GetHandlePoints(int q, int j) const;
    bool InHandleQuad(int q, double xi, double yi) const;
    // The direction square to the secondary road at the crossing (its
    // azimuth less 90 degrees when it begins at the main road, plus 90
    // otherwise), 0..360.
    double SecSquareAzimuth() const;
    // The quarter of the view's sub-item: CurrentItem + 1 for an
    // intersection; for an access 1 and 3 for sub-items 0 and 1 when
    // quarter 1 exists, else 4 and 2.
    int GetQuarterFromCurrentItem(int CurrentItem) const;
    // Empties the messages of the last calculation.
    void ClearMessages() { MessageList.clear(); }

    // ---- drawing and printing ----
    // The plan view: nothing while both roads are hidden; while DrawCount
    // is above 1 only the paved fill (of a filled road), counting down;
    // else, once calculated, the islands filled and outlined, and when both
    // roads show their axis or deck the construction marks and the corner
    // lines.
    void Draw() override;
    // To the view's print driver, when a road prints and the intersection
    // is calculated: the construction marks, the paved fill (not into a
    // DXF file), the corner lines, the islands and the side-slope ticks.
    void Print() override;
    // The corner lines (or the paved fill) of every corner record, on the
    // screen in the colour of their road line, on paper with that line's
    // print option (left out when it does not print). Nothing unless both
    // roads are calculated.
    void DrawCorners(bool Filled);
    // The corners of one record in quarter order 1, 3, 4, 2: each corner's
    // outline, or all of them as one filled polygon (an access closes it
    // along the main road's pavement edge between its two corners).
    void DrawCornerRecord(bool Filled, const TQuarterRec& R, double Step);
    // Appends the corner of quarter q of R to the point list: by its corner
    // type when it has a right turn, else the single arc.
    void AddCornerPoints(const TQuarterRec& R, int q, double Step, TDrawPntArray& Points);
    // The island outlines (Filled false) or fills; SkipPlain leaves out the
    // fills of islands without a hatch.
    void DrawIslands(bool Filled, bool SkipPlain);
    // Whether the island is drawn at all (kind, helper, debug and the
    // duplicate of a land-take outline).
    bool IslandDrawn(const TIsland& island) const;
    // Copies the islands into the plan drawing's layer "Debug" (made when
    // missing): the arcs of an at-grade intersection; arcs and the lines
    // joining them for an access, each with the integer attribute "ParID".
    // The items made (none without a drawing).
    std::vector<TDrawingItem*> IslandsToDrawing();
    // The length of a curve step: 5 pixels on the screen, half a
    // hundredth of the print scale on paper.
    double CurveStep() const;

    // ---- overlays ----
    // Over every item: the quarter areas and numbers of an intersection,
    // the half-disc of an access, while the view shows the handles.
    void DrawOnTopItems() override;
    // The areas in blue, the quarter being edited in white with the arrow
    // of its arm; the selected half-disc of an access.
    void DrawSelected() override;
    void DrawLetters();
    void DrawLetters_Connected();
    // The four corners of quarter q's area to the open primitive.
    void AddQuarterArea(int q);
    void DrawQuarterAreas();
    // The direction of the secondary road at the crossing turned square to
    // it (SecSquareAzimuth).
    double AccessSymbolAngle() const { return SecSquareAzimuth(); }
    void DrawAccessSymbol(bool Selected);
    // The middle of quarter a's arm 20 m from the crossing and the
    // direction along it; false when the arm has none.
    bool ArmArrow(int a, TRealPoint& P, double& Angle) const;
    // The construction of each corner: its mark points, centres, radius
    // lines, ticks and labels ("O1" ... "O4", "Oo").
    void DrawHelpElements();

    // ---- the item: inspector, names, snapping, insertion ----
    // Page "Γενικά", group "Διάφορα": "Όνομα", "Προδιαγραφές" (opens the
    // specifications dialog), "Χ.Θ. Κύριου" and "Χ.Θ. Δευτερεύοντα" (shown
    // only).
    void RegisterProperties(TObjectInspector& oi) override;
    // "Κόμβοι" for the plural, else InterName.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    int GetHelpId() const override { return 2246; }
    void SetName(const std::string& aName) { Name = aName; }
    void SetDummy(double) {}
    std::string SpecsText() const;
    void SetSpecs(const std::string&);
    // The island at Index; a negative index counts from the end; nothing
    // out of range.
    TIsland* iIsland(int Index) const;
    // The nearest corner centre of an active quarter (and for an access its
    // snap points) within the view's snap distance, by the larger of |dx|
    // and |dy|: result 152; -98765 when none.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    int PreCreate(int mode) override;
    // A final click places the intersection (PlaceAt): 0 then, 1 to pick
    // again.
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;
    // The two roads at the view's pending point (two calculated visible
    // roads; no other intersection of either within 4 m, none of the same
    // pair), then the plan's creation of the intersection there.
    bool PlaceAt(TGrx& view);

    TRoad* MainRoad() const { return RoadById(MainRoadId); }
    TRoad* SecRoad() const { return RoadById(SecondaryRoadId); }
    void SetDefaultName();
    // "Ισόπεδος Κόμβος" or "Πρόσβαση", the name and " (main road /
    // secondary road)"; a missing road has an empty name.
    std::string InterName() const;
    // The first and last station that the widenings this intersection made
    // on the road cover; -98765 when it made none. The list order counts,
    // not the stations.
    virtual double StartXth(const TRoad* road) const;
    virtual double EndXth(const TRoad* road) const;
    double StartXth(bool onMain) const { return StartXth(onMain ? MainRoad() : SecRoad()); }
    double EndXth(bool onMain) const { return EndXth(onMain ? MainRoad() : SecRoad()); }

    // ---- the record in the plan stream ----
    // One record: the inputs (roads, stations, options) and the results of
    // the last calculation (corner records, islands, access geometry). A
    // short record leaves the creation values; counts and texts are bounded
    // by the record; reals that are not finite read as undefined.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    // ---- options ----
    // The options of every quarter and side from the program-wide defaults
    // (for an access the entry or exit defaults by quarter); Entered as
    // the working values.
    void DefaultOptions();
    // Side 1 or 2 from the large island defaults when its Major is set and
    // the island is not forced small, else from the small ones.
    void DefaultStagonesOptions(int side, bool ForceSmall);
    // The defaults record a quarter takes (0: the intersection-wide values).
    void GetDefaultQuarterOptions(TIntersectionDefaults& Dest, int Quarter) const;
    // A new outline of kind aType appended to IslandList.
    TIsland& NewIsland(uint8_t aType);

    // ---- quarters and signs ----
    // The main-road side of a quarter: -1 for 1 and 3, +1 otherwise.
    int QuarterSign(int Quarter) const;
    // The secondary-road side: -1 for 1 and 2, +1 otherwise; reversed when
    // FlippedRoad2.
    int SecRoadSign(int Quarter) const;
    // The quarter of a side of the main road and a side of the crossing
    // along its stations (zero counts as non-negative).
    int QuarterFromSigns(int Side, int XthSign) const;
    // The same for a side of the secondary road and the crossing along its
    // stations.
    int QuarterFromSecSideSign(int Side, int XthSign) const;
    // +1 for quarters 1 and 3, -1 for 2 and 4; reversed when FlippedRoad2.
    int SecRoadXthSign(int i) const;
    // Whether only one half of the secondary road meets the main road; for
    // an access always, OnStart telling that it starts there (on a road
    // through a ring, the half outside the ring beside this crossing).
    bool HalfSecond(bool& OnStart) const;
    // False for the quarters that do not exist because the secondary road
    // ends at the main road.
    bool QuarterValid(int i) const;
    // The corner runs in the entered order of its first and last values.
    bool isNormalOrder(int i) const;
    // Access quarters: an entry (true) or exit corner, and in Corner
    // whether the quarter carries a built corner.
    bool ConnectedInOrOut(int Quarter, bool& Corner) const;
    bool ConnectedInOrOut_Prev(int Quarter, bool& Corner) const;
    bool ConnectedAndCorner(int Quarter) const;
    bool SecondaryIsIngoing(int& ActiveQuarter) const;
    // +1 when exactly quarters 2 and 4 of an access are active, -1 when
    // exactly 1 and 3 are, else 0.
    int isImperial_Connected() const;
    bool QuarterActive(int q) const { return q >= 1 && q <= 4 && Options[q].Active; }

    // ---- corner geometry of a record (the quarter's corner type chooses) ----
    void CornerCenterInRec(TRealPoint& P, int Quarter, const TQuarterRec& R) const;
    // The main radius on the deck-edge record RKat.
    double CornerMainRadius(int Quarter) const;
    double CornerMainRadiusInRec(int Quarter, const TQuarterRec& R) const;
    double CornerEntryRadiusInRec(int Quarter, const TQuarterRec& R) const;
    double CornerExitRadiusInRec(int Quarter, const TQuarterRec& R) const;
    int FirstItemofParLine(int i, const TQuarterRec& R, int& QCount) const;
    int SecondItemofParLine(int i, const TQuarterRec& R) const;
    // The first and second arc of the corner; outputs are left as they are
    // for the types that have none.
    void GetFirstCycle(const TQuarterRec& R, int Quarter, double& Radius, double& A1, double& A2,
                       TRealPoint& C) const;
    void GetSecondCycle(const TQuarterRec& R, int Quarter, double& Radius, double& A1, double& A2,
                        TRealPoint& C) const;
    void GetCornerGeometry(const TQuarterRec& R, int Quarter, double& RMain, double& RFirst, double& RLast,
                           double& AStart, double& AEnd, double& AOuterStart, double& AOuterEnd, double& AMid,
                           TRealPoint& CMain, TRealPoint& CFirst, TRealPoint& CLast) const;
    // Params := one transition of quarter i's clothoid corner from R: the
    // main-road one when Leading equals the normal order, else the
    // secondary-road one.
    void FillParams(const TQuarterRec& R, int i, bool Leading);
    void FillParamsInto(KlothItemType& p, const TQuarterRec& R, int i, bool Leading) const;

    // ---- corner stations (-1 for a quarter that is not active) ----
    double MainXthOfCorner(const TQuarterRec& R, int Side, int XthSign) const;
    double MainXthOfCornerAt(const TQuarterRec& R, int Side, int XthSign, double Dist, TRealPoint& P) const;
    // The first main-road point of the corner moved Dist (at most the main
    // radius less 0.1) towards the main arc's centre, and its station.
    double MainXthOfQuarterCornerAt(const TQuarterRec& R, int q, double Dist, TRealPoint& P) const;
    // The station of the pavement corner's Main with a 2 m margin away from
    // the crossing (after it 1.0 when that station is not positive).
    double MainRoadEndXth(int Side, int XthSign) const;
    double SecXthOfCorner(const TQuarterRec& R, int Side, int XthSign) const;
    double SecXthOfQuarterCorner(int q, const TQuarterRec& R) const;
    // The first (second) secondary-road point of the corner moved Dist
    // towards its arc's centre, and its station.
    double SecCornerXth1(const TQuarterRec& R, int Side, int XthSign, double Dist, TRealPoint& P) const;
    double SecCornerXth2(const TQuarterRec& R, int Side, int XthSign, double Dist, TRealPoint& P) const;
    // Removes the main road's speed-change lanes (lines 42 and -42) that
    // span MainXth +- 1; the number removed.
    int DeleteAccelLanes();

    // ---- messages ----
    // Adds the text to MessageList with the prefix of its type: 1
    // information, 2 error, 3 warning (others as it is).
    void SaveMessage(int aType, const std::string& text);

    // ---- tangent points of an at-grade corner ----
    // The main road's or secondary road's line of a code on the quarter's
    // side (245 falls back to 51 where the road has no such line).
    TParLine* QuarterLine(bool onMain, int q, int Code) const;
    // Fits Main, Sec and Kor of quarter q in R on the lines of Code with the
    // working options Opts (radii of this line, first and last values
    // already in corner order). A corner that cannot be placed (a tangent
    // point beyond a road's stations, no tangent length at the deflection,
    // parallel tangents) gives the quarter's warning and clears its Active;
    // false then.
    bool FitQuarterCorner(int q, int Code, TQuarterRec& R, const TIntersectionOptions& Opts);
    // The coarse fit: five passes from a right angle, the vertex V moving
    // halfway to where the tangents at M and S meet; false when a tangent
    // point leaves its road or the corner does not fit.
    bool CalcQuarterLengthPoints(int q, int Code, const TIntersectionOptions& Opts, TRealPoint& V, TRealPoint& M,
                                 TRealPoint& S) const;
    // The fine fit from the coarse points, until both tangent lengths agree
    // within 1e-9 m (at most 48 passes); the passes run, or -1 when the
    // corner stopped fitting on the way (the points of the last good pass
    // are kept).
    int RefineQuarterLengthPoints(int q, int Code, const TIntersectionOptions& Opts, TRealPoint& V, TRealPoint& M,
                                  TRealPoint& S) const;

    // ---- crossing points of a road line ----
    // Where the main road's and the secondary road's lines of code ParID
    // cross in quarter q (245 falls back to 51 where a road has none; on
    // the axis code 240 the main road gives its hard-shoulder line),
    // searched on the secondary road from SecXth - 20; Cross[q] is written
    // in every case. On an access corner quarter the crossing moves to the
    // main road's opposite line, level with the end of the secondary line.
    bool CalcQuarterCross(int Quarter, int ParID, TQuarterRec& R);
    // The crossings of every quarter that takes part (every quarter of an
    // at-grade intersection); for the pavement line the quarters without
    // one stop taking part, and fewer than two crossings fail.
    bool CalcRoadLineSect(int ParID, TQuarterRec& R);

    // ---- the line pass ----
    // The corners of one road line (51 pavement edge, 101 deck edge, 245
    // hard-shoulder line) for every active quarter of an at-grade
    // intersection: the line's radii from the entered ones (the deck line
    // less, the hard-shoulder line more, by the widths between the lines,
    // never below 0), the first and last values in corner order, written
    // into R, then the tangent points fitted.
    void SetQuarterLineParams(int Code, TQuarterRec& R);
    // The working options of quarter q on line Code as the pass gives them
    // to the fit (R receives the radii and end parameters).
    TIntersectionOptions QuarterLineOptions(int q, int Code, TQuarterRec& R);
    // Whether a fitted access corner has an acceptable shape: no inner
    // angle below 90 degrees between its points, and on the pavement line
    // no middle chord too short for the outer ones.
    bool CheckAccessCornerShape(int Code, int q, const TQuarterRec& R) const;
    // The next smaller value tried for a corner length or radius: the whole
    // number nearest to 0.9 x, else 0.8 x, else 0.6 x (halves to even), the
    // first that differs from x by 0.1 or more.
    static double ReduceCornerValue(double x);
    // The reductions of an access quarter's working corner values after a
    // failed attempt: its lengths when the corner's shape failed, its radii
    // when the corner did not fit (types 6 and 7 have none).
    void ReduceAccessCornerLengths(int q);
    void ReduceAccessCornerRadii(int q);
    // One warning for each value of quarter q's corner type that ended
    // below its entered value, naming the line and the quarter.
    void ReportAccessCornerChanges(int Code, int q);
    // The name of a road line in the messages: "Οδόστρωμα" (51),
    // "Κατάστρωμα" (101), "ΛΕΑ" (245), "Νησίδα" (240), else "-".
    static std::string LineLabel(int Code);
    // The line pass of one road line: an at-grade intersection fits every
    // active quarter (SetQuarterLineParams); an access tries each active
    // quarter up to 14 times, reducing its lengths when the corner's shape
    // is poor and its radii when it does not fit, and reports what ended
    // below the entered values.
    void AdjustQuarterLineLengths(int Code, TQuarterRec& R);
    // The four-arc corner's values of a line into R, first and last
    // exchanged when asked; a fourth angle of 0 or less drops the fourth
    // arc and the taper (with a warning on the pavement line).
    void PutFourArcs(TIntersectionOptions& o, bool exchange, int q, int Code, TQuarterRec& R);
    // One attempt for quarter q of an access: the line's radii and end
    // values into R, then the ring corner fitted; on the pavement line a
    // secondary tangent point within 10 m of the secondary road's far end
    // fails. True when the corner fits.
    bool SetAccessQuarterLineParams(int q, int Code, TQuarterRec& R);

    // ---- corner solutions ----
    // The corner elements (centres, junction points, bearings) of every
    // active quarter of an at-grade intersection, built from the tangent
    // points and radii of record R of line Code. False when a construction
    // failed; the remaining quarters then only get their bearings. A
    // construction that does not close leaves the quarter's earlier values
    // and is reported with the quarter and the line.
    bool SolveCorners(TQuarterRec& R, int Code);
    // The same for an access (RValid quarters only): the arcs of the
    // corners whose outer points the ring fitting placed, bearings for the
    // others.
    bool SolveAccessCorners(TQuarterRec& R, int Code);
    // One mark point per active quarter on the deck-edge corner: where the
    // ray from the crossing towards the corner's centre meets the corner,
    // else at the corner's main radius from the centre.
    void CalculateMarkPoints();
    // Where the 200 m ray from P towards C first meets the corner of the
    // quarter (Sel 2 or -2: the pavement record, else the deck record); on
    // an access corner quarter the farthest crossing with its arcs. Dist is
    // the distance from P (-1 when nothing is met).
    bool CalcCornerMarkPoint(TRealPoint P, TRealPoint C, int Sel, int Quarter, double& Dist,
                             TRealPoint& MarkPoint) const;

    // ---- handles ----
    // The eight handle points: 5 m (inner) and 3 m (outer) from the
    // crossing along both axes (the secondary one prolonged beyond its
    // ends); a missing secondary leg moves its side's points to the middle
    // of the main-road ones and those 2 m outwards. Nothing without both
    // roads calculated; a twin pair keeps the plain points.
    void CalculateHandles();

    // ---- corners between curved road lines ----
    // Fits the corner of the quarter for line Code between a main-road and
    // a secondary-road parallel line that may be curved: each line is
    // modelled as a circle or a straight at the current tangent point, the
    // corner placed between the models, repeated until both tangent
    // lengths settle (at most 31 passes). CodeAdj is the secondary code the
    // caller fell back to, Offset moves the main line outwards from its
    // circle's centre; pM, pS are the side signs of the two lines, sM, sS
    // their station directions. On entry Kor holds the crossing. True when
    // some pass placed a corner.
    bool CalcK1toK3ofCurve(TRoad* Main_Road, TRoad* Sec_Road, int Code, int CodeAdj, int pM, int pS, int sM,
                           int sS, int Quarter, double Offset, const TIntersectionOptions& Opts, TRealPoint& Main,
                           TRealPoint& Main2, TRealPoint& Kor, TRealPoint& Sec, TRealPoint& Sec2,
                           TRealPoint& Sec3T, double& TapLength) const;
    // Fits the corner of line Code in quarter q of an access with the
    // line's working options; a corner against the ring is trimmed where
    // it crosses the ring's line and collapses onto the crossing, with a
    // warning, when it cannot be fitted. False when no corner exists (the
    // quarter is then switched off, except on the axis 240).
    bool CalcRingCorner(int Quarter, int Code, TQuarterRec& Rec, const TIntersectionOptions& Opts);
    // Whether the point lies inside the ring's line of code ParId moved out
    // by Margin (the main road is the ring); ProjPoint is the ring line's
    // point (so moved) at the point's station.
    bool PointInRoundabout(int ParId, TRealPoint KPoint, double Margin) const;
    bool PointInRoundabout(int ParId, TRealPoint KPoint, TRealPoint& ProjPoint, double Margin) const;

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
    double InterAngle = 0;
    bool TwinExists = false;
    bool MainRoadParlines = false, SecRoadParlines = false;
    // The corner records of the pavement edge (51), deck edge (101),
    // hard-shoulder line (245) and carriageway axis (240).
    TQuarterRec ROdo, RKat, RLea, RSAxis;
    TQuarterArray<TIntersectionOptions> Options;
    // The teardrop islands of side 1 ([0]) and side 2 ([1]).
    TIslandOptions StagonaOptions[2];
    double IslandMaxWidth = 0, IslandWidth = 0, IslandEndWidth = 0, IslandStartArc = 0, IslandHeadArc = 0;
    double IslandEndArc = 0, IslandOpeningWidth = 0, IslandMargin = 0, IslandLength2 = 0;
    double MainIncLeft = 0, MainIncRight = 0, MainDecLeft = 0, MainDecRight = 0;
    TMedianClip MedianClip;
    TQuarterArray<TConnectedQuarterRec> V_Connected;
    // The handle points: the inner ones 5 m and the outer ones 3 m from the
    // crossing along the axes.
    TRealPoint P13, P34, P42, P21;
    TRealPoint P13T, P34T, P42T, P21T;
    int32_t DrawCount = 0;
    // Progress of the line cuts and side slopes of the helper roads.
    bool InRoadParlines = false, OutRoadParlines = false, PrecalcedPranh = false;
    // The helper roads may be densified (not while their axes are rebuilt).
    bool HelpRoadPiknosiAllowed = true;
    bool Printing = false;
    // Set by a full Draw, taken by the next DrawOnTopItems.
    bool OnTopPending = false;
    // The drawing points of the islands, kept between frames for the
    // curve step they were made with while the islands stay the same.
    struct TIslandDrawCache;
    std::shared_ptr<TIslandDrawCache> IslandDrawCache;
    std::vector<std::unique_ptr<TIsland>> IslandList;
    // One transition of a quarter's clothoid corner (FillParams).
    const std::unique_ptr<KlothItemType> Params;

    // ---- what the plan's recalculation asks of an intersection ----
    // Its corner geometry belongs to the intersection's own code, which
    // overrides these; a plain record has no corners, so its calculation
    // only takes the recalculation mark off and the rest changes nothing.
    virtual void Calculate(bool First);

    // ---- the crossing of the two axes ----
    // The crossing of the two axes (each prolonged 3 m) nearest to the
    // current crossing point (the earlier on equal distance): the point,
    // both stations, FlippedRoad2 from the secondary axis 10 m before the
    // crossing (after it when the road starts within 10 m), the angle and
    // no median clips; for a secondary road that only meets the main road
    // with one half, the quarters of the other side stop taking part.
    // False, changing nothing, when a road is missing or the axes do not
    // cross.
    bool FindCrossing();
    // The widths between the lines at the ends of each active quarter's
    // pavement corner: deck edge less pavement edge (DeckWidthMain,
    // DeckWidthSec) and pavement edge less hard-shoulder line
    // (ShoulderWidthMain, ShoulderWidthSec; 0 without a hard-shoulder line
    // on that side), as magnitudes.
    void CalcQuarterWidths();
    // Exchanges the two road ids, nothing else.
    void SwapRoads() { std::swap(MainRoadId, SecondaryRoadId); }

    // ---- the widenings the intersection makes on its roads ----
    // Every widening below records this intersection as its creator (kind
    // 2), the shoulder widening of a pavement widening too. I1 is the
    // intersection that owns quarters 1 and 3, I2 the one that owns 2 and
    // 4 (the same but for a twin pair); Side -1 is the left, Dir -1 before
    // the crossing. Limits are stations, -1 for none.
    //
    // The speed-change lanes on the main road, the pavement shift for the
    // left-turn lanes and the right-turn lanes on the secondary roads. A
    // trial pass lays lanes out at 50 m at least and a quarter of their
    // shifts' transitions; the final pass fits them to the corners, first
    // dropping the left turns of a single intersection whose other side is
    // missing, and answers false, creating nothing, when its left-turn
    // shift would overlap a widening the main road already has there.
    bool CreateIntersectionWidenings(bool Trial, bool& Fixed, double& BeforeLeft, double& AfterLeft, double& BeforeRight,
                                     double& AfterRight, TIntersection& I1, TIntersection& I2);
    // The pavement and island widenings of the secondary roads of an
    // access; true.
    bool CreateAccessWidenings(bool Trial, TIntersection& I1, TIntersection& I2);
    // The widenings of the main road's carriageway axis that open its
    // median around the left-turn waiting lanes.
    void CreateMedianWidenings(bool Fixed, double BeforeLeft, double AfterLeft, double BeforeRight, double AfterRight,
                               TIntersection& I1, TIntersection& I2);
    // One right-turn lane on the main road; Limit its far end.
    void AddSpeedChangeLane(bool Trial, int Side, int Dir, double Length, double TransLength, double LaneWidth,
                            double AuxWidth, double& Limit);
    // The widenings of one lane of length Dist after its transition on a
    // road, beside the crossing station of that road: the pavement (with
    // its shoulder) by the lane and hard shoulder less what the road has
    // between its pavement edge and hard-shoulder line, the hard-shoulder
    // line by the lane, each returning over 10 m at the crossing.
    void AddLaneWidenings(TRoad& Road, int Side, int Dir, double Dist, double TransLength, double LaneWidth,
                          double AuxWidth);
    // The pavement and island widenings of one access quarter on the
    // secondary road (island ones only on a two-way road); Sign the main
    // road's side of the quarter.
    void AddAccessWidenings(TRoad& Road, int Side, int Dir, const TIntersectionOptions& Q, int Sign);
    // The shift of one side of the main road's pavement for the left-turn
    // lanes: lengths e before and h after the crossing with transitions c
    // and g, widened by Inc before and narrowed by Dec after.
    void AddMainShiftWidenings(bool Trial, bool Fixed, int Side, double e, double h, double c, double g, double Inc,
                               double Dec, double LimitBefore, double LimitAfter, double GapBefore = 3,
                               double GapAfter = 3);
    // The widening of the side's carriageway axis line by Width before the
    // crossing and its return after it; the one on the side's far end (the
    // return on the left, the widening on the right), nothing when not made.
    TDiaplat* AddAxisWidenings(bool Fixed, int Side, double e, double h, double c, double g, double Width,
                               double LimitBefore, double LimitAfter, double GapBefore = 3, double GapAfter = 3);
    // The limits a side's left-turn geometry gives where a limit is missing.
    void MedianLimitStations(int Side, double e, double h, double c, double g, double w, double& LimitBefore,
                             double& LimitAfter, double GapBefore = 3, double GapAfter = 3) const;
    // The side and station direction on the secondary road of quarter q's
    // lane.
    void SecLaneSideAndDir(int q, int& Side, int& Dir) const;

    // ---- the access zone on the secondary road ----
    // The two quarters of the connected half: Q1 is 2 when quarter 2 is
    // active, else 3; Q2 is 4 when quarter 4 is active, else 1; onStart
    // whether the secondary road starts at the main road.
    void GetQ1Q2(int& Q1, int& Q2, bool& onStart) const;
    // The taper length of quarter i's corner: Taper2LT for a taper with two
    // radii, the secondary-road taper of a one-radius corner with tapers,
    // 10 for the other types.
    double ProperTaperLength(int i) const;
    // The station on helper road Road where its total width reaches the
    // middle of quarter iQ's start width and secondary-road width, searched
    // from the station of the quarter's third middle point, first in
    // direction Dir (+1 or -1). Exact is false when the width found misses
    // by 0.01 m or more; Undefined when the quarter's point is not on Road
    // or the road's widths are not known there.
    double FindHelperWidthXth(const TRoad& Road, int Dir, int iQ, bool& Exact) const;
    // The stations of the helper road with road-set id helpRoadid: taken
    // from the secondary road's stations along the leg, a dependent station
    // at the leg-side end and the three guide stations at the quarter's
    // start, main-road edge and main-road axis points; then its profile is
    // updated from the plan. Nothing for -1, a missing or uncalculated road.
    void PiknosiOnHelperAndMore(int32_t helpRoadid);
    // The lane widths of the secondary road at a station as they were
    // before the intersection widened it, positive: on a two-way road
    // between the carriageway axis line and each edge line (the
    // hard-shoulder line, else the pavement edge), on a one-way road from
    // the axis to each edge.
    void SecWidthsBeforeIntersection(double Xth, double& wLeft, double& wRight) const;
    // The station where the access zone ends on the secondary road (5 m
    // beyond the hard-shoulder corner ends on a one-way road, 10 m on a
    // two-way one, at least 3 m beyond the end-transition middle of a
    // quarter without a one-way corner) into both connected quarters, and
    // the secondary road's lane widths there.
    void SetSecLimits();
    // The access's cross-section stations on its secondary road: every 5 m
    // from the main road's pavement edge (the road's start or end on a
    // one-way road) to the end of the access zone, code 11, named with the
    // access prefix and a running number (from 0 on a one-way road, 1 on a
    // two-way one, a named station at chainage 0 when the road starts at
    // the main road); the last regular one is left out within 2.5 m of the
    // zone's end. The stations they replace are deleted; the profile's
    // ground line follows.
    void PiknosiOnSec();

    // ---- the placement of an access's helper axis ----
    // The name of quarter q's helper road: the secondary road's name, "_o"
    // when it begins at the main road or "_i" otherwise, then "b" for the
    // entry quarters 1 and 4 or "a" for the exit quarters 2 and 3.
    std::string HelperRoadName(int q) const;
    // The point of the secondary road at station Xth in the middle of the
    // carriageway that P lies on: on a one-way road between its two edge
    // lines (hard-shoulder lines, else pavement edges), on a two-way road
    // between the carriageway axis line of P's side (the axis without one)
    // and that side's edge line. Undefined without the road.
    TRealPoint LaneMiddlePoint(double Xth, TRealPoint P) const;
    // The vertices of an access quarter's helper axis and the curve data
    // of its inner vertices, in the helper road's order: from the main road
    // to the connection S on the secondary road when that road starts at
    // the main road (OnStart), else from S to the main road.
    struct THelperAxisPlacement {
        TRealPoint P[4];  // P[0] .. P[Count - 1]
        int Count = 3;
        double R1 = 0, R2 = 0;  // radius at vertex 2 and at vertex 3
        double Shift1 = 0;      // transition on the secondary road's side of the corner vertex
        double Shift2 = 0;      // transition on the main road's side
        bool TwoVertexCurve = false;
        double SideRadius = 0, SideAngle = 0;  // of a basket at the secondary road
    };
    // From quarter q's computed axis (V_Connected[q]), the connection S and
    // the azimuth D of the carriageway there: three vertices (main-road
    // point, the axis vertex, S) when the secondary road's direction line
    // does not cross the axis's end tangent, else four with the crossing as
    // the vertex before S, its radius fitted to the room, a common tangent
    // with an arc of the secondary road there or a basket. The main-road
    // vertex moves 3 m outwards when the axis meets the main road's edge
    // less than 3 m from its axis. May reduce the record's Angle3.
    void HelperAxisVertices(int q, TRealPoint S, double D, THelperAxisPlacement& H);
    // ---- the fixed-middle axes of an access ----
    // The id of a parallel line of the secondary road, except that +-245
    // becomes +-51 where that road has no such line.
    int SecLineId(int Id) const;
    // The centre line of the turning lane of every active quarter whose
    // carriageway-axis corner is valid, into V_Connected: three cross
    // segments from the corner (of the opposite quarter on a one-way
    // secondary road) to the secondary road's opposite lane line, the arc
    // through their middles (a straight line when the middles are not in
    // order along and across the road) with its entry and exit arcs, and
    // its end at the main road's edge line and axis. The construction is
    // drawn into the first island (made as the access's helper island when
    // there is none). A quarter whose middle or vertex does not lie along
    // the secondary road gets the warning "Δεν είναι σωστός ο βοηθητικός
    // άξονας στο τεταρτημόριο %d".
    void CalcFixedMiddleAxes();

    // The helper roads of an access, quarter by quarter (quarters 1 and 4
    // the entry road InRoadId, 2 and 3 the exit road OutRoadId): a quarter
    // that needs none (a one-way corner of its own, an axis that does not
    // reach the main road, a connection beyond the secondary road) loses
    // its whole road set, one whose carriageway-axis corner failed loses
    // its plan road; the others are built or updated by
    // CreateConnectedAxis. When the second built axis had to move its
    // connection, every quarter is built again (at most twice). Deletions
    // are recorded in the history, inside the open edit or in a block of
    // their own, so that they can be undone.
    void CreateHelperAxes();
    // Creates (reusing a road set of the helper road's name that has a
    // profile) or updates quarter q's helper road: its options from the
    // secondary road, its vertices placed (up to three passes, moving the
    // connection on the secondary road, and the paired quarter's with it,
    // when the corner has too little room; Adjusted then), their curve
    // kinds, then the road calculated with up to ten retries on smaller
    // radii. True when the road computed; then the station where the
    // widening becomes effective and its offset from the axis's start are
    // recorded.
    bool CreateConnectedAxis(int q, bool& Adjusted);
    // Deletes the helper road of quarter q when it has one: with WholeSet
    // its profile, sections and road set too. Its id becomes -1.
    void DeleteHelperRoad(int q, bool WholeSet);
    // The quarter that shares quarter q's connection on the secondary road:
    // 1-3, 2-4.
    static int PairedQuarter(int q) { return q <= 2 ? q + 2 : q - 2; }

    // The main radius of a basket curve at the deflection (degrees) whose
    // side arcs take up Offset of the shift, its tangents within Leg1 and
    // Leg2; SideRadius and SideAngle (degrees) those of the side arcs. The
    // radius whose tangent fits the shorter leg when the basket would be
    // larger than 1.1 times it (the side arc none then). Rounded to 0.01.
    static double BasketRadius(double Deflection, double Offset, double Leg1, double Leg2, double& SideAngle,
                               double& SideRadius);

    // ---- guide lines, the meeting with the main road's edge ----
    // The guide lines of the calculated intersection on the main road:
    // the hard-shoulder corner points joined on each side with both
    // quarters, the speed-change lanes (-42 left, 42 right) and the median
    // lines of the left-turn waiting lanes; a line whose start is not
    // before its end is not made.
    virtual void CreateGuideLines();
    // Where the circle (Centre, Radius) meets the main road's edge line on
    // quarter q's side (the hard-shoulder line, else the pavement edge,
    // pushed out by ExtraOffset and in by a right-turn deceleration lane):
    // a 40 m chord of the line at the last station found, at most 20
    // rounds, until the hit's station moves by less than 0.01 m. The code
    // of the last line-circle intersection (0 for none); Base and Ahead
    // the chord's ends, Width the line's offset used.
    int MeetMainEdgeLine(int Quarter, TRealPoint Centre, double Radius, double ExtraOffset, TRealPoint& Base,
                         TRealPoint& Ahead, TRealPoint& Hit, double& Width);
    virtual void CutParlines(int Mode) {}
    // The superelevation diagrams are not touched by intersections.
    virtual void SyncEpiklDiagrams() {}
    // The width diagrams of both roads (and of an access's helper roads)
    // made to follow the corners; the road library keeps no diagrams, so
    // the calculating intersection hands these to the diagrams' code.
    virtual void SyncWidthDiagrams() {}
    // The corner widths written into the main, respectively secondary,
    // road's width diagrams.
    virtual void SyncIntersectionDiagramsMain() {}
    virtual void SyncIntersectionDiagramsSec() {}
    // The width diagrams of both helper roads of an access.
    virtual void SyncWidthDiagramsHelpers() {}

    // ---- widths measured to the corners ----
    // The distance W from P to quarter Quarter's corner along the ray from
    // P through Q: the pavement corner (ROdo) for |Code| 2, the deck corner
    // (RKat) otherwise; false (W -1) when the ray misses the corner.
    bool CornerWidthAlong(TRealPoint P, TRealPoint Q, int Code, int Quarter, double& W) const;
    // The same along the section line of a station, from its axis point
    // towards the line's left end for a negative Code, its right end
    // otherwise.
    bool CornerWidthOnSection(const TDiaPlace& Station, int Code, int Quarter, double& W) const;
    // Whether a section of the main (secondary) road lies in a corner
    // stretch of the side of line ParId (only +-51 and +-101 take part);
    // OWidth then becomes the width along the section line to that
    // corner, or stays as it was when the section line misses the corner.
    // False, OWidth untouched, for every other line or station. On the main
    // road the sections between the two mark points of a side keep their
    // width; on the secondary road the whole stretch takes part.
    bool FixObliqueWidthMain(const TDiaPlace& myDiaplace, int ParId, double& OWidth) const;
    bool FixObliqueWidthSec(const TDiaPlace& myDiaplace, int ParId, double& OWidth) const;

    // ---- the widths of an access's helper roads ----
    // The distance from P1 to quarter Quarter's access corner in record R
    // along the line through P1 and P2 (and the crossing T): the lead-in
    // before the corner's first key point, then piece by piece the chords
    // and the arcs or transitions of the corner. False (Dist -1, T (0, 0))
    // when the line meets none.
    bool HelperCornerDistance(TRealPoint P1, TRealPoint P2, const TQuarterRec& R, int Quarter, double& Dist,
                              TRealPoint& T) const;
    // The width of one side of a helper road at a station, to line ParID
    // of the secondary road beyond the corner (the carriageway axis line
    // -240 x Side when OnAxis) and to the corner of quarter iQ in R1
    // within it; 0 when it cannot be measured.
    double GetHelperWidth(int32_t HelpRoadId, int iQ, int Side, bool onStart, bool OnAxis, const TQuarterRec& R1,
                          double KiloPos, int ParID) const;
    // The widths of a helper road at a station to the hard-shoulder line:
    // w1 on its left, w2 on its right, the same pair whether the secondary
    // road starts or ends at the main road.
    void GetHelperWidths(int32_t helpRoadId, double KiloPos, double& w1, double& w2) const;
    // One side of a helper road as its width diagrams get it: per section
    // station (in list order) the pavement width (HasPavement) and the
    // deck width (HasDeck). Beyond the corner the widths follow the
    // secondary road's lines, within it the corner curves of R1 (pavement)
    // and R2 (deck); the side that closes on the main road gets 0.01 and
    // 0.02 at the quarter's access point and at the helper road's far end;
    // on the carriageway axis (OnAxis) the deck width is the station's
    // offset from the main road. Nothing without the helper road.
    struct THelperSideWidth {
        double Xth = 0;
        bool HasPavement = false, HasDeck = false;
        double Pavement = 0, Deck = 0;
    };
    std::vector<THelperSideWidth> HelperSideWidths(int32_t HelpRoadId, int iQ, int Side, bool onStart, bool OnAxis,
                                                   const TQuarterRec& R1, const TQuarterRec& R2) const;
    // The rows of the helper roads' synchronisation: the helper road, the
    // quarter, the side and whether it is the carriageway axis side, by
    // whether the secondary road is one-way.
    struct THelperSideRow {
        int32_t HelpRoadId = -1;
        int iQ = 0, Side = 0;
        bool OnAxis = false;
    };
    std::vector<THelperSideRow> HelperSideRows() const;
    // Adds the helper road's middle line to the plan drawing, on the layer
    // "_MedLine" (made when missing): the points halfway between its two
    // edges every 0.2 m. Nothing without the helper road or the drawing;
    // the line added otherwise.
    TDrawingLine* DrawMiddleLine(int32_t HelpRoadId) const;
    // Another intersection on the same main road less than 25 m away (the
    // first in the plan's list); nothing when none.
    TIntersection* TwinIntersection() const;

    // ---- the corner outlines and their side-slope ticks ----
    // The first island of kind aType whose line id has the absolute value
    // ParId, other than Skip; nothing when there is none.
    TIsland* GetIsland(int ParId, int aType, const TIsland* Skip = nullptr) const;
    // The side-slope ticks of the four corners handed to the main road
    // (RoadHooks().AddPranTick): per quarter the slope start (111) and land
    // take (121) corner outlines, and a second pair when the quarter has
    // one. Nothing until both roads' lines are calculated; on the screen
    // once per update (PrecalcedPranh), every time while printing.
    void PrecalcPranh(bool aPrinting);
    // The ticks from the slope-start outline F across to the land-take
    // outline T, every x / 2 along F (at most 10000), short and long in
    // turn from a short one: each ends where the segment from 4 m behind
    // to 100 m ahead of F's point first crosses T, and is left out when
    // 0.05 m or shorter. Corner: the quarter carries a built access corner
    // (the search runs the other way).
    void AddIslandSlopeTicks(const TIsland& T, const TIsland& F, double x, bool Corner, bool aPrinting);

    // ---- the crossing islands between neighbouring accesses of a ring ----
    // The corner outlines of line ParId (island kinds 17 to 20 whose quarter
    // carries no built access corner): the first one met and the last one
    // after it, and for each with elements its point at the end where it
    // joins its neighbour. Whether any outline was taken.
    bool GetMergedIslands(int ParId, TRealPointArray& MergedPoints, TIslandArray& MergedIslands) const;
    // The corner outlines of line myParId of this access joined with those
    // of every other access of InterSorted. The three arrays are the fillet
    // records (first point, middle of the fillet, its centre): emptied
    // first, except for the lines 102, 121 and 141, which follow the
    // records the slope start (111) left.
    void FixCrossIslands(int myParId, const std::vector<TIntersection*>& InterSorted, TRealPointArray& pKappaArray,
                         TRealPointArray& pDeltaArray, TRealPointArray& pCenterArray);
    // Joins this access's corner outlines of line myParId with the facing
    // ones of otherInter where they run into each other: both cut at their
    // meeting point and rounded with a fillet, or, where they move apart
    // toward their ends, cut there without one and the secondary roads'
    // lines interrupted between the ring and that point. Outlines of the
    // same kind, or whose ends lie more than 20 m apart, are left; so is a
    // pair that cannot be brought within 0.01 m (at most 500 rounds) or
    // whose fillet fails. The leading lines (not 102, 121, 141) add their
    // fillet record to the arrays.
    virtual void FixTwoCrossIslands(TIntersection& otherInter, int myParId, const TRealPointArray& MergedPoints,
                                    const TRealPointArray& OtherPoints, const TIslandArray& MergedIslands,
                                    const TIslandArray& OtherIslands, TRealPointArray& pKappaArray,
                                    TRealPointArray& pDeltaArray, TRealPointArray& pCenterArray);
    // The outer lines of an access brought up to date from its roads'
    // sections (main, secondary, entry and exit road, those it has), then
    // rejoined with the other accesses on its main road line by line:
    // 52, 111, 102, 121, 142, 141, 143. The accesses' ticks are computed
    // anew.
    void UpdateRoundAboutPranh();

protected:
    // Every field but the twin mark, the progress flags and the
    // densification permission; the messages as copies, the islands built
    // anew from their elements.
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;
};

// The intersections of the plan are made here: by the registered factory
// when there is one, otherwise as intersections that calculate themselves
// (TDesignIntersection).
using TIntersectionFactory = std::function<std::unique_ptr<TIntersection>(THoriz*)>;
TIntersectionFactory& IntersectionFactory();
std::unique_ptr<TIntersection> MakeIntersection(THoriz* aOwner);

// The message for a failed IsValid by its Error, for a new interchange
// ("... δεν θα εισαχθεί.") or for a change of an existing one ("... δεν θα
// μεταβληθεί.").
std::string InterchangeErrorText(int Error, bool NewInterchange);

// The name prefixes, translated.
std::string InterchangePrefix();
std::string IntersectionPrefix();
std::string ApproachPrefix();

}  // namespace vialtro
