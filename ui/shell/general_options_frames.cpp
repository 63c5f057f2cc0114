/*
 * Builds the pages of the general options dialog and moves values between their controls and the
 * program's global settings. WriteToFrame fills a page from the globals and ReadFromFrame stores
 * it back, so an edit normally waits for that call. Window layouts are the exception, changing as
 * soon as the user acts, and so is the WMS layer list, which is emptied or refilled while the GIS
 * page is open. Work of the shell goes through ShellServices(), whose entries can be empty and are
 * tested before a call. Boxes and settings of the decimals and libraries are paired by position in
 * tables, whose order has to match.
 */
#include "ui/shell/general_options_frames.h"

#include "core/case_fold.h"
#include "core/edit_helpers.h"
#include "core/folders.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/state_setters.h"
#include "ui/controls/numeric_edit.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/options/options_form.h"
#include "ui/shell/shell_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(const char* greek) { return Q(TranslateText(greek)); }

// Lets the text helpers of the core work on a QLineEdit. It does not own the edit and is meant to
// live only for one call.
class TEditText : public TTextControl {
public:
    explicit TEditText(QLineEdit* e) : E(e) {}
    std::string Text() const override { return E->text().toStdString(); }
    void SetText(const std::string& t) override { E->setText(Q(t)); }
    QLineEdit* E;
};

void SetEditInt(QLineEdit* Edit, int Value)
{
    TEditText t(Edit);
    IntToEdit(t, Value);
}

// v starts at 0, not at the current setting. Callers assign the result directly, so the old value
// is not available as a fallback here, unlike in ReadWholeNumber.
int GetEditInt(QLineEdit* Edit)
{
    TEditText t(Edit);
    int v = 0;
    EditToInt(t, v);
    return v;
}

// A whole number with nothing else in the box but blanks around it; Value
// stays as it was otherwise.
void ReadWholeNumber(const QLineEdit* Edit, int& Value)
{
    // With blanks trimmed, " 12 " gives 12. For "12a" the parse stops at the letter and end falls
    // short of the text's end, an empty box gives an error, and a number too large for int sets
    // ec; Value is kept in all three cases.
    const std::string text = Edit->text().trimmed().toStdString();
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
        Value = v;
}

void RestartNotice()
{
    ShowMessageBoxEx(
        TranslateText("Κάποιες από τις αλλαγές θα πραγματοποιηθούν μετά την επανεκκίνηση του προγράμματος."),
        TMsgKind::Information, MsgButtons({TMsgButton::OK}));
}

// The caption is translated but the object name is not, so a lookup by name works in every
// language.
QCheckBox* Check(QWidget* Parent, const char* Greek, const char* Name)
{
    auto* box = new QCheckBox(T(Greek), Parent);
    box->setObjectName(Name);
    return box;
}

QLineEdit* Edit(QWidget* Parent, const char* Name, int Width = 60)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    edit->setFixedWidth(Width);
    return edit;
}

// A row of a label and a box, left aligned.
QHBoxLayout* Row(QWidget* First, QWidget* Second = nullptr, QWidget* Third = nullptr)
{
    // The layout is made without a parent, so the caller has to add it to another layout, which
    // then owns it. Null widgets are skipped, and the stretch at the end keeps the rest to the
    // left.
    auto* row = new QHBoxLayout;
    for (QWidget* w : {First, Second, Third})
        if (w)
            row->addWidget(w);
    row->addStretch(1);
    return row;
}

QSlider* Track(QWidget* Parent, const char* Name)
{
    auto* bar = new QSlider(Qt::Horizontal, Parent);
    bar->setObjectName(Name);
    // Sliders hold steps from -5 to 5 with 0 in the middle, not the setting's own unit. Where the
    // unit differs, the page converts in both directions.
    bar->setRange(-5, 5);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(1);
    bar->setPageStep(1);
    bar->setFixedWidth(160);
    return bar;
}

}  // namespace

// ---------------------------------------------------------------------------
// Εκκίνηση

TGeneralOptionsStartupFrame::TGeneralOptionsStartupFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    cbWelcomeScreen = Check(this, "Ενεργοποιημένη", "cbWelcomeScreen");
    cbPresentation = Check(this, "Παρουσίαση", "cbPresentation");
    cbPresentationAnimated = Check(this, "Δυναμική", "cbPresentationAnimated");
    cbPresentationDelay = Check(this, "Αρχική καθυστέρηση", "cbPresentationDelay");
    edPresentationDelayPeriod = Edit(this, "edPresentationDelayPeriod", 50);
    cbAutomaticVersionCheck = Check(this, "Αυτόματος έλεγχος", "cbAutomaticVersionCheck");
    bnCheckNow = new QPushButton(T("Έλεγχος τώρα"), this);
    bnCheckNow->setObjectName("bnCheckNow");
    // Decided once, when the page is built. CheckNow tests the service again before it calls it.
    bnCheckNow->setEnabled(static_cast<bool>(ShellServices().CheckVersionNow));
    connect(bnCheckNow, &QPushButton::clicked, this, [this] { CheckNow(); });

    auto* welcome = new QGroupBox(this);
    auto* w = new QVBoxLayout(welcome);
    w->addWidget(cbWelcomeScreen);
    w->addWidget(cbPresentation);
    w->addWidget(cbPresentationAnimated);
    w->addLayout(Row(cbPresentationDelay, edPresentationDelayPeriod, new QLabel(T("δευτερολέπτων"), this)));
    auto* version = new QGroupBox(this);
    auto* v = new QHBoxLayout(version);
    v->addWidget(cbAutomaticVersionCheck);
    v->addStretch(1);
    v->addWidget(bnCheckNow);
    auto* all = new QVBoxLayout(this);
    all->addWidget(welcome);
    all->addWidget(version);
    all->addStretch(1);
}

std::string TGeneralOptionsStartupFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές εισαγωγικής οθόνης και αρχικοποίησης του Vialtro.");
}

void TGeneralOptionsStartupFrame::WriteToFrame()
{
    SetCheckedQuiet(cbWelcomeScreen, WelcomeScreen);
    SetCheckedQuiet(cbPresentation, Presentation);
    SetCheckedQuiet(cbPresentationAnimated, PresentationAnimated);
    SetCheckedQuiet(cbPresentationDelay, PresentationDelay);
    // The period is shown as a plain whole number, the form that ReadWholeNumber accepts when the
    // page is read back.
    edPresentationDelayPeriod->setText(QString::number(PresentationDelayPeriod));
    SetCheckedQuiet(cbAutomaticVersionCheck, AutomaticVersionCheck);
}

void TGeneralOptionsStartupFrame::ReadFromFrame()
{
    WelcomeScreen = cbWelcomeScreen->isChecked();
    Presentation = cbPresentation->isChecked();
    PresentationAnimated = cbPresentationAnimated->isChecked();
    PresentationDelay = cbPresentationDelay->isChecked();
    // Text that is not a whole number leaves the period as it was.
    ReadWholeNumber(edPresentationDelayPeriod, PresentationDelayPeriod);
    AutomaticVersionCheck = cbAutomaticVersionCheck->isChecked();
    // The comparison is with the values the program started with, not with those from before this
    // dialog. Turning an option off and later on again therefore gives no notice the second time,
    // while a lasting difference gives one at each reading. The automatic version check is left
    // out and brings no notice.
    if (WelcomeScreen != StartupWelcomeScreen || Presentation != StartupPresentation ||
        PresentationAnimated != StartupPresentationAnimated || PresentationDelay != StartupPresentationDelay ||
        PresentationDelayPeriod != StartupPresentationDelayPeriod)
        RestartNotice();
}

