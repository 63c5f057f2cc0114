// Commands of the section window that act on the current section itself:
// deleting and renaming it, the next section with a problem, the barrier
// and oblique switches, benches, the panel and computation entries and the
// context help.
#include "sections/ui/dia_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/project/set_index_state.h"
#include "sections/section_index.h"
#include "sections/ui/get_sec_name_km_dlg.h"
#include "sections/ui/section_control_form.h"
#include "sections/ui/typical_control_form.h"
#include "ui/controls/numeric_edit.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/typical/typ_typikh.h"
#include "sections/typical/section_transfer.h"
#include "sections/section_index.h"
#include "document/project.h"
#include "sections/curve.h"
#include "sections/works/composite_join.h"
#include "sections/works/composite_split.h"
#include "sections/works_catalogue.h"
#include "geometry/unique_list.h"
#include "updates/plan_from_sections.h"
#include "updates/profile_section_updates.h"
#include "sections/ui/diax_sec_ergo_form.h"
#include "sections/sec_splitters.h"
#include "sections/works/benches.h"
#include "sections/works/diagram_tools.h"
#include "sections/pipeline/sight_clearance.h"
#include "sections/sec_messages.h"
#include "sections/works/works_closing.h"
#include "sections/sec_point.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/inspector/inspector2_form.h"

#include <QLineEdit>
#include <QWhatsThis>

#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

// Writes a chainage with three decimals, so 12.5 becomes "12.500". snprintf stops at the buffer's
// end, so a very large number would be cut short, not overrun it.
std::string Km3(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// The ordinary (not composite) set of a road set; nullptr without one.
TSecProjectModel* OrdinarySet(TProject& Project, int32_t RoadSetId)
{
    // The cast gives nullptr for a missing set as well as for an object of another class, so
    // callers need a single null test for all three cases, the composite one included.
    auto* set = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(RoadSetId, false));
    return set && !set->Composite() ? set : nullptr;
}

// Neither the default order nor the index is tested here and the cast is unchecked: callers first
// make sure that DefRoadOrder exists and keep i within 0 .. Count() - 1.
const TDiatJoinOrderItem* RoadAt(const TSec& Set, int32_t i)
{
    return static_cast<const TDiatJoinOrderItem*>((*Set.DefRoadOrder->Diat)[i]);
}

// Each road of the default order gets its works matched to the composite
// set's catalogue, into its entry of the set's conversion list (made when
// missing); the works the catalogue lacks are added to it.
void MatchMemberWorks(TProject& Project, TSecProjectModel& Comp)
{
    // The order says which roads to go through, the conversion list takes the results and the
    // catalogue is matched against. With one of the three missing nothing is touched.
    if (!Comp.DefRoadOrder || !Comp.ConvList || !Comp.Ergasies)
        return;
    for (int32_t i = 0; i < Comp.DefRoadOrder->Diat->Count(); ++i) {
        const int32_t road = RoadAt(Comp, i)->RoadId;
        TSecProjectModel* member = OrdinarySet(Project, road);
        // A road without an ordinary set or without works is passed over, and an entry it already
        // has in the conversion list stays as it was.
        if (!member || !member->Ergasies)
            continue;
        TConvertItem* entry = nullptr;
        // KeyExist gives the position of the road's entry or a negative number. In the second case
        // entry stays nullptr and a new one is made below.
        if (const int32_t at = Comp.ConvList->KeyExist(road); at >= 0)
            entry = dynamic_cast<TConvertItem*>((*Comp.ConvList)[at]);
        if (!entry) {
            // The road id is set before the entry is added, since the list is searched by it.
            // Ownership then moves to the list and only the plain pointer is kept; after a
            // negative result from Add that pointer must not be used, hence the jump to the next
            // road.
            auto made = std::make_unique<TConvertItem>();
            made->RoadId = road;
            entry = made.get();
            if (Comp.ConvList->Add(std::move(made)) < 0)
                continue;
        }
        // An entry found from an earlier run still holds its old pairs. They go first, so that the
        // entry describes only the catalogues as they are now.
        entry->eConv.clear();
        entry->sConv.clear();
        MatchSectionWorks(*member->Ergasies, *Comp.Ergasies, entry->eConv, entry->sConv);
    }
}

// What a command over a composite set may change: its links, works and
// sections (StepObjects), and with Members the sections of the member roads
// it joins and their sets' build stamps (kept by their ids: a member's
// section may go, outside this history, before the step does).
std::vector<TCloneable*> CompositeStepObjects(TSecProjectModel& Comp, bool Members)
{
    // The two state objects are members of the set itself, so the list holds plain addresses into
    // Comp and must not outlive it.
    std::vector<TCloneable*> list{&Comp.WorksLinksState};
    if (Members)
        list.push_back(&Comp.MembersState);
    for (TCloneable* o : Comp.StepObjects())
        list.push_back(o);
    return list;
}

// The returned function searches the conversion list at each call instead of keeping a copy, so it
// also sees entries made or refilled after it was created. The set must outlive it. A road without
// an entry gives nullptr, and of an entry only eConv is handed out.
TConversionLookup ConversionOf(TSecProjectModel* Set)
{
    return [Set](int32_t RoadSetId) -> const TWorkConversion* {
        if (!Set->ConvList)
            return nullptr;
        const int32_t at = Set->ConvList->KeyExist(RoadSetId);
        const auto* item = at >= 0 ? dynamic_cast<const TConvertItem*>((*Set->ConvList)[at]) : nullptr;
        return item ? &item->eConv : nullptr;
    };
}

}  // namespace

