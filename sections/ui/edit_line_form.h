#pragma once
// TD_EditLineForm ("Διόρθωση Γραμμής"): the small tool window over the
// section work window in which one line of the current cross section is
// typed point by point in the line grid. It picks the line to edit, the way
// the points are defined, starts a new line of any work of the catalogue
// and shifts the whole line horizontally or vertically. Every change goes
// into the section's undo history and shows at once in the section view.
// One shared instance serves the program.
#include "sections/ui/dia_grid.h"
#include "sections/ui/section_edit_host.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace vialtro {

class TCurve;
class TDiaForm;
class TGrxDia;
class TSecProjectModel;

class TD_EditLineForm : public QWidget {
    Q_OBJECT
public:
    explicit TD_EditLineForm(QWidget* Parent = nullptr);
    ~TD_EditLineForm() override;

    QToolButton* btnAddLine = nullptr;
    QToolButton* BtnDx = nullptr;
    QToolButton* BtnDy = nullptr;
    QComboBox* cbKind = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QMenu* LinesPopup = nullptr;
    // "Εντάξει": closes the editor.
    QPushButton* Button1 = nullptr;

    TSecProjectModel* aSec = nullptr;
    TGrxDia* aGrx = nullptr;
    // The section window: its information pane (none in tests).
    TDiaForm* aDForm = nullptr;
    TDiaGrid* dg = nullptr;

    // The number dialog of the shifts; a test answers it. True when
    // confirmed, with the value.
    std::function<bool(const std::string& Caption, const std::string& Prompt, double& Value)> AskNumber;

    void BindToSection(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm);
    void FillLinesCombo();
    void LineToGrid();
    void FillLinesPopup();
    void cbKindChange();
    void ComboBox1Change();
    // A new line of the work with that code (the menu's entries).
    void LinesPopupClick(int32_t Code);
    void BtnDxClick();
    void BtnDyClick();
    // The editor lost the focus: the pending edit committed, a line it
    // made and left without points dropped.
    void FormDeactivate();
    // The editor stays above the window of the section window it is bound
    // to, and only above it.
    void KeepAboveOwner();
    // The section window goes: the editor forgets its section, view and
    // lines (what the grid held unconfirmed is dropped) and hides.
    void LetGo();

    // The undo blocks of the grid and the shifts.
    TSectionEditHost Host;

protected:
    void showEvent(QShowEvent* E) override;
    void closeEvent(QCloseEvent* E) override;
    void changeEvent(QEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    // Follows the section window: hidden with it.
    void WatchOwner(QWidget* Owner);
    QPointer<QWidget> FOwner;
    void Shift(const char* Caption, const char* UndoCaption, bool Horizontal);
    void RemoveLine(TCurve* Line);
    // Drops the current line when it is one the editor made and it was left
    // without points; a line the section had before stays, empty or not
    // (a new project's sections hold their ground and earthworks lines
    // without points).
    void DropMadeLineLeftEmpty();
    // The line the editor's "New line" menu made last (none once dropped or
    // bound to another section).
    const TCurve* FMadeLine = nullptr;
};

// The program's editor, made at the first call.
TD_EditLineForm& EditLineForm();
// Shows the editor for the current section of the set (rebound only when it
// is visible); placed at Left - 20, Top when both are 0 or more.
void ShowEditLineForm(TSecProjectModel* Sec, TGrxDia* Grx, TDiaForm* DForm, int Left, int Top);
// Frees the program's editor (at the end of the program and of tests).
void FreeEditLineForm();
// The program's editor exists and is shown.
bool SharedLineFormVisible();

// The section window's line and point editing commands.
void RegisterSectionEditCommands();

}  // namespace vialtro
