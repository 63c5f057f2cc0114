// The sheet, its context menu, the format dialog and the print preview shown
// on a real screen (an X server, for instance Xvfb) in Greek and English,
// each grabbed from the screen into the folder named by
// VIALTRO_KESGRID_LOOK, for the developer to look at. Without that variable
// (and offscreen) the test is skipped.
#include "ui/kesgrid/grid_preview.h"
#include "ui/kesgrid/prop_form.h"
#include "ui/kesgrid/work_grid.h"

#include "core/translate.h"
#include "document/translation_file.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <filesystem>

namespace vialtro::kesgrid {
namespace {

// The screen once every window shown is on it and has drawn what it was
// last given: the server serves the program's drawing before the grab it
// asks for after it.
void Grab(const std::string& folder, const std::string& name)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(folder + "/" + name + ".png"));
}

void FillSheet(TWorkGrid& grid)
{
    grid.SetColCount(8);
    grid.SetRowCount(60);
    grid.SetFixedRows(1);
    const char* titles[4] = {"Χ.Θ.", "Όρυγμα", "Επίχωμα", "Σύνολο"};
    for (int c = 0; c < 4; ++c) {
        grid.GetCellData(c, 0)->SetText(titles[c]);
        grid.GetCellData(c, 0)->SetTextBold(true);
        grid.GetCellData(c, 0)->SetBottomBorder(BorderDouble);
    }
    for (int r = 1; r < 60; ++r) {
        grid.GetCellData(0, r)->SetText(std::to_string(r * 20));
        grid.GetCellData(1, r)->SetText(std::to_string(r % 9) + ".5");
        grid.GetCellData(2, r)->SetText(std::to_string(r % 4));
        grid.GetCellData(3, r)->SetText("=B" + std::to_string(r + 1) + "+C" + std::to_string(r + 1));
        for (int c = 0; c < 4; ++c)
            grid.GetCellData(c, r)->SetRightBorder(BorderThin);
    }
    grid.MergeCells(4, 2, 6, 3);
    grid.GetCellData(4, 2)->SetText("Συγχώνευση");
    grid.GetCellData(4, 2)->SetTextHorAlign(HorCentre);
}

TEST(KesgridOnScreen, SheetMenuDialogAndPreviewInGreekAndEnglish)
{
    const char* folder = std::getenv("VIALTRO_KESGRID_LOOK");
    if (!folder || QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "set VIALTRO_KESGRID_LOOK and run on an X server to look";
    const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" /
                                                       "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    for (const char* language : {"EL", "EN"}) {
        SetTranslationLanguages("EL", language);
        const std::string tag = std::string(language) + "_" + size;
        TWorkGrid grid;
        grid.resize(700, 450);
        FillSheet(grid);
        grid.move(screen.center() - QPoint(350, 225));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.SelectCols(1, 2);
        grid.PreparePopupMenu();
        // Grabbed once the menu is on the screen, from the menu's own loop.
        QTimer shown;
        shown.setInterval(0);
        QObject::connect(&shown, &QTimer::timeout, [&] {
            QMenu* menu = grid.PopupMenu();
            if (!menu->isVisible() || !menu->windowHandle() || !menu->windowHandle()->isExposed())
                return;
            shown.stop();
            Grab(folder, "menu_" + tag);
            menu->close();
        });
        shown.start();
        grid.PopupMenu()->exec(grid.mapToGlobal(QPoint(160, 60)));
        shown.stop();
        grid.SetSelection(1, 2, 2, 4);
        grid.ShowPropertyForm = [&](TWorkGrid_PropFrm& form) {
            form.show();
            form.move(screen.center() - QPoint(form.width() / 2, form.height() / 2));
            for (int i = 0; i < 4; ++i) {
                form.Pages()->setCurrentIndex(i);
                Grab(folder, "format" + std::to_string(i) + "_" + tag);
            }
            form.reject();
            return false;
        };
        grid.CellProperties();
        TfrmKesgridPreview preview;
        preview.Printer().setOutputFormat(QPrinter::PdfFormat);
        preview.Printer().setPageSize(QPageSize(QPageSize::A4));
        preview.SetGrid(&grid);
        preview.resize(std::min(700, screen.width() - 40), std::min(900, screen.height() - 60));
        preview.move(screen.center() - QPoint(preview.width() / 2, preview.height() / 2));
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        Grab(folder, "preview_" + tag);
        preview.close();
    }
    SetTranslationLanguages("EL", "EL");
    FreeTranslations();
}

}  // namespace
}  // namespace vialtro::kesgrid
