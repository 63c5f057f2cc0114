// A survey triangulated as a user does it in a new project: File > Import >
// Ground Points, Terrain > New Breakline picked with the mouse, Calculate
// triangles and Calculate Area from the plan window's menus. The terrain
// covers the survey's whole rectangle beside a long breakline, what the
// maximum edge length leaves out is said in the messages, and the terrain
// check's OK goes on to triangulate.
#include "road/road_pi.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "graphics/grx.h"
#include "terrain/editing/terrain_line_insertion.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/tests/dialog_watch.h"

#include "engine/qt/polyra_control.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace vialtro;

namespace {
// A namespace of its own: the test programs compile several files as one.
namespace survey {

using vialtro::testing::Pump;

// The survey: a 100 x 50 grid over x 476000..477000, y 4204700..4205300,
// the inner points jittered and the rows on the rectangle's edges straight,
// three of its points moved onto the breakline's vertices, heights
// z = 100 + 0.02 (x - 476000) - 0.0001 (y - 4205000)^2. Coordinates to the
// millimetre, heights to 0.1 mm, as a survey file gives them.
constexpr double X0 = 476000, Y0 = 4204700, Width = 1000, Height = 600;
constexpr int Columns = 100, Rows = 50;
constexpr double Curvature = 0.0001;
const double BreakX[3] = {476299.3, 476500, 476699.6};
const double BreakY[3] = {4204849.2, 4204830, 4204849.2};

double Ground(double x, double y) { return 100 + 0.02 * (x - X0) - Curvature * (y - 4205000) * (y - 4205000); }

std::string Fixed(double v, int decimals)
{
    char b[64];
    return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals).ptr);
}

// The survey's lines "x,y,z", the point Doubled written twice.
std::string SurveyFile(int Doubled = -1)
{
    std::mt19937_64 rng(2091);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    const double dx = Width / (Columns - 1), dy = Height / (Rows - 1);
    std::vector<double> x, y;
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Columns; ++i) {
            const bool inner = i > 0 && i < Columns - 1 && j > 0 && j < Rows - 1;
            x.push_back(X0 + i * dx + (inner ? jitter(rng) * dx : 0));
            y.push_back(Y0 + j * dy + (inner ? jitter(rng) * dy : 0));
        }
    for (int k = 0; k < 3; ++k) {
        size_t best = 0;
        for (size_t p = 1; p < x.size(); ++p)
            if (std::hypot(x[p] - BreakX[k], y[p] - BreakY[k]) < std::hypot(x[best] - BreakX[k], y[best] - BreakY[k]))
                best = p;
        x[best] = BreakX[k];
        y[best] = BreakY[k];
    }
    std::string text;
    for (size_t p = 0; p < x.size(); ++p) {
        const std::string sx = Fixed(x[p], 3), sy = Fixed(y[p], 3);
        const std::string line = sx + "," + sy + "," + Fixed(Ground(std::stod(sx), std::stod(sy)), 4) + "\n";
        text += line;
        if (static_cast<int>(p) == Doubled)
            text += line;
    }
    return text;
}

// A message line without the time the window puts before it.
std::string WithoutTime(const std::string& Line)
{
    return Line.size() > 9 && Line[2] == ':' && Line[5] == ':' && Line[8] == ' ' ? Line.substr(9) : Line;
}

// The triangles of a whole TIN of the survey, by Euler's formula: 2 n - h - 2
// for n points of which h lie on the hull (the rectangle's edge rows).
constexpr int32_t WholeTin = 2 * Columns * Rows - (2 * (Columns + Rows) - 4) - 2;

