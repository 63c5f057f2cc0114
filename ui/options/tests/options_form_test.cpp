// The options dialog framework: the calling order of the pages, section
// paths (letter case, missing middle nodes, tabs), Cancel and quiet writes.
#include "ui/options/options_form.h"

#include "core/error.h"

#include "ui/options/options_tab_frame.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace vialtro {
namespace {

// Filled by the TLogFrame pages of whichever form runs, so it outlives a single test. A test that
// compares it must start from an empty list; the fixture's SetUp and the ExecuteOptionsForm tests
// that read it clear it first.
std::vector<std::string> Calls;

// Records each operation as a verb and the page's Identifier, so the calling order can be compared
// as plain text. Fail and Invalid let a test choose the page that goes wrong.
class TLogFrame : public TOptionsFrame {
    Q_OBJECT
public:
    using TOptionsFrame::TOptionsFrame;
    std::string GetFrameDescription() const override { return "about " + Identifier; }
    // The call is logged before the throw, so a page that fails to read still leaves its "Read"
    // entry in Calls.
    void ReadFromFrame() override
    {
        Calls.push_back("Read " + Identifier);
        if (Fail)
            throw std::runtime_error("not a number");
    }
    void WriteToFrame() override { Calls.push_back("Write " + Identifier); }
    void UpdateFrameControlState() override { Calls.push_back("Update " + Identifier); }
    void OnCommit() override { Calls.push_back("Commit " + Identifier); }
    void Initialize() override { Calls.push_back("Init " + Identifier); }
    void Finalize() override { Calls.push_back("Final " + Identifier); }
    QWidget* FindInvalidControl() override { return Invalid ? this : nullptr; }
    bool Fail = false;
    bool Invalid = false;
};

// Root "Alpha" with children "Beta" (a tab page with tabs "One", "Two") and
// "Γάμμα"; root "Δέλτα" with child "Epsilon" and grandchild "Zeta".
class TTestOptionsForm : public TOptionsForm {
public:
    using TOptionsForm::TOptionsForm;
    // The creation order fixes the indices the tests use in Form.Frames: Alpha 0, Beta 1, Γάμμα 2,
    // Δέλτα 3, Epsilon 4, Zeta 5. Inserting a page in the middle shifts the later ones.
    void CreateFrames() override
    {
        QTreeWidgetItem* alpha = AddFrame(nullptr, "Alpha", Alpha);
        AddFrame(alpha, "Beta", Tabs);
        // Set after AddFrame has already built the tab page. This works because the callback runs
        // only when the page is initialised, not in its constructor.
        Tabs->FOnCreateFrames = [](TOptionsTabFrame& t) {
            t.CreateFrame<TLogFrame>("One");
            t.CreateFrame<TLogFrame>("Two");
        };
        AddFrameNode<TLogFrame>(alpha, "Γάμμα");
        QTreeWidgetItem* delta = AddFrameNode<TOptionsEmptyNodeFrame>(nullptr, "Δέλτα");
        QTreeWidgetItem* eps = AddFrameNode<TLogFrame>(delta, "Epsilon");
        AddFrameNode<TLogFrame>(eps, "Zeta");
        tvOptions->expandAll();
    }
    TLogFrame* Alpha = nullptr;
    TOptionsTabFrame* Tabs = nullptr;
};

struct OptionsForm : ::testing::Test {
    void SetUp() override
    {
        // Cleared before Initialize, not after it, so that the "Init" entries are still there for
        // the test of the calling order.
        Calls.clear();
        Form.Initialize();
    }
    TTestOptionsForm Form{nullptr};
};

TEST_F(OptionsForm, PagesAreNamedAfterTheirClassAndCreationOrder)
{
    // Six and not eight: the sub-pages "One" and "Two" are held by the tab page's own Frames.
    ASSERT_EQ(Form.Frames.size(), 6u);
    EXPECT_EQ(Form.Frames[0]->objectName().toStdString(), "TLogFrame_0");
    EXPECT_EQ(Form.Frames[1]->objectName().toStdString(), "TOptionsTabFrame_1");
    EXPECT_EQ(Form.Frames[3]->objectName().toStdString(), "TOptionsEmptyNodeFrame_3");
    ASSERT_EQ(Form.Tabs->Frames.size(), 2u);
    // A sub-page's name carries the index of its tab page, then its tab index: tab 1 of page 1
    // gives _1_1.
    EXPECT_EQ(Form.Tabs->Frames[1]->objectName().toStdString(), "TLogFrame_1_1");
    EXPECT_EQ(Form.Tabs->CurrentTab(), 0);
    EXPECT_EQ(Form.Frames[3]->GetFrameDescription(), "Κάντε μια επιλογή στα αριστερά");
    for (TOptionsFrame* f : Form.Frames)
        EXPECT_TRUE(f->isHidden());
}

TEST_F(OptionsForm, OperationsRunPageByPageInCreationOrderWithTabsInTabOrder)
{
    // Beta and Δέλτα leave no entries: the tab page hands the call to its tabs, and the empty node
    // page is no TLogFrame.
    EXPECT_EQ(Calls, (std::vector<std::string>{"Init Alpha", "Init One", "Init Two", "Init Γάμμα", "Init Epsilon",
                                               "Init Zeta"}));
    Calls.clear();
    Form.ImportOptions();
    // The tab page finishes one operation for all its tabs before the next begins, hence both
    // writes before both updates, where a plain page has its write and update side by side.
    EXPECT_EQ(Calls, (std::vector<std::string>{"Write Alpha", "Update Alpha", "Write One", "Write Two", "Update One",
                                               "Update Two", "Write Γάμμα", "Update Γάμμα", "Write Epsilon",
                                               "Update Epsilon", "Write Zeta", "Update Zeta"}));
    Calls.clear();
    Form.ExportOptions();
    // Every page is read before any commits.
    EXPECT_EQ(Calls, (std::vector<std::string>{"Read Alpha", "Read One", "Read Two", "Read Γάμμα", "Read Epsilon",
                                               "Read Zeta", "Commit Alpha", "Commit One", "Commit Two",
                                               "Commit Γάμμα", "Commit Epsilon", "Commit Zeta"}));
}

TEST_F(OptionsForm, SectionPathsSelectTheDeepestNodeTheyName)
{
    struct Case {
        const char* Path;
        const char* Selected;  // the path read back
    } cases[] = {
        {"Alpha.Γάμμα", "Alpha.Γάμμα"},
        {"alpha . BETA.two", "Alpha.Beta.Two"},     // Latin letters ignore case
        {"Alpha.Beta.Three", "Alpha.Beta.One"},     // an unknown tab takes the first
        {"Δέλτα.Missing.Zeta", "Δέλτα"},            // Zeta is no child of Δέλτα
        {"Δέλτα.Missing.Epsilon.Zeta", "Δέλτα.Epsilon.Zeta"},  // a missing middle node is skipped
        {"Alpha.γάμμα", "Alpha"},                   // Greek letters must match exactly
    };
    // One form serves all cases, so each path is applied on top of the selection the case before
    // it left.
    for (const Case& c : cases) {
        Form.SetActiveSection(c.Path);
        EXPECT_EQ(Form.GetActiveSection(), c.Selected) << c.Path;
    }
    // Starts from no selection, so the empty path read back cannot be a leftover of the last case.
    Form.tvOptions->setCurrentItem(nullptr);
    Form.SetActiveSection("δέλτα");  // no root matches: nothing selected
    EXPECT_EQ(Form.GetActiveSection(), "");
}

TEST_F(OptionsForm, SelectingANodeShowsOnlyItsPageWithItsPathAndDescription)
{
    Form.SetActiveSection("Alpha.Γάμμα");
    EXPECT_EQ(Form.lbFrameName->text().toStdString(), "Alpha / Γάμμα");
    EXPECT_EQ(Form.lbFrameDescription->text().toStdString(), "about Γάμμα");
    // isHidden() is asked, not isVisible(): the form is never shown here, and children of an
    // unshown window are not visible whatever their own state.
    EXPECT_FALSE(Form.Frames[2]->isHidden());
    Form.SetActiveSection("Alpha.Beta.Two");
    EXPECT_TRUE(Form.Frames[2]->isHidden());
    EXPECT_FALSE(Form.Frames[1]->isHidden());
    // With a tab page selected, the description comes from its current sub-page.
    EXPECT_EQ(Form.lbFrameDescription->text().toStdString(), "about Two");
    EXPECT_TRUE(Form.Tabs->Frames[0]->isHidden());
    EXPECT_FALSE(Form.Tabs->Frames[1]->isHidden());
}

TEST(OptionsFormRun, CancelCommitsNothingButRemembersTheSection)
{
    Calls.clear();
    TTestOptionsForm form(nullptr);
    std::string path = "Δέλτα.Epsilon";
    // The callback takes the place of the dialog's modal run: it acts as the user would and
    // returns the dialog's result code.
    const bool ok = ExecuteOptionsForm(form, path, [](TOptionsForm& f) {
        f.SetActiveSection("Alpha.Beta.Two");
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(path, "Alpha.Beta.Two");
    // rfind(text, 0) looks at position 0 only, so comparing with 0 is a test for a prefix.
    for (const std::string& c : Calls)
        EXPECT_NE(c.rfind("Read", 0), 0u) << c;
    EXPECT_EQ(Calls.back(), "Final Zeta");
}

TEST(OptionsFormRun, AnEmptyPathKeepsTheSelectionOfCreateFrames)
{
    TTestOptionsForm form(nullptr);
    std::string path;
    ExecuteOptionsForm(form, path, [](TOptionsForm& f) {
        EXPECT_EQ(f.GetActiveSection(), "");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(path, "");
}

TEST(OptionsFormRun, APageThatCannotReadStopsTheExportAndKeepsTheLaterSettings)
{
    Calls.clear();
    TTestOptionsForm form(nullptr);
    std::string path = "Alpha";
    EXPECT_THROW(ExecuteOptionsForm(form, path,
                                    [](TOptionsForm& f) {
                                        // Alpha is null until CreateFrames has run, so the flag
                                        // can only be set from within the callback.
                                        static_cast<TTestOptionsForm&>(f).Alpha->Fail = true;
                                        return int(QDialog::Accepted);
                                    }),
                 std::runtime_error);
    EXPECT_EQ(path, "Alpha");
    // Alpha is read first, so its exception keeps even the next page, "One", from being read, and
    // no commit follows.
    EXPECT_EQ(std::count(Calls.begin(), Calls.end(), "Read One"), 0);
    EXPECT_EQ(std::count_if(Calls.begin(), Calls.end(), [](const std::string& C) { return C.rfind("Commit", 0) == 0; }),
              0);
}

TEST_F(OptionsForm, APageHoldingABadNumberStopsTheExportBeforeAnyPageIsRead)
{
    // A later page's bad value: the earlier pages must not be stored half-way.
    static_cast<TLogFrame*>(Form.Frames.back())->Invalid = true;
    // Drops the "Init" entries of SetUp, so the list must stay empty if the export stops before
    // its first read.
    Calls.clear();
    EXPECT_THROW(Form.ExportOptions(), EVialtroError);
    EXPECT_TRUE(Calls.empty());
    static_cast<TLogFrame*>(Form.Frames.back())->Invalid = false;
    Form.ExportOptions();
    // Six logging pages (Alpha, One, Two, Γάμμα, Epsilon, Zeta), each with one read and one
    // commit.
    EXPECT_EQ(Calls.size(), 12u);
}

TEST(OptionsFormQuiet, WritingAValueRunsNoClickHandler)
{
    QCheckBox box;
    int toggles = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
    // The box starts unchecked, so this is a real change that would normally emit toggled.
    SetCheckedQuiet(&box, true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(toggles, 0);
}

TEST(OptionsFormPath, NextSectionIdentifierTrimsAndConsumes)
{
    std::string p = " A . B.C ";
    // Each call cuts one identifier off the front of p, so the same variable is passed again until
    // it is empty.
    EXPECT_EQ(NextSectionIdentifier(p), "A");
    EXPECT_EQ(NextSectionIdentifier(p), "B");
    EXPECT_EQ(NextSectionIdentifier(p), "C");
    EXPECT_EQ(p, "");
}

}  // namespace
}  // namespace vialtro

#include "options_form_test.moc"
