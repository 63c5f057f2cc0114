// The section view: its settings and stored block, which items take part,
// picking and box selection, snapping onto vertices, segments and
// crossings, and its picture on the software rasteriser as golden images.
#include "sections/view/grx_dia.h"

#include "drawing_test_support.h"

#include "core/program_globals.h"
#include "core/tests/test_folders.h"
#include "document/stream_helpers.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "graphics/gamma_colors.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/libraries/toixio_matrix.h"
#include "sections/project/sec_project_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Stands in for the window a section view asks whether a prompt is pending and whether the point
// flags dialog is open. A test sets the two fields before SetForm, and the answer about flags is
// the same for whichever section set is asked about.
class TWindow : public ISecViewWindow {
public:
    bool PendingMode() const override { return Pending; }
    bool PointFlagsDialogShownFor(const TSecProjectModel&) const override { return FlagsShown; }
    bool Pending = false;
    bool FlagsShown = false;
};

// A project with one road set whose section set has a current section
// shown in a section view that is the project's current view.
class SectionView : public ::testing::Test {
protected:
    // Builds the smallest project a section view can be opened on. The order matters: the model
    // kinds are registered before anything is created through the registry, and the section set
    // with its current section is in the project before the view for road set 7 is requested.
    void SetUp() override
    {
        // The registry is shared by the whole process, so its contents are copied here and put
        // back in TearDown. Each test then starts with just the three kinds registered below,
        // whatever ran before it.
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterSectionView(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        TRoadSet* rs = Project->Manager->AddRoadSet(7);
        rs->Name = "Κόμβος";
        rs->SecExists = true;
        auto sec = ProjectModelRegistry().SectionSet(*Project);
        sec->SetRoadSetId(7);
        Project->SecList.push_back(std::move(sec));
        // The list holds the set after the move, so the pointer is taken from there and not from
        // the emptied sec. Set, Section and View are plain pointers that the fixture does not
        // delete.
        Set = dynamic_cast<TSecProjectModel*>(Project->SecList.back().get());
        TDiatomh* d = nullptr;
        Set->NewDiatByKmAA("Δ12", 120, DiaMode::dmIndexed, d);
        Set->Diatomh = d;
        Set->DiatomhId = d->id();
        Section = d;
        View = dynamic_cast<TGrxDia*>(Project->FindOrCreateGrxSec(7, false));
        Project->GrxInProject = View;
        // Picking and snapping reach 0.5 world units each way. The distances in the tests below
        // are chosen around this number, so changing it changes which of them hit.
        View->MouseClickNearX = View->MouseClickNearY = 0.5;
        View->MouseSnapNearX = View->MouseSnapNearY = 0.5;
    }
    void TearDown() override
    {
        // Window makes the view's own ContextD the current context. It is detached before the
        // project is destroyed, so the library is not left holding a pointer to a dead context.
        polyra::vcSetContext(nullptr);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    // Code 1 adds the points to the ground curve the section already has, while other codes make a
    // new curve. The limits are recalculated after the last point, so that they cover all the
    // points when the curve is looked for or drawn.
    TCurve* Line(int32_t eCode, std::initializer_list<std::pair<double, double>> pts)
    {
        TCurve* c = eCode == 1 ? Section->Fys() : Section->NewCurveByEKS(eCode, 3, 3);
        for (const auto& [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        c->ReCalcLimits();
        return c;
    }
    // The view's world window: centre and scale in pixels per metre.
    void Window(double x, double y, double scale, int w = 400, int h = 300)
    {
        // The context is created first, because ContextD is what is then made current. With the
        // default 400 by 300 pixels and a scale of 20, the view covers 20 by 15 world units around
        // (x, y).
        View->CreateDemonstrationContext(w, h);
        polyra::vcSetContext(View->ContextD.get());
        View->ViewX = x;
        View->ViewY = y;
        View->ViewScaleX = View->ViewScaleY = scale;
    }
    // Saves the view under the block name Grx0 in the temporary folder. The file is closed before
    // its path is returned, so callers can open it again for reading.
    fs::path SavedFile()
    {
        const fs::path file = Folder.Path / "view.qzw";
        auto c = TKesFile::Create(file);
        View->Save(*c, "Grx0");
        c->Close();
        return file;
    }
    // Returns the whole content of one named block as raw bytes, sized from the stream itself, so
    // a record can be compared byte by byte.
    static std::string BlockBytes(const fs::path& file, const std::string& name)
    {
        auto c = TKesFile::CreateRead(file);
        TBlockStream b(*c, name);
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }

    TProjectModelRegistry Saved;
    testing::TempFolder Folder;
    std::unique_ptr<TProject> Project;
    TSecProjectModel* Set = nullptr;
    TDiatomh* Section = nullptr;
    TGrxDia* View = nullptr;
};

TEST_F(SectionView, NewViewShowsRulersAxesCaptionAndSnapsToVerticesAndLines)
{
    const TGrxSecViewSettings& v = View->ViewVars;
    EXPECT_FALSE(v.GridVisible);
    EXPECT_TRUE(v.RulersVisible && v.ScrollBarsVisible && v.AxisVisible && v.InfoVisible);
    EXPECT_TRUE(v.SnapPoint && v.SnapLine && v.SnapEnabled && v.Splitters);
    EXPECT_FALSE(v.SnapTomh || v.HideLines || v.MasSelectEmb || v.LockedScale);
    EXPECT_TRUE(View->isNew);
    EXPECT_EQ(View->CurSec(), Set);
    EXPECT_EQ(View->SecDuVRoot(), Set);
    EXPECT_EQ(View->ShownSection(), Section);
    // SetDefaults leaves the crossing snap as it is.
    TGrxSecViewSettings s;
    // SnapTomh is set to the opposite of a new view's value first. Only then does a true after
    // SetDefaults show that the call left it alone.
    s.SnapTomh = true;
    s.SetDefaults();
    EXPECT_TRUE(s.SnapTomh);
}

// The fields get values that differ from those of a new view, so a field written in the wrong
// place or size shifts or changes bytes that are compared below.
TEST_F(SectionView, GrxRecordHoldsTheFieldsInTheirOrderAndSizes)
{
    View->ViewX = 1.5;
    View->ViewY = -2;
    View->ViewScaleX = 20;
    View->ViewScaleY = 40;
    View->ViewVars.GridVisible = true;
    View->ViewVars.KLVisible = true;
    View->ViewVars.SnapTomh = true;
    View->ViewVars.HideLines = true;
    View->ViewVars.MasSelectEmb = true;
    View->TypikesViewX = 3;
    const fs::path file = SavedFile();
    const std::string bytes = BlockBytes(file, "Grx0");
    // The stored window went into the sections-mode fields first.
    EXPECT_EQ(View->DiatomesViewScaleY, 40);
    std::string golden;
    {
        std::ifstream in(fs::path(VIALTRO_TEST_DATA) / "golden" / "section_view_grx0.bin", std::ios::binary);
        golden.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A run that has to write the golden file also reports a failure, so it cannot pass as a
    // comparison. Setting the environment variable rewrites the file on purpose, and a missing or
    // empty file has the same effect.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN") || golden.empty()) {
        fs::create_directories(fs::path(VIALTRO_TEST_DATA) / "golden");
        std::ofstream(fs::path(VIALTRO_TEST_DATA) / "golden" / "section_view_grx0.bin", std::ios::binary) << bytes;
        ADD_FAILURE() << "golden written";
    }
    EXPECT_EQ(bytes, golden);
    // 4 doubles, 7 bytes, 8 doubles, 4 bytes, two int32, 2, 1, 3, 1, 1 bytes.
    const size_t record = 4 * 8 + 7 + 8 * 8 + 4 + 4 + 4 + 2 + 1 + 3 + 1 + 1;
    // The sizes add up to 123 bytes. The block may be longer, because the stream can put its own
    // bytes around the record.
    ASSERT_GE(bytes.size(), record);
    double first = 1.5;
    // The record's start is found by the eight bytes of its first field, ViewX at 1.5, so the
    // check does not depend on how much precedes it in the block.
    const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&first), 8));
    ASSERT_NE(at, std::string::npos);
    // Makes sure the whole record lies inside the block, since substr would otherwise quietly
    // return a shorter tail and the offsets below would read past it.
    ASSERT_LE(at + record, bytes.size());
    const std::string tail = bytes.substr(at, record);
    double x = 0;
    std::memcpy(&x, tail.data(), 8);
    EXPECT_EQ(x, 1.5);
    // The four leading doubles take bytes 0 to 31, so the seven view flags start at byte 32.
    // KLVisible is the sixth of them, at byte 37.
    EXPECT_EQ(tail[32], 1);       // GridVisible
    EXPECT_EQ(tail[32 + 5], 1);   // KLVisible
    int32_t id = 0, mode = 0;
    // The road set id begins at 32 + 7 + 64 + 4 = 107 and the mode at 111. Neither is a multiple
    // of four, so they are copied out with memcpy and not read through an int32_t pointer.
    std::memcpy(&id, tail.data() + 32 + 7 + 64 + 4, 4);
    std::memcpy(&mode, tail.data() + 32 + 7 + 64 + 8, 4);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(mode, 1);
    // Byte 106 is the last of the four flags that stand between the eight doubles and the road set
    // id.
    EXPECT_EQ(tail[32 + 7 + 64 + 3], 1);  // SnapTomh
}

// HideLines is saved as true and must come back false, while SnapTomh and DotsInCurves must come
// back as saved. This separates the flag that Load overrides from those it takes from the record.
TEST_F(SectionView, LoadForcesHideLinesOffAndBringsRulersAndCaptionBack)
{
    View->ViewVars.HideLines = true;
    View->ViewVars.SnapTomh = true;
    View->ViewVars.DotsInCurves = true;
    View->ViewScaleX = 33;
    const fs::path file = SavedFile();
    TGrxDia loaded(Project.get());
    // The three flags are switched off in the receiving view beforehand, so finding them true
    // afterwards shows that Load set them and that they are not left from construction.
    loaded.ViewVars.RulersVisible = false;
    loaded.ViewVars.ScrollBarsVisible = false;
    loaded.ViewVars.InfoVisible = false;
    auto c = TKesFile::CreateRead(file);
    ASSERT_TRUE(loaded.Load(*c, "Grx0"));
    EXPECT_FALSE(loaded.ViewVars.HideLines);
    EXPECT_TRUE(loaded.ViewVars.RulersVisible && loaded.ViewVars.ScrollBarsVisible && loaded.ViewVars.InfoVisible);
    EXPECT_TRUE(loaded.ViewVars.SnapTomh && loaded.ViewVars.DotsInCurves);
    EXPECT_EQ(loaded.ViewScaleX, 33);
    EXPECT_EQ(loaded.RoadSetId(), 7);
    EXPECT_FALSE(loaded.isNew);
}

// A failed Load must leave no half-read state behind: the scale, position, flags and road set are
// all checked against those of a view just created, although the file holds a scale of 33 and a
// visible grid.
TEST_F(SectionView, LoadWithoutItsSectionSetOrFromAShortBlockLeavesTheViewAsCreated)
{
    View->ViewScaleX = 33;
    View->ViewVars.GridVisible = true;
    const fs::path file = SavedFile();
    const std::string bytes = BlockBytes(file, "Grx0");
    // The same block, its record cut after the first double.
    const fs::path shortFile = Folder.Path / "short.qzw";
    {
        // Builds a well-formed record that holds eight bytes in place of the full 123, so reading
        // fails on the record's length and not on a missing block.
        auto c = TKesFile::Create(shortFile);
        TRecordStream s = TRecordStream::CreateNew(*c, "Grx0");
        StreamBeginRecord(s);
        const double d = 5;
        s.Write(&d, 8);
        StreamEndRecord(s);
        s.Close();
        c->Close();
    }
    // Emptying the list destroys the section set, so Set and Section no longer point at anything.
    // The rest of the test uses only the project and the saved files.
    Project->SecList.clear();
    for (const fs::path& f : {file, shortFile}) {
        TGrxDia loaded(Project.get());
        auto c = TKesFile::CreateRead(f);
        EXPECT_FALSE(loaded.Load(*c, "Grx0"));
        // Neither file has a block of this name, so this covers the missing block with the same
        // receiving view.
        EXPECT_FALSE(loaded.Load(*c, "Grx5"));
        EXPECT_TRUE(loaded.isNew);
        EXPECT_EQ(loaded.ViewScaleX, 1);
        EXPECT_EQ(loaded.ViewX, 0);
        EXPECT_FALSE(loaded.ViewVars.GridVisible);
        EXPECT_EQ(loaded.RoadSetId(), -1);
        EXPECT_EQ(loaded.CurSec(), nullptr);
    }
    EXPECT_FALSE(bytes.empty());
}

// With HideLines on, the list holds the ground line alone, and it is listed even when it lies
// outside the window. With HideLines off, the same request returns nothing, because both curves
// are out of sight.
TEST_F(SectionView, HiddenLinesLeaveOnlyTheGroundLineEvenOutOfSight)
{
    TCurve* fys = Line(1, {{-50, 0}, {-40, 1}});
    TCurve* tex = Line(2, {{-45, 0.5}, {-42, 0.5}});
    // At 10 pixels per metre the window spans x 980 to 1020 and y 985 to 1015, far from curves
    // that lie around x -50 to -40.
    Window(1000, 1000, 10);
    View->ViewVars.HideLines = true;
    View->FillGrxList(SecListOption(3));
    ASSERT_EQ(View->GrxList.size(), 1u);
    EXPECT_EQ(View->GrxList[0], fys);
    View->ViewVars.HideLines = false;
    View->FillGrxList(SecListOption(3));
    EXPECT_TRUE(View->GrxList.empty());
    // Option 1 lists both curves in spite of the window, which shows that they exist and that
    // option 3 left them out for their position. Each must appear exactly once.
    View->FillGrxList(SecListOption(1));
    EXPECT_EQ(std::count(View->GrxList.begin(), View->GrxList.end(), fys), 1);
    EXPECT_EQ(std::count(View->GrxList.begin(), View->GrxList.end(), tex), 1);
}

// The curves lie 0.1 apart and the pointer halfway between them, so both are within reach. Once
// the first hit is made current, the next search must return the other one.
TEST_F(SectionView, RepeatedClicksStepThroughOverlappingCurves)
{
    TCurve* a = Line(2, {{-5, 0}, {5, 0}});
    TCurve* b = Line(5, {{-5, 0.1}, {5, 0.1}});
    Window(0, 0, 20);
    TFloatData fd;
    TGrxItem* first = View->FindItemNear(0, 0.05, 0.5, fd);
    ASSERT_NE(first, nullptr);
    View->SetCurrentItem(first);
    TGrxItem* second = View->FindItemNear(0, 0.05, 0.5, fd);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second == a || second == b);
    // The current item alone under the pointer is never the answer.
    View->SetCurrentItem(a);
    // At y -0.3 with a reach of 0.35, curve a at y 0 is 0.3 away and is found, while b at y 0.1 is
    // 0.4 away and is not. As a is current, nothing remains to return.
    EXPECT_EQ(View->FindItemNear(0, -0.3, 0.35, fd), nullptr);
    const std::vector<TGrxItem*> near = View->FindItemListNear(0, 0.05, 0.5);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0], b);  // topmost first
}

