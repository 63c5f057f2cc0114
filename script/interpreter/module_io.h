#pragma once
// The module IO: line-oriented text files (FileStream) and searches of
// folder entries by pattern (FileSearch, FileSearchResult). The open files
// and running searches belong to the module and are released when the
// script values standing for them are destroyed, or with the module.
#include "script/interpreter/symbol_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

// An open file read through a buffer of its own; writes go to the current
// position directly.
class TLibIOFileStream {
public:
    // "c", "r", "w" or "rw"; a file that cannot be opened (or is in use) is
    // a script error.
    TLibIOFileStream(const std::string& fileName, const std::string& mode);
    ~TLibIOFileStream();
    TLibIOFileStream(const TLibIOFileStream&) = delete;
    TLibIOFileStream& operator=(const TLibIOFileStream&) = delete;

    // One line: CR LF ends it; a lone CR or LF is part of it.
    std::string ReadLine();
    void WriteLine(const std::string& text);
    bool Eof();

    std::string FileName;
    std::string Mode;
    bool Closed = false;

private:
    bool NextByte(unsigned char& c);
    int FHandle = -1;
    int64_t FPosition = 0;
    std::vector<unsigned char> FBuffer;
    int64_t FBufferStart = 0;
};

enum TFileSearchState : uint8_t { fsFirst, fsNext, fsClosed };

struct RFileSearchRec {
    int32_t Time = 0;
    int32_t Size = 0;
    int32_t Attr = 0;
    std::string Name;
};

class TFileSearch {
public:
    TFileSearch(std::string path, int32_t attributes) : Path(std::move(path)), Attributes(attributes) {}
    // 0 when an entry was found; hidden entries (names starting with ".")
    // carry 2, folders 16, files 32; hidden entries and folders come only
    // when their bits are asked for.
    int GetNext();
    void Close();

    std::string Path;
    int32_t Attributes;
    TFileSearchState State = fsFirst;
    RFileSearchRec SearchRec;

private:
    std::vector<RFileSearchRec> FEntries;
    size_t FNext = 0;
};

class TModuleIO : public TSymbolTable {
public:
    using TSymbolTable::TSymbolTable;
    ~TModuleIO() override;

    void BindType(TRunTimeServices& runTime, const std::string& name, TType& form) override;
    void BindClassFunction(TRunTimeServices& runTime, const std::string& className, const std::string& name,
                           TType& form) override;

    std::vector<std::unique_ptr<TLibIOFileStream>> FileStreams;
    std::vector<std::unique_ptr<TFileSearch>> FileSearches;
    TType* CFileStream = nullptr;
    TType* CFileSearch = nullptr;
    TType* CFileSearchResult = nullptr;
};

}  // namespace vialtro
