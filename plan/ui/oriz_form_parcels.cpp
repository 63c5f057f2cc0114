// The plan window's parcels menu "Κτήματα": new parcels and zones drawn
// point by point or made from drawing lines, the burden-zone and parts
// calculations and their undoing, the zone markers, the export, the
// renumbering and the deletions of the project's parcels work.
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_labels.h"
#include "plan/ui/import_step.h"

#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/state_stack.h"
#include "graphics/drawing.h"
#include "graphics/grx.h"
#include "parcels/kernel/kernel_utils.h"
#include "parcels/ergo/kthm_ergo.h"
#include "road/road_services.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/progress_bar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The plan messages of the parcels work go to the window that runs the
// command.
class TParcelsMessagePane final : public TRoadMessagePane {
public:
    void ClearOrizMessages() override
    {
        if (Form)
            Form->ClearOrizMessages();
    }
    void AddOrizMessage(const std::string& text, const TMsgEvent* event, int kind) override
    {
        if (Form)
            Form->AddOrizMessage(text, event, kind == 2);
    }
    QPointer<TOrizForm> Form;
};

// The progress of a calculation in the window's view, steps as captions.
class TParcelsProgressScope {
public:
    TParcelsProgressScope(TOrizForm& Form, parcels::TKthmErgo& Work) : FWork(Work), FBar(1)
    {
        FPane.Form = &Form;
        FOldPane = parcels::CurrentPlanMessagePane();
        parcels::CurrentPlanMessagePane() = [this] { return &FPane; };
        TGrx* grx = Form.Grx();
        Work.CalcProgress = [this, grx](const std::string& Caption, double Fraction) {
            polyra::vcTContext* context = grx ? grx->GetContext() : nullptr;
            if (!context)
                return;
            polyra::vcTContext* current = polyra::vcGetContext();
            polyra::vcSetContext(context);
            FBar.Caption = Caption;
            FBar.SetProgress(Fraction);
            FBar.ShowProgress();
            polyra::vcSetContext(current);
        };
    }
    ~TParcelsProgressScope()
    {
        FWork.CalcProgress = nullptr;
        parcels::CurrentPlanMessagePane() = FOldPane;
    }
    TParcelsProgressScope(const TParcelsProgressScope&) = delete;
    TParcelsProgressScope& operator=(const TParcelsProgressScope&) = delete;

private:
    parcels::TKthmErgo& FWork;
    TVProgressBar FBar;
    TParcelsMessagePane FPane;
    std::function<TRoadMessagePane*()> FOldPane;
};

}  // namespace

parcels::TKthmErgo* TOrizForm::ParcelsWork() const
{
    return Project ? dynamic_cast<parcels::TKthmErgo*>(Project->KthmErgo.get()) : nullptr;
}

std::vector<TGrxItem*> TOrizForm::SelectedPlanItems() const
{
    std::vector<TGrxItem*> items;
    if (FGrx)
        for (int i = 0; i < FGrx->SelectedCount(); ++i)
            items.push_back(FGrx->SelectedAt(i));
    return items;
}

void TOrizForm::StartNewParcelsItem(parcels::TKthmPolygon& Item)
{
    Item.SelectItem();
    if (FGrx)
        FGrx->SetCurrentItem(&Item);
    BeginInsertItem(0, Item.ActBeginStr(0));
}

