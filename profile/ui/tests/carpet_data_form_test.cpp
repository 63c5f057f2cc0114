// The band data window: the grid with the start chainage and the station
// rows marked, the two boxes kept by the profile, the save and its
// message; and its picture.
#include "profile/ui/carpet_data_form.h"
#include "core/tests/test_folders.h"

#include "core/message_box.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"
#include "profile/ui/lse_form.h"

#include <QCheckBox>
#include <QImage>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TProfile {
    TProject Project;
    TLse Lse{&Project};
    TProfile()
    {
        TRoadSet* set = Project.Manager->AddRoadSet(-1);
        Lse.SetRoadSetId(set->Id);
        set->Options.StartKilometer = 1000;
        TMhkoLine* ground = Lse.NewMLine();
        const double xs[] = {0, 25, 50};
        for (int i = 0; i < 3; ++i) {
            TSection* s = Lse.NewSection(-1);
            s->x = xs[i];
            s->SetName("Δ" + std::to_string(i + 1));
            ground->Addpoint(-1, 99 + i, true);
        }
        Lse.CurrentMhko = 0;
        TPolyLine* g = Lse.NewPLine();
        g->Addpoint(-1, 0, 100);
        g->Addpoint(-1, 50, 101);
        g->CalcAllPIs();
        Lse.SetCurrentPoly(0);
        Lse.Interpolate = false;
        Lse.HideSameValues = false;
        Lse.Interp_Interval = 20;
    }
};

struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Old;
    TMessages()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 0;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

}  // namespace

TEST(CarpetData, TheGridShowsTheStartChainageAndMarksStationRows)
{
    TProfile p;
    TfrmCarpetData f(nullptr, &p.Lse);
    ASSERT_EQ(f.grdData->rowCount(), 3);
    EXPECT_EQ(f.grdData->item(1, 1)->text().toStdString(), "1025.000");
    EXPECT_EQ(f.grdData->item(1, 2)->text().toStdString(), "Δ2");
    EXPECT_EQ(f.grdData->item(1, 0)->background().color(), QColor(204, 255, 144));
    // Between stations: unmarked rows, and the profile keeps the boxes.
    f.chkInterpolate->setChecked(true);
    f.chkInterpolateClick();
    ASSERT_EQ(f.grdData->rowCount(), 5);
    EXPECT_EQ(f.grdData->item(1, 1)->text().toStdString(), "1020.000");
    EXPECT_EQ(f.grdData->item(1, 2)->text().toStdString(), "");
    EXPECT_EQ(f.grdData->item(1, 3)->text().toStdString(), "") << "no elevations between stations";
    EXPECT_NE(f.grdData->item(1, 0)->background().color(), QColor(204, 255, 144));
    EXPECT_TRUE(p.Lse.Interpolate);
    EXPECT_FALSE(p.Lse.HideSameValues);
}

// The saved file read by Python's csv module holds, row by row, the nine
// cells the grid shows (a name with a comma one field): the chainage with
// the start chainage and the elevation difference with the grid's sign.
TEST(CarpetData, TheSavedFileHoldsTheCellsOfTheTableOnScreen)
{
    const std::string python = vialtro::testing::PythonWith("csv");
    ASSERT_FALSE(python.empty()) << "python3 is missing";
    TProfile p;
    p.Lse.Sections[1]->SetName("Δ2, \"α\"");
    TMessages m;
    TfrmCarpetData f(nullptr, &p.Lse);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "carpet_data_test.lse_info";
    f.AskFileName = [] { return std::string(); };
    f.cmdSaveClick();
    EXPECT_TRUE(m.Shown.empty()) << "cancelled";
    f.AskFileName = [&] { return file.string(); };
    f.cmdSaveClick();
    ASSERT_EQ(m.Shown.size(), 1u);
    EXPECT_EQ(m.Shown[0], TranslateText("Η αποθήκευση ολοκληρώθηκε"));
    // One line a row, its fields joined by '|'.
    int status = 0;
    const std::string read = vialtro::testing::Shell(
        python + " -c 'import csv,sys\nfor r in csv.reader(open(sys.argv[1], encoding=\"cp1253\", newline=\"\")): "
                 "print(\"|\".join(r))' '" + file.string() + "'",
        status);
    std::filesystem::remove(file);
    ASSERT_EQ(status, 0) << read;
    std::vector<std::string> lines;
    for (size_t from = 0, to; (to = read.find('\n', from)) != std::string::npos; from = to + 1)
        lines.push_back(read.substr(from, to - from));
    ASSERT_EQ(lines.size(), size_t(f.grdData->rowCount()) + 1);
    for (int r = 0; r < f.grdData->rowCount(); ++r) {
        std::string shown;
        for (int c = 1; c <= 9; ++c)
            shown += (c > 1 ? "|" : "") + f.grdData->item(r, c)->text().toStdString();
        EXPECT_EQ(lines[size_t(r) + 1], shown) << "row " << r;
    }
    EXPECT_EQ(lines[2], "1025.000|Δ2, \"α\"|100.000|100.500|0.500|2.000|||");
}

// The file's extension is the band data file's, in the case the filter
// shows; a name that has one keeps it, and a dot in a folder counts not.
TEST(CarpetData, ANameWithoutExtensionGetsTheLowerCaseBandDataExtension)
{
    TProfile p;
    TMessages m;
    TfrmCarpetData f(nullptr, &p.Lse);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "carpet.data.test";
    std::filesystem::create_directories(dir);
    for (const auto& [chosen, written] : {std::pair{"band", "band.lse_info"}, std::pair{"band.txt", "band.txt"}}) {
        f.AskFileName = [&, c = chosen] { return (dir / c).string(); };
        f.cmdSaveClick();
        EXPECT_TRUE(std::filesystem::exists(dir / written)) << written;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "band.LSE_INFO"));
    std::filesystem::remove_all(dir);
}

TEST(CarpetData, TheCommandIsRegistered)
{
    LseCommands().erase("mi_ShowLseData");
    RegisterCarpetDataCommand();
    EXPECT_TRUE(LseCommands().count("mi_ShowLseData"));
    // Other tests expect the bare window without it.
    LseCommands().erase("mi_ShowLseData");
}

TEST(CarpetData, LooksAsCommitted)
{
    TProfile p;
    TfrmCarpetData f(nullptr, &p.Lse);
    f.resize(760, 260);
    f.show();
    const QImage picture = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/carpet_data.png";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/carpet_data_actual.png");
    EXPECT_TRUE(expected == picture);
}
