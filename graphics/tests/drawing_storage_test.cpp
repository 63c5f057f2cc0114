// The drawing block: a drawing of three layers saves and reads back equal,
// the bytes of a small drawing match the committed block, damaged blocks
// read what they can, and a project writes the drawing's patterns first.
#include "drawing_view_test_support.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/polygon_pattern.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_symbol.h"
#include "graphics/symbol_component.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace vialtro;
using vialtro::testing::TDrawingProject;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line-end bytes as they are. A file that can't be opened gives an empty string,
// so a missing golden file shows as a mismatch.
std::string ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Projects are local to the tests, so they are gone before TearDown frees the line types. Each
// test writes its files into Folder.
struct DrawingStorage : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }

    // A drawing stores a project pattern as a code that refers to this list. The saving and the
    // loading project must therefore be given the same patterns in the same order. The list holds
    // bare pointers, and the patterns stay the caller's.
    static void UsePatterns(TDrawingProject& p, std::vector<TPolygonPattern*> used)
    {
        auto patterns = std::make_unique<TProjectPolygonPatterns>();
        patterns->UsedPolygonPatterns = std::move(used);
        p.Project.PolygonPatterns = std::move(patterns);
    }
    void Save(TDrawing& d, const fs::path& file)
    {
        auto c = TKesFile::Rewrite(file);
        d.Save(*c);
        // The file is closed here because the callers open it again for reading straight away.
        c->Close();
    }
    // Loads the file into the drawing; whether the file came out corrupt.
    bool Load(TDrawing& d, const fs::path& file)
    {
        auto c = TKesFile::CreateRead(file);
        d.Load(*c);
        // The question comes after the load, since damage inside the block is only met while
        // reading it.
        return c->Corrupt();
    }
    // Returns the drawing's block alone, so comparisons don't depend on anything else the file
    // carries. An empty block gives an empty string without a read.
    std::string BlockBytes(const fs::path& file)
    {
        auto c = TKesFile::CreateRead(file);
        TBlockStream s(*c, PlanDrawingBlock);
        std::string bytes(static_cast<size_t>(s.Size()), '\0');
        if (!bytes.empty())
            s.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }
    // The counterpart of BlockBytes: puts any bytes, whole or damaged, into a file as its drawing
    // block. The block is closed before the file that holds it.
    void WriteBlock(const fs::path& file, const std::string& bytes)
    {
        auto c = TKesFile::Rewrite(file);
        TBlockStream s = TBlockStream::CreateNew(*c, PlanDrawingBlock);
        if (!bytes.empty())
            s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        s.Close();
        c->Close();
    }

    // The small drawing of the committed block: two layers, a bulged open
    // line, a solid closed line, a circle and an arc with its chord.
    static void FillSmall(TDrawing& d)
    {
        // A change to this drawing changes the committed block. Other tests also count on it: two
        // layers, "roads" as number 1, and items in both.
        TDrawingLayer& base = *d.GetDefaultLayer();
        base.SetColor(0xFF0000);
        TDrawingLine* l = base.NewLine();
        l->AddPoint(-1, 0, 0, 0, false);
        // The middle vertex has a height and its pen up, so both fields are stored with something
        // other than zero and false.
        l->AddPoint(-1, 2, 0, 1.5, true);
        l->AddPoint(-1, 2, 3, 0, false);
        l->Items[0]->SetBulge(1);
        TDrawingLayer& roads = *d.NewLayer("roads");
        roads.SetLType(3);
        roads.SetPattern(&SolidPolygonPattern());
        TDrawingLine* area = roads.NewLine();
        area->AddPoint(-1, 10, 10, 0, false);
        area->AddPoint(-1, 12, 10, 0, false);
        area->AddPoint(-1, 11, 12, 0, false);
        area->SetClosed(true);
        // The area takes its pattern from the layer, which is solid; what is stored for it is the
        // reference to the layer, not the solid pattern itself.
        area->SetPattern(&ByLayerPolygonPattern());
        area->SetColor(0x00FF00);
        TDrawingCircle* circle = roads.NewArc();
        circle->SetClosed(true);
        circle->SetPoint(0, {5, 5});
        circle->SetRad(2);
        TDrawingCircle* arc = base.NewArc();
        arc->SetPoint(0, {-3, 1});
        arc->SetRad(4);
        arc->SetStartAngle(30);
        arc->SetEndAngle(200);
        arc->SetDrawChord(true);
        arc->LTypeInvert = true;
        arc->LTypeFactor = 2;
    }

    // T must be the class that belongs to the kind, because the cast is not checked. The layer
    // owns the item, and the returned pointer stays good after the move.
    template <class T>
    static T* Add(TDrawingLayer& layer, int32_t kind)
    {
        auto item = NewDrawingItemOfKind(kind, layer);
        T* t = static_cast<T*>(item.get());
        layer.AddItem(std::move(item));
        return t;
    }
    // One item of every kind beyond lines and circles, with fields away
    // from their defaults.
    static void FillEveryKind(TDrawing& d)
    {
        TDrawingLayer& layer = *d.GetDefaultLayer();
        // The order of the items matters: the reading test finds them by index, ellipse 0, full
        // ellipse 1, point 2, text 3, image 4, symbol 5 and clothoid 6.
        auto* e = Add<TDrawingEllipse>(layer, DrawingEllipseKind);
        e->SetPoint(0, {3, 4});
        e->SetRX(6);
        e->SetRY(2);
        e->SetAngle(30);
        e->SetStartAngle(-20);
        e->SetEndAngle(140);
        e->SetDrawChord(true);
        auto* full = Add<TDrawingEllipse>(layer, DrawingEllipseKind);
        full->SetClosed(true);
        full->SetRX(5);
        full->SetRY(1);
        full->SetPattern(&SolidPolygonPattern());
        auto* pt = Add<TDrawingPoint>(layer, DrawingPointKind);
        pt->SetX(100.25);
        pt->SetY(-7);
        pt->SetZ(310.5);
        auto* text = Add<TDrawingString>(layer, DrawingStringKind);
        // The text holds a real backslash followed by P, next to Greek letters. Both must come
        // back as they were written.
        text->SetText("Οδός\\Pline two");
        text->SetX(12);
        text->SetY(-4);
        text->SetAngle(33);
        text->SetSize(0.45);
        text->SetDisplacement(0.2);
        text->SetAlignment(8);
        text->SetFontName("DejaVu Sans");
        text->SetItalic(true);
        text->SetPaperSpace(false);
        text->SetWidth(7.5);
        auto* image = Add<TDrawingImage>(layer, DrawingImageKind);
        image->SetX(-50);
        image->SetY(25);
        image->SetSize(3.5);
        image->SetAngle(12);
        image->SetAlignment(4);
        image->SetTransparency(40);
        // The image has a description but no picture, which is the case the reading test checks.
        image->Description = "aerial.png";
        // The definition belongs to the drawing, so it adds nothing to the layer's count. It must
        // exist before InsertSymbol can refer to it by index.
        TSymbolComponent* symbol = d.NewSymbolComponent();
        symbol->Name = "manhole";
        symbol->BasePointX = 1;
        auto mark = std::make_unique<TDrawingEllipse>(symbol);
        mark->SetClosed(true);
        mark->SetRX(1);
        mark->SetRY(0.5);
        symbol->AddDrawingItem(std::move(mark));
        TDrawingSymbol* instance = layer.InsertSymbol(0);
        instance->SetX(40);
        instance->SetY(41);
        auto* kloth = Add<TDrawingKloth>(layer, DrawingKlothKind);
        kloth->SetPoint(0, {3, 3});
        kloth->SetPoint(1, {9, 5});
        kloth->R2 = 80;
        kloth->L2 = 40;
        kloth->A = std::sqrt(80.0 * 40);
        kloth->Cubic = true;
        kloth->CubicAccuracy = 2;
        kloth->SetInversed(true);
    }

    // Compares with exact equality, as stored numbers must come back to the last bit. An ASSERT
    // that fails leaves this helper only, and the calling test goes on. Suited to drawings of
    // lines, circles and arcs.
    static void ExpectSameItems(const TDrawing& a, const TDrawing& b)
    {
        ASSERT_EQ(a.Count(), b.Count());
        for (int32_t i = 0; i < a.Count(); ++i) {
            const TDrawingLayer& la = *a.Layer(i);
            const TDrawingLayer& lb = *b.Layer(i);
            EXPECT_EQ(la.Name, lb.Name);
            EXPECT_EQ(la.Color, lb.Color);
            EXPECT_EQ(la.LWidth, lb.LWidth);
            EXPECT_EQ(la.LType, lb.LType);
            // Patterns are compared by address, so equal means the very same object: both projects
            // have to draw on one set of patterns.
            EXPECT_EQ(la.Pattern, lb.Pattern) << la.Name;
            ASSERT_EQ(la.Count(), lb.Count()) << la.Name;
            for (int32_t k = 0; k < la.Count(); ++k) {
                const TDrawingItem& x = *la.Item(k);
                const TDrawingItem& y = *lb.Item(k);
                // A difference in kind ends the comparison here, because the casts below would
                // otherwise treat one class as another.
                ASSERT_EQ(x.ItemType, y.ItemType);
                EXPECT_EQ(x.Color, y.Color);
                EXPECT_EQ(x.LType, y.LType);
                EXPECT_EQ(x.LWidth, y.LWidth);
                EXPECT_EQ(x.LTypeFactor, y.LTypeFactor);
                EXPECT_EQ(x.LTypeInvert, y.LTypeInvert);
                EXPECT_EQ(x.Pattern, y.Pattern);
                EXPECT_EQ(x.Border, y.Border);
                EXPECT_EQ(x.BorderColor, y.BorderColor);
                if (x.ItemType == DrawingLineKind) {
                    const auto& p = static_cast<const TDrawingLine&>(x);
                    const auto& q = static_cast<const TDrawingLine&>(y);
                    EXPECT_EQ(p.Closed, q.Closed);
                    ASSERT_EQ(p.Count(), q.Count());
                    for (int32_t v = 0; v < p.Count(); ++v) {
                        EXPECT_EQ(p.Items[v]->x(), q.Items[v]->x());
                        EXPECT_EQ(p.Items[v]->y(), q.Items[v]->y());
                        EXPECT_EQ(p.Items[v]->z(), q.Items[v]->z());
                        EXPECT_EQ(p.Items[v]->PenUp(), q.Items[v]->PenUp());
                        EXPECT_EQ(p.Items[v]->bulge(), q.Items[v]->bulge());
                        // The vertex must belong to the line it was read into.
                        EXPECT_EQ(q.Items[v]->Owner, &q);
                    }
                } else {
                    // Whatever is not a line is taken for a circle, so a drawing with other kinds
                    // can't be compared through this helper.
                    const auto& p = static_cast<const TDrawingCircle&>(x);
                    const auto& q = static_cast<const TDrawingCircle&>(y);
                    EXPECT_EQ(p.Rad, q.Rad);
                    EXPECT_EQ(p.StartAngle, q.StartAngle);
                    EXPECT_EQ(p.EndAngle, q.EndAngle);
                    EXPECT_EQ(p.Closed, q.Closed);
                    EXPECT_EQ(p.DrawChord, q.DrawChord);
                    for (int32_t v = 0; v < 4; ++v) {
                        EXPECT_EQ(p.GetPoint(v).xi, q.GetPoint(v).xi);
                        EXPECT_EQ(p.GetPoint(v).yi, q.GetPoint(v).yi);
                    }
                }
            }
        }
    }

    vialtro::testing::TempFolder Folder;
};

}  // namespace

