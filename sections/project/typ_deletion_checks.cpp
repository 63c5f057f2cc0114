/*
 * Finds which modules or points of the edited typical section are defined from the one about to be
 * deleted, and turns them into warnings. Both checks take the same path: get the typical section
 * through the set's section, fill a list of dependents, return false if it is empty, otherwise add
 * a headline warning and then one warning per dependent module. Only the message list is written
 * to here; the deletion itself is left to the caller, who learns of dependents from a true result.
 */
#include "sections/project/typ_deletion_checks.h"

#include "core/translate.h"
#include "geometry/dependent_module.h"
#include "sections/curve.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"

#include <string>

namespace vialtro {

namespace {

// One warning per dependent module: its section line's name and the
// numbers of the dependent points in that line.
void AddDependentWarnings(TSecProjectModel& set, const TDependentModuleList& list, const std::string& pointWord,
                          const void* data)
{
    TDiatomh& editor = *set.TypDiatomh;
    for (const auto& dependent : list.DepMods) {
        const TTypModule* module = dependent->Module;
        // Without a curve for the module, the name and point numbers come from the module data
        // instead; a null module gives an empty name.
        const TCurve* line = module ? editor.CurveById(module->CurveId) : nullptr;
        const std::string lineName =
            line ? editor.Works().Ergasia(line->eCode()).Name : (module ? module->Name() : std::string());
        std::string points;
        for (int32_t k = 0; k < dependent->Points.Count(); ++k) {
            std::string number;
            if (line) {
                // The curve looks its points up by typical reference, so the dependent point is
                // first turned into such a record.
                TTypPointRec rec;
                SetTypPointRef(dependent->Point(k)->PntInModule, rec);
                line->GetPointFromTypPoint(rec, number);
            } else {
                number = dependent->PointNoStr(k);
            }
            // Numbers 2, 3 and 5 are joined as "2, 3, 5".
            points += (k > 0 ? ", " : "") + number;
        }
        set.Errors->AddMsg(secWarning, &editor,
                           TranslateText("Γραμμή") + " " + lineName + " " + pointWord + " " + points, data);
    }
}

TTypikh* EditedTypikh(const TSecProjectModel& set)
{
    // A non-null result also guarantees the section and message list that AddDependentWarnings
    // dereferences.
    return set.TypDiatomh && set.Errors ? set.TypikhById(set.TypDiatomh->TypikhId) : nullptr;
}

}  // namespace

bool CheckTypModuleDeletion(TSecProjectModel& sectionSet, const TTypModule& module, const void* data)
{
    const TTypikh* typ = EditedTypikh(sectionSet);
    // False here means nothing could be checked, which callers cannot tell from having no
    // dependents.
    if (!typ)
        return false;
    TDependentModuleList list;
    typ->ModsRefToMe(module, list);
    if (list.DepMods.empty())
        return false;
    sectionSet.Errors->AddMsg(secWarning, sectionSet.TypDiatomh.get(),
                              TranslateText("Δεν είναι δυνατή η διαγραφή της γραμμής") + " " + module.Name() + ". " +
                                  TranslateText("Εξαρτώμενες γραμμές:"),
                              data);
    AddDependentWarnings(sectionSet, list, TranslateText("Σημείο"), data);
    return true;
}

bool CheckTypPointDeletion(TSecProjectModel& sectionSet, const TTypPoint& point)
{
    const TTypikh* typ = EditedTypikh(sectionSet);
    if (!typ)
        return false;
    TDependentModuleList list;
    typ->PointListRefToMe(point, list);
    if (list.DepMods.empty())
        return false;
    sectionSet.Errors->AddMsg(secWarning, sectionSet.TypDiatomh.get(),
                              TranslateText("Δεν είναι δυνατή η διαγραφή του σημείου") + " " + TypPointCaption(&point) +
                                  ". " + TranslateText("Εξαρτώμενα σημεία:"),
                              &point);
    // The key of the point word here ends in a Latin o.
    AddDependentWarnings(sectionSet, list, TranslateText("Σημείo"), &point);
    return true;
}

}  // namespace vialtro
