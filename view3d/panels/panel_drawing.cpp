/*
 * Draws the basic shapes, text and icons of the panels, through the engine's 2D calls when
 * Software is true and through OpenGL immediate mode otherwise. Colour, font and text cursor are
 * kept as current state, so PanelSetColor and SetStyle have to run before the drawing that relies
 * on them. Curved shapes go through one shared point buffer that is cleared, filled and then
 * drawn. Icons are built as line meshes, which PanelDrawLineMesh scales and places. A rectangle
 * list cuts each inserted rectangle out of the older ones first, so that the areas it paints do
 * not overlap.
 */
#include "view3d/panels/panel_drawing.h"

#include "engine/curves.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_output_gl.h"
#include "engine/text_placement.h"
#include "engine/viewport.h"
#include "visuals/icon_mesh_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro::panels3d {

using namespace polyra;

TDebugPanelColors PanelColors(const vcTColor4& Pen, const vcTColor4& Brush) { return {Pen, Brush}; }

TDebugPanelTextStyle PanelTextStyle(const std::string& Font, TDebugPanelFontStyles FontStyles, int32_t FontSize)
{
    return {Font, FontStyles, FontSize};
}

TDebugPanelNodeStyle PanelNodeStyle(vcTVector2i Border, const TDebugPanelColors& Colors,
                                    const TDebugPanelTextStyle& Text)
{
    return {Border, Colors, Text};
}

TDebugPanelNodeStyleSet PanelNodeStyleSet(const TDebugPanelNodeStyle& Normal, const TDebugPanelNodeStyle& Hot,
                                          const TDebugPanelNodeStyle& Disabled)
{
    return {Normal, Hot, Disabled};
}

// Makes this style the engine's current text style. PanelDrawText and PanelTextWidth take no font
// argument, so this has to be called before measuring as well as before drawing, or the width
// belongs to another font.
void TDebugPanelTextStyle::SetStyle() const
{
    vcSetTextFont(Font);
    vcTFontStyles styles;
    if (FontStyles.Contains(fsBold))
        styles.Include(vcfsBold);
    if (FontStyles.Contains(fsItalics))
        styles.Include(vcfsItalics);
    vcSetTextFontStyles(styles);
    vcSetTextHeight(FontSize);
}

// Shrinks R to the part inside Clip and returns true, or returns false and leaves R untouched when
// Clip is inverted or the two lie apart. The comparisons are strict, so touching edges count as a
// hit: with Clip spanning X 0 to 10 and R spanning 10 to 20, the result is true and R becomes 10
// to 10, with no width.
bool PanelClipRectangle(const TRectangle& Clip, TRectangle& R)
{
    if (Clip.P2.X < Clip.P1.X || Clip.P2.Y < Clip.P1.Y)
        return false;
    if (Clip.P2.X < R.P1.X || R.P2.X < Clip.P1.X || Clip.P2.Y < R.P1.Y || R.P2.Y < Clip.P1.Y)
        return false;
    R.P1.X = std::max(R.P1.X, Clip.P1.X);
    R.P1.Y = std::max(R.P1.Y, Clip.P1.Y);
    R.P2.X = std::min(R.P2.X, Clip.P2.X);
    R.P2.Y = std::min(R.P2.Y, Clip.P2.Y);
    return true;
}

// Opacity multiplies the alpha of the colour: alpha 0.8 with opacity 0.5 gives 0.4. The engine
// colour is set in both modes and the OpenGL colour only in hardware mode, so the same Software
// value must be passed here and to the drawing calls that follow.
void PanelSetColor(const vcTColor4& Color, double Opacity, bool Software)
{
    const vcTColor4 c{Color.R, Color.G, Color.B, Color.A * Opacity};
    vcSetColor4(c);
    if (!Software)
        vcGL.glColor4d(c.R, c.G, c.B, c.A);
}

