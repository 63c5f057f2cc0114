// The page loop of a profile print job: one page of the profile with its
// lines, flags, drawing, datum line, names column and band table.
#include "graphics/generic_output.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/mhko_line.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

namespace {


// The largest station of the profile's lines; -1e100 without any.
double LinesEnd(const TLse& lse)
{
    double end = -1e100;
    // Points of a ground line go with the sections by index, so the last station is found at the
    // smaller of both counts: 12 points and 10 sections give Sections[9]. An empty section list
    // has no such station and is ruled out first.
    if (lse.SectionsCount() > 0)
        for (const auto& line : lse.MLines)
            if (line->Points.Count() > 0)
                end = std::max(end, lse.Sections[std::min<int64_t>(line->Points.Count(), lse.SectionsCount()) - 1]->x);
    for (const auto& line : lse.PLines)
        for (int64_t i = 0; i < line->PIList.Count(); ++i)
            end = std::max(end, line->PIList.GetItem(i)->x);
    return end;
}

bool Shown(const TLineHeader* st) { return st && st->Visible; }

}  // namespace

// The curve's print setting rules PrintTFlags and the one of KoryfesProps rules the flag at the
// PI, each on its own. The latter is tested against the page's right edge, not against to, which
// may end earlier with the lines.
void TLEktyp::PrintPIFlags(double from, double to, const TLineHeader&, int32_t i,
                           const profileprint::TPrintingPage& page, bool FirstPage)
{
    if (!Prn || i < 0 || i >= static_cast<int32_t>(FLse.PLines.Count()))
        return;
    const TPolyLine& line = *FLse.PLines[i];
    double clearTo = 0;
    const double clearTop = PageStartTextsTop(FirstPage, page, page.AxisH * PRatio, clearTo);
    TFlagRoom ends;
    ends.Left = from;
    ends.Right = page.WX2();
    ends.Top = page.WY2() * PRatio;
    ends.Margin = 0.002 * PrintScaleX;
    for (const auto& pi : line.PIList) {
        if (!pi->Flag)
            continue;
        if (line.CurveProps.PrintLine)
            pi->Flag->PrintTFlags(from, to, *Prn, ends);
        const double f = pi->Flag->x();
        if (line.KoryfesProps.PrintLine && f >= from && f <= page.WX2()) {
            double k1 = 0, k2 = 0;
            pi->Flag->Grades(k1, k2);
            pi->Flag->Print(k1, k2, *Prn, FlagRoom(*pi->Flag, from, ends.Right, ends.Top, clearTo, clearTop));
        }
    }
}

