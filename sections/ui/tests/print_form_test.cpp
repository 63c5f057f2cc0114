// The print preview of the cross-section print: what it shows of a page,
// its zoom and navigation, when it does not appear, and its picture.
#include "sections/ui/print_form.h"

#include "core/file_error_text.h"
#include "core/global_texts.h"
#include "core/tests/pdf_words.h"
#include "core/tests/shell_output.h"
#include "core/tests/test_folders.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/pdf/hpdf.h"
#include "sec_window_fixture.h"
#include "sections/print/section_print_job.h"
#include "sections/section_index.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QAction>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolButton>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace vialtro {
namespace {

class PrintPreview : public testing::SectionWindowTest {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        SetGlobalTexts();
    }
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        CreateLineTypes();
    }
    void TearDown() override
    {
        FreeLineTypes();
        SectionWindowTest::TearDown();
    }
    void Mark(TSecProjectModel& set, std::initializer_list<const char*> names)
    {
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            set.SecIndex[i]->Checked = false;
            for (const char* n : names)
                if (set.SecIndex[i]->Name == n)
                    set.SecIndex[i]->Checked = true;
        }
    }
    // Three marked sections, at most PerPage of them on a page.
    TSecProjectModel& ThreeMarked(int32_t PerPage)
    {
        TSecProjectModel& set = SetWithSections(3);
        set.PrintPrefs.DiatomesPerPageType = 1;
        set.PrintPrefs.DiatomesPerPageCount = PerPage;
        Mark(set, {"Δ1", "Δ2", "Δ3"});
        return set;
    }
};

TEST_F(PrintPreview, APortraitPageRendersAt1448By2048AndTheStatusNamesTheSections)
{
    TSecProjectModel& set = SetWithSections(3);
    Mark(set, {"Δ1", "Δ3"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 210000, 297000, "HP", "A4", false);
    ASSERT_TRUE(form.OkToShow);
    EXPECT_EQ(form.RenderBmp.width(), 1448);
    EXPECT_EQ(form.RenderBmp.height(), 2048);
    const std::string status = form.StatusBar1->currentMessage().toStdString();
    EXPECT_EQ(status.rfind("Σελίδα 1/1 Εκτυπωτής : HP Σελ.Εκτύπωσης : A4 Κατακόρυφα", 0), 0u) << status;
    const std::string tail = "Διατομές:  Δ1, Δ3";
    ASSERT_GE(status.size(), tail.size());
    EXPECT_EQ(status.substr(status.size() - tail.size()), tail);
    // One page: the navigation changes nothing.
    form.Next();
    form.Last();
    form.Prev();
    EXPECT_EQ(form.ActivePage, 0);
    // The DXF mode's status holds only the counter and the sections.
    TD_PrintForm dxf(&Project, &set, nullptr, false, nullptr, 1, 297000, 210000);
    ASSERT_TRUE(dxf.OkToShow);
    EXPECT_EQ(dxf.StatusBar1->currentMessage().toStdString().find("Εκτυπωτής"), std::string::npos);
    EXPECT_FALSE(dxf.bPrint->isVisibleTo(&dxf));
    EXPECT_TRUE(dxf.bDxf->isVisibleTo(&dxf));
}

TEST_F(PrintPreview, ZoomStepsByThreeTenthsWithinItsLimits)
{
    TSecProjectModel& set = SetWithSections(1);
    Mark(set, {"Δ1"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 297000, 210000);
    ASSERT_TRUE(form.OkToShow);
    EXPECT_EQ(form.RenderBmp.width(), 2048);
    EXPECT_EQ(form.RenderBmp.height(), 1448);
    const std::pair<double, double> in[] = {{0.85, 1}, {1, 1}};
    for (const auto& [from, to] : in) {
        form.Scale = from;
        form.ZoomIn();
        EXPECT_DOUBLE_EQ(form.Scale, to) << from;
    }
    const std::pair<double, double> out[] = {{0.5, 0.2}, {0.35, 0.35}};
    for (const auto& [from, to] : out) {
        form.Scale = from;
        form.ZoomOut();
        EXPECT_NEAR(form.Scale, to, 1e-12) << from;
    }
    // The shown image follows the zoom.
    form.Scale = 0.25;
    form.ShowScaledPage();
    EXPECT_EQ(form.Image1->width(), 512);
}

TEST_F(PrintPreview, NothingMarkedShowsNothingAndASectionThatDoesNotFitSaysSo)
{
    TSecProjectModel& set = SetWithSections(2);
    Mark(set, {});
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_TRUE(Messages.empty());
    Mark(set, {"Δ1"});
    set.PrintPrefs.ScaleEnabled = {false, false, false, false, false};
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_EQ(Messages, (std::vector<std::string>{"Η επιλεγμένη διατομή δεν χωρά στη σελίδα."}));
    Mark(set, {"Δ1", "Δ2"});
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_EQ(Messages.back(), "Οι επιλεγμένες διατομές δεν χωρούν στη σελίδα.");
    // No printer, no paper size: the pages on A4 across, which the status
    // line says; no message box.
    set.PrintPrefs.ScaleEnabled = {false, true, true, false, false};
    const size_t shown = Messages.size();
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 0, 0);
        ASSERT_TRUE(form.OkToShow);
        EXPECT_EQ(form.PaperW, 287000);
        EXPECT_EQ(form.PaperH, 200000);
        EXPECT_EQ(form.RenderBmp.width(), 2048);
        const std::string status = form.StatusBar1->currentMessage().toStdString();
        EXPECT_NE(status.find(form.PaperReport), std::string::npos) << status;
        EXPECT_FALSE(form.PaperReport.empty());
    }
    EXPECT_EQ(Messages.size(), shown);
}

