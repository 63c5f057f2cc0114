#pragma once
// TMhkoPoint: one point of a ground line. It has no station of its own:
// point i of a line lies at the profile station i, and moving the point
// horizontally moves that station (for every ground line of the profile).
// TMhkoPointList: the points of a ground line, with the elevation lookup.
#include "profile/model/pooled_list.h"


namespace vialtro {

class TStream;
class TMhkoLine;
class TSection;
class TSectionList;

// A plain object of 24 bytes, not a model object of its own: a profile
// holds one for each station and ground line, and its history records the
// stations and points together (TLseStationsState).
class TMhkoPoint {
    TMhkoLine* FLine;  // first: with the fields below it, no padding between

public:
    explicit TMhkoPoint(TMhkoLine* aLine = nullptr) : FLine(aLine) {}
    TMhkoPoint(const TMhkoPoint&) = delete;
    TMhkoPoint& operator=(const TMhkoPoint&) = delete;

    // The ground line the point belongs to.
    TMhkoLine* Line() const { return FLine; }

    // The index of the point in its line, kept from the last search and
    // checked at each use.
    int Index() const;
    // The station with this point's index; nothing when there is none.
    TSection* Station() const;
    double x() const;
    double xs() const;
    // Moves the station, clamped between its neighbours.
    void SetX(double v);
    void SetXS(double v);
    // Sets the elevation, marks the point valid and the line's limits invalid.
    void SetY(double v);

    // False when no record came.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    double y = -98765.0;
    bool Valid = true;

private:
    mutable int FIndex = -1;
};

class TMhkoPointList : public TPooledList<TMhkoPoint> {
public:
    // The points lie at these stations (those of the line's profile).
    explicit TMhkoPointList(const TSectionList* sections = nullptr) : FSections(sections) {}

    // The ground elevation at a station by binary search over the point
    // stations: the index of the segment's right point, or -1 with aY
    // unchanged. Validity is not consulted. The segment of the last lookup
    // and the one after it are tried first, so lookups at increasing
    // stations take no search.
    int YatX(double aX, double& aY) const;

private:
    const TSectionList* FSections;
    mutable int FLast = -1;
};

}  // namespace vialtro
