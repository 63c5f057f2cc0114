/*
 * Runs a dialog that shows one culvert's section and changes the culvert while the user types.
 * Text goes through txtHeightChange, which checks it, calls the matching setter of the calculator,
 * marks the row when something is wrong and asks for a repaint, and the panel then draws the
 * section from the culvert's data. Filling the edits from code raises the detached flags, or the
 * same signal would send the values back. Texniko must be set before FormShow;
 * ShowTexnikoSectionView does so and afterwards turns the whole session into one undo step.
 */
#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/culverts/texniko_calculator.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section_paint.h"
#include "road/road.h"

#include "analysis/culverts/ui/debug_texnika_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/builtin_patterns.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "graphics/screen_drawing.h"
#include "ui/cursors.h"
#include "ui/form_translation.h"
#include "ui/workwindow/polyra_panel.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

std::string Fixed(double v, int Decimals)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "+Inf" : "-Inf";
    // The largest double has 309 digits before the point, so sign, point and the few decimals used
    // here still fit. A conversion that did not fit would give an empty string. The output uses
    // "." whatever the locale, which is what NumberOf reads.
    char buffer[400];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, Decimals);
    return res.ec == std::errc() ? std::string(buffer, res.ptr) : std::string();
}

QString Fixed3(double v) { return QString::fromStdString(Fixed(v, 3)); }

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The whole text as a decimal number with "." (an exponent allowed);
// false for an empty text or one that does not convert completely.
bool NumberOf(const QString& Text, double& Value)
{
    const std::string s = Text.toStdString();
    if (s.empty())
        return false;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*begin == '+')
        ++begin;
    const auto res = std::from_chars(begin, end, Value, std::chars_format::general);
    // Reading must stop exactly at the end: "2,5" stops at the comma and is refused, although
    // Value has then already become 2. The finite test refuses "inf" and "nan", which from_chars
    // does convert. Callers may use Value only when the result is true.
    return res.ec == std::errc() && res.ptr == end && std::isfinite(Value);
}

double PlanDistance(const polyra::vcTVector3& a, const polyra::vcTVector3& b)
{
    return std::hypot(b.X - a.X, b.Y - a.Y);
}

}  // namespace

