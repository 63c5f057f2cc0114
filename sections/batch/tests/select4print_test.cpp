// The dialog that chooses the sections to print or export: it opens with
// every section chosen and its information box empty, names its action by
// mode, and its printer and DXF routes write the chosen sections and unmark
// exactly those, leaving the marks when the route fails.
#include "core/tests/shell_output.h"
#include "core/outside_programs.h"
#include "graphics/pdf/hpdf.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/batch/batch_commands.h"
#include "sections/batch/select4print_form.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>

namespace vialtro {
namespace {

class Select4PrintTest : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Dir = std::filesystem::temp_directory_path() /
              ("vialtro_select4print_" + std::to_string(::getpid()) + "_" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(Dir);
        // As the program at its start; a written PDF is not handed to a viewer.
        HaruLoadLibrary();
        SavedOpen = SetOpenHandler([](const std::string&) { return true; });
    }
    void TearDown() override
    {
        SetOpenHandler(SavedOpen);
        std::filesystem::remove_all(Dir);
        SectionWindowTest::TearDown();
    }
    // The section's ground and design line run 400 m across.
    static void Widen(TDiatomh& d)
    {
        for (TCurve* line : {d.Fys(), d.Tex()}) {
            line->NewPoint(-1, spPoint, 200, 101, 0);
            line->NewPoint(0, spPoint, -200, 101, 0);
        }
    }
    // The window shown, its printer writing a PDF file it has no name for.
    static void ShowPrintingToPdf(TD_Select4PrintForm& form)
    {
        form.show();
        QApplication::processEvents();
        form.Printer().setOutputFormat(QPrinter::PdfFormat);
        form.Printer().setOutputFileName(QString());
    }
    static std::vector<bool> Marks(const TSec& set)
    {
        std::vector<bool> m;
        for (const TIndexItem* e : set.SecIndex)
            m.push_back(e->Checked);
        return m;
    }
    static std::string ReadAll(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int32_t Count(const std::string& text, const std::string& what)
    {
        int32_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // The pages of a printed PDF file as a PDF reader takes them (qpdf,
    // pdftoppm): a sound file of at least one page, each drawing sections
    // with their ground line (green) and design line (red) on white paper.
    void ExpectPagesOfSections(const std::filesystem::path& pdf) const
    {
        const std::string text = ReadAll(pdf);
        const int32_t pages = Count(text, "/Type /Page\n") + Count(text, "/Type /Page\r") + Count(text, "/Type /Page ");
        EXPECT_GE(pages, 1);
        int status = 0;
        const std::string check = vialtro::testing::Shell("qpdf --check '" + pdf.string() + "'", status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_EQ(vialtro::testing::Shell("qpdf --show-npages '" + pdf.string() + "'", status), std::to_string(pages) + "\n");
        const std::filesystem::path png = Dir / "page";
        vialtro::testing::Shell("pdftoppm -r 50 -png '" + pdf.string() + "' '" + png.string() + "'", status);
        ASSERT_EQ(status, 0);
        for (int32_t page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::string name = png.string() + "-" + std::to_string(page) + ".png";
            const QImage image = QImage(QString::fromStdString(name)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(image.isNull()) << name;
            int32_t green = 0, red = 0, white = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    green += c.green() > 120 && c.red() < 120 && c.blue() < 120;
                    red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
                    white += c.lightness() > 250;
                }
            EXPECT_GT(green, 50);
            EXPECT_GT(red, 50);
            EXPECT_GT(white, image.width() * image.height() / 2);
        }
    }
    std::filesystem::path Dir;
    TOpenHandler SavedOpen;
};

TEST_F(Select4PrintTest, ShowingChoosesEverySectionEmptiesTheInformationAndTheModeNamesTheAction)
{
    TSecProjectModel& set = SetWithSections(4);
    for (TIndexItem* e : set.SecIndex)
        e->Checked = false;
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    form.PrintedPages_Lbl->setText("x");
    form.LeftDiats_Lbl->setText("y");
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(Marks(set), std::vector<bool>(4, true));
    EXPECT_EQ(form.SelectedCount(), 4);
    EXPECT_TRUE(form.PrintedPages_Lbl->text().isEmpty());
    EXPECT_TRUE(form.PrintedDiats_Lbl->text().isEmpty());
    EXPECT_TRUE(form.LeftDiats_Lbl->text().isEmpty());
    // The batch computation is never started from here.
    EXPECT_FALSE(form.CalcBtn->isVisible());
    EXPECT_TRUE(form.BtnPrint->isDefault());

    struct Case {
        int32_t Mode;
        const char* Title;
        const char* Button;
    };
    for (const Case& c : {Case{1, "Εξαγωγή διατομών σε DXF", "Εξαγωγή Dxf"}, Case{0, "Εκτύπωση διατομών", "Εκτύπωση"},
                          Case{7, "Εκτύπωση διατομών", "Εκτύπωση"}}) {
        form.SetDxfMode(c.Mode);
        EXPECT_EQ(form.DxfMode(), c.Mode);
        EXPECT_EQ(form.windowTitle().toStdString(), c.Title) << c.Mode;
        EXPECT_EQ(form.BtnPrint->text().toStdString(), c.Button) << c.Mode;
    }
}

TEST_F(Select4PrintTest, PrinterRoutePrintsThePagesAndUnmarksOnlyTheChosenSections)
{
    TSecProjectModel& set = SetWithSections(5);
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    form.ToggleRow(1);
    form.ToggleRow(3);
    const std::filesystem::path pdf = Dir / "printed.pdf";
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    form.BtnPrintClick();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << (Messages.empty() ? "" : Messages.back());
    ExpectPagesOfSections(pdf);
    // The three chosen sections lose their marks; the two left out were
    // never marked and stay so.
    EXPECT_EQ(Marks(set), std::vector<bool>(5, false));
    EXPECT_EQ(form.SelectedCount(), 0);
    EXPECT_EQ(form.PrintedDiats_Lbl->text().toStdString(), "Διατομές εκτυπώθηκαν : 3");
    EXPECT_EQ(form.LeftDiats_Lbl->text().toStdString(), "Διατομές απομένουν : 0");
    EXPECT_FALSE(form.PrintedPages_Lbl->text().isEmpty());
}

// Without a printer (a system without one gives the dialog a printer that
// writes PDF files, with no file named) the print asks for a PDF file and
// writes the chosen sections to it; it printed nothing and said only that
// printing failed. A file not given prints nothing and keeps every mark.
TEST_F(Select4PrintTest, WithoutAPrinterThePrintAsksForAPdfFileAndWritesTheChosenSections)
{
    TSecProjectModel& set = SetWithSections(3);
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    form.ToggleRow(0);
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(QString());

    int asked = 0;
    form.AskPdfFile = [&] {
        ++asked;
        return std::string();
    };
    form.BtnPrintClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Marks(set), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(form.PrintedDiats_Lbl->text().isEmpty());

    const std::filesystem::path pdf = Dir / "no printer.pdf";
    form.AskPdfFile = [&] {
        ++asked;
        return pdf.string();
    };
    Messages.clear();
    form.BtnPrintClick();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << (Messages.empty() ? "" : Messages.back());
    ExpectPagesOfSections(pdf);
    EXPECT_EQ(Marks(set), std::vector<bool>(3, false));
    EXPECT_EQ(form.PrintedDiats_Lbl->text().toStdString(), "Διατομές εκτυπώθηκαν : 2");
    // For this print only: the dialog's printer names no file again.
    EXPECT_TRUE(form.Printer().outputFileName().isEmpty());
}

// A print into a PDF file wrote every letter as a masked image: nothing
// for a PDF reader to find or copy, and pages of megabytes. The sections'
// names and scales are now text, and the page holds no image.
TEST_F(Select4PrintTest, ThePrintIntoAPdfFileWritesTheTextsAsTextNotAsImages)
{
    TSecProjectModel& set = SetWithSections(3);
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    form.show();
    QApplication::processEvents();
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(QString());
    const std::filesystem::path pdf = Dir / "text.pdf";
    form.AskPdfFile = [&] { return pdf.string(); };
    form.BtnPrintClick();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << (Messages.empty() ? "" : Messages.back());
    ExpectPagesOfSections(pdf);
    int status = 0;
    const std::string text = vialtro::testing::Shell("pdftotext '" + pdf.string() + "' -", status);
    ASSERT_EQ(status, 0);
    for (const char* name : {"Δ1", "Δ2", "Δ3"})
        EXPECT_NE(text.find(name), std::string::npos) << name << " in: " << text;
    EXPECT_NE(text.find("1:"), std::string::npos) << text;
    const std::string images = vialtro::testing::Shell("pdfimages -list '" + pdf.string() + "'", status);
    ASSERT_EQ(status, 0);
    // The listing's two heading lines and no image.
    EXPECT_EQ(Count(images, "\n"), 2) << images;
    EXPECT_LT(std::filesystem::file_size(pdf), 400u * 1024u);
}

// A chosen section whose sheet fits no page at the print scales was left
// out without a word, and the print said how many it printed as if that
// were all. It is now named with the scale at which it fits before
// anything prints: Cancel prints nothing, No prints the others, Yes prints
// it too at that scale, which its sheet states.
TEST_F(Select4PrintTest, ASectionThatFitsNoPageIsNamedWithTheScaleThatFitsAndPrintsAtItWhenAsked)
{
    TSecProjectModel& set = SetWithSections(3);
    // The second section's ground and design line run 400 m across.
    Widen(*set.SecIndex[1]->Diatomh);
    set.PrintPrefs.ScaleEnabled = {false, true, true, false, false};  // 1:100, 1:200
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    ShowPrintingToPdf(form);
    const std::filesystem::path pdf = Dir / "fit.pdf";
    form.AskPdfFile = [&] { return pdf.string(); };

    Answers = {mrCancel};
    form.BtnPrintClick();
    ASSERT_FALSE(Messages.empty());
    const std::string asked = Messages.back();
    EXPECT_NE(asked.find("Διατομές που δεν χωρούν στη σελίδα στις κλίμακες εκτύπωσης: 1"), std::string::npos) << asked;
    const size_t at = asked.find("Δ2: 1:");
    ASSERT_NE(at, std::string::npos) << asked;
    const int32_t scale = std::stoi(asked.substr(at + std::string("Δ2: 1:").size()));
    EXPECT_GE(scale, 2000);
    EXPECT_EQ(asked.find("Δ1:"), std::string::npos) << asked;
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(Marks(set), std::vector<bool>(3, true));

    Answers = {mrNo};
    form.BtnPrintClick();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(Marks(set), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(form.PrintedDiats_Lbl->text().toStdString(), "Διατομές εκτυπώθηκαν : 2");
    EXPECT_EQ(form.LeftDiats_Lbl->text().toStdString(), "Διατομές απομένουν : 1");

    std::filesystem::remove(pdf);
    Answers = {mrYes};
    form.BtnPrintClick();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << (Messages.empty() ? "" : Messages.back());
    ExpectPagesOfSections(pdf);
    EXPECT_EQ(Marks(set), std::vector<bool>(3, false));
    EXPECT_EQ(form.PrintedDiats_Lbl->text().toStdString(), "Διατομές εκτυπώθηκαν : 1");
    int status = 0;
    const std::string text = vialtro::testing::Shell("pdftotext '" + pdf.string() + "' -", status);
    EXPECT_NE(text.find("Δ2"), std::string::npos) << text;
    EXPECT_NE(text.find("1:" + std::to_string(scale)), std::string::npos) << text;
}

// Of 126 sections that fit no page the question named 15 and hid the rest
// (the 60 that needed 1:500 among them) behind "...": every section that
// fits no page is named, with its scale, in the question's list.
TEST_F(Select4PrintTest, TheFitQuestionNamesEverySectionThatFitsNoPage)
{
    TSecProjectModel& set = SetWithSections(20);
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        Widen(*set.SecIndex[i]->Diatomh);
    set.PrintPrefs.ScaleEnabled = {false, true, true, false, false};  // 1:100, 1:200
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    ShowPrintingToPdf(form);
    form.AskPdfFile = [&] { return (Dir / "all.pdf").string(); };
    Answers = {mrCancel};
    form.BtnPrintClick();
    ASSERT_FALSE(Lists.empty());
    const std::vector<std::string>& named = Lists.back();
    ASSERT_EQ(named.size(), 20u) << Messages.back();
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
        const std::string name = set.SecIndex[i]->Name + ": 1:";
        EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; }))
            << name;
    }
    EXPECT_EQ(Messages.back().find("..."), std::string::npos) << Messages.back();
    EXPECT_NE(Messages.back().find("Διατομές που δεν χωρούν στη σελίδα στις κλίμακες εκτύπωσης: 20"), std::string::npos);
}

TEST_F(Select4PrintTest, DxfRouteWritesTheChosenSectionsAndAFailedFileKeepsEveryMark)
{
    TSecProjectModel& set = SetWithSections(3);
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    form.SetDxfMode(1);
    form.show();
    QApplication::processEvents();
    form.ToggleRow(0);

    // A file that cannot be made: nothing written, the marks stay.
    form.AskDxfFile = [this] { return (Dir / "missing" / "deep" / "out.dxf").string(); };
    form.BtnPrintClick();
    EXPECT_EQ(Marks(set), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(form.PrintedDiats_Lbl->text().isEmpty());

    const std::filesystem::path dxf = Dir / "out.dxf";
    form.AskDxfFile = [&] { return dxf.string(); };
    form.BtnPrintClick();
    ASSERT_TRUE(std::filesystem::exists(dxf));
    const std::string text = ReadAll(dxf);
    EXPECT_NE(text.find("ENTITIES"), std::string::npos);
    // The sheets name their sections (in the file's Greek code page).
    const auto named = [&](char digit) {
        return text.find(std::string("Δ") + digit) != std::string::npos ||
               text.find(std::string("\xC4") + digit) != std::string::npos;
    };
    EXPECT_FALSE(named('1'));  // left out of the choice
    EXPECT_TRUE(named('2'));
    EXPECT_TRUE(named('3'));
    // A CAD program's reading (ezdxf): a sound file, the sheets' names as
    // its texts.
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    int status = 0;
    const std::string audit = vialtro::testing::Shell(python + " -m ezdxf audit '" + dxf.string() + "'", status);
    EXPECT_NE(audit.find("No errors found"), std::string::npos) << audit;
    const std::string texts = vialtro::testing::Shell(
        python + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                 "print('|'.join(sorted(e.dxf.text if e.dxftype() == 'TEXT' else e.plain_text() "
                 "for e in d.modelspace() if e.dxftype() in ('TEXT', 'MTEXT'))))\" '" + dxf.string() + "'",
        status);
    EXPECT_EQ(status, 0) << texts;
    EXPECT_EQ(texts.find("Δ1"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Δ2"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Δ3"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("||"), std::string::npos) << "an empty text: " << texts;
    EXPECT_EQ(Marks(set), std::vector<bool>(3, false));
    EXPECT_EQ(form.PrintedDiats_Lbl->text().toStdString(), "Διατομές εκτυπώθηκαν : 2");

    // Nothing chosen: a message, no file.
    std::filesystem::remove(dxf);
    form.BtnPrintClick();
    EXPECT_FALSE(std::filesystem::exists(dxf));
    EXPECT_EQ(Messages.back(), "Δεν υπάρχουν επιλεγμένες διατομές.");
}

TEST_F(Select4PrintTest, SectionWindowPrintEntryHasItsCommand)
{
    RegisterBatchSectionCommands();
    EXPECT_TRUE(SectionCommandRegistered("Εκτύπωση Διατομών"));
}

TEST_F(Select4PrintTest, SelectionForPrintMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(8);
    TD_Select4PrintForm form(&set, nullptr, nullptr);
    form.resize(820, 480);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_select4print_form"));
}

}  // namespace
}  // namespace vialtro
