// The corner solutions of one road line in the plan block: the layout of the
// record, older records without the last three values of a quarter, damaged
// values.
#include "junctions/quarter_rec.h"

#include "core/tests/test_folders.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// The bytes of the block that write() puts into a record stream, and the
// record read back from them by read().
struct TBlockFile {
    testing::TempFolder Folder;
    fs::path File = Folder.Path / "quarters.qzw";

    std::string Write(const std::function<void(TStream&)>& write)
    {
        {
            auto container = TKesFile::Rewrite(File);
            TRecordStream s = TRecordStream::CreateNew(*container, "R");
            write(s);
            s.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(File);
        TBlockStream b(*container, "R");
        std::string bytes(static_cast<size_t>(b.Size()), '\0');
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    bool Read(TQuarterRec& rec)
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "R");
        return rec.LoadFromStream(s);
    }
};

// Every value of the record distinct: quarter q, field number f.
TQuarterRec Numbered()
{
    TQuarterRec r;
    double v = 1;
    auto next = [&] { return v += 0.25; };
    for (int q = 1; q <= 4; ++q) {
        for (auto* f : {&r.Cross, &r.Main, &r.Sec, &r.Kor, &r.Center, &r.Main2, &r.Sec2, &r.Sec3, &r.Sec3T,
                        &r.MainOrig, &r.Main2Orig, &r.Center1, &r.Center2, &r.Center3, &r.Center4})
            (*f)[q] = {next(), next()};
        for (auto* f : {&r.R, &r.Param1, &r.Param2, &r.A1, &r.A2, &r.R1, &r.R2, &r.R3, &r.R4, &r.TapLength,
                        &r.A11, &r.A12, &r.A23, &r.A33, &r.A34, &r.A23b})
            (*f)[q] = next();
        r.RValid[q] = q % 2 == 0;
    }
    return r;
}

double DoubleAt(const std::string& bytes, size_t at)
{
    double d = 0;
    std::memcpy(&d, bytes.data() + at, sizeof d);  // little-endian machine
    return d;
}

int32_t IntAt(const std::string& bytes, size_t at)
{
    int32_t i = 0;
    std::memcpy(&i, bytes.data() + at, sizeof i);
    return i;
}

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The sizes of the stream form: 16 points, four arc groups of 7 doubles,
// four curve groups of 31 doubles and the flag byte, each nested record with
// its size in front.
constexpr size_t ArcGroupBytes = 7 * 8;
constexpr size_t CurveGroupBytes = 31 * 8 + 1;
constexpr size_t PointsBytes = 16 * 16;
constexpr size_t RecordBytes = PointsBytes + 4 * (4 + ArcGroupBytes) + 4 * (4 + CurveGroupBytes);

TEST(QuarterRecord, PointsThenOneNestedRecordPerQuarterAndGroupMatchesGoldenBytes)
{
    TBlockFile f;
    const TQuarterRec r = Numbered();
    const std::string bytes = f.Write([&](TStream& s) { r.SaveToStream(s); });
    ASSERT_EQ(bytes.size(), 4 + RecordBytes);
    EXPECT_EQ(IntAt(bytes, 0), static_cast<int32_t>(RecordBytes));
    // The 16 points by field, then by quarter.
    EXPECT_EQ(DoubleAt(bytes, 4), r.Cross[1].xi);
    EXPECT_EQ(DoubleAt(bytes, 4 + 8), r.Cross[1].yi);
    EXPECT_EQ(DoubleAt(bytes, 4 + 16 * 4), r.Main[1].xi);
    EXPECT_EQ(DoubleAt(bytes, 4 + 16 * 15), r.Kor[4].xi);
    // The arc groups: R, A1, A2, Center, Param1, Param2.
    size_t at = 4 + PointsBytes;
    for (int q = 1; q <= 4; ++q, at += 4 + ArcGroupBytes) {
        EXPECT_EQ(IntAt(bytes, at), static_cast<int32_t>(ArcGroupBytes)) << q;
        const double expected[] = {r.R[q], r.A1[q], r.A2[q], r.Center[q].xi, r.Center[q].yi, r.Param1[q], r.Param2[q]};
        for (size_t k = 0; k < 7; ++k)
            EXPECT_EQ(DoubleAt(bytes, at + 4 + 8 * k), expected[k]) << q << " " << k;
    }
    // The curve groups: the flag after TapLength, the three newer values last.
    for (int q = 1; q <= 4; ++q, at += 4 + CurveGroupBytes) {
        EXPECT_EQ(IntAt(bytes, at), static_cast<int32_t>(CurveGroupBytes)) << q;
        EXPECT_EQ(DoubleAt(bytes, at + 4), r.R1[q]);
        EXPECT_EQ(DoubleAt(bytes, at + 4 + 8 * 7), r.Main2[q].xi);
        EXPECT_EQ(DoubleAt(bytes, at + 4 + 8 * 25), r.TapLength[q]);
        EXPECT_EQ(static_cast<uint8_t>(bytes[at + 4 + 8 * 26]), r.RValid[q] ? 1 : 0);
        EXPECT_EQ(DoubleAt(bytes, at + 4 + 8 * 26 + 1), r.MainOrig[q].xi);
        EXPECT_EQ(DoubleAt(bytes, at + 4 + 8 * 30 + 1), r.A23b[q]);
    }
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "quarter_record.bin";
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_TRUE(bytes == ReadAll(golden));
    TQuarterRec back;
    ASSERT_TRUE(f.Read(back));
    EXPECT_EQ(back, r);
}