// The common start of the commands that change or replace lines. The selection is emptied before
// the inspector refills, so that the inspector does not fill itself from lines about to go.
// Callers that go on with the current section read Sec->Diatomh again after it.
void TDiaForm::ClearForCommand()
{
    MyClearActions();
    if (FGrx)
        FGrx->ClearSelected();
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->Refill();
}

// The window first moves to a neighbouring section and only then takes the old one out of the
// index. So the section shown is at no time the deleted one, and the undo step lands in the
// history of a section that remains.
void TDiaForm::DeleteSectionClick()
{
    if (!Sec || !FGrx || Sec->State() != ssSections || !Sec->Diatomh)
        return;
    MyClearActions();
    const int32_t count = Sec->SecIndex.Count();
    if (count <= 1) {
        ShowMessageBox(TranslateText("Ο Δρόμος πρέπει να έχει τουλάχιστον μία διατομή."), TMsgKind::Information);
        return;
    }
    // A section without an index entry gets -1 and cannot be deleted from here, since both the
    // neighbour and the removal go by its position.
    const int32_t at = Sec->Diatomh->Index ? Sec->SecIndex.IndexOf(Sec->Diatomh->Index) : -1;
    if (at < 0)
        return;
    const std::string ask = TranslateTextFmt("Να διαγραφεί οριστικά η διατομή %s;", {Sec->Diatomh->Name()});
    if (ShowMessageBoxEx(ask, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // The one after it becomes current, the one before for the last.
    const int32_t next = at + 1 < count ? at + 1 : at - 1;
    // With five sections, deleting position 2 leads to position 3, and deleting the last, position
    // 4, also leads to 3. As count is at least 2 here, at - 1 cannot fall below 0.
    const TIndexItem* entry = Sec->SecIndex.GetItem(next);
    if (!entry)
        return;
    // The view lets go of its selected and current items while their section is still loaded, so
    // that it holds no pointer into it once ReloadDiatomh has replaced it.
    FGrx->ClearSelected();
    FGrx->SetCurrentItem(nullptr);
    // The id has to be read now: after the reload Sec->Diatomh is the neighbour.
    const int32_t gone = Sec->Diatomh->id();
    Sec->DiatomhId = entry->id;
    Sec->ReloadDiatomh();
    // One step of the section now shown, whose Undo gives the deleted one
    // back to the index.
    TSecIndexState& index = Sec->IndexState();
    // The index state is told which section leaves before EditStep records it, while the entry is
    // still in the index. The removal itself runs inside the step, so the recorded state is the
    // one with the section in it.
    index.Leaving(gone);
    EditStep(TranslateText("Διαγραφή διατομής"), {&index}, [&] { index.Remove(at); });
    AfterLoadingNewDiatomh();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->UpdateDiatList();
    // The position is looked up afresh because the removal shifts the later entries: after
    // deleting position 2 of five, the section shown was at 3 and is now at 2. The bar's range
    // also shrinks by one.
    KmPosTrackBarSetPos(Sec->Diatomh && Sec->Diatomh->Index ? Sec->SecIndex.IndexOf(Sec->Diatomh->Index) : 0);
    SelectionChanged();
}

// Both fields are checked before either is written, and their complaints are gathered into one
// message. A wrong chainage therefore also keeps a valid new name from being taken.
void TDiaForm::NameKmClick()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d)
        return;
    TD_GetSecNameKmDlg dialog(this);
    dialog.setWindowTitle(QString::fromStdString(TranslateTextFmt("Στοιχεία Διατομής \"%s\"", {d->Name()})));
    dialog.edName->setText(QString::fromStdString(d->Name()));
    dialog.edKm->setText(QString::fromStdString(Km3(d->GetKmPos())));
    // The section must still stand in the index when the dialog closes, since the position set on
    // the track bar at the end is looked up through that entry.
    if (ShowModal(dialog) != QDialog::Accepted || !d->Index || Sec->SecIndex.IndexOf(d->Index) < 0)
        return;
    // Trimming comes first, so a name of spaces only counts as empty.
    const std::string name = dialog.edName->text().trimmed().toStdString();
    double km = 0;
    const std::string kmText = dialog.edKm->text().trimmed().toStdString();
    std::string message;
    if (name.empty())
        message = TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό.");
    // The order of the tests matters: km is filled by ParseEditNumber and only then examined.
    // Infinite and undefined values are refused, as is any magnitude of 1e9 or more.
    if (kmText.empty() || ParseEditNumber(kmText, km) != 0 || !std::isfinite(km) || std::fabs(km) >= 1e9) {
        if (!message.empty())
            message += "\r";
        message += TranslateText("Δεν δώσατε πραγματικό αριθμό.");
    } else {
        // Another section counts as being at this chainage when it lies within StationTolerance of
        // it. The section's own entry is let through, otherwise a change of the name alone would
        // be refused.
        const int32_t other = Sec->SecIndex.KmPosExist(km, StationTolerance);
        if (other >= 0 && Sec->SecIndex.GetItem(other) != d->Index) {
            if (!message.empty())
                message += "\r";
            message += TranslateText("Αυτή η χιλιομετρική θέση χρησιμοποιείται από άλλη διατομή");
        }
    }
    if (!message.empty()) {
        ShowMessageBox(message, TMsgKind::Error);
        return;
    }
    // The name and the chainage are the section's, saved with it.
    if (Project && (name != d->Name() || km != d->GetKmPos()))
        Project->MarkChanged();
    // The new values are written only after the comparison above, which needs the old ones to tell
    // whether the project changed.
    d->SetName(name);
    d->SetKmAAByKmPos(km);
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->UpdateDiatList();
    // The position is asked for again, as a new chainage may give the section another place among
    // the others.
    KmPosTrackBarSetPos(Sec->SecIndex.IndexOf(d->Index));
    if (FGrx)
        FGrx->ChangeWorld();
}

