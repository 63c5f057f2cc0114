// The print pages: a page's size, limits, handle and placement on the plan,
// the box test that picks a page's items, the flows that drive the drivers
// page by page, and the "Εκτύπωση" block.
#include "plan_test_support.h"

#include "drawing_test_support.h"
#include "output_test_support.h"

#include "core/error.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/prefs.h"
#include "geometry/space_helpers.h"
#include "document/record_stream.h"
#include "document/undo.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/graphics_start.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"
#include "core/program_globals.h"
#include "engine/surface.h"
#include "graphics/line_type.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "plan/terrain_set_view_settings.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "ezdxf_audit.h"
#include "terrain/terrain.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_volume.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;
using namespace vialtro::plan_test;

namespace {

// Each object gets a directory of its own, removed with all its contents when the object goes, so
// containers and paths in it are finished with by then.
struct TTempDir {
    fs::path Path;
    TTempDir()
    {
        // mkdtemp writes the final name over the X's, so it needs a string it may change.
        std::string pattern = (fs::temp_directory_path() / "vialtro-pages-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data()));
    }
    ~TTempDir() { fs::remove_all(Path); }
};

// Binary reading keeps the CR LF pairs that the DXF tests search for. A file that cannot be opened
// gives an empty string, so a test that must have the file checks for that first.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A printer whose paper is A4 less 5 mm margins.
class TFakePrinter : public TPrinterAccess {
public:
    bool HasPrinter() const override { return Present; }
    bool CurrentPaper(TPaper& Paper, std::string&) const override
    {
        Paper.Device = "Office";
        Paper.Number = 9;
        Paper.Name = "A4";
        Paper.Width = Width;
        Paper.Length = Length;
        // Both margins come off: 210 x 297 mm leaves 200 x 287 printable, and a width of 213.2
        // leaves 203.2.
        Paper.PrintableWidth = Width - 10;
        Paper.PrintableHeight = Length - 10;
        Paper.OffsetLeft = Paper.OffsetTop = 5;
        return true;
    }
    // The size asked for is taken as the printable one. Adding the 10 mm of margins here makes
    // CurrentPaper give exactly W x H back, and the new paper stays in force for the pages that
    // follow.
    bool UsePaper(const std::string&, double W, double H, bool, bool) override
    {
        Width = W + 10;
        Length = H + 10;
        ++PaperChanges;
        return true;
    }
    void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
    // The answer is fixed by the test and the call is counted, which tells a flow that asks once
    // from one that asks again at the next page.
    TPaperAnswer AskPaper(const std::string&) override
    {
        ++Questions;
        return Answer;
    }
    bool Present = true;
    double Width = 210, Length = 297;
    int PaperChanges = 0, Questions = 0;
    TPaperAnswer Answer = paYes;
    std::vector<std::string> Messages;
};

// A driver that keeps the names of its jobs and the order of what it is sent.
class TLogOutput : public vialtro::testing::TRecordingOutput {
public:
    // The log is held by reference and must outlive the driver. That matters because a driver can
    // stay in Printing->Output after the flow that made it has ended.
    explicit TLogOutput(std::vector<std::string>& ALog, int32_t AKind = 1) : Log(ALog) { Driver = AKind; }
    void BeginOut(const std::string& PlotName) override { Log.push_back("begin " + PlotName); }
    void EndOut() override { Log.push_back("end"); }
    void NextPage() override { Log.push_back("next"); }
    void PrnGrid(const GridInfoRec&) override { Log.push_back("grid"); }
    void PrnRulers(const GridInfoRec&) override { Log.push_back("rulers"); }
    void SetClippingPath() override { Log.push_back("clip"); }
    void ClearClippingPath() override { Log.push_back("unclip"); }
    void SetLayer(const std::string& aLayer) override { Log.push_back("layer " + aLayer); }
    std::vector<std::string>& Log;
};

// Plays the program around the printing flows. The drivers it makes, its messages and the folder
// request share one log, so the order of events across several jobs can be read from a single
// list.
class TTestHost : public TPrintingHost {
public:
    // Null stands for a computer without a printer, which a test gets by clearing Printers.
    TPrinterAccess* Printer() override { return Printers ? &Paper : nullptr; }
    std::unique_ptr<TGenericOutput> NewPrinterOutput(TProject&) override
    {
        // Counted as soon as a driver is asked for, so a job that then fails to start is counted
        // too, and zero means that no flow got as far as printing.
        ++Drivers;
        if (BrokenPrinter)
            return std::make_unique<TBrokenOutput>(Log);
        return std::make_unique<TLogOutput>(Log);
    }
    // A printer that cannot start its job.
    class TBrokenOutput : public TLogOutput {
    public:
        using TLogOutput::TLogOutput;
        void BeginOut(const std::string&) override { throw EVialtroError("The printer could not start the document"); }
    };
    bool BrokenPrinter = false;
    TDrawingTarget* DrawingTarget() override { return nullptr; }
    // An empty DxfFile plays the user who cancels the file dialog: the answer is false. Otherwise
    // the export goes to that path.
    bool AskDxfFileName(const std::string&, std::string& FileName, int32_t& DxfVersion) override
    {
        FileName = DxfFile.string();
        DxfVersion = 1;
        return !DxfFile.empty();
    }
    void AddFormMessage(const std::string& Text) override { Log.push_back("message " + Text); }
    void OpenFileFolder(const fs::path&) override { Log.push_back("open folder"); }

