// The sight-distance print's settings: its defaults, its record of versions
// 4 and 8 and the road record that carries it.
#include "road/sight/visibility_print.h"

#include "core/translate.h"

#include "road/sight/sight_curve.h"

#include "drawing_test_support.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "road/dia_place.h"

#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace vialtro::sight {
namespace {

namespace fs = std::filesystem;

struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-vprint-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "print.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// The bytes of block "R" after Write has filled it.
std::string WriteBlock(const fs::path& file, const std::function<void(TRecordStream&)>& Write)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        Write(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Reads block "R"; whether the container stayed sound.
bool ReadBlock(const fs::path& file, const std::function<void(TRecordStream&)>& Read)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    Read(s);
    return !container->Corrupt();
}

std::vector<int32_t> Codes(const TLineAxesList& list)
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < list.Count(); ++i)
        out.push_back(list.GetItem(static_cast<int64_t>(i))->code);
    return out;
}

// A header record of the given version, counts and scales, then Rest.
void WriteHeader(TRecordStream& St, int32_t version, int32_t bands, int32_t items, int32_t sx, int32_t sy)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (int32_t v : {version, bands, items, sx, sy})
        w.Int32(v);
    StreamEndRecord(St);
}

TEST(VisibilityPrint, ANewPrintHoldsEveryDefaultBandAndItemAndNoVerticalScale)
{
    TVisibilityPrint p(nullptr);
    EXPECT_EQ(Codes(p.DefAxes), (std::vector<int32_t>{2, 0, 1, 25, 26, 29, 30, 31, 32, 27, 28}));
    EXPECT_EQ(Codes(p.DefPrints), (std::vector<int32_t>{4, 3}));
    EXPECT_EQ(p.PrintScaleX, 1000);
    EXPECT_EQ(p.PrintScaleY, -1);
    EXPECT_EQ(p.PRatio, 1.0);
    EXPECT_TRUE(p.PrintL && p.PrintR);
    EXPECT_FALSE(p.PerSection);
    EXPECT_EQ(p.dXth, 50.0);
    EXPECT_EQ(p.PropsOrzAvailL.Layer, "AVAILABLE_LENGTH_L_ORIZ");
    EXPECT_EQ(p.PropsOrzAvailL.code, 25);
    EXPECT_EQ(p.PropsTtlAvailR.code, 32);
    EXPECT_EQ(p.PropsNeededR.AxisOrder, 7);
    EXPECT_EQ(p.PropsNeededR.AxisFontSize, 0.2);
    EXPECT_EQ(p.DefPrints.ByCode(4)->Color, 11053224);
    EXPECT_EQ(p.DefPrints.ByCode(3)->AxisFontSize, 0.3);
    EXPECT_EQ(p.DefAxes.ByCode(0)->Name, "Διατομές");
    EXPECT_FALSE(p.DefAxes.ByCode(2)->Horizontal);

    p.FillPrintedAxes();
    std::vector<int32_t> printed;
    for (const TLineHeader* h : p.Axes)
        printed.push_back(h->code);
    EXPECT_EQ(printed, (std::vector<int32_t>{28, 27, 32, 31, 30, 29, 26, 25, 1, 0, 2}));
    p.DefAxes.ByCode(29)->PrintAxis = false;
    p.FillPrintedAxes();
    EXPECT_EQ(p.Axes.size(), 10u);
    for (const TLineHeader* h : p.Axes)
        EXPECT_NE(h->code, 29);
}

