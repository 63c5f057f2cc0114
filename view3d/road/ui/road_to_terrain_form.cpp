/*
 * Turns roads into terrains with the settings of a dialog. ImportData comes first: it stores a
 * pointer to the project and fills the fields. OK closes the dialog only when both numbers can be
 * read, and ConvertRoadsToTerrain then reads the widgets again and builds one terrain for each
 * road set id. Ground fitting goes through the function behind RoadGroundClip; when that is empty,
 * or no ground is chosen, the side and cap steps are left out. The new terrains belong to the
 * project's terrain set.
 */
#include "view3d/road/ui/road_to_terrain_form.h"

#include "core/convert_error.h"
#include "core/message_box.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "document/project.h"
#include "terrain/clipping/terrain_clip.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/controls/string_split.h"
#include "view3d/road/project/road_set_model_source.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_model_clip.h"
#include "view3d/road/road_model_terrain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The terrain takes the model's coordinates as they are.
struct TPlanSpace : TRoadModelObjectSpace {
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const override { return V; }
};

bool ReadReal(const QLineEdit* Edit, double& Value) { return TryReadTypedNumber(Edit->text().toStdString(), Value); }

// For the conversion, where a bad number has to stop the work; bnOkClick uses ReadReal instead, so
// that it can point to the field.
double RealOf(const QLineEdit* Edit)
{
    double v = 0;
    if (!ReadReal(Edit, v))
        throw EConvertError("'" + Edit->text().toStdString() + "' is not a valid number");
    return v;
}

TTerrainSet* TerrainsOf(TProject* Project)
{
    return Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
}

}  // namespace

// Returns a reference to one shared function object, so a caller can replace it or empty it. Empty
// means that there is no fitting: ImportData then disables the check box and ConvertRoadsToTerrain
// takes no ground.
TRoadGroundClip& RoadGroundClip()
{
    // The ground cut along the road with the kept ground copied into the
    // model; the cut terrain itself is not wanted, the ground stays as it is.
    static TRoadGroundClip clip = [](TTerrain& Ground, TCSectionList& Model) {
        TRoadModelClipOutline outline(Model);
        ClipAgainstRoad(Ground, outline, true, nullptr);
    };
    return clip;
}

// A road set without a source and one whose source has no sections both give false. Message is
// written only in that case.
bool RoadReadyForTerrain(TProject& Project, int32_t RoadSetId, std::string& Message)
{
    const std::unique_ptr<TRoadSetModelSource> source = RoadSetModelSource(Project, RoadSetId);
    if (source && !source->CrossSections().empty())
        return true;
    Message = TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές.");
    return false;
}

TRoadToTerrainForm::TRoadToTerrainForm(QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName("RoadToTerrainForm");
    setWindowTitle(Tx("Μετατροπή σε Έδαφος"));
    auto* road = new QGroupBox(Tx("Εσωτερικό δρόμου"), this);
    edDisplacement = new QLineEdit(road);
    edDisplacement->setObjectName("edDisplacement");
    edDisplacement->setFixedWidth(70);
    cbInsertBreaklines = new QCheckBox(Tx("Εισαγωγή ΓΑΚ"), road);
    cbInsertBreaklines->setObjectName("cbInsertBreaklines");
    cmRoadLine = new QComboBox(road);
    cmRoadLine->setObjectName("cmRoadLine");
    cmRoadLine->addItem(Tx("Περ. Τεχνητού"));
    cmRoadLine->setEnabled(false);
    auto* r = new QGridLayout(road);
    r->addWidget(new QLabel(Tx("Ελάχιστη μετατόπιση σημείων (cm)"), road), 0, 0);
    r->addWidget(edDisplacement, 0, 1);
    r->addWidget(cbInsertBreaklines, 1, 0, 1, 2);
    r->addWidget(new QLabel(Tx("Εργασία"), road), 2, 0);
    r->addWidget(cmRoadLine, 2, 1);

    auto* ground = new QGroupBox(Tx("Έδαφος"), this);
    cbGround = new QCheckBox(Tx("Συναρμογή εδάφους"), ground);
    cbGround->setObjectName("cbGround");
    lbGround = new QLabel(Tx("Έδαφος"), ground);
    lbGround->setObjectName("lbGround");
    cmGround = new QComboBox(ground);
    cmGround->setObjectName("cmGround");
    cmGround->setMinimumWidth(150);
    lbSlope = new QLabel(Tx("Κλίση συνδετικών τριγώνων (%)"), ground);
    lbSlope->setObjectName("lbSlope");
    edSlope = new QLineEdit(ground);
    edSlope->setObjectName("edSlope");
    edSlope->setFixedWidth(70);
    auto* g = new QGridLayout(ground);
    g->addWidget(cbGround, 0, 0, 1, 2);
    g->addWidget(lbGround, 1, 0);
    g->addWidget(cmGround, 1, 1);
    g->addWidget(lbSlope, 2, 0);
    g->addWidget(edSlope, 2, 1);

    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(road);
    all->addWidget(ground);
    all->addLayout(buttons);
    // clicked is not sent by setChecked, so ImportData calls cbGroundClick itself after setting
    // the box.
    connect(cbGround, &QCheckBox::clicked, this, [this] { cbGroundClick(); });
    connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TRoadToTerrainForm::ImportData(TProject& AProject, int32_t TerrainId)
{
    Project = &AProject;
    edDisplacement->setText("2");
    cbInsertBreaklines->setChecked(true);
    // Without a ground clipping there is no ground to fit into.
    const bool fitting = static_cast<bool>(RoadGroundClip());
    cbGround->setEnabled(fitting);
    cbGround->setChecked(fitting);
    cmGround->clear();
    if (TTerrainSet* set = TerrainsOf(Project))
        for (int32_t i = 0; i < set->Count(); ++i) {
            // One item per terrain in the set's order, because the combo index is later used as
            // the index into the set. If TerrainId matches none, the first item stays current, as
            // Qt selects it when it is added to the empty box.
            cmGround->addItem(QString::fromStdString(set->GetTerrain(i)->Name));
            if (set->GetTerrain(i)->Id == TerrainId)
                cmGround->setCurrentIndex(i);
        }
    edSlope->setText("1");
    cbGroundClick();
}

void TRoadToTerrainForm::cbGroundClick()
{
    const bool on = cbGround->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lbGround, cmGround, lbSlope, edSlope})
        w->setEnabled(on);
}

