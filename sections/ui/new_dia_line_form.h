#pragma once
// The dialog "Εισαγωγή Γραμμής": the work (of the set's works catalogue)
// that a line or an area about to be created in the current section will
// carry, and for a line whether its points are given one by one or come
// from the drawing library. On request the chosen work becomes the
// program's default of its kind ("Default Insert Line Task" for lines,
// "Default Insert Embado Task" for areas).
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vialtro {

class TCommonForm;
class TErgasies;

class TD_NewDiaLineForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_NewDiaLineForm(QWidget* Parent = nullptr);

    // Fills the list with the catalogue's works, hidden ones left out,
    // sorted by name: with no family codes every work of a family of code 0
    // or more, the default of the dialog's kind selected; else the works of
    // those families, code 0 selected. The last item when none has the code.
    void LoadStandards(TErgasies* aErg, const std::vector<int32_t>& fCodes);
    // The chosen work's code and name, and whether "από βιβλιοθήκη" is
    // chosen; then the opener's controls are refreshed.
    void GetValues(int32_t& aeCode, std::string& aName, bool& ApoLib);
    // Saves the default when asked, then closes with OK.
    void btnOkClick();

    TErgasies* Erg = nullptr;
    // 0 a line's work; any other value an area's.
    int32_t Mode = 0;
    TCommonForm* ParentForm = nullptr;

    QComboBox* cbErgasia;
    QGroupBox* rgTropos;
    QRadioButton* rbPoints;
    QRadioButton* rbLibrary;
    QCheckBox* chkDefault;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

}  // namespace vialtro
