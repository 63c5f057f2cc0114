/*
 * Runs the profile window around two borrowed pointers, the view FGrx and its profile Lse, which
 * SetView sets together and which the handlers test before use because a window may hold neither.
 * Input handlers change the view's scales or the profile's mode and then have the view rebuilt
 * through ChangeWorld, while painting only renders and presents what the view holds.
 * UpdateControls is where most paths end: a mode switch, a selection change and a settings change
 * all pass through it to bring buttons, limits and status text in line. The print view is made on
 * demand and must be dropped before the view or the window goes. The grade line's message callback
 * is shared by all windows, so the last one to bind it receives the messages.
 */
#include "profile/ui/lse_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/pi_flag.h"
#include "profile/print/lektyp.h"
#include "profile/ui/lse_print_view.h"
#include "profile/ui/lse_quick_settings_form.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/quicksettings/quick_settings_form.h"
#include "ui/workwindow/workspaces.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPageSize>
#include <QPrinterInfo>
#include <QToolBar>
#include <QWheelEvent>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// The reciprocal of the zoom-in factor (1 / 1.4), so one wheel step out undoes one step in.
constexpr double WheelZoomOut = 0.7142857142857143;
constexpr double WheelZoomIn = 1.4;

// Rounds half away from zero before formatting, then prints with a point whatever the locale.
// Decimals outside 0 to 20 are pulled into that range.
std::string Fixed(double v, int decimals)
{
    decimals = std::clamp(decimals, 0, 20);
    const double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    // A small negative value rounds to minus zero: -0.0004 at 3 decimals gives -0, which equals 0
    // and is replaced by plain 0, printed as "0.000".
    if (r == 0)
        r = 0;  // no "-0.000"
    // The largest double has 309 digits before the point; with a sign, the point and at most 20
    // decimals it needs 331 characters, so the buffer suffices.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("?");
}

// The printer's paper in metres (A4 when there is no printer).
// False without a printer: there is no printer's page then.
bool PrinterPaper(double& W, double& H)
{
    // A4 stays in force when a printer exists but reports no valid default size. W and H are
    // written only when the result is true; an A4 sheet gives 0.21 and 0.297.
    QPageSize size(QPageSize::A4);
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return false;
    if (printer.defaultPageSize().isValid())
        size = printer.defaultPageSize();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    W = mm.width() / 1000;
    H = mm.height() / 1000;
    return true;
}

// The window that hears the grade line's messages.
TLseForm* EditMessageForm = nullptr;

}  // namespace

// The map is a function-local static, built on the first call, so commands can be registered from
// other static initialisers whatever their order.
std::map<std::string, TLseCommand>& LseCommands()
{
    static std::map<std::string, TLseCommand> commands;
    return commands;
}

TLseEditHooks& LseEditHooks()
{
    static TLseEditHooks hooks;
    return hooks;
}

TLseForm::TLseForm(QWidget* Parent) : TCommonForm(Parent)
{
    setObjectName("LseForm");
    setWindowTitle(QString::fromStdString(TranslateText("Μηκοτομή")));
    BuildToolBars();
    BuildMenus();
    auto* settings = new TLseQuickSettingsForm(this);
    settings->hide();
    settings->OnSettingsChanged = [this](TQuickSettingsForm& Sender) { QuickSettingsChanged(Sender); };
    QuickSettingsForm = settings;
    PolyraControl->setCursor(Qt::ArrowCursor);
}

// The callback in TPolyLine captures this window, so it must not outlive it. It is cleared only
// when this window is the one bound; otherwise another window's binding would be lost. Closing is
// set first so that a late paint returns at once.
TLseForm::~TLseForm()
{
    Closing = true;
    DropPrintView();
    if (EditMessageForm == this) {
        EditMessageForm = nullptr;
        TPolyLine::EditMessage = nullptr;
    }
}

// Reuses the cached print view as long as both the view and the print job are the ones it was made
// for; a change of either drops it and makes a new one. The window keeps ownership, so callers
// must not hold the pointer across SetView.
TLsePrintView* TLseForm::PrintView()
{
    auto* job = Lse ? dynamic_cast<TLEktyp*>(&Lse->Printing) : nullptr;
    if (!FGrx || !job)
        return nullptr;
    if (!FPrintView || &FPrintView->View() != FGrx || &FPrintView->PrintJob() != job) {
        DropPrintView();
        FPrintView = std::make_unique<TLsePrintView>(*FGrx, *job);
    }
    return FPrintView.get();
}

