// The stored forms of a road's parallel lines with their points, of its
// cross-section stations and of its widenings: golden bytes, round trips,
// short and damaged records, and the vertex pairs of two-vertex curves.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// Owns a fresh directory with room for one container file. The destructor removes the whole
// directory, so the file need not exist by then and anything written beside it goes too.
struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-records-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "records.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the given writer on a record stream in block "V" of a new container, then returns the raw
// bytes of that block. Reading them through TBlockStream bypasses the record decoding, so length
// prefixes and headers stay visible to the tests.
std::string WriteBlock(const fs::path& file, const std::function<void(TRecordStream&)>& write)
{
    {
        // The inner scope ends the writing objects before the same file is opened for reading; the
        // stream is closed before its container.
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "V");
        write(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "V");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The counterpart of WriteBlock for handmade input: the bytes go into block "V" without any record
// framing being added, so a test can store cut or patched records and load them with ReadBlock.
void WriteRaw(const fs::path& file, const std::string& bytes)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, "V");
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    container->Close();
}

// The stream lives only for the duration of the callback, which must read the records in the order
// they were written.
void ReadBlock(const fs::path& file, const std::function<void(TRecordStream&)>& read)
{
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "V");
    read(s);
}

// These helpers append values in the host's byte order with no padding between them, so the
// expected bytes are built without the code under test.
void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutDouble(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }
void PutByte(std::string& s, uint8_t v) { s.push_back(static_cast<char>(v)); }
// A single record is its byte count as a 4-byte integer, then the data: six integers give the
// count 24 and 24 bytes.
void PutRecord(std::string& s, const std::string& data)
{
    PutInt(s, static_cast<int32_t>(data.size()));
    s += data;
}

// A missing golden file is created from the current bytes, but the test still fails, so a new file
// cannot pass unnoticed. The next run compares against it.
void CheckGolden(const std::string& bytes, const char* name)
{
    const auto golden = fs::path(VIALTRO_TEST_DATA) / name;
    if (!fs::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, ReadAll(golden));
}

// Fills the stored fields with recognizable values: the doubles run from base + 1 to base + 8, so
// swapped ones show up, and another base keeps a second point distinct. FollowAxis is set against
// its creation value true, so that a field left unread is noticed. The line keeps the point; the
// caller only borrows the pointer.
TParPoint* AddStoredPoint(TParLine& line, double base)
{
    TParPoint* p = line.NewPoint();
    p->_X = base + 1;
    p->_Y = base + 2;
    p->_Xth = base + 3;
    p->_W = base + 4;
    p->_FixNext = true;
    p->_PenUp = 1;
    p->_ID1 = 21;
    p->_ID2 = 22;
    p->_R = base + 5;
    p->_Ld = base + 6;
    p->_StartW = base + 7;
    p->_StopW = base + 8;
    p->Top = 9;
    p->idd1 = 10;
    p->idd2 = 11;
    p->Code = 12;
    p->OldMethod = true;
    p->FollowAxis = false;
    p->Color = 2;
    p->lType = 13;
    return p;
}

// The stored layout of one point, spelled out apart from the saving code: 32 + 4 + 32 + 80 + 4 + 6
// + 3 + 4 = 165 bytes. The tests also use it to compare all stored fields of two points at once.
std::string PointBytes(const TParPoint& p)
{
    std::string s;
    for (double v : {p._X, p._Y, p._Xth, p._W})
        PutDouble(s, v);
    for (uint8_t b : {static_cast<uint8_t>(p._FixNext), p._PenUp, p._ID1, p._ID2})
        PutByte(s, b);
    for (double v : {p._R, p._Ld, p._StartW, p._StopW})
        PutDouble(s, v);
    // These zeros begin at offset 68 and put Top at 148; the three further down put lType at 161.
    s.append(80, '\0');
    PutInt(s, p.Top);
    for (uint8_t b : {p.idd1, p.idd2, p.Code, static_cast<uint8_t>(p.OldMethod), static_cast<uint8_t>(p.FollowAxis),
                      p.Color})
        PutByte(s, b);
    s.append(3, '\0');
    PutInt(s, p.lType);
    return s;
}

