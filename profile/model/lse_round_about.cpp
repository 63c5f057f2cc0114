// The ring's profile update writing into a road set's profile: its
// "_Round" ground line and its "_RoundAbout" grade line replaced, as one
// block of the profile's undo history.
#include "profile/model/lse_project_model.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "road/road.h"
#include "road/road_round_about_profile.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vialtro {

namespace {

bool HasEnding(std::string_view s, std::string_view ending)
{
    return s.size() >= ending.size() && s.substr(s.size() - ending.size()) == ending;
}

// The height at station x from heights in station order: the height of a
// station within 1e-9, else linear between the neighbours, the end heights
// beyond the ends.
double HeightAt(const std::vector<TRoundAboutStationHeight>& H, double x)
{
    const auto after =
        std::lower_bound(H.begin(), H.end(), x, [](const TRoundAboutStationHeight& h, double v) { return h.Station < v; });
    if (after != H.end() && std::fabs(after->Station - x) <= 1e-9)
        return after->Height;
    if (after != H.begin() && std::fabs((after - 1)->Station - x) <= 1e-9)
        return (after - 1)->Height;
    if (after == H.begin())
        return H.front().Height;
    if (after == H.end())
        return H.back().Height;
    const TRoundAboutStationHeight& a = *(after - 1);
    const TRoundAboutStationHeight& b = *after;
    return a.Height + (b.Height - a.Height) * (x - a.Station) / (b.Station - a.Station);
}

class TLseRoundAboutProfile final : public TRoundAboutProfile {
public:
    explicit TLseRoundAboutProfile(TLse& Lse) : FLse(Lse) {}
    ~TLseRoundAboutProfile() override
    {
        if (FOpened)
            FLse.GetUndo()->BlockDone();
    }

    void ReplaceGroundLine(const std::string& Name, const std::vector<TRoundAboutStationHeight>& Heights) override
    {
        if (Heights.empty())
            return;
        TUndo* undo = Recording();
        if (FLse.Sections.Empty())
            for (const TRoundAboutStationHeight& h : Heights) {
                TSection* s = FLse.NewSection(-1);
                s->x = h.Station;
                s->Name = h.Name;
            }
        TMhkoLine* line = FLse.NewMLine();
        line->Props.Name = Name;
        for (const auto& s : FLse.Sections)
            line->Addpoint(-1, HeightAt(Heights, s->x), true);
        if (undo)
            undo->AddAction(atCreated, line);
        DeleteEnding(FLse.MLines, line, RoundAboutGroundSuffix, undo,
                     [](const TMhkoLine& l) -> const std::string& { return l.Props.Name; });
        FLse.Change();
    }

    void ReplaceGradeLine(const std::vector<TRoundAboutGradeVertex>& Vertices) override
    {
        TUndo* undo = Recording();
        TPolyLine* line = FLse.NewPLine();
        line->KoryfesProps.Name += RoundAboutGradeSuffix;
        for (const TRoundAboutGradeVertex& v : Vertices)
            line->Addpoint(-1, v.Station, v.Height)->_ArcRadius = v.ArcRadius;
        if (undo)
            undo->AddAction(atCreated, line);
        DeleteEnding(FLse.PLines, line, RoundAboutGradeSuffix, undo,
                     [](const TPolyLine& l) -> const std::string& { return l.KoryfesProps.Name; });
        FLse.SetCurrentPoly(static_cast<int32_t>(FLse.PLines.IndexOf(line)));
        line->CalcAllPIs();
        for (size_t k = 0; k < Vertices.size(); ++k)
            if (Vertices[k].FitRadius)
                line->DecreasePIRadius(line->PIList[static_cast<int64_t>(k)]);
        FLse.Change();
    }

    void DeleteMandatoryPoints() override
    {
        TUndo* undo = Recording();
        for (int64_t i = FLse.MandatoryPoints.Count(); i-- > 0;) {
            if (undo)
                undo->AddAction(atDeleted, FLse.MandatoryPoints[i]);
            else
                FLse.RemoveItem(FLse.MandatoryPoints[i]);
        }
        FLse.Change();
    }

private:
    // Every line of the list but Keep whose name has the ending, last first:
    // into the history when it records, else removed.
    template <class TList, class TLine, class TName>
    void DeleteEnding(TList& List, const TLine* Keep, std::string_view Ending, TUndo* Undo, TName Name)
    {
        for (int64_t i = List.Count(); i-- > 0;) {
            TLine* old = List[i];
            if (old == Keep || !HasEnding(Name(*old), Ending))
                continue;
            if (Undo)
                Undo->AddAction(atDeleted, old);  // taken out, kept by the history
            else
                FLse.RemoveItem(old);
        }
    }

    // The profile's history with the update's block open; nothing without
    // a history. A block someone else opened takes the acts.
    TUndo* Recording()
    {
        TUndo* undo = FLse.GetUndo();
        if (!undo)
            return nullptr;
        if (!undo->StartedBlock()) {
            undo->NewBlock(TranslateText("Μηκοτομή δακτυλίου"));
            FOpened = true;
        }
        return undo;
    }

    TLse& FLse;
    bool FOpened = false;
};

}  // namespace

void RegisterRoundAboutProfile()
{
    RoadServices().RoundAboutProfile = [](TRoad& Road) -> std::unique_ptr<TRoundAboutProfile> {
        TProject* project = Road.Project();
        auto* lse = project ? dynamic_cast<TLse*>(project->LseByRoadSetId(Road.RoadSetID)) : nullptr;
        if (!lse)
            return nullptr;
        return std::make_unique<TLseRoundAboutProfile>(*lse);
    };
}

}  // namespace vialtro
