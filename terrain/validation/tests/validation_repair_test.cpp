/*
 * Runs TValidationRepair over small terrains built in memory and checks the finding texts, the
 * previewed actions and the terrain left after the repair. Most tests follow one path: build
 * points, lines or triangles, let ValidateTerrain fill the shared records behind ValidationData(),
 * call SetUpAll to turn findings into actions, then preview with ActionList and apply with Repair.
 * A few tests fill those records by hand and start from ProcessLists instead. The records are
 * global to the process, so they must be filled before the repair is set up and freed between
 * terrains.
 */
#include "terrain/validation/validation_repair.h"

#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vialtro {
namespace {

// Builds a terrain through helpers that hand back indexes, which the tests then use as point, line
// and triangle numbers.
struct TFixture {
    std::unique_ptr<TTerrain> T = std::make_unique<TTerrain>(nullptr);
    // The destructor body runs before T is destroyed, so the global records drop their pointer to
    // the terrain while it still exists.
    ~TFixture() { FreeValidationData(); }

    int32_t Point(double x, double y, double z = 0, const std::string& name = {})
    {
        TTerrainPoint& p = T->NewPoint();
        p.FX = x;
        p.FY = y;
        p.FZ = z;
        p.FName = name;
        return p.Index;
    }
    int32_t Line(int32_t kind, const std::vector<int32_t>& pts)
    {
        const int32_t l = T->NewLine(kind).Index;
        // The line is looked up by index for each vertex, so no reference to it is held while
        // vertices are added.
        for (int32_t p : pts) T->GetLine(l).NewPoint(*T, p);
        return l;
    }
    int32_t Triangle(int32_t a, int32_t b, int32_t c)
    {
        TTerrainTriangle& t = T->NewTriangle();
        t.Points = {a, b, c};
        return t.Index;
    }
    // A lattice 3 x 3 of spacing 10 (points 0..8), triangulated clockwise.
    void Lattice()
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) Point(c * 10, r * 10, 100);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // For r = 1, c = 1 the corners are a = 4, b = 5, d = 7, e = 8, giving triangles
                // (4, 7, 8) and (4, 8, 5). Four cells make eight triangles, numbered 0 to 7.
                const int32_t a = r * 3 + c, b = a + 1, d = a + 3, e = d + 1;
                Triangle(a, d, e);
                Triangle(a, e, b);
            }
        T->LinkTriangles();
        T->LinkPointsToTriangles();
    }
};

// Returns a copy, and at() throws on a line index out of range, so a lost line fails the test
// instead of reading stray memory.
std::vector<int32_t> Vertices(const TTerrain& T, int32_t l) { return T.POBList.at(static_cast<size_t>(l)).POBPointList; }

TEST(ValidationRepair, FindingTextsReadLetterClassCodeAndCapitalisedMessage)
{
    TFixture f;
    // Eighteen unnamed points make index 17 exist; a point without a name is shown by its index.
    for (int i = 0; i < 18; ++i) f.Point(i, 0);
    TValidationRepair r(*f.T);
    tnTEvent e;
    e.EventClass = evRejected;
    e.EventSubClass = 318;
    e.ItemIndex = 17;
    e.ItemClass = icPoint;
    EXPECT_EQ(r.FindingText(e), "E3318 : Ταυτίζεται με το σημείο 17");
    e.EventClass = evInvalid;
    e.EventSubClass = 300;
    e.ItemIndex = 4;
    e.ItemClass = icEdge;
    EXPECT_EQ(r.FindingText(e), "E1300 : Η πλευρά 4 δεν έχει οριστεί");
    // The event still carries edge 4 from the case before; the text for 101 does not mention it.
    e.EventClass = evExcepted;
    e.EventSubClass = 101;
    EXPECT_EQ(r.FindingText(e), "H2101 : Εξαιρέθηκε από τον χρήστη");
    // Greek letters take two bytes in UTF-8, so capitalising the first byte alone would not do.
    // The accent is kept, and final sigma shares its capital with the ordinary one.
    EXPECT_EQ(UpperFirst("όαση"), "Όαση");
    EXPECT_EQ(UpperFirst("ς"), "Σ");
}

TEST(ValidationRepair, CoincidentPointsMergeOnlyWithinOneCentimetreOfElevation)
{
    struct TCase {
        double za, zb;
        bool merged;
    };
    // A gap of 0.005 merges and one of 0.02 does not, while an elevation of 0 on either side
    // merges whatever the other is.
    for (const TCase c : {TCase{100, 100.005, true}, TCase{100, 100.02, false}, TCase{0, 102.5, true},
                          TCase{102.5, 0, true}}) {
        TFixture f;
        const int32_t a = f.Point(0, 0, c.za, "A"), b = f.Point(0, 0, c.zb, "B");
        f.Point(10, 0, 100);
        // Fails in all four cases: coincidence is judged on X and Y alone, and its code 318 counts
        // as structural from 300 up.
        ASSERT_FALSE(ValidateTerrain(*f.T, nullptr, true));
        TValidationRepair r(*f.T);
        r.SetUpAll();
        EXPECT_EQ(r.MergeSetUp, c.merged) << c.za << " " << c.zb;
        EXPECT_EQ(r.MergeChecked, c.merged);
        r.Repair();
        if (c.merged) {
            ASSERT_EQ(f.T->PointCount(), 2);
            EXPECT_EQ(f.T->GetPoint(a).FName, "A (B)");
            // The target keeps its own elevation unless that is 0, when it takes the other's: 0
            // and 102.5 leave 102.5.
            EXPECT_DOUBLE_EQ(f.T->GetPoint(a).Z(), c.za == 0 ? c.zb : c.za);
        } else {
            EXPECT_EQ(f.T->PointCount(), 3);
            (void)b;
        }
    }
}

