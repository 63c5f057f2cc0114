/*
 * Lays out, paints and hit-tests two kinds of page, a tree of one- or two-column rows and a memo
 * of text lines with inline style commands, and supplies the tool-bar buttons that act on trees. A
 * tree's Compose flattens its active, expanded nodes into a list of borrowed pointers and measures
 * them step by step; AdjustSize then stretches the columns to the final width, and painting and
 * picking walk the same list. Root owns the nodes. Positions nest, column and button within node
 * and node within tree, and each level's ClientToScreen adds its own part.
 */
#include "view3d/panels/panel_tree.h"

#include "core/error.h"
#include "view3d/panels/panel_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace vialtro::panels3d {

namespace {

vcTVector2i V(int32_t X, int32_t Y) { return vcTVector2i{{{X, Y}}}; }
vcTVector2i Add(vcTVector2i A, vcTVector2i B) { return V(A.X + B.X, A.Y + B.Y); }
vcTVector2i Sub(vcTVector2i A, vcTVector2i B) { return V(A.X - B.X, A.Y - B.Y); }
TRectangle R(vcTVector2i P1, vcTVector2i P2) { return {true, P1, P2}; }
// Half-open, so of two rows stacked without a gap only one contains a given point: origin 0 and
// size 10 cover 0 to 9.
bool Contains(vcTVector2i P, vcTVector2i Origin, vcTVector2i Size)
{
    return P.X >= Origin.X && P.X < Origin.X + Size.X && P.Y >= Origin.Y && P.Y < Origin.Y + Size.Y;
}

// Text drawn with a shadow copy first when the style asks for one.
void DrawStyledText(double X, double Y, const std::string& Text, const TDebugPanelNodeStyle& Style,
                    const TDebugPanelSettings& Panel, bool Software)
{
    // The shadow goes first so that the text proper lies on top of it.
    if (Style.Text.FontStyles.Contains(fsShadowed)) {
        PanelSetColor(Panel.ShadowColor, Panel.Opacity, Software);
        PanelDrawText(X + Panel.ShadowOffset.X, Y + Panel.ShadowOffset.Y, Text, Software);
    }
    PanelSetColor(Style.Colors.Pen, Panel.Opacity, Software);
    PanelDrawText(X, Y, Text, Software);
}

}  // namespace

// Columns.

vcTVector2i TDebugPanelTreeNodeColumn::ClientToScreen(vcTVector2i P) const
{
    return Parent->ClientToScreen(Add(Position, P));
}

void TDebugPanelTreeNodeColumn::GetSize()
{
    const TDebugPanelNodeStyle& style = Parent->GetStyle(StyleSet);
    // The text state has to be set before measuring, since PanelTextWidth uses whatever font is
    // current.
    style.Text.SetStyle();
    const int32_t w = int32_t(std::ceil(PanelTextWidth(Text)));
    // A text 50.2 wide with a border of 4 needs 51 + 8 = 59 pixels, unless MinSize asks for more.
    // The height comes from the font size, not from the text.
    Size = V(std::max(2 * style.Border.X + w, MinSize.X), std::max(2 * style.Border.Y + style.Text.FontSize, MinSize.Y));
}

void TDebugPanelTreeNodeColumn::Render(bool Software)
{
    const TDebugPanelNodeStyle& style = Parent->GetStyle(StyleSet);
    const TDebugPanelSettings& panel = Parent->Parent->Parent->Settings;
    PanelSetColor(style.Colors.Brush, panel.Opacity, Software);
    // Size is already the stretched one from AdjustSize, so the fill reaches the next column or
    // the row's end.
    PanelFillRectangle(ClientToScreen(V(0, 0)), ClientToScreen(Size), Software);
    style.Text.SetStyle();
    const double extent = PanelTextWidth(Text);
    // In a column 100 wide with border 4 and text 40 wide, x is 4 on the left, 30 for paClient,
    // which centres, and 56 on the right.
    double x = style.Border.X;
    if (Alignment == paClient)
        x = (Size.X - extent) / 2;
    else if (Alignment == paRight)
        x = Size.X - style.Border.X - extent;
    const vcTVector2i o = ClientToScreen(V(0, 0));
    // The y passed on is the baseline, placed one border above the column's lower edge.
    DrawStyledText(o.X + x, o.Y + Size.Y - style.Border.Y, Text, style, panel, Software);
}

