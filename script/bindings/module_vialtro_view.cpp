/*
 * Binds a plan view's position, scale, shown items and selected items to script values that work
 * on the view itself. A View value carries the view as its object. When a script names a member of
 * it, GetView parses the name and answers a further bound value. The getters and setters made
 * there keep no view of their own: each asks ViewOf again when it runs, and each setter ends with
 * ChangeWorld.
 */
#include "script/bindings/module_vialtro_view.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/item_values.h"
#include "script/bindings/live_objects.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/vialtro_run_time.h"

#include "core/error.h"
#include "graphics/grx.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"

namespace vialtro {

namespace {

// A null object is turned into a script error here, before LiveView is asked. So a View value can
// be made for a null view, and the failure comes when a member is read or written.
TGrx& ViewOf(const TLink& link)
{
    if (link.AsObject == nullptr)
        RaiseLangRuntimeErrorText("No plan view");
    return LiveView(link.AsObject);
}

}  // namespace

TValue* TModuleVialtroView::ViewValue(TLink& link, TGrx* view)
{
    return BindValue(link, ModuleType(*this, "View"), view, -1, OnMainThread([this](TLink& l) { return GetView(l); }),
                     {});
}

TValue* TModuleVialtroView::GetView(TLink& link)
{
    // Null means no member was recognised here. The name is only peeked at until it is known, so
    // an unknown one is still unread in the link.
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "position") {
        link.MatchName();
        return ImportedModuleAs<TModuleVialtroGraphics>(*this, "VialtroGraphics").BoundVector2(
            link, link.AsObject, -1,
            [](TLink& l, int axis) {
                const TGrx& view = ViewOf(l);
                return axis == 0 ? view.ViewX : view.ViewY;
            },
            [](TLink& l, int axis, double v) {
                TGrx& view = ViewOf(l);
                (axis == 0 ? view.ViewX : view.ViewY) = v;
                view.ChangeWorld();
            },
            OnMainThread([](TValue* value, TLink& l) {
                // Both coordinates are converted before the view is touched: if y is not a number,
                // the old x stays too. The pair also needs just one ChangeWorld.
                const double x = value->EvaluateDot("x")->ToRealEx();
                const double y = value->EvaluateDot("y")->ToRealEx();
                TGrx& view = ViewOf(l);
                view.ViewX = x;
                view.ViewY = y;
                view.ChangeWorld();
            }));
    }
    if (name == "scale") {
        link.MatchName();
        return BindValue(link, CReal, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            // The setter below gives both axes the same scale, so reading the x scale is enough.
            return l.CreateReal(ViewOf(l).ViewScaleX);
        }), OnMainThread([](TValue* value, TLink& l) {
            const double scale = value->ToRealEx();
            TGrx& view = ViewOf(l);
            view.ViewScaleX = scale;
            view.ViewScaleY = scale;
            view.ChangeWorld();
        }));
    }
    if (name != "items" && name != "selected")
        return nullptr;
    link.MatchName();
    const bool items = name == "items";
    // Answers the view's own list by reference, looked up at each access, so size and elements
    // follow the view as it is now and not as it was when the value was bound.
    const auto list = [items](const TLink& l) -> const std::vector<TGrxItem*>& {
        TGrx& view = ViewOf(l);
        return items ? view.GrxList : view.SelectedItems;
    };
    return ListValue(
        link, ModuleListType(*this, "Drawable"), link.AsObject, -1,
        [list](TLink& l) { return static_cast<int32_t>(list(l).size()); },
        [list](TLink& l, int32_t i) {
            auto* runTime = dynamic_cast<TVialtroRunTime*>(l.RunTime);
            if (runTime == nullptr)
                RaiseLangRuntimeErrorText("No program run time");
            return ItemValue(*runTime, *list(l)[static_cast<size_t>(i)], l);
        });
}

}  // namespace vialtro
