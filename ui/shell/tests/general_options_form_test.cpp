// The general options dialog: what its pages store on "Εντάξει", the boxes
// that correct themselves while typed, the restart notices, the WMS request
// rule, and what stays after "Άκυρο".
#include "ui/shell/general_options_form.h"

#include "core/language.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/shell/general_options_frames.h"
#include "ui/shell/shell_services.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace vialtro {
namespace {

// The dialog reads and writes global settings, so SetUp gives the ones these tests rely on known
// values and TearDown puts back the services and the message handler. A test that changes a global
// not listed in SetUp must restore it itself, as two of them do.
struct GeneralOptions : ::testing::Test {
    void SetUp() override
    {
        // The font decides text widths, and with them what the golden pictures show.
        QApplication::setFont(QFont("DejaVu Sans", 8));
        // A loaded table without entries: texts come back Greek, tags removed.
        SetTranslations({}, {true, false, false, false});
        SetTranslationLanguages("EL", "EL");
        // Message boxes are recorded and answered with OK at once, so a test can count and read
        // them without anyone clicking. The handler captures the fixture, so TearDown must put the
        // previous one back before the fixture goes.
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
        BuildDockSettingsList(1920, 1080);
        // Tests start with empty hooks and set just the ones they need. Those may capture locals
        // of the test by reference, so they must not outlive it; TearDown replaces them with this
        // copy.
        Saved = ShellServices();
        ShellServices() = TShellServices();
        GeneralOptionsActiveSection.clear();
        WmsLayers.clear();
        AutoSaveEvery = 30;
        MaxBackupFiles = 3;
        HintAutoShowDelay = 2000;
        WmsServerUrl.clear();
        // The running value and the start-up value are set alike, so no change is waiting for a
        // restart when a test begins.
        StartupWelcomeScreen = WelcomeScreen = true;
        HardwareAntialiasing = StartupHardwareAntialiasing = true;
        SoftwareAntialiasing = true;
        NextLanguage = CurrentLanguage = "EL";
    }
    void TearDown() override
    {
        ShellServices() = Saved;
        FreeDockSettingsList();
        SetMessageBoxHandler(Previous);
        FreeTranslations();
    }
    // Opens the dialog, lets Act work on it and ends it with Result.
    bool Run(const std::function<void(TGeneralOptionsForm&)>& Act, int Result = QDialog::Accepted)
    {
        // The callback takes the user's place: Act changes the controls, and Result then ends the
        // dialog. Passing Rejected therefore plays a cancel after edits. The three null pointers
        // mean that the dialog runs without the objects it would otherwise work on.
        return ExecuteGeneralOptions(nullptr, nullptr, nullptr, [&](TOptionsForm& f) {
            Act(static_cast<TGeneralOptionsForm&>(f));
            return Result;
        });
    }
    // Finds a page by its class through the meta-object, which works because the page classes
    // carry their own Q_OBJECT. The result is null when the form has no such page.
    template <class T>
    static T* Page(TOptionsForm& f)
    {
        return f.findChild<T*>();
    }
    TMessageBoxHandler Previous;
    TShellServices Saved;
    std::vector<std::string> Boxes;
};

TEST_F(GeneralOptions, TheTreeHoldsTheElevenPagesInOrderWithStartupSelected)
{
    Run([](TGeneralOptionsForm& f) {
        ASSERT_EQ(f.Frames.size(), 11u);
        EXPECT_EQ(f.Frames.back(), static_cast<TOptionsFrame*>(f.MiscFrame));
        EXPECT_EQ(f.GetActiveSection(), "Εκκίνηση");
        // The object name joins the class name and the index in Frames, so moving a page in the
        // order changes it.
        EXPECT_EQ(f.Frames[3]->objectName().toStdString(), "TGeneralOptionsRoadFrame_3");
        // A section inside another is addressed with a dot between the names, while the heading
        // shows the same path with a slash.
        f.SetActiveSection("Οριζοντιογραφία.Χάραξη");
        EXPECT_EQ(f.lbFrameName->text().toStdString(), "Οριζοντιογραφία / Χάραξη");
    });
    // The section left open outlives the dialog in this global. SetUp clears it, since the next
    // dialog would otherwise not start at the first page.
    EXPECT_EQ(GeneralOptionsActiveSection, "Οριζοντιογραφία.Χάραξη");
}

// "Save automatically every 1 minutes", OK: the dialog closed and kept 5
// without a word. A period outside 5 to 1440 minutes, or no number, is
// refused at OK with the range, the dialog stays and nothing is stored.
TEST_F(GeneralOptions, AnAutosavePeriodTheProgramWouldNotKeepIsRefusedAtOkWithItsRange)
{
    struct TCase {
        const char* Typed;
        const char* Told;  // empty: accepted
        // The value of AutoSaveEvery afterwards: 30, the one set before the dialog, wherever the
        // typed text is refused.
        int Kept;
    };
    // Both limits, 5 and 1440, are accepted, and spaces around a number do not matter. The
    // twenty-digit number does not fit an int, yet it must be told as out of range with its digits
    // unchanged, not as invalid text like "x".
    for (const TCase& c : {TCase{"1", "«Αυτόματη αποθήκευση κάθε … λεπτά»: η τιμή πρέπει να είναι από 5 έως 1440· δόθηκε 1.", 30},
                           TCase{"-3", "«Αυτόματη αποθήκευση κάθε … λεπτά»: η τιμή πρέπει να είναι από 5 έως 1440· δόθηκε -3.", 30},
                           TCase{"99999999999999999999", "«Αυτόματη αποθήκευση κάθε … λεπτά»: η τιμή πρέπει να είναι από 5 έως 1440· δόθηκε 99999999999999999999.", 30},
                           TCase{"x", "Ο αριθμός \"x\" δεν είναι έγκυρος.", 30},
                           TCase{"5", "", 5},
                           TCase{" 1440 ", "", 1440}}) {
        SCOPED_TRACE(c.Typed);
        AutoSaveEvery = 30;
        Boxes.clear();
        bool accepted = false;
        // Run is not used here because the result is not known beforehand: a refused OK leaves the
        // form's result other than Accepted, and the callback then ends the dialog as cancelled.
        ExecuteGeneralOptions(nullptr, nullptr, nullptr, [&](TOptionsForm& f) {
            Page<TGeneralOptionsFilesFrame>(f)->edAutoSaveEvery->setText(c.Typed);
            f.bnOk->click();
            accepted = f.result() == QDialog::Accepted;
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        if (*c.Told) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(Boxes, std::vector<std::string>{c.Told});
        } else {
            EXPECT_TRUE(accepted);
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        }
        EXPECT_EQ(AutoSaveEvery, c.Kept);
    }
}

// The Regional settings page of the Greek interface listed "International"
// and "Greek" as the design standards and the languages by their English
// names: both lists speak the interface's language, and the choice made
// still reads back as its code.
TEST_F(GeneralOptions, TheRegionalSettingsListsSpeakTheInterfacesLanguage)
{
    // SetUp does not reset this setting, so the test keeps the old value and puts it back at its
    // end.
    const std::string saved = CountrySpecification;
    CountrySpecification = "INT";
    Run([](TGeneralOptionsForm& f) {
        auto* page = Page<TGeneralOptionsRegionalSettingsFrame>(f);
        // A failed ASSERT inside the lambda leaves the lambda alone; the code after Run still
        // executes, including the line that restores the setting.
        ASSERT_NE(page, nullptr);
        std::vector<std::string> countries, languages;
        for (int i = 0; i < page->cmbCountry->count(); ++i)
            countries.push_back(page->cmbCountry->itemText(i).toStdString());
        for (int i = 0; i < page->cmbLanguage->count(); ++i)
            languages.push_back(page->cmbLanguage->itemText(i).toStdString());
        EXPECT_EQ(countries, (std::vector<std::string>{"Διεθνείς", "Ελληνικές"}));
        // SetUp marks just the first of four languages as present, so the list has a single entry.
        EXPECT_EQ(languages, std::vector<std::string>{"Ελληνικά"});
        EXPECT_EQ(page->cmbCountry->currentIndex(), 0);
        EXPECT_EQ(page->cmbLanguage->currentIndex(), 0);
        // Row 1 is the Greek standard; on OK it must be stored as the code GR, not as the
        // translated text.
        page->cmbCountry->setCurrentIndex(1);
    });
    EXPECT_EQ(CountrySpecification, "GR");
    EXPECT_EQ(NextLanguage, "EL");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    // The English interface, with the program's own table.
    const TTranslationFile table =
        ReadTranslationFile(std::filesystem::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    // Both are set to EN so that confirming without touching the list is no change of language and
    // brings no notice.
    NextLanguage = CurrentLanguage = "EN";
    Run([](TGeneralOptionsForm& f) {
        auto* page = Page<TGeneralOptionsRegionalSettingsFrame>(f);
        ASSERT_NE(page, nullptr);
        std::vector<std::string> countries, languages;
        for (int i = 0; i < page->cmbCountry->count(); ++i)
            countries.push_back(page->cmbCountry->itemText(i).toStdString());
        for (int i = 0; i < page->cmbLanguage->count(); ++i)
            languages.push_back(page->cmbLanguage->itemText(i).toStdString());
        EXPECT_EQ(countries, (std::vector<std::string>{"International", "Greek"}));
        ASSERT_GE(languages.size(), 2u);
        EXPECT_EQ(languages[0], "Greek");
        EXPECT_EQ(languages[1], "English");
        EXPECT_EQ(page->cmbLanguage->currentText().toStdString(), "English");
    });
    EXPECT_EQ(NextLanguage, "EN");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    CountrySpecification = saved;
}

TEST_F(GeneralOptions, TheBackupsBoxClampsWhileTypedAndInfGivesTheTop)
{
    for (const char* typed : {"1500", "INF"}) {
        // Reset on each pass, or the 999 stored by the first would satisfy the check of the
        // second.
        MaxBackupFiles = 3;
        Run([typed](TGeneralOptionsForm& f) {
            QLineEdit* box = Page<TGeneralOptionsFilesFrame>(f)->edMaxBackupFiles;
            box->clear();
            if (std::string(typed) == "1500") {
                // Keys arrive one at a time, so the box corrects itself between them: 1, 15 and
                // 150 stand, and the last 0 makes 1500, which becomes 999.
                QTest::keyClicks(box, typed);
                EXPECT_EQ(box->text(), "999");
            } else {
                box->setText(typed);  // pasted
            }
        });
        EXPECT_EQ(MaxBackupFiles, 999) << typed;
    }
}

TEST_F(GeneralOptions, TheHintDelayBarsGiveTheirMillisecondsAndLabels)
{
    Run([](TGeneralOptionsForm& f) {
        auto* page = Page<TGeneralOptions3DFrame>(f);
        // With the 2000 ms of SetUp as the middle, position -5 gives 1000 ms and position 5, used
        // in the second dialog, gives 3000 ms.
        page->tbShowDelay->setValue(-5);
        page->tbHideDelay->setValue(5);
    });
    EXPECT_EQ(HintAutoShowDelay, 1000);
    EXPECT_EQ(HintAutoHideDelay, 14000);
    // One second takes the singular word and three seconds the plural.
    EXPECT_EQ(TGeneralOptions3DFrame::DelayText(1000), "1.0 δεύτερο");
    EXPECT_EQ(TGeneralOptions3DFrame::DelayText(3000), "3.0 δεύτερα");
    Run([](TGeneralOptionsForm& f) {
        auto* page = Page<TGeneralOptions3DFrame>(f);
        // The way back: the stored 1000 ms must return the bar to -5, and the label must be right
        // before the bar is moved.
        EXPECT_EQ(page->tbShowDelay->value(), -5);
        EXPECT_EQ(page->lbShowDelay->text().toStdString(), "1.0 δεύτερο");
        page->tbShowDelay->setValue(5);
        page->tbMove->setValue(2);
    });
    EXPECT_EQ(HintAutoShowDelay, 3000);
    EXPECT_DOUBLE_EQ(CameraMoveFactor, 2.4);
}

// No page set the render grid's address (GridBindAddress): the 3D page edits
// it, says what opening it means, and its OK refuses an address that is not
// this computer's with the reason, storing nothing.
TEST_F(GeneralOptions, TheGridAddressIsEditedAndOneNotOnThisComputerIsRefused)
{
    const std::string saved = GridBindAddress;
    struct TCase {
        const char* Typed;
        bool Accepted;
        const char* Stored;
    };
    // An empty box falls back to 127.0.0.1. The third address is well formed but not this
    // computer's, and the fourth has three parts instead of four; both leave the old value in
    // place.
    for (const TCase& c : {TCase{"127.0.0.2", true, "127.0.0.2"}, TCase{"", true, "127.0.0.1"},
                           TCase{"203.0.113.7", false, "127.0.0.1"}, TCase{"192.168.1", false, "127.0.0.1"}}) {
        SCOPED_TRACE(c.Typed);
        GridBindAddress = "127.0.0.1";
        Boxes.clear();
        bool accepted = false;
        Run([&](TGeneralOptionsForm& f) {
            auto* page = Page<TGeneralOptions3DFrame>(f);
            EXPECT_EQ(page->edGridBindAddress->text().toStdString(), "127.0.0.1");
            EXPECT_NE(page->lbGridBindAddressNote->text().toStdString().find("127.0.0.1"), std::string::npos);
            page->edGridBindAddress->setText(QString::fromUtf8(c.Typed));
            f.bnOk->click();
            // Only the verdict of the OK click is taken here. The dialog itself ends as Rejected,
            // so an accepted address is stored by the second Run below.
            accepted = f.result() == QDialog::Accepted;
        }, QDialog::Rejected);
        EXPECT_EQ(accepted, c.Accepted);
        EXPECT_EQ(Boxes.size(), c.Accepted ? 0u : 1u);
        if (!c.Accepted && !Boxes.empty()) {
            // The message must name the address as typed.
            EXPECT_NE(Boxes.back().find(c.Typed), std::string::npos) << Boxes.back();
        }
        if (c.Accepted) {
            Run([&](TGeneralOptionsForm& f) {
                Page<TGeneralOptions3DFrame>(f)->edGridBindAddress->setText(QString::fromUtf8(c.Typed));
            });
        }
        EXPECT_EQ(GridBindAddress, c.Stored);
    }
    GridBindAddress = saved;
}

TEST_F(GeneralOptions, AnAddressOfTenCharactersOrFewerIsNeverRequested)
{
    std::vector<std::string> requested;
    // Answers like a server with two layers, filling WmsLayers before it returns true, because the
    // page builds its lists from there.
    ShellServices().GetWMSCapabilities = [&](const std::string& url) {
        requested.push_back(url);
        WmsLayers = {{"BASEMAP", {"epsg:2100", "epsg:4326"}}, {"ORTHO", {"epsg:3857"}}};
        return true;
    };
    Run([](TGeneralOptionsForm& f) {
        auto* gis = Page<TGeneralOptionsGISFrame>(f);
        gis->edUrl->setText("http://a.b");  // 10 characters
        gis->Refresh();
        EXPECT_EQ(gis->cmbLayer->count(), 0);
        // Eleven characters, one more than the address above, which is enough for a request.
        gis->edUrl->setText("http://a.bc");
        gis->Refresh();
        EXPECT_EQ(gis->cmbLayer->count(), 2);
        // The first layer is selected after the refresh, so its two coordinate systems are listed.
        EXPECT_EQ(gis->cmbWmsCrs->count(), 2);
        // Choosing another layer must refill the systems, leaving the single one of ORTHO
        // selected.
        gis->cmbLayer->setCurrentIndex(1);
        EXPECT_EQ(gis->cmbWmsCrs->currentText(), "epsg:3857");
    });
    // Exactly one request: setting the text makes none, and neither does confirming the dialog.
    EXPECT_EQ(requested, std::vector<std::string>{"http://a.bc"});
    EXPECT_EQ(WmsLayer, "ORTHO");
    EXPECT_EQ(WmsCrs, "epsg:3857");
    // An address that differs from the stored one empties the layers.
    Run([](TGeneralOptionsForm& f) { Page<TGeneralOptionsGISFrame>(f)->edUrl->setText("http://other.example"); },
        QDialog::Rejected);
    // The layers are gone although the dialog was cancelled, so emptying them does not wait for
    // OK.
    EXPECT_TRUE(WmsLayers.empty());
    // The parameter is joined with "?" when the address has no query, with "&" when it has one,
    // and with nothing added when it already ends in "&".
    EXPECT_EQ(TGeneralOptionsGISFrame::CapabilitiesUrl("http://x/wms"), "http://x/wms?Request=GetCapabilities");
    EXPECT_EQ(TGeneralOptionsGISFrame::CapabilitiesUrl("http://x/wms?a=1"), "http://x/wms?a=1&Request=GetCapabilities");
    EXPECT_EQ(TGeneralOptionsGISFrame::CapabilitiesUrl("http://x/wms?a=1&"), "http://x/wms?a=1&Request=GetCapabilities");
}

TEST_F(GeneralOptions, CancelKeepsADockLayoutStoredMeanwhileAndCommitsNothing)
{
    const size_t before = DockSettingsList.size();
    // Adds the layout straight to the global list, as the hook is expected to do, so the page has
    // a new entry to show.
    ShellServices().StoreDockSettings = [] {
        auto layout = std::make_unique<TVialtroDockSettings>();
        layout->Name = UniqueDockSettingsName("Configuration ");
        DockSettingsList.push_back(std::move(layout));
    };
    Run(
        [](TGeneralOptionsForm& f) {
            f.MiscFrame->bnStore->click();
            // The list is filled again after the hook and selects the new layout, which stands
            // last.
            EXPECT_EQ(f.MiscFrame->lbLayouts->currentRow(), f.MiscFrame->lbLayouts->count() - 1);
            EXPECT_TRUE(f.MiscFrame->bnDelete->isEnabled());
            Page<TGeneralOptionsFilesFrame>(f)->edAutoSaveEvery->setText("77");
        },
        QDialog::Rejected);
    EXPECT_EQ(DockSettingsList.size(), before + 1);
    // 77 lies within the accepted range, so it is the cancel that keeps it from being stored.
    EXPECT_EQ(AutoSaveEvery, 30);
}

TEST_F(GeneralOptions, FixedLayoutsCannotBeDeletedOrRenamedButTheUsersCan)
{
    // A layout made this way counts as the user's own, unlike those built in SetUp, the first of
    // which is tested as fixed.
    DockSettingsList.push_back(std::make_unique<TVialtroDockSettings>());
    DockSettingsList.back()->Name = "Mine";
    // This plain pointer refers to a layout the list owns, so deleting that layout must point it
    // elsewhere.
    AppliedDockSettings = DockSettingsList.back().get();
    const size_t count = DockSettingsList.size();
    Run([count](TGeneralOptionsForm& f) {
        auto* misc = f.MiscFrame;
        misc->lbLayouts->setCurrentRow(0);
        EXPECT_FALSE(misc->bnDelete->isEnabled());
        // The Delete key is a second way to the same action and must respect the fixed layouts
        // too, not rely on the disabled button.
        QTest::keyClick(misc->lbLayouts, Qt::Key_Delete);
        EXPECT_EQ(DockSettingsList.size(), count);
        misc->lbLayouts->setCurrentRow(static_cast<int>(count) - 1);
        misc->StartRename();
        // isVisible is false while a parent window is not shown; isHidden tells whether the box
        // itself was hidden, so either answer proves that the rename began.
        ASSERT_TRUE(misc->edRename->isVisible() || !misc->edRename->isHidden());
        misc->edRename->setText("Ours");
        QTest::keyClick(misc->edRename, Qt::Key_Return);
        EXPECT_EQ(DockSettingsList.back()->Name, "Ours");
        EXPECT_EQ(misc->lbLayouts->item(static_cast<int>(count) - 1)->text(), "Ours");
        misc->DeleteLayout();
        // With the last row deleted, the selection moves to the new last one: of count rows, count
        // - 1 remain and the highest index is count - 2.
        EXPECT_EQ(misc->lbLayouts->currentRow(), static_cast<int>(count) - 2);
    });
    EXPECT_EQ(DockSettingsList.size(), count - 1);
    // The deleted layout was the applied one, so the pointer has moved to the current settings
    // instead of dangling.
    EXPECT_EQ(AppliedDockSettings, CurrentDockSettings.get());
}

TEST_F(GeneralOptions, OnlyChangesThatWaitForARestartSayTheyDo)
{
    // Software antialiasing takes effect without a restart, so it is stored with no notice.
    Run([](TGeneralOptionsForm& f) { Page<TGeneralOptionsDisplayFrame>(f)->cbSoftwareAntialiasing->setChecked(false); });
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(SoftwareAntialiasing);
    Run([](TGeneralOptionsForm& f) {
        auto* page = Page<TGeneralOptionsDisplayFrame>(f);
        page->cbHardwareAntialiasing->setChecked(false);
        // The quality list follows the box at once, before OK.
        EXPECT_FALSE(page->cmbQuality->isEnabled());
    });
    EXPECT_EQ(Boxes.size(), 1u);
    // A welcome change undone before confirming says nothing; a change
    // confirmed twice says so both times.
    Boxes.clear();
    // The dialog above stored false; without this the difference from start-up would bring its
    // notice again and spoil the count.
    HardwareAntialiasing = StartupHardwareAntialiasing;
    Run([](TGeneralOptionsForm& f) {
        auto* page = Page<TGeneralOptionsStartupFrame>(f);
        page->cbWelcomeScreen->setChecked(false);
        page->cbWelcomeScreen->setChecked(true);
    });
    EXPECT_TRUE(Boxes.empty());
    // After the first pass the stored value is already false, yet the second OK speaks again,
    // because the comparison is with the value at start-up and not with the last one stored.
    for (int i = 0; i < 2; ++i)
        Run([](TGeneralOptionsForm& f) { Page<TGeneralOptionsStartupFrame>(f)->cbWelcomeScreen->setChecked(false); });
    EXPECT_EQ(Boxes.size(), 2u);
}

TEST_F(GeneralOptions, TheLanguageAlreadyChosenSaysNothingAnotherSaysItWaits)
{
    Run([](TGeneralOptionsForm&) {});
    EXPECT_TRUE(Boxes.empty());
    NextLanguage = "EN";
    // Confirming untouched therefore replaces the waiting EN with EL, which is a change and brings
    // the notice.
    Run([](TGeneralOptionsForm&) {});  // the list shows Greek, the current language
    EXPECT_EQ(NextLanguage, "EL");
    // Stops the test here if no box came, since the next line reads the first one.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Η γλώσσα θα αλλάξει την επόμενη φορά που θα ξεκινήσει το πρόγραμμα.");
}

TEST_F(GeneralOptions, CommittingWithNoProjectWorksForEveryPageAndDropsNoImage)
{
    int dropped = 0;
    ShellServices().DropWmsBackground = [&](TGrx*) { ++dropped; };
    EXPECT_TRUE(Run([](TGeneralOptionsForm& f) {
        // Gives the commit a changed coordinate system to apply; with no view passed to the
        // dialog, the hook must still not be called.
        Page<TGeneralOptionsGISFrame>(f)->edProjectCrs->setText("epsg:2100");
    }));
    EXPECT_EQ(ProjectCrs, "epsg:2100");
    EXPECT_EQ(dropped, 0);
}

TEST_F(GeneralOptions, DialogLooksAsBefore)
{
    // Built directly instead of through ExecuteGeneralOptions, so the test itself must initialise
    // the form, load the settings into the controls and finalise it at the end.
    TGeneralOptionsForm form(nullptr);
    form.Initialize();
    form.ImportOptions();
    // A fixed size keeps the picture comparable with the stored one.
    form.resize(720, 480);
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "general_options_startup"));
    form.SetActiveSection("Αρχεία");
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "general_options_files"));
    form.Finalize();
}

}  // namespace
}  // namespace vialtro