TEST(ParLineRecord, GoldenBytesOfALineWithItsPointsAndParent)
{
    TTempFile file;
    TRoad road;
    TParLine* base = road.NewParLine(240);
    TParLine* line = road.NewParLine(-51);
    line->Parent = base;
    line->_Color = 0x123456;
    line->_LType = 3;
    line->_LWidth = 4;
    TParPoint* a = AddStoredPoint(*line, 0);
    TParPoint* b = AddStoredPoint(*line, 100);
    b->Color = 1;
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { line->SaveToStream(s); });
    std::string expected, head;
    // The fourth value is the parent's index in the road's list of lines, 0 for the line created
    // first.
    for (int32_t v : {-51, 0x123456, 3, 0, 2, 4})
        PutInt(head, v);
    PutRecord(expected, head);
    // Checked first, so that a mistake in PointBytes is not taken for one in the saved bytes.
    ASSERT_EQ(PointBytes(*a).size(), static_cast<size_t>(TParPoint::RecordSize));
    // Points share one header instead of having a count each: the record size with bit 28 set,
    // then the number of records. For 165 bytes the first integer is 268435456 + 165 = 268435621.
    PutInt(expected, TParPoint::RecordSize | (1 << 28));
    PutInt(expected, 2);
    expected += PointBytes(*a) + PointBytes(*b);
    EXPECT_EQ(bytes, expected);
    CheckGolden(bytes, "par_line_record.bin");

    // Read back into a road that holds the parent first: every field.
    TRoad copy;
    // The record holds only the parent's index, so the parent must already stand at that place
    // when the line is loaded.
    copy.NewParLine(240);
    // The ID -1 is a placeholder that loading replaces with -51.
    ReadBlock(file.Path, [&](TRecordStream& s) { copy.NewParLine(-1)->LoadFromStream(s); });
    const TParLine* back = copy.ParLine(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ID, -51);
    EXPECT_EQ(back->Parent, copy.ParLine(0));
    EXPECT_EQ(back->_Color, 0x123456);
    EXPECT_EQ(back->_LWidth, 4);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(PointBytes(*back->iPoint(0)), PointBytes(*a));
    // Index -1 gives the last point, here the second of two.
    EXPECT_EQ(PointBytes(*back->iPoint(-1)), PointBytes(*b));
}

// Found by the walk over the program's windows: undoing in turn an edit of
// a line and an edit of its road read a freed line. The undo's kept copy of
// the line still pointed at a parent the road had freed since; putting it
// back handed the line that parent, and the next copy of the road read it.
TEST(ParLineCopy, AParentGoneSinceTheLineWasCopiedIsNotHandedBack)
{
    TRoad road;
    TParLine* base = road.NewParLine(101);
    TParLine* line = road.NewParLine(111);
    line->Parent = base;
    // CloneObject with a null pointer makes a new object; the overload taking an object, used
    // below, writes the copy's state into that object.
    const std::unique_ptr<TCloneable> kept = line->CloneObject(nullptr);
    ASSERT_EQ(dynamic_cast<TParLine&>(*kept).Parent, base);
    // The road clears the parent of its own line, but the kept copy is outside the road and still
    // holds the old address. The test therefore must not read through that pointer.
    road.DelParLine(base);
    ASSERT_EQ(line->Parent, nullptr);
    kept->CloneObject(*line);
    EXPECT_EQ(line->Parent, nullptr);
    // A copy of the road maps the parents that are its own lines.
    TParLine* other = road.NewParLine(52);
    // The parent stands after its child in the list here. Copying a road has to resolve it all the
    // same, to the copy's own second line and not to the original's.
    line->Parent = other;
    const std::unique_ptr<TCloneable> copy = road.CloneObject(nullptr);
    const auto& c = dynamic_cast<TRoad&>(*copy);
    ASSERT_EQ(c.ParLinesList.size(), 2u);
    EXPECT_EQ(c.ParLinesList[0]->Parent, c.ParLinesList[1].get());
    EXPECT_EQ(c.ParLinesList[1]->Parent, nullptr);
}