TEST(VisibilityPrint, AVersion8RecordReadsBackAndIsWrittenByteForByte)
{
    TTempFile file;
    TVisibilityPrint a(nullptr);
    a.PrintScaleX = 2000;
    a.PrintScaleY = 250;
    a.PropsTtlAvailL.Color = 0x123456;
    a.PropsLseAvailR.Layer = "MY_LSE";
    a.DefAxes.ByCode(26)->AxisOrder = 42;
    a.DefPrints.ByCode(4)->Visible = false;
    a.PerSection = true;
    a.dXth = 20;
    a.PrintL = false;
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { a.SaveToStream(s); });

    TVisibilityPrint b(nullptr);
    ASSERT_TRUE(ReadBlock(file.Path, [&](TRecordStream& s) { EXPECT_TRUE(b.LoadFromStream(s)); }));
    EXPECT_EQ(b.PrintScaleX, 2000);
    EXPECT_EQ(b.PrintScaleY, 250);
    EXPECT_EQ(b.PropsTtlAvailL.Color, 0x123456);
    EXPECT_EQ(b.PropsLseAvailR.Layer, "MY_LSE");
    EXPECT_EQ(b.DefAxes.ByCode(26)->AxisOrder, 42);
    EXPECT_FALSE(b.DefPrints.ByCode(4)->Visible);
    EXPECT_EQ(Codes(b.DefAxes), Codes(a.DefAxes));
    // What lives only in memory comes back at its defaults.
    EXPECT_FALSE(b.PerSection);
    EXPECT_EQ(b.dXth, 50.0);
    EXPECT_TRUE(b.PrintL && b.PrintR);
    EXPECT_TRUE(WriteBlock(file.Path, [&](TRecordStream& s) { b.SaveToStream(s); }) == bytes);
}

TEST(VisibilityPrint, AVersion4RecordKeepsTheProfileAndTotalStylesAtTheirDefaults)
{
    TTempFile file;
    TLineHeader style;
    style.code = 25;
    style.Layer = "OLD_ORIZ";
    WriteBlock(file.Path, [&](TRecordStream& s) {
        WriteHeader(s, 4, 1, 1, 500, 100);
        style.SaveToStream(s);  // the four curve styles of version 4
        for (int i = 0; i < 3; ++i)
            TLineHeader().SaveToStream(s);
        TLineHeader row;
        row.code = 2;
        row.AxisOrder = 77;
        row.SaveToStream(s);
        TLineHeader item;
        item.code = 3;
        item.SaveToStream(s);
    });
    TVisibilityPrint p(nullptr);
    ASSERT_TRUE(ReadBlock(file.Path, [&](TRecordStream& s) { EXPECT_TRUE(p.LoadFromStream(s)); }));
    EXPECT_EQ(p.PrintScaleX, 500);
    EXPECT_EQ(p.PrintScaleY, 100);
    EXPECT_EQ(p.PropsOrzAvailL.Layer, "OLD_ORIZ");
    EXPECT_EQ(p.PropsLseAvailL.Layer, "AVAILABLE_LENGTH_L_LSE");
    EXPECT_EQ(p.PropsLseAvailL.code, 29);
    EXPECT_EQ(p.PropsTtlAvailR.Layer, "TOTAL_AVAIL_LENGTH_R");
    // The stored row first, then every default row whose code is missing.
    EXPECT_EQ(Codes(p.DefAxes), (std::vector<int32_t>{2, 0, 1, 25, 26, 29, 30, 31, 32, 27, 28}));
    EXPECT_EQ(p.DefAxes.ByCode(2)->AxisOrder, 77);
    EXPECT_EQ(Codes(p.DefPrints), (std::vector<int32_t>{3, 4}));
    // Written again it is a version-8 record.
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { p.SaveToStream(s); });
    TVisibilityPrint q(nullptr);
    ASSERT_TRUE(ReadBlock(file.Path, [&](TRecordStream& s) { EXPECT_TRUE(q.LoadFromStream(s)); }));
    EXPECT_EQ(q.PropsOrzAvailL.Layer, "OLD_ORIZ");
    EXPECT_EQ(q.PropsLseAvailL.Layer, "AVAILABLE_LENGTH_L_LSE");
}

