// The ring dialog and the three small road dialogs: their controls, the
// ring's dimensions from a radius or the road, and the limits on storing.
#include "geometry/plane_geometry.h"
#include "graphics/grx.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/road_round_about_profile.h"
#include "road/road_services.h"

#include "plan/ui/ring_form.h"

#include "core/folders.h"
#include "core/resource_files.h"
#include "graphics/layer_view_vars.h"
#include "plan/grx_oriz.h"
#include "plan/ui/dxf_viewer.h"

#include "ui/line_edit_numbers.h"
#include "plan/ui/dialog_buttons.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "road/horiz.h"
#include "document/undo.h"
#include "plan/ui/oriz_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Tr(const char* s) { return Q(TranslateText(s)); }

// The edits of the dimensions: prefix of the caption, layer of the figure.
struct TRingEdit {
    const char* Name;
    const char* Caption;
    const char* Prefix;
    const char* Layer;
};
const TRingEdit RingEdits[] = {
    {"lblICD", "Διάμετρος εγγεγραμμένου κύκλου (m)", "f. ", "Inscribed_circle_diameter"},
    {"lblApron", "Υπερβατή ζώνη (m)", "b. ", "Apron"},
    {"lblRingWidth", "Πλάτος δακτυλίου κυκλοφορίας (m)", "c. ", "Circulatory_roadway_width"},
    {"lblMargin", "Πλάτος ασφαλτικού ερείσματος (m)", "e. ", "Clearance_from_wheels"},
    {"lblShoulder", "Πλάτος εξωτερικού ερείσματος (m)", "o. ", "Outer_shoulder_width"},
    {"lblStationStep", "Πύκνωση ανά (m)", "", ""},
    {"lblInnMargin", "Πρόσθετο πλάτος (m)", "i. ", "Inner_clearance"},
};

QLineEdit* AddEdit(QWidget* owner, QFormLayout* form, const char* name, const QString& caption)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    form->addRow(caption, e);
    return e;
}

QGroupBox* RadioGroup(QWidget* owner, const char* name, const char* caption,
                      std::initializer_list<std::pair<const char*, QRadioButton**>> items)
{
    auto* g = new QGroupBox(Tr(caption), owner);
    g->setObjectName(name);
    auto* l = new QVBoxLayout(g);
    for (const auto& [text, out] : items) {
        *out = new QRadioButton(Tr(text), g);
        l->addWidget(*out);
    }
    return g;
}

}  // namespace

void LimitRingDimensions(TGradeOptions& G)
{
    for (double* v : {&G.InnMargin, &G.Margin, &G.Apron, &G.Shoulder})
        *v = std::max(*v, 0.0);
    G.StationStep = std::max(G.StationStep, 0.1);
    G.RingWidth = std::max(std::max(G.RingWidth, G.InnMargin + G.Margin), 1.0);
    G.ICD = std::max(G.ICD, 2 * (G.Apron + G.RingWidth + G.InnMargin + G.Margin));
}

TInpRoundRoadForm::TInpRoundRoadForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("InpRoundRoadForm");
    setWindowTitle(Tr("Διόρθωση δακτυλίου"));
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    QLineEdit** edits[] = {&lblICD,      &lblApron,       &lblRingWidth, &lblMargin,
                           &lblShoulder, &lblStationStep, &lblInnMargin};
    for (size_t i = 0; i < std::size(RingEdits); ++i) {
        const TRingEdit& r = RingEdits[i];
        *edits[i] = AddEdit(this, form, r.Name, QString::fromUtf8(r.Prefix) + Tr(r.Caption));
        if (*r.Layer)
            (*edits[i])->installEventFilter(this);
    }
    left->addLayout(form);
    radDirection = RadioGroup(this, "radDirection", "Πλευρά οδήγησης#traffic#",
                              {{"Δεξιά#Right-hand#", &radDirectionRight}, {"Αριστερά#Left-hand#", &radDirectionLeft}});
    radCircPrani = RadioGroup(this, "radCircPrani", "Πρανή προσβάσεων από",
                              {{"όρια συναρμογής", &radCircPraniTransition}, {"όρια βοηθητικού", &radCircPraniHelper}});
    left->addWidget(radDirection);
    left->addWidget(radCircPrani);
    left->addStretch();
    top->addLayout(left);
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setMinimumSize(320, 320);
    top->addWidget(Panel1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    AddDialogButtons(this, layout);
    DxfViewer = new TDxfViewer(this, Panel1);
    DxfViewer->LoadQzw(CommonResourceFile("FormFigures/InpRoundRoad_Demo.Qzw"));
    DxfViewer->Camera.Scale *= 1.75;
    if (auto* view = dynamic_cast<TGrxOriz*>(DxfViewer->GetGrx()))
        if (TRoadLayerViewVars* road = view->RoadSettings(0))
            road->RoadHelpersVisible = false;
    OnHighlightLayer = [this](const std::string& Layer, bool Undo) {
        DxfViewer->HighLightLayer(Layer, "", Undo, 0x0000FF);
    };
}

