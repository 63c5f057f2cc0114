// The sample project's print pages through the PDF driver, checked by
// outside tools: the file's structure (qpdf), its fonts embedded (pdffonts),
// its page count and sizes (pdfinfo), and its first page rasterised at 72
// dpi (pdftoppm) against a golden picture within a small tolerance.
#include "drawing_test_support.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "document/project.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "graphics/pdf/hpdf.h"
#include "plan/grx_oriz.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "road/horiz.h"
#include "plan/terrain_set_view_settings.h"
#include "terrain/color_scale2.h"
#include "terrain/scale_lists.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "terrain/terrain_volume.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "recording_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

using vialtro::testing::Shell;

class SamplePagesPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterPlanView(ProjectModelRegistry());
        RegisterPrintPages(ProjectModelRegistry());
        CreateLineTypes();
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        std::string pattern = (fs::temp_directory_path() / "vialtro-pdf-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
    }
    void TearDown() override
    {
        SetOpenHandler(OldOpen);
        FreeLineTypes();
        ProjectModelRegistry() = Saved;
        fs::remove_all(Dir);
    }
    // The sample project loaded, its plan view the project's; nothing when
    // it does not load.
    static TGrx* OpenSample(TProject& Project)
    {
        const fs::path sample =
            fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
        if (!Project.LoadFromFile(sample))
            return nullptr;
        TGrx* view = nullptr;
        for (const auto& v : Project.ListOfGrx)
            if (!view)
                view = dynamic_cast<TGrx*>(v.get());
        Project.GrxInProject = dynamic_cast<TProjectView*>(view);
        return view;
    }
    TProjectModelRegistry Saved;
    TOpenHandler OldOpen;
    fs::path Dir;
};

TEST_F(SamplePagesPdf, TheSamplesPagesPassTheOutsideChecks)
{
    TProject project;
    TGrx* view = OpenSample(project);
    ASSERT_NE(view, nullptr);
    TPrinting* printing = ProjectPrinting(project);
    ASSERT_NE(printing, nullptr);
    ASSERT_EQ(printing->Count(), 3);

    // Without the library: the message and no file.
    HaruUnloadLibrary();
    std::vector<std::string> texts;
    TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        texts.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    const fs::path file = Dir / "pages.pdf";
    printing->PrintPdf(file, view, false);
    SetMessageBoxHandler(old);
    EXPECT_EQ(texts, (std::vector<std::string>{"Δεν μπορεί να γίνει εξαγωγή PDF."}));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(printing->Output, nullptr);

    ASSERT_TRUE(HaruLoadLibrary());
    printing->PrintPdf(file, view, false);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(view->Prn, printing->Output.get());
    printing->FreeWorld();
    EXPECT_EQ(view->Prn, nullptr) << "no view keeps a freed driver";
    HaruUnloadLibrary();

    int status = 0;
    const std::string check = Shell("qpdf --check '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    const std::string fonts = Shell("pdffonts '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << fonts;
    // The rows after the rule: name type encoding emb sub uni object ID.
    std::istringstream lines(fonts);
    std::string line;
    int fontCount = 0;
    bool table = false;
    while (std::getline(lines, line)) {
        if (line.rfind("-----", 0) == 0) {
            table = true;
            continue;
        }
        if (!table || line.empty())
            continue;
        ++fontCount;
        EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
    }
    EXPECT_GT(fontCount, 0) << fonts;
    const std::string info = Shell("pdfinfo -f 1 -l 3 '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << info;
    // Runs of blanks as one.
    std::string flat;
    for (char c : info)
        if (c != ' ' || flat.empty() || flat.back() != ' ')
            flat += c;
    EXPECT_NE(flat.find("Pages: 3\n"), std::string::npos) << info;
    // A4 less its 5 mm margins in whole centimetres: 28 x 20 cm twice, then 20 x 28.
    EXPECT_NE(flat.find("Page 1 size: 793.701 x 566.929 pts"), std::string::npos) << info;
    EXPECT_NE(flat.find("Page 2 size: 793.701 x 566.929 pts"), std::string::npos) << info;
    EXPECT_NE(flat.find("Page 3 size: 566.929 x 793.701 pts"), std::string::npos) << info;

    const fs::path png = Dir / "page1";
    Shell("pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + file.string() + "' '" + png.string() + "'", status);
    ASSERT_EQ(status, 0);
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(polyra::testing::ReadPng(png.string() + ".png", w, h, pixels));
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / "print_pages_sample_page1.png";
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        fs::copy_file(png.string() + ".png", golden, fs::copy_options::overwrite_existing);
    int32_t gw = 0, gh = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(polyra::testing::ReadPng(golden.string(), gw, gh, expected)) << golden;
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    // Rasterisers differ in antialiasing: a pixel counts as different when a
    // channel is off by more than 48, and 1 % of such pixels are allowed.
    size_t different = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) - static_cast<int>((expected[i] >> shift) & 0xFF)) >
                48) {
                ++different;
                break;
            }
    EXPECT_LT(different, pixels.size() / 100) << different << " of " << pixels.size() << " pixels differ";
}

