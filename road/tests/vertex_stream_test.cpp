// The stored form of a road vertex: the golden bytes of the current layout,
// the round trip, skipped and missing element records, the older layout and
// labels outside the code page.
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-vertex-XXXXXX").string();
        Path = fs::path(::mkdtemp(pattern.data())) / "vertex.qzw";
    }
    ~TTempFile() { fs::remove_all(Path.parent_path()); }
};

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes a block "V" with what `write` puts into it; the block's bytes.
std::string WriteBlock(const fs::path& file, const std::function<void(TRecordStream&)>& write)
{
    {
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

// A block "V" holding the given bytes as they are.
void WriteRaw(const fs::path& file, const std::string& bytes)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, "V");
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    container->Close();
}

// A vertex with a distinct value in every stored field.
void Fill(TRoadPI& pi, double base)
{
    double v = base;
    for (double* d : {&pi.X, &pi.Y, &pi.d, &pi.XKT, &pi.YKT, &pi.Xd, &pi.Yd, &pi.KA, &pi.KAT, &pi.XT1, &pi.YT1,
                      &pi.XT2, &pi.YT2, &pi.Beta, &pi.Alpha, &pi.Delta, &pi.Lamda, &pi.KDelta, &pi.AVDVA,
                      &pi.DesignSpeed, &pi.DsCycle, &pi.MaxEpCurve, &pi.Zapo, &pi.ZapoT, &pi.KKiloPos,
                      &pi.EpiklInLine, &pi.AE, &pi.ATET, &pi.MaxEpCurve2, &pi.V85Speed, &pi.AllowedSpeed,
                      &pi.SuperElevation, &pi.Pinakaki.X, &pi.Pinakaki.Y, &pi.Pinakaki.Angle})
        *d = (v += 0.5);
    pi.Master = 7;
    pi.AutoDiaplat = true;
    pi.CalcError = true;
    pi.XKT2 = pi.YKT2 = 3;
    for (const auto& e : pi.Elements) {
        e->Length = (v += 1);
        e->Kilopos = (v += 1);
        e->X1 = (v += 1);
    }
}

// The stored values of a vertex as text, for comparing two vertices.
std::string Fields(const TRoadPI& pi)
{
    std::ostringstream o;
    o.precision(17);
    o << pi.TopLabel << '|';
    for (double d : {pi.X, pi.Y, pi.d, pi.XKT, pi.YKT, pi.Xd, pi.Yd, pi.KA, pi.KAT, pi.XT1, pi.YT1, pi.XT2, pi.YT2,
                     pi.Beta, pi.Alpha, pi.Delta, pi.Lamda, pi.KDelta, pi.AVDVA, pi.DesignSpeed, pi.DsCycle,
                     pi.MaxEpCurve, pi.Zapo, pi.ZapoT, pi.KKiloPos, pi.EpiklInLine, pi.AE, pi.ATET, pi.MaxEpCurve2,
                     pi.V85Speed, pi.AllowedSpeed, pi.SuperElevation, pi.Pinakaki.X, pi.Pinakaki.Y,
                     pi.Pinakaki.Angle})
        o << d << ' ';
    o << pi.KorType << ' ' << pi.Master << ' ' << pi.AutoDiaplat << pi.CalcError << '|';
    for (const auto& e : pi.Elements)
        o << e->ElementType << ':' << e->Length << ',' << e->Kilopos << ',' << e->X1 << ' ';
    return o.str();
}

