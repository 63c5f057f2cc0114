/*
 * Runs in two passes over the same Rows, chosen by Pass.Draw. The measuring pass groups the curves
 * by work code, splits groups whose curves overlap in X, and stacks the rows downwards from the
 * bottom of the sheet's rectangle. The drawing pass only reads the AxisY, HeightU and HeightD left
 * in the rows, so it has to follow a measuring pass. LinesRect bounds the drawing itself, while
 * Rect also takes in the names on the left and the rows below.
 */
#include "sections/print/coord_bands.h"

#include "geometry/unique_list.h"
#include "sections/curve.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace vialtro {

namespace {

std::string Fixed(double v, int32_t decs)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decs, 0, 12), v);
    return buf;
}

// The cast holds because NewRow, which makes the rows, stores a TErgasiaItem in Erg.
const TErgasiaItem& WorkOf(const TMultiAxisItem& r) { return *static_cast<const TErgasiaItem*>(r.Erg); }

// The row keeps a pointer to the work, not a copy, so the works must outlive the rows from
// measuring to drawing.
std::unique_ptr<TMultiAxisItem> NewRow(int32_t order, int32_t eCode, const TErgasiaItem* work)
{
    auto r = std::make_unique<TMultiAxisItem>();
    r->order = order;
    r->eCode = eCode;
    r->Erg = work;
    return r;
}

// The row's position in the list when a row of that order comes after
// every row of its order.
size_t SortedPosition(const TCoordBands& rows, int32_t order)
{
    // Equal orders are passed over, which keeps the list sorted: with orders 1, 2, 2, 5 a new 2
    // goes to position 3.
    size_t at = 0;
    while (at < rows.size() && rows[at]->order <= order)
        ++at;
    return at;
}

}  // namespace

