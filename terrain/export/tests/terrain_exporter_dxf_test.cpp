// Writing a terrain into a DXF file: what each element kind puts on which
// layer, the point texts and their separator, contour texts beside the line,
// the contours given back after clipping whatever happens, and the written
// file read back by an outside DXF reader.
#include "terrain/export/terrain_exporter_dxf.h"

#include "dxf_test_support.h"
#include "ezdxf_audit.h"

#include "core/error.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/project_models.h"
#include "graphics/graphics_start.h"
#include "terrain/terrain_contouring.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "core/tests/shell_output.h"
#include "graphics/drivers/dxf_output.h"
#include "graphics/dxf/dxf.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_clipper.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_text_label.h"
#include "terrain/terrain_triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace vialtro {
namespace {

// A DXF output that also keeps the texts, lines and layers asked of it.
class TRecordingDxfOutput : public TDxfOutput {
public:
    using TDxfOutput::TDxfOutput;
    // A text as the exporter asked for it, before the driver turns it into an entity. PrnString
    // fills it by position, so the order of the fields has to match the braces there.
    struct TText {
        std::string Layer, Text;
        polyra::vcTRectAlignment Align;
        double Size, Angle, X, Y;
    };
    // Each override records first and then forwards, so the driver still builds its document and a
    // test can compare the calls with the entities. The name kept here is stamped on the texts and
    // lines that follow.
    void SetLayer(const std::string& aLayer) override
    {
        Layer = aLayer;
        TDxfOutput::SetLayer(aLayer);
    }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment TextAlign, const std::string& FontType,
                   polyra::vcTFontStyles FontStyle, int32_t Color, double Size, double Angle, double X, double Y,
                   double Displacement) override
    {
        Texts.push_back({Layer, Text, TextAlign, Size, Angle, X, Y});
        TDxfOutput::PrnString(Text, TextAlign, FontType, FontStyle, Color, Size, Angle, X, Y, Displacement);
    }
    void PrnLine(double X1, double Y1, double X2, double Y2) override
    {
        Lines.push_back({Layer, X1, Y1, X2, Y2});
        TDxfOutput::PrnLine(X1, Y1, X2, Y2);
    }
    // Polyline points carry no layer and no mark where a polyline ends. A test that reads them has
    // to switch off every other polyline first.
    void PrnPolyPoint(double X, double Y) override
    {
        PolyPoints.push_back({X, Y});
        TDxfOutput::PrnPolyPoint(X, Y);
    }
    struct TLine {
        std::string Layer;
        double X1, Y1, X2, Y2;
    };
    std::string Layer;
    std::vector<TText> Texts;
    std::vector<TLine> Lines;
    std::vector<std::pair<double, double>> PolyPoints;
};

// The entity counts per (layer, kind) of the driver's document.
std::map<std::pair<std::string, std::string>, int> EntityCounts(const TDxfOutput& Out);

// A square of 100 by 100 units with two triangles, a breakline, a perimeter and two contours. The
// tests rely on its exact coordinates, names and order.
struct TFixture {
    TTerrain T{nullptr};
    TTerrainLayer* A = nullptr;
    TTerrainLayer* B = nullptr;
    // Declared after T, because it is given T's address: members are destroyed in reverse order,
    // so the settings go before the terrain.
    TTerrainSetDxfExportSettings Set{nullptr};
    // Borrowed from Set, which made it; valid as long as Set is.
    TTerrainDxfExportSettings* S = nullptr;

