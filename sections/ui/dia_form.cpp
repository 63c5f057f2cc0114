/*
 * Runs the window that shows cross sections through a TGrxDia view, in two modes: the road's
 * sections and the typical sections. The view and its section set (FGrx and Sec) are shared with
 * the panels, which call back through functions installed in InitializeForms. SwitchState carries
 * out a change of mode, AfterLoadingNewDiatomh follows a change of section and HistoryStepped an
 * undo or redo; SelectionChanged then brings editors, information line and menus up to date. A
 * section must be saved before DiatomhId moves on, since ReloadDiatomh brings in the one the id
 * names. NewDiaForm assembles the window, and RegisterSectionsWorkspace offers it to the program.
 */
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_line_form.h"
#include "sections/ui/edit_point_form.h"
#include "sections/ui/edit_typical_point_form.h"
#include "sections/ui/set_point_flags_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/ui/typical_panel_dialogs.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/file_filters.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "sections/curve.h"
#include "sections/embado.h"
#include "sections/pipeline/compute_section.h"
#include "sections/sec_point.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/new_dia_form.h"
#include "sections/ui/quick_search_form.h"
#include "sections/ui/sec_quick_settings_form.h"
#include "sections/ui/section_control_form.h"
#include "ui/docking/dockable_form_host.h"
#include "sections/ui/typ_stats_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/screen_fit.h"
#include "properties/object_inspector.h"
#include "ui/workwindow/point_list_form.h"
#include "ui/workwindow/section_commands.h"
#include "ui/workwindow/workspace_captions.h"
#include "ui/workwindow/workspaces.h"
#include "graphics/ui/qt_overlay_timer.h"
#include "sections/works/road_pick.h"
#include "ui/dialogs/small_input_dialogs.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenuBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <typeinfo>

namespace vialtro {

// The set's messages in a tree view: one node per message, each node
// carrying its message.
class TDiaForm::TMessagesTree : public TSecMsgTreeView {
public:
    // The tree widget is borrowed, and so are the messages its nodes point to: this class deletes
    // nodes, not messages.
    explicit TMessagesTree(QTreeWidget* View) : Tree(View) {}
    void AddNode(const std::string& text, TSecError* data) override
    {
        auto* node = new QTreeWidgetItem(Tree, {QString::fromStdString(text)});
        // A line longer than the panel is wide reads whole under the pointer.
        node->setToolTip(0, QString::fromStdString(text));
        // The message's address is the node's identity: DeleteNode and Of go by this pointer, not
        // by the text, so two messages with equal texts stay apart.
        node->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(data)));
    }
    void DeleteNode(TSecError* data) override
    {
        // Walks from the last node to the first, because taking a node out shifts those after it.
        for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i)
            if (Of(Tree->topLevelItem(i)) == data)
                delete Tree->takeTopLevelItem(i);
    }
    void ClearNodes() override { Tree->clear(); }
    void Refresh() override { Tree->update(); }
    void ShowDock() override {}
    std::vector<TSecError*> Nodes() const override
    {
        std::vector<TSecError*> nodes;
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            nodes.push_back(Of(Tree->topLevelItem(i)));
        return nodes;
    }
    // A null node gives a null message, so callers may pass the tree's current item without
    // testing it first.
    static TSecError* Of(const QTreeWidgetItem* Node)
    {
        return Node ? static_cast<TSecError*>(Node->data(0, Qt::UserRole).value<void*>()) : nullptr;
    }
    QTreeWidget* Tree;
};

TDiaForm::TDiaForm(QWidget* Parent) : TCommonForm(Parent)
{
    setObjectName("DiaForm");
    setWindowTitle(QString::fromStdString(TranslateText("Διατομές")));
    BuildToolBars();
    BuildMenus();
    BuildMessagePopup();
    // The base's drawing menu is not offered in the section window.
    if (QMenu* drawing = CommonMenu())
        drawing->menuAction()->setVisible(false);
    SecQuickSettings = new TSecQuickSettingsForm(this);
    SecQuickSettings->hide();
    // A changed setting touches three things: the window's own state, the project and the drawing,
    // which is redrawn when a view is attached.
    SecQuickSettings->OnSettingsChanged = [this](TQuickSettingsForm&) {
        DoChange();
        if (Project)
            Project->Change();
        if (FGrx)
            FGrx->ChangeWorld();
    };
    QuickSettingsForm = SecQuickSettings;
    SectionControlForm = new TSectionControlForm(this);
    SectionControlForm->hide();
    PolyraControl->setCursor(Qt::ArrowCursor);
    TypicalPanel = new TTypicalControlForm(this);
    // The typical panel starts as a floating tool window; InitializeForm may later hand it to the
    // docking host, and TypicalPanelHosted tells the two situations apart.
    TypicalPanel->setWindowFlags(Qt::Tool);
    TypicalPanel->hide();
    PointEditor = new TD_EditTypicalPointForm(this);
    PointEditor->hide();
}

TDiaForm::~TDiaForm()
{
    // Set first, so that a paint request arriving during the teardown returns at once in
    // PolyraControlPaint.
    Closing = true;
    // Messages are detached while Sec and the tree adapter both still exist; the error list would
    // otherwise keep a pointer to a destroyed adapter.
    DetachMessages();
    ReleaseView();
    if (Host)
        if (TDockableFormHost* host = Host->SectionControlsHost()) {
            // Both panels are hosted under this window as owner. The typical panel's pair is
            // therefore taken out by its control first, and the search by owner then finds the
            // remaining one.
            host->RemoveHostedControlPair(host->GetHostedControlPairByControl(TypicalPanel));
            host->RemoveHostedControlPair(host->GetHostedControlPairByControlOwner(this));
        }
    // The window owns its panels, wherever the host has put them.
    if (SectionControlForm && SectionControlForm->parent() != this)
        delete SectionControlForm;
    // A panel that is still a child of this window is destroyed by Qt with it. Only one that has
    // been given another parent has to be deleted here.
    if (TypicalPanel && TypicalPanel->parent() != this)
        delete TypicalPanel;
}

bool TDiaForm::TypicalPanelHosted() const
{
    TDockableFormHost* host = Host ? Host->SectionControlsHost() : nullptr;
    return host && host->GetHostedControlPairByControl(TypicalPanel);
}

// The section panel is looked up by owner and the typical panel by control, as in the destructor.
// Without a section set the typical panel's page is the one activated.
void TDiaForm::ActivatePanelOfMode()
{
    TDockableFormHost* host = Host ? Host->SectionControlsHost() : nullptr;
    if (!host)
        return;
    if (Sec && Sec->State() == ssSections)
        host->SetActiveHostedControlPair(host->GetHostedControlPairByControlOwner(this));
    else
        host->SetActiveHostedControlPair(host->GetHostedControlPairByControl(TypicalPanel));
}

void TDiaForm::ReleaseView()
{
    if (!FGrx)
        return;
    FGrx->SetForm(nullptr);
    // The view outlives the window: its drawing context on this window's
    // engine control goes with the control, and a later window on the view
    // makes its own.
    if (FGrx->ContextW) {
        // The engine must not keep a context that is about to be destroyed as its current one, so
        // it is unset before the reset.
        if (polyra::vcGetContext() == static_cast<polyra::vcTContext*>(FGrx->ContextW.get()))
            polyra::vcSetContext(nullptr);
        FGrx->ContextW.reset();
    }
    FGrx = nullptr;
}