// The direction of the box is told by its first and second x. The curve runs from x -5 to 5 with
// one vertex inside the box, so it is touched but not enclosed, and only the box from x 1 to -1
// takes it.
TEST_F(SectionView, RightToLeftBoxTakesACrossingCurveLeftToRightDoesNot)
{
    TCurve* c = Line(2, {{-5, 0}, {0.5, 0}, {5, 0}});
    Window(0, 0, 20);
    View->SelectItemsInBox(-1, -1, 1, 1);
    EXPECT_FALSE(c->GetSelected());
    View->SelectItemsInBox(1, -1, -1, 1);
    EXPECT_TRUE(c->GetSelected());
    // Selecting by box does not make the item current, even when it is the only one taken.
    EXPECT_EQ(View->CurrentItem(), nullptr);
}

// The square area lies wholly inside the box both times, so the MasSelectEmb flag is the only
// thing that can change the outcome.
TEST_F(SectionView, BoxTakesAreasOnlyWhenAskedTo)
{
    TEmbado* e = Section->NewEmbado(1);
    e->SeteCode(2);
    for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}})
        e->NewPoint(-1, spPoint, x, y, 0);
    e->ReCalcLimits();
    Window(0, 0, 20);
    View->SelectItemsInBox(-2, -2, 2, 2);
    EXPECT_FALSE(e->GetSelected());
    View->ViewVars.MasSelectEmb = true;
    View->SelectItemsInBox(-2, -2, 2, 2);
    EXPECT_TRUE(e->GetSelected());
}

