// Every dialog of the program opened on a screen of 1366 by 768 pixels: the
// dialog and its buttons lie inside the screen's available area. The test
// program runs on the offscreen platform's own screen; the test starts
// itself again on a screen of that size.
#include "app/about_form.h"
#include "app/tests/interface_walk.h"
#include "app/ergo_admin_form.h"
#include "app/multi_select_form.h"
#include "app/screencasts_form.h"
#include "app/terrain_manager_form.h"
#include "graphics/ui/inp_multiline_text_form.h"
#include "graphics/ui/resource_builder_form.h"
#include "graphics/ui/user_info_form.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_stats_form.h"
#include "plan/ui/prefs_form.h"
#include "plan/ui/print_prefs_form.h"
#include "plan/ui/print_road_prefs_form.h"
#include "plan/ui/ring_form.h"
#include "plan/ui/road_form.h"
#include "plan/ui/select_road_form.h"
#include "plan/ui/small_plan_dialogs.h"
#include "profile/ui/align_flags_form.h"
#include "profile/ui/lse_options_form.h"
#include "profile/ui/select_line_form.h"
#include "profile/ui/select_road_form.h"
#include "road/sight/ui/safety_form.h"
#include "terrain/ui/select_slopes_form.h"
#include "terrain/ui/terrain_analyzer_form.h"
#include "terrain/ui/terrain_clip_form.h"
#include "terrain/ui/terrain_simplify_form.h"
#include "terrain/ui/terrain_simplify_form2.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/font_manager_form.h"
#include "ui/inspector/hatch_form.h"
#include "ui/inspector/kloth_form.h"
#include "ui/message_form.h"
#include "ui/propgrid/inspector_list_form.h"
#include "ui/screen_fit.h"
#include "ui/shell/general_options_form.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/symbol_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Builds a table of named dialog factories and runs them one after another on a small screen. The
// test first looks at the size of its primary screen; on another size it only launches a second
// process and judges that by its exit code and output. On the right size it fixes style and font,
// then makes, shows and measures each dialog in turn. Dialog frames and button rectangles are
// compared in global coordinates with the same available area.
constexpr int ScreenWidth = 1366, ScreenHeight = 768;

// One row of the table: Name labels failures, and Make builds the dialog only when called, so the
// style and font set by the test are in force by then.
struct TDialogCase {
    const char* Name;
    std::function<std::unique_ptr<QDialog>()> Make;
};

// T must derive from QDialog and be constructible from a single null argument, here the
// constructor's first parameter. Dialogs that need more arguments or a further call get a
// hand-written row in the table instead.
template <class T>
TDialogCase Case(const char* Name)
{
    return {Name, [] { return std::make_unique<T>(nullptr); }};
}

std::vector<TDialogCase> Dialogs()
{
    return {
        Case<TAboutForm>("TAboutForm"),
        Case<TErgoAdminForm>("TErgoAdminForm"),
        Case<TMultiSelectForm>("TMultiSelectForm"),
        Case<TScreencastsForm>("TScreencastsForm"),
        Case<TTerrainManagerForm2>("TTerrainManagerForm2"),
        Case<TInpMultilineTextForm>("TInpMultilineTextForm"),
        Case<TResourceBuilderForm>("TResourceBuilderForm"),
        Case<TUserInfoForm>("TUserInfoForm"),
        Case<TfrmKoryfesList>("TfrmKoryfesList"),
        Case<TOrizStatsForm>("TOrizStatsForm"),
        Case<TPrefsForm>("TPrefsForm"),
        Case<TPrintPrefsForm>("TPrintPrefsForm"),
        Case<TPrintRoadPrefsForm>("TPrintRoadPrefsForm"),
        Case<TInpRoundRoadForm>("TInpRoundRoadForm"),
        Case<TRoadDeflectionForm>("TRoadDeflectionForm"),
        Case<TRoadRotateTangentForm>("TRoadRotateTangentForm"),
        Case<TRoundAboutProfileForm>("TRoundAboutProfileForm"),
        Case<TRoadForm>("TRoadForm"),
        Case<TSelectRoadForm>("TSelectRoadForm"),
        Case<TNewParLineDlg>("TNewParLineDlg"),
        Case<TTranslateProjectForm>("TTranslateProjectForm"),
        Case<TSelectLayerForm>("TSelectLayerForm"),
        Case<TCalcRoadAreaForm>("TCalcRoadAreaForm"),
        Case<TL_AlignFlagsForm>("TL_AlignFlagsForm"),
        Case<TLseOptionsForm>("TLseOptionsForm"),
        Case<TfrmSelectRoad>("TfrmSelectRoad"),
        {"TL_SelectLineInOutForm", [] { return std::make_unique<TL_SelectLineInOutForm>(nullptr, nullptr, true, true); }},
        Case<TSelectSlopesForm>("TSelectSlopesForm"),
        Case<TAnalyzerForm>("TAnalyzerForm"),
        Case<TTerrainClipForm>("TTerrainClipForm"),
        Case<TTerrainSimplifyForm>("TTerrainSimplifyForm"),
        Case<TTerrainSimplifyForm2>("TTerrainSimplifyForm2"),
        Case<TImportASCIIForm>("TImportASCIIForm"),
        Case<TFontManagerForm>("TFontManagerForm"),
        Case<THatchForm>("THatchForm"),
        Case<TKlothForm>("TKlothForm"),
        Case<TMessageForm>("TMessageForm"),
        Case<TInspectorListForm>("TInspectorListForm"),
        Case<sight::TSafetyForm>("TSafetyForm"),
        {"TGeneralOptionsForm",
         [] {
             // Kept under its own type so that Initialize can be called before the test shows the
             // form; the returned pointer then converts to one of QDialog.
             auto form = std::make_unique<TGeneralOptionsForm>(nullptr);
             form->Initialize();
             return form;
         }},
        {"TInpNumberForm", [] { return std::make_unique<TInpNumberForm>(nullptr, "Αριθμός"); }},
        Case<TInpXYForm>("TInpXYForm"),
        Case<TInpXYCForm>("TInpXYCForm"),
        Case<TInpScaleForm>("TInpScaleForm"),
        Case<TInpAngleForm>("TInpAngleForm"),
        Case<TErrMsgForm>("TErrMsgForm"),
        {"TSymbolForm", [] { return std::make_unique<TSymbolForm>(nullptr, nullptr); }},
    };
}

