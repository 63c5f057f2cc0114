#include "sections/earthworks/ui/xom_command.h"

#include "core/memory_stream.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "sections/earthworks/ui/xom_form.h"
#include "sections/earthworks/ui/xom_workbook.h"
#include "sections/earthworks/xom_sheet.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"
#include "updates/profile_section_updates.h"

#include <QDialog>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// The earthworks table of every road's ordinary sections into one
// workbook; false when there was nothing to write or it could not be
// written (told).
bool ExportAllRoadsTables(TProject& Project, const std::filesystem::path& FileName, QWidget* Parent)
{
    struct TRoadTable {
        std::unique_ptr<TXomSheet> Sheet;
        std::string Name;
    };
    std::vector<TRoadTable> tables;
    for (const auto& rs : Project.Manager->RoadSets) {
        auto* set = dynamic_cast<TSecProjectModel*>(Project.SecByRoadSetId(rs->Id, false));
        if (!set || set->Composite() || !set->Ergasies || !set->Xomatismoi || set->SecIndex.Count() == 0)
            continue;
        // The set's first table, or one of defaults where it has none, is
        // read into a copy of its own: the export keeps nothing in the
        // set, which Save then writes as before.
        TXomPinakas table(set, set->Ergasies.get());
        if (const TXomPinakas* first = set->Xomatismoi->Count() > 0 ? set->Xomatismoi->Item(0) : nullptr) {
            TMemoryStream record;
            first->SaveToStream(record);
            record.Seek(0, TSeekOrigin::soBeginning);
            table.LoadFromStream(record);
        }
        // Every section of the road, the marks given back afterwards.
        std::vector<bool> marks;
        for (int32_t i = 0; i < set->SecIndex.Count(); ++i) {
            marks.push_back(set->SecIndex[i]->Checked);
            set->SecIndex[i]->Checked = set->SecIndex[i]->KmAA > UnsetKmAA;
        }
        TD_XomForm form(*set, *set->Ergasies, Parent);
        form.ShowMessages = false;
        form.XomToForm(table);
        form.FormShow();
        auto sheet = std::make_unique<TXomSheet>(true);
        const bool built = form.SpreadsheetSheet(*sheet);
        for (int32_t i = 0; i < set->SecIndex.Count() && i < static_cast<int32_t>(marks.size()); ++i)
            set->SecIndex[i]->Checked = marks[static_cast<size_t>(i)];
        if (built)
            tables.push_back({std::move(sheet), rs->Name.empty() ? TranslateTextFmt("Δρόμος %d", {rs->Id}) : rs->Name});
    }
    if (tables.empty()) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν διατομές."), TMsgKind::Warning);
        return false;
    }
    std::vector<TXomWorkbookSheet> sheets;
    for (const TRoadTable& t : tables)
        sheets.push_back({t.Sheet.get(), t.Name});
    const std::string error = WriteXomWorkbook(sheets, FileName);
    if (!error.empty()) {
        ShowMessageBox(TranslateText("Πρόβλημα κατά την εξαγωγή σε Excel.") + "\n" + error, TMsgKind::Error);
        return false;
    }
    ShowMessageBox(TranslateTextFmt("Το αρχείο#13%s#13αποθηκεύθηκε.", {FileName.string()}), TMsgKind::Information);
    return true;
}

// Whether the table may be opened on the set: the sections not computed are
// counted and named, and the user computes them first (Yes, those that
// still are not named with the reason), opens the table without their
// earthworks (No) or leaves it (Cancel). With no section computed there is
// no table, and the user is told so.
bool SectionsReadyForTable(TSecProjectModel& Set)
{
    std::vector<TDiatomh*> uncomputed;
    std::string names;
    for (const TIndexItem* e : Set.SecIndex)
        if (e->Diatomh && e->KmAA > UnsetKmAA / 2 && !e->Diatomh->CalcOk) {
            uncomputed.push_back(e->Diatomh.get());
            names += (names.empty() ? "" : ", ") + e->Diatomh->Name();
        }
    if (uncomputed.empty())
        return true;
    const int answer = ShowMessageBoxDefault(
        TranslateTextFmt("%s διατομές δεν είναι υπολογισμένες: %s.#13Να υπολογιστούν πριν από τον πίνακα;",
                         {std::to_string(uncomputed.size()), names}),
        TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}), TMsgButton::Yes);
    if (answer != mrYes && answer != mrNo)
        return false;
    const std::string told = answer == mrYes ? ComputeSectionsForUser(Set, uncomputed) : std::string();
    const bool any = std::any_of(Set.SecIndex.begin(), Set.SecIndex.end(), [](const TIndexItem* e) {
        return e->Diatomh && e->KmAA > UnsetKmAA / 2 && e->Diatomh->CalcOk;
    });
    if (!any) {
        ShowMessageBox((told.empty() ? std::string() : told + "\n\n") +
                           TranslateText("Καμία διατομή δεν είναι υπολογισμένη: δεν γίνεται πίνακας χωματισμών."),
                       TMsgKind::Error);
        return false;
    }
    if (!told.empty())
        ShowMessageBox(told, TMsgKind::Warning);
    return true;
}

