// String lists and points in the parcels' records, and the default looks.
#include "parcels/kernel/kernel_streams.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::parcels;

// Writes string lists and points and reads them back, checking also what a failed read leaves
// behind. The lists go through three records in one file, the middle one damaged on purpose, so
// the third shows that a bad record does not spoil its successor.
TEST(KernelStreams, StringListsAndPointsSurviveARoundTrip)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "lists.qzw";
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Lists");
        SaveStringList({"Ιδιοκτησία 12", "", "B"}, s);
        // A record claiming more strings than it holds.
        StreamBeginRecord(s);
        // The count is a million but one string follows, so the loader must stop at the record's
        // end rather than trust the count.
        const int32_t n = 1000000;
        s.Write(&n, 4);
        StreamWriteAnsiText("μόνο", s);
        StreamEndRecord(s);
        SaveStringList({"after"}, s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "Lists");
    // Loading appends: the entry already in the list stays in front.
    std::vector<std::string> list{"kept"};
    ASSERT_TRUE(LoadStringList(list, s));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Ιδιοκτησία 12", "", "B"}));
    std::vector<std::string> cut;
    // The load fails, yet the string read before the shortage remains in the list.
    EXPECT_FALSE(LoadStringList(cut, s));
    ASSERT_GE(cut.size(), 1u);
    EXPECT_EQ(cut[0], "μόνο");
    std::vector<std::string> next;
    ASSERT_TRUE(LoadStringList(next, s)) << "the records after it are read";
    EXPECT_EQ(next, (std::vector<std::string>{"after"}));
    // No fourth record exists, so the end of the stream is reported as a failure too.
    EXPECT_FALSE(LoadStringList(next, s));
}

TEST(KernelStreams, PointsAreTwoDoubles)
{
    TMemoryStream m;
    WriteVector(m, TVector2{480000.25, 4200000.5});
    EXPECT_EQ(m.Size(), 16);
    m.Seek(0, TSeekOrigin::soBeginning);
    TVector2 v;
    ASSERT_TRUE(ReadVector(m, v));
    EXPECT_EQ(v.X, 480000.25);
    EXPECT_EQ(v.Y, 4200000.5);
    TVector2 w{1, 2};
    // The 16 bytes are used up, so this read fails and leaves the target's X as it was.
    EXPECT_FALSE(ReadVector(m, w));
    EXPECT_EQ(w.X, 1);
}

TEST(KernelStreams, TheTwoLooksOfAPolygonSet)
{
    EXPECT_EQ(DefaultViewSettings.fMarkers, -1);
    EXPECT_FALSE(DefaultViewSettings.fHighlightCurrentEdge);
    EXPECT_EQ(DefaultSelViewSettings.fMarkers, 3);
    EXPECT_EQ(DefaultSelViewSettings.fEdgeColor, (std::array<double, 3>{0, 0, 1}));
    EXPECT_EQ(DefaultSelViewSettings.fAreaColor, (std::array<double, 4>{0.1, 0.1, 0.8, 0.2}));
}
