// The outputs of the profile print job: the preview, one printer document
// a page, a PDF file checked by the outside tools and the DXF strip checked
// against its golden text and by the outside DXF reader.
#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "graphics/line_type.h"
#include "graphics/pdf/hpdf.h"
#include "profile/print/printing_page.h"
#include "profile/print/tests/world_fixture.h"
#include "profile/print/tests/pdf_page_golden.h"

#include "drawing_test_support.h"
#include "core/tests/shell_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::profileprint::TPrintingPage;
using vialtro::testing::TBandRecorder;
using vialtro::testing::TWorldFixture;

namespace {

using vialtro::testing::Shell;

// Opened as binary, so files are compared byte for byte. A file that cannot be opened gives an
// empty string and no error, so callers test for existence where it matters.
std::string ReadBytes(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A recording printer whose documents are listed by name.
class TNamedRecorder : public TBandRecorder {
public:
    // The job owns the recorder and frees it after printing, so the names go into a list of the
    // caller, which must outlive the recorder.
    explicit TNamedRecorder(std::vector<std::string>& names, bool fail = false) : Names(names), Fail(fail) {}
    void BeginOut(const std::string& name) override
    {
        // Noted before the throw, so a failing document is listed too.
        Names.push_back(name);
        if (Fail)
            throw std::runtime_error("printer gone");
    }
    void EndOut() override {}
    std::vector<std::string>& Names;
    bool Fail;
};

// Adds to the world fixture what real outputs need: line types, a directory of its own for each
// test and an open handler that starts no outside program. The destructor undoes all of it,
// because the handler and the printer factory are shared by the whole program.
struct TOutputs : TWorldFixture {
    TOutputs()
    {
        Job().Prn = nullptr;
        CreateLineTypes();
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        // mkdtemp writes the chosen name over the X characters, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "vialtro-lse-print-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
    }
    ~TOutputs() override
    {
        // The tests install lambdas that refer to their local variables, which are gone by now, so
        // the factory must not survive the test.
        TLEktyp::NewPrinterOutput = nullptr;
        // Preview and DxfOut leave their driver in the job; it is freed while the line types and
        // the directory still exist.
        Job().Output.reset();
        Job().Prn = nullptr;
        SetOpenHandler(OldOpen);
        FreeLineTypes();
        fs::remove_all(Dir);
    }
    TOpenHandler OldOpen;
    fs::path Dir;
};

// A view that only follows its print target.
struct TTargetView : TLEktyp::IPrintView {
    // One region across all stations, so the drawing is not split.
    std::vector<TRegion> DrawingRegions() const override { return {{-1e100, 1e100, 0}}; }
    void PrintProfileDrawing(const TPrintingPage*, bool nonTexts, bool texts) override
    {
        // Each call adds its letters: two calls, one for lines and one for texts, give "nt", and
        // so would a single call that asks for both.
        Passes += nonTexts ? "n" : "";
        Passes += texts ? "t" : "";
    }
    void SetPrn(TGenericOutput* d) override { Prn = d; }
    TGenericOutput* Prn = nullptr;
    std::string Passes;
};

}  // namespace

TEST_F(TOutputs, ThreePagesGoToTheDxfAsOneStripAtTheirMeanCentre)
{
    // The fixture comes with pages of its own; they would change the sum and the mean below.
    Job().PlaisiaList.clear();
    for (double x : {200.0, 600.0, 1000.0}) {
        TPrintingPage* p = Job().NewPrintingPage();
        p->SetWidth(42);
        p->SetHeight(29.7);
        p->SetXc(x);
        p->SetYc(100);
    }
    std::unique_ptr<TPrintingPage> strip = Job().DxfStrip();
    ASSERT_NE(strip, nullptr);
    // The widths add up, 3 * 42 = 126, and the centre is the mean, (200 + 600 + 1000) / 3 = 600.
    // The height stays that of one page.
    EXPECT_DOUBLE_EQ(strip->Width(), 126);
    EXPECT_DOUBLE_EQ(strip->Xc(), 600);
    EXPECT_DOUBLE_EQ(strip->Height(), 29.7);
    EXPECT_DOUBLE_EQ(strip->WX2() - strip->WX1(), 1260);
    Job().PlaisiaList.clear();
    EXPECT_EQ(Job().DxfStrip(), nullptr);
}

TEST_F(TOutputs, EveryPageIsItsOwnDocumentAndAnEmptyRangePrintsNothing)
{
    std::vector<std::string> names;
    TLEktyp::NewPrinterOutput = [&](TProject*) { return std::make_unique<TNamedRecorder>(names); };
    // The ranges below start at the second page, so at least two are needed.
    ASSERT_GE(Job().Count(), 2);
    // The pair -1, -1 prints every page. Other bounds are page indices from 0, while the document
    // names count from 1.
    Job().Print(false, nullptr, -1, -1);
    std::vector<std::string> want;
    for (int32_t i = 1; i <= Job().Count(); ++i)
        want.push_back("_Page " + std::to_string(i));
    EXPECT_EQ(names, want);
    EXPECT_EQ(Job().Prn, nullptr);
    EXPECT_EQ(Job().Output, nullptr);
    names.clear();
    // The first index lies beyond the last, so no document is begun.
    Job().Print(false, nullptr, 1, 0);
    EXPECT_TRUE(names.empty());
    Job().Print(false, nullptr, 1, 99);  // stops at the last page
    EXPECT_EQ(names.size(), static_cast<size_t>(Job().Count() - 1));
}

TEST_F(TOutputs, APrintThatThrowsFreesItsDriverAndLeavesNoTarget)
{
    std::vector<std::string> names;
    // The recorder throws as its document begins, before anything is drawn.
    TLEktyp::NewPrinterOutput = [&](TProject*) { return std::make_unique<TNamedRecorder>(names, true); };
    TTargetView view;
    // The exception must reach the caller, and the driver, the job's target and the view's target
    // must all be cleared on the way out.
    EXPECT_THROW(Job().Print(false, &view, 0, 0), std::runtime_error);
    EXPECT_EQ(Job().Prn, nullptr);
    EXPECT_EQ(Job().Output, nullptr);
    EXPECT_EQ(view.Prn, nullptr);
}

TEST_F(TOutputs, PreviewKeepsItsDriverAndPrintsTheDrawingInBothPasses)
{
    TTargetView view;
    auto driver = std::make_unique<TBandRecorder>();
    // The driver is moved into the job below, so the pointer is taken first. It stays valid as
    // long as the job keeps the driver.
    TBandRecorder* rec = driver.get();
    Job().Preview(std::move(driver), 0, &view);
    // Unlike Print, Preview leaves the driver and the view's target in place once it has drawn.
    EXPECT_EQ(Job().Output.get(), rec);
    EXPECT_EQ(view.Prn, rec);
    EXPECT_EQ(view.Passes, "nt");
    EXPECT_FALSE(rec->Texts.empty());
}

TEST_F(TOutputs, PdfOfThePagesPassesTheOutsideChecks)
{
    // Without the library: the message and no file.
    HaruUnloadLibrary();
    std::vector<std::string> texts;
    // Collects the text instead of showing a box, which would wait for an answer.
    TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        texts.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    const fs::path file = Dir / "profile.pdf";
    Job().PrintPDF(file.string(), false, nullptr, -1, -1);
    SetMessageBoxHandler(old);
    // Exactly one message for the whole job, not one for each page.
    EXPECT_EQ(texts, (std::vector<std::string>{"Δεν μπορεί να γίνει εξαγωγή PDF."}));
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(HaruLoadLibrary());
    Job().PrintPDF(file.string(), false, nullptr, -1, -1);
    HaruUnloadLibrary();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(Job().Prn, nullptr);
    int status = 0;
    // qpdf returns zero only for a file with neither errors nor warnings, so a warning fails the
    // test as well.
    const std::string check = Shell("qpdf --check '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    const std::string info = Shell("pdfinfo '" + file.string() + "'", status);
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Skips the six characters of "Pages:"; atoi passes over the blanks before the number.
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), Job().Count()) << info;

