#include "profile/masshaul/bruckner_line.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "profile/masshaul/mass_haul_sections.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

constexpr double Zero = 1e-4;

bool IsZeroArea(double a) { return std::fabs(a) < Zero; }

// Each inserted section's name "$" becomes the name of the point before it
// followed by "'" (a section of that name stays as it is).
void NameInsertedSections(TLine& names)
{
    for (int32_t i = 1; i < names.Count(); ++i) {
        TLinePoint* p = names.getpoint(i);
        if (p->ExtraFlag && p->Caption == "$")
            p->Caption = names.getpoint(i - 1)->Caption + "'";
    }
}

int32_t AddFlagged(TLine& line, double x, double y, bool flag)
{
    const int32_t n = line.Add(x, y);
    if (n >= 0)
        line.getpoint(n)->ExtraFlag = flag;
    return n;
}

double TrapezoidSum(const TLine& line)
{
    double s = 0;
    for (int32_t i = 1; i < line.Count(); ++i) {
        const TLinePoint* a = line.getpoint(i - 1);
        const TLinePoint* b = line.getpoint(i);
        s += (a->Y + b->Y) / 2 * (b->X - a->X);
    }
    return s;
}

}  // namespace

double Round2(double v) { return RoundToDecimals(v, 2); }
double Round3(double v) { return RoundToDecimals(v, 3); }

TBrucknerLine::TBrucknerLine()
    : Epixomata(std::make_unique<TLine>()), Origmata(std::make_unique<TLine>()), Bruckner(std::make_unique<TLine>()),
      Names(std::make_unique<TLine>()), FreeDistances(std::make_unique<TLineList>()),
      HelpDistrLines(std::make_unique<TLineList>()), Perimeters(std::make_unique<TLineList>()),
      SingleLine(std::make_unique<TLine>())
{
    CalcX0();
    Stripes.SetState();
}

TBrucknerLine::~TBrucknerLine() = default;

void TBrucknerLine::CalcX0()
{
    Option_x0 = Option_Cf / Option_m * 1000 + Option_Lf;
    if (CompareReal1e4(Option_Lap, Option_Lf) == 1)
        Option_x0 += Option_Lap - Option_Lf;
    if (CompareReal1e4(Option_Ldan, Option_Lf) == 1)
        Option_x0 += Option_Ldan - Option_Lf;
}

bool TBrucknerLine::SameAreas(const TBrucknerLine& Other) const
{
    const auto same = [](const TLine* a, const TLine* b) {
        if (!a || !b || a->Count() != b->Count())
            return a == b;
        for (int32_t i = 0; i < a->Count(); ++i)
            if (a->getpoint(i)->X != b->getpoint(i)->X || a->getpoint(i)->Y != b->getpoint(i)->Y)
                return false;
        return true;
    };
    return same(Origmata.get(), Other.Origmata.get()) && same(Epixomata.get(), Other.Epixomata.get());
}

bool TBrucknerLine::LoadFromSections(const IMassHaulSections& Sections)
{
    const int32_t n = Sections.SectionCount();
    if (n <= 0)
        return false;
    std::vector<TAreaRow> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // The areas of a section not computed are not its earthworks.
        if (!Sections.SectionComputed(i))
            continue;
        TAreaRow r{Round2(Sections.SectionStation(i)), Sections.SectionCut(i), Sections.SectionFill(i),
                   Sections.SectionName(i)};
        if (!IsProjectCoordinate(r.X) || !IsProjectCoordinate(r.Cut) || !IsProjectCoordinate(r.Fill))
            throw EMassHaulError("The section \"" + r.Name + "\" has no valid station or areas");
        r.Cut = Round2(r.Cut);
        r.Fill = Round2(r.Fill);
        rows.push_back(std::move(r));
    }
    if (rows.empty())
        return false;
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].X < rows[b].X; });
    for (size_t i = 1; i < order.size(); ++i) {
        const TAreaRow& a = rows[order[i - 1]];
        const TAreaRow& b = rows[order[i]];
        if (CompareReal1e4(a.X, b.X) == 0)
            throw EMassHaulError("The sections \"" + a.Name + "\" and \"" + b.Name + "\" share the station " +
                                 FixedText(b.X, 2));
    }
    BuildFromRows(rows, Sections.SecBuildNo());
    return true;
}

