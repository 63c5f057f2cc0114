// The DXF route of the cross-section print: the marked sections laid out
// and written into one DXF file with the print layers, read by an outside
// DXF reader, and the marks of the printed sections cleared only after the
// file was written.
#include "sections/print/section_print_job.h"

#include "dxf_test_support.h"

#include "core/codepage.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/tests/test_folders.h"
#include "drawing_test_support.h"
#include "graphics/pdf/hpdf.h"
#include "core/translate.h"
#include "graphics/line_type.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/section_index.h"
#include "sections/sec_set.h"
#include "sections/works_catalogue.h"
#include "core/tests/shell_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <set>
#include <tuple>

namespace vialtro {
namespace {

// Set while the program starts, before a test runs. Both tables are empty, so texts come out as
// the Greek the tests below look for.
const bool TranslationsReady = [] {
    SetTranslations({}, {});
    return true;
}();

// Gives the first interpreter that exits with 0 after importing ezdxf, or an empty string when
// neither does. The caller turns the empty string into a failure, not a skip.
std::string PythonWithEzdxf()
{
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return p;
    return {};
}

// Each test gets a fresh fixture with three sections, of which Δ1 and Δ3 are marked. Jobs built on
// it see later changes to Set and Works, since the tests alter marks and works after constructing
// the job and expect the next layout to follow.
class SectionPrintJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateLineTypes();
        Works.Defaults();
        // The values for i = 0, 1, 2 give Δ1 at 100, Δ2 at 120 and Δ3 at 140, with the ground at
        // the axis at 98.5, 97.5 and 96.5, so that no two sections have the same heights.
        for (int i = 0; i < 3; ++i) {
            TDiatomh* d = nullptr;
            Set.NewDiatByKmAA("Δ" + std::to_string(i + 1), 100 + 20 * i, DiaMode::dmIndexed, d);
            d->Axes[2] = {0, 100};
            Line(d->Fys(), {{-20, 99 - i}, {0, 98.5 - i}, {20, 99 - i}});
            Line(d->Tex(), {{-8, 99 - i}, {-5, 101 - i}, {5, 101 - i}, {8, 99 - i}});
        }
        // Marked by name, because an entry's place in the index need not follow the order of
        // creation. The PDF test relies on entry 1 being one of the marked sections.
        for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
            Set.SecIndex[i]->Checked = Set.SecIndex[i]->Name == "Δ1" || Set.SecIndex[i]->Name == "Δ3";
        Set.Options.RoadDescription = "Οδός Β";
    }
    void TearDown() override { FreeLineTypes(); }
    // Only appends: points already in the curve stay, so a curve that may hold some has to be
    // cleared first. The limits are recalculated once, after the last point.
    static void Line(TCurve* c, std::initializer_list<std::pair<double, double>> pts)
    {
        for (const auto& [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        c->ReCalcLimits();
    }
    static std::filesystem::path Template() { return dxftest::TemplateOf(TAcadVersion::AutoCadv2000); }

    testing::TempFolder Folder;
    TSec Set;
    TErgasies Works;
    TPrintPrefs Prefs;
};

TEST_F(SectionPrintJob, TheMarkedSectionsGoToOneDxfThatAnOutsideReaderAccepts)
{
    TD_Ektyp job(Set, Prefs, Works);
    // The DXF layout is asked for without a paper size; the same zeros without the DXF flag would
    // give NoPaper.
    ASSERT_EQ(job.CreatePages(true, 0, 0), TLayoutResult::Laid);
    ASSERT_EQ(job.Layout.PagesCount, 1);
    ASSERT_EQ(job.Layout.PrintPages[0].Diats.size(), 2u);  // the unmarked one left out

    const auto file = Folder.Path / "sections.dxf";
    ASSERT_TRUE(job.DxfOut(file, TAcadVersion::AutoCadv2000, -1, -1, Template()));
    ASSERT_TRUE(std::filesystem::exists(file));
    // Printed: no longer marked; the unmarked one as it was.
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        EXPECT_FALSE(Set.SecIndex[i]->Checked) << i;

    const std::filesystem::path golden = std::filesystem::path(VIALTRO_TEST_DATA) / "golden" / "section_print.dxf";
    const std::string bytes = dxftest::ReadBytes(file);
    // Setting the variable to anything, even to 0, rewrites the golden file. The temporary stream
    // closes at the end of its statement, so the comparison below then reads back what was just
    // written and an update run cannot fail there.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << bytes;
    }
    // Compared as a bool so that a difference does not print two whole DXF files into the test
    // log.
    EXPECT_TRUE(bytes == dxftest::ReadBytes(golden)) << "differs from " << golden;

    const std::string python = PythonWithEzdxf();
    if (python.empty()) {
        ADD_FAILURE() << "python3 with ezdxf is missing";
        return;
    }
    const auto audit = Folder.Path / "audit.txt";
    // Standard output is redirected first and the error stream after it, so both land in the audit
    // file and a crash of the reader shows in the failure text.
    const int status =
        std::system((python + " -m ezdxf audit '" + file.string() + "' >'" + audit.string() + "' 2>&1").c_str());
    const std::string text = dxftest::ReadBytes(audit);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("No errors found"), std::string::npos) << text;
    // Read back: the print layers and the section texts.
    const auto script = Folder.Path / "layers.py";
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "for l in doc.layers: print('layer', l.dxf.name)\n"
                             "for e in doc.modelspace().query('MTEXT'): print('text', e.plain_text())\n";
    const auto listing = Folder.Path / "layers.txt";
    // The exit status is not looked at: if the script fails, its error text fills the listing, the
    // searches for layers below fail and print it.
    std::system((python + " '" + script.string() + "' '" + file.string() + "' >'" + listing.string() + "' 2>&1").c_str());
    const std::string read = dxftest::ReadBytes(listing);
    // The leading word and the closing line break make each match a whole layer name; DX_H would
    // not be satisfied by a longer name that starts the same way.
    for (const char* layer : {"ROAD_DESCRIPTION", "SEC_INFO_KMPOS", "SEC_INFO_NAME", "POSOTHTES", "PER_CENT",
                              "DIASTASEIS", "H_REF", "V_AXES", "DX_H", "BOXES", "KLIMAKA", "SIDESLOPES_DIM"})
        EXPECT_NE(read.find(std::string("layer ") + layer + "\n"), std::string::npos) << layer << "\n" << read;
    EXPECT_NE(read.find("text ΔΙΑΤΟΜΗ Δ1"), std::string::npos) << read;
    EXPECT_NE(read.find("text ΔΙΑΤΟΜΗ Δ3"), std::string::npos) << read;
    EXPECT_EQ(read.find("text ΔΙΑΤΟΜΗ Δ2"), std::string::npos) << read;
}