void PanelDrawLine(vcTVector2i P1, vcTVector2i P2, bool Software)
{
    if (Software) {
        vcLine(P1.X, P1.Y, P2.X, P2.Y);
        return;
    }
    vcGL.glBegin(GL_LINES);
    vcGL.glVertex2i(P1.X, P1.Y);
    vcGL.glVertex2i(P2.X, P2.Y);
    vcGL.glEnd();
}

void PanelDrawTriangle(vcTVector2i P1, vcTVector2i P2, vcTVector2i P3, bool Software)
{
    if (Software) {
        vcTriangleOutline(P1.X, P1.Y, P2.X, P2.Y, P3.X, P3.Y);
        return;
    }
    vcGL.glBegin(GL_LINE_LOOP);
    vcGL.glVertex2i(P1.X, P1.Y);
    vcGL.glVertex2i(P2.X, P2.Y);
    vcGL.glVertex2i(P3.X, P3.Y);
    vcGL.glEnd();
}

void PanelDrawRectangle(vcTVector2i P1, vcTVector2i P2, bool Software)
{
    if (Software) {
        vcRectangleOutline(P1.X, P1.Y, P2.X, P2.Y);
        return;
    }
    // The loop closes itself from the last vertex to the first, so four vertices give all four
    // sides. They must go round the rectangle in order, otherwise the outline crosses itself.
    vcGL.glBegin(GL_LINE_LOOP);
    vcGL.glVertex2i(P1.X, P1.Y);
    vcGL.glVertex2i(P2.X, P1.Y);
    vcGL.glVertex2i(P2.X, P2.Y);
    vcGL.glVertex2i(P1.X, P2.Y);
    vcGL.glEnd();
}

// Bit i of Sides selects the side from corner i to the next one: 1 is the side at P1.Y, 2 the one
// at P2.X, 4 the one at P2.Y and 8 the one at P1.X. For example, Sides = 5 draws only the two
// sides at P1.Y and P2.Y. Separate line pairs are used instead of a loop because skipped sides
// must leave a gap.
void PanelDrawRectangleSides(vcTVector2i P1, vcTVector2i P2, uint32_t Sides, bool Software)
{
    const vcTVector2i corners[4] = {P1, {{{P2.X, P1.Y}}}, P2, {{{P1.X, P2.Y}}}};
    if (Software)
        vcBegin(vcpmLines);
    else
        vcGL.glBegin(GL_LINES);
    for (int32_t i = 0; i < 4; ++i) {
        if (!((Sides >> i) & 1))
            continue;
        // The remainder wraps the last side back to the first corner: for i = 3 the line runs from
        // corner 3 to corner 0.
        const vcTVector2i a = corners[i], b = corners[(i + 1) % 4];
        if (Software) {
            vcVertex2(a.X, a.Y);
            vcVertex2(b.X, b.Y);
        } else {
            vcGL.glVertex2i(a.X, a.Y);
            vcGL.glVertex2i(b.X, b.Y);
        }
    }
    if (Software)
        vcEnd();
    else
        vcGL.glEnd();
}

void PanelFillRectangle(vcTVector2i P1, vcTVector2i P2, bool Software)
{
    if (Software) {
        vcRectangleFilled(P1.X, P1.Y, P2.X, P2.Y);
        return;
    }
    vcGL.glBegin(GL_QUADS);
    vcGL.glVertex2i(P1.X, P1.Y);
    vcGL.glVertex2i(P2.X, P1.Y);
    vcGL.glVertex2i(P2.X, P2.Y);
    vcGL.glVertex2i(P1.X, P2.Y);
    vcGL.glEnd();
}

// The vector's size is only the room available, grown by 256 entries at a time; Count tells how
// many points are in use. Readers must stop at Count, since entries beyond it are unused or left
// from an earlier shape.
void TPanelPolygonPoints::Add(double X, double Y)
{
    if (Count >= int32_t(Points.size()))
        Points.resize(Points.size() + 256);
    Points[size_t(Count)] = vcTVector2{{{X, Y}}};
    ++Count;
}