TEST_F(DrawingStorage, ThreeLayersOfLinesArcsCirclesAndHatchesReadBackEqual)
{
    // The hatch is declared before the projects and so outlives them; their items point to it.
    TPolygonPattern hatch(ppGeometric, "Test", "Cross", std::make_unique<polyra::vcTPolygonPattern>());
    TDrawingProject saved, loaded;
    UsePatterns(saved, {&hatch});
    UsePatterns(loaded, {&hatch});
    TDrawing& d = *saved.Drawing;
    FillSmall(d);
    TDrawingLayer& third = *d.NewLayer("hatched");
    third.SetPattern(&hatch);
    for (int i = 0; i < 5; ++i) {
        TDrawingLine* l = third.NewLine();
        l->AddPoint(-1, i, 0, 0, false);
        l->AddPoint(-1, i + 1, 0, 0, false);
        l->AddPoint(-1, i + 1, 1, 0, false);
        l->SetClosed(true);
        // Over the five lines the fields vary out of step: the hatch for 1 and 3, the border for 0
        // and 3, angles from 0 to 60 and bulges from 0 to -1.2. A field stored in the place of
        // another would hardly go unnoticed.
        l->SetPattern(i % 2 ? &hatch : &ByLayerPolygonPattern());
        l->SetPatternAngle(15 * i);
        l->SetBorder(i % 3 == 0);
        l->Items[2]->SetBulge(-0.3 * i);
    }
    d.PrintOptions.Print = false;
    const fs::path file = Folder.Path / "d.qzw";
    Save(d, file);
    EXPECT_FALSE(Load(*loaded.Drawing, file));
    ExpectSameItems(d, *loaded.Drawing);
    EXPECT_FALSE(loaded.Drawing->PrintOptions.Print);
    EXPECT_EQ(loaded.View->LayerVars.size(), 3u) << "the loaded layers are registered with the views";
    EXPECT_EQ(loaded.Drawing->Layer(2)->LTypeFactor, 1) << "memory-only fields come back as defaults";

    // A second save of what was read gives the same bytes.
    const fs::path again = Folder.Path / "again.qzw";
    // This also covers what ExpectSameItems doesn't compare: a stored field lost in reading would
    // make the second block differ from the first.
    Save(*loaded.Drawing, again);
    EXPECT_EQ(BlockBytes(file), BlockBytes(again));
}

