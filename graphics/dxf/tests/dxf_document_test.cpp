// The DXF document: number and name texts, the template, the frame of the
// file, handles, tables, hatch patterns and objects.
#include "dxf_test_support.h"

#include "core/codepage.h"
#include "core/translate.h"
#include "platform/file_faults.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <random>
#include <cmath>
#include <numbers>
#include <set>

namespace vialtro {
namespace {

using namespace dxftest;

TEST(DxfTexts, RealsInTheGeneralFormOfFifteenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1, "1"},
        {2.5, "2.5"},
        {-0.25, "-0.25"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00005, "5E-5"},
        {0.00001, "1E-5"},
        {1234.5, "1234.5"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {2e15, "2E15"},
        {1.5e20, "1.5E20"},
        {2 * std::numbers::pi, "6.28318530717959"},
        {-3e-7, "-3E-7"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DxfRealText(value), text) << value;
}

// The text of printf's 15-digit general form in the file's notation.
std::string ReferenceRealText(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    const size_t e = s.find('e');
    if (e == std::string::npos)
        return s;
    std::string out = s.substr(0, e) + "E";
    size_t at = e + 1;
    if (s[at] == '-')
        out += '-';
    if (s[at] == '-' || s[at] == '+')
        ++at;
    while (at + 1 < s.size() && s[at] == '0')
        ++at;
    return out + s.substr(at);
}

TEST(DxfTexts, RealsAgreeWithFifteenDigitRoundingEverywhere)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 200000; ++i) {
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        if (i % 3 == 0)
            v = std::round(v * 1000) / 1000;  // short decimals, the common case
        if (i % 7 == 0)
            v = std::bit_cast<double>(rng());
        if (!std::isfinite(v))
            continue;
        ASSERT_EQ(DxfRealText(v), v == 0 ? "0" : ReferenceRealText(v)) << std::hexfloat << v;
    }
    for (double v : {1e15, 999999999999999.0, 1e-4, 9.99999999999999e-5, 0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308})
        EXPECT_EQ(DxfRealText(v), ReferenceRealText(v)) << v;
}

TEST(DxfTexts, HandlesColoursAndWeights)
{
    EXPECT_EQ(DxfHandleText(10), "A");
    EXPECT_EQ(DxfHandleText(255), "FF");
    EXPECT_EQ(DxfHandleText(4096), "1000");
    EXPECT_EQ(DxfColorText(-1), "ByLayer");
    EXPECT_EQ(DxfColorText(-2), "ByBlock");
    EXPECT_EQ(DxfColorText(7), "7");
    EXPECT_EQ(DxfLineWeightText(-1), "ByLayer");
    EXPECT_EQ(DxfLineWeightText(25), "25");
}

TEST(DxfTexts, SafeNames)
{
    EXPECT_EQ(DxfSafeName("a<b>c"), "abc");
    EXPECT_EQ(DxfSafeName("  x/y\\z\u201C:;?*|=\u2018,w  "), "xyzw");
    const std::string basic = TranslateText("Βασική");
    EXPECT_EQ(DxfSafeName("  "), basic);
    EXPECT_EQ(DxfSafeName(""), basic);
    EXPECT_EQ(DxfSafeName("<>"), basic);
    EXPECT_EQ(DxfSafeName(std::string(300, 'a')), std::string(255, 'a'));
    // 255 characters, not bytes: Greek letters are two bytes each.
    std::string greek;
    for (int i = 0; i < 300; ++i)
        greek += "α";
    EXPECT_EQ(Utf8Length(DxfSafeName(greek)), 255u);
    // A line break in a layer name would split its value line.
    EXPECT_EQ(DxfSafeName("a\r\nb\tc"), "abc");
}

TEST(DxfTexts, RealValuesOfDefinitions)
{
    EXPECT_EQ(DxfRealValue("  45"), 45);
    EXPECT_EQ(DxfRealValue("-1.5e2x"), -150);
    EXPECT_EQ(DxfRealValue(".5"), 0.5);
    EXPECT_EQ(DxfRealValue("3E"), 3);
    EXPECT_EQ(DxfRealValue("abc"), 0);
    EXPECT_EQ(DxfRealValue(""), 0);
}