// The expand box: always a 10 x 10 square; the settings' size sets the
// clip and the hit area.
void TDebugPanelTreeNodeButton::Render(const TRectangle& Rect, bool Software)
{
    // A button wholly outside Rect returns before the clip is pushed, so that PanelBeginClip and
    // PanelEndClip stay paired.
    TRectangle r = R(Parent->ClientToScreen(Position), Parent->ClientToScreen(Add(Position, V(Size.X - 1, Size.Y - 1))));
    if (!PanelClipRectangle(Rect, r))
        return;
    PanelBeginClip(r, Software);
    // Disabled wins over hot.
    const vcTColor4& c = !Enabled ? Colors.Disabled : Hot ? Colors.Hot : Colors.Normal;
    PanelSetColor(c, Parent->Parent->Parent->Settings.Opacity, Software);
    const vcTVector2i a = Parent->ClientToScreen(Position);
    PanelDrawRectangle(a, V(a.X + 10, a.Y + 10), Software);
    // The horizontal stroke alone reads as a minus; a collapsed node adds the vertical one to make
    // a plus. Both cross at 5, the middle of the box, and their end points differ between the two
    // back ends.
    const int32_t from = Software ? 2 : 3, to = Software ? 8 : 7;
    PanelDrawLine(V(a.X + from, a.Y + 5), V(a.X + to, a.Y + 5), Software);
    if (!Expanded)
        PanelDrawLine(V(a.X + 5, a.Y + from), V(a.X + 5, a.Y + to), Software);
    PanelEndClip();
}

// Nodes.

TDebugPanelTreeNode::TDebugPanelTreeNode(TDebugPanelTree* AParent) : Parent(AParent)
{
    // Columns and button point back to this node, so a node must not change its address; the lists
    // hold it by pointer for that reason.
    Columns[0].Parent = Columns[1].Parent = this;
    Button.Parent = this;
}

// The slots grow by eight at a time, so Nodes is usually longer than the number of children. Loops
// must run to NodeCount, because the slots behind it hold no child. The returned pointer is
// borrowed; this node owns the child.
TDebugPanelTreeNode* TDebugPanelTreeNode::NewNode()
{
    auto n = std::make_unique<TDebugPanelTreeNode>(Parent);
    n->Level = Level + 1;
    TDebugPanelTreeNode* raw = n.get();
    if (NodeCount >= int32_t(Nodes.size()))
        Nodes.resize(Nodes.size() + 8);
    Nodes[size_t(NodeCount)] = std::move(n);
    ++NodeCount;
    return raw;
}

TDebugPanelTreeNode* TDebugPanelTreeNode::NewNode(const std::string& Text, TDebugPanelAlignment Alignment)
{
    TDebugPanelTreeNode* n = NewNode();
    n->ColumnCount = 1;
    n->Columns[0].Text = Text;
    n->Columns[0].Alignment = Alignment;
    return n;
}

TDebugPanelTreeNode* TDebugPanelTreeNode::NewPair(const std::string& Text, TDebugPanelAlignment Alignment1,
                                                  TDebugPanelAlignment Alignment2)
{
    // The second text starts empty, to be filled by one of the Set functions.
    return NewPair(Text, Alignment1, "", Alignment2);
}

TDebugPanelTreeNode* TDebugPanelTreeNode::NewPair(const std::string& Text1, const std::string& Text2)
{
    return NewPair(Text1, paLeft, Text2, paLeft);
}

TDebugPanelTreeNode* TDebugPanelTreeNode::NewPair(const std::string& Text1, TDebugPanelAlignment Alignment1,
                                                  const std::string& Text2, TDebugPanelAlignment Alignment2)
{
    TDebugPanelTreeNode* n = NewNode();
    n->ColumnCount = 2;
    n->Columns[0].Text = Text1;
    n->Columns[0].Alignment = Alignment1;
    n->Columns[1].Text = Text2;
    n->Columns[1].Alignment = Alignment2;
    return n;
}

// The tag decides which of the two click members is used, so both overloads set it together with
// their member. Returning the node allows the call to be chained to NewNode or NewPair.
TDebugPanelTreeNode* TDebugPanelTreeNode::SetOnClick(TDebugPanelTreeNodePropertyProc AsProperty)
{
    Tag = ntProperty;
    OnClick.AsProperty = std::move(AsProperty);
    return this;
}

TDebugPanelTreeNode* TDebugPanelTreeNode::SetOnClick(TDebugPanelMainControlClass AsControl)
{
    Tag = ntControl;
    OnClick.AsControl = AsControl;
    return this;
}

void TDebugPanelTreeNode::SetBoolean(bool Value, int32_t Index) { SetString(Value ? "True" : "False", Index); }

