#pragma once
// The choice of the sections of a set to print or to export to DXF: the
// batch list with its filters, the printer's page setup, and the button that
// lays the chosen sections out and sends them to the printer (mode 0) or
// into a DXF file (mode 1). The sections printed lose their mark; the
// information box then names the pages, the sections printed and the
// sections still marked.
#include "sections/batch/dia_select_form.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPrinter;
class QToolButton;

namespace vialtro {

class TProject;

class TD_Select4PrintForm : public TD_DiaSelectForm {
public:
    TD_Select4PrintForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner);
    ~TD_Select4PrintForm() override;

    int32_t DxfMode() const { return _DxfMode; }
    // 1: DXF export, 0: printing; other values are only stored.
    void SetDxfMode(int32_t Value);

    // Runs the system page setup on the form's printer.
    void PrintSetupClick();
    // The print specifications of the set, modal.
    void PrintOptionsClick();
    // The action of the mode over the marked sections.
    void BtnPrintClick();

    // The printer the pages are laid out for and printed on.
    QPrinter& Printer() const { return *FPrinter; }
    // The project the printed pages are named after (may be none).
    TProject* Project = nullptr;
    // The DXF file name; asked through a save dialog when not set.
    std::function<std::string()> AskDxfFile;
    // The PDF file asked for when there is no printer; a file dialog when
    // not set.
    std::function<std::string()> AskPdfFile;

    // Runs the specifications dialog in place of its modal loop (tests).
    std::function<void(QDialog& Form)> OnPrintOptions;

    QToolButton* PrintSetupButton = nullptr;
    QToolButton* PrintOptionsButton = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* PrintedPages_Lbl = nullptr;
    QLabel* PrintedDiats_Lbl = nullptr;
    QLabel* LeftDiats_Lbl = nullptr;
    QPushButton* BtnPrint = nullptr;

protected:
    void showEvent(QShowEvent* E) override;

private:
    // The information box after a route: pages, sections printed, marked
    // sections left.
    void ShowResult(int32_t Pages, int32_t Printed);
    std::unique_ptr<QPrinter> FPrinter;
    int32_t _DxfMode = 0;
};

}  // namespace vialtro
