#pragma once
// The common dialogs as the program uses them: the colour dialog with a
// button that answers "the colour of the layer" (-1, result code 999), the
// print dialog with a black-and-white check box, the save dialog of every
// DXF export (version 3 for AutoCAD 2007, 1 for AutoCAD 2000) and the rule
// for the folder in which open and save dialogs start.
#include <QColorDialog>
#include <QPrintDialog>

#include <cstdint>
#include <string>
#include <string_view>

class QCheckBox;
class QFileDialog;
class QPushButton;

namespace vialtro {

class TMyColorDialog : public QColorDialog {
    Q_OBJECT
public:
    explicit TMyColorDialog(QWidget* Parent = nullptr);
    // -1 after the by-layer button, else the chosen RGB value (0x00RRGGBB).
    int32_t Color = 0;
    QPushButton* FButton;
    void OtherButtonClick();
    int exec() override;
};

class TMyPrintDialog : public QPrintDialog {
    Q_OBJECT
public:
    explicit TMyPrintDialog(QPrinter* Printer, QWidget* Parent = nullptr);
    QWidget* FPanel;
    QCheckBox* FBw;  // black-and-white printing, read after the dialog closed
};

// The dialog's file types from a program filter ("description|patterns|...").
QStringList QtNameFilters(std::string_view Filter);
// The starting folder: empty (the folder used last) when "Remember Last
// Export Dir" is on or there is no project file, else the project's folder.
void SetOpenDialogInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName);
void SetSaveDialogInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName);
// Fills a save dialog for a DXF export of the project (name, filters,
// overwrite prompt, starting folder).
void PrepareDxfSaveDialog(QFileDialog& Dialog, const std::string& ProjectFileName);
// The writer's version code of a DXF filter position (0: 3, 1: 1).
int32_t DxfVersionOfFilter(int32_t FilterIndex);
// Runs the DXF save dialog; false when cancelled (nothing changed).
bool AskDxfFileName(const std::string& ProjectFileName, std::string& FileName, int32_t& DxfVersion);
// Qt's own texts of its file dialog (the title it gives itself when opened
// without one, its labels, buttons, tool tips, column heads and questions),
// of its print dialog (its printer, file, range and copies, its properties)
// and the standard buttons of Qt's dialogs (message and input boxes) from
// the program's translation table, in the interface's language, from then
// on; the sizes and dates of a file dialog's list in the interface's locale
// (InterfaceLocale), not the machine's. Installed once; later calls do
// nothing.
void TranslateQtDialogTexts();

}  // namespace vialtro
