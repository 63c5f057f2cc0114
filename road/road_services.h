#pragma once
// What the road model asks of the subsystems above it, through small
// interfaces that those subsystems register at start-up (tests register
// stand-ins): the update hub that brings a road set's profile and sections
// up to date from the plan, the plan window's message pane and workspace
// buttons, the plan editing session counter, the view's redraw, and the
// makers of the objects of later subsystems that every road owns.
#include "document/cloneable.h"
#include "engine/vector_types.h"
#include "road/road_pick_visibility.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TMsgEvent;
class TDiaPlace;
class THoriz;
class TIntersection;
class TOrzTexniko;
class TProject;
class TRoad;
class TRoadLayerViewVars;
class TRoadPI;
class TRoundAboutProfile;
class TSectionSetModel;
class TStream;

// The plan-to-profile and plan-to-sections updates. Each answers whether it
// updated anything and fills report with lines for the road's messages.
class TRoadUpdateHub {
public:
    virtual ~TRoadUpdateHub() = default;
    virtual bool UpdateProfileFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                       std::vector<std::string>& report) = 0;
    virtual bool UpdateSectionsFromPlan(TProject* project, int32_t roadSetId, int32_t flags,
                                        std::vector<std::string>& report) = 0;
};

// The message pane of the plan window that shows a road.
class TRoadMessagePane {
public:
    virtual ~TRoadMessagePane() = default;
    virtual void ClearOrizMessages() = 0;
    // kind 2: an error, which the pane shows at once; kind 3: a warning
    // shown with the pane.
    virtual void AddOrizMessage(const std::string& text, const TMsgEvent* event, int kind) = 0;
};

// The plan container as the road's calculation sees it (the road's owner).
class TRoadPlanContainer {
public:
    virtual ~TRoadPlanContainer() = default;
    // When a connected intersection has this road as its in or out road and
    // allows it, the intersection densifies the road's stations (with the
    // synchronisation of its width diagrams and the superelevation of the
    // stations); false when there is none, and nothing was done.
    virtual bool DensifyHelpRoad(TRoad& road) = 0;
};

// The operating-speed and safety table of a road.
class TRoadSafetyTable {
public:
    virtual ~TRoadSafetyTable() = default;
    virtual void SetCalculated(bool value) = 0;
    virtual void Calculate() = 0;
    // The needed stopping sight distances at a station; raises an error
    // (derived from std::exception) where no operating speed is known.
    virtual void FindShAtXth(double Xth, double& ShRight, double& ShLeft) = 0;
    // Whether the last Calculate gave a table.
    virtual bool IsCalculated() const = 0;
    // The needed distances at a station and the two sight rays on the plan:
    // from the driver's path at Xth to the path that far ahead (right) and
    // behind (left). A ray whose distance is -98765 keeps its far end.
    // Raises as FindShAtXth does.
    virtual void LoadRayAtXth(double Xth, polyra::vcTVector2& RayRight1, polyra::vcTVector2& RayRight2,
                              polyra::vcTVector2& RayLeft1, polyra::vcTVector2& RayLeft2, double& ShRight,
                              double& ShLeft) = 0;
};

// A sight-distance curve of a road: points (station, distance) in order.
class TRoadSightCurve {
public:
    virtual ~TRoadSightCurve() = default;
    virtual void Clear() = 0;
    virtual void AddAfterLast(double X, double Y) = 0;
    virtual int Count() const = 0;
    // Point i (0 <= i < Count()).
    virtual void Point(int i, double& X, double& Y) const = 0;
    // The curve as a road's record holds it: the count, then per node X, Y,
    // chainage, the invalid and the clipped byte.
    virtual void SaveToStream(TStream& St) const = 0;
    // False when the stream ends before the nodes (what came whole is kept).
    virtual bool LoadFromStream(TStream& St) = 0;
};
// A mandatory point of a road's profile: its station, its signed distance
// from the axis (positive right, -98765 where none was given) and caption.
// A ground point that a road's file gives the terrain.
struct TRoadGroundPoint {
    std::string Name;
    double X = 0, Y = 0, Z = 0;
};

