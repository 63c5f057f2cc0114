// Clothoid and parabola items: the computed points, distances from the
// curve on either side of the tangent, two-click placement, transforms,
// printing beyond the clothoid's series and the stream.
#include "drawing_view_test_support.h"
#include "output_test_support.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/field_stream.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
using vialtro::testing::TInsertion;

namespace {

// Gives each test a fresh project and the global line types. gtest constructs P before SetUp and
// destroys it after TearDown, so the line types exist for the test body but not while the project
// itself is being built or torn down.
struct DrawingKloth : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }
    // Builds a curve whose tangent runs from (0,0) along positive x, so the sign of y tells which
    // side a point lies on. The layer owns the item and the returned pointer is only borrowed.
    TDrawingKloth* New(double R2 = 100, double L2 = 50, bool cubic = false, int type = 0)
    {
        auto owned = std::make_unique<TDrawingKloth>(P.Drawing->GetDefaultLayer());
        TDrawingKloth* k = owned.get();
        P.Drawing->GetDefaultLayer()->AddItem(std::move(owned));
        k->SetPoint(0, {0, 0});
        k->SetPoint(1, {10, 0});
        k->R1 = 1e101;
        k->R2 = R2;
        k->L2 = L2;
        // A follows from A² = R2 × L2; the defaults give sqrt(100 × 50) = 70.7. It is set by hand
        // here, so a test that changes R2 or L2 afterwards must keep it in step.
        k->A = std::sqrt(R2 * L2);
        k->Cubic = cubic;
        k->CubicAccuracy = type;
        // The fields above are assigned directly, so the computed points are brought up to date
        // only here.
        k->Recalc();
        return k;
    }
    TDrawingProject P;
};

}  // namespace

TEST_F(DrawingKloth, CurvePointsAreOnTheCurveOnEitherSide)
{
    struct Case {
        bool cubic;
        int type;
    };
    // The type is varied only for the cubic form; the clothoid runs once with type 0.
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{true, 1}, Case{true, 4}}) {
        TDrawingKloth* k = New(100, 50, c.cubic, c.type);
        for (const bool inversed : {false, true}) {
            k->SetInversed(inversed);
            // The lengths stay inside L2 = 50. Each point is computed from its length and fed back
            // to the distance routine, which must find it on the curve.
            for (const double s : {10.0, 30.0, 49.0}) {
                const TRealPoint q = k->PointAtLength(s);
                EXPECT_EQ(q.yi < 0, !inversed) << "not inversed, the curve turns right";
                double sx, sy;
                EXPECT_NEAR(k->DistFromXY(q.xi, q.yi, sx, sy), 0, 1e-6)
                    << "cubic " << c.cubic << " type " << c.type << " inversed " << inversed << " s " << s;
            }
        }
    }
}

TEST_F(DrawingKloth, CentresAndEndPoints)
{
    TDrawingKloth* k = New();
    EXPECT_EQ(k->GetPoint(2).xi, 0) << "L1 = 0: point 2 is point 0";
    EXPECT_EQ(k->GetPoint(4).yi, 0);
    const TRealPoint end = k->PointAtLength(50), c = k->GetPoint(3);
    EXPECT_NEAR(k->GetPoint(5).xi, end.xi, 1e-12);
    EXPECT_NEAR(Distance2D(end.xi, end.yi, c.xi, c.yi), 100, 1e-9) << "the centre is R2 from the end";
    // The distance check alone would also accept a centre mirrored to the outer side; the
    // uninversed curve bends towards negative y, so its centre lies below the end.
    EXPECT_LT(c.yi, end.yi) << "on the inner side";
}

TEST_F(DrawingKloth, TwoClicksWithoutParametersDrawTheTangent)
{
    // Built without New, so the radii and lengths keep their constructor values.
    auto owned = std::make_unique<TDrawingKloth>(P.Drawing->GetDefaultLayer());
    TDrawingKloth* k = owned.get();
    P.Drawing->GetDefaultLayer()->AddItem(std::move(owned));
    TInsertion ins(*P.View, *k);
    EXPECT_EQ(ins.Start(1), -3);
    EXPECT_EQ(ins.Click(1, 2), 1);
    EXPECT_EQ(ins.Click(5, 2), 0);
    EXPECT_EQ(ins.Last, -3);
    EXPECT_EQ(k->GetPoint(1).xi, 5);
    // Both clicks have y = 2, so the tangent from (1,2) to (5,2) is horizontal.
    EXPECT_EQ(k->Params.LineAngle, 0);
    vialtro::testing::TRecordingOutput rec;
    P.View->Output = &rec;
    k->Print();
    EXPECT_TRUE(rec.Lines.empty()) << "zero lengths print nothing";
    TDrawingKloth* cancelled = New();
    TInsertion c(*P.View, *cancelled);
    c.Start(1);
    c.Click(0, 0);
    EXPECT_EQ(c.Done(), -2);
}