    TTerrainPoint& AddPoint(TTerrainLayer* L, double X, double Y, double Z, const char* Name)
    {
        TTerrainPoint& p = T.NewPoint();
        p.FX = X;
        p.FY = Y;
        p.FZ = Z;
        p.FName = Name;
        p.FixLayer(L);
        return p;
    }
    TFixture()
    {
        T.Name = "Ground";
        T.Layers.clear();
        A = T.NewLayer();
        A->Name = "A";
        B = T.NewLayer();
        B->Name = "B";
        // The order of the calls gives the indexes used below: 0 at (0,0), 1 at (100,0), 2 at
        // (100,100), 3 at (0,100). Points 0 and 1 are on layer A, 2 and 3 on B, and point 1 has no
        // name.
        AddPoint(A, 0, 0, 10, "P1");
        AddPoint(A, 100, 0, 11, "");
        AddPoint(B, 100, 100, 12, "P3");
        AddPoint(B, 0, 100, 13, "P4");
        // Both triangles share the diagonal 0-2 and run clockwise: for 0, 3, 2 the edges (0,100)
        // and (100,100) give a cross product of -10000.
        for (auto tri : {std::array<int32_t, 3>{0, 3, 2}, std::array<int32_t, 3>{0, 2, 1}})
            T.NewTriangle().Points = tri;
        // The breakline lies on the shared diagonal, so one end is a point of layer A and the
        // other a point of layer B.
        TTerrainLine& br = T.NewLine(pobBreakline);
        br.POBPointList = {0, 2};
        TTerrainLine& per = T.NewLine(2);
        // Each corner stands once; the first is not repeated at the end.
        per.POBPointList = {0, 1, 2, 3};
        // Eleven vertices with x from 100 down to 0 and y alternating between 50 and 51, so ten
        // segments of about 10.05 units each.
        TTerrainContour& c = T.NewContour();
        c.Z = 11.5;
        c.Major = true;
        // A long contour running right to left, so that it carries labels.
        for (int i = 0; i <= 10; ++i)
            c.NewPoint(-1, 100 - i * 10.0, 50 + (i % 2));
        c.ReCalcLimits();
        // A single segment on the line y = 20 + x / 5, about 51 units long. Major is not set here,
        // and the tests find this contour among the minor ones.
        TTerrainContour& two = T.NewContour();
        two.Z = 10.5;
        two.NewPoint(-1, 0, 20);
        two.NewPoint(-1, 50, 30);
        two.ReCalcLimits();
        // Comes after the layers exist, since the export needs a settings entry for the layer of
        // each point it writes.
        S = &Set.InsertTerrain(&T);
    }
};

