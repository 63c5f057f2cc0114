// The road model's stream: what is stored comes back and writes the same
// bytes again; a damaged stream is refused and leaves the stream after the
// model.
#include "view3d/road/road_model.h"

#include "core/memory_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "view3d/road/tests/road_model_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace vialtro;
using namespace vialtro::testing_road;

namespace {

// A positive value, so a sentinel that was read cannot be confused with the -1 that Read gives
// when no record follows the model.
constexpr int32_t Sentinel = 0x5EED;

// Holds one container file per test. Write saves a model and the sentinel record, and Read loads
// it again and reports what stands behind it. Bytes and RecordSizes open the same file to look at
// the stored form, so they describe whichever model was written last.
class RoadModelStream : public ::testing::Test {
protected:
    // Test name and process id together keep tests that run at the same time in separate processes
    // from sharing a file. The initialiser can ask for the current test because gtest constructs
    // the fixture anew for each one.
    std::filesystem::path File =
        std::filesystem::path(::testing::TempDir()) /
        ("road_model_stream_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
         std::to_string(::getpid()) + ".qzw");
    // The lists get a pointer to this member. The fixture outlives the test body, so the pointer
    // holds as long as the lists do.
    TIdentitySpace Space;
    // Removing a path that does not exist is no error, so a test that never calls Write passes
    // through here too.
    void TearDown() override { std::filesystem::remove(File); }

    // The model's stream and then a record holding the sentinel.
    void Write(const TCSectionList& L)
    {
        // Tests call Write more than once on the same path, and their later checks count on the
        // new model replacing the earlier one.
        auto container = TKesFile::Rewrite(File);
        TRecordStream s = TRecordStream::CreateNew(*container, "Road");
        L.SaveToStream(s);
        StreamBeginRecord(s);
        TFieldWriter(s).Int32(Sentinel);
        StreamEndRecord(s);
        // The stream is closed before the container that it writes into.
        s.Close();
        container->Close();
    }
    // The model read back; the sentinel that follows it, -1 when the model
    // read left the stream anywhere else.
    int32_t Read(TCSectionList& L, std::string* Error = nullptr)
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Road");
        try {
            L.LoadFromStream(s);
        } catch (const EVialtroError& e) {
            // A refusal does not end the read: control goes on to the next record, which is how a
            // test learns where the failed load left the stream. Exceptions of other types are not
            // caught and fail the test.
            if (Error)
                *Error = e.what();
        }
        const int32_t length = StreamReadRecord(s);
        if (length < 0)
            return -1;
        TFieldReader r(s, length);
        const int32_t v = r.Int32();
        StreamEndRecord(s);
        return v;
    }
    std::string Bytes()
    {
        // Goes through the block stream instead of record by record, so two results compare the
        // stored stream as a whole and not just the fields a reader would pick out.
        auto container = TKesFile::CreateRead(File);
        TBlockStream b(*container, "Road");
        std::string bytes(size_t(b.Size()), '\0');
        b.Read(bytes.data(), int32_t(bytes.size()));
        return bytes;
    }
    std::vector<int32_t> RecordSizes()
    {
        auto container = TKesFile::CreateRead(File);
        TRecordStream s(*container, "Road");
        std::vector<int32_t> sizes;
        // A negative length ends the loop. Ending a record without reading its fields moves on to
        // the next one. The sentinel's record is counted too.
        for (int32_t n; (n = StreamReadRecord(s)) >= 0;) {
            sizes.push_back(n);
            StreamEndRecord(s);
        }
        return sizes;
    }
};