TEST(VisibilityPrint, AMissingBandRowIsAppendedWithItsDefaultOrder)
{
    TTempFile file;
    TVisibilityPrint a(nullptr);
    TLineAxesList kept;
    for (size_t i = 0; i < a.DefAxes.Count(); ++i)
        if (a.DefAxes.GetItem(static_cast<int64_t>(i))->code != 31) {
            auto row = std::make_unique<TLineHeader>();
            a.DefAxes.GetItem(static_cast<int64_t>(i))->CopyTo(*row);
            kept.Add(std::move(row));
        }
    a.DefAxes.Clear();
    for (size_t i = 0; i < kept.Count(); ++i) {
        auto row = std::make_unique<TLineHeader>(&a);
        kept.GetItem(static_cast<int64_t>(i))->CopyTo(*row);
        a.DefAxes.Add(std::move(row));
    }
    WriteBlock(file.Path, [&](TRecordStream& s) { a.SaveToStream(s); });
    TVisibilityPrint b(nullptr);
    ASSERT_TRUE(ReadBlock(file.Path, [&](TRecordStream& s) { EXPECT_TRUE(b.LoadFromStream(s)); }));
    EXPECT_EQ(Codes(b.DefAxes), (std::vector<int32_t>{2, 0, 1, 25, 26, 29, 30, 32, 27, 28, 31}));
    EXPECT_EQ(b.DefAxes.ByCode(31)->AxisOrder, 3);
}

TEST(VisibilityPrint, BadHeadersReadNoStylesHugeCountsNothingAndAZeroScaleTheDefault)
{
    struct TCase {
        int32_t Version, Bands, Items, ScaleX;
        bool Style;  // a curve style record follows
    };
    for (const TCase& c : {TCase{7, 0, 0, 1500, true}, TCase{8, 0x7fffffff, 0x7fffffff, 0, false},
                           TCase{8, -5, -1, -20, false}}) {
        SCOPED_TRACE(c.Version);
        TTempFile file;
        WriteBlock(file.Path, [&](TRecordStream& s) {
            WriteHeader(s, c.Version, c.Bands, c.Items, c.ScaleX, 300);
            if (c.Style) {
                TLineHeader h;
                h.code = 2;
                h.AxisOrder = 55;
                h.SaveToStream(s);
            }
        });
        TVisibilityPrint p(nullptr);
        ReadBlock(file.Path, [&](TRecordStream& s) { EXPECT_TRUE(p.LoadFromStream(s)); });
        EXPECT_EQ(p.PrintScaleX, c.ScaleX > 0 ? c.ScaleX : 1000);
        EXPECT_EQ(p.PrintScaleY, 300);
        // Another version reads no curve style; its record stays unread.
        EXPECT_EQ(p.PropsOrzAvailL.Layer, "AVAILABLE_LENGTH_L_ORIZ");
        EXPECT_LE(p.DefAxes.Count(), 12u);
        EXPECT_EQ(p.DefAxes.Count() >= 11, true);
        EXPECT_NE(p.DefPrints.ByCode(4), nullptr);
        EXPECT_NE(p.DefPrints.ByCode(3), nullptr);
    }
    TTempFile empty;
    WriteBlock(empty.Path, [](TRecordStream&) {});
    TVisibilityPrint p(nullptr);
    ReadBlock(empty.Path, [&](TRecordStream& s) { EXPECT_FALSE(p.LoadFromStream(s)); });
}