// Returned as a temporary, so the output is built in the caller's variable and is never copied or
// moved. The file is always t.dxf, so each test passes its own name to get its own directory.
TRecordingDxfOutput MakeOutput(const std::string& name)
{
    return TRecordingDxfOutput{nullptr, "0", dxftest::ScratchDir(name) / "t.dxf", TAcadVersion::AutoCadv2000,
                               dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
}

TEST(TerrainDxfExport, OutputOffWritesNothingAndLeavesTheContours)
{
    TFixture f;
    f.S->Output = false;
    TRecordingDxfOutput out = MakeOutput("off");
    // Taken before the export, so the test does not depend on the template having no entities.
    const size_t before = out.DXF->Entities->Items.size();
    TTerrainExporterDxf e;
    e.ExportTerrain(out, 500, *f.S, f.T);
    EXPECT_EQ(out.DXF->Entities->Items.size(), before);
    EXPECT_TRUE(f.T.StoredContourList.empty()) << "the contours were not even stored";
    EXPECT_EQ(f.T.ContourCount(), 2);
    EXPECT_EQ(f.T.ContourList[0]->Count(), 11);
}

TEST(TerrainDxfExport, AMissingLayerEntryStillGivesTheClippedContoursBack)
{
    TFixture f;
    // A clipper from the project that cuts the long contour in two.
    struct TSourceReset {
        // ClipperSource is static and so shared by all terrains. The destructor clears it even
        // when an ASSERT returns early; otherwise a later export would call a lambda whose
        // captured variable is gone.
        ~TSourceReset() { TTerrain::ClipperSource = nullptr; }
    } reset;
    // Starts at -1 so that a callback that never ran differs from one that saw no contours.
    int clipped = -1;
    TTerrain::ClipperSource = [&clipped](TTerrain& T) {
        // The strip covers x from 45 to 55 over the full height. The long contour keeps a part on
        // each side of it, which with the short contour makes at least three.
        TTerrainClipper& c = T.NewClipper(ClipContoursMode);
        for (auto [x, y] : {std::pair{45.0, 0.0}, {55.0, 0.0}, {55.0, 100.0}, {45.0, 100.0}})
            c.Vertex(x, y);
        // Holds the number of contours when the clippers are asked for, not the number of
        // clippers. It is still 2 because nothing has been cut yet.
        clipped = T.ContourCount();
    };
    f.S->Layers.clear();  // no entry for layer A: the first point raises
    // A copy, not a reference: it has to keep the old vertices while the export replaces the
    // terrain's contours.
    const auto contourBefore = f.T.ContourList[0]->PointList;
    TRecordingDxfOutput out = MakeOutput("missing");
    TTerrainExporterDxf e;
    EXPECT_THROW(e.ExportTerrain(out, 500, *f.S, f.T), EVialtroError);
    EXPECT_EQ(clipped, 2) << "the project's clippers were asked for";
    // The exporter keeps its own contours after the exception, so what it worked on can still be
    // counted here, while the terrain already has its own back.
    EXPECT_GE(e.ContourCount(), 3) << "the export saw the long contour cut in two";
    ASSERT_EQ(f.T.ContourCount(), 2);
    // Stops the test on a different length, since the loop below indexes both lists. Comparing X
    // is enough to tell the vertices apart: they run 100, 90, down to 0.
    ASSERT_EQ(f.T.ContourList[0]->Count(), static_cast<int32_t>(contourBefore.size()));
    for (size_t i = 0; i < contourBefore.size(); ++i)
        EXPECT_EQ(f.T.ContourList[0]->PointList[i].X, contourBefore[i].X);
}

TEST(TerrainDxfExport, PointTextsSeparatorOnlyWithANameAndLayersPerTerrainLayer)
{
    TFixture f;
    // %L becomes the name of the terrain layer and %T that of the terrain, so point 0 goes to
    // P_A_Ground.
    f.S->Points.Layer = "P_%L_%T";
    f.S->GetLayerSettings(f.B).Output = false;
    // With triangles and contours off, the recorded texts and lines come from the points alone.
    f.S->Triangles.Output = false;
    f.S->ContoursMajor.Output = f.S->ContoursMinor.Output = false;
    TRecordingDxfOutput out = MakeOutput("points");
    out.BeginOut("");
    TTerrainExporterDxf e;
    e.ExportTerrain(out, 500, *f.S, f.T);
    // Layer B is off: neither its points nor their texts.
    const auto counts = EntityCounts(out);
    // The key is looked up first so that a missing layer fails as 0 instead of raising from at().
    EXPECT_EQ((counts.count({"P_A_Ground", "POINT"}) ? counts.at({"P_A_Ground", "POINT"}) : 0), 2);
    EXPECT_EQ(counts.count({"P_B_Ground", "POINT"}), 0u);
    // P1: name and elevation; the unnamed point: its elevation only, and no
    // empty name text.
    std::vector<std::string> texts;
    for (const auto& t : out.Texts)
        texts.push_back(t.Layer + ":" + t.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"POINT_NAMES:P1", "POINT_ELEVATIONS:10.000",
                                               "POINT_ELEVATIONS:11.000"}));
    // Paper distances turned into world units at scale 500: 0.1 gives d = 0.5 and 0.05 gives dy =
    // 0.25. P1 lies at the origin, so these offsets are also the expected coordinates.
    const double d = 0.1 * 500 / 100, dy = 0.05 * 500 / 100;
    EXPECT_DOUBLE_EQ(out.Texts[0].X, d);
    EXPECT_DOUBLE_EQ(out.Texts[0].Y, dy);
    // The name hangs from its bottom left corner at y = 0.25 and the elevation from its top left
    // corner at y = -0.25, so the separator at y = 0 runs between them.
    EXPECT_EQ(out.Texts[0].Align, polyra::vcalBottomLeft);
    EXPECT_DOUBLE_EQ(out.Texts[1].Y, -dy);
    EXPECT_EQ(out.Texts[1].Align, polyra::vcalTopLeft);
    EXPECT_DOUBLE_EQ(out.Texts[0].Size, 0.1) << "text sizes stay paper sizes";
    // One separator, for the named point, as long as its longer text.
    ASSERT_EQ(out.Lines.size(), 1u);
    // The breakline and the perimeter are written in this export too, but not through PrnLine,
    // which is why a single line was recorded.
    EXPECT_EQ(out.Lines[0].Layer, "POINT_DECORATIONS");
    EXPECT_DOUBLE_EQ(out.Lines[0].X1, d);
    EXPECT_DOUBLE_EQ(out.Lines[0].Y1, 0);
    // Only a lower bound, because the end depends on the measured width of the text.
    EXPECT_GT(out.Lines[0].X2, d);
    // Lines: breaklines open, the perimeter closed, both 3D.
    EXPECT_EQ(counts.at({"BREAKLINES", "POLYLINE"}), 1);
    // Switching layer B off stops its points, not the lines through them: the breakline ends at
    // point 2 and the perimeter passes through 2 and 3.
    EXPECT_EQ(counts.at({"BOUNDARIES", "POLYLINE"}), 1);
}