void TGeneralOptionsStartupFrame::CheckNow()
{
    if (!ShellServices().CheckVersionNow)
        return;
    // The service returns the text to show, and it is shown whatever the outcome of the check was.
    const std::string message = ShellServices().CheckVersionNow();
    ShowMessageBoxEx(message, TMsgKind::Information, MsgButtons({TMsgButton::OK}));
}

// ---------------------------------------------------------------------------
// Εμφάνιση

TGeneralOptionsDisplayFrame::TGeneralOptionsDisplayFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner),
      FHardware(HardwareAntialiasing),
      FQuality(HardwareAntialiasingQuality),
      FSoftwareOnly(SoftwareRenderingOnly)
{
    cbSoftwareAntialiasing = Check(this, "Επεξεργαστής", "cbSoftwareAntialiasing");
    cbHardwareAntialiasing = Check(this, "Κάρτα γραφικών", "cbHardwareAntialiasing");
    cmbQuality = new QComboBox(this);
    cmbQuality->setObjectName("cmbQuality");
    cbSoftwareRenderingOnly = Check(this, "Χρήση μόνο της CPU για την σχεδίαση γραφικών", "cbSoftwareRenderingOnly");
    cbShowHintUnderMouse = Check(this, "Όνομα αντικειμένου στη θέση του ποντικιού", "cbShowHintUnderMouse");
    // The quality list depends on this box, so its enabled state follows each toggle.
    connect(cbHardwareAntialiasing, &QCheckBox::toggled, this, [this] { UpdateFrameControlState(); });

    auto* aa = new QGroupBox(this);
    auto* a = new QVBoxLayout(aa);
    a->addWidget(cbSoftwareAntialiasing);
    a->addLayout(Row(cbHardwareAntialiasing, cmbQuality));
    auto* all = new QVBoxLayout(this);
    all->addWidget(aa);
    all->addWidget(cbSoftwareRenderingOnly);
    all->addWidget(cbShowHintUnderMouse);
    all->addStretch(1);
}

std::string TGeneralOptionsDisplayFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές σχεδιασμού του έργου στον χώρο εργασίας.");
}

void TGeneralOptionsDisplayFrame::WriteToFrame()
{
    SetCheckedQuiet(cbSoftwareAntialiasing, SoftwareAntialiasing);
    SetCheckedQuiet(cbHardwareAntialiasing, HardwareAntialiasing);
    // The list is emptied first so that filling the page a second time does not double the
    // entries.
    cmbQuality->clear();
    cmbQuality->addItems({"x2", "x4", "x8", "x16"});
    // The setting is an index, not a factor: 0 is x2 and 3 is x16. A stored value outside the list
    // is drawn to the nearer end, so 7 shows x16 and -1 shows x2.
    cmbQuality->setCurrentIndex(std::clamp(HardwareAntialiasingQuality, 0, 3));
    SetCheckedQuiet(cbSoftwareRenderingOnly, SoftwareRenderingOnly);
    SetCheckedQuiet(cbShowHintUnderMouse, ShowHintUnderMouse);
}

void TGeneralOptionsDisplayFrame::UpdateFrameControlState()
{
    cmbQuality->setEnabled(cbHardwareAntialiasing->isChecked());
}

void TGeneralOptionsDisplayFrame::ReadFromFrame()
{
    SoftwareAntialiasing = cbSoftwareAntialiasing->isChecked();
    // Software smoothing is passed on to the drawing library at once for lines, polygons and text,
    // which is why it is not part of the restart test below.
    polyra::vcSetLineSmoothing(SoftwareAntialiasing);
    polyra::vcSetPolygonSmoothing(SoftwareAntialiasing);
    polyra::vcSetTextSmoothing(SoftwareAntialiasing);
    HardwareAntialiasing = cbHardwareAntialiasing->isChecked();
    // Stored as the list position, so x8 is kept as 2. A new entry in the middle of the list would
    // change the meaning of stored values.
    HardwareAntialiasingQuality = cmbQuality->currentIndex();
    SoftwareRenderingOnly = cbSoftwareRenderingOnly->isChecked();
    ShowHintUnderMouse = cbShowHintUnderMouse->isChecked();
    // FHardware, FQuality and FSoftwareOnly were copied from the settings when the page was
    // constructed, before anything here could change them. Only a real change of one of the three
    // brings the notice.
    if (FHardware != HardwareAntialiasing || FQuality != HardwareAntialiasingQuality ||
        FSoftwareOnly != SoftwareRenderingOnly)
        RestartNotice();
}

// ---------------------------------------------------------------------------
// Χάραξη

TGeneralOptionsRoadFrame::TGeneralOptionsRoadFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    // Radio buttons with the same parent exclude each other. The angle pair and the axis pair need
    // separate group boxes as parents, or choosing an axis would turn off the chosen angle unit.
    auto* angles = new QGroupBox(T("Εισαγωγή γωνιών στους κόμβους"), this);
    rbDegrees = new QRadioButton(T("Μοίρες"), angles);
    rbGrads = new QRadioButton(T("Βαθμοί"), angles);
    auto* a = new QHBoxLayout(angles);
    a->addWidget(rbDegrees);
    a->addWidget(rbGrads);
    a->addStretch(1);
    auto* axis = new QGroupBox(T("Αζιμούθιο από"), this);
    rbAxisX = new QRadioButton(T("άξονα Χ"), axis);
    rbAxisY = new QRadioButton(T("άξονα Υ"), axis);
    auto* x = new QHBoxLayout(axis);
    x->addWidget(rbAxisX);
    x->addWidget(rbAxisY);
    x->addStretch(1);
    auto* decs = new QGroupBox(T("Δεκαδικά ψηφία"), this);
    edXYDecs = Edit(decs, "edXYDecs", 40);
    edKMDecs = Edit(decs, "edKMDecs", 40);
    auto* d = new QGridLayout(decs);
    d->addWidget(new QLabel(T("για Υψόμετρα"), decs), 0, 0);
    d->addWidget(edXYDecs, 0, 1);
    d->addWidget(new QLabel(T("για Χιλιομετρικές Θέσεις"), decs), 1, 0);
    d->addWidget(edKMDecs, 1, 1);
    d->setColumnStretch(2, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(angles);
    all->addWidget(axis);
    all->addWidget(decs);
    all->addStretch(1);
}

std::string TGeneralOptionsRoadFrame::GetFrameDescription() const
{
    return TranslateText("Γενικές επιλογές Χάραξης.");
}

void TGeneralOptionsRoadFrame::WriteToFrame()
{
    // Only the button that has to be on is set; its partner in the same group box goes off by
    // exclusion.
    SetCheckedQuiet(AnglesInDegrees ? rbDegrees : rbGrads, true);
    // Any stored value other than 1 shows as the X axis, and reading the page back then stores 0.
    SetCheckedQuiet(AsciiAzimuthAxis == 1 ? rbAxisY : rbAxisX, true);
    SetEditInt(edXYDecs, RoadExportAsciiXYDecs);
    SetEditInt(edKMDecs, RoadExportAsciiKMDecs);
}

void TGeneralOptionsRoadFrame::ReadFromFrame()
{
    AnglesInDegrees = rbDegrees->isChecked();
    // One button decides for the pair: Y is stored as 1, and anything else as 0.
    AsciiAzimuthAxis = rbAxisY->isChecked() ? 1 : 0;
    RoadExportAsciiXYDecs = GetEditInt(edXYDecs);
    RoadExportAsciiKMDecs = GetEditInt(edKMDecs);
}

// ---------------------------------------------------------------------------
// Μηκοτομή

