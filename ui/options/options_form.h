#pragma once
// TOptionsForm: the modal dialog of the program's large option sets. A tree
// of sections on the left, the page of the selected section on the right
// with its path and a one-line description above it.
//
// Every owner drives a dialog in one order (ExecuteOptionsForm does it):
//  1. create the concrete dialog, set Project and Grx;
//  2. Initialize: CreateFrames, then every page's Initialize;
//  3. ImportOptions: every page's WriteToFrame, then UpdateFrameControlState;
//  4. SetActiveSection with the path kept from the last opening;
//  5. show modally; on OK ExportOptions: every page's ReadFromFrame, then
//     every page's OnCommit; then the view object redraws its world;
//  6. GetActiveSection, kept whatever the result;
//  7. Finalize, then free the dialog.
// The framework reads and writes no file: only the settings held in memory.
#include "ui/options/options_frame.h"

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TGrx;
class TProject;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* Owner);
    ~TOptionsForm() override;

    QTreeWidget* tvOptions = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;
    QFrame* bvSeparatorBottom = nullptr;
    QWidget* pnOptions = nullptr;
    QLabel* lbFrameName = nullptr;
    QLabel* lbFrameDescription = nullptr;

    // Every page added, in order of creation (not owned: they go with the
    // dialog).
    std::vector<TOptionsFrame*> Frames;
    std::string ActiveSection;
    TProject* Project = nullptr;
    TGrx* Grx = nullptr;

    // Each concrete dialog builds its tree here.
    virtual void CreateFrames() = 0;
    virtual void Initialize();
    virtual void Finalize();

    void ImportOptions();
    // Every page asked for a control it cannot read; the first one found is
    // shown (its node selected, the control focused) with an error message
    // and false is returned. "Εντάξει" closes the dialog only when this
    // holds, so that a bad number never stops a commit part-way.
    bool ValidateOptions();
    // Raises EVialtroError, storing nothing, when a page holds a control it
    // cannot read (FindInvalidControl); raises what a page's ReadFromFrame
    // raises, and then no page commits.
    void ExportOptions();
    // Selects the deepest node the dotted path names (see NextSectionIdentifier).
    void SetActiveSection(const std::string& Path);
    std::string GetActiveSection() const;
    void SetFrameDescription(const std::string& Text);

    // Adds a page of class T under Parent (the root when null); returns its
    // tree node.
    template <class T>
    QTreeWidgetItem* AddFrame(QTreeWidgetItem* Parent, const std::string& Caption, T*& Frame)
    {
        Frame = new T(this);
        return PlaceFrame(Parent, Caption, Frame);
    }
    template <class T>
    QTreeWidgetItem* AddFrameNode(QTreeWidgetItem* Parent, const std::string& Caption)
    {
        T* frame = nullptr;
        return AddFrame(Parent, Caption, frame);
    }

    // The page of a node, and of the selected node (null with none).
    static TOptionsFrame* NodeFrame(const QTreeWidgetItem* Node);
    TOptionsFrame* SelectedFrame() const;
    // The captions of the node and its ancestors, root first, joined by Sep.
    static std::string GetNodePath(const QTreeWidgetItem* Node, const std::string& Sep);

private:
    QTreeWidgetItem* PlaceFrame(QTreeWidgetItem* Parent, const std::string& Caption, TOptionsFrame* Frame);
    void ParseActiveSection();
    void NodeChanged(QTreeWidgetItem* Current, QTreeWidgetItem* Previous);
};

// Runs steps 2 to 7 above on a created dialog, Path being the owner's
// remembered section (read before, written after). Show runs the modal
// showing and gives its result (QDialog::exec when empty). True when the
// user confirmed.
bool ExecuteOptionsForm(TOptionsForm& Form, std::string& Path, const std::function<int(TOptionsForm&)>& Show = {});

}  // namespace vialtro