TEST(ValidationRepair, ThreePointsOnOneMergeIntoItAndTheirUsersFollow)
{
    TFixture f;
    const int32_t p = f.Point(0, 0, 50);
    f.Point(0, 0, 50);
    f.Point(0, 0, 50, "B");
    f.Point(0, 0, 50);
    const int32_t q = f.Point(20, 0, 50), s = f.Point(0, 20, 50);
    // Vertex 3 is the last of the four coincident points, so the line starts on a point that the
    // merge removes.
    const int32_t l = f.Line(pobBreakline, {3, q, s});
    ASSERT_FALSE(ValidateTerrain(*f.T, nullptr, true));
    TValidationRepair r(*f.T);
    r.SetUpAll();
    const auto rows = r.ActionList();
    std::vector<std::string> merge;
    for (const auto& row : rows)
        if (row.System) merge.push_back(row.Object + " | " + row.Action);
    EXPECT_EQ(merge, (std::vector<std::string>{"Σημείο 0 | Συγχώνευση με πολλαπλά σημεία",
                                               "Σημείο 1 | Συγχώνευση με το σημείο 0",
                                               "Σημείο B | Συγχώνευση με το σημείο 0",
                                               "Σημείο 3 | Συγχώνευση με το σημείο 0"}));
    r.Repair();
    EXPECT_EQ(f.T->PointCount(), 3);
    // The target had no name, so it takes B as it stands; two named points would combine as "A
    // (B)".
    EXPECT_EQ(f.T->GetPoint(p).FName, "B");
    EXPECT_EQ(Vertices(*f.T, l).front(), p);
}

TEST(ValidationRepair, MergeChainsResolveToTheFinalTargetWithoutCycles)
{
    TFixture f;
    for (int i = 0; i < 4; ++i) f.Point(0, 0, 10);
    // No validation runs here, so one empty record per point is made by hand for the findings to
    // act on.
    ValidationData().Points.assign(4, {});
    TValidationRepair r(*f.T);
    r.ProcessLists();
    // Reports b as coincident with a, which makes a the merge target of b.
    auto coincide = [&](int32_t a, int32_t b) {
        tnTEvent e;
        e.EventSubClass = 318;
        e.ItemIndex = b;
        e.ItemClass = icPoint;
        r.SetUpFinding(e, a, icPoint);
    };
    coincide(2, 3);  // 3 -> 2
    coincide(1, 2);  // 2 -> 1, so 3 reaches 1 through 2
    coincide(3, 1);  // would close a cycle: ignored
    EXPECT_EQ(r.MergeTarget(3), 1);
    EXPECT_EQ(r.MergeTarget(1), 1);
    const int32_t t = f.Triangle(3, 2, 0);
    r.SetDefaultChecks();
    r.Merge();
    // Merging only renumbers vertices: 3 and 2 become 1, 0 stays, and the triangle remains in the
    // table although it now repeats a vertex.
    EXPECT_EQ(f.T->GetTriangle(t).Points, (std::array<int32_t, 3>{1, 1, 0}));
}

TEST(ValidationRepair, RelinkCollapsesRepeatsClosesRingsAndDropsBrokenVertices)
{
    TFixture f;
    for (int i = 0; i < 10; ++i) f.Point(i * 10, (i % 3) * 7);
    f.Line(pobBreakline, {4, 7, 7, 9});
    // The ring repeats its first vertex at the end. Boundaries are closed implicitly from last to
    // first, so this counts as a doubled neighbour.
    f.Line(pobPerimeter, {1, 2, 3, 1});
    const int32_t bad = f.Line(pobBreakline, {5, 6, 8});
    // Validation replaces the bad index with 0 in its own copy of the line, while the terrain
    // keeps 999. A repair that took vertices from the copy would bring in point 0.
    f.T->GetLine(bad).POBPointList[1] = 999;  // names no point
    ASSERT_FALSE(ValidateTerrain(*f.T, nullptr, true));
    TValidationRepair r(*f.T);
    r.SetUpAll();
    EXPECT_TRUE(r.RelinkRequired);
    EXPECT_TRUE(r.RelinkChecked);
    r.Repair();
    ASSERT_EQ(f.T->POBCount(), 3);
    EXPECT_EQ(Vertices(*f.T, 0), (std::vector<int32_t>{4, 7, 9}));
    EXPECT_EQ(Vertices(*f.T, 1), (std::vector<int32_t>{5, 8})) << "the broken vertex is dropped, not point 0";
    EXPECT_EQ(Vertices(*f.T, 2), (std::vector<int32_t>{1, 2, 3}));
}

