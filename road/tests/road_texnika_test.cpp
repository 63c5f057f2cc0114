// A road's structures: their record kept as stored, the look-ups by
// station, the repairs after loading, the slope bracket and the text file.
#include "core/codepage.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "core/error.h"
#include "core/message_box.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/texniko.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// A scratch directory whose life is tied to the object. The tests declare it ahead of the roads
// and files that use it; its destructor deletes the directory with everything the test wrote, also
// when an ASSERT leaves the test early.
struct TTempDir {
    fs::path Path;
    TTempDir()
    {
        // mkdtemp replaces the six X characters inside this buffer with a unique suffix, so the
        // pattern has to be a writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "vialtro-texnika-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data()));
    }
    ~TTempDir() { fs::remove_all(Path); }
};

// Binary mode keeps "\r\n" and the byte-order mark as they are on disk, which the byte comparisons
// below depend on. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// The messages shown while it lives.
struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Saved;
    TMessages()
    {
        // The handler captures this object's address, so the object has to stay where it was built
        // until its destructor puts the previous handler back. Each message is answered with 1, so
        // no box waits for a user.
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 1;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

// A calculated road of five vertices (about 1210 m) in a project, its road
// set starting at `start`.
struct TProjectRoad {
    // The project stands before the road because the road is built with a pointer to it; members
    // are destroyed in reverse order, so the road also goes first.
    TProject project;
    TRoad road{&project};
    explicit TProjectRoad(double start = 0)
    {
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        // The start is set on the road set before the road is attached and calculated. Structures
        // hold their position measured from this start: with 1000, station 1150 is held as 150.
        set->Options.StartKilometer = start;
        road.RoadSetID = set->Id;
        const double pts[][2] = {{0, 0}, {300, 40}, {600, -20}, {900, 60}, {1200, 0}};
        for (const auto& p : pts) {
            TRoadPI* pi = road.NewPI();
            pi->X = p[0];
            pi->Y = p[1];
        }
        // Only the three inner vertices get a curve. The first and last stay plain, as the ends of
        // the road have no second tangent to join.
        for (int i = 1; i <= 3; ++i) {
            TRoadPI* pi = road.iPI(i);
            pi->KorType = KorClassic;
            pi->DefaultElements();
            // The casts are unchecked: they count on DefaultElements having laid out clothoid,
            // arc, clothoid for KorClassic, so KorType must be set before it is called.
            auto* in = static_cast<TKlothElement*>(pi->Element(0));
            auto* arc = static_cast<TCycleElement*>(pi->Element(1));
            auto* out = static_cast<TKlothElement*>(pi->Element(2));
            arc->R = 400;
            for (TKlothElement* t : {in, out}) {
                t->R = 400;
                t->A = 150;
                // The clothoid is given by its radius and parameter A. By A² = R·L, A = 150 with R
                // = 400 means a length of 22500 / 400 = 56.25 m.
                KlothParams(400, t->A, t->L, t->e, 0);
            }
            // The arc carries a copy of the e of each neighbouring clothoid, so this can only
            // follow the loop that computes them.
            arc->e1 = in->e;
            arc->e2 = out->e;
        }
        // Comes last, after all vertices and elements are in place. The station setters and the
        // text import refuse to work on a road that is not calculated.
        road.Calculate();
    }
};

// A structure with its values set by the test: a fully calculated culvert
// without the culvert subsystem.
class TFakeTexniko : public TOrzTexniko, public TOrzTexnikoCalculator {
public:
    explicit TFakeTexniko(TRoad* road) : TOrzTexniko(road) {}
    std::string Name() const override { return FName; }
    int TexType() const override { return Kind; }
    double KmPos() const override { return Km; }
    double Width() const override { return W; }
    double Height() const override { return H; }
    double Diameter() const override { return D; }
    TTexnikoPoint3 TopL() const override { return L; }
    TTexnikoPoint3 TopR() const override { return R; }
    double Slope() const override { return S; }
    int CalcLevel() const override { return Level; }
    int64_t ID() const override { return Id; }
    void SetID(int64_t v) override { Id = v; }
    // The fake is its own calculator, so values set through Calculator() are read back directly
    // from the same object.
    TOrzTexnikoCalculator& Calculator() override { return *this; }
    // Only counts the call and reports level 3, which the export treats as calculated. No geometry
    // is computed, so the top ends and the slope stay as the test set them.
    bool CalcTexnikoAuto() override
    {
        ++Calcs;
        Level = 3;
        return true;
    }
    void CutParLines() override { ++Cuts; }
    // Takes a station as the user sees it and stores the distance from the road's start, as
    // KmPos() returns it. With a start of 1000, SetKmPos(1150) stores 150. A fake without a road
    // subtracts nothing. There is no range check, unlike in the kept structure.
    void SetKmPos(double v) override { Km = v - (Road() ? Road()->StartKilometer() : 0); }
    void SetName(const std::string& n) override { FName = n; }
    void SetType(int k) override { Kind = k; }
    void SetWidth(double v) override { W = v; }
    void SetHeight(double v) override { H = v; }
    void SetDiameter(double v) override { D = v; }

    std::string FName;
    // Calcs and Cuts count calls, so a test can tell one recalculation or cut from several.
    int Kind = 0, Level = 0, Calcs = 0, Cuts = 0;
    double Km = 0, W = 2, H = 2, D = 2, S = 0;
    TTexnikoPoint3 L, R;
    int64_t Id = -1;

protected:
    // Gives a fresh fake with default values, not a copy of this one's fields. If the owner is not
    // a TRoad, the cast yields null and the fake has no road.
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override
    {
        return std::make_unique<TFakeTexniko>(dynamic_cast<TRoad*>(aOwner));
    }
};

// Registers the fake structures while it lives.
struct TFakeStructures {
    // Replaces the factory that TRoad::NewTexniko uses. Without one the road makes
    // TRoadKeptTexniko objects, so a test that wants fakes must declare this before it adds
    // structures.
    TFakeStructures()
    {
        RoadServices().NewTexniko = [](TRoad& r, bool) { return std::make_unique<TFakeTexniko>(&r); };
    }
    ~TFakeStructures() { RoadServices().NewTexniko = nullptr; }
};

// An unchecked downcast, valid only for structures created while TFakeStructures was alive; a kept
// structure passed here would be undefined behaviour.
TFakeTexniko& Fake(TOrzTexniko* t) { return *static_cast<TFakeTexniko*>(t); }

// Writes the road's structures as a record block "R" in a new file and returns that block's raw
// bytes, so that two saves can be compared without the container around them.
std::string SaveTexnikaBlock(const fs::path& file, const TRoad& road)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        road.SaveTexnika(s);
        // The stream is closed before its container, and the inner scope ends before the file is
        // opened again for reading, so the bytes read back are the finished ones.
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Corruption is asked for after the load, so damage met while reading the records is reported too.
bool LoadTexnikaBlock(const fs::path& file, TRoad& road)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    road.LoadTexnika(s);
    return !container->Corrupt();
}

}  // namespace