// Every call returns the same buffer, so its storage is reused from shape to shape. A shape has to
// be cleared, filled and drawn before the next one starts, and two threads must not build shapes
// at once.
TPanelPolygonPoints& PanelPolygonPoints()
{
    static TPanelPolygonPoints points;
    return points;
}

// Appends seven points to the shared buffer without clearing it, so that several arcs can be
// joined into one outline. Quadrant q covers the angles from q to q + 1 quarter turns. Quadrant 2
// around (10, 10) with R = 5 runs from (5, 10) to (10, 5), the side of smaller X and smaller Y.
void PanelAddQuarterArc(int32_t Quadrant, double CX, double CY, double R)
{
    // pi/12 held in single precision: slightly more than pi/12, so that
    // the loop stops after six steps and the end point is added exactly.
    const double step = double(float(std::numbers::pi / 12));
    const double start = Quadrant * std::numbers::pi / 2, end = (Quadrant + 1) * std::numbers::pi / 2;
    TPanelPolygonPoints& points = PanelPolygonPoints();
    for (int32_t k = 0;; ++k) {
        const double t = start + k * step;
        if (!(t < end))
            break;
        points.Add(CX + R * std::cos(t), CY + R * std::sin(t));
    }
    points.Add(CX + R * std::cos(end), CY + R * std::sin(end));
}

namespace {

// Callers pass the primitive kind in both forms, and only the one for the chosen mode is used. The
// points stay in the buffer afterwards.
void DrawPolygonPoints(int32_t EngineKind, GLenum GLKind, bool Software)
{
    const TPanelPolygonPoints& points = PanelPolygonPoints();
    if (Software) {
        vcBegin(EngineKind);
        for (int32_t i = 0; i < points.Count; ++i)
            vcVertex2(points.Points[size_t(i)].X, points.Points[size_t(i)].Y);
        vcEnd();
        return;
    }
    vcGL.glBegin(GLKind);
    for (int32_t i = 0; i < points.Count; ++i)
        vcGL.glVertex2d(points.Points[size_t(i)].X, points.Points[size_t(i)].Y);
    vcGL.glEnd();
}

}  // namespace

void PanelFillQuarterDisc(vcTVector2i Centre, int32_t Radius, int32_t Quadrant, bool Software)
{
    TPanelPolygonPoints& points = PanelPolygonPoints();
    points.Clear();
    // The centre comes first, so the polygon closes along the two straight radii. With the seven
    // arc points this gives eight vertices of a convex shape, and GL_POLYGON requires convexity.
    points.Add(Centre.X, Centre.Y);
    PanelAddQuarterArc(Quadrant, Centre.X, Centre.Y, Radius);
    DrawPolygonPoints(vcpmPolygonFilled, GL_POLYGON, Software);
}

// Bits 1, 2, 4 and 8 of Corners round the corners at P1, (P2.X, P1.Y), P2 and (P1.X, P2.Y); a
// corner whose bit is clear stays a single sharp point. P1 must be the corner with the smaller
// coordinates, and Radius at most half the shorter side, or neighbouring arcs run over each other.
void PanelDrawRoundedRectangle(vcTVector2i P1, vcTVector2i P2, int32_t Radius, uint32_t Corners, bool Software)
{
    if (Software) {
        vcRoundRectCornersOutline(P1.X, P1.Y, P2.X, P2.Y, Radius, Corners);
        return;
    }
    TPanelPolygonPoints& points = PanelPolygonPoints();
    points.Clear();
    const double r = Radius;
    // The quadrants follow in the order 2, 3, 0, 1, so each arc ends where the next straight side
    // begins. With P1 = (0, 0) and Radius 4 the first arc runs from (0, 4) to (4, 0), and the side
    // along P1.Y goes on from there.
    if (Corners & 1)
        PanelAddQuarterArc(2, P1.X + r, P1.Y + r, r);
    else
        points.Add(P1.X, P1.Y);
    if (Corners & 2)
        PanelAddQuarterArc(3, P2.X - r, P1.Y + r, r);
    else
        points.Add(P2.X, P1.Y);
    if (Corners & 4)
        PanelAddQuarterArc(0, P2.X - r, P2.Y - r, r);
    else
        points.Add(P2.X, P2.Y);
    if (Corners & 8)
        PanelAddQuarterArc(1, P1.X + r, P2.Y - r, r);
    else
        points.Add(P1.X, P2.Y);
    DrawPolygonPoints(vcpmLineLoop, GL_LINE_LOOP, false);
}

