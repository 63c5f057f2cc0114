#pragma once
// The join of a line into another between its first and last crossing with
// it: the fill walls enter the ground outline this way.
namespace vialtro {

class TCurve;

// A's first and last crossing with B, in the order along A (the last
// dropped while it coincides with the first within 1e-5): B's part between
// them is replaced by A's part between them and the result written into N,
// which may be B. False, N unchanged, with fewer than two crossings.
bool JoinAtoBinNByEnds(TCurve& A, TCurve& B, TCurve& N);

}  // namespace vialtro
