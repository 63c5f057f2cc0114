// The plan window's Terrain > Clip Terrain, as a user runs it: ground points
// imported and triangulated, a closed drawing line picked with the mouse,
// the dialog's "remove the inside, into a new terrain". The ground kept is
// the terrain's area less the line's, whatever the line's shape: lines
// along a bend and an L crowd the clip's index of its edges into a few
// columns and rows, where the cells follow the vertices' spread.
#include "app/tests/ground_points_import.h"
#include "app/tests/started_program_fixture.h"
#include "geometry/tests/grid_shapes.h"

#include "app/main_form.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_clip_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace vialtro {
namespace {

using testing::TStartedProgram;

constexpr double X0 = 480000, Y0 = 4200000;

struct PlanTerrainClip : ::testing::TestWithParam<const char*> {
    static TStartedProgram::TOptions InLanguage(const std::string& Language)
    {
        TStartedProgram::TOptions options = TStartedProgram::WithWelcomeScreen(false);
        options.Language = Language;
        return options;
    }
    TStartedProgram Program{InLanguage(GetParam())};
    TMainForm* Form = nullptr;
    TOrizForm* Plan = nullptr;
    TTerrain* Ground = nullptr;

    TTerrainSet& Terrains() { return dynamic_cast<TTerrainSet&>(*Form->Project->TerrainSet); }
    TGrx& View() { return *Plan->Grx(); }
    QWidget* Control() { return Plan->PolyraControl; }
    void Pump()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QAction* Command(const char* Name)
    {
        QAction* a = Plan->findChild<QAction*>(Name);
        EXPECT_NE(a, nullptr) << Name;
        return a;
    }
    void Click(double X, double Y)
    {
        double px = 0, py = 0;
        View().WorldToPixel(X, Y, px, py);
        const QPoint p(int(std::lround(px)), int(std::lround(py)));
        QTest::mouseMove(Control(), p);
        QTest::mouseClick(Control(), Qt::LeftButton, {}, p);
        Pump();
    }

    // A new project with 2 km by 2 km of ground points 50 m apart on a
    // grade, imported from a text file and triangulated.
    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Plan = testing::NewProjectPlan(Form);
        ASSERT_NE(Plan, nullptr);
        const std::filesystem::path file = Program.Root / "ground.csv";
        {
            std::ofstream out(file, std::ios::binary);
            for (int j = 0; j <= 40; ++j)
                for (int i = 0; i <= 40; ++i)
                    out << X0 + 50 * i << "," << Y0 + 50 * j << "," << 100 + 0.01 * i + 0.02 * j << ",P"
                        << j * 41 + i << "\n";
        }
        testing::ImportGroundPoints(*Plan, file);
        Ground = Terrains().CurrentTerrain;
        ASSERT_NE(Ground, nullptr);
        ASSERT_EQ(Ground->PointCount(), 41 * 41);
        Command("mi_CalculateTriangulation")->trigger();
        Pump();
        ASSERT_EQ(Ground->TriangleCount(), 2 * 40 * 40);
        Program.Messages.clear();
    }
    const TTerrain* ClipByLine(const grid_shapes::TPolyline& Line, bool RemoveInside);
};

double PlanArea(const TTerrain& t)
{
    double a = 0;
    for (const TTerrainTriangle& tri : t.TriangleList) {
        const TTerrainPoint& p = t.PointList[static_cast<size_t>(tri.Points[0])];
        const TTerrainPoint& q = t.PointList[static_cast<size_t>(tri.Points[1])];
        const TTerrainPoint& r = t.PointList[static_cast<size_t>(tri.Points[2])];
        a += std::fabs((q.FX - p.FX) * (r.FY - p.FY) - (r.FX - p.FX) * (q.FY - p.FY)) / 2;
    }
    return a;
}

