// The road engineer's day on paper and in DXF: the sample in the real main
// window after the program's own registration (no stand-in for any model),
// its plan, profile, sections, superelevation and mass haul printed to PDF
// and exported to DXF from the windows' own commands, every file read back
// by the tools users open them with: the DXF by ezdxf (audit, entities on
// each ticked layer), the PDF by qpdf and rendered by pdftoppm with the
// drawing's pixels on every page.
#include "app/program_body.h"
#include "sample_window_fixture.h"

#include "core/file_error_text.h"
#include "core/folders.h"
#include "core/global_texts.h"
#include "core/log.h"
#include "core/language.h"
#include "document/translation_file.h"
#include "engine/utils.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/tests/pdf_words.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drivers/ui/printer_access.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/pdf/hpdf.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "parcels/kernel/poly_set.h"
#include "parcels/items/text_grid.h"
#include "parcels/items/zone_items.h"
#include "parcels/items/kthma.h"
#include "parcels/ergo/kthm_ergo.h"
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_form.h"
#include "profile/grx_lse.h"
#include "geometry/kor_element.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/distribution_line.h"
#include "profile/masshaul/movement_table.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/mhko_point.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/pi_flag.h"
#include "profile/model/poly_line.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/superelevation_print.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_print_form.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "road/sight/ui/safety_form.h"
#include "road/sight/ui/visibility_print_form.h"
#include "road/sight/visibility_print.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "view3d/resources/common_resources.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/print/section_print_job.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/batch/select4print_form.h"
#include "sections/earthworks/ui/xom_form.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/lib_gfx_form.h"
#include "sections/ui/maz_sec_info_form.h"
#include "sections/ui/pososta_form.h"
#include "sections/ui/print_form.h"
#include "sections/ui/toixia_edit_form.h"
#include "sections/libraries/toixio_matrix.h"
#include "terrain/ui/ground_ascii_form.h"
#include "terrain/ui/platform_ground_dlg.h"
#include "terrain/export/tests/ezdxf_audit.h"
#include "core/file_filters.h"
#include "engine/qt/tests/save_question_answers.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include "view3d/video/ui/snapshot_form.h"
#include "view3d/video/ui/video_form.h"
#include "view3d/video/ui/video_form_recorder.h"
#include "view3d/video/ui/video_states_form.h"
#include "view3d/workspace/vialtro3d_form.h"
#include "ui/kesgrid/grid_preview.h"
#include "ui/propgrid/inspector_list_form.h"
#include "ui/propgrid/property_grid2.h"
#include "properties/general_property.h"
#include "properties/value_kinds.h"
#include "core/program_globals.h"
#include "ui/kesgrid/work_grid.h"
#include "ui/workwindow/workspaces.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QStyleFactory>
#include <QLineEdit>
#include <QPointer>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace vialtro;
namespace fs = std::filesystem;
using vialtro::testing::Shell;

namespace {

// The next file dialog the program opens is answered with File, as a user
// who types the name and presses Save.
// What the last answered dialog held when it was accepted, for a failure
// to show where the program was told to write.
std::string LastAnswer = "no file dialog answered yet";

void AnswerNextFileDialog(const fs::path& File)
{
    // One answer waits at a time: an earlier one that found no dialog (its
    // route wrote without asking) must not answer this one's dialog with
    // its own name, whichever timer a loaded machine runs first.
    static QPointer<QTimer> pending;
    if (pending) {
        pending->stop();
        pending->deleteLater();
    }
    auto* timer = new QTimer;
    pending = timer;
    timer->setInterval(20);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, File, tries] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The dialog takes the name only once it is laid out and its folder
        // read, which a loaded machine may delay: until it says it holds the
        // name, the next tick tries again.
        // A shown dialog whose name field has the focus ignores
        // selectFile(): the name is typed into the field, as a user does.
        const QString name = QString::fromStdString(File.string());
        dialog->selectFile(name);
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(name);
        // A name without an extension is taken with the one of the filter.
        const QString withSuffix = QFileInfo(name).fileName().contains('.') || dialog->defaultSuffix().isEmpty()
                                       ? name
                                       : name + "." + dialog->defaultSuffix();
        if (!dialog->selectedFiles().contains(withSuffix) && ++*tries < 1000)
            return;
        LastAnswer = "the file dialog was accepted holding: " + dialog->selectedFiles().join(", ").toStdString() +
                     " (asked for " + File.string() + " after " + std::to_string(*tries) + " tries)";
        timer->stop();
        timer->deleteLater();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
}

// While it lives, the files the program writes are not shown in a viewer.
struct TNoViewer {
    TOpenHandler Old = SetOpenHandler([](const std::string&) { return true; });
    ~TNoViewer() { SetOpenHandler(Old); }
};

// While it lives, the next print dialog is answered as a user who picks
// "Print to File (PDF)", names File, chooses the pages From to To (all of
// them with From 0) and prints, and says Yes to All when the printer's
// paper is not the pages'.
struct TPrintDialogToAFile {
    TPrintDialogToAFile(const fs::path& File, int From = 0, int To = 0)
    {
        Timer.setInterval(20);
        QObject::connect(&Timer, &QTimer::timeout, [this, File, From, To] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                ++PaperQuestions;
                if (QAbstractButton* all = box->button(QMessageBox::YesToAll))
                    QTest::mouseClick(all, Qt::LeftButton);
                else
                    box->reject();
                return;
            }
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog)
                return;
            auto* printers = dialog->findChild<QComboBox*>("printers");
            auto* name = dialog->findChild<QLineEdit*>("filename");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (!printers || !name || !buttons) {
                Asked = "the print dialog has no printer list, file name or buttons";
                dialog->reject();
                return;
            }
            // Qt's entry, in the interface's language.
            const int toFile = printers->findText(QString::fromStdString(TranslateText("Εκτύπωση σε αρχείο (PDF)")));
            if (toFile < 0) {
                Asked = "the print dialog offers no print to a file";
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(toFile);
            name->setText(QString::fromStdString(File.string()));
            if (From > 0) {
                auto* range = dialog->findChild<QRadioButton*>("printRange");
                auto* from = dialog->findChild<QSpinBox*>("from");
                auto* to = dialog->findChild<QSpinBox*>("to");
                if (!range || !from || !to) {
                    Asked = "the print dialog has no page range";
                    dialog->reject();
                    return;
                }
                range->setChecked(true);
                to->setValue(To);
                from->setValue(From);
                to->setValue(To);
            }
            Asked = "the print dialog was answered";
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Timer.start();
    }
    std::string Asked = "no print dialog";
    int PaperQuestions = 0;
    QTimer Timer;
};

// The program's printer as it was, put back when this ends: a print
// dialog leaves it on what the user chose.
struct TPrinterPutBack {
    QPrinter& P = ProgramPrinter();
    QPrinter::OutputFormat Format = P.outputFormat();
    QString File = P.outputFileName();
    ~TPrinterPutBack()
    {
        P.setOutputFileName(File);
        P.setOutputFormat(Format);
        P.setPrintRange(QPrinter::AllPages);
    }
};

// The images `pdfimages -list` finds on each of the first Pages pages.
std::vector<int> PdfPageImages(const fs::path& File, int Pages)
{
    int status = 0;
    std::istringstream lines(Shell("pdfimages -list '" + File.string() + "'", status));
    std::vector<int> pages(static_cast<size_t>(Pages), 0);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        int page = 0, number = 0;
        std::string type;
        if (n >= 2 && std::istringstream(line) >> page >> number >> type && page >= 1 && page <= Pages &&
            type == "image")
            ++pages[static_cast<size_t>(page - 1)];
    }
    return pages;
}

// The fonts `pdffonts` lists, and those of them not embedded.
struct TPdfFonts {
    int Count = 0;
    std::string NotEmbedded;
};

TPdfFonts PdfFonts(const fs::path& File)
{
    TPdfFonts r;
    int status = 0;
    std::istringstream lines(Shell("pdffonts '" + File.string() + "'", status));
    std::string line;
    bool table = false;
    // The rows after the rule: name type encoding emb sub uni object ID.
    while (std::getline(lines, line)) {
        if (line.rfind("-----", 0) == 0) {
            table = true;
            continue;
        }
        if (!table || line.empty())
            continue;
        ++r.Count;
        if (line.find(" yes ") == std::string::npos)
            r.NotEmbedded += line + "\n";
    }
    return r;
}

struct TPdfCheck {
    bool Valid = false;  // qpdf --check passed
    int Pages = -1;
    std::vector<int64_t> InkPerPage;  // pixels darker than paper, per rendered page
    std::string Output;
};

// The PDF checked by qpdf and every page rendered by pdftoppm at 30 dpi.
TPdfCheck CheckPdf(const fs::path& File, const fs::path& Scratch)
{
    TPdfCheck r;
    int status = 0;
    r.Output = Shell("qpdf --check '" + File.string() + "'", status);
    r.Valid = status == 0;
    const std::string info = Shell("pdfinfo '" + File.string() + "'", status);
    if (const size_t at = info.find("Pages:"); status == 0 && at != std::string::npos)
        r.Pages = std::atoi(info.c_str() + at + 6);
    const fs::path stem = Scratch / File.stem();
    r.Output += Shell("pdftoppm -r 30 -png '" + File.string() + "' '" + stem.string() + "'", status);
    for (int p = 1; p <= r.Pages; ++p) {
        QImage page;
        for (const char* digits : {"%d", "%02d", "%03d"}) {
            char n[16];
            std::snprintf(n, sizeof n, digits, p);
            if (page.load(QString::fromStdString(stem.string() + "-" + n + ".png")))
                break;
        }
        int64_t ink = -1;
        if (!page.isNull()) {
            ink = 0;
            const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < rgb.height(); ++y)
                for (int x = 0; x < rgb.width(); ++x)
                    ink += qGray(rgb.pixel(x, y)) < 220 ? 1 : 0;
        }
        r.InkPerPage.push_back(ink);
    }
    return r;
}

int OnLayer(const dxftest::TEzdxfAudit& audit, const std::string& layer)
{
    int n = 0;
    for (const auto& [key, count] : audit.Counts)
        if (key.first == layer)
            n += count;
    return n;
}

// The sample's main window after the program's own registration step.
struct DayPrint : vialtro::testing::SampleWindow {
    DayPrint()
    {
        fs::create_directories(Root / "out");
        // The program's own resources: the DXF templates and the pattern
        // library of the build.
        CommonResourcesFolder = fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "";
        HatchPatternsFolder = CommonResourcesFolder;
        // The user says yes to every question, OK to everything else.
        SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r);
            return static_cast<int>((r.Buttons & MsgButtons({TMsgButton::Yes})) ? mrYes : mrOk);
        });
        SetGlobalTexts();
        StartGraphics();
        HaruLoadLibrary();
        InitHorizontalLineDefaults();
        RegisterProgramServices();
    }
    ~DayPrint() override { StopGraphics(); }
    fs::path Out(const std::string& name) const { return Root / "out" / name; }
    THoriz& Roads() const { return dynamic_cast<THoriz&>(*Form->Project->Horiz); }
    // The road set of the sample's central road.
    int32_t CentralRoadSet() const
    {
        for (const auto& set : Form->Project->Manager->RoadSets)
            if (set->Name == "Κεντρικός άξονας" || set->Name == TranslateText("Κεντρικός άξονας"))
                return set->Id;
        return -1;
    }
    // The section window of the sample's central road.
    TDiaForm* ShowSections()
    {
        Form->tlbSecTag = CentralRoadSet();
        Form->tlbSecIsComp = false;
        Form->Action("tlbSec")->trigger();
        return dynamic_cast<TDiaForm*>(Form->CurrentWorkspace());
    }
    // The section window's entry of a command (the one its menus show).
    static QAction* SectionsCommand(TDiaForm& Window, const char* Command)
    {
        QAction* found = nullptr;
        for (QAction* a : Window.findChildren<QAction*>())
            if (a->property("secCommand").toString() == QString::fromUtf8(Command))
                found = a;
        return found;
    }
    // The section window's command shown, its window given to Use once it
    // shows, then closed; false when none showed.
    template <class TWindow>
    bool WithSectionsWindow(const char* Command, const std::function<void(TWindow&)>& Use)
    {
        auto* window = ShowSections();
        QAction* action = window ? SectionsCommand(*window, Command) : nullptr;
        if (!action)
            return false;
        return WhileModal<TWindow>([action] { action->trigger(); }, Use);
    }
    // The central road's earthworks table (Print Earthworks Table of its
    // section window) given to Use, then closed; false when none opened.
    bool WithEarthworksTable(const std::function<void(TD_XomForm&)>& Use)
    {
        auto* window = ShowSections();
        if (!window)
            return false;
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* table = dynamic_cast<TD_XomForm*>(QApplication::activeModalWidget())) {
                shown = true;
                Use(*table);
                table->reject();
            }
        });
        window->findChild<QAction*>("btnPrintXom")->trigger();
        return shown;
    }
    TLseForm* ShowProfile()
    {
        Form->tlbLseTag = CentralRoadSet();
        Form->Action("tlbLse")->trigger();
        auto* lse = dynamic_cast<TLseForm*>(Form->CurrentWorkspace());
        if (lse)
            lse->UpdateControls();
        return lse;
    }
    QAction* ProfileAction(TLseForm& lse, const char* name) const { return lse.findChild<QAction*>(name); }
    // The sample's central profile shown in its mass-haul mode.
    void ShowMassHaul(TLseForm*& lse)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample());
        lse = ShowProfile();
        ASSERT_NE(lse, nullptr);
        ASSERT_NE(lse->Lse, nullptr);
        lse->ModeButtonClick(3);
        ASSERT_EQ(lse->Lse->LseMode, 3) << Said();
    }
    // The profile window's print route of Sheet ("Profile", "Superelevation",
    // "MassHaul", "Areas", "EarthMovements": its mode chosen, its command
    // run), Use given each dialog the command opens; how many it opened.
    int WithProfileSheet(const std::string& Sheet, const std::function<void(QDialog&)>& Use)
    {
        TLseForm* lse = ShowProfile();
        if (!lse || !lse->Lse)
            return 0;
        int shown = 0;
        lse->ExecDialog = [&](QDialog& d) {
            ++shown;
            Use(d);
            return static_cast<int>(QDialog::Rejected);
        };
        if (Sheet == "Profile") {
            lse->ModeButtonClick(1);
            ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
        } else if (Sheet == "Superelevation") {
            ProfileAction(*lse, "mi_SuperElPrint")->trigger();
        } else {
            const int mode = Sheet == "Areas" ? 2 : 3;
            lse->ModeButtonClick(mode);
            if (lse->Lse->LseMode != mode) {
                ADD_FAILURE() << "the profile did not take mode " << mode << "\n" << Said();
            } else if (Sheet == "EarthMovements") {
                // A balancing line across the sample's trough: the table
                // has its rows.
                EXPECT_EQ(lse->Lse->BrucknerLine->InsertDistributionLine(-105000, 0, 1), 0) << Said();
                ProfileAction(*lse, "mi_LsePrintMovements")->trigger();
            } else {
                ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
            }
        }
        lse->ExecDialog = nullptr;
        return shown;
    }
    std::string Said() const
    {
        std::string s;
        for (const TMessageRequest& m : Messages)
            s += m.Text + "\n";
        return s + LastAnswer + "\n";
    }
    // Alignment > Visibility Calculations > Sight Distances on the central
    // road selected, Preview: Use is given the preview window. False when
    // no preview opened.
    bool WithSightPreview(const std::function<void(sight::TR_VisibilityPrintForm&)>& Use)
    {
        TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
        QAction* command = Plan->findChild<QAction*>("mi_VisibilityLengths");
        if (!central || !command)
            return false;
        Plan->Grx()->ClearSelected();
        central->SelectItem();
        Plan->Grx()->SetCurrentItem(central);
        bool previewed = false;
        Plan->ExecDialog = [&](QDialog& d) {
            auto* safety = dynamic_cast<sight::TSafetyForm*>(&d);
            if (!safety)
                return static_cast<int>(QDialog::Rejected);
            safety->ShowModal = [&](QDialog& p) {
                auto* preview = dynamic_cast<sight::TR_VisibilityPrintForm*>(&p);
                if (!preview || !preview->pPDF || !preview->bPrint)
                    return;
                previewed = true;
                Use(*preview);
            };
            if (safety->cmdPreview && safety->cmdPreview->isEnabled())
                safety->cmdPreview->click();
            return static_cast<int>(QDialog::Rejected);
        };
        command->trigger();
        Plan->ExecDialog = nullptr;
        return previewed;
    }
};

// The plan's PDF has a page for each print page, every one drawn; its DXF
// holds each printed road's axis and lines on the layers of their ticked
// print rows (the axis and the carriageway among them), the slope ticks
// and the lanes where the road has them, and passes the audit.
TEST_F(DayPrint, ThePlanPrintsAndExportsTheRoadsAxisAndLines)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TPrinting* printing = ProjectPrinting(*Form->Project);
    ASSERT_NE(printing, nullptr);
    ASSERT_GT(printing->Count(), 0);
    // The central road's plan takes its edges and slope lines from its
    // computed sections ("Ενημέρωση Οριζοντιογραφίας"), as the engineer
    // does before printing.
    TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
    ASSERT_NE(central, nullptr);
    Plan->Grx()->ClearSelected();
    central->SelectItem();
    Plan->findChild<QAction*>("mi_SecToHor")->trigger();
    ASSERT_NE(central->ParLineByID(111), nullptr) << Said();
    ASSERT_NE(central->ParLineByID(-121), nullptr) << Said();
    // The lines the screen shows some of.
    std::set<const TParLine*> drawn;
    for (int32_t i = 0; i < Roads().Count(); ++i) {
        TRoad& road = *Roads().Road(i);
        for (int32_t k = 0; k < road.ParLinesCount(); ++k) {
            TParLine& line = *road.ParLine(k);
            line.FillForDraw();
            for (int32_t p = 0; p + 1 < line.DrawPntCount; ++p)
                if (!line.DrawPnt[static_cast<size_t>(p)].PenUp) {
                    drawn.insert(&line);
                    break;
                }
        }
    }
    const fs::path pdf = Out("plan.pdf"), dxf = Out("plan.dxf");
    Plan->AskSaveFileName = [&](const std::string& ext) { return (ext == "pdf" ? pdf : dxf).string(); };
    Plan->findChild<QAction*>("mi_PrintPdf")->trigger();
    const TPdfCheck check = CheckPdf(pdf, Root / "out");
    EXPECT_TRUE(check.Valid) << check.Output;
    ASSERT_EQ(check.Pages, printing->Count()) << check.Output;
    for (size_t p = 0; p < check.InkPerPage.size(); ++p)
        EXPECT_GT(check.InkPerPage[p], 500) << "page " << p + 1 << " is blank";

    Plan->findChild<QAction*>("mi_DxfOut")->trigger();
    ASSERT_TRUE(fs::exists(dxf)) << Said();
    const auto audit = dxftest::AuditWithEzdxf(dxf);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    std::set<std::string> checked;
    int roads = 0;
    for (int32_t i = 0; i < Roads().Count(); ++i) {
        TRoad& road = *Roads().Road(i);
        if (!road.PrintOptions.Print || !road.Calculated)
            continue;
        ++roads;
        const auto& rows = road.PrintOptions.LineOptions;
        // Every line of the road whose row is ticked is on that row's layer.
        for (int32_t k = 0; k < road.ParLinesCount(); ++k) {
            const TParLine& line = *road.ParLine(k);
            if (std::abs(line.ID) == 200 || line.HiddenByUserEdge() || line.Count() < 2)
                continue;
            // A line the screen draws nothing of prints nothing either.
            if (!drawn.count(&line))
                continue;
            // A slope line prints its cut and its fill stretches each on
            // its own row.
            std::set<int> ticked;
            for (bool cut : {true, false})
                if (const int r = line.ParIdToPrnIdx(cut); r >= 0 && rows[static_cast<size_t>(r)].Print)
                    ticked.insert(r);
            if (ticked.empty())
                continue;
            bool found = false;
            for (int r : ticked)
                if (OnLayer(audit, road.LayerWithSuffixDxf(rows[static_cast<size_t>(r)].Layer)) > 0) {
                    found = true;
                    checked.insert(rows[static_cast<size_t>(r)].Layer);
                }
            EXPECT_TRUE(found) << "road " << road.Name() << ": nothing of line " << line.ID << " on "
                               << road.LayerWithSuffixDxf(rows[static_cast<size_t>(*ticked.begin())].Layer);
        }
        // The axis of every printed road.
        if (rows[1].Print) {
            EXPECT_GT(OnLayer(audit, road.LayerWithSuffixDxf(rows[1].Layer)), 0) << road.Name() << "\n" << audit.Output;
        }
        // The side-slope ticks where the road has slope lines.
        if (road.ParLineByID(111) && road.ParLineByID(121) && !road.DiaPlaceList.empty() &&
            (rows[12].Print || rows[13].Print)) {
            EXPECT_GT(OnLayer(audit, road.LayerWithSuffixDxf(rows[12].Layer)) +
                          OnLayer(audit, road.LayerWithSuffixDxf(rows[13].Layer)),
                      0)
                << road.Name() << " slope ticks";
        }
    }
    EXPECT_GT(roads, 0);
    // Lines are not areas: no hatch on the layers of the roads' lines.
    for (const auto& [key, n] : audit.Counts)
        if (key.second == "HATCH") {
            for (const char* layer : {"_AXONIKI", "_ODOSTROMA", "_KATASTROMA", "_LANES", "_LEA", "_APRAN", "_KATALIPSI"})
                EXPECT_EQ(key.first.find(layer), std::string::npos) << n << " hatches on " << key.first;
        }
    for (const char* layer : {"AXONIKI", "ODOSTROMA", "KATASTROMA", "LANES", "LEA"})
        EXPECT_TRUE(std::any_of(checked.begin(), checked.end(),
                                [&](const std::string& l) { return l.rfind(layer, 0) == 0; }))
            << layer << " has no entity of any road\n" << audit.Output;
    EXPECT_TRUE(std::any_of(checked.begin(), checked.end(),
                            [](const std::string& l) { return l.rfind("APRAN", 0) == 0 || l.rfind("KATALIPSI", 0) == 0; }))
        << "no slope line\n" << audit.Output;
}

