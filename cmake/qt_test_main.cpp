// Widget tests need an application object; they run on the offscreen platform.
// The translation table counts as loaded, though empty, as it is in the running
// program once it has started: texts then show as the user sees them, with their
// context tags removed, instead of the raw keys of a program that has not started.
// A test that loads the program's table frees it when it ends; the next test
// starts again from the empty table, so that a whole test program run in one
// process draws what each of its tests draws alone. So with the pointer: a
// test that moves it (QTest::mouseMove sets the platform's pointer) leaves it
// over the place where the next test's windows open, and those windows then
// get the pointer's enter and leave events as they show and hide, which turn
// the event loops of modal dialogs once more than they turn alone; the
// pointer goes back where the program started it when each test ends. No
// test opens a viewer or a browser on the desktop: a file or an address that
// the program would hand to the desktop fails the test that asked for it,
// unless the test put its own opener in place. The history guard checks
// every command the windows dispatch (see core/command_guard.h): what it
// finds fails the running test (VIALTRO_HISTORY_GUARD=0 leaves it off, to
// measure what it costs).
#include <gtest/gtest.h>

#include "own_temp_folder.h"

#include <QApplication>
#include <QCursor>

#include "core/command_guard.h"
#include "core/translate.h"
#include "platform/system_open.h"

namespace {

void LoadEmptyTable()
{
    std::array<bool, vialtro::TranslationLanguageCount> present{};
    present[vialtro::GreekLanguageIndex] = true;
    vialtro::SetTranslations({}, present);
}

class TFreshStateEachTest : public ::testing::EmptyTestEventListener {
public:
    explicit TFreshStateEachTest(QPoint pointer) : FPointer(pointer) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!vialtro::TranslationsLoaded())
            LoadEmptyTable();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (QCursor::pos() != FPointer)
            QCursor::setPos(FPointer);
    }
    QPoint FPointer;
};

}  // namespace

int main(int argc, char** argv)
{
    const TOwnTempFolder temp;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadEmptyTable();
    vialtro::platform::RefuseOutsidePrograms([](const std::string& target) {
        ADD_FAILURE() << "The desktop would have been asked to open \"" << target
                      << "\" (an outside program started by a test)";
    });
    vialtro::HistoryGuardOn() = qgetenv("VIALTRO_HISTORY_GUARD") != "0";
    vialtro::HistoryGuardFinding() = [](const std::string& finding) { ADD_FAILURE() << finding; };
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshStateEachTest(QCursor::pos()));
    return RUN_ALL_TESTS();
}
