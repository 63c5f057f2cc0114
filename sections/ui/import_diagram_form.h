#pragma once
// The dialog "Εισαγωγή Διαγραμμάτων από ASCII": a diagrams text file loaded
// into one diagram or into a left/right pair of diagrams of a diagram set.
#include "sections/project/diagram_text.h"

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;

namespace vialtro {

class TDiagrammata;

class TD_ImportDiagramForm : public QDialog {
public:
    explicit TD_ImportDiagramForm(QWidget* parent = nullptr);

    // The file read and prepared, single or pair import chosen and both
    // lists filled; EVialtroError when the file cannot be read.
    void SetDataToForm(const std::string& aName, TDiagrammata& aDiagrammata);
    // "Εντάξει": the points into the chosen diagram or pair; the dialog
    // closes unless a question was answered No or cancelled.
    void OkClick();

    // The name of a new diagram (Text holds the default); false when
    // cancelled. The program's name dialog unless replaced.
    std::function<bool(std::string& Text, const std::string& Caption, const std::string& Prompt)> AskName;

    TDiagramTextFile txt;
    std::string FName;
    QLabel* lbFile = nullptr;
    QRadioButton* rbPairs = nullptr;
    QRadioButton* rbSingle = nullptr;
    QComboBox* cbPairs = nullptr;
    QComboBox* cbSingle = nullptr;

private:
    bool ImportSingle(int32_t Code);
    bool ImportPair(int32_t Code);

    TDiagrammata* aDiagrs = nullptr;
};

// The import of a diagrams file into the set: the file chosen (default
// extension "ADG"), then the dialog.
void ImportDiagramsFromText(QWidget* Parent, TDiagrammata& Diagrams);

void RegisterImportDiagramForm();

}  // namespace vialtro
