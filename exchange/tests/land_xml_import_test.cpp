// LandXML files into a project: TIN surfaces into terrains, alignments into
// roads with their grade lines, ground lines and cross sections, and files
// that are refused whole, leaving the project as it was.
#include "exchange/land_xml_import.h"
#include "core/tests/test_folders.h"

#include "core/beep.h"
#include "core/message_box.h"
#include "core/text_format.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/drawing.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/poly_line.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "updates/road_update_hub.h"
#include "updates/section_ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

class LandXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterPlanDrawing(ProjectModelRegistry());
        SavedServices = RoadServices();
        SavedHooks = RoadHooks();
        RegisterUpdateHub();
        RoadServices().ActiveFormMessage = [this](TProject&, const std::string& s) { Messages.push_back(s); };
        SavedBeep = BeepHook();
        BeepHook() = [this] { ++Beeps; };
        SavedBox = SetMessageBoxHandler([](const TMessageRequest&) { return 0; });
        FreshProject();
    }
    // A new project with an empty current terrain.
    void FreshProject()
    {
        Project.reset();
        Project = std::make_unique<TProject>();
        if (!Terrains().CurrentTerrain)
            Terrains().CurrentTerrain = Terrains().NewTerrain();
    }
    void TearDown() override
    {
        Project.reset();
        SetMessageBoxHandler(SavedBox);
        BeepHook() = SavedBeep;
        RoadHooks() = SavedHooks;
        RoadServices() = SavedServices;
        ProjectModelRegistry() = Saved;
    }

    void Import(const std::string& xml)
    {
        TLandXmlImport import(Project.get());
        import.ImportLandXMLText(xml, "test.xml");
        Notes = import.Summary.GroundLineNotes;
    }
    TTerrainSet& Terrains() { return *dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()); }
    THoriz& Plan() { return *dynamic_cast<THoriz*>(Project->Horiz.get()); }
    int32_t RoadSetCount() const { return static_cast<int32_t>(Project->Manager->RoadSets.size()); }
    // A 300 m road "Short" whose grade line "Design" has the vertices
    // given, read into a fresh project by Import: its grade line, null
    // when the import made no road with one grade line.
    TPolyLine* ImportedGradeLine(TLandXmlImport& Import, const std::string& Vertices);

    TProjectModelRegistry Saved;
    TRoadServices SavedServices;
    TRoadHooks SavedHooks;
    std::function<void()> SavedBeep;
    TMessageBoxHandler SavedBox;
    std::unique_ptr<TProject> Project;
    std::vector<std::string> Messages;
    // The last import's notes on its ground lines.
    std::vector<std::string> Notes;
    int Beeps = 0;
};

std::string Doc(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">\n" + body +
           "</LandXML>\n";
}

// The grade line of the profile of that name; none when it has none.
const TPolyLine* GradeLineNamed(const TLse& lse, const std::string& name)
{
    for (int64_t i = 0; i < lse.PLines.Count(); ++i)
        if (lse.PLines[i]->KoryfesProps.Name == name)
            return lse.PLines[i];
    return nullptr;
}

// The largest change of the grade line's slope (per cent) over half a
// metre from 0 to 300, every station having a slope.
double LargestSlopeStep(TPolyLine& line)
{
    double last = 0, jump = 0;
    for (double x = 0; x <= 300; x += 0.5) {
        double slope = 0;
        EXPECT_EQ(line.Curve.SlopeAtX(x, slope), 1) << x;
        if (x > 0)
            jump = std::max(jump, std::abs(slope - last));
        last = slope;
    }
    return jump;
}

TPolyLine* LandXml::ImportedGradeLine(TLandXmlImport& Import, const std::string& Vertices)
{
    const std::string xml = R"(<Alignments><Alignment name="Short" staStart="0">
  <CoordGeom><Line><Start>0 0</Start><End>0 300</End></Line></CoordGeom>
  <Profile><ProfAlign name="Design">)" + Vertices +
                            "</ProfAlign></Profile></Alignment></Alignments>";
    Import.ImportLandXMLText(Doc(xml), "short.xml");
    if (RoadSetCount() != 1)
        return nullptr;
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    return lse && lse->PLines.Count() == 1 ? lse->PLines[0] : nullptr;
}

// Two triangles over four points, northing first; a repeated id, a face
// naming a missing point and a face of two ids.
const std::string TinSurface = R"(<Surfaces>
 <Surface name="Ground">
  <Definition surfType="TIN">
   <Pnts>
    <P id="1">100 200 10</P>
    <P id="2">100 210 11</P>
    <P id="3">110 210 12</P>
    <P id="4">999 999 99</P>
    <P id="4">110 200 13</P>
    <P id="5">1 2</P>
   </Pnts>
   <Faces>
    <F>1 2 3</F>
    <F>  1 3 4</F>
    <F>1 3 77</F>
    <F>1 3</F>
   </Faces>
  </Definition>
 </Surface>
</Surfaces>
)";

TEST_F(LandXml, TinFillsTheEmptyCurrentTerrainNorthingFirstAndLinksItsTriangles)
{
    TTerrain* current = Terrains().CurrentTerrain;
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(current->PointList.empty());
    Import(Doc(TinSurface));
    EXPECT_EQ(Terrains().CurrentTerrain, current);
    EXPECT_EQ(current->Name, "Ground");
    // The two-number point is skipped; the repeated id keeps both points,
    // and faces take the later one.
    ASSERT_EQ(current->PointList.size(), 5u);
    EXPECT_EQ(current->GetPoint(0).X(), 200);
    EXPECT_EQ(current->GetPoint(0).Y(), 100);
    EXPECT_EQ(current->GetPoint(0).Z(), 10);
    // The face with leading blanks is read, the ones with a missing id or
    // two ids are not.
    ASSERT_EQ(current->TriangleList.size(), 2u);
    const auto& t1 = current->GetTriangle(1).Points;
    EXPECT_NE(std::find(t1.begin(), t1.end(), 4), t1.end());
    EXPECT_EQ(std::find(t1.begin(), t1.end(), 3), t1.end());
    // Every triangle clockwise in plan.
    for (const auto& t : current->TriangleList) {
        const auto& a = current->GetPoint(t.Points[0]);
        const auto& b = current->GetPoint(t.Points[1]);
        const auto& c = current->GetPoint(t.Points[2]);
        const double cross = (b.X() - a.X()) * (c.Y() - a.Y()) - (b.Y() - a.Y()) * (c.X() - a.X());
        EXPECT_LT(cross, 0);
    }
    // The shared edge links the two triangles.
    EXPECT_GE(current->GetEdge(0, 2), 0);

    // A second file goes into a new terrain, and the current one stays.
    Import(Doc(TinSurface));
    ASSERT_EQ(Terrains().Count(), 2);
    EXPECT_EQ(Terrains().CurrentTerrain, current);
    EXPECT_EQ(Terrains().GetTerrain(1)->PointList.size(), 5u);
}

