// The entity readers of the DXF reader and the MTEXT content parser.
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/dxf_in/dxf_in_map.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/codepage.h"
#include "core/log.h"
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drivers/ellipse_arc.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

double Deg(double rad) { return rad * 180.0 / M_PI; }

// A breakline's points in the polyline's own plane, each bulged segment
// replaced by the chords the drawing's arcs are drawn with (within the
// arc chord tolerance), heights running evenly along the arc; Map takes a
// point of the plane into the world.
template <class TV, class TMap>
std::vector<TPoint3f> ChordedBreakline(const std::vector<TV>& Vertices, bool Closed, TMap Map)
{
    std::vector<TPoint3f> points;
    points.reserve(Vertices.size());
    // Takes its coordinates by value, so Map can change them in place without touching the
    // vertices.
    auto add = [&](double x, double y, double z) {
        Map(x, y, z);
        points.push_back({x, y, z});
    };
    const size_t n = Vertices.size();
    std::vector<polyra::vcTVector2> arc;
    for (size_t i = 0; i < n; ++i) {
        const TV& a = Vertices[i];
        // Each vertex is added here once, and an arc adds only its inner points after it. In a
        // closed line the first vertex is not repeated at the end. The bulge of the last vertex
        // counts only when the line is closed, as its segment leads back to the first.
        add(a.X, a.Y, a.Z);
        if (a.Bulge == 0 || !std::isfinite(a.Bulge) || (i + 1 == n && !Closed))
            continue;
        const TV& b = Vertices[(i + 1) % n];
        TRealPoint c;
        double start = 0, end = 0, r = 0;
        BulgeArc({a.X, a.Y}, {b.X, b.Y}, a.Bulge, c, start, end, r);
        // Written as a negation so that a NaN radius is refused too; the segment then stays a
        // straight chord.
        if (!(r > 0) || !std::isfinite(r))
            continue;
        // BulgeArc's angles are turned from degrees into radians here.
        EllipseArcPoints(c.xi, c.yi, r, r, 0, start * M_PI / 180, end * M_PI / 180, arc);
        // With fewer than three points there is nothing between the two ends, and the vertices
        // alone describe the segment.
        if (arc.size() < 3)
            continue;
        // The arc runs counter-clockwise; a negative bulge runs from b to a.
        if (a.Bulge < 0)
            std::reverse(arc.begin(), arc.end());
        const size_t m = arc.size() - 1;
        // The first and last points of the arc are skipped because they are the vertices a and b
        // themselves. With heights 10 and 14 and m of 4, the inner points get 11, 12 and 13.
        for (size_t k = 1; k < m; ++k) {
            const double f = static_cast<double>(k) / static_cast<double>(m);
            add(arc[k].X, arc[k].Y, a.Z + (b.Z - a.Z) * f);
        }
    }
    return points;
}

// Whether the whole text reads as a number with '.' as separator.
bool IsWholeNumber(std::string_view s)
{
    s = TrimBlanks(s);
    if (s.empty())
        return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else if ((c == 'e' || c == 'E') && digits) {
            // An exponent needs a digit before it and at least one after it, and must run to the
            // end: "1.5e3" passes, "1e" and "1e3m" do not.
            size_t k = i + 1;
            if (k < s.size() && (s[k] == '+' || s[k] == '-'))
                ++k;
            if (k >= s.size())
                return false;
            for (; k < s.size(); ++k)
                if (s[k] < '0' || s[k] > '9')
                    return false;
            return true;
        } else {
            return false;
        }
    }
    // A sign or a dot alone is no number, while "5." and ".5" are.
    return digits;
}

// A text's pre-processing hint: a number with a decimal point is a height.
int32_t TextHint(std::string_view s)
{
    // "125.40" counts as a height. "125" counts as a name for want of a point, and so does "12,5",
    // as the comma is no separator here.
    return IsWholeNumber(s) && s.find('.') != std::string_view::npos ? dxcHeights : dxcNames;
}

// The Latin letters of the Greek text styles replaced by their Greek ones.
std::string GreekLetters(const std::string& s)
{
    static const char* const table[][2] = {
        {"a", "α"}, {"A", "Α"}, {"b", "β"}, {"B", "Β"}, {"c", "χ"}, {"C", "Χ"}, {"d", "δ"}, {"D", "Δ"},
        {"e", "ε"}, {"E", "Ε"}, {"f", "φ"}, {"F", "Φ"}, {"g", "γ"}, {"G", "Γ"}, {"h", "η"}, {"H", "Η"},
        {"i", "ι"}, {"I", "Ι"}, {"j", "ξ"}, {"J", "Ξ"}, {"k", "κ"}, {"K", "Κ"}, {"l", "λ"}, {"L", "Λ"},
        {"m", "μ"}, {"M", "Μ"}, {"n", "ν"}, {"N", "Ν"}, {"o", "ο"}, {"O", "Ο"}, {"p", "π"}, {"P", "Π"},
        {"q", "θ"}, {"Q", "Θ"}, {"r", "ρ"}, {"R", "Ρ"}, {"s", "σ"}, {"S", "Σ"}, {"t", "τ"}, {"T", "Τ"},
        {"u", "υ"}, {"U", "Υ"}, {"w", "ω"}, {"W", "Ω"}, {"x", "ξ"}, {"X", "Ξ"}, {"z", "ζ"}, {"Z", "Ζ"},
    };
    // Every letter is replaced once: the table maps single ASCII letters,
    // so one scan gives what the replacements in turn give.
    std::string out;
    // Each replaced letter grows from one byte to two in UTF-8, so twice the length is enough
    // without growing again.
    out.reserve(s.size() * 2);
    // Characters without a row in the table, such as digits, pass unchanged. So do the bytes of
    // text that is already Greek, because bytes of multi-byte UTF-8 characters are never ASCII.
    for (char c : s) {
        const char* rep = nullptr;
        for (const auto& row : table)
            if (row[0][0] == c) {
                rep = row[1];
                break;
            }
        if (rep)
            out += rep;
        else
            out += c;
    }
    static const std::string sigma = "σ";
    // A small sigma takes its final form only at the very end of the text: "sos" becomes "σος".
    if (out.size() >= sigma.size() && out.compare(out.size() - sigma.size(), sigma.size(), sigma) == 0)
        out.replace(out.size() - sigma.size(), sigma.size(), "ς");
    return out;
}

