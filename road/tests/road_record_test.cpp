// The road's record in the project file: the round trip, the layout of its
// fields, the older layouts, the options and print options records, the
// records kept for classes that are not there yet, and damaged input.
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_record.h"
#include "road/road_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// A fresh directory for one test, removed with its contents at the end. The file in it does not
// exist until a helper writes it, and each helper that writes starts it anew.
struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-road-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own writable
        // buffer, and returns the same buffer as the path.
        Path = fs::path(::mkdtemp(pattern.data())) / "road.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// The bytes of block "R" after `write` has filled it, with the block version.
std::string WriteBlock(const fs::path& file, const std::function<void(TRecordStream&)>& write, int version = 1)
{
    {
        // The inner scope ends the writing container before the file is opened again for reading.
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "R");
        write(s);
        // The stream is closed first, so that block "R" is complete when its version is changed
        // and the container is closed.
        s.Close();
        // A new block is expected to carry version 1 already, so the entry is touched for other
        // versions alone.
        if (version != 1)
            container->SetBlockVersions(container->FindEntry("R"), KesFileVersion, version);
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    // Read through the plain block stream, so the bytes come back with the size prefixes of their
    // records still in them.
    TBlockStream b(*container, "R");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Goes round the record layer: the bytes must already hold the size in front of each record. This
// is how the tests store older layouts and damaged data.
void WriteRaw(const fs::path& file, const std::string& bytes, int version = 1)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, "R");
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    if (version != 1)
        container->SetBlockVersions(container->FindEntry("R"), KesFileVersion, version);
    container->Close();
}

// Reads a road from block "R"; whether the container stayed sound.
bool ReadRoad(const fs::path& file, TRoad& road)
{
    // The answer speaks of the container, not of the road's values: a road with an unknown curve
    // type still gives true. Tests that feed in cut data ignore it and look at what was loaded.
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "R");
    road.LoadFromStream(s);
    return !container->Corrupt();
}

// Leaves the road in the file and returns the same block as bytes. A second call replaces the
// first one's file, so a road has to be read before the next save.
std::string SaveRoad(const fs::path& file, const TRoad& road)
{
    return WriteBlock(file, [&](TRecordStream& s) { road.SaveToStream(s); });
}