TEST_F(LandXml, FacesFindTheirPointsByTheExactIdTextWhateverForm)
{
    struct TCase {
        const char* Ids[4];
        const char* Faces;
        size_t Triangles;
    };
    // Plain numbers, numbers far apart and names; "01" is not "1".
    const std::vector<TCase> cases = {
        {{"1", "2", "3", "4"}, "<F>1 2 3</F><F>01 2 3</F><F>1 3 4</F>", 2},
        {{"1", "2", "3", "900000"}, "<F>1 2 3</F><F>1 3 900000</F><F>1 3 90000</F>", 2},
        {{"P1", "P2", "p3", "0"}, "<F>P1 P2 p3</F><F>P1 P2 P3</F><F>P1 p3 0</F>", 2},
        {{"0", "1", "2", "3"}, "<F>0 1 2</F><F>0 2 -3</F><F>0 2 3</F><F>0 2 +3</F>", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Faces);
        std::string xml = "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>";
        const double corner[4][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
        for (int i = 0; i < 4; ++i)
            xml += std::string("<P id=\"") + c.Ids[i] + "\">" + std::to_string(corner[i][0]) + " " +
                   std::to_string(corner[i][1]) + " 1</P>";
        xml += std::string("</Pnts><Faces>") + c.Faces + "</Faces></Definition></Surface></Surfaces>";
        Import(Doc(xml));
        // The first file fills the empty current terrain, each later one a
        // new terrain at the end.
        const TTerrain* t = Terrains().GetTerrain(Terrains().Count() - 1);
        EXPECT_EQ(t->TriangleList.size(), c.Triangles);
    }
}

// Two squares of 10 m side, each cut into two triangles, northing first;
// one triangle of each square is marked invisible ("1" and "true"), one
// visible face says so ("0"). The terrain holds the two visible triangles
// alone: 10 x 10 / 2 = 50 m² each, 100 m² in all (the four would make 200);
// inside the visible (0, 0), (10, 0), (10, 10) the plane through 10, 11
// and 14 m gives z = 10 + 0.1 x + 0.3 y, 11.3 m at (7, 2); inside an
// invisible face there is no height.
TEST_F(LandXml, FacesMarkedInvisibleAreLeftOutOfTheTerrainAndCounted)
{
    Import(Doc(R"(<Surfaces><Surface name="With holes"><Definition surfType="TIN"><Pnts>
<P id="1">0 0 10</P><P id="2">0 10 11</P><P id="3">0 20 12</P>
<P id="4">10 0 13</P><P id="5">10 10 14</P><P id="6">10 20 15</P>
</Pnts><Faces>
<F>1 2 5</F><F i="1">1 5 4</F><F i="0">2 3 6</F><F i="true" n="1 2 3">2 6 5</F>
</Faces></Definition></Surface></Surfaces>)"));
    TTerrain& t = *Terrains().CurrentTerrain;
    EXPECT_EQ(t.PointList.size(), 6u);
    ASSERT_EQ(t.TriangleList.size(), 2u);
    EXPECT_NEAR(t.CalculateArea(), 100, 1e-9);
    double z = 0;
    ASSERT_TRUE(t.GetZFromXY(7, 2, z));
    EXPECT_NEAR(z, 11.3, 1e-9);
    ASSERT_TRUE(t.GetZFromXY(18, 3, z));
    EXPECT_FALSE(t.GetZFromXY(10.0 / 3, 20.0 / 3, z)) << z;
    EXPECT_FALSE(t.GetZFromXY(40.0 / 3, 20.0 / 3, z)) << z;

    TLandXmlImport import(Project.get());
    FreshProject();
    import.Project = Project.get();
    import.ImportLandXMLText(Doc(R"(<Surfaces><Surface name="With holes"><Definition surfType="TIN"><Pnts>
<P id="1">0 0 10</P><P id="2">0 10 11</P><P id="5">10 10 14</P><P id="4">10 0 13</P></Pnts>
<Faces><F>1 2 5</F><F i="1">1 5 4</F></Faces></Definition></Surface></Surfaces>)"),
                             "holes.xml");
    ASSERT_EQ(import.Summary.Terrains.size(), 1u);
    EXPECT_EQ(import.Summary.Terrains[0].Triangles, 1);
    EXPECT_EQ(import.Summary.Terrains[0].Invisible, 1);
    const std::vector<std::string> lines = import.Summary.Lines("holes.xml");
    const std::string expected =
        TranslateTextFmt("Έδαφος \"%s\": τρίγωνα σημειωμένα αόρατα στο αρχείο, που δεν εισήχθησαν: %d.", {"With holes", 1LL});
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << ::testing::PrintToString(lines);
}

TEST_F(LandXml, SurfaceOfAnotherTypeOnlyNamesTheTerrainAndTheNextOneFillsIt)
{
    Import(Doc(R"(<Surfaces>
 <Surface name="Grid"><Definition surfType="grid"><Pnts><P id="1">1 2 3</P></Pnts></Definition></Surface>
 <Surface name="Second"><Definition surfType="TIN"><Pnts><P id="1">1 2 3</P></Pnts></Definition></Surface>
</Surfaces>)"));
    ASSERT_EQ(Terrains().Count(), 1);
    EXPECT_EQ(Terrains().CurrentTerrain->Name, "Second");
    EXPECT_EQ(Terrains().CurrentTerrain->PointList.size(), 1u);
}

// A straight, a 300 m arc and a straight, stationed from 1000, with a grade
// line (its curves fit between their neighbours: T 20 and 25 m on a side of
// 50 m), a ground line and three cross sections of two surfaces.
std::string RoadAlignment(const std::string& extra)
{
    return R"(<Alignments>
 <Alignment name="Main" desc="Imported" staStart="1000">
  <CoordGeom>
   <Line><Start>0 0</Start><End>0 200</End></Line>
   <Curve rot="ccw" radius="300"><Start>0 200</Start><Center>300 200</Center><End>87.867966 412.132034</End></Curve>
   <Line><Start>87.867966 412.132034</Start><End>229.289322 553.553391</End></Line>
  </CoordGeom>
  <Profile>
   <ProfAlign name="Design">
    <PVI>1000 100</PVI>
    <CircCurve radius="1000">1250 105</CircCurve>
    <ParaCurve length="50">1300 104</ParaCurve>
    <PVI>1500 102</PVI>
   </ProfAlign>
   <ProfAlign name="Parabolic only"><ParaCurve length="50">1100 104</ParaCurve></ProfAlign>
  </Profile>
  <CrossSects>
   <CrossSect sta="1020" name="A">
    <CrossSectSurf name="Existing"><PntList2D>-10 99 0 100 10 99</PntList2D></CrossSectSurf>
    <CrossSectSurf name="Design"><PntList2D>-5 100 5 100</PntList2D></CrossSectSurf>
   </CrossSect>
   <CrossSect sta="1020.0003" name="Too close">
    <CrossSectSurf name="Other"><PntList2D>0 0 1 1</PntList2D></CrossSectSurf>
   </CrossSect>
   <CrossSect sta="1040" name="B">
    <CrossSectSurf name="Design"><PntList2D>-5 101 5 101 7</PntList2D></CrossSectSurf>
    <CrossSectSurf name="Existing"><PntList2D>-10 98 10 98</PntList2D></CrossSectSurf>
   </CrossSect>
  </CrossSects>)" +
           extra + R"(
 </Alignment>
</Alignments>
)";
}

TEST_F(LandXml, AlignmentBecomesARoadWithGradeLineFromItsStartStationAndNumberedSectionSurfaces)
{
    Import(Doc(RoadAlignment("")));
    ASSERT_EQ(RoadSetCount(), 1);
    const int32_t id = Project->Manager->RoadSets.front()->Id;
    EXPECT_EQ(Project->Manager->RoadSets.front()->Name, "Main");
    EXPECT_EQ(Project->Manager->RoadSets.front()->Options.StartKilometer, 1000);
    TRoad* road = Plan().RoadByRoadSetID(id);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->PICount(), 3);

    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(id));
    ASSERT_NE(lse, nullptr);
    // The named grade line keeps every vertex, less the start station, the
    // parabolic one too; the line of one parabolic vertex keeps it.
    const auto named = [&](const std::string& name) -> const TPolyLine* {
        for (int64_t i = 0; i < lse->PLines.Count(); ++i)
            if (lse->PLines[i]->KoryfesProps.Name == name)
                return lse->PLines[i];
        return nullptr;
    };
    const TPolyLine* grade = named("Design");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->CurveProps.Name, "Design");
    ASSERT_EQ(grade->PIList.Count(), 4);
    EXPECT_DOUBLE_EQ(grade->PIList[0]->x, 0);
    EXPECT_DOUBLE_EQ(grade->PIList[1]->x, 250);
    EXPECT_DOUBLE_EQ(grade->PIList[1]->y, 105);
    EXPECT_DOUBLE_EQ(grade->PIList[1]->_ArcRadius, 1000);
    EXPECT_DOUBLE_EQ(grade->PIList[2]->x, 300);
    EXPECT_DOUBLE_EQ(grade->PIList[2]->y, 104);
    EXPECT_DOUBLE_EQ(grade->PIList[3]->x, 500);
    ASSERT_NE(named("Parabolic only"), nullptr);
    EXPECT_EQ(named("Parabolic only")->PIList.Count(), 1);

    auto* sec = dynamic_cast<TSec*>(Project->SecByRoadSetId(id, false));
    ASSERT_NE(sec, nullptr);
    // The plan's sections are replaced by the file's; the one 0.0003 from
    // another is skipped.
    ASSERT_EQ(sec->SecIndex.Count(), 2);
    for (int32_t k = 0; k < 2; ++k) {
        TDiatomh* d = sec->GetCSectionByIndex(k);
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(sec->SecIndex[k]->GetKmPos(), k == 0 ? 1020 : 1040, 1e-9);
        std::vector<std::pair<int32_t, int32_t>> curves;  // (aa, points)
        for (const TCurve* curve : d->Curves)
            if (curve->eCode() == 16)
                curves.emplace_back(curve->aa, curve->Count());
        ASSERT_EQ(curves.size(), 2u) << "section " << k;
        // The file's section, not the plan's: the plan's ground update asks
        // before it drops or resamples it.
        EXPECT_TRUE(d->HandEdited) << "section " << k;
        // "Existing" is 1 and "Design" 2 in both sections, whatever the order.
        if (k == 0)
            EXPECT_EQ(curves, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 2}}));
        else
            EXPECT_EQ(curves, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {1, 2}}));
    }
    EXPECT_EQ(sec->DiatomhId, sec->GetCSectionByIndex(0)->id());
}

