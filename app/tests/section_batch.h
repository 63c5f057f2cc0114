#pragma once
// Sections > Batch Computation in a sections window, as the user runs it
// on all the road set's sections.
#include "sections/batch/maz_calc_form.h"
#include "sections/ui/dia_form.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace vialtro::testing {

// The command, every section chosen in its dialog and its Calculate
// button: how many sections the dialog chose, -1 when it did not open.
inline int ComputeEverySectionInTheBatch(TDiaForm& Window)
{
    int computed = -1;
    Window.ExecDialog = [&](QDialog& d) {
        auto* f = dynamic_cast<TD_MazCalcForm*>(&d);
        if (!f)
            return int(QDialog::Rejected);
        f->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        f->SetWay(2);
        computed = f->SelectedCount();
        f->CalcBtn->click();
        f->hide();
        return int(QDialog::Accepted);
    };
    Window.Command("mi_DMazCalc")->trigger();
    Window.ExecDialog = nullptr;
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return computed;
}

}  // namespace vialtro::testing
