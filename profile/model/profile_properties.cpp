// What the object inspector shows of a grade line, a ground line and a
// mandatory point, and the per-point rows of the lines' point grids.
#include "core/property_types.h"
#include "core/translate.h"
#include "graphics/grx.h"
#include "profile/model/lse.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"

#include <algorithm>

namespace vialtro {

// ---- grade line ----

double TPolyLine::GetPIX(int i) const { return i >= 0 && i < PIList.Count() ? PIList[i]->x : Undefined; }
// An index outside the list is ignored, the counterpart of the getter's Undefined.
void TPolyLine::SetPIX(int i, double v)
{
    if (i >= 0 && i < PIList.Count())
        PIList[i]->SetX(v);
}
double TPolyLine::GetPIY(int i) const { return i >= 0 && i < PIList.Count() ? PIList[i]->y : Undefined; }
void TPolyLine::SetPIY(int i, double v)
{
    if (i >= 0 && i < PIList.Count())
        PIList[i]->SetY(v);
}
void TPolyLine::SetName(const std::string& v) { KoryfesProps.Name = v; }

// Three vertices give six properties, distance then height for each, and a return of 3: the count
// is of rows, not of properties. The index is not passed on, so the order of the calls matters.
int TPolyLine::RegisterMultiProperties(TObjectInspector& inspector)
{
    // A grid row per vertex: each registers its own property of a column.
    inspector.Start();
    const int n = static_cast<int>(PIList.Count());
    for (int i = 0; i < n; ++i) {
        inspector.AddIndexProperty(PropertyType(ptProfileDistance), MakeGetter<&TPolyLine::GetPIX>(this),
                                   MakeSetter<&TPolyLine::SetPIX>(this), PropertyClassOf<TRealProperty>(), this);
        inspector.AddIndexProperty(PropertyType(ptProfileHeight), MakeGetter<&TPolyLine::GetPIY>(this),
                                   MakeSetter<&TPolyLine::SetPIY>(this), PropertyClassOf<TRealProperty>(), this);
    }
    return n;
}

void TPolyLine::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"));
    oi.AddString(TranslateText("Όνομα"), &KoryfesProps.Name, MakeSetter<&TPolyLine::SetName>(this));
    oi.Close();
    const TGrx* grx = GetGrx();
    // -1 unless this line is the current item, so an index that belongs to another item is not
    // applied to this one's vertices.
    const int item = grx && grx->CurrentItem() == this ? grx->CurrentData.Item : -1;
    const int n = static_cast<int>(PIList.Count());
    if (item >= 0 && item < n) {
        oi.Open(TranslateText("Επιλεγμένα"));
        const TLsePolyPI& pi = *PIList[item];
        // The inspector is given addresses, so the vertex's values are copied into members, which
        // outlive this call as locals would not.
        ActivePoint = item;
        ActiveX = pi.xs();
        ActiveY = pi.y;
        ActiveR = pi.Radius();
        oi.AddReal(TranslateText("Χ.Θ."), &ActiveX, MakeSetter<&TPolyLine::SetActiveX>(this));
        oi.AddReal(TranslateText("Η"), &ActiveY, MakeSetter<&TPolyLine::SetActiveY>(this));
        oi.AddReal(TranslateText("Ακτίνα"), &ActiveR, MakeSetter<&TPolyLine::SetActiveR>(this));
        // The first and last vertices get no minimum: of five vertices only items 1 to 3 do, of
        // two none.
        if (item > 0 && item < n - 1) {
            if (IsCrest(item)) {
                // Calculated before its row is added, since minHk is one member for the line and
                // not one per vertex.
                CalculateMinHk(item);
                oi.AddReal("Min Hk", &minHk, TSetProcType{})->ReadOnly = true;
            } else {
                CalculateMinHw(item);
                oi.AddReal("Min Hw", &minHw, TSetProcType{})->ReadOnly = true;
            }
        }
        // The row points into the vertex itself, so it holds only while that vertex exists. The
        // cast drops the const of pi; the empty setter and ReadOnly keep edits away from T.
        oi.AddReal(TranslateText("T#LSE#"), const_cast<double*>(&pi.T), TSetProcType{})->ReadOnly = true;
        oi.AddReal(TranslateText("δ#LSE#"), const_cast<double*>(&pi.d), TSetProcType{})->ReadOnly = true;
        oi.Close();
    }
    oi.ClosePage();
}

// ---- ground line ----

double TMhkoLine::GetPointX(int i) const
{
    // A ground point stores no station: point i takes that of section i. Both counts are checked
    // because the two lists are separate.
    const TLse* lse = Lse();
    return lse && i >= 0 && i < Points.Count() && i < lse->Sections.Count() ? lse->Sections[i]->x : Undefined;
}
// Chainage is the station plus the profile's start: station 250 with a start of 1000 reads 1250.
double TMhkoLine::GetPointXS(int i) const
{
    const TLse* lse = Lse();
    return lse && i >= 0 && i < Points.Count() && i < lse->Sections.Count() ? lse->Sections[i]->x + lse->StartKilometer()
                                                                              : Undefined;
}
namespace {

// Station i set to v through set, clamped between its neighbours as read
// through at (station or chainage).
template <class At, class Set>
void MoveBetweenNeighbours(const TSectionList& sections, int i, double v, At at, Set set)
{
    // The end stations have one neighbour, so 1e100 leaves their other side open. Between
    // neighbours at 100 and 120, 130 becomes 120 and 90 becomes 100. Stations may meet but not
    // cross, which keeps the list in the ascending order that the interval search relies on.
    const double upper = i < sections.Count() - 1 ? at(*sections[i + 1]) : 1e100;
    const double lower = i > 0 ? at(*sections[i - 1]) : -1e100;
    set(*sections[i], std::max(lower, std::min(v, upper)));
}

}  // namespace

