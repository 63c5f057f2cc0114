#pragma once
// TPinakaki: the data table of a road vertex as an item of the plan. It
// sits beside its vertex at (X, Y), turned clockwise by Angle degrees; the
// user picks it, drags it, turns it by its handle or types its centre and
// angle in the inspector. Its size comes from the road's table metrics.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <memory>
#include <string>

namespace vialtro {

class TRoad;
class TRoadPI;

// A table's place: its centre and angle.
struct TPinakakiPlace {
    double X = 0, Y = 0, Angle = 0;
};

class TPinakaki : public TBoundedGrxItem, public IInspectable {
public:
    // A table of the vertex aOwner at (0, 0), unturned.
    explicit TPinakaki(TRoadPI* aOwner);

    // Places the table without telling anyone (the vertex's own moves).
    TPinakaki& operator=(const TPinakakiPlace& Place);

    double X = 0, Y = 0;
    // Degrees, kept in 0..360.
    double Angle = 0;

    TPinakakiPlace Place() const { return {X, Y, Angle}; }
    TRoadPI* PI() const;
    TRoad* Road() const;
    // The largest table width of the road, doubled for a two-column table;
    // the road's table metrics are measured first when they are not ready.
    double Width() const;
    // Three rows for the road's ends, the family's table height otherwise.
    double Height() const;
    bool isFirstOrLast() const;
    bool isDouble() const;

    // Set the centre or the angle (brought into 0..360), mark the limits
    // invalid and the project changed.
    void SetX(double value);
    void SetY(double value);
    void SetAngle(double value);

    bool Undoable() const override { return true; }
    // Also marks the road's limits invalid.
    void SetLimitsInvalidated(bool value) override;
    // Filled, with the vertex's label, on a calculated road.
    void Draw() override;
    // The blue outline and the rotation handle.
    void DrawSelected() override;
    // The whole width and height on each side of the centre.
    void ReCalcLimits() override;
    // A hit inside the table, or inside the handle square beyond its
    // top-right corner when it is the current item (which then tracks the
    // handle as its sub-item); nothing on a road that is not calculated.
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    // True when a second click on the current table stays on the same part
    // (the handle or the body).
    bool SelectItemAt(double xi, double yi) override;
    void RegisterProperties(TObjectInspector& oi) override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "PI table"; }
    void Translate(double XOff, double YOff, double ZOff) override;
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    // Reads the table's record; false, keeping the place, when the stream
    // holds none.
    bool ReadRecord(TStream& St);

    // Moved (by the body) or turned (by the handle) in creation kind 3;
    // placed by kinds 0 and 2. The table changes only when the insertion
    // ends with a final point.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The angle that turns the top-right corner towards (px, py).
    double AngleTowards(double px, double py) const;
    void Changed();
};

}  // namespace vialtro