TEST_F(SectionView, SnapsOntoVertexSegmentAndCrossing)
{
    // Two lines crossing at (0, 0); a vertex of the first at (1, 0.5).
    Line(2, {{-2, -1}, {1, 0.5}, {4, 2}});
    Line(5, {{-2, 1}, {2, -1}});
    Window(0, 0, 20);
    double x = 0, y = 0;
    // A vertex wins even with crossings snapped too.
    View->ViewVars.SnapTomh = true;
    // The pointer is about 0.11 from the vertex at (1, 0.5), well within the reach of 0.5. The
    // result is compared exactly, since snapping to a vertex returns its own coordinates.
    EXPECT_EQ(View->SnapOnItem(1.1, 0.45, x, y), SnapVertex);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_NE(View->SnapSecPoint, nullptr);
    // On a segment near the crossing: the crossing.
    EXPECT_EQ(View->SnapOnItem(0.2, 0.05, x, y), SnapIntersection);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_EQ(View->SnapSecPoint, nullptr);
    View->ViewVars.SnapTomh = false;
    // With crossings switched off, the same pointer falls back to the nearest place on a segment.
    EXPECT_EQ(View->SnapOnItem(0.2, 0.05, x, y), SnapNearest);
    // Nothing near: the pointer itself.
    EXPECT_EQ(View->SnapOnItem(20, 20, x, y), SnapNone);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
    // The same pointer position found a vertex above, so SnapNone here comes from the switch
    // alone.
    View->SnapEnabled = false;
    EXPECT_EQ(View->SnapOnItem(1.1, 0.45, x, y), SnapNone);
}

