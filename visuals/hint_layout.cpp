/*
 * Builds the rows, cells and sidebar of a hint box and works out their pixel sizes and rectangles,
 * without drawing anything. New elements copy their style and separator setting from the row or
 * layout above them and number themselves by their place. SetText gives an element its first size,
 * the row's Finalize evens out the cell heights, and the layout's Finalize then settles group
 * widths, cell places, box size, sidebar and rectangles, in that order. Custom-drawn cells are
 * joined last, because the joining compares finished rectangles.
 */
#include "visuals/hint_layout.h"

#include "visuals/hint_markup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace vialtro {

namespace {
constexpr int32_t GroupCount = 257;  // ids 0..256; 0 is no group

// Sizes and places add up in 64 bits and are kept within 32: widths come
// from the markup and may be anything up to 2^31 - 1.
int32_t Clamp32(int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }
}

bool THintLayoutTemplate::Equals(const THintLayoutTemplate& O) const
{
    return Owner == O.Owner && BgColor[0] == O.BgColor[0] && BgColor[1] == O.BgColor[1] &&
           BgOpacity == O.BgOpacity && FgColor == O.FgColor && FgOpacity == O.FgOpacity &&
           TextAlignment == O.TextAlignment && TextSize == O.TextSize && TextSlackX == O.TextSlackX &&
           TextSlackY == O.TextSlackY && TextStyles == O.TextStyles && TextSmoothing == O.TextSmoothing;
}

void THintLayoutTemplate::CopyFrom(const THintLayoutTemplate& O)
{
    // The whole object is assigned and Index put back, so a field added to the class is copied
    // without a change here.
    const int32_t index = Index;
    *this = O;
    Index = index;
}

// The index is the number of cells the row holds right now, so this cell must be added to the row
// before the next one is constructed, or both get the same index. Line comes from the layout, not
// from the row.
THintLayoutColumn::THintLayoutColumn(THintLayoutRow* ARow)
    : THintLayoutElement(ARow->Owner), Parent(ARow), Index(int32_t(ARow->Columns.size())), Line(ARow->Owner->Line)
{
    Template.CopyFrom(ARow->Template);
}

void THintLayoutColumn::SetText(const std::string& AText)
{
    Text = AText;
    // A width of 0 means unset: one given beforehand, or left by an earlier SetText, is kept and
    // the text is not measured.
    if (Width == 0) {
        const double w = Template.Owner ? Template.Owner->TextWidth(Text, Template) : 0;
        // The clamp works on doubles, since converting a non-finite or out-of-range double to an
        // integer is undefined. A text 41.6 pixels wide with a slack of 8 gives 42 + 16 = 58.
        const double total = std::round(std::isfinite(w) ? w : 0) + 2.0 * Template.TextSlackX;
        Width = int32_t(std::clamp(total, 0.0, double(INT32_MAX)));
    }
    Height = int32_t(std::clamp(double(Template.TextSize) + 2.0 * Template.TextSlackY, 0.0, double(INT32_MAX)));
}

void THintLayoutColumn::ClientToLayout(int32_t& LX, int32_t& LY, int32_t ClientX, int32_t ClientY) const
{
    // Client (0, 0) is the top-left pixel of the cell's canvas. LayoutToClient is the exact
    // inverse as long as nothing is clamped.
    LX = Clamp32(int64_t(ClientX) + Owner->BorderSlack + X);
    LY = Clamp32(int64_t(ClientY) + Owner->BorderSlack + Parent->Y);
}

void THintLayoutColumn::LayoutToClient(int32_t& ClientX, int32_t& ClientY, int32_t LX, int32_t LY) const
{
    ClientX = Clamp32(int64_t(LX) - Owner->BorderSlack - X);
    ClientY = Clamp32(int64_t(LY) - Owner->BorderSlack - Parent->Y);
}

