/*
 * Implements the pages of the terrain options dialog, which copy settings between the model and Qt
 * controls. Initialize fills lists and grids, WriteToFrame loads the stored values,
 * UpdateFrameControlState greys out what depends on an unticked box, FindInvalidControl names the
 * first field that does not parse, and ReadFromFrame stores the edits. Numbers are parsed before
 * the first assignment, so a bad one throws with the settings untouched. Grid cells, the font
 * button and the light pad bypass this path and write to the model at once. The display pages'
 * OnCommit then invalidates the terrains and reports the project changed.
 */
#include "terrain/ui/terrain_options_frames.h"

#include "core/convert_error.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/cloneable.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "graphics/polygon_pattern.h"
#include "plan/terrain_set_view_settings.h"
#include "properties/object_inspector.h"
#include "properties/pattern_editors.h"
#include "properties/property_procs.h"
#include "properties/typed_editors.h"
#include "properties/value_kinds.h"
#include "terrain/export/terrain_dxf_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/terrain_volume.h"
#include "terrain/ui/color_scale_definition_frame.h"
#include "terrain/ui/numerical_scale_creation_form.h"
#include "terrain/ui/terrain_options_form.h"
#include "terrain/ui/terrain_options_grid.h"
#include "ui/controls/string_split.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/options/options_form.h"
#include "ui/propgrid/property_grid2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The placeholder is searched in the translated text, so a translation may put it anywhere. The
// first "%s" is replaced, a missing terrain gives an empty name, and a text without the
// placeholder comes back unchanged.
std::string Describe(const char* Text, const TTerrain* Terrain)
{
    std::string s = TranslateText(Text);
    const size_t at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, Terrain ? Terrain->Name : std::string());
    return s;
}

// General format with up to 15 significant digits and '.'.
QString NumberText(double Value)
{
    // 64 characters are ample for a sign, 15 digits, a point, leading zeros and an exponent, so
    // the error code is not examined. to_chars ignores the locale and writes no terminator, hence
    // the length taken from r.ptr. 2.5 gives "2.5" and 1e15 gives "1e+15".
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

// The quiet form, which reports failure by its result and suits FindInvalidControl. RealOf is the
// throwing form for ReadFromFrame.
bool ReadReal(const QLineEdit* Edit, double& Value) { return TryReadTypedNumber(Edit->text().toStdString(), Value); }

// Spaces around the number are accepted. Value is written only on success, so the caller's
// variable keeps its content when the text is not an integer.
bool ReadInt(const QLineEdit* Edit, int32_t& Value)
{
    const std::string text = Edit->text().trimmed().toStdString();
    int v = 0;
    if (!TryReadInteger(text, v))
        return false;
    Value = v;
    return true;
}

// Quotes the text as typed. Being noreturn, it lets RealOf and IntOf end with a plain return of
// the parsed value.
[[noreturn]] void NotANumber(const QLineEdit* Edit)
{
    throw EConvertError("'" + Edit->text().toStdString() + "' is not a valid number");
}

// Throws EConvertError instead of returning a substitute. Callers therefore read their numeric
// fields before they change the first setting.
double RealOf(const QLineEdit* Edit)
{
    double v = 0;
    if (!ReadReal(Edit, v))
        NotANumber(Edit);
    return v;
}

int32_t IntOf(const QLineEdit* Edit)
{
    int32_t v = 0;
    if (!ReadInt(Edit, v))
        NotANumber(Edit);
    return v;
}

QCheckBox* Check(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* box = new QCheckBox(Tr(Caption), Parent);
    box->setObjectName(Name);
    return box;
}

QLineEdit* Edit(QWidget* Parent, const char* Name, int Width = 80)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    edit->setFixedWidth(Width);
    return edit;
}

QGroupBox* Group(QWidget* Parent, const char* Caption)
{
    return new QGroupBox(Tr(Caption), Parent);
}

// The spline factor's track bar: 0 to 10, the factor times 10.
QSlider* FactorBar(QWidget* Parent, const char* Name)
{
    auto* bar = new QSlider(Qt::Horizontal, Parent);
    bar->setObjectName(Name);
    // The bar holds whole tenths. A factor of 0.74 becomes 7.4, is rounded to position 7 and is
    // read back as 0.7; a factor above 1 stops at position 10, because a slider clamps its value
    // to the range.
    bar->setRange(0, 10);
    bar->setValue(5);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setFixedWidth(120);
    return bar;
}

// Rows of the grids: the model object a row edits, with the getters the
// grid reads.
class TVolumeClassRow : public TCloneable {
public:
    // The row keeps a reference to the settings, not a copy, so the getters show the current
    // values and the settings must outlive the row.
    explicit TVolumeClassRow(TTerrainVolumeClassSettings& S) : Settings(S) {}
    TTerrainVolumeClassSettings& Settings;
    std::string GetName() { return Settings.VolumeClass ? Settings.VolumeClass->Name : std::string(); }
    bool GetVisible() { return Settings.Visible; }
    // The model stores the colour unsigned while the grid's colour property works with int32_t.
    // SetVolumeClassColor casts back, so the bits survive the trip.
    int32_t GetColor() { return static_cast<int32_t>(Settings.Color); }
    std::string GetPattern() { return Settings.Pattern ? Settings.Pattern->GetFullName() : std::string(); }
};

// A row of the lower grid, again a reference into the model. An entry whose chunk pointer is null
// is listed with an empty name.
class TVolumeChunkRow : public TCloneable {
public:
    explicit TVolumeChunkRow(TTerrainVolumeChunkSettings& S) : Settings(S) {}
    TTerrainVolumeChunkSettings& Settings;
    std::string GetName() { return Settings.Chunk ? Settings.Chunk->Name : std::string(); }
    bool GetVisible() { return Settings.Visible; }
};

// Joins two objects in one row: the layer supplies the name and the point count, the view's
// settings supply visibility and colour. Edits go to the settings, so the layer itself is left as
// it is.
class TTerrainLayerRow : public TCloneable {
public:
    TTerrainLayerRow(TTerrainLayer& L, TTerrainLayerSettings& S) : Layer(L), Settings(S) {}
    TTerrainLayer& Layer;
    TTerrainLayerSettings& Settings;
    std::string GetName() { return Layer.Name; }
    bool GetVisible() { return Settings.Visible; }
    int32_t GetColor() { return static_cast<int32_t>(Settings.Color); }
    int32_t GetPointCount() { return Layer.PointCount; }
};

