#pragma once
// TMhkoPoint: one point of a ground line. It has no station of its own:
// point i of a line lies at the profile station i, and moving the point
// horizontally moves that station (for every ground line of the profile).
// TMhkoPointList: the points of a ground line, with the elevation lookup.
#include "profile/model/pooled_list.h"


namespace vialtro {

class TStream;
class TMhkoLine;
class TSectionList;

// A plain object of 16 bytes, not a model object of its own: a profile
// holds one for each station and ground line, and its history records the
// stations and points together (TLseStationsState). It knows neither its
// line nor its index: what depends on them (its station, moving it, the
// line's limits when its elevation changes) goes through the line that
// holds it (TMhkoLine::GetPointX, SetPointX, SetPointY).
class TMhkoPoint {
public:
    TMhkoPoint() = default;
    TMhkoPoint(const TMhkoPoint&) = delete;
    TMhkoPoint& operator=(const TMhkoPoint&) = delete;

    // False when no record came.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    double y = -98765.0;
    bool Valid = true;
};

class TMhkoPointList : public TPooledList<TMhkoPoint> {
public:
    // The points of line; they lie at the stations of its profile, known
    // at once when the line was made in it.
    explicit TMhkoPointList(const TMhkoLine* line = nullptr, const TSectionList* sections = nullptr)
        : FLine(line), FSections(sections)
    {
    }

    // The ground elevation at a station by binary search over the point
    // stations: the index of the segment's right point, or -1 with aY
    // unchanged. Validity is not consulted. The segment of the last lookup
    // and the one after it are tried first, so lookups at increasing
    // stations take no search.
    int YatX(double aX, double& aY) const;

private:
    const TMhkoLine* FLine;
    const TSectionList* FSections;
    mutable int FLast = -1;
};

}  // namespace vialtro