TGeneralOptionsLseFrame::TGeneralOptionsLseFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    // The order is shared with LseDecimals: three boxes for the screen, then the same three for
    // ASCII files. A change in one list needs the same change in the other.
    static constexpr const char* names[6] = {"edShowXDecs", "edShowYDecs", "edShowSlopeDecs",
                                             "edAsciiXDecs", "edAsciiYDecs", "edAsciiSlopeDecs"};
    static constexpr const char* captions[3] = {"για Δx", "για Δy", "για κλίσεις"};
    auto* all = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto* box = new QGroupBox(T(g == 0 ? "Δεκαδικά ψηφία (οθόνη)" : "Δεκαδικά ψηφία (αρχεία ASCII)"), this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            // Group g and row i give the position g * 3 + i. The slope box of the ASCII group is 1
            // * 3 + 2 = 5, the last name and the last entry of LseDecimals.
            edDecs[g * 3 + i] = Edit(box, names[g * 3 + i], 40);
            grid->addWidget(new QLabel(T(captions[i]), box), i, 0);
            grid->addWidget(edDecs[g * 3 + i], i, 1);
        }
        groups->addWidget(box);
    }
    all->addLayout(groups);
    edStepKatarrakti = Edit(this, "edStepKatarrakti", 70);
    // textEdited comes from typing and not from setText, so filling the page does not run this.
    // The number read goes into a local and is dropped; StepKatarrakti itself changes only in
    // ReadFromFrame.
    connect(edStepKatarrakti, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(edStepKatarrakti, v, false);
    });
    all->addLayout(Row(new QLabel(T("Βήμα μετακίνησης για τον καταρράκτη (m)"), this), edStepKatarrakti));
    cbRangeCheckXth = Check(this, "Αυτόματος έλεγχος Χ.Θ. στην φόρμα εισαγωγής", "cbRangeCheckXth");
    cbPrintOverlapping = Check(this, "Εκτύπωση επικαλυπτόμενων σημείων στους άξονες", "cbPrintOverlapping");
    all->addWidget(cbRangeCheckXth);
    all->addWidget(cbPrintOverlapping);
    all->addStretch(1);
}

std::string TGeneralOptionsLseFrame::GetFrameDescription() const
{
    return TranslateText("Γενικές επιλογές που αφορούν στην Μηκοτομή.");
}

namespace {

// The settings behind edDecs, in the order of the boxes. Writing and reading both go through this
// table, so the two directions cannot pair a box with different settings. Entry 3 is
// LseShowAsciiXDecs and belongs to edAsciiXDecs.
std::array<int*, 6> LseDecimals()
{
    return {&LseShowXDecs, &LseShowYDecs, &LseShowSlopeDecs, &LseShowAsciiXDecs, &LseShowAsciiYDecs,
            &LseShowAsciiSlopeDecs};
}

// Same order as the decimal captions in the constructor of the cross-section page; entry 1 is the
// setting behind the second caption.
std::array<int*, 5> SecDecimals()
{
    return {&SecEditXYDecs, &SecShowKlishDecs, &SecShowXYDecs, &SecExportAsciiXYDecs, &SecExportAsciiKMDecs};
}

// Row order of the library boxes. The captions, the dialog titles and the file masks of
// ChooseLibrary follow the same order, so a new library needs an entry in each of them.
std::array<std::string*, 4> SecLibraries()
{
    return {&DefaultTasksFile, &DefaultTypicalsFile, &DefaultDrawingsFile, &DefaultWallsFile};
}

}  // namespace

void TGeneralOptionsLseFrame::WriteToFrame()
{
    const auto decs = LseDecimals();
    for (size_t i = 0; i < decs.size(); ++i)
        SetEditInt(edDecs[i], *decs[i]);
    EditSetFloat(edStepKatarrakti, StepKatarrakti);
    SetCheckedQuiet(cbRangeCheckXth, FormRangeCheckXth);
    SetCheckedQuiet(cbPrintOverlapping, PrintOverlappingPoints);
}

void TGeneralOptionsLseFrame::ReadFromFrame()
{
    const auto decs = LseDecimals();
    for (size_t i = 0; i < decs.size(); ++i)
        *decs[i] = GetEditInt(edDecs[i]);
    // The number is read straight into the setting, with no local copy in between as in the typing
    // handler.
    EditGetFloat(edStepKatarrakti, StepKatarrakti, false);
    FormRangeCheckXth = cbRangeCheckXth->isChecked();
    PrintOverlappingPoints = cbPrintOverlapping->isChecked();
}

// ---------------------------------------------------------------------------
// Διατομές

TGeneralOptionsCSecFrame::TGeneralOptionsCSecFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    static constexpr const char* decCaptions[5] = {
        "στη διόρθωση γραμμών", "στην εμφάνιση επικλίσεων", "στην εμφάνιση Δx, Δh και υψομέτρων",
        "για Δχ από άξονα και Υψόμετρα", "για Χιλιομετρικές Θέσεις"};
    static constexpr const char* libCaptions[4] = {
        "Τυπικές εργασίες νέου έργου :", "Τυπικές διατομές νέου έργου :", "Βιβλιοθήκη σχεδίων νέου έργου :",
        "Βιβλιοθήκη τοιχίων νέου έργου :"};
    auto* all = new QVBoxLayout(this);
    auto* decs = new QGroupBox(T("Δεκαδικά ψηφία"), this);
    auto* d = new QGridLayout(decs);
    for (int i = 0; i < 5; ++i) {
        // The temporary string lives until the call returns, and setObjectName makes its own
        // QString from it, so passing c_str() is enough. The names run from edDecs0 to edDecs4.
        edDecs[i] = Edit(decs, ("edDecs" + std::to_string(i)).c_str(), 40);
        d->addWidget(new QLabel(T(decCaptions[i]), decs), i, 0);
        d->addWidget(edDecs[i], i, 1);
    }
    d->setColumnStretch(2, 1);
    all->addWidget(decs);
    auto* libs = new QGridLayout;
    // Without a file chooser in the shell the four buttons stay disabled, and the page only shows
    // the names.
    const bool chooser = static_cast<bool>(ShellServices().ChooseLibraryFile);
    for (int i = 0; i < 4; ++i) {
        edLibraries[i] = new QLineEdit(this);
        // The box cannot be typed into, so its text changes only together with Pending.
        edLibraries[i]->setReadOnly(true);
        bnLibraries[i] = new QPushButton("...", this);
        bnLibraries[i]->setToolTip(T("Επιλογή αρχείου"));
        bnLibraries[i]->setFixedWidth(28);
        bnLibraries[i]->setEnabled(chooser);
        // The row is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(bnLibraries[i], &QPushButton::clicked, this, [this, i] { ChooseLibrary(i); });
        libs->addWidget(new QLabel(T(libCaptions[i]), this), i, 0);
        libs->addWidget(edLibraries[i], i, 1);
        libs->addWidget(bnLibraries[i], i, 2);
    }
    all->addLayout(libs);
    all->addStretch(1);
}

std::string TGeneralOptionsCSecFrame::GetFrameDescription() const
{
    return TranslateText("Γενικές επιλογές που αφορούν στις Διατομές.");
}

void TGeneralOptionsCSecFrame::WriteToFrame()
{
    const auto decs = SecDecimals();
    for (size_t i = 0; i < decs.size(); ++i)
        EditSetInt(edDecs[i], *decs[i]);
    const auto libs = SecLibraries();
    for (size_t i = 0; i < libs.size(); ++i) {
        // The page works on copies. A file chosen later goes into Pending, and the setting keeps
        // its old name until ReadFromFrame runs, so a cancelled dialog changes nothing.
        Pending[i] = *libs[i];
        edLibraries[i]->setText(Q(Pending[i]));
    }
}

