#pragma once
// The drawable item that puts a text grid into a view: the labels are drawn
// in opaque white while the view's scale exceeds 0.2, and not at all when
// the plan is zoomed further out.
#include "graphics/grx_item.h"

#include <string>

namespace vialtro::parcels {

class TTextGrid;

class TTextGridView : public vialtro::TBoundedGrxItem {
public:
    explicit TTextGridView(vialtro::TCloneable* aOwner = nullptr) : TBoundedGrxItem(aOwner) {}
    void Draw() override;
    // With PrintLabels every label of the grid, in the print options of
    // the parcels work that holds the view.
    void Print() override;
    // The box of the labels' world anchors.
    void ReCalcLimits() override;
    std::string ObjectIdentifier() const override { return "Text grid"; }

    // The view scale at and below which nothing is drawn.
    static constexpr double MinViewScale = 0.2;
    bool DrawEllipses = false;
    bool PrintLabels = false;
    // Not owned.
    TTextGrid* Grid = nullptr;
};

}  // namespace vialtro::parcels
