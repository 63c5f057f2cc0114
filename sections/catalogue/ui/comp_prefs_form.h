#pragma once
// TD_CompPrefsForm ("Προδιαγραφές Σύνθεσης"): the join order of the current
// section of a composite section set, on a working copy: which roads take
// part and in which order, and whether the earthworks are computed with one
// design line or with one per road. Only OK writes the section's order.
#include <QDialog>

#include <memory>

class QRadioButton;
class QPushButton;

namespace vialtro {

class TD_SortRoadsFrame;
class TDiatJoinOrder;
class TProject;
class TSecProjectModel;

class TD_CompPrefsForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_CompPrefsForm(QWidget* Parent = nullptr);
    ~TD_CompPrefsForm() override;

    TSecProjectModel* Sec = nullptr;
    TDiatJoinOrder* OrgSubDiats = nullptr;
    std::unique_ptr<TDiatJoinOrder> tmpSubDiats;
    TD_SortRoadsFrame* OrderFrame;
    QRadioButton *rbOneTex, *rbManyTex;
    QPushButton* OKBtn;

    // Project names the roads.
    void SetDataToForm(TSecProjectModel& ASec, TDiatJoinOrder& Order, TProject* Project);
    void OKBtnClick();
};

// The section window's command "Προδιαγραφές Σύνθετης".
void RegisterCompPrefsCommand();

}  // namespace vialtro
