// The road specifications dialog: its controls, filling them from a road's
// options or a template, and writing them back.
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/ui/road_form.h"

#include "ui/line_edit_numbers.h"

#include "core/edit_helpers.h"
#include "core/file_error_text.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/road_templates.h"
#include "core/translate.h"
#include "document/color_scale.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/transition_curve.h"
#include "platform/atomic_file.h"
#include "road/horiz.h"
#include "ui/screen_fit.h"
#include "ui/workwindow/menu_tools.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Tr(const char* s) { return Q(TranslateText(s)); }

// What a change of a control asks to be calculated again.
enum TFlag { fNone, fEpikl, fWidths, fSwept, fDiaplaces, fRadius };

// One row describes a number edited as text. BuildControls, FillControls and ReadControls all loop
// over the same table, so a new row gives a field its control, its filling and its reading without
// further code.
struct TRealField {
    // The name is at once the object name and the key in FEdits, FLabels and FFilledTexts, so it
    // must be unique among the edits.
    const char* Name;
    const char* Caption;
    // A pointer to member lets the same row serve whichever options object is passed: the working
    // copy, a template or a road's own.
    double TRoadOptions::*Field;
    // The index of the page in BuildControls. It must stay within the eight pages there, as it is
    // used to index the array of form layouts without a check.
    int Tab;
    TFlag Flag;
    // Rows that leave the hint out get a null pointer, for which no tool tip is set.
    const char* Hint = nullptr;
};

// Tabs: 0 "Γενικά", 1 "Πλάτη", 2 "Κλίσεις", 3 "Διάγραμμα", 4 "Πύκνωση",
// 5 "Λήψη Εδάφους", 6 "Κορυφή", 7 "Ανάλυση Κλίσεων".
const TRealField RealFields[] = {
    {"DesignSpeed", "Ταχύτητα μελέτης (km/h)", &TRoadOptions::DesignSpeed, 0, fRadius},
    {"AllowedSpeed", "Επιτρεπ. Ταχύτητα (km/h)", &TRoadOptions::AllowedSpeed, 0, fNone},
    {"Friction", "Συντ. πλευρικής τριβής", &TRoadOptions::Friction, 0, fRadius},
    {"NeededVisLengthMul", "Προσαύξ. ορατότητας", &TRoadOptions::NeededVisLengthMul, 0, fNone},
    {"PlatosLeft", "Πλάτος οδοστρώματος αριστερά", &TRoadOptions::PlatosLeft, 1, fWidths},
    {"PlatosRight", "Πλάτος οδοστρώματος δεξιά", &TRoadOptions::PlatosRight, 1, fWidths},
    {"ErismaLeft", "Πλάτος ερείσματος αριστερά", &TRoadOptions::ErismaLeft, 1, fWidths},
    {"ErismaRight", "Πλάτος ερείσματος δεξιά", &TRoadOptions::ErismaRight, 1, fWidths},
    {"NisidaLeft", "Νησίδα Αριστερά", &TRoadOptions::NisidaLeft, 1, fWidths},
    {"NisidaRight", "Νησίδα δεξιά", &TRoadOptions::NisidaRight, 1, fWidths},
    {"PlatosCircLeft", "Πλάτος κυκλοφορίας αριστερά", &TRoadOptions::PlatosCircLeft, 1, fEpikl},
    {"PlatosCircRight", "Πλάτος κυκλοφορίας δεξιά", &TRoadOptions::PlatosCircRight, 1, fEpikl},
    {"LeaLeft", "Λωρίδα έκτ. ανάγκης αριστερά", &TRoadOptions::LeaLeft, 1, fWidths},
    {"LeaRight", "Λωρίδα έκτ. ανάγκης δεξιά", &TRoadOptions::LeaRight, 1, fWidths},
    {"SecAxisLeft", "Απόστ. άξονα αριστερού ρεύματος", &TRoadOptions::SecAxisLeft, 1, fWidths},
    {"SecAxisRight", "Απόστ. άξονα δεξιού ρεύματος", &TRoadOptions::SecAxisRight, 1, fWidths},
    {"CircLane", "Πλάτος λωρίδας κυκλοφορίας", &TRoadOptions::CircLane, 1, fWidths},
    {"SweptPathDistLeft", "Απόσταση τροχιάς αριστ. ρεύματος", &TRoadOptions::SweptPathDistLeft, 1, fSwept},
    {"SweptPathDistRight", "Απόσταση τροχιάς δεξ. ρεύματος", &TRoadOptions::SweptPathDistRight, 1, fSwept},
    {"EpNormLeft", "Οδοστρώματος αριστερά", &TRoadOptions::EpNormLeft, 2, fEpikl, "Θετική τιμή για καθοδική επίκλιση"},
    {"EpNormRight", "Οδοστρώματος δεξιά", &TRoadOptions::EpNormRight, 2, fEpikl, "Θετική τιμή για καθοδική επίκλιση"},
    {"EpErismaLeft", "Ερείσματος αριστερά", &TRoadOptions::EpErismaLeft, 2, fEpikl,
     "Θετική τιμή για καθοδική επίκλιση"},
    {"EpErismaRight", "Ερείσματος δεξιά", &TRoadOptions::EpErismaRight, 2, fEpikl,
     "Θετική τιμή για καθοδική επίκλιση"},
    {"MaxEpCurve", "Μέγιστη επίκλιση καμπύλης", &TRoadOptions::MaxEpCurve, 2, fEpikl,
     "Θετική τιμή για επίκλιση προς το εσωτερικό"},
    {"DsMax", "Μέγιστη πρόσθετη κλίση οριογραμμών (Δs max)", &TRoadOptions::DsMax, 2, fEpikl},
    {"DsMin", "Ελάχιστη πρόσθετη κλίση οριογραμμών (Δs min)", &TRoadOptions::DsMin, 2, fEpikl},
    {"DsCycle", "Πρόσθετη κλίση οριογραμμών (ελλείψει τόξου συναρμογής)", &TRoadOptions::DsCycle, 2, fEpikl},
    {"EpiklInLine", "Μεταβολή επίκλισης στην ευθυγραμμία % (ελλείψει τόξου συναρμογής)", &TRoadOptions::EpiklInLine,
     2, fEpikl},
    {"EpiklDiff", "Διαφορά επικλίσεων στην αιχμή", &TRoadOptions::EpiklDiff, 2, fEpikl},
    {"EpiklOuterCurve", "Επίκλιση στο εξωτερικό καμπύλης", &TRoadOptions::EpiklOuterCurve, 2, fEpikl},
    {"SuperElevation", "Υπερύψωση (m)", &TRoadOptions::SuperElevation, 2, fEpikl},
    {"UnionDistOmoropes", "Μεταξύ ομόρροπων καμπυλών", &TRoadOptions::UnionDistOmoropes, 3, fEpikl},
    {"UnionDistAntiropes", "Μεταξύ αντίρροπων καμπυλών", &TRoadOptions::UnionDistAntiropes, 3, fEpikl},
    {"DiaLineStep", "Πύκνωση στην ευθυγραμμία ανά (m)", &TRoadOptions::DiaLineStep, 4, fDiaplaces},
    {"DiaCurveStep", "Πύκνωση στην καμπύλη ανά (m)", &TRoadOptions::DiaCurveStep, 4, fDiaplaces},
    {"DiaRestLength", "Ελάχ. διάστημα στο τέλος τμήματος (m)", &TRoadOptions::DiaRestLength, 4, fDiaplaces},
    {"DiaFixedDist", "Ελάχιστη απόσταση από χαρακτηριστική διατομή (m)", &TRoadOptions::DiaFixedDist, 4,
     fDiaplaces},
    {"DiaZoneLength", "Μήκος ζώνης διατομής", &TRoadOptions::DiaZoneLength, 5, fNone},
    {"DiaZoneWidthLeft", "Πλάτος διατομής αριστερά", &TRoadOptions::DiaZoneWidthLeft, 5, fNone},
    {"DiaZoneWidthRight", "Πλάτος διατομής δεξιά", &TRoadOptions::DiaZoneWidthRight, 5, fNone},
    {"DiaDEMSecPointsReduction", "Μείωση σημείων από DEM", &TRoadOptions::DiaDEMSecPointsReduction, 5, fNone},
    {"SlopeMaxSamplingStep", "Μέγιστο βήμα (m)", &TRoadOptions::SlopeMaxSamplingStep, 7, fNone},
    {"SlopeMinSamplingStep", "Ελάχιστο βήμα (m)", &TRoadOptions::SlopeMinSamplingStep, 7, fNone},
};

// The counterpart of TRealField for check boxes, keyed in FChecks. It carries no hint.
struct TBoolField {
    const char* Name;
    const char* Caption;
    bool TRoadOptions::*Field;
    int Tab;
    TFlag Flag;
};

