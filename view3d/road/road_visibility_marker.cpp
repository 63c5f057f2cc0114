/*
 * Works out what can be seen from a marker on the road and builds the strip of surface between the
 * marker and its obstacle. Setters only store values and invalidate; the work waits for Generate,
 * which does nothing while the results are current. The marker's Generate reads the sight distance
 * from the road frame, hands the resulting range to its stripe and generates that too. The stripe
 * borrows its samples from a section stripe and keeps them at two heights.
 */
#include "view3d/road/road_visibility_marker.h"

#include "engine/vectors.h"
#include "view3d/road/road_furniture.h"

#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// The road stripe lifts its edges this far above the surface.
constexpr double SamplerLift = 0.01;

}  // namespace

// ------------------------------------------------------------- stripe

TT3dVisibilityStripe::TT3dVisibilityStripe(TCSectionList* AOwner) : Owner(AOwner) {}

TT3dVisibilityStripe::~TT3dVisibilityStripe() = default;

// The stripe's setters invalidate even when the value is unchanged, unlike the marker's, so each
// time the marker regenerates the stripe is rebuilt.
void TT3dVisibilityStripe::SetRangeLo(double Value)
{
    FRangeLo = Value;
    Invalidate();
}
void TT3dVisibilityStripe::SetRangeHi(double Value)
{
    FRangeHi = Value;
    Invalidate();
}
void TT3dVisibilityStripe::SetDisplacement(double Value)
{
    FDisplacement = Value;
    Invalidate();
}
void TT3dVisibilityStripe::SetRoadAsSource(bool Value)
{
    FRoadAsSource = Value;
    Invalidate();
}

void TT3dVisibilityStripe::Generate()
{
    if (!FInvalidated)
        return;
    VertexCount = 0;
    TriangleCount = 0;
    Vertices.clear();
    Triangles.clear();
    // Cleared before the range test, so an empty range also counts as done, with the counts
    // already at zero.
    FInvalidated = false;
    // Written as a negation so that a NaN bound is treated as an empty range too.
    if (!(FRangeLo < FRangeHi))
        return;
    if (!Sampler)
        Sampler = std::make_unique<TCSectionStripe>(Owner->GetStripeRoad());
    TCSectionStripe& s = *Sampler;
    s.SetRangeLo(FRangeLo);
    s.SetRangeHi(FRangeHi);
    s.SetDisplacement(FDisplacement);
    s.SetRoadAsSource(FRoadAsSource);
    s.SetDiagram(nullptr);
    s.VertexCount = 0;
    s.TriangleCount = 0;
    s.GenerateSingleStripe(0, 2, 1, 1);
    // The same samples, lifted as the markers are drawn.
    Vertices.resize(size_t(s.VertexCount));
    for (int32_t i = 0; i < s.VertexCount; ++i) {
        const TCSectionStripeVertex& v = s.Vertices[size_t(i)];
        vcTVector3 lateral, up, forward;
        Owner->GetFrame(v.Pos.Y).GetBasis(v.Pos.X, lateral, up, forward);
        // Takes off the sampler's lift to get back to the surface. SamplerLift must match the lift
        // the section stripe applies, or both heights below are off by the difference.
        const vcTVector3 surface = vcVector3Subtract(v.World, vcVector3Scale(up, SamplerLift));
        TT3dVisibilityStripeVertex& o = Vertices[size_t(i)];
        o.Pos = v.Pos;
        o.WorldS = vcVector3Add(surface, vcVector3Scale(up, 0.05));
        o.WorldG = vcVector3Add(surface, vcVector3Scale(up, 0.5));
    }
    VertexCount = s.VertexCount;
    Triangles.resize(size_t(s.TriangleCount));
    for (int32_t i = 0; i < s.TriangleCount; ++i)
        for (int k = 0; k < 3; ++k)
            Triangles[size_t(i)].Indices[k] = s.Triangles[size_t(i)].Indices[k];
    TriangleCount = s.TriangleCount;
}