TEST(TerrainDxfExport, BoundariesWithoutBreaklinesWriteOnlyPerimetersAndOases)
{
    TFixture f;
    f.S->Breaklines.Output = false;
    TRecordingDxfOutput out = MakeOutput("lines");
    out.BeginOut("");
    TTerrainExporterDxf e;
    e.ExportTerrain(out, 500, *f.S, f.T);
    const auto counts = EntityCounts(out);
    // Uses count() because the key must be absent; at() would raise.
    EXPECT_EQ(counts.count({"BREAKLINES", "POLYLINE"}), 0u);
    EXPECT_EQ(counts.at({"BOUNDARIES", "POLYLINE"}), 1);
    EXPECT_EQ(counts.at({"TRIANGLES", "3DFACE"}), 2);
}

TEST(TerrainDxfExport, ContourTextsStandBesideTheLineAndReadLeftToRight)
{
    TFixture f;
    f.S->Points.Output = false;
    // Without splines the contour is drawn along its straight segments, so a label can be checked
    // against the middle of one.
    f.S->ContourSplines = false;
    TRecordingDxfOutput out = MakeOutput("contours");
    out.BeginOut("");
    TTerrainExporterDxf e;
    const double S = 500;
    e.ExportTerrain(out, S, *f.S, f.T);
    ASSERT_EQ(e.ContourCount(), 2);
    // Exporter contour 0 matches the terrain's contour 0 here because no clipper has split or
    // dropped one.
    const TTerrainExporterDxfContour& c = e.GetContour(0);
    const double h = c.TextLabelSize.Y;
    ASSERT_GT(h, 0);
    // H = 8 cm: the first label after 20 units, the next ones 40 further.
    ASSERT_GE(c.LabelCount(), 2);
    EXPECT_EQ(c.Item, nullptr) << "the clipped contour is gone once the export ends";
    int n = 0;
    for (const auto& t : out.Texts) {
        if (t.Layer != "CONTOURS_MAJOR_ELEVATIONS")
            continue;
        EXPECT_EQ(t.Text, "11.5");
        EXPECT_EQ(t.Align, polyra::vcalCenter);
        ++n;
    }
    EXPECT_EQ(n, c.LabelCount());
    size_t k = 0;
    // TextLabels is indexed by segment: entry i belongs to the segment from vertex i to i + 1 and
    // is null where that segment has no label.
    for (size_t i = 0; i < c.TextLabels.size(); ++i) {
        if (!c.TextLabels[i])
            continue;
        const TTerrainTextLabel& l = *c.TextLabels[i];
        // Segments run right to left: the angle is turned to read left to right.
        EXPECT_TRUE(l.Angle > -std::numbers::pi / 2 && l.Angle < std::numbers::pi / 2) << l.Angle;
        const auto& p = f.T.ContourList[0]->PointList;  // no clipper: the same vertices
        // The label sits at the middle of its segment: between x = 80 and x = 70 that is 75.
        EXPECT_DOUBLE_EQ(l.PosWorld.X, (p[i].X + p[i + 1].X) / 2);
        // Skips texts of other layers. k only moves forward, so this also checks that the texts
        // were written in the order of the labels.
        while (out.Texts[k].Layer != "CONTOURS_MAJOR_ELEVATIONS")
            ++k;
        const auto& t = out.Texts[k++];
        // The text is moved 0.6 of its height at right angles to the line. A segment going (-10,
        // 1) is read at about -0.0997 rad, so the shift is about +0.06 h in x and +0.597 h in y.
        // The cosine is positive in the allowed range, so the text always lands above the line.
        EXPECT_NEAR(t.X, l.PosWorld.X - 0.6 * h * std::sin(l.Angle), 1e-9);
        EXPECT_NEAR(t.Y, l.PosWorld.Y + 0.6 * h * std::cos(l.Angle), 1e-9);
        // The driver takes degrees, while the label keeps radians.
        EXPECT_NEAR(t.Angle, l.Angle * 180 / std::numbers::pi, 1e-4);
    }
    // The minor two-vertex contour has no segment long enough after the
    // first spacing: no label.
    EXPECT_EQ(e.GetContour(1).LabelCount(), 0);
}

