/*
 * Turns chosen cross sections into stations of a plan road. CalcBtnClick replaces the base class's
 * run: it projects each chosen section's plan position on the road and collects chainage, choice
 * and name in three parallel vectors. PlaceStationsAtSections then edits the road from those
 * vectors alone, without touching the dialog or the section set. The edit lies inside one undo
 * block, and the project and view are told of the change after the block is closed.
 */
#include "road/dia_place.h"
#include "road/road.h"

#include "sections/batch/pikn_from_sec_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

int PlaceStationsAtSections(TRoad& Road, const std::vector<double>& Chainages, const std::vector<bool>& Chosen,
                            const std::vector<std::string>& Names, bool DeleteExisting, bool NamesFromSections)
{
    // Vectors of unequal length are read only as far as the shortest one reaches.
    const size_t n = std::min({Chainages.size(), Chosen.size(), Names.size()});
    // The finite test is needed besides the marker test, because a NaN also compares unequal to
    // Undefined.
    const auto defined = [&](size_t i) { return Chosen[i] && Chainages[i] != Undefined && std::isfinite(Chainages[i]); };
    if (DeleteExisting) {
        // The runs of consecutive chosen sections that project on the road.
        std::vector<std::pair<double, double>> runs;
        // Example: chosen sections at 100, 120 and 140, one not chosen at 160 and a chosen one at
        // 180 give the runs 100 to 140 and 180 to 180. A station at 150 therefore survives.
        bool open = false;
        for (size_t i = 0; i < n; ++i) {
            if (!defined(i)) {
                open = false;
                continue;
            }
            if (!open)
                runs.push_back({Chainages[i], Chainages[i]});
            open = true;
            // The end is overwritten by each further section, so a run holds its first and last
            // chainage. These may descend when the sections run against the road, hence the min
            // and max below.
            runs.back().second = Chainages[i];
        }
        // Widens both ends so that a station lying on a run's end is still caught despite
        // rounding. The run 180 to 180 covers 179.9999 to 180.0001.
        constexpr double Tolerance = 1e-4;
        for (const auto& [a, b] : runs) {
            const double lo = std::min(a, b) - Tolerance, hi = std::max(a, b) + Tolerance;
            // Goes backwards so that a deletion does not shift the indexes still to be visited.
            // The index is a signed int because the loop ends at -1.
            for (int i = static_cast<int>(Road.DiaPlaceList.size()) - 1; i >= 0; --i) {
                const double k = Road.DiaPlaceList[static_cast<size_t>(i)]->KiloPos;
                if (lo <= k && k <= hi)
                    Road.DeleteDiaplace(i);
            }
        }
        // Outside the loop, so it is switched off even when no run was found.
        Road.AutoDiaPlace = false;
    }
    int added = 0;
    const TDiaPlace* first = nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (!defined(i))
            continue;
        // A station that could not be added gives null and is left out of both the count and the
        // choice of the first new one.
        TDiaPlace* d = Road.AddDiaPlace(Chainages[i]);
        if (!d)
            continue;
        ++added;
        first = first ? first : d;
        if (NamesFromSections)
            d->Name = Names[i];
    }
    if (DeleteExisting && first && !NamesFromSections) {
        // The position is looked up after the last addition, so it is the final one. Numbering
        // continues from the code that station already has.
        const int at = Road.IndexOfDiaPlace(first);
        if (at >= 0)
            Road.RenumberDiaLabels(at, first->Code, true);
    }
    return added;
}

TPiknFromSecForm::TPiknFromSecForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("PiknFromSecForm");
    setWindowTitle(Tr("Πύκνωση με Θέσεις από Διατομές"));
    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    chkDeleteExisting = new QCheckBox(Tr("Διαγραφή υπαρχουσών διατομών"), OptionsHost);
    chkDeleteExisting->setObjectName("chkDeleteExisting");
    chkDeleteExisting->setChecked(true);
    chkNamesFromCSec = new QCheckBox(Tr("Ονόματα από Διατομές"), OptionsHost);
    chkNamesFromCSec->setObjectName("chkNamesFromCSec");
    chkNamesFromCSec->setChecked(true);
    l->addWidget(chkDeleteExisting);
    l->addWidget(chkNamesFromCSec);
    l->addStretch(1);
    if (CalcBtn)
        CalcBtn->setText(Tr("Πύκνωση"));
}

void TPiknFromSecForm::CalcBtnClick()
{
    if (!aSec || !myRoad)
        return;
    const int32_t count = aSec->SecIndex.Count();
    int32_t chosen = 0;
    for (int32_t i = 0; i < count; ++i)
        chosen += aSec->SecIndex[i]->Checked ? 1 : 0;
    // Tested before the undo block is opened, so a run over nothing leaves no empty step in the
    // history.
    if (chosen == 0) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει καμία διατομή."), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    ProgressBar->setRange(0, chosen);
    ProgressBar->setValue(0);
    ProgressBar->show();
    if (TGrx* view = myRoad->GetGrx())
        view->ClearSelected();
    TProject* project = myRoad->Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    if (undo) {
        undo->NewBlock(TranslateText("Πύκνωση διατομών"));
        // The road is recorded before its stations are touched; undo is null when the road has no
        // project.
        undo->AddAction(atModified, myRoad);
    }
    // Where each chosen section lies along the road.
    std::vector<double> chainages(size_t(count), Undefined);
    std::vector<bool> picked(size_t(count), false);
    std::vector<std::string> names(static_cast<size_t>(count), std::string());
    for (int32_t i = 0; i < count; ++i) {
        const TIndexItem& item = *aSec->SecIndex[i];
        // Names are filled for unchosen sections too, which costs nothing and keeps the three
        // vectors aligned by index.
        names[size_t(i)] = item.Name;
        if (!item.Checked)
            continue;
        picked[size_t(i)] = true;
        // A chosen section that cannot be fetched keeps Undefined as its chainage. It gets no
        // station and ends a run, but still advances the progress bar.
        if (const TDiatomh* d = aSec->GetCSectionByIndex(i)) {
            double dist = 0;
            chainages[size_t(i)] = myRoad->KmPosOfPoint(TRealPoint{d->HorX, d->HorY}, dist);
        }
        ProgressBar->setValue(ProgressBar->value() + 1);
    }
    PlaceStationsAtSections(*myRoad, chainages, picked, names, chkDeleteExisting->isChecked(),
                            chkNamesFromCSec->isChecked());
    if (undo)
        undo->BlockDone();
    if (project)
        project->Change();
    if (TGrx* view = myRoad->GetGrx())
        view->ChangeWorld();
    RedrawList();
    ProgressBar->hide();
}

}  // namespace vialtro
