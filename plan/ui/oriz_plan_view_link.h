#pragma once
// The plan window's link to the project's plan view (TGrxOriz) and plan
// (THoriz): the terrain under the pointer, the road text, the error
// marker, the roads and their visibility, the calculation messages, the
// lock switches, the current terrain and the searches of the plan.
#include "plan/ui/oriz_plan_link.h"

#include <memory>

namespace vialtro {

class TGrxOriz;
class TProject;

class TOrizPlanViewLink : public IOrizPlanLink {
public:
    TOrizPlanViewLink(TProject& Project, TGrxOriz& View);
    ~TOrizPlanViewLink() override;

    TOrizTerrainQuery QueryTerrainSet(double X, double Y) override;
    std::string RoadAtText(double X, double Y) override;
    void SetCurrentError(double X, double Y) override;
    std::string OwnerSuffix(const TCloneable& Item) override;
    std::vector<TRoad*> PlanRoads() override;
    bool RoadVisible(int32_t Index) override;
    std::vector<TOrizMessageSource> MessageSources() override;
    bool ViewSwitch(TOrizSwitch Switch) override;
    void SetViewSwitch(TOrizSwitch Switch, bool On) override;
    TOrizTerrainState CurrentTerrain() override;
    bool CurrentLayerVisible() override;
    std::optional<TOrizFound> SearchFor(TOrizSearch Kind, const std::string& Text, const void* LastFound) override;

private:
    TProject& P;
    TGrxOriz& FView;
};

}  // namespace vialtro