    // Every page's fonts are embedded.
    const std::string fonts = Shell("pdffonts '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << fonts;
    EXPECT_EQ(fonts.find(" no  "), std::string::npos) << fonts;

    // Page 1 as poppler renders it at 72 dpi against the committed picture.
    EXPECT_TRUE(vialtro::testing::PdfPageOneMatches(file, "profile_page1.png", 72));
}

TEST_F(TOutputs, DxfStripMatchesItsGoldenTextAndPassesTheOutsideAudit)
{
    // The templates folder is a global, so it is put back right after the export, before an
    // assertion can leave the test.
    const TPath saved = CommonResourcesFolder;
    CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
    const fs::path file = Dir / "profile.dxf";
    Job().DxfOut(file.string(), TAcadVersion::AutoCadv2000);
    CommonResourcesFolder = saved;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(Job().Output, nullptr);  // the driver stays until the next output
    const std::string bytes = ReadBytes(file);
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "profile_strip.dxf";
    // The golden file is written on request or when it is missing. The run then fails on purpose,
    // so a new golden file is not taken for a passed comparison.
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); (u && std::string(u) == "1") || !fs::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    // Compared as a plain truth value, so a difference does not print both files in full.
    EXPECT_TRUE(bytes == ReadBytes(golden)) << "differs from " << golden;
    int status = 0;
    std::string python;
    // Takes the first interpreter that can import ezdxf. The comma runs the command first and then
    // tests the status it has set.
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (Shell(std::string(p) + " -c 'import ezdxf'", status), status == 0) {
            python = p;
            break;
        }
    // A missing tool is a failure and not a skip, so the audit cannot drop out unnoticed.
    if (python.empty()) {
        ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return;
    }
    const std::string audit = Shell(python + " -m ezdxf audit '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << audit;
    // The report is searched too, so the check does not rest on the exit status alone.
    EXPECT_EQ(audit.find("Error"), std::string::npos) << audit;

    // Without pages nothing is written.
    Job().PlaisiaList.clear();
    const fs::path none = Dir / "none.dxf";
    Job().DxfOut(none.string(), TAcadVersion::AutoCadv2000);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(TOutputs, ADxfExportFromTheEditingModePrintsAsThePrintLayoutAndLeavesTheModeAsItWas)
{
    // A drawing break at station 10 of the ground and grade lines.
    Lse->Sections[10]->BreakPoint = true;
    // Every section after the break is shifted, so the two sides of the break differ in the
    // drawing.
    for (int32_t i = 11; i < Lse->SectionsCount(); ++i)
        Lse->Sections[i]->dy = 4;
    // Mode 1 is the print layout. It is entered from mode 0 after the sections were changed, so it
    // takes in the break.
    ASSERT_TRUE(Lse->SetMode(0));
    ASSERT_TRUE(Lse->SetMode(1));
    const TPath saved = CommonResourcesFolder;
    CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
    const fs::path inLayout = Dir / "layout.dxf", inEditing = Dir / "editing.dxf";
    Job().DxfOut(inLayout.string(), TAcadVersion::AutoCadv2000);
    // Counted in the print layout, where the break has added its PI.
    const int64_t pis = Lse->Tex()->PIList.Count();
    // Mode 0 comes twice, so the last round also shows that the exports before it left nothing
    // behind.
    for (int mode : {0, 4, 0}) {
        ASSERT_TRUE(Lse->SetMode(mode));
        // The export has to pass through the print layout by itself and return; the checks below
        // look at the mode, the PI count and the bytes.
        EXPECT_NO_THROW(Job().DxfOut(inEditing.string(), TAcadVersion::AutoCadv2000)) << "mode " << mode;
        EXPECT_EQ(Lse->LseMode, mode);
        EXPECT_LT(Lse->Tex()->PIList.Count(), pis) << "the break PI goes with the print layout";
        ASSERT_TRUE(fs::exists(inEditing));
        EXPECT_TRUE(ReadBytes(inEditing) == ReadBytes(inLayout)) << "mode " << mode;
        // Removed so that the existence check of the next round can only be met by a new file.
        fs::remove(inEditing);
    }
    CommonResourcesFolder = saved;
}
