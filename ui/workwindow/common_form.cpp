#include "ui/workwindow/common_form.h"

#include "core/command_guard.h"
#include "core/file_filters.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/polyra_control.h"
#include "engine/qt/save_file_dialog.h"
#include "ui/dialogs/alpha_hint_window.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/docking/dock_common.h"
#include "ui/docking/dockable_form_host.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/workwindow/common_status_bar.h"
#include "ui/workwindow/impostor_form.h"
#include "ui/workwindow/menu_tools.h"
#include "graphics/grx.h"
#include "properties/grx_inspector_view.h"

#include <QPointer>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace vialtro {

namespace {

// The work window a key or the pointer gives a command in, as the history
// guard names it.
std::string CommandPlaceOf(const QObject& Window)
{
    return std::string(Window.metaObject()->className()) + " " + Window.objectName().toStdString();
}

}  // namespace

using polyra::TPolyraControl;

namespace {

constexpr int32_t TagMaximizePanel = 4;

QPixmap InputFormImage()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16);
}

}  // namespace

TCommonForm::TCommonForm(QWidget* Parent) : TDockableForm(Parent)
{
    // The file dialogs the windows open show Qt's own texts in the
    // interface's language.
    TranslateQtDialogTexts();
    setWindowTitle("-");
    DockGroup = 8;
    DockGroupSet = {8};
    SetDockButtonTags({TagMaximizePanel});
    TDockButton& ws = AddDockButton();
    ws.Align = TDockButtonAlign::baStart;
    ws.Hint = "Change current workspace";
    ws.Images = DockImageSets[7];
    ws.OnClick = [this](TDockButton&) { bnWorkspaceClick(); };
    bnWorkspace = &ws;
    AllowDrag = false;
    OnCaptionClick = [this](TDockableFormBase&) { CaptionClick(); };
    OnCaptionDblClick = [this](TDockableFormBase&) { CaptionDblClick(); };
    pmWorkspace = new QMenu(this);
    Generalpopup = new QMenu(this);
    Generalpopup->setObjectName("Generalpopup");
    Generalpopup->setProperty("vialtroPopup", true);
    HintMousePosition.X = -1;
    HintMousePosition.Y = -1;
    BuildCommonMenu();
    BuildStyleCombos();

    PolyraControl = new TPolyraControl(this);
    PolyraControl->setObjectName(objectName() + "PolyraControl");
    PolyraControl->setFocusPolicy(Qt::StrongFocus);
    UpdateCursor();  // the program's normal cursor from the start
    StatusBar = new TCommonStatusBar(this, FCurrentMsgArray);
    StatusBar->Images.push_back(InputFormImage());
    StatusBar->OnClick = [this](int x) { StatusBarClick(x); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PolyraControl, 1);
    layout->addWidget(StatusBar);

    // The control's events go to the virtual handlers of the actual class.
    // A key, a press and a release are commands of the window.
    PolyraControl->OnKeyDown = [this](TPolyraControl*, QKeyEvent* e) {
        bool taken = false;
        RunCommand("key " + QKeySequence(e->keyCombination()).toString().toStdString() + " in " + CommandPlaceOf(*this),
                   [&] { taken = PolyraControlKeyDown(e->key(), e->modifiers()); });
        if (taken)
            e->accept();
        else
            e->ignore();
    };
    PolyraControl->OnMouseDown = [this](TPolyraControl*, QMouseEvent* e) {
        RunCommand("press in " + CommandPlaceOf(*this), [&] { PolyraControlMouseDown(e); });
    };
    PolyraControl->OnMouseMove = [this](TPolyraControl*, QMouseEvent* e) { PolyraControlMouseMove(e); };
    PolyraControl->OnMouseUp = [this](TPolyraControl*, QMouseEvent* e) {
        RunCommand("release in " + CommandPlaceOf(*this), [&] { PolyraControlMouseUp(e); });
    };
    PolyraControl->OnMouseWheel = [this](TPolyraControl*, QWheelEvent* e) { PolyraControlMouseWheel(e); };
    PolyraControl->OnMouseWheelDown = [this](TPolyraControl*, QWheelEvent* e) { PolyraControlMouseWheelDown(e); };
    PolyraControl->OnMouseWheelUp = [this](TPolyraControl*, QWheelEvent* e) { PolyraControlMouseWheelUp(e); };
    PolyraControl->OnPaint = [this](TPolyraControl*) { PolyraControlPaint(); };
    PolyraControl->OnResize = [this](TPolyraControl*) { PolyraControlResize(); };
    PolyraControl->OnMouseLeave = [this](TPolyraControl*) { PolyraControlMouseLeave(); };
}

