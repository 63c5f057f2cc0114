// Cropping a cross section to one side of an offset.
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/trim_to_curve.h"

namespace vialtro {

namespace {

// How a family's curves are cut: their stub up, down, towards the ground
// outline (the design line), or not cut at all.
enum class TCropStub { None, Up, Down, TowardsGround };

TCropStub StubOfFamily(int32_t fCode)
{
    switch (fCode) {
    case 3:  // topsoil
    case 4:
    case 9:
    case 10:
    case 11:
    case 15:
    case 17:
    case 23: return TCropStub::Up;  // below the design line
    case 6:
    case 8:
    case 13:
    case 18: return TCropStub::Down;  // above the design line
    case 1: return TCropStub::TowardsGround;
    default: return TCropStub::None;
    }
}

}  // namespace

void TDiatomh::CropDiatomh(int32_t aSideToCrop, double xPos)
{
    const double left = aSideToCrop == 2 ? -1e9 : xPos;
    const double right = aSideToCrop == 2 ? xPos : 1e9;
    for (int32_t i = Curves.Count() - 1; i >= 0; --i) {
        TCurve* c = Curves.GetItem(i);
        if (c->fCode == 2 || c->fCode < 0)
            continue;
        switch (StubOfFamily(c->fCode)) {
        case TCropStub::Up: CropCurveToX(*c, 1, left, right); break;
        case TCropStub::Down: CropCurveToX(*c, 2, left, right); break;
        case TCropStub::TowardsGround: {
            int32_t at = -1;
            TCurve* outline = CurveByEKS(0, at, -1, 0, 0);
            TCurve none(this);
            if (!CropCurveToXFollowing(*c, outline != nullptr ? *outline : none, left, right) && Errors != nullptr)
                Errors->AddMsg(secError, this, TranslateText("Error in Tex"));
            break;
        }
        case TCropStub::None: break;
        }
        c->ReCalcLimits();
        const bool wholly = c->Count() > 0 && ((aSideToCrop == 2 && xPos < c->minX()) ||
                                               (aSideToCrop == 1 && xPos > c->maxX()));
        if (wholly)
            DelCurve(c);
    }
}

}  // namespace vialtro
