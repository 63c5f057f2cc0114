#pragma once
// A profile of 500 m with a ground line and a grade line of one vertical
// curve, in the print layout mode, its print job laid out on A4 pages at
// 1:1000 / 1:100 and printing on a recording driver.
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/tests/band_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace vialtro::testing {

struct TWorldFixture : ::testing::Test {
    TWorldFixture()
    {
        RegisterProfilePrintJob();
        Lse = std::make_unique<TLse>();
        Lse->LseDescriptor = "Lse_3";
        TMhkoLine* ground = Lse->NewMLine();
        for (int i = 0; i <= 25; ++i) {
            TSection* s = Lse->NewSection(-1);
            s->x = 20.0 * i;
            s->SetName("Σ" + std::to_string(i + 1));
            ground->Addpoint(-1, 100 + 3 * std::sin(i / 4.0), true);
        }
        TPolyLine* grade = Lse->NewPLine();
        grade->Addpoint(-1, 0, 101)->_ArcRadius = 0;
        grade->Addpoint(-1, 250, 104)->_ArcRadius = 3000;
        grade->Addpoint(-1, 500, 100.5)->_ArcRadius = 0;
        grade->CalcAllPIs();
        Lse->SetCurrentPoly(0);
        // Pages print in the print layout mode.
        EXPECT_TRUE(Lse->SetMode(1));
        Job().PrnRec.W = 287000;
        Job().PrnRec.H = 200000;
        EXPECT_TRUE(Job().CreatePrintPages(true)) << Job().Message;
        Job().Prn = &Out;
    }
    ~TWorldFixture() override
    {
        Job().Prn = nullptr;
        TLse::NewPrintJob = nullptr;
    }
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(Lse->Printing); }
    std::unique_ptr<TLse> Lse;
    TBandRecorder Out;
};

}  // namespace vialtro::testing
