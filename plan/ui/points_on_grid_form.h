#pragma once
// The dialog "Δημιουργία σημείων" and the plan window's "Νέο Έδαφος με
// Σημεία σε Κάναβο": a new terrain of points on a regular grid over the
// current terrain, each point's height taken from the terrain around it.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TOrizForm;
class TTerrain;

class TCreatePointsOnGridForm : public QDialog {
public:
    explicit TCreatePointsOnGridForm(QWidget* Owner = nullptr);

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* edGridX = nullptr;
    QLineEdit* edGridY = nullptr;
    QLineEdit* edRadius = nullptr;
    QGroupBox* radElevation = nullptr;
    QButtonGroup* ElevationItems = nullptr;  // 0 minimum, 1 maximum, 2 mean, 3 median
    QRadioButton* ElevationItem(int i) const;
};

// The grid points of the source: nodes Dx, Dy apart from the first whole
// multiples inside its extent, each with the height GetZFromXYWithTree
// finds (Delta, Method); nodes without a height get no point. The count of
// points added to Into.
int FillGridPoints(TTerrain& Source, TTerrain& Into, double Dx, double Dy, double Delta, int Method);
// The number of grid nodes over the source's extent; -1 for steps that are
// not positive finite numbers.
double GridNodeCount(const TTerrain& Source, double Dx, double Dy);

void CreatePointsOnGridCommand(TOrizForm& Form);

}  // namespace vialtro
