// A terrain raster written through the bound GDAL entries as GeoTIFF and as
// an ASCII grid, and read back by GDAL's own gdalinfo.
#include "terrain/terrain_dem2.h"

#include "core/tests/test_folders.h"
#include "platform/gdal_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using platform::TGdalApi;

// Builds 5 columns by 4 rows, stored row by row, with a negative y step so that rows run downward
// from y 2000. Column 3 of row 2 gets 100 + 3.75 - 2 = 101.75. The heights are multiples of 0.25,
// exact both as floats and as text with six decimals, which is why the tests can compare without a
// tolerance.
TTerrainDEM2 SampleRaster()
{
    TTerrainDEM2 d;
    d.XPosition = 1000;
    d.YPosition = 2000;
    d.XDistance = 2;
    d.YDistance = -2;
    d.XCount = 5;
    d.YCount = 4;
    for (int j = 0; j < d.YCount; ++j)
        for (int i = 0; i < d.XCount; ++i)
            d.Heights.push_back(static_cast<float>(100 + 1.25 * i - 0.5 * j * j));
    // Index 7 is column 2 of row 1 (1 * 5 + 2).
    d.Heights[7] = d.NoDataHeight;
    return d;
}

// The raster's geotransform, no-data value and heights on a new dataset.
void* Fill(const TGdalApi& api, void* dataset, TTerrainDEM2& d)
{
    // GDAL's order is origin x, pixel width, row rotation, origin y, column rotation, pixel
    // height; the zeros mean an unrotated raster.
    double gt[6] = {d.XPosition, d.XDistance, 0, d.YPosition, 0, d.YDistance};
    // These checks use EXPECT because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(api.GDALSetGeoTransform(dataset, gt), 0);
    void* band = api.GDALGetRasterBand(dataset, 1);
    EXPECT_EQ(api.GDALSetRasterNoDataValue(band, d.NoDataHeight), 0);
    // The buffer has the window's size, so nothing is resampled, and the two zero spacings mean
    // tightly packed rows.
    EXPECT_EQ(api.GDALRasterIO(band, platform::GdalWrite, 0, 0, d.XCount, d.YCount, d.Heights.data(), d.XCount,
                               d.YCount, platform::GdalFloat32, 0, 0),
              0);
    return band;
}

// Returns what the command prints to standard output, and an empty string when it cannot be
// started. The exit status is dropped, so callers judge by the text alone.
std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Values stay as the text gdalinfo printed; an empty string means the field was not found.
struct TInfo {
    std::string Size, GeoTransform, NoData, Checksum;
};

// The fields of gdalinfo -json -checksum, blanks taken out.
TInfo Info(const std::string& file)
{
    std::string json = RunCommand("gdalinfo -json -checksum '" + file + "' 2>/dev/null");
    // With the blanks gone the patterns need not allow for indentation or line breaks inside the
    // arrays.
    json.erase(std::remove_if(json.begin(), json.end(), [](char c) { return c == ' ' || c == '\n' || c == '\r'; }),
               json.end());
    const auto field = [&](const char* pattern) {
        std::smatch m;
        return std::regex_search(json, m, std::regex(pattern)) ? m[1].str() : std::string();
    };
    return {field("\"size\":\\[([^\\]]*)\\]"), field("\"geoTransform\":\\[([^\\]]*)\\]"),
            field("\"noDataValue\":([-0-9.e+]+)"), field("\"checksum\":([0-9]+)")};
}

TEST(GdalRasterFiles, ARasterWrittenAsGeoTiffAndAsciiGridReadsBackAlike)
{
    platform::TGdalLibrary library;
    if (!platform::StartGdal(library, platform::GdalLibraryNames(), [](const std::string&) {}))
        GTEST_SKIP() << "no GDAL library on this system";
    if (RunCommand("gdalinfo --version 2>/dev/null").empty())
        GTEST_SKIP() << "gdalinfo (gdal-bin) is not installed";
    const TGdalApi& api = library.Api();
    testing::TempFolder folder;
    TTerrainDEM2 d = SampleRaster();

    const std::string tif = (folder.Path / "dem.tif").string();
    void* gtiff = api.GDALGetDriverByName("GTiff");
    ASSERT_NE(gtiff, nullptr);
    void* ds = api.GDALCreate(gtiff, tif.c_str(), d.XCount, d.YCount, 1, platform::GdalFloat32, nullptr);
    ASSERT_NE(ds, nullptr);
    Fill(api, ds, d);
    // Closing flushes the dataset to disk, so it must come before the file is opened again or
    // given to gdalinfo.
    api.GDALClose(ds);

    const std::string asc = (folder.Path / "dem.asc").string();
    // The AAIGrid driver can only copy an existing dataset, so the raster is first built in
    // memory.
    void* mem = api.GDALCreate(api.GDALGetDriverByName("MEM"), "", d.XCount, d.YCount, 1, platform::GdalFloat32, nullptr);
    ASSERT_NE(mem, nullptr);
    Fill(api, mem, d);
    // Passing null starts a new string list, which the caller frees with CSLDestroy once the copy
    // is made.
    char** options = api.CSLSetNameValue(nullptr, "DECIMAL_PRECISION", "6");
    void* grid = api.GDALCreateCopy(api.GDALGetDriverByName("AAIGrid"), asc.c_str(), mem, 0, options, nullptr, nullptr);
    api.CSLDestroy(options);
    ASSERT_NE(grid, nullptr);
    api.GDALClose(grid);
    api.GDALClose(mem);

    // Read back through the binding: the same heights, no-data and georeference.
    void* back = api.GDALOpen(tif.c_str(), 0);
    ASSERT_NE(back, nullptr);
    void* band = api.GDALGetRasterBand(back, 1);
    EXPECT_EQ(api.GDALGetRasterDataType(band), platform::GdalFloat32);
    int has = 0;
    EXPECT_EQ(api.GDALGetRasterNoDataValue(band, &has), d.NoDataHeight);
    EXPECT_TRUE(has);
    std::vector<float> heights(d.Heights.size());
    EXPECT_EQ(api.GDALRasterIO(band, platform::GdalRead, 0, 0, d.XCount, d.YCount, heights.data(), d.XCount, d.YCount,
                               platform::GdalFloat32, 0, 0),
              0);
    EXPECT_EQ(heights, d.Heights);
    api.GDALClose(back);

    const TInfo a = Info(tif), b = Info(asc);
    EXPECT_EQ(a.Size, "5,4");
    EXPECT_EQ(a.GeoTransform, "1000.0,2.0,0.0,2000.0,0.0,-2.0");
    EXPECT_EQ(a.NoData, "-98765.0");
    // Without this check two missing checksums would compare equal below.
    EXPECT_FALSE(a.Checksum.empty());
    EXPECT_EQ(b.Size, a.Size);
    EXPECT_EQ(b.GeoTransform, a.GeoTransform);
    EXPECT_EQ(b.NoData, a.NoData);
    // Equal checksums mean that both formats carry the same pixel values, the no-data cell
    // included.
    EXPECT_EQ(b.Checksum, a.Checksum);
}

}  // namespace
}  // namespace vialtro
