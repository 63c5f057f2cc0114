#pragma once
// The dialog "Ιδιότητες Δρόμου": the road options of one profile, its
// default arc radius, the start chainage of its road set and, when the
// profile has a mass-haul line, the haul cost parameters.
#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vialtro {

class TLse;

// The cost parameters of a mass-haul line as the dialog edits them.
struct TMassHaulCosts {
    double Lf = 0;    // free-haul distance
    double Cf = 0;    // excavation cost per m³
    double Lap = 0;   // haul distance to spoil
    double Ldan = 0;  // haul distance from borrow
    double m = 0;     // haul cost per m³ and km
    double x0 = 0;    // the limit of economic haul
};

// The profile's mass-haul line as the dialog sees it; the mass-haul model
// implements it.
class ILseMassHaul {
public:
    virtual ~ILseMassHaul() = default;
    virtual TMassHaulCosts Costs() const = 0;
    // Takes the five parameters, then recomputes X0, the free-haul
    // distances, every distribution line and the movement table.
    virtual void SetCosts(double Lf, double Cf, double Lap, double Ldan, double m) = 0;
};

// The options of the profile's mass-haul curve as the dialog edits them;
// nullptr when the profile has no curve.
std::unique_ptr<ILseMassHaul> MassHaulOptionsOf(TLse& Lse);

// The limit of economic haul of the parameters; false when m is 0 (the
// limit is then undefined).
bool MassHaulTransferLimit(double Lf, double Cf, double Lap, double Ldan, double m, double& X0);

class TLseOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TLseOptionsForm(QWidget* Parent = nullptr);

    // Fills the controls from the profile; without a mass-haul line the
    // page "Bruckner" is disabled.
    void ProgramToForm(TLse& Lse, ILseMassHaul* MassHaul = nullptr);
    // Writes the controls back into the profile (no undo block) and marks
    // the project changed.
    void FormToProgram(TLse& Lse);

    // The text pnlX0 shows when the limit cannot be computed.
    static QString UndefinedText();

    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLineEdit* edtDescription;
    QLineEdit* EdtArcRadius;
    QLineEdit* edPlatosCircLeft;
    QLineEdit* edPlatosCircRight;
    QLineEdit* edtHa;
    QLineEdit* edtDesignSpeed;
    QLineEdit* edtRoadV85Speed;
    QRadioButton* radCorridorRoad;
    QRadioButton* radCorridorRail;
    QLineEdit* edtStartKilometer;
    QCheckBox* chkPerMilSlopes;
    QLineEdit* txtLf;
    QLineEdit* txtCf;
    QLineEdit* txtLap;
    QLineEdit* txtLdan;
    QLineEdit* txtM;
    QLabel* pnlX0;

protected:
    void keyReleaseEvent(QKeyEvent* E) override;

private:
    void txtLfChange();
    void BtnOKClick();
    void SetMassHaulHandlers(bool On);

    ILseMassHaul* FMassHaul = nullptr;
    bool FMassHaulHandlers = false;
};

}  // namespace vialtro