void THintLayoutColumn::GetRectangles()
{
    ClientToLayout(RectCanvas.X1, RectCanvas.Y1, 0, 0);
    ClientToLayout(RectCanvas.X2, RectCanvas.Y2, Width - 1, Height - 1);
    RectBackground = RectCanvas;
    const int64_t slack = Owner->BorderSlack;
    // Cells on the rim of the box stretch their background over the border slack, and their index
    // tells which they are, so the row and cell lists must be complete. A lone cell at X 0, 50
    // wide, with a slack of 2 has its canvas at 2..51 and its background at 0..53.
    if (Index == 0)
        RectBackground.X1 = Clamp32(RectBackground.X1 - slack);
    if (Parent->Index == 0)
        RectBackground.Y1 = Clamp32(RectBackground.Y1 - slack);
    if (Index == int32_t(Parent->Columns.size()) - 1)
        RectBackground.X2 = Clamp32(RectBackground.X2 + slack);
    if (Parent->Index == int32_t(Owner->Rows.size()) - 1)
        RectBackground.Y2 = Clamp32(RectBackground.Y2 + slack);
    RectFull = RectBackground;
    // The separator's pixel belongs to RectFull alone. Neighbours then touch without a gap, as
    // MergeKind expects: a canvas ending at 51 has its line on 52 and the next cell starts at 53.
    if (Line)
        RectFull.X2 = Clamp32(int64_t(RectFull.X2) + 1);
    if (Parent->Line)
        RectFull.Y2 = Clamp32(int64_t(RectFull.Y2) + 1);
}

namespace {

enum TMergeKind { mkNone, mkBelow, mkRight };

// How Other joins First: below it (same left and right edges, starting on
// the line under it) or right of it (same top and bottom, starting on the
// next column); only with the same id and look.
TMergeKind MergeKind(const THintLayoutColumn& First, const THintLayoutColumn& Other)
{
    if (First.CustomDraw != Other.CustomDraw || !First.Template.Equals(Other.Template))
        return mkNone;
    const THintRectangle& a = First.RectFull;
    const THintRectangle& b = Other.RectFull;
    if (a.X1 == b.X1 && a.X2 == b.X2 && int64_t(b.Y1) == int64_t(a.Y2) + 1)
        return mkBelow;
    if (a.Y1 == b.Y1 && a.Y2 == b.Y2 && int64_t(b.X1) == int64_t(a.X2) + 1)
        return mkRight;
    return mkNone;
}

}  // namespace

// The top-left corner stays and the right or bottom edge moves out. Other is left as it was, so
// the caller has to drop it.
bool THintLayoutColumn::MergeWith(const THintLayoutColumn& Other)
{
    switch (MergeKind(*this, Other)) {
    case mkBelow:
        RectCanvas.Y2 = Other.RectCanvas.Y2;
        RectBackground.Y2 = Other.RectBackground.Y2;
        RectFull.Y2 = Other.RectFull.Y2;
        // The joined canvas takes in the separator between the two: rows 2..13 and 15..26 become
        // 2..26, a height of 25.
        Height = Clamp32(int64_t(RectCanvas.Y2) - RectCanvas.Y1 + 1);
        if (Other.Parent->Index > Parent->Index)
            Parent = Other.Parent;
        return true;
    case mkRight:
        RectCanvas.X2 = Other.RectCanvas.X2;
        RectBackground.X2 = Other.RectBackground.X2;
        RectFull.X2 = Other.RectFull.X2;
        Width = Clamp32(int64_t(RectCanvas.X2) - RectCanvas.X1 + 1);
        return true;
    case mkNone:
        break;
    }
    return false;
}

THintLayoutSidebar::THintLayoutSidebar(THintLayout* ALayout)
    : THintLayoutElement(ALayout), Parent(ALayout), Line(ALayout->Line)
{
    Template.CopyFrom(ALayout->Template);
}

void THintLayoutSidebar::SetText(const std::string& AText)
{
    Text = AText;
    // The height is left alone here; the layout's Finalize sets it to that of the whole box.
    if (Width == 0)
        Width = int32_t(std::clamp(double(Template.TextSize) + 2.0 * Template.TextSlackY, 0.0, double(INT32_MAX)));
}