// The window opens with its page fitted in its scroll box, not at the size
// the box had before it was laid out.
TEST_F(PrintPreview, ThePageOpensFittedInTheWindow)
{
    TSecProjectModel& set = SetWithSections(1);
    Mark(set, {"Δ1"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 297000, 210000);
    ASSERT_TRUE(form.OkToShow);
    EXPECT_GT(form.Image1->width(), form.ScrollBox1->width() / 2) << form.Image1->width();
    EXPECT_NEAR(form.Scale, form.FitScale(), 1e-9);
}

// The number of pages pdfinfo reads in a file; -1 when it cannot.
int32_t PdfPages(const std::filesystem::path& File, std::string* Size = nullptr)
{
    int status = 0;
    const std::string info = testing::Shell("pdfinfo '" + File.string() + "'", status);
    if (status != 0)
        return -1;
    if (Size) {
        const size_t at = info.find("Page size:");
        *Size = at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
    }
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

bool AllMarked(const TSecProjectModel& set)
{
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        if (!set.SecIndex[i]->Checked)
            return false;
    return true;
}

bool NoneMarked(const TSecProjectModel& set)
{
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        if (set.SecIndex[i]->Checked)
            return false;
    return true;
}

TEST_F(PrintPreview, PrintingEveryPageIsOneJobAndAPrinterThatCannotStartKeepsTheMarks)
{
    testing::TempFolder dir;
    TSecProjectModel& set = ThreeMarked(1);
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
    ASSERT_TRUE(form.OkToShow);
    ASSERT_EQ(form.RenderBmp.isNull(), false);

    // A printer that cannot start the document: the job says so, naming
    // the file and why, no mark is lost and the window goes on working.
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    const std::filesystem::path missing = dir.Path / "no such folder" / "p.pdf";
    form.Printer().setOutputFileName(QString::fromStdString(missing.string()));
    form.PrintClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("\"" + missing.string() + "\""), std::string::npos) << Messages[0];
    EXPECT_NE(Messages[0].find("Ο φάκελος ή το αρχείο δεν υπάρχει."), std::string::npos) << Messages[0];
    EXPECT_TRUE(AllMarked(set));
    form.Next();
    EXPECT_EQ(form.ActivePage, 1);

    // The three pages go to the printer as one job: one file of three pages.
    const std::filesystem::path pdf = dir.Path / "printed.pdf";
    form.Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    form.PrintClick();
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(PdfPages(pdf), 3);
    EXPECT_EQ(form.Printer().docName().toStdString(), "Vialtro_Page 0");
    EXPECT_TRUE(NoneMarked(set));
}

// "Print Pages to a PDF File" drew every text as a picture through the
// printer's engine; it now writes through the PDF writer as the export
// does: texts as text, no image, the usable page, the printer untouched.
TEST_F(PrintPreview, PrintingPagesToAPdfFileWritesTextAsTextAndLeavesThePrinterAsItWas)
{
    ASSERT_TRUE(HaruLoadLibrary());
    testing::TempFolder dir;
    TSecProjectModel& set = ThreeMarked(2);
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 210000, 297000);
    ASSERT_TRUE(form.OkToShow);
    ASSERT_NE(form.miPdf2, nullptr);
    EXPECT_EQ(form.miPdf2->text().toStdString(), "Εκτύπωση Σελίδων σε Αρχείο PDF");

    // The printer the user has set: another file, A3 across.
    const std::filesystem::path other = dir.Path / "other.pdf";
    QPrinter& printer = form.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(other.string()));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5)));
    const QPageLayout before = printer.pageLayout();
    const auto unchanged = [&] {
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer.outputFileName().toStdString(), other.string());
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(before));
        EXPECT_FALSE(std::filesystem::exists(other));
    };

    // A file that cannot be made: the message names it with the reason, no
    // mark lost, the printer as it was.
    std::filesystem::path target = dir.Path / "missing" / "sections.pdf";
    form.AskFile = [&](const char*) { return target.string(); };
    form.Pdf2Click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], FileErrorText(TFileStep::CreateFile, target.string(), ENOENT));
    EXPECT_TRUE(AllMarked(set));
    unchanged();

    target = dir.Path / "sections.pdf";
    form.miPdf2->trigger();
    EXPECT_EQ(Messages.size(), 1u) << Messages.back();
    unchanged();
    EXPECT_TRUE(NoneMarked(set));
    // Two pages, each the usable page (the paper less the margins) so that
    // the sections print at their scales; no temporary file left behind.
    std::string size;
    EXPECT_EQ(PdfPages(target, &size), 2);
    const TD_Ektyp& job = *set.Printing;
    const double wPt = job.Layout.PageWidthMeters * 100 / 2.54 * 72, hPt = job.Layout.PageHeightMeters * 100 / 2.54 * 72;
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "Page size: %lf x %lf", &w, &h), 2) << size;
    EXPECT_NEAR(w, wPt, 1.0) << size;
    EXPECT_NEAR(h, hPt, 1.0) << size;
    int32_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    EXPECT_EQ(testing::PdfImageCount(target), 0);
    const testing::TPdfWords read = testing::ReadPdfWords(target, dir.Path / "words.html");
    ASSERT_TRUE(read.Read) << "pdftotext (poppler-utils) read nothing";
    std::set<std::string> words;
    for (const testing::TPdfWord& word : read.Words)
        words.insert(word.Text);
    for (const char* name : {"Δ1", "Δ2", "Δ3"})
        EXPECT_TRUE(words.count(name)) << name << " is not written as text";
    EXPECT_EQ(testing::PdfWordsOffPage(read), "");
    std::filesystem::remove(dir.Path / "words.html");

    int status = 0;
    const std::string check = testing::Shell("qpdf --check '" + target.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    const std::filesystem::path png = dir.Path / "page1";
    testing::Shell("pdftoppm -r 100 -f 1 -l 1 -singlefile -png '" + target.string() + "' '" + png.string() + "'",
                   status);
    ASSERT_EQ(status, 0);
    const std::filesystem::path golden =
        std::filesystem::path(VIALTRO_TEST_DATA) / "golden" / "section_print_pdf2_page1.png";
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        std::filesystem::copy_file(png.string() + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    }
    const QImage got = QImage(QString::fromStdString(png.string() + ".png")).convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << golden;
    ASSERT_EQ(got.size(), expected.size());
    // Rasterisers differ in antialiasing: a channel off by more than 48
    // marks a pixel. Against the ink of the page, not its white: a twentieth of the drawn
    // pixels may differ.
    int64_t different = 0, ink = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
            ink += qGray(b) < 200 ? 1 : 0;
            if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48 ||
                std::abs(qBlue(a) - qBlue(b)) > 48)
                ++different;
        }
    EXPECT_GT(ink, 1000);
    EXPECT_LT(different, ink / 20 + 20) << different << " of " << ink << " drawn pixels differ";
}

