// The profile view: its defaults, drawing-break regions, station snaps, the
// order of near items, its block with layer settings, the band rows' caption
// column, and the sample's profile drawn on the software rasteriser with
// band rows and the diagram panel over stand-in diagrams.
#include "profile/grx_lse.h"

#include "drawing_test_support.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "document/field_stream.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/square_marks.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/text_placement.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/graphics_start.h"
#include "graphics/layer_view_vars.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "profile/model/lse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <unistd.h>

using namespace vialtro;
namespace fs = std::filesystem;
using polyra::testing::MatchesGolden;

namespace {

// Diagrams of the panel: superelevation left and right crossing over a
// curve, the radius and a cant, as plain point lists.
class TPanelDiagrams : public ILseDiagrams {
public:
    bool HasDiagram(int code) const override { return Points.count(code) != 0; }
    void ResetDiagram(int, const std::string&) override {}
    void AddDiagramPoint(int, double, double, double) override {}
    int PolySlopeAt(int, double, double&) const override { return -1; }
    double ValueAt(int code, double x) const override
    {
        auto it = Points.find(code);
        if (it == Points.end() || it->second.empty())
            return -98765;
        const auto& p = it->second;
        if (x <= p.front().xi)
            return p.front().yi;
        for (size_t i = 1; i < p.size(); ++i)
            if (x <= p[i].xi)
                return p[i - 1].yi + (p[i].yi - p[i - 1].yi) * (x - p[i - 1].xi) / (p[i].xi - p[i - 1].xi);
        return p.back().yi;
    }
    std::vector<TRealPoint> DiagramPoints(int code) const override
    {
        auto it = Points.find(code);
        return it == Points.end() ? std::vector<TRealPoint>{} : it->second;
    }
    std::map<int, std::vector<TRealPoint>> Points;
};

// A project with one road set, its profile of stations 0 to 200 every 20 m,
// and a profile view of it.
struct TViewFixture {
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TLse* Lse = nullptr;
    TGrxLse* View = nullptr;
    explicit TViewFixture(bool fill = true)
    {
        RegisterProfile(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        TRoadSet* set = Project->Manager->AddRoadSet(-1);
        set->LseExists = true;
        auto model = ProjectModelRegistry().Profile(*Project);
        model->SetRoadSetId(set->Id);
        Lse = dynamic_cast<TLse*>(model.get());
        Project->LseList.push_back(std::move(model));
        View = dynamic_cast<TGrxLse*>(Project->FindOrCreateGrxLse(set->Id));
        Project->GrxInProject = View;
        if (!fill)
            return;
        TMhkoLine* ground = Lse->NewMLine();
        for (int i = 0; i <= 10; ++i) {
            Lse->NewSection(-1)->x = 20.0 * i;
            ground->Addpoint(-1, 100 + i * 0.5, true);
        }
    }
    ~TViewFixture()
    {
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
};

}  // namespace

TEST(ProfileView, NewViewScalesDiagramSetAndSwitches)
{
    TViewFixture f;
    ASSERT_NE(f.View, nullptr);
    EXPECT_EQ(f.View->ViewType(), ViewTypeProfile);
    EXPECT_EQ(f.View->RoadSetId(), f.Lse->RoadSetId());
    EXPECT_EQ(f.View->Lse(), f.Lse);
    EXPECT_EQ(f.View->ViewScaleX, 1.0);
    EXPECT_EQ(f.View->ViewScaleY, 10.0);
    EXPECT_EQ(f.View->DiagrSet, (std::vector<int32_t>{15, -4, 4}));
    EXPECT_TRUE(f.View->ViewVars.CarpetVisible);
    EXPECT_FALSE(f.View->ViewVars.GridVisible);
    EXPECT_EQ(f.View->MhkoView.ViewX, -98765);
    EXPECT_TRUE(f.View->DiagramPanelShown());
    // With all three diagrams switched off no panel is shown.
    f.View->ViewVars.ShowLEpikl = f.View->ViewVars.ShowREpikl = f.View->ViewVars.ShowEk = false;
    EXPECT_FALSE(f.View->DiagramPanelShown());
    EXPECT_EQ(f.View->DiagramPanelSpace(), 0);
}

// The mass haul's ordinate is a volume: its ruler read "-200km" for
// -200,000 m³, as if it were a length.
TEST(ProfileView, TheRulersLabelAreasAndVolumesWithTheirUnitsAndLengthsAsLengths)
{
    TViewFixture f;
    const struct {
        int Mode, Tag;
        double Value;
        const char* Text;
    } cases[] = {
        {0, 0, 1234.5678, "1.235km"}, {0, 1, 150, "150m"},         {3, 0, 2500, "2.5km"},
        {3, 1, -200000, "-200000m³"}, {3, 1, 12.25, "12.25m³"},    {3, 1, -0.0001, "0m³"},
        {2, 1, 750, "750m²"},         {2, 1, 1e7, "10000000m²"},
    };
    for (const auto& c : cases) {
        f.Lse->LseMode = static_cast<uint8_t>(c.Mode);
        EXPECT_EQ(f.View->WorldOverlay->GetUnitString(c.Tag, c.Value, 3), c.Text) << c.Mode << " " << c.Value;
    }
}

TEST(ProfileView, DrawingBreaksGiveOneRegionMoreThanBreakStations)
{
    TViewFixture f;
    f.View->FindClippingRegions();
    ASSERT_EQ(f.View->ClippingRegions.size(), 1u);
    EXPECT_EQ(f.View->ClippingRegions[0].x1, -1e100);
    EXPECT_EQ(f.View->ClippingRegions[0].x2, 1e100);
    EXPECT_EQ(f.View->ClippingRegions[0].iSec, 10);
    f.Lse->Sections[3]->BreakPoint = true;
    f.Lse->Sections[7]->BreakPoint = true;
    f.View->FindClippingRegions();
    ASSERT_EQ(f.View->ClippingRegions.size(), 3u);
    EXPECT_EQ(f.View->ClippingRegions[0].x2, 60);
    EXPECT_EQ(f.View->ClippingRegions[0].iSec, 3);
    EXPECT_EQ(f.View->ClippingRegions[1].x1, 60);
    EXPECT_EQ(f.View->ClippingRegions[1].x2, 140);
    EXPECT_EQ(f.View->ClippingRegions[2].x1, 140);
    EXPECT_EQ(f.View->ClippingRegions[2].iSec, 10);
}

TEST(ProfileView, StationSnapMovesOnlyXAndNeverBeyondTheLastStation)
{
    TViewFixture f;
    f.View->MouseSnapNearX = f.View->MouseSnapNearY = 3;
    double sx = 0, sy = 0;
    // No switch on: no snap.
    EXPECT_EQ(f.View->SnapOnItem(41, 55, sx, sy), 150);
    f.View->ViewVars.SnapToSec = true;
    EXPECT_EQ(f.View->SnapOnItem(41.5, 55, sx, sy), 152);
    EXPECT_EQ(sx, 40);
    EXPECT_EQ(sy, 55);
    EXPECT_EQ(f.View->SnapItem, nullptr);
    EXPECT_EQ(f.View->SnapOnItem(58.5, 7, sx, sy), 152);
    EXPECT_EQ(sx, 60);
    EXPECT_EQ(f.View->SnapOnItem(50, 7, sx, sy), 150);  // 10 m from both
    EXPECT_EQ(f.View->SnapOnItem(201, 7, sx, sy), 150);  // beyond the last
    EXPECT_EQ(sx, 201);
    f.View->SnapEnabled = false;
    EXPECT_EQ(f.View->SnapOnItem(41.5, 55, sx, sy), 150);
}

TEST(ProfileView, NearItemsComeTopMostFirstAndModeTwoFindsNothing)
{
    TViewFixture f;
    TMhkoLine* other = f.Lse->NewMLine();
    for (int i = 0; i <= 10; ++i)
        other->Addpoint(-1, 100 + i * 0.5, true);  // over the first
    TPolyLine* grade = f.Lse->NewPLine();
    grade->Addpoint(-1, 0, 100);
    grade->Addpoint(-1, 200, 105);
    grade->CalcAllPIs();
    f.Lse->FixIntegrity();
    f.View->MouseClickNearX = f.View->MouseClickNearY = 2;
    const std::vector<TGrxItem*> near = f.View->FindItemListNear(100, 102.5, 2);
    ASSERT_GE(near.size(), 3u);
    EXPECT_EQ(near[0], grade);  // drawn last
    EXPECT_EQ(near[1], other);
    EXPECT_EQ(near[2], f.Lse->MLines[0]);
    // The nearest single item: the first of two equally near lines.
    TFloatData fd;
    EXPECT_EQ(f.View->FindItemNear(100, 102.5, 2, fd), f.Lse->MLines[0]);
    f.Lse->LseMode = 2;
    EXPECT_EQ(f.View->FindItemNear(100, 102.5, 2, fd), nullptr);
}

TEST(ProfileView, BlockRoundTripAndARecordEndingAfterTheGridSwitch)
{
    TViewFixture f;
    TDrawing& drawing = *f.Lse->Drawing;
    drawing.NewLayer("Α");
    drawing.NewLayer("Β");
    f.View->CreateDefaultViewSettings();
    ASSERT_EQ(f.View->DrawingLayers.size(), static_cast<size_t>(drawing.Count()));
    f.View->DrawingLayerSettings(*drawing.Layer(drawing.Count() - 1))->Visible = false;
    f.View->ViewVars.GridVisible = true;
    f.View->ViewVars.SnapToSec = true;
    f.View->ViewVars.ShowZeroLevel = false;
    f.View->DiagrSet = {15, 4};
    f.View->ViewX = 120;
    f.View->ViewScaleY = 7;
    const fs::path file = fs::temp_directory_path() / ("vialtro-lse-view-" + std::to_string(::getpid()) + ".qzw");
    {
        auto c = TKesFile::Rewrite(file);
        f.View->Save(*c, "Grx1");
        c->Close();
    }
    TGrxLse back(f.Project.get());
    {
        auto c = TKesFile::CreateRead(file);
        ASSERT_TRUE(back.Load(*c, "Grx1"));
    }
    EXPECT_EQ(back.RoadSetId(), f.Lse->RoadSetId());
    EXPECT_EQ(back.ViewX, 120);
    EXPECT_EQ(back.ViewScaleY, 7);
    EXPECT_TRUE(back.ViewVars.GridVisible);
    EXPECT_TRUE(back.ViewVars.SnapToSec);
    EXPECT_FALSE(back.ViewVars.ShowZeroLevel);
    EXPECT_EQ(back.DiagrSet, (std::vector<int32_t>{15, 4}));
    ASSERT_EQ(back.DrawingLayers.size(), static_cast<size_t>(drawing.Count()));
    EXPECT_FALSE(back.DrawingLayerSettings(*drawing.Layer(drawing.Count() - 1))->Visible);
    EXPECT_TRUE(back.DrawingLayerSettings(*drawing.Layer(0))->Visible);

    // A layer added to the drawing before the first one does not take the
    // hidden layer's settings: they follow their layer.
    drawing.LayerList.insert(drawing.LayerList.begin(), std::make_unique<TDrawingLayer>(&drawing));
    back.RegisterDrawingLayer(*drawing.Layer(0));
    EXPECT_TRUE(back.DrawingLayerSettings(*drawing.Layer(0))->Visible);
    EXPECT_FALSE(back.DrawingLayerSettings(*drawing.Layer(drawing.Count() - 1))->Visible);

    // The record cut after GridVisible: no road set, refused.
    {
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, "Grx1");
        TFieldWriter w(s);
        StreamBeginRecord(s);
        for (double v : {1.0, 2.0, 3.0, 4.0})
            w.Double(v);
        w.Bool(true);
        StreamEndRecord(s);
        s.Close();
        c->Close();
    }
    TGrxLse cut(f.Project.get());
    {
        auto c = TKesFile::CreateRead(file);
        EXPECT_FALSE(cut.Load(*c, "Grx1"));
        EXPECT_FALSE(cut.Load(*c, "Grx9"));  // no block
    }
    EXPECT_EQ(cut.RoadSetId(), -1);
    fs::remove(file);
}

TEST(ProfileView, CaptionColumnIsTheWidestShownCaptionPlusSixteen)
{
    TViewFixture f;
    BuildGammaTable();
    f.View->CreateDemonstrationContext(640, 360);
    polyra::vcSetContext(f.View->ContextD.get());
    TLseStripes s(f.Lse);
    s.SetState();
    s.GetPlacement(100, 639);
    double widest = 0;
    for (int32_t i = 0; i < s.CountStripes(); ++i) {
        TStripe& r = *s.iStripe(i);
        if (!r.CanDraw())
            continue;
        polyra::vcSetTextFontSize(r.TextSize);
        polyra::vcSetTextHeight(r.TextSize);
        polyra::vcTFontStyles styles;
        if (r.TextBold)
            styles.Include(polyra::vcfsBold);
        polyra::vcSetTextFontStyles(styles);
        widest = std::max(widest, std::ceil(polyra::vcTextExtent(r.Caption).X - 1e-9));
    }
    EXPECT_GT(widest, 20);
    EXPECT_EQ(s.CaptionWidth, static_cast<int32_t>(widest) + 16);
    // Only the ground rows can be drawn (no grade line): they stack from 100.
    EXPECT_EQ(s.StripeByCode(1)->Area.Top, 100);
    EXPECT_EQ(s.StripeByCode(2)->Area.Top, 124);
    EXPECT_EQ(s.StripeByCode(5)->ProjectionTop, 100 + 24 + 4 * 18);
    for (int32_t i = 0; i < s.CountStripes(); ++i)
        s.iStripe(i)->Visible = false;
    s.GetPlacement(100, 639);
    EXPECT_EQ(s.CaptionWidth, 16);
    EXPECT_EQ(s.CalcHeight(), 0);
    polyra::vcSetContext(nullptr);
}

class ProfileViewFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
        Saved = ProjectModelRegistry();
        RegisterProfile(ProjectModelRegistry());
    }
    void TearDown() override
    {
        polyra::vcSetContext(nullptr);
        ProjectModelRegistry() = Saved;
        FreeLineTypes();
        FreeMarkerImages();
    }
    TProjectModelRegistry Saved;
    // The Greek sample's profile in Project and a 1280 x 720 view of it,
    // whose context is made current.
    TGrxLse* OpenSample(TProject& Project, TLse*& Lse)
    {
        const fs::path sample = fs::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw";
        if (!Project.LoadFromFile(sample) || Project.LseList.size() != 1)
            return nullptr;
        Lse = dynamic_cast<TLse*>(Project.LseList[0].get());
        auto* view = Lse ? dynamic_cast<TGrxLse*>(Project.FindOrCreateGrxLse(Lse->RoadSetId())) : nullptr;
        if (!view)
            return nullptr;
        Project.GrxInProject = view;
        view->CreateDemonstrationContext(1280, 720);
        polyra::vcSetContext(view->ContextD.get());
        return view;
    }
};