bool TBrucknerLine::BuildFromRows(const std::vector<TAreaRow>& rows, int32_t buildNo)
{
    auto cut = std::make_unique<TLine>();
    auto fill = std::make_unique<TLine>();
    auto names = std::make_unique<TLine>();
    for (const TAreaRow& r : rows) {
        cut->Add(r.X, r.Cut);
        fill->Add(r.X, r.Fill);
        names->getpoint(names->Add(r.X, 0))->Caption = r.Name;
    }
    if (cut->Count() != names->Count() || fill->Count() != names->Count())
        return false;
    // The former lines come back when a build step fails.
    std::unique_ptr<TLine> curve;
    std::unique_ptr<TLineList> help, free, perimeters;
    auto exchange = [&] {
        std::swap(Origmata, cut);
        std::swap(Epixomata, fill);
        std::swap(Names, names);
        std::swap(Bruckner, curve);
        std::swap(HelpDistrLines, help);
        std::swap(FreeDistances, free);
        std::swap(Perimeters, perimeters);
    };
    exchange();
    try {
        InsertExtraSections();
        CalcBruckner();
        RebuildConstructions();
    } catch (...) {
        exchange();
        throw;
    }
    SecBuildNo = buildNo;
    DistrLines.Clear();
    SingleLine = std::make_unique<TLine>();
    MovementTable.Generate();
    return true;
}

void TBrucknerLine::MergeExtraSections(const std::vector<TAreaRow>& extras)
{
    // The inserted sections lie strictly between the neighbours they were
    // found between: each line takes them all in one merge, its points
    // staying as they are.
    std::vector<std::pair<double, double>> cut, fill, names;
    for (const TAreaRow& e : extras) {
        cut.emplace_back(e.X, e.Cut);
        fill.emplace_back(e.X, e.Fill);
        names.emplace_back(e.X, 0);
    }
    for (TLinePoint* p : Origmata->AddPoints(cut))
        if (p)
            p->ExtraFlag = true;
    for (TLinePoint* p : Epixomata->AddPoints(fill))
        if (p)
            p->ExtraFlag = true;
    for (TLinePoint* p : Names->AddPoints(names))
        if (p) {
            p->ExtraFlag = true;
            p->Caption = "$";
        }
    NameInsertedSections(*Names);
}

void TBrucknerLine::InsertExtraSections()
{
    const char* const NoValue =
        "Εσωτερικό σφάλμα. Η συνάρτηση θα έπρεπε να επιστρέψει δεδομένα για την συγκεκριμένη Χ.Θ.";
    std::vector<TAreaRow> extras;
    for (int32_t i = 1; i < Origmata->Count(); ++i) {
        const TLinePoint* c0 = Origmata->getpoint(i - 1);
        const TLinePoint* c1 = Origmata->getpoint(i);
        const TLinePoint* f0 = Epixomata->getpoint(i - 1);
        const TLinePoint* f1 = Epixomata->getpoint(i);
        const bool cutChanges = IsZeroArea(c0->Y) != IsZeroArea(c1->Y);
        const bool fillChanges = IsZeroArea(f0->Y) != IsZeroArea(f1->Y);
        if (!cutChanges && !fillChanges)
            continue;
        const double g = Round2((c0->X + c1->X) / 2);
        // Sections closer than 0.01 m leave no room for one between them.
        if (CompareReal1e4(g, c0->X) == 0 || CompareReal1e4(g, c1->X) == 0)
            continue;
        TAreaRow e{g, 0, 0, {}};
        double y = 0;
        if (cutChanges && !fillChanges) {
            if (Epixomata->YAtX(g, y) < 0)
                throw EMassHaulError(TranslateText(NoValue));
            e.Fill = Round2(y);
        } else if (fillChanges && !cutChanges) {
            if (Origmata->YAtX(g, y) < 0)
                throw EMassHaulError(TranslateText(NoValue));
            e.Cut = Round2(y);
        }
        extras.push_back(std::move(e));
    }
    MergeExtraSections(extras);

    // Where cut minus fill changes sign, a section at the zero of the
    // difference, its areas those of the lines there.
    extras.clear();
    for (int32_t i = 1; i < Origmata->Count(); ++i) {
        const TLinePoint* c0 = Origmata->getpoint(i - 1);
        const TLinePoint* c1 = Origmata->getpoint(i);
        const TLinePoint* f0 = Epixomata->getpoint(i - 1);
        const TLinePoint* f1 = Epixomata->getpoint(i);
        const double d0 = c0->Y - f0->Y;
        const double d1 = c1->Y - f1->Y;
        if (CompareReal1e4(d0 * d1, 0) != 2)
            continue;
        const double x = (c1->X * d0 - c0->X * d1) / (d0 - d1);
        const double xr = Round2(x);
        if (CompareReal1e4(xr, c0->X) == 0 || CompareReal1e4(xr, c1->X) == 0)
            continue;
        const double t = (x - c0->X) / (c1->X - c0->X);
        extras.push_back({xr, Round2(c0->Y + t * (c1->Y - c0->Y)), Round2(f0->Y + t * (f1->Y - f0->Y)), {}});
    }
    MergeExtraSections(extras);
}

