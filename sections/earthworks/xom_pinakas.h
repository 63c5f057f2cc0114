#pragma once
// The definition of an earthworks table of a cross-section set: which mass
// columns of the works catalogue it shows and in what order, which of the
// twenty predefined sub-columns each column has, the column signs for the
// earth movement, the calculation method, the titles and the texts of the
// fixed headers. It holds no computed values except the running totals of
// the sub-columns, left there by the last table run.
//
// Stored as one record stream named by the set's descriptor, "_XomPin" and
// the decimal table id: one record of the id, the texts and the flags, then
// the columns as a keyed list of "TXomSthlhItem", each with its sub-columns
// as a keyed list of "TYposthlhItem" (keyed_list.h). Texts are Windows-1253
// in the file. Default titles and headers live in the settings file.
//
// A backslash in a header text splits it into two lines wherever the table
// is printed or exported.
#include "document/cloneable.h"
#include "sections/keyed_list.h"
#include "sections/works_catalogue.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TKesFile;
class TSec;

using TTitloiArray = std::array<std::string, 5>;
using TYposthlhArray = std::array<std::string, 20>;

// Indices of the general headers.
inline constexpr int32_t xhGeneralItems = 0, xhSecName = 1, xhKmStation = 2, xhDistanceBetween = 3,
                         xhLDistance = 4, xhFromPrevPage = 5, xhToNextPage = 6, xhTotal = 7;
// Indices of the earth-movement headers.
inline constexpr int32_t xkMainTitle = 0, xkWithExpansion = 1, xkSoilHaul = 2, xkSurplusPlus = 3,
                         xkSurplusMinus = 4, xkVolumeFromStart = 5;

// Whether the sub-column code is totalled (volumes, surfaces, running
// metres and class volumes).
bool XomCodeTotalled(int32_t ypCode);

// The name of the block of table id of the set of that descriptor.
std::string XomPinakasBlockName(std::string_view descriptor, int32_t id);

class TXomPinakas : public TKeyItem {
public:
    std::string_view ClassName() const override { return "TXomPinakas"; }
    // owner gives the descriptor and the class names; catalogue the mass
    // columns (the built-in catalogue when none). Defaults run at once.
    explicit TXomPinakas(const TSec* owner = nullptr, const TErgasies* catalogue = nullptr);
    TXomPinakas(const TXomPinakas&) = delete;
    TXomPinakas& operator=(const TXomPinakas&) = delete;

    const TSec* Owner() const { return FOwner; }
    const TErgasies& Catalogue() const;

    int32_t id = 0;
    TKeyedList<TXomSthlhItem> XomSthles{"TXomSthlhItem"};
    // true: applicable lengths; false: mean areas.
    bool MeEfMhkh = true;
    bool SymMhEpilegmenon = true;
    std::string Titlos;
    std::array<std::string, 8> DefHeaders;
    std::array<std::string, 6> KinGHeaders;
    TTitloiArray TitloiL, TitloiR;
    // Entry k: the title of sub-column code k + 1.
    TYposthlhArray Yposthlh;

    TXomSthlhItem* XomSthlh(int32_t idx) const { return XomSthles.Item(idx); }

    // Two columns, catalogue codes 1 and 2; applicable lengths; the
    // participation flag set; titles and headers from the settings file in
    // settingsFolder (the program's when empty).
    void Defaults(const std::filesystem::path& settingsFolder = {});
    // A column of that catalogue code at idx (appended when idx is -1),
    // with the catalogue column's sign and sub-columns (totals 0); nullptr,
    // nothing changed, when the code is in the table already.
    TXomSthlhItem* NewSthlh(int32_t idx, int32_t asCode);
    // target with this table's flags, titles, sub-column titles and a deep
    // copy of the columns; its id and headers stay as they were.
    TXomPinakas& clone(TXomPinakas& target) const;
    // The same onto a new table on the same owner.
    std::unique_ptr<TXomPinakas> clone() const;
    // Every text replaced by its translation.
    void RefreshAllNames();

