/*
 * Shows the points of one graphics item in a floating property grid and connects that window to
 * the inspector and to selection changes. An item is matched against a registry of classes; the
 * class found fills the grid's inspector and returns the number of points, which sizes the grid.
 * The window is made at its first use and shared from then on. It keeps a plain pointer to the
 * listed item, so a lost selection or a closing work window must lead to Unbind before that item
 * is used again.
 */
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "ui/workwindow/point_list_form.h"

#include "core/property_types.h"
#include "core/translate.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/typed_editor_services.h"
#include "properties/value_kinds.h"
#include "ui/inspector/property_grid.h"
#include "ui/docking/dockable_window_manager.h"
#include "ui/workwindow/common_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

std::vector<TPointListClass>& Classes()
{
    static std::vector<TPointListClass> classes;
    return classes;
}

std::function<QWidget*()>& WindowParent()
{
    static std::function<QWidget*()> parent;
    return parent;
}

// A QPointer turns null when the parent widget deletes the window, and PointListForm then makes a
// new one.
QPointer<TPointListForm>& Instance()
{
    static QPointer<TPointListForm> form;
    return form;
}

// The work window whose selection changed last: the inspector's row lists
// an item of its view with its project and history.
QPointer<TCommonForm>& LastForm()
{
    // Reads as null once that work window is destroyed, so users of it must test it.
    static QPointer<TCommonForm> form;
    return form;
}

// The window lists an item of the work window's view: it lets go of it when
// that window goes.
void KeepPointList(TCommonForm& Form, TPointListForm& List)
{
    // The callback holds a QPointer because the list window may be gone before the work window
    // lets go of it.
    Form.KeepFloatingWindow(List, [list = QPointer<TPointListForm>(&List)] {
        if (list)
            list->Unbind();
    });
}

// The inspector's view of an item the window lists.
class TGrxItemPointList : public IPointListOwner {
public:
    // Holds a reference only, so the item must outlive this view of it.
    explicit TGrxItemPointList(TGrxItem& Item) : FItem(Item) {}
    bool SoleSelection() const override
    {
        const TGrx* view = FItem.GetGrx();
        return view && view->SelectedCount() == 1;
    }
    int32_t PointListKind() const override
    {
        const TPointListClass* c = PointListClassOf(FItem);
        return c ? c->Kind : -1;
    }
    void ShowPointList(int32_t) override
    {
        TGrx* view = FItem.GetGrx();
        TCommonForm* form = LastForm();
        // The last work window may show another view than this item's. Its project and undo
        // history belong to other data then, so null is passed for both.
        const bool ofForm = form && form->Grx() == view;
        TPointListForm& w = PointListForm();
        // When ShowItem refuses the item, the window keeps its present list and visibility.
        if (view && w.ShowItem(*view, FItem, ofForm ? form->Project : nullptr, ofForm ? form->GetUndo() : nullptr)) {
            if (ofForm)
                KeepPointList(*form, w);
            // The first time on the window that asks for it; then where the user left it.
            if (!w.isVisible() && !w.property("placed").toBool() && form && form->isVisible()) {
                // The mark is stored on the window itself, so it lasts while the window is hidden,
                // and a newly made window is centred again.
                CentreWindowOn(w, form);
                w.setProperty("placed", true);
            }
            w.show();
            w.raise();
        }
    }

private:
    TGrxItem& FItem;
};