TEST_F(DrawingStorage, EveryKindReadsBackAndSavesTheSameBytes)
{
    TDrawingProject saved, loaded;
    FillEveryKind(*saved.Drawing);
    const fs::path file = Folder.Path / "every.qzw";
    Save(*saved.Drawing, file);
    EXPECT_FALSE(Load(*loaded.Drawing, file));
    const TDrawingLayer& a = *saved.Drawing->GetDefaultLayer();
    const TDrawingLayer& b = *loaded.Drawing->GetDefaultLayer();
    ASSERT_EQ(a.Count(), b.Count());
    for (int32_t i = 0; i < a.Count(); ++i)
        EXPECT_EQ(a.Item(i)->ItemType, b.Item(i)->ItemType) << i;
    const auto& e = static_cast<const TDrawingEllipse&>(*b.Item(0));
    EXPECT_EQ(e.RX, 6);
    EXPECT_EQ(e.Angle, 30);
    EXPECT_EQ(e.StartAngle, -20);
    EXPECT_TRUE(e.DrawChord);
    // Point 2 was not set by the test. Its equality shows that reading arrives at the same derived
    // points from the centre, radii and angle.
    EXPECT_EQ(e.GetPoint(2).xi, static_cast<const TDrawingEllipse&>(*a.Item(0)).GetPoint(2).xi);
    EXPECT_TRUE(static_cast<const TDrawingEllipse&>(*b.Item(1)).Closed);
    const auto& pt = static_cast<const TDrawingPoint&>(*b.Item(2));
    EXPECT_EQ(pt.Z, 310.5) << "a point keeps its height";
    const auto& text = static_cast<const TDrawingString&>(*b.Item(3));
    EXPECT_EQ(text.Text, "Οδός\\Pline two");
    EXPECT_EQ(text.Alignment, 8);
    EXPECT_EQ(text.Size, 0.45);
    EXPECT_EQ(text.FontName, "DejaVu Sans");
    // Italic was the one style switched on, and it is bit value 2.
    EXPECT_EQ(text.FontStyle.Bits, 2);
    EXPECT_FALSE(text.PaperSpace);
    EXPECT_EQ(text.Width, 7.5);
    const auto& image = static_cast<const TDrawingImage&>(*b.Item(4));
    EXPECT_EQ(image.Size, 3.5);
    EXPECT_EQ(image.Alignment, 4);
    // A transparency of 40 percent is an opacity of 1 - 0.4 = 0.6, compared with a tolerance for
    // the rounding.
    EXPECT_NEAR(image.Alpha, 0.6, 1e-12);
    EXPECT_EQ(image.Description, "aerial.png");
    EXPECT_EQ(image.Image, nullptr) << "no picture in the set: the placeholder";
    ASSERT_EQ(loaded.Drawing->SymbolComponentCount(), 1);
    EXPECT_EQ(loaded.Drawing->Symbol(0)->Name, "manhole");
    EXPECT_EQ(loaded.Drawing->Symbol(0)->Items.size(), 1u);
    // The instance must point to the definition in its own drawing, not to the one it was saved
    // from.
    EXPECT_EQ(static_cast<const TDrawingSymbol&>(*b.Item(5)).Symbol, loaded.Drawing->Symbol(0));
    const auto& kloth = static_cast<const TDrawingKloth&>(*b.Item(6));
    EXPECT_EQ(kloth.CubicAccuracy, 2);
    EXPECT_TRUE(kloth.Inversed);
    EXPECT_EQ(kloth.GetPoint(5).xi, static_cast<const TDrawingKloth&>(*a.Item(6)).GetPoint(5).xi);
    const fs::path again = Folder.Path / "every-again.qzw";
    Save(*loaded.Drawing, again);
    EXPECT_EQ(BlockBytes(file), BlockBytes(again));
    // Only a run with this variable set writes outside the test folder: the block then becomes a
    // starting input for the fuzz tests.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        const fs::path corpus = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "fuzz" /
                                "corpus" / "drawing_block" / "every_kind";
        std::ofstream(corpus, std::ios::binary) << BlockBytes(file);
    }
}