// The search changes nothing until it has found a section. When all are computed the loop runs out
// and the selection, the view and the current section stay as they were.
void TDiaForm::NextProblemClick()
{
    if (!Sec || Sec->State() != ssSections || !Sec->Diatomh || !Sec->Diatomh->Index)
        return;
    const int32_t count = Sec->SecIndex.Count();
    const int32_t at = Sec->SecIndex.IndexOf(Sec->Diatomh->Index);
    if (count <= 0 || at < 0)
        return;
    // After the current one, wrapping, the current one last.
    for (int32_t step = 1; step <= count; ++step) {
        // With five sections and the current one at 3, the steps 1 to 5 visit 4, 0, 1, 2 and
        // finally 3 itself.
        const int32_t i = (at + step) % count;
        TDiatomh* d = Sec->GetCSectionByIndex(i);
        if (!d || d->CalcOk)
            continue;
        ClearForCommand();
        // When the only section left to compute is the current one, saving and reloading are
        // skipped and just the display is renewed. Otherwise the outgoing section is saved before
        // DiatomhId changes, while it is still the current one.
        if (d->id() != Sec->DiatomhId) {
            Sec->SaveDiatomh();
            Sec->DiatomhId = d->id();
            Sec->ReloadDiatomh();
        }
        AfterLoadingNewDiatomh();
        KmPosTrackBarSetPos(i);
        SelectionChanged();
        return;
    }
}

// Side is used directly as the index into the section's two barriers, so other values are turned
// away here. Composite sections are left out too.
void TDiaForm::MsoClick(int32_t Side)
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d || Sec->Composite() || Side < 0 || Side > 1)
        return;
    ClearForCommand();
    // The pointer is read again because clearing ends pending actions, and the code below must
    // work on the section that is current after that.
    d = Sec->Diatomh;
    // One step of the section, with the set's build stamp and the typical
    // section its computation changes.
    std::vector<TCloneable*> objects{d, Sec->ListsState()};
    // The typical section joins the step only when the section refers to one and the set still has
    // it, so no null object enters the list.
    if (TTypikh* typ = d->MeTypikh != 0 ? Sec->TypikhById(d->TypikhId) : nullptr)
        objects.push_back(typ);
    // The switch and the computation run in one step, so that Undo brings back the barrier
    // together with the lines computed from it. EditStep records the objects before this function
    // runs, hence the switch must not be moved in front of it.
    EditStep(TranslateText(Side == 0 ? "ΜΣΟ Αριστερά" : "ΜΣΟ Δεξιά"), objects, [&] {
        d->Mso[static_cast<size_t>(Side)].Active = !d->Mso[static_cast<size_t>(Side)].Active;
        ComputeSectionInSet(*d, false, false, true);
    });
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->UpdateSgPosothtes();
    if (FGrx)
        FGrx->ChangeWorld();
}

namespace {

// "Αρχικά Πρανή": the slopes kept where a sight-distance widening opened
// them.
constexpr int32_t OriginalSlopesWork = 28;

}  // namespace

// The slopes are opened from the values of two diagrams at the section's chainage, code -6 for the
// left side and 6 for the right. Both must exist, even when only one side needs work, and the
// section must already be computed, as the widening starts from its lines.
void TDiaForm::VisibilityClick()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d || Sec->Composite())
        return;
    if (!d->CalcOk) {
        ShowMessageBox(TranslateText("Η διατομή δεν έχει υπολογισθεί."), TMsgKind::Error);
        return;
    }
    const TDiagrammata* diags = Sec->Diagrammata();
    const TDiagramma* left = diags ? diags->DiagrammaByCode(-6) : nullptr;
    const TDiagramma* right = diags ? diags->DiagrammaByCode(6) : nullptr;
    if (!left || !right) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν τα διαγράμματα ορατότητας.#13Πρέπει να γίνει ενημέρωση "
                                     "διαγραμμάτων από την οριζοντιογραφία."),
                       TMsgKind::Error);
        return;
    }
    ClearForCommand();
    d = Sec->Diatomh;
    StartSectionUndo(TranslateText("Διόρθωση Ορατότητας"));
    // The slopes kept by an earlier run are removed first. The widening below is given the same
    // work number, so without this a second run would add to the old ones.
    d->DelCurveByEKS(-1, OriginalSlopesWork, 0, 0);
    const auto widen = [d](const TDiagramma* diagram, int32_t state, int32_t side) {
        // A side is passed over with 0 when its state is not 0 or its diagram has no value at this
        // chainage. Otherwise the result of the widening is handed on: below, 1 asks for a new
        // computation and a negative number is reported as an error.
        double y = 0, r = 0;
        if (state != 0 || !diagram->YRValueAt(d->KmAA(), y, r))
            return 0;
        return FixNeededVisibility(*d, side, r, 0, y, true, OriginalSlopesWork);
    };
    // Both sides run before either result is looked at, so an error on one does not hold back the
    // other. With a = -2 and b = 1 the message ends in L-2R1 and the section is still computed
    // again for its right side.
    const int32_t a = widen(left, d->XomStateL, 1);
    const int32_t b = widen(right, d->XomStateR, 2);
    if ((a < 0 || b < 0) && Sec->Errors)
        Sec->Errors->AddMsg(secError, d,
                            TranslateTextFmt("Κατά τη διάνοιξη των πρανών παρουσιάσθηκε σφάλμα Νο L%dR%d.", {a, b}));
    // MeTypikh is set to 0 before the computation, which thus already sees the section as no
    // longer following a typical one. With no side widened the link to the typical section stays.
    if (a == 1 || b == 1) {
        d->MeTypikh = 0;
        ComputeSectionInSet(*d, false, true, true);
        if (SectionControlForm && SectionControlForm->Sec)
            SectionControlForm->DiatomhToForm();
    }
    if (FGrx)
        FGrx->ChangeWorld();
}

