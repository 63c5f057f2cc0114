// Joining a work line into its target: the turn rule, open and closed
// shape walks, the faults of a walk that breaks off, bad input, and the
// areas made between two lines.
#include "sections/curve_join.h"

#include "core/message_box.h"
#include "curve_fixture.h"
#include "sections/curve_areas.h"
#include "sections/curve_walk.h"
#include "sections/embado.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

using TXY = std::vector<std::pair<double, double>>;

// The message as recorded ends with the text given.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The message boxes shown while it lives.
struct TShownBoxes {
    std::vector<std::string> Texts;
    TMessageBoxHandler Old;
    TShownBoxes()
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return 0;
        });
    }
    ~TShownBoxes() { SetMessageBoxHandler(Old); }
};

std::vector<int32_t> InOuts(const TCurve& c)
{
    std::vector<int32_t> v;
    for (const TSecPoint* p : c.PList)
        v.push_back(p->InOut);
    return v;
}

std::vector<int32_t> Tomhs(const TCurve& c)
{
    std::vector<int32_t> v;
    for (const TSecPoint* p : c.PList)
        v.push_back(p->Tomh);
    return v;
}

}  // namespace

TEST(TurnRule, LeftmostKeepsToTheUpperLineAndRightmostToTheLower)
{
    constexpr double none = -98765;
    struct TCase {
        double a, b, c, e;
        int32_t left, right;
    };
    // Walking along B to the right (back 180, on 0) meeting a line that goes
    // up (45) or down (315) forward, or comes from behind.
    const std::vector<TCase> cases{
        {180, 0, none, 45, 3, 1},
        {180, 0, none, 315, 1, 3},
        {180, 0, 135, none, 2, 1},
        {180, 0, 225, none, 1, 2},
        {180, 0, 135, 45, 2, 1},
        {180, 0, 225, 315, 1, 2},
        {180, none, none, none, 0, 0},
        {180, none, none, 90, 3, 3},
        {180, none, 270, none, 2, 2},
        // A direction equal to the way back measures 0 for b and c on the
        // left, 360 in every other case.
        {180, 180, none, 90, 3, 3},
        {180, none, 180, 180, 3, 3},
        // Ties go to the later candidate.
        {180, 90, 90, none, 2, 2},
        {180, 90, none, 90, 3, 3},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PickLeftmostContinuation(c.a, c.b, c.c, c.e), c.left) << c.a << " " << c.b << " " << c.c << " "
                                                                         << c.e;
        EXPECT_EQ(PickRightmostContinuation(c.a, c.b, c.c, c.e), c.right)
            << c.a << " " << c.b << " " << c.c << " " << c.e;
    }
}

TEST(JoinAtoBinN, OpenLineTakesTheUpperOrLowerOutline)
{
    struct TCase {
        int32_t mode;
        TXY expected;
    };
    const std::vector<TCase> cases{
        {1, {{0, 0}, {3, 0}, {5, 2}, {7, 0}, {10, 0}}},
        {2, {{0, 0}, {3, 0}, {7, 0}, {10, 0}}},
    };
    for (const TCase& c : cases) {
        TCurveTestSection s;
        TCurve* B = s.Curve({{0, 0}, {10, 0}});
        TCurve* A = s.Curve({{3, 0}, {5, 2}, {7, 0}});
        const TXY before = XYs(*A);
        EXPECT_TRUE(JoinAtoBinN(A, B, B, c.mode)) << c.mode;
        EXPECT_EQ(XYs(*B), c.expected) << c.mode;
        EXPECT_EQ(XYs(*A), before);
        for (int32_t t : Tomhs(*B))
            EXPECT_EQ(t, -1);
    }
}