// Turns the two alignment numbers of a text into one from 0 to 8, row * 3 + column, with rows from
// top to bottom and columns from left to right. Horizontal 2 (right) with vertical 2 (middle)
// gives 1 * 3 + 2 = 5. ImportMText reaches the same numbering by taking 1 off the attachment.
int32_t AlignmentOf(int32_t horizontal, int32_t vertical)
{
    const int32_t column = horizontal == 1 || horizontal == 3 || horizontal == 4 || horizontal == 5 ? 1
                           : horizontal == 2                                                    ? 2
                                                                                                : 0;
    const int32_t row = vertical == 0 || vertical == 1 ? 2 : vertical == 2 ? 1 : 0;
    return row * 3 + column;
}

}  // namespace

// ---- shared ----

void TDXFin::SetLineAttributes(TDrawingItem& Item) const
{
    Item.SetColor(CurrentColor);
    Item.SetLWidth(CurrentLineWidth);
    Item.SetLType(CurrentLineType);
    // The factor of the entity and the one for the whole file multiply: 0.5 and 10 give 5.
    Item.SetLTypeFactor(CurrentLineFactor * GlobalLineFactor);
}

// Takes the item over. If the normal points straight up and the elevation is 0 the same item comes
// back; otherwise a mapped one is returned and the one given is destroyed, so callers must not
// keep a pointer to it. The length of the normal does not matter to the test, only its direction.
std::unique_ptr<TDrawingItem> TDXFin::ToWorld(std::unique_ptr<TDrawingItem> Item, double Nx, double Ny, double Nz,
                                             double Elevation)
{
    if (!Item || (Nx == 0 && Ny == 0 && Nz > 0 && Elevation == 0))
        return Item;
    return MappedItem(TPlaneMap::Ocs(Nx, Ny, Nz, Elevation), *Item, static_cast<TDrawingLayer*>(Item->Owner));
}

// Takes ownership and returns a borrowed pointer. An item stored in an open block is not yet
// counted in ItemsCreated; ImportBlockItems2 counts each copy of it that it puts in a layer.
TDrawingItem* TDXFin::PlaceItem(std::unique_ptr<TDrawingItem> Item)
{
    if (!Item)
        return nullptr;
    TDrawingItem* p = Item.get();
    if (BlockStarted && CurrentBlock) {
        TBlock::TItem entry;
        entry.Drawing = std::move(Item);
        CurrentBlock->Items.push_back(std::move(entry));
    } else if (auto* layer = static_cast<TDrawingLayer*>(p->Owner)) {
        // Items are made for a layer of the drawing (NewItemIn).
        layer->List.push_back(std::move(Item));
        ++ItemsCreated;
    }
    return p;
}

// False inside an open block, so lines in block definitions stay drawing items even on the chosen
// layer.
bool TDXFin::IsBreaklineLayer() const
{
    return ImportClass[dxcBreaklines] && !BlockStarted && SameTextIgnoringAsciiCase(CurrentLayer, ImportClassLayer[dxcBreaklines]);
}

namespace {

// Gives null when there is no layer, which the readers test before filling the item. The layer
// passed to the constructor is what PlaceItem later reads back as the item's Owner.
template <class T>
std::unique_ptr<T> NewItemIn(TDrawingLayer* layer)
{
    if (!layer)
        return nullptr;
    auto item = std::make_unique<T>(layer);
    item->SetDefaults();
    return item;
}

}  // namespace

// ---- LINE ----

int32_t TDXFin::ImportLine()
{
    // Clears what the entity before left in the current layer, colour and line settings, so it has
    // to come before the first group is read; CheckCommon then handles the groups this reader does
    // not take itself. The loop ends on the group 0 of the next entity and leaves that entity's
    // name in Value.
    ResetAttributes();
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 10: x1 = Real(); break;
        case 20: y1 = Real(); break;
        case 30: z1 = Real(); break;
        case 11: x2 = Real(); break;
        case 21: y2 = Real(); break;
        case 31: z2 = Real(); break;
        // The ends of a LINE are world coordinates, so its extrusion does not move them and is
        // passed over.
        case 210: case 220: case 230: break;
        default: CheckCommon(); break;
        }
    }
    // The counting pass only adds to the layer's counter and makes no item. In the import pass a
    // line on the breakline layer goes to the terrain instead of the drawing, not to both.
    if (PreProcessing) {
        AddHint(dxcBreaklines);
    } else if (!InBlocksOutsideBlock()) {
        if (IsBreaklineLayer()) {
            RegisterBreakline({{x1, y1, z1}, {x2, y2, z2}}, false);
        } else if (ImportDrawing) {
            if (auto line = NewItemIn<TDrawingLine>(ReNewLayer(CurrentLayer))) {
                SetLineAttributes(*line);
                line->AddPoint(-1, x1, y1, z1, false);
                line->AddPoint(-1, x2, y2, z2, false);
                PlaceItem(std::move(line));
            }
        }
    }
    return ended ? 0 : 2;
}

// ---- LWPOLYLINE ----

