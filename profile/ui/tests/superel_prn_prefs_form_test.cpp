// The superelevation print settings: the station range boxes follow their
// tick, "INF" and zero in the number boxes, the band order reaching the
// job, the two scale defaults in the profile defaults file, and how each
// tab looks.
#include "profile/ui/superel_prn_prefs_form.h"
#include "core/tests/test_folders.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "profile/model/lse.h"
#include "profile/print/lektyp.h"
#include "profile/print/superelevation_print.h"
#include "profile/ui/sort_axes_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace vialtro;

namespace {

// The form is built over a live TLse whose station range is set beforehand, because the tests read
// the boxes right after construction. Form is made last and freed first, since it is given a raw
// pointer to the TLse.
struct SuperElPrefsForm : ::testing::Test {
    SuperElPrefsForm()
    {
        RegisterProfilePrintJob();
        RegisterSuperElevationPrintJob();
        Lse = std::make_unique<TLse>();
        Lse->PlotAllMhko = true;
        Lse->StartPlotXth = 120;
        Lse->StopPlotXth = 480;
        // Messages are collected and answered with 0 instead of being shown. The handler captures
        // this fixture, so the previous one has to be put back before the fixture is gone.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
        Form = std::make_unique<TSuperElPrnPrefsForm>(Lse.get(), nullptr);
    }
    ~SuperElPrefsForm() override
    {
        Form.reset();
        Lse.reset();
        SetMessageBoxHandler(Previous);
        TLse::NewPrintJob = nullptr;
        TLse::NewSuperElevationPrint = nullptr;
    }
    TSuperElevationPrint& Job() const { return dynamic_cast<TSuperElevationPrint&>(*Lse->SuperElevationPrint); }
    std::unique_ptr<TLse> Lse;
    std::unique_ptr<TSuperElPrnPrefsForm> Form;
    std::vector<std::string> Messages;
    TMessageBoxHandler Previous;
};

}  // namespace

TEST_F(SuperElPrefsForm, StationRangeBoxesShowTheRangeAndFollowTheirTick)
{
    EXPECT_EQ(Form->edApoXth->text().toStdString(), "120.000");
    EXPECT_EQ(Form->edMexriXth->text().toStdString(), "480.000");
    EXPECT_FALSE(Form->cbxPlotAllMhko->isChecked());
    EXPECT_FALSE(Form->edApoXth->isEnabled());
    // The tick has the opposite sense of PlotAllMhko: unticked means all stations are plotted. One
    // click therefore opens both range boxes, and OK stores PlotAllMhko as false.
    Form->cbxPlotAllMhko->click();
    EXPECT_TRUE(Form->edApoXth->isEnabled());
    EXPECT_TRUE(Form->edMexriXth->isEnabled());
    Form->edApoXth->setText("150");
    // In Qt setText does not emit textEdited, which only a user's typing does, so the test emits
    // it by hand.
    emit Form->edApoXth->textEdited("150");
    Form->btnOKClick(false);
    EXPECT_FALSE(Lse->PlotAllMhko);
    EXPECT_EQ(Lse->StartPlotXth, 150);
    EXPECT_EQ(Lse->StopPlotXth, 480);
}

TEST_F(SuperElPrefsForm, InfinityStoresABillionAndZeroOrEmptyKeepsTheScale)
{
    // OK stores 1e9 for the text and also refreshes the box, which then shows the number in place
    // of "INF".
    Form->EpiklScale->setText("INF");
    Form->btnOKClick(false);
    EXPECT_EQ(Job().Epikl41cm, 1e9);
    EXPECT_EQ(Form->EpiklScale->text().toStdString(), "1000000000.000");
    // An empty box reads as 0: the layout would divide by it.
    struct TCase {
        QLineEdit* box;
        double* field;
    };
    // Each box is paired with the address of the job field it writes, so one loop can check them
    // all.
    const TCase cases[] = {{Form->cm4MinR, &Job().Cm4MinRadius},
                           {Form->XGridSpacing, &Job().GridStepX},
                           {Form->YGridSpacing, &Job().GridStepY},
                           {Form->edSuperElScale, &Job().SuperElScale}};
    for (const TCase& c : cases)
        for (const char* text : {"", "0"}) {
            // The value is read again in each round, so the check is that FormToData leaves the
            // field as it was, whatever its default is.
            const double before = *c.field;
            c.box->setText(text);
            Form->FormToData();
            EXPECT_EQ(*c.field, before) << c.box << " '" << text << "'";
        }
    Form->ScaleX->setText("0");
    Form->FormToData();
    EXPECT_EQ(Job().PrintScaleX, 1000);
    Form->XGridSpacing->setText("25");
    // A negative value is accepted here; zero is what leaves the field alone.
    Form->edSuperElScale->setText("-4");
    Form->FormToData();
    EXPECT_EQ(Job().GridStepX, 25);
    EXPECT_EQ(Job().SuperElScale, -4);
}

