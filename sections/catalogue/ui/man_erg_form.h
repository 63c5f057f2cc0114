#pragma once
// TD_ManErgForm ("Τυπικές Εργασίες"): the works catalogue of one section
// set in two trees, the families with their works and the mass-table
// columns with the works that feed them, and the commands that add, edit
// and delete each of them, order the legend works and columns, and write or
// read the typical works file. Every command changes the catalogue at once.
#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vialtro {

class TD_SortFamiliesFrame;
class TDiaForm;
class TErgasiaItem;
class TErgasies;
class TFamilyItem;
class TSecProjectModel;
class TSthlhItem;

class TD_ManErgForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_ManErgForm(QWidget* Parent = nullptr);

    TDiaForm* DForm = nullptr;
    TSecProjectModel* Sec = nullptr;
    TErgasies* aErg = nullptr;
    bool HidePer = true;
    TFamilyItem* CurFam = nullptr;
    TErgasiaItem* CurErg = nullptr;
    TSthlhItem* CurSth = nullptr;
    QTreeWidgetItem* CurLNode = nullptr;
    QTreeWidgetItem* CurSNode = nullptr;
    TD_SortFamiliesFrame* CalcOrderFrm = nullptr;

    QToolButton *SortLinesBt, *SortSthlesBt, *sbtnCalcOrder;
    QLabel *LinesTreeLbl, *Label2;
    QTreeWidget *LinesTree, *SthlesTree;
    QWidget* pnlCalcOrder;
    QPushButton *Button1, *LoadDefBut, *SaveDefBut;

    // The modal dialogs the manager opens; a test answers them.
    std::function<int(QDialog&)> ExecDialog;
    // The factor asked with the number dialog; a test answers it.
    std::function<bool(double& Value, const std::string& Prompt)> AskFactor;

    // The window, its section set and the set's catalogue (set's may be
    // the window's).
    void InitializeForm(TDiaForm* ADForm, TSecProjectModel& ASec, TErgasies& AErg);
    void FillLinesTree();
    void FillSthlesTree();
    void UpdateLineTexts();
    void UpdateSthlesOfCurErg();
    // The node made current as a mouse press on it makes it.
    void SelectLinesNode(QTreeWidgetItem* Node);
    void SelectSthlesNode(QTreeWidgetItem* Node);

    // The menus as they open.
    void BuildLinesPopup(QMenu& Menu);
    void BuildFamilyPopup(QMenu& Menu);
    void BuildSthlhPopup(QMenu& Menu);
    void BuildErgPopup(QMenu& Menu);

    // ---- commands ----
    void DelLine();
    void PropLine();
    void NewLine();
    void NewLineOfFamily();
    void NewFamily();
    void DelFamily();
    void PropFamily();
    void NewSthlh();
    void PropSthlh();
    void DelSthlh();
    void AddErgToSthlh(TErgasiaItem& Work);
    void DelErgFromSthlh();
    void FactErg();
    void ToggleHidePer();
    void SortLinesClick();
    void SortSthlesClick();
    // The typical works file: written, and read into the set with its
    // question; a failure to write is told.
    void SaveDefButClick();
    void LoadDefButClick();

    // The node of a work, a family or a column; nullptr when none.
    QTreeWidgetItem* WorkNode(const TErgasiaItem& W) const;
    QTreeWidgetItem* FamilyNode(const TFamilyItem& F) const;
    QTreeWidgetItem* SthlhNode(const TSthlhItem& S) const;

protected:
    void resizeEvent(QResizeEvent* E) override;
    bool eventFilter(QObject* Object, QEvent* E) override;

private:
    int Exec(QDialog& D);
    void MenuFor(QTreeWidget* Tree, const QPoint& P);
};

// The section window's command "Τυπικές Εργασίες".
void RegisterWorksCatalogueCommand();

}  // namespace vialtro