int32_t TDXFin::ImportLWPolyline()
{
    // Collects the vertices in the polyline's own plane, then sends them one of two ways: as a
    // breakline, with arcs cut into chords and each point mapped here, or as a drawing line that
    // keeps its bulges and is mapped whole by ToWorld.
    ResetAttributes();
    struct TV {
        double X, Y, Z, Bulge;
    };
    std::vector<TV> vertices;
    double pendingX = 0, elevation = 0;
    bool closed = false;
    int32_t announced = 0;
    double nx = 0, ny = 0, nz = 1;
    Value.clear();
    bool ended = true, early = false;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 90:
            announced = ToInt(Value);
            // An announced count of one or none ends the reading at once and leaves the groups
            // that follow unread. If no vertices came before it, the entity ends in the log
            // message below.
            if (announced <= 1) {
                early = true;
                Value.clear();
            }
            break;
        case 10: pendingX = Real(); break;
        case 20:
            // The vertex list grows with what is read, never with the count.
            vertices.push_back({pendingX, Real(), elevation, 0});
            break;
        case 38: elevation = Real(); break;
        case 42:
            if (!vertices.empty())
                vertices.back().Bulge = Real();
            break;
        // Only the lowest bit says closed; other flags may be set with it, as in 129.
        case 70: closed = (ToInt(Value) & 1) != 0; break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        default: CheckCommon(); break;
        }
        if (early)
            break;
    }
    const bool valid = vertices.size() >= 2;
    if (PreProcessing) {
        AddHint(dxcBreaklines);
    } else if (!valid) {
        // Logs the larger of the vertices read and the count announced: one vertex read with five
        // announced is reported as 5.
        LogLine("DxfIn: LWPolyline [" + CurrentLayer + "] " + TranslateText("με") + " " +
                std::to_string(std::max<size_t>(vertices.size(), static_cast<size_t>(std::max(announced, 0)))) +
                " " + TranslateText("Σημεία"));
    } else if (!InBlocksOutsideBlock()) {
        const auto m = ArbitraryAxisMatrix(nx, ny, nz);
        // The land layer is tested first: a layer chosen for both land and breaklines gives no
        // breakline and no drawing line here.
        if (!(cbLand_Checked && CurrentLayer == coLayerLand_Text) && IsBreaklineLayer())
            RegisterBreakline(ChordedBreakline(vertices, closed,
                                               [&](double& x, double& y, double& z) { MapPoint(m, x, y, z); }),
                              closed);
        if (cbLand_Checked && CurrentLayer == coLayerLand_Text) {
            // Land parcels are read elsewhere.
        } else if (IsBreaklineLayer()) {
            // Registered above, with its arcs.
        } else if (ImportDrawing) {
            if (auto line = NewItemIn<TDrawingLine>(ReNewLayer(CurrentLayer))) {
                SetLineAttributes(*line);
                for (const TV& v : vertices) {
                    TDrawingVertexR* p = line->AddPoint(-1, v.X, v.Y, v.Z, false);
                    if (p && v.Bulge != 0 && std::isfinite(v.Bulge))
                        p->SetBulge(v.Bulge);
                }
                line->SetClosed(closed);
                // The vertices already carry the elevation in their Z, hence the 0 here; passing
                // the elevation as well would apply it twice.
                PlaceItem(ToWorld(std::move(line), nx, ny, nz, 0));
            }
        }
    }
    if (early && ended)
        Value.clear();
    return ended ? 0 : 2;
}

// ---- POLYLINE ----