void TDiaForm::SetView(TGrxDia* View)
{
    // The former view is let go before the new one is stored, because ReleaseView works on FGrx. A
    // null View is accepted and leaves Sec and the panels without a set.
    ReleaseView();
    FGrx = View;
    // The key is ignored while a reference point is being picked. Otherwise the registered hook
    // has the first say, and a true answer from it ends the handling.
    AttachView(View, [this](int32_t Mode) {
        if (!FGrx || FPendingMode)
            return;
        // The key deletes what Edit > Delete deletes, through the main
        // window that holds the window.
        if (const auto& key = WorkWindowHooks().DeleteKey; key && key(*this, Mode))
            return;
        // The selection goes in one block of the section's history.
        if (FGrx->SelectedCount() == 0)
            return;
        FGrx->ClearSelected();
        SelectionChanged();
    });
    // Sec is taken from the view and is not chosen separately, so the window and its panels talk
    // about the set that is being drawn.
    Sec = View ? View->CurSec() : nullptr;
    SecQuickSettings->GrxDia = View;
    SecQuickSettings->Settings = View;
    if (View)
        View->SetForm(this);
    TypicalPanel->DForm = this;
    TypicalPanel->Grx = View;
    TypicalPanel->Sec = Sec;
    TypicalPanel->InitializeForm();
    PointEditor->Sec = Sec;
    PointEditor->Grx = View;
    PointEditor->DiaForm = this;
    PointEditor->TypForm = TypicalPanel;
    PointEditor->InitializeForm();
}

bool TDiaForm::TypicalPointEditorVisible() const { return PointEditor && PointEditor->isVisible(); }

const TTypPoint* TDiaForm::EditedTypPoint() const { return PointEditor ? PointEditor->EditPnt() : nullptr; }

const TTypPoint* TDiaForm::OriginalTypPoint() const { return PointEditor ? PointEditor->OriginalPnt() : nullptr; }

// Works in the typical mode only. Hiding the editor marks a change in the project; showing it
// places it near the pointer, 20 pixels to the left.
void TDiaForm::ToggleTypicalPointEditor()
{
    if (!Sec || Sec->State() != ssTypicals)
        return;
    if (PointEditor->isVisible()) {
        PointEditor->hide();
        if (Project)
            Project->Change();
        return;
    }
    const QPoint at = QCursor::pos();
    if (at.x() >= 0 && at.y() >= 0)
        PointEditor->move(at.x() - 20, at.y());
    // Beside the pointer, but whole on the screen near its edges.
    FitIntoScreen(*PointEditor);
    // The callback may run after the editor is gone; the QPointer is null by then and the call
    // does nothing.
    KeepFloatingWindow(*PointEditor, [editor = QPointer<TD_EditTypicalPointForm>(PointEditor)] {
        if (editor)
            editor->hide();
    });
    PointEditor->show();
    PointEditor->FormActivate();
}

// ---- pending mode, menus ---------------------------------------------------------------

void TDiaForm::SetPendingMode(bool Value)
{
    // Setting the same value again is ignored, which saves a rebuild of the menus and a needless
    // project change.
    if (Value == FPendingMode)
        return;
    FPendingMode = Value;
    MyUpdateMainMenu();
    if (Project)
        Project->Change();
}

// The window's own commands are settled before the host refreshes its menu, so that the host works
// from their new state.
void TDiaForm::MyUpdateMainMenu()
{
    PrepareMainMenu();
    if (Host)
        Host->UpdateMainMenu();
}

// Derives the state of the commands anew from the mode, the selection and the pending mode. It
// adds up nothing from earlier calls, so it may be called at any time and as often as needed.
void TDiaForm::PrepareMainMenu()
{
    const bool typical = Sec && Sec->State() == ssTypicals;
    const bool selection = FGrx && FGrx->SelectedCount() > 0;
    // Entries of commands registered elsewhere follow the registry: a
    // library may register its dialog after the window was built.
    for (QAction* a : findChildren<QAction*>()) {
        // An action carrying the "secCommand" property is usable when a command of that name is
        // registered. The named groups below may then switch it off again.
        const QVariant command = a->property("secCommand");
        if (command.isValid())
            a->setEnabled(SectionCommandRegistered(command.toString().toStdString()));
    }
    if (Host) {
        for (const char* name : {"mi_Cut", "mi_Copy", "mi_CopyBase", "mi_Paste", "mi_SelectAll", "mi_MassSelect"})
            if (QAction* a = Host->MainAction(name))
                a->setEnabled(false);
        for (const char* name : {"m_Print", "b_CalcDist", "b_ZoomExtents", "b_ZoomWindow"})
            if (QAction* a = Host->MainAction(name))
                a->setEnabled(true);
        if (QAction* a = Host->MainAction("mi_Deselect"))
            a->setEnabled(selection);
        // Delete needs a selection and no reference point being picked, whereas Deselect needs the
        // selection alone.
        if (QAction* a = Host->MainAction("mi_Del"))
            a->setEnabled(selection && !FPendingMode);
    }
    for (const char* name : {"Λειτουργίες", "Παράμετροι", "Εκτύπωση Διατομών", "Εκτύπωση Πίνακα Χωματισμών"})
        Enable(name, !FPendingMode);
    if (tbControlTypical)
        for (QAction* a : tbControlTypical->actions())
            Enable(a->objectName(), !FPendingMode);
    Enable("Σύνθετος", !FPendingMode && !typical && Sec && Sec->Composite());
    Enable("Μαζικές λειτουργίες", !FPendingMode && !typical);
    // While a reference point is being picked these entries keep their last state; SetModeClick
    // refuses the switch in that time anyway.
    if (!FPendingMode) {
        Enable("mi_DStateTypikes", !typical);
        Enable("mi_DStateDiatomes", typical);
        for (const char* name :
             {"Εισαγωγή Αναβαθμού", "Εισαγωγή Επένδυσης Πρανών", "Ποσότητες", "Εισαγωγή Τοιχίου", "Διόρθωση Γραμμής"})
            Enable(name, !typical);
    }
}

// Looks among the window's actions first, then its menus, then the host's actions. The result can
// be null, so callers test it.
QAction* TDiaForm::Command(const QString& Name) const
{
    for (QAction* a : findChildren<QAction*>(Name))
        return a;
    if (QMenu* m = findChild<QMenu*>(Name))
        return m->menuAction();
    return Host ? Host->MainAction(Name) : nullptr;
}

// Acts on every action of that name in the window, and on a menu of that name. On is a wish only
// for registered commands: one missing from the registry stays disabled even when On is true. The
// host's actions are not reached from here.
void TDiaForm::Enable(const QString& Name, bool On)
{
    for (QAction* a : findChildren<QAction*>(Name)) {
        const QVariant command = a->property("secCommand");
        a->setEnabled(On && (!command.isValid() || SectionCommandRegistered(command.toString().toStdString())));
    }
    if (QMenu* m = findChild<QMenu*>(Name))
        m->menuAction()->setEnabled(On);
}

bool TDiaForm::RunRegistered(const std::string& Name) { return RunSectionCommand(Name, *this, Sec); }

// ExecDialog, when set, takes the place of exec() and supplies the dialog's result, so a dialog
// can be answered without its own event loop.
int TDiaForm::ShowModal(QDialog& Dialog) { return ExecDialog ? ExecDialog(Dialog) : Dialog.exec(); }

// ---- modes -----------------------------------------------------------------------------

void TDiaForm::SaveStatePosition(bool Typical)
{
    // The view holds a live offset and scale plus a stored set for each mode. This copies the live
    // one into the store of the mode given, which need not be the current mode.
    if (!FGrx)
        return;
    (Typical ? FGrx->TypikesViewX : FGrx->DiatomesViewX) = FGrx->ViewX;
    (Typical ? FGrx->TypikesViewY : FGrx->DiatomesViewY) = FGrx->ViewY;
    (Typical ? FGrx->TypikesViewScaleX : FGrx->DiatomesViewScaleX) = FGrx->ViewScaleX;
    (Typical ? FGrx->TypikesViewScaleY : FGrx->DiatomesViewScaleY) = FGrx->ViewScaleY;
}

// Overwrites the live offset and scale with the stored ones of the given mode. The mode being left
// must have been saved before, or its position is lost.
void TDiaForm::ShowStatePosition(bool Typical)
{
    if (!FGrx)
        return;
    FGrx->ViewX = Typical ? FGrx->TypikesViewX : FGrx->DiatomesViewX;
    FGrx->ViewY = Typical ? FGrx->TypikesViewY : FGrx->DiatomesViewY;
    FGrx->ViewScaleX = Typical ? FGrx->TypikesViewScaleX : FGrx->DiatomesViewScaleX;
    FGrx->ViewScaleY = Typical ? FGrx->TypikesViewScaleY : FGrx->DiatomesViewScaleY;
}

