// The area item of a section: area and length, arranging and closing, the
// cut at a vertical line, hit tests in a view, names, copies and the record.
#include "sections/embado.h"

#include "block_files.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "graphics/grx2d.h"
#include "drawing_test_support.h"
#include "core/program_globals.h"
#include "core/property_types.h"
#include "core/translate.h"
#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "graphics/gamma_colors.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "properties/code_editors.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/section_catalogue.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

using TXY = std::vector<std::pair<double, double>>;

// Index -1 appends. The new points take the work the area has at that time, so tests that look at
// the points' codes set the work first.
void AddPoints(TEmbado& e, const TXY& pts)
{
    for (auto [x, y] : pts)
        e.NewPoint(-1, spPoint, x, y, 0);
}

TXY PointsOf(const TEmbado& e)
{
    TXY r;
    for (const TSecPoint* p : e.PList)
        r.emplace_back(p->X(), p->Y());
    return r;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, which
// then fails the comparison.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A bare view of a project: its click tolerance is what the hit tests read.
class TAreaTestView : public TGrx2d {
public:
    explicit TAreaTestView(TCloneable* owner) : TGrx2d(owner) {}
    int32_t ViewType() const override { return 0; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }
};

// The project owns the view, and View is only a borrowed pointer to it. Areas owned by the project
// are declared after the fixture so that they go first, and tests clear the view's current item
// before the area it points to is destroyed.
struct TViewFixture {
    TProject Project;
    TAreaTestView* View;
    TViewFixture()
    {
        auto v = std::make_unique<TAreaTestView>(&Project);
        View = v.get();
        Project.ListOfGrx.push_back(std::move(v));
        Project.GrxInProject = View;
        // Hit tests measure against this: a click inside an area counts as half of it, 0.25.
        View->MouseClickNearX = View->MouseClickNearY = 0.5;
    }
};

}  // namespace

