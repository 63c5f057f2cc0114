// The WMS client against a local server: addresses joined and GetMap
// requests built as servers expect, capabilities of both versions read
// without their document type, bad server addresses refused before any
// request, failures told in words, and a map warped through GDAL's WMS
// driver into the project's system.
#include "online/wms/wms_client.h"

#include "core/tests/test_folders.h"
#include "online/tests/local_server.h"
#include "platform/gdal_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The document type names an outside DTD and an entity that stands for a local file, and the title
// of ortho refers to that entity, so a parser that read the document type would show it in the
// title. The layers cover the cases for coordinate systems and depth: ortho has no system of its
// own, roads has one, and deep sits one level below roads.
std::string Capabilities111()
{
    return R"(<?xml version="1.0"?>
<!DOCTYPE WMT_MS_Capabilities SYSTEM "http://127.0.0.1:1/none.dtd" [<!ENTITY secret SYSTEM "file:///etc/hostname">]>
<WMT_MS_Capabilities version="1.1.1"><Capability><Layer><Title>Root</Title><SRS>EPSG:4326</SRS><SRS>EPSG:2100</SRS>
<Layer><Name>ortho</Name><Title>Orthophotos &secret;</Title></Layer>
<Layer><Name>roads</Name><Title>Roads</Title><SRS>EPSG:3857</SRS><Layer><Name>deep</Name></Layer></Layer>
</Layer></Capability></WMT_MS_Capabilities>)";
}

TEST(WmsClient, JoinsTheBaseAddressWithQuestionMarkOrAmpersandAsItNeeds)
{
    // A bare address gets a question mark, one that ends in an ampersand gets nothing, and the
    // others with a question mark get an ampersand. An address that ends in the question mark
    // itself falls in the last group, so the two signs stand side by side.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://h/wms", "http://h/wms?A=1"},
        {"http://h/wms?", "http://h/wms?&A=1"},
        {"http://h/wms?map=x&", "http://h/wms?map=x&A=1"},
        {"http://h/wms?map=x", "http://h/wms?map=x&A=1"},
    };
    for (const auto& [base, joined] : cases)
        EXPECT_EQ(WMSJoinURL(base, "A=1"), joined) << base;
}

TEST(WmsClient, CapabilitiesOfBothVersionsInheritTheRootSystemsAndNeverReadTheDocumentType)
{
    const auto v111 = ParseWMSCapabilities(Capabilities111());
    // Two and not three: deep lies under roads, and just the layers directly under the root layer
    // are listed.
    ASSERT_EQ(v111.size(), 2u);
    EXPECT_EQ(v111[0].Name, "ortho");
    EXPECT_EQ(v111[0].Srs, (std::vector<std::string>{"EPSG:4326", "EPSG:2100"}));
    // The entity of the document type is not expanded: no file is read.
    EXPECT_EQ(v111[0].Title, "Orthophotos &secret;");
    // A layer's own systems replace those of the root and are not added to them.
    EXPECT_EQ(v111[1].Srs, std::vector<std::string>{"EPSG:3857"});

    // Version 1.3.0 has another root element, a default namespace and CRS in place of SRS; the
    // same parser must take both.
    const auto v130 = ParseWMSCapabilities(R"(<?xml version="1.0"?>
<WMS_Capabilities version="1.3.0" xmlns="http://www.opengis.net/wms"><Capability>
<Layer><CRS>CRS:84</CRS><Layer><Name>a</Name><CRS>EPSG:2100</CRS></Layer><Layer><Name>b</Name></Layer></Layer>
</Capability></WMS_Capabilities>)");
    ASSERT_EQ(v130.size(), 2u);
    EXPECT_EQ(v130[0].Srs, std::vector<std::string>{"EPSG:2100"});
    EXPECT_EQ(v130[1].Srs, std::vector<std::string>{"CRS:84"});

    // The text breaks off inside a named layer. The whole document is then refused, so the
    // half-read layer x must not appear.
    EXPECT_TRUE(ParseWMSCapabilities("<WMS_Capabilities><Capability><Layer><Layer><Name>x").empty());
    EXPECT_TRUE(ParseWMSCapabilities("").empty());
}

