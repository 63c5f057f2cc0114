#pragma once
// The closing of the lines that split an earthwork into two materials: the
// excavation level inside a cut (family 23, against the excavation-level
// outline) and the embankment-material line inside a fill (family 9,
// against the embankment-material outline). A line is cut to the design
// line, or past its end to the outline, checked to lie between the two,
// bounds its areas with them and is joined into the outline, so that the
// next line of its family closes against the outline that holds it.
//
// Every failure leaves the line, the outline and the section's areas as
// they were: the work is done on copies until the line is accepted.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;

// main closed against the design line aTex and the excavation-level
// outline (created when missing); the areas built WithEmbado, the failures
// reported ErrorsOn. False when main or aTex is missing or the line is
// refused; true, nothing changed, when the design line does not cross the
// outline twice.
bool CloseSek(TCurve* main, TCurve* aTex, bool WithEmbado, bool ErrorsOn);
// The same against the embankment-material outline: the line must lie
// below the design line and above the outline.
bool CloseKStrosT(TCurve* main, TCurve* aTex, bool WithEmbado, bool ErrorsOn);

// A composite section of one design line: the outline refilled from the
// ground outline, then every excavation-level (embankment-material) line in
// id order closed against the first design line whose X range overlaps its
// own, while all succeed. A line that no design line covers ends the walk
// with false and no message.
bool CalcSekCompositeOneTex(TDiatomh& section);
bool CalcKStrosTCompositeOneTex(TDiatomh& section);

}  // namespace vialtro
