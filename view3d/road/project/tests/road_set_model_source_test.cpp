// The 3D road model of the sample project's road set, read through the
// project source: its sections are the computed cross sections in station
// order, the built model holds the build's invariants and matches its
// committed counts and hash; a sight curve pair is taken only when both
// curves hold nodes.
#include "view3d/road/project/road_set_model_source.h"

#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/sight/sight_curve.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "terrain/terrain_start.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_model_check.h"
#include "view3d/road/road_model_clip.h"

#include "diagrams/model/road_diagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include "diagrams/model/diagramma.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace vialtro {
namespace {

struct TIdentitySpace : TRoadModelObjectSpace {
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const override { return V; }
};

// The terrain clipping between the build stages, reduced to what the model
// reads: a cut line one metre outside each road edge half a metre above it,
// and a ground line under the first and last sections sharing their edges.
void ClipAlongTheEdges(TCSectionList& L)
{
    TRoadModelClipOutline clip(L);
    const int32_t n = clip.SectionCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        const std::vector<polyra::vcTVector3> here = clip.SectionProfile(i), next = clip.SectionProfile(i + 1);
        if (here.size() < 2 || next.size() < 2)
            continue;
        for (int side = 0; side < 2; ++side) {
            const polyra::vcTVector3 E = side == 0 ? here.front() : here.back();
            const polyra::vcTVector3 N = side == 0 ? next.front() : next.back();
            // The outward direction in plan: away from the other edge.
            const polyra::vcTVector3 O = side == 0 ? here.back() : here.front();
            double ox = E.X - O.X, oy = E.Y - O.Y;
            const double len = std::hypot(ox, oy);
            if (len > 0)
                ox /= len, oy /= len;
            for (double t : {0.25, 0.75}) {
                polyra::vcTVector3 p{{{E.X + (N.X - E.X) * t + ox, E.Y + (N.Y - E.Y) * t + oy,
                                       E.Z + (N.Z - E.Z) * t + 0.5}}};
                clip.AddSidePoint(i, side, -1, p, clip.NewUniqueId());
            }
        }
    }
    if (n == 0)
        return;
    for (int32_t i : {int32_t(0), n - 1}) {
        if (!L.CSections[size_t(i)]->Points[1].empty())
            continue;
        const std::vector<polyra::vcTVector3> p = clip.SectionProfile(i);
        if (p.size() < 2)
            continue;
        const polyra::vcTVector3 F = p.front(), B = p.back();
        const double low = std::min(F.Z, B.Z) - 1.0;
        clip.AddCapPoint(i, F, 0, clip.NewUniqueId());
        clip.AddCapPoint(i, polyra::vcTVector3{{{(F.X + B.X) / 2, (F.Y + B.Y) / 2, low}}}, 0.5, clip.NewUniqueId());
        clip.AddCapPoint(i, B, 1, clip.NewUniqueId());
    }
}

uint64_t HashTriangles(const TCSectionList& L)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) {
            h ^= uint8_t(uint32_t(v) >> (8 * k));
            h *= 1099511628211ull;
        }
    };
    for (const TCSectionTriangle& t : L.CSectionTriangles) {
        mix(t.V[0]);
        mix(t.V[1]);
        mix(t.V[2]);
        mix(t.TaskIndex);
    }
    return h;
}

std::string Summary(const TCSectionList& L);

std::string GoldenMismatch(const TCSectionList& L, const std::string& Name)
{
    const std::string got = Summary(L);
    const std::string path = std::string(VIALTRO_TEST_DATA) + "/" + Name;
    std::ifstream in(path);
    if (!in) {
        std::ofstream(path) << got;
        return "no golden; written: " + path;
    }
    std::stringstream want;
    want << in.rdbuf();
    return got == want.str() ? std::string() : "got\n" + got + "want\n" + want.str();
}

std::string Summary(const TCSectionList& L)
{
    size_t walls = 0, barriers = 0;
    for (const TCSectionTriangle& t : L.CSectionTriangles)
        walls += t.TaskIndex == 0;
    for (const auto& s : L.CSections)
        barriers += s->Barriers.size();
    std::ostringstream s;
    s << "sections " << L.CSections.size() << "\n"
      << "vertices " << L.CSectionVertices.size() << "\n"
      << "triangles " << L.CSectionTriangles.size() << "\n"
      << "walls " << walls << "\n"
      << "edges " << L.CSectionEdges.size() << "\n"
      << "tasks " << L.SegmentTasks.size() << "\n"
      << "barriers " << barriers << "\n"
      << "frames " << L.T3dFrames.size() << "\n"
      << "two branches " << L.TwoBranches << "\n"
      << "hash " << std::hex << HashTriangles(L) << "\n";
    return s.str();
}

class SampleRoadModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedRegistry = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        const auto sample = std::filesystem::path(VIALTRO_TEST_DATA)
                                .parent_path()
                                .parent_path()
                                .parent_path()
                                .parent_path()
                                .parent_path() /
                            "samples" / "Sample.qzw";
        ASSERT_TRUE(Project->LoadFromFile(sample));
        auto* plan = dynamic_cast<THoriz*>(Project->Horiz.get());
        ASSERT_NE(plan, nullptr);
        for (const auto& set : Project->Manager->RoadSets)
            if (set->SecExists && !Road) {
                Road = plan->RoadByRoadSetID(set->Id);
                RoadSetId = set->Id;
            }
        ASSERT_NE(Road, nullptr);
        Sections = dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(RoadSetId, false));
        ASSERT_NE(Sections, nullptr);
    }
    void TearDown() override
    {
        Model.reset();
        Source.reset();
        Project.reset();
        ProjectModelRegistry() = SavedRegistry;
    }
    // The whole build of the road set's model as the scene update runs
    // it; false, with the failure reported, when it breaks an invariant.
    bool BuildModel()
    {
        Source = RoadSetModelSource(*Project, RoadSetId);
        if (!Source) {
            ADD_FAILURE() << "no source for road set " << RoadSetId;
            return false;
        }
        Model = std::make_unique<TCSectionList>(Source.get(), &Space);
        Model->Update1();
        ClipAlongTheEdges(*Model);
        Model->Update2();
        const std::string check = CheckRoadModel(*Model);
        EXPECT_EQ(check, "");
        return check.empty();
    }
    TProjectModelRegistry SavedRegistry;
    TIdentitySpace Space;
    std::unique_ptr<TRoadSetModelSource> Source;
    std::unique_ptr<TCSectionList> Model;
    std::unique_ptr<TProject> Project;
    TRoad* Road = nullptr;
    TSecProjectModel* Sections = nullptr;
    int32_t RoadSetId = -1;
};

TEST_F(SampleRoadModel, ModelSectionsAreTheComputedCrossSectionsAtTheirPlanStations)
{
    const std::unique_ptr<TRoadSetModelSource> source = RoadSetModelSource(*Project, RoadSetId);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(RoadSetModelSource(*Project, 987654), nullptr);

    // One entry per station index entry, in its order, each with a design
    // line whose one axis point sits at the section's axis coordinate.
    const std::vector<TRoadModelCrossSection> cs = source->CrossSections();
    ASSERT_EQ(cs.size(), size_t(Sections->SecIndex.Count()));
    ASSERT_GT(cs.size(), 4u);
    for (size_t i = 0; i < cs.size(); ++i) {
        EXPECT_EQ(cs[i].KmAA, Sections->SecIndex.GetItem(int32_t(i))->KmAA);
        if (i > 0) {
            EXPECT_GT(cs[i].KmAA, cs[i - 1].KmAA);
        }
        ASSERT_TRUE(cs[i].Points3DValid) << cs[i].Name;
        EXPECT_EQ(std::count_if(cs[i].Points3D.begin(), cs[i].Points3D.end(), [](const T3DSecPoint& p) { return p.Axis; }),
                  1)
            << cs[i].Name;
        for (const T3DSecPoint& p : cs[i].Points3D)
            EXPECT_GE(p.code, 0) << cs[i].Name;
        EXPECT_FALSE(cs[i].Curves.empty());
    }

    // The plan stations with their section angle: the axis azimuth + 90.
    const std::vector<TRoadModelStation> st = source->Stations();
    ASSERT_EQ(st.size(), Road->DiaPlaceList.size());
    for (const TRoadModelStation& s : st) {
        double x = 0, y = 0, az = 0;
        source->AxisAt(s.KiloPos, x, y, az);
        EXPECT_NEAR(x, s.X, 1e-6);
        EXPECT_NEAR(y, s.Y, 1e-6);
        if (s.DiaAngle != RoadModelUndefined) {
            EXPECT_NEAR(std::remainder(s.DiaAngle - az - 90, 360.0), 0.0, 1e-6);
        }
    }

    // The profile is the road set's grade line; the deck reaches both sides.
    // The deck reaches both sides of the axis.
    const double mid = (st.front().KiloPos + st.back().KiloPos) / 2;
    EXPECT_NE(source->DeckWidthAt(true, mid), 0.0);
    EXPECT_NE(source->DeckWidthAt(false, mid), 0.0);
    EXPECT_TRUE(std::isfinite(source->SuperelevationAt(true, mid)));
    // The operating speed of the computed safety table.
    EXPECT_GT(source->V85SpeedAt(mid), 0.0);

    // The catalogue's asphalt family reaches the model's tasks.
    EXPECT_EQ(source->Ergasia(1).Family, Sections->TypErgasies()->Ergasia(1).fCode());
}

