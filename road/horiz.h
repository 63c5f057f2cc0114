#pragma once
// THoriz: the plan of a project. It owns every road of the project, the
// junctions between roads (interchanges, merges, intersections and
// accesses) and answers the plan's look-ups; the plan drawing is the
// project's one. It is stored in the project block "Χάραξη" (the road count,
// three reserved values, the junction counts and a reserved value as eight
// int32 in one record, then the roads' and the junctions' own streams),
// followed by one block "Διαγράμματα Οριζ.<road-set id>" per road with the
// diagrams of its road set.
//
// The project makes the plan through the model registry
// (RegisterPlanNetwork); a road's owner is its plan, which is also how the
// road reaches the other roads (TRoadPlanLinks) and the creators of its
// widenings (TDiaplatCreators).
#include "core/real_point.h"
#include "document/project_models.h"
#include "document/undo_client.h"
#include "road/diaplat.h"
#include "road/plan_junctions.h"
#include "road/road_plan_links.h"
#include "road/road_services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDrawing;
class TGrx;
class TKorElement;
class TKesFile;
class TParLine;
class TProject;
class TRoad;

inline constexpr const char* PlanBlockName = "Χάραξη";
inline constexpr const char* PlanDiagramsBlockFormat = "Διαγράμματα Οριζ.%s";

class TDiaPlace;
class TRoadPI;

// What picking asks of the plan view: whether it shows roads and a road by
// its index, and the vertex of a road that is its current selection.
class TPlanPickView {
public:
    virtual ~TPlanPickView() = default;
    virtual bool RoadsVisible() const = 0;
    virtual bool RoadVisible(int roadIndex) const = 0;
    // The road of the view's current item and the index of its selected
    // vertex; nothing when the current item is no road vertex.
    virtual const TRoad* SelectedVertex(int& piIndex) const { return nullptr; }
};

