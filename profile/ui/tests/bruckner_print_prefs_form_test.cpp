// The mass-haul print settings: vertical scales chosen on opening, the
// automatic choice applying pending edits first, the band order reaching
// the job, band names passed to the ordering list, the general rows' fonts
// and the grid row, the two scale defaults, and how each tab looks.
#include "profile/ui/bruckner_print_prefs_form.h"
#include "core/tests/test_folders.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/tests/mass_haul_test_support.h"
#include "profile/model/lse.h"
#include "profile/print/bruckner_print.h"
#include "profile/ui/sort_axes_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace vialtro;

namespace {

// Opens the form on a profile generated from the fixture sections. The form works on that profile,
// and the message handler and the two factories are global, so the destructor destroys the form
// before the profile and then resets the globals for the next test.
struct BrucknerPrefsForm : ::testing::Test {
    BrucknerPrefsForm()
    {
        RegisterProfilePrintJob();
        RegisterBrucknerPrintJob();
        Lse = std::make_unique<TLse>();
        EXPECT_TRUE(Lse->GenerateBrucknerFromSections(&Sections));
        Lse->LseMode = 3;
        // The same paper in two units, 287000 against 0.287 and 200000 against 0.2, a factor of
        // 1000000; change them together. It is set before InitForm, which already chooses scales.
        Job().PrnRec.W = 287000;
        Job().PrnRec.H = 200000;
        Job().PaperInPm.W = 0.287;
        Job().PaperInPm.H = 0.2;
        // Records each message instead of opening a box that would wait for a click.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
        Form = std::make_unique<TL_BrucknerPrintPrefsFrm>(nullptr);
        Form->InitForm(Lse.get());
    }
    ~BrucknerPrefsForm() override
    {
        Form.reset();
        Lse.reset();
        SetMessageBoxHandler(Previous);
        TLse::NewPrintJob = nullptr;
        TLse::NewBrucknerPrint = nullptr;
    }
    TBrucknerPrint& Job() const { return dynamic_cast<TBrucknerPrint&>(*Lse->BrucknerPrint); }
    // Declared before Lse, and so destroyed after it, because the profile was generated from its
    // address.
    test::TSectionsStandIn Sections = test::FixtureSections();
    std::unique_ptr<TLse> Lse;
    std::unique_ptr<TL_BrucknerPrintPrefsFrm> Form;
    std::vector<std::string> Messages;
    TMessageBoxHandler Previous;
};

}  // namespace

TEST_F(BrucknerPrefsForm, OpeningChoosesTheVerticalScalesStillNotChosenBeforeFilling)
{
    EXPECT_GT(Job().PrnScaleYBruckner, 0);
    EXPECT_GT(Job().PrnScaleYSurf, 0);
    EXPECT_EQ(Form->ScaleYBruckner->text().toInt(), Job().PrnScaleYBruckner);
    EXPECT_EQ(Form->ScaleYSurf->text().toInt(), Job().PrnScaleYSurf);
    EXPECT_EQ(Form->AxisOption.size(), Job().DefAxes.Count());
    EXPECT_EQ(Form->LineOption.size(), 7u);
    // Rows are addressed by index, so their order is part of what is checked.
    EXPECT_EQ(Form->LineOption[1].data, &Job().PropsDistr);
}

TEST_F(BrucknerPrefsForm, AutomaticScalesApplyThePendingEditsFirst)
{
    const int32_t chosen = Job().PrnScaleYBruckner;
    // 7 is typed but not applied; the automatic choice must replace it, while the text height and
    // the tick set below must reach the band before the scale is chosen.
    Form->ScaleYBruckner->setText("7");
    Form->AxisOption[0].FontSize->setText("0.450");
    Form->AxisHorizontal[0]->setChecked(true);
    Form->cmdAutoScale->click();
    EXPECT_DOUBLE_EQ(Form->AxisOption[0].data->AxisFontSize, 0.45);
    EXPECT_TRUE(Form->AxisOption[0].data->Horizontal);
    // A taller band block leaves less height: the scale is chosen anew.
    EXPECT_GE(Job().PrnScaleYBruckner, chosen);
    EXPECT_NE(Job().PrnScaleYBruckner, 7);
    EXPECT_EQ(Form->ScaleYBruckner->text().toInt(), Job().PrnScaleYBruckner);
}

TEST_F(BrucknerPrefsForm, AnUncheckedBandLeavesThePrintedBandsAndOrdersAreRenumbered)
{
    QTreeWidget* list = Form->aFrame->ListView1;
    ASSERT_EQ(list->topLevelItemCount(), 10);
    const std::string name = list->topLevelItem(2)->text(0).toStdString();
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    Form->btnOKClick(false);
    Job().FillPrintedAxes();
    EXPECT_EQ(Job().Axes.size(), 9u);
    EXPECT_TRUE(std::none_of(Job().Axes.begin(), Job().Axes.end(),
                             [&](const TLineHeader* b) { return b->AxisName == name; }));
    // Sorted first, since DefAxes need not be stored in print order. The orders must then run 0,
    // 1, 2 and on without gap or duplicate, the unticked band included.
    std::vector<int32_t> orders;
    for (size_t i = 0; i < Job().DefAxes.Count(); ++i)
        orders.push_back(Job().DefAxes.GetItem(static_cast<int64_t>(i))->AxisOrder);
    std::sort(orders.begin(), orders.end());
    for (size_t i = 0; i < orders.size(); ++i)
        EXPECT_EQ(orders[i], static_cast<int32_t>(i));
    EXPECT_GT(Job().Count(), 0);  // the pages laid out again
}

