// The small plan dialogs: their texts and first values, the layer chooser
// over a drawing and the rule between the land-take options.
#include "plan/ui/small_plan_dialogs.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vialtro;

namespace {

// Creates the small plan dialogs without showing them and checks their captions, first values and
// the reaction of one control to another. Text turns Qt strings into UTF-8 so that they compare
// directly with the Greek literals. The tests share no state; the layer test alone needs a project
// and a drawing.
std::string Text(const QString& s) { return s.toStdString(); }

TEST(SmallPlanDialogs, TheNewParallelLineAndTheProjectOffsetShowTheirTexts)
{
    TNewParLineDlg p;
    EXPECT_EQ(Text(p.windowTitle()), "Νέα παράλληλη");
    EXPECT_EQ(Text(p.lblWidth->text()), "Απόσταση από παράλληλη");
    EXPECT_EQ(Text(p.findChild<QPushButton*>("OKButton")->text()), "OK");
    EXPECT_TRUE(p.findChild<QPushButton*>("OKButton")->isDefault());

    TTranslateProjectForm t;
    EXPECT_EQ(Text(t.windowTitle()), "Μετατόπιση στοιχείων έργου");
    for (QCheckBox* c : {t.chkDesign, t.chkTerrain, t.chkHoriz})
        EXPECT_TRUE(c->isChecked());
    EXPECT_EQ(Text(t.chkTerrain->text()), "Τρέχον έδαφος");
    for (QLineEdit* e : {t.edXOfs, t.edYOfs, t.edZOfs})
        EXPECT_EQ(Text(e->text()), "0");
}

TEST(SmallPlanDialogs, TheLayerChooserListsTheLayersWithTheFirstSelected)
{
    TProject project;
    // Declared after the project it points to, so it is destroyed first.
    TDrawing drawing(&project);
    TSelectLayerForm f;
    EXPECT_EQ(Text(f.windowTitle()), "Επιλογή Layer");
    EXPECT_EQ(f.SelectedLayer(), nullptr);
    f.FillForm(drawing);
    ASSERT_EQ(f.cmbLayers->count(), drawing.Count());
    ASSERT_GE(drawing.Count(), 1);
    EXPECT_EQ(f.cmbLayers->currentIndex(), 0);
    EXPECT_EQ(f.SelectedLayer(), drawing.Layer(0));
    TDrawingLayer* second = drawing.NewLayer("ROAD_AREAS");
    // A second fill brings in the layer added since the first; it is then picked by its text, so
    // the test does not depend on its position.
    f.FillForm(drawing);
    f.cmbLayers->setCurrentIndex(f.cmbLayers->findText("ROAD_AREAS"));
    EXPECT_EQ(f.SelectedLayer(), second);
    EXPECT_EQ(f.cmbLayers->maxVisibleItems(), 20);
}

TEST(SmallPlanDialogs, WithoutLabelsTheAreasAreComputedBeforeSimplifying)
{
    TCalcRoadAreaForm f;
    EXPECT_EQ(Text(f.windowTitle()), "Εμβαδά κατάληψης");
    EXPECT_TRUE(f.chkAddLabels->isChecked());
    EXPECT_TRUE(f.chkEmptyLayer->isChecked());
    // Cleared first, so that the tick seen after the labels are switched off can only come from
    // the rule between the two boxes.
    f.chkAreaNotSimplified->setChecked(false);
    f.chkAddLabels->setChecked(false);
    EXPECT_TRUE(f.chkAreaNotSimplified->isChecked());
    EXPECT_FALSE(f.chkAreaNotSimplified->isEnabled());
    f.chkAddLabels->setChecked(true);
    EXPECT_TRUE(f.chkAreaNotSimplified->isEnabled());
    // Switching the labels on again frees the box but does not bring back its earlier unticked
    // state.
    EXPECT_TRUE(f.chkAreaNotSimplified->isChecked());
}

}  // namespace