// The item methods take the page's limits, PrintFys and PrintTex from members of the job, so these
// are set before the first item is drawn. An item method called on its own would work with the
// limits of the last page printed.
void TLEktyp::PrintWorld(profileprint::TPrintingPage& aPl, bool FirstPage)
{
    if (!Prn)
        return;
    FillPrintedAxes();
    PrintFys = FLse.Fys();
    PrintTex = FLse.Tex();

    FromX = aPl.WX1();
    // Lines stop where the profile ends: a page from 0 to 500 with lines up to 430 gets ToX = 430,
    // while ToX_Pl stays 500 for texts that may use the rest of the paper.
    ToX = std::min(aPl.WX2(), LinesEnd(FLse));
    const double D = aPl.AxisH * PRatio;
    // FromX_Pl keeps the left edge of the page, where the names column starts; on the first page
    // FromX moves past that column. With a left limit of -50 and a column 50 wide, FromX becomes
    // 0.
    FromX_Pl = FromX;
    ToX_Pl = aPl.WX2();
    if (FirstPage)
        FromX += AxesNamesBox.W;

    const int32_t n = FLse.SectionsCount();
    const int32_t last = std::max(n - 1, 0);
    // The stations are in order: the first at or after FromX (the one
    // after the last before it) and the first beyond ToX, by halving.
    const auto firstWhere = [&](auto pred) {
        // The halving needs a condition that turns from false to true at most once along the
        // stations; the result is n when it stays false.
        int32_t lo = 0, hi = n;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (pred(FLse.Sections[mid]->x))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    // With stations 0, 20, 40 and 60 and a range from 30 to 50, FromSec is 2 and ToSec is 3, the
    // first station past the end. A search that finds none returns n, and the index is then held
    // at the last section.
    const int32_t atOrAfter = firstWhere([&](double x) { return !(x < FromX); });
    const int32_t FromSec = atOrAfter > 0 ? std::min(atOrAfter, last) : 0;
    const int32_t beyond = firstWhere([&](double x) { return x > ToX; });
    const int32_t ToSec = beyond < n ? beyond : last;

    if (const TLineHeader* grid = DefPrints.ByCode(4); Shown(grid) && n > 0)
        PrintGrid(D, FromSec, ToSec, *grid);
    for (const auto& line : FLse.MLines)
        line->PrintSegment(FromX, ToX);
    // The flags are brought up to date before the loop, since PrintPIFlags reads them from the PIs
    // of each line.
    FLse.UpdateFlags();
    const TLineHeader* flags = DefPrints.ByCode(1);
    for (int32_t i = 0; i < static_cast<int32_t>(FLse.PLines.Count()); ++i) {
        FLse.PLines[i]->PrintSegment(FromX, ToX);
        if (Shown(flags))
            PrintPIFlags(FromX, ToX, *flags, i, aPl, FirstPage);
    }
    if (FLse.MandatoryPoints.LineHeader.PrintLine)
        for (int64_t i = 0; i < FLse.MandatoryPoints.Count(); ++i) {
            const TMandatoryPoint& m = *FLse.MandatoryPoints[i];
            if (m.X() >= FromX && m.X() <= ToX)
                PrintMandatoryPoint(m.X(), m.Y(), FLse.MandatoryPoints.LineHeader);
        }
    for (const auto& t : FLse.Texnika)
        if (t->KmPos() >= FromX && t->KmPos() <= ToX) {
            t->PrintTo(*Prn);
            t->PrintText(*Prn);
        }

    // The profile's drawing on the printer and the bitmap, through the
    // drawing breaks: its lines with the elevations exaggerated like the
    // profile, its texts at the plain scale.
    const bool drawingOutput = Prn->Driver != 3 && Prn->Driver != 4;
    if (drawingOutput && Grx && PRatio > 0) {
        const std::vector<IPrintView::TRegion> regions = Grx->DrawingRegions();
        const double yc = Prn->Yc;
        const auto offset = [&](const IPrintView::TRegion& r) {
            return r.iSec >= 0 && r.iSec < n ? FLse.Sections[r.iSec]->dy : 0.0;
        };
        // The line pass draws plain elevations, so the scale and the centre carry the
        // exaggeration. With PRatio 10, yc 1000 and a shift of -20, Yc becomes 100 + 20 = 120:
        // elevation 120 falls on the page centre, just as (120 - 20) * 10 = 1000 does for the
        // profile's own lines.
        Prn->DevScaleY /= PRatio;
        for (const IPrintView::TRegion& r : regions) {
            Prn->Yc = yc / PRatio - offset(r);
            Grx->PrintProfileDrawing(&aPl, true, false);
        }
        Prn->DevScaleY *= PRatio;
        // The text pass has the plain scale again, so the shift is multiplied instead: the same
        // numbers give Yc = 1000 + 200 = 1200, which is 120 * 10.
        for (const IPrintView::TRegion& r : regions) {
            Prn->Yc = yc - offset(r) * PRatio;
            Grx->PrintProfileDrawing(&aPl, false, true);
        }
        // The datum line and the table need the page's own centre, so it is put back before they
        // are drawn.
        Prn->Yc = yc;
    }

    const TLineHeader* table = DefPrints.ByCode(2);
    const auto tablePen = [&] {
        if (table) {
            Prn->SetLayer(table->Layer);
            Prn->PrnSetPen(table->Color, table->LWidth, table->LType, 1.0, false);
        }
    };
    tablePen();
    Prn->PrnLine(FromX_Pl, D, ToX, D);
    if (FirstPage) {
        const double x = FromX_Pl + AxesNamesBox.W;
        Prn->PrnLine(x, aPl.WY1() * PRatio, x, aPl.WY2() * PRatio);
        PrintScales(FromX_Pl, aPl.AxisH);
        PrintRoadName(FromX_Pl, aPl.AxisH);
    } else if (aPl.PageScaleY > 0) {
        PrintOwnScaleY(FromX_Pl, D);
        tablePen();
    }
    const TLineHeader* diffs = DefPrints.ByCode(0);
    if (n > 0) {
        if (Shown(diffs)) {
            double clearTo = 0;
            const double clearTop = PageStartTextsTop(FirstPage, aPl, D, clearTo);
            PrintHeightDiffs(FromSec, ToSec, *diffs, D, clearTo, clearTop);
        }
        // The marks need only the style to exist; hiding it switches off the height differences
        // alone.
        if (diffs)
            PrintDatumMarks(FirstPage, D, FromSec, ToSec, *diffs);
    }

    // The bands share CurY, so the order of Axes is the order of the table, and the value left
    // after the last band places the closing line. Without sections it is still D, and the closing
    // line falls on the datum line.
    double CurY = D;
    const bool hasTex = PrintTex != nullptr;
    const ILseDiagrams* dg = FLse.Diagrammata;
    if (n > 0)
        for (TLineHeader* st : Axes) {
            const TLineHeader& s = *st;
            switch (s.code) {
            case 0: PrintSectionsAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case 1: PrintDistancesAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case 2: PrintKmPosAxis(FirstPage, CurY, FromSec, ToSec, s, -1); break;
            case 3: PrintChainageAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case 4:
                // A band that is skipped leaves CurY as it was, so the next one closes up.
                if (hasTex)
                    PrintSlopesAxis(FirstPage, CurY, FromSec, ToSec, s);
                break;
            case 5:
                if (dg && dg->HasDiagram(15))
                    PrintCurvatureAxis(FirstPage, CurY, FromSec, ToSec, s);
                break;
            case 6:
                if (dg && (dg->HasDiagram(-4) || dg->HasDiagram(4)))
                    PrintEpiklDiagramAxis(FirstPage, CurY, FromSec, ToSec, s);
                break;
            case 7:
            case 8: PrintEpiklAxis(FirstPage, CurY, FromSec, ToSec, s, s.code == 7); break;
            case 9:
            case 10:
                if (hasTex)
                    PrintEdgeHeightAxis(FirstPage, CurY, FromSec, ToSec, s, s.code);
                break;
            case 11:
            case 12: PrintWidthAxis(FirstPage, CurY, FromSec, ToSec, s, s.code); break;
            case 33:
                if (hasTex)
                    PrintTangentSlopeAxis(FirstPage, CurY, FromSec, ToSec, s);
                break;
            case 35:
                if (hasTex)
                    PrintRealLengthAxis(FirstPage, CurY, FromSec, ToSec, s);
                break;
            case 36: PrintKmPosAxis(FirstPage, CurY, FromSec, ToSec, s, aPl.Index); break;
            case 37: PrintSuperelAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case 38: PrintHeightDiffsAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case -1: PrintGroundHeightsAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case -2: PrintPolygonHeightsAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            case -3: PrintGradeHeightsAxis(FirstPage, CurY, FromSec, ToSec, s); break;
            default: break;  // a style of no band draws nothing
            }
        }
    tablePen();
    Prn->PrnLine(FromX, CurY, ToX, CurY);
}

}  // namespace vialtro
