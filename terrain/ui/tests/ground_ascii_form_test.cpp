// The dialog of the terrain ASCII files: the names that follow the points
// file, the OK that refuses what it cannot do, the import and export it
// runs and the messages it shows.
#include "terrain/ui/ground_ascii_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "core/tests/test_folders.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vialtro {
namespace {

struct TFormFixture {
    testing::TempFolder Tmp;
    TTerrain T{nullptr};
    std::vector<std::string> Messages;
    int Answer = ButtonResult(TMsgButton::OK);
    TMessageBoxHandler OldHandler;

    TFormFixture()
    {
        T.Settings.PointNaming = false;
        T.CurrentLayer = T.NewLayer();
        OldHandler = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return Answer;
        });
    }
    ~TFormFixture() { SetMessageBoxHandler(OldHandler); }
    std::string Path(const char* name) const { return (Tmp.Path / name).string(); }
    void Write(const char* name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

std::string Text(const QComboBox* c) { return c->currentText().toStdString(); }

}  // namespace

TEST(GroundASCIIForm, ThePointsFileNamesTheOthersUntilTheyAreEditedAsTheGolden)
{
    TFormFixture f;
    TGroundASCIIForm form;
    form.SetParameters(0, &f.T);
    EXPECT_EQ(form.windowTitle().toStdString(), "Εισαγωγή από ASCII");
    EXPECT_TRUE(form.cbPoints->isChecked() && form.cbTriangles->isChecked() && form.cbBreakLines->isChecked());
    EXPECT_EQ(form.bnPointsBrowse->toolTip().toStdString(), "Αναζήτηση");
    EXPECT_EQ(form.cbBreakLines->text().toStdString(), "ΓΑΚ");
    EXPECT_FALSE(form.bnOk->isEnabled());
    // Browsing the points file gives the dialog the points filter.
    form.ChooseFile = [&](bool Save, const std::string& Filter, const std::string& Ext, const std::string&) {
        EXPECT_FALSE(Save);
        EXPECT_EQ(Filter, "Αρχεία σημείων εδάφους (*.GRD)|*.GRD;|Όλα τα αρχεία|*.*");
        EXPECT_EQ(Ext, "GRD");
        return f.Path("survey.GRD");
    };
    form.bnPointsBrowse->click();
    EXPECT_EQ(Text(form.coTriangles), f.Path("survey.TRG"));
    EXPECT_EQ(Text(form.coBreakLines), f.Path("survey.BKL"));
    // Edited by the user, the lines file keeps its name.
    form.coBreakLines->setEditText(QString::fromStdString(f.Path("other.BKL")));
    form.coPoints->setEditText(QString::fromStdString(f.Path("new.grd")));
    EXPECT_EQ(Text(form.coTriangles), f.Path("new.TRG"));
    EXPECT_EQ(Text(form.coBreakLines), f.Path("other.BKL"));
    // Points are always read on import.
    form.cbPoints->click();
    EXPECT_TRUE(form.cbPoints->isChecked());
    // OK waits for every ticked file to exist.
    f.Write("new.grd", "0,0,0,A\n");
    f.Write("new.TRG", "");
    form.cbTriangles->click();
    form.UpdateControls();
    EXPECT_FALSE(form.bnOk->isEnabled());
    form.cbBreakLines->click();
    EXPECT_TRUE(form.bnOk->isEnabled());
    EXPECT_FALSE(form.coBreakLines->isEnabled());
    EXPECT_FALSE(form.bnBreakLinesBrowse->isEnabled());

    TGroundASCIIForm shown;
    shown.SetParameters(0, &f.T);
    shown.coPoints->setEditText("/data/survey.GRD");
    shown.resize(520, 170);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(shown, "ground_ascii_form"));
}