// The order of the rows is the order of the boxes within a page. They come below the real fields
// of that page, because BuildControls runs through this table second.
const TBoolField BoolFields[] = {
    {"OriogrFollowAxes", "Οδόστρωμα και έρεισμα να ακολουθούν τους άξονες.", &TRoadOptions::OriogrFollowAxes, 1,
     fWidths},
    {"NisidesFollowAxes", "Οι νησίδες να ακολουθούν τους άξονες.", &TRoadOptions::NisidesFollowAxes, 1, fWidths},
    {"AASHTOHalfKlisi", "Μισή πρόσθετη κλίση εξωτ. οριογραμμής στην ευθυγραμμία", &TRoadOptions::AASHTOHalfKlisi,
     3, fEpikl},
    {"DiaSymmPiknOnLine", "Εξομάλυνση πύκνωσης", &TRoadOptions::DiaSymmPiknOnLine, 4, fDiaplaces},
    {"DiaSymmPiknOnStart", "Συμμετρική πύκνωση", &TRoadOptions::DiaSymmPiknOnStart, 4, fDiaplaces},
    {"DiaRawPikn", "Απλή πύκνωση", &TRoadOptions::DiaRawPikn, 4, fDiaplaces},
    {"DiaRawInsertCardinals", "Με χαρακτηριστικές", &TRoadOptions::DiaRawInsertCardinals, 4, fDiaplaces},
    {"DiaInsertOmega", "Εισαγωγή διατομής Ω", &TRoadOptions::DiaInsertOmega, 4, fDiaplaces},
    {"DiaInsertEpsillon", "Εισαγωγή διατομής Ε", &TRoadOptions::DiaInsertEpsillon, 4, fDiaplaces},
    {"DiaInsertDelta", "Εισαγωγή διατομής Δ", &TRoadOptions::DiaInsertDelta, 4, fDiaplaces},
    {"DiaSymmPiknOnCurve", "Συμμετρική πύκνωση στις καμπύλες", &TRoadOptions::DiaSymmPiknOnCurve, 4, fDiaplaces},
    {"DiaAddLseSections", "Προσθήκη διατομών στις καμπύλες μηκοτομής", &TRoadOptions::DiaAddLseSections, 4,
     fDiaplaces},
    {"LseForRail", "Υψόμετρο Μηκοτομής στο εσωτερικό των καμπυλών (σιδ.)", &TRoadOptions::LseForRail, 5, fNone},
};

// Pairs of radios: the first checked for value 1 (or true), the second
// otherwise.
struct TRadioPair {
    // First is also the radio whose toggled signal is connected. The two exclude each other, so a
    // click on either one toggles the first, and a second connection would run the handler twice.
    const char* First;
    const char* FirstCaption;
    const char* Second;
    const char* SecondCaption;
    // An empty group caption puts the two radios into a plain widget without a frame or margins.
    const char* Group;
    int Tab;
    // Used for the pairs that BuildControls doesn't treat by name. Several pairs with fNone still
    // have a handler of their own there, such as rbRoad and rbOneWay.
    TFlag Flag;
};

// This table sets the layout and the signals. The stored values are assigned by name in
// FillControls and ReadControls, where rbRail and rbGroundHilly stand for 1 although they come
// second in their rows.
const TRadioPair RadioPairs[] = {
    {"rbErismaDiff", "Διαφορά επικλίσεων στην αιχμή", "rbErismaOuter", "Επίκλιση στο εξωτερικό καμπύλης",
     "Ερείσματα", 2, fEpikl},
    {"rbGerman", "Γερμανικοί κανονισμοί", "rbAmerican", "Αμερικάνικοι κανονισμοί", "Τρόπος διαμόρφωσης επικλίσεων", 3,
     fEpikl},
    {"rbEniaia", "Ενιαία επίκλιση οδοστρώματος", "rbLinear", "Γραμμική μεταβολή από Α σε Ω",
     "Υπολογισμός επίκλισης στο εσωτερικό με βάση", 3, fEpikl},
    {"rbKloth", "Κλωθοειδής - Κύκλος - Κλωθοειδής", "rbParabola", "Παραβολή - Κύκλος - Παραβολή", "", 6, fNone},
    {"rbRoad", "Δρόμος", "rbRail", "Σιδηροδρομική Γραμμή", "Τύπος", 0, fNone},
    {"rbOneWay", "Μονής κατεύθυνσης", "rbTwoWays", "Διπλής κατεύθυνσης", "Κατευθύνσεις", 0, fNone},
    {"rbAlongChainage", "Κατά τη Χ.Θ.", "rbAgainstChainage", "Αντίθετα από τη Χ.Θ.", "Φορά Κίνησης", 0, fNone},
    {"rbRightHand", "Δεξιά#Right-hand#", "rbLeftHand", "Αριστερά#Left-hand#", "Πλευρά οδήγησης#traffic#", 0, fNone},
    {"rbGroundFlat", "Πεδινό", "rbGroundHilly", "Λοφώδες / Ορεινό", "Μορφολογία εδάφους", 0, fNone},
};

// The position in the list is the stored VehicleType: 0 to 5 are fixed vehicles, and the seventh
// entry stands for a free length typed beside it. Reordering the texts would change the meaning of
// stored roads.
const char* const VehicleItems[] = {"Επιβατηγό όχημα 4m",
                                    "Φορτηγό (βαρύ όχημα) 8m",
                                    "Ημιρυμουλκούμενο (επικαθήμενο) 10m",
                                    "Λεωφορείο 1 (τυπικό λεωφορείο) 8.5m",
                                    "Λεωφορείο 2 (αρθρωτό λεωφορείο) 9m",
                                    "Λεωφορείο 3 (τύπου megaliner) 11.7m",
                                    "Μήκος οχήματος (m)"};
// The position is the stored RoadType, 0 to 4, so these texts must keep their order too.
const char* const RoadTypeItems[] = {"Ομάδας Α - Διαχωρισμένες επιφ. κυκλοφ.", "Ομάδας Α - Ενιαίες επιφ. κυκλοφ.",
                                     "Ομάδας ΒΙ", "Ομάδας ΒΙΙ", "Ομάδας ΒΙΙΙ"};

// The rows of the section names and the entries they show.
struct TDiaNameRow {
    // Key is the caption in the locked first column, and Entry is the index into cDiaName of the
    // name beside it.
    const char* Key;
    int Entry;
};
// The rows are in display order, not in storage order: the first row edits entry 8 and the third
// row entry 1. Entry 0 has no row, so the form leaves it as it was. The loops over these rows
// count to a literal 9, which must change with the table.
const TDiaNameRow DiaNameRows[] = {{"ΑΑ#Station Name#", 8}, {"ΑΤ#Station Name#", 9}, {"Α#Station Name#", 1},
                                   {"Ε#Station Name#", 2},  {"Ω#Station Name#", 3},  {"Δ#Station Name#", 4},
                                   {"Ω'#Station Name#", 5}, {"Ε'#Station Name#", 6}, {"Α'#Station Name#", 7}};

// Anything but Yes counts as a refusal, so closing the box leaves things as they are.
bool Ask(const std::string& Text)
{
    return ShowMessageBoxEx(Text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

// A typed curve value: false when the text is no number.
bool ReadTyped(const QLineEdit* e, double& v)
{
    const std::string t = e->text().trimmed().toStdString();
    double x = 0;
    // The whole text has to be consumed, in the C number format whatever the locale: "12.5" is
    // read, while "12,5" stops at the comma and is refused. The finite test is needed because
    // from_chars also accepts "inf" and "nan". On failure v keeps its value.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x))
        return false;
    v = x;
    return true;
}

}  // namespace

// The radius at which friction f and crossfall e (in percent) balance the side force at V km/h, as
// V² / (127 (e/100 + f)). With V = 80, f = 0.14 and e = 6 the divisor is 127 × 0.20 = 25.4 and the
// radius about 251.969. A zero or non-finite divisor or result gives an empty text, which clears
// the label.
std::string SuggestedRadiusText(double V, double f, double e)
{
    const double d = 127 * (e / 100 + f);
    if (d == 0 || !std::isfinite(d))
        return {};
    const double r = V * V / d;
    if (!std::isfinite(r))
        return {};
    return "> " + FixedText(r, 3);
}

// The template name starts as the current template, so that a first call of FillFormFromRoad
// without a road opens on it. The controls must exist before any filling, as the lookups by name
// find nothing until BuildControls has run.
TRoadForm::TRoadForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("RoadForm");
    setWindowTitle(Tr("Προδιαγραφές Δρόμου"));
    myTemplateName = RoadTemplate;
    BuildControls();
    PageControl->setCurrentIndex(0);
}

TRoadForm::~TRoadForm() = default;

