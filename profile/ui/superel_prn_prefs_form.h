#pragma once
// The print settings of a profile's superelevation diagram: the styles of
// its four lines, its bands with their fonts, decimals and layers, the
// general print items, the scales and the grid, the printed station range
// and the order of the bands; and the two scale defaults kept in the
// profile print defaults file.
#include "profile/model/line_header.h"
#include "profile/ui/print_pref_rows.h"

#include <QDialog>
#include <QFont>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vialtro {

class TLse;
class TSuperElevationPrint;
class TL_SortAxesFrame;

class TSuperElPrnPrefsForm : public QDialog {
public:
    // Over the profile's superelevation job, which must exist.
    explicit TSuperElPrnPrefsForm(TLse* ALse, QWidget* AOwner = nullptr);
    ~TSuperElPrnPrefsForm() override;

    void DataToForm();
    // The boxes, rows and order into the job and the profile. A scale or
    // step box that reads as 0 or less keeps the job's value (the layout
    // divides by them).
    void FormToData();
    // "Εντάξει" (Close) and "Εφαρμογή": the form written, the project
    // changed, the pages laid out again in the print layout mode.
    void btnOKClick(bool Close);
    void SaveDefButClick();
    void LoadDefButClick();
    void TabAxesPropsExit();
    void TabRythmiseisExit();
    void cbxPlotAllMhkoClick();
    void FontClick(bool General, int Row);
    // The font dialog; the tests replace it. False when cancelled.
    std::function<bool(QFont& Font)> PickFont;

    // The defaults file: VialtroLse.def of folder, or Pelvo_Lse.def for
    // reading when the first is missing.
    static std::filesystem::path DefaultsToRead(const std::filesystem::path& folder);
    static std::filesystem::path DefaultsToWrite(const std::filesystem::path& folder);

    TLse* Lse;
    TSuperElevationPrint* Job;
    std::vector<TPrefAxisRow> AxisOption;
    std::vector<TPrefLineRow> LineOption;
    std::vector<TPrefGenRow> GenOption;
    std::vector<TLineHeader*> Lines;  // not owned
    // The bands as the order frame edits them: copies of the job's bands.
    TLineAxesList AxesOrder;
    std::vector<std::pair<TLineHeader*, TLineHeader*>> AxesSource;
    TL_SortAxesFrame* aFrame = nullptr;
    double aStartXth = 0, aStopXth = 0;

    QTabWidget* PageControl;
    QWidget *TabRythmiseis, *TabAxesProps, *TabGeneralData, *TabParameters;
    QLineEdit *ScaleX, *EpiklScale, *cm4MinR, *XGridSpacing, *YGridSpacing, *edSuperElScale, *edApoXth,
        *edMexriXth;
    QCheckBox* cbxPlotAllMhko;
    QPushButton *btnOK, *Button1, *SaveDefBut, *LoadDefBut;

private:
    int FCurrentTab = 0;
};

// Registers the profile window's superelevation print settings entry.
void RegisterSuperElPrnPrefsCommand();

}  // namespace vialtro
