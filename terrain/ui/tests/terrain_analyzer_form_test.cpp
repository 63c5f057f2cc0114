#include "terrain/ui/terrain_analyzer_form.h"

#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace vialtro {
namespace {

struct TFixture {
    // An empty table in Greek: the texts are the program's own, their
    // context tags taken off.
    TFixture()
    {
        std::array<bool, TranslationLanguageCount> present{};
        present[0] = true;
        SetTranslations({}, present);
        SetTranslationLanguages("EL", "EL");
    }
    ~TFixture()
    {
        FreeValidationData();
        FreeTranslations();
    }
    std::unique_ptr<TTerrain> T = std::make_unique<TTerrain>(nullptr);

    int32_t Point(double x, double y, double z = 100, const std::string& name = {})
    {
        TTerrainPoint& p = T->NewPoint();
        p.FX = x;
        p.FY = y;
        p.FZ = z;
        p.FName = name;
        return p.Index;
    }
    // A 3 x 3 lattice (points 0..8) triangulated clockwise.
    void Lattice()
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) Point(c * 10, r * 10);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const int32_t a = r * 3 + c, b = a + 1, d = a + 3, e = d + 1;
                T->NewTriangle().Points = {a, d, e};
                T->NewTriangle().Points = {a, e, b};
            }
        T->LinkTriangles();
        T->LinkPointsToTriangles();
    }
    int32_t Line(int32_t kind, const std::vector<int32_t>& pts)
    {
        const int32_t l = T->NewLine(kind).Index;
        for (int32_t p : pts) T->GetLine(l).NewPoint(*T, p);
        return l;
    }
};

std::vector<std::string> Texts(QTreeWidget* Tree)
{
    std::vector<std::string> out;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
        out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + n->text(0).toStdString());
        for (int i = 0; i < n->childCount(); ++i) walk(n->child(i), depth + 1);
    };
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) walk(Tree->topLevelItem(i), 0);
    return out;
}

QTreeWidgetItem* Find(QTreeWidget* Tree, const std::string& Text)
{
    const auto hits = Tree->findItems(QString::fromStdString(Text), Qt::MatchExactly | Qt::MatchRecursive);
    return hits.isEmpty() ? nullptr : hits.front();
}

TEST(TerrainAnalyzerForm, CoincidentPointsAndARepeatedVertexShowInTheirTreesAsTheGolden)
{
    TFixture f;
    f.Lattice();
    f.Point(20, 20, 100, "B");  // on point 8
    f.Line(pobBreakline, {0, 4, 4, 8});
    ValidateTerrain(*f.T, nullptr, true);
    TAnalyzerForm form;
    form.SetGround(*f.T);
    form.resize(640, 400);
    form.show();
    QApplication::processEvents();

    std::vector<std::string> tabs;
    for (int i = 0; i < form.Pages()->count(); ++i) tabs.push_back(form.Pages()->tabText(i).toStdString());
    EXPECT_EQ(tabs, (std::vector<std::string>{"Δομή", "Εξαιρούμενα", "Γεωμετρία", "Σύνολο Ενεργειών"}));
    EXPECT_EQ(form.windowTitle().toStdString(), "Έλεγχος Εδάφους");
    EXPECT_EQ(form.Pages()->currentIndex(), 0) << "the structure tree has findings";
    EXPECT_EQ(Texts(form.Tree(0)), (std::vector<std::string>{"ΓΑΚ", "  ΓΑΚ 0",
                                                            "    E1315 : Συνεχόμενη διπλή αναφορά στο σημείο 4"}));
    EXPECT_EQ(Texts(form.Tree(2)),
              (std::vector<std::string>{"Σημεία", "  Σημείο 8", "    E3318 : Ταυτίζεται με το σημείο B", "  Σημείο B",
                                        "    E3318 : Ταυτίζεται με το σημείο 8"}))
        << "each point of the pair is listed";
    EXPECT_TRUE(form.RelinkBox()->isChecked());
    EXPECT_FALSE(form.RelinkBox()->isEnabled()) << "a required rebuild cannot be refused";
    EXPECT_TRUE(form.MergeBox()->isChecked());
    form.Tree(0)->expandAll();
    ASSERT_TRUE(form.SelectNode(0, Find(form.Tree(0), "ΓΑΚ 0")));
    EXPECT_EQ(form.SelectedItemBox(0)->text().toStdString(), "ΓΑΚ 0");
    EXPECT_TRUE(form.SystemActionLabel(0, false)->isHidden()) << "a repeated vertex does not erase the line";
    EXPECT_FALSE(form.ActionButton(0, usrDelete)->isHidden());
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_analyzer_structure"));

    form.Pages()->setCurrentIndex(3);
    QApplication::processEvents();
    QTableWidget* grid = form.ActionGrid();
    ASSERT_FALSE(grid->isHidden());
    std::vector<std::string> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.push_back(grid->item(r, 0)->text().trimmed().toStdString() + " | " + grid->item(r, 1)->text().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Έδαφος | Επανασύνθεση δομής", "Σημείο 4 | Απαλοιφή από την ΓΑΚ 0 (τμήμα 1)",
                                              "Έδαφος | Συγχώνευση σημείων", "Σημείο 8 | Συγχώνευση με το σημείο B",
                                              "Σημείο B | Συγχώνευση με το σημείο 8"}));
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_analyzer_actions"));

    // OK rebuilds the line without the repeat and merges B into point 8.
    form.accept();
    EXPECT_EQ(f.T->PointCount(), 9);
    EXPECT_EQ(f.T->GetPoint(8).FName, "B");
    ASSERT_EQ(f.T->POBCount(), 1);
    EXPECT_EQ(f.T->GetLine(0).POBPointList, (std::vector<int32_t>{0, 4, 8}));
}

