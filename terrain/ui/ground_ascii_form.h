#pragma once
// The dialog of the terrain ASCII files: in import mode the points file
// (always), and optionally the triangles and lines files, are read into a
// terrain; in export mode the ticked files are written from it. Choosing
// one file's name fills the others' with the same folder and base name and
// their own extension until the user edits them. OK refuses an empty name
// or two kinds sharing a file.
#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;

namespace vialtro {

class TTerrain;

class TGroundASCIIForm : public QDialog {
public:
    explicit TGroundASCIIForm(QWidget* Parent = nullptr);

    // Mode 0 import, 1 export; the terrain read into or written from.
    void SetParameters(int AMode, TTerrain* AGround);
    // The browse of kind SrcIndex (0 points, 1 triangles, 2 lines): the
    // open or save dialog with the kind's filter and extension, starting
    // at the kind's text; true with the chosen name in Chosen.
    bool FileDialog(int SrcIndex);
    // True when every requested file was read (the report shown) or
    // written; false leaves the terrain as it was (import) and the dialog
    // open.
    bool ImportFromASCII();
    bool ExportToASCII();
    void UpdateControls();
    void UpdateFileNames(int SrcIndex);
    void bnOkClick();

    // Set by a test command that drives the dialog without showing it: no
    // message after a clean import.
    bool AutomatedTest = false;
    // The file dialogs' answer instead of a QFileDialog (tests): the name
    // chosen, empty when cancelled.
    std::function<std::string(bool Save, const std::string& Filter, const std::string& DefaultExt,
                              const std::string& Initial)>
        ChooseFile;

    struct TGroundItems {
        bool Requested = false;
        std::string FileName;
        bool Assigned = false;
        // The name a save question of its browse settled: asked about already.
        std::string Asked;
    };
    std::array<TGroundItems, 3> Items;
    std::string Chosen;

    QGroupBox* gbElements = nullptr;
    QCheckBox* cbPoints = nullptr;
    QCheckBox* cbTriangles = nullptr;
    QCheckBox* cbBreakLines = nullptr;
    QComboBox* coPoints = nullptr;
    QComboBox* coTriangles = nullptr;
    QComboBox* coBreakLines = nullptr;
    QToolButton* bnPointsBrowse = nullptr;
    QToolButton* bnTrianglesBrowse = nullptr;
    QToolButton* bnBreakLinesBrowse = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QCheckBox* Check(int i) const;
    QComboBox* Combo(int i) const;
    QToolButton* Browse(int i) const;
    void ComboChanged(int i);
    void BrowseClicked(int i);
    // The caption, every box ticked, the names emptied and free to follow.
    void Reset();

    int FMode = 0;
    TTerrain* FGround = nullptr;
    std::array<std::string, 3> FFilters;
    bool FFilling = false;
};

// The plan window's entries: the dialog on the terrain in import (0) or
// export (1) mode, shown by Run (exec() when unset); true when the terrain
// was read into.
bool RunGroundASCIIForm(QWidget* Parent, TTerrain& Terrain, int Mode,
                        const std::function<int(TGroundASCIIForm&)>& Run = nullptr);

}  // namespace vialtro