// This moves the profile's section, not something of this line alone: whatever else reads section
// i sees the new station.
void TMhkoLine::SetPointX(int i, double v)
{
    if (TLse* lse = Lse(); lse && i >= 0 && i < Points.Count() && i < lse->Sections.Count())
        MoveBetweenNeighbours(lse->Sections, i, v, [](const TSection& s) { return s.x; },
                              [](TSection& s, double x) { s.Setx(x); });
}
void TMhkoLine::SetPointXS(int i, double v)
{
    if (TLse* lse = Lse(); lse && i >= 0 && i < Points.Count() && i < lse->Sections.Count()) {
        // The clamping is done in chainage and the start taken off afterwards. With a start of
        // 1000 and a right neighbour at 120, 1130 is held to 1120 and stored as 120.
        const double start = lse->StartKilometer();
        MoveBetweenNeighbours(lse->Sections, i, v, [start](const TSection& s) { return s.x + start; },
                              [start](TSection& s, double xs) { s.Setx(xs - start); });
    }
}
double TMhkoLine::GetPointY(int i) const { return i >= 0 && i < Points.Count() ? Points[i]->y : Undefined; }
void TMhkoLine::SetPointY(int i, double v)
{
    if (i < 0 || i >= Points.Count())
        return;
    Points[i]->y = v;
    // A height given here also makes the point valid, whatever it was before.
    Points[i]->Valid = true;
    SetLimitsInvalidated(true);
}
void TMhkoLine::SetName(const std::string& v) { Props.Name = v; }

// Without a current selection the index is -1, which the indexed getter turns into Undefined and
// the indexed setter ignores. Whether the selection lies on this line is not tested here but where
// the rows are registered.
double TMhkoLine::CurrentXS() const
{
    const TGrx* grx = GetGrx();
    const int i = grx ? grx->CurrentData.Item : -1;
    return GetPointXS(i);
}
void TMhkoLine::SetCurrentXS(double v)
{
    const TGrx* grx = GetGrx();
    const int i = grx ? grx->CurrentData.Item : -1;
    SetPointXS(i, v);
}
double TMhkoLine::CurrentY() const { return GetPointY(GetGrx() ? GetGrx()->CurrentData.Item : -1); }
void TMhkoLine::SetCurrentY(double v) { SetPointY(GetGrx() ? GetGrx()->CurrentData.Item : -1, v); }

// The grid's distance column is the station without the profile's start, while the selected
// point's row shows the chainage. Rows follow the points, so a point with no matching section
// shows Undefined as its distance.
int TMhkoLine::RegisterMultiProperties(TObjectInspector& inspector)
{
    inspector.Start();
    const int n = static_cast<int>(Points.Count());
    for (int i = 0; i < n; ++i) {
        inspector.AddIndexProperty(PropertyType(ptProfileDistance), MakeGetter<&TMhkoLine::GetPointX>(this),
                                   MakeSetter<&TMhkoLine::SetPointX>(this), PropertyClassOf<TRealProperty>(), this);
        inspector.AddIndexProperty(PropertyType(ptProfileHeight), MakeGetter<&TMhkoLine::GetPointY>(this),
                                   MakeSetter<&TMhkoLine::SetPointY>(this), PropertyClassOf<TRealProperty>(), this);
    }
    return n;
}

void TMhkoLine::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"));
    oi.AddString(TranslateText("Όνομα"), &Props.Name, MakeSetter<&TMhkoLine::SetName>(this));
    oi.AddInteger(TranslateText("Χρώμα"), &Props.Color, MakeSetter<&TMhkoLine::SetColor>(this));
    oi.Close();
    const TGrx* grx = GetGrx();
    // The selected group needs both this line as current item and an index within its points;
    // otherwise only the name and colour are shown.
    if (grx && grx->CurrentItem() == this && grx->CurrentData.Item >= 0 && grx->CurrentData.Item < Points.Count()) {
        oi.Open(TranslateText("Επιλεγμένα"));
        // Getters rather than addresses: the selected index is looked up at each call, so no
        // copies need refreshing, unlike the grade line's rows.
        oi.AddReal(TranslateText("Χ.Θ."), MakeGetter<&TMhkoLine::CurrentXS>(this),
                   MakeSetter<&TMhkoLine::SetCurrentXS>(this));
        oi.AddReal(TranslateText("H"), MakeGetter<&TMhkoLine::CurrentY>(this), MakeSetter<&TMhkoLine::SetCurrentY>(this));
        oi.Close();
    }
    oi.ClosePage();
}

// ---- mandatory point ----

void TMandatoryPoint::SetY(double v) { fY = v; }
void TMandatoryPoint::SetCaption(const std::string& v) { fCaption = v; }

void TMandatoryPoint::RegisterProperties(TObjectInspector& oi)
{
    // The row reads fXth by address, so it is refreshed from Xth() first; otherwise it would show
    // whatever the member held before.
    fXth = Xth();
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Βασικά"));
    oi.AddReal(TranslateText("Χ.Θ."), &fXth, MakeSetter<&TMandatoryPoint::SetXth>(this));
    oi.AddReal("H", &fY, MakeSetter<&TMandatoryPoint::SetY>(this));
    oi.AddString(TranslateText("Όνομα"), &fCaption, MakeSetter<&TMandatoryPoint::SetCaption>(this));
    oi.Close();
    oi.ClosePage();
}

}  // namespace vialtro
