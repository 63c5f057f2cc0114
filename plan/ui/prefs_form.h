#pragma once
// TPrefsForm: "Προδιαγραφές Έργου", the calculation preferences of a
// project: how transition and basket curve parameters are entered, the
// default parabola and how it is measured, how section heights are
// computed and how the safety criteria take the longitudinal grade. The
// input groups are shown and stored only when the project has a plan.
#include <QDialog>

#include <vector>

class QGroupBox;
class QRadioButton;
class QTabWidget;

namespace vialtro {

class TGrx;
class TProject;

class TPrefsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrefsForm(QWidget* Parent = nullptr);

    // False (nothing done) without a project; else shows its preferences.
    bool SetDataToForm(TProject* Ergo);
    // Stores the preferences and redraws the remembered view.
    void GetDataFromForm();

    // The view of the current work window, redrawn after OK.
    TGrx* Grx = nullptr;

    // A group's chosen item, -1 when none; and the choice of one.
    static int ItemIndex(const QGroupBox* Group);
    static void SetItemIndex(QGroupBox* Group, int Index);

    QTabWidget* Pages;
    QGroupBox* radKloth;
    QGroupBox* radKanistr;
    QGroupBox* radParabola;
    QGroupBox* radParabBase;
    QGroupBox* radParabProjection;
    QGroupBox* radHeights;
    QGroupBox* radSafety;

protected:
    void keyReleaseEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TProject* Project = nullptr;
};

}  // namespace vialtro