// A crest written with a negative radius and a sag written as a parabola,
// stationed from 1000. The elevations are worked out by hand from the
// circle tangent to both grades: with a1 = atan g1, a2 = atan g2 the
// tangent length is t = R tan(|a1 - a2| / 2), the first tangent point E1 =
// V - t (cos a1, sin a1), the centre C = E1 + R (sin a1, -cos a1) below a
// crest (E1 - R (sin a1, -cos a1) above a sag), and the grade line's
// elevation at x is Cy + sqrt(R^2 - (x - Cx)^2) on a crest (Cy - ... on a
// sag).
//  - crest: (0, 100), (150, 106), (300, 101.5); g1 = 0.04, g2 = -0.03,
//    R = 2000; t = 69.998, C = (159.994, -1895.200); at 100, 150 and 200
//    the line is 103.9004, 104.7754 and 104.4002 (the grades alone give
//    104, 106 and 104.5).
//  - sag: (0, 100), (200, 98), (400, 104); g1 = -0.01, g2 = 0.03, a
//    parabola of L = 120 is the circle of R = L / |g2 - g1| = 3000; t =
//    59.994, C = (170.007, 3098.450); at 160, 200 and 240 the line is
//    98.4666, 98.5999 and 99.2665; the parabola itself gives 98.4667, 98.6
//    and 99.2667 (y = 98.6 - 0.01 s + 0.04 s^2 / 240, s from 140). Without
//    the vertex the line would run straight from 100 to 104: 102 at 200.
TEST_F(LandXml, CrestOfNegativeRadiusAndParabolicCurveGiveHandComputedGradeElevations)
{
    std::string xml = RoadAlignment("");
    xml.replace(xml.find("<ProfAlign name=\"Design\">"), xml.find("</Profile>") - xml.find("<ProfAlign name=\"Design\">"),
                R"(<ProfAlign name="Crest"><PVI>1000 100</PVI><CircCurve radius="-2000" length="140">1150 106</CircCurve>
    <PVI>1300 101.5</PVI></ProfAlign>
   <ProfAlign name="Sag"><PVI>1000 100</PVI><ParaCurve length="120">1200 98</ParaCurve><PVI>1400 104</PVI></ProfAlign>
   )");
    Import(Doc(xml));
    ASSERT_EQ(RoadSetCount(), 1);
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    ASSERT_NE(lse, nullptr);
    struct TCase {
        const char* Line;
        double Radius, T;
        std::vector<std::pair<double, double>> Elevations;  // (station from the start, elevation)
    };
    const std::vector<TCase> cases = {
        {"Crest", 2000, 70, {{100, 103.9004}, {150, 104.7754}, {200, 104.4002}, {40, 101.6}, {260, 102.7}}},
        {"Sag", 3000, 60, {{160, 98.4666}, {200, 98.5999}, {240, 99.2665}, {100, 99}, {300, 101}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TPolyLine* line = nullptr;
        for (int64_t i = 0; i < lse->PLines.Count(); ++i)
            if (lse->PLines[i]->KoryfesProps.Name == c.Line)
                line = lse->PLines[i];
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->PIList.Count(), 3);
        EXPECT_NEAR(line->PIList[1]->_ArcRadius, c.Radius, 1e-9);
        EXPECT_NEAR(line->PIList[1]->T, c.T, 1e-9);
        for (const auto& [station, elevation] : c.Elevations) {
            double y = 0;
            ASSERT_GE(line->Curve.YatX(station, y), 0) << station;
            EXPECT_NEAR(y, elevation, 1e-4) << station;
        }
    }
}

// A 300 m road whose grade line's curve does not fit its tangents: PVI
// (0, 100), a curve at (150, 103), PVI (300, 100 + 300 g2). The radii were
// set as the file gave them and the line calculated: with R 20,000 599 of
// the profile's 601 stations had no grade elevation, and R 1e10 was kept as
// no curve, the grade broken at the vertex; the summary said nothing of
// either. Now the curve takes the largest radius that fits, as the
// profile's editor gives it, and the summary names the grade line, the
// road, the vertex as the profile names it (K1) and both radii. By hand:
// both sides are sqrt(150^2 + (3 +- ...)^2) long, the tangent of R is R
// tan(|a2 - a1| / 2), so R = shorter side / tan(|a2 - a1| / 2), to the
// centimetre below (7,501.49 for grades of +-2 %). A curve that fits is
// left alone and named nowhere.
TEST_F(LandXml, AGradeLinesCurveTooLongForItsTangentsTakesTheLargestRadiusThatFitsAndIsNamed)
{
    struct TRow {
        const char* Name;
        const char* Curve;  // the middle vertex
        double EndY;
        double Given;  // the radius the file gives
        bool Fits;
    };
    const TRow rows[] = {
        {"circular, R 20,000", R"(<CircCurve radius="20000">150 103</CircCurve>)", 100, 20000, false},
        {"parabolic, 600 m long", R"(<ParaCurve length="600">150 103</ParaCurve>)", 100, 15000, false},
        // The largest radius a file may give: it leaves sides of 150 m by
        // less than its circle resolves.
        {"R 1e9 between 2 and 2.028 %", R"(<CircCurve radius="1000000000">150 103</CircCurve>)", 106.042, 1e9, false},
        {"circular, R 2,000, fits", R"(<CircCurve radius="2000">150 103</CircCurve>)", 100, 2000, true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        FreshProject();
        const std::string xml = std::string(R"(<Alignments><Alignment name="Short" staStart="0">
  <CoordGeom><Line><Start>0 0</Start><End>0 300</End></Line></CoordGeom>
  <Profile><ProfAlign name="Design"><PVI>0 100</PVI>)") +
                                row.Curve + "<PVI>300 " + std::to_string(row.EndY) +
                                "</PVI></ProfAlign></Profile></Alignment></Alignments>";
        TLandXmlImport import(Project.get());
        import.ImportLandXMLText(Doc(xml), "short.xml");
        ASSERT_EQ(RoadSetCount(), 1);
        auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
        ASSERT_NE(lse, nullptr);
        ASSERT_EQ(lse->PLines.Count(), 1);
        TPolyLine& line = *lse->PLines[0];
        ASSERT_EQ(line.PIList.Count(), 3);
        const TLsePolyPI& k1 = *line.PIList[1];
        const double a1 = std::atan2(3.0, 150.0), a2 = std::atan2(row.EndY - 103, 150.0);
        const double shorter = std::min(std::hypot(150.0, 3.0), std::hypot(150.0, row.EndY - 103));
        const double hand = std::floor(shorter / std::tan(std::abs(a2 - a1) / 2) * 100) / 100;
        const std::vector<std::string> lines = import.Summary.Lines("short.xml");
        const auto said = [&](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        if (row.Fits) {
            EXPECT_EQ(k1.Radius(), row.Given);
            EXPECT_FALSE(said("K1")) << ::testing::PrintToString(lines);
        } else {
            EXPECT_LE(k1.Radius(), hand + 1e-9);
            EXPECT_GE(k1.Radius(), hand - 0.02);
            const std::string expected = "Η πολυγωνική \"Design\" του δρόμου Short: Η καμπύλη της κορυφής K1 δεν "
                                         "χωράει ανάμεσα στις γειτονικές της: η ακτίνα της μειώθηκε από " +
                                         FixedDecimalsText(row.Given, 2) + " σε " +
                                         FixedDecimalsText(k1.Radius(), 2) + ".";
            EXPECT_TRUE(said(expected)) << expected << "\n" << ::testing::PrintToString(lines);
        }
        EXPECT_TRUE(k1.OkL && k1.OkR);
        // Every station of the profile has its grade elevation and slope;
        // the slope runs from the first grade to the second without a
        // break.
        ASSERT_GT(lse->SectionsCount(), 2);
        int64_t without = 0;
        for (int32_t i = 0; i < lse->SectionsCount(); ++i) {
            double y = 0;
            without += line.Curve.YatX(lse->Sections[i]->x, y) < 0;
        }
        EXPECT_EQ(without, 0) << "of " << lse->SectionsCount();
        const double jump = LargestSlopeStep(line);
        EXPECT_LE(jump, 100 * 0.5 * 1.01 / k1.Radius()) << "per cent over half a metre";
    }
}

// Two neighbouring curves too long for the room between them: R 20,000 at
// (100, 102) and (200, 100) between PVIs (0, 100) and (300, 102). K1 was
// removed ("does not fit between its neighbours and was removed", a 4 %
// break with no curve) and K2 reduced to 5,000.99; with R 4,000 on both K1
// became 1,000.99 beside K2's 4,000. By hand the two curves share the
// middle side of hypot(100, 2) = 100.02 m as they ask for it: tangents of
// 50.01 m, R = 50.01 / tan(atan 0.02) = 2,500.49 to the centimetre below,
// each named in the summary with both radii.
TEST_F(LandXml, TwoNeighbouringCurvesTooLongShareTheirSideAsTheHandFitGives)
{
    for (const double given : {20000.0, 4000.0}) {
        SCOPED_TRACE(given);
        FreshProject();
        const std::string r = FixedDecimalsText(given, 0);
        TLandXmlImport import(Project.get());
        TPolyLine* read = ImportedGradeLine(import, "<PVI>0 100</PVI><CircCurve radius=\"" + r +
                                                        "\">100 102</CircCurve><CircCurve radius=\"" + r +
                                                        "\">200 100</CircCurve><PVI>300 102</PVI>");
        ASSERT_NE(read, nullptr);
        TPolyLine& line = *read;
        ASSERT_EQ(line.PIList.Count(), 4);
        const double hand = std::floor(std::hypot(100.0, 2.0) / 2 / 0.02 * 100 - 1e-6) / 100;
        ASSERT_NEAR(hand, 2500.49, 1e-9);
        const std::vector<std::string> lines = import.Summary.Lines("short.xml");
        for (const int k : {1, 2}) {
            const TLsePolyPI& pi = *line.PIList[k];
            EXPECT_NEAR(pi.Radius(), hand, 1e-9) << "K" << k;
            EXPECT_TRUE(pi.OkL && pi.OkR) << "K" << k;
            const std::string expected = "Η καμπύλη της κορυφής K" + std::to_string(k) +
                                         " δεν χωράει ανάμεσα στις γειτονικές της: η ακτίνα της μειώθηκε από " +
                                         FixedDecimalsText(given, 2) + " σε 2500.49.";
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(expected) != std::string::npos; }))
                << expected << "\n"
                << ::testing::PrintToString(lines);
        }
        // The slope runs on through both curves without a break.
        const double jump = LargestSlopeStep(line);
        EXPECT_LE(jump, 100 * 0.5 * 1.01 / hand) << "per cent over half a metre";
    }
}

