#include "terrain/ui/terrain_clip_form.h"

#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QRadioButton>

namespace vialtro {
namespace {

TEST(TerrainClipForm, ANewTerrainWithoutTheOutsideIsChosenAtFirstAsTheGolden)
{
    TTerrainClipForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Αποκοπή Εδάφους");
    EXPECT_TRUE(form.rbNewGround->isChecked());
    EXPECT_FALSE(form.rbReplaceGround->isChecked());
    EXPECT_TRUE(form.rbClipExterior->isChecked());
    EXPECT_FALSE(form.rbClipInterior->isChecked());
    EXPECT_EQ(form.rbReplaceGround->text().toStdString(), "Αντικατάσταση τρέχοντος");
    EXPECT_EQ(form.rbClipInterior->text().toStdString(), "Διαγραφή εσωτερικού τμήματος");
    // The groups are apart: choosing in one leaves the other.
    form.rbClipInterior->setChecked(true);
    EXPECT_TRUE(form.rbNewGround->isChecked());
    form.rbClipExterior->setChecked(true);
    form.resize(280, 220);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "terrain_clip_form"));
}

}  // namespace
}  // namespace vialtro