std::string TInpRoundRoadForm::LayerOfEdit(const QObject* Edit) const
{
    for (const TRingEdit& r : RingEdits)
        if (Edit && Edit->objectName() == QLatin1String(r.Name))
            return r.Layer;
    return {};
}

bool TInpRoundRoadForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if ((Event->type() == QEvent::Enter || Event->type() == QEvent::Leave) && OnHighlightLayer) {
        const std::string layer = LayerOfEdit(Watched);
        if (!layer.empty())
            OnHighlightLayer(layer, Event->type() == QEvent::Leave);
    }
    return QDialog::eventFilter(Watched, Event);
}

void DefaultRoundAboutData(TGradeOptions& g, double R, const TRoadOptions& o)
{
    // The inner side is the left one for right-hand traffic.
    const bool right = o.RightTrafficDirection;
    const double platosOuter = right ? o.PlatosRight : o.PlatosLeft;
    g.ICD = 2 * (R + platosOuter);
    g.Apron = right ? o.ErismaLeft : o.ErismaRight;
    g.InnMargin = right ? o.LeaLeft : o.LeaRight;
    g.RingWidth = o.PlatosLeft + o.PlatosRight - o.LeaLeft - o.LeaRight;
    g.Margin = right ? o.LeaRight : o.LeaLeft;
    g.Shoulder = right ? o.ErismaRight : o.ErismaLeft;
}

void TInpRoundRoadForm::FillFormData(double R, const TRoad& Road)
{
    TGradeOptions g = Road.GradeOptions;
    const TRoadOptions& o = Road.Options;
    if (R != Undefined)
        DefaultRoundAboutData(g, R, o);
    // The dimensions as OK takes them: a centre given with the pointer
    // still on it, a pointer far off or road widths beyond a ring's would
    // show values that OK refuses.
    LimitRingDimensions(g);
    LimitToRingDimensionBounds(g);
    SetEditReal(lblICD, g.ICD);
    SetEditReal(lblApron, g.Apron);
    SetEditReal(lblInnMargin, g.InnMargin);
    SetEditReal(lblRingWidth, g.RingWidth);
    SetEditReal(lblMargin, g.Margin);
    SetEditReal(lblShoulder, g.Shoulder);
    SetEditReal(lblStationStep, g.StationStep);
    const TProject* project = Road.Project();
    const auto* horiz = project ? dynamic_cast<const THoriz*>(project->Horiz.get()) : nullptr;
    radDirection->setEnabled(!horiz || horiz->GetIntersectionsWithMainRoad_Connected(&Road).empty());
    (o.RightTrafficDirection ? radDirectionRight : radDirectionLeft)->setChecked(true);
    (o.FullHelpPrani ? radCircPraniHelper : radCircPraniTransition)->setChecked(true);
}

void TInpRoundRoadForm::ReadDimensions(TGradeOptions& G) const
{
    G.ICD = EditReal(lblICD);
    G.Apron = EditReal(lblApron);
    G.InnMargin = EditReal(lblInnMargin);
    G.RingWidth = EditReal(lblRingWidth);
    G.Margin = EditReal(lblMargin);
    G.Shoulder = EditReal(lblShoulder);
    G.StationStep = EditReal(lblStationStep);
}

void TInpRoundRoadForm::accept()
{
    TGradeOptions typed;
    ReadDimensions(typed);
    std::string message;
    const int bad = RingDimensionOutOfBounds(typed, message);
    if (bad < 0) {
        QDialog::accept();
        return;
    }
    // The edits are in the order of the bounds.
    QLineEdit* edits[] = {lblICD, lblApron, lblRingWidth, lblMargin, lblShoulder, lblStationStep, lblInnMargin};
    ShowMessageBox(message, TMsgKind::Error);
    edits[bad]->setFocus();
    edits[bad]->selectAll();
}

