#pragma once
// What the editor tests share: the script library of the source tree as
// the editors' search path, and typing into a control.
#include "core/folders.h"
#include "core/translate.h"
#include "document/translation_file.h"

#include <QKeyEvent>
#include <QTest>

#include <string>

namespace vialtro::test {

// Points the program's script search path at the source tree's module
// texts for the life of the object.
class TScriptLibraryScope {
public:
    TScriptLibraryScope() : FSaved(ScriptLibraryPath) { ScriptLibraryPath = VIALTRO_SCRIPT_LIB; }
    ~TScriptLibraryScope() { ScriptLibraryPath = FSaved; }
    TScriptLibraryScope(const TScriptLibraryScope&) = delete;
    TScriptLibraryScope& operator=(const TScriptLibraryScope&) = delete;

private:
    std::string FSaved;
};

// The English interface for the life of the object.
class TEnglishScope {
public:
    TEnglishScope()
    {
        const TTranslationFile table = ReadTranslationFile(VIALTRO_I18N_TABLE);
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~TEnglishScope()
    {
        SetTranslationLanguages("EL", "EL");
        FreeTranslations();
    }
    TEnglishScope(const TEnglishScope&) = delete;
    TEnglishScope& operator=(const TEnglishScope&) = delete;
};

inline bool HasGreek(const QString& text)
{
    for (QChar c : text)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

inline void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClicks(widget, QString(c));
    }
}

}  // namespace vialtro::test
