// The shared dialogs: DXF file types and versions, the proposed name and
// starting folder, the colour dialog's by-layer button, the print dialog's
// extra tab, and the hint kept on its monitor.
#include "ui/dialogs/alpha_hint_window.h"
#include "ui/dialogs/shared_dialogs.h"

#include "core/file_filters.h"
#include "core/program_settings.h"
#include "core/translate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

using namespace vialtro;

TEST(SharedDialogs, TheDxfFiltersGiveThreeAndOne)
{
    BuildFileFilters();
    const QStringList f = QtNameFilters(FilterDxf);
    ASSERT_EQ(f.size(), 2);
    EXPECT_TRUE(f[0].contains("(Autocad 2007)"));
    EXPECT_TRUE(f[0].endsWith("(*.dxf)"));
    EXPECT_EQ(DxfVersionOfFilter(0), 3);
    EXPECT_EQ(DxfVersionOfFilter(1), 1);
    EXPECT_EQ(QtNameFilters("Texts|*.txt;*.asc|All|*.*"), (QStringList{"Texts (*.txt *.asc)", "All (*.*)"}));
}

// A label that shows its pattern showed it twice ("Image files (*.bmp)
// (*.bmp)", "Geotiff (*.tif) ( *.tif)"), one with it unspaced kept it too,
// and the two routes to the dialog's filters did not agree.
TEST(SharedDialogs, AFilterLabelShowsItsPatternOnce)
{
    BuildFileFilters();
    const struct {
        std::string Filter;
        QStringList Shown;
    } rows[] = {
        {FilterBitmap, {QString::fromStdString(TranslateText("Αρχεία εικόνας")) + " (*.bmp)",
                        QString::fromStdString(TranslateText("Όλα τα αρχεία")) + " (*.*)"}},
        {"Geotiff (*.tif) | *.tif", {"Geotiff (*.tif)"}},
        {"Google Earth KML (*.kml) | *.kml|All (*.*)|*.*", {"Google Earth KML (*.kml)", "All (*.*)"}},
        {"Points(*.acs)|*.acs;*.grd", {"Points (*.acs *.grd)"}},
        {"Drawings (Autocad 2000)|*.dxf", {"Drawings (Autocad 2000) (*.dxf)"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(QtNameFilters(row.Filter), row.Shown) << row.Filter;
        EXPECT_EQ(QString::fromStdString(QtFilterText(row.Filter)), row.Shown.join(";;")) << row.Filter;
    }
    for (const std::string* filter : {&FilterVideo, &FilterObj, &FilterKml, &FilterImages, &FilterGroundPointsCsv,
                                      &FilterSectionGroundPointsCsv})
        for (const QString& shown : QtNameFilters(*filter))
            EXPECT_EQ(shown.count('('), 1) << shown.toStdString();
}

TEST(SharedDialogs, ASavedProjectProposesItsNameAndStartsInItsFolder)
{
    BuildFileFilters();
    const std::string folder = ::testing::TempDir();
    const bool saved = RememberLastExportDir;
    RememberLastExportDir = false;
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    PrepareDxfSaveDialog(d, folder + "/Road.qzw");
    EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(QString::fromStdString(folder)).canonicalPath());
    EXPECT_TRUE(d.selectedFiles().value(0).endsWith("Road.dxf"));
    // Remembering the last folder leaves the start to the system.
    RememberLastExportDir = true;
    QFileDialog e;
    e.setDirectory("/");
    SetSaveDialogInitialDir(e, folder + "/Road.qzw");
    EXPECT_EQ(e.directory().path(), "/");
    RememberLastExportDir = saved;
}

TEST(SharedDialogs, TheByLayerButtonAnswersMinusOneWithCode999)
{
    TMyColorDialog d;
    EXPECT_EQ(d.FButton->objectName(), "Koympi");
    QTimer::singleShot(0, d.FButton, [&] { d.FButton->click(); });
    EXPECT_EQ(d.exec(), 999);
    EXPECT_EQ(d.Color, -1);
}

TEST(SharedDialogs, ThePrintDialogCarriesTheBlackAndWhiteChoice)
{
    QPrinter printer;
    TMyPrintDialog d(&printer);
    EXPECT_EQ(d.FBw->objectName(), "CkeckyBW");
    EXPECT_FALSE(d.FBw->isChecked());
    EXPECT_EQ(d.FPanel->objectName(), "Panelaki");
}

TEST(HintWindow, AHintAtTheLowerRightCornerIsMovedOntoTheMonitor)
{
    const QRect monitor(0, 0, 1920, 1080);
    EXPECT_EQ(PlaceHintRect(QPoint(1900, 1070), QSize(200, 40), monitor), QRect(1720, 1040, 200, 40));
    EXPECT_EQ(PlaceHintRect(QPoint(-50, -5), QSize(200, 40), monitor), QRect(0, 0, 200, 40));
    EXPECT_EQ(PlaceHintRect(QPoint(10, 10), QSize(3000, 40), monitor), QRect(0, 10, 1920, 40));
    TAlphaHintWindow hint;
    EXPECT_NEAR(hint.windowOpacity(), 120.0 / 255.0, 0.01);
    EXPECT_TRUE(hint.testAttribute(Qt::WA_ShowWithoutActivating));
    hint.ActivateHint(QRect(10, 10, 1, 1), "Σημείο");
    EXPECT_TRUE(hint.isVisible());
    EXPECT_LE(hint.width(), 600);
}

// The hint of a command stands by the pointer where the last point was
// given: the click of the next point there went to the hint, not to the
// view (New balancing line took no second crossing near its first click).
// The hint's window takes no input, and the widget at its place is the one
// below it.
TEST(HintWindow, AClickWhereTheHintStandsGoesToTheWindowBelow)
{
    QWidget below;
    below.setGeometry(100, 100, 400, 300);
    below.show();
    TAlphaHintWindow hint;
    hint.ActivateHint(QRect(150, 150, 1, 1), "Επιλέξτε το δεύτερο σημείο τομής");
    ASSERT_TRUE(hint.isVisible());
    ASSERT_NE(hint.windowHandle(), nullptr);
    EXPECT_TRUE(hint.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(hint.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_NE(QApplication::widgetAt(hint.geometry().center()), &hint);
}
