#pragma once
// The dialog "Προδιαγραφές Δρόμου" of a section set: the design values its
// computation reads (crossfalls, the shoulder rule in curves, maximum
// slopes), the road's description and start chainage, the order in which
// typical sections try cut and fill, the five excavation-product categories
// and the bench options.
#include <array>

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vialtro {

class TD_AnabPropsFrame;
class TSecProjectModel;

class TD_PrefsForm : public QDialog {
public:
    explicit TD_PrefsForm(QWidget* parent = nullptr);

    // The set kept (not owned) and every box filled from it.
    void SecToForm(TSecProjectModel& Sec);
    // Every box written back into the set; nothing without a set.
    void FormToTSec();
    // "Εντάξει": the boxes written back, the dialog accepted.
    void OkClick();
    // The tab's names and numbers into the program-wide defaults, and back.
    void SaveDefaultsClick();
    void LoadDefaultsClick();

    QTabWidget* Tabs = nullptr;
    QLineEdit* edDescription = nullptr;
    QLineEdit* edStartKm = nullptr;
    std::array<QLineEdit*, 2> edEpNorm{};
    std::array<QLineEdit*, 2> edEpErisma{};
    QRadioButton* rbDiff = nullptr;
    QRadioButton* rbOuter = nullptr;
    QLineEdit* edEpiklDiff = nullptr;
    QLineEdit* edEpiklOuter = nullptr;
    QLineEdit* edMaxPagina = nullptr;
    QLineEdit* edMaxEpiklish = nullptr;
    QLineEdit* edEpiklStrag = nullptr;
    QButtonGroup* rgTypMode = nullptr;
    std::array<QLineEdit*, 5> edName{};
    std::array<QLineEdit*, 5> edPososto{};
    std::array<QLineEdit*, 5> edKatal{};
    std::array<QLineEdit*, 5> edSyntel{};
    QPushButton* btnSaveDefaults = nullptr;
    QPushButton* btnLoadDefaults = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    TD_AnabPropsFrame* aFrame = nullptr;

private:
    void ErismaTypeChanged();

    TSecProjectModel* aSec = nullptr;
};

// The command of the section window.
void RegisterPrefsForm();

}  // namespace vialtro
