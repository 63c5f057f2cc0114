/*
 * Builds cross sections from lines, texts and points picked in a drawing. A pick goes into one
 * working definition, which ShowValues copies out to the edits; typing in an edit goes the other
 * way, straight into the definition. Adding a section puts a copy of the definition into a list,
 * and only saving turns that list into sections, through the layer mapping, and writes the target
 * project. The definition needs its lines, a name, a chainage not yet listed and valid scales
 * before it can be added.
 */
#include "plan/ui/diat_from_dxf_form.h"

#include "plan/ui/layer_to_task_form.h"

#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/grx.h"
#include "sections/dxf_section_maker.h"
#include "sections/sec_set.h"
#include "sections/ui/my_grid_extra.h"
#include "ui/controls/numeric_edit.h"
#include "ui/form_translation.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// Rounds to three decimals for display only: a stored 1234.56789 shows as 1234.568 and keeps its
// full value until the user types in the edit.
QString Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    return QString::fromLatin1(b);
}

// A number typed into an edit or written in a drawing text, in the
// program's number format; false for any other text.
bool ReadNumber(const std::string& text, double& v)
{
    double x = 0;
    // On failure v is not touched, so a caller keeps whatever it held before. Infinity and NaN
    // count as failures too, since they would spread through the scales and coordinates.
    if (ParseEditNumber(text, x) != 0 || !std::isfinite(x))
        return false;
    v = x;
    return true;
}

bool ReadNumber(const QString& text, double& v) { return ReadNumber(text.toStdString(), v); }

// The value of a drawing text; 0 when it is no number.
double TextValue(const TDrawingString& t)
{
    double v = 0;
    return ReadNumber(t.Text, v) ? v : 0.0;
}

QPushButton* PickButton(QWidget* owner, const char* name, const char* caption)
{
    auto* b = new QPushButton(Tr(caption), owner);
    b->setObjectName(name);
    b->setToolTip(Tr(caption));
    return b;
}

// Read-only stops typing but not setText, so textChanged still fires for such an edit and its
// handler needs the same guard as the others.
QLineEdit* Edit(QWidget* owner, const char* name, bool readOnly = false)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(110);
    return e;
}

}  // namespace

// One check shared by the whole program, created at the first call and handed out by reference so
// that it can be assigned. It is empty until then, and calling an empty std::function throws, so
// test it first.
std::function<bool(const std::string& File)>& ProjectFileOpenCheck()
{
    static std::function<bool(const std::string&)> check;
    return check;
}

