// The terrain options dialog and the colour and numerical scale dialogs at
// their own size on a 1366 by 768 screen, in Greek and in English: on every
// page and tab each control shown lies inside its parent and the dialog,
// no label, check box, button or group title is narrower than its text, and
// no table that cannot scroll sideways hides part of its columns.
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
#include "terrain/ui/color_scale_form.h"
#include "terrain/ui/color_scale_library_form.h"
#include "terrain/ui/numerical_scale_creation_form.h"
#include "terrain/ui/numerical_scale_library_form.h"
#include "terrain/ui/terrain_options_frames.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace vialtro {
namespace {

// What is cut on the window as it is shown now, one line a control.
std::vector<std::string> CutControls(const QWidget& Top, const std::string& Where)
{
    std::vector<std::string> cut;
    const auto name = [&](const QWidget& w) {
        std::string text;
        if (auto* l = qobject_cast<const QLabel*>(&w))
            text = l->text().toStdString();
        else if (auto* b = qobject_cast<const QAbstractButton*>(&w))
            text = b->text().toStdString();
        else if (auto* g = qobject_cast<const QGroupBox*>(&w))
            text = g->title().toStdString();
        return Where + ": " + w.metaObject()->className() + " " + w.objectName().toStdString() + " \"" + text + "\"";
    };
    for (const QWidget* w : Top.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&Top) || w->isWindow())
            continue;
        // A table that scrolls no columns into sight shows them all.
        if (auto* table = qobject_cast<const QTableView*>(w);
            table && table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
            table->horizontalHeader()->length() > table->viewport()->width())
            cut.push_back(Where + ": table " + table->objectName().toStdString() + " shows " +
                          std::to_string(table->viewport()->width()) + " of its " +
                          std::to_string(table->horizontalHeader()->length()) + " pixels of columns");
        const bool control = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
                             qobject_cast<const QGroupBox*>(w) || w->inherits("QLineEdit") ||
                             w->inherits("QComboBox") || w->inherits("QAbstractSpinBox");
        if (!control)
            continue;
        // Inside every parent up to the dialog, but for the content of a
        // scrolled area, which scrolls into sight.
        bool scrolled = false;
        for (const QWidget* p = w->parentWidget(); p && p != &Top && !scrolled; p = p->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
                scrolled = true;
        if (!scrolled) {
            const QRect r(w->mapTo(&Top, QPoint(0, 0)), w->size());
            if (!Top.rect().contains(r))
                cut.push_back(name(*w) + " lies outside the window");
            else if (const QWidget* p = w->parentWidget(); p && !p->rect().contains(w->geometry()))
                cut.push_back(name(*w) + " passes its parent's edge");
        }
        const QFontMetrics fm = w->fontMetrics();
        int needed = 0;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            if (!l->wordWrap() && l->pixmap().isNull() && Qt::mightBeRichText(l->text()) == false)
                needed = fm.horizontalAdvance(l->text().remove('&'));
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            needed = w->sizeHint().width() - 2;
        } else if (auto* b = qobject_cast<const QPushButton*>(w)) {
            if (!b->text().isEmpty())
                needed = fm.horizontalAdvance(b->text().remove('&')) + 4;
        } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
            if (!g->title().isEmpty())
                needed = fm.horizontalAdvance(g->title().remove('&')) + 8;
        }
        if (needed > w->width())
            cut.push_back(name(*w) + " is " + std::to_string(w->width()) + " wide for a text of " +
                          std::to_string(needed));
    }
    return cut;
}

struct TerrainDialogsFit : ::testing::TestWithParam<const char*> {
    std::string SavedLanguage = CurrentLanguage;
    std::string SavedSection = TerrainOptionsActiveSection;
    void SetUp() override
    {
        const auto table = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path()
                               .parent_path() / "resources" / "i18n" / "i18n.txt";
        const TTranslationFile file = ReadTranslationFile(table);
        SetTranslations(file.Entries, file.Present);
        SetTranslationLanguages("EL", GetParam());
    }
    void TearDown() override
    {
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
        TerrainOptionsActiveSection = SavedSection;
    }
    // The dialog shown at its own size, no larger than the small screen leaves.
    static void Show(QWidget& W)
    {
        W.resize(std::min(W.width(), 1366), std::min(W.height(), 768 - 60));
        W.show();
        QApplication::processEvents();
    }
};