// Finds the model row behind the grid's edited cell. The result is null without a grid, without a
// row object, or when the row is of another type, and the setters then do nothing.
template <class R>
R* EditedRow(TPropertyGrid2* Grid)
{
    return Grid ? dynamic_cast<R*>(TerrainOptionsGridRow(*Grid)) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- base

TProject* TTerrainOptionsFrame::Project() const { return OwnerForm() ? OwnerForm()->Project : nullptr; }

// Null without an owner form, a project or a set of this type, so callers have to test it.
TTerrainSet* TTerrainOptionsFrame::TerrainSet() const
{
    TProject* p = Project();
    return p ? dynamic_cast<TTerrainSet*>(p->TerrainSet.get()) : nullptr;
}

// The set is invalidated before Change is called, so whatever reacts to the change already meets
// the invalidated streams. Without a project both steps are skipped.
void TTerrainOptionsFrame::InvalidateTerrainsAndChange() const
{
    if (TTerrainSet* set = TerrainSet())
        set->InvalidateStreams();
    if (TProject* p = Project())
        p->Change();
}

// clicked comes from the user and not from setChecked, so loading a page does not run this.
// UpdateFrameControlState has to be called separately once the values are in.
void TTerrainOptionsFrame::RunsControlState(QAbstractButton* Button)
{
    connect(Button, &QAbstractButton::clicked, this, [this] { UpdateFrameControlState(); });
}

// ---------------------------------------------------------------- insertion of the project

TTerrainOptionsInsertionSetFrame::TTerrainOptionsInsertionSetFrame(TOptionsForm* Owner)
    : TOptionsFrame(Owner)
{
    // The values behind this page are program-wide variables, not fields of a terrain or project,
    // so its methods need no null test. The page derives straight from TOptionsFrame for the same
    // reason.
    auto* group = Group(this, "Εισαγωγή ΓΑΚ / Ορίων");
    group->setObjectName("gbTerrainLines");
    cbTerrainLinePointInclusion = Check(group, "cbTerrainLinePointInclusion", "Συμπερίληψη σημείων");
    stTerrainLinePointInclusion1 = new QLabel(Tr("Μέχρι"), group);
    edTerrainLinePointInclusionAngle = Edit(group, "edTerrainLinePointInclusionAngle");
    stTerrainLinePointInclusion2 = new QLabel(Tr("μοίρες απόκλιση"), group);
    cbBreaklineInsertMode = Check(group, "cbBreaklineInsertMode", "Τριγωνοποίηση κατά την εισαγωγή ΓΑΚ");
    // The two radio buttons share the group box as parent and so exclude each other. The check box
    // above them is independent and decides whether their choice counts.
    rbDuringInsert = new QRadioButton(Tr("Άμεση"), group);
    rbDuringInsert->setObjectName("rbDuringInsert");
    rbAfterInsert = new QRadioButton(Tr("Μετά την εισαγωγή"), group);
    rbAfterInsert->setObjectName("rbAfterInsert");
    cbTerrainLineValidation = Check(group, "cbTerrainLineValidation", "Έλεγχος#Validate#");
    auto* g = new QGridLayout(group);
    g->addWidget(cbTerrainLinePointInclusion, 0, 0, 1, 4);
    g->addWidget(stTerrainLinePointInclusion1, 1, 1);
    g->addWidget(edTerrainLinePointInclusionAngle, 1, 2);
    g->addWidget(stTerrainLinePointInclusion2, 1, 3);
    g->addWidget(cbBreaklineInsertMode, 2, 0, 1, 4);
    g->addWidget(rbDuringInsert, 3, 1, 1, 3);
    g->addWidget(rbAfterInsert, 4, 1, 1, 3);
    g->addWidget(cbTerrainLineValidation, 5, 0, 1, 4);
    // Column 0 is a 16-pixel indent: the check boxes span it, while the controls that depend on
    // them start in column 1.
    g->setColumnMinimumWidth(0, 16);
    g->setColumnStretch(4, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(group);
    all->addStretch(1);
    // Connected by hand because RunsControlState belongs to TTerrainOptionsFrame, which is not a
    // base of this page.
    for (QCheckBox* b : {cbTerrainLinePointInclusion, cbBreaklineInsertMode})
        connect(b, &QCheckBox::clicked, this, [this] { UpdateFrameControlState(); });
}

std::string TTerrainOptionsInsertionSetFrame::GetFrameDescription() const
{
    return TranslateText("Γενικές επιλογές για την εισαγωγή στοιχείων στο έδαφος.");
}

void TTerrainOptionsInsertionSetFrame::WriteToFrame()
{
    SetCheckedQuiet(cbTerrainLineValidation, TerrainLineValidation);
    SetCheckedQuiet(cbTerrainLinePointInclusion, TerrainLinePointInclusion);
    edTerrainLinePointInclusionAngle->setText(NumberText(TerrainLinePointInclusionAngle));
    // One number is spread over a check box and two radio buttons. 0 unticks the box and
    // preselects the immediate mode, so ticking it later starts from mode 1; 1 is immediate and 2
    // is after the insertion.
    switch (BreaklineInsertMode) {
    case 0:
        SetCheckedQuiet(cbBreaklineInsertMode, false);
        SetCheckedQuiet(rbDuringInsert, true);
        break;
    case 1:
        SetCheckedQuiet(cbBreaklineInsertMode, true);
        SetCheckedQuiet(rbDuringInsert, true);
        break;
    case 2:
        SetCheckedQuiet(cbBreaklineInsertMode, true);
        SetCheckedQuiet(rbAfterInsert, true);
        break;
    // An unknown mode leaves the three controls as they were.
    default:
        break;
    }
}

void TTerrainOptionsInsertionSetFrame::ReadFromFrame()
{
    // Parsed before the first assignment: if the text is bad, the exception leaves the variables
    // unchanged.
    const double angle = RealOf(edTerrainLinePointInclusionAngle);
    // The inverse of the switch in WriteToFrame. An unticked box gives 0 whichever radio button is
    // set; with the box ticked, rbAfterInsert gives 2 and otherwise the result is 1.
    BreaklineInsertMode = !cbBreaklineInsertMode->isChecked() ? 0 : rbAfterInsert->isChecked() ? 2 : 1;
    TerrainLineValidation = cbTerrainLineValidation->isChecked();
    TerrainLinePointInclusion = cbTerrainLinePointInclusion->isChecked();
    TerrainLinePointInclusionAngle = angle;
}

void TTerrainOptionsInsertionSetFrame::UpdateFrameControlState()
{
    const bool inclusion = cbTerrainLinePointInclusion->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{stTerrainLinePointInclusion1, edTerrainLinePointInclusionAngle,
                                                      stTerrainLinePointInclusion2})
        w->setEnabled(inclusion);
    // The radio buttons keep their checked state while disabled, so unticking and ticking the box
    // again brings back the earlier choice.
    rbDuringInsert->setEnabled(cbBreaklineInsertMode->isChecked());
    rbAfterInsert->setEnabled(cbBreaklineInsertMode->isChecked());
}

QWidget* TTerrainOptionsInsertionSetFrame::FindInvalidControl()
{
    double v = 0;
    // The angle is checked even while its field is disabled, because ReadFromFrame parses it
    // whatever the box says.
    return ReadReal(edTerrainLinePointInclusionAngle, v) ? nullptr : edTerrainLinePointInclusionAngle;
}

// ---------------------------------------------------------------- insertion of a terrain

TTerrainOptionsInsertionFrame::TTerrainOptionsInsertionFrame(TOptionsForm* Owner)
    : TTerrainOptionsFrame(Owner)
{
    auto* group = Group(this, "Εισαγωγή Σημείων#Point Insertion#");
    cbPointNaming = Check(group, "cbPointNaming", "Αυτόματη εισαγωγή ονόματος");
    edPointPrefix = Edit(group, "edPointPrefix", 120);
    edPointSuffix = Edit(group, "edPointSuffix", 120);
    auto* g = new QGridLayout(group);
    g->addWidget(cbPointNaming, 0, 0, 1, 2);
    g->addWidget(new QLabel(Tr("Πρόθεμα"), group), 1, 0);
    g->addWidget(edPointPrefix, 1, 1);
    g->addWidget(new QLabel(Tr("Επόμενος Δείκτης"), group), 2, 0);
    g->addWidget(edPointSuffix, 2, 1);
    g->setColumnStretch(2, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(group);
    all->addStretch(1);
    // The prefix and the next index matter just while automatic naming is on, so this box drives
    // both fields.
    RunsControlState(cbPointNaming);
}

std::string TTerrainOptionsInsertionFrame::GetFrameDescription() const
{
    return Describe("Επιλογές για την εισαγωγή στοιχείων στο έδαφος %s.", Terrain);
}

void TTerrainOptionsInsertionFrame::WriteToFrame()
{
    // A page without a terrain leaves its fields empty, and ReadFromFrame returns early in the
    // same case.
    if (!Terrain)
        return;
    SetCheckedQuiet(cbPointNaming, Terrain->Settings.PointNaming);
    edPointPrefix->setText(QString::fromStdString(Terrain->Settings.PointNamePrefix));
    edPointSuffix->setText(QString::number(Terrain->Settings.PointNameSuffix));
}

void TTerrainOptionsInsertionFrame::ReadFromFrame()
{
    if (!Terrain)
        return;
    // Read first, so that a bad index throws before the naming flag or the prefix has been stored.
    const int32_t suffix = IntOf(edPointSuffix);
    Terrain->Settings.PointNaming = cbPointNaming->isChecked();
    Terrain->Settings.PointNamePrefix = edPointPrefix->text().toStdString();
    Terrain->Settings.PointNameSuffix = suffix;
}

void TTerrainOptionsInsertionFrame::UpdateFrameControlState()
{
    edPointPrefix->setEnabled(cbPointNaming->isChecked());
    edPointSuffix->setEnabled(cbPointNaming->isChecked());
}

QWidget* TTerrainOptionsInsertionFrame::FindInvalidControl()
{
    int32_t v = 0;
    // The prefix is free text, so the index is the one field that can be wrong. It must parse even
    // when automatic naming is off.
    return ReadInt(edPointSuffix, v) ? nullptr : edPointSuffix;
}

// ---------------------------------------------------------------- calculation of a terrain

TTerrainOptionsCalculationFrame::TTerrainOptionsCalculationFrame(TOptionsForm* Owner)
    : TTerrainOptionsFrame(Owner)
{
    auto* contours = Group(this, "Υπολογισμός Ισοϋψών#Contour Calculation#");
    edContourStep = Edit(contours, "edContourStep");
    edMajorContourStep = Edit(contours, "edMajorContourStep");
    auto* c = new QGridLayout(contours);
    c->addWidget(new QLabel(Tr("Ισοδιάσταση"), contours), 0, 0);
    c->addWidget(edContourStep, 0, 1);
    c->addWidget(new QLabel(Tr("Κύριες ισοϋψείς ανά"), contours), 1, 0);
    c->addWidget(edMajorContourStep, 1, 1);
    // The stretch goes to an empty third column, which keeps the labels and fields packed to the
    // left when the page grows.
    c->setColumnStretch(2, 1);
    auto* triangles = Group(this, "Υπολογισμός Τριγώνων#Triangle Calculation#");
    cbMaximumEdgeLength = Check(triangles, "cbMaximumEdgeLength", "Μέγιστο μήκος πλευράς");
    edMaximumEdgeLength = Edit(triangles, "edMaximumEdgeLength");
    cbAlternateCalcMethod = Check(triangles, "cbAlternateCalcMethod", "Εναλλακτική μέθοδος υπολογισμού");
    auto* t = new QGridLayout(triangles);
    t->addWidget(cbMaximumEdgeLength, 0, 0);
    t->addWidget(edMaximumEdgeLength, 0, 1);
    t->addWidget(cbAlternateCalcMethod, 1, 0, 1, 2);
    t->setColumnStretch(2, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(contours);
    all->addWidget(triangles);
    all->addStretch(1);
    RunsControlState(cbMaximumEdgeLength);
    RunsControlState(cbAlternateCalcMethod);
}

std::string TTerrainOptionsCalculationFrame::GetFrameDescription() const
{
    return Describe("Επιλογές που αφορούν στο υπολογισμό του εδάφους %s.", Terrain);
}

void TTerrainOptionsCalculationFrame::WriteToFrame()
{
    if (!Terrain)
        return;
    const TTerrainSettings& s = Terrain->Settings;
    edContourStep->setText(NumberText(s.ContourStep));
    edMajorContourStep->setText(NumberText(s.MajorContourStep));
    SetCheckedQuiet(cbMaximumEdgeLength, s.MaximumEdgeLengthCheck);
    edMaximumEdgeLength->setText(NumberText(s.MaximumEdgeLength));
    SetCheckedQuiet(cbAlternateCalcMethod, s.AlternateCalcMethod);
}

void TTerrainOptionsCalculationFrame::ReadFromFrame()
{
    if (!Terrain)
        return;
    // The three numbers are read in the order in which FindInvalidControl checks them, and before
    // any of them is stored.
    const double length = RealOf(edMaximumEdgeLength), step = RealOf(edContourStep),
                 major = RealOf(edMajorContourStep);
    // Written as a negated comparison so that NaN is refused along with zero and negative steps. A
    // step of "0" parses as a number but still ends in the exception here, with the settings
    // untouched.
    if (!(step > 0))
        NotANumber(edContourStep);
    TTerrainSettings& s = Terrain->Settings;
    s.MaximumEdgeLengthCheck = cbMaximumEdgeLength->isChecked();
    s.MaximumEdgeLength = length;
    s.ContourStep = step;
    s.MajorContourStep = major;
    s.AlternateCalcMethod = cbAlternateCalcMethod->isChecked();
}

void TTerrainOptionsCalculationFrame::UpdateFrameControlState()
{
    // A disabled length keeps its text and is still stored, so the limit can be switched off
    // without losing its value.
    edMaximumEdgeLength->setEnabled(cbMaximumEdgeLength->isChecked());
}

QWidget* TTerrainOptionsCalculationFrame::FindInvalidControl()
{
    double v = 0;
    if (!ReadReal(edMaximumEdgeLength, v))
        return edMaximumEdgeLength;
    // Applies the same positive-step rule as ReadFromFrame, so a step of 0 is pointed out here
    // instead of surfacing there as an exception. The two tests have to change together.
    if (!ReadReal(edContourStep, v) || !(v > 0))
        return edContourStep;
    if (!ReadReal(edMajorContourStep, v))
        return edMajorContourStep;
    return nullptr;
}

// ---------------------------------------------------------------- volume calculation

TTerrainOptionsVolumeCalculationFrame::TTerrainOptionsVolumeCalculationFrame(TOptionsForm* Owner)
    : TOptionsFrame(Owner)
{
    // Like the project insertion page, this one edits program-wide variables, so it works without
    // a project or terrain.
    cbMinimumVolumeUsed = Check(this, "cbMinimumVolumeUsed", "Αναγνώριση περιοχών με όγκο πάνω από");
    edMinimumVolume = Edit(this, "edMinimumVolume");
    lbMinimumVolumeUnit = new QLabel(Tr("κ.μ."), this);
    auto* row = new QHBoxLayout;
    row->addWidget(cbMinimumVolumeUsed);
    row->addWidget(edMinimumVolume);
    row->addWidget(lbMinimumVolumeUnit);
    row->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(row);
    all->addStretch(1);
    connect(cbMinimumVolumeUsed, &QCheckBox::clicked, this, [this] { UpdateFrameControlState(); });
}

std::string TTerrainOptionsVolumeCalculationFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές για τον υπολογισμό των ογκομετρικών διαφορών μεταξύ εδαφών.");
}

void TTerrainOptionsVolumeCalculationFrame::WriteToFrame()
{
    SetCheckedQuiet(cbMinimumVolumeUsed, MinimumVolumeUsed);
    edMinimumVolume->setText(NumberText(MinimumVolume));
}

void TTerrainOptionsVolumeCalculationFrame::ReadFromFrame()
{
    // Read into a local first: a bad number must not leave the new flag stored beside the old
    // volume.
    const double v = RealOf(edMinimumVolume);
    MinimumVolumeUsed = cbMinimumVolumeUsed->isChecked();
    MinimumVolume = v;
}

void TTerrainOptionsVolumeCalculationFrame::UpdateFrameControlState()
{
    // The unit label follows the field, so the whole phrase greys out when the threshold is off.
    edMinimumVolume->setEnabled(cbMinimumVolumeUsed->isChecked());
    lbMinimumVolumeUnit->setEnabled(cbMinimumVolumeUsed->isChecked());
}

QWidget* TTerrainOptionsVolumeCalculationFrame::FindInvalidControl()
{
    double v = 0;
    // The volume must be readable even when the threshold is off, because ReadFromFrame parses it
    // regardless.
    return ReadReal(edMinimumVolume, v) ? nullptr : edMinimumVolume;
}

// ---------------------------------------------------------------- volume display

TTerrainOptionsVolumeDisplayFrame::TTerrainOptionsVolumeDisplayFrame(TOptionsForm* Owner)
    : TTerrainOptionsFrame(Owner),
      ObjectInspector1(std::make_unique<TObjectInspector>()),
      ObjectInspector2(std::make_unique<TObjectInspector>())
{
    // The prism edges and the shading sit one column to the right of the prisms box, the layout's
    // sign that they depend on it. UpdateFrameControlState enforces that dependency.
    auto* general = Group(this, "Γενικά");
    general->setObjectName("gbGeneral");
    cbPrisms = Check(general, "cbPrisms", "Πρίσματα");
    cbPrismEdges = Check(general, "cbPrismEdges", "Πλευρές");
    cbPrismLighting = Check(general, "cbPrismLighting", "Φωτοσκίαση");
    cbVerbose = Check(general, "cbVerbose", "Επιφάνειες");
    cbCentroids = Check(general, "cbCentroids", "Κέντρα βάρους");
    cbLegend = Check(general, "cbLegend", "Υπόμνημα");
    auto* g = new QGridLayout(general);
    g->addWidget(cbPrisms, 0, 0, 1, 2);
    g->addWidget(cbPrismEdges, 1, 1);
    g->addWidget(cbPrismLighting, 2, 1);
    g->addWidget(cbVerbose, 3, 0, 1, 2);
    g->addWidget(cbCentroids, 4, 0, 1, 2);
    g->addWidget(cbLegend, 5, 0, 1, 2);
    g->setColumnMinimumWidth(0, 16);
    g->setRowStretch(6, 1);
    auto* classes = Group(this, "Κατηγορίες");
    classes->setObjectName("gbVolumeClasses");
    // The result is not kept because a layout built with a widget as parent installs itself there.
    // The next line reaches it through classes->layout().
    new QVBoxLayout(classes);
    classes->layout()->setContentsMargins(8, 16, 8, 8);
    pgVolumeClasses = CreateTerrainOptionsGrid(classes);
    pgVolumeClasses->setObjectName("pgVolumeClasses");
    gbVolumeChunks = Group(this, "Περιοχές");
    gbVolumeChunks->setObjectName("gbVolumeChunks");
    new QVBoxLayout(gbVolumeChunks);
    gbVolumeChunks->layout()->setContentsMargins(8, 16, 8, 8);
    pgVolumeChunks = CreateTerrainOptionsGrid(gbVolumeChunks);
    pgVolumeChunks->setObjectName("pgVolumeChunks");
    // Moving through the class grid refills the chunk grid below with the chunks of the class
    // under the cell. A cell without a class row leaves the chunk grid alone, and the callback
    // returns true in both cases.
    pgVolumeClasses->OnSelectCell = [this](int c, int r) {
        auto* row = dynamic_cast<TVolumeClassRow*>(TerrainOptionsGridRowAt(*pgVolumeClasses, c, r));
        if (row)
            UpdateVolumeChunkGrid(&row->Settings);
        return true;
    };
    auto* right = new QVBoxLayout;
    right->addWidget(classes, 1);
    right->addWidget(gbVolumeChunks, 2);
    auto* all = new QHBoxLayout(this);
    all->addWidget(general);
    all->addLayout(right, 1);
    RunsControlState(cbPrisms);
}

// Members are destroyed before the QWidget base deletes its children. Without the explicit deletes
// the grids would still exist after the inspectors and row objects they refer to. Deleting a child
// also takes it off its parent's list, so it is not deleted twice.
TTerrainOptionsVolumeDisplayFrame::~TTerrainOptionsVolumeDisplayFrame()
{
    // The grids hold the inspectors' properties: they go first.
    delete pgVolumeClasses;
    delete pgVolumeChunks;
}

std::string TTerrainOptionsVolumeDisplayFrame::GetFrameDescription() const
{
    return TranslateText("Επιλογές για την εμφάνιση των αποτελεσμάτων των ογκομετρικών υπολογισμών.");
}

void TTerrainOptionsVolumeDisplayFrame::WriteToFrame()
{
    if (!Settings)
        return;
    SetCheckedQuiet(cbPrisms, Settings->Prisms);
    SetCheckedQuiet(cbPrismEdges, Settings->PrismEdges);
    SetCheckedQuiet(cbPrismLighting, Settings->PrismLighting);
    SetCheckedQuiet(cbVerbose, Settings->Verbose);
    SetCheckedQuiet(cbCentroids, Settings->Centroids);
    SetCheckedQuiet(cbLegend, Settings->Legend);
}

// Stores the check boxes alone. The class and chunk grids are not read here, because their setters
// have already written to the settings.
void TTerrainOptionsVolumeDisplayFrame::ReadFromFrame()
{
    if (!Settings)
        return;
    Settings->Prisms = cbPrisms->isChecked();
    Settings->PrismEdges = cbPrismEdges->isChecked();
    Settings->PrismLighting = cbPrismLighting->isChecked();
    Settings->Verbose = cbVerbose->isChecked();
    Settings->Centroids = cbCentroids->isChecked();
    Settings->Legend = cbLegend->isChecked();
}

void TTerrainOptionsVolumeDisplayFrame::UpdateFrameControlState()
{
    // Edges and shading are parts of the prism drawing, so they are offered while prisms are
    // shown. Their ticks survive being disabled and are still stored.
    cbPrismEdges->setEnabled(cbPrisms->isChecked());
    cbPrismLighting->setEnabled(cbPrisms->isChecked());
}

void TTerrainOptionsVolumeDisplayFrame::OnCommit() { InvalidateTerrainsAndChange(); }

void TTerrainOptionsVolumeDisplayFrame::Initialize() { UpdateVolumeClassGrid(); }

// Rebuilds the class grid and, through it, the chunk grid. New rows are collected in a local
// vector while the old ones stay alive in FClassRows, so the grid does not point at deleted rows
// while it is being refilled.
void TTerrainOptionsVolumeDisplayFrame::UpdateVolumeClassGrid()
{
    if (!Settings)
        return;
    std::vector<std::unique_ptr<TCloneable>> rows;
    TObjectInspector& oi = *ObjectInspector1;
    oi.NewMerge();
    using Row = TVolumeClassRow;
    using Frame = TTerrainOptionsVolumeDisplayFrame;
    // The grid has two rows, for class settings 0 and 1. Each class gets its own block with the
    // same four properties in the same order.
    for (int32_t i = 0; i < 2; ++i) {
        rows.push_back(std::make_unique<Row>(Settings->GetClassSettings(i)));
        // The vector owns the row through its base class, and this typed pointer feeds the
        // getters. Growing the vector moves the unique_ptr but not the row, so the pointer stays
        // good.
        auto* row = static_cast<Row*>(rows.back().get());
        oi.NewBlock("VolumeClass");
        oi.PushOwnerObject(row);
        oi.Open("VolumeClass", paOmitInFullName);
        // An empty setter goes with the name, which is shown but not written back. The getters
        // below are bound to the row, the setters to the frame, which looks up the edited row
        // itself.
        oi.AddString(TranslateText("Όνομα"), MakeGetter<&Row::GetName>(row), {});
        oi.AddBoolean(TranslateText("Ορατή"), MakeGetter<&Row::GetVisible>(row),
                      MakeSetter<&Frame::SetVolumeClassVisible>(this));
        oi.AddTyped(TranslateText("Χρώμα"), PropertyClassOf<TColorProperty>(), MakeGetter<&Row::GetColor>(row),
                    MakeSetter<&Frame::SetVolumeClassColor>(this));
        oi.AddTyped(TranslateText("Διαγράμμιση"), PropertyClassOf<TGeometricPatternProperty>(),
                    MakeGetter<&Row::GetPattern>(row), MakeSetter<&Frame::SetVolumeClassPattern>(this));
        oi.Close();
        oi.PopOwnerObject();
        oi.EndBlock();
    }
    oi.EndMerge();
    const bool listed = FillTerrainOptionsGrid(*pgVolumeClasses, oi);
    // Comes after the refill: the assignment destroys the previous rows, which the grid has let go
    // of by then.
    FClassRows = std::move(rows);
    // The first cell may have been current already, when the grid asks
    // nothing: the chunks of its class are shown all the same. Without a
    // class (a new project) there are no chunks to show.
    if (listed)
        pgVolumeClasses->OnSelectCell(pgVolumeClasses->Col(), pgVolumeClasses->Row());
    else
        UpdateVolumeChunkGrid(nullptr);
}

// Called with the class whose chunks are to be shown, or with null for an empty list. It follows
// the pattern of UpdateVolumeClassGrid: build new rows, refill the grid, then replace the old
// rows.
void TTerrainOptionsVolumeDisplayFrame::UpdateVolumeChunkGrid(TTerrainVolumeClassSettings* Class)
{
    std::vector<std::unique_ptr<TCloneable>> rows;
    TObjectInspector& oi = *ObjectInspector2;
    oi.NewMerge();
    using Row = TVolumeChunkRow;
    using Frame = TTerrainOptionsVolumeDisplayFrame;
    if (Class)
        for (const auto& chunk : Class->Chunks) {
            // Null entries are passed over and do not count, so a class holding nothing else is
            // treated as empty below.
            if (!chunk)
                continue;
            rows.push_back(std::make_unique<Row>(*chunk));
            auto* row = static_cast<Row*>(rows.back().get());
            oi.NewBlock("VolumeChunk");
            oi.PushOwnerObject(row);
            oi.Open("VolumeChunk", paOmitInFullName);
            oi.AddString(TranslateText("Όνομα"), MakeGetter<&Row::GetName>(row), {});
            oi.AddBoolean(TranslateText("Ορατή"), MakeGetter<&Row::GetVisible>(row),
                          MakeSetter<&Frame::SetVolumeChunkVisible>(this));
            oi.Close();
            oi.PopOwnerObject();
            oi.EndBlock();
        }
    oi.EndMerge();
    // With no rows the open cell editor is closed first, since its row is about to disappear. The
    // grid then takes over the empty inspector, which drops its old properties before FChunkRows
    // releases their rows, and is hidden.
    if (rows.empty()) {
        pgVolumeChunks->HideEdit();
        pgVolumeChunks->UpdateFromObjectInspector(oi);
        pgVolumeChunks->hide();
    } else {
        FillTerrainOptionsGrid(*pgVolumeChunks, oi);
        pgVolumeChunks->show();
    }
    FChunkRows = std::move(rows);
}

// Runs when a visibility cell is edited and writes straight to the model. The setter belongs to
// the frame and is shared by the rows, so the grid has to tell which row is meant.
void TTerrainOptionsVolumeDisplayFrame::SetVolumeClassVisible(bool Value)
{
    if (auto* row = EditedRow<TVolumeClassRow>(pgVolumeClasses))
        row->Settings.Visible = Value;
}

void TTerrainOptionsVolumeDisplayFrame::SetVolumeClassColor(int32_t Value)
{
    if (auto* row = EditedRow<TVolumeClassRow>(pgVolumeClasses))
        row->Settings.Color = static_cast<uint32_t>(Value);
}

// Turns a pattern name chosen in the grid into a pattern and copies it into the one the class
// already has. The settings keep their own pattern object; an unknown name, or a class without a
// pattern, changes nothing.
void TTerrainOptionsVolumeDisplayFrame::SetVolumeClassPattern(const std::string& Value)
{
    auto* row = EditedRow<TVolumeClassRow>(pgVolumeClasses);
    auto* property = dynamic_cast<TPatternProperty*>(pgVolumeClasses->EditorProperty());
    if (!row || !row->Settings.Pattern)
        return;
    // The fallback when the cell's editor is not a pattern property. It is declared outside the
    // expression so that it is still alive when the pattern it found is copied.
    TPatternProperty lookup;
    const TPolygonPattern* pattern = property ? property->FindPattern(Value) : lookup.FindPattern(Value);
    if (pattern)
        row->Settings.Pattern->CopyFrom(*pattern);
}

// The chunk grid writes the visibility of the chunk of the edited row.
void TTerrainOptionsVolumeDisplayFrame::SetVolumeChunkVisible(bool Value)
{
    if (auto* row = EditedRow<TVolumeChunkRow>(pgVolumeChunks))
        row->Settings.Visible = Value;
}

// ---------------------------------------------------------------- view elements

TTerrainOptionsViewElementsFrame::TTerrainOptionsViewElementsFrame(TOptionsForm* Owner)
    : TTerrainOptionsFrame(Owner), ObjectInspector(std::make_unique<TObjectInspector>())
{
    // The page has three parts: the terrain as a whole, the element switches with their dependent
    // boxes, and a right side with number fields and the layer grid.
    // TTerrainOptionsViewElements3dFrame inherits these controls and hides some of them.
    gbTerrain = Group(this, "Έδαφος");
    gbTerrain->setObjectName("gbTerrain");
    cbVisible = Check(gbTerrain, "cbVisible", "Ορατό");
    cbSelectable = Check(gbTerrain, "cbSelectable", "Επιλέξιμο");
    lbColor = new QLabel(Tr("Χρώμα"), gbTerrain);
    ColorSelector = new TColorSelector(gbTerrain);
    ColorSelector->setObjectName("ColorSelector");
    ColorSelector->Options = clsIncludeOtherColor | clsAddCustomColors;
    ColorSelector->setMinimumWidth(150);
    auto* t = new QGridLayout(gbTerrain);
    t->addWidget(cbVisible, 0, 0, 1, 2);
    t->addWidget(cbSelectable, 1, 0, 1, 2);
    t->addWidget(lbColor, 2, 0);
    t->addWidget(ColorSelector, 2, 1);

    gbElements = Group(this, "Εμφάνιση / Απόκρυψη");
    gbElements->setObjectName("gbElements");
    cbPoints = Check(gbElements, "cbPoints", "Σημεία");
    cbPointElevations = Check(gbElements, "cbPointElevations", "Υψόμετρα");
    cbPointNames = Check(gbElements, "cbPointNames", "Ονόματα");
    cbLines = Check(gbElements, "cbLines", "Γραμμές");
    cbBreaklines = Check(gbElements, "cbBreaklines", "ΓΑΚ");
    cbBoundaries = Check(gbElements, "cbBoundaries", "Όρια");
    cbTriangles = Check(gbElements, "cbTriangles", "Τρίγωνα");
    cbTriangleEdges = Check(gbElements, "cbTriangleEdges", "Πλευρές");
    cbTriangleFaces = Check(gbElements, "cbTriangleFaces", "Εσωτερικό");
    cbContours = Check(gbElements, "cbContours", "Ισοϋψείς");
    cbContourElevations = Check(gbElements, "cbContourElevations", "Υψόμετρα");
    cbContourSplines = Check(gbElements, "cbContourSplines", "Καμπύλες");
    tbContourSplines = FactorBar(gbElements, "tbContourSplines");
    auto* e = new QGridLayout(gbElements);
    e->setColumnMinimumWidth(0, 16);
    int r = 0;
    // Lays out four main boxes, each followed by its dependent ones in column 1, with r counting
    // grid rows. Points takes row 0 and its two parts rows 1 and 2, lines start at 3, triangles at
    // 6 and contours at 9.
    for (QCheckBox* head : {cbPoints, cbLines, cbTriangles, cbContours}) {
        e->addWidget(head, r++, 0, 1, 3);
        const std::vector<QCheckBox*> subs = head == cbPoints      ? std::vector<QCheckBox*>{cbPointElevations, cbPointNames}
                                             : head == cbLines     ? std::vector<QCheckBox*>{cbBreaklines, cbBoundaries}
                                             : head == cbTriangles ? std::vector<QCheckBox*>{cbTriangleEdges, cbTriangleFaces}
                                                                   : std::vector<QCheckBox*>{cbContourElevations};
        for (QCheckBox* sub : subs)
            e->addWidget(sub, r++, 1, 1, 2);
    }
    // The splines box is placed apart from the loop because it shares its row, number 11, with the
    // slider. The increment on the next line leaves r at 12, the empty row that takes the stretch.
    e->addWidget(cbContourSplines, r, 1);
    e->addWidget(tbContourSplines, r++, 2);
    e->setRowStretch(r, 1);

    // This widget gathers the text distance and the decimal fields. It must remain the direct
    // parent of edHeightStrDist: the 3D page hides the whole block through that field's
    // parentWidget().
    auto* numbers = new QWidget(this);
    edHeightStrDist = Edit(numbers, "edHeightStrDist");
    auto* decimals = Group(numbers, "Αριθμός Δεκαδικών Ψηφίων");
    edDecimalPlacesPoints = Edit(decimals, "edDecimalPlacesPoints", 50);
    edDecimalPlacesMajorContours = Edit(decimals, "edDecimalPlacesMajorContours", 50);
    edDecimalPlacesMinorContours = Edit(decimals, "edDecimalPlacesMinorContours", 50);
    auto* d = new QGridLayout(decimals);
    d->addWidget(new QLabel(Tr("Σημεία"), decimals), 0, 0);
    d->addWidget(edDecimalPlacesPoints, 0, 1);
    d->addWidget(new QLabel(Tr("Κύριες ισοϋψείς"), decimals), 1, 0);
    d->addWidget(edDecimalPlacesMajorContours, 1, 1);
    d->addWidget(new QLabel(Tr("Δευτερεύουσες ισοϋψείς"), decimals), 2, 0);
    d->addWidget(edDecimalPlacesMinorContours, 2, 1);
    auto* n = new QGridLayout(numbers);
    n->setContentsMargins(0, 0, 0, 0);
    n->addWidget(new QLabel(Tr("Κείμενο υψομέτρου ανά"), numbers), 0, 0);
    n->addWidget(edHeightStrDist, 0, 1);
    n->addWidget(decimals, 1, 0, 1, 3);
    n->setColumnStretch(2, 1);
    n->setRowStretch(2, 1);

    auto* layers = Group(this, "Ενότητες");
    layers->setObjectName("gbTerrainLayers");
    new QVBoxLayout(layers);
    layers->layout()->setContentsMargins(8, 16, 8, 8);
    pgTerrainLayers = CreateTerrainOptionsGrid(layers);
    pgTerrainLayers->setObjectName("pgTerrainLayers");
    // The viewport is remembered so that eventFilter can recognise it and the destructor can
    // detach from it.
    FLayerViewport = pgTerrainLayers->viewport();
    FLayerViewport->installEventFilter(this);

    auto* left = new QVBoxLayout;
    left->addWidget(gbTerrain);
    left->addWidget(gbElements, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(numbers);
    right->addWidget(layers, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(right, 1);
    // These boxes control other controls, or belong to the group that does. The dependent boxes,
    // such as cbPointNames, govern nothing further and are not connected.
    for (QCheckBox* b : {cbVisible, cbSelectable, cbPoints, cbLines, cbTriangles, cbContours, cbContourSplines})
        RunsControlState(b);
}

TTerrainOptionsViewElementsFrame::~TTerrainOptionsViewElementsFrame()
{
    // The grid's own events while it goes are not the frame's business.
    FLayerViewport->removeEventFilter(this);
    // eventFilter tests this pointer first, so a null value turns its resize handling off while
    // the grid is being destroyed.
    FLayerViewport = nullptr;
    // Deleted here, while ObjectInspector and FLayerRows still exist. As members they go after
    // this body, but before the base class would delete its child widgets.
    delete pgTerrainLayers;
}

std::string TTerrainOptionsViewElementsFrame::GetFrameDescription() const
{
    // Printing selects the wording, so it has to be set before the description is asked for.
    return Describe(Printing ? "Επιλογές εκτύπωσης του εδάφους %s." : "Επιλογές εμφάνισης του εδάφους %s.", Terrain);
}

void TTerrainOptionsViewElementsFrame::Initialize()
{
    // The selector gets the project's colours here, before WriteToFrame asks it to select the
    // stored one.
    ColorSelector->Fill(Project());
    UpdateTerrainLayersGrid();
}

void TTerrainOptionsViewElementsFrame::WriteToFrame()
{
    if (!Settings)
        return;
    const TTerrainViewSettings& s = *Settings;
    SetCheckedQuiet(cbVisible, s.Visible);
    SetCheckedQuiet(cbSelectable, s.Selectable);
    ColorSelector->SelectColorDescriptor(static_cast<int32_t>(s.Color));
    // Each box is paired with its setting, so one loop can load the twelve flags. A new flag needs
    // an entry here, a line in ReadFromFrame and, if it depends on another box, one in
    // UpdateFrameControlState.
    const std::pair<QCheckBox*, bool> flags[] = {
        {cbPoints, s.Points},
        {cbPointElevations, s.PointElevations},
        {cbPointNames, s.PointNames},
        {cbLines, s.Lines},
        {cbBreaklines, s.Breaklines},
        {cbBoundaries, s.Boundaries},
        {cbTriangles, s.Triangles},
        {cbTriangleEdges, s.TriangleEdges},
        {cbTriangleFaces, s.TriangleFaces},
        {cbContours, s.Contours},
        {cbContourElevations, s.ContourElevations},
        {cbContourSplines, s.ContourSplines},
    };
    for (const auto& [box, value] : flags)
        SetCheckedQuiet(box, value);
    // Rounded to the nearest tenth, not cut off: a factor of 0.3 times 10 may land just beside 3
    // in floating point, and truncation could then show 2.
    tbContourSplines->setValue(static_cast<int>(std::nearbyint(s.ContourSplineFactor * 10)));
    edHeightStrDist->setText(NumberText(s.HeightTextDistance));
    // DecimalPlaces is ordered points, major contours, minor contours. ReadFromFrame rebuilds it
    // in the same order.
    edDecimalPlacesPoints->setText(QString::number(s.DecimalPlaces[0]));
    edDecimalPlacesMajorContours->setText(QString::number(s.DecimalPlaces[1]));
    edDecimalPlacesMinorContours->setText(QString::number(s.DecimalPlaces[2]));
}

void TTerrainOptionsViewElementsFrame::ReadFromFrame()
{
    if (!Settings)
        return;
    // The four numbers are parsed before s is touched, so a bad one leaves the view settings as
    // they were.
    const double distance = RealOf(edHeightStrDist);
    const int32_t points = IntOf(edDecimalPlacesPoints), major = IntOf(edDecimalPlacesMajorContours),
                  minor = IntOf(edDecimalPlacesMinorContours);
    TTerrainViewSettings& s = *Settings;
    s.Visible = cbVisible->isChecked();
    // A printing page hides "Επιλέξιμο" and carries its value through.
    s.Selectable = cbSelectable->isChecked();
    s.Color = static_cast<uint32_t>(ColorSelector->GetSelectedColorDescriptor());
    s.Points = cbPoints->isChecked();
    s.PointElevations = cbPointElevations->isChecked();
    s.PointNames = cbPointNames->isChecked();
    s.Lines = cbLines->isChecked();
    s.Breaklines = cbBreaklines->isChecked();
    s.Boundaries = cbBoundaries->isChecked();
    s.Triangles = cbTriangles->isChecked();
    s.TriangleEdges = cbTriangleEdges->isChecked();
    s.TriangleFaces = cbTriangleFaces->isChecked();
    s.Contours = cbContours->isChecked();
    s.ContourElevations = cbContourElevations->isChecked();
    s.ContourSplines = cbContourSplines->isChecked();
    // The slider's tenths are turned back into a factor, so position 7 stores 0.7. The value is
    // stored even while the slider is disabled.
    s.ContourSplineFactor = tbContourSplines->value() * 0.1;
    s.HeightTextDistance = distance;
    s.DecimalPlaces = {points, major, minor};
}

// Enables controls by level: the terrain must be visible, then the main box ticked, then the
// dependent box becomes usable. Ticks are not cleared, so hiding a terrain and showing it again
// restores its element choices.
void TTerrainOptionsViewElementsFrame::UpdateFrameControlState()
{
    // On a printing page the first box gets the caption for printable and the selectable box
    // disappears. Repeating this on later calls does no harm, as both steps just set the same
    // state again.
    if (Printing) {
        cbVisible->setText(Tr("Εκτυπώσιμο"));
        cbSelectable->hide();
    } else {
        cbSelectable->setEnabled(cbVisible->isChecked());
    }
    const bool v = cbVisible->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbColor, ColorSelector, gbElements, cbPoints, cbLines,
                                                      cbTriangles, cbContours})
        w->setEnabled(v);
    cbPointElevations->setEnabled(v && cbPoints->isChecked());
    cbPointNames->setEnabled(v && cbPoints->isChecked());
    cbBreaklines->setEnabled(v && cbLines->isChecked());
    cbBoundaries->setEnabled(v && cbLines->isChecked());
    cbTriangleEdges->setEnabled(v && cbTriangles->isChecked());
    cbTriangleFaces->setEnabled(v && cbTriangles->isChecked());
    cbContourElevations->setEnabled(v && cbContours->isChecked());
    cbContourSplines->setEnabled(v && cbContours->isChecked());
    // The slider sits at the deepest level and needs three ticks: terrain visible, contours on and
    // splines on.
    tbContourSplines->setEnabled(v && cbContours->isChecked() && cbContourSplines->isChecked());
}

void TTerrainOptionsViewElementsFrame::OnCommit() { InvalidateTerrainsAndChange(); }

QWidget* TTerrainOptionsViewElementsFrame::FindInvalidControl()
{
    double d = 0;
    if (!ReadReal(edHeightStrDist, d))
        return edHeightStrDist;
    // Checked in the order in which ReadFromFrame reads them, after the text distance, so the
    // field named here is the one whose text would throw there.
    for (QLineEdit* e : {edDecimalPlacesPoints, edDecimalPlacesMajorContours, edDecimalPlacesMinorContours}) {
        int32_t i = 0;
        if (!ReadInt(e, i))
            return e;
    }
    return nullptr;
}

// Lists the terrain's layers with this view's settings for them. Like the volume grids, it builds
// the new rows aside, refills the grid and releases the old rows last.
void TTerrainOptionsViewElementsFrame::UpdateTerrainLayersGrid()
{
    if (!Terrain || !Settings)
        return;
    std::vector<std::unique_ptr<TCloneable>> rows;
    TObjectInspector& oi = *ObjectInspector;
    oi.NewMerge();
    using Row = TTerrainLayerRow;
    using Frame = TTerrainOptionsViewElementsFrame;
    for (const auto& layer : Terrain->Layers) {
        // The row takes the settings by reference from this page's Settings, so the same layer can
        // be hidden in the plan view and still be printed.
        rows.push_back(std::make_unique<Row>(*layer, Settings->GetLayerSettings(layer.get())));
        auto* row = static_cast<Row*>(rows.back().get());
        oi.NewBlock("TerrainLayer");
        oi.PushOwnerObject(row);
        oi.Open("TerrainLayer", paOmitInFullName);
        oi.AddString(TranslateText("Όνομα"), MakeGetter<&Row::GetName>(row), {});
        oi.AddBoolean(TranslateText("Ορατή"), MakeGetter<&Row::GetVisible>(row),
                      MakeSetter<&Frame::SetTerrainLayerVisible>(this));
        oi.AddTyped(TranslateText("Χρώμα"), PropertyClassOf<TColorProperty>(), MakeGetter<&Row::GetColor>(row),
                    MakeSetter<&Frame::SetTerrainLayerColor>(this));
        // The point count is information about the layer and has no setter, like the name.
        oi.AddInteger(TranslateText("Σημεία"), MakeGetter<&Row::GetPointCount>(row), {});
        oi.Close();
        oi.PopOwnerObject();
        oi.EndBlock();
    }
    oi.EndMerge();
    FillTerrainOptionsGrid(*pgTerrainLayers, oi);
    // The column is fitted after the fill, once the columns exist. Later width changes are handled
    // in eventFilter.
    pgTerrainLayers->SnapLastColumnToGrid(16);
    FLayerRows = std::move(rows);
}

// Refits the last column whenever the grid's viewport is resized. The column count guards against
// a resize that arrives before the grid has been filled. The event goes on to the base class in
// every case, so the viewport still handles its own resize.
bool TTerrainOptionsViewElementsFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (FLayerViewport && Watched == FLayerViewport && Event->type() == QEvent::Resize && pgTerrainLayers->ColCount() > 0)
        pgTerrainLayers->SnapLastColumnToGrid(16);
    return TTerrainOptionsFrame::eventFilter(Watched, Event);
}

void TTerrainOptionsViewElementsFrame::SetTerrainLayerVisible(bool Value)
{
    if (auto* row = EditedRow<TTerrainLayerRow>(pgTerrainLayers))
        row->Settings.Visible = Value;
}

// Casts the grid's signed value back to the unsigned colour that TTerrainLayerRow::GetColor
// converted.
void TTerrainOptionsViewElementsFrame::SetTerrainLayerColor(int32_t Value)
{
    if (auto* row = EditedRow<TTerrainLayerRow>(pgTerrainLayers))
        row->Settings.Color = static_cast<uint32_t>(Value);
}

// ---------------------------------------------------------------- DXF export

namespace {

// Describes one line of the export table, from which the constructor makes its controls. Base goes
// between a prefix and a suffix to name them: "ed", "Breaklines" and "Layer" give
// "edBreaklinesLayer".
struct TExportRowSpec {
    const char* Base;     // the name part of the row's controls
    const char* Caption;  // of its check box
    char Kind;            // 'g' generic, 'l' line, 't' text
    // Looked at for text rows alone: true adds the field for decimal places, which fits elevations
    // but not point names.
    bool Decimals;
    // Steps of 16 pixels on top of the first one, so a row with indent 1 starts at 32.
    int Indent;
};

// The position in this table is the row number used throughout the page. Its order has to agree
// with the row constants, with ExportCheckNames and with RecordOf; otherwise a control would be
// loaded from and stored to another row's record.
constexpr TExportRowSpec ExportRows[TTerrainOptionsExportFrame::RowCount] = {
    {"Points", "Σημεία", 'g', false, 0},
    {"PointNames", "Ονόματα", 't', false, 1},
    {"PointElevations", "Υψόμετρα", 't', true, 1},
    {"Breaklines", "ΓΑΚ", 'l', false, 0},
    {"Boundaries", "Όρια", 'l', false, 0},
    {"Triangles", "Τρίγωνα", 'g', false, 0},
    {"ContoursMajor", "Κύριες", 'l', false, 0},
    {"ContoursMajorElevations", "Υψόμετρα", 't', true, 1},
    {"ContoursMinor", "Δευτερεύουσες", 'l', false, 0},
    {"ContoursMinorElevations", "Υψόμετρα", 't', true, 1},
};

// The check box names differ from the records' for the contour elevations.
constexpr const char* ExportCheckNames[TTerrainOptionsExportFrame::RowCount] = {
    "cbPoints", "cbPointNames", "cbPointElevations", "cbBreaklines", "cbBoundaries", "cbTriangles",
    "cbContoursMajor", "cbContourElevationsMajor", "cbContoursMinor", "cbContourElevationsMinor"};

// A view of one export record under its real type. RecordOf sets exactly one of the three
// pointers, so callers test Generic, then Line, and take Text as the remaining case.
struct TExportRecord {
    TTerrainDxfExportSettingsGeneric* Generic = nullptr;
    TTerrainDxfExportSettingsLine* Line = nullptr;
    TTerrainDxfExportSettingsText* Text = nullptr;
};

// The pointers lead into S, so writing through them changes the settings directly, and they are
// valid as long as S is.
TExportRecord RecordOf(TTerrainDxfExportSettings& S, int Row)
{
    switch (Row) {
    case TTerrainOptionsExportFrame::rPoints: return {&S.Points, nullptr, nullptr};
    case TTerrainOptionsExportFrame::rPointNames: return {nullptr, nullptr, &S.PointNames};
    case TTerrainOptionsExportFrame::rPointElevations: return {nullptr, nullptr, &S.PointElevations};
    case TTerrainOptionsExportFrame::rBreaklines: return {nullptr, &S.Breaklines, nullptr};
    case TTerrainOptionsExportFrame::rBoundaries: return {nullptr, &S.Boundaries, nullptr};
    case TTerrainOptionsExportFrame::rTriangles: return {&S.Triangles, nullptr, nullptr};
    case TTerrainOptionsExportFrame::rContoursMajor: return {nullptr, &S.ContoursMajor, nullptr};
    case TTerrainOptionsExportFrame::rContourElevationsMajor: return {nullptr, nullptr, &S.ContoursMajorElevations};
    case TTerrainOptionsExportFrame::rContoursMinor: return {nullptr, &S.ContoursMinor, nullptr};
    // Takes the last row, the elevations of the minor contours, but also any number outside the
    // table. Callers must therefore check a row number that does not come from a loop over
    // RowCount.
    default: return {nullptr, nullptr, &S.ContoursMinorElevations};
    }
}

std::string Named(const char* Prefix, const char* Base, const char* Suffix)
{
    return std::string(Prefix) + Base + Suffix;
}

// The font shown in a row's box: the stored name, bold and italic.
QFont StoredFont(const TTerrainDxfExportSettingsText& T, const QFont& Base)
{
    // Starting from Base keeps the widget's own font size. The exported text size is shown as a
    // number in the next field and does not change the preview.
    QFont f = Base;
    f.setFamily(QString::fromStdString(T.FontName));
    f.setBold(T.FontStyle & vcfsBold);
    f.setItalic(T.FontStyle & vcfsItalics);
    return f;
}

}  // namespace

TTerrainOptionsExportFrame::TTerrainOptionsExportFrame(TOptionsForm* Owner)
    : TTerrainOptionsFrame(Owner)
{
    cbTerrain = Check(this, "cbTerrain", "Εξαγωγή εδάφους");
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(12);
    const char* titles[] = {"Ενότητα", "Χρώμα", "Πάχος / Γραμματοσειρά", "Τύπος / Μέγεθος", "Δεκαδικά"};
    // Titles go into columns 1 to 5. Column 0 holds the row names and section headings and has no
    // title.
    for (int c = 0; c < 5; ++c)
        g->addWidget(new QLabel(Tr(titles[c]), this), 0, c + 1);
    const std::pair<int, const char*> sections[] = {
        {rPoints, "Σημεία"}, {rBreaklines, "Γραμμές"}, {rTriangles, "Τρίγωνα"}, {rContoursMajor, "Ισοϋψείς"}};
    int line = 1;
    for (int r = 0; r < RowCount; ++r) {
        for (const auto& [at, caption] : sections)
            if (at == r) {
                auto* label = new QLabel(Tr(caption), this);
                QFont bold = label->font();
                bold.setBold(true);
                label->setFont(bold);
                g->addWidget(label, line++, 0);
            }
        const TExportRowSpec& spec = ExportRows[r];
        // Just the controls of the row's kind are made. A generic row has a check box, a layer
        // field and a colour, and its other pointers stay null, which is why later code tests
        // them.
        TRow& row = Rows[size_t(r)];
        row.Check = Check(this, ExportCheckNames[r], spec.Caption);
        auto* checkCell = new QHBoxLayout;
        checkCell->addSpacing(16 * (1 + spec.Indent));
        checkCell->addWidget(row.Check);
        g->addLayout(checkCell, line, 0);
        row.Layer = Edit(this, Named("ed", spec.Base, "Layer").c_str(), 175);
        g->addWidget(row.Layer, line, 1);
        row.Color = new TColorSelector(this);
        row.Color->setObjectName(QString::fromStdString(Named("cs", spec.Base, "Color")));
        row.Color->Options = clsIncludeOtherColor | clsAddCustomColors;
        row.Color->setFixedWidth(155);
        g->addWidget(row.Color, line, 2);
        if (spec.Kind == 'l') {
            row.Width = new TLineWidthSelector(this);
            row.Width->setObjectName(QString::fromStdString(Named("lw", spec.Base, "Width")));
            row.Width->Options = lwsIncludeOtherLineWidth | lwsAddCustomLineWidths;
            row.Width->setFixedWidth(140);
            g->addWidget(row.Width, line, 3);
            row.Type = new QComboBox(this);
            row.Type->setObjectName(QString::fromStdString(Named("cb", spec.Base, "Type")));
            // Editable, so a line type outside the six offered can be typed, and a stored one that
            // is not in the list can still be shown.
            row.Type->setEditable(true);
            for (const char* t : {"CONTINUOUS", "ACAD_ISO02W100", "ACAD_ISO03W100", "ACAD_ISO07W100", "ACAD_ISO10W100",
                                  "ACAD_ISO14W100"})
                row.Type->addItem(t);
            row.Type->setFixedWidth(130);
            g->addWidget(row.Type, line, 4);
        } else if (spec.Kind == 't') {
            row.Font = Edit(this, Named("ed", spec.Base, "Font").c_str(), 100);
            // Read-only because a font is chosen with the button beside it. The field shows the
            // name, drawn in the font itself.
            row.Font->setReadOnly(true);
            row.FontButton = new QPushButton("..", this);
            row.FontButton->setObjectName(QString::fromStdString(Named("bn", spec.Base, "FontButton")));
            row.FontButton->setFixedSize(32, 21);
            auto* font = new QHBoxLayout;
            font->setSpacing(8);
            font->addWidget(row.Font);
            font->addWidget(row.FontButton);
            font->addStretch(1);
            g->addLayout(font, line, 3);
            row.Size = Edit(this, Named("ed", spec.Base, "Size").c_str(), 130);
            g->addWidget(row.Size, line, 4);
            if (spec.Decimals) {
                row.Decimals = Edit(this, Named("ed", spec.Base, "DecimalPlaces").c_str(), 60);
                g->addWidget(row.Decimals, line, 5);
            }
            // r is captured by value: the loop variable is gone by the time the button is clicked.
            connect(row.FontButton, &QPushButton::clicked, this, [this, r] { FontButtonClick(r); });
        }
        RunsControlState(row.Check);
        ++line;
    }
    cbContourSplines = Check(this, "cbContourSplines", "Καμπύλες");
    tbContourSplines = FactorBar(this, "tbContourSplines");
    edHeightStrDist = Edit(this, "edHeightStrDist");
    auto* bottom = new QHBoxLayout;
    bottom->addSpacing(16);
    bottom->addWidget(cbContourSplines);
    bottom->addWidget(tbContourSplines);
    bottom->addSpacing(24);
    bottom->addWidget(new QLabel(Tr("Κείμενο υψομέτρου ανά"), this));
    bottom->addWidget(edHeightStrDist);
    bottom->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(cbTerrain);
    all->addLayout(g);
    all->addLayout(bottom);
    all->addStretch(1);
    RunsControlState(cbTerrain);
    RunsControlState(cbContourSplines);
    // The font dialog sits behind a replaceable function. Its contract is to return true with the
    // choice in Font, or false with Font unchanged when the user cancels.
    PickFont = [this](QFont& Font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, Font, this);
        if (ok)
            Font = chosen;
        return ok;
    };
}

