#pragma once
// The base of the quick-settings panels: two trees side by side. The left
// one lists categories (one node per road, terrain or layer, or a general
// one); selecting categories fills the right one with headings, check
// boxes, radio buttons and numeric fields. A click on a check box or radio
// writes the option into the bound settings at once and tells the owner.
// Derived panels build the nodes and map each node (Id, Index, SubIndex)
// to their settings; the base knows no option.
//
// A node's state index is its look and value: 0 none, 1 heading, 2 edit
// field, 3/4/5 check box unchecked/checked/mixed, 6/7/8 radio not
// selected/selected/mixed; 9-16 the same looks disabled (index + 8).
#include "ui/docking/dockable_form_base.h"

#include <QPointer>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QSplitter;

namespace vialtro {

class TProject;
class TQuickSettingsTreeView;

enum TQuickSettingsNodeType : int32_t { ntHeading = 0, ntCheck = 1, ntRadio = 2, ntEdit = 3 };

struct TQuickSettingsObjectInfo {
    int32_t Id = 0, Index = -1, SubIndex = -1;
};

class TQuickSettingsObject {
public:
    TQuickSettingsObject* Owner = nullptr;
    TQuickSettingsTreeView* TreeView = nullptr;
    int32_t Id = 0, Index = -1, SubIndex = -1;
    int32_t NodeType = ntHeading;
    QTreeWidgetItem* Node = nullptr;
    int32_t GroupIndex = 0;  // for a radio: the value it stands for
    int32_t GroupCount = 0;  // radio children numbered so far
    std::string ExtraText;  // words after the caption; "\cBBGGRR" colours a word

    TQuickSettingsObject& NewHeading(const std::string& Caption, int32_t Id, int32_t Index = -1, int32_t SubIndex = -1);
    TQuickSettingsObject& NewCheck(const std::string& Caption, int32_t Id, int32_t Index = -1, int32_t SubIndex = -1);
    TQuickSettingsObject& NewRadio(const std::string& Caption, int32_t Id, int32_t Index = -1, int32_t SubIndex = -1);
    TQuickSettingsObject& NewEdit(const std::string& Caption, int32_t Id, int32_t Index = -1, int32_t SubIndex = -1);
    // Raises "Not a radio button" on other nodes.
    void SetGroupIndex(int32_t AGroupIndex);
    void SetExtra(std::string AText) { ExtraText = std::move(AText); }
};

class TQuickSettingsTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TQuickSettingsTreeView(QWidget* Parent);
    std::vector<std::unique_ptr<TQuickSettingsObject>> Objects;
    // The selected nodes in the order they were selected.
    std::vector<QTreeWidgetItem*> SelectionOrder;
    void Clear();
    TQuickSettingsObject* ObjectOf(const QTreeWidgetItem* Item) const;
    TQuickSettingsObject& Add(TQuickSettingsObject* Owner, const std::string& Caption, int32_t Type, int32_t Id,
                              int32_t Index, int32_t SubIndex);
    static int32_t StateIndex(const QTreeWidgetItem* Item);
    void SetStateIndex(QTreeWidgetItem* Item, int32_t State);
    bool IsNodeSelected(const QTreeWidgetItem* Item) const;
    // Every node in tree order.
    std::vector<QTreeWidgetItem*> Nodes() const;
    // Whether a point (viewport coordinates) lies on its node's state image.
    bool OnStateImage(const QTreeWidgetItem* Item, const QPoint& P) const;
    // The width the widest node needs, indentation included.
    int ContentWidth() const { return sizeHintForColumn(0); }
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<bool(QKeyEvent*)> OnKeyPress;

protected:
    void mousePressEvent(QMouseEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    // No expand buttons and no lines: the trees stay fully expanded.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
};

class TQuickSettingsForm : public TDockableForm {
    Q_OBJECT
public:
    explicit TQuickSettingsForm(QWidget* Parent = nullptr);
    ~TQuickSettingsForm() override;

