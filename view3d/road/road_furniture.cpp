/*
 * Furnishes a road model from its sections with stripes, arrows, visibility graphs and lamps, and
 * works out where an object placed on the road stands. The four bulk generators clear their own
 * list first, so a rerun replaces the earlier result; all but the graphs then take their settings
 * from the options of RoadClass. Stripes see the road through an adapter that speaks in section
 * indices where the model uses pointers. The Invalidate methods pass the call on to the existing
 * items and rebuild no list. Lateral offsets are negative on the left side and positive on the
 * right.
 */
#include "view3d/road/road_furniture.h"

#include "engine/matrices.h"
#include "engine/vectors.h"
#include "view3d/road/road_class_options.h"
#include "view3d/road/road_line_manager.h"
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_stripe_manager.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double Pi = std::numbers::pi;

// The index of a switch into its table, clamped to the table.
template <class TTable>
double Entry(const TTable& Table, int32_t Index)
{
    // An index past either end takes the nearest entry: with four entries, 9 reads entry 3 and -1
    // reads entry 0. The table must not be empty.
    return Table[size_t(std::clamp<int32_t>(Index, 0, int32_t(Table.size()) - 1))];
}

// Whole stations inside the first and last sections'.
void StationRange(const TCSectionList& L, double& Lo, double& Hi)
{
    // Rounds inwards: sections from 12.3 to 87.9 give 13 to 87. The list must hold at least one
    // section, which the callers check first.
    Lo = std::ceil(L.CSections.front()->Position);
    Hi = std::floor(L.CSections.back()->Position);
}

// One marking of a node, as the sign generators set it up.
void SetUpMarking(TCSectionMarking* M, const vcTVector2& Origin, const vcTVector2& Size, const char* Texture,
                  const vcTVector2& Tex0, const vcTVector2& Tex1, const vcTColor4& Color)
{
    M->SetOrigin(Origin);
    M->SetSize(Size);
    M->SetTexture(Texture);
    M->SetTexCoord(0, Tex0);
    M->SetTexCoord(1, Tex1);
    M->Color = Color;
}

// The node comes back placed but without markings. Callers add markings and child nodes, then call
// Generate once the tree is complete.
std::unique_ptr<TCSectionMarkingNode> NewRootNode(TCSectionList* Owner, const vcTVector2& Position, double Angle)
{
    auto node = std::make_unique<TCSectionMarkingNode>(Owner, nullptr);
    node->SetPosition(Position);
    node->SetAngle(Angle);
    return node;
}

vcTVector3 Rotate(const vcTVector3& V, const vcTVector3& Axis, double Angle)
{
    return vcMatrix3Transform(vcMatrix3AxisRotation(vcAxisAngle(Axis, Angle)), V);
}

}  // namespace

// ------------------------------------------------------- stripe road

std::pair<int32_t, int32_t> TCSectionListStripeRoad::GetCSectionsFromPosition(double Position) const
{
    TCSection* a = nullptr;
    TCSection* b = nullptr;
    Model->GetCSectionsFromPosition(Position, a, b);
    // The model's rule: the first section whose station is beyond Position
    // is the second one (the last section at its own station).
    const auto& s = Model->CSections;
    // Finds the first station strictly beyond Position. With stations 0, 10 and 20, position 10
    // gives k = 2 and the pair (1, 2); position 20 finds none, so k is pulled back from 3 to 2 and
    // the pair is the same.
    const auto it = std::upper_bound(s.begin(), s.end(), Position,
                                     [](double P, const std::unique_ptr<TCSection>& C) { return P < C->Position; });
    int32_t k = int32_t(it - s.begin());
    if (k >= int32_t(s.size()))
        k = int32_t(s.size()) - 1;
    // The binary search relies on ascending stations, so its pair is checked against the pointers
    // the model returned. If the scan does not find the model's first section either, the searched
    // pair is returned after all.
    if (s[size_t(k)].get() != b || s[size_t(k - 1)].get() != a) {
        // Stations out of order: fall back to the model's own answer.
        for (size_t i = 0; i + 1 < s.size(); ++i)
            if (s[i].get() == a)
                return {int32_t(i), int32_t(i + 1)};
    }
    return {k - 1, k};
}

double TCSectionListStripeRoad::CSectionPosition(int32_t CSection) const
{
    // The checked access throws for an index outside the list, including the -1 that NextCSection
    // returns after the last section, so a caller walking the sections has to test for -1 first.
    return Model->CSections.at(size_t(CSection))->Position;
}

