// The profile window of the sample reaches its mandatory points table, its
// band data window and the preview of its print pages through its menu,
// each filled from the sample's profile.
#include "sample_window_fixture.h"

#include "core/language.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "profile/model/poly_line.h"

#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/ui/carpet_data_form.h"
#include "profile/ui/edit_line_form.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_workspace.h"
#include "profile/ui/lse_print_form.h"
#include "profile/ui/lse_print_prefs_form.h"
#include "ui/tests/widget_golden.h"
#include "profile/ui/mandatory_points_form.h"
#include "profile/print/lektyp.h"
#include "profile/print/superelevation_print.h"
#include "profile/ui/superel_prn_prefs_form.h"
#include "profile/ui/bruckner_print_prefs_form.h"
#include "profile/ui/movement_sheet.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/tests/mass_haul_test_support.h"
#include "profile/print/bruckner_print.h"
#include "ui/kesgrid/grid_preview.h"
#include "ui/kesgrid/work_grid.h"
#include "ui/controls/drawing_tables.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <QAction>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace vialtro;

namespace {

struct ProfileDialogs : vialtro::testing::SampleWindow {
    ProfileDialogs() { RegisterLseWorkspace(); }
    // The profile window of the project, shown from the main window; none
    // where it has no profile.
    TLseForm* ShowProfile()
    {
        Form->Action("tlbLse")->trigger();
        auto* lse = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        return lse && lse->Lse ? lse : nullptr;
    }
};

TEST_F(ProfileDialogs, TheMenuOpensTheMandatoryPointsAndTheBandData)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterMandatoryPointsCommand();
    RegisterCarpetDataCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    lse->UpdateControls();
    int points = -1, rows = -1;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* m = dynamic_cast<TfrmMandatoryPoints*>(&d))
            points = m->Lse == lse->Lse ? m->grd->rowCount() : -2;
        if (auto* c = dynamic_cast<TfrmCarpetData*>(&d))
            rows = c->Lse == lse->Lse ? static_cast<int>(c->X.size()) : -2;
        return static_cast<int>(QDialog::Rejected);
    };
    const int64_t before = lse->Lse->MandatoryPoints.Count();
    QAction* edit = lse->findChild<QAction*>("mi_EditMPoints");
    QAction* show = lse->findChild<QAction*>("mi_ShowLseData");
    ASSERT_TRUE(edit && show);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(show->isEnabled());
    edit->trigger();
    show->trigger();
    EXPECT_EQ(points, std::max<int>(1, static_cast<int>(before)));
    EXPECT_GT(rows, 0);
    EXPECT_EQ(lse->Lse->MandatoryPoints.Count(), before) << "cancelled";
    lse->ExecDialog = nullptr;
    LseCommands().erase("mi_EditMPoints");
    LseCommands().erase("mi_ShowLseData");
}

// The line editor opens from the menu on the sample's profile, shows the
// current ground line and makes the view follow the row worked on.
TEST_F(ProfileDialogs, TheMenuOpensTheLineEditorAndTheViewFollowsItsRows)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterEditLineCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse->Fys(), nullptr);
    lse->UpdateControls();
    lse->LseGrx()->ClearSelected();
    lse->Lse->Fys()->SelectItem();
    int rows = -1, item = -2, count = -2, selected = -1;
    bool shown = false;
    lse->ExecDialog = [&](QDialog& d) {
        auto* e = dynamic_cast<TL_EditLineForm*>(&d);
        if (!e)
            return static_cast<int>(QDialog::Rejected);
        e->FillLineCombo();
        e->FillGrid();
        shown = e->dg->curM == lse->Lse->Fys();
        rows = e->dg->RowCount() - 1;
        e->dg->setCurrentCell(2, 1);
        item = lse->LseGrx()->CurrentData.Item;
        count = lse->LseGrx()->CurrentData.Count;
        selected = lse->LseGrx()->SelectedCount();
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* edit = lse->findChild<QAction*>("mi_EditCurves");
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isEnabled());
    edit->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, static_cast<int>(lse->Lse->Fys()->Points.Count()));
    EXPECT_EQ(item, 2);
    EXPECT_EQ(count, rows);
    EXPECT_EQ(selected, 1);
    lse->ExecDialog = nullptr;
    LseCommands().erase("mi_EditCurves");
}