void PutInt(std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutDouble(std::string& s, double v) { s.append(reinterpret_cast<const char*>(&v), 8); }
void PutRecord(std::string& s, const std::string& data)
{
    PutInt(s, static_cast<int32_t>(data.size()));
    s += data;
}

TEST(VertexStream, GoldenBytesOfAClothoidAndABareVertex)
{
    TTempFile file;
    TRoad road;
    TRoadPI* a = road.NewPI();
    a->KorType = KorClassic;
    a->DefaultElements();
    a->TopLabel = "Κ12";
    Fill(*a, 1);
    TRoadPI* b = road.NewPI();
    b->TopLabel = "K";
    Fill(*b, 100);
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) {
        a->SaveToStream(s);
        b->SaveToStream(s);
    });
    // The vertex record: the label, 25 doubles, the reserved byte, 3
    // doubles, 3 integers, 3 doubles, the nested table record, 2 flags and
    // a double.
    const size_t vertex = 4 + 4 + 3 + 25 * 8 + 1 + 3 * 8 + 3 * 4 + 3 * 8 + (4 + 24) + 2 + 8;
    const size_t element = 4 + 4 + (4 + 13 * 8) + (4 + 12 * 8);
    const size_t arc = 4 + 4 + (4 + 13 * 8) + (4 + 9 * 8);
    ASSERT_EQ(bytes.size(), vertex + 2 * element + arc + vertex - 2);
    EXPECT_EQ(bytes.substr(8, 3), "\xCA\x31\x32");  // "Κ12" in Windows-1253
    const size_t reserved = 4 + 4 + 3 + 25 * 8;
    EXPECT_EQ(bytes[reserved], '\0');
    int32_t count = 0, korType = 0;
    std::memcpy(&count, bytes.data() + reserved + 1 + 24, 4);
    std::memcpy(&korType, bytes.data() + reserved + 1 + 24 + 4, 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(korType, KorClassic);
    // The bare vertex: element count 0 and no element records after it.
    const size_t second = vertex + 2 * element + arc;
    std::memcpy(&count, bytes.data() + second + reserved - 2 + 1 + 24, 4);
    EXPECT_EQ(count, 0);
    const auto golden = fs::path(VIALTRO_TEST_DATA) / "vertex_records.bin";
    if (!fs::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, ReadAll(golden));

    // Read back: the same fields, the second shifted vertex not stored.
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "V");
    TRoad back;
    TRoadPI* ra = back.NewPI();
    ra->LoadFromStream(s);
    TRoadPI* rb = back.NewPI();
    rb->LoadFromStream(s);
    EXPECT_EQ(Fields(*ra), Fields(*a));
    EXPECT_EQ(Fields(*rb), Fields(*b));
    EXPECT_EQ(ra->XKT2, 0);
    EXPECT_TRUE(ra->GetLimitsInvalidated());
    EXPECT_FALSE(container->Corrupt());
    EXPECT_FALSE(back.NeedRecalc);
}

TEST(VertexStream, UnknownElementSkippedAndCutStreamMarkedCorrupt)
{
    TTempFile file;
    TRoad road;
    TRoadPI* a = road.NewPI();
    a->KorType = KorClassic;
    a->DefaultElements();
    a->TopLabel = "K";
    Fill(*a, 1);
    const std::string bytes = WriteBlock(file.Path, [&](TRecordStream& s) { a->SaveToStream(s); });
    const size_t vertex = 4 + 4 + 1 + 25 * 8 + 1 + 3 * 8 + 3 * 4 + 3 * 8 + (4 + 24) + 2 + 8;
    const size_t element = 4 + 4 + (4 + 13 * 8) + (4 + 12 * 8);
    auto load = [&](const std::string& data, bool calculated, TRoad& into) {
        WriteRaw(file.Path, data);
        auto container = TKesFile::CreateRead(file.Path);
        TRecordStream s(*container, "V");
        into.Calculated = calculated;
        into.NewPI()->LoadFromStream(s);
        return container->Corrupt();
    };
    {
        // The arc's code made unknown: its record is skipped.
        std::string data = bytes;
        const int32_t unknown = 99;
        std::memcpy(data.data() + vertex + element + 4, &unknown, 4);
        TRoad back;
        EXPECT_FALSE(load(data, true, back));
        const TRoadPI& pi = *back.iPI(0);
        ASSERT_EQ(pi.ElementCount(), 2);
        EXPECT_EQ(pi.Element(1)->ElementType, ElementKlothOut);
        EXPECT_EQ(pi.Element(1)->Length, a->Element(2)->Length);
        // The group no longer fits its kind: a stored-calculated road recalculates.
        EXPECT_TRUE(back.NeedRecalc);
        TRoad uncalculated;
        load(data, false, uncalculated);
        EXPECT_FALSE(uncalculated.NeedRecalc);
    }
    {
        // The stream ends after the first element record.
        TRoad back;
        EXPECT_TRUE(load(bytes.substr(0, vertex + element), true, back));
        const TRoadPI& pi = *back.iPI(0);
        EXPECT_EQ(pi.ElementCount(), 1);
        EXPECT_EQ(pi.X, a->X);
        EXPECT_EQ(pi.SuperElevation, a->SuperElevation);
        EXPECT_TRUE(back.NeedRecalc);
    }
    {
        // A record cut inside the fields keeps the rest at construction values.
        std::string data = bytes.substr(4, 4 + 1 + 3 * 8 + 3);
        std::string cut;
        PutRecord(cut, data);
        TRoad back;
        EXPECT_FALSE(load(cut, false, back));
        const TRoadPI& pi = *back.iPI(0);
        EXPECT_EQ(pi.TopLabel, "K");
        EXPECT_EQ(pi.d, a->d);
        EXPECT_EQ(pi.XKT, 0);
        EXPECT_EQ(pi.DesignSpeed, back.Options.DesignSpeed);
        EXPECT_EQ(pi.ElementCount(), 0);
    }
    {
        // A label count beyond the record reads no label and nothing after it.
        std::string data;
        PutInt(data, 1 << 30);
        data += "abc";
        std::string rec;
        PutRecord(rec, data);
        TRoad back;
        load(rec, false, back);
        EXPECT_EQ(back.iPI(0)->TopLabel, VertexLabelPrefix() + "1");
    }
}

