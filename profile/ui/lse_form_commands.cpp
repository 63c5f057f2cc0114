// The profile window's tool bars, its menu LseMenu and the commands they run.
#include "profile/ui/lse_form.h"

#include "core/text_helpers.h"
#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/lse_texniko.h"
#include "profile/model/pi_flag.h"
#include "profile/ui/align_flags_form.h"
#include "profile/ui/lse_options_form.h"
#include "profile/ui/select_line_form.h"
#include "profile/ui/select_road_form.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/menu_tools.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <map>
#include <set>
#include <tuple>
#include <string>

#include "engine/surface.h"

namespace vialtro {

namespace {

// Builds the profile window's bars and its hidden menu bar, and carries out the commands behind
// them. A click goes either straight to a handler here or, by the entry's object name, through
// RunRegistered to the table LseCommands. Changes that belong in the history are grouped into undo
// steps, by ProfileStep or by a block the handler opens itself, and the handler then refreshes the
// view with calls such as DoChange and UpdateControls. New ground lines, grade lines and points
// are created first and then handed to StartInsertion; InsertionCompleted finishes the step for
// structures. BuildToolBars has to run before BuildMenus, which looks up bt_Print to tie it to its
// command.
QString Tr(const char* Text) { return QString::fromStdString(FinishText(TranslateText(Text))); }

// The property that names the registered command of an entry.
constexpr const char* CommandProperty = "lseCommand";


}  // namespace

// ---- building ---------------------------------------------------------------------

void TLseForm::BuildToolBars()
{
    const auto bar = [](QWidget* parent, const char* name) {
        auto* t = new QToolBar(parent);
        t->setObjectName(name);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A bar in a row shows all its buttons.
        t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return t;
    };
    // The buttons remember their commands for the replay.
    const auto button = [](QToolBar* t, const char* name, const char* hint, auto onClick) {
        // The hint serves as both text and tool tip. The object name matters more: Command,
        // Enable, SetCaption and PrintStep find the action by it, so renaming a button here means
        // changing the strings used there.
        QAction* a = t->addAction(Tr(hint));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        ConnectToolButtonCommand(*t, *a, onClick);
        return a;
    };
    // A button whose command belongs to another part of the program.
    const auto registered = [this, button](QToolBar* t, const char* name, const char* hint) {
        // The lambda keeps the bare pointer, which holds because the names passed are string
        // literals. A computed name would have to be copied into a string first.
        QAction* a = button(t, name, hint, [this, name] { RunRegistered(name); });
        a->setProperty(CommandProperty, QString(name));
        // Greyed out when nothing is registered under the name at this moment. BuildMenus repeats
        // the test for the whole window at its end, and Enable repeats it at each call.
        a->setEnabled(LseCommands().count(name) != 0);
        return a;
    };
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    sxBtnToolbar = bar(Panel1, "sxBtnToolbar");
    sxBtnToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    sxBtnToolbar->setIconSize(QSize(32, 32));
    struct TTool {
        const char* Name;
        const char* Hint;
        const char* Icon;
    };
    // The row number is what DrawingToolClick receives, so the order here must match its switch:
    // btnNewCircle is row 2 and case 2 there starts the circle. Reordering one without the other
    // makes a button draw the wrong shape.
    static const TTool tools[] = {
        {"btnNewLine", "Νέα γραμμή", "IconNewDrawingLine"},
        {"btnNewArc", "Νέο κυκλικό τόξο", "IconNewDrawingCircularArc"},
        {"btnNewCircle", "Νέος κύκλος", "IconNewDrawingCircle"},
        {"btnNewEllipseArc", "Νέο τόξο έλλειψης", "IconNewDrawingEllipticalArc"},
        {"btnNewEllipse", "Νέα έλλειψη", "IconNewDrawingEllipse"},
        {"btnNewText", "Νέο κείμενο", "IconNewDrawingText"},
        {"btnNewImage", "Νέα εικόνα", "IconNewDrawingImage"},
    };
    // The bound is written out, so a row added to the table gets no button until the 7 is raised
    // too.
    for (int i = 0; i < 7; ++i) {
        QAction* a = button(sxBtnToolbar, tools[i].Name, tools[i].Hint, [this, i] { DrawingToolClick(i); });
        a->setIcon(StoreIcon(tools[i].Icon));
    }
    LsePrintModeToolBar = bar(Panel1, "LsePrintModeToolBar");
    registered(LsePrintModeToolBar, "bt_ReArrangePlaisia", "Αναδημιουργία σελίδων");
    button(LsePrintModeToolBar, "bt_Lock", "Πάγωμα τμήματος", [this] { LockSegClick(true); });
    button(LsePrintModeToolBar, "bt_UnLock", "Ξεπάγωμα τμήματος", [this] { LockSegClick(false); });
    button(LsePrintModeToolBar, "bt_UnLockAll", "Ξεπάγωμα όλων", [this] { UnLockAllClick(); });
    button(LsePrintModeToolBar, "bt_Print", "Προεπισκόπιση / Εκτύπωση", [this] { PrintCommand("mi_lsePrintPreview"); });
    button(LsePrintModeToolBar, "bt_FlagsAllign", "Ευθυγράμμιση σημαιών", [this] { AlignFlagsClick(); });
    button(LsePrintModeToolBar, "btKatUp", "Μετακίνηση πάνω", [this] { ShiftDrawing(true, 30); });
    button(LsePrintModeToolBar, "btKatDown", "Μετακίνηση κάτω", [this] { ShiftDrawing(false, 30); });
    LseNormalModeTooBar = bar(Panel1, "LseNormalModeTooBar");
    button(LseNormalModeTooBar, "bt_lseNewPolyLine", "Νέα πολυγωνική", [this] { NewPolyLineClick(); });
    button(LseNormalModeTooBar, "bt_lseNewMhkoLine", "Νέα γραμμή εδάφους", [this] { NewMhkoLineClick(false); });
    button(LseNormalModeTooBar, "bt_LseNewMandatory", "Νέο υποχρεωτικό σημείο", [this] { NewMandatoryPointClick(); });
    registered(LseNormalModeTooBar, "bt_LseNewTexniko", "Νέο τεχνικό");
    BrucknerBar = bar(Panel1, "BrucknerBar");
    button(BrucknerBar, "bt_LseNewDistrLine", "Νέα γραμμή διανομής", [this] { NewDistrLineClick(); });
    button(BrucknerBar, "bt_LseBrucknerVertTransp", "Νέα διασταύρωση", [this] { BrucknerVertTranspClick(); });
    button(BrucknerBar, "bt_LseRefreshBruckner", "Ανανέωση με δεδομένα από διατομές", [this] { RefreshBrucknerClick(); });
    button(BrucknerBar, "bt_LseOptimizeDistrLine", "Βελτιστοποίηση γραμμής διανομής", [this] { OptimizeDistrLineClick(); });
    // The bars sit side by side in the row and start hidden, so a bar takes no room until it is
    // shown. The stretch added after them keeps the visible ones at the left.
    for (QToolBar* t : {sxBtnToolbar, LsePrintModeToolBar, LseNormalModeTooBar, BrucknerBar}) {
        p1->addWidget(t);
        t->hide();
    }
    p1->addStretch(1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    barStates = bar(Panel2, "barStates");
    ModeButtons = new QActionGroup(this);
    // Exclusive, so checking one mode unchecks the others, also when code does the checking.
    ModeButtons->setExclusive(true);
    // The number m is the mode handed to ModeButtonClick, and it does not follow the order on the
    // bar: the buttons stand as 4, 0, 1, 3, 2. PrintCommand and LockSegClick compare LseMode with
    // these numbers.
    const auto mode = [this](const char* name, const char* caption, int32_t m) {
        QAction* a = barStates->addAction(Tr(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        ModeButtons->addAction(a);
        // Qt emits triggered for a user's click but not for setChecked. The initial setChecked
        // below therefore starts no mode change, and PrintCommand has to call ModeButtonClick
        // itself after checking a button.
        connect(a, &QAction::triggered, this, [this, m] { ModeButtonClick(m); });
        return a;
    };
    bt_DrawingState = mode("bt_DrawingState", "Σχέδιο", 4);
    bt_MhkoState = mode("bt_MhkoState", "Μηκοτομή", 0);
    bt_PrintState = mode("bt_PrintState", "Εκτύπωση", 1);
    bt_Bruckner = mode("bt_Bruckner", "Bruckner", 3);
    bt_Surf = mode("bt_Surf", "Διαγρ. Επιφ.", 2);
    bt_MhkoState->setChecked(true);
    tlbLseView = bar(Panel2, "tlbLseView");
    button(tlbLseView, "bt_lseZoomOut", "Σμίκρυνση", [this] { ZoomOutClick(); });
    button(tlbLseView, "bt_lseZoomIn", "Μεγέθυνση#Zoom in#", [this] { ZoomInClick(); });
    button(tlbLseView, "bt_lseZoomRatio", "Λόγος κλιμάκων ίδιος με την εκτύπωση", [this] { SameRatioAsPrintClick(); });
    button(tlbLseView, "b_Layers", "Επιλογές ενοτήτων", [this] { mi_LayersClick(); });
    button(tlbLseView, "bt_lseLayout", "Επιλογές εμφάνισης", [this] { miQuickSettingsClick(); });
    p2->addWidget(barStates);
    p2->addWidget(tlbLseView);
    p2->addStretch(1);
    // Both panels are inserted at position 0, so the one inserted last, Panel2 with the mode
    // buttons, ends up above Panel1. With a layout of another kind the panels are not placed here.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        box->insertWidget(0, Panel1);
        box->insertWidget(0, Panel2);
    }
}

void TLseForm::BuildMenus()
{
    // The window's own menu is never shown: the main window merges it into
    // its menu bar by group index while the profile shows. The top entries
    // "Αρχείο" (10), "Εμφάνιση" (30), "Εργαλεία" (40), "Έργο" (90) and
    // "Εκτύπωση" (240) join the main menu's of the same name, one menu each;
    // the drawing menu (95) and "Μηκοτομή" (100) are placed among them. The
    // entries inside take groups the main menu's do not use: those of
    // "Έργο" and "Εκτύπωση" come before the main menu's own, the others after.
    LseMenu = new QMenuBar(this);
    LseMenu->setObjectName("LseMenu");
    LseMenu->setNativeMenuBar(false);
    LseMenu->hide();
    // A top menu has to be listed here before it is built, since sub reads its group with at(),
    // which throws for an unknown name. A name left out of itemGroups below does not throw, but
    // its entries then get no group from the loop at the end.
    static const std::map<std::string, uint8_t> topGroups = {
        {"N1", 10}, {"N6", 30}, {"mi_Tools", 40}, {"mi_Ergo", 90}, {"mi_Lse", 100}, {"mi_LsePrint", 240}};
    // The group of the entries of each top menu.
    static const std::map<std::string, uint8_t> itemGroups = {
        {"N1", 1}, {"N6", 20}, {"mi_Tools", 50}, {"mi_Ergo", 0}, {"mi_Lse", 0}, {"mi_LsePrint", 0}};
    // The parent's type decides what happens: under the menu bar the menu gets a group index,
    // under another menu it is just appended. The menu and its action share one name, so a lookup
    // by either type reaches the same entry.
    const auto sub = [](QWidget* parent, const char* name, const char* caption) {
        QMenu* m = new QMenu(Tr(caption), parent);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
            bar->addMenu(m);
            SetGroupIndex(*m->menuAction(), topGroups.at(name));
        } else if (auto* menu = qobject_cast<QMenu*>(parent)) {
            menu->addMenu(m);
        }
        return m;
    };
    // The program's own menu items: the command replay remembers them.
    const auto item = [](QMenu* menu, const char* name, const char* caption, auto onClick) {
        QAction* a = AddMenuItem(menu, 0, Tr(caption), onClick, QString(), 0);
        a->setObjectName(name);
        return a;
    };
    // The command is looked up at the click and not bound here, so the entry runs whatever is
    // registered under its name at that time. The property records the name for the enabling rule.
    const auto registered = [this, item](QMenu* menu, const char* name, const char* caption) {
        QAction* a = item(menu, name, caption, [this, name] { RunRegistered(name); });
        a->setProperty(CommandProperty, QString(name));
        a->setEnabled(LseCommands().count(name) != 0);
        return a;
    };
    // A hidden entry keeps its object name, so Enable still finds it. Enabling it does not bring
    // it back, because visibility is a separate flag: mi_LandXML may be enabled again by the loop
    // at the end if such a command is registered, yet it stays out of the menu.
    const auto hidden = [](QAction* a) {
        a->setVisible(false);
        a->setEnabled(false);
    };

    QMenu* file = sub(LseMenu, "N1", "Αρχείο");
    file->addSeparator();
    QMenu* import = sub(file, "mi_LoadASCII", "Εισαγωγή#File Import#");
    item(import, "mi_LoadASCIIDrawing", "Στοιχείων Σχεδίου", [this] { LoadDrawingClick(); });
    hidden(item(import, "mi_ImportLinePatterns", "Τύπων Γραμμής", [] {}));
    hidden(item(import, "mi_ImportPolygonPatterns", "Διαγραμμίσεων", [] {}));
    import->addSeparator();
    item(import, "mi_lseMhkLoad", "Μηκοτομής Εδάφους", [this] { LoadLineClick(true); });
    item(import, "mi_lsePolLoad", "Πολυγωνικής", [this] { LoadLineClick(false); });
    item(import, "mi_LoadBruckner", "Διάγραμμα Bruckner", [this] { LoadBrucknerClick(); });
    QMenu* exportMenu = sub(file, "N2", "Εξαγωγή");
    item(exportMenu, "mi_SaveASCIIDrawing", "Στοιχείων Σχεδίου", [this] { SaveDrawingClick(); });
    hidden(item(exportMenu, "mi_ExportLinePatterns", "Τύπων Γραμμής", [] {}));
    hidden(item(exportMenu, "mi_ExportPolygonPatterns", "Διαγραμμίσεων", [] {}));
    exportMenu->addSeparator();
    item(exportMenu, "mi_LseMhkSave", "Στοιχείων Μηκοτομής", [this] { SaveLineClick(0); });
    item(exportMenu, "mi_LsePolSave", "Πολυγωνικής", [this] { SaveLineClick(1); });
    item(exportMenu, "mi_LsePolSaveS02", "Πολυγωνικής σε ΠΨΥΜΟ", [this] { SaveLineClick(2); });
    item(exportMenu, "mi_BrucknerSave", "Διαγράμματος Bruckner", [this] { SaveBrucknerClick(); });
    file->addSeparator();
    // The program has no LandXML export: the entry stays hidden.
    hidden(registered(file, "mi_LandXML", "LandXML"));
    registered(file, "mi_InsertDXF", "Εισαγωγή από DXF");
    QMenu* dxf = sub(file, "mi_LseDXFSave", "Εξαγωγή σε DXF");
    registered(dxf, "mi_MhkoDXFOut", "Μηκοτομή");
    registered(dxf, "mi_SuperElDXFOut", "Διαγραμμα επικλίσεων");
    registered(dxf, "mi_BrucknerDXFOut", "Διάγραμμα Bruckner");
    registered(dxf, "mi_SurfDXFOut", "Διάγραμμα επιφανειών");
    dxf->addSeparator();
    registered(dxf, "mi_ExportMhkoDxfAllRoads", "Μηκοτομή: Όλοι οι δρόμοι");

    QMenu* view = sub(LseMenu, "N6", "Εμφάνιση#View#");
    view->addSeparator();
    item(view, "mi_lseZoomRatio", "Λόγος Κλιμάκων (Χ/Υ)", [this] { ZoomRatioClick(); });
    item(view, "mi_lseZoomOut", "Σμίκρυνση", [this] { ZoomOutClick(); });
    item(view, "mi_lseZoomIn", "Μεγέθυνση#Zoom in#", [this] { ZoomInClick(); });

    QMenu* tools = sub(LseMenu, "mi_Tools", "Εργαλεία");
    // This entry has a real handler, unlike the hidden pattern entries above, whose click does
    // nothing.
    hidden(item(tools, "mi_BrucknerToPoly", "Bruckner σε Πολυγωνική", [this] { BrucknerToPolyClick(); }));

    QMenu* work = sub(LseMenu, "mi_Ergo", "Έργο");
    registered(work, "mi_LseToSec", "Ενημέρωση Διατομών");
    registered(work, "mi_LseToHor", "Ενημέρωση Οριζοντιογραφίας");

    QMenu* lse = sub(LseMenu, "mi_Lse", "Μηκοτομή");
    item(lse, "mi_lseNewMhkoLine", "Νέο Έδαφος#Profile ground line#", [this] { NewMhkoLineClick(false); });
    item(lse, "mi_lseNewMhkoLineOffset", "Νέο Έδαφος με Μετατόπιση", [this] { NewMhkoLineClick(true); });
    item(lse, "mi_lseNewPolyLine", "Νέα Πολυγωνική", [this] { NewPolyLineClick(); });
    item(lse, "mi_InsertPolyLineFromRoad", "Νέα Πολυγωνική από Προβολή", [this] { InsertPolyLineFromRoadClick(); });
    item(lse, "mi_InsertMandatoryPoint", "Νέο Υποχρεωτικό Σημείο", [this] { NewMandatoryPointClick(); });
    registered(lse, "mi_InsertTexniko", "Νέο Τεχνικό");
    lse->addSeparator();
    registered(lse, "mi_EditMPoints", "Επεξεργασία Υποχρεωτικών Σημείων");
    registered(lse, "mi_ShowLseData", "Εμφάνιση Στοιχείων");
    registered(lse, "mi_EditCurves", "Επεξεργασία Γραμμών");
    QMenu* deleteAll = sub(lse, "mi_DeleteAllLse", "Διαγραφή Όλων");
    item(deleteAll, "mi_DelAllMandatoryPoints", "Υποχρεωτικών Σημείων", [this] { DelAllMandatoryPointsClick(); });
    item(deleteAll, "mi_DelAllTexnika", "Τεχνικών", [this] { DelAllTexnikaClick(); });
    lse->addSeparator();
    item(lse, "mi_lseOptions", "Προδιαγραφές Δρόμου", [this] { LseOptionsClick(); });

    QMenu* print = sub(LseMenu, "mi_LsePrint", "Εκτύπωση");
    // Goes through PrintCommand and not the plain registered path, because the window may have to
    // enter the print layout first. The property is therefore set by hand, so that the entry is
    // still greyed out when the command is not registered.
    item(print, "mi_LsePrintPrefs", "Προδιαγραφές Εκτύπωσης Μηκοτομής", [this] { PrintCommand("mi_LsePrintPrefs"); })
        ->setProperty(CommandProperty, QString("mi_LsePrintPrefs"));
    registered(print, "mi_SuperElPrnPrefs", "Προδιαγραφές Εκτύπωσης Διαγράμματος Επικλίσεων");
    print->addSeparator();
    registered(print, "mi_lseCreatePrintPages", "Αναδημιουργία Σελίδων");
    item(print, "mi_LseLockSeg", "Πάγωμα Τμήματος", [this] { LockSegClick(true); });
    item(print, "mi_LseUnLockSeg", "Ξεπάγωμα Τμήματος", [this] { LockSegClick(false); });
    item(print, "mi_LseUnLockAll", "Ξεπάγωμα Όλων", [this] { UnLockAllClick(); });
    QMenu* flags = sub(print, "mi_LseFlags", "Σημαίες");
    item(flags, "mi_LseFlagsAllign", "Ευθυγράμμιση", [this] { AlignFlagsClick(); });
    item(flags, "mi_LseFlagsDelete", "Διαγραφή Όλων", [this] { FlagsShowAllClick(false); });
    item(flags, "mi_LseFlagsAdd", "Επαναφορά Όλων", [this] { FlagsShowAllClick(true); });
    print->addSeparator();
    item(print, "mi_lsePrintPreview", "Εκτύπωση Μηκοτομής", [this] { PrintCommand("mi_lsePrintPreview"); })
        ->setProperty(CommandProperty, QString("mi_lsePrintPreview"));
    registered(print, "mi_LsePrintMovements", "Εκτύπωση Πίνακα Κίνησης Γαιών");
    registered(print, "mi_SuperElPrint", "Εκτύπωση Διαγράμματος Επικλίσεων");
    // The common drawing menu, enabled in the drawing mode.
    if (QMenu* drawing = CommonMenu()) {
        drawing->menuAction()->setObjectName("mi_Drawing");
        // 95 lies between the 90 of "Έργο" and the 100 of "Μηκοτομή", which puts the drawing menu
        // between those two. It has no entry in itemGroups, so the loop below leaves the groups
        // inside it as they are.
        SetGroupIndex(*drawing->menuAction(), 95);
        LseMenu->addAction(drawing->menuAction());
    }
    // Every entry of a top menu in its group (sub-menus' entries follow
    // their sub-menu).
    for (QAction* top : LseMenu->actions())
        if (QMenu* m = top->menu(); m && itemGroups.count(m->objectName().toStdString()))
            for (QAction* a : m->actions())
                SetGroupIndex(*a, itemGroups.at(m->objectName().toStdString()));
    // The tool buttons of commands registered elsewhere share the rule.
    for (QAction* a : findChildren<QAction*>())
        if (a->property(CommandProperty).isValid())
            a->setEnabled(LseCommands().count(a->property(CommandProperty).toString().toStdString()) != 0);
    // bt_Print runs a command registered under another name than its own. It gets the property
    // only here, after the general loop has passed, so its enabled state has to be worked out here
    // as well.
    for (const char* name : {"bt_Print"})
        if (QAction* a = findChild<QAction*>(name)) {
            a->setProperty(CommandProperty, QString("mi_lsePrintPreview"));
            a->setEnabled(LseCommands().count("mi_lsePrintPreview") != 0);
        }
}

// ---- lookups ----------------------------------------------------------------------

QAction* TLseForm::Command(const QString& Name) const
{
    // Looks first among the window's own actions, then among its menus, and last in the main
    // window through Host. The first match wins, and the result is null when the name is unknown
    // and there is no host.
    for (QAction* a : findChildren<QAction*>(Name))
        return a;
    if (QMenu* m = findChild<QMenu*>(Name))
        return m->menuAction();
    return Host ? Host->MainAction(Name) : nullptr;
}

// Searches like Command but stops at this window: a name that exists only in the main window is
// ignored, so the profile cannot grey out entries that are not its own.
void TLseForm::Enable(const char* Name, bool On)
{
    QAction* a = nullptr;
    for (QAction* found : findChildren<QAction*>(Name)) {
        a = found;
        break;
    }
    if (!a)
        if (QMenu* m = findChild<QMenu*>(Name))
            a = m->menuAction();
    if (!a)
        return;
    const QVariant command = a->property(CommandProperty);
    // A request to enable gives way to the registry: Enable("mi_LseToSec", true) with no such
    // command registered leaves the entry grey. Entries without the property follow On as given.
    if (command.isValid() && !LseCommands().count(command.toString().toStdString()))
        On = false;
    a->setEnabled(On);
}

// The caption is set as it comes, without translation, so the caller passes finished text. An
// unknown name does nothing.
void TLseForm::SetCaption(const char* Name, const std::string& Caption)
{
    if (auto* a = findChild<QAction*>(Name))
        a->setText(QString::fromStdString(Caption));
}

namespace {

// The print and export commands: each may lay out pages, take paper or
// settings, or build the mass-haul curve it prints, which Save keeps.
bool PrintsOrExports(const std::string& Name)
{
    // A command's name must be in this set for RunRegistered to run it as a history step; one left
    // out runs directly, and what it changes in the print or mass-haul state gets no step from
    // here. The page rebuild appears twice, once as the button's name and once as the menu
    // entry's.
    static const std::set<std::string> names = {
        "mi_lsePrintPreview", "mi_LsePrintPrefs",   "mi_SuperElPrint",     "mi_SuperElPrnPrefs",
        "mi_LsePrintMovements", "mi_lseCreatePrintPages", "bt_ReArrangePlaisia", "mi_MhkoDXFOut",
        "mi_SuperElDXFOut",   "mi_BrucknerDXFOut",  "mi_SurfDXFOut",       "mi_ExportMhkoDxfAllRoads"};
    return names.count(Name) != 0;
}

}  // namespace

// Returns false when the name is unknown or its function is empty. True says that the command was
// run, not that it achieved something.
bool TLseForm::RunRegistered(const std::string& Name)
{
    const auto it = LseCommands().find(Name);
    if (it == LseCommands().end() || !it->second)
        return false;
    // A copy, so that the function stays valid for the whole run even if the table changes
    // meanwhile.
    const auto command = it->second;
    if (PrintsOrExports(Name))
        PrintStep(Name, [this, command] { command(*this); });
    else
        command(*this);
    return true;
}

// Runs the change as one undo step and returns whether the step was kept. Objects must name
// everything Run alters that Undo should take back, since nothing else is handed to the history
// here.
bool TLseForm::ProfileStep(const std::string& Caption, const std::vector<TCloneable*>& Objects,
                           const std::function<void()>& Run)
{
    TUndo* undo = GetUndo();
    // Without a history, or inside a block already open, Run is simply carried out and the result
    // is false. The second case is normal: PrintCommand opens a step, its RunRegistered calls
    // PrintStep again, and the inner work then lands in the outer step instead of starting one of
    // its own.
    if (!undo || undo->StartedBlock()) {
        Run();
        return false;
    }
    // Remembered before Run, so that a save mark set earlier for another reason survives while one
    // set during the step is dropped. With ForceSave true beforehand it is true afterwards; with
    // false it returns to false.
    const bool marked = Project && Project->ForceSave;
    undo->NewCheckedBlock(Caption, true);
    for (TCloneable* o : Objects)
        undo->AddAction(atModified, o);
    // Comes after the objects are handed over, because the history has to meet them in their old
    // state.
    Run();
    const bool kept = undo->BlockDone();
    // What the step changed needs no mark of its own: Undo takes it back;
    // nothing changed, nothing to mark.
    if (Project)
        Project->ForceSave = marked;
    return kept;
}

bool TLseForm::PrintStep(const std::string& Name, const std::function<void()>& Run)
{
    // With no profile there is no state to record, so the command runs outside the history.
    if (!Lse) {
        Run();
        return false;
    }
    QAction* entry = findChild<QAction*>(QString::fromStdString(Name));
    // The step is named after the entry the user clicked, without the ampersands that mark the
    // menu's access keys. When no action has this name, the raw command name stands in.
    const std::string caption = entry ? QString(entry->text()).remove('&').toStdString() : Name;
    return ProfileStep(caption, {&Lse->PrintState, &Lse->MassHaulState}, Run);
}

// ---- profile commands ---------------------------------------------------------------

void TLseForm::EndRunningCommand()
{
    // Called by the handlers that start an insertion or a load, before they create or select
    // something new. Commands that work on the current item, such as AlignFlagsClick and
    // MhkoLineToNewPolyLine, must not call it, because it clears the selection they depend on.
    IdleAction();
    if (FGrx)
        FGrx->ClearSelected();
}

// Item must already have been created in the profile. Kind is 0 for ground and grade lines, 1 for
// mandatory points and structures, and 4 for a ground line with an offset. Caption arrives
// untranslated and is translated here, so callers pass the plain literal.
void TLseForm::StartInsertion(TGrxItem& Item, int32_t Kind, const std::string& Caption)
{
    if (!FGrx)
        return;
    SetMouseFunc(401);
    // Cleared before the new item is selected, so that the item is the whole selection.
    FGrx->ClearSelected();
    Item.SelectItem();
    SelectionChanged();
    // The press position is set to where the mouse is now, so the insertion does not start from
    // the place of an older click.
    DownPos.X = MouseX;
    DownPos.Y = MouseY;
    BeginInsertItem(Kind, TranslateText(Caption));
    UpdateCursor();
}

void TLseForm::NewMhkoLineClick(bool Offset)
{
    if (!Lse || !FGrx)
        return;
    EndRunningCommand();
    TMhkoLine* line = Lse->NewMLine();
    if (Offset) {
        FGrx->CurrentData.PreState = 0;  // the first ground line is the source
        StartInsertion(*line, 4, "Νέο έδαφος");
        // Set again after StartInsertion, which changes the selection on its way; the state is
        // thus zero both when the insertion begins and when this handler ends.
        FGrx->CurrentData.PreState = 0;
    } else {
        StartInsertion(*line, 0, "Νέο έδαφος");
    }
}

void TLseForm::NewPolyLineClick()
{
    if (!Lse)
        return;
    EndRunningCommand();
    StartInsertion(*Lse->NewPLine(), 0, "Νέα πολυγωνική");
}

void TLseForm::AlignFlagsClick()
{
    // The command needs a flag as the current item: its grade line is the one aligned, and the
    // flag itself is the pattern for the others. Another item, or none, ends the command silently.
    auto* flag = FGrx ? dynamic_cast<TPIFlag*>(FGrx->CurrentItem()) : nullptr;
    TPolyLine* grade = flag ? flag->Line() : nullptr;
    if (!grade)
        return;
    TL_AlignFlagsForm form(this);
    if (ShowModal(form) != QDialog::Accepted)
        return;
    const int i = form.ItemIndex();
    // One step, none when the flags stood so already.
    ProfileStep(TranslateText("Ευθυγράμμιση σημαιών"), {grade}, [&] {
        // Choice 1 gives KmH, choice 2 KmDy, and everything else Km, including the -1 of an empty
        // choice. The height passed is the flag's y plus its own offset: with y at 100 and Dy() at
        // 12 it is 112.
        grade->AllignFlags(i == 1 ? flalMode::KmH : i == 2 ? flalMode::KmDy : flalMode::Km, flag->_dy,
                           flag->y() + flag->Dy());
    });
    DoChange();
    FGrx->ChangeWorld();
}

void TLseForm::InsertPolyLineFromRoadClick()
{
    if (!Lse)
        return;
    EndRunningCommand();
    TfrmSelectRoad form(this);
    form.Ergo = Lse->Project();
    form.Lse = Lse;
    // The dialog adds the line to the profile itself. Comparing the count before and after tells
    // an accepted dialog that made a line from one that made none, and in the second case no step
    // is recorded.
    const int64_t before = Lse->PLines.Count();
    if (ShowModal(form) != QDialog::Accepted || Lse->PLines.Count() == before)
        return;
    if (TUndo* undo = GetUndo()) {
        undo->NewBlock(TranslateText("Νέα Πολυγωνική από Προβολή"));
        // Relies on the new line standing last in the list.
        undo->AddAction(atCreated, Lse->PLines.Last());
        undo->BlockDone();
    }
    DoChange();
    SelectionChanged();
}

void TLseForm::NewMandatoryPointClick()
{
    if (!Lse)
        return;
    EndRunningCommand();
    StartInsertion(*Lse->NewMandatoryPoint(), 1, "Νέο υποχρεωτικό σημείο");
}

// First half of placing a structure. The records are copied before NewTexniko runs, so the copy
// shows the profile without the new structure; InsertionCompleted uses it as the "before" side of
// the step.
void TLseForm::NewTexnikoClick()
{
    if (!Lse)
        return;
    EndRunningCommand();
    // The structure takes its number when it is placed: one given up
    // leaves the project's counter as it was.
    FStructuresBefore = Lse->StructuresState.CloneObject();
    StartInsertion(*Lse->NewTexniko(false), 1, "Νέο τεχνικό");
}

// Called for items of other kinds too. After the base class has done its part, just a structure
// that belongs to this profile goes on to get a step and a message.
void TLseForm::InsertionCompleted(TGrxItem& Item, int32_t Kind)
{
    TCommonForm::InsertionCompleted(Item, Kind);
    auto* structure = dynamic_cast<TLseTexniko*>(&Item);
    // Taken out of the field before the tests below, so the copy is dropped whatever item was
    // completed. It cannot be left over and paired with a later insertion.
    std::unique_ptr<TCloneable> before = std::move(FStructuresBefore);
    if (!structure || !Lse || structure->Owner != Lse || !before)
        return;
    // The history keeps the structures' records, never the structure:
    // whatever deletes it later leaves this step whole.
    if (TUndo* undo = GetUndo())
        undo->AddModifiedStep(TranslateText("Νέο τεχνικό"), &Lse->StructuresState, std::move(before));
    // The station shown is the structure's position plus the profile's start: position 250 with a
    // start of 1000 reads as station 1250.
    const std::string made = TranslateTextFmt(
        "Νέο τεχνικό «%s» στη Χ.Θ. %s.", {structure->Name(), StationTextDec(structure->KmPos() + Lse->StartKilometer())});
    // A registered hook takes over the message; the form shows it itself only when there is none.
    if (const auto& say = LseEditHooks().Message)
        say(*this, made);
    else
        AddFormMessage(made, nullptr, true);
    DoChange();
}

// Tool is the row of the button in the table of BuildToolBars. An unknown number starts nothing
// and just leaves the mouse function reset.
void TLseForm::DrawingToolClick(int32_t Tool)
{
    EndRunningCommand();
    SetMouseFunc(401);
    switch (Tool) {
    case 0: mi_NewLineClick(); break;
    case 1: mi_NewArc1Click(); break;
    case 2: mi_NewCircleClick(); break;
    case 3: mi_NewEllipseArcClick(); break;
    case 4: mi_NewEllipse2Click(); break;
    case 5: mi_NewTextClick(); break;
    case 6: mi_NewImageClick(); break;
    default: break;
    }
    // If the tool left no preview running, there is nothing to place, and the mouse goes back from
    // the insertion function to 0. This has to be asked after the tool's handler, which is what
    // starts the preview.
    if (FGrx && !FGrx->PreviewMode)
        SetMouseFunc(0);
    UpdateCursor();
}

void TLseForm::DelAllMandatoryPointsClick()
{
    if (!Lse || !FGrx)
        return;
    if (Lse->MandatoryPoints.Empty())
        return;
    // The selection must not keep pointing at a point that is about to be deleted. Other selected
    // items are left alone.
    if (dynamic_cast<TMandatoryPoint*>(FGrx->CurrentItem()))
        FGrx->ClearSelected();
    // One block of the profile's history, so that the deletion can be undone.
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Διαγραφή Όλων") + " " + TranslateText("Υποχρεωτικών Σημείων"));
        // Recording the deletion is also what takes the point out of the list, so the first one is
        // fetched anew in each round: three points take three rounds. The loop would not end if
        // AddAction left the list as it was.
        while (!Lse->MandatoryPoints.Empty())
            undo->AddAction(atDeleted, Lse->MandatoryPoints.First());
        undo->BlockDone();
    } else {
        Lse->DelAllMandatoryPoints();
    }
    DoChange();
    SelectionChanged();
}

void TLseForm::DelAllTexnikaClick()
{
    if (!Lse || !FGrx || Lse->Texnika.Empty())
        return;
    if (dynamic_cast<TLseTexniko*>(FGrx->CurrentItem()))
        FGrx->ClearSelected();
    // One step of the profile's history that keeps the structures'
    // records; without a history the project is saved whatever it says.
    TUndo* undo = GetUndo();
    // Copied before the deletion, since afterwards there would be no records left for Undo to
    // restore. With no history the copy is not needed and stays null.
    std::unique_ptr<TCloneable> before = undo ? Lse->StructuresState.CloneObject() : nullptr;
    Lse->DellAllTexnika();
    if (undo)
        undo->AddModifiedStep(TranslateText("Διαγραφή Όλων") + " " + TranslateText("Τεχνικών"), &Lse->StructuresState,
                              std::move(before));
    if (Project) {
        if (!undo)
            Project->ForceSave = true;
        // The project is told of the change in both cases; only the forced save depends on the
        // missing history.
        Project->Change();
    }
    DoChange();
    SelectionChanged();
    FGrx->ChangeWorld();
}

void TLseForm::LseOptionsClick()
{
    if (!Lse)
        return;
    TLseOptionsForm form(this);
    std::unique_ptr<ILseMassHaul> haul = MassHaulOptionsOf(*Lse);
    form.ProgramToForm(*Lse, haul.get());
    // The mass-haul object has to outlive the dialog and the second reading of saved, because both
    // use it through a plain pointer or reference.
    if (ShowModal(form) == QDialog::Accepted) {
        // What the dialog edits, as saved: the profile's options, its arc
        // radius, the road set's start chainage and the mass haul's costs.
        const auto saved = [this, &haul] {
            // A missing road set or mass haul yields the same default in both readings, so it
            // never counts as a change.
            TRoadSet* set = Lse->GetRoadSet();
            const TMassHaulCosts c = haul ? haul->Costs() : TMassHaulCosts{};
            return std::tuple{Lse->Options, Lse->DefaultArcRadius, set ? set->Options.StartKilometer : 0.0,
                              std::array{c.Lf, c.Cf, c.Lap, c.Ldan, c.m}};
        };
        // Read before FormToProgram overwrites the values. The project is marked only if the two
        // readings differ: raising the arc radius from 500 to 600 marks it, pressing OK on
        // untouched fields does not.
        const auto before = saved();
        form.FormToProgram(*Lse);
        if (Project && saved() != before) {
            Project->MarkChanged();
            Project->Change();
        }
        if (TInspector2Form* inspector = GetInspectorForm())
            inspector->Refill();
    }
    // Runs after a cancelled dialog as well.
    UpdateControls();
}

// Copies a grade line into a new ground line, one height per section. The source is the selected
// grade line or, when none is selected, the profile's current one.
void TLseForm::RedLineToNewMhkoLine()
{
    if (!Lse)
        return;
    TPolyLine* grade = FGrx ? dynamic_cast<TPolyLine*>(FGrx->CurrentItem()) : nullptr;
    if (!grade)
        grade = Lse->Tex();
    // Tested before NewMLine, since the first ground line supplies the fallback heights and must
    // exist already. A missing ground line is reported, a missing grade line ends the command
    // silently.
    if (Lse->MLines.Empty()) {
        ShowMessageBox(TranslateText("Δεν υπάρχει μηκοτομή."), TMsgKind::Error);
        return;
    }
    if (!grade)
        return;
    TMhkoLine* first = Lse->MLines.First();
    TMhkoLine* line = Lse->NewMLine();
    // The loop indexes both the points and the sections, so it stops at the shorter: 40 points and
    // 42 sections give 40 heights.
    const int64_t n = std::min<int64_t>(first->Points.Count(), Lse->SectionsCount());
    for (int64_t i = 0; i < n; ++i) {
        double h = 0;
        // A negative result means that the grade line gives no height at this station. The new
        // line then runs 5.0 above the ground there: a ground height of 102.3 becomes 107.3.
        if (grade->Curve.YatX(Lse->Sections[i]->x, h) < 0)
            h = first->Points[i]->y + 5.0;
        line->Addpoint(-1, h, true);
    }
    if (TUndo* undo = GetUndo()) {
        undo->NewBlock(TranslateText("Αντιγραφή ερυθράς σε νέο έδαφος"));
        undo->AddAction(atCreated, line);
        undo->BlockDone();
    }
    DoChange();
    UpdateControls();
}

// The opposite copy, from ground to grade. It has no fallback: the ground line must be the current
// item.
void TLseForm::MhkoLineToNewPolyLine()
{
    if (!Lse || !FGrx)
        return;
    auto* ground = dynamic_cast<TMhkoLine*>(FGrx->CurrentItem());
    if (!ground)
        return;
    // Asked before the new line exists, so that the answer concerns the lines that were there
    // before.
    const bool hadCurrent = Lse->Tex() != nullptr;
    TPolyLine* grade = Lse->NewPLine();
    const int64_t n = std::min<int64_t>(ground->Points.Count(), Lse->SectionsCount());
    for (int64_t i = 0; i < n; ++i)
        if (TLsePolyPI* pi = grade->Addpoint(-1, Lse->Sections[i]->x, ground->Points[i]->y))
            pi->SetRadius(0);
    // Computed once, after the points and their zero radii are in place, because the result
    // depends on the neighbouring points too.
    grade->CalcAllPIs();
    // With no current grade line before, the first in the list becomes current; in a profile that
    // had no grade line at all, that is the new one. An existing choice is left as it is.
    if (!hadCurrent)
        Lse->SetCurrentPoly(0);
    if (TUndo* undo = GetUndo()) {
        undo->NewBlock(TranslateText("Αντιγραφή εδάφους σε νέα πολυγωνική"));
        undo->AddAction(atCreated, grade);
        undo->BlockDone();
    }
    DoChange();
    UpdateControls();
}

void TLseForm::LockSegClick(bool Lock)
{
    if (!Lse || !FGrx)
        return;
    // Locking needs the print layout, exactly one selected ground line and a current index that is
    // a real section: with 42 sections, 0 to 41. The count is tested before front(), which must
    // not be called on an empty selection.
    if (Lse->LseMode == 1 && FGrx->SelectedCount() == 1 && dynamic_cast<TMhkoLine*>(FGrx->SelectedItems.front()) &&
        FGrx->CurrentData.Item >= 0 && FGrx->CurrentData.Item < Lse->SectionsCount()) {
        if (Lock)
            Lse->Lock(FGrx->CurrentData.Item);
        else
            Lse->UnLock(FGrx->CurrentData.Item);
        DoChange();
    }
    // Done even when nothing was locked, so the view is redrawn after each click. The regions are
    // found before the redraw, which should show the new ones.
    FGrx->FindClippingRegions();
    FGrx->ChangeWorld();
}

void TLseForm::UnLockAllClick()
{
    if (!Lse || !FGrx || Lse->LseMode != 1)
        return;
    Lse->UnLockAll();
    FGrx->FindClippingRegions();
    DoChange();
    FGrx->ChangeWorld();
}

void TLseForm::FlagsShowAllClick(bool Show)
{
    if (!Lse || !FGrx)
        return;
    // Works on the profile's current grade line, not on the selected one. The entry named as a
    // deletion merely hides the flags, which is why the opposite entry can bring them back.
    // ProfileStep records no step if they already stood that way.
    if (TPolyLine* grade = Lse->Tex())
        ProfileStep(TranslateText(Show ? "Επαναφορά Όλων" : "Διαγραφή Όλων") + ": " + TranslateText("Σημαίες"),
                    {grade}, [&] {
                        if (Show)
                            grade->ShowAllFlags();
                        else
                            grade->HideAllFlags();
                    });
    FGrx->ClearSelected();
    UpdateControls();
    DoChange();
}

void TLseForm::LoadDrawingClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    const std::string file = ChooseCommandFile(false, FilterDrawingAsciiOpen, "RLN");
    // An empty name means that no file was chosen, and the command ends without a message. The
    // other load and save handlers follow the same rule.
    if (file.empty())
        return;
    try {
        drawing->LoadFromASCII(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    // Reached after a failed read too, so whatever came in before the exception is still treated
    // as a change and shown.
    DoChange();
    UpdateControls();
}

void TLseForm::SaveDrawingClick()
{
    TDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    const std::string file = ChooseCommandFile(true, FilterDrawingAsciiSave, "RLN");
    if (file.empty())
        return;
    try {
        drawing->SaveToASCII(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

// Mhko chooses between a ground line (true) and a grade line (false). The history's step is put
// together after a successful read, from a copy taken before it.
void TLseForm::LoadLineClick(bool Mhko)
{
    if (!Lse)
        return;
    EndRunningCommand();
    TL_SelectLineInOutForm form(this, Lse, true, Mhko);
    if (ShowModal(form) != QDialog::Accepted)
        return;
    const int32_t line = form.ResultLine;
    // Text and CSV files serve both kinds of line; the profile format is offered for grade lines
    // alone.
    std::string filter = FilterText + "|" + FilterCsv;
    if (!Mhko)
        filter += "|" + FilterProfile;
    const std::string file = ChooseCommandFile(false, filter, "txt");
    if (file.empty())
        return;
    // What the file replaces as it was (the stations with the ground
    // lines' points, or the grade line read into), for the history's step.
    TUndo* undo = GetUndo();
    const int64_t lines = Mhko ? Lse->MLines.Count() : Lse->PLines.Count();
    // A ground import keeps the whole station state, whichever line was picked. A grade import
    // keeps just the line it reads into; an index outside the list means there is none to replace,
    // and the pointer stays null.
    TCloneable* replaced = Mhko ? static_cast<TCloneable*>(&Lse->StationsState)
                           : line >= 0 && line < Lse->PLines.Count() ? Lse->PLines[line]
                                                                     : nullptr;
    std::unique_ptr<TCloneable> before = undo && replaced ? replaced->CloneObject() : nullptr;
    try {
        // A refused file or an exception leaves here, before a block is opened, so a failed import
        // adds no step.
        if (!(Mhko ? Lse->LoadMhkoFromFile(file, line) : Lse->LoadPolyFromFile(file, line)))
            return;
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    if (undo) {
        undo->NewBlock(TranslateText("Εισαγωγή#File Import#") + " " +
                       TranslateText(Mhko ? "Μηκοτομής Εδάφους" : "Πολυγωνικής"));
        if (before)
            undo->AddModified(replaced, std::move(before));
        // A larger count than before shows that the import made a line of its own: two ground
        // lines before and three after record the third as created. The step may hold this
        // together with the changed stations.
        if (Mhko && Lse->MLines.Count() > lines)
            undo->AddAction(atCreated, Lse->MLines.Last());
        if (!Mhko && Lse->PLines.Count() > lines)
            undo->AddAction(atCreated, Lse->PLines.Last());
        undo->BlockDone();
    }
    DoChange();
    UpdateControls();
    // The view shows what came in, wherever it lies.
    if (FGrx) {
        // The limits come first, because the zoom that follows fits the view to them.
        FGrx->ReCalcLimits();
        FGrx->ZoomExtents();
        FGrx->ChangeWorld();
    }
}

void TLseForm::SaveLineClick(int32_t What)
{
    // The current ground line (0), the current grade line (1) or the grade
    // line in the ".S02" form (2).
    if (!Lse)
        return;
    const std::string filter = What == 2 ? FilterProfile : FilterTextCsvAll;
    const std::string ext = What == 2 ? "s02" : "txt";
    const std::string file = ChooseCommandFile(true, filter, ext);
    if (file.empty())
        return;
    try {
        bool written = false;
        if (What == 0)
            written = Lse->SaveMhkoToFile(file, Lse->CurrentMhko);
        else if (What == 1)
            written = Lse->SavePolyToFile(file, Lse->CurrentPoly());
        else
            written = Lse->SavePolyToFileS02(file, Lse->CurrentPoly());
        // A false result means that there was no line to write and gets one fixed message for the
        // three kinds. Failures that throw are reported below with their own text.
        if (!written)
            ShowMessageBox(TranslateText("Δεν υπάρχει μηκοτομή."), TMsgKind::Error);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

// Brings the window into the print layout where the command needs it and then runs the registered
// command, with both parts inside one history step.
void TLseForm::PrintCommand(const std::string& Name)
{
    if (!Lse)
        return;
    // The pages the print layout lays out when first entered belong to the
    // command's step.
    PrintStep(Name, [this, Name] {
        const int mode = Lse->LseMode;
        // The print preferences leave the profile mode, the print command
        // the profile and drawing modes, for the print layout first.
        const bool toPrint = Name == "mi_LsePrintPrefs" ? mode == 0 : mode == 0 || mode == 4;
        // From the drawing mode (4) the preview switches to the print layout while the preferences
        // open where they are; from the profile mode (0) both switch. Modes 1, 2 and 3 are left as
        // they are.
        if (toPrint) {
            bt_PrintState->setChecked(true);
            ModeButtonClick(1);
            // ModeButtonClick may leave the mode unchanged, so the result is read again. The
            // preview then stops, while the preferences still open. Returning here ends just the
            // lambda, and PrintStep closes its block as usual.
            if (Lse->LseMode != 1 && Name == "mi_lsePrintPreview")
                return;  // no print layout and no mass-haul line
        }
        RunRegistered(Name);
    });
}

}  // namespace vialtro