TEST_F(DrawingStorage, StoredTextHeightOfZeroReadsAsTheDefault)
{
    TDrawingProject saved, loaded;
    auto* text = Add<TDrawingString>(*saved.Drawing->GetDefaultLayer(), DrawingStringKind);
    text->SetText("t");
    // The field is written directly, so the zero reaches the file whatever SetSize would make of
    // it.
    text->Size = 0;
    const fs::path file = Folder.Path / "zero.qzw";
    Save(*saved.Drawing, file);
    EXPECT_FALSE(Load(*loaded.Drawing, file));
    EXPECT_EQ(static_cast<const TDrawingString&>(*loaded.Drawing->GetDefaultLayer()->Item(0)).Size, 0.3);
}

TEST_F(DrawingStorage, SmallDrawingBlockMatchesTheCommittedBytes)
{
    TDrawingProject p;
    FillSmall(*p.Drawing);
    const fs::path file = Folder.Path / "small.qzw";
    Save(*p.Drawing, file);
    const std::string bytes = BlockBytes(file);
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "drawing_block.bin";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        // The temporary stream is closed at the end of this statement, so the comparison below
        // already reads the new file. A run that updates the golden file therefore compares the
        // bytes with themselves.
        std::ofstream(golden, std::ios::binary) << bytes;
        for (const char* seed : {"small_drawing"}) {
            const fs::path corpus =
                fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "fuzz" / "corpus" /
                "drawing_block" / seed;
            // Opening a stream for writing creates the file but not its folder.
            fs::create_directories(corpus.parent_path());
            std::ofstream(corpus, std::ios::binary) << bytes;
        }
    }
    EXPECT_EQ(bytes, ReadAll(golden)) << "the block's layout changed";

    // And the committed bytes read into the same drawing.
    const fs::path copy = Folder.Path / "copy.qzw";
    // A change made to saving and loading alike would pass every round trip. Reading bytes written
    // earlier is what shows that existing files still open.
    WriteBlock(copy, ReadAll(golden));
    TDrawingProject q;
    EXPECT_FALSE(Load(*q.Drawing, copy));
    ExpectSameItems(*p.Drawing, *q.Drawing);
}

