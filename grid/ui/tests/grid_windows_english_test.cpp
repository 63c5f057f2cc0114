// The video grid's own windows in English: no Greek is left in the remote
// video page, its session frame or the grids' titles.
#include "grid/ui/video_form_remote.h"

#include "core/translate.h"
#include "document/translation_file.h"

#include "grid/ui/tests/grid_ui_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace vialtro {
namespace {

using gridtest::FreePort;
using gridtest::NullHost;

bool HasGreek(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF)
            return true;
    return false;
}

void ExpectNoGreek(QWidget& w)
{
    std::vector<QString> texts{w.windowTitle()};
    for (QLabel* l : w.findChildren<QLabel*>())
        texts.push_back(l->text());
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        texts.push_back(b->text());
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        texts.push_back(g->title());
    for (QAction* a : w.findChildren<QAction*>()) {
        texts.push_back(a->text());
        texts.push_back(a->toolTip());
    }
    for (TSortedGrid* g : w.findChildren<TSortedGrid*>())
        for (const TSortedGridColumn& c : g->Columns)
            texts.push_back(QString::fromStdString(c.Caption));
    for (const QString& s : texts)
        EXPECT_FALSE(HasGreek(s)) << w.objectName().toStdString() << ": " << s.toStdString();
}


TEST(GridWindowsInEnglish, NoGreekIsLeftInTheRemotePageItsFrameOrItsMessages)
{
    const auto table = std::filesystem::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path().parent_path() /
                       "resources" / "i18n" / "i18n.txt";
    ASSERT_TRUE(LoadTranslations(table)) << table;
    SetTranslationLanguages("EL", "EN");
    {
        NullHost host;
        TT3dVideoFormRemote page(&host, nullptr);
        ExpectNoGreek(page);
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(HasGreek(page.PanelText(i)));
        TT3dVideoRemoteFrame frame;
        ExpectNoGreek(frame);
        for (const std::string& address : {std::string("mugx://h"), std::string("h:8a"), std::string("1.2.3"),
                                          "localhost:" + std::to_string(FreePort())}) {
            page.edAddress->setText(QString::fromStdString(address));
            page.tbConnectClick();
            EXPECT_FALSE(HasGreek(page.PanelText(0))) << page.PanelText(0).toStdString();
        }
    }
    FreeTranslations();
}

}  // namespace
}  // namespace vialtro
