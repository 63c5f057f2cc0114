// What drawing layers, items and vertices register for the inspector:
// groups shown by kind and pattern, the line's two forms, and the values
// read and written through the registrations.
#include "drawing_view_test_support.h"

#include "engine/polygon_pattern.h"
#include "core/translate.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_properties.h"
#include "graphics/drawing_vertex.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace vialtro;
using vialtro::testing::TDrawingProject;

namespace {

// Records the registrations as lines "page/group/caption".
struct TRecordingSink : IDrawingPropertySink {
    void OpenPage(const std::string& c) override { Page = c; }
    void ClosePage() override { Page.clear(); }
    // Groups works as a stack of the groups now open, while Omit is a plain log that Close leaves
    // alone.
    void Open(const std::string& c, bool omit) override
    {
        Groups.push_back(c);
        Omit.push_back(omit);
    }
    void Close(bool prevNext) override
    {
        // The flag arrives only with the close, so the caption is noted from the top of the stack
        // before it is popped.
        if (prevNext)
            PrevNext.push_back(Groups.back());
        Groups.pop_back();
    }
    void Add(TDrawingProperty p) override
    {
        std::string path = Page;
        for (const auto& g : Groups)
            path += "/" + g;
        // The path is put together before the property is moved away, because its caption can't be
        // relied on afterwards. Page "P" and group "G" with caption "C" give "P/G/C"; without a
        // page the path starts with a slash.
        Names.push_back(path + "/" + p.Caption);
        Props.push_back(std::move(p));
    }
    // The search goes by caption alone, whatever page or group the property was registered under.
    bool Has(const std::string& caption) const
    {
        for (const auto& p : Props)
            if (p.Caption == caption)
                return true;
        return false;
    }
    // Returns the first property with the caption. The reference points into Props, so it is good
    // only until the next Add. An unknown caption throws, which names the missing property in the
    // test's failure.
    TDrawingProperty& Get(const std::string& caption)
    {
        for (auto& p : Props)
            if (p.Caption == caption)
                return p;
        throw std::runtime_error("no property " + caption);
    }
    std::string Page;
    std::vector<std::string> Groups, PrevNext, Names;
    std::vector<bool> Omit;
    std::vector<TDrawingProperty> Props;
};

// The project is a member, so it is built before SetUp and destroyed after TearDown. Nothing it
// does at either end may need the line types.
struct DrawingProperties : ::testing::Test {
    void SetUp() override { CreateLineTypes(); }
    void TearDown() override { FreeLineTypes(); }
    TDrawingProject P;
};

}  // namespace

TEST_F(DrawingProperties, FillGroupShowsBorderForSolidAndHatchOriginOnlyForGeometric)
{
    TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
    l->AddPoint(-1, 0, 0, 0, false);
    l->AddPoint(-1, 1, 0, 0, false);
    l->AddPoint(-1, 1, 1, 0, false);
    l->SetClosed(true);
    struct Case {
        TPolygonPattern* pattern;
        bool border, origin;
    };
    // The hatch has no definition. Registration is asked only which groups to show, and nothing is
    // drawn here.
    TPolygonPattern hatch(ppGeometric, "t", "h", nullptr);
    for (const Case c : {Case{&NonePolygonPattern(), false, false}, Case{&SolidPolygonPattern(), true, false},
                         Case{&hatch, true, true}}) {
        l->Pattern = c.pattern;
        // A sink only gathers, so each case gets a new one; otherwise captions of the previous
        // pattern would still be found.
        TRecordingSink s;
        l->RegisterProperties(s);
        EXPECT_TRUE(s.Has("Διαγράμμιση"));
        EXPECT_EQ(s.Has("Περίγραμμα"), c.border) << c.pattern->Name;
        EXPECT_EQ(s.Has("Χρώμα περιγράμματος"), c.border) << c.pattern->Name;
        EXPECT_EQ(s.Has("X αρχής"), c.origin) << c.pattern->Name;
        EXPECT_EQ(s.Has("Περιστροφή"), c.origin) << c.pattern->Name;
    }
    l->SetClosed(false);
    TRecordingSink open;
    l->RegisterProperties(open);
    EXPECT_FALSE(open.Has("Διαγράμμιση")) << "an open line has no fill group";
    EXPECT_TRUE(open.Has("Πάχος"));
}

