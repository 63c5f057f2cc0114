#pragma once
// The long road's profile of the profile benchmarks.
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

// Fills a profile: stations 5 m apart, ground lines of gentle waves, grade
// lines of PIs every (length / 300) with curves that fit.
inline void FillProfile(TLse& lse, int stations, int groundLines, int gradeLines, int pis)
{
    std::vector<TMhkoLine*> grounds;
    for (int g = 0; g < groundLines; ++g)
        grounds.push_back(lse.NewMLine());
    lse.CurrentMhko = 0;
    for (int i = 0; i < stations; ++i) {
        TSection* s = lse.NewSection(-1);
        s->x = 5.0 * i;
        s->Name = "Σ" + std::to_string(i);
        for (int g = 0; g < groundLines; ++g)
            grounds[static_cast<size_t>(g)]->Addpoint(-1, 100 + 8 * std::sin(i * 0.003 + g) - 1.5 * g, true);
    }
    const double length = 5.0 * (stations - 1);
    for (int p = 0; p < gradeLines; ++p) {
        TPolyLine* grade = lse.NewPLine();
        for (int k = 0; k < pis; ++k)
            grade->Addpoint(-1, length * k / (pis - 1), 100 + 6 * std::sin(k * 0.4 + p) + p)->_ArcRadius = 800;
        grade->CalcAllPIs();
    }
}

}  // namespace vialtro
