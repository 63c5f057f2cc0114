#pragma once
// The dialog "Επιλογές πρανών" of the slope terrain command: the ground
// terrain the slopes run to, and the cut and fill slopes ("2/3" or a
// number, shown with their value: "2/3 = 0.6667").
//
// OK is refused, with a message, while a slope is no number above 0; the
// dialog stays open and usable.
#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vialtro {

class TTerrain;
class TTerrainSet;

// The ground confirmed last; it survives between uses of the dialog.
extern TTerrain* LastSlopeTerrain;

class TSelectSlopesForm : public QDialog {
public:
    explicit TSelectSlopesForm(QWidget* Parent = nullptr);

    TTerrainSet* TerrainSet = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cbGround1 = nullptr;
    QTableWidget* gdValuesCut = nullptr;
    QTableWidget* gdValuesFill = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // The terrain chosen in cbGround1, none without a set.
    TTerrain* Ground() const;
    // The slope of row 1 of a grid; false when it is no number above 0.
    static bool SlopeOf(const QTableWidget& Grid, double& Value);
    // Fills cbGround1 and selects the last ground (or the set's current one).
    void FormShow();
    void accept() override;

protected:
    void showEvent(QShowEvent* Event) override;
};

}  // namespace vialtro
