// The road structure commands of the plan window.
#include "road/road.h"
#include "road/texniko.h"

#include "plan/ui/oriz_form_structures.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/texnika_naming_form.h"
#include "ui/inspector/inspector2_form.h"

#include <QAction>
#include <QMenu>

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
    structure->Calculator().CalcTexnikoAuto();
    Changed(Form);
}

void RecalcAllStructures(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    road->RecalcAllTexnika();
    Changed(Form);
}

void FitSlopesToStructures(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    road->ResetPranhForTexnika();
    road->FixPranhForTexnika();
    if (Form.Project)
        Form.Project->MarkChanged();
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
    const auto item = [&](const char* Name, const char* Caption, void (*Command)(TOrizForm&)) {
        QAction* a = menu->addAction(Tr(Caption));
        a->setObjectName(Name);
        TOrizForm* form = &Form;
        QObject::connect(a, &QAction::triggered, &Form, [form, Command] { Command(*form); });
    };
    item("mi_RecalcTexniko", "Επαναφορά Τεχνικού", &RecalcCurrentStructure);
    item("mi_RecalcAllTexnika", "Επαναφορά Όλων", &RecalcAllStructures);
    item("mi_CutPranhForTexnika", "Προσαρμογή Πρανών στα Τεχνικά", &FitSlopesToStructures);
    item("mi_BatchNameTexnika", "Μαζική Ονομασία Τεχνικών", &NameStructuresInBulk);
}

}  // namespace vialtro