int32_t RegisterDrawingLinePoints(TGrxItem& Item, TObjectInspector& Inspector)
{
    // The static_cast relies on the Matches test registered with this function, which has already
    // checked for TDrawingLine.
    auto& line = static_cast<TDrawingLine&>(Item);
    Inspector.Start();
    const int32_t n = line.Count();
    // Properties go in point by point: two points give X, Y, Z, X, Y, Z. Finish then receives the
    // number of points, 2, and not the 6 properties.
    for (int32_t i = 0; i < n; ++i) {
        Inspector.AddIndexProperty(PropertyType(ptPointX), MakeGetter<&TDrawingLine::GetPointX>(&line),
                                   MakeSetter<&TDrawingLine::SetPointX>(&line), PropertyClassOf<TRealProperty>(),
                                   &line);
        Inspector.AddIndexProperty(PropertyType(ptPointY), MakeGetter<&TDrawingLine::GetPointY>(&line),
                                   MakeSetter<&TDrawingLine::SetPointY>(&line), PropertyClassOf<TRealProperty>(),
                                   &line);
        Inspector.AddIndexProperty(PropertyType(ptPointZ), MakeGetter<&TDrawingLine::GetPointZ>(&line),
                                   MakeSetter<&TDrawingLine::SetPointZ>(&line), PropertyClassOf<TRealProperty>(),
                                   &line);
    }
    Inspector.Finish(n);
    return n;
}

void RegisterDrawingLineClass()
{
    // Both PointListForm and RegisterPointListWindow call this; the flag keeps the class from
    // entering the registry twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPointListClass({0, [](const TGrxItem& i) { return dynamic_cast<const TDrawingLine*>(&i) != nullptr; },
                            RegisterDrawingLinePoints,
                            [](const TGrxItem&) { return TranslateText("Λίστα Σημείων"); }});
}

}  // namespace

void RegisterPointListClass(TPointListClass Class) { Classes().push_back(std::move(Class)); }

const TPointListClass* PointListClassOf(const TGrxItem& Item)
{
    // The first match in order of registration wins. The pointer leads into the vector, so it must
    // not be kept across a later registration, which may move the elements.
    for (const TPointListClass& c : Classes())
        if (c.Matches && c.Matches(Item))
            return &c;
    return nullptr;
}