// Each mesh line holds two indices into the vertex array. A vertex is scaled first and then moved
// by Origin, and its Z is ignored: with Origin.X = 100 and Scale = 2, a vertex at X = 3 lands on
// 106.
void PanelDrawLineMesh(vcTVector2i Origin, double Scale, const vcTLineMesh& Mesh, bool Software)
{
    if (Software)
        vcBegin(vcpmLines);
    else
        vcGL.glBegin(GL_LINES);
    for (int32_t i = 0; i < Mesh.LineCount; ++i) {
        for (int32_t k = 0; k < 2; ++k) {
            const auto& v = Mesh.Vertices[size_t(Mesh.Lines[size_t(i)].V[k])];
            const double x = Origin.X + Scale * v.X, y = Origin.Y + Scale * v.Y;
            if (Software)
                vcVertex2(x, y);
            else
                vcGL.glVertex2d(x, y);
        }
    }
    if (Software)
        vcEnd();
    else
        vcGL.glEnd();
}

void PanelDrawText(double X, double Y, const std::string& Text, bool Software)
{
    vcMoveTo(X, Y);
    if (Software)
        vcTextOutAtCursor(Text);
    else
        vcTextOutAtCursorGL(Text);
}

double PanelTextWidth(const std::string& Text) { return vcTextExtent(Text).X; }

// Each call pushes a saved scissor state that PanelEndClip has to pop, so the two must be paired
// on every path, early returns included. In software mode the clip is widened by 2 on each side.
void PanelBeginClip(const TRectangle& R, bool Software)
{
    vcPushState(vcsmScissor);
    if (Software)
        vcSetScissor(R.P1.X - 2, R.P1.Y - 2, R.P2.X + 2, R.P2.Y + 2);
    else
        vcSetScissor(R.P1.X, R.P1.Y, R.P2.X, R.P2.Y);
}

void PanelEndClip() { vcPopState(); }

namespace {

using TIconPoints = std::initializer_list<std::pair<double, double>>;

// Builds an icon from one closed outline and hands it to the caller. Centring comes before turning
// and flipping so that both work around the icon's middle. The flip negates Y after the rotation;
// swapping the two steps would reverse the effective turn.
std::unique_ptr<vcTLineMesh> Icon(TIconPoints Points, double Angle, bool Mirrored)
{
    auto mesh = std::make_unique<vcTLineMesh>();
    AddClosedOutline(*mesh, Points);
    CenterMesh(*mesh);
    if (Angle != 0)
        RotateMesh(*mesh, Angle);
    if (Mirrored)
        ScaleMesh(*mesh, 1, -1, 1);
    FinishMesh(*mesh);
    return mesh;
}

// An initializer_list does not own its elements. These constants are initialised directly from
// braces, so their arrays live as long as they do, whereas a list written inside a call to Icon
// lasts only until that call's full expression ends.
const TIconPoints BackPoints = {{0, 5}, {2, 5}, {2, 2}, {8, 2}, {8, 5}, {10, 5}, {5, 10}};
const TIconPoints TrianglePoints = {{1, 2}, {9, 2}, {5, 8}};
const TIconPoints PlusPoints = {{2, 4}, {4, 4}, {4, 2}, {6, 2}, {6, 4}, {8, 4},
                                {8, 6}, {6, 6}, {6, 8}, {4, 8}, {4, 6}, {2, 6}};

}  // namespace

