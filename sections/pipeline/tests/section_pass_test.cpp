// Many sections computed in one pass by several workers give what
// computing them one by one in order gives.
#include "sections/pipeline/section_pass.h"
#include "sections/pipeline/tests/section_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// A set of 60 sections over grounds in cut, in fill, across both and out
// of reach (whose computation fails with its messages), from one typical
// section.
struct PassFixture {
    TypicalSectionFixture f{{{-40, 100}, {40, 100}}};
    std::vector<TDiatomh*> sections;

    PassFixture()
    {
        for (int32_t i = 0; i < 60; ++i) {
            TDiatomh* d = nullptr;
            EXPECT_TRUE(f.set.NewDiatByKmAA("s" + std::to_string(i), 600 + 7 * i, DiaMode::dmIndexed, d));
            d->Errors = f.set.Errors.get();
            d->MeTypikh = 1;
            d->AxesRef = f.dia->AxesRef;
            d->Axes = f.dia->Axes;
            d->FytDepth = f.dia->FytDepth;
            d->FytType = f.dia->FytType;
            d->FytYfistamenosDel = f.dia->FytYfistamenosDel;
            const double lift = 6 * std::sin(i * 0.7);
            const double tilt = (i % 3 - 1) * 0.15;
            TCurve* g = d->Fys();
            if (i % 17 == 5) {
                g->NewPoint(-1, spPoint, -8, 300, 0);
                g->NewPoint(-1, spPoint, 8, 300, 0);
            } else {
                for (double x = -40; x <= 40; x += 8)
                    g->NewPoint(-1, spPoint, x, 100 + lift + tilt * x + 0.3 * std::cos(x + i), 0);
            }
            sections.push_back(d);
        }
    }
    std::string Dump() const
    {
        std::string text = "build " + std::to_string(f.set.BuildInfo.SecBuildNo) + "\n";
        for (const TDiatomh* d : sections)
            text += DumpSection(*d, d->CalcOk);
        for (const std::string& m : f.Messages())
            text += "message " + m + "\n";
        return text;
    }
};

}  // namespace

TEST(SectionPass, WorkersGiveTheResultOfComputingTheSectionsOneByOne)
{
    PassFixture one;
    int32_t okOne = 0;
    for (TDiatomh* d : one.sections)
        okOne += TSectionComputation(*d, one.f.typ.get(), &one.f.source.Diagrams).ComputeSection(false, false, true);

    PassFixture many;
    TSectionPass pass;
    pass.Sections = many.sections;
    pass.Typikh = many.f.typ.get();
    pass.NewTypikh = [&] {
        return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(many.f.typ->CloneObject(&many.f.source).release()));
    };
    pass.Diagrams = &many.f.source.Diagrams;
    pass.Workers = 4;
    EXPECT_EQ(ComputeSections(pass), okOne);
    EXPECT_GT(okOne, 50);
    EXPECT_LT(okOne, 60);
    EXPECT_EQ(many.Dump(), one.Dump());

    // Again, over sections that hold the results and messages of the first
    // pass.
    for (TDiatomh* d : one.sections)
        TSectionComputation(*d, one.f.typ.get(), &one.f.source.Diagrams).ComputeSection(false, false, true);
    pass.Workers = 3;
    ComputeSections(pass);
    EXPECT_EQ(many.Dump(), one.Dump());
}