void TLseForm::DropPrintView()
{
    if (!FPrintView)
        return;
    // The job keeps the view of its last output for the DXF export.
    TLEktyp& job = FPrintView->PrintJob();
    // The job's pointer is cleared before the object is destroyed, and only if it points to this
    // print view, so that a view set by someone else is kept.
    if (job.Grx == FPrintView.get())
        job.Grx = nullptr;
    FPrintView.reset();
}

// The print view refers to the old view and the old job, so it goes before FGrx is replaced. With
// a null View the window and its settings panel are still emptied, and only the steps that need a
// profile are skipped.
void TLseForm::SetView(TGrxLse* View)
{
    DropPrintView();
    FGrx = View;
    // The Delete key: the selection deleted in the profile's history.
    AttachView(View, [this](int32_t Mode) {
        // The hook is looked up at each key press, not when the view is attached, so one installed
        // later still takes effect. If it is absent or returns false, the window's own delete
        // runs.
        const auto& project = LseEditHooks().Delete;
        if (!project || !project(*this, Mode))
            DeleteSelectedItems();
    });
    Lse = View ? View->Lse() : nullptr;
    if (auto* settings = dynamic_cast<TLseQuickSettingsForm*>(QuickSettingsForm)) {
        settings->GrxLse = View;
        settings->Lse = Lse;
    }
    if (!View)
        return;
    HearEditMessages();
    ResetModeButton();
    FixNormalModeToolbar();
}

// ---- paint ------------------------------------------------------------------------

void TLseForm::PolyraControlPaint()
{
    if (Closing || !FGrx || !FGrx->GetContext())
        return;
    ++PaintCount;
    using namespace polyra;
    // The engine's current context is global state. Saving it and restoring it afterwards keeps
    // this paint from leaving another window's drawing aimed at this context.
    vcPushState(vcsmContext);
    vcSetContext(FGrx->GetContext());
    FGrx->RenderScene();
    PresentFrame();
    vcPopState();
}

// A software frame presents only what the paint event asks for: the rest
// of the window shows what it showed. A frame drawn beyond it is asked to
// be painted again there.
void TLseForm::PresentFrame()
{
    using namespace polyra;
    const QRect event = PolyraControl->PaintRect();
    if (FGrx->GetContext()->GraphicsMode != 0 || event.isEmpty() || event.contains(PolyraControl->rect())) {
        vcUpdate(0);
        return;
    }
    // Only the rectangle of the paint event is copied, source and target being the same place in
    // the frame.
    vcUpdateRect(event.x(), event.y(), event.width(), event.height(), event.x(), event.y());
    const TGrxLse::TPixelRect& drawn = FGrx->LastFrameRect();
    // Both rectangle types hold inclusive corners: an event at x 10 with width 50 runs from 10 to
    // 59, which is what QRect::right() returns. update() only queues a further paint event, so
    // there is no recursion, and the request stops once an event covers the drawn area.
    if (!TGrxLse::TPixelRect{event.left(), event.top(), event.right(), event.bottom()}.Contains(drawn))
        PolyraControl->update(QRect(QPoint(drawn.X1, drawn.Y1), QPoint(drawn.X2, drawn.Y2)));
}

void TLseForm::PolyraControlResize()
{
    if (!FGrx || !FGrx->GetContext())
        return;
    FGrx->GetContext()->Resize();
    // The request stays pending while the control is still 1 pixel or less in either direction, as
    // during layout; extents computed from such a size would give a useless scale. It is cleared
    // before InitData so that it is served once.
    if (ZoomExtentsWhenSized && FGrx->GetContext()->GetWidth() > 1 && FGrx->GetContext()->GetHeight() > 1) {
        ZoomExtentsWhenSized = false;
        FGrx->InitData();
    }
    FGrx->ChangeWorld();
}

// ---- texts ------------------------------------------------------------------------

std::string TLseForm::ChainageText(double Station) const
{
    return Fixed(Station + (Lse ? Lse->StartKilometer() : 0), LseShowXDecs);
}

std::string TLseForm::HeightText(double Value) { return Fixed(Value, LseShowYDecs); }

std::string TLseForm::SlopeText(double Value) { return Fixed(Value, LseShowSlopeDecs); }

std::string TLseForm::PositionText(double X, double Y) const
{
    return TranslateText("Χ.Θ.") + "=" + ChainageText(X) + "  " + "H=" + HeightText(Y);
}