std::string TTerrainOptionsExportFrame::GetFrameDescription() const
{
    return Describe("Επιλογές για την εξαγωγή του εδάφους %s σε αρχεία DXF.", Terrain);
}

void TTerrainOptionsExportFrame::Initialize()
{
    for (TRow& row : Rows) {
        row.Color->Fill(Project());
        // Width selectors exist in the line rows alone, while the colour selector was made for
        // each row.
        if (row.Width)
            row.Width->Fill(Project());
    }
}

void TTerrainOptionsExportFrame::WriteToFrame()
{
    if (!Settings)
        return;
    for (int r = 0; r < RowCount; ++r) {
        TRow& row = Rows[size_t(r)];
        const TExportRecord rec = RecordOf(*Settings, r);
        // The three record types are read through the same chain of tests. Their common fields are
        // Output, Layer and Color; the parts below load what is particular to lines and texts.
        const bool output = rec.Generic ? rec.Generic->Output : rec.Line ? rec.Line->Output : rec.Text->Output;
        const std::string& layer = rec.Generic ? rec.Generic->Layer : rec.Line ? rec.Line->Layer : rec.Text->Layer;
        const uint32_t color = rec.Generic ? rec.Generic->Color : rec.Line ? rec.Line->Color : rec.Text->Color;
        SetCheckedQuiet(row.Check, output);
        row.Layer->setText(QString::fromStdString(layer));
        row.Color->SelectColorDescriptor(static_cast<int32_t>(color));
        // A line record implies that the constructor made Width and Type for this row, because 'l'
        // in ExportRows and the Line pointers of RecordOf cover the same rows. The same holds for
        // texts with Font and Size.
        if (rec.Line) {
            row.Width->SelectLineWidthDescriptor(rec.Line->LineWidth);
            row.Type->setCurrentText(QString::fromStdString(rec.Line->LineType));
        }
        if (rec.Text) {
            row.Font->setText(QString::fromStdString(rec.Text->FontName));
            row.Font->setFont(StoredFont(*rec.Text, font()));
            row.Size->setText(NumberText(rec.Text->TextSize));
            // Point names are text without decimals, so this field may be missing even in a text
            // row.
            if (row.Decimals)
                row.Decimals->setText(QString::number(rec.Text->DecimalPlaces));
        }
    }
    SetCheckedQuiet(cbContourSplines, Settings->ContourSplines);
    tbContourSplines->setValue(static_cast<int>(std::nearbyint(Settings->ContourSplineFactor * 10)));
    edHeightStrDist->setText(NumberText(Settings->HeightTextDistance));
    SetCheckedQuiet(cbTerrain, Settings->Output);
}

