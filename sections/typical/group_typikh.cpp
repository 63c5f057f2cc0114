#include "sections/typical/group_typikh.h"

namespace vialtro {

void ChangeTypikh(TXThGroupItem& group, const TTypikh& typ)
{
    group.TypId = typ.id;
    group.DefOdosEL = typ.DefOdosEL;
    group.DefOdosER = typ.DefOdosER;
    group.DefOdosOL = typ.DefOdosOL;
    group.DefOdosOR = typ.DefOdosOR;
    group.DefOdosELes = typ.DefOdosELes;
    group.DefOdosERes = typ.DefOdosERes;
    group.DefOdosOLes = typ.DefOdosOLes;
    group.DefOdosORes = typ.DefOdosORes;
    group.DefPranOrygL = typ.DefPranOrygL;
    group.DefPranEpixL = typ.DefPranEpixL;
    group.DefPranOrygR = typ.DefPranOrygR;
    group.DefPranEpixR = typ.DefPranEpixR;
}

}  // namespace vialtro
