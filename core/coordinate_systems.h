#pragma once
// Coordinate transformations between coordinate-system texts: anything GDAL
// takes as user input for a spatial reference ("epsg:2100", a WKT or PROJ
// text). Without GDAL there are no transformations, and callers work with
// the coordinates as they are.
#include <memory>
#include <string_view>

namespace vialtro {

// A transformation from one system to another (GDAL's, released with the
// object).
class TCoordinateTransformation {
public:
    explicit TCoordinateTransformation(void* handle) : FHandle(handle) {}
    ~TCoordinateTransformation();
    TCoordinateTransformation(const TCoordinateTransformation&) = delete;
    TCoordinateTransformation& operator=(const TCoordinateTransformation&) = delete;
    void* Handle() const { return FHandle; }

private:
    void* FHandle;
};
using TCoordinateTransformationPtr = std::unique_ptr<TCoordinateTransformation>;

struct TTransformedPoint {
    double x, y, z;
};

// The transformation from source to target, or none: when the two texts are
// equal ignoring case (none is needed), when GDAL is not loaded, or when a
// text is not a coordinate system (logged with "srs1: " or "srs2: " and
// GDAL's message). Both systems take x as easting or longitude and y as
// northing or latitude, whatever their own axis order.
TCoordinateTransformationPtr NewCoordinateTransformation(std::string_view source, std::string_view target);
// Destroys it; none is ignored.
void FreeCoordinateTransformation(TCoordinateTransformationPtr transformation);
// The point in the target system, x easting or longitude, y northing or
// latitude; not finite (NaN) when the point cannot be transformed.
TTransformedPoint TransformPoint(const TCoordinateTransformation& transformation, double x, double y, double z);

}  // namespace vialtro
