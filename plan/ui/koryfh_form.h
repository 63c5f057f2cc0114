#pragma once
// The vertex data dialog ("Στοιχεία Κορυφής"): the curve kind of one road
// vertex and the values of its curve group, on a tab per kind (clothoid,
// two-vertex, basket, parabola). The user types one value of each pair (as
// the project preferences say) and the dialog completes the others at once,
// turning the group red when they cannot be met; Apply writes them into the
// vertex in one undo block and recalculates the road. The dialog is shared
// and modeless; it holds its vertex weakly: a vertex whose road left its plan,
// or that an undo replaced, is let go and the dialog cleared.
#include "road/vertex_curve_values.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vialtro {

class THoriz;
class TRoad;
class TRoadPI;

class TKoryfhForm : public QDialog {
    Q_OBJECT
public:
    explicit TKoryfhForm(QWidget* Parent = nullptr);
    ~TKoryfhForm() override;

    // Shows a vertex; FakeKor keeps the temporary vertex of a newly chosen
    // kind instead of the vertex's own curve.
    void FillFormFromKoryfh(TRoadPI* RealKor, bool FakeKor);
    // Applies the active tab to the vertex; false when nothing was applied.
    bool FillKoryfhFromForm();
    // Asks whether to apply unapplied changes: mrYes (applied), mrNo or mrCancel.
    int ConfirmAndCommit();
    // The completions of the tabs.
    void CalcRestClassic();
    void CalcRestCubic();
    void CalcRestKanistr();
    void CalcRestEgg(QObject* Sender);
    // The middle of the two-vertex curve from the values read: the egg
    // clothoid's parameter of the egg curve; for the two-arc curve the
    // radius beside the edited one (RadiusEdited 1 or 2: R1 or R2 typed;
    // SideEdited 1 or 2: the entering or leaving clothoid typed) refitted
    // to the other. False when the curve cannot be met.
    bool SolveEggGroup(int RadiusEdited, int SideEdited);
    // The suggested clothoid lengths: 1 the shortest, 2 the longest, 0 the mean.
    void SetClassicLengths(int Kind);
    // The two-vertex tab's suggested radii: one radius for both arcs of the
    // two-vertex clothoid curve, the two radii of the two-arc curve, and of
    // the egg curve with half its largest egg angle.
    void EggDefaultsClick();
    // The egg curve's right-button menu: one radius from the other, or from
    // a typed egg angle (SecondRadius: R2 from R1, else R1 from R2).
    void EggRadiusFromOther(bool SecondRadius);
    void EggRadiusFromAngle(bool SecondRadius);
    // The menu's items for the kind shown.
    void EggMenuPopup();
    // Asks for a text (caption, prompt, the text to edit); false on cancel.
    std::function<bool(const QString& Caption, const QString& Prompt, QString& Text)> AskText;
    // The passes of the last radius computation.
    int LastPasses = 0;
    void KoryfiTypeChange();
    void BtnLeftClick();
    void BtnRightClick();
    // The vertex still shown, or nullptr when it is gone (the dialog is then
    // cleared).
    TRoadPI* CurrentVertex();
    // Lets the vertex go and empties the dialog.
    void ClearVertex();
    // The plan window goes: the dialog forgets the vertex, its road and
    // plan (what it held unapplied is dropped) and hides.
    void LetGo();
    // Shows the vertex (after asking about unapplied changes to another one)
    // and brings the dialog up.
    void ShowVertex(TRoadPI& Vertex);
    // The plan view's selection moved to a vertex: a shown dialog shows it
    // (after asking about unapplied changes to the one before).
    void FollowSelection(TRoadPI& Vertex);
    // The program's shared dialog (the last one created), or nullptr.
    static TKoryfhForm* Shared();

    // The plan window selects the vertex the arrows moved to.
    std::function<void(TRoad&, int Index)> SelectVertex;

    bool UserEdit = false;
    bool FillingForm = false;
    int KlothEditType = 0;
    int KanistrEditType = 0;
    bool ParabProjection = true;
    bool ParabLengthAccurate = false;
    TKloth Kloth;
    TKanistr Kanistr;
    TEgg Egg;

    QComboBox* cmbKoryfiType;
    QTabWidget* Pages;
    QLineEdit* edName;
    QLineEdit* edBeta;
    QLineEdit* edBeta2;
    QLabel* lblBeta2;
    QPushButton* BtnLeft;
    QPushButton* BtnRight;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* ApplyButton;
    // Clothoid tab.
    QGroupBox* gbClassic;
    QLineEdit *edWay1_R, *edWay1_A1, *edWay1_A2, *edWay1_L1, *edWay1_L2, *edWay1_e1, *edWay1_e2;
    QLabel* lblParamMinMax;
    QPushButton* btnDefaultsClassic;
    QMenu* mnuClassic;
    // Two-vertex tab.
    QGroupBox* gbEgg;
    QGroupBox* gbEggValues;
    QLineEdit *edWay2_R1, *edWay2_R2, *edWay2_A1, *edWay2_A2, *edWay2_L1, *edWay2_L2, *edWay2_e1, *edWay2_e2;
    QLineEdit *edWay2_A0, *edWay2_L0, *edWay2_e01, *edWay2_e02;
    QPushButton* BtnDefaults;
    QMenu* mnuEgg;
    QAction *mnuCalcR1R2, *mnuCalcR2, *mnuCalcR1, *mnuCalcR2fromd, *mnuCalcR1fromd;
    // Basket tab.
    QGroupBox* gbKanistr;
    QLineEdit *edWay3_R1, *edWay3_R, *edWay3_R2, *edWay3_e1, *edWay3_e2, *edWay3_f1, *edWay3_f2, *edWay3_KA1,
        *edWay3_KA2, *edWay3_f3;
    // Parabola tab.
    QGroupBox* gbCubic;
    QLineEdit *edWay4_R, *edWay4_L1, *edWay4_L2, *edWay4_LL1, *edWay4_LL2, *edWay4_e1, *edWay4_e2, *edWay4_A1,
        *edWay4_A2;
    QRadioButton* ParabGroup[5];

protected:
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void FillClassicPage();
    void FillCubicPage();
    void FillKanistrPage();
    void FillEggPage();
    void ApplyClassicPage();
    void ApplyCubicPage();
    void ApplyKanistrPage();
    bool ApplyEggPage();
    // The common start of a completion: false while filling.
    bool StartCompletion(QGroupBox* Group);
    void SetGroupOk(QGroupBox* Group, bool Ok);
    void Navigate(int Step);
    double VertexBeta(int Index) const;
    // The vertex's index in its road found by its address alone; -1 when
    // the road no longer holds it.
    int LiveIndex() const;
    int ParabolaType() const;

    TRoadPI* Koryfh = nullptr;
    TRoad* FRoad = nullptr;
    THoriz* FPlan = nullptr;
    // The vertex whose kind and elements are shown: Koryfh, or TempOwned.
    TRoadPI* TempKoryfh = nullptr;
    std::unique_ptr<TRoadPI> TempOwned;
};

}  // namespace vialtro