TEST_F(DrawingProperties, TwoVertexLinesShowEndsOthersThePointList)
{
    TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
    l->AddPoint(-1, 0, 0, 0, false);
    l->AddPoint(-1, 3, 4, 1, false);
    TRecordingSink two;
    l->RegisterProperties(two);
    EXPECT_TRUE(two.Has("Αρχικό X"));
    EXPECT_TRUE(two.Has("Τελικό Z"));
    EXPECT_FALSE(two.Has("Σημεία"));
    EXPECT_FALSE(two.Has("Κλειστό σχήμα"));
    // The length is measured in plan: 3 and 4 across give 5, while the height difference of 1
    // would make it about 5.099.
    EXPECT_DOUBLE_EQ(std::get<double>(two.Get("Μήκος").Get()), 5);
    EXPECT_FALSE(two.Get("Μήκος").Set) << "read-only";
    two.Get("Τελικό X").Set(TDrawingPropertyValue(6.0));
    EXPECT_EQ(l->Items[1]->x(), 6);

    l->AddPoint(-1, 6, 0, 0, false);
    l->SetClosed(true);
    P.View->Current = l;
    // The view's current item and vertex number decide which vertex the selected group describes,
    // here the middle one at (3, 4) before its x was set to 6.
    P.View->Data.Item = 1;
    TRecordingSink three;
    l->RegisterProperties(three);
    EXPECT_TRUE(three.Has("Σημεία"));
    EXPECT_TRUE(three.Has("Εσωτερική γωνία"));
    EXPECT_TRUE(three.Has("Εμβαδό")) << "closed without bulges";
    // One group alone asks for the previous and next buttons, the one that steps through the
    // vertices.
    EXPECT_EQ(three.PrevNext, std::vector<std::string>{"Επιλεγμένο"});
    three.Get("Κλειστό σχήμα").Set(TDrawingPropertyValue(false));
    EXPECT_FALSE(l->Closed);
    l->Items[0]->SetBulge(0.5);
    TRecordingSink bulged;
    l->RegisterProperties(bulged);
    EXPECT_FALSE(bulged.Has("Εμβαδό"));
    EXPECT_FALSE(bulged.Has("Απόκρυψη ισοϋψών"));
    TRecordingSink grid;
    EXPECT_EQ(l->RegisterMultiProperties(grid), 3);
    ASSERT_EQ(grid.Props.size(), 3u);
    // The grid registers three columns, x, y and z, and the row is passed with the value. Column 1
    // and row 2 therefore reach the y of the third vertex.
    grid.Props[1].SetAt(2, TDrawingPropertyValue(9.0));
    EXPECT_EQ(l->Items[2]->y(), 9);
}