void TOrizForm::RunParcelsCommand(const std::function<void(parcels::TKthmErgo&)>& Command, bool Marks)
{
    parcels::TKthmErgo* work = ParcelsWork();
    if (!work)
        return;
    if (FGrx)
        FGrx->ClearSelected();
    SelectionChanged();
    TUndo* undo = work->GetUndo();
    const bool openBefore = undo && undo->StartedBlock();
    try {
        TParcelsProgressScope scope(*this, *work);
        Command(*work);
    } catch (const std::exception& e) {
        // A fault of the geometry met on the way (an outline without
        // vertices): the step the command began is taken back whole, and
        // the user reads why nothing was done.
        if (undo && !openBefore && undo->StartedBlock())
            undo->TakeBackOpenBlock(true);
        const std::string reason = e.what();
        ShowMessageBox(TranslateText("Η εντολή δεν εκτελέστηκε") + (reason.empty() ? "" : ":\n" + reason),
                       TMsgKind::Error);
        if (FGrx)
            FGrx->ChangeWorld();
        return;
    }
    if (Marks && Project)
        Project->MarkChanged();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TOrizForm::BuildParcelsMenu()
{
    QMenu* menu = OrizMenu->addMenu(Tr("Κτήματα"));
    menu->setObjectName("m_Parcels");
    menu->menuAction()->setObjectName("m_Parcels");
    SetGroupIndex(*menu->menuAction(), 110);
    // The program's own menu items: the command replay remembers them.
    const auto item = [](QMenu* m, const char* name, const QString& caption, auto onClick) {
        QAction* a = AddMenuItem(m, 0, caption, onClick, QString(), 0);
        a->setObjectName(name);
        return a;
    };
    using parcels::TKthmErgo;
    // New items drawn vertex by vertex.
    item(menu, "mi_NewKthma", Tr("Νέο Κτήμα"), [this] {
        if (TKthmErgo* work = ParcelsWork(); work && StartNewItem(false))
            StartNewParcelsItem(*work->NewKthma(true));
    });
    item(menu, "mi_NewApal", Tr("Νέα Ζώνη Απαλλοτρίωσης"), [this] {
        TKthmErgo* work = ParcelsWork();
        if (!work)
            return;
        if (work->ApalLevel() == parcels::TApalLevel::apalFrozen) {
            ShowMessageBox(TranslateText("Θα πρέπει να γίνει αναίρεση υπολογισμού"), TMsgKind::Error);
            return;
        }
        if (StartNewItem(false))
            StartNewParcelsItem(*work->NewApal(parcels::TApalLevel::apalUser));
    });
    item(menu, "mi_NewEpiv", Tr("Νέα Ζώνη Επιβάρυνσης"), [this] {
        if (TKthmErgo* work = ParcelsWork(); work && StartNewItem(false))
            StartNewParcelsItem(*work->NewEpiv());
    });
    item(menu, "mi_NewOldRoad", Tr("Νέα Ζώνη Παλιού Δρόμου"), [this] {
        if (TKthmErgo* work = ParcelsWork(); work && StartNewItem(false))
            StartNewParcelsItem(*work->NewOldRoad());
    });
    // The same from the selected drawing lines.
    QMenu* lines = menu->addMenu(Tr("Από Γραμμές Σχεδίου"));
    lines->setObjectName("mi_ParcelsFromLines");
    lines->menuAction()->setObjectName("mi_ParcelsFromLines");
    const auto fromLines = [this](void (TKthmErgo::*Make)(const std::vector<TGrxItem*>&)) {
        return [this, Make] {
            const std::vector<TGrxItem*> selected = SelectedPlanItems();
            RunParcelsCommand([&](TKthmErgo& w) { (w.*Make)(selected); });
        };
    };
    item(lines, "mi_KthmFromLines", Tr("Κτήματα"), fromLines(&TKthmErgo::NewKthmFromDrawingLines));
    item(lines, "mi_ApalFromLines", Tr("Ζώνες Απαλλοτρίωσης"), fromLines(&TKthmErgo::NewApalFromDrawingLines));
    item(lines, "mi_EpivFromLines", Tr("Ζώνες Επιβάρυνσης"), fromLines(&TKthmErgo::NewEpivFromDrawingLines));
    item(lines, "mi_OldRoadFromLines", Tr("Ζώνες Παλιού Δρόμου"), fromLines(&TKthmErgo::NewOldRoadFromDrawingLines));
    item(lines, "mi_AxisFromLines", Tr("Άξονες Απαλλοτρίωσης"),
         fromLines(&TKthmErgo::NewApalBaseLineFromDrawingLines));
    menu->addSeparator();
    // The calculations.
    // Each calculation shows in the plan's messages what it said, as a
    // road's recalculation does: the lines of an earlier run go first.
    item(menu, "m_CalcEpivForRoad", Tr("Υπολογισμός Ορίου Επιβάρυνσης"), [this] {
        // A refused calculation (no burden zone came out) leaves the
        // project as it was: only one that ran marks it.
        ClearOrizMessages();
        RunParcelsCommand([this](TKthmErgo& w) {
            w.OrizSession = CurrentOrizSession;
            // (A calculation that gave the burden zones as they were took
            // no step and changed nothing.)
            TUndo* undo = GetUndo();
            const uint64_t newest = undo ? undo->NewestBlockId() : 0;
            if (w.CalcEpiv() && Project && (!undo || undo->NewestBlockId() != newest))
                Project->MarkChanged();
        }, false);
    });
    item(menu, "mi_CalcKthmParts", Tr("Υπολογισμός Εμβαδών"), [this] {
        // A calculation that ends in an error leaves every outline as it
        // was: only one that ran marks the project.
        ClearOrizMessages();
        RunParcelsCommand([this](TKthmErgo& w) {
            w.OrizSession = CurrentOrizSession;
            w.MessageList.clear();
            if (w.CalcKthmParts() && Project)
                Project->MarkChanged();
        }, false);
    });
    // A command that has nothing to work on says so and changes nothing:
    // no parcels, or no expropriation zone.
    const auto has = [this](int32_t (TKthmErgo::*Count)() const) {
        TKthmErgo* work = ParcelsWork();
        if (!work)
            return false;
        if ((work->*Count)() > 0)
            return true;
        ShowMessageBox(TranslateText(Count == &TKthmErgo::KthmaCount ? "Δεν υπάρχουν κτήματα στο έργο."
                                                                     : "Δεν υπάρχει ζώνη απαλλοτρίωσης"),
                       TMsgKind::Information);
        return false;
    };
    item(menu, "mi_UnCalcKthmParts", Tr("Αναίρεση Υπολογισμού"), [this, has] {
        // A calculated work is taken back even without parcels (a file
        // whose parcels were deleted under its calculation).
        TKthmErgo* work = ParcelsWork();
        if (work && (work->ApalLevel() == parcels::TApalLevel::apalFrozen || has(&TKthmErgo::KthmaCount)))
            RunParcelsCommand([](TKthmErgo& w) { w.UnCalcKthmParts(); });
    });
    item(menu, "mi_InsertApalLabels", Tr("Εισαγωγή Δεικτών Ορίων"), [this, has] {
        if (has(&TKthmErgo::ApalCount))
            RunParcelsCommand([](TKthmErgo& w) { w.InsertApalLabels(); });
    });
    menu->addSeparator();
    QMenu* tools = menu->addMenu(Tr("Εργαλεία"));
    tools->setObjectName("m_ParcelsTools");
    tools->menuAction()->setObjectName("m_ParcelsTools");
    item(tools, "m_KExportKthmToDrawing", Tr("Εξαγωγή Κτημάτων σε Σχέδιο"), [this, has] {
        if (!has(&TKthmErgo::KthmaCount))
            return;
        // The drawn outlines are one step of the plan's history.
        RunParcelsCommand([this](TKthmErgo& w) {
            TDrawing* drawing = GetDrawing();
            TImportStep step(*Project);
            w.ExportAllKthmToDrawing(drawing ? drawing->CurrentLayer() : nullptr);
            step.Finish(TranslateText("Εξαγωγή Κτημάτων σε Σχέδιο"));
        });
    });
    item(tools, "mi_RenumberKthmata", Tr("Επαναρίθμηση Κτημάτων"), [this, has] {
        if (has(&TKthmErgo::KthmaCount))
            RunParcelsCommand([](TKthmErgo& w) { w.RenumberAllKthmata(); });
    });
    item(tools, "mi_KthmNamePositions", Tr("Θέσεις Ονομάτων Κτημάτων"), [this, has] {
        if (has(&TKthmErgo::KthmaCount))
            RunParcelsCommand([](TKthmErgo& w) { w.CalcKthmNamePositions(); }, true);
    });
    QMenu* all = menu->addMenu(Tr("Διαγραφή Όλων"));
    all->setObjectName("mi_DeleteAllCadastre");
    all->menuAction()->setObjectName("mi_DeleteAllCadastre");
    item(all, "mi_DeleteCadastreProperties", Tr("Κτημάτων"), [this, has] {
        if (has(&TKthmErgo::KthmaCount))
            RunParcelsCommand([](TKthmErgo& w) { w.DeleteAllKthmata(); });
    });
    item(all, "mi_DeleteCadastreZones", Tr("Ζωνών Απαλλοτρίωσης"), [this, has] {
        if (has(&TKthmErgo::ApalCount))
            RunParcelsCommand([](TKthmErgo& w) { w.DeleteAllApals(); });
    });
    AddCoordinateLabelEntry(*this, *menu);
}

}  // namespace vialtro
