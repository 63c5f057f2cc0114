#include "plan/ui/oriz_form_road_files.h"

// The road headers come before Qt's.
#include "road/horiz.h"
#include "road/road.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_imports.h"

#include <QAction>
#include <QMenu>

#include <filesystem>
#include <string>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

std::string AllFiles() { return TranslateText("Όλα τα αρχεία") + " (*.*)|*.*"; }

}  // namespace

void ImportRoadPolygon(TOrizForm& Form)
{
    THoriz* plan = Form.Project ? dynamic_cast<THoriz*>(Form.Project->Horiz.get()) : nullptr;
    if (!plan)
        return;
    const std::string filter = TranslateText("Αρχεία πολυγωνικής δρόμου") + " (*.xyv)|*.xyv|" +
                               TranslateText("Αρχεία CSV") + " (*.csv)|*.csv|" + AllFiles();
    const std::string file = Form.ChooseCommandFile(false, filter, "XYV");
    if (file.empty())
        return;
    TRoad* road = plan->NewRoad(true);
    bool said = false;
    try {
        road->LoadFromASCIIPoly(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        said = true;
    }
    if (road->PICount() < 2) {
        plan->RemoveRoadAndRoadSet(*road);
        if (!said)
            ReportNothingRead();
        return;
    }
    road->Calculate(true);
    road->ReCalcLimits();
    Form.Project->Change();
    if (TGrx* grx = Form.Grx())
        grx->SetExtents(road->GetminX(), road->GetmaxX(), road->GetminY(), road->GetmaxY());
}

void ExportRoadToKml(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoad();
    if (!road) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε ένα δρόμο."), TMsgKind::Warning);
        return;
    }
    const std::string filter = TranslateText("Αρχεία KML") + " (*.kml)|*.kml|" + AllFiles();
    std::filesystem::path file = Form.ChooseCommandFile(true, filter, "kml");
    if (file.empty())
        return;
    file.replace_extension(".kml");
    try {
        road->ExportToKML(file.string(), true);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    OpenFileFolder(file);
}

namespace {

std::string WideningFilter()
{
    return TranslateText("Αρχεία διαπλατύνσεων δρόμου") + " (*.wid)|*.wid|" + TranslateText("Αρχεία CSV") +
           " (*.csv)|*.csv|" + AllFiles();
}

}  // namespace

void ImportRoadWidenings(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(false, WideningFilter(), "WID");
    if (file.empty())
        return;
    const size_t before = road->DiaplatList.size();
    try {
        road->LoadFromAsciiDiaplat(file);
        if (road->DiaplatList.size() == before)
            ReportNothingRead();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

void ExportRoadWidenings(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    const std::string file = Form.ChooseCommandFile(true, WideningFilter(), "WID");
    if (file.empty())
        return;
    try {
        road->SaveToAsciiDiaplat(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void ImportStationsFromTable(TOrizForm& Form)
{
    TRoad* road = Form.CurrentRoadOrSelect(false).Road;
    if (!road)
        return;
    if (!road->Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος πρέπει να είναι υπολογισμένος."), TMsgKind::Error);
        return;
    }
    const std::string filter = TranslateText("Αρχεία στοιχείων διατομών") + " (*.axs)|*.axs|" +
                               TranslateText("Αρχεία CSV") + " (*.csv)|*.csv|" + AllFiles();
    const std::string file = Form.ChooseCommandFile(false, filter, "AXS");
    if (file.empty())
        return;
    try {
        road->LoadFromAsciiDiaplaces(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (TGrx* grx = Form.Grx())
        grx->ChangeWorld();
}

QAction* AddFormCommand(TOrizForm& Form, QMenu& Menu, const char* Name, const char* Caption,
                        void (*Command)(TOrizForm&))
{
    QAction* a = Menu.addAction(Tr(Caption));
    a->setObjectName(Name);
    TOrizForm* form = &Form;
    QObject::connect(a, &QAction::triggered, &Form, [form, Command] { Command(*form); });
    return a;
}

void AddRoadFileEntries(TOrizForm& Form, QMenu& Import, QMenu& Export)
{
    const auto item = [&Form](QMenu& Menu, const char* Name, const char* Caption, void (*Command)(TOrizForm&)) {
        AddFormCommand(Form, Menu, Name, Caption, Command);
    };
    Import.addSeparator();
    item(Import, "mi_LoadAsciiRoad", "Πολυγωνικής Νέου Δρόμου", &ImportRoadPolygon);
    item(Import, "mi_LoadAsciiDiaplat", "Διαπλατύνσεων", &ImportRoadWidenings);
    item(Import, "mi_LoadXthFromDiaplaces", "Χιλιομ. Θέσεων από Στοιχεία Διατομών", &ImportStationsFromTable);
    Export.addSeparator();
    item(Export, "mi_SaveAsciiDiaplat", "Διαπλατύνσεων", &ExportRoadWidenings);
    item(Export, "mi_ExportKML", "Δρόμου σε KML (Google Maps/Earth)", &ExportRoadToKml);
}

}  // namespace vialtro