TEST(TerrainDxfExport, ATwoVertexContourWithSplinesIsStraight)
{
    TFixture f;
    // Everything but the minor contour is switched off, so that PolyPoints holds this one curve.
    f.S->Points.Output = false;
    f.S->Triangles.Output = false;
    f.S->Breaklines.Output = f.S->Boundaries.Output = false;
    f.S->ContoursMajor.Output = false;
    f.S->ContourSplines = true;
    TRecordingDxfOutput out = MakeOutput("two");
    out.BeginOut("");
    TTerrainExporterDxf e;
    e.ExportTerrain(out, 500, *f.S, f.T);
    // The major contour is not written but still takes place 0, so the short one stays at index 1.
    const TTerrainExporterDxfContour& c = e.GetContour(1);
    ASSERT_EQ(c.ControlPoints1.size(), 2u);
    // Both control points are expected at the middle of the segment, (25, 25). A curve whose four
    // defining points lie on one line cannot leave it.
    EXPECT_DOUBLE_EQ(c.ControlPoints1[0].X, 25);
    EXPECT_DOUBLE_EQ(c.ControlPoints2[0].Y, 25);
    // Every point the driver was given lies on the chord from (0, 20) to (50, 30).
    ASSERT_GE(out.PolyPoints.size(), 2u);
    for (const auto& [x, y] : out.PolyPoints)
        EXPECT_NEAR(y, 20 + x / 5, 1e-9);
    // Compared exactly: the curve has to start and end on the vertices themselves, not merely
    // close to them.
    EXPECT_EQ(out.PolyPoints.front(), (std::pair<double, double>{0, 20}));
    EXPECT_EQ(out.PolyPoints.back(), (std::pair<double, double>{50, 30}));
}