// A record whose curve groups end after the flag, as records were written
// before the last three values existed.
std::string WriteOlder(TBlockFile& f, const TQuarterRec& r, double damaged = 0)
{
    return f.Write([&](TStream& s) {
        TFieldWriter w(s);
        auto point = [&](TRealPoint p) {
            w.Double(p.xi);
            w.Double(p.yi);
        };
        StreamBeginRecord(s);
        for (auto* a : {&r.Cross, &r.Main, &r.Sec, &r.Kor})
            for (int q = 1; q <= 4; ++q)
                point((*a)[q]);
        for (int q = 1; q <= 4; ++q) {
            StreamBeginRecord(s);
            for (double v : {r.R[q], r.A1[q], r.A2[q], r.Center[q].xi, r.Center[q].yi, r.Param1[q], r.Param2[q]})
                w.Double(q == 2 && damaged != 0 ? damaged : v);
            StreamEndRecord(s);
        }
        for (int q = 1; q <= 4; ++q) {
            StreamBeginRecord(s);
            for (double v : {r.R1[q], r.R2[q], r.R3[q], r.A11[q], r.A12[q], r.A23[q], r.A33[q]})
                w.Double(v);
            for (TRealPoint p : {r.Main2[q], r.Sec2[q], r.Center1[q], r.Center2[q], r.Center3[q]})
                point(p);
            w.Double(r.R4[q]);
            w.Double(r.A34[q]);
            for (TRealPoint p : {r.Sec3[q], r.Center4[q], r.Sec3T[q]})
                point(p);
            w.Double(r.TapLength[q]);
            w.Bool(r.RValid[q]);
            StreamEndRecord(s);
        }
        StreamEndRecord(s);
        // Something that follows the record is no part of it.
        StreamBeginRecord(s);
        w.Double(1234.5);
        StreamEndRecord(s);
    });
}

TEST(QuarterRecord, OlderRecordEndingAfterRValidDerivesTheNewerValues)
{
    TBlockFile f;
    const TQuarterRec r = Numbered();
    WriteOlder(f, r);
    TQuarterRec back;
    ASSERT_TRUE(f.Read(back));
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(back.MainOrig[q], r.Sec3[q]) << q;
        EXPECT_EQ(back.Main2Orig[q], r.Center4[q]) << q;
        EXPECT_EQ(back.A23b[q], r.A23[q]) << q;
        EXPECT_EQ(back.RValid[q], r.RValid[q]) << q;
        EXPECT_EQ(back.Sec3T[q], r.Sec3T[q]) << q;
        EXPECT_EQ(back.Param2[q], r.Param2[q]) << q;
    }
}

TEST(QuarterRecord, NonFiniteValuesReadAsUndefinedAndMissingGroupsKeepTheirValues)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        TBlockFile f;
        WriteOlder(f, Numbered(), bad);
        TQuarterRec back;
        ASSERT_TRUE(f.Read(back));
        EXPECT_EQ(back.R[2], -98765.0);
        EXPECT_EQ(back.Center[2].xi, -98765.0);
        EXPECT_EQ(back.R[1], Numbered().R[1]);
    }
    // Only the points: the groups keep what the record had before.
    TBlockFile f;
    const TQuarterRec r = Numbered();
    f.Write([&](TStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        for (int k = 0; k < 32; ++k)
            w.Double(7);
        StreamEndRecord(s);
    });
    TQuarterRec back = r;
    ASSERT_TRUE(f.Read(back));
    EXPECT_EQ(back.Cross[1].xi, 7);
    EXPECT_EQ(back.Kor[4].yi, 7);
    EXPECT_EQ(back.R, r.R);
    EXPECT_EQ(back.A23b, r.A23b);
    // No record at all.
    f.Write([](TStream&) {});
    EXPECT_FALSE(f.Read(back));
}

}  // namespace
}  // namespace vialtro
