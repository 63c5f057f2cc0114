// Drawing line types: the built-in list, lookups by name and DXF name, and
// the DrawingLineTypes block of a project with the numbers it stores.
#include "graphics/line_type.h"

#include "graphics/drawing_line_types.h"

#include "core/global_texts.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/builtin_patterns.h"
#include "engine/shape.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

struct LineTypes : ::testing::Test {
    vialtro::testing::TempFolder Folder;
    void SetUp() override
    {
        FreeTranslations();
        SetGlobalTexts();
        CreateLineTypes();
    }
    void TearDown() override
    {
        FreeLineTypes();
        FreeTranslations();
    }
    fs::path File(const char* name) const { return Folder.Path / name; }

    // A project file holding the line types of the list.
    void SaveProject(const fs::path& path)
    {
        auto container = TKesFile::Rewrite(path);
        SaveDrawingLineTypes(*container);
        container->Close();
    }
    TLineTypeRemap LoadProject(const fs::path& path)
    {
        auto container = TKesFile::CreateRead(path);
        TLineTypeRemap remap = LoadDrawingLineTypes(*container);
        container->Close();
        return remap;
    }
    bool HasBlock(const fs::path& path)
    {
        auto container = TKesFile::CreateRead(path);
        const bool has = container->OpenBlock(DrawingLineTypesBlock) != nullptr;
        container->Close();
        return has;
    }
    // A program start with only the built-in types.
    void Restart() { CreateLineTypes(); }
    // Projects a.qzw and b.qzw, each saved in a session of its own with one
    // user-defined type, "Τύπος Α" and "Τύπος Β", both stored as number 53.
    void SaveTwoProjects()
    {
        AddLineType("Τύπος Α", NewCompositeLinePattern({1, 1}));
        SaveProject(File("a.qzw"));
        Restart();
        AddLineType("Τύπος Β", NewCompositeLinePattern({2, 1}));
        SaveProject(File("b.qzw"));
    }
};

}  // namespace

TEST_F(LineTypes, BuiltInListInTableOrder)
{
    ASSERT_EQ(LineTypeCount(), 52);
    EXPECT_EQ(LineTypeByNumber(1)->Name, "Συνεχής");
    EXPECT_EQ(LineTypeByNumber(52)->Name, "Σχέδιο 3");
    EXPECT_EQ(LineTypeByNumber(0), nullptr);
    EXPECT_EQ(LineTypeByNumber(53), nullptr);
    EXPECT_EQ(LineTypeByNumber(4)->Pattern->Segment, (std::vector<double>{4, 2, 0.5, 2}));
    // Types given as a copy of another's pattern have a pattern of their own.
    EXPECT_EQ(LineTypeByNumber(8)->Pattern->Segment, LineTypeByNumber(4)->Pattern->Segment);
    EXPECT_NE(LineTypeByNumber(8)->Pattern, LineTypeByNumber(4)->Pattern);
    EXPECT_EQ(LineTypeByNumber(19)->Pattern->Segment, (std::vector<double>{0, 1}));
    EXPECT_TRUE(LineTypeByNumber(2)->Pattern->Composite);
    // The engine derives the axis kind and the period from the lengths.
    EXPECT_EQ(LineTypeByNumber(1)->Pattern->Axis, 1);
    EXPECT_EQ(LineTypeByNumber(18)->Pattern->Axis, 0);
    EXPECT_EQ(LineTypeByNumber(4)->Pattern->Axis, 2);
    EXPECT_EQ(LineTypeByNumber(4)->Pattern->SegmentLength, 8.5);
    // Symbols along the line: the guard rail's posts, the channel's two
    // banks, and the copy of a pattern with its symbols.
    const polyra::vcTLinePattern* rail = LineTypeByNumber(9)->Pattern;
    ASSERT_EQ(rail->Count, 1);
    EXPECT_EQ(rail->X[0], 2);
    EXPECT_EQ(rail->Y[0], 2);
    EXPECT_EQ(rail->Scale[0], -4);
    EXPECT_EQ(rail->Angle[0], 0);
    EXPECT_EQ(rail->Shape[0]->Count, 1);
    EXPECT_EQ(rail->Shape[0]->Code[0], 1);
    EXPECT_EQ(rail->Shape[0]->Arg[3][0], 1) << "the post runs from (0, 0) to (0, 1)";
    EXPECT_EQ(LineTypeByNumber(18)->Pattern->Count, 2);
    ASSERT_EQ(LineTypeByNumber(19)->Pattern->Count, 2);
    EXPECT_EQ(LineTypeByNumber(19)->Pattern->Shape[1], LineTypeByNumber(18)->Pattern->Shape[1]);
    const polyra::vcTShape* rocks = LineTypeByNumber(49)->Pattern->Shape[0];
    EXPECT_EQ(rocks->Code[0], 3);
    EXPECT_EQ(rocks->Arg[5][0], 1) << "a triangle with its top at (0, 1)";
    EXPECT_EQ(LineTypeByNumber(2)->Scale, 1);
    EXPECT_EQ(SimpleLinePattern(3)->Pattern, 0xFFFF0180u);
    EXPECT_EQ(SimpleLinePattern(6), nullptr);
    EXPECT_EQ(TLineType().Name, "Συνεχής");
}