// Printing > Print Pages with the print dialog's "Print to File (PDF)", a
// file named and Print: each page was printed as a job of its own into the
// same file, so the file held the last page alone ("Sample_Page 3"), its
// letters drawn as pictures (335 images, no font). The file holds every
// page, each with its own words as text and no picture of a letter.
TEST_F(DayPrint, PrintPagesToAFileWritesEveryPageWithItsTextAsText)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TPrinting* printing = ProjectPrinting(*Form->Project);
    ASSERT_NE(printing, nullptr);
    ASSERT_EQ(printing->Count(), 3) << "the sample's pages";
    // The dialog sets the program's printer up; it is put back after.
    const TPrinterPutBack putBack;
    const TNoViewer noViewer;
    const fs::path pdf = Out("print-pages.pdf");
    Messages.clear();
    {
        const TPrintDialogToAFile answer(pdf);
        Plan->findChild<QAction*>("mi_PrintPages")->trigger();
        ASSERT_EQ(answer.Asked, "the print dialog was answered");
        ASSERT_TRUE(fs::exists(pdf)) << Said() << answer.PaperQuestions << " paper questions";
    }
    const TPdfCheck check = CheckPdf(pdf, Root / "out");
    EXPECT_TRUE(check.Valid) << check.Output;
    ASSERT_EQ(check.Pages, printing->Count()) << check.Output;
    for (size_t p = 0; p < check.InkPerPage.size(); ++p)
        EXPECT_GT(check.InkPerPage[p], 500) << "page " << p + 1 << " is blank";
    // Every page's words are text, the same words as Export Pages to PDF
    // writes on that page, and no letter is a picture: the pages hold the
    // images the export's pages hold (the shaded terrain's) and no more.
    const fs::path exported = Out("export-pages.pdf");
    Plan->AskSaveFileName = [&](const std::string&) { return exported.string(); };
    Plan->findChild<QAction*>("mi_PrintPdf")->trigger();
    Plan->AskSaveFileName = nullptr;
    ASSERT_TRUE(fs::exists(exported)) << Said();
    const auto pageWords = [&](const fs::path& file) {
        const vialtro::testing::TPdfWords read = vialtro::testing::ReadPdfWords(file, Out("words.html"));
        std::vector<std::multiset<std::string>> pages(read.Pages.size());
        for (const vialtro::testing::TPdfWord& w : read.Words)
            pages[static_cast<size_t>(w.Page - 1)].insert(w.Text);
        return pages;
    };
    const auto printed = pageWords(pdf), wanted = pageWords(exported);
    ASSERT_EQ(printed.size(), 3u);
    ASSERT_EQ(wanted.size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        EXPECT_GT(printed[p].size(), 10u) << "page " << p + 1 << " has its texts as pictures";
        EXPECT_EQ(printed[p], wanted[p]) << "page " << p + 1;
    }
    EXPECT_EQ(PdfPageImages(pdf, 3), PdfPageImages(exported, 3));
    // The printer was given the file; the route said nothing.
    for (const TMessageRequest& m : Messages)
        ADD_FAILURE() << m.Text;
}

// The plan's prints and exports drew the junctions and wrote the terrain's
// texts through the engine's state stack with no view current: the log
// collected "No current viewport" and "Global state stack empty" for every
// junction and terrain. Printed to PDF, exported whole and by pages to DXF,
// the plan asks the engine for nothing it cannot do.
TEST_F(DayPrint, ThePlansPrintsAndExportsLeaveTheEnginesStateAlone)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    std::vector<std::string> said;
    const polyra::vcTDebugOutputHandler saved =
        polyra::vcSetDebugOutputHandler([&said](std::string_view Text) { said.emplace_back(Text); });
    const fs::path pdf = Out("plan.pdf"), dxf = Out("plan.dxf"), pages = Out("pages.dxf");
    Plan->AskSaveFileName = [&](const std::string& ext) { return (ext == "pdf" ? pdf : dxf).string(); };
    Plan->findChild<QAction*>("mi_PrintPdf")->trigger();
    Plan->findChild<QAction*>("mi_DxfOut")->trigger();
    Plan->AskSaveFileName = [&](const std::string&) { return pages.string(); };
    Plan->findChild<QAction*>("mi_DxfOutPages")->trigger();
    polyra::vcSetDebugOutputHandler(saved);
    EXPECT_TRUE(fs::exists(pdf) && fs::exists(dxf) && fs::exists(pages)) << Said();
    for (const std::string& s : said)
        ADD_FAILURE() << s;
}

// The plan's pages in DXF wrote the whole terrain and every road's axis,
// lines and tables once a page, over each other. Read by ezdxf, each page
// now has its frame, and every line, polyline, face, point, text and table
// of the file lies in a frame; the terrain is not written whole, and no
// table is written twice where the pages do not overlap. A terrain face
// across a frame's edge was written whole when its middle lay inside (79
// of the sample's 258 faces stood out by up to 16.43 m): it is cut at the
// frame, and every vertex of every face lies in one.
TEST_F(DayPrint, ThePlansPagesInDxfHoldInEachFrameWhatThePageShows)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TPrinting* printing = ProjectPrinting(*Form->Project);
    ASSERT_NE(printing, nullptr);
    ASSERT_GT(printing->Count(), 0);
    const fs::path dxf = Out("pages.dxf");
    Plan->AskSaveFileName = [&](const std::string&) { return dxf.string(); };
    Plan->findChild<QAction*>("mi_DxfOutPages")->trigger();
    ASSERT_TRUE(fs::exists(dxf)) << Said();
    const auto audit = dxftest::AuditWithEzdxf(dxf);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    ASSERT_FALSE(python.empty());
    // The check the plan's own test of its pages runs.
    const fs::path script = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "plan" / "tests" /
                            "data" / "pages_in_frames.py";
    int status = 0;
    const std::string out =
        Shell(python + " '" + script.string() + "' '" + dxf.string() + "' '" +
                  dynamic_cast<TDrawing&>(*Form->Project->PlanDrawing).GetDefaultLayerName() + "'",
              status);
    ASSERT_EQ(status, 0) << out;
    std::map<std::string, long> n;
    std::istringstream lines(out);
    for (std::string key; lines >> key;)
        lines >> n[key];
    EXPECT_EQ(n["frames"], printing->Count()) << out;
    EXPECT_GT(n["shapes"], 0) << out;
    EXPECT_EQ(n["shapes_outside"], 0) << out;
    EXPECT_GT(n["places"], 0) << out;
    EXPECT_EQ(n["places_outside"], 0) << out;
    EXPECT_GT(n["faces"], 0) << out;
    EXPECT_EQ(n["faces_outside"], 0) << out;
    int64_t triangles = 0;
    if (auto* terrains = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get()))
        for (int32_t i = 0; i < terrains->Count(); ++i)
            triangles += terrains->GetTerrain(i)->TriangleCount();
    EXPECT_LT(n["faces"], triangles) << out;
    // The sample's pages lie apart: each table of the roads at most once.
    int64_t pis = 0;
    for (int32_t i = 0; i < Roads().Count(); ++i)
        pis += Roads().Road(i)->PICount();
    EXPECT_LE(n["inserts"], pis) << out;
}

// The profile, its superelevation diagram: without a printer (the test
// machine has none) the pages fall back to A4 and the windows say so; each
// page of the profile holds its stretch of the lines above its own datum;
// the PDFs have every page drawn and the DXFs pass the audit with their
// lines on their layers.
// Two roads crossing at 60 degrees and a new at-grade intersection with its
// defaults: Export Plan to DXF wrote each large teardrop's hatched tail as
// an outline 181.9 mm short of closing, bridged on the hatch's boundary by
// a chord. Read back by ezdxf, every outline near the crossing closes.
TEST_F(DayPrint, ThePlansDxfHoldsTheTeardropsTailsClosed)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const TRealPoint C{478360, 4205400};
    const auto road = [this](TRealPoint A, TRealPoint B) {
        TRoad& r = *Roads().NewRoad(true);
        for (TRealPoint p : {A, B}) {
            TRoadPI* pi = r.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        r.Calculate();
        return &r;
    };
    TRoad* second = road({C.xi - 200, C.yi}, {C.xi + 200, C.yi});
    // The crossing road at 120 degrees to the first (60 degrees the other
    // way round), where the defaults build the tails without entry arcs.
    TRoad* third = road({478460, 4205226.795}, {478260, 4205573.205});
    ASSERT_TRUE(Roads().CreateIntersection({second, third}, false, nullptr)) << Said();
    const fs::path dxf = Out("crossing.dxf");
    Plan->AskSaveFileName = [&](const std::string&) { return dxf.string(); };
    Plan->findChild<QAction*>("mi_DxfOut")->trigger();
    ASSERT_TRUE(fs::exists(dxf)) << Said();
    const auto audit = dxftest::AuditWithEzdxf(dxf);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    // Each polyline within 60 m of the crossing: its layer, whether it is
    // closed, its vertex count and the distance from its last vertex back
    // to its first; each hatch: its paths' largest gap between their ends.
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    int status = 0;
    const std::string listed = vialtro::testing::Shell(
        python + " -c 'import sys, math, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "cx, cy = float(sys.argv[2]), float(sys.argv[3])\n"
        "for e in doc.modelspace():\n"
        "    t = e.dxftype()\n"
        "    if t == \"LWPOLYLINE\":\n"
        "        pts = [(p[0], p[1]) for p in e.get_points()]\n"
        "        closed = e.closed\n"
        "    elif t == \"POLYLINE\":\n"
        "        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]\n"
        "        closed = e.is_closed\n"
        "    else:\n"
        "        continue\n"
        "    if len(pts) < 3 or max(math.hypot(x - cx, y - cy) for x, y in pts) > 60:\n"
        "        continue\n"
        "    gap = math.hypot(pts[-1][0] - pts[0][0], pts[-1][1] - pts[0][1])\n"
        "    print(e.dxf.layer, int(closed), len(pts), repr(gap))\n' '" +
            dxf.string() + "' " + std::to_string(C.xi) + " " + std::to_string(C.yi),
        status);
    ASSERT_EQ(status, 0) << listed;
    // The islands print on their road's island row.
    std::set<std::string> islandLayers;
    for (const TRoad* r : {second, third})
        islandLayers.insert(r->LayerWithSuffixDxf(r->PrintOptions.LineOptions[4].Layer));
    std::istringstream in(listed);
    std::string line;
    int outlines = 0;
    while (std::getline(in, line)) {
        // The layer holds spaces; the three numbers end the line.
        std::istringstream l(line);
        std::vector<std::string> words;
        for (std::string w; l >> w;)
            words.push_back(w);
        if (words.size() < 4)
            continue;
        std::string layer = words[0];
        for (size_t k = 1; k + 3 < words.size(); ++k)
            layer += " " + words[k];
        if (!islandLayers.count(layer))
            continue;
        ++outlines;
        const bool closed = words[words.size() - 3] == "1";
        const double gap = std::stod(words.back());
        EXPECT_TRUE(closed || gap < 1e-6) << layer << ": an island outline of " << words[words.size() - 2]
                                          << " points " << gap << " m short of closing";
    }
    EXPECT_GE(outlines, 4) << "the islands' outlines are missing from the file\n" << listed;
}

// Export Plan to DXF of the sample with a road typed beside it whose curve
// has no transitions: read back by ezdxf, no polyline segment has no length
// and every bulge is finite and below 1e6. The axis began every circular
// curve without transitions with a segment of no length and the bulge
// 1.633e16 (the tangent of a right angle), and other lines repeated
// vertices.
TEST_F(DayPrint, ThePlansDxfHasNoSegmentOfNoLengthAndNoBulgeOfAWholeCircle)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoad& typed = *Roads().NewRoad(true);
    for (TRealPoint p : {TRealPoint{478200, 4205300}, TRealPoint{478500, 4205300}, TRealPoint{478700, 4205500}}) {
        TRoadPI* pi = typed.NewPI();
        pi->X = p.xi;
        pi->Y = p.yi;
    }
    typed.Options.Classic_A = typed.Options.Classic_L = 0;
    typed.iPI(1)->KorType = KorClassic;
    typed.iPI(1)->DefaultElements();
    typed.Calculate();
    ASSERT_TRUE(typed.Calculated) << Said();
    const fs::path dxf = Out("segments.dxf");
    Plan->AskSaveFileName = [&](const std::string&) { return dxf.string(); };
    Plan->findChild<QAction*>("mi_DxfOut")->trigger();
    ASSERT_TRUE(fs::exists(dxf)) << Said();
    const dxftest::TEzdxfSegments read = dxftest::PolylineSegmentsWithEzdxf(dxf);
    ASSERT_TRUE(read.Ran) << read.Output;
    EXPECT_GT(read.Lines, 50) << read.Output;
    EXPECT_GT(read.Arcs, 0) << "the axes' arcs are bulges";
    EXPECT_EQ(read.Short, 0) << "segments of no length";
    EXPECT_EQ(read.Wild, 0) << "bulges not finite or of 1e6 and more";
}

// The previews' PDF button asked with Qt's plain dialog: a name typed
// without an extension wrote a file of that name, which no viewer opens.
TEST_F(DayPrint, APdfNamedWithoutAnExtensionIsWrittenWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse, nullptr);
    const fs::path typed = Out("typed-profile");
    fs::remove(typed);
    fs::remove(Out("typed-profile.pdf"));
    int previews = 0;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            ++previews;
            AnswerNextFileDialog(typed);
            p->pPDF->click();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    lse->ModeButtonClick(1);
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    lse->ExecDialog = nullptr;
    ASSERT_EQ(previews, 1) << Said();
    EXPECT_FALSE(fs::exists(typed)) << LastAnswer;
    const TPdfCheck pdf = CheckPdf(Out("typed-profile.pdf"), Root / "out");
    EXPECT_TRUE(pdf.Valid) << pdf.Output << "\n" << LastAnswer << "\n" << Said();
}

