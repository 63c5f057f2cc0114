#pragma once
// A plan view that draws, lists and picks nothing of its own: what the
// road tests give their items as the project's view (for its scale, its
// current item, its insertion record and its print driver).
#include "graphics/grx2d.h"

#include <string>
#include <vector>

namespace vialtro::test_junction {

class TBlankPlanView : public TGrx2d {
public:
    explicit TBlankPlanView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override {}
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
};

}  // namespace vialtro::test_junction
