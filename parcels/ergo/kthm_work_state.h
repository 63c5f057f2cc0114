#pragma once
// TKthmWorkState: what the parcels work holds beside its items, as one
// object of the plan's history: whether its parts are calculated, the
// vertex numbers the calculation gave and the burden zones' extra points.
// A command that changes them records this object as modified after its
// items, so that Undo puts them back once the items are back and Redo
// once the items are done again.
#include "document/cloneable.h"
#include "parcels/items/kthm_ergo_state.h"
#include "parcels/kernel/poly_set.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::parcels {

class TKthmErgo;

class TKthmWorkState : public vialtro::TCloneable {
public:
    // Live when given its work; a stored copy when not.
    explicit TKthmWorkState(TKthmErgo* Work = nullptr);
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* AOwner) const override;
    // From the live object into a copy: the work's values are taken; from a
    // copy into the live object: they are put back.
    void AssignTo(vialtro::TCloneable& Clone) const override;

private:
    TKthmErgo* fWork;
    TApalLevel fLevel = TApalLevel::apalUser;
    std::vector<std::pair<TVector2, std::string>> fVertexLabels;
    TPolySet fEpivExtraPoints;
};

}  // namespace vialtro::parcels
