// The section DXF driver: the mapping of a section's world onto the sheet,
// the line types and their factors, layers, texts, polylines and elliptic
// arcs, and a written file checked by an outside DXF reader.
#include "sections/print/dxf_sec_output.h"

#include "dxf_test_support.h"

#include "core/tests/test_folders.h"
#include "graphics/dxf/dxf_common.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace vialtro {
namespace {

// Checks the section DXF driver by drawing through it and reading back the entities it gathers in
// memory, with one sheet also written to disk. SetUp hands each test a driver opened on a file in
// a temporary folder, with BeginOut already called; the test sets the world mapping, draws, and
// inspects the newest entity through Last. The audit test at the end goes on to EndOut and gives
// the finished file to an outside reader. The line types are shared program state, created before
// the driver and freed after it.
class SectionDxfOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateLineTypes();
        D = std::make_unique<TDxfSecOutput>(nullptr, "", Folder.Path / "out.dxf", TAcadVersion::AutoCadv2000,
                                            dxftest::TemplateOf(TAcadVersion::AutoCadv2000));
        // A fatal failure here keeps the test body from running, so no test draws through a driver
        // that is not ready.
        ASSERT_TRUE(D->DXF->Ready) << D->DXF->NotReadyReason;
        D->BeginOut("");
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the driver would outlive the line types freed next.
        D.reset();
        FreeLineTypes();
    }
    // Null both when nothing has been drawn and when the newest entity is of another type, so
    // callers assert on it before use. The entity stays owned by the drawing's list.
    template <class T>
    T* Last()
    {
        auto& items = D->DXF->Entities->Items;
        return items.empty() ? nullptr : dynamic_cast<T*>(items.back().get());
    }
    size_t Count() const { return D->DXF->Entities->Items.size(); }

    // Declared before D, so it is destroyed after it.
    testing::TempFolder Folder;
    std::unique_ptr<TDxfSecOutput> D;
};

TEST_F(SectionDxfOutput, AWorldPointLandsOnTheSheetByCentreOffsetAndScale)
{
    // World point (1000, 50) is pinned to sheet point (10, -5). At 1:100 a metre is a centimetre,
    // so x = 10 + (1002 - 1000) = 12 and y = -5 + (51 - 50) = -4.
    D->SetWorld(1000, 50, 10, -5, 0, 100, 100, {});
    D->PrnLine(1002, 51, 1000, 50);
    auto* l = Last<TDXF_Entity_Line>();
    ASSERT_NE(l, nullptr);
    EXPECT_NEAR(l->X1, 12, 1e-12);
    EXPECT_NEAR(l->Y1, -4, 1e-12);
    EXPECT_NEAR(l->X2, 10, 1e-12);
    EXPECT_NEAR(l->Y2, -5, 1e-12);
    // At 1:200 a metre is half a centimetre; y grows upward.
    D->SetWorld(0, 0, 0, 0, 0, 200, 200, {});
    D->PrnPoint(4, 2, 7, 1, {});
    auto* p = Last<TDXF_Entity_Point>();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->X, 2, 1e-12);
    EXPECT_NEAR(p->Y, 1, 1e-12);
    // The height passes through unscaled, while x went from 4 to 2.
    EXPECT_EQ(p->Z, 7);
}

TEST_F(SectionDxfOutput, LineTypesAndTheirFactors)
{
    const struct {
        int32_t Type;
        const char* Name;
        double Factor;
    } cases[] = {{1, "CONTINUOUS", 1},      {2, "ACAD_ISO02W100", 15}, {3, "ACAD_ISO03W100", 30},
                 {4, "ACAD_ISO10W100", 18}, {5, "ACAD_ISO14W100", 24}, {6, "ACAD_ISO07W100", 3},
                 {0, "CONTINUOUS", 1},      {7, "CONTINUOUS", 1},      {-3, "CONTINUOUS", 1}};
    D->SetWorld(0, 0, 0, 0, 0, 100, 100, {});
    for (const auto& c : cases) {
        // Starts at 0, which no case expects, so the call has to set it.
        double f = 0;
        EXPECT_EQ(TDxfSecOutput::SecLineTypeToString(c.Type, f), c.Name) << c.Type;
        EXPECT_EQ(f, c.Factor) << c.Type;
        D->PrnSetPen(0xFF, 10, c.Type, 1, false);
        D->PrnLine(0, 0, 1, 1);
        auto* l = Last<TDXF_Entity_Line>();
        ASSERT_NE(l, nullptr);
        // At 1:100 the entity carries the factor divided by 10000: 15 for type 2 becomes 0.0015.
        EXPECT_NEAR(l->LineFactor, c.Factor / 10000, 1e-15) << c.Type;
        // The pen was set 10 wide, yet the entity holds -1, which in DXF leaves the weight to the
        // layer.
        EXPECT_EQ(l->LineWeight, -1);
    }
}

