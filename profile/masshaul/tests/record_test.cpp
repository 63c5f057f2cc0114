#include "profile/masshaul/tests/mass_haul_test_support.h"

#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using test::FixtureSections;

struct TTempFile {
    fs::path Path;
    TTempFile()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-masshaul-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd >= 0)
            close(fd);
        Path = pattern;
    }
    ~TTempFile()
    {
        std::error_code ec;
        fs::remove(Path, ec);
    }
};

// The block's bytes after the curve's record was written into it.
std::string RecordBytes(const TBrucknerLine& c, const fs::path& file)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "MH");
        c.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, "MH");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The curve read from a block of these bytes.
void ReadRecord(TBrucknerLine& c, const std::string& bytes, const fs::path& file)
{
    {
        auto container = TKesFile::Rewrite(file);
        TBlockStream b = TBlockStream::CreateNew(*container, "MH");
        b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        b.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "MH");
    c.LoadFromStream(s);
}

void FixtureWithLineAndStep(TBrucknerLine& c)
{
    ASSERT_TRUE(c.LoadFromSections(FixtureSections()));
    ASSERT_EQ(c.InsertDistributionLine(100, 0, 1), 0);
    ASSERT_TRUE(c.InsertStep(70, -20, dirFront));
}

std::string Golden()
{
    std::ifstream in(std::string(VIALTRO_TEST_DATA) + "/fixture_record.bin", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(MassHaulRecord, FixtureWithALineAndAStepMatchesTheGoldenAndReadsBack)
{
    TTempFile f;
    TBrucknerLine c;
    FixtureWithLineAndStep(c);
    const std::string bytes = RecordBytes(c, f.Path);
    EXPECT_EQ(bytes, Golden());

    TBrucknerLine r;
    ReadRecord(r, bytes, f.Path);
    ASSERT_EQ(r.Bruckner->Count(), c.Bruckner->Count());
    for (int32_t i = 0; i < c.Bruckner->Count(); ++i) {
        EXPECT_EQ(r.Bruckner->getpoint(i)->X, c.Bruckner->getpoint(i)->X);
        EXPECT_EQ(r.Bruckner->getpoint(i)->Y, c.Bruckner->getpoint(i)->Y);
        EXPECT_EQ(r.Bruckner->getpoint(i)->ExtraFlag, c.Bruckner->getpoint(i)->ExtraFlag);
    }
    EXPECT_EQ(r.Bruckner->getpoint(8)->Y, -5);  // the step: 15 arriving, -5 leaving
    ASSERT_EQ(r.Names->Count(), 9);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(r.Names->getpoint(i)->Caption, c.Names->getpoint(i)->Caption);
        EXPECT_EQ(r.Names->getpoint(i)->ExtraFlag, c.Names->getpoint(i)->ExtraFlag);
        EXPECT_EQ(r.Epixomata->getpoint(i)->ExtraFlag, c.Epixomata->getpoint(i)->ExtraFlag);
    }
    EXPECT_EQ(r.SecBuildNo, 7);
    ASSERT_EQ(r.DistrLines.Count(), 1);
    EXPECT_NEAR(r.DistrLines.getitem(0)->LeftX(), 11.667, 5e-4);
    ASSERT_EQ(r.MovementTable.RowCount(), 3);
    EXPECT_EQ(r.MovementTable.Item(1).Col(3), 70);
    EXPECT_EQ(RecordBytes(r, f.Path), bytes);
}

TEST(MassHaulRecord, DamagedRecordsAreRefusedAndChangeNothing)
{
    TTempFile f;
    TBrucknerLine c;
    FixtureWithLineAndStep(c);
    const std::string bytes = RecordBytes(c, f.Path);
    // The record's data begins after its 4-byte header.
    auto withDouble = [&](size_t at, double v) {
        std::string b = bytes;
        std::memcpy(b.data() + at, &v, sizeof v);
        return b;
    };
    auto withInt = [&](size_t at, int32_t v) {
        std::string b = bytes;
        std::memcpy(b.data() + at, &v, sizeof v);
        return b;
    };
    // The record's fields begin with Lf, 100.
    const double lf = 100;
    const size_t data = bytes.find(std::string(reinterpret_cast<const char*>(&lf), sizeof lf));
    ASSERT_NE(data, std::string::npos);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"NaN option", withDouble(data, std::numeric_limits<double>::quiet_NaN())},
        {"infinite ordinate", withDouble(data + 40 + 4 + 8, std::numeric_limits<double>::infinity())},
        {"haul cost 0", withDouble(data + 16, 0)},
        {"curve count beyond the record", withInt(data + 40, 1 << 28)},
        {"negative curve count", withInt(data + 40, -3)},
        {"cut short", bytes.substr(0, bytes.size() - 3)},
    };
    for (const auto& [what, b] : cases) {
        TBrucknerLine r;
        FixtureWithLineAndStep(r);
        EXPECT_THROW(ReadRecord(r, b, f.Path), EMassHaulError) << what;
        EXPECT_EQ(r.Bruckner->Count(), 10) << what;
        EXPECT_EQ(r.DistrLines.Count(), 1) << what;
        EXPECT_EQ(r.MovementTable.RowCount(), 3) << what;
    }
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// A band list record of these (Visible, code) pairs, read into the list.
void ReadBands(TBrucknerBandList& list, const std::vector<std::pair<bool, int32_t>>& bands, const fs::path& file,
               int32_t count = -1)
{
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*container, "B");
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(count >= 0 ? count : static_cast<int32_t>(bands.size()));
        for (auto [visible, code] : bands) {
            w.Bool(visible);
            w.Int32(code);
        }
        StreamEndRecord(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(file);
    TRecordStream s(*container, "B");
    list.LoadFromStream(s);
}