// Copies the number as it lies in memory, so the expected layout is that of a little-endian
// machine: 2 becomes 02 00 00 00.
void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutDouble(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }
void PutRecord(std::string& s, const std::string& data)
{
    // The size in front counts the data without its own four bytes: 59 bytes of data make a record
    // of 63.
    PutInt(s, static_cast<int32_t>(data.size()));
    s += data;
}
int32_t IntAt(const std::string& s, size_t at)
{
    int32_t v;
    // Copied rather than read through a cast pointer, since fields follow single bytes and texts
    // and so often start at unaligned offsets.
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
double DoubleAt(const std::string& s, size_t at)
{
    double v;
    std::memcpy(&v, s.data() + at, 8);
    return v;
}

// A calculated road of five vertices with clothoid groups.
void BuildRoad(TRoad& road)
{
    const double pts[][2] = {{0, 0}, {300, 40}, {600, -20}, {900, 60}, {1200, 0}};
    for (const auto& p : pts) {
        TRoadPI* pi = road.NewPI();
        pi->X = p[0];
        pi->Y = p[1];
    }
    // The end vertices stay plain; vertices 1 to 3 get a clothoid, an arc and a clothoid.
    for (int i = 1; i <= 3; ++i) {
        TRoadPI* pi = road.iPI(i);
        pi->KorType = KorClassic;
        // DefaultElements has to follow KorType, because it builds the three elements that the
        // unchecked casts below count on.
        pi->DefaultElements();
        auto* in = static_cast<TKlothElement*>(pi->Element(0));
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        auto* out = static_cast<TKlothElement*>(pi->Element(2));
        arc->R = 400;
        for (TKlothElement* t : {in, out}) {
            t->R = 400;
            t->A = 150;
            // Fills L and e from R and A. For a clothoid L = A² / R, here 22500 / 400 = 56.25.
            KlothParams(400, t->A, t->L, t->e, 0);
        }
        // The arc repeats the e of its two neighbours, so this waits until KlothParams has run for
        // both.
        arc->e1 = in->e;
        arc->e2 = out->e;
    }
    road.Calculate();
}

// The road keeps a pointer to the project, so the project is declared first and destroyed last.
struct TProjectRoad {
    TProject project;
    TRoad road{&project};
    TProjectRoad()
    {
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        // The start kilometre sits in the road set, but the road's record stores it too; the
        // layout and round trip tests look for this 1250.5.
        set->Options.StartKilometer = 1250.5;
        road.RoadSetID = set->Id;
    }
};

TEST(RoadRecord, RoundTripKeepsEveryStoredField)
{
    TTempFile file;
    TProjectRoad a;
    BuildRoad(a.road);
    ASSERT_TRUE(a.road.Calculated);
    // Greek text puts the text conversion to the test in both directions.
    a.road.Options.RoadDescription = "Οδός Α";
    a.road.Options.DesignSpeed = 85;
    a.road.Options.UniDirectional = true;
    a.road.Options.AASHTOHalfKlisi = true;
    a.road.Options.DiaStartDiaNo = 7;
    a.road.Options.DiaSymmPiknOnLine = true;
    a.road.Options.NeededVisLengthMul = 1.25;
    a.road.Options.SlopeMaxSamplingStep = 12.5;
    a.road.Options.SlopeColorScaleIndex = 3;
    a.road.PrintOptions.MaxRadLength = 33;
    a.road.PrintOptions.LineOptions[4].Layer = "ΑΞΟΝΑΣ";
    a.road.PrintOptions.LetterOptions[2].FontStyle = PrintFontItalics;
    a.road.GradeOptions.RoundAbout = true;
    a.road.GradeOptions.Center = {10, 20};
    a.road.GradeOptions.SlopeCount = 2;
    a.road.AutoCalcEpikl = false;
    a.road.zIndex = 4;
    a.road.BuildInfo.LseBuildNo = 9;
    a.road.BuildInfo.SecBuildDate = 45000.5;
    const std::string bytes = SaveRoad(file.Path, a.road);

    TProject project;
    // Gives the stored road set id a set to find in the new project. Its start kilometre is left
    // as created, so the 1250.5 expected below has to come from the record.
    project.Manager->AddRoadSet(-1);
    TRoad b(&project);
    ASSERT_TRUE(ReadRoad(file.Path, b));
    EXPECT_TRUE(b.Calculated);
    // A record in the current form is taken as calculated, and results such as KA are compared
    // without a call to Calculate.
    EXPECT_FALSE(b.NeedRecalc);
    EXPECT_EQ(b.RoadSetID, a.road.RoadSetID);
    EXPECT_EQ(b.GetRoadSet()->Options.StartKilometer, 1250.5);
    EXPECT_EQ(b.PICount(), 5);
    EXPECT_EQ(b.iPI(2)->KA, a.road.iPI(2)->KA);
    EXPECT_EQ(b.iPI(2)->ElementCount(), 3);
    EXPECT_EQ(b.Options.RoadDescription, "Οδός Α");
    EXPECT_EQ(b.Options.DesignSpeed, 85);
    EXPECT_TRUE(b.Options.UniDirectional);
    EXPECT_TRUE(b.Options.AASHTOHalfKlisi);
    EXPECT_EQ(b.Options.DiaStartDiaNo, 7);
    EXPECT_EQ(b.Options.NeededVisLengthMul, 1.25);
    EXPECT_EQ(b.Options.SlopeMaxSamplingStep, 12.5);
    EXPECT_EQ(b.Options.SlopeColorScaleIndex, 3);
    EXPECT_EQ(b.PrintOptions.MaxRadLength, 33);
    EXPECT_EQ(b.PrintOptions.LineOptions[4].Layer, "ΑΞΟΝΑΣ");
    EXPECT_EQ(b.PrintOptions.LetterOptions[2].FontStyle, PrintFontItalics);
    EXPECT_TRUE(b.GradeOptions.RoundAbout);
    EXPECT_EQ(b.GradeOptions.Center.yi, 20);
    EXPECT_EQ(b.GradeOptions.SlopeCount, 2);
    EXPECT_FALSE(b.AutoCalcEpikl);
    EXPECT_EQ(b.zIndex, 4);
    EXPECT_EQ(b.BuildInfo.LseBuildNo, 9);
    EXPECT_EQ(b.BuildInfo.SecBuildDate, 45000.5);
    // Saving the loaded road again catches fields that the list above leaves out, such as
    // DiaSymmPiknOnLine. A plain comparison in EXPECT_TRUE keeps the binary block out of the
    // failure message.
    EXPECT_TRUE(SaveRoad(file.Path, b) == bytes);
}

TEST(RoadRecord, FieldsLieWhereTheLayoutPutsThem)
{
    TTempFile file;
    TProjectRoad a;
    BuildRoad(a.road);
    // The description is the one field of variable length in the part checked from the front. Two
    // letters fix its size, and with it the offsets that follow.
    a.road.Options.RoadDescription = "AB";
    // Values that differ from one another, so that swapped fields would show.
    a.road.BuildInfo = {11, 12, 13, 1.5, 2.5, 3.5};
    const std::string bytes = SaveRoad(file.Path, a.road);
    // The road record's data starts after its packed size.
    size_t at = 4;
    EXPECT_EQ(IntAt(bytes, at), 0);
    EXPECT_EQ(IntAt(bytes, at + 4), 0);
    EXPECT_EQ(bytes[at + 8], 1);  // calculated
    EXPECT_EQ(bytes[at + 9], 0);
    EXPECT_EQ(IntAt(bytes, at + 10), 2);
    EXPECT_EQ(bytes.substr(at + 14, 2), "AB");
    // 4 + 4 + 1 + 1 + 4 for the fixed fields and 2 for the text make 16.
    at += 16;
    EXPECT_EQ(bytes[at], 0);
    EXPECT_EQ(DoubleAt(bytes, at + 1), 1250.5);
    EXPECT_EQ(IntAt(bytes, at + 9), 5);   // vertices
    EXPECT_EQ(IntAt(bytes, at + 13), static_cast<int32_t>(a.road.ParLinesList.size()));
    EXPECT_EQ(bytes.substr(at + 17, 28), std::string(28, '\0'));
    // One byte, the start kilometre in 8, two counts of 4 and 28 reserved bytes make 45.
    at += 45;
    EXPECT_EQ(bytes[at], 1);  // the current vertex form
    EXPECT_EQ(IntAt(bytes, at + 1), a.road.RoadSetID);
    at += 5;
    // BuildInfo: three integers, four bytes of padding, three reals.
    EXPECT_EQ(IntAt(bytes, at), 11);
    EXPECT_EQ(IntAt(bytes, at + 8), 13);
    // The reals start at offset 16 because the three integers end at 12 and a double is aligned to
    // 8. The gap is stored as well and has to be zero, or equal roads could save to different
    // bytes.
    EXPECT_EQ(IntAt(bytes, at + 12), 0);
    EXPECT_EQ(DoubleAt(bytes, at + 16), 1.5);
    EXPECT_EQ(DoubleAt(bytes, at + 32), 3.5);
    // The slope record closes the block.
    const size_t slope = bytes.size() - (4 + 8 + 8 + 4);
    // Found from the end, since the vertices and lines in between vary in length. The size of 20
    // is two reals of 8 and an integer of 4.
    EXPECT_EQ(IntAt(bytes, slope), 20);
    EXPECT_EQ(DoubleAt(bytes, slope + 4), a.road.Options.SlopeMaxSamplingStep);
    EXPECT_EQ(IntAt(bytes, slope + 20), a.road.Options.SlopeColorScaleIndex);
    // The roundabout's section values are not stored.
    a.road.GradeOptions.ICD = 40;
    a.road.GradeOptions.Apron = 2;
    a.road.GradeOptions.InnMargin = 1;
    a.road.GradeOptions.RingWidth = 7;
    a.road.GradeOptions.Margin = 3;
    a.road.GradeOptions.Shoulder = 1.5;
    a.road.GradeOptions.StationStep = 10;
    // Seven fields were changed after the first save, and the block must come out the same to the
    // byte.
    EXPECT_TRUE(SaveRoad(file.Path, a.road) == bytes);
}

TEST(RoadRecord, OlderBlockWithoutFormByteReadsOldVerticesAndAsksForRecalculation)
{
    TTempFile file;
    // Block version 0: the road record ends after the reserved fields; the
    // vertices follow it in their old form.
    std::string data;
    // Built by hand because the program writes the newer form. The fields add up to 59 bytes and
    // stop where the newer record goes on with its form byte and road set id.
    PutInt(data, 0);
    PutInt(data, 0);
    data += '\x01';  // calculated
    data += '\0';
    PutInt(data, 0);  // no description
    data += '\0';
    PutDouble(data, 3400);  // the start kilometre
    PutInt(data, 2);        // vertices
    PutInt(data, 0);        // lines
    data += std::string(28, '\0');
    std::string block;
    PutRecord(block, data);
    for (int v = 0; v < 2; ++v) {
        std::string pi;
        // The length 5 is given because the literal holds zero bytes that would otherwise end it.
        // It is the label's size, 2, and the letter K; the digit then makes K1 and K2.
        pi += std::string("\x02\0\0\0K", 5) + char('1' + v);
        // The first real is X, 0 and then 100, and the second is 5. The rest can stay zero, as the
        // test looks only at X and the label.
        for (int n = 1; n <= 46; ++n)
            PutDouble(pi, n == 1 ? 100.0 * v : n == 2 ? 5.0 : 0.0);
        PutInt(pi, 0);
        for (int n = 1; n <= 19; ++n)
            PutDouble(pi, 0);
        pi += std::string(9, '\0');
        for (int n = 1; n <= 3; ++n)
            PutDouble(pi, 0);
        // Each vertex is a record of its own behind the road's record: 6 bytes of label, 68 reals,
        // one integer and 9 single bytes, 563 in all.
        PutRecord(block, pi);
    }
    // Version 0 is what tells the loader that no form byte follows the reserved fields.
    WriteRaw(file.Path, block, 0);
    TProject project;
    TRoad road(&project);
    EXPECT_TRUE(ReadRoad(file.Path, road));
    EXPECT_EQ(road.PICount(), 2);
    EXPECT_EQ(road.iPI(1)->X, 100);
    EXPECT_EQ(road.iPI(1)->TopLabel, "K2");
    EXPECT_TRUE(road.Calculated);
    // The stored flag is kept, but the old vertices lack what the present form stores, so the road
    // asks to be calculated again.
    EXPECT_TRUE(road.NeedRecalc);
    // No road set was stored: a new one with the stored start kilometre.
    ASSERT_GE(road.RoadSetID, 0);
    ASSERT_NE(road.GetRoadSet(), nullptr);
    EXPECT_EQ(road.GetRoadSet()->Options.StartKilometer, 3400);
}

TEST(RoadRecord, ShortOptionsRecordsLoadTheLaterSwitchesAsTheyWereBefore)
{
    TTempFile file;
    WriteBlock(file.Path, [](TRecordStream& s) {
        TFieldWriter w(s);
        // Four records are written in the order in which the loader takes them. Two break off
        // early and two are empty; an empty one still needs its place, or the next would be read
        // as the wrong record.
        s.BeginRecord();
        w.AnsiText("");
        for (int k = 0; k < 5; ++k)
            w.Double(k);
        w.Int32(1);
        for (int k = 0; k < 4; ++k)
            w.Double(0);
        for (int k = 0; k < 4; ++k)
            w.Int32(0);
        w.AnsiText("");
        w.AnsiText("");
        w.Double(0);
        w.Byte(0);  // LseForRail, and nothing after it
        s.EndRecord();
        s.BeginRecord();
        s.EndRecord();
        s.BeginRecord();  // superelevation up to the reserved bytes
        for (int k = 0; k < 10; ++k)
            w.Double(0);
        // Comes back as EpCalcType, which shows that fields ahead of the break are still read.
        w.Int32(2);
        w.Int32(0);
        for (int k = 0; k < 4; ++k)
            w.Double(0);
        w.Int32(0);
        w.Int32(0);
        s.EndRecord();
        s.BeginRecord();
        s.EndRecord();
    });
    TRoadOptions o;
    // These four start as the opposite of what is expected, so a loader that left missing fields
    // untouched would fail.
    o.UniDirectional = true;
    o.SameDirection = false;
    o.RightTrafficDirection = false;
    o.AASHTOHalfKlisi = true;
    double km = 0;
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "R");
    LoadRoadOptionsFromStream(o, km, s);
    EXPECT_FALSE(o.UniDirectional);
    EXPECT_TRUE(o.SameDirection);
    EXPECT_TRUE(o.RightTrafficDirection);
    EXPECT_FALSE(o.AASHTOHalfKlisi);
    EXPECT_EQ(km, 0);
    EXPECT_EQ(o.EpCalcType, 2);
}