TEST(Embado, AreaSignFollowsTheDirectionOfTravel)
{
    TEmbado cw, acw;
    AddPoints(cw, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    AddPoints(acw, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    cw.SeteCode(2);
    cw.CalcEmbado();
    acw.CalcEmbado();
    // Clockwise travel gives a positive area, anticlockwise a negative one; the sign is kept, not
    // dropped.
    EXPECT_DOUBLE_EQ(cw.Embado(), 1);
    EXPECT_DOUBLE_EQ(acw.Embado(), -1);
    // A polygon far above the origin measures the same: the level is its
    // lowest point.
    TEmbado high;
    AddPoints(high, {{0, 1000}, {0, 1001}, {1, 1001}, {1, 1000}, {0, 1000}});
    high.CalcEmbado();
    EXPECT_DOUBLE_EQ(high.Embado(), 1);
}

TEST(Embado, ArrangeClosesAnOpenPolygonAndDropsRepeatedPoints)
{
    TEmbado e;
    // The third point lies within a few millionths of the second, so it counts as the same point
    // and is dropped; (0, 0) is then appended to close the ring.
    AddPoints(e, {{0, 0}, {0, 1}, {0.000004, 1.000003}, {1, 0}});
    e.Arrange();
    ASSERT_EQ(PointsOf(e), (TXY{{0, 0}, {0, 1}, {1, 0}, {0, 0}}));
    // The closing point is marked with -10000 in both codes, while the drawn points keep their
    // work, 16 by default.
    EXPECT_EQ(e.PList.Last()->eCode, -10000);
    EXPECT_EQ(e.PList.Last()->fCode, -10000);
    EXPECT_EQ(e.PList.GetItem(2)->eCode, 16);

    // A later repeat of an earlier position is made exact; only the first.
    TEmbado r;
    // These repeats are not neighbours, so none is dropped: only their coordinates are corrected
    // and the count stays 7.
    AddPoints(r, {{0, 0}, {2, 2}, {4, 0}, {2.000001, 2.000001}, {3, -1}, {2.000002, 2}, {0, 0}});
    r.Arrange();
    EXPECT_EQ(r.PList.GetItem(3)->X(), 2);
    EXPECT_EQ(r.PList.GetItem(3)->Y(), 2);
    EXPECT_EQ(r.PList.GetItem(5)->X(), 2);  // through point 3, made exact before it
    EXPECT_EQ(r.PList.GetItem(4)->X(), 3);
    EXPECT_EQ(r.Count(), 7);  // closed already: nothing appended
}

TEST(Embado, TooFewPointsLeaveTheQuantitiesAsTheyWere)
{
    TEmbado e;
    // Planted values: a calculation that began by clearing the result would show as 0.
    e.SetEmbado(7);
    e.SetMhkos(3);
    AddPoints(e, {{0, 0}});
    e.CalcEmbado();
    e.CalcEmbadoRealTime();
    e.CalcMhkos(1, 1);
    EXPECT_EQ(e.Embado(), 7);
    EXPECT_EQ(e.Mhkos(), 3);
    AddPoints(e, {{1, 0}});
    // Two points enclose nothing. The cut still reports success and touches neither the points nor
    // the area.
    EXPECT_TRUE(e.SplitEmbadoExtended(0.5, 1, 0, 1, 1));
    EXPECT_EQ(e.Count(), 2);
    EXPECT_EQ(e.Embado(), 7);
}

TEST(Embado, CutAtAVerticalLineKeepsTheChosenSide)
{
    struct TCase {
        double x;
        // 1 keeps what lies left of the cut, 2 what lies right of it.
        int32_t keep;
        TXY expected;
        double area;
    };
    const TXY rect{{0, 0}, {0, 2}, {10, 2}, {10, 0}, {0, 0}};
    // The rectangle is 10 by 2, so a cut at 4 leaves 4 x 2 = 8 on the left and 6 x 2 = 12 on the
    // right. On the right the ring begins at the first cut point, because the old starting corner
    // is gone.
    const std::vector<TCase> cases{
        {4, 1, {{0, 0}, {0, 2}, {4, 2}, {4, 0}, {0, 0}}, 8},
        {4, 2, {{4, 2}, {10, 2}, {10, 0}, {4, 0}, {4, 2}}, 12},
        {12, 2, {}, 0},  // wholly on the removed side
        {12, 1, rect, 20},
        {-2, 1, {}, 0},
        {-2, 2, rect, 20},
    };
    for (const TCase& c : cases) {
        // A fresh area for each case, since the cut changes its points in place.
        TEmbado e;
        e.SeteCode(2);
        AddPoints(e, rect);
        // A length that is not 0 beforehand makes the reset of a wholly removed area visible.
        e.SetMhkos(5);
        EXPECT_TRUE(e.SplitEmbadoExtended(c.x, c.keep, 0, 1, 1)) << c.x << " " << c.keep;
        EXPECT_EQ(PointsOf(e), c.expected) << c.x << " " << c.keep;
        // Only the size is compared here; the sign depends on the direction of travel.
        EXPECT_NEAR(std::fabs(e.Embado()), c.area, 1e-9) << c.x << " " << c.keep;
        if (c.expected.empty()) {
            EXPECT_EQ(e.Mhkos(), 0);
        }
    }
    // The two points made at the cut carry the cut mark.
    TEmbado e;
    AddPoints(e, rect);
    e.SplitEmbadoExtended(4, 1, 0, 1, 1);
    // Points 2 and 3 are (4, 2) and (4, 0), new at the cut; the original corners keep -1.
    EXPECT_EQ(e.PList.GetItem(2)->Tomh, 1);
    EXPECT_EQ(e.PList.GetItem(3)->Tomh, 1);
    EXPECT_EQ(e.PList.GetItem(1)->Tomh, -1);
}

TEST(Embado, CutOfALiningMeasuresNothingButOtherFamiliesAreMeasured)
{
    const TXY rect{{0, 0}, {0, 2}, {10, 2}, {10, 0}, {0, 0}};
    TEmbado lining, other;
    AddPoints(lining, rect);
    AddPoints(other, rect);
    // The third argument is the family that decides the measuring. Both areas have the same points
    // and work, so only 13 against 0 makes the results differ.
    lining.SplitEmbadoExtended(4, 1, 13, 1, 1);
    EXPECT_EQ(lining.Mhkos(), 0);
    other.SplitEmbadoExtended(4, 1, 0, 1, 1);
    // Every point has the area's work: the whole ring after the cut.
    EXPECT_DOUBLE_EQ(other.Mhkos(), 12);
}

TEST(Embado, SplitMakesTheRingClockwiseAndMeasuresByItsCurve)
{
    TSec set;
    TDiatomh section(&set);
    TCurve* curve = section.NewCurveByEKS(5, klSingle, 3);
    // Overrides the family that work 5 brings, so the length is measured as for family 0.
    curve->fCode = 0;
    TEmbado* e = section.NewEmbado(ekComputed);
    e->SeteCode(2);
    AddPoints(*e, {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}});  // anticlockwise
    // SplitEmbado finds the curve by this id in the area's section and takes the family from it.
    e->CurveId = curve->id;
    e->SplitEmbado(4, 1);
    EXPECT_GT(e->Embado(), 0);
    // 4 x 2 = 8 and positive, although the ring was drawn anticlockwise.
    EXPECT_NEAR(e->Embado(), 8, 1e-9);
    EXPECT_GT(e->Mhkos(), 0);
    // Without its curve the length stays 0.
    TEmbado* orphan = section.NewEmbado(ekComputed);
    AddPoints(*orphan, {{0, 0}, {0, 2}, {10, 2}, {10, 0}, {0, 0}});
    // No curve has this id. The planted length of 4 must then become 0 rather than survive.
    orphan->CurveId = 999;
    orphan->SetMhkos(4);
    orphan->SplitEmbado(4, 1);
    EXPECT_EQ(orphan->Mhkos(), 0);
}

TEST(Embado, LengthFollowsTheFamilyOfTheWork)
{
    // Work 2 is of family 0: the ring's length of its own points.
    TEmbado e;
    e.SeteCode(2);
    AddPoints(e, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    e.CalcMhkos(1, 1);
    // Four sides of length 1, the closing one included.
    EXPECT_DOUBLE_EQ(e.Mhkos(), 4);
    // A pavement layer (family 6): the width between the first and the last
    // gentle segment; steep ends are passed over.
    const TErgasies& works = SectionErgasiesOf(nullptr);
    // The layer's code is looked up by its family, so the test does not depend on the numbering of
    // the works; -1 means none was found.
    int32_t layer = -1;
    for (const TErgasiaItem* w : works.Ergasies)
        if (w->fCode() == 6) {
            layer = w->eCode();
            break;
        }
    ASSERT_GE(layer, 0);
    TEmbado p;
    p.SeteCode(layer);
    AddPoints(p, {{0, 0}, {1, 5}, {6, 5.1}, {7, 0}});
    p.CalcMhkos(1, 1);
    // Only the middle segment is gentle, from x = 1 to x = 6. The result is the horizontal width
    // 5, not the slightly longer sloping length.
    EXPECT_DOUBLE_EQ(p.Mhkos(), 5);
    TEmbado steep;
    steep.SeteCode(layer);
    // Both segments rise or fall 5 over 1, so there is no gentle one to measure and the length is
    // 0.
    AddPoints(steep, {{0, 0}, {1, 5}, {2, 0}});
    steep.CalcMhkos(1, 1);
    EXPECT_EQ(steep.Mhkos(), 0);
}

TEST(Embado, DisplayNameIsTheColumnForCutAndFillElseTheWork)
{
    TEmbado fill;
    fill.SeteCode(1);
    const TErgasies& works = SectionErgasiesOf(nullptr);
    const TErgasiaItem& w1 = works.Ergasia(1);
    // Item(0) below needs at least one column.
    ASSERT_GT(w1.SeSthlh.Count(), 0);
    EXPECT_EQ(fill.Name(), "Εμβ.\"" + works.Sthlh(w1.SeSthlh.Item(0)->sCode).Name + "\"");
    // The line above builds the name from the catalogue; this one fixes the actual text, so a
    // change in the catalogue shows here.
    EXPECT_EQ(fill.Name(), "Εμβ.\"Εκσκαφές\"");
    TEmbado other;
    other.SeteCode(16);
    EXPECT_EQ(other.Name(), "Εμβ.\"" + works.Ergasia(16).Name + "\"");
    EXPECT_EQ(other.ObjectIdentifier(), "Cross section area");
}

TEST(Embado, ClickInsideGivesHalfTheToleranceAndFarOutsideNothing)
{
    TViewFixture f;
    TEmbado e(&f.Project);
    AddPoints(e, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
    TFloatData fd;
    EXPECT_EQ(e.DistFromItem(2, 2, fd), 0.25);
    // The nearest vertex is only about 0.14 away, yet being inside decides and the answer stays
    // 0.25.
    EXPECT_EQ(e.DistFromItem(0.1, 0.1, fd), 0.25);  // inside, nearer a vertex
    // From (0, 4) the offsets are 0.2 and 0.1. The result is the larger of them, not the straight
    // distance of about 0.224.
    EXPECT_EQ(e.DistFromItem(-0.2, 4.1, fd), 0.2);  // outside, near a vertex
    // Out of reach is reported as a huge distance, so any real hit is nearer.
    EXPECT_EQ(e.DistFromItem(10, 10, fd), 1e100);
    double x = 0, y = 0;
    int code = 0;
    // Areas offer no snapping, not even exactly on a vertex.
    EXPECT_EQ(e.SnapOnItem(0, 0, x, y, code), Undefined);
    EXPECT_EQ(code, SnapNone);
}

TEST(Embado, SelectionTakesTheNearestVertexOrTheSegmentsEnd)
{
    TViewFixture f;
    TEmbado e(&f.Project);
    AddPoints(e, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
    f.View->SetCurrentItem(&e);
    f.View->CurrentData.Item = -1;
    // The result tells whether the vertex was already the current one: false when the selection
    // changes, true when the same vertex is hit again.
    EXPECT_FALSE(e.SelectItemAt(3.9, 4.2));
    EXPECT_EQ(f.View->CurrentData.Item, 2);
    // The closing point is counted, so a square has five.
    EXPECT_EQ(f.View->CurrentData.Count, 5);
    EXPECT_TRUE(e.SelectItemAt(4.1, 3.8));  // the same vertex again
    // Far from every vertex: the end of the nearest segment (4,4)-(4,0).
    EXPECT_FALSE(e.SelectItemAt(4.3, 2));
    // That segment runs from point 2 to point 3, and its end is taken.
    EXPECT_EQ(f.View->CurrentData.Item, 3);
}

TEST(Embado, BoxSelectsPartlyOrWhollyAndTranslatedLimitsFollowThePoints)
{
    TEmbado e;
    AddPoints(e, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
    // The box spans x from -1 to 1 and y from 3 to 5, so it holds only the vertex (0, 4). That is
    // enough for a partial selection and too little for a whole one.
    EXPECT_TRUE(e.IsItemInBox(-1, 5, 1, 3, true));
    EXPECT_FALSE(e.IsItemInBox(-1, 5, 1, 3, false));
    EXPECT_TRUE(e.IsItemInBox(-1, 5, 5, -1, false));
    TEmbado empty;
    // An area without points is not selected even when a partial hit would do.
    EXPECT_FALSE(empty.IsItemInBox(-1, -1, 1, 1, true));

    e.ReCalcLimits();
    // Translate has to move the stored limits along with the points. They are read before
    // ReCalcLimits and compared with those worked out afresh: x starts at 0 + 10 = 10 and y ends
    // at 4 - 3 = 1.
    e.Translate(10, -3, 0);
    const double moved[4] = {e.GetminX(), e.GetmaxX(), e.GetminY(), e.GetmaxY()};
    e.ReCalcLimits();
    EXPECT_EQ((std::array{moved[0], moved[1], moved[2], moved[3]}),
              (std::array{e.GetminX(), e.GetmaxX(), e.GetminY(), e.GetmaxY()}));
    EXPECT_EQ(e.GetminX(), 10);
    EXPECT_EQ(e.GetmaxY(), 1);

    // Degrees, anticlockwise, about (10, -3). Point 1 is at (10, 1) after the shift; its offset
    // (0, 4) turns into (-4, 0), which gives (6, -3).
    e.Rotate(10, -3, 90);
    EXPECT_NEAR(e.PList.GetItem(1)->X(), 6, 1e-12);
    EXPECT_NEAR(e.PList.GetItem(1)->Y(), -3, 1e-12);
    // Scaling is about the same centre: the x offset of -4 doubles to -8, which gives 2.
    e.Scale(10, -3, 2, 3);
    EXPECT_NEAR(e.PList.GetItem(1)->X(), 2, 1e-12);
}

TEST(Embado, PointsOfUnknownKindAreNotMadeAndIndexesCountFromTheEnd)
{
    TEmbado e;
    e.Road = 4;
    // Kind 7 is unknown: null comes back and no point is added.
    EXPECT_EQ(e.NewPoint(-1, 7, 1, 1, 0), nullptr);
    // The last argument is the radius; a negative one is stored as its size, 3.
    TSecPoint* c = e.NewPoint(-1, spCircle, 1, 2, -3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<TSecCircle*>(c)->r(), 3);
    EXPECT_EQ(c->eCode, 16);
    EXPECT_EQ(c->Road, 4);
    AddPoints(e, {{5, 5}, {6, 6}});
    // Index 0 puts the point before the first one.
    e.NewPoint(0, spPoint, 0, 0, 0);
    EXPECT_EQ(PointsOf(e), (TXY{{0, 0}, {1, 2}, {5, 5}, {6, 6}}));
    // Negative indexes count from the end: -1 is (6, 6). With three points left, -4 and 3 both
    // fall just outside the range and do nothing, while -3 is the first point.
    e.DeletePoint(-1);
    e.DeletePoint(-4);  // below minus the count: nothing
    e.DeletePoint(3);
    EXPECT_EQ(PointsOf(e), (TXY{{0, 0}, {1, 2}, {5, 5}}));
    e.DeletePoint(-3);
    EXPECT_EQ(PointsOf(e), (TXY{{1, 2}, {5, 5}}));
}

TEST(Embado, CopiesCarryPropertiesPointsAndQuantities)
{
    TEmbado e;
    e.SeteCode(2);
    e.Road = 3;
    e.Kind = ekUserDrawn;
    e.CurveId = 9;
    AddPoints(e, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // A point may have a work other than its area's. CopyTo keeps it, whereas CopyXYPointsTo gives
    // the points the work of the target, 5.
    e.PList.GetItem(1)->eCode = 77;
    e.CalcEmbado();
    e.CalcMhkos(1, 1);
    TEmbado c;
    e.CopyTo(&c);
    EXPECT_EQ(PointsOf(c), PointsOf(e));
    EXPECT_EQ(c.PList.GetItem(1)->eCode, 77);
    // The link to the curve is not copied: CurveId is -1 in the copy, not 9.
    EXPECT_EQ((std::array{c.eCode(), c.Road, c.Kind, c.CurveId}), (std::array{2, 3, ekUserDrawn, -1}));
    EXPECT_EQ(c.Embado(), e.Embado());
    EXPECT_EQ(c.Mhkos(), e.Mhkos());
    // The copy's limits are up to date without a call to ReCalcLimits.
    EXPECT_EQ(c.GetmaxX(), 1);
    TEmbado xy;
    xy.SeteCode(5);
    e.CopyXYPointsTo(&xy);
    EXPECT_EQ(xy.PList.GetItem(1)->eCode, 5);
    // A null target is allowed and ignored.
    e.CopyTo(nullptr);
    auto clone = e.CloneObject();
    EXPECT_EQ(dynamic_cast<TEmbado&>(*clone).Count(), e.Count());
}

TEST(Embado, SectionOwnsItsAreasAndFindsThemByCurve)
{
    TSec set;
    set.SetRoadSetId(6);
    TDiatomh section(&set);
    TEmbado* a = section.NewEmbado(ekComputed);
    TEmbado* b = section.NewEmbado(ekUserDrawn);
    // The area takes its road number from the set of its section.
    EXPECT_EQ(a->Road, 6);
    EXPECT_EQ(b->Kind, ekUserDrawn);
    a->CurveId = 3;
    b->CurveId = 3;
    // This is where the search starts: from 0 it finds a, from 1 it passes a and finds b. A start
    // past the end finds nothing and is left as it was.
    int32_t at = 0;
    EXPECT_EQ(section.EmbadoByCurveId(3, at), a);
    at = 1;
    EXPECT_EQ(section.EmbadoByCurveId(3, at), b);
    EXPECT_EQ(at, 1);
    at = 5;
    EXPECT_EQ(section.EmbadoByCurveId(3, at), nullptr);
    EXPECT_EQ(at, 5);
    // Undo takes an area out and puts it back.
    auto taken = section.ExtractItem(a);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(section.Embada.Count(), 1);
    // Null means that the section accepted the area and owns it again.
    EXPECT_EQ(section.AddItem(std::move(taken)), nullptr);
    EXPECT_EQ(section.Embada.Count(), 2);
    b->DeleteItem();
    EXPECT_EQ(section.Embada.Count(), 1);
}

TEST(EmbadoRecord, KeepsItsByteLayoutAndSkipsPointsOfUnknownKind)
{
    TEmbado e;
    e.SeteCode(2);
    e.Road = 5;
    e.Kind = ekUserDrawn;
    AddPoints(e, {{0, 0}, {0, 1.5}, {2, 1.5}, {2, 0}, {0, 0}});
    e.NewPoint(-1, spCircle, 1, 0.75, 0.25);
    // The points would give an area of 3, so reading 3.25 back shows that the stored value is kept
    // and not worked out again.
    e.SetEmbado(3.25);
    e.SetMhkos(7.5);
    TBlockFile file;
    file.Write("Area", [&](TRecordStream& s) { e.SaveToStream(s); });
    const std::string bytes = file.Bytes("Area");
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "area_record.bin";
    // When the reference is absent or an update is asked for, it is written from the present
    // output and the test is still made to fail. A new reference thus never passes unnoticed, and
    // the test has to be run again.
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    // The stream that wrote the reference was a temporary, closed at the end of its statement, so
    // the file is complete when it is read here.
    EXPECT_EQ(bytes, ReadAll(golden));

    // Read back whole.
    auto r = file.Read("Area");
    TEmbado back;
    ASSERT_TRUE(back.ReadFromStream(*r.Stream));
    EXPECT_EQ(PointsOf(back), PointsOf(e));
    EXPECT_EQ((std::array{back.eCode(), back.Road, back.Kind}), (std::array{2, 5, ekUserDrawn}));
    EXPECT_EQ(back.Embado(), 3.25);
    EXPECT_EQ(back.Mhkos(), 7.5);
    EXPECT_EQ(back.CurveId, -1);
    ASSERT_EQ(back.PList.GetItem(5)->Typos(), spCircle);
    EXPECT_EQ(static_cast<TSecCircle*>(back.PList.GetItem(5))->r(), 0.25);

    // A point record of kind 7 in the middle: that point is skipped with its
    // record, the ones after it are read.
    TBlockFile odd;
    // Writes the record by hand, so the fields must follow the order in which ReadFromStream takes
    // them.
    odd.Write("Area", [&](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        // The qualified call writes only the TSecItem part, not a whole area record.
        TEmbado().TSecItem::SaveToStream(s);
        w.Int32(0);
        w.AnsiText("");
        w.Double(1);
        w.Double(2);
        w.Int32(0);
        w.Int32(3);
        w.Int32(0);
        StreamEndRecord(s);
        SaveSecPointRecord(s, *e.PList.GetItem(1));
        // Its own begin and end let the reader step over the contents without knowing what they
        // are.
        StreamBeginRecord(s);
        w.Int32(7);
        w.Double(1);
        StreamEndRecord(s);
        SaveSecPointRecord(s, *e.PList.GetItem(2));
    });
    auto o = odd.Read("Area");
    TEmbado skipped;
    ASSERT_TRUE(skipped.ReadFromStream(*o.Stream));
    EXPECT_EQ(PointsOf(skipped), (TXY{{0, 1.5}, {2, 1.5}}));
}

TEST(EmbadoInsertion, OneClickDeletesAndThreeClicksCloseAndRecord)
{
    TViewFixture f;
    {
        TEmbado e(&f.Project);
        f.View->SetCurrentItem(&e);
        // The argument chooses the operation: 0 draws a new area, 1 inserts before the current
        // point, 3 moves the current point.
        EXPECT_EQ(e.PreCreate(0), -3);
        EXPECT_EQ(e.PrePrompt(), "Δώστε νέο σημείο εμβαδού Διατομών.");
        // The result 2 asks for further points; without a click nothing is added.
        EXPECT_EQ(e.PreInsert(0, 0, false), 2);  // a move only
        EXPECT_EQ(e.Count(), 0);
        EXPECT_EQ(e.PreInsert(0, 0, true), 2);
        // The result tells the caller what to do with the area: -2 to delete it, -3 for a new one
        // finished, -4 for an existing one changed and -1 when nothing was done.
        EXPECT_EQ(e.PreDone(), -2);
        // The area is destroyed at the end of this block, so the view must let go of it first.
        f.View->SetCurrentItem(nullptr);
    }
    TEmbado e(&f.Project);
    e.SeteCode(2);
    f.View->SetCurrentItem(&e);
    EXPECT_EQ(e.PreCreate(0), -3);
    for (auto [x, y] : TXY{{0, 0}, {0, 1}, {1, 1}})
        EXPECT_EQ(e.PreInsert(x, y, true), 2);
    // The point just clicked is the current one. The ring is not closed yet, hence three points;
    // PreDone adds the fourth.
    EXPECT_EQ(f.View->CurrentData.Item, 2);
    EXPECT_EQ(f.View->CurrentData.Count, 3);
    EXPECT_EQ(e.PreDone(), -3);
    EXPECT_EQ(PointsOf(e), (TXY{{0, 0}, {0, 1}, {1, 1}, {0, 0}}));
    // Half of a unit square, positive because the clicks went clockwise.
    EXPECT_DOUBLE_EQ(e.Embado(), 0.5);

    // Moving the last point moves the first with it.
    f.View->CurrentData.Item = 3;
    EXPECT_EQ(e.PreCreate(3), -4);
    // A move needs a single click, so 0 ends it, where drawing keeps asking with 2.
    EXPECT_EQ(e.PreInsert(-1, 0, true), 0);
    EXPECT_EQ(e.PreDone(), -4);
    // Point 3 closes the ring on point 0. Both must move together, or the ring would open.
    EXPECT_EQ(PointsOf(e), (TXY{{-1, 0}, {0, 1}, {1, 1}, {-1, 0}}));
    // A point inserted before the current one becomes the current one.
    f.View->CurrentData.Item = 2;
    EXPECT_EQ(e.PreCreate(1), -4);
    EXPECT_EQ(e.PrePrompt(), "Εισαγωγή σημείου εμβαδού Πριν από το τρέχον.");
    EXPECT_EQ(e.PreInsert(0.5, 2, true), 2);
    // The new point takes index 2, and the point that was there moves up by one.
    EXPECT_EQ(e.PList.GetItem(2)->Y(), 2);
    EXPECT_EQ(e.PreDone(), -4);
    // Ended without a click: nothing recorded.
    EXPECT_EQ(e.PreCreate(2), -4);
    EXPECT_EQ(e.PreDone(), -1);
    f.View->SetCurrentItem(nullptr);
}

TEST(Embado, PointGridKeepsAnXAndAYColumnOfEveryPoint)
{
    TEmbado e;
    AddPoints(e, {{0, 0}, {0, 1}, {1, 1}});
    // Has to come before an object registers its properties.
    BuildPropertyTypes();
    TObjectInspector inspector;
    // The result is the number of points, which Finish is then given.
    EXPECT_EQ(e.RegisterMultiProperties(inspector), 3);
    // The grid drops a column that not every point fills.
    inspector.Finish(3);
    ASSERT_EQ(inspector.PropEditors.size(), 2u);
    EXPECT_EQ(inspector.PropEditors[1]->Properties.size(), 3u);
    // Editor 1 is the Y column. The first argument of SetValue picks the point, not the property
    // it is called on.
    EXPECT_TRUE(inspector.PropertyEditor(1)->Properties[0]->SetValue(1, "4.5"));
    EXPECT_EQ(e.GetPointY(1), 4.5);
    e.SetPointX(2, 5);
    e.SetPointY(7, 9);  // out of range: nothing
    EXPECT_EQ(e.GetPointX(2), 5);
    EXPECT_EQ(e.GetPointY(2), 1);
    // Reading out of range gives 0, just as writing there changes nothing.
    EXPECT_EQ(e.GetPointX(7), 0);
}

// ---- the inspector page ----

namespace {

// A null group or an unknown name gives null, so lookups can be chained and checked once at the
// end.
TObjectProperty* Row(TPropertyGroup* g, const std::string& name)
{
    const int i = g ? g->FindProperty(name) : -1;
    return i < 0 ? nullptr : g->Properties[static_cast<size_t>(i)];
}

// The cast also gives null for a row that exists but is not a group.
TPropertyGroup* SubGroup(TPropertyGroup* g, const std::string& name)
{
    return dynamic_cast<TPropertyGroup*>(Row(g, name));
}

// Registers an area's properties in an inspector of its own and keeps the standard page. The page
// belongs to oi, so it lasts only as long as this object, and the inspected area must outlive
// both.
struct TInspectedArea {
    TObjectInspector oi;
    TPropertyGroup* Page = nullptr;
    explicit TInspectedArea(TEmbado& e)
    {
        oi.DisplayMode = dmShowAll;
        oi.NewMerge();
        oi.NewBlock("Area");
        // The owner has to be pushed before registering and popped after it, inside the block and
        // the merge, in this nesting.
        oi.PushOwnerObject(&e);
        e.RegisterProperties(oi);
        oi.PopOwnerObject();
        oi.EndBlock();
        oi.EndMerge();
        Page = SubGroup(oi.CurrentMix.get(), TranslateText("Γενικά#Standard#"));
    }
    // The cast is unchecked, so the name must be that of a TGeneralProperty row; a missing row
    // stays null.
    TGeneralProperty* Basic(const std::string& name) const
    {
        return static_cast<TGeneralProperty*>(Row(SubGroup(Page, "Βασικά"), name));
    }
    TPropertyGroup* Geometry() const { return SubGroup(Page, "Γεωμετρία"); }
};

}  // namespace

TEST(EmbadoInspector, WorkChangeRecodesEveryPointAndQuantitiesAreWritable)
{
    TViewFixture f;
    TEmbado e(&f.Project);
    e.SeteCode(2);
    AddPoints(e, {{0, 0}, {0, 4}, {4, 4}, {0, 0}});
    TInspectedArea in(e);
    ASSERT_NE(in.Page, nullptr);
    TGeneralProperty* work = in.Basic("Εργασία");
    ASSERT_NE(dynamic_cast<TD_ErgasiaProperty*>(work), nullptr);
    // An area lists every work, the cut and fill ones too.
    EXPECT_NE(e.WorkCatalogue()->WorkByCode(1), nullptr);
    EXPECT_TRUE(e.IsSectionArea());

    const TErgasies& works = SectionErgasiesOf(&e);
    e.SetErgasiaByCode(3);
    EXPECT_EQ(e.eCode(), 3);
    for (const TSecPoint* p : e.PList) {
        EXPECT_EQ(p->eCode, 3);
        EXPECT_EQ(p->fCode, works.Ergasia(3).fCode());
    }
    // -1 is ignored, but a code the catalogue lacks is not: it sets the area and its points to
    // work 0.
    e.SetErgasiaByCode(-1);  // no work: nothing changes
    EXPECT_EQ(e.eCode(), 3);
    e.SetErgasiaByCode(987654);  // not in the catalogue: no work
    EXPECT_EQ(e.eCode(), 0);
    EXPECT_EQ(e.PList.GetItem(0)->eCode, 0);

    // Values arrive as text, and index -1 addresses the property itself rather than an entry of a
    // list. The typed length and area are stored as given, not worked out again from the points.
    ASSERT_TRUE(in.Basic("Μήκος")->SetValue(-1, "12.5"));
    EXPECT_EQ(e.Mhkos(), 12.5);
    ASSERT_TRUE(in.Basic("Εμβαδό")->SetValue(-1, "7.25"));
    EXPECT_EQ(e.Embado(), 7.25);
    ASSERT_NE(in.Geometry(), nullptr);
    EXPECT_NE(Row(in.Geometry(), "Σημεία"), nullptr);
    EXPECT_EQ(SubGroup(in.Geometry(), "Επιλεγμένα"), nullptr);  // not the current item
}

TEST(EmbadoInspector, CurrentPointGroupSteppedByThePreviousNextButtons)
{
    TViewFixture f;
    TEmbado e(&f.Project);
    AddPoints(e, {{0, 0}, {0, 4}, {4, 4}, {0, 0}});
    f.View->SetCurrentItem(&e);
    // The point has to be current before the properties are registered, because the group for the
    // selected point is only made for the view's current item.
    e.SelectItemAt(0, 4);
    ASSERT_EQ(f.View->CurrentData.Item, 1);
    TInspectedArea in(e);
    TPropertyGroup* sel = SubGroup(in.Geometry(), "Επιλεγμένα");
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->Buttons & gbPrevNext);
    auto* x = static_cast<TGeneralProperty*>(Row(sel, "Δx από άξονα"));
    auto* y = static_cast<TGeneralProperty*>(Row(sel, "Υψόμετρο"));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // Heights are shown with three decimals.
    EXPECT_EQ(y->GetValue(-1), "4.000");
    ASSERT_TRUE(x->SetValue(-1, "-1.5"));
    ASSERT_TRUE(y->SetValue(-1, "5"));
    // Only point 1 changes, from (0, 4) to (-1.5, 5).
    EXPECT_EQ(PointsOf(e), (TXY{{0, 0}, {-1.5, 5}, {4, 4}, {0, 0}}));
    // The inspector's next button moves the view's current point; the rows
    // follow it.
    f.View->CurrentData.Item = 2;
    // The row reads the point that is current at the time of the call, so it now shows the x of
    // (4, 4) without registering again.
    EXPECT_EQ(x->GetValue(-1), "4.000");
    f.View->SetCurrentItem(nullptr);
}

// ---- the golden image ----

TEST(EmbadoDrawing, DrawnAreaFaintAndSelectedAreaWithItsPoints)
{
    // These tables are shared by the drawing code and must exist before anything is drawn. The
    // inner block ends the life of the areas and the view before they are freed at the bottom.
    BuildGammaTable();
    LoadMarkerImages();
    CreateLineTypes();
    {
        TViewFixture f;
        // A computed area is not drawn; one drawn by the user faintly; the
        // selected one filled, outlined and marked, its current point red.
        TEmbado computed(&f.Project);
        computed.SeteCode(2);
        // This square lies inside the window, so it would show in the image if computed areas were
        // drawn.
        AddPoints(computed, {{1, 1}, {1, 7}, {7, 7}, {7, 1}, {1, 1}});
        TEmbado drawn(&f.Project);
        drawn.Kind = ekUserDrawn;
        drawn.SeteCode(1);
        AddPoints(drawn, {{-9, -3}, {-6, 2}, {-2, 1}, {-3, -4}, {-9, -3}});
        TEmbado selected(&f.Project);
        selected.Kind = ekUserDrawn;
        selected.SeteCode(2);
        AddPoints(selected, {{1, -4}, {2, 0}, {6, 1}, {8, -3}, {1, -4}});
        f.View->SetCurrentItem(&selected);
        f.View->CurrentData.Item = 2;

        const double scale = 8;
        const int w = 160, h = 100;
        auto off = std::make_unique<polyra::vcTOffScreen>(w, h);
        polyra::vcSetContext(off.get());
        f.View->ViewScaleX = f.View->ViewScaleY = scale;
        // At 8 pixels a unit, 160 x 100 pixels show 20 x 12.5 units: x from -10 to 10 and y from
        // -5 to 7.5. The context has to be current before this call.
        polyra::vcSetWindow(-10, -10 + w / scale, -5, -5 + h / scale);
        polyra::vcSetClearColor4f(0.1f, 0.1f, 0.15f, 1);
        polyra::vcClear();
        computed.Draw();
        drawn.Draw();
        selected.Draw();
        // The filling, outline and markers come from this second call, made after Draw so that
        // they lie on top.
        selected.DrawSelected();
        EXPECT_TRUE(polyra::testing::MatchesGolden(*off->Surface, "section_areas"));
        // The context is released before off is destroyed, so no pointer to it is left current.
        polyra::vcSetContext(nullptr);
        f.View->SetCurrentItem(nullptr);
    }
    FreeLineTypes();
    FreeMarkerImages();
}
