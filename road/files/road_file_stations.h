#pragma once
// Section stations that a road's exchange file gives, added the one way the
// readers share.
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

class TDiaPlace;
class TRoad;

struct TFileStation {
    std::string Name;
    double Station = 0;  // from the road's start
};

// Each station added with its name (those off the road are left out) in one
// undo step (inside the caller's when one is open), Added told of each with
// its index in Stations; then, when the road has any station, its stations
// follow their sections again (AutoDiaPlace) and their widths and
// superelevation are recomputed; the project is marked changed.
void AddFileStations(TRoad& Road, const std::vector<TFileStation>& Stations,
                     const std::function<void(TDiaPlace&, size_t)>& Added = {});

}  // namespace vialtro