int32_t TCSectionListStripeRoad::NextCSection(int32_t CSection) const
{
    return CSection + 1 < int32_t(Model->CSections.size()) ? CSection + 1 : -1;
}

TT3dRoadFrame TCSectionListStripeRoad::GetFrame(double Position) const { return Model->GetFrame(Position); }

bool TCSectionListStripeRoad::GetPointFromDistance(double Position, double Distance, int32_t CSection1,
                                                   int32_t CSection2, vcTVector3& Point) const
{
    return Model->GetPointFromDistance(Position, Distance, Model->CSections.at(size_t(CSection1)).get(),
                                       Model->CSections.at(size_t(CSection2)).get(), Point);
}

vcTVector3 TCSectionListStripeRoad::TransformVector(const vcTVector3& Point) const
{
    return Model->T3dObject->TransformVector(Point);
}

vcTQuadTree* TCSectionListStripeRoad::QuadTree() const { return Model->T3dObject->QuadTree(); }

double TCSectionListStripeRoad::SamplingStep() const
{
    // The switch is looked up on each call and not kept here, as in the other switch queries of
    // this adapter.
    return Entry(StripeSamplingSteps, T3dSwitches().StripesSamplingStep);
}

bool TCSectionListStripeRoad::Simplification() const { return T3dSwitches().StripesLod; }

double TCSectionListStripeRoad::SimplificationTolerance() const
{
    return Entry(StripeLodTolerances, T3dSwitches().StripesLodTolerance);
}

int32_t TCSectionListStripeRoad::StripeTextureId() const { return Model->T3dObject->StripeTextureId(); }

// ------------------------------------------------------------ stripes

TCSectionList::~TCSectionList() = default;

TCSectionStripeRoad* TCSectionList::GetStripeRoad()
{
    // Made on first use and then shared by all stripes of this list, which get a plain pointer to
    // it while the list keeps ownership.
    if (!StripeRoad)
        StripeRoad = std::make_unique<TCSectionListStripeRoad>(this);
    return StripeRoad.get();
}

TCSectionStripe* TCSectionList::NewStripe()
{
    // The list owns the stripe; the returned pointer is good until GenerateStripes clears the
    // list.
    Stripes.push_back(std::make_unique<TCSectionStripe>(GetStripeRoad()));
    return Stripes.back().get();
}

TT3dModel* TCSectionList::NewT3dModel()
{
    Models.push_back(std::make_unique<TT3dModel>());
    return Models.back().get();
}

void TCSectionList::GenerateStripe(TCSectionStripeKind Kind, bool Wide, const vcTColor4& Color, double RangeLo,
                                   double RangeHi, double Displacement, bool RoadAsSource,
                                   TCSectionStripeDiagram* Diagram)
{
    TCSectionStripe* s = NewStripe();
    s->SetKind(Kind);
    // The same road kind goes to every stripe, whatever RoadClass is.
    s->SetRoadKind(rkResidential);
    s->SetWide(Wide);
    s->Color = Color;
    s->SetRangeLo(RangeLo);
    s->SetRangeHi(RangeHi);
    s->SetDisplacement(Displacement);
    s->SetRoadAsSource(RoadAsSource);
    s->SetDiagram(Diagram);
}

