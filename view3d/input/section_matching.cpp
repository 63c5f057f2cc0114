/*
 * Matches the segments of one cross section with those of the next, group by group, and draws the
 * result as a flat schematic or in plan. The import methods copy a section's data into plain
 * drawing records; Edit, Cycle, Accept and Delete then manage the accepted groups and the pending
 * one in SegmentCountC and SegmentCountN. Groups run here from the last segment to the first, so
 * import and export reverse their order and FromEnd does the lookup. Colours and the hatch come
 * from the shared SectionMatchingDrawing, whose Road and Hatch need to be set before drawing.
 */
#include "view3d/input/section_matching.h"

#include "core/error.h"
#include "engine/line_mesh.h"
#include "engine/mesh_generators.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "engine/vector_text.h"
#include "view3d/road/road_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

// The schematic's units per metre.
constexpr double BarScale = 8;

int32_t Sum(const TIntegerList& L)
{
    int32_t s = 0;
    for (int32_t i = 0; i < L.Count(); ++i)
        s += L[i];
    return s;
}

}  // namespace

TCSectionObject::TCSectionObject(TCSection* ACSection, const vcTVector2& AAxisPos)
    : CSection(ACSection), AxisPos(AAxisPos)
{
}

TCSectionObject::~TCSectionObject() = default;

// One shared instance, built on the first call and kept until the program ends.
TSectionMatchingDrawing& SectionMatchingDrawing()
{
    static TSectionMatchingDrawing Drawing;
    return Drawing;
}

void TCSectionObject::GetNameMesh()
{
    // The vector text settings are pushed on their own, in the current
    // viewport: a pushed viewport keeps none of its settings.
    vcPushState(vcsmViewport);
    // Remembered so that pushes and pops pair up: without a current viewport the raster push is
    // left out, and its pop with it.
    const bool settingsPushed = vcGetViewport() != nullptr;
    if (settingsPushed)
        vcPushState(vcsmRaster);
    vcSetVectorTextFont("Arial", 0, 32);
    vcSetVectorTextHeight(0.5);
    vcSetVectorTextQuality(1);
    vcSetMeshCurveQuality(0.1);
    NameMesh = vcVectorTextMeshHeight(0.5, CSection ? CSection->Name : std::string());
    if (settingsPushed)
        vcPopState();
    vcPopState();
}

// Copies just the first point row. A point whose vertex index is out of range keeps the default
// position but still gets an entry, so indices here match the section's. The first point marked as
// axis wins.
void TCSectionObject::ImportPoints()
{
    Points.clear();
    AxisPointIndex = -1;
    if (CSection) {
        const TCSectionList* list = CSection->Owner;
        for (const TCSectionPoint& p : CSection->Points[0]) {
            TCSectionObjectPoint o;
            o.Axis = p.Axis;
            if (list && p.Index >= 0 && size_t(p.Index) < list->CSectionVertices.size())
                o.Pos = list->CSectionVertices[size_t(p.Index)].Pos;
            if (o.Axis && AxisPointIndex < 0)
                AxisPointIndex = int32_t(Points.size());
            Points.push_back(o);
        }
    }
    PointCount = int32_t(Points.size());
}

// Lays the segments out as bars on both sides of an axis at 0, with X falling as the index rises:
// X1 is the end towards the lower index, X2 the end towards the higher.
void TCSectionObject::ImportSegments()
{
    Segments.clear();
    AxisSegmentIndex = 0;
    if (!CSection) {
        SegmentCount = 0;
        return;
    }
    const TCSectionList* list = CSection->Owner;
    const auto u = [&](int32_t Vertex) {
        return list && Vertex >= 0 && size_t(Vertex) < list->CSectionVertices.size()
                   ? list->CSectionVertices[size_t(Vertex)].U
                   : 0.0;
    };
    std::vector<int32_t> widths;
    for (const auto& s : CSection->Segments) {
        TCSectionObjectSegment o;
        o.TaskIndex = s->TaskIndex;
        Segments.push_back(o);
        // A segment 3.5 m wide gives 28 units. One without vertices or with a non-finite width
        // gets 0, since converting a NaN to an integer is undefined, and still takes its place in
        // the row.
        const double w = s->Indices.empty() ? 0 : (u(s->Indices.back()) - u(s->Indices.front())) * BarScale;
        widths.push_back(std::isfinite(w) ? int32_t(std::nearbyint(w)) : 0);
    }
    SegmentCount = int32_t(Segments.size());
    // Stays at SegmentCount when no segment has Side 1; the bars then all go to the positive side.
    AxisSegmentIndex = SegmentCount;
    for (int32_t i = 0; i < SegmentCount; ++i)
        if (CSection->Segments[size_t(i)]->Side == 1) {
            AxisSegmentIndex = i;
            break;
        }
    // Works outwards from the axis. Widths 28 and 10 give bars from 6 to 34 and from 38 to 48,
    // with 4 units between them. The loop after this one mirrors it: -6 to -34 and -38 to -48.
    int32_t a = 4;
    for (int32_t i = AxisSegmentIndex - 1; i >= 0; --i) {
        const int32_t w = widths[size_t(i)];
        Segments[size_t(i)].X1 = a + w + 2;
        Segments[size_t(i)].X2 = a + 2;
        a += w + 4;
    }
    int32_t b = -4;
    for (int32_t i = AxisSegmentIndex; i < SegmentCount; ++i) {
        const int32_t w = widths[size_t(i)];
        Segments[size_t(i)].X1 = b - 2;
        Segments[size_t(i)].X2 = b - w - 2;
        b -= w + 4;
    }
}

