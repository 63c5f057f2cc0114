// Drawings fetched from another library or another project file.
#include "sections/libraries/lib_gfx.h"
#include "sections/libraries/lib_curve.h"
#include "sections/tests/block_files.h"
#include "library_fixture.h"

#include "core/error.h"
#include "document/kes_file.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vialtro {
namespace {

using testing::PointsOf;
using testing::SetPoints;
using testing::TBlockFile;
using testing::TXY;

// The second point's x counts up 1, 2, 3 with the names, so a copied drawing can be told by its
// points even after it has been renamed.
TLibGfx Named(std::initializer_list<const char*> names)
{
    TLibGfx lib;
    double x = 1;
    for (const char* n : names) {
        auto c = TLibGfx::NewCurve();
        c->Name = n;
        SetPoints(*c, {{0, 0}, {x, 2}});
        x += 1;
        lib.Append(std::move(c));
    }
    return lib;
}

TEST(FetchDrawings, ATakenNameOrTheDefaultNameGetsOnesAppendedAndPointsAreCopiedInOrder)
{
    TLibGfx lib = Named({"A", "A1"});
    TLibGfx source = Named({"a", DefaultLibCurveName().c_str(), "B"});
    EXPECT_EQ(lib.AppendCopiesOf(source), 3);
    ASSERT_EQ(lib.Count(), 5);
    EXPECT_EQ(lib.iCurve(2)->Name, "a11");  // "a" and "a1" are taken, Latin letters fold
    // The default name is extended although lib holds no drawing called that, so a fetched drawing
    // never keeps the bare default name.
    EXPECT_EQ(lib.iCurve(3)->Name, DefaultLibCurveName() + "1");
    EXPECT_EQ(lib.iCurve(4)->Name, "B");
    EXPECT_EQ(PointsOf(*lib.iCurve(4)), (TXY{{0, 0}, {3, 2}}));
    EXPECT_EQ(source.Count(), 3);
}

TEST(FetchDrawings, FromAProjectFileTheSetsLibraryIsAppended)
{
    const TLibGfx stored = Named({"K", "L"});
    TBlockFile file;
    {
        auto container = TKesFile::Rewrite(file.Path());
        stored.Save(*container, "Sec3_v1");
        // The file must be complete and released before FetchFromProject opens the same path,
        // hence the close and the inner scope.
        container->Close();
    }
    TLibGfx lib = Named({"K"});
    EXPECT_EQ(lib.FetchFromProject(file.Path().string(), "Sec3_v1"), 2);
    ASSERT_EQ(lib.Count(), 3);
    // K is taken in lib, so the fetched one becomes K1, by the same rule as for copies from a
    // library in memory.
    EXPECT_EQ(lib.iCurve(1)->Name, "K1");
    EXPECT_EQ(lib.iCurve(2)->Name, "L");
    // Another set's descriptor finds no library there.
    EXPECT_EQ(lib.FetchFromProject(file.Path().string(), "Sec4_v1"), 0);
    EXPECT_EQ(lib.Count(), 3);
}

TEST(FetchDrawings, AFileThatIsNoContainerGivesTheContainersErrorAndAddsNothing)
{
    const std::string path = ::testing::TempDir() + "not_a_project.qzw";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the fetch opens it.
    std::ofstream(path, std::ios::binary) << "plain text, no container";
    TLibGfx lib = Named({"K"});
    EXPECT_THROW(lib.FetchFromProject(path, "Sec3_v1"), EVialtroError);
    EXPECT_EQ(lib.Count(), 1);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vialtro
