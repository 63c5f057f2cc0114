// Editing a road vertex: its setters with what each recalculates, and the
// properties it shows in the inspector.
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/unique_list.h"
#include "geometry/kor_element.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

// The curve-kind row's view of its vertex: the kind, and the vertex
// dialog the plan window registers.
class TVertexDialogOwner : public TCloneable, public IRoadVertexDialogOwner {
public:
    // The vertex is kept as the Owner of the base class. The casts in the methods below rely on
    // this constructor taking nothing but a TRoadPI.
    explicit TVertexDialogOwner(TRoadPI* aVertex) : TCloneable(aVertex) {}
    int32_t KorType() const override { return static_cast<const TRoadPI*>(Owner)->KorType; }
    void ShowVertexDialog() override
    {
        // The dialog is a service that may not be registered; the call then does nothing.
        if (const auto& show = RoadServices().ShowVertexDialog)
            show(*static_cast<TRoadPI*>(Owner));
    }
    std::string KindText() const { return KoryfiKindText(KorType()); }
};

void MarkJunctions(TRoad& road)
{
    if (const auto& mark = RoadServices().MarkForRecalcInterchanges)
        mark(road);
}

std::string Fixed3(double v) { return FixedText(v, 3); }

}  // namespace

// A vertex missing from its road's list has index -1 and fails the lower bound, so it does not
// count as inner. A road of two vertices has no inner one.
bool TRoadPI::IsInnerVertex() const
{
    const TRoad* road = Road();
    const int i = Index();
    return road && i > 0 && i < road->PICount() - 1;
}

// ---- setters ----

void TRoadPI::PositionChanged()
{
    // The station index is dropped even when the road does not calculate by itself, because it
    // would otherwise describe the alignment before the move.
    if (TRoad* road = Road())
        road->ForgetStationIndex();
    if (TRoad* road = Road(); road && road->AutoCalculate) {
        road->CalculateWithJunctions();
        // The inspector's and a script's edits report as a drag does.
        road->ShowRoadMessages();
    }
    NotifyProject();
}

void TRoadPI::SetX(double aX)
{
    X = aX;
    PositionChanged();
}

void TRoadPI::SetY(double aY)
{
    Y = aY;
    PositionChanged();
}

void TRoadPI::SetLabel(const std::string& aLabel)
{
    TopLabel = aLabel;
    TRoad* road = Road();
    const int i = Index();
    // Renumbering starts at the next vertex, so the label just given stays as typed. The last
    // vertex has none after it, and an absent one (index -1) has no place to start from.
    if (road && i >= 0 && i < road->PICount() - 1)
        road->RenumberTopLabels(i + 1, false);
    NotifyProject();
}

void TRoadPI::SetDesignSpeed(double a)
{
    // Only the value is stored and the project told; no calculation is started here.
    DesignSpeed = a;
    NotifyProject();
}

void TRoadPI::SuperelevationChanged()
{
    TRoad* road = Road();
    if (!road)
        return;
    // The diagrams are calculated first, because the hook after them is to work on the new ones.
    // The value itself is already stored by the setter, so a vertex without a road keeps it and
    // skips both steps.
    road->CalculateEpiklDiagrams(0);
    if (const auto& copy = RoadHooks().CalcDiaplacesEpikl)
        copy(*road);
}

void TRoadPI::SetDsCycle(double a)
{
    DsCycle = a;
    SuperelevationChanged();
}

void TRoadPI::SetEpiklInLine(double a)
{
    EpiklInLine = a;
    SuperelevationChanged();
}

void TRoadPI::SetMaxEpCurve(double a)
{
    MaxEpCurve = a;
    SuperelevationChanged();
}

void TRoadPI::SetMaxEpCurve2(double a)
{
    MaxEpCurve2 = a;
    SuperelevationChanged();
}

void TRoadPI::SetSuperelevation(double a)
{
    SuperElevation = a;
    TRoad* road = Road();
    // This value has a calculation hook of its own and does not pass through
    // SuperelevationChanged. Without a road or a registered hook the value is only stored.
    if (const auto& cant = RoadHooks().CalculateSuperElevationDiagrams; road && cant)
        cant(*road);
}

// ---- the clothoid-arc-clothoid group ----