TEST_F(SuperElPrefsForm, BandUntickedAndMovedKeepsItsPlaceInTheJob)
{
    // The count is asserted first because the 13 printed bands expected below are these 14 less
    // the unticked one.
    ASSERT_EQ(Form->aFrame->ListView1->topLevelItemCount(), 14);
    // The frame lists by order: the first row is the chainage (order 0).
    Form->aFrame->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    Form->btnOKClick(false);
    const TLineHeader* km = Job().DefAxes.ByCode(2);
    EXPECT_FALSE(km->PrintAxis);
    EXPECT_EQ(km->AxisOrder, 0);
    // Axes is filled from the bands still marked for printing, while DefAxes keeps the unticked
    // band together with its order.
    Job().FillPrintedAxes();
    EXPECT_EQ(Job().Axes.size(), 13u);
    // Every order renumbered from 0.
    std::vector<int> orders;
    for (size_t i = 0; i < Job().DefAxes.Count(); ++i)
        orders.push_back(Job().DefAxes.GetItem(static_cast<int64_t>(i))->AxisOrder);
    // Sorted, the orders must equal their own indexes, so a gap or a duplicate shows up: 0, 1, 1,
    // 3 would fail at index 2.
    std::sort(orders.begin(), orders.end());
    for (size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i], static_cast<int>(i));
}

TEST_F(SuperElPrefsForm, DefaultsWriteTwoScalesAndLoadOnlyTheBoxes)
{
    const auto saved = SettingsFolder;
    // The process id in the folder name keeps test runs going on at the same time apart, and the
    // user's own settings folder is not touched.
    const auto dir = std::filesystem::temp_directory_path() / ("vialtro_superel_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SettingsFolder = dir;
    // Without either file nothing changes.
    Form->LoadDefButClick();
    EXPECT_EQ(Form->ScaleX->text().toStdString(), "1000");
    // The older file is read when the new one is missing.
    {
        // The inner block ends the life of this TMyIniFile before the form reads the same file.
        TMyIniFile old(dir / "Pelvo_Lse.def");
        old.WriteString("Scales", "Scale X", "750");
        old.UpdateFile();
    }
    Form->LoadDefButClick();
    EXPECT_EQ(Form->ScaleX->text().toStdString(), "750");
    EXPECT_EQ(Job().PrintScaleX, 1000);  // the job changes at OK or Apply

    Form->ScaleX->setText("500");
    Form->edSuperElScale->setText("4");
    // Saving takes the texts from the boxes, not from the job, whose PrintScaleX is still 1000 at
    // this point.
    Form->SaveDefBut->click();
    ASSERT_TRUE(std::filesystem::exists(dir / "VialtroLse.def"));
    {
        TMyIniFile ini(dir / "VialtroLse.def");
        EXPECT_EQ(ini.ReadString("Scales", "Scale X", ""), "500");
        EXPECT_EQ(ini.ReadString("Scales", "Superelevation Scale", ""), "4");
        // Two keys and no more: the other settings of the form do not go into the defaults file.
        EXPECT_EQ(ini.ReadSection("Scales").size(), 2u);
    }
    // Both boxes get a value that is not in the file, so the 500 and 4 seen afterwards can only
    // come from loading. They also show that the new file is preferred, as the older one still
    // holds 750.
    Form->ScaleX->setText("1");
    Form->edSuperElScale->setText("1");
    Form->LoadDefButClick();
    EXPECT_EQ(Form->ScaleX->text().toStdString(), "500");
    EXPECT_EQ(Form->edSuperElScale->text().toStdString(), "4");
    SettingsFolder = saved;
    std::filesystem::remove_all(dir);
}

TEST_F(SuperElPrefsForm, GeneralGridItemShowsOnlyItsTickColourAndLayer)
{
    // The form is never shown in this test, so isVisible would be false for every widget. isHidden
    // tells whether a widget was itself hidden, which is what the form decides for each item.
    for (const auto& r : Form->GenOption) {
        const bool grid = r.data->code == 4;
        EXPECT_EQ(!r.FontName->isHidden(), !grid) << r.data->code;
        EXPECT_EQ(!r.FontButton->isHidden(), !grid) << r.data->code;
        // Neither the grid nor the scales show decimals.
        EXPECT_TRUE(r.Decs->isHidden()) << r.data->code;
        EXPECT_FALSE(r.Layer->isHidden());
    }
    QFont picked("DejaVu Sans");
    // PickFont replaces the choice of a font by the user: it hands back the picked font and
    // returns true for accepted.
    Form->PickFont = [&](QFont& f) {
        f = picked;
        return true;
    };
    // The first argument selects the GenOption items and the second the item's index. The Arial
    // still found in AxisOption[0] shows that the other group is left alone.
    Form->FontClick(true, 1);  // the scales item
    EXPECT_EQ(Form->GenOption[1].FontName->text(), picked.family());
    EXPECT_EQ(Form->AxisOption[0].FontName->text().toStdString(), "Arial");
}

TEST_F(SuperElPrefsForm, EachTabLooksAsCommitted)
{
    Form->show();
    for (int tab = 0; tab < 4; ++tab) {
        Form->PageControl->setCurrentIndex(tab);
        // The tab change is laid out and painted through the event loop, so the events are run
        // before the picture is taken.
        QApplication::processEvents();
        // Both pictures are brought to one format, because QImage counts images of different
        // formats as unequal.
        const QImage picture = Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString file =
            QString(VIALTRO_TEST_DATA) + "/golden/superel_prn_prefs_form_" + QString::number(tab) + ".png";
        // When the variable is set the new picture replaces the reference and is then read back,
        // so the comparison below is made against what was just written.
        if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
            picture.save(file, "PNG");
        const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
        // A missing or unreadable reference gives a null image. The check does not stop the test,
        // so the actual picture is still written out for a look.
        EXPECT_FALSE(expected.isNull()) << tab;
        if (expected != picture)
            picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/superel_prn_prefs_form_actual.png");
        EXPECT_TRUE(expected == picture) << tab;
    }
}
