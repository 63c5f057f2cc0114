#pragma once
// A plan view that draws, lists and picks nothing of its own: what the
// road tests give their items as the project's view (for its scale, its
// current item, its insertion record and its print driver).
#include "document/project.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/grx2d.h"

#include <memory>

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

// A project whose view is a blank plan view on a 200 x 160 pixel surface
// showing x -100..100, y -80..80, made the current context.
struct TPlanOnSurface {
    TProject Project;
    TBlankPlanView* View = nullptr;
    std::unique_ptr<polyra::vcTOffScreen> Off;
    TPlanOnSurface()
    {
        auto view = std::make_unique<TBlankPlanView>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        Off = std::make_unique<polyra::vcTOffScreen>(200, 160);
        polyra::vcSetContext(Off.get());
        polyra::vcSetWindow(-100, 100, -80, 80);
        View->SetExtents(-100, 100, -80, 80);
    }
    ~TPlanOnSurface() { polyra::vcSetContext(nullptr); }
    TPlanOnSurface(const TPlanOnSurface&) = delete;
    TPlanOnSurface& operator=(const TPlanOnSurface&) = delete;
};

}  // namespace vialtro::test_junction