TfrmDebugTexnika::TfrmDebugTexnika(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("frmDebugTexnika");
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Tr("Διατομή τεχνικού"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    const auto tool = [&](const char* Name, const char* Text, const char* Hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(Name);
        b->setText(Text);
        b->setToolTip(Hint ? Tr(Hint) : QString());
        ToolBar1->addWidget(b);
        return b;
    };
    cmdCanvas = tool("cmdCanvas", "#", "Κάνναβος");
    cmdMeasure = tool("cmdMeasure", "↔", "Μέτρηση απόστασης");
    cmdHidden = tool("ToolButton3", "", nullptr);
    // A tool bar shows a widget through its action, so the action is hidden as well. The last
    // action belongs to cmdHidden only as long as no other tool is added in between.
    ToolBar1->actions().back()->setVisible(false);
    cmdHidden->setVisible(false);
    connect(cmdCanvas, &QToolButton::clicked, this, [this] { cmdCanvasClick(); });
    connect(cmdMeasure, &QToolButton::clicked, this, [this] { cmdMeasureClick(); });
    layout->addWidget(ToolBar1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    layout->addLayout(body, 1);

    pnl = new TPolyraPanel(this);
    pnl->setObjectName("pnl");
    pnl->setCursor(ScreenCursor(1));
    pnl->OnRenderScene = [this](TPolyraPanel&) { pnlPaint(); };
    // While the first point is still to be picked it follows the cursor; afterwards the second one
    // does, so the measured line stretches live.
    pnl->OnMouseMove = [this](polyra::TPolyraControl*, QMouseEvent*) {
        if (MeasuringMode == 1)
            MeasuringPoint1 = pnl->World();
        else if (MeasuringMode == 2)
            MeasuringPoint2 = pnl->World();
        Repaint();
        UpdateStatusBar();
    };
    // MeasuringMode goes from 0 (idle) to 1 (first point awaited) by the tool button, to 2 (second
    // point follows the cursor) by a left click, and back to 0 by releasing any button but the
    // middle one. The middle button leaves a running measurement alone.
    pnl->OnMouseUp = [this](polyra::TPolyraControl*, QMouseEvent* e) {
        if (MeasuringMode == 1 && e->button() == Qt::LeftButton) {
            MeasuringPoint1 = pnl->World();
            MeasuringMode = 2;
            Repaint();
        } else if (MeasuringMode == 2 && e->button() != Qt::MiddleButton) {
            MeasuringMode = 0;
            Repaint();
        }
    };
    pnl->OnMouseWheelUp = [this](polyra::TPolyraControl*, QWheelEvent*) { pnl->Zoom(1.1); };
    pnl->OnMouseWheelDown = [this](polyra::TPolyraControl*, QWheelEvent*) { pnl->Zoom(1 / 1.1); };
    body->addWidget(pnl, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedWidth(220);
    auto* side = new QVBoxLayout(Panel1);
    optFixed = new QGroupBox(Tr("Σταθερό μέγεθος"), Panel1);
    optFixed->setObjectName("optFixed");
    auto* radios = new QVBoxLayout(optFixed);
    optFixedItems = new QButtonGroup(optFixed);
    const char* items[4] = {"Αρ. υψόμ.", "Δεξί υψόμ.", "Υψόμ. άξονα", "Κλίση"};
    for (int i = 0; i < 4; ++i) {
        optFixedButtons[i] = new QRadioButton(Tr(items[i]), optFixed);
        optFixedButtons[i]->setObjectName(QString("optFixed_%1").arg(i));
        // The button's id is its place in the list, which is not the calculator's number for the
        // fixed point; FixedPointOfItem converts between them.
        optFixedItems->addButton(optFixedButtons[i], i);
        radios->addWidget(optFixedButtons[i]);
    }
    connect(optFixedItems, &QButtonGroup::idClicked, this, [this](int) {
        if (!FLevelsDetached)
            optFixedClick();
    });
    side->addWidget(optFixed);

    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName("GroupBox1");
    // The form layout has to be in place before the first AddEdit, which casts the box's layout
    // and adds its row to it without a test.
    new QFormLayout(GroupBox1);
    txtHeightL = AddEdit(GroupBox1, "txtHeightL", "Αρ. υψόμετρο", false);
    txtHeightR = AddEdit(GroupBox1, "txtHeightR", "Δεξί υψόμ.", false);
    txtHeightMiddle = AddEdit(GroupBox1, "txtHeightMiddle", "Υψόμ. Άξονα", false);
    txtSlope = AddEdit(GroupBox1, "txtSlope", "Κλίση (%)", false);
    cmdReset = new QPushButton(Tr("Επαναφορα"), GroupBox1);
    cmdReset->setObjectName("cmdReset");
    // Enter in a level edit keeps the typed value: the reset is pressed only
    // by a click.
    cmdReset->setAutoDefault(false);
    static_cast<QFormLayout*>(GroupBox1->layout())->addRow(cmdReset);
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdResetClick(); });
    side->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(Panel1);
    GroupBox2->setObjectName("GroupBox2");
    new QFormLayout(GroupBox2);
    txtHeight = AddEdit(GroupBox2, "txtHeight", "Ύψος (καθαρό)", true);
    txtKoronidaH = AddEdit(GroupBox2, "txtKoronidaH", "Ύψος κορων.", true);
    txtKoronidaPer = AddEdit(GroupBox2, "txtKoronidaPer", "Περιθ. κορων.", true);
    txtPlakaH = AddEdit(GroupBox2, "txtPlakaH", "Πάχος πλάκας", true);
    txtFytika = AddEdit(GroupBox2, "txtFytika", "Φυτικά", true);
    txtExternalPterHeight = AddEdit(GroupBox2, "txtExternalPterHeight", "Εξωτ. ύψος πτερ.", true);
    side->addWidget(GroupBox2);
    side->addStretch();
    body->addWidget(Panel1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setMinimumWidth(220);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1, 1);
    layout->addWidget(StatusBar1);

    TranslateForm(this);
    pnl->CreateContext();
    // SetProblem looks these texts up by index, so their order must agree with the problem
    // constants. A text inserted in the middle would shift the hints of those after it.
    for (const char* p : {"Πρέπει να εισάγετε θετικό αριθμό.", "Πρέπει να εισάγετε αριθμητική τιμή.",
                          "Το περιθώριο κορωνίδας πρέπει να είναι μικρότερο από το ύψος της κορωνίδας.",
                          "Πρόβλημα στην κατακόρυφη δομή του τεχνικού."})
        Problems.push_back(TranslateText(p));
    resize(900, 560);
}

TfrmDebugTexnika::~TfrmDebugTexnika() = default;

QLineEdit* TfrmDebugTexnika::AddEdit(QWidget* Box, const char* Name, const char* Caption, bool Structure)
{
    auto* label = new QLabel(Tr(Caption), Box);
    label->setObjectName(QString(Name) + "Label");
    auto* edit = new QLineEdit(Box);
    edit->setObjectName(Name);
    label->setBuddy(edit);
    static_cast<QFormLayout*>(Box->layout())->addRow(label, edit);
    FRows.push_back({label, edit, NoProblem, Structure});
    // The flag is read when the text changes, not when the signal is connected. Structure decides
    // which of the two flags silences this edit, so the level boxes can be rewritten while the
    // structure boxes stay live.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, Structure] {
        if (!(Structure ? FStructureDetached : FLevelsDetached))
            txtHeightChange(edit);
    });
    return edit;
}