TEST(VertexStream, OlderLayoutGivesAClothoidVertex)
{
    TTempFile file;
    std::string data;
    data += std::string("\x03\0\0\0\xCA\x31\x37", 7);  // "Κ17"
    for (int n = 1; n <= 46; ++n)
        PutDouble(data, n == 3 ? 250.0 : n == 5 ? 40.0 : n == 8 ? 90.0 : 1000 + n);
    PutInt(data, 2);
    data += "xx";
    for (int n = 1; n <= 19; ++n)
        PutDouble(data, 2000 + n);
    data += std::string(9, '\x01');
    for (int n = 1; n <= 3; ++n)
        PutDouble(data, 3000 + n);
    std::string rec;
    PutRecord(rec, data);
    WriteRaw(file.Path, rec);
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "V");
    TRoad road;
    TRoadPI* pi = road.NewPI();
    pi->LoadFromOldStream(s);
    EXPECT_EQ(pi->TopLabel, "Κ17");
    EXPECT_EQ(pi->KorType, KorClassic);
    ASSERT_EQ(pi->ElementCount(), 3);
    auto* in = static_cast<TKlothElement*>(pi->Element(0));
    auto* arc = static_cast<TCycleElement*>(pi->Element(1));
    auto* out = static_cast<TKlothElement*>(pi->Element(2));
    EXPECT_EQ(pi->X, 1001);
    EXPECT_EQ(pi->Y, 1002);
    EXPECT_EQ(arc->R, 250);
    EXPECT_EQ(in->R, 250);
    EXPECT_EQ(in->e, 1004);
    EXPECT_EQ(arc->e1, 1004);
    EXPECT_EQ(in->L, 40);
    EXPECT_DOUBLE_EQ(in->A, 100);  // sqrt(40 x 250)
    EXPECT_DOUBLE_EQ(out->A, std::sqrt(90.0 * 250));
    EXPECT_EQ(arc->e2, 1007);
    EXPECT_EQ(pi->d, 1010);
    EXPECT_EQ(pi->XKT, 1011);
    EXPECT_EQ(out->XO, 1013);
    EXPECT_EQ(arc->XE0, 1015);
    EXPECT_EQ(arc->YE0T, 1018);
    EXPECT_EQ(out->XE0, 1017);
    EXPECT_EQ(pi->Yd, 1020);
    EXPECT_EQ(pi->KAT, 1022);
    EXPECT_EQ(in->XE, 1031);
    EXPECT_EQ(out->YE, 1034);
    EXPECT_EQ(pi->XT1, 1039);
    EXPECT_EQ(pi->YT2, 1042);
    EXPECT_EQ(pi->Beta, 2001);
    EXPECT_EQ(pi->Lamda, 2004);
    EXPECT_EQ(pi->KDelta, 2005);
    EXPECT_EQ(in->MT, 2007);
    EXPECT_EQ(out->M, 2008);
    EXPECT_EQ(pi->AVDVA, 2010);
    EXPECT_EQ(pi->DsCycle, 2014);
    EXPECT_EQ(pi->ZapoT, 2017);
    EXPECT_EQ(pi->EpiklInLine, 3001);
    EXPECT_EQ(pi->ATET, 3003);
    // Not in the layout: construction values.
    EXPECT_EQ(pi->KKiloPos, 0);
    EXPECT_EQ(pi->DesignSpeed, road.Options.DesignSpeed);
    EXPECT_FALSE(container->Corrupt());
}

TEST(VertexStream, LabelOutsideTheCodePageComesBackSubstituted)
{
    TTempFile file;
    TRoad road;
    TRoadPI* a = road.NewPI();
    a->TopLabel = "Κ€\u2713\u4E2D";  // the euro sign is in the code page, the others are not
    WriteBlock(file.Path, [&](TRecordStream& s) { a->SaveToStream(s); });
    auto container = TKesFile::CreateRead(file.Path);
    TRecordStream s(*container, "V");
    TRoadPI* b = road.NewPI();
    b->LoadFromStream(s);
    EXPECT_EQ(b->TopLabel, "Κ€??");
}

}  // namespace