TEST_F(DayPrint, TheProfileAndTheSuperelevationPrintAndExportWithoutAPrinter)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    ASSERT_EQ(TLEktyp::Printer, &ProgramPrinterAccess()) << "the profile jobs read the program's printer";
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse, nullptr);
    auto* job = dynamic_cast<TLEktyp*>(&lse->Lse->Printing);
    ASSERT_NE(job, nullptr);
    const fs::path profilePdf = Out("profile.pdf"), superPdf = Out("superelevation.pdf");
    int previews = 0;
    std::string status;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            ++previews;
            status = p->StatusText().toStdString();
            AnswerNextFileDialog(p->Job == job ? profilePdf : superPdf);
            p->pPDFClick();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    // The profile: laid out again on the (fallback) paper and printed.
    lse->ModeButtonClick(1);
    job->PrnRec = PrinterInfoRec{};  // no paper stored either
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    ASSERT_EQ(previews, 1) << Said();
    EXPECT_EQ(job->PrnRec.W, 287000);
    EXPECT_FALSE(job->PaperReport.empty());
    EXPECT_NE(status.find(job->PaperReport), std::string::npos) << status;
    const TPdfCheck profile = CheckPdf(profilePdf, Root / "out");
    EXPECT_TRUE(profile.Valid) << profile.Output;
    ASSERT_EQ(profile.Pages, job->Count());
    for (size_t p = 0; p < profile.InkPerPage.size(); ++p)
        EXPECT_GT(profile.InkPerPage[p], 300) << "page " << p + 1;
    // Each page shows the whole of its stretch of the ground and grade
    // lines, both of them, above its datum: a page whose lines are taller
    // than the room the band table leaves (the sample's A4 leaves 6 m at
    // 1:100) takes a vertical scale of its own, which its band table names.
    TLse& l = *lse->Lse;
    const double room =
        (job->PaperInPm.H * job->PrintScaleX - job->AxesNamesBox.H - job->MarginsInPcm.H / 100 * job->PrintScaleX) /
        job->PRatio;
    int shell = 0;
    const std::string pdfText = Shell("pdftotext -layout '" + profilePdf.string() + "' -", shell);
    int ownScales = 0;
    for (int32_t i = 0; i < job->Count(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const profileprint::TPrintingPage& page = *job->PrintingPage(i);
        const int32_t scaleY = page.PageScaleY > 0 ? page.PageScaleY : job->PrintScaleY;
        ownScales += page.PageScaleY > 0 ? 1 : 0;
        const double ratio = static_cast<double>(job->PrintScaleX) / scaleY;
        const double pageRoom = room * job->PRatio / ratio;
        const double from = page.WX1() + (i == 0 ? job->AxesNamesBox.W : 0), to = page.WX2();
        int ground = 0, grade = 0;
        const auto onSheet = [&](double y, int& n) {
            EXPECT_GE(y, page.AxisH - 0.01);
            EXPECT_LE(y, page.AxisH + pageRoom);
            ++n;
        };
        for (const auto& line : l.MLines)
            for (int64_t k = 0; k < line->Points.Count() && k < l.Sections.Count(); ++k) {
                const double x = l.Sections[k]->x;
                if (x < from || x > to || !line->Points[k]->Valid || !line->Props.PrintLine)
                    continue;
                onSheet(line->Points[k]->y + l.Sections[k]->dy, ground);
            }
        // The grade lines every metre.
        for (const auto& line : l.PLines)
            for (double x = std::ceil(from); x <= to; x += 1) {
                double y = 0;
                if (line->Curve.YatX(x, y) < 0)
                    continue;
                onSheet(y + l.Sections.SectionDy(x), grade);
            }
        EXPECT_GT(ground, 0) << "no ground line";
        EXPECT_GT(grade, 0) << "no grade line";
        // The sheet hangs from the page's datum at the page's scale.
        const double foot = (page.Yc() - page.Height() * scaleY / 100 / 2) * ratio;
        EXPECT_NEAR(foot, page.AxisH * ratio - job->AxesNamesBox.H, 1e-6);
        if (page.PageScaleY > 0) {
            EXPECT_NE(pdfText.find("1:" + std::to_string(page.PageScaleY)), std::string::npos)
                << "the page's own scale is not named";
        }
    }
    // The sample has pages whose grade line lies far from the ground.
    EXPECT_GT(ownScales, 0);
    // The differences written upright over the grade line lie whole on the
    // paper: pdftotext, reading beyond the page's edges too, finds none of
    // the upright figures of the sheet above the band table past the page
    // (page 8 read "5." and "6.", page 6 lost the last digit of each).
    const vialtro::testing::TPdfWords words = vialtro::testing::ReadWholePdfWords(profilePdf, Out("profile-words"));
    ASSERT_TRUE(words.Read);
    vialtro::testing::TPdfWords differences = words;
    differences.Words.clear();
    const double bands = (job->AxesNamesBox.H / job->PrintScaleX + job->MarginsInPcm.H / 100) / 0.0254 * 72;
    // The PIs' own upright labels (their chainage and height) stand by the
    // PIs' flags, vertices and curve ends: those are left to their flags.
    const auto byPi = [&](const vialtro::testing::TPdfWord& w) {
        const profileprint::TPrintingPage& page = *job->PrintingPage(w.Page - 1);
        const double x = page.WX1() + (w.X0 + w.X1) / 2 / 72 * 0.0254 * job->PrintScaleX;
        for (const auto& line : l.PLines)
            for (int64_t k = 0; k < line->PIList.Count(); ++k) {
                const TLsePolyPI& pi = *line->PIList.GetItem(k);
                // The vertex, its flag and the ends of its vertical curve.
                for (const double at : {pi.x, pi.x - pi.T, pi.x + pi.T, pi.Flag ? pi.Flag->x() : pi.x})
                    if (std::fabs(x - at) < 0.008 * job->PrintScaleX)
                        return true;
            }
        return false;
    };
    for (const vialtro::testing::TPdfWord& w : words.Words) {
        const bool upright = w.Y1 - w.Y0 > w.X1 - w.X0;
        const bool figure = w.Text.find_first_not_of("0123456789.-") == std::string::npos;
        if (upright && figure && w.Y1 < words.Pages[static_cast<size_t>(w.Page - 1)].Height - bands && !byPi(w))
            differences.Words.push_back(w);
    }
    EXPECT_GT(differences.Words.size(), 50u);
    EXPECT_EQ(vialtro::testing::PdfWordsOffPage(differences), "");
    // Every word of every page, the PIs' flags, their curves' end flags
    // and the diagram bands' labels among them, lies whole on its page and
    // clear of every other word (13 words past the edges and 331 pairs
    // over each other before: the flags' texts in their circles and past
    // the top and the right edge, the cuts in the band table, the page's
    // own scale over its datum mark, the curvature band's radius over its
    // arc length).
    EXPECT_EQ(vialtro::testing::PdfWordsOffPage(words), "");
    EXPECT_EQ(vialtro::testing::PdfWordsOverEachOther(words), "");
    EXPECT_EQ(vialtro::testing::PdfWordsJoiningFigures(words), "");
    // Its DXF: the whole profile as one strip.
    const fs::path profileDxf = Out("profile.dxf");
    AnswerNextFileDialog(profileDxf);
    ProfileAction(*lse, "mi_MhkoDXFOut")->trigger();
    ASSERT_TRUE(fs::exists(profileDxf)) << Said();
    const auto profileAudit = dxftest::AuditWithEzdxf(profileDxf);
    ASSERT_TRUE(profileAudit.Ran) << profileAudit.Output;
    EXPECT_TRUE(profileAudit.Clean) << profileAudit.Output;
    ASSERT_FALSE(l.MLines.Empty());
    EXPECT_GT(OnLayer(profileAudit, l.MLines[0]->Props.Layer), 0) << profileAudit.Output;

    // The superelevation diagram: its preview, its PDF and its DXF, no
    // printer needed.
    auto* super = dynamic_cast<TSuperElevationPrint*>(l.SuperElevationPrint.get());
    ASSERT_NE(super, nullptr);
    super->PrnRec = PrinterInfoRec{};
    ProfileAction(*lse, "mi_SuperElPrint")->trigger();
    ASSERT_EQ(previews, 2) << Said();
    EXPECT_GT(super->Count(), 0);
    EXPECT_EQ(super->PrnRec.W, 287000);
    EXPECT_FALSE(super->PaperReport.empty());
    const TPdfCheck superCheck = CheckPdf(superPdf, Root / "out");
    EXPECT_TRUE(superCheck.Valid) << superCheck.Output;
    ASSERT_EQ(superCheck.Pages, super->Count());
    for (size_t p = 0; p < superCheck.InkPerPage.size(); ++p)
        EXPECT_GT(superCheck.InkPerPage[p], 300) << "page " << p + 1;
    // A band's cell whose text crosses a page break is written whole on the
    // page it stands on: pdftotext, reading beyond the edges too, finds no
    // word past a page's edge.
    const vialtro::testing::TPdfWords superWords = vialtro::testing::ReadWholePdfWords(superPdf, Out("super-words"));
    ASSERT_TRUE(superWords.Read);
    EXPECT_EQ(vialtro::testing::PdfWordsOffPage(superWords), "");
    EXPECT_EQ(vialtro::testing::PdfWordsOverEachOther(superWords), "");
    EXPECT_EQ(vialtro::testing::PdfWordsJoiningFigures(superWords), "");

    // The diagram's DXF through the window's own file choice (the profile's
    // above went through the dialog a user sees).
    const fs::path superDxf = Out("superelevation.dxf");
    lse->ChooseFile = [&](bool, const std::string&, const std::string&) { return superDxf.string(); };
    ProfileAction(*lse, "mi_SuperElDXFOut")->trigger();
    lse->ChooseFile = nullptr;
    ASSERT_TRUE(fs::exists(superDxf)) << Said();
    const auto superAudit = dxftest::AuditWithEzdxf(superDxf);
    ASSERT_TRUE(superAudit.Ran) << superAudit.Output;
    EXPECT_TRUE(superAudit.Clean) << superAudit.Output;
    EXPECT_GT(OnLayer(superAudit, super->PropsEpiklL.Layer) + OnLayer(superAudit, super->PropsEpiklR.Layer), 0)
        << superAudit.Output;
    lse->ExecDialog = nullptr;
}

// The sections' names written into each other: on the English profile
// and superelevation sheets page 8's "97" and "ST8" overlapped at the
// right edge and pages 5 ("54ST5") and 11 ("125ST10") touched, on the
// Greek ones "139" and "Ω'11", "Ω'11" and "146". pdftotext joins texts
// that touch into one word, which the check of words over each other
// cannot see, and the other day tests print the Greek sample alone. Read
// with every text a word of its own, in Greek on the Greek sample and in
// English on the English one, no two texts on one line of the profile,
// superelevation or mass haul sheets (a balancing line across the trough
// and one over the plateau) touch. On the mass haul the balancing line's
// level "188350.08m3" and its free-haul chord's "187600.22m3" were
// written into each other.
struct DayPrintBoth : DayPrint, ::testing::WithParamInterface<std::string> {
    std::string SavedLanguage = CurrentLanguage;
    DayPrintBoth()
    {
        if (GetParam() == "EN") {
            const TTranslationFile table =
                ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
            SetTranslations(table.Entries, table.Present);
            SetTranslationLanguages("EL", "EN");
        }
    }
    ~DayPrintBoth() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        if (GetParam() == "EN") {
            SetTranslationLanguages("EL", SavedLanguage);
            FreeTranslations();
        }
    }
    std::string Sample() const { return GetParam() == "EN" ? "Sample_EN.qzw" : "Sample.qzw"; }
    // The texts of the file that touch.
    std::string Touching(const fs::path& Pdf)
    {
        const vialtro::testing::TPdfWords texts = vialtro::testing::ReadPdfTexts(Pdf, Out(Pdf.stem().string() + "-texts"));
        if (!texts.Read)
            return "the texts of " + Pdf.string() + " were not read";
        return vialtro::testing::PdfWordsTouching(texts);
    }
};

TEST_P(DayPrintBoth, NoTwoTextsOfTheProfileSuperelevationAndMassHaulSheetsTouch)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample(Sample()));
    const TNoViewer noViewer;
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse, nullptr);
    auto* job = dynamic_cast<TLEktyp*>(&lse->Lse->Printing);
    ASSERT_NE(job, nullptr);
    auto* super = dynamic_cast<TSuperElevationPrint*>(lse->Lse->SuperElevationPrint.get());
    ASSERT_NE(super, nullptr);
    const fs::path profilePdf = Out("profile.pdf"), superPdf = Out("superelevation.pdf"), massPdf = Out("masshaul.pdf");
    fs::path next;
    int previews = 0;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            ++previews;
            AnswerNextFileDialog(next);
            p->pPDFClick();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    lse->ModeButtonClick(1);
    job->PrnRec = PrinterInfoRec{};
    next = profilePdf;
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    super->PrnRec = PrinterInfoRec{};
    next = superPdf;
    ProfileAction(*lse, "mi_SuperElPrint")->trigger();
    ASSERT_EQ(previews, 2) << Said();
    ASSERT_TRUE(fs::exists(profilePdf)) << Said();
    ASSERT_TRUE(fs::exists(superPdf)) << Said();
    EXPECT_EQ(Touching(profilePdf), "");
    EXPECT_EQ(Touching(superPdf), "");
    if (TLse::MassHaulSections) {
        lse->ModeButtonClick(3);
        ASSERT_EQ(lse->Lse->LseMode, 3) << Said();
        ASSERT_NE(lse->Lse->BrucknerLine, nullptr) << Said();
        // A balancing line across the sample's trough.
        ASSERT_EQ(lse->Lse->BrucknerLine->InsertDistributionLine(-105000, 0, 1), 0) << Said();
        // And one over the plateau at 188350.08 m3 between its second and
        // third crossings, whose free-haul chord's level (187600.22 m3) was
        // written into the line's own.
        ASSERT_EQ(lse->Lse->BrucknerLine->InsertDistributionLine(188350.08, 1, 2), 0) << Said();
        auto* mass = dynamic_cast<TBrucknerPrint*>(lse->Lse->BrucknerPrint.get());
        ASSERT_NE(mass, nullptr);
        mass->PrnRec = PrinterInfoRec{};
        next = massPdf;
        ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
        ASSERT_EQ(previews, 3) << Said();
        ASSERT_TRUE(fs::exists(massPdf)) << Said();
        EXPECT_EQ(Touching(massPdf), "");
    }
    lse->ExecDialog = nullptr;
}

// Parcels > New Parcel, Printing > Export Plan to DXF: "The export completed
// successfully" and nothing of the parcel in the file; the page PDFs left it
// out as well. The plan's page routine printed no item of the parcels work.
// Every kind the plan draws is in the plan's DXF, in the pages' DXF and on
// the pages of the PDF, each on a layer of its own: parcels drawn in the
// plan with the mouse (their names and the parts the areas' calculation
// gives, the vertex labels it numbers), an expropriation zone, a burden zone
// and an old-road zone, read back by ezdxf and compared with the project.
struct TDxfEntity {
    std::string Layer, Type, Text;
    std::vector<std::pair<double, double>> Points;
};

std::vector<TDxfEntity> ReadDxfEntities(const fs::path& Dxf, const fs::path& Script, std::string& Said)
{
    std::ofstream(Script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "def out(e, pts, text=''):\n"
                             "    print('%s|%s|%s|%s' % (e.dxf.layer, e.dxftype(), text.replace('|', ' '),\n"
                             "          ';'.join('%.4f,%.4f' % (p[0], p[1]) for p in pts)))\n"
                             "for e in doc.modelspace():\n"
                             "    t = e.dxftype()\n"
                             "    if t == 'LWPOLYLINE':\n"
                             "        out(e, list(e.get_points('xy')))\n"
                             "    elif t == 'POLYLINE':\n"
                             "        out(e, [v.dxf.location for v in e.vertices])\n"
                             "    elif t == 'LINE':\n"
                             "        out(e, [e.dxf.start, e.dxf.end])\n"
                             "    elif t == 'HATCH':\n"
                             "        pts = []\n"
                             "        for p in e.paths:\n"
                             "            pts += [v[:2] for v in getattr(p, 'vertices', [])]\n"
                             "        out(e, pts)\n"
                             "    elif t == 'TEXT':\n"
                             "        out(e, [e.dxf.insert], e.dxf.text)\n"
                             "    elif t == 'MTEXT':\n"
                             "        out(e, [e.dxf.insert], e.plain_text())\n"
                             "    elif t in ('CIRCLE', 'ELLIPSE', 'ARC'):\n"
                             "        out(e, [e.dxf.center])\n";
    std::vector<TDxfEntity> entities;
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    if (python.empty()) {
        Said = "python3 with ezdxf is missing";
        return entities;
    }
    int status = 0;
    const std::string read = Shell(python + " '" + Script.string() + "' '" + Dxf.string() + "'", status);
    if (status != 0) {
        Said = read;
        return entities;
    }
    std::istringstream in(read);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string s; std::getline(fields, s, '|');)
            f.push_back(s);
        if (f.size() < 3)
            continue;
        TDxfEntity e{f[0], f[1], f[2], {}};
        if (f.size() > 3) {
            std::istringstream pts(f[3]);
            for (std::string p; std::getline(pts, p, ';');) {
                const size_t comma = p.find(',');
                if (comma != std::string::npos)
                    e.Points.push_back({std::stod(p.substr(0, comma)), std::stod(p.substr(comma + 1))});
            }
        }
        entities.push_back(std::move(e));
    }
    return entities;
}

// Whether an entity of the layer passes through every vertex of the rings
// (to the tenth of a millimetre).
bool LayerHoldsRings(const std::vector<TDxfEntity>& Entities, const std::string& Layer, const parcels::TPolySet& Rings)
{
    for (int32_t i = 0; i < Rings.Count(); ++i) {
        const parcels::TVertexList* ring = Rings.Line(i);
        for (const TDxfEntity& e : Entities) {
            if (e.Layer != Layer)
                continue;
            bool all = ring->First() != nullptr;
            for (const parcels::TVertex* v = ring->First(); all && v; v = v->NextV())
                all = std::any_of(e.Points.begin(), e.Points.end(), [&](const auto& p) {
                    return std::abs(p.first - v->X()) < 1e-4 && std::abs(p.second - v->Y()) < 1e-4;
                });
            if (all)
                return true;
        }
        return false;
    }
    return false;
}