void TTerrainOptionsExportFrame::ReadFromFrame()
{
    if (!Settings)
        return;
    // Every number first, so that a bad one changes nothing.
    std::array<double, RowCount> sizes{};
    // Both arrays are indexed by row. Rows without the field keep 0, and the second loop does not
    // use those entries.
    std::array<int32_t, RowCount> decimals{};
    for (int r = 0; r < RowCount; ++r) {
        if (Rows[size_t(r)].Size)
            sizes[size_t(r)] = RealOf(Rows[size_t(r)].Size);
        if (Rows[size_t(r)].Decimals)
            decimals[size_t(r)] = IntOf(Rows[size_t(r)].Decimals);
    }
    // The last parse that can throw; from here on the values are only stored.
    const double distance = RealOf(edHeightStrDist);
    for (int r = 0; r < RowCount; ++r) {
        const TRow& row = Rows[size_t(r)];
        const TExportRecord rec = RecordOf(*Settings, r);
        const bool output = row.Check->isChecked();
        const std::string layer = row.Layer->text().toStdString();
        const auto color = static_cast<uint32_t>(row.Color->GetSelectedColorDescriptor());
        if (rec.Generic) {
            rec.Generic->Output = output;
            rec.Generic->Layer = layer;
            rec.Generic->Color = color;
        } else if (rec.Line) {
            rec.Line->Output = output;
            rec.Line->Layer = layer;
            rec.Line->Color = color;
            rec.Line->LineWidth = row.Width->GetSelectedLineWidthDescriptor();
            rec.Line->LineType = row.Type->currentText().toStdString();
        } else {
            // The font name and style are missing here on purpose of the flow: FontButtonClick
            // stored them when the font was picked.
            rec.Text->Output = output;
            rec.Text->Layer = layer;
            rec.Text->Color = color;
            rec.Text->TextSize = sizes[size_t(r)];
            // Without the field the stored number of decimals is left alone, so the unused 0 in
            // the array does not overwrite it.
            if (row.Decimals)
                rec.Text->DecimalPlaces = decimals[size_t(r)];
        }
    }
    Settings->ContourSplines = cbContourSplines->isChecked();
    Settings->ContourSplineFactor = tbContourSplines->value() * 0.1;
    Settings->HeightTextDistance = distance;
    Settings->Output = cbTerrain->isChecked();
}