// The arrow's tip lies on the Y axis of the centred outline. A quarter turn brings it onto the X
// axis, where the later Y flip does not move it, so the opposite angles make the back and forward
// icons point opposite ways.
std::unique_ptr<vcTLineMesh> PanelIconBack() { return Icon(BackPoints, std::numbers::pi / 2, true); }
std::unique_ptr<vcTLineMesh> PanelIconForward() { return Icon(BackPoints, -std::numbers::pi / 2, true); }

// Built by hand because the figure is not a single closed outline: vertices 2 and 3 each join
// three lines. The line table refers to vertices by the order in which they were added, so
// reordering the first table means renumbering the second.
std::unique_ptr<vcTLineMesh> PanelIconRoot()
{
    auto mesh = std::make_unique<vcTLineMesh>();
    const double v[9][2] = {{2, 2}, {6, 2}, {6, 4}, {4, 6}, {2, 6}, {4, 4}, {10, 4}, {10, 10}, {4, 10}};
    for (const auto& p : v)
        mesh->AddVertex(p[0], p[1], 0);
    const int32_t lines[10][2] = {{0, 1}, {1, 2}, {2, 5}, {5, 3}, {3, 4}, {4, 0}, {2, 6}, {6, 7}, {7, 8}, {8, 3}};
    for (const auto& l : lines)
        mesh->AddLine(l[0], l[1]);
    CenterMesh(*mesh);
    ScaleMesh(*mesh, 1, -1, 1);
    FinishMesh(*mesh);
    return mesh;
}