int32_t TDXFin::ImportPolyline()
{
    // A POLYLINE spreads over several entities: its header, one VERTEX for each point and a
    // closing entity. The loop therefore runs on through each group 0 that names a VERTEX and
    // stops at any other. inVertex tells the header's groups from those of the vertices, as both
    // use the same codes.
    ResetAttributes();
    struct TV {
        double X = 0, Y = 0, Z = 0, Bulge = 0;
    };
    std::vector<TV> vertices;
    double elevation = 0;
    bool hasElevation = false, hasVertexZ = false, closed = false, mesh = false, spatial = false;
    double nx = 0, ny = 0, nz = 1;
    bool inVertex = false, bulgeDone = false;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0) {
            // For a mesh the loop stops at its first VERTEX, so none of its vertices are
            // collected.
            if (!mesh && SameTextIgnoringAsciiCase(TrimBlanks(Value), "VERTEX")) {
                inVertex = true;
                bulgeDone = false;
                continue;
            }
            break;
        }
        if (!inVertex) {
            switch (Code) {
            case 30:
                // In the header group 30 is the elevation of the whole line; in a VERTEX it is the
                // height of that point. Whether each was given at all is remembered, because the
                // choice of heights below depends on it.
                elevation = Real();
                hasElevation = true;
                break;
            case 70: {
                // Bit 1 closes the line and bit 8 marks a 3D polyline. The values 16 and 64 are
                // kinds of mesh, which give neither a line nor a breakline.
                const int32_t f = ToInt(Value);
                closed = (f & 1) != 0;
                spatial = (f & 8) != 0;
                if (f == 16 || f == 64)
                    mesh = true;
                break;
            }
            case 210: nx = Real(); break;
            case 220: ny = Real(); break;
            case 230: nz = Real(); break;
            default: CheckCommon(); break;
            }
            continue;
        }
        // After a vertex's bulge its remaining groups from 10 to 42 are skipped until the next
        // VERTEX. Without this a further group 10 would start another vertex.
        if (Code >= 10 && Code <= 42 && bulgeDone)
            continue;
        switch (Code) {
        case 10:
            // Group 10 opens a vertex and the other groups fill the last one; those that come
            // before any group 10 have no vertex to fill and are dropped.
            vertices.push_back({});
            vertices.back().X = Real();
            break;
        case 20:
            if (!vertices.empty())
                vertices.back().Y = Real();
            break;
        case 30:
            if (!vertices.empty()) {
                vertices.back().Z = Real();
                hasVertexZ = true;
            }
            break;
        case 42:
            if (!vertices.empty())
                vertices.back().Bulge = Real();
            bulgeDone = true;
            break;
        case 70: break;
        default: CheckCommon(); break;
        }
    }
    const bool valid = !mesh && vertices.size() >= 2;
    if (PreProcessing) {
        AddHint(dxcBreaklines);
    } else if (valid && !InBlocksOutsideBlock()) {
        // A 3D polyline's vertices lie in the world with their own heights; a
        // 2D polyline lies in its plane at its elevation, whatever Z its
        // vertices carry (writers put 0 there). Only a file that gives no
        // elevation at all keeps the vertices' Z.
        const auto m = ArbitraryAxisMatrix(nx, ny, nz);
        // A 2D line with elevation 5 whose vertices carry 0 lies at 5. If its header has no group
        // 30 and its vertices carry 12, they stay at 12.
        const bool vertexHeights = spatial || (hasVertexZ && !hasElevation);
        // Used for breaklines only. It sets the elevation itself, so it can work on the vertices
        // as they were read; the loop further down does the same for the drawing line.
        const auto toWorld = [&](double& x, double& y, double& z) {
            if (spatial)
                return;
            if (!vertexHeights)
                z = elevation;
            MapPoint(m, x, y, z);
        };
        if (IsBreaklineLayer())
            RegisterBreakline(ChordedBreakline(vertices, closed, toWorld), closed);
        for (TV& v : vertices)
            if (!vertexHeights)
                v.Z = elevation;
        if (IsBreaklineLayer()) {
            // Registered above, with its arcs.
        } else if (ImportDrawing) {
            if (auto line = NewItemIn<TDrawingLine>(ReNewLayer(CurrentLayer))) {
                SetLineAttributes(*line);
                for (const TV& v : vertices) {
                    TDrawingVertexR* p = line->AddPoint(-1, v.X, v.Y, v.Z, false);
                    if (p && v.Bulge != 0 && std::isfinite(v.Bulge))
                        p->SetBulge(v.Bulge);
                }
                line->SetClosed(closed);
                // A 3D polyline's vertices are the world's already.
                PlaceItem(spatial ? std::move(line) : ToWorld(std::move(line), nx, ny, nz, 0));
            }
        }
    }
    return ended ? 0 : 2;
}

// ---- CIRCLE, ARC, ELLIPSE ----

int32_t TDXFin::ImportCircle()
{
    ResetAttributes();
    double cx = 0, cy = 0, cz = 0, r = 0, nx = 0, ny = 0, nz = 1;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 10: cx = Real(); break;
        case 20: cy = Real(); break;
        case 30: cz = Real(); break;
        case 40: r = Real(); break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        default: CheckCommon(); break;
        }
    }
    // Circles, arcs and ellipses cannot become terrain data, so the counting pass reads over them
    // without a hint. A radius of 0, as when group 40 is absent, gives no item.
    if (!PreProcessing && ImportDrawing && r != 0 && !InBlocksOutsideBlock()) {
        if (auto c = NewItemIn<TDrawingCircle>(ReNewLayer(CurrentLayer))) {
            SetLineAttributes(*c);
            c->SetClosed(true);
            c->SetPoint(0, {cx, cy});
            c->SetRad(r);
            c->SetPoint(1, {cx + r, cy});
            c->SetStartAngle(0);
            c->SetEndAngle(360);
            // The centre lies in the circle's own plane, and its Z is the distance of that plane
            // along the normal, so it is passed as the elevation.
            PlaceItem(ToWorld(std::move(c), nx, ny, nz, cz));
        }
    }
    return ended ? 0 : 2;
}

// Works like ImportCircle but leaves the item open, with its angles as the file gives them, in
// degrees within the arc's own plane. ToWorld then accounts for a tilted or mirrored plane.
int32_t TDXFin::ImportArc()
{
    ResetAttributes();
    double cx = 0, cy = 0, cz = 0, r = 0, a1 = 0, a2 = 0, nx = 0, ny = 0, nz = 1;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 10: cx = Real(); break;
        case 20: cy = Real(); break;
        case 30: cz = Real(); break;
        case 40: r = Real(); break;
        case 50: a1 = Real(); break;
        case 51: a2 = Real(); break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        default: CheckCommon(); break;
        }
    }
    if (!PreProcessing && ImportDrawing && r != 0 && !InBlocksOutsideBlock()) {
        if (auto c = NewItemIn<TDrawingCircle>(ReNewLayer(CurrentLayer))) {
            SetLineAttributes(*c);
            c->SetClosed(false);
            c->SetPoint(0, {cx, cy});
            c->SetRad(r);
            c->SetStartAngle(a1);
            c->SetEndAngle(a2);
            PlaceItem(ToWorld(std::move(c), nx, ny, nz, cz));
        }
    }
    return ended ? 0 : 2;
}

