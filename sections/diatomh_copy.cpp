// The copies of a section: its settings, its contents (curves, areas,
// computed columns, splitters) and the whole section for undo and for new
// sections made from another.
#include "sections/diatomh.h"

#include "sections/sec_set.h"

#include <memory>
#include <stdexcept>

namespace vialtro {

namespace {

// A code the table doesn't cover comes back unchanged. With a table of {0, 5, 9}, code 1 gives 5,
// while -1 and 7 return as they are. The sign is tested before the cast, since a negative code
// cast to size_t would become a huge index.
int32_t Convert(const TDiatomh::TConvArray& table, int32_t code)
{
    return code >= 0 && static_cast<size_t>(code) < table.size() ? table[static_cast<size_t>(code)] : code;
}

// Clones through the base interface and hands the copy back in its own type. When the clone turns
// out to be of another type the result is null, and the callers leave that item out of the copy.
template <class T>
std::unique_ptr<T> CloneAs(const T& item, TCloneable* owner)
{
    std::unique_ptr<TCloneable> c = item.CloneObject(owner);
    auto* t = dynamic_cast<T*>(c.get());
    if (t == nullptr)
        return nullptr;
    // Ownership leaves the base pointer after the cast has succeeded; on the null return above, c
    // still holds the clone and destroys it.
    c.release();
    return std::unique_ptr<T>(t);
}

// Replaces the curves of the target by clones. A null eCnv leaves the codes as they are in the
// source.
void CloneCurves(const TDiatomh& from, TDiatomh& to, const TDiatomh::TConvArray* eCnv)
{
    to.Curves.Clear();
    for (const TCurve* c : from.Curves) {
        std::unique_ptr<TCurve> k = CloneAs(*c, &to);
        if (!k)
            continue;
        // The id is set here explicitly, so a curve is found under the same id in the copy as in
        // the source.
        k->id = c->id;
        if (eCnv != nullptr)
            k->ConverteCodes(*eCnv);
        to.Curves.AddNotOwned(k.release());
    }
    to.Curves.FixIdMaxAfterLoad();
    // The copy also takes over the source's highest id when that is larger. If the source holds
    // curves 3 and 7 but its idMax is 12, the copy has at least 12, so ids used up in the source
    // stay used up in the copy.
    to.Curves.idMax = std::max(to.Curves.idMax, from.Curves.idMax);
}

// Replaces the areas, keeping the source's order because the clones go in at the end. The code is
// converted on the clone, so the source section is untouched.
void CloneAreas(const TDiatomh& from, TDiatomh& to, const TDiatomh::TConvArray* eCnv)
{
    to.Embada.Clear();
    for (const TEmbado* e : from.Embada) {
        std::unique_ptr<TEmbado> k = CloneAs(*e, &to);
        if (!k)
            continue;
        if (eCnv != nullptr)
            k->SeteCode(Convert(*eCnv, k->eCode()));
        to.Embada.InsertLast(k.release());
    }
}

// Columns are rebuilt field by field, not through CloneAs, so a field added to TCalcedSthlh
// reaches the copies when it is added here too. Items of another class are skipped. The code goes
// through sCnv, a different table from the one for curves and areas.
void CloneColumns(const TDiatomh& from, TDiatomh& to, const TDiatomh::TConvArray* sCnv)
{
    to.CalcedSthles.Clear();
    for (const TKeyItem* item : from.CalcedSthles) {
        const auto* s = dynamic_cast<const TCalcedSthlh*>(item);
        if (s == nullptr)
            continue;
        auto k = std::make_unique<TCalcedSthlh>();
        k->sCode = sCnv != nullptr ? Convert(*sCnv, s->sCode) : s->sCode;
        k->Mhkos = s->Mhkos;
        k->Embado = s->Embado;
        k->ePlus = s->ePlus;
        k->mPlus = s->mPlus;
        k->trMetra = s->trMetra;
        to.CalcedSthles.Add(std::unique_ptr<TKeyItem>(k.release()));
    }
}

// Used for the three splitter lists alike; the target's old items go first, then the clones follow
// in source order.
void CloneSplitters(const TObjectListOf<TSplitterItem>& from, TObjectListOf<TSplitterItem>& to, TDiatomh& owner)
{
    to.Clear();
    for (const TSplitterItem* s : from)
        if (std::unique_ptr<TSplitterItem> k = CloneAs(*s, &owner))
            to.InsertLast(k.release());
}

}  // namespace

// Copies the settings one by one, so a new setting has to be listed here to reach undo copies and
// sections made from another. Without WithNameKm the target keeps its own name and chainage.
void TDiatomh::CopyPropertiesTo(TDiatomh& cln, bool WithNameKm) const
{
    if (&cln == this)
        return;
    if (WithNameKm) {
        cln._Name = _Name;
        cln._KmAA = _KmAA;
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

// Replaces the contents with codes unchanged, including the three splitter lists, and empties the
// target's ShapeList.
void TDiatomh::CopyCurvesEmbadaTo(TDiatomh& cln) const
{
    // Without this test the helpers would clear the very lists they are about to read.
    if (&cln == this)
        return;
    cln.ShapeList.Clear();
    CloneCurves(*this, cln, nullptr);
    CloneAreas(*this, cln, nullptr);
    CloneColumns(*this, cln, nullptr);
    CloneSplitters(FysSplitter, cln.FysSplitter, cln);
    CloneSplitters(BelowTexSplitter, cln.BelowTexSplitter, cln);
    CloneSplitters(AboveTexSplitter, cln.AboveTexSplitter, cln);
    cln.NeedSave = true;
}

// The converting form: curves and areas go through eCnv, computed columns through sCnv. It deals
// with those three lists and leaves ShapeList, the splitters and NeedSave to the caller.
void TDiatomh::CopyCurvesEmbadaTo(TDiatomh& cln, const TConvArray& eCnv, const TConvArray& sCnv) const
{
    if (&cln == this)
        return;
    CloneCurves(*this, cln, &eCnv);
    CloneAreas(*this, cln, &eCnv);
    CloneColumns(*this, cln, &sCnv);
}

std::unique_ptr<TCloneable> TDiatomh::NewClone(TCloneable* aOwner) const
{
    // A null owner means the copy belongs where this section belongs. Composite comes from the set
    // when the owner is one, otherwise from this section. The new section is empty; AssignTo fills
    // it.
    TCloneable* owner = aOwner != nullptr ? aOwner : Owner;
    const auto* set = dynamic_cast<const TSec*>(owner);
    return std::make_unique<TDiatomh>(owner, set != nullptr ? set->Composite() : Composite);
}

void TDiatomh::AssignTo(TCloneable& clone) const
{
    auto* cln = dynamic_cast<TDiatomh*>(&clone);
    // A target of another class, or the section itself, is left alone without an error.
    if (cln == nullptr || cln == this)
        return;
    cln->Setid(_id);
    cln->Index = Index;
    cln->HandEdited = HandEdited;
    CopyPropertiesTo(*cln, true);
    // The central barriers go with the section's state, not with a copy's
    // properties.
    cln->Mso = Mso;
    // The typical-section editing section shares its message list.
    if (_id == -1 || cln->Errors == nullptr)
        cln->Errors = Errors;
    if (_id < 0)
        cln->TypikhId = TypikhId;
    // The form without tables: an undo copy has to carry the same codes as its source.
    CopyCurvesEmbadaTo(*cln);
}

}  // namespace vialtro
