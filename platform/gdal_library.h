#pragma once
// GDAL, opened at run time: the program starts and runs without it, with the
// features that need it (coordinate transforms, raster and vector import)
// off. The entry points are bound by name from the library's C interface;
// handles are opaque.
#include <string>
#include <vector>

namespace vialtro::platform {

struct TGdalApi {
    // Spatial references and coordinate transformations.
    void* (*OSRNewSpatialReference)(const char* wkt) = nullptr;
    int (*OSRSetFromUserInput)(void* srs, const char* definition) = nullptr;  // 0 on success
    void (*OSRDestroySpatialReference)(void* srs) = nullptr;
    int (*OSREPSGTreatsAsLatLong)(void* srs) = nullptr;
    void* (*OCTNewCoordinateTransformation)(void* source, void* target) = nullptr;
    void (*OCTDestroyCoordinateTransformation)(void* transformation) = nullptr;
    int (*OCTTransform)(void* transformation, int count, double* x, double* y, double* z) = nullptr;
    // Errors, drivers and the release.
    const char* (*CPLGetLastErrorMsg)() = nullptr;
    void (*OGRRegisterAll)() = nullptr;
    void (*GDALAllRegister)() = nullptr;
    const char* (*GDALVersionInfo)(const char* request) = nullptr;
    void (*OSRRelease)(void* srs) = nullptr;
    int (*OSRExportToWkt)(void* srs, char** wkt) = nullptr;  // 0 on success; the text freed by VSIFree
    void (*VSIFree)(void* memory) = nullptr;
    // Datasets and rasters. GDALOpenEx takes the GDAL_OF_* flags; the
    // geotransform answers 0 on success; bands count from 1; the dataset
    // read (flag 0) fills a buffer of that size with data type 1 (bytes)
    // through a band map and pixel, line and band steps, answering 0.
    void* (*GDALOpen)(const char* utf8Name, int access) = nullptr;
    void* (*GDALOpenEx)(const char* utf8Name, unsigned flags, const char* const* drivers,
                        const char* const* options, const char* const* siblings) = nullptr;
    void (*GDALClose)(void* dataset) = nullptr;
    void* (*GDALGetDatasetDriver)(void* dataset) = nullptr;
    const char* (*GDALGetDriverShortName)(void* driver) = nullptr;
    const char* (*GDALGetProjectionRef)(void* dataset) = nullptr;
    int (*GDALGetGeoTransform)(void* dataset, double* transform) = nullptr;
    int (*GDALGetRasterXSize)(void* dataset) = nullptr;
    int (*GDALGetRasterYSize)(void* dataset) = nullptr;
    int (*GDALGetRasterCount)(void* dataset) = nullptr;
    void* (*GDALGetRasterBand)(void* dataset, int band) = nullptr;
    int (*GDALGetRasterColorInterpretation)(void* band) = nullptr;
    int (*GDALDatasetRasterIO)(void* dataset, int write, int xOff, int yOff, int xSize, int ySize, void* buffer,
                               int bufXSize, int bufYSize, int dataType, int bandCount, const int* bandMap,
                               int pixelSpace, int lineSpace, int bandSpace) = nullptr;
    // Vector layers, features, fields and geometries.
    int (*GDALDatasetGetLayerCount)(void* dataset) = nullptr;
    void* (*GDALDatasetGetLayer)(void* dataset, int layer) = nullptr;
    void* (*OGR_L_GetLayerDefn)(void* layer) = nullptr;
    void* (*OGR_L_GetSpatialRef)(void* layer) = nullptr;
    const char* (*OGR_FD_GetName)(void* definition) = nullptr;
    long long (*OGR_L_GetFeatureCount)(void* layer, int force) = nullptr;
    void (*OGR_L_ResetReading)(void* layer) = nullptr;
    void* (*OGR_L_GetNextFeature)(void* layer) = nullptr;
    void (*OGR_F_Destroy)(void* feature) = nullptr;
    void* (*OGR_F_GetGeometryRef)(void* feature) = nullptr;
    int (*OGR_FD_GetFieldCount)(void* definition) = nullptr;
    void* (*OGR_FD_GetFieldDefn)(void* definition, int field) = nullptr;
    const char* (*OGR_Fld_GetNameRef)(void* fieldDefinition) = nullptr;
    int (*OGR_Fld_GetType)(void* fieldDefinition) = nullptr;
    const char* (*OGR_F_GetFieldAsString)(void* feature, int field) = nullptr;
    unsigned (*OGR_G_GetGeometryType)(void* geometry) = nullptr;
    int (*OGR_G_GetPointCount)(void* geometry) = nullptr;
    void (*OGR_G_GetPoint)(void* geometry, int point, double* x, double* y, double* z) = nullptr;
    int (*OGR_G_GetGeometryCount)(void* geometry) = nullptr;
    void* (*OGR_G_GetGeometryRef)(void* geometry, int sub) = nullptr;
};

// GDALOpenEx flags.
inline constexpr unsigned GdalOfReadOnly = 0x00;
inline constexpr unsigned GdalOfRaster = 0x02;
inline constexpr unsigned GdalOfVector = 0x04;
inline constexpr unsigned GdalOfVerboseError = 0x40;

// One opened GDAL library. Open binds every entry point above, or none.
class TGdalLibrary {
public:
    TGdalLibrary() = default;
    ~TGdalLibrary();
    TGdalLibrary(const TGdalLibrary&) = delete;
    TGdalLibrary& operator=(const TGdalLibrary&) = delete;

    // Tries the names in order (as the dynamic loader finds them); true when
    // one opened and all its entry points were found.
    bool Open(const std::vector<std::string>& libraryNames);
    bool Loaded() const { return FHandle != nullptr; }
    const TGdalApi& Api() const { return FApi; }
    // The library file that was opened.
    const std::string& Name() const { return FName; }

private:
    void* FHandle = nullptr;
    TGdalApi FApi;
    std::string FName;
};

// The names of the GDAL library that LoadGdal tries.
std::vector<std::string> GdalLibraryNames();

// The program's GDAL: opened once by LoadGdal at start-up; a missing library
// leaves it unloaded without an error.
bool LoadGdal();
bool GdalLoaded();
// The entry points; only when GdalLoaded().
const TGdalApi& Gdal();

}  // namespace vialtro::platform
