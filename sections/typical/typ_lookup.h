#pragma once
// What the parts of a typical section ask of the typical section that owns
// them: its carriageways and slope sets by id, and the works catalogue of
// its section set. The typical section answers; a part finds it as the
// nearest object of its owner chain that answers.
#include "sections/typ_root.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TErgasies;
class TTypOdostrosia;
class TTypPranes;

// The kind bit of a typical section (TTypikhLookup).
inline constexpr uint32_t ckTypikhLookup = 1u << 8;

class TTypikhLookup : public TTypRoot {
public:
    explicit TTypikhLookup(TCloneable* aOwner = nullptr) : TTypRoot(aOwner) { AddKind(ckTypikhLookup); }
    // nullptr when none has that id.
    virtual TTypOdostrosia* OdostrosiaById(int32_t id) const = 0;
    virtual TTypPranes* PranesById(int32_t id) const = 0;
    // The catalogue of the section set; nullptr outside one.
    virtual TErgasies* Ergasies() const = 0;
};

// The nearest object of the chain from o upwards (o and the root included)
// that is a typical section; nullptr when none is.
inline TTypikhLookup* TypikhOf(const TCloneable* o)
{
    for (TCloneable* c = const_cast<TCloneable*>(o); c; c = c->Owner)
        if (c->HasKind(ckTypikhLookup))
            return static_cast<TTypikhLookup*>(c);
    return nullptr;
}

}  // namespace vialtro

namespace vialtro {

// What a typical section asks of the section set that owns it: the works
// catalogue and the descriptor its blocks are named by.
class TTypikhOwner {
public:
    virtual ~TTypikhOwner() = default;
    virtual TErgasies* TypErgasies() const = 0;
    virtual std::string TypDescriptor() const = 0;
};

}  // namespace vialtro
