#pragma once
// TLseStationsState: the stations of a profile together with every ground
// line's points at them and the start chainage they are measured from (the
// road set's), as one object of the profile's history. A point deletion
// takes a station out of every ground line at once, a ground line read from
// a file may state a new start chainage; the edit records this object as
// modified, and undo or redo puts the stations, all the lines' points and
// the start chainage back as they were.
#include "document/cloneable.h"

#include <string>
#include <vector>

namespace vialtro {

class TLse;

class TLseStationsState : public TCloneable {
public:
    // Live when given its profile; a stored copy when not.
    explicit TLseStationsState(TLse* aLse = nullptr);
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: the profile's state is taken; from
    // a copy into the live object: it is written back (ground lines beyond
    // those it holds keep their points).
    void AssignTo(TCloneable& clone) const override;

private:
    struct TStation {
        double x = 0;
        std::string Name;
        double dy = 0;
        bool BreakPoint = false;
        bool Frozen = false;
    };
    struct TPoint {
        double y = 0;
        bool Valid = true;
    };
    TLse* FLse;
    bool FHasStart = false;  // the profile has a road set, whose start chainage this holds
    double FStart = 0;
    std::vector<TStation> FStations;
    std::vector<std::vector<TPoint>> FPoints;  // by ground line
};

}  // namespace vialtro
