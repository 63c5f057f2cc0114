// The painting of one sheet cell: fill, grid lines, text, borders with their
// pixel patterns and corner joins, the selection frame and the copy frame;
// and the measuring of cell texts.
#include "ui/kesgrid/work_grid.h"

#include "core/shared_tools.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <charconv>

namespace vialtro::kesgrid {

namespace {

// The pixel offsets of a border style across its edge: 0 and above belong
// to the cell left of (above) the edge, negative ones to the other cell.
struct TBorderPattern {
    int Count;
    int Offsets[4];
    int Width;
    int CornerInset;
};
constexpr TBorderPattern Patterns[8] = {
    {0, {}, 0, 0},           {1, {0}, 1, 0},         {2, {-1, 0}, 2, 0},        {4, {-2, -1, 0, 1}, 3, 0},
    {2, {-2, 1}, 4, 2},      {4, {-3, -2, 1, 2}, 6, 2}, {1, {0}, 1, 0},          {1, {0}, 1, 0},
};

enum TLinePattern { lpSolid, lpDotted, lpDashed };

// The share of an edge's value v for side -1 (the cell right of or below the
// edge), +1 (the cell left of or above it) or 0 (both).
int SplitShare(int v, int side)
{
    return side < 0 ? v / 2 : side > 0 ? v / 2 + v % 2 : v;
}

int BorderWidth(uint32_t style, int side) { return SplitShare(Patterns[style & 7u].Width, side); }
int BorderCornerInset(uint32_t style, int side) { return SplitShare(Patterns[style & 7u].CornerInset, side); }

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// An axis-parallel line from (x1, y1) toward (x2, y2), the end point left out.
void PixelLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour, TLinePattern pattern)
{
    const int dx = Sign(x2 - x1), dy = Sign(y2 - y1);
    const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    if (n == 0)
        return;
    if (pattern == lpSolid) {
        const int xa = std::min(x1, x1 + dx * (n - 1)), ya = std::min(y1, y1 + dy * (n - 1));
        p.fillRect(QRect(xa, ya, dx ? n : 1, dy ? n : 1), colour);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const bool on = pattern == lpDotted ? i % 2 == 0 : i % 6 < 4;
        if (on)
            p.fillRect(QRect(x1 + dx * i, y1 + dy * i, 1, 1), colour);
    }
}

// One border style along a segment, for the negative side, the positive
// side or both.
void BorderLine(QPainter& p, uint32_t style, int x1, int y1, int x2, int y2, bool negative, bool positive)
{
    const TBorderPattern& pattern = Patterns[style & 7u];
    const TLinePattern line = style == BorderDotted ? lpDotted : style == BorderDashed ? lpDashed : lpSolid;
    const int sx = -Sign(y2 - y1), sy = Sign(x2 - x1);
    for (int i = 0; i < pattern.Count; ++i) {
        int k = pattern.Offsets[i];
        if (k < 0 ? !negative : !positive)
            continue;
        if (k < 0)
            ++k;
        PixelLine(p, x1 + k * sx, y1 + k * sy, x2 + k * sx, y2 + k * sy, Qt::black, line);
    }
}

QColor ColourOf(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

// The shortest text that reads back as the number.
std::string NumberText(double v)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string ValueText(const TCellValue& v)
{
    if (v.IsArray())
        return "[...]";
    if (v.IsNumber())
        return NumberText(v.Number());
    if (v.IsString())
        return v.String();
    return {};
}

bool IsBreak(QChar ch, const QString& extra)
{
    return ch == QLatin1Char(',') || ch == QLatin1Char(' ') || (!extra.isEmpty() && ch == extra[0]);
}

// The lines of a wrapped text in a width, as (first, last) character
// positions: a line ends at its last break character (a comma, a space or
// the extra one) once the widths reach the width, or holds one character
// when it has none; the first character of a line is not measured.
std::vector<std::pair<int, int>> WrapLines(const QString& text, int width, const QString& extra,
                                           const QFontMetrics& fm)
{
    std::vector<std::pair<int, int>> lines;
    const int n = static_cast<int>(text.size());
    int s = 0, k = 0, sum = 0;
    for (int i = 0; i < n;) {
        if (IsBreak(text[i], extra) || i == n - 1)
            k = i;
        sum += fm.horizontalAdvance(text[i]);
        if (sum >= width || i == n - 1) {
            lines.emplace_back(s, k);
            s = k + 1;
            k = s;
            sum = 0;
            i = s + 1;
            continue;
        }
        ++i;
    }
    // A last character that began a line of its own.
    if (s < n && (lines.empty() || lines.back().second < n - 1))
        lines.emplace_back(s, n - 1);
    return lines;
}

}  // namespace

TWorkGrid::TFontKey TWorkGrid::FontKeyOf(const TCellData& cell)
{
    // Bits 16 to 20 of the format word: bold, italics, underline, wrap and
    // strike-out; wrapping does not change the font.
    return {cell.Font(), cell.TextSize(), (cell.FormatWord() >> 16) & 0x17u};
}

QFont TWorkGrid::MakeFont(const TFontKey& key)
{
    QFont font(QString::fromStdString(key.Name));
    font.setPointSize(key.Size);
    font.setBold(key.Styles & 1u);
    font.setItalic(key.Styles & 2u);
    font.setUnderline(key.Styles & 4u);
    font.setStrikeOut(key.Styles & 0x10u);
    return font;
}

void TWorkGrid::SetCanvasFont(QPainter& p, const TFontKey& key)
{
    if (FCanvasFontSet && key == FCanvasFont)
        return;
    FCanvasFont = key;
    FCanvasFontSet = true;
    p.setFont(MakeFont(key));
    FCanvasMetrics.emplace(p.fontMetrics());
}

void TWorkGrid::paintEvent(QPaintEvent* e)
{
    // A new painter starts with the widget's font.
    FCanvasFontSet = false;
    TGenGrid::paintEvent(e);
}

void TWorkGrid::DrawCell(QPainter& p, int32_t ACol, int32_t ARow, const QRect& rect)
{
    int L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const bool header = ACol < 0 || ARow < 0;

    // 1. The range the cell belongs to and the box its text is placed in.
    int32_t sc = ACol, sr = ARow, w = 1, h = 1;
    QRect O = rect;
    bool firstCol = true, firstRow = true, lastCol = true, lastRow = true;
    uint32_t bL = 0, bR = 0, bT = 0, bB = 0;
    if (!header) {
        TCellData* cell = FCells->GetCellData(ACol, ARow);
        bL = cell->LeftBorder();
        bR = cell->RightBorder();
        bT = cell->TopBorder();
        bB = cell->BottomBorder();
        if (cell->IsMultiCell()) {
            sc = cell->MultiStartCol();
            sr = cell->MultiStartRow();
            const TCellData* start = FCells->StoredCell(sc, sr);
            // Spans are kept inside the sheet, whatever the cells say.
            sc = std::clamp(sc, 0, ACol);
            sr = std::clamp(sr, 0, ARow);
            w = start ? std::clamp(start->MultiCols(), 1, ColCount() - sc) : 1;
            h = start ? std::clamp(start->MultiRows(), 1, RowCount() - sr) : 1;
            w = std::max(w, ACol - sc + 1);
            h = std::max(h, ARow - sr + 1);
            O = RangeRect({sc, sr, sc + w - 1, sr + h - 1});
            firstCol = sc == ACol;
            firstRow = sr == ARow;
            lastCol = sc + w == ACol + 1;
            lastRow = sr + h == ARow + 1;
        }
    }
    // The start cell's look, read before any other cell is looked up (which
    // would lend the default cell elsewhere).
    TCellData* start = header ? nullptr : FCells->GetCellData(sc, sr);
    QString text;
    TFontKey font;
    uint32_t fillBgr = 0, textBgr = 0, horAlign = 0, verAlign = 0;
    int angle = 0;
    bool wrap = false;
    uint32_t sL = 0, sR = 0, sT = 0, sB = 0;
    if (start) {
        fillBgr = start->FillColor();
        textBgr = start->TextColor();
        horAlign = start->TextHorAlign();
        verAlign = start->TextVerAlign();
        angle = start->TextDirection();
        wrap = start->TextWrap();
        font = FontKeyOf(*start);
        const std::string& raw = start->Text();
        text = QString::fromStdString(!raw.empty() && raw[0] == '=' ? ValueText(start->Value()) : raw);
        // The range's outer borders, which its start cell reports.
        if (sc == ACol && sr == ARow) {
            sL = bL;
            sR = bR;
            sT = bT;
            sB = bB;
        } else {
            start = FCells->GetCellData(sc, sr);
            sL = start->LeftBorder();
            sR = start->RightBorder();
            sT = start->TopBorder();
            sB = start->BottomBorder();
        }
    }

    // 2. Fill and highlight.
    QColor fill = header ? palette().color(QPalette::Button) : ColourOf(fillBgr);
    if (!header) {
        const bool currentInside = FCol >= sc && FCol <= sc + w - 1 && FRow >= sr && FRow <= sr + h - 1;
        const bool rangeSelected = sc >= FSelection.Left && sc + w - 1 <= FSelection.Right &&
                                   sr >= FSelection.Top && sr + h - 1 <= FSelection.Bottom;
        if (currentInside ? !hasFocus() : rangeSelected)
            fill = ColourOf(fillBgr ^ 0x2A2A2Au);
    }

    // 3. Grid lines.
    const QColor silver(192, 192, 192);
    auto gridColour = [&](uint32_t border) {
        if (!header && border != 0)
            return fill;
        return ShowGridLines ? silver : fill;
    };
    if (lastRow)
        PixelLine(p, L, B, R + 1, B, gridColour(bB), lpSolid);
    if (lastCol)
        PixelLine(p, R, B, R, T - 1, gridColour(bR), lpSolid);
    const int fullR = R, fullB = B;
    if (lastCol)
        --R;
    if (lastRow)
        --B;

    // 4.-6. The text and its font.
    QColor textColour = Qt::black;
    if (header) {
        std::string caption;
        if (OnDrawDefaultCellEvent)
            OnDrawDefaultCellEvent(*this, ACol, ARow, caption);
        else if (ACol == -1 && ARow >= 0)
            caption = std::to_string(static_cast<int64_t>(ARow) + 1);
        else if (ARow == -1 && ACol >= 0)
            caption = ColumnLetters(ACol);
        text = QString::fromStdString(caption);
        font = {DefaultFontName, DefaultTextSize, 0};
        angle = 0;
    } else {
        textColour = ColourOf(textBgr);
    }
    SetCanvasFont(p, font);
    p.setPen(textColour);
    const QFontMetrics& fm = *FCanvasMetrics;
    const int textWidth = fm.horizontalAdvance(text);
    const int textHeight = fm.height();
    int x = 0, y = 0;
    if (header) {
        x = (O.left() + O.right() - textWidth) / 2;
        y = (O.top() + O.bottom() - textHeight) / 2;
    } else {
        // 7. Insets from the range's outer borders.
        const int iL = BorderWidth(sL, -1), iR = BorderWidth(sR, +1);
        const int iT = BorderWidth(sT, -1), iB = BorderWidth(sB, +1);
        // 8. Horizontal position.
        if (horAlign == HorGeneral) {
            double number = 0;
            horAlign = !text.isEmpty() && TryTextToReal(text.toStdString(), number) ? HorRight : HorLeft;
        }
        const bool vertical = angle == 90;
        const int tw = vertical ? textHeight : textWidth;
        switch (horAlign) {
        case HorCentre: x = (O.left() + O.right() + iL - iR - tw) / 2; break;
        case HorRight: x = O.right() - iR - tw; break;
        default: x = O.left() + iL; break;
        }
        // 9. Vertical position.
        if (verAlign == VerDefault)
            verAlign = VerCentre;
        switch (verAlign) {
        case VerTop: y = vertical ? O.top() + iT + textWidth : O.top() + iT; break;
        case VerBottom: y = vertical ? O.bottom() - iB - textWidth : O.bottom() - iB - textHeight; break;
        default:
            y = vertical ? (O.top() + O.bottom() + iT - iB + textWidth) / 2
                         : (O.top() + O.bottom() + iT - iB - textHeight) / 2;
            break;
        }
        // The 90-degree text runs upward from its reference point.
        if (vertical && verAlign == VerBottom)
            y += textWidth;
    }

    // 10.-12. Fill and text, clipped to the cell.
    const QRect cellBox(QPoint(L, T), QPoint(R, B));
    p.fillRect(cellBox, fill);
    if (!text.isEmpty()) {
        const bool rotated = angle != 0;
        const QRect textBox(x, y, textWidth, textHeight);
        const bool clip = rotated || wrap || !cellBox.contains(textBox);
        if (clip) {
            p.save();
            p.setClipRect(cellBox);
        }
        if (rotated) {
            p.translate(x, y);
            p.rotate(-angle);
            p.drawText(0, fm.ascent(), text);
        } else if (wrap && !header) {
            const int width = R + 1 - L;
            int lineY = y;
            for (const auto& [first, last] : WrapLines(text, width, QString::fromStdString(ExtraDeli), fm)) {
                p.save();
                p.setClipRect(QRect(QPoint(L, lineY), QPoint(R, lineY + textHeight - 2)).intersected(cellBox));
                p.drawText(x, lineY + fm.ascent(), text.mid(first, last - first + 1));
                p.restore();
                lineY += textHeight + 1;
            }
        } else {
            p.drawText(x, y + fm.ascent(), text);
        }
        if (clip)
            p.restore();
    }
    R = fullR;
    B = fullB;
    if (header)
        return;

    // 13. Borders.
    const int iL = BorderWidth(sL, -1), iR = BorderWidth(sR, +1);
    const int iT = BorderWidth(sT, -1), iB = BorderWidth(sB, +1);
    const int cL = firstCol ? BorderCornerInset(bL, -1) : 0;
    const int cR = lastCol ? BorderCornerInset(bR, +1) : 0;
    const int cT = firstRow ? BorderCornerInset(bT, -1) : 0;
    const int cB = lastRow ? BorderCornerInset(bB, +1) : 0;
    if (firstCol)
        BorderLine(p, bL, L, T + cT, L, B - cB + 1, true, false);
    if (lastCol)
        BorderLine(p, bR, R, T + cT, R, B - cB + 1, false, true);
    if (firstRow)
        BorderLine(p, bT, R - cR, T, L + cL - 1, T, true, false);
    if (lastRow)
        BorderLine(p, bB, R - cR, B, L + cL - 1, B, false, true);

    // 14. Corner joins with the diagonal neighbours.
    auto borders = [this](int32_t c, int32_t r, uint32_t (&b)[4]) {
        if (!IsValidCell(c, r))
            return false;
        TCellData* n = FCells->GetCellData(c, r);
        b[SideLeft] = n->LeftBorder();
        b[SideTop] = n->TopBorder();
        b[SideRight] = n->RightBorder();
        b[SideBottom] = n->BottomBorder();
        return true;
    };
    uint32_t nb[4] = {};
    if ((firstRow || firstCol) && borders(ACol - 1, ARow - 1, nb) && iL < BorderWidth(nb[SideRight], -1) &&
        iT < BorderWidth(nb[SideBottom], -1)) {
        BorderLine(p, nb[SideRight], L, T, L, T + BorderWidth(nb[SideBottom], +1) - 1, true, false);
        BorderLine(p, nb[SideBottom], L + BorderWidth(nb[SideRight], +1) - 1, T, L - 1, T, true, false);
    }
    if ((lastRow || firstCol) && borders(ACol - 1, ARow + 1, nb) && iL < BorderWidth(nb[SideRight], -1) &&
        iB < BorderWidth(nb[SideTop], +1)) {
        BorderLine(p, nb[SideRight], L, B - BorderWidth(nb[SideTop], -1) + 1, L, B + 1, true, false);
        BorderLine(p, nb[SideTop], L + BorderWidth(nb[SideRight], +1) - 1, B, L - 1, B, false, true);
    }
    if ((lastRow || lastCol) && borders(ACol + 1, ARow + 1, nb) && iR < BorderWidth(nb[SideLeft], +1) &&
        iB < BorderWidth(nb[SideTop], +1)) {
        BorderLine(p, nb[SideLeft], R, B - BorderWidth(nb[SideTop], -1) + 1, R, B + 1, false, true);
        BorderLine(p, nb[SideTop], R, B, R - BorderWidth(nb[SideLeft], -1), B, false, true);
    }
    if ((lastCol || firstRow) && borders(ACol + 1, ARow - 1, nb) && iR < BorderWidth(nb[SideLeft], +1) &&
        iT < BorderWidth(nb[SideBottom], -1)) {
        BorderLine(p, nb[SideLeft], R, T, R, T + BorderWidth(nb[SideBottom], +1), false, true);
        BorderLine(p, nb[SideBottom], R, T, R - BorderWidth(nb[SideLeft], -1), T, true, false);
    }

    // 15.-16. The selection frame and the copy frame.
    auto frame = [&](const TCellRect& s, bool twoPixels, TLinePattern pattern) {
        const bool inRows = ARow >= s.Top && ARow <= s.Bottom;
        const bool inCols = ACol >= s.Left && ACol <= s.Right;
        if (firstCol && sc == s.Left && inRows) {
            PixelLine(p, L, T, L, B + 1, Qt::black, pattern);
            if (twoPixels)
                PixelLine(p, L + 1, T, L + 1, B + 1, Qt::black, pattern);
        }
        if (lastCol && sc + w == s.Right + 1 && inRows) {
            PixelLine(p, R, T, R, B + 1, Qt::black, pattern);
            if (twoPixels)
                PixelLine(p, R - 1, T, R - 1, B + 1, Qt::black, pattern);
        }
        if (firstRow && sr == s.Top && inCols) {
            PixelLine(p, L, T, R + 1, T, Qt::black, pattern);
            if (twoPixels)
                PixelLine(p, L, T + 1, R + 1, T + 1, Qt::black, pattern);
        }
        if (lastRow && sr + h == s.Bottom + 1 && inCols) {
            PixelLine(p, L, B, R + 1, B, Qt::black, pattern);
            if (twoPixels)
                PixelLine(p, L, B - 1, R + 1, B - 1, Qt::black, pattern);
        }
    };
    frame(FSelection, true, lpSolid);
    if (FSelection2Type != -1)
        frame(FSelection2, false, lpDotted);
}

QSize TWorkGrid::CalcCellSize(int32_t c, int32_t r, const std::string& text)
{
    TCellData* cell = FCells->GetCellData(c, r);
    const QFontMetrics fm(CellFont(*cell), this);
    const QString s = QString::fromStdString(text.empty() ? cell->Text() : text);
    return QSize(fm.horizontalAdvance(s), fm.height());
}

int TWorkGrid::CalcCellWidth(int32_t c, int32_t r)
{
    const QSize size = CalcCellSize(c, r);
    return FCells->GetCellData(c, r)->TextDirection() == 90 ? size.height() : size.width();
}

int TWorkGrid::CalcColWidth(int32_t c)
{
    int widest = 0;
    for (int32_t r = 1; r < RowCount(); ++r)
        widest = std::max(widest, CalcCellWidth(c, r));
    return widest;
}

int TWorkGrid::CalcWrapedCellAutoHeight(int32_t c, int32_t r)
{
    TCellData* cell = FCells->GetCellData(c, r);
    const QFontMetrics fm(CellFont(*cell), this);
    const QString text = QString::fromStdString(cell->Text());
    const auto lines = WrapLines(text, ColWidth(c) - 5, QString::fromStdString(ExtraDeli), fm);
    return static_cast<int>(lines.size()) * (fm.height() + 1) + 5;
}

std::string CellShownText(TCellData& cell)
{
    const std::string& raw = cell.Text();
    return !raw.empty() && raw[0] == '=' ? ValueText(cell.Value()) : raw;
}

}  // namespace vialtro::kesgrid
