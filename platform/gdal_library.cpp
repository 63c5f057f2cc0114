#include "platform/gdal_library.h"

#include <dlfcn.h>

namespace vialtro::platform {

namespace {

template <typename F>
bool Bind(void* handle, const char* name, F& target)
{
    void* symbol = ::dlsym(handle, name);
    target = reinterpret_cast<F>(symbol);
    return symbol != nullptr;
}

bool BindAll(void* h, TGdalApi& api)
{
    bool ok = true;
    ok &= Bind(h, "OSRNewSpatialReference", api.OSRNewSpatialReference);
    ok &= Bind(h, "OSRSetFromUserInput", api.OSRSetFromUserInput);
    ok &= Bind(h, "OSRDestroySpatialReference", api.OSRDestroySpatialReference);
    ok &= Bind(h, "OSREPSGTreatsAsLatLong", api.OSREPSGTreatsAsLatLong);
    ok &= Bind(h, "OCTNewCoordinateTransformation", api.OCTNewCoordinateTransformation);
    ok &= Bind(h, "OCTDestroyCoordinateTransformation", api.OCTDestroyCoordinateTransformation);
    ok &= Bind(h, "OCTTransform", api.OCTTransform);
    ok &= Bind(h, "CPLGetLastErrorMsg", api.CPLGetLastErrorMsg);
    ok &= Bind(h, "OGRRegisterAll", api.OGRRegisterAll);
    ok &= Bind(h, "GDALAllRegister", api.GDALAllRegister);
    ok &= Bind(h, "GDALVersionInfo", api.GDALVersionInfo);
    return ok;
}

TGdalLibrary& ProgramGdal()
{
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
    if (FHandle)
        return true;
    for (const std::string& name : libraryNames) {
        void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            continue;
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
    return {"libgdal.so.32", "libgdal.so.33", "libgdal.so.34", "libgdal.so.35", "libgdal.so.36",
            "libgdal.so.31", "libgdal.so.30", "libgdal.so"};
}

bool LoadGdal() { return ProgramGdal().Open(GdalLibraryNames()); }
bool GdalLoaded() { return ProgramGdal().Loaded(); }
const TGdalApi& Gdal() { return ProgramGdal().Api(); }

}  // namespace vialtro::platform
