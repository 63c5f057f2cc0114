#pragma once
// The plan window's link to its plan view object (TGrxOriz) and to the
// project's plan: terrain values, road texts, the error marker, road
// visibility, message lists, the view's switches, the current terrain and
// owner names, all answered from the view and the plan.
#include "road/ui/oriz_plan_link.h"

namespace vialtro {

class TGrxOriz;

class TOrizPlanViewLink : public IOrizPlanLink {
public:
    explicit TOrizPlanViewLink(TGrxOriz& View) : FView(View) {}

    TOrizTerrainQuery QueryTerrainSet(double X, double Y) override;
    std::string RoadAtText(double X, double Y) override;
    void SetCurrentError(double X, double Y) override;
    std::vector<TRoad*> PlanRoads() override;
    bool RoadVisible(int32_t Index) override;
    std::vector<TOrizMessageSource> MessageSources() override;
    bool ViewSwitch(TOrizSwitch Switch) override;
    void SetViewSwitch(TOrizSwitch Switch, bool On) override;
    TOrizTerrainState CurrentTerrain() override;
    bool CurrentLayerVisible() override;
    std::string OwnerSuffix(const TCloneable& Item) override;

private:
    TGrxOriz& FView;
};

}  // namespace vialtro