void TDebugPanelTreeNode::SetInteger(int64_t Value, int32_t Index) { SetString(std::to_string(Value), Index); }

void TDebugPanelTreeNode::SetReal(double Value, int32_t Index)
{
    char buffer[40];
    // Fifteen significant digits print 0.1 as 0.1, without the tail of its binary value.
    std::snprintf(buffer, sizeof buffer, "%.15g", Value);
    SetString(buffer, Index);
}

void TDebugPanelTreeNode::SetReal(double Value, int32_t Precision, int32_t Digits, int32_t Index)
{
    char buffer[64];
    // Fixed with Digits decimals; beyond Precision significant digits the
    // general form, as the program's real formatting does.
    if (std::isfinite(Value) && std::fabs(Value) < std::pow(10.0, std::clamp(Precision, 1, 18)))
        std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(Digits, 0, 18), Value);
    else
        std::snprintf(buffer, sizeof buffer, "%.*g", std::clamp(Precision, 1, 18), Value);
    SetString(buffer, Index);
}

void TDebugPanelTreeNode::SetString(const std::string& Value, int32_t Index)
{
    // An index other than 0 or 1 is ignored.
    if (Index >= 0 && Index < 2)
        Columns[size_t(Index)].Text = Value;
}

vcTVector2i TDebugPanelTreeNode::ClientToScreen(vcTVector2i P) const { return Parent->ClientToScreen(Add(Position, P)); }

// The inverse of ClientToScreen: the tree's part is removed first, then the node's position.
vcTVector2i TDebugPanelTreeNode::ScreenToClient(vcTVector2i P) const { return Sub(Parent->ScreenToClient(P), Position); }

// The first loop finds the tallest column and the second gives its height to all, so that the
// backgrounds of a row line up: 14 and 18 both become 18. Starting from 0 lets a row shrink again.
void TDebugPanelTreeNode::GetHeight()
{
    Size.Y = 0;
    for (int32_t i = 0; i < ColumnCount; ++i)
        Size.Y = std::max(Size.Y, Columns[size_t(i)].Size.Y);
    for (int32_t i = 0; i < ColumnCount; ++i)
        Columns[size_t(i)].Size.Y = Size.Y;
}

// A node that opens a page is inactive while some panel already shows that page, and comes back
// when that panel is closed or changes page. Collapsed children are visited as well, so their
// flags are right when they get listed.
void TDebugPanelTreeNode::GetActiveNodes()
{
    Active = true;
    if (Tag == ntControl) {
        const TDebugPanelManager* manager = Parent->Parent->Owner;
        Active = !(manager && OnClick.AsControl && manager->Exists(OnClick.AsControl));
    }
    for (int32_t i = 0; i < NodeCount; ++i)
        Nodes[size_t(i)]->GetActiveNodes();
}

// Leaves get the flag too. After a tree-wide expansion no listed row counts as collapsed, which is
// what disables the Expand button; Collapse mirrors this.
void TDebugPanelTreeNode::Expand()
{
    Expanded = true;
    for (int32_t i = 0; i < NodeCount; ++i)
        Nodes[size_t(i)]->Expand();
}

void TDebugPanelTreeNode::Collapse()
{
    Expanded = false;
    for (int32_t i = 0; i < NodeCount; ++i)
        Nodes[size_t(i)]->Collapse();
}

const TDebugPanelNodeStyle& TDebugPanelTreeNode::GetStyle(const TDebugPanelNodeStyleSet& StyleSet) const
{
    // Checked before Hot, so a disabled or inactive node never looks hovered.
    if (!Enabled || !Active)
        return StyleSet.Disabled;
    return Hot ? StyleSet.Hot : StyleSet.Normal;
}

// Role is 0 for the sole column of a row, 1 for the left and 2 for the right one of a pair. A node
// without children takes the leaf style at any level; otherwise the level picks the table entry.
// The tag then chooses among the text, property and tree variants.
TDebugPanelNodeStyleSet TDebugPanelTreeNode::GetStyleSet(int32_t Role) const
{
    const TDebugPanelTreeSettings& s = Parent->Settings;
    // Branches deeper than the table take its last entry.
    const TDebugPanelTreeCompositeStyles& composite =
        NodeCount == 0 ? s.LeafStyle : s.NodeStyles[size_t(std::clamp(Level, 0, 3))];
    const TDebugPanelTreeStyles& styles = Role == 0 ? composite.Single : Role == 1 ? composite.Left : composite.Right;
    return Tag == ntText ? styles.AsText : Tag == ntProperty ? styles.AsProperty : styles.AsTree;
}