std::unique_ptr<vcTLineMesh> PanelIconButtonsShown() { return Icon(TrianglePoints, std::numbers::pi / 2, false); }
std::unique_ptr<vcTLineMesh> PanelIconButtonsHidden() { return Icon(TrianglePoints, -std::numbers::pi / 2, false); }
std::unique_ptr<vcTLineMesh> PanelIconExpand() { return Icon(PlusPoints, 0, false); }
std::unique_ptr<vcTLineMesh> PanelIconCollapse() { return Icon({{2, 4}, {8, 4}, {8, 6}, {2, 6}}, 0, false); }
std::unique_ptr<vcTLineMesh> PanelIconMinimize() { return Icon(TrianglePoints, 0, true); }
std::unique_ptr<vcTLineMesh> PanelIconRestore() { return Icon(TrianglePoints, 0, false); }
std::unique_ptr<vcTLineMesh> PanelIconMaximize() { return Icon({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, 0, true); }

std::unique_ptr<vcTLineMesh> PanelIconClose()
{
    // The outline is an upright plus with arms 2 wide and 10 long; the eighth of a turn makes a
    // diagonal cross of it.
    return Icon({{0, 4}, {4, 4}, {4, 0}, {6, 0}, {6, 4}, {10, 4}, {10, 6}, {6, 6}, {6, 10}, {4, 10}, {4, 6}, {0, 6}},
                -std::numbers::pi / 4, true);
}

void TRectangleList::Add(const TRectangle& R)
{
    if (RectangleCount >= int32_t(Rectangles.size()))
        Rectangles.resize(Rectangles.size() + 256);
    Rectangles[size_t(RectangleCount)] = R;
    ++RectangleCount;
}

// Cutting the area out first keeps the list free of overlap, so no spot is filled twice, which
// would show with a translucent colour. Inserting the same rectangle again simply replaces it.
void TRectangleList::Insert(vcTVector2i P1, vcTVector2i P2)
{
    const TRectangle r{true, P1, P2};
    Subtract(r);
    Add(r);
}

void TRectangleList::Remove(vcTVector2i P1, vcTVector2i P2) { Subtract(TRectangle{true, P1, P2}); }

// Replaces each valid rectangle that meets R with up to four pieces around it. Removing (4, 4)-(6,
// 6) from (0, 0)-(10, 10) leaves (0, 0)-(10, 4), (6, 4)-(10, 10), (0, 6)-(6, 10) and (0, 4)-(4,
// 6), whose areas 40, 24, 24 and 8 add up to 96.
void TRectangleList::Subtract(const TRectangle& R)
{
    // The count is fixed before the loop because Add appends to the same list; the new pieces
    // already lie outside R and need no second pass.
    const int32_t count = RectangleCount;
    for (int32_t i = 0; i < count; ++i) {
        // This has to be a copy, not a reference, since Add may resize the vector and move its
        // elements.
        const TRectangle q = Rectangles[size_t(i)];
        if (!q.Valid)
            continue;
        // Rectangles that only touch R pass this test too. They are cut into one piece of the same
        // size plus pieces without area, which are dropped below.
        if (R.P2.X < q.P1.X || q.P2.X < R.P1.X || R.P2.Y < q.P1.Y || q.P2.Y < R.P1.Y)
            continue;
        TRectangle pieces[4];
        // Each step cuts its piece from what the previous one left over, so the pieces never
        // overlap. The top piece takes the full width, and the later ones are limited to the
        // remaining rows and columns.
        TRectangle rest = q;
        // Top.
        if (rest.Valid) {
            if (rest.P1.Y <= R.P1.Y && R.P1.Y <= rest.P2.Y) {
                pieces[0] = {true, rest.P1, {{{rest.P2.X, R.P1.Y}}}};
                rest.P1.Y = R.P1.Y;
            } else if (rest.P2.Y < R.P1.Y) {
                rest.Valid = false;
            }
        }
        // Right.
        if (rest.Valid) {
            if (rest.P1.X <= R.P2.X && R.P2.X <= rest.P2.X) {
                pieces[1] = {true, {{{R.P2.X, rest.P1.Y}}}, rest.P2};
                rest.P2.X = R.P2.X;
            } else if (R.P2.X < rest.P1.X) {
                rest.Valid = false;
            }
        }
        // Bottom.
        if (rest.Valid) {
            if (rest.P1.Y <= R.P2.Y && R.P2.Y <= rest.P2.Y) {
                pieces[2] = {true, {{{rest.P1.X, R.P2.Y}}}, rest.P2};
                rest.P2.Y = R.P2.Y;
            } else if (R.P2.Y < rest.P1.Y) {
                rest.Valid = false;
            }
        }
        // Left.
        if (rest.Valid) {
            if (rest.P1.X <= R.P1.X && R.P1.X <= rest.P2.X)
                pieces[3] = {true, rest.P1, {{{R.P1.X, rest.P2.Y}}}};
            else if (rest.P2.X < R.P1.X)
                rest.Valid = false;
        }
        // The old entry is only marked invalid and keeps its slot, so RectangleCount includes dead
        // entries and every reader must check Valid.
        Rectangles[size_t(i)].Valid = false;
        for (const TRectangle& p : pieces)
            if (p.Valid && p.P1.X != p.P2.X && p.P1.Y != p.P2.Y)
                Add(p);
    }
}

// Outlines each piece on its own, so a rectangle that was cut shows the seams between its pieces.
void TRectangleList::RenderL(bool Software) const
{
    for (int32_t i = 0; i < RectangleCount; ++i)
        if (Rectangles[size_t(i)].Valid)
            PanelDrawRectangle(Rectangles[size_t(i)].P1, Rectangles[size_t(i)].P2, Software);
}

void TRectangleList::RenderF(bool Software) const
{
    for (int32_t i = 0; i < RectangleCount; ++i)
        if (Rectangles[size_t(i)].Valid)
            PanelFillRectangle(Rectangles[size_t(i)].P1, Rectangles[size_t(i)].P2, Software);
}

// One list shared by all callers. Rendering does not empty it, so entries stay until they are
// removed.
TRectangleList& PanelRectangles()
{
    static TRectangleList list;
    return list;
}

}  // namespace vialtro::panels3d