void TGeneralOptionsCSecFrame::ReadFromFrame()
{
    const auto decs = SecDecimals();
    for (size_t i = 0; i < decs.size(); ++i) {
        // v starts with the current setting, so the old value is what gets stored back if the
        // helper leaves v alone.
        int32_t v = *decs[i];
        EditGetInt(edDecs[i], v, true);
        *decs[i] = v;
    }
    const auto libs = SecLibraries();
    // Here the chosen files become settings. Rows where nothing was chosen write back the name
    // they were filled with.
    for (size_t i = 0; i < libs.size(); ++i)
        *libs[i] = Pending[i];
}

void TGeneralOptionsCSecFrame::ChooseLibrary(int Index)
{
    static constexpr const char* captions[4] = {"Επιλογή Τυπικών Εργασιών", "Επιλογή Τυπικών Διατομών",
                                                "Επιλογή Σχεδίων", "Επιλογή Τοιχίων"};
    // One mask per library, picked with the same Index as the title: row 0 asks for *.KTE files
    // and row 3 for *.KST.
    static constexpr const char* masks[4] = {"*.KTE", "*.KTD", "*.KDR", "*.KST"};
    if (!ShellServices().ChooseLibraryFile)
        return;
    const auto chosen =
        ShellServices().ChooseLibraryFile(TranslateText(captions[Index]), TranslateText("Επιλογή"), masks[Index]);
    // No file chosen: both Pending and the box keep what they had.
    if (!chosen)
        return;
    // Kept relative to the library folder; a file outside it keeps its
    // whole name.
    const std::filesystem::path full(*chosen);
    // This works on the text of the paths and does not touch the disk. With the library folder L,
    // L/a/x.KTE becomes a/x.KTE. A file beside the folder would start with "..", and one under
    // another root gives an empty path; both keep the full name.
    std::filesystem::path relative = full.lexically_relative(LibraryFolder);
    if (relative.empty() || *relative.begin() == "..")
        relative = full;
    // Written with forward slashes on every platform, so the stored name does not depend on where
    // it was chosen.
    Pending[Index] = relative.generic_string();
    edLibraries[Index]->setText(Q(Pending[Index]));
}

// ---------------------------------------------------------------------------
// 3D

TGeneralOptions3DFrame::TGeneralOptions3DFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    auto* all = new QVBoxLayout(this);
    auto* camera = new QGroupBox(this);
    auto* c = new QGridLayout(camera);
    tbMove = Track(camera, "tbMove");
    tbRotate = Track(camera, "tbRotate");
    tbZoom = Track(camera, "tbZoom");
    c->addWidget(new QLabel(T("Μετακίνηση"), camera), 0, 0);
    c->addWidget(tbMove, 0, 1);
    c->addWidget(new QLabel(T("Περιστροφή"), camera), 1, 0);
    c->addWidget(tbRotate, 1, 1);
    c->addWidget(new QLabel(T("Προσέγγιση / απομάκρυνση"), camera), 2, 0);
    c->addWidget(tbZoom, 2, 1);
    c->setColumnStretch(2, 1);
    all->addWidget(camera);
    udHistoryLimit = new QSpinBox(this);
    udHistoryLimit->setObjectName("udHistoryLimit");
    // The spin box limits what is put into it as well as what is typed, so a stored limit of 250
    // would show as 100.
    udHistoryLimit->setRange(0, 100);
    all->addLayout(Row(new QLabel(T("Μέγιστος αριθμός αυτόματων εγγραφών"), this), udHistoryLimit));
    auto* hints = new QGroupBox(this);
    auto* h = new QGridLayout(hints);
    cbAutoShow = Check(hints, "Αυτόματη εμφάνιση", "cbAutoShow");
    tbShowDelay = Track(hints, "tbShowDelay");
    lbShowDelay = new QLabel(hints);
    cbAutoHide = Check(hints, "Αυτόματη απόκρυψη", "cbAutoHide");
    tbHideDelay = Track(hints, "tbHideDelay");
    lbHideDelay = new QLabel(hints);
    h->addWidget(cbAutoShow, 0, 0);
    h->addWidget(tbShowDelay, 0, 1);
    h->addWidget(lbShowDelay, 0, 2);
    h->addWidget(cbAutoHide, 1, 0);
    h->addWidget(tbHideDelay, 1, 1);
    h->addWidget(lbHideDelay, 1, 2);
    h->setColumnStretch(3, 1);
    all->addWidget(hints);
    auto* grid = new QGroupBox(T("Δίκτυο απόδοσης"), this);
    auto* g = new QVBoxLayout(grid);
    edGridBindAddress = Edit(grid, "edGridBindAddress", 140);
    g->addLayout(Row(new QLabel(T("Διεύθυνση δικτύου (GridBindAddress)"), grid), edGridBindAddress));
    lbGridBindAddressNote = new QLabel(
        T("Το 127.0.0.1 κρατά τις υπηρεσίες του δικτύου απόδοσης σε αυτόν τον υπολογιστή. Η διεύθυνση μιας κάρτας δικτύου τις ανοίγει σε κάθε υπολογιστή που τη φτάνει: οι συνεδρίες, οι συνδέσεις χρηστών και η οπτικοποίηση γίνονται προσβάσιμες από το δίκτυο, χωρίς κρυπτογράφηση."),
        grid);
    lbGridBindAddressNote->setObjectName("lbGridBindAddressNote");
    lbGridBindAddressNote->setWordWrap(true);
    g->addWidget(lbGridBindAddressNote);
    all->addWidget(grid);
    all->addStretch(1);
    // A delay slider and its label are of use only while the box beside them is checked, so each
    // toggle updates both rows.
    connect(cbAutoShow, &QCheckBox::toggled, this, [this] { UpdateFrameControlState(); });
    connect(cbAutoHide, &QCheckBox::toggled, this, [this] { UpdateFrameControlState(); });
    // The label follows the slider as it moves. Steps from -5 to 5 give 1000 to 3000 ms for
    // showing and, in the next handler, 2000 to 14000 ms for hiding. WriteToFrame and
    // ReadFromFrame use the same factors, so a change here has to be made there too.
    connect(tbShowDelay, &QSlider::valueChanged, this,
            [this](int p) { lbShowDelay->setText(Q(DelayText(p * 200 + 2000))); });
    connect(tbHideDelay, &QSlider::valueChanged, this,
            [this](int p) { lbHideDelay->setText(Q(DelayText(p * 1200 + 8000))); });
}

std::string TGeneralOptions3DFrame::GetFrameDescription() const
{
    return TranslateText("Γενικές επιλογές για τον 3D χώρο εργασίας.");
}

std::string TGeneralOptions3DFrame::DelayText(int Milliseconds)
{
    // Exactly one second takes the singular and has a text of its own. Other values are formatted
    // with one decimal, so 2600 gives 2.6.
    if (Milliseconds == 1000)
        return TranslateText("1.0 δεύτερο");
    return TranslateTextFmt("%3.1f δεύτερα", {Milliseconds / 1000.0});
}

void TGeneralOptions3DFrame::WriteToFrame()
{
    // With the sliders' signals blocked, setting a position does not rewrite the labels from the
    // step. The labels are set from the stored delays further down.
    const QSignalBlocker m(tbMove), r(tbRotate), z(tbZoom), s(tbShowDelay), h(tbHideDelay);
    tbMove->setValue(CameraSensitivityMove);
    tbRotate->setValue(CameraSensitivityRotate);
    tbZoom->setValue(CameraSensitivityZoom);
    udHistoryLimit->setValue(VideoStateHistoryLimit);
    // The inverse of the label formula, in whole steps: 2600 gives (2600 - 2000) / 200 = 3. The
    // integer division drops a remainder, so 2700 also lands on step 3 while its label shows 2.7.
    tbShowDelay->setValue((HintAutoShowDelay - 2000) / 200);
    tbHideDelay->setValue((HintAutoHideDelay - 8000) / 1200);
    SetCheckedQuiet(cbAutoShow, HintAutoShow);
    SetCheckedQuiet(cbAutoHide, HintAutoHide);
    lbShowDelay->setText(Q(DelayText(HintAutoShowDelay)));
    lbHideDelay->setText(Q(DelayText(HintAutoHideDelay)));
    edGridBindAddress->setText(Q(GridBindAddress));
}