TEST(TerrainAnalyzerForm, MergeBoxSwitchesTheCoincidenceImageAndTheActionGroup)
{
    TFixture f;
    f.Lattice();
    f.Point(20, 20);
    ValidateTerrain(*f.T, nullptr, true);
    TAnalyzerForm form;
    form.SetGround(*f.T);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Pages()->currentIndex(), 2) << "the geometry tab opens";
    // Point 9 is listed with its finding too; the finding makes the point it
    // is listed under current.
    QTreeWidgetItem* finding = Find(form.Tree(2), "E3318 : Ταυτίζεται με το σημείο 8");
    ASSERT_TRUE(finding);
    ASSERT_EQ(finding->parent()->text(0).toStdString(), "Σημείο 9");
    ASSERT_TRUE(form.SelectNode(2, finding));
    EXPECT_EQ(form.SelectedItemBox(2)->text().toStdString(), "Σημείο 9") << "the listed point becomes current";
    EXPECT_FALSE(form.SystemActionLabel(2, false)->isHidden());
    EXPECT_EQ(form.SystemActionLabel(2, false)->text().toStdString(), "Συγχώνευση");
    EXPECT_EQ(form.SystemActionLabel(2, true)->text().toStdString(), "με το σημείο 8");
    const QImage resolved = finding->icon(0).pixmap(16, 16).toImage();
    form.MergeBox()->click();
    EXPECT_FALSE(form.Repairs()->MergeChecked);
    EXPECT_TRUE(form.SystemActionLabel(2, false)->isHidden());
    EXPECT_FALSE(form.ActionButton(2, usrDelete)->isHidden());
    EXPECT_NE(finding->icon(0).pixmap(16, 16).toImage(), resolved);
    // Cancel leaves the terrain as it was.
    form.reject();
    EXPECT_EQ(f.T->PointCount(), 10);
}

TEST(TerrainAnalyzerForm, WrongOrientationAloneIsOneGeneralFindingThatCannotBeSelected)
{
    TFixture f;
    f.Lattice();
    std::swap(f.T->GetTriangle(0).Points[1], f.T->GetTriangle(0).Points[2]);
    ValidateTerrain(*f.T, nullptr, false);
    TAnalyzerForm form;
    form.SetGround(*f.T);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(Texts(form.Tree(0)),
              (std::vector<std::string>{"Γενικά", "  Ε1401 : Λανθασμένος προσανατολισμός τριγώνων"}));
    QTreeWidgetItem* general = Find(form.Tree(0), "Ε1401 : Λανθασμένος προσανατολισμός τριγώνων");
    ASSERT_TRUE(general);
    EXPECT_EQ(general->text(0).toStdU16String()[0], u'\u0395') << "a Greek capital epsilon";
    EXPECT_FALSE(form.SelectNode(0, general));
    EXPECT_FALSE(general->flags() & Qt::ItemIsSelectable);
}

TEST(TerrainAnalyzerForm, CleanTerrainShowsTheEmptyLabelsAndNoAction)
{
    TFixture f;
    f.Lattice();
    ValidateTerrain(*f.T, nullptr, false);
    TAnalyzerForm form;
    form.SetGround(*f.T);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Pages()->currentIndex(), 0);
    EXPECT_FALSE(form.EmptyLabel(0)->isHidden());
    EXPECT_EQ(form.EmptyLabel(0)->text().toStdString(), "Δεν βρέθηκαν λάθη στην δομή του εδάφους");
    form.Pages()->setCurrentIndex(3);
    EXPECT_FALSE(form.ActionLabel()->isHidden());
    EXPECT_EQ(form.ActionLabel()->text().toStdString(), "Καμία ενέργεια δεν θα γίνει");
    EXPECT_TRUE(form.ActionGrid()->isHidden());
}

TEST(TerrainAnalyzerForm, KeyPressesNeverReachTheTreeAndEscapeCancels)
{
    TFixture f;
    f.Lattice();
    f.Point(20, 20);
    f.Point(0, 0);
    ValidateTerrain(*f.T, nullptr, false);
    TAnalyzerForm form;
    form.SetGround(*f.T);
    form.show();
    QApplication::processEvents();
    QTreeWidget* tree = form.Tree(2);
    tree->expandAll();
    QTreeWidgetItem* first = Find(tree, "Σημείο 0");
    ASSERT_TRUE(first);
    tree->setFocus();
    ASSERT_TRUE(form.SelectNode(2, first));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), first) << "the arrow pans the view, not the tree";
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(f.T->PointCount(), 11);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST(TerrainAnalyzerForm, TriangulationOpensTheRegisteredWindowOnAFailedPreCheck)
{
    TFixture f;
    for (int i = 0; i < 4; ++i) f.Point(i * 10, (i % 2) * 10);
    f.Line(pobBreakline, {0, 1, 1, 2});
    RegisterTerrainValidationWindow();
    std::string shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->windowTitle().toStdString();
            static_cast<QDialog*>(w)->reject();
        }
    });
    EXPECT_FALSE(TriangulateTerrain(*f.T, nullptr, true));
    SetValidationWindowHook(nullptr);
    EXPECT_EQ(shown, "Έλεγχος Εδάφους");
    EXPECT_EQ(f.T->GetLine(0).Count(), 4) << "Cancel repairs nothing";
}

}  // namespace
}  // namespace vialtro