// The fixture in Greek on the Greek sample, in English on the English one.
struct ProfileDialogsBoth : ProfileDialogs, ::testing::WithParamInterface<std::string> {
    std::string SavedLanguage = CurrentLanguage;
    ProfileDialogsBoth()
    {
        if (GetParam() == "EN") {
            const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" /
                                                               "Resources" / "Common" / "i18n.alf");
            SetTranslations(table.Entries, table.Present);
            SetTranslationLanguages("EL", "EN");
        }
    }
    ~ProfileDialogsBoth() override
    {
        if (GetParam() == "EN") {
            SetTranslationLanguages("EL", SavedLanguage);
            FreeTranslations();
        }
    }
    std::string Sample() const { return GetParam() == "EN" ? "Sample_EN.qzw" : "Sample.qzw"; }
};

// Profile > Edit lines on the sample's grade line, a radius typed at K1
// (its second PI) far too long for its tangents: 1e7 left stations without
// a grade elevation and said nothing; 1e10 leaves the tangents by less than
// its circle resolves, and was kept, silently, as no curve, the grade
// broken at K1 (-2.608 then 0.069 %). Now the radius is reduced to the
// largest that fits, by hand the room beside K2's curve over the tangent of
// K1's half angle, the cell shows it, the user is told of K1 (as the
// status bar names it) and of both radii, every station has its grade
// elevation and the slope runs on through the curve.
TEST_P(ProfileDialogsBoth, ARadiusTypedTooLongForItsTangentsIsReducedWithAMessageNamingThePI)
{
    for (const char* typed : {"10000000", "10000000000"}) {
        SCOPED_TRACE(typed);
        std::filesystem::remove(Root / Sample());
        ASSERT_NO_FATAL_FAILURE(OpenSample(Sample()));
        RegisterEditLineCommand();
        TLseForm* lse = ShowProfile();
        ASSERT_NE(lse, nullptr);
        TPolyLine* grade = lse->Lse->Tex();
        ASSERT_NE(grade, nullptr);
        ASSERT_GE(grade->PIList.Count(), 4);
        const TLsePolyPI &k0 = *grade->PIList[0], &k1 = *grade->PIList[1], &k2 = *grade->PIList[2],
                         &k3 = *grade->PIList[3];
        const double before = k1.Radius();
        const auto angle = [](const TLsePolyPI& a, const TLsePolyPI& b) { return std::atan2(b.y - a.y, b.x - a.x); };
        const double t2 = k2.Radius() * std::tan(std::abs(angle(k2, k3) - angle(k1, k2)) / 2);
        const double room = std::min(std::hypot(k1.x - k0.x, k1.y - k0.y), std::hypot(k2.x - k1.x, k2.y - k1.y) - t2);
        const double hand = room / std::tan(std::abs(angle(k1, k2) - angle(k0, k1)) / 2);
        std::string cell;
        lse->ExecDialog = [&](QDialog& d) {
            auto* e = dynamic_cast<TL_EditLineForm*>(&d);
            if (!e)
                return static_cast<int>(QDialog::Rejected);
            e->FillLineCombo();
            for (size_t i = 0; i < e->ComboLines.size(); ++i)
                if (e->ComboLines[i] == grade)
                    e->ComboBox1Change(static_cast<int>(i));
            TLseGrid& g = *e->dg;
            g.DefCell(g.cR, 2);
            g.mSelectCell(g.cR, 2);
            g.SetCells(g.cR, 2, typed);
            g.setCurrentCell(2, g.cR - 1);
            cell = g.Cells(g.cR, 2);
            return static_cast<int>(QDialog::Accepted);
        };
        Messages.clear();
        lse->findChild<QAction*>("mi_EditCurves")->trigger();
        lse->ExecDialog = nullptr;
        LseCommands().erase("mi_EditCurves");
        const double after = k1.Radius();
        EXPECT_NE(after, before) << "the typed radius reached the line";
        EXPECT_LE(after, hand);
        EXPECT_GT(after, hand * 0.99);
        EXPECT_NEAR(std::stod(cell), after, 0.01) << "the cell shows the radius the curve has";
        ASSERT_EQ(Messages.size(), 1u);
        const std::string& said = Messages[0].Text;
        EXPECT_NE(said.find(GetParam() == "EN" ? "vertex K1 " : "κορυφής K1 "), std::string::npos) << said;
        EXPECT_NE(said.find(FixedDecimalsText(std::stod(typed), 2)), std::string::npos) << said;
        EXPECT_NE(said.find(FixedDecimalsText(after, 2)), std::string::npos) << said;
        if (GetParam() == "EN") {
            EXPECT_EQ(said.find_first_of("\xce\xcf"), std::string::npos) << "no Greek letter: " << said;
        }
        for (int64_t i = 0; i < lse->Lse->Sections.Count(); ++i) {
            double y = 0;
            EXPECT_GE(grade->Curve.YatX(lse->Lse->Sections[i]->x, y), 0) << lse->Lse->Sections[i]->x;
        }
        EXPECT_TRUE(k1.OkL && k1.OkR);
        // From K0 to K2, metre by metre, the slope changes by no more than
        // the curve's own over a metre (1 / R, with room for grades of 4 %).
        double last = 0, jump = 0;
        for (double x = k0.x; x <= k2.x; x += 1) {
            double slope = 0;
            ASSERT_EQ(grade->Curve.SlopeAtX(x, slope), 1) << x;
            if (x > k0.x)
                jump = std::max(jump, std::abs(slope - last));
            last = slope;
        }
        EXPECT_LE(jump, 100 * 1.01 / std::min(after, k2.Radius())) << "per cent over a metre";
        ASSERT_NO_FATAL_FAILURE(vialtro::testing::CloseMainWindowsAfterRoundTrip(Root));
    }
}