// The tables' change as a step of the sections' history; without one the
// project is saved whatever it says.
void KeepTablesStep(TCommonForm& Form, TXomPinakesState& State, std::unique_ptr<TCloneable> Before)
{
    if (TUndo* undo = Form.GetUndo()) {
        undo->AddModifiedStep(TranslateText("Εκτύπωση Πίνακα Χωματισμών"), &State, std::move(Before));
    } else if (Form.Project) {
        Form.Project->MarkChanged();
        Form.Project->Change();
    }
}

// The table opened on the set, once the sections it needs are computed.
void OpenTable(TCommonForm& Form, TSecProjectModel& Set)
{
    if (!SectionsReadyForTable(Set))
        return;
    // What the window leaves in the set's tables (the settings of its last
    // calculation, of its OK) goes into the command's step; a set without a
    // table that the window was given up on, nothing calculated, keeps none.
    TXomPinakes& tables = *Set.Xomatismoi;
    TXomPinakesState& state = tables.State();
    std::unique_ptr<TCloneable> before = state.CloneObject();
    std::unique_ptr<TCloneable> fresh;
    if (tables.Count() == 0) {
        tables.NewPinakas();
        fresh = state.CloneObject();
    }
    const int result = OpenXomForm(Set, *Set.Ergasies, tables, &Form);
    const std::unique_ptr<TCloneable> after = state.CloneObject();
    const auto same = [&after](const std::unique_ptr<TCloneable>& Copy) {
        return Copy &&
               dynamic_cast<const TXomPinakesState&>(*Copy).SameAs(dynamic_cast<const TXomPinakesState&>(*after));
    };
    if (result != QDialog::Accepted && same(fresh))
        before->CloneObject(state);
    else if (!same(before))
        KeepTablesStep(Form, state, std::move(before));
}

}  // namespace

void RegisterXomPinakasCommand()
{
    SectionCommands()["Εκτύπωση Πίνακα Χωματισμών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set || !set->Ergasies || !set->Xomatismoi)
            return;
        // The sections it computes first and what the window leaves in the
        // tables are one step of the command's name in the sections window.
        if (auto* window = dynamic_cast<TDiaForm*>(&Form)) {
            // A computation also changes the typical section it follows.
            std::vector<TCloneable*> objects = window->SetObjects();
            for (int32_t i = 0; i < set->TypikhCount(); ++i)
                objects.push_back(set->TypikhAt(i));
            window->EditStep(TranslateText("Εκτύπωση Πίνακα Χωματισμών"), objects, [&] { OpenTable(Form, *set); });
        } else
            OpenTable(Form, *set);
    };
    SectionCommands()["Εξαγωγή Πινάκα Χωματισμών"] = [](TCommonForm& Form, TSec*) {
        if (!Form.Project || !Form.Project->Manager)
            return;
        const std::string file = Form.ChooseCommandFile(true, TranslateText("Αρχεία Excel") + " (*.xlsx)|*.xlsx", "xlsx",
                                                        TranslateText("Εξαγωγή Πινάκα Χωματισμών"));
        if (file.empty())
            return;
        std::filesystem::path name = std::filesystem::u8path(file);
        name.replace_extension(".xlsx");
        ExportAllRoadsTables(*Form.Project, name, &Form);
    };
}

}  // namespace vialtro