TEST(JoinAtoBinN, OpenTrenchIsCutIntoTheGroundWithItsStretchMarked)
{
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}});
    TCurve* A = s.Curve({{2, 1}, {2, -2}, {6, -2}, {6, 1}});
    TCurve* N = s.Curve({});
    EXPECT_TRUE(JoinAtoBinN(A, B, N, 3));
    EXPECT_EQ(XYs(*N), (TXY{{0, 0}, {2, 0}, {2, -2}, {6, -2}, {6, 0}, {10, 0}}));
    EXPECT_EQ(InOuts(*N), (std::vector<int32_t>{0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(XYs(*B), (TXY{{0, 0}, {10, 0}}));
}

TEST(JoinAtoBinN, ClosedRectangleGivesItsUpperOrLowerPart)
{
    struct TCase {
        int32_t mode;
        TXY expected;
    };
    const std::vector<TCase> cases{
        {3, {{0, 0}, {2, 0}, {2, 1}, {6, 1}, {6, 0}, {10, 0}}},
        {4, {{0, 0}, {2, 0}, {2, -2}, {6, -2}, {6, 0}, {10, 0}}},
    };
    for (const TCase& c : cases) {
        TCurveTestSection s;
        TCurve* B = s.Curve({{0, 0}, {10, 0}});
        // Clockwise, closed, its closing point on neither crossing.
        TCurve* A = s.Curve({{2, -2}, {2, 1}, {6, 1}, {6, -2}, {2, -2}});
        EXPECT_TRUE(JoinAtoBinN(A, B, B, c.mode)) << c.mode;
        EXPECT_EQ(XYs(*B), c.expected) << c.mode;
    }
}

TEST(JoinAtoBinN, OneCrossingOnlyGivesFalseAndTheTarget)
{
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}});
    TCurve* A = s.Curve({{3, 1}, {5, -2}});
    TCurve* N = s.Curve({{1, 1}, {2, 2}});
    EXPECT_FALSE(JoinAtoBinN(A, B, N, 1));
    EXPECT_EQ(XYs(*N), XYs(*B));
    EXPECT_FALSE(JoinAtoBinN(A, B, B, 1));
    EXPECT_EQ(XYs(*B), (TXY{{0, 0}, {10, 0}}));
}

TEST(JoinAtoBinN, WalkThatBreaksOffFailsAndKeepsTheTarget)
{
    // Not trimmed first: mode 2 turns down along A at (3,0) and reaches A's
    // end at a point that is no crossing.
    TShownBoxes boxes;
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}}, 0, 1);
    TCurve* A = s.Curve({{2, -1}, {5, 2}, {8, -1}}, 0, 2);
    EXPECT_FALSE(JoinAtoBinN(A, B, B, 2));
    EXPECT_EQ(XYs(*B), (TXY{{0, 0}, {10, 0}}));
    // Into the section's messages, never a box: a join runs inside a
    // section's computation, on a worker of a pass.
    ASSERT_EQ(s.set.Texts().size(), 1u);
    EXPECT_TRUE(EndsWith(s.set.Texts()[0], "Λάθος στην ένωση γραμμών. E3 JoinAtoBinN  A=" + A->GetName() +
                                               ",  B=" + B->GetName()));
    EXPECT_TRUE(boxes.Texts.empty());
    // Into another line: it receives the target's points.
    TCurve* N = s.Curve({{7, 7}, {8, 8}});
    EXPECT_FALSE(JoinAtoBinN(A, B, N, 2));
    EXPECT_EQ(XYs(*N), XYs(*B));
}

