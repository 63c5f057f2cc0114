#pragma once
// TLayerToTaskForm "Αντιστοίχιση Επιπέδων - Εργασιών": which drawing layer
// becomes which section work, and whether the lines of a layer are joined
// at common end points first. Edits a copy of the mapping; Apply hands the
// copy to its owner.
#include "sections/dxf_sections.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vialtro {

class TErgasies;
class TGrx;

class TLayerToTaskForm : public QDialog {
public:
    // Works names the works offered; Grx's selection gives a layer name.
    TLayerToTaskForm(const TErgasies* Works, TGrx* Grx, const TDxfLayerList& Layers, QWidget* Owner = nullptr);

    void Init();
    // The list, the edit and the state of the buttons from the mapping.
    void RefreshView();
    void btnGetLayerNameClick();
    void btnAddLayerClick();
    void btnDeleteLayerClick();
    void btnDeleteAllClick();
    void btnApplyClick();

    std::string CurLayerName;
    int32_t CurTypId = 0;
    bool Edited = false;
    std::unique_ptr<TDxfLayerList> DxfLayers;
    // Receives the mapping on Apply.
    std::function<void(const TDxfLayerList&)> OnApply;

    QTreeWidget* lvLayers;
    QLineEdit* ledLayerName;
    QPushButton* btnGetLayerName;
    QComboBox* ComboBox1;
    QCheckBox* cbJoinable;
    QPushButton* btnAddLayer;
    QPushButton* btnDeleteLayer;
    QPushButton* btnDeleteAll;
    QPushButton* btnApply;
    QPushButton* btnCancel;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;

private:
    std::string WorkName(int32_t Code) const;
    const TErgasies* FWorks;
    TGrx* FGrx;
};

}  // namespace vialtro
