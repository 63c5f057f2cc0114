/*
 * Checks what the program passes to outside programs and libraries: points transformed through
 * GDAL, addresses and paths given to the open handler, and an AutoCAD hatch path put together from
 * registry entries. The fixture swaps in a handler that only records its targets, so no browser or
 * file manager starts. Tests that transform points load GDAL first, because a null transformation
 * would otherwise not tell a missing library from a refused system.
 */
#include "core/coordinate_systems.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "platform/gdal_library.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>

namespace fs = std::filesystem;
using namespace vialtro;
using vialtro::testing::PortableInstallation;

namespace {

struct Outside : ::testing::Test {
    PortableInstallation Installation;
    std::vector<std::string> Opened;
    TOpenHandler Saved;
    Outside()
    {
        // SetOpenHandler hands back the handler it replaces, which the destructor needs.
        Saved = SetOpenHandler([this](const std::string& t) {
            Opened.push_back(t);
            return true;
        });
    }
    // The recording handler captures this, so it must be gone before Opened is destroyed; the
    // destructor body runs ahead of the members' own destructors.
    ~Outside() override { SetOpenHandler(Saved); }
    bool Logged(const std::string& prefix) const
    {
        // rfind with position 0 tries only the start of the line, so this is a starts-with test.
        for (const std::string& l : Installation.LogLines())
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(Outside, EqualSystemsNeedNoTransformation)
{
    // The codes match whatever their case. Null here means the coordinates can be used as they
    // are, not that something failed.
    EXPECT_EQ(NewCoordinateTransformation("epsg:2100", "EPSG:2100"), nullptr);
}

TEST_F(Outside, GreekGridToLatitudeAndLongitude)
{
    ASSERT_TRUE(platform::LoadGdal()) << "GDAL is a dependency of the build";
    auto t = NewCoordinateTransformation("epsg:2100", "epsg:4326");
    ASSERT_NE(t, nullptr);
    // The central meridian of the Greek grid is 24°E, at easting 500000.
    TTransformedPoint p = TransformPoint(*t, 500000, 4200000, 0);
    // The tolerance is loose, but swapped axes would give about 37.94 here and fail.
    EXPECT_NEAR(p.x, 24.0, 0.01);
    EXPECT_NEAR(p.y, 37.94, 0.05);
    FreeCoordinateTransformation(std::move(t));

    auto back = NewCoordinateTransformation("epsg:4326", "epsg:2100");
    ASSERT_NE(back, nullptr);
    // The result goes back in the same x, y order, so the round trip returns to within a
    // centimetre only if both directions agree on the axes.
    TTransformedPoint q = TransformPoint(*back, p.x, p.y, 0);
    EXPECT_NEAR(q.x, 500000, 0.01);
    EXPECT_NEAR(q.y, 4200000, 0.01);
}

// Systems whose definition lists northing (or latitude) first take x as
// easting and y as northing all the same, as GIS programs show them: the
// Greek grid's point through each system lands on the same longitude and
// latitude, and a point outside a system's reach is no point at all.
TEST_F(Outside, EverySystemTakesEastingFirstWhateverItsOwnAxisOrder)
{
    ASSERT_TRUE(platform::LoadGdal());
    for (const char* via : {"epsg:3035", "epsg:31467", "epsg:32634", "epsg:4258", "epsg:4326"}) {
        SCOPED_TRACE(via);
        auto there = NewCoordinateTransformation("epsg:2100", via);
        auto geo = NewCoordinateTransformation(via, "epsg:4326");
        ASSERT_NE(there, nullptr);
        TTransformedPoint p = TransformPoint(*there, 500000, 4200000, 0);
        // On the epsg:4326 pass both codes are equal and geo is null; p already holds longitude
        // and latitude.
        if (geo)
            p = TransformPoint(*geo, p.x, p.y, 0);
        EXPECT_NEAR(p.x, 24.0, 0.01);
        EXPECT_NEAR(p.y, 37.94, 0.05);
    }
    auto geo = NewCoordinateTransformation("epsg:4258", "epsg:4326");
    ASSERT_NE(geo, nullptr);
    // Metres are passed where degrees are expected.
    const TTransformedPoint far = TransformPoint(*geo, 500000, 4200000, 0);
    // Either a non-finite coordinate or a latitude beyond 90 counts as no point.
    EXPECT_FALSE(std::isfinite(far.x) && std::isfinite(far.y) && std::abs(far.y) <= 90) << far.x << " " << far.y;
}

TEST_F(Outside, UnreadableSystemIsLoggedAndGivesNone)
{
    ASSERT_TRUE(platform::LoadGdal());
    EXPECT_EQ(NewCoordinateTransformation("no such system", "epsg:4326"), nullptr);
    EXPECT_TRUE(Logged("srs1: "));
    EXPECT_EQ(NewCoordinateTransformation("epsg:4326", "epsg:999999"), nullptr);
    EXPECT_TRUE(Logged("srs2: "));
}

TEST_F(Outside, MapOpensAtLatitudeThenLongitude)
{
    ProjectCrs = "epsg:4326";
    // Takes x, then y, so longitude comes first here and second in the address.
    ShowMapAt(23.7, 37.9);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], "https://www.openstreetmap.org/search?query=37.9,23.7");
    ProjectCrs = "epsg:2100";
}

TEST(GdalLibrary, MissingLibraryLeavesItUnbound)
{
    platform::TGdalLibrary library;
    EXPECT_FALSE(library.Open({"libno-such-gdal.so"}));
    EXPECT_FALSE(library.Loaded());
    EXPECT_EQ(library.Api().OSRNewSpatialReference, nullptr);
}

TEST_F(Outside, HelpTopicsOpenTheirPageOrTheIndex)
{
    HelpFolder = SettingsFolder / "Help";
    fs::create_directories(HelpFolder);
    std::ofstream(HelpFolder / "120.html") << "x";
    ShowHelpTopic(120);
    // Topic 7 has no page in the folder, so it falls back to the index.
    ShowHelpTopic(7);
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[0], (HelpFolder / "120.html").string());
    EXPECT_EQ(Opened[1], (HelpFolder / "index.html").string());
    OpenFileFolder(SettingsFolder / "Export" / "a.dxf");
    EXPECT_EQ(Opened[2], (SettingsFolder / "Export").string());
}

TEST_F(Outside, AutoCADHatchFileNeedsTheWholeProfile)
{
    EXPECT_EQ(AutoCADHatchFile(), "");
    std::ofstream reg(SettingsFolder / "Registry.ini", std::ios::binary);
    // Each CurVer names the next key down: R24.0, then ACAD-4101:409, whose entries give the root
    // folder and the hatch file.
    reg << "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD]\nCurVer=R24.0\n"
           "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R24.0]\nCurVer=ACAD-4101:409\n"
           "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409]\nRoamableRootFolder=C:\\Acad\\\n"
           "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409\\FixedProfile\\General]\n"
           "ISOHatch=acadiso.pat\n";
    // Closed so that the text is on disk before the lookup reads it.
    reg.close();
    EXPECT_EQ(AutoCADProfileKey(), "Software\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409");
    EXPECT_EQ(AutoCADUserRoot(), "C:\\Acad\\");
    // The root already ends in a backslash, so Support follows it directly.
    EXPECT_EQ(AutoCADHatchFile(), "C:\\Acad\\Support\\acadiso.pat");
}
