// A road as KML: the document passes xmllint and GDAL's ogrinfo, GDAL reads
// back one feature a placemark with the coordinates the writer meant; names
// are escaped, rings closed, the extension made ".kml"; a coordinate system
// that cannot be read, or the geographic one itself, keeps plan coordinates.
#include "core/coordinate_systems.h"
#include "core/error.h"
#include "core/program_settings.h"
#include "document/road_set.h"
#include "platform/gdal_library.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/plan_test_project.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string RunCommand(const std::string& command, int& status)
{
    std::string out;
    FILE* f = popen((command + " 2>&1").c_str(), "r");
    if (!f) {
        status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        out.append(buffer, n);
    status = pclose(f);
    return out;
}

struct TCrsScope {
    std::string Saved = ProjectCrs;
    ~TCrsScope() { ProjectCrs = Saved; }
};

// A calculated road of three vertices near Athens in Greek grid
// coordinates, with pavement and shoulder lines.
struct TKmlRoad {
    test_plan::TPlanProject P;
    TRoad* Road = nullptr;
    fs::path Dir = fs::temp_directory_path() / ("road_kml_" + std::to_string(::getpid()));
    TKmlRoad()
    {
        fs::create_directories(Dir);
        Road = P.Plan().NewRoad(true);
        test_road::PlainLineOptions(*Road);
        TRoadPI* a = Road->NewPI();
        a->X = 476000, a->Y = 4202000;
        test_road::ClothoidVertex(*Road, 476400, 4202000, 300, 150);
        TRoadPI* c = Road->NewPI();
        c->X = 476700, c->Y = 4202300;
        Road->Calculate(true);
    }
    ~TKmlRoad() { fs::remove_all(Dir); }
};

std::vector<std::string> CoordinateLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line, previous;
    while (std::getline(in, line)) {
        if (previous.find("<coordinates>") != std::string::npos)
            out.push_back(line);
        previous = line;
    }
    return out;
}

