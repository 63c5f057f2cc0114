#pragma once
// What the area items and the line joins of a section ask of the section
// set about its earthwork catalogue: the catalogue itself and the largest
// cross slope of its road options. An item finds the nearest object of its
// owner chain that answers; without one (or while the set keeps no
// catalogue of its own) the built-in catalogue answers.
#include <cstdint>

namespace vialtro {

class TCloneable;
class TErgasies;

class TSectionCatalogueHost {
public:
    virtual ~TSectionCatalogueHost() = default;
    // The set's catalogue; nullptr while it has none.
    virtual TErgasies* SectionErgasies() const = 0;
    // The road options' largest cross slope, percent.
    virtual double SectionMaxEpiklish() const = 0;
};

// The nearest host of the chain from o upwards; nullptr when none answers.
TSectionCatalogueHost* SectionCatalogueHostOf(const TCloneable* o);
// The catalogue of the set o belongs to, or the built-in one.
TErgasies& SectionErgasiesOf(const TCloneable* o);
// The set's largest cross slope, or that of new road options (10).
double SectionMaxEpiklishOf(const TCloneable* o);

}  // namespace vialtro