// The inner angle at a vertex is the angle between the tangents of the two
// segments that meet there: an arc that runs on into a straight (or into
// another arc) without a corner reads 180, however far its chord turns.
TEST_F(DrawingProperties, InnerAngleMeasuresTheArcsTangentsNotTheirChords)
{
    // A bulge is the tangent of a quarter of the arc's angle: 0 is a straight, 1 a half circle.
    // Positive turns counterclockwise, negative clockwise. It belongs to the segment that leaves
    // its vertex.
    struct Row {
        const char* what;
        std::vector<std::array<double, 3>> points;  // x, y, bulge
        bool closed;
        int vertex;
        double angle;  // worked by hand
    };
    // A quarter of 90 degrees is 22.5, or pi / 8, which makes the bulge about 0.414.
    const double q = std::tan(M_PI / 8);  // a quarter circle
    // Measured by chords, several rows would fail: the two half circles and the closing arc would
    // read 90 instead of 180, and the quarter circle at the corner 135 instead of 90. The reverse
    // curve reads 180 either way, since its chords lie on one line.
    const std::vector<Row> rows = {
        {"a straight corner", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 1, 90},
        // A half circle below (0,0)-(2,0) reaches (2,0) heading north.
        {"a half circle running on into a straight", {{0, 0, 1}, {2, 0, 0}, {2, 5, 0}}, false, 1, 180},
        {"a straight running on into a half circle", {{2, -5, 0}, {2, 0, -1}, {4, 0, 0}}, false, 1, 180},
        // Two quarter circles of opposite turn, tangent where they meet.
        {"two arcs of a reverse curve", {{0, 0, q}, {10, 10, -q}, {20, 20, 0}}, false, 1, 180},
        // The quarter circle from (0,0) to (10,10) about (0,10) arrives
        // heading north; the straight then leaves east: a right angle.
        {"a quarter circle meeting a straight at a corner", {{0, 0, q}, {10, 10, 0}, {20, 10, 0}}, false, 1, 90},
        // Closed: the closing arc's bulge is the last vertex's. A half
        // circle from (0,10) back to (0,0) bulging west arrives heading
        // east, on the line's first side.
        {"a closing arc running on into the first side", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 1}}, true, 0,
         180},
    };
    for (const Row& r : rows) {
        TDrawingLine* l = P.Drawing->GetDefaultLayer()->NewLine();
        for (const auto& pt : r.points)
            l->AddPoint(-1, pt[0], pt[1], 0, false);
        // The bulges are set on vertices that already exist. The last one shapes a segment only
        // when the line is closed.
        for (size_t i = 0; i < r.points.size(); ++i)
            l->Items[i]->SetBulge(r.points[i][2]);
        l->SetClosed(r.closed);
        P.View->Current = l;
        // The angle is registered for the view's current vertex, so the line and the vertex number
        // must be in place before RegisterProperties runs.
        P.View->Data.Item = r.vertex;
        TRecordingSink sink;
        l->RegisterProperties(sink);
        ASSERT_TRUE(sink.Has("Εσωτερική γωνία")) << r.what;
        EXPECT_NEAR(std::get<double>(sink.Get("Εσωτερική γωνία").Get()), r.angle, 1e-9) << r.what;
    }
}

TEST_F(DrawingProperties, ItemsLayersAndVerticesRegisterTheirCaptions)
{
    TDrawingCircle* c = P.Drawing->GetDefaultLayer()->NewArc();
    TRecordingSink arc;
    c->RegisterProperties(arc);
    EXPECT_TRUE(arc.Has("Χορδή"));
    EXPECT_TRUE(arc.Has("Αρχική γωνία"));
    arc.Get("Ακτίνα").Set(TDrawingPropertyValue(5.0));
    EXPECT_EQ(c->Rad, 5);
    // An arc and a circle are the same item, told apart by Closed. Closing it takes the chord's
    // property away.
    c->SetClosed(true);
    TRecordingSink circle;
    c->RegisterProperties(circle);
    EXPECT_FALSE(circle.Has("Χορδή"));
    // The page caption goes through translation when it is registered, so the expected text is
    // translated the same way instead of being spelled out.
    EXPECT_EQ(circle.Names.front(), TranslateText("Γενικά#Standard#") + "/Βασικά/Ενότητα");

    TDrawingLayer& layer = *P.Drawing->GetDefaultLayer();
    TRecordingSink ls;
    layer.RegisterProperties(ls);
    EXPECT_EQ(ls.Props[0].Caption, "Όνομα");
    EXPECT_TRUE(ls.Has("Εκτυπώσιμο"));
    // Property values are told apart by type: a colour goes in as int32_t, where lengths go in as
    // double and switches as bool.
    ls.Get("Χρώμα").Set(TDrawingPropertyValue(int32_t(0xFF0000)));
    EXPECT_EQ(layer.Color, 0xFF0000);

    // An attribute given to the item in the project shows up among the item's own properties,
    // under the attribute's name.
    P.Project.AddStringAttribute(c, "Κωδικός", "A1");
    TRecordingSink withAttributes;
    c->RegisterProperties(withAttributes);
    EXPECT_EQ(std::get<std::string>(withAttributes.Get("Κωδικός").Get()), "A1");

    TRecordingSink vs;
    c->Point[0]->RegisterProperties(vs);
    // A vertex opens no page, hence the leading slash. The comparison is of the whole list, so the
    // order and the absence of further properties count too.
    EXPECT_EQ(vs.Names, (std::vector<std::string>{"/Θέση/X", "/Θέση/Y", "/Θέση/Z"}));
    EXPECT_EQ(c->Point[0]->ObjectIdentifier(), "Drawing point");
}
