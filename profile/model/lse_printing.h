#pragma once
// TLsePrinting: what the profile model reads of its print job: the scales,
// the height ratio, the flag layout, the print styles by code and the
// output driver a page prints on. The print job itself (its pages and
// their layout) extends it.
#include "profile/model/line_header.h"

#include <cstdint>

namespace vialtro {

class TGenericOutput;

class TLsePrinting {
public:
    // Scales 1:1000 and 1:100, wide flags, the default print styles.
    TLsePrinting();
    virtual ~TLsePrinting() = default;

    // Appends the default print styles of codes 0 (height differences),
    // 1 (PI flags) and 5 (curve start and end flags) that are missing.
    void DefPrintsDefaults();

    int32_t PrintScaleX = 1000;
    int32_t PrintScaleY = 100;
    double PRatio = 10.0;  // elevations are multiplied by it on paper
    bool NarrowFlags = false;
    TLineAxesList DefPrints;
    // The driver of the page being printed; nothing outside printing.
    TGenericOutput* Prn = nullptr;
};

}  // namespace vialtro