TEST_F(ProfileViewFrames, TheSampleProfileWithBandRowsAndDiagramPanel)
{
    {
        TProject project;
        TLse* lse = nullptr;
        TGrxLse* view = OpenSample(project, lse);
        ASSERT_NE(view, nullptr);
        const double end = lse->Sections.Last()->x;
        TPanelDiagrams diagrams;
        diagrams.Points[-4] = {{0, -2.5}, {end * 0.2, -2.5}, {end * 0.3, 6}, {end * 0.5, 6}, {end * 0.6, -2.5}, {end, -2.5}};
        diagrams.Points[4] = {{0, 2.5}, {end * 0.2, 2.5}, {end * 0.3, -6}, {end * 0.5, -6}, {end * 0.6, 2.5}, {end, 2.5}};
        diagrams.Points[15] = {{0, 0}, {end * 0.25, 0}, {end * 0.25, 450}, {end * 0.55, 450}, {end * 0.55, 0},
                               {end * 0.75, 0}, {end * 0.75, -800}, {end, -800}};
        diagrams.Points[16] = {{0, 0}, {end * 0.3, 0.12}, {end * 0.5, 0.12}, {end * 0.6, 0}};
        lse->Diagrammata = &diagrams;
        view->InitData();
        view->ChangeWorld();
        view->RenderScene();
        EXPECT_TRUE(MatchesGolden(*view->ContextD->Surface, "profile_view_sample"));
        polyra::vcSetContext(nullptr);
        lse->Diagrammata = nullptr;
    }
}

