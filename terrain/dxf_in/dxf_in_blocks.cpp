// Block definitions of a DXF file and their insertions.
#include "terrain/dxf_in/dxf_in.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/log.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drivers/ellipse_arc.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Insertions nested deeper than this are not expanded.
constexpr size_t MaxInsertDepth = 32;

// Where a chain of insertions takes a point of a block:
// (x, y) -> (A x + B y + C, D x + E y + F).
struct TBlockMap {
    double A = 1, B = 0, C = 0, D = 0, E = 1, F = 0;

    TRealPoint operator()(double x, double y) const { return {A * x + B * y + C, D * x + E * y + F}; }
    double Det() const { return A * E - B * D; }
    // Scaled the same way along every direction (mirrored or not): circles
    // stay circles and bulges stay bulges.
    bool Similar() const
    {
        const double xx = A * A + D * D, yy = B * B + E * E, xy = A * B + D * E;
        const double size = std::max(xx, yy);
        return size > 0 && std::fabs(xx - yy) <= 1e-12 * size && std::fabs(xy) <= 1e-12 * size;
    }
    // This map followed by an insertion's scale, rotation and move.
    void Then(const TInsert& In)
    {
        const double co = std::cos(DegToRad(In.Angle)), si = std::sin(DegToRad(In.Angle));
        const double m[4] = {co * In.ScaleX, -si * In.ScaleY, si * In.ScaleX, co * In.ScaleY};
        *this = {m[0] * A + m[1] * D, m[0] * B + m[1] * E, m[0] * C + m[1] * F + In.X,
                 m[2] * A + m[3] * D, m[2] * B + m[3] * E, m[2] * C + m[3] * F + In.Y};
    }
};

// An ellipse (a circle when RX = RY): centre, semi-axes, the first axis's
// direction and, unless whole, the arc counter-clockwise between two polar
// angles of its own frame (degrees).
struct TEllipseShape {
    double CX = 0, CY = 0, RX = 0, RY = 0, Rotation = 0, Start = 0, End = 360;
    bool Whole = true;
};

// The image of an ellipse under the map: the semi-axes of the mapped
// conjugate radii, and the arc between the mapped ends (their order turned
// when the map mirrors).
TEllipseShape MapEllipse(const TBlockMap& M, const TEllipseShape& S)
{
    const double co = std::cos(DegToRad(S.Rotation)), si = std::sin(DegToRad(S.Rotation));
    // The images of the two semi-axis vectors.
    const double ux = M.A * S.RX * co + M.B * S.RX * si, uy = M.D * S.RX * co + M.E * S.RX * si;
    const double vx = -M.A * S.RY * si + M.B * S.RY * co, vy = -M.D * S.RY * si + M.E * S.RY * co;
    // The axes are the eigenvectors of [u v][u v]^T.
    const double sxx = ux * ux + vx * vx, syy = uy * uy + vy * vy, sxy = ux * uy + vx * vy;
    const double half = (sxx + syy) / 2, root = std::hypot((sxx - syy) / 2, sxy);
    TEllipseShape out;
    const TRealPoint c = M(S.CX, S.CY);
    out.CX = c.xi;
    out.CY = c.yi;
    out.Rotation = NormalizeAngle360(0.5 * std::atan2(2 * sxy, sxx - syy) * DegPerRad);
    out.RX = std::sqrt(half + root);
    out.RY = std::sqrt(std::max(0.0, half - root));
    out.Whole = S.Whole;
    if (S.Whole)
        return out;
    const auto polar = [&](double a) {
        double x = 0, y = 0;
        EllipsePointXY(S.Rotation, S.RX, S.RY, S.CX, S.CY, a, x, y);
        const TRealPoint p = M(x, y);
        return NormalizeAngle360(AngleOfVector(p.xi - out.CX, p.yi - out.CY) - out.Rotation);
    };
    double from = polar(S.Start), to = polar(S.End);
    if (M.Det() < 0)
        std::swap(from, to);
    if (to <= from)
        to += 360;
    out.Start = from;
    out.End = to;
    return out;
}

// A block's circle or ellipse as an ellipse item of the layer, under a map
// that does not keep circles round.
std::unique_ptr<TDrawingItem> MappedEllipse(const TBlockMap& M, const TDrawingItem& Source, TDrawingLayer* Layer)
{
    TEllipseShape shape;
    bool chord = false;
    if (const auto* c = dynamic_cast<const TDrawingCircle*>(&Source)) {
        const TRealPoint centre = c->GetPoint(0);
        shape = {centre.xi, centre.yi, c->Rad, c->Rad, 0, c->StartAngle, c->EndAngle, c->Closed};
        chord = c->DrawChord;
    } else if (const auto* e = dynamic_cast<const TDrawingEllipse*>(&Source)) {
        const TRealPoint centre = e->GetPoint(0);
        shape = {centre.xi, centre.yi, e->RX, e->RY, e->Angle, e->StartAngle, e->EndAngle, e->Closed};
        chord = e->DrawChord;
    } else {
        return nullptr;
    }
    const TEllipseShape s = MapEllipse(M, shape);
    if (!(s.RX > 0) || !(s.RY > 0) || !std::isfinite(s.RX) || !std::isfinite(s.CX) || !std::isfinite(s.CY))
        return nullptr;
    auto e = std::make_unique<TDrawingEllipse>(Layer);
    e->AssignAttributes(Source);
    e->Closed = s.Whole;
    e->DrawChord = chord;
    e->Angle = s.Rotation;
    e->RX = s.RX;
    e->RY = s.RY;
    e->StartAngle = s.Whole ? 0 : s.Start;
    e->EndAngle = s.Whole ? 360 : s.End;
    e->SetPoint(0, {s.CX, s.CY});
    e->UpdateDefiningPoints();
    return e;
}

