/*
 * Provides a project with one view, items for that view and a software context, so that view
 * behaviour can be tested without a window. TViewFixture owns the project and the items, and
 * TViewTarget owns the context. Open comes before Paint, which makes the context current and runs
 * RenderScene; from there the view's Draw calls the items. Items and view write to one log, which
 * shows the order of drawing.
 */
#pragma once
// A test 2D view over a list of test items, a control host that counts its
// invalidations, and test items that draw a rectangle, a filled polygon, a
// circle or a polyline in their colour and record every call.
#include "graphics/grx2d.h"
#include "graphics/grx_item.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/control_host.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

// Stands for a visible window without a parent. Invalidate only counts and starts no paint, so a
// test sees how many requests reached the control and decides itself when to render.
class TCountingHost : public polyra::vcTControlHost {
public:
    TCountingHost(int32_t w, int32_t h) : W(w), H(h) {}
    bool Windowed() const override { return true; }
    polyra::vcTControlHost* ParentHost() const override { return nullptr; }
    int32_t Left() const override { return 0; }
    int32_t Top() const override { return 0; }
    int32_t Width() const override { return W; }
    int32_t Height() const override { return H; }
    int32_t ClientWidth() const override { return W; }
    int32_t ClientHeight() const override { return H; }
    void Invalidate() override { ++Invalidations; }
    bool BeginPaint() override { return true; }
    bool RectVisible(int32_t, int32_t, int32_t, int32_t) const override { return true; }
    // Painted rows are dropped, as nothing is shown on a screen.
    void PaintRows(const uint8_t*, int64_t, int32_t, int32_t, int32_t, int32_t) override {}
    bool EndPaint() override { return true; }
    int32_t W, H;
    int Invalidations = 0;
};

class TTestView;

// Kinds: 0 outline rectangle, 1 filled polygon, 2 circle, 3 polyline.
class TTestItem : public TBoundedGrxItem {
public:
    TTestItem(TCloneable* owner, std::vector<std::string>* log, std::string name)
        : TBoundedGrxItem(owner), Log(log), Name(std::move(name))
    {
    }
    std::string ObjectIdentifier() const override { return "TestItem"; }
    void Draw() override;
    void DrawSelected() override;
    void PreDraw() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool IsDrawingItem() const override { return true; }
    bool IsDrawingImage() const override { return Image; }

    // Points to the view's log and does not own it; null turns the recording off.
    std::vector<std::string>* Log;
    std::string Name;
    int Kind = 0;
    uint32_t Color = 0xFFFFFFFF;
    // Changing the points or the radius leaves the limits as they were until ReCalcLimits is
    // called.
    std::vector<polyra::vcTVector2> Points;  // rectangle corners, polygon or polyline; circle centre
    double Radius = 0;
    bool Image = false;
    // Counts calls to Draw, even those that find too few points to draw, so zero proves that a
    // picture came from the cache.
    int DrawCalls = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override
    {
        // The copy shares the log and the name. The kind, points and colour are not passed on here
        // and start from their defaults.
        return std::make_unique<TTestItem>(aOwner, Log, Name);
    }
};

class TTestView : public TGrx2d {
public:
    explicit TTestView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    // A context set by the test takes precedence over the one the base class provides. The view
    // does not own it.
    polyra::vcTContext* GetContext() override { return Target ? Target : TGrx2d::GetContext(); }
    void Draw() override
    {
        Log.push_back("world");
        // Items are drawn in the order they were added, later ones on top. An item with empty
        // limits is skipped, because its inverted box is not an ordered one.
        for (TTestItem* item : Items)
            if (AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
                item->Draw();
        // Runs after the loop so that no item covers the marks.
        DrawSelected();
        DrawExtMarks();
    }
    void DrawDemonstration() override { Draw(); }
    void FillGrxList(int) override { GrxList.assign(Items.begin(), Items.end()); }
    void ReCalcLimits() override { ForceReCalcLimits(); }
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double xi, double yi, double MouseNear) override
    {
        std::vector<TGrxItem*> found;
        for (TTestItem* item : Items)
            if (item->NearLimits(xi, yi, MouseNear) && item->IsOnItem(xi, yi, MouseNear))
                found.push_back(item);
        return found;
    }
    TGrxItem* FindItemNear(double xi, double yi, double MouseNear, TFloatData& floatData) override
    {
        // Answers the first item within reach in the order of adding, not the nearest one.
        for (TTestItem* item : Items)
            if (item->NearLimits(xi, yi, MouseNear) && std::fabs(item->DistFromItem(xi, yi, floatData)) < MouseNear)
                return item;
        return nullptr;
    }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
    // A switch for tests: it changes how NearLimits of the items judges distance.
    bool SnapsAlongItems() const override { return AlongItems; }

    polyra::vcTContext* Target = nullptr;
    std::vector<TTestItem*> Items;
    std::vector<std::string> Log;
    bool AlongItems = false;
};

// A software off-screen context that a view renders into, current, with
// its world window centred on 0, 0.
struct TViewTarget {
    std::unique_ptr<polyra::vcTOffScreen> Off;
    void Open(TTestView& View, int32_t w, int32_t h)
    {
        Off = std::make_unique<polyra::vcTOffScreen>(w, h);
        View.Target = Off.get();
        polyra::vcSetContext(Off.get());
        // One world unit per pixel, with 0, 0 in the middle: a width of 64 spans -32 to 32.
        polyra::vcSetWindow(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0);
    }
    void Paint(TTestView& View)
    {
        // Another context may have become current since Open, so it is set again for each paint.
        polyra::vcSetContext(Off.get());
        View.RenderScene();
    }
};

// A project with one test view standing in its view slot.
struct TViewFixture {
    // Members are destroyed in reverse order, so the items go first, while the project and the
    // view whose log they point to still exist.
    TProject Project;
    TTestView* View = nullptr;
    std::vector<std::unique_ptr<TTestItem>> Items;
    TViewFixture()
    {
        auto view = std::make_unique<TTestView>(&Project);
        View = view.get();
        // The project's list takes ownership; View and GrxInProject keep plain pointers to the
        // same object.
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
    }
    TTestItem& Add(std::string name)
    {
        // The project as owner is what lets an item find its view and report its changes.
        Items.push_back(std::make_unique<TTestItem>(&Project, &View->Log, std::move(name)));
        View->Items.push_back(Items.back().get());
        // Each item lives in its own allocation, so this reference stays valid when the list
        // grows.
        return *Items.back();
    }
    TTestItem& AddRect(std::string name, double x1, double y1, double x2, double y2, uint32_t color)
    {
        TTestItem& item = Add(std::move(name));
        item.Kind = 0;
        item.Points = {{x1, y1}, {x2, y2}};
        item.Color = color;
        // Comes after the corners are set, since the limits are computed from them.
        item.ReCalcLimits();
        return item;
    }
};

}  // namespace vialtro::testing