// A layer switched out of the prints (the layers window's "Printable"
// cell) came back printed from its file: the record had no such field. The
// flag now follows the fields every reader knows, written only for a layer
// left out (a printed layer's record is as it was, see the committed
// block), and a reader that stops after the pattern code reads the layer's
// items all the same.
TEST_F(DrawingStorage, ALayerLeftOutOfThePrintsStaysOutWhenItsFileIsRead)
{
    TDrawingProject saved, loaded;
    FillSmall(*saved.Drawing);
    TDrawingLayer& roads = *saved.Drawing->Layer(1);
    // The index is checked by name first, since the rest of the test is about this layer.
    ASSERT_EQ(roads.Name, "roads");
    roads.SetPrintable(false);
    const fs::path file = Folder.Path / "unprinted.qzw";
    Save(*saved.Drawing, file);
    EXPECT_FALSE(Load(*loaded.Drawing, file));
    ExpectSameItems(*saved.Drawing, *loaded.Drawing);
    // ExpectSameItems does not look at Printable, so both layers are checked here: the one left
    // out and the one that stayed in.
    EXPECT_TRUE(loaded.Drawing->Layer(0)->Printable);
    EXPECT_FALSE(loaded.Drawing->Layer(1)->Printable);
    // Read as a reader without the field reads it: the header, the first
    // layer with its items, then the second layer's fields up to the
    // pattern code, and its first item's kind in the next record.
    auto c = TKesFile::CreateRead(file);
    TRecordStream s(*c, PlanDrawingBlock);
    ASSERT_TRUE(s.HasBlock());
    // Ending a record moves past whatever of it was not read, so a record can be skipped without
    // knowing its fields.
    const auto skip = [&s] {
        ASSERT_GE(StreamReadRecord(s), 0);
        StreamEndRecord(s);
    };
    skip();
    skip();
    // Every item is a record of its own. With the line and the arc of the first layer passed, the
    // next record is the fifth, the one for "roads".
    for (int32_t i = 0; i < saved.Drawing->Layer(0)->Count(); ++i)
        skip();
    const int32_t length = StreamReadRecord(s);
    ASSERT_GE(length, 0);
    int32_t count = 0;
    {
        TFieldReader r(s, length);
        EXPECT_EQ(r.AnsiText(), "roads");
        r.Int32();
        r.Int32();
        r.Int32();
        // Of the six numbers after the name, the fourth is the layer's item count and the sixth
        // the pattern code.
        count = r.Int32();
        r.Int32();
        r.Int32();
        EXPECT_EQ(r.Remaining(), 1) << "the flag is the one field more";
        // The flag is still unread at this point; ending the record steps over it, just as an
        // older reader would.
        StreamEndRecord(s);
    }
    ASSERT_EQ(count, roads.Count());
    const int32_t item = StreamReadRecord(s);
    ASSERT_GE(item, 4);
    TFieldReader r(s, item);
    // Had the extra flag upset the record's length, the number read here would not be a kind at
    // all.
    EXPECT_EQ(r.Int32(), roads.Item(0)->ItemType);
}

