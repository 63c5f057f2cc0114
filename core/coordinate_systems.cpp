/*
 * Builds a GDAL transformation from two system texts and applies it to single points. The two
 * spatial references live only while the transformation is built; the transformation then owns its
 * handle until it is destroyed. GDAL is reached through a table of functions, and building,
 * transforming and destroying each check that it is loaded first.
 */
#include "core/coordinate_systems.h"

#include "core/case_fold.h"
#include "core/log.h"
#include "platform/gdal_library.h"

#include <limits>
#include <string>
#include <utility>

namespace vialtro {

namespace {

// A spatial reference, released when it goes.
struct TSpatialReference {
    void* Handle = nullptr;
    explicit TSpatialReference(void* h) : Handle(h) {}
    ~TSpatialReference()
    {
        if (Handle)
            platform::Gdal().OSRDestroySpatialReference(Handle);
    }
    // A copy would destroy the same handle a second time.
    TSpatialReference(const TSpatialReference&) = delete;
    TSpatialReference& operator=(const TSpatialReference&) = delete;
};

std::string LastGdalError()
{
    const char* m = platform::Gdal().CPLGetLastErrorMsg();
    return m ? m : "";
}

bool SetFrom(TSpatialReference& srs, std::string_view text)
{
    // 0 is GDAL's success code. The std::string gives the call a terminated text, which a
    // string_view need not be.
    return srs.Handle && platform::Gdal().OSRSetFromUserInput(srs.Handle, std::string(text).c_str()) == 0;
}

}  // namespace

TCoordinateTransformation::~TCoordinateTransformation()
{
    if (FHandle && platform::GdalLoaded())
        platform::Gdal().OCTDestroyCoordinateTransformation(FHandle);
}

TCoordinateTransformationPtr NewCoordinateTransformation(std::string_view source, std::string_view target)
{
    if (SameTextIgnoringCase(source, target))
        return nullptr;
    if (!platform::GdalLoaded())
        return nullptr;
    const platform::TGdalApi& gdal = platform::Gdal();
    TSpatialReference from(gdal.OSRNewSpatialReference(nullptr));
    if (!SetFrom(from, source)) {
        LogLine("srs1: " + LastGdalError());
        return nullptr;
    }
    TSpatialReference to(gdal.OSRNewSpatialReference(nullptr));
    if (!SetFrom(to, target)) {
        LogLine("srs2: " + LastGdalError());
        return nullptr;
    }
    // Easting (longitude) first for every system, as GIS programs order
    // them: a system that lists northing or latitude first is read the same.
    constexpr int TraditionalGisOrder = 0;
    gdal.OSRSetAxisMappingStrategy(from.Handle, TraditionalGisOrder);
    gdal.OSRSetAxisMappingStrategy(to.Handle, TraditionalGisOrder);
    // The transformation keeps its own copies of both systems, so the axis order has to be set
    // before this call, and from and to can be released on return.
    void* handle = gdal.OCTNewCoordinateTransformation(from.Handle, to.Handle);
    if (!handle)
        return nullptr;
    return std::make_unique<TCoordinateTransformation>(handle);
}

// Taken by value: the caller moves its pointer in and is left with an empty one.
void FreeCoordinateTransformation(TCoordinateTransformationPtr transformation) { transformation.reset(); }

TTransformedPoint TransformPoint(const TCoordinateTransformation& transformation, double x, double y, double z)
{
    TTransformedPoint p{x, y, z};
    // The point is converted in place, and a zero result means failure; all three values then
    // become NaN. Without GDAL the point comes back unchanged.
    if (platform::GdalLoaded() && !platform::Gdal().OCTTransform(transformation.Handle(), 1, &p.x, &p.y, &p.z))
        p.x = p.y = p.z = std::numeric_limits<double>::quiet_NaN();
    return p;
}

}  // namespace vialtro