// The side picks a pair of diagram codes, negative for the left: side 1 reads -5 and makes -7,
// side 2 reads 5 and makes 7. Only the diagram read from has to exist beforehand.
void TDiaForm::ExistingRoadSlopesClick(int32_t Side)
{
    TDiagrammata* diags = Sec ? Sec->Diagrammata() : nullptr;
    if (!diags || (Side != 1 && Side != 2))
        return;
    const int32_t code = Side == 1 ? -5 : 5;
    if (!diags->DiagrammaByCode(code)) {
        ShowMessageBox(TranslateText(Side == 1 ? "Δεν υπάρχει διάγραμμα Υφιστάμενου δρόμου Αριστερά."
                                               : "Δεν υπάρχει διάγραμμα Υφιστάμενου δρόμου Δεξιά."),
                       TMsgKind::Error);
        return;
    }
    EditStep(TranslateText("Δημιουργία Διαγρ. Επικλ. Υφ. Δρόμου"), {diags},
             [&] { CreateYfistEpikliseis(*Sec, *diags, code, Side == 1 ? -7 : 7); });
    if (Project)
        Project->Change();
}

// The warning and the question for the distance both come before the step, so giving up at either
// leaves the diagrams untouched.
void TDiaForm::SlopesFromSuperElevationClick()
{
    TDiagrammata* diags = Sec ? Sec->Diagrammata() : nullptr;
    if (!diags)
        return;
    if (ShowMessageBoxEx(TranslateText("Τα υπάρχοντα διαγράμματα επικλίσεων θα διαγραφούν. Συνέχεια;"),
                         TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // 1.5 is the value offered in the dialog, which returns the user's number in the same
    // variable.
    double rails = 1.5;
    if (!GetNumberDialog(rails, TranslateText("Απόσταση Σιδηροτροχιών"),
                         TranslateText("Δώστε την απόσταση των σιδηροτροχιών:"), this, false, 0))
        return;
    // A distance within 1e-5 of zero, or one that is not finite, ends the command without a
    // message and before any diagram is deleted.
    if (!std::isfinite(rails) || std::fabs(rails) <= 1e-5)
        return;
    // The success is carried out of the function in this variable because EditStep answers
    // something else: whether the data changed, not whether the diagrams could be made.
    bool made = false;
    EditStep(TranslateText("Δημιουργία Διαγρ. Επικλ. από Υπερύψωση"), {diags},
             [&] { made = CreateEpikliseisFromSuperElevation(*diags, rails); });
    if (made)
        ShowMessageBox(TranslateText("Τα διαγράμματα δημιουργήθηκαν με επιτυχία."), TMsgKind::Information);
    else
        ShowMessageBox(TranslateText("Παρουσιάστηκε πρόβλημα κατά τη δημιουργία των διαγραμμάτων. Ελέξτε το "
                                     "διάγραμμα υπερύψωσης."),
                       TMsgKind::Error);
    if (Project)
        Project->Change();
}

void TDiaForm::AfterWorksImport()
{
    if (Sec && Sec->State() == ssTypicals && TypicalPanel)
        TypicalPanel->UpdateTypikh(true);
    UpdateControls();
    if (FGrx)
        FGrx->ChangeWorld();
}

// The switch only marks the section as not computed; the new figures appear with the next
// computation. Both changes sit in one step, so Undo also gives back the former computed state.
void TDiaForm::ObliqueClick()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d)
        return;
    EditStep(TranslateText("Λοξά μεγέθη"), {d}, [d] {
        d->SetWithObliqueData(!d->WithObliqueData());
        d->CalcOk = false;
    });
    if (SectionControlForm && SectionControlForm->Sec) {
        SectionControlForm->UpdateCalcOK();
        SectionControlForm->UpdateSecInfo();
    }
    // The button takes its mark from the section and not from the click, so the two agree however
    // the command was started.
    if (QAction* a = Command("btnOblique"))
        a->setChecked(d->WithObliqueData());
}

void TDiaForm::SectionPanelClick()
{
    TDockableFormHost* host = Host ? Host->SectionControlsHost() : nullptr;
    if (!host)
        return;
    host->setVisible(!host->isVisible());
}

