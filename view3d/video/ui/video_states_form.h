#pragma once
// The video states window: the states of one 3D object listed with their
// sizes, cameras and options, the selected one in detail with its picture;
// states are cloned, renamed, deleted and exchanged with ".avs" files. The
// window edits a copy of the object's list: Cancel leaves the object's own.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QSplitter;
class QTableWidget;
class QToolBar;

namespace vialtro {

class TGrx3d;
class TT3dObjectVideoStates;
class TT3dVideoState;

enum TT3dVideoStateManagerMode : uint8_t { vmNone, vmLoad, vmStore, vmBatch };

class TT3dVideoStatesForm : public QDialog {
    Q_OBJECT
public:
    explicit TT3dVideoStatesForm(QWidget* Parent = nullptr);
    ~TT3dVideoStatesForm() override;

    // A copy of the list to edit; in the store mode a new state copied from
    // the current one is appended and selected.
    void ImportVideoStates(TT3dVideoStateManagerMode AMode, const TT3dObjectVideoStates& AVideoStates);
    void ExportVideoStates(TT3dObjectVideoStates& AVideoStates) const;
    // The state that the store mode appended, as the user left it (renamed
    // perhaps); none in the other modes or once the user deleted it.
    const TT3dVideoState* StoredVideoState() const;

    void CloneState();
    void DeleteState();
    void ResizeColumns();
    // The states of an ".avs" file appended; a file that cannot be read is
    // reported and the list stays.
    void ImportStates(const std::string& FileName);
    void ExportStates(const std::string& FileName);
    // A click on a column's caption: the sort column's flips its direction,
    // another's becomes the sort column.
    void HeaderClicked(int32_t GridColumn);
    // Shows or hides a column (by its index in the column table); the name
    // column stays when every other is hidden.
    void ToggleColumn(int32_t Column);
    void Select(const TT3dVideoState* State);
    void Refresh();
    // The text of a column of the list for a state.
    std::string CellText(const TT3dVideoState& State, int32_t Column) const;

    TGrx3d* Grx = nullptr;
    TT3dVideoStateManagerMode Mode = vmNone;
    std::unique_ptr<TT3dObjectVideoStates> VideoStates;
    TT3dVideoState* VideoState = nullptr;
    // Replace the file dialogs in tests: the chosen name, or empty.
    std::function<std::string(bool Save)> AskFileName;

    QTableWidget *sgVideoStates = nullptr, *sgVideoState = nullptr;
    QLabel* pnVideoState = nullptr;
    QGroupBox *gbVideoState = nullptr, *gbVideoStates = nullptr;
    QAction *tbCloneState, *tbDeleteState, *tbResizeColumns, *tbImportStates, *tbExportStates;
    // The batch mode's list beside the states, empty, with its tool bar;
    // hidden in the other modes.
    QSplitter* spVideoStates = nullptr;
    QWidget *pnVideoStates = nullptr, *pnVideoStatesBatch = nullptr;
    QTableWidget* sgVideoStatesBatch = nullptr;
    QToolBar* tlVideoStatesBatch = nullptr;
    QAction *tbSeparator3, *tbMoveRight;
    QAction *tbCloneStateBatch, *tbDeleteStateBatch, *tbResizeColumnsBatch, *tbMoveUp, *tbMoveDown, *tbSetFileName,
        *tbSetCodec;

protected:
    void done(int Result) override;

private:
    void FillList();
    void FillDetails();
    void DrawThumbnail();
    void CommitName(int Row, int Column);
    int32_t ColumnOfGrid(int32_t GridColumn) const;
    bool Filling = false;
    TT3dVideoState* FStored = nullptr;
};

}  // namespace vialtro
