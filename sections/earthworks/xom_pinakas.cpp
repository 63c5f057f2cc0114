/*
 * Creates, copies, stores and restores the definitions of earthworks tables. A new table fills
 * itself with defaults, built-in texts first and the settings file's over them, and then two
 * catalogue columns. Its record goes through SaveToStream and LoadFromStream, which must agree
 * field by field and serve both the document file and the undo history. The set's list hands out
 * ids through NextId, and a table's id names its block in the file. Loading a set replaces its
 * tables and leaves at least one.
 */
#include "sections/earthworks/xom_pinakas.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/memory_stream.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "sections/sec_set.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vialtro {

namespace {

constexpr std::string_view kTitlesSection = "CSECTIONS Table Titles";
constexpr std::string_view kGeneralSection = "CSECTIONS Table General Headers";
constexpr std::string_view kKGaionSection = "CSECTIONS Table KGaion Headers";

// The order follows the xh indices of the header: entry 7, xhTotal, is "Total". Moving a key would
// put a saved text under another header.
constexpr std::array<std::string_view, 8> kGeneralKeys = {"GeneralItems", "CSecName",   "KmStation",
                                                          "DistanceBetween", "LDistance", "FromPrevPage",
                                                          "ToNextPage",   "Total"};
// "SurPlus" and "Surplus" name one entry of the settings file (keys match
// without regard to case), so the negative column's surplus is kept under
// a key of its own and falls back to the shared one.
constexpr std::array<std::string_view, 6> kKGaionKeys = {"MainTitle", "With Expansion", "Soil Haul",
                                                         "SurPlus",   "Surplus2",       "VolumeFromStart"};
constexpr std::string_view kSharedSurplusKey = "Surplus";

// The backslash in a text marks the line break that SplitXomHeader cuts at.
std::array<std::string, 8> BuiltInGeneralHeaders()
{
    return {TranslateText("Γενικά Στοιχεία"),   TranslateText("Όνομα\\Διατομής"),
            TranslateText("Χιλιομετρική\\Θέση"), TranslateText("Απόσταση\\Μεταξύ"),
            TranslateText("Εφαρμοστέο\\Μήκος"),  TranslateText("Από Μεταφορά"),
            TranslateText("Σε Μεταφορά"),        TranslateText("Σύνολο")};
}

std::array<std::string, 6> BuiltInKGaionHeaders()
{
    return {TranslateText("Κίνηση Γαιών"), TranslateText("\\με επίπλησμα"), TranslateText("Μεταφορά"),
            TranslateText("Πλεόνασμα\\"),  TranslateText("Πλεόνασμα\\"),    TranslateText("Όγκος\\από αρχή")};
}

std::string BuiltInTitle() { return TranslateText("ΠΙΝΑΚΑΣ ΧΩΜΑΤΙΣΜΩΝ"); }

TTitloiArray BuiltInTitlesL()
{
    return {TranslateText("1η Γραμμή Αριστερά"), TranslateText("2η Γραμμή Αριστερά"),
            TranslateText("3η Γραμμή Αριστερά"), TranslateText("4η Γραμμή Αριστερά"),
            TranslateText("5η Γραμμή Αριστερά")};
}

TTitloiArray BuiltInTitlesR()
{
    return {TranslateText("1η Γραμμή Δεξιά"), TranslateText("2η Γραμμή Δεξιά"), TranslateText("3η Γραμμή Δεξιά"),
            TranslateText("4η Γραμμή Δεξιά"), TranslateText("5η Γραμμή Δεξιά")};
}

// The folder given, else the program's settings folder (empty before the
// program has one).
std::filesystem::path FolderOr(const std::filesystem::path& folder)
{
    return folder.empty() ? std::filesystem::path(SettingsFolder) : folder;
}

// The settings file to write defaults to.
std::filesystem::path SettingsFileForWriting(const std::filesystem::path& settingsFolder)
{
    const std::filesystem::path folder = FolderOr(settingsFolder);
    // Reading can do without a folder and keep the built-in texts, but a save with nowhere to go
    // has to be reported, so this throws.
    if (folder.empty())
        throw EIniFileError("No settings folder to write Vialtro.ini in");
    return folder / "Vialtro.ini";
}

// The settings file to read defaults from: Vialtro.ini when it exists,
// else Pelvo.ini beside it; nullptr when neither can be read.
std::unique_ptr<TMyIniFile> OpenSettingsForReading(const std::filesystem::path& settingsFolder)
{
    const std::filesystem::path folder = FolderOr(settingsFolder);
    if (folder.empty())
        return nullptr;
    // With the error code exists does not throw; a path that cannot be examined counts as absent
    // and the second name is tried.
    std::error_code ec;
    std::filesystem::path file = folder / "Vialtro.ini";
    if (!std::filesystem::exists(file, ec))
        file = folder / "Pelvo.ini";
    // A file that cannot be opened is turned into nullptr, on which the loaders keep their
    // built-in texts.
    try {
        return std::make_unique<TMyIniFile>(file);
    } catch (const EIniFileError&) {
        return nullptr;
    }
}

// A deep copy of a table column, the sub-columns with their totals.
std::unique_ptr<TXomSthlhItem> CopyColumn(const TXomSthlhItem& from)
{
    auto c = std::make_unique<TXomSthlhItem>();
    c->sCode = from.sCode;
    c->SynPlin = from.SynPlin;
    // The class name belongs to the list and not to its items, so the loop below would not carry
    // it over.
    c->Yposthles.ClassName = from.Yposthles.ClassName;
    for (const TYposthlhItem* y : from.Yposthles) {
        auto item = std::make_unique<TYposthlhItem>();
        item->ypCode = y->ypCode;
        item->ypTotal = y->ypTotal;
        item->AsCode = y->AsCode;
        c->Yposthles.Add(std::move(item));
    }
    return c;
}

void CopyColumns(const TKeyedList<TXomSthlhItem>& from, TKeyedList<TXomSthlhItem>& to)
{
    // The target is emptied before the source is read, so the two must be different lists.
    to.Clear();
    for (const TXomSthlhItem* column : from)
        to.Add(CopyColumn(*column));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length is tested first, so a text shorter than the prefix is no match, and a match
    // guarantees that the caller may cut the prefix off.
    return text.size() >= prefix.size() && FoldCase(text.substr(0, prefix.size())) == FoldCase(prefix);
}

}  // namespace

