/*
 * Computes the rows and totals of an earthworks table from the sections of a set and hands them to
 * a target. DoCalculations walks the selected sections in order, takes each one's distances to its
 * neighbours, turns areas and lengths into quantities and splits these among five soil classes.
 * State carried from row to row, the previous areas and the running earth balance, makes the order
 * of sections matter. The target gets Begin, then the rows, then Totals. The remaining functions
 * supply section values, headings, notes and rounding.
 */
#include "sections/earthworks/xom_run.h"

#include "core/text_format.h"
#include "core/translate.h"
#include "sections/sec_set.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vialtro {

namespace {

// A value that is not finite would otherwise spread through the running sums to every later row.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Area or length values of 0.005 or less count as nothing.
double Positive(double v)
{
    // Finite comes first because a NaN fails the comparison below and would pass through. After it
    // 0.005 becomes 0 and 0.006 stays.
    v = Finite(v);
    return v <= 0.005 ? 0.0 : v;
}

// The class whose rounded percentage is largest, the earlier one on ties.
size_t LargestClass(const std::array<double, 5>& rounded)
{
    size_t m = 0;
    for (size_t k = 1; k < rounded.size(); ++k)
        if (rounded[k] > rounded[m])
            m = k;
    return m;
}

// The five class shares of a quantity, each rounded, the class of the
// largest rounded percentage taking what the others leave of q.
template <class Round>
std::array<double, 5> ClassShares(double q, const TPosostaArray& p, size_t largest, Round r2)
{
    // For q = 10 and shares 33.33, 33.33, 33.34, 0 and 0, the first two give 3.33 each and the
    // largest takes 10 - 6.66 = 3.34, so the classes add up to q. Rounding all five separately
    // could miss q by a few hundredths. When every percentage is 0, the largest is class 0 and
    // takes the whole quantity.
    std::array<double, 5> s{};
    double others = 0;
    for (size_t k = 0; k < 5; ++k) {
        s[k] = r2(q * p[k] / 100);
        if (k != largest)
            others += s[k];
    }
    s[largest] = q - others;
    return s;
}

}  // namespace

const TCalcedSthlh* CalcedValue(const TDiatomh& section, int32_t sCode)
{
    const int32_t at = section.CalcedSthles.KeyExist(sCode);
    return at < 0 ? nullptr : static_cast<const TCalcedSthlh*>(section.CalcedSthles.GetItem(at));
}

std::string MissingEarthworks(const TDiatomh& section)
{
    // Sections taken from a composite set hold what the composite gave.
    if (section.MeTypikh == 3 || section.CalcedSthles.Count() > 0 || !section.HasNoGround())
        return {};
    return TranslateText("Χωρίς έδαφος κάτω από τη διατομή");
}

bool EarthworksNotComputed(const TDiatomh& section)
{
    // A section without ground has its own message from MissingEarthworks and is not reported as
    // uncomputed as well.
    return section.MeTypikh != 3 && !section.CalcOk && MissingEarthworks(section).empty();
}

// The star refers to the note of XomNotComputedNote, which begins with the same sign.
std::string XomRowName(const TXomRow& row) { return row.NotComputed ? row.Name + " *" : row.Name; }

std::string XomNotComputedNote(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    constexpr size_t Named = 12;
    std::string list;
    // Thirteen names give the first twelve and then ", ...", while the count in the note is still
    // 13.
    for (size_t i = 0; i < names.size() && i < Named; ++i)
        list += (i ? ", " : "") + names[i];
    if (names.size() > Named)
        list += ", ...";
    return TranslateTextFmt("* Διατομές που δεν είναι υπολογισμένες και μετρούν στα σύνολα με όσα έχουν (%s): %s.",
                            {std::to_string(names.size()), list});
}

std::string XomEarthMovementNote(const TXomRun& run)
{
    if (!run.Gaies)
        return {};
    std::string factors, shares;
    for (size_t k = 0; k < run.SyntelEpipl.size(); ++k) {
        factors += (k ? " / " : "") + XomFixed(run.SyntelEpipl[k], 2);
        shares += (k ? " / " : "") + XomFixed(run.PosostaKatal[k], 0);
    }
    return TranslateTextFmt("Κίνηση γαιών: όγκοι \"%s\" ανά κατηγορία επί συντελεστές διόγκωσης %s και ποσοστά "
                            "καταλληλότητας %s %%. Το διάγραμμα Bruckner της μηκοτομής παίρνει τους όγκους χωρίς "
                            "συντελεστές.",
                            {run.SynStr, factors, shares});
}

