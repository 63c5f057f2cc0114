/*
 * Answers an item's questions about its set by climbing the owner chain, starting at the item
 * itself, to the nearest object of the class asked for.
 */
#include "sections/section_catalogue.h"

#include "document/cloneable.h"
#include "sections/curve.h"
#include "sections/works_catalogue.h"

namespace vialtro {

namespace {

template <class T>
const T* NearestOf(const TCloneable* o)
{
    for (const TCloneable* c = o; c; c = c->Owner)
        if (const auto* h = dynamic_cast<const T*>(c))
            return h;
    return nullptr;
}

}  // namespace

const TErgasies& SectionErgasiesOf(const TCloneable* o)
{
    const TCurveHost* host = NearestOf<TCurveHost>(o);
    // Only the nearest host is asked; if it has no catalogue, the built-in one answers and the
    // climb does not go on.
    const TErgasies* works = host ? host->CurveCatalogue() : nullptr;
    return works ? *works : BuiltInErgasies();
}

double SectionMaxEpiklishOf(const TCloneable* o)
{
    const TSectionOptionsHost* host = NearestOf<TSectionOptionsHost>(o);
    return host ? host->SectionMaxEpiklish() : 10;
}

}  // namespace vialtro