TEST(RoadRecord, StationRecordHoldsTheSixByteBlockAndTheRepeatedFlag)
{
    TTempFile file;
    TRoadOptions o;
    // Four different bytes, so that a shifted or reversed number would show.
    o.DiaStartDiaNo = 0x01020304;
    o.DiaSymmPiknOnLine = true;
    o.DiaSymmPiknOnLineNo = 5;
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { SaveRoadOptionsToStream(o, 0, s); });
    // Skip the first three records.
    size_t at = 0;
    // Steps over a record by its size and the 4 bytes holding it: a record of 20 moves the offset
    // by 24.
    for (int k = 0; k < 3; ++k)
        at += 4 + static_cast<size_t>(IntAt(bytes, at));
    const size_t rec4 = at + 4;
    // Offsets 34 to 39 are the six-byte block: the number in four bytes, the flag at 38 and a zero
    // at 39. The flag's second copy follows at 40 and the line number at 41.
    EXPECT_EQ(IntAt(bytes, rec4 + 34), 0x01020304);
    EXPECT_EQ(bytes[rec4 + 38], 1);
    EXPECT_EQ(bytes[rec4 + 39], 0);
    EXPECT_EQ(bytes[rec4 + 40], 1);
    EXPECT_EQ(IntAt(bytes, rec4 + 41), 5);
    // The flag read is the second copy.
    std::string changed = bytes;
    // Now the copies disagree, 0 at 38 and 1 at 40. The flag still loads as true, so the value
    // comes from offset 40.
    changed[rec4 + 38] = 0;
    WriteRaw(file.Path, changed);
    TRoadOptions back;
    double km = 0;
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "R");
    LoadRoadOptionsFromStream(back, km, s);
    EXPECT_TRUE(back.DiaSymmPiknOnLine);
    EXPECT_EQ(back.DiaSymmPiknOnLineNo, 5);
}