TEST_P(DayPrintBoth, EveryKindThePlanDrawsIsInItsDxfAndOnItsPagesEachOnALayerOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample(Sample()));
    auto* work = dynamic_cast<parcels::TKthmErgo*>(Form->Project->KthmErgo.get());
    ASSERT_NE(work, nullptr);
    TPrinting* printing = ProjectPrinting(*Form->Project);
    ASSERT_NE(printing, nullptr);
    ASSERT_GT(printing->Count(), 0);
    const TPrintingPage& page = *printing->PrintingPage(0);
    const double cx = page.Xc(), cy = page.Yc();
    // Drawn in the plan around the first page's centre, as a user draws
    // them: the menu entry, a click at each corner, Esc.
    QWidget* control = Plan->PolyraControl;
    Plan->Grx()->SetExtents(cx - 60, cx + 60, cy - 60, cy + 60);
    control->repaint();
    QApplication::processEvents();
    // Terrain points and drawing items are not picked while drawing.
    QTest::keyClick(control, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(control, Qt::Key_2, Qt::AltModifier);
    using TCorners = std::vector<std::pair<double, double>>;
    const auto draw = [&](const char* Command, const TCorners& Corners) {
        Plan->Command(Command)->trigger();
        QApplication::processEvents();
        ASSERT_NE(Plan->MouseFunc(), 0) << Command;
        for (const auto& [dx, dy] : Corners) {
            double px = 0, py = 0;
            Plan->Grx()->WorldToPixel(cx + dx, cy + dy, px, py);
            const QPoint at(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
            ASSERT_TRUE(control->rect().contains(at)) << Command;
            QTest::mouseMove(control, at);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
        }
        QTest::keyClick(control, Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(Plan->MouseFunc(), 0) << Command;
    };
    const size_t parcels0 = work->Kthmata().size();
    ASSERT_NO_FATAL_FAILURE(draw("mi_NewKthma", {{-30, -20}, {0, -20}, {0, 20}, {-30, 20}}));
    ASSERT_NO_FATAL_FAILURE(draw("mi_NewKthma", {{0, -20}, {30, -20}, {30, 20}, {0, 20}}));
    ASSERT_EQ(work->Kthmata().size(), parcels0 + 2) << Said();
    ASSERT_NO_FATAL_FAILURE(draw("mi_NewApal", {{-40, -8}, {40, -8}, {40, 8}, {-40, 8}}));
    ASSERT_NO_FATAL_FAILURE(draw("mi_NewEpiv", {{-40, -12}, {40, -12}, {40, 12}, {-40, 12}}));
    ASSERT_NO_FATAL_FAILURE(draw("mi_NewOldRoad", {{-36, 25}, {36, 25}, {36, 30}, {-36, 30}}));
    ASSERT_FALSE(work->Apals().empty());
    ASSERT_FALSE(work->Epivs().empty());
    ASSERT_FALSE(work->OldRoads().empty());
    // Names of their own, and the areas' calculation: the parts of each
    // parcel and the labels of the boundary vertices.
    parcels::TKthma* west = work->Kthmata()[parcels0];
    parcels::TKthma* east = work->Kthmata()[parcels0 + 1];
    west->SetKthmaName("W731");
    east->SetKthmaName("E842");
    Messages.clear();
    Plan->Command("mi_CalcKthmParts")->trigger();
    QApplication::processEvents();
    ASSERT_GT(work->VertexLabels().Items.Count(), 0) << Said();
    ASSERT_GT(west->ApalPartCount(), 0) << "the zone crosses the parcel\n" << Said();

    // The plan's DXF and the pages' DXF.
    const std::string kthmata = work->PrintOptions().Kthmata.Layer, names = work->PrintOptions().KthmNames.Layer,
                      apal = work->PrintOptions().Apal.Layer, epiv = work->PrintOptions().Epiv.Layer,
                      oldRoad = work->PrintOptions().OldRoad.Layer, indices = work->PrintOptions().Indices.Layer,
                      publicPart = work->PrintOptions().EpivArea.Layer;
    for (const char* command : {"mi_DxfOut", "mi_DxfOutPages"}) {
        SCOPED_TRACE(command);
        const fs::path dxf = Out(std::string(command) + ".dxf");
        Plan->AskSaveFileName = [&](const std::string&) { return dxf.string(); };
        Messages.clear();
        Plan->findChild<QAction*>(command)->trigger();
        Plan->AskSaveFileName = nullptr;
        ASSERT_TRUE(fs::exists(dxf)) << Said();
        const auto audit = dxftest::AuditWithEzdxf(dxf);
        ASSERT_TRUE(audit.Ran) << audit.Output;
        EXPECT_TRUE(audit.Clean) << audit.Output;
        std::string said;
        const std::vector<TDxfEntity> entities = ReadDxfEntities(dxf, Out("read-dxf.py"), said);
        ASSERT_FALSE(entities.empty()) << said;
        const auto texts = [&](const std::string& Layer) {
            std::multiset<std::string> t;
            for (const TDxfEntity& e : entities)
                if (e.Layer == Layer && (e.Type == "TEXT" || e.Type == "MTEXT"))
                    t.insert(e.Text);
            return t;
        };
        for (parcels::TKthma* k : {west, east})
            EXPECT_TRUE(LayerHoldsRings(entities, kthmata, *k->PolySet())) << k->KthmaName() << " on " << kthmata;
        EXPECT_EQ(texts(names).count("W731"), 1u) << names;
        EXPECT_EQ(texts(names).count("E842"), 1u) << names;
        for (parcels::TApal* z : work->Apals())
            EXPECT_TRUE(LayerHoldsRings(entities, apal, *z->PolySet())) << apal;
        for (parcels::TEpiv* z : work->Epivs())
            EXPECT_TRUE(LayerHoldsRings(entities, epiv, *z->PolySet())) << epiv;
        for (parcels::TOldRoad* z : work->OldRoads())
            EXPECT_TRUE(LayerHoldsRings(entities, oldRoad, *z->PolySet())) << oldRoad;
        // The public part of the parcel the zone crosses, filled.
        EXPECT_TRUE(LayerHoldsRings(entities, publicPart, *west->ApalPart(0)->EpivPart()->PolySet())) << publicPart;
        // Every vertex label, at its place.
        std::multiset<std::string> labels;
        for (auto* n = work->VertexLabels().Items.First(); n; n = static_cast<parcels::TTextGridItem*>(n->Next()))
            labels.insert(n->Text());
        EXPECT_EQ(texts(indices), labels) << indices;
        // Each kind on a layer of its own.
        EXPECT_EQ(std::set<std::string>({kthmata, names, apal, epiv, oldRoad, indices, publicPart}).size(), 7u);
    }

    // The pages' PDF: the names and the labels are texts of the first page
    // (turned with the page, a text is read whole in the order it was
    // written).
    const fs::path pdf = Out("pages.pdf");
    Plan->AskSaveFileName = [&](const std::string&) { return pdf.string(); };
    Plan->findChild<QAction*>("mi_PrintPdf")->trigger();
    Plan->AskSaveFileName = nullptr;
    ASSERT_TRUE(fs::exists(pdf)) << Said();
    int status = 0;
    std::string first = Shell("pdftotext -raw -f 1 -l 1 '" + pdf.string() + "' -", status);
    ASSERT_EQ(status, 0) << first;
    std::erase_if(first, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    EXPECT_NE(first.find("W731"), std::string::npos) << first;
    EXPECT_NE(first.find("E842"), std::string::npos) << first;
    for (auto* n = work->VertexLabels().Items.First(); n; n = static_cast<parcels::TTextGridItem*>(n->Next()))
        EXPECT_NE(first.find(n->Text()), std::string::npos) << n->Text();
}

// The superelevation's and the mass haul's previews were titled "Print
// profile" (in Greek too): each preview is titled as the menu entry that
// opens it, in the interface's language.
TEST_P(DayPrintBoth, EachProfilePreviewIsTitledAsItsOwnSheet)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const std::pair<const char*, const char*> rows[] = {
        {"Profile", "Εκτύπωση Μηκοτομής"},
        {"Superelevation", "Εκτύπωση Διαγράμματος Επικλίσεων"},
        {"MassHaul", "Εκτύπωση Διαγράμματος Bruckner"},
        {"Areas", "Εκτύπωση Διαγράμματος Επιφανειών"},
        {"EarthMovements", "Εκτύπωση Πίνακα Κίνησης Γαιών"},
    };
    std::set<std::string> titles;
    for (const auto& [sheet, greek] : rows) {
        SCOPED_TRACE(sheet);
        std::string title;
        EXPECT_EQ(WithProfileSheet(sheet, [&](QDialog& d) { title = d.windowTitle().toStdString(); }), 1) << Said();
        EXPECT_EQ(title, TranslateText(greek));
        if (GetParam() == "EN") {
            EXPECT_EQ(title.find_first_of("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"), std::string::npos) << title;
        }
        titles.insert(title);
    }
    EXPECT_EQ(titles.size(), std::size(rows));
}

// Export to DXF of the profile wrote its file and said nothing: every
// DXF export of the profile window's sheets says when it is done, in the
// interface's language.
TEST_P(DayPrintBoth, EveryProfileDxfExportSaysWhenItIsDone)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    fs::create_directories(Out(""));
    for (const char* command : {"mi_MhkoDXFOut", "mi_SuperElDXFOut", "mi_BrucknerDXFOut", "mi_SurfDXFOut"}) {
        SCOPED_TRACE(command);
        const fs::path file = Out(std::string(command) + ".dxf");
        // The profile's own export asks with the dialog a user sees.
        if (std::string(command) == "mi_MhkoDXFOut")
            AnswerNextFileDialog(file);
        else
            lse->ChooseFile = [&](bool, const std::string&, const std::string&) { return file.string(); };
        Messages.clear();
        ProfileAction(*lse, command)->trigger();
        lse->ChooseFile = nullptr;
        EXPECT_TRUE(fs::exists(file)) << Said();
        std::vector<std::string> said;
        for (const TMessageRequest& m : Messages)
            said.push_back(m.Text);
        EXPECT_EQ(said, std::vector<std::string>{TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία")});
    }
}

// The Greek profile and sections windows were captioned «Μηκοτομή
// (Κεντρικός άξο..)»: the road's short name of 13 letters. Their captions
// name the road whole, as the workspace bar does.
TEST_P(DayPrintBoth, TheWorkWindowsCaptionsNameTheRoadWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const TRoadSet* set = Form->Project->Manager->RoadSetById(CentralRoadSet());
    ASSERT_NE(set, nullptr);
    ASSERT_GE(QString::fromStdString(set->Name).size(), 16) << set->Name;
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    EXPECT_EQ(lse->windowTitle().toStdString(), TranslateText("Μηκοτομή") + " (" + set->Name + ")");
    TDiaForm* sections = ShowSections();
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->windowTitle().toStdString(), TranslateText("Διατομές") + " (" + set->Name + ")");
    EXPECT_EQ(Form->Action("tlbLse")->text(), lse->windowTitle());
}

INSTANTIATE_TEST_SUITE_P(BothSamples, DayPrintBoth, ::testing::Values("EL", "EN"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });


// The section window's preview of the current section: its page fitted at
// once, then PDF, DXF and PDF again in a row, each written, the second PDF
// on the paper of the first.
TEST_F(DayPrint, TheSectionPreviewWritesPdfDxfAndPdfInARow)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    auto* window = ShowSections();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->Sec, nullptr);
    ASSERT_NE(window->Sec->Diatomh, nullptr);
    const fs::path first = Out("section-1.pdf"), dxf = Out("section.dxf"), second = Out("section-2.pdf");
    int shown = 0;
    double imageWidth = 0, boxWidth = 0;
    window->ExecDialog = [&](QDialog& d) {
        auto* p = dynamic_cast<TD_PrintForm*>(&d);
        if (!p)
            return static_cast<int>(QDialog::Rejected);
        ++shown;
        imageWidth = p->Image1->width();
        boxWidth = p->ScrollBox1->width();
        std::vector<fs::path> files{first, dxf, second};
        p->AskFile = [&files](const char*) {
            const fs::path f = files.front();
            files.erase(files.begin());
            return f.string();
        };
        p->PdfClick();
        p->DxfClick();
        p->PdfClick();
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* preview = window->findChild<QAction*>("btnPreview");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    preview->trigger();
    ASSERT_EQ(shown, 1) << Said();
    EXPECT_GT(imageWidth, boxWidth / 2) << "the page opens fitted";
    const TPdfCheck a = CheckPdf(first, Root / "out"), b = CheckPdf(second, Root / "out");
    EXPECT_TRUE(a.Valid) << a.Output;
    EXPECT_TRUE(b.Valid) << b.Output;
    ASSERT_EQ(a.Pages, 1);
    ASSERT_EQ(b.Pages, 1);
    EXPECT_GT(a.InkPerPage[0], 300);
    EXPECT_GT(b.InkPerPage[0], 300);
    int status = 0;
    const auto size = [&](const fs::path& f) {
        const std::string info = Shell("pdfinfo '" + f.string() + "'", status);
        const size_t at = info.find("Page size:");
        return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
    };
    EXPECT_EQ(size(second), size(first)) << "the PDF after the DXF keeps the paper";
    ASSERT_TRUE(fs::exists(dxf)) << Said();
    const auto audit = dxftest::AuditWithEzdxf(dxf);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    int entities = 0;
    for (const auto& [key, n] : audit.Counts)
        entities += n;
    EXPECT_GT(entities, 10) << audit.Output;
    window->ExecDialog = nullptr;
}

// The section preview's Print frame without a printer said "Printing
// failed."; it says that there is no printer, as the other previews do,
// and the preview goes on.
TEST_F(DayPrint, TheSectionPreviewsPrintWithoutAPrinterSaysThereIsNone)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    if (ProgramPrinterAccess().HasDevice())
        GTEST_SKIP() << "a printer is installed";
    auto* window = ShowSections();
    ASSERT_NE(window, nullptr);
    const TNoViewer noViewer;
    int shown = 0;
    std::vector<std::string> said;
    window->ExecDialog = [&](QDialog& d) {
        auto* p = dynamic_cast<TD_PrintForm*>(&d);
        if (!p)
            return static_cast<int>(QDialog::Rejected);
        ++shown;
        auto* print = p->findChild<QToolButton*>("bPrint");
        if (!print)
            return static_cast<int>(QDialog::Rejected);
        Messages.clear();
        QTest::mouseClick(print, Qt::LeftButton);
        for (const TMessageRequest& m : Messages)
            said.push_back(m.Text);
        // The preview still writes its PDF.
        const fs::path pdf = Out("section-after.pdf");
        p->AskFile = [&](const char*) { return pdf.string(); };
        p->PdfClick();
        if (!fs::exists(pdf))
            said.push_back("no PDF after the print");
        return static_cast<int>(QDialog::Rejected);
    };
    QAction* preview = window->findChild<QAction*>("btnPreview");
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    window->ExecDialog = nullptr;
    ASSERT_EQ(shown, 1) << Said();
    EXPECT_EQ(said, (std::vector<std::string>{TranslateText("Δεν βρέθηκε εκτυπωτής.")}));
}

}  // namespace

namespace {

// The mass haul of the sample's computed sections, with a balancing line:
// its preview prints to PDF on the fallback paper and its DXF holds the
// curve. The curve comes from the sections through the program's provider.
TEST_F(DayPrint, TheMassHaulPrintsAndExportsWithoutAPrinter)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse, nullptr);
    lse->ModeButtonClick(3);
    ASSERT_EQ(lse->Lse->LseMode, 3) << Said();
    ASSERT_NE(lse->Lse->BrucknerLine, nullptr) << Said();
    // A balancing line across the sample's trough.
    ASSERT_EQ(lse->Lse->BrucknerLine->InsertDistributionLine(-105000, 0, 1), 0) << Said();
    auto* job = dynamic_cast<TBrucknerPrint*>(lse->Lse->BrucknerPrint.get());
    ASSERT_NE(job, nullptr);
    job->PrnRec = PrinterInfoRec{};
    const fs::path pdf = Out("masshaul.pdf"), dxf = Out("masshaul.dxf");
    int previews = 0;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            ++previews;
            AnswerNextFileDialog(pdf);
            p->pPDFClick();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    ASSERT_EQ(previews, 1) << Said();
    EXPECT_EQ(job->PrnRec.W, 287000);
    EXPECT_FALSE(job->PaperReport.empty());
    const TPdfCheck check = CheckPdf(pdf, Root / "out");
    EXPECT_TRUE(check.Valid) << check.Output;
    ASSERT_EQ(check.Pages, job->Count());
    for (size_t p = 0; p < check.InkPerPage.size(); ++p)
        EXPECT_GT(check.InkPerPage[p], 300) << "page " << p + 1;
    // A band's cell or point whose text crosses a page break is written
    // whole on the page it stands on ("6281.70" printed "6281." on one page
    // and ".70" on the next): pdftotext, reading beyond the page's edges
    // too, finds no word past an edge.
    const vialtro::testing::TPdfWords words = vialtro::testing::ReadWholePdfWords(pdf, Out("masshaul-words"));
    ASSERT_TRUE(words.Read);
    EXPECT_EQ(vialtro::testing::PdfWordsOffPage(words), "");
    EXPECT_EQ(vialtro::testing::PdfWordsOverEachOther(words), "");
    EXPECT_EQ(vialtro::testing::PdfWordsJoiningFigures(words), "");
    AnswerNextFileDialog(dxf);
    ProfileAction(*lse, "mi_BrucknerDXFOut")->trigger();
    ASSERT_TRUE(fs::exists(dxf)) << Said();
    const auto audit = dxftest::AuditWithEzdxf(dxf);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    EXPECT_GT(OnLayer(audit, job->PropsBruckner.Layer), 0) << audit.Output;
    lse->ExecDialog = nullptr;

    // The balancing lines' lengths and overhauls, as the screen writes
    // them, are on the PDF's pages and among the DXF's texts (they carried
    // only the lines' levels and free-haul chords).
    const TBrucknerLine& curve = *lse->Lse->BrucknerLine;
    std::vector<std::string> expected;
    for (int32_t k = 0; k < curve.DistrLines.Count(); ++k) {
        const TDistributionLine& d = *curve.DistrLines.getitem(k);
        if (!d.Line || !d.HasSpan())
            continue;
        for (int32_t i = std::min(d.Left, d.Right) + 1; i <= std::max(d.Left, d.Right); ++i)
            expected.push_back(FixedText(Round2(d.Line->getpoint(i)->X) - Round2(d.Line->getpoint(i - 1)->X), 2) + "m");
    }
    for (int32_t n = 0; n < curve.MovementTable.RowCount(); ++n) {
        THaulLabelPlace at;
        if (HaulLabelPlace(curve.MovementTable.Item(n), curve.Option_Lf, at))
            expected.push_back(FixedText(curve.MovementTable.Item(n).Col(7), 2) + " (km*m3)");
    }
    ASSERT_FALSE(expected.empty()) << "the sample's mass haul has a balancing line";
    int shell = 0;
    const std::string pdfText = Shell("pdftotext '" + pdf.string() + "' -", shell);
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    ASSERT_FALSE(python.empty());
    const std::string dxfText = Shell(
        python + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                 "print('|'.join(e.dxf.text if e.dxftype() == 'TEXT' else e.plain_text() "
                 "for e in d.modelspace() if e.dxftype() in ('TEXT', 'MTEXT')))\" '" + dxf.string() + "'",
        shell);
    for (const std::string& t : expected) {
        EXPECT_NE(pdfText.find(t), std::string::npos) << t << " not in the PDF:\n" << pdfText;
        EXPECT_NE(dxfText.find(t), std::string::npos) << t << " not in the DXF:\n" << dxfText;
    }
}

// The profile saved while its window shows the mass haul, the areas, the
// print layout, the drawing or after the superelevation's preview opens
// again whole: a mode left on Save lost the road's profile ("... is damaged
// and was not loaded").
TEST_F(DayPrint, AProfileSavedInAnyModeOfItsWindowOpensAgainAsItWas)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->Lse, nullptr);
    lse->ExecDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    const auto profileBlocks = [](TProject& project) {
        std::vector<TProject::TSavedBlock> blocks;
        for (const TProject::TSavedBlock& b : project.SavedBlocks())
            if (b.Name.rfind("Lse", 0) == 0)
                blocks.push_back(b);
        return blocks;
    };
    struct TRow {
        const char* Name;
        std::function<void()> Enter;
        int Mode;
    };
    const std::vector<TRow> rows = {
        {"mass haul", [&] { lse->ModeButtonClick(3); }, 3},
        {"areas", [&] { lse->ModeButtonClick(2); }, 2},
        {"print layout", [&] { lse->ModeButtonClick(1); }, 1},
        {"drawing", [&] { lse->ModeButtonClick(4); }, 4},
        {"superelevation preview", [&] { ProfileAction(*lse, "mi_SuperElPrint")->trigger(); }, -1},
        {"mass haul after the superelevation", [&] { lse->ModeButtonClick(3); }, 3},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Messages.clear();
        row.Enter();
        if (row.Mode >= 0) {
            ASSERT_EQ(lse->Lse->LseMode, row.Mode) << Said();
        }
        ASSERT_TRUE(Form->SaveFile()) << Said();
        const std::vector<TProject::TSavedBlock> held = profileBlocks(*Form->Project);
        ASSERT_FALSE(held.empty());
        const fs::path copy = Out(std::string("saved in ") + row.Name + ".qzw");
        fs::copy_file(Form->Project->FName, copy, fs::copy_options::overwrite_existing);
        Messages.clear();
        TProject read;
        ASSERT_TRUE(read.ReadDocument(copy));
        EXPECT_TRUE(Messages.empty()) << Said();
        const int32_t set = CentralRoadSet();
        auto* again = dynamic_cast<TLse*>(read.LseByRoadSetId(set));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Sections.Count(), lse->Lse->Sections.Count());
        EXPECT_EQ(again->PLines.Count(), lse->Lse->PLines.Count());
        EXPECT_TRUE(profileBlocks(read) == held) << "the profile's blocks read back differ";
    }
    lse->ExecDialog = nullptr;
}

// The preview's PDF of the mass haul is the mass-haul diagram, on its
// volume scale, not the areas diagram the profile's print mode would draw
// on it (an output forced the profile into the print mode for every job,
// and the pages showed the areas flat on the mass haul's scale); the
// profile is back in the mass-haul mode after it.
TEST_F(DayPrint, TheMassHaulPdfIsNotDrawnAsTheAreasDiagram)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    TLseForm* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMassHaul(lse));
    auto* job = dynamic_cast<TBrucknerPrint*>(lse->Lse->BrucknerPrint.get());
    ASSERT_NE(job, nullptr);
    job->PrnRec = PrinterInfoRec{};
    const fs::path pdf = Out("masshaul-scale.pdf");
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            AnswerNextFileDialog(pdf);
            p->pPDFClick();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    lse->ExecDialog = nullptr;
    ASSERT_TRUE(fs::exists(pdf)) << Said();
    int status = 0;
    const std::string text = Shell("pdftotext -f 1 -l 1 '" + pdf.string() + "' -", status);
    ASSERT_EQ(status, 0) << text;
    EXPECT_NE(text.find(" m3"), std::string::npos) << text;
    EXPECT_EQ(text.find(" m2"), std::string::npos) << text;
    EXPECT_EQ(lse->Lse->LseMode, 3);
}

// The shown tool buttons of a dialog whose words (not initials such as
// "PDF") are written in Latin letters, on the Greek interface.
std::vector<std::string> LatinButtonTexts(QDialog& d)
{
    std::vector<std::string> english;
    d.show();
    QApplication::processEvents();
    for (const QToolButton* b : d.findChildren<QToolButton*>()) {
        const QString text = b->text();
        if (!b->isVisible() || text.isEmpty() || text == text.toUpper())
            continue;
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128 && c.isLetter(); }))
            english.push_back(b->objectName().toStdString() + ": " + text.toStdString());
    }
    d.hide();
    return english;
}

// The print preview's buttons speak the interface's language: in Greek
// no caption is an English word (the page's print button read "Print");
// only the names of formats (PDF) stay as they are.
TEST_F(DayPrint, ThePrintPreviewsButtonsAreInTheInterfacesLanguage)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    TLseForm* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMassHaul(lse));
    std::vector<std::string> english;
    int previews = 0;
    lse->ExecDialog = [&](QDialog& d) {
        if (dynamic_cast<TL_PrintForm*>(&d)) {
            ++previews;
            english = LatinButtonTexts(d);
        }
        return static_cast<int>(QDialog::Rejected);
    };
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    lse->ExecDialog = nullptr;
    ASSERT_EQ(previews, 1) << Said();
    EXPECT_TRUE(english.empty()) << english.front();
}

// The preview's page print without a printer says that there is none, in
// the interface's language, and the preview stays usable: the printer's
// English error escaped as a failure of the program.
TEST_F(DayPrint, ThePreviewsPagePrintWithoutAPrinterSaysThereIsNone)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    TLseForm* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMassHaul(lse));
    bool printed = false, noPrinter = false;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
            noPrinter = ProgramPrinter().outputFormat() == QPrinter::PdfFormat && ProgramPrinter().outputFileName().isEmpty();
            if (noPrinter) {
                p->bPrintClick();
                printed = true;
            }
        }
        return static_cast<int>(QDialog::Rejected);
    };
    Messages.clear();
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    lse->ExecDialog = nullptr;
    if (!noPrinter)
        GTEST_SKIP() << "a printer is installed";
    ASSERT_TRUE(printed);
    ASSERT_EQ(Messages.size(), 1u) << Said();
    EXPECT_EQ(Messages[0].Text, TranslateText("Δεν βρέθηκε εκτυπωτής."));
    EXPECT_EQ(lse->Lse->LseMode, 3);
}

