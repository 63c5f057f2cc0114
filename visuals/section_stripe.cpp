/*
 * Turns a stripe's settings into ribbon triangles, one dash at a time. Generate picks dash length
 * and line width and lays out one or two lines; GenerateDash then samples stations into Points,
 * thins them if asked and appends vertices and triangles. Points is scratch space for the current
 * dash, while Vertices and Triangles accumulate until Generate resets their counts. Setters only
 * mark the stripe stale, so Generate must run before the arrays or ContainsPoint reflect a change.
 */
#include "visuals/section_stripe.h"

#include "core/error.h"
#include "engine/application.h"
#include "engine/geometry.h"
#include "engine/quad_tree.h"
#include "engine/texture_manager.h"
#include "engine/vectors.h"
#include "visuals/section_stripe_diagram.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// Storage grows in blocks, and the counts alone say what is in use.
template <class T>
void Reserve(std::vector<T>& Array, int32_t Count, size_t Block)
{
    // Guarantees that index Count is writable: with Block 256, a Count of 256 grows the array to
    // 512. Growing may move the storage, so references into it must be taken after this call.
    if (size_t(Count) >= Array.size())
        Array.resize((size_t(Count) / Block + 1) * Block);
}

// The query classes of the scene's tree.
constexpr int32_t RoadTriangles = 2;
// Edges are lifted this much above the surface, along its normal.
constexpr double EdgeLift = 0.01;
// Samples closer than this along the road are one.
constexpr double SampleGap = 1e-7;

}  // namespace

void TCSectionStripe::SetKind(TCSectionStripeKind Value)
{
    FKind = Value;
    Invalidate();
}

void TCSectionStripe::SetRoadKind(TCSectionStripeRoadKind Value)
{
    FRoadKind = Value;
    Invalidate();
}

void TCSectionStripe::SetWide(bool Value)
{
    FWide = Value;
    Invalidate();
}

void TCSectionStripe::SetRangeLo(double Value)
{
    FRangeLo = Value;
    Invalidate();
}

void TCSectionStripe::SetRangeHi(double Value)
{
    FRangeHi = Value;
    Invalidate();
}

void TCSectionStripe::SetDisplacement(double Value)
{
    FDisplacement = Value;
    Invalidate();
}

void TCSectionStripe::SetRoadAsSource(bool Value)
{
    FRoadAsSource = Value;
    Invalidate();
}

void TCSectionStripe::SetDiagram(TCSectionStripeDiagram* Value)
{
    // The diagram is read only while samples are built, so changing its Distance later needs a
    // call to Invalidate before Generate will notice.
    FDiagram = Value;
    Invalidate();
}

void TCSectionStripe::NewPoint(const TCSectionStripePoint& Point)
{
    Reserve(Points, PointCount, 256);
    Points[size_t(PointCount++)] = Point;
}

int32_t TCSectionStripe::NewVertex(const TCSectionStripeVertex& Vertex)
{
    Reserve(Vertices, VertexCount, 1024);
    Vertices[size_t(VertexCount)] = Vertex;
    return VertexCount++;
}

void TCSectionStripe::NewTriangle(int32_t Index1, int32_t Index2, int32_t Index3, const vcTVector2& T1,
                                  const vcTVector2& T2, const vcTVector2& T3)
{
    Reserve(Triangles, TriangleCount, 256);
    TCSectionStripeTriangle& t = Triangles[size_t(TriangleCount++)];
    t.Indices[0] = Index1, t.Indices[1] = Index2, t.Indices[2] = Index3;
    t.TexCoords[0] = T1, t.TexCoords[1] = T2, t.TexCoords[2] = T3;
}