// Tells whether the drawing can be found in the present view. It answers true when there is
// nothing to judge by: no context, a control not yet laid out, or empty limits.
bool TDiaForm::ViewShowsLimits() const
{
    polyra::vcTContext* context = FGrx ? FGrx->GetContext() : nullptr;
    if (!context || context->GetWidth() <= 1 || context->GetHeight() <= 1 || FGrx->LimitsEmpty())
        return true;
    double x1, y1, x2, y2;
    FGrx->PixelToWorld(0, 0, x1, y1);
    FGrx->PixelToWorld(context->GetWidth(), context->GetHeight(), x2, y2);
    // The corners are sorted because the pixel and world axes need not run the same way.
    const double left = std::min(x1, x2), right = std::max(x1, x2), bottom = std::min(y1, y2), top = std::max(y1, y2);
    if (!(right > left && top > bottom))
        return false;
    // Its middle in the view, and a quarter of the view's width or height
    // at least.
    const double cx = (FGrx->minX + FGrx->maxX) / 2, cy = (FGrx->minY + FGrx->maxY) / 2;
    if (cx < left || cx > right || cy < bottom || cy > top)
        return false;
    // One direction is enough. In a view 100 wide and 40 high, a section 30 wide passes because 30
    // >= 25; one 20 wide and 8 high fails, as 20 < 25 and 8 < 10.
    return FGrx->maxX - FGrx->minX >= (right - left) / 4 || FGrx->maxY - FGrx->minY >= (top - bottom) / 4;
}

// Rebuilds the typical preview's copies of the diagrams with codes from 100 up. Each copy is
// level, holding the first Y of its original at 0 and at 10: a diagram starting at 2.5 gives (0,
// 2.5) and (10, 2.5). The old copies go first, so repeated calls leave no duplicates, and they go
// even when the set has no diagrams.
void TDiaForm::CopyUserDiagramsToTypical()
{
    if (!Sec || !Sec->TypDiagrammata)
        return;
    TDiagrammata& typ = *Sec->TypDiagrammata;
    // Counts down because erase moves the later diagrams one place forward.
    for (int32_t i = typ.Count() - 1; i >= 0; --i)
        if (typ.Diags[static_cast<size_t>(i)]->Code >= 100)
            typ.Diags.erase(typ.Diags.begin() + i);
    const TDiagrammata* user = Sec->Diagrammata();
    if (!user)
        return;
    for (int32_t i = 0; i < user->Count(); ++i) {
        const TDiagramma* d = user->GetDiagramma(i);
        // An empty diagram is passed over; front() below needs at least one point.
        if (!d || d->Code < 100 || d->Count() == 0)
            continue;
        TDiagramma& copy = typ.NewDiagramma(d->Code, d->Name + typ.Name);
        copy.Code = d->Code;
        const double y = d->Points().front().Y;
        copy.NewPoint(0, y);
        copy.NewPoint(10, y);
    }
}

void TDiaForm::SetModeClick(int32_t State)
{
    // Asking for the mode already shown does nothing, not even the message about the reference
    // point.
    if (!Sec || Sec->State() == State)
        return;
    if (FPendingMode) {
        ShowMessageBox(TranslateText("Είστε σε κατάσταση ορισμού σημείου αναφοράς."), TMsgKind::Information);
        return;
    }
    // A running insertion is ended while the old mode is still set, so that it finishes in the
    // mode where it began.
    MyClearActions();
    Sec->SetState(State);
    SwitchState();
}

// Expects Sec to hold the new mode already: the branches below enter the mode that State() now
// names and put away the other one. Callers therefore call SetState first.
void TDiaForm::SwitchState()
{
    if (!Sec || !FGrx)
        return;
    if (Sec->State() == ssTypicals) {
        // The section is stored before the view turns to the typical preview; the way back reads
        // it in again with ReloadDiatomh.
        Sec->SaveDiatomh();
        if (Sec->TypDiatomh && Sec->TypDiatomh->SecUndo)
            Sec->TypDiatomh->SecUndo->Reset();
        // The live view still shows the sections here, so it goes into their store before the
        // typical mode's position replaces it.
        SaveStatePosition(false);
        FGrx->ClearSelected();
        CopyUserDiagramsToTypical();
        ShowStatePosition(true);
        ShowTypicalPanel(true);
        // The limits must be fresh, because ViewShowsLimits and ZoomExtents below depend on them.
        FGrx->ReCalcLimits();
        // The typical view as the user left it, unless it was never set
        // (or the typical section changed so much) that the section is
        // lost in it: then the view opens on the section's extent.
        if (!ViewShowsLimits())
            FGrx->ZoomExtents();
    } else {
        // Runs before ClearSelected further down, since it first puts the typical selection aside
        // for the next visit.
        ShowTypicalPanel(false);
        Sec->ReloadDiatomh();
        if (Sec->Diatomh && Sec->Diatomh->SecUndo)
            Sec->Diatomh->SecUndo->Reset();
        FGrx->ClearSelected();
        SaveStatePosition(true);
        ShowStatePosition(false);
        SectionControlForm->Refresh_Controls();
        FGrx->ReCalcLimits();
    }
    ActivatePanelOfMode();
    UpdateControls();
    SelectionChanged();
}

// Switching on computes the preview, fills the panel and brings back the selection that switching
// off had put aside. A panel in the docking host is neither shown nor hidden here;
// ActivatePanelOfMode looks after it.
void TDiaForm::ShowTypicalPanel(bool On)
{
    if (!On) {
        TypicalPanel->PushTypSelected();
        if (!TypicalPanelHosted())
            TypicalPanel->hide();
        PointEditor->hide();
        return;
    }
    TypicalPanel->UpdateTypikh(false);
    // Filling the controls is not an edit by the user, so their changes are kept out of the
    // history meanwhile.
    TypicalPanel->WithUndo = false;
    TypicalPanel->UpdateMyControls();
    TypicalPanel->WithUndo = true;
    TypicalPanel->PopTypSelected();
    TypicalPanel->TUpdateTypPropsForm();
    // The history starts empty after the panel has been filled, and the user cannot undo past the
    // opening of the mode.
    if (TUndo* undo = GetUndo())
        undo->Reset();
    if (isVisible() && !TypicalPanelHosted())
        TypicalPanel->show();
}

// Shows the toolbars of the current mode and hides those of the other. Only the section mode looks
// at the section itself, for its composite and oblique states.
void TDiaForm::ArrangeControls()
{
    if (sxBtnToolbar)
        sxBtnToolbar->hide();
    if (QAction* a = Command("btnStrogPranon"))
        a->setVisible(false);
    const bool typical = Sec && Sec->State() == ssTypicals;
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    const auto show = [](QToolBar* t, bool On) {
        if (t)
            t->setVisible(On);
    };
    // The menu's first entry names the section mode and its second the typical mode; the button
    // shows the current one.
    if (btn_FormState && pmFormState && pmFormState->actions().size() >= 2)
        btn_FormState->setText(pmFormState->actions()[typical ? 1 : 0]->text());
    if (typical) {
        for (QToolBar* t : {tbVertSections, tbVertSectionsComposite, tbControlSections, tbPickSections1,
                            tbPickSections2, SecCompositeToolbar})
            show(t, false);
        show(tbVertTypical, true);
        show(tbControlTypical, true);
        for (QAction* a : tbVertSectionsComposite->actions())
            a->setEnabled(false);
    } else {
        show(tbVertTypical, false);
        show(tbControlTypical, false);
        show(tbVertSections, true);
        show(tbVertSectionsComposite, d && d->Composite);
        show(tbControlSections, true);
        show(tbPickSections1, true);
        show(tbPickSections2, true);
        // Shown for a composite section and also for a section that belongs to one, unlike the
        // vertical composite bar, which needs the section itself to be composite.
        show(SecCompositeToolbar, d && (d->Composite || d->CompositeDia));
        for (QAction* a : tbVertSectionsComposite->actions())
            Enable(a->objectName(), Sec && Sec->Composite());
        Enable("btnOblique", d != nullptr);
        if (QAction* a = Command("btnOblique"))
            a->setChecked(d && d->WithObliqueData());
        for (const char* name : {"btnMsoLeft", "btnMsoRight", "btnVisibility"})
            Enable(name, Sec && !Sec->Composite());
    }
}