TEST(DxfTexts, LineBreaksOfTextsAreEscaped)
{
    EXPECT_EQ(DxfMTextText("a\r\nb\nc\rd\x01"), "a\\Pb\\Pc\\Pd");
    EXPECT_EQ(DxfSingleLineText("a\r\nb\nc\x7f"), "a b c");
}

// ---- template

const char* const SampleTemplate =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  9\r\n$clayer\r\n  8\r\nWALLS\r\n"
    "  9\r\n$INSUNITS\r\n 70\r\n     4\r\n  9\r\n$HANDSEED\r\n  5\r\n2A\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nCLASSES\r\n  0\r\nCLASS\r\n  1\r\nX\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nOBJECTS\r\n  0\r\nLAYOUT\r\n  5\r\n1E\r\n102\r\n{ACAD_REACTORS\r\n330\r\n1A\r\n"
    "102\r\n}\r\n330\r\n1A\r\n100\r\nAcDbLayout\r\n  1\r\nModel\r\n330\r\n1F\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TEST(DxfTemplate, KeepsTheHeaderPatchedAndAnEmptyClassesSection)
{
    TDXF_File p;
    p.LoadFromText(SampleTemplate);
    const std::vector<std::string>& H = p.Header;
    ASSERT_GE(H.size(), 4u);
    EXPECT_EQ(H[0], "  0");  // leading blanks kept
    EXPECT_EQ(H[1], "SECTION");
    EXPECT_EQ(H[3], "HEADER");
    const auto at = [&](const std::string& name) {
        for (size_t i = 0; i < H.size(); ++i)
            if (H[i] == name)
                return static_cast<long>(i);
        return -1L;
    };
    EXPECT_EQ(H[static_cast<size_t>(at("$clayer")) + 2], "0");
    EXPECT_EQ(H[static_cast<size_t>(at("$INSUNITS")) + 2], "     6");
    const long seed = at("$HANDSEED") + 2;
    EXPECT_EQ(H[static_cast<size_t>(seed)], "123456789ABCDEF");
    EXPECT_EQ(p.HandleSeedPos, seed);
    EXPECT_EQ(H[H.size() - 2], " 0");
    EXPECT_EQ(H.back(), "ENDSEC");
    // Nothing of the other sections.
    EXPECT_EQ(at("LINE"), -1);
    EXPECT_EQ(at("TABLE"), -1);
    EXPECT_EQ(p.Classes, (std::vector<std::string>{" 0", "SECTION", " 2", "CLASSES", " 0", "ENDSEC"}));
    // The layout and its places.
    ASSERT_EQ(p.Layouts.size(), 1u);
    const TLayoutObject_Desc& d = *p.Layouts[0];
    EXPECT_EQ(d.Name, "Model");
    EXPECT_EQ(d.Desctiption[static_cast<size_t>(d.HandlePos) - 1], "1E");
    EXPECT_EQ(d.Desctiption[static_cast<size_t>(d.OwnerPointerPos) - 2], "330");
    EXPECT_EQ(d.Desctiption[static_cast<size_t>(d.OwnerPointerPos2) - 1], "1A");
    EXPECT_EQ(d.Desctiption[static_cast<size_t>(d.PaperSpaceBlockRecord) - 1], "1F");
    EXPECT_EQ(p.GetLayoutDesc("layout9"), &d);
    // FindSequence ignores blanks and case.
    p.Lines = {"  9", "$clayer", "  8", "0"};
    p.ResetPos();
    EXPECT_TRUE(p.FindSequence("9", "$CLAYER"));
    EXPECT_EQ(p.Pos, 2);
    EXPECT_FALSE(p.FindSequence("9", "$NONE"));
}

// A $HANDSEED without its handle pair used to name the line after it (the
// section's end) as the seed's place.
TEST(DxfTemplate, AHandleSeedWithoutItsValueIsNoSeed)
{
    TDXF_File p;
    p.LoadFromText("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$HANDSEED\r\n  0\r\nENDSEC\r\n");
    EXPECT_EQ(p.HandleSeedPos, -1);
    EXPECT_EQ(p.Header.back(), "ENDSEC");
}