namespace {

struct TKCKGroup {
    TKlothElement* In;
    TCycleElement* Arc;
    TKlothElement* Out;
};

TKCKGroup KCKGroup(const TRoadPI& pi)
{
    // Element answers null outside the list and dynamic_cast passes a null on, so the three casts
    // can be made before the count is checked.
    TKCKGroup g{dynamic_cast<TKlothElement*>(pi.Element(0)), dynamic_cast<TCycleElement*>(pi.Element(1)),
                dynamic_cast<TKlothElement*>(pi.Element(2))};
    // Raised before a caller has written anything. The kind is tested as well as the classes, so a
    // cubic group is refused here.
    if (pi.KorType != KorClassic || pi.ElementCount() != 3 || !g.In || !g.Arc || !g.Out)
        throw EInvalidCast(TranslateText("Η κορυφή δεν έχει καμπύλη κλωθοειδούς - τόξου - κλωθοειδούς."));
    return g;
}

}  // namespace

void TRoadPI::ClothoidGroupChanged()
{
    // Unlike a moved vertex, a changed curve value recalculates the road whatever its
    // AutoCalculate says.
    if (TRoad* road = Road()) {
        road->CalculateWithJunctions();
        road->ShowRoadMessages();
    }
    NotifyProject();
}

bool TRoadPI::SetKCKRadius(double Radius)
{
    const TKCKGroup g = KCKGroup(*this);
    const TProject* project = Project();
    // Names the value of each clothoid that is held while the radius changes: 0 the parameter, 1
    // the length, 2 the shift. Without a project or its preferences the parameter is held. With
    // the length held at 50, a new radius of 200 gives A = sqrt(50 * 200) = 100.
    const int given = project && project->Prefs ? project->Prefs->KlothEditType : 0;
    // Both clothoids are completed first, so that a radius either fits
    // both or changes nothing.
    double A[2] = {g.In->A, g.Out->A}, L[2] = {g.In->L, g.Out->L}, e[2] = {g.In->e, g.Out->e};
    // Works on the copies in the arrays, index 0 for the entering and 1 for the leaving clothoid.
    // A failure on the second one therefore leaves the first one unchanged too.
    for (int i = 0; i < 2; ++i)
        if (!std::isfinite(Radius) || Radius <= 0 || !KlothParams(Radius, A[i], L[i], e[i], given))
            return false;
    g.Arc->R = Radius;
    int i = 0;
    for (TKlothElement* t : {g.In, g.Out}) {
        t->A = A[i];
        t->L = L[i];
        t->e = e[i];
        ++i;
    }
    ClothoidGroupChanged();
    return true;
}

bool TRoadPI::SetKCKValue(bool Leading, int given, double value)
{
    const TKCKGroup g = KCKGroup(*this);
    TKlothElement* t = Leading ? g.In : g.Out;
    // Copies, of which one is replaced by the new value and the others are completed from it. The
    // element is written only after KlothParams has succeeded, and the clothoid on the other side
    // is not touched.
    double A = t->A, L = t->L, e = t->e;
    (given == 0 ? A : given == 1 ? L : e) = value;
    if (!std::isfinite(value) || value < 0 || !KlothParams(g.Arc->R, A, L, e, given))
        return false;
    t->A = A;
    t->L = L;
    t->e = e;
    ClothoidGroupChanged();
    return true;
}

bool TRoadPI::SetKCKParameter(bool Leading, double Parameter) { return SetKCKValue(Leading, 0, Parameter); }

bool TRoadPI::SetKCKLength(bool Leading, double Length) { return SetKCKValue(Leading, 1, Length); }

bool TRoadPI::SetKCKTangent(bool Leading, double Tangent) { return SetKCKValue(Leading, 2, Tangent); }

void TRoadPI::SetAutoDiaplat(bool a)
{
    AutoDiaplat = a;
    TRoad* road = Road();
    if (!road)
        return;
    const int index = Index();
    // Setting the flag either way removes the list entries that belong to this vertex. The walk
    // goes from the end so that a deletion does not shift entries still to be visited. The size is
    // tested again at each step, because DeleteItem may take more than one entry out of the list.
    for (int k = static_cast<int>(road->DiaplatList.size()) - 1; k >= 0; --k)
        if (k < static_cast<int>(road->DiaplatList.size()) && road->DiaplatList[static_cast<size_t>(k)]->MasterKor == index)
            road->DiaplatList[static_cast<size_t>(k)]->DeleteItem();
    road->DiaplatChanged();
    MarkJunctions(*road);
}

// ---- curve texts ----