class OrizSurveyTriangulation : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return mrYes;
        });
        Form->ChooseFile = [this](bool, const std::string&, const std::string&) { return Chosen; };
        Form->ExecDialog = [](QDialog& d) {
            if (auto* columns = dynamic_cast<TImportASCIIForm*>(&d))
                columns->ReadOptions();
            return int(QDialog::Accepted);
        };
        Delimiters = AsciiDelimiters;
        Delimiters2 = AsciiDelimiters2;
        Merge = AsciiMergeDelimiters;
        AsciiDelimiters = ",";
        AsciiDelimiters2.clear();
        AsciiMergeDelimiters = false;
        OldInsertion = SetTerrainLineInsertion(nullptr);
        // Terrain Settings' point inclusion off: a line keeps the points
        // picked and takes none of those near its way.
        Inclusion = TerrainLinePointInclusion;
        TerrainLinePointInclusion = false;
    }
    void TearDown() override
    {
        ProgramTerrainLineInsertion().Warn = nullptr;
        SetTerrainLineInsertion(OldInsertion);
        TerrainLinePointInclusion = Inclusion;
        AsciiDelimiters = Delimiters;
        AsciiDelimiters2 = Delimiters2;
        AsciiMergeDelimiters = Merge;
        SetMessageBoxHandler(Old);
        TOrizSampleTest::TearDown();
    }
    TTerrainSet& Set() { return dynamic_cast<TTerrainSet&>(*Project->TerrainSet); }
    // File > Import > Ground Points with no current terrain, as in a new
    // project: the points make a terrain of their own.
    TTerrain& Import(const std::string& Text)
    {
        Set().CurrentTerrain = nullptr;
        Chosen = (Folder.Path / "survey.csv").string();
        std::ofstream(Chosen, std::ios::binary) << Text;
        Form->Command("mi_LoadASCIIGroundPoints")->trigger();
        Pump();
        return *Set().CurrentTerrain;
    }
    // Terrain > New Breakline through the three vertices, clicked on the
    // plan, and a right click to end it.
    void DrawBreakline()
    {
        Form->Command("mi_NewBreakline")->trigger();
        for (int k = 0; k < 3; ++k) ClickAt({BreakX[k], BreakY[k]});
        QTest::mouseClick(Form->PolyraControl, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        Pump();
    }
    // Terrain > Calculate Area: the plan area the message gives.
    double AreaMessage(const TTerrain& T)
    {
        Form->ClearOrizMessages();
        Form->Command("mi_CalculateArea")->trigger();
        const std::string text = Form->MessagesText();
        const std::string head = "[" + T.Name + "] " + TranslateText("Συνολικό εμβαδό") + " ";
        const size_t at = text.find(head);
        if (at == std::string::npos) {
            ADD_FAILURE() << text;
            return 0;
        }
        double area = 0;
        std::from_chars(text.data() + at + head.size(), text.data() + text.size(), area);
        return area;
    }

    vialtro::testing::TempFolder Folder;
    std::string Chosen, Delimiters, Delimiters2;
    bool Merge = false, Inclusion = true;
    std::vector<std::string> Boxes;
    TMessageBoxHandler Old = nullptr;
    ITerrainLineInsertion* OldInsertion = nullptr;
};