void TCSectionList::GenerateStripes()
{
    // Cleared before the test for sections, so a road that has lost its sections keeps no old
    // stripes.
    Stripes.clear();
    if (CSections.empty())
        return;
    const TT3dRoadClassOptions& o = T3dRoadClassOptionsOf(RoadClass);
    double lo = 0, hi = 0;
    StationRange(*this, lo, hi);
    // The stored number is used directly as the enumerator value, so reordering the stripe kinds
    // would change the meaning of saved settings.
    const auto stripeKind = TCSectionStripeKind(o.StripeType);
    const vcTColor4 stripeColor = T3dRoadPaintColor(o.StripeColor);
    const TT3dRoadLaneSettings& ls = LaneSettings;

    // The edge stripe lies on the inner border of the emergency lane, or 0.25 inside the surface
    // edge if there is none: a Surface of 5.5 without emergency lane gives -5.25. It is continuous
    // whatever StripeType says.
    const double e = ls.Left.Emergency == 0 ? 0.25 : ls.Left.Emergency;
    GenerateStripe(skSingleContinuous, o.StripeWide, stripeColor, lo, hi, e - ls.Left.Surface, true, nullptr);
    // Separators lie only between lanes: three lanes of 3.5 give stripes at -7 and -3.5, a single
    // lane gives none.
    for (int32_t n = ls.LaneCountL - 1; n >= 1; --n)
        GenerateStripe(stripeKind, o.StripeWide, stripeColor, lo, hi, -n * ls.Circulation, true, nullptr);
    // With two branches there is no axis stripe at offset 0.
    if (!TwoBranches)
        GenerateStripe(TCSectionStripeKind(o.AxisType), o.AxisWide, T3dRoadPaintColor(o.AxisColor), lo, hi, 0, true,
                       nullptr);
    // The right side mirrors the left with the sign reversed: the same 5.5 surface gives +5.25.
    const double er = ls.Right.Emergency == 0 ? 0.25 : ls.Right.Emergency;
    GenerateStripe(skSingleContinuous, o.StripeWide, stripeColor, lo, hi, ls.Right.Surface - er, true, nullptr);
    for (int32_t n = ls.LaneCountR - 1; n >= 1; --n)
        GenerateStripe(stripeKind, o.StripeWide, stripeColor, lo, hi, n * ls.Circulation, true, nullptr);
}

void TCSectionList::InvalidateStripes()
{
    // Kind, width and colour were handed over when the stripe was made, so a change of the options
    // needs GenerateStripes and not just this call.
    for (auto& s : Stripes)
        s->Invalidate();
}

// ------------------------------------------------------------ markings

std::unique_ptr<TCSectionMarkingNode> TCSectionList::GenerateArrowSign(const vcTVector2& Position, double Angle,
                                                                       const vcTColor4& Color)
{
    auto node = NewRootNode(this, Position, Angle);
    // The origin is half the size in both directions, as in the other signs; change the two
    // together.
    SetUpMarking(node->NewMarking(), vcVector2(0.25, 1.8), vcVector2(0.5, 3.6), "Road\\Arrow.bmp",
                 vcVector2(0, 0.904296875), vcVector2(1, 0), Color);
    node->Generate(vcMatrix3Identity());
    return node;
}

std::unique_ptr<TCSectionMarkingNode> TCSectionList::GenerateTextSign(const vcTVector2& Position, double Angle,
                                                                      const vcTColor4& Color)
{
    auto node = NewRootNode(this, Position, Angle);
    SetUpMarking(node->NewMarking(), vcVector2(1.6, 2), vcVector2(3.2, 4), "Road\\Text.bmp", vcVector2(0, 1),
                 vcVector2(0.80078125, 0), Color);
    node->Generate(vcMatrix3Identity());
    return node;
}

std::unique_ptr<TCSectionMarkingNode> TCSectionList::GenerateZebraCrossing(const vcTVector2& Position, double Angle,
                                                                           const vcTColor4& Color)
{
    auto node = NewRootNode(this, Position, Angle);
    // Eleven bars, each 0.5 wide and set 1 apart, leave gaps of 0.5 and make a crossing 10.5 wide
    // in all.
    for (int32_t i = -5; i <= 5; ++i)
        SetUpMarking(node->NewNode(vcVector2(i, 0), 0)->NewMarking(), vcVector2(0.25, 1.5), vcVector2(0.5, 3),
                     "Road\\Zebra.bmp", vcVector2(0, 0.75390625), vcVector2(0.9921875, 0), Color);
    node->Generate(vcMatrix3Identity());
    return node;
}

std::unique_ptr<TCSectionMarkingNode> TCSectionList::GenerateTest(const vcTVector2& Position, double Angle,
                                                                  const vcTColor4& Color)
{
    auto node = NewRootNode(this, Position, Angle);
    const vcTVector2 origin = vcVector2(0.5, 0.5), size = vcVector2(1, 1);
    SetUpMarking(node->NewMarking(), origin, size, "Misc\\TestGrid.bmp", vcVector2(0.25, 0.25),
                 vcVector2(0.75, 0.75), Color);
    // The second grid hangs on the root and the third on the second, which makes this the only
    // sign here nested more than one level deep.
    TCSectionMarkingNode* child = node->NewNode(vcVector2(2, 0), 0);
    SetUpMarking(child->NewMarking(), origin, size, "Misc\\TestGrid.bmp", vcVector2(0, 0), vcVector2(1, 1), Color);
    TCSectionMarkingNode* grandchild = child->NewNode(vcVector2(0, 2), 0);
    SetUpMarking(grandchild->NewMarking(), origin, size, "Misc\\TestGrid.bmp", vcVector2(0, 0), vcVector2(1, 1),
                 Color);
    node->Generate(vcMatrix3Identity());
    return node;
}

