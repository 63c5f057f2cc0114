// The road model's source over a project road set.
#include "view3d/road/project/road_set_model_source.h"

#include "core/log.h"
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/line.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/sight/safety_table.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"
#include "sections/typical/typ_lookup.h"
#include "sections/works/existing_road.h"
#include "sections/works_catalogue.h"

#include <cmath>
#include <exception>

namespace vialtro {

namespace {

// Family code of the safety-barrier curves of a section.
constexpr int32_t BarrierFamily = 14;
// Parallel-line ids of the user's deck edge and of the deck, left negative.
constexpr int32_t UserDeckLineId = 102;
constexpr int32_t DeckLineId = 101;
constexpr int32_t PavementEdgeId = 51;

// The user's own line is preferred: Sign -1 tries -102 and then -101, Sign 1 tries 102 and then
// 101. With neither the result is null, which DeckWidthAt turns into width 0.
const TParLine* DeckLine(const TRoad& Road, int32_t Sign)
{
    if (const TParLine* l = Road.ParLineByID(Sign * UserDeckLineId))
        return l;
    return Road.ParLineByID(Sign * DeckLineId);
}

// Guards the readers below: a NaN, an infinity or exactly the Undefined marker counts as no value.
bool Defined(double V) { return std::isfinite(V) && V != Undefined; }

TRoadSightCurveNodes NodesOf(const TRoadSightCurve& C)
{
    TRoadSightCurveNodes nodes;
    // Clamped first because a negative count cast to size_t would ask for an enormous reservation.
    nodes.reserve(static_cast<size_t>(std::max(0, C.Count())));
    for (int i = 0; i < C.Count(); ++i) {
        double x = 0, y = 0;
        C.Point(i, x, y);
        nodes.emplace_back(x, y);
    }
    return nodes;
}

}  // namespace

// Looks up the diagrams, edge lines and speed line once and keeps them as pointers, so the objects
// behind them, and a catalogue passed in, must outlive this source. Where a lookup gives null, the
// matching getter answers 0 or false.
TRoadSetModelSource::TRoadSetModelSource(TRoad& ARoad, TSec& ASections, const TErgasies* ACatalogue)
    : Road(ARoad), Sections(ASections), Catalogue(ACatalogue)
{
    // Without a catalogue the source owns a default one, so Ergasia can rely on Catalogue being
    // set.
    if (!Catalogue) {
        BuiltInCatalogue = std::make_unique<TErgasies>();
        BuiltInCatalogue->Defaults();
        Catalogue = BuiltInCatalogue.get();
    }
    if (TRoadSet* set = Road.GetRoadSet())
        if (const auto* diagrams = dynamic_cast<const TDiagrammata*>(set->Diagrammata.get())) {
            // A grade diagram without points is no profile: its every
            // value would be the undefined -98765.
            Profile = diagrams->DiagrammaByCode(0);
            if (Profile && Profile->Count() == 0)
                Profile = nullptr;
            SuperelevationL = diagrams->DiagrammaByCode(-4);
            SuperelevationR = diagrams->DiagrammaByCode(4);
        }
    DeckL = DeckLine(Road, -1);
    DeckR = DeckLine(Road, 1);
    PavementL = Road.ParLineByID(-PavementEdgeId);
    PavementR = Road.ParLineByID(PavementEdgeId);
    // The operating speed comes from a freshly computed safety table: the
    // road's own when it has one of this kind, else one made for the build.
    auto* table = dynamic_cast<sight::TSafetyTable*>(Road.SafetyTable.get());
    if (!table && Road.DiaPlaceList.size() >= 2) {
        // Held in a member so that the table, and the V85Line taken from it, live on after the
        // constructor.
        OwnSafetyTable = std::make_unique<sight::TSafetyTable>(&Road);
        table = OwnSafetyTable.get();
    }
    if (table) {
        try {
            // The road's own table is recalculated in place when it is the one used. A failure
            // costs only the operating speed: it is logged, V85Line becomes null and V85SpeedAt
            // answers 0.
            table->Calculate();
            V85Line = table->V85Line.get();
        } catch (const std::exception& e) {
            LogLine(std::string("3D Road: no operating speed, the safety table failed: ") + e.what());
            V85Line = nullptr;
        }
    }
}

TRoadSetModelSource::~TRoadSetModelSource() = default;

int32_t TRoadSetModelSource::RoadBuildInfo() const { return Road.BuildInfo.RoadBuildNo; }

int32_t TRoadSetModelSource::SectionsBuildInfo() const { return Sections.BuildInfo.SecBuildNo; }

// Copies the sections out in index order. Entries without a section are skipped, so a position in
// the result need not equal the index position.
std::vector<TRoadModelCrossSection> TRoadSetModelSource::CrossSections() const
{
    std::vector<TRoadModelCrossSection> out;
    out.reserve(static_cast<size_t>(std::max(0, Sections.SecIndex.Count())));
    for (int32_t i = 0; i < Sections.SecIndex.Count(); ++i) {
        const TIndexItem* entry = Sections.SecIndex.GetItem(i);
        if (!entry || !entry->Diatomh)
            continue;
        TDiatomh& D = *entry->Diatomh;
        TRoadModelCrossSection s;
        s.Name = D.Name();
        s.KmAA = entry->KmAA;
        s.DyoKladoi = D.DyoKladoi;
        s.AxisCoordinate = D.Axes[2].X;
        s.HorX = D.HorX;
        s.HorY = D.HorY;
        s.Azimuth = D.Azimuth;
        for (const TCurve* c : D.Curves) {
            TRoadModelCurve curve;
            curve.eCode = c->eCode();
            curve.Points.reserve(static_cast<size_t>(c->Count()));
            for (int32_t k = 0; k < c->Count(); ++k)
                curve.Points.emplace_back(c->GetX(k), c->GetY(k));
            s.Curves.push_back(std::move(curve));
        }
        TCurve* line = D.TexPer();
        s.Points3DValid = line && Fill3DPoints(*line, s.Points3D);
        // Drops whatever a failed fill left behind, so Points3D is empty whenever Points3DValid is
        // false; a section without this line counts as invalid too.
        if (!s.Points3DValid)
            s.Points3D.clear();
        int32_t at = -1;
        // Asks with k = 0, 1, 2 and so on until no curve comes back; each barrier is reduced to
        // its side and the X of its first point.
        for (int32_t k = 0;; ++k) {
            const TCurve* c = D.CurveByFKS(k, at, BarrierFamily, 0, 0);
            if (!c)
                break;
            // A barrier curve without points has no offset to stand at.
            if (c->Count() > 0)
                s.BarrierCurves.push_back({c->Side(), c->GetX(0)});
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<TRoadModelStation> TRoadSetModelSource::Stations() const
{
    std::vector<TRoadModelStation> out;
    out.reserve(Road.DiaPlaceList.size());
    for (const auto& p : Road.DiaPlaceList)
        if (p)
            out.push_back({p->KiloPos, p->X, p->Y, p->DiaAngle(), p->Angle});
    return out;
}

// A missing profile and an undefined height both read as 0, which the caller cannot tell from a
// real height of 0.
double TRoadSetModelSource::ProfileValueAt(double Station) const
{
    if (!Profile)
        return 0.0;
    // Beyond its ends the grade line keeps its end heights.
    const double v = Profile->ExtValueAt(Station, 0);
    return Defined(v) ? v : 0.0;
}

double TRoadSetModelSource::ProfileSlopeAt(double Station) const
{
    if (!Profile)
        return 0.0;
    const double v = Profile->SlopeAt(Station);
    return Defined(v) ? v : 0.0;
}

// Each side has its own diagram, so a road with only one of them is flat on the other side.
double TRoadSetModelSource::SuperelevationAt(bool Left, double Station) const
{
    const TDiagramma* d = Left ? SuperelevationL : SuperelevationR;
    if (!d)
        return 0.0;
    // An undefined value is a flat deck, not a slope of -98765 per cent.
    const double v = d->ValueAt(Station);
    return Defined(v) ? v : 0.0;
}

void TRoadSetModelSource::AxisAt(double Station, double& X, double& Y, double& AzimuthDegrees) const
{
    int vertex = -1, element = -1;
    // The return value is the azimuth, while the coordinates arrive through X and Y; vertex and
    // element are dropped.
    AzimuthDegrees = Road.ItemsofAxis(Station, X, Y, vertex, element, 0);
}

double TRoadSetModelSource::DeckWidthAt(bool Left, double Station) const
{
    const TParLine* l = Left ? DeckL : DeckR;
    double w = 0, x = 0, y = 0;
    if (!l || !l->GetWidthXYAtXth(Station, w, x, y) || !Defined(w))
        return 0.0;
    return w;
}

double TRoadSetModelSource::V85SpeedAt(double Station) const
{
    double v = 0;
    if (!V85Line || V85Line->YAtX(Station, v) < 0 || !Defined(v))
        return 0.0;
    return v;
}

TRoadModelLaneOptions TRoadSetModelSource::LaneOptions() const
{
    const auto& o = Road.Options;
    // Filled by position, so the order here has to match the fields of TRoadModelLaneOptions.
    return {o.PlatosLeft, o.LeaLeft, o.PlatosRight, o.LeaRight, o.CircLane};
}

// Both curves or nothing: if one side is missing or empty, the other is left out too. The nodes
// are copied, so the result no longer depends on the road's curves.
std::optional<std::pair<TRoadSightCurveNodes, TRoadSightCurveNodes>> TRoadSetModelSource::SightCurves() const
{
    // Curves that were never computed are absent or hold no node.
    const TRoadSightCurve* l = Road.TtlAvailableVisLengthL.get();
    const TRoadSightCurve* r = Road.TtlAvailableVisLengthR.get();
    if (!l || !r || l->Count() == 0 || r->Count() == 0)
        return std::nullopt;
    return std::make_pair(NodesOf(*l), NodesOf(*r));
}

TRoadModelCatalogueItem TRoadSetModelSource::Ergasia(int32_t Code) const
{
    const TErgasiaItem& item = Catalogue->Ergasia(Code);
    // The code returned is the found item's own, taken from the item and not from the argument.
    return {item.fCode(), item.Name, static_cast<uint32_t>(item.Color)};
}

std::string TRoadSetModelSource::RoadName() const { return Road.Name(); }

double TRoadSetModelSource::LastVertexChainage() const
{
    return Road.PICount() > 0 ? Road.iPI(-1)->KKiloPos : 0.0;
}

// A missing edge is reported by false, not by a width of 0 as in DeckWidthAt. On false, Left may
// already hold a width, so use the two values only after true.
bool TRoadSetModelSource::PavementEdgesAt(double Chainage, double& Left, double& Right) const
{
    Left = Right = 0;
    double x = 0, y = 0;
    if (!PavementL || !PavementR || !PavementL->GetWidthXYAtXth(Chainage, Left, x, y) ||
        !PavementR->GetWidthXYAtXth(Chainage, Right, x, y))
        return false;
    return Defined(Left) && Defined(Right);
}

double TRoadSetModelSource::SlopeAt(double Chainage, double Distance) const
{
    double angle = 0;
    return GetSlopeAtXth(Road, Chainage, Distance, false, angle);
}

double TRoadSetModelSource::SlopeMaxSamplingStep() const { return Road.Options.SlopeMaxSamplingStep; }

double TRoadSetModelSource::SlopeMinSamplingStep() const { return Road.Options.SlopeMinSamplingStep; }

// Null unless both the road and its sections are found; a plan of another type fails the cast and
// ends the same way. A null catalogue makes the constructor build its default one. The source
// points into the project's objects, so they must outlive it.
std::unique_ptr<TRoadSetModelSource> RoadSetModelSource(TProject& Project, int32_t RoadSetId)
{
    auto* plan = dynamic_cast<THoriz*>(Project.Horiz.get());
    TRoad* road = plan ? plan->RoadByRoadSetID(RoadSetId) : nullptr;
    auto* sections = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(RoadSetId, false));
    if (!road || !sections)
        return nullptr;
    return std::make_unique<TRoadSetModelSource>(*road, *sections, sections->TypErgasies());
}

}  // namespace vialtro