// A block's polyline under a map that does not keep circles round: its
// vertices mapped, each bulged segment the chords of its mapped (elliptic)
// arc within the drawing's arc chord tolerance, in the drawing's units.
void MapLine(const TBlockMap& M, TDrawingLine& Line)
{
    std::vector<std::unique_ptr<TDrawingVertexR>> items;
    items.reserve(Line.Items.size());
    const auto add = [&](TRealPoint p, double z, bool penUp) {
        auto v = std::make_unique<TDrawingVertexR>(&Line);
        v->Assign(p.xi, p.yi, z, penUp);
        items.push_back(std::move(v));
    };
    std::vector<polyra::vcTVector2> arc;
    const size_t n = Line.Items.size();
    for (size_t i = 0; i < n; ++i) {
        const TDrawingVertexR& a = *Line.Items[i];
        add(M(a.x(), a.y()), a.z(), a.PenUp());
        const double bulge = a.bulge();
        if (bulge == 0 || !std::isfinite(bulge) || (i + 1 == n && !Line.Closed))
            continue;
        const TDrawingVertexR& b = *Line.Items[(i + 1) % n];
        TRealPoint c;
        double start = 0, end = 0, r = 0;
        BulgeArc({a.x(), a.y()}, {b.x(), b.y()}, bulge, c, start, end, r);
        if (!(r > 0) || !std::isfinite(r))
            continue;
        const TEllipseShape s = MapEllipse(M, {c.xi, c.yi, r, r, 0, start, end, false});
        EllipseArcPoints(s.CX, s.CY, s.RX, s.RY, DegToRad(s.Rotation), DegToRad(s.Start), DegToRad(s.End), arc);
        if (arc.size() < 3)
            continue;
        // The arc runs counter-clockwise: from b to a for a negative bulge,
        // turned again by a mirroring map.
        if ((bulge < 0) != (M.Det() < 0))
            std::reverse(arc.begin(), arc.end());
        const size_t m = arc.size() - 1;
        for (size_t k = 1; k < m; ++k) {
            const double f = static_cast<double>(k) / static_cast<double>(m);
            add({arc[k].X, arc[k].Y}, a.z() + (b.z() - a.z()) * f, false);
        }
    }
    Line.Items = std::move(items);
    Line.SetLimitsInvalidated(true);
    Line.InvalidatePatternCache();
}

}  // namespace

int32_t TDXFin::ImportBlock()
{
    std::string path, name, handle;
    double bx = 0, by = 0, bz = 0;
    int32_t space = 0;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 1: path = std::string(TrimBlanks(Value)); break;
        case 2: case 3: name = std::string(TrimBlanks(Value)); break;
        case 5: handle = std::string(TrimBlanks(Value)); break;
        case 10: bx = Real(); break;
        case 20: by = Real(); break;
        case 30: bz = Real(); break;
        case 67: space = ToInt(Value); break;
        default: break;
        }
    }
    if (!PreProcessing && !name.empty()) {
        auto block = std::make_unique<TBlock>();
        block->Name = name;
        block->Handle = handle;
        block->BaseX = bx;
        block->BaseY = by;
        block->BaseZ = bz;
        block->SkipMe = space > 0;
        if (!path.empty() && path != "Acad:XRef")
            LogLine("ExtRef: " + path);
        CurrentBlock = block.get();
        BlockStarted = true;
        Blocks.push_back(std::move(block));
    }
    return ended ? 0 : 2;
}

int32_t TDXFin::ImportInsert()
{
    ResetAttributes();
    std::string name;
    double x = 0, y = 0, z = 0, sx = 1, sy = 1, angle = 0, nx = 0, ny = 0, nz = 1;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 2: name = std::string(TrimBlanks(Value)); break;
        case 10: x = Real(); break;
        case 20: y = Real(); break;
        case 30: z = Real(); break;
        case 41: sx = Real(); break;
        case 42: sy = Real(); break;
        case 50: angle = Real(); break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        default: CheckCommon(); break;
        }
    }
    if (PreProcessing || name.empty() || InBlocksOutsideBlock())
        return ended ? 0 : 2;
    if (BlockStarted && CurrentBlock) {
        TBlock::TItem entry;
        entry.Insert = std::make_unique<TInsert>();
        entry.Insert->X = x;
        entry.Insert->Y = y;
        entry.Insert->ScaleX = sx;
        entry.Insert->ScaleY = sy;
        entry.Insert->Angle = angle;
        entry.Insert->BlockName = name;
        entry.Insert->Layer = CurrentLayer;
        CurrentBlock->Items.push_back(std::move(entry));
    } else if (CurrentSection == "ENTITIES") {
        const auto m = ArbitraryAxisMatrix(nx, ny, nz);
        MapPoint(m, x, y, z);
        TInsert insert;
        insert.X = x;
        insert.Y = y;
        insert.ScaleX = sx;
        insert.ScaleY = sy;
        insert.Angle = angle;
        insert.Layer = CurrentLayer;
        insert.BlockName = name;
        ImportBlockItems2(name, CurrentLayer, insert);
    }
    return ended ? 0 : 2;
}