// An ellipse gives its centre and major axis in world coordinates, so the item does not go through
// ToWorld; of its extrusion only the sign of Z is used. Groups 11 and 21 must come before 40, and
// 42 ends the reading.
int32_t TDXFin::ImportEllipse()
{
    ResetAttributes();
    double cx = 0, cy = 0, mx = 0, my = 0, rx = 0, ry = 0, angle = 0, p1 = 0, p2 = 2 * M_PI, nz = 1;
    Value.clear();
    bool ended = true, stop = false;
    while (!stop && (ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 10: cx = Real(); break;
        case 20: cy = Real(); break;
        case 11: mx = Real(); break;
        case 21: my = Real(); break;
        case 40:
            // The axis vector gives the length and the direction, and group 40 the ratio of the
            // minor axis. An axis of (3, 4) with ratio 0.5 gives rx 5, ry 2.5 and an angle of
            // about 53.13 degrees.
            rx = std::hypot(mx, my);
            ry = rx * Real();
            angle = Deg(std::atan2(my, mx));
            break;
        case 41: p1 = Real(); break;
        case 42:
            p2 = Real();
            // The loop tests stop before it reads, so ended keeps its true and the result is 0
            // although no group 0 was met.
            stop = true;
            Value.clear();
            break;
        case 230: nz = Real(); break;
        case 30: case 31: case 210: case 220: break;
        default: CheckCommon(); break;
        }
    }
    if (!PreProcessing && ImportDrawing && rx != 0 && ry != 0 && std::isfinite(rx) && std::isfinite(ry) &&
        !InBlocksOutsideBlock()) {
        if (auto e = NewItemIn<TDrawingEllipse>(ReNewLayer(CurrentLayer))) {
            SetLineAttributes(*e);
            // The file gives parameters, while the item takes polar angles from 0 up to 360. They
            // differ off the axes: with rx 2 and ry 1 a parameter of 45 degrees lies at about
            // 26.57.
            const auto polar = [&](double t) {
                double a = Deg(std::atan2(std::sin(t) * ry, std::cos(t) * rx));
                a = std::fmod(a, 360.0);
                if (a < 0)
                    a += 360;
                return a;
            };
            double start = polar(p1), end = polar(p2);
            e->SetClosed(true);
            e->SetPoint(0, {cx, cy});
            e->SetAngle(angle);
            e->SetRX(rx);
            e->SetRY(ry);
            TRealPoint q0, q90, m0, m90;
            EllipseAxisPointsXY(angle, rx, ry, cx, cy, q0, q90, m0, m90);
            e->SetPoint(1, q0);
            e->SetPoint(2, q90);
            // Whole when its parameters span a turn (0 to 2 pi reads back a
            // hair short of it), whatever its polar angles round to.
            const double span = std::fabs(p2 - p1);
            // An end parameter written as 6.283185 reads back as an angle just under 360, far from
            // a start of 0, so the angles alone would miss the full turn. The span differs from 2
            // pi by about 3e-7 and is caught.
            if (std::fabs(start - end) < 1e-5 || std::fabs(span - 2 * M_PI) < 1e-6 || span < 1e-9) {
                e->SetStartAngle(0);
                e->SetEndAngle(360);
            } else {
                e->SetClosed(false);
                // With the normal pointing down the ellipse runs the other way seen from above.
                // The angles are mirrored and swap places: 30 to 120 becomes 240 to 330.
                if (nz < 0) {
                    const double s = 360 - end, t = 360 - start;
                    start = s;
                    end = t;
                }
                e->SetStartAngle(start);
                e->SetEndAngle(end);
            }
            PlaceItem(std::move(e));
        }
    }
    return ended ? 0 : 2;
}

// ---- TEXT, ATTRIB, MTEXT ----

int32_t TDXFin::ImportText()
{
    ResetAttributes();
    // Value still holds the name of the entity here, so this has to be read before Value is
    // cleared below. The same reader serves TEXT and ATTRIB.
    const bool attrib = TrimBlanks(Value) == "ATTRIB";
    std::string text, font = GetFontFromStyle("Standard");
    int32_t horizontal = 0, vertical = 0, flags = 0;
    double x = 0, y = 0, z = 0, alignX = 0, alignY = 0, angle = 0, nx = 0, ny = 0, nz = 1;
    bool aligned = false;
    const double psy = PrintScaleY();
    // Stands when the entity gives no height of its own; a print scale of 0 would divide by zero,
    // so 0.3 is used then.
    double height = psy != 0 ? 50.0 / psy : 0.3;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 1: text = DecodeDxfString(Value); break;
        case 7: font = GetFontFromStyle(std::string(TrimBlanks(Value))); break;
        case 10: x = Real(); break;
        case 20: y = Real(); break;
        case 30: z = Real(); break;
        case 11:
            alignX = Real();
            aligned = true;
            break;
        case 21: alignY = Real(); break;
        case 40:
            // Drawing units are turned into the item's text size: with a print scale of 500 a
            // height of 2.5 gives 0.5. The negated test below also catches NaN, so a size too
            // small or not finite falls back to 0.3.
            height = psy != 0 ? Real() * 100.0 / psy : 0;
            if (!(height > 1e-5) || !std::isfinite(height))
                height = 0.3;
            break;
        case 50: angle = Real(); break;
        case 70: flags = ToInt(Value); break;
        case 72: horizontal = ToInt(Value); break;
        // The vertical alignment has group 73 in a TEXT but 74 in an ATTRIB, where 73 means
        // something else.
        case 73:
            if (!attrib)
                vertical = ToInt(Value);
            break;
        case 74:
            if (attrib)
                vertical = ToInt(Value);
            break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        case 41: case 51: case 31: break;
        default: CheckCommon(); break;
        }
    }
    // The alignment point places the text only when its alignment asks for
    // it (writers often carry a spare one); an aligned or fitted text
    // stands between its two points.
    if (aligned && (horizontal != 0 || vertical != 0)) {
        // For points (0, 0) and (10, 0) the text goes to (5, 0). AlignmentOf gives these two
        // alignments the centre column, so the text is centred on that midpoint.
        if (vertical == 0 && (horizontal == 3 || horizontal == 5)) {
            x = (x + alignX) / 2;
            y = (y + alignY) / 2;
        } else {
            x = alignX;
            y = alignY;
        }
    }
    // Bit 1 of the flags marks an invisible attribute, which is neither counted nor imported.
    const bool valid = !text.empty() && (flags & 1) == 0;
    if (PreProcessing) {
        if (valid)
            AddHint(TextHint(text));
    } else if (valid && !InBlocksOutsideBlock()) {
        // The letters are replaced only in files older than the 2007 format and only for this
        // font. The hint of the counting pass is taken from the text as decoded, before any
        // replacement.
        if (AcadVersion < TAcadVersion::AutoCadv2007 && font == "Arial Narrow")
            text = GreekLetters(text);
        if (auto s = NewItemIn<TDrawingString>(ReNewLayer(CurrentLayer))) {
            s->SetColor(CurrentColor);
            s->SetX(x);
            s->SetY(y);
            s->SetSize(height);
            s->SetWidth(0);
            s->SetText(text);
            s->SetAngle(angle);
            s->SetFontName(font);
            s->SetAlignment(AlignmentOf(horizontal, vertical));
            std::unique_ptr<TDrawingItem> placed = ToWorld(std::move(s), nx, ny, nz, z);
            if (BlockStarted && CurrentBlock)
                PlaceItem(std::move(placed));
            else if (auto* t = dynamic_cast<TDrawingString*>(placed.get())) {
                // ToWorld returns a plain drawing item, while RegisterText wants the string type,
                // so ownership is handed over by release and a new unique_ptr. A text in a block
                // goes to PlaceItem instead and is registered at each insertion of that block.
                placed.release();
                RegisterText(CurrentLayer, std::unique_ptr<TDrawingString>(t));
            }
        }
    }
    return ended ? 0 : 2;
}