TEST(ParLineRecord, ColourCode255LoadsAs0AndALaterParentIsNotRestored)
{
    TTempFile file;
    TRoad road;
    TParLine* line = road.NewParLine(51);
    AddStoredPoint(*line, 0)->Color = 255;
    std::string head;
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { line->SaveToStream(s); });
    // The parent index points at the line itself and at a line after it.
    for (int32_t parent : {0, 1, 7}) {
        // Each case starts from the untouched bytes, so only the parent index differs between
        // them.
        std::string patched = bytes;
        // Skips the 4-byte record length and three integers of 4 bytes, which puts the parent
        // index at byte 16.
        std::memcpy(patched.data() + 4 + 12, &parent, 4);
        WriteRaw(file.Path, patched);
        TRoad other;
        // Takes index 0, so the loaded line gets index 1. Of the patched values, 0 is then an
        // earlier line, 1 the line itself and 7 beyond the end of the list.
        other.NewParLine(3);
        TParLine* back = other.NewParLine(-1);
        ReadBlock(file.Path, [&](TRecordStream& s) { back->LoadFromStream(s); });
        EXPECT_EQ(back->iPoint(0)->Color, 0);
        if (parent == 0)
            EXPECT_EQ(back->Parent, other.ParLine(0));
        else
            EXPECT_EQ(back->Parent, nullptr) << parent;
    }
}

TEST(ParLineRecord, ShortAndNonFiniteRecordsKeepCreationValues)
{
    TTempFile file;
    // A line record of two fields, then a multi-record of one point of 20
    // bytes: X, Y (an infinity) and half of the station.
    std::string bytes, head, point;
    // The head has 8 bytes, enough for the ID and the colour; the later fields must keep what
    // creation gave them.
    PutInt(head, 9);
    PutInt(head, 77);
    PutRecord(bytes, head);
    PutDouble(point, 5);
    PutDouble(point, std::numeric_limits<double>::infinity());
    // Only 4 of the station's 8 bytes, which makes 8 + 8 + 4 = 20. A field that is not complete
    // counts as absent, so the station stays Undefined.
    PutInt(point, 1);
    PutInt(bytes, 20 | (1 << 28));
    PutInt(bytes, 1);
    bytes += point;
    WriteRaw(file.Path, bytes);
    TRoad road;
    TParLine* line = road.NewParLine(-1);
    ReadBlock(file.Path, [&](TRecordStream& s) { line->LoadFromStream(s); });
    EXPECT_EQ(line->ID, 9);
    EXPECT_EQ(line->_Color, 77);
    EXPECT_EQ(line->_LType, 1);
    EXPECT_EQ(line->_LWidth, 1);
    ASSERT_EQ(line->Count(), 1);
    const TParPoint* p = line->iPoint(0);
    EXPECT_EQ(p->_X, 5);
    // The infinity was stored in full, but it is not accepted as a coordinate.
    EXPECT_EQ(p->_Y, Undefined);
    EXPECT_EQ(p->_Xth, Undefined);
    EXPECT_TRUE(p->FollowAxis);
    EXPECT_EQ(p->_ID2, 0);
}

