// The profile print preferences: scales the layout cannot use are refused,
// the band order and ticks reach the print job, a defaults file without
// its options section is reported, and how the dialog looks.
#include "profile/ui/lse_print_prefs_form.h"
#include "core/tests/test_folders.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/ui/sort_axes_frame.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace vialtro;

namespace {

// Builds a profile with one ground line and one grade line, opens the preferences on it and
// collects the messages. The tests fill the boxes, call the form's methods directly and then look
// at the print job behind Job().
struct PrintPrefsForm : ::testing::Test {
    PrintPrefsForm()
    {
        // Has to come before the profile is made: Job() expects Lse->Printing to be the print job
        // registered here.
        RegisterProfilePrintJob();
        Lse = std::make_unique<TLse>();
        // Both lines exist before the form is built, so that it finds them when it makes its rows
        // for the lines.
        Lse->NewMLine()->Props.Name = "Έδαφος";
        Lse->NewPLine()->CurveProps.Name = "Ερυθρά";
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return 0;
        });
        Form = std::make_unique<TL_PrintPrefsForm>(Lse.get(), nullptr);
    }
    ~PrintPrefsForm() override
    {
        // The form goes first, while the profile it points to and the message handler are still
        // there.
        Form.reset();
        SetMessageBoxHandler(Previous);
        // The registration is global, so it is cleared to keep profiles of later tests from
        // getting this print job.
        TLse::NewPrintJob = nullptr;
    }
    // A cast to a reference: if Printing is of another type it throws, and the test fails here
    // instead of going on with a null pointer.
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(Lse->Printing); }
    std::unique_ptr<TLse> Lse;
    // Declared after Lse because it keeps working on that profile; members are destroyed in
    // reverse order.
    std::unique_ptr<TL_PrintPrefsForm> Form;
    std::vector<std::string> Messages;
    TMessageBoxHandler Previous;
};

}  // namespace

// The layout divides by the scales: an empty or zero box must not reach it.
TEST_F(PrintPrefsForm, EmptyOrZeroScaleIsRefusedAndTheOldScaleKept)
{
    for (const char* text : {"", "0"}) {
        Messages.clear();
        Form->ScaleX->setText(text);
        Form->ScaleY->setText("250");
        // A refused scale does not stop the rest: the call returns false, yet the 250 typed for Y
        // still reaches the job.
        EXPECT_FALSE(Form->GetDataFromForm()) << text;
        EXPECT_EQ(Job().PrintScaleX, 1000) << text;
        EXPECT_EQ(Job().PrintScaleY, 250);
        // The box gets the kept scale back, so the refused text does not stay on show next to a
        // job that prints at 1000.
        EXPECT_EQ(Form->ScaleX->text().toStdString(), "1000");
        EXPECT_EQ(Messages.size(), 1u);
    }
    Form->ScaleX->setText("2000");
    EXPECT_TRUE(Form->GetDataFromForm());
    EXPECT_EQ(Job().PrintScaleX, 2000);
}

TEST_F(PrintPrefsForm, BandUntickedAndMovedToTheTopIsNotPrintedAndOrderedFirst)
{
    QTreeWidget* list = Form->aFrame->ListView1;
    // Rows 0 to 2 are used below without a check of their own, so a shorter list has to end the
    // test here.
    ASSERT_GT(list->topLevelItemCount(), 3);
    // Read before the move, because afterwards row 2 holds another band.
    const std::string moved = list->topLevelItem(2)->text(0).toStdString();
    list->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    const QRect first = list->visualItemRect(list->topLevelItem(0));
    // One pixel under the top edge of row 0 means a drop before that row, which makes the band the
    // first one.
    ASSERT_TRUE(Form->aFrame->DropAt(2, QPoint(first.center().x(), first.top() + 1)));
    Form->btnOKClick(true);
    // Counts the headers with order 0: exactly one must have it, so two bands sharing the first
    // place would fail as well as none.
    int zeros = 0;
    for (TLineHeader* h : Job().Axes)
        if (h->AxisOrder == 0) {
            ++zeros;
            EXPECT_FALSE(h->PrintAxis);
            EXPECT_EQ(h->AxisName, moved);
        }
    EXPECT_EQ(zeros, 1);
}