// Long contents come as group 3 chunks followed by a last part in group 1, and only that last part
// starts the parsing. The position is used as it stands; the extrusion groups are passed over.
int32_t TDXFin::ImportMText()
{
    ResetAttributes();
    std::string chunks, content, font = "Arial";
    int32_t attachment = 0, inlineColor = -1;
    double x = 0, y = 0, width = 0, angle = 0;
    const double psy = PrintScaleY();
    double height = psy != 0 ? 50.0 / psy : 0.3;
    double dx = 0, dy = 0;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 3:
            chunks += TrimBlanks(Value);
            break;
        case 1: {
            TMTextParser parser;
            // Parsed only once joined, so a formatting code cut in two between chunks is still
            // seen whole.
            parser.ParseMText(chunks + Value);
            content = parser.PlainText;
            font = parser.FontName;
            if (parser.Color != -1)
                inlineColor = parser.Color;
            chunks.clear();
            break;
        }
        case 10: x = Real(); break;
        case 20: y = Real(); break;
        case 11:
            dx = Real();
            // Worked out at both groups, since the direction is complete only after the second.
            // For (0, 1) group 11 leaves 720, two full turns, and group 21 then gives 90. A group
            // 50 also sets the angle, and the last one read counts.
            angle = dx == 0 && dy == 0 ? 720 : Deg(std::atan2(dy, dx));
            break;
        case 21:
            dy = Real();
            angle = dx == 0 && dy == 0 ? 720 : Deg(std::atan2(dy, dx));
            break;
        case 40:
            height = psy != 0 ? Real() * 100.0 / psy : 0;
            if (!(height > 0.001) || !std::isfinite(height))
                height = 0.3;
            break;
        case 41:
            width = psy != 0 ? Real() * 100.0 / psy : 0;
            if (!(width > 0.001) || !std::isfinite(width))
                width = 0;
            break;
        case 50: angle = Real(); break;
        case 71: attachment = ToInt(Value); break;
        case 101:
            // An embedded object: everything up to the next entity.
            SkipToNextEntity();
            // Leaves the switch and the loop together; a break would only leave the switch and
            // read on past the entity just found.
            goto done;
        case 30: case 31: case 210: case 220: case 230: break;
        default: CheckCommon(); break;
        }
    }
done:
    // After the skip Code is 0 if a next entity was found. Any other code means that the input
    // ended first, and the result has to be 2.
    if (Code != 0)
        ended = false;
    const bool valid = !content.empty();
    if (PreProcessing) {
        if (valid)
            AddHint(TextHint(content));
    } else if (valid && !InBlocksOutsideBlock()) {
        if (auto s = NewItemIn<TDrawingString>(ReNewLayer(CurrentLayer))) {
            // A colour code in the contents goes before the colour of the entity, but only as an
            // index from 1 to 255. Values such as 0 and 256, or no code at all, leave the entity's
            // colour.
            s->SetColor(inlineColor >= 1 && inlineColor <= 255 ? DxfColorToKesColor(inlineColor) : CurrentColor);
            s->SetX(x);
            s->SetY(y);
            s->SetSize(height);
            s->SetWidth(width);
            s->SetText(content);
            s->SetAngle(angle);
            s->SetFontName(font);
            // Attachments 1 to 9 run from top left to bottom right and become 0 to 8; an absent or
            // odd value counts as top left.
            s->SetAlignment(attachment >= 1 && attachment <= 9 ? attachment - 1 : 0);
            if (BlockStarted && CurrentBlock)
                PlaceItem(std::move(s));
            else
                RegisterText(CurrentLayer, std::move(s));
        }
    }
    return ended ? 0 : 2;
}

// ---- POINT, 3DFACE ----