void TDebugPanelTreeNode::GetStyleSets()
{
    if (ColumnCount == 1) {
        Columns[0].StyleSet = GetStyleSet(0);
    } else {
        Columns[0].StyleSet = GetStyleSet(1);
        Columns[1].StyleSet = GetStyleSet(2);
    }
}

// Layout, painting and picking all ask this one function, so the space kept for the button, the
// drawn box and its hit area cannot disagree.
bool TDebugPanelTreeNode::ShowsButton() const { return Parent->ButtonsShown() && NodeCount > 0 && ShowButton; }

// Paints the strip left of the first column in that column's brush, so that the row's background
// has no hole under the indentation and the button.
void TDebugPanelTreeNode::RenderIndentation(bool Software)
{
    const TDebugPanelNodeStyle& style = GetStyle(Columns[0].StyleSet);
    PanelSetColor(style.Colors.Brush, Parent->Parent->Settings.Opacity, Software);
    PanelFillRectangle(ClientToScreen(V(0, 0)), ClientToScreen(V(Columns[0].Position.X, Size.Y)), Software);
}

void TDebugPanelTreeNode::Render(const TRectangle& Rect, bool Software)
{
    // Rows outside the clip are skipped. The columns take no clip of their own and rely on the one
    // the tree has set.
    TRectangle r = R(ClientToScreen(V(0, 0)), ClientToScreen(V(Size.X - 1, Size.Y - 1)));
    if (!PanelClipRectangle(Rect, r))
        return;
    if (Columns[0].Position.X > 0)
        RenderIndentation(Software);
    for (int32_t i = 0; i < ColumnCount; ++i)
        Columns[size_t(i)].Render(Software);
    // After the indentation, which would otherwise paint over the box.
    if (ShowsButton())
        Button.Render(Rect, Software);
}

// P is in tree coordinates while the button's position is relative to the node: a point (12, 40)
// on a node at (0, 30) is tested as (12, 10).
void TDebugPanelTreeNode::DoPicking(vcTVector2i P)
{
    HitButton = false;
    if (!ShowsButton())
        return;
    const vcTVector2i local = Sub(P, Position);
    if (Contains(local, Button.Position, Button.Size)) {
        HitButton = true;
        Button.Hot = true;
    }
}

// The tree.

TDebugPanelTree::TDebugPanelTree(TDebugPanel* AParent)
    : TDebugPanelMainControl(AParent), Root(std::make_unique<TDebugPanelTreeNode>(this))
{
    // NewNode adds one, so the top rows get level 0: no indentation, and the first style entry.
    // Root itself is never listed.
    Root->Level = -1;
}

// Appends parents before their children: with A expanded over A1 and A2 and followed by B, the
// list is A, A1, A2, B. An inactive node takes its whole subtree out with it. Node's own Expanded
// flag is not tested here, so the root's does not matter.
void TDebugPanelTree::AddNodes(TDebugPanelTreeNode& Node)
{
    for (int32_t i = 0; i < Node.NodeCount; ++i) {
        TDebugPanelTreeNode& child = *Node.Nodes[size_t(i)];
        if (!child.Active)
            continue;
        if (NodeCount >= int32_t(Nodes.size()))
            Nodes.resize(Nodes.size() + 8);
        Nodes[size_t(NodeCount++)] = &child;
        if (child.Expanded)
            AddNodes(child);
    }
}

void TDebugPanelTree::GetNodes()
{
    // AddNodes reads the Active flags, so they have to be fresh.
    Root->GetActiveNodes();
    NodeCount = 0;
    AddNodes(*Root);
    // A remembered hit whose row has been collapsed or has gone is forgotten. The search compares
    // addresses only and does not look into the old node.
    if (HitNode && std::find(Nodes.begin(), Nodes.begin() + NodeCount, HitNode) == Nodes.begin() + NodeCount)
        HitNode = nullptr;
}

void TDebugPanelTree::GetStyleSets()
{
    for (int32_t i = 0; i < NodeCount; ++i)
        Nodes[size_t(i)]->GetStyleSets();
}

void TDebugPanelTree::GetColumnSizes()
{
    for (int32_t i = 0; i < NodeCount; ++i)
        for (int32_t k = 0; k < Nodes[size_t(i)]->ColumnCount; ++k)
            Nodes[size_t(i)]->Columns[size_t(k)].GetSize();
}