void TDXFin::ImportBlockItems2(const std::string& BlockName, const std::string& Layer, const TInsert& Insert)
{
    const auto found = std::find_if(Blocks.begin(), Blocks.end(),
                                    [&](const std::unique_ptr<TBlock>& b) { return SameTextIgnoringAsciiCase(b->Name, BlockName); });
    if (found == Blocks.end() || (*found)->SkipMe)
        return;
    const TBlock& block = **found;
    // A block that inserts itself, directly or through others, and chains
    // deeper than the limit stop here.
    if (std::find(FExpanding.begin(), FExpanding.end(), &block) != FExpanding.end()) {
        LogLine("DxfIn: block " + block.Name + " inserts itself, the insertion stops");
        return;
    }
    if (FExpanding.size() >= MaxInsertDepth) {
        LogLine("DxfIn: insertions of block " + block.Name + " nest too deep, the insertion stops");
        return;
    }
    FExpanding.push_back(&block);
    for (const auto& [kind, count] : block.LeftOut)
        LeftOut[kind] += count;
    const TInsert* outer = &Insert;
    while (outer->Owner)
        outer = outer->Owner;
    TBlockMap map;
    map.C = -block.BaseX;
    map.F = -block.BaseY;
    for (const TInsert* in = &Insert; in; in = in->Owner)
        map.Then(*in);
    const bool similar = map.Similar();
    (void)Layer;
    for (const TBlock::TItem& item : block.Items) {
        if (item.Drawing) {
            auto* source = item.Drawing.get();
            auto* sourceLayer = dynamic_cast<TDrawingLayer*>(source->Owner);
            // An item of the block's layer "0" takes the layer of the
            // insertion that places it, the outer one's when that is on "0" too.
            std::string layer = sourceLayer ? sourceLayer->Name : std::string();
            for (const TInsert* in = &Insert; in && layer == "0"; in = in->Owner)
                layer = in->Layer;
            TDrawingLayer* target = ReNewLayer(layer);
            if (!target)
                continue;
            // An ellipse, and a circle scaled unevenly, is the ellipse the
            // whole chain of insertions makes of it.
            const bool ellipse = dynamic_cast<TDrawingEllipse*>(source) ||
                                 (!similar && dynamic_cast<TDrawingCircle*>(source));
            if (ellipse) {
                if (std::unique_ptr<TDrawingItem> e = MappedEllipse(map, *source, target)) {
                    target->List.push_back(std::move(e));
                    ++ItemsCreated;
                }
                continue;
            }
            std::unique_ptr<TCloneable> clone = source->CloneObject(target);
            auto* copy = dynamic_cast<TDrawingItem*>(clone.get());
            if (!copy)
                continue;
            clone.release();
            std::unique_ptr<TDrawingItem> owned(copy);
            owned->Owner = target;
            if (auto* line = dynamic_cast<TDrawingLine*>(owned.get()); line && !similar) {
                MapLine(map, *line);
            } else {
                owned->Translate(-block.BaseX, -block.BaseY, 0);
                for (const TInsert* in = &Insert; in; in = in->Owner) {
                    owned->Scale(0, 0, in->ScaleX, in->ScaleY);
                    owned->Rotate(0, 0, in->Angle);
                    owned->Translate(in->X, in->Y, 0);
                }
            }
            if (auto* text = dynamic_cast<TDrawingString*>(owned.get())) {
                owned.release();
                RegisterText(outer->Layer, std::unique_ptr<TDrawingString>(text));
            } else {
                target->List.push_back(std::move(owned));
                ++ItemsCreated;
            }
        } else if (item.Point) {
            TBlockPoint p;
            p.Layer = item.Point->Layer;
            p.X = item.Point->X - block.BaseX;
            p.Y = item.Point->Y - block.BaseY;
            p.Z = item.Point->Z - block.BaseZ;
            for (const TInsert* in = &Insert; in; in = in->Owner) {
                p.Scale(in->ScaleX, in->ScaleY);
                p.Rotate(in->Angle);
                p.Translate(in->X, in->Y, in->Z);
            }
            if (ImportClass[dxcPoints])
                RegisterPoint(p.Layer, outer->Layer, p.X, p.Y, p.Z);
        } else if (item.Insert) {
            TInsert nested = *item.Insert;
            nested.Owner = &Insert;
            ImportBlockItems2(nested.BlockName, nested.Layer, nested);
        }
    }
    FExpanding.pop_back();
}

}  // namespace vialtro