void TCSectionList::GenerateMarkings()
{
    // Cleared before the option is tested, so switching the arrows off and regenerating removes
    // them.
    Markings.clear();
    const TT3dRoadClassOptions& o = T3dRoadClassOptionsOf(RoadClass);
    if (!o.InsertArrows || CSections.empty())
        return;
    // Clamped options give a step of at least 100 m.
    const double step = std::max(o.ArrowSpacing, 0) * 10 + 100;
    // The first arrow stands at station 100. With a last station of 1000 and ArrowSpacing 5 the
    // step is 150 and the count 900 / 150 = 6, so the arrows stand at 100 to 850.
    const double count = std::floor((CSections.back()->Position - 100) / step);
    // Written as a negation so that a count that is not a number also ends here.
    if (!(count > 0))
        return;
    // Capped while still a double, because converting a value beyond the int32_t range is
    // undefined.
    const int32_t n = int32_t(std::min(count, 1e6));
    const vcTColor4 colour = T3dRoadPaintColor(o.ArrowColor);
    // Half the width is added to reach the middle of the lane: position -3.5 and width 3.5 give
    // -1.75. Arrows of side 0 are turned by half a circle against those of side 1.
    for (int32_t side = 0; side < 2; ++side)
        for (const auto& lane : Lanes[side])
            for (int32_t k = 0; k < n; ++k)
                Markings.push_back(GenerateArrowSign(vcVector2(lane->Position + lane->Width / 2, 100 + k * step),
                                                     side == 0 ? Pi : 0.0, colour));
}

void TCSectionList::InvalidateMarkings()
{
    for (auto& m : Markings)
        m->Invalidate();
}

// ------------------------------------------------------------- graphs

TCSectionGraph* TCSectionList::NewGraph()
{
    Graphs.push_back(std::make_unique<TCSectionGraph>(this));
    return Graphs.back().get();
}

void TCSectionList::GenerateGraphs(TRoadModelView& AGrx)
{
    Graphs.clear();
    if (CSections.empty())
        return;
    double lo = 0, hi = 0;
    StationRange(*this, lo, hi);
    const TColorScale* scale = AGrx.VisibilityColorScale();
    for (int32_t side = 0; side < 2; ++side) {
        // Lane creation gives every side a lane; a model without one on a
        // side gets no graph there.
        if (Lanes[side].empty())
            continue;
        // Only the first lane of a side gets a graph, drawn along its middle.
        const TCSectionLane& lane = *Lanes[side].front();
        TCSectionGraph* g = NewGraph();
        g->SetRangeLo(lo);
        g->SetRangeHi(hi);
        g->SetDisplacement(lane.Position + lane.Width / 2);
        g->SetRoadAsSource(true);
        g->SetColorScale(scale);
    }
}

void TCSectionList::InvalidateGraphs()
{
    for (auto& g : Graphs)
        g->Invalidate();
}

// ------------------------------------------------------------- lamps