    TFakePrinter Paper;
    bool Printers = true;
    fs::path DxfFile;
    int Drivers = 0;
    std::vector<std::string> Log;
};

// Message boxes answered OK and remembered.
struct TMessages {
    std::vector<std::string> Texts;
    TMessageBoxHandler Old;
    TMessages()
    {
        // The handler captures this object, so it must stay where it is while installed. The
        // destructor puts the former handler back, so objects of this kind have to go in the
        // reverse order of their making.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

// Each test starts with no pages, a view centred on the origin and a print scale of 1:500. At that
// scale a centimetre of paper covers 5 m of the plan, so the default 20 x 28 cm page is 100 x 140
// m. The expected coordinates in the tests rest on these numbers.
class PrintPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The line types are made before the project and freed after it, so no drawing in the
        // project outlives them.
        CreateLineTypes();
        F = std::make_unique<TPlanFixture>(200, 200);
        Prefs().SetPrintScaleX(500);
        Prefs().SetPrintScaleY(500);
        Prefs().PlGrid.GridType = 0;
        Printing = std::make_unique<TPrinting>(&F->Project);
        Printing->Host = &Host;
        F->Look(0, 0, 1);
    }
    // The order counts: the selection lets go of the pages while they exist, then the pages go,
    // then the project they were made for. A test may have given Printing to the project and reset
    // F itself, so F is checked first, and resetting an empty pointer does nothing.
    void TearDown() override
    {
        if (F)
            F->View->ClearSelected();
        Printing.reset();
        F.reset();
        FreeLineTypes();
    }
    TPrefs& Prefs() { return *F->Project.Prefs; }
    // Makes a placed page without a printer. Sizes come in centimetres and the record takes
    // thousandths of a millimetre, so 20 becomes 200000. The limits are worked out last, from the
    // final position and angle; a test that turns the page later has to do that again.
    TPrintingPage* Page(double x, double y, double w = 20, double h = 28, double angle = 0)
    {
        PrinterInfoRec rec;
        rec.Source = 1;
        rec.W = static_cast<int32_t>(w * 10000);
        rec.H = static_cast<int32_t>(h * 10000);
        TPrintingPage* p = Printing->NewPrintingPage(rec);
        p->SetXc(x);
        p->SetYc(y);
        p->SetAngle(angle);
        p->ReCalcLimits();
        return p;
    }
    std::unique_ptr<TPlanFixture> F;
    TTestHost Host;
    // Declared after Host, whose address it holds and whose log its drivers write to, so it is
    // destroyed before it.
    std::unique_ptr<TPrinting> Printing;
};

TEST_F(PrintPages, APagesSizeIsThePrintersPrintableSizeInWholeCentimetres)
{
    Host.Paper.Width = 213.2;  // printable 203.2 mm
    TPrintingPage* p = Printing->NewPrintingPage();
    // The record keeps the exact printable size, while the page drops the part centimetre: 20.32
    // gives 20 and 28.7 gives 28.
    EXPECT_EQ(p->PrnRec.W, 203200);
    EXPECT_EQ(p->MaxWidth(), 20);
    EXPECT_EQ(p->MaxHeight(), 28);
    // A new page has no place yet. Undefined marks that until a click or a setter gives it one.
    EXPECT_EQ(p->Xc(), Undefined);
    // With no printer to ask, a page is still made, but its record has source 0 and its size is
    // zero.
    Host.Printers = false;
    TPrintingPage* bare = Printing->NewPrintingPage();
    EXPECT_EQ(bare->PrnRec.Source, 0);
    EXPECT_EQ(bare->MaxWidth(), 0);
}

TEST_F(PrintPages, LimitsOfAPageTurnWithItAndTheRulersTakeTheirBandOnce)
{
    TPrintingPage* p = Page(1000, 2000);
    // 20 cm at 1:500 is 100 m and 28 cm is 140 m, so a page centred on x = 1000 starts at 950.
    EXPECT_DOUBLE_EQ(p->GetmaxX() - p->GetminX(), 100);
    EXPECT_DOUBLE_EQ(p->GetmaxY() - p->GetminY(), 140);
    EXPECT_DOUBLE_EQ(p->GetminX(), 950);
    p->SetAngle(90);
    p->ReCalcLimits();
    // A quarter turn swaps the two sides. The rotation leaves rounding errors, hence the tolerance
    // here and exact comparison above.
    EXPECT_NEAR(p->GetmaxX() - p->GetminX(), 140, 1e-9);
    EXPECT_NEAR(p->GetmaxY() - p->GetminY(), 100, 1e-9);
    // SetAngle brings the value into one turn, -30 + 360 = 330. StoreAngle, used in the record
    // test below, keeps what it is given.
    p->SetAngle(-30);
    EXPECT_DOUBLE_EQ(p->Angle(), 330);
    // Rulers of 0.3 + 0.1 + 0.1 cm: the visible size is the paper less 0.5 cm.
    Prefs().PlGrid.GridType = 1;
    Prefs().PlGrid.Rulers = true;
    Prefs().PlGrid.RulerFontSize = 0.3;
    Prefs().PlGrid.RulerBorder = 0.1;
    Prefs().PlGrid.RulerTickLen = 0.1;
    // Changed grid settings reach the pages that already exist through this call.
    Printing->UpdatePlaisiaVisibleAreas();
    EXPECT_DOUBLE_EQ(p->VisibleWidth(), 19.5);
    EXPECT_DOUBLE_EQ(p->VisibleHeight(), 27.5);
    Prefs().PlGrid.Rulers = false;
    // The second pass gives the full 20 again, which shows that the band comes off the paper's
    // size and not off the last visible size; otherwise repeated calls would shrink the page.
    Printing->UpdatePlaisiaVisibleAreas();
    EXPECT_DOUBLE_EQ(p->VisibleWidth(), 20);
}

TEST_F(PrintPages, ThePageUnderAPointIsFoundByItsUnrotatedBox)
{
    Page(0, 0, 20, 20, 45);  // 100 m square turned 45 degrees
    TPrintingPage* second = Page(500, 0);
    // Turned 45 degrees, the square reaches just to |x| + |y| = 70.7, and this point has 96. The
    // unrotated box runs to 50 both ways, so the point is still found.
    EXPECT_EQ(Printing->PlaisioAtXY(48, 48), Printing->PrintingPage(0)) << "a corner outside the turned page";
    EXPECT_EQ(Printing->PlaisioAtXY(50, 0), nullptr) << "strictly inside";
    // The second page covers x from 450 to 550 and y from -70 to 70.
    EXPECT_EQ(Printing->PlaisioAtXY(520, 60), second);
    EXPECT_EQ(Printing->PlaisioAtXY(-1000, 0), nullptr);
}

TEST_F(PrintPages, TheBoxTestTakesItemsThatMeetTheTurnedPage)
{
    TPrintingPage* p = Page(0, 0, 20, 20, 45);
    std::array<double, 5> x{}, y{};
    // The turned square has its corners on the axes, at 50 x 1.41421 = 70.71. The cases are placed
    // against that: the touching box starts exactly at the right corner, and the box beside the
    // page starts at 40 + 40 = 80, beyond the edge x + y = 70.71.
    p->PageQuad(x, y);
    struct TCase {
        const char* What;
        double X0, Y0, X1, Y1;
        bool Taken;
    } cases[] = {
        {"inside", -5, -5, 5, 5, true},
        {"enclosing the page", -500, -500, 500, 500, true},
        {"touching one corner", 70.71067811865476, -1, 80, 1, true},
        {"crossing an edge, no corner inside", -100, -2, 100, 2, true},
        {"beside the turned page, inside its unrotated box", 40, 40, 49, 49, false},
        {"far away", 200, 200, 210, 210, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PageIntersectsBox(true, x.data(), y.data(), c.X0, c.Y0, c.X1, c.Y1, GetGeometryTolerance()), c.Taken)
            << c.What;
    // When the whole plan is printed there is no page to test against, so the corners may be null
    // and a far box is taken as well.
    EXPECT_TRUE(PageIntersectsBox(false, nullptr, nullptr, 200, 200, 210, 210, GetGeometryTolerance()))
        << "the whole plan";
}

// ---- the handle and the insertion protocol ----

TEST_F(PrintPages, TheHandleTurnsTheTopRightCornerToThePointer)
{
    TPrintingPage* p = Page(0, 0, 20, 20);  // 100 m square
    TGrx& g = *F->View;
    TFloatData fd;
    // Near the handle or not, an unselected page answers infinity, so the handle cannot be caught
    // on it.
    EXPECT_EQ(p->DistFromItem(52, 52, fd), std::numeric_limits<double>::infinity()) << "not the current item";
    p->SelectItem();
    EXPECT_EQ(p->DistFromItem(52, 52, fd), 0.5);
    // Asking for the distance also changes the view: it sets Item to 1 over the handle and back to
    // -1 away from it. SelectItemAt depends on that state.
    EXPECT_EQ(g.CurrentData.Item, 1) << "the handle is active";
    p->DistFromItem(60, 60, fd);
    EXPECT_EQ(g.CurrentData.Item, -1) << "away from the handle";
    // The call before left the handle inactive, so the pointer has to come back to it before the
    // click.
    p->DistFromItem(52, 52, fd);
    EXPECT_TRUE(p->SelectItemAt(52, 52)) << "a second click on the active handle picks it up";
    g.CurrentData.PreX = 52;
    g.CurrentData.PreY = 52;
    EXPECT_EQ(p->PreCreate(3), -4);
    // The call with false follows the pointer; the one with true is the click that fixes the
    // result.
    p->PreInsert(0, 80, false);
    EXPECT_EQ(p->PreInsert(0, 80, true), 0);
    EXPECT_EQ(p->PreDone(), -4);
    // Angles grow clockwise. Seen from the centre the corner and the grab point stand at 45
    // degrees and the pointer at 90, so the page turns 45 degrees anticlockwise: -45, kept as 315.
    EXPECT_DOUBLE_EQ(p->Angle(), 315);
}

TEST_F(PrintPages, MovingAPageKeepsTheOffsetOfTheGrabPoint)
{
    TPrintingPage* p = Page(100, 100);
    p->SelectItem();
    TGrx& g = *F->View;
    // With no handle active, PreCreate(3) starts a move; with the handle picked up, as in the test
    // before, it starts a turn.
    g.CurrentData.Item = -1;
    g.CurrentData.PreX = 110;
    g.CurrentData.PreY = 90;
    ASSERT_EQ(p->PreCreate(3), -4);
    // The grab point lies 10 to the right of the centre and 10 below it. Dropped at (310, 190), it
    // puts the centre at (300, 200) and not under the pointer.
    p->PreInsert(310, 190, true);
    EXPECT_EQ(p->PreDone(), -4);
    EXPECT_DOUBLE_EQ(p->Xc(), 300);
    EXPECT_DOUBLE_EQ(p->Yc(), 200);
}

TEST_F(PrintPages, ANewPageIsPlacedByTheClickAndACancelledOneIsRemoved)
{
    TPrintingPage* p = Printing->NewPrintingPage(PrinterInfoRec{.Source = 1, .W = 200000, .H = 280000});
    p->SelectItem();
    EXPECT_EQ(p->PreCreate(0), 1);
    EXPECT_EQ(p->PrePrompt(), "Δώστε θέση σελίδας");
    // Finishing without a click answers -2 and leaves the page in the list. Taking it out is a
    // separate step, DeleteItem.
    EXPECT_EQ(p->PreDone(), -2) << "no click";
    p->DeleteItem();
    EXPECT_EQ(Printing->Count(), 0);
    TPrintingPage* q = Printing->NewPrintingPage(PrinterInfoRec{.Source = 1, .W = 200000, .H = 280000});
    F->View->ClearSelected();
    q->SelectItem();
    ASSERT_EQ(q->PreCreate(0), 1);
    q->PreInsert(40, 50, false);
    EXPECT_EQ(q->Xc(), Undefined) << "the centre stays undefined until the click";
    EXPECT_EQ(q->PreInsert(40, 50, true), 0);
    // The three endings differ: -3 for a new page that was placed, -4 for an existing one that was
    // moved or turned, -2 when there was no click.
    EXPECT_EQ(q->PreDone(), -3);
    EXPECT_EQ(q->Xc(), 40);
    EXPECT_EQ(q->Yc(), 50);
}

TEST_F(PrintPages, AConnectedPageTakesTheSideOfTheTriangleUnderThePointer)
{
    Page(0, 0, 20, 20);  // visible 100 m square
    Page(1000, 0, 20, 20, 90);
    TPrintingPage* p = Printing->NewPrintingPage(PrinterInfoRec{.Source = 1, .W = 200000, .H = 200000});
    p->SelectItem();
    // The diagonals of the page under the pointer cut it into four triangles, and the triangle hit
    // gives the side. At (-30, 5) the x offset is the larger and negative, so the side is the left
    // one. Both pages are 100 m squares, so the centres end up 50 + 50 = 100 m apart.
    struct TCase {
        double MX, MY, X, Y, A;
    } cases[] = {
        {-30, 5, -100, 0, 0},  // left triangle
        {30, -5, 100, 0, 0},   // right
        {5, 30, 0, 100, 0},    // top
        {5, -30, 0, -100, 0},  // bottom
        // On the page turned 90 degrees its own left is the plan's top.
        {1005, 30, 1000, 100, 90},
    };
    for (const TCase& c : cases) {
        double x, y, a;
        p->SnapOnFrame(c.MX, c.MY, x, y, a);
        EXPECT_NEAR(x, c.X, 1e-9) << c.MX << "," << c.MY;
        EXPECT_NEAR(y, c.Y, 1e-9) << c.MX << "," << c.MY;
        // The angle is that of the page being joined, so it can be compared exactly, while the
        // position goes through the rotation.
        EXPECT_EQ(a, c.A);
    }
    double x, y, a;
    // Away from the pages the point comes back as it was, with angle 0, so the new page can still
    // be put down freely.
    p->SnapOnFrame(500, 500, x, y, a);
    EXPECT_EQ(x, 500) << "no page under the pointer";
    EXPECT_EQ(a, 0);
    // PreCreate(2) runs the same insertion as PreCreate(0), but the click goes through
    // SnapOnFrame, so the page lands at (-100, 0) and not at (-30, 5).
    ASSERT_EQ(p->PreCreate(2), 1);
    p->PreInsert(-30, 5, true);
    EXPECT_EQ(p->PreDone(), -3);
    EXPECT_NEAR(p->Xc(), -100, 1e-9);
    EXPECT_NEAR(p->Yc(), 0, 1e-9);
}

TEST_F(PrintPages, APlacedPageIsUndoneAndRedoneAndAChangeRestored)
{
    TUndo undo(&F->Project);
    TPrintingPage* p = Page(10, 20);
    undo.NewBlock("Νέα σελίδα");
    undo.AddAction(atCreated, p);
    undo.BlockDone();
    undo.NewBlock("Μετακίνηση");
    // Recorded before the change, because the undo puts back the state held at this moment.
    // Recorded after SetXc, it would bring back 500.
    undo.AddAction(atModified, p);
    undo.BlockDone();
    p->SetXc(500);
    p->SetAngle(30);
    ASSERT_TRUE(undo.UndoAction());
    ASSERT_EQ(Printing->Count(), 1);
    // The page is fetched from the list again, since an undo may put another object in its place;
    // p is not used from here on.
    EXPECT_EQ(Printing->PrintingPage(0)->Xc(), 10);
    EXPECT_EQ(Printing->PrintingPage(0)->Angle(), 0);
    EXPECT_EQ(Printing->PrintingPage(0)->VisibleWidth(), 20) << "follows from the paper";
    // The blocks come off in reverse order: the first undo put the position back and this one
    // takes away the page itself.
    ASSERT_TRUE(undo.UndoAction());
    EXPECT_EQ(Printing->Count(), 0);
    ASSERT_TRUE(undo.RedoAction());
    EXPECT_EQ(Printing->Count(), 1);
    undo.Reset();
}

TEST_F(PrintPages, TheInspectorShowsAndWritesThePagesPositionAndMargins)
{
    TPrintingPage* p = Page(10, 20);
    TObjectInspector oi;
    // The calls nest, merge around block around owner, and each opening has its closing. The
    // properties are read from CurrentMix after the merge has ended.
    oi.NewMerge();
    oi.NewBlock("Page");
    oi.PushOwnerObject(p);
    p->RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    // Gives null for an unknown name. dynamic_cast passes a null on, so one check after the cast
    // covers both a missing property and one of another type.
    const auto find = [](TPropertyGroup& g, const std::string& name) {
        const int i = g.FindProperty(name);
        return i < 0 ? nullptr : g.Properties[static_cast<size_t>(i)];
    };
    auto* page = dynamic_cast<TPropertyGroup*>(find(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
    ASSERT_NE(page, nullptr);
    auto* position = dynamic_cast<TPropertyGroup*>(find(*page, "Θέση"));
    auto* margins = dynamic_cast<TPropertyGroup*>(find(*page, "Περιθώριο"));
    ASSERT_NE(position, nullptr);
    ASSERT_NE(margins, nullptr);
    for (const char* name : {"Κέντρο X", "Κέντρο Y", "Γωνία"})
        EXPECT_NE(find(*position, name), nullptr) << name;
    auto* x = dynamic_cast<TGeneralProperty*>(find(*position, "Κέντρο X"));
    auto* angle = dynamic_cast<TGeneralProperty*>(find(*position, "Γωνία"));
    auto* left = dynamic_cast<TGeneralProperty*>(find(*margins, "Αριστερά"));
    ASSERT_TRUE(x && angle && left);
    EXPECT_EQ(x->GetValue(-1), "10.000");
    ASSERT_TRUE(x->SetValue(-1, "123.5"));
    EXPECT_EQ(p->Xc(), 123.5);
    ASSERT_TRUE(angle->SetValue(-1, "-90"));
    // The inspector writes through the page's setter, not straight into the field, so -90 is
    // stored as 270.
    EXPECT_EQ(p->Angle(), 270) << "through the writer, normalised";
    ASSERT_TRUE(left->SetValue(-1, "2"));
    EXPECT_EQ(p->ExtraBorder.Left, 2);
    for (const char* name : {"Πάνω", "Δεξιά", "Κάτω"})
        EXPECT_NE(find(*margins, name), nullptr) << name;
}

// ---- the flows ----

TEST_F(PrintPages, PrintTakesAPageARangeOrTheSelectedPagesInListOrder)
{
    F->Project.FName = "/tmp/Road1.qzw";
    for (int i = 0; i < 5; ++i)
        Page(i * 200, 0);
    // Gives the names of the jobs begun since the last call: it cuts the six characters of "begin
    // " and then empties the log, so one print's jobs do not show up in the next check.
    const auto jobs = [&] {
        std::vector<std::string> names;
        for (const std::string& l : Host.Log)
            if (l.rfind("begin ", 0) == 0)
                names.push_back(l.substr(6));
        Host.Log.clear();
        return names;
    };
    // Pages are counted from 1 and both ends of a range belong to it. A last page of -1 prints the
    // first one alone, and -1 for both stands for the selected pages.
    Printing->Print(false, F->View, 2, -1);
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Road1_Page 2"}));
    Printing->Print(false, F->View, 2, 4);
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Road1_Page 2", "Road1_Page 3", "Road1_Page 4"}));
    // Selected as the fourth page and then the first, yet printed first and then fourth: the order
    // of the page list decides, not the order of the clicks.
    Printing->PrintingPage(3)->SelectItem();
    Printing->PrintingPage(0)->SelectItem();
    Printing->Print(true, F->View, -1, -1);
    EXPECT_EQ(jobs(), (std::vector<std::string>{"Road1_Page 1", "Road1_Page 4"}));
    // The first argument of Print asks for black and white and is passed on to the driver.
    EXPECT_TRUE(Printing->Output->BlackAndWhite);
    // The view goes on pointing at the driver after the flow, so the two must be let go together.
    EXPECT_EQ(F->View->Prn, Printing->Output.get());
}

TEST_F(PrintPages, AProjectClosedAfterAPrintFreesItsDriverWithoutTouchingItsFreedView)
{
    Page(0, 0);
    Printing->Print(false, F->View, 1, 1);
    ASSERT_NE(Printing->Output, nullptr) << "the driver stays until the next flow";
    // The project frees its views before its models.
    F->Project.Printing = std::move(Printing);
    F->View->ClearSelected();
    // Frees the view and then the printing with its driver, which by now may not reach for the
    // view. No expectation follows: the test passes when this line gets through. TearDown copes
    // with the empty F.
    F.reset();
}

TEST_F(PrintPages, SelectedModeWithNoPageSelectedPrintsNothing)
{
    TMessages messages;
    Page(0, 0);
    TRoad road(&F->Project);
    // With a road selected the selection is not empty, yet it holds no page. The flow therefore
    // has to count the pages in it, not its items.
    F->View->SelectedItems.push_back(&road);
    Printing->Print(false, F->View, -1, -1);
    // The road was put in by hand and is a local variable, so it is taken out before it goes out
    // of scope.
    F->View->SelectedItems.clear();
    EXPECT_EQ(Host.Drivers, 0);
    EXPECT_EQ(messages.Texts, (std::vector<std::string>{"Δεν έχουν επιλεγεί σελίδες εκτύπωσης"}));
}

TEST_F(PrintPages, NoToThePaperQuestionStopsTheJobAndYesToAllAsksOnce)
{
    for (int i = 0; i < 5; ++i)
        Page(i * 200, 0, 10, 10);  // not the printer's paper
    // The pages are 10 x 10 cm and the printer offers 20 x 28.7, so the question comes up at the
    // first page. A no there ends the job: one question for five pages and no driver.
    Host.Paper.Answer = paNo;
    Printing->Print(false, F->View, 1, 5);
    EXPECT_EQ(Host.Drivers, 0);
    EXPECT_EQ(Host.Paper.Questions, 1);
    Host.Paper.Answer = paYesToAll;
    Printing->Print(false, F->View, 1, 5);
    EXPECT_EQ(Host.Drivers, 5);
    // The count runs on from the first job. Five more pages added a single question, and the
    // earlier no was not remembered.
    EXPECT_EQ(Host.Paper.Questions, 2);
}

TEST_F(PrintPages, ThePageIsDrawnItemsFirstThenGridRulersAndTheOverlayLayer)
{
    auto drawing = std::make_unique<TDrawing>(&F->Project);
    TDrawing& d = *drawing;
    F->Project.PlanDrawing = std::move(drawing);
    // The overlay layer is recognised by its name in the preferences. It holds a line inside the
    // page, so its late place in the log is not for want of something to draw.
    TDrawingLayer* overlay = d.NewLayer(Prefs().PrnOverlayLayer);
    const auto line = [](TDrawingLayer& layer, double x) {
        TDrawingLine* l = layer.NewLine();
        l->AddPoint(-1, x, 0, 0, false);
        l->AddPoint(-1, x + 1, 1, 0, false);
        l->ReCalcLimits();
        return l;
    };
    line(*overlay, 5);
    line(*d.Layer(0), 0);
    line(*d.Layer(0), 5000);  // off the page
    TPrintingPage* p = Page(0, 0);
    std::vector<std::string> log;
    auto out = std::make_unique<TLogOutput>(log, 4);
    TLogOutput* o = out.get();
    Printing->Output = std::move(out);
    F->View->Prn = o;
    // PrintWorld is called directly here, so the test does by hand what must come first: the
    // driver is in Output, the view points at it, and its world is set to the page's centre, paper
    // size and scale.
    o->SetWorld(p->Xc(), p->Yc(), p->MaxWidth(), p->MaxHeight(), 0, 500, 500, {});
    Printing->PrintWorld(p);
    std::vector<std::string> kinds;
    // The log also holds whatever else the base driver notes; these entries alone show the order
    // that matters.
    for (const std::string& l : log)
        if (l.rfind("layer ", 0) == 0 || l == "grid" || l == "rulers" || l == "clip" || l == "unclip")
            kinds.push_back(l);
    const std::string first = "layer " + d.Layer(0)->Name;
    // Items and grid are drawn within the clip. The rulers come after it is lifted, since they lie
    // in the band outside the visible area, and the overlay layer goes last so that nothing covers
    // it.
    EXPECT_EQ(kinds, (std::vector<std::string>{"clip", first, "grid", "unclip", "rulers",
                                                "layer " + Prefs().PrnOverlayLayer}));
    EXPECT_EQ(Printing->CurrentPrintingPage, p);
    F->View->Prn = nullptr;
    // The driver writes to a log that is local to this test, so it is freed before the test
    // returns, after the view has let go of it.
    Printing->FreeWorld();
}

// Adds a drawing owned by the project and a file name for the export. The tests reach the result
// by reading the written file, so each has a directory of its own.
class PrintPagesDxf : public PrintPages {
protected:
    void SetUp() override
    {
        PrintPages::SetUp();
        // The folder is a global setting. It is put back in TearDown, so tests that run later do
        // not read their resources from the DXF templates.
        Saved = CommonResourcesFolder;
        CommonResourcesFolder = VIALTRO_DXF_TEMPLATES;
        Host.DxfFile = Dir.Path / "plan.dxf";
        auto drawing = std::make_unique<TDrawing>(&F->Project);
        Drawing = drawing.get();
        F->Project.PlanDrawing = std::move(drawing);
    }
    void TearDown() override
    {
        CommonResourcesFolder = Saved;
        PrintPages::TearDown();
    }
    TTempDir Dir;
    fs::path Saved;
    TDrawing* Drawing = nullptr;
};

// The python with the outside reader, or empty.
std::string PythonWithEzdxf()
{
    // An interpreter counts when importing ezdxf ends with status 0. The system one is tried
    // first, since the python3 on the path may be another without the module.
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return p;
    // The callers turn an empty answer into a failure that names the missing package, so the audit
    // does not drop out unnoticed.
    return {};
}

TEST_F(PrintPagesDxf, DefpointsInAnyCaseAndTheDefaultLayerAreNotAddedAndTheDriverGoes)
{
    TMessages messages;
    for (const char* name : {"DefPoints", "defpoints", "ROADS"})
        Drawing->NewLayer(name);
    TDrawingLine* l = Drawing->Layer(0)->NewLine();
    l->AddPoint(-1, 0, 0, 0, false);
    l->AddPoint(-1, 10, 10, 0, false);
    l->ReCalcLimits();
    Printing->DxfOut(F->View);
    // An export frees its driver and clears the view's pointer at once, whereas Print keeps both
    // until the next flow.
    EXPECT_EQ(Printing->Output, nullptr);
    EXPECT_EQ(F->View->Prn, nullptr);
    const std::string text = ReadAll(Host.DxfFile);
    ASSERT_FALSE(text.empty());
    // The name is searched with the line ends on both sides, as a line of its own, so a longer
    // name that contains it does not count.
    EXPECT_EQ(text.find("\r\nDefPoints\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\ndefpoints\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nROADS\r\n"), std::string::npos);
    EXPECT_EQ(messages.Texts, (std::vector<std::string>{"Η εξαγωγή ολοκληρώθηκε με επιτυχία"}));
    EXPECT_EQ(Host.Log.back(), "open folder");
    // Cancelled: nothing happens.
    Host.DxfFile.clear();
    Printing->DxfOut(F->View);
    // Still the one message from the first export: a cancelled dialog reports neither success nor
    // failure.
    EXPECT_EQ(messages.Texts.size(), 1u);
}

TEST_F(PrintPagesDxf, ThePagesOfThePlanInOneFilePassAnOutsideAudit)
{
    TMessages messages;
    TDrawingLine* l = Drawing->Layer(0)->NewLine();
    // A zigzag from x = 0 to 570, with y going between 0 and 40, long enough to run across all
    // three pages.
    for (int i = 0; i < 20; ++i)
        l->AddPoint(-1, i * 30.0, (i % 2) * 40.0, 0, false);
    l->ReCalcLimits();
    Page(100, 20);
    // One upright page, one turned 30 degrees and one lying on its side, so the frames differ in
    // angle as well as in shape.
    Page(300, 20, 20, 28, 30);
    Page(500, 20, 28, 20);
    Printing->DxfOutPages(F->View);
    ASSERT_TRUE(fs::exists(Host.DxfFile));
    EXPECT_EQ(Printing->Output, nullptr);
    const std::string python = PythonWithEzdxf();
    if (python.empty()) {
        ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
        return;
    }
    const fs::path audit = Dir.Path / "audit.txt";
    const int status =
        std::system((python + " -m ezdxf audit '" + Host.DxfFile.string() + "' >'" + audit.string() + "' 2>&1").c_str());
    // On failure the audit's own report is shown, which is why both its output streams go into the
    // file.
    EXPECT_EQ(status, 0) << ReadAll(audit);
    EXPECT_NE(ReadAll(audit).find("No errors found"), std::string::npos) << ReadAll(audit);
}

// The pages in DXF wrote the whole plan once a page, every copy over the
// others, and the whole terrain besides. Each page's frame now holds what
// the page shows, cut to it: read by ezdxf, every line, polyline and face
// lies inside a frame, the line running across all three pages is in
// pieces, one a page, and the terrain's faces are written a page at a time.
TEST_F(PrintPagesDxf, EachPageFrameHoldsWhatThePageShowsOnce)
{
    TMessages messages;
    TDrawingLine* l = Drawing->Layer(0)->NewLine();
    for (int i = 0; i < 20; ++i)
        l->AddPoint(-1, i * 30.0, (i % 2) * 40.0, 0, false);
    l->ReCalcLimits();
    auto set = std::make_unique<TTerrainSet>(&F->Project);
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    TTerrain& t = *set->Terrains.back();
    t.Name = "Ground";
    // A strip of 2 x 60 triangles from x = 0 to 600.
    for (int i = 0; i <= 60; ++i)
        for (double y : {0.0, 40.0}) {
            // The inner loop makes the lower point first, so step i has number 2i at y = 0 and 2i
            // + 1 at y = 40. The triangles below rely on this order.
            TTerrainPoint& p = t.NewPoint();
            p.FX = i * 10.0, p.FY = y, p.FZ = 1;
            p.FixLayer(t.GetOrCreateLayer("0"));
        }
    for (int i = 0; i < 60; ++i) {
        // The two triangles of a step share the diagonal from 2i to 2i + 3. The last step, 59,
        // reaches point 121, the last of the 122.
        t.NewTriangle().Points = {2 * i, 2 * i + 2, 2 * i + 3};
        t.NewTriangle().Points = {2 * i, 2 * i + 3, 2 * i + 1};
    }
    F->Project.TerrainSet = std::move(set);
    Page(100, 20);
    Page(300, 20, 20, 28, 30);
    Page(500, 20, 28, 20);
    Printing->DxfOutPages(F->View);
    ASSERT_TRUE(fs::exists(Host.DxfFile));
    const std::string python = PythonWithEzdxf();
    ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    const fs::path script = fs::path(VIALTRO_TEST_DATA) / "pages_in_frames.py";
    int status = 0;
    const std::string out =
        vialtro::testing::Shell(python + " '" + script.string() + "' '" + Host.DxfFile.string() + "' '" +
                                    Drawing->GetDefaultLayerName() + "'", status);
    ASSERT_EQ(status, 0) << out;
    std::istringstream lines(out);
    std::string key;
    // Starting at -1 makes a key missing from the script's output fail the checks below, where a
    // zero would pass for nothing outside.
    long frames = -1, outside = -1, faces = -1, facesOutside = -1;
    std::vector<std::pair<long, long>> pages;
    // The output is read as a key followed by its numbers: two after "page", one after the other
    // keys.
    while (lines >> key) {
        if (key == "frames")
            lines >> frames;
        else if (key == "shapes_outside")
            lines >> outside;
        else if (key == "faces")
            lines >> faces;
        else if (key == "faces_outside")
            lines >> facesOutside;
        else if (key == "page") {
            // The first number counts the pieces of the long line in the page's frame, the second
            // the terrain's faces there.
            long a = 0, b = 0;
            lines >> a >> b;
            pages.emplace_back(a, b);
        } else {
            lines >> key;  // a count this test does not read
        }
    }
    EXPECT_EQ(frames, 3) << out;
    EXPECT_EQ(outside, 0) << out;
    EXPECT_EQ(facesOutside, 0) << out;
    // Fewer faces than the terrain has three times over: no page writes it whole.
    EXPECT_GT(faces, 0) << out;
    // The strip has 2 x 60 = 120 triangles, so even a single whole copy would reach the bound. The
    // pages cover only part of its 600 m.
    EXPECT_LT(faces, 120) << out;
    ASSERT_EQ(pages.size(), 3u) << out;
    for (const auto& [pieces, pageFaces] : pages) {
        // The line runs through each page once, so a second piece would mean that another page's
        // share was written there too.
        EXPECT_EQ(pieces, 1) << out;
        EXPECT_GT(pageFaces, 0) << out;
    }
}

TEST_F(PrintPagesDxf, TheTerrainsAndTheValidVolumeGoOnTheirLayersAndTheFilePassesAnOutsideAudit)
{
    TMessages messages;
    auto set = std::make_unique<TTerrainSet>(&F->Project);
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    TTerrain& t = *set->Terrains.back();
    t.Name = "Ground";
    for (auto [x, y, z] : {std::array{0.0, 0.0, 1.0}, {50.0, 0.0, 2.0}, {50.0, 50.0, 3.0}, {0.0, 50.0, 2.0}}) {
        TTerrainPoint& p = t.NewPoint();
        p.FX = x, p.FY = y, p.FZ = z;
        p.FName = "P";
        p.FixLayer(t.GetOrCreateLayer("0"));
    }
    t.NewTriangle().Points = {0, 3, 2};
    t.NewTriangle().Points = {0, 2, 1};
    TTerrainVolume& v = *set->Volume;
    // The volume is put together by hand instead of calculated: three columns and one prism
    // standing on them, numbered 0 to 2.
    v.Columns = {{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}};
    TTerrainVolumeTriangle& prism = v.Fillings.AddTriangle(0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1);
    prism.P1 = 0, prism.P2 = 1, prism.P3 = 2;
    // The export works from chunks. This step makes them out of the prisms, so it has to follow
    // the last AddTriangle; one prism gives the one chunk checked next.
    v.Fillings.PostProcess(v.Columns);
    ASSERT_EQ(v.Fillings.Chunks.size(), 1u);
    F->Project.TerrainSet = std::move(set);
    // The chunk's name may be Greek, which the file holds in its code page.
    const std::string volumeLayer = "TERRAIN_VOLUME_";

    // The volume only when asked for and valid.
    Printing->DxfOut(F->View);
    std::string text = ReadAll(Host.DxfFile);
    EXPECT_NE(text.find("\r\nTRIANGLES\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nPOINTS\r\n"), std::string::npos);
    // The volume has not been asked for and its result is not marked as valid, so the first export
    // holds the terrain alone, although there is a chunk ready.
    EXPECT_EQ(text.find(volumeLayer), std::string::npos);

    Printing->TerrainDxfExportSettings->VolumeOutput = true;
    // No calculation has run, so the mark of a valid result is set by hand.
    v.Signature.Valid = true;
    Printing->DxfOut(F->View);
    text = ReadAll(Host.DxfFile);
    // Searched without a line end behind it, because the chunk's name follows in the same line.
    EXPECT_NE(text.find("\r\n" + volumeLayer), std::string::npos);
    EXPECT_NE(text.find("\r\n3DFACE\r\n"), std::string::npos);
    const std::string python = PythonWithEzdxf();
    if (python.empty()) {
        // The test goes on after this failure, since the last part below does not need python.
        ADD_FAILURE() << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    } else {
        const fs::path audit = Dir.Path / "audit.txt";
        const int status = std::system(
            (python + " -m ezdxf audit '" + Host.DxfFile.string() + "' >'" + audit.string() + "' 2>&1").c_str());
        EXPECT_EQ(status, 0) << ReadAll(audit);
        EXPECT_NE(ReadAll(audit).find("No errors found"), std::string::npos) << ReadAll(audit);
    }
    // The set switched off writes no terrain layer at all.
    Printing->TerrainDxfExportSettings->Output = false;
    Printing->DxfOut(F->View);
    text = ReadAll(Host.DxfFile);
    EXPECT_EQ(text.find("\r\nTRIANGLES\r\n"), std::string::npos);
    // The volume goes with the terrain set, even though VolumeOutput is still on from the step
    // before.
    EXPECT_EQ(text.find(volumeLayer), std::string::npos);
    F->Project.TerrainSet.reset();
}

// ---- the record ----

fs::path SaveProjectPages(TPrinting& printing, const fs::path& file)
{
    auto container = TKesFile::Rewrite(file);
    printing.Save(*container);
    // Closed before the path is handed back, so a caller can read the file at once, even within
    // the same expression.
    container->Close();
    return file;
}

// Takes out one block by name, so two saves can be compared byte for byte without the rest of the
// container having a say.
std::string BlockBytes(const fs::path& file, const char* name)
{
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

TEST_F(PrintPages, TwoPagesWriteTheGoldenRecordAndReadBackEqual)
{
    TPrintingPage* a = Page(1000.5, -2000.25, 20, 28, 0);
    a->StoreAngle(370);  // kept as stored, outside [0, 360)
    // Greek beside Latin letters, so the name has to survive the file's text encoding both ways.
    a->PrnRec.Device = "Office Printer Παράρτημα";
    // The fields get values that differ from one another almost throughout, so two of them written
    // in the wrong order would change the bytes.
    a->PrnRec.Orientation = 2;
    a->PrnRec.Collate = 1;
    a->PrnRec.PaperSize = 9;
    a->PrnRec.PaperName = "A4";
    a->PrnRec.FormName = "A4 form";
    a->PrnRec.PaperWidth = 2100;
    a->PrnRec.PaperLength = 2970;
    a->PrnRec.cX = 210000;
    a->PrnRec.cY = 297000;
    a->PrnRec.ImageableArea = {5000, 6000, 205000, 291000};
    a->PrnRec.W = 200000;
    a->PrnRec.H = 285000;
    a->ExtraBorder = {1, 2, 3, 4};
    Page(0, 0, 42, 29.7, 90);
    // The page took its size from the record when it was made. With the record emptied afterwards,
    // the height of 29 read back below has to come from what the page itself stores.
    Printing->PrintingPage(1)->PrnRec = {};  // never filled
    TTempDir dir;
    const fs::path file = SaveProjectPages(*Printing, dir.Path / "pages.qzw");
    const std::string bytes = BlockBytes(file, PrintingBlockName);
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "print_pages_two.bin";
    // Run with the variable set to 1, the test writes a new golden file and then agrees with it,
    // whatever it holds. The stream is a temporary, closed at the end of the statement, so the
    // file is complete when it is read back.
    if (const char* u = std::getenv("VIALTRO_UPDATE_GOLDEN"); u && std::string(u) == "1")
        std::ofstream(golden, std::ios::binary) << bytes;
    EXPECT_TRUE(bytes == ReadAll(golden)) << "differs from " << golden;
    // Fields 19 to 22 in the order top, left, right, bottom.
    const std::string area = [] {
        std::string s;
        // Four integers of four bytes in the machine's own byte order. They have to turn up in the
        // block as one run of 16 bytes, which pins their order without depending on where the
        // record starts.
        for (int32_t v : {6000, 5000, 205000, 291000})
            s.append(reinterpret_cast<const char*>(&v), 4);
        return s;
    }();
    EXPECT_NE(bytes.find(area), std::string::npos);

    TPrinting back(&F->Project);
    auto container = TKesFile::CreateRead(file);
    back.Load(*container);
    EXPECT_FALSE(container->Corrupt());
    ASSERT_EQ(back.Count(), 2);
    const TPrintingPage& b = *back.PrintingPage(0);
    EXPECT_EQ(b.Xc(), 1000.5);
    EXPECT_EQ(b.Yc(), -2000.25);
    // Loading keeps the stored angle as well; brought into one turn it would be 10, and saving
    // again would give other bytes.
    EXPECT_EQ(b.Angle(), 370);
    EXPECT_EQ(b.VisibleWidth(), 20);
    EXPECT_EQ(b.PrnRec.Device, a->PrnRec.Device);
    EXPECT_EQ(b.PrnRec.Orientation, 2);
    EXPECT_EQ(b.PrnRec.Collate, 1);
    EXPECT_EQ(b.PrnRec.PaperSize, 9);
    EXPECT_EQ(b.PrnRec.FormName, "A4 form");
    EXPECT_EQ(b.PrnRec.ImageableArea.Left, 5000);
    EXPECT_EQ(b.PrnRec.ImageableArea.Top, 6000);
    EXPECT_EQ(b.PrnRec.ImageableArea.Bottom, 291000);
    EXPECT_EQ(b.PrnRec.H, 285000);
    EXPECT_EQ(b.ExtraBorder.Bottom, 4);
    EXPECT_EQ(back.PrintingPage(1)->PrnRec.Device, "");
    EXPECT_EQ(back.PrintingPage(1)->MaxHeight(), 29) << "whole centimetres of the printable height";
    // Saved again, the same bytes.
    const fs::path again = SaveProjectPages(back, dir.Path / "again.qzw");
    // Catches what the single checks above leave out: a field lost or altered by the reading
    // changes the second file.
    EXPECT_TRUE(BlockBytes(again, PrintingBlockName) == bytes);
}

TEST_F(PrintPages, ALongDeviceNameIsCutToTheRecordsField)
{
    TPrintingPage* p = Page(0, 0);
    p->PrnRec.Device = std::string(300, 'D');
    TTempDir dir;
    const fs::path file = SaveProjectPages(*Printing, dir.Path / "pages.qzw");
    TPrinting back(&F->Project);
    auto container = TKesFile::CreateRead(file);
    back.Load(*container);
    ASSERT_EQ(back.Count(), 1);
    // The name is cut and not refused: the page still loads, with the first 255 of the 300
    // characters.
    EXPECT_EQ(back.PrintingPage(0)->PrnRec.Device, std::string(255, 'D'));
}

TEST_F(PrintPages, NoPagesWriteACountOfZeroAndAMissingBlockLeavesNone)
{
    TTempDir dir;
    const fs::path file = SaveProjectPages(*Printing, dir.Path / "pages.qzw");
    const std::string bytes = BlockBytes(file, PrintingBlockName);
    TPrinting back(&F->Project);
    auto container = TKesFile::CreateRead(file);
    back.Load(*container);
    EXPECT_EQ(back.Count(), 0);
    {
        // A valid container without any block. The braces end the writer's life before the file is
        // opened for reading.
        auto empty = TKesFile::Rewrite(dir.Path / "empty.qzw");
        empty->Close();
    }
    auto none = TKesFile::CreateRead(dir.Path / "empty.qzw");
    back.Load(*none);
    EXPECT_EQ(back.Count(), 0);
    // A missing block counts as a project without pages, not as damage.
    EXPECT_FALSE(none->Corrupt());
}

TEST_F(PrintPages, ACountBeyondTheBlockIsRefusedWithoutMakingThePages)
{
    TTempDir dir;
    const fs::path file = dir.Path / "bad.qzw";
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, PrintingBlockName);
        s.BeginRecord();
        // The record is well formed but announces a hundred million pages and holds nothing beyond
        // these four bytes. Load has to weigh the count against the block's size before it makes
        // any page, or the memory would go first.
        const int32_t n = 100000000;
        s.Write(&n, 4);
        s.EndRecord();
        s.Close();
        container->Close();
    }
    TPrinting back(&F->Project);
    auto container = TKesFile::CreateRead(file);
    back.Load(*container);
    EXPECT_EQ(back.Count(), 0);
    // No pages alone would look like an empty project; the mark on the container tells the two
    // apart.
    EXPECT_TRUE(container->Corrupt());
}

TEST_F(PrintPages, SafeModeStillReadsThePagesAndGivesEveryTerrainDefaultSettings)
{
    Page(10, 20);
    TTempDir dir;
    // Saved before the terrains exist, so the two entries counted below cannot come from the file:
    // Load makes them from the terrain set.
    const fs::path file = SaveProjectPages(*Printing, dir.Path / "pages.qzw");
    auto set = std::make_unique<TTerrainSet>(&F->Project);
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    F->Project.TerrainSet = std::move(set);
    for (bool safe : {false, true}) {
        SafeOpenMode = safe;
        TPrinting back(&F->Project);
        auto container = TKesFile::CreateRead(file);
        back.Load(*container);
        // The mode is global and is set back as soon as Load is done, so a failing check cannot
        // leave it on for other tests.
        SafeOpenMode = false;
        EXPECT_EQ(back.Count(), 1) << safe;
        EXPECT_EQ(back.TerrainSetPrintSettings->Terrain.Count(), 2) << safe;
    }
    F->Project.TerrainSet.reset();
}

// The terrains' print and DXF settings were kept only while the program ran:
// a saved project came back with the defaults.
TEST_F(PrintPages, TheTerrainsPrintAndDxfSettingsComeBackWithTheProjectButNotInSafeMode)
{
    Page(10, 20);
    auto set = std::make_unique<TTerrainSet>(&F->Project);
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    TTerrain* first = set->Terrains[0].get();
    TTerrain* second = set->Terrains[1].get();
    F->Project.TerrainSet = std::move(set);
    // The entries made in another order than the terrains'.
    Printing->TerrainDxfExportSettings->InsertTerrain(second).Points.SetValues(false, "SECOND_POINTS", 0x0000FF);
    Printing->TerrainDxfExportSettings->InsertTerrain(first).Points.SetValues(true, "FIRST_POINTS", 0x00FF00);
    Printing->TerrainDxfExportSettings->VolumeOutput = true;
    // And their print settings.
    Printing->TerrainSetPrintSettings->Terrain.InsertTerrain(first);
    // Changed for the second terrain alone, so settings that came back on the wrong terrain would
    // show.
    Printing->TerrainSetPrintSettings->Terrain.InsertTerrain(second).Contours = false;
    Printing->TerrainSetPrintSettings->Volume.PrismEdges = true;
    TTempDir dir;
    const fs::path file = SaveProjectPages(*Printing, dir.Path / "pages.qzw");
    EXPECT_FALSE(BlockBytes(file, TerrainDxfSettingsBlockName).empty());
    for (bool safe : {false, true}) {
        SafeOpenMode = safe;
        TPrinting back(&F->Project);
        auto container = TKesFile::CreateRead(file);
        back.Load(*container);
        SafeOpenMode = false;
        EXPECT_FALSE(container->Corrupt()) << safe;
        TTerrainSetDxfExportSettings& s = *back.TerrainDxfExportSettings;
        ASSERT_EQ(s.Terrains.size(), 2u) << safe;
        EXPECT_EQ(s.VolumeOutput, !safe);
        // Looked up by terrain and not by place in the list, since the entries were made second
        // terrain first.
        EXPECT_EQ(s.GetSettings(first).Points.Layer, safe ? "POINTS" : "FIRST_POINTS");
        EXPECT_EQ(s.GetSettings(second).Points.Layer, safe ? "POINTS" : "SECOND_POINTS");
        // The saved value is false and the default true, so the flag itself is the expected value:
        // the normal pass wants what was saved and the safe pass the default. The Contours check
        // below works the same way.
        EXPECT_EQ(s.GetSettings(second).Points.Output, safe);
        EXPECT_EQ(s.GetSettings(second).Points.Color, safe ? 0xFFFFFFu : 0x0000FFu);
        TTerrainSetViewSettings& p = *back.TerrainSetPrintSettings;
        ASSERT_EQ(p.Terrain.Settings.size(), 2u) << safe;
        EXPECT_TRUE(p.Terrain.GetViewSettings(first).Contours) << safe;
        EXPECT_EQ(p.Terrain.GetViewSettings(second).Contours, safe) << safe;
        EXPECT_EQ(p.Volume.PrismEdges, !safe);
    }
    F->Project.TerrainSet.reset();
}

// A terrain made after the print settings were read had no entry of its
// own until it was printed: its project saved and opened came back with a
// default entry more than it went. Save writes an entry for every terrain,
// in the terrain set's order, as an open reads them.
TEST_F(PrintPages, TheTerrainPrintSettingsOfATerrainMadeSinceReadBackAsTheyWereSaved)
{
    auto set = std::make_unique<TTerrainSet>(&F->Project);
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    TTerrain* first = set->Terrains[0].get();
    TTerrain* third = set->Terrains[2].get();
    F->Project.TerrainSet = std::move(set);
    // The third has an entry, made before the first's; the second none.
    Printing->TerrainSetPrintSettings->Terrain.InsertTerrain(third).Contours = false;
    // The entries now stand third, then first, with none for the second, which differs from the
    // set's order both in sequence and in number.
    Printing->TerrainSetPrintSettings->Terrain.InsertTerrain(first);
    TTempDir dir;
    const fs::path file = SaveProjectPages(*Printing, dir.Path / "pages.qzw");
    const std::string written = BlockBytes(file, TerrainPrintSettingsBlockName);
    TPrinting back(&F->Project);
    {
        auto container = TKesFile::CreateRead(file);
        back.Load(*container);
        EXPECT_FALSE(container->Corrupt());
    }
    // The one changed value has to come back on the third terrain, though its entry was made
    // before the others.
    EXPECT_FALSE(back.TerrainSetPrintSettings->Terrain.GetViewSettings(third).Contours);
    EXPECT_TRUE(back.TerrainSetPrintSettings->Terrain.GetViewSettings(first).Contours);
    const fs::path again = SaveProjectPages(back, dir.Path / "again.qzw");
    // The sizes are compared first, so a failure tells an entry too many from one with other
    // contents.
    EXPECT_EQ(BlockBytes(again, TerrainPrintSettingsBlockName).size(), written.size());
    EXPECT_TRUE(BlockBytes(again, TerrainPrintSettingsBlockName) == written)
        << "the terrains' print settings read back write other bytes";
    F->Project.TerrainSet.reset();
}

// The print settings of a project were bound to its terrain set only when
// the project was read (or at its first printed page): a new project held
// volume classes without their hatches, where the file it wrote came back
// with them, and the first print changed what Save writes. A project's
// print settings hold from the start what its file gives back.
TEST_F(PrintPages, ANewProjectsTerrainPrintSettingsAreThoseItsFileGivesBack)
{
    // The hatch patterns must exist before the settings are bound, as the volume classes take
    // their hatches from them.
    CreateVolumePatterns();
    auto set = std::make_unique<TTerrainSet>(&F->Project);
    set->Terrains.push_back(std::make_unique<TTerrain>(set.get()));
    const TTerrainSet* bound = set.get();
    F->Project.TerrainSet = std::move(set);
    {
        // Made after the terrain set is in the project, because the constructor binds the print
        // settings to the set it finds there. The fixture's own Printing was made earlier, when
        // there was none.
        TPrinting made(&F->Project);
        EXPECT_EQ(made.TerrainSetPrintSettings->TerrainSet, bound);
        EXPECT_EQ(made.TerrainSetPrintSettings->Volume.Volume, bound->Volume.get());
        TTempDir dir;
        const fs::path file = SaveProjectPages(made, dir.Path / "made.qzw");
        const std::string written = BlockBytes(file, TerrainPrintSettingsBlockName);
        TPrinting back(&F->Project);
        {
            auto container = TKesFile::CreateRead(file);
            back.Load(*container);
            EXPECT_FALSE(container->Corrupt());
        }
        const std::string again = BlockBytes(SaveProjectPages(back, dir.Path / "again.qzw"), TerrainPrintSettingsBlockName);
        EXPECT_EQ(again.size(), written.size());
        EXPECT_TRUE(again == written) << "a new project's terrain print settings read back write other bytes";
    }
    // The inner braces have already freed both printing objects bound to this set, so nothing made
    // here still points at it.
    F->Project.TerrainSet.reset();
    FreeVolumePatterns();
}

// ---- on the plan ----

TEST_F(PrintPages, ThreePagesOnThePlanOneTurnedOneSelected)
{
    BuildGammaTable();
    LoadMarkerImages();
    // A fixture of its own size beside the one from SetUp. Its constructor makes its context the
    // current one, and Paint does so again.
    TPlanFixture f(240, 180);
    f.Project.Prefs->SetPrintScaleX(500);
    f.Project.Prefs->SetPrintScaleY(500);
    f.Project.Prefs->PlGrid.GridType = 0;
    TPrinting printing(&f.Project);
    const auto page = [&](double x, double y, double w, double h, double angle) {
        TPrintingPage* p = printing.NewPrintingPage(PrinterInfoRec{.Source = 1, .W = static_cast<int32_t>(w * 10000),
                                                                   .H = static_cast<int32_t>(h * 10000)});
        p->SetXc(x);
        p->SetYc(y);
        p->SetAngle(angle);
        p->SetMarginLeft(1);
        p->SetMarginTop(1);
        p->ReCalcLimits();
        return p;
    };
    page(-150, 0, 20, 28, 0);
    page(0, 0, 20, 28, 30);
    TPrintingPage* selected = page(150, 10, 28, 20, 0);
    // The view asks its contents for the pages, not the project. The list is handed over after the
    // third page is made, since a later one would not be in it.
    f.Contents->Pages = printing.PageItems();
    f.View->ViewVars.RulersVisible = false;
    f.View->ViewVars.ScrollBarsVisible = false;
    selected->SelectItem();
    // At half a pixel a metre the 240 x 180 picture shows 480 x 360 m, from x = -230 to 250. The
    // pages reach from -200 to 220, so all three are in sight.
    f.Look(10, 5, 0.5);
    f.Paint();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*f.Off->Surface, "plan_view_print_pages"));
    // The pages go before the view does, as printing is declared after f, so the selection lets go
    // of them here.
    f.View->ClearSelected();
    FreeMarkerImages();
}

}  // namespace

// The plan's DXF holds each road's lines as its print rows say: the axis,
// the pavement and deck edges on the layers of their ticked rows, with the
// rows' layers in the table; a row not ticked gives neither layer nor
// entity.
TEST_F(PrintPagesDxf, TheRoadsAxisAndEdgeLinesGoOnTheLayersOfTheirTickedRows)
{
    TMessages messages;
    // The next call changes the general options, which are global, so a copy is kept and put back
    // at the end.
    const TRoadPrintOptions savedDefaults = GeneralPrintOptions();
    InitHorizontalLineDefaults();
    F->Project.Horiz = std::make_unique<THoriz>(&F->Project);
    auto& plan = static_cast<THoriz&>(*F->Project.Horiz);
    TRoad* road = plan.NewRoad(true);
    // The road takes a copy of its own, so the row switched off below is off for this road and not
    // in the general options.
    road->CopyFromGeneralPrintOptions();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {400.0, 0.0}, {700.0, 300.0}, {1000.0, 200.0}}) {
        TRoadPI* pi = road->NewPI();
        pi->X = x, pi->Y = y;
    }
    // The two inner vertices get a curve; the first and the last are the road's ends.
    for (int i : {1, 2}) {
        road->iPI(i)->KorType = KorClassic;
        road->iPI(i)->DefaultElements();
    }
    road->Calculate(true);
    ASSERT_TRUE(road->Calculated);
    // These lines must exist, or the export would have nothing to draw, and an empty layer would
    // prove nothing about the ticked rows.
    ASSERT_NE(road->ParLineByID(0), nullptr);
    ASSERT_NE(road->ParLineByID(51), nullptr);
    ASSERT_NE(road->ParLineByID(101), nullptr);
    TRoadPrintOptions& o = road->PrintOptions;
    o.LineOptions[3].Print = false;  // the deck edges
    // The layer names are asked of the road and not written out, since each row's name gets a
    // suffix from the road.
    const std::string axis = road->LayerWithSuffixDxf(o.LineOptions[1].Layer);
    const std::string pavement = road->LayerWithSuffixDxf(o.LineOptions[2].Layer);
    const std::string deck = road->LayerWithSuffixDxf(o.LineOptions[3].Layer);
    Printing->DxfOut(F->View);
    const auto audit = dxftest::AuditWithEzdxf(Host.DxfFile);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    // Counts has several entries for a layer, told apart by the second part of the key, so they
    // are added up.
    const auto on = [&](const std::string& layer) {
        int n = 0;
        for (const auto& [key, count] : audit.Counts)
            if (key.first == layer)
                n += count;
        return n;
    };
    EXPECT_GT(on(axis), 0) << audit.Output;
    EXPECT_GE(on(pavement), 2) << "both pavement edges";
    EXPECT_EQ(on(deck), 0);
    // The layer table as ezdxf reads it (the road's name is in the file's
    // code page).
    int status = 0;
    // The line feed inside the script is needed: Python does not accept a for statement after an
    // import on the same line. The quotes keep the two lines one argument for the shell.
    const std::string layers = vialtro::testing::Shell(
        PythonWithEzdxf() + " -c 'import sys, ezdxf\nfor l in ezdxf.readfile(sys.argv[1]).layers: print(l.dxf.name)' '" +
            Host.DxfFile.string() + "'",
        status);
    // Searched with its line end, so a longer name that begins the same way does not match.
    EXPECT_NE(layers.find(axis + "\n"), std::string::npos) << layers;
    EXPECT_EQ(layers.find(deck + "\n"), std::string::npos) << "an unticked row adds no layer\n" << layers;
    GeneralPrintOptions() = savedDefaults;
}
