#pragma once
// TD_NewCurveForm ("Εργασία"): one work of a works catalogue, made anew or
// edited: its name, look (colour, line type, width, DXF layer), flags, the
// mass-table columns it feeds with their factors, and in administrator
// mode its area works and its order in the family. A new work is in the
// catalogue while the dialog is open and is taken out again unless the
// dialog closes with OK.
#include <QDialog>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace vialtro {

class TErgasiaItem;
class TErgasies;
class TFactorItem;
class TFamilyItem;
class TSecValue;
template <class T> class TKeyedList;

class TD_NewCurveForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_NewCurveForm(QWidget* Parent = nullptr);
    ~TD_NewCurveForm() override;

    TErgasies* Ergs = nullptr;
    TFamilyItem* Family = nullptr;
    TErgasiaItem* Ergasia = nullptr;
    bool New = false;
    std::unique_ptr<TKeyedList<TFactorItem>> aSeSthlh;

    QLineEdit* Name;
    QLabel* FamilyName;
    QComboBox *sxColor, *sxLnType, *sxLnWidth;
    QLineEdit* LayerEdit;
    QCheckBox *cb_Visible, *cb_PrintLine, *cb_PrintCoords;
    TSecValue* SthlesVal;
    QWidget* AdvancedPanel;
    QComboBox *cbeCodePlus, *cbeCodeMinus;
    QLineEdit* ed_OrderInFamily;
    QPushButton *btnAdvanced, *BtnOK, *BtnCancel;

    // A new work (copied from Work when given) or Work itself.
    void SetData(TErgasies& AErgs, TFamilyItem& AFamily, TErgasiaItem* Work, bool ANew);
    void FillCombos();
    void FillSthlesGrid();
    // The grid's menu: the first item removes the column of the current
    // row, the submenu adds a column not yet fed.
    void FillSthlhPopup(QMenu& Menu);
    void AddSthlh(int32_t sCode);
    void DelSthlh();
    void BtnOKClick();
    void btnAdvancedClick();

protected:
    void done(int Result) override;
};

}  // namespace vialtro
