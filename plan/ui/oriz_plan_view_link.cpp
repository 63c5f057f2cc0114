#include "plan/ui/oriz_plan_view_link.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/layer_view_vars.h"
#include "plan/grx_oriz.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view_settings.h"

#include <cmath>

namespace vialtro {

// What the plan's road picking asks of the view.
class TOrizPlanViewLink::TPickView : public TPlanPickView {
public:
    explicit TPickView(TGrxOriz& View) : G(View) {}
    bool RoadsVisible() const override { return G.ViewVars.RoadsVisible; }
    bool RoadVisible(int roadIndex) const override
    {
        TRoadLayerViewVars* vars = G.RoadSettings(roadIndex);
        return vars && vars->Visible;
    }
    const TRoad* SelectedVertex(int& piIndex) const override
    {
        const TGrx& g = G;
        auto* road = dynamic_cast<const TRoad*>(g.CurrentItem());
        if (!road || g.CurrentData.SelMode != 0)
            return nullptr;
        piIndex = g.CurrentData.Item;
        return road;
    }

private:
    TGrxOriz& G;
};

namespace {

THoriz* HorizOf(TProject& P) { return dynamic_cast<THoriz*>(P.Horiz.get()); }

}  // namespace

TOrizPlanViewLink::TOrizPlanViewLink(TProject& Project, TGrxOriz& View)
    : P(Project), G(View), FPick(std::make_unique<TPickView>(View))
{
}

TOrizPlanViewLink::~TOrizPlanViewLink() = default;

TOrizTerrainQuery TOrizPlanViewLink::QueryTerrainSet(double X, double Y)
{
    TOrizTerrainQuery q;
    q.Kind = G.QueryTerrainSet(X, Y, q.Area, q.Surface, q.Volume, q.Z1, q.Z2, q.Z, q.Slope);
    return q;
}

std::string TOrizPlanViewLink::RoadAtText(double X, double Y)
{
    std::string info;
    if (THoriz* h = HorizOf(P); h && h->RoadAt(X, Y, info, FPick.get(), -1) >= 0)
        return info;
    return {};
}

void TOrizPlanViewLink::SetCurrentError(double X, double Y)
{
    const bool was = !std::isnan(G.CurrentError.X);
    G.CurrentError = {X, Y};
    if (was || !std::isnan(X))
        G.ChangeWorld();
}

std::string TOrizPlanViewLink::OwnerSuffix(const TCloneable&) { return {}; }

std::vector<TRoad*> TOrizPlanViewLink::PlanRoads()
{
    THoriz* h = HorizOf(P);
    return h ? h->PlanRoads() : std::vector<TRoad*>{};
}

bool TOrizPlanViewLink::RoadVisible(int32_t Index) { return FPick->RoadVisible(Index); }

std::vector<TOrizMessageSource> TOrizPlanViewLink::MessageSources()
{
    std::vector<TOrizMessageSource> sources;
    THoriz* h = HorizOf(P);
    if (!h)
        return sources;
    for (const auto& road : h->RoadList) {
        TOrizMessageSource& s = sources.emplace_back();
        s.OrizSession = road->OrizSession;
        for (const TRoadMessage& m : road->RoadMsg)
            s.Messages.push_back({m.Text, m.Event.get()});
    }
    const auto junctions = [&](const auto& list) {
        for (const auto& j : list) {
            TOrizMessageSource& s = sources.emplace_back();
            s.OrizSession = j->OrizSession;
            for (const TJunctionMessage& m : j->MessageList)
                s.Messages.push_back({m.Text, nullptr});
        }
    };
    junctions(h->InterChangeList);
    junctions(h->InterSectionList);
    return sources;
}

bool TOrizPlanViewLink::ViewSwitch(TOrizSwitch Switch)
{
    const TGrxPlanViewSettings& v = G.ViewVars;
    switch (Switch) {
    case TOrizSwitch::DrawingSelectable: return v.DrawingSelectable;
    case TOrizSwitch::DrawingVisible: return v.DrawingVisible;
    case TOrizSwitch::TerrainSelectable: return v.TerrainSelectable;
    case TOrizSwitch::OrizSelectable: return v.OrizSelectable;
    case TOrizSwitch::ParcelsSelectable: return FParcelsSelectable;
    case TOrizSwitch::EktypSelectable: return v.EktypSelectable;
    case TOrizSwitch::PlaisiaVisible: return v.PlaisiaVisible;
    }
    return false;
}

void TOrizPlanViewLink::SetViewSwitch(TOrizSwitch Switch, bool On)
{
    TGrxPlanViewSettings& v = G.ViewVars;
    switch (Switch) {
    case TOrizSwitch::DrawingSelectable: v.DrawingSelectable = On; break;
    case TOrizSwitch::DrawingVisible: v.DrawingVisible = On; break;
    case TOrizSwitch::TerrainSelectable: v.TerrainSelectable = On; break;
    case TOrizSwitch::OrizSelectable: v.OrizSelectable = On; break;
    case TOrizSwitch::ParcelsSelectable: FParcelsSelectable = On; break;
    case TOrizSwitch::EktypSelectable: v.EktypSelectable = On; break;
    case TOrizSwitch::PlaisiaVisible: v.PlaisiaVisible = On; break;
    }
}

TOrizTerrainState TOrizPlanViewLink::CurrentTerrain()
{
    TOrizTerrainState s;
    auto* set = dynamic_cast<TTerrainSet*>(P.TerrainSet.get());
    if (!set || !set->CurrentTerrain)
        return s;
    const TTerrain* t = set->CurrentTerrain;
    s.Exists = true;
    s.Dem = t->TerrainMode == 1;
    s.TerrainCount = set->Count();
    const TTerrainViewSettings& vs = G.TerrainViewSettings(t);
    s.Points = vs.Points;
    s.Triangles = vs.Triangles;
    s.Breaklines = vs.Breaklines;
    s.Boundaries = vs.Boundaries;
    return s;
}

bool TOrizPlanViewLink::CurrentLayerVisible()
{
    auto* drawing = dynamic_cast<TDrawing*>(P.PlanDrawing.get());
    TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
    const TLayerViewVars* vars = layer ? G.LayerViewVars(*layer) : nullptr;
    return !vars || vars->Visible;
}

std::optional<TOrizFound> TOrizPlanViewLink::SearchFor(TOrizSearch Kind, const std::string& Text, const void* LastFound)
{
    THoriz* h = HorizOf(P);
    const auto* last = static_cast<const TCloneable*>(LastFound);
    switch (Kind) {
    case TOrizSearch::String: return std::nullopt;  // the drawing's texts have no search yet
    case TOrizSearch::RoadKor:
        if (TRoadPI* pi = h ? h->SearchForKor(Text, last) : nullptr)
            return TOrizFound{pi, pi->X, pi->Y};
        return std::nullopt;
    case TOrizSearch::RoadDia:
        if (TDiaPlace* d = h ? h->SearchForDia(Text, last) : nullptr)
            return TOrizFound{d, d->X, d->Y};
        return std::nullopt;
    case TOrizSearch::RoadXth: {
        double x = 0, y = 0;
        if (TRoad* road = h ? h->SearchForXth(Text, last, x, y) : nullptr)
            return TOrizFound{road, x, y};
        return std::nullopt;
    }
    }
    return std::nullopt;
}

}  // namespace vialtro