TEST_F(PrintPreview, ThePreviewLooksAsCommitted)
{
    TSecProjectModel& set = SetWithSections(3);
    Mark(set, {"Δ1", "Δ2", "Δ3"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 297000, 210000, "Printer", "A4", true);
    ASSERT_TRUE(form.OkToShow);
    form.resize(760, 600);
    form.show();
    QApplication::processEvents();
    form.ZoomPage();
    QApplication::processEvents();
    EXPECT_TRUE(::vialtro::testing::WidgetMatchesGolden(form, "section_print_preview"));
}

// Routes in a row from one preview: each lays its own pages out from the
// sections the window was opened with, so a DXF after a PDF writes its
// file, and a PDF after a DXF is on the paper of the preview, not on the
// DXF's virtual sheet; a route with nothing to write says so.
TEST_F(PrintPreview, RoutesInARowEachLayTheirOwnPages)
{
    ASSERT_TRUE(HaruLoadLibrary());
    testing::TempFolder dir;
    TSecProjectModel& set = ThreeMarked(2);
    set.PrintPrefs.DxfStyle = 1;  // a virtual DXF page, larger than the paper
    set.PrintPrefs.DxfVirtPageWidth = 841;
    set.PrintPrefs.DxfVirtPageHeight = 1189;
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 210000, 297000);
    ASSERT_TRUE(form.OkToShow);
    const int32_t pages = set.Printing->Layout.PagesCount;
    const double pageW = set.Printing->Layout.PageWidthMeters, pageH = set.Printing->Layout.PageHeightMeters;
    std::filesystem::path target;
    form.AskFile = [&](const char*) { return target.string(); };

    target = dir.Path / "first.pdf";
    form.PdfClick();
    EXPECT_EQ(PdfPages(target), pages);
    EXPECT_TRUE(NoneMarked(set)) << "the sections printed lose their marks";

    target = dir.Path / "after-pdf.dxf";
    form.DxfClick();
    ASSERT_TRUE(std::filesystem::exists(target)) << "the DXF lays out the window's sections";
    EXPECT_EQ(Messages.back(), "Η εξαγωγή ολοκληρώθηκε με επιτυχία");
    EXPECT_GT(std::filesystem::file_size(target), 1000u);

    target = dir.Path / "after-dxf.pdf";
    form.PdfClick();
    std::string size;
    EXPECT_EQ(PdfPages(target, &size), pages);
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size.c_str(), "Page size: %lf x %lf", &w, &h), 2) << size;
    EXPECT_NEAR(w, pageW * 100 / 2.54 * 72, 1.0) << size;
    EXPECT_NEAR(h, pageH * 100 / 2.54 * 72, 1.0) << size;
    // The preview shows its own pages again.
    EXPECT_EQ(set.Printing->Layout.PagesCount, pages);
    EXPECT_NEAR(set.Printing->Layout.PageWidthMeters, pageW, 1e-12);

    // A DXF that cannot be written says which and why.
    const size_t before = Messages.size();
    target = dir.Path / "no such folder" / "x.dxf";
    form.DxfClick();
    ASSERT_EQ(Messages.size(), before + 1);
    EXPECT_EQ(Messages.back(), FileErrorText(TFileStep::CreateFile, target.string(), ENOENT));
}

}  // namespace
}  // namespace vialtro