// The reach is a square and not a circle. With t = 0.5 the first pointer is 0.45 off in both
// directions, about 0.64 from the crossing, and still hits; the second is 0.55 off in x alone and
// misses.
TEST_F(SectionView, CrossingSquareTakesNinetyPercentBothWaysNotOneHundredTenInX)
{
    Line(2, {{-2, -2}, {2, 2}});
    Line(5, {{-2, 2}, {2, -2}});
    Window(0, 0, 20);
    const double t = View->MouseSnapNearX;
    double x = 0, y = 0;
    EXPECT_TRUE(View->SnapOnIntersection(0.9 * t, 0.9 * t, x, y));
    EXPECT_NEAR(x, 0, 1e-9);
    // The outputs are filled with a marker value, which must survive, so a miss leaves the
    // caller's x and y untouched.
    x = y = 77;
    EXPECT_FALSE(View->SnapOnIntersection(1.1 * t, 0, x, y));
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 77);
}

// ---- pictures ----

class SectionViewPicture : public SectionView {
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the gamma table, marker images and line types that
        // drawing draws on. TearDown releases the last two in reverse order before the project
        // goes.
        SectionView::SetUp();
        BuildGammaTable();
        LoadMarkerImages();
        CreateLineTypes();
    }
    void TearDown() override
    {
        FreeLineTypes();
        FreeMarkerImages();
        SectionView::TearDown();
    }
    // ChangeWorld comes before RenderScene, so the scene is drawn with the centre and scale last
    // given to Window. Call it again after changing the view or the section to get a new picture.
    void Render()
    {
        View->ChangeWorld();
        View->RenderScene();
    }
};