void TDiaForm::UpdateControls()
{
    TCommonForm::UpdateControls();
    ArrangeControls();
}

// ---- the current section --------------------------------------------------------------

void TDiaForm::MyClearActions()
{
    // Ends a half-finished insertion. It is called before the section or the mode changes, so that
    // the new item does not outlive the section it was drawn in.
    if (FGrx && FGrx->InsertedItem())
        EndInsertItem();
}

void TDiaForm::AfterLoadingNewDiatomh()
{
    if (!FGrx)
        return;
    // The section left takes its selection with it: nothing of it stays
    // drawn over the one shown now, nor in Properties.
    const TDiatomh* shown = Sec ? Sec->Diatomh : nullptr;
    const int32_t shownId = shown ? shown->id() : -1;
    const int32_t roadSetId = Sec ? Sec->RoadSetId() : -1;
    const bool composite = Sec && Sec->Composite();
    // A section is recognised by road set, composite state and id together, -1 standing for none.
    // Showing the same section again, after a computation for example, therefore keeps the
    // selection.
    const bool moved = roadSetId != FShownRoadSetId || composite != FShownComposite || shownId != FShownSectionId;
    FShownRoadSetId = roadSetId;
    FShownComposite = composite;
    FShownSectionId = shownId;
    if (moved && (!FGrx->SelectedItems.empty() || FGrx->CurrentItem())) {
        FGrx->ClearSelected();
        FGrx->SetCurrentItem(nullptr);
        SelectionChanged();
    }
    if (SectionControlForm->Sec)
        SectionControlForm->UpdateMyControls();
    // Comes before ZoomExtents, which has to fit the section just loaded and not the former one.
    // With a locked scale the view keeps its place and scale.
    FGrx->ReCalcLimits();
    if (!FGrx->ViewVars.LockedScale && FGrx->GetContext())
        FGrx->ZoomExtents();
    FGrx->ChangeWorld();
    // A section without an index entry puts the track bar at 0.
    if (Sec)
        KmPosTrackBarSetPos(Sec->Diatomh && Sec->Diatomh->Index ? Sec->SecIndex.IndexOf(Sec->Diatomh->Index) : 0);
    ArrangeControls();
    Refresh_PickRoad();
}

// FTrackBarAttached mirrors the connection, so a second attach does nothing; two connections would
// run the handler twice for each move.
void TDiaForm::KmPosTrackBarAttach(bool On)
{
    if (On == FTrackBarAttached || !KmPosTrackBar)
        return;
    FTrackBarAttached = On;
    if (On)
        connect(KmPosTrackBar, &QSlider::valueChanged, this, &TDiaForm::KmPosTrackBarChange);
    else
        disconnect(KmPosTrackBar, &QSlider::valueChanged, this, &TDiaForm::KmPosTrackBarChange);
}

// Moves the bar without loading a section: the handler is taken off around the changes and put
// back only if it was on, so nested calls keep the caller's state. With 20 sections the range is 0
// to 19, and index 4 reads "5 / 20". An empty list gives the range 0 to 0.
void TDiaForm::KmPosTrackBarSetPos(int32_t Index)
{
    if (!KmPosTrackBar)
        return;
    const bool attached = FTrackBarAttached;
    KmPosTrackBarAttach(false);
    const int32_t count = Sec ? Sec->SecIndex.Count() : 0;
    KmPosTrackBar->setRange(0, std::max(0, count - 1));
    KmPosTrackBar->setValue(Index);
    KmPosTrackBar->setToolTip(QString("%1 / %2").arg(KmPosTrackBar->value() + 1).arg(KmPosTrackBar->maximum() + 1));
    KmPosTrackBarAttach(attached);
}

void TDiaForm::KmPosTrackBarChange()
{
    if (Sec && FGrx) {
        const TIndexItem* entry = Sec->SecIndex[KmPosTrackBar->value()];
        // A position that names no section, or the section already shown, loads nothing; the tool
        // tip is still renewed at the end.
        if (entry && entry->Diatomh && entry->Diatomh->id() != Sec->DiatomhId) {
            MyClearActions();
            // The selection is dropped and the inspector refilled while the old section is still
            // loaded, so the inspector holds nothing of it when it is replaced.
            FGrx->ClearSelected();
            if (TInspector2Form* inspector = GetInspectorForm())
                inspector->Refill();
            // The order matters: save under the old id, change the id, then load by the new one.
            // Changing the id first would mix up the two sections.
            Sec->SaveDiatomh();
            Sec->DiatomhId = entry->Diatomh->id();
            Sec->ReloadDiatomh();
            const bool attached = FTrackBarAttached;
            KmPosTrackBarAttach(false);
            AfterLoadingNewDiatomh();
            KmPosTrackBarAttach(attached);
        }
    }
    KmPosTrackBar->setToolTip(QString("%1 / %2").arg(KmPosTrackBar->value() + 1).arg(KmPosTrackBar->maximum() + 1));
}

void TDiaForm::FitTrackBar()
{
    if (!Sec || !KmPosTrackBar || !tbPickSections2)
        return;
    // The bar takes what is left of the toolbar to its right: 500 wide with the bar at 120 gives
    // 380. It does not shrink below 60.
    KmPosTrackBar->setFixedWidth(std::max(60, tbPickSections2->contentsRect().width() - KmPosTrackBar->x()));
    KmPosTrackBarSetPos(KmPosTrackBar->value());
}

void TDiaForm::resizeEvent(QResizeEvent* E)
{
    TCommonForm::resizeEvent(E);
    FitTrackBar();
}

// Stepping is for the section mode alone. The insertion and the selection are ended first, because
// both refer to the section being left.
void TDiaForm::PrevSectionClick()
{
    if (!Sec || !FGrx || Sec->State() != ssSections)
        return;
    MyClearActions();
    FGrx->ClearSelected();
    Sec->PrevDiatomh();
    AfterLoadingNewDiatomh();
    SelectionChanged();
}

void TDiaForm::NextSectionClick()
{
    if (!Sec || !FGrx || Sec->State() != ssSections)
        return;
    MyClearActions();
    FGrx->ClearSelected();
    Sec->NextDiatomh();
    AfterLoadingNewDiatomh();
    SelectionChanged();
}

// Does nothing for the section already current, so a repeated choice does not reload it and lose
// its view. The selection is left to AfterLoadingNewDiatomh, which sees that the section has
// changed.
void TDiaForm::GotoSection(TDiatomh* Section)
{
    if (!Sec || !Section || Section->id() == Sec->DiatomhId)
        return;
    Sec->SaveDiatomh();
    Sec->DiatomhId = Section->id();
    Sec->ReloadDiatomh();
    AfterLoadingNewDiatomh();
}

void TDiaForm::QuickSearchClick()
{
    if (!Sec)
        return;
    auto* form = new TD_QuickSearchForm(this);
    // The search window is not modal and destroys itself when closed. Being a direct child of this
    // window, it is also found and closed by HideForms.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Sec = Sec;
    form->DForm = this;
    KeepFloatingWindow(*form);
    form->show();
}

// Needs a current section, even when CopyMode is false. The project is marked as changed only
// after the dialog was accepted; a cancelled one leaves the display alone too.
void TDiaForm::NewSectionClick(bool CopyMode)
{
    if (!Sec || !Sec->Diatomh)
        return;
    MyClearActions();
    TD_NewDiaForm form(this);
    form.aSec = Sec;
    form.aGrx = FGrx;
    form.CopyMode = CopyMode;
    if (ShowModal(form) != QDialog::Accepted)
        return;
    if (Project)
        Project->MarkChanged();
    AfterLoadingNewDiatomh();
}

void TDiaForm::TypStatsClick()
{
    if (!Sec)
        return;
    TD_TypStatsForm form(this);
    form.aSec = Sec;
    ShowModal(form);
}

