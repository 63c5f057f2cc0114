#include "profile/model/band_data.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/mhko_point.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace vialtro {

namespace {

TMhkoLine* CurrentGround(TLse& Lse)
{
    return Lse.CurrentMhko >= 0 && Lse.CurrentMhko < Lse.MLines.Count() ? Lse.MLines[Lse.CurrentMhko] : nullptr;
}

TPolyLine* CurrentGrade(TLse& Lse)
{
    const int32_t p = Lse.CurrentPoly();
    return p >= 0 && p < Lse.PLines.Count() ? Lse.PLines[p] : nullptr;
}

// The grade's slopes at the row's station and the edge ramp gradient.
void FillSlopes(TLse& Lse, TSectionDescr& r)
{
    if (TPolyLine* grade = CurrentGrade(Lse)) {
        r.fValidS = grade->Curve.SlopeAtX(r.fX, r.fS) != -1;
        r.fValidObl_left = Lse.Calc_ObliqueSlope(r.fX, 11, Lse.CurrentPoly(), r.fobl_slope_left) != -1;
        r.fValidObl_right = Lse.Calc_ObliqueSlope(r.fX, 12, Lse.CurrentPoly(), r.fobl_slope_right) != -1;
    } else {
        r.fValidS = r.fValidObl_left = r.fValidObl_right = false;
    }
    r.fValidDS = Lse.Calc_maxDS(r.fX, r.fDS) != -1;
}

std::string Quoted(const std::string& s) { return s.find_first_of(",\"") == std::string::npos ? s : CsvQuoted(s); }

}  // namespace

void TSectionDescr::FillFromSection(TLse& Lse, int32_t n)
{
    if (n >= 0 && n < Lse.SectionsCount()) {
        fSection = n;
        fValidX = true;
        fX = Lse.Sections[n]->x;
    } else {
        fSection = -1;
        fValidX = false;
        fX = 0;
    }
    // A station without ground (its point not valid) shows none.
    if (TMhkoLine* ground = CurrentGround(Lse))
        fValidH = ground->Points.YatX(fX, fh) != -1 && fSection < ground->Points.Count() &&
                  (fSection < 0 || ground->Points[fSection]->Valid);
    else
        fValidH = false;
    if (TPolyLine* grade = CurrentGrade(Lse))
        fValidRedH = grade->Curve.YatX(fX, fRedH) != -1;
    else
        fValidRedH = false;
    FillSlopes(Lse, *this);
}

void TSectionDescr::FillFromInterp(TLse& Lse, double x)
{
    fSection = -1;
    fValidX = true;
    fX = x;
    fValidH = fValidRedH = false;
    FillSlopes(Lse, *this);
}

std::vector<TSectionDescr> BuildBandRows(TLse& Lse, bool Interpolate, bool HideSame)
{
    std::vector<TSectionDescr> rows;
    const int32_t n = Lse.SectionsCount();
    const double I = Lse.Interp_Interval;
    const bool between = Interpolate && std::isfinite(I) && I > 0;
    if (between || (Interpolate && n == 0)) {
        TSectionDescr first;
        first.FillFromSection(Lse, 0);
        rows.push_back(first);
        const double x0 = n > 0 ? Lse.Sections[0]->x : 0;
        for (int32_t k = 1; k < n && rows.size() < MaxBandRows; ++k) {
            const double a = Lse.Sections[k - 1]->x, b = Lse.Sections[k]->x;
            if (between) {
                const double from = std::ceil((a - x0) / I), to = std::floor((b - x0) / I);
                for (double j = from; j <= to && rows.size() < MaxBandRows; ++j) {
                    const double x = x0 + j * I;
                    if (std::fabs(x - a) > 0.01 && std::fabs(x - b) > 0.01) {
                        TSectionDescr r;
                        r.FillFromInterp(Lse, x);
                        rows.push_back(r);
                    }
                }
            }
            if (rows.size() >= MaxBandRows)
                break;
            TSectionDescr r;
            r.FillFromSection(Lse, k);
            rows.push_back(r);
        }
    } else {
        for (int32_t k = 0; k < n && rows.size() < MaxBandRows; ++k) {
            TSectionDescr r;
            r.FillFromSection(Lse, k);
            rows.push_back(r);
        }
    }
    if (!HideSame || rows.size() < 2)
        return rows;
    std::vector<TSectionDescr> kept{rows[0]};
    TSectionDescr last = rows[0];  // the values of the last row kept, as computed
    for (size_t i = 1; i < rows.size(); ++i) {
        TSectionDescr r = rows[i];
        const auto repeat = [](bool valid, double v, bool lastValid, double lastV) {
            return valid && lastValid && std::fabs(v - lastV) <= 0.001;
        };
        const bool sameS = repeat(r.fValidS, r.fS, last.fValidS, last.fS);
        const bool sameL = repeat(r.fValidObl_left, r.fobl_slope_left, last.fValidObl_left, last.fobl_slope_left);
        const bool sameR = repeat(r.fValidObl_right, r.fobl_slope_right, last.fValidObl_right, last.fobl_slope_right);
        const bool changes = (r.fValidS && !sameS) || (r.fValidObl_left && !sameL) || (r.fValidObl_right && !sameR);
        if (!changes && r.fSection < 0)
            continue;
        const TSectionDescr computed = r;
        r.fValidS = r.fValidS && !sameS;
        r.fValidObl_left = r.fValidObl_left && !sameL;
        r.fValidObl_right = r.fValidObl_right && !sameR;
        kept.push_back(r);
        last = computed;
    }
    return kept;
}