TCommonForm::~TCommonForm()
{
    ReleaseFloatingWindows();
    HideHintWindow();
    if (FBoundInspector && FInspectorView && FBoundInspector->BoundView() == FInspectorView.get())
        FBoundInspector->SetBinding(nullptr, nullptr, nullptr);
    if (Host)
        Host->BindDrawingLayers(this, nullptr, nullptr, nullptr);
    if (Host)
        if (TDockableFormHost* qs = Host->QuickSettingsHost())
            qs->RemoveHostedControlPair(qs->GetHostedControlPairByControlOwner(this));
    // The window owns its panel, wherever the host has put it.
    if (QuickSettingsForm && QuickSettingsForm->parent() != this)
        delete QuickSettingsForm;
}

bool TCommonForm::event(QEvent* E)
{
    if (E->type() == QEvent::WindowActivate)
        ActivityTimestamp = DockTickCount();
    return TDockableForm::event(E);
}

void TCommonForm::SetMouseFunc(int32_t mf)
{
    _MouseFunc = mf;
    // A command that takes points from the view gives it the keys, wherever
    // the user last clicked: the hint's Enter opens the input form, Esc
    // gives the command up.
    if (mf != 0 && PolyraControl && PolyraControl->isVisible() && !PolyraControl->hasFocus())
        PolyraControl->setFocus(Qt::OtherFocusReason);
    if (FormGrx) {
        // A frame already cached stays as it is (a dragged overlay panel
        // has been drawn over it since).
        const TGrx* grx = FormGrx->Grx();
        if (mf == 0 || !grx || grx->WorldCaching != TWorldCaching::wcOn)
            FormGrx->SetWorldCaching(mf != 0);
        if (mf == 0)
            FormGrx->ChangeWorld();
    }
}

void TCommonForm::InitializeForm()
{
    if (TInspector2Form* inspector = GetInspectorForm())
        // The inspector outlives the window: a window closed with its
        // project fills nothing.
        inspector->SetOnFillDefaultProperties([window = QPointer<TCommonForm>(this)](TObjectInspector& oi) {
            if (window)
                window->InspectorFillDefaultProperties(oi);
        });
    if (Host && QuickSettingsForm)
        if (TDockableFormHost* qs = Host->QuickSettingsHost())
            qs->AddHostedControlPair(this, QuickSettingsForm);
    _MouseFunc = 0;
    ClearMsg(-1);
    UpdateControls();
}

void TCommonForm::FinalizeForm()
{
    Project = nullptr;
    FormGrx = nullptr;
}

void TCommonForm::InitializeForms()
{
    if (QuickSettingsForm) {
        QuickSettingsForm->Project = Project;
        QuickSettingsForm->Settings = FormGrx;
    }
    if (TInspector2Form* inspector = GetInspectorForm()) {
        TGrx* grx = Grx();
        FInspectorView = grx ? std::make_unique<TGrxInspectorView>(*grx) : nullptr;
        FBoundInspector = inspector;
        inspector->SetBinding(FInspectorView.get(), Project, GetUndo());
    }
    if (Host)
        Host->BindDrawingLayers(this, GetDrawing(), Grx(), GetUndo());
}

void TCommonForm::ShowForms()
{
    if (TInspector2Form* inspector = GetInspectorForm())
        if (inspector->Window && inspector->Window->Visible)
            inspector->ViewWithoutActivating();
}

void TCommonForm::HideForms()
{
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->hide();
}

void TCommonForm::UpdateForms()
{
    if (QuickSettingsForm)
        QuickSettingsForm->UpdateControls();
}

void TCommonForm::FinalizeForms()
{
    if (QuickSettingsForm) {
        QuickSettingsForm->Project = nullptr;
        QuickSettingsForm->Settings = nullptr;
    }
    if (FBoundInspector && FBoundInspector->BoundView() == FInspectorView.get())
        FBoundInspector->SetBinding(nullptr, nullptr, nullptr);
    FBoundInspector = nullptr;
    FInspectorView.reset();
    if (Host)
        Host->BindDrawingLayers(this, nullptr, nullptr, nullptr);
}

