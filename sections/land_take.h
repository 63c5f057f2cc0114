#pragma once
// The land-take outline of a cross section made from its design outline.
namespace vialtro {

class TCurve;
class TDiatomh;

// The land-take outline anew: the design outline's points that carry a
// width or slope dimension mark, sorted by X.
void FillKatastroma(TDiatomh& section);
// The same into kat, a copy of the section's land-take outline.
void FillKatastroma(TDiatomh& section, TCurve& kat);

}  // namespace vialtro