// Stacks the rows: heights 18, 18 and 20 put them at 0, 18 and 36 and ask for 56 in all. The
// column sizes must be measured before.
void TDebugPanelTree::GetHeight()
{
    int32_t y = 0;
    for (int32_t i = 0; i < NodeCount; ++i) {
        TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        n.Position = V(0, y);
        n.GetHeight();
        y += n.Size.Y;
    }
    ReqSize.Y = y;
}

void TDebugPanelTree::GetColumnPositions()
{
    for (int32_t i = 0; i < NodeCount; ++i) {
        TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        // With indent 16, button width 12 and header 4, a row of level 2 starts at 32, or at 48 if
        // it shows a button. The second column's X is left to AdjustSize, since it depends on the
        // split over all rows.
        n.Columns[0].Position = V(Settings.IndentSize * n.Level, 0);
        if (n.ShowsButton())
            n.Columns[0].Position.X += Settings.ButtonSize.X + Settings.ButtonHeader;
        n.Columns[1].Position.Y = 0;
    }
}

// Finds one split position that all pairs share, and the width the tree asks for. Each of the
// three widest columns is rounded up before the positions are added, and single-column rows affect
// only the total.
void TDebugPanelTree::GetAlignmentPositions()
{
    int32_t a = 0, b = 0, c = 0;
    for (int32_t i = 0; i < NodeCount; ++i) {
        const TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        if (n.ColumnCount == 1) {
            a = std::max(a, n.Columns[0].Size.X);
        } else {
            b = std::max(b, n.Columns[0].Size.X);
            c = std::max(c, n.Columns[1].Size.X);
        }
    }
    // At least 1, as it is a divisor. With a step of 8, 41 becomes 48 and 48 stays, so a value
    // that grows within a step does not shift the columns.
    const int32_t s = std::max(Settings.ColumnLengthStep, 1);
    auto up = [s](int32_t v) { return s * ((v + s - 1) / s); };
    const int32_t wa = up(a), wb = up(b), wc = up(c);
    PositionSplit = 0;
    ReqSize.X = 0;
    for (int32_t i = 0; i < NodeCount; ++i) {
        const TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        // Every pair's left column has to end before the split: with wb 56 and pairs starting at 0
        // and 16 the split is 72.
        if (n.ColumnCount == 2)
            PositionSplit = std::max(PositionSplit, n.Columns[0].Position.X + wb);
        else
            ReqSize.X = std::max(ReqSize.X, n.Columns[0].Position.X + wa);
    }
    ReqSize.X = std::max(ReqSize.X, PositionSplit + wc);
}

// The box sits one header to the right of the row's indentation, inside the room
// GetColumnPositions keeps before the text. Expanded is copied because the button draws from its
// own flag.
void TDebugPanelTree::GetButtons()
{
    for (int32_t i = 0; i < NodeCount; ++i) {
        TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        n.Button.Position = V(Settings.IndentSize * n.Level + Settings.ButtonHeader, Settings.ButtonHeader);
        n.Button.Size = Settings.ButtonSize;
        n.Button.Colors = Parent->Settings.ButtonColors;
        n.Button.Expanded = n.Expanded;
    }
}

void TDebugPanelTree::Expand()
{
    for (int32_t i = 0; i < Root->NodeCount; ++i)
        Root->Nodes[size_t(i)]->Expand();
}

void TDebugPanelTree::Collapse()
{
    for (int32_t i = 0; i < Root->NodeCount; ++i)
        Root->Nodes[size_t(i)]->Collapse();
}

// The order matters. Update comes first, so that what it does to the nodes is measured in the same
// pass; the list decides which rows count; the styles supply the fonts and borders for the column
// sizes; heights, positions and the split follow from those sizes.
void TDebugPanelTree::Compose()
{
    Update();
    GetNodes();
    GetStyleSets();
    GetColumnSizes();
    GetHeight();
    GetColumnPositions();
    GetAlignmentPositions();
    if (ButtonsShown())
        GetButtons();
}

// Needs the split from Compose. With a tree 300 wide, a split of 120 and a first column at 16, the
// columns become 104 and 180 wide. The measured widths are overwritten here and measured anew by
// the next Compose.
void TDebugPanelTree::AdjustSize()
{
    for (int32_t i = 0; i < NodeCount; ++i) {
        TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        n.Size.X = Size.X;
        if (n.ColumnCount == 1) {
            n.Columns[0].Size.X = n.Size.X - n.Columns[0].Position.X;
        } else {
            n.Columns[0].Size.X = PositionSplit - n.Columns[0].Position.X;
            n.Columns[1].Position.X = PositionSplit;
            n.Columns[1].Size.X = n.Size.X - PositionSplit;
        }
    }
}