// Gives a station values that differ field by field. The 34 doubles run from 1.25 to 34.25 in
// steps of one; quarters are exact in binary, so exact comparison is sound and two swapped doubles
// change the bytes.
void FillStation(TDiaPlace& d)
{
    d.Koryfh = 3;
    d.DefaultName = "D";
    // The first letter is a Greek capital alpha, which takes two bytes in UTF-8 but one in the
    // stored code page, so the name also exercises the conversion.
    d.Name = "Α1";
    double v = 0.25;
    for (double* f : {&d.KiloPos, &d.X, &d.Y, &d.YGround, &d.YRoad, &d.KPosofMain, &d.DistFromMain, &d.Angle,
                      &d.OdoEpiklLeft, &d.OdoEpiklRight, &d.EriEpiklLeft, &d.EriEpiklRight, &d.OdoPlatosLeft,
                      &d.OdoPlatosRight, &d.KatPlatosLeft, &d.KatPlatosRight, &d.OdoUserLeft, &d.OdoUserRight,
                      &d.KatUserLeft, &d.KatUserRight, &d.TexBeginLeft, &d.TexBeginRight, &d.TexEndLeft,
                      &d.TexEndRight, &d.IntermedX, &d.IntermedY, &d.FreeSpaceL, &d.FreeSpaceR, &d.TafBiLeft,
                      &d.TafBoLeft, &d.TafBiRight, &d.TafBoRight, &d.TafLeft, &d.TafRight})
        *f = (v += 1);
    d.CurveType = 1;
    d.PranType = 3;
    d.Code = 4;
    d.MainRoadId = 8;
    d.ReversedKPos = true;
    d.Dependence = 2;
    d.IsInfiniteL = true;
    // Unlike the left flag, so that exchanging the two sides would show.
    d.IsInfiniteR = false;
    // Set although the record has no place for them: loading must leave them false, while a copy
    // in memory must keep them.
    d.UseEpendTafrosL = d.UseEpendTafrosR = true;
}

// The stored layout of a station from FillStation, 45 fields in 310 bytes. The two names are
// written as constants and not taken from the argument, so it fits only stations with those names,
// and comparing two results says nothing about their names.
std::string StationBytes(const TDiaPlace& d)
{
    std::string s;
    PutInt(s, d.Koryfh);
    PutInt(s, 1);
    s += "D";
    // A string's count is in encoded bytes: 2 here, though the same text has 3 bytes in UTF-8.
    PutInt(s, 2);
    s += "\xC1\x31";  // "Α1" in Windows-1253
    for (double v : {d.KiloPos, d.X, d.Y, d.YGround, d.YRoad, d.KPosofMain, d.DistFromMain, d.Angle})
        PutDouble(s, v);
    for (int32_t v : {d.CurveType, d.PranType, d.Code})
        PutInt(s, v);
    for (double v : {d.OdoEpiklLeft, d.OdoEpiklRight, d.EriEpiklLeft, d.EriEpiklRight, d.OdoPlatosLeft,
                     d.OdoPlatosRight, d.KatPlatosLeft, d.KatPlatosRight, d.OdoUserLeft, d.OdoUserRight,
                     d.KatUserLeft, d.KatUserRight, d.TexBeginLeft, d.TexBeginRight, d.TexEndLeft, d.TexEndRight})
        PutDouble(s, v);
    PutInt(s, d.MainRoadId);
    PutByte(s, d.ReversedKPos);
    PutInt(s, d.Dependence);
    for (double v : {d.IntermedX, d.IntermedY, d.FreeSpaceL, d.FreeSpaceR})
        PutDouble(s, v);
    PutByte(s, d.IsInfiniteL);
    PutByte(s, d.IsInfiniteR);
    for (double v : {d.TafBiLeft, d.TafBoLeft, d.TafBiRight, d.TafBoRight, d.TafLeft, d.TafRight})
        PutDouble(s, v);
    return s;
}

TEST(DiaPlaceRecord, GoldenBytesOf45FieldsWithTheDitchesLast)
{
    TTempFile file;
    TRoad road;
    TDiaPlace* d = road.NewDiaPlace();
    FillStation(*d);
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { d->SaveToStream(s); });
    std::string expected;
    PutRecord(expected, StationBytes(*d));
    EXPECT_EQ(bytes, expected);
    CheckGolden(bytes, "dia_place_record.bin");

    TRoad other;
    TDiaPlace* back = other.NewDiaPlace();
    ReadBlock(file.Path, [&](TRecordStream& s) { back->LoadFromStream(s); });
    EXPECT_EQ(StationBytes(*back), StationBytes(*d));
    // Needs its own check because StationBytes does not look at the name.
    EXPECT_EQ(back->Name, "Α1");
    // The lined-ditch flags are not stored.
    EXPECT_FALSE(back->UseEpendTafrosL);
    EXPECT_FALSE(back->UseEpendTafrosR);
}