TfrmDebugTexnika::TEditRow* TfrmDebugTexnika::Row(const QLineEdit* Edit)
{
    for (TEditRow& r : FRows)
        if (r.Edit == Edit)
            return &r;
    return nullptr;
}

const TfrmDebugTexnika::TEditRow* TfrmDebugTexnika::Row(const QLineEdit* Edit) const
{
    for (const TEditRow& r : FRows)
        if (r.Edit == Edit)
            return &r;
    return nullptr;
}

int TfrmDebugTexnika::ProblemOf(const QLineEdit* Edit) const
{
    const TEditRow* r = Row(Edit);
    return r ? r->Tag : NoProblem;
}

int TfrmDebugTexnika::FixedPointOfItem(int Item)
{
    // Items 1 and 2 change places: the right level is item 1 but fixed point 2, and the axis level
    // is item 2 but fixed point 1. A number out of range gives 0, which keeps ItemOfFixedPoint's
    // result usable as an index into optFixedButtons.
    static constexpr int map[4] = {0, 2, 1, 3};
    return Item >= 0 && Item < 4 ? map[Item] : 0;
}

int TfrmDebugTexnika::ItemOfFixedPoint(int FixedPoint)
{
    // The mapping is its own inverse.
    return FixedPointOfItem(FixedPoint);
}

void TfrmDebugTexnika::FormShow()
{
    // ShowTexnikoSectionView catches this, shows the message and does not open the window.
    if (!Texniko)
        throw EVialtroError(TranslateText("Δεν έχει οριστεί τεχνικό."));
    const TOrzTexnikoData& d = Texniko->Data();
    const double zl = d.fState.fBottomL.Z, zr = d.fState.fBottomR.Z;
    // A NaN level must not become the centre of the view, so both are tested before their mean is
    // used.
    const bool levels = !std::isnan(zl) && !std::isnan(zr);
    // Without anything to fit, the centre is the invert's middle.
    if (!FitView())
        pnl->Center(0, levels ? (zl + zr) / 2 : 0);
    TexnikoToForm();
    const TRoad* road = Texniko->Road();
    // The culvert's position counts from the start of the road: a road starting at 1000 with the
    // culvert at 250 is titled with chainage 1250. Without a road the position is shown as it is.
    const double start = road ? road->StartKilometer() : 0;
    setWindowTitle(Tr("Διατομή τεχνικού") + "  \"" + QString::fromStdString(d.fName) + "\" (" + Tr("Χ.Θ.") + "=" +
                   QString::fromStdString(ChainageText(start + d.fKmPos)) + ")");
    if (d.fTexType == 1)
        Row(txtHeight)->Label->setText(Tr("Διάμετρος"));
    // The edits were filled with their signals silenced, so the checks that typing would trigger
    // have not run; a culvert that already breaks a rule is marked here.
    if (!CopingValid())
        SetProblem(txtKoronidaH, CopingProblem);
    if (!StructureValid())
        SetProblem(txtHeight, StructureProblem);
}

