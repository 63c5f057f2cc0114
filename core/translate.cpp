/*
 * Finds a text's translation in tables that point into one shared list of entries, then resolves
 * the markers in it and fills in its arguments. The list is handed over first and the tables are
 * filled when the languages are set after that; in between, a lookup misses and the caller's own
 * text is used. Form texts go another way, by key instead of by source text. One state serves the
 * whole process, while a second one, with its own lock, remembers which texts were logged while no
 * table was loaded.
 */
#include "core/translate.h"

#include "core/case_fold.h"
#include "core/log.h"

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vialtro {

// A row's position is the language index used for an entry's Texts and for Present, so reordering
// the rows would pair languages with the wrong texts.
const std::array<TTranslationLanguage, TranslationLanguageCount> TranslationLanguages = {{
    {"EL", "Greek"},
    {"EN", "English"},
    {"FR", "French"},
    {"HR", "Croatian (Beta)"},
}};

namespace {

// Together with std::equal_to<> this lets the tables be searched by string_view without building a
// std::string for each lookup.
struct TKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TLookupTable = std::unordered_map<std::string, const TGroupEntry*, TKeyHash, std::equal_to<>>;

// Both tables hold pointers to elements of Entries, so Entries must not grow, shrink or be
// replaced while they are filled. Each change of the list therefore clears the tables first.
struct TTranslationState {
    std::vector<TGroupEntry> Entries;
    std::array<bool, TranslationLanguageCount> Present{};
    TLookupTable FormKeys;
    TLookupTable SourceTexts;
    int SourceLanguage = GreekLanguageIndex;
    int CurrentLanguage = GreekLanguageIndex;
    bool Loaded = false;
};

TTranslationState& State()
{
    static TTranslationState state;
    return state;
}

// An optional sign and at least one digit: "-12" passes, while "", "-" and "1_2" do not.
bool IsWholeNumber(std::string_view s)
{
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// The text of the entry for `text` in a language, or the text itself.
std::string_view Lookup(std::string_view text, int language)
{
    const TTranslationState& s = State();
    auto it = s.SourceTexts.find(text);
    if (it == s.SourceTexts.end())
        return text;
    return it->second->Texts[static_cast<size_t>(language)];
}

std::string FinishAndFormat(std::string_view key, std::string_view translated,
                            std::initializer_list<TFormatArg> args)
{
    std::string finished = FinishText(translated);
    if (args.size() == 0)
        return finished;
    std::span<const TFormatArg> list(args.begin(), args.size());
    uint64_t usedByTranslation = 0;
    auto formatted = FormatText(finished, list, &usedByTranslation);
    // Equal texts mean that no different translation was found, so there is no second text to
    // check against.
    if (formatted && translated == key)
        return *formatted;
    // A translation fits when it formats and shows every argument that the
    // Greek text shows; one that leaves out a value would hide it from the
    // user.
    std::string source = FinishText(key);
    uint64_t usedBySource = 0;
    auto sourceFormatted = FormatText(source, list, &usedBySource);
    // The masks have a bit for each argument shown. If the Greek text shows the first two (binary
    // 11) and the translation only the first (01), 11 & ~01 leaves 10, and the Greek text is used.
    // A translation that formats is also accepted when the source text itself does not.
    if (formatted && (!sourceFormatted || (usedBySource & ~usedByTranslation) == 0))
        return *formatted;
    LogLine("Translation does not fit its arguments: " + std::string(key));
    if (sourceFormatted)
        return *sourceFormatted;
    // Neither text takes the arguments, so the translation is shown with its placeholders unfilled
    // rather than nothing at all.
    return finished;
}

// A text asked for while no table is loaded is logged the first time only
// (until a table comes and goes again): a window drawn again and again would
// otherwise write a line per text and frame. Up to MaxUntranslated texts are
// remembered; others are told at most once a second with their count.
constexpr size_t MaxUntranslated = 4096;

struct TUntranslated {
    std::mutex Guard;
    std::unordered_set<std::string> Told;
};

TUntranslated& Untranslated()
{
    static TUntranslated untranslated;
    return untranslated;
}

void LogUntranslated(std::string_view text)
{
    std::string line = "I18N not initialized for " + std::string(text);
    {
        TUntranslated& u = Untranslated();
        std::lock_guard lock(u.Guard);
        if (u.Told.count(line))
            return;
        if (u.Told.size() >= MaxUntranslated) {
            LogRepeatedLine(line);
            return;
        }
        // Recorded under the lock but written after its release: of several threads asking for the
        // same text only one gets past the check above, and the others do not wait for its log
        // write.
        u.Told.insert(line);
    }
    LogLine(line);
}

std::string TranslateWithArgs(std::string_view text, int language, std::initializer_list<TFormatArg> args)
{
    if (!State().Loaded) {
        LogUntranslated(text);
        return FinishAndFormat(text, text, args);
    }
    return FinishAndFormat(text, Lookup(text, language), args);
}

}  // namespace

std::optional<int> LanguageIndexByCode(std::string_view code)
{
    for (int i = 0; i < TranslationLanguageCount; ++i)
        if (SameTextIgnoringAsciiCase(code, TranslationLanguages[static_cast<size_t>(i)].Code))
            return i;
    return std::nullopt;
}

std::optional<int> LanguageIndexByName(std::string_view name)
{
    for (int i = 0; i < TranslationLanguageCount; ++i)
        if (SameTextIgnoringAsciiCase(name, TranslationLanguages[static_cast<size_t>(i)].Name))
            return i;
    return std::nullopt;
}

// Stores the entries without indexing them. SetTranslationLanguages must follow, because the
// tables stay empty until it has chosen which language's texts serve as keys.
void SetTranslations(std::vector<TGroupEntry> entries, std::array<bool, TranslationLanguageCount> present)
{
    TTranslationState& s = State();
    s.FormKeys.clear();
    s.SourceTexts.clear();
    s.Entries = std::move(entries);
    s.Present = present;
    s.FormKeys.reserve(1024);
    s.SourceTexts.reserve(std::max<size_t>(1024, s.Entries.size()));
    s.Loaded = true;
}

bool TranslationsLoaded() { return State().Loaded; }

bool TranslationLanguagePresent(int index)
{
    return index >= 0 && index < TranslationLanguageCount && State().Present[static_cast<size_t>(index)];
}

const std::vector<TGroupEntry>& TranslationEntries() { return State().Entries; }

// Does nothing before the entries are loaded. A code that is not known leaves that language as it
// was, but the tables are rebuilt in either case, since the source texts are keyed by the source
// language. Where two entries share a key, the later one wins.
void SetTranslationLanguages(std::string_view sourceCode, std::string_view currentCode)
{
    TTranslationState& s = State();
    if (!s.Loaded)
        return;
    if (auto i = LanguageIndexByCode(sourceCode))
        s.SourceLanguage = *i;
    if (auto i = LanguageIndexByCode(currentCode))
        s.CurrentLanguage = *i;
    s.FormKeys.clear();
    s.SourceTexts.clear();
    for (const TGroupEntry& e : s.Entries) {
        for (const std::string& key : e.FormKeys)
            s.FormKeys.insert_or_assign(key, &e);
        s.SourceTexts.insert_or_assign(e.Texts[static_cast<size_t>(s.SourceLanguage)], &e);
    }
}

int CurrentLanguageIndex() { return State().CurrentLanguage; }
int SourceLanguageIndex() { return State().SourceLanguage; }

// The tables are emptied before the entries they point to. References obtained from
// TranslationEntries stay valid, but their elements do not. Forgetting the logged texts lets each
// be reported again.
void FreeTranslations()
{
    TTranslationState& s = State();
    s.FormKeys.clear();
    s.SourceTexts.clear();
    s.Entries.clear();
    s.Present = {};
    s.SourceLanguage = GreekLanguageIndex;
    s.CurrentLanguage = GreekLanguageIndex;
    s.Loaded = false;
    TUntranslated& u = Untranslated();
    std::lock_guard lock(u.Guard);
    u.Told.clear();
}

// Turns each "#13" into a carriage return, then drops a closing part set between two "#" at the
// very end: "Name#5#" gives "Name" and "a#13b" gives "a", a carriage return and "b". A lone "#" at
// the end stays when no other precedes it.
std::string FinishText(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && text.compare(i + 1, 2, "13") == 0) {
            s += '\r';
            i += 2;
        } else {
            s += text[i];
        }
    }
    if (s.size() >= 2 && s.back() == '#') {
        // The search starts before the last character, so that the closing "#" is not found as its
        // own opening one.
        size_t open = s.rfind('#', s.size() - 2);
        if (open != std::string::npos)
            s.erase(open);
    }
    return s;
}