// The sample's terrain coloured by elevation with its cut and fill against a
// level plane at its middle height, on the first page of a PDF: a sound
// file, rasterised against its golden picture.
TEST_F(SamplePagesPdf, TheSampleTerrainAndItsVolumeOnAPdfPage)
{
    TProject project;
    TGrx* view = OpenSample(project);
    ASSERT_NE(view, nullptr);
    TPrinting* printing = ProjectPrinting(project);
    ASSERT_NE(printing, nullptr);
    auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
    ASSERT_TRUE(set && set->Count() > 0);
    const TTerrain& t = *set->GetTerrain(0);
    double lo = 1e300, hi = -1e300;
    for (const TTerrainPoint& p : t.PointList)
        lo = std::min(lo, p.Z()), hi = std::max(hi, p.Z());
    TTerrainVolume& v = *set->Volume;
    v.GroundIndex1 = 0;
    v.Plane.Mode = 2;
    // The plane at the middle height of the first page's ground, so that
    // the page shows cut and fill.
    std::vector<double> near;
    const TPrintingPage& first = *printing->PrintingPage(0);
    for (const TTerrainPoint& p : t.PointList)
        if (std::hypot(p.X() - first.Xc(), p.Y() - first.Yc()) < 50)
            near.push_back(p.Z());
    ASSERT_FALSE(near.empty());
    std::nth_element(near.begin(), near.begin() + near.size() / 2, near.end());
    v.Plane.Z = near[near.size() / 2];
    TMessageBoxHandler old = SetMessageBoxHandler([](const TMessageRequest&) { return static_cast<int>(mrOk); });
    ASSERT_TRUE(v.Calculate(*set));
    SetMessageBoxHandler(old);
    ASSERT_TRUE(v.Signature.Valid);
    auto scale = std::make_shared<TColorScale2>();
    TListOfReals limits;
    for (int k = 0; k <= 8; ++k)
        limits.Append(lo + (hi - lo) * k / 8);
    TListOfColors colours;
    colours.Append({0.1, 0.5, 0.1});
    colours.Append({0.9, 0.85, 0.4});
    colours.Append({0.6, 0.3, 0.1});
    scale->SetValues(limits);
    scale->SetColors(colours);
    printing->TerrainSetPrintSettings->Terrain.Shading.ColorMapping.Elevation.ColorScale = scale;
    printing->TerrainSetPrintSettings->Volume.Prisms = false;  // hatched areas over the terrain

    ASSERT_TRUE(HaruLoadLibrary());
    const fs::path file = Dir / "terrain.pdf";
    printing->PrintPdf(file, view, false);
    printing->FreeWorld();
    HaruUnloadLibrary();
    ASSERT_TRUE(fs::exists(file));
    int status = 0;
    const std::string check = Shell("qpdf --check '" + file.string() + "'", status);
    EXPECT_EQ(status, 0) << check;
    const fs::path png = Dir / "terrain1";
    Shell("pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + file.string() + "' '" + png.string() + "'", status);
    ASSERT_EQ(status, 0);
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(polyra::testing::ReadPng(png.string() + ".png", w, h, pixels));
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / "print_pages_sample_terrain_volume.png";
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        fs::copy_file(png.string() + ".png", golden, fs::copy_options::overwrite_existing);
    int32_t gw = 0, gh = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(polyra::testing::ReadPng(golden.string(), gw, gh, expected)) << golden;
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    size_t different = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) - static_cast<int>((expected[i] >> shift) & 0xFF)) >
                48) {
                ++different;
                break;
            }
    EXPECT_LT(different, pixels.size() / 100) << different << " of " << pixels.size() << " pixels differ";
}