TEST(GroundASCIIForm, TheAutomatedImportReadsTheThreeFilesWithoutAMessage)
{
    TFormFixture f;
    f.Write("t.GRD", "0,0,1,A\r\n10,0,2,B\r\n0,10,3,C\r\n");
    f.Write("t.TRG", "a,b,c\r\n");
    f.Write("t.BKL", "1\r\nA\r\nB\r\n*\r\n");
    TGroundASCIIForm form;
    form.AutomatedTest = true;
    form.SetParameters(0, &f.T);
    form.coPoints->setEditText(QString::fromStdString(f.Path("t.GRD")));
    form.cbPoints->setChecked(true);
    form.cbTriangles->setChecked(true);
    form.cbBreakLines->setChecked(true);
    form.UpdateFileNames(0);
    form.bnOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(f.T.PointCount(), 3);
    EXPECT_EQ(f.T.TriangleCount(), 1);
    EXPECT_EQ(f.T.POBCount(), 1);
    EXPECT_TRUE(f.Messages.empty());
    EXPECT_EQ(f.T.MergePointName, TTerrainMergePointName::mnReplace);
    EXPECT_EQ(form.coPoints->count(), 1);  // the name joined the list
    // Shown to a user, a clean import says so.
    TTerrain again(nullptr);
    again.CurrentLayer = again.NewLayer();
    TGroundASCIIForm user;
    user.SetParameters(0, &again);
    user.coPoints->setEditText(QString::fromStdString(f.Path("t.GRD")));
    user.bnOkClick();
    EXPECT_EQ(f.Messages, (std::vector<std::string>{"Η εισαγωγή ολοκληρώθηκε με επιτυχία"}));
}

TEST(GroundASCIIForm, ABadPointLineOrASharedFileLeavesTheTerrainAndTheDialogAsTheyWere)
{
    TFormFixture f;
    f.Write("t.GRD", "0,0,1,A\r\n10,0\r\n");
    TGroundASCIIForm form;
    form.SetParameters(0, &f.T);
    form.cbTriangles->setChecked(false);
    form.cbBreakLines->setChecked(false);
    form.coPoints->setEditText(QString::fromStdString(f.Path("t.GRD")));
    form.bnOkClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(f.T.PointCount(), 0);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], "Το αρχείο \"" + f.Path("t.GRD") + "\" δεν έχει έγκυρα δεδομένα στη γραμμή 2");
    // Two kinds on one file (ignoring case): OK does nothing.
    f.Messages.clear();
    form.cbTriangles->setChecked(true);
    form.coTriangles->setEditText(QString::fromStdString(f.Path("T.grd")));
    form.bnOkClick();
    EXPECT_TRUE(f.Messages.empty());
    // A missing triangles file: the open fails, nothing is read.
    form.coTriangles->setEditText(QString::fromStdString(f.Path("none.TRG")));
    f.Write("t.GRD", "0,0,1,A\r\n");
    form.bnOkClick();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], "Δεν είναι δυνατό το άνοιγμα του αρχείου " + f.Path("none.TRG"));
    EXPECT_EQ(f.T.PointCount(), 0);
}

TEST(GroundASCIIForm, TheExportWritesOnlyTheTickedFilesAfterAskingAboutTheNames)
{
    TFormFixture f;
    for (const double x : {0.0, 10.0, 0.0}) {
        TTerrainPoint& p = f.T.NewPoint();
        p.FX = x;
        p.FY = f.T.PointCount() == 3 ? 10 : 0;
    }
    f.T.PointList[0].FName = "A";
    f.T.PointList[1].FName = "A";
    f.T.NewTriangle().Points = {0, 2, 1};
    TGroundASCIIForm form;
    form.SetParameters(1, &f.T);
    EXPECT_EQ(form.windowTitle().toStdString(), "Εξαγωγή σε ASCII");
    form.cbPoints->setChecked(false);
    form.cbBreakLines->setChecked(false);
    form.coTriangles->setEditText(QString::fromStdString(f.Path("out.TRG")));
    form.UpdateControls();
    EXPECT_TRUE(form.bnOk->isEnabled());  // export: a name is enough
    // Declined: nothing is written.
    f.Answer = ButtonResult(TMsgButton::Cancel);
    form.bnOkClick();
    EXPECT_FALSE(std::filesystem::exists(f.Path("out.TRG")));
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], "Βρέθηκε 1 σημείο χωρίς όνομα, καθώς και 1 σημείο με μή μοναδικό όνομα.\r\r"
                             "Να γίνουν διορθώσεις και να προχωρήσει η εξαγωγή;");
    f.Answer = ButtonResult(TMsgButton::OK);
    f.Messages.clear();
    form.bnOkClick();
    EXPECT_EQ(f.Read("out.TRG"), "A, 2, A (1)\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.Path("out.GRD")));
    EXPECT_FALSE(std::filesystem::exists(f.Path("out.BKL")));
    EXPECT_EQ(f.Messages.back(), "Η εξαγωγή ολοκληρώθηκε με επιτυχία");
    EXPECT_EQ(std::string(f.T.PointList[1].FName), "A");  // the terrain keeps its names
}

