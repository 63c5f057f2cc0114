// The closings, the topsoil and the slope rounding on degenerate sections:
// empty and one-point lines, coincident points, vertical ground steps,
// huge and non-finite coordinates, and random lines against a cut. They
// must end, fail their step when they cannot do it, and leave memory sound.
#include "sections/pipeline/closing.h"
#include "sections/pipeline/sek_closing.h"
#include "sections/pipeline/slope_rounding.h"
#include "sections/pipeline/topsoil.h"

#include "sections/pipeline/tests/section_test_support.h"
#include "sections/tests/curve_fixture.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {


}  // namespace

// Runs 8 grounds in 4 modes, 32 sections in all, through the same chain of steps. Most results are
// ignored on purpose: a step may fail on such input, but it has to return. Each step meets
// whatever the earlier ones left in the section.
TEST(DegenerateSections, EveryStepEndsOnEmptyOnePointCoincidentVerticalHugeAndNonFiniteLines)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TXY> grounds = {
        {},
        {{0, 1}},
        {{0, 1}, {0, 1}, {0, 1}},
        {{-20, 0}, {-5, 0}, {-5, 3}, {20, 3}},
        {{-20, 0}, {-20, 0}, {20, 0}, {20, 0}},
        {{-1e12, 0}, {1e12, 1e9}},
        {{-20, 0}, {0, nan}, {20, 0}},
        {{-2, 0}, {2, 0}},
    };
    for (size_t g = 0; g < grounds.size(); ++g) {
        for (int32_t mode : {1, 2, 3, 4}) {
            SCOPED_TRACE(::testing::Message() << "ground " << g << " mode " << mode);
            TCurveTestSection s;
            TErgasies works;
            works.Defaults();
            s.set.Catalogue = &works;
            // The ground outline is refilled after the ground changes, so that the steps start
            // from the same degenerate line.
            SetPoints(s.section.Fys(), grounds[g]);
            RefillGroundOutline(s.section);
            SetPoints(s.section.Tex(), {{-10, 0}, {-4, 4}, {4, 4}, {10, 0}});
            SetPoints(s.section.TexPer(), {{-10, 0}, {-4, 4}, {4, 4}, {10, 0}});
            s.section.FytType = mode;
            s.section.FytDepth = 0.3;
            s.section.CalcWithEmbado = true;
            // Mode 4 brings its own topsoil line, here three coincident points, so the topsoil
            // steps meet a line without length.
            if (mode == 4) {
                TCurve* t = s.section.NewCurveByEKS(3, klSingle, sdCentre);
                SetPoints(t, {{0, 0}, {0, 0}, {0, 0}});
            }
            AddFytika(s.section, nullptr);
            FixFytikaApoPranh(s.section);
            CalcFytika(s.section);
            // Fetched anew, because the topsoil steps above may have made or deleted the line.
            if (TCurve* t = s.section.Fyt()) {
                // The loop starts one before the first index and ends one past the last, so both
                // out-of-range positions are tried. Count is read again on each turn, in case a
                // toggle changes it.
                for (int32_t i = -1; i <= t->Count(); ++i)
                    ToggleFyt(s.section, i, nullptr);
                SetFytikaUp(s.section, t, -3, 3);
                TrimFytikaEnds(*t);
            }
            // These work lines take the degenerate points of the ground too, so the closing steps
            // get a poor line as well as a poor target.
            for (int32_t work : {32, 12}) {
                TCurve* line = s.section.NewCurveByEKS(work, klSingle, sdCentre);
                SetPoints(line, grounds[g]);
            }
            CalcSek(s.section);
            CalcKStrosT(s.section);
            CalcSekCompositeOneTex(s.section);
            CalcKStrosTCompositeOneTex(s.section);
            TCurve* lining = s.section.NewCurveByEKS(10, klSingle, sdLeft);
            SetPoints(lining, grounds[g]);
            s.section.MeTypikh = 1;
            CalcEpendysh(s.section, false);
            double l = 0, r = 0;
            CalcOdostrosia(s.section, l, r);
            CalcSkafes(s.section);
            CalcFytikaComposite(s.section);
            // Calls the general closing with each number from 1 to 23, whether or not the section
            // has lines of that family.
            for (int32_t f = 1; f <= 23; ++f)
                CalcGenCurves(s.section, f);

            vialtro::test::TStationSet stations;
            TTypikh typ(&stations);
            TTypPranes& slopes = typ.NewPranes(-1, "s");
            slopes.Rounded = true;
            s.section.PranhLid = s.section.PranhRid = slopes.id;
            // State 0 on the left and 1 on the right send the rounding through its cut and its
            // fill order in one call.
            s.section.XomStateL = 0;
            s.section.XomStateR = 1;
            // The outline is set back to the raw ground, as the closings above may have changed
            // it.
            SetPoints(s.section.FysPer(), grounds[g]);
            // With each point marked 1, the search for the slope's run stops at its index bound
            // and not at a change of mark.
            for (TSecPoint* p : s.section.Tex()->PList)
                p->IsWhat = 1;
            EXPECT_TRUE(CalcStrogPranon(s.section, typ));
            MakeEniaiesStroseis(s.section);
            MakeEniaiaEpendysh(s.section);
        }
    }
}

// Random lines closed against a trench: every outcome is success or a
// refusal with one message, and a refusal changes neither line nor outline.
TEST(DegenerateSections, RandomExcavationLevelLinesAreClosedOrRefusedCleanly)
{
    // The fixed seed repeats the same lines on each run with the same library, so the k printed by
    // a failure finds its case again.
    std::mt19937 rng(74);
    // The ranges reach past the ground's ends at -20 and 20, below the trench floor at 2 and above
    // the ground at 10. Lines may therefore miss the trench, cross it several times or lie wholly
    // outside.
    std::uniform_real_distribution<double> x(-25, 25), y(-2, 14);
    // A count of 1 is included, so lines without a segment occur as well.
    std::uniform_int_distribution<int> count(1, 6);
    for (int k = 0; k < 300; ++k) {
        TCurveTestSection s;
        TErgasies works;
        works.Defaults();
        s.set.Catalogue = &works;
        SetPoints(s.section.Fys(), {{-20, 10}, {20, 10}});
        RefillGroundOutline(s.section);
        SetPoints(s.section.SekPer(), {{-20, 10}, {20, 10}});
        // The trench sides cross the ground at 10 where x is -12.2 and 12.2: from (-14, 12) to
        // (-5, 2) the line drops 2 of its 10 in the first 1.8 of 9.
        SetPoints(s.section.Tex(), {{-14, 12}, {-5, 2}, {5, 2}, {14, 12}});
        TXY pts;
        const int n = count(rng);
        for (int i = 0; i < n; ++i)
            pts.emplace_back(x(rng), y(rng));
        TCurve* line = s.section.NewCurveByEKS(32, klSingle, sdCentre);
        SetPoints(line, pts);
        // Both states are taken before the call, since a refusal is judged by comparing with them.
        const TXY before = XYs(*line);
        const int32_t outlineBefore = s.section.SekPer()->Count();
        const bool ok = CloseSek(line, s.section.Tex(), true, true);
        if (!ok) {
            EXPECT_EQ(s.set.Texts().size(), 1u) << k;
            EXPECT_EQ(XYs(*line), before) << k;
            EXPECT_EQ(s.section.SekPer()->Count(), outlineBefore) << k;
            // A refusal must not leave an area behind either.
            EXPECT_EQ(s.section.Embada.Count(), 0) << k;
        } else {
            EXPECT_GE(line->Count(), 2) << k;
        }
    }
}