// The fixture road with guard rails on both sides of two sections.
void BuildFixture(TTestRoad& Road, TCSectionList& L)
{
    // The damage cases index into this model, among others triangle 5, vertex 9, section 3 and
    // frame 4, so a smaller fixture would put them out of range.
    AddFixtureSections(Road, 8, 12.5, 4);
    Build(L, 0.6, 1.2, true);
    L.CSections[1]->Barriers.push_back({TCSectionBarrierKind::bkSingleLeft, -5.5});
    L.CSections[2]->Barriers.push_back({TCSectionBarrierKind::bkSingleRight, 5.25});
    // 37.5 has an exact binary form, so the test can compare it for equality after the round trip.
    L.VisibilityMarkerPlaces[1] = {true, 37.5};
}

}  // namespace

TEST_F(RoadModelStream, ReadModelWritesTheSameBytesAndKeepsCapGroundLinesAndSidePoints)
{
    TTestRoad road;
    TCSectionList a(&road, &Space);
    BuildFixture(road, a);
    Write(a);
    const std::string first = Bytes();

    // With no road behind it, this model can get its sections only from the stream.
    TCSectionList b(nullptr, &Space);
    ASSERT_EQ(Read(b), Sentinel);
    ASSERT_EQ(b.CSections.size(), a.CSections.size());
    for (size_t i = 0; i < a.CSections.size(); ++i) {
        const TCSection& x = *a.CSections[i];
        const TCSection& y = *b.CSections[i];
        EXPECT_EQ(y.Name, x.Name);
        EXPECT_EQ(y.Points[1].size(), x.Points[1].size()) << i;
        for (int side = 0; side < 2; ++side) {
            ASSERT_EQ(y.SidePoints[side].size(), x.SidePoints[side].size()) << i;
            for (size_t k = 0; k < x.SidePoints[side].size(); ++k)
                EXPECT_EQ(y.SidePoints[side][k].Index, x.SidePoints[side][k].Index);
        }
        EXPECT_EQ(y.Segments.size(), x.Segments.size()) << i;
        EXPECT_EQ(y.Barriers.size(), x.Barriers.size()) << i;
        // The link has to lead to the neighbour within the model just read, and the first section
        // has none.
        EXPECT_EQ(y.PrevCSection, i ? b.CSections[i - 1].get() : nullptr);
        // Not stored: the section's plan point and grade.
        EXPECT_EQ(y.Slope, 0.0);
    }
    ASSERT_EQ(b.CSectionTriangles.size(), a.CSectionTriangles.size());
    for (size_t i = 0; i < a.CSectionTriangles.size(); ++i) {
        EXPECT_EQ(b.CSectionTriangles[i].TaskIndex, a.CSectionTriangles[i].TaskIndex);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(b.CSectionTriangles[i].V[k], a.CSectionTriangles[i].V[k]);
    }
    EXPECT_EQ(b.CSectionEdges.size(), a.CSectionEdges.size());
    EXPECT_EQ(b.SegmentTasks.size(), a.SegmentTasks.size());
    EXPECT_EQ(b.LaneSettings.LaneCountL, a.LaneSettings.LaneCountL);
    EXPECT_EQ(b.RoadClass, a.RoadClass);
    EXPECT_TRUE(b.VisibilityMarkerPlaces[1].Valid);
    EXPECT_EQ(b.VisibilityMarkerPlaces[1].Position, 37.5);
    ASSERT_EQ(b.T3dFrames.size(), a.T3dFrames.size());
    // V85Speed is expected to be zero after reading whatever the built model held, while LimitL of
    // the same frame must come back.
    EXPECT_EQ(b.T3dFrames[3].V85Speed, 0.0);
    EXPECT_EQ(b.T3dFrames[3].LimitL, a.T3dFrames[3].LimitL);
    for (const TCSectionVertex& v : b.CSectionVertices)
        EXPECT_NE(v.Triangle, nullptr);

    // This overwrites the file, which is why the first bytes were taken beforehand.
    Write(b);
    EXPECT_EQ(Bytes(), first);

    // Nine records, the vertices 29 bytes each after their count.
    const std::vector<int32_t> sizes = RecordSizes();
    // The tenth is the sentinel's record.
    ASSERT_EQ(sizes.size(), 10u);
    // For example, 100 vertices give 4 + 29 * 100 = 2904 bytes.
    EXPECT_EQ(sizes[6], int32_t(4 + 29 * a.CSectionVertices.size()));
    EXPECT_EQ(sizes[7], int32_t(4 + 16 * a.CSectionTriangles.size()));

    // The stream's bytes as committed (also the seed of the stream's fuzz
    // corpus).
    const std::string path = std::string(VIALTRO_TEST_DATA) + "/road_model_stream_golden.bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::ofstream(path, std::ios::binary) << first;
        FAIL() << "no golden; written: " << path;
    }
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(first.size(), want.str().size());
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not two binary
    // strings.
    EXPECT_TRUE(first == want.str()) << "the fixture model writes other bytes than the committed stream";
}