// A terrain without triangles (after Simplify, before Calculate
// triangles) wrote an empty triangle file and said the export succeeded,
// and one without breaklines an empty .BKL: each says there are none and
// writes nothing; its points alone are written.
TEST(GroundASCIIForm, AnExportOfAKindTheTerrainHasNoneOfSaysSoAndWritesNothing)
{
    struct TRow {
        const char* Kind;
        bool Triangles;
        const char* Said;
        const char* File;
    };
    for (const TRow& row : {TRow{"triangles", true, "Το έδαφος \"%s\" δεν έχει τρίγωνα.", "none.TRG"},
                            TRow{"breaklines", false, "Το έδαφος \"%s\" δεν έχει γραμμές αλλαγής κλίσης.", "none.BKL"}}) {
        SCOPED_TRACE(row.Kind);
        TFormFixture f;
        f.T.Name = "Survey";
        for (const double x : {0.0, 10.0, 0.0}) {
            TTerrainPoint& p = f.T.NewPoint();
            p.FX = x;
            p.FY = f.T.PointCount() == 3 ? 10 : 0;
            p.FName = "P" + std::to_string(f.T.PointCount());
        }
        TGroundASCIIForm form;
        form.SetParameters(1, &f.T);
        form.cbPoints->setChecked(true);
        form.cbTriangles->setChecked(row.Triangles);
        form.cbBreakLines->setChecked(!row.Triangles);
        form.coPoints->setEditText(QString::fromStdString(f.Path("none.GRD")));
        (row.Triangles ? form.coTriangles : form.coBreakLines)->setEditText(QString::fromStdString(f.Path(row.File)));
        form.UpdateControls();
        form.bnOkClick();
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0], TranslateTextFmt(row.Said, {"Survey"}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Tmp.Path), {}), 0) << "a file was written";
        f.Messages.clear();
        form.cbTriangles->setChecked(false);
        form.cbBreakLines->setChecked(false);
        form.bnOkClick();
        EXPECT_EQ(f.Messages.back(), "Η εξαγωγή ολοκληρώθηκε με επιτυχία");
        EXPECT_NE(f.Read("none.GRD").find("P2"), std::string::npos) << f.Read("none.GRD");
        EXPECT_FALSE(std::filesystem::exists(f.Path(row.File)));
    }
}

// The ticked files are one set: a triangles file that cannot be made
// (its folder is not there, said before anything is written) leaves no new
// points file and an earlier one as it was; the points typed over an
// earlier file are written only after the question of that file.
TEST(GroundASCIIForm, AnExportThatCannotWriteOneFileWritesNone)
{
    TFormFixture f;
    for (const double x : {0.0, 10.0, 0.0}) {
        TTerrainPoint& p = f.T.NewPoint();
        p.FX = x;
        p.FY = f.T.PointCount() == 3 ? 10 : 0;
        p.FName = "P" + std::to_string(f.T.PointCount());
    }
    f.T.NewTriangle().Points = {0, 2, 1};
    f.Write("out.GRD", "earlier\r\n");
    TGroundASCIIForm form;
    form.SetParameters(1, &f.T);
    form.cbPoints->setChecked(true);
    form.cbTriangles->setChecked(true);
    form.cbBreakLines->setChecked(false);
    form.coPoints->setEditText(QString::fromStdString(f.Path("out.GRD")));
    const std::string missing = (f.Tmp.Path / "missing" / "out.TRG").string();
    form.coTriangles->setEditText(QString::fromStdString(missing));
    form.UpdateControls();
    form.bnOkClick();
    EXPECT_EQ(f.Read("out.GRD"), "earlier\r\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.Tmp.Path), {}), 1) << "a temporary file was left";
    ASSERT_FALSE(f.Messages.empty());
    EXPECT_NE(f.Messages.back().find((f.Tmp.Path / "missing").string()), std::string::npos) << f.Messages.back();
    // With a folder there, the earlier points file is asked about: No
    // writes nothing, Yes both.
    std::filesystem::create_directory(f.Tmp.Path / "missing");
    f.Messages.clear();
    f.Answer = mrNo;
    form.bnOkClick();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], TranslateTextFmt("Το αρχείο %s υπάρχει ήδη. Να αντικατασταθεί;", {f.Path("out.GRD")}));
    EXPECT_EQ(f.Read("out.GRD"), "earlier\r\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    f.Messages.clear();
    f.Answer = mrYes;
    form.bnOkClick();
    EXPECT_NE(f.Read("out.GRD"), "earlier\r\n");
    EXPECT_TRUE(std::filesystem::exists(missing));
    EXPECT_EQ(f.Messages.back(), "Η εξαγωγή ολοκληρώθηκε με επιτυχία");
}

}  // namespace vialtro
