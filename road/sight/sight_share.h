#pragma once
// The share of a road on which the available sight distance is at least
// the needed one times the road's multiplier, for one direction of travel,
// as the message the engineer reads.
#include <string>

namespace vialtro {
class TRoad;
}

namespace vialtro::sight {

struct TSightShareMessage {
    bool Error = false;
    std::string Text;  // translated
};

// Both: both directions chosen (an error: one is needed). Otherwise Left
// chooses travel from the road's end to its start, else start to end. An
// error when that direction's total available curve or its ratio is not
// computed; else the ratio in percent with 2 decimals and the road's
// multiplier of the needed distance.
TSightShareMessage SightShareMessage(const TRoad& Road, bool Left, bool Both);

}  // namespace vialtro::sight