void TInpRoundRoadForm::StoreFormData(TRoad& Road) const
{
    TGradeOptions& g = Road.GradeOptions;
    ReadDimensions(g);
    Road.Options.RightTrafficDirection = radDirectionRight->isChecked();
    Road.Options.FullHelpPrani = radCircPraniHelper->isChecked();
    LimitRingDimensions(g);
}

TRoadDeflectionForm::TRoadDeflectionForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("RoadDeflectionForm");
    setWindowTitle(Tr("Εκτροπή δρόμου"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edXth = AddEdit(this, form, "edXth", Tr("Χ.θ. Μετατόπισης"));
    lblXth = qobject_cast<QLabel*>(form->labelForField(edXth));
    edR = AddEdit(this, form, "edR", Tr("Ακτίνα νέας κορυφής"));
    edDeflection = AddEdit(this, form, "edDeflection", Tr("Εγκάρσια μετατόπιση"));
    layout->addLayout(form);
    AddDialogButtons(this, layout);
}

TRoadRotateTangentForm::TRoadRotateTangentForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("RoadRotateTangentForm");
    setWindowTitle(Tr("Στροφή επόμενης ευθυγραμμίας"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edAngle = AddEdit(this, form, "edAngle", Tr("Γωνία στροφής"));
    layout->addLayout(form);
    radRotateFrom = RadioGroup(this, "radRotateFrom", "Περιστροφή γύρω από το",
                               {{"το κέντρο τρέχουσας καμπύλης", &RotateFromItems[0]},
                                {"το κέντρο επόμενης καμπύλης", &RotateFromItems[1]},
                                {"το μέσο πλευράς της πολυγωνικής", &RotateFromItems[2]},
                                {"την τρέχουσα κορυφή πολυγωνικής", &RotateFromItems[3]},
                                {"την επόμενη κορυφή πολυγωνικής", &RotateFromItems[4]}});
    layout->addWidget(radRotateFrom);
    AddDialogButtons(this, layout);
}

int TRoadRotateTangentForm::RotateFrom() const
{
    for (int i = 0; i < 5; ++i)
        if (RotateFromItems[i]->isChecked())
            return i;
    return -1;
}

void TRoadRotateTangentForm::SetRotateFrom(int Index)
{
    if (Index >= 0 && Index < 5)
        RotateFromItems[Index]->setChecked(true);
}

TRoundAboutProfileForm::TRoundAboutProfileForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("RoundAboutProfileForm");
    setWindowTitle(Tr("Μηκοτομή δακτυλίου"));
    auto* layout = new QVBoxLayout(this);
    auto* g1 = new QGroupBox(Tr("1η κλίση"), this);
    g1->setObjectName("GroupBox1");
    auto* f1 = new QFormLayout(g1);
    edHeight = AddEdit(g1, f1, "edHeight", Tr("Υψόμετρο στο κέντρο"));
    edAngle1 = AddEdit(g1, f1, "edAngle1", Tr("Γωνία"));
    EdSlope1 = AddEdit(g1, f1, "EdSlope1", Tr("Κλίση %"));
    auto* g2 = new QGroupBox(Tr("2η κλίση"), this);
    g2->setObjectName("GroupBox2");
    auto* f2 = new QFormLayout(g2);
    edAngle2 = AddEdit(g2, f2, "edAngle2", Tr("Γωνία"));
    edSlope2 = AddEdit(g2, f2, "edSlope2", Tr("Κλίση %"));
    chkEnabled = new QCheckBox(Tr("Ενεργή"), g2);
    chkEnabled->setObjectName("chkEnabled");
    f2->addRow(chkEnabled);
    layout->addWidget(g1);
    layout->addWidget(g2);
    AddDialogButtons(this, layout);
}

void TRoundAboutProfileForm::FillFormData(const TGradeOptions& G, double Height)
{
    SetEditReal(edHeight, Height);
    SetEditReal(edAngle1, G.Direction1);
    SetEditReal(EdSlope1, G.Slope1);
    SetEditReal(edAngle2, G.Direction2);
    SetEditReal(edSlope2, G.Slope2);
    chkEnabled->setChecked(G.SlopeCount > 1);
}

void TRoundAboutProfileForm::StoreFormData(TGradeOptions& G) const
{
    G.Height = EditReal(edHeight);
    // A small negative angle would come to 360 itself by adding a turn.
    G.Direction1 = NormalizeAngle360(EditReal(edAngle1));
    G.Direction2 = NormalizeAngle360(EditReal(edAngle2));
    G.Slope1 = std::fabs(EditReal(EdSlope1));
    G.Slope2 = std::fabs(EditReal(edSlope2));
    G.SlopeCount = chkEnabled->isChecked() ? 2 : 1;
}

}  // namespace vialtro

