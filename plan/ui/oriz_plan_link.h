#pragma once
// What the plan window asks of its plan view and of the plan beyond the
// view object's base (TGrx): the terrain values under the pointer, the
// road text of a plan point, the view's error marker and the owner names
// shown after an item's name. The plan view answers it; a window without
// one shows coordinates only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vialtro {

class TCloneable;
class TMsgEvent;
class TRoad;

// One message of a calculating object's list: its text and its event (may
// be nothing), owned by the object.
struct TOrizMessage {
    std::string Text;
    const TMsgEvent* Event = nullptr;
};

// The message list of an object that calculates in the plan (a road, an
// interchange, an intersection, the parcels work) and the session it last
// calculated in.
struct TOrizMessageSource {
    int32_t OrizSession = 0;
    std::vector<TOrizMessage> Messages;
};

// The answer of the terrain query at a plan point: Kind 1 a volume
// difference (Volume, Z1, Z2), 2 a terrain height and slope (Z, Slope as a
// ratio), 0 nothing.
struct TOrizTerrainQuery {
    int Kind = 0;
    double Area = 0, Surface = 0, Volume = 0, Z1 = 0, Z2 = 0, Z = 0, Slope = 0;
};

// The plan view's switches that the lock states read and write.
enum class TOrizSwitch {
    DrawingSelectable,
    DrawingVisible,
    TerrainSelectable,
    OrizSelectable,
    ParcelsSelectable,  // the parcels work's own switch
    EktypSelectable,
    PlaisiaVisible,
};

// The current terrain as the window's commands see it: whether there is
// one, a grid terrain (DEM) or a triangulated one, what this view shows of
// it, and how many terrains the project has.
struct TOrizTerrainState {
    bool Exists = false;
    bool Dem = false;
    bool Points = false, Triangles = false, Breaklines = false, Boundaries = false;
    int32_t TerrainCount = 0;
};

// What the quick search looks for through the plan: a text of the drawing,
// a road vertex by label, a cross-section station by name, a chainage on a
// road (the text a number).
enum class TOrizSearch { String, RoadKor, RoadDia, RoadXth };

// A found element and the plan point to centre on.
struct TOrizFound {
    const void* Item = nullptr;
    double X = 0, Y = 0;
};

class IOrizPlanLink {
public:
    virtual ~IOrizPlanLink() = default;
    virtual TOrizTerrainQuery QueryTerrainSet(double X, double Y) = 0;
    // The information text of the road at the point (RoadAt, no road
    // skipped), empty when no road is near.
    virtual std::string RoadAtText(double X, double Y) = 0;
    // The view's marker of the current error: drawn at a point, none at
    // (NaN, NaN).
    virtual void SetCurrentError(double X, double Y) = 0;
    // The roads of the plan in plan order, and whether the view shows the
    // road of an index.
    virtual std::vector<TRoad*> PlanRoads() = 0;
    virtual bool RoadVisible(int32_t Index) = 0;
    // The message lists of the plan's calculating objects: the roads in
    // plan order, then the interchanges, the intersections and the parcels
    // work.
    virtual std::vector<TOrizMessageSource> MessageSources() = 0;
    virtual bool ViewSwitch(TOrizSwitch Switch) = 0;
    virtual void SetViewSwitch(TOrizSwitch Switch, bool On) = 0;
    virtual TOrizTerrainState CurrentTerrain() = 0;
    // The drawing's current layer is shown in this view.
    virtual bool CurrentLayerVisible() = 0;
    // The next element of that kind after the last found one (wrapping),
    // nothing when there is none or the plan cannot search that kind yet.
    virtual std::optional<TOrizFound> SearchFor(TOrizSearch Kind, const std::string& Text, const void* LastFound) = 0;
    // The owner suffix of an item that is not a drawing item (a terrain
    // point or line: " [" terrain name "]"), empty for others.
    virtual std::string OwnerSuffix(const TCloneable& Item) = 0;
};

}  // namespace vialtro