// The last three types carry the engine's standard shapes, not copies.
TEST_F(LineTypes, LastThreeTypesPlaceTheEngineShapes)
{
    struct TPlaced {
        int32_t Type;
        const polyra::vcTShape* Shape;
        double X, Y, Scale;
    };
    const TPlaced cases[] = {
        {50, &polyra::vcShapeCross(), 2, 2.5, 2},  {50, &polyra::vcShapeSquare(), 6, -2.5, 1},
        {51, &polyra::vcShapeCross(), 2, 2.5, 2},  {51, &polyra::vcShapeCircle(), 6, -2.5, 1},
        {52, &polyra::vcShapeZigzag(), 6, 0, 1},
    };
    EXPECT_EQ(LineTypeByNumber(50)->Pattern->Count, 2);
    EXPECT_EQ(LineTypeByNumber(51)->Pattern->Count, 2);
    EXPECT_EQ(LineTypeByNumber(52)->Pattern->Count, 1);
    int32_t previous = 0, k = 0;
    for (const TPlaced& c : cases) {
        k = c.Type == previous ? k + 1 : 0;
        previous = c.Type;
        const polyra::vcTLinePattern* p = LineTypeByNumber(c.Type)->Pattern;
        ASSERT_LT(k, p->Count) << c.Type;
        const auto i = static_cast<size_t>(k);
        EXPECT_EQ(p->Shape[i], c.Shape) << c.Type << " shape " << k;
        EXPECT_EQ(p->X[i], c.X) << c.Type << " shape " << k;
        EXPECT_EQ(p->Y[i], c.Y) << c.Type << " shape " << k;
        EXPECT_EQ(p->Scale[i], c.Scale) << c.Type << " shape " << k;
        EXPECT_EQ(p->Angle[i], 0) << c.Type << " shape " << k;
        EXPECT_EQ(p->Step[i], 0) << c.Type << " shape " << k;
    }
    EXPECT_EQ(LineTypeByNumber(52)->Pattern->Segment, (std::vector<double>{2, 4, 1, 1, 1, 1}));
    // Freeing the line types leaves the engine's shapes to the engine.
    FreeLineTypes();
    EXPECT_EQ(polyra::vcShapeZigzag().Count, 3);
}

TEST_F(LineTypes, NamesCompareIgnoringOnlyLatinCase)
{
    EXPECT_EQ(LineTypeIndexByName(ByLayerText), 0);
    EXPECT_EQ(LineTypeIndexByName("Αξονική"), 4);
    EXPECT_EQ(LineTypeIndexByName("ΑΞΟΝΙΚΗ"), -1) << "Greek letters in another case";
    EXPECT_EQ(LineTypeIndexByName("nothing"), -1);

    TGroupEntry continuous;
    continuous.Texts = {"Συνεχής", "Continuous", "Continue", "Puna"};
    SetTranslations({continuous}, {true, true, true, true});
    SetTranslationLanguages("EL", "EN");
    CreateLineTypes();
    EXPECT_EQ(LineTypeByNumber(1)->Name, "Continuous");
    EXPECT_EQ(LineTypeIndexByName("CONTINUOUS"), 1);
}