// The sample's profile marks every ground point with a square outlined and
// filled: drawn directly, whole and zoomed in until the window's edges and
// the band rows cut them, the frame keeps every byte the two primitives of
// each square give.
TEST_F(ProfileViewFrames, GroundPointSquaresDrawnDirectlyKeepTheFrameOfTheirPrimitives)
{
    {
        TProject project;
        TLse* lse = nullptr;
        TGrxLse* view = OpenSample(project, lse);
        ASSERT_NE(view, nullptr);
        view->InitData();
        const auto frame = [&](bool Direct) {
            polyra::vcSetDirectSquareMarks(Direct);
            view->ChangeWorld();
            view->RenderScene();
            polyra::vcSetDirectSquareMarks(true);
            return polyra::testing::SurfacePixels(*view->ContextD->Surface);
        };
        for (const double zoom : {1.0, 2.9, 2.6}) {
            SCOPED_TRACE(zoom);
            view->ZoomWorld(zoom, 411.3, 377.8);
            const int64_t before = polyra::vcDirectSquareMarks();
            const std::vector<uint32_t> direct = frame(true);
            EXPECT_GT(polyra::vcDirectSquareMarks() - before, 20) << "the squares did not take the direct path";
            EXPECT_TRUE(direct == frame(false));
        }
        polyra::vcSetContext(nullptr);
    }
}

