// Widget tests need an application object; they run on the offscreen platform.
// The translation table counts as loaded, though empty, as it is in the running
// program once it has started: texts then show as the user sees them, with their
// context tags removed, instead of the raw keys of a program that has not started.
// A test that loads the program's table frees it when it ends; the next test
// starts again from the empty table, so that a whole test program run in one
// process draws what each of its tests draws alone.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/translate.h"

namespace {

void LoadEmptyTable()
{
    std::array<bool, vialtro::TranslationLanguageCount> present{};
    present[vialtro::GreekLanguageIndex] = true;
    vialtro::SetTranslations({}, present);
}

class TEmptyTableEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!vialtro::TranslationsLoaded())
            LoadEmptyTable();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoadEmptyTable();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TEmptyTableEachTest);
    return RUN_ALL_TESTS();
}