TEST_F(LineTypes, ListTextsOfDescriptorsGoBothWays)
{
    EXPECT_EQ(LineTypeText(0), ByLayerText);
    EXPECT_EQ(LineTypeFromText(ByLayerText), 0);
    EXPECT_EQ(LineTypeText(4), "Αξονική");
    EXPECT_EQ(LineTypeFromText(LineTypeText(4)), 4);
    EXPECT_EQ(LineTypeText(LineTypeCount() + 1), "");
    EXPECT_EQ(LineTypeText(-3), "");
    EXPECT_EQ(LineTypeFromText("no such type"), -1);
}

TEST_F(LineTypes, StandardDxfNames)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"CONTINUOUS", 1},     {"ACAD_ISO02W100", 2}, {"ACAD_ISO03W100", 3}, {"ACAD_ISO10W100", 4},
        {"ACAD_ISO14W100", 5}, {"ACAD_ISO07W100", 6}, {"continuous", -1},    {"DASHED", -1}};
    for (auto [name, number] : cases)
        EXPECT_EQ(DxfLineTypeNumber(name), number) << name;
}

TEST_F(LineTypes, BlockIsWrittenOnlyWithUserDefinedTypes)
{
    SaveProject(File("plain.qzw"));
    EXPECT_FALSE(HasBlock(File("plain.qzw")));

    AddLineType("Φράχτης", NewCompositeLinePattern({3, 1.5}));
    SaveProject(File("user.qzw"));
    ASSERT_TRUE(HasBlock(File("user.qzw")));

    // The block's layout: the count, then name, segment count and lengths.
    auto container = TKesFile::CreateRead(File("user.qzw"));
    {
        TRecordStream s(*container, DrawingLineTypesBlock);
        ASSERT_EQ(StreamReadRecord(s), 4);
        int32_t count = 0;
        s.Read(&count, 4);
        EXPECT_EQ(count, 1);
        StreamEndRecord(s);
        ASSERT_GE(StreamReadRecord(s), 0);
        std::string name;
        StreamReadAnsiText(name, s);
        EXPECT_EQ(name, "Φράχτης");
        int32_t n = 0;
        double lengths[2] = {};
        s.Read(&n, 4);
        s.Read(lengths, 16);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(lengths[1], 1.5);
    }
    container->Close();

    // A fresh start: loading adds the type; loading it again adds nothing.
    Restart();
    TLineTypeRemap remap = LoadProject(File("user.qzw"));
    ASSERT_EQ(LineTypeCount(), 53);
    EXPECT_EQ(LineTypeByNumber(53)->Name, "Φράχτης");
    EXPECT_EQ(LineTypeByNumber(53)->Pattern->Segment, (std::vector<double>{3, 1.5}));
    EXPECT_EQ(remap.Map(53), 53);
    EXPECT_FALSE(remap.Damaged);
    LoadProject(File("user.qzw"));
    EXPECT_EQ(LineTypeCount(), 53);
    // A missing block changes nothing.
    EXPECT_EQ(LoadProject(File("plain.qzw")).Map(53), 1);
    EXPECT_EQ(LineTypeCount(), 53);
}