// In the typical mode the step is opened here, around the panel's computation. In the sections
// mode the panel's own handler is called directly, without a step from this method.
void TDiaForm::CalcClick()
{
    if (!Sec)
        return;
    // The results are kept with the sections: a step of the section
    // shown, none when the computation found them as they were.
    if (Sec->State() == ssTypicals) {
        if (TypicalPanel)
            EditStep(TranslateText("Υπολογισμός"), {PreviewTypikh(), Sec->TypDiatomh.get()},
                     [this] { TypicalPanel->T_TypCalculateClick(); });
    } else if (SectionControlForm && SectionControlForm->Sec) {
        SectionControlForm->D_CalcDiatomhClick();
    }
    if (FGrx)
        FGrx->ChangeWorld();
}

// Qt's "What's This?" mode: the next widget clicked shows its help text instead of reacting to the
// click.
void TDiaForm::HelpClick() { QWhatsThis::enterWhatsThisMode(); }

}  // namespace vialtro

// ---- typical-section mode ------------------------------------------------------------------

namespace vialtro {

namespace {

// The comparison is exact, so names that differ only in case or in spaces count as different.
bool TypikhNameUsed(const TSecProjectModel& Set, const std::string& Name)
{
    for (int32_t i = 0; i < Set.TypikhCount(); ++i)
        if (const TTypikh* t = Set.TypikhAt(i); t && t->Name() == Name)
            return true;
    return false;
}

}  // namespace

// The preview takes over the typical section first, then the panel is pointed at the preview and
// filled from it; the other way round the panel would show the previous one. The limits are
// computed before the zoom, which uses them and needs a drawing context.
void TDiaForm::ShowEditedTypikh(TTypikh* Typ)
{
    if (!Sec || !Sec->TypDiatomh || !Typ)
        return;
    Sec->AssignTypikh(*Sec->TypDiatomh, Typ, true);
    if (TypicalPanel) {
        TypicalPanel->tDia = Sec->TypDiatomh.get();
        TypicalPanel->FillTypCombo();
        TypicalPanel->TUpdateUsedBy();
        TypicalPanel->UpdateTypikh(true);
        TypicalPanel->TUpdateTypPropsForm();
    }
    // The steps recorded so far belong to the typical section shown before, so the preview's
    // history starts empty. A caller that wants its own step must therefore add it after this
    // method, as NewTypikhClick does.
    if (TUndo* undo = Sec->TypDiatomh->GetUndo())
        undo->Reset();
    if (FGrx) {
        FGrx->ReCalcLimits();
        if (FGrx->GetContext())
            FGrx->ZoomExtents();
    }
}

void TDiaForm::NewTypikhClick()
{
    TTypikh* current = Sec && Sec->State() == ssTypicals ? PreviewTypikh() : nullptr;
    if (!current || FPendingMode)
        return;
    TD_GetTypNameDlg dialog(this);
    dialog.setWindowTitle(QString::fromStdString(TranslateText("Νέα τυπική") + " "));
    dialog.Name->setText(QString::fromStdString(TranslateText("Νέα") + " " + current->Name()));
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    FGrx->ClearSelected();
    // One step of the command's name: the set's list of typical sections
    // and the preview that shows the new one, each as it was before.
    std::unique_ptr<TCloneable> listBefore = Sec->TypicalsState.CloneObject();
    // Both copies are taken while list and preview are unchanged. A block opened at this point
    // would not last, since ShowEditedTypikh empties the preview's history; the copies are
    // therefore kept aside and entered afterwards.
    std::unique_ptr<TCloneable> shownBefore = Sec->TypDiatomh ? Sec->TypDiatomh->CloneObject() : nullptr;
    auto typ = std::make_unique<TTypikh>(Sec);
    current->CloneObject(*typ);
    // The copy is a typical section of its own: the list gives it an id.
    typ->id = -1;
    std::string name = dialog.Name->text().toStdString();
    if (TypikhNameUsed(*Sec, name))
        name = "1." + name;
    typ->SetName(name);
    // The set becomes the owner here and typ is empty from now on, so the code goes on with the
    // returned reference.
    TTypikh& added = Sec->AddTypikh(std::move(typ));
    ShowEditedTypikh(&added);
    // Both objects have already changed, so the block is given the copies from before as their
    // earlier state. If a block is already open or there is no history, no step is made and the
    // project is just marked as changed.
    if (TUndo* undo = GetUndo(); undo && shownBefore && !undo->StartedBlock()) {
        undo->NewBlock(TranslateText("Νέα τυπική"));
        undo->AddModified(&Sec->TypicalsState, std::move(listBefore));
        undo->AddModified(Sec->TypDiatomh.get(), std::move(shownBefore));
        undo->BlockDone();
    } else if (Project) {
        Project->MarkChanged();
    }
}

// The deletion records no step of its own and clears the history, so Undo cannot bring the typical
// section back. The question therefore also tells how many sections use it.
void TDiaForm::DelTypikhClick()
{
    TTypikh* current = Sec && Sec->State() == ssTypicals ? PreviewTypikh() : nullptr;
    if (!current || FPendingMode)
        return;
    const int32_t used = Sec->TypikhUsedBy(*current);
    const std::string ask =
        used == 0 ? TranslateTextFmt("Θέλετε σίγουρα να διαγραφεί η τυπική \"%s\";", {current->Name()})
                  : TranslateTextFmt("Η τυπική \"%s\"#13χρησιμοποιείται από %s διατομές.",
                                     {current->Name(), std::to_string(used)}) +
                        "\r" + TranslateText("Θέλετε σίγουρα να διαγραφεί;");
    if (ShowMessageBoxEx(ask, TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    if (Sec->TypikhCount() <= 1) {
        ShowMessageBox(TranslateText("Ο Δρόμος πρέπει να έχει τουλάχιστον μία τυπική."), TMsgKind::Information);
        return;
    }
    // The position is taken before the deletion, because it decides which typical section is shown
    // next.
    int32_t at = 0;
    for (int32_t i = 0; i < Sec->TypikhCount(); ++i)
        if (Sec->TypikhAt(i) == current)
            at = i;
    // Selection, current item and undo steps may all refer to parts of the typical section, so
    // they are dropped before it is deleted.
    FGrx->ClearSelected();
    FGrx->SetCurrentItem(nullptr);
    if (TUndo* undo = GetUndo())
        undo->Reset();
    Sec->DelTypikh(current);
    // The count is already one lower here. With three typical sections, deleting position 2 shows
    // min(2, 1) = 1, the one before; deleting position 0 shows min(0, 1) = 0, the one that moved
    // up.
    ShowEditedTypikh(Sec->TypikhAt(std::min(at, Sec->TypikhCount() - 1)));
    if (TypicalPanel)
        TypicalPanel->UpdateMyControls();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->UpdateMyControls();
}

void TDiaForm::RenameTypikhClick()
{
    TTypikh* current = Sec && Sec->State() == ssTypicals ? PreviewTypikh() : nullptr;
    if (!current || FPendingMode)
        return;
    TD_GetTypNameDlg dialog(this);
    dialog.setWindowTitle(QString::fromStdString(TranslateTextFmt("Αλλάγη ονόματος της \"%s\"", {current->Name()})));
    dialog.Name->setText(QString::fromStdString(current->Name()));
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    const std::string name = dialog.Name->text().toStdString();
    if (name == current->Name())
        return;
    // The panel opens the step before the name changes and closes it after its list is refilled;
    // the two calls must stay paired. Without a panel the name is still set, but no step is
    // recorded.
    if (TypicalPanel)
        TypicalPanel->StartTypUndo(TranslateText("Αλλαγή ονόματος τυπικής"));
    current->SetName(name);
    if (TypicalPanel) {
        TypicalPanel->FillTypCombo();
        TypicalPanel->StopUndo();
    }
}

// This is a setting of the view held by the set: it opens no step and does not mark the project as
// changed.
void TDiaForm::TypModulesClick()
{
    if (!Sec || Sec->State() != ssTypicals)
        return;
    Sec->TypViewModules = !Sec->TypViewModules;
    ClearForCommand();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::TypTestClick(bool Fill)
{
    TTypikh* typ = Sec && Sec->State() == ssTypicals ? PreviewTypikh() : nullptr;
    TDiatomh* preview = Sec ? Sec->TypDiatomh.get() : nullptr;
    if (!typ || !preview || FPendingMode)
        return;
    const TDiagrammata* diagrams = typ->CurDiagrammata();
    const TDiagramma* axis = diagrams ? diagrams->DiagrammaByCode(0) : nullptr;
    TCurve* ground = preview->Fys();
    double g = 0;
    int32_t index = -1;
    // Without the axis elevation or a ground at the axis there is nothing
    // to measure from: the ground stays where it is.
    if (!axis) {
        ShowMessageBox(TranslateText("Δεν υπάρχει διάγραμμα υψομέτρων άξονα (κωδικός 0)."), TMsgKind::Warning);
        return;
    }
    // The ground has to give an elevation at offset 0 and the index of the place where it was
    // found; a negative index counts as no ground at the axis.
    if (!ground || !ground->YatX(0, g, index, 0) || index < 0) {
        ShowMessageBox(TranslateText("Η γραμμή εδάφους δεν φτάνει στον άξονα."), TMsgKind::Warning);
        return;
    }
    // e is the axis elevation and g the ground's. Fill with e = 10 and g = 9 gives dy = 10 - 9 - 2
    // = -1, so the ground drops to 8. Cut with e = 10 and g = 11 gives dy = 10 + 2 - 11 = 1, so it
    // rises to 12. Ground already 2 or more away gives 0.
    const double e = axis->ValueAt(0);
    double dy = 0;
    if (Fill && e - g < 2)
        dy = e - g - 2;
    else if (!Fill && g - e < 2)
        dy = e + 2 - g;
    if (dy == 0)
        return;
    // Every point moves by the same dy, so the ground keeps its shape. Its limits are computed
    // again because the points were changed one by one, and the panel's update comes last so that
    // it works on the moved ground.
    EditStep(TranslateText(Fill ? "Δοκιμή σε επίχωμα" : "Δοκιμή σε όρυγμα"), {typ, preview}, [&] {
        for (int32_t i = 0; i < ground->Count(); ++i)
            ground->Point(i).SetY(ground->Point(i).Y() + dy);
        ground->ReCalcLimits();
        if (TypicalPanel)
            TypicalPanel->UpdateTypikh(true);
    });
    if (FGrx)
        FGrx->ChangeWorld();
}

}  // namespace vialtro

// ---- benches and composite splitters -----------------------------------------------------

namespace vialtro {

namespace {

// The work of the benches the command adds.
constexpr int32_t BenchWork = 13;

}  // namespace

void TDiaForm::BenchClick()
{
    if (!Sec || !FGrx || Sec->State() != ssSections || !Sec->Diatomh)
        return;
    MyClearActions();
    TCurve* bench = nullptr;
    // The bench is noted before the selection is cleared below. It must be the only item selected:
    // with two benches selected, or with some other line, the command adds automatic benches
    // instead.
    if (FGrx->SelectedCount() == 1)
        if (auto* line = dynamic_cast<TCurve*>(FGrx->SelectedAt(0)); line && line->fCode == BenchFamily)
            bench = line;
    FGrx->ClearSelected();
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->Refill();
    TDiatomh& d = *Sec->Diatomh;
    // Only the values 1 and 2 of MeTypikh tie the section to a typical one; for the others the
    // computation is set up without it.
    TTypikh* typ = d.MeTypikh == 1 || d.MeTypikh == 2 ? Sec->TypikhById(d.TypikhId) : nullptr;
    // The closing is made from this computation and the function below uses it by reference, so
    // both have to live until EditStep returns. Declared in this order, the closing is destroyed
    // first.
    TSectionComputation computation(d, typ, Sec->Diagrammata());
    const std::unique_ptr<TWorksClosing> closing = NewWorksClosing(computation);
    // A section that needs no bench (or a bench made again as it was)
    // leaves no step.
    EditStep(TranslateText(bench ? "Αναδημιουργία αναβαθμού" : "Εισαγωγή αναβαθμού"), {&d}, [&] {
        if (bench)
            ReCreateAnab(d, *bench, *closing);
        else
            AddAutoAnabs(d, BenchWork, *closing);
    }, true);
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->UpdateMyControls();
    FGrx->ChangeWorld();
}

void TDiaForm::CopyRoadElementsClick()
{
    if (!Sec || !Project)
        return;
    TD_DiaxSecErgoForm form(this);
    form.InitializeForm(*Project, *Sec, true, false);
    ShowModal(form);
}

void TDiaForm::UpdateFromProfileClick()
{
    if (!Sec || !Project)
        return;
    // One step of the sections and the road's diagrams, none when the grade
    // line was the axis diagram already.
    std::vector<TCloneable*> objects = Sec->StepObjects();
    if (TDiagrammata* diagrams = Sec->Diagrammata())
        objects.push_back(diagrams);
    // done tells that the update ran, which is not the same as a change in the data. So the
    // message also appears when everything already agreed and no step was kept.
    bool done = false;
    EditStep(TranslateText("Ενημέρωση από Μηκοτομή"), objects,
             [&] { done = UpdateSectionsFromProfile(*Project, Sec->RoadSetId(), true, false); });
    if (!done)
        return;
    ShowMessageBox(TranslateText("Έγινε η ενημέρωση των Διατομών από τη Μηκοτομή."), TMsgKind::Information);
    if (Sec->Diatomh)
        AfterLoadingNewDiatomh();
}

void TDiaForm::UpdatePlanClick()
{
    if (!Sec || !Project)
        return;
    // The call fills both counts: 12 sections of which 3 were taken over give a message with 3 and
    // 12. It is shown whenever the update ran, even if no step was kept.
    int32_t updated = 0, total = 0;
    bool done = false;
    // One step of the section shown, none when the plan took nothing new.
    EditStep(TranslateText("Ενημέρωση Οριζοντιογραφίας"), PlanObjectsFromSections(*Project, Sec->RoadSetId()),
             [&] { done = UpdatePlanFromSections(*Project, Sec->RoadSetId(), spEdges, updated, total); });
    if (!done)
        return;
    ShowMessageBox(TranslateTextFmt("Έγινε ενημέρωση %s από τις %s διατομές του Δρόμου από Διατομές.",
                                    {std::to_string(updated), std::to_string(total)}),
                   TMsgKind::Information);
}

void TDiaForm::SyncCompositeClick()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    // The test is on the member list of the section and not on the kind of the set, since the
    // members are what the lines are rebuilt from.
    if (!d || !d->SubDiats)
        return;
    ClearForCommand();
    SyncComp_AllCurves(*Sec->Diatomh, ConversionOf(Sec));
    Refresh_PickRoad();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->Refresh_Controls();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::SplitCompositeClick()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d || !d->SubDiats)
        return;
    ClearForCommand();
    TDiatomh& comp = *Sec->Diatomh;
    // The typical section is looked up by the same rule as in BenchClick, and the closing likewise
    // depends on the computation declared before it.
    TTypikh* typ = comp.MeTypikh == 1 || comp.MeTypikh == 2 ? Sec->TypikhById(comp.TypikhId) : nullptr;
    TSectionComputation computation(comp, typ, Sec->Diagrammata());
    const std::unique_ptr<TWorksClosing> closing = NewWorksClosing(computation);
    std::vector<std::string> failed;
    SplitComp_AllCurves(comp, *closing, failed);
    Refresh_PickRoad();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->Refresh_Controls();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::AddSplitterClick()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d || !Sec->Composite())
        return;
    ClearForCommand();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->StartDiaUndo(TranslateText("Εισαγωγή διαχωριστή"));
    else
        StartSectionUndo(TranslateText("Εισαγωγή διαχωριστή"));
    NewSplitter(*Sec->Diatomh, -1, 0, -2);
    // The block opened through the panel is also closed through it, once the splitter is in the
    // section.
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->StopUndo();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::JoinAllCompositesClick()
{
    if (!Sec || !Project || !Sec->Composite() || Sec->State() != ssSections)
        return;
    if (ShowMessageBoxEx(TranslateText("Όλες οι υπάρχουσες σύνθετες διατομές θα διαγραφούν#13με την ενημέρωσή τους "
                                       "από τις επιμέρους.#13Να γίνει η ενημέρωση;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    ClearForCommand();
    // One step of the composite set and of the members' sections, which
    // are locked to their composite sections.
    EditStep(TranslateText("Ενημέρωση Σύνθετων από Επιμέρους"), CompositeStepObjects(*Sec, true), [&] {
        // The main road's catalogue becomes the set's.
        if (Sec->DefRoadOrder && Sec->Ergasies)
            for (int32_t i = 0; i < Sec->DefRoadOrder->Diat->Count(); ++i) {
                // The catalogue is copied only when the set's own road appears in the default
                // order; otherwise the set keeps the catalogue it has.
                if (RoadAt(*Sec, i)->RoadId != Sec->RoadSetId())
                    continue;
                if (TSecProjectModel* main = OrdinarySet(*Project, Sec->RoadSetId()); main && main->Ergasies) {
                    CopySectionWorks(*main->Ergasies, *Sec->Ergasies);
                    break;
                }
            }
        // The three parts build on each other. The main road's works are copied first, as a later
        // copy could undo what the matching added. The matching then fills the conversion entries,
        // and the joining looks them up to translate the members' works.
        MatchMemberWorks(*Project, *Sec);
        Comp_JoinDiatsInComposite(*Sec, ConversionOf(Sec));
    });
    Refresh_PickRoad();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->Refresh_Controls();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::SplitAllCompositesClick()
{
    if (!Sec || !Sec->Composite() || Sec->State() != ssSections)
        return;
    if (ShowMessageBoxEx(TranslateText("Όλες οι υπάρχουσες επιμέρους διατομές θα τροποποιηθούν#13με την ενημέρωσή "
                                       "τους από τις σύνθετες διατομές.#13Να γίνει η ενημέρωση;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    ClearForCommand();
    // Without a current section there is nothing to build the closing from, so no member is
    // changed and only the display is renewed.
    if (Sec->Diatomh && Project) {
        // The closing computes every member with its own set's typical
        // section and diagrams; the current section only lends it.
        TDiatomh& current = *Sec->Diatomh;
        TTypikh* typ = current.MeTypikh == 1 || current.MeTypikh == 2 ? Sec->TypikhById(current.TypikhId) : nullptr;
        TSectionComputation computation(current, typ, Sec->Diagrammata());
        const std::unique_ptr<TWorksClosing> closing = NewWorksClosing(computation);
        // One step of the composite set and of the members' sections.
        EditStep(TranslateText("Ενημέρωση Επιμέρους από Σύνθετες"), CompositeStepObjects(*Sec, true),
                 [&] { Comp_SplitDiatsFromComposite(*Sec, *closing); });
    }
    Refresh_PickRoad();
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->Refresh_Controls();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::SyncCompositeWorksClick()
{
    if (!Sec || !Project || !Sec->Composite() || !Sec->Ergasies)
        return;
    // One step of the command's name, none when the works matched already.
    TUndo* undo = GetUndo();
    // With a block already open this command starts none and must not close the other one, so it
    // goes on as if there were no history and marks the project as changed itself.
    if (undo && undo->StartedBlock())
        undo = nullptr;
    if (undo) {
        undo->NewCheckedBlock(TranslateText("Συγχρονισμός Τυπ. Εργασιών"), true);
        // The works and links are recorded before the matching changes them; the comparison that
        // drops an unchanged step needs that earlier state.
        undo->AddAction(atModified, &Sec->WorksLinksState);
    }
    MatchMemberWorks(*Project, *Sec);
    // This comes after the matching, so that works just added to the catalogue get the composite
    // settings too.
    Sec->Ergasies->FixErgasiesComposite();
    if (undo)
        undo->BlockDone();
    else
        Project->MarkChanged();
    ShowMessageBox(TranslateText("Οι Τυπ.Εργασίες του σύνθετου δρόμου συγχρονίσθηκαν με αυτές#13των επιμέρους "
                                 "δρόμων."),
                   TMsgKind::Information);
}

void TDiaForm::RebuildCompositeLinksClick()
{
    if (!Sec || !Sec->Composite())
        return;
    if (ShowMessageBoxEx(TranslateText("Να γίνει αναδημιουργία των συνδέσμων των Σύνθετων Διατομών;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    ClearForCommand();
    // One step of the composite set, none when the links stood as built.
    EditStep(TranslateText("Αναδημιουργία Συνδέσμων"), CompositeStepObjects(*Sec, false), [&] {
        // The order of the calls matters: the links are made first, then the default road order,
        // and only then can the members of each section be sorted by it. The member sections
        // themselves are not edited, so the step is recorded without them.
        Sec->Comp_BuildLinks();
        Sec->Comp_BuildDefRoadOrder();
        Sec->Comp_OrderDiatsByDefRoadOrder();
        if (Sec->Ergasies)
            Sec->Ergasies->FixErgasiesComposite();
    });
    Refresh_PickRoad();
    if (FGrx)
        FGrx->ChangeWorld();
}

}  // namespace vialtro