QWidget* TGeneralOptions3DFrame::FindInvalidControl()
{
    // Built on InvalidControlMessage, so a box is reported exactly when there is a message to show
    // for it.
    return InvalidControlMessage(edGridBindAddress).empty() ? nullptr : edGridBindAddress;
}

std::string TGeneralOptions3DFrame::InvalidControlMessage(QWidget* Bad) const
{
    if (Bad != edGridBindAddress)
        return {};
    // The parsed address is not used; the call is made for its verdict and its error text. An
    // empty result means that the box is accepted.
    uint32_t ip = 0;
    std::string error;
    return GridBindAddressFromText(edGridBindAddress->text().trimmed().toStdString(), ip, error) ? std::string()
                                                                                                : error;
}

void TGeneralOptions3DFrame::ReadFromFrame()
{
    CameraSensitivityMove = tbMove->value();
    CameraSensitivityRotate = tbRotate->value();
    CameraSensitivityZoom = tbZoom->value();
    // The camera works with factors derived from the steps, so both are set together. Steps -5, 0
    // and 5 give a move factor of 1, 2 and 3, a rotation factor of 2.5, 5 and 7.5, and a zoom
    // factor of 0.05, 0.1 and 0.15. None of them reaches zero.
    CameraMoveFactor = CameraSensitivityMove * 0.2 + 2;
    CameraRotateFactor = CameraSensitivityRotate * 0.5 + 5;
    CameraZoomFactor = CameraSensitivityZoom * 0.01 + 0.1;
    VideoStateHistoryLimit = udHistoryLimit->value();
    // Step 3 is stored as 3 * 200 + 2000 = 2600 ms.
    HintAutoShowDelay = tbShowDelay->value() * 200 + 2000;
    HintAutoHideDelay = tbHideDelay->value() * 1200 + 8000;
    HintAutoShow = cbAutoShow->isChecked();
    HintAutoHide = cbAutoHide->isChecked();
    GridBindAddress = edGridBindAddress->text().trimmed().toStdString();
    // An empty box stands for this computer only, so the setting never ends up empty.
    if (GridBindAddress.empty())
        GridBindAddress = "127.0.0.1";
    // The labels are written again from the stored delays, so that they agree with the settings
    // also where the slider had not been moved.
    lbShowDelay->setText(Q(DelayText(HintAutoShowDelay)));
    lbHideDelay->setText(Q(DelayText(HintAutoHideDelay)));
}

void TGeneralOptions3DFrame::UpdateFrameControlState()
{
    tbShowDelay->setEnabled(cbAutoShow->isChecked());
    lbShowDelay->setEnabled(cbAutoShow->isChecked());
    tbHideDelay->setEnabled(cbAutoHide->isChecked());
    lbHideDelay->setEnabled(cbAutoHide->isChecked());
}

// ---------------------------------------------------------------------------
// Αρχεία

TGeneralOptionsFilesFrame::TGeneralOptionsFilesFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    auto* all = new QVBoxLayout(this);
    cbAutoSave = Check(this, "Αυτόματη αποθήκευση κάθε", "cbAutoSave");
    edAutoSaveEvery = Edit(this, "edAutoSaveEvery", 50);
    all->addLayout(Row(cbAutoSave, edAutoSaveEvery, new QLabel(T("λεπτά"), this)));
    edMaxBackupFiles = Edit(this, "edMaxBackupFiles", 50);
    // As on the profile page, the number typed goes into a local and is dropped; MaxBackupFiles is
    // set when the page is read.
    connect(edMaxBackupFiles, &QLineEdit::textEdited, this, [this] {
        int32_t v = 0;
        EditGetIntInRange(edMaxBackupFiles, v, 0, 999);
    });
    all->addLayout(Row(new QLabel(T("Μέγιστος αριθμός αντιγράφων"), this), edMaxBackupFiles));
    cbBackupWithQzw = Check(this, "Αντίγραφα στην ίδια τοποθεσία με το κύριο αρχείο", "cbBackupWithQzw");
    cbLockFiles = Check(this, "Κλείδωμα αρχείων", "cbLockFiles");
    cbNetThumbnails = Check(this, "Εμφάνιση μικρογραφιών αρχείων δικτύου", "cbNetThumbnails");
    all->addWidget(cbBackupWithQzw);
    all->addWidget(cbLockFiles);
    all->addWidget(cbNetThumbnails);
    auto* folder = new QGroupBox(T("Τοποθεσία εισαγωγής/εξαγωγής αρχείων"), this);
    rbSameAsProject = new QRadioButton(T("Ίδια με το Project"), folder);
    rbRememberLast = new QRadioButton(T("Απομνημόνευση τελευταίας"), folder);
    auto* f = new QVBoxLayout(folder);
    f->addWidget(rbSameAsProject);
    f->addWidget(rbRememberLast);
    all->addWidget(folder);
    cbExportComposite = Check(this, "Εξαγωγή σε Dxf συρματοπλεγμάτων κλπ exploded", "cbExportComposite");
    all->addWidget(cbExportComposite);
    all->addStretch(1);
}

std::string TGeneralOptionsFilesFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές που αφορούν στα αρχεία έργων που παράγει το Vialtro.");
}

void TGeneralOptionsFilesFrame::WriteToFrame()
{
    SetCheckedQuiet(cbAutoSave, AutoSave);
    edAutoSaveEvery->setText(QString::number(AutoSaveEvery));
    EditSetInt(edMaxBackupFiles, MaxBackupFiles);
    SetCheckedQuiet(cbBackupWithQzw, BackupFilesWithQzwFile);
    SetCheckedQuiet(cbLockFiles, LockFiles);
    SetCheckedQuiet(cbNetThumbnails, NetThumbnails);
    // One flag picks which of the two buttons is on; they share a parent and so exclude each
    // other.
    SetCheckedQuiet(RememberLastExportDir ? rbRememberLast : rbSameAsProject, true);
    SetCheckedQuiet(cbExportComposite, DxfExportCompositeLinetypes);
}

void TGeneralOptionsFilesFrame::ReadFromFrame()
{
    AutoSave = cbAutoSave->isChecked();
    // The interval first keeps its old value if the box holds no whole number, and is then brought
    // into the allowed range. The clamp also covers a setting that was out of range before the
    // dialog opened.
    ReadWholeNumber(edAutoSaveEvery, AutoSaveEvery);
    AutoSaveEvery = std::clamp(AutoSaveEvery, MinAutoSaveEvery, MaxAutoSaveEvery);
    int32_t backups = MaxBackupFiles;
    // The same range of 0 to 999 as in the typing handler. backups starts with the setting, which
    // is thus stored back if the helper does not set it.
    EditGetIntInRange(edMaxBackupFiles, backups, 0, 999);
    MaxBackupFiles = backups;
    BackupFilesWithQzwFile = cbBackupWithQzw->isChecked();
    LockFiles = cbLockFiles->isChecked();
    NetThumbnails = cbNetThumbnails->isChecked();
    RememberLastExportDir = rbRememberLast->isChecked();
    // The value in use is set along with the setting, so the choice counts without a restart.
    RememberLastExportDirInUse = RememberLastExportDir;
    DxfExportCompositeLinetypes = cbExportComposite->isChecked();
}

// The box of the interval refuses what the program would not keep (it kept
// 5 for 1 without a word); a box that holds no number is told by the
// dialog itself.
QWidget* TGeneralOptionsFilesFrame::FindInvalidControl()
{
    return InvalidControlMessage(edAutoSaveEvery).empty() ? nullptr : edAutoSaveEvery;
}

