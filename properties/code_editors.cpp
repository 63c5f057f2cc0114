/*
 * Translates between the integer codes stored in objects and the texts shown for them in the
 * inspector. The fixed lists use a pair of text functions. Roads and works are looked up by name
 * in the project's manager or in the owner's catalogue, and the Id or Code found is stored. The
 * last two editors take no text at all: Edit starts a pick through aGrx, and a later SetValue
 * fetches the picked curve.
 */
#include "properties/code_editors.h"

#include "core/case_fold.h"
#include "core/shared_tools.h"
#include "document/cloneable.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "properties/prop_paint_canvas.h"

namespace vialtro {

// ---- fixed code lists ----

bool TCodeListProperty::SetValue(int idx, const std::string& s)
{
    SetIntegerValue(idx, CodeFromText(s));
    return true;
}

// The list index is itself the code, so entry 0 is the text of code 0.
std::string TCodeListProperty::GetListValue(int i) { return i >= 0 ? CodeText(i) : std::string(); }

std::string TD_SnapToProperty::CodeText(int value) const { return SnapModeText(value); }
int TD_SnapToProperty::CodeFromText(const std::string& s) const { return SnapModeFromText(s); }
std::string TD_KladosProperty::CodeText(int value) const { return BranchText(value); }
int TD_KladosProperty::CodeFromText(const std::string& s) const { return BranchFromText(s); }
std::string TD_SideProperty::CodeText(int value) const { return SideText(value); }
int TD_SideProperty::CodeFromText(const std::string& s) const { return SideFromText(s); }
std::string TD_OrygEpixProperty::CodeText(int value) const { return CutFillText(value); }
int TD_OrygEpixProperty::CodeFromText(const std::string& s) const { return CutFillFromText(s); }

// ---- road sets ----

namespace {

// The owner's own project comes first; OwnerProject serves when there is no owner or the owner
// belongs to no project. The result may be null, and each caller checks for that.
const TManager* ManagerOf(const TGeneralProperty& p)
{
    TCloneable* owner = p.OwnerObject();
    TProject* project = owner ? owner->Project() : nullptr;
    if (!project)
        project = dynamic_cast<TProject*>(p.OwnerProject);
    return project ? project->Manager.get() : nullptr;
}

}  // namespace

std::string TD_RoadProperty::GetValue(int idx)
{
    const TManager* m = ManagerOf(*this);
    const int32_t id = GetIntegerValue(idx);
    if (m)
        for (const auto& set : m->RoadSets)
            if (set->Id == id)
                return set->ShortName();
    return {};
}

bool TD_RoadProperty::SetValue(int idx, const std::string& s)
{
    const TManager* m = ManagerOf(*this);
    if (!m)
        return false;
    // The first set whose short name matches wins when two sets share a name. Without a match
    // nothing is written and false is returned.
    for (const auto& set : m->RoadSets)
        if (SameTextIgnoringCase(set->ShortName(), s)) {
            SetIntegerValue(idx, set->Id);
            return true;
        }
    return false;
}

std::string TD_RoadProperty::GetListValue(int i)
{
    const TManager* m = ManagerOf(*this);
    if (!m || i < 0 || i >= static_cast<int>(m->RoadSets.size()))
        return {};
    return m->RoadSets[static_cast<size_t>(i)]->ShortName();
}

// ---- works ----

const IEarthworkCatalogue* TD_ErgasiaProperty::Catalogue() const
{
    auto* owner = dynamic_cast<const IWorkCodeOwner*>(OwnerObject());
    return owner ? owner->WorkCatalogue() : nullptr;
}

// The works offered for choice: a section area gets the whole catalogue, any other owner only
// codes above 3. From codes 1, 3, 4 and 7 it would be offered 4 and 7.
std::vector<TCatalogueWork> TD_ErgasiaProperty::Listed() const
{
    std::vector<TCatalogueWork> works;
    const IEarthworkCatalogue* c = Catalogue();
    if (!c)
        return works;
    auto* owner = dynamic_cast<const IWorkCodeOwner*>(OwnerObject());
    const bool all = owner && owner->IsSectionArea();
    for (TCatalogueWork& w : c->Works())
        if (all || w.Code > 3)
            works.push_back(std::move(w));
    return works;
}

std::string TD_ErgasiaProperty::GetValue(int idx)
{
    const IEarthworkCatalogue* c = Catalogue();
    const TCatalogueWork* w = c ? c->WorkByCode(GetIntegerValue(idx)) : nullptr;
    // A missing catalogue and an unknown code both end in this fixed text, so the row is never
    // blank for lack of a work.
    return w ? w->FullName : std::string("Error in Ergasia Big Name");
}

bool TD_ErgasiaProperty::SetValue(int idx, const std::string& s)
{
    const IEarthworkCatalogue* c = Catalogue();
    const TCatalogueWork* w = c ? c->WorkByFullName(s) : nullptr;
    if (!w)
        return false;
    SetIntegerValue(idx, w->Code);
    return true;
}

std::string TD_ErgasiaProperty::GetListValue(int i)
{
    // The index counts within the filtered list, so it is neither a work code nor a position in
    // the catalogue.
    const std::vector<TCatalogueWork> works = Listed();
    return i >= 0 && i < static_cast<int>(works.size()) ? works[static_cast<size_t>(i)].FullName : std::string();
}

// Draws the work's name with a strip in its colour. In the open list the strip stands at the left
// and the text moves aside: with Left = 10 it covers 11 to 14 and the text starts at 17. In the
// row itself it is two units high along the top edge, and the text drops by one. For an unknown
// name, or a canvas that cannot fill, the text is drawn alone.
void TD_ErgasiaProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect,
                                       bool, bool drawingList)
{
    TPropRect r = rect;
    const IEarthworkCatalogue* c = Catalogue();
    const TCatalogueWork* w = c ? c->WorkByFullName(value) : nullptr;
    if (w)
        if (auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas)) {
            if (drawingList) {
                p->FillRect(TPropRect{rect.Left + 1, rect.Top, rect.Left + 4, rect.Bottom}, w->Color);
                r.Left += 6;
            } else {
                p->FillRect(TPropRect{rect.Left, rect.Top, rect.Right, rect.Top + 2}, w->Color);
                r.Top += 1;
            }
        }
    canvas.TextRect(r, r.Left + 1, r.Top + 1, value);
}

// ---- picks in the section window ----

bool TD_SnapItemProperty::Edit()
{
    // Edit stores nothing itself. It starts the pick for the inspector's current row, and the
    // value changes only when SetValue runs with a picked curve at hand.
    if (!aGrx)
        return false;
    aGrx->StartObjectPick(aGrx->InspectorRow());
    return true;
}

bool TD_SnapItemProperty::SetValue(int idx, const std::string&)
{
    int32_t id = 0, order = 0;
    // The text passed in is ignored. Without a picked curve the old value stays, and the call
    // still returns true.
    if (aGrx && aGrx->PickedCurve(id, order))
        SetIntegerValue(idx, id);
    return true;
}

bool TD_CalcOrderProperty::Edit()
{
    if (!aGrx)
        return false;
    aGrx->StartObjectPick(aGrx->InspectorRow());
    return true;
}

bool TD_CalcOrderProperty::SetValue(int idx, const std::string&)
{
    int32_t id = 0, order = 0;
    if (aGrx && aGrx->PickedCurve(id, order))
        SetIntegerValue(idx, order + 1);
    // Stores the place just after the picked curve: an order of 4 gives 5. The picked id, which
    // TD_SnapItemProperty stores, is not used here.
    return true;
}

}  // namespace vialtro