std::string XomFixed(double v, int32_t decs)
{
    if (!std::isfinite(v))
        v = 0;
    // In fixed notation the largest double has 309 digits before the point, so the buffer leaves
    // room for the sign, the point and more than 80 decimals. Should it still not fit, the result
    // is an empty text.
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decs);
    std::string s(buf, written.ec == std::errc() ? written.ptr : buf);
    // A small negative value such as -0.001 prints as "-0.00" with two decimals; its sign is
    // dropped.
    DropNegativeZeroSign(s);
    return s;
}

std::pair<std::string, std::string> SplitXomHeader(const std::string& text)
{
    // Only the first backslash splits: "A\B\C" gives "A" and "B\C". A leading one leaves the first
    // line empty, a trailing one the second.
    const size_t at = text.find('\\');
    if (at == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, at), text.substr(at + 1)};
}

std::array<std::string, 5> EarthMovementHeaders(const TXomRun& run)
{
    const auto& k = run.tXom.KinGHeaders;
    // The column's name goes on the side where the backslash of the built-in header puts it on a
    // line of its own: before the expansion header, which starts with a backslash, and after the
    // surplus headers, which end with one.
    return {run.SynStr + k[xkWithExpansion], k[xkSoilHaul], k[xkSurplusPlus] + run.SynStr,
            k[xkSurplusMinus] + run.PlinStr, k[xkVolumeFromStart]};
}

namespace {
std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return std::string();
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

std::string XomColumnHeading(const TErgasies& catalogue, int32_t sCode)
{
    const TSthlhItem& s = catalogue.Sthlh(sCode);
    std::string h = Trimmed(s.XomatName1);
    const std::string second = Trimmed(s.XomatName2);
    // The two names are joined in the form SplitXomHeader takes apart; an empty second name adds
    // no backslash, and so no blank line.
    if (!second.empty())
        h += "\\" + second;
    return h;
}

int32_t TXomSetSections::Count() const { return Set.SecIndex.Count(); }

std::string TXomSetSections::Name(int32_t i) const
{
    const TIndexItem* e = Set.SecIndex[i];
    // A loaded section is asked itself; the index entry answers only for one that is not loaded.
    return e->Diatomh ? e->Diatomh->Name() : e->Name;
}

double TXomSetSections::Chainage(int32_t i) const
{
    const TIndexItem* e = Set.SecIndex[i];
    return e->Diatomh ? e->Diatomh->GetKmPos() : e->GetKmPos();
}

bool TXomSetSections::Selected(int32_t i) const { return Set.SecIndex[i]->Checked; }

const TCalcedSthlh* TXomSetSections::CalcedValue(int32_t i, int32_t sCode) const
{
    const TIndexItem* e = Set.SecIndex[i];
    return e->Diatomh ? vialtro::CalcedValue(*e->Diatomh, sCode) : nullptr;
}

TPosostaArray TXomSetSections::Pososta(int32_t i) const
{
    const TIndexItem* e = Set.SecIndex[i];
    return e->Diatomh ? e->Diatomh->Pososta : TPosostaArray{};
}

std::string TXomSetSections::Missing(int32_t i) const
{
    const TIndexItem* e = Set.SecIndex[i];
    return e->Diatomh ? MissingEarthworks(*e->Diatomh) : std::string();
}

bool TXomSetSections::NotComputed(int32_t i) const
{
    const TIndexItem* e = Set.SecIndex[i];
    return e->Diatomh && EarthworksNotComputed(*e->Diatomh);
}

void RoundValue(double& x, int32_t digits, int32_t decs)
{
    (void)digits;  // the width pads the text only
    if (!std::isfinite(x))
        return;
    // Rounding goes through decimal text and back, so the number kept in the sums is the one that
    // is printed. It follows the exact binary value: 2.675 lies just below its decimal form and
    // becomes 2.67 with two decimals.
    char buf[400];
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decs);
    if (written.ec != std::errc())
        return;
    double back = 0;
    const auto read = std::from_chars(buf, written.ptr, back);
    if (read.ec == std::errc() && read.ptr == written.ptr)
        x = back;
}

void TXomRun::FindEarthMovementColumns()
{
    for (const TSthlhItem* s : Catalogue.Sthles) {
        // Sign 0 marks the negative column and 1 the positive one. The loop does not stop at a
        // match, so the last column of each sign counts.
        if (s->SynPlin == 0) {
            PlinCode = s->sCode;
            PlinStr = s->Name;
        } else if (s->SynPlin == 1) {
            SynCode = s->sCode;
            SynStr = s->Name;
        }
    }
}