class THoriz : public TUndoClient,
               public TPlanNetworkModel,
               public TRoadPlanLinks,
               public TDiaplatCreators,
               public TRoadPlanContainer {
public:
    explicit THoriz(TCloneable* aOwner);
    ~THoriz() override;

    // The project's plan drawing; nothing while the project has none.
    TDrawing* Drawing() const;

    // ---- roads ----
    // A new road appended to the plan; with createRoadSet a road set is
    // added to the project's manager first and the road takes its id.
    TRoad* NewRoad(bool createRoadSet);
    // A road of another plan copied in as a new road with a new road set.
    TCloneable* AddCopyOfRoad(const TCloneable& road) override;
    // The road at index i; nothing outside 0 .. Count() - 1.
    TRoad* Road(int i) const;
    int Count() const { return static_cast<int>(RoadList.size()); }
    // Every road moved by (XOff, YOff); the height offset is not passed on.
    void Translate(double XOff, double YOff, double ZOff);
    int IndexOfRoad(const TRoad* road) const;
    // Removes and frees the road, and its road set from the project.
    void RemoveRoadAndRoadSet(TRoad& road);
    // The first road with the road-set id; nothing when none.
    TRoad* RoadByRoadSetID(int32_t id) const;

    // ---- junctions ----
    TInterchange* iInterchange(int i) const;
    TIntersection* iIntersection(int i) const;
    TInterMerge* iInterMerge(int i) const;
    // A junction appended to its list and named.
    TInterchange* NewInterchange();
    TIntersection* NewInterSection(bool forConnected);
    TInterMerge* NewInterMerge();
    // Clears the selection of the views, then removes and frees the merge.
    void DeleteInterMerge(TInterMerge* merge);
    // Removes a junction of any kind from its list and frees it.
    void DeleteJunction(TPlanJunction* junction);

    // Whether the three roads meet at a shared end vertex as a merge does
    // (two of them run together from it); with create, the merge is made.
    bool RoadsWithCommonPI(TRoad* road1, TRoad* road2, TRoad* road3, bool create);
    void DetectInterMerge(TRoad* road1, TRoad* road2, TRoad* road3) { RoadsWithCommonPI(road1, road2, road3, true); }

    // ---- ramps and junction queries (each walks a list in order) ----
    bool DependentDiverges(const TInterchange* inter1, const TInterchange* inter2) const;
    // 0 no ramp, 1 a direct ramp, 2 a loop; quarter 1 to 4, or 0.
    int RoadRampType(TRoad* road, int& quarter) const;
    int CountRampsinQuarter(TRoad* road1, TRoad* road2, int quarter, double xt, double yt, int rampType) const;
    int CountInterchangesWithRoad(const TRoad* road) const;
    int CountInterchangesWithMainRoad(const TRoad* road) const;
    int CountInterchangesWithDivergeRoad(const TRoad* road) const;
    // The first two interchanges whose diverging road is road; 0, 1 or 2.
    int GetInterchangesWithDivergeRoad(const TRoad* road, TInterchange*& int1, TInterchange*& int2) const;
    TInterchange* GetInterchangeOnSameDiverge(const TInterchange* inter) const;
    // The index of the nearest interchange after (before) myXth on the same
    // main road and side as myInterchange, not myInterchange itself: after
    // it only those not marked for recalculation count; the first met of
    // equal stations; -1 when none.
    int InterChangeAfterXth(double myXth, int mySrcSide, const TInterchange* myInterchange) const;
    int InterChangeBeforeXth(double myXth, int mySrcSide, const TInterchange* myInterchange) const;
    int CountRampsBetweenRoads(const TRoad* road1, const TRoad* road2) const;
    int CountIntermergesWithRoad(const TRoad* road) const;
    int CountIntersectionsWithRoad(const TRoad* road) const;
    int CountIntersectionsWithSecRoad(const TRoad* road) const;
    int CountIntersectionsWithMainRoad_Connected(const TRoad* road) const;
    // The accesses on the main road, by MainXth ascending.
    std::vector<TIntersection*> GetIntersectionsWithMainRoad_Connected(const TRoad* road) const;
    // The first access with road as secondary road in the first output, the
    // last one in the second; how many there are.
    int GetIntersectionsWithSecRoad_Connected(const TRoad* road, TIntersection*& first, TIntersection*& last) const;
    TIntersection* GetIntersectionWithHelpRoad_Connected(const TRoad* road) const;
    int CountIntersectionsWithTwoRoads(const TRoad* road1, const TRoad* road2) const;
    // The n-th (from 1) of those; nothing when there are fewer.
    TIntersection* GetOneIntersectionWithRoads(const TRoad* road1, const TRoad* road2, int n) const;

    // The crossings of two parallel lines taken as polylines (a point every
    // metre; a point closer than 1e-6 in x and in y to one already kept is
    // dropped), each prolonged at both ends by Ext when Ext > 0, in the
    // order of the first line's segments: at most 20 points into Points.
    // 0 when a line is missing or they do not cross.
    int FindRoadCross(TParLine* Par1, TParLine* Par2, std::vector<TRealPoint>& Points, double Ext) const;

    // ---- ramp curve values ----
    // The one transition value the project lets the user edit (its
    // KlothEditType: 0 the parameter A, 1 the length L, 2 the shift e) of a
    // clothoid or cubic-parabola element; 0 for another edit type or
    // element.
    double GetFromKloth(const TKorElement& Kloth) const;
    // aVal stored as that value of a clothoid, the other two completed on
    // its radius. False, with the element unchanged, for another edit type
    // or element, or a value the radius does not allow.
    bool PutToKloth(TKorElement& Kloth, double aVal) const;
    // The same for a cubic-parabola transition of the project's parabola
    // type; a length typed while lengths are not given as projections is
    // first turned into its projection.
    bool PutToCubic(TKorElement& Cubic, double aVal) const;
    // The three vertices of a direct ramp from road 1 to road 2: from a
    // first K2, K1 on road 1's line plID * Sign1 (or at the offset InWidth1
    // from its axis when that is defined) at the ramp curve's tangent
    // length (less the common length) from K2's station along SgnFwd1, K3
    // likewise on road 2, and K2 moved to the crossing of the roads'
    // directions there; five passes, the deflection starting at 90 degrees.
    void InitK1toK3ofRamp(const TRoad& Road1, const TRoad& Road2, bool myDiverge, int plID, int Sign1, int Sign2,
                          int SgnFwd1, int SgnFwd2, const TDirectRampOptions& Options, double& K1X, double& K1Y,
                          double& K2X, double& K2Y, double& K3X, double& K3Y, double InWidth1,
                          double InWidth2) const;
    // The three vertices refined until K1 and K3 lie at the tangent lengths
    // from K2 (within 1e-6, 32 passes at most). An end whose mode is set
    // takes its direction from its line the common length back, else from
    // the road's azimuth; each end on its road's line factor * 245, or at
    // its offset from the axis when that is defined.
    void RefineRampVertices(const TRoad& Road1, const TRoad& Road2, bool myDiverge, bool EndMode1, bool EndMode3,
                            int LineFactor1, int LineFactor2, int SgnFwd1, int SgnFwd2,
                            const TDirectRampOptions& Options, double& K1X, double& K1Y, double& K2X,
                            double& K2Y, double& K3X, double& K3Y, double Offset1, double Offset3) const;
    // Equal station offsets from P's stations on the two roads (along each
    // road's forward sign) whose chord K1-K3 passes at distance c from P, 30
    // passes at most. False when a road has no line point at a station
    // asked or the chord stays 0.01 or more off.
    bool FindChordAtDistance(const TRoad& Road1, const TRoad& Road2, int Id1, int Id2, int SgnFwd1, int SgnFwd2,
                             TRealPoint P, double c, TRealPoint& K1, TRealPoint& K3, double Offset1,
                             double Offset3) const;
    // The quarters of the crossing (xt, yt) of two roads where ramps are to
    // be made: those available near the roads' ends are offered, with the
    // options of each, to the quarter dialog (InterQuarterDialog()); the
    // mask of the quarters chosen (bit 1 quarter 1 ... bit 8 quarter 4), and
    // their options read back into L1..L4 (Loop) or O1..O4, or 0 with the
    // options untouched on cancel or without a dialog. FlippedRoad2 tells
    // that road 2's start lies left of road 1.
    int AskForInterQuarter(TRoad& Road1, TRoad& Road2, int Quarter, double xt, double yt, bool Loop,
                           bool& FlippedRoad2, TDirectRampOptions& O1, TDirectRampOptions& O2,
                           TDirectRampOptions& O3, TDirectRampOptions& O4, TLoopOptions& L1, TLoopOptions& L2,
                           TLoopOptions& L3, TLoopOptions& L4) const;

    // ---- loops and direct ramps between two crossing roads ----
    // Ramps in the quarters of the crossing of two roads that the quarter
    // dialog chooses (loops with Loop, else direct ramps), built in the
    // order 1 to 4 in one undo block; refusals (a ring road, a help road of
    // an access, different driving sides) in an error box, no crossing of
    // the axes without a word.
    void FindRoadInterchanges(TRoad& Road1, TRoad& Road2, bool Loop);
    // The stations on both roads of the first crossing of their axes and
    // whether road 2 comes from road 1's left (its axis 10 m before the
    // crossing); how many crossings there are (0 to 20, nothing written
    // without one).
    int RampRoadsData(TRoad& Road1, TRoad& Road2, double& Xth1, double& Xth2, bool& FlippedRoad2) const;
    // One ramp in a quarter of the crossing at the stations given, joined
    // to both roads by interchanges: a loop of five vertices, or a direct
    // ramp of three ("On Distance" off), four or five. BetweenRoad, when
    // given, is rebuilt in place (its vertices replaced, recorded as changed
    // in an open undo block); else a new road with its own road set. The
    // ramp, or nothing: a missing hard-shoulder line (a plan message), no
    // crossing of the lines, or a junction that could not be made (a new
    // ramp is then removed again with a plan message; BetweenRoad stays for
    // its caller to undo).
    TRoad* CreateLoopBetween(TRoad& Road1, TRoad& Road2, TRoad* BetweenRoad, int Quarter, double Xth1TomAxis,
                             double Xth2TomAxis, bool FlippedRoad2, const TLoopOptions& Options);
    TRoad* CreateDirectBetween(TRoad& Road1, TRoad& Road2, TRoad* BetweenRoad, int Quarter, double Xth1TomAxis,
                               double Xth2TomAxis, bool FlippedRoad2, const TDirectRampOptions& Options);
    // The clearance of a direct ramp from the crossing of its main roads'
    // hard-shoulder lines on its side: from the line through the vertices
    // around its reverse curve and the extra distance to that vertex, or
    // from its axis without one. False, Dist 0, for two interchanges that
    // depend on each other; Dist stays 0 when a construction fails.
    bool DirectUseDist(const TInterchange& Int1, const TInterchange& Int2, double& Dist, double& ExtraDist) const;

    // A road a junction builder made, taken out again: its junctions
    // deleted and the road removed (recorded in an open undo block), its
    // road set with it.
    void RemoveJunctionRoad(TRoad& road);

    // ---- road ends into junctions ----
    // ---- road ends into junctions ----
    // Whether the end vertex K of another road can become a diverging and a
    // merging branch on the calculated main road: K's station on main
    // defined, K strictly inside main's deck edge on its side, and the
    // first leg of K's road at 30 degrees or more to main's axis there.
    bool CanDetectDivergeAndMerge(const TRoad& Main, const TRoadPI& K) const;
    // The same for road 1 as main with road 2's first and last vertex, and
    // road 2 as main with road 1's; true when any end applies.
    bool ShowDetectDivergeAndMergeItem(const TRoad& Road1, const TRoad& Road2) const;
    // The end vertices of the two selected roads that lie on the other
    // road at 30 degrees or more, each turned into a diverging and a merging
    // branch joined by a merge; error boxes for a selection of other than
    // two roads, different driving sides and when none was made.
    void ConvertToDivergeAndMerge(const std::vector<TRoad*>& Selected);
    // The end vertex K of another road replaced by a diverging and a merging
    // branch from main towards K's neighbour, balanced so that both curves
    // end at one point, where K moves; the merge joins them. An end whose
    // branches reach past its neighbour gives up that vertex and tries
    // again. Whether the merge was made: a failure is told in a box and
    // leaves the branches (recorded as created in an open undo block) and
    // K where it was, without a merge.
    bool DetectDivergeAndMerge(TRoad& Main, TRoadPI& K);
    // One branch road on main's side Side from the point K towards P: its
    // end on the hard-shoulder line (or at the offset InWidth) before K
    // (Direction -1, diverging) or after it (+1, merging), a curve vertex at
    // K and P, its interchange detected on main. K1..K3 its vertices,
    // CurveEnd where its curve ends, Inter and Branch what was made (either
    // may be nothing). Whether the branch road is calculated.
    bool NewBranchRamp(TRoad& Main, int Side, int Direction, const TRampOptions& Options, TRealPoint K,
                       TRealPoint P, double InWidth, TRealPoint& K1, TRealPoint& K2, TRealPoint& K3,
                       TRealPoint& CurveEnd, TInterchange*& Inter, TRoad*& Branch);
    // ---- intersections ----
    // An at-grade intersection (an access with forConnectedRoad) at the
    // first crossing of the two selected roads' axes that has none of them
    // within 20 m, or myIntersection placed again at its crossing nearest
    // to where it was (false, silently, beyond 20 m). The wider road of a
    // four-leg crossing is the main road; a crossing within 5 m of the first
    // road's ends makes the other one main; for an access the ring is main.
    // Refusals show an error box. The intersection is then computed with
    // the plan's marked junctions.
    bool CreateIntersection(const std::vector<TCloneable*>& Selected, bool forConnectedRoad,
                            TIntersection* myIntersection);
    // Whether road2 starts (AtStart) or ends within 5 m of road's axis, and
    // the side of road (-1, 0, +1) its axis point 5 m from that end lies on.
    bool TouchingRoadSide(const TRoad& road, const TRoad& road2, bool& AtStart, double& Side) const;

    // ---- round roads ----
    // The edge lines and slopes of a ring and of its accesses' roads from
    // their cross sections (the ring twice, the second time unreported),
    // with a warning box when a road took over fewer sections than it has
    // stations; then the islands between neighbouring accesses repaired
    // line by line.
    void UpdateRoundPrani(TRoad& RoundRoad);
    // The crossing islands of line ParId of each access of InterSorted
    // joined with those of the next one (the last with the first); the
    // arrays are emptied first, except for the lines 102, 121 and 141,
    // which take over what the line before them left.
    void FixCrossIslandsForRoundRoad(TRoad& RoundRoad, int ParId, const std::vector<TIntersection*>& InterSorted,
                                     TRealPointArray& pKappaArray, TRealPointArray& pDeltaArray,
                                     TRealPointArray& pCenterArray);

    // ---- road operations: turning a road round ----
    // The road runs the other way: its vertices and their curve elements
    // reversed (a two-vertex group keeps its kind on its first vertex), its
    // width options mirrored from its lines, a one-way road's direction
    // flag turned, its valid widenings mirrored onto the other side (not
    // those of the interchanges whose ramp it is), and its interchanges'
    // sides and stations and its intersections' stations, quarters and
    // islands turned with it; the junctions are then rebuilt. Changes are
    // recorded in the caller's undo block.
    void InvertRoad(TRoad& Road);

    // ---- road operations: breaking ----
    // The view's current road split at its current section station (the
    // view's sub-item) into two roads in one undo block: on a straight (or
    // at a station of code 1, 1 mm apart) the first ends and the new one,
    // its road set named "_2", starts at the station; inside a curve both
    // keep the whole curve group, ending 1 mm past its ends. Nothing
    // without one selected road and a current station.
    void BreakRoadOnDiaplace(TGrx& Grx);
    // The same for a road and one of its stations; the new road, or
    // nothing when the station leaves no vertex on one side.
    TRoad* BreakRoad(TRoad& Road, const TDiaPlace& Station);

    // ---- road operations: copying ----
    // A new road with a new road set whose vertices are those of Src moved
    // to the offset polygon at dist (right of the direction of travel for
    // dist > 0): the radius of a clothoid-arc-clothoid group grows by dist
    // on a left turn and shrinks on a right one (never below 0), its
    // clothoid shifts scaled with it. With CopyWidths the width options,
    // with CopySlopes the cross-slope options of Src are copied; the
    // direction flags always are. The road is recorded as created in an
    // open undo block and calculated.
    TRoad* CopyOfRoad(const TRoad& Src, double dist, bool CopyWidths, bool CopySlopes);

    // ---- road operations: joining ----
    // Whether Selected holds exactly two roads and the last vertex of one
    // lies on the first vertex of the other (within 0.001 in x and in y).
    bool ConcatenateSelectedRoadsTest(const std::vector<TCloneable*>& Selected) const;
    // Appends the second road of a continuing pair to the first and deletes
    // it, in one undo block: the junctions of the second road (interchanges,
    // intersections and merges) are handed to the first, their stations
    // shifted by the first road's length, and recalculated. Without two
    // continuing roads an error box says why and nothing changes.
    void ConcatenateSelectedRoads(const std::vector<TCloneable*>& Selected);

    // ---- plan heights ----
    // The design height of the roads at P: HintRoad's when it has one
    // there, else that of the first calculated road in list order that has
    // one, which becomes HintRoad. Whether a height was found.
    bool GetRoadZAtPoint(const TRealPoint& P, double& Z, TRoad*& HintRoad) const;
    // Every vertex of the selected drawing lines takes the roads' design
    // height (the terrain's height) at it; a vertex where there is none
    // keeps its own. Whether the selection held a drawing line.
    bool UpdateSelectedZFromRoads(const std::vector<TCloneable*>& Selected) const;
    bool UpdateSelectedZFromTerrain(const std::vector<TCloneable*>& Selected) const;
    // Whether the first, or else the last, vertex of RoadB lies closer
    // than Tolerance to RoadA's axis (false where it has no station on it).
    bool RoadBEndsOnRoadA(const TRoad& RoadA, const TRoad& RoadB, double Tolerance) const;
    // After a project was loaded: the roads it marked for calculation are
    // calculated and measure their vertex tables again.
    void Initialize();
    // The test road: a new road read from "TestProject/RoadPoly.XYV" in the
    // projects folder, calculated; with fewer than two vertices, or a file
    // that cannot be read (an error box then), the road goes again with
    // its road set. The road, or nothing.
    TRoad* TestOriz();

    // ---- roads from drawing lines ----
    // A road of the project from a drawing polyline with arcs: its
    // segments, simplified, become straights and arcs and the road is built
    // from them as from imported alignment elements; the new road, or
    // nothing for an object that is no drawing line, a line without arcs,
    // one of fewer than three vertices and a run that was refused.
    TRoad* ImportRoadFromDrawingLine(const TCloneable* ALine);
    // Every end vertex of one of the two selected roads that lies on the
    // other becomes an interchange (the dialog shown for each); error boxes
    // for a selection of other than two roads and when none was made.
    void ConvertToDiverge(const std::vector<TRoad*>& Selected);
    // The end vertex K of another road (more than two vertices) on the
    // calculated main road made an interchange: K strictly inside main's
    // deck edge on its side, neither road a help road of an access, the
    // first leg at 30 degrees or less to main's axis (else an error box).
    // The interchange is recorded as created in an open undo block. Options
    // whose SrcRoadLane is -98765 (DetectDiverge) give no values; kind 0
    // takes the default diverge record, 1 the direct-ramp and 2 the loop
    // options. Whether an interchange was made.
    bool DetectDiverge(TRoad& Main, TRoadPI& K, bool ShowDialog, bool NoUseEgg, int kind);
    bool DetectDivergeEx(TRoad& Main, TRoadPI& K, const TRampOptions& Options, bool ShowDialog, bool NoUseEgg,
                         int kind);
    // The interchange of K on main, computed; nothing when one with the same
    // roads lies less than 1 m away, on the dialog's cancel, or when it stays
    // invalid after its taper (down to 15 m) and then its lane (down to the
    // common length + 10.11 m) were shortened 10 m at a time.
    TInterchange* NewDetectedInterchange(TRoad& Main, TRoadPI& K, const TRampOptions& Options, bool ShowDialog,
                                         bool NoUseEgg, int kind);
    // The interchange's diverge record from the defaults of the kind and
    // from the diverging road whose end vertex K is.
    void InitInterchangeFromDivRoad(TInterchange& inter, TRoadPI& K, int kind);

    // ---- picking and search ----
    // The name of road i (its road set's); empty outside the list.
    std::string GetRoadName(int i) const;
    // The index of the last road whose deck edges (or, without both, 15 m
    // either side of the axis) hold the point, stations from 3 m before its
    // start to 3 m beyond its end; help roads of intersections, roads not
    // calculated, hidden roads and skipRoadIdx are passed over. -1 when none,
    // and when the view is no plan view or hides roads.
    int RoadAtOnly(double X, double Y, const TPlanPickView* grx, int skipRoadIdx) const;
    // The first road that holds the point (50 m without deck edges, on the
    // road's stations), with its status-line text: chainage, radius, and the
    // cross slope and height where the road has them.
    int RoadAt(double X, double Y, std::string& infoStr, const TPlanPickView* grx, int skipRoadIdx) const;
    // The next station (by name) or vertex (by label) matching the text,
    // ignoring letter case, after the last one found; the search passes over
    // the first match once and wraps around to the first road. The last one
    // found is only compared with the items present (it may be gone since):
    // one that is not there starts the search from the first road.
    TDiaPlace* SearchForDia(const std::string& str, const void* lastItemFound) const;
    TRoadPI* SearchForKor(const std::string& str, const void* lastItemFound) const;
    // The next road after the last found that holds the chainage typed, and
    // its axis point there; nothing when none does or the text is no number.
    TRoad* SearchForXth(const std::string& str, const void* lastItemFound, double& posX, double& posY) const;

    // ---- stations of dependent roads and junction resets ----
    // The first station of slaveRoad that copies mainDiaPlace (its main
    // station within 0.001), nothing when none.
    TDiaPlace* SlaveDiaplace(const TRoad& slaveRoad, const TDiaPlace& mainDiaPlace) const;
    // The station of mainRoad that slaveDiaPlace copies, within 0.001.
    TDiaPlace* MainDiaplace(const TRoad& mainRoad, const TDiaPlace& slaveDiaPlace) const;
    // For every station of mainRoad strictly between srcXth1 and srcXth2
    // whose section line (100 m either side) crosses the segment (mid1,
    // mid2): a station of secRoad that depends on it, through the crossing.
    void PiknosiFromMainMiddleLine(const TRoad& mainRoad, TRoad& secRoad, double srcXth1, double srcXth2,
                                   double midX1, double midY1, double midX2, double midY2) const;
    // Whether another road copies the station on the side asked.
    bool HasSlaveDiaplace(const TDiaPlace& mainDiaPlace, bool isLeft) const;
    // The diverging road's cross-section options when its interchange goes.
    void ResetDstOptions(const TInterchange& inter);
    // The widenings an intersection made on its main and secondary roads.
    void ResetIntersection(TIntersection& intersection);
    // Takes an interchange's widenings off its roads and recomputes theirs;
    // with deleteDivRoad the diverging road goes as well (the main road's
    // widenings cleared, the egg curve dropped, the road deleted).
    void ResetDiverge(TInterchange& inter, bool deleteDivRoad);
    // Reads an interchange's curve back from its diverging road (K2, K3 the
    // governing vertices, or those of the interchange when none): angle,
    // radius, the two clothoid parameters and the common length, of a
    // clothoid-arc-clothoid vertex or of an egg combination; a step
    // registered in InterchangeHooks() takes the place of this one.
    void DetectInterValuesFromDstRoad(TInterchange& inter, TRoadPI* K2, TRoadPI* K3, TInterchange* second);
    // Radius and parameters read back from the egg combination of the
    // diverging road; the egg parameter alone into DstParam (left as it is
    // without an egg).
    void SyncRadiusParams(TInterchange& inter);
    void GetParamFromDivRoad(TInterchange& inter, double& DstParam);

    // ---- ramp ends ----
    // Places the end vertex of a ramp on the end line (the line aID of the
    // road, or the offset inWidth when that is defined) at the tangent length
    // of the ramp's curve at K2 from K2's station, in five passes at most;
    // false when the line had no point at the last station asked.
    bool InitEndofRamp(const TRoad& aRoad, bool firstSide, int aID, int sgnFwd, const TRampOptions& options,
                       double K2X, double K2Y, double K3X, double K3Y, double& endX, double& endY, double inWidth,
                       bool symmetric, bool single) const;
    // Refines the end vertex K1 and the curve vertex K2 of a ramp until K1
    // lies at the tangent length from K2 (within 1e-6, 32 passes at most).
    bool FinalEndofRamp(const TRoad& aRoad, bool myDiverge, bool outer, int plID, int sgnFwd,
                        const TRampOptions& options, double& K1X, double& K1Y, double& K2X, double& K2Y, double& K3X,
                        double& K3Y, double inWidth, bool symmetric, bool single) const;
    // The main road's curve at a ramp end: whether the end lies on its
    // outside, and on its inside the radius there and whether an egg curve
    // (radius below 5000) is used.
    void CurveEvaluation(const TRoad& mainRoad, int sign, double endX, double endY, bool& outer, bool& useEgg,
                         double& eggR) const;
    // The offset of the line at the station as it was before the junction
    // whose widening lies before the station widened it.
    double FindWidthBeforeInterchange(const TParLine& myParLine, double myXth) const;
    double FindWidthBeforeIntersection(const TParLine& myParLine, double myXth) const;

    // ---- the lane widenings of an interchange and its diverging road ----
    // The diverging road's design options from the interchange: sides,
    // traffic direction, curve radius, section spacing and widths; with
    // InvertNormal the normal cross slope on the side away from the main
    // road falls away from it (the same however often it is set). False,
    // with a failure note in the interchange's messages and the options
    // untouched, for a ramp width or (on a road that ends at the junction)
    // a radius that is zero or not a number.
    bool SetDstRoadOptions(TInterchange& myInterchange, bool InvertNormal);
    // A loop's or direct ramp's road options from its ramp record; false,
    // with nothing changed, for a ramp width that is zero or not a number.
    bool SetRampRoadOptions(TRoad& Road, const TRampOptions& Options) const;
    // The main road's lane after (merge) or before (diverge) the junction:
    // the stretch beside the common length and the lane's end (start) with
    // its taper. W1, W2 and W3 become the widenings made first (left as they
    // are where none is made). False, with nothing made and a failure note,
    // when the main road lacks its pavement or deck edge on that side.
    bool AddMergeLaneWidenings(TInterchange& myInterchange, bool AddLaneEnd, bool LaneEndOnly, TDiaplat*& W1,
                               TDiaplat*& W2, TDiaplat*& W3);
    bool AddDivergeLaneWidenings(TInterchange& myInterchange, bool AddLaneStart, bool LaneStartOnly,
                                 double CriticalXth, TDiaplat*& W1, TDiaplat*& W2, TDiaplat*& W3);
    // The diverging road's widening on the gore side and its taper, for a
    // road that starts (ends) at the junction; the pavement edges' crossing
    // into CrossXth and the record's OdoCross point, DstWidenLength
    // lengthened to end 0.2 past it. False when the edges do not cross.
    bool AddDstStartWidenings(TInterchange& myInterchange, TDiaplat*& W, double& CrossXth, double& AxisDist);
    bool AddDstEndWidenings(TInterchange& myInterchange, TDiaplat*& W, double& CrossXth, double& AxisDist);
    // Gives back the lane end (start) of the neighbour before (after) the
    // interchange when it had been shortened to meet this one.
    void DeInvolve(double CriticalXth, TInterchange& myInterchange);

    // ---- the diverging road's first curve and the gore ----
    // The diverging road's vertices K1 to K4 against the main road: on a
    // main-road curve that turns to the ramp's side (edge radius up to 5000)
    // an egg curve along the edge for the common length, else the plain
    // K1-K2 placement. False when the egg fit fails (the points then hold
    // its last pass); EggSwitchedOn tells that the egg was newly taken.
    bool FitDivergeCurveVertex(bool PlaceK3, const TRoadPI* PIa, const TRoadPI* PIb, const TRoadPI* PIc,
                               TInterchange& myInterchange, double Dist, bool& EggSwitchedOn, double& K1x,
                               double& K1y, double& K2x, double& K2y, double& K3x, double& K3y, double& K4x,
                               double& K4y, double& EdgeRadius, bool NoUseEgg);
    // The egg fit of a direct ramp's end on a road's curve of radius EggR.
    bool FitRampEggVertex(double EggR, double K1x, double K1y, double K2x, double K2y, double K3x, double K3y,
                          const TRoad& Road, double R, double A2, double Lc, double Side, double Dist, double& Ex,
                          double& Ey, double& Vx, double& Vy, double& K2ox, double& K2oy, double& K3ox,
                          double& K3oy) const;
    // The diverging road's first vertex on the main road from its second
    // (K), the main axis point it stands on (A); the interchange's station
    // follows K.
    void PlaceDstK1(TInterchange& myInterchange, const TRoadPI& PIa, const TRoadPI& PIb, double& Kx, double& Ky,
                    double& Ax, double& Ay);
    // The gore's centre line, a clothoid to the pavement edges' crossing.
    // Where the clothoid cannot reach its length the line is left empty and
    // a warning goes to the interchange's messages.
    void FitZebraKloth(TInterchange& myInterchange, const TRoadPI& PIa, const TRoadPI& PIb);
    // The gore's critical point, where the ramp's edge facing the main road
    // lies LeaFromMain from the main axis: along the ramp arc's edge circle,
    // or (AltMode) along the ramp at a fixed offset; DstWidenLength cut to
    // the ramp's path K-K2-K3. False when no such point is found (the
    // critical point holds the last one tried).
    bool FindZebraCritical(const TRoad& SrcRoad, const TRoadPI& myK2, const TRoadPI& myK3, const TRoadPI& myK,
                           TInterchange& myInterchange, double LeaFromMain, bool& AltMode);
    // The point of the ramp's gore-side edge at the main road's station of
    // (OdoX, OdoY).
    bool KlothLineInterchangeSpecial(const TInterchange& myInterchange, double OdoX, double OdoY, double& ZebSplitX,
                                     double& ZebSplitY) const;

    // ---- computing an interchange ----
    // Computes the interchange: the diverging road made (recorded as
    // created) or taken, its side and direction, its first vertices, the
    // lane widenings on both roads and the nose points. Success leaves the
    // interchange calculated; every failure leaves it not calculated with
    // the failure note in its messages. OldXth is the station before the
    // edit (-98765 for none); MoveK1 puts K1 back at its tangent length
    // from K2; ModKlados applies the diverging road's options again;
    // NoUseEgg places the vertices without an egg curve. The diverging road,
    // or nothing when the computation stopped before it. A step registered
    // in InterchangeHooks() (NewDivergeRoad, FinalizeInterchanges) takes the
    // place of the engine's own.
    TRoad* NewDivergeRoad(TInterchange& myInterchange, double OldXth, bool MoveK1, bool MoveK2, bool ModKlados,
                          bool NoUseEgg);

    // ---- rebuilding the junctions of changed roads ----
    // Marking records each junction touched (and its other road) as
    // modified in the open undo block and sets its flags; finalisation
    // rebuilds the marked ones: intersections reset and calculated,
    // interchanges reset and their ramps rebuilt (a ramp's start end first,
    // the second of a weave after the first), lane lines and cuts redone.
    //
    // Every interchange whose main or diverging road is Road, marked; how
    // many.
    int JustMark(TRoad& Road);
    void MarkForRecalcIntersection(TIntersection& myIntersection, int Nest);
    void MarkForRecalcIntersections(TRoad& Road);
    // The junctions of a changed road, then finalisation; with NoMove the
    // junction points stay where they are and only this road's interchanges
    // are marked. How many ramps of the road had both their ends marked.
    int MarkForRecalcInterchanges(TRoad& Road, bool NoMove);
    // The interchanges on one side of a main road beyond a station.
    int MarkForRecalcInterchanges(TRoad& MainRoad, double MarkAfterXth, int Side);
    // Every interchange that shares a road with myInter, itself included
    // (no undo records).
    int MarkForRecalcInterchanges(TInterchange& myInter);
    // Every interchange on the main road reset and computed at once.
    void RecalcInterchangesWithMain(TRoad& Road);
    // The widths the road's calculated junctions write into its width
    // diagrams (which a calculation of the road rebuilds from its widenings
    // alone) written again over its stations, the stations' widths taken
    // from them.
    void SyncJunctionWidths(TRoad& Road);
    void FinalizeInterchanges();
    // A junction command's rebuild of its junctions, then the design of the
    // roads it widens (the junctions' widths in their width diagrams, the
    // automatic updates of their profiles and sections) made once on what
    // the rebuild left, whether or not it calculated them.
    void RebuildJunctionsThenDesign(const std::vector<TRoad*>& Roads, const std::function<void()>& Rebuild);
    // While the junctions are rebuilt, their roads keep their axis points and
    // the lines a rebuild would make the same (TRoad::TAxisHold). Off, every
    // rebuild starts from nothing: the same results, more slowly.
    bool HoldAxesWhileFinalizing = true;

    // ---- neighbouring accesses ----
    // The accesses next to myIntersection on its main road (the last one
    // neighbouring the first) whose pavement corners reach past its own or
    // are reached by them; empty while it is not calculated. The list does
    // not own them.
    std::vector<TIntersection*> GetOverlappedIntersections_Connected(const TIntersection& myIntersection) const;
    // For every road that is the secondary road of exactly two accesses, one
    // of them with its cuts to redo: their facing corner arcs on the
    // pavement, deck and hard-shoulder lines trimmed to meet, on both sides
    // of the road, then both accesses' secondary lines cut again.
    void FixOverlaps_OnSec_Connected();
    // One pair of corner arcs on one side (-1, +1) of the shared secondary
    // road: when the first access's corner reaches past the second's along
    // Road, each arc ends where the two corner circles meet (an end moves
    // only inwards).
    void SmoothSecondaryOverlap_Connected(const TRoad& Road, const TIntersection& Inter1,
                                          const TIntersection& Inter2, int Side, TQuarterRec& R1,
                                          TQuarterRec& R2) const;
    // The station of A's corner point in qa less that of B's in qb along
    // their main road, the short way round a closed road: positive when A's
    // corner reaches past B's. Undefined without a main road.
    double AccessCornerOverlap(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                               const TQuarterRec& RB, int qa, int qb) const;
    // A's corner point against B's corner opposite qb, and A's opposite
    // corner against B's corner point (the other of the two corner points
    // each time).
    double AccessCornerReachesFar(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                  const TQuarterRec& RB, int qa, int qb) const;
    double AccessFarReachesCorner(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                  const TQuarterRec& RB, int qa, int qb) const;
    // For every road, its accesses by station in neighbouring pairs (the
    // last with the first round a closed road), a pair where one has its
    // cuts to redo: the facing corners trimmed to meet on the pavement,
    // deck and hard-shoulder lines; then every access of the road cuts its
    // lines again.
    void FixOverlaps_OnMain_Connected();
    // One pair of neighbouring accesses on one line (51, 101, 245): A's
    // corner in qa reaching past B's in qb is trimmed at their crossing or
    // at the other access's secondary line; a pair too close to repair
    // gets a warning in A's messages and keeps its corners. Flip swaps
    // which side of each corner's arc moves. WrapPair: the last and first
    // access of a closed road (no far-corner warning).
    void FixNeighbourAccessOverlap(int qa, int qb, bool Flip, TIntersection& A, TIntersection& B, int LineId,
                                   bool WrapPair, TQuarterRec& RA, TQuarterRec& RB);
    // Where two corner lines cross, element by element.
    struct TCornerCrossing {
        bool Found = false;
        TRealPoint P{Undefined, Undefined};
        // Per corner (A, B): the element hit (1 first, 2 second), its kind
        // (0 arc, 1 clothoid, 2 straight), the direction of P from the
        // arc's centre and the length along the clothoid to P (-1 when not
        // applicable).
        int ItemA = 0, ItemB = 0;
        int KindA = -1, KindB = -1;
        double AngleA = -1, AngleB = -1;
        double LengthA = -1, LengthB = -1;
        // The first crossing of the corners' polylines: the segment of
        // each (from 1), -1 when none.
        int SegA = -1, SegB = -1;
    };
    // A's corner in quarter qa against B's in qb. Nothing is found when
    // either quarter has no corner on the line. The polylines are tested
    // first, then the element pairs in order (first with first; a second
    // element only as an arc), the first crossing kept.
    TCornerCrossing FindCornerCrossing(TIntersection& A, TIntersection& B, const TQuarterRec& RA,
                                       const TQuarterRec& RB, int qa, int qb) const;
    // The first crossing of the two corners' polylines (Main, Main2 with
    // two or more elements, Sec2 with three, Sec) that lies on both
    // segments: the segment numbers from 1, or false with both -1.
    bool FindCornerPolylineCrossing(const TIntersection& A, const TIntersection& B, const TQuarterRec& RA,
                                    const TQuarterRec& RB, int qa, int qb, int& SegA, int& SegB) const;

    // ---- deleting roads and junctions ----
    // Before a road goes: with junctions on it, the question whether they
    // may go too (with AskUser; any answer but Yes keeps everything), then
    // each junction's effects on its roads undone and the junction recorded
    // as deleted. The roads the junctions widened that stay keep the widths
    // the deletion leaves and are designed once after it. True when the
    // road must stay.
    bool CheckToDelIntersection(TRoad& Item, bool AskUser);
    // The names of the junctions on the road of the road set.
    std::vector<std::string> JunctionNamesOfRoad(int32_t RoadSetId) const;
    // A junction deleted by itself (the plan's Delete on it): its effects on
    // its roads undone, the junction recorded as deleted in the open block
    // (deleted at once without one), then each road it widened, on the
    // widths it keeps, has its other junctions built again where they stand
    // and its design (profile and sections) made once after them.
    void DeleteJunctionAndDesignItsRoads(TPlanJunction& Junction);
    // Every junction of the road set's road: its effects undone, recorded
    // as deleted (deleted at once without an open block).
    void DeleteJunctionsOfRoad(int32_t RoadSetId);
    // What a junction did to its roads, undone before it is deleted: every
    // road it changes recorded first (with its design) in the open block,
    // then its lanes, widenings and edge lines taken away.
    void DeletingInterchange(TInterchange& myInter);
    void DeletingIntersection(TIntersection& myInter);
    void DeletingIntermerge(TInterMerge& myInter);
    // The merge's help and merging roads deleted and its main road's end
    // vertex put back where it was.
    void DeleteInterMergeAndReset(TInterMerge& myInterMerge);
    // Delete, then each of the roads still in the plan recorded (calculated
    // on what the deletion left when it moved their axes) and its junctions
    // built again where they stand, the design made once after them
    // (RebuildJunctionsThenDesign): their profiles and sections follow the
    // widths the deletion left, their ground taken again only where an axis
    // moved.
    void DeleteThenDesignRoads(const std::vector<TRoad*>& Roads, const std::function<void()>& Delete,
                               bool AxesChanged = false);
    // The sub-objects of a road (widenings, lines, vertices, stations) that
    // the undo history takes out of, and puts back into, their road; false
    // (nothing done) for other objects.
    bool ExtractRoadItem(TCloneable* item, std::unique_ptr<TCloneable>& out);
    bool AddRoadItem(std::unique_ptr<TCloneable>& item);

    // ---- storage (the project model) ----
    void Load(TKesFile& archive) override;
    void Save(TKesFile& archive) override;
    // Roads without vertices go with their road sets, junctions whose roads
    // are gone are deleted, and every road repairs its vertices and
    // structures.
    void FixIntegrity() override;
    // The size of the block "Χάραξη" in the file, 0 without one.
    static int32_t FileSize(TKesFile& archive);
    // Turns the creator indexes that widenings read into the junctions of
    // the lists; an index outside its list leaves the widening without a
    // creator.
    void ResolveDiaplatCreators();

    // ---- the project model's questions ----
    TCloneable* RoadByRoadSetId(int32_t roadSetId) const override;
    std::vector<int32_t> RoadSetIds() const override;
    std::optional<TBuildInfo> RoadBuildInfo(int32_t roadSetId) const override;
    bool DeletingRoad(TCloneable& road, bool askUser) override;
    // A road just recalculated that is the entry or exit helper road of an
    // access which allows it: the access densifies its stations, its width
    // diagrams follow the access and its stations' superelevation is
    // computed again; false, doing nothing, otherwise.
    bool DensifyHelpRoad(TRoad& road) override;
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t roadSetId) const override;

    // ---- what the roads ask ----
    std::vector<TRoad*> PlanRoads() const override;
    bool MainDiaplaceExists(const TDiaPlace& station) const override;
    void MarkJunctionsToCutParLines(TRoad& road) override;
    int32_t CreatorIndex(const TCloneable* creator, uint8_t& kind) const override;
    TCloneable* CreatorAt(uint8_t kind, int32_t index) const override;
    int CreatorKind(const TCloneable* creator) const override;
    int32_t DivergeRoadId(const TCloneable* creator) const override;

    // ---- undo ----
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;
    // A culvert's creation undone gives the project's structure counter the
    // number it took back.
    void CreationUndone(const TCloneable& item) override;

    std::vector<std::unique_ptr<TRoad>> RoadList;
    std::vector<std::unique_ptr<TInterMerge>> InterMergeList;
    std::vector<std::unique_ptr<TInterchange>> InterChangeList;
    std::vector<std::unique_ptr<TIntersection>> InterSectionList;
};

