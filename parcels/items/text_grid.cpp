/*
 * Thins out text labels that overlap on the screen, draws those that remain and prints labels at
 * their plan points. Draw sets up the font, wraps the drawing state in a TTextLayoutView and calls
 * Layout, which moves the label boxes to their new pixels. Only when the scale or PreviousSetting
 * calls for it does Layout also sort the boxes into cells and reject the overlapping ones; the
 * cells spare comparing each label with all the others. Boxes and flags stay in the items between
 * draws, so a pan reuses the last rejections. Print uses neither and needs no earlier Draw.
 */
#include "parcels/items/text_grid.h"

#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/default_font.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "engine/vectors.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "parcels/kernel/geometry_primitives.h"
#include "parcels/items/kthm_print_options.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro::parcels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Labels are made and freed one by one.
class TLabelNodeClass final : public TNodeClass {
public:
    TDoubleListNode* Allocate() const override
    {
        auto* n = new TTextGridItem();
        n->Init();
        return n;
    }
    void Dispose(TDoubleListNode* ANode) const override { delete static_cast<TTextGridItem*>(ANode); }
};

const TLabelNodeClass& LabelNodeClass()
{
    static const TLabelNodeClass nodeClass;
    return nodeClass;
}

bool Finite(const polyra::vcTVector2& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// A point on the edge is outside, so two labels that only touch both stay.
bool StrictlyInside(const polyra::vcTVector2& p, const TTextGridItem& box)
{
    return p.X > box.TextPos1.X && p.X < box.TextPos2.X && p.Y > box.TextPos1.Y && p.Y < box.TextPos2.Y;
}

}  // namespace

// NaN stands for a value not known yet: Measured is false until a layout has measured the text,
// and Print passes over a label whose Point was never set.
void TTextGridItem::Init()
{
    TDoubleListNode::Init();
    fVisible = false;
    fIgnore = false;
    fText.clear();
    FRejected = false;
    Point = TextPos = TextPos1 = TextPos2 = polyra::vcVector2(NaN, NaN);
    TextRect.P1 = TextRect.P2 = polyra::vcVector2(NaN, NaN);
}

void TTextGridItem::SetText(const std::string& Value)
{
    fText = Value;
    TextRect.P1 = TextRect.P2 = polyra::vcVector2(NaN, NaN);
}

bool TTextGridItem::Measured() const { return Finite(TextRect.P1) && Finite(TextRect.P2); }

TTextGridItemList::TTextGridItemList() : TDoubleList(LabelNodeClass()) {}

TTextGridItem* TTextGridItemList::AddAfterLast(const std::string& s, const polyra::vcTVector2& p)
{
    auto* item = static_cast<TTextGridItem*>(TDoubleList::AddAfterLast());
    item->SetText(s);
    item->Point = p;
    return item;
}

TTextGrid::TTextGrid(double AMinSize, double ABorder)
    : MinSize(AMinSize),
      Border(ABorder),
      PreviousScale(NaN),
      fFixedFont(polyra::vcDefaultFontName),
      fFixedFontHeight(polyra::vcDefaultFontHeight)
{
}

void TTextGrid::SetFixedFont(const std::string& Value)
{
    fFixedFont = Value;
    fFixedFontChanged = true;
}

void TTextGrid::SetFixedFontHeight(int32_t Value)
{
    fFixedFontHeight = Value;
    fFixedFontChanged = true;
}

void TTextGrid::SetFixedFontStyle(polyra::vcTFontStyles Value)
{
    fFixedFontStyle = Value;
    fFixedFontChanged = true;
}

void TTextGrid::SetFixedFontAlign(polyra::vcTRectAlignment Value)
{
    fFixedFontAlign = Value;
    fFixedFontChanged = true;
}

// TextRect is relative to the label's point, so the screen box is their sum: a point at (100, 50)
// with a rect from (0, -12) to (40, 3) gives (100, 38) to (140, 53). A box partly on the screen
// counts as visible, even one that ends exactly at 0; one that begins at Width or Height does not.
void TTextGrid::UpdateLayout(const TTextLayoutView& View)
{
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next())) {
        if (n->Ignore())
            continue;
        if (!n->Measured())
            n->TextRect = View.Measure(n->Text());
        n->TextPos = View.ToScreen(n->Point);
        n->TextPos1 = polyra::vcVector2(n->TextPos.X + n->TextRect.X1, n->TextPos.Y + n->TextRect.Y1);
        n->TextPos2 = polyra::vcVector2(n->TextPos.X + n->TextRect.X2, n->TextPos.Y + n->TextRect.Y2);
        // A label whose place is not finite (a point far off the plan) is
        // nowhere on the screen.
        n->SetVisible(Finite(n->TextPos1) && Finite(n->TextPos2) && n->TextPos1.X < View.Width &&
                      n->TextPos1.Y < View.Height && n->TextPos2.X >= 0 && n->TextPos2.Y >= 0);
    }
}

