#pragma once
// TSecWorksLinksState: what ties a composite cross-section set to its
// member roads (the conversion of each member road's works, the set's works
// catalogue, the links of its composite sections to the members' sections
// and the default order of the roads) as one object of the sections'
// history. A command that matches the works or links the sections again
// records it as modified, and undo or redo puts the conversions, the
// catalogue and the links back as they were.
#include "document/cloneable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

class TSecProjectModel;

class TSecWorksLinksState : public TCloneable {
public:
    // Live when given its set; a stored copy when not.
    explicit TSecWorksLinksState(TSecProjectModel* aSet = nullptr);
    ~TSecWorksLinksState() override;
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: every conversion in its order and
    // the catalogue's lists as stored, the links; from a copy into the live
    // object: the conversions made anew from them, the catalogue's lists
    // read back from what was stored, in their order, the links put back.
    void AssignTo(TCloneable& clone) const override;

private:
    struct TConversion {
        int32_t RoadId = 0;
        std::vector<int32_t> Works, Columns;
    };
    TSecProjectModel* FSet;
    std::vector<TConversion> FConversions;
    bool FHasConversions = false;
    std::vector<uint8_t> FWorks;
    // The links and the default order (TSec::Comp_LinksKept).
    std::unique_ptr<TCloneable> FLinks;
};

}  // namespace vialtro