// Codes 2, 4 and 5 are the volume, surface and running metres; the class volumes are 8 + 3k for
// classes k = 0 to 4, thus 8, 11, 14, 17 and 20. Lengths, areas and percentages are not totalled.
// The codes must stay in step with the Q array of DoCalculations.
bool XomCodeTotalled(int32_t ypCode)
{
    switch (ypCode) {
    case 2:
    case 4:
    case 5:
    case 8:
    case 11:
    case 14:
    case 17:
    case 20:
        return true;
    default:
        return false;
    }
}

// Descriptor "A" with id 3 gives "A_XomPin3". TXomPinakes::Load finds the blocks by this prefix
// and reads the id from the digits after it.
std::string XomPinakasBlockName(std::string_view descriptor, int32_t id)
{
    return std::string(descriptor) + "_XomPin" + std::to_string(id);
}

TXomPinakas::TXomPinakas(const TSec* owner, const TErgasies* catalogue) : FOwner(owner), FCatalogue(catalogue)
{
    // The key is the address of this object's own id, so a change of id changes the key. A
    // memberwise copy would point at the other table's id.
    Key = &id;
    Defaults();
}

const TErgasies& TXomPinakas::Catalogue() const { return FCatalogue ? *FCatalogue : BuiltInErgasies(); }

void TXomPinakas::Defaults(const std::filesystem::path& settingsFolder)
{
    SymMhEpilegmenon = true;
    MeEfMhkh = true;
    // The columns must go before the two NewSthlh calls below, which refuse a code that is already
    // present. The id is left alone, so defaults can be applied to a numbered table.
    XomSthles.Clear();
    LoadDefaultTitles(settingsFolder);
    Yposthlh[0] = TranslateText("Εμβαδό");
    Yposthlh[1] = TranslateText("Όγκος");
    Yposthlh[2] = TranslateText("Μήκος");
    Yposthlh[3] = TranslateText("Επιφάνεια");
    Yposthlh[4] = TranslateText("Τρέχοντα μέτρα");
    const std::string pos = TranslateText("Ποσ."), emb = TranslateText("Εμβ."), ogk = TranslateText("Όγκ.");
    // Class k fills entries 5 + 3k to 7 + 3k, which are the sub-column codes 6 + 3k to 8 + 3k. For
    // k = 2 these are entries 11, 12 and 13, codes 12, 13 and 14. Without an owner the class name
    // is empty and the title is the abbreviation and a space.
    for (size_t k = 0; k < 5; ++k) {
        const std::string name = FOwner ? FOwner->PosostaName[k] : std::string();
        Yposthlh[5 + 3 * k] = pos + " " + name;
        Yposthlh[6 + 3 * k] = emb + " " + name;
        Yposthlh[7 + 3 * k] = ogk + " " + name;
    }
    LoadDefaultHeaders(settingsFolder);
    NewSthlh(-1, 1);
    NewSthlh(-1, 2);
}