// ---- stepping through points -------------------------------------------------------------

void TDiaForm::NextItem()
{
    if (!FGrx || !FGrx->CurrentItem())
        return;
    // The point editor deals with its unfinished changes before the current point moves on, while
    // they still belong to the point they were typed for.
    if (Sec && Sec->State() == ssTypicals && PointEditor->isVisible())
        PointEditor->CheckForChanges();
    // A reference, so the step below moves the view's own current point. With 4 points and item 3
    // the next is 0 when Wrap is set; without it nothing happens, not even a redraw.
    TCurrentData& c = FGrx->CurrentData;
    if (c.Item < c.Count - 1)
        ++c.Item;
    else if (c.Wrap)
        c.Item = 0;
    else
        return;
    FGrx->ChangeWorld();
    SelectionChanged();
}

// The mirror of NextItem: from item 0 it goes to Count - 1 with Wrap set and stays put without it.
void TDiaForm::PrevItem()
{
    if (!FGrx || !FGrx->CurrentItem())
        return;
    if (Sec && Sec->State() == ssTypicals && PointEditor->isVisible())
        PointEditor->CheckForChanges();
    TCurrentData& c = FGrx->CurrentData;
    if (c.Item > 0)
        --c.Item;
    else if (c.Wrap)
        c.Item = c.Count - 1;
    else
        return;
    FGrx->ChangeWorld();
    SelectionChanged();
}

// ---- information ------------------------------------------------------------------------

namespace {

// The number of decimals is held between 0 and 12, so a strange setting cannot ask for a negative
// or huge precision; snprintf cuts a text that would overrun the buffer.
std::string FixedText(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 12), v);
    return buf;
}

}  // namespace

// Writes the information line for the selection: cleared for none, a count for several, and for
// one object its name with some figures.
void TDiaForm::UpdatePnInfoEx()
{
    if (!FGrx || FGrx->SelectedCount() == 0) {
        ClearMsg(3);
        return;
    }
    if (FGrx->SelectedCount() > 1) {
        AddMsg(TranslateTextFmt("%d επιλεγμένα αντικείμενα", {FGrx->SelectedCount()}), 3);
        return;
    }
    TGrxItem* item = FGrx->SelectedAt(0);
    const TCurrentData& c = FGrx->CurrentData;
    TFloatData fd;
    fd.SelMode = c.SelMode;
    fd.SelMode2 = c.SelMode2;
    fd.Item = c.Item;
    std::string text = item->ObjectName(false, fd);
    const int decs = SecShowXYDecs;
    if (c.Count > 0) {
        // An area shows its length and surface. A line shows its current point, after checking
        // that the item lies within the line: item 1 of 5 reads "(2/5)", a counter the typical
        // mode leaves out.
        if (auto* area = dynamic_cast<TEmbado*>(item)) {
            text += "  " + FixedText(area->Mhkos(), decs) + "m / " + FixedText(area->Embado(), decs) + "m²";
        } else if (auto* line = dynamic_cast<TCurve*>(item); line && c.Item >= 0 && c.Item < line->Count()) {
            const TSecPoint& p = *line->PList[c.Item];
            if (!Sec || Sec->State() != ssTypicals)
                text += " (" + std::to_string(c.Item + 1) + "/" + std::to_string(c.Count) + ")";
            text += "  [" + FixedText(p.X(), decs) + ", " + FixedText(p.Y(), decs) + "]";
        }
    }
    AddMsg(text, 3);
}

// The common end of whatever alters the selection. The base class goes first, then the editors,
// the information line and the menus, and the redraw comes last.
void TDiaForm::SelectionChanged()
{
    TCommonForm::SelectionChanged();
    // While a reference point is being picked the editor keeps its own point; the selection then
    // serves the picking and must not replace what is being edited.
    if (PointEditor && PointEditor->isVisible() && !FPendingMode)
        PointEditor->PointToForm(PointEditor->GetSelectedPoint());
    FollowSelectionInEditors();
    UpdatePnInfoEx();
    MyUpdateMainMenu();
    if (FGrx)
        FGrx->ChangeWorld();
}

void TDiaForm::HistoryStepped()
{
    SelectionChanged();
    if (!Sec)
        return;
    if (Sec->State() == ssSections) {
        if (SectionControlForm)
            SectionControlForm->DiatomhToForm();
        // A deleted section given back, or taken again: the list and the
        // track bar count the sections anew.
        if (SectionControlForm && SectionControlForm->Sec)
            SectionControlForm->UpdateDiatList();
        // The step may have added or removed sections, so the position is looked up again;
        // KmPosTrackBarSetPos renews the range as well.
        KmPosTrackBarSetPos(Sec->Diatomh && Sec->Diatomh->Index ? Sec->SecIndex.IndexOf(Sec->Diatomh->Index) : 0);
    } else if (TypicalPanel) {
        const bool withUndo = TypicalPanel->WithUndo;
        // Showing the result of a step must not itself enter the history. The former value is put
        // back at the end, whatever it was.
        TypicalPanel->WithUndo = false;
        // A step of the set's list of typical sections (New Typical
        // Section) gives back the list and the preview that showed its
        // typical section then: the list is shown anew.
        const TUndo* undo = GetUndo();
        const std::vector<TCloneable*> stepped = undo ? undo->SteppedObjects() : std::vector<TCloneable*>{};
        // The set's list of typical sections is a history object of its own; finding it among the
        // stepped ones tells a step of the list from an edit of one typical section.
        const bool list = std::find(stepped.begin(), stepped.end(), &Sec->TypicalsState) != stepped.end();
        // A step of the panel gives back the typical section with the
        // preview computed from it; computed again, the preview's lines
        // would take new ids, which the modules keep in the file, and an
        // undone edit would not leave the file as it was.
        TTypikh* typ = TypicalPanel->Typikh();
        // Three cases: a step of the list refills the panel, a typical section just copied in is
        // shown as it came, and otherwise the preview is computed. The first two drop the
        // selection, since the lines it pointed to were replaced.
        if (list) {
            TypicalPanel->tDia = Sec->TypDiatomh.get();
            TypicalPanel->FillTypCombo();
            TypicalPanel->TUpdateUsedBy();
            // The typical sections it brought back are copies of their own.
            for (int32_t i = 0; i < Sec->TypikhCount(); ++i)
                if (TTypikh* t = Sec->TypikhAt(i))
                    t->CopiedIn = false;
            if (FGrx)
                FGrx->ClearSelected();
        } else if (typ && typ->CopiedIn) {
            // The mark serves one step. Left set, it would keep a later call from computing a
            // preview that has really changed.
            typ->CopiedIn = false;
            if (FGrx)
                FGrx->ClearSelected();
        } else {
            TypicalPanel->UpdateTypikh(true);
        }
        TypicalPanel->TUpdateTypPropsForm();
        TypicalPanel->WithUndo = withUndo;
    }
}

// Keeps the shared line, point and flag windows on this window's selection. It returns early when
// none is visible, so that a mere change of selection opens nothing.
void TDiaForm::FollowSelectionInEditors()
{
    if (!Sec)
        return;
    const bool lineShown = SharedLineFormVisible(), pointShown = SharedPointFormVisible(),
               flagsShown = SharedFlagsFormVisible();
    if (!lineShown && !pointShown && !flagsShown)
        return;
    // The line when exactly one line of the shown section is selected, and
    // its current point.
    const TDiatomh* shown = Sec->State() == ssTypicals ? Sec->TypDiatomh.get() : Sec->Diatomh;
    TCurve* line = nullptr;
    int32_t item = 0;
    if (FGrx && FGrx->SelectedCount() == 1)
        if (TCurve* l = SectionLineOf(shown, FGrx->SelectedAt(0))) {
            line = l;
            // The view's item belongs to its current object; if the selected line is another one,
            // its first point is taken.
            item = FGrx->CurrentItem() == l ? FGrx->CurrentData.Item : 0;
        }
    // The line and point windows are refreshed for road sections only, while the flags window
    // further down serves both modes.
    if (Sec->State() == ssSections) {
        if (lineShown)
            ShowEditLineForm(Sec, FGrx, this, -1, -1);
        if (pointShown)
            ShowEditPointForm(Sec, FGrx, this, line, line ? item : 0, -1, -1);
    }
    if (flagsShown) {
        // Null when no single line is selected or the item is outside the line, as with a line
        // that has no points.
        TSecPoint* point = line && item >= 0 && item < line->Count() ? &line->Point(item) : nullptr;
        TD_SetPointFlagsForm& flags = SetPointFlagsForm();
        // It follows this window's selection: it is this window's now.
        if (flags.DForm != this) {
            flags.DForm = this;
            KeepFloatingWindow(flags, [self = QPointer<TD_SetPointFlagsForm>(&flags)] {
                if (self)
                    self->LetGo();
            });
        }
        flags.PointToSetFlagsForm(Sec, FGrx, point);
    }
}