void TDebugPanelTree::Render(const TRectangle& Rect, bool Software)
{
    TDebugPanelScrollableControl::Render(Rect, Software);
    const TRectangle visible = VisibleArea();
    TRectangle clip = R(ClientToScreen(visible.P1), ClientToScreen(visible.P2));
    // Nothing has been pushed yet, so leaving here needs no PanelEndClip.
    if (!PanelClipRectangle(Rect, clip))
        return;
    PanelBeginClip(clip, Software);
    for (int32_t i = 0; i < NodeCount; ++i)
        Nodes[size_t(i)]->Render(clip, Software);
    // The lines come after all rows, whose fills would otherwise cover them.
    if (Borders) {
        PanelSetColor(BorderColor, Opacity(), Software);
        for (int32_t i = 0; i < NodeCount; ++i) {
            const TDebugPanelTreeNode& n = *Nodes[size_t(i)];
            const vcTVector2i p = n.Position;
            // Each line runs along the top of its row, so the first row has none.
            if (i > 0)
                PanelDrawLine(ClientToScreen(p), ClientToScreen(V(p.X + n.Size.X - 1, p.Y)), Software);
            if (n.Columns[0].Position.X > 0) {
                const int32_t x = p.X + n.Columns[0].Position.X;
                PanelDrawLine(ClientToScreen(V(x, p.Y)), ClientToScreen(V(x, p.Y + n.Size.Y)), Software);
            }
            if (n.ColumnCount == 2) {
                const int32_t x = p.X + PositionSplit;
                PanelDrawLine(ClientToScreen(V(x, p.Y)), ClientToScreen(V(x, p.Y + n.Size.Y)), Software);
            }
        }
        for (int32_t x : {0, Size.X - 1})
            PanelDrawLine(ClientToScreen(V(x, -Offset.Y)), ClientToScreen(V(x, Size.Y - Offset.Y - 1)), Software);
    }
    PanelEndClip();
}

// Saves each flag before clearing it; DoPicking then sets those under the cursor, and
// HotFlagsChanged compares the two. A cursor resting on one row gives true and true, hence no
// repaint.
void TDebugPanelTree::ClearHotFlags()
{
    for (int32_t i = 0; i < NodeCount; ++i) {
        TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        n.HotStored = n.Hot;
        n.Hot = false;
        n.Button.HotStored = n.Button.Hot;
        n.Button.Hot = false;
    }
}

bool TDebugPanelTree::HotFlagsChanged() const
{
    for (int32_t i = 0; i < NodeCount; ++i) {
        const TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        if (n.Hot != n.HotStored || n.Button.Hot != n.Button.HotStored)
            return true;
    }
    return false;
}

void TDebugPanelTree::DoPicking(int32_t X, int32_t Y)
{
    const vcTVector2i p = ScreenToClient(V(X, Y));
    HitNode = nullptr;
    for (int32_t i = 0; i < NodeCount; ++i) {
        TDebugPanelTreeNode& n = *Nodes[size_t(i)];
        n.HitButton = false;
        // Size.X spans the whole tree after AdjustSize, so a row is hit over its full width and
        // not just on its text. Disabled rows are passed over.
        if (!n.Enabled || !n.Active || !Contains(p, n.Position, n.Size))
            continue;
        HitNode = &n;
        n.Hot = true;
        n.DoPicking(p);
    }
}

// The memo.

TDebugPanelMemo::TDebugPanelMemo(TDebugPanel* AParent) : TDebugPanelMainControl(AParent) { }

// A fixed width, and 16 pixels a line to match the line step in Render: three lines ask for 48.
void TDebugPanelMemo::GetSize() { ReqSize = V(512, 16 * int32_t(Lines.size())); }

// TextIndex counts from 1, so K = 0 is the current character: index 1 reads element 0. Outside the
// text the result is the zero character, which the parser takes as the end of the line.
char TDebugPanelMemo::LookAhead(int32_t K) const
{
    const int64_t i = int64_t(TextIndex) + K - 1;
    return i >= 0 && i < int64_t(TextString.size()) ? TextString[size_t(i)] : '\0';
}

void TDebugPanelMemo::Match(char Character)
{
    // On a mismatch it throws without advancing.
    const char found = LookAhead(0);
    if (found != Character)
        throw EVialtroError(std::string("'") + Character + "'" + " expected (" + "'" + found + "'" + " found instead)");
    ++TextIndex;
}

// Advances unchecked; behind the end LookAhead keeps returning the zero character.
void TDebugPanelMemo::Match() { ++TextIndex; }

