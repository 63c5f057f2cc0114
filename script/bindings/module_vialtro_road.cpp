/*
 * Lets scripts walk from a project's road sets down to the numbers of one vertex's curve. A getter
 * looks at the next token of the link and answers with a further bound value, passes the name on
 * to the graphics module, or returns nullptr. Bound values hold bare object pointers, which are
 * resolved through the Live functions again when a member is read or written. Below a vertex the
 * bound object stays the vertex itself, and a bound index tells its two clothoids apart. Curve
 * setters go through the vertex, which may refuse a value.
 */
#include "script/bindings/module_vialtro_road.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/live_objects.h"
#include "script/bindings/module_vialtro_graphics.h"

#include "core/error.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"

namespace vialtro {

namespace {

TRoadPI& PIOf(const TLink& link) { return LivePI(link.AsObject); }

// The three elements of a vertex's clothoid-arc-clothoid curve; a vertex
// with another curve (none, a plain arc, other transitions) fails.
struct RClothoidCurve {
    TKlothElement* Leading;
    TCycleElement* Arc;
    TKlothElement* Trailing;
};

RClothoidCurve ClothoidCurve(TRoadPI& pi)
{
    // The count is tested first, so that elements 0 to 2 exist before they are cast. Three
    // elements in another order, say arc, clothoid, arc, fall through to the error. The pointers
    // returned are borrowed, and callers fetch them anew at each access.
    if (pi.ElementCount() == 3)
        if (auto* leading = dynamic_cast<TKlothElement*>(pi.Element(0)))
            if (auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1)))
                if (auto* trailing = dynamic_cast<TKlothElement*>(pi.Element(2)))
                    return {leading, arc, trailing};
    RaiseLangRuntimeErrorText("Vertex " + ScriptText(pi.TopLabel) + " has no clothoid-arc-clothoid curve");
}

// A vertex setter that refuses a value answers with a run-time error.
void Accepted(bool done, const char* what, double value)
{
    if (!done)
        RaiseLangRuntimeErrorText(std::string("Invalid ") + what + ": " + std::to_string(value));
}

}  // namespace

TType* TModuleVialtroRoad::Type(TType*& slot, const char* name)
{
    // The name counts only while the slot is empty. Later calls return the cached type whatever
    // name they pass, so a slot must keep to one name.
    if (slot == nullptr)
        slot = ModuleType(*this, name);
    return slot;
}

TValue* TModuleVialtroRoad::GetRoads(TLink& link)
{
    TProject& project = LiveProject(link.AsObject);
    // With no manager the count is 0, and the index range below becomes 0 to -1, which holds no
    // index. The access to RoadSets relies on ValidateIndex not returning in that case.
    const int32_t count = project.Manager ? static_cast<int32_t>(project.Manager->RoadSets.size()) : 0;
    if (link.LookAhead() == ltLength)
        return link.CreateInteger(count);
    if (link.LookAhead() != ltIndex)
        return nullptr;
    const int32_t index = link.ValidateIndex(0, count - 1);
    return RoadValue(link, *project.Manager->RoadSets[static_cast<size_t>(index)]);
}

TValue* TModuleVialtroRoad::RoadValue(TLink& link, TRoadSet& roadSet)
{
    return BindValue(link, Type(FRoad, "Road"), &roadSet, -1, OnMainThread([this](TLink& l) { return GetRoad(l); }),
                     {});
}

TValue* TModuleVialtroRoad::RoadHorizontalValue(TLink& link, TRoad& road)
{
    // The bound pointer is untyped, so the road is converted to its TGrxItem base first. A base
    // may lie at another address than the whole object, and the address stored has to be the one
    // that readers of AsObject cast back from.
    TGrxItem* item = &road;
    return BindValue(link, Type(FRoadHorizontal, "RoadHorizontal"), item, -1,
                     OnMainThread([this](TLink& l) { return GetRoadHorizontal(l); }), {});
}