// The workspace buttons named the sample's road «Κεντρικός άξο..», its
// name cut to 13 letters with the bar half empty beside them. Each button
// names the road whole, and its width holds its caption.
TEST_P(ProfileDialogsBoth, TheWorkspaceButtonsNameTheRoadWholeWithinTheirWidth)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample(Sample()));
    Form->resize(1366, 768);
    ASSERT_NE(ShowProfile(), nullptr);
    PumpEvents();
    auto* bar = Form->findChild<QToolBar*>("tbWorkspaces");
    ASSERT_NE(bar, nullptr);
    const std::string road = GetParam() == "EN" ? "Main alignment" : "Κεντρικός άξονας";
    for (const char* button : {"tlbLse", "tlbSec"}) {
        SCOPED_TRACE(button);
        auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(Form->Action(button)));
        ASSERT_NE(tool, nullptr);
        EXPECT_NE(tool->text().toStdString().find("(" + road + ")"), std::string::npos) << tool->text().toStdString();
        EXPECT_TRUE(tool->isVisible());
        EXPECT_GE(tool->width(), tool->sizeHint().width()) << "the caption fits its button";
        EXPECT_LE(tool->geometry().right(), bar->contentsRect().right()) << "and the button the bar";
        if (GetParam() == "EN") {
            EXPECT_EQ(tool->text().toStdString().find_first_of("\xce\xcf"), std::string::npos);
        }
    }
}

// Edit lines showed a slope of 0.000 on the first row of the ground line
// and of the grade line, where no station comes before it to slope from.
// The first row's slope is empty; the second row's is the rise over the
// run from the first.
TEST_P(ProfileDialogsBoth, TheFirstRowOfEditLinesShowsNoSlope)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample(Sample()));
    RegisterEditLineCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse->Fys(), nullptr);
    ASSERT_NE(lse->Lse->Tex(), nullptr);
    for (TGrxItem* line : {static_cast<TGrxItem*>(lse->Lse->Fys()), static_cast<TGrxItem*>(lse->Lse->Tex())}) {
        SCOPED_TRACE(line == lse->Lse->Fys() ? "ground line" : "grade line");
        std::string first = "unset", second, s1, s2, h1, h2;
        lse->ExecDialog = [&](QDialog& d) {
            auto* e = dynamic_cast<TL_EditLineForm*>(&d);
            if (!e)
                return static_cast<int>(QDialog::Rejected);
            e->FillLineCombo();
            for (size_t i = 0; i < e->ComboLines.size(); ++i)
                if (e->ComboLines[i] == line)
                    e->ComboBox1Change(static_cast<int>(i));
            TLseGrid& g = *e->dg;
            first = g.Cells(g.cKlish, 1);
            second = g.Cells(g.cKlish, 2);
            s1 = g.Cells(g.cXth, 1), s2 = g.Cells(g.cXth, 2);
            h1 = g.Cells(g.cH, 1), h2 = g.Cells(g.cH, 2);
            return static_cast<int>(QDialog::Rejected);
        };
        lse->findChild<QAction*>("mi_EditCurves")->trigger();
        lse->ExecDialog = nullptr;
        EXPECT_EQ(first, "") << "no station before the first";
        ASSERT_FALSE(second.empty());
        ASSERT_FALSE(h1.empty() || h2.empty());
        const auto number = [](const std::string& Text) {
            std::string t = Text;
            t.erase(std::remove(t.begin(), t.end(), ','), t.end());
            return std::stod(t);
        };
        // Chainages read "0+020.00": the metres after the plus.
        const auto metres = [&](const std::string& Text) {
            const size_t plus = Text.find('+');
            return plus == std::string::npos ? number(Text)
                                             : number(Text.substr(0, plus)) * 1000 + number(Text.substr(plus + 1));
        };
        const double run = metres(s2) - metres(s1);
        ASSERT_GT(run, 0) << s1 << " " << s2;
        EXPECT_NEAR(number(second), (number(h2) - number(h1)) / run * 100, 2e-3) << second;
    }
    LseCommands().erase("mi_EditCurves");
}