void THintLayoutSidebar::ClientToLayout(int32_t& LX, int32_t& LY, int32_t ClientX, int32_t ClientY) const
{
    // The sidebar starts in the box's top-left corner without any slack, so both coordinate
    // systems are the same.
    LX = ClientX;
    LY = ClientY;
}

void THintLayoutSidebar::LayoutToClient(int32_t& ClientX, int32_t& ClientY, int32_t LX, int32_t LY) const
{
    ClientX = LX;
    ClientY = LY;
}

void THintLayoutSidebar::GetRectangles()
{
    RectCanvas = {0, 0, Clamp32(int64_t(Width) - 1), Clamp32(int64_t(Height) - 1)};
    RectBackground = RectCanvas;
    RectFull = RectBackground;
    if (Line)
        RectFull.X2 = Clamp32(int64_t(RectFull.X2) + 1);
}

THintLayoutRow::THintLayoutRow(THintLayout* ALayout)
    : Owner(ALayout), Parent(ALayout), Index(int32_t(ALayout->Rows.size())), Line(ALayout->Line)
{
    Template.CopyFrom(ALayout->Template);
    if (!ALayout->Rows.empty()) {
        const THintLayoutRow& last = *ALayout->Rows.back();
        // Y is not worked out again later, so the last row's height and line must be final by now.
        // A last row at 0, 12 high with a line, puts this one at 13.
        Y = Clamp32(int64_t(last.Y) + last.Height + (last.Line ? 1 : 0));
    }
}

void THintLayoutRow::AddColumn(std::unique_ptr<THintLayoutColumn> Column) { Columns.push_back(std::move(Column)); }

void THintLayoutRow::Finalize()
{
    // The layout's Finalize takes a row's first and last cell without a test, so an empty row has
    // to be refused here.
    if (Columns.empty())
        RaiseHintSyntaxError(*Owner, "No columns have been defined");
    // A height set beforehand stands, even when a cell is taller.
    if (Height == 0)
        for (const auto& c : Columns)
            Height = std::max(Height, c->Height);
    for (const auto& c : Columns)
        c->Height = Height;
}

THintLayout::THintLayout(THintLayoutOwner* AOwner, const THintLayoutTemplate& ATemplate) : Owner(AOwner)
{
    Template.CopyFrom(ATemplate);
    // CopyFrom leaves Index out, so it is taken over separately.
    Template.Index = ATemplate.Index;
}

void THintLayout::AddRow(std::unique_ptr<THintLayoutRow> Row) { Rows.push_back(std::move(Row)); }

void THintLayout::AddSidebar(std::unique_ptr<THintLayoutSidebar> ASidebar) { Sidebar = std::move(ASidebar); }