// Two projects each with a user-defined type of its own stored as number
// 53: opened one after the other in one session, the second one's items
// must keep their own type, which the shared list numbers 54.
TEST_F(LineTypes, SecondProjectKeepsItsOwnLineTypes)
{
    SaveTwoProjects();
    Restart();
    const TLineTypeRemap a = LoadProject(File("a.qzw"));
    const TLineTypeRemap b = LoadProject(File("b.qzw"));
    EXPECT_EQ(LineTypeByNumber(a.Map(53))->Name, "Τύπος Α");
    EXPECT_EQ(LineTypeByNumber(b.Map(53))->Name, "Τύπος Β");
    EXPECT_EQ(b.Map(53), 54);
    EXPECT_EQ(b.Map(4), 4) << "built-in numbers stay";
    EXPECT_EQ(b.Map(0), 0) << "by layer stays";
    EXPECT_EQ(b.Map(60), 1) << "a number the block does not define";

    // Saved now, project B carries both types; loaded again in a new
    // session its stored numbers still lead to its own types.
    SaveProject(File("b2.qzw"));
    Restart();
    const TLineTypeRemap again = LoadProject(File("b2.qzw"));
    EXPECT_EQ(LineTypeByNumber(again.Map(54))->Name, "Τύπος Β");
}

TEST_F(LineTypes, DamagedBlockKeepsWhatCameBeforeTheDamage)
{
    AddLineType("Πρώτος", NewCompositeLinePattern({1, 2}));
    AddLineType("Δεύτερος", NewCompositeLinePattern({3, 4}));
    SaveProject(File("two.qzw"));
    // The same block with a count of a million and the second type cut short.
    std::string block;
    {
        auto container = TKesFile::CreateRead(File("two.qzw"));
        TBlockStream s(*container, DrawingLineTypesBlock);
        block.resize(static_cast<size_t>(s.Size()));
        s.Read(block.data(), static_cast<int32_t>(block.size()));
        container->Close();
    }
    block[4] = '\x40';
    block[5] = '\x42';
    block[6] = '\x0F';
    block.resize(block.size() - 6);
    {
        auto container = TKesFile::Rewrite(File("cut.qzw"));
        TBlockStream s = TBlockStream::CreateNew(*container, DrawingLineTypesBlock);
        s.Write(block.data(), static_cast<int32_t>(block.size()));
        s.Close();
        container->Close();
    }
    Restart();
    {
        auto container = TKesFile::CreateRead(File("cut.qzw"));
        LoadDrawingLineTypes(*container);
        EXPECT_TRUE(container->Corrupt()) << "the project is told its file was damaged";
        container->Close();
    }
    Restart();
    const TLineTypeRemap remap = LoadProject(File("cut.qzw"));
    EXPECT_TRUE(remap.Damaged);
    EXPECT_EQ(LineTypeCount(), 53);
    EXPECT_EQ(LineTypeByNumber(53)->Name, "Πρώτος");
    EXPECT_EQ(remap.Map(54), 1);
}

// The project reads its block through its model, which keeps the numbers of
// that project for the plan drawing read after it; each project has its own.
TEST_F(LineTypes, ProjectModelKeepsEachProjectsNumbers)
{
    SaveTwoProjects();
    Restart();

    TProjectModelRegistry registry;
    RegisterDrawingLineTypes(registry);
    ASSERT_TRUE(registry.DrawingLineTypes);
    std::unique_ptr<TProjectModel> a = std::make_unique<TDrawingLineTypes>();
    std::unique_ptr<TProjectModel> b = std::make_unique<TDrawingLineTypes>();
    for (auto [model, name] : {std::pair{a.get(), "a.qzw"}, std::pair{b.get(), "b.qzw"}}) {
        auto container = TKesFile::CreateRead(File(name));
        model->Load(*container);
        container->Close();
    }
    const auto& ra = dynamic_cast<TDrawingLineTypes&>(*a).Remap();
    const auto& rb = dynamic_cast<TDrawingLineTypes&>(*b).Remap();
    EXPECT_EQ(LineTypeByNumber(ra.Map(53))->Name, "Τύπος Α");
    EXPECT_EQ(LineTypeByNumber(rb.Map(53))->Name, "Τύπος Β");

    // Saving either project writes the whole list.
    {
        auto container = TKesFile::Rewrite(File("b2.qzw"));
        b->Save(*container);
        container->Close();
    }
    Restart();
    EXPECT_EQ(LoadProject(File("b2.qzw")).UserTypes, (std::vector<int32_t>{53, 54}));
}
