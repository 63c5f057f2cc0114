// A drawing line of the plan made a width or height diagram of a road: its
// samples, the diagram it goes to, the questions before a diagram is
// replaced and the warning for a line that turns back along the axis.
#include "road/road_pi.h"

#include "plan/ui/oriz_diagram_lines.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "road/road_hooks.h"
#include "road/road_services.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/prefs.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "ui/dialogs/small_input_dialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>

#include <cmath>

using namespace vialtro;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

TEST(DiagramLineSamples, OneSampleAMetreAndTheEndVertexOfTheLastSegment)
{
    // Samples is the expected count. Each segment gives its length rounded to whole metres, but at
    // least one sample, counted from its start; the last segment adds its end vertex.
    struct TCase {
        TPoints Line;
        size_t Samples;
    };
    const TCase cases[] = {
        {{{0, 0}, {10.4, 0}}, 11},               // 10 samples and the end
        {{{0, 0}, {0.4, 0}}, 2},                 // a short last segment: its start and its end
        {{{0, 0}, {0.4, 0}, {5, 0}}, 1 + 5 + 1}, // a short inner segment: its start only
        {{{0, 0}, {2.5, 0}, {5, 0}}, 2 + 2 + 1}, // 2.5 m rounds to 2 (halves to even)
        {{{0, 0}, {3.5, 0}}, 4 + 1},             // 3.5 m rounds to 4
        {{{0, 0}, {0, 0}, {1, 0}}, 1 + 1 + 1},   // coincident vertices
        {{{0, 0}}, 1},
        {{}, 0},
        {{{0, 0}, {NAN, 0}}, 2},                 // no length: the start and the end
    };
    for (const TCase& c : cases) {
        const TPoints s = WidthDiagramSamples(c.Line);
        EXPECT_EQ(s.size(), c.Samples) << c.Line.size() << " vertices";
    }
    const TPoints s = WidthDiagramSamples({{0, 0}, {10.4, 0}});
    ASSERT_EQ(s.size(), 11u);
    // The samples divide the segment evenly and are not spaced at exactly one metre: 10.4 m in 10
    // parts puts the second sample at 1.04. The end is compared exactly because it must be the
    // vertex itself, free of rounding.
    EXPECT_NEAR(s[1].first, 1.04, 1e-12);
    EXPECT_EQ(s.back(), std::make_pair(10.4, 0.0));
}

// The fixture adds the diagrams module to the sample project and answers for the user: message
// boxes are recorded and get Answer, and the road question is settled with the first road.
// Beside() and SelectLine() place a drawing line relative to the road's axis and select it, which
// is the state the menu commands start from.
class OrizDiagramLines : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // The road sets get their diagrams, as in the program.
        SavedServices = RoadServices();
        // Registering the diagrams changes settings shared by the whole process, so services,
        // hooks and factory are saved first. The registration has to precede the base SetUp,
        // because the roads of the project made there need it to receive their diagrams.
        SavedHooks = RoadHooks();
        SavedFactory = ProjectModelRegistry().Diagrams;
        RegisterDiagrams(ProjectModelRegistry());
        TOrizSampleTest::SetUp();
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            // Answer is read when a box appears, so a test can change it between two commands.
            return Answer;
        });
        Form->SelectRoad = [this](const std::vector<TRoad*>&, bool) -> std::optional<TRoadSelection> {
            return TRoadSelection{&Road(), false};
        };
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        TOrizSampleTest::TearDown();
        // The shared settings go back only after the base has taken the project down, so the
        // project keeps them for as long as it exists.
        ProjectModelRegistry().Diagrams = SavedFactory;
        RoadHooks() = SavedHooks;
        RoadServices() = SavedServices;
    }
    TRoadServices SavedServices;
    TRoadHooks SavedHooks;
    decltype(ProjectModelRegistry().Diagrams) SavedFactory;
    TRoad& Road() { return *Horiz().RoadList.front(); }
    // This dereferences the result of RoadDiagrams(), so it relies on the registration made in
    // SetUp.
    TDiagrammata& Diagrams() { return *RoadDiagrams(Road()); }
    // A point Along metres from the first vertex along the first tangent,
    // Left metres to its left.
    std::pair<double, double> Beside(double Along, double Left)
    {
        const TRoadPI& a = *Road().iPI(0);
        const TRoadPI& b = *Road().iPI(1);
        // The first two vertices must not coincide, since l is the divisor of the unit vector.
        // Turning that vector (ux, uy) by 90 degrees gives (-uy, ux), the left side: with an axis
        // from (0, 0) to (10, 0), Beside(2, 3) is (2, 3).
        const double l = std::hypot(b.X - a.X, b.Y - a.Y);
        const double ux = (b.X - a.X) / l, uy = (b.Y - a.Y) / l;
        return {a.X + Along * ux - Left * uy, a.Y + Along * uy + Left * ux};
    }
    // A drawing line through the points, the view's only selected item.
    TDrawingLine& SelectLine(const TPoints& Points)
    {
        TDrawingLayer& layer = *Horiz().Drawing()->Layer(0);
        TDrawingLine* line = layer.NewLine();
        for (const auto& [x, y] : Points)
            line->AddPoint(-1, x, y, 0, false);
        // The points have just been added, so the limits are marked as out of date before they are
        // computed again.
        line->SetLimitsInvalidated(true);
        line->ReCalcLimits();
        TGrx& g = *Form->Grx();
        // Clearing first makes this line the only selected item. A test that needs two selected
        // lines selects the earlier one again through the returned reference.
        g.ClearSelected();
        line->SelectItem();
        g.SetCurrentItem(line);
        return *line;
    }
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages;
    // Yes is the default, so a test that sets nothing lets an existing diagram be replaced.
    int Answer = mrYes;
};