// A false result leaves scale and centre untouched, so the caller can choose another view or try
// again later.
bool TfrmDebugTexnika::FitView()
{
    if (!Texniko || !pnl || pnl->width() <= 0 || pnl->height() <= 0)
        return false;
    double x0, y0, x1, y1;
    if (!TexnikoStructureExtent(Texniko->Data(), x0, y0, x1, y1))
        return false;
    // One scale for both axes: the whole structure with its embankment.
    const double w = std::max(x1 - x0, 1.0), h = std::max(y1 - y0, 1.0);
    // The tighter direction decides: a panel of 680 by 480 pixels and a box of 24 by 6 give 25.5
    // and 72, so the scale is 25.5 and a tenth of the width stays free. The lower limit of 1 on
    // both sizes prevents a division by zero for a flat or single-point box.
    const double s = std::min(0.9 * pnl->width() / w, 0.9 * pnl->height() / h);
    if (!std::isfinite(s) || s <= 0)
        return false;
    pnl->SetScale(s, s);
    pnl->Center((x0 + x1) / 2, (y0 + y1) / 2);
    return true;
}

void TfrmDebugTexnika::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // FormShow ran before the window had its size; the panel has it now.
    if (!FFittedShown) {
        // Activating the layout gives the panel its final size now instead of at a later event,
        // and FitView reads that size.
        if (QLayout* l = layout())
            l->activate();
        // The flag stays false when the fit fails, so the next show tries again; after a success,
        // later shows keep the user's zoom and position.
        FFittedShown = FitView();
        Repaint();
    }
}

void TfrmDebugTexnika::TexnikoToForm()
{
    const TOrzTexnikoData& d = Texniko->Data();
    // Without the flags each setText would count as typing: the calculator would receive values
    // rounded to three decimals, 2.0004 as 2.000, and the culvert would be taken as edited.
    FStructureDetached = FLevelsDetached = true;
    txtHeight->setText(Fixed3(d.fTexType == 0 ? d.fHeight : d.fDiameter));
    txtKoronidaH->setText(Fixed3(d.fKoronidaH));
    txtKoronidaPer->setText(Fixed3(d.fKoronidaPer));
    txtPlakaH->setText(Fixed3(d.fPlakaH));
    txtFytika->setText(Fixed3(d.fFytika));
    txtExternalPterHeight->setText(Fixed3(d.fH0));
    const int item = ItemOfFixedPoint(d.fFixedPoint);
    optFixedButtons[item]->setChecked(true);
    LevelEditsEnabled(item);
    // The flags are lowered before UpdateHeights because it raises the level flag itself and
    // lowers it unconditionally at its end.
    FStructureDetached = FLevelsDetached = false;
    UpdateHeights(nullptr);
}

void TfrmDebugTexnika::LevelEditsEnabled(int Item)
{
    // The order must match the optFixed items: the box of the quantity held fixed is locked and
    // the other three stay open.
    QLineEdit* edits[4] = {txtHeightL, txtHeightR, txtHeightMiddle, txtSlope};
    for (int i = 0; i < 4; ++i)
        edits[i]->setEnabled(i != Item);
}

// Excluded is the box being typed in. Rewriting it would turn a typed "1" into "1.000" under the
// cursor and disturb the rest of the entry.
void TfrmDebugTexnika::UpdateHeights(QLineEdit* Excluded)
{
    const TOrzTexnikoData& d = Texniko->Data();
    FLevelsDetached = true;
    const std::pair<QLineEdit*, double> values[4] = {{txtHeightL, d.fState.fBottomL.Z},
                                                     {txtHeightR, d.fState.fBottomR.Z},
                                                     {txtHeightMiddle, d.fState.fAxisAltitude},
                                                     {txtSlope, d.fState.fSlope}};
    // A culvert that could not be calculated has no levels and no slope:
    // their boxes stay empty.
    for (const auto& [edit, value] : values)
        if (edit != Excluded)
            edit->setText(std::isfinite(value) ? Fixed3(value) : QString());
    FLevelsDetached = false;
}

void TfrmDebugTexnika::SetProblem(QLineEdit* Edit, int Index)
{
    TEditRow* r = Row(Edit);
    if (!r)
        return;
    QPalette p = r->Label->palette();
    // Any index outside the list of texts clears the mark, so one path both sets and removes it.
    // The Tag stored at the end is what ClearProblem compares.
    const bool none = Index < 0 || Index >= static_cast<int>(Problems.size());
    p.setColor(QPalette::WindowText, none ? Qt::black : Qt::red);
    r->Label->setPalette(p);
    r->Label->setStyleSheet(none ? QString() : QString("color: red"));
    const QString hint = none ? QString() : QString::fromStdString(Problems[static_cast<size_t>(Index)]);
    r->Label->setToolTip(hint);
    r->Edit->setToolTip(hint);
    r->Tag = none ? NoProblem : Index;
}

