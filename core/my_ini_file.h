#pragma once
// Every ini file of the program: the settings files, the road templates, the
// option presets and print defaults. The whole file is held in memory while
// the object lives, as sections of key=value lines in file order. Section and
// key names match without regard to letter case; sections, keys, comments and
// lines that the program does not know are kept and written back unchanged.
//
// Reading detects a byte-order mark (UTF-8, UTF-16 LE or BE); a file without
// one is read as UTF-8, and bytes that are not valid UTF-8 are taken as
// Windows-1253 (the Greek code page of older files). The file is written back
// as UTF-8 with a byte-order mark and CR LF line ends, through a temporary
// file and a rename, so that a failed write leaves the earlier file intact.
//
// Values: Booleans are written "1" and "0" and read as integers, any non-zero
// value being true; integers are decimal ("$1F" and "0x1F" also read); reals
// are written in the shortest form with "." and read with "," or "."; dates
// are written as YYYY-MM-DD. A value that does not convert gives the default.
#include "core/date_time.h"
#include "core/error.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

// An ini file that exists but cannot be read (no read rights, a folder of that
// name, too large to be a settings file).
class EIniFileError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

class TMyIniFile {
public:
    // Loads the file, or starts empty when it does not exist. Raises
    // EIniFileError when the file exists but cannot be read.
    explicit TMyIniFile(std::filesystem::path fileName);
    // An object for fileName that holds `bytes` as if they were the file's
    // contents (counted as not modified).
    TMyIniFile(std::filesystem::path fileName, std::string_view bytes);
    // Writes the file back when it was changed and not yet written; a failure
    // is logged (call UpdateFile to see it).
    ~TMyIniFile();
    TMyIniFile(const TMyIniFile&) = delete;
    TMyIniFile& operator=(const TMyIniFile&) = delete;

    const std::filesystem::path& FileName() const { return FFileName; }
    bool Modified() const { return FModified; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    // The key names of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    double ReadFloat(std::string_view section, std::string_view key, double def) const;
    TDateTime ReadDate(std::string_view section, std::string_view key, TDateTime def) const;

    // A new key goes to the end of its section, a new section to the end of
    // the file; an existing key keeps its place.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);
    void WriteDate(std::string_view section, std::string_view key, TDateTime value);
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    // Writes the file now when it was changed; raises EIniFileError when the
    // file cannot be written (the earlier file is then unchanged).
    void UpdateFile();
    // The text that UpdateFile writes, without the byte-order mark.
    std::string Text() const;

private:
    struct TLine {
        std::string Key;    // empty for a comment, a blank or another line
        std::string Value;  // the value, or the whole line when Key is empty
        std::string FoldedKey;
    };
    struct TSection {
        std::string Name;
        std::string FoldedName;
        std::vector<TLine> Lines;
    };

    const TSection* FindSection(std::string_view name) const;
    TSection& SectionForWrite(std::string_view name);
    const TLine* FindLine(std::string_view section, std::string_view key) const;
    void Parse(std::string_view text);

    std::filesystem::path FFileName;
    std::vector<std::string> FPreamble;  // lines before the first section
    std::vector<TSection> FSections;
    bool FModified = false;
};

// Opens a settings file. When it cannot be read, it is set aside under its
// name followed by ".old", or ".old1", ".old2" ... when earlier backups are
// there (they are kept), and
// an empty file object of the same name is returned; when even that fails,
// the error reaches the caller.
std::unique_ptr<TMyIniFile> OpenSettingsFile(const std::filesystem::path& fileName);

// The text a real has in ini files: the shortest form that reads back the
// same number, with "." as the decimal point.
std::string IniRealText(double value);

}  // namespace vialtro