TEST(DiaPlaceRecord, CutRecordKeepsCreationValuesAndNamesAreBoundedByTheRecord)
{
    TTempFile file;
    // Koryfh, then a name whose count claims more bytes than the record has.
    std::string data;
    PutInt(data, 5);
    // Claims 1073741824 bytes where 2 are left; the reader has to stop at the end of the record
    // instead of trusting the count.
    PutInt(data, 1 << 30);
    data += "xy";
    std::string bytes;
    PutRecord(bytes, data);
    WriteRaw(file.Path, bytes);
    TRoad road;
    TDiaPlace* d = road.NewDiaPlace();
    ReadBlock(file.Path, [&](TRecordStream& s) { d->LoadFromStream(s); });
    EXPECT_EQ(d->Koryfh, 5);
    // The cut string stands where DefaultName is stored, so Name lies past the end of the record
    // and keeps its creation value.
    EXPECT_EQ(d->Name, "1");
    EXPECT_EQ(d->MainRoadId, -1);
    EXPECT_EQ(d->FreeSpaceL, Undefined);
    EXPECT_EQ(d->GetHelpId(), 1590);
}

TEST(DiaPlaceCopy, UndoCopyKeepsDitchDistancesAndFreeSpace)
{
    TRoad road;
    TDiaPlace* d = road.NewDiaPlace();
    FillStation(*d);
    auto copy = d->CloneObject();
    auto* c = dynamic_cast<TDiaPlace*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy refers to the same road as the original, although the road's list does not hold it.
    EXPECT_EQ(c->Owner, &road);
    EXPECT_EQ(StationBytes(*c), StationBytes(*d));
    EXPECT_TRUE(c->UseEpendTafrosL);
}

// The stored layout of a widening, 22 fields in 134 bytes. The objects link to each other by
// pointer but the record by list index, so the caller passes the indices, with -1 for no link.
std::string WideningBytes(const TDiaplat& d, int32_t slave, int32_t master)
{
    std::string s;
    for (double v : {d.X1, d.Y1, d.X2, d.Y2, d.X3, d.Y3, d.Xth1, d.Xth2, d._Xth, d._Width, d._Length, d._R1, d._R2})
        PutDouble(s, v);
    PutInt(s, d._DiaplType);
    PutByte(s, d.Valid);
    PutInt(s, d.ParID);
    PutInt(s, slave);
    PutInt(s, master);
    PutInt(s, d.MasterKor);
    PutInt(s, 0);
    PutInt(s, -1);
    PutByte(s, 0);
    return s;
}

TEST(DiaplatRecord, GoldenBytesOf22FieldsAndTheChainComesBack)
{
    TTempFile file;
    TRoad road;
    TDiaplat* a = road.NewDiaplat(51, -1);
    TDiaplat* b = road.NewDiaplat(101, -1);
    double v = 0.5;
    for (double* f : {&a->X1, &a->Y1, &a->X2, &a->Y2, &a->X3, &a->Y3, &a->Xth1, &a->Xth2, &a->_Xth, &a->_Width,
                      &a->_Length, &a->_R1, &a->_R2})
        *f = (v += 1);
    a->_DiaplType = 3;
    a->Valid = true;
    a->MasterKor = 6;
    // The chain is linked from both sides, since each record stores its own slave and master.
    a->Slave = b;
    b->Master = a;
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) {
        a->SaveToStream(s);
        b->SaveToStream(s);
    });
    std::string expected;
    // The first widening names index 1 as its slave and has no master; the second has no slave and
    // names index 0 as its master.
    PutRecord(expected, WideningBytes(*a, 1, -1));
    PutRecord(expected, WideningBytes(*b, -1, 0));
    EXPECT_EQ(bytes, expected);
    CheckGolden(bytes, "diaplat_record.bin");

    TRoad other;
    ReadBlock(file.Path, [&](TRecordStream& s) {
        // Loading must follow the saved order, because the stored indices refer to places in the
        // list.
        other.NewDiaplat(0, -1)->LoadFromStream(s);
        other.NewDiaplat(0, -1)->LoadFromStream(s);
    });
    // Links are resolved only once the whole list is loaded: when the first record is read, the
    // widening at index 1 does not exist yet.
    other.LinkDiaplats();
    TDiaplat* a2 = other.iDiaplat(0);
    TDiaplat* b2 = other.iDiaplat(1);
    EXPECT_EQ(a2->Slave, b2);
    EXPECT_EQ(b2->Master, a2);
    EXPECT_EQ(a2->CreatedBy, nullptr);
    EXPECT_EQ(WideningBytes(*a2, 1, -1), WideningBytes(*a, 1, -1));
    EXPECT_EQ(b2->ParID, 101);
}

