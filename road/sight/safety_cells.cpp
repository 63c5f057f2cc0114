/*
 * Lays out a road's safety table, and the vertical curves of a grade line, as grids of text cells
 * that carry their own colour, hint, span and border. The grid is sized first and then filled by
 * position. Its row numbers are those of the safety table, so curve row 2i+1 and tangent row 2i+2
 * are read from the same rows there, with the headings in row 0. Column values go through
 * TableCell, which formats them and asks SafetyCellLook for their look. The road and the table are
 * only read.
 */
#include "road/sight/safety_cells.h"

#include "core/real_point.h"
#include "core/translate.h"
#include "profile/model/poly_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/safety_table.h"

#include <cstdio>

namespace vialtro::sight {

namespace {

// The second vertex of a two-vertex curve: its curve group is the previous
// vertex's.
constexpr int32_t AuxiliaryVertex = 21;

std::string Fixed(double v, int decimals)
{
    // A very large value is cut to 63 characters rather than written past the buffer.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Speeds and their differences are shown in whole km/h, the friction columns to three decimals
// because they are small fractions such as 0.087.
int ColumnDecimals(int column)
{
    if (column >= 11 && column <= 14)
        return 0;
    if (column >= 15 && column <= 17)
        return 3;
    return 2;
}

// Column c, row r of the table shown in cell, coloured by its criterion.
void TableCell(TSafetyCell& cell, const TSafetyTable& t, int c, int r, int roadType)
{
    // A table with fewer rows than the road asks for leaves the cell blank instead of being read
    // past its end.
    if (c >= SafetyColumnCount || r < 0 || r >= static_cast<int>(t.Table[static_cast<size_t>(c)].size()))
        return;
    const double v = t.Table[static_cast<size_t>(c)][static_cast<size_t>(r)];
    // A missing value stays an empty cell, so the -98765 marker never reaches the reader.
    if (v == Undefined)
        return;
    cell.Text = Fixed(v, ColumnDecimals(c));
    // The kind of tangent matters to column 3 alone and is worked out from the table's row r; the
    // other columns pass 0.
    const TSafetyCellLook look = SafetyCellLook(c, v, roadType, c == 3 ? t.CheckExarthsh(r) : 0);
    if (look.Coloured) {
        cell.Coloured = true;
        cell.Color = look.Color;
        cell.Hint = TranslateText(look.Hint);
    }
}

}  // namespace

TSafetyCells SafetyTableCells(const TRoad& Road, const TSafetyTable* Table)
{
    TSafetyCells out;
    const int n = Road.PICount();
    if (n < 3) {
        out.Message = TranslateText("Ο αριθμός κορυφών δεν επαρκεί. Η V85 έχει ληφθεί ίση με την ταχύτητα μελέτης");
        return out;
    }
    const bool calculated = Table && Table->Calculated();
    // With n = 4 there are 13 rows: 0 the headings, 1 to 7 the curves and tangents in turn, 8 to
    // 10 the legend, 11 empty and 12 the mean V85.
    out.Rows.assign(static_cast<size_t>(calculated ? 2 * n + 5 : 4), std::vector<TSafetyCell>(SafetyGridColumns));
    const std::string heads[SafetyGridColumns] = {TranslateText("α/α"),
                                                  TranslateText("Χ.Θ."),
                                                  "R",
                                                  "TL",
                                                  "L1",
                                                  "Lc",
                                                  "L2",
                                                  TranslateText("ΣL#Safety#"),
                                                  "Ke",
                                                  "i%",
                                                  "qmax%",
                                                  "V85",
                                                  "Ve",
                                                  "V85-Ve",
                                                  "V85i-V85i+1",
                                                  "fR",
                                                  "fRA",
                                                  TranslateText("ΔfR"),
                                                  TranslateText("Γωνία αλλαγής διεύθυνσης")};
    for (int c = 0; c < SafetyGridColumns; ++c) {
        out.Rows[0][static_cast<size_t>(c)].Text = heads[c];
        out.Rows[0][static_cast<size_t>(c)].Bold = true;
    }
    if (!calculated)
        return out;
    const double s0 = Road.StartKilometer();
    const int roadType = Road.Options.RoadType;
    auto at = [&](int r, int c) -> TSafetyCell& { return out.Rows[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    for (int i = 0; i < n; ++i) {
        const TRoadPI& pi = *Road.PIList[static_cast<size_t>(i)];
        const int curve = 2 * i + 1;
        at(curve, 0).Text = pi.TopLabel;
        at(curve, 0).Bold = true;
        // The chainage of an auxiliary vertex is the end of the curve group it shares, which the
        // vertex before it holds.
        const TRoadPI& group = (pi.KorType == AuxiliaryVertex && i > 0) ? *Road.PIList[static_cast<size_t>(i - 1)] : pi;
        at(curve, 1).Text = Fixed(s0 + group.CurveEnd(), 2);
        for (int c : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
            TableCell(at(curve, c), *Table, c, curve, roadType);
        if (i == n - 1)
            continue;
        const TRoadPI& next = *Road.PIList[static_cast<size_t>(i + 1)];
        const int tangent = 2 * i + 2;
        at(tangent, 0).Text = pi.TopLabel + "-" + next.TopLabel;
        at(tangent, 0).Bold = true;
        // The row gives the chainage where the tangent ends. Before an auxiliary vertex there is
        // no tangent, so the end of the current group stands for both of its ends.
        at(tangent, 1).Text = Fixed(s0 + (next.KorType == AuxiliaryVertex ? pi.CurveEnd() : next.CurveStart()), 2);
        for (int c : {3, 8, 9, 11, 12, 13, 14, 15, 16, 17})
            TableCell(at(tangent, c), *Table, c, tangent, roadType);
    }
    const char* legend[] = {"Καλή ποιότητα σχεδιασμού", "Μέτρια ποιότητα σχεδιασμού",
                            "Μη αποδεκτή ποιότητα σχεδιασμού"};
    const uint32_t colours[] = {CriterionGood, CriterionFair, CriterionBad};
    for (int k = 0; k < 3; ++k) {
        // The rows of the vertices end at 2n-1, so the legend starts at row 2n without overwriting
        // any of them.
        TSafetyCell& cell = at(2 * n + k, 1);
        cell.Text = TranslateText(legend[k]);
        cell.Coloured = true;
        cell.Color = colours[k];
        cell.MergeTo = 4;
        // The legend text spans columns 1 to 4; the cells to its right lose their left borders so
        // that the rest of the row looks empty.
        for (int c = 5; c < SafetyGridColumns; ++c)
            at(2 * n + k, c).LeftBorder = false;
    }
    // Zero means that no curve gave an average, and the last row then stays blank.
    if (Table->V85Average != 0) {
        const int last = 2 * n + 4;
        at(last, 1).Text = TranslateText("Μέση V85") + TranslateText(":");
        at(last, 1).MergeTo = 2;
        at(last, 3).Text = Fixed(Table->V85Average, 0);
    }
    return out;
}

TSafetyCells VerticalCurveCells(const TPolyLine& Line)
{
    TSafetyCells out;
    const int n = static_cast<int>(Line.PIList.Count());
    out.Rows.assign(static_cast<size_t>(n + 1), std::vector<TSafetyCell>(4));
    const std::string heads[] = {TranslateText("Α/Α"), TranslateText("Ακτίνα R (m)"), "min Hk (m)", "min Hw (m)"};
    for (int c = 0; c < 4; ++c) {
        out.Rows[0][static_cast<size_t>(c)].Text = heads[c];
        out.Rows[0][static_cast<size_t>(c)].Bold = true;
    }
    for (int k = 0; k < n; ++k) {
        auto& row = out.Rows[static_cast<size_t>(k + 1)];
        row[0].Text = std::to_string(k);
        row[0].Bold = true;
        row[1].Text = Fixed(Line.PIList[k]->_ArcRadius, 3);
        // The end vertices have no vertical curve to judge, so they show their number and radius
        // only.
        if (k == 0 || k == n - 1)
            continue;
        if (Line.IsCrest(k))
            row[2].Text = Fixed(Line.CalculateMinHk(k), 3);
        else
            row[3].Text = Fixed(Line.CalculateMinHw(k), 3);
    }
    return out;
}

}  // namespace vialtro::sight