TEST(ValidationRepair, EraseCodesByKind)
{
    struct TCase {
        int32_t Class, Code;
        bool Erased;
    };
    for (const TCase c : {TCase{icEdge, 204, true}, {icEdge, 305, true}, {icEdge, 310, true}, {icEdge, 302, false},
                          {icTriangle, 302, true}, {icTriangle, 309, true}, {icTriangle, 310, false},
                          {icBreakline, 311, true}, {icBreakline, 312, true}, {icBreakline, 315, false},
                          {icBoundary, 312, true}, {icBoundary, 311, false}}) {
        TFixture f;
        TValidationData& d = ValidationData();
        // AddEvent silently ignores a key without a record, so each table gets one entry for key 0
        // to find.
        d.Edges.assign(1, {});
        d.Triangles.assign(1, {});
        d.Breaklines.assign(1, {});
        d.Boundaries.assign(1, {});
        d.Points.assign(1, {});
        AddEvent(c.Class == icBreakline || c.Class == icBoundary ? PackLineItem(0, 0) : 0, c.Class, evInvalid, c.Code,
                 false);
        TValidationRepair r(*f.T);
        r.ProcessLists();
        EXPECT_EQ(d.Record(0, c.Class)->ActionSys == sysErase, c.Erased) << c.Class << " " << c.Code;
        EXPECT_EQ(r.RelinkRequired, c.Erased);
        FreeValidationData();
    }
}

TEST(ValidationRepair, NothingToDoPreviewsNoRowAndAUserDeleteShowsOneBlackRow)
{
    TFixture f;
    f.Lattice();
    ASSERT_TRUE(ValidateTerrain(*f.T, nullptr, false));
    TValidationRepair r(*f.T);
    r.SetUpAll();
    EXPECT_FALSE(r.RelinkChecked);
    EXPECT_TRUE(r.ActionList().empty());
    // The choices are written straight into the records after SetUpAll, and the next ActionList
    // call picks them up without a new set-up.
    ValidationData().Triangles[5].Action = usrDelete;
    ValidationData().Edges[2].Action = usrDelete;
    const auto rows = r.ActionList();
    ASSERT_EQ(rows.size(), 1u) << "edge choices are never applied, so never previewed";
    EXPECT_EQ(rows[0].Object, "Τρίγωνο 5");
    EXPECT_EQ(rows[0].Action, "Διαγραφή");
    EXPECT_FALSE(rows[0].System);
    r.Repair();
    EXPECT_EQ(f.T->TriangleCount(), 7);
}

TEST(ValidationRepair, WrongOrientationIsMendedEvenWithBothBoxesUnchecked)
{
    TFixture f;
    f.Lattice();
    // Triangle 0 turns from (0, 3, 4) to (0, 4, 3), which is counter-clockwise. Validation raises
    // a general flag for this and puts no finding on the triangle, so the repair has to act on the
    // flag.
    std::swap(f.T->GetTriangle(0).Points[1], f.T->GetTriangle(0).Points[2]);
    ValidateTerrain(*f.T, nullptr, false);
    ASSERT_TRUE(ValidationData().WrongTriangleOrientation);
    TValidationRepair r(*f.T);
    r.SetUpAll();
    r.RelinkChecked = r.MergeChecked = false;
    EXPECT_EQ(r.ActionList().size(), 1u);
    r.Repair();
    FreeValidationData();
    // Validation resets its flags and rebuilds its records first, so success here can only come
    // from the mended terrain.
    EXPECT_TRUE(ValidateTerrain(*f.T, nullptr, false));
}

TEST(ValidationRepair, UserDeleteOfAMergeTargetWaitsOnTheMergeBox)
{
    for (bool merge : {true, false}) {
        TFixture f;
        f.Point(0, 0, 10, "A");
        f.Point(0, 0, 10, "B");
        f.Point(10, 0, 10, "C");
        ValidateTerrain(*f.T, nullptr, true);
        TValidationRepair r(*f.T);
        r.SetUpAll();
        // The lower index of a coincident pair is the target, so A is the point that B merges
        // into.
        ASSERT_EQ(ValidationData().Points[0].ActionSys, sysMerge1);
        ValidationData().Points[0].Action = usrDelete;
        r.MergeChecked = merge;
        r.Repair();
        std::vector<std::string> names;
        for (int32_t i = 0; i < f.T->PointCount(); ++i) names.push_back(f.T->GetPoint(i).FName);
        // Sorted so that the check does not depend on the order in which the repair leaves the
        // points.
        std::sort(names.begin(), names.end());
        // With the merge box checked the merge wins over the user's delete and A survives;
        // unchecked, A is deleted and B stays by itself.
        EXPECT_EQ(names, merge ? (std::vector<std::string>{"A (B)", "C"}) : (std::vector<std::string>{"B", "C"}));
    }
}

}  // namespace
}  // namespace vialtro