// Returns null for an unknown name. The callers here use the result without a test, so a name must
// have been registered by BuildControls before it is asked for; a misspelt one would be a null
// dereference. Check and Radio work the same way.
QLineEdit* TRoadForm::Edit(const QString& Name) const
{
    const auto it = FEdits.find(Name);
    return it == FEdits.end() ? nullptr : it->second;
}
QCheckBox* TRoadForm::Check(const QString& Name) const
{
    const auto it = FChecks.find(Name);
    return it == FChecks.end() ? nullptr : it->second;
}
QRadioButton* TRoadForm::Radio(const QString& Name) const
{
    const auto it = FRadios.find(Name);
    return it == FRadios.end() ? nullptr : it->second;
}

void TRoadForm::keyPressEvent(QKeyEvent* E)
{
    if (E->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(E);
}

// Runs once, from the constructor. The widgets belong to their Qt parents, and the maps FEdits,
// FChecks, FRadios and FLabels merely point at them. Many signals connected here also fire when
// code sets a value, which is why the handlers that record a change test FillingForm.
void TRoadForm::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    auto* left = new QVBoxLayout;
    TemplateLabel = new QLabel(Tr("Διαθέσιμοι Τύποι:"), this);
    TemplateList = new QListWidget(this);
    TemplateList->setObjectName("TemplateList");
    TemplateList->setMaximumWidth(180);
    TemplateBar = new QToolBar(this);
    TemplateBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one text button of the bar. The member function pointer is captured by value, since
    // the command runs long after this lambda is gone.
    const auto tool = [this](const char* name, const char* text, const char* hint, void (TRoadForm::*slot)()) {
        QAction* a = TemplateBar->addAction(Tr(text));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        ConnectMenuCommand(*a, [this, slot] { (this->*slot)(); });
        return a;
    };
    tbNewTemplate = tool("tbNewTemplate", "Νέος", "Νέος Τύπος", &TRoadForm::NewTemplateClick);
    tbStoreTemplate = tool("tbStoreTemplate", "Αποθήκευση", "Αποθήκευση τύπου", &TRoadForm::StoreTemplateClick);
    tbRestoreTemplate = tool("tbRestoreTemplate", "Επαναφορά", "Επαναφορά τύπου", &TRoadForm::RestoreTemplateClick);
    tbDeleteTemplate = tool("tbDeleteTemplate", "Διαγραφή", "Διαγραφή τύπου", &TRoadForm::DeleteTemplateClick);
    tbSetCurrent = tool("tbSetCurrent", "Τρέχων", "Ορισμός τύπου ως τρέχοντα", &TRoadForm::SetCurrentTemplateClick);
    // Inserted at index 0 because the body layout is already in place and the bar has to stand
    // above it.
    outer->insertWidget(0, TemplateBar);
    left->addWidget(TemplateLabel);
    left->addWidget(TemplateList);
    body->addLayout(left);
    // The signal also comes when code moves the row or removes an item, so TemplateSelected
    // returns early while FillingForm is set.
    connect(TemplateList, &QListWidget::currentRowChanged, this, [this] { TemplateSelected(); });
    // The double click carries no name along: SetCurrentTemplateClick works on myTemplateName,
    // which TemplateSelected sets when the row changes.
    connect(TemplateList, &QListWidget::itemDoubleClicked, this, [this] { SetCurrentTemplateClick(); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    body->addWidget(PageControl, 1);
    // Indexed by the Tab number of the field tables, so the captions below must keep the order
    // those numbers assume.
    std::array<QFormLayout*, 8> forms{};
    const char* tabs[] = {"Γενικά", "Πλάτη", "Κλίσεις", "Διάγραμμα", "Πύκνωση", "Λήψη Εδάφους", "Κορυφή",
                          "Ανάλυση Κλίσεων"};
    // The pages scroll where the screen is too small for them.
    for (int i = 0; i < 8; ++i) {
        auto* page = new QWidget;
        forms[i] = new QFormLayout(page);
        PageControl->addTab(ScrolledPage(page), Tr(tabs[i]));
    }

    // General: description, speeds, vehicle and category.
    auto* description = new QLineEdit(this);
    description->setObjectName("RoadDescription");
    FEdits["RoadDescription"] = description;
    forms[0]->addRow(Tr("Περιγραφή"), description);

    // Returns the handler for a control with the given flag. The handler holds copies of the
    // dialog pointer and the flag, so it stays valid after this function returns. It only notes
    // what is out of date or refreshes the radius hint; the recalculation itself is offered later,
    // in FillRoadFromForm.
    const auto flagged = [this](TFlag flag) {
        return [this, flag] {
            if (FillingForm)
                return;
            switch (flag) {
            case fEpikl:
                // A crossfall change also refreshes the radius hint, because MaxEpCurve, one of
                // the three inputs of the hint, carries this flag.
                ReCalcEpikl = true;
                ShowSuggestedRadius();
                break;
            case fWidths: ReCalcWidths = true; break;
            case fSwept: ReCalcSweptWidths = true; break;
            case fDiaplaces: RecalcDiaplaces = true; break;
            case fRadius: ShowSuggestedRadius(); break;
            case fNone: break;
            }
        };
    };
    // Builds a labelled edit and registers both under the same name. The label is kept so that its
    // caption can change later, for rails and for rings.
    const auto addReal = [&](const char* name, const char* caption, int tab, TFlag flag, const char* hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        if (hint)
            e->setToolTip(Tr(hint));
        auto* label = new QLabel(Tr(caption), this);
        label->setObjectName(QString("lb") + name);
        FLabels[name] = label;
        FEdits[name] = e;
        forms[tab]->addRow(label, e);
        // textChanged is emitted for setText as well as for typing, so without the FillingForm
        // test in the handler, filling the form would mark everything as changed.
        connect(e, &QLineEdit::textChanged, this, flagged(flag));
        return e;
    };
    for (const TRealField& f : RealFields) {
        if (f.Tab == 6)
            continue;
        addReal(f.Name, f.Caption, f.Tab, f.Flag, f.Hint);
    }
    for (const TBoolField& f : BoolFields) {
        auto* c = new QCheckBox(Tr(f.Caption), this);
        c->setObjectName(f.Name);
        FChecks[f.Name] = c;
        forms[f.Tab]->addRow(c);
        connect(c, &QCheckBox::toggled, this, flagged(f.Flag));
    }
    // Integers.
    addReal("DiaStartDiaNo", "Αριθμός αρχικής διατομής", 4, fDiaplaces, nullptr);
    addReal("DiaSymmPiknOnLineNo", "Για διατομές λιγότερες από:", 4, fDiaplaces, nullptr);
    // This value belongs to the road set and not to the road's options, so FillFormFromRoad and
    // FillRoadFromForm treat it on its own.
    addReal("StartKilometer", "Χιλιομετρική θέση αρχής", 0, fRadius, nullptr);

    // The vehicle and the road category.
    auto* vehicles = new QGroupBox(Tr("Τύπος οχήματος"), this);
    auto* vl = new QGridLayout(vehicles);
    auto* vehicleGroup = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* r = new QRadioButton(Tr(VehicleItems[i]), vehicles);
        // The number in the object name is the link to the stored value; FillControls and
        // ReadControls rebuild the name from it.
        r->setObjectName(QString("rbVehicle%1").arg(i));
        FRadios[r->objectName()] = r;
        vehicleGroup->addButton(r, i);
        vl->addWidget(r, i, 0);
    }
    auto* vehicleLength = new QLineEdit(vehicles);
    vehicleLength->setObjectName("VehicleLength");
    FEdits["VehicleLength"] = vehicleLength;
    // Row 6 puts the length beside the seventh radio, the one for a free vehicle length.
    vl->addWidget(vehicleLength, 6, 1);
    forms[0]->addRow(vehicles);
    auto* categories = new QGroupBox(Tr("Κατηγορία οδού"), this);
    auto* cl = new QVBoxLayout(categories);
    auto* categoryGroup = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(Tr(RoadTypeItems[i]), categories);
        r->setObjectName(QString("rbRoadType%1").arg(i));
        FRadios[r->objectName()] = r;
        categoryGroup->addButton(r, i);
        cl->addWidget(r);
    }
    forms[0]->addRow(categories);

    // The radio pairs.
    for (const TRadioPair& p : RadioPairs) {
        QWidget* holder;
        QBoxLayout* box;
        if (*p.Group) {
            auto* g = new QGroupBox(Tr(p.Group), this);
            box = new QHBoxLayout(g);
            holder = g;
        } else {
            holder = new QWidget(this);
            box = new QHBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
        }
        // A group for each pair keeps the pairs exclusive within themselves and independent of the
        // others. It belongs to the holder and goes away with it.
        auto* group = new QButtonGroup(holder);
        for (auto [name, caption] : {std::pair{p.First, p.FirstCaption}, std::pair{p.Second, p.SecondCaption}}) {
            auto* r = new QRadioButton(Tr(caption), holder);
            r->setObjectName(name);
            FRadios[name] = r;
            group->addButton(r);
            box->addWidget(r);
        }
        forms[p.Tab]->addRow(holder);
        const QString first = p.First;
        if (first == "rbRoad") {
            connect(FRadios["rbRoad"], &QRadioButton::toggled, this, [this] { CorridorTypeChanged(); });
        } else if (first == "rbOneWay") {
            connect(FRadios["rbOneWay"], &QRadioButton::toggled, this, [this] { DirectionsChanged(); });
        } else if (first == "rbAlongChainage" || first == "rbRightHand") {
            // Changes of direction or of driving side set a flag without a question;
            // FillRoadFromForm then just marks the project as changed.
            connect(FRadios[first], &QRadioButton::toggled, this, [this] {
                if (!FillingForm)
                    RecalcDirection = true;
            });
        } else if (first == "rbKloth") {
            connect(FRadios[first], &QRadioButton::toggled, this, [this] { CalcRest(); });
        } else if (first == "rbGerman") {
            // The half-slope option applies to the American rules, so its box follows this pair.
            // The enabling runs during filling too, since FillingForm is tested only inside f.
            connect(FRadios[first], &QRadioButton::toggled, this, [this, f = flagged(p.Flag)] {
                Check("AASHTOHalfKlisi")->setEnabled(Radio("rbAmerican")->isChecked());
                f();
            });
        } else if (p.Flag != fNone) {
            connect(FRadios[first], &QRadioButton::toggled, this, flagged(p.Flag));
        }
    }
    // The box holds no controls. It serves as a heading above the crossfall rows, and
    // FillFormFromRoad changes its title for a ring.
    FEpNormGroup = new QGroupBox(Tr("Επικλίσεις στην ευθυγραμμία (%)"), this);
    FEpNormGroup->setObjectName("gbEpNorm");
    forms[2]->insertRow(0, FEpNormGroup);

    // The curve of a new vertex.
    for (const char* name : {"Classic_R", "Classic_A", "Classic_L", "Classic_e"}) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        FEdits[name] = e;
        // textEdited reports typing alone, so the values that CalcRest writes into the other
        // fields don't call it again.
        connect(e, &QLineEdit::textEdited, this, [this] { CalcRest(); });
    }
    auto* curve = new QGroupBox(Tr("Ιδιότητες νέας κορυφής"), this);
    auto* kf = new QFormLayout(curve);
    kf->addRow(Tr("Ακτίνα κυκλικού τόξου  (m)"), FEdits["Classic_R"]);
    kf->addRow(Tr("Παράμετρος"), FEdits["Classic_A"]);
    kf->addRow(Tr("Μήκος (m)"), FEdits["Classic_L"]);
    kf->addRow(Tr("Εκτροπή (m)"), FEdits["Classic_e"]);
    // The radio pair for the curve kind is already on this page, so row 0 places the curve's
    // values above it.
    forms[6]->insertRow(0, curve);
    // The label has two uses: it shows the suggested radius, and CalcRest puts its message here
    // when a typed value is no number.
    SuggestedRadius = new QLabel(this);
    SuggestedRadius->setObjectName("SuggestedRadius");
    kf->addRow(QString(), SuggestedRadius);

    // Copy buttons.
    const char* copyOn[] = {"btCopySpeeds", "btCopySlopes", "btCopyCurve"};
    // The three arrays run in parallel: entry i gives the object name, the page and the handler of
    // one button. CopyButtons keeps them so that FillFormFromRoad can hide them when templates are
    // edited.
    const int copyTabs[] = {0, 2, 6};
    void (TRoadForm::*copySlots[])() = {&TRoadForm::CopySpeedsToVertices, &TRoadForm::CopySlopesToVertices,
                                        &TRoadForm::CopyCurveToVertices};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(Tr("Σε όλες τις κορυφές"), this);
        b->setObjectName(copyOn[i]);
        CopyButtons[i] = b;
        forms[copyTabs[i]]->addRow(b);
        connect(b, &QPushButton::clicked, this, copySlots[i]);
    }

    // The section names.
    DiaNames = new QTableWidget(9, 2, this);
    DiaNames->setObjectName("DiaNames");
    DiaNames->setHorizontalHeaderLabels({Tr("Χαρακτηριστική Διατομή"), Tr("Όνομα")});
    DiaNames->verticalHeader()->hide();
    for (int i = 0; i < 9; ++i) {
        auto* key = new QTableWidgetItem(Tr(DiaNameRows[i].Key));
        // Removes editing from the key cell alone; the name beside it stays editable.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        DiaNames->setItem(i, 0, key);
        DiaNames->setItem(i, 1, new QTableWidgetItem);
    }
    // The first column shows its title and keys whole, the names take the rest.
    DiaNames->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    DiaNames->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Room for the whole first column, 120 pixels of name, both frame edges and a vertical scroll
    // bar, so that the names stay readable when the page is narrow.
    DiaNames->setMinimumWidth(DiaNames->horizontalHeader()->sectionSizeHint(0) + 120 + 2 * DiaNames->frameWidth() +
                              DiaNames->verticalScrollBar()->sizeHint().width());
    forms[4]->addRow(Tr("Ονόματα διατομών"), DiaNames);

    // The colour scale of the slope analysis.
    auto* scaleGroup = new QGroupBox(Tr("Χρωματική κλίμακα"), this);
    auto* sg = new QGridLayout(scaleGroup);
    ColorScaleBox = new QComboBox(scaleGroup);
    ColorScaleBox->setObjectName("ColorScaleBox");
    sg->addWidget(ColorScaleBox, 0, 0, 1, 4);
    // Twelve zones in two blocks of six rows, each zone a swatch with its text. Zone 7, for
    // instance, goes to row 2, columns 2 and 3. Row 0 belongs to the combo box.
    for (int i = 0; i < 12; ++i) {
        Shapes[i] = new QLabel(scaleGroup);
        Shapes[i]->setFixedSize(25, 17);
        ZoneTexts[i] = new QLabel(scaleGroup);
        sg->addWidget(Shapes[i], 1 + i % 6, i < 6 ? 0 : 2);
        sg->addWidget(ZoneTexts[i], 1 + i % 6, i < 6 ? 1 : 3);
    }
    forms[7]->addRow(scaleGroup);
    // Clearing and refilling the box emits this signal with changing indexes, -1 among them;
    // FillSlopeColorScale checks the index itself and needs no FillingForm test.
    connect(ColorScaleBox, &QComboBox::currentIndexChanged, this, [this] { FillSlopeColorScale(); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("Εντάξει"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKButton");
    QPushButton* cancel = buttons->addButton(Tr("Άκυρο"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

// Changes just the two captions that read differently for a rail. FillFormFromRoad calls it
// directly as well, because a radio that already has the wanted state emits no toggled signal.
void TRoadForm::SetCorridorLabels()
{
    const bool rail = Radio("rbRail")->isChecked();
    FLabels["PlatosCircLeft"]->setText(Tr(rail ? "Πλάτος γραμμής αριστερά" : "Πλάτος κυκλοφορίας αριστερά"));
    FLabels["PlatosCircRight"]->setText(Tr(rail ? "Πλάτος γραμμής δεξιά" : "Πλάτος κυκλοφορίας δεξιά"));
}

// Switching the type picks its usual transition: parabola for a rail, clothoid for a road.
// FillControls sets the corridor type before KorType, so a stored rail with clothoids gets its
// clothoids back after this default.
void TRoadForm::CorridorTypeChanged()
{
    const bool rail = Radio("rbRail")->isChecked();
    (rail ? Radio("rbParabola") : Radio("rbKloth"))->setChecked(true);
    SetCorridorLabels();
    if (!FillingForm)
        RecalcRoad = true;
}

// Direction along the chainage matters on a one-way road and the driving side on a two-way road,
// so the choice that doesn't apply is disabled.
void TRoadForm::DirectionsChanged()
{
    const bool oneWay = Radio("rbOneWay")->isChecked();
    for (const char* r : {"rbAlongChainage", "rbAgainstChainage"})
        Radio(r)->setEnabled(oneWay);
    // A two-way road is stored as running along the chainage, so the disabled pair can't keep an
    // earlier "against" that the user could no longer see a way to change.
    if (!oneWay)
        Radio("rbAlongChainage")->setChecked(true);
    for (const char* r : {"rbRightHand", "rbLeftHand"})
        Radio(r)->setEnabled(!oneWay);
    // Has to come after the enabling above, which would otherwise unlock the direction radios of a
    // closed road. Checking rbOneWay there may enter this function again, but the second pass
    // finds it checked already and ends.
    if (!EditingDefaults && myRoad)
        ApplyDirectionRestrictions();
    if (!FillingForm)
        RecalcDirection = true;
}

void TRoadForm::ApplyDirectionRestrictions()
{
    // A closed road runs one way along its chainage. The junction counts
    // come with the junctions' own lists.
    if (myRoad && myRoad->IsRoadClosed()) {
        Radio("rbOneWay")->setChecked(true);
        Radio("rbAlongChainage")->setChecked(true);
        for (const char* r : {"rbOneWay", "rbTwoWays", "rbAlongChainage", "rbAgainstChainage"})
            Radio(r)->setEnabled(false);
    }
}

// Puts the options into the controls. Setting them emits their signals, so the caller must have
// FillingForm set, or the recalculation flags would be raised and CalcRest would run on
// half-filled values.
void TRoadForm::FillControls(const TRoadOptions& o)
{
    for (const TRealField& f : RealFields)
        SetEditReal(Edit(f.Name), o.*(f.Field));
    for (const TBoolField& f : BoolFields)
        Check(f.Name)->setChecked(o.*(f.Field));
    Edit("RoadDescription")->setText(Q(o.RoadDescription));
    Edit("DiaStartDiaNo")->setText(QString::number(o.DiaStartDiaNo));
    Edit("DiaSymmPiknOnLineNo")->setText(QString::number(o.DiaSymmPiknOnLineNo));
    SetEditReal(Edit("VehicleLength"), o.VehicleLength);
    // Types outside 0 to 5 show as the free length. A stored 3 checks rbVehicle3, and a stored -1
    // checks rbVehicle6.
    const int vehicle = o.VehicleType < 0 || o.VehicleType > 5 ? 6 : o.VehicleType;
    Radio(QString("rbVehicle%1").arg(vehicle))->setChecked(true);
    // A category out of the list shows as the nearest entry, for example 9 as the last one.
    // ReadControls compares with the same clamped number, so merely showing it doesn't alter the
    // stored 9.
    Radio(QString("rbRoadType%1").arg(std::clamp(o.RoadType, 0, 4)))->setChecked(true);
    (o.GroundType == 1 ? Radio("rbGroundHilly") : Radio("rbGroundFlat"))->setChecked(true);
    (o.CorridorType == 1 ? Radio("rbRail") : Radio("rbRoad"))->setChecked(true);
    (o.UniDirectional ? Radio("rbOneWay") : Radio("rbTwoWays"))->setChecked(true);
    (o.SameDirection ? Radio("rbAlongChainage") : Radio("rbAgainstChainage"))->setChecked(true);
    (o.RightTrafficDirection ? Radio("rbRightHand") : Radio("rbLeftHand"))->setChecked(true);
    (o.EpiklErismaType == 1 ? Radio("rbErismaDiff") : Radio("rbErismaOuter"))->setChecked(true);
    (o.EpCalcType == 1 ? Radio("rbGerman") : Radio("rbAmerican"))->setChecked(true);
    (o.EniaiaEpiklish == 1 ? Radio("rbEniaia") : Radio("rbLinear"))->setChecked(true);
    (o.KorType == 1 ? Radio("rbKloth") : Radio("rbParabola"))->setChecked(true);
    // Repeated here because rbGerman emits nothing when filling leaves its state as it was.
    Check("AASHTOHalfKlisi")->setEnabled(Radio("rbAmerican")->isChecked());
    for (int i = 0; i < 9; ++i)
        DiaNames->item(i, 1)->setText(Q(o.cDiaName[static_cast<size_t>(DiaNameRows[i].Entry)]));
    // Kloth is the full-precision source for the four curve fields, which are only its display. It
    // is reset first so that no other member survives from a previous filling.
    Kloth = TKloth{};
    Kloth.R = o.Classic_R;
    Kloth.A1 = o.Classic_A;
    Kloth.L1 = o.Classic_L;
    Kloth.e1 = o.Classic_e;
    SetEditReal(Edit("Classic_R"), Kloth.R);
    SetEditReal(Edit("Classic_A"), Kloth.A1);
    SetEditReal(Edit("Classic_L"), Kloth.L1);
    SetEditReal(Edit("Classic_e"), Kloth.e1);
    // One of the three parameters is open for typing, as chosen by KlothEditType; CalcRest derives
    // the other two from it and the radius.
    Edit("Classic_A")->setEnabled(KlothEditType == 0);
    Edit("Classic_L")->setEnabled(KlothEditType == 1);
    Edit("Classic_e")->setEnabled(KlothEditType == 2);
}

// Fills the whole dialog, either for a road or, with a null road, for the template named
// myTemplateName. It may be called again while the dialog is open, as the template commands do.
// The mode, road and project are set first because handlers fired during filling read them.
void TRoadForm::FillFormFromRoad(TProject& Ergo, TRoad* iRoad)
{
    EditingDefaults = iRoad == nullptr;
    myRoad = iRoad;
    myErgo = &Ergo;
    // Stays set until the controls are complete. Without it, selecting the row in the template
    // list would make TemplateSelected save and refill in the middle of this call.
    FillingForm = true;
    if (!EditingDefaults) {
        TRealPoint centre;
        isCircular = iRoad->IsCircularRoad(centre);
        FWorking = iRoad->Options;
        // For a road, myTemplate holds the current template, ready for RestoreTemplateClick to
        // copy into the road.
        myTemplate.Load(RoadTemplatesFile(), RoadTemplate);
    } else {
        DefaultRoadOptions(FWorking);
        FWorking.Load(RoadTemplatesFile(), myTemplateName);
        FillTemplateList();
        for (int i = 0; i < TemplateList->count(); ++i)
            if (TemplateList->item(i)->text() == Q(myTemplateName)) {
                // The list has just been rebuilt, so the row is found again by its text. If the
                // name isn't listed, no row is selected.
                TemplateList->setCurrentRow(i);
                TemplateList->setFocus();
            }
        myTemplate = FWorking;
        isCircular = false;
    }
    // A fresh filling starts with nothing to recalculate. A caller that wants a flag raised must
    // do so after this call, as RestoreTemplateClick does.
    ReCalcEpikl = ReCalcWidths = ReCalcSweptWidths = RecalcDiaplaces = RecalcRoad = RecalcDirection = false;
    // Read before FillControls, which uses KlothEditType to decide which curve field is enabled.
    // Without preferences the earlier values stay.
    if (Ergo.Prefs) {
        KlothEditType = Ergo.Prefs->KlothEditType;
        ParabolaType = Ergo.Prefs->DefaultParabolaType;
    }
    FillControls(FWorking);
    SetCorridorLabels();
    // Zero is shown for a template and for a road that has no road set.
    double start = 0;
    if (!EditingDefaults)
        if (TRoadSet* set = iRoad->GetRoadSet())
            start = set->Options.StartKilometer;
    SetEditReal(Edit("StartKilometer"), start);
    // A ring's crossfalls and widths read inside and outside.
    FEpNormGroup->setTitle(isCircular ? Tr("Επικλίσεις δακτυλίου") + " (%)" : Tr("Επικλίσεις στην ευθυγραμμία (%)"));
    // On a ring, left and right are named by where they lie: with right-hand traffic the left side
    // is the inner one and the right side the outer one. The run-off on the inner side is
    // captioned as the ring's traversable strip. With left-hand traffic it is the other way round.
    if (isCircular) {
        const bool right = FWorking.RightTrafficDirection;
        const QString inner = Tr("Εσωτερικό#Inner#"), outer = Tr("Εξωτερικό#Outer#");
        FLabels["EpNormLeft"]->setText(Tr("Οδοστρώματος αριστερά") + " - " + (right ? inner : outer));
        FLabels["EpNormRight"]->setText(Tr("Οδοστρώματος δεξιά") + " - " + (right ? outer : inner));
        const char* side = right ? "Left" : "Right";
        FLabels[QString("Erisma") + side]->setText(Tr("Πλάτος υπερβατής ζώνης"));
        FLabels[QString("EpErisma") + side]->setText(Tr("Υπερβατής ζώνης"));
    }
    // Directions.
    const bool oneWay = Radio("rbOneWay")->isChecked();
    for (const char* r : {"rbAlongChainage", "rbAgainstChainage"})
        Radio(r)->setEnabled(oneWay);
    for (const char* r : {"rbRightHand", "rbLeftHand"})
        Radio(r)->setEnabled(!oneWay);
    if (!EditingDefaults)
        ApplyDirectionRestrictions();
    // The colour scales of the project.
    ColorScaleBox->clear();
    for (const TColorScale& s : Ergo.ColorScales)
        ColorScaleBox->addItem(Q(s.Name));
    // An index outside the list leaves the box without a selection; ReadOptions then keeps the
    // stored index instead of writing -1.
    ColorScaleBox->setCurrentIndex(FWorking.SlopeColorScaleIndex);
    FillingForm = false;
    ShowSuggestedRadius();
    FillSlopeColorScale();
    // Records the texts as filled, for EditedReal. It must follow the last write to an edit, or
    // fields the user never touched would count as edited.
    FFilledTexts.clear();
    for (const auto& [name, edit] : FEdits)
        FFilledTexts[name] = edit->text();
    // The mode's buttons and caption.
    tbStoreTemplate->setVisible(!EditingDefaults);
    tbRestoreTemplate->setVisible(!EditingDefaults);
    for (QAbstractButton* b : CopyButtons)
        b->setVisible(!EditingDefaults);
    // Creating, deleting and choosing templates belong to the mode without a road, storing to and
    // restoring from one to the mode with a road, so the two sets of buttons are never shown
    // together.
    tbNewTemplate->setVisible(EditingDefaults);
    tbDeleteTemplate->setVisible(EditingDefaults);
    tbSetCurrent->setVisible(EditingDefaults);
    TemplateList->setVisible(EditingDefaults);
    TemplateList->setEnabled(EditingDefaults);
    TemplateLabel->setVisible(EditingDefaults);
    if (EditingDefaults) {
        setWindowTitle(Tr("Γενικές Προδιαγραφές Νέων Δρόμων"));
    } else {
        std::string caption = TranslateText("Προδιαγραφές Δρόμου ") + "\"" + iRoad->Name() + "\"";
        if (isCircular)
            caption += " - " + TranslateText("Δακτύλιος");
        setWindowTitle(Q(caption));
    }
}

// Gives back the stored number when the text is still the one filled in. A field may show fewer
// digits than the road holds, and reading it back would then change a road by merely confirming
// the dialog. Was should therefore come from the options the form was filled from.
double TRoadForm::EditedReal(const QString& Name, double Was) const
{
    const auto filled = FFilledTexts.find(Name);
    if (filled != FFilledTexts.end() && filled->second == Edit(Name)->text())
        return Was;
    return EditReal(Edit(Name));
}

// The reverse of FillControls. The object passed in must already hold the earlier values, since
// untouched reals and choices the controls can't express are taken from it.
void TRoadForm::ReadControls(TRoadOptions& o) const
{
    for (const TRealField& f : RealFields)
        o.*(f.Field) = EditedReal(f.Name, o.*(f.Field));
    for (const TBoolField& f : BoolFields)
        o.*(f.Field) = Check(f.Name)->isChecked();
    o.RoadDescription = Edit("RoadDescription")->text().toStdString();
    o.DiaStartDiaNo = EditInt(Edit("DiaStartDiaNo"));
    o.DiaSymmPiknOnLineNo = EditInt(Edit("DiaSymmPiknOnLineNo"));
    o.VehicleLength = EditedReal("VehicleLength", o.VehicleLength);
    // A choice keeps a value the controls show as they were filled (a
    // vehicle by its length alone, a category out of the list, a third
    // run-off rule).
    int vehicle = 6;
    for (int i = 0; i < 6; ++i)
        if (Radio(QString("rbVehicle%1").arg(i))->isChecked())
            vehicle = i;
    // Choosing the free length over a stored 2 gives -1, while a stored value already outside 0 to
    // 5, say 9, stays 9.
    if (vehicle < 6)
        o.VehicleType = vehicle;
    else if (o.VehicleType >= 0 && o.VehicleType <= 5)
        o.VehicleType = -1;
    // The clamped comparison keeps a category that the list can't show: a stored 9 checks entry 4,
    // and finding entry 4 still checked writes nothing.
    for (int i = 0; i < 5; ++i)
        if (Radio(QString("rbRoadType%1").arg(i))->isChecked() && i != std::clamp(o.RoadType, 0, 4))
            o.RoadType = i;
    // Returns FirstValue when the named radio is checked. Otherwise it replaces the old value only
    // if that was FirstValue. For EpiklErismaType with values 1 and 2, a stored 1 becomes 2 when
    // the other radio is chosen, while a stored 3 stays 3.
    const auto pick = [this](const char* First, int32_t Was, int32_t FirstValue, int32_t SecondValue) {
        if (Radio(First)->isChecked())
            return FirstValue;
        return Was == FirstValue ? SecondValue : Was;
    };
    o.GroundType = pick("rbGroundHilly", o.GroundType, 1, 0);
    o.CorridorType = pick("rbRail", o.CorridorType, 1, 0);
    o.UniDirectional = Radio("rbOneWay")->isChecked();
    o.SameDirection = Radio("rbAlongChainage")->isChecked();
    o.RightTrafficDirection = Radio("rbRightHand")->isChecked();
    o.EpiklErismaType = pick("rbErismaDiff", o.EpiklErismaType, 1, 2);
    o.EpCalcType = pick("rbGerman", o.EpCalcType, 1, 2);
    o.EniaiaEpiklish = pick("rbEniaia", o.EniaiaEpiklish, 1, 2);
    o.KorType = pick("rbKloth", o.KorType, 1, 2);
    for (int i = 0; i < 9; ++i)
        o.cDiaName[static_cast<size_t>(DiaNameRows[i].Entry)] = DiaNames->item(i, 1)->text().toStdString();
    // Taken from Kloth and not from the edits, whose texts are rounded and may hold something that
    // is no number.
    o.Classic_R = Kloth.R;
    o.Classic_A = Kloth.A1;
    o.Classic_L = Kloth.L1;
    o.Classic_e = Kloth.e1;
}

// Reads the controls into Options and, if Limited, makes the widths fit together. Templates are
// read without the limits, so their widths are stored as typed; for a road they apply, both here
// and in the comparison of ChangesRoad.
void TRoadForm::ReadOptions(TRoadOptions& Options, bool Limited) const
{
    const int32_t scale = Options.SlopeColorScaleIndex;
    ReadControls(Options);
    // With no scale selected the earlier index is kept.
    Options.SlopeColorScaleIndex = ColorScaleBox->currentIndex() < 0 ? scale : ColorScaleBox->currentIndex();
    if (!Limited)
        return;
    TRoadOptions& o = Options;
    // The widths limited so that they fit together, each step on both sides.
    for (auto [lea, platos] : {std::pair{&o.LeaLeft, o.PlatosLeft}, std::pair{&o.LeaRight, o.PlatosRight}})
        *lea = std::min(std::max(*lea, 0.0), platos / 2);
    // Negative run-offs and swept-path distances become zero before the steps below use them.
    for (double* v : {&o.ErismaLeft, &o.ErismaRight, &o.SweptPathDistLeft, &o.SweptPathDistRight})
        *v = std::max(*v, 0.0);
    // The carriageway is widened to hold the emergency lane, the axis distance and the island.
    // With widths of 3.75 and 2.5 for the lane, the lane is first cut to 1.875; an axis distance
    // of 2 and an island of 1 then raise the carriageway to 4.875.
    o.PlatosLeft = std::max(o.PlatosLeft, o.LeaLeft + std::max(o.SecAxisLeft, 0.0) + std::max(o.NisidaLeft, 0.0));
    o.PlatosRight =
        std::max(o.PlatosRight, o.LeaRight + std::max(o.SecAxisRight, 0.0) + std::max(o.NisidaRight, 0.0));
    // Comes after the widening, so that the traffic width is measured against the final
    // carriageway.
    o.PlatosCircLeft = std::min(o.PlatosCircLeft, o.PlatosLeft);
    o.PlatosCircRight = std::min(o.PlatosCircRight, o.PlatosRight);
    // The swept path may not reach into the emergency lane. In the example the upper limit is
    // 4.875 - 1.875 = 3.
    o.SweptPathDistLeft = std::min(o.SweptPathDistLeft, o.PlatosLeft - o.LeaLeft);
    o.SweptPathDistRight = std::min(o.SweptPathDistRight, o.PlatosRight - o.LeaRight);
    // The lower limit comes last and still respects the upper one, because the carriageway was
    // raised to at least the lane plus this same sum. In the example both limits are 3. Moving
    // this before the widening would lose that guarantee.
    o.SweptPathDistLeft = std::max(o.SweptPathDistLeft, std::max(o.SecAxisLeft, 0.0) + std::max(o.NisidaLeft, 0.0));
    o.SweptPathDistRight =
        std::max(o.SweptPathDistRight, std::max(o.SecAxisRight, 0.0) + std::max(o.NisidaRight, 0.0));
}

// Tells whether accepting the form would alter the road, by reading the controls into a copy with
// the same limits that FillRoadFromForm uses. The road itself isn't touched. For templates, or
// without a road, the answer is true.
bool TRoadForm::ChangesRoad() const
{
    if (EditingDefaults || !myRoad)
        return true;
    TRoadOptions o = myRoad->Options;
    ReadOptions(o, true);
    if (!(o == myRoad->Options))
        return true;
    // The start kilometre lies in the road set, outside the options compared above, so it needs
    // its own test.
    const TRoadSet* set = myRoad->GetRoadSet();
    return set && EditedReal("StartKilometer", set->Options.StartKilometer) != set->Options.StartKilometer;
}

// Writes the form into Options and then offers the recalculations the edits call for. With a null
// road, as SaveTemplate passes, it stops after the values. For a road, Options may be the road's
// own, so the old values needed later are saved first.
void TRoadForm::FillRoadFromForm(TRoadOptions& Options, TRoad* iRoad)
{
    const double maxStep = Options.SlopeMaxSamplingStep, minStep = Options.SlopeMinSamplingStep;
    const int32_t scale = Options.SlopeColorScaleIndex;
    ReadOptions(Options, iRoad != nullptr);
    // The slope tessellation depends on the sampling steps and the colour scale, so a change in
    // one of them discards it.
    if (iRoad && (Options.SlopeMaxSamplingStep != maxStep || Options.SlopeMinSamplingStep != minStep ||
                  Options.SlopeColorScaleIndex != scale))
        iRoad->SlopeTesselation.reset();
    if (!iRoad)
        return;
    if (TRoadSet* set = iRoad->GetRoadSet())
        set->Options.StartKilometer = EditedReal("StartKilometer", set->Options.StartKilometer);
    // A road that hasn't been calculated has no results to bring up to date, so no questions are
    // asked.
    if (!iRoad->Calculated)
        return;
    // A full calculation takes the place of the partial ones below. The return stands outside the
    // question, so a refusal here skips the narrower questions as well.
    if (RecalcRoad) {
        if (Ask(TranslateText("Να ξαναυπολογιστεί ο δρόμος;"))) {
            iRoad->CalculateWithJunctions();
            if (myErgo)
                myErgo->Change();
        }
        return;
    }
    if (RecalcDirection && myErgo)
        myErgo->Change();
    if (ReCalcEpikl && Ask(TranslateText("Να ξαναυπολογιστεί το διάγραμμα επικλίσεων;"))) {
        iRoad->CalculateEpiklDiagrams(0);
        if (myErgo)
            myErgo->Change();
    }
    // The question about swept paths comes only when no other width changed; refusing the boundary
    // lines doesn't lead to it.
    if (ReCalcWidths) {
        if (Ask(TranslateText("Να ξαναυπολογιστούν οι οριογραμμές;"))) {
            iRoad->DiaplatChanged();
            if (myErgo)
                myErgo->Change();
        }
    } else if (ReCalcSweptWidths && Ask(TranslateText("Να ξαναυπολογιστούν οι τροχιές;"))) {
        iRoad->UpdateParLine(260);
        iRoad->UpdateParLine(-260);
        if (myErgo)
            myErgo->Change();
    }
}

// Reads the texts and not the stored options, so the hint follows the typing.
void TRoadForm::ShowSuggestedRadius()
{
    SuggestedRadius->setText(Q(SuggestedRadiusText(EditReal(Edit("DesignSpeed")), EditReal(Edit("Friction")),
                                                   EditReal(Edit("MaxEpCurve")))));
}

// Works out the two dependent curve parameters from the radius and the one open for typing. It
// runs on typing in a curve field and on a change of the curve kind.
void TRoadForm::CalcRest()
{
    if (FillingForm)
        return;
    // Only what the user typed is read; a text that is no number keeps the
    // value and says so.
    QLineEdit* typed[] = {Edit("Classic_A"), Edit("Classic_L"), Edit("Classic_e")};
    double* values[] = {&Kloth.A1, &Kloth.L1, &Kloth.e1};
    bool bad = false;
    // isModified is true after typing and is cleared by setText, so an untouched field keeps the
    // full-precision value in Kloth instead of its rounded text.
    if (Edit("Classic_R")->isModified())
        bad |= !ReadTyped(Edit("Classic_R"), Kloth.R);
    // 0 stands for the parameter, 1 for the length and 2 for the offset, the order of both arrays
    // above. The clamp keeps a preference outside that range from indexing past them.
    const int k = std::clamp(KlothEditType, 0, 2);
    if (typed[k]->isModified())
        bad |= !ReadTyped(typed[k], *values[k]);
    if (bad) {
        SuggestedRadius->setText(Tr("Πρέπει να εισάγετε αριθμητική τιμή"));
        return;
    }
    // The calculation works on copies, so that a failure leaves the dependent values in Kloth as
    // they were.
    double A = Kloth.A1, L = Kloth.L1, e = Kloth.e1;
    const bool ok = Radio("rbKloth")->isChecked() ? KlothParams(Kloth.R, A, L, e, k)
                                                  : TransitionParams(Kloth.R, A, L, e, k, ParabolaType);
    if (!ok)
        return;
    Kloth.A1 = A;
    Kloth.L1 = L;
    Kloth.e1 = e;
    // The writes below are the form's own and mustn't be taken for a change by the user.
    FillingForm = true;
    const auto put = [](QLineEdit* ed, double v) {
        ed->setText(Q(FixedText(v, 5)));
        ed->setModified(false);
    };
    // The field being typed in isn't rewritten, as that would reformat the text and move the
    // cursor. With k = 1, the parameter and the offset are written and the length keeps what was
    // typed.
    if (k != 0)
        put(Edit("Classic_A"), A);
    if (k != 1)
        put(Edit("Classic_L"), L);
    if (k != 2)
        put(Edit("Classic_e"), e);
    FillingForm = false;
    ShowSuggestedRadius();
}

void TRoadForm::FillSlopeColorScale()
{
    const int index = ColorScaleBox->currentIndex();
    // Null when there is no project yet or the index points at no scale; all twelve zones are then
    // blank.
    const TColorScale* scale =
        myErgo && index >= 0 && index < static_cast<int>(myErgo->ColorScales.size()) ? &myErgo->ColorScales[index]
                                                                                       : nullptr;
    const size_t zones = scale ? std::min<size_t>(scale->Stops.size(), 12) : 0;
    for (size_t i = 0; i < 12; ++i) {
        if (i >= zones) {
            Shapes[i]->hide();
            ZoneTexts[i]->clear();
            continue;
        }
        const TColorScaleStop& s = scale->Stops[i];
        // Turns a colour component from 0 to 1 into a display byte. Components outside the range
        // are clamped, and a gamma that isn't positive is replaced by 2.2. With 2.2, a component
        // of 0.5 becomes 255 × 0.5^(1/2.2), about 186.
        const auto gamma = [](double c) {
            const double g = DisplayGamma > 0 ? DisplayGamma : 2.2;
            return static_cast<int>(std::lround(255 * std::pow(std::clamp(c, 0.0, 1.0), 1 / g)));
        };
        Shapes[i]->setStyleSheet(QString("background-color: rgb(%1,%2,%3); border: 1px solid black;")
                                     .arg(gamma(s.R))
                                     .arg(gamma(s.G))
                                     .arg(gamma(s.B)));
        Shapes[i]->show();
        // A zone ends where the next stop begins, and the last one is open. The test uses the full
        // number of stops, so with more than twelve the twelfth zone still shows its real upper
        // limit.
        const std::string next = i + 1 < scale->Stops.size() ? FixedText(scale->Stops[i + 1].Value, 2)
                                                              : TranslateText("Άπειρο");
        ZoneTexts[i]->setText(Q(FixedText(s.Value, 2) + " - " + next));
    }
}

// ---- templates ----------------------------------------------------------------

void TRoadForm::FillTemplateList()
{
    // The earlier state is put back at the end, because FillFormFromRoad calls this with
    // FillingForm already set and needs it to stay so.
    const bool was = FillingForm;
    FillingForm = true;
    TemplateList->clear();
    TMyIniFile ini(RoadTemplatesFile());
    const std::vector<std::string> sections = ini.ReadSections();
    std::vector<std::pair<std::string, std::string>> specs;
    for (const std::string& s : sections) {
        // A section is loaded in full just to learn its country.
        TRoadOptions o;
        DefaultRoadOptions(o);
        o.LoadFrom(ini, s);
        specs.emplace_back(s, o.CountrySpecs);
    }
    const auto same = [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
    };
    std::vector<std::string> listed;
    // Templates for the current country come first and the international ones after them; those of
    // other countries aren't listed. When the current country is itself "INT", the search in
    // listed keeps the names from appearing twice.
    for (const std::string& country : {CountrySpecification, std::string("INT")})
        for (const auto& [name, spec] : specs)
            if (same(spec, country) && std::find(listed.begin(), listed.end(), name) == listed.end()) {
                listed.push_back(name);
                // Passing the list to the constructor adds the item and makes the list its owner.
                auto* item = new QListWidgetItem(Q(name), TemplateList);
                if (name == RoadTemplate)
                    item->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
            }
    FillingForm = was;
}

// Stores what the controls show under myTemplateName, so it has to run while that name still
// belongs to the values on screen.
void TRoadForm::SaveTemplate()
{
    FillRoadFromForm(myTemplate, nullptr);
    myTemplate.Save(RoadTemplatesFile(), myTemplateName);
}

// Keeps the bytes of the whole templates file in memory, read as binary so that line ends come
// back unchanged. Returns false, after a message, when the file can't be opened.
bool TRoadForm::BackupTemplates()
{
    std::ifstream in(RoadTemplatesFile(), std::ios::binary);
    if (!in) {
        ShowMessageBox(TranslateText("Δεν είναι δυνατό το άνοιγμα του αρχείου ") + RoadTemplatesFile().string(),
                       TMsgKind::Error);
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Backup = bytes.str();
    return true;
}

// Puts the kept bytes back. Without a backup it does nothing, and the copy serves once, as it is
// dropped afterwards.
void TRoadForm::RestoreTemplates()
{
    if (!Backup)
        return;
    if (const std::error_code ec = platform::WriteFileAtomically(RoadTemplatesFile(), *Backup))
        ShowMessageBox(FileErrorText(TFileStep::WriteFile, RoadTemplatesFile().string(), ec), TMsgKind::Error);
    Backup.reset();
}

void TRoadForm::TemplateSelected()
{
    if (FillingForm || !EditingDefaults || !TemplateList->currentItem())
        return;
    // Saving comes before the new name is taken, or the edits made to the old template would be
    // written over the one just selected.
    SaveTemplate();
    myTemplateName = TemplateList->currentItem()->text().toStdString();
    FillFormFromRoad(*myErgo, nullptr);
}

void TRoadForm::SetCurrentTemplateClick()
{
    if (!EditingDefaults)
        return;
    RoadTemplate = myTemplateName;
    // The refill rebuilds the list, which moves the mark to the new current template.
    FillFormFromRoad(*myErgo, nullptr);
}

void TRoadForm::NewTemplateClick()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, Tr("Όνομα νέων προδιαγραφών"), Tr("Δώστε το όνομα του νέου τύπου."),
                                               QLineEdit::Normal, Tr("Νέο"), &ok);
    // A cancelled dialog and an empty name both leave the file unchanged.
    if (!ok || name.isEmpty())
        return;
    TRoadOptions copy = myTemplate;
    copy.OptionsName = name.toStdString();
    copy.Save(RoadTemplatesFile(), copy.OptionsName);
    FillFormFromRoad(*myErgo, nullptr);
}

void TRoadForm::DeleteTemplateClick()
{
    std::string question = TranslateText("Θέλετε να διαγράψετε τον τύπο %s;");
    if (const size_t at = question.find("%s"); at != std::string::npos)
        question.replace(at, 2, myTemplateName);
    if (!Ask(question))
        return;
    if (!TemplateList->currentItem() || TemplateList->count() <= 1)
        return;
    {
        // The block closes the file object before the refill below opens the same file again.
        TMyIniFile ini(RoadTemplatesFile());
        ini.EraseSection(myTemplateName);
        ini.UpdateFile();
    }
    // Removing the current item moves the row. Without the flag, TemplateSelected would save the
    // form under the name just erased and so bring the section back.
    FillingForm = true;
    // takeItem hands the item over to the caller, who has to delete it.
    delete TemplateList->takeItem(TemplateList->currentRow());
    FillingForm = false;
    // Item 0 exists, because deleting the last remaining template was refused above.
    myTemplateName = TemplateList->item(0)->text().toStdString();
    FillFormFromRoad(*myErgo, nullptr);
}

void TRoadForm::RestoreTemplateClick()
{
    if (!myRoad || !myErgo)
        return;
    if (!Ask(TranslateText("Θέλετε να επαναφέρετε τις προδιαγραφές τύπου ") + "\"" + RoadTemplate + "\";"))
        return;
    myRoad->Options = myTemplate;
    FillFormFromRoad(*myErgo, myRoad);
    // Set after the refill, which clears the flags, so that accepting the form offers to
    // recalculate the boundary lines with the restored widths.
    ReCalcWidths = true;
}

void TRoadForm::StoreTemplateClick()
{
    if (!myRoad)
        return;
    if (!Ask(TranslateText("Θέλετε να αποθηκεύσετε τις προδιαγραφές αυτού του δρόμου στον τύπο ") + "\"" +
             RoadTemplate + "\";"))
        return;
    myRoad->Options.Save(RoadTemplatesFile(), RoadTemplate);
}

// ---- copies to every vertex ---------------------------------------------------

namespace {

bool AskCopy() { return Ask(TranslateText("Να τεθούν οι τιμές σε όλες τις κορυφες;")); }

}  // namespace

// Opens the history step for a copy to the vertices and enters the road in it. Later copies reopen
// the block of the first, so that several of them undo as one step; where that fails, a new block
// is begun. Callers run it before touching a vertex and end with BlockDone. Without an undo list
// the copy still happens.
void TRoadForm::BeginStep(const std::string& Caption)
{
    if (!Undo || !myRoad)
        return;
    if (!FStepMade || !Undo->ReopenLastBlock())
        Undo->NewBlock(Caption);
    FStepMade = true;
    Undo->AddAction(atModified, myRoad);
}

void TRoadForm::CopySpeedsToVertices()
{
    // The question comes before BeginStep, so a refusal leaves no empty step in the history.
    if (!myRoad || !AskCopy())
        return;
    BeginStep(TranslateText("Αλλαγή παραμέτρων κορυφών"));
    // Speeds are reals: 62.5 km/h stays 62.5.
    const double design = EditReal(Edit("DesignSpeed")), allowed = EditReal(Edit("AllowedSpeed"));
    for (int i = 0; i < myRoad->PICount(); ++i) {
        myRoad->iPI(i)->DesignSpeed = design;
        myRoad->iPI(i)->AllowedSpeed = allowed;
    }
    if (Undo)
        Undo->BlockDone();
}

void TRoadForm::CopySlopesToVertices()
{
    if (!myRoad || !AskCopy())
        return;
    BeginStep(TranslateText("Αλλαγή παραμέτρων κορυφών"));
    const double maxEp = EditReal(Edit("MaxEpCurve")), super = EditReal(Edit("SuperElevation")),
                 inLine = EditReal(Edit("EpiklInLine")), cycle = EditReal(Edit("DsCycle"));
    for (int i = 0; i < myRoad->PICount(); ++i) {
        TRoadPI& pi = *myRoad->iPI(i);
        // Both limits of the vertex take the one value the form has.
        pi.MaxEpCurve = pi.MaxEpCurve2 = maxEp;
        pi.SuperElevation = super;
        pi.EpiklInLine = inLine;
        pi.DsCycle = cycle;
    }
    // The crossfall diagrams are built from these vertex values, so they are calculated again at
    // once and before the block is closed.
    myRoad->CalculateEpiklDiagrams(0);
    if (Undo)
        Undo->BlockDone();
}

void TRoadForm::CopyCurveToVertices()
{
    if (!myRoad || !AskCopy())
        return;
    BeginStep(TranslateText("Αλλαγή παραμέτρων κορυφών"));
    for (int i = 0; i < myRoad->PICount(); ++i) {
        TRoadPI& pi = *myRoad->iPI(i);
        // Vertices of another kind keep their curves.
        if (pi.KorType != KorClassic)
            continue;
        // Resets the elements first, so the values written below land on the default set of
        // elements.
        pi.DefaultElements();
        // Sides 0 and 2 are the transitions before and after the arc, and element 1 is the arc
        // itself. The casts skip an element that is missing or of another type, and one cast
        // serves whatever transition class carries these fields.
        for (int side : {0, 2})
            if (auto* k = dynamic_cast<TTransitionFields*>(pi.Element(side))) {
                k->R = Kloth.R;
                k->L = Kloth.L1;
                k->e = Kloth.e1;
                k->A = Kloth.A1;
            }
        if (auto* c = dynamic_cast<TCycleElement*>(pi.Element(1))) {
            c->R = Kloth.R;
            // Both ends of the arc get the offset of the transitions beside it, which are equal
            // here.
            c->e1 = c->e2 = Kloth.e1;
        }
    }
    // The junctions of the road on its new axis, then what reads them.
    if (myRoad->AutoCalculate)
        myRoad->CalculateWithJunctions();
    if (myErgo)
        myErgo->Change();
    // The block is closed after the recalculation, so that its effects fall within the same step.
    if (Undo)
        Undo->BlockDone();
}

}  // namespace vialtro