TEST(ProfileView, FuzzSeedsOfTheRecordAndViewTarget)
{
    // The seeds of the fuzz target of the profile's record and view block
    // (length of the profile block, the profile block, the view block),
    // written again with VIALTRO_UPDATE_GOLDEN=1: the sample's profile with
    // a view of it, the profile cut short, a station count past the block,
    // and a view record ending after its grid switch.
    const fs::path corpus = fs::path(VIALTRO_SOURCE_DIR) / "fuzz" / "corpus" / "profile_record";
    const fs::path golden = fs::path(VIALTRO_SOURCE_DIR) / "profile" / "model" / "tests" / "data" / "golden" /
                            "sample_profile.bin";
    std::ifstream in(golden, std::ios::binary);
    const std::string profile{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(profile.size(), 1000u);
    TViewFixture f(false);
    const fs::path file = fs::temp_directory_path() / ("vialtro-lse-seed-" + std::to_string(::getpid()) + ".qzw");
    const auto blockOf = [&file](const std::function<void(TKesFile&)>& write, const char* name) {
        {
            auto c = TKesFile::Rewrite(file);
            write(*c);
            c->Close();
        }
        auto c = TKesFile::CreateRead(file);
        TBlockStream b(*c, name);
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    };
    f.View->SetRoadSetId(3);
    const std::string view = blockOf([&](TKesFile& c) { f.View->Save(c, "Grx1"); }, "Grx1");
    const auto seed = [](const std::string& p, const std::string& v) {
        std::string s(4, '\0');
        const uint32_t n = static_cast<uint32_t>(p.size());
        std::memcpy(s.data(), &n, 4);
        return s + p + v;
    };
    std::string counts = profile;
    const int32_t big = 0x7fffffff;
    std::memcpy(counts.data() + 4, &big, 4);
    const std::pair<const char*, std::string> seeds[] = {{"whole", seed(profile, view)},
                                                         {"cut", seed(profile.substr(0, profile.size() / 2), view)},
                                                         {"huge_count", seed(counts, view)},
                                                         {"view_cut", seed(profile, view.substr(0, 4 + 33))}};
    for (const auto& [name, bytes] : seeds) {
        const fs::path path = corpus / name;
        if (!fs::exists(path) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
            fs::create_directories(corpus);
            std::ofstream(path, std::ios::binary) << bytes;
        }
        std::ifstream s(path, std::ios::binary);
        const std::string stored{std::istreambuf_iterator<char>(s), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(stored == bytes) << name;
    }
    fs::remove(file);
}