namespace {

// The floating windows of every work window, each kept by one.
struct TFloatingEntry {
    TCommonForm* Owner = nullptr;
    QPointer<QWidget> Window;
    std::function<void()> LetGo;
};

std::vector<TFloatingEntry>& FloatingWindows()
{
    static std::vector<TFloatingEntry> entries;
    return entries;
}

}  // namespace

void TCommonForm::KeepFloatingWindow(QWidget& Floating, std::function<void()> LetGo)
{
    auto& entries = FloatingWindows();
    // Gone windows are forgotten; a window another one kept is this one's now.
    std::erase_if(entries, [&](const TFloatingEntry& e) { return !e.Window || e.Window == &Floating; });
    entries.push_back({this, &Floating, std::move(LetGo)});
}

void TCommonForm::ReleaseFloatingWindows()
{
    auto& entries = FloatingWindows();
    std::vector<TFloatingEntry> own;
    for (auto it = entries.begin(); it != entries.end();)
        if (it->Owner == this) {
            own.push_back(std::move(*it));
            it = entries.erase(it);
        } else {
            ++it;
        }
    for (TFloatingEntry& e : own) {
        if (!e.Window)
            continue;
        if (e.LetGo)
            e.LetGo();
        else
            e.Window->close();
    }
}

TCommonForm* TCommonForm::FloatingWindowOwner(const QWidget& Floating)
{
    for (const TFloatingEntry& e : FloatingWindows())
        if (e.Window == &Floating)
            return e.Owner;
    return nullptr;
}

void TCommonForm::mi_LayersClick()
{
    if (Host)
        Host->ShowDrawingLayers();
}

void TCommonForm::DoChange()
{
    // The project marks itself changed through its view; the base records the activity.
    ActivityTimestamp = DockTickCount();
}

void TCommonForm::AddFormMessage(const std::string& s, const void*, bool) { LogLine(s); }

void TCommonForm::AddMsg(const std::string& s, int32_t Panel, int32_t ImgIndex)
{
    if (Panel == 2)
        FHoverNameShown = false;
    if (ShowHintUnderMouse && Panel == 2)
        ShowHintWindow(s);
    if (Panel < 0 || Panel > 3)
        return;
    FCurrentMsgArray[static_cast<size_t>(Panel)] = TCurrentMsg{s, ImgIndex};
    StatusBar->update();
}

void TCommonForm::ShowHoverName(const std::string& Name)
{
    AddMsg(Name, 2);
    FHoverNameShown = true;
}

void TCommonForm::HoverItemsLeft()
{
    if (FHoverNameShown)
        ClearMsg(2);
}

void TCommonForm::ClearMsg(int32_t Panel)
{
    if (Panel == -1 || Panel == 2)
        FHoverNameShown = false;
    if (Panel == -1 || Panel == 2)
        HideHintWindow();
    if (Panel == -1) {
        for (TCurrentMsg& m : FCurrentMsgArray)
            m = TCurrentMsg{};
    } else if (Panel >= 0 && Panel <= 3) {
        FCurrentMsgArray[static_cast<size_t>(Panel)].s.clear();
    }
    StatusBar->update();
}