TPointListForm::TPointListForm(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("PointListForm");
    setWindowTitle(QString::fromStdString(TranslateText("Λίστα Σημείων")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PointGrid = new TPropertyGrid(this);
    layout->addWidget(PointGrid);
    resize(320, 400);
}

TPointListForm::~TPointListForm() = default;

void TPointListForm::SetGrx(TGrx* View)
{
    // The form and its grid each hold the view; setting both here keeps them the same.
    Grx = View;
    PointGrid->Grx = View;
}

bool TPointListForm::ShowItem(TGrx& View, TGrxItem& Item, TProject* Project, TUndo* Undo)
{
    const TPointListClass* c = PointListClassOf(Item);
    // Tested before any member changes, so a refused item leaves the former list whole.
    if (!c || !c->RegisterPoints)
        return false;
    SetGrx(&View);
    Ergo = Project;
    FItem = &Item;
    // The properties must be registered before Fill, which takes their count, and
    // GoToSelectedPoint comes after Fill because it needs the new row count.
    const int32_t n = c->RegisterPoints(Item, *PointGrid->Inspector);
    PointGrid->Fill(n, Undo);
    setWindowTitle(QString::fromStdString(c->Caption ? c->Caption(Item) : TranslateText("Λίστα Σημείων")));
    GoToSelectedPoint();
    return true;
}

void TPointListForm::Unbind()
{
    // Cleared first, so that GoToSelectedPoint and the F4 handler do nothing if an event reaches
    // them during the steps below.
    FItem = nullptr;
    Ergo = nullptr;
    PointGrid->LeaveEditMode();
    PointGrid->Inspector->Start();
    PointGrid->Fill(0, nullptr);
    SetGrx(nullptr);
    hide();
}

void TPointListForm::GoToSelectedPoint()
{
    if (!Grx || !FItem)
        return;
    // Gives -1 when the view's current item is not the listed one, and the cell then goes to the
    // first row.
    const int32_t i = Grx->CurrentItem() == FItem ? Grx->CurrentData.Item : -1;
    // Points count from 0 and their rows from 1, so point 4 goes to row 5, or to row 1 when the
    // grid has no row 5.
    const int32_t row = i >= 0 && i + 1 < PointGrid->PropRowCount ? i + 1 : 1;
    // With no selected point the code goes on even from row 1, so edit mode is left in that case
    // too.
    if (PointGrid->Row() == row && i >= 0)
        return;
    PointGrid->LeaveEditMode();
    PointGrid->SetCurrentCell(1, row);
}

bool TPointListForm::event(QEvent* E)
{
    // Without a project the cell stays where it was when the window is activated.
    if (E->type() == QEvent::WindowActivate && Ergo)
        GoToSelectedPoint();
    return QWidget::event(E);
}

void TPointListForm::keyReleaseEvent(QKeyEvent* E)
{
    // Unlike GoToSelectedPoint, F4 has no fallback to the first row: without a selected point on
    // the listed item the key goes on to QWidget.
    if (E->key() == Qt::Key_F4 && Grx && FItem && Grx->CurrentItem() == FItem && Grx->CurrentData.Item >= 0) {
        PointGrid->LeaveEditMode();
        PointGrid->SetCurrentCell(1, Grx->CurrentData.Item + 1);
        E->accept();
        return;
    }
    QWidget::keyReleaseEvent(E);
}

void TPointListForm::hideEvent(QHideEvent* E)
{
    PointGrid->LeaveEditMode();
    QWidget::hideEvent(E);
}

TPointListForm& PointListForm()
{
    QPointer<TPointListForm>& form = Instance();
    if (!form) {
        // Registered here as well, so drawing lines can be listed even when
        // RegisterPointListWindow was not called.
        RegisterDrawingLineClass();
        form = new TPointListForm(WindowParent() ? WindowParent()() : nullptr);
    }
    return *form;
}

bool PointListFormMade() { return !Instance().isNull(); }

void PointListFollowSelection(TCommonForm& Form)
{
    // Remembered before the early returns, because the inspector's row needs this window even
    // while no list is shown.
    LastForm() = &Form;
    if (!PointListFormMade())
        return;
    TPointListForm& w = PointListForm();
    // Unbind hides the window, so after an unsuitable selection it stays hidden until
    // ShowPointList opens it again; selecting a line does not bring it back.
    if (!w.isVisible())
        return;
    TGrx* view = Form.Grx();
    TGrxItem* item = view && view->SelectedCount() == 1 ? view->CurrentItem() : nullptr;
    // The current item must also be the one selected item, since a view may hold a current item
    // apart from its selection.
    const TPointListClass* c = item && item == view->SelectedAt(0) ? PointListClassOf(*item) : nullptr;
    // Lines only: section items are listed from the inspector's row.
    if (c && c->Kind <= 2 && w.ShowItem(*view, *item, Form.Project, Form.GetUndo())) {
        KeepPointList(Form, w);
        return;
    }
    w.Unbind();
}

void PointListSelectionLost(const TGrx& View)
{
    if (!PointListFormMade())
        return;
    TPointListForm& w = PointListForm();
    TGrxItem* item = w.Item();
    // The item's address is only compared and never read, so the test also works for an item that
    // no longer exists.
    if (item && w.Grx == &View &&
        std::find(View.SelectedItems.begin(), View.SelectedItems.end(), item) == View.SelectedItems.end())
        w.Unbind();
}

void RegisterPointListWindow(std::function<QWidget*()> Parent)
{
    WindowParent() = std::move(Parent);
    RegisterDrawingLineClass();
    // An object that is no TGrxItem gets no owner. Each call makes a fresh wrapper, which belongs
    // to the caller.
    TypedEditorServices().PointListOwnerOf = [](TCloneable& object) -> std::unique_ptr<IPointListOwner> {
        auto* item = dynamic_cast<TGrxItem*>(&object);
        if (!item)
            return nullptr;
        return std::make_unique<TGrxItemPointList>(*item);
    };
    WorkWindowHooks().PointListSelectionChanged = PointListFollowSelection;
}

std::function<QWidget*()> PointListWindowParent() { return WindowParent(); }

}  // namespace vialtro