// Covers the joint box of the labels, off-screen ones included, with square cells. With labels
// spanning 100 by 30, MinSize 40 and CellsAcross of at least 3, Size is 40: ceil(2.5) gives 3
// columns, ceil(0.75) gives 1 row, and X2 lies 120 beyond X1. Without a usable label the box runs
// from 0 to 1.
void TTextGrid::BuildCells()
{
    bool any = false;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next())) {
        if (n->Ignore() || !Finite(n->TextPos1) || !Finite(n->TextPos2))
            continue;
        if (!any) {
            x1 = n->TextPos1.X, y1 = n->TextPos1.Y, x2 = n->TextPos2.X, y2 = n->TextPos2.Y;
            any = true;
        } else {
            x1 = std::min(x1, n->TextPos1.X), y1 = std::min(y1, n->TextPos1.Y);
            x2 = std::max(x2, n->TextPos2.X), y2 = std::max(y2, n->TextPos2.Y);
        }
    }
    X1 = x1, Y1 = y1;
    const double w = x2 - x1, h = y2 - y1;
    // The longer side decides: a tall column of labels does not make
    // millions of cells of the width of one label.
    Size = std::max({w / CellsAcross, h / CellsAcross, MinSize});
    // Written as a negation so that NaN is caught along with zero, which comes from boxes without
    // extent when MinSize is 0. The divisions below need a positive Size.
    if (!(Size > 0) || !std::isfinite(Size))
        Size = 1;
    Columns = std::max(1, static_cast<int32_t>(std::min<double>(std::ceil(w / Size), CellsAcross)));
    Rows = std::max(1, static_cast<int32_t>(std::min<double>(std::ceil(h / Size), CellsAcross)));
    X2 = X1 + Size * Columns;
    Y2 = Y1 + Size * Rows;
    Cells.assign(static_cast<size_t>(Columns), std::vector<TTextGridCell>(static_cast<size_t>(Rows)));
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        if (!n->Ignore() && Finite(n->TextPos1) && Finite(n->TextPos2))
            AddToCells(n);
}

// A label goes into every cell its box reaches: one spanning three columns and two rows is entered
// six times. Otherwise a neighbour across a cell border could be missed.
void TTextGrid::AddToCells(TTextGridItem* Item)
{
    const int32_t c1 = CellIndex(Item->TextPos1.X, X1, Size, Columns), c2 = CellIndex(Item->TextPos2.X, X1, Size, Columns);
    const int32_t r1 = CellIndex(Item->TextPos1.Y, Y1, Size, Rows), r2 = CellIndex(Item->TextPos2.Y, Y1, Size, Rows);
    for (int32_t c = c1; c <= c2; ++c)
        for (int32_t r = r1; r <= r2; ++r) {
            TTextGridCell& cell = Cells[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (cell.ItemCount == static_cast<int32_t>(cell.Item.capacity()))
                cell.Item.reserve(cell.Item.capacity() + 32);
            cell.Item.push_back(Item);
            ++cell.ItemCount;
        }
}

// Rejects the labels with a corner inside Item's box, looking only in the cells that box reaches.
// The reverse is not looked at here: if Item is a small label lying wholly inside a large one,
// this pass leaves both, and it is the large label's own turn that rejects Item.
void TTextGrid::RejectOverlapping(TTextGridItem* Item)
{
    const int32_t c1 = CellIndex(Item->TextPos1.X, X1, Size, Columns), c2 = CellIndex(Item->TextPos2.X, X1, Size, Columns);
    const int32_t r1 = CellIndex(Item->TextPos1.Y, Y1, Size, Rows), r2 = CellIndex(Item->TextPos2.Y, Y1, Size, Rows);
    for (int32_t c = c1; c <= c2; ++c)
        for (int32_t r = r1; r <= r2; ++r)
            for (TTextGridItem* other : Cells[static_cast<size_t>(c)][static_cast<size_t>(r)].Item) {
                if (other == Item || other->FRejected)
                    continue;
                const polyra::vcTVector2 corners[4] = {other->TextPos1,
                                                       polyra::vcVector2(other->TextPos2.X, other->TextPos1.Y),
                                                       other->TextPos2,
                                                       polyra::vcVector2(other->TextPos1.X, other->TextPos2.Y)};
                for (const polyra::vcTVector2& p : corners)
                    if (StrictlyInside(p, *Item)) {
                        other->FRejected = true;
                        break;
                    }
            }
}

void TTextGrid::Layout(const TTextLayoutView& View)
{
    // Comes before the early return, because a pan moves the labels at an unchanged scale. They
    // all shift together and keep their sizes, so the earlier rejections still hold.
    UpdateLayout(View);
    if (polyra::vcSameReal(View.Scale, PreviousScale, 1e-5) && PreviousSetting == 0)
        return;
    PreviousScale = View.Scale;
    PreviousSetting = 0;
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        n->FRejected = false;
    BuildCells();
    // Labels take their turn in list order, and a rejected one rejects nobody: if the first
    // rejects the second, the second no longer counts against the third.
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        if (!n->Ignore() && !n->FRejected && Finite(n->TextPos1) && Finite(n->TextPos2))
            RejectOverlapping(n);
}

void TTextGrid::Draw(vialtro::TGrx& AGrx, double Red, double Green, double Blue, double Alpha, bool DrawEllipse)
{
    Grx = &AGrx;
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmText | polyra::vcsmLine | polyra::vcsmCurve);
    // The transformation flag is not among the groups pushed above, so it is kept by hand and put
    // back at the end. It is switched off because the label positions are already pixels.
    const bool transformed = polyra::vcCurrentState.Transformation;
    polyra::vcSetTransformation(false);
    polyra::vcSetColor4f(static_cast<float>(Red), static_cast<float>(Green), static_cast<float>(Blue),
                         static_cast<float>(Alpha));
    polyra::vcSetTextFont(fFixedFont);
    polyra::vcSetTextFontStyles(fFixedFontStyle);
    polyra::vcSetTextAlignment(fFixedFontAlign);
    polyra::vcSetTextHeightUnits(1);
    polyra::vcSetTextHeight(fFixedFontHeight);
    polyra::vcSetTextDisplacement(0);
    polyra::vcSetTextOrientation(0);
    fFixedFontChanged = false;
    TTextLayoutView view;
    view.ToScreen = [](const polyra::vcTVector2& p) {
        return polyra::vcVector2(polyra::vcTransformX(p.X, p.Y), polyra::vcTransformY(p.X, p.Y));
    };
    // Measuring with the cursor at the origin gives a box relative to the label's point, as
    // UpdateLayout expects. The current font decides the size, so the text settings above must
    // come before Layout.
    view.Measure = [](const std::string& text) {
        polyra::vcMoveTo(0, 0);
        return polyra::vcTextBoundsAtCursor(text);
    };
    view.Width = AGrx.ContextWidth();
    view.Height = AGrx.ContextHeight();
    view.Scale = AGrx.ViewScaleX;
    Layout(view);
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next())) {
        if (!Shown(*n))
            continue;
        polyra::vcTextOut(n->TextPos.X, n->TextPos.Y, n->Text());
        if (DrawEllipse) {
            // For a text 40 wide and 12 high the ellipse gets 48 and 10. The absolute values keep
            // both positive whichever way the rect's corners are ordered.
            const double w = n->TextRect.X2 - n->TextRect.X1, h = n->TextRect.Y2 - n->TextRect.Y1;
            polyra::vcEllipseOutline(n->TextPos.X, n->TextPos.Y, 1.2 * std::fabs(w), std::fabs(h) / 1.2);
        }
    }
    polyra::vcSetTransformation(transformed);
    polyra::vcPopState();
}

