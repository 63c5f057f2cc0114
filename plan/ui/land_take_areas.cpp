// The land-take areas export of the plan window and its dialog.
#include "road/road.h"

#include "engine/qt/save_file_dialog.h"
#include "plan/ui/land_take_areas.h"
#include "plan/ui/small_plan_dialogs.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_plan_link.h"

#include "core/codepage.h"
#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>

#include <exception>
#include <filesystem>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The letter name of a number from 1: A ... Z, AA ... AZ, BA ...
std::string LetterName(int N)
{
    // The letters act as digits 1 to 26 with no zero, so one is taken off before both the
    // remainder and the division. For 28, 27 % 26 = 1 gives "B" and 27 / 26 = 1 leaves "A" to go
    // in front: "AB". Zero or a negative number gives an empty name.
    std::string name;
    for (; N > 0; N = (N - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (N - 1) % 26));
    return name;
}

// The file the areas go to: the save dialog proposes the project's name
// with ".csv"; empty on Cancel.
std::string AskAreasFile(TOrizForm& Form)
{
    // A ChooseFile hook set on the form replaces the dialog altogether, and its answer is returned
    // as it stands.
    if (Form.ChooseFile)
        return Form.ChooseFile(true, FilterCsvTextAll, "csv");
    // The areas are a table of CSV: its filter first, the text and any name beside it.
    QFileDialog dialog(Form.ParentForm ? Form.ParentForm : &Form, QString(), QString(),
                       QString::fromStdString(QtFilterText(FilterCsvTextAll)));
    // stem() drops the folder and the last extension only, so a project file "a.b.xyz" proposes
    // "a.b.csv".
    if (Form.Project && !Form.Project->FName.empty())
        dialog.selectFile(QString::fromStdString(Form.Project->FName.stem().string() + ".csv"));
    return AskFileToWrite(dialog).toStdString();
}

}  // namespace

void SetCalcRoadAreaDefaults(TCalcRoadAreaForm& Dialog)
{
    Dialog.chkAddLabels->setChecked(true);
    Dialog.edLabelLayer->setText("ROAD_AREAS");
    Dialog.chkEmptyLayer->setChecked(true);
    Dialog.edLabelChord->setText(QString::number(1.0, 'f', 3));
    Dialog.edLabelDistance->setText(QString::number(2.0, 'f', 3));
    Dialog.chkAreaNotSimplified->setChecked(false);
}

// The fields are read in order and the first bad one ends the reading, so Chord may already be
// overwritten when LabelDistance is refused. Use the two values only after true.
bool ReadCalcRoadAreaDistances(TCalcRoadAreaForm& Dialog, double& Chord, double& LabelDistance)
{
    for (auto [edit, value] :
         {std::pair{Dialog.edLabelChord, &Chord}, std::pair{Dialog.edLabelDistance, &LabelDistance}}) {
        const std::optional<double> v = ReadFiniteNumber(edit->text().trimmed().toStdString());
        if (!v) {
            ShowMessageBox(TranslateText("Μη αποδεκτός αριθμός."), TMsgKind::Error);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        *value = *v;
    }
    return true;
}

std::pair<std::string, std::string> LandTakePrefixes(int K)
{
    return {LetterName(K), LetterName(K + 1)};
}

void CalcEmvadaKatalipsis(TOrizForm& Form)
{
    // Road, dialog and file are all settled before the label layer is created or emptied, so a
    // cancel at any of them leaves that layer as it was.
    const TRoadSelection chosen = Form.CurrentRoadOrSelect(true);
    if (!chosen.Road)
        return;
    TCalcRoadAreaForm dialog(&Form);
    // Set once ahead of the loop, so a dialog shown again after a refused number still holds what
    // the user typed.
    SetCalcRoadAreaDefaults(dialog);
    // A distance that is not a number is refused and the dialog shown again.
    double chord = 0, labelDistance = 0;
    do {
        if (Form.ShowModal(dialog) != QDialog::Accepted)
            return;
    } while (!ReadCalcRoadAreaDistances(dialog, chord, labelDistance));
    const bool addLabels = dialog.chkAddLabels->isChecked();
    const std::string layerName = dialog.edLabelLayer->text().toStdString();
    const bool emptyLayer = dialog.chkEmptyLayer->isChecked();
    // The check box asks for the areas not simplified, hence the negation.
    const bool simplifiedAreas = !dialog.chkAreaNotSimplified->isChecked();
    const std::string file = AskAreasFile(Form);
    if (file.empty())
        return;
    TDrawing* drawing = Form.GetDrawing();
    // Stays null without a drawing, or when no layer has that name and labels are off.
    TDrawingLayer* layer = drawing ? drawing->LayerByName(layerName) : nullptr;
    if (addLabels && drawing) {
        if (!layer)
            layer = drawing->NewLayer(layerName);
        if (layer && emptyLayer) {
            // The selection may include items of this layer, so it is cleared before they are
            // removed.
            if (TGrx* g = Form.Grx())
                g->ClearSelected();
            // The loop relies on RemoveItem taking the item out of List; otherwise it would not
            // end.
            while (!layer->List.empty())
                layer->RemoveItem(layer->List.back().get());
        }
    }
    // The heading row comes first. Label points are gathered apart, so that they follow the area
    // rows of all the roads in the file.
    std::vector<std::string> areas{TranslateText("Δρόμος; Επιφάνεια επέμβασης; Επιφάνεια χρήσης")};
    std::vector<std::string> points;
    if (!chosen.AllRoads) {
        chosen.Road->CalcEmvadaKatalipsis(areas, points, addLabels, simplifiedAreas, layer, chord, labelDistance, "A",
                                          "B");
    } else {
        // Counts letters, not roads: each exported road uses two. A road lacking either line is
        // skipped before the step, so if the second of three roads is skipped, the others get A/B
        // and C/D.
        int k = 1;
        // Without a plan link the list is empty and the file is still written, with the heading
        // alone.
        for (TRoad* road : Form.PlanLink() ? Form.PlanLink()->PlanRoads() : std::vector<TRoad*>{}) {
            if (!road->ParLineByID(121) || !road->ParLineByID(-121))
                continue;
            const auto [first, second] = LandTakePrefixes(k);
            road->CalcEmvadaKatalipsis(areas, points, addLabels, simplifiedAreas, layer, chord, labelDistance, first,
                                       second);
            k += 2;
        }
    }
    if (addLabels)
        areas.insert(areas.end(), points.begin(), points.end());
    std::string text(Utf8ByteOrderMark);
    for (const std::string& line : areas)
        text += line + "\r\n";
    try {
        WriteFileBytes(file, text);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // Label drawing is what touches the plan, so a run without labels does not mark the project as
    // changed.
    if (addLabels) {
        if (Form.Project)
            Form.Project->Change();
        if (TGrx* g = Form.Grx())
            g->ChangeWorld();
    }
    if (Form.ShowFolder)
        Form.ShowFolder(std::filesystem::path(file).parent_path().string());
}

void AddLandTakeExportEntry(TOrizForm& Form, QMenu& Export)
{
    QAction* a = Export.addAction(Tr("Εμβαδών Κατάληψης"));
    a->setObjectName("mi_ExportEmvadaKatalipsis");
    // The form is also the connection's context object, so Qt drops the connection when the form
    // is destroyed and the captured reference is not used after that.
    QObject::connect(a, &QAction::triggered, &Form, [&Form] { CalcEmvadaKatalipsis(Form); });
}

}  // namespace vialtro