TXomSthlhItem* TXomPinakas::NewSthlh(int32_t idx, int32_t asCode)
{
    // Column codes are unique within a table, since lookups go by code.
    if (XomSthles.IndexOf(asCode) >= 0)
        return nullptr;
    const TSthlhItem& source = Catalogue().Sthlh(asCode);
    auto item = std::make_unique<TXomSthlhItem>();
    item->sCode = asCode;
    item->SynPlin = source.SynPlin;
    for (const TYposthlhItem* y : source.Yposthles)
        item->Yposthles.NewYposthlh(-1, y->ypCode);
    // The pointer is taken before the item moves into the list, which owns it from then on; the
    // caller must not delete it.
    TXomSthlhItem* made = item.get();
    if (XomSthles.Insert(idx, std::move(item)) < 0)
        return nullptr;
    return made;
}

TXomPinakas& TXomPinakas::clone(TXomPinakas& target) const
{
    // Copying onto itself would empty the columns before they were read.
    if (&target == this)
        return target;
    target.SymMhEpilegmenon = SymMhEpilegmenon;
    target.MeEfMhkh = MeEfMhkh;
    target.Titlos = Titlos;
    target.TitloiL = TitloiL;
    target.TitloiR = TitloiR;
    target.Yposthlh = Yposthlh;
    CopyColumns(XomSthles, target.XomSthles);
    return target;
}

std::unique_ptr<TXomPinakas> TXomPinakas::clone() const
{
    // The constructor has already run Defaults, so the new table has id 0 and the headers of the
    // settings file; the copy then replaces the flags, titles and columns.
    auto c = std::make_unique<TXomPinakas>(FOwner, FCatalogue);
    clone(*c);
    return c;
}

void TXomPinakas::RefreshAllNames()
{
    // The text held now is itself the lookup key, so each call starts from what the previous one
    // left.
    auto refresh = [](std::string& s) { s = TranslateText(s); };
    refresh(Titlos);
    std::for_each(DefHeaders.begin(), DefHeaders.end(), refresh);
    std::for_each(KinGHeaders.begin(), KinGHeaders.end(), refresh);
    std::for_each(TitloiL.begin(), TitloiL.end(), refresh);
    std::for_each(TitloiR.begin(), TitloiR.end(), refresh);
    std::for_each(Yposthlh.begin(), Yposthlh.end(), refresh);
}

// ---- the record ----

void TXomPinakas::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    // The order of fields is the file format and LoadFromStream reads the same order. The title
    // arrays are written without a count, so their sizes 5, 5 and 20 are fixed by the format; the
    // two header arrays carry their counts. The columns follow after the record has ended.
    StreamBeginRecord(St);
    w.Int32(id);
    w.AnsiText(Titlos);
    w.Bool(MeEfMhkh);
    w.Bool(SymMhEpilegmenon);
    for (const std::string& s : TitloiL)
        w.AnsiText(s);
    for (const std::string& s : TitloiR)
        w.AnsiText(s);
    for (const std::string& s : Yposthlh)
        w.AnsiText(s);
    w.Int32(static_cast<int32_t>(DefHeaders.size()));
    for (const std::string& s : DefHeaders)
        w.AnsiText(s);
    w.Int32(static_cast<int32_t>(KinGHeaders.size()));
    for (const std::string& s : KinGHeaders)
        w.AnsiText(s);
    StreamEndRecord(St);
    SaveKeyedList(XomSthles, St);
}