// The buttons of the dialog that lie outside the area (those inside a
// scrolled page are reached by scrolling).
std::vector<std::string> ButtonsOutside(const QDialog& Dialog, const QRect& Area)
{
    std::vector<std::string> outside;
    for (const QAbstractButton* b : Dialog.findChildren<QAbstractButton*>()) {
        // isVisibleTo asks whether the button would show with the dialog, so buttons on a hidden
        // page are left out. findChildren searches recursively and can also reach buttons of
        // separate child windows, which the window comparison drops.
        if (!b->isVisibleTo(&Dialog) || b->window() != &Dialog)
            continue;
        bool scrolled = false;
        // Climbs from the button's parent up to the dialog. One scroll area at any depth between
        // them is enough to exempt the button.
        for (const QWidget* w = b->parentWidget(); w && w != &Dialog; w = w->parentWidget())
            scrolled = scrolled || qobject_cast<const QScrollArea*>(w);
        if (scrolled)
            continue;
        // The area is in screen coordinates, so the button's corner is mapped to them too. The
        // whole rectangle must fit: in an area 1366 wide starting at 0, a button at x 1300 with
        // width 80 reaches pixel 1379, past the last one at 1365, and is reported.
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (!Area.contains(r))
            outside.push_back((b->objectName().isEmpty() ? b->text() : b->objectName()).toStdString());
    }
    return outside;
}

TEST(Dialogs, EveryDialogAndItsButtonsFitAScreenOf1366By768)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // A process whose screen already has this size skips the branch, which is what ends the
    // relaunching.
    if (screen->geometry().size() != QSize(ScreenWidth, ScreenHeight)) {
        // The offscreen platform's screen is set from a file at start: the
        // test runs again in a program started on such a screen.
        QTemporaryDir folder;
        // The folder is removed when this object is destroyed, so it has to outlive the child that
        // reads its screen file from it.
        ASSERT_TRUE(folder.isValid());
        const QString config = vialtro::testing::WriteScreenConfig(folder.path(), ScreenWidth, ScreenHeight);
        ASSERT_FALSE(config.isEmpty());
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The filter must spell this test's suite and name exactly; after a rename it would select
        // nothing.
        run.start(QCoreApplication::applicationFilePath(),
                  {"-platform", "offscreen:configfile=" + config,
                   "--gtest_filter=Dialogs.EveryDialogAndItsButtonsFitAScreenOf1366By768"});
        // The limit is in milliseconds, four minutes for the child's run through the whole table.
        ASSERT_TRUE(run.waitForFinished(240000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        // The exit code alone is not enough, since a filter that matches no test can also end with
        // 0; the output would then say 0 tests passed.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    // A fixed style and font keep the measured sizes from following the desktop settings of the
    // machine.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
    InstallScreenFit();
    const QRect area = screen->availableGeometry();
    for (const TDialogCase& c : Dialogs()) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> dialog = c.Make();
        dialog->show();
        // A dialog that is never exposed ends the test here, while the size checks below let the
        // loop go on to the next dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Handles events still queued after the exposure, so that pending moves and layouts are
        // done before anything is measured.
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(dialog->frameGeometry()))
            << "frame " << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " at "
            << dialog->frameGeometry().x() << "," << dialog->frameGeometry().y();
        const std::vector<std::string> outside = ButtonsOutside(*dialog, area);
        // The streamed text is evaluated only when the check fails, so front is never called on an
        // empty list.
        EXPECT_TRUE(outside.empty()) << outside.size() << " buttons outside, the first " << outside.front();
        dialog->hide();
    }
}

}  // namespace
