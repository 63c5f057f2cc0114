/*
 * Lays out an earthworks run as a ruled table and paints it over one or more pages. Begin measures
 * the columns, settles the scale, places the columns and draws titles and header; Row adds one
 * section at a time and turns the page when room runs out; Totals closes the table. Begin has to
 * come first, because the other two read the column list, groups and letter sizes it fills. CurH
 * carries the drawing height from step to step, and StartH marks where the current page's vertical
 * rules start.
 */
#include "sections/earthworks/ui/xom_page_drawer.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace vialtro {

namespace {

// Nearest integer, halves to the even neighbour.
int32_t rnd(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// These values are stored in TotalsRows as Kind, and they choose the label, the trailing distance
// and the height of a totals row.
constexpr int32_t kFinal = 0, kCarried = 1, kBrought = 2;

}  // namespace

// Halves go to the even side: 144 at 96 is 1.5 and gives 2, 240 at 96 is 2.5 and gives 2 as well.
// A ppi of zero or less gives 0 instead of dividing.
int32_t PixelsToInches(int32_t pixels, int32_t ppi) { return ppi <= 0 ? 0 : rnd(static_cast<double>(pixels) / ppi); }

TXomPageDrawer::TXomPageDrawer(QPainter& painter, int32_t pageWidth, int32_t pageHeight, const QFont& font,
                               std::function<QPainter*()> newPage)
    : FPainterPtr(&painter), FPageWidth(pageWidth), FPageHeight(pageHeight), FFont(font), FMeasure(1, 1, QImage::Format_RGB32),
      FNewPage(std::move(newPage))
{
    // 3780 dots per metre is 96 dpi, since 96 / 0.0254 is about 3779.5.
    FMeasure.setDotsPerMeterX(3780);
    FMeasure.setDotsPerMeterY(3780);
}

// The step from one row to the next: a text line with keno line heights of air above and below.
// With Dh 16 and keno 0.1 that is 19.2, so 19; the worked numbers further down use the same two
// values.
int32_t TXomPageDrawer::g() const { return rnd((1 + 2 * keno) * Dh); }

int32_t TXomPageDrawer::TextWidth(const std::string& s) const
{
    return QFontMetrics(FFont, &const_cast<QImage&>(FMeasure)).horizontalAdvance(Q(s));
}

// Measures a header by the wider of its two lines. As a side effect it sets DyoGrammes when the
// text holds a backslash, so MeasureColumns clears that flag before its first call.
int32_t TXomPageDrawer::HeaderWidth(const std::string& s)
{
    if (s.find('\\') == std::string::npos)
        return TextWidth(s);
    DyoGrammes = true;
    const auto [a, b] = SplitXomHeader(s);
    return std::max(TextWidth(a), TextWidth(b));
}

void TXomPageDrawer::ClearPage()
{
    // The caller gives each page its painter's transform; a painter kept
    // from the last page keeps the scale it was given then.
    if (Fit != 1 && (!FFitApplied || FPainterPtr->worldTransform() != FFitted)) {
        // A scale multiplies into the transform already there, so applying it again to a painter
        // that still has it would shrink the table twice.
        FPainterPtr->scale(Fit, Fit);
        FFitted = FPainterPtr->worldTransform();
        FFitApplied = true;
    }
    FPainterPtr->save();
    FPainterPtr->setPen(Qt::NoPen);
    FPainterPtr->setBrush(Qt::white);
    // One unit more each way, because Begin rounds the table's size down when it scales.
    FPainterPtr->drawRect(0, 0, TableWidth + 1, TableHeight + 1);
    FPainterPtr->restore();
    // Without a brush the cell boxes stay hollow and do not paint over their text. Pen, brush and
    // font belong to the painter, so they are set again for each page.
    FPainterPtr->setBrush(Qt::NoBrush);
    FPainterPtr->setPen(QPen(Qt::black, 1));
    FPainterPtr->setFont(FFont);
    // The spans are heights on the page just left and mean nothing on the new one.
    FReasonRows.clear();
    ++FPages;
}

// Fills Sthl_Platos by entry: 1 to 20 for sub-columns by their code, 21 to 24 for the fixed
// columns, 25 to 29 for earth movement. A column is as wide as its header or a sample number,
// whichever is wider. FCols then lists the columns in drawing order, each pointing at its entry.
void TXomPageDrawer::MeasureColumns(const TXomRun& run)
{
    const TXomPinakas& t = run.tXom;
    DyoGrammes = false;
    Sthl_Platos.fill(0);
    const int32_t sample = TextWidth("999999.99");
    Sthl_Platos[21] = HeaderWidth(t.DefHeaders[xhSecName]);
    Sthl_Platos[22] = std::max(HeaderWidth(t.DefHeaders[xhKmStation]), TextWidth(StrKm));
    Sthl_Platos[23] = std::max(HeaderWidth(t.DefHeaders[xhDistanceBetween]), sample);
    if (FByLengths)
        Sthl_Platos[24] = std::max(HeaderWidth(t.DefHeaders[xhLDistance]), sample);
    for (const TXomSthlhItem* c : t.XomSthles)
        for (const TYposthlhItem* y : c->Yposthles)
            if (y->ypCode >= 1 && y->ypCode <= 20)
                Sthl_Platos[static_cast<size_t>(y->ypCode)] =
                    std::max(HeaderWidth(t.Yposthlh[static_cast<size_t>(y->ypCode - 1)]), sample);
    if (FEarth) {
        const auto h = EarthMovementHeaders(run);
        for (size_t k = 0; k < 5; ++k)
            Sthl_Platos[25 + k] = std::max(HeaderWidth(h[k]), sample);
    }

    // The columns in drawing order.
    FCols.clear();
    FGroups.clear();
    auto add = [&](int32_t entry, int32_t code) {
        TCol c;
        c.Entry = entry;
        c.Code = code;
        FCols.push_back(c);
    };
    add(21, 0);
    add(22, 0);
    add(23, 0);
    if (FByLengths)
        add(24, 0);
    FFixed = static_cast<int32_t>(FCols.size());
    for (const TXomSthlhItem* c : t.XomSthles) {
        const size_t from = FCols.size();
        // A code outside 1 to 20 takes entry 0, whose width stays 0, so that column is just the Dw
        // of padding wide.
        for (const TYposthlhItem* y : c->Yposthles)
            add(y->ypCode >= 1 && y->ypCode <= 20 ? y->ypCode : 0, y->ypCode);
        // A half-open range. A table column without sub-columns still gets an empty one, so that
        // index j means the same column in FGroups, XomSthles, Totals and Values.
        FGroups.emplace_back(from, FCols.size());
        if (FCols.size() > from) {
            FCols[from].FirstOfGroup = true;
            FCols.back().LastOfGroup = true;
        }
    }
    FEarthAt = FCols.size();
    if (FEarth)
        for (int32_t k = 0; k < 5; ++k)
            add(25 + k, 0);
    Width = 0;
    for (const TCol& c : FCols)
        Width += Sthl_Platos[static_cast<size_t>(c.Entry)] + Dw;
}

void TXomPageDrawer::LayColumns()
{
    // Neighbouring columns overlap by one unit so their borders fall on each other. With MargW 5,
    // Dw 10 and widths 50 and 60, the first runs from 5 to 65 and the second from 64 to 134.
    int32_t x = MargW;
    for (size_t i = 0; i < FCols.size(); ++i) {
        TCol& c = FCols[i];
        c.Left = i == 0 ? x : x - 1;
        c.Right = c.Left + Sthl_Platos[static_cast<size_t>(c.Entry)] + Dw;
        x = c.Right;
    }
}

void TXomPageDrawer::DrawText(int32_t x, int32_t y, const std::string& text)
{
    // Here y is the top of the text, while Qt draws from the baseline, hence the ascent.
    const QFontMetrics fm(FFont, &FMeasure);
    FPainterPtr->drawText(QPointF(x, y + fm.ascent()), Q(text));
}

void TXomPageDrawer::DrawRule(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { FPainterPtr->drawLine(x1, y1, x2, y2); }

void TXomPageDrawer::DrawTableCell(int32_t left, int32_t right, int32_t y, const std::string& text, bool centred,
                                   bool boxed, bool twoLines)
{
    // The box is g() + 1 high, so rows g() apart share a border. For y 100 it runs from 98 to 118
    // and a single line of text starts at 100.
    int32_t bottom = y + Dh + rnd(keno * Dh);
    const int32_t top = bottom - g() - 1;
    auto textX = [&](const std::string& s) {
        const int32_t w = TextWidth(s);
        return centred ? rnd((left + right) / 2.0 - w / 2.0) : right - rnd(Dw / 2.0) - w;
    };
    // Two lines need both the flag and a backslash in the text. The box grows down by Dh, to 98 to
    // 134, and each line is centred in its own half, starting at 99 and 117.
    if (twoLines && text.find('\\') != std::string::npos) {
        bottom += Dh;
        const auto [a, b] = SplitXomHeader(text);
        const double half = (bottom - top) / 2.0;
        DrawText(textX(a), rnd(top + half / 2 - Dh / 2.0), a);
        DrawText(textX(b), rnd(top + half + half / 2 - Dh / 2.0), b);
    } else {
        FPainterPtr->save();
        // Keeps a text that is too wide from running into the neighbouring cells.
        FPainterPtr->setClipRect(QRect(left, top, right - left, bottom - top));
        DrawText(textX(text), rnd((top + bottom) / 2.0 - Dh / 2.0), text);
        FPainterPtr->restore();
    }
    if (boxed)
        FPainterPtr->drawRect(left, top, right - left, bottom - top);
    CurW = right;
}

void TXomPageDrawer::OutputTitles(const TXomRun& run)
{
    const TXomPinakas& t = run.tXom;
    CurH = MargH;
    for (size_t i = 0; i < 5; ++i) {
        const std::string left = TXomPinakas::ShownTitleLine(t.TitloiL[i]);
        const std::string right = TXomPinakas::ShownTitleLine(t.TitloiR[i]);
        DrawText(MargW, CurH, left);
        DrawText(MargW + Width - TextWidth(right), CurH, right);
        CurH += Dh;
    }
    DrawText(rnd(MargW + Width / 2.0 - TextWidth(t.Titlos) / 2.0), CurH + Dh, t.Titlos);
    // This takes in the title's line and leaves room above the new CurH, where OutputHeader draws
    // its upper band.
    CurH += 4 * Dh;
}

// CurH is the top of the lower band of headers; the upper band is drawn g() above it, so the
// caller must leave that room.
void TXomPageDrawer::OutputHeader(const TXomRun& run)
{
    const TXomPinakas& t = run.tXom;
    const int32_t y = CurH;
    // The fixed columns.
    for (int32_t i = 0; i < FFixed; ++i) {
        const TCol& c = FCols[static_cast<size_t>(i)];
        // Fixed entries start at 21, so taking 20 off gives the header's index, 1 to 4.
        DrawTableCell(c.Left, c.Right, y, t.DefHeaders[static_cast<size_t>(c.Entry - 20)], true, true, DyoGrammes);
    }
    StartH = y + Dh;
    DrawTableCell(FCols[0].Left, FCols[static_cast<size_t>(FFixed - 1)].Right, y - g(), t.DefHeaders[xhGeneralItems], true,
                  true, false);
    // Every table column over its sub-columns.
    for (size_t j = 0; j < FGroups.size(); ++j) {
        const auto [from, to] = FGroups[j];
        if (from == to)
            continue;
        for (size_t k = from; k < to; ++k) {
            const TCol& c = FCols[k];
            const std::string title =
                c.Code >= 1 && c.Code <= 20 ? t.Yposthlh[static_cast<size_t>(c.Code - 1)] : std::string();
            // One line lower than the fixed headers, to leave room for a two-line group heading.
            // With y 100 these boxes end at 134, level with a two-line fixed header.
            DrawTableCell(c.Left, c.Right, y + Dh, title, true, true, false);
        }
        DrawTableCell(FCols[from].Left, FCols[to - 1].Right, y - g(),
                      XomColumnHeading(run.Catalogue, t.XomSthlh(static_cast<int32_t>(j))->sCode), true, true, true);
    }
    if (FEarth) {
        const auto h = EarthMovementHeaders(run);
        for (size_t k = 0; k < 5; ++k) {
            const TCol& c = FCols[FEarthAt + k];
            DrawTableCell(c.Left, c.Right, y, h[k], true, true, DyoGrammes);
        }
        DrawTableCell(FCols[FEarthAt].Left, FCols[FEarthAt + 4].Right, y - g(), t.KinGHeaders[xkMainTitle], true, true,
                      false);
    }
    if (DyoGrammes)
        CurH += Dh;
}

// Copies the running sums, so they can still be printed after the run has moved on. Totals is
// nested by table column and then by sub-column, as FGroups is.
TXomPageDrawer::TSnapshot TXomPageDrawer::Snapshot(const TXomRun& run) const
{
    TSnapshot s;
    for (const TXomSthlhItem* c : run.tXom.XomSthles) {
        s.Totals.emplace_back();
        for (const TYposthlhItem* y : c->Yposthles)
            s.Totals.back().push_back(y->ypTotal);
    }
    s.SumEpipl = run.SumEpipl;
    s.SumMetaf = run.SumMetaf;
    s.VApArxis = run.VApArxis;
    return s;
}

// Draws one totals row under CurH and, with it, the page's vertical rules from StartH down, since
// only now is their length known. It leaves CurH at the row's lower rule.
void TXomPageDrawer::OutputTotals(const TXomRun& run, int32_t kind, double distance, const TSnapshot& s)
{
    const TXomPinakas& t = run.tXom;
    TotalsRows.push_back({FPages, kind});
    int32_t y = CurH + Dh + rnd(keno * Dh) - 1;
    // By lengths, the distance after the last section hangs 0.6 of a line below its row, so the
    // totals row moves down to clear it.
    if (FByLengths && kind != kBrought)
        y += rnd(0.6 * Dh);
    const int32_t gg = g();
    const int32_t left = FCols.front().Left, right = FCols.back().Right;

    // Which column right edges stand under a total.
    std::vector<bool> total(FCols.size(), false);
    for (size_t j = 0; j < FGroups.size(); ++j)
        for (size_t k = FGroups[j].first; k < FGroups[j].second; ++k)
            total[k] = XomCodeTotalled(FCols[k].Code);
    if (FEarth) {
        // Earth columns three and four get no rule through the totals row, because the third earth
        // total spans columns three to five.
        total[FEarthAt] = total[FEarthAt + 1] = true;
        total[FEarthAt + 4] = true;
    }

    // Vertical rules.
    DrawRule(left, StartH, left, y + gg);
    for (size_t i = 0; i < FCols.size(); ++i) {
        const TCol& c = FCols[i];
        bool isLong = total[i] || c.LastOfGroup || i + 1 == FCols.size();
        if (i + 1 < FCols.size() && FCols[i + 1].FirstOfGroup)
            isLong = true;
        if (static_cast<int32_t>(i) == FFixed - 1)
            isLong = true;
        const int32_t bottom = isLong ? y + gg : y;
        // Inside a reason's span the rule stops above it and goes on below.
        int32_t from = StartH;
        // A span from 150 to 170 in a rule from 100 to 300 leaves two pieces, 100 to 150 and 170
        // to 300. The spans are stored from top to bottom, which this walk relies on.
        if (i >= FFirstValue && i + 1 < FCols.size())
            for (const auto& [top, end] : FReasonRows)
                if (end > from && end <= bottom) {
                    if (top > from)
                        DrawRule(c.Right, from, c.Right, top);
                    from = end;
                }
        DrawRule(c.Right, from, c.Right, bottom);
    }

    // The distance to the next section.
    if (FByLengths && kind != kBrought) {
        const TCol& d = FCols[2];
        DrawTableCell(d.Left, d.Right, y - gg + 2, XomFixed(distance, 2), false, false, false);
    }
    const int32_t label = kind == kFinal ? xhTotal : kind == kBrought ? xhFromPrevPage : xhToNextPage;
    DrawTableCell(left, FCols[static_cast<size_t>(FFixed - 1)].Right, y + 2, t.DefHeaders[static_cast<size_t>(label)],
                  true, false, false);
    int32_t from = FCols[static_cast<size_t>(FFixed - 1)].Right;
    for (size_t j = 0; j < FGroups.size() && j < s.Totals.size(); ++j)
        for (size_t k = FGroups[j].first; k < FGroups[j].second; ++k) {
            const size_t at = k - FGroups[j].first;
            if (!total[k] || at >= s.Totals[j].size())
                continue;
            // A total reaches back to the right edge of the one before it, so it also uses the
            // space of untotalled columns in between.
            DrawTableCell(from, FCols[k].Right, y + 2, XomFixed(s.Totals[j][at], 2), false, false, false);
            from = FCols[k].Right;
        }
    if (FEarth) {
        DrawTableCell(FCols[FEarthAt].Left, FCols[FEarthAt].Right, y + 2, XomFixed(s.SumEpipl, 2), false, false, false);
        DrawTableCell(FCols[FEarthAt + 1].Left, FCols[FEarthAt + 1].Right, y + 2, XomFixed(s.SumMetaf, 2), false, false,
                      false);
        DrawTableCell(FCols[FEarthAt + 1].Right, FCols[FEarthAt + 4].Right, y + 2, XomFixed(s.VApArxis, 2), false, false,
                      false);
    }
    DrawRule(left, y, right, y);
    DrawRule(left, y + gg, right, y + gg);
    CurH = y + gg;
}

void TXomPageDrawer::StartNextPage(const TXomRun& run, const TSnapshot& s)
{
    if (FNewPage)
        if (QPainter* next = FNewPage())
            FPainterPtr = next;
    ClearPage();
    // No titles here, but the header's upper band still needs its g() above CurH.
    CurH = g() + MargH + Dh;
    OutputHeader(run);
    OutputTotals(run, kBrought, 0, s);
    // The rules drawn with the next totals row start below this one, not at the header.
    StartH = CurH;
    // Chosen so that the first raised cell starts on the rule: from 300 this gives 293, Row adds
    // 19 for 312 and lifts by 10 to 302, and a cell there has its top at 300.
    CurH += rnd((0.6 - keno) * Dh) - Dh + 1;
}

void TXomPageDrawer::Begin(const TXomRun& run)
{
    FByLengths = run.tXom.MeEfMhkh;
    FEarth = run.Gaies;
    FPages = 0;
    TotalsRows.clear();
    const QFontMetrics fm(FFont, &FMeasure);
    Dh = fm.height();
    Dw = fm.horizontalAdvance(QStringLiteral("W"));
    MeasureColumns(run);
    // A table wider than the page, with a letter's margin on either side,
    // is drawn smaller until it fits.
    const int32_t room = FPageWidth - 2 * Dw;
    // With a page of 878, Dw 15 and a table of 1060, room is 848 and Fit 0.8. TableWidth becomes
    // 1097, and the margin of 18.5 rounds to 18.
    Fit = Width > room && Width > 0 && room > 0 ? static_cast<double>(room) / Width : 1.0;
    TableWidth = Fit == 1 ? FPageWidth : static_cast<int32_t>(std::floor(FPageWidth / Fit));
    TableHeight = Fit == 1 ? FPageHeight : static_cast<int32_t>(std::floor(FPageHeight / Fit));
    FFitApplied = false;
    // Needs Fit and the table's size from above, and must come before anything is drawn, as it
    // paints the page white.
    ClearPage();
    MargW = rnd((TableWidth - Width) / 2.0);
    LayColumns();
    OutputTitles(run);
    OutputHeader(run);
    CurH += rnd(0.6 * Dh);
    FBefore = Snapshot(run);
}

void TXomPageDrawer::Row(const TXomRun& run, const TXomRow& row)
{
    const int32_t gg = g();
    // Four steps, 76 units, hold this row and a totals row after it: 19 for the row, up to 27 to
    // the totals' upper rule and 19 more to its lower one.
    if (CurH + 4 * gg > TableHeight - MargH) {
        // Both totals rows print FBefore, the sums as they stood after the previous row, so the
        // two pages agree and this row's share is not carried early.
        OutputTotals(run, kCarried, row.PrevDPlus, FBefore);
        StartNextPage(run, FBefore);
    }
    CurH += gg;
    CurW = MargW;
    const int32_t up = rnd(0.6 * Dh);
    size_t c = 0;
    // Cells are taken in FCols order, so the calls below must follow the order of the add calls in
    // MeasureColumns.
    auto cell = [&](const std::string& text, bool centred) {
        const TCol& col = FCols[c++];
        DrawTableCell(col.Left, col.Right, CurH, text, centred, true, false);
    };
    cell(XomRowName(row), true);
    cell(XomFixed(row.Chainage, 3), false);
    // The distance to the previous section is lifted to sit between the two rows. By lengths CurH
    // drops back for the remaining cells; otherwise they stay lifted and CurH returns at the end.
    CurH -= up;
    cell(XomFixed(row.DMinus, 2), false);
    if (FByLengths) {
        CurH += up;
        cell(row.Missing.empty() ? XomFixed(row.L, 2) : std::string(), false);
    }
    const size_t firstValue = c;
    FFirstValue = firstValue;
    if (!row.Missing.empty() && firstValue < FCols.size()) {
        // A section without earthworks: its reason across the value columns.
        DrawTableCell(FCols[firstValue].Left, FCols.back().Right, CurH, row.Missing, true, true, false);
        const int32_t bottom = CurH + Dh + rnd(keno * Dh);
        // The same top and bottom that DrawTableCell works out for this box; the two must change
        // together.
        FReasonRows.emplace_back(bottom - gg - 1, bottom);
    } else {
        for (size_t j = 0; j < FGroups.size(); ++j) {
            c = FGroups[j].first;
            for (size_t k = 0; k < FGroups[j].second - FGroups[j].first; ++k)
                cell(j < row.Values.size() && k < row.Values[j].size() ? XomFixed(row.Values[j][k], 2) : std::string(),
                     false);
        }
        if (FEarth) {
            c = FEarthAt;
            for (size_t k = 0; k < 5; ++k)
                cell(row.HasEarth ? XomFixed(row.Earth[k], 2) : std::string(), false);
        }
    }
    if (!FByLengths)
        CurH += up;
    FBefore = Snapshot(run);
}

// Prints the sums handed in, not a snapshot of the run, then any notes that are not empty, one and
// a half lines apart.
void TXomPageDrawer::Totals(const TXomRun& run, const TXomTotals& totals)
{
    TSnapshot s;
    s.Totals = totals.Totals;
    s.SumEpipl = totals.SumEpipl;
    s.SumMetaf = totals.SumMetaf;
    s.VApArxis = totals.VApArxis;
    OutputTotals(run, kFinal, totals.LastDPlus, s);
    // The totals count sections not computed: said below them.
    // And how its earth movement is reckoned.
    for (const std::string& note : {XomNotComputedNote(totals.NotComputed), XomEarthMovementNote(run)})
        if (!note.empty()) {
            DrawText(FCols.front().Left, CurH + rnd(0.5 * Dh), note);
            CurH += rnd(1.5 * Dh);
        }
}

}  // namespace vialtro