// Two kinds of damage are treated differently: a record that ends early still loads with the
// fields it has, while a column list that cannot be read whole rejects everything.
bool TXomPinakas::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    // Everything is read aside first, so that a block that cannot be
    // followed changes nothing.
    int32_t nid = id;
    std::string ntitle = Titlos;
    bool nEfMhkh = MeEfMhkh, nSym = SymMhEpilegmenon;
    TTitloiArray nL = TitloiL, nR = TitloiR;
    TYposthlhArray nYp = Yposthlh;
    std::array<std::string, 8> nDef = DefHeaders;
    std::array<std::string, 6> nKin = KinGHeaders;
    {
        // A field that does not come whole keeps its value, and so does
        // every later one.
        TFieldReader r(St, length);
        // The text is read into a temporary and taken over only when it came whole, so a cut field
        // leaves the earlier value in place.
        auto text = [&](std::string& v) {
            std::string t = r.AnsiText();
            if (r.Complete())
                v = std::move(t);
        };
        const int32_t i = r.Int32();
        if (r.Complete())
            nid = i;
        text(ntitle);
        const bool e = r.Bool();
        if (r.Complete())
            nEfMhkh = e;
        const bool s = r.Bool();
        if (r.Complete())
            nSym = s;
        std::for_each(nL.begin(), nL.end(), text);
        std::for_each(nR.begin(), nR.end(), text);
        std::for_each(nYp.begin(), nYp.end(), text);
        // A header count is believed only as far as texts of at least
        // their length field fit in the record; texts past the table's
        // headers are passed over.
        auto headers = [&](auto& into) {
            const int32_t n = r.Count(4);
            // With a count of 10 for eight headers, ten texts are read and the first eight kept;
            // the reader then stands at the start of the next header list.
            for (int32_t k = 0; k < n && r.Complete(); ++k) {
                std::string t = r.AnsiText();
                if (r.Complete() && k < static_cast<int32_t>(into.size()))
                    into[static_cast<size_t>(k)] = std::move(t);
            }
        };
        headers(nDef);
        headers(nKin);
    }
    StreamEndRecord(St);
    // The columns: a list of any other class is a damaged block. Each
    // column must come whole, with its sub-column list; the count is
    // believed only as far as records follow.
    RKeyListHeader header;
    if (!ReadKeyListHeader(St, header) || !header.Complete)
        return false;
    // A list without a class name is accepted and read as table columns.
    if (!header.ClassName.empty() && header.ClassName != "TXomSthlhItem")
        return false;
    TKeyedList<TXomSthlhItem> columns{"TXomSthlhItem"};
    for (int32_t k = 0; k < header.Count; ++k) {
        auto item = std::make_unique<TXomSthlhItem>();
        if (!item->LoadFromStream(St))
            return false;
        columns.Add(std::move(item));
    }
    // Nothing below can reject the block any more; until here the table itself has not been
    // touched.
    id = nid;
    Titlos = std::move(ntitle);
    MeEfMhkh = nEfMhkh;
    SymMhEpilegmenon = nSym;
    TitloiL = std::move(nL);
    TitloiR = std::move(nR);
    Yposthlh = std::move(nYp);
    DefHeaders = std::move(nDef);
    KinGHeaders = std::move(nKin);
    CopyColumns(columns, XomSthles);
    return true;
}

void TXomPinakas::Save(TKesFile& AF, std::string_view descriptor) const
{
    // The block name comes from the current id, so a table whose id has changed is written under
    // another name.
    TRecordStream s = TRecordStream::CreateNew(AF, XomPinakasBlockName(descriptor, id));
    SaveToStream(s);
    s.Close();
}

// Without an owner the descriptor is empty and the block is called "_XomPin" and the id.
void TXomPinakas::Save(TKesFile& AF) const { Save(AF, FOwner ? FOwner->SecDescriptor() : std::string()); }

void TXomPinakas::Load(TKesFile& AF, std::string_view recordName)
{
    const std::string name(recordName);
    // A missing block is no damage, so the container is not marked corrupt.
    if (AF.FindEntry(name) < 0)
        return;
    TRecordStream s(AF, name);
    if (!LoadFromStream(s))
        AF.SetCorrupt();
}

