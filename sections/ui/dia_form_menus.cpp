// The section window's tool bars and its menu DiaMenu. The entries the
// window carries out itself are bound to its handlers; every other entry
// runs the command registered under its caption (SectionCommands) and is
// disabled while there is none.
#include "sections/ui/dia_form.h"

#include "core/translate.h"
#include "engine/qt/polyra_control.h"
#include "sections/project/sec_project_model.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/section_commands.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <string_view>

namespace vialtro {

namespace {

// Builds display text from a source literal: TranslateText runs on the raw text first and
// FinishText on its result, so a marker such as "#CSEC hint#" is still part of the string when the
// translation is looked up. Use the result for display only. Command keys further down are the raw
// literals and never pass through here.
QString Tr(const char* Text) { return QString::fromStdString(FinishText(TranslateText(Text))); }

}  // namespace

// Creates the bars in two containers, pnSecTop for the horizontal ones and pnSecSide for the
// vertical ones, and fits both around PolyraControl at the end. The form's layout must therefore
// exist and already hold PolyraControl when this runs. The widgets get Qt parents, so the form
// frees them; the members are plain pointers to them.
void TDiaForm::BuildToolBars()
{
    // Makes an empty, named bar. Horizontal bars start with a fixed width policy; the track bar's
    // tool bar and the two long bars replace it below, so a new bar that should stretch or shrink
    // has to do the same.
    const auto bar = [](QWidget* parent, const char* name, Qt::Orientation o = Qt::Horizontal) {
        auto* t = new QToolBar(parent);
        t->setObjectName(name);
        t->setOrientation(o);
        t->setToolButtonStyle(o == Qt::Horizontal ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextOnly);
        if (o == Qt::Horizontal)
            t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return t;
    };
    // A button of the window's own command; the buttons remember their
    // commands for the replay.
    const auto button = [](QToolBar* t, const char* name, const char* hint, auto onClick) {
        // The hint serves as both caption and tool tip, because the bars show text only.
        QAction* a = t->addAction(Tr(hint));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        ConnectToolButtonCommand(*t, *a, onClick);
        return a;
    };
    // A button whose command is registered elsewhere, under the caption of
    // its menu entry.
    const auto registered = [this, button](QToolBar* t, const char* name, const char* hint, const char* command) {
        // The key is copied into a std::string that the click lambda captures by value, so a later
        // click does not depend on this function's arguments.
        const std::string key = command;
        QAction* a = button(t, name, hint, [this, key] { RunRegistered(key); });
        // The raw key stays on the action as a property, so code that holds just the action can
        // tell which command it stands for. The enabled state set next is a snapshot: a command
        // registered after this point does not change it by itself.
        a->setProperty("secCommand", QString::fromStdString(key));
        a->setEnabled(SectionCommandRegistered(key));
        return a;
    };

    auto* top = new QWidget(this);
    top->setObjectName("pnSecTop");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // The bar that switches between sections and typicals. With MenuButtonPopup the arrow opens
    // the menu, while a click on the button itself emits clicked and toggles the mode.
    D_StateToolbar = bar(top, "D_StateToolbar");
    btn_FormState = new QToolButton(D_StateToolbar);
    btn_FormState->setObjectName("btn_FormState");
    btn_FormState->setToolTip(Tr("Κατάσταση"));
    btn_FormState->setPopupMode(QToolButton::MenuButtonPopup);
    pmFormState = new QMenu(btn_FormState);
    pmFormState->setObjectName("pmFormState");
    pmFormState->addAction(Tr("Διατομές"), this, [this] { SetModeClick(ssSections); })->setObjectName("pm_Diatomes");
    pmFormState->addAction(Tr("Τυπικές"), this, [this] { SetModeClick(ssTypicals); })->setObjectName("pm_Typikes");
    btn_FormState->setMenu(pmFormState);
    btn_FormState->setText(Tr("Διατομές"));
    // Any state other than ssSections leads back to ssSections, so the button always has a defined
    // target. Without a Sec there is no state to toggle and the click does nothing.
    connect(btn_FormState, &QToolButton::clicked, this, [this] {
        if (Sec)
            SetModeClick(Sec->State() == ssSections ? ssTypicals : ssSections);
    });
    D_StateToolbar->addWidget(btn_FormState);

    SecCompositeToolbar = bar(top, "SecCompositeToolbar");
    btnPickRoad = new QToolButton(SecCompositeToolbar);
    btnPickRoad->setObjectName("btnPickRoad");
    btnPickRoad->setToolTip(Tr("Επιλογή δρόμου"));
    btnPickRoad->setPopupMode(QToolButton::MenuButtonPopup);
    pmPickRoad = new QMenu(btnPickRoad);
    pmPickRoad->setObjectName("pmPickRoad");
    btnPickRoad->setMenu(pmPickRoad);
    // The road menu has no entries at this point, so there is nothing to step through yet.
    btnPickRoad->setEnabled(false);
    connect(btnPickRoad, &QToolButton::clicked, this, [this] {
        // The entry after the one of the current section, the first after
        // the last.
        const QList<QAction*> entries = pmPickRoad->actions();
        // Steps cyclically through the menu. With three entries and the current section at index
        // 2, (2 + 1) % 3 gives 0, the first entry; with a single entry the step lands on that same
        // entry. Entries that are not TMenuItemSection never match, and without a Sec none does.
        for (int i = 0; i < entries.size(); ++i)
            if (auto* e = qobject_cast<TMenuItemSection*>(entries[i]); e && Sec && e->Section == Sec->Diatomh) {
                // Just the directly following entry is tried. If it is not a TMenuItemSection, the
                // click ends without a change instead of searching further.
                if (auto* next = qobject_cast<TMenuItemSection*>(entries[(i + 1) % entries.size()]))
                    PickRoadClick(next);
                // Leaving after the first match matters: PickRoadClick may change the current
                // section, and a loop that went on could then match the entry just picked and step
                // again.
                return;
            }
    });
    SecCompositeToolbar->addWidget(btnPickRoad);

    tbPickSections1 = bar(top, "tbPickSections1");
    button(tbPickSections1, "btnFind", "Εύρεση", [this] { QuickSearchClick(); });
    button(tbPickSections1, "btnPrevSection", "Προηγούμενη διατομή", [this] { PrevSectionClick(); });
    button(tbPickSections1, "btnNextSection", "Επόμενη διατομή", [this] { NextSectionClick(); });

    tbControlSections = bar(top, "tbControlSections");
    // New and copy share one handler; the flag is false for a new section and true for a copy of
    // an existing one.
    button(tbControlSections, "btnNewDia", "Νέα διατομή#CSEC hint#", [this] { NewSectionClick(false); });
    button(tbControlSections, "btnCopyDia", "Αντιγραφή διατομής#CSEC hint#", [this] { NewSectionClick(true); });
    button(tbControlSections, "btnDelDia", "Διαγραφή τρέχουσας διατομής#CSEC hint#", [this] { DeleteSectionClick(); });
    button(tbControlSections, "btnNameKm", "Αλλαγή ονόματος - Χιλ.Θέσης", [this] { NameKmClick(); });
    // The key is written without the "#CSEC hint#" marker that the hint carries. Caption and key
    // are independent strings here, so changing the hint leaves the command lookup alone.
    registered(tbControlSections, "btnPreview", "Προεπισκόπιση διατομής#CSEC hint#", "Προεπισκόπιση διατομής");
    // Uses the same key as the entry in the print menu, so the button and the entry run one
    // command. The hint differs from the key in letter case, which is why the key is spelled out
    // separately.
    registered(tbControlSections, "btnPrintXom", "Εκτύπωση πίνακα χωματισμών", "Εκτύπωση Πίνακα Χωματισμών");
    button(tbControlSections, "btnNextProblem", "Επόμενη διατομή με πρόβλημα#CSEC hint#", [this] { NextProblemClick(); });
    button(tbControlSections, "btnHelp", "Βοήθεια", [this] { HelpClick(); });

    tbControlTypical = bar(top, "tbControlTypical");
    button(tbControlTypical, "btnNewTyp", "Νέα τυπική (βασισμένη στην τρέχουσα)", [this] { NewTypikhClick(); });
    button(tbControlTypical, "btnDelTyp", "Διαγραφή τρέχουσας τυπικής", [this] { DelTypikhClick(); });
    button(tbControlTypical, "btnRenameTyp", "Αλλαγή ονόματος", [this] { RenameTypikhClick(); });
    registered(tbControlTypical, "btnPreviewTyp", "Προεπισκόπιση τυπικής διατομής", "Προεπισκόπιση τυπικής διατομής");
    registered(tbControlTypical, "btnEditTypPoint", "Διόρθωση σημείου", "Διόρθωση σημείου");
    button(tbControlTypical, "btnTypModules", "Εναλλακτική παρουσίαση τυπικής", [this] { TypModulesClick(); });
    // The action's data repeats the flag given to the handler: 1 goes with true for the fill test,
    // 0 with false for the cut test. Keep the two in step when editing either button.
    button(tbControlTypical, "btnTestFill", "Δοκιμή σε επίχωμα", [this] { TypTestClick(true); })->setData(1);
    button(tbControlTypical, "btnTestCut", "Δοκιμή σε όρυγμα", [this] { TypTestClick(false); })->setData(0);
    button(tbControlTypical, "btnTypHelp", "Βοήθεια", [this] { HelpClick(); });

    tbPickSections2 = bar(top, "tbPickSections2");
    // Replaces the fixed policy from bar, so that this bar can take the spare width of the row.
    tbPickSections2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    KmPosTrackBar = new QSlider(Qt::Horizontal, tbPickSections2);
    KmPosTrackBar->setObjectName("KmPosTrackBar");
    // A single position until a real range is set. The slider counts from 0 while the tool tip
    // counts from 1, so position 0 of 0 reads "1 / 1".
    KmPosTrackBar->setRange(0, 0);
    KmPosTrackBar->setToolTip("1 / 1");
    KmPosTrackBar->setMinimumWidth(120);
    tbPickSections2->addWidget(KmPosTrackBar);

    sxBtnToolbar = bar(top, "sxBtnToolbar");
    // Created empty and hidden; it keeps its place at the right end of the row for when it is
    // filled and shown.
    sxBtnToolbar->hide();

    // The long bars give way to the track bar on a narrow window; their
    // extension button holds what does not fit.
    for (QToolBar* t : {tbControlSections, tbControlTypical})
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (QToolBar* t : {D_StateToolbar, SecCompositeToolbar, tbPickSections1, tbControlSections, tbControlTypical})
        row->addWidget(t);
    // The only item in the row with a stretch factor, so the spare width goes to the track bar and
    // not to the buttons.
    row->addWidget(tbPickSections2, 1);
    row->addWidget(sxBtnToolbar);

    auto* side = new QWidget(this);
    side->setObjectName("pnSecSide");
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tbVertSections = bar(side, "tbVertSections", Qt::Vertical);
    button(tbVertSections, "D_btnNewLine", "Εισαγωγή γραμμής", [this] { D_btnNewLineClick(); });
    // Registered under the same key as btnTypSetFlags on the typical bar, so both buttons run one
    // command, whichever mode is active.
    registered(tbVertSections, "btnSetFlags", "Ορισμός σημαιών", "Ορισμός σημαιών");
    button(tbVertSections, "btnNewEmbado", "Εισαγωγή εμβαδού", [this] { btnNewEmbadoClick(); });
    registered(tbVertSections, "btnQuantities", "Ποσότητες", "Ποσότητες");
    registered(tbVertSections, "btnLining", "Εισαγωγή επένδυσης πρανών", "Εισαγωγή Επένδυσης Πρανών");
    button(tbVertSections, "btnBench", "Εισαγωγή αναβαθμού", [this] { BenchClick(); });
    registered(tbVertSections, "btnWall", "Εισαγωγή τοιχίου", "Εισαγωγή Τοιχίου");
    // Sides are numbered 0 for left and 1 for right here. ExistingRoadSlopesClick in the menus
    // uses 1 and 2, so the values cannot be carried over from one to the other.
    button(tbVertSections, "btnMsoLeft", "ΜΣΟ Αριστερά", [this] { MsoClick(0); });
    button(tbVertSections, "btnMsoRight", "ΜΣΟ Δεξιά", [this] { MsoClick(1); });
    button(tbVertSections, "btnVisibility", "Βελτίωση ορατότητας", [this] { VisibilityClick(); });
    // Being checkable, the action flips its checked state when triggered. ObliqueClick is called
    // without that state.
    button(tbVertSections, "btnOblique", "Λοξά μεγέθη", [this] { ObliqueClick(); })->setCheckable(true);
    button(tbVertSections, "btnCrop", "Αφαίρεση τμήματος γραμμών", [this] { CropClick(); });
    registered(tbVertSections, "btnEditLineXH", "Διόρθωση γραμμής (Χ,Η)", "Διόρθωση Γραμμής");
    // The action exists with its name and command but is not shown; setVisible(false) applies to
    // the action, so the bar leaves no gap for it.
    registered(tbVertSections, "btnStrogPranon", "Στρογγύλευση πρανών", "Στρογγύλευση πρανών")->setVisible(false);

    tbVertSectionsComposite = bar(side, "tbVertSectionsComposite", Qt::Vertical);
    registered(tbVertSectionsComposite, "btnCompPrefs", "Προδιαγραφές σύνθετης", "Προδιαγραφές Σύνθετης");
    button(tbVertSectionsComposite, "btnCompSync", "Ενημέρωση σύνθετης", [this] { SyncCompositeClick(); });
    button(tbVertSectionsComposite, "btnCompSplit", "Ενημέρωση επιμέρους", [this] { SplitCompositeClick(); });
    button(tbVertSectionsComposite, "btnCompAddSplitter", "Προσθήκη διαχωριστή", [this] { AddSplitterClick(); });

    tbVertTypical = bar(side, "tbVertTypical", Qt::Vertical);
    // The caption equals that of D_btnNewLine on the sections bar, so the key adds "τυπικής" to
    // keep the typical command apart.
    registered(tbVertTypical, "D_TypNewLine", "Εισαγωγή γραμμής", "Εισαγωγή γραμμής τυπικής");
    registered(tbVertTypical, "btnTypSetFlags", "Ορισμός σημαιών", "Ορισμός σημαιών");
    registered(tbVertTypical, "btnSortModules", "Ταξινόμηση γραμμών", "Ταξινόμηση γραμμών");

    // A fixed width keeps the side column from taking room from the engine control when the window
    // grows.
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    column->addWidget(tbVertSections);
    column->addWidget(tbVertSectionsComposite, 1);
    column->addWidget(tbVertTypical, 1);
    column->addStretch();

    // The tool bars above the engine control, the vertical bars at its left.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        // indexOf returns -1 when the control is not in this layout. The middle row is then
        // skipped and just the top bars are inserted.
        const int at = box->indexOf(PolyraControl);
        if (at >= 0) {
            // removeWidget takes the control out of the layout without deleting or hiding it. It
            // then joins the side column in a new row, which goes back in at the old index, so
            // whatever lies above or below in the form keeps its place.
            box->removeWidget(PolyraControl);
            auto* middle = new QHBoxLayout;
            middle->setContentsMargins(0, 0, 0, 0);
            middle->setSpacing(0);
            middle->addWidget(side);
            middle->addWidget(PolyraControl, 1);
            box->insertLayout(at, middle, 1);
        }
        // Done after the middle row is in, because an insertion at 0 shifts every later index by
        // one. With the control at index 0, the middle row goes in at 0 and then moves to 1
        // beneath the bars; inserting the bars first would make the saved index wrong.
        box->insertWidget(0, top);
    }
}