// Interpolates linearly between the two stations around the given one. With stations 100 and 120
// and heights 50 and 52, station 105 gives 50 + 2 * 5 / 20 = 50.5. Height is left untouched when
// the result is false.
bool TLseForm::GroundHeightAt(double Station, double& Height) const
{
    TMhkoLine* line = Lse ? Lse->Fys() : nullptr;
    if (!line)
        return false;
    // Points and sections are paired by index, so the search stops at the shorter of the two
    // lists.
    const int64_t n = std::min<int64_t>(line->Points.Count(), Lse->SectionsCount());
    for (int64_t i = 0; i + 1 < n; ++i) {
        const double x0 = Lse->Sections[i]->x, x1 = Lse->Sections[i + 1]->x;
        if (Station < x0 || Station > x1)
            continue;
        const TMhkoPoint& a = *line->Points[i];
        const TMhkoPoint& b = *line->Points[i + 1];
        if (!a.Valid || !b.Valid)
            return false;
        // Two stations at practically the same chainage would divide by zero; the first one's
        // height is taken instead.
        Height = x1 - x0 < 1e-9 ? a.y : a.y + (b.y - a.y) * (Station - x0) / (x1 - x0);
        return true;
    }
    // A single station forms no interval, so the loop never ran; it can only answer for its own
    // chainage.
    if (n == 1 && std::fabs(Station - Lse->Sections[0]->x) < 1e-9 && line->Points[0]->Valid) {
        Height = line->Points[0]->y;
        return true;
    }
    return false;
}

void TLseForm::UpdatePnInfoEx()
{
    if (!FGrx || FGrx->SelectedCount() != 1) {
        ClearMsg(3);
        return;
    }
    std::string text;
    TGrxItem* item = FGrx->SelectedItems.front();
    const int i = FGrx->CurrentData.Item;
    if (FGrx->CurrentData.Count > 0 && i >= 0) {
        // The picked index may be older than the line's present points, hence the bounds check
        // against the points and also against the sections, which supply the name and chainage.
        if (auto* ground = dynamic_cast<TMhkoLine*>(item); ground && i < ground->Points.Count() && i < Lse->SectionsCount()) {
            const TSection& station = *Lse->Sections[i];
            const TMhkoPoint& p = *ground->Points[i];
            double h = 0;
            // A station without ground has neither a height nor a difference.
            if (!p.Valid)
                text = "(" + station.Name + ")  " + TranslateText("Χ.Θ.") + "=" + ChainageText(station.x);
            else {
                text = "(" + station.Name + ")  " + PositionText(station.x, p.y);
                // The difference is grade minus ground, positive where the grade line lies above:
                // 52.30 over ground at 50.00 shows 2.30. A negative result of YatX means no height
                // at this station, and the difference is left out.
                if (TPolyLine* grade = Lse->Tex(); grade && grade->Curve.YatX(station.x, h) >= 0)
                    text += "  " + TranslateText("Δh") + "=" + HeightText(h - p.y);
            }
        } else if (auto* grade = dynamic_cast<TPolyLine*>(item); grade && i < grade->PIList.Count()) {
            const TLsePolyPI& pi = *grade->PIList[i];
            text = "(" + TPolyLine::PIName(i) + ")  " + PositionText(pi.x, pi.y) + "  R=" + Fixed(pi.Radius(), LseShowXDecs);
        }
    }
    if (text.empty())
        ClearMsg(3);
    else
        AddMsg(text, 3);
}

// ---- modes --------------------------------------------------------------------------

void TLseForm::ResetModeButton()
{
    if (!Lse)
        return;
    // The order of the buttons is the numbering of LseMode, which indexes the array directly.
    QAction* buttons[] = {bt_MhkoState, bt_PrintState, bt_Surf, bt_Bruckner, bt_DrawingState};
    if (Lse->LseMode <= 4)
        buttons[Lse->LseMode]->setChecked(true);
}

void TLseForm::SetModeCaptions(const char* Preview, const char* Prefs)
{
    SetCaption("mi_lsePrintPreview", TranslateText(Preview));
    SetCaption("mi_LsePrintPrefs", TranslateText(Prefs));
}

