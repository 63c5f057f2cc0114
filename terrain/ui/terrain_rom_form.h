#pragma once
// The dialog of the test terrains: a tree of synthetic terrain generators in
// groups; after OK the chosen one runs on the project's terrain set.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vialtro {

class TGrx;
class TTerrain;
class TTerrainSet;
struct TTestTerrainGenerator;

class TTerrainROMForm : public QDialog {
public:
    explicit TTerrainROMForm(QWidget* Parent = nullptr);

    QGroupBox* gbAvailableTINs = nullptr;
    QTreeWidget* tvAvailableTINs = nullptr;
    QCheckBox* cbCalculateTriangles = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

    bool CalculateTriangles = true;
    TTerrain* CurrentTerrain = nullptr;
    TGrx* Grx = nullptr;
    TTerrainSet* TerrainSet = nullptr;
    // The chosen generator, set on OK.
    const TTestTerrainGenerator* InsertTINProc = nullptr;
    // Asks for the heights file of the raster that reads one; the default
    // opens a file dialog.
    std::function<std::string()> AskHeightsFile;

    // The generator of the selected node, or none for a group node.
    const TTestTerrainGenerator* SelectedGenerator() const;
    // Selects the item of that text; false when none carries a generator.
    bool SelectGenerator(const std::string& Name);
    // Runs the chosen generator on TerrainSet, triangulating in Grx when
    // asked. EVialtroError from a generator passes on.
    void InsertTIN();

    void bnOkClick();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

}  // namespace vialtro