INSTANTIATE_TEST_SUITE_P(BothSamples, ProfileDialogsBoth, ::testing::Values("EL", "EN"),
                         [](const auto& info) { return info.param; });

}  // namespace

// The print command of the sample's profile window lays its pages out and
// opens their preview on the first page.
TEST_F(ProfileDialogs, ThePrintCommandOpensThePreviewOfThePages)
{
    RegisterProfilePrintJob();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterLsePrintPreviewCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    lse->UpdateControls();
    // An A3 landscape paper, kept without a printer to read.
    auto* job = dynamic_cast<TLEktyp*>(&lse->Lse->Printing);
    ASSERT_NE(job, nullptr);
    job->PrnRec.Device = "Plotter";
    job->PrnRec.W = 410000;
    job->PrnRec.H = 287000;
    int pages = -1, drawn = -1;
    std::string status;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            pages = p->Lse == lse->Lse ? p->Job->Count() : -2;
            drawn = p->RenderCount;
            status = p->StatusPanel0->text().toStdString();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* print = lse->findChild<QAction*>("mi_lsePrintPreview");
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    print->trigger();
    EXPECT_GT(pages, 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(status.rfind("1/" + std::to_string(pages) + " ", 0), 0u) << status;
    EXPECT_EQ(lse->Lse->LseMode, 1);
    lse->ExecDialog = nullptr;
    LseCommands().erase("mi_lsePrintPreview");
}

// The print preferences entry of the sample's profile window opens the
// preferences of the profile's own print job, with a row for every band,
// and leaves the profile mode for the print layout.
TEST_F(ProfileDialogs, ThePrintPreferencesEntryOpensTheProfilesPreferences)
{
    // The colour pickers name the program's colours, as in the program.
    InitDrawingColors();
    RegisterProfilePrintJob();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterLsePrintPrefsCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    lse->UpdateControls();
    size_t rows = 0, bands = 0;
    bool looks = false;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintPrefsForm*>(&d)) {
            rows = p->Lse == lse->Lse ? p->AxisOption.size() : 0;
            bands = p->Job->Axes.size();
            p->show();
            looks = vialtro::testing::WidgetMatchesGolden(*p, "lse_print_prefs_sample");
        }
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* prefs = lse->findChild<QAction*>("mi_LsePrintPrefs");
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isEnabled());
    prefs->trigger();
    EXPECT_GT(rows, 0u);
    EXPECT_EQ(rows, bands);
    EXPECT_TRUE(looks);
    EXPECT_EQ(lse->Lse->LseMode, 1);
    lse->ExecDialog = nullptr;
    LseCommands().erase("mi_LsePrintPrefs");
}

