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
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "terrain/ui/terrain_clip_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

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
    // The ground's points: their spacing and the rise from one to the next.
    double Spacing = 50, RiseX = 0.01, RiseY = 0.02;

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

    // A new project with 41 by 41 ground points Spacing apart (2 km by 2 km
    // at 50 m) on a grade, imported from a text file and triangulated.
    void SetUp() override
    {
        ASSERT_TRUE(Program.Started);
        Plan = testing::NewProjectPlan(Form);
        ASSERT_NE(Plan, nullptr);
        const std::filesystem::path file = Program.Root / "ground.csv";
        {
            std::ofstream out(file, std::ios::binary);
            out.precision(12);
            for (int j = 0; j <= 40; ++j)
                for (int i = 0; i <= 40; ++i)
                    out << X0 + Spacing * i << "," << Y0 + Spacing * j << "," << 100 + RiseX * i + RiseY * j << ",P"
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
    EXPECT_EQ(Terrains().CurrentTerrain, cut) << "the new terrain is the current one";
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

// 400 m by 400 m of points 10 m apart on the tilted plane z = 100 + 0.03 x
// + 0.04 y, whose surface is its plan area times the square root of 1.0025.
struct PlanTerrainClipTilted : PlanTerrainClip {
    PlanTerrainClipTilted()
    {
        Spacing = 10;
        RiseX = 0.3;
        RiseY = 0.4;
    }
    // Terrain Check run on the current terrain from the Terrain menu: the
    // lines of the findings its window lists on every page.
    std::vector<std::string> TerrainCheckFindings()
    {
        std::vector<std::string> lines;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* form = dynamic_cast<TAnalyzerForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            shown = true;
            for (int tab = 0; tab < 3; ++tab)
                for (QTreeWidgetItemIterator it(form->Tree(tab)); *it; ++it)
                    lines.push_back((*it)->text(0).toStdString());
            form->reject();
        });
        Command("mi_ValidateTerrain")->trigger();
        Pump();
        EXPECT_TRUE(shown);
        return lines;
    }
};

// A diamond whose sides run through the ground's points (half diagonals of
// 80 m, 12,800 m² in plan), on a tilted plane: the clip left triangles over
// one another (Calculate Area 12,800.32 for 12,800.00) and Terrain Check
// listed edges passing over points. Either side is kept exactly, plan and
// surface, and Terrain Check finds nothing.
TEST_P(PlanTerrainClipTilted, ADiamondThroughTheGroundsPointsKeepsItsAreaAndSurfaceAndTerrainCheckFindsNothing)
{
    const grid_shapes::TPolyline diamond{
        {X0 + 200, Y0 + 120}, {X0 + 280, Y0 + 200}, {X0 + 200, Y0 + 280}, {X0 + 120, Y0 + 200}};
    const double area = 12800, ground = 400.0 * 400.0, secant = std::sqrt(1.0025);
    const auto figure = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "remove the inside" : "remove the outside");
        TTerrain* cut = const_cast<TTerrain*>(ClipByLine(diamond, inside));
        ASSERT_NE(cut, nullptr);
        EXPECT_TRUE(Program.Messages.empty()) << Program.Messages.front();
        const double kept = inside ? ground - area : area;
        // Calculate Area straight after the clip measures the new terrain.
        Plan->ClearOrizMessages();
        Command("mi_CalculateArea")->trigger();
        Pump();
        const std::string shown = Plan->MessagesText();
        EXPECT_NE(shown.find(TranslateText("Συνολικό εμβαδό") + " " + figure(kept)), std::string::npos) << shown;
        EXPECT_NE(shown.find(TranslateText("Συνολική επιφάνεια") + " " + figure(kept * secant)), std::string::npos)
            << shown;
        EXPECT_NEAR(cut->CalculateArea(), kept, 1e-6);
        EXPECT_NEAR(cut->CalculateSurface(), kept * secant, 1e-6);
        const std::vector<std::string> findings = TerrainCheckFindings();
        EXPECT_TRUE(findings.empty()) << findings.size() << " lines, the first " << findings.front();
        Terrains().CurrentTerrain = Ground;
    }
}

INSTANTIATE_TEST_SUITE_P(Interface, PlanTerrainClipTilted, ::testing::Values("EL", "EN"),
                         [](const auto& Info) { return std::string(Info.param); });

}  // namespace
}  // namespace vialtro