// The diverging curve of an interchange read back from its road's vertices
// K2 and K3 into the diverge record: the deflection, the radius and the two
// clothoid parameters (an egg combination read from its own elements).
void ReadBackDivergeCurve(TInterchange& inter, const TRoadPI& K2, const TRoadPI& K3);

// The vertices of an interchange's diverging road: K1 the end on the main
// road, K2 and K3 the curve's vertices (K4 the far one of an egg curve).
struct TDivergeVertices {
    TRoadPI* K1 = nullptr;
    TRoadPI* K2 = nullptr;
    TRoadPI* K3 = nullptr;
    TRoadPI* K4 = nullptr;
};

// Lays out the diverging road's vertices and curve groups from the
// interchange's diverge record: a clothoid-arc-clothoid group at K2, or with
// UseEgg an egg group (first arc radius firstR, then DstRadius) over two
// vertices. newRoad appends the vertices to the diverging road and places
// K2, K3 (and K4) at their targets; otherwise only the vertices the case
// allows move, eggShift adding a new end vertex, and k1OnPoint telling that
// K1 was placed on a point of its own.
void LayoutDivergeVertices(bool newRoad, bool eggShift, bool k1OnPoint, TInterchange& inter, double firstR,
                           const TRealPoint& K2At, const TRealPoint& K3At, const TRealPoint& K4At,
                           TDivergeVertices& v);

// What the quarter dialog of a crossing is given: the quarters asked and
// those available (masks), the kind of ramp, and where each quarter's label
// goes on the plan (quarter 1 at index 0); its options come filled from the
// defaults of that kind.
struct TInterQuarterRequest {
    int Quarter = 0;
    int Available = 15;
    bool Loop = false;
    // Where the labels "1" to "4" of the quarters go, in the plan view the
    // roads are drawn in (none when they are drawn in none).
    TRealPoint Labels[4];
    TGrx* View = nullptr;
};
// The quarter dialog: the mask of the quarters checked (only available ones
// count) with their options left in the arrays, or 0 on cancel. Registered
// by the plan window; tests script it.
using TInterQuarterDialog = std::function<int(const TInterQuarterRequest&, TDirectRampOptions (&O)[4],
                                              TLoopOptions (&L)[4])>;
TInterQuarterDialog& InterQuarterDialog();

// Sets the project model registry's plan network to THoriz.
void RegisterPlanNetwork(TProjectModelRegistry& registry);

}  // namespace vialtro
