#pragma once
// The dialog "Ποσότητες" of a section: the lengths and areas of its area
// items, read only, and the values of its earthwork-table columns, which
// the user may correct by hand.
#include <QDialog>

class QLabel;
class QTabWidget;

namespace vialtro {

class TDiatomh;
class TErgasies;
class TGridExtra;

class TD_EmbForm : public QDialog {
public:
    explicit TD_EmbForm(QWidget* parent = nullptr);

    // Both grids filled from the section (works names and colours from
    // the catalogue, when there is one); a section changed since its last
    // computation is said to be so above them.
    void DiaToForm(TDiatomh& aDia, TErgasies* Works);
    // The five editable cells of every row back into its column; columns
    // left all zero are dropped from the section.
    void FormToDia();
    // "Εντάξει": the cell being edited is committed and checked first.
    void OkClick();

    QLabel* NotComputed = nullptr;
    QTabWidget* Tabs = nullptr;
    TGridExtra* emStrGrid = nullptr;
    TGridExtra* sStrGrid = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TDiatomh* Dia = nullptr;
};

void RegisterEmbForm();

}  // namespace vialtro