void TCommonForm::ShowHintWindow(const std::string& Hint)
{
    if (Hint.empty() || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    const QPoint cursor = QCursor::pos();
    // The same prompt at the same place is already shown.
    if (FHintWindow && cursor == FHintPosition && FHintPrompt == Hint)
        return;
    FHintPosition = cursor;
    FHintPrompt = Hint;
    std::string text = Hint;
    AddFloatObjectsToHint(text);
    if (!FHintWindow)
        FHintWindow = std::make_unique<TAlphaHintWindow>();
    FHintWindow->HintBackup = text;
    if (_MouseFunc != 0)
        text += " [ENTER]";
    FHintWindow->ActivateHint(QRect(QPoint(cursor.x() + 20, cursor.y() - 20), QPoint(cursor.x() + 110, cursor.y() + 20)),
                              QString::fromStdString(text));
}

void TCommonForm::UpdateHintWindow()
{
    if (FHintWindow) {
        const std::string text = FHintPrompt;
        FHintWindow.reset();
        ShowHintWindow(text);
    }
}

void TCommonForm::AddFloatObjectsToHint(std::string& AHint) const
{
    TGrx* grx = Grx();
    if (!grx)
        return;
    const std::vector<std::string>& lines = grx->FloatTexts;
    const size_t n = lines.size();
    const size_t shown = n == 3 ? 3 : std::min<size_t>(n, 2);
    for (size_t i = 0; i < shown; ++i)
        AHint += "\n " + lines[i];
    if (n > 3)
        AHint += "\n +" + std::to_string(n - shown) + " " + TranslateText("αντικείμενα");
}

void TCommonForm::HideHintWindow() { FHintWindow.reset(); }

bool TCommonForm::PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    const bool shift = Shift & Qt::ShiftModifier, ctrl = Shift & Qt::ControlModifier, alt = Shift & Qt::AltModifier;
    const int step = shift ? 60 : 30;
    switch (Key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (Host)
            Host->SwitchToWorkspace(shift || Key == Qt::Key_Backtab);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl)
            return true;
        if (_MouseFunc != 0)
            PanelClick(1);
        else if (Host)
            Host->ReplayLastCommand();
        return true;
    case Qt::Key_Left:
        if (ctrl) {
            if (Host)
                Host->PrevItem();
        } else if (FormGrx) {
            FormGrx->MoveWorldPixels(-step, 0);
        }
        return true;
    case Qt::Key_Right:
        if (ctrl) {
            if (Host)
                Host->NextItem();
        } else if (FormGrx) {
            FormGrx->MoveWorldPixels(step, 0);
        }
        return true;
    case Qt::Key_Up:
        if (FormGrx)
            FormGrx->MoveWorldPixels(0, -step);
        return true;
    case Qt::Key_Down:
        if (FormGrx)
            FormGrx->MoveWorldPixels(0, step);
        return true;
    case Qt::Key_Delete:
        if (FormGrx)
            FormGrx->DeleteSelection(shift ? 2 : ctrl ? 1 : alt ? -1 : 1);
        return true;
    case Qt::Key_Y:
        if (ctrl && Host)
            Host->Redo();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:  // the plus key of the main keyboard
        if (FormGrx)
            FormGrx->ZoomWorld(1.1);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (FormGrx)
            FormGrx->ZoomWorld(0.9090909090909091);
        return true;
    default: return false;
    }
}

void TCommonForm::Activate()
{
    if (Host && Host->ActiveControl() != PolyraControl && PolyraControl->isEnabled()) {
        Host->SetActiveControl(PolyraControl);
        if (TDockableFormHost* qs = Host->QuickSettingsHost())
            if (THostedControlPair* pair = qs->GetHostedControlPairByControlOwner(this)) {
                qs->SetActiveHostedControlPair(pair);
                if (QuickSettingsForm)
                    QuickSettingsForm->UpdateControls();
            }
    }
}

void TCommonForm::PolyraControlMouseDown(QMouseEvent*)
{
    Activate();
    if (FormGrx && FormGrx->HintsIdle())
        FormGrx->RestartHintTimer(DockTickCount());
    ActivityTimestamp = DockTickCount();
}

void TCommonForm::PolyraControlMouseMove(QMouseEvent* E)
{
    if (!FHintWindow)
        return;
    const QPoint screen = PolyraControl->mapToGlobal(E->pos());
    const QPoint place(screen.x() + 20, screen.y() - 20);
    if (FHintWindow->pos() != place)
        FHintWindow->move(place);
}

void TCommonForm::FocusStep()
{
    if (ParentForm && QApplication::activeWindow() != ParentForm) {
        if (FormGrx)
            FormGrx->MakeContextCurrent();
        ParentForm->activateWindow();
    }
}

void TCommonForm::PolyraControlMouseWheel(QWheelEvent*) { FocusStep(); }

void TCommonForm::PolyraControlMouseWheelDown(QWheelEvent* E)
{
    FocusStep();
    E->accept();
    if (FormGrx && FormGrx->HintsIdle())
        FormGrx->RestartHintTimer(DockTickCount());
    ActivityTimestamp = DockTickCount();
}

void TCommonForm::PolyraControlMouseWheelUp(QWheelEvent* E) { PolyraControlMouseWheelDown(E); }

void TCommonForm::resizeEvent(QResizeEvent* E)
{
    TDockableForm::resizeEvent(E);
    if (FormGrx && FormGrx->HasContext()) {
        FormGrx->ResizeContext();
        FormGrx->ChangeWorld();
    }
}

void TCommonForm::StatusBarClick(int X) { PanelClick(StatusBar->PanelAt(X)); }

void TCommonForm::CaptionClick()
{
    if (isEnabled())
        Activate();
}