int32_t TDXFin::ImportPoint()
{
    ResetAttributes();
    double x = 0, y = 0, z = 0;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 10: x = Real(); break;
        case 20: y = Real(); break;
        case 30: z = Real(); break;
        default: CheckCommon(); break;
        }
    }
    if (PreProcessing) {
        AddHint(dxcPoints);
    } else if (!InBlocksOutsideBlock()) {
        // A point in a block is kept whatever the import settings, because ImportBlockItems2
        // decides at insertion what becomes of it. Outside a block the terrain goes first: when
        // points are imported into it, no drawing point is made.
        if (BlockStarted && CurrentBlock) {
            TBlock::TItem entry;
            entry.Point = std::make_unique<TBlockPoint>();
            entry.Point->Layer = CurrentLayer;
            entry.Point->X = x;
            entry.Point->Y = y;
            entry.Point->Z = z;
            CurrentBlock->Items.push_back(std::move(entry));
        } else if (ImportClass[dxcPoints]) {
            // Outside a block the point has no insertion above it, so its own layer stands for the
            // parent layer too.
            RegisterPoint(CurrentLayer, CurrentLayer, x, y, z);
        } else if (ImportDrawing) {
            if (auto p = NewItemIn<TDrawingPoint>(ReNewLayer(CurrentLayer))) {
                p->SetX(x);
                p->SetY(y);
                p->SetZ(z);
                PlaceItem(std::move(p));
            }
        }
    }
    return ended ? 0 : 2;
}

// Reads up to four corners and passes on triangles. A face with a repeated corner gives one
// triangle, a true four-cornered one gives two. Faces do not become drawing items; those inside a
// block or off the chosen layer are only counted as left out.
int32_t TDXFin::Import3DFace()
{
    ResetAttributes();
    std::array<TPoint3f, 4> c{};
    bool fourth = false;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        if (Code >= 10 && Code <= 33 && Code % 10 <= 3) {
            // The units digit of the code is the corner and the tens digit the axis: 23 gives k 3
            // and axis 1, the Y of the fourth corner.
            const int32_t k = Code % 10, axis = Code / 10 - 1;
            const double v = Real();
            // Only a group 13 tells that a fourth corner was given; without it the zeros in c[3]
            // would pass for a real corner.
            if (k == 3 && axis == 0)
                fourth = true;
            if (axis == 0)
                c[static_cast<size_t>(k)].X = v;
            else if (axis == 1)
                c[static_cast<size_t>(k)].Y = v;
            else
                c[static_cast<size_t>(k)].Z = v;
            continue;
        }
        CheckCommon();
    }
    if (PreProcessing) {
        AddHint(dxcTriangles);
    } else if (ImportClass[dxcTriangles] && !BlockStarted &&
               SameTextIgnoringAsciiCase(CurrentLayer, ImportClassLayer[dxcTriangles])) {
        // Corners are compared in plan only: two at the same X and Y but different heights count
        // as one, as a triangle holding both would have no area in plan.
        const auto same = [&](int a, int b) { return c[a].X == c[b].X && c[a].Y == c[b].Y; };
        int a = 0, b = 1, d = 2;
        bool take = true;
        if (fourth) {
            // The repeated corner is dropped and the other three are kept in order: 0 equal to 1
            // leaves 0, 2, 3, and 1 equal to 2 leaves 0, 1, 3. When corner 3 is the repeat, the
            // usual way to write a triangle, the default 0, 1, 2 stands.
            if (same(0, 1)) {
                b = 2;
                d = 3;
            } else if (same(0, 2)) {
                d = 3;
            } else if (same(0, 3)) {
            } else if (same(1, 2)) {
                d = 3;
            } else if (same(1, 3) || same(2, 3)) {
            } else {
                // Four corners: two triangles, split along the diagonal
                // that lies inside the face (0-2 unless 1 and 3 lie on
                // one side of it).
                take = false;
                // Twice the signed area of the triangle p, q, r; its sign tells on which side of
                // the line from p to q the corner r lies.
                const auto side = [&](int p, int q, int r) {
                    return (c[q].X - c[p].X) * (c[r].Y - c[p].Y) - (c[q].Y - c[p].Y) * (c[r].X - c[p].X);
                };
                const bool across02 = side(0, 2, 1) * side(0, 2, 3) < 0;
                const bool across13 = side(1, 3, 0) * side(1, 3, 2) < 0;
                // For (0, 4), (0, 0), (4, 0), (1, 1), corners 1 and 3 give -16 and -8, the same
                // side of 0-2, while 0 and 2 give 4 and -4 across 1-3, so the face is split along
                // 1-3. If neither test holds, 0-2 is used.
                const std::array<std::array<int, 3>, 2> split =
                    !across02 && across13 ? std::array<std::array<int, 3>, 2>{{{0, 1, 3}, {1, 2, 3}}}
                                          : std::array<std::array<int, 3>, 2>{{{0, 1, 2}, {0, 2, 3}}};
                for (const auto& t : split)
                    Register3DFace(c[t[0]].X, c[t[0]].Y, c[t[0]].Z, c[t[1]].X, c[t[1]].Y, c[t[1]].Z, c[t[2]].X,
                                   c[t[2]].Y, c[t[2]].Z);
            }
        }
        if (take)
            Register3DFace(c[a].X, c[a].Y, c[a].Z, c[b].X, c[b].Y, c[b].Z, c[d].X, c[d].Y, c[d].Z);
    } else {
        CountLeftOut("3DFACE");
    }
    return ended ? 0 : 2;
}

// ---- MTEXT contents ----

void TMTextParser::ParseMText(std::string_view str)
{
    // Copies the contents to PlainText and hands each backslash code to ParseCommand, which moves
    // i past it. "{\fArial|b0;Height\P12.50}" gives the text "Height\P12.50" and the font "Arial".
    // Only PlainText is reset here; Color and FontName would carry over to a second call, and
    // ImportMText makes a new parser for each content.
    PlainText.clear();
    std::string_view s = TrimBlanks(str);
    if (!s.empty() && s.front() == '{')
        s.remove_prefix(1);
    if (!s.empty() && s.back() == '}')
        s.remove_suffix(1);
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            ParseCommand(s, i);
        } else if (c == '^') {
            // A caret and the character after it stand for a control character; both are dropped.
            // i may pass the end here, which only ends the loop.
            i += 2;
        } else if (c == '{' || c == '}') {
            ++i;
        } else {
            PlainText += c;
            ++i;
        }
    }
}

