/*
 * Carries out the choosing of rows for batch dialogs, by filter buttons and by keys. The marks sit
 * in the entries of the set's index, while the dialog keeps a separate count of them, so each
 * change of a mark here is followed by SetSelectedCount. Key presses enter through ChoiceListEvent
 * and go to ListKey, which changes marks, moves the current row and repaints. The set, the view
 * and the count are reached through the dialog's virtual methods, and a missing set or view is
 * tolerated.
 */
#include "sections/batch/section_choice_list.h"

#include "core/translate.h"
#include "sections/batch/dia_select_form.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/typical/typ_typikh.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

namespace vialtro {

void TSectionChoiceList::ChooseFiltered(bool Was)
{
    TSecIndexList* index = ChoiceSet() ? &ChoiceSet()->SecIndex : nullptr;
    if (!index)
        return;
    int32_t count = 0;
    for (int32_t i = 0; i < index->Count(); ++i) {
        TIndexItem* e = (*index)[i];
        // The mark is tested first, so the filters run only for rows that could change.
        if (e->Checked == Was && PassesFilters(i))
            e->Checked = !Was;
        // Counts all marked rows, not just the changed ones: with 2 chosen of 5 and 2 more passing
        // the filters, the new count is 4.
        count += e->Checked ? 1 : 0;
    }
    SetSelectedCount(count);
    RedrawList();
}

void TSectionChoiceList::SelectBtnClick() { ChooseFiltered(false); }

void TSectionChoiceList::DeselectBtnClick() { ChooseFiltered(true); }

int32_t TSectionChoiceList::CurrentRow() const
{
    const QTableView* view = ChoiceView();
    return view && view->currentIndex().isValid() ? view->currentIndex().row() : -1;
}

void TSectionChoiceList::SetCurrentRow(int32_t row)
{
    QTableView* view = ChoiceView();
    // A row outside the list is ignored, so ListKey can ask for the row before the first or after
    // the last and the current row simply stays.
    if (view && view->model() && row >= 0 && row < RowCount())
        view->setCurrentIndex(view->model()->index(row, 0));
}

// Does not repaint; the caller does that once it has finished moving. The count is adjusted by one
// and not recounted, so it must have been right before.
void TSectionChoiceList::ToggleRow(int32_t row)
{
    TSecIndexList* index = ChoiceSet() ? &ChoiceSet()->SecIndex : nullptr;
    TIndexItem* e = index ? index->GetItem(row) : nullptr;
    if (!e)
        return;
    e->Checked = !e->Checked;
    SetSelectedCount(ChosenCount() + (e->Checked ? 1 : -1));
}

bool TSectionChoiceList::ListKey(int key, Qt::KeyboardModifiers mods)
{
    TSecIndexList* index = ChoiceSet() ? &ChoiceSet()->SecIndex : nullptr;
    const int32_t row = CurrentRow();
    TIndexItem* e = index ? index->GetItem(row) : nullptr;
    const bool shift = mods & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Space:
        if (e)
            ToggleRow(row);
        RedrawList();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Plain arrows are left to the view, which moves the current row itself.
        if (!shift)
            return false;
        if (e)
            ToggleRow(row);
        // The toggle comes before the move, so it marks the row being left. With no current row,
        // -1, Shift+Down only goes to row 0.
        SetCurrentRow(row + (key == Qt::Key_Up ? -1 : 1));
        RedrawList();
        return true;
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        if (e) {
            const bool choose = key == Qt::Key_Insert;
            // The count moves only when the mark really changes, so Insert on a row already chosen
            // just steps down.
            if (e->Checked != choose) {
                e->Checked = choose;
                SetSelectedCount(ChosenCount() + (choose ? 1 : -1));
            }
            SetCurrentRow(row + 1);
        }
        RedrawList();
        return true;
    case Qt::Key_A:
        if (!(mods & Qt::ControlModifier) || !index)
            return false;
        {
            // Both the count and the marks must say that all rows are chosen before Ctrl+A clears
            // them. With 9 of 10 chosen it chooses the tenth, and a second press clears all 10.
            // Filters play no part.
            const bool all = ChosenCount() == RowCount() &&
                             std::all_of(index->begin(), index->end(), [](const TIndexItem* i) { return i->Checked; });
            for (TIndexItem* i : *index)
                i->Checked = !all;
            SetSelectedCount(all ? 0 : RowCount());
        }
        RedrawList();
        return true;
    default:
        return false;
    }
}

bool TSectionChoiceList::RowChecked(int32_t row) const
{
    const TSecProjectModel* set = ChoiceSet();
    const TIndexItem* e = set ? set->SecIndex.GetItem(row) : nullptr;
    return e && e->Checked;
}

std::string TSectionChoiceList::TypText(const TDiatomh& d) const
{
    if (d.MeTypikh == 1 || d.MeTypikh == 2) {
        const TTypikh* t = ChoiceSet() ? ChoiceSet()->TypikhById(d.TypikhId) : nullptr;
        // A section that refers to a typical section not found in the set shows a dash.
        return t ? t->Name() : "-";
    }
    return d.MeTypikh == 3 ? SecFromCompositeName() : SecPointsName();
}

TTypikh* TSectionChoiceList::FillTypicalChoice(QComboBox& Box) const
{
    TSecProjectModel* set = ChoiceSet();
    Box.blockSignals(true);
    Box.clear();
    Box.addItem("-");
    Box.addItem(QString::fromStdString(SecPointsName()));
    Box.addItem(QString::fromStdString(SecFromCompositeName()));
    if (set)
        for (int32_t i = 0; i < set->TypikhCount(); ++i)
            if (const TTypikh* t = set->TypikhAt(i))
                Box.addItem(QString::fromStdString(t->Name()));
    // The three fixed entries take indexes 0 to 2. With two typical sections the last entry is
    // index 4, which gives TypikhAt(1); with none, index 2 stays selected and the result is null.
    // Signals are still blocked, so the caller learns the choice from the return value.
    Box.setCurrentIndex(Box.count() - 1);
    Box.blockSignals(false);
    return Box.currentIndex() >= 3 && set ? set->TypikhAt(Box.currentIndex() - 3) : nullptr;
}

void TSectionChoiceList::ShowChosenCount(QGroupBox& Box, int32_t Value) const
{
    Box.setTitle(QString::fromStdString(TranslateText("Επιλεγμένες διατομές")) + " " + QString::number(Value) + "/" +
                 QString::number(RowCount()));
}

bool TSectionChoiceList::ChoiceListEvent(QObject* Watched, QEvent* E)
{
    // False lets the event go on to the view, while true from ListKey stops it there. The type
    // test also makes the cast below valid.
    if (Watched != ChoiceView() || E->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(E);
    return ListKey(k->key(), k->modifiers());
}

}  // namespace vialtro