TEST_F(RoadModelStream, ModelOfTheSideTaskAloneWritesZeroCountsAndColoursAsBytes)
{
    TCSectionList empty(nullptr, &Space);
    Write(empty);
    TCSectionList back(nullptr, &Space);
    ASSERT_EQ(Read(back), Sentinel);
    // A new list already holds one task, and reading must not add a second. The task pushed below
    // therefore lands at index 1.
    EXPECT_EQ(back.SegmentTasks.size(), 1u);
    EXPECT_TRUE(back.CSections.empty());
    EXPECT_TRUE(back.CSectionTriangles.empty());
    const std::vector<int32_t> sizes = RecordSizes();
    ASSERT_EQ(sizes.size(), 10u);
    EXPECT_EQ(sizes[0], 4);  // N = 0
    EXPECT_EQ(sizes[1], 4);  // S = 0

    TCSectionList grey(nullptr, &Space);
    TCSectionSegmentTask t;
    t.Id = 6;
    t.Family = 2;
    t.Name = "Ασφαλτος";
    t.Color = {0.5, 0.5, 0.5};
    grey.SegmentTasks.push_back(t);
    Write(grey);
    const std::string bytes = Bytes();
    // The length is given because the last byte is zero, where a plain C string would end after
    // three bytes.
    const std::string colour("\x80\x80\x80\x00", 4);
    EXPECT_NE(bytes.find(colour), std::string::npos);
    TCSectionList greyBack(nullptr, &Space);
    ASSERT_EQ(Read(greyBack), Sentinel);
    ASSERT_EQ(greyBack.SegmentTasks.size(), 2u);
    EXPECT_EQ(greyBack.SegmentTasks[1].Name, "Ασφαλτος");
    // The round trip loses precision: 0.5 is stored as the byte 0x80, which is 128, and comes back
    // as 128 / 255, about 0.502.
    EXPECT_EQ(greyBack.SegmentTasks[1].Color.X, 128 / 255.0);
    EXPECT_EQ(greyBack.SegmentTasks[1].Family, 2);
}