// The profile's and the mass haul's previews of the sample's stored pages
// said nothing of there being no printer (the superelevation's and the
// section's do), and entering the print layout asked to lay the pages out
// again for a printer's page there is none of, which changed nothing.
TEST_F(DayPrint, TheProfileAndMassHaulPreviewsSayThereIsNoPrinterAndAskNothingOfItsPage)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    if (ProgramPrinterAccess().HasDevice())
        GTEST_SKIP() << "a printer is installed";
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    std::vector<std::string> statuses;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<TL_PrintForm*>(&d))
            statuses.push_back(p->StatusText().toStdString());
        return static_cast<int>(QDialog::Rejected);
    };
    // Pages laid out once and kept, from a paper that is no printer's
    // default.
    lse->ModeButtonClick(1);
    lse->ModeButtonClick(0);
    ASSERT_GT(lse->Lse->Printing.PageCount(), 0) << Said();
    lse->Lse->Printing.PaperInPm = {0.5, 0.4};
    Messages.clear();
    lse->ModeButtonClick(1);
    ASSERT_EQ(lse->Lse->LseMode, 1) << Said();
    for (const TMessageRequest& m : Messages)
        EXPECT_EQ(m.Text.find(TranslateText(
                      "Η σελίδα του εκτυπωτή δεν είναι ίδια με αυτές των πλαισίων.#13Προτείνεται η αναδημιουργία των σελίδων.")),
                  std::string::npos)
            << m.Text;
    ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    if (TLse::MassHaulSections) {
        lse->ModeButtonClick(3);
        ASSERT_EQ(lse->Lse->LseMode, 3) << Said();
        ProfileAction(*lse, "mi_lsePrintPreview")->trigger();
    }
    lse->ExecDialog = nullptr;
    ASSERT_EQ(statuses.size(), TLse::MassHaulSections ? 2u : 1u) << Said();
    for (const std::string& status : statuses)
        EXPECT_NE(status.find(TranslateText("Δεν βρέθηκε εκτυπωτής")), std::string::npos) << status;
}

// The print layout entered from the mass haul for the first time shows
// the profile at the scales it had, not squeezed into a line on the mass
// haul's scale of volumes (the layout kept the diagram's view).
TEST_F(DayPrint, ThePrintLayoutEnteredFromTheMassHaulShowsTheProfileAtItsOwnScale)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TLseForm* lse = ShowProfile();
    ASSERT_NE(lse, nullptr);
    ASSERT_NE(lse->LseGrx(), nullptr);
    if (lse->Lse->LseMode != 0)
        lse->ModeButtonClick(0);
    ASSERT_EQ(lse->Lse->LseMode, 0);
    const TGrxLse& view = *lse->LseGrx();
    const double scaleX = view.ViewScaleX, scaleY = view.ViewScaleY;
    lse->ModeButtonClick(3);
    ASSERT_EQ(lse->Lse->LseMode, 3) << Said();
    ASSERT_GT(scaleY / view.ViewScaleY, 100) << "the mass haul's volumes are drawn at a smaller scale";
    lse->ModeButtonClick(1);
    ASSERT_EQ(lse->Lse->LseMode, 1) << Said();
    EXPECT_DOUBLE_EQ(view.ViewScaleY, scaleY);
    EXPECT_DOUBLE_EQ(view.ViewScaleX, scaleX);
}

// The earth-movement table's preview opens with room for its page: a
// window as small as its tool and status bars showed no page at all.
TEST_F(DayPrint, TheEarthMovementTablePreviewOpensWithRoomForItsPage)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    TLseForm* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMassHaul(lse));
    QAction* movements = ProfileAction(*lse, "mi_LsePrintMovements");
    ASSERT_NE(movements, nullptr);
    ASSERT_TRUE(movements->isEnabled());
    int previews = 0, rows = 0;
    QSize box;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<kesgrid::TfrmKesgridPreview*>(&d)) {
            ++previews;
            p->show();
            QApplication::processEvents();
            box = p->PreviewArea->size();
            rows = p->Grid() ? p->Grid()->RowCount() : 0;
            p->hide();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    movements->trigger();
    lse->ExecDialog = nullptr;
    ASSERT_EQ(previews, 1) << Said();
    EXPECT_GT(rows, 4);
    EXPECT_GE(box.width(), 400);
    EXPECT_GE(box.height(), 300);
}

// Without a printer the earth-movement table's Print writes the PDF file
// the user names, the table's rows on it; the printer without a file
// printed nothing and said nothing, and stayed unusable after.
TEST_F(DayPrint, TheEarthMovementTablePrintsToAPdfWithoutAPrinter)
{
    if (!TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    TLseForm* lse = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowMassHaul(lse));
    // A balancing line across the sample's trough: the table has its rows.
    ASSERT_EQ(lse->Lse->BrucknerLine->InsertDistributionLine(-105000, 0, 1), 0) << Said();
    const fs::path first = Out("movements.pdf"), second = Out("movements-again.pdf");
    bool pdfPrinter = false;
    lse->ExecDialog = [&](QDialog& d) {
        if (auto* p = dynamic_cast<kesgrid::TfrmKesgridPreview*>(&d)) {
            p->show();
            QApplication::processEvents();
            pdfPrinter = p->Printer().outputFormat() == QPrinter::PdfFormat && p->Printer().outputFileName().isEmpty();
            if (!pdfPrinter)
                return static_cast<int>(QDialog::Rejected);
            for (const fs::path& file : {first, second}) {
                AnswerNextFileDialog(file);
                p->cmdPrintClick();
            }
            p->hide();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    ProfileAction(*lse, "mi_LsePrintMovements")->trigger();
    lse->ExecDialog = nullptr;
    if (!pdfPrinter)
        GTEST_SKIP() << "a printer is installed: the preview prints on it";
    for (const fs::path& file : {first, second}) {
        ASSERT_TRUE(fs::exists(file)) << file << "\n" << Said();
        int status = 0;
        EXPECT_NE(Shell("qpdf --check '" + file.string() + "'", status).find("No syntax or stream"), std::string::npos);
        const std::string text = Shell("pdftotext '" + file.string() + "' -", status);
        EXPECT_EQ(status, 0) << text;
        EXPECT_NE(text.find("0+000.00"), std::string::npos) << text;
    }
    for (const TMessageRequest& m : Messages)
        EXPECT_EQ(m.Text.find(TranslateText("Η εκτύπωση απέτυχε.")), std::string::npos) << m.Text;
}

// Every output route of the sample into a place that takes no file: a name
// that is a folder, a folder that is not there, a folder under a file. Each
// says which file and why, in the interface's language, and claims nothing
// done. The profile previews' PDF button let the writer's error escape as a
// fault of the program; the others said the system's words, in English in
// the Greek interface and in the machine's language in the English one,
// Save As named its own hidden file, the section sheets said no reason and
// the earth movement table's print said neither why nor which file.
struct TWriteFailureRow {
    const char* Route;
    const char* Extension;
    bool MassHaul;  // needs the sections' mass haul
};
const TWriteFailureRow WriteFailureRows[] = {
    {"SaveAs", ".qzw", false},
    {"PlanPdf", ".pdf", false},
    {"PlanDxf", ".dxf", false},
    {"PlanDxfPages", ".dxf", false},
    {"ProfilePdf", ".pdf", false},
    {"SuperelevationPdf", ".pdf", false},
    {"MassHaulPdf", ".pdf", true},
    {"SightDistancesPdf", ".pdf", false},
    {"SectionPdf", ".pdf", false},
    {"SectionDxf", ".dxf", false},
    {"PrintSectionsPdf", ".pdf", false},
    {"EarthMovementTablePrint", ".pdf", true},
    {"VertexListXlsx", ".xlsx", false},
    {"EarthworksTableXlsx", ".xlsx", false},
    {"EarthworksAllRoadsXlsx", ".xlsx", false},
};
struct TWriteFailureKind {
    const char* Name;
    int Error;  // what the system says of the place
};
// The system's own file system, which takes no file even from root (0: what
// the system says there, asked of it directly).
const TWriteFailureKind WriteFailureKinds[] = {
    {"NameOfAFolder", EISDIR}, {"MissingFolder", ENOENT}, {"FolderUnderAFile", ENOTDIR}, {"SystemFolder", 0}};

struct WriteFailure : DayPrint,
                      ::testing::WithParamInterface<std::tuple<std::string, size_t, size_t>> {
    std::string SavedLanguage = CurrentLanguage;
    WriteFailure()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", std::get<0>(GetParam()));
    }
    ~WriteFailure() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
    const TWriteFailureRow& Row() const { return WriteFailureRows[std::get<1>(GetParam())]; }
    const TWriteFailureKind& Kind() const { return WriteFailureKinds[std::get<2>(GetParam())]; }
    // The file the user names for the route, in a place that takes none.
    fs::path Target() const
    {
        const std::string name = std::string("out") + Row().Extension;
        const std::string kind = Kind().Name;
        if (kind == "NameOfAFolder") {
            fs::create_directories(Out(name));
            return Out(name);
        }
        if (kind == "MissingFolder")
            return Out("missing") / name;
        if (kind == "SystemFolder")
            return fs::path("/sys") / ("vialtro-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(Out("plain")) << "x";
        return Out("plain") / name;
    }
    // The route of the row writing into File, as a user does.
    void Run(const fs::path& File)
    {
        const std::string route = Row().Route;
        const std::string file = File.string();
        if (route == "SaveAs") {
            Form->SaveFileTo(File);
            return;
        }
        if (route.rfind("Plan", 0) == 0) {
            Plan->AskSaveFileName = [&](const std::string&) { return file; };
            Plan->findChild<QAction*>(route == "PlanPdf"   ? "mi_PrintPdf"
                                      : route == "PlanDxf" ? "mi_DxfOut"
                                                           : "mi_DxfOutPages")
                ->trigger();
            Plan->AskSaveFileName = nullptr;
            return;
        }
        if (route == "VertexListXlsx") {
            TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
            ASSERT_NE(central, nullptr);
            Plan->Grx()->ClearSelected();
            central->SelectItem();
            Plan->Grx()->SetCurrentItem(central);
            int shown = 0;
            Plan->ExecDialog = [&](QDialog& d) {
                if (auto* list = dynamic_cast<TfrmKoryfesList*>(&d)) {
                    ++shown;
                    list->ExportXlsx(File);
                }
                return static_cast<int>(QDialog::Rejected);
            };
            Plan->findChild<QAction*>("mi_RoadKorifes")->trigger();
            Plan->ExecDialog = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        if (route == "EarthworksTableXlsx") {
            ASSERT_TRUE(WithEarthworksTable([&](TD_XomForm& table) { table.ExportSpreadsheet(File); })) << Said();
            return;
        }
        if (route == "EarthworksAllRoadsXlsx") {
            auto* window = ShowSections();
            ASSERT_NE(window, nullptr);
            QAction* all = SectionsCommand(*window, "Εξαγωγή Πινάκα Χωματισμών");
            ASSERT_NE(all, nullptr);
            window->ChooseFile = [&](bool, const std::string&, const std::string&) { return file; };
            all->trigger();
            window->ChooseFile = nullptr;
            return;
        }
        if (route == "SightDistancesPdf") {
            const bool previewed = WithSightPreview([&](sight::TR_VisibilityPrintForm& preview) {
                preview.AskFile = [&](const char*) { return file; };
                preview.pPDF->click();
            });
            ASSERT_TRUE(previewed) << Said();
            return;
        }
        if (route == "PrintSectionsPdf") {
            auto* window = ShowSections();
            ASSERT_NE(window, nullptr);
            QAction* print = SectionsCommand(*window, "Εκτύπωση Διατομών");
            ASSERT_NE(print, nullptr);
            int shown = 0;
            window->ExecDialog = [&](QDialog& d) {
                if (auto* form = dynamic_cast<TD_Select4PrintForm*>(&d)) {
                    ++shown;
                    form->show();
                    form->Printer().setOutputFormat(QPrinter::PdfFormat);
                    form->Printer().setOutputFileName(QString());
                    form->AskPdfFile = [&] { return file; };
                    form->BtnPrintClick();
                }
                return static_cast<int>(QDialog::Rejected);
            };
            print->trigger();
            window->ExecDialog = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        if (route.rfind("Section", 0) == 0) {
            auto* window = ShowSections();
            ASSERT_NE(window, nullptr);
            int shown = 0;
            window->ExecDialog = [&](QDialog& d) {
                if (auto* p = dynamic_cast<TD_PrintForm*>(&d)) {
                    ++shown;
                    p->AskFile = [&](const char*) { return file; };
                    route == "SectionPdf" ? p->PdfClick() : p->DxfClick();
                }
                return static_cast<int>(QDialog::Rejected);
            };
            window->findChild<QAction*>("btnPreview")->trigger();
            window->ExecDialog = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        const std::string sheet = route == "EarthMovementTablePrint" ? "EarthMovements" : route.substr(0, route.size() - 3);
        const int shown = WithProfileSheet(sheet, [&](QDialog& d) {
            if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
                p->AskFile = [&](const char*) { return file; };
                p->pPDFClick();
            } else if (auto* g = dynamic_cast<kesgrid::TfrmKesgridPreview*>(&d)) {
                g->Printer().setOutputFormat(QPrinter::PdfFormat);
                g->Printer().setOutputFileName(QString::fromStdString(file));
                g->cmdPrintClick();
            }
        });
        ASSERT_EQ(shown, 1) << Said();
    }
};

// With the program's printer printing to a file, Print frame of the
// profile's, the superelevation's, the mass haul's and the sight
// distances' sheets proposed one name, "<project>_Page 1.pdf", in the
// printer file's folder: a Yes to replacing it wrote one sheet over
// another. Each proposes its own sheet's name. The profile previews' status
// bar said "No printer was found." of a printer that writes the file. The
// Greek interface proposed «Sample_Μηκοτομή_Page 1.pdf», its "Page" an
// English word: the page's word is the interface's.
TEST_P(DayPrintBoth, EverySheetPrintedIntoThePrintersFileProposesANameOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample(Sample()));
    const TPrinterPutBack putBack;
    ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
    ProgramPrinter().setOutputFileName(QString::fromStdString(Out("printer.pdf").string()));
    // The next file dialog: the name it proposes, then cancelled.
    std::vector<std::string> proposed;
    QTimer reader;
    reader.setInterval(20);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const QStringList files = dialog->selectedFiles();
        proposed.push_back(files.isEmpty() ? std::string() : fs::path(files.front().toStdString()).filename().string());
        dialog->reject();
    });
    reader.start();
    std::vector<std::string> statuses;
    for (const char* sheet : {"Profile", "Superelevation", "MassHaul"}) {
        if (std::string(sheet) == "MassHaul" && !TLse::MassHaulSections)
            continue;
        const int shown = WithProfileSheet(sheet, [&](QDialog& d) {
            if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
                statuses.push_back(p->StatusText().toStdString());
                p->bPrintClick();
            }
        });
        ASSERT_EQ(shown, 1) << sheet << "\n" << Said();
    }
    ASSERT_TRUE(WithSightPreview([&](sight::TR_VisibilityPrintForm& preview) { preview.bPrint->click(); })) << Said();
    reader.stop();
    const size_t sheets = TLse::MassHaulSections ? 4u : 3u;
    ASSERT_EQ(proposed.size(), sheets) << Said();
    const std::string stem = Form->Project->FName.stem().string();
    for (const std::string& name : proposed)
        EXPECT_EQ(name.rfind(stem + "_", 0), 0u) << name;
    EXPECT_EQ(std::set<std::string>(proposed.begin(), proposed.end()).size(), sheets)
        << "two sheets propose one file: " << ::testing::PrintToString(proposed);
    EXPECT_EQ(proposed[0], stem + "_" + TranslateText("Μηκοτομή") + "_" + TranslateText("Σελίδα") + " 1.pdf");
    for (const std::string& name : proposed) {
        SCOPED_TRACE(name);
        const std::string page = GetParam() == "EN" ? "_Page 1.pdf" : "_Σελίδα 1.pdf";
        ASSERT_GE(name.size(), page.size());
        EXPECT_EQ(name.substr(name.size() - page.size()), page);
    }
    for (const std::string& status : statuses)
        EXPECT_EQ(status.find(TranslateText("Δεν βρέθηκε εκτυπωτής")), std::string::npos) << status;
}

bool HasGreekLetter(const std::string& Text)
{
    const QString t = QString::fromStdString(Text);
    return std::any_of(t.begin(), t.end(), [](QChar c) {
        return (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF);
    });
}

TEST_P(WriteFailure, SaysWhichFileAndWhyInTheInterfacesLanguageAndClaimsNothingDone)
{
    if (Row().MassHaul && !TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const TNoViewer noViewer;
    const fs::path target = Target();
    const std::string before = Form->Project->FName.string();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run(target));
    ASSERT_FALSE(Messages.empty()) << "nothing said";
    int error = Kind().Error;
    if (error == 0) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        error = errno;
        ASSERT_LT(fd, 0) << target << " takes a file here";
    }
    const std::string reason = FileErrorReason(error);
    bool named = false;
    for (const TMessageRequest& m : Messages) {
        SCOPED_TRACE(m.Text);
        if (m.Text.find(target.string()) != std::string::npos && m.Text.find(reason) != std::string::npos)
            named = true;
        if (std::get<0>(GetParam()) == "EN") {
            EXPECT_FALSE(HasGreekLetter(m.Text)) << "Greek in the English interface";
        } else {
            EXPECT_TRUE(HasGreekLetter(m.Text)) << "not in Greek";
        }
        EXPECT_EQ(m.Text.find(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία")), std::string::npos);
        EXPECT_EQ(m.Text.find("restart"), std::string::npos);
        EXPECT_NE(m.Kind, TMsgKind::Information) << "told as done";
    }
    EXPECT_TRUE(named) << "no message names " << target << " with \"" << reason << "\":\n" << Said();
    EXPECT_FALSE(fs::is_regular_file(target));
    // Nothing left beside it: no hidden file of the writer's own.
    if (fs::is_directory(target.parent_path())) {
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        }
    }
    EXPECT_EQ(Form->Project->FName.string(), before) << "the project took the name it was not saved under";
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoute, WriteFailure,
    ::testing::Combine(::testing::Values(std::string("EN"), std::string("EL")),
                       ::testing::Range<size_t>(0, std::size(WriteFailureRows)),
                       ::testing::Range<size_t>(0, std::size(WriteFailureKinds))),
    [](const auto& Info) {
        return std::get<0>(Info.param) + "_" + WriteFailureRows[std::get<1>(Info.param)].Route + "_" +
               WriteFailureKinds[std::get<2>(Info.param)].Name;
    });

}  // namespace

namespace {

// The pixels of a page rendered by pdftoppm in a strong colour: the
// sight curves, drawn in the colour the test gives them, not the grey grid
// or the black texts and frames.
int64_t ColouredPixels(const fs::path& Png)
{
    QImage page;
    if (!page.load(QString::fromStdString(Png.string())))
        return -1;
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    int64_t coloured = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            const int most = std::max({qRed(c), qGreen(c), qBlue(c)}), least = std::min({qRed(c), qGreen(c), qBlue(c)});
            coloured += most - least > 40 ? 1 : 0;
        }
    return coloured;
}

