/*
 * Builds the road part of the plan's context menu and starts the command of a picked entry. An
 * entry is one string, "id:submenu\caption", and the id alone ties the two functions together, so
 * a new entry needs a line in both. The adding function decides from the current item, the
 * selection and the installed hooks which ids appear. The running function maps the id straight to
 * its command and tests none of those conditions again.
 */
#include "road/dia_place.h"
#include "road/road.h"
#include "road/par_line.h"

#include "plan/ui/road_popup_entries.h"

#include "core/translate.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "plan/ui/junction_commands.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/road_commands.h"
#include "road/road_services.h"

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }
std::string Id(int Value) { return std::to_string(Value) + ":"; }

// Scans the whole selection, so one drawing line among other items is enough for entries 801 and
// 806.
bool SelectionHasDrawingLines(const TGrx& G)
{
    for (int i = 0; i < G.SelectedCount(); ++i)
        if (dynamic_cast<TDrawingLine*>(G.SelectedAt(i)))
            return true;
    return false;
}

}  // namespace

void AddRoadPopupEntries(TOrizForm& Form, const std::function<void(const std::string&)>& Add)
{
    const TGrx* g = Form.Grx();
    if (!g)
        return;
    TGrxItem* current = g->CurrentItem();
    const std::string tools = Tr("Εργαλεία") + "\\";
    // The road must be the only selected item; with two roads selected this whole block is left
    // out.
    if (auto* road = dynamic_cast<TRoad*>(current); road && g->SelectedCount() == 1) {
        const std::string update = Tr("Ενημέρωση") + "\\";
        Add("-");
        // This entry and the next two depend on hooks installed elsewhere; while a hook is unset
        // its entry is not offered.
        if (RoadServices().UpdateHub)
            Add(Id(405) + update + Tr("Μηκοτομής από Οριζοντιογραφία"));
        if (TOrizForm::UpdateSectionsCommand)
            Add(Id(406) + update + Tr("Διατομών από Οριζοντιογραφία"));
        if (TOrizForm::UpdatePlanFromSectionsCommand)
            Add(Id(407) + update + Tr("Οριζοντιογραφίας από Διατομές"));
        // Splitting needs a picked section: the sub-item index counts only in selection mode 1 and
        // when the road finds a section for it.
        if (g->CurrentData.SelMode == 1 && road->iDiaPlace(g->CurrentData.Item))
            Add(Id(457) + tools + Tr("Διάσπαση δρόμου στη διατομή"));
        Add(Id(610) + tools + Tr("Αντιστροφή δρόμου"));
        Add(Id(460) + tools + Tr("Αντιγραφή Πολυγωνικής σε Γραμμή Σχεδίου"));
        Add(Id(461) + tools + Tr("Αντιγραφή Άξονα σε Γραμμή Σχεδίου (ανα διατομή)"));
        Add(Id(481) + tools + Tr("Αντιγραφή Άξονα σε Γραμμή Σχεδίου (ανα μέτρο)"));
        if (road->Calculated) {
            Add(Id(484) + tools + Tr("Δημιουργία κάθετης γραμμής σχεδίου"));
            Add(Id(489) + tools + Tr("Δημιουργία υποχρεωτικού σημείου"));
        }
    }
    if (dynamic_cast<TParLine*>(current))
        Add(Id(487) + tools + Tr("Αντιγραφή παράλληλης σε γραμμή σχεδίου"));
    if (SelectionHasDrawingLines(*g)) {
        Add(Id(801) + Tr("Μετατροπή") + "\\" + Tr("σε Πολυγωνική Δρόμου"));
        Add(Id(806) + tools + Tr("Δημιουργία πολυγωνικής από άξονα"));
    }
    // Added for any selection, even an empty one, as long as the form has a view.
    Add(Id(462) + tools + Tr("Εμφάνιση στον Χάρτη"));
    Add(Id(463) + tools + Tr("Εικόνα από WMS"));
}

bool RunRoadPopupEntry(TOrizForm& Form, int32_t Id, double X, double Y)
{
    switch (Id) {
    case 405: UpdateProfileFromPlanCommand(Form); return true;
    case 406: Form.mi_HorToSecClick(); return true;
    case 407: Form.mi_SecToHorClick(); return true;
    case 457: BreakRoadCommand(Form); return true;
    case 610: InvertRoadCommand(Form); return true;
    case 460: CopyRoadPIsToDrawingLine(Form); return true;
    case 461: CopyStationPointsToDrawingLine(Form); return true;
    case 481: CopyRoadAxisToDrawingLine(Form); return true;
    case 487: CopyParallelToDrawingLine(Form); return true;
    // Entries 484 and 489 start the same tool; the first argument, 1 or 4, selects what it
    // inserts.
    case 484: Form.StartDiaplaceTool(1, "Νέα γραμμή σχεδίου"); return true;
    case 489: Form.StartDiaplaceTool(4, "Νέο υποχρεωτικό σημείο"); return true;
    case 801: RoadsFromDrawingLines(Form); return true;
    case 806: RoadsFromDrawingLineAxes(Form); return true;
    case 462: ShowInWebMap(Form, X, Y); return true;
    case 463: Form.mi_ImageFromWMSClick(); return true;
    default: return false;
    }
}

}  // namespace vialtro