// The superelevation entries of the sample's profile window: the print
// entry previews the superelevation job's first page, the settings entry
// opens its settings with a row for each of its bands.
TEST_F(ProfileDialogs, TheSuperelevationEntriesOpenTheirPreviewAndSettings)
{
    RegisterProfilePrintJob();
    RegisterSuperElevationPrintJob();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterSuperElevationPrintCommands();
    RegisterSuperElPrnPrefsCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    auto* job = dynamic_cast<TSuperElevationPrint*>(lse->Lse->SuperElevationPrint.get());
    ASSERT_NE(job, nullptr);
    lse->UpdateControls();
    job->PrnRec.W = 410000;
    job->PrnRec.H = 287000;
    int pages = -1, drawn = -1;
    size_t rows = 0;
    bool flagWhileOpen = false;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            pages = p->Job == job ? p->Job->Count() : -2;
            drawn = p->RenderCount;
            flagWhileOpen = lse->Lse->SuperElevationPrinting;
            if (const char* out = std::getenv("VIALTRO_SUPEREL_PREVIEW"))
                p->RenderBmp.save(out);
        }
        if (auto* p = dynamic_cast<TSuperElPrnPrefsForm*>(&d))
            rows = p->Job == job ? p->AxisOption.size() : 0;
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* print = lse->findChild<QAction*>("mi_SuperElPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isEnabled());
    print->trigger();
    EXPECT_GT(pages, 0);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(lse->Lse->SuperElevationPrinting);
    QAction* prefs = lse->findChild<QAction*>("mi_SuperElPrnPrefs");
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->isEnabled());
    prefs->trigger();
    EXPECT_EQ(rows, job->DefAxes.Count());
    lse->ExecDialog = nullptr;
    for (const char* c : {"mi_SuperElPrint", "mi_SuperElPrnPrefs"})
        LseCommands().erase(c);
}

// The mass-haul entries of the sample's profile window: in the areas and
// the mass-haul modes the print settings entry opens the mass-haul
// dialog, and the earth-movement entry shows the sheet in the grid preview.
TEST_F(ProfileDialogs, TheMassHaulEntriesOpenTheirSettingsAndTheMovementSheet)
{
    RegisterProfilePrintJob();
    RegisterBrucknerPrintJob();
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    RegisterLsePrintPrefsCommand();
    RegisterMovementSheetCommand();
    RegisterLsePrintPreviewCommand();
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    // The curve of a small set of sections, with one balancing line.
    const test::TSectionsStandIn sections = test::FixtureSections();
    ASSERT_TRUE(lse->Lse->GenerateBrucknerFromSections(&sections));
    ASSERT_EQ(lse->Lse->BrucknerLine->InsertDistributionLine(100, 0, 1), 0);
    size_t lines = 0, sheetRows = 0;
    int dialogs = 0, previews = 0, printPreviews = 0, pages = 0;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            ++printPreviews;
            pages = p->Job == lse->Lse->BrucknerPrint.get() ? p->Job->Count() : -1;
        }
        if (auto* p = dynamic_cast<TL_BrucknerPrintPrefsFrm*>(&d)) {
            ++dialogs;
            lines = p->LineOption.size();
        }
        if (auto* p = dynamic_cast<kesgrid::TfrmKesgridPreview*>(&d)) {
            ++previews;
            sheetRows = p->Grid() ? static_cast<size_t>(p->Grid()->RowCount()) : 0;
        }
        return static_cast<int>(QDialog::Rejected);
    };
    for (int mode : {2, 3}) {
        lse->ModeButtonClick(mode);
        ASSERT_EQ(lse->Lse->LseMode, mode) << (Messages.empty() ? std::string() : Messages.back().Text);
        ASSERT_NE(dynamic_cast<TBrucknerPrint*>(lse->Lse->BrucknerPrint.get()), nullptr);
        QAction* prefs = lse->findChild<QAction*>("mi_LsePrintPrefs");
        ASSERT_NE(prefs, nullptr);
        EXPECT_TRUE(prefs->isEnabled());
        prefs->trigger();
        EXPECT_EQ(dialogs, mode - 1);
        EXPECT_EQ(lines, 7u);
        QAction* preview = lse->findChild<QAction*>("mi_lsePrintPreview");
        ASSERT_NE(preview, nullptr);
        preview->trigger();
        EXPECT_EQ(printPreviews, mode - 1);
        EXPECT_GT(pages, 0);
    }
    QAction* movements = lse->findChild<QAction*>("mi_LsePrintMovements");
    ASSERT_NE(movements, nullptr);
    EXPECT_TRUE(movements->isEnabled());
    movements->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(sheetRows, static_cast<size_t>(lse->Lse->BrucknerLine->MovementTable.RowCount() + 5));
    lse->ExecDialog = nullptr;
    for (const char* c : {"mi_LsePrintPrefs", "mi_LsePrintMovements", "mi_lsePrintPreview"})
        LseCommands().erase(c);
}