// An unsymmetric parabola (lengthIn 0.4 L, lengthOut 0.6 L) was read as one
// symmetric curve of their sum, 23-93 mm off the file's curve, and the
// summary said nothing. A vertex of the profile holds one curve symmetric
// about it, so the curve stands as the circle of the whole length and the
// summary names the vertex with its largest difference from the file's
// parabola, worked out here by hand: sag (0, 100), (200, 98), (400, 104),
// g1 = -0.01, g2 = 0.03, l1 = 48, l2 = 72; the two parabolas meet e = l1
// l2 (g2 - g1) / (2 (l1 + l2)) = 0.576 m above the vertex, at 98.576,
// where the circle of R = 120 / 0.04 = 3000 stands at 98.5999 (as the
// symmetric case finds): 23.9 mm apart there, and no less at the largest.
// A symmetric parabola is named in no such line.
TEST_F(LandXml, AnUnsymmetricParabolaIsNamedWithItsLargestDifferenceFromTheFilesCurve)
{
    std::string xml = RoadAlignment("");
    xml.replace(xml.find("<ProfAlign name=\"Design\">"), xml.find("</Profile>") - xml.find("<ProfAlign name=\"Design\">"),
                R"(<ProfAlign name="Unsym"><PVI>1000 100</PVI><UnsymParaCurve lengthIn="48" lengthOut="72">1200 98</UnsymParaCurve><PVI>1400 104</PVI></ProfAlign>
   <ProfAlign name="Sym"><PVI>1000 100</PVI><ParaCurve length="120">1200 98</ParaCurve><PVI>1400 104</PVI></ProfAlign>
   )");
    TLandXmlImport import(Project.get());
    import.ImportLandXMLText(Doc(xml), "test.xml");
    ASSERT_EQ(import.Summary.UnsymmetricCurves.size(), 1u);
    const TLandXmlSummary::TUnsymmetricCurve& c = import.Summary.UnsymmetricCurves[0];
    EXPECT_EQ(c.Line, "Unsym");
    EXPECT_DOUBLE_EQ(c.Station, 1200);
    EXPECT_DOUBLE_EQ(c.LengthIn, 48);
    EXPECT_DOUBLE_EQ(c.LengthOut, 72);
    EXPECT_NEAR(c.Radius, 3000, 1e-9);
    // The hand parabola against the grade line, every 5 cm.
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    ASSERT_NE(lse, nullptr);
    TPolyLine* line = nullptr;
    for (int64_t i = 0; i < lse->PLines.Count(); ++i)
        if (lse->PLines[i]->KoryfesProps.Name == "Unsym")
            line = lse->PLines[i];
    ASSERT_NE(line, nullptr);
    const auto parabola = [](double s) {
        const double e = 48 * 72 * 0.04 / (2 * 120.0);
        if (s <= 152 || s >= 272)
            return s < 200 ? 100 - 0.01 * s : 98 + 0.03 * (s - 200);
        if (s <= 200)
            return 100 - 0.01 * s + e * (s - 152) * (s - 152) / (48 * 48);
        return 98 + 0.03 * (s - 200) + e * (272 - s) * (272 - s) / (72 * 72);
    };
    double largest = 0;
    for (double s = 130; s <= 280; s += 0.05) {
        double y = 0;
        ASSERT_GE(line->Curve.YatX(s, y), 0) << s;
        largest = std::max(largest, std::abs(y - parabola(s)));
    }
    double atVertex = 0;
    ASSERT_GE(line->Curve.YatX(200, atVertex), 0);
    EXPECT_NEAR(98.576 - atVertex, -0.0239, 1e-4);
    EXPECT_GE(largest, 0.0239);
    EXPECT_NEAR(c.Difference, largest, 2e-4);
    const std::vector<std::string> lines = import.Summary.Lines("test.xml");
    const std::string expected = "Μη συμμετρική παραβολή της πολυγωνικής \"Unsym\" στη Χ.Θ. 1+200.00";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(expected, 0) == 0; }))
        << ::testing::PrintToString(lines);
}