TEST(JoinAtoBinN, BadInputIsRefusedBeforeAnyWalk)
{
    TShownBoxes boxes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        TCurveTestSection s;
        TCurve* B = s.Curve({{0, 0}, {10, 0}});
        TCurve* A = s.Curve({{3, 0}, {5, bad}, {7, 0}});
        EXPECT_FALSE(JoinAtoBinN(A, B, B, 1));
        EXPECT_EQ(XYs(*B), (TXY{{0, 0}, {10, 0}}));
        ASSERT_EQ(s.set.Texts().size(), 1u);
        EXPECT_TRUE(EndsWith(s.set.Texts()[0], "Η γραμμή \"" + A->GetNameId() +
                                                   "\" έχει σημεία με συντεταγμένες που δεν είναι αριθμοί."));
        // Not finite in the target: nothing joined either.
        EXPECT_FALSE(JoinAtoBinN(B, A, A, 1));
    }
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}});
    TCurve* one = s.Curve({{3, 0}});
    TCurve* empty = s.Curve({});
    TCurve* A = s.Curve({{3, 0}, {5, 2}, {7, 0}});
    TCurve* N = s.Curve({{1, 1}, {2, 2}});
    EXPECT_FALSE(JoinAtoBinN(one, B, N, 1));
    EXPECT_FALSE(JoinAtoBinN(A, empty, N, 1));
    EXPECT_EQ(XYs(*N), (TXY{{1, 1}, {2, 2}}));
    EXPECT_FALSE(JoinAtoBinN(A, B, N, 5));
    EXPECT_FALSE(JoinAtoBinN(nullptr, B, N, 1));
    EXPECT_EQ(XYs(*N), (TXY{{1, 1}, {2, 2}}));
    EXPECT_TRUE(boxes.Texts.empty());
}

TEST(JoinAtoBinN, ClosingPointOnACrossingCountsOnce)
{
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}});
    // Closed, starting and ending at the crossing (2,0).
    TCurve* A = s.Curve({{2, 0}, {2, 1}, {6, 1}, {6, -2}, {2, -2}, {2, 0}});
    EXPECT_TRUE(JoinAtoBinN(A, B, B, 1));
    EXPECT_EQ(XYs(*B), (TXY{{0, 0}, {2, 0}, {2, 1}, {6, 1}, {6, 0}, {10, 0}}));
}

TEST(JoinAtoBinN, CircledShapeJoinEndsWithinTheSizeLimit)
{
    // A zigzag A crossing B at each of its points makes the walk switch at
    // every crossing; a target that holds many points coinciding with A's
    // crossings is walked more than once only through the loop.
    TShownBoxes boxes;
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}});
    TCurve* A = s.Curve({{1, 1}, {2, -1}, {3, 1}, {4, -1}, {5, 1}, {6, -1}, {1, 1}});
    TCurve* N = s.Curve({{7, 7}, {8, 8}});
    // A closed A walked in a circle: whatever the result, the join ends, the
    // target keeps its two points when it fails, and no result holds more
    // than the limit of A + B + 100 points.
    const bool ok = JoinAtoBinN(A, B, N, 2);
    EXPECT_LE(N->Count(), A->Count() + B->Count() + 101);
    if (!ok) {
        EXPECT_TRUE(XYs(*N) == (TXY{{7, 7}, {8, 8}}) || XYs(*N) == XYs(*B));
    }
    EXPECT_EQ(XYs(*B), (TXY{{0, 0}, {10, 0}}));
}

TEST(CreateAreasBetween, RightmostWalkMakesTheRegionBelowTheGround)
{
    struct TCase {
        int32_t way;
        size_t items;
    };
    for (const TCase& c : std::vector<TCase>{{2, 1}, {6, 1}, {1, 0}, {5, 0}}) {
        TCurveTestSection s;
        TCurve* B = s.Curve({{0, 0}, {10, 0}}, 0, 1);
        TCurve* A = s.Curve({{2, 0}, {5, -3}, {8, 0}}, 0, 2);
        CreateAreasBetween(A, B, c.way);
        ASSERT_EQ(static_cast<size_t>(s.section.Embada.Count()), c.items) << c.way;
        if (c.items == 0)
            continue;
        const TEmbado& e = *s.section.Embada.GetItem(0);
        EXPECT_EQ(XYs(*A), (TXY{{2, 0}, {5, -3}, {8, 0}}));
        TXY ring;
        for (const TSecPoint* p : e.PList)
            ring.emplace_back(p->X(), p->Y());
        EXPECT_EQ(ring, (TXY{{2, 0}, {5, -3}, {8, 0}, {2, 0}})) << c.way;
        EXPECT_DOUBLE_EQ(e.Embado(), 9) << c.way;
        EXPECT_EQ(e.eCode(), A->Catalogue().Ergasia(2).eCodePlus());
        EXPECT_EQ(e.CurveId, A->id);
    }
}