TEST(VisibilityPrint, TheVerticalScaleIsTheSmallestRoundOneAtWhichTheRangeFits)
{
    TProject project;
    TRoad road(&project);
    TVisibilityPrint p(&road);
    const auto withRange = [&](double lo, double hi) {
        auto c = std::make_unique<TCurve>(16);
        c->AddAfterLast(0, lo);
        c->AddAfterLast(10, hi);
        c->AddAfterLast(20, hi + 5000);
        c->Last()->fInvalid = true;  // left out of the range
        road.OrzAvailableVisLengthL = std::move(c);
    };
    struct TCase {
        double Lo, Hi, Free;
        int32_t Scale;
    };
    // 300 m in 0.15 m: e = 10000, 0.2 e gives exactly 300 m and stops.
    // 10 m in 0.2 m: e = 100 and 0.5 e gives exactly 10 m: e itself.
    // 11 m in 1 m: e = 100, down to 0.2 e.
    for (const TCase& c : {TCase{100, 400, 0.15, 2500}, TCase{0, 10, 0.2, 100}, TCase{0, 11, 1.0, 20}}) {
        SCOPED_TRACE(c.Hi);
        withRange(c.Lo, c.Hi);
        double lo = 0, hi = 0;
        p.FindValueRange(lo, hi);
        EXPECT_EQ(lo, c.Lo);
        EXPECT_EQ(hi, c.Hi);
        p.PaperInPm.H = c.Free;
        p.AxesNamesBox.H = 0;
        ASSERT_TRUE(p.FindNiceYScale());
        EXPECT_EQ(p.PrintScaleY, c.Scale);
    }
    // No curve: 0 to 1000.
    road.OrzAvailableVisLengthL.reset();
    double lo = 0, hi = 0;
    p.FindValueRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1000);
    // No page layout yet: the paper is read first (the fallback paper
    // without a printer) and the scale found.
    p.PrintScaleY = -1;
    p.PaperInPm.H = 0;
    p.AxesNamesBox.H = 0.05;
    EXPECT_TRUE(p.FindNiceYScale()) << p.Message;
    EXPECT_NEAR(p.PaperInPm.H, FallbackPaper().H / 1e6, 1e-12);
    EXPECT_GT(p.PrintScaleY, 0);
    // Bands that fill the paper: refused, the scale as it was.
    p.PrintScaleY = -1;
    p.AxesNamesBox.H = 5;
    EXPECT_FALSE(p.FindNiceYScale());
    EXPECT_EQ(p.PrintScaleY, -1);
    EXPECT_FALSE(p.Message.empty());
    p.AxesNamesBox.H = 0;
    // A range of nothing.
    withRange(200, 200);
    road.OrzAvailableVisLengthL->Clear();
    road.OrzAvailableVisLengthL->AddAfterLast(0, 200);
    p.PaperInPm.H = 0.3;
    EXPECT_FALSE(p.FindNiceYScale());
    EXPECT_EQ(p.PrintScaleY, -1);
    // It says so, not that the bands left no room.
    EXPECT_EQ(p.Message, TranslateText("Τα μήκη ορατότητας του δρόμου έχουν όλα την ίδια τιμή: ορίστε την "
                                       "κατακόρυφη κλίμακα στις προδιαγραφές εκτύπωσης."));
}

class VisibilityPrintLayout : public polyra::testing::TDrawingTest {};

TEST_F(VisibilityPrintLayout, BandsOfAPrintedSideStackFromTheHighestOrderAndTheOthersKeepTheirPlace)
{
    TProject project;
    TRoad road(&project);
    TVisibilityPrint p(&road);
    p.PrintR = false;
    p.FillPrintedAxes();
    p.CalcAuxBoxes();
    double stacked = 0;
    for (const TLineHeader* band : p.Axes) {
        SCOPED_TRACE(band->code);
        const bool right = band->code == 26 || band->code == 28 || band->code == 30 || band->code == 32;
        if (right) {
            EXPECT_EQ(band->AxisH, -98765.0);
            continue;
        }
        if (band->Horizontal)
            EXPECT_NEAR(band->Height, 0.004, 1e-12);
        else
            EXPECT_GT(band->Height, 0.002);  // the upright station texts
        stacked += band->Height;
    }
    EXPECT_NEAR(p.AxesNamesBox.H, stacked, 1e-12);
    // The station band (order 10) lies at the foot, the needed left band
    // (order 1) on top of the stack.
    EXPECT_NEAR(p.DefAxes.ByCode(2)->AxisH, p.DefAxes.ByCode(2)->Height, 1e-12);
    EXPECT_NEAR(p.DefAxes.ByCode(27)->AxisH, stacked, 1e-12);
    EXPECT_GT(p.AxesNamesBox.W, 0.001);
    p.PrintR = true;
    p.CalcAuxBoxes();
    EXPECT_NEAR(p.DefAxes.ByCode(28)->AxisH, p.AxesNamesBox.H, 1e-12);
}

