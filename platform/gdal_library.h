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
};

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