// Appends in reverse order, so MatchResult has to be empty beforehand. Groups1 sets the number of
// groups; entries lacking in the other two lists read as 0.
void TCSectionObject::ImportMatchResults()
{
    if (!CSection)
        return;
    const TMatchResult& r = CSection->MatchResult;
    for (int32_t i = r.Groups1.Count() - 1; i >= 0; --i) {
        MatchResult.Groups1.Append(r.Groups1[i]);
        MatchResult.Groups2.Append(i < r.Groups2.Count() ? r.Groups2[i] : 0);
        MatchResult.Families.Append(i < r.Families.Count() ? r.Families[i] : 0);
    }
}

// Replaces the section's groups with these, reversed. Groups2 and Families are indexed by the
// count of Groups1, so the three lists must be equally long, as Accept and ImportMatchResults
// extend them.
void TCSectionObject::ExportMatchResults()
{
    if (!CSection)
        return;
    TMatchResult& r = CSection->MatchResult;
    r.Groups1.Clear();
    r.Groups2.Clear();
    r.Families.Clear();
    for (int32_t i = MatchResult.Groups1.Count() - 1; i >= 0; --i) {
        const int32_t g1 = MatchResult.Groups1[i], g2 = MatchResult.Groups2[i], f = MatchResult.Families[i];
        r.Groups1.Append(g1);
        r.Groups2.Append(g2);
        // Reversal also mirrors the family index within its own part of the group, the first g1
        // entries or the g2 after them. With g1 3 and g2 2, f 0 becomes 2 and f 4 becomes 3.
        r.Families.Append(f < g1 ? g1 - 1 - f : g1 + (g2 - 1 - (f - g1)));
    }
}

// Counts the segments used up in each section from the end of its list, the pending group
// included.
void TCSectionObject::CalculateSegmentIndices(int32_t& SegmentIndexC, int32_t& SegmentIndexN) const
{
    SegmentIndexC = Sum(MatchResult.Groups1) + SegmentCountC;
    SegmentIndexN = Sum(MatchResult.Groups2) + SegmentCountN;
}

// A group is valid if it stays on one side of the axis in both sections. With 5 segments and the
// axis segment at 2 the boundary is 3: a group of 2 from index 2 covers 2 and 3, straddles it and
// is refused.
bool TCSectionObject::IsSectorValid(int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN) const
{
    if (CountC == 0 && CountN == 0)
        return false;
    const TCSectionObject* next = NextCSectionObject;
    const int32_t boundaryC = SegmentCount - AxisSegmentIndex;
    const int32_t boundaryN = next ? next->SegmentCount - next->AxisSegmentIndex : 0;
    const bool before = boundaryC >= CountC + IndexC && boundaryN >= CountN + IndexN;
    const bool after = IndexC >= boundaryC && IndexN >= boundaryN;
    return before || after;
}

void TCSectionObject::Edit()
{
    MatchResult.Groups1.Clear();
    MatchResult.Groups2.Clear();
    MatchResult.Families.Clear();
    Editing = true;
    Delete();
}

// Steps through the pending group's segments, this section's before the next one's, and wraps
// round. An empty group stays at 0, which avoids a modulo by zero.
void TCSectionObject::Cycle()
{
    const int32_t n = SegmentCountC + SegmentCountN;
    TaskIndexIndex = n > 0 ? (TaskIndexIndex + 1) % n : 0;
}

