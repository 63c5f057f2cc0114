// The road structure commands of the plan window.
#include "road/road.h"
#include "road/texniko.h"

#include "plan/ui/oriz_form_structures.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/road_commands.h"
#include "plan/ui/texnika_naming_form.h"
#include "ui/inspector/inspector2_form.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

void Error(const char* Text)
{
    ShowMessageBoxEx(TranslateText(Text), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
}

void Changed(TOrizForm& Form)
{
    if (Form.Project)
        Form.Project->Change();
    if (TInspector2Form* inspector = Form.GetInspectorForm())
        inspector->Refill();
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

// A command's change of the road's structures as one step of Caption, the
// road kept whole as it was; none when nothing Save writes changed.
void StructuresStep(TOrizForm& Form, TRoad& Road, const char* Caption, const std::function<void()>& Edit)
{
    TUndo* undo = Form.GetUndo();
    if (undo) {
        undo->NewCheckedBlock(TranslateText(Caption), true);
        undo->AddAction(atModified, &Road);
    }
    Edit();
    if (undo)
        undo->BlockDone();
    else if (Form.Project)
        Form.Project->MarkChanged();
}

}  // namespace

void RecalcCurrentStructure(TOrizForm& Form)
{
    auto* structure = Form.Grx() ? dynamic_cast<TOrzTexniko*>(Form.Grx()->CurrentItem()) : nullptr;
    if (!structure) {
        Error("Πρέπει να επιλέξετε τεχνικό");
        return;
    }
    // With more than one item selected there is no current road: the
    // structure's own road is the one it is computed from.
    TRoad* road = Form.CurrentRoad();
    if (!road)
        road = structure->Road();
    if (!road || !road->Calculated) {
        Error("Ο δρόμος δεν είναι υπολογισμένος.");
        return;
    }
    StructuresStep(Form, *road, "Επαναφορά Τεχνικού", [structure] { structure->Calculator().CalcTexnikoAuto(); });
    Changed(Form);
}

void RecalcAllStructures(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    StructuresStep(Form, *road, "Επαναφορά Όλων", [road] { road->RecalcAllTexnika(); });
    Changed(Form);
}

void FitSlopesToStructures(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    StructuresStep(Form, *road, "Προσαρμογή Πρανών στα Τεχνικά", [road] {
        road->ResetPranhForTexnika();
        road->FixPranhForTexnika();
    });
    Changed(Form);
}

void NameStructuresInBulk(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    TfrmMazTexnikaNaming dialog(road, &Form);
    Form.ShowModal(dialog);
    if (Form.Grx())
        Form.Grx()->ChangeWorld();
}

void AddStructureMenu(TOrizForm& Form, QMenu& Road)
{
    QMenu* menu = Road.addMenu(Tr("Τεχνικά"));
    menu->setObjectName("mi_Texnika");
    menu->menuAction()->setObjectName("mi_Texnika");
    // Through the history guard, a road being drawn left first.
    const auto item = [&](const char* Name, const char* Caption, TPlanCommand Command) {
        AddPlanCommandEntry(Form, *menu, Name, Caption, Command);
    };
    item("mi_RecalcTexniko", "Επαναφορά Τεχνικού", &RecalcCurrentStructure);
    item("mi_RecalcAllTexnika", "Επαναφορά Όλων", &RecalcAllStructures);
    item("mi_CutPranhForTexnika", "Προσαρμογή Πρανών στα Τεχνικά", &FitSlopesToStructures);
    item("mi_BatchNameTexnika", "Μαζική Ονομασία Τεχνικών", &NameStructuresInBulk);
}

}  // namespace vialtro
