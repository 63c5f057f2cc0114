#pragma once
// The small numeric steps of the slope lines of a road surface: splitting a
// length into equal steps no longer than a bound, and differences of angles
// or stations on a period (a ring road's length, a full turn).

namespace vialtro {

// n = Length / MaxStep rounded (halves to even), at least 1, and one more
// when Length / n still exceeds MaxStep; Step = Length / n. Returns n; a
// length or bound that is not a positive finite number gives 1 step of the
// whole length (or of 0).
int SplitIntoSteps(double Length, double MaxStep, double& Step);
// b - a going forward on the period c: b + c when a > b.
double PeriodicForwardDifference(double a, double b, double c);
// b - a the short way round the period c.
double PeriodicDifference(double a, double b, double c);
// a brought back into [0, b] by one period: a - b above b, a + b below 0.
double WrapPeriod(double a, double b);

}  // namespace vialtro
