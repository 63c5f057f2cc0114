#include "core/coordinate_systems.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "platform/gdal_library.h"
#include "test_folders.h"

#include <gtest/gtest.h>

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
        Saved = SetOpenHandler([this](const std::string& t) {
            Opened.push_back(t);
            return true;
        });
    }
    ~Outside() override { SetOpenHandler(Saved); }
    bool Logged(const std::string& prefix) const
    {
        for (const std::string& l : Installation.LogLines())
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(Outside, EqualSystemsNeedNoTransformation)
{
    int order = 7;
    EXPECT_EQ(NewCoordinateTransformation("epsg:2100", "EPSG:2100", order), nullptr);
    EXPECT_EQ(order, 7);
}

TEST_F(Outside, GreekGridToLatitudeAndLongitude)
{
    ASSERT_TRUE(platform::LoadGdal()) << "GDAL is a dependency of the build";
    int order = 0;
    auto t = NewCoordinateTransformation("epsg:2100", "epsg:4326", order);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(order, 1);
    // The central meridian of the Greek grid is 24°E, at easting 500000.
    TTransformedPoint p = TransformPoint(*t, 500000, 4200000, 0, order);
    EXPECT_NEAR(p.x, 24.0, 0.01);
    EXPECT_NEAR(p.y, 37.94, 0.05);
    FreeCoordinateTransformation(std::move(t));

    auto back = NewCoordinateTransformation("epsg:4326", "epsg:2100", order);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(order, -1);
    TTransformedPoint q = TransformPoint(*back, p.x, p.y, 0, order);
    EXPECT_NEAR(q.x, 500000, 0.01);
    EXPECT_NEAR(q.y, 4200000, 0.01);
}

TEST_F(Outside, UnreadableSystemIsLoggedAndGivesNone)
{
    ASSERT_TRUE(platform::LoadGdal());
    int order = 0;
    EXPECT_EQ(NewCoordinateTransformation("no such system", "epsg:4326", order), nullptr);
    EXPECT_TRUE(Logged("srs1: "));
    EXPECT_EQ(NewCoordinateTransformation("epsg:4326", "epsg:999999", order), nullptr);
    EXPECT_TRUE(Logged("srs2: "));
}

TEST_F(Outside, MapOpensAtLatitudeThenLongitude)
{
    ProjectCrs = "epsg:4326";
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
    reg << "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD]\nCurVer=R24.0\n"
           "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R24.0]\nCurVer=ACAD-4101:409\n"
           "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409]\nRoamableRootFolder=C:\\Acad\\\n"
           "[HKEY_CURRENT_USER\\Software\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409\\FixedProfile\\General]\n"
           "ISOHatch=acadiso.pat\n";
    reg.close();
    EXPECT_EQ(AutoCADProfileKey(), "Software\\Autodesk\\AutoCAD\\R24.0\\ACAD-4101:409");
    EXPECT_EQ(AutoCADUserRoot(), "C:\\Acad\\");
    EXPECT_EQ(AutoCADHatchFile(), "C:\\Acad\\Support\\acadiso.pat");
}
