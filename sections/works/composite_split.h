#pragma once
// A composite section handed back to its sub-sections: each receives the
// part of the composite section's curves (and, with one design line per
// road, areas) that lies between the splitters of its road, in its own
// offsets.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TDiatomh;
class TSec;
class TWorksClosing;

// Every sub-section record in join order, valid or not, is prepared (the
// composite section's locked ground splitters of its road, every curve but
// the ground and the guides removed) and receives its part. With one design
// line for all roads each sub-section is computed afterwards; the names of
// those whose computation failed are appended to failed. False when any
// failed.
bool SplitComp_AllCurves(TDiatomh& comp, TWorksClosing& closing, std::vector<std::string>& failed);

// Every composite section of a composite set split back into its
// sub-sections, then the outcome shown: that all went well, or which
// sub-sections could not be computed.
void Comp_SplitDiatsFromComposite(TSec& set, TWorksClosing& closing);

}  // namespace vialtro
