// The entity records: their own lines, the common group and the hatches.
#include "dxf_test_support.h"

#include "core/codepage.h"

#include <cmath>
#include <limits>

namespace vialtro {
namespace {

using namespace dxftest;

class DxfEntities : public ::testing::Test {
protected:
    std::filesystem::path Dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { std::filesystem::remove_all(Dir); }
    TDXF Doc{TAcadVersion::AutoCadv2000, TemplateOf(TAcadVersion::AutoCadv2000)};

    std::vector<std::string> Save() { return SaveLines(Doc, Dir / "entities.dxf"); }
    // The record of the entity with that handle in the ENTITIES section.
    static std::vector<std::string> RecordOf(const std::vector<std::string>& L, uint32_t Handle)
    {
        const long at = FindPair(L, " 5", DxfHandleText(Handle), static_cast<size_t>(FindPair(L, "  2", "ENTITIES")));
        return at < 2 ? std::vector<std::string>{} : Record(L, at - 2);
    }
};

TEST_F(DxfEntities, EllipsesPutTheMajorRadiusFirst)
{
    ASSERT_TRUE(Doc.Ready);
    TDXF_Entity_Ellipse& e = Doc.Entities->AddEllipse(1, 2, 2, 5);
    const auto L = Save();
    EXPECT_EQ(e.Rotate, 90);
    EXPECT_EQ(e.RadiusHor, 5);
    const auto R = RecordOf(L, e.Handle);
    EXPECT_EQ(R[1], "ELLIPSE");
    EXPECT_NEAR(std::stod(ValueOf(R, " 11")), 0, 1e-12);
    EXPECT_EQ(ValueOf(R, " 21"), "5");
    EXPECT_EQ(ValueOf(R, " 31"), "0");
    EXPECT_EQ(ValueOf(R, " 40"), "0.4");
    EXPECT_EQ(ValueOf(R, " 41"), "0");
    EXPECT_EQ(ValueOf(R, " 42"), "6.28318530717959");
    // Writing again changes nothing more.
    Save();
    EXPECT_EQ(e.Rotate, 90);
}

TEST_F(DxfEntities, PolylinesByTheirPoints)
{
    ASSERT_TRUE(Doc.Ready);
    Doc.HatchesDef.AddHatch().Name = "SOLID";
    TDXF_Entity_PolyLine& one = Doc.Entities->AddPolyLine();
    one.AddPoint(1, 1, 0);
    TDXF_Entity_Hatch& oneHatch = one.HatchFill("SOLID", 1, 0);
    TDXF_Entity_PolyLine& none = Doc.Entities->AddPolyLine();
    TDXF_Entity_Hatch& noneHatch = none.HatchFill("SOLID", 1, 0);
    TDXF_Entity_PolyLine& rect = Doc.Entities->AddRect(0, 0, 2, 1);
    rect.Points[1].Bulge = 0.5;
    TDXF_Entity_PolyLine3D& open3 = Doc.Entities->AddPolyLine3D();
    open3.AddPoint(0, 0, 1, 0);
    open3.AddPoint(1, 0, 2, 0);
    TDXF_Entity_PolyLine3D& closed3 = Doc.Entities->AddPolyLine3D();
    closed3.Closed = true;
    TDXF_Entity_PolyLine3D& empty3 = Doc.Entities->AddPolyLine3D();
    const auto L = Save();
    EXPECT_TRUE(RecordOf(L, one.Handle).empty());
    EXPECT_EQ(ValueOf(RecordOf(L, oneHatch.Handle), " 93"), "1");
    EXPECT_TRUE(RecordOf(L, none.Handle).empty());
    EXPECT_TRUE(RecordOf(L, noneHatch.Handle).empty());
    const auto R = RecordOf(L, rect.Handle);
    EXPECT_EQ(R[1], "LWPOLYLINE");
    EXPECT_EQ(ValueOf(R, " 90"), "4");
    EXPECT_EQ(ValueOf(R, " 70"), "1");
    EXPECT_EQ(ValueOf(R, " 42"), "0.5");
    EXPECT_EQ(ValueOf(R, " 42", 1), "<none>");
    const auto O = RecordOf(L, open3.Handle);
    EXPECT_EQ(O[1], "POLYLINE");
    EXPECT_EQ(ValueOf(O, " 70"), "8");
    EXPECT_EQ(ValueOf(O, "10"), " 0");
    EXPECT_EQ(ValueOf(RecordOf(L, closed3.Handle), " 70"), "9");
    // The vertices and the end of the sequence follow with their own handles.
    const auto V = Record(L, FindPair(L, " 5", DxfHandleText(open3.Points[1].Handle)) - 2);
    EXPECT_EQ(V[1], "VERTEX");
    EXPECT_EQ(ValueOf(V, " 330"), DxfHandleText(open3.Handle));
    EXPECT_EQ(ValueOf(V, " 30"), "2");
    EXPECT_EQ(ValueOf(V, " 70"), "32");
    const long empty = FindPair(L, " 5", DxfHandleText(empty3.Handle));
    EXPECT_EQ(L[static_cast<size_t>(empty) + 23], "SEQEND");
    EXPECT_EQ(L[static_cast<size_t>(empty) + 25], DxfHandleText(empty3.EndSeqHandle));
}

TEST_F(DxfEntities, TheCommonGroupFollowsTheStateAtCreation)
{
    ASSERT_TRUE(Doc.Ready);
    Doc.CurrentColor = -1;
    Doc.CurrentLineType = "ByLayer";
    TDXF_Entity_Line& plain = Doc.Entities->AddLine(0, 0, 1, 1);
    Doc.SetColor(3);
    Doc.SetLineType("ACAD_ISO02W100");
    Doc.SetLineWeight(25);
    Doc.SetLineFactor(1, 2.5);
    Doc.SetLayer("ROADS");
    TDXF_Entity_Circle& styled = Doc.Entities->AddCircle(5, 6, 2);
    Doc.SetColor(1);  // later changes leave it
    const auto L = Save();
    const auto P = RecordOf(L, plain.Handle);
    EXPECT_EQ(ValueOf(P, " 62"), "<none>");
    EXPECT_EQ(ValueOf(P, " 6"), "<none>");
    EXPECT_EQ(ValueOf(P, " 370"), "<none>");
    EXPECT_EQ(ValueOf(P, " 48"), "1");
    EXPECT_EQ(ValueOf(P, " 330"), DxfHandleText(Doc.Blocks[0]->BlockRecordHandle));
    const auto S = RecordOf(L, styled.Handle);
    EXPECT_EQ(ValueOf(S, " 8"), "ROADS");
    EXPECT_EQ(ValueOf(S, " 62"), "3");
    EXPECT_EQ(ValueOf(S, " 6"), "ACAD_ISO02W100");
    EXPECT_EQ(ValueOf(S, " 370"), "25");
    EXPECT_EQ(ValueOf(S, " 48"), "2.5");
    EXPECT_EQ(ValueOf(S, " 40"), "2");

    TDXF r14(TAcadVersion::AutoCadv14, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(r14.Ready);
    r14.SetLineWeight(25);
    r14.Entities->AddLine(0, 0, 1, 1);
    r14.Entities->AddPolyLine3D().AddPoint(1, 2, 3, 0);
    const auto L14 = SaveLines(r14, Dir / "r14.dxf");
    const long entities = FindPair(L14, "  2", "ENTITIES");
    EXPECT_EQ(FindPair(L14, " 370", "25", static_cast<size_t>(entities)), -1);
    EXPECT_EQ(FindPair(L14, " 48", "1", static_cast<size_t>(entities)), -1);
}

TEST_F(DxfEntities, TextsAndInserts)
{
    ASSERT_TRUE(Doc.Ready);
    TDXF_Entity_MText& m = Doc.Entities->AddMText("Οδός", 2.5, 10, 20);
    m.FontName = "Arial";
    m.Bold = true;
    m.UnderLine = true;
    m.TextAlign = 5;
    TDXF_Entity_Text& t = Doc.Entities->AddText("plain", 1, 3, 4);
    t.Angle = 30;
    t.HorAlignment = 1;
    t.VerAlignment = 2;
    EXPECT_EQ(Doc.Entities->AddInsert("*Model_Space", 0, 0, 0), nullptr);
    EXPECT_EQ(Doc.Entities->AddInsert("*Paper_Space", 0, 0, 0), nullptr);
    const size_t count = Doc.Entities->Items.size();
    TDXF_Entity_Insert* ins = Doc.Entities->AddInsert("MARK", 7, 8, 0);
    ASSERT_NE(ins, nullptr);
    EXPECT_EQ(Doc.Entities->Items.size(), count + 1);
    ins->Attributes = 1;
    TDXF_Entity_Attrib& a = Doc.Entities->AddAttrib("attr", 1, 3, 4);
    TDXF_Entity_Line& after = Doc.Entities->AddLine(0, 0, 1, 1);
    // An attribute that follows no block reference is no valid entity.
    TDXF_Entity_Attrib& stray = Doc.Entities->AddAttrib("stray", 1, 3, 4);
    const auto L = Save();
    const auto M = RecordOf(L, m.Handle);
    EXPECT_EQ(ValueOf(M, " 1"), Utf8ToCp1253("{\\fArial|b1|i0|c161|p34;\\LΟδός}"));
    EXPECT_EQ(ValueOf(M, " 71"), "5");
    EXPECT_EQ(ValueOf(M, "41"), "<none>");
    EXPECT_EQ(ValueOf(M, " 7"), "<none>");
    const auto T = RecordOf(L, t.Handle);
    EXPECT_EQ(ValueOf(T, "11"), "3");
    EXPECT_EQ(ValueOf(T, " 50"), "30");
    EXPECT_EQ(ValueOf(T, " 72"), "1");
    EXPECT_EQ(ValueOf(T, " 73"), "2");
    const auto A = RecordOf(L, a.Handle);
    EXPECT_EQ(A[1], "ATTRIB");
    EXPECT_EQ(ValueOf(A, " 330"), DxfHandleText(ins->Handle));
    const long seqend = FindPair(L, " 5", DxfHandleText(ins->EndSeqHandle));
    EXPECT_EQ(L[static_cast<size_t>(seqend) - 1], "SEQEND");
    EXPECT_LT(FindPair(L, " 5", DxfHandleText(a.Handle)), seqend);
    EXPECT_LT(seqend, FindPair(L, " 5", DxfHandleText(after.Handle)));
    EXPECT_TRUE(RecordOf(L, stray.Handle).empty());
    EXPECT_EQ(ValueOf(A, " 70"), "2");
    EXPECT_EQ(ValueOf(A, " 2"), "attrib");
    const auto I = RecordOf(L, ins->Handle);
    EXPECT_EQ(ValueOf(I, " 2"), "MARK");
    EXPECT_EQ(ValueOf(I, "10"), "7");
    EXPECT_EQ(ValueOf(I, "50"), "<none>");
    EXPECT_EQ(ValueOf(I, "66"), "1");
}

// A CR or LF inside a text used to end its value line and shift every
// pair after it.
TEST_F(DxfEntities, LineBreaksInTextsKeepThePairs)
{
    ASSERT_TRUE(Doc.Ready);
    TDXF_Entity_MText& m = Doc.Entities->AddMText("one\r\ntwo\nthree", 1, 0, 0);
    TDXF_Entity_Text& t = Doc.Entities->AddText("one\r\ntwo", 1, 0, 0);
    TDXF_Entity_Line& after = Doc.Entities->AddLine(1, 2, 3, 4);
    // A value longer than the stream's buffer stays on one line.
    const std::string longText(100000, 'x');
    TDXF_Entity_Text& longOne = Doc.Entities->AddText(longText, 1, 0, 0);
    const auto L = Save();
    EXPECT_EQ(ValueOf(RecordOf(L, longOne.Handle), " 1"), longText);
    EXPECT_EQ(ValueOf(RecordOf(L, m.Handle), " 1"), "{\\fTimes New Roman|b0|i0|c161|p34;one\\Ptwo\\Pthree}");
    EXPECT_EQ(ValueOf(RecordOf(L, t.Handle), " 1"), "one two");
    EXPECT_EQ(ValueOf(RecordOf(L, after.Handle), " 21"), "4");
}

// A coordinate that is not a number would be written as "nan" or "inf",
// which no reader takes; such an entity (and a hatch it bounds) is left out.
TEST_F(DxfEntities, NonFiniteEntitiesAreLeftOut)
{
    ASSERT_TRUE(Doc.Ready);
    Doc.HatchesDef.AddHatch().Name = "SOLID";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Doc.Entities->AddLine(0, nan, 1, 1);
    TDXF_Entity_Circle& c = Doc.Entities->AddCircle(0, 0, std::numeric_limits<double>::infinity());
    c.HatchFill("SOLID", 1, 0);
    Doc.Entities->AddText("x", 1, nan, 0);
    TDXF_Entity_Line& good = Doc.Entities->AddLine(0, 0, 1, 1);
    const std::string bytes = ReadBytes((Save(), Dir / "entities.dxf"));
    EXPECT_EQ(bytes.find("nan"), std::string::npos);
    EXPECT_EQ(bytes.find("inf"), std::string::npos);
    EXPECT_EQ(Doc.Entities->LeftOut, 4);
    const auto L = Lines(bytes);
    EXPECT_EQ(RecordOf(L, good.Handle)[1], "LINE");
    EXPECT_EQ(FindPair(L, " 0", "HATCH"), -1);
}

TEST_F(DxfEntities, HatchBoundariesAndSolidFlags)
{
    ASSERT_TRUE(Doc.Ready);
    Doc.HatchesDef.AddHatch().Name = "SOLID";
    Doc.HatchesDef.LoadFromText("*solid\r\n0,0,0,0,1\r\n");
    TDXF_Entity_Circle& c = Doc.Entities->AddCircle(1, 2, 3);
    TDXF_Entity_Hatch& solid = c.HatchFill("SOLID", 1, 0);
    TDXF_Entity_Arc& a = Doc.Entities->AddArc(1, 2, 3, 10, 80);
    TDXF_Entity_Hatch& lower = a.HatchFill("solid", 1, 0);
    lower.PaternName = "solid";
    lower.Description = Doc.HatchesDef.Paterns[1].get();
    TDXF_Entity_Ellipse& e = Doc.Entities->AddEllipse(0, 0, 1, 4);
    TDXF_Entity_Hatch& eh = e.HatchFill("SOLID", 1, 0);
    TDXF_Entity_PolyLine3D& p3 = Doc.Entities->AddPolyLine3D();
    p3.AddPoint(0, 0, 5, 0);
    p3.AddPoint(1, 0, 5, 0);
    p3.AddPoint(1, 1, 5, 0);
    TDXF_Entity_Hatch& ph = p3.HatchFill("SOLID", 1, 0);
    const auto L = Save();
    const auto S = RecordOf(L, solid.Handle);
    EXPECT_EQ(ValueOf(S, " 70"), "1");
    EXPECT_EQ(ValueOf(S, " 72"), "2");
    EXPECT_EQ(ValueOf(S, " 51"), "360");
    EXPECT_EQ(ValueOf(S, " 52"), "<none>");
    EXPECT_EQ(ValueOf(S, " 330", 1), DxfHandleText(c.Handle));
    const auto arc = RecordOf(L, a.Handle);
    EXPECT_EQ(arc[1], "ARC");
    EXPECT_EQ(ValueOf(arc, " 100", 2), "AcDbArc");
    EXPECT_EQ(ValueOf(arc, " 51"), "80");
    EXPECT_EQ(RecordOf(L, c.Handle)[1], "CIRCLE");
    const auto W = RecordOf(L, lower.Handle);
    EXPECT_EQ(ValueOf(W, " 70"), "1");
    EXPECT_EQ(ValueOf(W, " 50"), "10");
    EXPECT_EQ(ValueOf(W, " 52"), "0");
    EXPECT_EQ(ValueOf(W, " 78"), "1");
    const auto E = RecordOf(L, eh.Handle);
    EXPECT_EQ(ValueOf(E, " 72"), "3");
    EXPECT_EQ(ValueOf(E, " 21"), "4");
    EXPECT_EQ(ValueOf(E, " 40"), "0.25");
    const auto P = RecordOf(L, ph.Handle);
    EXPECT_EQ(ValueOf(P, " 93"), "3");
    EXPECT_EQ(ValueOf(P, " 10", 1), "1");  // from the last vertex
    EXPECT_EQ(ValueOf(P, " 20", 1), "1");
}

TEST_F(DxfEntities, UserBlocksHoldTheirEntities)
{
    ASSERT_TRUE(Doc.Ready);
    TDXF_Block& b = Doc.AddBlock("MARK");
    TDXF_Entity_Line& inside = b.Entities.AddLine(0, 0, 1, 0);
    Doc.Entities->AddInsert("MARK", 5, 5, 0);
    const auto L = Save();
    const long begin = FindPair(L, " 5", DxfHandleText(b.Handle));
    const long line = FindPair(L, " 5", DxfHandleText(inside.Handle));
    const long end = FindPair(L, " 5", DxfHandleText(b.EndHandle));
    EXPECT_LT(begin, line);
    EXPECT_LT(line, end);
    EXPECT_LT(end, FindPair(L, "  2", "ENTITIES"));
    EXPECT_EQ(ValueOf(Record(L, line - 2), " 330"), DxfHandleText(b.BlockRecordHandle));
}

}  // namespace
}  // namespace vialtro
