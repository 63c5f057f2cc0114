#pragma once
// What the area items and the line joins of a section ask of its section
// set: the earthwork catalogue (through the section, as its curves ask it)
// and the largest cross slope of the road options. An item finds the
// nearest object of its owner chain that answers; without one the built-in
// catalogue and the options of a new set answer.
#include <cstdint>

namespace vialtro {

class TCloneable;
class TErgasies;

class TSectionOptionsHost {
public:
    virtual ~TSectionOptionsHost() = default;
    // The road options' largest cross slope, percent.
    virtual double SectionMaxEpiklish() const = 0;
};

// The catalogue of the section o belongs to, or the built-in one.
const TErgasies& SectionErgasiesOf(const TCloneable* o);
// The set's largest cross slope, or that of new road options (10).
double SectionMaxEpiklishOf(const TCloneable* o);

}  // namespace vialtro
