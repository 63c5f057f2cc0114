#pragma once
// The dialog "Προδιαγραφές εκτύπωσης μηκών ορατότητας": the styles of the
// eight sight-distance curves, the band rows and the page items of a road's
// sight-distance print, its two scales, the band order and how the band
// values are placed (at every cross section or by a step). The print job is
// edited in place; OK and "Εφαρμογή" lay the pages out again.
#include "profile/model/line_header.h"
#include "profile/ui/print_pref_rows.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vialtro {
class TRoad;
class TL_SortAxesFrame;
}  // namespace vialtro

namespace vialtro::sight {

class TVisibilityPrint;

class TR_VisibilityPrintPrefsFrm : public QDialog {
public:
    explicit TR_VisibilityPrintPrefsFrm(QWidget* Owner = nullptr);
    ~TR_VisibilityPrintPrefsFrm() override;

    // The road's print job: every default band row listed, a vertical
    // scale chosen when there is none, the editor rows built and filled.
    // False when the road has no sight-distance print.
    bool InitForm(TRoad* myRoad);

    void SetDataToForm();
    // Every editor into the job; a horizontal scale below 1 or a vertical
    // one of 0 keeps the old scale with a message, a display step that is
    // no positive number becomes 50 m with a message. Then the pages are
    // laid out again.
    void GetDataFromForm();
    void btnOKClick(bool Close);
    void cmdAutoScaleClick();
    void TabAxesPropsExit();
    void TabLinesPropsExit();
    void StepOptionClick();
    // The font dialog; the tests replace it. False when cancelled.
    std::function<bool(QFont& Font)> PickFont;
    void FontClick(bool General, int Row);

    TRoad* Dromos = nullptr;
    TVisibilityPrint* Print = nullptr;
    std::vector<TPrefAxisRow> AxisOption;
    std::vector<TPrefLineRow> LineOption;
    std::vector<TPrefGenRow> GenOption;
    std::vector<TLineHeader*> Lines;  // not owned
    // Copies of the job's band rows as the order frame edits them, each
    // with the job's row it stands for.
    TLineAxesList AxesOrder;
    std::vector<std::pair<TLineHeader*, TLineHeader*>> AxesSource;
    TL_SortAxesFrame* aFrame = nullptr;

    QTabWidget* Pages;
    QWidget *TabRythmiseis, *TabAxesProps, *TabProstheta, *TabGeneral;
    QLineEdit *ScaleX, *ScaleY, *txtStep;
    QRadioButton *optPerSection, *optPerStep;
    QPushButton* cmdAutoScale;
    QWidget* AxesPanel;
    QPushButton *btnOK, *Button1;

private:
    int FCurrentTab = 0;
};

}  // namespace vialtro::sight