TEST_F(BrucknerPrefsForm, ABandNameEditedOnItsTabShowsInTheOrderingList)
{
    // The name is passed on when its tab is left, so the test has to enter tab 1 before it moves
    // to tab 3.
    Form->TabBruckner->setCurrentIndex(1);
    Form->AxisOption[0].Edit->setText("Νέο όνομα");
    Form->TabBruckner->setCurrentIndex(3);
    bool found = false;
    for (int i = 0; i < Form->aFrame->ListView1->topLevelItemCount(); ++i)
        found = found || Form->aFrame->ListView1->topLevelItem(i)->text(0) == QString("Νέο όνομα");
    EXPECT_TRUE(found);
    EXPECT_NE(Form->AxisOption[0].data->AxisName, "Νέο όνομα");  // the job changes on apply
}

TEST_F(BrucknerPrefsForm, GeneralFontsGoToTheirRowAndTheGridRowHasNoText)
{
    for (const auto& r : Form->GenOption) {
        const bool grid = r.data->code == 4;
        // isHidden is asked because the form is not shown in this test: isVisible would be false
        // for every widget.
        EXPECT_EQ(r.FontName->isHidden(), grid) << r.data->code;
        EXPECT_EQ(r.FontButton->isHidden(), grid) << r.data->code;
        EXPECT_EQ(r.FontSize->isHidden(), grid) << r.data->code;
        EXPECT_EQ(r.Decs->isHidden(), grid) << r.data->code;
    }
    QFont picked("DejaVu Sans");
    // Answers at once, where the font dialog would block the test.
    Form->PickFont = [&](QFont& f) {
        f = picked;
        return true;
    };
    Form->FontClick(true, 2);
    EXPECT_EQ(Form->GenOption[2].FontName->text(), picked.family());
    // Row 2 exists in both lists; the band row still showing Arial proves that the flag, not just
    // the index, chose the target.
    EXPECT_EQ(Form->AxisOption[2].FontName->text().toStdString(), "Arial");
    Form->btnOKClick(false);
    EXPECT_EQ(Form->GenOption[2].data->AxisFont, picked.family().toStdString());
}

TEST_F(BrucknerPrefsForm, DefaultsKeepOnlyTheHorizontalAndTheMassHaulScale)
{
    // SettingsFolder is global, so it is put back at the end; the process id in the folder's name
    // keeps parallel runs apart.
    const auto saved = SettingsFolder;
    const auto dir = std::filesystem::temp_directory_path() / ("vialtro_bruckner_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SettingsFolder = dir;
    {
        // Only the older file name exists so far, so loading has to fall back to it.
        TMyIniFile old(dir / "Pelvo_Lse.def");
        old.WriteString("Scales", "Scale X", "750");
        old.UpdateFile();
    }
    Form->LoadDefButClick();
    EXPECT_EQ(Form->ScaleX->text().toStdString(), "750");
    Form->ScaleX->setText("500");
    Form->ScaleYBruckner->setText("2000");
    Form->ScaleYSurf->setText("30");
    Form->SaveDefButClick();
    {
        TMyIniFile ini(dir / "VialtroLse.def");
        EXPECT_EQ(ini.ReadString("Scales", "Scale X", ""), "500");
        EXPECT_EQ(ini.ReadString("Scales", "Scale Y", ""), "2000");
        // Two keys and no more: the 30 typed for ScaleYSurf is not saved.
        EXPECT_EQ(ini.ReadSection("Scales").size(), 2u);
    }
    // Overwritten so that the loaded values cannot be leftovers. Both files exist by now, and 500
    // rather than 750 shows that VialtroLse.def is preferred.
    Form->ScaleX->setText("1");
    Form->ScaleYBruckner->setText("1");
    Form->LoadDefButClick();
    EXPECT_EQ(Form->ScaleX->text().toStdString(), "500");
    EXPECT_EQ(Form->ScaleYBruckner->text().toStdString(), "2000");
    EXPECT_EQ(Form->ScaleYSurf->text().toStdString(), "30");
    SettingsFolder = saved;
    std::filesystem::remove_all(dir);
}

TEST_F(BrucknerPrefsForm, EachTabLooksAsCommitted)
{
    Form->show();
    for (int tab = 0; tab < 4; ++tab) {
        Form->TabBruckner->setCurrentIndex(tab);
        // Lets the tab change be laid out and painted before the picture is taken.
        QApplication::processEvents();
        // Both pictures are brought to one pixel format, as the comparison is exact.
        const QImage picture = Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString file =
            QString(VIALTRO_TEST_DATA) + "/golden/bruckner_print_prefs_form_" + QString::number(tab) + ".png";
        // With the variable set the reference is rewritten first and then read back, so that run
        // compares the picture with itself.
        if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
            picture.save(file, "PNG");
        const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
        // A missing or unreadable reference loads as a null image and fails here.
        EXPECT_FALSE(expected.isNull()) << tab;
        if (expected != picture)
            picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/bruckner_print_prefs_form_actual.png");
        EXPECT_TRUE(expected == picture) << tab;
    }
}
