// The clothoid values of the vertex data dialog: completion, suggestions
// and writing them into the vertex.
#include "road/vertex_curve_values.h"

#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

constexpr int32_t ComboKorTypes[] = {KorClassic, KorTwoClassic, KorKanistr, KorCubic, KorTwoArcs, KorEgg};

// The given value of the side by the edit type.
bool CompleteSide(double R, double& A, double& L, double& e, int EditType)
{
    return KlothParams(R, A, L, e, EditType);
}

}  // namespace

int32_t KoryfhComboKorType(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(ComboKorTypes)) ? ComboKorTypes[index] : -1;
}

int KoryfhComboIndex(int32_t korType)
{
    for (int i = 0; i < static_cast<int>(std::size(ComboKorTypes)); ++i)
        if (ComboKorTypes[i] == korType)
            return i;
    return -1;
}

void ClassicLengthRange(double R, double Beta, double& Lmin, double& Lmax)
{
    const double g = 200 - Beta * 10 / 9;
    Lmin = std::max(std::min(R * g / 159.154925, R), R / 3);
    Lmax = std::max(std::min(R * g / 73.2112655, R), R / 3);
}

bool CompleteClassic(TKloth& K, double Beta, int EditType)
{
    const double delta = NormalizeAngle360(180 - Beta);
    const double limit = std::sqrt(std::numbers::pi) * K.R;
    if (!CompleteSide(K.R, K.A1, K.L1, K.e1, EditType) || !KlothParamFits(K.R, K.A1, delta) ||
        !CompleteSide(K.R, K.A2, K.L2, K.e2, EditType) || !KlothParamFits(K.R, K.A2, delta) ||
        !KlothsFitAngle(K.R, K.A1, K.A2, delta))
        return false;
    return !(K.A1 > limit || K.A2 > limit);
}

void SuggestClassicLengths(TKloth& K, double Beta, int Kind, double DefaultR)
{
    if (K.R == 0)
        K.R = DefaultR;
    double Lmin = 0, Lmax = 0;
    ClassicLengthRange(K.R, Beta, Lmin, Lmax);
    const double L = Kind == 1 ? Lmin : Kind == 2 ? Lmax : (Lmin + Lmax) / 2;
    K.L1 = K.L2 = L;
    KlothParams(K.R, K.A1, K.L1, K.e1, 1);
    KlothParams(K.R, K.A2, K.L2, K.e2, 1);
}

TKloth ClassicOfVertex(const TRoadPI& Vertex)
{
    TKloth K;
    if (Vertex.ElementCount() < 3)
        return K;
    if (const auto* arc = dynamic_cast<const TCycleElement*>(Vertex.Element(1)))
        K.R = arc->R;
    if (const auto* in = dynamic_cast<const TTransitionFields*>(Vertex.Element(0))) {
        K.A1 = in->A;
        K.L1 = in->L;
        K.e1 = in->e;
    }
    if (const auto* out = dynamic_cast<const TTransitionFields*>(Vertex.Element(2))) {
        K.A2 = out->A;
        K.L2 = out->L;
        K.e2 = out->e;
    }
    return K;
}

bool ApplyClassic(TRoad& Road, TRoadPI& Vertex, const TKloth& K)
{
    const int i = Road.IndexOfPI(&Vertex);
    if (i <= 0 || i >= Road.PICount() - 1)
        return false;
    Vertex.KorType = KorClassic;
    Vertex.DefaultElements();
    if (TRoadPI* next = Road.iPI(i + 1); next && next->KorType == KorAuxiliary) {
        next->KorType = KorClassic;
        next->DefaultElements();
    }
    auto* in = dynamic_cast<TKlothElement*>(Vertex.Element(0));
    auto* arc = dynamic_cast<TCycleElement*>(Vertex.Element(1));
    auto* out = dynamic_cast<TKlothElement*>(Vertex.Element(2));
    if (!in || !arc || !out)
        return false;
    arc->R = K.R;
    arc->e1 = K.e1;
    arc->e2 = K.e2;
    in->R = out->R = K.R;
    in->A = K.A1;
    in->L = K.L1;
    in->e = arc->e1;
    out->A = K.A2;
    out->L = K.L2;
    out->e = arc->e2;
    return true;
}

}  // namespace vialtro