// SetMode decides whether the mode is entered. On success the captions and menus follow; on
// refusal ResetModeButton moves the pressed state back from the clicked button to the mode still
// in force. The selection is cleared before the attempt and the refresh at the end runs in either
// case.
void TLseForm::ModeButtonClick(int32_t Mode)
{
    if (!FGrx || !Lse)
        return;
    FGrx->ClearSelected();
    // The merged main menu is built again for the entries of the mode.
    const auto entered = [this] {
        FixNormalModeToolbar();
        if (Host)
            Host->UpdateMainMenu();
    };
    switch (Mode) {
    case 4:
    case 0:
        if (FGrx->SetMode(Mode)) {
            SetModeCaptions("Εκτύπωση Μηκοτομής", "Προδιαγραφές Εκτύπωσης Μηκοτομής");
            entered();
        } else {
            ResetModeButton();
        }
        break;
    case 1: {
        // Pages laid out on entering were made for the current printer:
        // only pages kept from before can be on another paper.
        const bool hadPages = Lse && Lse->Printing.PageCount() > 0;
        if (FGrx->SetMode(1)) {
            double w = 0, h = 0;
            const bool printer = PrinterPaper(w, h);
            const TLseBox& recorded = Lse->Printing.PaperInPm;
            // Sizes are in metres, so the tolerance is half a millimetre: a width of 0.2103
            // against a recorded 0.2100 passes, 0.2159 brings up the warning.
            if (printer && hadPages && recorded.W > 0 && recorded.H > 0 &&
                (std::fabs(w - recorded.W) > 0.0005 || std::fabs(h - recorded.H) > 0.0005))
                ShowMessageBox(
                    TranslateText(
                        "Η σελίδα του εκτυπωτή δεν είναι ίδια με αυτές των πλαισίων.#13Προτείνεται η αναδημιουργία των σελίδων."),
                    TMsgKind::Warning);
            // A layout that could not be made on entering says why.
            if (auto* job = dynamic_cast<TLEktyp*>(&Lse->Printing);
                job && !hadPages && job->Count() == 0 && !job->Message.empty())
                ShowMessageBox(job->Message, TMsgKind::Error);
            SetModeCaptions("Εκτύπωση Μηκοτομής", "Προδιαγραφές Εκτύπωσης Μηκοτομής");
            entered();
        } else {
            ResetModeButton();
            ShowMessageBox(TranslateText("Δεν υπάρχει φυσικό έδαφος."), TMsgKind::Warning);
        }
        break;
    }
    case 3:
        // Asked before SetMode because it tells the user itself why there is no curve; a refusal
        // therefore needs no further message here.
        if (!MassHaulSourceOrCurve()) {
            ResetModeButton();
        } else if (FGrx->SetMode(3)) {
            SetModeCaptions("Εκτύπωση Διαγράμματος Bruckner", "Προδιαγραφές Εκτύπωσης Bruckner");
            entered();
        } else {
            ResetModeButton();
        }
        break;
    case 2:
        if (!MassHaulSourceOrCurve()) {
            ResetModeButton();
        } else if (FGrx->SetMode(2)) {
            SetModeCaptions("Εκτύπωση Διαγράμματος Επιφανειών", "Προδιαγραφές Εκτύπωσης Διαγράμματος Επιφανειών");
            entered();
        } else {
            ResetModeButton();
        }
        break;
    default: break;
    }
    UpdateControls();
    SelectionChanged();
    if (Project)
        Project->Change();
}

void TLseForm::FixNormalModeToolbar()
{
    if (!Lse) {
        UpdateControls();
        return;
    }
    struct TRow {
        bool Lines, Distr, Refresh, Texniko, Data, SuperEl, Movements;
    };
    // One row for each LseMode from 0 to 4, in the field order of TRow. Mode 3, for instance,
    // turns on Distr, Refresh and Movements and nothing else. A new mode needs a row here and a
    // wider bound in the test below.
    static const TRow rows[5] = {
        {true, false, false, true, true, true, false},   {false, false, false, false, false, true, false},
        {false, false, true, false, false, false, true}, {false, true, true, false, false, false, true},
        {false, false, false, false, false, false, true},
    };
    if (Lse->LseMode <= 4) {
        const TRow& r = rows[Lse->LseMode];
        Enable("bt_lseNewMhkoLine", r.Lines);
        Enable("bt_lseNewPolyLine", r.Lines);
        Enable("bt_LseNewDistrLine", r.Distr);
        Enable("bt_LseBrucknerVertTransp", r.Distr);
        Enable("bt_LseOptimizeDistrLine", r.Distr);
        Enable("bt_LseRefreshBruckner", r.Refresh);
        Enable("bt_LseNewTexniko", r.Texniko);
        Enable("mi_ShowLseData", r.Data);
        Enable("mi_SuperElPrnPrefs", r.SuperEl);
        Enable("mi_SuperElPrint", r.SuperEl);
        Enable("mi_LsePrintMovements", r.Movements);
    }
    UpdateControls();
}