TValue* TModuleVialtroRoad::GetRoad(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "name") {
        link.MatchName();
        // A rename as the roads manager makes it: the project changed, the
        // windows that list roads follow.
        return StringMember(
            link, [](TLink& l) { return LiveRoadSet(l.AsObject).Name; },
            [](TLink& l, const std::string& text) {
                TRoadSet& set = LiveRoadSet(l.AsObject);
                ProjectOfRoadSet(set).Manager->RenameRoadSet(set, text);
            });
    }
    if (name != "horizontal")
        return nullptr;
    link.MatchName();
    TRoadSet& roadSet = LiveRoadSet(link.AsObject);
    THoriz* plan = PlanOf(ProjectOfRoadSet(roadSet));
    // The road in the plan is found by the road set's Id. A missing plan and a plan without that
    // road both answer with the empty variant instead of an error.
    TRoad* road = plan != nullptr ? plan->RoadByRoadSetID(roadSet.Id) : nullptr;
    if (road == nullptr)
        return EmptyVariant(link);
    return RoadHorizontalValue(link, *road);
}

TValue* TModuleVialtroRoad::GetRoadHorizontal(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    // Other names are left unmatched on the link, because the graphics module has to read them
    // itself.
    if (link.PeekName() != "pis") {
        return ImportedModuleAs<TModuleVialtroGraphics>(*this, "VialtroGraphics")
            .GetSelectable(link, TGraphicsTarget::Item);
    }
    link.MatchName();
    // Both callbacks resolve the road again, so the length and the elements follow vertices added
    // after the list was read.
    return ListValue(
        link, ModuleListType(*this, "Pi"), link.AsObject, -1, [](TLink& l) { return LiveRoad(l.AsObject).PICount(); },
        [this](TLink& l, int32_t i) { return PiValue(l, *LiveRoad(l.AsObject).PIList[static_cast<size_t>(i)]); });
}

TValue* TModuleVialtroRoad::PiValue(TLink& link, TRoadPI& pi)
{
    TGrxItem* item = &pi;
    return BindValue(link, Type(FPi, "Pi"), item, -1, OnMainThread([this](TLink& l) { return GetRoadHorizontalPi(l); }),
                     {});
}

TValue* TModuleVialtroRoad::GetRoadHorizontalPi(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "name") {
        link.MatchName();
        return StringMember(link, [](TLink& l) { return PIOf(l).TopLabel; }, [](TLink& l, const std::string& text) {
            TRoadPI& pi = PIOf(l);
            // The label is a plain field, so this setter has to tell the project itself. A vertex
            // without a project is still renamed.
            pi.TopLabel = text;
            if (TProject* project = pi.Project()) {
                project->MarkChanged();
                project->Change();
            }
        });
    }
    if (name == "position") {
        link.MatchName();
        return ImportedModuleAs<TModuleVialtroGraphics>(*this, "VialtroGraphics").BoundVector2(
            link, link.AsObject, -1,
            [](TLink& l, int axis) {
                const TRoadPI& pi = PIOf(l);
                return axis == 0 ? pi.X : pi.Y;
            },
            [](TLink& l, int axis, double v) {
                TRoadPI& pi = PIOf(l);
                axis == 0 ? pi.SetX(v) : pi.SetY(v);
            },
            // The whole position recalculates the road once.
            OnMainThread([](TValue* value, TLink& l) {
                // Both coordinates are converted before the vertex is touched, so a value that
                // fails to convert leaves it where it was.
                const double x = value->EvaluateDot("x")->ToRealEx();
                const double y = value->EvaluateDot("y")->ToRealEx();
                TRoadPI& pi = PIOf(l);
                // X goes straight into the field and SetY alone does the setter's work. Moving
                // from (0, 0) to (10, 5), SetY runs with X already 10; in the other order it would
                // run with the old X.
                pi.X = x;
                pi.SetY(y);
            }));
    }
    if (name == "chainage") {
        link.MatchName();
        return BindValue(link, CReal, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateReal(PIOf(l).KKiloPos);
        }), {});
    }
    if (name == "designSpeed") {
        link.MatchName();
        return BindValue(link, CReal, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateReal(PIOf(l).DesignSpeed);
        }), OnMainThread([](TValue* value, TLink& l) {
            // Converted before the vertex is looked up and changed, so a value that is no number
            // changes nothing.
            const double speed = value->ToRealEx();
            TRoadPI& pi = PIOf(l);
            pi.DesignSpeed = speed;
            if (TProject* project = pi.Project())
                project->Change();
        }));
    }
    if (name != "curve")
        return nullptr;
    link.MatchName();
    // The curve value is bound without looking at the vertex's elements. A vertex with another
    // kind of curve fails at "radius", "leading" or "trailing", not here.
    return BindValue(link, Type(FCurve, "CurveKCK"), link.AsObject, -1,
                     OnMainThread([this](TLink& l) { return GetRoadHorizontalPiCurveKCK(l); }), {});
}

