#pragma once
// The print settings of one profile: the style of every band, every line
// and every page item, the scales and print parameters, which bands print
// and in which order; and the user's defaults file of those settings.
#include "profile/model/line_header.h"
#include "profile/ui/print_pref_rows.h"

#include <QDialog>

#include <QFont>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace vialtro {

class TColorSelector;
class TLineTypeSelector;
class TLineWidthSelector;
class TLse;
class TLEktyp;
class TGrxLse;
class TL_SortAxesFrame;

class TL_PrintPrefsForm : public QDialog {
public:
    // A band row, a line row and a general item row.
    using TAxisOption = TPrefAxisRow;
    using TLineOption = TPrefLineRow;
    using TGenOption = TPrefGenRow;

    // The job is the profile's own print job; AGrx (may be nullptr) is
    // redrawn after OK and Apply.
    TL_PrintPrefsForm(TLse* myLse, TGrxLse* AGrx, QWidget* AOwner = nullptr);
    ~TL_PrintPrefsForm() override;

    void SetDataToForm();
    // False when a scale box held less than 1: the message is shown and the
    // scale keeps its value; everything else is written.
    bool GetDataFromForm();
    void btnOKClick(bool Close);
    void SaveDefButClick();
    void LoadDefButClick();
    void TabAxesPropsExit();
    void TabLinesPropsExit();
    void cbxPlotAllMhkoClick();
    // The font dialog; the program's tests replace it. False when cancelled.
    std::function<bool(QFont& Font)> PickFont;
    void FontClick(bool General, int Row);

    TLse* Lse;
    TLEktyp* Job;
    TGrxLse* Grx;
    std::vector<TAxisOption> AxisOption;
    std::vector<TLineOption> LineOption;
    std::vector<TGenOption> GenOption;
    std::vector<TLineHeader*> Lines;  // not owned
    // The band styles as the order frame edits them: copies of Job->Axes,
    // whose ticks and places are written back into the job's styles.
    TLineAxesList AxesOrder;
    // Each copy of AxesOrder with the job's style it stands for (the frame
    // reorders AxesOrder).
    std::vector<std::pair<TLineHeader*, TLineHeader*>> AxesSource;
    TL_SortAxesFrame* aFrame = nullptr;
    double aStartXth = 0, aStopXth = 0;

    QTabWidget* TabBruckner;
    QWidget *TabLinesProps, *TabAxesProps, *TabGeneralData, *TabParameters;
    QLineEdit *ScaleX, *ScaleY, *EpiklScale, *cm4MinR, *edApoXth, *edMexriXth;
    QCheckBox *cbxPlotAllMhko, *cbxPrintDrawing, *cbxNarrowFlags, *cbxLabelsInEveryPage;
    QWidget* AxesPanel;
    QPushButton *btnOK, *Button1, *SaveDefBut, *LoadDefBut;

private:
    void FillLists();
    void BuildRows();
    int FCurrentTab = 0;
};

// Registers the profile window's print preferences entry.
void RegisterLsePrintPrefsCommand();

}  // namespace vialtro
