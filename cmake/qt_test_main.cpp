// Widget tests need an application object; they run on the offscreen platform.
// The translation table counts as loaded, though empty, as it is in the running
// program once it has started: texts then show as the user sees them, with their
// context tags removed, instead of the raw keys of a program that has not started.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/translate.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::array<bool, vialtro::TranslationLanguageCount> present{};
    present[vialtro::GreekLanguageIndex] = true;
    vialtro::SetTranslations({}, present);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
