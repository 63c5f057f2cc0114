#include "view3d/input/section_matching.h"

#include "core/error.h"
#include "engine/line_mesh.h"
#include "engine/mesh_generators.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/vector_text.h"
#include "view3d/road/road_model.h"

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

void TCSectionObject::GetNameMesh()
{
    // The vector text settings are pushed on their own, in the current
    // viewport: a pushed viewport keeps none of its settings.
    vcPushState(vcsmViewport);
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
        const double w = s->Indices.empty() ? 0 : (u(s->Indices.back()) - u(s->Indices.front())) * BarScale;
        widths.push_back(std::isfinite(w) ? int32_t(std::nearbyint(w)) : 0);
    }
    SegmentCount = int32_t(Segments.size());
    AxisSegmentIndex = SegmentCount;
    for (int32_t i = 0; i < SegmentCount; ++i)
        if (CSection->Segments[size_t(i)]->Side == 1) {
            AxisSegmentIndex = i;
            break;
        }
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
        r.Families.Append(f < g1 ? g1 - 1 - f : g1 + (g2 - 1 - (f - g1)));
    }
}

void TCSectionObject::CalculateSegmentIndices(int32_t& SegmentIndexC, int32_t& SegmentIndexN) const
{
    SegmentIndexC = Sum(MatchResult.Groups1) + SegmentCountC;
    SegmentIndexN = Sum(MatchResult.Groups2) + SegmentCountN;
}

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
    Delete();
    int32_t c = 0, n = 0;
    CalculateSegmentIndices(c, n);
    Editing = c != SegmentCount || n != (NextCSectionObject ? NextCSectionObject->SegmentCount : 0);
}

void TCSectionObject::Delete()
{
    SegmentCountC = SegmentCountN = TaskIndexIndex = 0;
}

vcTVector2 TCSectionObject::GetSegmentPoint(int32_t Code, double X) const
{
    static constexpr double Across[5] = {8, 4, 0, -4, -8};
    const double d = Across[Code < 0 ? 0 : Code > 4 ? 4 : Code];
    const double a = CSection ? CSection->Angle : 0, b = a + std::numbers::pi / 2;
    return vcTVector2{{{AxisPos.X - X * std::cos(a) - d * std::cos(b), AxisPos.Y - X * std::sin(a) - d * std::sin(b)}}};
}

const TCSectionObjectSegment& TCSectionObject::FromEnd(int32_t K) const
{
    return Segments[size_t(SegmentCount - 1 - K)];
}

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

}  // namespace vialtro