// A comment inside a list of values cut the list at the comment: a Line
// was refused for "no Start coordinates" it had, a grade line whose PVI
// held a comment was dropped, and points with one lost their triangles.
// The values are the element's whole text, comments aside.
TEST_F(LandXml, CommentsInsideListsOfValuesAreLeftOutOfTheValues)
{
    std::string xml = RoadAlignment("");
    xml.replace(xml.find("<Start>0 0</Start>"), std::string("<Start>0 0</Start>").size(), "<Start>0 <!-- x -->0</Start>");
    xml.replace(xml.find("<PVI>1000 100</PVI>"), std::string("<PVI>1000 100</PVI>").size(),
                "<PVI>1000.000000 <!-- the start --> 100</PVI>");
    std::string tin = TinSurface;
    tin.replace(tin.find("<P id=\"1\">100 200 10</P>"), std::string("<P id=\"1\">100 200 10</P>").size(),
                "<P id=\"1\">100 <!-- n --> 200 1<!-- split -->0</P>");
    Import(Doc(tin + xml));
    ASSERT_EQ(RoadSetCount(), 1);
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    ASSERT_NE(lse, nullptr);
    bool design = false;
    for (int64_t i = 0; i < lse->PLines.Count(); ++i)
        if (lse->PLines[i]->KoryfesProps.Name == "Design") {
            design = true;
            EXPECT_EQ(lse->PLines[i]->PIList.Count(), 4);
        }
    EXPECT_TRUE(design);
    const TTerrain& t = *Terrains().CurrentTerrain;
    ASSERT_EQ(t.PointList.size(), 5u);
    EXPECT_EQ(t.GetPoint(0).X(), 200);
    EXPECT_EQ(t.GetPoint(0).Y(), 100);
    EXPECT_EQ(t.GetPoint(0).Z(), 10);
    EXPECT_EQ(t.TriangleList.size(), 2u);
}

// A document whose elements carry a prefix of the LandXML namespace read as
// empty, said "roads 0" and marked the project with nothing to undo; it
// reads now as the same document without prefixes.
TEST_F(LandXml, APrefixedDocumentReadsAsTheSameDocumentWithoutPrefixes)
{
    const auto prefixed = [](std::string body) {
        std::string out;
        for (size_t i = 0; i < body.size(); ++i) {
            out += body[i];
            if (body[i] == '<' && i + 1 < body.size() && body[i + 1] != '!' && body[i + 1] != '?')
                out += body[i + 1] == '/' ? (++i, std::string("/lx:")) : std::string("lx:");
        }
        return "<?xml version=\"1.0\"?>\n<lx:LandXML xmlns:lx=\"http://www.landxml.org/schema/LandXML-1.2\">\n" +
               out + "</lx:LandXML>\n";
    };
    const std::string body = TinSurface + RoadAlignment("");
    TLandXmlImport plain(Project.get());
    plain.ImportLandXMLText(Doc(body), "plain.xml");
    const std::vector<std::string> plainLines = plain.Summary.Lines("f.xml");
    FreshProject();
    TLandXmlImport lx(Project.get());
    lx.ImportLandXMLText(prefixed(body), "lx.xml");
    EXPECT_EQ(lx.Summary.Lines("f.xml"), plainLines);
    EXPECT_EQ(lx.Summary.Roads, 1);
    ASSERT_EQ(lx.Summary.Terrains.size(), 1u);
    EXPECT_EQ(lx.Summary.Terrains[0].Triangles, 2);
}

// Any run of XML white space separates the values of a list, as other
// programs write them: tabs, line breaks, several blanks, and runs before
// the first value and after the last.
TEST_F(LandXml, TabsLineBreaksAndRunsOfBlanksSeparateValuesEverywhere)
{
    const std::vector<std::string> separators = {"\t", "  ", "\r\n\t", " \t \n "};
    for (const std::string& sep : separators) {
        SCOPED_TRACE(::testing::PrintToString(sep));
        FreshProject();
        const auto list = [&](std::initializer_list<const char*> values) {
            std::string s = sep;
            for (const char* v : values)
                s += std::string(v) + sep;
            return s;
        };
        std::string xml = "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>";
        xml += "<P id=\"1\">" + list({"0", "0", "1"}) + "</P><P id=\"2\">" + list({"0", "10", "2"}) + "</P>";
        xml += "<P id=\"3\">" + list({"10", "10", "3"}) + "</P></Pnts><Faces><F>" + list({"1", "2", "3"}) +
               "</F></Faces></Definition></Surface></Surfaces>";
        std::string road = RoadAlignment("");
        const auto swap = [&](const std::string& from, const std::string& to) {
            const size_t at = road.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            road.replace(at, from.size(), to);
        };
        swap("<Start>0 0</Start>", "<Start>" + list({"0", "0"}) + "</Start>");
        swap("<PVI>1500 102</PVI>", "<PVI>" + list({"1500", "102"}) + "</PVI>");
        swap("-10 99 0 100 10 99", list({"-10", "99", "0", "100", "10", "99"}));
        road.insert(road.find("</Profile>"),
                    "<ProfSurf name=\"EG\"><PntList2D>" + list({"1000", "90", "1010", "91"}) + "</PntList2D></ProfSurf>");
        Import(Doc(xml + road));
        const TTerrain& t = *Terrains().CurrentTerrain;
        ASSERT_EQ(t.PointList.size(), 3u);
        EXPECT_EQ(t.GetPoint(2).X(), 10);
        EXPECT_EQ(t.GetPoint(2).Y(), 10);
        EXPECT_EQ(t.GetPoint(2).Z(), 3);
        EXPECT_EQ(t.TriangleList.size(), 1u);
        ASSERT_EQ(RoadSetCount(), 1);
        const int32_t id = Project->Manager->RoadSets.front()->Id;
        auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(id));
        ASSERT_NE(lse, nullptr);
        const TPolyLine* grade = GradeLineNamed(*lse, "Design");
        ASSERT_NE(grade, nullptr);
        ASSERT_EQ(grade->PIList.Count(), 4);
        EXPECT_DOUBLE_EQ(grade->PIList[3]->y, 102);
        const TMhkoLine* ground = nullptr;
        for (int64_t i = 0; i < lse->MLines.Count(); ++i)
            if (lse->MLines[i]->Props.Name == "EG")
                ground = lse->MLines[i];
        ASSERT_NE(ground, nullptr);
        // Its two points, 1+000 and 1+010, give the first station its
        // height and reach no further station.
        ASSERT_EQ(ground->Points.Count(), lse->SectionsCount());
        EXPECT_NEAR(ground->GetPointY(0), 90, 1e-9);
        // The file's surface reaches part of the road: a note counts the
        // current line's heights from it and from "EG".
        ASSERT_EQ(Notes.size(), 3u);
        EXPECT_NE(Notes[0].find("\"EG\""), std::string::npos) << Notes[0];
        EXPECT_NE(Notes[1].find("1+010.00"), std::string::npos) << Notes[1];
        auto* sec = dynamic_cast<TSec*>(Project->SecByRoadSetId(id, false));
        ASSERT_NE(sec, nullptr);
        ASSERT_GT(sec->SecIndex.Count(), 0);
        const TCurve* existing = nullptr;
        for (const TCurve* c : sec->GetCSectionByIndex(0)->Curves)
            if (c->eCode() == 16 && c->aa == 1)
                existing = c;
        ASSERT_NE(existing, nullptr);
        EXPECT_EQ(existing->Count(), 3);
    }
}