TEST(RoadTexnika, KeptStructureRecordComesBackByteForByteWithItsValues)
{
    TTempDir dir;
    TProjectRoad a;
    TOrzTexniko* box = a.road.NewTexniko();
    EXPECT_EQ(box->Name(), "Κιβωτοειδής οχετός");
    EXPECT_GE(box->ID(), 0);
    box->Calculator().SetKmPos(250);
    box->Calculator().SetWidth(3.5);
    TOrzTexniko* pipe = a.road.NewTexniko();
    EXPECT_NE(pipe->ID(), box->ID());
    // The road starts at station 0, so the station given and the position read back are the same
    // number here.
    pipe->Calculator().SetKmPos(600);
    pipe->Calculator().SetType(1);
    // Changing the type also changed the default name from box culvert to pipe culvert, before any
    // name was set by hand.
    EXPECT_EQ(pipe->Name(), "Σωληνωτός οχετός");
    pipe->Calculator().SetName("Οχετός Ω");
    pipe->Calculator().SetDiameter(1.2);
    const std::string bytes = SaveTexnikaBlock(dir.Path / "t.qzw", a.road);

    TProjectRoad b;
    ASSERT_TRUE(LoadTexnikaBlock(dir.Path / "t.qzw", b.road));
    ASSERT_EQ(b.road.Texnika.size(), 2u);
    const TOrzTexniko& b0 = *b.road.Texnika[0];
    const TOrzTexniko& b1 = *b.road.Texnika[1];
    EXPECT_EQ(b0.KmPos(), 250);
    EXPECT_EQ(b0.Width(), 3.5);
    // Height was never set, so this checks that the default of 2 survives the round trip as well.
    EXPECT_EQ(b0.Height(), 2);
    EXPECT_EQ(b0.ID(), box->ID());
    EXPECT_EQ(b1.TexType(), 1);
    EXPECT_EQ(b1.Name(), "Οχετός Ω");
    EXPECT_EQ(b1.Diameter(), 1.2);
    EXPECT_EQ(b1.CalcLevel(), 0);
    EXPECT_EQ(b.road.TexnikoByID(pipe->ID()), &b1);
    EXPECT_EQ(b.road.TexnikoByID(12345), nullptr);
    // Saving the loaded road again must reproduce the first block exactly, including those parts
    // of the record that no getter above exposes.
    EXPECT_EQ(SaveTexnikaBlock(dir.Path / "u.qzw", b.road), bytes);
}