void PrintCoordBands(TSheetPass& Pass, TCoordBands& Rows, const std::vector<TCurve*>& mCurves,
                     const TErgasies& Works, TUniqueList& PrintLayers)
{
    const TSecLayerItem* L7 = Pass.DL[slDxH];
    const TSecLayerItem* L8 = Pass.DL[slBoxes];
    if (!L7 || !L8)
        return;
    PrintDiatPage& info = *Pass.Info;
    const double f = Pass.TextHeight(*L7);

    if (!Pass.Draw) {
        Rows.clear();
        for (TCurve* c : mCurves) {
            const TErgasiaItem& w = Works.Ergasia(c->eCode());
            if (!w.PrintCoords)
                continue;
            // Matched by code and not by order, so two works with the same print order still get
            // separate rows.
            auto row = std::find_if(Rows.begin(), Rows.end(), [&](const auto& r) { return r->eCode == c->eCode(); });
            if (row == Rows.end())
                row = Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(SortedPosition(Rows, w.PrintAxisOrder)),
                                  NewRow(w.PrintAxisOrder, c->eCode(), &w));
            (*row)->Crvs.AddNotOwned(c);
        }
        // Rows split so that the curves of a row never overlap in X.
        for (size_t k = Rows.size(); k-- > 0;) {
            // Rows are visited from last to first: a split row is inserted after position k, so
            // the rows still to be visited keep their positions.
            if (Rows[k]->Crvs.Count() == 0)
                continue;
            std::vector<std::unique_ptr<TSingleAxisItem>> waiting;
            for (int32_t n = 0; n < Rows[k]->Crvs.Count(); ++n) {
                TCurve* c = Rows[k]->Crvs[n];
                auto s = std::make_unique<TSingleAxisItem>();
                s->Crv = c;
                // The text height added on the right keeps neighbours apart: with f = 0.5 a curve
                // ending at 10 reaches 10.5, so one starting at 10 overlaps it and one starting at
                // 10.5 does not.
                s->maxX = c->GetmaxX() + f;
                s->minX = c->GetminX();
                for (int32_t i = 0; i < c->Count(); ++i) {
                    // The widest offset text sets the room below the row's axis, and the widest
                    // height text the room above it.
                    s->HD = std::max(s->HD, Pass.TextWidth(*L7, Fixed(c->GetX(i), L7->Decs)));
                    s->HU = std::max(s->HU, Pass.TextWidth(*L7, Fixed(c->GetY(i), L7->Decs)));
                }
                waiting.push_back(std::move(s));
            }
            std::stable_sort(waiting.begin(), waiting.end(),
                             [](const auto& a, const auto& b) { return a->maxX < b->maxX; });
            // The row is emptied and refilled from waiting. An empty row's starting minX and maxX
            // must overlap no curve, or no row would take one and the loop would not end.
            Rows[k]->Crvs.Clear();
            size_t filling = k, cursor = 0;
            while (!waiting.empty()) {
                TMultiAxisItem& row = *Rows[filling];
                const TSingleAxisItem& s = *waiting[cursor];
                const bool overlaps = !(row.maxX <= s.minX) && !(row.minX >= s.maxX);
                if (overlaps) {
                    // No waiting curve fits this row any more, so a new one is opened for the
                    // rest. With f = 1 and curves 0..10, 5..15 and 20..30, the first row takes the
                    // first and third, and 5..15 goes to a second row.
                    if (++cursor >= waiting.size()) {
                        auto r = NewRow(row.order, row.eCode, &WorkOf(row));
                        filling = SortedPosition(Rows, r->order);
                        Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(filling), std::move(r));
                        cursor = 0;
                    }
                    continue;
                }
                row.Crvs.AddNotOwned(s.Crv);
                row.maxX = std::max(row.maxX, s.maxX);
                row.minX = std::min(row.minX, s.minX);
                row.HeightU = std::max(row.HeightU, s.HU);
                row.HeightD = std::max(row.HeightD, s.HD);
                // s refers to this element, so its extents are read before it is erased. Curves
                // already passed over need no second look, since the row's range only grows.
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(cursor));
                if (cursor >= waiting.size() && !waiting.empty())
                    cursor = waiting.size() - 1;
            }
        }
        info.LinesRect.Left -= 1.5 * f;
        info.LinesRect.Right += 1.5 * f;
        info.Rect = info.LinesRect;
        // The ordering below reads Crvs[0], so rows without curves have to be gone by then.
        std::erase_if(Rows, [](const auto& r) { return r->Crvs.Count() == 0; });
        // Exchanges only rows of equal print order and leaves the greater CalcOrder first: 3, 1, 2
        // ends as 3, 2, 1.
        for (size_t i = 0; i < Rows.size(); ++i)
            for (size_t j = 0; j < Rows.size(); ++j)
                if (Rows[i]->order == Rows[j]->order &&
                    Rows[j]->Crvs[0]->CalcOrder() < Rows[i]->Crvs[0]->CalcOrder())
                    std::swap(Rows[i], Rows[j]);
        for (auto& rp : Rows) {
            TMultiAxisItem& r = *rp;
            r.HeightU += 2 * Pass.Dist1mmY;
            r.HeightD += 2 * Pass.Dist1mmY;
            // Y grows upwards. With Bottom at 100, HeightU 3 and HeightD 2 the axis lies at 97 and
            // Bottom moves to 95, which is the top of the next row.
            r.AxisY = info.Rect.Bottom - r.HeightU;
            info.Rect.Bottom = r.AxisY - r.HeightD;
            info.Rect.Left =
                std::min(info.Rect.Left, info.LinesRect.Left - Pass.TextWidth(*L7, WorkOf(r).Name) - 2 * Pass.Dist1mmX);
            const std::string name = WorkOf(r).Layer + AxisLayerSuffix();
            // Rows split from one work share a layer name, so the layer is added once.
            if (PrintLayers.KeyExist(name) < 0) {
                auto item = std::make_unique<TSecLayerItem>();
                item->Name = name;
                item->Caption = name;
                item->Color = WorkOf(r).Color;
                item->LType = L7->LType;
                item->LWidth = L7->LWidth;
                item->Printable = true;
                item->FontName = L7->FontName;
                item->FontSize = L7->FontSize;
                PrintLayers.Add(std::unique_ptr<TKeyItem>(std::move(item)));
            }
        }
        return;
    }

    if (Rows.empty() || !Pass.Output)
        return;
    TGenericOutput& out = *Pass.Output;
    // Called again within each row, because the row's axis and name switch to the work's own layer
    // and pen.
    const auto boxes = [&] {
        out.SetLayer(L8->Name);
        out.PrnSetPen(L8->Color, L8->LWidth, L8->LType, 1, false);
    };
    boxes();
    // Only the first row needs a top line; each row's bottom line serves as the top of the next.
    const double top = Rows.front()->AxisY + Rows.front()->HeightU;
    out.PrnLine(info.Rect.Left, top, info.Rect.Right, top);
    for (const auto& rp : Rows) {
        const TMultiAxisItem& r = *rp;
        const TErgasiaItem& w = WorkOf(r);
        out.SetLayer(w.Layer + AxisLayerSuffix());
        out.PrnSetPen(w.Color, L7->LWidth, L7->LType, 1, false);
        out.PrnStringF(w.Name, polyra::vcalMiddleRight, L7->FontName, {}, w.Color, L7->FontSize, 0,
                       info.LinesRect.Left - Pass.Dist1mmX, r.AxisY, 0);
        for (int32_t n = 0; n < r.Crvs.Count(); ++n)
            r.Crvs[n]->PrintCoords(out, info.ScaleX, info.ScaleY, r.AxisY, L7->FontSize, L7->FontName, w.Color,
                                   L7->Decs);
        out.PrnPolylineBegin(false);
        out.PrnPolyPoint(info.LinesRect.Left, r.AxisY);
        out.PrnPolyPoint(info.LinesRect.Right, r.AxisY);
        out.PrnPolylineEnd(0);
        boxes();
        const double up = r.AxisY + r.HeightU, down = r.AxisY - r.HeightD;
        out.PrnLine(info.Rect.Left, down, info.Rect.Right, down);
        for (double x : {info.LinesRect.Left, info.Rect.Right, info.Rect.Left})
            out.PrnLine(x, up, x, down);
    }
}

}  // namespace vialtro