    // The record of descriptor + "_XomPin" + id.
    void Save(TKesFile& AF, std::string_view descriptor) const;
    void Save(TKesFile& AF) const;
    // The record of that full name. A missing block leaves the table as
    // it was; so does a block that cannot be followed to its column list
    // (the container is then marked corrupt).
    void Load(TKesFile& AF, std::string_view recordName);
    void SaveToStream(TStream& St) const override;
    // False, the table as it was, where the record or the column list
    // cannot be followed.
    bool LoadFromStream(TStream& St) override;

    // The settings file "Vialtro.ini" (reading falls back to "Pelvo.ini")
    // in settingsFolder, the program's settings folder when empty.
    void LoadDefaultTitles(const std::filesystem::path& settingsFolder = {});
    void SaveDefaultTitles(const std::filesystem::path& settingsFolder = {}) const;
    void LoadDefaultHeaders(const std::filesystem::path& settingsFolder = {});
    void SaveDefaultHeaders(const std::filesystem::path& settingsFolder = {}) const;

    // The title line as printed and exported: a line that still holds its
    // built-in text ("1η Γραμμή Αριστερά" ..., in any language the table
    // was made in) is a place for the user's own heading, and comes out
    // empty.
    static std::string ShownTitleLine(const std::string& Line);

private:
    const TSec* FOwner;
    const TErgasies* FCatalogue;
};

class TXomPinakes;

// The earthworks tables of a set as one object of the sections' history: a
// command that keeps a table's settings records it as modified, and undo
// or redo puts the tables back as they were, each record as it was
// written, with the next free id. The history holds the tables' records,
// never the tables.
class TXomPinakesState : public TCloneable {
public:
    // Live when given its tables (and the set that owns them); a stored
    // copy when not.
    explicit TXomPinakesState(TXomPinakes* aTables = nullptr, TCloneable* aOwner = nullptr);
    bool Undoable() const override { return true; }
    // Whether two stored copies hold the same tables.
    bool SameAs(const TXomPinakesState& Other) const
    {
        return FRecords == Other.FRecords && FNextId == Other.FNextId;
    }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: every table's record and the next
    // id are taken; from a copy into the live object: the tables are read
    // anew from them in their order.
    void AssignTo(TCloneable& clone) const override;

private:
    TXomPinakes* FTables;
    std::vector<std::vector<uint8_t>> FRecords;
    int32_t FNextId = 0;
};

// The earthworks tables of a set, keyed on their ids.
class TXomPinakes {
public:
    // owner, when given, is the set, which also owns State.
    explicit TXomPinakes(const TSec* owner = nullptr, const TErgasies* catalogue = nullptr);
    ~TXomPinakes();
    TXomPinakes(const TXomPinakes&) = delete;
    TXomPinakes& operator=(const TXomPinakes&) = delete;
    // The tables as one object of the history.
    TXomPinakesState& State() { return *FState; }
    int32_t Count() const { return List.Count(); }
    TXomPinakas* Item(int32_t idx) const { return List.Item(idx); }
    // A table with defaults and the next free id, appended.
    TXomPinakas* NewPinakas(const std::filesystem::path& settingsFolder = {});
    // Every block named descriptor + "_XomPin..." (case ignored) as a
    // table; the next free id above the highest loaded; one table with
    // defaults when none was loaded. The tables held before are dropped.
    void Load(TKesFile& AF, std::string_view descriptor, const std::filesystem::path& settingsFolder = {});
    void Save(TKesFile& AF, std::string_view descriptor) const;
    int32_t NextId = 0;
    TKeyedList<TXomPinakas> List{"TXomPinakas"};

private:
    friend class TXomPinakesState;
    const TSec* FOwner;
    const TErgasies* FCatalogue;
    std::unique_ptr<TXomPinakesState> FState;
};

}  // namespace vialtro