// The entries 25 to 29 of a menu as "id:sub-menu\\caption".
std::vector<std::string> DiagramEntries(QMenu& Menu, const std::string& Prefix)
{
    std::vector<std::string> out;
    for (QAction* a : Menu.actions()) {
        if (a->isSeparator())
            continue;
        if (QMenu* sub = a->menu()) {
            // Sub-menus are searched recursively, with their caption added to the prefix, so the
            // result shows where an entry stands and keeps the menu's order.
            const std::vector<std::string> inner = DiagramEntries(*sub, Prefix + a->text().toStdString() + "\\");
            // An action without the property reads as 0, which the range test leaves out.
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (const int id = a->property("vialtroTag").toInt(); id >= 25 && id <= 29) {
            out.push_back(std::to_string(id) + ":" + Prefix + a->text().toStdString());
        }
    }
    return out;
}

const char* const NotMonotone =
    "Η γραμμή δεν είναι μονότονη ως προς τον άξονα του δρόμου, κάποιο τμήμα του διαγράμματος δεν είναι σωστό.";
const char* const Replace = "Προσοχή. Το διάγραμμα υπάρχει ήδη και θα αντικατασταθεί. Συνέχεια;";

TEST_F(OrizDiagramLines, ALineThreeMetresLeftOfTheAxisGivesElevenPointsOfThreeInTheLeftExistingRoad)
{
    ASSERT_GE(Road().PICount(), 2);
    const TDiagramma* before = Diagrams().DiagrammaByCode(-5);
    // This is read before the command runs, because the command fills the same diagram. Whether
    // the replacement question is expected further down depends on it.
    const bool hadPoints = before && before->Count() > 0;
    // From 2 m to 12.4 m the line is 10.4 m long, which gives 10 samples and the end vertex, hence
    // the 11 points.
    SelectLine({Beside(2, 3), Beside(12.4, 3)});
    Form->PopupClicked(nullptr, 25, 0, 0);
    const TDiagramma* left = Diagrams().DiagrammaByCode(-5);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Name, DiagramKindNames(-5).Full);
    ASSERT_EQ(left->Count(), 11);
    // Only the size of the distance is checked here; how the signs of left and right relate is
    // tested at the end.
    for (const TDiagrammaPoint& p : left->Points())
        EXPECT_NEAR(std::abs(p.Y), 3, 1e-6);
    EXPECT_NEAR(left->Points().back().X - left->Points().front().X, 10.4, 1e-6);
    // The road's own diagram of the existing road is replaced after asking.
    EXPECT_EQ(Messages, hadPoints ? std::vector<std::string>{Replace} : std::vector<std::string>{});
    // The right diagram takes the distances with the other sign.
    Form->PopupClicked(nullptr, 26, 0, 0);
    const TDiagramma* right = Diagrams().DiagrammaByCode(5);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->Count(), 11);
    EXPECT_NEAR(right->Points()[0].Y, -left->Points()[0].Y, 1e-9);
}