TEST_F(SectionViewPicture, SectionWithBranchAxesCaptionAndPendingPrompt)
{
    Line(1, {{-20, -1}, {-8, 0.5}, {0, 1.2}, {9, 0.4}, {20, 2}});
    Line(2, {{-9, 0.5}, {-7, 1.5}, {7, 1.5}, {9, 0.5}});
    // Axis 2 is the main axis and axes 0 and 1 belong to the two branches, which DyoKladoi
    // switches on. The main axis at x 0 falls in the middle of the 640 pixel window, at column
    // 320.
    Section->Axes[2].X = 0;
    Section->Axes[0].X = -4;
    Section->Axes[1].X = 4;
    Section->DyoKladoi = true;
    TWindow window;
    window.Pending = true;
    View->SetForm(&window);
    Window(0, 0.5, 18, 640, 360);
    Render();
    const polyra::vcTSurface& s = *View->ContextD->Surface;
    EXPECT_TRUE(polyra::testing::MatchesGolden(s, "section_view_pending"));
    // The main axis' arrow tips at 7 pixels either side, 24 from the top.
    const int cx = 320;
    // Compares each arrow tip with the pixel 36 rows lower in the same column, which the arrow
    // does not reach. The mask drops the alpha byte, so only the colour counts.
    EXPECT_NE(s.GetPixel(cx + 7, 24) & 0xFFFFFF, s.GetPixel(cx + 7, 60) & 0xFFFFFF);
    // The window object lives on this test's stack, while the view lasts until TearDown, so the
    // view has to let go of it here.
    View->SetForm(nullptr);
}