// ---- road picker --------------------------------------------------------------------------

void TDiaForm::Refresh_PickRoad()
{
    if (!btnPickRoad || !pmPickRoad)
        return;
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    // The composite section is the current one itself or the one it belongs to, provided its list
    // of parts exists. If neither applies there is nothing to pick and the button is disabled.
    TDiatomh* composite = d && d->Composite && d->SubDiats ? d : d && d->CompositeDia && d->CompositeDia->SubDiats ? d->CompositeDia : nullptr;
    if (!composite) {
        btnPickRoad->setEnabled(false);
        Enable("btnCompSync", false);
        Enable("Ενημέρωση Σύνθετης", false);
        return;
    }
    btnPickRoad->setEnabled(true);
    // The old entries are children of this menu, so clear() destroys them and the section pointers
    // they carried.
    pmPickRoad->clear();
    const auto add = [&](const std::string& caption, TDiatomh* section) {
        auto* item = new TMenuItemSection(QString::fromStdString(caption), pmPickRoad);
        item->Section = section;
        pmPickRoad->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { PickRoadClick(item); });
        if (section == d)
            btnPickRoad->setText(item->text());
    };
    for (int32_t i = 0; i < composite->SubDiats->Diat->Count(); ++i) {
        const TDiatJoinOrderItem* link = composite->SubDiats->DiatRec(i);
        if (!link || !link->Diatomh)
            continue;
        // A road set that cannot be found is listed by its id, so its section can still be picked.
        const TRoadSet* set = Project && Project->Manager ? Project->Manager->RoadSetById(link->RoadId) : nullptr;
        add(set ? set->Name : std::to_string(link->RoadId), link->Diatomh);
    }
    add(TranslateText("Σύνθετος Δρόμος"), composite);
}

// A section of this window's set is shown here. One of another set gets this window's position
// first, then becomes current in its own set, and the sections workspace is brought up.
void TDiaForm::PickRoadClick(TMenuItemSection* Item)
{
    if (!Item || !Item->Section || !Host)
        return;
    auto* owner = dynamic_cast<TSecProjectModel*>(Item->Section->Owner);
    if (!owner || owner == Sec) {
        GotoSection(Item->Section);
        return;
    }
    const int32_t type = owner->Composite() ? 3 : 2;
    if (auto* view = dynamic_cast<TGrxDia*>(Project->FindWorkspaceGrx(owner->RoadSetId(), type))) {
        // The sections may lie at different distances from the main axis, and the view is moved by
        // the difference: 10 here and 4 there shift X by 6. Y and the scales are copied as they
        // are.
        const double shift = (Sec && Sec->Diatomh ? Sec->Diatomh->DistFromMain : 0) - Item->Section->DistFromMain;
        view->DiatomesViewX = FGrx->ViewX + shift;
        view->DiatomesViewY = FGrx->ViewY;
        view->DiatomesViewScaleX = FGrx->ViewScaleX;
        view->DiatomesViewScaleY = FGrx->ViewScaleY;
        // If the other set is in the typical mode its live view is left alone; the stored position
        // is used when it returns to its sections.
        if (owner->State() == ssSections) {
            view->ViewX = view->DiatomesViewX;
            view->ViewY = view->DiatomesViewY;
            view->ViewScaleX = view->DiatomesViewScaleX;
            view->ViewScaleY = view->DiatomesViewScaleY;
        }
    }
    owner->DiatomhId = Item->Section->id();
    owner->ReloadDiatomh();
    Host->ShowWorkspace(WorkspaceSections);
}

// ---- messages -----------------------------------------------------------------------------

void TDiaForm::AttachMessages()
{
    // Links the set's message list to a tree, the host's if it offers one. A tree obtained earlier
    // is used again, so the host is not asked twice.
    if (!Sec || !Sec->Errors)
        return;
    if (!OutputControl && Host)
        OutputControl = Host->AddMessageList(
            WorkspaceSections,
            [this](QTreeWidgetItem* Node) {
                if (const TSecError* m = TMessagesTree::Of(Node))
                    GotoMessage(*m);
            },
            MessagePopup);
    if (!OutputControl) {
        // Without a messages window the list is kept in a view of its own.
        OutputControl = new QTreeWidget(this);
        OutputControl->setObjectName("DiaMessages");
        OutputControl->setHeaderHidden(true);
        OutputControl->hide();
        connect(OutputControl, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Node) {
            if (const TSecError* m = TMessagesTree::Of(Node))
                GotoMessage(*m);
        });
    }
    OutputControl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FMessages = std::make_unique<TMessagesTree>(OutputControl);
    Sec->Errors->AttachTreeView(FMessages.get());
    // Messages recorded before the list was attached have no nodes, so the tree is emptied and
    // filled from the list in its order.
    OutputControl->clear();
    for (int32_t i = 0; i < Sec->Errors->Count(); ++i)
        if (const TSecError* e = Sec->Errors->Item(i))
            FMessages->AddNode(e->Msg.Mess, const_cast<TSecError*>(e));
}

void TDiaForm::DetachMessages()
{
    // Another window may have attached its own tree to the same list meanwhile; the link is cut
    // only if it is still this window's.
    if (Sec && Sec->Errors && Sec->Errors->TreeView() == FMessages.get())
        Sec->Errors->AttachTreeView(nullptr);
    // A tree whose parent is this window is the private one and goes with the window; any other
    // was lent by the host and is given back.
    if (OutputControl && Host && OutputControl->parent() != this)
        Host->ReleaseMessageList(OutputControl);
    FMessages.reset();
}

void TDiaForm::BuildMessagePopup()
{
    MessagePopup = new QMenu(this);
    MessagePopup->setObjectName("MessagePopup");
    // Looks up the chosen message when an entry is used, not when the menu is built: OutputControl
    // is set later, in AttachMessages.
    const auto current = [this]() -> const TSecError* {
        return OutputControl ? TMessagesTree::Of(OutputControl->currentItem()) : nullptr;
    };
    const auto tr = [](const char* t) { return QString::fromStdString(TranslateText(t)); };
    MessagePopup->addAction(tr("Επιλογή διατομής"), this, [this, current] {
        if (const TSecError* m = current())
            GotoMessage(*m);
    });
    MessagePopup->addAction(tr("Διαγραφή μηνύματος"), this, [this, current] {
        if (const TSecError* m = current(); m && Sec && Sec->Errors)
            Sec->Errors->DeleteMsg(m);
    });
    struct TKind {
        const char* Caption;
        SecMsgKind Kind;
    };
    static const TKind kinds[] = {{"Προειδοποιήσεων", secWarning}, {"Πληροφοριών", secInfo}, {"Λαθών", secError},
                                  {"Όλων", secAll}};
    QMenu* del = MessagePopup->addMenu(tr("Διαγραφή"));
    QMenu* save = MessagePopup->addMenu(tr("Αποθήκευση"));
    for (const TKind& k : kinds) {
        // Copied so that each entry's handler holds its own kind by value.
        const SecMsgKind kind = k.Kind;
        del->addAction(tr(k.Caption), this, [this, kind] {
            if (Sec && Sec->Errors)
                Sec->Errors->ClearMsgs(kind);
        });
        save->addAction(tr(k.Caption), this, [this, kind] {
            if (!Sec || !Sec->Errors)
                return;
            const std::string file = ChooseCommandFile(true, FilterText, "txt");
            if (!file.empty() && !Sec->Errors->PrintMsgs(kind, file))
                ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {file}), TMsgKind::Error);
        });
    }
}

