#pragma once
// TKorVars: the work record of one curve-group computation. The routine of
// a curve kind loads it from the vertex and its neighbours, derives every
// other value in it, checks the group against its neighbours and writes the
// results back into the vertex and its elements.
#include "core/real_point.h"

namespace vialtro {

// Result codes of the curve-group routines.
inline constexpr int KorOk = 0;
inline constexpr int KorBadInput = 1;  // missing or inconsistent input; a message names the field
inline constexpr int KorFailed = 3;    // the group cannot be built; the checks wrote their messages

struct TKorVars {
    int i = 0;  // the vertex being solved
    TRealPoint Prev, P, Next;
    // The vertex angles and the deflection 180 - Beta.
    double Alpha = 0, Delta = 0, Beta = 0, Lamda = 0, Gamma = 0;
    double S0 = 0;  // station of the start of the group
    double c = 0;   // distance from the previous vertex in the list
    double Zapo = 0, ZapoT = 0;        // run-off lengths of this group
    double PrevKAT = 0, PrevZapoT = 0;  // of the previous curve-carrying vertex
    bool TwoVertex = false;             // a group over two vertices

    // Inputs of a clothoid group.
    double R = 0, A1 = 0, L1 = 0, e1 = 0, A2 = 0, L2 = 0, e2 = 0;
    double MaxEpCurve = 0, MaxEpCurve2 = 0, DsCycle = 0, EpiklInLine = 0;

    // Derived values of a clothoid group.
    double xe1 = 0, ye1 = 0, Xm1 = 0, MT1 = 0, tau1 = 0;
    double xe2 = 0, ye2 = 0, Xm2 = 0, MT2 = 0, tau2 = 0;
    TRealPoint K, O, D, F1, F2, TS, SC, CS, ST, Z1, Z2, E1, E2, K1, K2, Kc;
    double KA = 0, KAT = 0, KDelta = 0, AE = 0, ATET = 0, AVDVA = 0;
    double H1 = 0, H2 = 0;  // from the start to the middle of the arc, and on to the end
    double Lc = 0;          // arc length
    double f = 0;           // central angle, degrees

    // The entry and exit clothoids' parameter, length and shift from two
    // records with the fields A, L and e.
    template <class TClothoid>
    void TakeClothoids(const TClothoid& in, const TClothoid& out)
    {
        A1 = in.A;
        L1 = in.L;
        e1 = in.e;
        A2 = out.A;
        L2 = out.L;
        e2 = out.e;
    }
};

// The work record of a basket curve: three arcs turning the same way, the
// side arcs R1 and R3 around the middle arc R, shifted by p1 and p3 against
// the entering and leaving tangents. KA and KAT of the base are the tangent
// lengths T1 and T3 from the vertex to the curve's start A and end E; K1, K2
// and K3 are the vertices of the three arcs, F1 and F3 the feet of the middle
// centre on the tangents, H1 the length from A to the middle of the middle arc.
struct TKanistrVars : TKorVars {
    double R1 = 0, R3 = 0, p1 = 0, p3 = 0;
    double theta1 = 0, theta2 = 0, theta3 = 0;  // central angles, degrees
    double L2 = 0;                              // length of the middle arc
    double H3 = 0;                              // from the middle of the middle arc to E
    TRealPoint S, C, F3, A, E, O1, O3, K3, B1, B3, Dlt;
};

}  // namespace vialtro
