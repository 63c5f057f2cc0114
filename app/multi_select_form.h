#pragma once
// TMultiSelectForm: "Μαζική Επιλογή", the selection of the current view
// changed by criteria instead of by pointing: drawing items by kind, colour,
// line type, line width and layer; terrain points by name and by conditions
// on their coordinates. Matching items join the selection or, with
// "αφαίρεση αντικειμένων από την τρέχουσα επιλογή", leave it.
//
// Condition lines all have to hold for a point (the lines are a conjunction);
// a value box that does not hold a number names its line in an error and
// nothing is selected.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vialtro {

class TColorSelector;
class TDrawing;
class TDrawingItem;
class TGrx;
class TGrxItem;
class TLineTypeSelector;
class TLineWidthSelector;
class TProject;
class TProjectView;
class TTerrain;

class TMultiSelectForm : public QDialog {
    Q_OBJECT
public:
    enum class TProperty { X, Y, Z };
    enum class TComparison { Greater, Smaller, Equal };
    struct TCommandLine {
        int32_t aID = 0;
        TProperty aProperty = TProperty::X;
        TComparison aComparison = TComparison::Greater;
        double aValue = 0;
        QComboBox* cmbProperty = nullptr;
        QComboBox* cmbComparison = nullptr;
        QLineEdit* edValue = nullptr;
        QPushButton* btnDelete = nullptr;
    };

    explicit TMultiSelectForm(QWidget* Owner);
    ~TMultiSelectForm() override;

    TGrx* Grx = nullptr;
    TDrawing* Drawing = nullptr;
    TProject* Project = nullptr;
    TTerrain* Terrain = nullptr;

    // Whether drawing items shown by a view may be picked there: a plan or
    // profile view whose settings have the drawing visible and selectable.
    // The program registers it; empty, every view qualifies.
    static std::function<bool(TProjectView* View)> DrawingPickableIn;

    QTabWidget* pcPages = nullptr;
    QWidget* tsDesign = nullptr;
    QWidget* tsTerrain = nullptr;
    QCheckBox *chkLines, *chkCircles, *chkEllipses, *chkTexts;
    QCheckBox *chkWithColor, *chkWithLineType, *chkWithLinePaxos, *chkWithLayer;
    TColorSelector* sxColorCombo;
    TLineTypeSelector* sxLnTypeCombo;
    TLineWidthSelector* sxPaxosCombo;
    QComboBox* cmbLayer;
    QCheckBox* chkName;
    QLineEdit* edName;
    QCheckBox* chkConditions;
    QPushButton* btnAnd;
    QCheckBox *chkKeepSelection, *chkRemoveItems;
    QPushButton *btnOK, *btnCancel;

    static constexpr int HelpContext = 1700;

    std::map<int32_t, TCommandLine> commandLines;
    int32_t cmdTag = 0;

    // Refills the criteria lists (each activation), or says that no project
    // is open.
    void Activated();
    // "Εντάξει": the selection of the active page.
    void btnOKClick();
    void RunDesignSelection();
    // False when a condition value is not a number (the user was told).
    bool RunTerrainSelection();
    // Adds a condition line at the vertical position Top.
    void AddCommandLine(int32_t Top);
    void DeleteCommandLine(int32_t Key);

protected:
    void showEvent(QShowEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    bool ItemMatches(TDrawingItem& Item, const int32_t* Color, const int32_t* LineType,
                     const int32_t* LineWidth) const;
    void Apply(const std::vector<TGrxItem*>& Matches);
    void LayoutCommandLines();
    int32_t Scaled(int32_t Pixels) const;
    bool FToldNoProject = false;
};

}  // namespace vialtro