// A printer whose paper is printable over 280 x 190 mm.
class TFakePrinter final : public TPrinterAccess {
public:
    bool HasPrinter() const override { return true; }
    bool CurrentPaper(TPaper& Paper, std::string&) const override
    {
        Paper.Width = 297;
        Paper.Length = 210;
        Paper.PrintableWidth = 280;
        Paper.PrintableHeight = 190;
        Paper.Landscape = true;
        return true;
    }
    bool UsePaper(const std::string&, double, double, bool, bool) override { return true; }
    void ShowMessage(const std::string&) override {}
    TPaperAnswer AskPaper(const std::string&) override { return paYes; }
};

// A straight road of 2.1 km with stations at 0, 1000 and 2000.
void StraightRoadWithThreeStations(TRoad& road)
{
    for (const double x : {0.0, 2100.0}) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = 0;
    }
    road.Calculate();
    for (double k : {0.0, 1000.0, 2000.0})
        road.NewDiaPlace()->KiloPos = k;
}

TEST_F(VisibilityPrintLayout, PagesAbutFromTheNamesColumnLeftOfTheFirstStation)
{
    TProject project;
    project.Manager->AddRoadSet(-1);
    TRoad road(&project);
    StraightRoadWithThreeStations(road);
    TFakePrinter printer;
    TLEktyp::Printer = &printer;
    TVisibilityPrint p(&road);
    // Without a vertical scale no page is laid out.
    EXPECT_FALSE(p.CreatePrintPages(false));
    EXPECT_FALSE(p.Message.empty());
    EXPECT_EQ(p.PageCount(), 0);
    p.PrintScaleY = 2500;
    p.FillPrintedAxes();
    p.CalcAuxBoxes();
    // The names column 3.5 cm wide, the scale texts narrower.
    p.AxesNamesBox.W = 0.035;
    ASSERT_TRUE(p.CreatePrintPages(false)) << p.Message;
    EXPECT_NEAR(p.AxesNamesBox.W, 0.04, 1e-12);
    EXPECT_NEAR(p.PaperInPm.W, 0.28, 1e-12);
    EXPECT_NEAR(p.PaperInPm.H, 0.19, 1e-12);
    EXPECT_EQ(p.HRef, 0 - 2500 * 0.001);
    ASSERT_EQ(p.PageCount(), 8);
    EXPECT_NEAR(p.PrintingPage(0)->Xc(), 100, 1e-9);
    EXPECT_NEAR(p.PrintingPage(1)->Xc(), 380, 1e-9);
    EXPECT_NEAR(p.PrintingPage(0)->Width(), 28, 1e-9);
    EXPECT_EQ(p.PrintingPage(7)->Index, 7);
    EXPECT_NEAR(p.PrintingPage(0)->Yc(), p.HRef - p.AxesNamesBox.H * 2500 + 0.095 * 2500, 1e-9);
    // Without stations: a message and no pages.
    TLEktyp::Printer = nullptr;
    road.DiaPlaceList.clear();
    EXPECT_FALSE(p.CreatePrintPages(false));
    EXPECT_EQ(p.PageCount(), 0);
}