std::string TXomPinakas::ShownTitleLine(const std::string& Line)
{
    // The built-in lines as the table stores them untranslated, and in
    // each language of the translation table: a table made in English
    // keeps "1st Line Left" whatever the interface's language.
    static const std::array<const char*, 10> builtIn = {
        "1η Γραμμή Αριστερά", "2η Γραμμή Αριστερά", "3η Γραμμή Αριστερά", "4η Γραμμή Αριστερά",
        "5η Γραμμή Αριστερά", "1η Γραμμή Δεξιά",    "2η Γραμμή Δεξιά",    "3η Γραμμή Δεξιά",
        "4η Γραμμή Δεξιά",    "5η Γραμμή Δεξιά"};
    for (const char* text : builtIn) {
        // The comparison is exact: a built-in line with one character changed is the user's own
        // text and is shown.
        if (Line == text)
            return {};
        for (int language = 0; language < TranslationLanguageCount; ++language)
            if (TranslationLanguagePresent(language) && Line == TranslateTextTo(text, language))
                return {};
    }
    return Line;
}

// ---- the settings file ----

void TXomPinakas::LoadDefaultTitles(const std::filesystem::path& settingsFolder)
{
    // The built-in texts are set first because they are also the fallback of each ReadString
    // below: a key absent from the file keeps its built-in text.
    Titlos = BuiltInTitle();
    TitloiL = BuiltInTitlesL();
    TitloiR = BuiltInTitlesR();
    const auto ini = OpenSettingsForReading(settingsFolder);
    if (!ini)
        return;
    Titlos = ini->ReadString(kTitlesSection, "MainTitle", Titlos);
    for (size_t k = 0; k < 5; ++k) {
        TitloiL[k] = ini->ReadString(kTitlesSection, "TitleL" + std::to_string(k), TitloiL[k]);
        TitloiR[k] = ini->ReadString(kTitlesSection, "TitleR" + std::to_string(k), TitloiR[k]);
    }
}

void TXomPinakas::SaveDefaultTitles(const std::filesystem::path& settingsFolder) const
{
    TMyIniFile ini(SettingsFileForWriting(settingsFolder));
    ini.WriteString(kTitlesSection, "MainTitle", Titlos);
    for (size_t k = 0; k < 5; ++k) {
        ini.WriteString(kTitlesSection, "TitleL" + std::to_string(k), TitloiL[k]);
        ini.WriteString(kTitlesSection, "TitleR" + std::to_string(k), TitloiR[k]);
    }
    ini.UpdateFile();
}

void TXomPinakas::LoadDefaultHeaders(const std::filesystem::path& settingsFolder)
{
    DefHeaders = BuiltInGeneralHeaders();
    KinGHeaders = BuiltInKGaionHeaders();
    const auto ini = OpenSettingsForReading(settingsFolder);
    if (!ini)
        return;
    for (size_t k = 0; k < DefHeaders.size(); ++k)
        DefHeaders[k] = ini->ReadString(kGeneralSection, kGeneralKeys[k], DefHeaders[k]);
    for (size_t k = 0; k < KinGHeaders.size(); ++k) {
        std::string def = KinGHeaders[k];
        // With "SurPlus" set to "A" and no "Surplus2" in the file, the shared entry gives "A" for
        // the positive column and, through def, for the negative one too. Once "Surplus2" exists,
        // it wins.
        if (k == static_cast<size_t>(xkSurplusMinus))
            def = ini->ReadString(kKGaionSection, kSharedSurplusKey, def);
        KinGHeaders[k] = ini->ReadString(kKGaionSection, kKGaionKeys[k], def);
    }
}

void TXomPinakas::SaveDefaultHeaders(const std::filesystem::path& settingsFolder) const
{
    TMyIniFile ini(SettingsFileForWriting(settingsFolder));
    for (size_t k = 0; k < DefHeaders.size(); ++k)
        ini.WriteString(kGeneralSection, kGeneralKeys[k], DefHeaders[k]);
    // Both surplus texts are written under their own keys, so after a save the negative column no
    // longer depends on the shared entry.
    for (size_t k = 0; k < KinGHeaders.size(); ++k)
        ini.WriteString(kKGaionSection, kKGaionKeys[k], KinGHeaders[k]);
    ini.UpdateFile();
}

// ---- the tables of a set ----