void TCSectionList::GenerateModels()
{
    Models.clear();
    const TT3dRoadClassOptions& o = T3dRoadClassOptionsOf(RoadClass);
    // Lamps stand only on roads with two branches, and placing one takes a pair of sections.
    if (!o.InsertLights || !TwoBranches || CSections.size() < 2)
        return;
    double p = CSections.front()->Position;
    // The lower bound of 0 keeps the step at 20 or more. LightSpacing 5 gives 30, so a road from
    // station 0 to 100 gets floor(100 / 30) = 3 lamps, at 0, 30 and 60.
    const double step = std::max(o.LightSpacing, 0) * 2 + 20;
    const double count = std::floor((CSections.back()->Position - p) / step);
    if (!(count > 0))
        return;
    // Fetched once before the loop; all lamps point to the same three nodes.
    TNode3ds* nodes[3] = {T3dObject->ModelResource("Lamp1-L0.3ds"), T3dObject->ModelResource("Lamp1-L1.3ds"),
                          T3dObject->ModelResource("Lamp1-L2.3ds")};
    const vcTMatrix4 local = vcMatrix4Multiply(vcMatrix4RotationY(Pi / 2), vcMatrix4Scaling(0.01, 0.01, 0.01));
    // The station advances in the loop header, so a lamp skipped by continue does not hold up or
    // shift the ones after it.
    for (int32_t i = 0, n = int32_t(std::min(count, 1e6)); i < n; ++i, p += step) {
        TCSection* a = nullptr;
        TCSection* b = nullptr;
        GetCSectionsFromPosition(p, a, b);
        vcTVector3 q{};
        if (!GetPointFromDistance(p, 0, a, b, q))
            continue;
        const vcTVector3 P = T3dObject->TransformVector(q);
        TT3dModel* m = NewT3dModel();
        for (int32_t k = 0; k < 3; ++k)
            m->Node3ds[k] = nodes[k];
        // The orientation comes from the first section of the pair and is not interpolated towards
        // the second.
        m->Transform = vcMatrix4Multiply(vcMatrix4Multiply(vcMatrix4TranslationV(P), a->GetTransform()), local);
    }
}

// ------------------------------------------------------ object placement

namespace {

// The placed point and its axes (lateral, up, forward) on the frame at
// lateral offset X and height Y: tilted by the grade about the lateral
// axis, then by the crossfall about the forward one.
void ObjectAxes(const TT3dRoadFrame& F, double X, double Y, vcTVector3& P, vcTVector3& L, vcTVector3& U,
                vcTVector3& Fw)
{
    // The angle is a heading in the horizontal XZ plane, and the lateral axis lies a quarter turn
    // below it: heading 0 gives forward (1, 0, 0) and lateral (0, 0, -1).
    const double A = F.Angle;
    L = vcVector3(std::cos(A - Pi / 2), 0, std::sin(A - Pi / 2));
    U = vcVector3(0, 1, 0);
    Fw = vcVector3(std::cos(A), 0, std::sin(A));
    const double grade = -std::atan(F.Slope);
    // The lateral axis is the axis of this turn and stays as it is. The crossfall must come
    // second, since it turns about the forward axis already tilted here; that keeps the three axes
    // perpendicular.
    U = Rotate(U, L, grade);
    Fw = Rotate(Fw, L, grade);
    const double al = std::atan(F.SlopeL), ar = std::atan(F.SlopeR);
    double c;
    // Between -1 and 1 the tilt blends linearly from the left crossfall to the right one, so it
    // does not jump at the road axis. With al = ar = 0.02, X = 0 gives 0, X = 0.5 gives 0.01 and X
    // = 1 gives 0.02.
    if (X >= 1)
        c = ar;
    else if (X > -1)
        c = (X + 1) / 2 * (ar + al) - al;
    else
        c = -al;  // also a non-number
    L = Rotate(L, Fw, c);
    U = Rotate(U, Fw, c);
    // X is measured along the tilted lateral axis, so this has to follow the rotations, while Y is
    // added straight up and not along U.
    P = vcVector3Add(F.Position, vcVector3Scale(L, X));
    P.Y += Y;
}

}  // namespace

vcTVector3 TCSectionList::GetObjectPosition(const vcTVector3& Position) const
{
    vcTVector3 p, l, u, f;
    // Position holds the lateral offset in X, the height in Y and the station in Z; it is not a
    // point in space.
    ObjectAxes(GetFrame(Position.Z), Position.X, Position.Y, p, l, u, f);
    return p;
}

vcTMatrix4 TCSectionList::GetObjectTransform(const vcTVector3& Position) const
{
    // Angle 0 still includes the half turn that the overload adds.
    return GetObjectTransform(Position, 0);
}

vcTMatrix4 TCSectionList::GetObjectTransform(const vcTVector3& Position, double Angle) const
{
    vcTVector3 p, l, u, f;
    ObjectAxes(GetFrame(Position.Z), Position.X, Position.Y, p, l, u, f);
    // Both horizontal axes turn about the same up axis, which stays unchanged. At Angle 0 the
    // added Pi reverses them, so the object's forward axis points against the road's.
    l = Rotate(l, u, Angle + Pi);
    f = Rotate(f, u, Angle + Pi);
    return vcMatrix4Multiply(vcMatrix4TranslationV(p), vcMatrix4FromAxes(l, u, f));
}

}  // namespace vialtro