// Removes one kind of problem from whichever structure rows carry it, since the edit that cures it
// need not be the one that was marked: a problem marked at the slab thickness may be solved by a
// greater height. Rows marked for another reason, such as text that is no number, keep their mark.
void TfrmDebugTexnika::ClearProblem(int Index)
{
    for (TEditRow& r : FRows)
        if (r.Structure && r.Tag == Index)
            SetProblem(r.Edit, NoProblem);
}

bool TfrmDebugTexnika::CopingValid() const
{
    const TOrzTexnikoData& d = Texniko->Data();
    // A margin greater than the coping's height would put the upper face of the top slab above the
    // top line in SectionOutline. Equal values pass.
    return d.fKoronidaH >= d.fKoronidaPer;
}

bool TfrmDebugTexnika::StructureValid() const
{
    const TOrzTexnikoData& d = Texniko->Data();
    const TOrzTexnikoState& s = d.fState;
    // Below this level there are no stored top ends to test, so a culvert that is not fully
    // calculated counts as a problem.
    if (s.fCalcLevel < 3)
        return false;
    const double a = PlanDistance(s.fBottomL, s.fBottomR), b = PlanDistance(s.fBottomL, s.fTopL);
    // An invert of no plan length has no line to stand above.
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(b))
        return false;
    // Compares the underside of the top slab at the left top end with the invert line raised by H0
    // at the same distance. With an invert falling from 100 to 99 over a plan length of 10 and a
    // top end 1 away, the invert is at 99.90 there; H0 of 1.5 asks for 101.40. A top at 102.70
    // with margin 0.1, coping 0.5 and slab 0.3 gives 102.00 and passes.
    return s.fTopL.Z + d.fKoronidaPer - d.fKoronidaH - d.fPlakaH >=
           s.fBottomL.Z + (b / a) * (s.fBottomR.Z - s.fBottomL.Z) + d.fH0;
}

// Success clears the mark wherever it was set, while failure marks the edit just changed, as that
// is where the user is working.
void TfrmDebugTexnika::CheckStructure(QLineEdit* Edit)
{
    if (StructureValid())
        ClearProblem(StructureProblem);
    else
        SetProblem(Edit, StructureProblem);
}

void TfrmDebugTexnika::txtHeightChange(QLineEdit* Edit)
{
    if (!Texniko)
        return;
    double v = 0;
    // Text that is refused, an empty box included, returns before any setter is called, so the
    // culvert keeps its last accepted value and the drawing does not change.
    if (!NumberOf(Edit->text(), v)) {
        SetProblem(Edit, NotNumeric);
        return;
    }
    // Only the slope may be negative; zero is accepted in every box.
    if (v < 0 && Edit != txtSlope) {
        SetProblem(Edit, NotPositive);
        return;
    }
    // The row's old mark goes first; the coping and structure checks further down may set a new
    // one.
    SetProblem(Edit, NoProblem);
    TTexnikoCalculator* c = Texniko->Calc();
    if (!c)
        return;
    // Set only after the value was accepted and a calculator was found, so typing nothing but
    // refused text leaves no undo step behind.
    Edited = true;
    const bool box = Texniko->Data().fTexType == 0;
    if (Edit == txtHeight) {
        if (box)
            c->SetHeight(v);
        else
            c->SetDiameter(v);
        CheckStructure(Edit);
    } else if (Edit == txtKoronidaH || Edit == txtKoronidaPer) {
        if (Edit == txtKoronidaH)
            c->SetKoronidaH(v);
        else
            c->SetKoronidaPer(v);
        // The structure is checked only once the coping is in order. A row holds a single Tag, so
        // a structure mark set here would replace the coping mark on the same row.
        if (CopingValid()) {
            ClearProblem(CopingProblem);
            CheckStructure(Edit);
        } else {
            SetProblem(Edit, CopingProblem);
        }
    } else if (Edit == txtPlakaH || Edit == txtFytika || Edit == txtExternalPterHeight) {
        if (Edit == txtPlakaH)
            c->SetPlakaH(v);
        else if (Edit == txtFytika)
            c->SetFytika(v);
        else
            c->SetH0(v);
        CheckStructure(Edit);
    } else if (Edit == txtHeightL) {
        c->SetAltitudeL(v);
    } else if (Edit == txtHeightR) {
        c->SetAltitudeR(v);
    } else if (Edit == txtHeightMiddle) {
        c->SetAltitude(v);
    } else if (Edit == txtSlope) {
        c->SetSlope(v);
    }
    // Topsoil and H0 refresh all four level boxes, and a level or the slope refreshes the other
    // three. The remaining structure edits leave the level boxes as they are.
    if (Edit == txtFytika || Edit == txtExternalPterHeight)
        UpdateHeights(nullptr);
    else if (Edit == txtHeightL || Edit == txtHeightR || Edit == txtHeightMiddle || Edit == txtSlope)
        UpdateHeights(Edit);
    Repaint();
}