TEST(DiaplatRecord, CreationValuesAndDeletedWideningLeavesNoLinks)
{
    TRoad road;
    TDiaplat* a = road.NewDiaplat(51, -1);
    EXPECT_EQ(a->_Width, 2);
    EXPECT_EQ(a->_Length, 5);
    EXPECT_EQ(a->_R1, 2);
    EXPECT_EQ(a->_R2, 2);
    EXPECT_EQ(a->_DiaplType, 0);
    EXPECT_FALSE(a->Valid);
    EXPECT_EQ(a->MasterKor, -1);
    EXPECT_EQ(a->GetHelpId(), 1580);
    TDiaplat* b = road.NewDiaplat(101, -1);
    TDiaplat* c = road.NewDiaplat(245, -1);
    a->Slave = b;
    b->Master = a;
    b->Slave = c;
    c->Master = b;
    // Removes the middle of the chain a, b, c. The neighbours lose their links to it and are not
    // joined to each other; b must not be used after this.
    b->DeleteItem();
    ASSERT_EQ(road.DiaplatList.size(), 2u);
    EXPECT_EQ(a->Slave, nullptr);
    EXPECT_EQ(c->Master, nullptr);
}

// ---- vertex pairs ----

TEST(CheckSlavery, TwoVertexCurveClaimsItsSecondVertexAndAStrayAuxiliaryIsFreed)
{
    // The curve types of a road's vertices in order, before and after CheckSlavery.
    struct TCase {
        std::vector<int32_t> before, after;
    };
    // In the fourth case the first vertex claims only the one after it, so the third is an
    // auxiliary nobody owns and becomes classic. In the third case the egg curve is last, with no
    // vertex to claim, and stays as it is. In the fifth, type 25 takes its neighbour even though
    // that one had a type of its own.
    const TCase cases[] = {
        {{KorTwoClassic, KorClassic, KorClassic}, {KorTwoClassic, KorAuxiliary, KorClassic}},
        {{KorClassic, KorAuxiliary, KorClassic}, {KorClassic, KorClassic, KorClassic}},
        {{KorClassic, KorClassic, KorEgg}, {KorClassic, KorClassic, KorEgg}},
        {{KorTwoArcs, KorAuxiliary, KorAuxiliary}, {KorTwoArcs, KorAuxiliary, KorClassic}},
        {{25, KorKanistr}, {25, KorAuxiliary}},
    };
    for (const TCase& c : cases) {
        TRoad road;
        for (int32_t k : c.before) {
            TRoadPI* pi = road.NewPI();
            pi->KorType = k;
            // Builds the elements for the starting type, so a vertex whose type changes has to
            // have them brought into line by CheckSlavery.
            pi->DefaultElements();
        }
        road.CheckSlavery();
        for (size_t i = 0; i < c.after.size(); ++i) {
            const TRoadPI* pi = road.iPI(static_cast<int>(i));
            EXPECT_EQ(pi->KorType, c.after[i]) << i;
            // A claimed vertex must hold no elements of its own.
            if (pi->KorType == KorAuxiliary) {
                EXPECT_EQ(pi->ElementCount(), 0);
            }
            // This covers the freed auxiliaries as well: changing the type alone is not enough,
            // the elements must suit a classic curve.
            if (pi->KorType == KorClassic) {
                EXPECT_TRUE(pi->ElementsFitKorType());
            }
        }
    }
}

}  // namespace