TEST_F(SectionPrintJob, AFailedExportKeepsTheMarksAndNoPagesWriteNothing)
{
    TD_Ektyp job(Set, Prefs, Works);
    ASSERT_EQ(job.CreatePages(true, 0, 0), TLayoutResult::Laid);
    // The template does not exist, so the export fails after a good layout. It must leave neither
    // a partial file nor cleared marks, or the user would have to mark the sections again.
    EXPECT_FALSE(job.DxfOut(Folder.Path / "x.dxf", TAcadVersion::AutoCadv2000, -1, -1, Folder.Path / "missing.dxf"));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path / "x.dxf"));
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        EXPECT_EQ(Set.SecIndex[i]->Checked, Set.SecIndex[i]->Name == "Δ1" || Set.SecIndex[i]->Name == "Δ3") << i;

    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        Set.SecIndex[i]->Checked = false;
    EXPECT_EQ(job.CreatePages(true, 0, 0), TLayoutResult::NoSection);
    // The template is valid here; the refusal comes from the empty layout alone.
    EXPECT_FALSE(job.DxfOut(Folder.Path / "y.dxf", TAcadVersion::AutoCadv2000, -1, -1, Template()));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path / "y.dxf"));
}

using vialtro::testing::Shell;

TEST_F(SectionPrintJob, ThePdfRoutePassesTheOutsideChecksAndMatchesItsPicture)
{
    // Replaces the handler that opens files, so that a successful export does not start a viewer
    // during the test.
    const TOpenHandler oldOpen = SetOpenHandler([](const std::string&) { return true; });
    TD_Ektyp job(Set, Prefs, Works);
    // A4 upright.
    ASSERT_EQ(job.CreatePages(false, 210000, 297000), TLayoutResult::Laid);
    const auto file = Folder.Path / "sections.pdf";

    // With the PDF library unloaded the export has to fail with exactly one message, write no file
    // and keep the marks.
    HaruUnloadLibrary();
    std::vector<std::string> texts;
    const TMessageBoxHandler oldBox = SetMessageBoxHandler([&](const TMessageRequest& r) {
        texts.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    EXPECT_FALSE(job.PrintPdf(file, false, -1, -1));
    SetMessageBoxHandler(oldBox);
    EXPECT_EQ(texts, (std::vector<std::string>{"Δεν μπορεί να γίνει εξαγωγή PDF."}));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(Set.SecIndex[1]->Checked);

    ASSERT_TRUE(HaruLoadLibrary());
    // Prints from the same layout as the failed attempt, without a new CreatePages: a failure must
    // leave the pages usable.
    ASSERT_TRUE(job.PrintPdf(file, false, -1, -1));
    HaruUnloadLibrary();
    SetOpenHandler(oldOpen);
    ASSERT_TRUE(std::filesystem::exists(file));
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        EXPECT_FALSE(Set.SecIndex[i]->Checked) << i;

    int status = 0;
    const std::string check = Shell("qpdf --check '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    const std::filesystem::path png = Folder.Path / "page1";
    // Because of -singlefile no page number is added to the name, so the picture is page1.png. At
    // 100 dpi the 210 mm width gives about 827 pixels; another resolution would fail the size
    // checks against the golden picture.
    Shell("pdftoppm -r 100 -f 1 -l 1 -singlefile -png '" + file.string() + "' '" + png.string() + "'", status);
    ASSERT_EQ(status, 0);
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(polyra::testing::ReadPng(png.string() + ".png", w, h, pixels));
    const std::filesystem::path golden = std::filesystem::path(VIALTRO_TEST_DATA) / "golden" / "section_print_page1.png";
    // Only the value 1 renews this picture, while the DXF test accepts any value.
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        std::filesystem::copy_file(png.string() + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    int32_t gw = 0, gh = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(polyra::testing::ReadPng(golden.string(), gw, gh, expected)) << golden;
    // Both sizes must agree before the loop, which indexes the expected pixels by the count of the
    // printed ones.
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    // Rasterisers differ in antialiasing: a channel off by more than 48 marks
    // a pixel, and 1 % of such pixels are allowed.
    size_t different = 0;
    // Compares the three low bytes of each pixel and ignores the top one. A difference of 48
    // passes and 49 counts; the break counts a pixel once even if several channels are off.
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) -
                         static_cast<int>((expected[i] >> shift) & 0xFF)) > 48) {
                ++different;
                break;
            }
    EXPECT_LT(different, pixels.size() / 100) << different << " of " << pixels.size() << " pixels differ";
}

TEST_F(SectionPrintJob, TheTypicalPageHasItsTitleBlockNoReferenceLineAndLeavesTheMarks)
{
    TDiatomh* typ = Set.TypDiatomh.get();
    ASSERT_NE(typ, nullptr);
    typ->Axes[2] = {0, 100};
    // Line only adds points, so earlier ground points would otherwise remain in the curve beside
    // the new ones.
    typ->Fys()->ClearPoints();
    Line(typ->Fys(), {{-20, 99}, {20, 99}});
    Line(typ->Tex(), {{-8, 99}, {-5, 101}, {5, 101}, {8, 99}});
    TD_Ektyp job(Set, Prefs, Works);
    // The printer paper also for DXF.
    ASSERT_EQ(job.CreatePageTypikhs(true, 210000, 297000), TLayoutResult::Laid);
    EXPECT_EQ(job.Layout.PaperW, 210000);
    ASSERT_EQ(job.Layout.PagesCount, 1);
    // The typical section is held by Set outside the index, and -1 stands for it. Code that looks
    // up a placed section must not use this value as a position in SecIndex.
    EXPECT_EQ(job.Layout.PrintPages[0].Diats[0].DiatIndex, -1);
    const auto file = Folder.Path / "typical.dxf";
    ASSERT_TRUE(job.DxfOut(file, TAcadVersion::AutoCadv2000, -1, -1, Template()));
    const std::string bytes = dxftest::ReadBytes(file);
    // The file holds its texts in the Greek code page.
    EXPECT_NE(bytes.find(Utf8ToAnsi("Τυπ. Διατομή")), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToAnsi("Αρ.  ")), std::string::npos);
    // Plain ASCII has the same bytes in the Greek code page, so these searches need no conversion.
    EXPECT_EQ(bytes.find("H = "), std::string::npos);
    EXPECT_EQ(bytes.find("_AXIS"), std::string::npos);
    // The sections keep their marks.
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        EXPECT_EQ(Set.SecIndex[i]->Checked, Set.SecIndex[i]->Name == "Δ1" || Set.SecIndex[i]->Name == "Δ3") << i;
    // A typical section with nothing printable gives no page.
    Works.Ergasia(1).PrintLine = Works.Ergasia(1).PrintCoords = false;
    // With lines and coordinates of works 1 and 2 both off, nothing is left to print, and the page
    // of the earlier layout must be gone too.
    Works.Ergasia(2).PrintLine = Works.Ergasia(2).PrintCoords = false;
    EXPECT_EQ(job.CreatePageTypikhs(false, 210000, 297000), TLayoutResult::NoSection);
    EXPECT_EQ(job.Layout.PagesCount, 0);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// Sections of nine widths, so that the search passes over scales, opens
// new columns and pages: passing over the scales at which a section's
// lines alone leave the free space and reusing measurements must give the
// very pages, scales, places and band rows of the plain search.
TEST(SectionPrintLayoutSearch, PassingOverScalesByTheLinesExtentLaysOutAsThePlainSearch)
{
    SetTranslations({}, {});
    CreateLineTypes();
    TSec set;
    TErgasies works;
    works.Defaults();
    TPrintPrefs prefs;
    prefs.ScaleEnabled = {true, true, true, true, true};
    for (int i = 0; i < 60; ++i) {
        TDiatomh* d = nullptr;
        set.NewDiatByKmAA("Δ" + std::to_string(i), 20.0 * i, DiaMode::dmIndexed, d);
        d->Axes[2] = {0, 100};
        const double half = 10 + (i % 9) * 12;
        for (int k = 0; k <= 30; ++k) {
            const double x = -half + 2 * half * k / 30;
            d->Fys()->NewPoint(-1, spPoint, x, 98 + std::sin(x / 7) + (i % 4), 0);
        }
        d->Fys()->ReCalcLimits();
        for (const auto& [x, y] : {std::pair{-half / 2, 99.0}, {-4.0, 101.0}, {4.0, 101.0}, {half / 2, 99.0}})
            d->Tex()->NewPoint(-1, spPoint, x, y, 0);
        d->Tex()->ReCalcLimits();
    }
    // Leaves out entries 3, 10, 17 and so on, so the search also has to step over unmarked
    // sections between marked ones.
    for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
        set.SecIndex[i]->Checked = set.SecIndex[i]->Name != "??" && i % 7 != 3;

    // What one run leaves to compare: page, section, scale, offsets, width and height of each
    // placed sheet, the axis heights of its band rows, and how often a section was measured. The
    // doubles are compared exactly, so both searches must reach the same values, not merely close
    // ones.
    struct TRun {
        std::vector<std::tuple<int32_t, int32_t, int32_t, double, double, double, double>> Placed;
        std::vector<std::vector<double>> Bands;
        int32_t Measured = 0;
    };
    // Lays out with a new job each time, so no measurement is carried over from the run before.
    const auto run = [&](bool byExtent, bool vertical) {
        TD_Ektyp job(set, prefs, works);
        prefs.HorVerScan = vertical ? 0 : 1;
        EXPECT_EQ(job.CreatePages(false, 297000, 420000), TLayoutResult::Laid);
        TRun r;
        // The measuring callbacks dereference the section without a check, so entries without one
        // have to be filtered out here.
        const auto checked = [&](int32_t i) {
            const TIndexItem* e = set.SecIndex.GetItem(i);
            return e && e->Checked && e->Diatomh;
        };
        const auto measure = [&](int32_t i, PrintDiatPage& info) {
            ++r.Measured;
            job.Printer.PrintDiatomh(job.Sheet, *set.SecIndex[i]->Diatomh, info, false, nullptr);
        };
        // Drops the pages of the job's own layout and repeats it on the same job with callbacks
        // that count the measurements. Extent is cleared after that first layout, so that the
        // plain run really goes without it.
        job.FreePages();
        job.Layout.Extent = nullptr;
        if (byExtent)
            job.Layout.Extent = [&](int32_t i, TRealRect& e) {
                return job.Printer.LinesExtent(job.Sheet, *set.SecIndex[i]->Diatomh, e);
            };
        EXPECT_EQ(job.Layout.CreatePages(prefs, set.SecIndex.Count(), checked, measure, 297000, 420000, false),
                  TLayoutResult::Laid);
        for (size_t p = 0; p < job.Layout.PrintPages.size(); ++p)
            for (const PrintDiatPage& d : job.Layout.PrintPages[p].Diats) {
                r.Placed.emplace_back(static_cast<int32_t>(p), d.DiatIndex, d.ScaleX, d.OffsX, d.OffsY,
                                      d.Rect.Right - d.Rect.Left, d.Rect.Top - d.Rect.Bottom);
                std::vector<double> axes;
                // The rows are kept by the printer for each section, not with the page. A reused
                // measurement could leave rows of another scale there, which the placed rectangles
                // alone would not show.
                for (const auto& row : job.Printer.BandRows[set.SecIndex[d.DiatIndex]->Diatomh.get()])
                    axes.push_back(row->AxisY);
                r.Bands.push_back(axes);
            }
        return r;
    };
    for (const bool vertical : {true, false}) {
        const TRun plain = run(false, vertical);
        const TRun fast = run(true, vertical);
        // Guards against two empty or tiny layouts passing as equal.
        ASSERT_GT(plain.Placed.size(), 20u);
        std::set<int32_t> scales;
        for (const auto& p : plain.Placed)
            scales.insert(std::get<2>(p));
        EXPECT_GE(scales.size(), 3u) << "the scene must make the search pass over scales";
        EXPECT_EQ(fast.Placed, plain.Placed) << vertical;
        EXPECT_EQ(fast.Bands, plain.Bands) << vertical;
        // Without this, a search that ignored Extent would pass too, since its pages would be the
        // same.
        EXPECT_LT(fast.Measured, plain.Measured) << vertical;
    }
    FreeLineTypes();
}

}  // namespace
}  // namespace vialtro
