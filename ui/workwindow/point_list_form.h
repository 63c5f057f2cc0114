#pragma once
// TPointListForm: the program's one point-list window ("Λίστα Σημείων"), a
// tool window above the main window whose property grid lists the points of
// the selected line, one row a point. The inspector's point-list row opens
// it; while it shows, every selection change of a work window refills it
// for one selected drawing or profile line and hides it otherwise.
//
// The item classes it lists are registered by their owners: how to know
// one, how it registers its points as the grid's columns (one property a
// point and column) and the window's caption for it.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace vialtro {

class TCommonForm;
class TGrx;
class TGrxItem;
class TObjectInspector;
class TProject;
class TPropertyGrid;
class TUndo;

// The kinds of the inspector's point-list row: 0 drawing line, 1 profile
// ground line, 2 profile grade line, 3 section curve, 4 section area.
struct TPointListClass {
    int32_t Kind = 0;
    std::function<bool(const TGrxItem&)> Matches;
    // Start, the columns of every point, Finish; answers the point count.
    std::function<int32_t(TGrxItem&, TObjectInspector&)> RegisterPoints;
    std::function<std::string(const TGrxItem&)> Caption;
};

void RegisterPointListClass(TPointListClass Class);
// The registered class of an item, none for another.
const TPointListClass* PointListClassOf(const TGrxItem& Item);

class TPointListForm : public QWidget {
    Q_OBJECT
public:
    explicit TPointListForm(QWidget* Parent = nullptr);
    ~TPointListForm() override;

    void SetGrx(TGrx* View);
    // Lists the points of the view's item with the work window's project
    // and undo history; false (and nothing changed) for an item of no
    // registered class.
    bool ShowItem(TGrx& View, TGrxItem& Item, TProject* Project, TUndo* Undo);
    // Forgets the item (its properties go) and hides.
    void Unbind();
    // The listed item, none when unbound.
    TGrxItem* Item() const { return FItem; }

    TGrx* Grx = nullptr;
    TPropertyGrid* PointGrid;
    TProject* Ergo = nullptr;

    // The grid's current cell moved to the view's selected point (column 1,
    // its row), or to the first row when no point is selected; edit mode
    // left. A row already current stays as it is.
    void GoToSelectedPoint();

protected:
    bool event(QEvent* E) override;
    void keyReleaseEvent(QKeyEvent* E) override;
    void hideEvent(QHideEvent* E) override;

private:
    TGrxItem* FItem = nullptr;
};

// The program's point-list window, made at the first call with the parent
// the typed editors' registration gave (none in tests).
TPointListForm& PointListForm();
// Whether the window has been made (a test or the program asked for it).
bool PointListFormMade();
// Refills the window from a work window's selection while it shows:
// exactly one selected drawing line, profile ground line or profile grade
// line as the view's current item is listed, anything else hides the
// window. The work window is remembered for the inspector's point-list row.
void PointListFollowSelection(TCommonForm& Form);
// An item of View's selection ended inside a route that did not tell the
// window: a list of an item that is no longer selected there lets it go at
// once, before anything reads it (the selection is read again afterwards).
void PointListSelectionLost(const TGrx& View);
// The window's parent for PointListForm and the inspector's path to it.
void RegisterPointListWindow(std::function<QWidget*()> Parent);
// The parent registered for the window; none before the registration.
std::function<QWidget*()> PointListWindowParent();

}  // namespace vialtro
