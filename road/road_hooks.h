#pragma once
// The steps of later subsystems that the road's widenings, lines and
// stations call in place: the side lines rebuilt from the cross sections,
// the width and superelevation diagrams, and the stations taken from the
// profile's vertical curves. Each
// subsystem registers its step at start-up; a step nobody registered does
// nothing (tests register stand-ins).
#include "core/real_point.h"
#include "properties/preview_editors.h"

#include <functional>
#include <vector>

namespace vialtro {

class TCachedImageList;
class TDiaPlace;
class TRoad;

struct TRoadHooks {
    // Rebuilds the side line of a signed id from the stations: the user
    // pavement (±52) and deck (±102) edges, the slope start (±111) and the
    // land take (±121).
    std::function<void(TRoad&, int)> SideLineFromSec;
    // Resets the drawing data of the road's slopes.
    std::function<void(TRoad&)> ResetPranh;
    // One side-slope tick of the road from Start to End on its left or
    // right side, code 2 (fill) or 3 (cut): drawn at once while printing,
    // else kept in the road's tick list for the screen.
    std::function<void(TRoad&, bool Left, bool Printing, TRealPoint Start, TRealPoint End, int Code)> AddPranTick;
    // Rebuilds the width diagrams of the road set (side 0: both).
    std::function<void(TRoad&, int)> CalculateWidthDiagrams;
    // Copies the cross slopes of the superelevation diagrams to the stations.
    std::function<void(TRoad&)> CalcDiaplacesEpikl;
    // Moves the profile diagram onto the new stations and rebuilds the
    // ground diagram.
    std::function<void(TRoad&)> CalculateLseDiagrams;
    // Rebuilds the cant, the straights-and-curves and (when automatic, or
    // forced) the superelevation diagrams.
    std::function<void(TRoad&, bool)> CalculateEpiklDiagrams;
    // The diagrams of the road set that ended at the road's old end (the
    // station given) brought to its new end.
    std::function<void(TRoad&, double)> DiagramsFollowRoadEnd;
    // Rebuilds the cant diagram of a rail corridor.
    std::function<void(TRoad&)> CalculateSuperElevationDiagrams;
    // Adds the stations at the ends of the profile's vertical curves; twice
    // the number of vertical curves.
    std::function<int(TRoad&)> AddLseSections;
    // The ground height of the project's current terrain at a plan point;
    // false where it gives none.
    std::function<bool(TRoad&, double, double, double&)> GroundHeight;
    // The height of the road set's profile at a station; -98765 when none.
    std::function<double(TRoad&, double)> ProfileHeight;
    // The angle (degrees) of the plan print page whose frame holds the
    // point; 0 when none holds it.
    std::function<double(const TRoad&, double, double)> PrintPageAngle;
    // The plan print pages of the road's project, first to last: centre,
    // angle (degrees) and visible size (paper millimetres).
    struct TPrintPageFrame {
        double Xc = 0, Yc = 0, Angle = 0, VisibleWidth = 0, VisibleHeight = 0;
    };
    std::function<std::vector<TPrintPageFrame>(const TRoad&)> PrintPageFrames;

    // What the inspector's pictures of a station show (its page "Εικόνες").
    // The cross-section set of the station's road set: false when there is
    // none; else the road build number it records and its index stations.
    std::function<bool(const TDiaPlace&, int32_t& RoadBuildNo, std::vector<double>& Stations)> StationSectionSet;
    // The curves of the section at index entry i of that set.
    std::function<std::vector<TPreviewCurve>(const TDiaPlace&, int32_t)> StationSectionCurves;
    // The ground along the station's section line.
    std::function<TPreviewCurve(const TDiaPlace&)> StationGround;
    // Whether the project's 3D road model of the station's road set can be
    // shown there, and its picture from the camera.
    std::function<TMarker3dState(const TDiaPlace&)> Station3dState;
    std::function<void(const TDiaPlace&, const TPreviewCamera&, polyra::vcTSurface&)> Station3dPicture;
    // The project's cache of those pictures, and a station going away
    // dropping its own from every cache.
    std::function<TCachedImageList*(const TDiaPlace&)> StationPictures;
    std::function<void(const ISectionMarkerPreview*)> StationPicturesGone;
};

TRoadHooks& RoadHooks();

}  // namespace vialtro