TEST(WmsClient, CapabilitiesFromTheServerFillTheLayerListAndAFailedRequestEmptiesIt)
{
    vialtro::testing::TLocalServer server({{"/wms", {200, Capabilities111()}}});
    EXPECT_TRUE(GetWMSCapabilities(server.Address() + "/wms"));
    ASSERT_EQ(WMSLayers().size(), 2u);
    // The space after the query is the one that ends the address in the request line, so the check
    // also proves that nothing follows the parameter.
    EXPECT_NE(server.LastRequest().find("GET /wms?REQUEST=GETCAPABILITIES "), std::string::npos);
    // The result is true for the failed request as well, so the list is what tells: the two layers
    // of the request before must be gone.
    EXPECT_TRUE(GetWMSCapabilities(server.Address() + "/missing"));
    EXPECT_TRUE(WMSLayers().empty());
}

// Settings for the plain download path. The two systems differ in case alone, and Reprojection is
// off so that GDAL is not used.
TWMSSettings Direct(const std::string& server)
{
    TWMSSettings s;
    s.ServerUrl = server;
    s.Layers = "ortho,roads";
    s.ProjectCrs = "EPSG:2100";
    s.WmsCrs = "epsg:2100";
    s.Reprojection = false;
    return s;
}

TEST(WmsClient, DirectGetMapAsksForTheWindowAsBoundingBoxAndKeepsItsCorners)
{
    // The body need not be a real JPEG, because the direct path hands the bytes on without
    // decoding them.
    vialtro::testing::TLocalServer server({{"/wms", {200, "JPEGBYTES"}}});
    TWMSImage image;
    // Equal systems apart from case: no transformation.
    ASSERT_TRUE(GetWMSImage(Direct(server.Address() + "/wms"), 400000.5, 4200100, 400200, 4200000.25, 800, 400, image));
    EXPECT_EQ(image.Bytes, "JPEGBYTES");
    EXPECT_EQ(image.Format, TWMSImageFormat::Jpeg);
    const std::string request = server.LastRequest();
    // The window goes in as upper-left and lower-right but is sent as lower-left and upper-right,
    // so the two Y values change places.
    EXPECT_NE(request.find("BBOX=400000.5,4200000.25,400200,4200100&WIDTH=800&HEIGHT=400"), std::string::npos)
        << request;
    EXPECT_NE(request.find("FORMAT=image/jpeg&LAYERS=ortho,roads&ANTIALIAS=none&OPACITY=0&SERVICE=WMS&VERSION=1.1.1"
                           "&REQUEST=GetMap&STYLES=&SRS=epsg:2100"),
              std::string::npos)
        << request;
    EXPECT_EQ(image.Corners[0], (std::array<double, 2>{400000.5, 4200100}));
    EXPECT_EQ(image.Corners[2], (std::array<double, 2>{400200, 4200000.25}));
}

TEST(WmsClient, BadServerAddressesAreRefusedBeforeAnyRequestAndAFailedOneIsToldInWords)
{
    vialtro::testing::TLocalServer server({});
    // The first address has six characters and fails on length although it begins with http; the
    // second has another scheme; the empty one and the bare scheme are too short.
    for (const std::string bad : {"http:/", "ftp://127.0.0.1/wms", "", "HTTP"}) {
        TWMSImage image;
        EXPECT_FALSE(GetWMSImage(Direct(bad), 0, 1, 1, 0, 10, 10, image));
        EXPECT_EQ(image.Error, "Δεν έχει οριστεί σωστά ο WMS server.") << bad;
    }
    EXPECT_EQ(server.Requests(), 0);
    TWMSImage image;
    EXPECT_FALSE(GetWMSImage(Direct(server.Address() + "/none"), 0, 1, 1, 0, 10, 10, image));
    EXPECT_EQ(image.Error, "Δεν μπόρεσε να γίνει σύνδεση στον WMS server.");
    EXPECT_FALSE(image.Cancelled);
    // A request asked to stop ends as cancelled, with no error to show.
    TWMSImage stopped;
    EXPECT_FALSE(GetWMSImage(Direct(server.Address() + "/none"), 0, 1, 1, 0, 10, 10, stopped, [] { return true; }));
}

