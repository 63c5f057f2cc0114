#include "profile/masshaul/movement_table.h"

#include "profile/masshaul/bruckner_line.h"
#include "geometry/line.h"

#include <cmath>
#include <deque>

namespace vialtro {

void TMovementTable::Generate()
{
    fRows.clear();
    fSum.fill(0);
    const TBrucknerLine& c = fBrucknerLine;
    const TDistributionLines& lines = c.DistrLines;
    if (lines.Count() == 0 || c.Bruckner->Count() == 0)
        return;
    double x = c.Bruckner->fMinX;
    const TDistributionLine* last = nullptr;
    for (int32_t n = 0; n < lines.Count(); ++n) {
        const TDistributionLine& l = *lines.getitem(n);
        if (!l.HasSpan())
            continue;
        AddInterval(x, l.LeftX());
        x = l.RightX();
        AddDistributions(l);
        last = &l;
    }
    if (last)
        AddInterval(last->RightX(), c.Bruckner->fMaxX);
    for (const TMovementTableRec& r : fRows)
        for (size_t k = 0; k < fSum.size(); ++k)
            if (k != 2 && k != 3)  // the mean haul distances are not summed
                fSum[k] += r.col[k + 2];
    for (size_t k : {0, 1, 5, 6})
        fSum[k] = Round2(fSum[k]);
    fSum[4] = Round3(fSum[4]);
}

void TMovementTable::AddInterval(double a, double b)
{
    if (CompareReal1e4(a, b) == 0)
        return;
    const TBrucknerLine& c = fBrucknerLine;
    TMovementTableRec r;
    r.Index = RowCount();
    r.col[0] = a + c.StartKilometer;
    r.col[1] = b + c.StartKilometer;
    double ya = 0, yb = 0;
    c.Bruckner->YAtX(a, ya);
    c.Bruckner->YAtX(b, yb);
    if (CompareReal1e4(ya, yb) == 2)
        r.col[7] = Round2(yb - ya);
    else
        r.col[8] = Round2(ya - yb);
    fRows.push_back(r);
}

void TMovementTable::AddDistributions(const TDistributionLine& line)
{
    const TBrucknerLine& c = fBrucknerLine;
    const double Lf = c.Option_Lf;
    const TLineList& list = *line.Distributions;
    std::deque<const TLine*> queue;
    for (int32_t k = 0; k < list.Count(); ++k) {
        if (list.getline(k)->Parent)
            continue;
        queue.push_back(list.getline(k));
        while (!queue.empty()) {
            const TLine* d = queue.front();
            queue.pop_front();
            for (int32_t j = 0; j < d->ChildLines.Count(); ++j)
                queue.push_back(d->ChildLines.getline(j));
            TMovementTableRec r;
            r.Distribution = d;
            const bool backward = CompareReal1e4(d->fArea(), 0) != 2;
            const double from = backward ? d->fMaxX : d->fMinX;
            const double to = backward ? d->fMinX : d->fMaxX;
            r.col[0] = Round2(from + c.StartKilometer);
            r.col[1] = Round2(to + c.StartKilometer);
            double tx1 = 0, tx2 = 0, ty = 0, bx1 = 0, bx2 = 0, by = 0;
            d->FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by);
            const double V = Round2(std::fabs(by - ty));
            // A region of no height hauls nothing beyond the free haul.
            if (CompareReal1e4(bx2 - bx1, Lf) == 2 || CompareReal1e4(tx2 - tx1, Lf) == 2 || V == 0) {
                r.col[2] = V;
            } else {
                r.col[3] = V;
                r.col[4] = Round3(std::fabs(d->fArea()) / 1000 / V);
                r.col[5] = r.col[4] - Round3(Lf / 1000);
                r.col[6] = Round2(r.col[5] * V);
            }
            fRows.push_back(r);
        }
    }
}

bool HaulLabelPlace(const TMovementTableRec& Row, double FreeHaul, THaulLabelPlace& Place)
{
    if (!Row.Distribution || Row.Distribution->Count() == 0)
        return false;
    const TLine& d = *Row.Distribution;
    double tx1, tx2, ty, bx1, bx2, by;
    if (!d.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by) || CompareReal1e4(std::abs(tx2 - tx1), FreeHaul) == 2 ||
        CompareReal1e4(std::abs(bx2 - bx1), FreeHaul) == 2)
        return false;
    double ym = 0;
    for (int32_t i = 0; i < d.Count(); ++i)
        ym += d.getpoint(i)->Y;
    ym /= d.Count();
    const std::unique_ptr<TLine> xs = d.FindIntersections(ym, -LineInfinity, LineInfinity);
    if (xs->Count() < 2)
        return false;
    Place.X1 = xs->getpoint(0)->X;
    Place.X2 = xs->getpoint(1)->X;
    Place.Y = ym;
    Place.Top = std::max(ty, by);
    Place.Bottom = std::min(ty, by);
    return true;
}

}  // namespace vialtro