namespace vialtro {

bool FixRing(TOrizForm& Plan, TRoad& Road)
{
    TRealPoint center;
    if (Road.PICount() < 1 || !Road.IsCircularRoad(center))
        return false;
    const TRoadPI& first = *Road.iPI(0);
    const double radius = std::hypot(first.X - center.xi, first.Y - center.yi) - 0.0004;
    TInpRoundRoadForm form(&Plan);
    form.FillFormData(radius, Road);
    if (Plan.ShowModal(form) != QDialog::Accepted)
        return false;
    const TGradeOptions original = Road.GradeOptions;
    const TRoadOptions originalOptions = Road.Options;
    // The ring's dimensions as its geometry and widths give them, kept to
    // tell what the dialog changed.
    DefaultRoundAboutData(Road.GradeOptions, radius, Road.Options);
    const TGradeOptions before = Road.GradeOptions;
    const bool rightBefore = Road.Options.RightTrafficDirection, pranhBefore = Road.Options.FullHelpPrani;
    form.StoreFormData(Road);
    // The ring is built again only within its bounds (the dialog holds
    // them); otherwise the road stays as it was.
    std::string refusal;
    if (RingDimensionOutOfBounds(Road.GradeOptions, refusal) >= 0) {
        Road.GradeOptions = original;
        Road.Options = originalOptions;
        ShowMessageBox(refusal, TMsgKind::Error);
        return false;
    }
    const TGradeOptions& g = Road.GradeOptions;
    const bool butApron = std::fabs(g.ICD - before.ICD) <= 5e-4 && g.InnMargin == before.InnMargin &&
                          g.RingWidth == before.RingWidth && g.Margin == before.Margin &&
                          g.Shoulder == before.Shoulder && g.StationStep == before.StationStep;
    const bool all = butApron && g.Apron == before.Apron;
    const bool sameSide = Road.Options.RightTrafficDirection == rightBefore;
    if (all && sameSide && Road.Options.FullHelpPrani == pranhBefore)
        return false;
    Plan.StartOrizSession();
    TUndo* undo = Plan.GetUndo();
    if (undo) {
        undo->NewBlock(TranslateText("Διόρθωση δακτυλίου"));
        undo->AddAction(3, &Road);
    }
    if (all && sameSide) {
        // Only where the accesses' slopes start: the stored choice is what
        // the accesses' edge lines and islands are built from.
    } else if (butApron && sameSide) {
        (Road.Options.RightTrafficDirection ? Road.Options.ErismaLeft : Road.Options.ErismaRight) = g.Apron;
        Road.CalculateParlines();
        if (const auto& widths = RoadHooks().CalculateWidthDiagrams)
            widths(Road, 0);
    } else {
        Road.GradeOptions.Center = center;
        const double bearing = PointBearing(center, TRealPoint{first.X, first.Y});
        const double endBefore = Road.EndXth();
        // The vertices go without a calculation each: a road calculated on
        // the way, shorter at each vertex taken, would cut its diagrams.
        for (int i = Road.PICount(); i-- > 0;)
            Road.DeletePI(i, false);
        TRoadEditState state;
        CreateCircularPIs(Road, state, true, bearing, !sameSide);
        Road.Calculate();
        // A ring of another length: its profile follows, and the profile's
        // mandatory points no longer stand (one step of the profile's
        // history with the new lines).
        if (Road.GradeOptions.RoundAbout && std::fabs(Road.EndXth() - endBefore) > 1e-6) {
            const auto& find = RoadServices().RoundAboutProfile;
            std::unique_ptr<TRoundAboutProfile> profile = find ? find(Road) : nullptr;
            if (profile)
                profile->DeleteMandatoryPoints();
            Road.UpdateRoundAboutProfile();
        }
        if (const auto& mark = RoadServices().MarkForRecalcInterchanges)
            mark(Road);
    }
    if (undo)
        undo->BlockDone();
    Plan.EndOrizSession();
    if (TGrx* view = Plan.Grx())
        view->ChangeWorld();
    Plan.SelectionChanged();
    return true;
}

}  // namespace vialtro