void TRoadToTerrainForm::bnOkClick()
{
    // The slope is checked even when the ground box is off, since ConvertRoadsToTerrain reads it
    // in either case. The first bad field is focused with its text selected, and the dialog stays
    // open.
    for (QLineEdit* e : {edDisplacement, edSlope}) {
        double v = 0;
        if (ReadReal(e, v))
            continue;
        const std::string text = e->text().toStdString();
        const TFormatArg args[] = {TFormatArg(text)};
        e->setFocus();
        e->selectAll();
        ShowMessageBox(FormatText(TranslateText("Ο αριθμός \"%s\" δεν είναι έγκυρος."), args).value_or(text),
                       TMsgKind::Error);
        return;
    }
    accept();
}

TBreaklineLevel TRoadToTerrainForm::BreaklineLevel() const
{
    if (!cbInsertBreaklines->isChecked())
        return TBreaklineLevel::tmNoBreaklines;
    return cbGround->isChecked() ? TBreaklineLevel::tmAllBreaklines : TBreaklineLevel::tmSurfaceBreaklines;
}

std::vector<TTerrain*> TRoadToTerrainForm::ConvertRoadsToTerrain(const std::vector<int32_t>& RoadSetIds)
{
    std::vector<TTerrain*> made;
    TTerrainSet* set = TerrainsOf(Project);
    if (!set)
        return made;
    // Centimetres to metres: the default 2 becomes 0.02. The slope is typed in percent, so 1
    // becomes 0.01.
    const double displacement = RealOf(edDisplacement) / 100;
    const double slope = RealOf(edSlope) / 100;
    const bool fit = cbGround->isChecked() && RoadGroundClip();
    // The index is -1 with an empty list, and the set may have shrunk since ImportData filled the
    // box; either way ground stays null and the road is converted without it.
    TTerrain* ground = fit && cmGround->currentIndex() >= 0 && cmGround->currentIndex() < set->Count()
                           ? set->GetTerrain(cmGround->currentIndex())
                           : nullptr;
    const TBreaklineLevel level = BreaklineLevel();
    // Declared outside the loop, as each model is given its address. The source too is declared
    // before the model that uses it, so it is destroyed after it.
    const TPlanSpace space;
    for (int32_t id : RoadSetIds) {
        const std::unique_ptr<TRoadSetModelSource> source = RoadSetModelSource(*Project, id);
        if (!source)
            throw EVialtroError(TranslateText("Ο επιλεγμένος δρόμος δεν έχει διατομές."));
        TCSectionList model(source.get(), &space);
        model.RoadSetId = id;
        model.Update1();
        model.AdjustPoints(displacement);
        // The default clip copies ground into the model, so it has to run before RegisterPoints
        // and the steps after it, which work on what the model holds by then.
        if (ground)
            RoadGroundClip()(*ground, model);
        model.RegisterPoints();
        model.GetPointDistances();
        model.ProjectPoints3H();
        model.NormalizePoints3H();
        model.ProjectSidePointsH();
        model.GetTaskIndices();
        model.GetSegments();
        model.MatchFamilies();
        model.TesselateMain(level);
        // These steps follow only when ground was clipped in above, and the slope has an effect
        // only here; a road without ground ends with TesselateMain.
        if (ground) {
            model.ProjectSidePointsV();
            model.TesselateSides();
            model.ProjectPoints3V();
            model.TesselateCaps();
            model.DisplacePoints(slope);
            model.DisplaceSidePoints(slope);
        }
        auto terrain = std::make_unique<TTerrain>(set);
        terrain->CurrentLayer = terrain->NewLayer();
        GetAsTerrain(model, *terrain);
        // The set takes ownership; made holds plain pointers, so callers must not delete them.
        made.push_back(set->InsertTerrain(std::move(terrain)));
    }
    return made;
}

}  // namespace vialtro
