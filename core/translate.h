#pragma once
// The translation table and its lookup. The user interface is written in
// Greek; the whole Greek text is the key and the result is the text of the
// current language. A context tag at the end of a key, between two "#" signs
// ("Κ#PI#"), is part of the key and is removed from the result, and every
// "#13" becomes a carriage return.
//
// The table is filled once at start-up from the chunk file i18n.alf (its
// reader lives with the chunk format) and set up for the languages of the
// run. Until then a text comes back as it is, and the lookup is logged as
// "I18N not initialized for " followed by the text.
//
// Forms are translated as a whole: each text property of a form and of its
// components has a key made of the form's, the component's and the
// property's names ("MainForm.Caption", "MainForm.Button1.Hint",
// "MainForm.List.Items.Strings.[0]"); the walk over a form's objects lives
// with the windows, the keys and their lookup here.
#include "core/text_format.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// The four known languages, by index: 0 Greek (the source language),
// 1 English, 2 French, 3 Croatian.
constexpr int TranslationLanguageCount = 4;
constexpr int GreekLanguageIndex = 0;
constexpr int EnglishLanguageIndex = 1;
struct TTranslationLanguage {
    const char* Code;
    const char* Name;
};
extern const std::array<TTranslationLanguage, TranslationLanguageCount> TranslationLanguages;

// Codes and names compare without regard to case.
std::optional<int> LanguageIndexByCode(std::string_view code);
std::optional<int> LanguageIndexByName(std::string_view name);

// One entry of the table: its text in each language (index 0 the Greek
// source text; any may be empty) and the form keys under which it also
// translates form properties.
struct TGroupEntry {
    std::vector<std::string> FormKeys;
    std::array<std::string, TranslationLanguageCount> Texts;
};

// Replaces the table by these entries, in file order, and marks it loaded.
// present[i] tells whether the file holds a text in language i. The lookup
// tables stay empty until SetTranslationLanguages.
void SetTranslations(std::vector<TGroupEntry> entries, std::array<bool, TranslationLanguageCount> present);
bool TranslationsLoaded();
// Whether the loaded table holds at least one text in the language.
bool TranslationLanguagePresent(int index);
const std::vector<TGroupEntry>& TranslationEntries();

// Chooses the source and the current language and fills the lookup tables;
// of two entries with the same key the later one answers. Does nothing when
// the table is not loaded; an unknown code leaves its index as it was.
void SetTranslationLanguages(std::string_view sourceCode, std::string_view currentCode);
int CurrentLanguageIndex();
int SourceLanguageIndex();

// Frees the table; afterwards it counts as not loaded, with both languages
// Greek again.
void FreeTranslations();

// The text in the current language.
std::string TranslateText(std::string_view text);
// The same, formatted with the arguments (see core/text_format.h). When the
// translation's placeholders do not fit the arguments, the Greek text is
// formatted instead; when that does not fit either, the finished text is
// returned unformatted. Each such case is logged.
std::string TranslateTextFmt(std::string_view text, std::initializer_list<TFormatArg> args = {});
// The text in the given language, whatever the current one.
std::string TranslateTextTo(std::string_view text, int languageIndex, std::initializer_list<TFormatArg> args = {});

// The last step of every lookup: "#13" to a carriage return, the context tag
// removed. Formatting is the caller's.
std::string FinishText(std::string_view text);

// The form key of a form named `name`: a trailing "_<number>" is removed, so
// that a second instance "MainForm_1" uses the keys of "MainForm".
std::string FormKeyOfName(std::string_view name);

// The translation of one form property: the entry under formKey + suffix, or
// else under parentKey + suffix (when parentKey is not empty), in the current
// language; the value itself when neither exists. The result is finished.
// Call only when TranslationsLoaded().
std::string TranslateFormText(std::string_view formKey, std::string_view parentKey, std::string_view suffix,
                              std::string_view value);

}  // namespace vialtro