void TLseForm::UpdateControls()
{
    if (!Lse || !FGrx)
        return;
    TCommonForm::UpdateControls();
    const int mode = Lse->LseMode;
    // The main window's edit entries.
    const auto mainEnable = [this](const char* name, bool on) {
        if (QAction* a = Host ? Host->MainAction(name) : nullptr)
            a->setEnabled(on);
    };
    // Starts false for an empty selection, and a single item that is not a drawing item turns it
    // false for good, so cut and copy are offered only for pure drawing selections.
    bool drawingOnly = FGrx->SelectedCount() > 0;
    for (TGrxItem* item : FGrx->SelectedItems)
        drawingOnly = drawingOnly && dynamic_cast<TDrawingItem*>(item) != nullptr;
    for (const char* name : {"mi_Cut", "mi_Copy", "mi_CopyBase"})
        mainEnable(name, drawingOnly);
    mainEnable("mi_SelectAll", false);
    mainEnable("mi_MassSelect", false);
    mainEnable("m_Print", true);
    mainEnable("mi_Del", FGrx->SelectedCount() > 0);
    mainEnable("mi_Deselect", FGrx->SelectedCount() > 0);
    if (Host) {
        // Copies the state an entry has now, so these calls must come after the entries have been
        // set above. The state of mi_Paste is not set in this method, its button just mirrors it.
        const auto follow = [this](const char* button, const char* entry) {
            QAction* b = Host->MainAction(button);
            QAction* e = Host->MainAction(entry);
            if (b && e)
                b->setEnabled(e->isEnabled());
        };
        follow("bCut", "mi_Cut");
        follow("bCopy", "mi_Copy");
        follow("bPaste", "mi_Paste");
        follow("bDel", "mi_Del");
    }
    // The tool bar of the mode.
    LsePrintModeToolBar->setVisible(mode == 1);
    sxBtnToolbar->setVisible(mode == 4);
    LseNormalModeTooBar->setVisible(mode == 0);
    BrucknerBar->setVisible(mode == 3);
    for (QAction* a : sxBtnToolbar->actions())
        a->setEnabled(FGrx->ViewVars.DrawingVisible);
    // The cast also yields null when there is no current item, so no separate test is needed.
    const bool flag = dynamic_cast<TPIFlag*>(FGrx->CurrentItem()) != nullptr;
    Enable("bt_FlagsAllign", mode == 1 && flag);
    // The entries of the window.
    for (const char* name : {"mi_lseCreatePrintPages", "mi_LseLockSeg", "mi_LseUnLockSeg", "mi_LseUnLockAll",
                             "mi_LseFlags", "mi_LseFlagsDelete", "mi_LseFlagsAdd"})
        Enable(name, mode == 1);
    Enable("mi_LseFlagsAllign", mode == 1 && flag);
    for (const char* name : {"mi_lsePrintPreview", "mi_LsePrintPrefs", "mi_MhkoDXFOut"})
        Enable(name, true);
    for (const char* name : {"mi_lseNewMhkoLine", "mi_lseNewMhkoLineOffset", "mi_lseNewPolyLine", "mi_EditCurves"})
        Enable(name, mode != 1);
    if (QMenu* drawing = CommonMenu())
        drawing->menuAction()->setEnabled(mode == 4);
    Enable("mi_Lse", mode == 0 || mode == 1);
    Enable("mi_InsertMandatoryPoint", mode == 0);
    Enable("mi_EditMPoints", mode == 0);
    Enable("bt_LseNewMandatory", mode == 0);
    mainEnable("m_Print", true);
    FGrx->ReCalcLimits();
    FGrx->ChangeWorld();
    UpdatePnInfoEx();
}

void TLseForm::PrepareMainMenu()
{
    if (!Host)
        return;
    for (const char* name : {"b_CalcDist", "b_ZoomExtents", "b_ZoomWindow"})
        if (QAction* a = Host->MainAction(name))
            a->setEnabled(true);
}