void TCSectionStripe::GetSegmentPoint(double Position, double Distance, double SegmentWidth, int32_t CSection1,
                                      int32_t CSection2)
{
    const double d = Distance + FDisplacement + (FDiagram ? FDiagram->GetValue(Position) : 0);
    const double edges[2] = {d - SegmentWidth / 2, d + SegmentWidth / 2};
    TCSectionStripePoint p;
    // Samples within 1e-5 of either enclosing section must survive Simplify, because the
    // interpolated surface can bend there.
    p.Required = std::fabs(Position - Owner->CSectionPosition(CSection1)) < 1e-5 ||
                 std::fabs(Position - Owner->CSectionPosition(CSection2)) < 1e-5;
    p.Center.Pos = vcVector2(d, Position);
    for (int k = 0; k < 2; ++k)
        p.Sides[k].Pos = vcVector2(edges[k], Position);

    const TT3dRoadFrame frame = Owner->GetFrame(Position);
    vcTVector3 up[2];
    for (int k = 0; k < 2; ++k) {
        vcTVector3 lateral, forward;
        frame.GetBasis(edges[k], lateral, up[k], forward);
    }
    if (FRoadAsSource) {
        p.Center.World = frame.GetPointAtDistance(d);
        vcTQuadTree* tree = Owner->QuadTree();
        for (int k = 0; k < 2; ++k) {
            vcTVector3& w = p.Sides[k].World;
            w = frame.GetPointAtDistance(edges[k]);
            if (!tree)
                continue;
            // Road triangles only: the terrain may lie above the road in a
            // cut. Off the road the edge keeps the frame's height.
            const int32_t mask = tree->QueryMask;
            tree->QueryMask = RoadTriangles;
            int32_t id = 0, kind = 0;
            vcTVector3 hit{};
            const bool found = tree->PickTriangle(w.X, w.Z, id, kind, hit);
            tree->QueryMask = mask;
            if (found && std::isfinite(hit.Y))
                w.Y = hit.Y;
        }
    } else {
        // GetPointFromDistance yields project coordinates that need TransformVector, while the
        // frame's points are already in scene coordinates.
        const auto at = [&](double Lateral) {
            vcTVector3 q{};
            if (Owner->GetPointFromDistance(Position, Lateral, CSection1, CSection2, q))
                return Owner->TransformVector(q);
            // A section narrower than the stripe: the frame's surface there.
            return frame.GetPointAtDistance(Lateral);
        };
        p.Center.World = at(d);
        for (int k = 0; k < 2; ++k)
            p.Sides[k].World = at(edges[k]);
    }
    // Only the edges become vertices, so only they are lifted; the centre is left as it is and
    // serves Simplify.
    for (int k = 0; k < 2; ++k)
        p.Sides[k].World = vcVector3Add(p.Sides[k].World, vcVector3Scale(up[k], EdgeLift));
    NewPoint(p);
}

void TCSectionStripe::GetSegmentPoints(double SubrangeLo, double SubrangeHi, double Distance, double SegmentWidth,
                                       int32_t CSection1, int32_t CSection2)
{
    PointCount = 0;
    const double h = Owner->SamplingStep();
    // A step of zero or less would never carry the walk below to its end, and the negated test
    // also rejects NaN.
    if (!(h > 0) || !std::isfinite(h))
        throw EVialtroError("Invalid sampling step");
    // Stations from the start by multiples of the step, so that long
    // dashes do not drift; a station that rounding puts next to the last
    // sample (a step landing on a section) adds no sliver of a ribbon.
    double last = 0;
    const auto sample = [&](double Station) {
        if (PointCount > 0 && Station - last <= SampleGap)
            return;
        GetSegmentPoint(Station, Distance, SegmentWidth, CSection1, CSection2);
        last = Station;
    };
    int64_t steps = 0;
    // Example with step 4, a dash from 10 to 17 and sections at 12 and 20: 10 is sampled, then 12
    // because the next station 14 lies past it, then 14, and last 17 because 18 would overshoot.
    for (double x = SubrangeLo; x < SubrangeHi;) {
        sample(x);
        const double next = SubrangeLo + double(++steps) * h;
        double c = std::min(SubrangeHi, Owner->CSectionPosition(CSection2));
        while (next > c) {
            if (SubrangeHi <= Owner->CSectionPosition(CSection2)) {
                sample(SubrangeHi);
                return;
            }
            sample(c);  // exactly on the section
            const int32_t following = Owner->NextCSection(CSection2);
            if (following < 0)
                return;  // the road model ends here, and so does the dash
            CSection1 = CSection2;
            CSection2 = following;
            c = std::min(SubrangeHi, Owner->CSectionPosition(CSection2));
        }
        x = next;
    }
    // Reached when a step lands exactly on the end or when the range is empty; an empty range
    // leaves a single sample and so no triangles.
    sample(SubrangeHi);
}