struct TRoadProfileMark {
    double Station = 0;
    double Offset = -98765.0;
    std::string Caption;
};
// The sight-distance print job of a road as the road's record carries it.
class TRoadPrintRecord : public TCloneable {
public:
    explicit TRoadPrintRecord(TCloneable* aOwner = nullptr) : TCloneable(aOwner) {}
    // Reads the job's records; false when they are absent or damaged.
    virtual bool Load(TStream& St) = 0;
    virtual void Save(TStream& St) const = 0;
};
// What a road's structures read, as the culverts kept it after their last
// batch: opaque to the road.
class TRoadTexnikaBasis {
public:
    virtual ~TRoadTexnikaBasis() = default;
};
// The road's swept-path calculator.
class TRoadSweptPath {
public:
    virtual ~TRoadSweptPath() = default;
};

// The plan view's display switches of the intersections (the plan's quick
// settings, page "Κόμβοι").
struct TJunctionViewFlags {
    bool HandlesVisible = false;
    bool HelperVisible = false;
    bool HelpElementsVisible = false;
    bool HelpPointsVisible = false;
    bool DebugVisible = false;
    bool DiaplatVisible = false;
    // The intersections themselves (their slope ticks on the road).
    bool IntersectionsVisible = false;
};

struct TRoadServices {
    TRoadUpdateHub* UpdateHub = nullptr;
    // The road set's plan lines brought up to date from its computed cross
    // sections with the update's option bits: how many sections gave their
    // values (Updated) of the road's stations (Total); false when the
    // update did not run.
    std::function<bool(TProject&, int32_t RoadSetId, int32_t Options, int32_t& Updated, int32_t& Total)>
        PlanFromSections;
    // The intersection zone of a road for the side of parId: the connected
    // intersection whose help road the road is (or the only one it is the
    // secondary road of) gives OnStart (it lies at the road's start) and the
    // chainage Xlimit 5 m past its deck corner of that side; two such
    // intersections give OnStart and Xlimit -98765 (all of the road). False
    // without an intersection; nobody registered: none.
    std::function<bool(const TRoad&, int parId, bool& OnStart, double& Xlimit)> IntersectionZoneLimit;
    // The corner islands of the connected intersection whose help road the
    // road is, on the side of sign s, at chainage mid inside its zone: the
    // distances from the axis point at mid to where a segment of length L
    // beside the axis crosses the deck-edge island (and, when hasPavement,
    // the pavement-edge island). False outside the zone, without an
    // intersection or without a deck-edge crossing.
    std::function<bool(const TRoad&, int s, double mid, double L, double& deck, bool& hasPavement,
                       double& pavement)>
        CornerIslandCrossings;
    // The message pane of the plan window whose view shows the road;
    // nothing when the road is not in a plan window.
    std::function<TRoadMessagePane*(const TRoad&)> MessagePane;
    // Refreshes the main window's workspace buttons.
    std::function<void()> UpdateWorkspaceButtons;
    // Tells the road's view that its world changed.
    std::function<void(TRoad&)> ChangeWorld;
    std::function<std::unique_ptr<TRoadSafetyTable>(TRoad&)> NewSafetyTable;
    std::function<std::unique_ptr<TRoadSweptPath>(TRoad&)> NewSweptPath;
    // The sight-distance print job of a road; without it the road keeps
    // the job's first record as read.
    std::function<std::unique_ptr<TRoadPrintRecord>(TRoad&)> NewVisibilityPrint;
    // The sight-distance subsystem: a new curve with a node pool of that
    // size (without it the road makes curves that keep their stored form);
    // the available sight distance on the plan and on the profile (the
    // step builds the grade line of the road set's profile diagram), the
    // needed free space, each filling a left and a right curve; the lower
    // envelope of two curves; the share of a road where the available
    // distance meets the needed one times a factor.
    std::function<std::unique_ptr<TRoadSightCurve>(int PoolSize)> NewSightCurve;
    std::function<void(TRoad&, TRoadSightCurve& Left, TRoadSightCurve& Right)> FindOrzAvailableVisibility;
    std::function<void(TRoad&, TRoadSightCurve& Left, TRoadSightCurve& Right)> FindLseAvailableVisibility;
    std::function<void(TRoad&, TRoadSightCurve& Left, TRoadSightCurve& Right)> FindNeededFreeSpace;
    std::function<void(const TRoadSightCurve& A, const TRoadSightCurve& B, TRoadSightCurve& Lower)> FindLowerCurve;
    std::function<double(double Multiplier, const TRoadSightCurve& Available, const TRoadSightCurve& Needed)>
        FindAvailToNeededRatio;
    // The curve-group routines of curve kinds the road library does not
    // compute itself, by KorType: each answers 0, 1 or 3 for the vertex
    // index. A vertex whose kind has no routine fails.
    std::map<int32_t, std::function<int(TRoad&, int)>> CurveRoutines;
    // While the road's view previews an interactive edit of a road vertex
    // (an edit in selection mode 0), the index of the vertex being moved;
    // -1 otherwise. A two-arc curve keeps the radius on the far side of it.
    std::function<int(const TRoad&)> PreviewEditedVertex;
    // The interchanges in which the road is the diverging road (at most
    // two): whether each holds the road's last vertices (else its first)
    // and whether it uses an egg curve.
    struct TDivergeEnd {
        bool DstInversed = false;
        bool UseEgg = false;
    };
    std::function<std::vector<TDivergeEnd>(const TRoad&)> DivergeInterchanges;
    // Marks the junctions of the road for recalculation.
    std::function<void(TRoad&)> MarkForRecalcInterchanges;
    // Recalculates every junction of the road's plan marked for it.
    std::function<void(TRoad&)> FinalizeInterchanges;
    // Fills the plan window's vertex dialog from a vertex and shows it
    // (the inspector's curve-kind row); nothing happens without it.
    std::function<void(TRoadPI&)> ShowVertexDialog;
    // Shows the section view of a culvert modally (the culverts' window
    // registers it); nothing happens without it.
    std::function<void(TOrzTexniko&)> ShowTexnikoSection;
    // Computes the road's structures again inside one slope bracket (the
    // culverts register it): with Full every one, else only those that the
    // road's change since the last batch reached. Without it every
    // structure computes itself in its own bracket.
    std::function<void(TRoad&, bool Full)> RecalcTexnika;
    // The station of the main road that a dependent station follows;
    // nothing when the main road or its station is missing.
    std::function<const TDiaPlace*(const TDiaPlace&)> MainDiaplace;
    // Shows a text in panel 3 of the status bar of the road's window.
    std::function<void(const TRoad&, const std::string&)> StatusMessage;
    // The road's view settings in the plan view, and whether the plan view
    // shows the handles of intersections; without them every part of the
    // road but its filled surface is visible and the handles are not.
    std::function<TRoadPickVisibility(const TRoad&)> PickVisibility;
    std::function<bool(const TRoad&)> IntersectionsHandlesVisible;
    // Whether the plan view shows the hatched gores of interchanges, and
    // their helper geometry (the gore centre line and the nose line).
    std::function<bool(const TRoad&)> IntersectionsZebrasVisible;
    std::function<bool(const TRoad&)> IntersectionsHelperVisible;
    // The junction switches of the plan view that shows the road, and the
    // road's own display settings there (nothing for a road no plan view
    // lists); without them every switch is off and the road shows as a
    // visible, unfilled road with its deck and slopes.
    std::function<TJunctionViewFlags(const TRoad&)> JunctionViewFlags;
    std::function<const TRoadLayerViewVars*(const TRoad&)> RoadViewSettings;
    // Whether the road's view shows the print pages, and with them the
    // vertex tables; none without a plan view.
    std::function<bool(const TRoad&)> PrintPagesVisible;
    // Switches the helper geometry of the junctions on in the plan view that
    // shows the road (an access corner fell back to its crossing point).
    std::function<void(const TRoad&)> ShowIntersectionsHelper;
    // A road joined its plan (created, loaded or put back by undo) or is
    // leaving it: the views keep their per-road settings by these.
    std::function<void(TRoad&)> RoadAdded;
    std::function<void(TRoad&)> RoadRemoved;
    // A road a junction has just made for From: the plan view shows its
    // curve details and fills it as it fills From.
    std::function<void(TRoad& Road, const TRoad& From)> JunctionRoadViewSettings;
    // An access's new helper road: the plan view hides its deck edges and
    // vertex polygon and shows its section lines.
    std::function<void(TRoad& Road)> HelperRoadViewSettings;
    // A road made from the part of another: the plan view shows it as it
    // shows From.
    std::function<void(TRoad& Road, const TRoad& From)> CopyRoadViewSettings;
    // A plan is going away with its roads (its project closes).
    std::function<void(THoriz&)> PlanClosing;
    // The cross slope (%) of the road at a station and offset, -1 when the
    // road has none there; the plan's status line shows it.
    std::function<double(const TRoad&, double station, double offset)> SlopeAtXth;
    // The design height at a station and offset, -98765 where none; Ext
    // prolongs the road's ends by that many metres (0 for the road as it
    // stands, 10 for the run-off lines).
    std::function<double(const TRoad&, double station, double offset, double Ext)> ZAtXth;
    // The design height of the road at a plan point, -98765 off the road.
    std::function<double(const TRoad&, double X, double Y)> ZAtPoint;
    // The height of the project's current terrain at a plan point; false
    // without a terrain or outside it.
    std::function<bool(TProject&, double X, double Y, double& Z)> TerrainZAtXY;
    // Named points added to the project's current terrain; false, adding
    // nothing, without a terrain.
    std::function<bool(TProject&, const std::vector<TRoadGroundPoint>& Points)> AddTerrainPoints;
    // The slope (%) of the designed surface at a station and offset and its
    // direction of fall in Angle (radians, against the axis; -98765 where
    // it has none).
    std::function<double(const TRoad&, double station, double offset, double& Angle)> FallAtXth;
    // The longitudinal grade (%) of the road set's profile at a station,
    // -98765 without a profile.
    std::function<double(const TRoad&, double station)> ProfileGradeAtXth;
    // The tools of the station for a vehicle placement and a new mandatory
    // point: the swept-path subsystem draws the vehicle at the tool station
    // and creates it; the plan painting adds a user mandatory point.
    std::function<void(TRoad&, TDiaPlace&)> DrawSweptPathAt;
    std::function<void(TRoad&, TDiaPlace&)> CreateSweptPathCar;
    std::function<void(TRoad&, double X, double Y)> AddUserMandatory;
    // The mandatory points of the road set's profile (none without a
    // profile) for the plan painting to mark.
    std::function<std::vector<TRoadProfileMark>(const TRoad&)> ProfileMandatoryMarks;
    // Paints a sight-distance curve of plan points in the plan view, its
    // line and markers in the colour (packed ARGB), without node labels.
    std::function<void(const TRoadSightCurve&, uint32_t Colour)> PaintSightCurve;
    // The section zone widths of an intersection for its auxiliary road at
    // a station; false when it gives none.
    std::function<bool(const TIntersection&, int32_t RoadId, double Xth, double& Left, double& Right)>
        IntersectionHelperWidths;
    // Whether the user asks, while the helper roads' widths are written,
    // for their middle lines in the plan drawing as well (the plan window
    // answers from the Shift key); none: never.
    std::function<bool()> HelperMiddleLinesWanted;
    // The road set's profile as a ring's profile update writes it; nothing
    // when the road set has no profile.
    std::function<std::unique_ptr<TRoundAboutProfile>(TRoad&)> RoundAboutProfile;
    // The quarters of a connected intersection seen from its secondary road
    // (Q1 2 or 3, Q2 4 or 1) and whether it lies at that road's start; false
    // when the intersection does not answer. The station of the
    // intersection's deck-level corner of a quarter (1 to 4) on its
    // secondary road. The road's limits between roundabouts ask them.
    std::function<bool(const TIntersection&, int& Q1, int& Q2, bool& OnStart)> IntersectionQ1Q2;
    std::function<double(const TIntersection&, int Quarter)> IntersectionSecXth;
    // The number of sections of a cross-section set whose cross section is
    // not calculated; the readiness checks of a road ask it.
    std::function<int(const TSectionSetModel&)> UncalculatedSections;
    // The culvert subsystem: a new structure of the road (with an id from
    // the project when AllocateID); without it the road keeps its
    // structures as their stored records.
    std::function<std::unique_ptr<TOrzTexniko>(TRoad&, bool AllocateID)> NewTexniko;
    // Adds a message to the project's active work window and shows it (no
    // object attached); nothing happens without it.
    std::function<void(TProject&, const std::string&)> ActiveFormMessage;
};

// The services registered for every road.
TRoadServices& RoadServices();

// The plan editing session: the plan window advances it, a road's
// calculation records it.
extern int32_t PlanSessionCounter;

}  // namespace vialtro