// Builds DiaMenu with three local helpers: sub makes a menu, item makes an entry with a handler of
// this window, and registered makes an entry that runs a command by key. Group indexes are set in
// two places, for the top menus in sub and for their entries in the closing loop.
void TDiaForm::BuildMenus()
{
    // The window's own menu is never shown: the main window merges it into
    // its menu bar by group index while the sections show. "Αρχείο" (10),
    // "Εμφάνιση" (30), "Εργαλεία" (40), "Έργο" (90) and "Εκτύπωση" (240)
    // join the main menu's of the same name; the section menus sit between
    // "Έργο" and "Εκτύπωση".
    DiaMenu = new QMenuBar(this);
    DiaMenu->setObjectName("DiaMenu");
    // Keeps Qt from handing this bar to a desktop's global menu, which on such platforms would
    // otherwise take it over.
    DiaMenu->setNativeMenuBar(false);
    DiaMenu->hide();
    // Keyed by the object name given to sub. Both tables are static, which is also why the helper
    // lambda can use topGroups without capturing it.
    static const std::map<std::string, uint8_t> topGroups = {
        {"N1", 10},          {"N6", 30},          {"mi_Tools", 40},       {"mi_Ergo", 90},
        {"mi_Leitourgies", 100}, {"mi_Mazikes", 101}, {"mi_Composite", 102}, {"mi_Params", 103},
        {"mi_DiaPrint", 240}};
    // The group given to the entries inside each top menu, keyed by the object name of the QMenu.
    // For example, entries of "N6" get 20, while the menu "N6" itself sits in group 30 of the bar.
    static const std::map<std::string, uint8_t> itemGroups = {
        {"N1", 1},         {"N6", 20},          {"mi_Tools", 50},    {"mi_Ergo", 0},     {"mi_Leitourgies", 0},
        {"mi_Mazikes", 0}, {"mi_Composite", 0}, {"mi_Params", 0},    {"mi_DiaPrint", 0}};
    const auto sub = [](QWidget* parent, const char* name, const char* caption) {
        QMenu* m = new QMenu(Tr(caption), parent);
        m->setObjectName(name);
        // The menu and its action start with the same name. Some top menus rename the action
        // afterwards, so the two can differ.
        m->menuAction()->setObjectName(name);
        if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
            bar->addMenu(m);
            // at() throws std::out_of_range for an unknown name, so a new top menu needs a row in
            // topGroups before it can be added here. Submenus take the other branch and get no
            // group from this helper.
            SetGroupIndex(*m->menuAction(), topGroups.at(name));
        } else if (auto* menu = qobject_cast<QMenu*>(parent)) {
            menu->addMenu(m);
        }
        return m;
    };
    const auto item = [](QMenu* menu, const char* name, const char* caption, auto onClick) {
        QAction* a = AddMenuItem(menu, 0, Tr(caption), onClick, QString(), 0);
        a->setObjectName(name);
        return a;
    };
    // An entry of a command registered elsewhere, by its caption.
    const auto registered = [this, item](QMenu* menu, const char* caption, const char* name = nullptr,
                                         const std::string& command = {}) {
        // Without an explicit command the raw, untranslated caption is the key, so the lookup does
        // not change with the interface language. An explicit command is needed where a caption
        // occurs twice with different meanings. The object name falls back to the caption in the
        // same way.
        const std::string key = command.empty() ? std::string(caption) : command;
        QAction* a = item(menu, name ? name : caption, caption, [this, key] { RunRegistered(key); });
        a->setProperty("secCommand", QString::fromStdString(key));
        a->setEnabled(SectionCommandRegistered(key));
        return a;
    };

    QMenu* file = sub(DiaMenu, "N1", "Αρχείο");
    // The leading separator is an action like the others, so the closing loop gives it the group
    // of this menu's entries and it stays with them when the menus are merged.
    file->addSeparator();
    QMenu* import = sub(file, "mi_DImport", "Εισαγωγή#File Import#");
    QMenu* importWorks = sub(import, "mi_DImportErg", "Τυπ. Εργασιών");
    // "Από Βιβλιοθήκη" and the entry after it appear again under the typical sections submenu, so
    // these four entries pass their own names and full command keys.
    registered(importWorks, "Από Βιβλιοθήκη", "mi_DImportErgLib", "Εισαγωγή Τυπ. Εργασιών από Βιβλιοθήκη");
    registered(importWorks, "Από Αρχεία Vialtro", "mi_DImportErgFile", "Εισαγωγή Τυπ. Εργασιών από Αρχεία Vialtro");
    QMenu* importTyp = sub(import, "mi_DImportTyp", "Τυπ. Διατομών");
    registered(importTyp, "Από Βιβλιοθήκη", "mi_DImportTypLib", "Εισαγωγή Τυπ. Διατομών από Βιβλιοθήκη");
    registered(importTyp, "Από Αρχεία Vialtro", "mi_DImportTypFile", "Εισαγωγή Τυπ. Διατομών από Αρχεία Vialtro");
    registered(import, "Διατομών", "mi_DImportDia", "Εισαγωγή Διατομών");
    QMenu* exportMenu = sub(file, "mi_DExport", "Εξαγωγή");
    registered(exportMenu, "Τυπ. Εργασιών", "mi_DExportErg", "Εξαγωγή Τυπ. Εργασιών");
    registered(exportMenu, "Τυπ. Διατομών", "mi_DExportTyp", "Εξαγωγή Τυπ. Διατομών");
    QMenu* ascii = sub(file, "mi_DImportAscii", "Εισαγωγή από ASCII");
    for (const char* c : {"Γραμμών", "Γραμμών ΧΥΗ", "Ποσοστών", "Διαγραμμάτων", "Βιβλιοθήκης Σχεδίων", "Βιβλιοθήκης Τοιχίων"}) {
        // The submenu's title is put in front to form the key: "Γραμμών" becomes "Εισαγωγή από
        // ASCII: Γραμμών". The object name stays the bare caption, which the export submenu partly
        // repeats, so identify these entries by their secCommand property and not by name.
        registered(ascii, c, nullptr, std::string("Εισαγωγή από ASCII: ") + c);
    }
    QMenu* toAscii = sub(file, "mi_DExportAscii", "Εξαγωγή σε ASCII");
    for (const char* c : {"Γραμμών", "Ποσοστών", "Εμβαδών", "Στοιχείων Διατομών", "Στοιχείων Υπολογισμού",
                          "Εφαρμοσμένων Τοιχίων", "Διαγραμμάτων", "Υδραυλικών Στοιχείων", "Βιβλιοθήκης Σχεδίων",
                          "Βιβλιοθήκης Τοιχίων", "LandXML"}) {
        // Same scheme with the export prefix, so "Γραμμών" here runs "Εξαγωγή σε ASCII: Γραμμών"
        // and does not clash with the import entry.
        QAction* a = registered(toAscii, c, nullptr, std::string("Εξαγωγή σε ASCII: ") + c);
        // The program has no LandXML export: the entry stays hidden.
        if (std::string_view(c) == "LandXML")
            a->setVisible(false);
    }
    registered(file, "Εξαγωγή σε DXF");
    QMenu* allRoads = sub(file, "mi_DAllRoads", "Όλοι οι δρόμοι");
    registered(allRoads, "Εξαγωγή Πινάκα Χωματισμών");
    // The file menu already has this caption for a different command, hence the prefixed key and
    // the separate name.
    registered(allRoads, "Εξαγωγή σε DXF", "mi_DAllRoadsDxf", "Όλοι οι δρόμοι: Εξαγωγή σε DXF");

    QMenu* view = sub(DiaMenu, "N6", "Εμφάνιση#View#");
    view->addSeparator();
    item(view, "mi_DQuickSearch", "Γρήγορη Εύρεση", [this] { QuickSearchClick(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    QMenu* tools = sub(DiaMenu, "mi_Tools", "Εργαλεία");
    registered(tools, "Στοιχεία Διατομών");
    item(tools, "mi_DTypStats", "Στατιστικά Τυπικών Διατομών", [this] { TypStatsClick(); });
    registered(tools, "Ποσοστά Προϊόντων Εκσκαφής");
    registered(tools, "Δημιουργία Διαγράμματος από Σημείο");
    QMenu* yfist = sub(tools, "mi_DYfistEpikl", "Δημιουργία Διαγρ. Επικλ. Υφ. Δρόμου");
    // The side is passed as 1 for left and 2 for right.
    item(yfist, "mi_DYfistEpiklLeft", "Αριστερά", [this] { ExistingRoadSlopesClick(1); });
    item(yfist, "mi_DYfistEpiklRight", "Δεξιά", [this] { ExistingRoadSlopesClick(2); });
    item(tools, "Δημιουργία Διαγρ. Επικλ. από Υπερύψωση", "Δημιουργία Διαγρ. Επικλ. από Υπερύψωση",
         [this] { SlopesFromSuperElevationClick(); });
    item(tools, "Αντιγραφή Στοιχείων Δρόμων", "Αντιγραφή Στοιχείων Δρόμων", [this] { CopyRoadElementsClick(); });

    QMenu* work = sub(DiaMenu, "mi_Ergo", "Έργο");
    item(work, "Ενημέρωση από Μηκοτομή", "Ενημέρωση από Μηκοτομή", [this] { UpdateFromProfileClick(); });
    item(work, "Ενημέρωση Οριζοντιογραφίας", "Ενημέρωση Οριζοντιογραφίας", [this] { UpdatePlanClick(); });

    QMenu* ops = sub(DiaMenu, "mi_Leitourgies", "Λειτουργίες");
    // Leads to the same SetModeClick as the state button and its popup, so a change to mode
    // switching belongs in that handler.
    item(ops, "mi_DStateDiatomes", "Διατομές", [this] { SetModeClick(ssSections); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    item(ops, "mi_DStateTypikes", "Τυπικές", [this] { SetModeClick(ssTypicals); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
    ops->addSeparator();
    item(ops, "mi_DSecPanel", "Στοιχεία Διατομής", [this] { SectionPanelClick(); });
    item(ops, "mi_DCalc", "Υπολογισμός", [this] { CalcClick(); });
    registered(ops, "Διόρθωση Σημείου");
    // Shares its key with btnEditLineXH on the vertical bar, although the button's caption is
    // longer.
    registered(ops, "Διόρθωση Γραμμής");
    ops->addSeparator();
    item(ops, "mi_DAddCurve", "Εισαγωγή Γραμμής", [this] { mi_DAddCurveClick(); });
    item(ops, "mi_DAddEmbado", "Εισαγωγή Εμβαδού", [this] { btnNewEmbadoClick(); });
    registered(ops, "Εισαγωγή Επένδυσης Πρανών");
    item(ops, "Εισαγωγή Αναβαθμού", "Εισαγωγή Αναβαθμού", [this] { BenchClick(); });
    registered(ops, "Εισαγωγή Τοιχίου");
    registered(ops, "Ποσότητες");

    QMenu* batch = sub(DiaMenu, "mi_Mazikes", "Μαζικές λειτουργίες");
    // Renames just the action. The QMenu keeps "mi_Mazikes", which the closing loop needs to find
    // the group in itemGroups; the same holds for the other top menus renamed below.
    batch->menuAction()->setObjectName("Μαζικές λειτουργίες");
    // The caption is the same as that of the single calculation in the operations menu, so the key
    // "Μαζικός Υπολογισμός" tells the batch command apart.
    registered(batch, "Υπολογισμός", "mi_DMazCalc", "Μαζικός Υπολογισμός");
    // Captions double as keys here, markers included: the ground entry is looked up as "Έδαφος από
    // Εγκάρσιες Κλίσεις#CSEC#", so its command has to be registered with the marker.
    for (const char* c : {"Ανάθεση Σχεδίων", "Εισαγωγή Αναβαθμών", "Εισαγωγή Τοιχίων", "Εισαγωγή Εξυγιάνσεων",
                          "Εισαγωγή Θεμελιώσεων", "Διαχείριση ΜΣΟ", "Διαχείριση Γραμμών", "Διαχείριση Διατομών",
                          "Βελτίωση Ορατότητας", "Έδαφος από Εγκάρσιες Κλίσεις#CSEC#",
                          "Αποστολή Γραμμών (Συνθ. Διατομές)", "Αφαίρεση Τμήματος Γραμμών",
                          "Διαχείριση Ομάδων Διατομών", "Στρογγύλευση Πρανών"})
        registered(batch, c);

    QMenu* composite = sub(DiaMenu, "mi_Composite", "Σύνθετος");
    composite->menuAction()->setObjectName("Σύνθετος");
    registered(composite, "Προδιαγραφές Σύνθετων");
    // The plural captions call the handlers for all composites; the singular ones further down
    // share SyncCompositeClick and SplitCompositeClick with the composite tool bar.
    item(composite, "Ενημέρωση Σύνθετων από Επιμέρους", "Ενημέρωση Σύνθετων από Επιμέρους",
         [this] { JoinAllCompositesClick(); });
    item(composite, "Ενημέρωση Επιμέρους από Σύνθετες", "Ενημέρωση Επιμέρους από Σύνθετες",
         [this] { SplitAllCompositesClick(); });
    item(composite, "Συγχρονισμός Τυπ. Εργασιών", "Συγχρονισμός Τυπ. Εργασιών", [this] { SyncCompositeWorksClick(); });
    registered(composite, "Προδιαγραφές Σύνθετης");
    item(composite, "Ενημέρωση Σύνθετης", "Ενημέρωση Σύνθετης", [this] { SyncCompositeClick(); });
    item(composite, "Ενημέρωση Επιμέρους", "Ενημέρωση Επιμέρους", [this] { SplitCompositeClick(); });
    item(composite, "Αναδημιουργία Συνδέσμων", "Αναδημιουργία Συνδέσμων", [this] { RebuildCompositeLinksClick(); });

    QMenu* params = sub(DiaMenu, "mi_Params", "Παράμετροι");
    params->menuAction()->setObjectName("Παράμετροι");
    for (const char* c : {"Τυπικές Εργασίες", "Βιβλιοθήκη Σχεδίων", "Βιβλιοθήκη Τοιχίων", "Προδιαγραφές Δρόμου"})
        registered(params, c);

    QMenu* print = sub(DiaMenu, "mi_DiaPrint", "Εκτύπωση");
    registered(print, "Προδιαγραφές Εκτύπωσης");
    registered(print, "Εκτύπωση Διατομών");
    registered(print, "Εκτύπωση Πίνακα Χωματισμών");

    ops->menuAction()->setObjectName("Λειτουργίες");
    // Every entry of a top menu in its group.
    for (QAction* topAction : DiaMenu->actions())
        if (QMenu* m = topAction->menu()) {
            // Runs last, since an entry added to a top menu afterwards would get no group. Only
            // direct entries are covered: a submenu's own action gets the index, the entries
            // inside it do not. A menu missing from itemGroups is passed over without an error,
            // unlike the at() lookup in sub.
            const auto it = itemGroups.find(m->objectName().toStdString());
            if (it != itemGroups.end())
                for (QAction* a : m->actions())
                    SetGroupIndex(*a, it->second);
        }
}

}  // namespace vialtro
