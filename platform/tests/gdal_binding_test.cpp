// The GDAL binding: all entry points or none, the start-up log lines, and
// the driver list written to the log.
#include "platform/gdal_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vialtro::platform {
namespace {

// Runs the GDAL binding against a stub library, the system's library and a hand-filled function
// table. Log, handed over as the callback, appends to one static list that the tests then compare
// whole, so an extra or reordered line fails them. That list outlives each test, so it must be
// cleared before the call whose output is checked.
std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}
void Log(const std::string& line) { Lines().push_back(line); }

TEST(GdalBinding, ALibraryLackingOneEntryLeavesGdalUnboundAndSaysSo)
{
    Lines().clear();
    TGdalLibrary library;
    EXPECT_FALSE(StartGdal(library, {VIALTRO_GDAL_STUB, "libgdal-that-is-not-there.so"}, Log));
    EXPECT_FALSE(library.Loaded());
    // A failed start must leave no entry behind, not even one that could be looked up.
    EXPECT_EQ(library.Api().OGRRegisterAll, nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Initializing GDAL", "GDAL not loaded"}));
}

TEST(GdalBinding, TheSystemLibraryBindsEveryEntry)
{
    TGdalLibrary library;
    Lines().clear();
    if (!StartGdal(library, GdalLibraryNames(), Log))
        GTEST_SKIP() << "no GDAL library on this system";
    const TGdalApi& api = library.Api();
    // The entries have different function types; the casts let them share one list.
    for (const void* entry : {reinterpret_cast<const void*>(api.GDALCreate), reinterpret_cast<const void*>(api.GDALRasterIO),
                              reinterpret_cast<const void*>(api.GDALContourGenerateEx),
                              reinterpret_cast<const void*>(api.OSRFindMatches), reinterpret_cast<const void*>(api.CSLDestroy)})
        EXPECT_NE(entry, nullptr);
    // Success adds no second line, and the driver list is not part of starting.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Initializing GDAL"}));
    EXPECT_GT(api.GDALGetDriverCount(), 0);
}

// Three drivers: a raster one, a vector one, and one of neither kind.
struct TFakeDriver {
    // Null stands for a capability the driver lacks.
    const char* Raster;
    const char* Vector;
    const char* LongName;
    const char* Extensions;
};
TFakeDriver FakeDrivers[3] = {{"YES", nullptr, "GeoTIFF", "tif tiff"},
                              {nullptr, "YES", "ESRI Shapefile", "shp dbf"},
                              {nullptr, nullptr, "Neither", "x"}};
int FakeCount() { return 3; }
// The index is not checked, so FakeCount must match the size of FakeDrivers.
void* FakeDriver(int i) { return &FakeDrivers[i]; }
const char* FakeItem(void* object, const char* name, const char* domain)
{
    EXPECT_EQ(domain, nullptr);
    const auto* d = static_cast<const TFakeDriver*>(object);
    if (std::strcmp(name, "DCAP_RASTER") == 0)
        return d->Raster;
    if (std::strcmp(name, "DCAP_VECTOR") == 0)
        return d->Vector;
    if (std::strcmp(name, "DMD_LONGNAME") == 0)
        return d->LongName;
    if (std::strcmp(name, "DMD_EXTENSIONS") == 0)
        return d->Extensions;
    // A null answer is also how GDAL reports an absent item.
    return nullptr;
}

TEST(GdalBinding, TheDriverLogListsRasterAndVectorDriversAndCountsThem)
{
    TGdalApi api;
    api.GDALGetDriverCount = FakeCount;
    api.GDALGetDriver = FakeDriver;
    api.GDALGetMetadataItem = FakeItem;
    Lines().clear();
    LogGdalDrivers(api, Log);
    // "Neither" is left out of both the list and the counts: three drivers give two lines and the
    // totals 1 and 1.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"   GeoTIFF : tif tiff", "   ESRI Shapefile : shp dbf",
                                                 "GDAL found 1 raster drivers", "GDAL found 1 vector drivers"}));
    Lines().clear();
    // With a default table nothing is logged, not even totals of zero.
    LogGdalDrivers(TGdalApi{}, Log);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace vialtro::platform
