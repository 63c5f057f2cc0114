/*
 * Answers the plan window's questions by passing them to the plan view and the project's plan, and
 * packs the results into the link's small value types. The project and the view are held by
 * reference and not owned, so both must outlive the link. The plan and the parcels work are taken
 * from the project and cast anew at each use, so a project without them gives an empty answer.
 * Roads, terrain set and drawing come through the view's contents. Setting the error marker or a
 * view switch ends with the view's ChangeWorld; the queries do not call it.
 */
#include "plan/ui/oriz_plan_view_link.h"

#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"
#include "plan/terrain_set_view_settings.h"

#include "core/program_globals.h"
#include "core/translate.h"
#include "document/project.h"
#include "parcels/ergo/kthm_ergo.h"
#include "graphics/drawing.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

namespace vialtro {

TOrizPlanViewLink::TOrizPlanViewLink(TProject& Project, TGrxOriz& View) : P(Project), FView(View) {}

TOrizPlanViewLink::~TOrizPlanViewLink() = default;

TOrizTerrainQuery TOrizPlanViewLink::QueryTerrainSet(double X, double Y)
{
    TOrizTerrainQuery q;
    // The view fills the values by reference. They start at 0, so one it leaves alone reads as 0,
    // and Kind tells which of them count.
    q.Kind = FView.QueryTerrainSet(X, Y, q.Area, q.Surface, q.Volume, q.Z1, q.Z2, q.Z, q.Slope);
    return q;
}

std::string TOrizPlanViewLink::RoadAtText(double X, double Y)
{
    auto* plan = dynamic_cast<THoriz*>(P.Horiz.get());
    std::string info;
    // A negative answer means that no road is near. The text is then emptied, whatever the call
    // may have left in it.
    if (plan && plan->RoadAt(X, Y, info, &FView, -1) < 0)
        info.clear();
    return info;
}

void TOrizPlanViewLink::SetCurrentError(double X, double Y)
{
    FView.CurrentError = {X, Y};
    FView.ChangeWorld();
}

std::vector<TRoad*> TOrizPlanViewLink::PlanRoads() { return FView.Contents().Roads(); }

bool TOrizPlanViewLink::RoadVisible(int32_t Index) { return FView.RoadVisible(Index); }

std::vector<TOrizMessageSource> TOrizPlanViewLink::MessageSources()
{
    std::vector<TOrizMessageSource> sources;
    for (TRoad* road : FView.Contents().Roads()) {
        TOrizMessageSource s;
        s.OrizSession = road->OrizSession;
        // The event pointers are borrowed from the road's own messages, so the result must be used
        // before the road's message list changes.
        for (const TRoadMessage& m : road->RoadMsg)
            s.Messages.push_back({m.Text, m.Event.get()});
        sources.push_back(std::move(s));
    }
    if (auto* plan = dynamic_cast<THoriz*>(P.Horiz.get())) {
        auto add = [&sources](const TPlanJunction& j) {
            TOrizMessageSource s;
            // Junction messages carry no event here, so their pointer is null and a reader must
            // test it.
            s.OrizSession = j.OrizSession;
            for (const TJunctionMessage& m : j.MessageList)
                s.Messages.push_back({m.Text, nullptr});
            sources.push_back(std::move(s));
        };
        for (const auto& j : plan->InterChangeList)
            add(*j);
        for (const auto& j : plan->InterSectionList)
            add(*j);
    }
    // A road this session recalculated away from where the parcels work's
    // burden limit was calculated: the work says that it must be
    // calculated again.
    if (auto* work = dynamic_cast<parcels::TKthmErgo*>(P.KthmErgo.get())) {
        std::vector<TRoad*> recalculated;
        // Only roads calculated in the current session are handed to the parcels work. Its source
        // is added only when it has something to say, whereas roads and junctions are listed even
        // with no messages.
        for (TRoad* road : FView.Contents().Roads())
            if (road->OrizSession == CurrentOrizSession)
                recalculated.push_back(road);
        TOrizMessageSource s;
        s.OrizSession = CurrentOrizSession;
        for (const std::string& text : work->RoadsChangedUnderTheBurden(recalculated))
            s.Messages.push_back({TranslateTextFmt("[Προειδοποίηση] %s", {text}), nullptr});
        if (!s.Messages.empty())
            sources.push_back(std::move(s));
    }
    return sources;
}

namespace {

// The view's field of a switch; nothing for the parcels work's own.
bool* SwitchField(TGrxPlanViewSettings& v, TOrizSwitch Switch)
{
    // One mapping serves reading and writing, since the pointer leads into the view's own
    // settings. A new switch needs a case here, or it reads as off and ignores writes.
    switch (Switch) {
    case TOrizSwitch::DrawingSelectable: return &v.DrawingSelectable;
    case TOrizSwitch::DrawingVisible: return &v.DrawingVisible;
    case TOrizSwitch::TerrainSelectable: return &v.TerrainSelectable;
    case TOrizSwitch::OrizSelectable: return &v.OrizSelectable;
    case TOrizSwitch::EktypSelectable: return &v.EktypSelectable;
    case TOrizSwitch::PlaisiaVisible: return &v.PlaisiaVisible;
    case TOrizSwitch::ParcelsSelectable: return nullptr;
    }
    return nullptr;
}

}  // namespace

bool TOrizPlanViewLink::ViewSwitch(TOrizSwitch Switch)
{
    const bool* f = SwitchField(FView.ViewVars, Switch);
    return f && *f;
}

void TOrizPlanViewLink::SetViewSwitch(TOrizSwitch Switch, bool On)
{
    // The parcels work's switch has no field in the view: setting it here changes nothing and
    // redraws nothing.
    if (bool* f = SwitchField(FView.ViewVars, Switch)) {
        *f = On;
        FView.ChangeWorld();
    }
}

TOrizTerrainState TOrizPlanViewLink::CurrentTerrain()
{
    TOrizTerrainState s;
    TTerrainSet* set = FView.Contents().TerrainSet();
    if (!set)
        return s;
    // Counted before the current terrain is looked at: three terrains with none current give
    // TerrainCount 3 and Exists false.
    s.TerrainCount = set->Count();
    if (!set->CurrentTerrain)
        return s;
    s.Exists = true;
    s.Dem = set->CurrentTerrain->TerrainMode != 0;
    const TTerrainViewSettings& vs = FView.TerrainViewSettings(*set->CurrentTerrain);
    s.Points = vs.Points;
    s.Triangles = vs.Triangles;
    // Two switches must be on together: with Lines off, Breaklines reads false even if its own
    // switch is on.
    s.Breaklines = vs.Lines && vs.Breaklines;
    s.Boundaries = vs.Lines && vs.Boundaries;
    return s;
}

bool TOrizPlanViewLink::CurrentLayerVisible()
{
    TDrawing* drawing = FView.Contents().Drawing();
    TDrawingLayer* layer = drawing ? drawing->CurrentLayer() : nullptr;
    const TLayerViewVars* vv = layer ? FView.GetDrawingViewVarsByLayer(layer) : nullptr;
    // With no drawing, no current layer or no settings for it, the layer counts as visible.
    return !vv || vv->Visible;
}

std::string TOrizPlanViewLink::OwnerSuffix(const TCloneable& Item)
{
    if (const auto* e = dynamic_cast<const TTerrainElementItem*>(&Item))
        return " [" + e->Terrain.Name + "]";
    if (const auto* t = dynamic_cast<const TTerrain*>(&Item))
        return " [" + t->Name + "]";
    return {};
}

std::optional<TOrizFound> TOrizPlanViewLink::SearchFor(TOrizSearch Kind, const std::string& Text, const void* LastFound)
{
    auto* h = dynamic_cast<THoriz*>(P.Horiz.get());
    if (!h)
        return std::nullopt;
    switch (Kind) {
    case TOrizSearch::String: return std::nullopt;  // the drawing's texts have no search yet
    case TOrizSearch::RoadKor:
        // The found object is returned as Item, which the caller can pass back as LastFound to go
        // on from there.
        if (TRoadPI* pi = h->SearchForKor(Text, LastFound))
            return TOrizFound{pi, pi->X, pi->Y};
        return std::nullopt;
    case TOrizSearch::RoadDia:
        if (TDiaPlace* d = h->SearchForDia(Text, LastFound))
            return TOrizFound{d, d->X, d->Y};
        return std::nullopt;
    // The braces give x and y a scope of their own. The answer names the road, but the point to
    // centre on is the one the search writes into them.
    case TOrizSearch::RoadXth: {
        double x = 0, y = 0;
        if (TRoad* road = h->SearchForXth(Text, LastFound, x, y))
            return TOrizFound{road, x, y};
        return std::nullopt;
    }
    }
    return std::nullopt;
}

}  // namespace vialtro