bool TDebugPanelMemo::IsDecimal() const
{
    const char c = LookAhead(0);
    return c >= '0' && c <= '9';
}

bool TDebugPanelMemo::IsHexadecimal() const
{
    const char c = LookAhead(0);
    // Only capital letters count, so a lower-case letter ends a colour value.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Takes all the digits that follow, so /T1 directly followed by the text 5 reads as 15. No sign is
// accepted. No digits at all, or a value above 2147483647, throws.
int32_t TDebugPanelMemo::ParseInteger()
{
    std::string digits;
    while (IsDecimal()) {
        digits += LookAhead(0);
        Match();
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw EVialtroError("Parameter not a valid integer");
    return value;
}

// Reads up to eight digits as alpha, red, green, blue: 80FF0000 is red at about half opacity. With
// fewer digits the missing leading ones count as zero, so FF0000 has alpha 0.
vcTColor4 TDebugPanelMemo::ParseColor()
{
    uint32_t value = 0;
    int32_t count = 0;
    while (count < 8 && IsHexadecimal()) {
        const char c = LookAhead(0);
        value = value * 16 + uint32_t(c <= '9' ? c - '0' : c - 'A' + 10);
        Match();
        ++count;
    }
    if (count == 0)
        throw EVialtroError("Invalid colour value");
    return vcTColor4{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                     ((value >> 24) & 0xFF) / 255.0};
}

void TDebugPanelMemo::RenderText(double& X, double Y, const std::string& Run, const TDebugPanelTextStyle& Style,
                                 const vcTColor4& Color, bool Software)
{
    Style.SetStyle();
    const double extent = PanelTextWidth(Run);
    const vcTVector2i o = ClientToScreen(V(0, 0));
    if (Style.FontStyles.Contains(fsShadowed)) {
        PanelSetColor(vcTColor4{0, 0, 0, 0.2}, 1, Software);
        PanelDrawText(o.X + X + Parent->Settings.ShadowOffset.X, o.Y + Y + Parent->Settings.ShadowOffset.Y, Run,
                      Software);
    }
    PanelSetColor(Color, Opacity(), Software);
    PanelDrawText(o.X + X, o.Y + Y, Run, Software);
    // Moves the caller's X behind the run, in whole pixels, so that the next run continues from
    // there.
    X += std::nearbyint(extent);
}

// Gathers plain characters into a run and draws it whenever a command changes the look. For
// a/CFF00FF00b//c it draws a in the default colour and then b/c in green. Style and colour start
// from the defaults on every line.
void TDebugPanelMemo::ParseText(double& X, double Y, const std::string& Text, bool Software)
{
    TextIndex = 1;
    TextString = Text;
    TDebugPanelTextStyle style = DefaultTextStyle;
    vcTColor4 color = DefaultTextColor;
    std::string run;
    while (LookAhead(0) != '\0') {
        const char c = LookAhead(0);
        Match();
        if (c != '/') {
            run += c;
            continue;
        }
        const char command = LookAhead(0);
        Match();
        if (command == '/') {
            run += '/';
        } else if (command == 'C') {
            // The pending run is drawn before the new colour is read, because it still belongs to
            // the old one.
            RenderText(X, Y, run, style, color, Software);
            run.clear();
            color = ParseColor();
        } else if (command == 'T') {
            RenderText(X, Y, run, style, color, Software);
            run.clear();
            const int32_t index = ParseInteger();
            // An index outside the table takes its nearest entry.
            if (!TextStyles.empty())
                style = TextStyles[size_t(std::clamp(index, 0, int32_t(TextStyles.size()) - 1))];
        } else {
            // Also reached by a single slash at the end of a line, where the command is the zero
            // character.
            throw EVialtroError("Unknown command");
        }
    }
    // Draws what follows the last command, or the whole line if there was none.
    RenderText(X, Y, run, style, color, Software);
}

void TDebugPanelMemo::Render(const TRectangle& Rect, bool Software)
{
    TDebugPanelScrollableControl::Render(Rect, Software);
    const TRectangle visible = VisibleArea();
    TRectangle clip = R(ClientToScreen(visible.P1), ClientToScreen(visible.P2));
    if (!PanelClipRectangle(Rect, clip))
        return;
    PanelBeginClip(clip, Software);
    // A brush with alpha 0 means no background.
    if (Colors.Brush.A != 0) {
        PanelSetColor(Colors.Brush, Opacity(), Software);
        PanelFillRectangle(ClientToScreen(V(-Offset.X, -Offset.Y)), ClientToScreen(V(Size.X - Offset.X, Size.Y - Offset.Y)),
                           Software);
    }
    for (size_t i = 0; i < Lines.size(); ++i) {
        double x = 8;
        // Caught line by line, so that a bad command spoils one line only and PanelEndClip is
        // still reached. ParseText moves x as it draws, which puts the message right behind the
        // runs already shown.
        try {
            ParseText(x, 16.0 * double(i + 1), Lines[i], Software);
        } catch (const EVialtroError& e) {
            // The line's drawing stops at the bad command and says why.
            RenderText(x, 16.0 * double(i + 1), std::string(" [") + e.what() + "]", DefaultTextStyle,
                       vcTColor4{1, 0.3, 0.3, 1}, Software);
        }
    }
    if (Borders) {
        PanelSetColor(BorderColor, Opacity(), Software);
        for (int32_t x : {-Offset.X, Size.X - 1})
            PanelDrawLine(ClientToScreen(V(x, -Offset.Y)), ClientToScreen(V(x, Size.Y - Offset.Y - 1)), Software);
    }
    PanelEndClip();
}

// Tree buttons of the tool bar.

namespace {

// Null when the panel has no page or its page is not a tree; the buttons below treat that as
// nothing to act on.
TDebugPanelTree* TreeOf(const TDebugPanelToolBarButton& B) { return dynamic_cast<TDebugPanelTree*>(B.Panel()->MainControl); }

// Looks at the listed rows only; children hidden under a collapsed node do not count.
bool AnyListed(const TDebugPanelTree* Tree, bool Expanded)
{
    if (!Tree)
        return false;
    for (int32_t i = 0; i < Tree->NodeCount; ++i)
        if (Tree->Nodes[size_t(i)]->Expanded == Expanded)
            return true;
    return false;
}

}  // namespace

TDebugPanelToolBarButtonRoot::TDebugPanelToolBarButtonRoot(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconRoot());
}

void TDebugPanelToolBarButtonRoot::Update()
{
    const TDebugPanelMainControl* m = Panel()->MainControl;
    // Disabled without a page, without a root class, or when the page already is of that class.
    Enabled = m && m->RootClass() && m->ClassType() != m->RootClass();
}

void TDebugPanelToolBarButtonRoot::OnClick() { Panel()->PerformRoot(); }

TDebugPanelToolBarButtonToggleButtons::TDebugPanelToolBarButtonToggleButtons(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconButtonsShown());
    Icons.push_back(PanelIconButtonsHidden());
}