void TBrucknerLine::CalcBruckner()
{
    Bruckner = std::make_unique<TLine>();
    const TLine& cut = *Origmata;
    const TLine& fill = *Epixomata;
    if (cut.Count() == 0)
        return;
    AddFlagged(*Bruckner, cut.getpoint(0)->X, 0, cut.getpoint(0)->ExtraFlag);
    double S = 0;
    for (int32_t i = 1; i < cut.Count() && i < fill.Count(); ++i) {
        const TLinePoint* c0 = cut.getpoint(i - 1);
        const TLinePoint* c1 = cut.getpoint(i);
        const TLinePoint* f0 = fill.getpoint(i - 1);
        const TLinePoint* f1 = fill.getpoint(i);
        const double Vc = Round2((c0->Y + c1->Y) / 2 * (c1->X - c0->X));
        const double Vf = Round2((f0->Y + f1->Y) / 2 * (f1->X - f0->X));
        S += Vc - Vf;
        AddFlagged(*Bruckner, c1->X, Round2(S), c1->ExtraFlag);
    }
}

void TBrucknerLine::FindFreeDistances() { FreeDistances = Bruckner->FindFreeDistances(Option_Lf); }

void TBrucknerLine::RebuildConstructions()
{
    HelpDistrLines = Bruckner->FindHelpDistrLines();
    // The free-haul chords are placed in the perimeters kept here, traced once.
    Perimeters = Bruckner->FindAllPerimeters();
    FreeDistances = TLine::FreeDistancesIn(*Perimeters, Option_Lf);
}

double TBrucknerLine::SumOrigmata() const { return TrapezoidSum(*Origmata); }
double TBrucknerLine::SumEpixomata() const { return TrapezoidSum(*Epixomata); }

void TBrucknerLine::FillSingleLine()
{
    SingleLine = std::make_unique<TLine>();
    TLine& s = *SingleLine;
    auto addEnds = [&](const TLineList& list, bool rounded) {
        for (int32_t k = 0; k < list.Count(); ++k) {
            const TLine* h = list.getline(k);
            if (h->Count() == 0)
                continue;
            const TLinePoint* a = h->getpoint(0);
            const TLinePoint* b = h->getpoint(h->Count() - 1);
            s.Add(rounded ? Round2(a->X) : a->X, a->Y);
            s.Add(rounded ? Round2(b->X) : b->X, b->Y);
        }
    };
    for (int32_t n = 0; n < DistrLines.Count(); ++n) {
        const TDistributionLine& d = *DistrLines.getitem(n);
        if (!d.HasSpan())
            continue;
        const TLinePoint* l = d.Line->getpoint(d.Left);
        const TLinePoint* r = d.Line->getpoint(d.Right);
        s.Add(Round2(l->X), l->Y);
        s.Add(Round2(r->X), r->Y);
        for (int32_t i = d.Left; i <= d.Right; ++i)
            s.Add(d.Line->getpoint(i)->X, d.Line->getpoint(i)->Y);
        addEnds(*d.FreeDistances, false);
        addEnds(*d.HelpDistrLines, true);
    }
}