TEST_F(DrawingKloth, PrintBreaksBeyondTheSeries)
{
    // A = 10: the series holds to sqrt(pi) x 10 = 17.7.
    TDrawingKloth* k = New(4, 25);
    struct Counting : vialtro::testing::TRecordingOutput {
        int Begins = 0;
        void PrnPolylineBegin(bool Closed) override
        {
            ++Begins;
            // Forwarding to the base keeps its recording intact while the calls are counted.
            TRecordingOutput::PrnPolylineBegin(Closed);
        }
    } counting;
    counting.SetWorld(0, 0, 20, 20, 0, 100, 100, TPageMargins{});
    P.View->Output = &counting;
    k->Print();
    EXPECT_GT(counting.Begins, 2) << "the samples beyond the series each start a polyline";
}

TEST_F(DrawingKloth, ScaleKeepsTheLengthsAndTransformsMoveThePoints)
{
    TDrawingKloth* k = New();
    k->Scale(0, 0, 2, 2);
    EXPECT_EQ(k->GetPoint(1).xi, 20) << "the handle distance doubles";
    EXPECT_EQ(k->L2, 50) << "the lengths stay";
    k->Translate(5, 0, 0);
    EXPECT_EQ(k->GetPoint(0).xi, 5);
    // The pivot is point 0 after the move, so that point stays put and only the tangent's
    // direction turns, from 0 to 90 degrees.
    k->Rotate(5, 0, 90);
    k->ReCalcLimits();
    EXPECT_NEAR(k->Params.LineAngle, 90, 1e-9);
    EXPECT_TRUE(k->IsItemInBox(-100, -100, 200, 200, false));
}

TEST_F(DrawingKloth, StoredTypeAboveFourAndExtraVerticesAreTamed)
{
    // The item's own type is 3, so the 4 expected after loading can come only from limiting the
    // stored 7.
    TDrawingKloth* k = New(100, 50, true, 3);
    vialtro::testing::TempFolder folder;
    const auto file = folder.Path / "k.qzw";
    {
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, "K");
        // The item's record with the type byte made 7, then seven vertices.
        StreamBeginRecord(s);
        TDrawingItem& base = *k;
        // The qualified call bypasses the override and writes just the base part, leaving the
        // clothoid's fields to be written by hand in the order the loader reads them.
        base.TDrawingItem::SaveToStream(s);
        TFieldWriter w(s);
        for (double v : {k->R1, k->R2, k->L1, k->L2, k->A})
            w.Double(v);
        w.Bool(false);
        w.Bool(true);
        w.Byte(7);
        StreamEndRecord(s);
        StreamBeginMultiRecord(s);
        // Vertex i sits at (i, i), so a vertex read out of order shows up in its coordinates.
        // Indices 0 to 5 are the item's points; index 6 is the surplus one.
        for (int i = 0; i < 7; ++i) {
            TDrawingVertex v(nullptr);
            v.Assign(i, i, 0, false);
            v.SaveToStream(s);
        }
        StreamEndMultiRecord(s);
        StreamBeginRecord(s);
        // A marker record behind the vertices: a loader that stopped after the sixth vertex would
        // leave the stream short of it.
        w.Int32(12345);
        StreamEndRecord(s);
        s.Close();
        c->Close();
    }
    auto c = TKesFile::CreateRead(file);
    TRecordStream s(*c, "K");
    TDrawingKloth back(P.Drawing->GetDefaultLayer());
    back.LoadFromStream(s);
    EXPECT_EQ(back.CubicAccuracy, 4);
    EXPECT_EQ(back.GetPoint(1).xi, 1);
    TFieldReader r(s, StreamReadRecord(s));
    EXPECT_EQ(r.Int32(), 12345) << "the seventh vertex is skipped and the next record found";
    EXPECT_EQ(back.ObjectName(false, {}), "Παραβολή (4ου Βαθμού)");
}
