// The specifications dialogs in English: every text they show, in both
// modes, comes from the program's translation table, and at their default
// size every page shows its texts whole, in English as in Greek.
#include "junctions/ui/tests/specs_dialogs_fixture.h"

#include "core/translate.h"
#include "document/translation_file.h"
#include "junctions/ui/connected_road_specs_form.h"
#include "junctions/ui/intersection_specs_form.h"
#include "ui/tests/widget_fit.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vialtro;

namespace {

// Opens both specifications dialogs, for an intersection and for the defaults, and inspects their
// live widgets from inside the ExecDialog callback, which then rejects so that nothing is applied.
// One test collects the texts with GreekTexts and reports those in which HasGreek finds a
// character from U+0370 to U+03FF; the other walks the visible pages and lets FitFindings measure
// them. The language has to be set before a dialog is opened, and a counter proves that all four
// really were.
bool HasGreek(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF)
            return true;
    return false;
}

// The texts of the dialog that still hold Greek letters.
std::vector<std::string> GreekTexts(QDialog& d)
{
    // The title belongs to the dialog itself, so the searches through its children below would
    // miss it.
    std::vector<QString> texts{d.windowTitle()};
    // findChildren goes through the whole tree, so labels on pages and in boxes not shown at the
    // moment are checked as well.
    for (QLabel* l : d.findChildren<QLabel*>())
        texts.push_back(l->text());
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        texts.push_back(b->text());
        texts.push_back(b->toolTip());
    }
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        texts.push_back(g->title());
    for (QAction* a : d.findChildren<QAction*>())
        texts.push_back(a->text());
    // Tab captions are not widgets of their own and have to be read by index; hidden tabs are
    // included.
    for (QTabWidget* t : d.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            texts.push_back(t->tabText(i));
    std::vector<std::string> greek;
    for (const QString& s : texts)
        if (HasGreek(s))
            greek.push_back(s.toStdString());
    return greek;
}

class SpecsFormsInEnglish : public vialtro::testing::TSpecsDialogTest {
protected:
    void SetUp() override
    {
        TSpecsDialogTest::SetUp();
        const auto table = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                           "resources" / "i18n" / "i18n.txt";
        // A fatal failure in SetUp keeps the test body from running, so a missing table is
        // reported once here and not as a long list of Greek texts.
        ASSERT_TRUE(LoadTranslations(table));
        SetTranslationLanguages("EL", "EN");
        RegisterIntersectionDialogs();
    }
    void TearDown() override
    {
        // The table is program-wide, so it is released here to keep later tests from running
        // translated.
        FreeTranslations();
        TSpecsDialogTest::TearDown();
    }
};

TEST_F(SpecsFormsInEnglish, NoGreekIsLeftInEitherDialogInEitherMode)
{
    TIntersection* x = Crossing();
    ASSERT_NE(x, nullptr);
    // An inactive quarter gets extra words in its titles, which brings those texts under the check
    // too.
    x->Options[4].Active = false;
    TIntersection* access = Access(true);
    int shown = 0;
    Form->ExecDialog = [&](QDialog& d) {
        ++shown;
        // ADD_FAILURE does not stop the test, so one run lists every text still in Greek.
        for (const std::string& s : GreekTexts(d))
            ADD_FAILURE() << d.objectName().toStdString() << ": " << s;
        return int(QDialog::Rejected);
    };
    ShowIntersectionSpecifications(*x);
    ShowIntersectionSpecifications(*access);
    Form->Command("mi_IntersectionDefaultProperties")->trigger();
    Form->Command("mi_ConnectedIntersectionDefaultProperties")->trigger();
    Form->ExecDialog = nullptr;
    // Two dialogs in two modes each; fewer would mean that a command opened nothing and its texts
    // went unchecked.
    EXPECT_EQ(shown, 4);
    // A refused box explains itself in English too.
    TIntersectionSpecsForm f;
    f.FillFormFromIntersection(x);
    f.edIslandWidth->setText("x");
    f.btnApply->click();
    ASSERT_FALSE(Messages.empty());
    EXPECT_FALSE(HasGreek(QString::fromStdString(Messages.back().Text))) << Messages.back().Text;
    EXPECT_FALSE(HasGreek(f.edIslandWidth->toolTip()));
}

// Each dialog in both modes, on every page it shows, at the size it opens
// with and widened: every label, box title, button and tab whole and inside
// the dialog, the dialog inside a screen of 1366 x 768.
TEST_F(SpecsFormsInEnglish, EveryPageShowsItsTextsWholeAtTheDefaultSizeInEnglishAndGreek)
{
    for (const char* language : {"EN", "EL"}) {
        SetTranslationLanguages("EL", language);
        TIntersection* x = Crossing();
        ASSERT_NE(x, nullptr);
        TIntersection* access = Access(true);
        int shown = 0;
        Form->ExecDialog = [&](QDialog& d) {
            ++shown;
            // Both dialogs are reached through their common base, so one callback serves all four
            // openings.
            auto& f = dynamic_cast<TSpecsForm&>(d);
            f.show();
            vialtro::testing::Pump();
            for (const bool wide : {false, true}) {
                // Clicked only on the second pass, since the button toggles: the first pass
                // measures the opening width, the second the widened one.
                if (wide)
                    f.BitBtn1->click();
                vialtro::testing::Pump();
                // The screen is laid from the dialog's own corner, so only its size counts and not
                // where the window was placed.
                const QRect screen(f.frameGeometry().topLeft(), QSize(1366, 768));
                for (int page = 0; page < f.PageControl1->count(); ++page) {
                    if (!f.PageControl1->isTabVisible(page))
                        continue;
                    f.PageControl1->setCurrentIndex(page);
                    vialtro::testing::Pump();
                    for (const std::string& finding : vialtro::testing::FitFindings(f, screen))
                        ADD_FAILURE() << language << " " << d.objectName().toStdString() << (wide ? " wide" : "")
                                      << " page " << page << ": " << finding;
                }
            }
            return int(QDialog::Rejected);
        };
        ShowIntersectionSpecifications(*x);
        ShowIntersectionSpecifications(*access);
        Form->Command("mi_IntersectionDefaultProperties")->trigger();
        Form->Command("mi_ConnectedIntersectionDefaultProperties")->trigger();
        Form->ExecDialog = nullptr;
        EXPECT_EQ(shown, 4) << language;
    }
    // The loop ends in Greek, so the pair chosen in SetUp is put back.
    SetTranslationLanguages("EL", "EN");
}

}  // namespace