TXomPinakes::TXomPinakes(const TSec* owner, const TErgasies* catalogue)
    : FOwner(owner), FCatalogue(catalogue),
      FState(std::make_unique<TXomPinakesState>(this, const_cast<TSec*>(owner)))
{
}

TXomPinakes::~TXomPinakes() = default;

TXomPinakesState::TXomPinakesState(TXomPinakes* aTables, TCloneable* aOwner) : TCloneable(aOwner), FTables(aTables) {}

std::unique_ptr<TCloneable> TXomPinakesState::NewClone(TCloneable*) const
{
    // The clone is given no tables, which is how AssignTo recognises a stored copy.
    return std::make_unique<TXomPinakesState>();
}

// The direction follows from which side has tables: live to stored serialises them, stored to live
// rebuilds them. With both sides live or both stored, nothing is copied.
void TXomPinakesState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TXomPinakesState&>(clone);
    if (FTables && !c.FTables) {
        c.FRecords.clear();
        for (const TXomPinakas* t : FTables->List) {
            TMemoryStream m;
            t->SaveToStream(m);
            c.FRecords.emplace_back(m.Memory(), m.Memory() + m.DataSize());
        }
        c.FNextId = FTables->NextId;
        return;
    }
    if (FTables || !c.FTables)
        return;
    TXomPinakes& tables = *c.FTables;
    // The tables are destroyed and made anew, so pointers taken earlier from Item or NewPinakas do
    // not survive a restore.
    tables.List.Clear();
    for (const std::vector<uint8_t>& record : FRecords) {
        auto t = std::make_unique<TXomPinakas>(tables.FOwner, tables.FCatalogue);
        TMemoryStream m;
        m.Write(record.data(), static_cast<int32_t>(record.size()));
        // Writing leaves the position at the end of the stream; without the rewind the load would
        // find no record.
        m.Seek(0, TSeekOrigin::soBeginning);
        t->LoadFromStream(m);
        tables.List.Add(std::move(t));
    }
    // The counter goes back with the tables, so the next new table gets the id it would have had
    // at that point of the history.
    tables.NextId = FNextId;
}

TXomPinakas* TXomPinakes::NewPinakas(const std::filesystem::path& settingsFolder)
{
    auto t = std::make_unique<TXomPinakas>(FOwner, FCatalogue);
    // The constructor has already run Defaults with the program's folder; a second run is needed
    // only for another folder.
    if (!settingsFolder.empty())
        t->Defaults(settingsFolder);
    // Ids in use are skipped: with tables 0 and 1 and NextId 0, the new table gets 2 and NextId
    // becomes 3.
    while (List.IndexOf(NextId) >= 0)
        ++NextId;
    // The id is set before the table joins the list, which is keyed on it.
    t->id = NextId++;
    TXomPinakas* made = t.get();
    List.Add(std::move(t));
    return made;
}

void TXomPinakes::Load(TKesFile& AF, std::string_view descriptor, const std::filesystem::path& settingsFolder)
{
    List.Clear();
    NextId = 0;
    const std::string prefix = std::string(descriptor) + "_XomPin";
    for (const int32_t entry : BlocksWithPrefix(AF, prefix)) {
        const std::string name = AF.GetBlockName(entry);
        if (!StartsWithNoCase(name, prefix))
            continue;
        auto t = std::make_unique<TXomPinakas>(FOwner, FCatalogue);
        if (!settingsFolder.empty())
            t->Defaults(settingsFolder);
        // The id the name gives, until the record says otherwise.
        int32_t nameId = 0;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        // Parsing stops at the first character that is not a digit, so "12" and "12x" both give
        // 12. Without digits, or with a number too large for the type, nameId stays 0.
        std::from_chars(digits.data(), digits.data() + digits.size(), nameId);
        t->id = nameId;
        t->Load(AF, name);
        // The id is read after the load because the record may have changed it. Ids 0, 4 and 2
        // leave NextId at 5.
        NextId = std::max(NextId, t->id + 1);
        List.Add(std::move(t));
    }
    if (List.Empty())
        NewPinakas(settingsFolder);
}

void TXomPinakes::Save(TKesFile& AF, std::string_view descriptor) const
{
    for (const TXomPinakas* t : List)
        t->Save(AF, descriptor);
}

}  // namespace vialtro