void TTerrainOptionsExportFrame::UpdateFrameControlState()
{
    const bool t = cbTerrain->isChecked();
    // The order in this method matters. The independent boxes are set first, then the boxes that
    // depend on them, and the loop over Rows comes last because it reads the resulting enabled
    // state.
    for (int r : {rPoints, rBreaklines, rBoundaries, rTriangles, rContoursMajor, rContoursMinor})
        Rows[size_t(r)].Check->setEnabled(t);
    const bool points = t && Rows[rPoints].Check->isChecked();
    Rows[rPointNames].Check->setEnabled(points);
    Rows[rPointElevations].Check->setEnabled(points);
    Rows[rContourElevationsMajor].Check->setEnabled(t && Rows[rContoursMajor].Check->isChecked());
    Rows[rContourElevationsMinor].Check->setEnabled(t && Rows[rContoursMinor].Check->isChecked());
    for (TRow& row : Rows) {
        // A ticked box is not enough, it must be enabled too. With Points unticked, the box for
        // point names is disabled, and its layer, colour and font fields are greyed out even
        // though its own tick remains.
        const bool on = row.Check->isEnabled() && row.Check->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{row.Layer, row.Color, row.Width, row.Type, row.Font,
                                                          row.FontButton, row.Size, row.Decimals})
            if (w)
                w->setEnabled(on);
    }
    // The splines shape the exported contour lines: offered while any of
    // them is written.
    cbContourSplines->setEnabled(t && (Rows[rContoursMajor].Check->isChecked() ||
                                       Rows[rContoursMinor].Check->isChecked()));
}