void TCommonForm::CaptionDblClick()
{
    // The rearrangement is covered by a snapshot so that it is never seen half drawn.
    QWidget* cover = ParentForm ? ParentForm : window();
    TImpostorForm impostor;
    TImpostorScope scope(impostor, *cover, 0);
    if (bnMaximizePanel)
        dbMaximizePanelClick(*bnMaximizePanel);
}

void TCommonForm::miQuickSettingsClick()
{
    if (!Host)
        return;
    if (TDockableFormHost* qs = Host->QuickSettingsHost()) {
        qs->View();
        qs->SetActiveHostedControlPair(qs->GetHostedControlPairByControlOwner(this));
        if (QuickSettingsForm) {
            QWidget* typing = QApplication::focusWidget();
            QuickSettingsForm->ReturnFocusTo = typing && typing->window() != qs->window() ? typing : this;
            QuickSettingsForm->UpdateControls();
            QuickSettingsForm->FitWindowToContents();
        }
    }
}

void TCommonForm::bnWorkspaceClick()
{
    // Made once and kept, so that a remembered entry can be replayed.
    const char* captions[] = {"Οριζοντιογραφία", "Μηκοτομή", "Διατομές"};
    for (int32_t tag = pmWorkspace->isEmpty() ? 0 : 4; tag < 4; ++tag) {
        const QString text = QString::fromStdString(tag < 3 ? TranslateText(captions[tag]) : std::string("3D"));
        // The program's own items: the command replay remembers them.
        AddPopupMenuItem(pmWorkspace, text, [this, tag] {
            if (Host)
                Host->ShowWorkspace(tag);
        }, QString(), 0);
    }
    IDockFormSite* site = HostSite();
    TDockZoneEx* zone = GetZone();
    if (!site || !zone || !bnWorkspace)
        return;
    QPoint p;
    bool alignRight = false;
    if (zone->TitleOnTop()) {
        alignRight = bnWorkspace->Align == TDockButtonAlign::baEnd;
        p = alignRight ? QPoint(TitleRect.left() + TitleRect.width(), TitleRect.top() + TitleRect.height())
                       : QPoint(TitleRect.left(), TitleRect.top() + TitleRect.height());
    } else {
        p = QPoint(TitleRect.left() + TitleRect.width(), bnWorkspace->Top);
    }
    p = bnWorkspace->ClientToScreen(p - bnWorkspace->BoundsRect().topLeft());
    if (alignRight)
        p.rx() -= pmWorkspace->sizeHint().width();
    pmWorkspace->popup(p);
}

std::string TCommonForm::ChooseCommandFolder(const std::string& Title)
{
    if (ChooseFolder)
        return ChooseFolder(Title);
    // It starts where the program's file dialogs do: the project's folder,
    // or the one used last.
    QString start;
    if (Project && !RememberLastExportDir && !Project->FName.empty())
        start = QString::fromStdString(Project->FName.parent_path().string());
    return QFileDialog::getExistingDirectory(ParentForm ? ParentForm : this, QString::fromStdString(Title), start)
        .toStdString();
}

std::string TCommonForm::ChooseCommandFile(bool Save, const std::string& Filter, const std::string& DefaultExt,
                                           const std::string& Title, const std::string& Folder)
{
    if (ChooseFile)
        return ChooseFile(Save, Filter, DefaultExt);
    QFileDialog dialog(ParentForm ? ParentForm : this, QString::fromStdString(Title), QString::fromStdString(Folder),
                       QString::fromStdString(QtFilterText(Filter)));
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
    // A name typed without an extension takes the one of the type chosen
    // ("CSV files (*.csv)" a ".csv"); a type of several or any extension
    // the command's own.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, DefaultExt](const QString& Chosen) {
        static const QRegularExpression single(R"(\(\s*\*\.(\w+)\s*\)\s*$)");
        const QRegularExpressionMatch m = single.match(Chosen);
        dialog.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QString::fromStdString(DefaultExt));
    });
    // Without a folder of its own the dialog starts where the program's
    // other file dialogs do: the project's folder, or the one used last.
    if (Folder.empty() && Project) {
        if (Save)
            SetSaveDialogInitialDir(dialog, Project->FName.string());
        else
            SetOpenDialogInitialDir(dialog, Project->FName.string());
    }
    // A file to write: the name the question settles, asked about.
    if (Save)
        return AskFileToWrite(dialog).toStdString();
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace vialtro
