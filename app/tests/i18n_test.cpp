// The program's own translation table: its readable source, the binary file
// the build makes of it, and the texts the program passes to the lookup.
#include "core/global_texts.h"
#include "core/tests/test_folders.h"
#include "core/message_box.h"
#include "core/property_types.h"
#include "core/road_options.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "plan/ui/road_form.h"
#include "profile/masshaul/bruckner_bands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRegularExpression>
#include <QTableWidget>
#include <QString>

#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

const fs::path SourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
const fs::path TableSource = SourceRoot / "resources" / "i18n" / "i18n.txt";
const fs::path BuiltTable = fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf";

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HasGreek(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF)
            return true;
    return false;
}

// Every literal passed to the lookup in the program's sources: the first
// argument of TranslateText, TranslateTextFmt, TranslateTextTo and of the
// local tr(...) helpers, when it holds Greek letters; adjacent literals are
// one text, as the compiler joins them.
std::map<std::string, std::string> GreekLookups()
{
    static const QRegularExpression call(
        R"re((?<![A-Za-z0-9_])(TranslateText|TranslateTextFmt|TranslateTextTo|tr)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    static const QRegularExpression piece(R"re("((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::string> found;  // text -> where
    for (const auto& entry : fs::recursive_directory_iterator(SourceRoot)) {
        const fs::path& p = entry.path();
        const std::string relative = fs::relative(p, SourceRoot).string();
        if (relative.rfind("build", 0) == 0 || relative.rfind(".git", 0) == 0 || relative.rfind("bench", 0) == 0 ||
            relative.rfind("fuzz", 0) == 0 || relative.find("/tests/") != std::string::npos)
            continue;
        if (p.extension() != ".cpp" && p.extension() != ".h")
            continue;
        const QString text = QString::fromStdString(ReadFile(p));
        auto it = call.globalMatch(text);
        while (it.hasNext()) {
            QString literal;
            for (auto parts = piece.globalMatch(it.next().captured(2)); parts.hasNext();)
                literal += parts.next().captured(1);
            literal.replace("\\\"", "\"").replace("\\\\", "\\");
            if (HasGreek(literal))
                found.emplace(literal.toStdString(), relative);
        }
    }
    return found;
}

struct ProgramTable : ::testing::Test {
    TTranslationFile Table = ReadTranslationFile(BuiltTable);
    std::set<std::string> GreekKeys() const
    {
        std::set<std::string> keys;
        for (const TGroupEntry& e : Table.Entries)
            keys.insert(e.Texts[GreekLanguageIndex]);
        // New texts wait in resources/i18n/new-*.tsv (Greek, then the other
        // languages, tab-separated) until they are folded into the table.
        for (const auto& entry : fs::directory_iterator(TableSource.parent_path()))
            if (entry.path().filename().string().rfind("new-", 0) == 0 && entry.path().extension() == ".tsv") {
                std::istringstream lines(ReadFile(entry.path()));
                for (std::string line; std::getline(lines, line);)
                    if (const size_t tab = line.find('\t'); tab != std::string::npos && tab > 0)
                        keys.insert(line.substr(0, tab));
            }
        return keys;
    }
};

}  // namespace

TEST_F(ProgramTable, BuiltTableHoldsTheSourceInAllFourLanguages)
{
    TTranslationFile source = ReadTranslationFile(TableSource);
    ASSERT_EQ(source.Entries.size(), Table.Entries.size());
    for (size_t i = 0; i < source.Entries.size(); ++i) {
        EXPECT_EQ(source.Entries[i].Texts, Table.Entries[i].Texts) << i;
        EXPECT_EQ(source.Entries[i].FormKeys, Table.Entries[i].FormKeys) << i;
    }
    EXPECT_EQ(Table.Present, (std::array<bool, 4>{true, true, true, true}));
    for (const TGroupEntry& e : Table.Entries)
        EXPECT_FALSE(e.Texts[EnglishLanguageIndex].empty()) << e.Texts[0];
    EXPECT_EQ(ReadFile(BuiltTable).substr(0, 4), "KVDF");
}

// The table has to keep up with the program: a Greek text given to the lookup
// without an entry would show in Greek in every language.
TEST_F(ProgramTable, EveryGreekTextOfTheProgramHasAnEntry)
{
    const std::set<std::string> keys = GreekKeys();
    for (const auto& [text, where] : GreekLookups())
        EXPECT_TRUE(keys.count(text)) << "no translation of \"" << text << "\" (" << where << ")";
}

// Two additions merged at the same place once lost the lines between a
// group's last text and the next group's Greek one: the Croatian text then
// held two values, the second overwrote it, the next group's texts went to
// the group before and its English one stood for a Greek text it did not
// translate. Every text of the source names one language and one value.
TEST_F(ProgramTable, EveryTextOfTheSourceHoldsOneLanguageAndOneValue)
{
    std::istringstream lines(ReadFile(TableSource));
    int languages = 0, values = 0, number = 0, opened = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const size_t first = line.find_first_not_of(" \t");
        const std::string text = first == std::string::npos ? "" : line.substr(first);
        if (text.rfind("Text {", 0) == 0) {
            languages = values = 0;
            opened = number;
        } else if (text.rfind("Language = ", 0) == 0) {
            ++languages;
        } else if (text.rfind("Value = ", 0) == 0) {
            ++values;
            EXPECT_EQ(languages, 1) << "line " << number;
            EXPECT_EQ(values, 1) << "line " << number << ", in the text from line " << opened;
        }
    }
}