TEST_F(RoadModelStream, DamagedModelIsRefusedAndTheStreamStandsAfterIt)
{
    // Each entry spoils one value in an otherwise good model. The indices cover both sides of the
    // valid range, such as 1 << 20 and -2. The lane case uses a finite, positive number, so a test
    // for NaN alone would not catch it.
    const std::vector<std::pair<const char*, std::function<void(TCSectionList&)>>> damage = {
        {"triangle vertex", [](TCSectionList& L) { L.CSectionTriangles[5].V[1] = 1 << 20; }},
        {"negative triangle vertex", [](TCSectionList& L) { L.CSectionTriangles[0].V[0] = -2; }},
        {"profile point vertex", [](TCSectionList& L) { L.CSections[3]->Points[0][1].Index = 100000; }},
        {"side point vertex", [](TCSectionList& L) { L.CSections[2]->SidePoints[0].at(0).Index = -1; }},
        {"strip outline vertex", [](TCSectionList& L) { L.CSectionPolygons[0].SetItem(0, 1 << 24); }},
        {"unknown task code", [](TCSectionList& L) { L.CSections[0]->Points[0][0].TaskId = 4242; }},
        {"guard rail kind", [](TCSectionList& L) { L.CSections[0]->Barriers.push_back({TCSectionBarrierKind(7), 1}); }},
        {"vertex not a number", [](TCSectionList& L) { L.CSectionVertices[9].Pos.Y = std::nan(""); }},
        {"frame not a number", [](TCSectionList& L) { L.T3dFrames[2].Angle = std::nan(""); }},
        {"section curve point not a number",
         [](TCSectionList& L) { L.CSections[1]->Curves.at(0)->Points.at(1).PosCSec.Y = std::nan(""); }},
        {"a million lanes", [](TCSectionList& L) { L.LaneSettings.Circulation = 1e-6; }},
    };
    for (const auto& [what, spoil] : damage) {
        // Every case builds its own road and model, so the damage of one does not carry into the
        // next.
        TTestRoad road;
        TCSectionList a(&road, &Space);
        BuildFixture(road, a);
        spoil(a);
        Write(a);
        TCSectionList b(nullptr, &Space);
        std::string error;
        // EXPECT lets the remaining cases run after a failure, and the label tells which one it
        // was.
        EXPECT_EQ(Read(b, &error), Sentinel) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    // An unlimited sight distance is a value, not damage.
    TTestRoad road;
    TCSectionList a(&road, &Space);
    BuildFixture(road, a);
    // HUGE_VAL is infinity here, so a check that accepted only finite numbers would wrongly refuse
    // this frame.
    a.T3dFrames[4].VisibilityR = HUGE_VAL;
    Write(a);
    TCSectionList b(nullptr, &Space);
    std::string error;
    EXPECT_EQ(Read(b, &error), Sentinel);
    EXPECT_EQ(error, "");
    EXPECT_EQ(b.T3dFrames[4].VisibilityR, HUGE_VAL);
}

// A plain memory stream (the render grid's) answers the record controls with
// no length: the fields that a record of known length reads at once are
// read there one by one, and the model comes back whole, its strip outlines
// too, instead of a run the size of an unknown length being asked for.
TEST_F(RoadModelStream, ModelReadsBackWholeFromAPlainStreamOfUnknownRecordLengths)
{
    TTestRoad road;
    TCSectionList a(&road, &Space);
    BuildFixture(road, a);
    // Without outlines the loop that compares them would pass having checked nothing.
    ASSERT_FALSE(a.CSectionPolygons.empty());
    TMemoryStream plain;
    a.SaveToStream(plain);
    // Saving leaves the position at the end, so the stream has to be rewound before loading.
    plain.Seek(0, TSeekOrigin::soBeginning);
    TCSectionList b(nullptr, &Space);
    ASSERT_NO_THROW(b.LoadFromStream(plain));
    ASSERT_EQ(b.CSectionPolygons.size(), a.CSectionPolygons.size());
    for (size_t i = 0; i < a.CSectionPolygons.size(); ++i)
        EXPECT_TRUE(std::ranges::equal(b.CSectionPolygons[i].Items(), a.CSectionPolygons[i].Items())) << i;
    ASSERT_EQ(b.CSectionTriangles.size(), a.CSectionTriangles.size());
    ASSERT_EQ(b.CSections.size(), a.CSections.size());
    for (size_t i = 0; i < a.CSections.size(); ++i) {
        EXPECT_EQ(b.CSections[i]->SidePoints[0].size(), a.CSections[i]->SidePoints[0].size()) << i;
        EXPECT_EQ(b.CSections[i]->Curves.size(), a.CSections[i]->Curves.size()) << i;
    }
    // Takes the place of the sentinel: a load that stopped early would leave the position short of
    // the size.
    EXPECT_EQ(plain.Seek(0, TSeekOrigin::soCurrent), plain.Size());
}
