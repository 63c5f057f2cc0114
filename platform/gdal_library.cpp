/*
 * Loads GDAL with dlopen and fills a table of function pointers through which the program calls
 * it. Open tries each library name until one supplies every entry point, and only then stores the
 * handle, table and name. One library object, created on first use, serves the whole program:
 * LoadGdal only opens it, while StartProgramGdal also registers the drivers and logs the progress.
 * The table's pointers are null until an Open succeeds, so GdalLoaded must be true before a caller
 * uses Gdal().
 */
#include "platform/gdal_library.h"

#include <dlfcn.h>

namespace vialtro::platform {

namespace {

// F is deduced from the table field, so the symbol takes whatever signature the field declares.
// dlsym knows only the name: a field whose parameters differ from the library's function still
// binds, and goes wrong when called. A missing symbol leaves the field null and answers false.
template <typename F>
bool Bind(void* handle, const char* name, F& target)
{
    void* symbol = ::dlsym(handle, name);
    target = reinterpret_cast<F>(symbol);
    return symbol != nullptr;
}

bool BindAll(void* h, TGdalApi& api)
{
    // &= does not short-circuit, so every name is looked up even after one is missing, and a
    // single miss makes the result false. A new field in TGdalApi needs a line here, or it stays
    // null although Open succeeds; a name that an accepted GDAL version lacks makes Open reject
    // that version.
    bool ok = true;
    ok &= Bind(h, "OSRNewSpatialReference", api.OSRNewSpatialReference);
    ok &= Bind(h, "OSRSetFromUserInput", api.OSRSetFromUserInput);
    ok &= Bind(h, "OSRDestroySpatialReference", api.OSRDestroySpatialReference);
    ok &= Bind(h, "OSRSetAxisMappingStrategy", api.OSRSetAxisMappingStrategy);
    ok &= Bind(h, "OCTNewCoordinateTransformation", api.OCTNewCoordinateTransformation);
    ok &= Bind(h, "OCTDestroyCoordinateTransformation", api.OCTDestroyCoordinateTransformation);
    ok &= Bind(h, "OCTTransform", api.OCTTransform);
    ok &= Bind(h, "CPLGetLastErrorMsg", api.CPLGetLastErrorMsg);
    ok &= Bind(h, "OGRRegisterAll", api.OGRRegisterAll);
    ok &= Bind(h, "GDALAllRegister", api.GDALAllRegister);
    ok &= Bind(h, "GDALVersionInfo", api.GDALVersionInfo);
    ok &= Bind(h, "OSRRelease", api.OSRRelease);
    ok &= Bind(h, "OSRExportToWkt", api.OSRExportToWkt);
    ok &= Bind(h, "VSIFree", api.VSIFree);
    ok &= Bind(h, "GDALOpen", api.GDALOpen);
    ok &= Bind(h, "GDALOpenEx", api.GDALOpenEx);
    ok &= Bind(h, "GDALClose", api.GDALClose);
    ok &= Bind(h, "GDALGetDatasetDriver", api.GDALGetDatasetDriver);
    ok &= Bind(h, "GDALGetDriverShortName", api.GDALGetDriverShortName);
    ok &= Bind(h, "GDALGetProjectionRef", api.GDALGetProjectionRef);
    ok &= Bind(h, "GDALGetGeoTransform", api.GDALGetGeoTransform);
    ok &= Bind(h, "GDALGetRasterXSize", api.GDALGetRasterXSize);
    ok &= Bind(h, "GDALGetRasterYSize", api.GDALGetRasterYSize);
    ok &= Bind(h, "GDALGetRasterCount", api.GDALGetRasterCount);
    ok &= Bind(h, "GDALGetRasterBand", api.GDALGetRasterBand);
    ok &= Bind(h, "GDALGetRasterColorInterpretation", api.GDALGetRasterColorInterpretation);
    ok &= Bind(h, "GDALDatasetRasterIO", api.GDALDatasetRasterIO);
    ok &= Bind(h, "GDALDatasetGetLayerCount", api.GDALDatasetGetLayerCount);
    ok &= Bind(h, "GDALDatasetGetLayer", api.GDALDatasetGetLayer);
    ok &= Bind(h, "OGR_L_GetLayerDefn", api.OGR_L_GetLayerDefn);
    ok &= Bind(h, "OGR_L_GetSpatialRef", api.OGR_L_GetSpatialRef);
    ok &= Bind(h, "OGR_FD_GetName", api.OGR_FD_GetName);
    ok &= Bind(h, "OGR_L_GetFeatureCount", api.OGR_L_GetFeatureCount);
    ok &= Bind(h, "OGR_L_ResetReading", api.OGR_L_ResetReading);
    ok &= Bind(h, "OGR_L_GetNextFeature", api.OGR_L_GetNextFeature);
    ok &= Bind(h, "OGR_F_Destroy", api.OGR_F_Destroy);
    ok &= Bind(h, "OGR_F_GetGeometryRef", api.OGR_F_GetGeometryRef);
    ok &= Bind(h, "OGR_FD_GetFieldCount", api.OGR_FD_GetFieldCount);
    ok &= Bind(h, "OGR_FD_GetFieldDefn", api.OGR_FD_GetFieldDefn);
    ok &= Bind(h, "OGR_Fld_GetNameRef", api.OGR_Fld_GetNameRef);
    ok &= Bind(h, "OGR_Fld_GetType", api.OGR_Fld_GetType);
    ok &= Bind(h, "OGR_F_GetFieldAsString", api.OGR_F_GetFieldAsString);
    ok &= Bind(h, "OGR_G_GetGeometryType", api.OGR_G_GetGeometryType);
    ok &= Bind(h, "OGR_G_GetPointCount", api.OGR_G_GetPointCount);
    ok &= Bind(h, "OGR_G_GetPoint", api.OGR_G_GetPoint);
    ok &= Bind(h, "OGR_G_GetGeometryCount", api.OGR_G_GetGeometryCount);
    ok &= Bind(h, "OGR_G_GetGeometryRef", api.OGR_G_GetGeometryRef);
    ok &= Bind(h, "GDALGetDriverCount", api.GDALGetDriverCount);
    ok &= Bind(h, "GDALGetDriver", api.GDALGetDriver);
    ok &= Bind(h, "GDALGetDriverByName", api.GDALGetDriverByName);
    ok &= Bind(h, "GDALGetMetadata", api.GDALGetMetadata);
    ok &= Bind(h, "GDALGetMetadataItem", api.GDALGetMetadataItem);
    ok &= Bind(h, "GDALCreate", api.GDALCreate);
    ok &= Bind(h, "GDALCreateCopy", api.GDALCreateCopy);
    ok &= Bind(h, "GDALSetGeoTransform", api.GDALSetGeoTransform);
    ok &= Bind(h, "GDALSetProjection", api.GDALSetProjection);
    ok &= Bind(h, "GDALSetMetadataItem", api.GDALSetMetadataItem);
    ok &= Bind(h, "GDALGetSpatialRef", api.GDALGetSpatialRef);
    ok &= Bind(h, "GDALGetRasterDataType", api.GDALGetRasterDataType);
    ok &= Bind(h, "GDALGetRasterNoDataValue", api.GDALGetRasterNoDataValue);
    ok &= Bind(h, "GDALSetRasterNoDataValue", api.GDALSetRasterNoDataValue);
    ok &= Bind(h, "GDALGetRasterOffset", api.GDALGetRasterOffset);
    ok &= Bind(h, "GDALGetRasterScale", api.GDALGetRasterScale);
    ok &= Bind(h, "GDALRasterIO", api.GDALRasterIO);
    ok &= Bind(h, "GDALContourGenerate", api.GDALContourGenerate);
    ok &= Bind(h, "GDALContourGenerateEx", api.GDALContourGenerateEx);
    ok &= Bind(h, "OSRFindMatches", api.OSRFindMatches);
    ok &= Bind(h, "OSRFreeSRSArray", api.OSRFreeSRSArray);
    ok &= Bind(h, "OSRAutoIdentifyEPSG", api.OSRAutoIdentifyEPSG);
    ok &= Bind(h, "OSRGetAuthorityName", api.OSRGetAuthorityName);
    ok &= Bind(h, "OSRGetAuthorityCode", api.OSRGetAuthorityCode);
    ok &= Bind(h, "GDALAutoCreateWarpedVRT", api.GDALAutoCreateWarpedVRT);
    ok &= Bind(h, "VSIGetMemFileBuffer", api.VSIGetMemFileBuffer);
    ok &= Bind(h, "CSLSetNameValue", api.CSLSetNameValue);
    ok &= Bind(h, "CSLDestroy", api.CSLDestroy);
    ok &= Bind(h, "CPLSetConfigOption", api.CPLSetConfigOption);
    return ok;
}

TGdalLibrary& ProgramGdal()
{
    // Built on the first call, whichever function makes it, so it does not depend on the order in
    // which static objects are initialized.
    static TGdalLibrary library;
    return library;
}

}  // namespace

TGdalLibrary::~TGdalLibrary()
{
    // The library stays mapped: GDAL registers handlers at exit that must
    // find their code.
}

bool TGdalLibrary::Open(const std::vector<std::string>& libraryNames)
{
    // Once a library is open, later calls succeed without looking at the names, so the table never
    // changes under its users.
    if (FHandle)
        return true;
    for (const std::string& name : libraryNames) {
        // RTLD_NOW resolves the library's undefined functions at load, so a broken dependency
        // fails here, where the next name can be tried, and not in a later call. RTLD_LOCAL keeps
        // its symbols out of the lookups of libraries loaded afterwards.
        void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
        // A table of its own for each candidate: one that binds only in part is dropped with its
        // handle, and FApi keeps its null pointers.
        TGdalApi api;
        if (BindAll(handle, api)) {
            FHandle = handle;
            FApi = api;
            FName = name;
            return true;
        }
        ::dlclose(handle);
    }
    return false;
}

std::vector<std::string> GdalLibraryNames()
{
    // The order is the preference: 32 to 36 upwards, then 31 and 30, and the name without a number
    // last. With 31 and 34 both installed and complete, 34 is used.
    return {"libgdal.so.32", "libgdal.so.33", "libgdal.so.34", "libgdal.so.35", "libgdal.so.36",
            "libgdal.so.31", "libgdal.so.30", "libgdal.so"};
}

bool LoadGdal() { return ProgramGdal().Open(GdalLibraryNames()); }

bool StartProgramGdal(const std::function<void(const std::string&)>& Log)
{
    return StartGdal(ProgramGdal(), GdalLibraryNames(), Log);
}

bool StartGdal(TGdalLibrary& Library, const std::vector<std::string>& Names,
               const std::function<void(const std::string&)>& Log)
{
    Log("Initializing GDAL");
    // The drivers are registered only after a successful Open, since the two pointers called below
    // are null without it.
    if (!Library.Open(Names)) {
        Log("GDAL not loaded");
        return false;
    }
    Library.Api().OGRRegisterAll();
    Library.Api().GDALAllRegister();
    return true;
}

void LogGdalDrivers(const TGdalApi& Api, const std::function<void(const std::string&)>& Log)
{
    // Tests just the three entries used below, so a table that was never filled logs nothing, not
    // even the totals.
    if (!Api.GDALGetDriverCount || !Api.GDALGetDriver || !Api.GDALGetMetadataItem)
        return;
    const auto item = [&](void* driver, const char* name) {
        // GDAL answers nullptr for an item the driver lacks, and a std::string must not be built
        // from that; the line is then logged with an empty part.
        const char* v = Api.GDALGetMetadataItem(driver, name, nullptr);
        return v ? std::string(v) : std::string();
    };
    int raster = 0, vector = 0;
    const int count = Api.GDALGetDriverCount();
    for (int i = 0; i < count; ++i) {
        void* driver = Api.GDALGetDriver(i);
        if (!driver)
            continue;
        const bool isRaster = Api.GDALGetMetadataItem(driver, "DCAP_RASTER", nullptr) != nullptr;
        // Raster wins: a driver with both capabilities counts once, as raster. With one
        // raster-only, one vector-only and one driver of both kinds, the totals are 2 raster and 1
        // vector.
        const bool isVector = !isRaster && Api.GDALGetMetadataItem(driver, "DCAP_VECTOR", nullptr) != nullptr;
        if (!isRaster && !isVector)
            continue;
        (isRaster ? raster : vector) += 1;
        Log("   " + item(driver, "DMD_LONGNAME") + " : " + item(driver, "DMD_EXTENSIONS"));
    }
    Log("GDAL found " + std::to_string(raster) + " raster drivers");
    Log("GDAL found " + std::to_string(vector) + " vector drivers");
}
bool GdalLoaded() { return ProgramGdal().Loaded(); }
const TGdalApi& Gdal() { return ProgramGdal().Api(); }

}  // namespace vialtro::platform
