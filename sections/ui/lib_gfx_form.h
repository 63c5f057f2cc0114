#pragma once
// The drawings library window: one drawing of the set's library at a time
// with its preview; browsing, new drawings (empty or a circle), renaming,
// point editing, deleting one or all, fetching from another project file,
// text import and export. Every action changes the library at once.
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QPushButton;
class QToolButton;

namespace vialtro {

class TD_EditSxediaLineForm;
class TDiaForm;
class TGrxDia;
class TLibCurve;
class TSecProjectModel;
class TSectionControlForm;
class TSxedioPreview;

class TD_LibGfxForm : public QDialog {
public:
    explicit TD_LibGfxForm(QWidget* Parent = nullptr);

    // The list of drawing names (each item carrying its library index), the
    // first selected.
    void FillList();
    // The drawing of the selected item, or none.
    TLibCurve* SelectedDrawing() const;
    void LinesListChange();
    // Tag 0 first, -2 last, else a step (no wrapping).
    void Navigate(int32_t Tag);
    void btnNewDrawingClick();
    void AddCircleClick();
    void BtnDelDrawingClick();
    void btnDelAllClick();
    void BtnChangeNameClick();
    void BtnEditDrawingClick();
    void BtnLoadDrawingQZWClick();
    void BtnImportDrawingTXTClick();
    void btnExportDrawingCSVClick();
    // The point editor's line replaces the selected drawing.
    void UpdateByCurve(TD_EditSxediaLineForm& Editor);

    TSecProjectModel* aSec = nullptr;
    TDiaForm* aDForm = nullptr;
    TSectionControlForm* aCForm = nullptr;
    TGrxDia* aGrx = nullptr;

    QComboBox* LinesList = nullptr;
    TSxedioPreview* PaintBox = nullptr;
    QPushButton* BtnExit = nullptr;
    QToolButton *btnFirst = nullptr, *btnPrev = nullptr, *btnNext = nullptr, *btnLast = nullptr;
    QToolButton *btnNewDrawing = nullptr, *AddCircle = nullptr, *BtnDelDrawing = nullptr, *BtnChangeName = nullptr;
    QToolButton *BtnEditDrawing = nullptr, *btnDelAll = nullptr, *BtnLoadDrawingQZW = nullptr;
    QToolButton *BtnImportDrawingTXT = nullptr, *btnExportDrawingCSV = nullptr;

    // A text asked with caption and prompt, Text holding the proposal;
    // false on Cancel. An input box unless replaced (tests).
    std::function<bool(const std::string& Caption, const std::string& Prompt, std::string& Text)> AskText;
    // A drawing's new name, Name holding the current one; false on Cancel.
    // The name dialog unless replaced (tests).
    std::function<bool(std::string& Name)> AskName;
    // The file chosen: Kind 0 a project file, 1 a text to import, 2 the
    // export; empty when none. A file dialog unless replaced (tests).
    std::function<std::string(int Kind)> ChooseFile;
    // Runs the point editor modally; its result. exec() unless replaced.
    std::function<int(TD_EditSxediaLineForm&)> RunEditor;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void SelectLibraryIndex(int32_t Index);
    void ShowPreview();
};

// Registers "Βιβλιοθήκη Σχεδίων" of the section window.
void RegisterLibGfxWindowCommand();

}  // namespace vialtro