QWidget* TTerrainOptionsExportFrame::FindInvalidControl()
{
    // Goes row by row, size before decimals, and ends with the text distance. Rows that are
    // switched off are checked too, because ReadFromFrame parses their fields as well.
    for (TRow& row : Rows) {
        double d = 0;
        int32_t i = 0;
        if (row.Size && !ReadReal(row.Size, d))
            return row.Size;
        if (row.Decimals && !ReadInt(row.Decimals, i))
            return row.Decimals;
    }
    double d = 0;
    return ReadReal(edHeightStrDist, d) ? nullptr : edHeightStrDist;
}

// Lets the user pick a row's font and stores the choice at once, without waiting for
// ReadFromFrame. Cancelling leaves both the settings and the field as they were.
void TTerrainOptionsExportFrame::FontButtonClick(int Row)
{
    // The range test is needed because RecordOf answers any unknown row number with the last text
    // record.
    if (!Settings || Row < 0 || Row >= RowCount)
        return;
    TTerrainDxfExportSettingsText* text = RecordOf(*Settings, Row).Text;
    // Rows for points, lines and triangles have no text record and so no font to change.
    if (!text || !PickFont)
        return;
    QFont chosen = StoredFont(*text, font());
    if (!PickFont(chosen))
        return;
    text->FontName = chosen.family().toStdString();
    // The style is rebuilt from bold and italic alone, replacing the stored value.
    text->FontStyle = static_cast<vcTFontStyles>((chosen.bold() ? vcfsBold : 0) | (chosen.italic() ? vcfsItalics : 0));
    TRow& row = Rows[size_t(Row)];
    row.Font->setText(chosen.family());
    // The preview is made again from the stored record, so the field shows what was kept, at the
    // page's own font size, and not the size chosen in the dialog.
    row.Font->setFont(StoredFont(*text, font()));
}