// The closed drawing line drawn, picked by a click on it with the ground
// locked (Alt+2), and Terrain > Clip Terrain run on it into a new terrain,
// removing the inside (RemoveInside) or the outside: the terrain made.
const TTerrain* PlanTerrainClip::ClipByLine(const grid_shapes::TPolyline& Line, bool RemoveInside)
{
    TDrawing* drawing = dynamic_cast<TDrawing*>(Form->Project->PlanDrawing.get());
    EXPECT_NE(drawing, nullptr);
    if (!drawing || !drawing->CurrentLayer())
        return nullptr;
    TDrawingLine* drawn = drawing->CurrentLayer()->NewLine();
    for (const auto& [x, y] : Line) drawn->AddPoint(-1, x, y, 0, false);
    drawn->SetClosed(true);
    View().ChangeWorld();

    // Between the first two vertices, where no other line passes.
    const double x = (Line[0].first + Line[1].first) / 2, y = (Line[0].second + Line[1].second) / 2;
    View().SetExtents(x - 50, x + 50, y - 50, y + 50);
    Control()->repaint();
    Pump();
    QTest::keyClick(Control(), Qt::Key_2, Qt::AltModifier);
    View().ClearSelected();
    Click(x, y);
    QTest::keyClick(Control(), Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(View().CurrentItem(), drawn) << "the line is picked";
    EXPECT_EQ(View().SelectedCount(), 1);

    Terrains().CurrentTerrain = Ground;
    std::set<const TTerrain*> before;
    for (int32_t i = 0; i < Terrains().Count(); ++i) before.insert(Terrains().GetTerrain(i));
    bool asked = false;
    Plan->ExecDialog = [&](QDialog& d) {
        auto* clip = dynamic_cast<TTerrainClipForm*>(&d);
        if (!clip)
            return int(QDialog::Rejected);
        asked = true;
        clip->rbNewGround->setChecked(true);
        (RemoveInside ? clip->rbClipInterior : clip->rbClipExterior)->setChecked(true);
        return int(QDialog::Accepted);
    };
    Command("mi_ClipTerrain")->trigger();
    Pump();
    Plan->ExecDialog = nullptr;
    EXPECT_TRUE(asked);
    EXPECT_EQ(Terrains().Count(), static_cast<int32_t>(before.size()) + 1);
    const TTerrain* cut = nullptr;
    for (int32_t i = 0; i < Terrains().Count(); ++i)
        if (!before.count(Terrains().GetTerrain(i)))
            cut = Terrains().GetTerrain(i);
    EXPECT_EQ(Ground->TriangleCount(), 2 * 40 * 40) << "the ground itself stays";
    return cut;
}

TEST_P(PlanTerrainClip, ClippingByADrawingLineRemovesExactlyItsInsideWhateverItsShape)
{
    for (const grid_shapes::TShape& shape : grid_shapes::Shapes(5)) {
        if (shape.Name != "straight" && shape.Name != "bend R 200" && shape.Name != "L" &&
            shape.Name != "cluster and a far point")
            continue;
        SCOPED_TRACE(shape.Name);
        // Off the ground's points, so that the clip need not move the line.
        const grid_shapes::TPolyline line = grid_shapes::Offset(shape.Polygon, X0 + 0.3183, Y0 + 0.2718);
        const TTerrain* cut = ClipByLine(line, true);
        ASSERT_NE(cut, nullptr);
        const double exact = 2000.0 * 2000.0 - std::fabs(grid_shapes::SignedArea(line));
        EXPECT_NEAR(PlanArea(*cut), exact, 0.1);
    }
}

// A line shaped as a 400 m square frame with a slit from its corner to the
// 240 m square inside it (ten vertices, 102,400 m²) kept ten times its
// ground and said nothing: either side is kept exactly now, and nothing is
// reported, for nothing is lost.
TEST_P(PlanTerrainClip, ALineWithASlitKeepsExactlyEitherSideAndReportsNothing)
{
    const grid_shapes::TPolyline frame = grid_shapes::FrameWithASlit(X0 + 800.3183, Y0 + 800.2718);
    const double area = 400.0 * 400 - 240.0 * 240;
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "remove the inside" : "remove the outside");
        Program.Messages.clear();
        const TTerrain* cut = ClipByLine(frame, inside);
        ASSERT_NE(cut, nullptr);
        // The slit is opened by 5e-5 on each side: under 2e-5 of the
        // line's length.
        EXPECT_NEAR(PlanArea(*cut), inside ? 2000.0 * 2000.0 - area : area, 2e-5 * 2800);
        EXPECT_TRUE(Program.Messages.empty()) << Program.Messages.front();
    }
}

// The clip by a drawing line counted the ground it could not place and
// threw the count away: the L's band with its inner side folded back at
// the corner, through the terrain's points, leaves a piece that cannot be
// cut into triangles, and the user is told how many triangles' ground is
// missing.
TEST_P(PlanTerrainClip, GroundTheLineClipCouldNotPlaceIsReported)
{
    const grid_shapes::TPolyline band = grid_shapes::Offset(grid_shapes::FoldedLBand(), X0, Y0);
    const double area = std::fabs(grid_shapes::SignedArea(band));
    const TTerrain* cut = ClipByLine(band, false);
    ASSERT_NE(cut, nullptr);
    const double kept = PlanArea(*cut);
    ASSERT_GT(std::fabs(kept - area), 1) << "the ground this line loses";
    ASSERT_EQ(Program.Messages.size(), 1u);
    EXPECT_NE(Program.Messages[0].find(" 1 "), std::string::npos) << Program.Messages[0];
    EXPECT_EQ(Program.Messages[0].find_first_of("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψω") == std::string::npos,
              std::string(GetParam()) == "EN")
        << Program.Messages[0];
}

INSTANTIATE_TEST_SUITE_P(Interface, PlanTerrainClip, ::testing::Values("EL", "EN"),
                         [](const auto& Info) { return std::string(Info.param); });

}  // namespace
}  // namespace vialtro