// The sample project's terrain, contoured, written with the default
// settings at the project's print scale: the committed bytes, a clean audit
// by the outside reader and the entities it counts per layer.
TEST(TerrainDxfExport, TheSampleTerrainWritesTheCommittedFileThatAnOutsideReaderAudits)
{
    // A copy of the shared registry, put back at the end so that the registrations below do not
    // reach other tests.
    TProjectModelRegistry saved = ProjectModelRegistry();
    RegisterGraphicsModels(ProjectModelRegistry());
    RegisterTerrainModels(ProjectModelRegistry());
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(std::filesystem::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw"));
        auto* set = dynamic_cast<TTerrainSet*>(project.TerrainSet.get());
        ASSERT_TRUE(set && set->Count() > 0);
        const TTerrain& whole = *set->GetTerrain(0);
        ASSERT_GT(whole.TriangleCount(), 0);
        // The middle of the sample, a square of a tenth of its width, so
        // that the committed file stays small: its points, the triangles
        // and lines wholly inside.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const TTerrainPoint& p : whole.PointList) {
            x0 = std::min(x0, p.X()), x1 = std::max(x1, p.X());
            y0 = std::min(y0, p.Y()), y1 = std::max(y1, p.Y());
        }
        // Half is a twentieth of the width and is used in both directions: a terrain 400 wide
        // gives a square of 40 by 40 around the centre, whatever its height.
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, half = (x1 - x0) / 20;
        TTerrain t(set);
        t.Name = whole.Name;
        // Old point index to new one; -1 marks a point left out.
        std::vector<int32_t> map(whole.PointList.size(), -1);
        for (size_t i = 0; i < whole.PointList.size(); ++i) {
            const TTerrainPoint& p = whole.PointList[i];
            if (std::fabs(p.X() - cx) > half || std::fabs(p.Y() - cy) > half)
                continue;
            // Read before NewPoint, when the count equals the index the new point will get.
            map[i] = t.PointCount();
            TTerrainPoint& q = t.NewPoint();
            q.FX = p.X(), q.FY = p.Y(), q.FZ = p.Z();
            q.FName = p.FName.View();
            q.FixLayer(t.GetOrCreateLayer(p.FLayer ? p.FLayer->Name : "0"));
        }
        for (const TTerrainTriangle& tri : whole.TriangleList) {
            const std::array<int32_t, 3> m{map[static_cast<size_t>(tri.Points[0])],
                                           map[static_cast<size_t>(tri.Points[1])],
                                           map[static_cast<size_t>(tri.Points[2])]};
            if (m[0] >= 0 && m[1] >= 0 && m[2] >= 0)
                t.NewTriangle().Points = m;
        }
        for (const TTerrainLine& l : whole.POBList) {
            std::vector<int32_t> m;
            for (int32_t k : l.POBPointList)
                if (k >= 0 && static_cast<size_t>(k) < map.size() && map[static_cast<size_t>(k)] >= 0)
                    m.push_back(map[static_cast<size_t>(k)]);
            // A line is copied whole or not at all. If 5, 6, 7 loses 6, two indexes remain against
            // three and the line is dropped; keeping it would join 5 and 7 by an edge the sample
            // does not have.
            if (m.size() == l.POBPointList.size())
                t.NewLine(l.FPOBType).POBPointList = m;
        }
        // The copied triangles have only been given their corner indexes, so order and links are
        // set up here, before contouring uses the mesh.
        t.SetVertexOrder();
        t.LinkTriangles();
        t.LinkPointsToTriangles();
        ASSERT_GT(t.TriangleCount(), 100);
        TTerrainContouring contouring;
        // The three steps share state in the contouring object and run in this order; the finished
        // contours end up in t.
        contouring.PrepareTinContouring(t);
        contouring.ComputeTinContourCrossings();
        contouring.BuildContours();
        ASSERT_GT(t.ContourCount(), 0);
        TTerrainSetDxfExportSettings settings(&project);
        TTerrainDxfExportSettings& s = settings.InsertTerrain(&t);
        const auto dir = dxftest::ScratchDir("sample_terrain");
        const auto file = dir / "sample_terrain.dxf";
        {
            TDxfOutput out{&project, "0", file, TAcadVersion::AutoCadv2000,
                           dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
            out.BeginOut("");
            const double S = project.Prefs->PrintScaleX();
            out.SetWorld(0, 0, 84.1, 59.4, 0, S, S, {});
            settings.ExportLayers(out);
            TTerrainExporterDxf e;
            e.ExportTerrain(out, S, s, t);
            // Has to come before the file is read below, both for the byte comparison and for the
            // audit.
            out.EndOut();
        }
        const std::string bytes = dxftest::ReadBytes(file);
        const auto golden = std::filesystem::path(VIALTRO_SOURCE_DIR) / "terrain" / "export" / "tests" / "data" /
                            "sample_terrain.dxf";
        // Only the value 1 rewrites the committed file. The comparison after it then reads back
        // the bytes just written.
        if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
            std::ofstream(golden, std::ios::binary) << bytes;
        // Compares inside EXPECT_TRUE so that a failure names the file instead of printing both
        // contents.
        EXPECT_TRUE(bytes == dxftest::ReadBytes(golden)) << "differs from " << golden;

        const auto audit = dxftest::AuditWithEzdxf(file);
        ASSERT_TRUE(audit.Ran) << audit.Output;
        EXPECT_TRUE(audit.Clean) << audit.Output;
        std::map<std::string, int> perLayer;
        // Joins layer and kind into one key such as "TRIANGLES 3DFACE". Looking up a missing key
        // below gives 0, so two possible kinds can simply be added.
        for (const auto& [key, n] : audit.Counts)
            perLayer[key.first + " " + key.second] += n;
        int points = 0, named = 0;
        for (const TTerrainPoint& p : t.PointList) {
            ++points;
            named += p.FName.View().empty() ? 0 : 1;
        }
        EXPECT_EQ(perLayer["TRIANGLES 3DFACE"], t.TriangleCount());
        EXPECT_EQ(perLayer["POINTS POINT"], points);
        EXPECT_EQ(perLayer["POINT_NAMES MTEXT"] + perLayer["POINT_NAMES TEXT"], named);
        EXPECT_EQ(perLayer["POINT_ELEVATIONS MTEXT"] + perLayer["POINT_ELEVATIONS TEXT"], points);
        // One separator per named point: a point without a name gets none.
        EXPECT_EQ(perLayer["POINT_DECORATIONS LINE"] + perLayer["POINT_DECORATIONS LWPOLYLINE"], named);
        int major = 0, minor = 0;
        // Contours with fewer than two vertices are not expected in the file and are left out of
        // both totals.
        for (const auto& c : t.ContourList)
            (c->Major ? major : minor) += c->Count() >= 2 ? 1 : 0;
        EXPECT_EQ(perLayer["CONTOURS_MAJOR LWPOLYLINE"] + perLayer["CONTOURS_MAJOR POLYLINE"], major);
        EXPECT_EQ(perLayer["CONTOURS_MINOR LWPOLYLINE"] + perLayer["CONTOURS_MINOR POLYLINE"], minor);
    }
    // Runs after the block above has closed, so the project is destroyed while its models are
    // still registered.
    ProjectModelRegistry() = saved;
}

std::map<std::pair<std::string, std::string>, int> EntityCounts(const TDxfOutput& Out)
{
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const auto& item : Out.DXF->Entities->Items) {
        const TDXF_Entity_Item* e = item.get();
        // The first cast that succeeds decides, so a class derived from another in this chain has
        // to be tested before its base. An unlisted type counts as OTHER rather than being lost.
        const char* kind = dynamic_cast<const TDXF_Entity_Point*>(e)        ? "POINT"
                           : dynamic_cast<const TDXF_Entity_3Dface*>(e)     ? "3DFACE"
                           : dynamic_cast<const TDXF_Entity_PolyLine3D*>(e) ? "POLYLINE"
                           : dynamic_cast<const TDXF_Entity_PolyLine*>(e)   ? "LWPOLYLINE"
                           : dynamic_cast<const TDXF_Entity_Line*>(e)       ? "LINE"
                           : dynamic_cast<const TDXF_Entity_Text*>(e)       ? "TEXT"
                           : dynamic_cast<const TDXF_Entity_MText*>(e)      ? "MTEXT"
                                                                            : "OTHER";
        counts[{e->LayerName, kind}]++;
    }
    return counts;
}

}  // namespace
}  // namespace vialtro