TEST_F(PrintPrefsForm, NamesAndSizesWrittenBackAndABadSizeKeepsTheSize)
{
    ASSERT_FALSE(Form->AxisOption.empty());
    auto& row = Form->AxisOption[0];
    const double size = row.data->AxisFontSize;
    row.Edit->setText("Νέος τίτλος");
    // Not a number, so the size stays, while the name typed in the same row is still written.
    row.FontSize->setText("abc");
    Form->GetDataFromForm();
    EXPECT_EQ(row.data->AxisName, "Νέος τίτλος");
    EXPECT_EQ(row.data->AxisFontSize, size);
    row.FontSize->setText("0.3");
    Form->GetDataFromForm();
    EXPECT_DOUBLE_EQ(row.data->AxisFontSize, 0.3);
}

// A line type or width the selectors cannot show must come back unchanged,
// not as the selector's empty answer.
TEST_F(PrintPrefsForm, StylesTheSelectorsCannotShowAreKept)
{
    for (auto& r : Form->LineOption) {
        r.data->LType = 987654;
        r.data->LWidth = 987654;
    }
    // The odd values go into the selectors and straight back with no choice made by the user, so
    // what returns must be what the lines already had.
    Form->SetDataToForm();
    Form->GetDataFromForm();
    for (auto& r : Form->LineOption) {
        EXPECT_EQ(r.data->LType, 987654) << r.data->Name;
        EXPECT_EQ(r.data->LWidth, 987654) << r.data->Name;
    }
}

TEST_F(PrintPrefsForm, DefaultsFileWithoutOptionsIsReportedAndChangesNothing)
{
    // SettingsFolder is global and is put back at the end. The checks in between are EXPECTs,
    // which do not leave the test, so a failed one still reaches the clean-up.
    const auto saved = SettingsFolder;
    // The process number in the name keeps test processes running at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("vialtro_prefs_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SettingsFolder = dir;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // form looks for it.
    std::ofstream(dir / "PelvoPrn.ini") << "[Other]\nx=1\n";
    Form->LoadDefButClick();
    EXPECT_EQ(Messages, (std::vector<std::string>{"Δεν έχετε ορίσει προεπιλογές"}));
    // Saved, changed and loaded back.
    Form->ScaleX->setText("500");
    Form->SaveDefBut->click();
    EXPECT_TRUE(std::filesystem::exists(dir / "VialtroPrn.ini"));
    // Moves the job away from 500, so the 500 found after loading must have come from the saved
    // defaults.
    Job().PrintScaleX = 3000;
    Form->LoadDefButClick();
    EXPECT_EQ(Job().PrintScaleX, 500);
    EXPECT_EQ(Form->ScaleX->text().toStdString(), "500");
    SettingsFolder = saved;
    std::filesystem::remove_all(dir);
}

TEST_F(PrintPrefsForm, LooksAsCommitted)
{
    Form->TabBruckner->setCurrentIndex(3);
    Form->show();
    // Lets the pending layout and paint events run, so the picture is taken of the finished
    // window.
    QApplication::processEvents();
    const QImage picture = Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/lse_print_prefs_form.png";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    // Both pictures are brought to the same pixel format, since images of different formats do not
    // compare as equal.
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/lse_print_prefs_form_actual.png");
    EXPECT_TRUE(expected == picture);
}

// The lines tab: a printer over the column of the print switches and a lamp
// over that of the switches of the view.
TEST_F(PrintPrefsForm, TheLinesTabShowsItsSwitchColumnsUnderTheirPictures)
{
    Form->TabBruckner->setCurrentIndex(0);
    Form->show();
    QApplication::processEvents();
    for (const char* name : {"lbPrintTitle", "lbViewTitle"}) {
        const auto* title = Form->findChild<QLabel*>(name);
        // Ends the test when the label is missing, because the next lines use the pointer.
        ASSERT_NE(title, nullptr) << name;
        EXPECT_FALSE(title->pixmap().isNull()) << name;
        EXPECT_FALSE(title->toolTip().isEmpty()) << name;
    }
    EXPECT_EQ(Form->findChild<QLabel*>("lbPrintTitle")->toolTip().toStdString(), "Εκτύπωση");
    EXPECT_EQ(Form->findChild<QLabel*>("lbViewTitle")->toolTip().toStdString(), "Εμφάνιση");
    const QImage picture = Form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/lse_print_prefs_lines.png";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/lse_print_prefs_lines_actual.png");
    EXPECT_TRUE(expected == picture);
}
