// Golden dumps of three sections computed from the default three-layer
// typical section: in cut, in fill and across both. Each dump lists the
// curves with their points and codes, the areas and the computed columns,
// and the messages.
#include "sections/pipeline/tests/section_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace vialtro;
using namespace vialtro::test;

namespace {

std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    return b;
}

std::string Dump(const TypicalSectionFixture& f, bool ok)
{
    std::ostringstream o;
    const TDiatomh& d = *f.dia;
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
    for (const std::string& m : f.Messages())
        o << "message " << m << "\n";
    return o.str();
}

void ExpectGolden(const std::string& text, const char* name)
{
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / name;
    if (!std::filesystem::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream was;
    was << in.rdbuf();
    EXPECT_EQ(text, was.str()) << name;
}

}  // namespace

TEST(SectionGoldens, CutFillAndMixedSectionsFromTheDefaultTypicalSection)
{
    struct Case {
        const char* file;
        std::vector<std::pair<double, double>> ground;
    };
    const Case cases[] = {
        {"section_cut.txt", {{-40, 103}, {-10, 103.2}, {0, 103.5}, {12, 103.1}, {40, 102.8}}},
        {"section_fill.txt", {{-40, 95.2}, {-8, 95}, {0, 94.8}, {9, 95.1}, {40, 95.4}}},
        {"section_mixed.txt", {{-40, 108}, {-5, 101.5}, {0, 100}, {6, 98.4}, {40, 92}}},
    };
    for (const Case& k : cases) {
        TypicalSectionFixture f(k.ground);
        const bool ok = f.Compute();
        ExpectGolden(Dump(f, ok), k.file);
    }
}