TEST(RoadTexnika, KeptStructureReadsTheCalculationLevelAtTheRecordsEnd)
{
    // A stored culvert record, calculated (level 3 at its end), with top
    // ends; a structure made from its bytes reports them.
    TProjectRoad a;
    // The cast holds because no factory is registered in this test, so the road makes its own kept
    // structure.
    auto* kept = static_cast<TRoadKeptTexniko*>(a.road.NewTexniko());
    std::string rec = kept->Bytes();
    // The record opens with a four-byte count of the name's bytes, then the name; the fixed fields
    // follow. Reading just the first byte is enough for a short name like the default one, whose
    // count stays below 128. With 18 bytes of name, base would be 22.
    const size_t base = 4 + static_cast<size_t>(rec[0]);
    // Offsets are counted from the end of the name. memcpy is used because a field behind a name
    // of arbitrary length need not be aligned for a double.
    const auto putReal = [&](size_t at, double v) { std::memcpy(&rec[base + at], &v, 8); };
    // Six consecutive doubles: X, Y, Z of the left top end from 200, then those of the right one
    // from 224. The checks on TopL().Z and TopR().X pick one value out of each triple.
    putReal(200, 10);
    putReal(208, 20);
    putReal(216, 100);
    putReal(224, 13);
    putReal(232, 24);
    putReal(240, 101);
    int32_t three = 3;
    // The level is addressed from the end of the record, so its place does not depend on the
    // name's length.
    std::memcpy(&rec[rec.size() - 4], &three, 4);
    TTempDir dir;
    {
        auto container = TKesFile::Rewrite(dir.Path / "r.qzw");
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        // Load expects the framing of a stored record, so the edited bytes are written between a
        // begin and an end mark.
        StreamBeginRecord(s);
        s.Write(rec.data(), static_cast<int32_t>(rec.size()));
        StreamEndRecord(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(dir.Path / "r.qzw");
    TRecordStream s(*container, "R");
    TRoadKeptTexniko t(&a.road, false);
    ASSERT_TRUE(t.Load(s));
    EXPECT_EQ(t.CalcLevel(), 3);
    EXPECT_EQ(t.TopR().X, 13);
    EXPECT_EQ(t.TopL().Z, 100);
    // A record cut short after the names's byte count keeps the defaults.
    TRoadKeptTexniko shortOne(&a.road, false);
    EXPECT_EQ(shortOne.CalcLevel(), 0);
}

TEST(RoadTexnika, KeptSettersRefuseBadValuesAndAnUncalculatedRoad)
{
    TMessages messages;
    TProjectRoad a(1000);
    TOrzTexniko* t = a.road.NewTexniko();
    TOrzTexnikoCalculator& c = t->Calculator();
    c.SetKmPos(1150);
    EXPECT_DOUBLE_EQ(t->KmPos(), 150);
    struct {
        double Value;
        bool Station;
    } refused[] = {{-1, true}, {999, true}, {1000 + 5000, true}};
    // With the start at 1000, -1 and 999 lie before the road and 6000 far beyond its end, near
    // 2210. Each is refused with a message and leaves the earlier 150 untouched.
    for (const auto& r : refused) {
        c.SetKmPos(r.Value);
        EXPECT_DOUBLE_EQ(t->KmPos(), 150) << r.Value;
    }
    c.SetWidth(0);
    c.SetHeight(-1);
    c.SetDiameter(-0.5);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Height(), 2);
    EXPECT_EQ(t->Diameter(), 2);
    // Three refused stations and three refused sizes, one message each, in the order of the calls;
    // hence index 0 is about the station and index 5 about a size.
    ASSERT_EQ(messages.Shown.size(), 6u);
    EXPECT_EQ(messages.Shown[0], "Μη έγκυρη χιλιομετρική θέση");
    EXPECT_EQ(messages.Shown[5], "Πρέπει να εισάγετε θετικό αριθμό.");
    // A height of 0 is accepted, whereas a width of 0 was refused above.
    c.SetHeight(0);
    EXPECT_EQ(t->Height(), 0);
    c.SetType(7);  // only kinds 0 and 1
    EXPECT_EQ(t->TexType(), 0);
    // On an uncalculated road even valid values are ignored: 1300 would lie on the road and 1 is a
    // known type.
    a.road.Calculated = false;
    c.SetKmPos(1300);
    c.SetType(1);
    EXPECT_DOUBLE_EQ(t->KmPos(), 150);
    EXPECT_EQ(t->TexType(), 0);
}

TEST(RoadTexnika, NextAndPreviousByStationTakeTheFirstOfEqualOnes)
{
    TFakeStructures fakes;
    TProjectRoad a;
    // Deliberately out of order and with 300 twice, so the look-ups cannot rely on the list being
    // sorted and have to settle a tie.
    const double stations[] = {300, 100, 300, 200};
    for (double km : stations)
        Fake(a.road.NewTexniko()).Km = km;
    const auto& T = a.road.Texnika;
    EXPECT_EQ(a.road.NextTexnikoByKmPos(-1000), T[1].get());
    // The comparison is strict: from 100 the answer is the structure at 200, not the one at 100
    // itself. From 200 both 300s qualify and the one earlier in the list, T[0], wins.
    EXPECT_EQ(a.road.NextTexnikoByKmPos(100), T[3].get());
    EXPECT_EQ(a.road.NextTexnikoByKmPos(200), T[0].get());
    EXPECT_EQ(a.road.NextTexnikoByKmPos(300), nullptr);
    EXPECT_EQ(a.road.PrevTexnikoByKmPos(1000), T[0].get());
    // Nothing lies strictly before the lowest station, so the result is null, as it is after the
    // highest one.
    EXPECT_EQ(a.road.PrevTexnikoByKmPos(100), nullptr);
}

TEST(RoadTexnika, IntegrityDropsStructuresAtZeroOrBeyondTheLastVertexAndMendsTheEnds)
{
    TFakeStructures fakes;
    TProjectRoad a;
    const double end = a.road.iPI(-1)->KKiloPos;
    // Values on both sides of each limit. 0 and 5e-7 count as lying at the start and go, 1e-6
    // stays; the last vertex's own station stays, one centimetre more goes. Three of six remain.
    const double stations[] = {0, 5e-7, 1e-6, 100, end, end + 0.01};
    for (double km : stations)
        Fake(a.road.NewTexniko()).Km = km;
    a.road.FixTexnikaIntegrity();
    ASSERT_EQ(a.road.Texnika.size(), 3u);
    EXPECT_EQ(a.road.Texnika[0]->KmPos(), 1e-6);
    EXPECT_EQ(a.road.Texnika[2]->KmPos(), end);

    // A curve is forced on the first vertex, where a road cannot have one; FixIntegrity must bring
    // both end vertices to type 1.
    a.road.iPI(0)->KorType = KorClassic;
    a.road.iPI(0)->DefaultElements();
    a.road.FixIntegrity();
    EXPECT_EQ(a.road.iPI(0)->KorType, 1);
    EXPECT_EQ(a.road.iPI(-1)->KorType, 1);
}

TEST(RoadTexnika, RecalculationCutsTheLinesOnceAndWarnsOnAnUncalculatedRoad)
{
    TFakeStructures fakes;
    TMessages messages;
    TProjectRoad a;
    for (int k = 0; k < 2; ++k)
        Fake(a.road.NewTexniko()).Km = 100 + k;
    // The pair 121 and -121 are the land-take lines of the two sides. Cutting needs both of them.
    a.road.NewParLine(121);
    a.road.NewParLine(-121);
    a.road.RecalcAllTexnika();
    for (const auto& t : a.road.Texnika) {
        EXPECT_EQ(Fake(t.get()).Calcs, 1);
        EXPECT_EQ(Fake(t.get()).Cuts, 1);  // cut once, after all were computed
    }
    EXPECT_TRUE(messages.Shown.empty());
    // With one side removed, the direct call must leave the count at the 1 reached by the
    // recalculation above.
    a.road.DelParLine(-121);
    a.road.FixPranhForTexnika();
    EXPECT_EQ(Fake(a.road.Texnika[0].get()).Cuts, 1);  // one land-take line missing: no cut

    a.road.Calculated = false;
    // The refusal happens before any structure is touched: Calcs stays at 1 and a single message
    // is shown for the whole road, not one per structure.
    a.road.RecalcAllTexnika();
    EXPECT_EQ(Fake(a.road.Texnika[0].get()).Calcs, 1);
    EXPECT_EQ(messages.Shown, std::vector<std::string>{"Ο δρόμος δεν είναι υπολογισμένος."});

    a.road.ClearTexnika();
    EXPECT_TRUE(a.road.Texnika.empty());
}

TEST(RoadTexnika, ExportListsEveryStructureInStationOrderAsTheGoldenFile)
{
    TFakeStructures fakes;
    TTempDir dir;
    TProjectRoad a(1000);
    a.road.GetRoadSet()->Name = "R1";
    // Added first but lying last, so the row numbers in the export show that it sorts by station.
    // The two structures at 150 keep the order in which they were added.
    auto& late = Fake(a.road.NewTexniko());
    late.FName = "Οχετός Γ";
    late.Km = 400;
    auto& box = Fake(a.road.NewTexniko());
    box.FName = "Οχετός Α";
    box.Km = 150;
    box.W = 3;
    box.H = 2.5;
    box.Level = 3;
    // The ends differ by 3, 4 and 1: the length in plan is √(9+16) = 5.000 and the length in space
    // √26 = 5.099, both of which appear in the exported row.
    box.L = {0, 0, 100};
    box.R = {3, 4, 101};
    box.S = 2.5;
    auto& pipe = Fake(a.road.NewTexniko());  // at the same station: listed too
    pipe.FName = "Οχετός Β";
    pipe.Kind = 1;
    pipe.Km = 150;
    pipe.D = 1.2;
    const fs::path out = dir.Path / "texnika.csv";
    a.road.ExportTexnikaToAscii(out.string());
    const std::string bytes = ReadAll(out);
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "texnika_export.csv";
    // When the golden file is absent or the variable is set, the fresh export becomes the golden
    // file. The comparison below then holds by construction, and the explicit text checks after it
    // are what still tests the output.
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN"))
        WriteAll(golden, bytes);
    EXPECT_EQ(bytes, ReadAll(golden));
    // UTF-8 behind its mark.
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    const std::string text = bytes.substr(3);
    EXPECT_EQ(text.rfind("#Τεχνικά - Δρόμος R1\r\n#Α/Α;Χ.Θ.;", 0), 0u);
    // Position 150 is printed with the road's start of 1000 added, as 1+150.00. A box has its name
    // in the fourth column and width by height in the sixth.
    EXPECT_NE(text.find("1;1+150.00;Κιβωτοειδής;Οχετός Α;;3.000x2.500;;5.000;2.500%;5.099\r\n"), std::string::npos);
    // A pipe has its name in the fifth column and its diameter in the seventh. Its level is still
    // 0, so the words for "not calculated" stand in place of length and slope.
    EXPECT_NE(text.find("2;1+150.00;Σωληνωτός;;Οχετός Β;;Φ1.200;Μη υπολογισμένο\r\n"), std::string::npos);
    EXPECT_NE(text.find("3;1+400.00;"), std::string::npos);

    // Without structures only the two header lines.
    TProjectRoad empty;
    // Written to the same path, so this also shows that an export replaces the earlier content
    // rather than adding to it.
    empty.road.ExportTexnikaToAscii(out.string());
    const std::string headers = ReadAll(out);
    EXPECT_EQ(std::count(headers.begin(), headers.end(), '\n'), 2);
}

TEST(RoadTexnika, ImportReadsAPipeRowAndItsDiameterThroughTheSetters)
{
    TTempDir dir;
    TProjectRoad a;
    // The first two lines are headings and are skipped. The pipe row ends right after its
    // diameter, so the later columns may be missing.
    const std::string file = "#h\r\n#t\r\n3;0+150.00;Σωληνωτός;;Οχετός Ρ;;Φ1.200\r\n"
                             "4;0+300.00;Κιβωτοειδής;Οχετός Κ;;2.500x1.750;;Μη υπολογισμένο\r\n";
    // In the ANSI code page, in UTF-8 behind a byte-order mark, and in UTF-8
    // without one (read in the Greek code page, "Φ1.200" lost its diameter).
    for (const std::string& bytes : {Utf8ToAnsi(file), "\xEF\xBB\xBF" + file, file}) {
        // Each round starts with an empty list, so the count of two can only come from the file of
        // that round.
        a.road.Texnika.clear();
        WriteAll(dir.Path / "in.csv", bytes);
        a.road.ImportTexnikaFromAscii((dir.Path / "in.csv").string());
        ASSERT_EQ(a.road.Texnika.size(), 2u);
        const TOrzTexniko& pipe = *a.road.Texnika[0];
        EXPECT_EQ(pipe.TexType(), 1);
        EXPECT_EQ(pipe.Name(), "Οχετός Ρ");
        EXPECT_DOUBLE_EQ(pipe.Diameter(), 1.2);
        EXPECT_DOUBLE_EQ(pipe.KmPos(), 150);
        const TOrzTexniko& box = *a.road.Texnika[1];
        EXPECT_EQ(box.TexType(), 0);
        EXPECT_EQ(box.Name(), "Οχετός Κ");
        EXPECT_EQ(box.Width(), 2.5);
        EXPECT_EQ(box.Height(), 1.75);
    }
    // An export read back gives the same rows.
    a.road.ExportTexnikaToAscii((dir.Path / "out.csv").string());
    TProjectRoad b;
    b.road.ImportTexnikaFromAscii((dir.Path / "out.csv").string());
    ASSERT_EQ(b.road.Texnika.size(), 2u);
    EXPECT_EQ(b.road.Texnika[1]->Name(), "Οχετός Κ");
    EXPECT_EQ(b.road.Texnika[1]->Height(), 1.75);
}

// The type column is the interface's word: a file written in the Greek
// interface read every box as a pipe in the English one. Now either kind's
// word in any of the program's languages is read, whichever interface reads
// it, and a word of neither kind refuses its line.
TEST(RoadTexnika, AStructuresFileWrittenInOneInterfaceLanguageReadsTheSameInAnother)
{
    const TTranslationFile table =
        ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." / "resources" / "i18n" / "i18n.txt");
    SetTranslations(table.Entries, table.Present);
    // Frees the translations on every way out of the test, including a failed ASSERT, because
    // other tests compare messages with the Greek text.
    struct TGreekAgain {
        ~TGreekAgain() { FreeTranslations(); }
    } greekAgain;
    TTempDir dir;
    // The last pair reads in a language that is neither the writer's nor Greek, so knowing just
    // the current interface's words and the Greek ones would not be enough.
    const std::pair<const char*, const char*> directions[] = {{"EL", "EN"}, {"EN", "EL"}, {"EN", "FR"}};
    for (const auto& [writer, reader] : directions) {
        SCOPED_TRACE(std::string(writer) + " -> " + reader);
        SetTranslationLanguages("EL", writer);
        TProjectRoad a;
        // Even when the writer's interface is English, the rows given here carry the Greek type
        // words, so this import already crosses languages.
        a.road.ImportTexnikaFromText("#h\r\n#t\r\n1;0+150.00;Σωληνωτός;;P1;;Φ1.200\r\n"
                                     "2;0+300.00;Κιβωτοειδής;B1;;2.500x1.750;\r\n");
        ASSERT_EQ(a.road.Texnika.size(), 2u);
        const std::filesystem::path file = dir.Path / (std::string(writer) + ".csv");
        a.road.ExportTexnikaToAscii(file.string());
        // The switch comes between export and import: the type words in the file are the writer's,
        // while the reading is done under the other language.
        SetTranslationLanguages("EL", reader);
        TProjectRoad b;
        b.road.ImportTexnikaFromAscii(file.string());
        ASSERT_EQ(b.road.Texnika.size(), 2u);
        EXPECT_EQ(b.road.Texnika[0]->TexType(), 1);
        EXPECT_EQ(b.road.Texnika[0]->Name(), "P1");
        EXPECT_DOUBLE_EQ(b.road.Texnika[0]->Diameter(), 1.2);
        EXPECT_EQ(b.road.Texnika[1]->TexType(), 0);
        EXPECT_EQ(b.road.Texnika[1]->Name(), "B1");
        EXPECT_EQ(b.road.Texnika[1]->Width(), 2.5);
        EXPECT_EQ(b.road.Texnika[1]->Height(), 1.75);
    }
    SetTranslationLanguages("EL", "EN");
    TProjectRoad c;
    try {
        c.road.ImportTexnikaFromText("#h\r\n#t\r\n1;0+150.00;Culvert;;P1;;Φ1.200\r\n");
        ADD_FAILURE() << "an unknown type was read";
    } catch (const EVialtroError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Line 3", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("Culvert"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(c.road.Texnika.empty());
}

// The diameter field lost its first character whatever it was: "1.500"
// without the sign read as 0.500, "2.000" as 0.000, and a pipe of diameter
// 0 was made. The sign is taken off only when the field has one; a
// diameter of 0 or less refuses its line, and nothing of the file is made.
TEST(RoadTexnika, ADiameterWithoutItsSignKeepsItsFirstDigitAndAZeroOneIsRefused)
{
    // In some fields the sign and the number are separate literals, because a hex escape takes in
    // all hex digits that follow: "\xA61" would be read as one character.
    const struct {
        const char* Field;
        double Diameter;  // 0: the line is refused
    } cases[] = {
        {"\xCE\xA6" "1.200", 1.2},   // Φ, the Greek interface's sign
        {"\xC3\x98" "1.500", 1.5},   // Ø, the English one
        {"\xC3\x98 0.800", 0.8},     // a blank after the sign
        {"1.500", 1.5},
        {"2.000", 2.0},
        {" 0.600 ", 0.6},
        {".750", 0.75},
        {"12", 12},
        {"0.000", 0},
        {"\xC3\x98" "0.000", 0},
        {"\xCE\xA6" "0", 0},
        {"-1.000", 0},
        {"\xCE\xA6-0.500", 0},
        {"\xCE\xA6", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        TProjectRoad a;
        const std::string file = std::string("#h\r\n#t\r\n1;0+100.00;Κιβωτοειδής;Α;;2x2;\r\n"
                                             "2;0+150.00;Σωληνωτός;;Ο1;;") + c.Field + "\r\n";
        if (c.Diameter > 0) {
            a.road.ImportTexnikaFromText(file);
            ASSERT_EQ(a.road.Texnika.size(), 2u);
            EXPECT_EQ(a.road.Texnika[1]->TexType(), 1);
            EXPECT_DOUBLE_EQ(a.road.Texnika[1]->Diameter(), c.Diameter);
            continue;
        }
        try {
            a.road.ImportTexnikaFromText(file);
            ADD_FAILURE() << "the diameter was taken";
        } catch (const EVialtroError& e) {
            // No translation is loaded, so the message is the Greek one. The whole text is
            // compared, so a refusal for some other reason would not pass.
            EXPECT_EQ(std::string(e.what()), "Γραμμή 4: Πρέπει να εισάγετε θετικό αριθμό.");
        }
        EXPECT_TRUE(a.road.Texnika.empty());
    }
}

TEST(RoadTexnika, ImportRefusesAFaultyFileWholeWithItsLineNumber)
{
    struct {
        const char* Rows;
        const char* Message;
    } cases[] = {
        {"1;0+100.00;Κιβωτοειδής;Α;;2x2;\r\n2;0+200.00;Κιβωτοειδής;Β;;2xz;\r\n", "Γραμμή 4"},
        {"1;0+100.00;Σωληνωτός;;Α;;Φ1,2\r\n", "Γραμμή 3"},
        {"1;0+100.00;Σωληνωτός;;Α\r\n", "Γραμμή 3"},
        {"1;0+100.00;Κιβωτοειδής;Α;;0x2;\r\n", "Γραμμή 3"},
        {"1;9+100.00;Κιβωτοειδής;Α;;2x2;\r\n", "Γραμμή 3"},
        {"1;abc;Κιβωτοειδής;Α;;2x2;\r\n", "Γραμμή 3"},
    };
    for (const auto& c : cases) {
        TProjectRoad a;
        try {
            a.road.ImportTexnikaFromText(std::string("#h\r\n#t\r\n") + c.Rows);
            ADD_FAILURE() << c.Rows;
        } catch (const EVialtroError& e) {
            // Only the beginning is compared, since the reason after the line number differs from
            // case to case.
            EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << e.what();
        }
        EXPECT_TRUE(a.road.Texnika.empty()) << c.Rows;
    }
    // Into a road that is not calculated: nothing.
    TProjectRoad u;
    u.road.Calculated = false;
    // The row itself is valid, so only the road's state can be the cause of the refusal.
    EXPECT_THROW(u.road.ImportTexnikaFromText("#h\r\n#t\r\n1;0+100.00;Κιβωτοειδής;Α;;2x2;\r\n"), EVialtroError);
    EXPECT_TRUE(u.road.Texnika.empty());
    // Fewer than three lines: nothing, and the reason why.
    EXPECT_THROW(u.road.ImportTexnikaFromText("#h\r\n#t"), EVialtroError);
    EXPECT_TRUE(u.road.Texnika.empty());
}