void TCSectionStripe::GetSegmentTriangles(double SegmentWidth)
{
    const vcTTextureObject* texture =
        vcGetApplication().TextureManager ? vcGetApplication().TextureManager->GetTexture(Owner->StripeTextureId())
                                          : nullptr;
    if (!texture || texture->Pixels.Height <= 0)
        throw EVialtroError("Texture not found");
    // The texture spans the line's width once, and r scales v so that the image keeps its
    // proportions. A 64 by 256 texture gives r = 0.25, so on a 0.15 m line v grows by 1 every 0.15
    // / 0.25 = 0.6 m.
    const double r = double(texture->Pixels.Width) / double(texture->Pixels.Height);
    const int32_t first = VertexCount;
    for (int32_t j = 0; j < PointCount; ++j) {
        NewVertex(Points[size_t(j)].Sides[0]);
        NewVertex(Points[size_t(j)].Sides[1]);
    }
    for (int32_t j = 0; j + 1 < PointCount; ++j) {
        const int32_t b = first + 2 * j;
        const double v0 = Points[size_t(j)].Center.Pos.Y / SegmentWidth * r;
        const double v1 = Points[size_t(j + 1)].Center.Pos.Y / SegmentWidth * r;
        NewTriangle(b, b + 1, b + 3, vcVector2(0, v0), vcVector2(1, v0), vcVector2(1, v1));
        NewTriangle(b, b + 3, b + 2, vcVector2(0, v0), vcVector2(1, v1), vcVector2(0, v1));
    }
}

void TCSectionStripe::SimplifyRange(int32_t First, int32_t Last)
{
    // On the centre line gathered by Simplify; squared distances keep the
    // order of the distances, so the farthest sample (the first of equals)
    // is the same.
    const double tolerance = Owner->SimplificationTolerance();
    const double tolerance2 = tolerance * tolerance;
    // Squaring loses the sign: without this flag a tolerance of -0.1 would act like 0.1.
    const bool keepAll = tolerance < 0;  // every distance is beyond it
    const vcTVector3* c = SimplifyLine.data();
    SimplifyStack.clear();
    SimplifyStack.emplace_back(First, Last);
    while (!SimplifyStack.empty()) {
        const auto [i, k] = SimplifyStack.back();
        SimplifyStack.pop_back();
        const vcTVector3 a = c[i];
        const double dx = c[k].X - a.X, dy = c[k].Y - a.Y, dz = c[k].Z - a.Z;
        const double length2 = dx * dx + dy * dy + dz * dz;
        int32_t farthest = -1;
        double distance2 = 0;
        for (int32_t j = i + 1; j < k; ++j) {
            double vx = c[j].X - a.X, vy = c[j].Y - a.Y, vz = c[j].Z - a.Z;
            if (length2 > 0) {
                // Clamping t measures to the chord itself and not to its extension; a chord of
                // zero length skips this and uses the distance to its start.
                const double t = std::clamp((vx * dx + vy * dy + vz * dz) / length2, 0.0, 1.0);
                vx -= t * dx, vy -= t * dy, vz -= t * dz;
            }
            const double dj = vx * vx + vy * vy + vz * vz;
            if (farthest < 0 || dj > distance2)
                farthest = j, distance2 = dj;
        }
        // A range is done when it has no inner sample or none beyond the tolerance. With 0.05,
        // tolerance2 is 0.0025: a sample 0.06 away (0.0036) splits the range, one 0.04 away
        // (0.0016) does not.
        if (farthest < 0 || !(keepAll || distance2 > tolerance2))
            continue;
        Points[size_t(farthest)].Required = true;
        SimplifyStack.emplace_back(farthest, k);
        SimplifyStack.emplace_back(i, farthest);
    }
}

void TCSectionStripe::Simplify()
{
    if (PointCount == 0)
        return;
    // Marking both ends keeps the dash's full length and lets the search for the next Required
    // sample below stop without a bounds check.
    Points[0].Required = true;
    Points[size_t(PointCount - 1)].Required = true;
    // The centre line packed together: the reduction reads it many times.
    if (SimplifyLine.size() < size_t(PointCount))
        SimplifyLine.resize(size_t(PointCount));
    for (int32_t j = 0; j < PointCount; ++j)
        SimplifyLine[size_t(j)] = Points[size_t(j)].Center.World;
    for (int32_t i = 0; i + 1 < PointCount;) {
        int32_t k = i + 1;
        while (!Points[size_t(k)].Required)
            ++k;
        if (k > i + 1)
            SimplifyRange(i, k);
        i = k;
    }
    int32_t kept = 0;
    // Compacts in place: kept never passes j, so no sample is overwritten before it has been read.
    for (int32_t j = 0; j < PointCount; ++j)
        if (Points[size_t(j)].Required)
            Points[size_t(kept++)] = Points[size_t(j)];
    PointCount = kept;
}

void TCSectionStripe::GenerateDash(double Start, double Length, double Distance, double SegmentWidth)
{
    // Only the start must lie on the road model, since GetSegmentPoints cuts a dash that runs past
    // the last section.
    const auto [first, second] = Owner->GetCSectionsFromPosition(Start);
    GetSegmentPoints(Start, Start + Length, Distance, SegmentWidth, first, second);
    if (Owner->Simplification())
        Simplify();
    GetSegmentTriangles(SegmentWidth);
}

