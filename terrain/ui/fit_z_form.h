#pragma once
// The dialog of the elevation fitting: the terrain that lends its heights
// ("Από", the source) and the terrain that takes them ("Πρός", the target),
// each listed with " [DEM]" or " [TIN]". The target starts as the current
// terrain and the source as the first (the second when the current is the
// first); choosing in one box what the other shows moves the other to the
// first terrain (the second when that is the one chosen). OK is enabled
// while at least one of the two is a network.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace vialtro {

class TGrx;
class TTerrainSet;

class TFitZForm : public QDialog {
public:
    explicit TFitZForm(QWidget* Parent = nullptr);

    TTerrainSet* Terrain = nullptr;
    TGrx* Grx = nullptr;

    // Fills the boxes from the terrain set (the dialog's show).
    void FormShow();
    void cbGround1Change();
    void cbGround2Change();
    // The fitting of the chosen pair, its progress in a box of the view;
    // the number of points or raster nodes that took a height (-1 none).
    int64_t InterpolateHeights();

    QComboBox* cbGround1 = nullptr;  // target
    QComboBox* cbGround2 = nullptr;  // source
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void Follow(QComboBox* Chosen, QComboBox* Other);
    void UpdateOk();
    bool FFilling = false;
};

}  // namespace vialtro