TEST_P(TerrainDialogsFit, EveryPageOfTheTerrainOptionsShowsEachControlWhole)
{
    TProject project;
    project.TerrainSet = std::make_unique<TTerrainSet>(&project);
    auto* set = static_cast<TTerrainSet*>(project.TerrainSet.get());
    TPrinting printing(&project);
    TTerrainSetViewSettings plan;
    TTerrainSetViewSettingsTerrain scene;
    TTerrain& t = *set->NewTerrain();
    t.Name = "Survey";
    plan.Terrain.InsertTerrain(&t);
    TTerrainOptionsForm form(nullptr);
    form.Project = &project;
    form.Printing = &printing;
    form.PlanViewSettings = &plan;
    form.T3dWindow = TTerrainOptions3dView{&scene.Shading, {{"Road", &t, &scene.InsertTerrain(&t)}}};
    form.T3dDockView = form.T3dWindow;
    form.Initialize();
    form.ImportOptions();
    Show(form);
    std::vector<std::string> cut;
    int pages = 0;
    for (QTreeWidgetItemIterator it(form.tvOptions); *it; ++it) {
        form.tvOptions->setCurrentItem(*it);
        TOptionsFrame* page = TOptionsForm::NodeFrame(*it);
        ASSERT_NE(page, nullptr);
        const size_t tabs = dynamic_cast<TOptionsTabFrame*>(page) ? dynamic_cast<TOptionsTabFrame*>(page)->Frames.size() : 1;
        for (size_t i = 0; i < tabs; ++i) {
            if (auto* tabbed = dynamic_cast<TOptionsTabFrame*>(page))
                tabbed->SelectTab(static_cast<int>(i));
            QApplication::processEvents();
            const std::string where = (*it)->text(0).toStdString() + " / " + std::to_string(i);
            for (const std::string& c : CutControls(form, where))
                cut.push_back(c);
            ++pages;
        }
    }
    EXPECT_GT(pages, 10);
    for (const std::string& c : cut)
        ADD_FAILURE() << c;
    form.Finalize();
}

// The look itself finds a label narrower than its text and a button placed
// past its parent's edge.
TEST(TerrainDialogsFitLook, ANarrowLabelAndAControlPastItsParentAreFound)
{
    QWidget window;
    window.resize(200, 100);
    QWidget panel(&window);
    panel.setGeometry(0, 0, 100, 100);
    QLabel label(QStringLiteral("A label much wider than its box"), &panel);
    label.setGeometry(0, 0, 40, 20);
    QCheckBox box(QStringLiteral("Fits"), &panel);
    box.setGeometry(0, 30, 90, 20);
    QPushButton button(QStringLiteral("OK"), &panel);
    button.setGeometry(80, 60, 60, 24);
    window.show();
    QApplication::processEvents();
    const std::vector<std::string> cut = CutControls(window, "probe");
    ASSERT_EQ(cut.size(), 2u) << ::testing::PrintToString(cut);
    EXPECT_NE(cut[0].find("wide for a text"), std::string::npos) << cut[0];
    EXPECT_NE(cut[1].find("passes its parent's edge"), std::string::npos) << cut[1];
}

// A scale of more limits than its lists hold: the lists scroll, and their
// columns stay whole beside the scroll bar.
TEST_P(TerrainDialogsFit, ALongScaleShowsItsLimitsWhole)
{
    TColorScaleDefinitionFrame frame;
    frame.ListOfReals.Append(-std::numeric_limits<double>::infinity());
    for (int k = 0; k < 24; ++k)
        frame.ListOfReals.Append(100 + 25 * k);
    frame.ListOfReals.Append(std::numeric_limits<double>::infinity());
    frame.ListOfColors.Append({0.5, 0.3, 0.1});
    frame.ListOfColors.Append({1, 0.6, 0.2});
    frame.UpdateControls();
    frame.resize(frame.sizeHint());
    Show(frame);
    EXPECT_TRUE(frame.sgListOfReals->verticalScrollBar()->isVisible());
    for (const std::string& c : CutControls(frame, "long scale"))
        ADD_FAILURE() << c;
}

TEST_P(TerrainDialogsFit, TheScaleDialogsShowEachControlWhole)
{
    TColorScaleForm colours;
    TColorScaleLibraryForm colourLibrary;
    TNumericalScaleLibraryForm numbers;
    TNumericalScaleCreationForm numbersNew;
    for (QWidget* w : std::initializer_list<QWidget*>{&colours, &colourLibrary, &numbers, &numbersNew}) {
        Show(*w);
        for (const std::string& c : CutControls(*w, w->objectName().toStdString()))
            ADD_FAILURE() << c;
        w->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TerrainDialogsFit, ::testing::Values("EL", "EN"));

}  // namespace
}  // namespace vialtro
