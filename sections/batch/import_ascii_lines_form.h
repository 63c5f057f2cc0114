#pragma once
// "Εισαγωγή Γραμμών από ASCII": the options of an import of section lines
// from a text file — the work the lines receive, an optional shift of their
// points (constant, or constant plus a diagram's value at each section) and
// the line properties that pavement layers, solids and walls need. The
// section set's importer does the import with the record filled here.
#include "sections/project/diagram_text.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vialtro {

class TD_MazSxediaPropsDlg;
class TImportASCIIForm;
class TXYZDiat;
class TSecProjectModel;
class TDiaForm;

class TD_ImportAsciiForm : public QDialog {
public:
    TD_ImportAsciiForm(TSecProjectModel* Set, const std::string& FileName, QWidget* parent = nullptr);

    // The options confirmed, the line properties asked for the works that
    // need them; refused (and the dialog rejected) when those are cancelled.
    void OkClick();
    // Each group, its radio buttons, boxes and lists enabled by the shift
    // check box and the group's choice.
    void SetControlStates();

    TSecProjectModel* aSec = nullptr;
    std::string FName;
    bool dxon = false, dyon = false, dxdiagon = false, dydiagon = false;
    TImportASCIIRec UpdRec;
    // Runs the line properties dialog; true on OK. Modal unless replaced.
    std::function<bool(TD_MazSxediaPropsDlg&)> RunPropsDialog;

    QComboBox* cbWork = nullptr;
    QLabel* lbFile = nullptr;
    QCheckBox* chkShift = nullptr;
    struct TShiftGroup {
        QGroupBox* Box = nullptr;
        QRadioButton *rbNone = nullptr, *rbConst = nullptr, *rbDiag = nullptr;
        QLabel* lbValue = nullptr;
        QLineEdit* edValue = nullptr;
        QLabel* lbDiag = nullptr;
        QComboBox* cbDiag = nullptr;
        QCheckBox* chkReverse = nullptr;
        double Value = 0;
    };
    TShiftGroup Hor, Ver;

protected:
    // The diagram lists drop down half as wide again as their boxes.
    void showEvent(QShowEvent* E) override;

private:
    void MakeGroup(TShiftGroup& g, const char* Caption, const char* Const, const char* ConstDiag, const char* Value,
                   bool& on, bool& diagon);
    void InitializeForm();
};

// The import of section lines from a text file into the set: the file
// chosen (default extension "ACS"), the options asked unless the set holds
// only its placeholder section (then the ground of new sections), the way
// sections are found asked for an update; true when the import ran.
bool ImportSectionLinesFromText(QWidget* Parent, TSecProjectModel& Set, ImportMode* Used = nullptr);

// The steps after the file is chosen. RunForm shows the options dialog
// (true on OK) and AskFindBy how sections are found (2 by chainage, else by
// name); both are the program's modal dialogs when empty.
struct TImportLinesAsk {
    std::function<bool(TD_ImportAsciiForm&)> RunForm;
    std::function<int()> AskFindBy;
    // The column wizard of the X, Y, H import (true on OK), modal when
    // empty; FirstLeft is its "Πρώτο σημείο αριστερά" box.
    std::function<bool(TImportASCIIForm& Form, QCheckBox& FirstLeft)> RunColumns;
};
// Used, when given, receives the mode the import ran in (imCreate for new
// sections).
bool ImportSectionLinesFromFile(QWidget* Parent, TSecProjectModel& Set, const std::string& FileName,
                                const TImportLinesAsk& Ask = {}, ImportMode* Used = nullptr);

// The section points of an X, Y, H text file, as the column wizard reads
// them: consecutive lines of the same section name (the fourth field,
// "CS ???" when empty) form one list; a line whose X, Y or Z is not a
// number is skipped, a list without points dropped.
std::vector<TXYZDiat> ReadSectionPointLists(TImportASCIIForm& Form);

// The X, Y, H import: file, options as above, then the column wizard with
// the fields X, Y, Z and the section name; nothing is imported unless all
// four are mapped. True when the import ran.
bool ImportSectionPointsFromText(QWidget* Parent, TSecProjectModel& Set, ImportMode* Used = nullptr);
bool ImportSectionPointsFromFile(QWidget* Parent, TSecProjectModel& Set, const std::string& FileName,
                                 const TImportLinesAsk& Ask = {}, ImportMode* Used = nullptr);

// The window after a lines import: its controls refreshed and, when the
// import made the sections, the view zoomed to their extents.
void AfterSectionLinesImport(TDiaForm& Window, ImportMode Used);

void RegisterImportAsciiLinesForm();

}  // namespace vialtro