// Leads from a message to its subject. The owner's type decides: a stored section is loaded and
// its line selected, a typical section is opened in its mode. With any other owner the selection
// is merely cleared.
void TDiaForm::GotoMessage(const TSecError& Message)
{
    if (!Sec || !FGrx)
        return;
    FGrx->ClearSelected();
    TSecMsgOwner* owner = Message.Msg.Owner;
    if (auto* section = dynamic_cast<TDiatomh*>(owner); section && owner->IsSectionMsgOwner() && section->id() >= 0) {
        // The mode comes first: SwitchState reloads the section of the old id, after which the
        // right one can be loaded.
        if (Sec->State() != ssSections) {
            Sec->SetState(ssSections);
            SwitchState();
        }
        if (section->id() != Sec->DiatomhId) {
            Sec->SaveDiatomh();
            Sec->DiatomhId = section->id();
            Sec->ReloadDiatomh();
            AfterLoadingNewDiatomh();
        }
        if (Sec->Diatomh)
            for (int32_t i = 0; i < Sec->Diatomh->Curves.Count(); ++i) {
                TCurve* line = Sec->Diatomh->Curves[i];
                // The message keeps the line's address, which is only compared here. If no line of
                // the section has it, nothing is selected.
                if (line != Message.Msg.Data1)
                    continue;
                line->SelectItem();
                FGrx->SetCurrentItem(line);
                FGrx->CurrentData.Count = line->Count();
                // The line may have fewer points than when the message was written: item 9 on a
                // line of 6 points becomes 5, and an empty line gives 0.
                FGrx->CurrentData.Item = std::clamp(Message.Msg.Item1, 0, std::max(0, line->Count() - 1));
                break;
            }
    } else if (auto* typ = dynamic_cast<TTypikh*>(owner); typ && Sec->TypDiatomh) {
        if (Sec->State() != ssTypicals) {
            // The typical section is assigned to the preview before the mode is switched, so that
            // SwitchState opens the panel on it.
            if (Sec->TypDiatomh->TypikhId != typ->id)
                Sec->AssignTypikh(*Sec->TypDiatomh, typ, true);
            Sec->SetState(ssTypicals);
            SwitchState();
        } else if (Sec->TypDiatomh->TypikhId != typ->id) {
            TypicalPanel->ShowTypikh(typ);
        }
    }
    SelectionChanged();
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->Refill();
}

// ---- life cycle ---------------------------------------------------------------------------

TUndo* TDiaForm::GetUndo()
{
    if (!Sec)
        return nullptr;
    // Each mode has a history of its own, kept by the section it shows. The answer changes with
    // the mode, so it should be asked for anew and not stored.
    TDiatomh* d = Sec->State() == ssTypicals ? Sec->TypDiatomh.get() : Sec->Diatomh;
    return d ? d->SecUndo.get() : nullptr;
}

TInspector2Form* TDiaForm::GetInspectorForm() { return Host ? Host->InspectorForm(WorkspaceSections) : nullptr; }

void TDiaForm::InitializeForm()
{
    TCommonForm::InitializeForm();
    AttachMessages();
    // The typical section last used is found again by name, because a pointer from an earlier
    // window or project could be stale. The first of that name wins, and none leaves it null.
    MazCalcTyp = nullptr;
    if (Sec && !LastTypical.empty())
        for (int32_t i = 0; i < Sec->TypikhCount(); ++i)
            if (TTypikh* t = Sec->TypikhAt(i); t && t->Name() == LastTypical) {
                MazCalcTyp = t;
                break;
            }
    if (Host)
        if (TDockableFormHost* host = Host->SectionControlsHost()) {
            host->AddHostedControlPair(this, SectionControlForm);
            host->AddHostedControlPair(this, TypicalPanel);
        }
    if (QAction* calc = Command("mi_DCalc"))
        calc->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Y));
    if (Sec && Sec->Diatomh && Sec->Diatomh->Index)
        KmPosTrackBarSetPos(Sec->SecIndex.IndexOf(Sec->Diatomh->Index));
    // Attached after the bar has been set to the current section, so that opening the window does
    // not load anything through the handler.
    KmPosTrackBarAttach(true);
    Refresh_PickRoad();
    ArrangeControls();
    PrepareMainMenu();
}

// Hands the section panel its view, its set and the callbacks it acts through. They capture this
// window, and FinalizeForms takes them away again.
void TDiaForm::InitializeForms()
{
    TCommonForm::InitializeForms();
    SectionControlForm->Grx = FGrx;
    SectionControlForm->Sec = Sec;
    SectionControlForm->GetUndo = [this] { return GetUndo(); };
    SectionControlForm->MyClearActions = [this] { MyClearActions(); };
    SectionControlForm->UpdateControls = [this] { UpdateControls(); };
    SectionControlForm->RefillInspector = [this] {
        if (TInspector2Form* inspector = GetInspectorForm())
            inspector->Refill();
    };
    // The one callback that captures nothing: it computes the section it is given, whichever
    // window that belongs to.
    SectionControlForm->ComputeSection = [](TDiatomh& d) { return ComputeSectionInSet(d, false, false, true); };
    SectionControlForm->SectionListChanged = [this](int32_t Index) { KmPosTrackBarSetPos(Index); };
    SectionControlForm->SectionShown = [this] { AfterLoadingNewDiatomh(); };
    SectionControlForm->InitializeForm();
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->UpdatePropertyEditorBlank();
}

void TDiaForm::ShowForms()
{
    TCommonForm::ShowForms();
    if (Host)
        if (TDockableFormHost* host = Host->SectionControlsHost())
            host->ViewWithoutActivating();
    if (Sec && Sec->State() == ssTypicals && !TypicalPanelHosted())
        TypicalPanel->show();
}

// Puts away whatever could float on without the window. A hosted typical panel disappears with the
// host, so it is hidden here only when it floats.
void TDiaForm::HideForms()
{
    TCommonForm::HideForms();
    if (Host)
        if (TDockableFormHost* host = Host->SectionControlsHost())
            host->hide();
    if (!TypicalPanelHosted())
        TypicalPanel->hide();
    ClosePanelDialogs();
    // The Find window searches this window's sections: it goes with the
    // window, as the line editor does.
    for (TD_QuickSearchForm* search : findChildren<TD_QuickSearchForm*>(Qt::FindDirectChildrenOnly))
        search->close();
}

void TDiaForm::UpdateForms()
{
    TCommonForm::UpdateForms();
    if (!Sec)
        return;
    if (FGrx && Project)
        Project->GrxInProject = FGrx;
    if (Sec->State() == ssSections) {
        Sec->ReloadDiatomh();
    } else {
        // A state other than ssSections is treated as the typical mode. The diagram copies are
        // rebuilt because the set's diagrams may have changed since the last visit.
        Sec->SetState(ssTypicals);
        CopyUserDiagramsToTypical();
        // A set first shown in this mode (a project saved in it, opened
        // again) gets its panel filled and its preview computed as the
        // mode's switch gives them.
        if (TypicalPanel->tDia != Sec->TypDiatomh.get())
            ShowTypicalPanel(true);
    }
    if (FGrx)
        FGrx->ReCalcLimits();
    if (Sec->State() == ssSections && SectionControlForm->Sec)
        SectionControlForm->UpdateMyControls();
    ActivatePanelOfMode();
    SelectionChanged();
}

// Clears the pointers as well as the callbacks: AfterLoadingNewDiatomh, HistoryStepped and
// UpdateForms test the panel's Sec to see whether it is in service.
void TDiaForm::FinalizeForms()
{
    TCommonForm::FinalizeForms();
    SectionControlForm->Grx = nullptr;
    SectionControlForm->Sec = nullptr;
    SectionControlForm->GetUndo = nullptr;
    SectionControlForm->MyClearActions = nullptr;
    SectionControlForm->UpdateControls = nullptr;
    SectionControlForm->RefillInspector = nullptr;
    SectionControlForm->ComputeSection = nullptr;
    SectionControlForm->SectionListChanged = nullptr;
    SectionControlForm->SectionShown = nullptr;
}