TEST_F(SampleRoadModel, BuiltModelHoldsTheInvariantsAndTheCommittedCounts)
{
    ASSERT_TRUE(BuildModel());
    const TCSectionList& L = *Model;
    const TRoadSetModelSource* source = Source.get();
    ASSERT_GT(L.CSections.size(), 4u);
    EXPECT_FALSE(L.CSectionTriangles.empty());
    // Frames run from station 0 to the last section, one per metre.
    EXPECT_EQ(L.T3dFrames.size(), size_t(std::floor(L.CSections.back()->Position)) + 1);
    // Each frame carries the road's operating speed and deck at its station.
    for (size_t k : {size_t(0), L.T3dFrames.size() / 2, L.T3dFrames.size() - 1}) {
        EXPECT_EQ(L.T3dFrames[k].V85Speed, source->V85SpeedAt(double(k))) << k;
        EXPECT_EQ(L.T3dFrames[k].LimitR, source->DeckWidthAt(false, double(k))) << k;
    }
    EXPECT_GT(L.T3dFrames[L.T3dFrames.size() / 2].V85Speed, 0.0);
    // Sections are placed at their plan stations.
    for (const auto& s : L.CSections) {
        double x = 0, y = 0, az = 0;
        source->AxisAt(s->Position, x, y, az);
        EXPECT_NEAR(s->PositionHal.X, x, 1e-3) << s->Name;
        EXPECT_NEAR(s->PositionHal.Y, y, 1e-3) << s->Name;
    }

    EXPECT_EQ(GoldenMismatch(L, "sample_road_model_golden.txt"), "");
}

