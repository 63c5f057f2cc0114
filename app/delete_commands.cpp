/*
 * Copies, cuts and deletes a view's selected items, with the domain's rules coming from one shared
 * table of hooks. A deletion first passes the exits that leave it undone, then the hooks that may
 * take the whole command, and last a loop that removes the selected items one by one. With an undo
 * history, the loop records the items in an edit block; without one, it deletes them directly.
 * Copy and cut fill the same clip list and take its base point from the selection's limits.
 */
#include "app/delete_commands.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"

#include <algorithm>
#include <limits>

namespace vialtro {

// The table is built on the first call, so code running during static initialisation can already
// put its hooks in.
TDeleteCommands& DeleteCommands()
{
    static TDeleteCommands commands;
    return commands;
}

namespace {

// With no hook set nothing counts as a drawing item, so a copy only empties the clipboard.
bool IsDrawing(const TGrxItem& item)
{
    const auto& test = DeleteCommands().IsDrawingItem;
    return test && test(item);
}

// True may also mean that the hook has already deleted the item, so the caller must go on without
// touching it.
bool Refused(TGrxItem& item)
{
    const auto& refuse = DeleteCommands().RefuseDeletion;
    return refuse && refuse(item);
}

}  // namespace

void SetClipBasePoint(const std::vector<TGrxItem*>& items)
{
    // The limits start inverted so that the first item replaces them; lowest() is needed because
    // min() of a double is the smallest positive value.
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const TGrxItem* item : items) {
        minX = std::min(minX, item->minX());
        minY = std::min(minY, item->minY());
        maxX = std::max(maxX, item->maxX());
        maxY = std::max(maxY, item->maxY());
    }
    // Without items the limits still hold their starting extremes, so the earlier base point
    // stays.
    if (items.empty())
        return;
    // Items spanning 0 to 10 in X and 20 to 40 in Y give the base point (5, 30).
    ClipList().BaseX = (minX + maxX) / 2;
    ClipList().BaseY = (minY + maxY) / 2;
}

void Do_Copy(bool BasePointReady, IDeleteView& Grx)
{
    TClipList& clip = ClipList();
    clip.Clear();
    const std::vector<TGrxItem*> selection = Grx.Selection();
    if (!BasePointReady)
        SetClipBasePoint(selection);
    for (auto it = selection.rbegin(); it != selection.rend(); ++it)
        if (IsDrawing(**it))
            clip.AddObject(**it);
}

bool Do_Delete(TProject& Project, int Mode, IDeleteView& Grx, TUndo* Undo)
{
    if (Grx.PreviewMode())
        return false;
    Grx.ForgetCommandOnCurrentItem();
    // The cross-section view's own deletions come with its model.
    if (Grx.Kind() == IDeleteView::TKind::Sections)
        return false;
    const TDeleteCommands& commands = DeleteCommands();
    if (Grx.Kind() == IDeleteView::TKind::Profile && commands.ModeDelete && commands.ModeDelete(Project, Grx))
        return true;
    // The list is a copy of the view's, so clearing and deselecting below does not disturb the
    // loop.
    std::vector<TGrxItem*> selection = Grx.Selection();
    if (Mode == 1 && selection.size() == 1 && Grx.CurrentItem() == selection.front() && commands.DeletePickedPoint)
        if (const TCurrentData* d = Grx.CurrentData(); d && d->SubItemPicked)
            if (bool changed = false; commands.DeletePickedPoint(Project, Grx, Undo, changed))
                return changed;
    // Mode -1 with one item selected and a current item goes to the current point; with two
    // selected it deletes the selection.
    const bool selectionDeletion = Mode >= 0 || selection.size() != 1 || !Grx.CurrentItem();
    if (!selectionDeletion) {
        const auto& current = commands.DeleteCurrentItem;
        return current && current(Project, Grx, Undo);
    }
    if (selection.empty() && Mode <= 0)
        return false;
    const bool cut = Mode == 2;
    const bool profile = Grx.Kind() == IDeleteView::TKind::Profile;
    if (cut) {
        // A plan cut of anything but drawing items does nothing at all.
        const bool anyOther = std::any_of(selection.begin(), selection.end(),
                                          [](const TGrxItem* i) { return !IsDrawing(*i); });
        const bool anyDrawing = std::any_of(selection.begin(), selection.end(),
                                            [](const TGrxItem* i) { return IsDrawing(*i); });
        // In the profile a mixed selection may be cut, and the loop below then skips what is not a
        // drawing item.
        if ((!profile && anyOther) || (profile && !anyDrawing))
            return false;
        SetClipBasePoint(selection);
        ClipList().Clear();
    }
    // A selection of which nothing goes (a triangle's edge, a road whose
    // deletion was declined) leaves no step, and the Redo stays: the block
    // puts the redo records aside until it knows.
    if (Undo) {
        if (cut)
            Undo->NewEditBlock(TranslateText("Αποκοπή αντικειμένων"));
        else if (selection.size() == 1)
            Undo->NewEditBlock(TranslateText("Διαγραφή αντικειμένου ") + "\"" +
                               selection.front()->ObjectName(false, {}) + "\"");
        else
            Undo->NewEditBlock(TranslateText("Διαγραφή αντικειμένων"));
    }
    Grx.ClearSelected();
    // Without a history the items go at once.
    if (!Undo)
        Project.AllGrxItemsLeaving();
    std::vector<TCloneable*> holders;
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        TGrxItem* item = *it;
        if (cut) {
            if (!IsDrawing(*item))
                continue;
            ClipList().AddObject(*item);
        } else if (!profile && Refused(*item)) {
            continue;
        }
        Grx.DeselectItem(item);
        if (TCloneable* holder = commands.HolderState ? commands.HolderState(*item) : nullptr;
            holder && std::find(holders.begin(), holders.end(), holder) == holders.end()) {
            // Holders are listed even without a history, because FinishHolder needs them after the
            // loop.
            holders.push_back(holder);
            if (Undo)
                Undo->AddAction(atModified, holder);
        }
        if (Undo)
            Undo->AddAction(atDeleted, item);
        else
            item->DeleteItem();
        if (!profile && Project.Manager)
            Project.Manager->FixIntegrity();
    }
    Grx.UpdateForms();
    if (Undo && Undo->BlockDone())
        Undo->KeepEditBlock();
    if (commands.FinishHolder)
        for (TCloneable* holder : holders)
            commands.FinishHolder(*holder);
    Project.Change();
    Grx.ClearZSearchSeed();
    return true;
}

}  // namespace vialtro