TEST(WmsClient, GdalDescriptionEscapesTheServerAddressAndEncodesTheLayers)
{
    // The address holds characters that have a meaning in XML, and the layer name holds a space, a
    // slash and a letter of two UTF-8 bytes, C3 BC.
    TWMSSettings s = Direct("http://h/wms?map=a&b=<c>");
    s.Layers = "a b/ü";
    s.CacheFolder = "/cache/";
    const std::string d = WMSGdalDescription(s, 1, 2, 3, 4, 5, 6);
    EXPECT_NE(d.find("<ServerUrl>http://h/wms?map=a&amp;b=&lt;c&gt;</ServerUrl>"), std::string::npos) << d;
    EXPECT_NE(d.find("<Layers>a%20b%2F%C3%BC</Layers>"), std::string::npos) << d;
    EXPECT_NE(d.find("<UpperLeftX>1</UpperLeftX><UpperLeftY>2</UpperLeftY><LowerRightX>3</LowerRightX>"
                     "<LowerRightY>4</LowerRightY><SizeX>5</SizeX><SizeY>6</SizeY>"),
              std::string::npos);
    EXPECT_NE(d.find("<Cache><Path>/cache/wmscache</Path></Cache>"), std::string::npos);
}

// A JPEG of the size GDAL's WMS driver asks for, made by GDAL itself.
std::string JpegTile(const platform::TGdalApi& api, int size)
{
    void* mem = api.GDALCreate(api.GDALGetDriverByName("MEM"), "", size, size, 3, 1, nullptr);
    // One grey buffer serves all three bands, so the picture is a plain grey.
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size, 128);
    for (int b = 1; b <= 3; ++b)
        api.GDALRasterIO(api.GDALGetRasterBand(mem, b), platform::GdalWrite, 0, 0, size, size, pixels.data(), size,
                         size, 1, 0, 0);
    void* jpeg = api.GDALCreateCopy(api.GDALGetDriverByName("JPEG"), "/vsimem/tile.jpg", mem, 0, nullptr, nullptr,
                                    nullptr);
    // Closing the data set finishes the file; the buffer is taken after that so that it holds the
    // whole JPEG.
    api.GDALClose(jpeg);
    api.GDALClose(mem);
    unsigned long long n = 0;
    // The last argument removes the file from GDAL's memory file system and hands its buffer to
    // the caller, who must free it once the bytes are copied.
    unsigned char* bytes = api.VSIGetMemFileBuffer("/vsimem/tile.jpg", &n, 1);
    std::string out(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    api.VSIFree(bytes);
    return out;
}

TEST(WmsClient, WarpedMapComesAsABitmapWithCornersInTheProjectSystem)
{
    // Being static, it starts GDAL once in the process even if the test is repeated.
    static const bool gdal = platform::StartProgramGdal([](const std::string&) {});
    ASSERT_TRUE(gdal);
    const platform::TGdalApi& api = platform::Gdal();
    vialtro::testing::TLocalServer server({{"/wms", {200, JpegTile(api, 1024)}}});
    // A fresh cache folder keeps tiles of an earlier run from answering in place of the server,
    // which the request count at the end relies on.
    vialtro::testing::TempFolder cache;
    TWMSSettings s = Direct(server.Address() + "/wms");
    s.Reprojection = true;
    s.WmsCrs = "EPSG:4326";
    s.CacheFolder = cache.Path.string() + "/";
    TWMSImage image;
    std::vector<double> progress;
    // The window is 2000 m wide and 200 pixels across, so a pixel is about 10 m and the 100 m
    // allowed for the corners is about ten pixels.
    ASSERT_TRUE(GetWMSImage(s, 475000, 4210000, 477000, 4208000, 200, 200, image, {},
                            [&progress](double p) { progress.push_back(p); }))
        << image.Error;
    EXPECT_EQ(image.Format, TWMSImageFormat::Bmp);
    ASSERT_GT(image.Bytes.size(), 54u);
    EXPECT_EQ(image.Bytes.substr(0, 2), "BM");
    EXPECT_FALSE(progress.empty());
    // The warped window lies about the asked one, in metres of the project.
    EXPECT_NEAR(image.Corners[0][0], 475000, 100);
    EXPECT_NEAR(image.Corners[0][1], 4210000, 100);
    EXPECT_NEAR(image.Corners[2][0], 477000, 100);
    EXPECT_NEAR(image.Corners[2][1], 4208000, 100);
    EXPECT_GT(server.Requests(), 0);
}

}  // namespace
