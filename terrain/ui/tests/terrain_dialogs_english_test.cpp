// The terrain options dialog and the colour scale dialogs in English: no
// Greek letter is left on any page, tab, tree node, description, list item
// or hint, and the dialog with its widest page fits a 1366 by 768 screen.
#include "terrain/ui/terrain_options_form.h"

#include "core/language.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "plan/printing.h"
#include "plan/terrain_set_view_settings.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/color_scale_definition_frame.h"
#include "terrain/ui/color_scale_library_form.h"
#include "terrain/ui/terrain_options_frames.h"
#include "ui/tests/widget_texts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using vialtro::testing::CollectWidgetTexts;
using vialtro::testing::HasGreek;

struct EnglishTerrainDialogs : ::testing::Test {
    std::string SavedLanguage = CurrentLanguage;
    std::string SavedSection = TerrainOptionsActiveSection;
    void SetUp() override
    {
        const auto table = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                               .parent_path() / "resources" / "i18n" / "i18n.txt";
        const TTranslationFile file = ReadTranslationFile(table);
        SetTranslations(file.Entries, file.Present);
        SetTranslationLanguages("EL", "EN");
    }
    void TearDown() override
    {
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
        TerrainOptionsActiveSection = SavedSection;
    }
    void ExpectEnglish(const QWidget& W)
    {
        std::vector<std::pair<std::string, QString>> texts;
        CollectWidgetTexts(W, texts);
        EXPECT_FALSE(texts.empty());
        for (const auto& [where, text] : texts)
            EXPECT_FALSE(HasGreek(text)) << where << ": \"" << text.toStdString() << "\"";
    }
};

TEST_F(EnglishTerrainDialogs, EveryPageOfTheTerrainOptionsSpeaksEnglishAndFitsTheSmallScreen)
{
    TProject project;
    project.TerrainSet = std::make_unique<TTerrainSet>(&project);
    auto* set = static_cast<TTerrainSet*>(project.TerrainSet.get());
    TPrinting printing(&project);
    TTerrainSetViewSettings plan;
    TTerrainSetViewSettingsTerrain scene;
    TTerrain& t = *set->NewTerrain();
    t.Name = "Survey";
    for (const auto& layer : t.Layers)
        layer->Name = "Base";
    plan.Terrain.InsertTerrain(&t);
    TTerrainOptionsForm form(nullptr);
    form.Project = &project;
    form.Printing = &printing;
    form.PlanViewSettings = &plan;
    form.T3dWindow = TTerrainOptions3dView{&scene.Shading, {{"Road", &t, &scene.InsertTerrain(&t)}}};
    form.T3dDockView = form.T3dWindow;
    form.Initialize();
    form.ImportOptions();
    form.show();
    EXPECT_EQ(form.windowTitle().toStdString(), "Terrain Options");
    EXPECT_EQ(form.tvOptions->topLevelItem(0)->child(2)->child(1)->text(0).toStdString(), "3D");
    int width = 0, height = 0;
    for (QTreeWidgetItemIterator it(form.tvOptions); *it; ++it) {
        EXPECT_FALSE(HasGreek((*it)->text(0))) << (*it)->text(0).toStdString();
        form.tvOptions->setCurrentItem(*it);
        TOptionsFrame* page = TOptionsForm::NodeFrame(*it);
        ASSERT_NE(page, nullptr);
        std::vector<TOptionsFrame*> pages{page};
        if (auto* tabs = dynamic_cast<TOptionsTabFrame*>(page))
            pages = tabs->Frames;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (auto* tabs = dynamic_cast<TOptionsTabFrame*>(page))
                tabs->SelectTab(static_cast<int>(i));
            EXPECT_FALSE(HasGreek(QString::fromStdString(pages[i]->GetFrameDescription())))
                << pages[i]->GetFrameDescription();
            width = std::max(width, form.minimumSizeHint().width());
            height = std::max(height, form.minimumSizeHint().height());
        }
    }
    ExpectEnglish(form);
    EXPECT_LE(std::max(width, form.width()), 1366);
    EXPECT_LE(std::max(height, form.height()), 768 - 60);
    form.Finalize();
}

TEST_F(EnglishTerrainDialogs, TheColourScaleDialogsSpeakEnglish)
{
    TColorScaleLibraryForm library;
    EXPECT_EQ(library.bnReverse->text().toStdString(), "Reverse scale");
    ExpectEnglish(library);
    TColorScaleDefinitionFrame frame;
    ExpectEnglish(frame);
}

}  // namespace
}  // namespace vialtro