TEST(RoadRecord, PrintOptionsLabelListsAreTakenOnlyAtTheirLength)
{
    TTempFile file;
    TRoadPrintOptions p;
    p.Symbols[0].lblSymm = {"a", "b"};
    p.Symbols[1].lblIn = {"c"};
    WriteBlock(file.Path, [&](TRecordStream& s) { SaveRoadPrintOptions(p, s); });
    TRoadPrintOptions q;
    // The lengths in the receiving options decide. Two labels meet two and are replaced by a and
    // b; the single c meets a list of two, which keeps u and v.
    q.Symbols[0].lblSymm = {"x", "y"};
    q.Symbols[1].lblIn = {"u", "v"};
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "R");
    LoadRoadPrintOptions(q, s);
    EXPECT_EQ(q.Symbols[0].lblSymm, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(q.Symbols[1].lblIn, (std::vector<std::string>{"u", "v"}));
}

TEST(RoadRecord, StructuresAndSightCurvesAreKeptAsStored)
{
    TTempFile file;
    TProjectRoad a;
    BuildRoad(a.road);
    a.road.NewTexniko()->Calculator().SetName("culvert");
    // Two of the four sight curves are filled and the right-hand ones stay null, so presence has
    // to be stored for each.
    for (auto* c : {&a.road.NeededFreeSpaceL, &a.road.OrzAvailableVisLengthL}) {
        auto curve = std::make_unique<TRoadKeptSightCurve>();
        // An integer 1 followed by 26 equal bytes; the content has no meaning here and just has to
        // come back unchanged.
        curve->Bytes = std::string("\x01\0\0\0", 4) + std::string(26, '\x07');
        *c = std::move(curve);
    }
    auto job = std::make_unique<TRoadKeptRecord>(&a.road);
    job->Bytes = "print job";
    a.road.VisibilityPrint = std::move(job);
    const std::string bytes = SaveRoad(file.Path, a.road);
    EXPECT_NE(bytes.find("culvert"), std::string::npos);

    TProject project;
    project.Manager->AddRoadSet(-1);
    TRoad b(&project);
    ASSERT_TRUE(ReadRoad(file.Path, b));
    ASSERT_EQ(b.Texnika.size(), 1u);
    EXPECT_EQ(b.Texnika[0]->Name(), "culvert");
    // The casts are unchecked and count on the loader making the same keeping classes that the
    // first road holds.
    EXPECT_EQ(static_cast<TRoadKeptTexniko*>(b.Texnika[0].get())->Bytes(),
              static_cast<TRoadKeptTexniko*>(a.road.Texnika[0].get())->Bytes());
    EXPECT_NE(b.NeededFreeSpaceL, nullptr);
    EXPECT_NE(b.OrzAvailableVisLengthL, nullptr);
    EXPECT_EQ(b.NeededFreeSpaceR, nullptr);
    EXPECT_EQ(b.OrzAvailableVisLengthR, nullptr);
    ASSERT_NE(b.VisibilityPrint, nullptr);
    EXPECT_EQ(static_cast<TRoadKeptRecord*>(b.VisibilityPrint.get())->Bytes, "print job");
    // Kept bytes are written back as they were read, so a second save matches the first.
    EXPECT_TRUE(SaveRoad(file.Path, b) == bytes);

    // Without structures: field 29 is 0 and no structures block.
    TProjectRoad c;
    BuildRoad(c.road);
    // Replaces the file of the first half with a road that has neither structures nor a print job;
    // loading it must leave both empty.
    const std::string plain = SaveRoad(file.Path, c.road);
    TProject p2;
    TRoad d(&p2);
    ASSERT_TRUE(ReadRoad(file.Path, d));
    EXPECT_TRUE(d.Texnika.empty());
    EXPECT_EQ(d.VisibilityPrint, nullptr);
}

