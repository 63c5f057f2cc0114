#pragma once
// A vertex's coordinates typed in the plan window's Road Vertex Table, and
// OK, as a user edits them.
#include "plan/ui/koryfes_list_form.h"
#include "plan/ui/oriz_form.h"
#include "road/road.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <vector>

namespace vialtro::testing {

// One step of the user's in the open Road Vertex Table (a typed cell, a
// button).
using TVertexTableStep = std::function<void(TfrmKoryfesList&)>;

// The Road Vertex Table of the road (selected first), each step given to it
// in turn, the events between them served as the table's own loop serves
// them; whether the table of that road was shown.
inline bool InTheVertexTable(TOrizForm& Plan, TRoad& Road, const std::vector<TVertexTableStep>& Steps)
{
    Road.SelectItem();
    bool shown = false;
    Plan.ExecDialog = [&](QDialog& d) {
        auto* list = dynamic_cast<TfrmKoryfesList*>(&d);
        if (!list || list->Road() != &Road)
            return int(QDialog::Rejected);
        shown = true;
        d.show();
        for (const TVertexTableStep& step : Steps)
            if (d.isVisible()) {
                step(*list);
                QApplication::processEvents();
            }
        return d.result();
    };
    Plan.Command("mi_RoadKorifes")->trigger();
    Plan.ExecDialog = nullptr;
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return shown;
}

// Vertex Index of the road (selected first) typed in at (X, Y); whether the
// table of that road was shown.
inline bool TypeVertexInTheTable(TOrizForm& Plan, TRoad& Road, int Index, double X, double Y)
{
    // The grid's columns are the table's from its second (X, Y).
    return InTheVertexTable(Plan, Road,
                            {[&](TfrmKoryfesList& list) {
                                 list.Grid->item(Index, 1)->setText(QString::number(X, 'f', 3));
                                 list.Grid->item(Index, 2)->setText(QString::number(Y, 'f', 3));
                             },
                             [](TfrmKoryfesList& list) { list.findChild<QPushButton*>("OKButton")->click(); }});
}

}  // namespace vialtro::testing
