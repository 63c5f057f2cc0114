// Copies of a section's settings and contents into another section.
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_item.h"

namespace vialtro {

void TDiatomh::CopyPropertiesTo(TDiatomh& cln, bool WithNameKm) const
{
    if (&cln == this)
        return;
    if (WithNameKm) {
        cln.SetName(_Name);
        cln.Set_KmAA(_KmAA);
    }
    cln.DyoKladoi = DyoKladoi;
    cln.MeTypikh = MeTypikh;
    cln.ManOdos = ManOdos;
    cln.ManPranh = ManPranh;
    cln.OdoLid = OdoLid;
    cln.OdoRid = OdoRid;
    cln.OdoLesid = OdoLesid;
    cln.OdoResid = OdoResid;
    cln.PranhLid = PranhLid;
    cln.PranhRid = PranhRid;
    cln.PranhELid = PranhELid;
    cln.PranhERid = PranhERid;
    cln.PranhOLid = PranhOLid;
    cln.PranhORid = PranhORid;
    cln.XomStateL = XomStateL;
    cln.XomStateR = XomStateR;
    cln.FytDepth = FytDepth;
    cln.FytType = FytType;
    cln.FytEpixLeft = FytEpixLeft;
    cln.FytEpixRight = FytEpixRight;
    cln.FytOrygLeft = FytOrygLeft;
    cln.FytOrygRight = FytOrygRight;
    cln.FytYfistamenosDel = FytYfistamenosDel;
    cln.OdoYfistamenosDel = OdoYfistamenosDel;
    cln.Axes = Axes;
    cln.AxesRef = AxesRef;
    cln.EpilSxediaApplySingle = EpilSxediaApplySingle;
    cln.EpilSxediaApplyDouble = EpilSxediaApplyDouble;
    cln.Pososta = Pososta;
    cln.Gonia = Gonia;
    cln.EgarsiaKlishF = EgarsiaKlishF;
    cln.HorX = HorX;
    cln.HorY = HorY;
    cln.DxFactor = DxFactor;
    cln.KlisiFactor = KlisiFactor;
    cln.DimPoints = DimPoints;
    cln.CalcOk = CalcOk;
    cln.Azimuth = Azimuth;
    cln.MainRoadId = MainRoadId;
    cln.DistFromMain = DistFromMain;
    cln.KPosofMain = KPosofMain;
    cln.ReversedKPos = ReversedKPos;
    cln.ObliqueOdoRight = ObliqueOdoRight;
    cln.XthOdoRight = XthOdoRight;
    cln.ObliqueOdoLeft = ObliqueOdoLeft;
    cln.XthOdoLeft = XthOdoLeft;
    cln.ObliqueKatRight = ObliqueKatRight;
    cln.XthKatRight = XthKatRight;
    cln.ObliqueKatLeft = ObliqueKatLeft;
    cln.XthKatLeft = XthKatLeft;
    cln.CompLocked = CompLocked;
    // Last: the setter works out the oblique factors from the widths above.
    cln.SetWithObliqueData(_WithObliqueData);
    cln.NeedSave = true;
}

void TDiatomh::CopyCurvesEmbadaTo(TDiatomh& cln) const
{
    if (&cln == this)
        return;
    cln.ShapeList.Clear();
    cln.Curves.Clear();
    for (int32_t i = 0; i < Curves.Count(); ++i) {
        auto copy = Curves[i]->CloneObject(&cln);
        auto* curve = dynamic_cast<TCurve*>(copy.get());
        if (!curve)
            continue;
        copy.release();
        curve->id = Curves[i]->id;
        cln.Curves.AddNotOwned(curve);
    }
    cln.Curves.FixIdMaxAfterLoad();
    cln.Embada.Clear();
    for (int32_t i = 0; i < Embada.Count(); ++i) {
        auto copy = Embada[i]->CloneObject(&cln);
        if (auto* area = dynamic_cast<TEmbado*>(copy.get())) {
            copy.release();
            cln.Embada.InsertLast(area);
        }
    }
    cln.CalcedSthles.Clear();
    for (int32_t i = 0; i < CalcedSthles.Count(); ++i)
        if (const auto* column = dynamic_cast<const TCalcedSthlh*>(CalcedSthles[i])) {
            auto copy = std::make_unique<TCalcedSthlh>();
            copy->sCode = column->sCode;
            copy->Mhkos = column->Mhkos;
            copy->Embado = column->Embado;
            copy->ePlus = column->ePlus;
            copy->mPlus = column->mPlus;
            copy->trMetra = column->trMetra;
            cln.CalcedSthles.Add(std::unique_ptr<TKeyItem>(std::move(copy)));
        }
    const TObjectListOf<TSplitterItem>* from[] = {&FysSplitter, &BelowTexSplitter, &AboveTexSplitter};
    TObjectListOf<TSplitterItem>* to[] = {&cln.FysSplitter, &cln.BelowTexSplitter, &cln.AboveTexSplitter};
    for (int k = 0; k < 3; ++k) {
        to[k]->Clear();
        for (int32_t i = 0; i < from[k]->Count(); ++i) {
            auto copy = (*from[k])[i]->CloneObject(&cln);
            if (auto* splitter = dynamic_cast<TSplitterItem*>(copy.get())) {
                copy.release();
                to[k]->InsertLast(splitter);
            }
        }
    }
    cln.NeedSave = true;
}

std::unique_ptr<TCloneable> TDiatomh::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDiatomh>(aOwner ? aOwner : Owner, Composite);
}

void TDiatomh::AssignTo(TCloneable& clone) const
{
    auto* cln = dynamic_cast<TDiatomh*>(&clone);
    if (!cln || cln == this)
        return;
    cln->Setid(_id);
    cln->Index = Index;
    cln->Errors = Errors;
    CopyPropertiesTo(*cln, true);
    if (_id < 0)
        cln->TypikhId = TypikhId;
    CopyCurvesEmbadaTo(*cln);
}

}  // namespace vialtro