// ---------------------------------------------------------------- shading

namespace {

using TSource = TTerrainSetShadingColorSource;

// The sources each list offers, by item index.
const std::vector<TSource>& SourcesOf(int List)
{
    // The lists belong to points, lines, triangles and contours, in that order, so List must be 0
    // to 3. The same source can have different indexes: elevation is item 3 for points but item 2
    // for triangles. Changing a list changes the filling, the loading and the storing together.
    static const std::vector<TSource> lists[4] = {
        {TSource::csTerrainColor, TSource::csTerrainLayerColor, TSource::csColor, TSource::csElevation},
        {TSource::csTerrainColor, TSource::csColor},
        {TSource::csTerrainColor, TSource::csColor, TSource::csElevation, TSource::csSlope},
        {TSource::csTerrainColor, TSource::csColor, TSource::csElevation}};
    return lists[List];
}

const char* SourceText(TSource S)
{
    switch (S) {
    case TSource::csTerrainColor: return "Χρώμα εδάφους";
    case TSource::csTerrainLayerColor: return "Χρώμα ενότητας";
    case TSource::csColor: return "Χρώμα";
    case TSource::csElevation: return "Υψόμετρο";
    case TSource::csSlope: return "Κλίση";
    default: return "";
    }
}

// The pad's picture, drawn by its owner.
class TLightPad : public QWidget {
public:
    TLightPad(QWidget* Parent, TTerrainOptionsShadingFrame& AFrame) : QWidget(Parent), Frame(AFrame)
    {
        // The side of 96 gives the centre and radius of 48 used in PolyraControlMouseUp and
        // PaintLightPad. The three must change together.
        setFixedSize(96, 96);
    }
    TTerrainOptionsShadingFrame& Frame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Frame.PaintLightPad(p);
    }
    // Acts on release. Qt sends the release to the widget that was pressed, so the position can
    // lie outside the pad; the frame scales the vector to length 1 in any case.
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        Frame.PolyraControlMouseUp(static_cast<int>(Event->position().x()), static_cast<int>(Event->position().y()));
    }
};

// The frame's lists from a mapping's scale, without the built-in flag.
void ScaleIntoFrame(const TColorScale2* Scale, TColorScaleDefinitionFrame& Frame)
{
    // Without a scale in the mapping, the frame keeps the lists it already has.
    if (!Scale)
        return;
    Frame.ListOfReals.CopyFrom(Scale->Values());
    // Cleared after the copy, so that a flag brought along by CopyFrom would not remain set on the
    // editable list.
    Frame.ListOfReals.System = false;
    Frame.ListOfColors.CopyFrom(Scale->Colors());
    Frame.ListOfColors.System = false;
}

}  // namespace

TTerrainOptionsShadingFrame::TTerrainOptionsShadingFrame(TOptionsForm* Owner)
    : TTerrainOptionsFrame(Owner)
{
    auto* sources = Group(this, "Πηγές");
    sources->setObjectName("gbSources");
    cbSourcePoints = new QComboBox(sources);
    cbSourceLines = new QComboBox(sources);
    cbSourceTriangles = new QComboBox(sources);
    cbSourceContours = new QComboBox(sources);
    auto* s = new QGridLayout(sources);
    // The order of the four lists, points, lines, triangles, contours, matches names here and the
    // list numbers of SourcesOf.
    const std::pair<QComboBox*, const char*> rows[] = {{cbSourcePoints, "Σημεία"},
                                                       {cbSourceLines, "Γραμμές"},
                                                       {cbSourceTriangles, "Τρίγωνα"},
                                                       {cbSourceContours, "Ισοϋψείς"}};
    const char* names[] = {"cbSourcePoints", "cbSourceLines", "cbSourceTriangles", "cbSourceContours"};
    for (int i = 0; i < 4; ++i) {
        rows[i].first->setObjectName(names[i]);
        rows[i].first->setMinimumWidth(130);
        s->addWidget(new QLabel(Tr(rows[i].second), sources), i, 0);
        s->addWidget(rows[i].first, i, 1);
    }
    auto* lighting = Group(this, "Φωτισμός");
    lighting->setObjectName("gbLighting");
    PolyraControl = new TLightPad(lighting, *this);
    PolyraControl->setObjectName("PolyraControl");
    cbLighting = Check(lighting, "cbLighting", "Ενεργός");
    trAmbient = new QSlider(Qt::Horizontal, lighting);
    trAmbient->setObjectName("trAmbient");
    // The slider works in whole percent, while the setting is a fraction from which WriteToFrame
    // and ReadFromFrame convert.
    trAmbient->setRange(0, 100);
    trAmbient->setPageStep(10);
    trAmbient->setTickInterval(10);
    trAmbient->setTickPosition(QSlider::TicksBelow);
    // sliderMoved is emitted while the user drags, not when the program sets the value, so loading
    // the page shows no tool tip.
    connect(trAmbient, &QSlider::sliderMoved, this, [this](int Position) {
        QToolTip::showText(trAmbient->mapToGlobal(QPoint(0, trAmbient->height())), QString::number(Position),
                           trAmbient);
    });
    auto* l = new QGridLayout(lighting);
    l->addWidget(PolyraControl, 0, 0, 3, 1);
    l->addWidget(cbLighting, 0, 1);
    l->addWidget(new QLabel(Tr("Διάχυτο φως"), lighting), 1, 1);
    l->addWidget(trAmbient, 2, 1);

    pcColorMapping = new QTabWidget(this);
    pcColorMapping->setObjectName("pcColorMapping");
    ColorScaleElevationFrame = new TColorScaleDefinitionFrame(pcColorMapping);
    ColorScaleSlopeFrame = new TColorScaleDefinitionFrame(pcColorMapping);
    // The boundaries switch is used for elevations alone. WriteToFrame and ReadFromFrame leave it
    // out for slopes accordingly.
    ColorScaleSlopeFrame->cbBoundaries->hide();
    pcColorMapping->addTab(ColorScaleElevationFrame, Tr("Υψόμετρα"));
    pcColorMapping->addTab(ColorScaleSlopeFrame, Tr("Κλίσεις"));
    cbColorMappingLegend = Check(this, "cbColorMappingLegend", "Υπόμνημα");
    btnApplyFrame = new QPushButton(Tr("Εφαρμογή"), this);
    btnApplyFrame->setObjectName("btnApplyFrame");
    connect(btnApplyFrame, &QPushButton::clicked, this, [this] { ApplyFrameClick(); });

    // The equal-interval dialogs start from the terrain set's extents.
    const auto preset = [this](bool Slope) {
        return [this, Slope](TNumericalScaleCreationForm& Form) {
            TTerrainSet* set = TerrainSet();
            if (!set)
                return;
            // Must come before the reads below, which take the minimum, the maximum and the
            // validity flags from the set.
            set->UpdateExtents();
            Form.ValidExtents = Slope ? set->ValidExtentsSlope : set->ValidExtentsPosition;
            // Slopes are multiplied by 100 for the form, so a minimum of 0.25 appears as 25;
            // elevations go through unchanged.
            Form.MinValue = Slope ? set->MinimumSlope * 100 : set->MinimumZ;
            Form.MaxValue = Slope ? set->MaximumSlope * 100 : set->MaximumZ;
            Form.ReqIntervalStep = Slope ? 10.0 : 50.0;
            Form.ReqIntervalCount = Slope ? 20 : 10;
        };
    };
    ColorScaleElevationFrame->OnDefineValues = preset(false);
    ColorScaleSlopeFrame->OnDefineValues = preset(true);

    auto* left = new QVBoxLayout;
    left->addWidget(sources);
    left->addWidget(lighting);
    left->addWidget(cbColorMappingLegend);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(pcColorMapping, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnApplyFrame);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(bottom);
}

