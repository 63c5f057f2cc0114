#pragma once
// TLsePolyPI: one vertical PI of a grade line with the circular vertical
// curve computed for it and its label flag. TLsePolyPointList: the PIs of a
// grade line, with the lookups on the tangent polygon.
#include "document/cloneable.h"
#include "profile/model/owning_list.h"

#include <memory>

namespace vialtro {

class TStream;
class TPolyLine;
class TPIFlag;

class TLsePolyPI : public TCloneable {
public:
    // Radius: the owning profile's DefaultArcRadius; a new flag.
    explicit TLsePolyPI(TCloneable* aOwner = nullptr);
    ~TLsePolyPI() override;

    TPolyLine* Line() const;
    double xs() const;
    double ArcXS() const;
    double ArcE1XS() const;
    double ArcE2XS() const;
    double Radius() const { return _ArcRadius; }
    // Move the PI (clamped between its neighbours), set its elevation or
    // radius; each recomputes the grade line and marks its limits invalid.
    void SetX(double v);
    void SetXS(double v);
    void SetY(double v);
    void SetRadius(double v);

    // The PI's record, then its flag's record; false when no PI record came.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    double x = -98765.0;
    double y = -98765.0;
    double _ArcRadius = 0;  // 0 or less: no curve
    double _ArcX = -98765.0, _ArcY = -98765.0;
    double _ArcF1 = -98765.0, _ArcF2 = -98765.0;
    double _ArcE1X = -98765.0, _ArcE1Y = -98765.0;
    double _ArcE2X = -98765.0, _ArcE2Y = -98765.0;
    double T = 0;  // tangent length of the labels
    double d = 0;  // external of the labels
    bool OkL = true;
    bool OkR = true;
    bool isInterpolation = false;
    bool isBreak = false;
    bool isClockWise = false;  // a crest
    std::unique_ptr<TPIFlag> Flag;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // Every field and the flag: an undo copy restores break PIs and flag
    // offsets as they were.
    void AssignTo(TCloneable& clone) const override;

private:
    void Changed();
};

class TLsePolyPointList : public TOwningList<TLsePolyPI> {
public:
    // The tangent-polygon elevation (within 0.0005 of the ends): the index
    // of the segment's right PI, or -1 with aY -98765.
    int YatX(double aX, double& aY) const;
    // The length along the tangent polygon from the first PI; the whole
    // length for a station outside it.
    double LengthAtX(double aX) const;
};

}  // namespace vialtro