void TDebugPanelToolBarButtonToggleButtons::Update()
{
    const TDebugPanelTree* tree = TreeOf(*this);
    // The first icon stands for visible buttons; without a tree the second one is shown, disabled.
    IconIndex = tree && tree->ButtonsVisible ? 0 : 1;
    Enabled = tree && tree->Settings.ShowButtons;
}

void TDebugPanelToolBarButtonToggleButtons::OnClick()
{
    if (TDebugPanelTree* tree = TreeOf(*this))
        tree->ButtonsVisible = !tree->ButtonsVisible;
}

TDebugPanelToolBarButtonExpand::TDebugPanelToolBarButtonExpand(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconExpand());
}

// Disabled once every listed row is expanded.
void TDebugPanelToolBarButtonExpand::Update() { Enabled = AnyListed(TreeOf(*this), false); }

void TDebugPanelToolBarButtonExpand::OnClick()
{
    TDebugPanel& panel = *Panel();
    // Taken before the rows change, for ResetSize to restore the same sizing mode afterwards.
    const bool autoSize = panel.GetAutoSize();
    if (TDebugPanelTree* tree = TreeOf(*this))
        tree->Expand();
    panel.ResetSize(autoSize);
}

TDebugPanelToolBarButtonCollapse::TDebugPanelToolBarButtonCollapse(TDebugPanelToolBar* AParent)
    : TDebugPanelToolBarButton(AParent)
{
    Icons.push_back(PanelIconCollapse());
}

// Disabled once no listed row is expanded.
void TDebugPanelToolBarButtonCollapse::Update() { Enabled = AnyListed(TreeOf(*this), true); }

void TDebugPanelToolBarButtonCollapse::OnClick()
{
    TDebugPanel& panel = *Panel();
    // As for Expand, the mode is read while the old rows still stand.
    const bool autoSize = panel.GetAutoSize();
    if (TDebugPanelTree* tree = TreeOf(*this))
        tree->Collapse();
    panel.ResetSize(autoSize);
}

}  // namespace vialtro::panels3d