bool TXomRun::DoCalculations(const TXomSections& sections, TXomTarget& target)
{
    const int32_t count = sections.Count();
    bool any = false;
    for (int32_t i = 0; i < count && !any; ++i)
        any = sections.Selected(i);
    // With nothing selected the run ends before Begin, leaving the target and the earlier totals
    // untouched.
    if (!any)
        return false;

    // The totals live in the table's definition and are only added to below, so without this a
    // second run would add to the first.
    for (TXomSthlhItem* column : tXom.XomSthles)
        for (TYposthlhItem* y : column->Yposthles)
            y->ypTotal = 0;
    const size_t n = static_cast<size_t>(tXom.XomSthles.Count());
    // Previous areas per column, then of the positive and the negative
    // earth-movement column; previous lengths per column.
    std::vector<double> prevArea(n + 2, 0.0), prevLength(n, 0.0);
    VApArxis = SumMetaf = SumEpipl = 0;
    XomDigits = 9;
    XomDecs = 2;
    // The names found here go into the headings, so they must be known before the target begins.
    if (Gaies)
        FindEarthMovementColumns();
    target.Begin(*this);

    const bool byLengths = tXom.MeEfMhkh;
    const auto r2 = [this](double x) { return R2(x); };
    double lastDPlus = 0;
    bool lastMissing = false;
    std::vector<std::string> notComputed;
    for (int32_t i = 0; i < count; ++i) {
        if (!sections.Selected(i))
            continue;
        TXomRow row;
        row.ListPos = i;
        row.PrevDPlus = lastDPlus;
        row.Name = sections.Name(i);
        const double km = Finite(sections.Chainage(i));
        row.Chainage = km;
        // Participation decides whether an unselected neighbour still bounds the length. With
        // stations at 0, 20 and 50 and the middle one unselected, the row at 50 gets 30 with it
        // and 0 without.
        if (i > 0 && (Participation || sections.Selected(i - 1)))
            row.DMinus = km - Finite(sections.Chainage(i - 1));
        row.DMinus = R2(row.DMinus);
        if (i + 1 < count && (Participation || sections.Selected(i + 1)))
            row.DPlus = Finite(sections.Chainage(i + 1)) - km;
        row.DPlus = R2(row.DPlus);
        // A neighbour without earthworks takes no length from this section:
        // no volume is carried towards a station where nothing was found.
        const bool previousMissing = i > 0 && !sections.Missing(i - 1).empty();
        const bool nextMissing = i + 1 < count && !sections.Missing(i + 1).empty();
        // Half the way to each neighbour: 20 behind and 30 ahead give 25, and only 10 when the
        // next section has no earthworks.
        row.L = ((previousMissing ? 0.0 : row.DMinus) + (nextMissing ? 0.0 : row.DPlus)) / 2;
        const double D = byLengths ? row.L : row.DMinus;
        row.Missing = sections.Missing(i);
        row.NotComputed = row.Missing.empty() && sections.NotComputed(i);
        if (row.NotComputed)
            notComputed.push_back(row.Name);
        // With mean areas a row holds what lies between its section and the
        // one before: nothing when either has no earthworks (nor when the
        // last section the run took had none).
        row.Blank = !row.Missing.empty() || (!byLengths && (previousMissing || lastMissing));
        lastMissing = !row.Missing.empty();

        TPosostaArray P = sections.Pososta(i);
        std::array<double, 5> Pr{};
        for (size_t k = 0; k < 5; ++k) {
            P[k] = Finite(P[k]);
            // The rounded percentages are for display and for choosing the largest class; the
            // shares are computed from the unrounded ones.
            Pr[k] = R2(P[k]);
        }
        const size_t largest = LargestClass(Pr);

        // The mean of a quantity by the method, its previous value then
        // becoming this one.
        auto mean = [&](double v, double& prev) {
            // Areas 4 and then 6 give 5 with mean areas and 6 with applicable lengths. As prev is
            // overwritten, this must be called once per quantity and row.
            double q = byLengths ? v : (i == 0 ? 0.0 : (v + prev) / 2);
            prev = v;
            return R2(q);
        };
        auto areaOf = [&](int32_t code) {
            const TCalcedSthlh* cv = sections.CalcedValue(i, code);
            return cv ? Positive(cv->Embado + cv->ePlus) : 0.0;
        };

        if (row.Blank) {
            // Nothing shown and nothing totalled; the means that follow
            // start from this section's own values.
            for (size_t j = 0; j < n; ++j) {
                const TCalcedSthlh* cv = sections.CalcedValue(i, tXom.XomSthlh(static_cast<int32_t>(j))->sCode);
                prevArea[j] = cv ? Positive(cv->Embado + cv->ePlus) : 0.0;
                prevLength[j] = cv ? Positive(cv->Mhkos + cv->mPlus) : 0.0;
            }
            if (Gaies) {
                prevArea[n] = areaOf(SynCode);
                prevArea[n + 1] = areaOf(PlinCode);
            }
            row.Values.assign(n, {});
            // The continue skips the assignment at the end of the loop, so the distance is handed
            // on here too.
            lastDPlus = row.DPlus;
            target.Row(*this, row);
            continue;
        }
        row.Values.resize(n);
        for (size_t j = 0; j < n; ++j) {
            TXomSthlhItem& column = *tXom.XomSthlh(static_cast<int32_t>(j));
            const TCalcedSthlh* cv = sections.CalcedValue(i, column.sCode);
            const double a = cv ? Positive(cv->Embado + cv->ePlus) : 0.0;
            const double l = cv ? Positive(cv->Mhkos + cv->mPlus) : 0.0;
            const double t = cv ? static_cast<double>(cv->trMetra) : 0.0;
            // Indexed directly by sub-column code, 1 to 20; entry 0 stays unused.
            std::array<double, 21> Q{};
            Q[1] = mean(a, prevArea[j]);
            // The volume comes from the rounded mean, so it can be checked from the printed
            // figures: 5 by 25 gives 125.
            Q[2] = R2(Q[1] * D);
            Q[3] = mean(l, prevLength[j]);
            Q[4] = R2(Q[3] * D);
            Q[5] = byLengths ? R2(row.L * t) : (i == 0 ? 0.0 : R2(row.DMinus * t));
            const auto areas = ClassShares(Q[1], P, largest, r2);
            const auto volumes = ClassShares(Q[2], P, largest, r2);
            for (size_t k = 0; k < 5; ++k) {
                Q[6 + 3 * k] = Pr[k];
                Q[7 + 3 * k] = areas[k];
                Q[8 + 3 * k] = volumes[k];
            }
            std::vector<double>& out = row.Values[j];
            for (TYposthlhItem* y : column.Yposthles) {
                // An unknown code yields 0 but still takes its place, so the values stay aligned
                // with the sub-columns.
                const double q = y->ypCode >= 1 && y->ypCode <= 20 ? Q[static_cast<size_t>(y->ypCode)] : 0.0;
                y->ypTotal += q;
                out.push_back(q);
            }
        }

        if (Gaies) {
            const double vPlus = R2(mean(areaOf(SynCode), prevArea[n]) * D);
            const auto shares = ClassShares(vPlus, P, largest, r2);
            double u = 0;
            // A share of 100 with factor 1.2 and suitability 80 contributes 100 * 1.2 * 80 / 100 =
            // 96 of usable fill.
            for (size_t k = 0; k < 5; ++k)
                u += shares[k] * SyntelEpipl[k] * PosostaKatal[k] / 100;
            const double U = R2(u);
            const double vMinus = R2(mean(areaOf(PlinCode), prevArea[n + 1]) * D);
            // The smaller of the two volumes is hauled and the rest is surplus. With U = 96, a
            // negative volume of 150 gives H = 96 and sMinus = 54; one of 60 gives H = 60 and
            // sPlus = 36.
            const double delta = vMinus - U;
            double H, sPlus, sMinus;
            if (delta >= 0) {
                H = U;
                sPlus = 0;
                sMinus = delta;
            } else {
                sPlus = -delta;
                sMinus = 0;
                H = vMinus;
            }
            SumMetaf += H;
            SumEpipl += U;
            VApArxis = VApArxis + sPlus - sMinus;
            sMinus = R2(sMinus);
            H = R2(H);
            sPlus = R2(sPlus);
            // The balance is rounded on every row, so the next row continues from the figure
            // shown.
            VApArxis = R2(VApArxis);
            row.HasEarth = true;
            row.Earth = {U, H, sPlus, sMinus, VApArxis};
        }
        lastDPlus = row.DPlus;
        target.Row(*this, row);
    }

    TXomTotals totals;
    totals.LastDPlus = lastDPlus;
    totals.Totals.resize(n);
    totals.Shown.resize(n);
    for (size_t j = 0; j < n; ++j)
        for (const TYposthlhItem* y : tXom.XomSthlh(static_cast<int32_t>(j))->Yposthles) {
            // Both lists grow together, so position for position Shown tells whether the total
            // beside it is to be printed.
            totals.Totals[j].push_back(y->ypTotal);
            totals.Shown[j].push_back(XomCodeTotalled(y->ypCode));
        }
    totals.NotComputed = std::move(notComputed);
    totals.HasEarth = Gaies;
    totals.SumEpipl = SumEpipl;
    totals.SumMetaf = SumMetaf;
    totals.VApArxis = VApArxis;
    target.Totals(*this, totals);
    return true;
}

}  // namespace vialtro