// Copies the picked PI into the grade line's active-point fields before the controls refresh.
// ActiveX is a chainage, not a station: a PI at 250 with a start of 1000 gives 1250. Without a
// picked PI the fields keep their former values.
void TLseForm::SelectionChanged()
{
    if (!FGrx)
        return;
    if (FGrx->SelectedCount() == 1)
        if (auto* grade = dynamic_cast<TPolyLine*>(FGrx->SelectedItems.front()); grade && Lse) {
            const int i = FGrx->CurrentData.Item;
            if (i >= 0 && i < grade->PIList.Count()) {
                const TLsePolyPI& pi = *grade->PIList[i];
                grade->ActivePoint = i;
                grade->ActiveX = pi.x + Lse->StartKilometer();
                grade->ActiveY = pi.y;
                grade->ActiveR = pi.Radius();
            }
        }
    UpdateControls();
    TCommonForm::SelectionChanged();
    if (QuickSettingsForm)
        QuickSettingsForm->UpdateControls();
}

void TLseForm::QuickSettingsChanged(TQuickSettingsForm&)
{
    DoChange();
    if (Project)
        Project->Change();
    UpdateControls();
}

// ---- keys, wheel and zoom -------------------------------------------------------------

double TLseForm::DrawingBreakShift(int32_t Pixels)
{
    // A zero step would divide by zero below.
    if (StepKatarrakti == 0)
        StepKatarrakti = 0.5;  // written back to the setting
    const double s = std::fabs(StepKatarrakti);
    const double d = FGrx && FGrx->ViewScaleY > 0 ? Pixels / FGrx->ViewScaleY : 0;
    return std::max(std::trunc(d / s) * s, s);
}

void TLseForm::ShiftDrawing(bool Up, int32_t Pixels)
{
    if (!Lse || !FGrx)
        return;
    const double shift = DrawingBreakShift(Pixels);
    // Where the drawing's break lies is kept with the profile, in its
    // stations: one step (none when every station is frozen).
    ProfileStep(TranslateText(Up ? "Μετακίνηση πάνω" : "Μετακίνηση κάτω"), {&Lse->StationsState},
                [&] { Lse->MoveUpDown(Up ? shift : -shift); });
    FGrx->ChangeWorld();
}

bool TLseForm::PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    // The base class has first claim on a key; only what it leaves is handled here, and true tells
    // the caller that the key is used up.
    if (TCommonForm::PolyraControlKeyDown(Key, Shift))
        return true;
    switch (Key) {
    case Qt::Key_Escape:
        CancelCommandAndSelection();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        ShiftDrawing(Key == Qt::Key_PageUp, Shift & Qt::ShiftModifier ? 60 : 30);
        return true;
    default: return false;
    }
}

void TLseForm::WheelStep(QWheelEvent* E, bool Down)
{
    if (!FGrx)
        return;
    MouseStat = 2;
    const double factor = Down ? WheelZoomOut : WheelZoomIn;
    // With Shift the zoom gets no position; otherwise the pointer's position is passed on as the
    // zoom's reference point.
    if (E->modifiers() & Qt::ShiftModifier) {
        FGrx->ZoomWorld(factor);
    } else {
        const QPointF p = E->position();
        FGrx->ZoomWorld(factor, p.x(), p.y());
    }
}

void TLseForm::PolyraControlMouseWheelDown(QWheelEvent* E)
{
    TCommonForm::PolyraControlMouseWheelDown(E);
    WheelStep(E, true);
}

void TLseForm::PolyraControlMouseWheelUp(QWheelEvent* E)
{
    TCommonForm::PolyraControlMouseWheelDown(E);
    WheelStep(E, false);
}

void TLseForm::ZoomOutClick()
{
    if (!FGrx)
        return;
    // Only the horizontal scale changes, so the X / Y ratio of the view changes with it.
    FGrx->ViewScaleX /= 1.2;
    FGrx->ChangeWorld();
}

void TLseForm::ZoomInClick()
{
    if (!FGrx)
        return;
    FGrx->ViewScaleX *= 1.2;
    FGrx->ChangeWorld();
}