// Tests the triangles of the last Generate in road coordinates, so after a setter it answers for
// the old range until Generate has run.
bool TT3dVisibilityStripe::ContainsPoint(const vcTVector2& P) const
{
    for (int32_t i = 0; i < TriangleCount; ++i) {
        const auto& t = Triangles[size_t(i)];
        const vcTVector2& a = Vertices[size_t(t.Indices[0])].Pos;
        const vcTVector2& b = Vertices[size_t(t.Indices[1])].Pos;
        const vcTVector2& c = Vertices[size_t(t.Indices[2])].Pos;
        // Twice the signed area; a triangle of no area is skipped, as the divisions below would
        // fail on it.
        const double d = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        if (d == 0)
            continue;
        // Dividing by the signed area makes the weights independent of winding. For (0,0), (2,0),
        // (0,2) and the point (0.5,0.5), d is 4 and the weights are 0.5, 0.25 and 0.25, so it is
        // inside.
        const double l1 = ((b.X - P.X) * (c.Y - P.Y) - (b.Y - P.Y) * (c.X - P.X)) / d;
        const double l2 = ((c.X - P.X) * (a.Y - P.Y) - (c.Y - P.Y) * (a.X - P.X)) / d;
        if (l1 >= -1e-9 && l2 >= -1e-9 && 1 - l1 - l2 >= -1e-9)
            return true;
    }
    return false;
}

// ------------------------------------------------------------- marker

TT3dVisibilityMarker::TT3dVisibilityMarker(TCSectionList* AOwner)
    : Owner(AOwner), Stripe(std::make_unique<TT3dVisibilityStripe>(AOwner))
{
}

TT3dVisibilityMarker::~TT3dVisibilityMarker() = default;

void TT3dVisibilityMarker::SetSide(int32_t Value)
{
    if (Value == FSide)
        return;
    FSide = Value;
    Invalidate();
}

void TT3dVisibilityMarker::SetPosition(double Value)
{
    if (Value == FPosition)
        return;
    FPosition = Value;
    Invalidate();
}

void TT3dVisibilityMarker::Generate()
{
    if (!FInvalidated)
        return;
    FInvalidated = false;
    ObstacleVisible = false;
    const int32_t side = FSide == 1 ? 1 : 0;
    const auto& lanes = Owner->Lanes[side];
    // Without a lane on the side or a frame there is nothing to stand on.
    if (lanes.empty() || Owner->T3dFrames.empty() || !std::isfinite(FPosition)) {
        // An empty range makes the stripe drop its old triangles.
        Stripe->SetRangeLo(0);
        Stripe->SetRangeHi(0);
        Stripe->Generate();
        return;
    }
    const TT3dRoadFrame frame = Owner->GetFrame(FPosition);
    const double x = lanes.front()->Position + lanes.front()->Width / 2;
    Transform = Owner->GetObjectTransform(vcVector3(x, 0.5, FPosition));
    // The index of the last frame serves as the highest road position: 101 frames end at 100.
    const double last = double(Owner->T3dFrames.size() - 1);
    double obstacle = 0;
    if (side == 0) {
        ObstacleDistance = frame.VisibilityL;
        // Side 0 looks towards lower positions. From 120 a distance of 80 puts the obstacle at 40,
        // while 150 would give -30, before the road begins, and counts as no obstacle.
        obstacle = FPosition - ObstacleDistance;
        ObstacleVisible = std::isfinite(ObstacleDistance) && obstacle >= 0;
    } else {
        ObstacleDistance = frame.VisibilityR;
        obstacle = FPosition + ObstacleDistance;
        ObstacleVisible = std::isfinite(ObstacleDistance) && obstacle <= last;
    }
    if (ObstacleVisible) {
        ObstacleTransform = Owner->GetObjectTransform(vcVector3(x, 0.5, obstacle));
        // The stripe stops 1 short of both ends, 41 to 119 in that case. At a distance of 2 or
        // less the range is empty and no stripe is built.
        Stripe->SetRangeLo(side == 0 ? obstacle + 1 : FPosition + 1);
        Stripe->SetRangeHi(side == 0 ? FPosition - 1 : obstacle - 1);
        Stripe->SetDisplacement(x);
    } else {
        // No obstacle: no stripe.
        Stripe->SetRangeLo(FPosition);
        Stripe->SetRangeHi(FPosition);
    }
    Stripe->SetRoadAsSource(true);
    Stripe->Generate();
}

}  // namespace vialtro