TEST(RoadRecord, DamagedVerticesLoadUncalculatedAndNameThemselves)
{
    TTempFile file;
    TProjectRoad a;
    BuildRoad(a.road);
    // Changed after the calculation, so the record says calculated while two of its vertices no
    // longer make sense.
    a.road.iPI(2)->KorType = 99;
    a.road.iPI(3)->X = std::nan("");
    SaveRoad(file.Path, a.road);
    TProject project;
    TRoad b(&project);
    // True, because the container itself is intact; the damage lies in the values, and loading
    // answers it by dropping the calculated flag.
    ASSERT_TRUE(ReadRoad(file.Path, b));
    EXPECT_FALSE(b.Calculated);
    // A new calculation cannot mend the vertices. It is run so that the messages naming them are
    // in RoadMsg.
    b.Calculate();
    EXPECT_FALSE(b.Calculated);
    // Looks for a part of a message, so text around the expected words does not matter.
    auto has = [&b](const std::string& text) {
        for (const TRoadMessage& m : b.RoadMsg)
            if (m.Text.find(text) != std::string::npos)
                return true;
        return false;
    };
    // The vertex is named by its label, and the text says that its type of curve is unknown.
    EXPECT_TRUE(has("Κορυφή " + b.iPI(2)->TopLabel + ": Άγνωστος τύπος καμπύλης."));
    EXPECT_TRUE(has("Κορυφή " + b.iPI(3)->TopLabel + ": Οι συντεταγμένες της κορυφής δεν είναι αριθμοί."));
}