TEST(CreateAreasBetween, ClosedWalkTakesPlusOrMinusCodeBySign)
{
    // Way 3 and way 4 mirror each other.
    std::vector<int32_t> codes;
    for (int32_t way : {3, 4}) {
        TCurveTestSection s;
        TCurve* B = s.Curve({{0, 0}, {10, 0}}, 0, 1);
        TCurve* A = s.Curve({{2, 0}, {5, -3}, {8, 0}}, 0, 2);
        CreateAreasBetween(A, B, way);
        ASSERT_EQ(s.section.Embada.Count(), 1) << way;
        const TEmbado& e = *s.section.Embada.GetItem(0);
        TXY ring;
        for (const TSecPoint* p : e.PList)
            ring.emplace_back(p->X(), p->Y());
        EXPECT_EQ(ring, (TXY{{2, 0}, {5, -3}, {8, 0}, {2, 0}})) << way;
        EXPECT_DOUBLE_EQ(e.Embado(), 9) << way;
        codes.push_back(e.eCode());
        EXPECT_EQ(e.PList.GetItem(3)->eCode, 0);
    }
    const TErgasiaItem& w = BuiltInErgasies().Ergasia(2);
    // The ring runs anticlockwise (area -9): way 3 takes the minus code,
    // way 4 the plus code.
    EXPECT_EQ(codes, (std::vector<int32_t>{w.eCodeMinus(), w.eCodePlus()}));
}

TEST(CreateAreasBetween, RegionsOfNoAreaMakeNoItem)
{
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}}, 0, 1);
    // A sliver of area 0.000009 and one of 0.00001.
    TCurve* A = s.Curve({{2, 0}, {3, -0.000009}, {4, 0}, {5, -0.00001}, {6, 0}}, 0, 2);
    CreateAreasBetween(A, B, 2);
    EXPECT_EQ(s.section.Embada.Count(), 0);
    TCurve* C = s.Curve({{2, 0}, {3, -0.001}, {4, 0}}, 0, 2);
    CreateAreasBetween(C, B, 2);
    EXPECT_EQ(s.section.Embada.Count(), 1);
    CreateAreasBetween(C, B, 7);
    CreateAreasBetween(nullptr, B, 2);
    EXPECT_EQ(s.section.Embada.Count(), 1);
}