std::string TRoadPI::CurveLegend() const
{
    switch (KorType) {
    case KorClassic:
    case KorCubic: {
        const TKorElement* first = Element(0);
        const TKorElement* last = Element(-1);
        // A symmetric curve gets the short legend. CurveLegendValues makes the same exact
        // comparison of the two lengths, and the two must stay alike, or the numbers would stand
        // under the wrong names.
        if (first && last && first->Length == last->Length)
            return TranslateText("ΑΑ'  ΩΩ'  ΚΑ  ΚΔ");
        return TranslateText("ΑΑ'(ΑΔ+ΔΑ') ΩΩ'(ΩΔ+ΔΩ') ΚΑ ΚΑ'");
    }
    case KorKanistr: return TranslateText("ΑΩ ΩΩ' Ω'Α'");
    case KorEgg: return TranslateText("ΑΑ' ΩΩ'(ΩΩ' Ω'Ω ΩΩ') ΚΑ ΚΑ'");
    case KorTwoClassic: return TranslateText("ΑΑ' ΩΩ'");
    case KorTwoArcs: return TranslateText("ΑΑ' ΩΩ'(ΩΑ ΑΩ')");
    default: return {};
    }
}

std::string TRoadPI::CurveLegendValues() const
{
    const TKorElement* first = Element(0);
    const TKorElement* last = Element(-1);
    if (!first || !last)
        return {};
    const double a = first->Kilopos;
    const double aEnd = last->EndKiloPos();
    const double k = KKiloPos;
    switch (KorType) {
    case KorClassic:
    case KorCubic: {
        const TKorElement* arc = Element(1);
        if (ElementCount() < 3 || !arc)
            return {};
        const bool differ = first->Length != last->Length;
        // The whole length of the group comes first, then for unequal transitions its parts before
        // and after the vertex station. From 100 to 220 with the vertex at 155 this reads 120.000
        // (55.000 + 65.000).
        std::string s = Fixed3(aEnd - a);
        if (differ)
            s += " (" + Fixed3(k - a) + " + " + Fixed3(aEnd - k) + ") ";
        s += "  " + Fixed3(arc->Length);
        if (differ)
            s += " (" + Fixed3(k - arc->Kilopos) + " + " + Fixed3(arc->EndKiloPos() - k) + ") ";
        // The last number follows the legend: KDelta for a symmetric curve, KAT for one with
        // unequal transitions.
        s += "  " + Fixed3(KA) + "  " + Fixed3(differ ? KAT : KDelta);
        return s;
    }
    case KorKanistr:
        // The count is tested first because Element answers null outside the list and the line
        // below uses its answers directly.
        if (ElementCount() < 3)
            return {};
        return Fixed3(Element(0)->Length) + " " + Fixed3(Element(1)->Length) + " " + Fixed3(Element(2)->Length);
    case KorEgg:
    case KorTwoClassic:
    case KorTwoArcs: {
        const TKorElement* second = Element(1);
        if (!second)
            return {};
        std::string s = Fixed3(aEnd - a) + " " + Fixed3(last->Kilopos - second->Kilopos);
        if (KorType == KorEgg) {
            if (ElementCount() < 4)
                return {};
            // The bracket splits the length just written into the first arc, the egg clothoid and
            // the second arc.
            s += "(" + Fixed3(Element(1)->Length) + " " + Fixed3(Element(2)->Length) + " " +
                 Fixed3(Element(3)->Length) + ")";
        } else if (KorType == KorTwoArcs) {
            if (ElementCount() < 4)
                return {};
            s += "(" + Fixed3(Element(1)->Length) + " " + Fixed3(Element(3)->Length) + ")";
        }
        s += "  " + Fixed3(KA) + "  " + Fixed3(KAT);
        return s;
    }
    default: return {};
    }
}

// ---- inspector ----