// The sight-distance print of the central road: Alignment > Visibility
// Calculations > Sight Distances > Preview laid its pages out at the
// stored vertical scale, at which the road's sight lengths lay above the
// sheet (every page showed the grid and the bands only), had no PDF route,
// and its Print without a printer ended in the program's fault box. Its
// PDF now has every page with its line on it (pdftoppm) and its texts as
// text, and Print says there is no printer.
TEST_F(DayPrint, TheSightDistancePagesShowTheirLineInTheirPdfAndPrintSaysThereIsNoPrinter)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
    ASSERT_NE(central, nullptr);
    Plan->Grx()->ClearSelected();
    central->SelectItem();
    Plan->Grx()->SetCurrentItem(central);
    auto* job = dynamic_cast<sight::TVisibilityPrint*>(central->GetVisibilityPrint());
    ASSERT_NE(job, nullptr);
    for (TLineHeader* style : {&job->PropsOrzAvailL, &job->PropsOrzAvailR, &job->PropsLseAvailL, &job->PropsLseAvailR,
                               &job->PropsTtlAvailL, &job->PropsTtlAvailR, &job->PropsNeededL, &job->PropsNeededR})
        style->Color = 0x0000FF;  // a strong colour, told apart from the grid
    const fs::path pdf = Out("sight.pdf");
    bool previewed = false, noPrinter = false;
    int32_t pages = 0;
    std::vector<std::string> buttons;
    std::vector<TMessageRequest> printSaid;
    previewed = WithSightPreview([&](sight::TR_VisibilityPrintForm& preview) {
        // Its buttons in the interface's language ("Print" was not).
        buttons = LatinButtonTexts(preview);
        pages = preview.Job->PageCount();
        preview.AskFile = [&](const char*) { return pdf.string(); };
        preview.pPDF->click();
        noPrinter = !ProgramPrinterAccess().HasDevice();
        if (noPrinter) {
            Messages.clear();
            preview.bPrint->click();
            printSaid = Messages;
        }
    });
    ASSERT_TRUE(previewed) << Said();
    EXPECT_TRUE(buttons.empty()) << buttons.front();
    ASSERT_GT(pages, 1);
    const TPdfCheck check = CheckPdf(pdf, Root / "out");
    ASSERT_TRUE(check.Valid) << check.Output << Said();
    ASSERT_EQ(check.Pages, pages);
    EXPECT_EQ(vialtro::testing::PdfImageCount(pdf), 0);
    const vialtro::testing::TPdfWords read = vialtro::testing::ReadPdfWords(pdf, Out("sight-words.html"));
    ASSERT_TRUE(read.Read) << "pdftotext (poppler-utils) read nothing";
    EXPECT_GT(read.Words.size(), static_cast<size_t>(pages) * 5) << "the texts are not text";
    const vialtro::testing::TPdfWords whole = vialtro::testing::ReadWholePdfWords(pdf, Out("sight-whole"));
    ASSERT_TRUE(whole.Read);
    EXPECT_EQ(vialtro::testing::PdfWordsOffPage(whole), "");
    EXPECT_EQ(vialtro::testing::PdfWordsOverEachOther(whole), "");
    EXPECT_EQ(vialtro::testing::PdfWordsJoiningFigures(whole), "");
    // Every page shows the sight curves, not only the grid and the bands.
    int status = 0;
    const fs::path stem = Root / "out" / "sight-pages";
    // Without antialiasing a thin line keeps its colour beside the grid's.
    Shell("pdftoppm -r 100 -aa no -aaVector no -png '" + pdf.string() + "' '" + stem.string() + "'", status);
    ASSERT_EQ(status, 0);
    // The pages a stretch of a printed curve crosses (a node of -98765
    // breaks a curve), from the road's curves.
    const auto crossed = [&](int32_t page) {
        const profileprint::TPrintingPage& pl = *job->PrintingPage(page);
        const double from = pl.Xc() - pl.Width() / 200 * job->PrintScaleX;
        const double to = pl.Xc() + pl.Width() / 200 * job->PrintScaleX;
        int32_t code = 25;
        for (const TRoadSightCurve* curve :
             {central->OrzAvailableVisLengthL.get(), central->OrzAvailableVisLengthR.get(),
              central->NeededVisLengthL.get(), central->NeededVisLengthR.get(), central->LseAvailableVisLengthL.get(),
              central->LseAvailableVisLengthR.get(), central->TtlAvailableVisLengthL.get(),
              central->TtlAvailableVisLengthR.get()}) {
            const bool left = code++ % 2 == 1;
            if (!curve || !(left ? job->PrintL : job->PrintR))
                continue;
            for (int i = 0; i + 1 < curve->Count(); ++i) {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                curve->Point(i, x1, y1);
                curve->Point(i + 1, x2, y2);
                if (y1 != -98765.0 && y2 != -98765.0 && std::min(x1, x2) < to && std::max(x1, x2) > from)
                    return true;
            }
        }
        return false;
    };
    int withLine = 0;
    for (int p = 1; p <= pages; ++p) {
        if (!crossed(p - 1))
            continue;
        ++withLine;
        char n[16];
        std::snprintf(n, sizeof n, pages >= 10 ? "%02d" : "%d", p);
        EXPECT_GT(ColouredPixels(stem.string() + "-" + n + ".png"), 40) << "page " << p << " shows no sight curve";
    }
    EXPECT_GT(withLine, pages / 2) << "the road has sight curves along most of its pages";
    if (noPrinter) {
        ASSERT_EQ(printSaid.size(), 1u) << Said();
        EXPECT_EQ(printSaid[0].Text, TranslateText("Δεν βρέθηκε εκτυπωτής."));
    }
}

// Plan > Printing > Print Pages to a PDF File and the section preview's
// PDF > Print Pages to a PDF File went through the printer's engine, which
// drew every glyph as an image (0 words, hundreds of images a page). Every
// route into a PDF file now writes through the PDF driver: text as text,
// no image on the vector pages of the sections, on the plan's pages the
// shaded terrain's only (as the export writes them), and the two routes
// of the same pages on the same papers.
TEST_F(DayPrint, EveryRouteIntoAPdfFileWritesTextAsTextOnTheSamePapers)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TPrinting* printing = ProjectPrinting(*Form->Project);
    ASSERT_NE(printing, nullptr);
    ASSERT_GT(printing->Count(), 0);
    std::vector<vialtro::testing::TPdfWords> plan;
    std::vector<int> images;
    for (const char* route : {"mi_PrintPdf2", "mi_PrintPdf"}) {
        const fs::path pdf = Out(std::string(route) + ".pdf");
        Plan->AskSaveFileName = [&](const std::string&) { return pdf.string(); };
        Plan->findChild<QAction*>(route)->trigger();
        ASSERT_TRUE(fs::exists(pdf)) << route << "\n" << Said();
        images.push_back(vialtro::testing::PdfImageCount(pdf));
        plan.push_back(vialtro::testing::ReadPdfWords(pdf, Out(std::string(route) + ".html")));
        ASSERT_TRUE(plan.back().Read) << route;
        EXPECT_EQ(plan.back().Pages.size(), static_cast<size_t>(printing->Count())) << route;
        EXPECT_GT(plan.back().Words.size(), 20u) << route << ": the texts are not text";
    }
    Plan->AskSaveFileName = nullptr;
    EXPECT_EQ(images[0], images[1]) << "images beside the terrain's";
    for (size_t p = 0; p < plan[0].Pages.size() && p < plan[1].Pages.size(); ++p) {
        EXPECT_NEAR(plan[0].Pages[p].Width, plan[1].Pages[p].Width, 0.5) << "page " << p + 1;
        EXPECT_NEAR(plan[0].Pages[p].Height, plan[1].Pages[p].Height, 0.5) << "page " << p + 1;
    }

    auto* window = ShowSections();
    ASSERT_NE(window, nullptr);
    const fs::path first = Out("section-pdf2.pdf"), second = Out("section-pdf.pdf");
    int shown = 0;
    window->ExecDialog = [&](QDialog& d) {
        auto* p = dynamic_cast<TD_PrintForm*>(&d);
        if (!p)
            return static_cast<int>(QDialog::Rejected);
        ++shown;
        std::vector<fs::path> files{first, second};
        p->AskFile = [&files](const char*) {
            const fs::path f = files.front();
            files.erase(files.begin());
            return f.string();
        };
        p->miPdf2->trigger();
        p->PdfClick();
        return static_cast<int>(QDialog::Rejected);
    };
    window->findChild<QAction*>("btnPreview")->trigger();
    window->ExecDialog = nullptr;
    ASSERT_EQ(shown, 1) << Said();
    std::vector<vialtro::testing::TPdfWords> sections;
    for (const fs::path& pdf : {first, second}) {
        ASSERT_TRUE(fs::exists(pdf)) << pdf << "\n" << Said();
        EXPECT_EQ(vialtro::testing::PdfImageCount(pdf), 0) << pdf;
        sections.push_back(vialtro::testing::ReadPdfWords(pdf, Out(pdf.stem().string() + ".html")));
        ASSERT_TRUE(sections.back().Read) << pdf;
        EXPECT_GT(sections.back().Words.size(), 10u) << pdf << ": the texts are not text";
        EXPECT_EQ(vialtro::testing::PdfWordsOffPage(sections.back()), "") << pdf;
    }
    ASSERT_EQ(sections[0].Pages.size(), sections[1].Pages.size());
    EXPECT_NEAR(sections[0].Pages[0].Width, sections[1].Pages[0].Width, 0.5);
    EXPECT_NEAR(sections[0].Pages[0].Height, sections[1].Pages[0].Height, 0.5);
}

}  // namespace

namespace {

// Print Sections of every section of the sample's central road into a PDF
// file, on A4 and on A3 across: a sheet that just fits its page is drawn
// edge to edge, and its datum label "H = ...m", right-aligned by the
// engine's font but written in another, ran past the page (English A4
// pages 23, 96 and 118, A3 page 48). Read beyond the edges too, pdftotext
// finds no word of any page past its edge.
TEST_F(DayPrint, EveryWordOfEverySectionSheetLiesOnItsPage)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    auto* sec = dynamic_cast<TSecProjectModel*>(Form->Project->SecByRoadSetId(CentralRoadSet(), false));
    ASSERT_NE(sec, nullptr);
    ASSERT_NE(sec->Printing, nullptr);
    ASSERT_GT(sec->SecIndex.Count(), 100);
    for (const auto& [name, w, h] : {std::tuple{"a4", 287000, 200000}, std::tuple{"a3", 410000, 287000}}) {
        SCOPED_TRACE(name);
        for (int32_t i = 0; i < sec->SecIndex.Count(); ++i)
            sec->SecIndex[i]->Checked = true;
        ASSERT_EQ(sec->Printing->CreatePages(false, w, h), TLayoutResult::Laid) << Said();
        const fs::path pdf = Out(std::string("sections-") + name + ".pdf");
        ASSERT_TRUE(sec->Printing->PrintPdf(pdf, false, -1, -1)) << Said();
        const vialtro::testing::TPdfWords words =
            vialtro::testing::ReadWholePdfWords(pdf, Out(std::string("sections-") + name));
        ASSERT_TRUE(words.Read);
        EXPECT_GT(words.Pages.size(), 10u);
        EXPECT_EQ(vialtro::testing::PdfWordsOffPage(words), "");
    }
}

// The section window's Print > Print Sections into a PDF file, every
// section of the sample's central road on A4 and on A3 across as the page
// setup gives them: the layout took the whole paper with the print
// preferences' margins (0 in the sample, as in every older project), so a
// sheet that just fits was drawn to the paper's edge and its datum label
// "H = ...m" cut there. Rendered by pdftoppm, a band of 3 mm along every
// edge of every page holds no ink; read beyond the edges too, pdftotext
// finds every word on its page and no two words over each other (the
// first elevation left of a coordinate row's middle one stood half a
// pitch from it, A4 pages 132 and 142, A3 page 87).
TEST_F(DayPrint, PrintSectionsLeavesTheMarginsOfThePageSetupFree)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    auto* window = ShowSections();
    ASSERT_NE(window, nullptr);
    QAction* print = SectionsCommand(*window, "Εκτύπωση Διατομών");
    ASSERT_NE(print, nullptr);
    for (const auto& [name, size] : {std::pair{"a4", QPageSize::A4}, std::pair{"a3", QPageSize::A3}}) {
        SCOPED_TRACE(name);
        const fs::path pdf = Out(std::string("print-sections-") + name + ".pdf");
        int shown = 0;
        window->ExecDialog = [&](QDialog& d) {
            auto* form = dynamic_cast<TD_Select4PrintForm*>(&d);
            if (!form)
                return static_cast<int>(QDialog::Rejected);
            ++shown;
            form->show();
            // A printer writing into a file it asks for, as without one.
            form->Printer().setOutputFormat(QPrinter::PdfFormat);
            form->Printer().setOutputFileName(QString());
            form->Printer().setPageSize(QPageSize(size));
            form->Printer().setPageOrientation(QPageLayout::Landscape);
            form->AskPdfFile = [&pdf] { return pdf.string(); };
            form->BtnPrintClick();
            return static_cast<int>(QDialog::Rejected);
        };
        print->trigger();
        window->ExecDialog = nullptr;
        ASSERT_EQ(shown, 1) << Said();
        ASSERT_TRUE(fs::exists(pdf)) << Said();
        int status = 0;
        const fs::path stem = Out(std::string("print-sections-") + name);
        Shell("pdftoppm -r 50 -png '" + pdf.string() + "' '" + stem.string() + "'", status);
        ASSERT_EQ(status, 0);
        const int band = static_cast<int>(std::lround(3 / 25.4 * 50));
        int pages = 0;
        std::string inked;
        for (const auto& f : fs::directory_iterator(Out(""))) {
            const std::string file = f.path().filename().string();
            if (file.rfind(stem.filename().string() + "-", 0) != 0 || f.path().extension() != ".png")
                continue;
            ++pages;
            const QImage page = QImage(QString::fromStdString(f.path().string())).convertToFormat(QImage::Format_RGB32);
            int ink = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if ((x < band || y < band || x >= page.width() - band || y >= page.height() - band) &&
                        qGray(page.pixel(x, y)) < 200)
                        ++ink;
            if (ink > 0)
                inked += file + ": " + std::to_string(ink) + " inked pixels by the edge\n";
        }
        EXPECT_GT(pages, 10);
        EXPECT_EQ(inked, "");
        const vialtro::testing::TPdfWords words = vialtro::testing::ReadWholePdfWords(pdf, stem);
        ASSERT_TRUE(words.Read);
        EXPECT_EQ(vialtro::testing::PdfWordsOffPage(words, 0), "");
        // The figures of a coordinate row stand one text height apart,
        // upright; pdftotext boxes each from the font's descent to its
        // ascent, 1.3 pt wider than that height at the row's size, so
        // neighbours' boxes overlap by that much while their figures stand
        // apart. A label written over another overlaps by more than 2.5 pt.
        EXPECT_EQ(vialtro::testing::PdfWordsOverEachOther(words, 1.5), "");
    }
}

// ---- every print route after another printed to a file ----

// Plan > Printing > Print Pages with "Print to File (PDF)" leaves the
// program's printer writing into the file named there; the profile's,
// superelevation's, mass haul's and sight distances' Print frame then
// printed a job a page into that file: the plan's pages were replaced by
// the frame alone on the printer's A4 upright (the sheet is 287 x 200 mm),
// its 0 words drawn as 968 images, with nothing said. Each route, run
// after the plan printed pages 2-3 into a file, leaves that file as it was
// and writes the pages it prints into the one file the user names for it:
// the page count, each page on its sheet's paper, its words as text in
// embedded fonts and no picture of a letter.
struct TPrintRouteRow {
    const char* Name;
    bool MassHaul;  // needs the sections' mass haul
};

const TPrintRouteRow PrintRouteRows[] = {
    {"PlanPrintPages", false},           {"ProfilePrintFrame", false}, {"SuperelevationPrintFrame", false},
    {"MassHaulPrintFrame", true},        {"AreasPrintFrame", true},    {"SightDistancesPrint", false},
};

struct PrintRouteAfterAFile : DayPrint, ::testing::WithParamInterface<size_t> {
    // A page's paper in millimetres.
    struct TPaperMm {
        double Width = 0, Height = 0;
    };
    // The route of the row printing into File, as a user does; the papers
    // of the pages it prints, and the images its pages may hold (the
    // plan's shaded terrain), page by page.
    void Run(const fs::path& File, std::vector<TPaperMm>& Papers, std::vector<int>& Images)
    {
        const std::string route = PrintRouteRows[GetParam()].Name;
        // The print preview's frame: the second page printed.
        const auto frame = [&](TL_PrintForm& p) {
            p.bNextClick();
            ASSERT_EQ(p.ActivePage, 1);
            const profileprint::TPrintingPage& page = *p.Job->PrintingPage(p.ActivePage);
            Papers.push_back({page.Width() * 10, page.Height() * 10});
            Images.push_back(0);
            AnswerNextFileDialog(File);
            p.bPrintClick();
        };
        if (route == "PlanPrintPages") {
            // Pages 1-2 of the plan, into a file of their own.
            TPrinting& printing = *ProjectPrinting(*Form->Project);
            const fs::path exported = Out("route-export.pdf");
            Plan->AskSaveFileName = [&](const std::string&) { return exported.string(); };
            Plan->findChild<QAction*>("mi_PrintPdf")->trigger();
            Plan->AskSaveFileName = nullptr;
            const vialtro::testing::TPdfWords pages = vialtro::testing::ReadPdfWords(exported, Out("route-export.html"));
            ASSERT_GE(pages.Pages.size(), 2u);
            for (size_t p = 0; p < 2; ++p)
                Papers.push_back({pages.Pages[p].Width / 72 * 25.4, pages.Pages[p].Height / 72 * 25.4});
            const std::vector<int> images = PdfPageImages(exported, printing.Count());
            Images.assign(images.begin(), images.begin() + 2);
            const TPrintDialogToAFile answer(File, 1, 2);
            Plan->findChild<QAction*>("mi_PrintPages")->trigger();
            ASSERT_EQ(answer.Asked, "the print dialog was answered");
            return;
        }
        if (route == "SightDistancesPrint") {
            const bool previewed = WithSightPreview([&](sight::TR_VisibilityPrintForm& preview) {
                preview.bNextClick();
                const profileprint::TPrintingPage& page = *preview.Job->PrintingPage(preview.ActivePage);
                Papers.push_back({page.Width() * 10, page.Height() * 10});
                Images.push_back(0);
                AnswerNextFileDialog(File);
                preview.bPrint->click();
            });
            ASSERT_TRUE(previewed) << Said();
            return;
        }
        const std::string sheet = route.substr(0, route.size() - std::string("PrintFrame").size());
        const int shown = WithProfileSheet(sheet, [&](QDialog& d) {
            if (auto* p = dynamic_cast<TL_PrintForm*>(&d))
                frame(*p);
        });
        ASSERT_EQ(shown, 1) << Said();
    }
};

TEST_P(PrintRouteAfterAFile, WritesItsPagesIntoTheFileNamedForItAsText)
{
    if (PrintRouteRows[GetParam()].MassHaul && !TLse::MassHaulSections)
        GTEST_SKIP() << "this build has no provider of the sections' mass haul";
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const TPrinterPutBack putBack;
    const TNoViewer noViewer;
    // The plan's pages 2-3 into a file through the print dialog.
    const fs::path planFile = Out("plan-pages-2-3.pdf");
    {
        const TPrintDialogToAFile answer(planFile, 2, 3);
        Plan->findChild<QAction*>("mi_PrintPages")->trigger();
        ASSERT_EQ(answer.Asked, "the print dialog was answered");
    }
    ASSERT_TRUE(fs::exists(planFile)) << Said();
    ASSERT_EQ(CheckPdf(planFile, Root / "out").Pages, 2);
    const auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string planBytes = bytes(planFile);

    const fs::path file = Out(std::string(PrintRouteRows[GetParam()].Name) + ".pdf");
    std::vector<TPaperMm> papers;
    std::vector<int> images;
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run(file, papers, images));
    for (const TMessageRequest& m : Messages)
        ADD_FAILURE() << "said: " << m.Text;
    EXPECT_TRUE(bytes(planFile) == planBytes) << "the plan's file was written over";
    ASSERT_TRUE(fs::exists(file)) << "nothing written into the file named for the route\n" << Said();
    const TPdfCheck check = CheckPdf(file, Root / "out");
    EXPECT_TRUE(check.Valid) << check.Output;
    ASSERT_EQ(check.Pages, static_cast<int>(papers.size())) << check.Output;
    const vialtro::testing::TPdfWords read = vialtro::testing::ReadPdfWords(file, Out("route-words.html"));
    ASSERT_TRUE(read.Read);
    ASSERT_EQ(read.Pages.size(), papers.size());
    std::vector<size_t> words(papers.size(), 0);
    for (const vialtro::testing::TPdfWord& w : read.Words)
        ++words[static_cast<size_t>(w.Page - 1)];
    for (size_t p = 0; p < papers.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_NEAR(read.Pages[p].Width / 72 * 25.4, papers[p].Width, 0.5);
        EXPECT_NEAR(read.Pages[p].Height / 72 * 25.4, papers[p].Height, 0.5);
        EXPECT_GT(words[p], 10u) << "the texts are not text";
        EXPECT_GT(check.InkPerPage[p], 300) << "the page is blank";
    }
    EXPECT_EQ(PdfPageImages(file, static_cast<int>(papers.size())), images) << "letters drawn as pictures";
    const TPdfFonts fonts = PdfFonts(file);
    EXPECT_GT(fonts.Count, 0);
    EXPECT_EQ(fonts.NotEmbedded, "");
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, PrintRouteAfterAFile, ::testing::Range<size_t>(0, std::size(PrintRouteRows)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return PrintRouteRows[info.param].Name; });