TEST(RoadRecord, EveryCutOfTheRecordReadsWithoutRunningOn)
{
    TTempFile file;
    TProjectRoad a;
    BuildRoad(a.road);
    const std::string bytes = SaveRoad(file.Path, a.road);
    // The road record cut at many lengths, its packed size kept true to
    // what remains, and huge counts: the road reads what is there.
    const int32_t size = IntAt(bytes, 0);
    // The step is at least 37 bytes, and for long records a 97th of the size, which keeps the
    // number of cuts below a hundred or so. A size of 970 steps by 37, one of 9700 by 100.
    for (int32_t cut = 0; cut < size; cut += std::max(37, size / 97)) {
        std::string part;
        // The size in front is the cut length, so the record is well formed and merely too short.
        // The records that followed it are gone as well.
        PutRecord(part, bytes.substr(4, static_cast<size_t>(cut)));
        WriteRaw(file.Path, part);
        TProject project;
        TRoad b(&project);
        ReadRoad(file.Path, b);
        EXPECT_LE(b.PICount(), 5) << cut;
        // A road loaded in part must also stand a forced calculation.
        b.Calculate(true);
    }
    std::string huge = bytes;
    const size_t vertexCount = 4 + 16 + 9;
    std::memcpy(huge.data() + vertexCount, "\xff\xff\xff\x7f", 4);
    WriteRaw(file.Path, huge);
    TProject project;
    TRoad b(&project);
    ReadRoad(file.Path, b);
    EXPECT_LE(b.PICount(), 100);
}