TEST_F(SectionDxfOutput, TheDefaultLayerIsLayerZeroAndOtherNamesAreMadeSafe)
{
    D->SetLayer("");
    EXPECT_EQ(D->DXF->CurrentLayer, "0");
    const std::string odd = "ΑΞΟΝΑΣ<1>:*?";
    D->SetLayer(odd);
    EXPECT_EQ(D->DXF->CurrentLayer, DxfSafeName(odd));
    // Guards the check above: it would also pass if DxfSafeName returned the name unchanged.
    EXPECT_NE(D->DXF->CurrentLayer, odd);
}

TEST_F(SectionDxfOutput, TextsAreMTextWithAttachmentFromTheAlignmentAndUnscaledHeight)
{
    D->SetWorld(0, 0, 3, 4, 0, 100, 100, {});
    polyra::vcTFontStyles bold;
    bold.Include(polyra::vcfsBold);
    D->PrnString("Δ12", polyra::vcalCenter, "Arial", bold, 0xFF0000, 0.25, 30, 1.000004, 2, 0.5);
    auto* m = Last<TDXF_Entity_MText>();
    ASSERT_NE(m, nullptr);
    // MTEXT attachment points count row by row from the top left: 1 is top left, 5 the middle, 9
    // bottom right.
    EXPECT_EQ(m->TextAlign, 5);
    EXPECT_EQ(m->Height, 0.25);
    EXPECT_EQ(m->X, 4);  // 3 + 1.000004 cm, to four decimals
    EXPECT_EQ(m->Y, 6);
    EXPECT_TRUE(m->Bold);
    EXPECT_FALSE(m->Italic);
    EXPECT_EQ(m->Angle, 30);
    EXPECT_EQ(m->FontName, "Arial");
    D->PrnStringF("A", polyra::vcalTopLeft, "Arial", {}, 0, 0.1, 0, 0, 0, 0);
    EXPECT_EQ(Last<TDXF_Entity_MText>()->TextAlign, 1);
    D->PrnStringF("B", polyra::vcalBottomRight, "Arial", {}, 0, 0.1, 0, 0, 0, 0);
    EXPECT_EQ(Last<TDXF_Entity_MText>()->TextAlign, 9);
}

TEST_F(SectionDxfOutput, ARectangleIsAnOpenPolylineOfFiveVerticesAndClosedPolylinesStayClosed)
{
    D->SetWorld(0, 0, 0, 0, 0, 100, 100, {});
    D->PrnRectangle(0, 0, 2, 1, false);
    auto* r = Last<TDXF_Entity_PolyLine>();
    ASSERT_NE(r, nullptr);
    // The outline closes by repeating its first corner as the fifth vertex, not by the flag.
    EXPECT_FALSE(r->Closed);
    ASSERT_EQ(r->Points.size(), 5u);
    EXPECT_EQ(r->Points.front().X, r->Points.back().X);
    EXPECT_EQ(r->Points.front().Y, r->Points.back().Y);
    D->PrnPolylineBegin(true);
    D->PrnPolyPoint(0, 0);
    D->PrnPolyPoint(1, 0);
    D->PrnPolylineEnd(0);
    EXPECT_TRUE(Last<TDXF_Entity_PolyLine>()->Closed);
}