// The legends go on a page over everything else, never on the whole plan,
// and the job answers for its output only while a flow has one.
TEST_F(SamplePagesPdf, TheLegendsArePrintedOnAPageOnly)
{
    const fs::path sample =
        fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw";
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(sample));
    TPrinting* printing = ProjectPrinting(project);
    ASSERT_NE(printing, nullptr);
    EXPECT_THROW(printing->PanelJob->Output(), std::logic_error);
    auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
    ASSERT_TRUE(set && set->Count() > 0);
    auto scale = std::make_shared<TColorScale2>();
    TListOfReals limits;
    for (double z : {100.0, 125.0, 150.0, 175.0})
        limits.Append(z);
    TListOfColors colours;
    colours.Append({0.1, 0.5, 0.1});
    colours.Append({0.6, 0.3, 0.1});
    scale->SetValues(limits);
    scale->SetColors(colours);
    printing->TerrainSetPrintSettings->Terrain.Shading.ColorMapping.Elevation.ColorScale = scale;
    const std::string subtitle = TranslateText("Υψόμετρα (m)");
    const auto printed = [&](TPrintingPage* page) {
        auto out = std::make_unique<vialtro::printtest::TRecorder>();
        auto* rec = out.get();
        printing->Output = std::move(out);
        printing->PrintWorld(page);
        const bool found = std::find(rec->Texts.begin(), rec->Texts.end(), subtitle) != rec->Texts.end();
        printing->FreeWorld();
        return found;
    };
    EXPECT_FALSE(printed(nullptr)) << "the whole plan has no page to carry them";
    EXPECT_TRUE(printed(printing->PrintingPage(0)));
    const std::vector<TDrawablePanel*>& shown = printing->PanelManager->VisiblePanels;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->PrintJob, printing->PanelJob.get());
    EXPECT_EQ(printing->PanelJob->PageWidth(), printing->PrintingPage(0)->MaxWidth());
    EXPECT_EQ(printing->PanelJob->PageHeight(), printing->PrintingPage(0)->MaxHeight());
}

// A printer that writes a file (the print dialog's print to a file): its
// flows count the printer jobs they start.
class TFilePrinterHost : public TPrintingHost {
public:
    TPrinterAccess* Printer() override { return nullptr; }
    std::unique_ptr<TGenericOutput> NewPrinterOutput(TProject&) override
    {
        ++Jobs;
        return nullptr;
    }
    TDrawingTarget* DrawingTarget() override { return nullptr; }
    bool AskDxfFileName(const std::string&, std::string&, int32_t&) override { return false; }
    void AddFormMessage(const std::string&) override {}
    void OpenFileFolder(const fs::path&) override {}
    fs::path PrinterFile() override { return File; }
    fs::path File;
    int Jobs = 0;
};

// Printed on a printer that writes a file, each page was a job of its own
// into that file, each over the one before: the file held the last page
// alone. The chosen pages, a range or the selected ones, are one file of
// as many pages, each on its own paper, with no printer job.
TEST_F(SamplePagesPdf, PrintingToAFileWritesTheChosenPagesIntoOneFile)
{
    TProject project;
    TGrx* view = OpenSample(project);
    ASSERT_NE(view, nullptr);
    TPrinting* printing = ProjectPrinting(project);
    ASSERT_NE(printing, nullptr);
    ASSERT_EQ(printing->Count(), 3);
    TFilePrinterHost host;
    TPrintingHost* const before = printing->Host;
    printing->Host = &host;
    ASSERT_TRUE(HaruLoadLibrary());
    const auto pages = [&](const fs::path& file) {
        int status = 0;
        const std::string n = Shell("qpdf --show-npages '" + file.string() + "'", status);
        return status == 0 ? std::atoi(n.c_str()) : -1;
    };
    // Pages 2 to 3 of the range.
    host.File = Dir / "range.pdf";
    printing->Print(false, view, 2, 3);
    EXPECT_EQ(pages(host.File), 2);
    // The first and the last page, selected.
    view->ClearSelected();
    printing->PrintingPage(2)->SelectItem();
    printing->PrintingPage(0)->SelectItem();
    host.File = Dir / "selected.pdf";
    printing->Print(true, view, -1, -1);
    EXPECT_EQ(pages(host.File), 2);
    EXPECT_TRUE(printing->Output && printing->Output->BlackAndWhite);
    view->ClearSelected();
    // Every page.
    host.File = Dir / "all.pdf";
    printing->Print(false, view, 1, 3);
    EXPECT_EQ(pages(host.File), 3);
    printing->FreeWorld();
    HaruUnloadLibrary();
    printing->Host = before;
    EXPECT_EQ(host.Jobs, 0) << "a printer job";
    // Each page on its own paper: the pages of the whole file in order.
    int status = 0;
    const std::string info = Shell("pdfinfo -f 1 -l 3 '" + (Dir / "all.pdf").string() + "'", status);
    for (int32_t i = 0; i < 3; ++i) {
        const std::string key = "Page    " + std::to_string(i + 1) + " size:";
        const size_t at = info.find(key);
        ASSERT_NE(at, std::string::npos) << info;
        double w = 0, h = 1;
        std::sscanf(info.c_str() + at + key.size(), "%lf x %lf", &w, &h);
        const TPrintingPage& page = *printing->PrintingPage(i);
        EXPECT_NEAR(w / h, double(page.MaxWidth()) / page.MaxHeight(), 0.01) << info;
    }
}

}  // namespace
