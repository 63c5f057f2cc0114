#pragma once
// Works and typical sections carried from one section set into another:
// the codes of the source's works catalogue translated into the receiver's
// (adding what it lacks), and each typical section mapped onto an equal one
// of the receiver or added to it.
#include "sections/typical/typ_slopes.h"

#include <cstdint>
#include <memory>

namespace vialtro {

class TErgasies;
class TTypikh;

// The typical sections of a section set, as the transfer sees them.
class TTypikhSet {
public:
    virtual ~TTypikhSet() = default;
    virtual int32_t TypikhCount() const = 0;
    virtual TTypikh* TypikhAt(int32_t index) const = 0;
    // Takes the typical section over and gives it its id.
    virtual TTypikh& AddTypikh(std::unique_ptr<TTypikh> typ) = 0;
    // The owner new typical sections get.
    virtual TCloneable* TypikhOwner() = 0;
};

// The target's families, columns and works become copies of the source's.
void CopySectionWorks(TErgasies& source, TErgasies& target);
// Conversion tables (indexed by a source code) of works and columns; the
// columns and works the target lacks are added to it.
void MatchSectionWorks(TErgasies& source, TErgasies& target, TConvArray& workConv, TConvArray& colConv);
// A conversion table of typical-section ids; a source typical section equal
// to none of the target is added as a clone named "1. " and its name, its
// works converted.
void MatchSectionTypicals(const TTypikhSet& source, TTypikhSet& target, const TConvArray& workConv,
                          TConvArray& typConv);

}  // namespace vialtro
