#pragma once
// TRecentFiles: a main window's handle on the recent project files. Every
// main window owns one; all of them share one list of recent files, most
// recent first, at most 16 after any change, stored in "Recent.dat" in the
// settings folder. Each also keeps the files open in its window, which stay
// out of the recent list while they are open.
//
// "Recent.dat" holds one path a line (CR LF): first the files open in the
// window that wrote it and then those open in the other windows, then the
// recent files. It is written in UTF-8 with
// a byte-order mark, atomically; a file without the mark is read as
// Windows-1253, the code page of older files. Reading takes at most the
// first MiB and skips lines that are empty, hold a NUL byte, are longer than
// 4096 bytes or are not valid text. A file that cannot be written is logged
// and never fails the save or load that asked for it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TRecentFiles {
public:
    static constexpr size_t MaxRecent = 16;
    static constexpr size_t MaxReadBytes = 1 << 20;
    static constexpr size_t MaxLineBytes = 4096;

    // The first object of the process loads "Recent.dat"; later ones copy
    // the recent list of the first live one.
    TRecentFiles();
    // The files still open in its window head the shared list (ending the
    // program closes windows without closing their projects first); saves
    // "Recent.dat" and leaves the shared list.
    ~TRecentFiles();
    TRecentFiles(const TRecentFiles&) = delete;
    TRecentFiles& operator=(const TRecentFiles&) = delete;

    // A path that is no longer open, or was just saved or loaded, heads the
    // recent list; saves and updates every other window's list.
    void AddToRecent(const std::string& path);
    // A path now open leaves the recent list and heads the open list.
    void RemoveFromRecent(const std::string& path);
    void SaveRecents() const;
    void LoadRecents();
    void UpdateFrom(const TRecentFiles& other);
    void UpdateAll();

    std::vector<std::string> Recent;   // most recent first
    std::vector<std::string> Removed;  // open in this window, most recently opened first
    // Told after Recent changed, by this object or through another one:
    // the window's menus show the list as it now is.
    std::function<void()> OnChange;

    // The file the list is stored in.
    static std::filesystem::path RecentFileName();
};

// The paths of the contents of a "Recent.dat", as LoadRecents reads them
// (the size cap applied by the caller), before neighbouring duplicates are
// dropped.
std::vector<std::string> ParseRecentFile(std::string_view bytes);
// The contents of "Recent.dat" for these lines.
std::string FormatRecentFile(const std::vector<std::string>& lines);

}  // namespace vialtro
