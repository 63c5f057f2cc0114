#pragma once
// The retaining-wall library of a cross-section set: wall tables, one per
// slope and soil stress, and the settings of automatic wall placement,
// stored in a block of their own and exchanged through text files.
#include "sections/libraries/toixio_matrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TCloneable;
class TKesFile;

// The block of the wall library of a set.
std::string ToixiaLibBlockName(std::string_view secDescriptor);

class TToixiaLib {
public:
    // aOwner: the section set, not owned.
    explicit TToixiaLib(TCloneable* aOwner = nullptr) : Owner(aOwner) {}

    int32_t Count() const { return static_cast<int32_t>(Matrixes.size()); }
    // Table i; nullptr outside the list.
    TToixioMatrix* GetItem(int32_t i) const;
    int32_t IndexOf(const TToixioMatrix* m) const;
    // Deletes table i (outside the list nothing); the current table becomes
    // none when it was that one.
    void Delete(int32_t i);
    // Every table deleted, no current table.
    void Clear();
    // A new empty table appended; the current table stays.
    TToixioMatrix* NewMatrix(double ri, double rs);
    // Table names are made when asked for.
    void RefreshAllNames() {}

    // The block (descriptor and "_ToixiaLib"): loading takes the settings and
    // appends the tables read when the block exists; a missing block keeps
    // the library, a damaged one marks the container corrupt.
    void Load(TKesFile& AF, std::string_view secDescriptor);
    void Save(TKesFile& AF, std::string_view secDescriptor) const;
    // Nothing changes when the first record cannot be read; counts beyond
    // the records that follow keep what came. False when anything was
    // missing.
    bool LoadFromStream(TStream& St);
    void SaveToStream(TStream& St) const;

    // Appends the tables of a wall text file and then deletes every table
    // without walls; the number of walls added. EVialtroError, the library
    // unchanged, when the file cannot be read.
    int32_t ImportTxt(const std::string& fName);
    int32_t ImportLines(const std::vector<std::string>& lines);
    // Writes every table to a text file (";"-separated for ".CSV"), after
    // the lines the file holds unless Overwrite. EVialtroError, the file as
    // it was, when it cannot be written.
    void ExportTxt(bool Overwrite, const std::string& fName) const;
    std::vector<std::string> ExportLines(bool csv) const;

    TCloneable* Owner = nullptr;
    TToixioMatrix* CurMatrix = nullptr;  // the table of automatic walls, one of Matrixes
    std::vector<std::unique_ptr<TToixioMatrix>> Matrixes;
    int32_t ToixioeCode = 11;    // work code of the wall line
    double ToixioKlish = 100.0;  // slope after the wall, percent
    double ToixioMargin = 0;     // additional wall height
};

// The default walls of a new set: when the file named by "Default Walls"
// exists in the library folder, the library is emptied and the file
// imported; the number of walls added.
int32_t LoadDefaultWalls(TToixiaLib& lib);

}  // namespace vialtro