// Sight lengths of 136 to 162 m at a stored vertical scale of 1:100 lay
// 1.4 to 1.6 m of paper above the datum, off the sheet: the pages are laid
// out at the smallest tidy scale that holds them below the text room over
// the highest line, and the stored scale stays the setting.
TEST_F(VisibilityPrintLayout, AStoredVerticalScaleThatCannotHoldTheLineGivesWayOnTheSheetOnly)
{
    TProject project;
    project.Manager->AddRoadSet(-1);
    TRoad road(&project);
    StraightRoadWithThreeStations(road);
    auto c = std::make_unique<TCurve>(16);
    c->AddAfterLast(0, 136);
    c->AddAfterLast(1000, 162);
    c->AddAfterLast(2000, 140);
    road.OrzAvailableVisLengthL = std::move(c);
    TLEktyp::Printer = nullptr;  // the fallback paper: 28 x 19 cm of drawing
    TVisibilityPrint p(&road);
    for (const auto& [stored, laid] : {std::pair{100, 200}, std::pair{200, 200}, std::pair{500, 500}}) {
        p.PrintScaleY = stored;
        p.FillPrintedAxes();
        p.CalcAuxBoxes();
        ASSERT_TRUE(p.CreatePrintPages(false)) << p.Message;
        EXPECT_EQ(p.PrintScaleY, stored) << "the setting is kept";
        EXPECT_EQ(p.SheetScaleY, laid) << "stored 1:" << stored;
        // 26 m of range, a millimetre below, five above for the texts, by hand.
        const double room = p.PaperInPm.H - p.AxesNamesBox.H;
        EXPECT_LT(26.0 / laid + 0.001 + 0.005, room) << "stored 1:" << stored;
        EXPECT_DOUBLE_EQ(p.HRef, 136 - laid * 0.001);
        // The page's top edge lies above the highest value.
        const profileprint::TPrintingPage& page = *p.PrintingPage(0);
        EXPECT_GT(page.Yc() + page.Height() / 200 * laid, 162.0) << "stored 1:" << stored;
    }
}

// A road whose record carries a sight-distance print.
struct TPrintRoad {
    TRoadServices Saved = RoadServices();
    TProject Project;
    TRoad Road{&Project};
    TPrintRoad()
    {
        RegisterVisibilityPrint();
        Road.RoadSetID = Project.Manager->AddRoadSet(-1)->Id;
        for (const double x : {0.0, 500.0}) {
            TRoadPI* pi = Road.NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road.Calculate();
    }
    ~TPrintRoad() { RoadServices() = Saved; }
};

TEST(VisibilityPrint, ARoadRecordCarriesItsPrintAndIsWrittenAgainByteForByte)
{
    TTempFile file;
    TPrintRoad a;
    auto* print = dynamic_cast<TVisibilityPrint*>(a.Road.GetVisibilityPrint());
    ASSERT_NE(print, nullptr);
    print->PrintScaleY = 500;
    print->PropsNeededL.Color = 255;
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { a.Road.SaveToStream(s); });

    TPrintRoad b;
    ASSERT_TRUE(ReadBlock(file.Path, [&](TRecordStream& s) { b.Road.LoadFromStream(s); }));
    auto* read = dynamic_cast<TVisibilityPrint*>(b.Road.VisibilityPrint.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PrintScaleY, 500);
    EXPECT_EQ(read->PropsNeededL.Color, 255);
    // The slope record after the print is read where it stands.
    EXPECT_EQ(b.Road.Options.SlopeMaxSamplingStep, a.Road.Options.SlopeMaxSamplingStep);
    EXPECT_TRUE(WriteBlock(file.Path, [&](TRecordStream& s) { b.Road.SaveToStream(s); }) == bytes);

    // Cut short inside the print's records: the container is marked.
    std::string cut = bytes.substr(0, bytes.size() - 200);
    {
        auto container = TKesFile::Rewrite(file.Path);
        TBlockStream raw = TBlockStream::CreateNew(*container, "R");
        raw.Write(cut.data(), static_cast<int32_t>(cut.size()));
        raw.Close();
        container->Close();
    }
    TPrintRoad c;
    EXPECT_FALSE(ReadBlock(file.Path, [&](TRecordStream& s) { c.Road.LoadFromStream(s); }));
}

}  // namespace
}  // namespace vialtro::sight