TEST(RoadKml, TheDocumentPassesXmllintAndOgrinfoAndOgrReadsBackTheWritersCoordinates)
{
    ASSERT_TRUE(platform::LoadGdal()) << "GDAL is a dependency of the build";
    TCrsScope crs;
    ProjectCrs = "epsg:2100";
    TKmlRoad t;
    // The name is written as given: its question settled it.
    const fs::path kml = t.Dir / "road 1.2";
    t.Road->ExportToKML(kml.string(), true);
    ASSERT_TRUE(fs::exists(kml));
    EXPECT_FALSE(fs::exists(t.Dir / "road 1.kml")) << "the name cut at its dot";
    const std::string text = ReadAll(kml);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("</kml>\r\n"), std::string::npos);
    EXPECT_NE(text.find("<Style id=\"transGreyLine\"><LineStyle><color>ede9e9e9</color><width>2</width>"),
              std::string::npos);
    int status = 0;
    std::string out = RunCommand("xmllint --noout '" + kml.string() + "'", status);
    EXPECT_EQ(status, 0) << out;
    // Pavement and two shoulders: each area once as a polygon, and once as
    // its outline, a closed line, under both of GDAL's KML drivers (the
    // plain one drops a placemark whose geometry is a bare ring): a GIS
    // summing the areas counts each surface once.
    for (const char* driver : {"KML", "LIBKML"}) {
        const std::string skip = std::string(driver) == "KML" ? "LIBKML" : "KML";
        out = RunCommand("ogrinfo --config GDAL_SKIP " + skip + " -ro -al '" + kml.string() + "'", status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_NE(out.find("using driver `" + std::string(driver) + "'"), std::string::npos) << out;
        EXPECT_NE(out.find("Feature Count: 6"), std::string::npos) << driver << "\n" << out;
        const auto count = [&out](const std::string& what) {
            size_t n = 0;
            for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("\n  POLYGON "), 3u) << driver << "\n" << out;
        EXPECT_EQ(count("\n  LINESTRING "), 3u) << driver << "\n" << out;
        EXPECT_EQ(out.find("LINEARRING"), std::string::npos) << driver;
    }
    // The polygons' areas, as GDAL sums them, are the road's areas once.
    out = RunCommand("/usr/bin/python3 -c \"from osgeo import ogr, osr; d=ogr.Open('" + kml.string() +
                         "'); l=d.GetLayer(0); s=osr.SpatialReference(); s.ImportFromEPSG(2100); "
                         "w=osr.SpatialReference(); w.ImportFromEPSG(4326); "
                         "w.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER); "
                         "s.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER); "
                         "c=osr.CoordinateTransformation(w, s); a=0\n"
                         "for f in l:\n"
                         "    g=f.GetGeometryRef().Clone()\n"
                         "    if g.GetGeometryName()=='POLYGON':\n"
                         "        g.Transform(c); a+=g.GetArea()\n"
                         "print('%.3f' % a)\"",
                     status);
    ASSERT_EQ(status, 0) << out;
    double area = 0;
    for (const auto& [a, b] : {std::pair{-51, 51}, {-101, -51}, {51, 101}}) {
        TDrawPntArray ring;
        t.Road->ParLinesToPolygon(true, t.Road->ParLineByID(a), t.Road->ParLineByID(b), ring);
        double twice = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const TDrawPnt& p = ring[i];
            const TDrawPnt& q = ring[(i + 1) % ring.size()];
            twice += p.X * q.Y - q.X * p.Y;
        }
        area += std::abs(twice) / 2;
    }
    EXPECT_NEAR(std::stod(out), area, 0.01 * area) << out;
    // The writer's first point, transformed here, and GDAL's reading of it.
    TCoordinateTransformationPtr tr = NewCoordinateTransformation("epsg:2100", "epsg:4326");
    ASSERT_TRUE(tr);
    TDrawPntArray pts;
    t.Road->ParLinesToPolygon(true, t.Road->ParLineByID(-51), t.Road->ParLineByID(51), pts);
    ASSERT_GT(pts.size(), 3u);
    const TTransformedPoint q = TransformPoint(*tr, pts[0].X, pts[0].Y, 0);
    const TTransformedPoint q1 = TransformPoint(*tr, pts[1].X, pts[1].Y, 0);
    out = RunCommand("/usr/bin/python3 -c \"from osgeo import ogr; d=ogr.Open('" + kml.string() +
                  "'); l=d.GetLayer(0); f=l.GetNextFeature(); g=f.GetGeometryRef().GetGeometryRef(0); "
                  "print('%.12f %.12f %.12f %.12f %d' % (g.GetX(0), g.GetY(0), g.GetX(1), g.GetY(1), "
                  "(g.GetX(0)==g.GetX(g.GetPointCount()-1)) and (g.GetY(0)==g.GetY(g.GetPointCount()-1))))\"",
              status);
    ASSERT_EQ(status, 0) << out;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int closed = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf %lf %lf %d", &x0, &y0, &x1, &y1, &closed), 5) << out;
    EXPECT_NEAR(x0, q.x, 1e-9);
    EXPECT_NEAR(y0, q.y, 1e-9);
    EXPECT_NEAR(x1, q1.x, 1e-9);
    EXPECT_NEAR(y1, q1.y, 1e-9);
    EXPECT_EQ(closed, 1) << "the ring ends on its first point";
    EXPECT_NEAR(x0, 23.7, 0.1) << "longitude first";
    FreeCoordinateTransformation(std::move(tr));
}