// The mass-haul bands' captions come from a table of the band kinds.
TEST_F(ProgramTable, MassHaulBandCaptionsHaveEntries)
{
    const std::set<std::string> keys = GreekKeys();
    for (int32_t code = 0; code <= 9; ++code) {
        const TBrucknerBandKind* kind = BrucknerBandKind(code);
        ASSERT_NE(kind, nullptr);
        if (kind->Translated) {
            EXPECT_TRUE(keys.count(kind->Caption)) << "no translation of \"" << kind->Caption << "\"";
        }
    }
}

// The English names of a curve group's points were exchanged: the end of
// the entering transition ("Ω", spiral to curve) was named "ST" and the end
// of the group ("Α'", spiral to tangent) "SC"; the road's last station
// ("ΑΤ") was "PCC", a point of compound curves. Each English name says what
// its point is, in the English interface and as the English variant of the
// Greek one.
TEST_F(ProgramTable, TheEnglishNamesOfAnAlignmentsPointsSayWhatThePointsAre)
{
    SetTranslations(Table.Entries, Table.Present);
    const std::pair<size_t, const char*> points[] = {
        {1, "TS"},  // tangent to spiral: start A of the group
        {3, "SC"},  // spiral to curve: end of the entering transition
        {5, "CS"},  // curve to spiral: start of the leaving transition
        {7, "ST"},  // spiral to tangent: end A' of the group
        {8, "BA"},  // beginning of the alignment
        {9, "EA"},  // end of the alignment
    };
    for (const auto& [language, alt] : {std::pair{"EN", false}, std::pair{"EL", true}}) {
        SCOPED_TRACE(language);
        SetTranslationLanguages("EL", language);
        TRoadOptions o;
        DefaultRoadOptions(o, alt);
        for (const auto& [code, name] : points)
            EXPECT_EQ(o.cDiaName[code], name) << "code " << code;
    }
    SetTranslationLanguages("EL", "EN");
    SetGlobalTexts();
    EXPECT_EQ(StationLabels[0][0], "TS");
    EXPECT_EQ(StationLabels[1][0], "ST");
    EXPECT_EQ(StationLabels[2][0], "SC");
    EXPECT_EQ(StationLabels[3][0], "CS");
    EXPECT_EQ(StationLabels[10][0], "EA");
    SetTranslationLanguages("EL", "EL");
    SetGlobalTexts();
    FreeTranslations();
}

