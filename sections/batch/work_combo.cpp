/*
 * Fills the work boxes of the batch dialogs and reads the chosen work back. Each entry carries its
 * work as an untyped pointer, stored on filling and cast back on reading, so a box must be
 * refilled before the set's works are freed.
 */
#include "sections/batch/work_combo.h"

#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"

#include <QComboBox>


namespace vialtro {

void FillBatchWorkCombo(QComboBox* Combo, const TSecProjectModel* set, int32_t defeCode,
                        const std::vector<int32_t>& fCodes)
{
    Combo->blockSignals(true);
    Combo->clear();
    const TErgasies* erg = set ? set->Ergasies.get() : nullptr;
    if (erg) {
        const TErgasiaChoices choices = erg->ErgasiesChoices(defeCode, false, fCodes);
        int selected = -1;
        for (const TErgasiaChoice& c : choices.Entries) {
            if (!c.Work)
                continue;
            // The colour and the pointer go in with the text; BatchComboWork expects exactly this
            // void* in the entry's data.
            AddWorkItem(Combo, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                        QVariant::fromValue(static_cast<void*>(c.Work)));
            if (c.Work->eCode() == defeCode && selected < 0)
                selected = Combo->count() - 1;
        }
        // Three entries without a match select index 2; an empty box gets -1, no selection.
        Combo->setCurrentIndex(selected >= 0 ? selected : Combo->count() - 1);
    }
    Combo->blockSignals(false);
}

TErgasiaItem* BatchComboWork(const QComboBox* Combo)
{
    return Combo && Combo->currentIndex() >= 0 ? static_cast<TErgasiaItem*>(Combo->currentData().value<void*>())
                                               : nullptr;
}

}  // namespace vialtro
