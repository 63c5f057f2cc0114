/*
 * Measured values and hand-added ones sit in separate fields of a column, so either kind can be
 * cleared without touching the other. Each entry point ends in the same packing, which keeps a
 * column as long as one kind still has something in it. A recompute clears the measured fields
 * first, then sums over the areas and finds each column by its code.
 */
#include "sections/pipeline/computed_columns.h"

#include "sections/diatomh.h"
#include "sections/works_catalogue.h"

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

TCalcedSthlh* Column(const TDiatomh& dia, int32_t i) { return static_cast<TCalcedSthlh*>(dia.CalcedSthles[i]); }

bool Empty(const TCalcedSthlh& c)
{
    constexpr double Zero = 1e-12;
    return std::fabs(c.Mhkos) <= Zero && std::fabs(c.mPlus) <= Zero && std::fabs(c.Embado) <= Zero &&
           std::fabs(c.ePlus) <= Zero && c.trMetra == 0;
}

}  // namespace

void CalcedSthlesPack(TDiatomh& dia)
{
    // Runs backwards so that a deletion doesn't shift the columns still to be tested.
    for (int32_t i = dia.CalcedSthles.Count() - 1; i >= 0; --i)
        if (Empty(*Column(dia, i)))
            dia.CalcedSthles.Delete(i);
}

void CalcedSthlesZeroAuto(TDiatomh& dia)
{
    for (int32_t i = 0; i < dia.CalcedSthles.Count(); ++i) {
        TCalcedSthlh& c = *Column(dia, i);
        c.Mhkos = 0;
        c.Embado = 0;
        c.trMetra = 0;
    }
    CalcedSthlesPack(dia);
}

void CalcedSthlesZeroPlus(TDiatomh& dia)
{
    for (int32_t i = 0; i < dia.CalcedSthles.Count(); ++i) {
        TCalcedSthlh& c = *Column(dia, i);
        c.ePlus = 0;
        c.mPlus = 0;
    }
    CalcedSthlesPack(dia);
}

void CalcedSthlesCompute(TDiatomh& dia, const TErgasies& catalogue)
{
    // Columns with hand-added values survive this and are found again by code below, so those
    // values stay with their column.
    CalcedSthlesZeroAuto(dia);
    for (const TEmbado* e : dia.Embada) {
        const TErgasiaItem& work = catalogue.Ergasia(e->eCode());
        for (int32_t k = 0; k < work.SeSthlh.Count(); ++k) {
            const TFactorItem* f = work.SeSthlh.Item(k);
            if (!f)
                continue;
            int32_t at = dia.CalcedSthles.KeyExist(f->sCode);
            if (at < 0) {
                auto c = std::make_unique<TCalcedSthlh>();
                c->sCode = f->sCode;
                at = dia.CalcedSthles.Add(std::unique_ptr<TKeyItem>(c.release()));
            }
            TCalcedSthlh& c = *Column(dia, at);
            // One area can feed several columns: an area of 10 with factors 1 and 0.5 gives 10 to
            // one and 5 to the other, and each counts one.
            c.Mhkos += e->Mhkos() * f->Factor;
            c.Embado += e->Embado() * f->Factor;
            c.trMetra += 1;
        }
    }
    CalcedSthlesPack(dia);
}

}  // namespace vialtro