std::string BandNumber(double Value, int Decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(Decimals, 0, 12), Value);
    return buf;
}

std::string BandHeader(int32_t Code)
{
    switch (Code) {
    case 2: return TranslateText("Χιλιομ. θέση");
    case 1: return TranslateText("Όνομα διατομής");
    case 0: return TranslateText("Υψόμ. εδάφους");
    case 5: return TranslateText("Υψόμ. ερυθράς");
    case 10: return TranslateText("Υψομ. διαφορά");
    case 8: return "S";
    case 9: return "S + dS";
    case 11: return TranslateText("Λοξή κλίση αρ.");
    case 12: return TranslateText("Λοξή κλίση δεξιά");
    default: return {};
    }
}

std::string BandCell(const TLse& Lse, const TSectionDescr& r, int32_t Code)
{
    switch (Code) {
    case 2: return r.fValidX ? BandNumber(r.fX + Lse.StartKilometer(), LseShowXDecs) : std::string();
    case 1:
        return r.fSection >= 0 && r.fSection < Lse.SectionsCount() ? std::string(Lse.Sections[r.fSection]->Name)
                                                                    : std::string();
    case 0: return r.fValidH ? BandNumber(r.fh, LseShowYDecs) : std::string();
    case 5: return r.fValidRedH ? BandNumber(r.fRedH, LseShowYDecs) : std::string();
    case 10: return r.fValidH && r.fValidRedH ? BandNumber(r.fRedH - r.fh, LseShowYDecs) : std::string();
    case 8: return r.fValidS ? BandNumber(r.fS, LseShowSlopeDecs) : std::string();
    case 9: return r.fValidS && r.fValidDS ? BandNumber(r.fS + r.fDS, LseShowSlopeDecs) : std::string();
    case 11: return r.fValidObl_left ? BandNumber(r.fobl_slope_left, LseShowSlopeDecs) : std::string();
    case 12: return r.fValidObl_right ? BandNumber(r.fobl_slope_right, LseShowSlopeDecs) : std::string();
    default: return {};
    }
}

std::string BandDataFile(const TLse& Lse, const std::vector<TSectionDescr>& Rows)
{
    std::string out = Utf8ToAnsi(TranslateText("Χιλιομ. θέση,Όνομα διατομής,Υψόμ. εδάφους,Υψόμ. ερυθράς,Υψομ. "
                                               "διαφορά,S,S + DS,Λοξή κλίση αρ.,Λοξή κλίση δεξιά")) +
                      "\r\n";
    for (const TSectionDescr& r : Rows) {
        // The cells of the table's row, in its column order.
        std::string line;
        for (size_t c = 0; c < std::size(BandColumnCodes); ++c)
            line += (c > 0 ? "," : "") + Quoted(BandCell(Lse, r, BandColumnCodes[c]));
        out += Utf8ToAnsi(line) + "\r\n";
    }
    return out;
}

}  // namespace vialtro