TEST_F(OrizDiagramLines, ACodedDiagramWithPointsIsClearedOnlyAfterTheUserAgrees)
{
    SelectLine({Beside(2, 3), Beside(12.4, 3)});
    Form->PopupClicked(nullptr, 25, 0, 0);
    ASSERT_EQ(Diagrams().DiagrammaByCode(-5)->Count(), 11);
    // The first conversion may itself have asked about the road's own diagram, so its messages are
    // dropped to leave only the coming question.
    Messages.clear();
    // A shorter line, declined: the diagram keeps its points.
    SelectLine({Beside(2, 4), Beside(5, 4)});
    Answer = mrNo;
    Form->PopupClicked(nullptr, 25, 0, 0);
    ASSERT_EQ(Messages, std::vector<std::string>{Replace});
    EXPECT_EQ(Diagrams().DiagrammaByCode(-5)->Count(), 11);
    // Agreed: the diagram holds the new line alone.
    Answer = mrYes;
    // The same line is still selected, so only the answer differs from the declined attempt. A
    // count of 4, and not 15, shows that the old points were cleared.
    Form->PopupClicked(nullptr, 25, 0, 0);
    EXPECT_EQ(Diagrams().DiagrammaByCode(-5)->Count(), 4);
    EXPECT_NEAR(std::abs(Diagrams().DiagrammaByCode(-5)->Points()[0].Y), 4, 1e-6);
}

TEST_F(OrizDiagramLines, ALineThatTurnsBackGivesItsDiagramAndTheWarning)
{
    // The first line turns back in its second segment, while the other runs forward over two
    // segments and turns only in the third, so the check has to look at the whole line.
    for (const TPoints& line : {TPoints{Beside(2, 3), Beside(10, 3), Beside(6, 3)},
                                TPoints{Beside(2, 3), Beside(6, 3), Beside(10, 3), Beside(8, 3)}}) {
        SelectLine(line);
        Messages.clear();
        Form->PopupClicked(nullptr, 25, 0, 0);
        EXPECT_GT(Diagrams().DiagrammaByCode(-5)->Count(), 0);
        // Only the last message is compared: on the second pass the diagram already holds points,
        // so the replacement question comes before the warning.
        EXPECT_EQ(Messages.back(), NotMonotone);
    }
}

TEST_F(OrizDiagramLines, ANewDiagramProposesTheFirstFreeNumberAndAsksBeforeReusingAName)
{
    const std::string first = TranslateTextFmt("Νέο Διάγραμμα %s", {"1"});
    // Numbers 1 and 2 are taken by diagrams without points, so 3 is the first free one.
    Diagrams().NewDiagramma(100, first);
    Diagrams().NewDiagramma(100, TranslateTextFmt("Νέο Διάγραμμα %s", {"2"}));
    EXPECT_EQ(FreeNewDiagramName(Diagrams()), TranslateTextFmt("Νέο Διάγραμμα %s", {"3"}));
    SelectLine({Beside(2, 3), Beside(12.4, 3)});
    std::string proposed;
    std::string typed;
    // The stub notes the proposed name and overwrites it only when typed is not empty, so the
    // first run accepts the proposal as it stands.
    Form->ExecDialog = [&](QDialog& d) {
        auto& dialog = dynamic_cast<TD_GetTypNameDlg&>(d);
        proposed = dialog.Name->text().toStdString();
        if (!typed.empty())
            dialog.Name->setText(QString::fromStdString(typed));
        return int(QDialog::Accepted);
    };
    const int before = Diagrams().Count();
    Form->PopupClicked(nullptr, 28, 0, 0);
    EXPECT_EQ(proposed, TranslateTextFmt("Νέο Διάγραμμα %s", {"3"}));
    ASSERT_EQ(Diagrams().Count(), before + 1);
    const TDiagramma& made = *Diagrams().Diags.back();
    EXPECT_GE(made.Code, 100);
    EXPECT_EQ(made.Count(), 11);
    // The name of a diagram that exists: a width diagram asks and reuses it.
    typed = first;
    Answer = mrNo;
    Form->PopupClicked(nullptr, 27, 0, 0);
    // Comparing the whole list also shows that making the diagram with a free name asked nothing.
    // The question comes although the named diagram is still empty.
    EXPECT_EQ(Messages, std::vector<std::string>{Replace});
    EXPECT_EQ(Diagrams().Count(), before + 1);
    EXPECT_EQ(Diagrams().DiagrammaByName(first)->Count(), 0);
    Answer = mrYes;
    Form->PopupClicked(nullptr, 27, 0, 0);
    // After agreement the count stays the same and the existing diagram receives the 11 points: it
    // is filled, and no second one of that name is added.
    EXPECT_EQ(Diagrams().Count(), before + 1);
    EXPECT_EQ(Diagrams().DiagrammaByName(first)->Count(), 11);
    // Cancel makes nothing.
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    Form->PopupClicked(nullptr, 27, 0, 0);
    EXPECT_EQ(Diagrams().Count(), before + 1);
}