namespace {

// Past the next ';' (or to the end).
void SkipPastSemicolon(std::string_view s, size_t& i)
{
    const size_t k = s.find(';', i);
    i = k == std::string_view::npos ? s.size() : k + 1;
}

}  // namespace

// Expects i on the letter after the backslash and leaves it past the arguments of the command. A
// backslash at the very end of the text adds nothing.
void TMTextParser::ParseCommand(std::string_view s, size_t& i)
{
    if (i >= s.size())
        return;
    const char c = s[i++];
    switch (c) {
    case ';':
        break;
    case 'A':
        // Passes over one digit and its semicolon, bounded by the end of the text.
        i = std::min(s.size(), i + 2);
        break;
    case 'C':
        ParseColor(s, i);
        break;
    case 'F':
        SkipPastSemicolon(s, i);
        break;
    case 'H':
    case 'W':
    case 'p':
        SkipPastSemicolon(s, i);
        break;
    case 'L':
    case 'l':
        break;
    case 'P':
        PlainText += "\\P";
        break;
    case 'S':
        // Stacked text: the character after S (and one more after '^'),
        // then the first ';' after it; the parts stay as plain text.
        if (i < s.size()) {
            const char n = s[i++];
            if (n == '^' && i < s.size())
                ++i;
        }
        // Without a semicolon nothing is added here and i stays where it is, so the main loop
        // reads the rest as ordinary text.
        if (const size_t k = s.find(';', i); k != std::string_view::npos) {
            std::string rest(s.substr(i, k - i));
            for (size_t j = 0; j < rest.size(); ++j) {
                if (rest[j] == '^') {
                    ++j;
                    continue;
                }
                PlainText += rest[j];
            }
            i = k + 1;
        }
        break;
    case 'U':
        ParseUnicodeChar(s, i);
        break;
    case 'c':
        SkipTrueColor(s, i);
        break;
    case 'f':
        ParseFontName(s, i);
        break;
    case '~':
        PlainText += ' ';
        break;
    default:
        LogLine(std::string("Unknown MText command: ") + c);
        break;
    }
}

void TMTextParser::ParseColor(std::string_view s, size_t& i)
{
    const size_t k = s.find(';', i);
    const std::string_view arg = s.substr(i, (k == std::string_view::npos ? s.size() : k) - i);
    // The argument is passed over before the test below, so later colour codes do not end up in
    // the text although only the first valid one is kept.
    i = k == std::string_view::npos ? s.size() : k + 1;
    if (Color != -1)
        return;
    int32_t v = 0;
    bool digits = false;
    for (char c : TrimBlanks(arg)) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        // The cap keeps v * 10 + 9 within int32_t however many digits follow.
        v = std::min(v * 10 + (c - '0'), 1 << 24);
        digits = true;
    }
    if (digits)
        Color = v;
}

// A true colour is passed over without touching Color, so a later indexed colour can still be
// taken.
void TMTextParser::SkipTrueColor(std::string_view s, size_t& i) { SkipPastSemicolon(s, i); }

// Reads a name followed by options set off by bars, as in "Arial|b1|i0;", and keeps the name only.
// Each font code overwrites FontName, so the last one stays.
void TMTextParser::ParseFontName(std::string_view s, size_t& i)
{
    const size_t k = s.find(';', i);
    const size_t end = k == std::string_view::npos ? s.size() : k;
    const size_t bar = s.find('|', i);
    // A bar counts only before the semicolon; one further on belongs to the text, not to this
    // code.
    const size_t nameEnd = bar != std::string_view::npos && bar < end ? bar : end;
    FontName = std::string(s.substr(i, nameEnd - i));
    i = nameEnd;
    while (i < end && s[i] == '|')
        SkipFontOption(s, i);
    i = end < s.size() ? end + 1 : s.size();
}

void TMTextParser::SkipFontOption(std::string_view s, size_t& i)
{
    // Steps over the bar first, as the scan below stops at a bar: otherwise it would not move and
    // the loop in ParseFontName would not end.
    ++i;  // the bar
    while (i < s.size() && s[i] != ';' && s[i] != '|')
        ++i;
}

void TMTextParser::ParseUnicodeChar(std::string_view s, size_t& i)
{
    if (i < s.size() && s[i] == '+')
        ++i;
    uint32_t cp = 0;
    int n = 0;
    // Takes at most four hexadecimal digits and stops early at any other character, which stays in
    // the text.
    while (n < 4 && i < s.size()) {
        const char c = s[i];
        int h = -1;
        if (c >= '0' && c <= '9')
            h = c - '0';
        else if (c >= 'a' && c <= 'f')
            h = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            h = c - 'A' + 10;
        if (h < 0)
            break;
        cp = cp * 16 + static_cast<uint32_t>(h);
        ++i;
        ++n;
    }
    // A code without digits, or with the value 0, adds nothing, so no null character gets into the
    // text.
    if (n == 0 || cp == 0)
        return;
    // Through the ANSI code page: characters it lacks become '?'.
    std::string utf8;
    // Four digits give 0xFFFF at most, so three bytes of UTF-8 are enough. 0x0391 takes the middle
    // branch and becomes 0xCE 0x91.
    if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    PlainText += Cp1253ToUtf8(Utf8ToCp1253(utf8));
}

}  // namespace vialtro
