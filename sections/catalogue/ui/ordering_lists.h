#pragma once
// The ordering lists of the works catalogue: one-column lists whose rows the
// user drags into order and, in most, switches on or off: the calculation
// order of the families (TD_SortFamiliesFrame), the works of the Δx-H
// legend (TD_SortLinesFrame) and the columns of the quantities legend
// (TD_SortSthlesFrame), and the two forms around the last two for the
// manager. Every list shares one drop rule: a drop on the lower half of a
// row places the dragged row after it, on the upper half before it, below
// the last row at the end, on itself nowhere.
#include <QDialog>
#include <QListWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vialtro {

class TDiatJoinOrder;
class TErgasies;
class TProject;
class TSec;
class TTypLevel;
class TTypModule;
class TTypOdostrosia;

// The list of the frames.
class TOrderList : public QListWidget {
    Q_OBJECT
public:
    explicit TOrderList(QWidget* Parent = nullptr);
    // Moves row Dragged as a drop at y (list coordinates) would.
    void DropAt(int32_t Dragged, int Y);

protected:
    void dropEvent(QDropEvent* E) override;
};

class TD_SortFrame : public QWidget {
    Q_OBJECT
public:
    TD_SortFrame(QWidget* Parent, const char* Group, const char* Column, bool Checks);
    TErgasies* Erg = nullptr;
    QGroupBox* GroupBox1;
    TOrderList* ListView1;
    virtual void SetDataToFrame() = 0;
    virtual void GetDataFromFrame() = 0;

protected:
    bool FChecks;
    void AddItem(const QString& Caption, void* Data, bool Checked);
    void* Data(int Row) const;
    // Whether the rows stand otherwise than Shown, the order they were
    // shown in.
    bool RowsMoved(const std::vector<void*>& Shown) const;
    std::vector<void*> Listed;
};

class TD_SortFamiliesFrame : public TD_SortFrame {
    Q_OBJECT
public:
    explicit TD_SortFamiliesFrame(QWidget* Parent = nullptr);
    void SetDataToFrame() override;
    void GetDataFromFrame() override;
};

class TD_SortLinesFrame : public TD_SortFrame {
    Q_OBJECT
public:
    explicit TD_SortLinesFrame(QWidget* Parent = nullptr);
    bool HidePer = true;
    void SetDataToFrame() override;
    void GetDataFromFrame() override;
};

class TD_SortSthlesFrame : public TD_SortFrame {
    Q_OBJECT
public:
    explicit TD_SortSthlesFrame(QWidget* Parent = nullptr);
    void SetDataToFrame() override;
    void GetDataFromFrame() override;
};

// The roads of a composite section: a row per sub-section entry of a join
// order, checked when the road takes part; storing gives each entry its row
// as its Order and its check as Valid.
class TD_SortRoadsFrame : public TD_SortFrame {
    Q_OBJECT
public:
    explicit TD_SortRoadsFrame(QWidget* Parent = nullptr);
    TDiatJoinOrder* aOrder = nullptr;
    TProject* aErgo = nullptr;
    void SetDataToFrame(TDiatJoinOrder& Order, TProject* Project);
    void SetDataToFrame() override;
    void GetDataFromFrame() override;
    // The group box enabled or not, the list's text greyed with it.
    void SetMyEnabled(bool On);
};

// "Ταξινόμηση Εργασιών" and "Ταξινόμηση Στηλών": a frame and "Εντάξει",
// which stores the frame; closing otherwise stores nothing.
class TD_SortForm : public QDialog {
    Q_OBJECT
public:
    TD_SortForm(QWidget* Parent, TD_SortFrame* Frame, const char* Caption);
    TD_SortFrame* Frame;
    void Load(TErgasies& AErg);
};

// The works form of the manager, with its HidePer.
TD_SortForm* NewSortLinesForm(QWidget* Parent, TErgasies& Erg, bool HidePer);
TD_SortForm* NewSortSthlesForm(QWidget* Parent, TErgasies& Erg);

// "Σειρά υπολογισμού γραμμών": the calculation order of the lines
// (modules) of a carriageway of a typical section, one level at a time. The
// level list switches the level shown; the order given to each level is
// kept while the form is open and written into the carriageway only by
// GetDataFromFrame, which the caller runs after "Εντάξει" (the form stores
// nothing itself, so that the caller can bracket the change in its undo).
// Cancel leaves every level as it was.
class TD_SortModulesForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_SortModulesForm(QWidget* Parent = nullptr);
    TSec* aSec = nullptr;
    TTypOdostrosia* aOdo = nullptr;
    TTypLevel* aLev = nullptr;
    QComboBox* cbLevels;
    QLabel* Label1;
    QGroupBox* GroupBox1;
    TOrderList* ListView1;
    QPushButton* Button1;
    QPushButton* Button2;
    // The level list of the carriageway, the first level shown.
    void SetDataToFrame(TTypOdostrosia& Odo, TSec* Sec);
    // The level at that entry of the level list shown, the order of the
    // one shown before kept.
    void ShowLevel(int Index);
    // The modules of a level in the order the form holds for it.
    std::vector<TTypModule*> OrderOf(const TTypLevel& Level) const;
    // Every level's modules put in the order given here (the earthworks
    // line first in the bottom level whatever the list says), then ordered again
    // where a line refers to one placed after it (a line is computed only
    // from lines before it). Empty when the order stands as given; else
    // the reference that no order could satisfy, or that the order was
    // changed for the references.
    std::string GetDataFromFrame();
    // The group box enabled or not, the list's text greyed with it.
    void SetMyEnabled(bool On);

private:
    void KeepShownOrder();
    std::vector<std::pair<TTypLevel*, std::vector<TTypModule*>>> FOrders;
};

// How the section window's command shows the form; exec when empty.
std::function<bool(TD_SortModulesForm&)>& SortModulesFormRunner();
// The section window's command "Ταξινόμηση γραμμών": the form on the left
// carriageway of the typical section shown; on OK the order is stored in
// one undo block of the typical section.
void RegisterSortModulesCommand();

}  // namespace vialtro