void TLseForm::ZoomRatioClick()
{
    if (!FGrx || FGrx->ViewScaleX <= 0)
        return;
    const std::string def = SlopeText(FGrx->ViewScaleY / FGrx->ViewScaleX);
    const std::string caption = TranslateText("Δώστε νέο λόγο");
    const std::string prompt = TranslateText("Δώστε το λόγο κλίμακας X / Y :");
    std::string answer;
    if (InputQuery) {
        answer = InputQuery(caption, prompt, def);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QString::fromStdString(caption), QString::fromStdString(prompt),
                                                   QLineEdit::Normal, QString::fromStdString(def), &ok);
        answer = ok ? text.toStdString() : def;
    }
    // A ratio of 0 or below would divide later commands by nothing.
    const char* b = answer.data();
    const char* e = b + answer.size();
    // from_chars skips no blanks, so they are trimmed from both ends by hand.
    while (b < e && *b == ' ')
        ++b;
    while (e > b && e[-1] == ' ')
        --e;
    double ratio = 0;
    const auto res = std::from_chars(b, e, ratio);
    // The whole text must be consumed: "10,5" stops at the comma and is refused, since from_chars
    // takes only a point. It does accept "inf" and "nan", which the finiteness test rejects.
    if (res.ec != std::errc() || res.ptr != e || b == e || !std::isfinite(ratio) || ratio <= 0) {
        ShowMessageBox(TranslateText("Δεν δώσατε πραγματικό αριθμό."), TMsgKind::Error);
        return;
    }
    // The vertical scale is kept and the horizontal one derived: a ViewScaleY of 20 and a ratio of
    // 10 give a ViewScaleX of 2.
    FGrx->ViewScaleX = FGrx->ViewScaleY / ratio;
    FGrx->ChangeWorld();
}

void TLseForm::SameRatioAsPrintClick()
{
    if (!FGrx || !Lse)
        return;
    const int mode = Lse->LseMode;
    if (mode != 0 && mode != 1 && mode != 4)
        return;  // the areas and mass-haul prints are not part of the profile here
    const TLsePrinting& p = Lse->Printing;
    if (p.PrintScaleX <= 0 || p.PrintScaleY <= 0)
        return;
    // Print scales of 1000 along and 100 in height give a ratio of 10, so ViewScaleX becomes a
    // tenth of ViewScaleY. The cast keeps the fraction of the quotient.
    FGrx->ViewScaleX = FGrx->ViewScaleY / (double(p.PrintScaleX) / p.PrintScaleY);
    FGrx->ChangeWorld();
}

// ---- the companions -------------------------------------------------------------------

TUndo* TLseForm::GetUndo() { return Lse ? Lse->LseUndo.get() : nullptr; }

TDrawing* TLseForm::GetDrawing() { return Lse ? Lse->Drawing.get() : nullptr; }

TInspector2Form* TLseForm::GetInspectorForm() { return Host ? Host->InspectorForm(WorkspaceProfile) : nullptr; }

void TLseForm::InitializeForms()
{
    TCommonForm::InitializeForms();
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->UpdatePropertyEditorBlank();
}

void TLseForm::ShowForms() { TCommonForm::ShowForms(); }

void TLseForm::HideForms() { TCommonForm::HideForms(); }

// The menu and controls come first, then the drawing's layers are bound to this window's view and
// history. LockStateSet ends in SelectionChanged, so the controls are refreshed once more with
// everything in place.
void TLseForm::UpdateForms()
{
    TCommonForm::UpdateForms();
    PrepareMainMenu();
    UpdateControls();
    if (Host)
        Host->BindDrawingLayers(this, GetDrawing(), FGrx, GetUndo());
    LockStateSet();
}

void TLseForm::FinalizeForms() { TCommonForm::FinalizeForms(); }

void TLseForm::HearEditMessages()
{
    // The grade line's messages while it is dragged go to panel 0 of the
    // profile window shown.
    if (Lse) {
        EditMessageForm = this;
        // EditMessage is a single static callback, so binding it takes it from whichever window
        // had it. EditMessageForm records the holder, which the destructor checks.
        TPolyLine::EditMessage = [this](const std::string& s) { MyAddMsg(s); };
    }
}

// Another profile window may have taken the message callback since this one was last active, so it
// is claimed again, and the project is pointed at this window's view.
void TLseForm::WorkspaceSet()
{
    TCommonForm::WorkspaceSet();
    HearEditMessages();
    if (FGrx && Project)
        Project->GrxInProject = FGrx;
    FixNormalModeToolbar();
    UpdateControls();
}

int TLseForm::ShowModal(QDialog& Dialog) { return ExecDialog ? ExecDialog(Dialog) : Dialog.exec(); }

}  // namespace vialtro
