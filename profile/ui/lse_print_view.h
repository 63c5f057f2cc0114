#pragma once
// The profile view as the print job's view: its drawing regions between
// the drawing breaks, its print target, and the profile's own drawing on
// a page (the project's overlay layer left out).
#include "profile/print/lektyp.h"

namespace vialtro {

class TGrxLse;

class TLsePrintView : public TLEktyp::IPrintView {
public:
    TLsePrintView(TGrxLse& AGrx, TLEktyp& AJob) : Grx(AGrx), Job(AJob) {}
    void SetPrn(TGenericOutput* driver) override;
    std::vector<TRegion> DrawingRegions() const override;
    void PrintProfileDrawing(const profileprint::TPrintingPage* page, bool nonTexts, bool texts) override;
    TGrxLse& View() const { return Grx; }
    TLEktyp& PrintJob() const { return Job; }

private:
    TGrxLse& Grx;
    TLEktyp& Job;
};

}  // namespace vialtro
