/*
 * Edits one line of the current cross section in a grid, and keeps the drop-down, the grid and the
 * current item of the section view on the same line. BindToSection hands section, view and window
 * to the grid and its undo host; FillLinesCombo then takes the line from the view. So a line that
 * is chosen or newly made first becomes current in the view, and the drop-down is refilled
 * afterwards. One shared form is made on demand and hides with the section window it follows. The
 * end of the code registers the section window's commands, which open the line, point and flag
 * editors.
 */
#include "sections/ui/edit_line_form.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_point_form.h"
#include "sections/ui/set_point_flags_form.h"
#include "sections/ui/sththaio_form.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/controls/work_color_delegate.h"
#include "ui/workwindow/section_commands.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The static pointer starts empty, so asking whether the editor exists builds no widget.
// EditLineForm fills it and FreeEditLineForm empties it.
std::unique_ptr<TD_EditLineForm>& SharedForm()
{
    static std::unique_ptr<TD_EditLineForm> form;
    return form;
}

}  // namespace

// A tool window of the section window that opened it: above that window
// only, never over the program's other windows and dialogs.
TD_EditLineForm::TD_EditLineForm(QWidget* Parent) : QWidget(Parent, Qt::Tool)
{
    setObjectName("D_EditLineForm");
    setWindowTitle(Q("Διόρθωση Γραμμής"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* bar = new QToolBar(this);
    LinesPopup = new QMenu(this);
    btnAddLine = new QToolButton(bar);
    btnAddLine->setText(Q("Νέα γραμμή"));
    btnAddLine->setToolTip(Q("Νέα γραμμή"));
    btnAddLine->setPopupMode(QToolButton::MenuButtonPopup);
    btnAddLine->setMenu(LinesPopup);
    BtnDx = new QToolButton(bar);
    BtnDx->setText("Δx");
    BtnDx->setToolTip(Q("Μετατόπιση κατά Δχ"));
    BtnDy = new QToolButton(bar);
    BtnDy->setText("Δh");
    BtnDy->setToolTip(Q("Μετατόπιση κατά Δh"));
    bar->addWidget(btnAddLine);
    bar->addWidget(BtnDx);
    bar->addWidget(BtnDy);
    layout->addWidget(bar);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(Q("Ορισμός με :"), this));
    cbKind = new QComboBox(this);
    // Takes exactly the first five kind texts: the table needs at least five entries, and a sixth
    // would stay out of the list until this bound changes.
    for (int i = 0; i < 5; ++i)
        cbKind->addItem(Q(DiaKindTexts()[i]));
    cbKind->setCurrentIndex(0);
    kindRow->addWidget(cbKind, 1);
    layout->addLayout(kindRow);

    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(new QLabel(Q("Γραμμή :"), this));
    ComboBox1 = new QComboBox(this);
    UseWorkColors(ComboBox1);
    lineRow->addWidget(ComboBox1, 1);
    layout->addLayout(lineRow);

    Panel1 = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    dg = new TDiaGrid(Panel1, true);
    panelLayout->addWidget(dg);
    layout->addWidget(Panel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button1 = new QPushButton(Q("Εντάξει"), this);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    dg->aCForm = &Host;
    dg->curKind = sXY;
    resize(330, 360);

    // The signal activated comes from a choice of the user, not from setCurrentIndex or a refill,
    // so FillLinesCombo can rebuild its list without starting ComboBox1Change again.
    connect(cbKind, &QComboBox::activated, this, [this] { cbKindChange(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(BtnDx, &QToolButton::clicked, this, [this] { BtnDxClick(); });
    connect(BtnDy, &QToolButton::clicked, this, [this] { BtnDyClick(); });
    // close() passes through closeEvent, which commits the pending edit, and then only hides the
    // form; the shared instance stays for the next call.
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
    // The default answer is a dialog with three decimals and limits of -1e9 and 1e9. Value brings
    // the suggested number in and changes only on confirmation, so a cancel leaves the caller's
    // number as it was.
    AskNumber = [this](const std::string& Caption, const std::string& Prompt, double& Value) {
        bool ok = false;
        const double v = QInputDialog::getDouble(this, QString::fromStdString(Caption), QString::fromStdString(Prompt),
                                                 Value, -1e9, 1e9, 3, &ok);
        if (ok)
            Value = v;
        return ok;
    };
}

TD_EditLineForm::~TD_EditLineForm() = default;

// Null arguments are allowed and leave the editor bound to nothing, which is how LetGo uses it.
// The pointers must be set before FillLinesCombo, which reads them to choose the line, and
// LineToGrid comes last because it shows that choice.
void TD_EditLineForm::BindToSection(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm)
{
    WatchOwner(DForm);
    // The editor belongs to the section window it edits for.
    if (DForm)
        DForm->KeepFloatingWindow(*this, [self = QPointer<TD_EditLineForm>(this)] {
            // The callback can outlive the shared form, which may be freed first. The QPointer
            // turns null with the form, so a late call does nothing.
            if (self)
                self->LetGo();
        });
    aSec = Sec;
    aGrx = Grx;
    aDForm = DForm;
    // The remembered line belongs to the section bound before, so the mark must not be carried
    // over to the lines of the new one.
    FMadeLine = nullptr;
    Host.Sec = Sec;
    Host.DForm = DForm;
    dg->aSec = Sec;
    dg->aGrx = Grx;
    dg->aCForm = &Host;
    FillLinesCombo();
    dg->curKind = sXY;
    cbKindChange();
    LineToGrid();
}

// Rebuilds the list and sets the grid's line and point again from the view's current item. Without
// a view, or when that item is no line of this section, the grid is left with no line and point
// -1.
void TD_EditLineForm::FillLinesCombo()
{
    ComboBox1->clear();
    dg->curL = nullptr;
    dg->curI = -1;
    TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    if (!d)
        return;
    if (aGrx)
        if (TCurve* line = SectionLineOf(d, aGrx->CurrentItem())) {
            dg->curL = line;
            dg->curI = aGrx->CurrentData.Item;
        }
    const TErgasies* works = aSec->Ergasies.get();
    int selected = -1;
    for (int32_t i = 0; i < d->Curves.Count(); ++i) {
        TCurve* line = d->Curves[i];
        // Lines with a code of 0 or less are not offered, so a row number is not the same as the
        // line's place in the section.
        if (line->fCode <= 0)
            continue;
        const uint32_t color = works ? static_cast<uint32_t>(works->Ergasia(line->eCode()).Color) : 0;
        // The row carries the bare address of the line. It is good only while the line stays in
        // the section, so ComboBox1Change looks it up before using it.
        AddWorkItem(ComboBox1, QString::fromStdString(line->GetNameFamily()), color,
                    QVariant::fromValue(static_cast<void*>(line)));
        // The row is the one just added, not i: with line codes 1, 0 and 6 the third line has i =
        // 2 but stands in row 1.
        if (line == dg->curL)
            selected = ComboBox1->count() - 1;
    }
    // When the current line is not listed, selected is still -1 and the drop-down shows no choice.
    ComboBox1->setCurrentIndex(selected);
}

void TD_EditLineForm::LineToGrid() { dg->LineToGrid(); }

void TD_EditLineForm::cbKindChange() { dg->ApplyKindChoice(cbKind); }

// Takes a line out of the section; null, or a line the section does not hold, is ignored. The view
// and the grid let go of the line before it is deleted, so neither is left pointing at it, and the
// view is refreshed only after the list has changed.
void TD_EditLineForm::RemoveLine(TCurve* Line)
{
    TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    const int32_t at = d && Line ? d->Curves.IndexOf(Line) : -1;
    if (at < 0)
        return;
    if (aGrx) {
        if (aGrx->CurrentItem() == Line)
            aGrx->SetCurrentItem(nullptr);
        aGrx->ClearSelected();
    }
    if (dg->curL == Line)
        dg->curL = nullptr;
    d->Curves.Delete(at);
    if (aGrx)
        aGrx->ChangeWorld();
}

void TD_EditLineForm::DropMadeLineLeftEmpty()
{
    // LineAlive comes first because the line may have left the section meanwhile; only then may
    // its points be counted.
    if (!dg->LineAlive() || dg->curL != FMadeLine || dg->curL->Count() != 0)
        return;
    RemoveLine(dg->curL);
    FMadeLine = nullptr;
}

void TD_EditLineForm::ComboBox1Change()
{
    dg->WithUpdateLine = false;
    dg->ClearGridRows();
    dg->WithUpdateLine = true;
    // With rows present but none chosen, the first one is taken.
    if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    // This may delete a line that the drop-down still lists, even the one just chosen. The address
    // read next is therefore only searched for in the section, and becomes null when it is not
    // found.
    DropMadeLineLeftEmpty();
    auto* chosen = ComboBox1->currentIndex() >= 0
                       ? static_cast<TCurve*>(ComboBox1->currentData().value<void*>())
                       : nullptr;
    TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    if (!d || !chosen || d->Curves.IndexOf(chosen) < 0)
        chosen = nullptr;
    dg->curL = chosen;
    dg->curI = 0;
    // The choice has to become the view's current item here, because FillLinesCombo below reads
    // the line back from the view and would otherwise return to the former one.
    if (aGrx && chosen) {
        aGrx->ClearSelected();
        chosen->SelectItem();
        aGrx->SetCurrentItem(chosen);
        aGrx->CurrentData.Item = 0;
        aGrx->CurrentData.Count = chosen->Count();
        aGrx->ChangeWorld();
    }
    FillLinesCombo();
    LineToGrid();
}

void TD_EditLineForm::FillLinesPopup()
{
    LinesPopup->clear();
    TErgasies* works = aSec ? aSec->Ergasies.get() : nullptr;
    if (!works)
        return;
    // The families and their works by name, as the popup lists them; the
    // catalogue keeps its own order, which the project saves.
    std::vector<const TFamilyItem*> families;
    // Families with a negative code are left out of the menu.
    for (int32_t f = 0; f < works->Families.Count(); ++f)
        if (works->Families.Item(f)->fCode() >= 0)
            families.push_back(works->Families.Item(f));
    // Only pointers are sorted, so the catalogue is not touched, and the stable sort leaves equal
    // names in catalogue order.
    std::stable_sort(families.begin(), families.end(), [](const TFamilyItem* a, const TFamilyItem* b) {
        return CompareFamiliesByName(*a, *b) < 0;
    });
    for (const TFamilyItem* family : families) {
        std::vector<const TErgasiaItem*> members;
        for (int32_t i = 0; i < works->ErgasiaByFamilyCount(family->fCode()); ++i)
            members.push_back(works->ErgasiaByFamily(family->fCode(), i));
        std::stable_sort(members.begin(), members.end(), [](const TErgasiaItem* a, const TErgasiaItem* b) {
            return CompareErgasiesByName(*a, *b) < 0;
        });
        for (const TErgasiaItem* work : members) {
            const int32_t code = work->eCode();
            QAction* a = LinesPopup->addAction(QString::fromStdString("[" + family->Name + "] " + work->Name));
            a->setData(code);
            // The entry captures the code and not the work's address. The menu is filled when the
            // editor is shown, and LinesPopupClick looks the code up again in the catalogue of
            // that moment.
            connect(a, &QAction::triggered, this, [this, code] { LinesPopupClick(code); });
        }
    }
}

// Codes 1 and 2 only select the line the section already has, and nothing happens when there is
// none. Code 3 selects the existing line or makes it. Any other code makes a new line at each
// call, even if the section already has one of that work.
void TD_EditLineForm::LinesPopupClick(int32_t Code)
{
    TDiatomh* d = aSec ? aSec->Diatomh : nullptr;
    if (!d)
        return;
    TCurve* line = nullptr;
    bool made = false;
    if (Code == 1) {
        line = d->Fys();
    } else if (Code == 2) {
        line = d->Tex();
    } else if (Code == 3) {
        line = d->Fyt();
        if (!line) {
            line = d->NewCurveByEKS(3, 3, 3);
            made = true;
        }
    } else {
        const TErgasies* works = aSec->Ergasies.get();
        // A code that has left the catalogue since the menu was filled makes no line.
        if (!works || !works->Ergasies.Find(Code))
            return;
        line = d->NewCurveByEKS(Code, 0, 0);
        made = true;
        if (line && line->fCode == 6) {
            // A new line of family 6 is numbered after the others: with orders 1 and 4 present it
            // gets 5, and as the first of its family it gets 1. The new line itself is skipped in
            // the search.
            int32_t order = 0;
            for (TCurve* other : d->CurvesOfFamily(6))
                if (other != line)
                    order = std::max(order, other->CalcOrder());
            line->SetCalcOrder(order + 1);
        }
    }
    if (!line)
        return;
    // Only a line made here is marked. One that was merely selected must not be dropped later for
    // being empty.
    if (made)
        FMadeLine = line;
    line->AutoRemove = false;
    if (aGrx) {
        aGrx->ClearSelected();
        line->SelectItem();
        aGrx->SetCurrentItem(line);
        // A line just made has no points, so there is no point 0 to make current.
        if (line->Count() > 0) {
            aGrx->CurrentData.Item = 0;
            aGrx->CurrentData.Count = line->Count();
        }
        aGrx->ChangeWorld();
    }
    FillLinesCombo();
    // Without a view FillLinesCombo has cleared the grid's line and selected no row, so both are
    // set by hand here.
    if (!aGrx) {
        dg->curL = line;
        dg->curI = line->Count() > 0 ? 0 : -1;
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (ComboBox1->itemData(i).value<void*>() == line)
                ComboBox1->setCurrentIndex(i);
    }
    LineToGrid();
}

// Shared by both shift buttons. A cancel, a zero or a number that is not finite ends it before an
// undo step is opened. An answer of 1.5 moves each point by (1.5, 0) when Horizontal, otherwise by
// (0, 1.5).
void TD_EditLineForm::Shift(const char* Caption, const char* UndoCaption, bool Horizontal)
{
    if (!dg->LineAlive())
        return;
    double value = 1;
    if (!AskNumber || !AskNumber(TranslateText(Caption), TranslateText("Μετατόπιση της γραμμής κατά :"), value) ||
        value == 0 || !std::isfinite(value))
        return;
    // The block opens before LeaveTypical and closes after SectionLinesChanged, so leaving the
    // typical section and moving the line are undone together.
    Host.StartDiaUndo(TranslateTextFmt(UndoCaption, {dg->curL->GetNameId()}));
    dg->LeaveTypical();
    dg->curL->Translate(Horizontal ? value : 0, Horizontal ? 0 : value, 0);
    Host.SectionLinesChanged();
    Host.StopUndo();
    if (aGrx)
        aGrx->ChangeWorld();
    LineToGrid();
}

void TD_EditLineForm::BtnDxClick() { Shift("Οριζόντια μετατόπιση", "Ορ. Μετατόπιση \"%s\"", true); }

void TD_EditLineForm::BtnDyClick() { Shift("Κατακόρυφη μετατόπιση", "Κατ. Μετατόπιση \"%s\"", false); }

void TD_EditLineForm::FormDeactivate()
{
    // The pending edit goes in first: it may give a new line its first point, and then the line is
    // no longer empty and stays.
    dg->FlushPoint();
    if (dg->LineAlive() && dg->curL == FMadeLine && dg->curL->Count() == 0) {
        DropMadeLineLeftEmpty();
        // Binding again to the same section clears FMadeLine and refills the drop-down and the
        // grid, which still showed the dropped line.
        BindToSection(aSec, aGrx, aDForm);
    }
}

void TD_EditLineForm::showEvent(QShowEvent* E)
{
    QWidget::showEvent(E);
    // The section and its catalogue may have changed while the editor was hidden, so the lines,
    // the grid and the menu are all read again.
    FillLinesCombo();
    LineToGrid();
    FillLinesPopup();
}

void TD_EditLineForm::closeEvent(QCloseEvent* E)
{
    // Without this, a value still being typed would not reach the line when the editor closes.
    dg->FlushPoint();
    QWidget::closeEvent(E);
}

void TD_EditLineForm::keyPressEvent(QKeyEvent* E)
{
    // Escape that no cell editor took closes the editor.
    if (E->key() == Qt::Key_Escape && E->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(E);
}

// Moves the event filter from the former section window to the new one. FOwner turns null by
// itself when its window is destroyed, so the filter is removed only from a window that still
// exists.
void TD_EditLineForm::WatchOwner(QWidget* Owner)
{
    if (Owner == FOwner)
        return;
    if (FOwner)
        FOwner->removeEventFilter(this);
    FOwner = Owner;
    if (Owner)
        Owner->installEventFilter(this);
    KeepAboveOwner();
}

void TD_EditLineForm::LetGo()
{
    // Bound to nothing: no section, no lines, an empty grid.
    BindToSection(nullptr, nullptr, nullptr);
    LinesPopup->clear();
    // hide() does not pass through closeEvent, so no commit is tried after the section has gone.
    hide();
}

void TD_EditLineForm::KeepAboveOwner()
{
    QWidget* top = FOwner ? FOwner->window() : nullptr;
    // A window that has not been created yet has no handle to stand above. ShowEditLineForm
    // therefore calls this again just before showing.
    if (!top || !top->windowHandle())
        return;
    // The transient parent is a property of the native window, which does not exist before the
    // first show unless it is created here.
    if (!windowHandle())
        create();
    windowHandle()->setTransientParent(top->windowHandle());
}

bool TD_EditLineForm::eventFilter(QObject* Watched, QEvent* E)
{
    // The section window went out of sight (another work window chosen, the
    // window closed): its editor goes with it.
    if (Watched == FOwner && E->type() == QEvent::Hide && isVisible())
        hide();
    // The event is only observed; the section window still handles it itself.
    return QWidget::eventFilter(Watched, E);
}

void TD_EditLineForm::changeEvent(QEvent* E)
{
    QWidget::changeEvent(E);
    // ActivationChange comes both when the focus is gained and when it is lost, and isActiveWindow
    // tells them apart. A form already hidden is left alone, so LetGo does not lead back into
    // binding.
    if (E->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        FormDeactivate();
}

// The reference is good until FreeEditLineForm. If the form is freed and made again, the quit
// signal is connected a second time, and the extra call finds nothing left to free.
TD_EditLineForm& EditLineForm()
{
    auto& form = SharedForm();
    if (!form) {
        form = std::make_unique<TD_EditLineForm>();
        // Widgets go before the application does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeEditLineForm(); });
    }
    return *form;
}

void FreeEditLineForm() { SharedForm().reset(); }

bool SharedLineFormVisible() { return SharedForm() && SharedForm()->isVisible(); }

void ShowEditLineForm(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm, int Left, int Top)
{
    TD_EditLineForm& form = EditLineForm();
    // A visible editor keeps the place the user gave it and only changes its section.
    if (form.isVisible()) {
        form.BindToSection(Sec, Grx, DForm);
        return;
    }
    if (Left >= 0 && Top >= 0)
        form.move(Left - 20, Top);
    form.BindToSection(Sec, Grx, DForm);
    // Needed although BindToSection calls WatchOwner: for the same window as before WatchOwner
    // returns early and does not set the window order.
    form.KeepAboveOwner();
    form.show();
}

// Each handler gets a general form and section and casts them itself. A wrong section type ends
// the command, while a form that is no section window only means working without a view.
void RegisterSectionEditCommands()
{
    SectionCommands()["Διόρθωση Γραμμής"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (!set || !set->Diatomh || set->State() != ssSections)
            return;
        if (SharedPointFormVisible())
            EditPointForm().hide();
        // 330 is also the width the constructor gives the editor. In a window 1200 wide whose left
        // edge is at 100 this gives 970, and ShowEditLineForm places the editor at 950.
        const QPoint at = Form.mapToGlobal(QPoint(Form.width() - 330, 60));
        ShowEditLineForm(set, window ? window->DiaGrx() : nullptr, window, at.x(), at.y());
    };
    // The one "Edit Point" entry of the menu and the pop-up: among the
    // typical sections it is the typical point editor's command.
    SectionCommands()["Διόρθωση Σημείου"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (set && set->State() == ssTypicals) {
            // This name differs from the one registered here only in its small σ. Written alike,
            // the command would call itself.
            RunSectionCommand("Διόρθωση σημείου", Form, Sec);
            return;
        }
        if (!set || !set->Diatomh || set->State() != ssSections)
            return;
        if (SharedForm() && SharedForm()->isVisible())
            SharedForm()->hide();
        TGrxDia* grx = window ? window->DiaGrx() : nullptr;
        TCurve* line = nullptr;
        int32_t item = -1;
        // The point editor opens on a line only if exactly one item is selected. It starts at the
        // view's current point when that lies on the same line, otherwise at point 0; with no line
        // it opens empty.
        if (grx && grx->SelectedCount() == 1)
            if (TCurve* l = SectionLineOf(set->Diatomh, grx->SelectedAt(0))) {
                line = l;
                item = grx->CurrentItem() == l ? grx->CurrentData.Item : 0;
            }
        const QPoint at = Form.mapToGlobal(QPoint(Form.width() - 300, 60));
        ShowEditPointForm(set, grx, window, line, item, at.x(), at.y());
    };
    for (const auto& [name, side] : {std::pair{"ΜΣΟ Αριστερά", 1}, std::pair{"ΜΣΟ Δεξιά", 2}}) {
        // Before C++20 a lambda cannot capture a structured binding, so the side is copied first:
        // 1 for the left, 2 for the right.
        const int32_t s = side;
        SectionCommands()[name] = [s](TCommonForm& Form, TSec* Sec) {
            if (auto* set = dynamic_cast<TSecProjectModel*>(Sec))
                EditSectionBarrier(*set, dynamic_cast<TDiaForm*>(&Form), s, &Form);
        };
    }
    SectionCommands()["Ορισμός σημαιών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (!set)
            return;
        TGrxDia* grx = window ? window->DiaGrx() : nullptr;
        TSecPoint* point = nullptr;
        // This command also works among the typical sections, so the line is looked up in
        // whichever section is on show.
        const TDiatomh* shown = set->State() == ssTypicals ? set->TypDiatomh.get() : set->Diatomh;
        if (grx)
            if (TCurve* line = SectionLineOf(shown, grx->CurrentItem());
                line && grx->CurrentData.Item >= 0 && grx->CurrentData.Item < line->Count())
                point = &line->Point(grx->CurrentData.Item);
        TD_SetPointFlagsForm& form = SetPointFlagsForm();
        form.DForm = window;
        if (window)
            window->KeepFloatingWindow(form, [self = QPointer<TD_SetPointFlagsForm>(&form)] {
                if (self)
                    self->LetGo();
            });
        if (!form.isVisible()) {
            const QPoint at = Form.mapToGlobal(QPoint(Form.width() - 220, 60));
            form.move(at);
        }
        // Done on every call, so a form that is already open changes to the newly chosen point
        // without moving.
        form.PointToSetFlagsForm(set, grx, point);
        form.show();
        form.raise();
    };
}

}  // namespace vialtro
