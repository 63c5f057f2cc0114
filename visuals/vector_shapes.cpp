/*
 * Reads vector shapes from text lines, normalises them and draws their fills and outlines, whole
 * or in part. A list owns shapes and a shape owns paths; each path point carries a parameter U,
 * its share of the path's length from 0 to 1. Process has to run after loading and before drawing,
 * since the drawing cuts paths by U. Draw and DrawSection take pens and brushes from the global
 * ShapeBlender and not from the shape's own colours, so the caller copies those over first.
 */
#include "visuals/vector_shapes.h"

#include "core/error.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>

namespace vialtro {

using namespace polyra;

// Shared by all shapes: whatever is set here applies to each later Draw until Initialize resets
// it.
TBlender ShapeBlender;

// Too faint a product of weight and alpha skips the drawing altogether; 0.002 * 0.5 = 0.001 is
// just enough.
bool PenDraws(double Weight, const TShapePen& Pen) { return Weight * Pen.Alpha >= 0.001 && Pen.Style != psClear; }
bool BrushDraws(double Weight, const TShapeBrush& Brush)
{
    return Weight * Brush.Alpha >= 0.001 && Brush.Style != bsClear;
}
// The P and B lines of a shape list index this table, so reordering it recolours existing lists.
// Entry 0 serves shapes without a P or B line before them.
const std::array<vcTColor3, 6> ShapePalette = {
    vcTColor3{0.5, 0.5, 0.5}, vcTColor3{1, 1, 1}, vcTColor3{0.8, 0.4, 0},
    vcTColor3{1, 0.5, 0},     vcTColor3{0, 0, 0.8}, vcTColor3{0, 0, 1},
};

// Replaces every field, not just the mode, so factor, pens and brushes must be set after this
// call.
void TBlender::Initialize(TBlenderMode AMode)
{
    *this = TBlender{};
    Mode = AMode;
}

// ---------------------------------------------------------------------------
// Paths

void TVectorPath::GenerateCorner(int32_t Quadrant, double X, double Y, double RadiusX, double RadiusY)
{
    const double a1 = Quadrant * std::numbers::pi / 2, a2 = (Quadrant + 1) * std::numbers::pi / 2;
    for (int32_t k = 0;; ++k) {
        const double a = a1 + 0.2 * k;
        // The end angle is left to the line after the loop, which hits it exactly and only once.
        if (a >= a2)
            break;
        Vertex(X + std::cos(a) * RadiusX, Y + std::sin(a) * RadiusY);
    }
    Vertex(X + std::cos(a2) * RadiusX, Y + std::sin(a2) * RadiusY);
}

// Starts at the left middle and goes to the Y1 side first, like the rounded version, so that U
// begins at the same place and runs the same way on both.
void TVectorPath::GenerateRectangle(double X1, double Y1, double X2, double Y2)
{
    const double mx = (X1 + X2) / 2, my = (Y1 + Y2) / 2;
    for (auto [x, y] : {std::pair{X1, my}, {X1, Y1}, {mx, Y1}, {X2, Y1}, {X2, my}, {X2, Y2}, {mx, Y2}, {X1, Y2}, {X1, my}})
        Vertex(x, y);
}

// The quadrants go 2, 3, 0, 1 so that each arc starts where the previous side ends: quadrant 2
// runs from (X1, Y1 + RadiusY) to (X1 + RadiusX, Y1). The radii are used as given, so the outline
// keeps its form only while they are at most half the sides.
void TVectorPath::GenerateRoundedRectangle(double X1, double Y1, double X2, double Y2, double RadiusX, double RadiusY)
{
    const double mx = (X1 + X2) / 2, my = (Y1 + Y2) / 2;
    Vertex(X1, my);
    GenerateCorner(2, X1 + RadiusX, Y1 + RadiusY, RadiusX, RadiusY);
    Vertex(mx, Y1);
    GenerateCorner(3, X2 - RadiusX, Y1 + RadiusY, RadiusX, RadiusY);
    Vertex(X2, my);
    GenerateCorner(0, X2 - RadiusX, Y2 - RadiusY, RadiusX, RadiusY);
    Vertex(mx, Y2);
    GenerateCorner(1, X1 + RadiusX, Y2 - RadiusY, RadiusX, RadiusY);
    Vertex(X1, my);
}

void TVectorPath::Process()
{
    if (Vertices.empty())
        return;
    // Lengths of points near the largest number are measured scaled down
    // (by a power of two, so that ordinary paths keep their exact values).
    for (const double scale : {1.0, 0x1p-600}) {
        Vertices[0].U = 0;
        for (size_t i = 1; i < Vertices.size(); ++i)
            Vertices[i].U = Vertices[i - 1].U + std::hypot(Vertices[i].X * scale - Vertices[i - 1].X * scale,
                                                           Vertices[i].Y * scale - Vertices[i - 1].Y * scale);
        // An infinite sum starts the second, scaled pass, which overwrites all U again. The scale
        // cancels out in the division by the total.
        if (std::isfinite(Vertices.back().U))
            break;
    }
    const double total = Vertices.back().U;
    for (TPathPoint& p : Vertices)
        p.U = total > 0 ? p.U / total : 0;
}

namespace {

// The point of the path at parameter U, found from index I on (the first
// point with U(P[I]) >= U); sent to the primitive.
void SendPointAt(const std::vector<TPathPoint>& P, size_t I, double U)
{
    const TPathPoint& b = P[I];
    // Taken for an exact hit, for a U past the end (the last point) and for one before the start
    // (the first point), so U is in effect clamped to the path.
    if (b.U <= U || I == 0) {
        vcVertex2(b.X, b.Y);
        return;
    }
    const TPathPoint& a = P[I - 1];
    const double span = b.U - a.U;
    // With U 0.4 at (50, 10) and 0.6 at (50, 30), U 0.5 gives t = 0.5 and the point (50, 20).
    const double t = span > 0 ? (U - a.U) / span : 0;
    vcVertex2(a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t);
}

// Needs a path that is not empty and a U that never decreases along it. If no point reaches U, the
// last index is returned.
size_t FirstAtOrAfter(const std::vector<TPathPoint>& P, double U)
{
    size_t i = 0;
    while (i + 1 < P.size() && P[i].U < U)
        ++i;
    return i;
}

void SetColor(const vcTColor3& C, double A) { vcSetColor4(vcColor4(C.R, C.G, C.B, A)); }

// A solid pen sets pattern and stippling as well, or it would inherit those of a pattern pen drawn
// before it. The weight only scales the alpha.
void ApplyPen(double Weight, const TShapePen& Pen)
{
    const uint32_t pattern = Pen.Style == psPattern ? 0xFF00FF00u : 0xFFFFFFFFu;
    vcSetLinePatternIndex(pattern);
    vcSetLineStippling(Pen.Style == psPattern);
    SetColor(Pen.Color, Weight * Pen.Alpha);
}

void ApplyBrush(double Weight, const TShapeBrush& Brush)
{
    if (Brush.Style == bsPattern) {
        vcSetPolygonPattern(Brush.Pattern);
        vcSetPolygonPatternAngle(Brush.PatternAngle);
        vcSetPolygonPatternScale(Brush.PatternScale);
    } else {
        // Clears the pattern that an earlier brush may have set.
        vcSetPolygonPattern(nullptr);
    }
    SetColor(Brush.Color, Weight * Brush.Alpha);
}

// The state groups the drawing of a shape changes: line, polygon, colour.
class TShapeState {
public:
    TShapeState() { vcPushState(vcsmLine | vcsmPolygon | vcsmColor); }
    ~TShapeState() { vcPopState(); }
    // A copy would pop a state that it never pushed.
    TShapeState(const TShapeState&) = delete;
    TShapeState& operator=(const TShapeState&) = delete;
};

}  // namespace

// Sends the point at StartU, the path points strictly between and the point at EndU; the strict
// comparisons keep a path point lying exactly on a limit from being sent twice. Must be called
// between vcBegin and vcEnd.
void TVectorPath::GenerateVertices(double StartU, double EndU) const
{
    if (Vertices.empty())
        return;
    const size_t first = FirstAtOrAfter(Vertices, StartU);
    SendPointAt(Vertices, first, StartU);
    for (size_t j = first; j < Vertices.size(); ++j)
        if (Vertices[j].U > StartU && Vertices[j].U < EndU)
            vcVertex2(Vertices[j].X, Vertices[j].Y);
    SendPointAt(Vertices, FirstAtOrAfter(Vertices, EndU), EndU);
}

// ---------------------------------------------------------------------------
// Shapes

TVectorPath* TShape::AddPath()
{
    // The path is held by pointer, so the address returned stays valid when more paths are added.
    Paths.push_back(std::make_unique<TVectorPath>());
    return Paths.back().get();
}

// Each path gets its own range from 0 to 1, so a part drawn later is the same fraction of every
// path.
void TShape::Process()
{
    for (auto& p : Paths)
        p->Process();
}

// Line strips leave an open path open. The pen state stays set afterwards; Draw is what restores
// it.
void TShape::DrawPen(double Weight, const TShapePen& APen, double StartU, double EndU) const
{
    if (!PenDraws(Weight, APen))
        return;
    ApplyPen(Weight, APen);
    for (const auto& p : Paths) {
        vcBegin(vcpmLineStrip);
        p->GenerateVertices(StartU, EndU);
        vcEnd();
    }
}

void TShape::DrawBrush(double Weight, const TShapeBrush& ABrush) const
{
    if (!BrushDraws(Weight, ABrush))
        return;
    ApplyBrush(Weight, ABrush);
    // All paths go into one complex polygon, so they are filled together and not one over the
    // other.
    vcBeginComplexPolygon();
    for (const auto& p : Paths) {
        vcBegin(vcpmPolygonFilled);
        p->GenerateVertices(0, 1);
        vcEnd();
    }
    vcEndComplexPolygon();
}

// The loop joins the two ranges by straight lines, from EndU1 to StartU2 and from EndU2 back to
// StartU1. On a closed path with ranges 0..0.25 and 0.75..1 the second join has no length.
void TShape::DrawPenSection(double Weight, const TShapePen& APen, double StartU1, double EndU1, double StartU2,
                            double EndU2) const
{
    if (!PenDraws(Weight, APen))
        return;
    ApplyPen(Weight, APen);
    for (const auto& p : Paths) {
        vcBegin(vcpmLineLoop);
        p->GenerateVertices(StartU1, EndU1);
        p->GenerateVertices(StartU2, EndU2);
        vcEnd();
    }
}

// Fills the area bounded by the same loop, so with equal ranges the outline of DrawPenSection fits
// around it.
void TShape::DrawBrushSection(double Weight, const TShapeBrush& ABrush, double StartU1, double EndU1, double StartU2,
                              double EndU2) const
{
    if (!BrushDraws(Weight, ABrush))
        return;
    ApplyBrush(Weight, ABrush);
    vcBeginComplexPolygon();
    for (const auto& p : Paths) {
        vcBegin(vcpmPolygonFilled);
        p->GenerateVertices(StartU1, EndU1);
        p->GenerateVertices(StartU2, EndU2);
        vcEnd();
    }
    vcEndComplexPolygon();
}

// The range cuts only the outline; the fill is always whole. Brushes come before pens so that the
// outline lies on top, and a mode other than these two draws nothing.
void TShape::Draw(double StartU, double EndU) const
{
    TShapeState saved;
    const TBlender& b = ShapeBlender;
    if (b.Mode == bmSingle) {
        DrawBrush(1, b.Brush);
        DrawPen(1, b.Pen, StartU, EndU);
    } else if (b.Mode == bmWeighted) {
        // With Factor 0.25 the first brush gets weight 0.75 and the second 0.25. At 0 or 1 one of
        // them has no weight and is skipped.
        DrawBrush(1 - b.Factor, b.Brush1);
        DrawBrush(b.Factor, b.Brush2);
        DrawPen(1 - b.Factor, b.Pen1, StartU, EndU);
        DrawPen(b.Factor, b.Pen2, StartU, EndU);
    }
}

void TShape::DrawSection(double StartU1, double EndU1, double StartU2, double EndU2) const
{
    TShapeState saved;
    const TBlender& b = ShapeBlender;
    if (b.Mode == bmSingle) {
        DrawBrushSection(1, b.Brush, StartU1, EndU1, StartU2, EndU2);
        DrawPenSection(1, b.Pen, StartU1, EndU1, StartU2, EndU2);
    } else if (b.Mode == bmWeighted) {
        DrawBrushSection(1 - b.Factor, b.Brush1, StartU1, EndU1, StartU2, EndU2);
        DrawBrushSection(b.Factor, b.Brush2, StartU1, EndU1, StartU2, EndU2);
        DrawPenSection(1 - b.Factor, b.Pen1, StartU1, EndU1, StartU2, EndU2);
        DrawPenSection(b.Factor, b.Pen2, StartU1, EndU1, StartU2, EndU2);
    }
}

// Counts the edges crossed to the left of the point; an odd count means inside. The paths are
// joined into one ring, so the links from one path to the next and from the last point to the
// first count as edges too.
bool TShape::PointInside(double X, double Y) const
{
    std::vector<const TPathPoint*> ring;
    for (const auto& p : Paths)
        for (const TPathPoint& v : p->Vertices)
            ring.push_back(&v);
    bool inside = false;
    for (size_t i = 0; i < ring.size(); ++i) {
        const TPathPoint& a = *ring[i];
        const TPathPoint& b = *ring[(i + 1) % ring.size()];
        // Leaving out the lower end of an edge makes a vertex shared by two edges count once.
        // Nearly level edges are skipped, which also keeps the division below away from zero.
        if (!((a.Y < Y && Y <= b.Y) || (b.Y < Y && Y <= a.Y)) || std::abs(a.Y - b.Y) <= 1e-5)
            continue;
        const double crossing = a.X + (Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
        if (X > crossing)
            inside = !inside;
    }
    return inside;
}

// ---------------------------------------------------------------------------
// Lists

TShape* TShapeList::AddShape(int32_t PenColor, int32_t BrushColor)
{
    auto shape = std::make_unique<TShape>();
    // The indices are not checked here; the loader passes 0 or a result of PaletteIndex.
    shape->PenColor = ShapePalette[size_t(PenColor)];
    shape->BrushColor = ShapePalette[size_t(BrushColor)];
    Shapes.push_back(std::move(shape));
    return Shapes.back().get();
}

namespace {

// Removes spaces, tabs and other control characters. Without the cast, bytes from 0x80 up would be
// negative where char is signed and be removed as well.
std::string_view Trimmed(std::string_view S)
{
    while (!S.empty() && static_cast<unsigned char>(S.front()) <= ' ')
        S.remove_prefix(1);
    while (!S.empty() && static_cast<unsigned char>(S.back()) <= ' ')
        S.remove_suffix(1);
    return S;
}

int32_t PaletteIndex(std::string_view Text)
{
    const std::string_view t = Trimmed(Text);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be the number, so "2x" fails, and so does "+2", as from_chars takes no
    // plus sign.
    if (ec != std::errc() || end != t.data() + t.size() || t.empty())
        throw EVialtroError("'" + std::string(t) + "' is not a valid integer value");
    if (v < 0 || v >= int32_t(ShapePalette.size()))
        throw EVialtroError("Palette index out of range (" + std::to_string(v) + ")");
    return v;
}

}  // namespace

double TShapeList::GetValue(std::string& Text)
{
    const size_t comma = Text.find(',');
    const std::string part = Text.substr(0, comma);
    // The value is cut off before it is parsed, so the text has moved on even when the parse
    // throws.
    Text = comma == std::string::npos ? std::string() : Text.substr(comma + 1);
    const std::string_view t = Trimmed(part);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts "inf" and "nan", which would spoil the extents in Process.
    if (ec != std::errc() || end != t.data() + t.size() || t.empty() || !std::isfinite(v))
        throw EVialtroError("'" + std::string(t) + "' is not a valid floating point value");
    return v;
}

// Adds to the shapes already in the list. A bad line throws, and what was read before it stays.
void TShapeList::LoadFromStringList(const std::vector<std::string>& StringList)
{
    // Colours apply to shapes begun after the P or B line, not to the current one.
    int32_t pen = 0, brush = 0;
    TShape* shape = nullptr;
    TVectorPath* path = nullptr;
    for (const std::string& line : StringList) {
        if (Trimmed(line).empty())
            continue;
        // The first character is taken untrimmed, so an indented star is read as a point and
        // raises.
        switch (line[0]) {
        case '*':
            shape = AddShape(pen, brush);
            // Otherwise the next point would go into a path of the previous shape.
            path = nullptr;
            break;
        case '+':
            if (!shape)
                shape = AddShape(pen, brush);
            path = shape->AddPath();
            break;
        case ';':
            break;
        case 'B':
            brush = PaletteIndex(std::string_view(line).substr(1));
            break;
        case 'P':
            pen = PaletteIndex(std::string_view(line).substr(1));
            break;
        default: {
            std::string text = line;
            // Both numbers are read before a shape or path is made, so a bad point leaves no empty
            // one behind. Text after a second comma is ignored.
            const double x = GetValue(text);
            const double y = GetValue(text);
            if (!shape)
                shape = AddShape(pen, brush);
            if (!path)
                path = shape->AddPath();
            path->Vertex(x, y);
            break;
        }
        }
    }
}

void TShapeList::LoadFromFile(const std::filesystem::path& Filename)
{
    std::ifstream in(Filename, std::ios::binary);
    if (!in)
        throw EVialtroError("Cannot open file \"" + Filename.string() + "\"");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The file is opened in binary mode, so the CR of a CR LF line end is still there.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    if (in.bad())
        throw EVialtroError("Cannot read file \"" + Filename.string() + "\"");
    LoadFromStringList(lines);
}

// Measures U on the original points, then fits all shapes together into Aspect * Height by Height,
// keeping their places relative to each other. A second call would measure U on the fitted points,
// which can differ when X and Y were stretched unequally.
void TShapeList::Process()
{
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    for (auto& s : Shapes) {
        s->Process();
        for (const auto& p : s->Paths)
            for (const TPathPoint& v : p->Vertices) {
                x1 = std::min(x1, v.X);
                x2 = std::max(x2, v.X);
                y1 = std::min(y1, v.Y);
                y2 = std::max(y2, v.Y);
            }
    }
    // Halved (exactly) so that the extent of points near the largest
    // number does not overflow.
    const double w = x2 / 2 - x1 / 2, h = y2 / 2 - y1 / 2;
    for (auto& s : Shapes)
        for (auto& p : s->Paths)
            for (TPathPoint& v : p->Vertices) {
                // For points from 0 to 10 with Aspect 2 and Height 1, w is 5 and x = 10 becomes 2
                // * (5 / 5 - 0.5) = 1. Without extent the coordinate is 0 instead of a division by
                // zero.
                v.X = w > 0 ? Aspect * Height * ((v.X / 2 - x1 / 2) / w - 0.5) : 0;
                v.Y = h > 0 ? Height * ((v.Y / 2 - y1 / 2) / h - 0.5) : 0;
            }
}

void TShapeList::Draw(double StartU, double EndU) const
{
    // Later shapes are drawn over earlier ones, all with the same blender settings.
    for (const auto& s : Shapes)
        s->Draw(StartU, EndU);
}

}  // namespace vialtro