std::string TGeneralOptionsFilesFrame::InvalidControlMessage(QWidget* Bad) const
{
    if (Bad != edAutoSaveEvery)
        return {};
    const std::string text = edAutoSaveEvery->text().trimmed().toStdString();
    // Read into a wide type so that a number like 99999999999 still parses and is reported as out
    // of range, not as something that is no number.
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches an empty box, letters, and digits followed by anything else, such as "12x". A number
    // too large even for long long passes this test, because the parse still consumes all its
    // digits, and gets the range message below.
    if (text.empty() || end != text.data() + text.size() || ec == std::errc::invalid_argument)
        return TranslateTextFmt("Ο αριθμός \"%s\" δεν είναι έγκυρος.", {text});
    if (ec == std::errc() && value >= MinAutoSaveEvery && value <= MaxAutoSaveEvery)
        return {};
    // The message quotes the typed text and not value, which is not set when the number overflows.
    return TranslateTextFmt("«%s»: η τιμή πρέπει να είναι από %s έως %s· δόθηκε %s.",
                            {TranslateText("Αυτόματη αποθήκευση κάθε") + " … " + TranslateText("λεπτά"),
                             std::to_string(MinAutoSaveEvery), std::to_string(MaxAutoSaveEvery), text});
}

// ---------------------------------------------------------------------------
// GIS

namespace {

// The public map server the Shift preset fills in, and the pages that
// explain WMS services.
constexpr const char* PresetWmsServer = "http://gis.ktimanet.gr/wms/wmsopen/wmsserver.aspx";
constexpr const char* WmsHelpPage = "https://www.ogc.org/standards/wms/";

}  // namespace

TGeneralOptionsGISFrame::TGeneralOptionsGISFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    auto* all = new QGridLayout(this);
    edUrl = new QLineEdit(this);
    edUrl->setObjectName("edUrl");
    bnRefresh = new QPushButton(QString::fromUtf8("🔄"), this);
    bnRefresh->setFixedWidth(32);
    bnHelp = new QPushButton(QString::fromUtf8("❓"), this);
    bnHelp->setFixedWidth(32);
    cmbLayer = new QComboBox(this);
    // Both lists can be typed into, so a layer or a coordinate system can be named without a list
    // from the server.
    cmbLayer->setEditable(true);
    cmbLayer->setObjectName("cmbLayer");
    cmbWmsCrs = new QComboBox(this);
    cmbWmsCrs->setEditable(true);
    cmbWmsCrs->setObjectName("cmbWmsCrs");
    edProjectCrs = new QLineEdit(this);
    edDemCrs = new QLineEdit(this);
    cbBackgroundDownload = Check(this, "Κατέβασμα στο παρασκήνιο", "cbBackgroundDownload");
    cbNoCorrection = Check(this, "Χωρίς διόρθωση", "cbNoCorrection");
    auto* demLabel = new QLabel(T("Σύστημα συντεταγμένων εισαγωγής DEM"), this);
    all->addWidget(new QLabel("Server URL", this), 0, 0);
    all->addWidget(edUrl, 0, 1);
    all->addWidget(bnRefresh, 0, 2);
    all->addWidget(bnHelp, 0, 3);
    all->addWidget(new QLabel("Layers", this), 1, 0);
    all->addWidget(cmbLayer, 1, 1);
    all->addWidget(new QLabel(T("Σύστημα συντεταγμένων WMS"), this), 2, 0);
    all->addWidget(cmbWmsCrs, 2, 1);
    all->addWidget(new QLabel(T("Σύστημα συντεταγμένων έργου"), this), 3, 0);
    all->addWidget(edProjectCrs, 3, 1);
    all->addWidget(demLabel, 4, 0);
    all->addWidget(edDemCrs, 4, 1);
    all->addWidget(cbBackgroundDownload, 5, 1);
    all->addWidget(cbNoCorrection, 6, 1);
    all->setRowStretch(7, 1);
    // These controls are hidden but still filled and read, so their settings pass through the page
    // unchanged. The Shift preset writes the DEM system as well.
    for (QWidget* hidden : {static_cast<QWidget*>(demLabel), static_cast<QWidget*>(edDemCrs),
                            static_cast<QWidget*>(cbBackgroundDownload), static_cast<QWidget*>(cbNoCorrection)})
        hidden->setVisible(false);

    // The coordinate systems belong to a layer, so a new layer name refills them. FFilling keeps
    // WriteToFrame from setting off this handler and from counting as a change by the user.
    connect(cmbLayer, &QComboBox::currentTextChanged, this, [this] {
        if (FFilling)
            return;
        FillSystems();
        Changed = true;
    });
    connect(cmbWmsCrs, &QComboBox::currentTextChanged, this, [this] {
        if (!FFilling)
            Changed = true;
    });
    connect(edProjectCrs, &QLineEdit::textChanged, this, [this] {
        if (!FFilling)
            Changed = true;
    });
    connect(edUrl, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (FFilling || text.toStdString() == WmsServerUrl)
            return;
        // The known layers belong to the stored server, so they are dropped as soon as the address
        // differs from it. Blocking the list's signals keeps FillSystems from running, and the
        // coordinate system box keeps its text while the address is typed.
        WmsLayers.clear();
        const QSignalBlocker quiet(cmbLayer);
        cmbLayer->clear();
    });
    // Sent on Enter and when the box loses focus. The server is asked only if the address differs
    // from the stored one, so tabbing through the page causes no request.
    connect(edUrl, &QLineEdit::editingFinished, this, [this] {
        if (edUrl->text().toStdString() != WmsServerUrl)
            Refresh();
    });
    connect(bnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(bnHelp, &QPushButton::clicked, this, [this] {
        // The modifiers are read at the moment of the click; the clicked signal does not carry
        // them.
        const auto mods = QGuiApplication::keyboardModifiers();
        Help(mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
    });
}

std::string TGeneralOptionsGISFrame::GetFrameDescription() const
{
    // An empty text: this page has no description.
    return {};
}

void TGeneralOptionsGISFrame::FillSystems()
{
    // Refilling the list must not reach the handler that sets Changed. A caller that means a
    // change by the user sets the flag itself.
    const QSignalBlocker quiet(cmbWmsCrs);
    cmbWmsCrs->clear();
    const std::string name = cmbLayer->currentText().toStdString();
    // The list is filled from the first layer with the name in the box. A typed name that the
    // server did not list leaves it empty.
    for (const TWmsLayer& layer : WmsLayers)
        if (layer.Name == name) {
            for (const std::string& crs : layer.Crs)
                cmbWmsCrs->addItem(Q(crs));
            if (!layer.Crs.empty())
                cmbWmsCrs->setCurrentIndex(0);
            break;
        }
}

void TGeneralOptionsGISFrame::FillLayers()
{
    {
        // Signals are off only inside this block, or every step of the refill would run
        // FillSystems. That is why it is called once by hand afterwards, with the first layer
        // already chosen. Both callers make sure that there are layers.
        const QSignalBlocker quiet(cmbLayer);
        cmbLayer->clear();
        for (const TWmsLayer& layer : WmsLayers)
            cmbLayer->addItem(Q(layer.Name));
        cmbLayer->setCurrentIndex(0);
    }
    FillSystems();
}

void TGeneralOptionsGISFrame::WriteToFrame()
{
    // While FFilling is set the handlers return early. The lists are filled first, because
    // FillLayers puts the first layer and its first system into the boxes, and the stored texts
    // set after it have to replace them.
    FFilling = true;
    if (!WmsLayers.empty())
        FillLayers();
    edUrl->setText(Q(WmsServerUrl));
    cmbLayer->setEditText(Q(WmsLayer));
    cmbWmsCrs->setEditText(Q(WmsCrs));
    edProjectCrs->setText(Q(ProjectCrs));
    edDemCrs->setText(Q(DemImportCrs));
    SetCheckedQuiet(cbBackgroundDownload, WmsBackgroundDownload);
    // The box says "no correction" and the setting says "correction", so the value is inverted
    // here and again in ReadFromFrame.
    SetCheckedQuiet(cbNoCorrection, !WmsImageCorrection);
    FFilling = false;
    // Cleared last, so that only what the user does from now on counts as a change.
    Changed = false;
}

void TGeneralOptionsGISFrame::ReadFromFrame()
{
    WmsServerUrl = edUrl->text().toStdString();
    WmsLayer = cmbLayer->currentText().toStdString();
    WmsCrs = cmbWmsCrs->currentText().toStdString();
    ProjectCrs = edProjectCrs->text().toStdString();
    DemImportCrs = edDemCrs->text().toStdString();
    WmsBackgroundDownload = cbBackgroundDownload->isChecked();
    WmsImageCorrection = !cbNoCorrection->isChecked();
}

void TGeneralOptionsGISFrame::OnCommit()
{
    // The background of the view is dropped only if a layer or system was edited or a refresh
    // brought layers, and only if the dialog was given a view. Confirming an untouched page leaves
    // it alone.
    if (Changed && OwnerForm()->Grx && ShellServices().DropWmsBackground)
        ShellServices().DropWmsBackground(OwnerForm()->Grx);
}

void TGeneralOptionsGISFrame::Refresh()
{
    const QString url = edUrl->text();
    // An address of ten characters or fewer is taken as unfinished and is not sent.
    if (url.size() <= 10 || !ShellServices().GetWMSCapabilities)
        return;
    // The answer is looked for in WmsLayers after the call. Without success, or with an empty
    // list, the boxes stay as they are and Changed is not set.
    if (ShellServices().GetWMSCapabilities(url.toStdString()) && !WmsLayers.empty()) {
        FillLayers();
        Changed = true;
    }
}

std::string TGeneralOptionsGISFrame::CapabilitiesUrl(const std::string& Url)
{
    std::string url = Url;
    // Joins the request to whatever the address holds: "s" becomes "s?Request=GetCapabilities",
    // "s?a=1" gets "&" first, and "s?a=1&" gets nothing more. back() is reached only when a "?"
    // was found, so the text is not empty there.
    if (url.find('?') == std::string::npos)
        url += '?';
    else if (url.back() != '&')
        url += '&';
    return url + "Request=GetCapabilities";
}

void TGeneralOptionsGISFrame::Help(bool Ctrl, bool Shift)
{
    const auto& open = ShellServices().OpenUrl;
    // Ctrl is tested first, so it wins when both keys are held. It opens the server's own answer
    // for the address in the box, stored or not.
    if (Ctrl) {
        if (open)
            open(CapabilitiesUrl(edUrl->text().toStdString()));
    } else if (Shift) {
        // The order matters: a new layer text runs FillSystems, which empties the coordinate
        // system box, so that box is filled after the layer. These are edits like any other and
        // reach the settings only through ReadFromFrame.
        edUrl->setText(PresetWmsServer);
        cmbLayer->setEditText("BASEMAP");
        edProjectCrs->setText("epsg:2100");
        cmbWmsCrs->setEditText("epsg:4326");
        edDemCrs->setText("epsg:4326");
    } else {
        if (open)
            open(WmsHelpPage);
        // Listing the GDAL drivers does not depend on the page being opened; either service can be
        // there without the other.
        if (ShellServices().LogGdalDrivers)
            ShellServices().LogGdalDrivers();
    }
}

// ---------------------------------------------------------------------------
// Τοπικές ρυθμίσεις

TGeneralOptionsRegionalSettingsFrame::TGeneralOptionsRegionalSettingsFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    cmbLanguage = new QComboBox(this);
    cmbLanguage->setObjectName("cmbLanguage");
    cmbCountry = new QComboBox(this);
    cmbCountry->setObjectName("cmbCountry");
    auto* all = new QGridLayout(this);
    all->addWidget(new QLabel(T("Γλώσσα"), this), 0, 0);
    all->addWidget(cmbLanguage, 0, 1);
    all->addWidget(new QLabel(T("Προδιαγραφές"), this), 1, 0);
    all->addWidget(cmbCountry, 1, 1);
    all->setColumnStretch(2, 1);
    all->setRowStretch(2, 1);
}

std::string TGeneralOptionsRegionalSettingsFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές γλώσσας και προδιαγραφών.");
}

namespace {

// The names of the languages and of the design standards, in the interface's
// language.
std::string LanguageTitle(int Index)
{
    // The first four languages have titles that follow the interface language. Later ones show the
    // name in the language table, so Index has to be valid in it.
    switch (Index) {
    case 0: return TranslateText("Ελληνικά");
    case 1: return TranslateText("Αγγλικά");
    case 2: return TranslateText("Γαλλικά");
    case 3: return TranslateText("Κροατικά (Beta)");
    default: return TranslationLanguages[static_cast<size_t>(Index)].Name;
    }
}

std::string DesignStandardsTitle(const std::string& Code)
{
    if (Code == "INT")
        return TranslateText("Διεθνείς");
    if (Code == "GR")
        return TranslateText("Ελληνικές");
    // A code without a title of its own is shown as it stands, so a new country code needs no
    // change here to be selectable.
    return Code;
}

}  // namespace

void TGeneralOptionsRegionalSettingsFrame::WriteToFrame()
{
    // Greek is offered always, another language only if its translation is present. Rows can
    // therefore differ from language indexes: without language 1, language 2 sits on row 1. That
    // is why each row carries its language code as data, and ReadFromFrame goes by that code.
    cmbLanguage->clear();
    for (int i = 0; i < TranslationLanguageCount; ++i)
        if (i == GreekLanguageIndex || TranslationLanguagePresent(i)) {
            cmbLanguage->addItem(Q(LanguageTitle(i)), QString::fromStdString(TranslationLanguages[i].Code));
            if (SameTextIgnoringAsciiCase(TranslationLanguages[i].Code, CurrentLanguage))
                cmbLanguage->setCurrentIndex(cmbLanguage->count() - 1);
        }
    cmbCountry->clear();
    for (const std::string& code : CountryCodes)
        cmbCountry->addItem(Q(DesignStandardsTitle(code)));
    const auto code = std::find(CountryCodes.begin(), CountryCodes.end(), CountrySpecification);
    // Country rows match CountryCodes one to one, so the position serves as the row. A code that
    // is not in the list selects nothing.
    cmbCountry->setCurrentIndex(code == CountryCodes.end() ? -1 : static_cast<int>(code - CountryCodes.begin()));
}

void TGeneralOptionsRegionalSettingsFrame::ReadFromFrame()
{
    if (const auto index = LanguageIndexByCode(cmbLanguage->currentData().toString().toStdString())) {
        const std::string code = TranslationLanguages[*index].Code;
        // Compared with the language set for the next start, without regard to case, so the notice
        // appears only when the choice changes that value. The running program keeps its language.
        if (!SameTextIgnoringAsciiCase(code, NextLanguage)) {
            NextLanguage = code;
            ShowMessageBox(TranslateText("Η γλώσσα θα αλλάξει την επόμενη φορά που θα ξεκινήσει το πρόγραμμα."),
                           TMsgKind::Information);
        }
    }
    // A code the list does not hold stays as it is.
    const int country = cmbCountry->currentIndex();
    if (country >= 0 && country < static_cast<int>(CountryCodes.size()))
        CountrySpecification = CountryCodes[country];
}

// ---------------------------------------------------------------------------
// Γενικά