TEST_F(SectionDxfOutput, EllipticArcsAreBoundedAndTinyOrZeroOnesDrawNothing)
{
    D->SetWorld(0, 0, 0, 0, 0, 100, 100, {});
    const size_t before = Count();
    // A sweep of 0.0001 degrees, then radii of zero: neither may add an entity.
    D->PrnEllipseArc(0, 0, 5, 3, 10, 10.0001, 0, false, 0);
    D->PrnEllipseArc(0, 0, 0, 0, 0, 90, 0, false, 0);
    EXPECT_EQ(Count(), before);
    // A full turn at a radius of a million: the vertex count must stay bounded, yet be fine enough
    // for a curve.
    D->PrnEllipseArc(0, 0, 1e6, 1e6, 0, 360, 0, false, 0);
    auto* p = Last<TDXF_Entity_PolyLine>();
    ASSERT_NE(p, nullptr);
    EXPECT_LE(p->Points.size(), 801u);
    EXPECT_GT(p->Points.size(), 100u);
    // A quarter of a 2 m circle at 1:100: its end 2 cm above the centre.
    D->PrnEllipseArc(1, 1, 2, 2, 0, 90, 0, false, 0);
    p = Last<TDXF_Entity_PolyLine>();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->Points.front().X, 3, 1e-9);
    EXPECT_NEAR(p->Points.back().X, 1, 1e-9);
    EXPECT_NEAR(p->Points.back().Y, 3, 1e-9);
    // From 315 to 45 degrees the arc runs through 0, not the long way round
    // (it was drawn 45 to 315): every point right of x = 1 + 2 cos 45.
    D->PrnEllipseArc(1, 1, 2, 2, 315, 45, 0, false, 0);
    p = Last<TDXF_Entity_PolyLine>();
    ASSERT_NE(p, nullptr);
    for (const auto& q : p->Points)
        EXPECT_GE(q.X, 1 + std::sqrt(2.0) - 1e-9) << q.X << " " << q.Y;
    // The order of the vertices matters too: the arc starts at 315 degrees, y = 1 - 1.41, and ends
    // at 45 degrees, y = 1 + 1.41.
    EXPECT_LT(p->Points.front().Y, 1);
    EXPECT_GT(p->Points.back().Y, 1);
    // A sector closes through the centre.
    D->PrnEllipseArc(0, 0, 2, 2, 0, 90, 0, true, 2);
    p = Last<TDXF_Entity_PolyLine>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Closed);
}

// The python with the outside reader, or empty.
std::string PythonWithEzdxf()
{
    // The fixed path is tried first; the python3 found on PATH serves only when that one cannot
    // import the module.
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0)
            return p;
    return {};
}

TEST_F(SectionDxfOutput, AWrittenSheetPassesAnOutsideAudit)
{
    for (const char* layer : {"SEC_INFO", "V_AXES"})
        D->DXF->AddLayer(layer, "CONTINUOUS", 7);
    D->SetWorld(100, 50, 20, 10, 0, 100, 100, {});
    D->SetLayer("V_AXES");
    D->PrnSetPen(0xFF, 10, 4, 1, false);
    D->PrnLine(100, 45, 100, 60);
    D->SetLayer("SEC_INFO");
    D->PrnSetPen(0, 10, 1, 1, false);
    D->PrnString("Δ12  0+120.00", polyra::vcalBottomMiddle, "Arial", {}, 0, 0.15, 0, 100, 61, 0);
    D->PrnRectangle(90, 44, 110, 62, false);
    D->PrnEllipseArc(100, 50, 1, 0.5, 0, 180, 0, false, 1);
    // The file has to be complete once EndOut returns, while the driver still exists.
    D->EndOut();
    const auto file = Folder.Path / "out.dxf";
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string python = PythonWithEzdxf();
    if (python.empty()) {
        // A missing reader fails the test instead of skipping it. ADD_FAILURE does not leave the
        // function, hence the return.
        ADD_FAILURE() << "python3 with ezdxf is missing";
        return;
    }
    const auto audit = Folder.Path / "audit.txt";
    // std::system gives back only a status, so both output streams go to a file that is read for
    // the message. The quotes keep paths with spaces whole.
    const int status =
        std::system((python + " -m ezdxf audit '" + file.string() + "' >'" + audit.string() + "' 2>&1").c_str());
    const std::string text = dxftest::ReadBytes(audit);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("No errors found"), std::string::npos) << text;
}

}  // namespace
}  // namespace vialtro