TEST_F(DrawingStorage, HeaderWithoutSymbolCountAndUnknownKindsAreRead)
{
    const fs::path file = Folder.Path / "old.qzw";
    {
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, PlanDrawingBlock);
        // The block is written field by field, because it has to hold values and a header that
        // saving a drawing would not produce.
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(1);
        // The header ends after the layer count and this byte. The reader has to take the absent
        // symbol count as no symbols.
        w.Byte(1);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        w.AnsiText("old");
        w.Int32(999);  // a line type beyond the list
        w.Int32(0x0000FF);
        w.Int32(25);
        // The layer announces two items, and the unknown one is among them. Skipping it must not
        // make the reader look for another record in its place.
        w.Int32(2);
        w.Int32(0);
        w.Int32(77);  // a pattern code beyond the project's list
        StreamEndRecord(s);
        StreamBeginRecord(s);
        w.Int32(6);  // a kind nobody knows
        // The reader can't know what this number means; it gets past it by the record's length.
        w.Int32(12345);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        // The kind is written by whoever writes the record, and SaveToStream adds the line's own
        // fields after it.
        w.Int32(0);
        TDrawingLine line(nullptr);
        line.AddPoint(-1, 1, 1, 0, false);
        line.LType = -4;
        line.SaveToStream(s);
        StreamEndRecord(s);
        s.Close();
        c->Close();
    }
    TDrawingProject p;
    // Codes out of range and an unknown kind are put right or passed over in reading; the file
    // does not count as corrupt for them.
    EXPECT_FALSE(Load(*p.Drawing, file));
    const TDrawingLayer& layer = *p.Drawing->GetDefaultLayer();
    EXPECT_EQ(layer.Name, "old");
    EXPECT_EQ(layer.LType, 1) << "a layer's line type beyond the list reads as 1";
    EXPECT_EQ(layer.Pattern->Tag, ppNone) << "a pattern code beyond the list reads as none";
    ASSERT_EQ(layer.Count(), 1) << "the unknown kind is skipped";
    EXPECT_EQ(layer.Item(0)->LType, 1) << "a negative line type reads as the default";
    EXPECT_EQ(static_cast<const TDrawingLine*>(layer.Item(0))->Count(), 1);
}

