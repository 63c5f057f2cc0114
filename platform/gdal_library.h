#pragma once
// GDAL, opened at run time: the program starts and runs without it, with the
// features that need it (coordinate transforms, raster and vector import)
// off. The entry points are bound by name from the library's C interface;
// handles are opaque.
#include <functional>
#include <string>
#include <vector>

namespace vialtro::platform {

struct TGdalApi {
    // Spatial references and coordinate transformations.
    void* (*OSRNewSpatialReference)(const char* wkt) = nullptr;
    int (*OSRSetFromUserInput)(void* srs, const char* definition) = nullptr;  // 0 on success
    void (*OSRDestroySpatialReference)(void* srs) = nullptr;
    // 0 (OAMS_TRADITIONAL_GIS_ORDER): x easting or longitude, y northing or
    // latitude, whatever the system's own axis order.
    void (*OSRSetAxisMappingStrategy)(void* srs, int strategy) = nullptr;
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
    // Drivers and their metadata (items of the default domain with an
    // empty or null domain).
    int (*GDALGetDriverCount)() = nullptr;
    void* (*GDALGetDriver)(int driver) = nullptr;
    void* (*GDALGetDriverByName)(const char* name) = nullptr;
    char** (*GDALGetMetadata)(void* object, const char* domain) = nullptr;
    const char* (*GDALGetMetadataItem)(void* object, const char* name, const char* domain) = nullptr;
    // Writing datasets: a new one of a size, band count and data type
    // (6 Float32) with creation options, or a copy of another; answers
    // nullptr on failure. The progress function may be nullptr.
    void* (*GDALCreate)(void* driver, const char* utf8Name, int xSize, int ySize, int bands, int dataType,
                        const char* const* options) = nullptr;
    void* (*GDALCreateCopy)(void* driver, const char* utf8Name, void* source, int strict,
                            const char* const* options, int (*progress)(double, const char*, void*),
                            void* progressData) = nullptr;
    int (*GDALSetGeoTransform)(void* dataset, double* transform) = nullptr;  // 0 on success
    int (*GDALSetProjection)(void* dataset, const char* wkt) = nullptr;
    // An item of a dataset's or band's metadata (domain nullptr: the
    // default one); 0 on success.
    int (*GDALSetMetadataItem)(void* object, const char* name, const char* value, const char* domain) = nullptr;
    void* (*GDALGetSpatialRef)(void* dataset) = nullptr;
    // Bands: the data type, the no-data value, offset and scale (each with
    // a success flag), and one band's pixels read (flag 0) or written (1).
    int (*GDALGetRasterDataType)(void* band) = nullptr;
    double (*GDALGetRasterNoDataValue)(void* band, int* success) = nullptr;
    int (*GDALSetRasterNoDataValue)(void* band, double value) = nullptr;
    double (*GDALGetRasterOffset)(void* band, int* success) = nullptr;
    double (*GDALGetRasterScale)(void* band, int* success) = nullptr;
    int (*GDALRasterIO)(void* band, int write, int xOff, int yOff, int xSize, int ySize, void* buffer, int bufXSize,
                        int bufYSize, int dataType, int pixelSpace, int lineSpace) = nullptr;
    // Contours of a band into a vector layer.
    int (*GDALContourGenerate)(void* band, double interval, double base, int fixedLevelCount, double* fixedLevels,
                               int useNoData, double noData, void* layer, int idField, int elevationField,
                               int (*progress)(double, const char*, void*), void* progressData) = nullptr;
    int (*GDALContourGenerateEx)(void* band, void* layer, const char* const* options,
                                 int (*progress)(double, const char*, void*), void* progressData) = nullptr;
    // Spatial reference identification.
    void** (*OSRFindMatches)(void* srs, char** options, int* entries, int** confidences) = nullptr;
    void (*OSRFreeSRSArray)(void** list) = nullptr;
    int (*OSRAutoIdentifyEPSG)(void* srs) = nullptr;  // 0 on success
    // The authority name and code of a node (nullptr: the root); nullptr
    // when it has none.
    const char* (*OSRGetAuthorityName)(void* srs, const char* node) = nullptr;
    const char* (*OSRGetAuthorityCode)(void* srs, const char* node) = nullptr;
    // A dataset warped into another system as a virtual dataset over the
    // source (resampling 0: nearest), closed before its source.
    void* (*GDALAutoCreateWarpedVRT)(void* source, const char* sourceWkt, const char* targetWkt, int resampling,
                                     double maxError, const void* options) = nullptr;
    // The bytes of an in-memory file ("/vsimem/..."), taken over and the
    // file removed when seize is 1; freed with VSIFree.
    unsigned char* (*VSIGetMemFileBuffer)(const char* name, unsigned long long* length, int seize) = nullptr;
    // Name=value string lists and configuration.
    char** (*CSLSetNameValue)(char** list, const char* name, const char* value) = nullptr;
    void (*CSLDestroy)(char** list) = nullptr;
    void (*CPLSetConfigOption)(const char* key, const char* value) = nullptr;
};

// GDAL data types and access.
inline constexpr int GdalFloat32 = 6;
inline constexpr int GdalRead = 0, GdalWrite = 1;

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

// Writes to Log, in driver order, "   " + long name + " : " + extensions
// for every driver that can do rasters or, failing that, vectors (a driver
// of neither kind is left out), then "GDAL found N raster drivers" and
// "GDAL found N vector drivers". Nothing without the driver entries.
void LogGdalDrivers(const TGdalApi& Api, const std::function<void(const std::string&)>& Log);

// The start-up of a library: "Initializing GDAL", then the library opened
// from the names and its drivers registered, or "GDAL not loaded".
bool StartGdal(TGdalLibrary& Library, const std::vector<std::string>& Names,
               const std::function<void(const std::string&)>& Log);

// The program's GDAL: opened once by LoadGdal at start-up; a missing library
// leaves it unloaded without an error.
bool LoadGdal();
// StartGdal on the program's library with GdalLibraryNames.
bool StartProgramGdal(const std::function<void(const std::string&)>& Log);
bool GdalLoaded();
// The entry points; only when GdalLoaded().
const TGdalApi& Gdal();

}  // namespace vialtro::platform
