#include "profile/masshaul/distribution_line.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "profile/masshaul/bruckner_line.h"

#include <algorithm>
#include <cmath>


namespace vialtro {

namespace {

constexpr int32_t MaxOptimizeSteps = 100;

// A region of the list with the same extents (1e-4).
bool SameRegionIn(const TLineList& list, const TLine& r)
{
    for (int32_t k = 0; k < list.Count(); ++k) {
        const TLine& o = *list.getline(k);
        if (CompareReal1e4(o.fMinX, r.fMinX) == 0 && CompareReal1e4(o.fMaxX, r.fMaxX) == 0 &&
            CompareReal1e4(o.fMinY, r.fMinY) == 0 && CompareReal1e4(o.fMaxY, r.fMaxY) == 0)
            return true;
    }
    return false;
}

}  // namespace

TDistributionLine::TDistributionLine(TBrucknerLine& AOwner)
    : Owner(AOwner), Line(std::make_unique<TLine>()), FreeDistances(std::make_unique<TLineList>()),
      HelpDistrLines(std::make_unique<TLineList>()), Distributions(std::make_unique<TLineList>())
{
}

TDistributionLine::~TDistributionLine() = default;

bool TDistributionLine::HasSpan() const
{
    return Left >= 0 && Right >= 0 && Left < Line->Count() && Right < Line->Count() && Left < Right;
}

double TDistributionLine::Level() const { return Line->Count() > 0 ? Line->getpoint(0)->Y : 0; }
double TDistributionLine::LeftX() const { return Line->getpoint(Left)->X; }
double TDistributionLine::RightX() const { return Line->getpoint(Right)->X; }

void TDistributionLine::TakeCrossingsAt(double y)
{
    Line = Owner.Bruckner->FindIntersections(y, -LineInfinity, LineInfinity);
    Left = Right = -1;
}

void TDistributionLine::Rebuild()
{
    FindHelpDistrLines();
    FindFreeDistances();
    FindDistributions();
}

void TDistributionLine::TakeBelonging(const TLineList& from, TLineList& to) const
{
    to.Clear();
    if (!HasSpan())
        return;
    const TLine S(*Line, LeftX(), RightX());
    const TLine& curve = *Owner.Bruckner;
    for (int32_t k = 0; k < from.Count(); ++k) {
        const TLine* h = from.getline(k);
        if (h->Count() == 0)
            continue;
        const double a = h->fMinX, b = h->fMaxX, c = h->getpoint(0)->Y;
        // S and the curve on opposite sides of the level over a .. b, the
        // side of S (a few crossings) told first: a range outside S has
        // none, and the curve's part is then never looked at.
        const bool sBelow = LineAtOrBelowLevel(S, a, b, c), sAbove = LineAtOrAboveLevel(S, a, b, c);
        if ((sBelow && LineAtOrAboveLevel(curve, a, b, c)) || (sAbove && LineAtOrBelowLevel(curve, a, b, c)))
            to.Add(std::make_unique<TLine>(*h, -1, -1));
    }
}

void TDistributionLine::FindHelpDistrLines() { TakeBelonging(*Owner.HelpDistrLines, *HelpDistrLines); }

void TDistributionLine::FindFreeDistances() { TakeBelonging(*Owner.FreeDistances, *FreeDistances); }

void TDistributionLine::FindDistributions()
{
    Distributions = std::make_unique<TLineList>();
    if (!HasSpan())
        return;
    const double a = LeftX(), b = RightX(), level = Level();
    TLine P(*Owner.Bruckner, a, b);
    P.MixWithInterceptionsAtY(level, a, b);
    for (const TLineList* list : {FreeDistances.get(), HelpDistrLines.get()})
        for (int32_t k = 0; k < list->Count(); ++k) {
            const TLine* h = list->getline(k);
            if (h->Count() > 0)
                P.MixWithInterceptionsAtY(h->getpoint(0)->Y, h->fMinX, h->fMaxX);
        }
    std::unique_ptr<TLineList> regions = P.FindAllPerimeters();
    regions->DecomposeTree();
    for (int32_t k = 0; k < regions->Count(); ++k) {
        const TLine* r = regions->getline(k);
        if (CompareReal1e4(r->fArea(), 0) == 0)
            continue;
        double tx1, tx2, ty, bx1, bx2, by;
        if (!r->FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by))
            continue;
        if (!Line->OnOppositeSidesOfLevel(P, tx1, tx2, ty) || !Line->OnOppositeSidesOfLevel(P, bx1, bx2, by))
            continue;
        // A chord within the tolerance of the line's level (or of another
        // chord) closes a sliver of no height, or the same region twice.
        if (CompareReal1e4(ty, by) == 0 || SameRegionIn(*Distributions, *r))
            continue;
        Distributions->Add(std::make_unique<TLine>(*r, -1, -1));
    }
    Distributions->OrganizeTree();
}