TEST_F(DrawingStorage, DamagedCountsStopWhereTheRecordsEnd)
{
    TDrawingProject p;
    FillSmall(*p.Drawing);
    const fs::path file = Folder.Path / "small.qzw";
    Save(*p.Drawing, file);
    std::string bytes = BlockBytes(file);
    // The header's layer count (after the record's size field) made huge.
    const int32_t huge = 0x7FFFFFFF;
    // Bytes 0 to 3 are the size of the header record and bytes 4 to 7 the layer count, which
    // becomes the largest 32-bit number. The reader has to stop at the end of the records instead
    // of trusting the count.
    bytes.replace(4, 4, reinterpret_cast<const char*>(&huge), 4);
    const fs::path damaged = Folder.Path / "damaged.qzw";
    WriteBlock(damaged, bytes);
    TDrawingProject q;
    // The result is not looked at: what matters is that reading ends and keeps the layers that are
    // there.
    Load(*q.Drawing, damaged);
    EXPECT_EQ(q.Drawing->Count(), 2) << "only the layers the block holds";
    // Cut in the middle.
    WriteBlock(damaged, bytes.substr(0, bytes.size() / 2));
    // The half block still carries the huge count. A new project is used, so that layers from the
    // first reading can't be mistaken for layers of this one.
    TDrawingProject r;
    Load(*r.Drawing, damaged);
    EXPECT_GE(r.Drawing->Count(), 1);
}

TEST_F(DrawingStorage, SymbolDefinitionsAreKeptAsRead)
{
    const fs::path file = Folder.Path / "symbols.qzw";
    {
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, PlanDrawingBlock);
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(1);
        w.Byte(1);
        // This is the symbol count that follows the layer count and the byte. One definition is
        // announced, and its records come before those of the layers.
        w.Int32(1);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        w.Double(1);
        w.Double(2);
        w.Byte(0);
        w.AnsiText("sym");
        StreamEndRecord(s);
        // An empty record stands between the definition and the layer, so a length of zero has to
        // be accepted as a record and not taken for the end.
        StreamBeginRecord(s);
        StreamEndRecord(s);
        TDrawingLayer layer(nullptr);
        layer.Name = "only";
        // No record is opened around this call, unlike for a line: a layer writes its own records.
        layer.SaveToStream(s);
        s.Close();
        c->Close();
    }
    TDrawingProject p;
    EXPECT_FALSE(Load(*p.Drawing, file));
    EXPECT_EQ(p.Drawing->GetDefaultLayerName(), "only");
    const fs::path again = Folder.Path / "again.qzw";
    Save(*p.Drawing, again);
    // Equal bytes show that the definition was not dropped or rewritten on its way through the
    // drawing.
    EXPECT_EQ(BlockBytes(file), BlockBytes(again));
}

TEST_F(DrawingStorage, ProjectSaveListsTheDrawingsPatternsBeforeTheDrawing)
{
    // The registry is shared by the whole program. A copy is kept to put back at the end, so that
    // the two registrations don't stay behind for other tests.
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterPolygonPatterns(ProjectModelRegistry());
    RegisterPlanDrawing(ProjectModelRegistry());
    TPolygonPattern hatch(ppGeometric, "Test", "Cross", std::make_unique<polyra::vcTPolygonPattern>());
    {
        TProject project;
        // The plan drawing is made through the registry, and the cast checks that the registration
        // produced a TDrawing.
        auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get());
        ASSERT_TRUE(drawing);
        drawing->GetDefaultLayer()->NewLine()->SetPattern(&hatch);
        auto* patterns = ProjectPolygonPatterns(project);
        ASSERT_TRUE(patterns);
        ASSERT_TRUE(patterns->CollectUsedPolygonPatterns);
        // The collecting step is called by hand, without saving a file. It has to find the hatch
        // through the line, as the list was not filled by the test.
        patterns->CollectUsedPolygonPatterns(*patterns);
        ASSERT_EQ(patterns->UsedPolygonPatterns.size(), 1u);
        EXPECT_EQ(patterns->UsedPolygonPatterns[0], &hatch);
        // The code is not the bare index: the first pattern of the project's list, index 0, is
        // stored as 4.
        EXPECT_EQ(ItemPatternCode(&hatch, *drawing->GetDefaultLayer()->Item(0)), 4);
    }
    // The project has gone out of scope before the registry is put back.
    ProjectModelRegistry() = saved;
}