// The view is drawn in one state and then the other without being recreated, so the caption must
// follow the set's state at each drawing. The section at 120 gives the subtitle 0+120.00.
TEST_F(SectionViewPicture, TypicalModeCaptionHasNoSubtitle)
{
    Set->SetState(ssTypicals);
    Window(0, 0, 18, 320, 200);
    Render();
    EXPECT_TRUE(View->SecLegend->SubtitleText.empty());
    Set->SetState(ssSections);
    Render();
    EXPECT_EQ(View->SecLegend->TitleText, "Δ12");
    EXPECT_EQ(View->SecLegend->SubtitleText, "0+120.00");
}

// A design line at 10 over a flat ground at 6, uncomputed, and one wall
// type as the set's current wall table: a fill wall 3 m high right of the
// axis at x 8.
class SectionViewAutoWall : public SectionViewPicture {
protected:
    void SetUp() override
    {
        SectionViewPicture::SetUp();
        Line(1, {{-30, 6}, {30, 6}});
        for (const auto& [x, y] : {std::pair{-10.0, 10.0}, {10.0, 10.0}})
            Section->Tex()->NewPoint(-1, spPoint, x, y, 0);
        Section->Tex()->ReCalcLimits();
        Section->Axes[2].X = 0;
        TToixioMatrix* table = Set->ToixiaLib.NewMatrix(0, 0);
        // The first number is the wall's height: with its top on the design line at 10, a height
        // of 3 puts its foot at 7.
        table->NewToixioItem(3, 2.5, 0.3, 0.6, 0.5, 1.5, 0.4, 0.1);
        Set->ToixiaLib.CurMatrix = table;
        View->AutoToixioOn = true;
        View->AutoToixioX = 8;
        View->AutoToixioY = 10;
        // At 40 pixels per metre, 400 by 300 pixels show x 1 to 11 and y 4.25 to 11.75, which
        // holds the whole wall. Px repeats these numbers and must change with them.
        Window(6, 8, 40, 400, 300);
    }
    // Screen pixel of a world point of this window.
    static std::pair<int, int> Px(double x, double y) { return {int(200 + (x - 6) * 40), int(150 - (y - 8) * 40)}; }
    // Pure blue ink (ARGB) on this pixel or a neighbour.
    static bool Blue(const polyra::vcTSurface& s, int x, int y)
    {
        // Looking at the 3 by 3 neighbourhood absorbs the rounding in Px and the spread of a
        // smoothed line over adjoining pixels.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t c = s.GetPixel(x + dx, y + dy);
                // White fails because its red and green are 255, and so does blue that half covers
                // white, about 127, 127, 255. The pixel has to be mostly blue.
                if ((c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 110 && ((c >> 16) & 0xFF) < 110)
                    return true;
            }
        return false;
    }
};