// Every writer route behind a save question, through the real dialog: the
// name the question settles is the name written, the question of a file
// written over and the word of a folder are about it. The routes wrote
// other names than the ones asked about: the earthworks table's "ew" as
// ew.xlsx after asking of ew.xls, "km 0.5" as "km 0.csv", the plan's PDFs
// and the printer's file added ".pdf" after the question, the plan's DXF
// went to "plan.DXF" beside a folder "plan.dxf", the profile preview's PDF
// into a made-up path. Each file written is read back by its outside reader.
struct TSaveRouteRow {
    const char* Route;
    const char* Extension;  // without the dot, as the route's filter gives it
    // The extensions of the route's other filters: a name typed with one
    // of them is written as typed.
    std::vector<std::string> Others = {};
    // The files written beside it: its name with these extensions instead
    // of its own, and these names in its folder.
    std::vector<std::string> CompanionExtensions = {};
    std::vector<std::string> CompanionNames = {};
};
const TSaveRouteRow SaveRouteRows[] = {
    {"EarthworksXlsx", "xlsx"},
    {"EarthworksCsv", "csv"},
    {"PlanPdf", "pdf"},
    {"PlanPrintPdfFile", "pdf"},
    {"PlanDxf", "dxf"},
    {"PlanDxfPages", "dxf"},
    // The plan's pages as a new project file of their own.
    {"PlanPagesToDrawing", "qzw"},
    {"VertexListXlsx", "xlsx"},
    {"VertexListCsv", "csv"},
    {"ProfilePdf", "pdf"},
    {"ProfilePrintFrame", "pdf"},
    // The section window's libraries and tables, written as text.
    {"SectionDrawingsCsv", "csv", {"txt", "kdr"}},
    {"SectionDataCsv", "csv", {"txt"}},
    {"SectionPercentagesAps", "aps", {"csv"}},
    {"SectionWallsCsv", "csv", {"txt", "kst"}},
    // The plan's terrain points and the repeat survey's parameters.
    {"GroundPointsGrd", "GRD"},
    // The terrain's points with its triangles and breaklines beside them.
    {"TerrainElements", "GRD", {}, {"TRG", "BKL"}},
    {"RepeatSurveyParametersTxt", "txt"},
    // The road's outline for the globe viewers, and its land-take areas.
    {"RoadKml", "kml"},
    {"LandTakeCsv", "csv", {"txt"}},
    // The Properties' list of the selected road.
    {"InspectorListCsv", "csv"},
    // The 3D window's picture of its view, and its model with the model's
    // materials and bitmaps.
    {"ThreeDSnapshotBmp", "bmp"},
    {"ThreeDObj",
     "obj",
     {},
     {"mtl"},
     {"grass.bmp", "asphalt.bmp", "dirt.bmp", "rdirt1.bmp", "rdirt2.bmp", "stripe.bmp"}},
    // The video window's states, exported from its states' manager.
    {"VideoStatesAvs", "avs"},
};
struct TSaveNameCase {
    const char* Name;
    const char* Typed;
    const char* Written;  // before the route's extension; nullptr: nothing written
    const char* Said;     // the name (before the extension) asked about or said a folder
    bool AllFiles = false;  // typed under the dialog's filter of every file, where it has one
};
const TSaveNameCase SaveNameCases[] = {
    {"NoExtension", "typed", "typed", nullptr},
    {"AnotherExtension", "typed.txt", "typed.txt", nullptr},
    {"ADotInTheName", "road 1.2", "road 1.2", nullptr},
    {"AnExistingFileAndNo", "old", nullptr, "old"},
    // "road 1.2" typed where "road 1.2.pdf" is: replaced with no question.
    {"ADotAndAnExistingFileAndNo", "old 1.2", nullptr, "old 1.2"},
    {"AFolderOfThatName", "folder", nullptr, "folder"},
    // Under "All files" the routes cut "road 1.2" to "road 1.kml" over a
    // file of that name, or wrote a bitmap into "pic.png": the name typed
    // is written, in the format its extension says where the route has
    // one of that name.
    {"AllFilesAndADottedName", "pic 1.2.png", "pic 1.2.png", nullptr, true},
    {"AnExistingFileAndYes", "old", "old", "old"},
    // A companion replaced unasked: asked about and, at No, nothing written.
    {"AnExistingCompanion", "comp", "comp", nullptr},
    // The open project's own file: said, never written over.
    {"TheOpenProjectsFile", "project", nullptr, "project"},
    {"AnUnwritableFolder", "a file/x", nullptr, "a file"},
};

struct SaveQuestionRoute : DayPrint, ::testing::WithParamInterface<std::tuple<size_t, size_t>> {
    // The dialogs' filters, as the program builds them at its start.
    SaveQuestionRoute() { BuildFileFilters(); }
    const TSaveRouteRow& Row() const { return SaveRouteRows[std::get<0>(GetParam())]; }
    const TSaveNameCase& Case() const { return SaveNameCases[std::get<1>(GetParam())]; }
    ~SaveQuestionRoute() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        // The OBJ's bitmaps loaded the rendering's resources: freed with
        // the test, as the program frees them at its end.
        FreeLoadedResources();
    }
    QString Filter() const
    {
        const std::string ext = Row().Extension;
        if (ext == "xlsx")
            return QString::fromStdString(TranslateText("Αρχεία Excel")) + " (*.xlsx)";
        if (ext == "csv")
            return QString::fromStdString(TranslateText("Αρχεία CSV")) + " (*.csv)";
        return QString();
    }
    void SelectCentralRoad()
    {
        TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
        ASSERT_NE(central, nullptr);
        Plan->Grx()->ClearSelected();
        central->SelectItem();
        Plan->Grx()->SetCurrentItem(central);
    }
    // The route as a user runs it, up to its save question.
    void Run()
    {
        const std::string route = Row().Route;
        if (route == "SectionDrawingsCsv") {
            // The sample's library has no drawing: one drawn first.
            TDiaForm* window = ShowSections();
            ASSERT_TRUE(window && window->Sec) << Said();
            if (window->Sec->LibGfx.Count() == 0) {
                TLibCurve* kerb = window->Sec->LibGfx.Append(TLibGfx::NewCurve());
                kerb->Name = "Kerb";
                for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{0.15, 0.0}, std::pair{0.15, 0.3}})
                    kerb->NewPoint(-1, x, y);
            }
            ASSERT_TRUE(WithSectionsWindow<TD_LibGfxForm>("Βιβλιοθήκη Σχεδίων", [](TD_LibGfxForm& f) {
                f.btnExportDrawingCSVClick();
            })) << Said();
            return;
        }
        if (route == "SectionDataCsv") {
            ASSERT_TRUE(WithSectionsWindow<TD_MazSecInfoForm>("Στοιχεία Διατομών",
                                                              [](TD_MazSecInfoForm& f) { f.ExportClick(); }))
                << Said();
            return;
        }
        if (route == "SectionPercentagesAps") {
            ASSERT_TRUE(WithSectionsWindow<TD_PosostaForm>("Ποσοστά Προϊόντων Εκσκαφής",
                                                           [](TD_PosostaForm& f) { f.ExportClick(); }))
                << Said();
            return;
        }
        if (route == "SectionWallsCsv") {
            // The sample's library has no table of walls: one made first.
            TDiaForm* window = ShowSections();
            ASSERT_TRUE(window && window->Sec) << Said();
            if (window->Sec->ToixiaLib.Count() == 0)
                window->Sec->ToixiaLib.NewMatrix(1.5, 200)->NewToixioItem(2, 2.2, 0.4, 0.3, 0.5, 1.1, 0.4, 0.5);
            ASSERT_TRUE(WithSectionsWindow<TD_ToixiaEditForm>("Βιβλιοθήκη Τοιχίων",
                                                              [](TD_ToixiaEditForm& f) { f.btnExportClick(); }))
                << Said();
            return;
        }
        if (route == "GroundPointsGrd" || route == "TerrainElements") {
            // The points, alone or with the triangles and breaklines the
            // dialog names beside them, named with the browse button;
            // written by OK when a name was settled, else the window closed.
            const bool all = route == "TerrainElements";
            int shown = 0;
            Plan->ExecDialog = [&](QDialog& d) {
                auto* form = dynamic_cast<TGroundASCIIForm*>(&d);
                if (!form)
                    return static_cast<int>(QDialog::Rejected);
                ++shown;
                d.show();
                form->cbPoints->setChecked(true);
                form->cbTriangles->setChecked(all);
                form->cbBreakLines->setChecked(all);
                const QString before = form->coPoints->currentText();
                form->bnPointsBrowse->click();
                if (form->coPoints->currentText() != before)
                    form->bnOk->click();
                return d.result();
            };
            Plan->findChild<QAction*>("mi_SaveAsciiGround")->trigger();
            Plan->ExecDialog = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        if (route == "VideoStatesAvs") {
            Form->Action("mi_Show3d")->trigger();
            PumpEvents();
            auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
            ASSERT_NE(window, nullptr) << Said();
            const fs::path savedFolder = VideoStatesFolder;
            bool shown = false, states = false;
            QTimer finder;
            QObject::connect(&finder, &QTimer::timeout, [&] {
                auto* video = dynamic_cast<TT3dVideoForm*>(QApplication::activeModalWidget());
                if (shown || !video || !video->isVisible())
                    return;
                shown = true;
                finder.stop();
                if (auto* recorder = dynamic_cast<TT3dVideoFormRecorder*>(video->Page(TT3dVideoForm::fmRecorder))) {
                    recorder->RunStatesForm = [&](TT3dVideoStatesForm& manager) {
                        states = true;
                        manager.show();
                        manager.tbExportStates->trigger();
                        return static_cast<int>(QDialog::Rejected);
                    };
                    recorder->miManageStates->trigger();
                    recorder->RunStatesForm = nullptr;
                }
                video->reject();
            });
            finder.start(0);
            window->findChild<QAction*>("mi_VideoRecorder")->trigger();
            VideoStatesFolder = savedFolder;
            ASSERT_TRUE(shown && states) << Said();
            return;
        }
        if (route == "ThreeDSnapshotBmp") {
            Form->Action("mi_Show3d")->trigger();
            PumpEvents();
            auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
            ASSERT_NE(window, nullptr) << Said();
            bool shown = false;
            QTimer finder;
            QObject::connect(&finder, &QTimer::timeout, [&] {
                auto* form = dynamic_cast<TT3dSnapshotForm*>(QApplication::activeModalWidget());
                if (shown || !form || !form->isVisible())
                    return;
                shown = true;
                finder.stop();
                form->cbAutoFileName->setChecked(false);
                form->tbSaveImageClick();
                form->reject();
            });
            finder.start(0);
            window->findChild<QAction*>("mi_Snapshot")->trigger();
            ASSERT_TRUE(shown) << Said();
            return;
        }
        if (route == "RoadKml" || route == "LandTakeCsv") {
            ASSERT_NO_FATAL_FAILURE(SelectCentralRoad());
            int shown = 0;
            Plan->ExecDialog = [&](QDialog& d) {
                ++shown;
                return static_cast<int>(QDialog::Accepted);
            };
            Plan->findChild<QAction*>(route == "RoadKml" ? "mi_ExportKML" : "mi_ExportEmvadaKatalipsis")->trigger();
            Plan->ExecDialog = nullptr;
            // The land-take areas' form (and its choice of road) accepted.
            ASSERT_EQ(shown > 0, route == "LandTakeCsv") << Said();
            return;
        }
        if (route == "ThreeDObj") {
            Form->Action("mi_Show3d")->trigger();
            PumpEvents();
            auto* window = dynamic_cast<TVialtro3dForm*>(Form->CurrentWorkspace());
            ASSERT_NE(window, nullptr) << Said();
            window->findChild<QAction*>("mi_ExportOBJ")->trigger();
            return;
        }
        if (route == "InspectorListCsv") {
            // The Properties window shown from the menu, on the road selected.
            Form->Action("mi_Properties")->trigger();
            PumpEvents();
            ASSERT_NE(Form->HorInspectorForm, nullptr);
            TInspector2Form& inspector = *Form->HorInspectorForm;
            // Two vertices of the central road selected in the plan.
            TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
            ASSERT_TRUE(central && central->PICount() > 2);
            Plan->Grx()->ClearSelected();
            central->iPI(1)->SelectItem();
            central->iPI(2)->SelectItem();
            Plan->Grx()->SetCurrentItem(central->iPI(2));
            Plan->SelectionChanged();
            inspector.show();
            inspector.Refill();
            PumpEvents();
            int shown = 0;
            inspector.ListFormRunner = [&](TInspectorListForm& list) {
                ++shown;
                EXPECT_FALSE(list.Properties.empty())
                    << "the Properties list has no object: " << inspector.Grid().GetRowCount() << " rows, "
                    << (inspector.BoundView() ? "bound" : "not bound");
                list.show();
                list.ExportToCsvClick();
            };
            inspector.OpenListForm();
            inspector.ListFormRunner = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        if (route == "RepeatSurveyParametersTxt") {
            int shown = 0;
            Plan->ExecDialog = [&](QDialog& d) {
                if (auto* dlg = dynamic_cast<TPlatformGroundDlg*>(&d)) {
                    ++shown;
                    d.show();
                    dlg->miAsciiOutClick();
                }
                return static_cast<int>(QDialog::Rejected);
            };
            Plan->findChild<QAction*>("mi_TeacherVolume")->trigger();
            Plan->ExecDialog = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        if (route.rfind("Earthworks", 0) == 0) {
            ASSERT_TRUE(WithEarthworksTable([](TD_XomForm& table) { table.btnExport->click(); })) << Said();
            return;
        }
        if (route.rfind("Plan", 0) == 0) {
            Plan->AskSaveFileName = nullptr;
            Plan->findChild<QAction*>(route == "PlanPdf"              ? "mi_PrintPdf"
                                      : route == "PlanPrintPdfFile"   ? "mi_PrintPdf2"
                                      : route == "PlanDxf"            ? "mi_DxfOut"
                                      : route == "PlanPagesToDrawing" ? "mi_PrintToDrawing"
                                                                      : "mi_DxfOutPages")
                ->trigger();
            return;
        }
        if (route.rfind("VertexList", 0) == 0) {
            ASSERT_NO_FATAL_FAILURE(SelectCentralRoad());
            int shown = 0;
            Plan->ExecDialog = [&](QDialog& d) {
                if (auto* list = dynamic_cast<TfrmKoryfesList*>(&d)) {
                    ++shown;
                    list->findChild<QAction*>(route == "VertexListXlsx" ? "tbExportXlsx" : "tbExportCsv")->trigger();
                }
                return static_cast<int>(QDialog::Rejected);
            };
            Plan->findChild<QAction*>("mi_RoadKorifes")->trigger();
            Plan->ExecDialog = nullptr;
            ASSERT_EQ(shown, 1) << Said();
            return;
        }
        const int shown = WithProfileSheet("Profile", [&](QDialog& d) {
            if (auto* p = dynamic_cast<TL_PrintForm*>(&d)) {
                p->AskFile = nullptr;
                if (route == "ProfilePdf")
                    p->pPDFClick();
                else
                    p->bPrintClick();
            }
        });
        ASSERT_EQ(shown, 1) << Said();
    }
    // What the file's outside reader makes of it: empty when it reads it
    // as a file of its kind with content, else what it said.
    // The file the case writes, as the route's question settles it: the
    // name typed with the route's extension, or as typed when that has the
    // extension of another of its filters; empty when nothing is written.
    std::string Written(bool AllFiles) const
    {
        if (!Case().Written || Refused())
            return {};
        const std::string typed = Case().Written;
        if (AllFiles)
            return typed;
        const size_t dot = typed.rfind('.');
        const std::vector<std::string>& others = Row().Others;
        if (dot != std::string::npos && (typed.substr(dot + 1) == Row().Extension ||
                                         std::find(others.begin(), others.end(), typed.substr(dot + 1)) != others.end()))
            return typed;
        return typed + "." + Row().Extension;
    }
    bool HasCompanions() const { return !Row().CompanionExtensions.empty() || !Row().CompanionNames.empty(); }
    // The case of a companion that is there: the route asks and, at No,
    // writes nothing.
    bool Refused() const { return std::string(Case().Name) == "AnExistingCompanion" && HasCompanions(); }
    // The file and the files beside it.
    std::vector<std::string> WrittenFiles(bool AllFiles) const
    {
        const std::string file = Written(AllFiles);
        if (file.empty())
            return {};
        std::vector<std::string> files{file};
        const std::string stem = fs::path(file).stem().string();
        for (const std::string& e : Row().CompanionExtensions)
            files.push_back(stem + "." + e);
        for (const std::string& n : Row().CompanionNames)
            files.push_back(n);
        return files;
    }
    // The companion planted for the companion case.
    std::string Companion() const
    {
        return !Row().CompanionExtensions.empty() ? std::string("comp.") + Row().CompanionExtensions.front()
                                                   : Row().CompanionNames.front();
    }
    // The file read by the outside reader of the route's format (a picture
    // by that of its name's).
    std::string ReadBack(const fs::path& File) const
    {
        std::string ext = Row().Extension;
        if (ext == "bmp" && File.extension() == ".png")
            ext = "png";
        int status = 0;
        if (ext == "png" || ext == "kml" || ext == "obj") {
            const std::string tool = ext == "png"   ? "python3 -c 'import sys\nb = open(sys.argv[1], \"rb\").read()\n"
                                                      "print(\"rows\", int(b[:8] == b\"\\x89PNG\\r\\n\\x1a\\n\"))'"
                                     : ext == "kml" ? "ogrinfo -ro -al -so"
                                                    : "assimp info";
            const std::string out = vialtro::testing::Shell(tool + " '" + File.string() + "' 2>&1", status);
            if (status != 0)
                return out;
            if (ext == "png")
                return out.rfind("rows 1", 0) == 0 ? std::string() : out;
            if (ext == "kml")
                return out.find("Feature Count: 0") == std::string::npos && out.find("Feature Count:") != std::string::npos
                           ? std::string()
                           : out;
            return out.find("Meshes:") != std::string::npos && out.find("Faces:") != std::string::npos ? std::string()
                                                                                                     : out;
        }
        if (ext == "pdf") {
            const std::string info = vialtro::testing::Shell("pdfinfo '" + File.string() + "'", status);
            const size_t at = info.find("Pages:");
            return status == 0 && at != std::string::npos && std::atoi(info.c_str() + at + 6) > 0 ? std::string()
                                                                                                 : info;
        }
        if (ext == "bmp") {
            // A Windows bitmap: "BM", its size as the file's, 24 bits a pixel.
            std::ifstream in(File, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            const auto word = [&](size_t At, size_t Size) {
                uint32_t v = 0;
                for (size_t i = 0; i < Size && At + i < bytes.size(); ++i)
                    v |= uint32_t(uint8_t(bytes[At + i])) << (8 * i);
                return v;
            };
            return bytes.size() > 54 && bytes.compare(0, 2, "BM") == 0 && word(2, 4) == bytes.size() &&
                           word(18, 4) > 0 && word(22, 4) > 0 && word(28, 2) == 24
                       ? std::string()
                       : "not a bitmap of " + std::to_string(bytes.size()) + " bytes";
        }
        if (ext != "dxf" && ext != "xlsx" && ext != "csv" && ext != "qzw") {
            // A text file of its lines: read as text, its lines of content counted.
            const std::string out = vialtro::testing::Shell(
                "python3 -c 'import sys\nprint(\"rows\", sum(1 for l in open(sys.argv[1], "
                "encoding=\"latin-1\") if l.strip()))' '" +
                    File.string() + "'",
                status);
            return status == 0 && out.rfind("rows ", 0) == 0 && std::atoi(out.c_str() + 5) > 0 ? std::string() : out;
        }
        if (ext == "qzw") {
            // A project of the plan's pages: opened by the program as a user
            // opens it, its drawing of the pages there.
            const std::unique_ptr<TProject> pages = std::make_unique<TProject>();
            try {
                if (!pages->LoadFromFile(File))
                    return "the page drawing does not open";
            } catch (const std::exception& e) {
                return e.what();
            }
            const auto* drawing = dynamic_cast<const TDrawing*>(pages->PlanDrawing.get());
            size_t items = 0;
            for (int32_t l = 0; drawing && l < drawing->Count(); ++l)
                items += drawing->Layer(l)->List.size();
            return items > 0 ? std::string() : "no drawing in the page project";
        }
        const std::string module = ext == "dxf" ? "ezdxf" : ext == "xlsx" ? "openpyxl" : "csv";
        const std::string python = vialtro::testing::PythonWith(module);
        if (python.empty())
            return "no Python with " + module;
        const std::string count =
            ext == "dxf"    ? "n = len(ezdxf.readfile(f).modelspace())"
            : ext == "xlsx" ? "n = openpyxl.load_workbook(f).active.max_row - 1"
                            : "b = open(f, \"rb\").read()\n"
                              "try:\n t = b.decode(\"utf-8-sig\")\n"
                              "except UnicodeDecodeError:\n t = b.decode(\"cp1253\")\n"
                              "n = len(list(csv.reader(t.splitlines(), delimiter=\";\"))) - 1";
        const std::string out = vialtro::testing::Shell(
            python + " -c 'import sys, " + module + "\nf = sys.argv[1]\n" + count + "\nprint(\"rows\", n)' '" +
                File.string() + "'",
            status);
        return status == 0 && out.rfind("rows ", 0) == 0 && std::atoi(out.c_str() + 5) > 0 ? std::string() : out;
    }
};

TEST_P(SaveQuestionRoute, WritesTheNameItsQuestionSettledAndAsksAboutThatName)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const TPrinterPutBack putBack;
    if (std::string(Row().Route) == "ProfilePrintFrame") {
        // The program's printer writes a file: the Print frame asks for its own.
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        ProgramPrinter().setOutputFileName(QString::fromStdString(Out("printer.pdf").string()));
    }
    const std::string name = Case().Name;
    const std::string ext = std::string(".") + Row().Extension;
    const fs::path place = Root / "named";
    fs::create_directories(place);
    std::ofstream(place / ("old" + ext)) << "old";
    std::ofstream(place / ("old 1.2" + ext)) << "old";
    fs::create_directories(place / ("folder" + ext));
    // A file where a folder would be: nobody, root included, writes below it.
    std::ofstream(place / "a file") << "old";
    if (name == "AnExistingCompanion" && HasCompanions())
        std::ofstream(place / Companion()) << "old";
    // The open project's own file, of the route's kind.
    const fs::path project = place / ("project" + ext);
    if (name == "TheOpenProjectsFile") {
        ASSERT_TRUE(Form->Project->SaveToFile(project, false, Form->Project->GrxInProject));
        ASSERT_EQ(Form->Project->FName, project);
    }
    const auto contents = [](const fs::path& File) {
        std::ifstream in(File, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string projectBytes = name == "TheOpenProjectsFile" ? contents(project) : std::string();
    const auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(place))
            names.insert(fs::relative(e.path(), place).string());
        return names;
    };
    std::set<std::string> expected = listing();
    const QString typed = QString::fromStdString((place / Case().Typed).string());
    Messages.clear();
    bool allFiles = false;
    {
        // The terrain's export asks of points it names itself: answered OK
        // (the answer past the last).
        std::vector<int> replies{mrNo};
        if (name == "AnExistingFileAndYes")
            replies = {mrYes};
        else if (Case().Written && !Refused())
            replies = {};
        vialtro::testing::TSaveQuestionAnswers user(
            {{typed, Case().AllFiles ? vialtro::testing::TTypedName::AllFiles : Filter(), Filter()}}, replies);
        ASSERT_NO_FATAL_FAILURE(Run());
        PumpEvents();
        allFiles = user.ChoseAllFiles;
        // The terrain's form asks of its companions at its OK, the dialog
        // shown once; a No elsewhere asks for a name again.
        const bool terrain = Row().CompanionExtensions.size() == 2;
        const int shown = Case().Written && !Refused() ? 1 : Refused() && terrain ? 1 : 2;
        EXPECT_EQ(user.Shown, shown) << "a No, or a name refused, asks for a name again\n" << user.SaidText();
        const auto replace = [](const fs::path& File) {
            return TranslateTextFmt("Το αρχείο %s υπάρχει ήδη. Να αντικατασταθεί;", {File.string()});
        };
        const std::string folder = QString::fromStdString(TranslateText("Το %1 είναι φάκελος.#13Επιλέξτε άλλο όνομα αρχείου."))
                                       .arg(QString::fromStdString((place / ("folder" + ext)).string()))
                                       .toStdString();
        const std::string own = TranslateTextFmt(
            "Το αρχείο %s είναι το αρχείο του ανοιχτού έργου· μόνο η Αποθήκευσή του το γράφει.#13Επιλέξτε άλλο "
            "όνομα αρχείου.",
            {project.string()});
        const std::string unwritable = TranslateTextFmt(
            "Ο φάκελος %s δεν υπάρχει ή δεν γράφεται.#13Επιλέξτε άλλο φάκελο.", {(place / "a file").string()});
        std::string said;
        if (name == "AFolderOfThatName")
            said = folder;
        else if (name == "TheOpenProjectsFile")
            said = own;
        else if (name == "AnUnwritableFolder")
            said = unwritable;
        else if (Refused())
            said = replace(place / Companion());
        else if (Case().Said)
            said = replace(place / (std::string(Case().Typed) + ext));
        size_t questions = 0;
        for (const std::string& s : user.Said)
            if (s == folder || s == own || s == unwritable ||
                (s.find(place.string()) != std::string::npos &&
                 (s.find(TranslateText("υπάρχει ήδη")) != std::string::npos ||
                  s.find(TranslateText("υπάρχουν ήδη")) != std::string::npos)))
                ++questions;
        if (!said.empty()) {
            ASSERT_FALSE(user.Said.empty());
            EXPECT_EQ(user.Said.front(), said) << user.SaidText();
            EXPECT_EQ(questions, 1u) << user.SaidText();
        } else {
            EXPECT_EQ(questions, 0u) << "no question of a file that is not there\n" << user.SaidText();
        }
    }
    const std::vector<std::string> written = WrittenFiles(allFiles);
    expected.insert(written.begin(), written.end());
    EXPECT_EQ(listing(), expected) << Said();
    for (const char* kept : {"old", "old 1.2"}) {
        if (!(name == "AnExistingFileAndYes" && std::string(kept) == "old")) {
            EXPECT_EQ(contents(place / (kept + ext)), "old") << "the old file kept: " << kept;
        }
    }
    if (Refused()) {
        EXPECT_EQ(contents(place / Companion()), "old") << "the companion kept";
    }
    if (name == "TheOpenProjectsFile") {
        EXPECT_EQ(contents(project), projectBytes) << "the open project written over";
        EXPECT_EQ(Form->Project->FName, project);
    }
    if (!written.empty()) {
        const fs::path file = place / written.front();
        ASSERT_TRUE(fs::is_regular_file(file)) << Said();
        std::string head = contents(file).substr(0, 400);
        EXPECT_EQ(ReadBack(file), "") << "the file begins: " << head;
        if (name == "AnExistingFileAndYes") {
            EXPECT_NE(contents(file), "old") << "Yes replaces the file";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRouteAndName, SaveQuestionRoute,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(SaveRouteRows)),
                                            ::testing::Range<size_t>(0, std::size(SaveNameCases))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             return std::string(SaveRouteRows[std::get<0>(info.param)].Route) + "_" +
                                    SaveNameCases[std::get<1>(info.param)].Name;
                         });

// The exports with nothing to write, and the same exports with something,
// by every route to their writers: the drawings library's text (its
// window's button and the sections window's Export to ASCII command), the
// walls library's (the same two), and the Properties' list. An empty library
// or list wrote an empty file (or one of titles alone), the drawings window
// adding that the export succeeded: now it says there is nothing to export,
// asks for no file and writes none. A filled one is read back by Python's
// csv module and compared with the project.
struct TNothingToExportRow {
    const char* Route;
    const char* Said;  // what an empty one says, before translation
};
const TNothingToExportRow NothingToExportRows[] = {
    {"DrawingsWindow", "Η βιβλιοθήκη σχεδίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."},
    {"DrawingsCommand", "Η βιβλιοθήκη σχεδίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."},
    {"WallsWindow", "Η βιβλιοθήκη τοιχίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."},
    {"WallsCommand", "Η βιβλιοθήκη τοιχίων είναι κενή: δεν υπάρχει τίποτα για εξαγωγή."},
    {"PropertiesList", "Ο πίνακας δεν έχει τιμές: δεν υπάρχει τίποτα για εξαγωγή."},
};

struct ExportOfALibraryOrList : DayPrint, ::testing::WithParamInterface<std::tuple<size_t, bool>> {
    const TNothingToExportRow& Row() const { return NothingToExportRows[std::get<0>(GetParam())]; }
    bool Empty() const { return std::get<1>(GetParam()); }
    // The route as a user runs it.
    void Run()
    {
        const std::string route = Row().Route;
        if (route == "DrawingsWindow") {
            ASSERT_TRUE(WithSectionsWindow<TD_LibGfxForm>("Βιβλιοθήκη Σχεδίων", [](TD_LibGfxForm& f) {
                f.btnExportDrawingCSV->click();
            })) << Said();
        } else if (route == "WallsWindow") {
            ASSERT_TRUE(WithSectionsWindow<TD_ToixiaEditForm>("Βιβλιοθήκη Τοιχίων",
                                                              [](TD_ToixiaEditForm& f) { f.btnExportClick(); }))
                << Said();
        } else if (route == "DrawingsCommand" || route == "WallsCommand") {
            TDiaForm* window = ShowSections();
            ASSERT_NE(window, nullptr);
            QAction* command =
                SectionsCommand(*window, route == "WallsCommand" ? "Εξαγωγή σε ASCII: Βιβλιοθήκης Τοιχίων"
                                                                 : "Εξαγωγή σε ASCII: Βιβλιοθήκης Σχεδίων");
            ASSERT_NE(command, nullptr);
            command->trigger();
        } else {
            // The Properties of the central road.
            Form->Action("mi_Properties")->trigger();
            PumpEvents();
            ASSERT_NE(Form->HorInspectorForm, nullptr);
            TInspector2Form& inspector = *Form->HorInspectorForm;
            TRoad* central = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(CentralRoadSet()));
            ASSERT_TRUE(central && central->PICount() > 2);
            Plan->Grx()->ClearSelected();
            central->SelectItem();
            Plan->Grx()->SetCurrentItem(central);
            Plan->SelectionChanged();
            inspector.show();
            inspector.Refill();
            PumpEvents();
            int shown = 0;
            inspector.ListFormRunner = [&](TInspectorListForm& list) {
                ++shown;
                list.show();
                // The table as the user sees it: a title a column, a text a cell.
                if (auto* grid = list.findChild<TPropertyGrid2*>()) {
                    ListShown.assign(1, {});
                    for (const auto& c : grid->Columns)
                        ListShown.front().push_back(c->Identifier);
                    for (size_t i = 0; i < grid->Items.size(); ++i) {
                        std::vector<std::string> row;
                        for (size_t c = 0; c < grid->Columns.size(); ++c) {
                            TGeneralProperty* p = grid->Cells[c][i];
                            auto* real = dynamic_cast<TRealProperty*>(p);
                            row.push_back(!p ? std::string() : real ? ShortestRealText(real->GetRealValue(-1)) : p->GetValue(-1));
                        }
                        ListShown.push_back(row);
                    }
                }
                for (QToolButton* b : list.findChildren<QToolButton*>())
                    if (b->text() == "CSV")
                        b->click();
            };
            inspector.OpenListForm();
            inspector.ListFormRunner = nullptr;
            ASSERT_EQ(shown, 1) << Said();
        }
    }
    // The Properties' list as it showed: its titles, then a row an object.
    std::vector<std::vector<std::string>> ListShown;
    // The rows of a CSV file as Python's csv module reads them, the fields
    // of a row joined by "|"; the comment rows of the libraries left out.
    std::vector<std::string> CsvRows(const fs::path& File, char Separator) const
    {
        const std::string python = vialtro::testing::PythonWith("csv");
        if (python.empty())
            return {"no Python"};
        int status = 0;
        const std::string out = vialtro::testing::Shell(
            python + " -c 'import sys, csv\nb = open(sys.argv[1], \"rb\").read()\n"
                     "try:\n t = b.decode(\"utf-8-sig\")\nexcept UnicodeDecodeError:\n t = b.decode(\"cp1253\")\n"
                     "for r in csv.reader(t.splitlines(), delimiter=sys.argv[2]):\n"
                     " if r and not r[0].startswith(\"#\"): print(\"|\".join(f.strip() for f in r))' '" +
                File.string() + "' '" + std::string(1, Separator) + "'",
            status);
        std::vector<std::string> rows;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            rows.push_back(l);
        return rows;
    }
};