void TCSectionObject::Accept()
{
    MatchResult.Groups1.Append(SegmentCountC);
    MatchResult.Groups2.Append(SegmentCountN);
    MatchResult.Families.Append(TaskIndexIndex);
    // Has to follow the appends, which read the counts it zeroes, and precede the sum, which would
    // otherwise count the accepted group twice.
    Delete();
    int32_t c = 0, n = 0;
    CalculateSegmentIndices(c, n);
    Editing = c != SegmentCount || n != (NextCSectionObject ? NextCSectionObject->SegmentCount : 0);
}

void TCSectionObject::Delete()
{
    SegmentCountC = SegmentCountN = TaskIndexIndex = 0;
}

// Maps bar coordinates to the plan. Codes 1 and 3 are the bar's edges, 2 its middle, and 0 and 4
// lie 4 units outside it; X runs against the direction of Angle. With the axis at (100, 50), Angle
// 0, X 10 and Code 0, the point is (90, 42).
vcTVector2 TCSectionObject::GetSegmentPoint(int32_t Code, double X) const
{
    static constexpr double Across[5] = {8, 4, 0, -4, -8};
    const double d = Across[Code < 0 ? 0 : Code > 4 ? 4 : Code];
    const double a = CSection ? CSection->Angle : 0, b = a + std::numbers::pi / 2;
    return vcTVector2{{{AxisPos.X - X * std::cos(a) - d * std::cos(b), AxisPos.Y - X * std::sin(a) - d * std::sin(b)}}};
}

// K 0 is the last segment. There is no range check, so callers keep K from 0 to SegmentCount - 1.
const TCSectionObjectSegment& TCSectionObject::FromEnd(int32_t K) const
{
    return Segments[size_t(SegmentCount - 1 - K)];
}

// One running index covers the CountC segments of this section, then the CountN of the next. With
// CountC 2, CountN 3, IndexN 1 and index 3, the segment is 1 + 3 - 2 = 2 from the end of the next
// section. An index outside the group raises.
int32_t TCSectionObject::GetTaskIndex(int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN,
                                      int32_t ATaskIndexIndex) const
{
    if (ATaskIndexIndex >= 0 && ATaskIndexIndex < CountC) {
        const int32_t k = IndexC + ATaskIndexIndex;
        if (k >= 0 && k < SegmentCount)
            return FromEnd(k).TaskIndex;
    } else if (ATaskIndexIndex >= CountC && ATaskIndexIndex - CountC < CountN && NextCSectionObject) {
        const int32_t k = IndexN + ATaskIndexIndex - CountC;
        if (k >= 0 && k < NextCSectionObject->SegmentCount)
            return NextCSectionObject->FromEnd(k).TaskIndex;
    }
    throw EVialtroError("TaskIndex index outside bounds");
}

// ---- drawing ----

