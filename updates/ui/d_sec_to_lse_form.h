#pragma once
// TD_SecToLseForm: "Ενημέρωση Μηκοτομής", the name of the line to create
// and the choice of the section point it is read from (TD_SelectXYFrame).
// Callers change the caption and the name's label for their purpose.
#include "sections/works/from_sec_update.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vialtro {

class TD_SelectXYFrame;
class TDiagrammata;
class TErgasies;

class TD_SecToLseForm : public QDialog {
public:
    explicit TD_SecToLseForm(QWidget* Owner);

    void SetForm(const TErgasies* Works, const TDiagrammata* Diagrams);
    void SetFormCached(const TErgasies* Works, const TDiagrammata* Diagrams, const TFromSecUpdateRec& Upd);
    void GetFormData(TFromSecUpdateRec& Upd) const;

    QLabel* lbName = nullptr;
    QLineEdit* edName = nullptr;
    TD_SelectXYFrame* Frame = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;
    // What OK read.
    TFromSecUpdateRec Data;
};

}  // namespace vialtro