std::string TranslateText(std::string_view text)
{
    if (!State().Loaded) {
        LogUntranslated(text);
        return std::string(text);
    }
    return FinishText(Lookup(text, State().CurrentLanguage));
}

std::string TranslateTextFmt(std::string_view text, std::initializer_list<TFormatArg> args)
{
    return TranslateWithArgs(text, State().CurrentLanguage, args);
}

std::string TranslateTextTo(std::string_view text, int languageIndex, std::initializer_list<TFormatArg> args)
{
    // An index outside the table means the current language, which also keeps the index into Texts
    // within range.
    if (languageIndex < 0 || languageIndex >= TranslationLanguageCount)
        languageIndex = State().CurrentLanguage;
    return TranslateWithArgs(text, languageIndex, args);
}

// Cuts the name at the first "_" after which only a whole number remains: "Form_12" gives "Form",
// and "Form_1_2" gives "Form_1" because "1_2" is no number. A name without such an ending is
// returned whole.
std::string FormKeyOfName(std::string_view name)
{
    for (size_t i = name.find('_'); i != std::string_view::npos; i = name.find('_', i + 1))
        if (IsWholeNumber(name.substr(i + 1)))
            return std::string(name.substr(0, i));
    return std::string(name);
}

// The form's own key is tried first and the parent's, with the same suffix, only when that misses,
// so a form can override a text it shares with its parent. With neither, or with no tables filled,
// the given value is used, its markers resolved as well.
std::string TranslateFormText(std::string_view formKey, std::string_view parentKey, std::string_view suffix,
                              std::string_view value)
{
    const TTranslationState& s = State();
    std::string key;
    key.reserve(formKey.size() + suffix.size());
    key.append(formKey).append(suffix);
    auto it = s.FormKeys.find(key);
    if (it == s.FormKeys.end() && !parentKey.empty()) {
        key.assign(parentKey).append(suffix);
        it = s.FormKeys.find(key);
    }
    if (it != s.FormKeys.end())
        return FinishText(it->second->Texts[static_cast<size_t>(s.CurrentLanguage)]);
    return FinishText(value);
}

}  // namespace vialtro