namespace {

void Polygon(int32_t Kind, std::span<const vcTVector2> P, double Dx = 0, double Dy = 0)
{
    vcBegin(Kind);
    for (const vcTVector2& v : P)
        vcVertex2(v.X + Dx, v.Y + Dy);
    vcEnd();
}

vcTColor3 Towards(const vcTColor3& A, const vcTColor3& B, double T)
{
    return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

// The fixed station text beside the bars.
constexpr const char* FlatStationText = "0+736.46";
constexpr const char* PlanStationText = "0+736.48";

}  // namespace

// Without a road, or with an index out of its range, the colour is that of the unknown material.
vcTColor3 TCSectionObject::TaskColor(int32_t TaskIndex)
{
    const TCSectionList* road = SectionMatchingDrawing().Road;
    TCSectionMaterial material = TCSectionMaterial::mtUnknown;
    if (road && TaskIndex >= 0 && size_t(TaskIndex) < road->SegmentTasks.size())
        material = road->SegmentTasks[size_t(TaskIndex)].GetMaterial();
    const vcTVector3 c = GetColorFromMaterial(material);
    return {c.X, c.Y, c.Z};
}

void TCSectionObject::Draw(double X, double Y)
{
    vcPushState(vcsmAll);
    vcTranslate(X, Y);
    for (const TCSectionObjectSegment& s : Segments) {
        vcSetColor3(TaskColor(s.TaskIndex));
        vcRectangleFilled(s.X1, -4, s.X2, 4);
        vcSetColor4f(0, 0, 0, 1);
        vcRectangleOutline(s.X1, -4, s.X2, 4);
    }
    if (!Segments.empty()) {
        vcSetColor4f(0, 0, 0, 0.5f);
        vcSetTextHeight(14);
        vcSetTextAlignment(vcalMiddleRight);
        vcTextOut(Segments.back().X2 - 16, 0, CSection ? CSection->Name : std::string());
        vcSetTextAlignment(vcalMiddleLeft);
        vcTextOut(Segments.front().X1 + 16, 0, FlatStationText);
    }
    vcPopState();
}

// One call draws either the shadow or the bars, so having both takes two calls, the shadow first.
void TCSectionObject::Draw2(bool Shadow)
{
    vcPushState(vcsmAll);
    vcSetPointSize(4);
    for (const TCSectionObjectSegment& s : Segments) {
        std::array<vcTVector2, 4> q{GetSegmentPoint(1, s.X1), GetSegmentPoint(1, s.X2), GetSegmentPoint(3, s.X2),
                                    GetSegmentPoint(3, s.X1)};
        if (Shadow) {
            vcSetColor4f(0, 0, 0, 0.2f);
            Polygon(vcpmPolygonFilled, q, 2, -2);
            Polygon(vcpmPolygonOutline, q, 2, -2);
        } else {
            vcSetColor3(TaskColor(s.TaskIndex));
            Polygon(vcpmPolygonFilled, q);
            vcSetColor4f(0, 0, 0, 1);
            Polygon(vcpmPolygonOutline, q);
        }
    }
    if (!Segments.empty()) {
        vcSetColor4f(0, 0, 0, 0.5f);
        vcSetTextHeight(14);
        // X runs against Angle, so half a turn makes the text read towards rising X as in Draw,
        // and the same alignments keep both labels outside the row of bars.
        vcSetTextOrientation((CSection ? CSection->Angle : 0) + std::numbers::pi);
        const vcTVector2 name = GetSegmentPoint(2, Segments.back().X2 - 16);
        vcSetTextAlignment(vcalMiddleRight);
        vcTextOut(name.X, name.Y, CSection ? CSection->Name : std::string());
        const vcTVector2 station = GetSegmentPoint(2, Segments.front().X1 + 16);
        vcSetTextAlignment(vcalMiddleLeft);
        vcTextOut(station.X, station.Y, PlanStationText);
    }
    vcPopState();
}

void TCSectionObject::DrawPolygon(std::span<const vcTVector2> P, int32_t FillType, const vcTColor3& Cb,
                                  const vcTColor3& Cf, bool Shadow)
{
    vcPushState(vcsmColor | vcsmPolygon);
    if (FillType == 1 || FillType == 2) {
        const vcTColor3 base = vcColor3FromTColor(vcGetSystemColor(15));
        vcSetPolygonPattern(FillType == 1 ? SectionMatchingDrawing().Hatch : nullptr);
        // For a base channel of 0.9 and a task channel of 0.4, type 1 mixes to 0.65 and type 2 to
        // 0.8, so accepted groups stay closer to the background colour than the pending one. Other
        // fill types draw only the outline.
        const vcTColor3 fill = Towards(base, Cb, FillType == 1 ? 0.5 : 0.2);
        if (Shadow) {
            vcSetColor4f(0, 0, 0, 0.2f);
            Polygon(vcpmPolygonFilled, P, 2, -2);
            Polygon(vcpmPolygonOutline, P, 2, -2);
        }
        vcSetColor3(vcColor3Power(fill, 2.2));
        Polygon(vcpmPolygonFilled, P);
        vcSetPolygonPattern(nullptr);
    }
    vcSetColor3(Cf);
    Polygon(vcpmPolygonOutline, P);
    vcPopState();
}

// Mode 0 is the flat layout, other modes the plan. The plan branch dereferences
// NextCSectionObject, which DrawSectorFragment has checked before.
vcTVector2 TCSectionObject::SectorPoint(int32_t Mode, bool Next, double X) const
{
    if (Mode == 0)
        return vcTVector2{{{X, Next ? 48.0 : -48.0}}};
    return Next ? NextCSectionObject->GetSegmentPoint(4, X) : GetSegmentPoint(0, X);
}

double TCSectionObject::SectorApex(const TCSectionObject& Side, int32_t Index, const TCSectionObject& Other,
                                   int32_t OtherIndex) const
{
    // Beside the edge of the segment at Index, or after the one before it
    // past the axis; an index at either end keeps to the segments there.
    const int32_t boundary = Side.SegmentCount - Side.AxisSegmentIndex;
    const int32_t otherBoundary = Other.SegmentCount - Other.AxisSegmentIndex;
    const int32_t last = Side.SegmentCount - 1;
    // At the axis the other section decides the side: with the innermost bars ending at -6 and 6,
    // the apex lands at 4 if the other index has reached its own boundary, else at -4. Between two
    // bars it falls in the middle of their 4-unit gap. Side needs at least one segment.
    if (Index <= 0 || Index < boundary || (Index == boundary && OtherIndex >= otherBoundary))
        return Side.FromEnd(std::clamp(Index, 0, last)).X2 - 2;
    return Side.FromEnd(std::min(Index, Side.SegmentCount) - 1).X1 + 2;
}

void TCSectionObject::DrawSectorFragment(int32_t Mode, int32_t CountC, int32_t CountN, int32_t IndexC, int32_t IndexN,
                                         int32_t ATaskIndexIndex, int32_t FillType, bool Shadow)
{
    // An empty pending group is normal, as after Accept or Delete; returning here also keeps
    // GetTaskIndex from raising on it.
    if ((CountC == 0 && CountN == 0) || !NextCSectionObject)
        return;
    const TCSectionObject& next = *NextCSectionObject;
    // A group past either section's segments has nothing to draw.
    if (IndexC < 0 || IndexN < 0 || IndexC + CountC > SegmentCount || IndexN + CountN > next.SegmentCount)
        return;
    const vcTColor3 cb = TaskColor(GetTaskIndex(CountC, CountN, IndexC, IndexN, ATaskIndexIndex));
    const vcTColor3 cf = IsSectorValid(CountC, CountN, IndexC, IndexN) ? vcTColor3{0, 0, 0} : vcTColor3{0.5, 0, 0};
    std::array<vcTVector2, 4> p{};
    size_t n = 0;
    if (CountC > 0 && CountN > 0) {
        // The corners go out along this section and back along the next, so the outline does not
        // cross itself.
        p = {SectorPoint(Mode, false, FromEnd(IndexC).X2), SectorPoint(Mode, false, FromEnd(IndexC + CountC - 1).X1),
             SectorPoint(Mode, true, next.FromEnd(IndexN + CountN - 1).X1),
             SectorPoint(Mode, true, next.FromEnd(IndexN).X2)};
        n = 4;
    } else if (CountC > 0) {
        if (next.SegmentCount == 0)
            return;
        p = {SectorPoint(Mode, true, SectorApex(next, IndexN, *this, IndexC)),
             SectorPoint(Mode, false, FromEnd(IndexC).X2), SectorPoint(Mode, false, FromEnd(IndexC + CountC - 1).X1)};
        n = 3;
    } else {
        if (SegmentCount == 0)
            return;
        p = {SectorPoint(Mode, false, SectorApex(*this, IndexC, next, IndexN)),
             SectorPoint(Mode, true, next.FromEnd(IndexN + CountN - 1).X1),
             SectorPoint(Mode, true, next.FromEnd(IndexN).X2)};
        n = 3;
    }
    DrawPolygon(std::span<const vcTVector2>(p.data(), n), FillType, cb, cf, Shadow);
}

void TCSectionObject::DrawSector(int32_t Mode, double X, double Y, bool Shadow)
{
    // A family index past its group raises; the state comes back all the same.
    struct TPopState {
        ~TPopState() { vcPopState(); }
    };
    vcPushState(vcsmAll);
    // Made after the push, so that the pop in its destructor has a state to take back.
    const TPopState pop;
    vcTranslate(X, Y);
    int32_t indexC = 0, indexN = 0;
    const TMatchResult& r = MatchResult;
    for (int32_t i = 0; i < r.Groups1.Count(); ++i) {
        const int32_t g1 = r.Groups1[i], g2 = i < r.Groups2.Count() ? r.Groups2[i] : 0;
        DrawSectorFragment(Mode, g1, g2, indexC, indexN, i < r.Families.Count() ? r.Families[i] : 0, 2, Shadow);
        indexC += g1;
        indexN += g2;
    }
    // The indices now stand behind the accepted groups, where the pending one starts: after groups
    // of 2 and 1 in this section, indexC is 3.
    DrawSectorFragment(Mode, SegmentCountC, SegmentCountN, indexC, indexN, TaskIndexIndex, 1, Shadow);
}

}  // namespace vialtro