TEST_F(LandXml, GroundLineReusesTheEmptyCurrentOneAndOneThatReachesNoStationIsRefusedInWords)
{
    std::string xml = RoadAlignment("");
    xml.insert(xml.find("</Profile>"), "<ProfSurf name=\"EG\"><PntList2D>1000 90 1010 91 1020 92 5</PntList2D></ProfSurf>");
    Import(Doc(xml));
    ASSERT_EQ(RoadSetCount(), 1);
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    ASSERT_NE(lse, nullptr);
    const int32_t stations = lse->SectionsCount();
    ASSERT_GT(stations, 3);
    // Over an empty terrain the plan's ground line has no valid point: it
    // is reused, named and refilled, a point at every station; the
    // stations stay where the plan put them (0 and 20 m from the start).
    ASSERT_EQ(lse->MLines.Count(), 1);
    const TMhkoLine* ground = lse->Fys();
    EXPECT_EQ(ground->Props.Name, "EG");
    ASSERT_EQ(ground->Points.Count(), stations);
    EXPECT_NEAR(ground->GetPointX(0), 0, 1e-9);
    EXPECT_NEAR(ground->GetPointX(1), 20, 1e-9);
    EXPECT_NEAR(ground->GetPointY(0), 90, 1e-9);
    EXPECT_NEAR(ground->GetPointY(1), 92, 1e-9);
    EXPECT_TRUE(ground->Points[1]->Valid);
    EXPECT_FALSE(ground->Points[2]->Valid);
    // The stations past 1+020 are said to have no ground.
    EXPECT_TRUE(Messages.empty());
    // The line, then the stations without ground, then the sections the
    // line gave their ground (the two stations it reaches).
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_EQ(Notes[2], LevelGroundText(2, "EG"));
    EXPECT_NE(Notes[0].find("EG"), std::string::npos);
    EXPECT_NE(Notes[1].find(ChainageText(lse->Sections[2]->x + 1000)), std::string::npos) << Notes[1];
    EXPECT_NE(Notes[1].find(ChainageText(lse->Sections[stations - 1]->x + 1000)), std::string::npos) << Notes[1];

    // A ground line that lies wholly past the road's end is not placed, and
    // the message says so.
    std::string beyond = RoadAlignment("");
    beyond.insert(beyond.find("</Profile>"), "<ProfSurf name=\"Far\"><PntList2D>5000 90 5100 91</PntList2D></ProfSurf>");
    Import(Doc(beyond));
    ASSERT_EQ(RoadSetCount(), 2);
    auto* second = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.back()->Id));
    ASSERT_NE(second, nullptr);
    for (int64_t i = 0; i < second->MLines.Count(); ++i)
        EXPECT_NE(second->MLines[i]->Props.Name, "Far");
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_NE(Notes[0].find("Far"), std::string::npos);
    EXPECT_NE(Notes[0].find("5+000.00"), std::string::npos) << Notes[0];
}

// A straight road of 1270 m from 0+000 whose ground line has a point every
// 200 m: every station of the profile takes the height interpolated
// linearly between the file's two points about it, worked out by hand:
// 16.5 + 0.75 x / 200 up to 200, 17.25 + 0.85 (x - 200) / 200 up to 400,
// and so on. Past 1+200 the road has no ground, and the message says so.
const char* const GroundEvery200 = R"(<Alignments>
 <Alignment name="Survey road" staStart="0">
  <CoordGeom><Line><Start>0 0</Start><End>0 1270</End></Line></CoordGeom>
  <Profile>
   <ProfSurf name="Ground"><PntList2D>0 16.5 200 17.25 400 18.1 600 17.6 800 18.9 1000 19.3 1200 19.05</PntList2D></ProfSurf>
  </Profile>
 </Alignment>
</Alignments>
)";

TEST_F(LandXml, GroundLinePointsStandAtTheirOwnStationsNotAtTheProfilesKthStation)
{
    Import(Doc(GroundEvery200));
    ASSERT_EQ(RoadSetCount(), 1);
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    ASSERT_NE(lse, nullptr);
    const TMhkoLine* ground = nullptr;
    for (int64_t i = 0; i < lse->MLines.Count(); ++i)
        if (lse->MLines[i]->Props.Name == "Ground")
            ground = lse->MLines[i];
    ASSERT_NE(ground, nullptr);
    const int32_t n = lse->SectionsCount();
    ASSERT_GT(n, 7);
    ASSERT_EQ(ground->Points.Count(), n);
    // The road's stations are the plan's: the file moves none of them.
    EXPECT_NEAR(lse->Sections[n - 1]->x, 1270, 1e-6);
    const auto at = [&](double x) -> int32_t {
        for (int32_t i = 0; i < n; ++i)
            if (std::abs(lse->Sections[i]->x - x) < 1e-6)
                return i;
        return -1;
    };
    // (station, height by hand)
    const std::vector<std::pair<double, double>> hand = {
        {0, 16.5},      {20, 16.575},   {40, 16.65},   {100, 16.875}, {140, 17.025}, {200, 17.25},
        {300, 17.675},  {400, 18.1},    {500, 17.85},  {700, 18.25},  {900, 19.1},   {1100, 19.175},
        {1180, 19.075}, {1200, 19.05}};
    for (const auto& [x, h] : hand) {
        SCOPED_TRACE(x);
        const int32_t i = at(x);
        ASSERT_GE(i, 0);
        EXPECT_TRUE(ground->Points[i]->Valid);
        EXPECT_NEAR(ground->GetPointY(i), h, 1e-9);
    }
    int32_t outside = 0;
    for (int32_t i = 0; i < n; ++i) {
        const bool past = lse->Sections[i]->x > 1200 + 1e-6;
        EXPECT_EQ(ground->Points[i]->Valid, !past) << "station " << lse->Sections[i]->x;
        outside += past;
    }
    ASSERT_GT(outside, 0);
    // Over no terrain every section the file's line reaches has its
    // height, level across the zone; those past it have no ground.
    auto* sec = dynamic_cast<TSec*>(Project->SecByRoadSetId(Project->Manager->RoadSets.front()->Id, false));
    ASSERT_NE(sec, nullptr);
    ASSERT_EQ(sec->SecIndex.Count(), n);
    for (int32_t i = 0; i < n; ++i) {
        TDiatomh* d = sec->GetCSectionByIndex(i);
        ASSERT_NE(d, nullptr);
        const TCurve& line = *d->Fys();
        if (!ground->Points[i]->Valid) {
            EXPECT_EQ(line.Count(), 0) << "station " << lse->Sections[i]->x;
            continue;
        }
        ASSERT_EQ(line.Count(), 3) << "station " << lse->Sections[i]->x;
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(line.GetY(k), ground->GetPointY(i)) << "station " << lse->Sections[i]->x;
        EXPECT_LT(line.GetX(0), 0);
        EXPECT_DOUBLE_EQ(line.GetX(1), 0);
        EXPECT_GT(line.GetX(2), 0);
    }
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_EQ(Notes[2], LevelGroundText(n - outside, "Ground"));
    const std::string m = Notes[0] + "\n" + Notes[1];
    for (const std::string& text : {std::string("\"Ground\""), std::string("Survey road"), std::string("0+000.00"),
                                    std::string("1+200.00"), ChainageText(lse->Sections[n - outside]->x),
                                    std::string("1+270.00"), std::to_string(outside) + ")"})
        EXPECT_NE(m.find(text), std::string::npos) << text << " in " << m;
}