void TRoadPI::RegisterProperties(TObjectInspector& oi)
{
    TRoad* road = Road();
    // An auxiliary vertex shows no curve rows, as its curve is held by the first vertex of the
    // pair.
    const bool inner = IsInnerVertex() && KorType != KorAuxiliary;
    const bool calculated = road && road->Calculated;

    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Θέση"));
    oi.AddReal("X", &X, MakeSetter<&TRoadPI::SetX>(this));
    oi.AddReal("Y", &Y, MakeSetter<&TRoadPI::SetY>(this));
    // The station has meaning only after a calculation. It is given an empty setter, being a
    // result and not an input.
    if (calculated && KorType != KorAuxiliary)
        oi.AddReal(TranslateText("Χιλιομέτρηση"), MakeGetter<&TRoadPI::InfoKKiloPos>(this), TSetProcType{});
    oi.Close();

    oi.Open(TranslateText("Διάφορα"));
    oi.AddString(TranslateText("Όνομα"), &TopLabel, MakeSetter<&TRoadPI::SetLabel>(this));
    oi.AddReal(TranslateText("Ταχύτητα Μελέτης"), &DesignSpeed, MakeSetter<&TRoadPI::SetDesignSpeed>(this));
    if (inner) {
        // Made once and kept by the vertex, because the row's getter holds a plain pointer to it
        // and is used after this method has returned.
        if (!FDialogOwner)
            FDialogOwner = std::make_unique<TVertexDialogOwner>(this);
        auto* dialogOwner = static_cast<TVertexDialogOwner*>(FDialogOwner.get());
        oi.PushOwnerObject(dialogOwner);
        // A row takes the owner of its group; this one answers to the
        // dialog owner, whose vertex the dialog opens on.
        if (TGeneralProperty* row = oi.Add(TranslateText("Στοιχεία Κορυφής"), PropertyClassOf<TKoryfiProperty>(),
                                           MakeGetter<&TVertexDialogOwner::KindText>(dialogOwner), TSetProcType{}))
            row->SetOwnerObject(dialogOwner);
        // Must match the push above, so that the rows that follow belong to the vertex again.
        oi.PopOwnerObject();

        // The row for Beta reads the field directly, so the angles are brought up to date before
        // it is added.
        if (road)
            road->GetKorAngles(Index(), Alpha, Delta, Beta, Lamda);
        oi.AddReal(TranslateText("Γωνία β"), &Beta, TSetProcType{});
        oi.AddReal(TranslateText("Γωνία γ"), MakeGetter<&TRoadPI::GetGamma>(this), TSetProcType{});
        const std::string legend = CurveLegend();
        // The legend serves as the name of the row and the numbers as its value. A kind without a
        // legend, such as KorNone, gets no row.
        if (calculated && !legend.empty())
            oi.AddString(legend, MakeGetter<&TRoadPI::CurveLegendValues>(this), TSetProcType{});
        const TKorElement* first = Element(0);
        const TKorElement* last = Element(-1);
        // These two values stand in for a missing transition, so one end of zero length is enough
        // to show them. A vertex without elements does not show them.
        if (first && last && (first->Length == 0 || last->Length == 0)) {
            oi.AddReal(TranslateText("Πρόσθετη κλίση Οριογρ. (ελλείψει τόξου συναρμογής)"), &DsCycle,
                       MakeSetter<&TRoadPI::SetDsCycle>(this));
            oi.AddReal(TranslateText("Μεταβολή επίκλισης στην ευθυγραμμία % (ελλείψει τόξου συναρμογής)"),
                       &EpiklInLine, MakeSetter<&TRoadPI::SetEpiklInLine>(this));
        }
        oi.AddReal(TranslateText("Μέγιστη επίκλιση καμπύλης"), &MaxEpCurve, MakeSetter<&TRoadPI::SetMaxEpCurve>(this));
        // Only these kinds have a second arc with a maximum of its own.
        if (KorType == KorEgg || KorType == KorTwoArcs)
            oi.AddReal(TranslateText("Μέγιστη επίκλιση 2ης καμπύλης"), &MaxEpCurve2,
                       MakeSetter<&TRoadPI::SetMaxEpCurve2>(this));
        if (road && road->Options.CorridorType == 1)
            oi.AddReal(TranslateText("Υπερύψωση"), &SuperElevation, MakeSetter<&TRoadPI::SetSuperelevation>(this));
        // The row is there only while the flag is set, so a vertex with the flag off offers no row
        // to turn it on.
        if (AutoDiaplat)
            oi.AddBoolean(TranslateText("Διαπλατύνσεις καμπύλης"), &AutoDiaplat,
                          MakeSetter<&TRoadPI::SetAutoDiaplat>(this));
    }
    oi.Close();
    oi.ClosePage();
}

// ---- the road as the inspector reads it ----

TGrxItem* TRoad::InspectedSubItem(int selMode, int item)
{
    // Mode 0 selects among the vertices, every other mode among the road's places. A negative item
    // means no selection and is answered before either lookup.
    if (item < 0)
        return nullptr;
    if (selMode != 0)
        return iDiaPlace(item);
    return iPI(item);
}

}  // namespace vialtro
