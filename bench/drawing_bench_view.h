#pragma once
// The view of the drawing benchmarks: a plan view that answers what drawing
// items ask of it (tolerances, the line snap, print scales, the scale and
// the visible window of a 1920 x 1080 screen), without selection or
// insertion.
#include "document/project.h"
#include "engine/state_setters.h"
#include "engine/viewport.h"
#include "graphics/drawing_view.h"

#include <cstdint>
#include <string>

namespace vialtro::bench {

class TDrawingBenchView : public TProjectView, public IDrawingView {
public:
    static constexpr double ScreenWidth = 1920, ScreenHeight = 1080;

    int32_t ViewType() const override { return ViewTypePlan; }
    bool Load(TKesFile&, const std::string&) override { return true; }
    void Save(TKesFile&, const std::string&) override {}
    void ReCalcLimits(bool) override {}
    void ZoomExtents() override {}
    void ClearZSearchSeed() override {}
    void ClearSelected() override {}
    TDrawingViewKind ViewKind() const override { return TDrawingViewKind::Plan; }
    double MouseClickNearX() const override { return 6; }
    double MouseSnapNearX() const override { return 15; }
    double MouseSnapNearY() const override { return 15; }
    TDrawingCurrentData& CurrentData() override { return Data; }
    TGrxItem* CurrentItem() const override { return nullptr; }
    bool PreviewMode() const override { return false; }
    TDrawingSnapFlags SnapFlags() const override
    {
        TDrawingSnapFlags f;
        f.Line = true;
        return f;
    }
    void GetPrintScales(double& x, double& y) const override { x = y = PrintScale; }
    double ViewScaleX() const override { return ScreenWidth / (Right - Left); }
    double ViewScaleY() const override { return ScreenHeight / (Top - Bottom); }
    bool GetExtents(double& l, double& r, double& b, double& t) const override
    {
        l = Left;
        r = Right;
        b = Bottom;
        t = Top;
        return true;
    }
    bool SelectItem(TGrxItem&) override { return false; }
    int32_t PreCreate(TGrxItem&, int32_t) override { return -1; }
    int32_t PreInsert(TGrxItem&, double, double, bool) override { return -1; }
    int32_t PreDone(TGrxItem&) override { return -1; }
    // The engine's window over the same extents.
    void Apply() const
    {
        polyra::vcSetWindow(Left, Right, Bottom, Top);
        polyra::vcSetTransformation(true);
    }

    TDrawingCurrentData Data;
    double PrintScale = 1000;
    double Left = 0, Right = ScreenWidth, Bottom = 0, Top = ScreenHeight;
};

}  // namespace vialtro::bench