TGeneralOptionsMiscFrame::TGeneralOptionsMiscFrame(TOptionsForm* Owner)
    : TGeneralOptionsFrame(Owner)
{
    cbDrawingAttributes = Check(this, "Ιδιότητες Σχεδίου", "cbDrawingAttributes");
    lbLayouts = new QListWidget(this);
    lbLayouts->setObjectName("lbLayouts");
    // The list and the rename box both send their events through eventFilter, which handles Delete
    // and F2 on the list and the keys that end a rename.
    lbLayouts->installEventFilter(this);
    bnStore = new QPushButton(T("Αποθήκευση"), this);
    bnDelete = new QPushButton(T("Διαγραφή"), this);
    bnRename = new QPushButton(T("Μετονομασία"), this);
    // A child of the viewport, because visualItemRect gives the row's place in the viewport's
    // coordinates; StartRename lays the box over the row without converting.
    edRename = new QLineEdit(lbLayouts->viewport());
    edRename->setObjectName("edRename");
    edRename->setFrame(false);
    edRename->hide();
    edRename->installEventFilter(this);
    auto* layouts = new QGroupBox(T("Διάταξη παραθύρων"), this);
    auto* l = new QGridLayout(layouts);
    l->addWidget(lbLayouts, 0, 0, 4, 1);
    l->addWidget(bnStore, 0, 1);
    l->addWidget(bnDelete, 1, 1);
    l->addWidget(bnRename, 2, 1);
    l->setRowStretch(3, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(cbDrawingAttributes);
    all->addWidget(layouts, 1);
    connect(lbLayouts, &QListWidget::currentRowChanged, this, [this] { UpdateFrameControlState(); });
    connect(lbLayouts, &QListWidget::itemDoubleClicked, this, [this] { StartRename(); });
    connect(bnStore, &QPushButton::clicked, this, [this] { StoreLayout(); });
    connect(bnDelete, &QPushButton::clicked, this, [this] { DeleteLayout(); });
    connect(bnRename, &QPushButton::clicked, this, [this] { StartRename(); });
    // The list is filled after the connections are made. FillLayouts itself sends no signals, but
    // choosing row 0 then does, which sets the buttons for the first time.
    FillLayouts();
    lbLayouts->setCurrentRow(0);
}

std::string TGeneralOptionsMiscFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές διάταξης παραθύρων και γραμμών εργαλείων.");
}

void TGeneralOptionsMiscFrame::WriteToFrame()
{
    SetCheckedQuiet(cbDrawingAttributes, DrawingAttributesVisible);
}

void TGeneralOptionsMiscFrame::ReadFromFrame()
{
    // Only this box waits for the dialog to be confirmed. Storing, deleting and renaming layouts
    // act on DockSettingsList directly, so cancelling does not undo them.
    DrawingAttributesVisible = cbDrawingAttributes->isChecked();
}

void TGeneralOptionsMiscFrame::FillLayouts()
{
    // Row numbers equal positions in DockSettingsList, which LayoutAt relies on, so the list has
    // to be refilled after each change there. Signals are blocked while it is half filled; the
    // caller chooses a row and updates the buttons afterwards.
    const QSignalBlocker quiet(lbLayouts);
    lbLayouts->clear();
    for (const auto& layout : DockSettingsList)
        lbLayouts->addItem(Q(layout->Name));
}

namespace {

// The preset of a list row, null outside the list.
TVialtroDockSettings* LayoutAt(int Row)
{
    // The list keeps ownership, so the pointer is good only until its entry is erased. Row -1,
    // which means no selection, gives null.
    return Row >= 0 && Row < static_cast<int>(DockSettingsList.size()) ? DockSettingsList[Row].get() : nullptr;
}

}  // namespace

void TGeneralOptionsMiscFrame::UpdateFrameControlState()
{
    bnStore->setEnabled(static_cast<bool>(ShellServices().StoreDockSettings));
    const TVialtroDockSettings* layout = LayoutAt(lbLayouts->currentRow());
    // System presets can be neither deleted nor renamed. With no row chosen, both buttons are off
    // too.
    const bool editable = layout && !layout->System;
    bnDelete->setEnabled(editable);
    bnRename->setEnabled(editable);
}

void TGeneralOptionsMiscFrame::StoreLayout()
{
    if (!ShellServices().StoreDockSettings)
        return;
    ShellServices().StoreDockSettings();
    FillLayouts();
    // Chooses the last row, the place of a preset appended to the list. With an empty list this is
    // row -1, so nothing is chosen.
    lbLayouts->setCurrentRow(lbLayouts->count() - 1);
    UpdateFrameControlState();
}

void TGeneralOptionsMiscFrame::DeleteLayout()
{
    const int row = lbLayouts->currentRow();
    const TVialtroDockSettings* layout = LayoutAt(row);
    // Tested again although the button is disabled for system presets, because the Delete key
    // comes here without passing the button.
    if (!layout || layout->System)
        return;
    // The layout last applied to a window must not be left pointing at a
    // freed preset.
    if (AppliedDockSettings == layout)
        AppliedDockSettings = CurrentDockSettings.get();
    // This frees the preset, so layout must not be used after it. LayoutAt has already shown that
    // row lies within the list.
    DockSettingsList.erase(DockSettingsList.begin() + row);
    FillLayouts();
    // The selection stays on the same row or moves up if that was the last one: after row 3 of
    // four is deleted, three rows are left and min(3, 2) chooses row 2.
    lbLayouts->setCurrentRow(std::min(row, lbLayouts->count() - 1));
    // Needed when the last preset is gone: the row is then -1 before and after, no signal comes,
    // and the buttons would stay enabled.
    UpdateFrameControlState();
}

void TGeneralOptionsMiscFrame::StartRename()
{
    const int row = lbLayouts->currentRow();
    const TVialtroDockSettings* layout = LayoutAt(row);
    // A double click and F2 come here without the button, so system presets are turned away here
    // as well.
    if (!layout || layout->System)
        return;
    const QRect line = lbLayouts->visualItemRect(lbLayouts->item(row));
    edRename->setGeometry(line.left() + 2, line.top(), lbLayouts->viewport()->width() - 2, line.height());
    edRename->setText(Q(layout->Name));
    edRename->selectAll();
    // The text is in place before the box appears, and it takes the focus last. From then on,
    // losing the focus ends the rename.
    edRename->show();
    edRename->setFocus();
}

void TGeneralOptionsMiscFrame::FinishRename(bool Store)
{
    // Hiding the box takes its focus away, and the FocusOut that follows calls this method again.
    // By then the box is hidden and the second call returns here. It also makes a call without a
    // rename under way harmless.
    if (edRename->isHidden())
        return;
    const int row = lbLayouts->currentRow();
    // Only Enter stores. The name goes into the preset and into the row together, so the list
    // needs no refill; with Escape or a lost focus the typed text is dropped.
    if (Store)
        if (TVialtroDockSettings* layout = LayoutAt(row)) {
            layout->Name = edRename->text().toStdString();
            lbLayouts->item(row)->setText(edRename->text());
        }
    edRename->hide();
    lbLayouts->setCurrentRow(row);
    lbLayouts->setFocus();
}

bool TGeneralOptionsMiscFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == edRename) {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                FinishRename(key != Qt::Key_Escape);
                // The key stops here. Passed on, Enter or Escape could reach the dialog and
                // confirm or close it in the middle of a rename.
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            // A click elsewhere gives the rename up. The event is not consumed, so the box still
            // handles its own loss of focus through the call at the end.
            FinishRename(false);
        }
    } else if (Watched == lbLayouts && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Delete) {
            DeleteLayout();
            return true;
        }
        if (key == Qt::Key_F2) {
            StartRename();
            return true;
        }
    }
    return TGeneralOptionsFrame::eventFilter(Watched, Event);
}

}  // namespace vialtro