TEST_P(ExportOfALibraryOrList, WithNothingToWriteSaysSoAndWritesNoFileElseWritesTheProjectsValues)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    TDiaForm* window = ShowSections();
    ASSERT_TRUE(window && window->Sec) << Said();
    TSecProjectModel& set = *window->Sec;
    const std::string route = Row().Route;
    const bool drawings = route.rfind("Drawings", 0) == 0, walls = route.rfind("Walls", 0) == 0;
    if (drawings) {
        // Two drawings of the user's, or none.
        set.LibGfx.Clear();
        if (!Empty())
            for (const auto& [name, points] :
                 {std::pair{"Kerb", std::vector<std::pair<double, double>>{{0, 0}, {0.15, 0}, {0.15, 0.3}}},
                  std::pair{"Ditch", std::vector<std::pair<double, double>>{{-1.25, 0}, {-0.5, -0.75}, {0.5, -0.75}}}}) {
                TLibCurve* c = set.LibGfx.Append(TLibGfx::NewCurve());
                c->Name = name;
                for (const auto& [x, y] : points)
                    c->NewPoint(-1, x, y);
            }
    }
    if (walls) {
        // Two tables of the user's, or none.
        set.ToixiaLib.Clear();
        if (!Empty()) {
            TToixioMatrix* steep = set.ToixiaLib.NewMatrix(1.5, 200);
            steep->NewToixioItem(2, 2.2, 0.4, 0.3, 0.5, 1.1, 0.4, 0.5);
            steep->NewToixioItem(4.5, 4.75, 0.45, 0.35, 0.8, 2.35, 0.5, 0.65);
            set.ToixiaLib.NewMatrix(2.25, 150)->NewToixioItem(3, 3.3, 0.4, 0.3, 0.6, 1.6, 0.45, 0.55);
        }
    }
    const fs::path place = Root / "exported";
    fs::create_directories(place);
    const fs::path file = place / "exported.csv";
    Messages.clear();
    {
        BuildFileFilters();
        vialtro::testing::TSaveQuestionAnswers user({{QString::fromStdString(file.string())}}, {});
        ASSERT_NO_FATAL_FAILURE(Run());
        PumpEvents();
        if (Empty()) {
            EXPECT_EQ(user.Shown, 0) << "a file asked for";
            EXPECT_EQ(user.Said, std::vector<std::string>{TranslateText(Row().Said)});
            EXPECT_TRUE(fs::is_empty(place)) << "a file written of nothing";
            return;
        }
        EXPECT_EQ(user.Shown, 1) << user.SaidText();
        for (const std::string& said : user.Said)
            EXPECT_EQ(said.find(TranslateText("κενή")), std::string::npos) << said;
    }
    ASSERT_TRUE(fs::is_regular_file(file)) << Said();
    // The libraries' files are separated by ";", the list by the user's separator.
    const std::vector<std::string> rows = CsvRows(file, drawings || walls ? ';' : CsvSeparator);
    const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    const auto fields = [](const std::string& row) {
        std::vector<std::string> f;
        std::istringstream in(row);
        for (std::string x; std::getline(in, x, '|');)
            f.push_back(x);
        return f;
    };
    if (drawings) {
        // A name row, then a row of X and height for each point.
        std::vector<std::string> expected;
        for (const auto& c : set.LibGfx.CList) {
            expected.push_back(c->Name + "|");
            for (const auto& p : c->PList)
                expected.push_back(QString::asprintf("%.2f|%.2f", p->X, p->Y).toStdString());
        }
        EXPECT_EQ(rows, expected);
    } else if (walls) {
        // Per table its slope and ground stress, then a row per wall.
        size_t at = 0;
        for (int32_t m = 0; m < set.ToixiaLib.Count(); ++m) {
            const TToixioMatrix& matrix = *set.ToixiaLib.GetItem(m);
            ASSERT_LT(at, rows.size());
            const std::vector<std::string> head = fields(rows[at++]);
            ASSERT_GE(head.size(), 2u) << rows[at - 1];
            EXPECT_NEAR(number(head[0]), matrix.yota, 0.005);
            EXPECT_NEAR(number(head[1]), matrix.sigma, 0.005);
            for (int32_t k = 0; k < matrix.Toixia.Count(); ++k) {
                const TToixioItem& t = *matrix.Toixia.GetItem(k);
                ASSERT_LT(at, rows.size());
                const std::vector<std::string> f = fields(rows[at++]);
                const double values[] = {t.Hact, t.h1, t.b0, t.bu, t.b1, t.b2, t.d1, t.d2};
                ASSERT_EQ(f.size(), std::size(values)) << rows[at - 1];
                for (size_t i = 0; i < f.size(); ++i)
                    EXPECT_NEAR(number(f[i]), values[i], 0.005) << rows[at - 1];
            }
        }
        EXPECT_EQ(at, rows.size());
    } else {
        // A row of titles, then one per object, as the list showed them.
        ASSERT_GT(ListShown.size(), 1u) << "the list showed no object";
        std::vector<std::string> expected;
        for (const std::vector<std::string>& row : ListShown) {
            std::string joined;
            for (size_t c = 0; c < row.size(); ++c)
                joined += (c ? "|" : "") + QString::fromStdString(row[c]).trimmed().toStdString();
            expected.push_back(joined);
        }
        // The titles' row as read; the first title is no comment.
        EXPECT_EQ(rows, expected);
    }
}

std::string ExportOfALibraryOrListName(const ::testing::TestParamInfo<std::tuple<size_t, bool>>& info)
{
    return std::string(NothingToExportRows[std::get<0>(info.param)].Route) +
           (std::get<1>(info.param) ? "_Empty" : "_Filled");
}
INSTANTIATE_TEST_SUITE_P(EveryRoute, ExportOfALibraryOrList,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(NothingToExportRows) - 1),
                                            ::testing::Bool()),
                         ExportOfALibraryOrListName);
// The Properties always list the drawing's properties of what they show, in
// the program: their list of nothing is the list form's own test.
INSTANTIATE_TEST_SUITE_P(PropertiesList, ExportOfALibraryOrList,
                         ::testing::Values(std::tuple<size_t, bool>(std::size(NothingToExportRows) - 1, false)),
                         ExportOfALibraryOrListName);

}  // namespace