// Cells joined into another drop out of CustomDrawn but stay in their rows, where Render passes
// over them because their CustomDraw is not 0.
void THintLayout::MergeCustomDrawn()
{
    // The joins happen as a scan of the pairs (i, j > i) in list order would
    // make them, starting again from the first pair after every join: only
    // pairs with a cell that has just grown can have become joinable, and a
    // cell can join only the cells that touch its edges, which are found
    // through their edges instead of by trying every pair.
    const int32_t n = int32_t(CustomDrawn.size());
    // Cells that can join share their id and look: one number per look.
    std::map<std::array<int64_t, 13>, int64_t> looks;
    std::vector<int64_t> look(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const THintLayoutTemplate& t = CustomDrawn[size_t(i)]->Template;
        // These fields must match what MergeKind compares. If one were missing, two differing
        // cells would share a number, MergeWith would refuse them, and the partner would still be
        // dropped below.
        const std::array<int64_t, 13> fields = {
            int64_t(reinterpret_cast<intptr_t>(t.Owner)), t.BgColor[0], t.BgColor[1], t.BgOpacity, t.FgColor,
            t.FgOpacity, t.TextAlignment, t.TextSize, t.TextSlackX, t.TextSlackY, t.TextStyles.Bits,
            t.TextSmoothing, CustomDrawn[size_t(i)]->CustomDraw};
        look[size_t(i)] = looks.emplace(fields, int64_t(looks.size())).first->second;
    }
    // Each cell by each of its edges (the look and three edge values),
    // then by its place in the list.
    using TKey = std::array<int64_t, 4>;
    using TEdges = std::set<std::pair<TKey, int32_t>>;
    TEdges byTop, byLeft, byBottom, byRight;
    // A cell's end is stored one pixel further on, where a neighbour would start: rows 0..13 go
    // into byBottom under 14, and a cell starting at 14 stands in byTop under 14. Equal keys
    // therefore mean touching cells.
    const auto keys = [&](int32_t I) {
        const THintRectangle& r = CustomDrawn[size_t(I)]->RectFull;
        const int64_t k = look[size_t(I)];
        return std::array<std::pair<TEdges*, TKey>, 4>{{{&byTop, {k, r.X1, r.X2, r.Y1}},
                                                        {&byLeft, {k, r.Y1, r.Y2, r.X1}},
                                                        {&byBottom, {k, r.X1, r.X2, int64_t(r.Y2) + 1}},
                                                        {&byRight, {k, r.Y1, r.Y2, int64_t(r.X2) + 1}}}};
    };
    const auto enter = [&](int32_t I) {
        for (auto& [edges, key] : keys(I))
            edges->emplace(key, I);
    };
    // Must run before the cell's rectangle changes: the keys are computed from it, and the old
    // entries could not be found afterwards.
    const auto leave = [&](int32_t I) {
        for (auto& [edges, key] : keys(I))
            edges->erase({key, I});
    };
    // The first cell on that edge after I, or the first before it.
    const auto after = [&](const TEdges& Edges, const TKey& Key, int32_t I) {
        // n stands for no cell; being larger than a real index, it loses in the std::min calls
        // below.
        auto it = Edges.lower_bound({Key, I + 1});
        return it != Edges.end() && it->first == Key ? it->second : n;
    };
    const auto before = [&](const TEdges& Edges, const TKey& Key, int32_t I) {
        auto it = Edges.lower_bound({Key, INT32_MIN});
        return it != Edges.end() && it->first == Key && it->second < I ? it->second : n;
    };
    std::vector<bool> alive(static_cast<size_t>(n), true);
    for (int32_t i = 0; i < n; ++i)
        enter(i);
    // The cursor goes back only after a join, and a join removes a cell for good, so the loop
    // ends.
    for (int32_t cursor = 0; cursor < n;) {
        const THintRectangle& r = CustomDrawn[size_t(cursor)]->RectFull;
        const int64_t k = look[size_t(cursor)];
        const int32_t partner = std::min(after(byTop, {k, r.X1, r.X2, int64_t(r.Y2) + 1}, cursor),
                                         after(byLeft, {k, r.Y1, r.Y2, int64_t(r.X2) + 1}, cursor));
        if (partner == n) {
            do
                ++cursor;
            while (cursor < n && !alive[size_t(cursor)]);
            continue;
        }
        leave(cursor);
        leave(partner);
        CustomDrawn[size_t(cursor)]->MergeWith(*CustomDrawn[size_t(partner)]);
        // The partner keeps its slot, so the indices held in the sets stay valid.
        alive[size_t(partner)] = false;
        enter(cursor);
        // A cell before the grown one that now joins it comes first.
        const THintRectangle& g = CustomDrawn[size_t(cursor)]->RectFull;
        const int32_t earlier = std::min(before(byBottom, {k, g.X1, g.X2, g.Y1}, cursor),
                                         before(byRight, {k, g.Y1, g.Y2, g.X1}, cursor));
        if (earlier < n)
            cursor = earlier;
    }
    std::map<int32_t, int32_t> counts;
    std::vector<THintLayoutColumn*> kept;
    for (int32_t i = 0; i < n; ++i)
        if (alive[size_t(i)]) {
            kept.push_back(CustomDrawn[size_t(i)]);
            ++counts[CustomDrawn[size_t(i)]->CustomDraw];
        }
    CustomDrawn = std::move(kept);
    // Cells of one id must end up as one rectangle. Three equal cells in an L fail: the upper two
    // join sideways, and the third no longer matches the wider edge.
    for (const THintLayoutColumn* c : CustomDrawn)
        if (counts[c->CustomDraw] > 1)
            throw EHmlError("[Error]: Could not merge all columns with an id of " + std::to_string(c->CustomDraw));
}

