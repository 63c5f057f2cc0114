#pragma once
// The print settings of a profile's mass-haul print job: the styles of the
// seven line kinds of its diagrams, its bands (title, decimals, colour,
// font, size, layer, horizontal text), the general print items, the
// horizontal and the two vertical scales with their automatic choice, and
// which bands print in which order; and the two scale defaults kept in the
// profile print defaults file.
#include "profile/model/line_header.h"
#include "profile/ui/print_pref_rows.h"

#include <QDialog>
#include <QFont>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vialtro {

class TBrucknerPrint;
class TLse;
class TL_SortAxesFrame;

class TL_BrucknerPrintPrefsFrm : public QDialog {
public:
    explicit TL_BrucknerPrintPrefsFrm(QWidget* AOwner = nullptr);
    ~TL_BrucknerPrintPrefsFrm() override;

    // Prepares the dialog for the profile's mass-haul job, which must
    // exist: every band listed, vertical scales not chosen yet chosen, the
    // rows built and filled.
    void InitForm(TLse* myLse);
    void DataToForm();
    // The rows, scales and band order into the job, then its pages laid
    // out again. A horizontal scale below 1 keeps the job's.
    void FormToData();
    // "Εντάξει" (Close) and "Εφαρμογή": applied, the project changed.
    void btnOKClick(bool Close);
    // The settings were handed to the job (OK or Apply).
    bool Applied = false;
    // "Αυτόματη επιλογή": the pending edits applied, both vertical scales
    // chosen anew and shown.
    void cmdAutoScaleClick();
    void SaveDefButClick();
    void LoadDefButClick();
    void TabAxesPropsExit();
    void FontClick(bool General, int Row);
    // The font dialog; the tests replace it. False when cancelled.
    std::function<bool(QFont& Font)> PickFont;

    static std::filesystem::path DefaultsToRead(const std::filesystem::path& folder);
    static std::filesystem::path DefaultsToWrite(const std::filesystem::path& folder);

    TLse* aLse = nullptr;
    TBrucknerPrint* Job = nullptr;
    std::vector<TPrefAxisRow> AxisOption;
    std::vector<QCheckBox*> AxisHorizontal;  // the "Οριζόντιο" box of each band row
    std::vector<TPrefLineRow> LineOption;
    std::vector<TPrefGenRow> GenOption;
    std::vector<TLineHeader*> Lines;  // not owned
    // The bands as the ordering frame edits them: copies of the job's.
    TLineAxesList AxesOrder;
    std::vector<std::pair<TLineHeader*, TLineHeader*>> AxesSource;
    TL_SortAxesFrame* aFrame = nullptr;

    QTabWidget* TabBruckner;
    QWidget *TabRythmiseis, *TabAxesProps, *TabProstheta, *TabGeneral, *AxesPanel;
    QLineEdit *ScaleX, *ScaleYBruckner, *ScaleYSurf;
    QPushButton *cmdAutoScale, *btnOK, *Button1, *SaveDefBut, *LoadDefBut;

private:
    int FCurrentTab = 0;
};

class TLseForm;

// The print settings entry of a profile window in the areas or mass-haul
// mode: the dialog over the profile's mass-haul job when it has one. False
// in the other modes, which have settings of their own.
bool OpenBrucknerPrintPrefs(TLseForm& Form);

}  // namespace vialtro