// The labels of Road Specifications > Densification name the same points:
// the section-name rows of CS, CT and ST looked up bare Greek letters and
// read "ST'", "TC'" and "TS'", and the check box that inserts the SC and CS
// sections read "Insert ST cross section". English and Greek.
TEST_F(ProgramTable, TheRoadDialogsDensificationLabelsNameThePointsTheyAre)
{
    SetTranslations(Table.Entries, Table.Present);
    const std::vector<std::string> english = {"BA", "EA", "TS", "TC", "SC", "MC", "CS", "CT", "ST"};
    const std::vector<std::string> greek = {"ΑΑ", "ΑΤ", "Α", "Ε", "Ω", "Δ", "Ω'", "Ε'", "Α'"};
    const std::pair<const char*, std::vector<const char*>> checks[] = {
        {"DiaInsertOmega", {"Insert SC and CS cross sections", "Εισαγωγή διατομής Ω"}},
        {"DiaInsertEpsillon", {"Insert TC and CT cross sections", "Εισαγωγή διατομής Ε"}},
        {"DiaInsertDelta", {"Insert MC cross section", "Εισαγωγή διατομής Δ"}},
    };
    for (const bool inEnglish : {true, false}) {
        SCOPED_TRACE(inEnglish ? "EN" : "EL");
        SetTranslationLanguages("EL", inEnglish ? "EN" : "EL");
        TRoadForm form;
        ASSERT_NE(form.DiaNames, nullptr);
        const std::vector<std::string>& names = inEnglish ? english : greek;
        ASSERT_EQ(form.DiaNames->rowCount(), static_cast<int>(names.size()));
        for (int row = 0; row < form.DiaNames->rowCount(); ++row)
            EXPECT_EQ(form.DiaNames->item(row, 0)->text().toStdString(), names[static_cast<size_t>(row)])
                << "row " << row;
        for (const auto& [name, texts] : checks) {
            ASSERT_NE(form.Check(name), nullptr) << name;
            EXPECT_EQ(form.Check(name)->text().toStdString(), texts[inEnglish ? 0 : 1]) << name;
        }
    }
    SetTranslationLanguages("EL", "EL");
    FreeTranslations();
}

// Texts that reach the lookup from tables rather than literals.
TEST_F(ProgramTable, StartUpTextsAreTranslated)
{
    SetTranslations(Table.Entries, Table.Present);
    SetTranslationLanguages("EL", "EN");
    SetGlobalTexts();
    SetPINamePrefix();
    EXPECT_EQ(PINamePrefix, "P");
    EXPECT_EQ(KorTypeName(22), "Clothoid Circle Clothoid (2 PIs)");
    EXPECT_EQ(StationLabels[10][0], "EA");
    EXPECT_EQ(PosostaNames[1], "Soft rock");
    for (int kind : {1, 2, 10, 20, 21, 22, 23})
        EXPECT_FALSE(HasGreek(QString::fromStdString(KorTypeName(kind)))) << kind;
    for (const std::string& name : CubicParabolaNames)
        EXPECT_FALSE(HasGreek(QString::fromStdString(name))) << name;
    for (const std::string& button : {ButtonCaption(TMsgButton::NoToAll), MessageKindCaption(TMsgKind::Error)})
        EXPECT_FALSE(HasGreek(QString::fromStdString(button))) << button;

    // Every translated property type, nominative and genitive: built with an
    // empty table the names are the Greek texts, with the program's table
    // they must differ from them (δ alone is δ in every language).
    FreeTranslations();
    PropertyTypeCounter = 0;
    SetTranslations({}, {true, false, false, false});
    SetTranslationLanguages("EL", "EL");
    BuildPropertyTypes();
    std::vector<TPropertyType> greek;
    for (int id = 1; id <= PropertyTypeCount; ++id)
        greek.push_back(PropertyType(id));
    SetTranslations(Table.Entries, Table.Present);
    SetTranslationLanguages("EL", "FR");
    BuildPropertyTypes();
    for (int id = 1; id <= PropertyTypeCount; ++id) {
        const TPropertyType& g = greek[static_cast<size_t>(id - 1)];
        const TPropertyType& t = PropertyType(id);
        const bool untranslated = id == 1 || id == 143 || id == 144 || id >= 186;
        if (untranslated || id == 147) {
            EXPECT_EQ(t.Name, g.Name) << id;
            continue;
        }
        EXPECT_NE(t.Name, g.Name) << "no translation of property type " << id << " " << g.Name;
        if (!g.NameG.empty()) {
            EXPECT_NE(t.NameG, g.NameG) << "no translation of the genitive of property type " << id << " " << g.NameG;
        }
    }
    FreeTranslations();
}