void THintLayout::Finalize()
{
    if (Rows.empty())
        RaiseHintSyntaxError(*this, "No rows have been defined");

    // GroupId indexes the table directly, so it must lie in 0..256.
    HintGroups.assign(GroupCount, {});
    for (const auto& row : Rows)
        for (const auto& c : row->Columns)
            HintGroups[size_t(c->GroupId)].emplace_back(row->Index, c->Index);
    for (int32_t g = 1; g < GroupCount; ++g) {
        int32_t widest = 0;
        for (auto [r, c] : HintGroups[size_t(g)])
            widest = std::max(widest, Rows[size_t(r)]->Columns[size_t(c)]->Width);
        for (auto [r, c] : HintGroups[size_t(g)])
            Rows[size_t(r)]->Columns[size_t(c)]->Width = widest;
    }

    int64_t width = 0;
    for (const auto& row : Rows) {
        auto& cells = row->Columns;
        cells.back()->Line = false;
        cells.front()->X = 0;
        for (size_t i = 1; i < cells.size(); ++i) {
            THintLayoutColumn& previous = *cells[i - 1];
            THintLayoutColumn& cell = *cells[i];
            // WidthAdjust is the cell's start in the row, and the previous cell's width follows
            // from it: a start of 100 after a cell at 0 with a line leaves that cell 99. A grouped
            // cell would lose its group's common width this way, hence the error.
            if (cell.WidthAdjust != 0) {
                if (previous.GroupId != 0)
                    RaiseHintSyntaxError(*this, "Column cannot belong in a group");
                cell.X = cell.WidthAdjust;
                // A start before the previous cell's end leaves it no width, not less.
                previous.Width = Clamp32(std::max<int64_t>(0, int64_t(cell.X) - previous.X - (previous.Line ? 1 : 0)));
            } else {
                cell.X = Clamp32(int64_t(previous.X) + previous.Width + (previous.Line ? 1 : 0));
            }
        }
        int64_t w = 0;
        for (const auto& c : cells)
            w += int64_t(c->Width) + (c->Line ? 1 : 0);
        row->Width = Clamp32(w);
        width = std::max<int64_t>(width, row->Width);
    }
    Rows.back()->Line = false;
    int64_t height = 0;
    for (const auto& row : Rows) {
        // Narrower rows are filled up in their last cell, even a grouped one; row->Width keeps the
        // sum from before.
        if (row->Width < width)
            row->Columns.back()->Width = Clamp32(int64_t(row->Columns.back()->Width) + width - row->Width);
        height += int64_t(row->Height) + (row->Line ? 1 : 0);
    }
    Width = Clamp32(width + 2 * int64_t(BorderSlack));
    Height = Clamp32(height + 2 * int64_t(BorderSlack));
    if (Sidebar) {
        // The cells make room for the sidebar before GetRectangles reads their X. A sidebar 12
        // wide with a line moves them by 13.
        const int32_t shift = Clamp32(int64_t(Sidebar->Width) + (Sidebar->Line ? 1 : 0));
        Width = Clamp32(int64_t(Width) + shift);
        for (const auto& row : Rows)
            for (const auto& c : row->Columns)
                c->X = Clamp32(int64_t(c->X) + shift);
        Sidebar->Height = Height;
        Sidebar->GetRectangles();
    }
    // The list is built afresh by row, then by cell, and that order decides which cells join
    // first.
    CustomDrawn.clear();
    for (const auto& row : Rows)
        for (const auto& c : row->Columns) {
            c->GetRectangles();
            if (c->CustomDraw != 0)
                AddCustomDrawn(c.get());
        }
    MergeCustomDrawn();
}

}  // namespace vialtro
