#pragma once
// TLseMassHaulState: a profile's mass-haul curve (its ordinates with their
// steps, its balancing lines and what they derive) as one object of the
// profile's history. A balancing-line or step edit, a rebuild from the
// sections or the deletion of balancing lines records this object as
// modified, and undo or redo puts the curve back as it was, with the
// settings of its print job (kept with the curve in the profile's record).
#include "document/cloneable.h"

#include <memory>
#include <string>

namespace vialtro {

class TLse;

class TLseMassHaulState : public TCloneable {
public:
    // Live when given its profile; a stored copy when not.
    explicit TLseMassHaulState(TLse* aLse = nullptr);
    bool Undoable() const override { return true; }

    // A stored copy holds a curve (false: the profile had none).
    bool HasCurve() const { return FHasCurve; }
    // Two stored copies of the same curve and print settings.
    bool SameAs(const TLseMassHaulState& Other) const
    {
        return FHasCurve == Other.FHasCurve && FRecord == Other.FRecord && FPrintRecord == Other.FPrintRecord;
    }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: the curve's record is taken; from
    // a copy into the live object: the curve is read back from it (its
    // bands and print job stay), or dropped when the copy holds none.
    void AssignTo(TCloneable& clone) const override;

private:
    TLse* FLse;
    bool FHasCurve = false;
    std::string FRecord;
    // The print job's record as the job writes it, or, without a job, the
    // record as it was read.
    std::string FPrintRecord;
};

}  // namespace vialtro