// The maximum edge length (100 m) took the triangles beside the breakline's
// 200 m segments: 599,080.97 m2 of the 600,000 m2 rectangle, no height in
// the slivers, and no message; drawing the line before the terrain had
// triangles told, in Greek only, that each segment could not be put into
// the network. Now the terrain is the whole rectangle, a height at every
// point of a 2.5 m grid is the formula's within its plane interpolation,
// and the triangles the limit does leave out are counted in the messages,
// in Greek and in English.
TEST_F(OrizSurveyTriangulation, ALongBreaklineLeavesNoHoleAndWhatTheEdgeLimitTakesIsSaid)
{
    TTerrain& t = Import(SurveyFile());
    ASSERT_EQ(t.PointCount(), Columns * Rows);
    ASSERT_TRUE(t.Settings.MaximumEdgeLengthCheck);
    ASSERT_DOUBLE_EQ(t.Settings.MaximumEdgeLength, 100);
    Form->ClearOrizMessages();
    DrawBreakline();
    ASSERT_EQ(t.POBCount(), 1);
    // The line's vertices are the three picked points: two segments of
    // 201.6 m and 200.5 m, twice the maximum edge length.
    const TTerrainLine& line = t.GetLine(0);
    ASSERT_EQ(line.Count(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.GetPoint(line.POBPointList[static_cast<size_t>(k)]).FX, BreakX[k]);
        EXPECT_EQ(t.GetPoint(line.POBPointList[static_cast<size_t>(k)]).FY, BreakY[k]);
    }
    // Esc leaves the line unselected: Calculate triangles then takes the
    // whole terrain.
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    Pump();
    ASSERT_EQ(Form->Grx()->SelectedCount(), 0);
    Form->Command("mi_CalculateTriangulation")->trigger();
    Pump();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(Form->MessagesText(), "") << "nothing was left out";
    EXPECT_EQ(t.TriangleCount(), WholeTin);
    EXPECT_NEAR(AreaMessage(t), Width * Height, 0.01);
    EXPECT_NEAR(t.CalculateArea(), Width * Height, 0.01);

    // The plane through a triangle's corners is exact for the linear part
    // of the ground; for the curvature term -c (y - y0)^2 it lies below by
    // c times the weighted variance of the corners' y about the point's,
    // at most c (dy)^2 / 4 for a triangle dy high. Beside the breakline
    // (19.2 m high per segment) no triangle of this survey is higher than
    // 40 m: 0.04 m, plus the file's 0.05 mm rounding of the heights.
    const double below = Curvature * 40 * 40 / 4 + 1e-4, above = 1e-4;
    int missing = 0, off = 0;
    std::vector<std::pair<double, double>> where{{476604.9, 4204843.1}};
    for (double x = X0 + 1.25; x < X0 + Width; x += 2.5)
        for (double y = Y0 + 1.25; y < Y0 + Height; y += 2.5) where.emplace_back(x, y);
    for (auto [x, y] : where) {
        double z = 0;
        if (!t.GetZFromXY(x, y, z)) {
            if (++missing <= 5)
                ADD_FAILURE() << "no height at " << Fixed(x, 2) << "/" << Fixed(y, 2);
            continue;
        }
        const double d = z - Ground(x, y);
        if ((d < -below || d > above) && ++off <= 5)
            ADD_FAILURE() << "height " << z << " at " << Fixed(x, 2) << "/" << Fixed(y, 2) << ", the ground "
                          << Ground(x, y);
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(off, 0);

    // A limit of 14 m takes the triangles with a longer side: they are
    // counted, with the limit, in Greek; and in English.
    t.Settings.MaximumEdgeLength = 14;
    Form->ClearOrizMessages();
    Form->Command("mi_CalculateTriangulation")->trigger();
    const int32_t left = WholeTin - t.TriangleCount();
    ASSERT_GT(left, 0);
    EXPECT_EQ(WithoutTime(Form->MessagesText()), "[" + t.Name + "] " + std::to_string(left) +
                                        " τρίγωνα με πλευρά μεγαλύτερη από το μέγιστο μήκος πλευράς (14.00 m) "
                                        "αφαιρέθηκαν από το τριγωνικό δίκτυο.\r\n");
    const bool loaded = TranslationsLoaded();
    ASSERT_TRUE(LoadTranslations(std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                                 "resources" / "i18n" / "i18n.txt"));
    SetTranslationLanguages("EL", "EN");
    Form->ClearOrizMessages();
    Form->Command("mi_CalculateTriangulation")->trigger();
    const std::string english = WithoutTime(Form->MessagesText());
    SetTranslationLanguages("EL", "EL");
    if (!loaded)
        FreeTranslations();
    EXPECT_EQ(WholeTin - t.TriangleCount(), left);
    EXPECT_EQ(english, "[" + t.Name + "] " + std::to_string(left) +
                           " triangles with a side longer than the maximum edge length (14.00 m) were left out of the "
                           "triangulation.\r\n");
}

// With a point surveyed twice, Calculate triangles opened the terrain check;
// its OK merged the point and the command ended there, without triangles
// and without a word. Now OK goes on: the merged survey is triangulated.
TEST_F(OrizSurveyTriangulation, OkOfTheTerrainCheckGoesOnToTriangulate)
{
    TTerrain& t = Import(SurveyFile(1234));
    ASSERT_EQ(t.PointCount(), Columns * Rows + 1);
    const TValidationWindowHook old = SetValidationWindowHook(nullptr);
    RegisterTerrainValidationWindow();
    // The window's OK clicked as soon as it is up.
    std::string shown;
    {
        vialtro::testing::TEachDialogShown watch([&](QDialog& w) {
            auto* ok = w.findChild<QPushButton*>("bnOk");
            if (!ok || !shown.empty())
                return;
            shown = w.windowTitle().toStdString();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        Form->ClearOrizMessages();
        Form->Command("mi_CalculateTriangulation")->trigger();
    }
    SetValidationWindowHook(old);
    EXPECT_EQ(shown, "Έλεγχος Εδάφους");
    EXPECT_EQ(t.PointCount(), Columns * Rows) << "OK merged the doubled point";
    EXPECT_EQ(t.TriangleCount(), WholeTin);
    EXPECT_NEAR(AreaMessage(t), Width * Height, 0.01);
}

}  // namespace survey
}  // namespace