// The first eight sections of the sample road redrawn as a small fixture on
// the real plan axis: a two-lane road on ground falling to the left, with
// an island of work 8 around the axis from the fifth section on.
TEST_F(SampleRoadModel, FixtureSectionsWithAMedianAppearingOnSlopedGround)
{
    while (Sections->SecIndex.Count() > 8)
        Sections->DelDiatByIndex(Sections->SecIndex.Count() - 1);
    ASSERT_EQ(Sections->SecIndex.Count(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        TDiatomh& d = *Sections->SecIndex.GetItem(i)->Diatomh;
        TCurve* line = d.TexPer();
        ASSERT_NE(line, nullptr);
        const double ax = d.Axes[2].X, h = 100 + 0.02 * Sections->SecIndex.GetItem(i)->KmAA;
        struct P {
            double dx, z;
            int32_t code;
        };
        std::vector<P> pts = {{-9, h - 2.4, 1}, {-5, h - 0.1, 3}, {-3.5, h, 6}, {0, h + 0.07, 6},
                              {3.5, h, 3},      {5, h - 0.1, 3},  {6.5, h + 0.9, 1}};
        if (i >= 4)
            pts = {{-9, h - 2.4, 1}, {-5, h - 0.1, 3},   {-3.5, h, 6}, {-0.5, h + 0.06, 8}, {0, h + 0.2, 8},
                   {0.5, h + 0.06, 6}, {3.5, h, 3}, {5, h - 0.1, 3}, {6.5, h + 0.9, 1}};
        line->ClearPoints();
        for (const P& p : pts)
            line->NewPoint(-1, spPoint, ax + p.dx, p.z, 0)->eCode = p.code;
        // A guard rail on the right of sections 2 to 5, on the left of 6.
        if (i >= 2 && i <= 6) {
            TCurve* rail = d.NewCurve();
            rail->fCode = 14;
            rail->SetSide(i == 6 ? 1 : 2);
            const double x = ax + (i == 6 ? -4.8 : 4.8);
            rail->NewPoint(-1, spPoint, x, h, 0);
            rail->NewPoint(-1, spPoint, x, h + 0.75, 0);
        }
    }
    ASSERT_TRUE(BuildModel());
    const TCSectionList& L = *Model;
    ASSERT_EQ(L.CSections.size(), 8u);
    // The island's work reaches only the sections that have it; the ground
    // at both ends is filtered off.
    for (size_t i = 0; i < 8; ++i) {
        const auto& pts = L.CSections[i]->Points[0];
        ASSERT_FALSE(pts.empty());
        const bool island = std::any_of(pts.begin(), pts.end(), [](const TCSectionPoint& p) { return p.TaskId == 8; });
        EXPECT_EQ(island, i >= 4) << i;
        EXPECT_NE(pts.front().TaskId, 1) << i;
    }
    EXPECT_NO_THROW(L.GetTaskIndexByTaskId(8));
    // The family-14 curves become barriers on their side at their offset.
    for (size_t i = 0; i < 8; ++i) {
        const auto& b = L.CSections[i]->Barriers;
        ASSERT_EQ(b.size(), size_t(i >= 2 && i <= 6)) << i;
        if (b.empty())
            continue;
        const double ax = Sections->SecIndex.GetItem(int32_t(i))->Diatomh->Axes[2].X;
        EXPECT_EQ(b[0].Kind, i == 6 ? TCSectionBarrierKind::bkSingleLeft : TCSectionBarrierKind::bkSingleRight) << i;
        EXPECT_NEAR(b[0].Distance, ax + (i == 6 ? -4.8 : 4.8), 1e-9) << i;
    }
    EXPECT_EQ(GoldenMismatch(L, "fixture_road_model_golden.txt"), "");
}

TEST_F(SampleRoadModel, EmptyOrShortDiagramsGiveNoUndefinedHeightsOrCrossSlopes)
{
    // A grade diagram emptied of its points: no profile, height 0, not
    // -98765 in every frame.
    auto* diagrams = dynamic_cast<TDiagrammata*>(Project->Manager->RoadSetById(RoadSetId)->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    ASSERT_NE(diagrams->DiagrammaByCode(0), nullptr);
    diagrams->ResetDiagram(0, diagrams->DiagrammaByCode(0)->Name);
    ASSERT_EQ(diagrams->DiagrammaByCode(0)->Count(), 0);
    {
        const auto source = RoadSetModelSource(*Project, RoadSetId);
        EXPECT_FALSE(source->HasProfile());
        TIdentitySpace space;
        TCSectionList L(source.get(), &space);
        L.Update1();
        ASSERT_FALSE(L.T3dFrames.empty());
        EXPECT_EQ(L.T3dFrames[100].PositionHal.Z, 0.0);
    }
    // A grade line over the first kilometre only: its end height beyond it.
    diagrams->AddDiagramPoint(0, 0, 150, 0);
    diagrams->AddDiagramPoint(0, 1000, 170, 0);
    const auto source = RoadSetModelSource(*Project, RoadSetId);
    ASSERT_TRUE(source->HasProfile());
    EXPECT_NEAR(source->ProfileValueAt(500), 160, 1e-9);
    EXPECT_NEAR(source->ProfileSlopeAt(500), 0.02, 1e-9);
    EXPECT_NEAR(source->ProfileValueAt(2500), 170, 1e-9);
    EXPECT_TRUE(std::isfinite(source->ProfileSlopeAt(2500)));
    EXPECT_NE(source->ProfileSlopeAt(2500), RoadModelUndefined);
    TIdentitySpace space;
    TCSectionList L(source.get(), &space);
    L.Update1();
    ASSERT_GT(L.T3dFrames.size(), 2500u);
    EXPECT_NEAR(L.T3dFrames[2500].PositionHal.Z, 170, 1e-9);
    EXPECT_NEAR(L.T3dFrames[500].PositionHal.Z, 160, 1e-9);

    // A superelevation diagram without a value at the station is a level
    // deck, not a cross slope of -987.65.
    diagrams->ResetDiagram(-4, "left");
    diagrams->ResetDiagram(4, "right");
    const auto level = RoadSetModelSource(*Project, RoadSetId);
    EXPECT_EQ(level->SuperelevationAt(true, 500), 0.0);
    EXPECT_EQ(level->SuperelevationAt(false, 500), 0.0);
    diagrams->AddDiagramPoint(4, 0, -2.5, 0);
    diagrams->AddDiagramPoint(4, 4000, -2.5, 0);
    EXPECT_EQ(RoadSetModelSource(*Project, RoadSetId)->SuperelevationAt(false, 500), -2.5);
}

TEST_F(SampleRoadModel, SightCurvesAreTakenOnlyWhenBothHoldNodes)
{
    auto saveL = std::move(Road->TtlAvailableVisLengthL), saveR = std::move(Road->TtlAvailableVisLengthR);
    {
        // Absent curves: the model skips the import.
        const auto source = RoadSetModelSource(*Project, RoadSetId);
        EXPECT_FALSE(source->SightCurves().has_value());
    }
    Road->TtlAvailableVisLengthL = std::make_unique<sight::TCurve>(8);
    Road->TtlAvailableVisLengthR = std::make_unique<sight::TCurve>(8);
    Road->TtlAvailableVisLengthL->AddAfterLast(0, 120);
    Road->TtlAvailableVisLengthL->AddAfterLast(1000, RoadModelUndefined);
    {
        // One curve never computed: absent, not a build stopped by an empty curve.
        const auto source = RoadSetModelSource(*Project, RoadSetId);
        EXPECT_FALSE(source->SightCurves().has_value());
    }
    Road->TtlAvailableVisLengthR->AddAfterLast(0, 80);
    Road->TtlAvailableVisLengthR->AddAfterLast(1000, 90);
    {
        const auto source = RoadSetModelSource(*Project, RoadSetId);
        const auto curves = source->SightCurves();
        ASSERT_TRUE(curves.has_value());
        EXPECT_EQ(curves->first, (TRoadSightCurveNodes{{0, 120}, {1000, RoadModelUndefined}}));
        EXPECT_EQ(curves->second, (TRoadSightCurveNodes{{0, 80}, {1000, 90}}));
        TIdentitySpace space;
        TCSectionList L(source.get(), &space);
        L.Update1();
        EXPECT_TRUE(L.VisibilityValid);
        ASSERT_GT(L.T3dFrames.size(), 10u);
        EXPECT_NEAR(L.T3dFrames[10].VisibilityR, 80.1, 1e-9);
    }
    Road->TtlAvailableVisLengthL = std::move(saveL);
    Road->TtlAvailableVisLengthR = std::move(saveR);
}

TEST_F(SampleRoadModel, TheSlopeMapReadsThePlanRoadsSlopeAndPavementEdges)
{
    // The sample has no grade line: one rising 2 % gives the road a slope.
    auto* diagrams = dynamic_cast<TDiagrammata*>(Project->Manager->RoadSetById(RoadSetId)->Diagrammata.get());
    ASSERT_NE(diagrams, nullptr);
    diagrams->AddDiagramPoint(0, 0, 150, 0);
    diagrams->AddDiagramPoint(0, 4000, 230, 0);
    ASSERT_TRUE(BuildModel());
    const TRoadModelSource& src = *Source;
    EXPECT_EQ(src.RoadName(), Road->Name());
    const double L = src.LastVertexChainage();
    ASSERT_GT(L, 0);
    // A station with a section, where the grade line is defined.
    const std::vector<TRoadModelStation> st = src.Stations();
    ASSERT_FALSE(st.empty());
    const double mid = st[st.size() / 2].KiloPos;
    ASSERT_LT(mid, L);
    double wl = 0, wr = 0;
    ASSERT_TRUE(src.PavementEdgesAt(mid, wl, wr));
    EXPECT_LT(wl, 0);
    EXPECT_GT(wr, 0);
    // The surface slope of the road's diagrams, in per cent, as the plan
    // road answers it.
    double angle = 0;
    const double s = src.SlopeAt(mid, wr / 2);
    EXPECT_EQ(s, GetSlopeAtXth(*Road, mid, wr / 2, false, angle));
    EXPECT_GT(s, 2);
    EXPECT_LT(s, 5);
    EXPECT_EQ(src.SlopeMaxSamplingStep(), Road->Options.SlopeMaxSamplingStep);
    EXPECT_EQ(src.SlopeMinSamplingStep(), Road->Options.SlopeMinSamplingStep);
    // The map covers the pavement (before the source answered, it was empty).
    ASSERT_GT(src.SlopeMaxSamplingStep(), 0);
    ASSERT_GT(src.SlopeMinSamplingStep(), 0);
    ASSERT_NE(Model->SlopeGraph, nullptr);
    Model->SlopeGraph->Calculate();
    EXPECT_GT(Model->SlopeGraph->Triangles.size(), 0u);
}

}  // namespace
}  // namespace vialtro