void TDistributionLine::FindSearchArea(double& TopY, double& BottomY, double& x1, double& x2) const
{
    TopY = LineInfinity;
    BottomY = -LineInfinity;
    x1 = LineInfinity;
    x2 = -LineInfinity;
    if (!HasSpan())
        return;
    const TLineList& perimeters = *Owner.Perimeters;
    for (int32_t k = Left + 1; k <= Right; ++k) {
        const double a = Line->getpoint(k - 1)->X, b = Line->getpoint(k)->X, c = Line->getpoint(k)->Y;
        for (int32_t p = 0; p < perimeters.Count(); ++p) {
            const TLine* per = perimeters.getline(p);
            if (!PerimeterSidesSeparate(*per, a, b, c))
                continue;
            double tx1, tx2, ty, bx1, bx2, by;
            if (per->FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by)) {
                TopY = std::min(TopY, ty);
                BottomY = std::max(BottomY, by);
                const bool top = per->fArea() > 0;
                x1 = std::min(x1, top ? tx1 : bx1);
                x2 = std::max(x2, top ? tx2 : bx2);
            }
            break;
        }
    }
}

int32_t TDistributionLine::FindOverlapingHelpOfFree(int32_t n) const
{
    const TLine* f = FreeDistances->getline(n);
    for (int32_t k = 0; k < HelpDistrLines->Count(); ++k) {
        const TLine* h = HelpDistrLines->getline(k);
        if (CompareReal1e4(h->fMinX, f->fMinX) != 1 && CompareReal1e4(f->fMaxX, h->fMaxX) != 1 &&
            CompareReal1e4(h->fMinY, f->fMinY) == 0)
            return k;
    }
    return -1;
}

void TDistributionLine::PlaceWithin(TDistributionLine& t, double y, double x1, double x2) const
{
    t.TakeCrossingsAt(y);
    for (int32_t i = 0; i < t.Line->Count(); ++i) {
        const double x = t.Line->getpoint(i)->X;
        if (t.Left < 0 && CompareReal1e4(x, x1) != 2)
            t.Left = i;
        if (CompareReal1e4(x, x2) != 1)
            t.Right = i;
    }
    t.Rebuild();
}

void TDistributionLine::Evaluate(double y, double x1, double x2, double& P, double& Q, int32_t& nb, int32_t& nf)
{
    ++OptimizeEvaluations;
    PlaceWithin(*Pre, y, x1, x2);
    P = Q = 0;
    const TLineList& d = *Pre->Distributions;
    for (int32_t k = 0; k < d.Count(); ++k) {
        const TLine* r = d.getline(k);
        if (r->Parent)
            continue;
        double tx1, tx2, ty, bx1, bx2, by;
        if (!r->FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by))
            continue;
        if (CompareReal1e4(r->fArea(), 0) == 1) {
            P += tx2 - tx1;
            ++nb;
        } else {
            Q += bx2 - bx1;
            ++nf;
        }
    }
    if ((Right - Left) % 2 == 1) {
        if (nb < nf)
            P += Owner.Option_x0;
        else if (nb > nf)
            Q += Owner.Option_x0;
    }
}