int TBrucknerLine::PlaceLine(TDistributionLine& line, double Level, int32_t Left, int32_t Right, bool isNew)
{
    auto crossings = Bruckner->FindIntersections(Level, -LineInfinity, LineInfinity);
    if (crossings->Count() < 2) {
        ShowMessageBox(TranslateText("Η γραμμή διανομής πρέπει να έχει τουλάχιστον δύο σημεία τομής με το διάγραμμα Bruckner"),
                       TMsgKind::Error);
        return -1;
    }
    if (Left < 0 || Right < 0 || Left >= crossings->Count() || Right >= crossings->Count())
        throw EMassHaulError("A balancing line's crossing lies outside its crossings");
    if (Left == Right)
        return 1;
    if (Right < Left)
        std::swap(Left, Right);
    const double x1 = crossings->getpoint(Left)->X;
    const double x2 = crossings->getpoint(Right)->X;
    if (DistrLines.FindOverlapingLine(x1, x2, isNew ? nullptr : &line) >= 0) {
        ShowMessageBox(TranslateText("Δεν επιτρέπεται η επικάλυψη των γραμμών διανομής"), TMsgKind::Error);
        return -1;
    }
    line.Line = std::move(crossings);
    line.Left = Left;
    line.Right = Right;
    line.Rebuild();
    return 0;
}

int TBrucknerLine::InsertDistributionLine(double Level, int32_t Left, int32_t Right)
{
    auto line = std::make_unique<TDistributionLine>(*this);
    const int r = PlaceLine(*line, Level, Left, Right, true);
    if (r != 0)
        return r;
    DistrLines.add(std::move(line));
    FillSingleLine();
    MovementTable.Generate();
    return 0;
}

int TBrucknerLine::MoveDistributionLine(int32_t n, double Level, int32_t Left, int32_t Right)
{
    TDistributionLine* line = DistrLines.getitem(n);
    const int r = PlaceLine(*line, Level, Left, Right, false);
    if (r != 0)
        return r;
    DistrLines.SortByX1();
    FillSingleLine();
    MovementTable.Generate();
    return 0;
}

void TBrucknerLine::DeleteDistributionLine(int32_t n)
{
    DistrLines.Extract(n);
    FillSingleLine();
    MovementTable.Generate();
}

bool TBrucknerLine::InsertStep(double X0, double DY, TDirection dir)
{
    for (int32_t n = 0; n < DistrLines.Count(); ++n) {
        const TDistributionLine& d = *DistrLines.getitem(n);
        if (d.HasSpan() && BetweenReal1e4(d.LeftX(), X0, d.RightX())) {
            ShowMessageBox(TranslateText("Δεν είναι δυνατή η εισαγωγή ασυνέχειας λόγω παρουσίας κάποιας#13γραμμής "
                                         "διανομής. Πρέπει να σβήσετε ή να μετακινήσετε την γραμμή διανομής."),
                           TMsgKind::Error);
            return false;
        }
    }
    if (!std::isfinite(X0) || !std::isfinite(DY))
        return false;
    if (!Bruckner->InsStepAtX(X0, DY, dir))
        return false;
    RebuildConstructions();
    auto raise = [DY](TLine& l) {
        if (l.Count() > 0)
            l.InsStepAtX(l.getpoint(0)->X, DY, dirFront);
    };
    for (int32_t n = 0; n < DistrLines.Count(); ++n) {
        TDistributionLine& d = *DistrLines.getitem(n);
        if (!d.HasSpan())
            continue;
        const bool moved = dir == dirFront ? CompareReal1e4(d.LeftX(), X0) != 2 : CompareReal1e4(d.RightX(), X0) != 1;
        if (!moved)
            continue;
        for (int32_t k = 0; k < d.FreeDistances->Count(); ++k)
            raise(*d.FreeDistances->getline(k));
        for (int32_t k = 0; k < d.HelpDistrLines->Count(); ++k)
            raise(*d.HelpDistrLines->getline(k));
        raise(*d.Line);
        d.FindDistributions();
    }
    // The table's rows point into the distributions just rebuilt.
    MovementTable.Generate();
    return true;
}

}  // namespace vialtro