void TCSectionStripe::GenerateSingleStripeC(double Distance, double SegmentWidth)
{
    GenerateDash(FRangeLo, FRangeHi - FRangeLo, Distance, SegmentWidth);
}

void TCSectionStripe::GenerateSingleStripeD(double Distance, double SegmentLength, double SegmentWidth,
                                            double SegmentSpacing)
{
    const double period = SegmentLength + SegmentSpacing;
    // The phase is how far into its period the range starts; floor keeps it from going negative at
    // negative stations. With 6 m dashes, 12 m gaps and a range from 20 to 40, the period is 18
    // and the phase 2, so the first dash is the remaining 4 m, 20 to 24. The next starts at 36 and
    // is cut at 40. A range starting at 26 has phase 8, inside the gap, and gets no leading piece.
    const double phase = FRangeLo - period * std::floor(FRangeLo / period);
    if (phase < SegmentLength)
        GenerateDash(FRangeLo, std::min(SegmentLength - phase, FRangeHi - FRangeLo), Distance, SegmentWidth);
    // Dash starts from the period count, not by adding up periods.
    const double base = FRangeLo - phase;
    for (int64_t n = 1;; ++n) {
        const double x = base + double(n) * period;
        if (!(x < FRangeHi))
            break;
        GenerateDash(x, std::min(SegmentLength, FRangeHi - x), Distance, SegmentWidth);
    }
}

void TCSectionStripe::GenerateSingleStripe(double Distance, double SegmentLength, double SegmentWidth,
                                           double SegmentSpacing)
{
    if (SegmentSpacing == 0)
        GenerateSingleStripeC(Distance, SegmentWidth);
    else
        GenerateSingleStripeD(Distance, SegmentLength, SegmentWidth, SegmentSpacing);
}

void TCSectionStripe::Generate()
{
    // A new stripe starts out validated with empty arrays, so nothing is built until a setter or
    // Invalidate has been called.
    if (!FInvalidated)
        return;
    // A station that is not a number lies on no road.
    if (std::isnan(FRangeLo) || std::isnan(FRangeHi))
        throw EVialtroError("Position out of bounds");
    VertexCount = 0;
    TriangleCount = 0;
    double l = 6, w = FWide ? 0.30 : 0.15;
    if (FRoadKind == rkResidential)
        l = 3, w = FWide ? 0.25 : 0.12;
    else if (FRoadKind == rkNonResidential)
        l = 4, w = FWide ? 0.25 : 0.12;
    switch (FKind) {
    case skSingleContinuous:
        GenerateSingleStripe(0, 0, w, 0);
        break;
    case skSingleDashed1To2:
        // The kind names give dash to gap: on a highway 1To2 means 6 m painted and 12 m bare.
        GenerateSingleStripe(0, l, w, 2 * l);
        break;
    case skSingleDashed1To1:
        GenerateSingleStripe(0, l, w, l);
        break;
    case skSingleDashed2To1:
        GenerateSingleStripe(0, l, w, l / 2);
        break;
    case skDoubleContinuous:
        // Lines centred at w and -w, each w wide, leave a gap of w between them: at 0.15 they
        // cover 0.075 to 0.225 on each side of the axis.
        GenerateSingleStripe(w, 0, w, 0);
        GenerateSingleStripe(-w, 0, w, 0);
        break;
    case skDoubleDashed2To1:
        GenerateSingleStripe(w, l, w, l / 2);
        GenerateSingleStripe(-w, l, w, l / 2);
        break;
    case skDoubleContinuousDashed1To2:
        GenerateSingleStripe(w, 0, w, 0);
        GenerateSingleStripe(-w, l, w, 2 * l);
        break;
    }
    // Reached only when every dash succeeded; after an exception the stripe stays invalidated and
    // the next call starts over.
    FInvalidated = false;
}

bool TCSectionStripe::ContainsPoint(const vcTVector2& P) const
{
    // Tests the triangles of the last build one by one in road coordinates. The count bounds the
    // loop because the array may hold leftovers of a larger build beyond it.
    for (int32_t i = 0; i < TriangleCount; ++i) {
        const TCSectionStripeTriangle& t = Triangles[size_t(i)];
        if (PointInTriangleV(P, Vertices[size_t(t.Indices[0])].Pos, Vertices[size_t(t.Indices[1])].Pos,
                             Vertices[size_t(t.Indices[2])].Pos))
            return true;
    }
    return false;
}

}  // namespace vialtro