// A ground line of two point lists, 0+000 to 0+400 and 0+600 to 1+000 (in
// the file the second first): each is a stretch of ground read whole (the
// second was dropped without a word, and the stations along it had no
// ground); the stations in the gap between them have none, and the summary
// names them, with the line's points from 0+000 to 1+000.
TEST_F(LandXml, EveryPointListOfAGroundLineIsAStretchOfItAndTheGapHasNoGround)
{
    Import(Doc(R"(<Alignments>
 <Alignment name="Two lists" staStart="0">
  <CoordGeom><Line><Start>0 0</Start><End>0 1270</End></Line></CoordGeom>
  <Profile>
   <ProfSurf name="Ground"><PntList2D>600 20 1000 24</PntList2D><PntList2D>0 10 400 14</PntList2D></ProfSurf>
  </Profile>
 </Alignment>
</Alignments>
)"));
    ASSERT_EQ(RoadSetCount(), 1);
    auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(Project->Manager->RoadSets.front()->Id));
    ASSERT_NE(lse, nullptr);
    const TMhkoLine* ground = lse->Fys();
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->Props.Name, "Ground");
    const int32_t n = lse->SectionsCount();
    ASSERT_EQ(ground->Points.Count(), n);
    int32_t gap = 0, checked = 0;
    std::string firstGap;
    for (int32_t i = 0; i < n; ++i) {
        const double x = lse->Sections[i]->x;
        SCOPED_TRACE(x);
        const bool first = x <= 400 + 1e-6, second = x >= 600 - 1e-6 && x <= 1000 + 1e-6;
        EXPECT_EQ(ground->Points[i]->Valid, first || second);
        // By hand: 10 + x / 100 on the first stretch, 20 + (x - 600) / 100
        // on the second.
        if (first) {
            EXPECT_NEAR(ground->GetPointY(i), 10 + x / 100, 1e-9);
            ++checked;
        } else if (second) {
            EXPECT_NEAR(ground->GetPointY(i), 20 + (x - 600) / 100, 1e-9);
            ++checked;
        } else if (x < 600) {
            if (gap++ == 0)
                firstGap = ChainageText(x);
        }
    }
    EXPECT_GT(checked, 20);
    ASSERT_GT(gap, 0);
    ASSERT_EQ(Notes.size(), 3u);
    EXPECT_NE(Notes[2].find(std::to_string(checked)), std::string::npos) << Notes[2];
    const std::string m = Notes[0] + "\n" + Notes[1];
    for (const std::string& text : {std::string("0+000.00"), std::string("1+000.00"), firstGap,
                                    std::to_string(gap) + ")", std::string("1+270.00")})
        EXPECT_NE(m.find(text), std::string::npos) << text << " in " << m;
}

// Every import ends with what it brought and what it left: the elements
// it does not read are named with their counts (with all they hold), so
// are the points, faces and sections it skipped, and the parabolic curves
// it turned into circular ones.
TEST_F(LandXml, SummaryCountsWhatWasReadAndNamesWhatWasLeft)
{
    std::string road = RoadAlignment("<Superelevation staStart=\"1000\"/>");
    road.insert(road.find("<Line>"), "<Chain>1 2</Chain>");
    const std::string xml = R"(<CoordinateSystem epsgCode="2100"/>
<CgPoints><CgPoint name="A">1 2 3</CgPoint><CgPoint name="B">4 5 6</CgPoint></CgPoints>
)" + TinSurface.substr(0, TinSurface.find("<Definition")) +
                            R"(<SourceData><Breaklines><Breakline><PntList3D>0 0 0 1 1 1</PntList3D></Breakline>
<Breakline><PntList3D>0 0 0 2 2 2</PntList3D></Breakline></Breaklines></SourceData>
)" + TinSurface.substr(TinSurface.find("<Definition")) + road;
    TLandXmlImport import(Project.get());
    import.ImportLandXMLText(Doc(xml), "test.xml");
    const TLandXmlSummary& s = import.Summary;
    ASSERT_EQ(s.Terrains.size(), 1u);
    EXPECT_EQ(s.Terrains[0].Name, "Ground");
    EXPECT_EQ(s.Terrains[0].Points, 5);
    EXPECT_EQ(s.Terrains[0].Triangles, 2);
    EXPECT_EQ(s.Roads, 1);
    EXPECT_EQ(s.GradeLines, 2);
    EXPECT_EQ(s.GroundLines, 0);
    EXPECT_EQ(s.Sections, 2);
    EXPECT_EQ(s.ParabolicCurves, 2);
    // The point of two numbers, the two faces that do not read and the
    // section at an occupied station are skipped.
    EXPECT_EQ(s.Left, (std::map<std::string, int64_t>{{"Breakline", 2},
                                                      {"Breaklines", 1},
                                                      {"CgPoint", 2},
                                                      {"CgPoints", 1},
                                                      {"Chain", 1},
                                                      {"CoordinateSystem", 1},
                                                      {"CrossSect", 1},
                                                      {"F", 2},
                                                      {"P", 1},
                                                      {"PntList3D", 2},
                                                      {"SourceData", 1},
                                                      {"Superelevation", 1}}));
    const std::vector<std::string> lines = s.Lines("test.xml");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("test.xml"), std::string::npos);
    EXPECT_NE(lines[1].find("Ground"), std::string::npos);
    EXPECT_NE(lines[3].find("Breakline (2), Breaklines (1), CgPoint (2)"), std::string::npos) << lines[3];

    // A refused file leaves no summary of an earlier one.
    EXPECT_THROW(import.ImportLandXMLText("<LandXML", "bad.xml"), ELandXmlError);
    EXPECT_TRUE(import.Summary.Terrains.empty());
    EXPECT_TRUE(import.Summary.Left.empty());

    // Past the names it holds, the summary only counts.
    std::string many;
    for (size_t i = 0; i < TLandXmlSummary::MaxLeftNames + 3; ++i)
        many += "<E" + std::to_string(i) + "/>";
    FreshProject();
    TLandXmlImport beside(Project.get());
    beside.ImportLandXMLText(Doc(TinSurface + many), "many.xml");
    EXPECT_EQ(beside.Summary.Left.size(), TLandXmlSummary::MaxLeftNames);
    // The three past the names, and the surface's skipped point and two
    // faces, met after them.
    EXPECT_EQ(beside.Summary.OtherLeft, 3 + 3);
    // Such elements alone give nothing: the document is refused, naming them.
    try {
        beside.ImportLandXMLText(Doc(many), "many.xml");
        ADD_FAILURE() << "a document that gave nothing was taken";
    } catch (const ELandXmlError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("Το αρχείο LandXML many.xml δεν έχει επιφάνειες ή άξονες", 0), 0u) << what;
        EXPECT_NE(what.find("E9 (1), άλλα στοιχεία 3."), std::string::npos) << what;
    }
}

TEST_F(LandXml, ChainOnlyGeometryGivesNoRoadAMessageAndABeep)
{
    Import(Doc(R"(<Alignments>
 <Alignment name="Chains"><CoordGeom><Chain>1 2 3</Chain></CoordGeom>
  <CrossSects><CrossSect sta="10" name="X"/></CrossSects></Alignment>
 <Alignment name="NoGeometry"/>
</Alignments>)"));
    EXPECT_EQ(RoadSetCount(), 0);
    EXPECT_EQ(Beeps, 2);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("Chains"), std::string::npos);
}