int TDistributionLine::Optimize()
{
    OptimizeEvaluations = 0;
    double TopY, BottomY, x1, x2;
    FindSearchArea(TopY, BottomY, x1, x2);
    if (TopY >= LineInfinity || BottomY <= -LineInfinity)
        return -1;
    // The counters of regions run on over every evaluation, starting from
    // the line's own top-level regions.
    int32_t nb = 0, nf = 0;
    for (int32_t k = 0; k < Distributions->Count(); ++k) {
        const TLine* r = Distributions->getline(k);
        if (r->Parent)
            continue;
        if (CompareReal1e4(r->fArea(), 0) == 1)
            ++nb;
        else
            ++nf;
    }
    Pre = std::make_unique<TDistributionLine>(Owner);
    double PT, QT, PB, QB;
    Evaluate(TopY, x1, x2, PT, QT, nb, nf);
    Evaluate(BottomY, x1, x2, PB, QB, nb, nf);
    double best;
    if (CompareReal1e4(QB, PB) == 1 && CompareReal1e4(QT, PT) == 1) {
        best = TopY;
    } else if (CompareReal1e4(QB, PB) == 2 && CompareReal1e4(QT, PT) == 2) {
        best = BottomY;
    } else {
        // Bisection; where P - Q jumps across zero it need not meet 0, so
        // it stops after a bounded number of steps at the best level seen.
        double top = TopY, bottom = BottomY;
        best = (top + bottom) / 2;
        double bestGap = LineInfinity;
        for (int32_t step = 0; step < MaxOptimizeSteps; ++step) {
            const double y = (top + bottom) / 2;
            double P, Q;
            Evaluate(y, x1, x2, P, Q, nb, nf);
            if (std::fabs(P - Q) < bestGap) {
                bestGap = std::fabs(P - Q);
                best = y;
            }
            const int c = CompareReal1e4(P, Q);
            if (c == 0)
                break;
            if (c == 1)
                top = y;
            else
                bottom = y;
        }
    }
    PlaceWithin(*Pre, best, x1, x2);
    int answer = 0;
    const TLine& t = *Pre->Line;
    for (int32_t i = 1; i < t.Count(); ++i)
        if (CompareReal1e4(t.getpoint(i)->X - t.getpoint(i - 1)->X, Owner.Option_x0) != 2) {
            ShowMessageBox(
                TranslateText("Δεν είναι δυνατή η βελτιστοποίηση της γραμμής διανομής καθώς στην βέλτιστη θέση#13"
                              "εμφανίζονται μεταφορές σε αποστάσεις μεγαλύτερες από την οριακή απόσταση#13μεταφοράς. "
                              "Προτείνεται η διάσπαση σε δύο τμήματα"),
                TMsgKind::Error);
            answer = 1;
            break;
        }
    if (answer == 0) {
        if (!Pre->HasSpan()) {
            answer = -1;
        } else if (Owner.DistrLines.FindOverlapingLine(Pre->LeftX(), Pre->RightX(), this) >= 0) {
            ShowMessageBox(TranslateText("Δεν είναι δυνατή η τοποθέτηση της γραμμής στην βέλτιστη#13θέση γιατί θα  "
                                         "επικαλύπεται με άλλη γραμμή διανομής."),
                           TMsgKind::Error);
            answer = 2;
        } else {
            Line = std::move(Pre->Line);
            Left = Pre->Left;
            Right = Pre->Right;
            Rebuild();
            Owner.DistrLines.SortByX1();
        }
        Owner.MovementTable.Generate();
    }
    Pre.reset();
    Owner.FillSingleLine();
    return answer;
}

double TDistributionLine::DistFromItem(double x, double y) const
{
    if (!HasSpan() || CompareReal1e4(x, LeftX()) != 1 || CompareReal1e4(x, RightX()) != 2)
        return LineInfinity;
    return std::fabs(y - Level());
}

std::string TDistributionLine::ObjectName() const
{
    return TranslateText("Γραμμή διανομής") + "  " + TranslateText("V#Volume#") + "= " + FixedText(Round3(Level()), 3);
}

// ---- TDistributionLines ----

int32_t TDistributionLines::add(std::unique_ptr<TDistributionLine> ALine)
{
    FLines.push_back(std::move(ALine));
    const int32_t n = Count() - 1;
    SortByX1();
    return n;
}

TDistributionLine* TDistributionLines::getitem(int32_t n) const
{
    if (n < 0 || n >= Count())
        throw EListIndexError("List index out of bounds (" + std::to_string(n) + ")");
    return FLines[static_cast<size_t>(n)].get();
}

std::unique_ptr<TDistributionLine> TDistributionLines::Extract(int32_t n)
{
    getitem(n);
    auto line = std::move(FLines[static_cast<size_t>(n)]);
    FLines.erase(FLines.begin() + n);
    return line;
}

int32_t TDistributionLines::IndexOf(const TDistributionLine* ALine) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (FLines[static_cast<size_t>(i)].get() == ALine)
            return i;
    return -1;
}

void TDistributionLines::SortByX1()
{
    auto key = [](const std::unique_ptr<TDistributionLine>& l) { return l->HasSpan() ? l->LeftX() : -LineInfinity; };
    std::stable_sort(FLines.begin(), FLines.end(),
                     [&](const auto& a, const auto& b) { return CompareReal1e4(key(a), key(b)) == 2; });
}

int32_t TDistributionLines::FindLineThatContains(double X) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const TDistributionLine& l = *FLines[static_cast<size_t>(i)];
        if (l.HasSpan() && CompareReal1e4(X, l.LeftX()) == 1 && CompareReal1e4(X, l.RightX()) == 2)
            return i;
    }
    return -1;
}

int32_t TDistributionLines::FindOverlapingLine(double x1, double x2, const TDistributionLine* Exclude) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        const TDistributionLine& l = *FLines[static_cast<size_t>(i)];
        if (&l == Exclude || !l.HasSpan())
            continue;
        if (!(x1 > l.RightX()) && !(x2 < l.LeftX()))
            return i;
    }
    return -1;
}

}  // namespace vialtro
