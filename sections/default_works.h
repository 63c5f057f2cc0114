#pragma once
// The works and families that section curves, areas and points carry by
// code, as a catalogue answers them; and the catalogue every new set starts
// with, which answers while a set has no catalogue of its own (its names in
// the interface's language).
#include <cstdint>
#include <string>

namespace vialtro {

struct RSectionWork {
    int32_t eCode = 0;
    int32_t fCode = 0;
    std::string Name;
};

struct RSectionFamily {
    int32_t fCode = 0;
    std::string Name;
    // The family the family's curves are trimmed and closed against, and
    // its rule (2: no trimming).
    bool HasTarget = false;
    int32_t Target = 0;
    int32_t TargetRule = 0;
};

class TSectionWorks {
public:
    virtual ~TSectionWorks() = default;
    // The work of a code; the default work (work 0 of family 0) for a code
    // the catalogue does not hold.
    virtual RSectionWork Ergasia(int32_t eCode) const = 0;
    virtual RSectionFamily Family(int32_t fCode) const = 0;
};

// The default catalogue's families and works.
class TDefaultSectionWorks : public TSectionWorks {
public:
    RSectionWork Ergasia(int32_t eCode) const override;
    RSectionFamily Family(int32_t fCode) const override;
};

const TSectionWorks& DefaultSectionWorks();

}  // namespace vialtro
