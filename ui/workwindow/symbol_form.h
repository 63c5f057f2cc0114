#pragma once
// TSymbolForm: the modal dialog "Σύμβολα" of the drawing command "Νέο
// Σύμβολο". It shows the symbols of the plan drawing in pages of 3 rows by
// 5 columns, drawn with the engine, and answers the chosen index (a cell
// beyond the last symbol may be chosen; the command then inserts nothing).
// The symbols are reached through ISymbolSource, which the drawing's
// symbol definitions fill.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;

namespace polyra {
class TPolyraControl;
class vcTControl;
}  // namespace polyra

namespace vialtro {

class ISymbolSource {
public:
    virtual ~ISymbolSource() = default;
    virtual int32_t SymbolCount() const = 0;
    virtual std::string SymbolName(int32_t i) const = 0;
    // The extent of the symbol's items relative to its base point.
    virtual void SymbolBounds(int32_t i, double& MinX, double& MinY, double& MaxX, double& MaxY) const = 0;
    // Draws the items shifted by minus the base point, neither turned nor scaled.
    virtual void DrawSymbol(int32_t i) const = 0;
};

class TSymbolForm : public QDialog {
    Q_OBJECT
public:
    explicit TSymbolForm(const ISymbolSource* Ergo, QWidget* Parent = nullptr);
    ~TSymbolForm() override;

    int32_t Rows = 3, Columns = 5;
    int32_t Selected = 0;
    int32_t Page = 0;
    int32_t PageCount() const;
    QLabel* Label1;
    polyra::TPolyraControl* PaintBox1;

    void PreviousPage();
    void NextPage();
    // A press in the symbol grid at a paint-box pixel.
    void PaintBoxMouseDown(int32_t X, int32_t Y);
    void DrawPage();

private:
    const ISymbolSource* FErgo;
    std::unique_ptr<polyra::vcTControl> Context;
};

}  // namespace vialtro
