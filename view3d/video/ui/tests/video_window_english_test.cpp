// The video window in English: every text of the window, the player page,
// its information dialog, its status bar and the full-screen caption comes
// from the program's translation table; so do the producer page's.
#include "view3d/video/ui/video_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "view3d/video/ui/tests/test_video.h"
#include "view3d/video/ui/video_form_player.h"
#include "view3d/video/ui/video_form_producer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include <unistd.h>

#include <filesystem>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Tests for the block 0x0370 to 0x03FF, which holds the accented modern letters too: ή is 0x03AE.
bool HasGreek(const QString& S)
{
    for (QChar c : S)
        if (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF)
            return true;
    return false;
}

// Gathers the texts first and checks them afterwards. The search goes through all descendants,
// hidden ones included, so pages and menus not on screen are covered as well.
void ExpectNoGreek(QWidget& W)
{
    std::vector<QString> texts{W.windowTitle()};
    for (QLabel* l : W.findChildren<QLabel*>())
        texts.push_back(l->text());
    for (QAbstractButton* b : W.findChildren<QAbstractButton*>())
        texts.push_back(b->text());
    for (QGroupBox* g : W.findChildren<QGroupBox*>())
        texts.push_back(g->title());
    for (QMenu* m : W.findChildren<QMenu*>())
        texts.push_back(m->title());
    // An action's hint can be set apart from its text, as the play button's is, so both are taken.
    for (QAction* a : W.findChildren<QAction*>()) {
        texts.push_back(a->text());
        texts.push_back(a->toolTip());
    }
    for (const QString& s : texts)
        EXPECT_FALSE(HasGreek(s)) << W.objectName().toStdString() << ": " << s.toStdString();
}

TEST(VideoWindowInEnglish, NoGreekIsLeftInTheWindowThePlayerOrItsMessages)
{
    // Five steps up from the test data lead to the folder that holds the resources.
    const auto table = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path().parent_path() /
                       "resources" / "i18n" / "i18n.txt";
    ASSERT_TRUE(LoadTranslations(table)) << table;
    // The window translates its captions while it is being built, so the table and the languages
    // must be in place before the form is created.
    SetTranslationLanguages("EL", "EN");
    // The process number keeps test runs that go on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("vialtro_video_en_" + std::to_string(getpid()));
    fs::create_directories(root);
    testing::WriteVideo(root / "walk.avi", 3);
    {
        // The inner block destroys the window and its pages before the translations are freed and
        // the folder is removed.
        TT3dVideoForm form;
        auto* player = new TT3dVideoFormPlayer(&form, &form);
        form.SetPage(TT3dVideoForm::fmPlayer, player);
        auto* producer = new TT3dVideoFormProducer(&form, &form);
        form.SetPage(TT3dVideoForm::fmProducer, producer);
        // Runs after both pages are installed, because it initialises only those it finds; the
        // producer, at index 1, is then shown first.
        form.InitializeClientForms();
        player->OpenFile((root / "walk.avi").string());
        ExpectNoGreek(form);
        form.SetFormMode(TT3dVideoForm::fmProducer);
        ExpectNoGreek(*producer);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_FALSE(HasGreek(producer->PanelText(i)));
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FALSE(HasGreek(player->PanelText(i))) << player->PanelText(i).toStdString();
        // The dialog reads from the open player, so the file has to be opened before this line.
        TT3dVideoPlayInformationForm info(*player->VideoPlayer(), &form);
        ExpectNoGreek(info);
        EXPECT_EQ(TranslateText("[Esc] Επιστροφή [Space] Παύση / Επανεκκίνηση"), "[Esc] Return [Space] Pause / Restart");
        std::string message;
        // The handler keeps the text and answers OK at once, so no box waits for a click. It
        // refers to the local message and is therefore taken out right after the call.
        TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& R) {
            message = R.Text;
            return ButtonResult(TMsgButton::OK);
        });
        player->OpenFile((root / "missing.avi").string());
        SetMessageBoxHandler(saved);
        // An empty text would pass the check for Greek, so it is first shown that the missing file
        // was reported.
        EXPECT_FALSE(message.empty());
        EXPECT_FALSE(HasGreek(QString::fromStdString(message))) << message;
    }
    // The table is shared by the program, so it is dropped for the tests that follow.
    FreeTranslations();
    fs::remove_all(root);
}

}  // namespace
}  // namespace vialtro
