/*
 * Collects the profile's items afresh on each call, so that drawing, listing and hit tests see
 * what the profile holds at that moment. The fixture makes the project first, hands it the view
 * and then lends the view its profile. A test selects an item on the view and calls the item's own
 * methods, which can reach the view as the project's current one. Loading, saving, limits, box
 * selection and snapping are stubs.
 */
#pragma once
// A profile view for the tests: a 2D view object over one profile's ground
// lines, grade lines and mandatory points, bound as the project's current
// view, with tolerances the test sets.
#include "document/project.h"
#include "graphics/grx2d.h"
#include "profile/model/lse.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

class TProfileTestView : public TGrx2d {
public:
    explicit TProfileTestView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return 3; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    void Draw() override
    {
        for (TGrxItem* item : Items())
            item->Draw();
    }
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override { GrxList = Items(); }
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double near) override
    {
        std::vector<TGrxItem*> found;
        for (TGrxItem* item : Items())
            if (item->IsOnItem(xi, yi, near))
                found.push_back(item);
        return found;
    }
    // The first item within reach wins, not the nearest: ground lines come before grade lines, and
    // those before mandatory points.
    TGrxItem* FindItemNear(double xi, double yi, double near, TFloatData& fd) override
    {
        for (TGrxItem* item : Items())
            if (std::fabs(item->DistFromItem(xi, yi, fd)) < near)
                return item;
        return nullptr;
    }
    double SnapOnItem(double, double, double&, double&) override { return -98765; }
    // The pointers are borrowed from the profile, so a list must not outlive a change that deletes
    // an item. Without a profile the list is empty.
    std::vector<TGrxItem*> Items() const
    {
        std::vector<TGrxItem*> out;
        if (!Lse)
            return out;
        for (const auto& l : Lse->MLines)
            out.push_back(l.get());
        for (const auto& l : Lse->PLines)
            out.push_back(l.get());
        for (const auto& p : Lse->MandatoryPoints)
            out.push_back(p.get());
        return out;
    }
    TLse* Lse = nullptr;
    polyra::vcTContext* Target = nullptr;
};

// A project with one profile shown in a test view.
struct TProfileInView {
    TProject Project;
    TProfileTestView* View = nullptr;
    // Declared after Project and so destroyed before it, since the profile is built on the
    // project.
    std::unique_ptr<TLse> Lse;
    TProfileInView()
    {
        auto view = std::make_unique<TProfileTestView>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        Lse = std::make_unique<TLse>(&Project);
        View->Lse = Lse.get();
        View->MouseClickNearX = View->MouseClickNearY = 1;
        View->MouseSnapNearX = View->MouseSnapNearY = 1;
    }
    // Both links are cut before the members are destroyed: the profile goes first, while the view
    // still lives in the project's list.
    ~TProfileInView()
    {
        Project.GrxInProject = nullptr;
        View->Lse = nullptr;
    }
    // Starts the insertion protocol on the item in a mode.
    int Start(TGrxItem& item, int mode)
    {
        View->SetCurrentItem(&item);
        return item.PreCreate(mode);
    }
};

}  // namespace vialtro::testing