    TQuickSettingsTreeView* TreeViewL;
    QSplitter* Splitter;
    TQuickSettingsTreeView* TreeViewR;
    QLabel* pnBlank;
    TQuickSettingsTreeView* CurrentTreeView = nullptr;
    bool MultipleItemsSelected = false;
    TProject* Project = nullptr;
    void* Settings = nullptr;  // the bound view object
    std::function<void(TQuickSettingsForm&)> OnSettingsChanged;

    static int32_t CheckStateImage(bool Value) { return Value ? 4 : 3; }
    static bool IsCheckedImage(int32_t StateIndex) { return StateIndex == 4; }
    static int32_t RadioStateImage(int32_t Value, int32_t GroupIndex) { return Value == GroupIndex ? 7 : 6; }
    static int32_t BoolRadioStateImage(bool Value, int32_t GroupIndex)
    {
        return (Value && GroupIndex == 0) || (!Value && GroupIndex == 1) ? 7 : 6;
    }
    static void ReadRadioState(int32_t StateIndex, int32_t GroupIndex, int32_t& Value)
    {
        if (StateIndex == 7)
            Value = GroupIndex;
    }

    TQuickSettingsObject& NewRootHeading(const std::string& Caption, int32_t Id, int32_t Index = -1, int32_t SubIndex = -1);
    TQuickSettingsObject& NewRootCheck(const std::string& Caption, int32_t Id, int32_t Index = -1, int32_t SubIndex = -1);

    // Rebuilds both sides from the settings, or shows the placeholder when unbound.
    void UpdateControls();
    // A click on a node's state image (or the space key in the right tree).
    void ToggleNode(TQuickSettingsTreeView& Tree, QTreeWidgetItem* Item);
    // The end of editing a number in the right tree.
    void EditDone(QTreeWidgetItem* Item, const QString& Text);
    // The width that shows the widest node of both trees side by side.
    int ContentsWidth() const;
    // Floating, the panel's window widens (within the screens) until both
    // columns show whole.
    void FitWindowToContents();
    // Where the keyboard goes back when Escape closes the floating window:
    // the window the panel was called up from.
    QPointer<QWidget> ReturnFocusTo;

    void HostDockStart() override { DetachTrees(); }
    void HostDockEnd() override { AttachTrees(); }
    void DockStart() override { DetachTrees(); }
    void DockEnd() override { AttachTrees(); }
    void DragStarts() override { DetachTrees(); }
    void DragEnds() override { AttachTrees(); }

protected:
    virtual int32_t DataToState(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex) = 0;
    virtual std::string DataToText(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex);
    virtual void NodeActivated(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex);
    virtual void StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t SubIndex, int32_t GroupIndex) = 0;
    virtual void TextToData(int32_t Id, int32_t Index, int32_t SubIndex, int32_t GroupIndex, const std::string& Text) = 0;
    virtual void SettingsChanged();
    virtual void DoRegenerateLeftSide() = 0;
    virtual void DoRegenerateRightSide(int32_t Id, int32_t Index) = 0;

    void keyPressEvent(QKeyEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;

private:
    // Moves the splitter so that the right tree shows its widest caption,
    // taking the room only from what the left tree does not need.
    void FitSplitterToContents();
    void RegenerateLeftSide();
    void RegenerateRightSide();
    void RefreshRightStates();
    void EnablingPass(TQuickSettingsTreeView& Tree);
    void TreeViewChange(TQuickSettingsTreeView& Tree);
    void TreeMouseDown(TQuickSettingsTreeView& Tree, QMouseEvent* E);
    std::vector<QTreeWidgetItem*> SelectedLeft() const;
    void DetachTrees() { FTreesAttached = false; }
    void AttachTrees() { FTreesAttached = true; }

    bool FTreesAttached = true;
    bool FInChange = false;
};

// The 17 state images (16 x 16 at 96 pixels per inch), drawn with the style.
const std::vector<QPixmap>& QuickSettingsStateImages();

}  // namespace vialtro