TEST_F(OrizDiagramLines, TheHeightDiagramTakesTheGroundUnderTheLineInStationOrder)
{
    // The line is drawn against the axis, from 12 m back to 2 m, so rising stations in the result
    // show that the points were put in order. It also raises no warning about its direction.
    SelectLine({Beside(12, 2), Beside(2, 2)});
    Form->ExecDialog = [](QDialog&) { return int(QDialog::Accepted); };
    const int before = Diagrams().Count();
    Form->PopupClicked(nullptr, 29, 0, 0);
    ASSERT_EQ(Diagrams().Count(), before + 1);
    const TDiagramma& made = *Diagrams().Diags.back();
    EXPECT_TRUE(Messages.empty());
    // With fewer than two points the loop below would compare nothing.
    ASSERT_GE(made.Count(), 2);
    for (int i = 1; i < made.Count(); ++i)
        EXPECT_LE(made.Points()[i - 1].X, made.Points()[i].X);
    // A second one of the same name is made without asking.
    Messages.clear();
    Form->PopupClicked(nullptr, 29, 0, 0);
    EXPECT_EQ(Diagrams().Count(), before + 2);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Diagrams().Diags.back()->Count(), made.Count());
    // Ground from zones: refused before the road is asked for.
    Project->Prefs->UseTriangles = false;
    Messages.clear();
    Form->PopupClicked(nullptr, 29, 0, 0);
    EXPECT_EQ(Diagrams().Count(), before + 2);
    EXPECT_EQ(Messages, std::vector<std::string>{"Η λειτουργία δεν είναι διαθέσιμη με λήψη εδάφους από Ζώνες."});
}

TEST_F(OrizDiagramLines, TheFiveEntriesStandUnderConvertForOneDrawingLine)
{
    const auto [x, y] = Beside(2, 3);
    TDrawingLine& first = SelectLine({Beside(2, 3), Beside(12.4, 3)});
    // The menu is asked for at the line's own start point, with that line selected.
    Form->BuildOrizPopupMenu(x, y);
    EXPECT_EQ(DiagramEntries(*Form->Generalpopup, ""),
              (std::vector<std::string>{
                  "25:" + TranslateText("Μετατροπή") + "\\" + TranslateText("σε Διάγραμμα υφ. δρόμου αριστερά"),
                  "26:" + TranslateText("Μετατροπή") + "\\" + TranslateText("σε Διάγραμμα υφ. δρόμου δεξιά"),
                  "27:" + TranslateText("Μετατροπή") + "\\" + TranslateText("σε Νέο αριστερό διάγραμμα"),
                  "28:" + TranslateText("Μετατροπή") + "\\" + TranslateText("σε Νέο δεξιό διάγραμμα"),
                  "29:" + TranslateText("Μετατροπή") + "\\" + TranslateText("σε Νέο διάγραμμα H")}));
    // Two lines: none.
    SelectLine({Beside(2, 5), Beside(12.4, 5)});
    // SelectLine() has just left the second line as the only one selected; adding the first again
    // makes two, and the convert entries must then be absent.
    first.SelectItem();
    ASSERT_EQ(Form->Grx()->SelectedCount(), 2);
    Form->BuildOrizPopupMenu(x, y);
    EXPECT_TRUE(DiagramEntries(*Form->Generalpopup, "").empty());
}

}  // namespace