std::string ReadAll(const fs::path& p)
{
    // Opened as binary, so the bytes are not translated on the way in.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A small road with its standard lines, stations and three widenings, the
// first chained to the third; its build record fixed.
void BuildGoldenRoad(TProjectRoad& a)
{
    BuildRoad(a.road);
    TDiaplat* w0 = a.road.NewDiaplat(51, 100, 1, 30, 0, 0, 2, nullptr);
    a.road.NewDiaplat(-51, 400, 0.5, 20, 0, 0, 2, nullptr);
    TDiaplat* w2 = a.road.NewDiaplat(51, 700, 1.5, 40, 0, 0, 2, nullptr);
    // The chain skips the middle widening, so the stored index 2 cannot be mistaken for simply the
    // next one.
    w0->Slave = w2;
    a.road.BuildInfo = {3, 2, 1, 46000.25, 46001.5, 46002.75};
    a.road.Options.RoadDescription = "Δοκιμή";
}

TEST(RoadRecord, GoldenBytesOfASmallRoadWithLinesStationsAndWidenings)
{
    TTempFile file;
    TProjectRoad a;
    BuildGoldenRoad(a);
    ASSERT_TRUE(a.road.Calculated);
    // Makes sure that the sample holds lines, stations and widenings, or the golden bytes would
    // not cover them.
    ASSERT_FALSE(a.road.ParLinesList.empty());
    ASSERT_FALSE(a.road.DiaPlaceList.empty());
    ASSERT_EQ(a.road.DiaplatList.size(), 3u);
    const std::string bytes = SaveRoad(file.Path, a.road);
    const auto golden = fs::path(VIALTRO_TEST_DATA) / "road_record.bin";
    // With no golden file, or when the environment variable asks for it, the present bytes become
    // the golden file. The failure is added on purpose, so that a run which wrote its own answer
    // does not pass.
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_TRUE(bytes == ReadAll(golden));

    TProject project;
    project.Manager->AddRoadSet(-1);
    TRoad b(&project);
    ASSERT_TRUE(ReadRoad(file.Path, b));
    EXPECT_EQ(b.ParLinesList.size(), a.road.ParLinesList.size());
    EXPECT_EQ(b.DiaPlaceList.size(), a.road.DiaPlaceList.size());
    ASSERT_EQ(b.DiaplatList.size(), 3u);
    // Slave 2 and master -1: the third widening, and no master.
    EXPECT_EQ(b.iDiaplat(0)->Slave, b.iDiaplat(2));
    EXPECT_EQ(b.iDiaplat(0)->Master, nullptr);
    // On saving, the pointers between widenings turn back into the same indices.
    EXPECT_TRUE(SaveRoad(file.Path, b) == bytes);
}

TEST(RoadRecord, WideningChainIndexOutsideTheListBecomesNil)
{
    TTempFile file;
    TProjectRoad a;
    BuildGoldenRoad(a);
    std::string bytes = SaveRoad(file.Path, a.road);
    // The widening count stands just before the first widening's record:
    // stored 3, made 2, so that the first widening names a third that is
    // not in the list.
    const std::string first = WriteBlock(file.Path, [&](TRecordStream& s) { a.road.iDiaplat(0)->SaveToStream(s); });
    // Finds the first widening by its own bytes, size prefix included. Saving it alone has
    // overwritten the file, but the full block is still held in bytes and is written back below.
    const size_t at = bytes.find(first);
    ASSERT_NE(at, std::string::npos);
    // Confirms that the four bytes in front really are the count before they are changed.
    ASSERT_EQ(IntAt(bytes, at - 4), 3);
    const int32_t two = 2;
    std::memcpy(bytes.data() + at - 4, &two, 4);
    WriteRaw(file.Path, bytes);
    TProject project;
    TRoad b(&project);
    // The result is not checked, since the third widening's record now lies where the loader
    // expects the fields after the list.
    ReadRoad(file.Path, b);
    ASSERT_EQ(b.DiaplatList.size(), 2u);
    // With two widenings the valid indices are 0 and 1, so the stored 2 gives a null pointer
    // instead of a read past the end.
    EXPECT_EQ(b.iDiaplat(0)->Slave, nullptr);
}

}  // namespace
