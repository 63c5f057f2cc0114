// The outputs of the sight-distance diagram: the printer's spooler
// documents, the preview of a page and the DXF export of a fixture road,
// which an outside reader audits and which is kept as a golden file.
#include "road/sight/visibility_print.h"

#include "core/folders.h"
#include "core/tests/shell_output.h"
#include "document/manager.h"
#include "document/project.h"
#include "drawing_test_support.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/tests/band_recorder.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vialtro::sight {
namespace {

namespace fs = std::filesystem;
using vialtro::testing::Shell;
using vialtro::testing::TBandRecorder;

// Binary mode keeps line ends as they are, which the golden comparison needs. A file that cannot
// be opened gives an empty string.
std::string ReadBytes(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a straight road with nine stations and eight sight curves, its print already
// laid out in pages, and a temporary folder of its own. Print is built on a bare pointer to Road,
// so Road is declared before it and destroyed after it.
class VisibilityOutputs : public polyra::testing::TDrawingTest {
protected:
    TProject Project;
    std::unique_ptr<TRoad> Road;
    std::unique_ptr<TVisibilityPrint> Print;
    fs::path Dir;

    void SetUp() override
    {
        polyra::testing::TDrawingTest::SetUp();
        // mkdtemp writes the final name over the X's in place, so the pattern must be a string
        // that can be changed.
        std::string pattern = (fs::temp_directory_path() / "vialtro-vout-XXXXXX").string();
        Dir = ::mkdtemp(pattern.data());
        Project.Manager->AddRoadSet(-1);
        // The spooler document names are built from this name without its extension.
        Project.FName = "Road1.qzw";
        Road = std::make_unique<TRoad>(&Project);
        // With both vertices on y 0 the chainage equals x.
        for (const double x : {0.0, 2100.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road->Calculate();
        // Drops whatever stations Calculate may have left, so that exactly nine remain, at 0 to
        // 2000 and named 1 to 9; 500, for instance, is named 3.
        Road->DiaPlaceList.clear();
        for (int k = 0; k <= 2000; k += 250) {
            TDiaPlace* d = Road->NewDiaPlace();
            d->KiloPos = k;
            d->Name = std::to_string(k / 250 + 1);
        }
        // Fills a slot with an 11-node zigzag on a slow rise: base 150 gives 190 at 0, 160 at 200,
        // 210 at 400 and 290 at 2000. A different base for each slot keeps the eight lines from
        // coinciding.
        const auto curve = [](std::unique_ptr<TRoadSightCurve>& slot, double base) {
            auto c = std::make_unique<TCurve>(16);
            for (int x = 0; x <= 2000; x += 200)
                c->AddAfterLast(x, base + (x % 400 == 0 ? 40 : 0) + x / 20.0);
            slot = std::move(c);
        };
        curve(Road->OrzAvailableVisLengthL, 150);
        curve(Road->OrzAvailableVisLengthR, 170);
        curve(Road->LseAvailableVisLengthL, 250);
        curve(Road->LseAvailableVisLengthR, 260);
        curve(Road->TtlAvailableVisLengthL, 140);
        curve(Road->TtlAvailableVisLengthR, 160);
        curve(Road->NeededVisLengthL, 80);
        curve(Road->NeededVisLengthR, 85);
        Print = std::make_unique<TVisibilityPrint>(Road.get());
        // Without a printer the layout uses the fallback paper, so page count and golden file do
        // not depend on the machine's printer.
        TLEktyp::Printer = nullptr;
        Print->PrnRec = PrinterInfoRec{};
        Print->PaperInPm = {};
        // The order matters: the chosen bands are measured, their height limits the vertical
        // scale, and no page is laid out without that scale. A failed ASSERT here keeps the test
        // body from running.
        Print->FillPrintedAxes();
        Print->CalcAuxBoxes();
        ASSERT_TRUE(Print->FindNiceYScale()) << Print->Message;
        ASSERT_TRUE(Print->CreatePrintPages(false)) << Print->Message;
    }
    void TearDown() override
    {
        fs::remove_all(Dir);
        polyra::testing::TDrawingTest::TearDown();
    }
};

TEST_F(VisibilityOutputs, EveryPrintedPageIsItsOwnSpoolerDocumentCountedFromOne)
{
    std::vector<std::string> names;
    // Keeps only the document names from BeginOut. It holds a reference, so the names must outlive
    // every output made by the hook below.
    struct TNamed : TBandRecorder {
        explicit TNamed(std::vector<std::string>& n) : Names(n) {}
        void BeginOut(const std::string& name) override { Names.push_back(name); }
        std::vector<std::string>& Names;
    };
    TLEktyp::NewPrinterOutput = [&](TProject*) -> std::unique_ptr<TGenericOutput> {
        return std::make_unique<TNamed>(names);
    };
    ASSERT_GE(Print->PageCount(), 4);
    // The page limits count from zero and include both ends, while the names count from one: 2 to
    // 3 gives Page 3 and Page 4.
    EXPECT_TRUE(Print->Print(false, 2, 3));
    EXPECT_EQ(names, (std::vector<std::string>{"Road1_Page 3", "Road1_Page 4"}));
    EXPECT_EQ(Print->PRatio, 1.0);
    // The output is let go after printing, which is why the names are gathered outside it.
    EXPECT_EQ(Print->Prn, nullptr);
    names.clear();
    EXPECT_TRUE(Print->Print(false, 3, 2));  // an empty range prints nothing
    EXPECT_TRUE(names.empty());
    // Limits beyond the pages at either end still print each page exactly once.
    Print->Print(false, -1, 1000);
    EXPECT_EQ(static_cast<int32_t>(names.size()), Print->PageCount());
    // Without pages: a message and no document.
    names.clear();
    Print->Pages.clear();
    EXPECT_FALSE(Print->Print(false, -1, -1));
    EXPECT_FALSE(Print->Message.empty());
    EXPECT_TRUE(names.empty());
    // The hook captures the local names, so it is cleared before they go out of scope.
    TLEktyp::NewPrinterOutput = nullptr;
}

TEST_F(VisibilityOutputs, APreviewDrawsItsPageOnTheGivenDriverWhichStays)
{
    auto driver = std::make_unique<TBandRecorder>();
    // The bare pointer is taken before the move. It stays valid afterwards because Print->Output
    // keeps the driver alive.
    TBandRecorder* out = driver.get();
    ASSERT_TRUE(Print->Preview(std::move(driver), 1));
    EXPECT_EQ(Print->Output.get(), out);
    const profileprint::TPrintingPage& page = *Print->PrintingPage(1);
    // Searching backwards from position 0 tests for a prefix: the log must open with the world
    // command centred on page 1.
    EXPECT_EQ(out->Log.str().rfind("world " + TBandRecorder::N(page.Xc()) + " " + TBandRecorder::N(page.Yc()), 0),
              0u)
        << out->Log.str().substr(0, 80);
    // Pages count from zero, so PageCount() is the first index past the end and is refused.
    EXPECT_FALSE(Print->Preview(std::make_unique<TBandRecorder>(), Print->PageCount()));
}

TEST_F(VisibilityOutputs, TheDiagramDxfPassesTheOutsideAuditAndLeavesScaleAndPages)
{
    Print->PrintScaleX = 1000;
    // Scale, page count and first page are noted before the export, which must leave them as they
    // were.
    const int32_t scaleY = Print->PrintScaleY;
    const int32_t pages = Print->PageCount();
    const double xc = Print->PrintingPage(0)->Xc(), width = Print->PrintingPage(0)->Width();
    const TPath saved = CommonResourcesFolder;
    CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
    const fs::path file = Dir / "diagram.dxf";
    const bool written = Print->DxfOut(file.string(), TAcadVersion::AutoCadv2000);
    // The shared folder is put back before the ASSERT, so a failed export cannot leave it changed
    // for later tests.
    CommonResourcesFolder = saved;
    ASSERT_TRUE(written) << Print->Message;
    EXPECT_EQ(Print->PrintScaleY, scaleY);
    EXPECT_EQ(Print->PageCount(), pages);
    EXPECT_EQ(Print->PrintingPage(0)->Xc(), xc);
    EXPECT_EQ(Print->PrintingPage(0)->Width(), width);

    int status = 0;
    std::string python;
    // Takes the first interpreter that can import ezdxf. The comma runs the command, drops its
    // text and tests only the exit status.
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (Shell(std::string(p) + " -c 'import ezdxf'", status), status == 0) {
            python = p;
            break;
        }
    ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    const std::string audit = Shell(python + " -m ezdxf audit '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << audit;
    // The audit's text is searched as well as its exit status, so an error printed with status 0
    // still fails.
    EXPECT_EQ(audit.find("Error"), std::string::npos) << audit;
    // One layer for each curve and each band.
    const std::string layers = Shell(python + " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                                              "print('\\n'.join(sorted({e.dxf.layer for e in d.modelspace()})))\" '" +
                                         file.string() + "'",
                                     status);
    ASSERT_EQ(status, 0) << layers;
    std::set<std::string> used;
    std::istringstream in(layers);
    for (std::string l; std::getline(in, l);)
        used.insert(l);
    // Each of the eight curve codes needs two layers in the drawing, one from its curve style and
    // one from its band.
    for (int32_t code = 25; code <= 32; ++code) {
        EXPECT_EQ(used.count(Print->CurveStyle(code)->Layer), 1u) << code;
        EXPECT_EQ(used.count(Print->DefAxes.ByCode(code)->AxisLayer), 1u) << code;
    }
    // These three bands have no curve, so only their band layer is looked up.
    for (int32_t code : {0, 1, 2})
        EXPECT_EQ(used.count(Print->DefAxes.ByCode(code)->AxisLayer), 1u) << code;

    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "visibility_diagram.dxf";
    const std::string bytes = ReadBytes(file);
    const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN");
    // The golden file is written when the variable is exactly "1" or when no golden file exists
    // yet; otherwise it is only read.
    if ((update && std::string(update) == "1") || !fs::exists(golden))
        std::ofstream(golden, std::ios::binary) << bytes;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole drawings, as
    // EXPECT_EQ would.
    EXPECT_TRUE(bytes == ReadBytes(golden)) << "differs from " << golden;

    // Without pages: a message, no file.
    Print->Pages.clear();
    EXPECT_FALSE(Print->DxfOut((Dir / "none.dxf").string(), TAcadVersion::AutoCadv2000));
    EXPECT_FALSE(Print->Message.empty());
    // The refused export must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(Dir / "none.dxf"));
}

}  // namespace
}  // namespace vialtro::sight