std::vector<int32_t> Codes(const TBrucknerBandList& l)
{
    std::vector<int32_t> v;
    for (const TBrucknerBand& b : l.Bands)
        v.push_back(b.Mode);
    return v;
}

TEST(MassHaulBands, DefaultListAndKinds)
{
    TBrucknerLine c;
    EXPECT_EQ(Codes(c.Stripes), (std::vector<int32_t>{0, 4, 5, 1, 2, 3, 6, 7, 8, 9}));
    EXPECT_TRUE(c.Stripes.Bands[0].DrawProjections);
    EXPECT_FALSE(c.Stripes.Bands[1].DrawProjections);
    EXPECT_EQ(BrucknerBandKind(10), nullptr);
    EXPECT_EQ(BrucknerBandKind(-1), nullptr);
    EXPECT_TRUE(BrucknerBandKind(5)->BetweenMode);
    EXPECT_EQ(BrucknerBandKind(8)->EmptyBackColor, 0xFF100000u);
    EXPECT_FALSE(BrucknerBandKind(9)->Translated);
}

TEST(MassHaulBands, StoredListIsCompletedInTheDefaultOrder)
{
    TTempFile f;
    TBrucknerBandList l;
    ReadBands(l, {{true, 9}, {false, 0}}, f.Path);
    EXPECT_EQ(Codes(l), (std::vector<int32_t>{9, 0, 4, 5, 1, 2, 3, 6, 7, 8}));
    EXPECT_TRUE(l.Bands[0].DrawProjections);
    for (size_t i = 1; i < l.Bands.size(); ++i)
        EXPECT_FALSE(l.Bands[i].DrawProjections);
    EXPECT_FALSE(l.Bands[1].Visible);
    EXPECT_TRUE(l.Bands[0].Visible);

    TTempFile g;
    TBrucknerBandList written;
    written.Bands = l.Bands;
    {
        auto container = TKesFile::Rewrite(g.Path);
        TRecordStream s = TRecordStream::CreateNew(*container, "B");
        written.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(g.Path);
    TRecordStream s(*container, "B");
    TBrucknerBandList back;
    back.LoadFromStream(s);
    EXPECT_EQ(Codes(back), Codes(l));
    EXPECT_FALSE(back.Bands[1].Visible);
}

TEST(MassHaulBands, BadListsAreRefusedAndTheListKept)
{
    TTempFile f;
    TBrucknerBandList l;
    l.SetState();
    try {
        ReadBands(l, {{true, 9}, {true, 10}}, f.Path);
        ADD_FAILURE() << "code 10 read";
    } catch (const EMassHaulError& e) {
        EXPECT_STREQ(e.what(), "Invalid mode for stripe");
    }
    EXPECT_EQ(Codes(l), (std::vector<int32_t>{0, 4, 5, 1, 2, 3, 6, 7, 8, 9}));
    EXPECT_THROW(ReadBands(l, {{true, 9}}, f.Path, 1 << 30), EMassHaulError);
    EXPECT_THROW(ReadBands(l, {{true, 9}}, f.Path, 2), EMassHaulError);
    EXPECT_EQ(l.Bands.size(), 10u);
}

}  // namespace
}  // namespace vialtro