void TTextGrid::Print(vialtro::TGenericOutput& Output, const TKthmPrintOptions& PrintOptions, bool DrawEllipse) const
{
    const TKthmPrintOptions::TLetterPrintOptions& o = PrintOptions.Indices;
    Output.SetLayer(o.Layer);
    for (auto* n = Items.First(); n; n = static_cast<TTextGridItem*>(n->Next()))
        if (Finite(n->Point))
            Output.PrnStringSimpleText(n->Text(), polyra::vcalTopLeft, o.FontName, o.Color, o.FontSize, 0, n->Point.X,
                                       n->Point.Y, 0);
}

// Shows the cells of the last BuildCells and the boxes of the labels they hold; nothing is laid
// out here. A label in several cells is outlined once for each.
void TTextGrid::DrawTextGrid(double Red, double Green, double Blue, double Alpha) const
{
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    const bool transformed = polyra::vcCurrentState.Transformation;
    polyra::vcSetTransformation(false);
    polyra::vcSetColor4f(static_cast<float>(Red), static_cast<float>(Green), static_cast<float>(Blue),
                         static_cast<float>(Alpha));
    for (int32_t k = 0; k <= Columns; ++k)
        polyra::vcLine(X1 + k * Size, Y1, X1 + k * Size, Y2);
    for (int32_t k = 0; k <= Rows; ++k)
        polyra::vcLine(X1, Y1 + k * Size, X2, Y1 + k * Size);
    for (const auto& column : Cells)
        for (const TTextGridCell& cell : column)
            for (const TTextGridItem* n : cell.Item) {
                polyra::vcBegin(polyra::vcpmLineStrip);
                polyra::vcVertex2(n->TextPos1.X, n->TextPos1.Y);
                polyra::vcVertex2(n->TextPos2.X, n->TextPos1.Y);
                polyra::vcVertex2(n->TextPos2.X, n->TextPos2.Y);
                polyra::vcVertex2(n->TextPos1.X, n->TextPos2.Y);
                // A line strip does not close itself, so the first corner is given again to draw
                // the fourth side.
                polyra::vcVertex2(n->TextPos1.X, n->TextPos1.Y);
                polyra::vcEnd();
            }
    polyra::vcSetTransformation(transformed);
    polyra::vcPopState();
}

}  // namespace vialtro::parcels