TEST(DxfTemplate, BrokenTemplatesLeaveTheDocumentNotReady)
{
    const auto dir = ScratchDir("templates");
    const std::pair<const char*, std::string> cases[] = {
        {"bad_code", "  0\r\nSECTION\r\n  x\r\nHEADER\r\n"},
        {"odd", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n"},
        {"blank_code", "\r\nSECTION\r\n"},
        {"no_header", "  0\r\nEOF\r\n"},
    };
    for (const auto& [name, text] : cases) {
        const auto file = dir / (std::string(name) + ".dxf");
        std::ofstream(file, std::ios::binary) << text;
        TDXF d(TAcadVersion::AutoCadv2000, file);
        EXPECT_FALSE(d.Ready) << name;
        EXPECT_FALSE(d.NotReadyReason.empty()) << name;
        EXPECT_THROW(d.SaveToFile(dir / "out.dxf"), EDxfError) << name;
    }
    TDXF missing(TAcadVersion::AutoCadv2000, dir / "missing.dxf");
    EXPECT_FALSE(missing.Ready);
    EXPECT_NE(missing.NotReadyReason.find("missing.dxf"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.dxf"));
    std::filesystem::remove_all(dir);
}

// ---- the document

class DxfDocument : public ::testing::Test {
protected:
    std::filesystem::path Dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { std::filesystem::remove_all(Dir); }
};

TEST_F(DxfDocument, AnEmptyDocumentIsAWholeFile)
{
    for (TAcadVersion v : {TAcadVersion::AutoCadv2000, TAcadVersion::AutoCadv2007}) {
        TDXF d(v, TemplateOf(v));
        ASSERT_TRUE(d.Ready) << d.NotReadyReason;
        EXPECT_EQ(d.Blocks.size(), 2u);
        EXPECT_EQ(d.Blocks[0]->Name, "*Model_Space");
        EXPECT_EQ(d.Entities, &d.Blocks[0]->Entities);
        for (const char* lt : {"ACAD_ISO02W100", "ACAD_ISO03W100", "ACAD_ISO10W100", "ACAD_ISO14W100",
                               "ACAD_ISO07W100", "Continuous", "ByLayer", "ByBlock"})
            EXPECT_TRUE(d.LineTypeLoaded(lt)) << lt;
        ASSERT_NE(d.NameObjectDict, nullptr);
        std::vector<std::string> names;
        for (const auto& e : d.NameObjectDict->Items)
            names.push_back(e->Name);
        EXPECT_EQ(names, (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE",
                                                   "ACAD_PLOTSTYLENAME"}));
        const uint32_t next = d.NextHandle;
        const auto L = SaveLines(d, Dir / "empty.dxf");
        // Sections in order, with their exact opening lines.
        const long tables = FindPair(L, " 2", "TABLES");
        ASSERT_GT(tables, 0);
        EXPECT_EQ(L[static_cast<size_t>(tables) - 2], " 0");
        EXPECT_EQ(L[static_cast<size_t>(tables) - 1], "SECTION");
        for (const char* s : {"BLOCKS", "ENTITIES", "OBJECTS"})
            EXPECT_GT(FindPair(L, "  2", s), tables) << s;
        EXPECT_LT(FindPair(L, "  2", "BLOCKS"), FindPair(L, "  2", "ENTITIES"));
        EXPECT_LT(FindPair(L, "  2", "ENTITIES"), FindPair(L, "  2", "OBJECTS"));
        ASSERT_GE(L.size(), 2u);
        EXPECT_EQ(L[L.size() - 2], "  0");
        EXPECT_EQ(L.back(), "EOF");
        // The handle seed: the next free handle, right-aligned in 15.
        const long seed = FindPair(L, "$HANDSEED", "  5");
        ASSERT_GT(seed, 0);
        const std::string value = L[static_cast<size_t>(seed) + 2];
        EXPECT_EQ(value.size(), 15u);
        EXPECT_EQ(value, std::string(15 - DxfHandleText(next).size(), ' ') + DxfHandleText(next));
        EXPECT_EQ(d.NextHandle, next + 1);
        // Every handle of the file is below the seed, and none repeats.
        std::set<uint32_t> handles;
        for (size_t i = 0; i + 1 < L.size(); ++i)
            if (L[i] == " 5" || L[i] == "  5") {
                if (static_cast<long>(i) == seed + 1)
                    continue;
                const uint32_t h = static_cast<uint32_t>(std::stoul(L[i + 1], nullptr, 16));
                EXPECT_LT(h, next);
                EXPECT_TRUE(handles.insert(h).second) << L[i + 1];
            }
        // Views, user coordinate systems and dimension styles are empty.
        for (const char* t : {"VIEW", "UCS", "DIMSTYLE"}) {
            const long at = FindPair(L, " 2", t);
            ASSERT_GT(at, 0) << t;
            EXPECT_EQ(L[static_cast<size_t>(at) - 1], "TABLE");
            EXPECT_EQ(L[static_cast<size_t>(at) + 5], "0");  // owner
            EXPECT_EQ(L[static_cast<size_t>(at) + 9], "0");  // count
            EXPECT_EQ(L[static_cast<size_t>(at) + 11], "ENDTAB");
        }
    }
}

TEST_F(DxfDocument, ObjectsAreWrittenBreadthFirst)
{
    TDXF d(TAcadVersion::AutoCadv2000, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(d.Ready);
    d.LayoutDict = d.PlotStyleName = d.MLineStyleDict = nullptr;
    d.NameObjectDict = std::make_unique<TDXF_Dictionary>(nullptr, d, "");
    TDXF_Dictionary& a = d.AddDictionary(d.NameObjectDict.get(), "A");
    TDXF_Dictionary& b = d.AddDictionary(d.NameObjectDict.get(), "B");
    TDXF_Dictionary& c = d.AddDictionary(&a, "C");
    const auto L = SaveLines(d, Dir / "objects.dxf");
    std::vector<std::string> order;
    for (long at = FindPair(L, " 0", "DICTIONARY"); at >= 0; at = FindPair(L, " 0", "DICTIONARY", at + 1))
        order.push_back(L[static_cast<size_t>(at) + 3]);
    EXPECT_EQ(order, (std::vector<std::string>{DxfHandleText(d.NameObjectDict->Handle), DxfHandleText(a.Handle),
                                               DxfHandleText(b.Handle), DxfHandleText(c.Handle)}));
    // The root has no reactors and no owner.
    const auto root = Record(L, FindPair(L, " 0", "DICTIONARY"));
    EXPECT_EQ(ValueOf(root, " 102"), "<none>");
    EXPECT_EQ(ValueOf(root, " 330"), "0");
    const auto ra = Record(L, FindPair(L, " 5", DxfHandleText(a.Handle)) - 2);
    EXPECT_EQ(ValueOf(ra, " 102"), "{ACAD_REACTORS");
    EXPECT_EQ(ValueOf(ra, " 281"), "1");

    // Without a root the section is empty.
    d.NameObjectDict.reset();
    const auto E = SaveLines(d, Dir / "no_objects.dxf");
    const long objects = FindPair(E, "  2", "OBJECTS");
    ASSERT_GT(objects, 0);
    EXPECT_EQ(E[static_cast<size_t>(objects) + 2], "  0");
    EXPECT_EQ(E[static_cast<size_t>(objects) + 3], "ENDSEC");
}

TEST_F(DxfDocument, GreekLayerNamesFollowTheRelease)
{
    const std::string name = "Οδός";
    for (TAcadVersion v : {TAcadVersion::AutoCadv2000, TAcadVersion::AutoCadv2007}) {
        TDXF d(v, TemplateOf(v));
        ASSERT_TRUE(d.Ready);
        d.AddLayer(name, "Continuous", 3);
        d.SaveToFile(Dir / "greek.dxf");
        const std::string bytes = ReadBytes(Dir / "greek.dxf");
        const std::string expected = v == TAcadVersion::AutoCadv2007 ? name : Utf8ToCp1253(name);
        EXPECT_EQ(expected.size(), v == TAcadVersion::AutoCadv2007 ? 8u : 4u);
        EXPECT_NE(bytes.find(" 2\r\n" + expected + "\r\n"), std::string::npos);
        EXPECT_NE(bytes.substr(0, 3), std::string(Utf8ByteOrderMark));
    }
}

TEST_F(DxfDocument, LayersColoursAndLineTypesOfTheCurrentState)
{
    TDXF d(TAcadVersion::AutoCadv2000, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(d.Ready);
    d.AddLayer("GRID", "CONTINUOUS", 7);  // the record is held, any case
    auto* grid = static_cast<TDXF_Layer*>(d.Layers->Find("GRID"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LineType, "CONTINUOUS");
    d.AddLayer("ROAD", "acad_iso99w100", 7);  // no definition of exactly that name
    EXPECT_EQ(static_cast<TDXF_Layer*>(d.Layers->Find("ROAD"))->LineType, "ByLayer");
    d.AddLayer("GRID", "Continuous", 1);
    d.AddLayer("grid", "Continuous", 2);
    EXPECT_EQ(grid->Color, 7);
    EXPECT_TRUE(d.LayerExists("grid"));
    d.SetLayer("GRID");
    d.SetColor(7);
    EXPECT_EQ(d.CurrentColor, -1);
    d.SetColor(3);
    EXPECT_EQ(d.CurrentColor, 3);
    d.SetLineType("ByLayer");
    EXPECT_EQ(d.CurrentLineType, "ByLayer");
    d.SetLayer("nowhere");
    EXPECT_EQ(d.CurrentLayer, "nowhere");
    EXPECT_EQ(d.CurrentLayerO, d.Layers->Items.front().get());
    d.SetLineFactor(1, 0.5);
    EXPECT_EQ(d.CurrentLineFactor, 0.5);
    EXPECT_EQ(d.AddLineType("acad_iso02w100"), "acad_iso02w100");  // held already, any case
    EXPECT_EQ(d.AddLineType("nothing"), "ByLayer");
}

TEST_F(DxfDocument, LineTypeAndViewportRecords)
{
    TDXF d(TAcadVersion::AutoCadv2000, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(d.Ready);
    d.LineTypeDef.AddLineType("DOTS", "", {0.5, -0.25, 0, -0.25});
    d.AddLineType("DOTS");
    d.AddVPort("*Active", 100, 50, 400, 200);
    d.AddVPort("*Active", 1, 1, 1, 1);
    const auto L = SaveLines(d, Dir / "records.dxf");
    const auto cont = Record(L, FindPair(L, " 2", "Continuous") - 10);
    EXPECT_EQ(cont[1], "LTYPE");
    EXPECT_EQ(ValueOf(cont, " 73"), "0");
    EXPECT_EQ(ValueOf(cont, " 40"), "0");
    EXPECT_EQ(ValueOf(cont, "49"), "<none>");
    const auto dots = Record(L, FindPair(L, " 2", "DOTS") - 10);
    EXPECT_EQ(dots[1], "LTYPE");
    EXPECT_EQ(ValueOf(dots, " 73"), "4");
    EXPECT_EQ(ValueOf(dots, " 40"), "1");
    EXPECT_EQ(ValueOf(dots, "49", 0), "0.5");
    EXPECT_EQ(ValueOf(dots, "49", 1), "-0.25");
    EXPECT_EQ(ValueOf(dots, "49", 2), "0");
    EXPECT_EQ(ValueOf(dots, " 74", 3), "0");
    const auto vport = Record(L, FindPair(L, " 0", "VPORT"));
    EXPECT_EQ(ValueOf(vport, "  2"), "*Active");
    EXPECT_EQ(ValueOf(vport, " 40"), "200");
    EXPECT_EQ(ValueOf(vport, " 41"), "2");
    EXPECT_EQ(FindPair(L, " 0", "VPORT", static_cast<size_t>(FindPair(L, " 0", "VPORT") + 1)), -1);
}

TEST_F(DxfDocument, AutoCad14NamesAndObjects)
{
    TDXF d(TAcadVersion::AutoCadv14, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(d.Ready);
    TDXF_Block& b = d.AddBlock("marker");
    b.Entities.AddLine(0, 0, 1, 1);
    // A placeholder in a plain dictionary (that of the plot styles, with a
    // default, is not written for this release).
    d.PlotStyleName = &d.AddDictionary(d.NameObjectDict.get(), "PLAIN");
    d.AddDictionary_AcDbPlaceHolder("X");
    const auto L = SaveLines(d, Dir / "r14.dxf");
    const long inRecord = FindPair(L, " 2", "MARKER");
    const long inBlock = FindPair(L, " 2", "MARKER", static_cast<size_t>(inRecord + 1));
    const auto block = Record(L, inBlock - 12);
    EXPECT_EQ(block[1], "BLOCK");
    EXPECT_EQ(ValueOf(block, " 3"), "MARKER");
    const auto record = Record(L, inRecord - 10);
    EXPECT_EQ(record[1], "BLOCK_RECORD");
    EXPECT_EQ(ValueOf(record, " 340"), "0");
    EXPECT_EQ(FindPair(L, " 0", "ACDBDICTIONARYWDFLT"), -1);
    EXPECT_EQ(FindPair(L, "  0", "LAYOUT"), -1);
    EXPECT_EQ(FindPair(L, " 281", "1"), -1);
    const auto ph = Record(L, FindPair(L, " 0", "ACDBPLACEHOLDER"));
    EXPECT_EQ(ValueOf(ph, " 100"), "AcDbPlaceHolder");
    EXPECT_EQ(ValueOf(ph, " 280"), "0");
    // The user block holds its entity; the paper space none.
    const long line = FindPair(L, " 0", "LINE", static_cast<size_t>(inBlock));
    EXPECT_GT(line, inBlock);
    EXPECT_LT(line, FindPair(L, " 0", "ENDBLK", static_cast<size_t>(inBlock)));
    EXPECT_EQ(FindPair(L, " 370", "-3"), -1);
}

TEST_F(DxfDocument, LayersPointAtThePlotStylePlaceholderAndBlocksAtTheirLayouts)
{
    TDXF d(TAcadVersion::AutoCadv2000, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(d.Ready);
    const auto L = SaveLines(d, Dir / "pointers.dxf");
    const auto layer = Record(L, FindPair(L, " 0", "LAYER"));
    EXPECT_EQ(ValueOf(layer, " 390"), DxfHandleText(d.PlotStyleName->Items.front()->Handle));
    EXPECT_EQ(ValueOf(layer, " 370"), "-3");
    const auto model = Record(L, FindPair(L, " 2", "*Model_Space") - 10);
    EXPECT_EQ(model[1], "BLOCK_RECORD");
    uint32_t modelLayout = 0;
    for (const auto& e : d.LayoutDict->Items)
        if (e->Name == "Model")
            modelLayout = e->Handle;
    EXPECT_EQ(ValueOf(model, " 340"), DxfHandleText(modelLayout));
    // The layout object carries its own handle, its owner and its record.
    const long at = FindPair(L, "  5", DxfHandleText(modelLayout));
    ASSERT_GT(at, 0);
    const auto layout = Record(L, at - 2);
    EXPECT_EQ(layout[1], "LAYOUT");
    EXPECT_EQ(ValueOf(layout, "330", 0), DxfHandleText(d.LayoutDict->Handle));
    EXPECT_EQ(ValueOf(layout, "330", 1), DxfHandleText(d.LayoutDict->Handle));
    EXPECT_EQ(ValueOf(layout, "330", 2), DxfHandleText(d.BlockRecords->Find("*Model_Space")->Handle));
}

TEST_F(DxfDocument, AFailedSaveLeavesTheEarlierFile)
{
    TDXF d(TAcadVersion::AutoCadv2007, TemplateOf(TAcadVersion::AutoCadv2007));
    ASSERT_TRUE(d.Ready);
    for (int i = 0; i < 20000; ++i)
        d.Entities->AddLine(i, 0, i, 1);
    const auto file = Dir / "kept.dxf";
    std::ofstream(file, std::ios::binary) << "earlier";
    int writes = 0;
    platform::SetFileFaultSeam([&](platform::TFileOperation op, const std::filesystem::path&) {
        return op == platform::TFileOperation::Write && ++writes == 3 ? ENOSPC : 0;
    });
    EXPECT_THROW(d.SaveToFile(file), EDxfError);
    platform::SetFileFaultSeam(nullptr);
    EXPECT_EQ(ReadBytes(file), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()), 1);
    d.SaveToFile(file);
    EXPECT_GT(ReadBytes(file).size(), 100000u);
}

// ---- hatch patterns

TEST(DxfHatches, ReadingPatternText)
{
    TDXF_HatchesDefinitions h;
    h.LoadFromText(
        "; comment\r\n0,0,0,0,1\r\n*DIAG, diagonal lines\r\n45, 0,0, 0,3\r\n"
        "*DASHED\r\n0,0,0,0,6,3,-1.5\r\n 0,0,0,0,2,1,,5\r\n ;not a comment\r\n"
        "*BAD\r\nnan,inf,0,0,1,nan\r\n");
    ASSERT_EQ(h.Paterns.size(), 3u);
    const TDXF_HatchPatern& diag = *h.Paterns[0];
    EXPECT_EQ(diag.Name, "DIAG");
    ASSERT_EQ(diag.Lines.size(), 1u);
    EXPECT_EQ(diag.Lines[0].Angle, 45);
    EXPECT_EQ(diag.Lines[0].dY, 3);
    EXPECT_TRUE(diag.Lines[0].Dashes.empty());
    const TDXF_HatchPatern& dashed = *h.Paterns[1];
    ASSERT_EQ(dashed.Lines.size(), 3u);
    EXPECT_EQ(dashed.Lines[0].Dashes, (std::vector<double>{3, -1.5}));
    EXPECT_EQ(dashed.Lines[1].Dashes, (std::vector<double>{1}));  // two commas end the dashes
    const TDXF_HatchPatern& bad = *h.Paterns[2];
    EXPECT_TRUE(bad.Finite());
    EXPECT_EQ(h.GetHatch("diag"), &diag);
    EXPECT_EQ(h.GetHatch("none"), &diag);
}

TEST(DxfHatches, HugeDashCountsAreCapped)
{
    std::string text = "*MANY\r\n0,0,0,0,1";
    for (int i = 0; i < 100000; ++i)
        text += ",1,-1";
    TDXF_HatchesDefinitions h;
    h.LoadFromText(text);
    ASSERT_EQ(h.Paterns.size(), 1u);
    EXPECT_EQ(h.Paterns[0]->Lines[0].Dashes.size(), MaxHatchDashes);
}

TEST_F(DxfDocument, PatternLinesTurnAndScaleWithTheHatch)
{
    TDXF d(TAcadVersion::AutoCadv2000, TemplateOf(TAcadVersion::AutoCadv2000));
    ASSERT_TRUE(d.Ready);
    d.HatchesDef.LoadFromText("*DIAG,x\r\n45,0,0,0,3\r\n*UP\r\n0,0,1,0,1\r\n");
    TDXF_Entity_PolyLine& p = d.Entities->AddRect(0, 0, 10, 10);
    p.HatchFill("diag", 2, 30);
    p.HatchFill("UP", 1, 90);
    const auto L = SaveLines(d, Dir / "patterns.dxf");
    const auto diag = Record(L, FindPair(L, " 0", "HATCH"));
    EXPECT_EQ(ValueOf(diag, " 2"), "DIAG");
    EXPECT_EQ(ValueOf(diag, " 70"), "0");
    EXPECT_EQ(ValueOf(diag, " 53"), "75");
    EXPECT_EQ(ValueOf(diag, "43"), "0");
    EXPECT_EQ(ValueOf(diag, "44"), "0");
    const double r = 165 * std::numbers::pi / 180;
    EXPECT_NEAR(std::stod(ValueOf(diag, "45")), 3 * std::cos(r) * 2, 1e-12);
    EXPECT_NEAR(std::stod(ValueOf(diag, "46")), 3 * std::sin(r) * 2, 1e-12);
    EXPECT_EQ(ValueOf(diag, "79"), "0");
    const auto up = Record(L, FindPair(L, " 0", "HATCH", static_cast<size_t>(FindPair(L, " 0", "HATCH") + 1)));
    EXPECT_NEAR(std::stod(ValueOf(up, "43")), -1, 1e-12);
    EXPECT_NEAR(std::stod(ValueOf(up, "44")), 0, 1e-12);
}

}  // namespace
}  // namespace vialtro
