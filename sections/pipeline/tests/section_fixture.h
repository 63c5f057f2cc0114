#pragma once
// A section of a set computed with the default three-layer typical section
// at station 500 with its main axis at (0, 100), in a road of 3.5 m
// carriageways, over a ground of the test's choice.
#include "sections/diatomh.h"
#include "sections/pipeline/closing.h"
#include "sections/pipeline/compute_section.h"
#include "sections/sec_set.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_typikh.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::test {

inline std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    return b;
}

// The section's curves with their points and codes, its areas and its
// computed columns, as text.
inline std::string DumpSection(const TDiatomh& d, bool ok)
{
    std::ostringstream o;
    o << "section " << d.Name() << " ok " << ok << " cut/fill left " << d.XomStateL << " right " << d.XomStateR
      << " carriageways " << d.OdoLid << " " << d.OdoRid << " slopes " << d.PranhLid << " " << d.PranhRid << "\n";
    o << "axis " << Num(d.Axes[2].X) << " " << Num(d.Axes[2].Y) << "\n";
    for (const TCurve* c : d.Curves) {
        o << "curve " << c->id << " work " << c->eCode() << " family " << c->fCode << " branch " << c->Klados
          << " side " << c->Side() << " order " << c->CalcOrder() << " auto " << c->AutoRemove << " points "
          << c->Count() << "\n";
        for (int32_t i = 0; i < c->Count(); ++i) {
            const TSecPoint& p = c->Point(i);
            o << "  " << Num(p.X()) << " " << Num(p.Y()) << " f " << p.fCode << " e " << p.eCode << " side "
              << p.Side << " what " << p.IsWhat << "/" << p.IsWhatSide << " dims " << p.DimSet << "\n";
        }
    }
    for (const TEmbado* e : d.Embada) {
        o << "area work " << e->eCode() << " kind " << e->Kind << " curve " << e->CurveId << " area "
          << Num(e->Embado()) << " length " << Num(e->Mhkos()) << " points " << e->Count() << "\n";
        for (int32_t i = 0; i < e->Count(); ++i)
            o << "  " << Num(e->GetPointX(i)) << " " << Num(e->GetPointY(i)) << "\n";
    }
    for (int32_t i = 0; i < d.CalcedSthles.Count(); ++i) {
        const auto& c = *static_cast<const TCalcedSthlh*>(d.CalcedSthles[i]);
        o << "column " << c.sCode << " length " << Num(c.Mhkos) << " area " << Num(c.Embado) << " count " << c.trMetra
          << "\n";
    }
    return o.str();
}


struct TypicalSectionFixture {
    TSec set;
    TStationSet source;
    TDiatomh* dia = nullptr;
    std::unique_ptr<TTypikh> typ;

    explicit TypicalSectionFixture(const std::vector<std::pair<double, double>>& ground)
    {
        source.SetDiagram(0, 100);
        for (int32_t side : {-1, 1}) {
            source.SetDiagram(2 * side, 3.5);
            source.SetDiagram(3 * side, 5);
            source.SetDiagram(4 * side, -2.5);
            source.SetDiagram(5 * side, 0);  // no existing road
        }
        set.NewDiatByKmAA("0+500", 500, DiaMode::dmIndexed, dia);
        dia->Errors = set.Errors.get();
        dia->MeTypikh = 1;
        dia->AxesRef[2].YApoDiag = 0;
        dia->AxesRef[2].Dy = 100;
        dia->AxesRef[2].XApoDiag = 0;
        dia->Axes[2] = {0, 100};
        typ = std::make_unique<TTypikh>(&source);
        typ->DefaultPranh();
        typ->Default3Str();
        typ->KmAA = 500;
        // What a section takes from its typical section when assigned.
        dia->DyoKladoi = typ->DyoKladoi;
        dia->FytDepth = typ->FytDepth;
        dia->FytType = typ->FytType;
        dia->FytEpixLeft = typ->FytEpixLeft;
        dia->FytEpixRight = typ->FytEpixRight;
        dia->FytOrygLeft = typ->FytOrygLeft;
        dia->FytOrygRight = typ->FytOrygRight;
        dia->FytYfistamenosDel = typ->FytYfistamenosDel;
        SetGround(ground);
    }
    // The typical section switched to two branches, whose axes lie offset
    // left and right of the main axis at its height, with carriageways
    // reaching width from the main axis and shoulders 1.5 m further.
    void MakeTwoBranches(double offset, double width)
    {
        typ->DyoKladoi = true;
        typ->MakeKladoiValid();
        dia->DyoKladoi = true;
        for (size_t a : {0u, 1u}) {
            dia->AxesRef[a].Dx = offset;
            dia->AxesRef[a].XApoDiag = 0;
            dia->AxesRef[a].Dy = 100;
            dia->AxesRef[a].YApoDiag = 0;
        }
        for (int32_t side : {-1, 1}) {
            source.SetDiagram(2 * side, width);
            source.SetDiagram(3 * side, width + 1.5);
        }
    }
    void SetGround(const std::vector<std::pair<double, double>>& pts)
    {
        TCurve* g = dia->Fys();
        g->ClearPoints();
        for (auto [x, y] : pts)
            g->NewPoint(-1, spPoint, x, y, 0);
    }
    bool Compute(const TSectionStages* stages = nullptr)
    {
        TSectionComputation c(*dia, typ.get(), &source.Diagrams, stages ? stages : &Stages);
        return c.ComputeSection(false, false, true);
    }
    // The table of stages in use: the default one, with a ground outline
    // that is the ground line itself while the topsoil stage is not in the
    // table.
    TSectionStages Stages = [] {
        TSectionStages s = DefaultSectionStages();
        if (!s.AddFytika)
            s.AddFytika = [](TSectionComputation& c) {
                RefillGroundOutline(c.Dia);
                return true;
            };
        return s;
    }();
    std::vector<std::pair<double, double>> Tex() const
    {
        std::vector<std::pair<double, double>> pts;
        TCurve* t = dia->Tex();
        for (int32_t i = 0; i < t->Count(); ++i)
            pts.emplace_back(t->Point(i).X(), t->Point(i).Y());
        return pts;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> m;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            m.push_back(set.Errors->Item(i)->Msg.Mess);
        return m;
    }
};

}  // namespace vialtro::test