void TfrmDebugTexnika::optFixedClick()
{
    // The group returns -1 when no button is checked, which the range test turns away.
    const int item = optFixedItems->checkedId();
    if (item < 0 || item > 3)
        return;
    if (TTexnikoCalculator* c = Texniko ? Texniko->Calc() : nullptr) {
        c->SetFixedPoint(FixedPointOfItem(item));
        Edited = true;
    }
    LevelEditsEnabled(item);
}

void TfrmDebugTexnika::cmdResetClick()
{
    if (TTexnikoCalculator* c = Texniko ? Texniko->Calc() : nullptr) {
        c->CalcTexnikoAuto();
        Edited = true;
    }
    // No box is excluded here, since the automatic calculation may have changed all four values
    // and none of them is being typed.
    if (Texniko)
        UpdateHeights(nullptr);
    Repaint();
}

void TfrmDebugTexnika::cmdCanvasClick()
{
    CanvasVisible = !CanvasVisible;
    Repaint();
}

// Pressing the button during a measurement drops it and waits for a new first point.
void TfrmDebugTexnika::cmdMeasureClick() { MeasuringMode = 1; }

std::string TfrmDebugTexnika::MeasureText(const polyra::vcTVector2& P1, const polyra::vcTVector2& P2)
{
    const double dx = P2.X - P1.X, dy = P2.Y - P1.Y;
    std::string slope;
    // The slope runs from the first point to the second: from (0, 100) to (4, 99.5) the text gives
    // L=4.031, s=-12.500%, dX=4.000 and dH=-0.500. Points practically above each other would
    // divide by almost zero, so they get a signed infinity, or NaN when they coincide.
    if (std::fabs(dx) > 1e-6)
        slope = Fixed(dy / dx * 100, 3) + "%";
    else if (std::fabs(dy) < 1e-6)
        slope = "NaN";
    else
        slope = dy > 0 ? "+Inf" : "-Inf";
    return "L=" + Fixed(std::hypot(dx, dy), 3) + "  s=" + slope + "  dX=" + Fixed(dx, 3) + "  dH=" + Fixed(dy, 3);
}

void TfrmDebugTexnika::UpdateStatusBar()
{
    StatusPanel0->setText(QString::fromStdString("X=" + Fixed(pnl->WorldX(), 3) + "  H=" + Fixed(pnl->WorldY(), 3)));
    StatusPanel1->setText(MeasuringMode == 2 ? QString::fromStdString(MeasureText(MeasuringPoint1, MeasuringPoint2))
                                             : QString());
    StatusBar1->repaint();
}

// Only schedules a painting, so several requests made within one event end in a single redraw.
void TfrmDebugTexnika::Repaint() { pnl->update(); }

