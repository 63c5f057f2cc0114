// What the object inspector shows of a section curve: its work, road and
// codes by family, its points, the view's current point, and the grid of
// every point's offset and height.
#include "sections/curve.h"

#include "core/property_types.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "properties/code_editors.h"
#include "properties/dialog_editors.h"
#include "properties/general_property.h"
#include "properties/item_attributes.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"
#include "sections/diatomh.h"
#include "sections/works_catalogue.h"

namespace vialtro {

namespace {

// A caption with a slash of its own: a single slash would start the row's
// name in the flat list.
std::string LiteralSlashes(const std::string& caption)
{
    // Each slash is doubled, so "a/b" goes out as "a//b" and a caption without one is unchanged.
    // Going byte by byte is sound for Greek captions in UTF-8, where the byte of '/' never occurs
    // inside a longer character.
    std::string out;
    for (const char c : caption) {
        out += c;
        if (c == '/')
            out += '/';
    }
    return out;
}

}  // namespace

// ---- the works catalogue as the work editor reads it ----

std::vector<TCatalogueWork> TCurveWorkCatalogue::Works() const
{
    std::vector<TCatalogueWork> works;
    if (!Erg)
        return works;
    for (int32_t i = 0; i < Erg->Ergasies.Count(); ++i) {
        const TErgasiaItem& w = *Erg->Ergasies.Item(i);
        // The mask keeps the low 24 bits of the colour: 0xFF102030 is listed as 0x102030.
        works.push_back({w.eCode(), w.NameBig(*Erg), static_cast<uint32_t>(w.Color) & 0xFFFFFFu});
    }
    return works;
}

// The list is built afresh into Cache on each call and the answer points into it. A later lookup
// by code or by name replaces the list, so a caller must copy what it needs before asking again.
// The first match wins, and null means no such work or no catalogue set.
const TCatalogueWork* TCurveWorkCatalogue::WorkByCode(int32_t code) const
{
    Cache = Works();
    for (const TCatalogueWork& w : Cache)
        if (w.Code == code)
            return &w;
    return nullptr;
}

// Shares Cache with the lookup by code, so the two invalidate each other's answers. The name must
// match NameBig exactly, byte for byte.
const TCatalogueWork* TCurveWorkCatalogue::WorkByFullName(const std::string& fullName) const
{
    Cache = Works();
    for (const TCatalogueWork& w : Cache)
        if (w.FullName == fullName)
            return &w;
    return nullptr;
}

// Points the adapter at the curve's present catalogue on every call, since its lists are empty
// while Erg is null. The caller gets the address of WorkList and does not own it.
const IEarthworkCatalogue* TCurve::WorkCatalogue() const
{
    WorkList.Erg = &Catalogue();
    return &WorkList;
}

// ---- setters of the rows ----

void TCurve::SetErgasiaByCode(int32_t aCode)
{
    // The family code follows from the work, so the two are set together from the catalogue. Both
    // fields must hold their new values before SetPointFlags, which is handed them to pass on to
    // the points.
    const TErgasiaItem& w = Catalogue().Ergasia(aCode);
    _eCode = aCode;
    fCode = w.fCode();
    SetPointFlags({pfECode, pfFCode}, {_eCode, fCode}, -1, -1);
    SetLimitsInvalidated(true);
}

// The view's selection counts only while its current item is this very curve. An item number
// outside the points gives -1, so callers need no range check of their own, only a test for a
// negative index.
int32_t TCurve::CurrentPointIndex() const
{
    const TGrx* grx = GetGrx();
    if (!grx || grx->CurrentItem() != this)
        return -1;
    const int32_t i = grx->CurrentData.Item;
    return i >= 0 && i < Count() ? i : -1;
}

// Numbered from 1 for display: index 0 shows as 1, and no current point shows as 0.
int32_t TCurve::CurrentPointNo() const { return CurrentPointIndex() + 1; }

double TCurve::CurrentPointX() const
{
    const int32_t i = CurrentPointIndex();
    return i < 0 ? Undefined : GetX(i);
}

double TCurve::CurrentPointY() const
{
    const int32_t i = CurrentPointIndex();
    return i < 0 ? Undefined : GetY(i);
}

// The index is looked up at the moment of the edit, and without a current point the value is
// dropped. Moving a point can change the curve's extent, hence the limits are invalidated after
// the write.
void TCurve::SetCurrentPointX(double v)
{
    if (const int32_t i = CurrentPointIndex(); i >= 0) {
        SetX(i, v);
        SetLimitsInvalidated(true);
    }
}

void TCurve::SetCurrentPointY(double v)
{
    if (const int32_t i = CurrentPointIndex(); i >= 0) {
        SetY(i, v);
        SetLimitsInvalidated(true);
    }
}

// An index outside 0 to Count() - 1 is ignored, so a grid cell that outlives its point changes
// nothing.
void TCurve::SetIndexedX(int32_t i, double v)
{
    if (i >= 0 && i < Count()) {
        SetX(i, v);
        SetLimitsInvalidated(true);
    }
}

void TCurve::SetIndexedY(int32_t i, double v)
{
    if (i >= 0 && i < Count()) {
        SetY(i, v);
        SetLimitsInvalidated(true);
    }
}

// The reading side of the grid: an index past the points reads as Undefined instead of reaching
// into the list.
double TCurve::GetIndexedX(int32_t i) const { return i >= 0 && i < Count() ? GetX(i) : Undefined; }
double TCurve::GetIndexedY(int32_t i) const { return i >= 0 && i < Count() ? GetY(i) : Undefined; }

// ---- the registration ----

void TCurve::RegisterProperties(TObjectInspector& oi)
{
    // Which rows appear is decided here from the curve's state at the time of the call: its codes,
    // ToixioAutoMark, the section and the current point. A change to one of these shows in the set
    // of rows only after registering again. Each Open needs its Close, and the page is closed
    // last.
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"), 1);
    TGeneralProperty* work = oi.Add(TranslateText("Εργασία"), PropertyClassOf<TD_ErgasiaProperty>(), &_eCode,
                                    isUnique() ? TSetProcType{} : MakeSetter<&TCurve::SetErgasiaByCode>(this));
    work->ReadOnly = isUnique();
    const TDiatomh* section = Section();
    // The road row needs both a composite section and a work code other than 1. The null test
    // comes before IsComposite because a curve may have no section.
    if (_eCode != 1 && section && section->IsComposite()) {
        auto* road = static_cast<TD_RoadProperty*>(
            oi.Add(TranslateText("Δρόμος"), PropertyClassOf<TD_RoadProperty>(), &Road,
                   MakeSetter<&TCurve::SetRoad>(this)));
        road->OwnerProject = Project();
    }
    oi.AddInteger(TranslateText("ID Γραμμής"), &id, MakeSetter<&TCurve::SetId>(this));
    if (fCode == 6 || fCode == 8) {
        oi.Add(TranslateText("Κλάδος"), PropertyClassOf<TD_KladosProperty>(), &Klados,
               MakeSetter<&TCurve::SetKlados>(this));
        oi.Add(TranslateText("Πλευρά"), PropertyClassOf<TD_SideProperty>(), &_Side,
               MakeSetter<&TCurve::SetSide>(this));
    }
    // While detection is automatic the side and kind rows are left out, so they can be set here
    // only after it is switched off.
    if (fCode == 12) {
        oi.AddBoolean(TranslateText("Αυτ. Ανίχνευση Τοιχίου"), &ToixioAutoMark,
                      MakeSetter<&TCurve::SetToixioAutoMark>(this));
        if (!ToixioAutoMark) {
            oi.Add(TranslateText("Πλευρά"), PropertyClassOf<TD_SideProperty>(), &_Side,
                   MakeSetter<&TCurve::SetSide>(this));
            oi.Add(TranslateText("Είδος Τοιχίου"), PropertyClassOf<TD_OrygEpixProperty>(), &OrygEpix,
                   MakeSetter<&TCurve::SetOrygEpix>(this));
        }
        oi.AddReal(TranslateText("Κλίση Πρανών (%)"), &KlishToixioy, MakeSetter<&TCurve::SetKlishToixioy>(this));
        oi.AddBoolean(TranslateText("Διαμορφώνει Χωματουργικό"), &ToixioActive,
                      MakeSetter<&TCurve::SetToixioActive>(this));
    }
    // Null when there is no view or the view cannot pick in a section; the editors below then
    // receive a null aGrx.
    auto* pickView = dynamic_cast<ISectionPickView*>(GetGrx());
    // Family 8 gets these rows in addition to the branch and side rows above, family 15 gets these
    // alone.
    if (fCode == 8 || fCode == 15) {
        oi.Add(LiteralSlashes(TranslateText("Πατά/Διαμορφώνει")), PropertyClassOf<TD_SnapToProperty>(), &_SnapTo,
               MakeSetter<&TCurve::SetSnapTo>(this));
        auto* snapped = static_cast<TD_SnapItemProperty*>(
            oi.Add(TranslateText("Γραμμή που πατά"), PropertyClassOf<TD_SnapItemProperty>(), &_id2SnapTo,
                   MakeSetter<&TCurve::Setid2SnapTo>(this)));
        snapped->aGrx = pickView;
    }
    if (fCode == 6) {
        auto* order = static_cast<TD_CalcOrderProperty*>(
            oi.Add(TranslateText("Σειρά υπολογισμού"), PropertyClassOf<TD_CalcOrderProperty>(), &_CalcOrder,
                   MakeSetter<&TCurve::SetCalcOrder>(this)));
        order->aGrx = pickView;
    }
    oi.Close();

    oi.Open(TranslateText("Γεωμετρία"), 1);
    // The row carries the address of PList as an untyped pointer, and the count callback casts it
    // back to TSecPointList. The bound address and the cast must therefore change together.
    auto* points = static_cast<TObjectListProperty*>(
        oi.Add(TranslateText("Σημεία"), PropertyClassOf<TObjectListProperty>(), &PList, TSetProcType{}));
    points->ListCount = [](const void* list) { return static_cast<const TSecPointList*>(list)->Count(); };
    // The group appears only if a point is current now, but its getters look the point up on every
    // read. The rows thus follow the selection to another point, and show Undefined once it leaves
    // the curve.
    if (CurrentPointIndex() >= 0) {
        TPropertyGroup* selected = oi.Open(TranslateText("Επιλεγμένα"), 0);
        oi.AddInteger(TranslateText("Νο"), MakeGetter<&TCurve::CurrentPointNo>(this), TSetProcType{})->ReadOnly = true;
        oi.AddReal(TranslateText("Δx από άξονα"), MakeGetter<&TCurve::CurrentPointX>(this),
                   MakeSetter<&TCurve::SetCurrentPointX>(this));
        oi.AddReal(TranslateText("Υψόμετρο"), MakeGetter<&TCurve::CurrentPointY>(this),
                   MakeSetter<&TCurve::SetCurrentPointY>(this));
        selected->Buttons |= gbPrevNext;
        oi.Close();
    }
    oi.Close();
    oi.ClosePage();
    AddItemAttributes(oi, *this);
}

int TCurve::RegisterMultiProperties(TObjectInspector& inspector)
{
    // Each point adds two entries, offset then height, while the result counts points: a curve of
    // 5 points adds 10 entries and returns 5.
    inspector.Start();
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        inspector.AddIndexProperty(PropertyType(ptPointX), MakeGetter<&TCurve::GetIndexedX>(this),
                                   MakeSetter<&TCurve::SetIndexedX>(this), PropertyClassOf<TRealProperty>(), this);
        inspector.AddIndexProperty(PropertyType(ptPointY), MakeGetter<&TCurve::GetIndexedY>(this),
                                   MakeSetter<&TCurve::SetIndexedY>(this), PropertyClassOf<TRealProperty>(), this);
    }
    return n;
}

}  // namespace vialtro