TEST(RoadKml, NamesAreEscapedTuplesHaveThreeValuesAndAnUnreadableCrsKeepsPlanCoordinates)
{
    TCrsScope crs;
    TKmlRoad t;
    ASSERT_TRUE(t.Road->GetRoadSet());
    t.Road->GetRoadSet()->Name = "A & <B>";
    for (const char* system : {"not a system", "EPSG:4326"}) {
        ProjectCrs = system;
        const std::vector<std::string> lines = t.Road->KmlLines();
        std::string text;
        for (const auto& l : lines)
            text += l + "\n";
        const std::vector<std::string> coords = CoordinateLines(text);
        ASSERT_EQ(coords.size(), 6u) << system;
        for (const std::string& c : coords) {
            ASSERT_EQ(c.substr(0, 3), "   ");
            std::istringstream in(c);
            std::string tuple, first, last;
            while (in >> tuple) {
                if (first.empty())
                    first = tuple;
                last = tuple;
                EXPECT_EQ(std::count(tuple.begin(), tuple.end(), ','), 2) << tuple;
                EXPECT_EQ(tuple.substr(tuple.size() - 2), ",0") << tuple;
            }
            EXPECT_EQ(first, last) << "closed ring";
            EXPECT_EQ(first.substr(0, 3), "476") << "plan coordinates under " << system;
        }
    }
    // No slope lines: pavement and shoulders only; no deck edges: pavement only.
    std::string text;
    for (const auto& l : t.Road->KmlLines())
        text += l + "\n";
    EXPECT_NE(text.find("<name>A &amp; &lt;B&gt;</name>"), std::string::npos) << text;
    EXPECT_EQ(text.find("#transGreenPoly</styleUrl>"), std::string::npos);
    EXPECT_NE(text.find("#transRedPoly</styleUrl>"), std::string::npos);
}

// The project's system as a LandXML file may give it, whatever the order
// of its axes (northing first for the European grid and the German zone):
// the road lands where it lies, near Athens, longitude first, under every
// system; a system the road's coordinates do not fit writes no file and
// says so.
TEST(RoadKml, TheRoadLandsWhereItLiesWhateverTheAxisOrderOfTheProjectsSystem)
{
    ASSERT_TRUE(platform::LoadGdal());
    TCrsScope crs;
    for (const char* system : {"epsg:2100", "epsg:3035", "epsg:31467", "epsg:32634"}) {
        SCOPED_TRACE(system);
        // The road's vertices, given in the Greek grid, in this system.
        TKmlRoad t;
        TCoordinateTransformationPtr to = NewCoordinateTransformation("epsg:2100", system);
        for (const auto& pi : t.Road->PIList)
            if (to) {
                const TTransformedPoint p = TransformPoint(*to, pi->X, pi->Y, 0);
                pi->X = p.x, pi->Y = p.y;
            }
        t.Road->Calculate(true);
        ProjectCrs = system;
        const fs::path kml = t.Dir / "road.kml";
        t.Road->ExportToKML(kml.string(), true);
        int status = 0;
        const std::string out = RunCommand(
            "/usr/bin/python3 -c \"from osgeo import ogr; d=ogr.Open('" + kml.string() +
                "'); l=d.GetLayer(0); e=l.GetExtent(); print('%.6f %.6f %.6f %.6f %d' % (e[0], e[1], e[2], e[3], "
                "l.GetFeatureCount()))\"",
            status);
        ASSERT_EQ(status, 0) << out;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        int features = 0;
        ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf %lf %lf %d", &x0, &x1, &y0, &y1, &features), 5) << out;
        EXPECT_EQ(features, 6);
        // Greek grid 476000 .. 476700 east, 4202000 .. 4202300 north.
        EXPECT_GT(x0, 23.7);
        EXPECT_LT(x1, 23.76);
        EXPECT_GT(y0, 37.96);
        EXPECT_LT(y1, 37.99);
    }
    // Geographic degrees for plan metres: nothing is written, and the
    // message names the system.
    TKmlRoad t;
    ProjectCrs = "epsg:4258";
    const fs::path kml = t.Dir / "unfit.kml";
    try {
        t.Road->ExportToKML(kml.string(), true);
        ADD_FAILURE() << "no error";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("epsg:4258"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(kml));
}

}  // namespace