void TfrmDebugTexnika::DrawMeasurement() const
{
    using namespace polyra;
    vcPushState(vcsmColor | vcsmText | vcsmImage | vcsmLine);
    vcSetTextHeight(8);
    vcSetTextAlignment(vcalCenter);
    vcSetLinePattern(vcLinePatternSolid());
    vcSetTransformation(true);
    vcSetColor4f(0, 0.7f, 0, 1);
    if (MeasuringMode == 2) {
        vcBegin(vcpmLines);
        vcVertex2(MeasuringPoint1.X, MeasuringPoint1.Y);
        vcVertex2(MeasuringPoint2.X, MeasuringPoint2.Y);
        vcEnd();
    }
    DrawPointMarker(MeasuringPoint1.X, MeasuringPoint1.Y, 3);
    // Before the first click there is only one marker, at the cursor; the second marker and the
    // length exist once the first point is fixed.
    if (MeasuringMode == 2) {
        DrawPointMarker(MeasuringPoint2.X, MeasuringPoint2.Y, 3);
        const double mx = (MeasuringPoint1.X + MeasuringPoint2.X) / 2, my = (MeasuringPoint1.Y + MeasuringPoint2.Y) / 2;
        // The midpoint is converted to panel coordinates because the length is written with the
        // transformation switched off.
        const double sx = vcTransformX(mx, my), sy = vcTransformY(mx, my);
        vcSetTransformation(false);
        vcTextOut(sx, sy,
                  Fixed(std::hypot(MeasuringPoint2.X - MeasuringPoint1.X, MeasuringPoint2.Y - MeasuringPoint1.Y), 4));
    }
    vcPopState();
}

void TfrmDebugTexnika::pnlPaint()
{
    using namespace polyra;
    vcPushState(vcsmColor | vcsmLine);
    // Later drawing covers earlier drawing: background, grid, section, measurement and finally the
    // faint axis line.
    vcSetClearColor4f(0, 0, 0, 1);
    vcClear();
    vcSetTransformation(true);
    if (CanvasVisible)
        pnl->DrawGrid();
    if (TTexnikoCalculator* c = Texniko ? Texniko->Calc() : nullptr)
        c->DebugDrawSec();
    if (MeasuringMode > 0)
        DrawMeasurement();
    // The road axis across the whole panel.
    vcSetColor4f(1, 1, 1, 0.1f);
    vcSetLinePattern(vcLinePatternDash4());
    vcSetLinePatternScale(8);
    vcSetLineStyle(1);
    // Section X 0 is the road axis. Its panel position is worked out first and the line is then
    // drawn in pixels from top to bottom, so it spans the panel at any zoom.
    const double x = vcTransformX(0, 0);
    vcSetTransformation(false);
    vcBegin(vcpmLineStrip);
    vcVertex2(x, 0);
    vcVertex2(x, pnl->height());
    vcEnd();
    vcSetTransformation(true);
    vcPopState();
}

void TfrmDebugTexnika::keyPressEvent(QKeyEvent* Event)
{
    // Closing with Escape does not take the edits back: they are already in the culvert, and
    // ShowTexnikoSectionView goes by Edited, not by the dialog's result.
    if (Event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // The edits apply as they are typed: Enter neither closes the window nor
    // presses a button.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TfrmDebugTexnika::wheelEvent(QWheelEvent* Event)
{
    // Wheel turns that reach the dialog itself, such as those over the side panel, zoom the
    // drawing as well. The two factors are reciprocal, so a step in and a step out restore the
    // scale; a purely horizontal turn has a delta of 0 and does nothing.
    const int delta = Event->angleDelta().y();
    if (delta > 0)
        pnl->Zoom(1.1);
    else if (delta < 0)
        pnl->Zoom(1 / 1.1);
    Event->accept();
}

bool ShowTexnikoSectionView(TOrzTexnikoItem& Texniko, QWidget* Parent)
{
    TfrmDebugTexnika form(Parent);
    form.Texniko = &Texniko;
    // The culvert as it was, for the edit's step in the plan's history.
    TUndo* undo = Texniko.GetUndo();
    // The copy must be taken before the dialog runs, because the edits change the culvert
    // directly. Without an undo history no copy is made.
    std::unique_ptr<TCloneable> before = undo ? Texniko.CloneObject() : nullptr;
    try {
        form.FormShow();
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    form.exec();
    // A session without an accepted change adds nothing to the history and does not mark the
    // project as changed.
    if (!form.Edited)
        return false;
    // All edits of the session become one step that restores the copy taken at the start, and the
    // history takes over that copy. When a block is already open, no step is added here.
    if (undo && before && !undo->StartedBlock()) {
        undo->NewBlock(TranslateText("Διατομή τεχνικού"));
        undo->AddModified(&Texniko, std::move(before));
        undo->BlockDone();
    }
    if (TProject* project = Texniko.Project())
        project->Change();
    return true;
}

}  // namespace vialtro