TEST_F(SectionViewAutoWall, PreviewDrawsTheWallOutlineAndItsHeightOfTheCurrentTable)
{
    Render();
    const polyra::vcTSurface& s = *View->ContextD->Surface;
    EXPECT_TRUE(polyra::testing::MatchesGolden(s, "section_view_auto_wall"));
    // The heel's vertical face (6.2, 7 .. 7.4) and the stem's top (8 .. 8.3, 10).
    const auto [hx, hy] = Px(6.2, 7.2);
    // The two points come to about (208, 182) and (286, 70) on the screen, one on the footing and
    // one on the top edge, so both ends of the outline are checked.
    const auto [tx, ty] = Px(8.15, 10);
    EXPECT_TRUE(Blue(s, hx, hy)) << std::hex << s.GetPixel(hx, hy);
    EXPECT_TRUE(Blue(s, tx, ty)) << std::hex << s.GetPixel(tx, ty);
    // "3.0m" under the first outline point: some ink right of it.
    const auto [lx, ly] = Px(6.2, 6.7);
    // Scans 40 columns to the right of the point and 14 rows above and below it, counting a pixel
    // when it or a neighbour is blue.
    int ink = 0;
    for (int y = ly - 14; y <= ly + 14; ++y)
        for (int x = lx; x < lx + 40; ++x)
            ink += Blue(s, x, y) ? 1 : 0;
    EXPECT_GT(ink, 10);
}

TEST_F(SectionViewAutoWall, NoWallTableLeavesOnlyThePositionMark)
{
    // The preview stays switched on and only its table is taken away. The heel pixel, blue in the
    // test above, must then have no blue, while the mark for the position remains.
    Set->ToixiaLib.CurMatrix = nullptr;
    Render();
    const polyra::vcTSurface& s = *View->ContextD->Surface;
    const auto [hx, hy] = Px(6.2, 7.2);
    EXPECT_FALSE(Blue(s, hx, hy)) << std::hex << s.GetPixel(hx, hy);
    // The position line at x 8 is still there.
    const auto [vx, vy] = Px(8, 6.5);
    EXPECT_TRUE(Blue(s, vx, vy)) << std::hex << s.GetPixel(vx, vy);
}

TEST_F(SectionViewPicture, FlagsAreDrawnFromDimensionPointsRefreshedAtTheDraw)
{
    TCurve* tp = Section->TexPer();
    for (const auto& [x, y] : {std::pair{-6.0, 1.0}, {0.0, 2.0}, {6.0, 1.0}})
        tp->NewPoint(-1, spPoint, x, y, 0);
    // The outer points lie on sides 1 and 2, the middle one on 3. Only the outer two ask for the
    // dfOdo flag, and they are expected in entries 0 and 1 of its dimension points.
    tp->Point(0).Side = 1;
    tp->Point(1).Side = 3;
    tp->Point(2).Side = 2;
    tp->Point(0).DimSet = DimFlagBit(dfOdo);
    tp->Point(2).DimSet = DimFlagBit(dfOdo);
    tp->ReCalcLimits();
    // Left over from an earlier state of the section.
    Section->DimPoints[0][0] = TDimPoint{true, 50, 50, -1, -1};
    TWindow window;
    window.FlagsShown = true;
    View->SetForm(&window);
    Window(0, 1, 18, 320, 200);
    Render();
    View->SetForm(nullptr);
    EXPECT_TRUE(Section->DimPoints[0][0].valid);
    EXPECT_EQ(Section->DimPoints[0][0].X, -6);
    EXPECT_EQ(Section->DimPoints[0][1].X, 6);
}

}  // namespace
}  // namespace vialtro