namespace {

struct TableFiles : ::testing::Test {
    fs::path Folder = vialtro::testing::OutputFolder() / "test-i18n" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> Messages;
    TMessageBoxHandler Saved;
    TableFiles()
    {
        // The program reads its table once, before any window: start from
        // there, not from the loaded empty table every widget test gets.
        FreeTranslations();
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    ~TableFiles() override
    {
        SetMessageBoxHandler(Saved);
        FreeTranslations();
        fs::remove_all(Folder);
    }
    fs::path Write(const char* name, const std::string& bytes)
    {
        fs::path p = Folder / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

// A hand-written table: a chunk of an unknown id inside a group, a language
// text with a code that is not a language, and two entries with one key.
const char* const HandWritten = R"(Group {
  Note = 'skipped'
  FormKey = 'Form.Caption'
  Text {
    Language = 'EL'
    Value = 'Κλειδί'
  }
  Text {
    Language = 'DE'
    Value = 'Schlüssel'
  }
  Text {
    Value = 'Άλλο'
  }
  Text {
    Language = 'EN'
    Value = 'First'
  }
}
Group {
  Text {
    Language = 'EL'
    Value = 'Κλειδί'
  }
  Text {
    Language = 'EN'
    Value = 'Second'
  }
}
Symbols {
  Chunk {
    Id = 0
    Name = 'Root'
    Iterated = False
    Chunk {
      Id = 0
      Name = 'Group'
      Iterated = False
      Chunk {
        Id = 5
        Name = 'Note'
        Iterated = False
        DataType = 15
      }
      Chunk {
        Id = 0
        Name = 'FormKey'
        Iterated = False
        DataType = 15
      }
      Chunk {
        Id = 1
        Name = 'Text'
        Iterated = True
        Chunk {
          Id = 0
          Name = 'Language'
          Iterated = False
          DataType = 15
        }
        Chunk {
          Id = 1
          Name = 'Value'
          Iterated = False
          DataType = 15
        }
      }
    }
  }
}
)";

}  // namespace

TEST_F(TableFiles, TextFormIsReadWhenTheBinarySignatureIsMissing)
{
    // UTF-8 with its byte-order mark, as the text form writes it.
    TTranslationFile t = ReadTranslationFile(Write("i18n.alf", std::string("\xEF\xBB\xBF") + HandWritten));
    ASSERT_EQ(t.Entries.size(), 2u);
    EXPECT_EQ(t.Entries[0].FormKeys, std::vector<std::string>{"Form.Caption"});
    // The text without a code lands in Greek, overwriting the first one.
    EXPECT_EQ(t.Entries[0].Texts[0], "Άλλο");
    EXPECT_EQ(t.Entries[0].Texts[1], "First");
    EXPECT_EQ(t.Present, (std::array<bool, 4>{true, true, false, false}));

    ASSERT_TRUE(LoadTranslations(Folder / "i18n.alf"));
    SetTranslationLanguages("EL", "EN");
    EXPECT_EQ(TranslateText("Κλειδί"), "Second");  // the later entry answers
    EXPECT_EQ(TranslateFormText("Form", "", ".Caption", "x"), "First");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(TableFiles, WrittenTablesReadBackInBothForms)
{
    TGroupEntry a;
    a.Texts = {"Ένα 'εισαγωγικό'", "One 'quote'", "", "Jedan"};
    a.FormKeys = {"F.A.Caption", "F.B.Hint"};
    TGroupEntry b;
    b.Texts = {"", "Only a form text", "", ""};
    b.FormKeys = {"F.Caption"};
    for (TChunkForm form : {TChunkForm::Binary, TChunkForm::Text}) {
        fs::path p = Folder / (form == TChunkForm::Binary ? "t.alf" : "t.txt");
        WriteTranslationFile(p, {a, b}, form);
        TTranslationFile back = ReadTranslationFile(p);
        ASSERT_EQ(back.Entries.size(), 2u);
        EXPECT_EQ(back.Entries[0].Texts, a.Texts);
        EXPECT_EQ(back.Entries[0].FormKeys, a.FormKeys);
        EXPECT_EQ(back.Entries[1].Texts, b.Texts);
        EXPECT_EQ(back.Present, (std::array<bool, 4>{true, true, false, true}));
    }
}

// A damaged table is reported once and leaves the program untranslated.
TEST_F(TableFiles, DamagedTableGivesAMessageAndNoTranslations)
{
    const std::string valid = ReadFile(BuiltTable);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated.alf", valid.substr(0, valid.size() / 2)},
        {"bad_text.alf", "Group {\n  Text {\n"},
        {"garbage.alf", "KVDF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
        {"empty.alf", ""},
    };
    for (const auto& [name, bytes] : cases) {
        Messages.clear();
        EXPECT_FALSE(LoadTranslations(Write(name, bytes))) << name;
        EXPECT_FALSE(TranslationsLoaded()) << name;
        ASSERT_EQ(Messages.size(), 1u) << name;
        EXPECT_EQ(Messages[0].rfind("Failed to read localization data: \r\n\r\n", 0), 0u) << Messages[0];
    }
    Messages.clear();
    EXPECT_FALSE(LoadTranslations(Folder / "missing.alf"));
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_EQ(TranslateText("Σφάλμα"), "Σφάλμα");
}