std::string TTerrainOptionsShadingFrame::GetFrameDescription() const
{
    return TranslateText("Γενικές επιλογές για τον χρωματισμό του εδάφους.");
}

// Has to run before WriteToFrame, which selects items by index. The lists are cleared first, so a
// second call does not double their items.
void TTerrainOptionsShadingFrame::Initialize()
{
    QComboBox* lists[] = {cbSourcePoints, cbSourceLines, cbSourceTriangles, cbSourceContours};
    for (int i = 0; i < 4; ++i) {
        lists[i]->clear();
        for (TSource source : SourcesOf(i))
            lists[i]->addItem(Tr(SourceText(source)));
    }
}

void TTerrainOptionsShadingFrame::WriteToFrame()
{
    if (!Settings)
        return;
    QComboBox* lists[] = {cbSourcePoints, cbSourceLines, cbSourceTriangles, cbSourceContours};
    const TSource stored[] = {Settings->Points.Source, Settings->Lines.Source, Settings->Triangles.Source,
                              Settings->Contours.Source};
    for (int i = 0; i < 4; ++i) {
        const std::vector<TSource>& offered = SourcesOf(i);
        const auto at = std::find(offered.begin(), offered.end(), stored[i]);
        // A stored source that the list does not offer, such as the slope for points, selects
        // nothing. ReadFromFrame skips the index -1, so that source survives unless the user picks
        // another.
        lists[i]->setCurrentIndex(at == offered.end() ? -1 : static_cast<int>(at - offered.begin()));
    }
    SetCheckedQuiet(cbLighting, Settings->Triangles.Lighting.Enabled);
    // Halves go to the even neighbour: 0.125 shows 12.
    trAmbient->setValue(static_cast<int>(std::nearbyint(Settings->Triangles.Lighting.Ambient * 100)));
    TTerrainSetColorMapping& m = Settings->ColorMapping;
    ScaleIntoFrame(m.Elevation.ColorScale.get(), *ColorScaleElevationFrame);
    SetCheckedQuiet(ColorScaleElevationFrame->cbBoundaries, m.Elevation.Boundaries);
    SetCheckedQuiet(ColorScaleElevationFrame->cbContinuous, m.Elevation.Continuous);
    // Called once the lists and the two flags are in place, so the controls are refreshed from the
    // loaded state.
    ColorScaleElevationFrame->UpdateControls();
    ScaleIntoFrame(m.Slope.ColorScale.get(), *ColorScaleSlopeFrame);
    SetCheckedQuiet(ColorScaleSlopeFrame->cbContinuous, m.Slope.Continuous);
    ColorScaleSlopeFrame->UpdateControls();
    SetCheckedQuiet(cbColorMappingLegend, m.Legend);
}

void TTerrainOptionsShadingFrame::ReadFromFrame()
{
    if (!Settings)
        return;
    QComboBox* lists[] = {cbSourcePoints, cbSourceLines, cbSourceTriangles, cbSourceContours};
    TSource* stored[] = {&Settings->Points.Source, &Settings->Lines.Source, &Settings->Triangles.Source,
                         &Settings->Contours.Source};
    for (int i = 0; i < 4; ++i) {
        const int at = lists[i]->currentIndex();
        // Translates the item index back through the same list that filled the combo box. With
        // nothing selected the stored source is left as it is.
        if (at >= 0 && at < static_cast<int>(SourcesOf(i).size()))
            *stored[i] = SourcesOf(i)[size_t(at)];
    }
    Settings->Triangles.Lighting.Enabled = cbLighting->isChecked();
    // Whole percent are stored, so a loaded 0.125, shown as 12, is saved as 0.12.
    Settings->Triangles.Lighting.Ambient = trAmbient->value() / 100.0;
    TTerrainSetColorMapping& m = Settings->ColorMapping;
    // New scale objects: a scale may be shared with other settings.
    m.Elevation.ColorScale = std::make_shared<TColorScale2>(ColorScaleElevationFrame->ColorScale);
    m.Elevation.Boundaries = ColorScaleElevationFrame->cbBoundaries->isChecked();
    m.Elevation.Continuous = ColorScaleElevationFrame->cbContinuous->isChecked();
    m.Slope.ColorScale = std::make_shared<TColorScale2>(ColorScaleSlopeFrame->ColorScale);
    m.Slope.Continuous = ColorScaleSlopeFrame->cbContinuous->isChecked();
    m.Legend = cbColorMappingLegend->isChecked();
}

// Runs after the settings have been stored. It marks the elevation texture as outdated, then the
// streams of the 3D terrains and of the project's set, and reports the change last.
void TTerrainOptionsShadingFrame::OnCommit()
{
    if (Settings)
        Settings->ColorMapping.Elevation.InvalidateTexture();
    // The 3D objects' terrains are drawn with the shading too.
    if (auto* form = dynamic_cast<TTerrainOptionsForm*>(OwnerForm()))
        for (TTerrain* terrain : form->T3dTerrains())
            terrain->InvalidateStreams();
    InvalidateTerrainsAndChange();
}

// Does what confirming the page does, but leaves the dialog open. The order is store, invalidate,
// then ask the graphics object, if there is one, to update the world, so that it works from the
// new settings.
void TTerrainOptionsShadingFrame::ApplyFrameClick()
{
    ReadFromFrame();
    OnCommit();
    if (OwnerForm() && OwnerForm()->Grx)
        OwnerForm()->Grx->ChangeWorld();
}

// Turns a point on the pad into the light's direction and stores it at once; ReadFromFrame does
// not touch it. The pad must have its settings, otherwise the click is ignored.
void TTerrainOptionsShadingFrame::PolyraControlMouseUp(int X, int Y)
{
    if (!Settings)
        return;
    // The fixed z keeps the length above zero, so the division is defined even at the centre. A
    // click at (48, 48) gives (0, 0, -1); one at the left edge, (0, 48), gives about (0.894, 0,
    // -0.447).
    const double x = (48.0 - X) / 48.0, y = (Y - 48.0) / 48.0, z = -0.5;
    const double length = std::sqrt(x * x + y * y + z * z);
    Settings->Triangles.Lighting.Direction = polyra::vcTVector3{{{x / length, y / length, z / length}}};
    // Schedules a repaint, which brings PaintLightPad to draw the new direction.
    PolyraControl->update();
}

void TTerrainOptionsShadingFrame::PaintLightPad(QPainter& Painter) const
{
    // The background is filled before the settings are tested, so a page without settings shows an
    // empty white pad.
    Painter.fillRect(PolyraControl->rect(), Qt::white);
    if (!Settings)
        return;
    const polyra::vcTVector3& d = Settings->Triangles.Lighting.Direction;
    // A direction from PolyraControlMouseUp has length 1, so the mark stays within 48 pixels of
    // the centre. For (0, 0, -1) it falls on the centre and the line has no length.
    const QPointF light(48 - 48 * d.X, 48 - 48 * d.Y);
    const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(grey, 1));
    Painter.drawLine(light, QPointF(48, 48));
    // A square of 4 by 4 pixels around the computed point, drawn over the end of the line.
    Painter.fillRect(QRectF(light.x() - 2, light.y() - 2, 4, 4), grey);
}

// ---------------------------------------------------------------- 3D view elements


TTerrainOptionsViewElements3dFrame::TTerrainOptionsViewElements3dFrame(TOptionsForm* Owner)
    : TTerrainOptionsViewElementsFrame(Owner)
{
    // The inherited page is kept and the controls that the 3D views do not use are hidden. The
    // parent of edHeightStrDist is the panel that also holds the decimal fields, so hiding it
    // removes them too.
    for (QWidget* w : std::initializer_list<QWidget*>{cbPointElevations, cbPointNames, cbContourElevations,
                                                      cbContourSplines, tbContourSplines, edHeightStrDist,
                                                      edHeightStrDist->parentWidget()})
        w->hide();
}

std::string TTerrainOptionsViewElements3dFrame::GetFrameDescription() const
{
    return Describe("Επιλογές εμφάνισης του εδάφους %s στους 3D χώρους εργασίας.", Terrain);
}

void TTerrainOptionsViewElements3dFrame::WriteToFrame()
{
    // Loads just the settings whose controls are visible here; the hidden ones are not filled.
    if (!Settings)
        return;
    const TTerrainViewSettings& s = *Settings;
    SetCheckedQuiet(cbVisible, s.Visible);
    SetCheckedQuiet(cbSelectable, s.Selectable);
    ColorSelector->SelectColorDescriptor(static_cast<int32_t>(s.Color));
    const std::pair<QCheckBox*, bool> flags[] = {
        {cbPoints, s.Points},       {cbLines, s.Lines},
        {cbBreaklines, s.Breaklines}, {cbBoundaries, s.Boundaries},
        {cbTriangles, s.Triangles}, {cbTriangleEdges, s.TriangleEdges},
        {cbTriangleFaces, s.TriangleFaces}, {cbContours, s.Contours},
    };
    for (const auto& [box, value] : flags)
        SetCheckedQuiet(box, value);
}

void TTerrainOptionsViewElements3dFrame::ReadFromFrame()
{
    if (!Settings)
        return;
    // Replaces the base version instead of calling it, because that one parses the text distance
    // and the decimals, which this page does not fill.
    TTerrainViewSettings& s = *Settings;
    s.Visible = cbVisible->isChecked();
    s.Selectable = cbSelectable->isChecked();
    s.Color = static_cast<uint32_t>(ColorSelector->GetSelectedColorDescriptor());
    s.Points = cbPoints->isChecked();
    s.Lines = cbLines->isChecked();
    s.Breaklines = cbBreaklines->isChecked();
    s.Boundaries = cbBoundaries->isChecked();
    s.Triangles = cbTriangles->isChecked();
    s.TriangleEdges = cbTriangleEdges->isChecked();
    s.TriangleFaces = cbTriangleFaces->isChecked();
    s.Contours = cbContours->isChecked();
    // The 3D views draw no labels and no splines.
    s.PointElevations = false;
    s.PointNames = false;
    s.ContourSplines = false;
    // Resets the factor together with the splines flag, since the slider that would supply it is
    // hidden and not loaded.
    s.ContourSplineFactor = 1.0;
}

// The base rules without the printing case and without the hidden label and spline controls. The
// dependent boxes again need both the visible terrain and their main box.
void TTerrainOptionsViewElements3dFrame::UpdateFrameControlState()
{
    const bool v = cbVisible->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cbSelectable, lbColor, ColorSelector, gbElements, cbPoints,
                                                      cbLines, cbTriangles, cbContours})
        w->setEnabled(v);
    cbBreaklines->setEnabled(v && cbLines->isChecked());
    cbBoundaries->setEnabled(v && cbLines->isChecked());
    cbTriangleEdges->setEnabled(v && cbTriangles->isChecked());
    cbTriangleFaces->setEnabled(v && cbTriangles->isChecked());
}

}  // namespace vialtro