// The form takes ownership of the project to save, but only borrows Ergo, Grx, Sec and Works,
// which must outlive its use of them. Sec may be null: the mapping then starts empty and saving
// does nothing. The mapping is cloned, so the section set's own one changes only when a new
// mapping is applied.
TD_DiatFromDxfForm::TD_DiatFromDxfForm(TProject* Ergo, TGrx* Grx, std::unique_ptr<TProject> ErgoToSave, TSec* Sec,
                                       const TErgasies* Works, QWidget* Owner)
    : QDialog(Owner),
      aDiatFromDxf(std::make_unique<TDiatFromDxf>()),
      LayerList(Sec && Sec->DxfToDia ? Sec->DxfToDia->Clone() : std::make_unique<TDxfLayerList>()),
      aErgo(Ergo),
      aErgoToSave(std::move(ErgoToSave)),
      aGrx(Grx),
      aSec(Sec),
      FWorks(Works)
{
    setObjectName("TD_DiatFromDxfForm");
    setWindowTitle(Tr("Δημιουργία Διατομής"));
    // The user selects in the drawing while this form is open, so it stays above the other
    // windows.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 3);

    // The section: name, chainage, lines.
    auto* section = new QGroupBox(Tr("Διατομή"), this);
    auto* sg = new QGridLayout(section);
    sg->addWidget(new QLabel(Tr("Όνομα"), section), 0, 0);
    ledDiaName = Edit(section, "ledDiaName");
    sg->addWidget(ledDiaName, 0, 1);
    btnGetName = PickButton(section, "btnGetName", "Επιλογή κειμένου#Select text#");
    sg->addWidget(btnGetName, 0, 2);
    sg->addWidget(new QLabel(Tr("Χ.Θ.#Chainage#"), section), 1, 0);
    ledDiaKmPos = Edit(section, "ledDiaKmPos");
    sg->addWidget(ledDiaKmPos, 1, 1);
    btnGetKmPos = PickButton(section, "btnGetKmPos", "Επιλογή κειμένου#Select text#");
    sg->addWidget(btnGetKmPos, 1, 2);
    btnGetLines = PickButton(section, "btnGetLines", "Επιλογή γραμμών#Select lines#");
    sg->addWidget(btnGetLines, 2, 0);
    lbLines = new QLabel(section);
    sg->addWidget(lbLines, 2, 1, 1, 2);
    cbAddAsDrawing = new QCheckBox(Tr("Γραμμές ως σχέδιο"), section);
    cbAddAsDrawing->setObjectName("cbAddAsDrawing");
    sg->addWidget(cbAddAsDrawing, 3, 0, 1, 2);
    left->addWidget(section);

    // The scales and the second point.
    auto* scale = new QGroupBox(Tr("Κλίμακα"), this);
    auto* kg = new QGridLayout(scale);
    kg->addWidget(new QLabel(Tr("Κλίμακα Χ  1 /"), scale), 0, 0);
    ledScaleX = Edit(scale, "ledScaleX");
    kg->addWidget(ledScaleX, 0, 1);
    kg->addWidget(new QLabel(Tr("Κλίμακα Υ  1 /"), scale), 0, 2);
    ledScaleY = Edit(scale, "ledScaleY");
    kg->addWidget(ledScaleY, 0, 3);
    sbGetPoint2 = PickButton(scale, "sbGetPoint2", "Επιλογή σημείου#Select point#");
    kg->addWidget(sbGetPoint2, 1, 0);
    kg->addWidget(new QLabel(Tr("Πραγματικό Χ"), scale), 2, 0);
    // The picked coordinates are read-only and come from the drawing; the desired ones beside them
    // can be typed or taken from a text.
    ledPoint2X = Edit(scale, "ledPoint2X", true);
    kg->addWidget(ledPoint2X, 2, 1);
    kg->addWidget(new QLabel(Tr("Πραγματικό Υ"), scale), 2, 2);
    ledPoint2Y = Edit(scale, "ledPoint2Y", true);
    kg->addWidget(ledPoint2Y, 2, 3);
    kg->addWidget(new QLabel(Tr("Επιθυμητό Χ"), scale), 3, 0);
    ledDesired2X = Edit(scale, "ledDesired2X");
    kg->addWidget(ledDesired2X, 3, 1);
    btnGetDesired2X = PickButton(scale, "btnGetDesired2X", "Επιλογή κειμένου#Select text#");
    kg->addWidget(btnGetDesired2X, 4, 1);
    kg->addWidget(new QLabel(Tr("Επιθυμητό Υ"), scale), 3, 2);
    ledDesired2Y = Edit(scale, "ledDesired2Y");
    kg->addWidget(ledDesired2Y, 3, 3);
    btnGetDesired2Y = PickButton(scale, "btnGetDesired2Y", "Επιλογή κειμένου#Select text#");
    kg->addWidget(btnGetDesired2Y, 4, 3);
    btnCalcKlimaka = new QPushButton(Tr("Υπολογισμός κλίμακας"), scale);
    btnCalcKlimaka->setObjectName("btnCalcKlimaka");
    kg->addWidget(btnCalcKlimaka, 5, 0, 1, 4);
    left->addWidget(scale);

    // The reference point, by axis and datum lines or by a guide point.
    PivotTabs = new QTabWidget(this);
    PivotTabs->setObjectName("PivotTabs");
    // Made without a parent because addTab hands the page over to the tab widget, which then owns
    // it.
    auto* axisPage = new QWidget;
    auto* ag = new QGridLayout(axisPage);
    btDxfAxis = PickButton(axisPage, "btDxfAxis", "Επιλογή γραμμής άξονα#Select point#");
    ag->addWidget(btDxfAxis, 0, 0);
    ag->addWidget(new QLabel(Tr("Άξονας dxf"), axisPage), 0, 1);
    edDxfAxis = Edit(axisPage, "edDxfAxis", true);
    ag->addWidget(edDxfAxis, 0, 2);
    btDxfHor = PickButton(axisPage, "btDxfHor", "Επιλογή γραμμής ορίζοντα#Select point#");
    ag->addWidget(btDxfHor, 1, 0);
    ag->addWidget(new QLabel(Tr("Ορίζοντας dxf"), axisPage), 1, 1);
    edDxfHor = Edit(axisPage, "edDxfHor", true);
    ag->addWidget(edDxfHor, 1, 2);
    btDiaAxis = PickButton(axisPage, "btDiaAxis", "Επιλογή κειμένου#Select text#");
    ag->addWidget(btDiaAxis, 2, 0);
    ag->addWidget(new QLabel(Tr("Επιθυμητό Χ άξονα"), axisPage), 2, 1);
    edDiaAxis = Edit(axisPage, "edDiaAxis");
    ag->addWidget(edDiaAxis, 2, 2);
    btDiaHor = PickButton(axisPage, "btDiaHor", "Επιλογή κειμένου#Select text#");
    ag->addWidget(btDiaHor, 3, 0);
    ag->addWidget(new QLabel(Tr("Επιθυμητό H ορίζοντα"), axisPage), 3, 1);
    edDiaHor = Edit(axisPage, "edDiaHor");
    ag->addWidget(edDiaHor, 3, 2);
    PivotTabs->addTab(axisPage, Tr("Άξονας - Ορίζοντας"));
    auto* pointPage = new QWidget;
    auto* pg = new QGridLayout(pointPage);
    sbGetPoint1 = PickButton(pointPage, "sbGetPoint1", "Επιλογή σημείου#Select point#");
    pg->addWidget(sbGetPoint1, 0, 0);
    pg->addWidget(new QLabel(Tr("Πραγματικό Χ"), pointPage), 1, 0);
    ledPointX = Edit(pointPage, "ledPointX", true);
    pg->addWidget(ledPointX, 1, 1);
    pg->addWidget(new QLabel(Tr("Πραγματικό Υ"), pointPage), 1, 2);
    ledPointY = Edit(pointPage, "ledPointY", true);
    pg->addWidget(ledPointY, 1, 3);
    pg->addWidget(new QLabel(Tr("Επιθυμητό Χ"), pointPage), 2, 0);
    ledDesiredPointX = Edit(pointPage, "ledDesiredPointX");
    pg->addWidget(ledDesiredPointX, 2, 1);
    btnGetPointRealX = PickButton(pointPage, "btnGetPointRealX", "Επιλογή κειμένου#Select text#");
    pg->addWidget(btnGetPointRealX, 3, 1);
    pg->addWidget(new QLabel(Tr("Επιθυμητό Υ"), pointPage), 2, 2);
    ledDesiredPointY = Edit(pointPage, "ledDesiredPointY");
    pg->addWidget(ledDesiredPointY, 2, 3);
    btnGetPointRealY = PickButton(pointPage, "btnGetPointRealY", "Επιλογή κειμένου#Select text#");
    pg->addWidget(btnGetPointRealY, 3, 3);
    PivotTabs->addTab(pointPage, Tr("Σημείο οδηγός"));
    left->addWidget(PivotTabs);

    auto* buttons = new QHBoxLayout;
    btnMakeDiat = new QPushButton(Tr("Προσθήκη διατομής"), this);
    btnMakeDiat->setObjectName("btnMakeDiat");
    btnLayers = new QPushButton(Tr("Αντιστοίχιση επιπέδων"), this);
    btnLayers->setObjectName("btnLayers");
    buttons->addWidget(btnMakeDiat);
    buttons->addWidget(btnLayers);
    left->addLayout(buttons);

    // The definitions, the messages and the saving.
    auto* right = new QVBoxLayout;
    layout->addLayout(right, 2);
    sgDiat = new TMyGridExtra(this);
    sgDiat->setObjectName("sgDiat");
    // The grid gets the address of the form's list, not a copy; after a change to the list,
    // UpdateGrid has to refill it.
    sgDiat->DiatList = &DiatFromDxfList;
    sgDiat->setMinimumSize(260, 200);
    right->addWidget(sgDiat, 2);
    lbMessages = new QListWidget(this);
    lbMessages->setObjectName("lbMessages");
    right->addWidget(lbMessages, 1);
    auto* save = new QHBoxLayout;
    btnSave = new QPushButton(Tr("Αποθήκευση διατομών"), this);
    btnSave->setObjectName("btnSave");
    btnExit = new QPushButton(Tr("Έξοδος"), this);
    btnExit->setObjectName("btnExit");
    save->addStretch();
    save->addWidget(btnSave);
    save->addWidget(btnExit);
    right->addLayout(save);

    // Edits write back into the working definition.
    const auto number = [this](QLineEdit* e, double TDiatFromDxf::*field) {
        // Captures which field to write, not its address, because Init replaces the whole
        // definition and an address would then dangle. Text that is no number, such as an emptied
        // edit, leaves the last good value in place.
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            double v = 0;
            if (!FShowing && ReadNumber(t, v))
                aDiatFromDxf.get()->*field = v;
        });
    };
    number(ledDiaKmPos, &TDiatFromDxf::TargetKmPos);
    number(ledPoint2X, &TDiatFromDxf::LayerP2X);
    number(ledPoint2Y, &TDiatFromDxf::LayerP2Y);
    number(ledDesired2X, &TDiatFromDxf::DesiredP2X);
    number(ledDesired2Y, &TDiatFromDxf::DesiredP2Y);
    // The axis and datum page and the guide point page edit the same first reference point, so two
    // edits write each of these fields. The twin edit on the other page catches up at the next
    // ShowValues.
    number(edDxfAxis, &TDiatFromDxf::LayerP1X);
    number(edDxfHor, &TDiatFromDxf::LayerP1Y);
    number(edDiaAxis, &TDiatFromDxf::DesiredP1X);
    number(edDiaHor, &TDiatFromDxf::DesiredP1Y);
    number(ledPointX, &TDiatFromDxf::LayerP1X);
    number(ledPointY, &TDiatFromDxf::LayerP1Y);
    number(ledDesiredPointX, &TDiatFromDxf::DesiredP1X);
    number(ledDesiredPointY, &TDiatFromDxf::DesiredP1Y);
    connect(ledDiaName, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!FShowing)
            aDiatFromDxf->TargetName = t.toStdString();
    });
    const auto scaleEdit = [this](QLineEdit* e, bool x) {
        // The edit holds the N of a 1 / N scale and the definition holds the factor 100 / N: 200
        // gives 0.5 and 50 gives 2. Zero is refused because of the division, and both values keep
        // their previous state.
        connect(e, &QLineEdit::textChanged, this, [this, x](const QString& t) {
            double v = 0;
            if (FShowing || !ReadNumber(t, v) || v == 0)
                return;
            (x ? klimakaViewX : KlimakaViewY) = v;
            (x ? aDiatFromDxf->KlimakaX : aDiatFromDxf->KlimakaY) = 100 / v;
        });
    };
    scaleEdit(ledScaleX, true);
    scaleEdit(ledScaleY, false);
    // Needs no guard: when ShowValues sets the box, the handler only writes back the value that
    // was just read.
    connect(cbAddAsDrawing, &QCheckBox::toggled, this, [this](bool on) { aDiatFromDxf->AddAsDrawing = on; });
    connect(btnGetName, &QPushButton::clicked, this, [this] { btnGetNameClick(); });
    connect(btnGetKmPos, &QPushButton::clicked, this, [this] { btnGetKmPosClick(); });
    connect(btnGetLines, &QPushButton::clicked, this, [this] { btnGetLinesClick(); });
    connect(btnMakeDiat, &QPushButton::clicked, this, [this] { btnMakeDiatClick(); });
    connect(btnCalcKlimaka, &QPushButton::clicked, this, [this] {
        CalcKlimaka();
        ShowValues();
    });
    connect(sbGetPoint1, &QPushButton::clicked, this, [this] { GetPointClick(1); });
    connect(sbGetPoint2, &QPushButton::clicked, this, [this] { GetPointClick(2); });
    connect(btDxfAxis, &QPushButton::clicked, this, [this] { btDxfAxisClick(); });
    connect(btDxfHor, &QPushButton::clicked, this, [this] { btDxfHorClick(); });
    // Without a single selected text nothing changes, but a selected text that is no number stores
    // 0. ShowValues then refreshes both pages, as the field may be shown on each.
    const auto valueTo = [this](QPushButton* b, double TDiatFromDxf::*field) {
        connect(b, &QPushButton::clicked, this, [this, field] {
            double v = 0;
            if (!PickedText())
                return;
            PickedValue(v);
            aDiatFromDxf.get()->*field = v;
            ShowValues();
        });
    };
    valueTo(btnGetDesired2X, &TDiatFromDxf::DesiredP2X);
    valueTo(btnGetDesired2Y, &TDiatFromDxf::DesiredP2Y);
    valueTo(btDiaAxis, &TDiatFromDxf::DesiredP1X);
    valueTo(btDiaHor, &TDiatFromDxf::DesiredP1Y);
    valueTo(btnGetPointRealX, &TDiatFromDxf::DesiredP1X);
    valueTo(btnGetPointRealY, &TDiatFromDxf::DesiredP1Y);
    // Refreshes the page just opened, since its edits may be behind values typed on the other one.
    connect(PivotTabs, &QTabWidget::currentChanged, this, [this] { ShowValues(); });
    // Created at the first click and kept as a child of this form, so later clicks show the same
    // window again with the state it had. Applying a mapping there comes back through CloneList.
    connect(btnLayers, &QPushButton::clicked, this, [this] {
        if (!FLayers) {
            FLayers = new TLayerToTaskForm(FWorks, aGrx, *LayerList, this);
            FLayers->OnApply = [this](const TDxfLayerList& l) { CloneList(l); };
        }
        FLayers->show();
        FLayers->raise();
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    // Runs once the widgets exist. Init comes last because it fills the edits and the grid, which
    // must all have been created by then.
    TranslateForm(this);
    Init();
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
TD_DiatFromDxfForm::~TD_DiatFromDxfForm() = default;

// Starts a fresh working definition with both scales shown as 1 / 100, which is a factor of 100 /
// 100 = 1. Sections already added to the list stay there.
void TD_DiatFromDxfForm::Init()
{
    klimakaViewX = KlimakaViewY = 100;
    aDiatFromDxf = std::make_unique<TDiatFromDxf>();
    ShowValues();
    UpdateGrid();
}

// Copies the definition into the edits. FShowing mutes their handlers meanwhile; without it the
// rounded text would be read back and the definition would lose precision. A factor of 3, for
// instance, shows as 1 / 33.333 and would return as 3.00003. Call it after changing the definition
// in code, not from an edit's own handler, where it would reformat the text under the user's
// cursor.
void TD_DiatFromDxfForm::ShowValues()
{
    FShowing = true;
    const TDiatFromDxf& d = *aDiatFromDxf;
    ledDiaName->setText(QString::fromStdString(d.TargetName));
    ledDiaKmPos->setText(Num(d.TargetKmPos));
    ledScaleX->setText(Num(klimakaViewX));
    ledScaleY->setText(Num(KlimakaViewY));
    ledPoint2X->setText(Num(d.LayerP2X));
    ledPoint2Y->setText(Num(d.LayerP2Y));
    ledDesired2X->setText(Num(d.DesiredP2X));
    ledDesired2Y->setText(Num(d.DesiredP2Y));
    edDxfAxis->setText(Num(d.LayerP1X));
    edDxfHor->setText(Num(d.LayerP1Y));
    edDiaAxis->setText(Num(d.DesiredP1X));
    edDiaHor->setText(Num(d.DesiredP1Y));
    ledPointX->setText(Num(d.LayerP1X));
    ledPointY->setText(Num(d.LayerP1Y));
    ledDesiredPointX->setText(Num(d.DesiredP1X));
    ledDesiredPointY->setText(Num(d.DesiredP1Y));
    cbAddAsDrawing->setChecked(d.AddAsDrawing);
    lbLines->setText(Tr("Επιλεγμένες γραμμές") + ": " + QString::number(d.LineList.size()));
    FShowing = false;
}

void TD_DiatFromDxfForm::UpdateGrid() { sgDiat->FillFromList(); }

// Derives both scales from the two reference points, each known in the drawing and as desired
// values. When that is impossible the reason is shown and the displayed scales stay. The caller
// must run ShowValues afterwards to bring the result into the edits.
void TD_DiatFromDxfForm::CalcKlimaka()
{
    std::string message;
    if (!aDiatFromDxf->ScalesFromReferences(message)) {
        ShowMessageBox(message, TMsgKind::Information);
        return;
    }
    // The inverse of what the scale edits do: a factor of 2 shows as 1 / 50. It relies on a
    // successful calculation leaving both factors different from zero.
    klimakaViewX = 100 / aDiatFromDxf->KlimakaX;
    KlimakaViewY = 100 / aDiatFromDxf->KlimakaY;
}

// Makes two separate clones, one for this form's next save and one for the section set, so that
// neither shares its mapping with the other or with the layer window. Without a section set only
// the form's own is replaced.
void TD_DiatFromDxfForm::CloneList(const TDxfLayerList& Layers)
{
    LayerList = Layers.Clone();
    // The mapping goes into the target project with its sections, at Save:
    // applying it writes no file.
    if (aSec)
        aSec->DxfToDia = Layers.Clone();
}

// Exactly one item must be selected and it must be a text; otherwise the result is null. The
// pointer belongs to the drawing, so use it at once and do not store it.
TDrawingString* TD_DiatFromDxfForm::PickedText() const
{
    if (!aGrx || aGrx->SelectedItems.size() != 1)
        return nullptr;
    return dynamic_cast<TDrawingString*>(aGrx->SelectedItems.front());
}

// The result tells whether a text was selected, not whether it was a number: for a text such as
// "abc" it is true with Value 0. Value is overwritten in either case.
bool TD_DiatFromDxfForm::PickedValue(double& Value) const
{
    const TDrawingString* t = PickedText();
    Value = t ? TextValue(*t) : 0.0;
    return t != nullptr;
}

// Gives the position of a vertex of the only selected line, and leaves X and Y alone when it
// returns false.
bool TD_DiatFromDxfForm::PickedVertex(double& X, double& Y) const
{
    if (!aGrx || aGrx->SelectedItems.size() != 1)
        return false;
    const auto* line = dynamic_cast<const TDrawingLine*>(aGrx->SelectedItems.front());
    if (!line || line->Count() == 0)
        return false;
    const int i = aGrx->CurrentData.Item;
    // The current item number serves as the vertex index if the line has such a vertex, otherwise
    // the first vertex is taken. With 4 vertices, 2 gives the third one, while -1 or 4 gives the
    // first.
    const TDrawingVertexR* v = line->GetPoint(i >= 0 && i < line->Count() ? i : 0);
    if (!v)
        return false;
    X = v->x();
    Y = v->y();
    return true;
}

// Null without a project or when its plan is no TDrawing; callers must test for it.
TDrawing* TD_DiatFromDxfForm::PlanDrawing() const
{
    return aErgo ? dynamic_cast<TDrawing*>(aErgo->PlanDrawing.get()) : nullptr;
}

void TD_DiatFromDxfForm::btnGetNameClick()
{
    if (const TDrawingString* t = PickedText()) {
        aDiatFromDxf->TargetName = t->Text;
        ShowValues();
    }
}

void TD_DiatFromDxfForm::btnGetKmPosClick()
{
    const TDrawingString* t = PickedText();
    if (!t)
        return;
    // Uses the looser parser, unlike the other value buttons. A result that is not finite leaves
    // the chainage as it was instead of setting it to 0.
    const double km = ParseLooseFloat(t->Text);
    if (std::isfinite(km)) {
        aDiatFromDxf->TargetKmPos = km;
        ShowValues();
    }
}

void TD_DiatFromDxfForm::btnGetLinesClick()
{
    // Each click replaces the earlier choice, so clicking with no line selected empties it.
    // Selected items that are not lines are passed over.
    aDiatFromDxf->LineList.clear();
    if (aGrx)
        for (TGrxItem* item : aGrx->SelectedItems)
            if (const auto* line = dynamic_cast<const TDrawingLine*>(item)) {
                // The points are copied, so later changes to the drawing do not reach the
                // definition. The layer name goes along because saving decides by the layer
                // mapping which lines are used.
                auto copy = std::make_unique<TDxfLine>();
                copy->LayerName = line->GetLayerName();
                for (int32_t i = 0; i < line->Count(); ++i)
                    copy->AddPoint(line->GetPoint(i)->x(), line->GetPoint(i)->y());
                aDiatFromDxf->LineList.push_back(std::move(copy));
            }
    lbMessages->addItem(QString::fromStdString(
        TranslateTextFmt("%d γραμμές επιλέχθηκαν", {static_cast<long long>(aDiatFromDxf->LineList.size())})));
    ShowValues();
}

// Checks the working definition, adds a copy to the list and prepares for the next section. The
// first failed check shows its message and leaves both the definition and the list unchanged.
void TD_DiatFromDxfForm::btnMakeDiatClick()
{
    TDiatFromDxf& d = *aDiatFromDxf;
    if (d.LineList.empty()) {
        ShowMessageBox(TranslateText("Δεν έχει επιλεγεί καμία γραμμή."), TMsgKind::Information);
        return;
    }
    if (TrimBlanks(d.TargetName).empty()) {
        ShowMessageBox(TranslateText("Το όνομα της διατομής δεν μπορεί να είναι κενό."), TMsgKind::Information);
        return;
    }
    // Chainages count as equal when they differ by less than the tolerance, so rounding in a typed
    // or picked number does not let the same position in twice.
    for (const auto& other : DiatFromDxfList)
        if (std::fabs(other->TargetKmPos - d.TargetKmPos) < DxfKmPosTolerance) {
            ShowMessageBox(TranslateText("Η Χ.Θ. υπάρχει ήδη."), TMsgKind::Information);
            return;
        }
    if (std::string why = d.CheckScales(); !why.empty()) {
        ShowMessageBox(why, TMsgKind::Information);
        return;
    }
    // The list needs its own copy, because the lines and the name are cleared from the working
    // definition just below.
    DiatFromDxfList.emplace_back(d.Clone());
    UpdateGrid();
    lbMessages->addItem(QString::fromStdString(TranslateTextFmt("Προστέθηκε η διατομή %s.", {d.TargetName})));
    // Scales, reference points and chainage stay for the next section, which often shares the
    // scales. Since the chainage stays too, it must be changed before the next section can be
    // added.
    d.LineList.clear();
    d.TargetName.clear();
    ShowValues();
}

// Makes the sections in the section set first and writes the project file only if at least one was
// made. The list of definitions is not emptied afterwards.
void TD_DiatFromDxfForm::btnSaveClick()
{
    if (!aSec)
        return;
    if (DiatFromDxfList.empty()) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν διατομές για αποθήκευση."), TMsgKind::Information);
        return;
    }
    const TDxfSectionsOutcome out = MakeSectionsFromDxf(*aSec, DiatFromDxfList, *LayerList);
    // Logged before the error test, so the reasons for skipped sections reach the message list
    // even when the run ends in an error.
    for (const std::vector<std::string>* notes : {&out.Outside, &out.Notes, &out.Empty})
        for (const std::string& note : *notes)
            lbMessages->addItem(QString::fromStdString(note));
    if (!out.Error.empty()) {
        ShowMessageBox(out.Error, TMsgKind::Error);
        return;
    }
    // Nothing made, nothing written: each chainage had its section, lay
    // outside the road, or the sections would have been empty.
    if (out.Made == 0) {
        // Only one message box appears, with the first reason of the first group that has one:
        // outside the road, then empty. If neither applies, an existing section at each chainage
        // is what remains. The full set is already in the message list.
        if (!out.Outside.empty())
            ShowMessageBox(out.Outside.front(), TMsgKind::Warning);
        else if (!out.Empty.empty())
            ShowMessageBox(out.Empty.front(), TMsgKind::Warning);
        else
            ShowMessageBox(
                TranslateText("Δεν αποθηκεύτηκε καμία διατομή: σε κάθε Χ.Θ. του καταλόγου υπάρχει ήδη διατομή."),
                TMsgKind::Information);
        return;
    }
    // An exception must not leave a handler called by Qt's event loop, so a failed write is caught
    // and shown as a message here.
    try {
        if (!aErgoToSave || !aErgoToSave->SaveToFile(nullptr))
            return;
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    // The plain success message is kept for a run that skipped nothing; otherwise the user gets
    // the counts.
    if (out.Notes.empty() && out.Empty.empty() && out.Outside.empty()) {
        ShowMessageBox(TranslateText("Οι διατομές αποθηκεύτηκαν."), TMsgKind::Information);
        return;
    }
    // The count saved, then one sentence for each reason some were skipped.
    std::string summary = TranslateTextFmt("Διατομές που αποθηκεύτηκαν: %d.", {out.Made});
    // With 2 sections made, 1 outside the road and 3 at occupied chainages, the summary has three
    // sentences, with the numbers 2, 1 and 3. A group with nothing in it adds no sentence.
    const auto count = [](const std::vector<std::string>& skipped) { return static_cast<int32_t>(skipped.size()); };
    if (!out.Outside.empty())
        summary += " " + TranslateTextFmt("Παραλείφθηκαν, γιατί η Χ.Θ. τους είναι εκτός δρόμου: %d.", {count(out.Outside)});
    if (!out.Notes.empty())
        summary += " " + TranslateTextFmt("Παραλείφθηκαν, γιατί στη Χ.Θ. τους υπάρχει ήδη διατομή: %d.", {count(out.Notes)});
    if (!out.Empty.empty())
        summary += " " + TranslateTextFmt(
                             "Παραλείφθηκαν, γιατί καμία γραμμή τους δεν βρίσκεται σε αντιστοιχισμένο επίπεδο: %d.",
                             {count(out.Empty)});
    ShowMessageBox(summary, TMsgKind::Information);
}

// Takes the selected vertex as reference point 1, or as point 2 for any other value of Which, and
// tries to read its desired coordinates from the texts around it. The two points together are what
// CalcKlimaka works from.
void TD_DiatFromDxfForm::GetPointClick(int Which)
{
    double x = 0, y = 0;
    if (!PickedVertex(x, y))
        return;
    TDiatFromDxf& d = *aDiatFromDxf;
    (Which == 1 ? d.LayerP1X : d.LayerP2X) = x;
    (Which == 1 ? d.LayerP1Y : d.LayerP2Y) = y;
    // The two texts whose extent holds the vertex's x: the lower gives X,
    // the upper Y.
    std::vector<const TDrawingString*> labels;
    // Searches all layers of the plan drawing and compares x only, so a text far above or below
    // the vertex counts as well. Both bounds are strict: a text that starts exactly at x is not
    // taken. Without a plan drawing the collection stays empty.
    if (TDrawing* drawing = PlanDrawing())
        for (int32_t l = 0; l < drawing->Count(); ++l)
            for (const auto& item : drawing->Layer(l)->List)
                if (const auto* t = dynamic_cast<const TDrawingString*>(item.get()))
                    if (t->GetminX() < x && x < t->GetmaxX())
                        labels.push_back(t);
    // With any other number of texts the pairing would be ambiguous, so the desired values stay
    // for the user to fill in. For a vertex at x = 10 and two texts spanning 9.2 to 10.8, "5" with
    // its bottom at 1 and "101" with its bottom at 2, the desired point becomes X 5, Y 101.
    if (labels.size() == 2) {
        const bool firstLower = labels[0]->GetminY() < labels[1]->GetminY();
        const TDrawingString* lower = firstLower ? labels[0] : labels[1];
        const TDrawingString* upper = firstLower ? labels[1] : labels[0];
        (Which == 1 ? d.DesiredP1X : d.DesiredP2X) = TextValue(*lower);
        (Which == 1 ? d.DesiredP1Y : d.DesiredP2Y) = TextValue(*upper);
    }
    // Every page shows the point: the axis and datum page reads the same
    // reference as the guide point's.
    ShowValues();
}

// Takes only the x of the vertex, as a vertical axis line has the same x at either end; the datum
// height in the same reference point is left alone.
void TD_DiatFromDxfForm::btDxfAxisClick()
{
    double x = 0, y = 0;
    if (!PickedVertex(x, y))
        return;
    aDiatFromDxf->LayerP1X = x;
    ShowValues();
}

// The counterpart for the horizontal datum line: only y is taken, so axis and datum can be picked
// in either order and together form reference point 1.
void TD_DiatFromDxfForm::btDxfHorClick()
{
    double x = 0, y = 0;
    if (!PickedVertex(x, y))
        return;
    aDiatFromDxf->LayerP1Y = y;
    ShowValues();
}

}  // namespace vialtro
