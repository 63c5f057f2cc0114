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
// measure what it costs), but for the findings of KnownHistoryFindings,
// faults found and not yet mended, and the changes the program marks
// without a step, which are told on the standard error.
#include <gtest/gtest.h>

#include "own_temp_folder.h"

#include <QApplication>
#include <QCursor>

#include <iostream>
#include <string>

#include "core/command_guard.h"
#include "core/translate.h"
#include "platform/system_open.h"

namespace {

// The history guard's findings that are faults not yet mended: a finding
// holding both texts (its command's object name and, where given, what
// disagreed) is told, not failed. Each goes once its command records its
// change as a step.
struct TKnownFinding {
    const char* Command;
    const char* What;
};
constexpr TKnownFinding KnownHistoryFindings[] = {
    // Entering the typical sections the first time since a section was
    // computed: the preview's computation leaves its station and values in
    // the typical section, which Save writes, with no step (the typical
    // section's editing reads them there).
    {"(mi_DStateTypikes)", "_Typikh"},
    // An Undo back to the saved step (of the plan's Cut and Paste, of a
    // placed culvert's slope lines, of a DEM's 3D model, of the widenings'
    // import, of a structures file's import whose plan block comes back
    // otherwise) that does not give back the road sets' list or the
    // diagrams as Save wrote them.
    {"(mi_Undo)", "not what it was when last unmarked"},
    // A press and release in the plan after which a road set (its
    // diagrams, the plan) is there with no step: the random-event run's seed
    // 9207 on xcb reaches it (events 377 to 402), not yet found by a test.
    {"(since \"press in vialtro::TOrizForm", "not what it was when last unmarked (\"Manager 0\""},
    {"(since \"press in vialtro::TOrizForm", "changed what Save writes with no step of the history (\"Manager 0\""},
    // A press and release in the plan of a new project, after a drawing's
    // cubic begun and given up, a road begun and undone and a parcel begun,
    // that leaves the drawing's block otherwise than Save wrote it last
    // with the project unmarked: the random-event run's seed 2 on xcb,
    // one run in two; not yet found by a test.
    {"(since \"press in vialtro::TOrizForm", "not what it was when last unmarked (\"Σχέδιο 0\")"},
    // The 3D window's Update > Full and Visibility rebuild the road object
    // that Save writes with no step (the 3D scene has no state the history
    // holds); one rebuilt as it was changes nothing and marks nothing.
    {"(mi_UpdateT3dComplete)", "changed what Save writes with no step"},
    {"(mi_UpdateT3dVisibility)", "changed what Save writes with no step"},
};

bool KnownHistoryFinding(const std::string& Finding)
{
    for (const TKnownFinding& k : KnownHistoryFindings)
        if (Finding.find(k.Command) != std::string::npos && Finding.find(k.What) != std::string::npos)
            return true;
    return false;
}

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
    vialtro::HistoryGuardFinding() = [](const std::string& finding) {
        // A change marked without a step is told, and fails only with
        // VIALTRO_HISTORY_GUARD=strict: the program keeps many settings and
        // stored calculations so.
        const bool marked = finding.find(vialtro::MarkedOutsideTheHistory) != std::string::npos;
        if (KnownHistoryFinding(finding) || (marked && qgetenv("VIALTRO_HISTORY_GUARD") != "strict"))
            std::cerr << finding << " (known)" << std::endl;
        else
            ADD_FAILURE() << finding;
    };
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshStateEachTest(QCursor::pos()));
    return RUN_ALL_TESTS();
}
