#pragma once
// THotInfo: the hover fade of dock titles, dock buttons, splitter buttons
// and overlay panels. The factor runs from 0 (resting) to 1 (hot); a full
// fade takes 500 ms of the 32-bit millisecond tick count, across its wrap.
#include <cstdint>

namespace vialtro {

struct THotInfo {
    bool Hot = false;
    double ChangeStart = 0;
    double ChangeFactor = 0;
    uint32_t ChangeTime = 0;
    double ChangeDuration = 0;
    void SetHot(bool AHot, uint32_t Time);
    // Whether the factor still differed from its target before this tick.
    bool UpdateFade(uint32_t Time);
};

}  // namespace vialtro