TEST(DropZeroAreaCrossings, CrossingsWithAreaOnEitherSideAreKept)
{
    TCurveTestSection s;
    TCurve* C1 = s.Curve({{0, 0}, {10, 0}});
    // Crosses at 2 and 8, touches at 5: every piece between them has area.
    TCurve* C2 = s.Curve({{1, 1}, {3, -1}, {5, 0}, {7, -1}, {9, 1}});
    TTomes T;
    C1->FindTomes(*C2, T);
    ASSERT_EQ(T.GetCount(), 3);
    DropZeroAreaCrossings(*C1, *C2, T, swCurve1);
    EXPECT_EQ(T.GetCount(), 3);
    TTomes none;
    DropZeroAreaCrossings(*C1, *C2, none, swCurve1);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(DropZeroAreaCrossings, TouchingCrossingAtTheEndOfACommonStretchIsDropped)
{
    // C2 comes up through C1 at 2, runs along it from 4 to 5 and leaves it:
    // the crossing at 5 encloses nothing on either side.
    TCurveTestSection u;
    TCurve* D1 = u.Curve({{0, 0}, {10, 0}});
    TCurve* D2 = u.Curve({{1, 1}, {2, 0}, {3, -1}, {4, 0}, {5, 0}, {6, 1}});
    TTomes U;
    D1->FindTomes(*D2, U);
    ASSERT_GE(U.GetCount(), 3);
    const int32_t before = U.GetCount();
    DropZeroAreaCrossings(*D1, *D2, U, swCurve1);
    EXPECT_EQ(U.GetCount(), before - 1);
    ASSERT_EQ(U.GetCount(), 2);
    EXPECT_EQ(U.GetTomh(0, swCurve1)->X, 2);
    EXPECT_EQ(U.GetTomh(1, swCurve1)->X, 4);
}

TEST(DropZeroAreaCrossings, LinesCoincidingBetweenAllCrossingsKeepFirstAndLast)
{
    TCurveTestSection s;
    TCurve* C1 = s.Curve({{0, 0}, {10, 0}});
    TCurve* C2 = s.Curve({{2, 0}, {4, 0}, {6, 0}, {8, 0}});
    TTomes T;
    C1->FindTomes(*C2, T);
    ASSERT_EQ(T.GetCount(), 3);  // the line's own first point is met at 4
    DropZeroAreaCrossings(*C1, *C2, T, swCurve1);
    ASSERT_EQ(T.GetCount(), 2);
    EXPECT_EQ(T.GetTomh(0, swCurve1)->X, 4);
    EXPECT_EQ(T.GetTomh(1, swCurve1)->X, 8);
}

TEST(JoinCrossings, PrunedSearchAndIndexAnswerAsThePlainSearchAndScan)
{
    // The fixtures of the joins, the areas and a long ground line against a
    // short work line extended by 1e9 (the pruned search buckets the ground
    // and meets the extension with every bucket).
    std::vector<std::pair<TXY, TXY>> pairs{
        {{{0, 0}, {10, 0}}, {{3, 0}, {5, 2}, {7, 0}}},
        {{{0, 0}, {10, 0}}, {{2, 1}, {2, -2}, {6, -2}, {6, 1}}},
        {{{0, 0}, {10, 0}}, {{2, -2}, {2, 1}, {6, 1}, {6, -2}, {2, -2}}},
        {{{0, 0}, {10, 0}}, {{2, 0}, {2, 1}, {6, 1}, {6, -2}, {2, -2}, {2, 0}}},
        {{{0, 0}, {10, 0}}, {{1, 1}, {3, -1}, {5, 0}, {7, -1}, {9, 1}}},
        {{{0, 0}, {10, 0}}, {{2, 0}, {4, 0}, {6, 0}, {8, 0}}},
    };
    TXY ground, work;
    for (int i = 0; i < 400; ++i)
        ground.emplace_back(-200 + i, std::sin(i / 7.0));
    for (int j = 0; j < 12; ++j)
        work.emplace_back(-6 + j, j % 2 == 0 ? -3 : 2);
    pairs.emplace_back(work, ground);
    pairs.emplace_back(ground, work);
    for (const auto& [xa, xb] : pairs) {
        TCurveTestSection s;
        TCurve* a = s.Curve({});
        TCurve* b = s.Curve({});
        for (auto [x, y] : xa)
            a->NewPoint(-1, spPoint, x, y, 0);
        for (auto [x, y] : xb)
            b->NewPoint(-1, spPoint, x, y, 0);
        a->ExtentCurve(1e9, esBoth);
        TTomes pruned, plain;
        a->FindTomes(*b, pruned);
        FindTomesAllPairs(*a, *b, plain);
        ASSERT_EQ(pruned.GetCount(), plain.GetCount());
        for (int32_t i = 0; i < plain.GetCount(); ++i) {
            const TTomhPoint& p = *pruned.GetTomh(i, swId);
            const TTomhPoint& q = *plain.GetTomh(i, swId);
            EXPECT_EQ((std::array{p.t1, p.s1, p.t2, p.s2, p.inOut1}), (std::array{q.t1, q.s1, q.t2, q.s2, q.inOut1}));
            EXPECT_EQ(p.X, q.X);
            EXPECT_EQ(p.Y, q.Y);
        }
        // The index finds the point a scan from the start finds.
        TWalkCurve wa(*a), wb(*b);
        TTomes T;
        wa->FindTomes(*wb, T);
        ASSERT_TRUE(InsertCrossings(T, *wa, *wb));
        wa.IndexCrossings();
        wb.IndexCrossings();
        if (wb->Count() > 2)
            wb->PList.GetItem(1)->Tomh = TomhVisited;
        for (int32_t id = -1; id <= T.GetCount() + 1; ++id)
            for (const TWalkCurve* w : {&wa, &wb}) {
                int32_t scan = -1;
                for (int32_t i = 0; i < (*w)->Count() && scan < 0; ++i)
                    if ((*w)->PList.GetItem(i)->Tomh == id && id >= 0)
                        scan = i;
                EXPECT_EQ(w->PointCarrying(id), scan);
            }
    }
}

TEST(JoinToixioUpper, WallTopsJoinIntoTheLineAboveThem)
{
    TCurveTestSection s;
    TCurve* B = s.Curve({{0, 0}, {10, 0}});
    TCurve* A = s.Curve({{2, -1}, {3, 1}, {6, 1}, {7, -1}});
    A->SetSide(1);
    TCurve* N = s.Curve({});
    EXPECT_TRUE(JoinToixioUpper(A, B, N));
    EXPECT_EQ(XYs(*N), (TXY{{0, 0}, {2.5, 0}, {3, 1}, {6, 1}, {6.5, 0}, {10, 0}}));
    EXPECT_EQ(InOuts(*N), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(N->Point(4).Side, 1);  // the last point taken from the wall
    for (int32_t t : Tomhs(*N))
        EXPECT_EQ(t, -1);
    // One crossing: false and the line itself.
    TCurve* one = s.Curve({{2, -1}, {3, 1}});
    TCurve* M = s.Curve({{5, 5}, {6, 6}});
    EXPECT_FALSE(JoinToixioUpper(one, B, M));
    EXPECT_EQ(XYs(*M), XYs(*B));
}

namespace {

// A section whose catalogue gives family 6 lists of refused and splitting
// families.
struct TListedSection : TCurveTestSection {
    TErgasies works;
    TListedSection(std::vector<int32_t> invalid, std::vector<int32_t> split)
    {
        works.Defaults();
        TFamilyItem& f = works.Family(6);
        f.InValidTomes.Clear();
        f.SplitTomes.Clear();
        for (int32_t c : invalid)
            f.InValidTomes.AddCode(c);
        for (int32_t c : split)
            f.SplitTomes.AddCode(c);
        set.Catalogue = &works;
    }
};

}  // namespace

TEST(JoinAtoBinN, CrossingsWithRefusedFamiliesDoNotCount)
{
    // The bump crosses B at points of family 12, which the work's family
    // refuses: nothing is joined and the target stays.
    for (bool refused : {false, true}) {
        TListedSection s(refused ? std::vector<int32_t>{12} : std::vector<int32_t>{}, {});
        TCurve* B = s.Curve({{0, 0}, {10, 0}});
        for (TSecPoint* p : B->PList)
            p->fCode = 12;
        TCurve* A = s.Curve({{3, 0}, {5, 2}, {7, 0}}, 6, 6);
        JoinAtoBinN(A, B, B, 1);
        EXPECT_EQ(XYs(*B).size(), refused ? 2u : 5u) << refused;
    }
}

TEST(JoinAtoBinN, ClosedShapeKeepsTheEndsOfEachRunOnASplittingLine)
{
    // A closed comb crossing B at 1 and 3 (on B's element 1) and at 7 and 9
    // (element 2). With B's family splitting, each element keeps its two
    // crossings and B's point between the elements stays in the result;
    // otherwise only 1 and 9 count and the shape's upper outline spans them.
    for (bool splitting : {false, true}) {
        TListedSection s({}, splitting ? std::vector<int32_t>{12} : std::vector<int32_t>{});
        TCurve* B = s.Curve({{0, 0}, {5, 0}, {10, 0}});
        for (int32_t i = 0; i < 3; ++i) {
            B->Point(i).fCode = 12;
            B->Point(i).eId = i == 2 ? 2 : 1;
        }
        TCurve* A = s.Curve({{1, 1}, {1, -1}, {9, -1}, {9, 1}, {7, 1}, {7, -0.5}, {3, -0.5}, {3, 1}, {1, 1}}, 6, 6);
        EXPECT_TRUE(JoinAtoBinN(A, B, B, 3)) << splitting;
        bool middle = false;
        for (auto [x, y] : XYs(*B))
            middle = middle || (x == 5 && y == 0);
        EXPECT_EQ(middle, splitting);
    }
}

TEST(JoinAtoBinN, DegenerateAndLargeLinesJoinWithoutHarm)
{
    // Collinear, coincident, reversing, vertical and far-off lines: every
    // join and area walk ends, leaves A as it was, and gives a target of
    // finite points without walking marks.
    const double big = 1e8;
    const std::vector<std::pair<TXY, TXY>> cases{
        {{{0, 0}, {10, 0}}, {{2, 0}, {8, 0}}},                       // A along B
        {{{0, 0}, {10, 0}}, {{0, 0}, {10, 0}}},                      // A is B
        {{{0, 0}, {10, 0}}, {{2, 0}, {2, 0}, {2, 0}}},               // coincident points
        {{{0, 0}, {10, 0}}, {{5, -3}, {5, 3}, {5, -3}, {5, 3}}},     // reversing on a vertical
        {{{0, 0}, {10, 0}}, {{3, 0}, {5, 2}, {7, 0}, {5, 2}, {3, 0}}},  // back along itself
        {{{0, 0}, {5, 0}, {5, 5}, {10, 5}}, {{5, -1}, {5, 6}}},      // on B's vertical step
        {{{-big, 0}, {big, 0}}, {{-big / 2, big}, {0, -big}, {big / 2, big}}},
        {{{0, 0}, {10, 0}}, {{1, 1}, {2, -1}, {3, 1}, {4, -1}, {5, 1}, {6, -1}, {7, 1}, {1, 1}}},
    };
    for (size_t k = 0; k < cases.size(); ++k)
        for (int32_t mode = 1; mode <= 6; ++mode) {
            TShownBoxes boxes;
            TCurveTestSection s;
            TCurve* B = s.Curve({});
            TCurve* A = s.Curve({}, 0, 2);
            for (auto [x, y] : cases[k].first)
                B->NewPoint(-1, spPoint, x, y, 0);
            for (auto [x, y] : cases[k].second)
                A->NewPoint(-1, spPoint, x, y, 0);
            const TXY before = XYs(*A);
            if (mode <= 4)
                JoinAtoBinN(A, B, B, mode);
            CreateAreasBetween(A, B, mode);
            EXPECT_EQ(XYs(*A), before) << k << " " << mode;
            EXPECT_GE(B->Count(), 2) << k << " " << mode;
            for (const TSecPoint* p : B->PList) {
                EXPECT_TRUE(std::isfinite(p->X()) && std::isfinite(p->Y())) << k << " " << mode;
                EXPECT_EQ(p->Tomh, -1) << k << " " << mode;
            }
            for (const TEmbado* e : s.section.Embada)
                EXPECT_GT(e->Embado(), 1e-5) << k << " " << mode;
        }
}