TValue* TModuleVialtroRoad::GetRoadHorizontalPiCurveKCK(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "radius") {
        link.MatchName();
        return BindValue(link, CReal, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateReal(ClothoidCurve(PIOf(l)).Arc->R);
        }), OnMainThread([](TValue* value, TLink& l) {
            const double radius = value->ToRealEx();
            TRoadPI& pi = PIOf(l);
            // The radius already there is no write: the road is not
            // calculated again for it.
            if (ClothoidCurve(pi).Arc->R == radius) {
                ReachedNothingSaved();
                return;
            }
            Accepted(pi.SetKCKRadius(radius), "radius", radius);
        }));
    }
    if (name != "leading" && name != "trailing")
        return nullptr;
    // The curve is looked up below for its check alone and the result is dropped, so an unsuitable
    // vertex fails at this name and not at the first number read from it.
    link.MatchName();
    // The element's index in the curve group: 0 entering, 2 leaving.
    ClothoidCurve(PIOf(link));
    return BindValue(link, Type(FData, "DataKCK"), link.AsObject, name == "leading" ? 0 : 2,
                     OnMainThread([this](TLink& l) { return GetRoadHorizontalPiCurveKCKData(l); }), {});
}

TValue* TModuleVialtroRoad::GetRoadHorizontalPiCurveKCKData(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    // The name is settled once and the choice is captured by value, so the getter and the setter
    // need not compare strings again when they run later.
    enum { Parameter, Length, Tangent } member;
    if (name == "parameter")
        member = Parameter;
    else if (name == "length")
        member = Length;
    else if (name == "tangent")
        member = Tangent;
    else
        return nullptr;
    link.MatchName();
    // Shared by the getter and by the setter's test for an unchanged value, so both read the same
    // field. Index 0 picks the entering clothoid and any other index the leaving one.
    const auto current = [member](TLink& l) {
        const RClothoidCurve curve = ClothoidCurve(PIOf(l));
        const TKlothElement& clothoid = BoundIndex(l) == 0 ? *curve.Leading : *curve.Trailing;
        return member == Parameter ? clothoid.A : member == Length ? clothoid.L : clothoid.e;
    };
    return BindValue(link, CReal, link.AsObject, BoundIndex(link), OnMainThread([current](TLink& l) -> TValue* {
        return l.CreateReal(current(l));
    }), OnMainThread([member, current](TValue* value, TLink& l) {
        const double v = value->ToRealEx();
        // The value already there is no write: the road is not calculated
        // again for it.
        if (current(l) == v) {
            ReachedNothingSaved();
            return;
        }
        TRoadPI& pi = PIOf(l);
        ClothoidCurve(pi);
        const bool leading = BoundIndex(l) == 0;
        if (member == Parameter)
            Accepted(pi.SetKCKParameter(leading, v), "clothoid parameter", v);
        else if (member == Length)
            Accepted(pi.SetKCKLength(leading, v), "clothoid length", v);
        else
            Accepted(pi.SetKCKTangent(leading, v), "clothoid shift", v);
    }));
}

void TModuleVialtroRoad::BindClassFunction(TRunTimeServices&, const std::string& className, const std::string& name,
                                           TType& form)
{
    // Tested before the class name, so it is accepted for any class. The values refer to objects
    // held by the project, and the end of a script value runs no finalizer on them.
    if (name == "_destroy") {
        form.FinalizeProc = nullptr;
        return;
    }
    if (className != "RoadHorizontal")
        RaiseLangRuntimeError(32);
    if (name != "newPi")
        RaiseLangRuntimeErrorFmt(43, {className + "." + name});
    form.ExecuteProc = ClassFunction(name, [this](TLink& link) -> TValue* {
        // Argument 0 is the object the method is called on, here the bound road.
        TRoad& road = LiveRoad(link.GetArgument(0)->Value->Link->AsObject);
        return PiValue(link, *road.NewPI(-1));
    });
}

}  // namespace vialtro