// A file in feet was read as metres: every length 3.28 times too large.
// The same surface and road in the units each file names, against the
// figures in metres worked out by hand: the road's vertex crosses its
// tangents at 324.264069 along the first, its radius 300, the grade
// line's vertex 250 past the start station 1000 at 105 with radius 1000,
// the sections at 1020 and 1040, a ground point of the first section at
// -10, 99; the surface's first point 200, 100, 10.
TEST_F(LandXml, EveryLengthStationAndHeightIsReadInTheUnitsTheFileNames)
{
    struct TCase {
        const char* Units;
        double Length, Height;
        const char* Said;  // the names the summary gives, or none
    };
    const double usft = 1200.0 / 3937.0;
    const TCase cases[] = {
        {"", 1, 1, nullptr},
        {R"(<Metric linearUnit="meter" areaUnit="squareMeter" angularUnit="decimal degrees"/>)", 1, 1, nullptr},
        {R"(<Imperial linearUnit="USSurveyFoot" areaUnit="squareFoot" volumeUnit="cubicYard" angularUnit="decimal dd.mm.ss"/>)",
         usft, usft, "USSurveyFoot USSurveyFoot"},
        {R"(<Imperial linearUnit="foot" areaUnit="acre" angularUnit="radians"/>)", 0.3048, 0.3048, "foot foot"},
        {R"(<Metric linearUnit="meter" elevationUnit="foot" areaUnit="hectare" angularUnit="grads"/>)", 1, 0.3048,
         "meter foot"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Units);
        FreshProject();
        TLandXmlImport import(Project.get());
        const std::string units = *c.Units ? std::string("<Units>") + c.Units + "</Units>\n" : std::string();
        import.ImportLandXMLText(Doc(units + TinSurface + RoadAlignment("")), "test.xml");
        const double l = c.Length, h = c.Height;
        const TTerrain& ground = *Terrains().CurrentTerrain;
        ASSERT_EQ(ground.PointList.size(), 5u);
        EXPECT_NEAR(ground.GetPoint(0).X(), 200 * l, 1e-9 * l);
        EXPECT_NEAR(ground.GetPoint(0).Y(), 100 * l, 1e-9 * l);
        EXPECT_NEAR(ground.GetPoint(0).Z(), 10 * h, 1e-9 * h);
        ASSERT_EQ(RoadSetCount(), 1);
        const TRoadSet& set = *Project->Manager->RoadSets.front();
        EXPECT_NEAR(set.Options.StartKilometer, 1000 * l, 1e-9 * l);
        TRoad* road = Plan().RoadByRoadSetID(set.Id);
        ASSERT_NE(road, nullptr);
        ASSERT_EQ(road->PICount(), 3);
        EXPECT_NEAR(road->iPI(1)->X, 324.264069 * l, 1e-5 * l);
        EXPECT_NEAR(road->iPI(1)->Y, 0, 1e-6 * l);
        auto* lse = dynamic_cast<TLse*>(Project->LseByRoadSetId(set.Id));
        ASSERT_NE(lse, nullptr);
        const TPolyLine* grade = GradeLineNamed(*lse, "Design");
        ASSERT_NE(grade, nullptr);
        ASSERT_EQ(grade->PIList.Count(), 4);
        EXPECT_NEAR(grade->PIList[1]->x, 250 * l, 1e-9 * l);
        EXPECT_NEAR(grade->PIList[1]->y, 105 * h, 1e-9 * h);
        EXPECT_NEAR(grade->PIList[1]->_ArcRadius, 1000 * l, 1e-9 * l);
        auto* sec = dynamic_cast<TSec*>(Project->SecByRoadSetId(set.Id, false));
        ASSERT_NE(sec, nullptr);
        ASSERT_EQ(sec->SecIndex.Count(), 2);
        EXPECT_NEAR(sec->SecIndex[0]->GetKmPos(), 1020 * l, 1e-6 * l);
        EXPECT_NEAR(sec->SecIndex[1]->GetKmPos(), 1040 * l, 1e-6 * l);
        const TCurve* existing = nullptr;
        for (const TCurve* curve : sec->GetCSectionByIndex(0)->Curves)
            if (curve->eCode() == 16 && curve->aa == 1)
                existing = curve;
        ASSERT_NE(existing, nullptr);
        ASSERT_EQ(existing->Count(), 3);
        EXPECT_NEAR(existing->GetX(0), -10 * l, 1e-9 * l);
        EXPECT_NEAR(existing->GetY(0), 99 * h, 1e-9 * h);
        // The summary says what was converted, and Units is read.
        const std::vector<std::string> lines = import.Summary.Lines("test.xml");
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        EXPECT_EQ(all.find("Units"), std::string::npos) << all;
        if (c.Said) {
            const std::string said(c.Said);
            const std::string line = TranslateTextFmt("Μήκη του αρχείου σε %s και υψόμετρα σε %s: μετατράπηκαν σε μέτρα.",
                                                      {said.substr(0, said.find(' ')), said.substr(said.find(' ') + 1)});
            EXPECT_NE(all.find(line), std::string::npos) << all;
        } else {
            EXPECT_TRUE(import.Summary.LengthUnit.empty()) << all;
        }
    }
}

TEST_F(LandXml, RefusedFileNamesItsLineAndLeavesTheProjectAsItWas)
{
    struct TCase {
        const char* Fault;
        std::string Body;
        int Line;
        // What the reason names besides the file and line.
        const char* Names = "";
    };
    // Each file holds a good surface and a good road before its fault, so a
    // half-done import would show.
    const std::string before = TinSurface + RoadAlignment("");
    const auto after = [&](const std::string& tail) {
        std::string s = before;
        s.insert(s.rfind("</Alignments>"), tail);
        return s;
    };
    const int base = 3 + static_cast<int>(std::count(before.begin(), before.end(), '\n')) - 1;
    const std::vector<TCase> cases = {
        {"a letter for a number", after("<Alignment name=\"Bad\"><CoordGeom><Line><Start>1 x</Start>"
                                        "<End>3 4</End></Line></CoordGeom></Alignment>"),
         base},
        {"a curve without rot", after("<Alignment><CoordGeom><Curve><Start>0 0</Start><Center>1 0</Center>"
                                      "<End>1 1</End></Curve></CoordGeom></Alignment>"),
         base},
        {"a line without its end", after("<Alignment><CoordGeom><Line><Start>0 0</Start></Line></CoordGeom>"
                                         "</Alignment>"),
         base},
        {"a cross section without a name", after("<Alignment><CrossSects><CrossSect sta=\"5\"/></CrossSects>"
                                                 "</Alignment>"),
         base},
        {"staStart INF", after("<Alignment staStart=\"INF\"/>"), base},
        {"not XML", before + "<Alignments><Alignment></Alignments>", base + 1},
        {"a letter among the numbers of a point",
         "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>\n<P id=\"1\"> 1 2 z</P>"
         "</Pnts></Definition></Surface></Surfaces>" + RoadAlignment(""),
         4},
        {"a point without an id",
         "<Surfaces><Surface name=\"S\"><Definition surfType=\"TIN\"><Pnts>\n\n<P>1 2 3</P>"
         "</Pnts></Definition></Surface></Surfaces>",
         5},
        {"a surface without a definition", "<Surfaces>\n<Surface name=\"S\"/></Surfaces>", 4},
        {"a length unit not known", before + "<Units>\n<Imperial linearUnit=\"furlong\"/></Units>", base + 2,
         "\"furlong\" \"linearUnit\" USSurveyFoot"},
        {"no length unit", before + "<Units>\n<Imperial areaUnit=\"acre\"/></Units>", base + 2,
         "\"linearUnit\" \"Imperial\""},
        {"an elevation unit not known",
         "<Units>\n<Metric linearUnit=\"meter\" elevationUnit=\"fathom\"/></Units>" + before, 4,
         "\"fathom\" \"elevationUnit\""},
        {"an angle unit not known", "<Units>\n<Metric linearUnit=\"meter\" angularUnit=\"mils\"/></Units>" + before,
         4, "\"mils\" \"angularUnit\" grads"},
        {"an area unit not known", "<Units>\n<Metric linearUnit=\"meter\" areaUnit=\"are\"/></Units>" + before,
         4, "\"are\" \"areaUnit\" acre"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fault);
        Messages.clear();
        try {
            Import(Doc(c.Body));
            ADD_FAILURE() << "accepted";
        } catch (const ELandXmlError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("test.xml"), std::string::npos) << text;
            EXPECT_NE(text.find(std::to_string(c.Line)), std::string::npos) << text;
            std::istringstream names(c.Names);
            for (std::string name; names >> name;)
                EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
        }
        EXPECT_EQ(RoadSetCount(), 0);
        EXPECT_EQ(Terrains().Count(), 1);
        EXPECT_TRUE(Terrains().CurrentTerrain->PointList.empty());
        EXPECT_EQ(Terrains().CurrentTerrain->Name, Terrains().GetTerrainName(0));
    }
}

TEST_F(LandXml, MissingFileAnswersFalseAndAFileOnDiskIsRead)
{
    TLandXmlImport import(Project.get());
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "landxml_test";
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(import.ImportLandXML((dir / "none.xml").string()));
    const std::filesystem::path file = dir / "ground.xml";
    std::ofstream(file) << Doc(TinSurface);
    EXPECT_TRUE(import.ImportLandXML(file.string()));
    EXPECT_EQ(import.NewTerrain, Terrains().CurrentTerrain);
    EXPECT_EQ(Terrains().CurrentTerrain->PointList.size(), 5u);
}

}  // namespace