void TDiaForm::WorkspaceSet()
{
    TCommonForm::WorkspaceSet();
    if (FGrx && Project)
        Project->GrxInProject = FGrx;
    // A control that has no real size yet cannot be fitted; isNew then stays set and
    // PolyraControlResize makes the fit later.
    if (FGrx && FGrx->isNew && FGrx->GetContext() && FGrx->GetContext()->GetWidth() > 1)
        FitOnOpening();
    ArrangeControls();
    FitTrackBar();
    PrepareMainMenu();
}

// Fits the section into a view being opened and notes the resulting position, so that a later
// resize can tell whether the user has moved it. The caller makes sure that FGrx is there.
void TDiaForm::FitOnOpening()
{
    FGrx->ReCalcLimits();
    FGrx->isNew = false;
    FGrx->ZoomExtents();
    FOpeningFit = true;
    FFitView[0] = FGrx->ViewX;
    FFitView[1] = FGrx->ViewY;
    FFitView[2] = FGrx->ViewScaleX;
    FFitView[3] = FGrx->ViewScaleY;
}

bool TDiaForm::ViewIsOpeningFit() const
{
    // Exact comparison is right here, as the numbers were copied and not computed again. After a
    // pan or zoom they differ, and resizing no longer refits the view.
    return FOpeningFit && FGrx && FGrx->ViewX == FFitView[0] && FGrx->ViewY == FFitView[1] &&
           FGrx->ViewScaleX == FFitView[2] && FGrx->ViewScaleY == FFitView[3];
}

// ---- paint ----------------------------------------------------------------------------------

void TDiaForm::PolyraControlPaint()
{
    if (Closing || !FGrx || !FGrx->GetContext())
        return;
    ++PaintCount;
    using namespace polyra;
    // The engine's current context is shared by whatever draws through it. Pushing the state
    // before the change and popping it afterwards gives the former context back.
    vcPushState(vcsmContext);
    vcSetContext(FGrx->GetContext());
    FGrx->RenderScene();
    vcUpdate(0);
    vcPopState();
}

void TDiaForm::PolyraControlResize()
{
    if (!FGrx || !FGrx->GetContext())
        return;
    // The context learns its new size first, since the fit and the redraw below rely on it.
    FGrx->GetContext()->Resize();
    if ((FGrx->isNew || ViewIsOpeningFit()) && FGrx->GetContext()->GetWidth() > 1 &&
        FGrx->GetContext()->GetHeight() > 1)
        FitOnOpening();
    FGrx->ChangeWorld();
}

// ---- the workspace -------------------------------------------------------------------------

TDiaForm* NewDiaForm(TProject& Project, int32_t RoadSetId, bool Composite, ICommonFormHost* Host, QWidget* ParentForm,
                     QWidget* Parent)
{
    // A road set without such a section set gets no window. The test comes before
    // FindOrCreateGrxSec, so no view is made for it.
    if (!Project.SecByRoadSetId(RoadSetId, Composite))
        return nullptr;
    auto* view = dynamic_cast<TGrxDia*>(Project.FindOrCreateGrxSec(RoadSetId, Composite));
    if (!view || !view->CurSec())
        return nullptr;
    TSecProjectModel* set = view->CurSec();
    // A set without sections shows its placeholder.
    if (!set->Diatomh) {
        if (set->SecIndex.Count() == 0)
            set->EnsurePlaceholder(false);
        // Takes the section remembered by id, or the first by index if that one is gone. If
        // neither exists the window still opens, without a section.
        if (TDiatomh* first = set->GetCSectionById(set->DiatomhId) ? set->GetCSectionById(set->DiatomhId)
                                                                    : set->GetCSectionByIndex(0)) {
            set->DiatomhId = first->id();
            set->ReloadDiatomh();
        }
    }
    auto* form = new TDiaForm(Parent);
    // Project, host and view are set before InitializeForm, which reads them to attach the
    // messages and to dock the panels.
    form->Project = &Project;
    form->Host = Host;
    form->ParentForm = ParentForm;
    form->SetView(view);
    form->InitializeForm();
    QString caption = QString::fromStdString(TranslateText("Διατομές"));
    if (TRoadSet* rs = Project.Manager ? Project.Manager->RoadSetById(RoadSetId) : nullptr)
        caption += " (" + WorkspaceRoadName(rs->Name) +
                   QString::fromStdString(Composite ? " " + TranslateText("Σύνθ.") : std::string()) + ")";
    form->setWindowTitle(caption);
    return form;
}

namespace {

template <class TItem>
int32_t RegisterSectionItemPoints(TGrxItem& Item, TObjectInspector& Inspector)
{
    // The cast is unchecked: it relies on the class test registered next to this function having
    // accepted the item first.
    const int32_t n = static_cast<TItem&>(Item).RegisterMultiProperties(Inspector);
    Inspector.Finish(n);
    return n;
}

// The section lines and areas in the program's point-list window, opened
// from their inspector's point row.
void RegisterSectionPointLists()
{
    // Keeps a second call from registering the same classes again.
    static bool done = false;
    if (done)
        return;
    done = true;
    const auto caption = [](const TGrxItem&) { return TranslateText("Λίστα Σημείων"); };
    // typeid matches TCurve itself and not classes derived from it, while the test for areas below
    // accepts derived ones as well.
    RegisterPointListClass({3, [](const TGrxItem& i) { return typeid(i) == typeid(TCurve); },
                            RegisterSectionItemPoints<TCurve>, caption});
    RegisterPointListClass({4, [](const TGrxItem& i) { return dynamic_cast<const TEmbado*>(&i) != nullptr; },
                            RegisterSectionItemPoints<TEmbado>, caption});
}

}  // namespace

// Called after an edit in place, for windows and items of any kind. It acts only on a line edited
// in this kind of window in the section mode, since the typical preview is not a computed section
// of the road.
void TDiaForm::SectionEditDone(TCommonForm& Form, TGrxItem& Item)
{
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    auto* curve = dynamic_cast<TCurve*>(&Item);
    if (!window || !curve || !window->Sec || window->Sec->State() != ssSections || !window->Sec->Diatomh)
        return;
    // The section no longer holds what its computation made of it; a line
    // other than the ground and the design line no longer follows the
    // typical section either.
    TDiatomh& section = *window->Sec->Diatomh;
    section.CalcOk = false;
    if (curve->fCode != 2 && curve->fCode != 3)
        section.MeTypikh = 0;
    if (window->SectionControlForm)
        window->SectionControlForm->RefreshSomeControls();
}

// Installs the workspace and its hooks in the program's registries. Windows opened before this
// call would miss them, so it belongs to the start-up.
void RegisterSectionsWorkspace()
{
    RegisterSectionPointLists();
    // Section lines are moved, rotated and scaled by the window's tools, and
    // an edit in place leaves the section to be computed again.
    WorkWindowHooks().TransformItem = &TDiaForm::TransformSectionItem;
    WorkWindowHooks().EditDone = &TDiaForm::SectionEditDone;
    // The special works ask for a road in a list and for a name.
    SetRoadPickHandler([](const TRoadPickRequest& Request) {
        // -1 is the answer for a cancelled choice.
        int32_t index = -1;
        if (!PickRoadFromFile(Request.Title, Request.Text, Request.Label, Request.Choices, index))
            return -1;
        return static_cast<int>(index);
    });
    SetTextInputHandler([](const std::string& Caption, const std::string& Prompt, std::string& Value) {
        return InputQueryBox(Caption, Prompt, Value);
    });
    // The workspace factory: a null result, for missing project or section set, means that no
    // window was made.
    WorkspaceFactories()[WorkspaceSections] = [](const TWorkspaceArgs& args) -> TCommonForm* {
        if (!args.Project)
            return nullptr;
        return NewDiaForm(*args.Project, args.RoadSetId, args.Composite, args.Host, args.ParentForm, args.Parent);
    };
}

}  // namespace vialtro
